// Selection by area: the window selection (what lies wholly inside a
// rectangle, marking what lies partly inside), the crossing selection (what
// touches the rectangle, widened to whole groups), the window selection of
// dimensions, and the fence selection (what lies wholly inside a polygon).
//
// Each object is judged by its outline points in world units. The crossing
// selection tests areas exactly in world coordinates, so that it works at
// every zoom, also for objects and rectangles smaller than a millimetre.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "state/commands.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/queries_shapes.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "platform/region.h"
#include "state/display.h"
#include "kernel/auxlines.h"

using namespace queries;

namespace {

// The empty object box: every point widens it.
constexpr double kEmptyBox = 1e7;

void ResetObjectBox() {
  gSelectionMinX = kEmptyBox;
  gSelectionMinY = kEmptyBox;
  gSelectionMaxX = -kEmptyBox;
  gSelectionMaxY = -kEmptyBox;
}

void AddBoxPoint(double x, double y) { AddPointToSelectionExtents(x, y); }

// The rectangle of a window or crossing selection in world units.
struct WorldRect {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;

  WorldRect(double x1, double y1, double x2, double y2) {
    xmin = std::min(x1, x2) * gZoom + gViewOriginX;
    xmax = std::max(x1, x2) * gZoom + gViewOriginX;
    ymin = std::min(y1, y2) * gZoom + gViewOriginY;
    ymax = std::max(y1, y2) * gZoom + gViewOriginY;
  }
  // A point on the border is outside.
  bool Inside(double x, double y) const { return xmin < x && x < xmax && ymin < y && y < ymax; }
  // The object box in gSelectionMinX .. gSelectionMaxY. A box that no point
  // has widened is empty and never inside.
  bool BoxInside() const {
    if (gSelectionMinX > gSelectionMaxX || gSelectionMinY > gSelectionMaxY) return false;
    return gSelectionMinX > xmin && gSelectionMaxX < xmax && gSelectionMinY > ymin &&
           gSelectionMaxY < ymax;
  }
  // An end inside, or a part of the segment within the rectangle.
  bool SegmentTouches(double x1, double y1, double x2, double y2) const {
    if (Inside(x1, y1) || Inside(x2, y2)) return true;
    return ClipLineToRect(x1, y1, xmin, ymin, xmax, ymax, x2, y2);
  }
  bool HasArea() const { return xmin < xmax && ymin < ymax; }
  // The box (minX, minY, maxX, maxY) lies beside the rectangle: nothing of it
  // is inside, and no area is shared.
  bool Beside(double minX, double minY, double maxX, double maxY) const {
    return !(maxX > xmin && minX < xmax && maxY > ymin && minY < ymax);
  }
  // The box lies strictly inside (and within the range the extents take).
  bool Holds(double minX, double minY, double maxX, double maxY) const {
    return minX > xmin && maxX < xmax && minY > ymin && maxY < ymax && minX > -1e10 &&
           maxX < 1e10 && minY > -1e10 && maxY < 1e10;
  }
  // Whether the closed polygon (winding fill) and the rectangle share an area.
  bool PolygonTouches(const std::vector<double>& xs, const std::vector<double>& ys) const {
    const std::size_t n = xs.size();
    if (n < 3 || !HasArea()) return false;
    // A polygon whose box lies beside the rectangle shares nothing with it.
    const auto [loX, hiX] = std::minmax_element(xs.begin(), xs.end());
    const auto [loY, hiY] = std::minmax_element(ys.begin(), ys.end());
    if (*hiX <= xmin || *loX >= xmax || *hiY <= ymin || *loY >= ymax) return false;
    for (std::size_t k = 0; k < n; ++k)
      if (Inside(xs[k], ys[k])) return true;
    for (std::size_t k = 0; k < n; ++k) {
      double ax = xs[k], ay = ys[k], bx = xs[(k + 1) % n], by = ys[(k + 1) % n];
      if (ClipLineToRect(ax, ay, xmin, ymin, xmax, ymax, bx, by) &&
          Inside((ax + bx) / 2, (ay + by) / 2))
        return true;
    }
    // No edge enters the rectangle: it lies wholly inside the polygon or wholly outside.
    const double px = (xmin + xmax) / 2, py = (ymin + ymax) / 2;
    int winding = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const double ax = xs[k], ay = ys[k], bx = xs[(k + 1) % n], by = ys[(k + 1) % n];
      const double side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
      if (ay <= py && by > py && side > 0) ++winding;
      if (ay > py && by <= py && side < 0) --winding;
    }
    return winding != 0;
  }
  // The object box as a rectangle polygon; an empty box touches nothing.
  bool BoxTouches() const {
    if (gSelectionMinX > gSelectionMaxX || gSelectionMinY > gSelectionMaxY) return false;
    return PolygonTouches({gSelectionMinX, gSelectionMaxX, gSelectionMaxX, gSelectionMinX},
                          {gSelectionMinY, gSelectionMinY, gSelectionMaxY, gSelectionMaxY});
  }
};

