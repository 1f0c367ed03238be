// The expression parser: token scanner, action table, reductions.
#include "settings/expression.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

// Evaluates the text in ParseString in one pass from left to right, computing values as it
// recognises them. Parse resets the scanner and the stack, then lets the state on top of the stack
// and one token read ahead decide between Shift, Reduce and an error. NextToken leaves a number or
// function name in currToken_, Shift stores it with its state, and Reduce replaces the entries of
// a finished rule by one result. Syntax errors end the loop; math errors in the arithmetic only
// set a flag, so the rest of the text is still checked.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Extended real bounds of the functions and the power.
constexpr long double kExpLimit = 11356.0L;
// Bounds the arguments of SIN and COS; a larger one is a math error.
constexpr long double kTrigLimit = 9e18L;
constexpr long double kIntLimit = 1e9L;

// base ^ exponent as e ^ (exponent * ln |base|). A negative base takes only
// whole exponents (the sign follows the exponent's parity); 0 to a positive
// power is 0 and to the power 0 is 1. A fractional power of a negative
// number, a negative power of 0 and results beyond the extended range are
// math errors (value 0).
long double Power(long double base, long double exponent, bool& mathError) {
  // A zero base is settled first because the logarithm below has no finite value for it.
  if (base == 0) {
    if (exponent > 0) return 0;
    if (exponent == 0) return 1;
    mathError = true;
    return 0;
  }
  bool negative = false;
  if (base < 0) {
    if (!std::isfinite(exponent) || exponent != std::nearbyint(exponent)) {
      mathError = true;
      return 0;
    }
    // (-2)^3 computes e^(3 * ln 2) = 8 and gets its minus sign back from the odd exponent; (-2)^2
    // stays 4.
    negative = std::fmod(exponent, 2.0L) != 0;
  }
  const long double e = exponent * std::log(std::fabs(base));
  // The negated range test also catches NaN, which fails both comparisons.
  if (!(e >= -kExpLimit && e <= kExpLimit)) {
    mathError = true;
    return 0;
  }
  const long double v = std::exp(e);
  return negative ? -v : v;
}

}  // namespace

void TMathParser::Push(const TokenRec& token) {
  // The start entry takes one place, so 13 open parentheses and a number just fit, while a number
  // after 14 is refused with code 1. Only Shift can overflow, since Reduce pops at least one entry
  // before it pushes.
  if (stackTop_ == kStackSize) {
    tokenError_ = 1;
    return;
  }
  ++stackTop_;
  stack_[stackTop_] = token;
}

// Has no check for an empty stack: the state on top guarantees that the entries of the rule being
// reduced lie below it.
void TMathParser::Pop(TokenRec& token) {
  token = stack_[stackTop_];
  --stackTop_;
}

// The token must be pushed before the next one is read, because NextToken overwrites the value and
// the name in currToken_.
void TMathParser::Shift(uint8_t state) {
  currToken_.State = state;
  Push(currToken_);
  tokenType_ = NextToken();
}

bool TMathParser::IsFunc(const std::string& upperIdent) {
  static const char* const kNames[] = {"ABS", "ATAN", "COS", "EXP", "LN",
                                       "ROUND", "SIN", "SQRT", "SQR", "TRUNC"};
  for (const char* name : kNames)
    if (upperIdent == name) {
      // The name travels with the token onto the stack, where Reduce finds it once the argument is
      // known.
      currToken_.FuncName = upperIdent;
      return true;
    }
  return false;
}

