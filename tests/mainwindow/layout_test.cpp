// The main window's layout: where the drawing area, the scroll bars, the
// rulers and the optional regions go as regions come and go, and the window's
// size limits.
#include <QAction>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "state/view.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class LayoutTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    window->resize(1000, 760);
    // The cases start without the optional regions; the stored switch shows
    // the rulers at start.
    Rulers(false);
  }
  QRect Geometry(const char* name) { return window->Control(name)->geometry(); }
  QRect Area() { return window->Zeichenflaeche()->geometry(); }
  void Show(const char* name, bool on) {
    window->Control(name)->setVisible(on);
    QApplication::processEvents();
  }
  void Rulers(bool on) {
    window->Control("linealobenpanel")->setVisible(on);
    Show("lineallinkspanel", on);
  }
};

TEST_F(LayoutTest, WindowIsNeverSmallerThanTheMinimum) {
  window->resize(300, 200);
  QApplication::processEvents();
  EXPECT_GE(window->width(), 640);
  EXPECT_GE(window->height(), 453);
  EXPECT_EQ(window->minimumSize(), QSize(640, 453));
}

// Without optional regions the drawing area fills the space between the
// function column, the snap column, the option bar and the status line, and
// the scroll bars and the corner panel frame it.
TEST_F(LayoutTest, DrawingAreaAndScrollBarsFillTheRest) {
  const QRect area = Area(), h = Geometry("hscrollpanel"), v = Geometry("vscrollpanel");
  const QRect status = Geometry("statusanzeige"), snap = Geometry("Fangenpanel");
  const int top = Geometry("Panel3").height() + 32;
  EXPECT_EQ(area.left(), 60);
  EXPECT_EQ(area.top(), top);
  EXPECT_EQ(h.left(), 60);
  EXPECT_EQ(h.bottom() + 1, status.top());
  EXPECT_EQ(status.bottom() + 1, window->centralWidget()->height());
  EXPECT_EQ(v.right() + 1, snap.left());
  EXPECT_EQ(snap.right() + 1, window->centralWidget()->width());
  EXPECT_EQ(area.right() + 1, v.left());
  EXPECT_EQ(area.bottom() + 1, h.top());
  EXPECT_EQ(Geometry("Eckpanel"), QRect(v.left(), h.top(), v.width(), h.height()));
  EXPECT_GT(window->Control("dummy")->x(), window->width());
}

TEST_F(LayoutTest, RulersMoveTheDrawingAreaRightAndDown) {
  const QRect before = Area();
  Rulers(true);
  const QRect after = Area();
  EXPECT_EQ(after.left(), before.left() + 27);
  EXPECT_EQ(after.top(), before.top() + 27);
  EXPECT_EQ(Geometry("hscrollpanel").left(), 87);
  const QRect top = Geometry("linealobenpanel"), left = Geometry("lineallinkspanel");
  EXPECT_EQ(top, QRect(60, before.top(), after.width() + Geometry("vscrollpanel").width() + 27, 27));
  EXPECT_EQ(left, QRect(60, after.top(), 27, after.height() + Geometry("hscrollpanel").height()));
  Rulers(false);
  EXPECT_EQ(Area(), before);
}

TEST_F(LayoutTest, CoordinateEntrySitsBelowTheHorizontalScrollBar) {
  const QRect before = Area();
  Show("Koordinateneingabe", true);
  const QRect entry = Geometry("Koordinateneingabe");
  EXPECT_EQ(entry.height(), 74);
  EXPECT_EQ(entry.left(), 60);
  EXPECT_EQ(entry.bottom() + 1, Geometry("statusanzeige").top());
  EXPECT_EQ(Geometry("hscrollpanel").bottom() + 1, entry.top());
  EXPECT_EQ(Area().height(), before.height() - 74);
}

TEST_F(LayoutTest, ViewsBarSpansDrawingAreaAndVerticalScrollBar) {
  const QRect before = Area();
  const int vHeight = Geometry("vscrollpanel").height();
  Show("Ansichtenpanel", true);
  QRect bar = Geometry("Ansichtenpanel");
  EXPECT_EQ(Area().height(), before.height() - 22);
  EXPECT_EQ(Geometry("vscrollpanel").height(), vHeight - 22);
  EXPECT_EQ(bar.height(), 22);
  EXPECT_EQ(bar.top(), Geometry("hscrollpanel").bottom() + 1);
  EXPECT_EQ(bar.left(), Area().left());
  EXPECT_EQ(bar.right(), Geometry("vscrollpanel").right());
  // With the rulers on it also spans the left ruler.
  Rulers(true);
  bar = Geometry("Ansichtenpanel");
  EXPECT_EQ(bar.left(), 60);
  EXPECT_EQ(bar.right(), Geometry("vscrollpanel").right());
}

