// Fonts, styled line widths, title-block placeholders and the flow-text
// painter, with pixel checks on small images.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "state/layers.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/display.h"
#include "render/flowtext.h"
#include "render/textfonts.h"
#include "render/titleblock.h"
#include "render_fixture.h"

namespace {

class TextsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    for (int row = 0; row < kTitleBlockRows; ++row) {
      gTitleBlockTable[row][0] = kTitleBlockNames[row];
      gTitleBlockTable[row][1].clear();
    }
    gFlowTextLineSpacing = 100;
    gFlowTextShadowDirection = 0;
    gSubstitutePlaceholders = 1;
  }
  void TearDown() override {
    gTitleBlockTodayOverride = QDate();
    gSubstitutePlaceholders = 1;
    gLayerScale[1] = 0;
    gDrawingScale = 1;
    RenderFixture::TearDown();
  }
  // One line into the buffers; returns line 1 after the placeholders.
  std::string Replace(const std::string& line, bool values, uint8_t* count = nullptr) {
    gFlowTextLines[1] = line;
    gFlowTextStyles[1] = "1";
    uint8_t n = 1;
    ReplacePlaceholders(values, n);
    if (count) *count = n;
    return gFlowTextLines[1];
  }
  void Draw(const std::string& line, const std::string& style, double x, double y, float height, float angle,
            int32_t colour = 0) {
    gFlowTextLines[1] = line;
    gFlowTextStyles[1] = style;
    TPixelPoint box[4] = {{x, y}, {x + 100, y}, {x + 100, y + height}, {x, y + height}};
    DrawTextObject(canvas(), 1, x, y, box, 100, 0, "Arial", height, angle, colour, 0xFFFFFF, 0);
  }
};

TEST_F(TextsTest, PrepareLogFontFillsTheRecord) {
  PrepareLogFont(12, 0, 450, 2, 1, 1, 0, std::string(40, 'F'));
  EXPECT_EQ(gLogFont.height, -12);
  EXPECT_EQ(gLogFont.weight, 400);  // only 1 means bold
  EXPECT_EQ(gLogFont.italic, 1);
  EXPECT_EQ(gLogFont.underline, 1);
  EXPECT_EQ(gLogFont.escapement, 450);
  EXPECT_EQ(gLogFont.orientation, 450);
  EXPECT_EQ(gLogFont.clipPrecision, 2);
  EXPECT_EQ(gLogFont.quality, 2);
  EXPECT_EQ(gLogFont.pitchAndFamily, 2);
  EXPECT_EQ(std::string(gLogFont.faceName), std::string(31, 'F'));
  PrepareLogFont(12, 0, 0, 1, 0, 0, 0, "Arial");
  EXPECT_EQ(gLogFont.weight, 700);
}

TEST_F(TextsTest, StyleCodeCharacters) {
  const struct {
    char32_t c;
    int code;
  } cases[] = {{U'0', 0}, {U'9', 9}, {U'A', 10}, {U'a', 42}, {U'!', 0}, {U'\u00B7', 128}, {U'\u00B8', 0}};
  for (const auto& c : cases) EXPECT_EQ(DecodeStyleCodeChar(c.c), c.code) << static_cast<int>(c.c);
}

