// Rulers, grid and zero-point marker.
#include <QApplication>
#include <cmath>

#include "kernel/dimformat.h"
#include "kernel/dimensions_store.h"
#include "redraw_fixture.h"

namespace {

class RulerTest : public RedrawTest {
 protected:
  void TearDown() override {
    gUnitIndex = 3;
    gUnitFactor = 1.0;
    gDrawingScale = 1.0;
    DimensionWorkingSet.ImperialDecimal = 0;
    gGridAngle = 0;
    gUserOriginX = gUserOriginY = 0;
    RedrawTest::TearDown();
  }
  void Unit(uint8_t index, double factor, double scale) {
    gUnitIndex = index;
    gUnitFactor = factor;
    gDrawingScale = scale;
  }
  QRgb RulerPixel(TRulerBox* ruler, int x, int y) const { return ruler->Image.pixel(x, y) & 0xFFFFFF; }
  // The length of the tick of the top ruler at drawing-area pixel x, and of
  // the left ruler at drawing-area pixel y.
  int TopTick(int x) const {
    TRulerBox* top = window->Linealoben;
    const int ox = window->Zeichenflaeche()->mapToGlobal(QPoint(0, 0)).x() - top->mapToGlobal(QPoint(0, 0)).x();
    const int hr = top->Image.height();
    int n = 0;
    while (n < hr && RulerPixel(top, ox + x, hr - 1 - n) == kBlackPixel) ++n;
    return n;
  }
  int LeftTick(int y) const {
    TRulerBox* left = window->Lineallinks;
    const int oy = window->Zeichenflaeche()->mapToGlobal(QPoint(0, 0)).y() - left->mapToGlobal(QPoint(0, 0)).y();
    const int wl = left->Image.width();
    int n = 0;
    while (n < wl && RulerPixel(left, wl - 1 - n, oy + y) == kBlackPixel) ++n;
    return n;
  }
  static constexpr QRgb kRulerPaper = 0xEEFFFF;
};

}  // namespace

TEST_F(RulerTest, StepsByUnitZoomAndScale) {
  struct Case {
    uint8_t unit;
    double factor;
    uint8_t imperialDecimal;
    double zoom, scale;
    double minor, half, major, label;
  } cases[] = {
      {3, 0.001, 0, 0.25, 100, 4, 20, 40, 1},             // m at 1:100
      {1, 1.0, 0, 1, 1, 10, 50, 100, 100},                 // mm at 1:1
      {5, 1 / 25.4, 1, 1, 1, 2.54, 12.7, 25.4, 1},         // inch, decimal
      {6, 1 / 304.8, 1, 1, 1, 3.05, 15.25, 30.5, 0.1},     // feet count as 305 mm
      {5, 1 / 25.4, 0, 1, 1, 3.175, 25.4, 50.8, 2},        // inch, fractions
      {8, 1 / 1609344.0, 0, 1e6, 1, 160.9 / 16, 80.45, 160.9, 100},  // miles: steps of 10 from 1 on
  };
  for (const Case& c : cases) {
    Unit(c.unit, c.factor, c.scale);
    DimensionWorkingSet.ImperialDecimal = c.imperialDecimal;
    gZoom = c.zoom;
    ComputeRulerSteps();
    EXPECT_NEAR(gRulerMinorStep, c.minor, 1e-9) << int(c.unit);
    EXPECT_NEAR(gRulerHalfStep, c.half, 1e-9) << int(c.unit);
    EXPECT_NEAR(gRulerMajorStep, c.major, 1e-9) << int(c.unit);
    EXPECT_NEAR(static_cast<double>(gRulerLabelStep), c.label, 1e-12) << int(c.unit);
  }
  gZoom = 0;  // no view: no steps, and no endless loop
  ComputeRulerSteps();
  EXPECT_EQ(gRulerMinorStep, 0);
}

