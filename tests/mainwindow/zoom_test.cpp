// Zoom and scroll: fitting rectangles and the sheet, the zoom limits, the
// scroll-bar steps, the wheel's 5 ms filter and the tool input that must
// survive a change of view.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>

#include <cmath>

#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/selectionstate.h"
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
  // Scrolling instead of zooming moves the view one eighth of the area down.
  w.Mauszoom->setChecked(false);
  int W = 0, H = 0;
  w.DrawingAreaSize(W, H);
  const int before = w.vscrollbar->value();
  w.WheelMessageHook(120, 2000);
  EXPECT_EQ(w.vscrollbar->value(), std::min(w.vscrollbar->maximum(),
                                            before + static_cast<int>(platform::Round(H * gZoom / 8))));
}

}  // namespace
