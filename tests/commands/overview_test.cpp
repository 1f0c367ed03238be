// The overview window: the fit of the sheet and of the drawing space, the
// view rectangle, the drags that scroll and zoom the main view, the ruler
// spacing and the flags of showing and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <functional>

#include "commands/overview.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "kernel/objectstore_test_fixture.h"
#include "render/renderer.h"
#include "settings/linestyles.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/display.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"

namespace {

class OverviewHost : public KernelHost {
 public:
  int scrollBarUpdates = 0;
  void DrawingAreaSize(int& width, int& height) override {
    width = 800;
    height = 600;
  }
  void SetScrollBars(int, int, int, int, int, int, int, int) override { ++scrollBarUpdates; }
};

class OverviewTest : public ObjectStoreTest {
 protected:
  void SetUp() override {
    ObjectStoreTest::SetUp();
    SetKernelHost(&host);
    saved_ = {gSheetFrameShown, gSheetLeft, gSheetTop, gSheetWidth, gSheetHeight, gUnitIndex, gUnitFactor,
              gDrawingScale, gUserOriginX};
    gSheetFrameShown = 1;
    gSheetWidth = 297;
    gSheetHeight = 210;
    gSheetLeft = 4851;
    gSheetTop = 4895;
    gZoom = 0.5;
    gViewOriginX = 4900;
    gViewOriginY = 4950;
    gOverviewShown = 0;
    gOverviewClosedClick = 0;
  }
  void TearDown() override {
    gSheetFrameShown = saved_.frame;
    gSheetLeft = saved_.left;
    gSheetTop = saved_.top;
    gSheetWidth = saved_.width;
    gSheetHeight = saved_.height;
    gUnitIndex = saved_.unit;
    gUnitFactor = saved_.factor;
    gDrawingScale = saved_.scale;
    gUserOriginX = saved_.userX;
    gOverviewShown = 0;
    gOverviewClosedClick = 0;
    gRedrawPending = 0;
    SetKernelHost(nullptr);
    ObjectStoreTest::TearDown();
  }
  // A window whose picture box is 280 x 220 pixels, painted once.
  static void PaintedAt280x220(TUebersicht& overview) {
    overview.resize(280 + kOverviewRuler, 220 + kOverviewRuler);
    overview.PaintBox1Paint();
  }

