// Direction angles, line intersections, perpendicular feet, circles and arcs
// through three points, and tangent points. Most of the program's tools and
// queries call these, so their answers for degenerate input are fixed values
// that the callers rely on (equal points have angle 0, IntersectLines answers
// (0, 0) for "none").
#include "kernel/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <numbers>

#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "state/attributes.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "kernel/trig.h"
#include "state/drawingmodes.h"

namespace {

constexpr double kEpsilon = 1e-7;
// Intersections farther out than this are treated as none.
constexpr double kIntersectionRange = 100000000.0;

bool Finite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The direction from point 1 to point 2 in the frame of the given points.
// stretch: scale the y difference by gRadius1 / gRadius2 (ellipse parameter
// angle). A value that is no number or beyond the float range gives 0, as the
// guarded original arithmetic did.
float DirectionAngle(double x1, double y1, double x2, double y2, bool stretch) {
  if (!Finite(x1, y1, x2, y2)) return 0.0f;
  if (x1 == x2 && y1 == y2) return 0.0f;
  const float ax = static_cast<float>(std::fabs(x2 - x1));
  float ay = static_cast<float>(std::fabs(y2 - y1));
  if (stretch && gRadius1 != 0.0 && gRadius2 != 0.0) {
    ay = static_cast<float>(static_cast<double>(ay) * gRadius1 / gRadius2);
  }
  if (!std::isfinite(ax) || !std::isfinite(ay)) return 0.0f;
  float angle;
  if (ax == 0.0f) {
    angle = y2 < y1 ? 90.0f : 270.0f;
  } else {
    angle = static_cast<float>(std::atan(static_cast<long double>(ay) / ax) * 180.0L /
                               std::numbers::pi_v<long double>);
    if (x2 < x1 && y2 < y1) {
      angle = 180.0f - angle;
    } else if (x2 < x1 && y2 > y1) {
      angle = 180.0f + angle;
    } else if (x2 > x1 && y2 > y1) {
      angle = 360.0f - angle;
    }
  }
  if (ay == 0.0f && x2 < x1) angle = 180.0f;
  return angle;
}

bool Coincide(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < kEpsilon && std::fabs(ay - by) < kEpsilon;
}

// Centre and radius of the circle through three points, with the first
// chord's midpoint. False for collinear points or coinciding ones.
bool CircleCentre(double x1, double y1, double x2, double y2, double x3, double y3,
                  double& cx, double& cy, double& radius, double& midX, double& midY) {
  const double ax = x2 - x1, ay = y2 - y1, bx = x3 - x2, by = y3 - y2;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  const double cross = ax * by - ay * bx;
  // Nearly collinear points would put the centre absurdly far out.
  if (!(la > 0.0) || !(lb > 0.0) || !(std::fabs(cross) > 1e-12 * la * lb)) return false;

  // Each centre lies on the perpendicular bisectors of the chords P1P2 and
  // P2P3. A chord of zero height has a vertical bisector.
  const double d1 = y2 - y1, d2 = y3 - y2;
  const double m1x = (x1 + x2) / 2, m1y = (y1 + y2) / 2;
  const double m2x = (x2 + x3) / 2, m2y = (y2 + y3) / 2;
  double X, Y;
  if (d1 != 0.0 && d2 != 0.0) {
    const double k1 = -(x2 - x1) / d1, k2 = -(x3 - x2) / d2;
    const double c1 = m1y - k1 * m1x, c2 = m2y - k2 * m2x;
    if (k1 == k2) return false;
    X = (c2 - c1) / (k1 - k2);
    Y = k1 * X + c1;
  } else if (d1 == 0.0) {
    const double k2 = -(x3 - x2) / d2, c2 = m2y - k2 * m2x;
    X = m1x;
    Y = k2 * X + c2;
  } else {
    const double k1 = -(x2 - x1) / d1, c1 = m1y - k1 * m1x;
    X = m2x;
    Y = k1 * X + c1;
  }
  const double r = std::sqrt((x1 - X) * (x1 - X) + (y1 - Y) * (y1 - Y));
  if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(r)) return false;
  cx = X;
  cy = Y;
  radius = r;
  midX = m1x;
  midY = m1y;
  return true;
}

