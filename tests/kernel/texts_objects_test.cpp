// Texts and flow texts: creation with the cleaning of flow-text lines, the
// accessors and buffers, and the boxes measured through the font metrics.
#include <QDate>
#include <QLocale>
#include <cmath>

#include "store_items_fixture.h"

namespace {

void BufferLines(std::initializer_list<std::pair<const char*, const char*>> lines) {
  int k = 0;
  for (auto [line, style] : lines) {
    ++k;
    gFlowTextLines[k] = line;
    gFlowTextStyles[k] = style;
  }
  gFlowTextLineCount = static_cast<uint8_t>(k);
}

Tfliestextdaten& FlowRecord(int32_t i) { return gFlowTextPool[gRecordIndex[i]]; }

struct Box {
  double x[4], y[4];
};
Box TextBox(int32_t i) {
  Box b;
  ComputeTextBox(i, b.x[0], b.y[0], b.x[1], b.y[1], b.x[2], b.y[2], b.x[3], b.y[3]);
  return b;
}
Box FlowBox(int32_t i) {
  Box b;
  ComputeFlowTextBox(i, b.x[0], b.y[0], b.x[1], b.y[1], b.x[2], b.y[2], b.x[3], b.y[3]);
  return b;
}

}  // namespace

using TextObjectsTest = StoreItemsTest;

TEST_F(TextObjectsTest, ATextKeepsWhatItWasGiven) {
  gZoom = 0.5;
  gViewOriginX = 100;
  gViewOriginY = 200;
  gCurrentLayer = 5;
  ASSERT_TRUE(AddText("Grundriß", "Arial", 10, 20, 3.5f, 100, 45, 1, 0, 1, 7, 8, 9, 0x123456));
  EXPECT_EQ(GetObjectKind(1), kKindText);
  double x = 0, y = 0;
  std::string text;
  GetTextContent(1, x, y, text);
  EXPECT_EQ(x, 105);
  EXPECT_EQ(y, 210);
  EXPECT_EQ(text, "Grundriß");
  std::string font;
  float height = 0, second = 0, angle = 0;
  uint8_t bold, italic, underline, s4, s5, s6;
  GetTextAttributes(1, font, height, second, angle, bold, italic, underline, s4, s5, s6);
  EXPECT_EQ(font, "Arial");
  EXPECT_EQ(height, 3.5f);
  EXPECT_EQ(second, 100);
  EXPECT_EQ(angle, 45);
  EXPECT_EQ(bold + italic * 2 + underline * 4, 5);
  EXPECT_EQ(s4 * 100 + s5 * 10 + s6, 789);
  EXPECT_EQ(GetLayer(1), 5);
  int32_t colour = 0;
  GetObjectColour(1, colour);
  EXPECT_EQ(colour, 0x123456);
}

TEST_F(TextObjectsTest, FlowTextLinesAreCleanedAndTheirStylesFitted) {
  BufferLines({
      {"abc\r", "0000"},   // a closing break goes with the last style character
      {"ab\rcd", "01234"}, // a break inside: removed with its style character
      {"xyz", "1"},        // short style strings are padded with "0"
      {"xy", "12345"},     // long ones cut
      {"Maße", "0000"},    // one style character per character, not per byte
      {"a\rb\r", "1234"},  // only the first break goes
  });
  ASSERT_TRUE(AddFlowText("Arial", 6, 0, 0, -80, 5, 0, 1, 1, 2, 3, 4, 5, 0));
  const Tfliestextdaten& r = FlowRecord(1);
  const char* lines[] = {"abc", "abcd", "xyz", "xy", "Maße", "ab\r"};
  const char* styles[] = {"000", "0134", "100", "12", "0000", "134"};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(r.Lines.Line(k), lines[k - 1]) << k;
    EXPECT_EQ(r.Lines.Style(k), styles[k - 1]) << k;
    EXPECT_EQ(gFlowTextLines[k], lines[k - 1]) << "the buffer is cleaned in place";
    EXPECT_EQ(gFlowTextStyles[k], styles[k - 1]);
  }
  EXPECT_EQ(r.BoxWidth, 80);
  EXPECT_EQ(r.SignedWidth, -80);
  EXPECT_EQ(r.Lines.Held(), 6) << "a record holds the lines it was given, not 255";

  std::string font;
  float height = 0, width = 0, angle = 0;
  uint8_t alignment, gradient, direction, depth, spacing;
  GetFlowTextAttributes(1, font, height, width, angle, alignment, gradient, direction, depth,
                        spacing);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(spacing, 100) << "a stored spacing of 0 reads as 100";
  EXPECT_EQ(gradient * 100 + direction * 10 + depth, 345);
}

