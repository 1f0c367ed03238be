// Clearing the selection, the selection commands, the point-in-polygon test
// of the pickers, and the groups with the drawing order.
#include "kernel/selection.h"
#include "kernel/viewcoords.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "state/walls.h"
#include "state/commands.h"
#include "state/layers.h"
#include "kernel/host.h"
#include "kernel/flagscan.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "kernel/queries.h"
#include "kernel/queries_shapes.h"
#include "kernel/recordvisit.h"
#include "kernel/undo.h"
#include "kernel/spatialindex.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/region.h"
#include "state/display.h"
#include "state/snap.h"
#include "state/drawingmodes.h"

namespace {

// The three lines of the warning before a drawing-order command cuts groups
// apart; each but the last ends in a line feed and a carriage return.
const char* const kSplitGroupsQuestion =
    "Ihre Auswahl enthält Gruppen, die nur teilweise markiert sind.\n\r"
    "Bei Ausführung der Funktion werden die markierten Objekte aus der Gruppe gelöst.\n\r"
    "Wollen Sie die Funktion trotzdem ausführen?";

// The most points the pixel polygon of IsPointInBufferPolygon takes.
constexpr int32_t kPixelPolygonLimit = 32768;

// With the flags gone no selection is present, and the counts of the last
// extents walk no longer describe one: the context menu and the menu rules
// read them before the next walk.
void ForgetSelectionCounts() {
  gSelectionPresent = 0;
  gMarkedObjectsPresent = 0;
  gSelectedTopLevelCount = 0;
  gSelectedGroupCount = 0;
}

void ClearSelectionFlags() {
  // Most entries of a large drawing carry neither flag: only blocks that
  // hold one are written.
  if (gObjectCapacity > 0) ClearNonZeroPair(gSelected.data(), gMarked.data(), 1, gObjectCapacity);
  ForgetSelectionCounts();
}

// ClearSelectionFlags right after ComputeSelectionExtents: the flags lie
// where its walk found them or above the entries it walked. (What ran in
// between, the window's answers, only enables commands and draws.)
void ClearSelectionFlagsAfterWalk() {
  const TFlaggedSpan span = LastFlaggedSpan();
  if (gObjectCapacity > 0) {
    ClearNonZeroPair(gSelected.data(), gMarked.data(), span.first, span.last);
    ClearNonZeroPair(gSelected.data(), gMarked.data(), std::max(span.walked, 0) + 1, gObjectCapacity);
  }
  ForgetSelectionCounts();
}

void HideGrips() {
  if (gInputPointGripsShown == 1) {
    Host().HideVertexGrips();
    gSingleObjectMode = 0;
    gInputPointGripsShown = 0;
  }
}

void DisableSelectionCommands() {
  if (gBusy == 0 && gImportRunning == 0 && gReaderClosingGroup == 0 && gUpdatingGroupExtents == 0) {
    Host().bereichsfunktionen_inaktiv();
    Host().bitmapfunktionen_inaktiv();
  }
}

void ResetPerSelectionState() {
  gInputPointGripsShown = 0;
  gSingleObjectMode = 0;
  gInputPointCount = 0;
  gSimplePreviewMove = 0;
  gSimplePreviewRotate = 0;
  gSimplePreviewMirror = 0;
  gUndoCopyMode = -1;
}

// Widens the redraw rectangle to hold the box (world / zoom) with 10 units to spare.
void WidenRedrawRect(double left, double top, double right, double bottom) {
  gRedrawRect.Left = std::min(gRedrawRect.Left, RoundPixel(left) - 10);
  gRedrawRect.Top = std::min(gRedrawRect.Top, RoundPixel(top) - 10);
  gRedrawRect.Right = std::max(gRedrawRect.Right, RoundPixel(right) + 10);
  gRedrawRect.Bottom = std::max(gRedrawRect.Bottom, RoundPixel(bottom) + 10);
}

// The object's line style lies in the construction range (50 and above) of a line or arc.
bool IsConstructionLineOrArc(int32_t i) {
  const TObjectKind k = gObjectKind[i];
  return (IsLineKind(k) || k == kKindArc) && GetLineStyle(i) >= 50;
}

bool IsShapeKind(TObjectKind k) {
  return k == kKindArc || k == kKindPolygon || k == kKindBezier || k == kKindSpline;
}

bool HasHatch(int32_t i) {
  std::string name;
  GetHatchName(i, name);
  return !name.empty();
}

int16_t TextureNumber(int32_t i) {
  int16_t number = 0, rotation = 0;
  uint8_t size = 0;
  GetTexture(i, number, size, rotation);
  return number;
}

uint8_t RasterTransparencyFlag(int32_t i) {
  const TRasterRecord* r = gRasterPool.Find(gRecordIndex[i]);
  return r ? r->Transparency : 0;
}

// The tests of the selection command families.
bool IsFilledArea(int32_t i) {
  return IsShapeKind(gObjectKind[i]) && GetLineStyle(i) < 0 && !HasHatch(i);
}
bool IsHatchedArea(int32_t i) {
  return IsShapeKind(gObjectKind[i]) && GetLineStyle(i) < 0 && HasHatch(i);
}
bool IsTexturedArea(int32_t i) {
  return IsShapeKind(gObjectKind[i]) && GetLineStyle(i) < 0 && TextureNumber(i) != 0;
}
bool IsConstructionLine(int32_t i) {
  const TObjectKind k = gObjectKind[i];
  if (k != kKindLine && k != kKindArc) return false;
  const int16_t s = GetLineStyle(i);
  return s >= 50 && s <= 70;
}
bool IsTransparentObject(int32_t i, bool rasterFlagIsOne) {
  const TObjectKind k = gObjectKind[i];
  if (IsShapeKind(k) || k == kKindGradient) return GetTransparency(i) != 0;
  if (k == kKindRaster || k == kKindFill)
    return rasterFlagIsOne ? RasterTransparencyFlag(i) == 1 : RasterTransparencyFlag(i) != 0;
  return false;
}
bool IsSplineOrBezier(int32_t i) {
  return gObjectKind[i] == kKindBezier || gObjectKind[i] == kKindSpline;
}
bool IsDrawnStyle(int16_t s) { return (s >= 0 && s <= 49) || s >= 71; }

// "A&uswahl aller sichtbaren" and "Auswahl nach Eigenschaft".
template <typename Test>
void SelectVisibleWhere(Test test, bool withDepth = false, bool outsideWallGroups = false) {
  gSelectionPresent = 0;
  if (gObjectCount == 0) return;
  SelectionChanged();
  Host().rahmenloeschen();
  int32_t depth = 0;
  bool inWallGroup = false;
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i) {
    if (!ObjectExists(i)) continue;
    const TObjectKind kind = gObjectKind[i];
    int32_t testDepth = 0;
    if (withDepth) {
      // Markers stand at the depth of the group around them.
      if (kind == kKindGroupEnd && depth > 0) --depth;
      testDepth = depth;
      if (kind == kKindGroupBegin) ++depth;
    }
    if (outsideWallGroups) {
      if (kind == kKindGroupBegin && GetGroupName(i) == "Mauerlinien") {
        inWallGroup = true;
        continue;
      }
      if (kind == kKindGroupEnd) inWallGroup = false;
      if (inWallGroup) continue;
    }
    if (IsGroupMarker(kind)) {
      IsObjectVisible(i, testDepth);  // the rule follows the groups it passes
      continue;
    }
    if (!test(i) || !IsObjectVisible(i, testDepth)) continue;
    gSelected[i] = 1;
    gSelectionPresent = 1;
  }
}

