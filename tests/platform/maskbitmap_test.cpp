// Transparency masks as bitmap files: the weights read back identical by
// this reader and by Qt's (what other programs read them with), a mask
// without transparency in a few bytes a row, the bitmaps other writers and
// older versions wrote still read, and damaged bitmaps refused.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <random>
#include <string>

#include "platform/maskbitmap.h"

using namespace platform;

namespace {

enum class Kind { White, Photo, SoftEdge, ShortRuns };

// Weights of the kinds masks come in: none transparent, an alpha channel
// of a photo, the rings of a soft edge, and white beside runs of one to four
// pixels.
QImage Weights(int w, int h, Kind kind) {
  QImage m(w, h, QImage::Format_Grayscale8);
  std::mt19937 random(7);
  for (int y = 0; y < h; ++y) {
    uchar* row = m.scanLine(y);
    for (int x = 0; x < w; ++x) {
      switch (kind) {
        case Kind::White: row[x] = 255; break;
        case Kind::Photo: row[x] = static_cast<uchar>(random() % 256); break;
        case Kind::SoftEdge: row[x] = static_cast<uchar>(std::min({x, y, w - 1 - x, h - 1 - y, 31}) * 8); break;
        case Kind::ShortRuns:
          row[x] = static_cast<uchar>(x < w / 2 ? 255 : (x / (1 + (x + y) % 4)) % 3 * 100);
          break;
      }
    }
  }
  return m;
}

std::string Bytes(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return bytes.toStdString();
}

QImage ReadByQt(const std::string& bmp) {
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP");
  return image;
}

uint32_t Le32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(s[at + k]);
  return v;
}

}  // namespace

TEST(MaskBitmap, WeightsComeBackIdenticalAndAMaskWithoutTransparencyIsSmall) {
  struct Case {
    const char* what;
    Kind kind;
    bool runLength;  // written as BI_RLE8
  };
  const Case cases[] = {{"white", Kind::White, true},
                        {"photo", Kind::Photo, false},
                        {"soft edge", Kind::SoftEdge, true},
                        {"short runs", Kind::ShortRuns, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An odd width: rows of plain bitmaps are padded to four bytes.
    const QImage weights = Weights(301, 97, c.kind);
    const std::string bmp = EncodeMaskBitmap(weights);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(Le32(bmp, 2), bmp.size());  // the file's own length, which the drawing reader goes by
    EXPECT_EQ(Le32(bmp, 30), c.runLength ? 1u : 0u);
    const std::size_t plain = 14 + 40 + 1024 + 304 * 97;
    if (c.runLength) EXPECT_LT(bmp.size(), plain);
    else EXPECT_EQ(bmp.size(), plain);
    EXPECT_EQ(ReadMaskBitmap(bmp), weights);
    EXPECT_EQ(MaskWeights(ReadByQt(bmp)), weights);
  }
  // A mask without transparency: a few bytes a row, not three a pixel.
  const std::string white = EncodeMaskBitmap(Weights(3000, 2000, Kind::White));
  EXPECT_LT(white.size(), 2000u * 30);
  // A tiny one, for which the palette would be more than the pixels: grey
  // 24-bit rows.
  const QImage tiny = Weights(5, 3, Kind::Photo);
  const std::string bmp = EncodeMaskBitmap(tiny);
  EXPECT_EQ(bmp.size(), 54u + 16 * 3);
  EXPECT_EQ(ReadMaskBitmap(bmp), tiny);
  EXPECT_EQ(MaskWeights(ReadByQt(bmp)), tiny);
}

TEST(MaskBitmap, TheRedChannelIsTheWeight) {
  QImage rgb(2, 1, QImage::Format_RGB888);
  rgb.setPixelColor(0, 0, QColor(10, 200, 30));
  rgb.setPixelColor(1, 0, QColor(250, 0, 0));
  QImage mono(2, 1, QImage::Format_Mono);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mono.setPixel(0, 0, 1);
  mono.setPixel(1, 0, 0);
  const struct {
    QImage mask;
    uchar first, second;
  } cases[] = {{rgb, 10, 250}, {rgb.convertToFormat(QImage::Format_RGB32), 10, 250}, {mono, 255, 0}};
  for (const auto& c : cases) {
    const QImage w = MaskWeights(c.mask);
    ASSERT_EQ(w.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(w.constScanLine(0)[0], c.first) << c.mask.format();
    EXPECT_EQ(w.constScanLine(0)[1], c.second) << c.mask.format();
  }
}

// Masks as Qt writes them, which is how the program stored them before:
// 24 bits a pixel from a grey or colour picture, 8 bits with a palette, one bit.
TEST(MaskBitmap, BitmapsOfOtherWritersAreRead) {
  QImage colour(37, 11, QImage::Format_RGB32);
  std::mt19937 random(3);
  for (int y = 0; y < colour.height(); ++y)
    for (int x = 0; x < colour.width(); ++x)
      colour.setPixel(x, y, qRgb(static_cast<int>(random() % 256), x * 6, y * 20));
  QImage indexed = colour.convertToFormat(QImage::Format_Indexed8);
  QImage mono = colour.convertToFormat(QImage::Format_Mono);
  for (const QImage& mask : {Weights(37, 11, Kind::Photo), colour, indexed, mono}) {
    SCOPED_TRACE(mask.format());
    const QImage expected = MaskWeights(ReadByQt(Bytes(mask, "BMP")));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(ReadMaskBitmap(Bytes(mask, "BMP")), expected);
  }
}

TEST(MaskBitmap, DamagedBitmapsAreRefused) {
  const std::string plain = EncodeMaskBitmap(Weights(40, 20, Kind::Photo));
  const std::string runs = EncodeMaskBitmap(Weights(40, 20, Kind::SoftEdge));
  ASSERT_EQ(Le32(runs, 30), 1u);
  const std::size_t codes = Le32(runs, 10);
  std::string tooLong = runs;
  tooLong[codes] = static_cast<char>(41);  // the first run passes the row's end
  std::string huge = plain;
  for (int k = 0; k < 4; ++k) huge[18 + k] = huge[22 + k] = "\x40\x9C\x00\x00"[k];  // 40000 x 40000
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"plain rows cut", plain.substr(0, plain.size() - 100)},
      {"codes cut", runs.substr(0, codes + (runs.size() - codes) / 2)},
      {"run past the row", tooLong},
      {"beyond the picture limit", huge},
      {"no bitmap", "GIF89a" + plain.substr(6)},
      {"header only", plain.substr(0, 30)},
  };
  for (const auto& c : cases) EXPECT_TRUE(ReadMaskBitmap(c.bytes).isNull()) << c.what;
}