// The box of points 1..n of a pair of point arrays.
struct PointBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  PointBox(const double* xs, const double* ys, int32_t n) {
    if (n < 1) {
      minX = minY = 1;
      maxX = maxY = -1;
      return;
    }
    const auto [loX, hiX] = std::minmax_element(xs + 1, xs + n + 1);
    const auto [loY, hiY] = std::minmax_element(ys + 1, ys + n + 1);
    minX = *loX, maxX = *hiX, minY = *loY, maxY = *hiY;
  }
};

// The arc samples of the area selection: the start point, the intermediate
// points (only when the arc spans more than one degree; the first one always
// at start + step), the end point. `take` returns false to stop.
template <typename Take>
void ArcSamples(const ArcShape& arc, bool alwaysLoop, Take take) {
  double x, y;
  arc.Point(arc.start, x, y);
  if (!take(x, y)) return;
  bool go = true;
  if (alwaysLoop || std::fabs(arc.end - arc.start) > 1.0) {
    const double step = AdaptiveArcStep(arc.r1, arc.r2);
    StepAnglesAtLeastOnce(arc.start, step, arc.end - step, [&](double t) {
      arc.Point(t, x, y);
      go = take(x, y);
      return go;
    });
  }
  if (!go) return;
  arc.Point(arc.end, x, y);
  take(x, y);
}

struct DimensionPoints {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  uint8_t kind = 0;
  void Load(int32_t i) {
    GetDimensionData(i, gViewOriginX, gViewOriginY, x1, y1, x2, y2, x3, y3, x4, y4, kind);
  }
};

// Which column of the dimension table applies.
enum class DimColumn { Window, WindowDimensions, Crossing };

// Adds the outline points of a dimension to the object box. For the crossing
// selection, returns true when the dimension is judged by the segment P1-P2
// instead of a box.
bool AddDimensionOutline(const DimensionPoints& d, DimColumn column) {
  switch (d.kind) {
    case 7:
      AddBoxPoint((d.x1 + d.x2) / 2, (d.y1 + d.y2) / 2);
      AddBoxPoint(d.x3, d.y3);
      AddBoxPoint(d.x4, d.y4);
      return false;
    case 8:
    case 9:
      AddBoxPoint(d.x2, d.y2);
      AddBoxPoint(d.x3, d.y3);
      AddBoxPoint(d.x4, d.y4);
      return false;
    case 10:
      AngleLabelBox(d.kind, d.x1, d.y1, d.x2, d.y2, d.x3, d.y3, d.x4, d.y4);
      return false;
    case 11: {
      DimensionArc arc;
      arc.LoadArcLength(d.x1, d.y1, d.x2, d.y2, d.x3, d.y3, d.x4, d.y4);
      arc.Samples(true, [](double x, double y) {
        AddBoxPoint(x, y);
        return true;
      });
      if (column != DimColumn::Crossing) {
        AddBoxPoint(d.x1, d.y1);
        AddBoxPoint(d.x2, d.y2);
        AddBoxPoint(d.x3, d.y3);
        AddBoxPoint(d.x4, d.y4);
      }
      return false;
    }
    case 12:
    case 13:
      AddBoxPoint(d.x3, d.y3);
      AddBoxPoint(d.x4, d.y3);
      return false;
    case 14:
      if (column == DimColumn::Window) {
        DimensionArc arc;
        arc.LoadAngleArc(d.x1, d.y1, d.x2, d.y2, d.x3, d.y3, d.x4, d.y4);
        arc.Samples(true, [](double x, double y) {
          AddBoxPoint(x, y);
          return true;
        });
        AddBoxPoint(d.x1, d.y1);
        return false;
      }
      break;
    default:
      break;
  }
  if (column == DimColumn::Crossing) return true;
  AddBoxPoint(d.x1, d.y1);
  AddBoxPoint(d.x2, d.y2);
  return false;
}

