// B-spline evaluation for spline and Bézier objects: the knot window, the
// basis functions (Cox-de Boor) and the weighted sum of the control points
// at one parameter value, on the clamped uniform knot vector of order k over
// the control points 1..n+1 of the point buffer.
#include <algorithm>
#include <cmath>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"

void BuildSplineKnotVector(int n, int k, long double t) {
  const int s = static_cast<int>(t);  // truncated
  const int m = std::min(2 * k, n - s);
  int e = t > k ? s - k + 1 : 1;
  gSplineKnots.assign(std::max(2 * k, 0), 0);
  for (int i = 0; i < 2 * k; ++i) {
    if (i < k - s) {
      gSplineKnots[i] = 0;
    } else {
      gSplineKnots[i] = e;
      if (i <= m) ++e;
    }
  }
}

namespace {

// v / d for a knot difference d. The differences of a uniform knot vector
// are 1 or 2 almost always: dividing by 1 changes nothing and dividing by 2
// is the exact halving, so those skip the slow extended-precision division
// and give the very same value (styled curves take 1024 points each).
inline long double Over(long double v, int32_t d) {
  if (d == 1) return v;
  if (d == 2) return v * 0.5L;
  return v / static_cast<long double>(d);
}

}  // namespace

void ComputeSplineBasis(int n, int k, double t) {
  const int s = static_cast<int>(t);
  const std::vector<int32_t>& K = gSplineKnots;
  std::vector<long double>& N = gSplineBasis;
  N.assign(std::max(k + 1, 1), 0.0L);
  if (static_cast<int>(K.size()) < 2 * k || k < 1) return;
  int i0 = std::min(k - 1, n - s);
  if (i0 < 0 || i0 > k) return;
  N[i0] = 1.0L;
  const long double tt = t;
  for (int g = 2; g <= k; ++g) {
    if (i0 > 0) --i0;
    for (int o = i0; o <= k - 2; ++o) {
      const int32_t d1 = K[o + g - 1] - K[o];
      N[o] = d1 != 0 ? Over(tt - K[o], d1) * N[o] : 0.0L;
      const int32_t d2 = K[o + g] - K[o + 1];
      if (d2 != 0) N[o] += Over(K[o + g] - tt, d2) * N[o + 1];
    }
    // At the very end of the parameter range this knot difference is 0; the
    // term is then 0 like the others above.
    const int32_t d = K[k + g - 2] - K[k - 1];
    N[k - 1] = d != 0 ? Over(tt - K[k - 1], d) * N[k - 1] : 0.0L;
  }
}

void EvaluateSplinePoint(int n, int k, double& X, double& Y, double t) {
  const int s = static_cast<int>(t);
  const int h = std::min(n, s + k - 1);
  X = 0.0;
  Y = 0.0;
  for (int j = 0; j <= h - s && j < static_cast<int>(gSplineBasis.size()); ++j) {
    X = static_cast<double>(X + gSplineBasis[j] * gPointX[s + j + 1]);
    Y = static_cast<double>(Y + gSplineBasis[j] * gPointY[s + j + 1]);
  }
}
