// The main window starts with its drawing area and closes cleanly.
#include <QApplication>
#include <gtest/gtest.h>

#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow_fixture.h"

TEST(MainWindow, StartsWithDrawingAreaAndClosesCleanly) {
  UseTestFolders();
  platform::ScriptedResponder messages;
  auto* window = new TFenster;
  window->resize(800, 600);
  window->show();
  QApplication::processEvents();

  EXPECT_EQ(window->windowTitle().toStdString(), gTitleUntitled);
  auto* area = window->findChild<QWidget*>("Zeichenflaeche");
  ASSERT_NE(area, nullptr);
  // The off-screen bitmap is at least as large as the area; it is not made
  // again for each size the window takes.
  EXPECT_GE(window->OffscreenBitmap().width(), area->width());
  EXPECT_GE(window->OffscreenBitmap().height(), area->height());
  const uchar* bits = window->OffscreenBitmap().constBits();
  window->resize(760, 560);
  QApplication::processEvents();
  EXPECT_EQ(window->OffscreenBitmap().constBits(), bits);
  EXPECT_EQ(window->ScreenImage().size(), area->size());
  // The first redraw has painted the area: in the sheet view the corner
  // lies beside the sheet, on grey.
  EXPECT_EQ(window->OffscreenBitmap().pixel(5, 5), qRgb(232, 232, 232));

  // Never smaller than the smallest layout the window supports.
  window->resize(100, 100);
  EXPECT_GE(window->width(), 640);
  EXPECT_GE(window->height(), 453);

  EXPECT_TRUE(window->close());
  delete window;
}
