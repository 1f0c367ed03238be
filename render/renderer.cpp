// The renderer frame: pen widths in pixels, targets, visibility and the walk
// over the object table.
#include "render/renderer.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "state/layers.h"
#include "state/export.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/recordvisit.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "state/pens.h"
#include "render/areas.h"
#include "render/bandthreads.h"
#include "render/hatchfill.h"

bool IsScreenTarget(const platform::Canvas* canvas) {
  canvas = TargetOf(canvas);
  return canvas && (canvas == gOffscreenCanvas || canvas == gPaintBoxCanvas);
}

bool IsPrinterTarget(const platform::Canvas* canvas) { return canvas && canvas == gPrinterCanvas; }

int ClampPenIndex(int pen) { return std::clamp(pen, 0, 24); }

void ComputePenPixelWidths(double unitsPerPixel) {
  gPenPixelWidths[0] = gPdfPenMinimum ? 3 : 1;
  for (int i = 1; i <= 24; ++i) {
    double px = unitsPerPixel > 0 ? gPenWidths[i] / 10000.0 / unitsPerPixel : 0.0;
    // A width far beyond any target is as good as the largest int.
    px = std::clamp(px, -1.0e9, 1.0e9);
    int32_t w = static_cast<int32_t>(platform::Round(px));
    if (gPdfPenMinimum && w < 3) w = 3;
    gPenPixelWidths[i] = w;
  }
}

void ResetRenderer() {
  std::fill(std::begin(gPenPixelWidths), std::end(gPenPixelWidths), 0);
  gRenderUnitsPerPixel = 0.0;
  gRenderTargetWidth = gRenderTargetHeight = 0;
  gRenderBlendBitmap.reset();
  gRenderGroupDepth = 0;
  gRenderGroupShown = false;
  gObjHatchAngle = 0.0f;
  gObjTexture = 0;
  gObjTextureSize = 0;
  gObjTextureValue = 0;
  gObjSplineMode = 0;
  gGradientHls = gGradientCounterClockwise = 0;
  gDimensionScale = gDimensionPenWidth = 0.0;
  gDimensionTextOffsetX = gDimensionTextOffsetY = 0.0;
  gEraseObjects = gDrawSelectedOnly = gPrintSelectedOnly = 0;
  gExportLayerOnly = gExportSubLayerOnly = 0;
  gPdfPenMinimum = 0;
  gPlatformNT = 1;
  gDrawingHatchCatalogue = 0;
  gRenderThreads = 0;
  gRenderBandMinEntries = 20000;
  gRenderBandsUsed = 1;
  gObjHatchScale = 0.0;
  gHatchPreviewCanvas = nullptr;
  gHatchPreviewCombined = 1;
  gHatchPreviewGroup = 1;
  HatchReloadPending = 0;
  ForgetHatchPatterns();
  gOffscreenCanvas = gPaintBoxCanvas = gSecondBufferCanvas = nullptr;
  gVorschauimageCanvas = gSymbolimageCanvas = gPMultiImage1Canvas = nullptr;
  gPrinterCanvas = gMetafileCanvas = nullptr;
  gShowDimensions = gShowBitmaps = gShowFills = gShowConstructionLines = gShowLines = 1;
  gShowHatches = gShowSymbols = gShowTexts = gShowTextures = gShowGradients = gShowCurves = 1;
  gShowAllLayers = 0;
  gOutlineHiddenHatches = 0;
}

// ---------------------------------------------------------------------------
// Box tests

bool SegmentBoxInClip(double x1, double y1, double x2, double y2, int32_t left, int32_t top,
                      int32_t right, int32_t bottom) {
  if (y1 < top && y2 < top) return false;
  if (y1 > bottom && y2 > bottom) return false;
  if (x1 < left && x2 < left) return false;
  if (x1 > right && x2 > right) return false;
  return true;
}

bool GroupBoxInTarget(double x1, double y1, double x2, double y2, int32_t width, int32_t height) {
  return SegmentBoxInClip(x1, y1, x2, y2, 0, 0, width, height);
}

bool ArcBoxInClip(double cx, double cy, double r1, double r2, int32_t left, int32_t top,
                  int32_t right, int32_t bottom) {
  const double m = std::max(std::fabs(r1), std::fabs(r2));
  return !(cy + m < top || cy - m > bottom || cx + m < left || cx - m > right);
}