// The painters read plain UTF-8 as it stands and any other text as its
// code points: both must give the characters and runs the code points give.
TEST_F(TextsTest, StyledRunsReadTheCharactersOfTheCodePoints) {
  const struct {
    const char* line;
    const char* styles;
    bool plain;
  } cases[] = {
      {"", "", true},
      {"Wand 24,5", "000011111", true},
      {"H\xC3\xB6he \xF0\x9D\x84\x9E \xE2\x82\xAC", "0123GW0w1", true},  // beyond the BMP
      {"\xEF\xBB\xBF" "abc", "1w0G", false},  // a byte order mark, which the code points drop
      {"a\xEF\xBB\xBF" "b", "012", true},     // one inside stays, but not at the start of a run
      {"a\xEF\xBB\xBF" "b", "002", true},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "ab", "0011", false},
      {"a\rb\r\r", "0101", true},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBFx", "\xC2\xB7\xC2\xB7" "1", true},  // U+FFFF, U+10FFFF; code 128
      {"ab\xFF" "c", "0101", false},
      {"\xC3(d", "11", false},            // a cut sequence
      {"\xE2\x82", "1", false},          // cut at the end
      {"\xC0\xAFy", "012", false},       // overlong
      {"\xED\xA0\x80x", "0123", false},  // a surrogate
      {"\xF4\x90\x80\x80z", "01", false},  // beyond U+10FFFF
      {"Tr\xC3\xA4ger", "1\xFF" "2W", true},  // styles not well-formed
      {"xyz", "\xEF\xBB\xBF" "12", true},     // styles beginning with a byte order mark
      // One style for the rest of the line, with letters of two bytes: as
      // many codes as letters, fewer (the last letters then have code 0),
      // more, and a style of its own at the start.
      {"T\xC3\xBCr m\xC2\xB2", "GGGGG", true},
      {"T\xC3\xBCr m\xC2\xB2", "GGGG", true},
      {"K\xC3\xBC" "che", "1111", true},
      {"K\xC3\xBC" "che", "00000000", true},
      {"K\xC3\xBC" "che", "W11111", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IsPlainUtf8(c.line), c.plain);
    const std::u32string line = ToCodePoints(c.line), styles = ToCodePoints(c.styles);
    EXPECT_EQ(CodePointCount(c.line), line.size());
    // The runs as the code points give them.
    std::vector<std::pair<int, std::u32string>> runsOfCodePoints;
    for (size_t k = 0; k < line.size(); ++k) {
      const int code = StyleCodeAt(styles, k);
      if (runsOfCodePoints.empty() || runsOfCodePoints.back().first != code) runsOfCodePoints.emplace_back(code, U"");
      if (line[k] != U'\r') runsOfCodePoints.back().second += line[k];
    }
    std::vector<std::pair<int, std::string>> expected;
    for (const auto& [code, run] : runsOfCodePoints) expected.emplace_back(code, FromCodePoints(run));
    std::vector<std::pair<int, std::string>> read;
    TStyledRuns runs(c.line, c.styles);
    while (runs.Next()) read.emplace_back(runs.Code(), std::string(runs.Text()));
    EXPECT_EQ(read, expected);
  }
}

TEST_F(TextsTest, MeasuringStyledLines) {
  gFlowTextLines[1] = "";
  EXPECT_EQ(MeasureFlowTextLine(1, "Arial", 10), 0);
  gFlowTextLines[1] = "\r";
  gFlowTextStyles[1] = "0";
  EXPECT_EQ(MeasureFlowTextLine(1, "Arial", 10), 0);

  gFlowTextLines[1] = "Wasser";
  gFlowTextStyles[1] = "000000";
  const int plain = MeasureFlowTextLine(1, "Arial", 10);
  EXPECT_GT(plain, 20);
  gFlowTextStyles[1] = "WWWWWW";  // superscript (32) measures at full size
  EXPECT_EQ(MeasureFlowTextLine(1, "Arial", 10), plain);
  gFlowTextStyles[1] = "111111";
  EXPECT_GT(MeasureFlowTextLine(1, "Arial", 10), plain);
  // A style string shorter than its line counts as plain there.
  gFlowTextStyles[1] = "";
  EXPECT_EQ(MeasureFlowTextLine(1, "Arial", 10), plain);
  // At any height a line is as wide as its runs in the fonts of that height.
  gFlowTextStyles[1] = "001100";
  const std::pair<const char*, int> runs[] = {{"Wa", 400}, {"ss", 700}, {"er", 400}};
  for (int height : {4, 13, 40, 250}) {
    int own = 0;
    for (const auto& [run, weight] : runs) {
      platform::FontSpec font;
      font.face = "Arial";
      font.height = -height;
      font.weight = weight;
      canvas().SetFont(font);
      own += canvas().TextExtent(run).cx;
    }
    EXPECT_NEAR(MeasureFlowTextLine(1, "Arial", height), own, 2) << height;
  }
}

TEST_F(TextsTest, PlaceholderValuesAndLabels) {
  gDrawingScale = 100;
  gLayerScale[gCurrentLayer] = 0;
  EXPECT_EQ(Replace("$MaszStab", true), "M 1:100");
  EXPECT_EQ(gFlowTextStyles[1], "1111111");  // lengthened with its first character
  EXPECT_EQ(Replace("$MaszStab", false), "$Maßstab$");

  gTitleBlockTodayOverride = QDate(2027, 3, 5);
  EXPECT_EQ(Replace("$LetzteAenderungDatum", true), "05.03.2027");

  gTitleBlockTable[9][1] = "Neubau";
  EXPECT_EQ(Replace("$ProjName", true), "Neubau");
  EXPECT_EQ(Replace("$ProjName ", true), "$ProjName ");  // only the exact line
  EXPECT_EQ(Replace("$projname", true), "$projname");
  gFlowTextLines[2] = "$ProjName";
  Replace("Titel", true);
  EXPECT_EQ(gFlowTextLines[2], "$ProjName");  // line 2 is never replaced
  // Rows 47..51 have no labels.
  EXPECT_EQ(Replace("$LayerNr", false), "$LayerNr");
}

