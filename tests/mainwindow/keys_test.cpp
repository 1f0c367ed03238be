// Keyboard input of the main window: the order in which Esc cancels, Space
// switching the line tool's variants, the modifier flags, and scrolling and
// zooming with the cursor and numeric-pad keys while the focus holder has
// the focus.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <array>
#include <vector>

#include "mainwindow_fixture.h"
#include "recorder.h"
#include "settings/viewfit.h"
#include "state/drawingmodes.h"

namespace {

class KeysTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    RecordToolRoutines();
  }
  void Key(int vk, TShiftState shift = 0) { window->FormKeyDown(window->dummy, vk, shift); }
  // A real key press sent to the focus holder (keypad: from the numeric pad).
  void SendKey(Qt::Key key, bool keypad) {
    window->dummy->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    press.setTimestamp(++keyTime_);  // a key of its own, as a user's keys are
    QApplication::sendEvent(window->dummy, &press);
  }
  quint64 keyTime_ = 0;
};

}  // namespace

// Esc: the first case that applies, by mode and click state.
TEST_F(KeysTest, EscapeCancelsInTheOrderOfItsCases) {
  struct Case {
    int mode;
    int state;
    const char* ended;  // the end routine called ("" none)
    int modeAfter;
    int stateAfter;
  } cases[] = {
      {kModeLine, 2, "ResetLineTool", kModeLine, 1},        // the rubber band goes, the tool stays
      {kModeSelect, 1, "ResetSelectionTool", kModeSelect, 1},
      {kModeSpline, 2, "EndLineTool", kModeSpline, 2},     // the spline is finished from its points
      {kModeSpline, 1, "ResetSelectionTool", kModeSelect, 1},
      {kModeAreaPolygon, 3, "AbortAreaTool", kModeAreaPolygon, 3},
      {kModeDimChain, 2, "EndMeasureTool", kModeDimChain, 2},
      {kModeWallChain, 2, "EndArchitectureTool", kModeWallChain, 2},
  };
  for (const Case& c : cases) {
    ToolLog().clear();
    gDrawingMode = static_cast<uint16_t>(c.mode);
    SetClickState(c.state);
    Key(27);
    const std::vector<std::string> log = LoggedRoutines();
    EXPECT_NE(std::find(log.begin(), log.end(), c.ended), log.end()) << "mode " << c.mode;
    EXPECT_EQ(gDrawingMode, c.modeAfter) << "mode " << c.mode;
    if (c.stateAfter == 1) {
      EXPECT_EQ(gExpectPoint1, 1) << "mode " << c.mode;
    }
  }

  // Right after a context menu Esc only clears the swallowed press.
  gDrawingMode = kModeLine;
  SetClickState(2);
  gSkipNextClick = 1;
  ToolLog().clear();
  Key(27);
  EXPECT_EQ(gSkipNextClick, 0);
  EXPECT_TRUE(ToolLog().empty());
  EXPECT_EQ(gExpectPoint2, 1);

  // Lines picked by the several-lines trim are dropped.
  gDrawingMode = kModeTrimLines;
  SetClickState(1);
  gModifyObjectCount = 2;
  Key(27);
  EXPECT_EQ(gModifyObjectCount, 0);
  EXPECT_EQ(gDrawingMode, kModeTrimLines);
}

TEST_F(KeysTest, SpaceSwitchesTheLineVariantWithoutArming) {
  gDrawingMode = kModeLine;
  SetClickState(2);
  Key(32);
  EXPECT_EQ(gDrawingMode, kModeLineOrthogonal);
  EXPECT_EQ(gLastDrawingTool, kModeLineOrthogonal);
  EXPECT_EQ(gExpectPoint2, 1);  // not armed again
  EXPECT_EQ(window->Button("ToolButton119")->property("ImageIndex").toInt(), 21);
  Key(32);
  EXPECT_EQ(gDrawingMode, kModeLine);
  EXPECT_EQ(window->Button("ToolButton119")->property("ImageIndex").toInt(), 0);
  gDrawingMode = kModeSelect;
  Key(32);
  EXPECT_EQ(gDrawingMode, kModeSelect);
}

TEST_F(KeysTest, ModifierFlagsOnlyForExactCombinations) {
  struct Case {
    TShiftState shift;
    uint8_t s, c, a;
  } cases[] = {{ssShift, 1, 0, 0}, {ssCtrl, 0, 1, 0}, {ssAlt, 0, 0, 1},
               {ssShift | ssCtrl, 0, 0, 0}, {0, 0, 0, 0}};
  for (const Case& k : cases) {
    Key(16, k.shift);
    EXPECT_EQ(gShiftDown, k.s);
    EXPECT_EQ(gCtrlDown, k.c);
    EXPECT_EQ(gAltDown, k.a);
  }
  Key(17, ssCtrl);
  window->FormKeyUp(window->dummy, 16, ssCtrl);  // Shift released, Ctrl still down
  EXPECT_EQ(gCtrlDown, 1);
  window->FormKeyUp(window->dummy, 17, 0);
  EXPECT_EQ(gCtrlDown, 0);
}

