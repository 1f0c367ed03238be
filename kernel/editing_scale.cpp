// Scaling the selection in place about the world origin (ScaleSelection),
// and rescaling it to the scale of another layer about the sheet's top-left
// corner (RescaleSelectionToLayerScale). Neither opens an undo step or redraws.
#include <cmath>
#include <algorithm>
#include <string>
#include <utility>

#include "state/sheets.h"
#include "kernel/spatialindex.h"
#include "kernel/editing.h"
#include "kernel/editing_shared.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "kernel/trig.h"

namespace {

using namespace editing;

// A length that is 0 becomes 1, so that it can divide.
double NonZero(double v) { return v == 0.0 ? 1.0 : v; }

// Adds or subtracts whole turns while the start angle lies outside 0..360
// (both angles together). Angles that are no finite number stay.
void FoldIntoTurn(float& start, float& end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  while (start < 0.0f) start += 360.0f, end += 360.0f;
  while (start > 360.0f) start -= 360.0f, end -= 360.0f;
}

// Dimension text heights and sizes follow the scale only while a layer's
// objects are rescaled for a changed scale with "Texthöhen maßstabsabhängig" on.
bool DimensionTextsScale() { return gRescalingForScaleChange == 1 && gDimTextScaleDependent == 1; }

void ScaleDimensionHeights(tmessdaten& r, double f) {
  r.Style.TextHeight = static_cast<float>(r.Style.TextHeight * f);
  r.Style.ToleranceTextHeight = static_cast<float>(r.Style.ToleranceTextHeight * f);
}
void ScaleDimensionSizes(tmessdaten& r, double f) {
  r.Style.ExtLineLength = static_cast<float>(r.Style.ExtLineLength * f);
  r.Style.DimLineOverhang = static_cast<float>(r.Style.DimLineOverhang * f);
  r.Style.ExtLineOverhang = static_cast<float>(r.Style.ExtLineOverhang * f);
  r.Style.TerminatorSize = static_cast<float>(r.Style.TerminatorSize * f);
}
// A typed value scales with the drawing; a text that is no number stays.
void ScaleTypedValue(tmessdaten& r, double f) {
  if (r.ValueText.empty()) return;
  double v = 0.0;
  if (!platform::TryStrToFloatAnySeparator(r.ValueText, v)) return;
  r.ValueText = platform::FloatToText(v * f);
}

// The dimension rule: which parts of a dimension scale by its DimKind.
// map(x, y) scales one point; f is the factor of heights and sizes and of
// the typed value (applied only when uniform).
template <typename Map>
void ScaleDimension(tmessdaten& r, Map&& map, double sy, double sx, bool uniform) {
  const uint8_t k = r.DimKind;
  if (k > 14) return;
  if (k != 10) {
    map(r.X1, r.Y1);
    map(r.X2, r.Y2);
    map(r.X3, r.Y3);
    map(r.X4, r.Y4);
  }
  if (r.TextX != 0.0 || r.TextY != 0.0) map(r.TextX, r.TextY);
  if (DimensionTextsScale()) {
    // Level marks (12, 13) keep their heights; sizes belong to the linear,
    // arc-length and angle-arc dimensions.
    if (k != 12 && k != 13) ScaleDimensionHeights(r, sy);
    if (k <= 6 || k == 11 || k == 14) ScaleDimensionSizes(r, sy);
  }
  if (k != 10 && uniform) ScaleTypedValue(r, sx);
}

// Re-wraps a flow text for its new box width through the text tool and
// writes its lines back (the buffers are loaded from the record first).
void StoreFlowTextLines(int32_t i, Tfliestextdaten& r, bool reflow) {
  double x = 0.0, y = 0.0;
  uint8_t count = 0;
  GetFlowTextLines(i, x, y, count);
  gFlowTextLineCount = count;
  gTypedTextX = static_cast<int32_t>(platform::Round(r.X / gZoom));
  gTypedTextY = static_cast<int32_t>(platform::Round(r.Y / gZoom));
  gFlowTextWidth = static_cast<int32_t>(platform::Round(r.BoxWidth / gZoom));
  if (reflow)
    Host().ReflowTypedText(static_cast<int16_t>(std::clamp<int64_t>(
                               platform::Round(1.38 * r.FontHeight / gZoom), -32768, 32767)),
                           r.FontName);
  r.Lines.Assign(gFlowTextLineCount, gFlowTextLines, gFlowTextStyles);
  r.LineCount = gFlowTextLineCount;
}

// The sampled outline of a rotated ellipse or elliptic arc under unequal
// factors, as a spline through the scaled points. The points lie at most 5
// degrees apart and the spline passes through them, so that the curve keeps
// the ellipse's size instead of shrinking inside a coarse control polygon.
void ConvertArcToSpline(int32_t i, double sx, double sy) {
  const tbogendaten* arc = ArcOf(i);
  if (!arc) return;
  const tbogendaten a = *arc;
  const double sweep = std::fabs(static_cast<double>(a.EndAngle) - a.StartAngle);
  int32_t segments = 10;
  if (std::isfinite(sweep)) segments = std::max<int32_t>(10, static_cast<int32_t>(std::ceil(sweep / 5.0)));
  segments = std::min<int32_t>(segments, 720);
  const double cr = CosDeg(a.Rotation), sr = SinDeg(a.Rotation);
  const double step = (static_cast<double>(a.EndAngle) - a.StartAngle) / segments;

  const int32_t slot = gPolygonPool.Acquire();
  Tpolygondaten& p = gPolygonPool[slot];
  p.X.assign(static_cast<std::size_t>(segments) + 2, 0.0);
  p.Y.assign(static_cast<std::size_t>(segments) + 2, 0.0);
  for (int32_t k = 0; k <= segments; ++k) {
    const double t = k == segments ? a.EndAngle : a.StartAngle + k * step;
    const double u = a.Radius1 * CosDeg(static_cast<float>(t));
    const double v = -a.Radius2 * SinDeg(static_cast<float>(t));
    const double x = a.CentreX + u * cr + v * sr;
    const double y = a.CentreY + v * cr - u * sr;
    p.X[static_cast<std::size_t>(k)] = x * sx;
    p.Y[static_cast<std::size_t>(k)] = y * sy;
  }
  p.PointCount = static_cast<uint16_t>(segments + 1);
  p.Colour = a.Colour;
  p.Layer = a.Layer;
  p.SubLayer = a.SubLayer;
  p.Pen = a.Pen;
  p.LineStyle = a.LineStyle;
  p.Fill = a.Fill;
  p.SplineMode = 1;  // through the points
  FreeObjectRecord(i);
  gRecordIndex[i] = slot;
  gObjectKind[i] = kKindSpline;
}

// The arc rule of ScaleSelection.
void ScaleArc(int32_t i, double sx, double sy) {
  tbogendaten* r = ArcOf(i);
  if (!r) return;
  const bool uniform = sx == sy;
  // Quarter turns become unrotated ellipses with swapped radii.
  if (r->Radius1 != r->Radius2) {
    const bool full = r->StartAngle == 0.0f && r->EndAngle == 360.0f;
    if (r->Rotation == 90.0f || r->Rotation == -270.0f) {
      if (!full && std::isfinite(r->StartAngle) && std::isfinite(r->EndAngle)) {
        r->StartAngle += 90.0f;
        r->EndAngle += 90.0f;
        while (r->StartAngle > 360.0f) r->StartAngle -= 360.0f, r->EndAngle -= 360.0f;
      }
      r->Rotation = 0.0f;
      std::swap(r->Radius1, r->Radius2);
    } else if (r->Rotation == 270.0f || r->Rotation == -90.0f) {
      if (!full && std::isfinite(r->StartAngle) && std::isfinite(r->EndAngle)) {
        r->StartAngle -= 90.0f;
        r->EndAngle -= 90.0f;
        while (r->StartAngle < 0.0f) r->StartAngle += 360.0f, r->EndAngle += 360.0f;
      }
      r->Rotation = 0.0f;
      std::swap(r->Radius1, r->Radius2);
    }
  }
  const float rot = r->Rotation;
  if (r->Radius1 != r->Radius2 && rot != 0.0f && rot != 180.0f && rot != 360.0f && !uniform) {
    ConvertArcToSpline(i, sx, sy);
    return;
  }
  if (rot != 0.0f && !uniform) {
    // A circle, or an ellipse turned by a half turn: the turn goes into the angles.
    r->StartAngle += rot;
    r->EndAngle += rot;
    FoldIntoTurn(r->StartAngle, r->EndAngle);
    r->Rotation = 0.0f;
  }
  r->CentreX *= sx;
  r->CentreY *= sy;
  r->Radius1 *= sx;
  r->Radius2 *= sy;
}

// The text rule: uniform factors scale the height; unequal factors keep the
// look of the scaled box through the angle, the height and the second size.
void ScaleText(int32_t i, double sx, double sy) {
  Ttextdaten* r = TextOf(i);
  if (!r) return;
  if (sx == sy) {
    r->X *= sx;
    r->Y *= sy;
    r->Height = static_cast<float>(r->Height * sx);
    return;
  }
  double x[4] = {}, y[4] = {};
  ComputeTextBox(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  r->X *= sx;
  r->Y *= sy;
  const double w0 = NonZero(std::hypot(x[1] - x[0], y[1] - y[0]));
  const double h0 = NonZero(std::hypot(x[3] - x[0], y[3] - y[0]));
  for (int k = 0; k < 4; ++k) x[k] *= sx, y[k] *= sy;
  const double w1 = NonZero(std::hypot(x[1] - x[0], y[1] - y[0]));
  const double h1 = NonZero(std::hypot(x[3] - x[0], y[3] - y[0]));
  float angle = 0.0f;
  SegmentAngle(angle, x[0], y[0], x[1], y[1]);
  r->Angle = angle;
  r->Height = static_cast<float>(r->Height * (h1 / h0));
  const double second = r->SecondSize == 0.0f ? 100.0 : r->SecondSize;
  r->SecondSize = static_cast<float>(second * ((w1 / h1) / (w0 / h0)));
}

// The flow-text rule. newAngle: the angle follows the scaled top edge;
// scalePosition: the position is scaled too (the caller places it otherwise).
void ScaleFlowText(int32_t i, double sx, double sy, bool newAngle, bool scalePosition) {
  Tfliestextdaten* r = FlowTextOf(i);
  if (!r) return;
  const bool uniform = sx == sy;
  double x[4] = {}, y[4] = {};
  ComputeFlowTextBox(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  if (scalePosition) {
    r->X *= sx;
    r->Y *= sy;
  }
  x[0] *= sx, y[0] *= sy;
  x[1] *= sx, y[1] *= sy;
  if (uniform) r->FontHeight = static_cast<float>(r->FontHeight * sx);
  const double w = NonZero(std::hypot(x[1] - x[0], y[1] - y[0]));
  if (newAngle) {
    float angle = 0.0f;
    SegmentAngle(angle, x[0], y[0], x[1], y[1]);
    r->Angle = angle;
  }
  r->BoxWidth = static_cast<float>(w);
  StoreFlowTextLines(i, *r, !uniform);
  if (uniform) r->SignedWidth = static_cast<float>(r->SignedWidth * sx);
}

}  // namespace

void ScaleSelection(double sx, double sy) {
  NoteSelectionEdited();
  const bool uniform = sx == sy;
  const auto scale = [sx, sy](double& x, double& y) {
    x *= sx;
    y *= sy;
  };
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i) {
    if (gSelected[i] != 1) continue;
    const TObjectKind kind = gObjectKind[i];
    if (IsLineKind(kind)) {
      MarkWallChanged(i);
      if (TLineRecord* r = LineOf(i)) {
        scale(r->X1, r->Y1);
        scale(r->X2, r->Y2);
        if (uniform) r->Z1 *= sx, r->Z2 *= sx;
      }
      continue;
    }
    if (ForEachShapePoint(i, scale)) continue;
    switch (kind) {
      case kKindGroupBegin:
        if (tgruppendaten* r = GroupOf(i)) {
          scale(r->X1, r->Y1);
          scale(r->X2, r->Y2);
        }
        break;
      case kKindText:
        ScaleText(i, sx, sy);
        break;
      case kKindFlowText:
        ScaleFlowText(i, sx, sy, !uniform, true);
        break;
      case kKindArc:
        ScaleArc(i, sx, sy);
        break;
      case kKindDimension:
        if (tmessdaten* r = DimensionOf(i)) ScaleDimension(*r, scale, sy, sx, uniform);
        break;
      default:
        break;
    }
  }
}

void RescaleSelectionToLayerScale(double newScale) {
  NoteSelectionEdited();
  const double cx = gSheetLeft, cy = gSheetTop;
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i) {
    if (gSelected[i] != 1) continue;
    const uint8_t layer = GetLayer(i);
    double f = layer >= 1 && layer <= 64 ? gLayerScale[layer] : 0.0;
    if (f == 0.0) f = gDrawingScale;
    const double k = f != newScale && newScale != 0.0 ? f / newScale : 1.0;
    const auto map = [k, cx, cy](double& x, double& y) {
      x = (x - cx) * k + cx;
      y = (y - cy) * k + cy;
    };
    const TObjectKind kind = gObjectKind[i];
    if (IsLineKind(kind)) {
      MarkWallChanged(i);
      if (TLineRecord* r = LineOf(i)) {
        map(r->X1, r->Y1);
        map(r->X2, r->Y2);
        r->Z1 *= k;
        r->Z2 *= k;
      }
      continue;
    }
    if (ForEachShapePoint(i, map)) continue;
    switch (kind) {
      case kKindGroupBegin:
        if (tgruppendaten* r = GroupOf(i)) {
          map(r->X1, r->Y1);
          map(r->X2, r->Y2);
        }
        break;
      case kKindText:
        if (Ttextdaten* r = TextOf(i)) {
          map(r->X, r->Y);
          r->Height = static_cast<float>(r->Height * k);
        }
        break;
      case kKindFlowText:
        if (Tfliestextdaten* r = FlowTextOf(i)) {
          // The position maps about the corner; the rest follows the rule,
          // with an angle taken anew from the scaled top edge.
          map(r->X, r->Y);
          ScaleFlowText(i, k, k, true, false);
        }
        break;
      case kKindArc:
        if (tbogendaten* r = ArcOf(i)) {
          map(r->CentreX, r->CentreY);
          r->Radius1 *= k;
          r->Radius2 *= k;
        }
        break;
      case kKindDimension:
        // Every DimKind keeps its real size, arrow, arc-length and angle
        // dimensions included.
        if (tmessdaten* r = DimensionOf(i)) {
          if (r->DimKind == 10) {
            // The definition points of an angle dimension with symbol stay.
            if (r->TextX != 0.0 || r->TextY != 0.0) map(r->TextX, r->TextY);
            if (DimensionTextsScale()) ScaleDimensionHeights(*r, k);
          } else {
            ScaleDimension(*r, map, k, k, true);
          }
        }
        break;
      default:
        break;
    }
  }
}

void ResetTransformState() {
  gSavedSelectionPresent = 0;
}
