// A tool in the middle of its input while the view moves: every way of
// zooming and scrolling between two clicks leaves the points already clicked
// (and the radius already dragged) where they lie in the drawing, so the
// object is made where the user clicked; the keys that change no view
// (crosshair, guide lines, grid, rulers, refresh) leave the input running.
// Also the input that reaches the
// window from the keyboard and the right button at such moments: Tab into
// the entry panel, the context menu after the selection changed, and the
// status line's decimals and ring radii.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "annotation/dimstyledialog.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "mainwindow/storedviews.h"
#include "mainwindow_fixture.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/drawingmodes.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/window.h"

namespace {

struct TWorldPoint {
  double x = 0, y = 0;
};

class ViewDuringInputTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    gSnapEnabled = 0;
    gSnapToGrid = 0;
  }
  void TearDown() override {
    gSnapEnabled = 1;
    for (int n = 1; n <= kViewSlots; ++n) gViewNames[n].clear();
    MainWindowTest::TearDown();
  }
  QWidget* Area() { return window->Zeichenflaeche(); }
  // The drawing point shown at pixel (x, y) now.
  static TWorldPoint World(int x, int y) { return {x * gZoom + gViewOriginX, y * gZoom + gViewOriginY}; }
  // A user's next move comes after the redraw timer has let a change of view
  // settle (the drawing area ignores the mouse until then).
  void Move(int x, int y, TShiftState shift = 0) {
    gRedrawPending = 0;
    window->ZeichenflaecheMouseMove(Area(), shift, x, y);
  }
  void Click(int x, int y) {
    Move(x, y);
    window->ZeichenflaecheMouseDown(Area(), mbLeft, ssLeft, x, y);
    window->ZeichenflaecheMouseUp(Area(), mbLeft, 0, x, y);
    // The selection tool waits whether a double click follows; a user's next
    // action comes after that wait.
    window->FlushPendingPress();
  }
  // A key pressed while the drawing area holds the keys, as after a click there.
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    window->dummy->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(window->dummy->hasFocus());
    QTest::keyClick(window->dummy, key, modifiers);
  }
  void RightClick(int x, int y) {
    Move(x, y);
    window->ZeichenflaecheMouseDown(Area(), mbRight, ssRight, x, y);
    window->ZeichenflaecheMouseUp(Area(), mbRight, 0, x, y);
    window->FlushPendingPress();
  }

  // The ways a user changes the view with a tool half-way through its input.
  struct TViewChange {
    const char* name;
    std::function<void(ViewDuringInputTest&)> run;
  };
  static std::vector<TViewChange> ViewChanges() {
    return {
        {"Ctrl+plus", [](ViewDuringInputTest& t) { t.window->Action("Vergrern1")->trigger(); }},
        {"Ctrl+minus",
         [](ViewDuringInputTest& t) {
           t.window->ZoomIn();
           t.window->ZoomIn();
           t.window->Action("Verkleinern1")->trigger();
         }},
        {"keypad *", [](ViewDuringInputTest& t) { t.window->ZoomInAtCursor(1.414); }},
        {"wheel",
         [](ViewDuringInputTest& t) {
           // The wheel's step as the wheel message makes it, without the
           // focus test of the message hook.
           QCursor::setPos(t.Area()->mapToGlobal(QPoint(150, 120)));
           gLastWheelTick = 0;
           t.window->dummy->setFocus();
           QApplication::processEvents();
           if (t.window->dummy->hasFocus())
             t.window->WheelMessageHook(120, 100000);
           else
             t.window->ZoomInAtCursor(1.414);
         }},
        // The cursor and numeric-pad keys a user presses over the drawing.
        {"Left", [](ViewDuringInputTest& t) { t.PressKey(Qt::Key_Left); }},
        {"keypad 3", [](ViewDuringInputTest& t) { t.PressKey(Qt::Key_3, Qt::KeypadModifier); }},
        {"keypad +", [](ViewDuringInputTest& t) { t.PressKey(Qt::Key_Plus, Qt::KeypadModifier); }},
        {"keypad /",
         [](ViewDuringInputTest& t) {
           QCursor::setPos(t.Area()->mapToGlobal(QPoint(170, 140)));
           t.PressKey(Qt::Key_Slash, Qt::KeypadModifier);
         }},
        {"keypad 0", [](ViewDuringInputTest& t) { t.PressKey(Qt::Key_0, Qt::KeypadModifier); }},
        {"scroll bars",
         [](ViewDuringInputTest& t) {
           t.window->hscrollbar->setValue(t.window->hscrollbar->value() + 37);
           t.window->vscrollbar->setValue(t.window->vscrollbar->value() - 23);
         }},
        {"middle button",
         [](ViewDuringInputTest& t) {
           t.window->ZeichenflaecheMouseDown(t.Area(), mbMiddle, ssMiddle, 200, 200);
           t.window->ZeichenflaecheMouseMove(t.Area(), ssMiddle, 230, 185);
           t.window->ZeichenflaecheMouseUp(t.Area(), mbMiddle, 0, 230, 185);
         }},
        {"Gesamtes Blatt",
         [](ViewDuringInputTest& t) {
           t.window->ZoomIn();
           t.window->Action("GesamtesBlatt1")->trigger();
         }},
        {"stored view",
         [](ViewDuringInputTest& t) {
           // A view stored a little magnified and off to the side.
           const double zoom = gZoom, ox = gViewOriginX, oy = gViewOriginY;
           gZoom = zoom / 1.3;
           gViewOriginX = ox + 40;
           gViewOriginY = oy + 25;
           StoreCurrentView(1);
           gViewNames[1] = "Detail";
           gZoom = zoom;
           gViewOriginX = ox;
           gViewOriginY = oy;
           ActivateView(1);
         }},
    };
  }
};

