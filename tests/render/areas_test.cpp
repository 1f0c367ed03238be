// Filled, hatched, textured and transparent areas, painted through the
// renderer frame onto real images, and the store of patterns in use.
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "state/layers.h"
#include "state/drawing.h"
#include "hatch_fixture.h"
#include "kernel/geometry.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "render/areas.h"
#include "render/hatchfill.h"

namespace {

class AreaTest : public HatchFixture {
 protected:
  void SetUp() override {
    HatchFixture::SetUp();
    InitObjectStore();
    gZoom = 1.0;  // creators take world = pixel * gZoom: points are millimetres
    gViewOriginX = gViewOriginY = 0;
    gCurrentUndoStep = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
    for (auto& s : gActiveSubLayer) s = 1;
    gSelectionPresent = 0;
    gShowTransparency = 1;
    NewImage(200, 60);
    // Every 1 mm across and down: a line every 10 pixels at 0.1 mm per pixel.
    TQZSchraffur grid = Pattern("Kreuz", 0, {{1.0, 0}});
    grid.SubPatterns[1] = Pattern("", 90, {{1.0, 0}}).SubPatterns[0];
    Save(grid);
  }
  void TearDown() override {
    ClearDrawing();
    gCurrentLineStyle = 1;
    gCurrentPen = 1;
    gCurrentUndoStep = 0;
    gTexturePictures.clear();
    std::fill(std::begin(gLayerScale), std::end(gLayerScale), 0.0);
    HatchFixture::TearDown();
  }

  // A polygon of millimetre points with the style, stamped as existing.
  int32_t Area(std::initializer_list<std::pair<double, double>> points, int style, int32_t colour,
               const std::string& hatch = "") {
    gCurrentLineStyle = static_cast<int16_t>(style);
    gCurrentPen = 1;
    gPointCount = 0;
    for (auto [x, y] : points) {
      ++gPointCount;
      gPointX[gPointCount] = x;
      gPointY[gPointCount] = y;
    }
    EXPECT_TRUE(AddPolygon(colour));
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
    if (!hatch.empty()) SetHatchName(gObjectCount, hatch);
    return gObjectCount;
  }
  void DrawAll() {
    HatchReloadPending = 1;  // as every full redraw
    DrawObjects(canvas(), 0, gObjectCount, 0, 0, image_.width(), image_.height(), 0, 0, image_.width(),
                image_.height(), 0.1, 100);
  }
  QColor At(int x, int y) const { return image_.pixelColor(x, y); }
};

}  // namespace

TEST_F(AreaTest, PointsRoundToTheNearestPixelHalvesToEven) {
  // Fractional points, many of them lying on halves, negative ones too: the
  // outline the area painter draws is the one through the points rounded by
  // platform::Round, pixel for pixel.
  NewImage(200, 200);
  gRenderTargetWidth = gRenderTargetHeight = 200;
  gShowPenWidthsAndColours = 0;  // a one-pixel pen
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> whole(-30, 230), part(0, 3);
  for (int round = 0; round < 40; ++round) {
    std::vector<platform::Point> rounded;
    const int n = 3 + round % 9;
    for (int i = 1; i <= n; ++i) {
      gPointX[i] = whole(rng) + part(rng) * 0.25;  // .0, .25, .5, .75
      gPointY[i] = whole(rng) + (round % 2 ? 0.5 : part(rng) * 0.25);
      rounded.push_back({static_cast<int>(platform::Round(gPointX[i])), static_cast<int>(platform::Round(gPointY[i]))});
    }
    gPointX[n + 1] = gPointX[1], gPointY[n + 1] = gPointY[1];  // closed
    rounded.push_back(rounded.front());
    QImage expected(200, 200, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      platform::Canvas c(expected);
      c.SetPen(0x2040C0, 1);
      c.Polyline(rounded);
    }
    image_.fill(Qt::white);
    DrawHatchedArea(canvas(), n + 1, 1, 1, 0x2040C0, std::string(), 0, 0, 0);
    EXPECT_TRUE(image_ == expected) << round;
  }
}

TEST_F(AreaTest, HatchedSquare) {
  Area({{2, 1}, {18, 1}, {18, 5}, {2, 5}}, -1, 0, "Kreuz");
  DrawAll();
  for (int y : {20, 30, 40}) EXPECT_TRUE(Ink(100, y)) << y;
  for (int x : {30, 100, 170}) EXPECT_TRUE(Ink(x, 25)) << x;
  EXPECT_FALSE(Ink(105, 25));  // inside a cell
  EXPECT_FALSE(Ink(100, 55));  // below the square
  EXPECT_FALSE(Ink(190, 30));  // right of it
  EXPECT_EQ(At(100, 30), QColor(0, 0, 0));
}