// Corners of a text or flow text (its box), or of a raster image, fill or
// metafile in the order around it: P1, P2, P4, P3.
void ObjectCorners(int32_t i, double (&x)[4], double (&y)[4]) {
  if (gObjectKind[i] == kKindText || gObjectKind[i] == kKindFlowText) {
    TextBoxCorners(i, x, y);
    return;
  }
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  if (gObjectKind[i] == kKindMetafile)
    GetMetafilePlacement(i, x1, y1, x2, y2, x3, y3);
  else
    GetRasterPlacement(i, x1, y1, x2, y2, x3, y3);
  x[0] = x1, y[0] = y1;
  x[1] = x2, y[1] = y2;
  x[2] = x2 - x1 + x3, y[2] = y2 - y1 + y3;
  x[3] = x3, y[3] = y3;
}

// The window selection's verdict on a shape: marked when a control point
// lies inside, selected when the box lies inside, either only when visible.
void MarkOrSelect(int32_t i, bool mark, bool select) {
  if ((mark || select) && IsObjectVisible(i, 0)) {
    if (mark) gMarked[i] = 1;
    if (select) gSelected[i] = 1;
  }
}

// The matching end of the group begin at `begin`, counting existing markers;
// gObjectCount when the table ends first.
int32_t MatchingEndExisting(int32_t begin) {
  int32_t depth = 0;
  for (int32_t j = begin; j <= gObjectCount; ++j) {
    if (!ObjectExists(j)) continue;
    const TObjectKind k = gObjectKind[j];
    if (k == kKindGroupBegin) ++depth;
    if (k == kKindGroupEnd && --depth == 0) return j;
  }
  return gObjectCount;
}

// Whether the group that begins at `begin` has a member that can be seen.
bool GroupHasVisibleMember(int32_t begin) {
  int32_t depth = 1;
  for (int32_t j = begin + 1; j <= gObjectCount; ++j) {
    const TObjectKind k = gObjectKind[j];
    if (!IsGroupMarker(k)) {
      if (IsObjectVisible(j, 0)) return true;
    } else if (ObjectExists(j)) {
      depth += k == kKindGroupBegin ? 1 : -1;
      if (depth == 0) return false;
    }
  }
  return false;
}

