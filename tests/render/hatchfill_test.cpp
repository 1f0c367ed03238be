// The hatch fill on real images: where the lines of a family lie, how they
// are cut by the polygon, and the families that must not be drawn.
#include <gtest/gtest.h>

#include <vector>

#include "state/export.h"
#include "hatch_fixture.h"
#include "render/hatchfill.h"
#include "kernel/trig.h"

namespace {

struct TSegment {
  int pen, style;
  double x1, y1, x2, y2;
};
std::vector<TSegment> gWritten;
void Record(int pen, int style, double x1, double y1, double x2, double y2, int32_t) {
  gWritten.push_back({pen, style, x1, y1, x2, y2});
}

class HatchFill : public HatchFixture {
 protected:
  void SetUp() override {
    HatchFixture::SetUp();
    NewImage(200, 100);
    SetScale(0.25);
    gRenderTargetWidth = 200;
    gRenderTargetHeight = 100;
    gObjHatchScale = 100;
  }
  void TearDown() override {
    gDxfExportMode = 0;
    gHatchLineWriter = nullptr;
    gWritten.clear();
    HatchFixture::TearDown();
  }
  // The rows (y) that carry ink in column x.
  std::vector<int> InkRows(int x) const {
    std::vector<int> rows;
    for (int y = 0; y < image_.height(); ++y)
      if (Ink(x, y)) rows.push_back(y);
    return rows;
  }
};

}  // namespace

TEST_F(HatchFill, HorizontalFamilyEvery5mmGivesRowsEvery20Pixels) {
  const int n = Polygon({{10, 5}, {190, 5}, {190, 95}, {10, 95}});
  FillPolygonWithHatch(canvas(), Pattern("h", 0, {{5.0, 0}}), n, 0);
  EXPECT_EQ(InkRows(100), (std::vector<int>{20, 40, 60, 80}));
  // The rectangle's horizontal edges give no cut points; the pieces run edge
  // to edge, from the right edge (met first) to the left one.
  EXPECT_EQ(Row(40, 0, 200), std::string(11, '.') + std::string(180, '#') + std::string(9, '.'));
  EXPECT_EQ(Row(5, 0, 200), std::string(200, '.'));
}

TEST_F(HatchFill, TwoLinesOfOneFamilyRepeatAsAPair) {
  // 1.5 mm and 5.0 mm at 4 pixels per millimetre: lines at 6 and 26 pixels,
  // the pair repeating every 26 pixels.
  const int n = Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
  FillPolygonWithHatch(canvas(), Pattern("p", 0, {{1.5, 0}, {5.0, 0}}), n, 0);
  EXPECT_EQ(InkRows(100), (std::vector<int>{6, 26, 32, 52, 58, 78, 84}));
}

TEST_F(HatchFill, ConcavePolygonGivesTwoSegmentsPerCrossingRow) {
  // An L: the row at y = 20 crosses both arms, the row at y = 80 only the foot.
  const int n = Polygon({{10, 10}, {50, 10}, {50, 60}, {150, 60}, {150, 10}, {190, 10}, {190, 90}, {10, 90}});
  FillPolygonWithHatch(canvas(), Pattern("l", 0, {{5.0, 0}}), n, 0);
  EXPECT_EQ(Runs(20, 0, 200), (std::vector<int>{0, 10, 40, 100, 40, 10}));
  EXPECT_EQ(Runs(80, 0, 200), (std::vector<int>{0, 11, 180, 9}));
}

TEST_F(HatchFill, TouchingAVertexDrawsNothing) {
  const int n = Polygon({{100, 20}, {140, 60}, {60, 60}});
  FillPolygonWithHatch(canvas(), Pattern("v", 0, {{5.0, 0}}), n, 0);
  EXPECT_EQ(InkRows(100), std::vector<int>{40});
  EXPECT_EQ(Row(20, 0, 200), std::string(200, '.'));
}

TEST_F(HatchFill, VerticalFamiliesAtNinetyAnd270) {
  for (int angle : {90, 270}) {
    NewImage(200, 100);
    const int n = Polygon({{10, 10}, {190, 10}, {190, 90}, {10, 90}});
    FillPolygonWithHatch(canvas(), Pattern("v", angle, {{5.0, 0}}), n, 0);
    EXPECT_EQ(Column(100, 0, 100), std::string(10, '.') + std::string(80, '#') + std::string(10, '.')) << angle;
    EXPECT_EQ(Row(50, 0, 200).find('#'), 20u) << angle;
    EXPECT_FALSE(Ink(101, 50));
  }
}