TEST_F(RulerTest, LabelsRoundByRulerAndUnit) {
  Unit(3, 0.001, 100);
  gRulerLabelStep = 0.1L;
  EXPECT_EQ(RulerLabel(0.123456L, false), "0,12");
  EXPECT_EQ(RulerLabel(-0.123456L, true), "-0,123");
  gRulerLabelStep = 1;
  EXPECT_EQ(RulerLabel(5, false), "5");
  Unit(5, 1 / 25.4, 1);
  DimensionWorkingSet.ImperialDecimal = 1;
  EXPECT_EQ(RulerLabel(0.12345L, false), "0,123");
  DimensionWorkingSet.ImperialDecimal = 0;
  EXPECT_EQ(RulerLabel(1.5L, false), FormatLengthFraction(15000));
  EXPECT_EQ(RulerLabel(-1.5L, true), FormatLengthFraction(-15000));
}

// "Randlineale" shows both rulers, with ticks on them, and hides them again;
// the drawing area makes room for them.
TEST_F(RulerTest, TheRulerButtonShowsAndHidesTheRulers) {
  QWidget* top = window->Control("linealobenpanel");
  QWidget* left = window->Control("lineallinkspanel");
  QWidget* area = window->Zeichenflaeche();
  ASSERT_TRUE(top->isHidden());
  const int areaX = area->x();
  Unit(1, 1.0, 1);
  TToolButton* button = window->Button("ToolButton10");
  button->click();
  QApplication::processEvents();
  EXPECT_EQ(gRulersShown, 1);
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(top->isVisible());
  EXPECT_TRUE(left->isVisible());
  EXPECT_GT(area->x(), areaX);
  const QImage& ruler = window->Linealoben->Image;
  int ink = 0;
  for (int x = 0; x < ruler.width(); ++x)
    if (RulerPixel(window->Linealoben, x, ruler.height() - 1) == kBlackPixel) ++ink;
  EXPECT_GT(ink, 0);
  button->click();
  QApplication::processEvents();
  EXPECT_EQ(gRulersShown, 0);
  EXPECT_TRUE(top->isHidden());
  EXPECT_TRUE(left->isHidden());
  EXPECT_EQ(area->x(), areaX);
}

// With the user origin at world 0 the ticks start there; with the user origin
// elsewhere they count from it, in both directions.
TEST_F(RulerTest, TicksCountFromTheUserOrigin) {
  window->Control("linealobenpanel")->show();
  window->Control("lineallinkspanel")->show();
  QApplication::processEvents();
  TRulerBox* top = window->Linealoben;
  TRulerBox* left = window->Lineallinks;
  ASSERT_GT(top->Image.width(), 300);
  ASSERT_GT(left->Image.height(), 300);
  Unit(1, 1.0, 1);  // mm at 1:1, zoom 1: ticks every 10, labels every 100 pixels
  gViewOriginX = gViewOriginY = -50;
  gUserOriginX = gUserOriginY = 0;
  DrawRulers();
  QWidget* area = window->Zeichenflaeche();
  // The ruler position of drawing-area pixel x.
  const int ox = area->mapToGlobal(QPoint(0, 0)).x() - top->mapToGlobal(QPoint(0, 0)).x();
  const int hr = top->Image.height();
  auto topTick = [this](int x) { return TopTick(x); };
  auto leftTick = [this](int y) { return LeftTick(y); };
  EXPECT_EQ(topTick(50), 12);  // world 0: labelled
  EXPECT_EQ(topTick(60), 4);
  EXPECT_EQ(topTick(100), 8);
  EXPECT_EQ(topTick(150), 12);
  EXPECT_EQ(topTick(40), 0);  // nothing left of world 0
  EXPECT_EQ(RulerPixel(top, ox + 40, hr - 2), kRulerPaper);
  EXPECT_EQ(leftTick(50), 12);
  EXPECT_EQ(leftTick(70), 4);
  EXPECT_EQ(leftTick(30), 0);

  gUserOriginX = 75;  // area pixel 125
  gUserOriginY = 75;
  DrawRulers();
  EXPECT_EQ(topTick(125), 12);
  EXPECT_EQ(topTick(25), 12);
  EXPECT_EQ(topTick(5), 4);
  EXPECT_EQ(topTick(75), 8);
  EXPECT_EQ(leftTick(25), 12);

  // A long operation runs: the rulers are left alone.
  gBusy = 1;
  gViewOriginX = 0;
  DrawRulers();
  EXPECT_EQ(topTick(125), 12);
  gBusy = 0;
}

