// The B-spline steps shared by the evaluation on the program-wide knot and
// basis vectors (kernel/geometry_spline.cpp) and the curve sampler that keeps
// them in local arrays (kernel/curves.cpp): one body each, so both give the
// same point to the last bit.
#pragma once
#include <algorithm>
#include <cstdint>

namespace spline {

// v / d for a knot difference d. The differences of a uniform knot vector
// are 1 or 2 almost always: dividing by 1 changes nothing and dividing by 2
// is the exact halving, so those skip the slow extended-precision division
// and give the very same value (styled curves take 1024 points each).
inline long double Over(long double v, int32_t d) {
  if (d == 1) return v;
  if (d == 2) return v * 0.5L;
  return v / static_cast<long double>(d);
}

// The 2k knots of the window at parameter t into K.
inline void FillKnots(int32_t* K, int n, int k, long double t) {
  const int s = static_cast<int>(t);  // truncated
  const int m = std::min(2 * k, n - s);
  int e = t > k ? s - k + 1 : 1;
  for (int i = 0; i < 2 * k; ++i) {
    if (i < k - s) {
      K[i] = 0;
    } else {
      K[i] = e;
      if (i <= m) ++e;
    }
  }
}

// The basis N[0..k] at t over the knots K (Cox-de Boor); N comes zeroed.
inline void FillBasis(const int32_t* K, long double* N, int n, int k, double t) {
  const int s = static_cast<int>(t);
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

// The weighted sum of the control points s+1.. of the point lists px, py
// with the first count entries of the basis N.
inline void SumPoint(const long double* N, int count, const double* px, const double* py, int n, int k,
                     double t, double& X, double& Y) {
  const int s = static_cast<int>(t);
  const int h = std::min(n, s + k - 1);
  X = 0.0;
  Y = 0.0;
  for (int j = 0; j <= h - s && j < count; ++j) {
    X = static_cast<double>(X + N[j] * px[s + j + 1]);
    Y = static_cast<double>(Y + N[j] * py[s + j + 1]);
  }
}

}  // namespace spline