TEST_F(TextObjectsTest, WritingBackReplacesTheContentsAndKeepsTheLayer) {
  gCurrentLayer = 2;
  BufferLines({{"one", "0"}, {"two", "000"}, {"three", "00000"}});
  ASSERT_TRUE(AddFlowText("Arial", 3, 0, 0, 50, 5, 0, 0, 0, 0, 0, 0, 10, 100));
  gCurrentLayer = 1;
  gZoom = 2;
  gViewOriginX = 1000;
  BufferLines({{"new\r", "0"}});
  SetFlowText(1, "Times", 15, 20, -30, 4, 90, 1, 2, 7, 8, 1, 2, 3, 150);
  double x = 0, y = 0;
  uint8_t count = 0;
  BufferLines({});
  GetFlowTextLines(1, x, y, count);
  EXPECT_EQ(x, 30) << "world / gZoom times gZoom, no origin added";
  EXPECT_EQ(y, 40);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(gFlowTextLines[1], "new\r") << "the editor's lines are stored unchanged";
  EXPECT_EQ(FlowRecord(1).Lines.Line(2), "two") << "lines above the count stay";
  EXPECT_EQ(FlowRecord(1).Lines.Held(), 3) << "and no more lines are made";
  EXPECT_EQ(FlowRecord(1).BoxWidth, 30);
  EXPECT_EQ(GetLayer(1), 2);

  // The file writers read into their own buffers.
  gFlowTextLines[1] = "typed";
  GetFlowTextLinesForFile(1, x, y, count);
  EXPECT_EQ(gFileFlowTextLines[1], "new\r");
  EXPECT_EQ(gFlowTextLines[1], "typed");

  SetFlowTextWidth(1, -25);
  EXPECT_EQ(FlowRecord(1).BoxWidth, -25);
}

