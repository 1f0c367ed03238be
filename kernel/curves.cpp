// The curve engine: B-spline and natural-spline evaluation of a point list
// into the curve output list.
#include "kernel/curves.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "state/export.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/splinebasis.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "state/drawingmodes.h"

namespace {

// RoundedDistance. The square root of the sum of squares is within a few
// units in the last place of hypot, so its rounding is the same unless it
// lies that close to a half; only those, and sums that might overflow or
// lose their small part, are left to hypot itself (several times slower).
inline int64_t EdgeLength(double dx, double dy) {
  const double sum = dx * dx + dy * dy;
  if (sum > 1.0e-200 && sum < 1.0e28) {
    const double d = std::sqrt(sum);
    // d lies below 2^52: adding and taking away 2^52 rounds it to the
    // nearest whole number, halves to even, as Round does.
    constexpr double kWhole = 4503599627370496.0;  // 2^52
    const double nearest = (d + kWhole) - kWhole;
    if (std::fabs(std::fabs(d - nearest) - 0.5) > 1.0e-9 * (d + 1.0)) return static_cast<int64_t>(nearest);
  }
  const double d = std::hypot(dx, dy);
  return std::isfinite(d) ? platform::Round(std::min(d, 1e15)) : 0;
}

}  // namespace

int64_t RoundedDistance(double dx, double dy) { return EdgeLength(dx, dy); }

