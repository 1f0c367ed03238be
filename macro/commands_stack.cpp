// Commands that work on the stack alone: stack manipulation, arithmetic and
// mathematical functions, comparison and logic.
#include <cmath>
#include <numbers>
#include <random>

#include "kernel/geometry.h"
#include "macro/executor.h"
#include "macro/interpreter.h"
#include "macro/translator.h"
#include "platform/numbers.h"

namespace {

// The commands here take their operands as texts from gMacroStack and leave their result there as
// text. MacroNeed guards the operand count, and MacroTop(0) is the top entry with higher indexes
// lying deeper. Binary, Unary, Compare, Bits and TwoPoints do the stack handling once, so a
// command built on them supplies just its formula. The formulas count on MacroFail not returning:
// what follows such a call assumes a valid value. The table at the end ties the macro words to the
// functions.
constexpr double kDegree = std::numbers::pi / 180.0;

// ---- Stack

void Clear(const std::string&) { gMacroStack.clear(); }

void Dup(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  MacroPush(MacroTop());
}

// Repeats the top count entries as a block in the same order: a b c with a count of 2 becomes a b
// c b c. A fraction is cut off the count, and a count below 1 is removed without copying.
void MultiDup(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const double count = std::trunc(MacroNumber(MacroTop()));
  MacroPop();
  if (count < 1) return;
  // The comparison is made in double, before the cast to size_t, so a huge count ends in the error
  // instead of an invalid conversion. The count itself is already gone by then.
  if (double(gMacroStack.size()) < count) {
    MacroError(1, w);
    return;
  }
  const size_t n = static_cast<size_t>(count);
  const size_t first = gMacroStack.size() - n;
  // The source index starts from a fixed place, not from the top, because the top moves with each
  // push.
  for (size_t i = 0; i < n; ++i) gMacroStack.push_back(gMacroStack[first + i]);
}

void Pop(const std::string& w) {
  if (MacroNeed(1, w)) MacroPop();
}

// Swaps the two top entries, unless the top is the marker \VAR. Then the marker is dropped and the
// variable name below it is replaced by the variable's value; a name that is not found stays as it
// is.
void Exch(const std::string& w) {
  if (!MacroNeed(2, w)) return;
  if (MacroUpper(MacroTop()) == "\\VAR") {
    MacroPop();
    const long row = MacroVariableRow(MacroLower(MacroTop()));
    if (row >= 0) MacroTop() = gMacroVariables[row].Value;
    return;
  }
  std::swap(MacroTop(0), MacroTop(1));
}

// ---- Arithmetic

// A command of two numbers and one result, left where the first operand was.
template <typename F>
void Binary(const std::string& w, F f) {
  if (!MacroNeed(2, w)) return;
  const double a = MacroNumber(MacroTop(1)), b = MacroNumber(MacroTop(0));
  // The result is complete before the pop, so a formula that fails leaves both operands on the
  // stack. The deeper entry is the first operand: 10 3 SUB gives 7.
  std::string r = MacroNumberText(f(a, b));
  MacroPop();
  MacroTop() = std::move(r);
}

// A command of one number and one result, in its place.
template <typename F>
void Unary(const std::string& w, F f) {
  if (!MacroNeed(1, w)) return;
  MacroTop() = MacroNumberText(f(MacroNumber(MacroTop())));
}

// A whole value of a double for the truncating commands; fails outside 64 bits.
double Truncated(double v) {
  const double t = std::trunc(v);
  // The bound lies just below 2^63, about 9.223e18. NaN needs the isfinite test, since it would
  // pass the comparison.
  if (!std::isfinite(t) || std::fabs(t) >= 9.2e18) MacroFail();
  return t;
}

// Division by the text "0" is error 9 and removes nothing; any other zero
// fails as a plain arithmetic fault.
template <typename F>
void Division(const std::string& w, F f) {
  if (!MacroNeed(2, w)) return;
  if (MacroTop() == "0") {
    MacroError(9, w);
    return;
  }
  Binary(w, [&](double a, double b) {
    // Reached by zeros written differently, such as "0.0".
    if (b == 0) MacroFail();
    return f(a, b);
  });
}

void Add(const std::string& w) { Binary(w, [](double a, double b) { return a + b; }); }
void Sub(const std::string& w) { Binary(w, [](double a, double b) { return a - b; }); }
void Mul(const std::string& w) { Binary(w, [](double a, double b) { return a * b; }); }
void Div(const std::string& w) { Division(w, [](double a, double b) { return a / b; }); }
// The quotient is cut towards zero: -7 divided by 2 gives -3.
void IDiv(const std::string& w) {
  Division(w, [](double a, double b) { return Truncated(a / b); });
}
// The remainder takes the sign of the dividend: for -7 and 3 the quotient is -2 and the rest -1. A
// fractional rest is cut as well, so 7.5 and 2 give 1, not 1.5.
void Mod(const std::string& w) {
  Division(w, [](double a, double b) { return Truncated(a - Truncated(a / b) * b); });
}
void Max(const std::string& w) { Binary(w, [](double a, double b) { return a > b ? a : b; }); }
void Min(const std::string& w) { Binary(w, [](double a, double b) { return a >= b ? b : a; }); }

// The second operand is the number of decimals and may be negative: 1234 with -2 is scaled to
// 12.34, rounded to 12 and scaled back to 1200. In the default rounding mode halves go to the even
// neighbour, so 2.5 with 0 gives 2.
void Round(const std::string& w) {
  Binary(w, [](double a, double n) {
    const double scale = std::pow(10.0, n);
    const double scaled = a * scale;
    // A very negative number of decimals makes the power underflow to 0, which would then be the
    // divisor.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18 || scale == 0) MacroFail();
    return std::nearbyint(scaled) / scale;
  });
}

void Abs(const std::string& w) { Unary(w, [](double a) { return std::fabs(a); }); }
void Dec(const std::string& w) { Unary(w, [](double a) { return a - 1; }); }
void Inc(const std::string& w) { Unary(w, [](double a) { return a + 1; }); }
void Neg(const std::string& w) { Unary(w, [](double a) { return -a; }); }
// Cuts towards zero: -2.7 gives -2, where a floor would give -3.
void Int(const std::string& w) { Unary(w, [](double a) { return std::trunc(a); }); }

// The generator is seeded once, at the first call, and then kept, so successive draws continue one
// sequence.
std::mt19937& Random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

// Draws a whole number from 0 up to one less than the operand's amount, with the operand's sign: 6
// gives 0 to 5, -6 gives -5 to 0.
void Rnd(const std::string& w) {
  Unary(w, [](double a) {
    const double n = std::nearbyint(a);
    if (std::fabs(n) >= 9.2e18) MacroFail();
    const int64_t m = static_cast<int64_t>(n);
    // Zero has to leave here, since the distribution below would get an upper bound of -1 under
    // its lower bound of 0.
    if (m == 0) return 0.0;
    std::uniform_int_distribution<int64_t> pick(0, std::llabs(m) - 1);
    const int64_t r = pick(Random());
    return double(m > 0 ? r : -r);
  });
}

// The factorial of a count up to 170; a larger count, or a negative one,
// lies beyond the double range: error 5 with the result "-1".
void Factorial(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  const double n = std::trunc(MacroNumber(MacroTop()));
  if (n < 0 || n > 170) {
    MacroTop() = "-1";
    MacroError(5, w);
    return;
  }
  // Starting at 1 also covers 0 and 1, for which the loop does not run.
  double product = 1;
  for (int i = 2; i <= static_cast<int>(n); ++i) product *= i;
  MacroTop() = MacroNumberText(product);
}

// This is the square root, not the square: 9 gives 3.
void Sqr(const std::string& w) {
  Unary(w, [](double a) {
    if (a < 0) MacroFail();
    return std::sqrt(a);
  });
}

template <typename F>
void Logarithm(const std::string& w, F f) {
  Unary(w, [&](double a) {
    if (a <= 0) MacroFail();
    return f(a);
  });
}
void Log(const std::string& w) { Logarithm(w, [](double a) { return std::log(a); }); }
void Log10(const std::string& w) { Logarithm(w, [](double a) { return std::log10(a); }); }
void Log2(const std::string& w) { Logarithm(w, [](double a) { return std::log2(a); }); }

void Sin(const std::string& w) { Unary(w, [](double a) { return std::sin(a * kDegree); }); }
// Computed in radians, the cosine of 90 degrees would be a tiny number instead of 0. The match is
// on the text, so "90.0" or "-90" still takes the computed way.
void Cos(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  // The two written right angles give an exact 0.
  if (MacroTop() == "90" || MacroTop() == "270") {
    MacroTop() = "0";
    return;
  }
  Unary(w, [](double a) { return std::cos(a * kDegree); });
}
void Tan(const std::string& w) {
  Unary(w, [](double a) { return std::sin(a * kDegree) / std::cos(a * kDegree); });
}
// Outside -1 to 1 the arc sine would be NaN. The result is in degrees, so 1 gives 90.
void ASin(const std::string& w) {
  Unary(w, [](double a) {
    if (a < -1 || a > 1) MacroFail();
    return std::asin(a) / kDegree;
  });
}
void ACos(const std::string& w) {
  Unary(w, [](double a) {
    if (a < -1 || a > 1) MacroFail();
    return std::acos(a) / kDegree;
  });
}
void Atn(const std::string& w) { Unary(w, [](double a) { return std::atan(a) / kDegree; }); }

// Two points of four numbers to one result.
template <typename F>
void TwoPoints(const std::string& w, F f) {
  if (!MacroNeed(4, w)) return;
  const double x1 = MacroNumber(MacroTop(3)), y1 = MacroNumber(MacroTop(2));
  const double x2 = MacroNumber(MacroTop(1)), y2 = MacroNumber(MacroTop(0));
  std::string r = MacroNumberText(f(x1, y1, x2, y2));
  MacroPop(3);
  MacroTop() = std::move(r);
}
void Distance(const std::string& w) {
  TwoPoints(w, [](double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
  });
}
// Both y values are negated, which mirrors the segment and so reverses the sense in which the
// angle is measured. The result passes through a float and has no more than its precision.
void Angle(const std::string& w) {
  TwoPoints(w, [](double x1, double y1, double x2, double y2) {
    float angle = 0;
    SegmentAngle(angle, x1, -y1, x2, -y2);
    return double(angle);
  });
}

// ---- Comparison

template <typename F>
void Compare(const std::string& w, F f) {
  if (!MacroNeed(2, w)) return;
  const bool r = f(MacroTop(1), MacroTop(0));
  MacroPop();
  MacroTop() = r ? "-1" : "0";
}
bool GreaterEqual(const std::string& a, const std::string& b) {
  return MacroNumber(a) >= MacroNumber(b);
}
bool Greater(const std::string& a, const std::string& b) { return MacroNumber(a) > MacroNumber(b); }

// EQ and NE compare the texts, so "1" and "1.0" are unequal here, whereas GE, GT, LE and LT
// compare the numbers.
void Eq(const std::string& w) { Compare(w, [](auto& a, auto& b) { return a == b; }); }
void Ne(const std::string& w) { Compare(w, [](auto& a, auto& b) { return a != b; }); }
void Ge(const std::string& w) { Compare(w, GreaterEqual); }
void Gt(const std::string& w) { Compare(w, Greater); }
void Le(const std::string& w) { Compare(w, [](auto& a, auto& b) { return !Greater(a, b); }); }
void Lt(const std::string& w) { Compare(w, [](auto& a, auto& b) { return !GreaterEqual(a, b); }); }

// ---- Logic on 32-bit whole numbers

template <typename F>
void Bits(const std::string& w, F f) {
  if (!MacroNeed(2, w)) return;
  const int32_t r = f(MacroWhole(MacroTop(1)), MacroWhole(MacroTop(0)));
  MacroPop();
  MacroTop() = MacroIntText(r);
}
void And(const std::string& w) { Bits(w, [](int32_t a, int32_t b) { return a & b; }); }
void Or(const std::string& w) { Bits(w, [](int32_t a, int32_t b) { return a | b; }); }
void Xor(const std::string& w) { Bits(w, [](int32_t a, int32_t b) { return a ^ b; }); }
// Sets the bits in which both operands agree: 12 and 10 differ in 6, and the complement of 6 is
// -7.
void Eqv(const std::string& w) { Bits(w, [](int32_t a, int32_t b) { return ~(a ^ b); }); }
void Not(const std::string& w) {
  if (!MacroNeed(1, w)) return;
  MacroTop() = MacroIntText(~MacroWhole(MacroTop()));
}

// ODD and EVEN answer "Error" for a text that is no number, without a message.
void Parity(const std::string& w, bool odd) {
  if (!MacroNeed(1, w)) return;
  double v = 0;
  if (!platform::TryStrToFloatAnySeparator(MacroTop(), v) || !std::isfinite(v)) {
    MacroTop() = "Error";
    return;
  }
  // The value is rounded first, so 2.6 counts as 3 and is odd. The test is against 0 because the
  // remainder of a negative odd number is -1.
  const bool isOdd = platform::Round(v) % 2 != 0;
  MacroTop() = isOdd == odd ? "-1" : "0";
}
void Odd(const std::string& w) { Parity(w, true); }
void Even(const std::string& w) { Parity(w, false); }

}  // namespace

