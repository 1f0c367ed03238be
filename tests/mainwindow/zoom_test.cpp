// Zoom and scroll: fitting rectangles and the sheet, the zoom limits, the
// scroll-bar steps, the wheel's 5 ms filter and the tool input that must
// survive a change of view.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QAction>
#include <QKeyEvent>
#include <QCursor>
#include <QScrollBar>
#include <QTimer>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "mainwindow/dialogs.h"
#include "settings/viewfit.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

// A drawing area of a fixed size that records the scroll bars it is given.
class FixedAreaHost : public KernelHost {
 public:
  int W = 400, H = 400;
  int hPage = -1, hLarge = -1, hSmall = -1, hPos = -1, redraws = 0;
  void DrawingAreaSize(int& width, int& height) override {
    width = W;
    height = H;
  }
  void SetScrollBars(int hp, int hl, int hs, int hpos, int, int, int, int) override {
    hPage = hp;
    hLarge = hl;
    hSmall = hs;
    hPos = hpos;
  }
  void Figurzeichnen() override { ++redraws; }
};

class ViewFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetKernelHost(&host);
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0;
    gDrawingMode = 100;
    gPointCount = 0;
    gSingleObjectMode = 0;
    gReferencePointX = gReferencePointY = 0;
    gViewActivating = 0;
  }
  void TearDown() override { SetKernelHost(nullptr); }
  FixedAreaHost host;
};

TEST_F(ViewFitTest, ScrollStepsFollowAreaAndZoom) {
  const TScrollSteps s = ScrollStepsFor(800, 0.5);
  EXPECT_EQ(s.Page, 400);
  EXPECT_EQ(s.Large, 100);
  EXPECT_EQ(s.Small, 14);
  host.W = 800;
  gZoom = 0.5;
  gViewOriginX = 1234;
  UpdateScrollBars();
  EXPECT_EQ(host.hPage, 400);
  EXPECT_EQ(host.hLarge, 100);
  EXPECT_EQ(host.hSmall, 14);
  EXPECT_EQ(host.hPos, 1234);
  EXPECT_EQ(host.redraws, 1);
  EXPECT_EQ(gScrollBarsUpdating, 0);
  gViewActivating = 1;
  UpdateScrollBars();
  EXPECT_EQ(host.redraws, 1);
  // Left set, it would keep the next window's start from drawing.
  gViewActivating = 0;
}

TEST_F(ViewFitTest, WideRectangleFillsWidthAndIsCentredVertically) {
  ZoomToRectangle(1000, 2000, 1800, 2400);  // 800 x 400 into 400 x 400 pixels
  EXPECT_DOUBLE_EQ(gZoom, 2.0);
  EXPECT_EQ(gViewOriginX, 1000);
  EXPECT_EQ(gViewOriginY, 2000 - 200);
  // Corners given in the other order give the same view.
  gZoom = 1.0;
  ZoomToRectangle(1800, 2400, 1000, 2000);
  EXPECT_DOUBLE_EQ(gZoom, 2.0);
  EXPECT_EQ(gViewOriginY, 1800);
}

TEST_F(ViewFitTest, NarrowRectangleLeavesViewButStillRedraws) {
  gZoom = 0.7;
  gViewOriginX = 50;
  ZoomToRectangle(100, 100, 102, 500);
  EXPECT_DOUBLE_EQ(gZoom, 0.7);
  EXPECT_EQ(gViewOriginX, 50);
  EXPECT_EQ(host.redraws, 1);
}

TEST_F(ViewFitTest, ZoomNeverSpansMoreThanLimit) {
  host.W = host.H = 2000;
  ZoomToRectangle(100, 100, 103, 103);
  EXPECT_DOUBLE_EQ(gZoom, 10000 / 3200000.0);
}

