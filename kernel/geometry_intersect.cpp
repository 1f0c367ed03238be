// Where two drawing objects cross, for the trimming operations: a line
// against an arc, circle or ellipse, a line against a polygon, spline or
// Bézier curve, and two arcs against each other. Curves are taken as
// polylines (arcs in 1-degree chords) and intersected piece by piece; the
// count and the first two crossings are left in the result globals.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "kernel/curves.h"
#include "kernel/trig.h"
#include "kernel/auxlines.h"
#include "state/snap.h"
#include "state/drawingmodes.h"

namespace {

struct TPoint {
  double x = 0.0;
  double y = 0.0;
};

// The point of an ellipse (centre, radii, rotation rho) at parameter angle a.
TPoint ArcPoint(double cx, double cy, double r1, double r2, double rho, double a) {
  const double u = r1 * CosDeg(static_cast<float>(a));
  const double v = -r2 * SinDeg(static_cast<float>(a));
  const double c = CosDeg(static_cast<float>(rho));
  const double s = SinDeg(static_cast<float>(rho));
  return {cx + u * c + v * s, cy + v * c - u * s};
}

// Whether a value lies within [lo, hi]. Crossings computed on a segment can
// miss its box by a rounding error when the segment is level or upright; a
// margin far below any drawing unit keeps them.
bool Within(double v, double a, double b, double widen) {
  const double margin = 1e-9 * (1.0 + std::fabs(v));
  return v >= std::min(a, b) - widen - margin && v <= std::max(a, b) + widen + margin;
}

// Records a crossing of the line routines: the first, then a second one that
// differs from it in whole units; later ones are ignored.
void RecordCrossing(double x, double y) {
  if (gIntersectionCount == 0) {
    gIntersectionPoint1X = x;
    gIntersectionPoint1Y = y;
    gIntersectionCount = 1;
  } else if (gIntersectionCount == 1) {
    if (platform::Round(x) != platform::Round(gIntersectionPoint1X) ||
        platform::Round(y) != platform::Round(gIntersectionPoint1Y)) {
      gIntersectionPoint2X = x;
      gIntersectionPoint2Y = y;
      gIntersectionCount = 2;
    }
  }
}

// The crossing of the infinite lines a1-a2 and b1-b2 (also left in
// gIntersectionX/Y); false when they have none. A crossing at a world
// coordinate of exactly 0 is a crossing like any other.
bool Cross(const TPoint& a1, const TPoint& a2, const TPoint& b1, const TPoint& b2, TPoint& out) {
  double x = 0, y = 0;
  const bool found = TryIntersectLines(x, y, b1.x, b1.y, b2.x, b2.y, a1.x, a1.y, a2.x, a2.y);
  gIntersectionX = x;
  gIntersectionY = y;
  out = {x, y};
  return found;
}

// The line object's two points, infinite construction lines stretched across
// the drawing area. False for a line without length, which has no direction.
bool LineOfObject(int32_t line, TPoint& p1, TPoint& p2) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetViewLinePoints(line, x1, y1, x2, y2);
  p1 = {x1, y1};
  p2 = {x2, y2};
  return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2) &&
         (x1 != x2 || y1 != y2);
}

// The arc flattened at 1-degree steps from its start angle up to the first
// angle that reaches or passes its end angle.
std::vector<TPoint> FlattenArc(double cx, double cy, double r1, double r2, double start,
                               double end, double rho) {
  std::vector<TPoint> points;
  if (!std::isfinite(start) || !std::isfinite(end)) return points;
  points.push_back(ArcPoint(cx, cy, r1, r2, rho, start));
  double a = start;
  while (a < end && points.size() <= 722) {
    a += 1.0;
    points.push_back(ArcPoint(cx, cy, r1, r2, rho, a));
  }
  return points;
}

}  // namespace

void IntersectLineWithArc(int32_t line, int32_t arc) {
  gIntersectionCount = 0;
  TPoint p1, p2;
  const bool haveLine = LineOfObject(line, p1, p2);
  double cx = 0, cy = 0;
  float rho = 0;
  GetArcData(arc, cx, cy, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle, rho);
  if (gDrawingMode == kModeTrimArcAtLine || gDrawingMode == kModeTangentToTwoCircles) {
    gArcStartAngle = 0.0f;
    gArcEndAngle = 360.0f;
  }
  if (!haveLine) return;
  const double start = gArcStartAngle;
  const double end = gArcEndAngle;
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  const double step = std::fabs(end - start) >= 10.0 ? 1.0 : 0.1;

  TPoint q0 = ArcPoint(cx, cy, gRadius1, gRadius2, rho, start);
  double a = start;
  // At most one turn and a bit, whatever the stored angles say.
  for (int chords = 0; a < end && chords < 7300; ++chords) {
    a += step;
    const TPoint q1 = ArcPoint(cx, cy, gRadius1, gRadius2, rho, a);
    const double L = std::hypot(q1.x - q0.x, q1.y - q0.y);
    TPoint c;
    if (Cross(p1, p2, q0, q1, c) && Within(c.x, q0.x, q1.x, L) && Within(c.y, q0.y, q1.y, L))
      RecordCrossing(c.x, c.y);
    q0 = q1;
  }
}