TEST_F(AreaTest, HatchAngleIsAddedForTheFillOnly) {
  const int32_t a = Area({{2, 1}, {18, 1}, {18, 5}, {2, 5}}, -1, 0, "Kreuz");
  SetHatchAngle(a, 15);
  DrawAll();
  ASSERT_NE(HatchPatternCache(), nullptr);
  EXPECT_EQ(HatchPatternCache()->SubPatterns[0].Angle, 0);
  EXPECT_EQ(HatchPatternCache()->SubPatterns[1].Angle, 90);
  // Turned by 15 degrees the lines no longer run along row 30.
  EXPECT_EQ(Row(30, 20, 180).find(std::string(20, '#')), std::string::npos);
  EXPECT_GT(InkCount(), 200);
}

TEST_F(AreaTest, TransparentFillOverALine) {
  gCurrentLineStyle = 1;
  gCurrentPen = 1;
  ASSERT_TRUE(AddLine(0, 1, 3, 19, 3));  // black, one pixel wide, row 30
  SetCreatedStep(gObjectCount, 1);
  SetDeletedStep(gObjectCount, 0);
  const int32_t red = Area({{5, 1}, {15, 1}, {15, 5}, {5, 5}}, -1, 0x0000FF);
  SetTransparency(red, 128);
  gOffscreenCanvas = &canvas();
  DrawAll();
  // (128 x 255 + 127 x 255) / 256 = 254.0; 127 x 255 / 256 = 126.5, rounded to 127.
  EXPECT_EQ(At(100, 20), QColor(254, 127, 127));
  // Over the black line: 128 x 255 / 256 = 127.5, rounded to even 128.
  EXPECT_EQ(At(100, 30), QColor(128, 0, 0));
  EXPECT_EQ(At(30, 30), QColor(0, 0, 0));  // the line outside the area
  EXPECT_EQ(At(30, 20), QColor(255, 255, 255));
  // Without the display of transparency the area is opaque.
  gShowTransparency = 0;
  NewImage(200, 60);
  gOffscreenCanvas = &canvas();
  DrawAll();
  EXPECT_EQ(At(100, 30), QColor(255, 0, 0));
}

TEST_F(AreaTest, TransparentAreaPaintedOnItsOwnBlendsToo) {
  const int n = Polygon({{50, 10}, {150, 10}, {150, 50}, {50, 50}});
  gRenderTargetWidth = 200;
  gRenderTargetHeight = 60;
  DrawHatchedArea(canvas(), n, 1, -1, 0x0000FF, "", 0, 0, 128);
  EXPECT_EQ(At(100, 30), QColor(254, 127, 127));
  EXPECT_EQ(At(40, 30), QColor(255, 255, 255));
}

TEST_F(AreaTest, TransparentAreaOnADeviceWithoutPixelsGoesAsAPictureOfItsShape) {
  // On a device whose pixels cannot be read (the printer; here a recorded
  // picture played onto white), a transparent triangle with a 3-pixel blue
  // border goes as a picture of its box with the shape's opacity: the fill
  // and the border blend, the corners of the box outside the triangle stay
  // white, and the key colour of the picture shows nowhere.
  QPicture picture;
  picture.setBoundingRect(QRect(0, 0, 200, 60));
  {
    platform::Canvas device(picture);
    ASSERT_EQ(device.Image(), nullptr);
    ASSERT_EQ(device.Width(), 200);
    const int n = Polygon({{20, 5}, {180, 5}, {20, 55}});
    gRenderTargetWidth = 200;
    gRenderTargetHeight = 60;
    DrawHatchedArea(device, n, 3, -1, 0x0000FF, "", 1, 0xFF0000, 128);
  }
  QImage played(200, 60, QImage::Format_RGB32);
  played.fill(Qt::white);
  {
    QPainter p(&played);
    p.drawPicture(0, 0, picture);
  }
  auto near = [](QColor c, int r, int g, int b) {
    return std::abs(c.red() - r) <= 2 && std::abs(c.green() - g) <= 2 && std::abs(c.blue() - b) <= 2;
  };
  EXPECT_TRUE(near(played.pixelColor(50, 20), 255, 127, 127)) << played.pixelColor(50, 20).name().toStdString();
  EXPECT_TRUE(near(played.pixelColor(100, 5), 127, 127, 255)) << played.pixelColor(100, 5).name().toStdString();
  EXPECT_EQ(played.pixelColor(170, 50), QColor(Qt::white));  // in the box, outside the triangle
  EXPECT_EQ(played.pixelColor(190, 30), QColor(Qt::white));  // beside the box
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const QColor c = played.pixelColor(x, y);
      ASSERT_FALSE(c.red() > 200 && c.blue() > 200 && c.green() < 200) << x << "," << y;
    }
}

