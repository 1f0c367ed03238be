// Breaking flow texts anew with a measurer of fixed widths: every character
// is 10 pixels wide, bold ones 15; a line's width is its sum times 1.02.
#include <gtest/gtest.h>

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

}  // namespace