// The window selection's judgement of one object that is not a group begin:
// its box (and marks) from its outline points.
void WindowJudge(int32_t i, const WorldRect& rect) {
  const TObjectKind kind = gObjectKind[i];
  switch (kind) {
    case kKindLine:
    case kKindWallOutline:
    case kKindWallLine:
    case kKindHatchLine:
    case kKindLine15: {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetViewLinePoints(i, x1, y1, x2, y2);
      AddBoxPoint(x1, y1);
      AddBoxPoint(x2, y2);
      if (rect.BoxInside()) {
        if (IsObjectVisible(i, 0)) gSelected[i] = 1;
      } else if (rect.SegmentTouches(x1, y1, x2, y2)) {
        if (IsObjectVisible(i, 0)) gMarked[i] = 1;
      }
      return;
    }
    case kKindPolygon:
    case kKindGradient: {
      PolygonToPointBuffer(i, gPointCount);
      bool mark = false;
      for (int32_t k = 1; k <= gPointCount; ++k) {
        AddBoxPoint(gPointX[k], gPointY[k]);
        if (!mark && rect.Inside(gPointX[k], gPointY[k])) mark = true;
      }
      MarkOrSelect(i, mark, rect.BoxInside());
      return;
    }
    case kKindBezier:
    case kKindSpline: {
      // The control points mark; the curve points make the box.
      bool mark = false;
      if (kind == kKindBezier) {
        double x[4], y[4];
        GetBezierPoints(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
        // The curve lies within the hull of its control points.
        if (rect.Beside(*std::min_element(x, x + 4), *std::min_element(y, y + 4),
                        *std::max_element(x, x + 4), *std::max_element(y, y + 4)))
          return;
        for (int k = 0; k < 4 && !mark; ++k) mark = rect.Inside(x[k], y[k]);
      } else {
        PolygonToPointBufferWithColour(i, gPointCount);
        for (int32_t k = 1; k <= gPointCount && !mark; ++k) mark = rect.Inside(gPointX[k], gPointY[k]);
      }
      FlattenCurve(i);
      for (int32_t k = 1; k < gCurvePointCount; ++k) AddBoxPoint(gCurvePointX[k], gCurvePointY[k]);
      MarkOrSelect(i, mark, rect.BoxInside());
      return;
    }
    case kKindRaster:
    case kKindFill:
    case kKindMetafile:
    case kKindText:
    case kKindFlowText: {
      double x[4], y[4];
      ObjectCorners(i, x, y);
      for (int k = 0; k < 4; ++k) AddBoxPoint(x[k], y[k]);
      break;
    }
    case kKindArc: {
      ArcShape arc;
      arc.Load(i);
      // The whole ellipse lies within its reach of the centre: beside the
      // window nothing of it is inside, wholly inside the window all of it is.
      const double reach = arc.Reach();
      if (rect.Beside(arc.cx - reach, arc.cy - reach, arc.cx + reach, arc.cy + reach)) return;
      if (rect.Holds(arc.cx - reach, arc.cy - reach, arc.cx + reach, arc.cy + reach)) {
        if (IsObjectVisible(i, 0)) gSelected[i] = 1;
        return;
      }
      ArcSamples(arc, false, [](double x, double y) {
        AddBoxPoint(x, y);
        return true;
      });
      if (GetLineStyle(i) < 0) AddBoxPoint(arc.cx, arc.cy);
      break;
    }
    case kKindDimension: {
      DimensionPoints d;
      d.Load(i);
      AddDimensionOutline(d, DimColumn::Window);
      break;
    }
    default:
      return;
  }
  if (rect.BoxInside() && IsObjectVisible(i, 0)) gSelected[i] = 1;
}

// Whether object i lies wholly inside the rectangle by the box the index
// holds for it, so that its outline need not be read: for the kinds whose
// inside test is that all their outline points are, and that no mark tells
// apart. The box lies within the range the extents take, so no point of the
// object is one that the outline test would leave out.
bool IndexHoldsInside(int32_t i, const WorldRect& rect) {
  const TObjectKind kind = gObjectKind[i];
  if (!IsLineKind(kind) && kind != kKindText && kind != kKindRaster && kind != kKindFill &&
      kind != kKindMetafile)
    return false;
  return IndexedBoxInside(i, std::max(rect.xmin, -1e10), std::max(rect.ymin, -1e10),
                          std::min(rect.xmax, 1e10), std::min(rect.ymax, 1e10));
}

// The group rule of the window selection for the group begin at i. Returns
// the last entry the scan has dealt with.
int32_t WindowJudgeGroup(int32_t i, const WorldRect& rect) {
  GetGroupExtents(i, gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY);
  bool ok = true;
  gVisibilityGroupName = GetGroupName(i);
  if (gShowSymbols == 0 && IsSymbolGroupName(gVisibilityGroupName)) ok = false;
  const bool inside = rect.BoxInside();
  if (inside && ok) ok = GroupHasVisibleMember(i);
  const int32_t end = MatchingEndExisting(i);
  if (inside && ok) {
    // The whole group: hidden and fixed members and nested markers included.
    for (int32_t j = i; j <= end; ++j)
      if (ObjectExists(j)) gSelected[j] = 1;
  }
  return end;
}

// The crossing selection's test of one object.
bool CrossingTouches(int32_t i, const WorldRect& rect) {
  const TObjectKind kind = gObjectKind[i];
  switch (kind) {
    case kKindLine:
    case kKindWallOutline:
    case kKindWallLine:
    case kKindHatchLine:
    case kKindLine15: {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetViewLinePoints(i, x1, y1, x2, y2);
      return rect.SegmentTouches(x1, y1, x2, y2);
    }
    case kKindRaster:
    case kKindFill:
    case kKindMetafile:
    case kKindText:
    case kKindFlowText: {
      double x[4], y[4];
      ObjectCorners(i, x, y);
      return rect.PolygonTouches({x[0], x[1], x[2], x[3]}, {y[0], y[1], y[2], y[3]});
    }
    case kKindDimension: {
      DimensionPoints d;
      d.Load(i);
      if (AddDimensionOutline(d, DimColumn::Crossing)) return rect.SegmentTouches(d.x1, d.y1, d.x2, d.y2);
      return rect.BoxTouches();
    }
    case kKindPolygon:
    case kKindGradient: {
      PolygonToPointBuffer(i, gPointCount);
      const int32_t n = gPointCount;
      const PointBox box(gPointX, gPointY, n);
      if (rect.Beside(box.minX, box.minY, box.maxX, box.maxY)) return false;
      if (kind == kKindPolygon && GetLineStyle(i) >= 0) {
        // An open polyline: its edges, without a closing edge.
        for (int32_t k = 1; k < n; ++k)
          if (rect.SegmentTouches(gPointX[k], gPointY[k], gPointX[k + 1], gPointY[k + 1])) return true;
        return false;
      }
      for (int32_t k = 1; k <= n; ++k)
        if (rect.Inside(gPointX[k], gPointY[k])) return true;
      return rect.PolygonTouches(std::vector<double>(gPointX + 1, gPointX + 1 + n),
                                 std::vector<double>(gPointY + 1, gPointY + 1 + n));
    }
    case kKindBezier:
    case kKindSpline: {
      if (kind == kKindBezier) {
        double x[4], y[4];
        GetBezierPoints(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
        if (rect.Beside(*std::min_element(x, x + 4), *std::min_element(y, y + 4),
                        *std::max_element(x, x + 4), *std::max_element(y, y + 4)))
          return false;
      }
      FlattenCurve(i);
      const int32_t n = gCurvePointCount - 1;
      for (int32_t k = 1; k <= n; ++k)
        if (rect.Inside(gCurvePointX[k], gCurvePointY[k])) return true;
      if (GetLineStyle(i) >= 0 || n < 1) return false;
      return rect.PolygonTouches(std::vector<double>(gCurvePointX + 1, gCurvePointX + 1 + n),
                                 std::vector<double>(gCurvePointY + 1, gCurvePointY + 1 + n));
    }
    case kKindArc: {
      ArcShape arc;
      arc.Load(i);
      const double reach = arc.Reach();
      if (rect.Beside(arc.cx - reach, arc.cy - reach, arc.cx + reach, arc.cy + reach)) return false;
      bool hit = false;
      std::vector<double> xs, ys;
      ArcSamples(arc, false, [&](double x, double y) {
        xs.push_back(x);
        ys.push_back(y);
        hit = rect.Inside(x, y);
        return !hit;
      });
      if (hit) return true;
      if (GetLineStyle(i) >= 0) return false;
      xs.push_back(arc.cx);
      ys.push_back(arc.cy);
      return rect.PolygonTouches(xs, ys);
    }
    default:
      return false;
  }
}

// The fence: a region of whole screen pixels, alternate fill.
struct Fence {
  platform::Region region;
  // The box of the corners (pixels): nothing beside it is inside.
  double minX = 0, minY = 0, maxX = -1, maxY = -1;

  bool BoxBeside(double l, double t, double r, double b) const {
    return r < minX || l > maxX || b < minY || t > maxY;
  }

  // World point to pixels, rounded, then the point-in test.
  bool Inside(double x, double y) const {
    return InsidePixel((x - gViewOriginX) / gZoom, (y - gViewOriginY) / gZoom);
  }
  bool InsidePixel(double px, double py) const {
    if (!(std::fabs(px) < 1e9 && std::fabs(py) < 1e9)) return false;
    return region.Contains(static_cast<int>(platform::Round(px)), static_cast<int>(platform::Round(py)));
  }
};

// Whether every outline point of object i lies inside the fence.
bool FenceHolds(int32_t i, const Fence& fence) {
  const TObjectKind kind = gObjectKind[i];
  switch (kind) {
    case kKindLine:
    case kKindWallOutline:
    case kKindWallLine:
    case kKindHatchLine:
    case kKindLine15: {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetViewLinePoints(i, x1, y1, x2, y2);
      return fence.Inside(x1, y1) && fence.Inside(x2, y2);
    }
    case kKindRaster:
    case kKindFill:
    case kKindMetafile:
    case kKindText:
    case kKindFlowText: {
      double x[4], y[4];
      ObjectCorners(i, x, y);
      for (int k = 0; k < 4; ++k)
        if (!fence.Inside(x[k], y[k])) return false;
      return true;
    }
    case kKindPolygon:
    case kKindGradient:
      PolygonToPointBuffer(i, gPointCount);
      for (int32_t k = 1; k <= gPointCount; ++k)
        if (!fence.Inside(gPointX[k], gPointY[k])) return false;
      return true;
    case kKindBezier:
    case kKindSpline:
      FlattenCurve(i);
      for (int32_t k = 1; k < gCurvePointCount; ++k)
        if (!fence.Inside(gCurvePointX[k], gCurvePointY[k])) return false;
      return true;
    case kKindArc: {
      // Sampled in pixels: about one sample every 5 pixels.
      ArcShape arc;
      arc.Load(i);
      arc.cx = (arc.cx - gViewOriginX) / gZoom;
      arc.cy = (arc.cy - gViewOriginY) / gZoom;
      arc.r1 /= gZoom;
      arc.r2 /= gZoom;
      // Beside the fence's box even the start point lies outside.
      const double reach = arc.Reach() + 1;
      if (fence.BoxBeside(arc.cx - reach, arc.cy - reach, arc.cx + reach, arc.cy + reach)) return false;
      bool inside = true;
      ArcSamples(arc, true, [&](double x, double y) {
        if (!fence.InsidePixel(x, y)) inside = false;
        return inside;
      });
      if (!inside) return false;
      return GetLineStyle(i) >= 0 || fence.InsidePixel(arc.cx, arc.cy);
    }
    case kKindDimension: {
      DimensionPoints d;
      d.Load(i);
      auto in = [&](double x, double y) { return fence.Inside(x, y); };
      switch (d.kind) {
        case 7:
          return in((d.x1 + d.x2) / 2, (d.y1 + d.y2) / 2) && in(d.x3, d.y3) && in(d.x4, d.y4);
        case 8:
        case 9:
          return in(d.x2, d.y2) && in(d.x3, d.y3) && in(d.x4, d.y4);
        case 10:
          return in(d.x2, d.y2) && in(d.x3, d.y3);
        case 11: {
          // The arc is computed from the points in pixels.
          auto px = [](double x) { return (x - gViewOriginX) / gZoom; };
          auto py = [](double y) { return (y - gViewOriginY) / gZoom; };
          DimensionArc arc;
          arc.LoadArcLength(px(d.x1), py(d.y1), px(d.x2), py(d.y2), px(d.x3), py(d.y3), px(d.x4),
                            py(d.y4));
          bool inside = true;
          arc.Samples(true, [&](double x, double y) {
            inside = fence.InsidePixel(x, y);
            return inside;
          });
          return inside && in(d.x1, d.y1) && in(d.x2, d.y2) && in(d.x3, d.y3) && in(d.x4, d.y4);
        }
        case 12:
        case 13:
          return in(d.x3, d.y3) && in(d.x4, d.y3);
        default:
          return in(d.x1, d.y1) && in(d.x2, d.y2);
      }
    }
    default:
      return false;
  }
}

// The entries an area selection over the world box must visit, ascending:
// the objects whose box meets it, the group markers and, when
// withSelected, the objects selected already. False: walk the whole table.
bool AreaEntries(double minX, double minY, double maxX, double maxY, bool withSelected,
                 std::vector<int32_t>& order) {
  // A pixel around the box: the tests round world points to pixels.
  const double m = std::fabs(gZoom);
  if (!EntriesInWorldBox(minX - m, minY - m, maxX + m, maxY + m, order)) return false;
  if (!withSelected) return true;
  std::vector<int32_t> selected;
  const uint8_t* flags = gSelected.data();
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n;) {
    const void* hit = std::memchr(flags + i, 1, static_cast<std::size_t>(n - i + 1));
    if (!hit) break;
    i = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - flags);
    selected.push_back(i++);
  }
  if (selected.empty()) return true;
  std::vector<int32_t> merged(order.size() + selected.size());
  merged.erase(std::set_union(order.begin(), order.end(), selected.begin(), selected.end(), merged.begin()),
               merged.end());
  order.swap(merged);
  return true;
}

}  // namespace