// "Auswahl aufheben für alle".
template <typename Test>
void DeselectVisibleWhere(Test test) {
  if (gObjectCount == 0) return;
  Host().rahmenloeschen();
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i)
    if (ObjectExists(i) && test(i) && IsObjectVisible(i, 0)) SetSelected(i, 0);
}

// "Auswahl aufheben außer für alle": every entry, markers and hidden ones included.
template <typename Test>
void KeepOnlyWhere(Test test) {
  if (gObjectCount == 0) return;
  Host().rahmenloeschen();
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i)
    if (gSelected[i] != 0 && !test(i)) SetSelected(i, 0);
}

// The matching group end of the begin at `begin`, counting every marker
// (hidden ones too); gObjectCount when the table ends first.
int32_t MatchingEndAllMarkers(int32_t begin) {
  int32_t depth = 0;
  for (int32_t j = begin; j <= gObjectCount; ++j) {
    const TObjectKind k = gObjectKind[j];
    if (k == kKindGroupBegin) ++depth;
    if (k == kKindGroupEnd && --depth == 0) return j;
  }
  return gObjectCount;
}

// Walks the group whose begin is `begin` to its matching end (every marker
// counted) and selects, besides the end marker, the existing entries that
// `take` accepts and the nested group begins. Returns the position of the end
// marker (gObjectCount when the table ends first).
template <typename Take>
int32_t SelectGroupWhere(int32_t begin, Take take) {
  const int32_t end = MatchingEndAllMarkers(begin);
  for (int32_t j = begin; j <= end; ++j) {
    if (!ObjectExists(j)) continue;
    if (gObjectKind[j] == kKindGroupBegin || take(j)) gSelected[j] = 1;
  }
  if (gObjectKind[end] == kKindGroupEnd) gSelected[end] = 1;
  return end;
}

bool SubLayerDisplayedForSelection(uint8_t layer, uint8_t subLayer) {
  if (layer < 1 || layer > 64 || subLayer < 1 || subLayer > 64) return false;
  return subLayer == gActiveSubLayer[layer] || gSubLayerDisplayMode[layer] == 1 ||
         (gSubLayerDisplayMode[layer] == 2 && gSubLayerShown[layer][subLayer] == 1);
}

