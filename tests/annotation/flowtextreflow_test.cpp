// Breaking flow texts anew with a measurer of fixed widths: every character
// is 10 pixels wide, bold ones 15; a line's width is its sum times 1.02.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "annotation/flowtextreflow.h"
#include "annotation/flowtextstyles.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "render/textfonts.h"

namespace {

class ReflowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTextMeasurer([](const platform::FontSpec& font, std::string_view text) {
      const int per = font.weight >= 700 ? 15 : 10;
      return platform::TextSize{static_cast<int>(ToCodePoints(text).size()) * per, 12};
    });
    ResetFlowTextSettings();
    for (auto& l : gFlowTextLines) l.clear();
    for (auto& s : gFlowTextStyles) s.clear();
  }
  void TearDown() override { ResetTextMeasurer(); }

  // Loads the lines (plain style), reflows at the width and returns the lines.
  std::vector<std::string> Reflow(const std::vector<std::string>& lines, int32_t width) {
    gFlowTextLineCount = static_cast<uint8_t>(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      gFlowTextLines[k + 1] = lines[k];
      gFlowTextStyles[k + 1] = std::string(ToCodePoints(lines[k]).size(), '0');
    }
    gFlowTextWidth = width;
    ReflowTypedText(20, "Arial");
    std::vector<std::string> out;
    for (int k = 1; k <= gFlowTextLineCount; ++k) out.push_back(gFlowTextLines[k]);
    return out;
  }
};

