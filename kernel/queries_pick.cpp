// Picking: the general pick PickObjectAt (the topmost reachable object under
// a screen point, with the selection it toggles, the hit list, the label grab
// and the layer activation), the hit test of one object, the segment test,
// and the pickers that look for one kind of object only.
//
// Every test runs in screen pixels: a world point becomes
// Round((world - view origin) / gZoom). The tolerance is gSnapRadius pixels.
// Geometry is tested before visibility: an object far from the point costs
// no visibility test, and the result is the same because both must pass.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "state/commands.h"
#include "kernel/viewcoords.h"
#include "state/layers.h"
#include "state/editing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/queries_shapes.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "state/display.h"
#include "kernel/auxlines.h"
#include "state/snap.h"
#include "state/drawingmodes.h"

using namespace queries;

namespace {

// The entries a walk from the top down must visit for a pick at pixel
// (x, y) that reaches `reach` pixels: the objects whose box comes that near
// and the group markers, ascending in `order`. False when the whole table is
// to be walked. Pixels beyond the reach cannot change a pick's result, so
// the walk over these entries finds what the walk over all of them finds.
bool NearEntries(int32_t x, int32_t y, double reach, std::vector<int32_t>& order) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  if (!PixelReachToWorldBox(x, y, reach, minX, minY, maxX, maxY)) return false;
  return EntriesInWorldBox(minX, minY, maxX, maxY, order);
}

// Pixels beyond the snap radius that a test may still reach: the rounding of
// both segment ends, the pixel a segment's box is widened by, and a margin.
constexpr double kPickSlack = 4.0;

// The walk of the table from the top down, over the entries near the pick
// when the index gives them.
class TopDownEntries {
 public:
  TopDownEntries(int32_t x, int32_t y, double reach) {
    indexed_ = reach >= 0 && NearEntries(x, y, reach, order_);
    count_ = indexed_ ? static_cast<int32_t>(order_.size()) : gObjectCount;
  }
  int32_t Count() const { return count_; }
  // Entry k of the walk, k = Count() .. 1.
  int32_t At(int32_t k) const { return indexed_ ? order_[static_cast<std::size_t>(k - 1)] : k; }

 private:
  std::vector<int32_t> order_;
  bool indexed_ = false;
  int32_t count_ = 0;
};

// World to rounded screen pixels.
double PixX(double wx) { return RoundPixel(WorldToPixelX(wx)); }
double PixY(double wy) { return RoundPixel(WorldToPixelY(wy)); }
// World to unshifted rounded pixels (HitTestObject).
double UnshiftedPix(double w) { return RoundPixel(w / gZoom); }

// The depth of the object under test in a walk from the top of the table
// down: a group end adds one before it is passed, a group begin takes one
// away. While symbols are hidden the name of the outermost group around the
// object is handed to the visibility rule, which otherwise would see the
// name of the last group begin passed, one that lies above this group.
class DownwardWalk {
 public:
  explicit DownwardWalk(bool countMarkers) : countMarkers_(countMarkers) {}
  int32_t depth = 0;

  // Call for every entry before it is tested; false for a group marker.
  bool Enter(int32_t i) {
    const TObjectKind k = gObjectKind[i];
    if (!IsGroupMarker(k)) return true;
    if (countMarkers_ && ObjectExists(i)) {
      if (k == kKindGroupEnd) {
        if (depth == 0 && gShowSymbols == 0) outerName_ = NameOfGroupEndingAt(i);
        ++depth;
      } else {
        --depth;
      }
    }
    return false;
  }
  bool Visible(int32_t i) {
    if (depth > 0 && gShowSymbols == 0) gVisibilityGroupName = outerName_;
    return IsObjectVisible(i, depth);
  }

 private:
  static std::string NameOfGroupEndingAt(int32_t end) {
    int32_t count = 1;
    for (int32_t j = end - 1; j >= 1; --j) {
      if (!ObjectExists(j)) continue;
      const TObjectKind k = gObjectKind[j];
      if (k == kKindGroupEnd) ++count;
      if (k == kKindGroupBegin && --count == 0) return GetGroupName(j);
    }
    return {};
  }
  bool countMarkers_;
  std::string outerName_;
};

// The arc angles of the pick: a0 + k s for k = 0, 1, ... up to the first
// that reaches a1 - s (from k = first on). At most a few hundred.
int32_t LastArcStep(double a0, double a1, double s, int32_t first) {
  constexpr int32_t kMaxSteps = 1000;
  int32_t k = first;
  while (k < kMaxSteps && !(a0 + k * s >= a1 - s)) ++k;
  return k;
}

// Builds the filled-arc polygon in point buffer 1 (world): the centre unless
// the arc is whole, the points at a0 + k s up to the first angle that reaches
// a1 - s, the point at a1, the centre again. Returns the point count.
int32_t FilledArcPolygon(const ArcShape& arc, double s) {
  const double a0 = arc.start, a1 = arc.end;
  const bool whole = a1 - a0 == 360.0;
  int32_t n = 0;
  auto put = [&](double x, double y) {
    ++n;
    gPointX[n] = x;
    gPointY[n] = y;
  };
  if (!whole) put(arc.cx, arc.cy);
  const int32_t last = LastArcStep(a0, a1, s, 0);
  for (int32_t k = 0; k <= last; ++k) {
    double x, y;
    arc.Point(a0 + k * s, x, y);
    put(x, y);
  }
  double x, y;
  arc.Point(a1, x, y);
  put(x, y);
  if (!whole) put(arc.cx, arc.cy);
  return n;
}

