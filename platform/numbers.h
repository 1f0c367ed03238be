// Number rules shared by the whole program: rounding with halves to even,
// the system's decimal separator, number texts written with that separator,
// and number texts read with either separator.
//
// All conversions here are independent of the C library's locale (the Qt
// application sets it from the environment, so strtod and printf may expect
// a comma): they use std::to_chars / std::from_chars and the separator below.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Round to the nearest whole number, halves to even (Round(2.5) = 2).
// Values beyond the 64-bit range saturate and NaN gives 0, so damaged input
// can never make the conversion undefined.
inline int64_t Round(double v) {
  // Well inside the range, adding and taking away 1.5 * 2^52 rounds to the
  // nearest whole number, halves to even, as nearbyint does, without its call
  // (this sits on the painting paths of every object).
  if (std::fabs(v) < 2251799813685248.0) {  // 2^51
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    return static_cast<int64_t>((v + kShift) - kShift);
  }
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= 9223372036854775807.0) return INT64_MAX;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

// Raised by the number readers for a text that is no number.
class NumberFormatError : public std::runtime_error {
 public:
  explicit NumberFormatError(const std::string& text)
      : std::runtime_error("'" + text + "' ist kein gültiger Gleitkommawert") {}
};

// The system's decimal separator, '.' or ',' (from the system locale, the
// way formatting 9.9 shows it). Tests set it with SetDecimalSeparator.
char DecimalSeparator();
// Overrides the system's decimal separator ('.' or ','); 0 restores the
// system's own.
void SetDecimalSeparator(char separator);
// Resets the module: the system's separator applies again.
void ResetNumbers();

// Sets the C library's numbers to the "C" locale, once at start after the
// application object has set the C library's locale from the environment:
// then no library reads or writes a decimal comma on a German desktop. What
// the user sees keeps the system's separator (DecimalSeparator asks Qt's
// system locale, which follows the environment, not the C library).
void SetProgramLocale();

// Restores the C library's locale, as it was when made, when it goes: for
// calls into libraries that set it and leave it so (the DXF reader sets it
// all to "C").
class KeepCLocale {
 public:
  KeepCLocale();
  ~KeepCLocale();
  KeepCLocale(const KeepCLocale&) = delete;
  KeepCLocale& operator=(const KeepCLocale&) = delete;

 private:
  std::string saved_;
};

// The shortest general text of v with at most 15 significant digits and the
// given separator (0: the system's): 12, 2.5, 0.001, 1E20, 1E-6. Fixed
// notation while v has at most 15 digits before the separator and |v| is at
// least 0.00001, otherwise scientific ("1.5E20", "1E-6").
std::string FloatToText(double v, char separator = 0);

// v with exactly `decimals` decimals (0..18) and the given separator (0: the
// system's). v is first taken to `precision` significant digits (1..15), then
// rounded to the decimals with halves away from zero, as the classic
// fixed-point formatting does: FloatToTextFixed(2.675, 2) = "2.68",
// FloatToTextFixed(123456.789, 2, 0, 7) = "123456.80". Never "-0.00".
std::string FloatToTextFixed(double v, int decimals, char separator = 0, int precision = 15);

// Reads a number written with `separator` as decimal separator (0: the
// system's): optional blanks around it, a sign, digits with at most one
// separator, an optional exponent. No thousands separators, no "inf"/"nan".
// Returns false (value untouched) for a text that is no number or out of range.
bool TryStrToFloat(std::string_view text, double& value, char separator = 0);
// The same for a typed field, whose user may write "," or "." as decimal
// separator whatever the system's is.
bool TryStrToFloatPointOrComma(std::string text, double& value);

// Reads the number a text starts with, as files write it: optional white
// space, a sign, digits with at most one point, an optional exponent (what
// strtod reads in the "C" locale, without its hexadecimal, "inf" and "nan"
// forms). Returns how many characters it read; 0 (value untouched) when the
// text starts with no number or the number is out of range.
size_t ReadLeadingNumber(std::string_view text, double& value);

// Reads a number with "." or "," as decimal separator: the first occurrence
// of the separator that is not the system's is replaced by the system's, an
// empty text gives 0, and a text that is no number raises NumberFormatError.
// So "1,5" and "1.5" both read 1.5, "1.234,5" is no number.
double StrToFloatAnySeparator(std::string_view text);
// The same without an exception: false for a text that is no number.
bool TryStrToFloatAnySeparator(std::string_view text, double& value);

// Reads a whole decimal number (optional blanks around it, optional sign).
// False (value untouched) for a text that is no whole number or outside the
// range of int64_t.
bool TryStrToInt(std::string_view text, int64_t& value);

}  // namespace platform
