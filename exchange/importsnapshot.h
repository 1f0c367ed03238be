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

// The box width of a one-line text of the given height (mm) in the font, as
// the text box measures it (hundredths at 1.38 times the height, rounded).
int32_t MeasureImportTextWidth(const std::string& text, const std::string& font, double height);
