// The sample of curves and gradients, saved by the writer and named on the
// command line, opens with every object, and each gradient area shows its
// colours where it lies.
#include "files/drawingfile.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "state/files.h"
#include "state/window.h"
#include "tests/mainwindow/mainwindow_fixture.h"
#include "tests/support/sample_curves.h"

namespace {

class OpenCurvesTest : public MainWindowTest {
 protected:
  void TearDown() override {
    gCommandLine.clear();
    MainWindowTest::TearDown();
  }
};

TEST_F(OpenCurvesTest, EveryGradientTypeShowsItsColoursAfterOpening) {
  Start();
  BuildCurveSampleDrawing();
  const int objects = gObjectCount;
  const std::string path = TestProgramFolder() + "curves.krz";
  gSaveDialogFileName = path;
  ASSERT_TRUE(SaveDrawingFile());
  window.reset();

  gCommandLine = {"kelvora", path};
  TFenster& w = Start();
  if (w.ActivationCount() == 0) w.FormActivate();
  QApplication::processEvents();
  EXPECT_TRUE(messages.Texts().empty());
  int live = 0, gradients = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) live += ObjectExists(i) ? 1 : 0;
  EXPECT_EQ(live, objects);

  // The middle of each gradient area is painted in a colour between red and
  // blue: red or blue dominates, green stays low.
  const QImage& image = w.OffscreenBitmap();
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || gObjectKind[i] != kKindGradient) continue;
    ++gradients;
    uint16_t count = 0;
    PolygonToPointBuffer(i, count);
    double x = 0, y = 0;
    for (int k = 1; k <= count; ++k) x += gPointX[k], y += gPointY[k];
    x /= count, y /= count;
    const int px = static_cast<int>(std::lround((x - gViewOriginX) / gZoom));
    const int py = static_cast<int>(std::lround((y - gViewOriginY) / gZoom));
    const QColor c = image.pixelColor(px, py);
    SCOPED_TRACE(testing::Message() << "gradient object " << i << " at pixel " << px << "," << py);
    EXPECT_GT(std::max(c.red(), c.blue()), 100);
    EXPECT_LT(c.green(), std::max(c.red(), c.blue()) - 60);
  }
  EXPECT_EQ(gradients, 7);
}

}  // namespace
