// Raster images and metafiles on an image target: placement from three
// corners, culling at the clip edges, the key colour of turned images, mask
// blending, the printer bitmap routine, and damaged picture data.
#include <QBuffer>
#include <QByteArray>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>

#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "kernel/viewcoords.h"
#include "platform/metafile.h"
#include "render/rasterimages.h"
#include "render_fixture.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/layers.h"

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

// 4 x 2 pixels: the left half red over blue, the right half green over yellow.
QImage Quadrants(int scale = 1) {
  QImage q(4, 2, QImage::Format_RGB888);
  for (int x = 0; x < 4; ++x) {
    q.setPixelColor(x, 0, x < 2 ? kRed : kGreen);
    q.setPixelColor(x, 1, x < 2 ? kBlue : kYellow);
  }
  return scale == 1 ? q : q.scaled(4 * scale, 2 * scale);
}

std::string Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Little-endian record builder for metafiles.
struct Bytes {
  std::string d;
  Bytes& U16(uint16_t v) {
    d.append(reinterpret_cast<const char*>(&v), 2);
    return *this;
  }
  Bytes& U32(uint32_t v) {
    d.append(reinterpret_cast<const char*>(&v), 4);
    return *this;
  }
};

// An enhanced metafile, bounds 0..99 x 0..49, that fills its upper four
// fifths with a red brush and no pen; an unknown record stands before the figure.
std::string RedEmf() {
  Bytes b;
  b.U32(1).U32(88).U32(0).U32(0).U32(99).U32(49);  // header: bounds
  b.U32(0).U32(0).U32(2540).U32(1270);              // frame in 0.01 mm
  b.U32(0x464D4520).U32(0x10000).U32(0).U32(0);     // signature, version, size, records
  b.U16(0).U16(0).U32(0).U32(0).U32(0);             // handles, reserved, descriptions, palette
  b.U32(1024).U32(768).U32(320).U32(240);           // reference device
  b.U32(0x7777).U32(12).U32(5);                     // a record this player does not know
  b.U32(0x27).U32(24).U32(1).U32(0).U32(0x0000FF).U32(0);  // red solid brush in slot 1
  b.U32(0x25).U32(12).U32(1);                        // select it
  b.U32(0x25).U32(12).U32(0x80000008u);              // the null pen
  b.U32(0x2B).U32(24).U32(0).U32(0).U32(100).U32(40);  // rectangle
  b.U32(0x0E).U32(20).U32(0).U32(16).U32(20);          // end of file
  return b.d;
}

// A placeable Windows metafile, box 0..100 x 0..50, with the same red
// rectangle drawn without a pen.
std::string RedWmf() {
  Bytes b;
  b.U32(0x9AC6CDD7u).U16(0).U16(0).U16(0).U16(100).U16(50).U16(1440).U32(0).U16(0);
  b.U16(1).U16(9).U16(0x300).U32(0).U16(1).U32(0).U16(0);  // header
  b.U32(7).U16(0x02FC).U16(0).U16(0x00FF).U16(0).U16(0);   // red solid brush
  b.U32(4).U16(0x012D).U16(0);                             // select it
  b.U32(8).U16(0x02FA).U16(5).U16(0).U16(0).U16(0).U16(0); // a null pen
  b.U32(4).U16(0x012D).U16(1);                             // select it
  b.U32(7).U16(0x041B).U16(40).U16(100).U16(0).U16(0);     // rectangle
  b.U32(3).U16(0);                                         // end
  return b.d;
}

class RasterImagesTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    InitObjectStore();
    gZoom = 1.0;
    gCurrentUndoStep = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
    for (auto& s : gActiveSubLayer) s = 1;
    gLayerDisplayMode = 0;
    gSelectionPresent = 0;
    NewImage(120, 80);
  }
  void TearDown() override {
    ClearDrawing();
    gCurrentUndoStep = 0;
    gPrinterTakesLargeBitmaps = true;
    RenderFixture::TearDown();
  }
  // An empty drawing again, its objects existing in step 1.
  void Fresh() {
    ClearDrawing();
    InitObjectStore();
    gCurrentUndoStep = 1;
    image_.fill(Qt::white);
  }
  int32_t Stamp() {
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
    return gObjectCount;
  }
  // The drawing at 1 mm per pixel.
  void DrawAll(int clipLeft = 0, int clipRight = -1) {
    DrawObjects(canvas(), 0, gObjectCount, 0, 0, image_.width(), image_.height(), clipLeft, 0,
                clipRight < 0 ? image_.width() : clipRight, image_.height(), 1.0, 1.0);
  }
  QColor At(int x, int y) const { return image_.pixelColor(x, y); }
};

TEST_F(RasterImagesTest, ImageIsPlacedByItsThreeCorners) {
  struct Case {
    const char* what;
    double x0, y0, x1, y1, x2, y2;
    // Pixels and the colour expected there.
    std::vector<std::tuple<int, int, QColor>> expect;
  };
  const Case cases[] = {
      {"upright", 10, 10, 50, 10, 10, 30,
       {{10, 10, kRed}, {29, 19, kRed}, {30, 10, kGreen}, {49, 29, kYellow}, {10, 29, kBlue},
        {50, 10, Qt::white}, {10, 30, Qt::white}, {9, 10, Qt::white}}},
      {"mirrored", 50, 10, 10, 10, 50, 30,
       {{12, 12, kGreen}, {47, 12, kRed}, {47, 27, kBlue}, {12, 27, kYellow}, {55, 12, Qt::white}}},
      {"quarter turn", 60, 10, 60, 50, 40, 10,
       {{58, 12, kRed}, {58, 47, kGreen}, {42, 12, kBlue}, {42, 47, kYellow}, {62, 30, Qt::white},
        {38, 30, Qt::white}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image_.fill(Qt::white);
    QImage bitmap = Quadrants();
    DrawRasterImage(canvas(), 0, c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, bitmap, 0);
    for (const auto& [x, y, colour] : c.expect) EXPECT_EQ(At(x, y), colour) << x << "," << y;
  }
}

TEST_F(RasterImagesTest, TurnedImageLeavesItsKeyColouredBackgroundOut) {
  QImage bitmap = Quadrants(10);
  // Turned by 45 degrees: the corners of its bounding box lie outside it.
  DrawRasterImage(canvas(), 0, 60, 5, 95, 40, 25, 40, bitmap, 0);
  const QColor key(137, 129, 253);
  int inked = 0;
  for (int y = 0; y < image_.height(); ++y)
    for (int x = 0; x < image_.width(); ++x) {
      ASSERT_NE(At(x, y), key) << x << "," << y;
      inked += At(x, y) != QColor(Qt::white);
    }
  EXPECT_GT(inked, 1000);
  EXPECT_EQ(At(27, 8), QColor(Qt::white));  // top-left of the bounding box
  EXPECT_EQ(At(92, 72), QColor(Qt::white));
  EXPECT_EQ(At(60, 10), kRed);
}

TEST_F(RasterImagesTest, TransparentImageLeavesItsBottomLeftColourOut) {
  QImage bitmap = Quadrants();
  image_.fill(Qt::black);
  DrawRasterImage(canvas(), 0, 10, 10, 50, 10, 10, 30, bitmap, 1);  // blue is transparent
  EXPECT_EQ(At(12, 25), QColor(Qt::black));
  EXPECT_EQ(At(12, 12), kRed);
  EXPECT_EQ(At(45, 25), kYellow);
}

TEST_F(RasterImagesTest, QuadOutsideRectCountsCornersOnAnEdgeAsInside) {
  struct Case {
    double xs[4], ys[4];
    bool outside;
  };
  const Case cases[] = {
      {{-5, -1, -5, -1}, {10, 10, 20, 20}, true},   // all left
      {{-5, 0, -5, 0}, {10, 10, 20, 20}, false},    // one side on the left edge
      {{101, 120, 101, 120}, {10, 10, 20, 20}, true},
      {{90, 100, 90, 100}, {10, 10, 20, 20}, false},  // on the right edge
      {{10, 20, 10, 20}, {-9, -9, -1, -1}, true},
      {{10, 20, 10, 20}, {51, 51, 60, 60}, true},
      {{-5, 120, -5, 120}, {10, 10, 20, 20}, false},  // across
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsQuadOutsideRect(0, 0, 100, 50, c.xs[0], c.ys[0], c.xs[1], c.ys[1], c.xs[2], c.ys[2],
                                c.xs[3], c.ys[3]),
              c.outside)
        << c.xs[0] << " " << c.ys[0];
}

TEST_F(RasterImagesTest, ImageWithACornerOnTheClipEdgeIsDrawn) {
  // The clip rectangle starts at 50; the image ends at 50 or just before.
  for (double right : {50.0, 49.9}) {
    SCOPED_TRACE(right);
    Fresh();
    ASSERT_TRUE(AddRasterImage(Quadrants(), 0, 10, 10, right, 10, 10, 30));
    Stamp();
    DrawAll(50);
    EXPECT_EQ(At(15, 15) == kRed, right == 50.0);
  }
}

TEST_F(RasterImagesTest, MaskBlendsByItsRedChannel) {
  QImage picture(3, 1, QImage::Format_RGB888), mask(3, 1, QImage::Format_RGB888);
  picture.fill(QColor(200, 200, 200));
  mask.setPixelColor(0, 0, QColor(255, 0, 0));
  mask.setPixelColor(1, 0, QColor(0, 255, 255));
  mask.setPixelColor(2, 0, QColor(128, 0, 0));
  image_.fill(QColor(100, 100, 100));
  BlendBitmapWithMask(canvas(), 118, 5, picture, mask);  // the third pixel lies outside
  EXPECT_EQ(At(118, 5), QColor(199, 199, 199));  // round(255 * 200 / 256), not 200
  EXPECT_EQ(At(119, 5), QColor(100, 100, 100));  // round(255 * 100 / 256)
}

TEST_F(RasterImagesTest, MaskedImageIsBlendedOnlyWhileTransparencyIsShown) {
  ASSERT_TRUE(AddRasterImage(Quadrants(), 1, 10, 10, 50, 10, 10, 30));
  Stamp();
  QImage mask(4, 2, QImage::Format_RGB888);
  mask.fill(Qt::black);  // fully transparent
  SetRasterMask(gObjectCount, &mask);
  for (uint8_t shown : {1, 0}) {
    gShowTransparency = shown;
    image_.fill(Qt::white);
    DrawAll();
    EXPECT_EQ(At(15, 12) == kRed, shown == 0) << int(shown);
  }
  gShowTransparency = 1;
}

// Magnified far beyond the target, a picture shows the part in view with
// each pixel taken from under its centre and blended by the mask pixel
// under it (the mask of another size stretched over the same box).
TEST_F(RasterImagesTest, AMagnifiedPictureShowsItsPartInView) {
  ASSERT_TRUE(AddRasterImage(Quadrants(), 1, 0, 0, 4, 0, 0, 2));
  const int32_t object = Stamp();
  QImage mask(2, 1, QImage::Format_Grayscale8);
  mask.scanLine(0)[0] = 255;
  mask.scanLine(0)[1] = 100;
  SetRasterMask(object, &mask);
  // A picture pixel 200 target pixels wide: the columns 1 and 2 meet at
  // x = 60 and the rows at y = 50.
  const auto blend = [](int w, QColor c) {
    const auto mix = [w](int over) { return static_cast<int>(std::nearbyint((w * over + (255 - w) * 255) / 256.0)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
  };
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked);
    image_.fill(Qt::white);
    QImage bitmap = Quadrants();
    DrawRasterImage(canvas(), object, -340, -150, 460, -150, -340, 250, bitmap, masked ? 1 : 0);
    const auto expect = [&](int w, QColor c) { return masked ? blend(w, c) : c; };
    EXPECT_EQ(At(0, 0), expect(255, kRed));
    EXPECT_EQ(At(59, 49), expect(255, kRed));
    EXPECT_EQ(At(60, 49), expect(100, kGreen));
    EXPECT_EQ(At(59, 50), expect(255, kBlue));
    EXPECT_EQ(At(119, 79), expect(100, kYellow));
  }
}

TEST_F(RasterImagesTest, TintAndGreyFollowTheGreyValue) {
  // Grey values: (77 R + 151 G + 28 B) >> 8.
  struct Case {
    QColor in;
    uint8_t choice;
    QColor tinted, grey;
  };
  const Case cases[] = {
      {QColor(0, 0, 0), 0, QColor(0, 0, 0), QColor(127, 127, 127)},
      {QColor(99, 99, 99), 0, QColor(198, 0, 0), QColor(177, 177, 177)},  // Y 99: round(49.5) = 50
      {QColor(200, 200, 200), 1, QColor(144, 255, 144), QColor(227, 227, 227)},
      {QColor(255, 255, 255), 2, QColor(254, 254, 255), QColor(255, 255, 255)},  // round(127.5) = 128
      {QColor(255, 0, 0), 3, QColor(76, 76, 76), QColor(165, 165, 165)},  // Y 76
  };
  for (const Case& c : cases) {
    gSelectionColourChoice = c.choice;
    QImage a(1, 1, QImage::Format_RGB32);
    a.setPixelColor(0, 0, c.in);
    QImage b = a;
    TintImage(a);
    GreyOutImage(b);
    EXPECT_EQ(a.pixelColor(0, 0), c.tinted) << c.in.name().toStdString();
    EXPECT_EQ(b.pixelColor(0, 0), c.grey) << c.in.name().toStdString();
  }
  gSelectionColourChoice = 0;
}

TEST_F(RasterImagesTest, SelectedImageIsTintedOnTheScreenOnly) {
  QImage grey(4, 2, QImage::Format_RGB888);
  grey.fill(QColor(100, 100, 100));
  ASSERT_TRUE(AddRasterImage(grey, 0, 10, 10, 50, 10, 10, 30));
  SetSelected(Stamp(), 1);
  gSelectionPresent = 1;
  struct Case {
    bool screen;
    uint8_t rasterCommands;
    QColor expected;
  };
  const Case cases[] = {{true, 0, QColor(200, 0, 0)}, {true, 1, QColor(100, 100, 100)}, {false, 0, QColor(100, 100, 100)}};
  for (const Case& c : cases) {
    gOffscreenCanvas = c.screen ? &canvas() : nullptr;
    gRasterCommandsEnabled = c.rasterCommands;
    image_.fill(Qt::white);
    DrawAll();
    EXPECT_EQ(At(20, 20), c.expected) << c.screen << int(c.rasterCommands);
  }
  gOffscreenCanvas = nullptr;
  gRasterCommandsEnabled = 0;
  gSelectionPresent = 0;
}

TEST_F(RasterImagesTest, PrintBitmapStretchesIntoThePageRectangle) {
  NewImage(700, 600);
  QImage bitmap(100, 50, QImage::Format_RGB32);
  bitmap.fill(kRed);
  PrintBitmap(canvas(), bitmap, 200, 300, 600, 500);
  EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
  int minX = 1000, minY = 1000, maxX = -1, maxY = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 700; ++x)
      if (At(x, y) == kRed) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EXPECT_EQ(minX, 200);
  EXPECT_EQ(minY, 300);
  EXPECT_EQ(maxX - minX + 1, 400);
  EXPECT_EQ(maxY - minY + 1, 200);
}

TEST_F(RasterImagesTest, PrinterWithoutLargeBitmapsGetsTiles) {
  NewImage(700, 300);
  gPrinterCanvas = &canvas();
  gPrinterTakesLargeBitmaps = false;
  QImage bitmap = Quadrants(75);  // 300 x 150: three tiles across, two down
  DrawRasterImage(canvas(), 0, 0, 0, 600, 0, 0, 300, bitmap, 0);
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(299, 149), kRed);
  EXPECT_EQ(At(300, 0), kGreen);
  EXPECT_EQ(At(599, 299), kYellow);
  EXPECT_EQ(At(600, 0), QColor(Qt::white));
}

