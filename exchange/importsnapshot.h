// What a reader of a foreign drawing changes outside the object table, kept
// so that a damaged file can be rolled back and the drawing the user had
// stays as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct TImportSnapshot {
  struct Tables;
  TImportSnapshot();
  ~TImportSnapshot();
  TImportSnapshot(const TImportSnapshot&) = delete;
  TImportSnapshot& operator=(const TImportSnapshot&) = delete;
  // Notes the layer and sheet tables, the view, the current attributes and
  // units, the object count and the undo counters.
  void Take();
  // Removes the objects made since Take and puts everything else back.
  void RestoreAll() const;
  // Only the current colour, line style and pen.
  void RestoreAttributes() const;
  int32_t ObjectCount() const;

 private:
  std::unique_ptr<Tables> t_;
};

// The sheet of a foreign drawing. Opened, the drawing takes the file's sheet,
// centred in the workspace, with the user origin at its lower left corner.
// Added ("Zuladen"), the open drawing's sheet keeps its place and its user
// origin and only grows to the file's size where that is larger, so the
// objects the drawing had stay on it.
// A sheet larger than the drawing file keeps becomes the largest sheet, and
// the user is told that the drawing reaches beyond it.
void TakeOverImportSheet(int32_t width, int32_t height);
// Limits the sheet of a foreign drawing to the largest the drawing file
// keeps: the note for the user where it was larger ("" where it fits).
std::string LimitImportSheet(long& width, long& height);
// Names layer l after a foreign drawing's layer with the first sub-layer
// "Unterebene 1", shown. A layer the open drawing already names keeps its
// name and sub-layers when a file is added to it.
void NameImportLayer(int l, const std::string& name);
// Opening a drawing: every layer 0..64 loses its name, scale, display and
// sub-layers (the file's layers take their place).
void ClearAllLayers();

// The box width of a one-line text of the given height (mm) in the font, as
// the text box measures it (hundredths at 1.38 times the height, rounded).
int32_t MeasureImportTextWidth(const std::string& text, const std::string& font, double height);