TEST_F(AreaTest, OneColourTransparentAreaReachesAnyDeviceAsOneColourShape) {
  // A transparent area of one colour goes to the printer as a one-bit
  // picture of its shape; played through Qt's own painting (here a recorded
  // picture standing in for a printer through Qt) it shows its shape, as
  // many pixels as expected, all in the one colour blended half over white:
  // with a thin or wide border in the fill's colour (the widest through the
  // painter rather than straight into the picture), running off the device,
  // tiny, self-crossing, and in the colour the 32-bit picture keys out,
  // which stays out.
  struct Case {
    const char* what;
    std::initializer_list<std::pair<double, double>> points;
    int pen;
    int32_t colour;
    uint8_t outline;
    int painted;
  };
  const Case cases[] = {
      {"triangle", {{20, 5}, {180, 5}, {20, 55}}, 1, 0x0000FF, 0, 4191},
      {"border in the fill's colour", {{30, 10}, {170, 20}, {90, 50}}, 7, 0x00A000, 1, 3582},
      {"border wider than drawn straight", {{60, 20}, {140, 25}, {100, 40}}, 8, 0xFF0000, 1, 8201},
      {"off the device", {{-40, -10}, {120, 30}, {250, 90}}, 3, 0x0000FF, 1, 2333},
      {"tiny", {{100, 30}, {101, 30}, {101, 31}}, 1, 0x000000, 0, 3},
      {"self-crossing", {{20, 5}, {180, 55}, {180, 5}, {20, 55}}, 1, 0x804020, 0, 4211},
      {"key colour", {{20, 5}, {180, 5}, {20, 55}}, 1, platform::MakeColour(254, 2, 253), 0, 0},
  };
  gPenPixelWidths[3] = 3;
  gPenPixelWidths[7] = 7;
  gPenPixelWidths[8] = 70;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, 200, 60));
    {
      platform::Canvas device(picture);
      gPrinterCanvas = &device;
      const int n = Polygon(c.points);
      gRenderTargetWidth = 200;
      gRenderTargetHeight = 60;
      DrawHatchedArea(device, n, c.pen, -1, c.colour, "", c.outline, c.colour, 128);
      gPrinterCanvas = nullptr;
    }
    QImage played(200, 60, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
      QPainter p(&played);
      p.drawPicture(0, 0, picture);
    }
    // Half of each channel over white: 255 stays, 0 becomes 127 or 128.
    const QColor colour = platform::ToQColor(static_cast<platform::ColourRef>(c.colour));
    const auto half = [](int v) { return 255 - (255 - v) * 128 / 255; };
    int painted = 0, otherColours = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        const QRgb px = played.pixel(x, y);
        if (px == qRgb(255, 255, 255)) continue;
        ++painted;
        otherColours += std::abs(qRed(px) - half(colour.red())) > 1 ||
                        std::abs(qGreen(px) - half(colour.green())) > 1 ||
                        std::abs(qBlue(px) - half(colour.blue())) > 1;
      }
    EXPECT_EQ(painted, c.painted);
    EXPECT_EQ(otherColours, 0);
  }
}

TEST_F(AreaTest, TinyBoxGetsNeitherHatchNorBorder) {
  gRenderTargetWidth = 200;
  gRenderTargetHeight = 60;
  int n = Polygon({{100, 30}, {102, 30}, {102, 32}, {100, 32}});
  DrawHatchedArea(canvas(), n, 1, -1, 0, "Kreuz", 1, 0, 0);
  EXPECT_EQ(InkCount(), 0);
  n = Polygon({{100, 30}, {103, 30}, {103, 33}, {100, 33}});
  DrawHatchedArea(canvas(), n, 1, -1, 0, "Kreuz", 1, 0, 0);
  EXPECT_GT(InkCount(), 0);
}

