// Style codes of flow-text characters and the width of styled lines.
#include <gtest/gtest.h>

#include "annotation/flowtextstyles.h"
#include "kernel/host.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "render/textfonts.h"

namespace {

// Codes 0 to 9 become digits, and higher ones the character at code + 55: 10 gives A, 36 gives [.
TEST(StyleCodes, EncodeAndDecode) {
  const struct {
    uint8_t code;
    const char* text;
  } encoded[] = {{0, "0"}, {9, "9"}, {10, "A"}, {35, "Z"}, {36, "["}};
  for (const auto& c : encoded) EXPECT_EQ(EncodeStyleCodeChar(c.code), c.text) << int(c.code);
  for (int code = 0; code <= 95; ++code)
    EXPECT_EQ(DecodeStyleCodeChar(EncodeStyleCodeChar(static_cast<uint8_t>(code))), code);

  // 128 + 55 is 183, U+00B7, which is still accepted. U+00B8 would be 129 and reads as 0, as do an
  // empty string and the percent sign, which lies below the digits.
  const struct {
    std::string text;
    uint8_t code;
  } decoded[] = {{"7", 7}, {"A", 10}, {"Z", 35}, {"", 0}, {"%", 0},
                 {FromCodePoints(U"\u00B7"), 128}, {FromCodePoints(U"\u00B8"), 0}};
  for (const auto& c : decoded) EXPECT_EQ(DecodeStyleCodeChar(c.text), c.code) << c.text;
}

class PanelHost : public KernelHost {
 public:
  TTextPanelState panel;
  TTextPanelState TextPanel() override { return panel; }
};

TEST(StyleCodes, TheCurrentCodeTakesBoldItalicAndUnderline) {
  PanelHost host;
  SetKernelHost(&host);
  EXPECT_EQ(FormatCurrentStyleCode(), "0");
  host.panel.Bold = host.panel.Italic = host.panel.Underline = true;
  // The flags add up: bold 1, italic 2, underline 4. Without italic, 7 drops to 5.
  EXPECT_EQ(FormatCurrentStyleCode(), "7");
  host.panel.Italic = false;
  EXPECT_EQ(FormatCurrentStyleCode(), "5");
  // The host lives on this test's stack, so the global pointer is cleared before it goes.
  SetKernelHost(nullptr);
}

TEST(StyleCodes, StyledLinesMeasureRunByRunWithTwoPercentMore) {
  // Plain characters are 10 wide, bold ones 15; underline changes nothing.
  SetTextMeasurer([](const platform::FontSpec& font, std::string_view text) {
    const int per = font.weight >= 700 ? 15 : 10;
    return platform::TextSize{static_cast<int>(ToCodePoints(text).size()) * per, 12};
  });
  ResetFlowTextSettings();
  EXPECT_EQ(MeasureStyledLineWidth("", ""), 0);
  EXPECT_EQ(MeasureStyledLineWidth("ab", "01"), 26);  // (10 + 15) * 1.02 = 25.5 -> 26
  // Characters beyond the end of the style string count as plain. The sum 120 gives 122.4, rounded
  // to the nearest pixel, not up.
  EXPECT_EQ(MeasureStyledLineWidth("abcdefghij", "1111"), 122);  // (4 * 15 + 6 * 10) * 1.02
  EXPECT_EQ(MeasureStyledLineWidth("\r", "0"), 0);
  // The carriage return adds no width: 20 * 1.02 = 20.4 gives 20.
  EXPECT_EQ(MeasureStyledLineWidth("a\rb", "000"), 20);
  gFlowTextLines[3] = "abcd";
  gFlowTextStyles[3] = "1100";
  EXPECT_EQ(MeasureTypedTextPrefix(3, 3), 41);  // (30 + 10) * 1.02 = 40.8
  EXPECT_EQ(MeasureTypedTextPrefix(3, 0), 0);
  ResetTextMeasurer();
}

}  // namespace
