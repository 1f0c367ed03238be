// Raster images, picture fills and metafiles: kinds and placement, the PNG
// data and its decoded-picture cache, masks, and the copies.
#include <QColor>
#include <QImage>
#include <random>

#include "kernel/selection.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "store_items_fixture.h"

namespace {

QImage Picture(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TRasterRecord& RasterOf(int32_t i) { return gRasterPool[gRecordIndex[i]]; }

// The zlib compression level class (0 fastest .. 3 best) written in the
// header of the PNG data's first IDAT chunk.
int PngLevelClass(const std::string& png) {
  const std::size_t at = png.find("IDAT");
  if (at == std::string::npos || at + 6 > png.size()) return -1;
  return static_cast<unsigned char>(png[at + 5]) >> 6;
}

}  // namespace

using RasterTest = StoreItemsTest;

TEST_F(RasterTest, CreatorsStoreCornersTimesZoomAndChooseTheKind) {
  gZoom = 0.5;
  gCurrentLayer = 4;
  gCurrentSubLayer = 2;
  ASSERT_TRUE(AddRasterImage(Picture(4, 3, qRgb(255, 0, 0)), 1, 200, 400, 400, 400, 200, 500));
  double x1, y1, x2, y2, x3, y3;
  GetRasterPlacement(1, x1, y1, x2, y2, x3, y3);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(y1, 200);
  EXPECT_EQ(x2, 200);
  EXPECT_EQ(y2, 200);
  EXPECT_EQ(x3, 100);
  EXPECT_EQ(y3, 250);
  EXPECT_EQ(GetObjectKind(1), kKindRaster);
  EXPECT_EQ(GetLayer(1), 4);
  EXPECT_EQ(GetSubLayer(1), 2);
  EXPECT_EQ(gDrawingChanged, 1);

  // The pixel-based fill tool makes a fill; the next picture is an image again.
  gDrawingMode = 141;
  ASSERT_TRUE(AddRasterImage(Picture(2, 2, qRgb(0, 0, 0)), 0, 0, 0, 1, 0, 0, 1));
  EXPECT_EQ(GetObjectKind(2), kKindFill);
  gDrawingMode = 0;
  ASSERT_TRUE(AddRasterImage(Picture(2, 2, qRgb(0, 0, 0)), 0, 0, 0, 1, 0, 0, 1));
  EXPECT_EQ(GetObjectKind(3), kKindRaster);
}

TEST_F(RasterTest, TheReadersFillFlagServesExactlyOnePicture) {
  ASSERT_TRUE(AddRasterImage(Picture(2, 2, qRgb(1, 2, 3)), 0, 0, 0, 1, 0, 0, 1));
  const std::string png = RasterOf(1).Image;
  gNextRasterIsFill = 1;
  ASSERT_TRUE(AddRasterImageFromStream(png, 0, 0, 0, 1, 0, 0, 1));
  EXPECT_EQ(GetObjectKind(gObjectCount), kKindFill);
  EXPECT_EQ(gNextRasterIsFill, 0);
  ASSERT_TRUE(AddRasterImageFromStream(png, 0, 0, 0, 1, 0, 0, 1));
  EXPECT_EQ(GetObjectKind(gObjectCount), kKindRaster);

  gNextRasterIsFill = 1;
  ASSERT_TRUE(AddRasterImage(Picture(2, 2, qRgb(1, 2, 3)), 0, 0, 0, 1, 0, 0, 1));
  EXPECT_EQ(GetObjectKind(gObjectCount), kKindFill);
  EXPECT_EQ(gNextRasterIsFill, 0);
}

TEST_F(RasterTest, StreamsAreStandardPngAtTheirCompressionLevels) {
  ASSERT_TRUE(AddRasterImage(Picture(64, 64, qRgb(9, 8, 7)), 0, 0, 0, 1, 0, 0, 1));
  std::string stream;
  double x1, y1, x2, y2, x3, y3;
  uint8_t transparency = 9;
  GetRasterImageStream(1, x1, y1, x2, y2, x3, y3, transparency, stream);
  EXPECT_EQ(stream.substr(1, 3), "PNG");
  EXPECT_EQ(PngLevelClass(stream), 0);  // level 1: the fastest class
  EXPECT_EQ(transparency, 0);

  // A changed picture is written as fast as a placed one, readable by any
  // PNG reader, and kept decoded.
  SetRasterImageBitmap(1, Picture(64, 64, qRgb(7, 8, 9)));
  GetRasterImageStream(1, x1, y1, x2, y2, x3, y3, transparency, stream);
  EXPECT_EQ(PngLevelClass(stream), 0);
  QImage ordinary;
  ASSERT_TRUE(ordinary.loadFromData(reinterpret_cast<const uchar*>(stream.data()), static_cast<int>(stream.size()),
                                    "PNG"));
  EXPECT_EQ(ordinary.pixel(5, 5), qRgb(7, 8, 9));
  EXPECT_EQ(RasterOf(1).DecodedValid, kPictureDecoded);

  // A stream taken over from a reader is kept byte for byte.
  ASSERT_TRUE(AddRasterImageFromStream(stream, 1, 0, 0, 1, 0, 0, 1));
  std::string again;
  GetRasterImageStream(2, x1, y1, x2, y2, x3, y3, transparency, again);
  EXPECT_EQ(again, stream);
  EXPECT_EQ(transparency, 1);
}

TEST_F(RasterTest, ThePictureIsDecodedOnceAndAgainAfterAChange) {
  ASSERT_TRUE(AddRasterImage(Picture(5, 4, qRgb(200, 100, 50)), 0, 0, 0, 1, 0, 0, 1));
  QImage picture;
  uint8_t transparency = 0;
  GetRasterImageBitmap(1, transparency, picture);
  EXPECT_EQ(picture.format(), QImage::Format_RGB888);
  EXPECT_EQ(picture.size(), QSize(5, 4));
  EXPECT_EQ(picture.pixel(2, 2), qRgb(200, 100, 50));

  // The second read takes the kept picture: the data are not decoded again.
  TRasterRecord& r = RasterOf(1);
  const std::string png = r.Image;
  r.Image = "no picture";
  QImage second;
  double x1, y1, x2, y2, x3, y3;
  GetRasterImage(1, x1, y1, x2, y2, x3, y3, transparency, second);
  EXPECT_EQ(second.pixel(2, 2), qRgb(200, 100, 50));

  // A new picture is decoded at the next read.
  SetRasterImageBitmap(1, Picture(3, 3, qRgb(0, 255, 0)));
  GetRasterImageBitmap(1, transparency, picture);
  EXPECT_EQ(picture.size(), QSize(3, 3));
  EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 255, 0));

  // Data that are no picture raise an error to the caller, and are not
  // decoded again until the picture changes: good data put in their place
  // behind the store's back are not read.
  ASSERT_TRUE(AddRasterImageFromStream("no picture", 0, 0, 0, 1, 0, 0, 1));
  EXPECT_THROW(GetRasterImageBitmap(2, transparency, picture), RasterDecodeError);
  RasterOf(2).Image = png;
  EXPECT_THROW(GetRasterImage(2, x1, y1, x2, y2, x3, y3, transparency, picture), RasterDecodeError);
  SetRasterImageBitmap(2, Picture(2, 2, qRgb(1, 2, 3)));
  GetRasterImageBitmap(2, transparency, picture);
  EXPECT_EQ(picture.pixel(1, 1), qRgb(1, 2, 3));
  // Nor is a drawing, which Qt's guess would draw with the files it names.
  ASSERT_TRUE(AddRasterImageFromStream(
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>", 0, 0, 0,
      1, 0, 0, 1));
  EXPECT_THROW(GetRasterImageBitmap(3, transparency, picture), RasterDecodeError);
}