// Puts the parallelogram of a raster image, fill or metafile into point
// buffer 1: P1, P2, P2 + P3 - P1, P3.
void PlacementToBuffer(int32_t i) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  if (gObjectKind[i] == kKindMetafile)
    GetMetafilePlacement(i, x1, y1, x2, y2, x3, y3);
  else
    GetRasterPlacement(i, x1, y1, x2, y2, x3, y3);
  gPointX[1] = x1, gPointY[1] = y1;
  gPointX[2] = x2, gPointY[2] = y2;
  gPointX[3] = x2 + x3 - x1, gPointY[3] = y2 + y3 - y1;
  gPointX[4] = x3, gPointY[4] = y3;
  gPointCount = 4;
}

// Puts the closed box of a text or flow text into point buffer 1 (5 points).
void TextBoxToBuffer(int32_t i) {
  double x[4] = {}, y[4] = {};
  TextBoxCorners(i, x, y);
  for (int k = 0; k < 4; ++k) {
    gPointX[k + 1] = x[k];
    gPointY[k + 1] = y[k];
  }
  gPointX[5] = x[0];
  gPointY[5] = y[0];
  gPointCount = 5;
}

// Whether the pixel point lies farther than `margin` pixels from the world box.
bool FarFromWorldBox(int32_t x, int32_t y, double minX, double minY, double maxX, double maxY,
                     double margin) {
  const double l = (minX - gViewOriginX) / gZoom, r = (maxX - gViewOriginX) / gZoom;
  const double t = (minY - gViewOriginY) / gZoom, b = (maxY - gViewOriginY) / gZoom;
  return x < l - margin || x > r + margin || y < t - margin || y > b + margin;
}

// Whether the pixel point lies farther than every point of the arc could be.
bool FarFromArc(int32_t x, int32_t y, const ArcShape& arc, double margin) {
  const double reach = std::max(std::fabs(arc.r1), std::fabs(arc.r2));
  return FarFromWorldBox(x, y, arc.cx - reach, arc.cy - reach, arc.cx + reach, arc.cy + reach, margin);
}

// Whether the pixel point lies farther than `margin` from points 1..n of the world buffer.
bool FarFromBuffer(int32_t x, int32_t y, int32_t n, double margin) {
  if (n < 1) return true;
  double minX = gPointX[1], maxX = minX, minY = gPointY[1], maxY = minY;
  for (int32_t k = 2; k <= n; ++k) {
    minX = std::min(minX, gPointX[k]);
    maxX = std::max(maxX, gPointX[k]);
    minY = std::min(minY, gPointY[k]);
    maxY = std::max(maxY, gPointY[k]);
  }
  return FarFromWorldBox(x, y, minX, minY, maxX, maxY, margin);
}

// The general pick's search state and its two rules.
struct PickSearch {
  int32_t x = 0, y = 0;
  double r = 0;
  double best = 0;
  int32_t found = 0;
  int32_t foundDepth = 0;
  int32_t object = 0;  // under test
  int32_t depth = 0;   // of the object under test
  // Geometry is tested first; visibility once something would count.
  DownwardWalk* walk = nullptr;
  int visible = -1;    // -1 not yet asked

  bool Visible() {
    if (visible < 0) visible = walk->Visible(object) ? 1 : 0;
    return visible == 1;
  }
  void AppendHit(bool anyDepth = false) {
    if ((depth == 0 || anyDepth) && gPickHitNext <= kPickHitListSize) gPickHitList[gPickHitNext++] = object;
  }
  void Take(double d) {
    best = d;
    found = object;
    foundDepth = depth;
  }
  // The outline rule for segment P-Q given in pixels. appendAtRadius: the
  // hit list also takes d = r. competeOnly: nothing is appended.
  bool SegmentPixels(double x1, double y1, double x2, double y2, bool appendAtRadius = false,
                     bool competeOnly = false) {
    if (!SegmentHit(x, y, x1, y1, x2, y2)) return false;
    if (!Visible()) return false;
    const double d = gHitDistance;
    if (!competeOnly && (d < r || (appendAtRadius && d <= r))) AppendHit();
    if (d < best && d <= r) Take(d);
    return true;
  }
  bool Segment(double wx1, double wy1, double wx2, double wy2, bool appendAtRadius = false,
               bool competeOnly = false) {
    return SegmentPixels(PixX(wx1), PixY(wy1), PixX(wx2), PixY(wy2), appendAtRadius, competeOnly);
  }
  // The area rule for the polygon of points 1..n of point buffer 1 (world).
  bool Inside(int32_t n, bool competeOnly = false) {
    if (!IsPointInBufferPolygon(n, x, y)) return false;
    if (!Visible()) return false;
    if (!competeOnly) AppendHit();
    if (r / 2 < best) Take(r / 2);
    return true;
  }
};

// Chords about a centre at whole-degree steps (dimension arcs of kinds 11
// and 14): chord k ends at a0 + k; the chords stop after the first whose end
// reaches a1 - 1, or after the first one when stopAfterFirst.
template <typename Chord>
void WholeDegreeChords(const DimensionArc& arc, bool stopAfterFirst, Chord chord) {
  constexpr int32_t kMaxChords = 1000;
  double px, py;
  arc.Point(arc.a1, px, py);
  for (int32_t k = 1; k <= kMaxChords; ++k) {
    const double t = static_cast<double>(arc.a1) + k;
    double qx, qy;
    arc.Point(t, qx, qy);
    chord(px, py, qx, qy);
    px = qx;
    py = qy;
    if (t >= arc.a2 - 1.0 || stopAfterFirst) break;
  }
}