void ExpectSamePoint(double x, double y, const TWorldPoint& p, const std::string& what) {
  EXPECT_NEAR(x, p.x, 1e-6) << what;
  EXPECT_NEAR(y, p.y, 1e-6) << what;
}

}  // namespace

// A line, a rectangle and a circle begun with one click and finished with
// the next after the view changed: the first point (and the centre) stay
// where they were clicked.
TEST_F(ViewDuringInputTest, FirstPointStaysWhereItWasClicked) {
  for (const TViewChange& change : ViewChanges()) {
    SCOPED_TRACE(change.name);
    window->ToolButtonClick("ToolButton119");
    Click(100, 90);
    const TWorldPoint a = World(100, 90);
    change.run(*this);
    Move(260, 210);
    const TWorldPoint b = World(260, 210);
    Click(260, 210);
    window->EscapeKey();
    ASSERT_EQ(GetObjectKind(gObjectCount), kKindLine);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(gObjectCount, x1, y1, x2, y2);
    ExpectSamePoint(x1, y1, a, "line start");
    ExpectSamePoint(x2, y2, b, "line end");

    window->ToolButtonClick("ToolButton125");
    Click(120, 100);
    const TWorldPoint c = World(120, 100);
    change.run(*this);
    Click(250, 200);
    const TWorldPoint d = World(250, 200);
    window->EscapeKey();
    // The rectangle is a group of its four sides.
    ASSERT_EQ(GetObjectKind(gObjectCount), kKindGroupEnd);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int32_t i = gObjectCount - 1; i >= 1 && GetObjectKind(i) != kKindGroupBegin; --i) {
      double sx = 0, sy = 0, ex = 0, ey = 0;
      GetLinePoints(i, sx, sy, ex, ey);
      minX = std::min({minX, sx, ex});
      minY = std::min({minY, sy, ey});
      maxX = std::max({maxX, sx, ex});
      maxY = std::max({maxY, sy, ey});
    }
    ExpectSamePoint(minX, minY, {std::min(c.x, d.x), std::min(c.y, d.y)}, "rectangle corner");
    ExpectSamePoint(maxX, maxY, {std::max(c.x, d.x), std::max(c.y, d.y)}, "rectangle corner");

    window->ToolButtonClick("ToolButton28");
    Click(180, 150);
    const TWorldPoint m = World(180, 150);
    change.run(*this);
    Click(240, 150);
    const TWorldPoint r = World(240, 150);
    window->EscapeKey();
    ASSERT_EQ(GetObjectKind(gObjectCount), kKindArc);
    double cx = 0, cy = 0, r1 = 0, r2 = 0;
    float start = 0, end = 0, turn = 0;
    GetArcData(gObjectCount, cx, cy, r1, r2, start, end, turn);
    ExpectSamePoint(cx, cy, m, "centre");
    EXPECT_NEAR(r1, std::hypot(r.x - m.x, r.y - m.y), 0.02 + gZoom);
  }
}