TEST_F(HatchFill, FamiliesWithoutAPeriodAreLeftOut) {
  const int n = Polygon({{10, 10}, {190, 10}, {190, 90}, {10, 90}});
  TQZSchraffur p = Pattern("z", 0, {{0.0, 0}, {0.0, 0}});
  p.SubPatterns[1] = Pattern("n", 90, {{-2.0, 0}}).SubPatterns[0];
  FillPolygonWithHatch(canvas(), p, n, 0);  // must come back
  EXPECT_EQ(InkCount(), 0);
  DrawHatchLineFamily(canvas(), 0, 0, 0.0, 5.0, 1, 0);
  DrawHatchLineFamily(canvas(), 0, 0, -3.0, 5.0, 1, 0);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(HatchFill, ScaleDependentDistancesFollowTheGivenScale) {
  const int n = Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
  TQZSchraffur p = Pattern("s", 0, {{1000.0, 0}});  // 1 m in the real world
  p.ScaleDependent = 1;
  gObjHatchScale = 200;  // 5 mm on paper: every 20 pixels
  FillPolygonWithHatch(canvas(), p, n, 0);
  EXPECT_EQ(InkRows(100), (std::vector<int>{20, 40, 60, 80}));
}

TEST_F(HatchFill, ExportWritesUnroundedSegmentsAndGrowsPastFiveThousandCuts) {
  gDxfExportMode = 1;
  gHatchLineWriter = Record;
  // A comb of 3000 teeth: the line at 5 mm crosses 6000 edges.
  int k = 0;
  auto put = [&k](double x, double y) {
    ++k;
    gPointX[k] = x;
    gPointY[k] = y;
  };
  put(0, 0);
  for (int t = 0; t < 3000; ++t) {
    put(4.0 * t + 1, 0);
    put(4.0 * t + 1, 10);
    put(4.0 * t + 3, 10);
    put(4.0 * t + 3, 0);
  }
  put(12001, 0);
  put(12001, -1);
  put(0, -1);
  put(0, 0);
  TQZSchraffur p = Pattern("c", 0, {{5.0, 7}});
  p.SubPatterns[0].Lines[0].Style = 4;
  gRenderTargetWidth = 12001;
  gRenderTargetHeight = 10;
  FillPolygonWithHatch(canvas(), p, k, 0);
  ASSERT_EQ(gWritten.size(), 3000u);
  EXPECT_EQ(gWritten[0].pen, 7);
  EXPECT_EQ(gWritten[0].style, 5);
  EXPECT_DOUBLE_EQ(gWritten[0].x1, 1.0);
  EXPECT_DOUBLE_EQ(gWritten[0].x2, 3.0);
  EXPECT_DOUBLE_EQ(gWritten[2999].x1, 11997.0);
  EXPECT_DOUBLE_EQ(gWritten[0].y1, 5.0);
  EXPECT_EQ(gRenderUnitsPerPixel, 1.0);  // the export works in drawing units
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(HatchFill, PenColoursInPenDisplayAndPensOutsideTheTable) {
  gShowPenWidthsAndColours = 0;
  gPenColours[3] = 0x0000FF;  // red
  const int n = Polygon({{10, 10}, {190, 10}, {190, 90}, {10, 90}});
  FillPolygonWithHatch(canvas(), Pattern("c", 0, {{5.0, 3}}), n, 0x00FF00);
  EXPECT_EQ(image_.pixelColor(100, 20), QColor(255, 0, 0));
  // Grey objects outside the current layer stay grey.
  NewImage(200, 100);
  FillPolygonWithHatch(canvas(), Pattern("c", 0, {{5.0, 3}}), n, 0xC0C0C0);
  EXPECT_EQ(image_.pixelColor(100, 20), QColor(192, 192, 192));
  // A pen byte far beyond the pen table is clamped, never read outside it.
  NewImage(200, 100);
  FillPolygonWithHatch(canvas(), Pattern("c", 0, {{5.0, 200}}), n, 0);
  EXPECT_TRUE(Ink(100, 20));
  gPenColours[3] = 0;
}

TEST_F(HatchFill, SortKeepsTheOrderOfEqualKeys) {
  double keys[] = {3, 1, 2, 1, 0};
  double comp[] = {30, 10, 20, 11, 0};
  SortIntersections(5, keys, comp);
  EXPECT_EQ(std::vector<double>(comp, comp + 5), (std::vector<double>{0, 10, 11, 20, 30}));
  std::vector<double> big(100), bigc(100);
  for (int i = 0; i < 100; ++i) {
    big[i] = (i * 37) % 10;
    bigc[i] = i;
  }
  SortIntersections(100, big.data(), bigc.data());
  for (int i = 1; i < 100; ++i) {
    ASSERT_LE(big[i - 1], big[i]);
    if (big[i - 1] == big[i]) {
      ASSERT_LT(bigc[i - 1], bigc[i]);
    }
  }
}

TEST_F(HatchFill, ExtremeCornersAlongTheNormal) {
  // 45 degrees: theta 315, c = 0.707, s = -0.707; d = y c - x s = 0.707 (x + y).
  const TExtremeCorners e = FindExtremeCorners(CosDeg(315), SinDeg(315), 200, 100);
  EXPECT_EQ(e.minX, 0);
  EXPECT_EQ(e.minY, 0);
  EXPECT_EQ(e.maxX, 200);
  EXPECT_EQ(e.maxY, 100);
}
