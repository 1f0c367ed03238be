// Creating, editing, moving and exporting layers and sub-layers.
#include "commands/layermaintenance.h"

#include <QFileInfo>

#include "commands/layercommands.h"
#include "exchange/converter.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "render/renderer.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/layers.h"
#include "state/tools.h"
#include "state/window.h"
#include "state/view.h"

namespace {

// Writes the values of the layer and sub-layer dialogs into the global layer tables, then
// refreshes menus and combo boxes and marks the drawing as changed. Layers and sub-layers occupy
// slots 1 to 64 of fixed arrays, and an empty name is what marks a slot as free, so creation fills
// in a numbered default name. Moving and exporting treat the current layer or sub-layer as a whole
// and set global mode flags around the calls that do the work.
std::string LayerPrefix() { return gLabelLayerPrefix.empty() ? "Ebene " : gLabelLayerPrefix; }
std::string SubLayerPrefix() { return gLabelSubLayerPrefix.empty() ? "Unterebene " : gLabelSubLayerPrefix; }

// A protected layer or sub-layer lets go of what is selected.
void ReleaseSelectionWhenProtected() {
  if (gSelectionPresent != 1 && gInputPointGripsShown != 1) return;
  Host().clr();
  SelectionChanged();
  FullRedraw();
}

}  // namespace

// The lowest free slot wins, so a gap is refilled first: with layers 1, 2 and 4 named the result
// is 3. Index 0 is not a layer, which leaves 0 to mean that no slot is free.
int FirstFreeLayer() {
  for (int n = 1; n <= 64; ++n)
    if (gLayerNames[n].empty()) return n;
  return 0;
}

// Gives 0 both when the current layer is out of range and when all of its slots are named, so
// callers need only one test.
int FirstFreeSubLayer() {
  const int c = gCurrentLayer;
  if (c < 1 || c > 64) return 0;
  for (int n = 1; n <= 64; ++n)
    if (gSubLayerNames[c][n].empty()) return n;
  return 0;
}

int CreateLayer(const TNewLayerValues& v) {
  const int n = FirstFreeLayer();
  if (n == 0) return 0;
  gLayerNames[n] = v.name.empty() ? LayerPrefix() + std::to_string(n) : v.name;
  // The new layer joins what is shown; showing only the current layer would
  // hide the rest of the drawing behind the empty new one.
  if (gLayerDisplayMode == 0 && gCurrentLayer >= 1 && gCurrentLayer <= 64) {
    // Mode 0 shows only the current layer, mode 2 the flagged ones. With layer 3 current and slot
    // 5 new, just 3 and 5 end up flagged. This must happen before gCurrentLayer is overwritten
    // below.
    gLayerDisplayMode = 2;
    for (int k = 1; k <= 64; ++k) gLayerShown[k] = 0;
    gLayerShown[gCurrentLayer] = 1;
  }
  gLayerShown[n] = 1;
  gCurrentLayer = static_cast<uint8_t>(n);
  // Clears names and protection the slot may still hold, so that leftovers do not count as
  // sub-layers of the new layer.
  for (int s = 1; s <= 64; ++s) {
    gSubLayerNames[n][s].clear();
    gSubLayerProtected[n][s] = 0;
  }
  gSubLayerNames[n][1] = v.subLayerNames[1].empty() ? SubLayerPrefix() + "1" : v.subLayerNames[1];
  // The sub-layers stay compact: the checked ones take the next numbers.
  int next = 2;
  for (int k = 2; k <= 8; ++k) {
    if (!v.subLayerChecked[k]) continue;
    // With 2, 4 and 7 checked, slots 2, 3 and 4 are filled, and a default name takes the slot
    // number, not k. The layer manager stops listing at the first empty name, so a gap would hide
    // what follows.
    gSubLayerNames[n][next] = v.subLayerNames[k].empty() ? SubLayerPrefix() + std::to_string(next)
                                                         : v.subLayerNames[k];
    ++next;
  }
  gCurrentSubLayer = 1;
  gActiveSubLayer[n] = 1;
  gLayerScale[n] = v.scale;
  gLayerProtected[n] = 0;
  RefreshLayerMenuItems();
  RefreshLayerCombo();
  RefreshSubLayerCombo();
  SetLayerDisplayButtons();
  FullRedraw();
  gDrawingChanged = 1;
  fixstatus();
  return n;
}

void EditCurrentLayer(const TEditLayerValues& v) {
  const int c = gCurrentLayer;
  if (c < 1 || c > 64) return;
  // Has to be read before gLayerScale changes, or the rescale would lose its starting scale.
  const double oldScale = EffectiveLayerScale(c);
  gLayerNames[c] = v.name.empty() ? LayerPrefix() + std::to_string(c) : v.name;
  const double newScale = v.drawingScale ? gDrawingScale : v.scale;
  gLayerScale[c] = newScale;
  if (newScale > 0 && newScale != oldScale) {
    SelectionChanged();
    RescaleLayerObjects(static_cast<uint8_t>(c), oldScale, newScale);
    SelectionChanged();
  }
  // The drawing scale's value stands in the table only while the objects are rescaled; 0 is the
  // lasting mark that the layer follows the drawing scale.
  if (v.drawingScale) gLayerScale[c] = 0;
  gLayerProtected[c] = v.protect ? 1 : 0;
  if (v.protect) ReleaseSelectionWhenProtected();
  RefreshLayerMenuItems();
  RefreshLayerCombo();
  RefreshSubLayerCombo();
  FullRedraw();
  gDrawingChanged = 1;
  fixstatus();
}

