// The B-spline basis recursion that the shared basis (gSplineBasis) and the
// curve evaluation with its knots and basis in local arrays both run, step
// for step in the same extended precision, so that a curve point is the same
// to the last bit whichever of them computes it.
#pragma once
#include <algorithm>
#include <cstdint>

// v / d for a knot difference d. The differences of a uniform knot vector
// are 1 or 2 almost always: dividing by 1 changes nothing and dividing by 2
// is the exact halving, so those skip the slow extended-precision division
// and give the very same value (styled curves take 1024 points each).
inline long double OverKnotDifference(long double v, int32_t d) {
  if (d == 1) return v;
  if (d == 2) return v * 0.5L;
  return v / static_cast<long double>(d);
}

// The basis N[0..k] of order k at parameter t of a curve of n + 1 points,
// from the knot window K[0..2k) of t's interval s = int(t). N holds zeros
// on entry and stays so when the first weight falls outside 0..k.
template <class TKnots, class TBasis>
void SplineBasisRecursion(const TKnots& K, TBasis& N, int n, int k, double t, int s) {
  int i0 = std::min(k - 1, n - s);
  if (i0 < 0 || i0 > k) return;
  N[i0] = 1.0L;
  const long double tt = t;
  for (int g = 2; g <= k; ++g) {
    if (i0 > 0) --i0;
    for (int o = i0; o <= k - 2; ++o) {
      const int32_t d1 = K[o + g - 1] - K[o];
      N[o] = d1 != 0 ? OverKnotDifference(tt - K[o], d1) * N[o] : 0.0L;
      const int32_t d2 = K[o + g] - K[o + 1];
      if (d2 != 0) N[o] += OverKnotDifference(K[o + g] - tt, d2) * N[o + 1];
    }
    // At the very end of the parameter range this knot difference is 0; the
    // term is then 0 like the others above.
    const int32_t d = K[k + g - 2] - K[k - 1];
    N[k - 1] = d != 0 ? OverKnotDifference(tt - K[k - 1], d) * N[k - 1] : 0.0L;
  }
}