// Keys that change no view, pressed between the two clicks of a line: the
// crosshair (F6), the guide lines (F7), the grid (Ctrl+R, on and off again),
// the rulers (Ctrl+L, which moves the drawing area), the refresh (F5). The
// line still runs from the first click to the second; Space turns it into
// the axis-bound line, from the same first point.
TEST_F(ViewDuringInputTest, KeysBetweenTwoClicksKeepTheLine) {
  struct TKeys {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
  };
  const TKeys cases[] = {
      {"F6", {{Qt::Key_F6, Qt::NoModifier}}},
      {"F6 again", {{Qt::Key_F6, Qt::NoModifier}}},
      {"F7", {{Qt::Key_F7, Qt::NoModifier}}},
      {"F7 again", {{Qt::Key_F7, Qt::NoModifier}}},
      {"Ctrl+R twice", {{Qt::Key_R, Qt::ControlModifier}, {Qt::Key_R, Qt::ControlModifier}}},
      {"Ctrl+L", {{Qt::Key_L, Qt::ControlModifier}}},
      {"Ctrl+L again", {{Qt::Key_L, Qt::ControlModifier}}},
      {"F5", {{Qt::Key_F5, Qt::NoModifier}}},
      {"Space", {{Qt::Key_Space, Qt::NoModifier}}},
  };
  for (const TKeys& c : cases) {
    SCOPED_TRACE(c.name);
    window->ToolButtonClick("ToolButton119");
    const int32_t before = gObjectCount;
    Click(100, 90);
    const TWorldPoint a = World(100, 90);
    for (const auto& [key, modifiers] : c.keys) PressKey(key, modifiers);
    Move(260, 210);
    const TWorldPoint b = World(260, 210);
    Click(260, 210);
    ASSERT_EQ(gObjectCount, before + 1);
    ASSERT_EQ(GetObjectKind(gObjectCount), kKindLine);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(gObjectCount, x1, y1, x2, y2);
    ExpectSamePoint(x1, y1, a, "line start");
    if (std::string(c.name) == "Space") {
      // The wider of the two directions wins: a horizontal line to the second click's x.
      ExpectSamePoint(x2, y2, {b.x, a.y}, "line end");
      PressKey(Qt::Key_Space);
      EXPECT_EQ(gDrawingMode, kModeLine);
    } else {
      ExpectSamePoint(x2, y2, b, "line end");
    }
    window->EscapeKey();
  }
}

// A polyline keeps every vertex clicked before the view changed, and an arc
// keeps the radius dragged before it.
TEST_F(ViewDuringInputTest, PointListAndRadiusFollowTheDrawing) {
  for (const TViewChange& change : ViewChanges()) {
    SCOPED_TRACE(change.name);
    window->ToolButtonClick("ToolButton122");
    Click(100, 100);
    Click(200, 110);
    const TWorldPoint p1 = World(100, 100), p2 = World(200, 110);
    change.run(*this);
    Click(220, 220);
    const TWorldPoint p3 = World(220, 220);
    RightClick(220, 220);
    window->EscapeKey();
    // The line run is a group of its lines, one per segment.
    ASSERT_EQ(GetObjectKind(gObjectCount), kKindGroupEnd);
    std::vector<int32_t> lines;
    for (int32_t i = gObjectCount - 1; i >= 1 && GetObjectKind(i) != kKindGroupBegin; --i)
      if (GetObjectKind(i) == kKindLine) lines.insert(lines.begin(), i);
    ASSERT_EQ(lines.size(), 2u);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(lines[0], x1, y1, x2, y2);
    ExpectSamePoint(x1, y1, p1, "vertex 1");
    ExpectSamePoint(x2, y2, p2, "vertex 2");
    GetLinePoints(lines[1], x1, y1, x2, y2);
    ExpectSamePoint(x1, y1, p2, "vertex 2");
    ExpectSamePoint(x2, y2, p3, "vertex 3");
    gPointCount = 0;

    // Centre, radius, then the view changes before the two angles.
    window->ToolButtonClick("ToolButton33");
    Click(150, 150);
    Click(210, 150);
    const TWorldPoint centre = World(150, 150), rim = World(210, 150);
    change.run(*this);
    Click(300, 100);
    Click(100, 300);
    window->EscapeKey();
    ASSERT_EQ(GetObjectKind(gObjectCount), kKindArc);
    double cx = 0, cy = 0, r1 = 0, r2 = 0;
    float start = 0, end = 0, turn = 0;
    GetArcData(gObjectCount, cx, cy, r1, r2, start, end, turn);
    ExpectSamePoint(cx, cy, centre, "arc centre");
    EXPECT_NEAR(r1, rim.x - centre.x, 0.02 + gZoom);
  }
}