TEST_F(ReflowTest, LinesAreJoinedAndBrokenAtTheWidth) {
  using L = std::vector<std::string>;
  const struct {
    const char* what;
    L in;
    int32_t width;
    L out;
  } cases[] = {
      {"joined with no separator", {"ab cd ", "ef"}, 1000, {"ab cd ef"}},
      {"the carriage return stays", {"ab\r", "cd"}, 1000, {"ab\r", "cd"}},
      {"a line ends before the width", {"aa bb cc dd"}, 62, {"aa bb ", "cc dd"}},
      // "aa bb " is 61 wide: at 61 the second word no longer fits.
      {"a line as wide as the width is too wide", {"aa bb cc"}, 61, {"aa ", "bb cc"}},
      {"an over-wide word stays alone", {"a wordthatiswide b"}, 50, {"a ", "wordthatiswide ", "b"}},
      {"width 0: one word per line", {"ab cd ef"}, 0, {"ab ", "cd ", "ef"}},
      {"no blank: one line", {"abcdefghij"}, 0, {"abcdefghij"}},
      {"empty input", {"", ""}, 100, {""}},
      {"two carriage returns", {"ab\r\r", "cd"}, 1000, {"ab\r", "\r", "cd"}},
      {"only carriage returns", {"\r\r"}, 1000, {"\r", "\r"}},
      {"every paragraph starts a line", {"ab cd\ref gh"}, 1000, {"ab cd\r", "ef gh"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Reflow(c.in, c.width), c.out) << c.what;
}

TEST_F(ReflowTest, StylesTravelWithTheirCharactersAndBoldIsWider) {
  gFlowTextLineCount = 2;
  gFlowTextLines[1] = "ab ";
  gFlowTextStyles[1] = "110";
  gFlowTextLines[2] = "cd ef";
  gFlowTextStyles[2] = "00";  // short: the rest reads plain
  gFlowTextWidth = 71;  // "ab cd " is (2*15 + 4*10) * 1.02 = 71.4
  ReflowTypedText(-33, "Courier");
  ASSERT_EQ(gFlowTextLineCount, 2);
  EXPECT_EQ(gFlowTextLines[1], "ab ");
  EXPECT_EQ(gFlowTextStyles[1], "110");
  EXPECT_EQ(gFlowTextLines[2], "cd ef");
  EXPECT_EQ(gFlowTextStyles[2], "00000");
  EXPECT_EQ(gTextFontHeight, 33);
  EXPECT_EQ(gTypedTextFaceName, "Courier");
}

TEST_F(ReflowTest, NeverMoreThan255LinesAndNothingIsLost) {
  std::string words, paragraphs;
  for (int i = 0; i < 300; ++i) words += "w ";
  for (int i = 0; i < 300; ++i) paragraphs += "p\r";
  for (const std::string& text : {words, paragraphs}) {
    const std::vector<std::string> out = Reflow({text}, 0);
    ASSERT_EQ(out.size(), 255u);
    std::string joined;
    for (const auto& l : out) joined += l;
    EXPECT_EQ(joined, text);
    EXPECT_GT(out.back().size(), 2u);  // the last line took the rest
  }
}

// The lines break exactly where measuring each line word by word breaks it:
// every line with its words so far is narrower than the width (a single word
// excepted), and the next word would have made it too wide. Checked with the
// platform's fonts (kerning included) and with measurers whose runs are wider
// or narrower than their characters alone.
TEST_F(ReflowTest, EveryLineBreaksWhereMeasuringWordByWordBreaksIt) {
  const auto count = [](std::string_view t) { return static_cast<int>(ToCodePoints(t).size()); };
  const struct {
    const char* what;
    TextMeasurer measurer;  // empty: the platform's fonts
  } measurers[] = {
      {"platform fonts", {}},
      {"runs wider than their characters",
       [count](const platform::FontSpec& f, std::string_view t) {
         const int n = count(t);
         return platform::TextSize{n * (f.weight >= 700 ? 13 : 10) + 3 * (n - 1), 12};
       }},
      {"runs narrower than their characters",
       [count](const platform::FontSpec& f, std::string_view t) {
         const int n = count(t);
         return platform::TextSize{n * (f.italic ? 11 : 12) - 4 * (n - 1) + 25, 12};
       }},
  };
  // Words of many lengths, several styles (bold, italic, background) inside
  // and across words, blanks in a row and paragraphs.
  std::string text, styles;
  const char* const words[] = {"Träger ", "Av ", "T ",           "Wand  ", "Öffnung ",
                               "Tür ",    "x ",  "Fensterbank ", "Yo ",    "Decke\r"};
  const char codes[] = {'0', '1', '2', 'A', '3', '0', '0', '1', '0', '2'};
  for (int w = 0; w < 180; ++w) {
    const std::string word = words[(w * 7) % 10];
    text += word;
    for (int c = 0; c < count(word); ++c) styles += codes[(w + c / 3) % 10];
  }
  gFlowTextFontName = "Arial";
  for (const auto& m : measurers) {
    SetTextMeasurer(m.measurer);
    for (const int32_t width : {0, 45, 130, 301, 600, 2500}) {
      gFlowTextLineCount = 1;
      gFlowTextLines[1] = text;
      gFlowTextStyles[1] = styles;
      gFlowTextWidth = width;
      ReflowTypedText(-20, "Arial");
      std::vector<std::u32string> lines, lineStyles;
      std::u32string joined, joinedStyles;
      for (int k = 1; k <= gFlowTextLineCount; ++k) {
        lines.push_back(ToCodePoints(gFlowTextLines[k]));
        lineStyles.push_back(ToCodePoints(gFlowTextStyles[k]));
        joined += lines.back();
        joinedStyles += lineStyles.back();
      }
      ASSERT_EQ(joined, ToCodePoints(text)) << m.what << ", width " << width;
      ASSERT_EQ(joinedStyles, ToCodePoints(styles)) << m.what << ", width " << width;
      const auto measure = [&](size_t k, const std::u32string& extra, size_t end) {
        return MeasureStyledLineWidth(
            FromCodePoints(lines[k].substr(0, end) + extra),
            FromCodePoints(lineStyles[k].substr(0, end) +
                           (extra.empty() ? U"" : lineStyles[k + 1].substr(0, extra.size()))));
      };
      for (size_t k = 0; k < lines.size(); ++k) {
        const std::u32string& l = lines[k];
        // Every word after the first still fitted when it was put on.
        for (size_t blank = l.find(U' '); blank != std::u32string::npos && blank + 1 < l.size();
             blank = l.find(U' ', blank + 1)) {
          const size_t next = l.find(U' ', blank + 1);
          const size_t end = next == std::u32string::npos ? l.size() : next + 1;
          EXPECT_LT(measure(k, U"", end), width)
              << m.what << ", width " << width << ", line " << k + 1;
        }
        // The next word did not fit, unless a paragraph ended here.
        if (k + 1 < lines.size() && l.back() != U'\r') {
          const size_t blank = lines[k + 1].find(U' ');
          const std::u32string word =
              lines[k + 1].substr(0, blank == std::u32string::npos ? blank : blank + 1);
          EXPECT_GE(measure(k, word, l.size()), width)
              << m.what << ", width " << width << ", line " << k + 1;
        }
      }
    }
  }
}

}  // namespace