TEST_F(ViewFitTest, ToolPointsReferenceAndGripsFollowTheZoom) {
  gPointCount = 1;
  gPointX[1] = 100;  // world 100
  gPointY[1] = 40;
  gPointX[2] = 300;  // the rubber-band point after the counted one
  gPointY[2] = 200;
  gRadius1 = 50;
  gReferencePointX = 100;
  gReferencePointY = 40;
  gSingleObjectMode = 1;
  gInputPointCount = 1;
  gInputPointX[1] = 10;
  gInputPointY[1] = 20;
  ZoomToRectangle(0, 0, 200, 200);  // zoom in by 2, origin stays 0
  EXPECT_DOUBLE_EQ(gZoom, 0.5);
  EXPECT_DOUBLE_EQ(gPointX[1], 200);
  EXPECT_DOUBLE_EQ(gPointY[1], 80);
  EXPECT_DOUBLE_EQ(gPointX[2], 600);
  EXPECT_DOUBLE_EQ(gRadius1, 100);
  EXPECT_DOUBLE_EQ(gReferencePointX, 200);
  EXPECT_DOUBLE_EQ(gInputPointX[1], 20);
  EXPECT_DOUBLE_EQ(gInputPointY[1], 40);
  gInputPointCount = 0;
  gRadius1 = 0;
}

TEST_F(ViewFitTest, MeasuringModeKeepsItsPoints) {
  gDrawingMode = 310;
  gPointCount = 1;
  gPointX[1] = 100;
  ZoomToRectangle(0, 0, 200, 200);
  EXPECT_DOUBLE_EQ(gPointX[1], 100);
}

TEST_F(ViewFitTest, DeleteTemporaryFilesRemovesBackupAndNumberedPictures) {
  UseTestFolders();
  const std::string base = TestProgramFolder() + "kelvora";
  for (const std::string f : {".bkp", "_1.png", "_2.png", "_4.png"}) {
    QFile file(QString::fromStdString(base + f));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  DeleteTemporaryFiles();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(base + ".bkp")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(base + "_1.png")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(base + "_2.png")));
  // The numbering stops at the first gap.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(base + "_4.png")));
  QFile::remove(QString::fromStdString(base + "_4.png"));
}

class ZoomTest : public MainWindowTest {};

TEST_F(ZoomTest, StartUpShowsTheSheetWithMargins) {
  TFenster& w = Start();
  int W = 0, H = 0;
  w.DrawingAreaSize(W, H);
  ASSERT_GT(W, 0);
  const double zx = (gSheetWidth + 30.0) / W, zy = (gSheetHeight + 20.0) / H;
  if (zx >= zy) {
    EXPECT_DOUBLE_EQ(gZoom, zx);
    EXPECT_EQ(gViewOriginX, gSheetLeft - 15);
  } else {
    EXPECT_DOUBLE_EQ(gZoom, zy);
    EXPECT_EQ(gViewOriginY, gSheetTop - 10);
  }
  EXPECT_EQ(w.hscrollbar->value(), static_cast<int>(gViewOriginX));
  EXPECT_EQ(w.vscrollbar->value(), static_cast<int>(gViewOriginY));
}

TEST_F(ZoomTest, ZoomInStopsAtLimitAndZoomOutWhereSpaceFillsArea) {
  TFenster& w = Start();
  for (int i = 0; i < 40; ++i) w.ZoomIn();
  EXPECT_DOUBLE_EQ(gZoom, 0.003125);
  const double ox = gViewOriginX, oy = gViewOriginY;
  w.ZoomIn();
  EXPECT_DOUBLE_EQ(gZoom, 0.003125);
  EXPECT_EQ(gViewOriginX, ox);
  EXPECT_EQ(gViewOriginY, oy);

  for (int i = 0; i < 60; ++i) w.ZoomOut();
  int W = 0, H = 0;
  w.DrawingAreaSize(W, H);
  EXPECT_LE(10000 / gZoom, std::max(W, H) + 1e-6);
  EXPECT_GE(gViewOriginX, 0);
  EXPECT_GE(gViewOriginY, 0);
  const double z = gZoom, ox2 = gViewOriginX;
  w.ZoomOut();
  EXPECT_DOUBLE_EQ(gZoom, z);
  EXPECT_EQ(gViewOriginX, ox2);
}