void StampMoved(int32_t i) {
  gCreatedStep[i] = gCurrentUndoStep;
  gDeletedStep[i] = 0;
  gFixed[i] = 0;
  gSelected[i] = 1;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Clearing

namespace {

// SelectionChanged; flagsClear tells that no entry carries a selection or
// mark flag any more while no selection is shown (the caller took them off).
void EndSelection(bool flagsClear) {
  bool wasPresent = false;
  if (gSelectionPresent == 1) {
    ComputeSelectionExtents();
    if (gUpdatingGroupExtents == 0) {
      SetRedrawRectToSelection();
      if (gPartialMarking == 1 && gMovePartlyMarked == 1) {
        WidenRedrawRect(gMarkedMinX / gZoom, gMarkedMinY / gZoom, gMarkedMaxX / gZoom,
                        gMarkedMaxY / gZoom);
        WidenRedrawRect(std::min(gMarkRectX1, gMarkRectX2), std::min(gMarkRectY1, gMarkRectY2),
                        std::max(gMarkRectX1, gMarkRectX2), std::max(gMarkRectY1, gMarkRectY2));
      }
    }
    gPartialRedraw = 1;
    wasPresent = true;
  }
  HideGrips();
  gCurrentObject = 0;
  gSecondObject = 0;
  if (wasPresent) {
    ClearSelectionFlagsAfterWalk();
  } else if (flagsClear) {
    gSelectionPresent = 0;
    gMarkedObjectsPresent = 0;
  } else {
    ClearSelectionFlags();
  }
  const bool modeRedraws = gDrawingMode != kModeLine && gDrawingMode != kModeRectangle &&
                           gDrawingMode != kModePolyline && gDrawingMode != kModeRegularPolygon &&
                           !IsArchitectureBlock(gDrawingMode);
  if (wasPresent && gWallMergeRunning == 0 && gImportRunning == 0 && gUpdatingGroupExtents == 0 &&
      gSelectionColourChoice < 3 && modeRedraws)
    Host().Figurzeichnen();
  DisableSelectionCommands();
  ResetPerSelectionState();
  gMoveLayerMode = 0;
  gKeepPrimaryColourPanel = 0;
  gKeepSecondaryColourPanel = 0;
}

}  // namespace

void SelectionChanged() {
  EndSelection(false);
  gLineColourPanelShown = 0;
  gFillColourPanelShown = 0;
}

void DeselectAll() {
  HideGrips();
  gCurrentObject = 0;
  if (gDrawingMode != kModeTrimLines) gSecondObject = 0;
  ClearSelectionFlags();
  DisableSelectionCommands();
  ResetPerSelectionState();
}

bool IsPointInBufferPolygon(int32_t n, int32_t x, int32_t y) {
  if (n > kPointBufferSize) n = kPointBufferSize;
  if (n < 1) return false;
  double minX = 10000000.0, minY = 10000000.0, maxX = -10000000.0, maxY = -10000000.0;
  for (int32_t k = 1; k <= n; ++k) {
    minX = std::min(minX, gPointX[k]);
    maxX = std::max(maxX, gPointX[k]);
    minY = std::min(minY, gPointY[k]);
    maxY = std::max(maxY, gPointY[k]);
  }
  const double r = gSnapRadius;
  if (!((minX - gViewOriginX) / gZoom - r < x && x < (maxX - gViewOriginX) / gZoom + r)) return false;
  if (!((minY - gViewOriginY) / gZoom - r < y && y < (maxY - gViewOriginY) / gZoom + r)) return false;
  // The pixel polygon, closed with the polygon's own first point when its
  // last point differs; never more points than the pixel array holds.
  const int32_t count = std::min(n, kPixelPolygonLimit);
  std::vector<platform::Point> pixels;
  pixels.reserve(static_cast<std::size_t>(count) + 1);
  for (int32_t k = 1; k <= count; ++k)
    pixels.push_back({RoundPixel((gPointX[k] - gViewOriginX) / gZoom),
                      RoundPixel((gPointY[k] - gViewOriginY) / gZoom)});
  if (gPointX[count] != gPointX[1] || gPointY[count] != gPointY[1]) pixels.push_back(pixels.front());
  const platform::Region region = platform::Region::FromPolygon(pixels, platform::FillMode::Alternate);
  return region.Contains(x, y);
}

// ---------------------------------------------------------------------------
// Selection commands

void SelectAllObjects() {
  if (gImportRunning == 1) {
    // The imported objects end up selected.
    for (int32_t i = std::max(gObjectCountBeforeImport, 0) + 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) gSelected[i] = 1;
    return;
  }
  if (gObjectCount == 0) return;
  if (gLoadingDrawing == 0) {
    SelectionChanged();
    Host().rahmenloeschen();
  }
  // One pass without branches over the step bytes and the flags, which the
  // compiler turns into wide loads and stores: ObjectExists's rule with the
  // step and the count read once (a flag written through a byte pointer
  // could otherwise change them, for all the compiler knows).
  const int8_t* created = gCreatedStep.data();
  uint8_t* selected = gSelected.data();
  const int8_t step = gCurrentUndoStep;
  const int32_t n = gObjectCount;
  uint8_t any = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const uint8_t exists = created[i] >= 1 && created[i] <= step ? 1 : 0;
    selected[i] = exists != 0 ? 1 : selected[i];
    any |= exists;
  }
  if (any != 0) gSelectionPresent = 1;
}

void SelectSubLayerObjects(uint8_t s) {
  gSelectionPresent = 0;
  if (gObjectCount == 0) return;
  SelectionChanged();
  Host().rahmenloeschen();
  const uint8_t layer = gCurrentLayer;
  auto onSubLayer = [&](int32_t j) { return GetLayer(j) == layer && GetSubLayer(j) == s; };
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || !onSubLayer(i)) continue;
    const TObjectKind kind = gObjectKind[i];
    if (kind == kKindGroupBegin)
      i = SelectGroupWhere(i, onSubLayer);
    else if (kind != kKindGroupEnd)
      gSelected[i] = 1;
    gSelectionPresent = 1;
  }
  if (gSelectForLayerMove == 1) {
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (gSelected[i] == 1 && IsConstructionLineOrArc(i)) gSelected[i] = 0;
  }
}

void SelectLayerObjects(uint8_t l, uint8_t shownOnly) {
  if (gObjectCount == 0) return;
  Host().rahmenloeschen();
  // GetLayer's reading, inlined: this walk meets every entry of the table.
  auto onLayer = [&](int32_t j) {
    uint8_t layer = gCurrentLayer;
    VisitRecord(j, [&](auto& r) { layer = r.Layer; });
    return (layer == 0 ? 1 : layer) == l;
  };
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || !onLayer(i)) continue;
    if (shownOnly == 1 && !SubLayerDisplayedForSelection(l, GetSubLayer(i))) continue;
    const TObjectKind kind = gObjectKind[i];
    if (kind == kKindGroupBegin)
      i = SelectGroupWhere(i, onLayer);
    else if (kind != kKindGroupEnd)
      gSelected[i] = 1;
    gSelectionPresent = 1;
  }
  if (gConstructionLinesOnLayers == 0 && gRescalingForScaleChange == 0) {
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (gSelected[i] == 1 && IsConstructionLineOrArc(i)) gSelected[i] = 0;
  }
}