// Several objects selected, a click on an empty spot, then a right click on
// one line: the menu is that of one line (information offered, nothing to
// ungroup), at the first right click.
TEST_F(ViewDuringInputTest, ContextMenuFollowsTheSelectionOfTheMoment) {
  window->ToolButtonClick("ToolButton119");
  for (int k = 0; k < 3; ++k) {
    Click(100, 100 + 40 * k);
    Click(300, 100 + 40 * k);
  }
  window->pfeilaktiv();
  window->Action("Alles1")->trigger();
  ASSERT_EQ(gSelectionPresent, 1);
  ASSERT_GT(gSelectedTopLevelCount, 1);
  Click(600, 400);  // nothing lies there
  ASSERT_EQ(gSelectionPresent, 0);
  RightClick(200, 140);
  EXPECT_TRUE(window->Action("Information1")->isEnabled());
  EXPECT_FALSE(window->Action("Gruppeauflsen1")->isEnabled());
  EXPECT_FALSE(window->Action("GruppeauflseninklUntergruppen1")->isEnabled());
  if (QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) open->close();
}

// Tab from the drawing with the entry panel shown puts the keys into its
// point field; the digits typed take the place of the proposed coordinate,
// and a whole line is typed: 5, Tab, 7, Enter, then 3, Tab, 4, Enter.
TEST_F(ViewDuringInputTest, TabFromTheDrawingGoesToThePointField) {
  gUserOriginX = gUserOriginY = 0;
  gCoordinateRotation = 0;
  gUnitName = "mm";
  gUnitFactor = 1;
  gDrawingScale = 1;
  gLayerScale[gCurrentLayer] = 0;
  window->Button("ToolButton119")->click();
  if (window->Control("Koordinateneingabe")->isHidden()) QTest::keyClick(window->dummy, Qt::Key_F2);
  ASSERT_TRUE(window->Control("Koordinateneingabe")->isVisible());
  window->activateWindow();
  Move(150, 120);  // the point fields propose the pointer's coordinates
  window->dummy->setFocus();
  QApplication::processEvents();
  if (!window->dummy->hasFocus()) GTEST_SKIP() << "no focus on this platform";
  auto* x1 = qobject_cast<QLineEdit*>(window->Control("x1eingabe"));
  ASSERT_FALSE(x1->text().isEmpty());
  QTest::keyClick(window->dummy, Qt::Key_Tab);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName().toStdString(), "x1eingabe");
  const int32_t before = gObjectCount;
  auto type = [](const char* keys) {
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    if (std::string(keys) == "\t")
      QTest::keyClick(at, Qt::Key_Tab);
    else if (std::string(keys) == "\n")
      QTest::keyClick(at, Qt::Key_Return);
    else
      QTest::keyClicks(at, keys);
  };
  type("5");
  EXPECT_EQ(x1->text().toStdString(), "5");
  for (const char* keys : {"\t", "7", "\n", "3", "\t", "4", "\n"}) type(keys);
  ASSERT_EQ(gObjectCount, before + 1);
  ASSERT_EQ(GetObjectKind(gObjectCount), kKindLine);
  double x1w = 0, y1w = 0, x2w = 0, y2w = 0;
  GetLinePoints(gObjectCount, x1w, y1w, x2w, y2w);
  // User y grows upwards; the second point is relative to the first.
  EXPECT_NEAR(x1w, 5, gZoom);
  EXPECT_NEAR(y1w, -7, gZoom);
  EXPECT_NEAR(x2w, 8, gZoom);
  EXPECT_NEAR(y2w, -11, gZoom);
  // The next line's first point is proposed selected, and the status line
  // asks for it rather than for the second point of the line just made.
  EXPECT_EQ(QApplication::focusWidget(), x1);
  EXPECT_EQ(x1->selectedText(), x1->text());
  const QString status = window->statusanzeige->findChild<QLabel*>("Statustext")->text();
  EXPECT_TRUE(status.contains("Ersten Punkt anklicken")) << status.toStdString();
  EXPECT_FALSE(status.contains("Zweiten")) << status.toStdString();
}

