// The curve engine in compute-only mode: the B-spline of the control points,
// the natural spline through the points, the step count, the input limit and
// the points it leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "state/export.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "state/view.h"
#include "kernel/curves.h"
#include "platform/numbers.h"

namespace {

class CurvesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCurves();
    gCurvePointsOnly = 1;
    gPreviewDrawing = 0;
    gDxfExportMode = 0;
    gDrawingMode = 0;
  }
  void TearDown() override {
    ResetCurves();
    gDxfExportMode = 0;
  }
  static int Points(std::initializer_list<std::pair<double, double>> points) {
    int n = 0;
    for (auto [x, y] : points) {
      ++n;
      gPointX[n] = x;
      gPointY[n] = y;
    }
    return n;
  }
  // Distance from (x, y) to the segment a-b.
  static double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
  }
};

TEST_F(CurvesTest, BezierIsTheBSplineOfItsControlPoints) {
  // The exchange export's coarse mode gives 9 steps per point: 36 steps over
  // the parameter range 0..3, so parameters 1 and 2 are sampled exactly.
  gDxfExportMode = 1;
  gDxfSplineMode = 1;
  DrawBezierCurve(nullptr, 0, 100, 100, 110, 130, 140, 130, 150, 100, 0, 0, {}, 0, 0, 0);
  ASSERT_EQ(gCurvePointCount, 37);  // the start, 35 samples, the end point
  EXPECT_DOUBLE_EQ(gCurvePointX[1], 100);
  EXPECT_DOUBLE_EQ(gCurvePointY[1], 100);
  EXPECT_NEAR(gCurvePointX[13], 125, 1e-9);  // parameter 1
  EXPECT_NEAR(gCurvePointY[13], 130, 1e-9);
  EXPECT_NEAR(gCurvePointX[25], 145, 1e-9);  // parameter 2
  EXPECT_NEAR(gCurvePointY[25], 115, 1e-9);
  EXPECT_DOUBLE_EQ(gCurvePointX[37], 150);
  EXPECT_DOUBLE_EQ(gCurvePointY[37], 100);

  gDxfSplineMode = 2;  // "Genau berechnen": 27 steps per point, capped at 1000
  DrawBezierCurve(nullptr, 0, 100, 100, 110, 130, 140, 130, 150, 100, 0, 0, {}, 0, 0, 0);
  EXPECT_EQ(gCurvePointCount, 1 + 107 + 1);
}

TEST_F(CurvesTest, ControlPointSplineMissesItsInnerPointsNaturalSplinePassesThemAll) {
  const std::pair<double, double> pts[] = {{10, 10}, {60, 90}, {140, 20}, {200, 80}};
  auto load = [&] {
    for (int i = 0; i < 4; ++i) {
      gPointX[i + 1] = pts[i].first;
      gPointY[i + 1] = pts[i].second;
    }
  };
  auto nearest = [&](double x, double y) {
    double best = 1e300;
    for (int i = 1; i <= gCurvePointCount; ++i)
      best = std::min(best, std::hypot(gCurvePointX[i] - x, gCurvePointY[i] - y));
    return best;
  };
  load();
  ComputeCurvePoints(4, 0);
  EXPECT_DOUBLE_EQ(gCurvePointX[1], 10);
  EXPECT_DOUBLE_EQ(gCurvePointX[gCurvePointCount], 200);
  EXPECT_GT(nearest(60, 90), 10);
  EXPECT_GT(nearest(140, 20), 10);

  // Through the points: one sample per parameter step of (n - 1) / S, and the
  // whole parameters are the points themselves.
  load();
  gFineCurveSteps = 0;  // S = n = 4: h = 0.75, samples at 0.75, 1.5, 2.25
  ComputeCurvePoints(4, 1);
  ASSERT_EQ(gCurvePointCount, 5);
  gFineCurveSteps = 1;
  load();
  gCurveFullSteps = 1;  // S = the polygon's length, so h is small
  ComputeCurvePoints(4, 1);
  EXPECT_LT(nearest(60, 90), 1.0);
  EXPECT_LT(nearest(140, 20), 1.0);
  EXPECT_DOUBLE_EQ(gCurvePointY[gCurvePointCount], 80);
}