TEST_F(RasterImagesTest, MetafilesArePlayedIntoTheirRectangle) {
  for (const std::string& picture : {RedEmf(), RedWmf()}) {
    Fresh();
    ASSERT_TRUE(AddMetafile(picture, 10, 10, 60, 10, 10, 35));
    Stamp();
    DrawAll();
    EXPECT_EQ(At(11, 11), kRed);
    EXPECT_EQ(At(58, 28), kRed);
    EXPECT_EQ(At(61, 20), QColor(Qt::white));
    EXPECT_EQ(At(30, 32), QColor(Qt::white));  // the frame's lowest fifth
    // Turned a quarter: drawn through a bitmap, its white background left out.
    image_.fill(Qt::black);
    SetMetafilePlacement(gObjectCount, 70, 10, 70, 60, 45, 10);
    DrawAll();
    EXPECT_EQ(At(60, 30), kRed);
    EXPECT_EQ(At(47, 30), QColor(Qt::black));
    EXPECT_EQ(At(72, 30), QColor(Qt::black));
  }
}

TEST_F(RasterImagesTest, DamagedPicturesDrawNothingAndTheWalkGoesOn) {
  const std::string png = Encode(Quadrants(20), "PNG"), jpeg = Encode(Quadrants(20), "JPEG");
  std::string badSize = RedEmf();
  badSize[88 + 4] = static_cast<char>(200);  // the unknown record claims more bytes than follow
  const struct {
    const char* what;
    std::string bytes;
    bool metafile;
  } cases[] = {
      {"PNG cut", png.substr(0, png.size() * 2 / 3), false},
      {"JPEG cut", jpeg.substr(0, jpeg.size() * 2 / 3), false},
      {"EMF cut", RedEmf().substr(0, RedEmf().size() - 30), true},
      {"EMF record size", badSize, true},
      {"WMF cut", RedWmf().substr(0, RedWmf().size() - 8), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.metafile) ASSERT_TRUE(AddMetafile(c.bytes, 10, 10, 60, 10, 10, 35));
    else ASSERT_TRUE(AddRasterImageFromStream(c.bytes, 0, 10, 10, 60, 10, 10, 35));
    Stamp();
    ASSERT_TRUE(AddRasterImage(Quadrants(), 0, 70, 10, 110, 10, 70, 30));  // drawn after it
    Stamp();
    DrawAll();
    int inkInFirst = 0;
    for (int y = 10; y < 35; ++y)
      for (int x = 10; x < 60; ++x) inkInFirst += At(x, y) != QColor(Qt::white);
    EXPECT_EQ(inkInFirst, 0);
    EXPECT_EQ(At(72, 12), kRed);
  }
  // The whole pictures do draw.
  for (const std::string& whole : {png, jpeg}) {
    Fresh();
    ASSERT_TRUE(AddRasterImageFromStream(whole, 0, 10, 10, 60, 10, 10, 35));
    Stamp();
    DrawAll();
    EXPECT_NE(At(15, 15), QColor(Qt::white));
  }
}

