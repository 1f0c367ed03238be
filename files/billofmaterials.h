// The bill of materials: counts the symbols or the named groups of the
// drawing, with the information lines of one data mask as further columns,
// and writes the list as an HTML table or a ";"-separated CSV file.
#pragma once
#include <array>
#include <string>
#include <vector>

inline constexpr int kBomColumns = 12;  // count, key, ten information lines
using TBomRow = std::array<std::string, kBomColumns>;

// What the list counts: every symbol group (name with ".KRS" or ".DET"),
// every named group (indented by its depth), or the symbols of one mask.
enum class TBomSource { AllSymbols, NamedGroups, Mask };

// The list: row 0 the headings, then one row per key in the order of its
// first group in the drawing. Column 0 the count, column 1 the key.
struct TBillOfMaterials {
  std::vector<TBomRow> Rows;
  // 2 plus the mask's non-empty labels (2 for the other sources).
  int VisibleColumns = 2;
};

// The headings of a source; a mask's labels come from its mask file.
TBomRow BomHeadings(TBomSource source, const std::string& mask, int& visibleColumns);
// Builds the list of the current drawing: existing objects in table order,
// whatever their layer's visibility. One pass over the table; each key is
// looked up in a hash table, and each symbol's information file is read once.
TBillOfMaterials BuildBillOfMaterials(TBomSource source, const std::string& mask);

// The file name an export writes: ".htm" (".csv") appended to a name
// without extension, a name ending in ".htm" (".csv", any case) kept, ".html"
// shortened to ".htm", and any other extension kept as the user typed it.
std::string BomExportFileName(const std::string& chosen, bool html);
// Writes the rows (row 0 the headings) with the columns whose heading is not
// empty (column 0 always), CR LF line ends, Windows-1252. HTML cell texts are
// escaped; CSV cells that hold ";", quotes or line breaks are quoted.
// drawingName: the drawing's file name for the HTML title. False when the
// file could not be written completely.
bool WriteBillOfMaterials(const std::string& path, const std::vector<TBomRow>& rows, bool html,
                          const std::string& drawingName);
// The file's text as WriteBillOfMaterials writes it (UTF-8).
std::string BillOfMaterialsText(const std::vector<TBomRow>& rows, bool html, const std::string& drawingName);
