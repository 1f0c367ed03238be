// Number texts: the system's decimal separator, general and fixed-point
// formatting, and readers for either separator. Locale-free on purpose.
#include "platform/numbers.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

char gSeparatorOverride = 0;  // set by tests; 0 = ask the system
char gSystemSeparator = 0;    // the system's, looked up once

char Sep(char separator) { return separator ? separator : DecimalSeparator(); }

// The first `precision` significant digits of |v| (correctly rounded), with
// the decimal exponent of the first digit: v = 0.d1d2d3... * 10^(exp + 1).
struct Digits {
  bool negative = false;
  std::string digits;  // exactly `precision` digits, first one not '0' unless v == 0
  int exp = 0;
};

Digits SignificantDigits(double v, int precision) {
  Digits d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  size_t i = 0;
  if (!s.empty() && s[0] == '-') { d.negative = true; i = 1; }
  for (; i < s.size() && s[i] != 'e'; ++i)
    if (s[i] >= '0' && s[i] <= '9') d.digits += s[i];
  if (i < s.size()) d.exp = std::atoi(std::string(s.substr(i + 1)).c_str());
  return d;
}

// The text of a value of whole ten-thousandths (as lengths are kept), as
// FloatToText writes it, made from the integer; false for other values. The
// double nearest to a decimal of at most 15 digits gives that decimal back
// at 15 significant digits, and below 10^11 such a value is written without
// an exponent.
bool TenThousandthsText(double v, char sep, std::string& out) {
  if (!(std::fabs(v) < 1e11)) return false;
  const double scaled = std::nearbyint(v * 10000.0);
  if (scaled / 10000.0 != v) return false;
  const auto units = static_cast<int64_t>(std::fabs(scaled));
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, units).ptr;
  std::string all(static_cast<size_t>(std::max<std::ptrdiff_t>(5 - (end - digits), 0)), '0');
  all.append(digits, end);  // at least one digit before the four decimals
  size_t last = all.size();
  while (last > all.size() - 4 && all[last - 1] == '0') --last;
  out = scaled < 0 ? "-" : "";
  out.append(all, 0, all.size() - 4);
  if (last > all.size() - 4) {
    out += sep;
    out.append(all, all.size() - 4, last - (all.size() - 4));
  }
  return true;
}

bool AllZero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

std::string Trim(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && (t[a] == ' ' || t[a] == '\t')) ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
  return std::string(t.substr(a, b - a));
}

}  // namespace

char DecimalSeparator() {
  if (gSeparatorOverride) return gSeparatorOverride;
  if (!gSystemSeparator) {
    const QString point = QLocale::system().decimalPoint();
    gSystemSeparator = (point == QStringLiteral(",")) ? ',' : '.';
  }
  return gSystemSeparator;
}

void SetDecimalSeparator(char separator) {
  gSeparatorOverride = (separator == '.' || separator == ',') ? separator : 0;
}

void ResetNumbers() { gSeparatorOverride = 0; }

void SetProgramLocale() { std::setlocale(LC_NUMERIC, "C"); }

KeepCLocale::KeepCLocale() {
  const char* now = std::setlocale(LC_ALL, nullptr);
  saved_ = now ? now : "";
}

KeepCLocale::~KeepCLocale() {
  if (!saved_.empty()) std::setlocale(LC_ALL, saved_.c_str());
}

std::string FloatToText(double v, char separator) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";
  const char sep = Sep(separator);
  std::string tenThousandths;
  if (TenThousandthsText(v, sep, tenThousandths)) return tenThousandths;
  Digits d = SignificantDigits(v, 15);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string out = d.negative ? "-" : "";
  if (d.exp >= 15 || d.exp < -5) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += sep + d.digits.substr(1);
    out += 'E' + std::to_string(d.exp);
    return out;
  }
  if (d.exp < 0) {
    out += '0';
    out += sep;
    out += std::string(static_cast<size_t>(-d.exp - 1), '0') + d.digits;
    return out;
  }
  const size_t intDigits = static_cast<size_t>(d.exp) + 1;
  if (d.digits.size() <= intDigits) {
    out += d.digits + std::string(intDigits - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, intDigits);
    out += sep;
    out += d.digits.substr(intDigits);
  }
  return out;
}

