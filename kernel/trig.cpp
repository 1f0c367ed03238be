// Degree-based sine and cosine.
#include "kernel/trig.h"

#include <cmath>
#include <math.h>  // sincosl
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <memory>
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

// The extended-precision sine and cosine are slow beyond 45 degrees, and the
// painters ask for the same angles again and again (a dimension line's
// direction, its normal, the turned-back direction, text angles, redraw
// after redraw), mostly both the sine and the cosine of one angle. The values
// are kept per angle, by the angle's bits, in a table per thread, both at
// once: sincosl reduces the argument once and then runs the very kernels of
// sinl and cosl, so a value from the table is the very value either gives.
// The table holds the angles of a large drawing's turned texts and
// dimensions; it is made on a thread's first call.
struct TAngleSlot {
  uint32_t key = 0;
  bool used = false;
  double sin = 0, cos = 0;
};
constexpr int kSlotBits = 14;
thread_local std::unique_ptr<TAngleSlot[]> gAngleMemo;

const TAngleSlot& SlotOf(float angle) {
  if (!gAngleMemo) gAngleMemo = std::make_unique<TAngleSlot[]>(std::size_t{1} << kSlotBits);
  uint32_t bits = 0;
  std::memcpy(&bits, &angle, sizeof bits);
  TAngleSlot& slot = gAngleMemo[(bits * 2654435761u) >> (32 - kSlotBits)];
  if (slot.used && slot.key == bits) return slot;
  const long double r = ToRadians(angle);
  long double s = 0, c = 0;
  if (Reducible(r)) sincosl(r, &s, &c);
  slot = {bits, true, static_cast<double>(s), static_cast<double>(c)};
  return slot;
}

}  // namespace

double SinDeg(float angle) { return SlotOf(angle).sin; }

double CosDeg(float angle) { return SlotOf(angle).cos; }

void SinAndCosDeg(float angle, double& s, double& c) {
  const TAngleSlot& slot = SlotOf(angle);
  s = slot.sin;
  c = slot.cos;
}
