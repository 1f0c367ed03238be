// Painted curves (Bézier and spline objects, styled and filled), the freehand
// look and the brush-pattern line, on the pixels of a QImage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "render/curvepaint.h"
#include "render/freehand.h"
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

}  // namespace
