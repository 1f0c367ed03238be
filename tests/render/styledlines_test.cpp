// Styled lines on a real image: each style family shows the pattern its table gives.
#include <gtest/gtest.h>

#include "render/lineends.h"
#include "render_fixture.h"

namespace {

std::vector<int> Repeat(std::initializer_list<int> period, int total) {
  std::vector<int> v;
  while (true)
    for (int n : period) {
      if (total <= 0) return v;
      v.push_back(std::min(n, total));
      total -= n;
    }
}

}  // namespace

using StyledLine = RenderFixture;

TEST_F(StyledLine, PenPixelsFollowWidthAndScale) {
  gPenWidths[3] = 1800;  // 0.18 mm
  ComputePenPixelWidths(0.1);
  EXPECT_EQ(gPenPixelWidths[3], 2);
  EXPECT_EQ(gPenPixelWidths[0], 1);
  ComputePenPixelWidths(1.0);
  EXPECT_EQ(gPenPixelWidths[3], 0);
  gPdfPenMinimum = 1;
  ComputePenPixelWidths(0.1);
  EXPECT_EQ(gPenPixelWidths[3], 3);
  EXPECT_EQ(gPenPixelWidths[0], 3);
  ComputePenPixelWidths(1.0);
  EXPECT_EQ(gPenPixelWidths[3], 3);
}

TEST_F(StyledLine, StrokeWidthByPenAndStyle) {
  const struct { int pen, style, width; } cases[] = {
      {5, 1, 5}, {5, 52, 1}, {99, 12, 1}, {99, 95, 1}, {99, 91, 2}, {99, 2, 2}, {98, 7, 3},
      {0, 1, 1},   // the construction-line pen
      {200, 1, 24}, {-7, 1, 1},  // pens outside the table are clamped, never read beyond it
  };
  for (auto c : cases) EXPECT_EQ(StyledLinePenWidth(c.pen, c.style), c.width) << c.pen << "/" << c.style;
  gShowPenWidthsAndColours = 0;
  EXPECT_EQ(StyledLinePenWidth(5, 1), 1);
}

TEST_F(StyledLine, BuiltInDashTable) {
  EXPECT_EQ(gDashTable[2].DashCount, 2);
  EXPECT_EQ(std::vector<double>(gDashTable[2].Dashes, gDashTable[2].Dashes + 2), (std::vector<double>{8, 6}));
  EXPECT_EQ(std::vector<double>(gDashTable[6].Dashes, gDashTable[6].Dashes + 4), (std::vector<double>{4, 3, 1, 3}));
  EXPECT_EQ(std::vector<double>(gDashTable[9].Dashes, gDashTable[9].Dashes + 6),
            (std::vector<double>{8, 9, 1, 9, 1, 9}));
}

TEST_F(StyledLine, DashStylesShowTheirTablePattern) {
  // Pen 1 is 0.1 mm: one pixel wide, and built-in dashes are pen widths = pixels.
  const struct { int style; std::vector<int> runs; } cases[] = {
      {2, Repeat({8, 6}, 150)},
      {3, Repeat({4, 3}, 150)},
      {6, Repeat({4, 3, 1, 3}, 150)},
      {9, Repeat({8, 9, 1, 9, 1, 9}, 150)},
      {71, Repeat({20, 20}, 150)},  // user pattern 1: six dashes of 2 mm at 0.1 mm per pixel
  };
  for (const auto& c : cases) {
    NewImage(200, 20);
    DrawStyledLine(canvas(), 1, 10, 10, 160, 10, c.style, 0);
    EXPECT_EQ(Runs(10, 10, 160), c.runs) << "style " << c.style;
    EXPECT_EQ(Row(9, 0, 200), std::string(200, '.')) << "style " << c.style;
  }
  // Style 4 (0, 4) is a row of dots, one every 4 pen widths.
  NewImage(200, 20);
  DrawStyledLine(canvas(), 1, 10, 10, 30, 10, 4, 0);
  EXPECT_EQ(Row(10, 8, 34), "..#...#...#...#...#...#...");
}

TEST_F(StyledLine, BuiltInDashesScaleWithThePen) {
  // Pen 5 is 0.5 mm: 5 pixels wide, dashes of 8 pen widths are 40 pixels.
  DrawStyledLine(canvas(), 5, 10, 30, 190, 30, 2, 0);
  std::vector<int> runs = Runs(30, 8, 190);
  ASSERT_GE(runs.size(), 3u) << Row(30, 0, 200);
  // The thick pen's round ends widen each dash by about its width.
  EXPECT_NEAR(runs[0], 40 + 5, 1);
  EXPECT_NEAR(runs[1], 30 - 5, 1);
  EXPECT_NEAR(runs[2], 40 + 5, 1);
  EXPECT_TRUE(Ink(20, 28) && Ink(20, 32));
}

TEST_F(StyledLine, ShortDashesDrawSolid) {
  // At 2 mm per pixel the user pattern's 2 mm dashes are 1 pixel: a plain line.
  SetScale(2.0);
  DrawStyledLine(canvas(), 1, 10, 10, 160, 10, 71, 0);
  EXPECT_EQ(Row(10, 10, 160), std::string(150, '#'));
}

TEST_F(StyledLine, StylesWithoutDrawingLeaveThePaper) {
  // Style 32 has no pattern behind it (there are 20 user patterns): it must
  // not read past the table, and draws nothing.
  for (int style : {0, 32, 33, 36, 40, 43, 49, 125, 300, -3}) {
    DrawStyledLine(canvas(), 3, 10, 10, 160, 40, style, 0);
    EXPECT_EQ(InkCount(), 0) << "style " << style;
  }
  // ... except for the dot of a segment that has no length.
  DrawStyledLine(canvas(), 1, 20.4, 30.2, 19.6, 29.8, 0, 0);
  EXPECT_EQ(InkCount(), 1);
  EXPECT_TRUE(Ink(20, 30));
}

