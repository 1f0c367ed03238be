// Imperial notation of lengths: whole units with a power-of-two fraction, or
// feet and inches.
#include "kernel/dimformat.h"

#include <cstdlib>

#include "kernel/dimensions_store.h"
#include "kernel/lengthunits.h"
#include "state/settings.h"
#include "platform/numbers.h"

namespace {

// n / d reduced by halving both while n is even; n >= 1.
void Reduce(int64_t& n, int64_t& d) {
  while (n % 2 == 0 && d > 1) {
    n /= 2;
    d /= 2;
  }
}

}  // namespace

std::string FormatLengthFraction(int64_t value) {
  int64_t whole = value / 10000;
  int64_t fraction = value - whole * 10000;
  // A fraction within a thousandth of a unit of the next whole carries; one
  // within a thousandth of zero is dropped (the limits are strict).
  if (10000 - fraction < 10) {
    fraction = 0;
    ++whole;
  }
  if (std::llabs(fraction) < 10) fraction = 0;

  std::string text = whole >= 1 ? std::to_string(whole) : std::string();
  int64_t denominator = 4;
  if (DimensionWorkingSet.Decimals == 1) denominator = 16;
  if (DimensionWorkingSet.Decimals == 2) denominator = 64;
  if (DimensionWorkingSet.Decimals == 3) denominator = 256;

  if (gUnitIndex != kUnitFeet) {
    int64_t n = platform::Round(static_cast<double>(denominator) * fraction / 10000.0);
    if (n >= 1) {
      Reduce(n, denominator);
      if (n == 1 && denominator == 1)
        text = std::to_string(whole + 1);
      else
        text.append(" ").append(std::to_string(n)).append("/").append(std::to_string(denominator));
    }
  } else {
    if (whole >= 1) text += "'-";
    if (fraction > 0) {
      const int64_t inches = fraction * 12;  // ten-thousandths of an inch
      const int64_t wholeInches = inches / 10000;
      const int64_t inchFraction = inches - wholeInches * 10000;
      const std::size_t inchAt = text.size();
      if (wholeInches >= 1) text += std::to_string(wholeInches);
      int64_t n = platform::Round(static_cast<double>(denominator) * inchFraction / 10000.0);
      if (n >= 1) {
        Reduce(n, denominator);
        if (n == 1 && denominator == 1)
          text = text.substr(0, inchAt) + std::to_string(wholeInches + 1);
        else
          text.append(" ").append(std::to_string(n)).append("/").append(std::to_string(denominator));
      }
      text += '"';
    }
  }
  return text.empty() ? "0" : text;
}