void IntersectLineWithCurve(int32_t line, int32_t curve) {
  gIntersectionCount = 0;
  TPoint p1, p2;
  if (!LineOfObject(line, p1, p2)) return;

  std::vector<TPoint> polyline;
  const TObjectKind kind = GetObjectKind(curve);
  const uint8_t pointsOnly = gCurvePointsOnly;
  if (kind == kKindPolygon) {
    uint16_t count = 0;
    PolygonToPointBuffer(curve, count);
    polyline.reserve(count);
    for (int k = 1; k <= count; ++k) polyline.push_back({gPointX[k], gPointY[k]});
  } else if (kind == kKindSpline) {
    uint16_t count = 0;
    PolygonToPointBufferWithColour(curve, count);
    uint8_t mode = 0;
    GetSplineMode(curve, mode);
    gCurvePointsOnly = 1;
    DrawSplineCurve(nullptr, count, 3, 0, 0, 0, std::string(), 0, 0, 0, mode);
    gCurvePointsOnly = pointsOnly;
    for (int32_t k = 1; k <= gCurvePointCount; ++k)
      polyline.push_back({gCurvePointX[k], gCurvePointY[k]});
  } else if (kind == kKindBezier) {
    GetBezierPoints(curve, gPointX[1], gPointY[1], gPointX[2], gPointY[2], gPointX[3], gPointY[3],
                    gPointX[4], gPointY[4]);
    gCurvePointsOnly = 1;
    ComputeCurvePoints(4, 0);
    gCurvePointsOnly = pointsOnly;
    for (int32_t k = 1; k <= gCurvePointCount; ++k)
      polyline.push_back({gCurvePointX[k], gCurvePointY[k]});
  }

  for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
    const TPoint& a = polyline[k];
    const TPoint& b = polyline[k + 1];
    TPoint c;
    if (Cross(p1, p2, a, b, c) && Within(c.x, a.x, b.x, 0.0) && Within(c.y, a.y, b.y, 0.0))
      RecordCrossing(c.x, c.y);
  }
}

void IntersectArcs(int32_t arc1, int32_t arc2) {
  double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
  float rho1 = 0, rho2 = 0;
  GetArcData(arc1, cx1, cy1, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle, rho1);
  gIntersectionCount = 0;
  const double box1 = std::max(gRadius1, gRadius2);
  const std::vector<TPoint> first =
      FlattenArc(cx1, cy1, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle, rho1);

  GetArcData(arc2, cx2, cy2, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle, rho2);
  const double box2 = std::max(gRadius1, gRadius2);
  if (cx1 + box1 < cx2 - box2 || cx2 + box2 < cx1 - box1 || cy1 + box1 < cy2 - box2 ||
      cy2 + box2 < cy1 - box1) {
    // Callers loop over many pairs: the window gets a moment in between.
    Host().pause(10);
    return;
  }
  const std::vector<TPoint> second =
      FlattenArc(cx2, cy2, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle, rho2);

  for (std::size_t a = 0; a + 1 < first.size(); ++a) {
    const TPoint& a1 = first[a];
    const TPoint& a2 = first[a + 1];
    for (std::size_t b = 0; b + 1 < second.size(); ++b) {
      const TPoint& b1 = second[b];
      const TPoint& b2 = second[b + 1];
      TPoint c;
      if (!Cross(a1, a2, b1, b2, c)) continue;
      if (!Within(c.x, a1.x, a2.x, 0.0) || !Within(c.y, a1.y, a2.y, 0.0) ||
          !Within(c.x, b1.x, b2.x, 0.0) || !Within(c.y, b1.y, b2.y, 0.0))
        continue;
      if (gIntersectionCount == 0) {
        gIntersectionPoint1X = c.x;
        gIntersectionPoint1Y = c.y;
      } else if (gIntersectionCount == 1) {
        gIntersectionPoint2X = c.x;
        gIntersectionPoint2Y = c.y;
      }
      ++gIntersectionCount;
    }
  }
}
