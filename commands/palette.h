// The colour palette of the function column: the palette file (.KRP), the
// choice of a line or fill colour from a cell and its assignment to the
// selection, the exchange of the two current colours, and which half of the
// palette the active function group offers.
#pragma once
#include <cstdint>
#include <string>


// The palette file: a length byte 5, "VXPAL", two filler bytes, the count
// and that many signed 32-bit colours, little-endian.
inline constexpr int kPaletteFileHeaderSize = 9;
inline constexpr int kPaletteFileSize = kPaletteFileHeaderSize + 45 * 4;  // as written: 189 bytes

// Writes gPaletteColours[1..45] to path, replacing an existing file. False
// when the file cannot be written (an existing file is then left as it was).
bool SavePaletteFile(const std::string& path);

enum class TPaletteLoad { Loaded, Missing, NotAPalette };
// Reads a palette file into gPaletteColours: a count above 45 is taken as
// 45, entries above the count keep their colours. A file whose header is
// not the palette header, or that ends before its colours, says "Die
// gewählte Datei ist keine gültige Farbpalette." and changes nothing; a
// file that does not exist changes nothing silently. A file whose size is
// not that of its count of colours keeps what was read and says that it is
// damaged and how many colours were read.
TPaletteLoad LoadPaletteFile(const std::string& path);

// The function group whose colours a palette click sets.
enum class TPaletteGroup { Drawing, Text, Dimension };

// The line and fill colour that the colour panels show, and that a palette
// click sets, while the group is active: the text and dimension groups keep
// their own (the colours of new texts and dimensions), the others the
// drawing colours.
int32_t& GroupLineColour(TPaletteGroup group);
int32_t& GroupFillColour(TPaletteGroup group);

// What the active function group makes of the palette: whether the line
// (left) and fill (right) cells react and which group owns the colours.
struct TPaletteState {
  bool line = false;
  bool fill = false;
  TPaletteGroup group = TPaletteGroup::Drawing;
};
// The state for a function-group button by its component name; fillBorder is
// the area tools' check box "Rand", textureFill their fill choice "mit Textur".
// False when the button is none of the group bar's.
bool PaletteStateForGroup(const std::string& button, bool fillBorder, bool textureFill,
                          TPaletteState& state);

// Assigns the line colour (line), the fill colour (fill) or both to the
// selection, or to the object picked on its own, as one undo step under
// drawing mode 901; nothing without a selection. The current colours stay.
void AssignColoursToSelection(bool line, bool fill, int32_t lineColour, int32_t fillColour);

// A left click on palette cell n (1..45): the left column (fill false) sets
// the line colour, the right one the fill colour, and the selection takes
// it. In the text and dimension groups the colour goes to new texts
// (dimensions) and the drawing colours stay.
void PaletteCellClick(int n, bool fill, TPaletteGroup group);

// The swap button: line and fill colour exchange, in the current colours and
// in the selection (one undo step).
void SwapCurrentColours();
