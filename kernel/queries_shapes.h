// Shapes as the queries see them (picking, extents, area selection): points
// on arcs and ellipses, the arc steps, the dimension arcs, and curves
// flattened by the renderer's curve engine. Internal to the queries.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "kernel/curves.h"
#include "kernel/trig.h"

namespace queries {

// Sine and cosine of an angle in degrees, as SinDeg and CosDeg give them, in
// one step and in double precision: the queries take thousands of arc
// samples per call. The angle is taken as a single and reduced exactly to a
// quarter turn first, so that multiples of 90 degrees give exact values.
// Angles that cannot be reduced (beyond 2^63 radians, or no number) give 0.
inline void SinCosDeg(double angle, double& s, double& c) {
  const double a = static_cast<float>(angle);
  if (!std::isfinite(a) || std::fabs(a) >= 5.2845e20) {
    s = 0.0;
    c = 0.0;
    return;
  }
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  int quarter = static_cast<int>(r / 90.0);
  if (quarter > 3) quarter = 3;
  r -= 90.0 * quarter;
  const double rad = r * (M_PI / 180.0);
  const double sr = std::sin(rad), cr = std::cos(rad);
  switch (quarter) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
  }
}

// An arc, circle or ellipse of the store with the sine and cosine of its rotation.
struct ArcShape {
  double cx = 0.0, cy = 0.0, r1 = 0.0, r2 = 0.0;
  float start = 0.0f, end = 0.0f, rotation = 0.0f;
  double cosRot = 1.0, sinRot = 0.0;

  void Load(int32_t i) {
    GetArcData(i, cx, cy, r1, r2, start, end, rotation);
    SinCosDeg(rotation, sinRot, cosRot);
  }
  // The point at parameter angle t (degrees); angles turn anticlockwise on
  // the sheet, whose y grows downwards.
  void Point(double t, double& x, double& y) const {
    double sinT, cosT;
    SinCosDeg(t, sinT, cosT);
    const double u = r1 * cosT;
    const double v = -r2 * sinT;
    x = cx + u * cosRot + v * sinRot;
    y = cy + v * cosRot - u * sinRot;
  }
  // Every point of the ellipse lies within this distance of the centre.
  double Reach() const { return std::max(std::fabs(r1), std::fabs(r2)); }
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
// lines P1P2 and P3P4 (ArcLengthCentre) from P1 to P3, radius |C P4|; of an angle dimension with
// an arc (DimKind 14) about P1 from P2 to P3, radius |P1 P4|. Angles in
// degrees, a2 >= a1.
struct DimensionArc {
  double cx = 0.0, cy = 0.0, radius = 0.0;
  float a1 = 0.0f, a2 = 0.0f;

  void LoadArcLength(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4) {
    ArcLengthCentre(cx, cy, x1, y1, x2, y2, x3, y3, x4, y4);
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
    double sinT, cosT;
    SinCosDeg(t, sinT, cosT);
    x = cx + radius * cosT;
    y = cy - radius * sinT;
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

// The boxes of single-line texts, kept per record slot with what they were
// measured from, so that the queries measure a text once and not on every
// pick or area selection.
struct TextBoxMemo {
  bool valid = false;
  double X = 0, Y = 0;
  std::string Text, FontName;
  float Height = 0, Angle = 0;
  uint8_t Bold = 0, Italic = 0, Underline = 0;
  double x[4] = {}, y[4] = {};

  bool Matches(const Ttextdaten& r) const {
    return valid && X == r.X && Y == r.Y && Height == r.Height && Angle == r.Angle && Bold == r.Bold &&
           Italic == r.Italic && Underline == r.Underline && Text == r.Text && FontName == r.FontName;
  }
};
inline std::vector<TextBoxMemo> gTextBoxMemo;

// The four corners of a text's (ComputeTextBox) or flow text's
// (ComputeFlowTextBox) box.
inline void TextBoxCorners(int32_t i, double (&x)[4], double (&y)[4]) {
  const Ttextdaten* r = gObjectKind[static_cast<std::size_t>(i)] == kKindText
                            ? gTextPool.Find(gRecordIndex[static_cast<std::size_t>(i)])
                            : nullptr;
  if (!r) {
    if (gObjectKind[static_cast<std::size_t>(i)] == kKindText)
      ComputeTextBox(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
    else
      ComputeFlowTextBox(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
    return;
  }
  const auto slot = static_cast<std::size_t>(gRecordIndex[static_cast<std::size_t>(i)]);
  if (slot >= gTextBoxMemo.size()) gTextBoxMemo.resize(std::max(slot + 1, gTextBoxMemo.size() * 2));
  TextBoxMemo& m = gTextBoxMemo[slot];
  if (!m.Matches(*r)) {
    ComputeTextBox(i, m.x[0], m.y[0], m.x[1], m.y[1], m.x[2], m.y[2], m.x[3], m.y[3]);
    m.valid = true;
    m.X = r->X;
    m.Y = r->Y;
    m.Text = r->Text;
    m.FontName = r->FontName;
    m.Height = r->Height;
    m.Angle = r->Angle;
    m.Bold = r->Bold;
    m.Italic = r->Italic;
    m.Underline = r->Underline;
  }
  for (int k = 0; k < 4; ++k) {
    x[k] = m.x[k];
    y[k] = m.y[k];
  }
}

// Forgets the kept text boxes (a new measurer, a fresh start in tests).
inline void ResetQueryMemos() { gTextBoxMemo.clear(); }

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