// What a drawing's reader asks after a load: the pictures decoded and kept,
// those that cannot be counted.
TEST_F(RasterTest, DecodingAfterALoadCountsThePicturesThatCannotBeRead) {
  ASSERT_TRUE(AddRasterImage(Picture(3, 3, qRgb(1, 2, 3)), 0, 0, 0, 1, 0, 0, 1));
  const std::string png = RasterOf(1).Image;
  Line(1);
  for (const std::string& data : {png, std::string("no picture"), png.substr(0, png.size() / 2), png})
    ASSERT_TRUE(AddRasterImageFromStream(data, 0, 0, 0, 1, 0, 0, 1));
  EXPECT_EQ(DecodeRasterPictures(3, gObjectCount), 2);
  EXPECT_EQ(RasterOf(3).DecodedValid, kPictureDecoded);
  EXPECT_EQ(RasterOf(4).DecodedValid, kPictureUndecodable);
  EXPECT_EQ(RasterOf(6).DecodedValid, kPictureDecoded);
  EXPECT_EQ(DecodeRasterPictures(1, 2), 0);
}

namespace {

// A photo-like picture of several megapixels (noise in every channel, so
// that its data cannot shrink to nothing), in 32 bits as pictures arrive.
QImage NoisyPhoto(int w, int h) {
  QImage p(w, h, QImage::Format_RGB32);
  std::mt19937 random(11);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, static_cast<int>(random() % 256)));
  return p;
}

}  // namespace