void SelectVisibleDimensions() {
  SelectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindDimension; });
}
void SelectVisibleRasterImages() {
  SelectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindRaster; });
}
void SelectVisibleFilledAreas() { SelectVisibleWhere(IsFilledArea, true, true); }
void SelectVisibleFills() {
  SelectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindFill; });
}
void SelectVisibleConstructionLines() { SelectVisibleWhere(IsConstructionLine); }
void SelectVisibleArcs() {
  SelectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindArc; });
}
void SelectVisiblePlainLines() {
  // SelectVisibleWhere with its test and the visibility rule taken apart,
  // since drawings hold lines by the million: for a plain line the rule
  // depends on its layer and sub-layer alone (besides fixing), so it is asked
  // once per pair before the walk, and the walk reads the arrays and the line
  // records directly.
  gSelectionPresent = 0;
  if (gObjectCount == 0) return;
  SelectionChanged();
  Host().rahmenloeschen();
  uint8_t shown[65][65] = {};
  for (int layer = 1; layer <= 64; ++layer)
    for (int subLayer = 1; subLayer <= 64; ++subLayer)
      shown[layer][subLayer] =
          PlainLineVisibleOn(static_cast<uint8_t>(layer), static_cast<uint8_t>(subLayer)) ? 1 : 0;
  const bool renumbered = LineStylesRenumbered();
  const bool fixedHidden = gIgnoreProtection != 1;
  const int8_t step = gCurrentUndoStep;
  const int32_t n = gObjectCount;
  const TObjectKind* kinds = gObjectKind.data();
  const int8_t* created = gCreatedStep.data();
  const int32_t* recordSlots = gRecordIndex.data();
  const uint8_t* fixed = gFixed.data();
  uint8_t* selected = gSelected.data();
  bool any = false;
  for (int32_t i = 1; i <= n; ++i) {
    if (created[i] < 1 || created[i] > step) continue;
    const TObjectKind kind = kinds[i];
    if (kind != kKindLine) {
      if (IsGroupMarker(kind)) IsObjectVisible(i, 0);  // the rule follows the groups it passes
      continue;
    }
    const TLineRecord* r = gLinePool.Find(recordSlots[i]);
    if (r == nullptr) {
      // A line without its record: the general rule.
      if (GetLineStyle(i) < 50 && IsObjectVisible(i, 0)) {
        selected[i] = 1;
        any = true;
      }
      continue;
    }
    if (LineStyleAsListed(r->LineStyle, renumbered) >= 50) continue;
    if (fixed[i] != 0 && fixedHidden) continue;
    const uint8_t layer = r->Layer == 0 ? 1 : r->Layer;
    const uint8_t subLayer = r->SubLayer == 0 ? 1 : r->SubLayer;
    if (layer > 64 || subLayer > 64 || shown[layer][subLayer] == 0) continue;
    selected[i] = 1;
    any = true;
  }
  if (any) gSelectionPresent = 1;
}
void SelectVisibleMetafiles() {
  SelectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindMetafile; });
}
void SelectVisibleHatchedAreas() { SelectVisibleWhere(IsHatchedArea, true, true); }
void SelectVisibleSplinesAndBeziers() { SelectVisibleWhere(IsSplineOrBezier); }
void SelectVisibleTexts() {
  SelectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindFlowText; });
}
void SelectVisibleTexturedAreas() { SelectVisibleWhere(IsTexturedArea); }
void SelectVisibleTransparentObjects() {
  SelectVisibleWhere([](int32_t i) { return IsTransparentObject(i, true); }, true, true);
}
void SelectVisibleGradients() {
  SelectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindGradient; });
}
void SelectVisibleByColour() {
  SelectVisibleWhere([](int32_t i) {
    switch (gObjectKind[i]) {
      case kKindGradient:
      case kKindGroupBegin:
      case kKindGroupEnd:
      case kKindRaster:
      case kKindMetafile:
      case kKindFill:
        return false;
      default:
        break;
    }
    // Kinds without a colour leave the value alone: start from another one.
    int32_t colour = ~gCurrentColour;
    GetObjectColour(i, colour);
    return colour == gCurrentColour;
  });
}
void SelectVisibleByPen() {
  SelectVisibleWhere([](int32_t i) {
    const TObjectKind k = gObjectKind[i];
    if (k != kKindLine && k != kKindArc && k != kKindBezier && k != kKindSpline) return false;
    const int16_t s = GetLineStyle(i);
    return s >= 0 && s <= 49 && GetPen(i) == gCurrentPen;
  });
}
void SelectVisibleByLineStyle() {
  SelectVisibleWhere([](int32_t i) {
    const TObjectKind k = gObjectKind[i];
    if (k != kKindLine && k != kKindArc && k != kKindBezier && k != kKindSpline) return false;
    const int16_t s = GetLineStyle(i);
    return IsDrawnStyle(s) && s == gCurrentLineStyle;
  });
}