TEST_F(ZoomTest, ToolInputKeepsItsDrawingPointAcrossZoomSteps) {
  TFenster& w = Start();
  gDrawingMode = 1;
  gPointCount = 1;
  gPointX[1] = 123;
  gPointY[1] = 77;
  const double wx = 123 * gZoom + gViewOriginX, wy = 77 * gZoom + gViewOriginY;
  w.ZoomIn();
  EXPECT_NEAR(gPointX[1] * gZoom + gViewOriginX, wx, 1e-6);
  EXPECT_NEAR(gPointY[1] * gZoom + gViewOriginY, wy, 1e-6);
  w.ZoomOut();
  EXPECT_NEAR(gPointX[1] * gZoom + gViewOriginX, wx, 1e-6);
  gPointCount = 0;
}

TEST_F(ZoomTest, CentringStaysInsideTheDrawingSpace) {
  TFenster& w = Start();
  int W = 0, H = 0;
  w.DrawingAreaSize(W, H);
  w.zentriere(&w, 10000, 10000);
  EXPECT_EQ(gViewOriginX, platform::Round(10000 - W * gZoom));
  EXPECT_EQ(gViewOriginY, platform::Round(10000 - H * gZoom));
  w.zentriere(&w, 0, 0);
  EXPECT_EQ(gViewOriginX, 0);
  EXPECT_EQ(gViewOriginY, 0);
}

TEST_F(ZoomTest, ScrollBarMovesTheViewAndCarriesToolPoints) {
  TFenster& w = Start();
  gDrawingMode = 1;
  gPointCount = 1;
  gPointX[1] = 100;
  const double wx = 100 * gZoom + gViewOriginX;
  w.hscrollbar->setValue(w.hscrollbar->value() - 50);
  EXPECT_EQ(gViewOriginX, w.hscrollbar->value());
  EXPECT_NEAR(gPointX[1] * gZoom + gViewOriginX, wx, 1e-6);
  gPointCount = 0;
}

TEST_F(ZoomTest, WheelMessagesWithinFiveMillisecondsAreIgnored) {
  TFenster& w = Start();
  w.activateWindow();
  w.dummy->setFocus();
  QApplication::processEvents();
  if (!w.dummy->hasFocus()) GTEST_SKIP() << "no focus on this platform";
  gLastWheelTick = 0;
  const double z0 = gZoom;
  w.WheelMessageHook(120, 1000);
  const double z1 = gZoom;
  EXPECT_LT(z1, z0);
  w.WheelMessageHook(120, 1005);  // 5 ms later: no step, but the tick is kept
  EXPECT_DOUBLE_EQ(gZoom, z1);
  EXPECT_EQ(gLastWheelTick, 1005);
  w.WheelMessageHook(-120, 1011);
  EXPECT_GT(gZoom, z1);
  // "Zoomen über Mausrad" stands on the zoom bar, where the user unchecks
  // it: the wheel then scrolls instead, one eighth of the area down.
  w.Button("Toolbutton23")->click();
  ASSERT_TRUE(w.Mauszoom->isVisible());
  EXPECT_TRUE(w.Control("Lupenpanel")->isAncestorOf(w.Mauszoom));
  QTest::mouseClick(w.Mauszoom, Qt::LeftButton, {}, QPoint(6, w.Mauszoom->height() / 2));
  ASSERT_FALSE(w.Mauszoom->isChecked());
  w.dummy->setFocus();
  QApplication::processEvents();
  int W = 0, H = 0;
  w.DrawingAreaSize(W, H);
  const int before = w.vscrollbar->value();
  w.WheelMessageHook(120, 2000);
  EXPECT_EQ(w.vscrollbar->value(), std::min(w.vscrollbar->maximum(),
                                            before + static_cast<int>(platform::Round(H * gZoom / 8))));
}