  OverviewHost host;
  struct {
    uint8_t frame;
    int32_t left, top, width, height;
    uint8_t unit;
    double factor, scale, userX;
  } saved_;
};

TEST_F(OverviewTest, FitTakesTheSmallerRatioAndGivesTheWindowTheSheetsProportions) {
  // A4 landscape in 280 x 220: rh = 0.9545 < rw = 1.0607.
  const TOverviewFit a4 = FitOverview(280, 220, 303, 243);
  EXPECT_NEAR(a4.Scale, 210.0 / 220.0, 1e-12);
  EXPECT_NEAR(a4.Scale, 0.9545, 1e-4);
  EXPECT_EQ(a4.ClientWidth, 334);
  EXPECT_EQ(a4.ClientHeight, 243);
  EXPECT_EQ(a4.OriginX, 4851);
  EXPECT_EQ(a4.OriginY, 4895);
  // A4 portrait in the same box: rh = 1.35 > rw = 0.75, the height follows.
  gSheetWidth = 210;
  gSheetHeight = 297;
  const TOverviewFit portrait = FitOverview(280, 220, 303, 243);
  EXPECT_NEAR(portrait.Scale, 0.75, 1e-12);
  EXPECT_EQ(portrait.ClientHeight, 396 + 23);
  EXPECT_EQ(portrait.ClientWidth, 303);
  // Without the sheet view: the 10000 mm space with 100 mm to spare, origin 0.
  gSheetFrameShown = 0;
  const TOverviewFit space = FitOverview(300, 200, 323, 223);
  EXPECT_NEAR(space.Scale, 10100.0 / 300.0, 1e-9);
  EXPECT_EQ(space.ClientHeight, static_cast<int>(std::nearbyint(10000 / (10100.0 / 300.0))) + 23);
  EXPECT_EQ(space.OriginX, 0);
}

TEST_F(OverviewTest, RightDragOfTheViewRectangleScrollsByTheDistanceTimesTheOverviewZoom) {
  TUebersicht overview;
  PaintedAt280x220(overview);
  ASSERT_NEAR(gOverviewZoom, 210.0 / 220.0, 1e-12);
  const TOverviewRect view = OverviewViewRect(800, 600);
  EXPECT_NEAR(view.Left, (4900 - 4851) / gOverviewZoom, 1e-9);
  EXPECT_NEAR(view.Right - view.Left, 800 * 0.5 / gOverviewZoom, 1e-9);
  const int x = static_cast<int>(view.Left) + 20, y = static_cast<int>(view.Top) + 20;

  // Press and release in place: the view stays where it is.
  overview.PaintBox1MouseDown(x, y, true);
  overview.PaintBox1MouseUp(x, y);
  EXPECT_EQ(gViewOriginX, 4900);
  EXPECT_EQ(gViewOriginY, 4950);

  overview.PaintBox1MouseDown(x, y, true);
  overview.PaintBox1MouseMove(x + 20, y);
  overview.PaintBox1MouseMove(x + 50, y);
  overview.PaintBox1MouseUp(x + 50, y);
  EXPECT_EQ(gViewOriginX, 4900 + std::nearbyint(50 * gOverviewZoom));
  EXPECT_EQ(gViewOriginY, 4950);
  EXPECT_GT(host.scrollBarUpdates, 0);
  // The red view rectangle stands where the view now is, not where the drag began.
  const TOverviewRect moved = OverviewViewRect(800, 600);
  const QImage& shown = overview.PaintBox1->Image;
  const int top = static_cast<int>(std::lround(moved.Top)) + 5;
  EXPECT_EQ(shown.pixel(static_cast<int>(std::lround(moved.Left)), top) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(shown.pixel(static_cast<int>(std::lround(view.Left)), top) & 0xFFFFFF, 0xFF0000u);
}

// The pointer reaching the overview, over its frame or over its picture with
// no button pressed, frees the crosshair confinement of the drawing area.
TEST_F(OverviewTest, ThePointerOverTheWindowReleasesTheCrosshairClip) {
  TUebersicht overview;
  PaintedAt280x220(overview);
  const QPointF at(10, 10);
  const struct {
    const char* what;
    std::function<void()> send;
  } cases[] = {
      {"entering the window", [&] {
         QEnterEvent e(at, at, overview.mapToGlobal(at));
         QApplication::sendEvent(&overview, &e);
       }},
      {"a move over the frame", [&] {
         QMouseEvent e(QEvent::NonClientAreaMouseMove, at, overview.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
         QApplication::sendEvent(&overview, &e);
       }},
      {"a move over the picture", [&] {
         QMouseEvent e(QEvent::MouseMove, at, overview.PaintBox1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
         QApplication::sendEvent(overview.PaintBox1, &e);
       }},
  };
  for (const auto& c : cases) {
    gCursorClipped = 1;
    c.send();
    EXPECT_EQ(gCursorClipped, 0) << c.what;
  }
  // A repaint leaves the confinement alone.
  gCursorClipped = 1;
  overview.PaintBox1Paint();
  EXPECT_EQ(gCursorClipped, 1);
  gCursorClipped = 0;
}

TEST_F(OverviewTest, LeftDragZoomsOnlyRectanglesOfTwoPixelsOrMore) {
  TUebersicht overview;
  PaintedAt280x220(overview);
  // One pixel high: nothing is zoomed, the view is not touched.
  overview.PaintBox1MouseDown(100, 100, false);
  overview.PaintBox1MouseMove(160, 101);
  overview.PaintBox1MouseUp(160, 101);
  EXPECT_EQ(gZoom, 0.5);
  EXPECT_EQ(host.scrollBarUpdates, 0);
  // A right press outside the view rectangle draws a zoom rectangle too.
  overview.PaintBox1MouseDown(2, 2, true);
  overview.PaintBox1MouseUp(62, 42);
  const double s = gOverviewZoom;
  EXPECT_NEAR(gZoom, 60 * s / 800, 1e-9);
  EXPECT_EQ(gViewOriginX, std::nearbyint(2 * s + 4851));
  EXPECT_GT(host.scrollBarUpdates, 0);
}

TEST_F(OverviewTest, NewObjectsAreDrawnIntoTheOpenOverview) {
  ResetRenderer();
  LoadLinePatterns();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;
  gActiveSubLayer[1] = 1;  // the line's layer and sub-layer are the active ones
  TUebersicht overview;
  PaintedAt280x220(overview);
  auto blackPixels = [&] {
    int n = 0;
    const QImage& image = overview.PaintBox1->Image;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
  };
  EXPECT_EQ(blackPixels(), 0);
  BeginUndoStep();
  // Creators take drawing-area pixels: world 4861..5101 at y 4995.
  AddLine(0, (4861 - 4900) / 0.5, (4995 - 4950) / 0.5, (5101 - 4900) / 0.5, (4995 - 4950) / 0.5);
  StampNewObject(gObjectCount);
  overview.objektzeichnen(gObjectCount);
  EXPECT_GT(blackPixels(), 200);
  EXPECT_EQ(gZoom, 0.5);
}

TEST_F(OverviewTest, ShowingAndClosingSetTheFlagsAndTellTheMainWindow) {
  TUebersicht overview;
  int closed = 0;
  overview.OnClosed = [&] { ++closed; };
  overview.show();
  EXPECT_EQ(gOverviewShown, 1);
  EXPECT_EQ(gOverviewJustShown, 1);
  gOverviewClosedClick = 1;
  gRedrawPending = 0;
  overview.close();
  EXPECT_EQ(gOverviewShown, 0);
  EXPECT_EQ(gOverviewClosedClick, 0);
  EXPECT_EQ(gRedrawPending, 1);
  EXPECT_EQ(closed, 1);
}

// The window losing the focus to the drawing holds back the drawing's next
// click; closing it, by its close box or by hiding it, also takes the focus
// from it, and leaves that click to the drawing.
TEST_F(OverviewTest, OnlyTheOpenWindowLosingTheFocusHoldsBackTheNextClick) {
  QEvent deactivated(QEvent::ActivationChange);
  TUebersicht overview;
  for (const bool closeBox : {true, false}) {
    overview.show();
    QApplication::sendEvent(&overview, &deactivated);
    EXPECT_EQ(gOverviewClosedClick, 1);
    if (closeBox)
      overview.close();
    else
      overview.hide();  // F11, the menu item and the tool button
    QApplication::sendEvent(&overview, &deactivated);
    EXPECT_EQ(gOverviewClosedClick, 0);
  }
}

TEST_F(OverviewTest, RulerTicksOfMetresAtScale100AreAPowerOfTenOfMetresApart) {
  gUnitIndex = 3;
  gUnitFactor = 0.001;
  TOverviewTicks t;
  ASSERT_TRUE(OverviewRulerTicks(1.0, 100, t));
  EXPECT_NEAR(t.Small, 10, 1e-9);
  EXPECT_NEAR(t.Medium, 50, 1e-9);
  EXPECT_NEAR(t.Large, 100, 1e-9);
  EXPECT_NEAR(static_cast<double>(t.Label), 10, 1e-9);  // 100 px = 10000 mm = 10 m
  // Millimetres at 1:1: labels every 10 mm, 40 px apart at 0.25 mm per pixel.
  gUnitIndex = 1;
  gUnitFactor = 1;
  ASSERT_TRUE(OverviewRulerTicks(0.25, 1, t));
  EXPECT_NEAR(t.Large, 40, 1e-9);
  EXPECT_NEAR(static_cast<double>(t.Label), 10, 1e-9);
  // Fractional inches: labelled ticks at least 36 px apart.
  gUnitIndex = 5;
  DimensionWorkingSet.ImperialDecimal = 0;
  ASSERT_TRUE(OverviewRulerTicks(1.0, 1, t));
  EXPECT_GE(t.Large, 36);
  EXPECT_NEAR(t.Small, t.Large / 16, 1e-9);
  EXPECT_FALSE(OverviewRulerTicks(0, 1, t));
}

}  // namespace