void DeselectDimensions() {
  DeselectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindDimension; });
}
void DeselectRasterImages() {
  DeselectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindRaster; });
}
void DeselectFilledAreas() { DeselectVisibleWhere(IsFilledArea); }
void DeselectFills() {
  DeselectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindFill; });
}
void DeselectConstructionLines() { DeselectVisibleWhere(IsConstructionLine); }
void DeselectArcs() {
  DeselectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindArc; });
}
void DeselectLines() {
  DeselectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindLine && GetLineStyle(i) < 50; });
}
void DeselectMetafiles() {
  DeselectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindMetafile; });
}
void DeselectHatchedAreas() { DeselectVisibleWhere(IsHatchedArea); }
void DeselectSplinesAndBeziers() { DeselectVisibleWhere(IsSplineOrBezier); }
void DeselectTexts() {
  DeselectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindFlowText; });
}
void DeselectTexturedAreas() { DeselectVisibleWhere(IsTexturedArea); }
void DeselectTransparentObjects() {
  DeselectVisibleWhere([](int32_t i) { return IsTransparentObject(i, true); });
}
void DeselectGradients() {
  DeselectVisibleWhere([](int32_t i) { return gObjectKind[i] == kKindGradient; });
}

void KeepOnlyDimensionsSelected() {
  KeepOnlyWhere([](int32_t i) { return gObjectKind[i] == kKindDimension; });
}
void KeepOnlyRasterImagesSelected() {
  KeepOnlyWhere([](int32_t i) { return gObjectKind[i] == kKindRaster; });
}
void KeepOnlyFilledAreasSelected() { KeepOnlyWhere(IsFilledArea); }
void KeepOnlyFillsSelected() {
  KeepOnlyWhere([](int32_t i) { return gObjectKind[i] == kKindFill; });
}
void KeepOnlyConstructionLinesSelected() { KeepOnlyWhere(IsConstructionLine); }
void KeepOnlyArcsSelected() {
  KeepOnlyWhere([](int32_t i) {
    const int16_t s = GetLineStyle(i);
    return gObjectKind[i] == kKindArc && (s <= 49 || s >= 71);
  });
}
void KeepOnlyLinesSelected() {
  KeepOnlyWhere([](int32_t i) {
    const int16_t s = GetLineStyle(i);
    return gObjectKind[i] == kKindLine && (s <= 49 || s >= 71);
  });
}
void KeepOnlyMetafilesSelected() {
  KeepOnlyWhere([](int32_t i) { return gObjectKind[i] == kKindMetafile; });
}
void KeepOnlyHatchedAreasSelected() { KeepOnlyWhere(IsHatchedArea); }
void KeepOnlySplinesAndBeziersSelected() { KeepOnlyWhere(IsSplineOrBezier); }
void KeepOnlyTextsSelected() {
  KeepOnlyWhere([](int32_t i) { return gObjectKind[i] == kKindFlowText; });
}
void KeepOnlyTexturedAreasSelected() { KeepOnlyWhere(IsTexturedArea); }
void KeepOnlyTransparentObjectsSelected() {
  KeepOnlyWhere([](int32_t i) { return IsTransparentObject(i, false); });
}
void KeepOnlyGradientsSelected() {
  KeepOnlyWhere([](int32_t i) { return gObjectKind[i] == kKindGradient; });
}

void InvertSelection() {
  if (gObjectCount == 0) return;
  Host().rahmenloeschen();
  int32_t depth = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    const TObjectKind kind = gObjectKind[i];
    if (kind == kKindGroupEnd && depth > 0) --depth;
    const bool visible = IsObjectVisible(i, depth);
    if (kind == kKindGroupBegin) {
      if (visible) {
        // The whole group flips, its markers included; hidden entries stay as they are.
        const int32_t end = MatchingEndAllMarkers(i);
        for (int32_t j = i; j <= end; ++j)
          if (ObjectExists(j)) gSelected[j] = gSelected[j] == 1 ? 0 : 1;
        gSelectionPresent = 1;
        i = end;
        continue;
      }
      ++depth;
      continue;
    }
    if (kind == kKindGroupEnd || !visible) continue;
    gSelected[i] = gSelected[i] == 1 ? 0 : 1;
    gSelectionPresent = 1;
  }
  gUndoCopyMode = -1;
}

const TSelectionCommand kSelectVisibleCommands[17] = {
    {"&Bemaßungen", SelectVisibleDimensions},
    {"B&itmaps", SelectVisibleRasterImages},
    {"&Flächen", SelectVisibleFilledAreas},
    {"F&üllungen", SelectVisibleFills},
    {"&Hilfslinien", SelectVisibleConstructionLines},
    {"&Kreise && Ellipsen", SelectVisibleArcs},
    {"&Linien", SelectVisiblePlainLines},
    {"&Metafiles", SelectVisibleMetafiles},
    {"&Schraffuren", SelectVisibleHatchedAreas},
    {"S&plines && Bezíerkurven", SelectVisibleSplinesAndBeziers},
    {"&Texte", SelectVisibleTexts},
    {"Te&xturen", SelectVisibleTexturedAreas},
    {"T&ransparenzen", SelectVisibleTransparentObjects},
    {"&Verläufe", SelectVisibleGradients},
    {"Aktuelle Farbe", SelectVisibleByColour},
    {"Aktueller Stift", SelectVisibleByPen},
    {"Aktueller Linienstil", SelectVisibleByLineStyle},
};

const TSelectionCommand kDeselectCommands[14] = {
    {"&Bemaßungen", DeselectDimensions},
    {"B&itmaps", DeselectRasterImages},
    {"&Flächen", DeselectFilledAreas},
    {"F&üllungen", DeselectFills},
    {"&Hilfslinien", DeselectConstructionLines},
    {"&Kreise && Ellipsen", DeselectArcs},
    {"&Linien", DeselectLines},
    {"&Metafiles", DeselectMetafiles},
    {"&Schraffuren", DeselectHatchedAreas},
    {"S&plines && Bezíerkurven", DeselectSplinesAndBeziers},
    {"&Texte", DeselectTexts},
    {"Te&xturen", DeselectTexturedAreas},
    {"T&ransparenzen", DeselectTransparentObjects},
    {"&Verläufe", DeselectGradients},
};