TEST_F(TextsTest, CoordinatesBecomeTwoLines) {
  gUserOriginX = 10;
  gUserOriginY = 20;
  gDrawingScale = 1;
  gFlowTextOriginX = 35;
  gFlowTextOriginY = 5;
  gUnitFactor = 1;
  uint8_t n = 0;
  EXPECT_EQ(Replace("$Koor", true, &n), "x 25.00");
  EXPECT_EQ(n, 2);
  EXPECT_EQ(gFlowTextLines[2], "y 15.00");
  EXPECT_EQ(gFlowTextStyles[2].size(), gFlowTextLines[2].size());
  gUserOriginX = gUserOriginY = 0;
}

TEST_F(TextsTest, EmptyStyleStringIsPlainAndIsLengthenedWithZero) {
  gTitleBlockTable[9][1] = "abc";
  gFlowTextLines[1] = "$ProjName";
  gFlowTextStyles[1] = "";
  uint8_t n = 1;
  ReplacePlaceholders(true, n);
  EXPECT_EQ(gFlowTextStyles[1], "000");
  Draw("Haus", "", 10, 10, 12, 0);
  EXPECT_GT(InkCount(), 20);
}

TEST_F(TextsTest, WorkingScreenShowsLabelsUnlessValuesAreOn) {
  gOffscreenCanvas = &canvas();
  gSubstitutePlaceholders = 0;
  Draw("$MaszStab", "0", 2, 2, 10, 0);
  EXPECT_EQ(gFlowTextLines[1], "$Maßstab$");
  gOffscreenCanvas = nullptr;  // any other target prints values
  gDrawingScale = 50;
  Draw("$MaszStab", "0", 2, 2, 10, 0);
  EXPECT_EQ(gFlowTextLines[1], "M 1:50");
}

TEST_F(TextsTest, RotatedTextTurnsAboutTheTopLeftOfItsCell) {
  NewImage(120, 120);
  Draw("HHHH", "0000", 60, 100, 12, 90);
  // At 90 degrees the line runs upwards from the origin and the cell lies to its right.
  int inside = 0, outside = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      if (!Ink(x, y)) continue;
      if (x >= 58 && x <= 60 + 20 && y <= 101 && y >= 20) ++inside;
      else ++outside;
    }
  EXPECT_GT(inside, 30);
  EXPECT_EQ(outside, 0);
}

TEST_F(TextsTest, BoldRunIsHeavierThanThePlainRun) {
  NewImage(260, 40);
  Draw("WWWWWWWW", "00001111", 2, 5, 14, 0);
  int left = 0, right = 0, split = -1;
  // The plain run ends where the bold run starts: measure it.
  gFlowTextLines[1] = "WWWW";
  gFlowTextStyles[1] = "0000";
  split = 2 + MeasureFlowTextLine(1, "Arial", 19);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 260; ++x)
      if (Ink(x, y)) (x < split ? left : right)++;
  EXPECT_GT(left, 50);
  EXPECT_GT(right, left * 11 / 10);
}

TEST_F(TextsTest, TinyTextIsOneLinePerRun) {
  NewImage(100, 20);
  Draw("abcdef", "000000", 5, 10, 4, 0, 0x0000FF);  // font 5.52 pixels: outline mode
  EXPECT_EQ(Row(10, 5, 8), "###");
  EXPECT_EQ(image_.pixelColor(6, 10), QColor(255, 0, 0));
  EXPECT_EQ(Row(8, 0, 100), std::string(100, '.'));
  EXPECT_EQ(Row(12, 0, 100), std::string(100, '.'));
}

TEST_F(TextsTest, ShadowDrawsSeveralSteps) {
  // The widest row of ink of one letter "I", without and with a shadow.
  auto widest = [this] {
    int most = 0;
    for (int y = 0; y < 40; ++y) {
      int n = 0;
      for (int x = 0; x < 100; ++x) n += Ink(x, y);
      most = std::max(most, n);
    }
    return most;
  };
  NewImage(100, 40);
  Draw("I", "0", 10, 5, 10, 0, 0x000000);
  const int plain = widest();
  NewImage(100, 40);
  gFlowTextShadowDirection = 1;
  gFlowTextShadowDepth = 50;  // five steps, the first in colourB (white here)
  Draw("I", "0", 10, 5, 10, 0, 0x000000);
  gFlowTextShadowDirection = 0;
  EXPECT_GE(widest(), plain + 3);
}