void WindowSelect(double x1, double y1, double x2, double y2) {
  gCurrentObject = 0;
  if (gObjectCount == 0) return;
  const WorldRect rect(x1, y1, x2, y2);
  CurvePointsOnlyScope curvesOnly;
  bool failed = false;
  // Nothing beside the rectangle is selected or marked.
  std::vector<int32_t> order;
  const bool indexed = AreaEntries(rect.xmin, rect.ymin, rect.xmax, rect.ymax, false, order);
  const int32_t steps = indexed ? static_cast<int32_t>(order.size()) : gObjectCount;
  for (int32_t k = 1; k <= steps; ++k) {
    if (indexed) PrefetchAhead(order, static_cast<std::size_t>(k - 1));
    const int32_t i = indexed ? order[static_cast<std::size_t>(k - 1)] : k;
    ResetObjectBox();
    const TObjectKind kind = gObjectKind[i];
    try {
      if (kind == kKindGroupBegin) {
        // A group begin takes part when it exists and is not fixed, whatever its layer.
        const bool takesPart = (ObjectExists(i) && gFixed[i] == 0) || IsObjectVisible(i, 0);
        // While partly marked objects are shown, members count one by one.
        if (!takesPart || gPartialMarking == 1) continue;
        const int32_t end = WindowJudgeGroup(i, rect);
        // On past the group's end.
        k = indexed ? static_cast<int32_t>(std::upper_bound(order.begin(), order.end(), end) - order.begin())
                    : end;
        continue;
      }
      if (kind == kKindGroupEnd) continue;
      if (indexed && IndexHoldsInside(i, rect)) {
        if (IsObjectVisible(i, 0)) gSelected[i] = 1;
        continue;
      }
      WindowJudge(i, rect);
    } catch (const std::exception&) {
      failed = true;  // an object that cannot be read is left out
    }
  }
  if (failed) CheckDrawingStructure();
}