const TSelectionCommand kKeepOnlyCommands[14] = {
    {"&Bemaßungen", KeepOnlyDimensionsSelected},
    {"B&itmaps", KeepOnlyRasterImagesSelected},
    {"&Flächen", KeepOnlyFilledAreasSelected},
    {"F&üllungen", KeepOnlyFillsSelected},
    {"&Hilfslinien", KeepOnlyConstructionLinesSelected},
    {"&Kreise && Ellipsen", KeepOnlyArcsSelected},
    {"&Linien", KeepOnlyLinesSelected},
    {"&Metafiles", KeepOnlyMetafilesSelected},
    {"&Schaffuren", KeepOnlyHatchedAreasSelected},
    {"S&plines && Bézierkurven", KeepOnlySplinesAndBeziersSelected},
    {"&Texte", KeepOnlyTextsSelected},
    {"Te&xturen", KeepOnlyTexturedAreasSelected},
    {"T&ransparenzen", KeepOnlyTransparentObjectsSelected},
    {"&Verläufe", KeepOnlyGradientsSelected},
};

// ---------------------------------------------------------------------------
// Groups

std::string GetGroupName(int32_t i) {
  if (const tgruppendaten* r = RecordOfKind(gGroupPool, i, kKindGroupBegin)) return r->Name;
  return {};
}

void SetGroupName(int32_t i, const std::string& name) {
  if (tgruppendaten* r = RecordOfKind(gGroupPool, i, kKindGroupBegin)) r->Name = name;
}

void GetGroupExtents(int32_t i, double& x1, double& y1, double& x2, double& y2) {
  const tgruppendaten* r = RecordOfKind(gGroupPool, i, kKindGroupBegin);
  if (!r) return;
  x1 = r->X1;
  y1 = r->Y1;
  x2 = r->X2;
  y2 = r->Y2;
  gCurrentGroupName = r->Name;
}

bool AddGroupBegin() {
  tgruppendaten& r = InsertRecordEntry(gGroupPool, kKindGroupBegin);
  r.X1 = gSelectionMinX;
  r.Y1 = gSelectionMinY;
  r.X2 = gSelectionMaxX;
  r.Y2 = gSelectionMaxY;
  r.SubLayer = gCurrentSubLayer;
  r.Layer = gCurrentLayer;
  r.Name = gNewGroupName;
  gDrawingChanged = 1;
  return true;
}

bool AddGroupEnd() {
  InsertObjectEntry(kKindGroupEnd, 0);
  gDrawingChanged = 1;
  return true;
}

void GroupSelection() {
  bool any = false;
  for (int32_t i = 1; i <= gObjectCount && !any; ++i) any = gSelected[i] == 1;
  if (!any) return;
  gGroupingInProgress = 1;
  AddGroupBegin();
  const int32_t begin = gObjectCount;
  if (gGroupingToolObjects == 1)
    SetDrawnOnScreen(begin, 1);
  else
    gSelected[begin] = 1;
  gGroupingToolObjects = 0;
  StampNewObject(begin);
  BringSelectionToFront();
  AddGroupEnd();
  gSelected[gObjectCount] = 1;
  gGroupingInProgress = 0;
  StampNewObject(gObjectCount);
}

void DissolveSelectedGroups() {
  if (gSelectionPresent == 1 && gObjectCount > 0) {
    const bool all = gDissolveSubgroups == 1;
    int32_t d = 0;
    int32_t i = 1;
    while (i <= gObjectCount) {
      if (gSelected[i] != 1) {
        ++i;
        continue;
      }
      bool remove = false;
      switch (gObjectKind[i]) {
        case kKindWallLine:
          if (d == 1 || all) gObjectKind[i] = kKindLine;
          break;
        case kKindWallOutline:
          remove = d == 1 || all;
          break;
        case kKindGroupBegin:
          remove = d == 0 || all;
          ++d;
          break;
        case kKindGroupEnd:
          remove = d == 1 || all;
          --d;
          break;
        default:
          break;
      }
      if (remove)
        RemoveObject(i);  // the entry behind takes this place and is looked at next
      else
        ++i;
    }
  }
  SelectionChanged();
  Host().rahmenloeschen();
}

void SetEnclosingGroupSelection(int32_t pos, int32_t depth, uint8_t value, int32_t& groupBegin) {
  // A depth below 1 names no enclosing group; walking with it would reach the table's ends.
  if (depth < 1) return;
  int32_t n = depth;
  for (int32_t j = std::min(pos - 1, gObjectCount); j >= 1; --j) {
    if (!ObjectExists(j)) continue;
    gSelected[j] = value;
    const TObjectKind k = gObjectKind[j];
    if (k == kKindGroupBegin && --n == 0) {
      groupBegin = j;
      break;
    }
    if (k == kKindGroupEnd) ++n;
  }
  int32_t count = depth;
  for (int32_t j = std::max(pos + 1, 1); j <= gObjectCount; ++j) {
    if (!ObjectExists(j)) continue;
    gSelected[j] = value;
    const TObjectKind k = gObjectKind[j];
    if (k == kKindGroupBegin) ++count;
    if (k == kKindGroupEnd && --count == 0) break;
  }
  gUndoCopyMode = -1;
}

