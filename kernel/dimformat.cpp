// Imperial notation of lengths: whole units with a power-of-two fraction, or
// feet and inches.
#include "kernel/dimformat.h"

#include <cstdint>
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
  // A negative length keeps its sign: the magnitude is written and the minus
  // put in front (a fraction below one unit then loses its leading blank).
  if (value < 0) {
    if (value == INT64_MIN) ++value;
    std::string text = FormatLengthFraction(-value);
    if (text == "0") return text;
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return "-" + text;
  }
  int64_t whole = value / 10000;
  int64_t fraction = value - whole * 10000;
  // A fraction within a thousandth of a unit of the next whole carries; one
  // within a thousandth of zero is dropped (the limits are strict).
  if (10000 - fraction < 10) {
    fraction = 0;
    ++whole;
  }
  if (std::llabs(fraction) < 10) fraction = 0;

  int64_t denominator = 4;
  if (DimensionWorkingSet.Decimals == 1) denominator = 16;
  if (DimensionWorkingSet.Decimals == 2) denominator = 64;
  if (DimensionWorkingSet.Decimals == 3) denominator = 256;

  std::string text;
  if (gUnitIndex != kUnitFeet) {
    text = whole >= 1 ? std::to_string(whole) : std::string();
    int64_t n = platform::Round(static_cast<double>(denominator) * fraction / 10000.0);
    if (n >= 1) {
      Reduce(n, denominator);
      if (n == 1 && denominator == 1)
        text = std::to_string(whole + 1);
      else
        text.append(" ").append(std::to_string(n)).append("/").append(std::to_string(denominator));
    }
  } else {
    // Inches and their fraction first, so that an inch count that rounds up
    // to twelve carries into the feet.
    int64_t wholeInches = 0;
    int64_t n = 0;
    if (fraction > 0) {
      const int64_t inches = fraction * 12;  // ten-thousandths of an inch
      wholeInches = inches / 10000;
      const int64_t inchFraction = inches - wholeInches * 10000;
      n = platform::Round(static_cast<double>(denominator) * inchFraction / 10000.0);
      if (n >= 1) {
        Reduce(n, denominator);
        if (n == 1 && denominator == 1) {
          ++wholeInches;
          n = 0;
        }
      }
      if (wholeInches >= 12) {
        ++whole;
        wholeInches -= 12;
      }
    }
    if (whole >= 1) text = std::to_string(whole) + "'-";
    // An inch part that rounds to nothing writes no lone inch sign.
    if (wholeInches >= 1 || n >= 1) {
      if (wholeInches >= 1) text += std::to_string(wholeInches);
      if (n >= 1) text.append(" ").append(std::to_string(n)).append("/").append(std::to_string(denominator));
      text += '"';
    }
  }
  return text.empty() ? "0" : text;
}

int64_t RoundToDecimals(int64_t value, int decimals) {
  if (decimals < 0 || decimals > 3) return value;
  double step = 1.0;
  for (int k = decimals; k < 4; ++k) step *= 10.0;
  // Multiplied back in floating point: the saturating Round keeps the result
  // inside the range where an integer product would overflow.
  return platform::Round(static_cast<double>(platform::Round(static_cast<double>(value) / step)) *
                         step);
}
