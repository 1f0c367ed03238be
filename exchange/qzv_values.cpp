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

bool ParseQzvReal(std::string_view t, double& value) {
  // The program's own notation uses the point; a comma written by a system
  // with the other convention is taken as the decimal separator, once.
  while (!t.empty() && (t.back() == ' ' || t.back() == '\r')) t.remove_suffix(1);
  if (t.empty()) {
    value = 0.0;
    return true;
  }
  char buf[64];
  std::string longer;
  const std::size_t comma = t.find(',');
  if (comma != std::string_view::npos) {
    char* copy = buf;
    if (t.size() > sizeof buf) {
      longer.assign(t);
      copy = longer.data();
    } else {
      t.copy(buf, t.size());
    }
    copy[comma] = '.';
    t = std::string_view(copy, t.size());
  }
  // from_chars does not depend on the process locale.
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (*first == '+') ++first;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  value = v;
  return true;
}

double StrToFloatAnySeparator(const std::string& text) {
  double v = 0.0;
  if (!ParseQzvReal(text, v)) throw std::invalid_argument("no real: " + text);
  return v;
}

void AppendQzvReal(std::string& out, double value) {
  if (value == 0.0) {
    out += '0';
    return;
  }
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  (void)ec;
  for (char* c = buf; c != end; ++c)
    if (*c == 'e') *c = 'E';
  out.append(buf, end);
}

std::string QzvRealText(double value) {
  std::string s;
  AppendQzvReal(s, value);
  return s;
}
