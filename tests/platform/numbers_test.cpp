// Rounding, number texts with the system's separator, and the readers that
// accept either separator.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "platform/numbers.h"
#include "support/clocale.h"

using namespace platform;

namespace {
// The separator is shared by the whole process, so the tests that change it use this fixture,
// which resets it after each. The plain TESTs here do not set it.
struct NumbersTest : ::testing::Test {
  void TearDown() override { ResetNumbers(); }
};
}  // namespace

TEST(Numbers, RoundHalvesToEven) {
  // Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.4999 and -0.6
  // go to the nearest integer. 1e12 + 0.5 is exact in a double and so a true half.
  const struct { double v; int64_t r; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1}, {1e12 + 0.5, 1000000000000}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.v), c.r) << c.v;
}

// Damaged files can carry any double; rounding one must stay defined.
TEST(Numbers, RoundSaturatesBeyondTheIntegerRange) {
  // Converting a double outside the range of int64_t is undefined in C++, so such values end at
  // the nearest limit. NaN has no nearest integer and gives 0.
  EXPECT_EQ(Round(1e300), INT64_MAX);
  EXPECT_EQ(Round(-1e300), INT64_MIN);
  EXPECT_EQ(Round(std::numeric_limits<double>::infinity()), INT64_MAX);
  EXPECT_EQ(Round(std::nan("")), 0);
}

TEST_F(NumbersTest, AnySeparatorReadsPointAndCommaUnderEitherSystemSeparator) {
  for (char sep : {'.', ','}) {
    SetDecimalSeparator(sep);
    EXPECT_EQ(DecimalSeparator(), sep);
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(" -2,25e2 "), -225.0);
    // Empty text reads as zero, but a lone blank is refused, as the list below shows.
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(""), 0.0);
    EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("+.5"), 0.5);
    // "1.234,5" fails because neither sign is taken as a thousands separator. "inf" and "nan",
    // which C's strtod would accept, are refused too, as is the overflowing "1e999".
    for (const char* bad : {"1.234,5", "1,2,3", "abc", "1.5x", "-", "e5", "inf", "nan", "1e999", " "}) {
      EXPECT_THROW(StrToFloatAnySeparator(bad), NumberFormatError) << bad << " sep " << sep;
      // The 7 shows that a failed read leaves the caller's variable untouched.
      double v = 7;
      EXPECT_FALSE(TryStrToFloatAnySeparator(bad, v)) << bad;
      EXPECT_EQ(v, 7);
    }
  }
}

TEST_F(NumbersTest, StrictReaderUsesOnlyTheGivenSeparator) {
  double v = 0;
  // A separator passed as the last argument is used whatever the system's is; without it, as
  // further down, the one set by SetDecimalSeparator applies.
  EXPECT_TRUE(TryStrToFloat("3,25", v, ','));
  EXPECT_DOUBLE_EQ(v, 3.25);
  EXPECT_FALSE(TryStrToFloat("3.25", v, ','));
  SetDecimalSeparator('.');
  EXPECT_TRUE(TryStrToFloat("3.5", v));
  EXPECT_FALSE(TryStrToFloat("3,5", v));
}

TEST_F(NumbersTest, GeneralTextIsShortestWithFifteenDigitsAndSystemSeparator) {
  SetDecimalSeparator(',');
  // 0.1 + 0.2 is slightly more than 0.3 in a double, but the excess lies beyond the fifteenth
  // digit and vanishes. 123456789012345 just fits in fifteen digits, while 1e15 needs sixteen and
  // takes an exponent. On the small side the exponent starts between 0.00001 and 0.000001.
  const struct { double v; const char* text; } cases[] = {
      {12, "12"}, {2.5, "2,5"}, {0.001, "0,001"}, {-0.18, "-0,18"}, {0.1 + 0.2, "0,3"},
      {1.0 / 3, "0,333333333333333"}, {123456789012345, "123456789012345"}, {1e15, "1E15"},
      {1.5e20, "1,5E20"}, {0.00001, "0,00001"}, {0.000001, "1E-6"}, {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.v), c.text) << c.v;
  EXPECT_EQ(FloatToText(2.5, '.'), "2.5");
}

TEST_F(NumbersTest, GeneralTextIsTheCLibrarysFifteenDigitsForLengthsAndOtherValues) {
  // Lengths are kept in ten-thousandths and written from the integer; they
  // and the values between them must read as the C library writes 15
  // significant digits (which for 10^-4 <= |v| < 10^15 has no exponent).
  std::mt19937_64 rng(29);
  // The fixed seed gives the same values on each run. The listed ones add the edges, such as the
  // smallest length 0.0001.
  std::vector<double> values = {0.0001, 0.0005, 1, 10, 0.1 + 0.2, 2.675, 1234.5, 99999999999.9999,
                                100000000000.0, 123456789.00015, 0.00011, 1e14 + 0.5};
  for (int64_t scale = 1; scale <= 100000000000000; scale *= 10) {
    for (int k = 0; k < 200; ++k) {
      // The remainder plus 1 lies between 1 and scale, so zero never occurs. The growing scale
      // covers lengths from 0.0001 up to 10^10.
      const auto units = static_cast<int64_t>(rng() % static_cast<uint64_t>(scale)) + 1;
      values.push_back(static_cast<double>(units) / 10000.0);
      values.push_back(-static_cast<double>(units) / 10000.0);
      // k % 7 is 0 to 6: at 0 the length stays as it is, otherwise it moves slightly off its
      // ten-thousandth, where writing it from the integer would lose digits.
      values.push_back(static_cast<double>(units) / 10000.0 * (1 + 1e-9 * static_cast<double>(k % 7)));
      values.push_back(static_cast<double>(units) / 3.0);
    }
  }
  for (const double v : values) {
    // Below 10^-4 the C library's general format turns to an exponent, while FloatToText still
    // writes 0.00001 in full, so the two are compared only inside this range.
    if (std::fabs(v) < 0.0001 || std::fabs(v) >= 1e15) continue;
    EXPECT_EQ(FloatToText(v, '.'), CGeneral(v, 15)) << std::hexfloat << v;
  }
}

