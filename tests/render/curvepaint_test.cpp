// Painted curves (Bézier and spline objects, styled and filled), the freehand
// look and the brush-pattern line, on the pixels of a QImage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "render/curvepaint.h"
#include "render/freehand.h"
#include "render/styledlines.h"
#include "render_fixture.h"
#include "settings/freehand.h"

namespace {

class CurvePaintTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ResetCurves();
    gPreviewDrawing = 0;
    NewImage(200, 200);
    gRenderTargetWidth = gRenderTargetHeight = 200;  // the area painter clips to the target
  }
  void TearDown() override {
    ResetCurves();
    gFreehandOptions = TFreehandOptions();
    gFreehandFastDisplay = 1;
    RenderFixture::TearDown();
  }
  bool InkNear(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Ink(x + dx, y + dy)) return true;
    return false;
  }
  int InkCount() const {
    int n = 0;
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x) n += Ink(x, y);
    return n;
  }
};

TEST_F(CurvePaintTest, BezierPassesTheBSplinePoints) {
  // Control points (0,0),(10,30),(40,30),(50,0), scaled by 2 and moved by 20.
  PaintBezierCurve(canvas(), 1, 20, 80, 40, 20, 100, 20, 120, 80, 1, 0, std::string(), 0, 0, 0);
  EXPECT_TRUE(InkNear(70, 20));   // (25, 30) at parameter 1
  EXPECT_TRUE(InkNear(110, 50));  // (45, 15) at parameter 2
  EXPECT_TRUE(InkNear(120, 80));  // ends on the last point
  EXPECT_FALSE(InkNear(40, 20));  // does not touch the inner control points
  EXPECT_FALSE(InkNear(100, 20));
}

TEST_F(CurvePaintTest, StyledCurvesTakeTheFineSteps) {
  gPointX[1] = 20, gPointY[1] = 100, gPointX[2] = 60, gPointY[2] = 20, gPointX[3] = 140, gPointY[3] = 180;
  gPointX[4] = 180, gPointY[4] = 100;
  PaintCurve(canvas(), 4, 3, 1, 3, 0, std::string(), 0, 0, 0, 0);
  // 1024 steps over a range of 3 parameter units, plus start and end point.
  EXPECT_GE(gCurvePointCount, 1000);
  // A dashed curve leaves gaps but is drawn up to its end point.
  EXPECT_TRUE(InkNear(180, 100));
  const int dashed = InkCount();
  image_.fill(Qt::white);
  PaintCurve(canvas(), 4, 3, 1, 1, 0, std::string(), 0, 0, 0, 0);
  EXPECT_LT(dashed, InkCount());
}

TEST_F(CurvePaintTest, FilledCurveIsPaintedAsAnArea) {
  gPointX[1] = 20, gPointY[1] = 20, gPointX[2] = 180, gPointY[2] = 20, gPointX[3] = 180, gPointY[3] = 180;
  gPointX[4] = 20, gPointY[4] = 180;
  PaintCurve(canvas(), 4, 3, 1, -1, 0x0000FF, std::string(), 0, 0, 0, 0);
  EXPECT_EQ(image_.pixelColor(140, 100), QColor(255, 0, 0));
  EXPECT_EQ(image_.pixelColor(5, 5), QColor(Qt::white));
  // The area is closed from the curve's end straight back to its start.
  EXPECT_EQ(image_.pixelColor(24, 100), QColor(255, 0, 0));
  EXPECT_EQ(image_.pixelColor(24, 30), QColor(255, 0, 0));
}

TEST_F(CurvePaintTest, FreehandLineStyle41) {
  gRenderUnitsPerPixel = 1;
  DrawFreehandLine(canvas(), 1, 0, 41, 0, 100, 200, 100);
  EXPECT_EQ(gFreehandLastAmplitude, 6);
  // 10 inner points, the two end points and the two overhang points.
  // The jittered line crosses the middle column within its amplitude.
  bool crosses = false;
  for (int y = 100 - 7; y <= 100 + 7 && !crosses; ++y) crosses = Ink(100, y);
  EXPECT_TRUE(crosses);
  const QImage first = image_.copy();
  bool differs = false;
  for (int attempt = 0; attempt < 5 && !differs; ++attempt) {
    image_.fill(Qt::white);
    DrawFreehandLine(canvas(), 1, 0, 41, 0, 100, 200, 100);
    differs = image_ != first;
  }
  EXPECT_TRUE(differs) << "two repaints of a freehand line differ";
}

TEST_F(CurvePaintTest, FreehandLineKeepsThePointBufferAndUsesFourteenPoints) {
  gRenderUnitsPerPixel = 1;
  gPointX[1] = 7, gPointY[1] = 8, gPointX[14] = 9;
  gPointCount = 3;
  gFreehandFastDisplay = 1;  // one curve step per point
  DrawFreehandLine(canvas(), 1, 0, 41, 0, 100, 200, 100);
  EXPECT_EQ(gPointX[1], 7);
  EXPECT_EQ(gPointX[14], 9);
  EXPECT_EQ(gPointCount, 3);
  EXPECT_LE(gCurvePointCount, 15);  // curve of 14 points: at most 14 samples and the end
  // A style-10 line whose amplitude rounds to 0 gets 1: no shift at all.
  gFreehandOptions.factor = 0;
  DrawFreehandLine(canvas(), 1, 0, 10, 0, 50, 20, 50);
  EXPECT_EQ(gFreehandLastAmplitude, 1);
}