uint8_t TMathParser::NextToken() {
  const std::string& s = ParseString;
  const int len = static_cast<int>(s.size());
  while (position_ <= len && s[position_ - 1] == ' ') ++position_;
  tokenLen_ = position_;
  if (position_ > len) {
    tokenLen_ = 0;
    return kEol;
  }
  const char ch = Upper(s[position_ - 1]);
  // Where an operand is expected this token ends the parse as a math error; elsewhere it is a
  // wrong token like any other.
  if (ch == '!') {
    tokenLen_ = 0;
    return kErr;
  }

  if (IsDigit(ch) || ch == '.') {
    std::string num;
    int pos = position_;
    bool decimal = false;
    // A second point ends the number, so 1.2.3 scans as 1.2 followed by .3, which Parse then
    // rejects.
    while (pos <= len && (IsDigit(s[pos - 1]) || (s[pos - 1] == '.' && !decimal))) {
      if (s[pos - 1] == '.') decimal = true;
      num += s[pos - 1];
      ++pos;
    }
    if (num == ".") {
      // A point with no digit is no number, wherever it stands.
      tokenLen_ = 0;
      return kBad;
    }
    // An E directly after the digits is taken as an exponent, never as the start of a name:
    // 2exp(1) fails with code 7 at the E.
    if (pos <= len && Upper(s[pos - 1]) == 'E') {
      num += 'E';
      ++pos;
      if (pos <= len && (s[pos - 1] == '+' || s[pos - 1] == '-')) {
        num += s[pos - 1];
        ++pos;
      }
      int digits = 0;
      // At most four exponent digits are taken; a fifth begins a new number and so leads to a
      // syntax error.
      while (pos <= len && IsDigit(s[pos - 1]) && digits < 4) {
        num += s[pos - 1];
        ++pos;
        ++digits;
      }
    }
    const std::string text = (num[0] == '.') ? "0" + num : num;
    long double value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
      mathError_ = true;
      tokenError_ = 7;
      // Point at the character where the conversion stopped.
      const int used = static_cast<int>(res.ptr - text.data()) - (num[0] == '.' ? 1 : 0);
      // The zero put before a leading point is not in the user's text and is subtracted: for .5E
      // the conversion stops after 0.5, three characters, so the position moves by two, onto the
      // E.
      position_ += used > 0 ? used : 0;
      tokenLen_ = 0;
      return kBad;
    }
    currToken_.Value = value;
    tokenLen_ = pos - position_;
    position_ = pos;
    return kNum;
  }

  if (!IsLetter(ch)) {
    ++position_;
    tokenLen_ = 1;
    switch (ch) {
      case '+': return kPlus;
      case '-': return kMinus;
      case '*': return kTimes;
      case '/': return kDivide;
      case '^': return kExpo;
      case '(': return kOParen;
      case ')': return kCParen;
      default:
        --position_;
        tokenLen_ = 0;
        return kBad;
    }
  }

  const int start = position_;
  std::string ident;
  while (position_ <= len &&
         (IsLetter(s[position_ - 1]) || IsDigit(s[position_ - 1]) || s[position_ - 1] == '_')) {
    ident += s[position_ - 1];
    ++position_;
  }
  tokenLen_ = position_ - start;
  std::string upper = ident;
  for (char& c : upper) c = Upper(c);
  // Functions and MOD are tested before the handler is asked, so a variable cannot take their
  // names. The handler gets the name as typed, not in upper case.
  if (IsFunc(upper)) return kFunc;
  if (upper == "MOD") return kMod;
  bool found = false;
  long double value = 0;
  if (OnGetVar) OnGetVar(*this, ident, value, found);
  if (found) {
    currToken_.Value = value;
    return kNum;
  }
  // With length 0 the error position stays behind an unknown name instead of moving back to its
  // start.
  tokenLen_ = 0;
  return kBad;
}

// Gives the state that follows a reduction, from the rule's left side and the state below it.
// Reduce must therefore have popped the whole right side already. A sum, for example, leads to
// state 1 at the start, to 19 after an open parenthesis and to 28 inside a function call.
uint8_t TMathParser::GotoState(int production) const {
  const uint8_t state = stack_[stackTop_].State;
  switch (production) {
    case 1: case 2: case 3:
      if (state == 0) return 1;
      if (state == 9) return 19;
      if (state == 20) return 28;
      break;
    case 4: case 5: case 6:
      if (state == 0 || state == 9 || state == 20) return 2;
      if (state == 12) return 21;
      if (state == 13) return 22;
      break;
    case 7: case 8: case 100:
      if (state == 0 || state == 9 || state == 12 || state == 13 || state == 20) return 3;
      if (state == 14) return 23;
      if (state == 15) return 24;
      if (state == 16) return 25;
      if (state == 40) return 80;
      break;
    case 9: case 10:
      return 4;
    case 12:
      // After a minus the operand completes a negation (17); elsewhere it stands alone (6).
      if (state == 5) return 17;
      return 6;
    case 14: case 15: case 16:
      return 8;
  }
  // Unreachable for the table's states; keeps the result defined.
  return 0;
}