TEST_F(TextsTest, GradientModesBlendInRgbOrInHlsEitherWayRound) {
  // Red to blue along the lines: halfway RGB gives dark purple, HLS (51) runs
  // the hue down through magenta, and HLS the other way (101) up through green.
  struct Case {
    uint8_t mode;
    int r, g, b;  // expected channels halfway, within the tolerance
  };
  for (const Case& c : {Case{1, 128, 0, 127}, Case{51, 255, 1, 255}, Case{101, 1, 255, 1}}) {
    SCOPED_TRACE(int(c.mode));
    NewImage(240, 50);
    gFlowTextLines[1] = "HHHHHHHHHHHH";
    gFlowTextStyles[1] = "111111111111";
    const TPixelPoint box[4] = {{10, 5}, {210, 5}, {210, 40}, {10, 40}};
    DrawTextObject(canvas(), 1, 10, 5, box, 200, 0, "Arial", 30, 0, 0x0000FF, 0xFF0000, c.mode);
    // The most saturated ink pixel of the columns halfway along.
    QColor best(Qt::white);
    for (int y = 0; y < 50; ++y)
      for (int x = 105; x <= 115; ++x) {
        const QColor p = image_.pixelColor(x, y);
        auto spread = [](const QColor& q) {
          return std::max({q.red(), q.green(), q.blue()}) - std::min({q.red(), q.green(), q.blue()});
        };
        if (spread(p) > spread(best)) best = p;
      }
    EXPECT_NEAR(best.red(), c.r, 30);
    EXPECT_NEAR(best.green(), c.g, 30);
    EXPECT_NEAR(best.blue(), c.b, 30);
  }
  gGradientHls = gGradientCounterClockwise = 0;
}

// The letters' mask of gradient texts is kept from one text to the next:
// a text draws the same after texts on larger and smaller targets.
TEST_F(TextsTest, AGradientTextDrawsTheSameAfterOthers) {
  auto draw = [&](int width, int height, int x) {
    NewImage(width, height);
    gFlowTextLines[1] = "Wand 24,5";
    gFlowTextStyles[1] = "000011111";
    const TPixelPoint box[4] = {{double(x), 5}, {x + 150.0, 5}, {x + 150.0, 40}, {double(x), 40}};
    DrawTextObject(canvas(), 1, x, 5, box, 150, 0, "Arial", 25, 0, 0x0000FF, 0xFF0000, 1);
    return image_.copy();
  };
  const QImage first = draw(200, 50, 10);
  EXPECT_GT(InkCount(), 100);
  draw(600, 300, 300);
  draw(120, 30, 0);
  EXPECT_TRUE(draw(200, 50, 10) == first);
}

// A gradient only colours the letters: they cover the pixels the same text
// covers in one colour, turned and cut off by the canvas's edges too.
TEST_F(TextsTest, AGradientTextCoversThePixelsOfThePlainText) {
  const struct {
    double x, y;
    float angle;
    const char* line;
    const char* styles;
  } cases[] = {{150, 80, 30, "Wand 24,5", "00004GGW1"}, {40, 20, 200, "Wand 24,5", "00004GGW1"},
               {95, 60, 0, "Wand 24,5", "00004GGW1"}, {60, 100, 30, "Wand 24,5", "222222222"},
               {30, 40, 0, "jfff", "0222"}};  // letters beyond their cells
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    std::string ink[2];
    for (uint8_t mode : {0, 2}) {
      NewImage(200, 120);
      gFlowTextLines[1] = c.line;
      gFlowTextStyles[1] = c.styles;
      gFlowTextLines[2] = "Flur";
      gFlowTextStyles[2] = "wwww";
      // The gradient runs from the top of the box to its bottom and colours
      // the box alone: it is larger than the canvas.
      const TPixelPoint box[4] = {{-50, -50}, {250, -50}, {250, 170}, {-50, 170}};
      DrawTextObject(canvas(), 2, c.x, c.y, box, 120, 0, "Arial", 22, c.angle, 0x0000FF, 0xFF0000, mode);
      for (int y = 0; y < 120; ++y) ink[mode != 0] += Row(y, 0, 200);
    }
    EXPECT_GT(std::count(ink[0].begin(), ink[0].end(), '#'), 200);
    int differing = 0;
    for (size_t k = 0; k < ink[0].size(); ++k) differing += ink[0][k] != ink[1][k];
    EXPECT_EQ(differing, 0);
  }
}

class TextObjectTest : public TextsTest {
 protected:
  void SetUp() override {
    TextsTest::SetUp();
    InitObjectStore();
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0;
    gCurrentUndoStep = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
    for (auto& sub : gActiveSubLayer) sub = 1;
    gLayerDisplayMode = 0;
  }
  void TearDown() override {
    ClearDrawing();
    gCurrentUndoStep = 0;
    TextsTest::TearDown();
  }
};

TEST_F(TextObjectTest, SingleLineTextsArePainted) {
  NewImage(200, 60);
  ASSERT_TRUE(AddText("Grundriss", "Arial", 20, 10, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0x0000FF));
  SetCreatedStep(gObjectCount, 1);
  DrawObjects(canvas(), 0, gObjectCount, 0, 0, 200, 60, 0, 0, 200, 60, 0.5, 1.0);
  EXPECT_GT(InkCount(), 40);
}

}  // namespace
