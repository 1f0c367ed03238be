// The translator: source lines to the tokens of the program list.
#include <gtest/gtest.h>

#include "macro/translator.h"

namespace {

using Tokens = std::vector<std::string>;
const std::string M = MacroStringMarker;

Tokens Translate(const Tokens& lines) { return TranslateMacroSource(lines); }

TEST(MacroTranslator, LinesBecomeTokens) {
  struct Case {
    std::string line;
    Tokens tokens;  // without the two end markers
  };
  const Case cases[] = {
      {"10 20 ADD", {"10", "20", "ADD"}},
      {"n (a b) DEF", {"n", M + "a b", "DEF"}},
      {"((x) y) ALERT", {M + "(x) y", "ALERT"}},
      {"(offen bis zum Ende", {M + "offen bis zum Ende"}},
      {"ADD % x", {"ADD"}},
      {"% alles Kommentar", {}},
      {"%", {}},
      {"a%b c (d)", {}},            // "%" before the first blank and "(": comment
      {"a%b c d", {"a%b", "c", "d"}},  // no "(" on the line: an ordinary word
      {"   \t  ", {}},
      {"x\ty", {"x", "y"}},
      {"a  b", {"a", "b"}},
      {"x (ab)", {"x", "(ab)"}},      // last word keeps its parentheses
      {"x (ab) ", {"x", M + "ab"}},
      {"() DUP", {M, "DUP"}},
      {"( a ) DUP", {M + " a ", "DUP"}},
      {"(a)b c", {M + "a", "b", "c"}},  // a word against ")" stands alone
      {"add kreis#", {"add", "kreis#"}},
  };
  for (const Case& c : cases) {
    Tokens expected = c.tokens;
    expected.push_back("#");
    expected.push_back("#");
    EXPECT_EQ(Translate({c.line}), expected) << "line: " << c.line;
  }
}

TEST(MacroTranslator, EmptySourceGivesTheEndMarkers) {
  EXPECT_EQ(Translate({}), (Tokens{"#", "#"}));
  EXPECT_EQ(Translate({"", ""}), (Tokens{"#", "#"}));
}

TEST(MacroTranslator, CommandWordsIgnoreCaseOfLettersOnly) {
  RebuildMacroCommandWords();
  EXPECT_EQ(kMacroCommandList.size(), 157u);
  EXPECT_TRUE(IsMacroCommandWord("add"));
  EXPECT_TRUE(IsMacroCommandWord("GetCursor"));
  EXPECT_TRUE(IsMacroCommandWord("%"));
  EXPECT_TRUE(IsMacroCommandWord("{"));
  EXPECT_FALSE(IsMacroCommandWord("kreis#"));
  EXPECT_FALSE(IsMacroCommandWord("ADDX"));
  // The word string is searched as a whole, so two words glued by the
  // separators count as a command word (which then has no action).
  EXPECT_TRUE(IsMacroCommandWord("ADD$&&$ALERT"));
}

TEST(MacroTranslator, SpansForColouring) {
  std::vector<std::string> tokens;
  std::vector<TMacroSpan> spans;
  SplitMacroLine("add (ab) x % c", tokens, &spans);
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].Kind, TMacroSpanKind::CommandWord);
  EXPECT_EQ(spans[1].Kind, TMacroSpanKind::Parenthesis);
  EXPECT_EQ(spans[2].Kind, TMacroSpanKind::StringText);
  EXPECT_EQ(spans[2].Start, 5u);
  EXPECT_EQ(spans[2].Length, 2u);
  EXPECT_EQ(spans[4].Kind, TMacroSpanKind::Comment);
  EXPECT_EQ(spans[4].Start, 11u);
}

TEST(MacroTranslator, TextLinesSplitAtCrLf) {
  EXPECT_EQ(SplitMacroTextLines("a\r\nb\r\n"), (Tokens{"a", "b"}));
  EXPECT_EQ(SplitMacroTextLines("a\n\nb"), (Tokens{"a", "", "b"}));
}

}  // namespace