// The arrow keys scroll by an eighth of the drawing area, at least one unit,
// and only while the focus holder has the focus.
TEST_F(KeysTest, ArrowKeysScrollByAnEighthOfTheArea) {
  int W = 0, H = 0;
  window->DrawingAreaSize(W, H);
  for (double zoom : {1.0, 0.001}) {
    gZoom = zoom;
    const int step = std::max(1, static_cast<int>(platform::Round(W * zoom / 8)));
    window->hscrollbar->setRange(0, 100000);
    window->hscrollbar->setValue(5000);
    window->dummy->setFocus();
    Key(39);
    EXPECT_EQ(window->hscrollbar->value(), 5000 + step) << zoom;
    Key(100);  // numeric 4
    EXPECT_EQ(window->hscrollbar->value(), 5000) << zoom;
    EXPECT_EQ(gRedrawPending, 1);
  }
  window->Control("x1eingabe")->setFocus();
  if (!window->dummy->hasFocus()) {
    Key(39);
    EXPECT_EQ(window->hscrollbar->value(), 5000);
  }
}

// Keys from the numeric pad reach the window's handler through the key
// preview, each key once: also a key that comes at the address of the one
// before with the same (missing) time stamp, as keys made on the stack do.
TEST_F(KeysTest, NumericPadPlusAndMinusZoom) {
  const double zoom = gZoom;
  SendKey(Qt::Key_Plus, true);
  EXPECT_LT(gZoom, zoom);
  window->cursorclip(false);
  SendKey(Qt::Key_Minus, true);
  EXPECT_NEAR(gZoom, zoom, zoom * 1e-6);
  window->dummy->setFocus();
  std::vector<double> zooms;
  for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier);
    QApplication::sendEvent(window->dummy, &press);
    zooms.push_back(gZoom);
    window->cursorclip(false);
  }
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_NEAR(zooms[0], zoom / 1.414, zoom * 1e-6);  // one step, however far the key travels
  EXPECT_NEAR(zooms[1], zoom, zoom * 1e-6);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Plus, false), 0);  // the main keyboard's + is no zoom key
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Asterisk, true), 106);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_7, true), 103);
}

// A drawing that lies far outside the drawing space (a site plan read from
// another program): once the view shows part of it, the arrow keys and the
// scroll bars move the view over the whole drawing, up to its edges, as the
// wheel does. An empty drawing keeps the view within the space.
TEST_F(KeysTest, ArrowKeysAndScrollBarsReachEveryPartOfTheDrawing) {
  BeginUndoStep();
  // 70 x 30 m, right of and below the space's far corner (the creators
  // take pixels: at zoom 1 from the origin they are world units).
  gZoom = 1;
  gViewOriginX = gViewOriginY = 0;
  for (const auto& l : {std::array<double, 4>{20000, 20000, 90000, 50000},
                        std::array<double, 4>{20000, 50000, 90000, 20000}}) {
    ASSERT_TRUE(AddLine(0, l[0], l[1], l[2], l[3]));
    StampNewObject(gObjectCount);
  }
  ZoomToRectangle(46000, 30000, 50000, 33000);
  int W = 0, H = 0;
  window->DrawingAreaSize(W, H);
  const double hStep = platform::Round(W * gZoom / 8), vStep = platform::Round(H * gZoom / 8);
  const double x0 = gViewOriginX, y0 = gViewOriginY;
  ASSERT_GT(x0, 10000);
  struct Case {
    Qt::Key key;
    double dx, dy;  // the view's origin afterwards, against where it started
  } cases[] = {{Qt::Key_Right, hStep, 0}, {Qt::Key_Left, 0, 0}, {Qt::Key_Left, -hStep, 0},
               {Qt::Key_Down, -hStep, vStep}, {Qt::Key_Up, -hStep, 0}};
  for (const Case& c : cases) {
    SendKey(c.key, false);
    EXPECT_EQ(gViewOriginX, x0 + c.dx) << c.key;
    EXPECT_EQ(gViewOriginY, y0 + c.dy) << c.key;
  }

  // The bar goes as far as the drawing's right edge, and no further.
  for (int k = 0; k < 2000 && gViewOriginX + W * gZoom < 90000; ++k) SendKey(Qt::Key_Right, false);
  EXPECT_NEAR(gViewOriginX + W * gZoom, 90000, 1.0);
  window->hscrollbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_NEAR(gViewOriginX + W * gZoom, 90000, 1.0);
  window->hscrollbar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_NEAR(gViewOriginX + W * gZoom, 90000 - window->hscrollbar->pageStep(), 1.0);

  // Without objects the bars keep the view within the space.
  ClearDrawing();
  window->zentriere(window.get(), 10000, 10000);
  const double right = gViewOriginX;
  EXPECT_EQ(right, platform::Round(10000 - W * gZoom));
  SendKey(Qt::Key_Right, false);
  EXPECT_EQ(gViewOriginX, right);
}
