// The expression parser: precedence, associativity, functions, and the error
// codes and math errors that decide whether a typed field becomes 0.
#include <gtest/gtest.h>

#include <vector>

#include "settings/expression.h"

namespace {

// Runs formulas through TMathParser and compares the value, the error flag and the reported codes.
// Eval hooks the error event, sets the text, parses, and copies the outcome into an Evaluated that
// the tests check field by field. The input tables separate three outcomes: a value without error,
// a syntax error that reports one code, and a math error that sets the flag but reports nothing.
// The last tests cover nesting depth, variables and the reuse of one parser.
struct Evaluated {
  bool error;
  long double value;
  std::vector<int> events;  // codes passed to OnParseError
};

Evaluated Eval(const std::string& text, TMathParser* parser = nullptr) {
  TMathParser local;
  TMathParser& p = parser ? *parser : local;
  Evaluated out{};
  // Set on each call, so the codes land in this call's result even when the caller hands in a
  // parser that was used before.
  p.OnParseError = [&](TMathParser&, int code) { out.events.push_back(code); };
  p.ParseString = text;
  p.Parse();
  out.error = p.ParseError;
  out.value = p.ParseValue;
  return out;
}

TEST(MathParser, ValuesFollowPrecedenceAndAssociativity) {
  // "2^3^2" groups from the right: 2^9 = 512. "7 MOD 4*2" runs from the left: 3*2 = 6. MOD rounds
  // its operands first, so "7.6 MOD 2.4" is 8 MOD 2 = 0. round() takes halves to the even
  // neighbour: 2.5 gives 2, 3.5 gives 4.
  struct Case { const char* text; long double value; } cases[] = {
      {"2+3*4", 14},        {"2^3^2", 512},      {"(2+3)*4", 20},      {"-2*3", -6},
      {"2^-2", 0.25L},      {"7 MOD 4*2", 6},    {"7.6 MOD 2.4", 0},   {"-7 MOD 3", -1},
      {"10-4-3", 3},        {"12/3/2", 2},       {"sqrt(16)", 4},      {"SQRT(16)", 4},
      {"round(2.5)", 2},    {"round(3.5)", 4},   {".5", 0.5L},         {"5.", 5},
      {"  1.5E3 ", 1500},   {"2e-1", 0.2L},      {"trunc(-2.7)", -2},  {"abs(-3)", 3},
      {"sqr(3)", 9},        {"ln(exp(2))", 2},   {"-(1+2)", -3},       {"cos(0)+sin(0)", 1},
      {"8 mod 3 mod 2", 0}, {"atan(0)", 0},
  };
  for (const auto& c : cases) {
    Evaluated r = Eval(c.text);
    EXPECT_FALSE(r.error) << c.text;
    EXPECT_NEAR(static_cast<double>(r.value), static_cast<double>(c.value), 1e-12) << c.text;
    EXPECT_TRUE(r.events.empty()) << c.text;
  }
}

TEST(MathParser, SyntaxErrorsReportTheirCodeOnce) {
  // Code 3 marks a missing or unknown operand, 4 something unexpected after a complete one, 5 a
  // function without its bracket, 6 an unclosed bracket and 7 an exponent without digits. "2*7 MOD
  // 4" is refused although "7 MOD 4*2" parses, because MOD cannot follow a product.
  struct Case { const char* text; int code; } cases[] = {
      {"", 3},      {"   ", 3},     {"2+", 3},       {"--2", 3},     {"pi", 3},
      {"x*2", 3},   {"2*7 MOD 4", 4}, {"2+3)", 4},   {"2 3", 4},     {"1.2.3", 4},
      {"sqrt 16", 5}, {"(2+3", 6},  {"sqrt(4", 6},   {"1E", 7},      {"2,5", 4},
      {"2*(3", 6},  {".", 3},       {"2+.", 3},
  };
  for (const auto& c : cases) {
    Evaluated r = Eval(c.text);
    EXPECT_TRUE(r.error) << c.text;
    EXPECT_EQ(r.value, 0) << c.text;
    ASSERT_EQ(r.events.size(), 1u) << c.text;
    EXPECT_EQ(r.events[0], c.code) << c.text;
  }
}

TEST(MathParser, MathErrorsFailWithoutEvent) {
  // "5 MOD 0.4" fails like "5 MOD 0" because the divisor is rounded to 0 first.
  for (const char* text : {"(-2)^0.5", "0^-1", "1/0", "ln(0)", "sqrt(-1)", "5 MOD 0", "5 MOD 0.4",
                           "round(2e9)", "exp(20000)", "!", "2+!", "1E4000*1E4000",
                           "1E4000 MOD 2"}) {
    Evaluated r = Eval(text);
    EXPECT_TRUE(r.error) << text;
    EXPECT_EQ(r.value, 0) << text;
    EXPECT_TRUE(r.events.empty()) << text;
  }
}

// Powers of negative numbers with whole exponents, and of 0.
TEST(MathParser, PowersOfNegativeBasesAndZero) {
  // The sign binds tighter than the power, so "-2^2" is (-2)^2 = 4 and not -4.
  struct Case {
    const char* text;
    long double value;
  } cases[] = {{"(-2)^2", 4}, {"(-2)^3", -8}, {"-2^2", 4}, {"(-2)^-1", -0.5L},
               {"(-1.5)^2", 2.25L}, {"0^2", 0}, {"0^0", 1}, {"0.5^-1", 2}};
  for (const Case& c : cases) {
    Evaluated r = Eval(c.text);
    EXPECT_FALSE(r.error) << c.text;
    EXPECT_NEAR(static_cast<double>(r.value), static_cast<double>(c.value), 1e-12) << c.text;
  }
  // 1/3 is no whole exponent, so -8 gets no cube root here. 20000 is whole, but the result is too
  // large.
  for (const char* text : {"(-8)^(1/3)", "(-2)^2.5", "(-2)^20000"}) {
    Evaluated r = Eval(text);
    EXPECT_TRUE(r.error) << text;
    EXPECT_EQ(r.value, 0) << text;
  }
}

TEST(MathParser, DeepNestingOverflowsTheStack) {
  // The initial record, n "(", the inner expression and its ")" need n + 3
  // of the 15 entries: 12 levels fit, 13 overflow.
  EXPECT_FALSE(Eval(std::string(12, '(') + "1" + std::string(12, ')')).error);
  Evaluated r = Eval(std::string(13, '(') + "1" + std::string(13, ')'));
  EXPECT_TRUE(r.error);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0], 1);
}

TEST(MathParser, VariablesComeFromTheHandler) {
  TMathParser p;
  // For other names found is left alone, and the parser then reports code 3.
  p.OnGetVar = [](TMathParser&, const std::string& name, long double& value, bool& found) {
    if (name == "Breite") {
      value = 2.5L;
      found = true;
    }
  };
  Evaluated r = Eval("Breite*2", &p);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(r.value, 5);
  // The name is passed as written, so "breite" is unknown.
  r = Eval("breite*2", &p);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.events, std::vector<int>{3});
}

TEST(MathParser, EachParseStartsFromScratch) {
  TMathParser p;
  // The first parse stops inside an open bracket, so anything left on the parser's stack would
  // spoil the second.
  EXPECT_TRUE(Eval("(2+3", &p).error);
  Evaluated r = Eval("2+3", &p);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(r.value, 5);
  EXPECT_EQ(p.ErrorCode(), 0);
}

}  // namespace