TEST_F(NumbersTest, FixedTextRoundsHalvesAwayAfterFifteenDigits) {
  SetDecimalSeparator('.');
  // The columns are the value, the decimals, the significant digits and the text. 2.675 is stored
  // slightly below that number; rounding to 15 digits first restores the half, which then goes up
  // to 2.68. With 7 digits 123456.789 becomes 123456.8 and is padded to "123456.80". A result of
  // zero loses its minus sign.
  const struct { double v; int d; int p; const char* text; } cases[] = {
      {2.675, 2, 15, "2.68"}, {1.005, 2, 15, "1.01"}, {5, 2, 15, "5.00"}, {-0.001, 2, 15, "0.00"},
      {-0.005, 2, 15, "-0.01"}, {9.995, 2, 15, "10.00"}, {0.4, 0, 15, "0"}, {0.5, 0, 15, "1"},
      {-2.5, 0, 15, "-3"}, {123456.789, 2, 7, "123456.80"}, {0.000123, 3, 15, "0.000"}, {1234.5678, 3, 15, "1234.568"}};
  // The 0 stands where the separator goes and selects the system's, here the point set above.
  for (const auto& c : cases) EXPECT_EQ(FloatToTextFixed(c.v, c.d, 0, c.p), c.text) << c.v;
  EXPECT_EQ(FloatToTextFixed(5, 2, ','), "5,00");
}

TEST(Numbers, IntegerReader) {
  int64_t v = 9;
  EXPECT_TRUE(TryStrToInt(" -42 ", v));
  EXPECT_EQ(v, -42);
  EXPECT_TRUE(TryStrToInt("+7", v));
  EXPECT_EQ(v, 7);
  // Blanks are accepted around a number but not inside it, and twenty digits exceed int64_t. As
  // with the other readers, v keeps its old value on failure.
  for (const char* bad : {"", "4.0", "x1", "+-3", "99999999999999999999", "1 2"}) {
    v = 9;
    EXPECT_FALSE(TryStrToInt(bad, v)) << bad;
    EXPECT_EQ(v, 9);
  }
}

// The numbers of plots and metafiles: a point, whatever the C library's
// locale, and the comma after a number is the next number's separator.
TEST(Numbers, LeadingNumberReadsAPointUnderEveryLocale) {
  // The second column counts the characters used, leading blanks included: "  7e2," uses 5. An
  // exponent without digits is left over, so "1.5e" uses 3, and "0x10" is read as a 0 followed by
  // other text. Where 0 characters are used, v keeps its 9.
  const struct { const char* text; size_t used; double v; } cases[] = {
      {"4000,0", 4, 4000},     {"-12.5;", 5, -12.5}, {"+.5)", 3, 0.5},   {"  7e2,", 5, 700},
      {"1.5e", 3, 1.5},        {"2.", 2, 2},         {"0x10", 1, 0},     {"1e999", 0, 9},
      {"inf", 0, 9},           {"-nan", 0, 9},       {"+-3", 0, 9},      {".", 0, 9},
      {"-.e1", 0, 9},          {"", 0, 9},           {"1,5", 1, 1},      {"\t\r\n3", 4, 3}};
  for (const char* name : kTestCLocales) {
    ScopedCLocale locale(name);
    // A machine may lack the German locale. Its cases are then skipped, while those for "C" still
    // run.
    if (name != std::string("C") && !GermanCLocaleReady(locale)) continue;
    for (const auto& c : cases) {
      double v = 9;
      EXPECT_EQ(ReadLeadingNumber(c.text, v), c.used) << c.text << " under " << name;
      EXPECT_EQ(v, c.v) << c.text << " under " << name;
    }
  }
}

// At start the program sets the C library's numbers to "C" and keeps the
// system's separator for what the user sees; a library that sets the C
// locale is undone by KeepCLocale.
TEST_F(NumbersTest, ProgramLocaleKeepsTheSystemsSeparatorAndCNumbers) {
  ScopedCLocale locale("de_DE.UTF-8");
  if (!GermanCLocaleReady(locale)) return;
  // Taken before SetProgramLocale, which switches the C library to the point; afterwards the
  // library could no longer tell the system's separator.
  const char separator = DecimalSeparator();
  SetProgramLocale();
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_STRNE(std::setlocale(LC_CTYPE, nullptr), "C");
  EXPECT_EQ(DecimalSeparator(), separator);
  // Copied into a string because a later setlocale call may overwrite the text it returned.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  {
    // The inner block ends the life of this object right after the locale is changed, and its end
    // is what brings the old locale back.
    const KeepCLocale keep;
    std::setlocale(LC_ALL, "C");
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}