// The label test of dimensions of kinds 1..6, 12 and 13. Returns true when
// the label was grabbed: the pick then ends.
bool LabelTest(PickSearch& s, const double (&p)[8], uint8_t dimKind) {
  ComputeDimensionLabelBox(dimKind, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  if (!IsPointInBufferPolygon(5, s.x, s.y)) return false;
  if (!s.Visible()) return false;
  const int32_t i = s.object;
  const uint8_t layer = GetLayer(i);
  const bool reachable = (layer == gCurrentLayer && GetSubLayer(i) == gCurrentSubLayer) ||
                         (layer == gCurrentLayer && gSelectScopeActiveLayer == 1) ||
                         gSelectScopeAllLayers == 1;
  if (!reachable) {
    s.AppendHit(true);
    return false;
  }
  for (int k = 1; k <= 5; ++k) {
    gPickedLabelBoxX[k] = gPointX[k];
    gPickedLabelBoxY[k] = gPointY[k];
  }
  Host().clr();
  gCrosshairX = -1;
  gCrosshairY = -1;
  SelectionChanged();
  // Set after the clearing, which empties gCurrentObject: the selection tool
  // moves the label of this dimension.
  gCurrentObject = i;
  gSelectionMinX = 1e6;
  gSelectionMinY = 1e6;
  gSelectionMaxX = -1e6;
  gSelectionMaxY = -1e6;
  for (int k = 1; k <= 4; ++k) AddPointToSelectionExtents(gPickedLabelBoxX[k], gPickedLabelBoxY[k]);
  gSelectionPresent = 1;
  gSelected[i] = 0;
  SetRedrawRectToSelection();
  gPartialRedraw = 1;
  gMoveLayerMode = 1;
  gDimensionLabelPicked = 1;
  if (dimKind <= 6) Host().Figurzeichnen();
  Host().rahmenzeichnen();
  return true;
}

// The tests of a dimension in PickObjectAt. Returns true when a label was grabbed.
bool PickDimension(PickSearch& s) {
  const int32_t i = s.object;
  double p[8] = {};
  uint8_t dimKind = 0;
  GetDimensionData(i, gViewOriginX, gViewOriginY, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], dimKind);
  const double &x1 = p[0], &y1 = p[1], &x2 = p[2], &y2 = p[3], &x3 = p[4], &y3 = p[5], &x4 = p[6],
               &y4 = p[7];
  if (gDrawingMode == kModeAddDimensions && dimKind == 2 && DimensionWorkingSet.LevelMarkStyle == 1)
    return false;
  switch (dimKind) {
    // Sub-kind 0 comes only from files and imports; it is drawn as a linear
    // dimension and is picked as one.
    case 0: case 1: case 2: case 3: case 4: case 5: case 6:
      s.Segment(x1, y1, x2, y2);
      if (gShiftDown == 1 || gDrawingMode == kModeAddDimensions) return false;
      // A label too small to be drawn is not there to be grabbed.
      if (LinearLabelHidden(dimKind, DimensionWorkingSet, gZoom)) return false;
      return LabelTest(s, p, dimKind);
    case 7:
      s.Segment(x3, y3, x4, y4);
      s.Segment(x3, y3, (x1 + x2) / 2, (y1 + y2) / 2);
      return false;
    case 8:
    case 9:
      s.Segment(x3, y3, x4, y4);
      s.Segment(x3, y3, x2, y2);
      return false;
    case 10: {
      const double sx = static_cast<double>(RoundPixel(gDimPendingTextX / gZoom));
      const double sy = static_cast<double>(RoundPixel(gDimPendingTextY / gZoom));
      float a = 0;
      auto legEnd = [&](float angle, double& ex, double& ey) {
        ex = sx + static_cast<double>(RoundPixel(CosDeg(angle) * x4 / gZoom));
        ey = sy - static_cast<double>(RoundPixel(SinDeg(angle) * x4 / gZoom));
      };
      double ex, ey;
      SegmentAngleUnrotated(a, x1, y1, x2, y2);
      legEnd(a, ex, ey);
      s.SegmentPixels(sx, sy, ex, ey);
      SegmentAngleUnrotated(a, x1, y1, x3, y3);
      legEnd(a, ex, ey);
      s.SegmentPixels(sx, sy, ex, ey, false, true);
      return false;
    }
    case 11: {
      DimensionArc arc;
      ArcLengthCentre(arc.cx, arc.cy, x1, y1, x2, y2, x3, y3, x4, y4);
      SegmentAngle(arc.a1, arc.cx, arc.cy, x1, y1);
      SegmentAngle(arc.a2, arc.cx, arc.cy, x3, y3);
      if (arc.a2 < arc.a1) arc.a2 += 360.0f;
      arc.radius = std::hypot(x4 - arc.cx, y4 - arc.cy);
      const bool stopAfterFirst = gSelected[i] == 1 && gDrawingMode != kModeAddDimensions;
      WholeDegreeChords(arc, stopAfterFirst,
                        [&](double ax, double ay, double bx, double by) { s.Segment(ax, ay, bx, by); });
      s.Segment(x1, y1, x2, y2);
      s.Segment(x3, y3, x4, y4, false, true);
      return false;
    }
    case 12:
    case 13: {
      if (!s.Segment(x3, y3, x4, y3)) {
        const double size = DimensionWorkingSet.LevelSymbolSize;
        const double h = (y4 > y3 ? 1.0 : -1.0) * size * std::sqrt(3.0) / 2.0;
        gPointX[1] = x4, gPointY[1] = y3;
        gPointX[2] = x4 - size / 2, gPointY[2] = y3 + h;
        gPointX[3] = x4 + size / 2, gPointY[3] = y3 + h;
        s.Inside(3);
      }
      if (gShiftDown == 1) return false;
      try {
        return LabelTest(s, p, dimKind);
      } catch (const std::exception&) {
        return false;  // a level mark whose value cannot be read has no label to grab
      }
    }
    case 14: {
      DimensionArc arc;
      arc.LoadAngleArc(x1, y1, x2, y2, x3, y3, x4, y4);
      WholeDegreeChords(arc, false,
                        [&](double ax, double ay, double bx, double by) { s.Segment(ax, ay, bx, by); });
      return false;
    }
    default:
      return false;
  }
}