TEST_F(CurvesTest, NaturalSplineThroughThreePointsIsSmooth) {
  Points({{10, 10}, {110, 10}, {110, 210}});
  ComputeCurvePoints(3, 1);
  ASSERT_GT(gCurvePointCount, 10);
  // It passes the middle point, bulges off the polyline and never jumps.
  double nearestMiddle = 1e300, farthest = 0, longestStep = 0;
  for (int i = 1; i <= gCurvePointCount; ++i) {
    nearestMiddle = std::min(nearestMiddle, std::hypot(gCurvePointX[i] - 110, gCurvePointY[i] - 10));
    farthest = std::max(farthest, std::min(SegmentDistance(gCurvePointX[i], gCurvePointY[i], 10, 10, 110, 10),
                                           SegmentDistance(gCurvePointX[i], gCurvePointY[i], 110, 10, 110, 210)));
    if (i > 1)
      longestStep = std::max(longestStep, std::hypot(gCurvePointX[i] - gCurvePointX[i - 1],
                                                     gCurvePointY[i] - gCurvePointY[i - 1]));
  }
  EXPECT_LT(nearestMiddle, 3.0);
  EXPECT_GT(farthest, 5.0);
  EXPECT_LT(longestStep, 25.0);  // samples about 8 units apart, no jump to the end
  EXPECT_DOUBLE_EQ(gCurvePointY[gCurvePointCount], 210);
  // Two points: nothing is evaluated, the curve is the straight line.
  Points({{10, 10}, {50, 70}});
  ComputeCurvePoints(2, 1);
  ASSERT_EQ(gCurvePointCount, 2);
  EXPECT_DOUBLE_EQ(gCurvePointX[2], 50);
}