int Px(double v) { return static_cast<int>(platform::Round(v)); }

}  // namespace

void InitGeometry() {
  gUserOriginX = 0.0;
  gUserOriginY = 0.0;
  gCoordinateRotation = 0.0f;
  gCircleCentreX = gCircleCentreY = gCircleRadius = 0.0;
  gSignedArea = 0;
  gSplineKnots.clear();
  gSplineBasis.clear();
  gUnitFactor = 1.0;
  gDrawingScale = 1.0;
  for (double& s : gLayerScale) s = 0.0;
  gPoint1X = gPoint1Y = gPoint2X = gPoint2Y = 0.0;
  gPoint3X = gPoint3Y = gPoint4X = gPoint4Y = 0.0;
  gRadius1 = gRadius2 = 0.0;
  gArcStartAngle = gArcEndAngle = gArcRotation = 0.0f;
  gFirstPickX = gFirstPickY = 0.0;
  gApplyingTypedInput = 0;
  gPreviewDrawing = 0;
}

void SegmentAngle(float& angle, double x1, double y1, double x2, double y2) {
  const float r = gCoordinateRotation;
  if (r != 0.0f) {
    // Turn both points about the user origin (in the units of the points) so
    // that the angle is measured from the user x axis.
    const double c = CosDeg(r), s = SinDeg(r);
    const double ox = gZoom != 0.0 ? gUserOriginX / gZoom : 0.0;
    const double oy = gZoom != 0.0 ? gUserOriginY / gZoom : 0.0;
    const double dx1 = x1 - ox, dy1 = y1 - oy, dx2 = x2 - ox, dy2 = y2 - oy;
    x1 = dx1 * c - dy1 * s;
    y1 = dy1 * c + dx1 * s;
    x2 = dx2 * c - dy2 * s;
    y2 = dy2 * c + dx2 * s;
  }
  const uint16_t m = gDrawingMode;
  const bool stretch = m == kModeEllipseArcCcw || m == kModeEllipseArcCw ||
                       m == kModeAreaEllipseArc || m == kModeSpare22 || m == kModeTrimArcs ||
                       m == kModeTrimArcAtLine;
  angle = DirectionAngle(x1, y1, x2, y2, stretch);
}

void SegmentAngleUnrotated(float& angle, double x1, double y1, double x2, double y2) {
  const uint16_t m = gDrawingMode;
  const bool stretch = m == kModeEllipseArcCcw || m == kModeEllipseArcCw ||
                       m == kModeAreaEllipseArc || m == kModeSpare22;
  angle = DirectionAngle(x1, y1, x2, y2, stretch);
}

bool TryIntersectLines(double& X, double& Y, double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4) {
  X = 0.0;
  Y = 0.0;
  double rx, ry;
  if (Coincide(x2, y2, x3, y3)) {
    rx = x2, ry = y2;
  } else if (Coincide(x1, y1, x3, y3) || Coincide(x1, y1, x4, y4)) {
    rx = x1, ry = y1;
  } else if (Coincide(x2, y2, x4, y4)) {
    rx = x2, ry = y2;
  } else if (std::fabs(x1 - x2) < kEpsilon && std::fabs(y3 - y4) < kEpsilon) {
    rx = x1, ry = y3;
  } else if (std::fabs(x3 - x4) < kEpsilon && std::fabs(y1 - y2) < kEpsilon) {
    rx = x3, ry = y1;
  } else {
    const bool vertical1 = !(std::fabs(x1 - x2) > kEpsilon);
    const bool vertical2 = !(std::fabs(x3 - x4) > kEpsilon);
    const double m1 = vertical1 ? 0.0 : (y2 - y1) / (x2 - x1);
    const double b1 = vertical1 ? 0.0 : y1 - m1 * x1;
    const double m2 = vertical2 ? 0.0 : (y4 - y3) / (x4 - x3);
    const double b2 = vertical2 ? 0.0 : y3 - m2 * x3;
    if (m1 == m2) return false;  // parallel, or both vertical
    if (!vertical1 && !vertical2) {
      rx = (b1 - b2) / (m2 - m1);
      ry = m1 * rx + b1;
    } else if (vertical1) {
      rx = x1;
      ry = m2 * rx + b2;
    } else {
      rx = x3;
      ry = m1 * rx + b1;
    }
  }
  if (!std::isfinite(rx) || !std::isfinite(ry)) return false;
  if (rx < -kIntersectionRange || rx > kIntersectionRange || ry < -kIntersectionRange ||
      ry > kIntersectionRange) {
    return false;
  }
  X = rx;
  Y = ry;
  return true;
}

