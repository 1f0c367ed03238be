// The snapshot the foreign-drawing readers roll back to.
#include "exchange/importsnapshot.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/undostate.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/snap.h"
#include "state/view.h"
#include "state/window.h"

// Arrays have 65 slots so that layer and sub-layer numbers index them directly; slot 0 is copied
// along. The pen widths likewise run from 0 to 24.
struct TImportSnapshot::Tables {
  std::string layerNames[65];
  std::string subNames[65][65];
  uint8_t layerShown[65], subShown[65][65], subMode[65], activeSub[65];
  double layerScale[65];
  uint8_t layerDisplayMode;
  int32_t sheetW, sheetH, sheetL, sheetT;
  double viewX, viewY, userX, userY, gridX, gridY;
  uint8_t layer, sub, pen, unitIndex;
  int32_t colour;
  int16_t style;
  double unitFactor, drawingScale;
  std::string unitName;
  TDimensionStyle dim;
  int32_t objectCount;
  int8_t undoStep, redoTop;
  int32_t penWidths[25];
};

// The tables start value-initialised: an object count of 0 and empty names. Take must therefore
// come before RestoreAll, which would otherwise remove every object and blank the layer names.
TImportSnapshot::TImportSnapshot() : t_(std::make_unique<Tables>()) {}
// Defaulted here, where Tables is complete; in the header the unique_ptr could not delete the
// incomplete type.
TImportSnapshot::~TImportSnapshot() = default;

int32_t TImportSnapshot::ObjectCount() const { return t_->objectCount; }

void TImportSnapshot::Take() {
  Tables& s = *t_;
  for (int l = 0; l <= 64; ++l) {
    s.layerNames[l] = gLayerNames[l];
    s.layerShown[l] = gLayerShown[l];
    s.subMode[l] = gSubLayerDisplayMode[l];
    s.activeSub[l] = gActiveSubLayer[l];
    s.layerScale[l] = gLayerScale[l];
    for (int k = 0; k <= 64; ++k) {
      s.subNames[l][k] = gSubLayerNames[l][k];
      s.subShown[l][k] = gSubLayerShown[l][k];
    }
  }
  for (int p = 0; p <= 24; ++p) s.penWidths[p] = static_cast<int32_t>(gPenWidths[p]);
  s.layerDisplayMode = gLayerDisplayMode;
  s.sheetW = gSheetWidth, s.sheetH = gSheetHeight, s.sheetL = gSheetLeft, s.sheetT = gSheetTop;
  s.viewX = gViewOriginX, s.viewY = gViewOriginY;
  s.userX = gUserOriginX, s.userY = gUserOriginY;
  s.gridX = gGridOriginX, s.gridY = gGridOriginY;
  s.layer = gCurrentLayer, s.sub = gCurrentSubLayer, s.pen = gCurrentPen, s.unitIndex = gUnitIndex;
  s.colour = gCurrentColour, s.style = gCurrentLineStyle;
  s.unitFactor = gUnitFactor, s.drawingScale = gDrawingScale, s.unitName = gUnitName;
  s.dim = CurrentDimensionSettings;
  s.objectCount = gObjectCount;
  s.undoStep = gCurrentUndoStep, s.redoTop = gRedoTop;
}

void TImportSnapshot::RestoreAttributes() const {
  gCurrentColour = t_->colour;
  gCurrentLineStyle = t_->style;
  gCurrentPen = t_->pen;
}

// Relies on new objects being appended behind the old ones: it removes from the highest index down
// to the noted count. An older object that was changed since Take is not put back.
void TImportSnapshot::RestoreAll() const {
  const Tables& s = *t_;
  while (gObjectCount > s.objectCount) RemoveObject(gObjectCount);
  // Set after the removals, so that the noted counters are the values that remain.
  gCurrentUndoStep = s.undoStep;
  gRedoTop = s.redoTop;
  for (int l = 0; l <= 64; ++l) {
    gLayerNames[l] = s.layerNames[l];
    gLayerShown[l] = s.layerShown[l];
    gSubLayerDisplayMode[l] = s.subMode[l];
    gActiveSubLayer[l] = s.activeSub[l];
    gLayerScale[l] = s.layerScale[l];
    for (int k = 0; k <= 64; ++k) {
      gSubLayerNames[l][k] = s.subNames[l][k];
      gSubLayerShown[l][k] = s.subShown[l][k];
    }
  }
  for (int p = 0; p <= 24; ++p) gPenWidths[p] = s.penWidths[p];
  gLayerDisplayMode = s.layerDisplayMode;
  gSheetWidth = s.sheetW, gSheetHeight = s.sheetH, gSheetLeft = s.sheetL, gSheetTop = s.sheetT;
  gViewOriginX = s.viewX, gViewOriginY = s.viewY;
  gUserOriginX = s.userX, gUserOriginY = s.userY;
  gGridOriginX = s.gridX, gGridOriginY = s.gridY;
  gCurrentLayer = s.layer, gCurrentSubLayer = s.sub, gUnitIndex = s.unitIndex;
  gUnitFactor = s.unitFactor, gDrawingScale = s.drawingScale, gUnitName = s.unitName;
  CurrentDimensionSettings = s.dim;
  // Colour, line style and pen are missing from the assignments above because this call brings
  // them back.
  RestoreAttributes();
}

