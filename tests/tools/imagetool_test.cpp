// The image tools driven with the mouse: mirror, turn, crop, fit, and the
// polygon into the mask, each one undo step.
#include <QSlider>
#include <vector>

#include "tools_fixture.h"
#include "pixelthreads_scope.h"
#include "kernel/images_store.h"
#include "mainwindow/fenster_raster.h"
#include "state/drawingmodes.h"
#include "tools/imagetool.h"
#include "tools/rasterops.h"
#include "tools/rasterwindow.h"

namespace {

QImage Gradient(int w, int h) {
  QImage p(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixelColour(p, x, y, x + 256 * y);
  return p;
}

QImage SolidPicture(int w, int h, int32_t colour) {
  QImage p(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixelColour(p, x, y, colour);
  return p;
}

}  // namespace

class ImageToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0.0;
    status_.reset(CreateBitmapstatusWindow());  // and the tools' view of the window
  }
  void TearDown() override {
    status_.reset();
    ToolTest::TearDown();
  }
  std::unique_ptr<QWidget> status_;
  // An image of the picture with its first pixel at the drawing-area pixel (x, y).
  int32_t Image(const QImage& picture, int x, int y) {
    BeginUndoStep();
    EXPECT_TRUE(AddRasterImage(picture, 0, x, y, x + picture.width(), y, x, y + picture.height()));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t TheImage() {
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindRaster) return i;
    return 0;
  }
  static QImage PictureOf(int32_t i) {
    uint8_t t = 0;
    QImage b;
    GetRasterImageBitmap(i, t, b);
    return b.convertToFormat(QImage::Format_RGB888);
  }
};

TEST(ImageTurn, AngleFoldsIntoPlusMinus45) {
  const std::pair<double, double> cases[] = {{30, -30}, {60, 30}, {120, -30}, {150, 30}, {45, -45},
                                             {135, -45}, {200, -20}, {0, 0},    {90, 0},   {180, 0},
                                             {270, 0}};
  for (const auto& [e, a] : cases) EXPECT_DOUBLE_EQ(ImageTurnAngle(e), a) << e;
}

TEST_F(ImageToolTest, MirroringTwiceRestoresThePictureInTwoSteps) {
  const QImage picture = Gradient(20, 10);
  Image(picture, 100, 100);
  Arm(kModeImageMirrorX);
  const int32_t steps = gCurrentUndoStep;
  Click(105, 105);
  EXPECT_EQ(PixelColour(PictureOf(TheImage()), 0, 3), PixelColour(picture, 19, 3));
  EXPECT_EQ(gExpectPoint1, 1);
  Click(105, 105);
  EXPECT_EQ(PictureOf(TheImage()), picture);
  EXPECT_EQ(gCurrentUndoStep, steps + 2);
  // A click beside any image changes nothing.
  Click(300, 300);
  EXPECT_EQ(gCurrentUndoStep, steps + 2);
}

// A picture of over a million pixels is mirrored on threads, with its mask:
// each way as mirroring row by row gives it.
TEST_F(ImageToolTest, MirroringALargePictureOnThreadsMirrorsPictureAndMask) {
  const TPixelThreadsScope threads(8);
  const QImage picture = Gradient(1100, 1000);
  QImage mask(1100, 1000, QImage::Format_Grayscale8);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) mask.scanLine(y)[x] = static_cast<uchar>(x * 7 + y * 3);
  for (const bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal);
    ClearDrawing();
    const int32_t image = Image(picture, 100, 100);
    SetRasterMask(image, &mask);
    Arm(horizontal ? kModeImageMirrorX : kModeImageMirrorY);
    Click(105, 105);
    EXPECT_TRUE(PictureOf(TheImage()) == picture.mirrored(horizontal, !horizontal));
    EXPECT_TRUE(GetRasterMask(TheImage()) == mask.mirrored(horizontal, !horizontal));
  }
}

TEST_F(ImageToolTest, TurningAlongAnAxisChangesNothingAndAnAngleTurnsTheContent) {
  Image(SolidPicture(40, 40, 0x00FF00), 100, 100);
  Arm(kModeImageRotate);
  const int32_t steps = gCurrentUndoStep;
  Click(110, 120);
  Move(130, 120);
  Click(130, 120);  // a horizontal line
  EXPECT_EQ(gCurrentUndoStep, steps);
  Click(110, 130);
  Move(130, 118);
  Click(130, 118);  // about 31 degrees
  EXPECT_EQ(gCurrentUndoStep, steps + 1);
  const QImage turned = PictureOf(TheImage());
  EXPECT_EQ(turned.size(), QSize(40, 40));
  EXPECT_EQ(PixelColour(turned, 0, 0), 0x000000);    // a corner left free is black
  EXPECT_EQ(PixelColour(turned, 20, 20), 0x00FF00);  // the centre stays
}