bool PointListInClip(int count, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  bool above = false, below = false, leftOf = false, rightOf = false;
  const int n = std::clamp(count, 1, static_cast<int>(kPointBufferSize));
  for (int k = 1; k <= n; ++k) {
    const double x = gPointX[k], y = gPointY[k];
    if (x >= left && x <= right && y >= top && y <= bottom) return true;
    above |= y < top;
    below |= y > bottom;
    leftOf |= x < left;
    rightOf |= x > right;
  }
  return (above && below) || (leftOf && rightOf);
}

bool BezierBoxInClip(const double x[4], const double y[4], int32_t left, int32_t top, int32_t right,
                     int32_t bottom) {
  auto all = [&](auto beyond) {
    for (int k = 0; k < 4; ++k)
      if (!beyond(x[k], y[k])) return false;
    return true;
  };
  if (all([&](double, double py) { return py < top; })) return false;
  if (all([&](double, double py) { return py > bottom; })) return false;
  if (all([&](double px, double) { return px < left; })) return false;
  if (all([&](double px, double) { return px > right; })) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Visibility

namespace {

// The extents and the name of a group begin (world), from its record.
bool GroupRecordOf(int32_t i, double& x1, double& y1, double& x2, double& y2, std::string& name) {
  const tgruppendaten* g = gGroupPool.Find(gRecordIndex[i]);
  if (!g) return false;
  x1 = g->X1;
  y1 = g->Y1;
  x2 = g->X2;
  y2 = g->Y2;
  name = g->Name;
  return true;
}

bool IsConstructionStyle(int style) { return style >= 50 && style <= 69; }

// What the layer rules and the kind switches read of an object's record,
// from one look at it: the layer and sub-layer as GetLayer and GetSubLayer
// give them, and the line style as GetLineStyle gives it (1 for kinds
// without one).
struct TVisibilityFields {
  uint8_t layer = 1;
  uint8_t subLayer = 1;
  int16_t style = 1;
};

TVisibilityFields VisibilityFieldsOf(int32_t i, TObjectKind kind) {
  uint8_t layer = gCurrentLayer, subLayer = gCurrentSubLayer;
  int16_t style = 1;
  VisitRecord(i, [&](const auto& r) {
    using R = std::decay_t<decltype(r)>;
    layer = r.Layer;
    subLayer = r.SubLayer;
    if constexpr (std::is_same_v<R, TLineRecord> || std::is_same_v<R, tbogendaten> ||
                  std::is_same_v<R, Tbezierdaten>) {
      style = r.LineStyle;
    } else if constexpr (std::is_same_v<R, Tpolygondaten>) {
      if (kind != kKindGradient) style = r.LineStyle;  // gradient areas have no line style
    }
  });
  TVisibilityFields v;
  v.layer = layer == 0 ? 1 : layer;
  v.subLayer = subLayer == 0 ? 1 : subLayer;
  v.style = LineStyleAsListed(style, LineStylesRenumbered());
  return v;
}

// `style` is the object's line style as listed (VisibilityFieldsOf).
bool KindSwitchesShow(int32_t i, TObjectKind kind, int style) {
  switch (kind) {
    case kKindDimension: return gShowDimensions;
    case kKindBezier:
    case kKindSpline:
    case kKindPolygon:
      break;
    case kKindRaster:
    case kKindMetafile: return gShowBitmaps;
    case kKindGradient: return gShowGradients;
    case kKindFill: return gShowFills;
    case kKindText:
    case kKindFlowText: return gShowTexts;
    default: break;
  }
  bool visible = true;
  if (kind == kKindBezier || kind == kKindSpline) visible = gShowCurves;
  const bool lineOrArc = IsLineKind(kind) || kind == kKindArc;
  const bool closedShape = kind == kKindArc || kind == kKindPolygon || kind == kKindBezier || kind == kKindSpline;
  if (!lineOrArc && !closedShape) return visible;
  if (lineOrArc) {
    if (IsConstructionStyle(style))
      visible = gShowConstructionLines && !(gPrinting && gHideConstructionLinesInPrint);
    else
      visible = gShowLines;
  }
  if (closedShape) {
    if (style < 0) {
      std::string hatch;
      GetHatchName(i, hatch);
      if (hatch.empty()) visible = gShowFills;
      else visible = gShowHatches || gOutlineHiddenHatches;
    } else if (style > 0) {
      visible = gShowLines;
    }
  }
  return visible;
}

// Rules 7 to 9 of ShouldDrawObject, which ask the object alone.
bool LayerRulesShow(int32_t i, uint8_t& layer) {
  const TObjectKind kind = gObjectKind[i];
  // 7. Layer. Most objects of a large drawing are refused here, on hidden
  // layers: the record is looked at once, for all that 7 to 9 need.
  const TVisibilityFields v = VisibilityFieldsOf(i, kind);
  layer = v.layer;
  // Construction lines show on every layer and sub-layer.
  const bool construction = IsConstructionStyle(v.style);
  const int l = std::clamp<int>(layer, 0, 64);
  bool visible = layer == gCurrentLayer || gShowAllLayers || gLayerDisplayMode == 1 ||
                 (gLayerDisplayMode == 2 && gLayerShown[l] == 1) || (!gConstructionLinesOnLayers && construction);
  // 8. Sub-layer.
  if (visible) {
    const int sub = std::clamp<int>(v.subLayer, 0, 64);
    visible = sub == gActiveSubLayer[l] || gShowAllLayers || gSubLayerDisplayMode[l] == 1 ||
              (gSubLayerDisplayMode[l] == 2 && gSubLayerShown[l][sub] == 1) || construction;
  }
  // 9. Kind switches.
  return visible && KindSwitchesShow(i, kind, v.style);
}

}  // namespace

bool ShouldDrawObject(int32_t i, const platform::Canvas* canvas, uint8_t& layer) {
  if (i < 1 || i >= static_cast<int32_t>(gObjectKind.size())) return false;
  // 1. It exists in the current undo step.
  const int8_t created = gCreatedStep[i];
  if (created < 1 || created > gCurrentUndoStep) return false;
  // 2. Surfaces that take the selection only.
  if ((canvas && canvas == gSymbolimageCanvas) || gDrawSelectedOnly ||
      (gPrintSelectedOnly && canvas &&
       (canvas == gPrinterCanvas || (gPrinting && canvas == gPMultiImage1Canvas)))) {
    return gSelected[i] == 1;
  }
  // 3. An export of the active layer or sub-layer only.
  if (gExportRunning && (gExportLayerOnly || gExportSubLayerOnly)) {
    layer = GetLayer(i);
    if (gExportLayerOnly) return layer == gCurrentLayer;
    return layer == gCurrentLayer && GetSubLayer(i) == gCurrentSubLayer;
  }
  const TObjectKind kind = gObjectKind[i];
  // 4. and 5. Group nesting: the outermost group decides for all its members.
  if (kind == kKindGroupBegin) {
    ++gRenderGroupDepth;
    if (gRenderGroupDepth == 1) {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      std::string name;
      GroupRecordOf(i, x1, y1, x2, y2, name);
      const double upp = gRenderUnitsPerPixel != 0 ? gRenderUnitsPerPixel : 1.0;
      const bool meets = GroupBoxInTarget((x1 - gViewOriginX) / upp, (y1 - gViewOriginY) / upp,
                                          (x2 - gViewOriginX) / upp, (y2 - gViewOriginY) / upp,
                                          gRenderTargetWidth, gRenderTargetHeight);
      if (!meets && canvas && canvas == gOffscreenCanvas) gRenderGroupShown = false;
      else gRenderGroupShown = gShowSymbols || !IsSymbolGroupName(name);
    }
  } else if (kind == kKindGroupEnd) {
    // A walk that starts inside a group treats the rest as top level.
    if (gRenderGroupDepth > 0) --gRenderGroupDepth;
  }
  // 10. A selected object shows while there is a selection, whatever 6 to 9
  // say; they are not asked then (a whole drawing selected would ask them
  // for every object).
  if (gSelectionPresent && gSelected[i] == 1) return true;
  // 6. Members of a hidden group.
  if (gRenderGroupDepth != 0 && !gRenderGroupShown) return false;
  return LayerRulesShow(i, layer);
}

bool RefusedWhateverTheGroup(int32_t i) {
  if (i < 1 || i >= static_cast<int32_t>(gObjectKind.size()) || !ObjectExists(i)) return true;
  if (IsGroupMarker(gObjectKind[i]) || (gSelectionPresent && gSelected[i] == 1)) return false;
  uint8_t layer = 0;
  return !LayerRulesShow(i, layer);
}