void CrossingSelect(double x1, double y1, double x2, double y2) {
  gCurrentObject = 0;
  if (gObjectCount == 0) return;
  const WorldRect rect(x1, y1, x2, y2);
  CurvePointsOnlyScope curvesOnly;
  bool failed = false;
  int32_t depth = 0;
  // Only objects that touch the rectangle are selected; the selected ones
  // are visited as well, since they widen to their groups.
  std::vector<int32_t> order;
  const bool indexed = AreaEntries(rect.xmin, rect.ymin, rect.xmax, rect.ymax, true, order);
  if (indexed) PrefetchEntries(order);  // walked from the end: asked for all at once
  for (int32_t k = indexed ? static_cast<int32_t>(order.size()) : gObjectCount; k >= 1; --k) {
    const int32_t i = indexed ? order[static_cast<std::size_t>(k - 1)] : k;
    ResetObjectBox();
    const TObjectKind kind = gObjectKind[i];
    const bool marker = IsGroupMarker(kind);
    if (marker && ObjectExists(i)) depth += kind == kKindGroupEnd ? 1 : -1;
    if (!marker && gSelected[i] == 0 && gFixed[i] == 0) {
      try {
        if ((indexed && IndexHoldsInside(i, rect)) || CrossingTouches(i, rect))
          if (IsObjectVisible(i, 0)) gSelected[i] = 1;
      } catch (const std::exception&) {
        failed = true;
      }
    }
    if (!marker && gSelected[i] == 1 && depth > 0) {
      // The hit widens to the outermost group around it; the scan goes on below its begin.
      int32_t begin = 0;
      SetEnclosingGroupSelection(i, depth, 1, begin);
      // The scan goes on below the begin.
      if (begin >= 1)
        k = indexed ? static_cast<int32_t>(std::lower_bound(order.begin(), order.end(), begin) - order.begin()) + 1
                    : begin;
      depth = 0;
    }
  }
  if (failed) CheckDrawingStructure();
}