// The test of object s.object by its kind. Returns true when a dimension
// label was grabbed.
bool PickTestObject(PickSearch& s) {
  const int32_t i = s.object;
  const TObjectKind kind = gObjectKind[i];
  const double margin = s.r + 3.0;
  switch (kind) {
    case kKindLine:
    case kKindWallLine:
    case kKindHatchLine: {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetViewLinePoints(i, x1, y1, x2, y2);
      s.Segment(x1, y1, x2, y2, true);
      return false;
    }
    case kKindPolygon: {
      PolygonToPointBuffer(i, gPointCount);
      const int32_t n = gPointCount;
      if (FarFromBuffer(s.x, s.y, n, margin)) return false;
      if (GetLineStyle(i) < 0) {
        s.Inside(n);
      } else {
        // No closing edge from the last point back to the first.
        for (int32_t k = 1; k < n; ++k)
          s.SegmentPixels(PixX(gPointX[k]), PixY(gPointY[k]), PixX(gPointX[k + 1]), PixY(gPointY[k + 1]));
      }
      return false;
    }
    case kKindGradient: {
      PolygonToPointBuffer(i, gPointCount);
      const int32_t n = gPointCount;
      if (FarFromBuffer(s.x, s.y, n, margin)) return false;
      s.Inside(n);
      uint8_t type = 0, hls = 0, ccw = 0;
      GetGradientType(i, type, hls, ccw);
      if (type == 6) {
        const int32_t m = static_cast<int32_t>(platform::Round(n / 2.0));
        for (int32_t k = 1; k <= m && m + k <= n; ++k) {
          gPointX[k] = gPointX[m + k];
          gPointY[k] = gPointY[m + k];
        }
        s.Inside(std::min(m, n - m));
      } else if (type >= 3 && type <= 5) {
        s.Inside(n - 1);
      } else if (type == 2 && n >= 8) {
        s.Inside(4);
        for (int32_t k = 1; k <= 4; ++k) {
          gPointX[k] = gPointX[k + 4];
          gPointY[k] = gPointY[k + 4];
        }
        s.Inside(4, true);
      }
      return false;
    }
    case kKindArc: {
      ArcShape arc;
      arc.Load(i);
      if (FarFromArc(s.x, s.y, arc, margin)) return false;
      const double a0 = arc.start, a1 = arc.end;
      const double step = (a1 - a0) / 36.0;
      if (GetLineStyle(i) < 0) {
        s.Inside(FilledArcPolygon(arc, step));
        return false;
      }
      const int32_t last = LastArcStep(a0, a1, step, 1);
      double px, py;
      arc.Point(a0, px, py);
      for (int32_t k = 1; k <= last && s.found != i; ++k) {
        double qx, qy;
        arc.Point(a0 + k * step, qx, qy);
        s.Segment(px, py, qx, qy);
        px = qx;
        py = qy;
      }
      if (s.found != i) {
        double qx, qy;
        arc.Point(a1, qx, qy);
        s.Segment(px, py, qx, qy);
      }
      return false;
    }
    case kKindRaster:
    case kKindFill:
    case kKindMetafile:
      PlacementToBuffer(i);
      s.Inside(4);
      return false;
    case kKindBezier:
    case kKindSpline: {
      // A Bézier curve is flattened in pixels, a spline in world units.
      const bool inPixels = kind == kKindBezier;
      if (inPixels) {
        double wx[4], wy[4];
        GetBezierPoints(i, wx[0], wy[0], wx[1], wy[1], wx[2], wy[2], wx[3], wy[3]);
        for (int k = 0; k < 4; ++k) {
          gPointX[k + 1] = wx[k];
          gPointY[k + 1] = wy[k];
        }
        // The curve lies within the hull of its control points.
        if (FarFromBuffer(s.x, s.y, 4, margin)) return false;
        for (int k = 1; k <= 4; ++k) {
          gPointX[k] = (gPointX[k] - gViewOriginX) / gZoom;
          gPointY[k] = (gPointY[k] - gViewOriginY) / gZoom;
        }
        gPointCount = 4;
        ComputeCurvePoints(4, 0);
      } else {
        PolygonToPointBufferWithColour(i, gPointCount);
        uint8_t mode = 0;
        GetSplineMode(i, mode);
        if (mode == 0 && FarFromBuffer(s.x, s.y, gPointCount, margin)) return false;
        DrawSplineCurve(nullptr, gPointCount, 3, 0, 0, 0, std::string(), 0, 0, 0, mode);
      }
      const int32_t n = gCurvePointCount;
      if (n <= 3) return false;
      if (GetLineStyle(i) < 0) {
        // The curve in world units, closed with its first point.
        for (int32_t k = 1; k <= n; ++k) {
          gPointX[k] = inPixels ? gCurvePointX[k] * gZoom + gViewOriginX : gCurvePointX[k];
          gPointY[k] = inPixels ? gCurvePointY[k] * gZoom + gViewOriginY : gCurvePointY[k];
        }
        gPointX[n + 1] = gPointX[1];
        gPointY[n + 1] = gPointY[1];
        s.Inside(n + 1);
        return false;
      }
      auto px = [&](int32_t k) {
        return inPixels ? static_cast<double>(RoundPixel(gCurvePointX[k])) : PixX(gCurvePointX[k]);
      };
      auto py = [&](int32_t k) {
        return inPixels ? static_cast<double>(RoundPixel(gCurvePointY[k])) : PixY(gCurvePointY[k]);
      };
      // The chord to the last curve point is not tested.
      for (int32_t k = 1; k <= n - 2; ++k) s.SegmentPixels(px(k), py(k), px(k + 1), py(k + 1));
      return false;
    }
    case kKindText:
    case kKindFlowText:
      TextBoxToBuffer(i);
      s.Inside(5);
      return false;
    case kKindDimension:
      return PickDimension(s);
    default:
      // Markers, wall outline lines (11) and kind 15 are never hit.
      return false;
  }
}

}  // namespace