int32_t MeasureImportTextWidth(const std::string& text, const std::string& font, double height) {
  QFont f(QString::fromStdString(font));
  // Qt takes whole pixels only, so measuring at a hundredfold keeps the fractions: a height of 2.5
  // gives 345 pixels, and the width is divided by 100 again below. Heights above 1000 are measured
  // as 1000, and a height of 0 still gets the one pixel that setPixelSize needs.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(height, 1000.0) * 1.38 * 100))));
  const double w = QFontMetricsF(f).horizontalAdvance(QString::fromStdString(text));
  return static_cast<int32_t>(std::lround(w / 100.0));
}

std::string LimitImportSheet(long& width, long& height) {
  if (width <= kLargestSheetMm && height <= kLargestSheetMm) return {};
  // Put into words before the clamp, because the note names both the file's size and the reduced
  // one.
  const std::string size = std::to_string(width) + " × " + std::to_string(height);
  width = std::min<long>(width, kLargestSheetMm);
  height = std::min<long>(height, kLargestSheetMm);
  const std::string largest = std::to_string(kLargestSheetMm);
  return "Die Zeichnung ist " + size + " mm groß, ein Blatt höchstens " + largest + " × " +
         largest + " mm. Sie steht auf einem Blatt von " + std::to_string(width) + " × " +
         std::to_string(height) + " mm und reicht darüber hinaus.";
}

void TakeOverImportSheet(int32_t width, int32_t height) {
  long w = width, h = height;
  if (const std::string note = LimitImportSheet(w, h); !note.empty())
    platform::ShowMessage(platform::MsgType::Warning, note);
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  // When adding, each side grows on its own and never shrinks: a 420 × 297 sheet joined by a 300 ×
  // 594 one becomes 420 × 594. Position and origins stay.
  if (gAddingDrawing == 1) {
    gSheetWidth = std::max(gSheetWidth, width);
    gSheetHeight = std::max(gSheetHeight, height);
  } else {
    gSheetWidth = width;
    gSheetHeight = height;
    // Half the workspace less half the sheet: a workspace of 1000 and a sheet of 420 put the left
    // edge at 290.
    gSheetLeft = static_cast<int32_t>(std::nearbyint(gWorkspaceWidth / 2.0 - width / 2.0));
    gSheetTop = static_cast<int32_t>(std::nearbyint(gWorkspaceHeight / 2.0 - height / 2.0));
    gUserOriginX = gSheetLeft + 20;
    // Y runs downwards, so the lower edge is top plus height; the origin sits 20 inside it and 20
    // in from the left. With top 100 and height 297 it lies at 377. The sheet's size and place
    // must be set first.
    gUserOriginY = gSheetTop + gSheetHeight - 20;
    gGridOriginX = gUserOriginX;
    gGridOriginY = gUserOriginY;
  }
  gViewOriginX = gViewOriginY = 0.0;
}

void ClearAllLayers() {
  for (int l = 0; l <= 64; ++l) {
    gLayerNames[l].clear();
    gLayerShown[l] = 0;
    gLayerScale[l] = 0.0;
    gSubLayerDisplayMode[l] = 0;
    // The active sub-layer becomes 1, not 0, the same start that NameImportLayer gives.
    gActiveSubLayer[l] = 1;
    for (int s = 0; s <= 64; ++s) {
      gSubLayerNames[l][s].clear();
      gSubLayerShown[l][s] = 0;
    }
  }
}

void NameImportLayer(int l, const std::string& name) {
  // Numbers outside 1 to 64 are ignored, so a surplus layer leaves the tables untouched.
  if (l < 1 || l > 64) return;
  // When opening, this test does not hold and a second call for the same layer replaces its name
  // and sub-layers.
  if (gAddingDrawing == 1 && !gLayerNames[l].empty()) return;
  gLayerNames[l] = name;
  gLayerScale[l] = 0.0;
  gLayerShown[l] = 1;
  for (int s = 1; s <= 64; ++s) {
    gSubLayerNames[l][s].clear();
    gSubLayerShown[l][s] = 0;
  }
  // Sub-layer 1 needs a name, since an empty one counts as not there: the plan export, for one,
  // skips it.
  gSubLayerNames[l][1] = "Unterebene 1";
  gSubLayerShown[l][1] = 1;
  gActiveSubLayer[l] = 1;
}