void WindowSelectDimensions(double x1, double y1, double x2, double y2) {
  gCurrentObject = 0;
  if (gObjectCount == 0) return;
  const WorldRect rect(x1, y1, x2, y2);
  CurvePointsOnlyScope curvesOnly;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    ResetObjectBox();
    if (gObjectKind[i] != kKindDimension || !ObjectExists(i) || !IsObjectVisible(i, 0)) continue;
    try {
      DimensionPoints d;
      d.Load(i);
      // An aligned dimension with its value below the line is left out.
      if (d.kind == 2 && DimensionWorkingSet.TextPosition == 2) continue;
      AddDimensionOutline(d, DimColumn::WindowDimensions);
      if (rect.BoxInside()) gSelected[i] = 1;
    } catch (const std::exception&) {
    }
  }
}

void FenceSelect(double, double, double, double) {
  // The fence polygon in whole pixels, closed with its first corner when it is open.
  constexpr int32_t kFenceLimit = 32768;
  std::vector<platform::Point> corners;
  const int32_t n = std::min<int32_t>(gPointCount, kFenceLimit);
  corners.reserve(static_cast<std::size_t>(n) + 1);
  for (int32_t k = 1; k <= n; ++k)
    corners.push_back({static_cast<int>(platform::Round(std::clamp(gPointX[k], -1e9, 1e9))),
                       static_cast<int>(platform::Round(std::clamp(gPointY[k], -1e9, 1e9)))});
  if (n >= 1 && n < kFenceLimit && (gPointX[n] != gPointX[1] || gPointY[n] != gPointY[1]))
    corners.push_back(corners.front());
  Fence fence{platform::Region::FromPolygon(corners, platform::FillMode::Alternate)};
  for (const platform::Point& p : corners) {
    if (fence.maxX < fence.minX) {
      fence.minX = fence.maxX = p.x;
      fence.minY = fence.maxY = p.y;
    }
    fence.minX = std::min<double>(fence.minX, p.x);
    fence.maxX = std::max<double>(fence.maxX, p.x);
    fence.minY = std::min<double>(fence.minY, p.y);
    fence.maxY = std::max<double>(fence.maxY, p.y);
  }
  gCurrentObject = 0;

  // First pass: every visible object whose points all lie inside. The
  // entries it selects are remembered: only groups the fence reached are
  // judged again below.
  std::vector<uint8_t> fenced(static_cast<std::size_t>(gObjectCount) + 1, 0);
  bool failed = false;
  {
    CurvePointsOnlyScope curvesOnly;
    // Only objects within the fence's box can lie inside it.
    std::vector<int32_t> order;
    const bool indexed =
        fence.minX <= fence.maxX &&
        AreaEntries(fence.minX * gZoom + gViewOriginX, fence.minY * gZoom + gViewOriginY,
                    fence.maxX * gZoom + gViewOriginX, fence.maxY * gZoom + gViewOriginY, false, order);
    const int32_t steps = indexed ? static_cast<int32_t>(order.size()) : gObjectCount;
    for (int32_t k = 1; k <= steps; ++k) {
      if (indexed) PrefetchAhead(order, static_cast<std::size_t>(k - 1));
      const int32_t i = indexed ? order[static_cast<std::size_t>(k - 1)] : k;
      if (IsGroupMarker(gObjectKind[i])) continue;
      try {
        if (FenceHolds(i, fence) && IsObjectVisible(i, 0)) {
          if (gSelected[i] != 1) fenced[static_cast<std::size_t>(i)] = 1;
          gSelected[i] = 1;
        }
      } catch (const std::exception&) {
        failed = true;
      }
    }
  }
  if (failed) CheckDrawingStructure();

  // Group pass: groups only whole. A group all of whose existing members are
  // selected is selected with its markers; a group the fence reached but did
  // not take whole is deselected. A group the fence never reached keeps the
  // selection it had (with Shift held, a far group selected in part stays so).
  CurvePointsOnlyScope curvesOnly;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gObjectKind[i] != kKindGroupBegin || !IsObjectVisible(i, 0)) continue;
    if (!GroupHasVisibleMember(i)) continue;
    const int32_t end = MatchingEndExisting(i);
    bool all = true, reached = false;
    for (int32_t j = i; j <= end; ++j) {
      if (!ObjectExists(j) || IsGroupMarker(gObjectKind[j])) continue;
      if (gSelected[j] != 1) all = false;
      if (fenced[static_cast<std::size_t>(j)] == 1) reached = true;
    }
    if (all) {
      for (int32_t j = i; j <= end; ++j)
        if (ObjectExists(j)) gSelected[j] = 1;
    } else if (reached) {
      for (int32_t j = i; j <= end; ++j) gSelected[j] = 0;
    }
    i = end;
  }
}