TEST_F(CurvesTest, StepCountFollowsTheControlPolygon) {
  // 800 units of polygon: 800 / 4 / 2 = 100 steps over the range 0..2 (n = 3),
  // of which u < 2 gives 100 samples; the first equals point 1 and is dropped.
  Points({{1, 1}, {401, 1}, {801, 1}});
  ComputeCurvePoints(3, 0);
  EXPECT_EQ(gCurvePointCount, 1 + 99 + 1);
  // A short polygon still gets 2n steps: 8 over the range 0..3.
  Points({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
  ComputeCurvePoints(4, 0);
  EXPECT_EQ(gCurvePointCount, 1 + 7 + 1);
  // A styled curve is sampled with 1024 steps.
  Points({{1, 1}, {401, 1}, {801, 1}});
  DrawPolylinePrimitive(nullptr, 3, 3, 0, 5, 0, {}, 0, 0, 0, 0);
  EXPECT_EQ(gCurvePointCount, 1 + 1023 + 1);
  EXPECT_EQ(gCurveEvaluationCount, 3);
}

TEST_F(CurvesTest, LongPointListsAreNotCut) {
  for (int i = 1; i <= 1200; ++i) {
    gPointX[i] = i;
    gPointY[i] = (i % 2) * 5 + 1;
  }
  ComputeCurvePoints(1200, 0);
  // At least two samples per point: more than 2048 curve points, ending on point 1200.
  EXPECT_GT(gCurvePointCount, 2048);
  EXPECT_LE(gCurvePointCount, kCurvePointCapacity);
  EXPECT_DOUBLE_EQ(gCurvePointX[gCurvePointCount], 1200);
}

TEST_F(CurvesTest, PointAtOriginIsKeptAndFilledCurveReturnsThroughThePointBuffer) {
  Points({{0, 0}, {50, 80}, {100, 0}});
  ComputeCurvePoints(3, 0);
  ASSERT_GT(gCurvePointCount, 2);
  EXPECT_EQ(gCurvePointX[1], 0);
  EXPECT_EQ(gCurvePointY[1], 0);
  EXPECT_DOUBLE_EQ(gCurvePointX[gCurvePointCount], 100);

  Points({{10, 10}, {50, 80}, {100, 10}});
  DrawPolylinePrimitive(nullptr, 3, 3, 0, -1, 0, {}, 0, 0, 0, 0);
  for (int i = 1; i <= gCurvePointCount; ++i) {
    EXPECT_EQ(gPointX[i], gCurvePointX[i]);
    EXPECT_EQ(gPointY[i], gCurvePointY[i]);
  }
}

// The curve of points 1..n as the knot window, the basis and the weighted
// sum give it when taken one after the other for each of `steps` steps: the
// first point, every sample that differs from the one before, the last point.
std::pair<std::vector<double>, std::vector<double>> StepwiseCurve(int n, int order, int64_t steps) {
  std::vector<double> ex{gPointX[1]}, ey{gPointY[1]};
  const double du = static_cast<double>(n - order + 2) / static_cast<double>(steps);
  for (int64_t j = 0; j <= steps; ++j) {
    const double u = static_cast<double>(j) * du;
    if (!(u < n - 1)) break;
    double x = 0, y = 0;
    BuildSplineKnotVector(n, order, u);
    ComputeSplineBasis(n, order, u);
    EvaluateSplinePoint(n, order, x, y, u);
    if (x == ex.back() && y == ey.back()) continue;
    ex.push_back(x), ey.push_back(y);
  }
  ex.push_back(gPointX[n]), ey.push_back(gPointY[n]);
  return {ex, ey};
}

std::pair<std::vector<double>, std::vector<double>> EngineCurve() {
  return {std::vector<double>(gCurvePointX + 1, gCurvePointX + gCurvePointCount + 1),
          std::vector<double>(gCurvePointY + 1, gCurvePointY + gCurvePointCount + 1)};
}

TEST_F(CurvesTest, CurvePointsAreThoseOfTheStepwiseKnotBasisAndSum) {
  // The engine's samples are, bit for bit, those of the knot window, the
  // basis and the weighted sum taken one after the other: for short and long
  // point lists, the fine steps of a styled curve (1024) and the coarse
  // export steps (9 per point), and points far from the origin.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-500, 500);
  for (const int n : {3, 4, 7, 12, 60}) {
    for (const bool fine : {true, false}) {
      for (const double offset : {0.0, 1.0e6}) {
        gDxfExportMode = fine ? 0 : 1;
        gDxfSplineMode = 1;
        const int64_t steps = fine ? 1024 : std::min(9 * n, 1000);
        for (int i = 1; i <= n; ++i) gPointX[i] = offset + coord(rng), gPointY[i] = coord(rng);
        DrawPolylinePrimitive(nullptr, n, 3, 0, fine ? 3 : 0, 0, {}, 0, 0, 0, 0);
        const auto expected = StepwiseCurve(n, 3, steps);
        const auto curve = EngineCurve();
        SCOPED_TRACE(testing::Message() << "n " << n << " fine " << fine << " offset " << offset);
        EXPECT_GT(curve.first.size(), static_cast<size_t>(2 * n));
        EXPECT_EQ(curve.first, expected.first);
        EXPECT_EQ(curve.second, expected.second);
      }
    }
  }
}

TEST_F(CurvesTest, CurvesOfLikeCountOrderAndStepsShareTheirBasisAndStayExact) {
  // The engine keeps the bases of its recent curves for the next ones of
  // the same point count, order and step count. Curves of other points reuse
  // them, a change of any of the three takes another one, and a return to an
  // earlier three finds its own again: in every order of calls each curve
  // is, bit for bit, the stepwise one of its own points.
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> coord(-300, 300);
  gDxfSplineMode = 1;
  const struct {
    int n, order;
    bool fine;  // the 1024 steps of a styled curve, else the 9 per point of the export
  } calls[] = {{9, 3, true}, {9, 3, true},  {9, 4, true},  {9, 3, true}, {5, 3, true},  {9, 2, true},
               {9, 3, false}, {9, 3, false}, {9, 3, true}, {5, 3, false}, {9, 4, true}, {9, 4, true}};
  for (const auto& call : calls) {
    for (int i = 1; i <= call.n; ++i) gPointX[i] = coord(rng), gPointY[i] = coord(rng);
    gDxfExportMode = call.fine ? 0 : 1;
    DrawPolylinePrimitive(nullptr, call.n, call.order, 0, call.fine ? 3 : 0, 0, {}, 0, 0, 0, 0);
    const auto expected = StepwiseCurve(call.n, call.order, call.fine ? 1024 : 9 * call.n);
    const auto curve = EngineCurve();
    SCOPED_TRACE(testing::Message() << "n " << call.n << " order " << call.order << " fine " << call.fine);
    EXPECT_GT(curve.first.size(), static_cast<size_t>(call.n));
    EXPECT_EQ(curve.first, expected.first);
    EXPECT_EQ(curve.second, expected.second);
  }
}

TEST_F(CurvesTest, EdgeLengthsRoundAsHypotRoundsThem) {
  // The whole-unit edge lengths that set the step count are those of
  // Round(hypot): at and beside halves, for the exact halves that round to
  // even, far out, tiny, and for values that are no number.
  auto expected = [](double dx, double dy) -> int64_t {
    const double d = std::hypot(dx, dy);
    return std::isfinite(d) ? platform::Round(std::min(d, 1e15)) : 0;
  };
  const double tiny = 1e-170, inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, double> cases[] = {
      {3, 4},      {0.5, 0},     {1.5, 0},   {2.5, 0},   {0, -2.5},       {0.3, 0.4},
      {1.5, 2},    {std::nextafter(2.5, 0.0), 0},        {std::nextafter(2.5, 3.0), 0},
      {1e14, 1e14}, {3e15, 1},   {1e200, 1}, {tiny, tiny}, {tiny, 1},     {0, 0},
      {inf, 1},    {nan, 1},     {-inf, nan}, {1e-101, 0}, {7.0710678118654755, 7.0710678118654755}};
  for (const auto& [dx, dy] : cases) EXPECT_EQ(RoundedDistance(dx, dy), expected(dx, dy)) << dx << ", " << dy;
  // Many distances close to halves, as the edges of shrinking outlines give.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> angle(0, 2 * M_PI), jitter(-1e-12, 1e-12);
  std::uniform_int_distribution<int> whole(0, 2000);
  for (int i = 0; i < 200000; ++i) {
    const double r = whole(rng) + 0.5 + jitter(rng) * (i % 2), a = angle(rng);
    const double dx = r * std::cos(a), dy = r * std::sin(a);
    ASSERT_EQ(RoundedDistance(dx, dy), expected(dx, dy)) << dx << ", " << dy;
  }
}

TEST_F(CurvesTest, SplineCoefficientsInterpolateWithZeroEndCurvature) {
  const TExtendedArray y = {0, 3, 1, 4, 2};
  TExtendedArray k;
  ComputeSplineCoefficients(y, k);
  ASSERT_EQ(k.size(), 16u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(static_cast<double>(EvaluateSpline(k, i)), y[i], 1e-12);
  EXPECT_NEAR(static_cast<double>(EvaluateSpline(k, 3.999999999)), static_cast<double>(y[4]), 1e-6);
  // Second derivative 0 at both ends: c of the last segment and the
  // curvature at s = 0 (2c - 6d of segment 0 at t = -1) vanish.
  EXPECT_NEAR(static_cast<double>(k[4 * 3 + 2]), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(2 * k[2] - 6 * k[3]), 0, 1e-12);
}

}  // namespace
