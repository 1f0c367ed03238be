// Hatch patterns: up to six families of parallel lines, each with a direction
// and up to five lines that repeat side by side. A pattern lives in memory as
// a TQZSchraffur and on disk as a ".TSC" text file of 26 lines, one file per
// pattern, in the user's own folder or in the folder of patterns taken out of
// other users' drawings. The older single definition file "Schraffur.ini" is
// read pattern by pattern for its one-time conversion.
#pragma once
#include <cstdint>
#include <string>

// One line of a family.
struct THatchLine {
  uint8_t Active = 0;     // 1 = the line is drawn
  double Distance = 5.0;  // millimetres: the line's share of the family's period
  uint8_t Style = 0;      // line-style number minus 1
  uint8_t Pen = 0;        // 0 = "Haarlinie", 1..24 the pens
};

// One family of parallel lines.
struct THatchSubPattern {
  int32_t Angle = 0;  // whole degrees; the fill reads it unsigned
  THatchLine Lines[5];
};

class TQZSchraffur {
 public:
  TQZSchraffur();

  std::string Name = "<Keine Angaben>";
  uint8_t ScaleDependent = 0;  // "Linienabstände maßstabsabhängig"
  THatchSubPattern SubPatterns[6];
  std::string LegacyIniPath;

  // Name as given; every other field but LegacyIniPath to the defaults of a
  // new pattern (directions 0, 45, 90, 135, 30, 60; pens 0, 1, 2, 3, 3, 3).
  void ResetPattern(const std::string& name);
  void SetPatternName(const std::string& name) { Name = name; }
  void SetLegacyIniPath(const std::string& path) { LegacyIniPath = path; }

  // Writes the pattern to its file under the cleaned Name (Name becomes the
  // cleaned form). Returns true; a file that cannot be written raises
  // std::runtime_error with the platform's reason.
  bool SaveToTsc();
  // Reads the named pattern. False, with the pattern unchanged, when the
  // file is missing, empty, cut short or damaged.
  bool LoadFromTsc(const std::string& name);
  // Deletes the file of the named pattern when it exists.
  void DeleteTsc(const std::string& name);
  // Reads the named pattern from the older definition file at LegacyIniPath
  // ("Windows-Standard 1" when the file does not list the name). False when
  // the path or the name is empty or the file cannot be read.
  bool LoadFromHatchIni(const std::string& name);
};

// The file of a pattern name. The name is cleaned first (as for a file
// name: "/", "\" and "?" become "-", "." becomes "_", "*" becomes "x"), so
// that reading, writing and deleting always meet the same file and no name
// reaches outside the pattern folders. Reading: a name with the own hatch
// code lies in the standard folder, another name with "()" in the drawing
// folder, a bare name is the own pattern "name()code". Writing and deleting:
// everything lies in the standard folder, a bare name gets "()" and the code.
enum class THatchFileUse { Read, Write };
std::string HatchPatternPath(const std::string& name, THatchFileUse use);

// The ".TSC" text of a pattern (26 lines, CR LF), distances with two
// decimals and the system's decimal separator.
std::string HatchPatternText(const TQZSchraffur& pattern);
// Reads the text into the pattern's fields (Name and LegacyIniPath are left
// alone). False, with the pattern unchanged, for a text of fewer than 26
// lines or a list item that is no number; a first line that is no whole
// number keeps ScaleDependent as it was.
bool ParseHatchPatternText(const std::string& text, TQZSchraffur& pattern);

// The start-up work on the pattern files: converts "schraffur.ini" of the
// program folder when the user agrees ("Soll die vorhanden Schraffur.ini
// konvertiert werden?") and renames it to "schraffur.old"; cleans the file
// names of both pattern folders; gives own files without "()" the own code;
// deletes own files shorter than 10 bytes. A file that cannot be renamed or
// measured is skipped.
void InitHatchPatternFiles();
