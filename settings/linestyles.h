// Line styles: what the style numbers mean, the tables behind the styles
// with dash patterns or user definitions, their defaults, the line-style
// file "Linien.ini" and the line-pattern files ".tlm".
//
// Style numbers: 1 solid; 2..9 built-in dash patterns; 10, 41, 42 freehand
// look; 11 bitmap line; 12..31 complex patterns 1..20; 50..69 construction
// lines; 71..90 simple patterns 1..20; 91..124 built-in symbol patterns.
// A negative style marks a filled shape whose outline has the absolute value.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "kernel/texts.h"

// One entry of the dash table. Entries 2..9 are the built-in patterns (lengths
// in pen widths), entries 12..31 the simple patterns 1..20 (millimetres;
// simple pattern n, style 70 + n, uses entry 11 + n).
struct TDashEntry {
  double TotalLength = 0;  // sum of the lengths used, kept with the pattern
  double DashCount = 0;    // whole number 0..12 of lengths used; 0 = solid
  double Dashes[12] = {};  // alternately drawn and left out, starting drawn
};

// The dash table, entries 1..31 (index 0 unused).
inline TDashEntry gDashTable[32];

// Names of dash entries 12..31 (index 1..20), as "Linien.ini" gives them.
inline std::string UserStyleNames[21];
// Names shown by the line-style dialog and kept in ".tlm" files: 1..20 the
// complex patterns, 21..40 the simple patterns (index 0 unused).
inline std::string LinePatternNames[41];

// Complex pattern n (1..20, style 11 + n).
struct TComplexLinePattern {
  uint8_t FixedSectionLength = 0;  // 1: every section is SectionLength long; 0: follows the pen
  float SectionLength = 1.0f;      // millimetres
};
inline TComplexLinePattern gComplexPatterns[21];  // index 1..20

// The twelve section codes of complex pattern n are row n - 1 of this table.
// It is the 12-byte pattern table the drawing file stores and the kernel
// resets after a drawing is opened (gSimpleLinePatternDashes).
inline uint8_t (&SectionCodes)[20][12] = gSimpleLinePatternDashes;

// Section code bits of a complex pattern.
inline constexpr uint8_t kSectionDot = 1;        // alone: a dot; with a shape: filled
inline constexpr uint8_t kSectionLongLine = 2;   // with bit 1: short line
inline constexpr uint8_t kSectionVertical = 4;
inline constexpr uint8_t kSectionOblique = 8;
inline constexpr uint8_t kSectionObliqueBack = 16;
inline constexpr uint8_t kSectionSquare = 32;
inline constexpr uint8_t kSectionDiamond = 64;
inline constexpr uint8_t kSectionCircle = 128;

// Redraws the pictures of the user patterns; set by the line-style dialog
// while it exists.
inline std::function<void()> gRenderLinePatternPictures;

// Fills every table from its defaults, then "Linien.ini" and "standard.tlm"
// of the program folder. Sets the current line style to 1.
void LoadLinePatterns();

// Reads "Linien.ini" of the program folder into UserStyleNames and dash
// entries 12..31. False when the file is missing or of another version than
// "1.03"; true when read, and also when it names more than 20 styles (then
// nothing is taken from it). A list that is no list of numbers throws.
bool LoadLineStyleFile();

// Reads a line-pattern file: the names, the complex patterns and the simple
// patterns. False when it cannot be opened or its first line is not "TLM";
// a faulty line ends the reading silently, what was read before stays.
bool ReadLinePatternFile(const std::string& path);
// Writes the 601 lines of a line-pattern file. False when it cannot be
// written; the user is then told why and an older file stays as it was.
bool WriteLinePatternFile(const std::string& path);

// The style of an item of the main window's line-style lists (0..50):
// item k is style k + 1 up to item 30 and style k + 40 from item 31 on.
int LineStyleOfListItem(int item);
// The list item of a style, -1 for a style the lists do not hold.
int ListItemOfLineStyle(int style);
