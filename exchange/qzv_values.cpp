// The value helpers of the exchange format.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "exchange/qzv.h"

std::string BoolToQzvText(bool value) { return value ? "-1" : "0"; }

static long ParseQzvInteger(const std::string& text) {
  std::size_t pos = 0;
  std::string t = text;
  while (!t.empty() && (t.back() == ' ' || t.back() == '\r')) t.pop_back();
  const long v = std::stol(t, &pos);  // throws std::invalid_argument
  if (pos != t.size()) throw std::invalid_argument("no integer: " + text);
  return v;
}

bool QzvTextToBool(const std::string& text) { return ParseQzvInteger(text) != 0; }

double StrToFloatAnySeparator(const std::string& text) {
  // The program's own notation uses the point; a comma written by a system
  // with the other convention is taken as the decimal separator, once.
  std::string t = text;
  while (!t.empty() && (t.back() == ' ' || t.back() == '\r')) t.pop_back();
  if (t.empty()) return 0.0;
  const std::size_t comma = t.find(',');
  if (comma != std::string::npos) t[comma] = '.';
  // from_chars does not depend on the process locale.
  const char* first = t.data();
  if (*first == '+') ++first;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
    throw std::invalid_argument("no real: " + text);
  return v;
}

std::string QzvRealText(double value) {
  if (value == 0.0) return "0";
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  (void)ec;
  std::string s(buf, end);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}