TEST_F(StyledLine, PlainLineAndConstructionLines) {
  DrawStyledLine(canvas(), 1, 10, 10, 60, 10, 1, 0);
  EXPECT_EQ(Row(10, 9, 62), "." + std::string(50, '#') + "..");
  // Construction style 52: a dashed system pen one pixel wide whatever the pen.
  canvas().SetPenMode(platform::PenMode::Xor);
  DrawStyledLine(canvas(), 7, 10, 30, 110, 30, 52, 0);
  EXPECT_EQ(Runs(30, 10, 110), Repeat({18, 6}, 100));
  EXPECT_EQ(Row(29, 0, 200), std::string(200, '.'));
  EXPECT_EQ(canvas().GetPenMode(), platform::PenMode::Copy);
  // Afterwards the pen is solid again.
  DrawStyledLine(canvas(), 1, 10, 50, 60, 50, 1, 0);
  EXPECT_EQ(Row(50, 10, 60), std::string(50, '#'));
}

TEST_F(StyledLine, UserGlyphPatternDrawsItsCells) {
  // Complex pattern 1 (style 12): vertical ticks. Pen 2 (2 pixels): cells of
  // 4 pixels, centres at 4, 12, 20 ... along the segment.
  for (auto& code : SectionCodes[0]) code = 4;
  DrawStyledLine(canvas(), 1, 0, 30, 60, 30, 12, 0);  // pen 1: cells of 2 pixels
  EXPECT_EQ(Row(29, 0, 14), "..#...#...#...");
  EXPECT_EQ(Column(2, 26, 34), "..####..");  // from 2 above to 2 below, the end left out
  EXPECT_FALSE(Ink(3, 30));
  // Its own size: 2 mm * 0.5 at 0.1 mm per pixel gives cells of 10 pixels.
  gComplexPatterns[1].FixedSectionLength = 1;
  gComplexPatterns[1].SectionLength = 2.0f;
  NewImage(200, 60);
  DrawStyledLine(canvas(), 1, 0, 30, 100, 30, 12, 0);
  EXPECT_EQ(Row(25, 0, 72), std::string(10, '.') + "#" + std::string(19, '.') + "#" +
                                std::string(19, '.') + "#" + std::string(19, '.') + "#.");
}

TEST_F(StyledLine, BuiltInGlyphPatternDrawsItsWords) {
  // Style 99: a baseline cell, then a circle cell; the end word restarts the row.
  const uint16_t words[] = {2, 128, 0x8000};
  std::copy(std::begin(words), std::end(words), gHighLineStyleTable[99 - 90]);
  DrawStyledLine(canvas(), 3, 10, 30, 130, 30, 99, 0);  // pen 3: 3 pixels, cells of 6
  // Cell 1 at 16: baseline 10..22; cell 2 at 28: circle of radius 6.
  EXPECT_TRUE(Ink(12, 30) && Ink(20, 30));
  EXPECT_TRUE(Ink(28, 24) && Ink(28, 35));   // top and bottom of the circle
  EXPECT_FALSE(Ink(28, 30));                 // an outline only
  EXPECT_TRUE(Ink(36, 30) && Ink(44, 30));   // cell 3 at 40: baseline again
  EXPECT_TRUE(Ink(52, 24));                  // cell 4 at 52: circle again
}

TEST_F(StyledLine, FarEndPointsNeitherOverflowNorHang) {
  DrawStyledLine(canvas(), 1, -1e15, 10, 1e15, 10, 2, 0);
  DrawStyledLine(canvas(), 1, -1e15, 20, 1e15, 20, 95, 0);
  DrawStyledLine(canvas(), 1, 10, 30, std::nan(""), 30, 1, 0);
  EXPECT_EQ(Runs(10, 0, 200).size() > 10, true);
}

using LineEndMarker = RenderFixture;

TEST_F(LineEndMarker, FilledArrowheadAtTheEnd) {
  // Pen 3 is 3 pixels: the arrowhead is 6 long and 12 wide, tip at point 2.
  DrawLineEndMarker(canvas(), 3, 10, 30, 60, 30, 0, 2, 0);
  EXPECT_TRUE(Ink(56, 30) && Ink(56, 33) && Ink(55, 26));
  EXPECT_FALSE(Ink(52, 36));
  EXPECT_FALSE(Ink(20, 30));  // nothing at the start, no line
  // Size class 2 (start code 128): twice as large.
  NewImage(200, 60);
  DrawLineEndMarker(canvas(), 3, 10, 30, 60, 30, 128, 130, 0);
  EXPECT_TRUE(Ink(50, 38));
  // The class comes from the start code: end code 130 alone draws nothing.
  NewImage(200, 60);
  DrawLineEndMarker(canvas(), 3, 10, 30, 60, 30, 0, 130, 0);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(LineEndMarker, StrokesAreOnePixelWithoutPenWidths) {
  gShowPenWidthsAndColours = 0;
  // Open arrowhead (kind 1) of pen 5: size 10, strokes 1 pixel wide.
  DrawLineEndMarker(canvas(), 5, 100, 30, 20, 30, 1, 0, 0);
  EXPECT_TRUE(Ink(95, 25));
  EXPECT_FALSE(Ink(95, 30));  // open: the inside stays paper
  EXPECT_FALSE(Ink(94, 25) && Ink(96, 25) && Ink(95, 24) && Ink(95, 26));
  // A pen number outside the table is clamped.
  DrawLineEndMarker(canvas(), 250, 100, 50, 20, 50, 2, 0, 0);
  EXPECT_TRUE(Ink(99, 50));
}
