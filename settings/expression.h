// The expression parser behind every numeric input field: evaluates texts
// such as 2*(3.5+1), sqrt(2)/2 or 7 MOD 4 to a number. A table-driven
// shift-reduce parser with a stack of 15 entries that computes the value
// while it reduces. Only "." is a decimal point here; the callers turn the
// user's "," into "." before they hand a text over.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Asked for the value of an identifier that is neither a function nor "MOD";
// the handler sets found to accept the name.
using TGetVarEvent = std::function<void(class TMathParser& sender, const std::string& varName,
                                        long double& value, bool& found)>;
// Told the code (1 to 7) of the syntax error that ended a parse.
using TParseErrorEvent = std::function<void(class TMathParser& sender, int parseError)>;

class TMathParser {
 public:
  // Token types.
  enum : uint8_t {
    kPlus = 0, kMinus = 1, kTimes = 2, kDivide = 3, kExpo = 4, kOParen = 5, kCParen = 6,
    kNum = 7, kFunc = 8, kEol = 9, kBad = 10, kErr = 11, kMod = 12
  };

  struct TokenRec {
    uint8_t State = 0;
    std::string FuncName;  // at most 5 characters, upper case
    long double Value = 0;
  };

  static constexpr int kStackSize = 15;

  std::string ParseString;
  TGetVarEvent OnGetVar;
  TParseErrorEvent OnParseError;

  // Results of the last Parse: whether it failed, and the value (0 after a failure).
  bool ParseError = false;
  long double ParseValue = 0;

  // Evaluates ParseString.
  void Parse();

  // The syntax error code of the last Parse (0 none); math errors leave it 0.
  int ErrorCode() const { return tokenError_; }

 private:
  void Push(const TokenRec& token);
  void Pop(TokenRec& token);
  void Shift(uint8_t state);
  void Reduce(int production);
  uint8_t GotoState(int production) const;
  bool IsFunc(const std::string& upperIdent);
  uint8_t NextToken();
  long double CallFunction(const std::string& name, long double x);

  TokenRec currToken_;
  bool mathError_ = false;
  TokenRec stack_[kStackSize + 1];  // 1-based
  int stackTop_ = 0;
  uint8_t tokenError_ = 0;
  int tokenLen_ = 0;
  uint8_t tokenType_ = kEol;
  int position_ = 1;  // 1-based read position in ParseString
};