TEST_F(AreaTest, HiddenHatchesKeepBackgroundAndBorderWhenAsked) {
  const int32_t a = Area({{2, 1}, {18, 1}, {18, 5}, {2, 5}}, -1, 0, "Kreuz");
  SetOutlineFlag(a, 1);
  SetFillColour(a, 0xFF0000);  // blue border
  gShowHatches = 0;
  gOutlineHiddenHatches = 1;
  DrawAll();
  EXPECT_EQ(At(100, 10), QColor(0, 0, 255));
  EXPECT_FALSE(Ink(100, 30));
  gOutlineHiddenHatches = 0;
  NewImage(200, 60);
  DrawAll();
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(AreaTest, PatternsAreReadOncePerFileNotPerAreaOrRedraw) {
  Save(Pattern("Quer", 90, {{2.0, 0}}));
  Area({{1, 1}, {5, 1}, {5, 5}, {1, 5}}, -1, 0, "Kreuz");
  Area({{6, 1}, {10, 1}, {10, 5}, {6, 5}}, -1, 0, "Quer");
  Area({{11, 1}, {15, 1}, {15, 5}, {11, 5}}, -1, 0, "Kreuz");
  Area({{16, 1}, {19, 1}, {19, 5}, {16, 5}}, -1, 0, "Quer");
  DrawAll();
  DrawAll();
  EXPECT_EQ(HatchPatternFileReads(), 2);
  // A pattern changed on disk is read again at the next full redraw.
  Save(Pattern("Quer", 90, {{12.0, 0}}));
  DrawAll();
  EXPECT_EQ(HatchPatternFileReads(), 3);
  EXPECT_EQ(HatchPatternCache()->SubPatterns[0].Lines[0].Distance, 12.0);
}

TEST_F(AreaTest, MissingPatternFillsWithThePatternHeldBefore) {
  Area({{1, 1}, {9, 1}, {9, 5}, {1, 5}}, -1, 0, "Kreuz");
  Area({{11, 1}, {19, 1}, {19, 5}, {11, 5}}, -1, 0, "Fehlt");
  DrawAll();
  EXPECT_TRUE(Ink(150, 30));
}

TEST_F(AreaTest, ScaleDependentHatchUsesTheScaleOfTheObjectsLayer) {
  TQZSchraffur p = Pattern("Fliesen", 0, {{100.0, 0}});  // 100 mm in the real world
  p.ScaleDependent = 1;
  Save(p);
  gShowAllLayers = 1;
  gLayerScale[2] = 50;  // 2 mm on paper: every 20 pixels
  const int32_t a = Area({{1, 0.5}, {9, 0.5}, {9, 5.5}, {1, 5.5}}, -1, 0, "Fliesen");
  SetLayer(a, 2);
  Area({{11, 0.5}, {19, 0.5}, {19, 5.5}, {11, 5.5}}, -1, 0, "Fliesen");  // layer 1: the drawing's 1:100
  gDimensionScale = 1000;  // whatever a dimension left behind does not count
  DrawAll();
  EXPECT_EQ(Column(50, 0, 60), "....................#...................#...................");
  EXPECT_EQ(Column(150, 0, 60), std::string(10, '.') + "#" + std::string(9, '.') + "#" +
                                    std::string(9, '.') + "#" + std::string(9, '.') + "#" +
                                    std::string(9, '.') + "#" + std::string(9, '.'));
  EXPECT_EQ(gObjHatchScale, 0.0);  // the object's scale lives only during its painting
}

TEST_F(AreaTest, TexturedArea) {
  QImage green(4, 4, QImage::Format_RGB32);
  green.fill(QColor(0, 200, 0));
  gTexturePictures.push_back(green);
  const int32_t a = Area({{2, 1}, {18, 1}, {18, 5}, {2, 5}}, -1, 0x0000FF);
  SetTexture(a, 1, 100, 0);
  DrawAll();
  EXPECT_EQ(At(100, 30), QColor(0, 200, 0));
  EXPECT_EQ(At(100, 55), QColor(255, 255, 255));
  // A texture the drawing does not have: a plain fill in the main colour.
  SetTexture(a, 7, 100, 0);
  NewImage(200, 60);
  DrawAll();
  EXPECT_EQ(At(100, 30), QColor(255, 0, 0));
}

TEST(TextureTile, SizesAndTurns) {
  const struct {
    QSize picture;
    int percent;
    double upp;
    bool printer;
    QSize tile;
  } cases[] = {
      {{100, 50}, 100, 0.25, false, {256, 128}},  // 64 mm at 4 pixels per millimetre
      {{100, 50}, 50, 0.25, false, {128, 64}},
      {{100, 100}, 100, 0.01, false, {4096, 4096}},
      {{100, 100}, 100, 0.25, true, {147, 147}},
      {{100, 100}, 1, 10.0, false, {2, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextureTileSize(c.picture, c.percent, c.upp, c.printer), c.tile);
  const int turns[][2] = {{0, 0}, {45, 1}, {90, 1}, {91, 2}, {180, 2}, {270, 3}, {-90, 3}, {-180, 2}, {-270, 1}};
  for (const auto& t : turns) EXPECT_EQ(TextureQuarterTurns(t[0]), t[1]) << t[0];
}

TEST(TextureTile, RotateClockwise) {
  QImage b(3, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.setPixel(x, y, qRgb(x, y, 0));
  RotateBitmapClockwise(b);
  ASSERT_EQ(b.size(), QSize(2, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(b.pixel(x, y), qRgb(y, 1 - x, 0)) << x << "," << y;
}