void IntersectLines(double& X, double& Y, double x1, double y1, double x2, double y2, double x3,
                    double y3, double x4, double y4) {
  TryIntersectLines(X, Y, x1, y1, x2, y2, x3, y3, x4, y4);
}

void ArcLengthCentre(double& X, double& Y, double x1, double y1, double x2, double y2,
                     double x3, double y3, double x4, double y4) {
  // The radial lines of a half circle lie on one line up to rounding; their
  // crossing would be any point far out along it.
  const double ux = x2 - x1, uy = y2 - y1, vx = x4 - x3, vy = y4 - y3;
  const bool oneLine =
      std::fabs(ux * vy - uy * vx) <= 1e-9 * std::hypot(ux, uy) * std::hypot(vx, vy);
  if (oneLine || !TryIntersectLines(X, Y, x1, y1, x2, y2, x3, y3, x4, y4)) {
    X = (x1 + x3) / 2.0;
    Y = (y1 + y3) / 2.0;
  }
}

void PerpendicularFoot(double& X, double& Y, double x1, double y1, double x2, double y2,
                       double px, double py) {
  if (std::fabs(x1 - x2) >= kEpsilon && std::fabs(y1 - y2) >= kEpsilon) {
    const double m = (y2 - y1) / (x2 - x1);
    const double mp = -1.0 / m;
    const double b = y1 - m * x1;
    const double bp = py - mp * px;
    X = (b - bp) / (mp - m);
    Y = m * X + b;
  }
  if (std::fabs(x1 - x2) < kEpsilon) {
    X = x1;
    Y = py;
  }
  if (std::fabs(y1 - y2) < kEpsilon) {
    Y = y1;
    X = px;
  }
}

namespace {

// The circle through three points into the work values: centre, radius and
// point 4 (the middle CircleCentre gives); false when there is none.
bool TakeCircleThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double& cx, double& cy, double& r) {
  double midX, midY;
  if (!CircleCentre(x1, y1, x2, y2, x3, y3, cx, cy, r, midX, midY)) return false;
  gPoint4X = midX;
  gPoint4Y = midY;
  gCircleCentreX = cx;
  gCircleCentreY = cy;
  gCircleRadius = r;
  return true;
}

}  // namespace

bool CircleThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3) {
  double cx, cy, r;
  if (!TakeCircleThroughThreePoints(x1, y1, x2, y2, x3, y3, cx, cy, r)) return false;

  if (gDrawingMode == kModeCircleThreePoints || gDrawingMode == kModeAreaCircleThreePoints) {
    if (!gApplyingTypedInput) {
      Host().DrawPreviewEllipse(Px(cx - r), Px(cy - r), Px(cx + r), Px(cy + r));
    }
    return true;
  }
  ArcAnglesThroughThreePoints(x1, y1, x2, y2, x3, y3);
  if (gArcStartAngle >= gArcRotation) gArcRotation += 360.0f;
  gPreviewDrawing = 1;
  if (!gApplyingTypedInput) {
    Host().DrawPreviewArc(cx, cy, r, gArcStartAngle, gArcRotation);
    if (gDrawingMode == kModeAreaArcThreePoints) {
      Host().DrawPreviewPolyline({{Px(x1), Px(y1)}, {Px(cx), Px(cy)}, {Px(x3), Px(y3)}});
    } else if (gDrawingMode == kModeAreaCircleSegment) {
      Host().DrawPreviewPolyline({{Px(x1), Px(y1)}, {Px(x3), Px(y3)}});
    }
  }
  return true;
}