// A large picture is stored as data that the ordinary reader and the
// store itself read back identical, and the picture is at hand at once;
// the same data damaged still raise the error, whichever reader tried.
TEST_F(RasterTest, ALargePictureReadsBackIdenticalAndItsDamageIsTold) {
  const QImage photo = NoisyPhoto(2100, 1500);
  const QImage expected = photo.convertToFormat(QImage::Format_RGB888);
  ASSERT_TRUE(AddRasterImage(photo, 0, 0, 0, 1, 0, 0, 1));
  EXPECT_EQ(RasterOf(1).DecodedValid, 1);
  std::string stream;
  double x1, y1, x2, y2, x3, y3;
  uint8_t transparency = 0;
  GetRasterImageStream(1, x1, y1, x2, y2, x3, y3, transparency, stream);
  QImage ordinary;
  ASSERT_TRUE(ordinary.loadFromData(reinterpret_cast<const uchar*>(stream.data()),
                                    static_cast<int>(stream.size()), "PNG"));
  EXPECT_EQ(ordinary.convertToFormat(QImage::Format_RGB888), expected);

  // The data as a reader takes them over from a drawing file.
  ASSERT_TRUE(AddRasterImageFromStream(stream, 0, 0, 0, 1, 0, 0, 1));
  QImage picture;
  GetRasterImageBitmap(2, transparency, picture);
  EXPECT_EQ(picture, expected);

  std::string flipped = stream;
  flipped[stream.size() / 2] = static_cast<char>(flipped[stream.size() / 2] ^ 0x40);
  for (const std::string& damaged : {stream.substr(0, stream.size() / 2), flipped}) {
    ASSERT_TRUE(AddRasterImageFromStream(damaged, 0, 0, 0, 1, 0, 0, 1));
    EXPECT_THROW(GetRasterImageBitmap(gObjectCount, transparency, picture), RasterDecodeError);
  }
}

TEST_F(RasterTest, MasksSetAndClearTheFlagsOfTheirObjectOnly) {
  for (int k = 0; k < 2; ++k)
    ASSERT_TRUE(AddRasterImage(Picture(4, 4, qRgb(1, 1, 1)), 0, 0, 0, 1, 0, 0, 1));
  QImage mask(4, 4, QImage::Format_Mono);
  mask.fill(1);
  SetRasterMask(1, &mask);
  SetRasterMask(2, &mask);
  EXPECT_TRUE(HasRasterMask(1));
  EXPECT_EQ(RasterOf(1).Transparency, 1);
  const QImage back = GetRasterMask(1);
  EXPECT_EQ(back.size(), QSize(4, 4));
  std::string stream;
  uint8_t flag = 0;
  GetRasterMaskStream(1, flag, stream);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(stream.substr(0, 2), "BM");

  SetRasterMask(1, nullptr);
  EXPECT_FALSE(HasRasterMask(1));
  EXPECT_EQ(RasterOf(1).Transparency, 0);
  EXPECT_TRUE(HasRasterMask(2));
  EXPECT_EQ(RasterOf(2).Transparency, 1);
}