TEST_F(RasterImagesTest, HugeTurnedImageIsDrawnAtReducedResolution) {
  NewImage(2000, 2000);
  QImage bitmap = Quadrants(250);  // 1000 x 500
  DrawRasterImage(canvas(), 0, 1000, 0, 2000, 1000, 0, 1000, bitmap, 0);
  EXPECT_GT(gLastRasterReduction, 1.0);
  EXPECT_EQ(At(1000, 20), kRed);
  EXPECT_EQ(At(1000, 1980), kYellow);
  EXPECT_EQ(At(5, 5), QColor(Qt::white));
}

// A turned picture as a work bitmap of its corners' whole box gives it: the
// picture put into the box over the key colour, then laid on the target
// without the colour of the box's bottom-left pixel, or blended by the mask
// put into the box over black where the picture lies (beyond it the target
// stays as it is).
void ThroughWholeBox(QImage& target, const double (&c)[6], const QImage& picture, const QImage& mask, QRgb key) {
  const double xs[4] = {c[0], c[2], c[4], c[2] - c[0] + c[4]}, ys[4] = {c[1], c[3], c[5], c[3] - c[1] + c[5]};
  const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  const auto corner = [&](int k) { return platform::Point{RoundPixel(c[k] - minX), RoundPixel(c[k + 1] - minY)}; };
  const auto into = [&](const QImage& image, QRgb background) {
    QImage box(RoundPixel(maxX - minX + 1), RoundPixel(maxY - minY + 1), QImage::Format_RGB888);
    box.fill(QColor::fromRgb(background));
    platform::Canvas(box).PlgBlt(image, corner(0), corner(2), corner(4));
    return box;
  };
  const QImage box = into(picture, key);
  const int left = RoundPixel(minX), top = RoundPixel(minY);
  if (!mask.isNull()) {
    QImage blended = target.copy(), lies(picture.size(), QImage::Format_RGB888);
    {
      platform::Canvas canvas(blended);
      BlendBitmapWithMask(canvas, left, top, box, into(mask, qRgb(0, 0, 0)));
    }
    lies.fill(Qt::white);
    const QImage where = into(lies, qRgb(0, 0, 0));
    for (int y = 0; y < where.height(); ++y)
      for (int x = 0; x < where.width(); ++x)
        if (where.pixel(x, y) == qRgb(255, 255, 255) && target.valid(left + x, top + y))
          target.setPixel(left + x, top + y, blended.pixel(left + x, top + y));
    return;
  }
  QImage keyed = box.convertToFormat(QImage::Format_ARGB32);
  const QRgb leftOut = keyed.pixel(0, keyed.height() - 1);
  for (int y = 0; y < keyed.height(); ++y)
    for (int x = 0; x < keyed.width(); ++x)
      if (keyed.pixel(x, y) == leftOut) keyed.setPixel(x, y, 0);
  platform::Canvas canvas(target);
  canvas.DrawImageAlpha(left, top, left + keyed.width(), top + keyed.height(), keyed, 255, true);
}