bool SegmentHit(int32_t x, int32_t y, double x1, double y1, double x2, double y2) {
  const double r = gSnapRadius;
  gHitDistance = 2 * r;
  double fx = 0, fy = 0;
  PerpendicularFoot(fx, fy, x1, y1, x2, y2, x, y);
  // A point beyond an end of the segment never hits it.
  if (!(std::min(x1, x2) - 1 <= fx && fx <= std::max(x1, x2) + 1)) return false;
  if (!(std::min(y1, y2) - 1 <= fy && fy <= std::max(y1, y2) + 1)) return false;
  const double d = std::hypot(fx - x, fy - y);
  if (!(d <= r)) return false;
  gHitDistance = d;
  return true;
}

void PickObjectAt(int32_t x, int32_t y, int32_t& object) {
  object = 0;
  gPickHitNext = 1;
  gLastPickX = x;
  gLastPickY = y;
  const bool moveLayerWas = gMoveLayerMode == 1;
  gMoveLayerMode = 0;
  gDimensionLabelPicked = 0;
  bool labelGrabbed = false;
  PickSearch s;
  if (gObjectCount > 0) {
    s.x = x;
    s.y = y;
    s.r = gSnapRadius;
    s.best = s.r;
    gCurvePointsOnly = 1;
    gPickForSelectTool = gDrawingMode == kModeSelect ? 1 : 0;
    DownwardWalk walk(gDropInProgress == 0 && gDrawingMode != kModePickColour);
    s.walk = &walk;
    const TopDownEntries entries(x, y, std::max(s.r, 0.0) + kPickSlack);
    for (int32_t k = entries.Count(); k >= 1 && !labelGrabbed; --k) {
      const int32_t i = entries.At(k);
      if (!walk.Enter(i)) continue;
      const TObjectKind kind = gObjectKind[i];
      if (kind == kKindWallOutline || kind == kKindLine15) continue;
      s.object = i;
      s.depth = walk.depth;
      s.visible = -1;
      try {
        labelGrabbed = PickTestObject(s);
      } catch (const std::exception&) {
        // An object that cannot be read is passed over.
        Host().pause(1);
      }
    }
    if (labelGrabbed) {
      object = s.found;
    } else if (s.found != 0 && !(gDrawingMode == kModeTransferAttributes && gExpectPoint2 == 0)) {
      const int32_t found = s.found;
      const uint8_t layer = GetLayer(found);
      const uint8_t subLayer = GetSubLayer(found);
      const bool inScope = (layer == gCurrentLayer && subLayer == gCurrentSubLayer) ||
                           (layer == gCurrentLayer && gSelectScopeActiveLayer == 1) ||
                           gSelectScopeAllLayers == 1 || IsConstructionLineStyle(found);
      if (inScope) {
        object = found;
        const uint8_t value = gSelected[found] == 1 ? 0 : 1;
        SetSelected(found, value);
        gCurvePointsOnly = 0;
        if (gDropInProgress == 0 && gDrawingMode != kModePickColour && gSelectionColourChoice != 3)
          Host().objektzeichnen(found, 1);
        // A member yields its outermost group, which takes its new state.
        if (s.foundDepth > 0) SetEnclosingGroupSelection(found, s.foundDepth, value, object);
      } else if (!moveLayerWas) {
        if (gActivateLayerOnPick == 1 && gShiftDown == 0 && layer >= 1 && layer <= 64) {
          gSuppressLayerRedraw = static_cast<uint8_t>(1 - gGreyInactiveLayers);
          gActiveSubLayer[layer] = subLayer;
          Host().ClickLayerMenuItem(layer);
          Host().ClickSubLayerMenuItem(subLayer);
          gSuppressLayerRedraw = 0;
        }
        object = 0;
      } else {
        // A layer was being moved: the found object's layer becomes the selection.
        gCrosshairX = -1;
        gCrosshairY = -1;
        SelectLayerObjects(layer, 0);
        ComputeSelectionExtents();
        if (gSelectionPresent == 1) {
          SetRedrawRectToSelection();
          gPartialRedraw = 1;
          gMoveLayerMode = 1;
          Host().Figurzeichnen();
          Host().rahmenzeichnen();
        }
        if (gDropInProgress == 0 && gDrawingMode != kModePickColour) Host().pfeilaktiv();
        Host().LayoutCoordinateInput();
        object = found;
      }
    }
  }
  gCurvePointsOnly = 0;
  Host().ebenenanzeige();
  gPickForSelectTool = 0;
}

// ---------------------------------------------------------------------------
// The hit test of one object

namespace {

// The hit test works in unshifted pixels, Round(world / gZoom); its inside
// tests take the point shifted back to screen pixels.
struct HitTest {
  int32_t x = 0, y = 0;    // unshifted
  int32_t sx = 0, sy = 0;  // screen
  double r = 0;