namespace {

// The number of parameter steps for n input points (n >= 1).
int64_t CurveStepCount(int n, int16_t lineStyle) {
  // Dashes and glyphs follow a finely sampled curve.
  if (lineStyle > 1) return 1024;
  // The export takes a count by the points alone.
  if (gDxfExportMode != 0) return std::min<int64_t>(gDxfSplineMode == 1 ? 9 * n : 27 * n, 1000);
  int64_t steps;
  if (gFineCurveSteps == 0) {
    steps = n;
  } else {
    // The length of the control polygon in whole units decides the density.
    double length = 0.0;
    for (int i = 1; i < n; ++i)
      length += static_cast<double>(EdgeLength(gPointX[i + 1] - gPointX[i], gPointY[i + 1] - gPointY[i]));
    steps = static_cast<int64_t>(std::min(length, 1e15));
    if (gCurveFullSteps == 0) {
      steps /= 4;
      if (gPreviewDrawing != 0 || gFineCurveSteps == 1) steps /= 2;
    }
    steps = std::min<int64_t>(steps, 1000);
    if (gPreviewDrawing != 0 && gDrawingMode == kModeSpline) steps = std::min<int64_t>(steps, 100);
    if (steps < 2 * n) steps = 2 * n;
  }
  return steps;
}

// Appends a curve point unless the list is full (the last slot stays free for
// the end point).
void StoreCurvePoint(int32_t& count, double x, double y) {
  if (count >= kCurvePointCapacity - 1) return;
  ++count;
  gCurvePointX[count] = x;
  gCurvePointY[count] = y;
}

// The largest order the evaluation below keeps on the stack.
constexpr int kLocalOrderLimit = 8;

// The basis of one point of the B-spline at parameter t: the knot window
// and the basis of BuildSplineKnotVector and ComputeSplineBasis, step for
// step and with the same extended-precision arithmetic, so that the point
// is the same to the last bit; only the knots and the basis stay in local
// arrays instead of the shared vectors. Gives the first point index s and
// the number of weights N[0..terms) the point takes. 1 <= k <=
// kLocalOrderLimit.
void BSplineBasis(int n, int k, double t, int& s, int& terms, long double (&N)[kLocalOrderLimit + 1]) {
  int32_t K[2 * kLocalOrderLimit];
  s = static_cast<int>(t);
  {
    const int m = std::min(2 * k, n - s);
    int e = static_cast<long double>(t) > k ? s - k + 1 : 1;
    for (int i = 0; i < 2 * k; ++i) {
      if (i < k - s) {
        K[i] = 0;
      } else {
        K[i] = e;
        if (i <= m) ++e;
      }
    }
  }
  for (int i = 0; i <= k; ++i) N[i] = 0.0L;
  SplineBasisRecursion(K, N, n, k, t, s);
  const int h = std::min(n, s + k - 1);
  terms = std::max(0, std::min(h - s, k) + 1);
}

// The weighted sum of EvaluateSplinePoint over the points s + 1 ..
// s + terms, in its order and precision.
inline void BSplineSum(int s, int terms, const long double* N, double& X, double& Y) {
  X = 0.0;
  Y = 0.0;
  for (int j = 0; j < terms; ++j) {
    X = static_cast<double>(X + N[j] * gPointX[s + j + 1]);
    Y = static_cast<double>(Y + N[j] * gPointY[s + j + 1]);
  }
}

// BSplineSum of three points (every point of an order-3 curve but its
// ends), written out: the same operations in the same order, so the same
// bits, with the weights kept in registers instead of reloaded per term.
inline void BSplineSum3(int s, const long double* N, double& X, double& Y) {
  const double* px = gPointX + s + 1;
  const double* py = gPointY + s + 1;
  const long double n0 = N[0], n1 = N[1], n2 = N[2];
  double x = static_cast<double>(0.0 + n0 * px[0]);
  double y = static_cast<double>(0.0 + n0 * py[0]);
  x = static_cast<double>(x + n1 * px[1]);
  y = static_cast<double>(y + n1 * py[1]);
  X = static_cast<double>(x + n2 * px[2]);
  Y = static_cast<double>(y + n2 * py[2]);
}

// The bases of the curves evaluated lately, one per parameter step up to
// where the parameter leaves the curve. A basis depends on the point count,
// the order and the step count only, never on the points, so the next curve
// of the same three (a redraw of many like splines, the steps of a spline
// gradient, whose step count falls as its outline shrinks) takes them from
// here instead of working them out again.
struct TBasisTable {
  std::vector<int32_t> start, terms;
  std::vector<long double> weights;  // `order` per step
};

// Longer tables are not kept: their curves are worked out point by point.
constexpr int64_t kBasisTableSteps = 4096;
// The tables kept hold at most this many weights together (a few MB); when
// a new one would pass it, the old ones are dropped.
constexpr size_t kBasisWeightsKept = size_t(1) << 18;

const TBasisTable& BasisTable(int n, int order, int64_t steps, double du) {
  static std::unordered_map<uint64_t, TBasisTable> tables;
  static size_t weightsKept = 0;
  // n < 2^16 (the input limit), order <= kLocalOrderLimit, steps <= kBasisTableSteps.
  const uint64_t key = (uint64_t(uint32_t(n)) << 32) | (uint64_t(uint32_t(order)) << 16) | uint64_t(steps);
  if (const auto found = tables.find(key); found != tables.end()) return found->second;
  TBasisTable table;
  for (int64_t j = 0; j <= steps; ++j) {
    const double u = static_cast<double>(j) * du;
    if (!(u < n - 1)) break;
    long double N[kLocalOrderLimit + 1];
    int s = 0, terms = 0;
    BSplineBasis(n, order, u, s, terms, N);
    table.start.push_back(s);
    table.terms.push_back(terms);
    table.weights.insert(table.weights.end(), N, N + order);
  }
  if (weightsKept + table.weights.size() > kBasisWeightsKept) {
    tables.clear();
    weightsKept = 0;
  }
  weightsKept += table.weights.size();
  return tables.emplace(key, std::move(table)).first->second;
}

void EvaluateBSpline(int n, int order, int64_t steps, int32_t& count) {
  const double du = static_cast<double>(n - order + 2) / static_cast<double>(steps);
  const bool local = order >= 1 && order <= kLocalOrderLimit;
  if (local && steps <= kBasisTableSteps) {
    const TBasisTable& table = BasisTable(n, order, steps, du);
    for (size_t j = 0; j < table.start.size(); ++j) {
      double x = 0.0, y = 0.0;
      const long double* N = &table.weights[j * static_cast<size_t>(order)];
      if (table.terms[j] == 3) BSplineSum3(table.start[j], N, x, y);
      else BSplineSum(table.start[j], table.terms[j], N, x, y);
      // A repeated point adds nothing.
      if (x == gCurvePointX[count] && y == gCurvePointY[count]) continue;
      StoreCurvePoint(count, x, y);
    }
    return;
  }
  for (int64_t j = 0; j <= steps; ++j) {
    const double u = static_cast<double>(j) * du;
    if (!(u < n - 1)) break;
    double x = 0.0, y = 0.0;
    if (local) {
      long double N[kLocalOrderLimit + 1];
      int s = 0, terms = 0;
      BSplineBasis(n, order, u, s, terms, N);
      BSplineSum(s, terms, N, x, y);
    } else {
      BuildSplineKnotVector(n, order, u);
      ComputeSplineBasis(n, order, u);
      EvaluateSplinePoint(n, order, x, y, u);
    }
    // A repeated point adds nothing.
    if (x == gCurvePointX[count] && y == gCurvePointY[count]) continue;
    StoreCurvePoint(count, x, y);
  }
}

void EvaluateNaturalSpline(int n, int64_t steps, int32_t& count) {
  if (n <= 2) return;
  try {
    TExtendedArray xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      xs[static_cast<std::size_t>(i)] = gPointX[i + 1];
      ys[static_cast<std::size_t>(i)] = gPointY[i + 1];
    }
    TExtendedArray cx, cy;
    ComputeSplineCoefficients(xs, cx);
    ComputeSplineCoefficients(ys, cy);
    const long double h = static_cast<long double>(n - 1) / static_cast<long double>(steps);
    for (int64_t j = 1;; ++j) {
      const long double s = static_cast<long double>(j) * h;
      if (!(s < n - 1)) break;
      StoreCurvePoint(count, static_cast<double>(EvaluateSpline(cx, s)),
                      static_cast<double>(EvaluateSpline(cy, s)));
    }
  } catch (...) {
    // The points stored so far stay: the curve is only shorter.
  }
}

}  // namespace

