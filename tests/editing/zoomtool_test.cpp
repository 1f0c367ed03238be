// The zoom tools of the zoom group: the zoom rectangle by dragging and by two
// clicks, centred on the first point, zooming out with Ctrl, the zoom click,
// and the end of the tool.
#include <QScrollBar>

#include "selection_fixture.h"
#include "settings/viewfit.h"

namespace {

class ZoomToolTest : public SelectionToolTest {
 protected:
  void Arm(const char* button) { window->Button(button)->click(); }
  // The zoom that fits a pixel rectangle of the current view into the area.
  double FitZoom(double w, double h) const {
    return std::max(w * gZoom / area->width(), h * gZoom / area->height());
  }
};

}  // namespace

TEST_F(ZoomToolTest, DraggingAndTwoClicksZoomOntoTheRectangle) {
  for (bool twoClicks : {false, true}) {
    SCOPED_TRACE(twoClicks ? "two clicks" : "drag");
    gZoom = 0.5;
    gViewOriginX = 100;
    gViewOriginY = 50;
    Arm("ToolButton7");
    ASSERT_EQ(gDrawingMode, 107);
    const double expected = FitZoom(200, 100);
    const double left = 100 * gZoom + gViewOriginX;
    if (twoClicks) {
      ClickAt(100, 100);
      EXPECT_EQ(gExpectPoint2, 1);  // the first click waits for the second
      EXPECT_DOUBLE_EQ(gZoom, 0.5);
      Move(300, 200);
      Down(300, 200);
    } else {
      Drag(100, 100, 300, 200);
    }
    EXPECT_NEAR(gZoom, expected, 1e-9);
    EXPECT_EQ(gDrawingMode, 107);  // ready for the next rectangle
    EXPECT_EQ(gExpectPoint1, 1);
    // The rectangle's wider side fills the area from its left edge.
    if (200.0 / area->width() >= 100.0 / area->height()) {
      EXPECT_DOUBLE_EQ(gViewOriginX, std::round(left));
    }
    EXPECT_DOUBLE_EQ(gPreviousZoom, 0.5);
  }
}

TEST_F(ZoomToolTest, TheCentredRectangleIsSymmetricAboutThePress) {
  Arm("ToolButton87");
  const double expected = FitZoom(200, 100);
  Drag(200, 200, 300, 250);
  EXPECT_NEAR(gZoom, expected, 1e-9);
}

TEST_F(ZoomToolTest, CtrlZoomsOutThroughTheNormalPathWithScrollBars) {
  gZoom = 0.25;
  gViewOriginX = 1000;
  gViewOriginY = 1000;
  Arm("ToolButton7");
  const int W = area->width(), H = area->height();
  Drag(100, 100, 100 + W / 4, 100 + H / 4, ssCtrl);
  // The whole view fits into a quarter of the area: four times farther out.
  EXPECT_NEAR(gZoom, 1.0, 0.02);
  EXPECT_EQ(window->hscrollbar->value(), static_cast<int>(std::lround(gViewOriginX)));
  EXPECT_EQ(window->vscrollbar->value(), static_cast<int>(std::lround(gViewOriginY)));
  // The old view's corner lies under the rectangle's corner.
  EXPECT_NEAR((1000 - gViewOriginX) / gZoom, 100, 2);
}

TEST_F(ZoomToolTest, TheZoomClickZoomsByTwo) {
  gZoom = 0.5;
  Arm("ToolButton91");
  ClickAt(200, 200);
  EXPECT_NEAR(gZoom, 0.25, 1e-12);
  Arm("ToolButton104");
  EXPECT_EQ(gDrawingMode, 107);
  EXPECT_EQ(gZoomToolKind, 3);
  ClickAt(200, 200);
  EXPECT_NEAR(gZoom, 0.5, 1e-12);
  EXPECT_EQ(gDrawingMode, 107);
}

TEST_F(ZoomToolTest, EndingTheZoomToolReturnsToTheSelectionTool) {
  Arm("ToolButton7");
  ASSERT_TRUE(window->Button("ToolButton7")->isChecked());
  Down(100, 100);
  Move(150, 150);
  window->ZeichenflaecheMouseDown(area, mbRight, ssRight, 150, 150);
  window->ZeichenflaecheMouseUp(area, mbRight, 0, 150, 150);
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_FALSE(window->Button("ToolButton7")->isChecked());
}
