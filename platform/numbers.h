// Number rules shared by the whole program: rounding with halves to even,
// the system's decimal separator, and number texts with either separator.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace platform {

// Round to the nearest whole number, halves to even (Round(2.5) = 2).
inline int64_t Round(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

}  // namespace platform