TEST_F(LayoutTest, SidePanelsPushTheVerticalScrollBarLeft) {
  const int before = Geometry("vscrollpanel").left();
  Show("Texturpanel", true);
  Show("Schraffurpanel", true);
  EXPECT_EQ(Geometry("vscrollpanel").left(), before - 226);
  EXPECT_EQ(Area().right() + 1, Geometry("vscrollpanel").left());
  Show("Texturpanel", false);
  EXPECT_EQ(Geometry("vscrollpanel").left(), before - 113);
}

TEST_F(LayoutTest, SnapColumnSpacersNeedAWindow800High) {
  for (int height : {799, 800}) {
    window->resize(1000, height);
    QApplication::processEvents();
    ASSERT_EQ(window->height(), height);
    for (const char* name : {"Panel2", "Panel14", "Panel4"})
      EXPECT_EQ(!window->Control(name)->isHidden(), height >= 800) << name << " at " << height;
  }
}

TEST_F(LayoutTest, ToolBarRowCanBeHidden) {
  QAction* item = window->Action("Symbolleiste1");
  ASSERT_TRUE(item->isChecked());
  const int areaTop = Area().top(), rowHeight = Geometry("Panel3").height();
  window->Symbolleiste1Click();
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(Geometry("Panel3").height(), 1);
  EXPECT_EQ(Area().top(), areaTop - rowHeight + 1);
  window->Symbolleiste1Click();
  EXPECT_EQ(Geometry("Panel3").height(), 27);
  EXPECT_EQ(Area().top(), 27 + 32);
}

TEST_F(LayoutTest, OptionBarsArePreparedHidden) {
  for (const char* name : {"Linienpanel", "Flaechen1panel", "Verlaufpanel", "Nullpunktpanel"})
    EXPECT_EQ(window->Control(name)->height(), 32) << name;
  EXPECT_EQ(window->Control("Verlaufpanel")->width(), 219);
  EXPECT_EQ(window->Control("Nullpunktpanel")->width(), 188);
  // The selection tool is armed at start: its bar is the one shown.
  EXPECT_FALSE(window->Control("pfeilpanel")->isHidden());
  EXPECT_TRUE(window->Control("Linienpanel")->isHidden());
}

}  // namespace

// Arming a tool whose option bar has two rows (walls) or that shows a side
// panel (filled areas with a hatch, the symbol catalogue) moves or narrows
// the drawing area; the drawing stays where it is on the screen, under the
// pointer. Leaving the tool moves the area back without a jump either.
TEST_F(LayoutTest, ArmingAToolLeavesTheDrawingWhereItIsOnTheScreen) {
  TFenster& w = *window;
  QWidget* area = w.Zeichenflaeche();
  // The drawing point shown at a screen point, where the area shows it.
  auto world = [&](QPoint global) {
    const QPoint p = area->mapFromGlobal(global);
    return QPointF(p.x() * gZoom + gViewOriginX, p.y() * gZoom + gViewOriginY);
  };
  const QPoint topLeft = area->mapToGlobal(QPoint(0, 0));
  std::vector<QPoint> spots;
  for (const QPoint p : {QPoint(120, 90), QPoint(400, 300), QPoint(600, 200)})
    spots.push_back(area->mapToGlobal(p));
  const double zoom = gZoom;
  bool movedOnce = false;
  for (const char* button : {"Toolbutton76", "ToolButton135", "Toolbutton163", "ToolButton63", "Toolbutton158",
                             "Toolbutton76", "Toolbutton161"}) {
    std::vector<QPointF> before;
    for (const QPoint s : spots) before.push_back(world(s));
    QTest::mouseClick(w.Button(button), Qt::LeftButton);
    QApplication::processEvents();
    movedOnce = movedOnce || area->mapToGlobal(QPoint(0, 0)) != topLeft;
    EXPECT_EQ(gZoom, zoom) << button;
    for (size_t k = 0; k < spots.size(); ++k) {
      const QPointF after = world(spots[k]);
      EXPECT_NEAR(after.x(), before[k].x(), gZoom) << button << " " << k;
      EXPECT_NEAR(after.y(), before[k].y(), gZoom) << button << " " << k;
    }
  }
  EXPECT_TRUE(movedOnce) << "no option bar moved the drawing area";
}