// The mask is kept as the weights the renderer blends with (its red
// channel); one without transparency costs a few bytes a row in the
// stream, not three a pixel (a 1.2 MB picture made a drawing of 403 MB).
TEST_F(RasterTest, AMaskIsKeptAsItsWeightsAndStoredSmallWithoutTransparency) {
  ASSERT_TRUE(AddRasterImage(Picture(3000, 2000, qRgb(1, 1, 1)), 0, 0, 0, 1, 0, 0, 1));
  QImage white(3000, 2000, QImage::Format_Grayscale8);
  white.fill(255);
  SetRasterMask(1, &white);
  std::string stream;
  uint8_t flag = 0;
  GetRasterMaskStream(1, flag, stream);
  EXPECT_LT(stream.size(), 100'000u);
  EXPECT_EQ(GetRasterMask(1), white);

  QImage coloured(2, 1, QImage::Format_RGB888);
  coloured.setPixelColor(0, 0, QColor(40, 200, 200));
  coloured.setPixelColor(1, 0, QColor(220, 0, 9));
  SetRasterMask(1, &coloured);
  const QImage weights = GetRasterMask(1);
  ASSERT_EQ(weights.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(weights.constScanLine(0)[0], 40);
  EXPECT_EQ(weights.constScanLine(0)[1], 220);
}

// A picture that is not on the sheet holds only its stored data: the old
// version a command replaced, a deleted picture and one that only redo can
// bring back let their decoded picture and mask go. Undo and redo give the
// picture that shows its mask back at once and its pixels when it is read.
TEST_F(RasterTest, APictureOffTheSheetKeepsOnlyItsStoredData) {
  ResetUndoState();
  BeginUndoStep();
  ASSERT_TRUE(AddRasterImage(Picture(6, 4, qRgb(200, 0, 0)), 0, 0, 0, 6, 0, 0, 4));
  StampNewObject(1);
  QImage weights(6, 4, QImage::Format_Grayscale8);
  weights.fill(77);
  SetRasterMask(1, &weights);
  const auto shown = [] {
    std::vector<int32_t> s;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) s.push_back(i);
    return s;
  };
  const auto bare = [](int32_t i) {
    const TRasterRecord& r = RasterOf(i);
    return !r.Decoded && !r.DecodedMask && !r.Image.empty() && !r.Mask.empty();
  };
  const auto whole = [&weights](int32_t i, QRgb colour) {
    QImage picture;
    uint8_t transparency = 0;
    GetRasterImageBitmap(i, transparency, picture);
    return RasterOf(i).DecodedMask && GetRasterMask(i) == weights && picture.pixel(1, 1) == colour;
  };
  const QRgb red = qRgb(200, 0, 0), blue = qRgb(0, 0, 200);
  const std::weak_ptr<const QImage> redPixels = RasterOf(1).Decoded;
  ASSERT_FALSE(redPixels.expired());

  // Replaced by a command (step 2): the old version is kept bare for undo.
  SetSelected(1, 1);
  CopySelectionForUndo();
  SetRasterImageBitmap(1, Picture(6, 4, blue));
  ASSERT_EQ(gObjectCount, 2);
  EXPECT_EQ(shown(), std::vector<int32_t>{1});
  EXPECT_TRUE(bare(2));
  EXPECT_TRUE(redPixels.expired());
  EXPECT_TRUE(whole(1, blue));
  UndoStep();
  EXPECT_EQ(shown(), std::vector<int32_t>{2});
  EXPECT_TRUE(bare(1));
  EXPECT_TRUE(whole(2, red));
  RedoStep();
  EXPECT_TRUE(bare(2));
  EXPECT_TRUE(whole(1, blue));

  // Deleted (step 3), and brought back.
  DeleteSelectedWithUndo();
  EXPECT_EQ(shown(), std::vector<int32_t>{});
  EXPECT_TRUE(bare(1));
  UndoStep();
  EXPECT_TRUE(whole(1, blue));

  // The placing undone: neither version shows, both are bare; redo shows the first.
  UndoStep();
  UndoStep();
  EXPECT_EQ(shown(), std::vector<int32_t>{});
  EXPECT_TRUE(bare(1));
  EXPECT_TRUE(bare(2));
  RedoStep();
  EXPECT_EQ(shown(), std::vector<int32_t>{2});
  EXPECT_TRUE(whole(2, red));
}

TEST_F(RasterTest, ACopyOwnsItsStreamsAndKeepsKindAndLayer) {
  gNextRasterIsFill = 1;
  gCurrentLayer = 3;
  ASSERT_TRUE(AddRasterImage(Picture(4, 4, qRgb(10, 20, 30)), 1, 10, 20, 30, 20, 10, 40));
  QImage mask(4, 4, QImage::Format_Mono);
  mask.fill(0);
  SetRasterMask(1, &mask);
  QImage picture;
  uint8_t transparency = 0;
  GetRasterImageBitmap(1, transparency, picture);  // the original is decoded
  gCurrentLayer = 1;

  ASSERT_TRUE(DuplicateRasterObject(1));
  ASSERT_EQ(gObjectCount, 2);
  EXPECT_EQ(GetObjectKind(2), kKindFill);
  EXPECT_EQ(GetLayer(2), 3);
  EXPECT_EQ(RasterOf(2).DecodedValid, 0);
  EXPECT_TRUE(HasRasterMask(2));
  EXPECT_EQ(RasterOf(2).Transparency, 1);
  double a[6], b[6];
  GetRasterPlacement(1, a[0], a[1], a[2], a[3], a[4], a[5]);
  GetRasterPlacement(2, b[0], b[1], b[2], b[3], b[4], b[5]);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(a[k], b[k]);

  SetRasterImageBitmap(2, Picture(2, 2, qRgb(0, 0, 0)));
  GetRasterImageBitmap(1, transparency, picture);
  EXPECT_EQ(picture.pixel(0, 0), qRgb(10, 20, 30));
}

TEST_F(RasterTest, AFailedCopyLeavesNoEntry) {
  ASSERT_TRUE(AddRasterImage(Picture(2, 2, qRgb(1, 1, 1)), 0, 0, 0, 1, 0, 0, 1));
  Line(5);
  FreeObjectRecord(1);  // the object has lost its record
  platform::ScriptedResponder responder;
  EXPECT_FALSE(DuplicateRasterObject(1));
  EXPECT_TRUE(responder.Saw("Ein Fehler ist aufgetreten"));
  EXPECT_EQ(gObjectCount, 2);
  EXPECT_EQ(gObjectTotal, 2);
  EXPECT_EQ(gRasterPool.UsedCount(), 0);
}

TEST_F(RasterTest, MetafilesKeepTheirBytesAndCopiesStayOnTheirLayer) {
  gZoom = 3.0;
  gCurrentLayer = 3;
  const std::string bytes("\x01\x00\x00\x00metafile", 12);
  ASSERT_TRUE(AddMetafile(bytes, 0.1, 0.2, 10.1, 0.2, 0.1, 5.2));
  EXPECT_EQ(GetObjectKind(1), kKindMetafile);
  gCurrentLayer = 1;
  ASSERT_TRUE(DuplicateMetafileObject(1));
  EXPECT_EQ(GetLayer(2), 3);
  double a[6], b[6];
  std::string copy;
  GetMetafilePlacement(1, a[0], a[1], a[2], a[3], a[4], a[5]);
  GetMetafile(2, b[0], b[1], b[2], b[3], b[4], b[5], copy);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(a[k], b[k]);
  EXPECT_EQ(copy, bytes);
  EXPECT_NEAR(a[0], 0.3, 1e-12);
}
