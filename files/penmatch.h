// Turning what an imported file says into what the current drawing has: the
// pen nearest to a line width, and the helpers of the symbol file reader that
// take over a symbol's textures, match its complex line patterns against the
// drawing's and read four small records of the symbol format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class BinaryReader;
}

// The pen (1..24) whose width in gPenWidths lies nearest to width (mm); ties
// go to the lower pen. A width of exactly 0 is the hairline, pen 0.
uint8_t NearestPenIndex(double width);

// ---------------------------------------------------------------------------
// State of the symbol reader while it reads one symbol file.

// Entries 1..20: for each complex line pattern of the symbol file the
// drawing's pattern (1..20) that replaces it, 0 for none. Entry 20 + k: for
// the k-th texture record taken from the symbol file the 0-based index of the
// texture in the drawing's lists, or kTextureNotTaken. Index 0 is unused.
inline std::vector<uint16_t> gSymbolImportMap(21, 0);
inline constexpr uint16_t kTextureNotTaken = 0x8000;
// Texture records of the current symbol file taken into the map (the symbol
// reader sets it to 0 before it reads a file).
inline uint16_t gSymbolTextureRecords = 0;
// The 12 row bytes of the symbol file's complex line patterns 1..20 ([j - 1][m - 1]).
inline uint8_t gSymbolPatternRows[20][12] = {};
// The raster-image object the symbol reader created last.
inline int32_t gLastSymbolRaster = 0;
// The values of the symbol's last "d" record, kept for its next flow text:
// second colour, format bytes 1 to 3, line spacing.
inline int32_t gSymbolFlowTextColour2 = 0;
inline uint8_t gSymbolFlowTextFormat[3] = {};
inline uint8_t gSymbolFlowTextSpacing = 0;

// Empties the symbol reader's state.
void ResetSymbolImportState();

// Reads a texture record of a symbol file (tag 'X': PNG, 'x': JPEG): name,
// u32 size, picture bytes. Pictures less than 8 or more than 1024 pixels wide
// are dropped. A texture whose name the drawing already lists is taken from
// the drawing; a new one is appended to the drawing's texture lists. Throws
// std::runtime_error when the record cannot be read or the picture decoded.
void ReadEmbeddedTexture(platform::BinaryReader& in, uint8_t tag);
// Fills entries 1..20 of gSymbolImportMap from gSymbolPatternRows and the
// drawing's complex line patterns.
void MapSymbolLinePatterns();
// Record "d": an i32 and four bytes, kept for the next flow text.
void ReadSymbolFlowTextParameters(platform::BinaryReader& in);
// Record "l": the dimension-line pen and the extension-line pen (one byte
// each) into the current dimension settings; a record cut short is ignored.
void ReadSymbolDimensionPens(platform::BinaryReader& in);
// Record "ä": the switch "Zeichen "M" vor der Maßzahl" (one byte); a record
// cut short is ignored.
void ReadSymbolDimensionMSign(platform::BinaryReader& in);
// Record "Ü": u32 size and a bitmap file, stored as the mask of the raster
// object gLastSymbolRaster. False when the record was read but its bitmap
// cannot be read as a mask: the picture then stays without one, opaque.
bool ReadSymbolRasterMask(platform::BinaryReader& in);