void SelectGroupsByName(const std::string& name) {
  if (gObjectCount == 0) return;
  SelectionChanged();
  Host().rahmenloeschen();
  const std::string wanted = Trimmed(name);
  int32_t count = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const TObjectKind k = gObjectKind[i];
    if (k == kKindGroupEnd) {
      if (count > 0) --count;
      continue;
    }
    if (k != kKindGroupBegin) continue;
    if (count == 0) {
      double x1, y1, x2, y2;
      GetGroupExtents(i, x1, y1, x2, y2);
      if (Trimmed(gCurrentGroupName) == wanted && IsObjectVisible(i, 0)) {
        const int32_t end = MatchingEndAllMarkers(i);
        for (int32_t j = i; j <= end; ++j)
          if (ObjectExists(j)) gSelected[j] = 1;
        i = end;
        continue;
      }
    }
    ++count;
  }
}

void SelectLastObject() {
  if (gObjectCount == 0) return;
  SelectionChanged();
  Host().rahmenloeschen();
  for (int32_t i = gObjectCount; i >= 1; --i) {
    if (!ObjectExists(i)) continue;
    gSelected[i] = 1;
    if (gObjectKind[i] == kKindGroupEnd) {
      int32_t begin = 0;
      SetEnclosingGroupSelection(i, 1, 1, begin);
    }
    return;
  }
}

namespace {

// The selection flags of entries 1..total that UpdateGroupExtents puts back
// afterwards: the flagged entries with their values. Large drawings hold few
// of them, so they are kept instead of the whole array.
struct TKeptSelection {
  std::vector<int32_t> at;
  std::vector<uint8_t> value;
  void Keep(int32_t i) {
    at.push_back(i);
    value.push_back(gSelected[i]);
  }
};

// Keeps the selection flags of from..total.
void KeepSelectionFlags(TKeptSelection& kept, int32_t from, int32_t total) {
  uint8_t* s = gSelected.data();
  for (int32_t i = NextNonZeroPair(s, s, from, total); i <= total; i = NextNonZeroPair(s, s, i + 1, total)) kept.Keep(i);
}

// Keeps the selection flags of from..total and takes every selection and
// mark flag of from..to off, in one walk.
void KeepAndClearSelectionFlags(TKeptSelection& kept, int32_t from, int32_t to, int32_t total) {
  uint8_t* s = gSelected.data();
  uint8_t* m = gMarked.data();
  for (int32_t i = NextNonZeroPair(s, m, from, to); i <= to; i = NextNonZeroPair(s, m, i + 1, to)) {
    if (i <= total && s[i] != 0) kept.Keep(i);
    s[i] = 0;
    m[i] = 0;
  }
}

}  // namespace

void UpdateGroupExtents(int32_t pos, int32_t flaggedFrom, int32_t flaggedTo) {
  gUpdatingGroupExtents = 1;
  const int32_t total = gObjectTotal;
  const int32_t from = std::max(flaggedFrom, 1);
  const int32_t to = std::min(flaggedTo, gObjectCapacity);
  assert(FindNonZeroPair(gSelected.data(), gMarked.data(), 1, from - 1) == from &&
         FindNonZeroPair(gSelected.data(), gMarked.data(), to + 1, gObjectCapacity) == gObjectCapacity + 1 &&
         "a flag outside the entries the caller named");
  const uint8_t wasPresent = gSelectionPresent;
  // Deselecting takes every flag off; the group's members are then the only
  // flagged entries, so their extents are measured over them alone.
  TKeptSelection kept;
  if (wasPresent == 1) {
    KeepSelectionFlags(kept, from, std::min(to, total));
    EndSelection(false);
  } else {
    KeepAndClearSelectionFlags(kept, from, to, total);
    EndSelection(true);
  }
  const bool reader = gReaderClosingGroup == 1;
  int32_t count = 1;
  int32_t begin = 0;
  const int32_t last = std::min(pos - 1, gObjectCount);
  int32_t first = last;
  for (int32_t j = last; j >= 1; --j) {
    first = j;
    const bool exists = ObjectExists(j);
    const TObjectKind k = gObjectKind[j];
    if (exists && k == kKindGroupBegin && --count == 0) begin = j;
    if (exists && k == kKindGroupEnd) ++count;
    if (reader || (exists && !IsGroupMarker(k))) gSelected[j] = 1;
    if (begin != 0) break;
  }
  ComputeSelectionExtentsWithin(first, last);
  if (!reader) {
    if (begin >= 1 && begin <= gObjectTotal) {
      if (tgruppendaten* r = RecordOfKind(gGroupPool, begin, kKindGroupBegin)) {
        r->X1 = gSelectionMinX;
        r->Y1 = gSelectionMinY;
        r->X2 = gSelectionMaxX;
        r->Y2 = gSelectionMaxY;
      }
    }
    // The selection as it was: the members' flags off, the kept ones back.
    if (first >= 1 && first <= last) std::memset(gSelected.data() + first, 0, static_cast<std::size_t>(last - first + 1));
    for (std::size_t k = 0; k < kept.at.size(); ++k) gSelected[kept.at[k]] = kept.value[k];
    gSelectionPresent = wasPresent;
  }
  gUpdatingGroupExtents = 0;
  gReaderClosingGroup = 0;
}

bool SelectionSplitsGroup() {
  int32_t depth = 0;
  bool watch = false;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    const TObjectKind k = gObjectKind[i];
    if (k == kKindGroupBegin) {
      if (depth == 0 && gSelected[i] != 1) watch = true;
      ++depth;
    } else if (k == kKindGroupEnd) {
      --depth;
      if (depth <= 0) {
        depth = 0;
        watch = false;
      }
    } else if (watch && gSelected[i] == 1) {
      return true;
    }
  }
  return false;
}