// A turned picture samples only the part in view; wholly in view it shows
// what its whole box gives, opaque, keyed, masked and tinted, at several
// magnifications, also when the target is painted in bands of rows or has
// 24 bits a pixel.
TEST_F(RasterImagesTest, TurnedPictureShowsWhatItsWholeBoxGives) {
  // 40 x 30 pixels of noise; every tenth pixel of the bottom-left colour.
  QImage picture(40, 30, QImage::Format_RGB888);
  std::mt19937 random(7);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      picture.setPixel(x, y, (x + y) % 10 == 0 ? qRgb(10, 20, 30) : qRgb(random() % 256, random() % 256, random() % 256));
  picture.setPixel(0, 29, qRgb(10, 20, 30));
  QImage mask(23, 17, QImage::Format_Grayscale8);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) mask.scanLine(y)[x] = static_cast<uchar>((x * 11 + y * 37) % 256);
  const auto turned = [](double cx, double cy, double degrees, double w, double h) {
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    return std::array<double, 6>{cx, cy, cx + w * c, cy + w * s, cx - h * s, cy + h * c};
  };
  const struct {
    const char* what;
    std::array<double, 6> corners;
  } placements[] = {
      {"12 degrees", turned(60.3, 20.6, 12, 40, 30)},
      {"12 degrees at 0.45", turned(40, 40, 12, 18, 13.5)},
      {"12 degrees at 2.5", turned(130.2, 8.7, 12, 100, 75)},
      {"mirrored at 135 degrees, 1.7", turned(150, 100, 135, -68, 51)},
      {"sheared", {20.5, 150.2, 120.4, 130.8, 35.1, 200.9}},
  };
  enum class Kind { Opaque, Keyed, Masked, Tinted };
  gSelectionColourChoice = 1;
  for (const auto& p : placements)
    for (const Kind kind : {Kind::Opaque, Kind::Keyed, Kind::Masked, Kind::Tinted})
      for (const auto& [bands, format] : {std::pair{1, QImage::Format_RGB32}, {3, QImage::Format_RGB32},
                                          {1, QImage::Format_RGB888}}) {  // the last as a print band's bitmap
        SCOPED_TRACE(std::string(p.what) + " kind " + std::to_string(static_cast<int>(kind)) + " bands " +
                     std::to_string(bands) + " format " + std::to_string(format));
        Fresh();
        const uint8_t transparent = kind == Kind::Keyed || kind == Kind::Masked ? 1 : 0;
        ASSERT_TRUE(AddRasterImage(picture, transparent, 0, 0, 40, 0, 0, 30));
        const int32_t object = Stamp();
        if (kind == Kind::Masked) SetRasterMask(object, &mask);
        SetSelected(object, kind == Kind::Tinted ? 1 : 0);
        gSelectionPresent = kind == Kind::Tinted ? 1 : 0;
        QImage drawn(260, 230, format), expected = drawn;
        drawn.fill(QColor(200, 190, 180));
        expected.fill(QColor(200, 190, 180));
        const std::array<double, 6>& c = p.corners;
        for (int b = 0; b < bands; ++b) {
          platform::Canvas band(drawn);
          if (bands > 1) band.LimitToRows(b * 230 / bands, (b + 1) * 230 / bands);
          gOffscreenCanvas = &band;
          QImage bitmap = picture;
          DrawRasterImage(band, object, c[0], c[1], c[2], c[3], c[4], c[5], bitmap, transparent);
          gOffscreenCanvas = nullptr;
        }
        EXPECT_EQ(gLastRasterReduction, 1.0);
        QImage shown = picture;
        if (kind == Kind::Tinted) TintImage(shown);
        const QRgb key = transparent ? shown.pixel(0, 29) : qRgb(137, 129, 253);
        ThroughWholeBox(expected, {c[0], c[1], c[2], c[3], c[4], c[5]}, shown,
                        kind == Kind::Masked ? GetRasterMask(object) : QImage(), key);
        int differ = 0, inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
          for (int x = 0; x < drawn.width(); ++x) {
            differ += drawn.pixel(x, y) != expected.pixel(x, y);
            inked += drawn.pixel(x, y) != qRgb(200, 190, 180);
          }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(inked, 150);
        // The top-left pixel of a box turned by 12 degrees lies beyond the
        // picture: it keeps its colour, also beside a mask (blended by
        // weight 0 it would be a 256th darker).
        const double boxLeft = std::min({c[0], c[2], c[4]}), boxTop = std::min({c[1], c[3], c[5]});
        if (std::string(p.what).starts_with("12 degrees")) {
          EXPECT_EQ(drawn.pixel(RoundPixel(boxLeft), RoundPixel(boxTop)), qRgb(200, 190, 180));
        }
      }
  gSelectionColourChoice = 0;
  gSelectionPresent = 0;
}