// The decimals chosen under "Bemaßung..." reach the coordinates of the
// status line, and "Ring" shows its second radius while it is dragged.
TEST_F(ViewDuringInputTest, StatusLineFollowsTheDecimalsAndShowsBothRingRadii) {
  gCoordinateDisplayMode = 1;
  gShowSizes = 1;
  gUnitName = "mm";
  gUnitFactor = 1;
  gDrawingScale = 1;
  gLayerScale[gCurrentLayer] = 0;
  for (const auto& [button, decimals] :
       {std::pair{"RadioButton12", 3}, std::pair{"RadioButton9", 0}, std::pair{"RadioButton13", 2}}) {
    TVermassung settings;
    settings.SetObjectMode(false, true);
    settings.PrepareShow();
    settings.Radio(button)->setChecked(true);
    settings.Button1Click();
    window->ToolButtonClick("ToolButton119");
    Move(150, 150);
    const std::size_t comma = gStatusField1.find(',');
    const std::size_t shown =
        comma == std::string::npos ? 0 : gStatusField1.find_first_not_of("0123456789", comma + 1) - comma - 1;
    EXPECT_EQ(static_cast<int>(shown), decimals) << gStatusField1;
    window->EscapeKey();
  }

  window->ToolButtonClick("ToolButton113");
  Click(200, 200);
  Click(260, 200);
  Move(200, 230);
  EXPECT_EQ(gStatusField3.rfind("X-Radius: ", 0), 0u) << gStatusField3;
  EXPECT_EQ(gStatusField4.rfind("Y-Radius: ", 0), 0u) << gStatusField4;
  window->EscapeKey();

  // "Ringsegment": the start angle is the cursor's while the second radius
  // is dragged (straight above the centre: 90°).
  window->ToolButtonClick("ToolButton115");
  Click(200, 200);
  Click(260, 200);
  Move(200, 170);
  EXPECT_EQ(gStatusField4.rfind("Y-Radius: ", 0), 0u) << gStatusField4;
  EXPECT_EQ(gStatusField5.rfind("Anfangswinkel: 90", 0), 0u) << gStatusField5;
  window->EscapeKey();
}

// "glätten" on the freehand bar makes the next stroke a spline.
TEST_F(ViewDuringInputTest, FreehandSmoothingIsSwitchedOnTheBar) {
  auto* smooth = qobject_cast<QCheckBox*>(window->Control("CheckBox25"));
  ASSERT_NE(smooth, nullptr);
  window->Button("SpeedButton59")->click();
  EXPECT_TRUE(smooth->isVisible());
  for (bool on : {true, false}) {
    smooth->setChecked(on);
    window->ZeichenflaecheMouseDown(Area(), mbLeft, ssLeft, 100, 100);
    for (int k = 1; k <= 10; ++k) Move(100 + 10 * k, 100 + 3 * k, ssLeft);
    window->ZeichenflaecheMouseUp(Area(), mbLeft, 0, 200, 130);
    EXPECT_EQ(GetObjectKind(gObjectCount), on ? kKindSpline : kKindPolygon) << on;
  }
  EXPECT_FALSE(gFreehandSmoothing);
}
