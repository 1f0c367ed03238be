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
  gSplineKnots.assign(std::max(2 * k, 0), 0);
  spline::FillKnots(gSplineKnots.data(), n, k, t);
}

void ComputeSplineBasis(int n, int k, double t) {
  std::vector<long double>& N = gSplineBasis;
  N.assign(std::max(k + 1, 1), 0.0L);
  if (static_cast<int>(gSplineKnots.size()) < 2 * k || k < 1) return;
  spline::FillBasis(gSplineKnots.data(), N.data(), n, k, t);
}

void EvaluateSplinePoint(int n, int k, double& X, double& Y, double t) {
  spline::SumPoint(gSplineBasis.data(), static_cast<int>(gSplineBasis.size()), gPointX, gPointY, n, k, t, X, Y);
}