TEST_F(ImageToolTest, CroppingGivesTheSamePictureInEitherClickOrder) {
  const QImage picture = Gradient(40, 30);
  QImage results[2];
  double placements[2][6];
  for (int order = 0; order < 2; ++order) {
    ClearDrawing();
    ResetUndoState();
    Image(picture, 100, 100);
    Arm(kModeImageCrop);
    const int ax = order == 0 ? 110 : 130, ay = order == 0 ? 105 : 125;
    const int bx = order == 0 ? 130 : 110, by = order == 0 ? 125 : 105;
    Click(ax, ay);
    Move(bx, by);
    Click(bx, by);
    results[order] = PictureOf(TheImage());
    double* p = placements[order];
    GetRasterPlacement(TheImage(), p[0], p[1], p[2], p[3], p[4], p[5]);
  }
  EXPECT_EQ(results[0].size(), QSize(20, 20));
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(PixelColour(results[0], 0, 0), PixelColour(picture, 10, 5));
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(placements[0][k], placements[1][k]) << k;
  EXPECT_DOUBLE_EQ(placements[0][0], 110);
  EXPECT_DOUBLE_EQ(placements[0][1], 105);
}

TEST_F(ImageToolTest, FittingDoublesTheImageAboutItsFirstCornerOntoTheTarget) {
  Image(SolidPicture(100, 100, 0x000000), 100, 100);
  Arm(kModeImageFit);
  Click(110, 110);
  Move(160, 135);  // point 2 stays on the image
  Click(160, 135);
  Move(50, 60);
  Click(50, 60);
  Move(150, 110);  // twice as far apart on both axes
  Click(150, 110);
  double p[6];
  GetRasterPlacement(TheImage(), p[0], p[1], p[2], p[3], p[4], p[5]);
  // Doubled: 100 x 100 becomes 200 x 200; point 1 (110, 110) lies on (50, 60).
  EXPECT_DOUBLE_EQ(p[2] - p[0], 200);
  EXPECT_DOUBLE_EQ(p[5] - p[1], 200);
  EXPECT_DOUBLE_EQ(p[0] + (110 - 100) * 2.0, 50);
  EXPECT_DOUBLE_EQ(p[1] + (110 - 100) * 2.0, 60);
}

TEST_F(ImageToolTest, PolygonsGoIntoTheMaskWhenTheToolEnds) {
  // Mode 456 with one point: the whole picture becomes transparent; undo restores.
  Image(SolidPicture(40, 40, 0x0000FF), 100, 100);
  Arm(kModeImageCropPolygon);
  const int32_t steps = gCurrentUndoStep;
  Click(120, 120);
  RightPress(120, 120);
  ASSERT_TRUE(HasRasterMask(TheImage()));
  EXPECT_EQ(PixelColour(GetRasterMask(TheImage()).convertToFormat(QImage::Format_RGB888), 20, 20), 0);
  EXPECT_EQ(gCurrentUndoStep, steps + 1);
  UndoStep();
  EXPECT_FALSE(HasRasterMask(TheImage()));

  // Mode 455 with the slider at 0: the polygon becomes opaque, the rest keeps its mask.
  ClearDrawing();
  ResetUndoState();
  const int32_t image = Image(SolidPicture(40, 40, 0x0000FF), 100, 100);
  QImage half = SolidPicture(40, 40, 0x808080);
  SetRasterMask(image, &half);
  qobject_cast<QSlider*>(window->Control("alphatrackbar"))->setValue(0);
  Arm(kModeImageMask);
  Click(105, 105);
  for (auto [x, y] : {std::pair{135, 105}, {135, 135}, {105, 135}}) {
    Move(x, y);
    Click(x, y);
  }
  RightPress(105, 135);
  const QImage mask = GetRasterMask(TheImage()).convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(PixelColour(mask, 20, 20), 0xFFFFFF);
  EXPECT_EQ(PixelColour(mask, 2, 2), 0x808080);
  qobject_cast<QSlider*>(window->Control("alphatrackbar"))->setValue(10);
}

// Each change of a picture by an image tool runs under the wait cursor,
// given back at its end: a large photo takes a while.
TEST_F(ImageToolTest, EachPictureChangeRunsUnderTheWaitCursor) {
  struct TCursorRecorder : TRasterWindow {
    std::vector<bool> calls;
    void PictureWorkBusy(bool busy) override { calls.push_back(busy); }
  } recorder;
  TRasterWindow* const installed = &RasterWindow();
  SetRasterWindow(&recorder);
  const struct {
    const char* what;
    int mode;
    std::vector<std::pair<int, int>> clicks;
    bool rightAtEnd;
  } cases[] = {
      {"mirror", kModeImageMirrorX, {{110, 110}}, false},
      {"turn", kModeImageRotate, {{110, 130}, {130, 118}}, false},
      {"crop", kModeImageCrop, {{110, 105}, {130, 125}}, false},
      {"polygon", kModeImageCropPolygon, {{105, 105}, {135, 105}, {135, 135}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearDrawing();
    ResetUndoState();
    Image(Gradient(40, 40), 100, 100);
    Arm(c.mode);
    recorder.calls.clear();
    const int32_t steps = gCurrentUndoStep;
    for (const auto& [x, y] : c.clicks) {
      Move(x, y);
      Click(x, y);
    }
    if (c.rightAtEnd) RightPress(135, 135);
    EXPECT_EQ(gCurrentUndoStep, steps + 1);
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));
  }
  SetRasterWindow(installed);
}