// A turned picture of millions of pixels drawn a quarter of its size (read
// first at the view's resolution) shows at each target pixel a picture
// pixel less than a target pixel from the one under its centre, and its
// mask there; beyond it the target keeps its colour.
TEST_F(RasterImagesTest, ALargeTurnedPictureDrawnSmallShowsThePixelsUnderIt) {
  QImage picture(1600, 1000, QImage::Format_RGB888), mask(1600, 1000, QImage::Format_Grayscale8);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1600; ++x) {
      picture.setPixel(x, y, qRgb(x / 8, y / 8, 255));
      mask.scanLine(y)[x] = x < 800 ? 255 : 0;
    }
  const double a = 12 * M_PI / 180, c = std::cos(a), s = std::sin(a), scale = 0.25, x0 = 150.3, y0 = 20.7;
  ASSERT_TRUE(AddRasterImage(picture, 1, 0, 0, 1600, 0, 0, 1000));
  const int32_t object = Stamp();
  SetRasterMask(object, &mask);
  const QRgb background = qRgb(10, 20, 30);
  for (const bool masked : {false, true}) {
    SCOPED_TRACE(masked);
    QImage target(500, 400, QImage::Format_RGB32);
    target.fill(background);
    platform::Canvas canvas(target);
    QImage bitmap = picture;
    DrawRasterImage(canvas, object, x0, y0, x0 + 1600 * scale * c, y0 + 1600 * scale * s, x0 - 1000 * scale * s,
                    y0 + 1000 * scale * c, bitmap, masked ? 1 : 0);
    int checked = 0;
    for (int y = 0; y < 400; y += 7)
      for (int x = 0; x < 500; x += 7) {
        const double dx = x + 0.5 - x0, dy = y + 0.5 - y0;
        const double u = (dx * c + dy * s) / scale, v = (-dx * s + dy * c) / scale;
        const QRgb p = target.pixel(x, y);
        if (u < -8 || u > 1608 || v < -8 || v > 1008) {
          EXPECT_EQ(p, background) << x << "," << y;
        } else if (u > 8 && u < 1592 && v > 8 && v < 992 && (!masked || std::abs(u - 800) > 8)) {
          ++checked;
          if (masked && u > 800) {  // weight 0: the target (a 256th darker, which these values keep)
            EXPECT_EQ(p, background) << x << "," << y;
            continue;
          }
          // Half a target pixel (4 picture pixels, half a step of red and
          // green) each way, and the blend by weight 255 a step less.
          EXPECT_NEAR(qRed(p), u / 8, 2.5) << x << "," << y;
          EXPECT_NEAR(qGreen(p), v / 8, 2.5) << x << "," << y;
        }
      }
    EXPECT_GT(checked, 1000);
  }
}

