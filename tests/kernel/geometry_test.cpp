// Direction angles, intersections, perpendicular feet, three-point circles and
// arcs, tangent points, and B-spline evaluation.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry_fixture.h"
#include "kernel/trig.h"
#include "support/clocale.h"

namespace {

struct AngleCase {
  double x2, y2;
  float expected;
};

// Records the rubber-band previews the circle routine asks the host for.
class PreviewRecorder : public KernelHost {
 public:
  std::vector<std::string> calls;
  void DrawPreviewEllipse(int l, int t, int r, int b) override {
    calls.push_back("ellipse " + std::to_string(l) + " " + std::to_string(t) + " " +
                    std::to_string(r) + " " + std::to_string(b));
  }
  void DrawPreviewArc(double cx, double cy, double radius, float start, float end) override {
    calls.push_back("arc " + CGeneral(cx) + " " + CGeneral(cy) + " " + CGeneral(radius) + " " + CGeneral(start) +
                    " " + CGeneral(end));
  }
  void DrawPreviewPolyline(const std::vector<std::pair<int, int>>& points) override {
    std::string s = "polyline";
    for (auto [x, y] : points) s += " " + std::to_string(x) + "," + std::to_string(y);
    calls.push_back(s);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Angles

TEST(DegreeTrigonometry, RepeatedAndCollidingAnglesGiveTheComputedValues) {
  // Angles asked again, in between many others that share table slots, give
  // exactly the extended-precision values, never another angle's.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
  std::vector<float> angles = {0.0f, 90.0f, 180.0f, 270.0f, -0.0f, 45.5f, 1e30f};
  for (int i = 0; i < 40000; ++i) angles.push_back(any(rng));  // more than the table holds
  for (int pass = 0; pass < 3; ++pass)
    for (const float a : angles) {
      const long double r = static_cast<long double>(a) * 3.141592653589793238462643383279502884L / 180.0L;
      const bool reducible = std::fabs(r) < 9223372036854775808.0L;
      EXPECT_EQ(SinDeg(a), reducible ? static_cast<double>(std::sin(r)) : 0.0) << a;
      EXPECT_EQ(CosDeg(a), reducible ? static_cast<double>(std::cos(r)) : 0.0) << a;
    }
}

TEST(DegreeTrigonometry, SineAndCosineAtOnceAreTheValuesOfEach) {
  // Bit for bit the extended-precision values SinDeg and CosDeg give: whole
  // turns both ways in hundredths of a degree (every quadrant, the exact
  // values at multiples of 30 and 90), the arc painter's kind of angles, and
  // angles too large to reduce or no number at all.
  std::vector<float> angles = {-0.0f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
  for (int k = -72000; k <= 72000; ++k) angles.push_back(static_cast<float>(k * 0.01));
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> any(-1e6f, 1e6f);
  for (int i = 0; i < 20000; ++i) angles.push_back(any(rng));
  for (const float a : angles) {
    const long double r = static_cast<long double>(a) * 3.141592653589793238462643383279502884L / 180.0L;
    const bool reducible = std::isfinite(r) && std::fabs(r) < 9223372036854775808.0L;
    double s = -2, c = -2;
    SinAndCosDeg(a, s, c);
    ASSERT_EQ(s, reducible ? static_cast<double>(std::sin(r)) : 0.0) << a;
    ASSERT_EQ(c, reducible ? static_cast<double>(std::cos(r)) : 0.0) << a;
    // Asked again (now from the table) and through the single functions.
    SinAndCosDeg(a, s, c);
    ASSERT_EQ(s, SinDeg(a)) << a;
    ASSERT_EQ(c, CosDeg(a)) << a;
  }
}

TEST(DegreeTrigonometry, SineAndCosineOfDegrees) {
  EXPECT_DOUBLE_EQ(SinDeg(30), 0.5);
  EXPECT_DOUBLE_EQ(CosDeg(60), 0.5);
  EXPECT_DOUBLE_EQ(SinDeg(90), 1);
  EXPECT_DOUBLE_EQ(CosDeg(180), -1);
  EXPECT_LT(std::fabs(CosDeg(90)), 1e-18);
  EXPECT_DOUBLE_EQ(SinDeg(-30), -0.5);
  // Angles too large to reduce, and values that are no number, give 0.
  EXPECT_EQ(SinDeg(1e30f), 0);
  EXPECT_EQ(CosDeg(-1e30f), 0);
  EXPECT_EQ(SinDeg(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(CosDeg(std::numeric_limits<float>::infinity()), 0);
}

TEST_F(GeometryTest, SegmentAngleCountsCounterClockwiseAsSeenOnTheSheet) {
  const AngleCase cases[] = {
      {10, -10, 45}, {-10, -10, 135}, {-10, 10, 225}, {10, 10, 315}, {10, 0, 0},
      {-10, 0, 180}, {0, -5, 90},     {0, 5, 270},    {0, 0, 0},
  };
  for (const auto& c : cases) {
    float a = -1, u = -1;
    SegmentAngle(a, 0, 0, c.x2, c.y2);
    SegmentAngleUnrotated(u, 0, 0, c.x2, c.y2);
    EXPECT_FLOAT_EQ(a, c.expected) << "to (" << c.x2 << ", " << c.y2 << ")";
    EXPECT_FLOAT_EQ(u, c.expected) << "to (" << c.x2 << ", " << c.y2 << ")";
  }
}

TEST_F(GeometryTest, SegmentAngleMeasuresFromTheTurnedUserAxis) {
  gCoordinateRotation = 30;
  // The centre of the turn (user origin / zoom) does not change the angle.
  for (double origin : {0.0, 1234.5}) {
    gUserOriginX = origin;
    gUserOriginY = -origin;
    gZoom = 0.25;
    float a = -1, u = -1;
    SegmentAngle(a, 0, 0, 10, 0);
    SegmentAngleUnrotated(u, 0, 0, 10, 0);
    EXPECT_NEAR(a, 330, 1e-4);
    EXPECT_FLOAT_EQ(u, 0);
    SegmentAngle(a, 5, 5, 5, 5);
    EXPECT_FLOAT_EQ(a, 0);
  }
}

TEST_F(GeometryTest, EllipseModesStretchTheYDifference) {
  gRadius1 = 20;
  gRadius2 = 10;
  const float stretched = static_cast<float>(std::atan(2.0) * 180 / M_PI);  // 63.43
  struct {
    uint16_t mode;
    float rotated, unrotated;
  } cases[] = {
      {6, stretched, stretched},  {12, stretched, stretched}, {21, stretched, stretched},
      {22, stretched, stretched}, {105, stretched, 45},       {106, stretched, 45},
      {1, 45, 45},
  };
  for (const auto& c : cases) {
    gDrawingMode = c.mode;
    float a, u;
    SegmentAngle(a, 0, 0, 10, -10);
    SegmentAngleUnrotated(u, 0, 0, 10, -10);
    EXPECT_NEAR(a, c.rotated, 1e-4) << "mode " << c.mode;
    EXPECT_NEAR(u, c.unrotated, 1e-4) << "mode " << c.mode;
  }
  // A zero radius switches the stretch off.
  gDrawingMode = 6;
  gRadius2 = 0;
  float a;
  SegmentAngle(a, 0, 0, 10, -10);
  EXPECT_FLOAT_EQ(a, 45);
}

TEST_F(GeometryTest, AnglesOfValuesThatAreNoNumberAreZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  float a = -1, u = -1;
  SegmentAngleUnrotated(u, 0, 0, nan, 5);
  SegmentAngle(a, 0, 0, 5, inf);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(a, 0);
  SegmentAngleUnrotated(u, -3e38, 0, 3e38, 1);  // beyond the float range
  EXPECT_EQ(u, 0);
}

// ---------------------------------------------------------------------------
// Intersections and perpendicular feet

TEST_F(GeometryTest, IntersectLinesCases) {
  struct {
    const char* what;
    double l[8];
    bool found;
    double x, y;
  } cases[] = {
      {"crossing diagonals", {0, 0, 10, 10, 0, 10, 10, 0}, true, 5, 5},
      {"vertical and horizontal", {3, -5, 3, 5, -10, 7, 10, 7}, true, 3, 7},
      {"horizontal and vertical", {-10, 7, 10, 7, 3, -5, 3, 5}, true, 3, 7},
      {"first vertical, second sloped", {2, 0, 2, 1, 0, 0, 1, 1}, true, 2, 2},
      {"second vertical, first sloped", {0, 0, 1, 2, 4, 0, 4, 1}, true, 4, 8},
      {"shared end point of parallel lines", {0, 0, 10, 0, 10, 0, 20, 0}, true, 10, 0},
      {"shared start points of the same line", {1, 1, 5, 5, 1, 1, 3, 3}, true, 1, 1},
      {"parallel", {0, 0, 10, 0, 0, 5, 10, 5}, false, 0, 0},
      {"two verticals", {1, 0, 1, 5, 2, 0, 2, 5}, false, 0, 0},
      {"equal slopes", {0, 0, 1, 2, 5, 0, 6, 2}, false, 0, 0},
      {"far below", {0, 0, 1, -1, 0, -50000000, 1, -50000000}, true, 50000000, -50000000},
      {"far above", {0, 0, 1, 1, 0, 50000000, 1, 50000000}, true, 50000000, 50000000},
      {"beyond the range above", {0, 0, 1, 1, 0, 200000000, 1, 200000000}, false, 0, 0},
      {"beyond the range below", {0, 0, 1, 1, 0, -200000000, 1, -200000000}, false, 0, 0},
  };
  for (const auto& c : cases) {
    const double* l = c.l;
    double x = -1, y = -1, tx = -1, ty = -1;
    IntersectLines(x, y, l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
    const bool found = TryIntersectLines(tx, ty, l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_DOUBLE_EQ(x, c.x) << c.what;
    EXPECT_DOUBLE_EQ(y, c.y) << c.what;
    EXPECT_DOUBLE_EQ(tx, c.x) << c.what;
    EXPECT_DOUBLE_EQ(ty, c.y) << c.what;
  }
}

TEST_F(GeometryTest, CrossingAtTheOriginIsFoundButAnsweredAsZero) {
  double x = -1, y = -1;
  EXPECT_TRUE(TryIntersectLines(x, y, -5, -5, 5, 5, -5, 5, 5, -5));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  x = y = -1;
  IntersectLines(x, y, -5, -5, 5, 5, -5, 5, 5, -5);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Values that are no number give no intersection instead of a fault.
  EXPECT_FALSE(TryIntersectLines(x, y, std::nan(""), 0, 1, 1, 0, 1, 1, 0));
}

TEST_F(GeometryTest, PerpendicularFootCases) {
  struct {
    double l[4], px, py, x, y;
  } cases[] = {
      {{5, 0, 5, 10}, 1, 7, 5, 7},      // vertical line
      {{0, 3, 10, 3}, 1, 7, 1, 3},      // horizontal line
      {{0, 0, 10, 10}, 0, 10, 5, 5},    // sloped line
      {{4, 4, 4, 4}, 1, 7, 1, 4},       // coinciding points give (px, y1)
  };
  for (const auto& c : cases) {
    double x = -1, y = -1;
    PerpendicularFoot(x, y, c.l[0], c.l[1], c.l[2], c.l[3], c.px, c.py);
    EXPECT_NEAR(x, c.x, 1e-12);
    EXPECT_NEAR(y, c.y, 1e-12);
  }
}

// ---------------------------------------------------------------------------
// Circles and arcs through three points

TEST_F(GeometryTest, CircleThroughThreePointsIsExactForChordsOfZeroHeight) {
  struct {
    double p[6];
  } cases[] = {
      {{0, 0, 10, 0, 10, 10}},   // first chord horizontal
      {{0, 0, 0, 10, 10, 10}},   // second chord horizontal
      {{0, 0, 5 + std::sqrt(50.0), 5, 10, 10}},  // neither chord horizontal
  };
  for (const auto& c : cases) {
    const double* p = c.p;
    ASSERT_TRUE(CircleThroughThreePoints(p[0], p[1], p[2], p[3], p[4], p[5]));
    EXPECT_NEAR(gCircleCentreX, 5, 1e-12);
    EXPECT_NEAR(gCircleCentreY, 5, 1e-12);
    EXPECT_NEAR(gCircleRadius, std::sqrt(50.0), 1e-12);
    EXPECT_DOUBLE_EQ(gPoint4X, (p[0] + p[2]) / 2);
    EXPECT_DOUBLE_EQ(gPoint4Y, (p[1] + p[3]) / 2);
  }
}

TEST_F(GeometryTest, CollinearOrCoincidingPointsGiveNoCircle) {
  const double cases[][6] = {
      {0, 0, 10, 0, 20, 0},    // on a horizontal line
      {3, 0, 3, 5, 3, 9},      // on a vertical line
      {0, 0, 1, 1, 2, 2},      // on a sloped line
      {0, 0, 2, 2, 1, 1},      // on a sloped line, out of order
      {1, 1, 1, 1, 5, 2},      // two points coincide
      {1, 1, 5, 2, 1, 1},      // the first and last coincide
  };
  PreviewRecorder recorder;
  SetKernelHost(&recorder);
  gDrawingMode = 31;
  for (const auto& p : cases) {
    gCircleCentreX = gCircleCentreY = gCircleRadius = -7;
    EXPECT_FALSE(CircleThroughThreePoints(p[0], p[1], p[2], p[3], p[4], p[5]));
    EXPECT_EQ(gCircleCentreX, -7);
    EXPECT_EQ(gCircleRadius, -7);
  }
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GeometryTest, CirclePreviewByMode) {
  struct {
    uint16_t mode;
    std::vector<std::string> calls;
  } cases[] = {
      {15, {"ellipse 0 0 10 10"}},
      {30, {"ellipse 0 0 10 10"}},
      {33, {"arc 5 5 5 180 360"}},
      {31, {"arc 5 5 5 180 360", "polyline 0,5 5,5 10,5"}},
      {38, {"arc 5 5 5 180 360", "polyline 0,5 10,5"}},
  };
  for (const auto& c : cases) {
    PreviewRecorder recorder;
    SetKernelHost(&recorder);
    gDrawingMode = c.mode;
    gPreviewDrawing = 0;
    // From the left through the bottom to the right: counter-clockwise 180..360.
    ASSERT_TRUE(CircleThroughThreePoints(0, 5, 5, 10, 10, 5));
    EXPECT_EQ(recorder.calls, c.calls) << "mode " << c.mode;
    EXPECT_EQ(gPreviewDrawing, c.mode == 15 || c.mode == 30 ? 0 : 1);
  }
  // Typed input computes the circle but draws nothing.
  PreviewRecorder recorder;
  SetKernelHost(&recorder);
  gApplyingTypedInput = 1;
  for (uint16_t mode : {15, 31}) {
    gDrawingMode = mode;
    ASSERT_TRUE(CircleThroughThreePoints(0, 5, 5, 10, 10, 5));
  }
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_NEAR(gCircleRadius, 5, 1e-12);
}

TEST_F(GeometryTest, ArcAnglesAreArrangedToPassTheMiddlePoint) {
  // Points on the circle about (0, 0) with radius 10 at the given angles.
  struct {
    float a, b, c;
    float start, middle, end;
  } cases[] = {
      {0, 90, 180, 0, 90, 180},      // already counter-clockwise
      {90, 180, 0, 90, 180, 360},    // end passes 0
      {270, 10, 90, 270, 370, 450},  // middle and end pass 0
      {180, 90, 0, 0, 90, 180},      // clockwise: run the other way round
      {300, 200, 100, 100, 200, 300},
  };
  auto at = [](float deg, double& x, double& y) {
    x = 10 * std::cos(deg * M_PI / 180);
    y = -10 * std::sin(deg * M_PI / 180);
  };
  for (const auto& c : cases) {
    double x1, y1, x2, y2, x3, y3;
    at(c.a, x1, y1);
    at(c.b, x2, y2);
    at(c.c, x3, y3);
    ArcAnglesThroughThreePoints(x1, y1, x2, y2, x3, y3);
    EXPECT_NEAR(gArcStartAngle, c.start, 1e-3);
    EXPECT_NEAR(gArcEndAngle, c.middle, 1e-3);
    EXPECT_NEAR(gArcRotation, c.end, 1e-3);
  }
}

TEST_F(GeometryTest, AddArcThroughThreePointsCreatesTheArcInWorldCoordinates) {
  gZoom = 2;
  gViewOriginX = 100;
  gViewOriginY = 200;
  gCurrentColour = 0x0000FF;
  // About (110, 210), radius 10, from the right over the top to the left.
  ASSERT_TRUE(AddArcThroughThreePoints(120, 210, 110, 200, 100, 210));
  ASSERT_EQ(gObjectCount, 1);
  double cx, cy, r1, r2;
  float s, e, rot;
  GetArcData(1, cx, cy, r1, r2, s, e, rot);
  EXPECT_NEAR(cx, 110, 1e-9);
  EXPECT_NEAR(cy, 210, 1e-9);
  EXPECT_NEAR(r1, 10, 1e-9);
  EXPECT_NEAR(r2, 10, 1e-9);
  EXPECT_NEAR(s, 0, 1e-4);
  EXPECT_NEAR(e, 180, 1e-4);
  EXPECT_EQ(rot, 0);
  int32_t colour = 0;
  GetObjectColour(1, colour);
  EXPECT_EQ(colour, 0x0000FF);
  EXPECT_DOUBLE_EQ(gPoint4X, 115);
  EXPECT_DOUBLE_EQ(gPoint4Y, 205);

  // Clockwise from the left over the top to the right wraps through 360.
  ASSERT_TRUE(AddArcThroughThreePoints(100, 210, 110, 200, 120, 210));
  GetArcData(2, cx, cy, r1, r2, s, e, rot);
  EXPECT_NEAR(s, 0, 1e-4);
  EXPECT_NEAR(e, 180, 1e-4);

  // Collinear points create nothing.
  EXPECT_FALSE(AddArcThroughThreePoints(0, 0, 1, 1, 2, 2));
  EXPECT_EQ(gObjectCount, 2);
}

TEST_F(GeometryTest, TangentPointsFromAnOuterPoint) {
  const double h = 5 * std::sqrt(3.0) / 2;  // 4.33
  struct {
    double pickX, pickY;
    double x, y;
  } cases[] = {
      {2.5, 4, 2.5, h},     // nearer to the first touching point
      {2.5, -4, 2.5, -h},   // nearer to the second
      {50, 0, 2.5, -h},     // a tie gives the second
  };
  for (const auto& c : cases) {
    gFirstPickX = c.pickX;
    gFirstPickY = c.pickY;
    double x = -1, y = -1;
    TangentPointsFromPoint(x, y, 0, 0, 5, 10, 0);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
    EXPECT_NEAR(gPoint3X, 2.5, 1e-9);
    EXPECT_NEAR(gPoint3Y, h, 1e-9);
    EXPECT_NEAR(gPoint4X, 2.5, 1e-9);
    EXPECT_NEAR(gPoint4Y, -h, 1e-9);
    EXPECT_FLOAT_EQ(gArcRotation, 180);
  }
  // On or inside the circle, or without a radius: nothing is written.
  const double none[][5] = {{0, 0, 5, 5, 0}, {0, 0, 5, 1, 1}, {0, 0, 0, 3, 4}};
  for (const auto& c : none) {
    double x = -1, y = -1;
    gPoint3X = -1;
    TangentPointsFromPoint(x, y, c[0], c[1], c[2], c[3], c[4]);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(gPoint3X, -1);
  }
}

// ---------------------------------------------------------------------------
// B-splines

namespace {

void EvaluateAt(int n, int k, double t, double& x, double& y) {
  BuildSplineKnotVector(n, k, t);
  ComputeSplineBasis(n, k, t);
  EvaluateSplinePoint(n, k, x, y, t);
}

}  // namespace

TEST_F(GeometryTest, LinearSplineIsThePolygonThroughItsPoints) {
  Points({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {30, 20}});
  double x, y;
  EvaluateAt(5, 2, 2.5, x, y);
  EXPECT_DOUBLE_EQ(x, 15);  // midpoint of P3 (10, 10) and P4 (20, 10)
  EXPECT_DOUBLE_EQ(y, 10);
  EXPECT_EQ(gSplineKnots, (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(SplineBasis, EqualsTheBasisWithEveryDivisionTaken) {
  // The basis skips the divisions by knot differences of 1 and 2; its values
  // are, bit for bit, those of the recursion with every division taken, for
  // several orders, point counts and parameters all over the range.
  for (const int k : {2, 3, 4, 5}) {
    for (const int n : {k, k + 1, 7, 20}) {
      const int samples = 997;
      const double range = n - k + 2;
      for (int j = 0; j <= samples; ++j) {
        const double t = range * j / samples;
        BuildSplineKnotVector(n, k, t);
        ComputeSplineBasis(n, k, t);
        const std::vector<int32_t>& K = gSplineKnots;
        std::vector<long double> N(k + 1, 0.0L);
        int i0 = std::min(k - 1, n - static_cast<int>(t));
        if (i0 < 0 || i0 > k) continue;
        N[i0] = 1.0L;
        const long double tt = t;
        for (int g = 2; g <= k; ++g) {
          if (i0 > 0) --i0;
          for (int o = i0; o <= k - 2; ++o) {
            const long double d1 = K[o + g - 1] - K[o];
            N[o] = d1 != 0 ? (tt - K[o]) / d1 * N[o] : 0.0L;
            const long double d2 = K[o + g] - K[o + 1];
            if (d2 != 0) N[o] += (K[o + g] - tt) / d2 * N[o + 1];
          }
          const long double d = K[k + g - 2] - K[k - 1];
          N[k - 1] = d != 0 ? (tt - K[k - 1]) / d * N[k - 1] : 0.0L;
        }
        ASSERT_EQ(gSplineBasis, N) << "k " << k << " n " << n << " t " << t;
      }
    }
  }
}

TEST_F(GeometryTest, SplineKnotWindowAndBasis) {
  Points({{0, 0}, {1, 0}, {2, 0}, {3, 6}, {4, 0}, {5, 0}, {6, 0}});
  double x, y;
  EvaluateAt(6, 3, 2.5, x, y);
  EXPECT_EQ(gSplineKnots, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_NEAR(static_cast<double>(gSplineBasis[0]), 0.125, 1e-15);
  EXPECT_NEAR(static_cast<double>(gSplineBasis[1]), 0.75, 1e-15);
  EXPECT_NEAR(static_cast<double>(gSplineBasis[2]), 0.125, 1e-15);
  EXPECT_NEAR(x, 3, 1e-12);  // weights on P3, P4, P5
  EXPECT_NEAR(y, 4.5, 1e-12);

  // A cubic starts on its first control point.
  Points({{7, 8}, {1, 9}, {4, 2}, {3, 3}});
  EvaluateAt(3, 4, 0, x, y);
  ASSERT_GE(gSplineBasis.size(), 4u);
  EXPECT_EQ(gSplineBasis[0], 1);
  EXPECT_EQ(gSplineBasis[1], 0);
  EXPECT_EQ(gSplineBasis[2], 0);
  EXPECT_EQ(gSplineBasis[3], 0);
  EXPECT_DOUBLE_EQ(x, 7);
  EXPECT_DOUBLE_EQ(y, 8);
}

TEST_F(GeometryTest, SplineBasisSumsToOneInsideTheRange) {
  struct {
    int n, k;
  } cases[] = {{5, 2}, {6, 3}, {3, 4}, {9, 4}, {12, 5}};
  for (const auto& c : cases) {
    const double end = c.n - c.k + 2;
    for (double t = 0; t < end; t += end / 37) {
      BuildSplineKnotVector(c.n, c.k, t);
      ComputeSplineBasis(c.n, c.k, t);
      long double sum = 0;
      for (long double b : gSplineBasis) sum += b;
      EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-12) << "n " << c.n << " k " << c.k << " t " << t;
    }
  }
}

TEST_F(GeometryTest, SplineAtTheEndOfItsRangeGivesNumbers) {
  // The last knot span is empty there; no term may divide by it.
  Points({{0, 0}, {1, 5}, {2, -5}, {3, 0}});
  double x = -1, y = -1;
  EvaluateAt(3, 4, 1.0, x, y);
  EXPECT_TRUE(std::isfinite(x));
  EXPECT_TRUE(std::isfinite(y));
  for (long double b : gSplineBasis) EXPECT_TRUE(std::isfinite(static_cast<double>(b)));
}