  // A segment hits when SegmentHit succeeds and gHitDistance < r, or whenever
  // SegmentHit succeeds (anyDistance).
  bool Segment(double wx1, double wy1, double wx2, double wy2, bool anyDistance = false) const {
    if (!SegmentHit(x, y, UnshiftedPix(wx1), UnshiftedPix(wy1), UnshiftedPix(wx2), UnshiftedPix(wy2)))
      return false;
    return anyDistance || gHitDistance < r;
  }
  bool Inside(int32_t n) const { return IsPointInBufferPolygon(n, sx, sy); }
};

bool HitArc(const HitTest& h, int32_t i) {
  ArcShape arc;
  arc.Load(i);
  const double a0 = arc.start, a1 = arc.end;
  const double step = AdaptiveArcStep(arc.r1, arc.r2);
  if (GetLineStyle(i) < 0) return h.Inside(FilledArcPolygon(arc, step));
  const bool selected = gSelected[i] == 1;
  const int32_t last = LastArcStep(a0, a1, step, 1);
  double px, py;
  arc.Point(a0, px, py);
  for (int32_t k = 1; k <= last; ++k) {
    double qx, qy;
    arc.Point(a0 + k * step, qx, qy);
    if (h.Segment(px, py, qx, qy)) return true;
    px = qx;
    py = qy;
    // A selected arc is tested by its first chord only (and the last one
    // when that first chord already reaches the end).
    if (selected && k < last) return false;
  }
  double qx, qy;
  arc.Point(a1, qx, qy);
  return h.Segment(px, py, qx, qy);
}

bool HitCurve(const HitTest& h, int32_t i) {
  if (gObjectKind[i] == kKindBezier) {
    double wx[4], wy[4];
    GetBezierPoints(i, wx[0], wy[0], wx[1], wy[1], wx[2], wy[2], wx[3], wy[3]);
    for (int k = 0; k < 4; ++k) {
      gPointX[k + 1] = UnshiftedPix(wx[k]);
      gPointY[k + 1] = UnshiftedPix(wy[k]);
    }
    gPointCount = 4;
    ComputeCurvePoints(4, 0);
  } else {
    PolygonToPointBufferWithColour(i, gPointCount);
    for (int32_t k = 1; k <= gPointCount; ++k) {
      gPointX[k] /= gZoom;
      gPointY[k] /= gZoom;
    }
    uint8_t mode = 0;
    GetSplineMode(i, mode);
    ComputeCurvePoints(gPointCount, mode);
  }
  const int32_t n = gCurvePointCount;
  if (n <= 3) return false;
  if (GetLineStyle(i) < 0) {
    for (int32_t k = 1; k <= n; ++k) {
      gPointX[k] = gCurvePointX[k] * gZoom;
      gPointY[k] = gCurvePointY[k] * gZoom;
    }
    gPointX[n + 1] = gPointX[1];
    gPointY[n + 1] = gPointY[1];
    return h.Inside(n + 1);
  }
  for (int32_t k = 1; k <= n - 2; ++k) {
    if (SegmentHit(h.x, h.y, static_cast<double>(RoundPixel(gCurvePointX[k])),
                   static_cast<double>(RoundPixel(gCurvePointY[k])),
                   static_cast<double>(RoundPixel(gCurvePointX[k + 1])),
                   static_cast<double>(RoundPixel(gCurvePointY[k + 1]))) &&
        gHitDistance < h.r)
      return true;
  }
  return false;
}

bool HitDimension(const HitTest& h, int32_t i) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  uint8_t dimKind = 0;
  GetDimensionData(i, gViewOriginX, gViewOriginY, x1, y1, x2, y2, x3, y3, x4, y4, dimKind);
  switch (dimKind) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6:
      return h.Segment(x1, y1, x2, y2);
    case 7:
      return h.Segment(x3, y3, x4, y4, true) || h.Segment(x3, y3, (x1 + x2) / 2, (y1 + y2) / 2, true);
    case 8:
    case 9:
      return h.Segment(x3, y3, x4, y4, true) || h.Segment(x3, y3, x2, y2);
    case 10: {
      // The two legs of the angle symbol, as drawn.
      const double cx = gDimPendingTextX + gViewOriginX, cy = gDimPendingTextY + gViewOriginY;
      float a = 0;
      SegmentAngleUnrotated(a, x1, y1, x2, y2);
      if (h.Segment(cx, cy, cx + CosDeg(a) * x4, cy - SinDeg(a) * x4)) return true;
      SegmentAngleUnrotated(a, x1, y1, x3, y3);
      return h.Segment(cx, cy, cx + CosDeg(a) * x4, cy - SinDeg(a) * x4);
    }
    case 11:
    case 14: {
      DimensionArc arc;
      if (dimKind == 11)
        arc.LoadArcLength(x1, y1, x2, y2, x3, y3, x4, y4);
      else
        arc.LoadAngleArc(x1, y1, x2, y2, x3, y3, x4, y4);
      bool hit = false;
      WholeDegreeChords(arc, gSelected[i] == 1, [&](double ax, double ay, double bx, double by) {
        if (!hit) hit = h.Segment(ax, ay, bx, by);
      });
      if (hit) return true;
      if (dimKind == 14) return false;
      return h.Segment(x1, y1, x2, y2, true) || h.Segment(x3, y3, x4, y4, true);
    }
    default:
      return false;
  }
}

bool HitTestKind(const HitTest& h, int32_t i) {
  switch (gObjectKind[i]) {
    case kKindLine:
    case kKindWallLine:
    case kKindHatchLine: {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetViewLinePoints(i, x1, y1, x2, y2);
      return h.Segment(x1, y1, x2, y2);
    }
    case kKindDimension:
      return HitDimension(h, i);
    case kKindBezier:
    case kKindSpline:
      return HitCurve(h, i);
    case kKindArc:
      return HitArc(h, i);
    case kKindText:
    case kKindFlowText:
      TextBoxToBuffer(i);
      return h.Inside(5);
    case kKindRaster:
    case kKindFill:
    case kKindMetafile:
      PlacementToBuffer(i);
      return h.Inside(4);
    case kKindPolygon:
    case kKindGradient:
      PolygonToPointBuffer(i, gPointCount);
      return h.Inside(gPointCount);
    default:
      return false;
  }
}

}  // namespace

bool HitTestObject(int32_t x, int32_t y, int32_t object) {
  if (gObjectCount == 0) return false;
  bool hit = false;
  gCurvePointsOnly = 1;
  if (object >= 1 && object <= gObjectCount) {
    HitTest h;
    h.x = x;
    h.y = y;
    h.sx = static_cast<int32_t>(platform::Round(ClampPixel(x - gViewOriginX / gZoom)));
    h.sy = static_cast<int32_t>(platform::Round(ClampPixel(y - gViewOriginY / gZoom)));
    h.r = gSnapRadius;
    try {
      hit = HitTestKind(h, object);
    } catch (const std::exception&) {
      hit = false;
    }
  }
  gCurvePointsOnly = 0;
  gPickForSelectTool = 0;
  return hit;
}