void ComputeSplineCoefficients(const TExtendedArray& values, TExtendedArray& coefficients) {
  const std::size_t L = values.size();
  std::size_t m = L >= 1 ? L - 1 : 0;
  if (m < 2) m = 2;
  // Values beyond the list read as the last value (the callers pass at least three).
  auto y = [&](std::size_t i) -> long double {
    if (L == 0) return 0.0L;
    return values[std::min(i, L - 1)];
  };
  std::vector<long double> R(m - 1, 0.0L), G(m - 1, 0.0L), W(m - 1, 0.0L);
  // The general system also for three values: a smooth curve through them.
  for (std::size_t i = 0; i + 2 <= m; ++i) R[i] = 3.0L * (y(i) - 2.0L * y(i + 1) + y(i + 2));
  // Tridiagonal system with 4 on the diagonal and 1 beside it.
  long double v = 4.0L;
  G[0] = R[0] / 4.0L;
  for (std::size_t i = 1; i + 2 <= m; ++i) {
    W[i] = 1.0L / v;
    v = 4.0L - W[i];
    G[i] = (R[i] - G[i - 1]) / v;
  }
  for (std::size_t i = m - 2; i-- > 0;) G[i] -= W[i + 1] * G[i + 1];

  coefficients.assign(4 * m, 0.0L);
  auto c = [&](std::size_t i) { return i + 2 <= m ? G[i] : 0.0L; };
  for (std::size_t i = 0; i < m; ++i) {
    long double* k = &coefficients[4 * i];  // a, b, c, d
    k[0] = y(i + 1);
    k[2] = c(i);
    if (i == 0) {
      k[3] = c(0) / 3.0L;
      k[1] = 2.0L / 3.0L * c(0) + (y(1) - y(0));
    } else {
      k[3] = (c(i) - c(i - 1)) / 3.0L;
      k[1] = (2.0L * c(i) + c(i - 1)) / 3.0L + (y(i + 1) - y(i));
    }
  }
}