// A drawing whose objects are placed in world units, relative to the sheet's
// top-left corner (bx, by): the view fits them whatever the zoom at which
// they were made.
class ZoomToObjectsTest : public ZoomTest {
 protected:
  void TearDown() override {
    gCurrentLayer = 1;
    gCurrentLineStyle = 1;
    ZoomTest::TearDown();
  }
  TFenster& StartDrawing() {
    TFenster& w = Start();
    BeginUndoStep();
    bx = gSheetLeft;
    by = gSheetTop;
    return w;
  }
  // A line from (x1, y1) to (x2, y2) on layer, in line style style.
  int Line(double x1, double y1, double x2, double y2, uint8_t layer = 1, int16_t style = 1) {
    gCurrentLineStyle = style;
    gCurrentLayer = layer;
    EXPECT_TRUE(AddLine(0, 0, 0, 1, 1));
    const int i = gObjectCount;
    SetLinePoints(i, bx + x1, by + y1, bx + x2, by + y2);
    StampNewObject(i);
    gCurrentLayer = 1;
    gCurrentLineStyle = 1;
    return i;
  }
  // A polygon through the points; it uses gPointX/gPointY as scratch.
  void Polygon(std::initializer_list<std::pair<double, double>> points) {
    gPointCount = 0;
    for (auto [x, y] : points) {
      ++gPointCount;
      gPointX[gPointCount] = (bx + x - gViewOriginX) / gZoom;
      gPointY[gPointCount] = (by + y - gViewOriginY) / gZoom;
    }
    EXPECT_TRUE(AddPolygon(0));
    StampNewObject(gObjectCount);
    gPointCount = 0;
  }
  // The view of objects from x1 to x2 (relative), flat enough for their
  // width to decide: 10 units of margin on either side.
  void ExpectWidthFitted(double x1, double x2) {
    int W = 0, H = 0;
    window->DrawingAreaSize(W, H);
    ASSERT_GT(W, 0);
    EXPECT_NEAR(gZoom, (x2 - x1 + 20) / W, 1e-9);
    EXPECT_EQ(gViewOriginX, bx + x1 - 10);
  }
  double bx = 0, by = 0;
};

TEST_F(ZoomToObjectsTest, AllObjectsFitWithTenUnitsAndToolInputStays) {
  TFenster& w = StartDrawing();
  Line(20, 50, 220, 55);
  Polygon({{60, 52}, {260, 52}, {260, 58}});
  // A line being drawn: its first point and the rubber-band point.
  gDrawingMode = 1;
  gPointCount = 1;
  gPointX[1] = 120;
  gPointY[1] = 80;
  gPointX[2] = 200;
  gPointY[2] = 90;
  const double wx1 = 120 * gZoom + gViewOriginX, wy1 = 80 * gZoom + gViewOriginY;
  const double wx2 = 200 * gZoom + gViewOriginX;
  w.Action("Alleszeigen2")->trigger();
  ExpectWidthFitted(20, 260);
  EXPECT_EQ(gPointCount, 1);
  EXPECT_NEAR(gPointX[1] * gZoom + gViewOriginX, wx1, 1e-6);
  EXPECT_NEAR(gPointY[1] * gZoom + gViewOriginY, wy1, 1e-6);
  EXPECT_NEAR(gPointX[2] * gZoom + gViewOriginX, wx2, 1e-6);
  EXPECT_EQ(w.hscrollbar->value(), static_cast<int>(gViewOriginX));
  gPointCount = 0;
}

