// The C library's locale for a part of a test: the program must read and
// write the same under "C" and under the locale of a German desktop, whose
// strtod and printf take a decimal comma. scripts/test builds the German
// locale into the build folder (LOCPATH) where the machine has none.
#pragma once
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The locales every such test runs under: the C library's own, then German.
inline constexpr const char* kTestCLocales[] = {"C", "de_DE.UTF-8"};

// Sets the C library's whole locale while it lives; the one before comes
// back at its end. Active() tells whether the machine has the locale.
class ScopedCLocale {
 public:
  explicit ScopedCLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    active_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedCLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

// For a test about to run under the German locale: true when it is set and
// writes a decimal comma. A run whose environment asks for German fails
// when the machine lacks it; any other run notes it and leaves the German
// part out (the suite's German run covers it).
inline bool GermanCLocaleReady(const ScopedCLocale& locale) {
  const char* all = std::getenv("LC_ALL");
  const bool asked = all && std::string_view(all).substr(0, 5) == "de_DE";
  if (!locale.Active()) {
    if (asked) ADD_FAILURE() << "LC_ALL=" << all << " but the C library has no de_DE.UTF-8 locale";
    else std::printf("note: no de_DE.UTF-8 locale (LOCPATH), the German part is left out\n");
    return false;
  }
  EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the German locale writes no decimal comma";
  return true;
}

// printf's "%.*f" and "%.*g" as the "C" locale writes them, under any locale.
inline std::string CFixed(double v, int decimals) {
  char b[400];
  return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals).ptr);
}
inline std::string CGeneral(double v, int precision = 6) {
  char b[64];
  return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::general, precision).ptr);
}
// Every number of a text as the "C" locale writes it, in order; what is
// no number between them is passed over (as sscanf's "%lf" patterns read).
inline std::vector<double> CNumbers(std::string_view text) {
  std::vector<double> out;
  for (std::size_t k = 0; k < text.size();) {
    double v = 0;
    const auto r = std::from_chars(text.data() + k, text.data() + text.size(), v);
    if (r.ec == std::errc() && (text[k] == '-' || text[k] == '.' || (text[k] >= '0' && text[k] <= '9'))) {
      out.push_back(v);
      k = static_cast<std::size_t>(r.ptr - text.data());
    } else {
      ++k;
    }
  }
  return out;
}
// strtod's reading in the "C" locale of the number a text starts with
// (blanks before it skipped); 0 for no number.
inline double CNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}