long double EvaluateSpline(const TExtendedArray& coefficients, long double s) {
  const std::size_t segments = coefficients.size() / 4;
  if (segments == 0) return 0.0L;
  long double whole = std::trunc(s);
  if (whole < 0) whole = 0;
  std::size_t i = static_cast<std::size_t>(whole);
  if (i >= segments) i = segments - 1;
  const long double t = s - static_cast<long double>(i) - 1.0L;
  const long double* k = &coefficients[4 * i];
  return ((k[3] * t + k[2]) * t + k[1]) * t + k[0];
}

void DrawPolylinePrimitive(platform::Canvas* canvas, int n, int order, int16_t pen,
                           int16_t lineStyle, int32_t colour, const std::string& hatchName,
                           uint8_t outline, int32_t fillColour, uint8_t alpha, int mode) {
  ++gCurveEvaluationCount;
  if (n > kCurveInputLimit) n = kCurveInputLimit;
  if (n < 1) {
    gCurvePointCount = 0;
    return;
  }
  if (gPreviewDrawing != 0) lineStyle = 1;
  // The last point doubled: the B-spline then ends exactly on it.
  gPointX[n + 1] = gPointX[n];
  gPointY[n + 1] = gPointY[n];

  const int64_t steps = CurveStepCount(n, lineStyle);
  int32_t count = 1;
  gCurvePointX[1] = gPointX[1];
  gCurvePointY[1] = gPointY[1];
  if (mode == 0)
    EvaluateBSpline(n, order, steps, count);
  else
    EvaluateNaturalSpline(n, steps, count);
  ++count;
  gCurvePointX[count] = gPointX[n];
  gCurvePointY[count] = gPointY[n];

  // Every evaluated point is a real point, also one at (0, 0).
  gCurvePointCount = count;

  // A filled curve hands its outline on through the first point buffer.
  if (lineStyle < 0) {
    for (int32_t i = 1; i <= gCurvePointCount; ++i) {
      gPointX[i] = gCurvePointX[i];
      gPointY[i] = gCurvePointY[i];
    }
  }
}

void DrawSplineCurve(platform::Canvas* canvas, int n, int order, int16_t pen, int16_t lineStyle,
                     int32_t colour, const std::string& hatchName, uint8_t outline,
                     int32_t fillColour, uint8_t alpha, int mode) {
  DrawPolylinePrimitive(canvas, n, order, pen, lineStyle, colour, hatchName, outline, fillColour,
                        alpha, mode);
}

void DrawBezierCurve(platform::Canvas* canvas, int16_t pen, double x1, double y1, double x2,
                     double y2, double x3, double y3, double x4, double y4, int16_t lineStyle,
                     int32_t colour, const std::string& hatchName, uint8_t outline,
                     int32_t fillColour, uint8_t alpha) {
  gPointX[1] = x1;
  gPointY[1] = y1;
  gPointX[2] = x2;
  gPointY[2] = y2;
  gPointX[3] = x3;
  gPointY[3] = y3;
  gPointX[4] = x4;
  gPointY[4] = y4;
  DrawPolylinePrimitive(canvas, 4, 3, pen, lineStyle, colour, hatchName, outline, fillColour, alpha,
                        0);
}

void ResetCurves() {
  gCurvePointsOnly = 0;
  gCurvePointCount = 0;
  gCurveEvaluationCount = 0;
  gFineCurveSteps = 1;
  gCurveFullSteps = 0;
  gDxfSplineMode = 1;
}