// ---------------------------------------------------------------------------
// Pickers by kind

namespace {

// The walk of the pickers: from the top down, depth counted at every
// existing marker. test(i) returns true to end the search.
// Only the entries within `reach` pixels of (x, y) are visited when the index
// gives them (a negative reach walks every entry).
template <typename Test>
void WalkDown(int32_t x, int32_t y, double reach, Test test) {
  DownwardWalk walk(true);
  const TopDownEntries entries(x, y, reach);
  for (int32_t k = entries.Count(); k >= 1; --k) {
    const int32_t i = entries.At(k);
    if (!walk.Enter(i)) continue;
    try {
      if (test(i, walk)) return;
    } catch (const std::exception&) {
      // An object that cannot be read is passed over.
    }
  }
}

// The nearest-segment search of PickSegmentAt and PickLineAt, in unrounded pixels.
struct NearestSegment {
  // The search about (px, py) within the snap radius.
  NearestSegment(int32_t px, int32_t py) : x(px), y(py), r(gSnapRadius), best(r) {}

  int32_t x = 0, y = 0;
  double r = 0, best = 0;
  bool byWidth = false;

  // The distance of the point to the segment (world), or -1 when its foot
  // lies beyond the segment's extent widened by one pixel.
  double Distance(double wx1, double wy1, double wx2, double wy2) const {
    const double x1 = (wx1 - gViewOriginX) / gZoom, y1 = (wy1 - gViewOriginY) / gZoom;
    const double x2 = (wx2 - gViewOriginX) / gZoom, y2 = (wy2 - gViewOriginY) / gZoom;
    double fx = 0, fy = 0;
    PerpendicularFoot(fx, fy, x1, y1, x2, y2, x, y);
    if (!(std::min(x1, x2) - 1 <= fx && fx <= std::max(x1, x2) + 1)) return -1;
    if (!(std::min(y1, y2) - 1 <= fy && fy <= std::max(y1, y2) + 1)) return -1;
    double d = std::hypot(fx - x, fy - y);
    if (byWidth) d /= gPickWidth / gZoom;
    return d;
  }
  bool Better(double d) const { return d >= 0 && d < best && d <= r; }
  // Line i at distance d becomes the nearest when it is nearer and visible.
  void Offer(int32_t i, double d, DownwardWalk& walk, int32_t& object) {
    if (Better(d) && walk.Visible(i)) {
      best = d;
      object = i;
    }
  }
};

}  // namespace

void PickSegmentAt(int32_t x, int32_t y, uint8_t unprotected, int32_t& object) {
  gIgnoreProtection = unprotected;
  object = 0;
  if (gObjectCount > 0) {
    NearestSegment n(x, y);
    n.byWidth = gPickByWidth == 1;
    // Measured by the pick width, a distance of r stands for r * width / zoom pixels.
    const double widthFactor = n.byWidth ? gPickWidth / gZoom : 1.0;
    const double reach = widthFactor > 0 ? std::max(n.r, 0.0) * std::max(widthFactor, 1.0) + kPickSlack : -1.0;
    WalkDown(x, y, reach, [&](int32_t i, DownwardWalk& walk) {
      const TObjectKind kind = gObjectKind[i];
      if (kind == kKindPolygon && unprotected == 1) {
        PolygonToPointBuffer(i, gPointCount);
        const int32_t count = gPointCount;
        if (!n.byWidth && FarFromBuffer(x, y, count, n.r + 3.0)) return false;
        int visible = -1;
        for (int32_t k = 1; k < count; ++k) {
          const double d = n.Distance(gPointX[k], gPointY[k], gPointX[k + 1], gPointY[k + 1]);
          if (!n.Better(d)) continue;
          if (visible < 0) visible = walk.Visible(i) ? 1 : 0;
          if (visible == 0) return false;
          n.best = d;
          object = i;
          gPickedPolygonEdge = static_cast<uint16_t>(k);
        }
      } else if (kind == kKindLine || kind == kKindWallLine) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        GetViewLinePoints(i, x1, y1, x2, y2);
        const int16_t style = GetLineStyle(i);
        if (style >= 60 && style <= 69 && unprotected != 1) return false;
        n.Offer(i, n.Distance(x1, y1, x2, y2), walk, object);
      }
      return false;
    });
  }
  gIgnoreProtection = 0;
}

void PickLineAt(int32_t x, int32_t y, int32_t exclude, int32_t& object) {
  object = 0;
  if (gObjectCount > 0) {
    NearestSegment n(x, y);
    WalkDown(x, y, std::max(n.r, 0.0) + kPickSlack, [&](int32_t i, DownwardWalk& walk) {
      if (gObjectKind[i] != kKindLine || i == exclude) return false;
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetViewLinePoints(i, x1, y1, x2, y2);
      n.Offer(i, n.Distance(x1, y1, x2, y2), walk, object);
      return false;
    });
  }
  gIgnoreProtection = 0;
}

