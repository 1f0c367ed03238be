// B-spline evaluation for spline and Bézier objects: the knot window, the
// basis functions (Cox-de Boor) and the weighted sum of the control points
// at one parameter value, on the clamped uniform knot vector of order k over
// the control points 1..n+1 of the point buffer.
#include <algorithm>
#include <cmath>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/splinebasis.h"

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

void ComputeSplineBasis(int n, int k, double t) {
  const int s = static_cast<int>(t);
  const std::vector<int32_t>& K = gSplineKnots;
  std::vector<long double>& N = gSplineBasis;
  N.assign(std::max(k + 1, 1), 0.0L);
  if (static_cast<int>(K.size()) < 2 * k || k < 1) return;
  SplineBasisRecursion(K, N, n, k, t, s);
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