long double TMathParser::CallFunction(const std::string& name, long double x) {
  auto inRange = [&](long double lo, long double hi) {
    if (x >= lo && x <= hi) return true;
    mathError_ = true;
    return false;
  };
  if (name == "ABS") return std::fabs(x);
  if (name == "ATAN") return std::atan(x);
  if (name == "COS") return inRange(-kTrigLimit, kTrigLimit) ? std::cos(x) : 0;
  if (name == "EXP") return inRange(-kExpLimit, kExpLimit) ? std::exp(x) : 0;
  if (name == "LN") {
    if (x > 0) return std::log(x);
    mathError_ = true;
    return 0;
  }
  // Halves to even: nearbyint in the default rounding mode.
  if (name == "ROUND") return inRange(-kIntLimit, kIntLimit) ? std::nearbyint(x) : 0;
  if (name == "SIN") return inRange(-kTrigLimit, kTrigLimit) ? std::sin(x) : 0;
  // Only negative numbers and NaN are refused here; infinity passes and is left to the final check
  // in Parse.
  if (name == "SQRT") return inRange(0, HUGE_VALL) ? std::sqrt(x) : 0;
  if (name == "SQR") return inRange(-1e2466L, 1e2466L) ? x * x : 0;
  if (name == "TRUNC") return inRange(-kIntLimit, kIntLimit) ? std::trunc(x) : 0;
  mathError_ = true;
  return 0;
}

// Pops the right side of a rule, last symbol first, and pushes its value under a new state. It
// writes into currToken_, which also holds the value of the token read ahead. In a valid text
// nothing is lost, because a number or function name is shifted before another reduction runs.
void TMathParser::Reduce(int production) {
  TokenRec first, second, third;
  switch (production) {
    case 1:  // E -> E + T
      Pop(third); Pop(second); Pop(first);
      currToken_.Value = first.Value + third.Value;
      break;
    case 2:  // E -> E - T
      Pop(third); Pop(second); Pop(first);
      currToken_.Value = first.Value - third.Value;
      break;
    case 4:  // T -> T * M
      Pop(third); Pop(second); Pop(first);
      currToken_.Value = first.Value * third.Value;
      break;
    case 5:  // T -> T / M
      Pop(third); Pop(second); Pop(first);
      if (third.Value == 0) {
        mathError_ = true;
        currToken_.Value = 0;
      } else {
        currToken_.Value = first.Value / third.Value;
      }
      break;
    // The right operand is complete before this runs, so powers group from the right: 2^3^2 is 2^9
    // = 512.
    case 7: {  // M -> S ^ M
      Pop(third); Pop(second); Pop(first);
      currToken_.Value = Power(first.Value, third.Value, mathError_);
      break;
    }
    case 100: {  // M -> M MOD M
      Pop(third); Pop(second); Pop(first);
      currToken_.Value = 0;
      // Operands are rounded to 64-bit integers; anything beyond that range
      // cannot be rounded and counts as a math error.
      constexpr long double kInt64Limit = 9.2e18L;
      // Rounding comes before the zero test, so 5 MOD 0.4 is a math error as well.
      const long double a = std::nearbyint(first.Value), b = std::nearbyint(third.Value);
      if (!(std::fabs(a) < kInt64Limit) || !(std::fabs(b) < kInt64Limit) || b == 0) {
        mathError_ = true;
      } else {
        // The remainder takes the sign of the first operand: 7.6 MOD 3 becomes 8 % 3 = 2, and -7
        // MOD 4 gives -3.
        currToken_.Value = static_cast<long double>(static_cast<int64_t>(a) % static_cast<int64_t>(b));
      }
      break;
    }
    // The minus binds tighter than the power, so -2^2 is (-2)^2 = 4.
    case 9:  // S -> - U
      Pop(second); Pop(first);
      currToken_.Value = -second.Value;
      break;
    case 14:  // P -> ( E )
      Pop(third); Pop(second); Pop(first);
      currToken_.Value = second.Value;
      break;
    case 16: {  // P -> function ( E )
      TokenRec fourth;
      // From the bottom the entries are name, parenthesis, argument, parenthesis, which puts the
      // argument in third.
      Pop(fourth); Pop(third); Pop(second); Pop(first);
      currToken_.Value = CallFunction(first.FuncName, third.Value);
      break;
    }
    case 3: case 6: case 8: case 10: case 12: case 15:  // single-symbol productions
      Pop(currToken_);
      break;
    default:
      throw std::runtime_error("Invalid reduction");
  }
  currToken_.State = GotoState(production);
  Push(currToken_);
}