int CreateSubLayer(const std::string& name) {
  const int c = gCurrentLayer;
  const int n = FirstFreeSubLayer();
  if (n != 0) {
    gSubLayerNames[c][n] = name.empty() ? SubLayerPrefix() + std::to_string(n) : name;
    gCurrentSubLayer = static_cast<uint8_t>(n);
  }
  if (c >= 1 && c <= 64) gActiveSubLayer[c] = gCurrentSubLayer;
  RebuildSubLayerMenuItems();
  RefreshLayerCombo();
  RefreshSubLayerCombo();
  FullRedraw();
  gDrawingChanged = 1;
  fixstatus();
  return n;
}

void EditCurrentSubLayer(const std::string& name, bool protect) {
  const int c = gCurrentLayer, s = gCurrentSubLayer;
  if (c < 1 || c > 64 || s < 1 || s > 64) return;
  if (!name.empty()) gSubLayerNames[c][s] = name;
  gSubLayerProtected[c][s] = protect ? 1 : 0;
  if (protect) ReleaseSelectionWhenProtected();
  RebuildSubLayerMenuItems();
  RefreshSubLayerCombo();
  gDrawingChanged = 1;
  fixstatus();
}

// The display mode and the shown flags are kept in the drawing file: a
// change of them changes the drawing.
void ApplyShownLayers(uint8_t mode, const std::vector<bool>& shown, bool grey) {
  mode = mode > 2 ? 0 : mode;
  // Each old value is compared before it is overwritten. List position 0 is layer 1, and a list
  // shorter than 64 leaves the remaining flags as they are. The grey setting does not count as a
  // change.
  bool changed = mode != gLayerDisplayMode;
  for (std::size_t p = 0; p < shown.size() && p < 64; ++p) {
    changed = changed || gLayerShown[p + 1] != (shown[p] ? 1 : 0);
    gLayerShown[p + 1] = shown[p] ? 1 : 0;
  }
  gGreyInactiveLayers = grey ? 1 : 0;
  SetLayerDisplayMode(mode);
  if (changed) gDrawingChanged = 1;
}

void ApplyShownSubLayers(uint8_t mode, const std::vector<bool>& shown, bool grey) {
  const int c = gCurrentLayer;
  if (c < 1 || c > 64) return;
  mode = mode > 2 ? 0 : mode;
  bool changed = mode != gSubLayerDisplayMode[c];
  for (std::size_t p = 0; p < shown.size() && p < 64; ++p) {
    changed = changed || gSubLayerShown[c][p + 1] != (shown[p] ? 1 : 0);
    gSubLayerShown[c][p + 1] = shown[p] ? 1 : 0;
  }
  gGreyInactiveSubLayers = grey ? 1 : 0;
  SetSubLayerDisplayMode(mode);
  if (changed) gDrawingChanged = 1;
}

void MoveCurrentLayerCommand(bool subLayer) {
  gMovePartlyMarked = 0;
  gPartialMarking = 0;
  Host().clr();
  gCrosshairX = gCrosshairY = -1;
  SelectionChanged();
  if (subLayer) {
    SelectSubLayerObjects(gCurrentSubLayer);
    // Construction lines and arcs move along but are not framed.
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (gSelected[i] == 1 && IsConstructionLineStyle(i)) gSelected[i] = 0;
    gMoveSubLayerOnly = 1;
  } else {
    SelectLayerObjects(gCurrentLayer, 0);
    gMoveSubLayerOnly = 0;
  }
  // Must follow the deselection above, so that the extents cover only what is still selected.
  ComputeSelectionExtents();
  if (gSelectionPresent == 1) {
    // Extents are divided by the zoom and widened by 10 on each side: a minimum of 500 at zoom 2
    // gives 250 - 10 = 240.
    gRedrawRect = {static_cast<int32_t>(gSelectionMinX / gZoom) - 10, static_cast<int32_t>(gSelectionMinY / gZoom) - 10,
                   static_cast<int32_t>(gSelectionMaxX / gZoom) + 10, static_cast<int32_t>(gSelectionMaxY / gZoom) + 10};
    gPartialRedraw = 1;
    gMoveLayerMode = 1;
    Host().Figurzeichnen();
    Host().rahmenzeichnen();
  }
  Host().bereichsfunktionen_inaktiv();
  Host().pfeilaktiv();
  Host().LayoutCoordinateInput();
}

bool ExportCurrentLayerCommand(bool subLayer, const std::string& path) {
  if (path.empty()) return false;
  const TQzvScope scope = subLayer ? TQzvScope::ActiveSubLayer : TQzvScope::ActiveLayer;
  uint8_t& flag = subLayer ? gExportSubLayerOnly : gExportLayerOnly;
  flag = 1;
  const bool qzv = QFileInfo(QString::fromStdString(path)).suffix().toUpper() == "QZV";
  bool written = false;
  try {
    written = qzv ? ExportQzv(path, scope) : ExportDxf(path, scope);
  } catch (...) {
    // An exception counts as not written. It must not escape, or the export flag would stay set
    // and the redraw would be skipped.
    written = false;
  }
  flag = 0;
  FullRedraw();
  return written;
}