// Far zoomed out the grid is not drawn; a turned grid of 135 degrees is
// drawn as 45, one of 90 degrees gives the same nodes as the unturned one.
TEST_F(RulerTest, GridNodesAndTurnedGrids) {
  gGridOriginX = gGridOriginY = 5;
  gGridSpacingX = gGridSpacingY = 5;  // 5 pixels: nothing
  window->Figurzeichnen();
  const QImage empty = window->OffscreenBitmap().copy();
  DrawGrid();
  EXPECT_EQ(window->OffscreenBitmap(), empty);

  gGridSpacingX = gGridSpacingY = 10;
  gSnapToGrid = 1;
  window->Figurzeichnen();
  EXPECT_EQ(Offscreen(105, 105), kBlackPixel);
  EXPECT_EQ(Offscreen(110, 105), kWhitePixel);
  EXPECT_EQ(Screen(105, 105), kBlackPixel);
  const QImage straight = window->OffscreenBitmap().copy();

  gGridAngle = 90;
  window->Figurzeichnen();
  EXPECT_EQ(window->OffscreenBitmap(), straight);

  gGridAngle = 45;
  window->Figurzeichnen();
  const QImage turned = window->OffscreenBitmap().copy();
  EXPECT_NE(turned, straight);
  EXPECT_EQ(Offscreen(12, 12), kBlackPixel);  // one row down the turned grid: (5 + 7.07, 5 + 7.07)
  gGridAngle = 135;
  window->Figurzeichnen();
  EXPECT_EQ(window->OffscreenBitmap(), turned);
  gSnapToGrid = 0;
  gGridSpacingX = gGridSpacingY = 10;
  gGridOriginX = gGridOriginY = 0;
}

TEST_F(RulerTest, OriginMarkerArrowsFollowTheCoordinateRotation) {
  gOriginMarkerShown = 1;
  gUserOriginX = gUserOriginY = 150;
  window->Figurzeichnen();
  EXPECT_EQ(Offscreen(140, 150), kBlackPixel);  // the cross
  EXPECT_EQ(Offscreen(150, 160), kBlackPixel);
  EXPECT_EQ(Offscreen(175, 150), kBlackPixel);  // x arrow: right
  EXPECT_EQ(Offscreen(172, 147), kBlackPixel);  // its filled head
  EXPECT_EQ(Offscreen(150, 125), kBlackPixel);  // y arrow: up
  EXPECT_EQ(Offscreen(150, 175), kWhitePixel);
  EXPECT_EQ(Offscreen(125, 150), kWhitePixel);

  gCoordinateRotation = 90;
  window->Figurzeichnen();
  EXPECT_EQ(Offscreen(150, 125), kBlackPixel);  // x arrow: up
  EXPECT_EQ(Offscreen(125, 150), kBlackPixel);  // y arrow: left
  EXPECT_EQ(Offscreen(175, 150), kWhitePixel);
  gCoordinateRotation = 0;
}

// Shown with "Randlineale": inch in decimals at 1:1 and zoom 1 would put the
// small ticks 2.54 pixels apart, so the ruler shows only the middle and the
// labelled ticks; zoomed in once (small ticks 3.6 pixels apart) it shows them.
TEST_F(RulerTest, SmallTicksCloserThanThreePixelsAreLeftOut) {
  Unit(5, 1 / 25.4, 1);
  DimensionWorkingSet.ImperialDecimal = 1;
  window->Button("ToolButton10")->click();
  QApplication::processEvents();
  ASSERT_EQ(gRulersShown, 1);
  gViewOriginX = gViewOriginY = -50;
  gUserOriginX = gUserOriginY = 0;
  window->Figurzeichnen();
  EXPECT_EQ(TopTick(50), 12);  // world 0
  EXPECT_EQ(TopTick(53), 0);   // no small tick at 52.54
  EXPECT_EQ(TopTick(63), 8);   // the middle tick at 62.7
  EXPECT_EQ(TopTick(75), 12);  // 1 inch
  EXPECT_EQ(LeftTick(53), 0);
  EXPECT_EQ(LeftTick(63), 8);

  gZoom = 1 / 1.414;
  gViewOriginX = gViewOriginY = -50 * gZoom;
  window->Figurzeichnen();
  EXPECT_EQ(TopTick(50), 12);
  EXPECT_EQ(TopTick(54), 4);  // 50 + 3.59
  EXPECT_EQ(LeftTick(54), 4);
  window->Button("ToolButton10")->click();
}