TEST_F(ZoomToObjectsTest, ActiveLayerIgnoresOtherLayersAndKeepsTheSelection) {
  TFenster& w = StartDrawing();
  const int own = Line(20, 50, 120, 55, 1);
  const int other = Line(150, 50, 300, 55, 2);
  gSelected[other] = 1;
  gSelectionPresent = 1;
  gCurrentLayer = 1;
  w.Action("AllesZeigen1")->trigger();
  ExpectWidthFitted(20, 120);
  EXPECT_EQ(gSelected[other], 1);
  EXPECT_EQ(gSelected[own], 0);
  EXPECT_EQ(gSelectionPresent, 1);
  // The button asks for all objects.
  w.Button("ToolButton75")->click();
  ExpectWidthFitted(20, 300);
}

TEST_F(ZoomToObjectsTest, InfiniteConstructionLinesCountWithTheirOwnPoints) {
  TFenster& w = StartDrawing();
  Line(20, 50, 220, 55);
  // Inside the present view (the sheet): stretched to the view's borders it
  // would widen the fit to the whole view.
  Line(100, 52, 150, 53, 1, 60);
  w.Action("Alleszeigen2")->trigger();
  ExpectWidthFitted(20, 220);
}

TEST_F(ZoomToObjectsTest, NothingToFitShowsTheSheet) {
  TFenster& w = StartDrawing();
  // "Gesamte Zeichnung" can be chosen outside the sheet view.
  w.Action("Layoutansicht1")->trigger();
  w.ZoomToSheet();
  const double zoom = gZoom, ox = gViewOriginX, oy = gViewOriginY;
  auto expectSheet = [&](const std::string& what) {
    EXPECT_DOUBLE_EQ(gZoom, zoom) << what;
    EXPECT_EQ(gViewOriginX, ox) << what;
    EXPECT_EQ(gViewOriginY, oy) << what;
  };
  for (const char* item : {"Alleszeigen2", "AllesZeigen1", "GesamteZeichnung2"}) {
    w.ZoomIn();
    ASSERT_NE(gZoom, zoom);
    w.Action(item)->trigger();
    expectSheet(item);
  }
  w.ZoomIn();
  w.Button("ToolButton75")->click();
  expectSheet("ToolButton75");
  // Objects that give no extents fit the sheet with 10 units on every side:
  // a text alone, a line that was undone.
  auto expectSheetWithTen = [&](const std::string& what) {
    const double z = gZoom, x = gViewOriginX, y = gViewOriginY;
    ZoomToRectangle(gSheetLeft - 10, gSheetTop - 10, gSheetLeft + gSheetWidth + 10,
                    gSheetTop + gSheetHeight + 10);
    EXPECT_DOUBLE_EQ(z, gZoom) << what;
    EXPECT_EQ(x, gViewOriginX) << what;
    EXPECT_EQ(y, gViewOriginY) << what;
  };
  ASSERT_TRUE(AddText("Kelvora", "Arial", 100, 100, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  StampNewObject(gObjectCount);
  w.ZoomIn();
  w.Action("Alleszeigen2")->trigger();
  expectSheetWithTen("text only");
  Line(20, 50, 220, 55);
  gCurrentUndoStep = 0;
  w.ZoomIn();
  w.Action("Alleszeigen2")->trigger();
  expectSheetWithTen("undone line");
}

TEST_F(ZoomTest, ZoomItemsCarryTheirShortcutsOnTheWindow) {
  TFenster& w = Start();
  const std::pair<const char*, QKeySequence> items[] = {
      {"Vergrern1", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
      {"Verkleinern1", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
      {"Alleszeigen2", QKeySequence(Qt::CTRL | Qt::Key_Home)},
      {"AllesZeigen1", QKeySequence()},
  };
  for (const auto& [name, key] : items) {
    QAction* a = w.Action(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->shortcut(), key) << name;
    EXPECT_TRUE(w.actions().contains(a)) << name;
  }
  EXPECT_EQ(w.Action("Vergrern1")->text(), "Vergr&ößern");
  EXPECT_EQ(w.Action("Verkleinern1")->text(), "Ver&kleinern");
  const double z = gZoom;
  w.Action("Vergrern1")->trigger();
  EXPECT_LT(gZoom, z);
  w.Action("Verkleinern1")->trigger();
  EXPECT_NEAR(gZoom, z, 1e-9);
  // The hidden focus holder of the drawing area leaves these keys to the
  // shortcuts instead of taking them for editing.
  for (int key : {int(Qt::Key_Home), int(Qt::Key_Delete), int(Qt::Key_End)}) {
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier);
    QApplication::sendEvent(w.dummy, &override);
    EXPECT_FALSE(override.isAccepted()) << key;
  }
}

TEST_F(ZoomTest, ContextHelpShowsTopicsInsteadOfZooming) {
  TFenster& w = Start();
  // "Gesamte Zeichnung" can be chosen outside the sheet view.
  w.Action("Layoutansicht1")->trigger();
  w.ZoomToSheet();
  const double z = gZoom;
  // A menu item shows its topic and ends the mode.
  const std::pair<const char*, int> items[] = {{"Vergrern1", 10703}, {"Verkleinern1", 10704},
                                               {"AllesZeigen1", 10705}, {"Alleszeigen2", 10705},
                                               {"GesamteZeichnung2", 1}};
  for (const auto& [name, topic] : items) {
    w.Button("ToolButton50")->setChecked(true);
    w.Action(name)->trigger();
    EXPECT_EQ(gLastHelpTopic, topic) << name;
    EXPECT_FALSE(IsContextHelpMode()) << name;
    EXPECT_DOUBLE_EQ(gZoom, z) << name;
  }
  // A tool-bar button shows the topic of its Tag and leaves the mode on
  // ("Gesamtes Blatt" works in the sheet view).
  w.Action("Layoutansicht1")->trigger();
  for (const auto& [name, topic] : {std::pair{"ToolButton8", 10706}, {"ToolButton75", 10705}}) {
    w.Button("ToolButton50")->setChecked(true);
    w.ZoomIn();
    const double zoomed = gZoom;
    w.Button(name)->click();
    EXPECT_EQ(gLastHelpTopic, topic) << name;
    EXPECT_EQ(gHelpContext, topic) << name;
    EXPECT_TRUE(IsContextHelpMode()) << name;
    EXPECT_DOUBLE_EQ(gZoom, zoomed) << name;
    w.Button("ToolButton50")->setChecked(false);
    w.Button(name)->click();
    EXPECT_DOUBLE_EQ(gZoom, z) << name;
  }
}

TEST_F(ZoomTest, PanningEndsWhenTheCursorLeavesTheDrawingArea) {
  TFenster& w = Start();
  const QPoint outside = w.Zeichenflaeche()->mapToGlobal(QPoint(-20, -20));
  QCursor::setPos(outside);
  if (QCursor::pos() != outside) GTEST_SKIP() << "the cursor cannot be moved on this platform";
  gPanning = 1;
  w.pantimer->start();
  w.pantimerTimer();
  EXPECT_EQ(gPanning, 0);
  EXPECT_FALSE(w.pantimer->isActive());
  // Over the drawing area panning goes on.
  QCursor::setPos(w.Zeichenflaeche()->mapToGlobal(QPoint(5, 5)));
  gPanning = 1;
  w.pantimer->start();
  w.pantimerTimer();
  EXPECT_EQ(gPanning, 1);
  EXPECT_TRUE(w.pantimer->isActive());
  gPanning = 0;
  w.pantimer->stop();
}

class WheelTest : public ZoomTest {
 protected:
  // The window with the keyboard focus on its drawing area; false where the
  // platform gives no focus.
  bool Focused(TFenster& w) {
    w.activateWindow();
    w.dummy->setFocus();
    QApplication::processEvents();
    return w.dummy->hasFocus();
  }
  // One wheel step (delta 120 in, -120 out) with the pointer on area pixel
  // `at`; false where the platform cannot move the pointer.
  bool Wheel(QWidget* area, QPoint at, int delta) {
    const QPoint global = area->mapToGlobal(at);
    QCursor::setPos(global);
    if (QCursor::pos() != global) return false;
    gLastWheelTick = 0;
    QWheelEvent wheel(QPointF(at), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &wheel);
    EXPECT_EQ(QCursor::pos(), global);
    return true;
  }
  // Wheel steps at points near every corner of the area: each keeps the
  // drawing point under the pointer (the view origin stands on whole units
  // of the drawing), in and out; a step out never magnifies.
  void StepsKeepThePointUnderThePointer(TFenster& w, std::initializer_list<int> deltas) {
    QWidget* area = w.Zeichenflaeche();
    for (const QPoint at : {QPoint(60, 50), QPoint(area->width() - 70, area->height() - 40),
                            QPoint(area->width() / 2 + 33, 80)}) {
      for (const int delta : deltas) {
        const double wx = at.x() * gZoom + gViewOriginX, wy = at.y() * gZoom + gViewOriginY;
        const double before = gZoom;
        if (!Wheel(area, at, delta)) GTEST_SKIP() << "the cursor cannot be moved on this platform";
        if (delta > 0) EXPECT_LT(gZoom, before) << at.x() << "," << at.y();
        else EXPECT_GE(gZoom, before) << at.x() << "," << at.y();
        EXPECT_NEAR((wx - gViewOriginX) / gZoom, at.x(), 0.5 / gZoom + 1) << at.x() << " " << delta;
        EXPECT_NEAR((wy - gViewOriginY) / gZoom, at.y(), 0.5 / gZoom + 1) << at.y() << " " << delta;
      }
    }
  }
};

// The wheel zooms about the pointer and leaves it where it is: the drawing
// point under it stays there, in and out, near every corner of the area.
TEST_F(WheelTest, TheWheelKeepsThePointUnderThePointer) {
  TFenster& w = Start();
  if (!Focused(w)) GTEST_SKIP() << "no focus on this platform";
  StepsKeepThePointUnderThePointer(w, {120, 120, -120});
}

// A drawing larger than the drawing space shown whole ("Alles zeigen", as
// after opening a site plan): the view is larger than the space. A step in
// keeps the point under the pointer instead of jumping to a corner of the
// space, and a step out goes further out instead of magnifying; stepped in
// within the space the wheel goes on as before.
TEST_F(WheelTest, TheWheelKeepsThePointUnderThePointerOnADrawingLargerThanTheSpace) {
  TFenster& w = Start();
  if (!Focused(w)) GTEST_SKIP() << "no focus on this platform";
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, -30000, -12000, 45000, 26000));
  StampNewObject(gObjectCount);
  w.dummy->setFocus();
  QTest::keyClick(w.dummy, Qt::Key_Home, Qt::ControlModifier);
  int W = 0, H = 0;
  w.DrawingAreaSize(W, H);
  ASSERT_GT(W * gZoom, 3 * gWorkspaceWidth) << "the whole drawing is shown";
  QWidget* area = w.Zeichenflaeche();
  StepsKeepThePointUnderThePointer(w, {-120, 120, 120, -120, 120});
  ASSERT_GT(W * gZoom, gWorkspaceWidth) << "still larger than the space";
  const double before = gZoom;
  if (!Wheel(area, QPoint(40, 40), -120)) GTEST_SKIP() << "the cursor cannot be moved on this platform";
  EXPECT_NEAR(gZoom, before * 1.414, 1e-9 * before) << "a step out reduces";
  // Stepped in far enough, the view lies within the space and stays there.
  for (int i = 0; i < 8; ++i) Wheel(area, QPoint(W / 2, H / 2), 120);
  StepsKeepThePointUnderThePointer(w, {120, -120});
}

}  // namespace