std::string FloatToTextFixed(double v, int decimals, char separator, int precision) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  decimals = decimals < 0 ? 0 : (decimals > 18 ? 18 : decimals);
  precision = precision < 1 ? 1 : (precision > 15 ? 15 : precision);
  const char sep = Sep(separator);
  Digits d = SignificantDigits(v, precision);
  // Keep the digits down to 10^-decimals; round the rest away, halves up.
  // `kept` digits of d.digits stand before the cut; the value is then
  // kept-digits * 10^-decimals.
  const int keep = d.exp + 1 + decimals;
  std::string kept;
  if (keep >= static_cast<int>(d.digits.size())) {
    kept = d.digits + std::string(static_cast<size_t>(keep) - d.digits.size(), '0');
  } else if (keep >= 0) {
    kept = d.digits.substr(0, static_cast<size_t>(keep));
    if (d.digits[static_cast<size_t>(keep)] >= '5') {
      int i = static_cast<int>(kept.size()) - 1;
      while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
      if (i >= 0) ++kept[static_cast<size_t>(i)];
      else kept.insert(kept.begin(), '1');
    }
  }
  // One character, not a copied string literal: GCC 12 takes the copy for an
  // overflow it cannot rule out (-Wstringop-overflow) at -O3.
  if (kept.empty()) kept.assign(1, '0');
  // Pad so that there is at least one digit before the separator.
  if (kept.size() < static_cast<size_t>(decimals) + 1)
    kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
  // Drop superfluous leading zeros of the whole part.
  size_t lead = 0;
  while (lead + 1 + static_cast<size_t>(decimals) < kept.size() && kept[lead] == '0') ++lead;
  kept.erase(0, lead);
  std::string out = (d.negative && !AllZero(kept)) ? "-" : "";
  const size_t intDigits = kept.size() - static_cast<size_t>(decimals);
  out += kept.substr(0, intDigits);
  if (decimals > 0) {
    out += sep;
    out += kept.substr(intDigits);
  }
  return out;
}

bool TryStrToFloat(std::string_view text, double& value, char separator) {
  const char sep = Sep(separator);
  const std::string t = Trim(text);
  // Check the grammar ourselves and hand a plain "C" text to from_chars.
  std::string c;
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') c += '-';
    ++i;
  }
  int mantissaDigits = 0;
  bool seenSep = false;
  for (; i < t.size(); ++i) {
    const char ch = t[i];
    if (ch >= '0' && ch <= '9') { c += ch; ++mantissaDigits; }
    else if (ch == sep && !seenSep) { c += '.'; seenSep = true; }
    else break;
  }
  if (mantissaDigits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
    int expDigits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++expDigits) c += t[i];
    if (expDigits == 0) return false;
  }
  if (i != t.size()) return false;
  double v = 0;
  auto res = std::from_chars(c.data(), c.data() + c.size(), v);
  if (res.ec != std::errc() || res.ptr != c.data() + c.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

size_t ReadLeadingNumber(std::string_view text, double& value) {
  const auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // A digit, or a point and a digit, must follow: from_chars would also
  // take "inf" and "nan", and "+-1" is no number.
  if (!digit(i) && !(i < text.size() && text[i] == '.' && digit(i + 1))) return 0;
  const size_t from = text[start] == '+' ? start + 1 : start;
  double v = 0;
  const auto res = std::from_chars(text.data() + from, text.data() + text.size(), v, std::chars_format::general);
  if (res.ec != std::errc() || !std::isfinite(v)) return 0;
  value = v;
  return static_cast<size_t>(res.ptr - text.data());
}

bool TryStrToFloatPointOrComma(std::string text, double& value) {
  std::replace(text.begin(), text.end(), ',', '.');
  return TryStrToFloat(text, value, '.');
}

bool TryStrToFloatAnySeparator(std::string_view text, double& value) {
  const char sep = DecimalSeparator();
  const char other = sep == '.' ? ',' : '.';
  std::string t(text);
  if (size_t p = t.find(other); p != std::string::npos) t[p] = sep;
  if (t.empty()) {
    value = 0;
    return true;
  }
  return TryStrToFloat(t, value, sep);
}

double StrToFloatAnySeparator(std::string_view text) {
  double v = 0;
  if (!TryStrToFloatAnySeparator(text, v)) throw NumberFormatError(std::string(text));
  return v;
}

bool TryStrToInt(std::string_view text, int64_t& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (*first == '+') {
    ++first;
    if (first == last || *first == '-') return false;
  }
  int64_t v = 0;
  auto res = std::from_chars(first, last, v, 10);
  if (res.ec != std::errc() || res.ptr != last) return false;
  value = v;
  return true;
}

}  // namespace platform