void PickArcAt(int32_t x, int32_t y, uint8_t unprotected, int32_t& object) {
  gIgnoreProtection = unprotected;
  object = 0;
  if (gObjectCount > 0) {
    const double r = gSnapRadius;
    // A filled arc reaches r pixels beyond its outline.
    WalkDown(x, y, 2 * std::max(r, 0.0) + kPickSlack, [&](int32_t i, DownwardWalk& walk) {
      if (gObjectKind[i] != kKindArc) return false;
      ArcShape arc;
      arc.Load(i);
      const double a0 = arc.start, a1 = arc.end;
      const double step = AdaptiveArcStep(arc.r1, arc.r2);
      bool hit = false;
      if (GetLineStyle(i) < 0) {
        // A filled arc is found up to r pixels outside its outline.
        arc.r1 += r * gZoom;
        arc.r2 += r * gZoom;
        gRadius1 = arc.r1;
        gRadius2 = arc.r2;
        if (FarFromArc(x, y, arc, r + 3.0)) return false;
        hit = IsPointInBufferPolygon(FilledArcPolygon(arc, step), x, y);
      } else {
        if (FarFromArc(x, y, arc, r + 3.0)) return false;
        const int32_t last = LastArcStep(a0, a1, step, 1);
        double px, py;
        arc.Point(a0, px, py);
        for (int32_t k = 1; k <= last && !hit; ++k) {
          double qx, qy;
          arc.Point(a0 + k * step, qx, qy);
          hit = SegmentHit(x, y, PixX(px), PixY(py), PixX(qx), PixY(qy));
          px = qx;
          py = qy;
        }
        if (!hit) {
          double qx, qy;
          arc.Point(a1, qx, qy);
          hit = SegmentHit(x, y, PixX(px), PixY(py), PixX(qx), PixY(qy));
        }
      }
      if (!hit || !walk.Visible(i)) return false;
      object = i;
      return true;
    });
  }
  gIgnoreProtection = 0;
}

void PickCurveAt(int32_t x, int32_t y, uint8_t unprotected, int32_t& object) {
  gIgnoreProtection = unprotected;
  object = 0;
  if (gObjectCount > 0) {
    WalkDown(x, y, std::max<double>(gSnapRadius, 0.0) + kPickSlack, [&](int32_t i, DownwardWalk& walk) {
      const TObjectKind kind = gObjectKind[i];
      if (kind != kKindBezier && kind != kKindSpline) return false;
      FlattenCurve(i);
      const int32_t n = gCurvePointCount;
      if (n <= 3) return false;
      bool hit = false;
      for (int32_t k = 1; k <= n - 2 && !hit; ++k)
        hit = SegmentHit(x, y, PixX(gCurvePointX[k]), PixY(gCurvePointY[k]), PixX(gCurvePointX[k + 1]),
                         PixY(gCurvePointY[k + 1]));
      if (!hit || !walk.Visible(i)) return false;
      object = i;
      return true;
    });
  }
  gIgnoreProtection = 0;
}

void PickPolygonAt(int32_t x, int32_t y, uint8_t unprotected, int32_t& object) {
  gIgnoreProtection = unprotected;
  object = 0;
  if (gObjectCount > 0) {
    WalkDown(x, y, kPickSlack, [&](int32_t i, DownwardWalk& walk) {
      if (gObjectKind[i] != kKindPolygon) return false;
      PolygonToPointBuffer(i, gPointCount);
      if (!IsPointInBufferPolygon(gPointCount, x, y) || !walk.Visible(i)) return false;
      object = i;
      return true;
    });
  }
  gIgnoreProtection = 0;
}

namespace {

void PickPlacedAt(int32_t x, int32_t y, TObjectKind wanted, int32_t& object) {
  object = 0;
  if (gObjectCount == 0) return;
  WalkDown(x, y, kPickSlack, [&](int32_t i, DownwardWalk& walk) {
    if (gObjectKind[i] != wanted) return false;
    PlacementToBuffer(i);
    if (!IsPointInBufferPolygon(4, x, y) || !walk.Visible(i)) return false;
    object = i;
    return true;
  });
}

}  // namespace

void PickRasterImageAt(int32_t x, int32_t y, int32_t& object) { PickPlacedAt(x, y, kKindRaster, object); }

void PickMetafileAt(int32_t x, int32_t y, int32_t& object) { PickPlacedAt(x, y, kKindMetafile, object); }

void PickWallFacesAt(int32_t x, int32_t y, int32_t& wall, int32_t& face) {
  wall = 0;
  if (gObjectCount == 0) return;
  double wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
  const TopDownEntries entries(x, y, std::max<double>(gSnapRadius, 0.0) + kPickSlack);
  for (int32_t k = entries.Count(); k >= 1 && wall == 0; --k) {
    const int32_t i = entries.At(k);
    if (gObjectKind[i] != kKindWallLine) continue;
    GetLinePoints(i, wx1, wy1, wx2, wy2);
    if (SegmentHit(x, y, PixX(wx1), PixY(wy1), PixX(wx2), PixY(wy2)) && IsObjectVisible(i, 0)) wall = i;
  }
  if (wall == 0) return;
  GetLinePoints(wall, wx1, wy1, wx2, wy2);
  face = 0;
  float a1 = 0;
  SegmentAngle(a1, wx1, wy1, wx2, wy2);
  // A parallel wall line whose first point lies off the wall line's own line.
  auto isFace = [&](int32_t j) {
    if (gObjectKind[j] != kKindWallLine || !IsObjectVisible(j, 0)) return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(j, x1, y1, x2, y2);
    float a2 = 0;
    SegmentAngle(a2, x1, y1, x2, y2);
    const double diff = std::fabs(static_cast<double>(a1) - a2);
    if (!(diff < 1 || std::fabs(diff - 360) < 1 || std::fabs(diff - 180) < 1)) return false;
    double fx = 0, fy = 0;
    PerpendicularFoot(fx, fy, wx1, wy1, wx2, wy2, x1, y1);
    return std::hypot(fx - x1, fy - y1) > 0.1;
  };
  for (int32_t j = wall - 1; j >= 1; --j) {
    if (gObjectKind[j] == kKindGroupBegin) break;
    if (isFace(j)) {
      face = j;
      return;
    }
  }
  for (int32_t j = wall + 1; j <= gObjectCount; ++j) {
    if (gObjectKind[j] == kKindGroupEnd) break;
    if (isFace(j)) {
      face = j;
      return;
    }
  }
}