// Magnified so that the picture reaches far beyond the target, a turned
// picture draws the part in view at the view's resolution (also where the
// box of the picture's part around the view would exceed the work limit),
// the same in bands of rows as in one piece.
TEST_F(RasterImagesTest, TurnedPictureFarBeyondTheTargetDrawsItsPartInView) {
  QImage picture(400, 300, QImage::Format_RGB888);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 7 + y / 5) % 2 ? 255 : 0));
  const double a = 12 * M_PI / 180, c = std::cos(a), s = std::sin(a), scale = 60;
  const double x0 = -9000, y0 = -7000;  // pixel (150, 116) of the picture lies near the target's middle
  for (const QSize size : {QSize(300, 200), QSize(1600, 1000)}) {
    SCOPED_TRACE(size.width());
    const int w = size.width(), h = size.height();
    QImage whole(w, h, QImage::Format_RGB32), banded = whole;
    for (QImage* target : {&whole, &banded}) {
      target->fill(Qt::white);
      for (int b = 0; b < (target == &whole ? 1 : 4); ++b) {
        platform::Canvas canvas(*target);
        if (target == &banded) canvas.LimitToRows(b * h / 4, (b + 1) * h / 4);
        QImage bitmap = picture;
        DrawRasterImage(canvas, 0, x0, y0, x0 + 400 * scale * c, y0 + 400 * scale * s, x0 - 300 * scale * s,
                        y0 + 300 * scale * c, bitmap, 0);
      }
    }
    EXPECT_EQ(gLastRasterReduction, 1.0);
    EXPECT_EQ(whole, banded);
    // Each target pixel shows the picture pixel under it (its red and green
    // tell its column and row), or one beside it where the part in view was
    // cut out of the picture by whole pixels.
    for (const auto& [x, y] : {std::pair{0, 0}, {w / 2, h / 2}, {w - 1, h - 1}, {w / 8, h * 9 / 10}, {w - 1, 0}}) {
      const double dx = x + 0.5 - x0, dy = y + 0.5 - y0;
      const double u = (dx * c + dy * s) / scale, v = (-dx * s + dy * c) / scale;
      EXPECT_NEAR(qRed(whole.pixel(x, y)), u, 1.5) << x << "," << y;
      EXPECT_NEAR(qGreen(whole.pixel(x, y)), v, 1.5) << x << "," << y;
    }
  }
}

}  // namespace