// The functions have internal linkage, so this table is what makes them reachable from outside; a
// new command needs an entry here.
const TMacroCommandEntry kMacroStackCommands[] = {
    {"CLEAR", Clear}, {"DUP", Dup},     {"MULTIDUP", MultiDup}, {"POP", Pop},
    {"EXCH", Exch},   {"ADD", Add},     {"SUB", Sub},           {"MUL", Mul},
    {"DIV", Div},     {"IDIV", IDiv},   {"MOD", Mod},           {"MAX", Max},
    {"MIN", Min},     {"ROUND", Round}, {"ABS", Abs},           {"DEC", Dec},
    {"INC", Inc},     {"NEG", Neg},     {"INT", Int},           {"RND", Rnd},
    {"!", Factorial}, {"SQR", Sqr},     {"LOG", Log},           {"LOG10", Log10},
    {"LOG2", Log2},   {"SIN", Sin},     {"COS", Cos},           {"TAN", Tan},
    {"ASIN", ASin},   {"ACOS", ACos},   {"ATN", Atn},           {"DISTANCE", Distance},
    {"ANGLE", Angle}, {"EQ", Eq},       {"NE", Ne},             {"GE", Ge},
    {"GT", Gt},       {"LE", Le},       {"LT", Lt},             {"AND", And},
    {"OR", Or},       {"XOR", Xor},     {"EQV", Eqv},           {"NOT", Not},
    {"ODD", Odd},     {"EVEN", Even},
};
const size_t kMacroStackCommandCount = std::size(kMacroStackCommands);