TEST_F(CurvePaintTest, BrushPatternDabs) {
  DrawBrushPatternLine(canvas(), 4, 20, 50, 30, 50);
  EXPECT_EQ(gBrushLastDabCount, 5);
  EXPECT_TRUE(InkNear(25, 50));
  DrawBrushPatternLine(canvas(), 1, 20, 100, 30, 100);  // width 1: dabs of 2 px
  EXPECT_EQ(gBrushLastDabCount, 11);
}

TEST_F(CurvePaintTest, GlyphStylesPlaceTheirCellsAlongTheCurveUnjoined) {
  // A straight spline along y = 100 with pen 3: cells of 6 pixels, one every
  // 12 pixels of curve. Code 4 is a tick across the path; the side patterns
  // stand to the right of the path (below it here) or to its left (above).
  struct Case {
    int style;
    int inkRow, emptyRow;
  };
  for (const Case& c : {Case{12, 96, 112}, Case{100, 110, 94}, Case{120, 90, 106}}) {
    SCOPED_TRACE(c.style);
    for (auto& code : gSimpleLinePatternDashes[0]) code = 4;
    if (c.style >= 91)
      for (auto& code : gHighLineStyleTable[c.style - 90]) code = 4;
    NewImage(200, 200);
    gPointX[1] = 20, gPointY[1] = 100, gPointX[2] = 100, gPointY[2] = 100, gPointX[3] = 180, gPointY[3] = 100;
    PaintCurve(canvas(), 3, 3, 3, static_cast<int16_t>(c.style), 0, std::string(), 0, 0, 0, 0);
    int ticks = 0, emptyInk = 0;
    for (int x = 1; x < 200; ++x) {
      ticks += Ink(x, c.inkRow) && !Ink(x - 1, c.inkRow);
      emptyInk += Ink(x, c.emptyRow);
    }
    EXPECT_GE(ticks, 8);
    EXPECT_LE(ticks, 14);
    EXPECT_EQ(emptyInk, 0);
    // No line joins the glyphs: the path row is mostly paper.
    if (c.style == 12) {
      EXPECT_LT(InkCount(), 40 * 14);
    }
    for (auto& code : gSimpleLinePatternDashes[0]) code = 0;
  }
}

TEST_F(CurvePaintTest, FreehandArcTakesAPointEveryNineDegreesAndTheEnd) {
  gRenderUnitsPerPixel = 1;
  // An arc of 8 degrees: the point at start + 9 degrees and the end point.
  DrawFreehandArc(canvas(), 1, 100, 100, 50, 50, 0, 8, 0, 41, 0);
  EXPECT_EQ(gPointCount, 2);
  EXPECT_NEAR(gPointX[2], 100 + 50 * std::cos(8 * M_PI / 180), 2.5);
  // A full circle of radius 50: amplitude 2 (3 % of the mean radius), 39
  // points every 9 degrees and the end point, drawn round the centre.
  NewImage(200, 200);
  DrawFreehandArc(canvas(), 1, 100, 100, 50, 50, 0, 360, 0, 41, 0);
  EXPECT_EQ(gFreehandLastAmplitude, 2);
  EXPECT_EQ(gPointCount, 40);
  for (int deg : {45, 135, 225, 315}) {
    const double a = deg * M_PI / 180;
    bool near = false;
    for (int r = 46; r <= 54 && !near; ++r)
      near = InkNear(static_cast<int>(std::lround(100 + r * std::cos(a))),
                     static_cast<int>(std::lround(100 - r * std::sin(a))));
    EXPECT_TRUE(near) << deg;
  }
  EXPECT_FALSE(InkNear(100, 100));
}

TEST_F(CurvePaintTest, BrushPatternArcDabsAlongTheArcAndAtItsEnd) {
  // Radius 20: steps of 360 / (40 pi) degrees, a dab wherever the rounded
  // point is new, and one at the end. The dabs hang right and down from their point.
  auto inkIn = [this](int left, int top, int size) {
    for (int y = top; y < top + size; ++y)
      for (int x = left; x < left + size; ++x)
        if (Ink(x, y)) return true;
    return false;
  };
  DrawBrushPatternArc(canvas(), 8, 100, 100, 20, 20, 0, 90, 0);
  EXPECT_GT(gBrushLastDabCount, 20);
  EXPECT_TRUE(inkIn(120, 99, 8));   // near the start point
  EXPECT_TRUE(inkIn(100, 80, 8));   // the dab at the end point
  EXPECT_FALSE(inkIn(70, 100, 20));  // the other quarters stay empty
  EXPECT_FALSE(inkIn(100, 110, 20));
}

}  // namespace
