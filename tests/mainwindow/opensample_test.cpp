// A drawing saved by the writer and named on the command line opens zoomed to
// the sheet, and every segment of it is shown where its world position lies.
#include "commands/sheets.h"
#include "files/drawingfile.h"
#include "state/files.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "state/window.h"
#include "tests/mainwindow/mainwindow_fixture.h"
#include "tests/support/sample_drawing.h"

namespace {

class OpenSampleTest : public MainWindowTest {
 protected:
  void TearDown() override {
    gCommandLine.clear();
    MainWindowTest::TearDown();
  }
};

// Dark pixels within one pixel of (x, y) in the drawing area's bitmap.
bool InkNear(const QImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
      if (qGray(image.pixel(px, py)) < 128) return true;
    }
  return false;
}

TEST_F(OpenSampleTest, OpensZoomedToTheSheetWithEveryObjectInPlace) {
  Start();
  const std::vector<TSampleSegment> segments = BuildSampleDrawing();
  const int objects = gObjectCount;
  const std::string path = TestProgramFolder() + "sample.krz";
  gSaveDialogFileName = path;
  ASSERT_TRUE(SaveDrawingFile());
  window.reset();

  gCommandLine = {"kelvora", path};
  TFenster& w = Start();
  if (w.ActivationCount() == 0) w.FormActivate();
  QApplication::processEvents();
  EXPECT_TRUE(messages.Texts().empty());
  int live = 0;
  for (int i = 1; i <= gObjectCount; ++i) live += ObjectExists(i) ? 1 : 0;
  EXPECT_EQ(live, objects);

  // Zoomed to the sheet: the sheet and its margins of 15 and 10 fit the area
  // along one axis exactly and are centred along the other.
  int W = 0, H = 0;
  w.DrawingAreaSize(W, H);
  const double zx = (gSheetWidth + 30.0) / W, zy = (gSheetHeight + 20.0) / H;
  EXPECT_DOUBLE_EQ(gZoom, std::max(zx, zy));
  if (zx >= zy)
    EXPECT_EQ(gViewOriginX, gSheetLeft - 15);
  else
    EXPECT_EQ(gViewOriginY, gSheetTop - 10);

  // Each segment shows at its quarter, half and three-quarter points.
  const QImage& image = w.OffscreenBitmap();
  for (const TSampleSegment& s : segments)
    for (double f : {0.25, 0.5, 0.75}) {
      const double x = s.first.first + f * (s.second.first - s.first.first);
      const double y = s.first.second + f * (s.second.second - s.first.second);
      const int px = static_cast<int>(std::lround((x - gViewOriginX) / gZoom));
      const int py = static_cast<int>(std::lround((y - gViewOriginY) / gZoom));
      EXPECT_TRUE(InkNear(image, px, py)) << "world (" << x << ", " << y << ") pixel (" << px
                                          << ", " << py << ")";
    }
}

}  // namespace