void ArcAnglesThroughThreePoints(double x1, double y1, double x2, double y2, double x3,
                                 double y3) {
  float a, b, c;
  SegmentAngleUnrotated(a, gCircleCentreX, gCircleCentreY, x1, y1);
  SegmentAngleUnrotated(b, gCircleCentreX, gCircleCentreY, x2, y2);
  SegmentAngleUnrotated(c, gCircleCentreX, gCircleCentreY, x3, y3);
  if (a < b && b < c) {
    // counter-clockwise from start to end already passes the middle
  } else if (a < b && c < a) {
    c += 360.0f;
  } else if (b < c && c < a) {
    b += 360.0f;
    c += 360.0f;
  } else {
    std::swap(a, c);  // the arc runs the other way round
  }
  gArcStartAngle = a;
  gArcEndAngle = b;
  gArcRotation = c;
}

bool AddArcThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3) {
  double cx, cy, r;
  if (!TakeCircleThroughThreePoints(x1, y1, x2, y2, x3, y3, cx, cy, r)) return false;
  ArcAnglesThroughThreePoints(x1, y1, x2, y2, x3, y3);
  if (gArcStartAngle > gArcRotation) gArcRotation += 360.0f;
  // AddArc takes screen pixels.
  return AddArc(gCurrentColour, (cx - gViewOriginX) / gZoom, (cy - gViewOriginY) / gZoom, r / gZoom,
                r / gZoom, gArcStartAngle, gArcRotation, 0.0f);
}

void TangentPointsFromPoint(double& X, double& Y, double cx, double cy, double radius, double px,
                            double py) {
  const double L = std::sqrt((cx - px) * (cx - px) + (cy - py) * (cy - py));
  // A point on or inside the circle has no tangent; a circle without a
  // positive radius has no touching point either.
  if (!(L > radius) || !(radius > 0.0)) return;
  const float theta = DirectionAngle(px, py, cx, cy, false);
  gArcRotation = theta;
  const double t = std::sqrt(L * L - radius * radius);
  const double cosA = std::clamp((L * L + radius * radius - t * t) / (2.0 * L * radius), -1.0, 1.0);
  const double a = static_cast<double>(std::acos(static_cast<long double>(cosA)) * 180.0L /
                                       std::numbers::pi_v<long double>);
  const double b = 180.0 - (a + 90.0);
  const float phi1 = static_cast<float>(theta - 90.0 + b);
  const float phi2 = static_cast<float>(90.0 - b + theta);
  const double t1x = px - t * SinDeg(phi1), t1y = py - t * CosDeg(phi1);
  const double t2x = px + t * SinDeg(phi2), t2y = py + t * CosDeg(phi2);
  gPoint3X = t1x;
  gPoint3Y = t1y;
  gPoint4X = t2x;
  gPoint4Y = t2y;
  gArcStartAngle = static_cast<float>(phi1 * std::numbers::pi_v<long double> / 180.0L);
  gArcEndAngle = static_cast<float>(phi2 * std::numbers::pi_v<long double> / 180.0L);
  const double d1 = std::hypot(t1x - gFirstPickX, t1y - gFirstPickY);
  const double d2 = std::hypot(t2x - gFirstPickX, t2y - gFirstPickY);
  if (d1 < d2) {
    X = t1x;
    Y = t1y;
  } else {
    X = t2x;
    Y = t2y;
  }
}