// The lines as the record holds them, written back through the editor's
// routines and read again: every shape of line and style comes back byte for
// byte, whatever its length, its bytes or the fit of its style.
TEST_F(TextObjectsTest, EveryShapeOfLineAndStyleIsHeldExactly) {
  const std::string longLine(300, 'x'), longStyle(300, '0');
  const std::string longerThanAnyRun(5000, '0');
  const std::string bytes("a\0\x80\xff\x7f", 5);
  struct Shape {
    const char* what;
    std::vector<std::pair<std::string, std::string>> lines;
  };
  const Shape shapes[] = {
      {"one short plain line", {{"Raum 12", "0000000"}}},
      {"several lines", {{"Erste", "00000"}, {"Zweite Zeile", "000000000000"}, {"3", "0"}}},
      {"styled", {{"Hallo", "01000"}, {"Maße", "3330"}}},
      {"empty line and style", {{"", ""}}},
      {"empty line between", {{"a", "0"}, {"", ""}, {"c", "0"}}},
      {"long line", {{longLine, longStyle}}},
      {"long styled", {{longLine, longStyle.substr(0, 299) + "5"}}},
      {"plain style longer than any line", {{"k", longerThanAnyRun}}},
      {"style shorter than its line", {{"abc", "0"}}},
      {"style of other characters", {{"abc", "00 "}}},
      {"any bytes", {{bytes, bytes}}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    ClearDrawing();
    BufferLines({{"x", "0"}});
    ASSERT_TRUE(AddFlowText("Arial", 1, 0, 0, 50, 5, 0, 0, 0, 0, 0, 0, 10, 100));
    const auto n = static_cast<uint8_t>(shape.lines.size());
    for (int k = 1; k <= n; ++k) {
      gFlowTextLines[k] = shape.lines[static_cast<std::size_t>(k - 1)].first;
      gFlowTextStyles[k] = shape.lines[static_cast<std::size_t>(k - 1)].second;
    }
    SetFlowText(1, "Arial", 0, 0, 50, 5, 0, n, 0, 0, 0, 0, 0, 0, 100);
    for (int k = 1; k <= n; ++k) gFlowTextLines[k] = gFlowTextStyles[k] = "?";
    double x = 0, y = 0;
    uint8_t count = 0;
    GetFlowTextLines(1, x, y, count);
    ASSERT_EQ(count, n);
    EXPECT_EQ(FlowRecord(1).Lines.Held(), n);
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(gFlowTextLines[k], shape.lines[static_cast<std::size_t>(k - 1)].first) << k;
      EXPECT_EQ(gFlowTextStyles[k], shape.lines[static_cast<std::size_t>(k - 1)].second) << k;
    }
    // New styles for the first line only: every line and the other styles stay.
    gFlowTextStyles[1] = "12";
    SetFlowTextStyles(1, 1);
    for (int k = 1; k <= n; ++k) {
      const auto& [line, style] = shape.lines[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(FlowRecord(1).Lines.Line(k), line);
      EXPECT_EQ(FlowRecord(1).Lines.Style(k), k == 1 ? "12" : style);
    }
    EXPECT_EQ(FlowRecord(1).Lines.Line(n + 1), "") << "a line beyond those held is empty";
  }
}

TEST_F(TextObjectsTest, FlowTextAttributeAccessServesFlowTextsOnly) {
  Line(1);
  SetFlowTextAttributes(1, "Times", 9, 9, 9, 1, 1, 1, 1, 1);
  std::string font = "unchanged";
  float height = -1, width = -1, angle = -1;
  uint8_t alignment = 7, gradient = 7, direction = 7, depth = 7, spacing = 7;
  GetFlowTextAttributes(1, font, height, width, angle, alignment, gradient, direction, depth,
                        spacing);
  EXPECT_EQ(font, "unchanged");
  EXPECT_EQ(height, -1);
  EXPECT_EQ(spacing, 7);
}

TEST_F(TextObjectsTest, TextBoxesFollowTheMeasuredTextAndTheAngle) {
  UseFixedMetrics(100, 70);
  ASSERT_TRUE(AddText("abcd", "Arial", 10, 20, 5, 100, 0, 1, 0, 0, 0, 0, 0, 0));
  ASSERT_TRUE(AddText("abcd", "Arial", 10, 20, 5, 100, 90, 0, 1, 0, 0, 0, 0, 0));
  Box b = TextBox(1);
  // Measured at ten times the cell height Round(5 * 1.38) = 7: W = 400 / 10,
  // H = 70 / 1.38 / 10.
  EXPECT_EQ(LastMeasured().font.height, 70);
  EXPECT_EQ(LastMeasured().font.weight, 700);
  const double W = 40, H = 70 / 1.38 / 10;
  const double want0[4][2] = {{10, 20}, {10 + W, 20}, {10 + W, 20 + H}, {10, 20 + H}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(b.x[k], want0[k][0], 1e-9) << k;
    EXPECT_NEAR(b.y[k], want0[k][1], 1e-9) << k;
  }
  // At 90 degrees the text runs up the sheet and its height towards +x.
  b = TextBox(2);
  EXPECT_TRUE(LastMeasured().font.italic);
  const double want90[4][2] = {{10, 20}, {10, 20 - W}, {10 + H, 20 - W}, {10 + H, 20}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(b.x[k], want90[k][0], 1e-9) << k;
    EXPECT_NEAR(b.y[k], want90[k][1], 1e-9) << k;
  }
}

TEST_F(TextObjectsTest, FlowTextBoxesFollowLinesSpacingAndTitleBlockFields) {
  BufferLines({{"a", "0"}, {"b", "0"}, {"c", "0"}});
  ASSERT_TRUE(AddFlowText("Arial", 3, 10, 20, 60, 5, 0, 0, 0, 0, 0, 0, 10, 100));
  Box b = FlowBox(1);
  const double T = 5 * 1.38 * 1.1 * 3;  // 22.77
  const double want[4][2] = {{10, 20}, {70, 20}, {70, 20 + T}, {10, 20 + T}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(b.x[k], want[k][0], 1e-9) << k;
    EXPECT_NEAR(b.y[k], want[k][1], 1e-9) << k;
  }
  FlowRecord(1).LineSpacing = 150;
  EXPECT_NEAR(FlowBox(1).y[3], 20 + T * 1.5, 1e-9);

  // A first line naming a title-block field is as wide as the field's value,
  // or as its name while placeholders show names.
  gTitleBlockTable[5][0] = "$ProjName";
  gTitleBlockTable[5][1] = "Neubau Ost";  // 10 characters
  gTitleBlockTable[34][0] = "$Datum";
  BufferLines({{"$ProjName", "000000000"}});
  ASSERT_TRUE(AddFlowText("Arial", 1, 0, 0, 200, 5, 0, 0, 0, 0, 0, 0, 10, 100));
  // The box is measured from the record alone: the text tool's buffer stays
  // (band threads measure boxes while it is being typed into).
  BufferLines({{"Gäste-WC", "00000000"}});
  EXPECT_NEAR(FlowBox(2).x[1], 10 * 5 * 1.38 * 0.6, 1e-9);
  EXPECT_EQ(gFlowTextLines[1], "Gäste-WC");
  gSubstitutePlaceholders = 0;
  EXPECT_NEAR(FlowBox(2).x[1], 9 * 5 * 1.38 * 0.6, 1e-9);
  gSubstitutePlaceholders = 1;
  BufferLines({{"$Datum", "000000"}});
  ASSERT_TRUE(AddFlowText("Arial", 1, 0, 0, 200, 5, 0, 0, 0, 0, 0, 0, 10, 100));
  // The date is read as the box is measured: one read on each side of it
  // gives its length also when midnight falls in between.
  const auto widthOfToday = [] {
    const auto n = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).size();
    return static_cast<double>(n) * 5 * 1.38 * 0.6;
  };
  const double before = widthOfToday();
  const double width = FlowBox(3).x[1];
  const double after = widthOfToday();
  EXPECT_TRUE(std::abs(width - before) < 1e-9 || std::abs(width - after) < 1e-9) << width;
  // Rows without a name are no fields: an empty first line keeps its width.
  BufferLines({{"", ""}});
  ASSERT_TRUE(AddFlowText("Arial", 1, 0, 0, 200, 5, 0, 0, 0, 0, 0, 0, 10, 100));
  EXPECT_NEAR(FlowBox(4).x[1], 200, 1e-9);
}

