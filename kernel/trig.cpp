// Degree-based sine and cosine.
#include "kernel/trig.h"

#include <cmath>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// The x87 sine and cosine refuse operands of magnitude 2^63 and above; the
// program has always answered 0 for them, and for values that are no number.
constexpr long double kReducible = 9223372036854775808.0L;

long double ToRadians(float angle) { return static_cast<long double>(angle) * kPi / 180.0L; }

bool Reducible(long double radians) {
  return std::isfinite(radians) && std::fabs(radians) < kReducible;
}

}  // namespace

double SinDeg(float angle) {
  const long double r = ToRadians(angle);
  if (!Reducible(r)) return 0.0;
  return static_cast<double>(std::sin(r));
}

double CosDeg(float angle) {
  const long double r = ToRadians(angle);
  if (!Reducible(r)) return 0.0;
  return static_cast<double>(std::cos(r));
}
