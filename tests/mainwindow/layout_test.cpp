// The main window's layout: the window never gets smaller than 640 x 453.
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class LayoutTest : public MainWindowTest {};

TEST_F(LayoutTest, WindowIsNeverSmallerThanTheMinimum) {
  TFenster& w = Start();
  w.resize(300, 200);
  QApplication::processEvents();
  EXPECT_GE(w.width(), 640);
  EXPECT_GE(w.height(), 453);
  EXPECT_EQ(w.minimumSize(), QSize(640, 453));
}

}  // namespace