TEST_F(TextObjectsTest, MeasuringKeepsOneFontPerFaceAndStyle) {
  ASSERT_TRUE(AddText("Kelvora", "Arial", 0, 0, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0));
  ASSERT_TRUE(AddText("Kelvora", "Arial", 0, 0, 5, 100, 30, 0, 0, 0, 0, 0, 0, 0));
  ASSERT_TRUE(AddText("Kelvora", "Arial", 0, 0, 5, 100, 0, 1, 0, 0, 0, 0, 0, 0));
  // Other heights and underlined: the same face and style.
  ASSERT_TRUE(AddText("Kelvora", "Arial", 0, 0, 50, 100, 0, 0, 0, 1, 0, 0, 0, 0));
  ASSERT_TRUE(AddText("Kelvora", "Arial", 0, 0, 0.7f, 100, 75, 0, 0, 0, 0, 0, 0, 0));
  const Box first = TextBox(1);
  EXPECT_GT(first.x[1], 0) << "the platform's metrics measure a width";
  for (int k = 0; k < 50; ++k) {
    TextBox(1);
    TextBox(2);  // another angle: the same font
  }
  EXPECT_GT(TextBox(4).x[1], 9 * first.x[1]);
  TextBox(5);
  EXPECT_EQ(MeasuredFontsCreated(), 1);
  const Box bold = TextBox(3);
  EXPECT_EQ(MeasuredFontsCreated(), 2);
  EXPECT_EQ(TextBox(1).x[1], first.x[1]);
  EXPECT_GE(bold.x[1], first.x[1]);
}