bool ConfirmSplittingGroups() {
  if (!SelectionSplitsGroup()) return true;
  return platform::ShowMessage(platform::MsgType::Warning, kSplitGroupsQuestion,
                               platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
}

// Reorders the entries 1..order.size() so that new place p holds the entry
// that was at order[p - 1], for every array that travels with its object.
// The drawn-on-screen and snap flags stay with the places.
static void PermuteMovingBytes(const std::vector<int32_t>& order) {
  NoteTableEntriesPermuted(order);
  auto permute = [&order](auto& array) {
    using T = std::remove_reference_t<decltype(array.data()[0])>;
    std::vector<T> old(array.data() + 1, array.data() + 1 + order.size());
    for (std::size_t p = 0; p < order.size(); ++p) array.data()[p + 1] = old[static_cast<std::size_t>(order[p] - 1)];
  };
  permute(gObjectKind);
  permute(gRecordIndex);
  permute(gSelected);
  permute(gSavedSelection);
  permute(gFixed);
  permute(gCreatedStep);
  permute(gDeletedStep);
}

// Moves the selected entries behind all others, keeping the order within
// both parts. While a group is being made, the last entry (its new begin) is
// left out of the walk, so the selected objects land behind it. One pass over
// the table, however the selected entries are scattered.
void BringSelectionToFront() {
  const int32_t n = gObjectCount;
  const int32_t last = n - (gGroupingInProgress == 1 ? 1 : 0);
  std::vector<int32_t> order;
  order.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int32_t i = 1; i <= last; ++i)
    if (gSelected[i] != 1) order.push_back(i);
  for (int32_t i = std::max(last + 1, 1); i <= n; ++i) order.push_back(i);
  const int32_t firstMoved = static_cast<int32_t>(order.size()) + 1;
  for (int32_t i = 1; i <= last; ++i)
    if (gSelected[i] == 1) order.push_back(i);
  if (firstMoved <= n) {
    PermuteMovingBytes(order);
    for (int32_t p = firstMoved; p <= n; ++p) {
      StampMoved(p);
      gDrawnOnScreen[p] = 1;
      gSnapCandidate[p] = 1;
    }
  }
  gUndoCopyMode = -1;
}

// Moves the selected entries before all others, keeping the order within
// both parts, in one pass over the table.
void SendSelectionToBack() {
  const int32_t n = gObjectCount;
  std::vector<int32_t> order;
  order.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int32_t i = 1; i <= n; ++i)
    if (gSelected[i] == 1) order.push_back(i);
  const int32_t moved = static_cast<int32_t>(order.size());
  for (int32_t i = 1; i <= n; ++i)
    if (gSelected[i] != 1) order.push_back(i);
  if (moved > 0) {
    PermuteMovingBytes(order);
    for (int32_t p = 1; p <= moved; ++p) StampMoved(p);
  }
  gUndoCopyMode = -1;
}

// ---------------------------------------------------------------------------

void ResetSelectionState() {
  gSelectionPresent = 0;
  gSelectionMinX = 1000000.0;
  gSelectionMinY = 1000000.0;
  gSelectionMaxX = -1000000.0;
  gSelectionMaxY = -1000000.0;
  gGroupingInProgress = 0;
  gCurrentObject = 0;
  gSecondObject = 0;
  gCurrentRasterImage = 0;
  gMarkedMinX = gMarkedMinY = 1e9;
  gMarkedMaxX = gMarkedMaxY = -1e9;
  gMarkedObjectsPresent = 0;
  gSelectedTopLevelCount = 0;
  gSelectedGroupCount = 0;
  gFilledShapeSelected = gGradientSelected = gHatchedPolygonSelected = 0;
  gFlowTextSelected = gMetafileSelected = gInfiniteLineInSelection = 0;
  gSimplePreviewMove = gSimplePreviewRotate = gSimplePreviewMirror = 0;
  gPreviewTrial = 0;
  gNewGroupName.clear();
  gCurrentGroupName.clear();
  gGroupingToolObjects = 0;
  gDissolveSubgroups = 0;
  gUpdatingGroupExtents = 0;
  gReaderClosingGroup = 0;
  gSelectForLayerMove = 0;
  gObjectCountBeforeImport = 0;
  gInputPointCount = 0;
  gKeepPrimaryColourPanel = gKeepSecondaryColourPanel = 0;
  gMarkRectX1 = gMarkRectY1 = gMarkRectX2 = gMarkRectY2 = 0.0;
  gMovePartlyMarked = 0;
  gDropInProgress = 0;
  gActivateLayerOnPick = 0;
  gRescalingForScaleChange = 0;
  gHitDistance = 0.0;
  std::fill(std::begin(gPickHitList), std::end(gPickHitList), 0);
  gPickHitNext = 1;
  gLastPickX = gLastPickY = 0;
  std::fill(std::begin(gPickedLabelBoxX), std::end(gPickedLabelBoxX), 0.0);
  std::fill(std::begin(gPickedLabelBoxY), std::end(gPickedLabelBoxY), 0.0);
  gSuppressLayerRedraw = 0;
  gPickByWidth = 0;
  gPickWidth = 0.0;
  queries::ResetQueryMemos();
}

void MarkSelectionExtents() {
  gMarkRectX1 = gSelectionMinX;
  gMarkRectY1 = gSelectionMinY;
  gMarkRectX2 = gSelectionMaxX;
  gMarkRectY2 = gSelectionMaxY;
}

void SetRedrawRectToSelection() {
  gRedrawRect.Left = RoundPixel(gSelectionMinX / gZoom) - 10;
  gRedrawRect.Top = RoundPixel(gSelectionMinY / gZoom) - 10;
  gRedrawRect.Right = RoundPixel(gSelectionMaxX / gZoom) + 10;
  gRedrawRect.Bottom = RoundPixel(gSelectionMaxY / gZoom) + 10;
}