void TMathParser::Parse() {
  position_ = 1;
  stackTop_ = 0;
  tokenError_ = 0;
  mathError_ = false;
  ParseError = false;
  currToken_ = TokenRec{};
  // The start entry has state 0 and stays at the bottom for the whole parse.
  Push(currToken_);
  tokenType_ = NextToken();

  bool done = false;
  // Moves the position back to the start of the offending token: for "2 3" it ends at 3, where the
  // second number begins.
  auto error = [&](uint8_t code) {
    tokenError_ = code;
    position_ -= tokenLen_;
  };
  while (!done && tokenError_ == 0) {
    switch (stack_[stackTop_].State) {
      case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40:
        // These states expect an operand.
        if (tokenType_ == kNum) Shift(10);
        else if (tokenType_ == kFunc) Shift(11);
        else if (tokenType_ == kMinus) Shift(5);
        else if (tokenType_ == kOParen) Shift(9);
        else if (tokenType_ == kErr) { mathError_ = true; done = true; }
        else error(3);
        break;
      case 1:
        if (tokenType_ == kEol) done = true;
        else if (tokenType_ == kPlus) Shift(12);
        else if (tokenType_ == kMinus) Shift(13);
        else error(4);
        break;
      case 2:
        if (tokenType_ == kTimes) Shift(14);
        else if (tokenType_ == kDivide) Shift(15);
        else Reduce(3);
        break;
      case 3:
        if (tokenType_ == kMod) Shift(40);
        else Reduce(6);
        break;
      case 4:
        if (tokenType_ == kExpo) Shift(16);
        else Reduce(8);
        break;
      // After a minus no second minus is accepted, so --2 is an error, while 2--3 is 5 because the
      // first minus there is a subtraction.
      case 5:
        if (tokenType_ == kNum) Shift(10);
        else if (tokenType_ == kFunc) Shift(11);
        else if (tokenType_ == kOParen) Shift(9);
        else error(3);
        break;
      case 6: Reduce(10); break;
      case 8: Reduce(12); break;
      case 10: Reduce(15); break;
      case 11:
        if (tokenType_ == kOParen) Shift(20);
        else error(5);
        break;
      case 17: Reduce(9); break;
      case 19:
        if (tokenType_ == kPlus) Shift(12);
        else if (tokenType_ == kMinus) Shift(13);
        else if (tokenType_ == kCParen) Shift(27);
        else error(6);
        break;
      // The reduction waits while * or / follows. In 2+3*4 the 3 is first multiplied to 12, then
      // added to give 14. A following plus or minus reduces at once, so 8-3-2 is 3.
      case 21: case 22:
        if (tokenType_ == kTimes) Shift(14);
        else if (tokenType_ == kDivide) Shift(15);
        else Reduce(stack_[stackTop_].State == 21 ? 1 : 2);
        break;
      case 23: Reduce(4); break;
      case 24: Reduce(5); break;
      case 25: Reduce(7); break;
      case 27: Reduce(14); break;
      case 28:
        if (tokenType_ == kPlus) Shift(12);
        else if (tokenType_ == kMinus) Shift(13);
        else if (tokenType_ == kCParen) Shift(29);
        else error(6);
        break;
      case 29: Reduce(16); break;
      // Reducing at once groups MOD from the left: 10 MOD 7 MOD 2 is 3 MOD 2 = 1.
      case 80: Reduce(100); break;
      default:
        throw std::runtime_error("Bad token state");
    }
  }

  // The handler hears of syntax errors only; a math error shows just in ParseError.
  if (tokenError_ != 0 && OnParseError) OnParseError(*this, tokenError_);
  // An overflow to infinity would have been a floating-point exception in
  // the arithmetic; it is a math error like the others.
  if (tokenError_ == 0 && !std::isfinite(stack_[stackTop_].Value)) mathError_ = true;
  if (mathError_ || tokenError_ != 0) {
    ParseError = true;
    ParseValue = 0;
  } else {
    ParseError = false;
    ParseValue = stack_[stackTop_].Value;
  }
}
