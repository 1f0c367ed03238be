// Degree-based sine and cosine.
#include "kernel/trig.h"

#include <cmath>
#include <math.h>  // sincosl
#include <cstdint>
#include <cstring>
#include <numbers>

namespace {

// The x87 sine and cosine refuse operands of magnitude 2^63 and above; the
// program has always answered 0 for them, and for values that are no number.
constexpr long double kReducible = 9223372036854775808.0L;

long double ToRadians(float angle) {
  return static_cast<long double>(angle) * std::numbers::pi_v<long double> / 180.0L;
}

bool Reducible(long double radians) {
  return std::isfinite(radians) && std::fabs(radians) < kReducible;
}

double ComputeSin(float angle) {
  const long double r = ToRadians(angle);
  if (!Reducible(r)) return 0.0;
  return static_cast<double>(std::sin(r));
}

double ComputeCos(float angle) {
  const long double r = ToRadians(angle);
  if (!Reducible(r)) return 0.0;
  return static_cast<double>(std::cos(r));
}

// The extended-precision sine and cosine are slow beyond 45 degrees, and the
// painters ask for the same few angles again and again (a dimension line's
// direction, its normal, the turned-back direction, text angles). The last
// values are kept per angle, by the angle's bits, in a small table per thread:
// a value from the table is the very value the computation gives.
struct TAngleMemo {
  static constexpr int kSize = 64;
  uint32_t key[kSize];
  double value[kSize];
  bool used[kSize] = {};
};

template <double (*Compute)(float)>
double Memoized(TAngleMemo& memo, float angle) {
  uint32_t bits = 0;
  std::memcpy(&bits, &angle, sizeof bits);
  const uint32_t slot = (bits * 2654435761u) >> 26;  // 0..63
  if (memo.used[slot] && memo.key[slot] == bits) return memo.value[slot];
  const double v = Compute(angle);
  memo.key[slot] = bits;
  memo.value[slot] = v;
  memo.used[slot] = true;
  return v;
}

thread_local TAngleMemo gSinMemo, gCosMemo;

}  // namespace

double SinDeg(float angle) { return Memoized<ComputeSin>(gSinMemo, angle); }

void SinAndCosDeg(float angle, double& s, double& c) {
  uint32_t bits = 0;
  std::memcpy(&bits, &angle, sizeof bits);
  const uint32_t slot = (bits * 2654435761u) >> 26;  // as Memoized
  TAngleMemo& sm = gSinMemo;
  TAngleMemo& cm = gCosMemo;
  if (sm.used[slot] && sm.key[slot] == bits && cm.used[slot] && cm.key[slot] == bits) {
    s = sm.value[slot];
    c = cm.value[slot];
    return;
  }
  const long double r = ToRadians(angle);
  if (!Reducible(r)) {
    s = c = 0.0;
  } else {
    // sincosl reduces the argument once and then runs the very kernels of
    // sinl and cosl: the same values as the two calls.
    long double sl = 0, cl = 0;
    sincosl(r, &sl, &cl);
    s = static_cast<double>(sl);
    c = static_cast<double>(cl);
  }
  sm.key[slot] = cm.key[slot] = bits;
  sm.value[slot] = s;
  cm.value[slot] = c;
  sm.used[slot] = cm.used[slot] = true;
}

double CosDeg(float angle) { return Memoized<ComputeCos>(gCosMemo, angle); }
