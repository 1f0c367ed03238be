// Shapes as the queries see them (picking, extents, area selection): points
// on arcs and ellipses, the arc steps, the dimension arcs, and curves
// flattened by the renderer's curve engine. Internal to the queries.
#pragma once
#include <cmath>
#include <cstdint>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "render/curves.h"
#include "render/trig.h"

namespace queries {

// An arc, circle or ellipse of the store with the sine and cosine of its rotation.
struct ArcShape {
  double cx = 0.0, cy = 0.0, r1 = 0.0, r2 = 0.0;
  float start = 0.0f, end = 0.0f, rotation = 0.0f;
  double cosRot = 1.0, sinRot = 0.0;

  void Load(int32_t i) {
    GetArcData(i, cx, cy, r1, r2, start, end, rotation);
    cosRot = CosDeg(rotation);
    sinRot = SinDeg(rotation);
  }
  // The point at parameter angle t (degrees); angles turn anticlockwise on
  // the sheet, whose y grows downwards.
  void Point(double t, double& x, double& y) const {
    const double u = r1 * CosDeg(static_cast<float>(t));
    const double v = -r2 * SinDeg(static_cast<float>(t));
    x = cx + u * cosRot + v * sinRot;
    y = cy + v * cosRot - u * sinRot;
  }
};

// About one step every 5 units of the ellipse's length, held between 1 and
// 18 degrees; 18 for an ellipse shorter than one unit.
inline double AdaptiveArcStep(double r1, double r2) {
  const double length = (std::fabs(r1) + std::fabs(r2)) * M_PI;
  if (!(length >= 1.0)) return 18.0;
  double step = 360.0 / (length / 5.0);
  if (step < 1.0) step = 1.0;
  if (step > 18.0) step = 18.0;
  return step;
}

// The intermediate parameters of a walk from `from` by `step`: t := t + step,
// then t is taken, as long as `until` > t held before the step. A step that
// is not positive, or no number, takes nothing. `take` returns false to stop.
template <typename Take>
void StepAngles(double from, double step, double until, Take take) {
  if (!(step > 0.0)) return;
  double t = from;
  while (until > t) {
    const double next = t + step;
    if (next == t) return;  // a step lost below the angle's precision
    t = next;
    if (!take(t)) return;
  }
}

// The same walk, with the condition tested after each point is taken: the
// first point is always taken.
template <typename Take>
void StepAnglesAtLeastOnce(double from, double step, double until, Take take) {
  if (!(step > 0.0)) return;
  double t = from;
  do {
    const double next = t + step;
    if (next == t) return;  // a step lost below the angle's precision
    t = next;
    if (!take(t)) return;
  } while (until > t);
}

// The arc of an arc-length dimension (DimKind 11) about the crossing C of the
// lines P1P2 and P3P4 from P1 to P3, radius |C P4|; of an angle dimension with
// an arc (DimKind 14) about P1 from P2 to P3, radius |P1 P4|. Angles in
// degrees, a2 >= a1.
struct DimensionArc {
  double cx = 0.0, cy = 0.0, radius = 0.0;
  float a1 = 0.0f, a2 = 0.0f;

  void LoadArcLength(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4) {
    IntersectLines(cx, cy, x1, y1, x2, y2, x3, y3, x4, y4);
    SegmentAngle(a1, cx, cy, x1, y1);
    SegmentAngle(a2, cx, cy, x3, y3);
    radius = std::hypot(x4 - cx, y4 - cy);
    if (a2 < a1) a2 += 360.0f;
  }
  void LoadAngleArc(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4) {
    cx = x1;
    cy = y1;
    SegmentAngle(a1, x1, y1, x2, y2);
    SegmentAngle(a2, x1, y1, x3, y3);
    radius = std::hypot(x4 - x1, y4 - y1);
    if (a2 < a1) a2 += 360.0f;
  }
  void Point(double t, double& x, double& y) const {
    x = cx + radius * CosDeg(static_cast<float>(t));
    y = cy - radius * SinDeg(static_cast<float>(t));
  }
  // One sample per whole degree after a1 while a2 - 1 > t held before the
  // step (the extents' rule), or after the step (the area selection's rule).
  template <typename Add>
  void Samples(bool atLeastOnce, Add add) const {
    auto take = [&](double t) {
      double x, y;
      Point(t, x, y);
      return add(x, y);
    };
    if (atLeastOnce)
      StepAnglesAtLeastOnce(a1, 1.0, a2 - 1.0, take);
    else
      StepAngles(a1, 1.0, a2 - 1.0, take);
  }
};

// Flattens a Bézier curve (kind 4) or a spline (kind 5) into gCurvePointX/Y,
// in world units. Returns false for other kinds.
inline bool FlattenCurve(int32_t i) {
  const TObjectKind kind = gObjectKind[static_cast<std::size_t>(i)];
  if (kind == kKindBezier) {
    GetBezierPoints(i, gPointX[1], gPointY[1], gPointX[2], gPointY[2], gPointX[3], gPointY[3],
                    gPointX[4], gPointY[4]);
    gPointCount = 4;
    ComputeCurvePoints(4, 0);
    return true;
  }
  if (kind == kKindSpline) {
    PolygonToPointBufferWithColour(i, gPointCount);
    uint8_t mode = 0;
    GetSplineMode(i, mode);
    ComputeCurvePoints(gPointCount, mode);
    return true;
  }
  return false;
}

// Sets gCurvePointsOnly for the life of a query and clears it at its end,
// also when the query ends by an exception.
class CurvePointsOnlyScope {
 public:
  CurvePointsOnlyScope() { gCurvePointsOnly = 1; }
  ~CurvePointsOnlyScope() { gCurvePointsOnly = 0; }
  CurvePointsOnlyScope(const CurvePointsOnlyScope&) = delete;
  CurvePointsOnlyScope& operator=(const CurvePointsOnlyScope&) = delete;
};

}  // namespace queries
