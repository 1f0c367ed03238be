// Symbol files (.KRS, .DET, .TMP, .SY1, .SY2): a stored piece of drawing with
// a small preview, the pen widths, the user line patterns and the scale of
// the layer it came from. LoadSymbolFile inserts one into the drawing as one
// undo step; SaveSymbolFile writes the selection in the newest version.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The file names of the symbol open dialog ("Symbol laden") and of the
// symbol save dialog ("Symbol speichern"); callers set them before the call.
inline std::string gSymbolOpenFileName;
inline std::string gSymbolSaveFileName;

// The reference scale of the symbol read last (100 means 1:100); callers
// divide it by the scale of the target layer to size the symbol.
inline double gSymbolScale = 100.0;
// The header of the file being read.
inline std::string gSymbolHeader;
// File pen 1..24 to program pen (index 0 unused).
inline uint8_t gSymbolPenMap[25] = {};
// Set by a caller to stop the reader after the current record.
inline uint8_t gSymbolAbort = 0;
// Group begins read but not yet closed.
inline int32_t gSymbolOpenGroups = 0;
// Hatch angle ("w") and texture value ("y") taken by the next filled shapes.
inline float gSymbolHatchAngle = 0.0f;
inline int16_t gSymbolTextureValue = 0;
// 1 while the clipboard copy writes the selection: it is then written as it
// is, not made a group first.
inline uint8_t gClipboardCopyActive = 0;
// 1 after a symbol was inserted: its objects are the selection.
inline uint8_t gInsertedSelection = 0;

inline constexpr const char* kSymbolHeaderCurrent = "Kelvora650Sym";
inline constexpr const char* kMsgWrongFormat = "Falsches Dateiformat";

// The version rank of a symbol header (0..8), -1 when it is none of the
// eleven headers the reader takes.
int SymbolHeaderRank(const std::string& header);
// Whether the header has the preview block behind it.
bool SymbolHeaderHasPreview(const std::string& header);

// Reads gSymbolOpenFileName into the drawing. Afterwards the new objects are
// the selection and gCurrentObject is the first of them (0 when none). A
// wrong extension or header draws "Falsches Dateiformat" on the drawing area
// and creates nothing. Returns the number of objects created.
// A damaged file keeps what was read and says so (SymbolDamageMessage).
int32_t LoadSymbolFile();
// The same for bytes in memory; extension as ".KRS" etc. decides the header size.
int32_t LoadSymbolBytes(std::span<const uint8_t> bytes, const std::string& extension);

// What the last read found wrong: the file did not end with its end record
// as its last byte (cut off, or its damage derailed the reading), bytes
// where a record should begin began none (they were skipped), or picture
// records held data no object could be made of.
struct TSymbolDamage {
  bool cut = false;
  bool skipped = false;
  int32_t records = 0;
  // Masks read whole that could not be read (their pictures stay opaque).
  int32_t masks = 0;
  bool Any() const { return cut || skipped || records > 0 || masks > 0; }
};
inline TSymbolDamage gSymbolDamage;
// The warning for a damaged symbol file of which read objects were read.
std::string SymbolDamageMessage(const std::string& file, int32_t read);

// Writes the selected objects to gSymbolSaveFileName. Unless
// gClipboardCopyActive is set the selection first becomes one group named
// like the file (upper case, no folder). The file is written through
// platform::SafeFileWriter, so an existing symbol is never left cut off.
// Returns false (and leaves the old file) when it cannot be written; reason
// then says why (German).
bool SaveSymbolFile(std::string* reason = nullptr);
// The bytes SaveSymbolFile writes, without grouping the selection.
std::vector<uint8_t> BuildSymbolBytes();
