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

// Little-endian fields.
std::string Le(uint32_t v, int bytes) {
  std::string out;
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  return out;
}

// A bitmap file by hand: an info header of `info` bytes (12: the old short
// one, of which only its own fields are written), its first 40 bytes from
// the arguments and the rest from `extra`, which also holds what follows the
// header (bit fields, palette), then the pixel data.
std::string Bitmap(uint32_t info, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                   const std::string& extra, const std::string& pixels) {
  std::string head = info == 12 ? Le(12, 4) + Le(static_cast<uint32_t>(width), 2) +
                                      Le(static_cast<uint32_t>(height), 2) + Le(1, 2) + Le(bits, 2)
                                : Le(info, 4) + Le(static_cast<uint32_t>(width), 4) +
                                      Le(static_cast<uint32_t>(height), 4) + Le(1, 2) + Le(bits, 2) +
                                      Le(compression, 4) + Le(static_cast<uint32_t>(pixels.size()), 4) +
                                      Le(3780, 4) + Le(3780, 4) + Le(0, 4) + Le(0, 4);
  head += extra;
  const auto offset = static_cast<uint32_t>(14 + head.size());
  return "BM" + Le(offset + static_cast<uint32_t>(pixels.size()), 4) + Le(0, 4) + Le(offset, 4) + head + pixels;
}

// A palette of 2^bits entries whose red byte is `step` times the entry's
// number, of `entry` bytes each (3 after the short header).
std::string RedPalette(int bits, int step, int entry = 4) {
  std::string out;
  for (int k = 0; k < (1 << bits); ++k) out += Le(static_cast<uint32_t>(k * step) << 16, entry);
  return out;
}

QImage Grey(int w, std::initializer_list<uchar> values) {
  QImage m(w, static_cast<int>(values.size()) / w, QImage::Format_Grayscale8);
  auto v = values.begin();
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < w; ++x) m.scanLine(y)[x] = *v++;
  return m;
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

// Bitmaps of the kinds other writers may give a mask: the short header,
// 16 and 32 bits (with bit fields naming the red bits, also inside a longer
// header) and 4-bit run-length codes, read by this reader alone.
TEST(MaskBitmap, OtherKindsOfBitmapAreReadWhole) {
  const struct {
    const char* what;
    std::string bytes;
    QImage weights;
  } cases[] = {
      {"short header, 8 bits", Bitmap(12, 3, 2, 8, 0, RedPalette(8, 1, 3), std::string("\x28\x32\x3C\0\x0A\x14\x1E\0", 8)),
       Grey(3, {10, 20, 30, 40, 50, 60})},
      {"short header, 24 bits", Bitmap(12, 1, 2, 24, 0, "", std::string("\0\0\x07\0\0\0\x09\0", 8)),
       Grey(1, {9, 7})},
      {"16 bits, 5 red bits", Bitmap(40, 2, 1, 16, 0, "", Le(31 << 10, 2) + Le(16 << 10 | 0x3FF, 2)),
       Grey(2, {255, 132})},
      {"16 bits, bit fields 5-6-5", Bitmap(40, 2, 1, 16, 3, Le(0xF800, 4) + Le(0x7E0, 4) + Le(0x1F, 4),
                                           Le(0x07FF, 2) + Le(0xF800, 2)),
       Grey(2, {0, 255})},
      {"32 bits, red bits named inside a longer header",
       Bitmap(108, 2, 1, 32, 3, Le(0xFF00, 4) + std::string(64, '\0'), Le(0xFF0033FF, 4) + Le(0x00C800, 4)),
       Grey(2, {0x33, 0xC8})},
      {"32 bits, plain", Bitmap(40, 1, 1, 32, 0, "", Le(0x00AB0000, 4)), Grey(1, {0xAB})},
      // Runs of 4 bits: a run of three alternating entries 2 and 5, a
      // stretch of three; rows end with their end mark, the picture with its own.
      {"4-bit runs", Bitmap(40, 3, 2, 4, 2, RedPalette(4, 17), std::string("\x03\x25\0\0\0\x03\x1F\x80\0\x01", 10)),
       Grey(3, {17, 255, 136, 34, 85, 34})},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadMaskBitmap(c.bytes), c.weights) << c.what;
}

TEST(MaskBitmap, DamagedBitmapsAreRefused) {
  const std::string plain = EncodeMaskBitmap(Weights(40, 20, Kind::Photo));
  const std::string runs = EncodeMaskBitmap(Weights(40, 20, Kind::SoftEdge));
  ASSERT_EQ(Le32(runs, 30), 1u);
  const std::size_t codes = Le32(runs, 10);
  std::string tooLong = runs;
  tooLong[codes] = static_cast<char>(41);  // the first run passes the row's end
  // The header names one row more, or one column more, than the codes fill.
  std::string taller = runs, wider = runs;
  taller[22] = static_cast<char>(21);
  wider[18] = static_cast<char>(41);
  std::string topDown = runs;
  for (int k = 0; k < 4; ++k) topDown[22 + k] = Le(static_cast<uint32_t>(-20), 4)[static_cast<std::size_t>(k)];
  std::string huge = plain;
  for (int k = 0; k < 4; ++k) huge[18 + k] = huge[22 + k] = "\x40\x9C\x00\x00"[k];  // 40000 x 40000
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"plain rows cut", plain.substr(0, plain.size() - 100)},
      {"codes cut", runs.substr(0, codes + (runs.size() - codes) / 2)},
      {"run past the row", tooLong},
      {"fewer rows than the header names", taller},
      {"rows shorter than the header names", wider},
      {"4-bit runs of one row of two", Bitmap(40, 3, 2, 4, 2, RedPalette(4, 17), std::string("\x03\x25\0\0\0\x01", 6))},
      {"run-length codes from the top down", topDown},
      {"unknown coding", Bitmap(40, 1, 1, 8, 4, RedPalette(8, 1), Le(0, 4))},
      {"bit fields without red", Bitmap(40, 1, 1, 32, 3, Le(0, 4) + Le(0xFF00, 4) + Le(0xFF, 4), Le(0, 4))},
      {"header of another size", Bitmap(20, 1, 1, 24, 0, "", Le(0, 4))},
      {"beyond the picture limit", huge},
      {"no bitmap", "GIF89a" + plain.substr(6)},
      {"header only", plain.substr(0, 30)},
  };
  for (const auto& c : cases) EXPECT_TRUE(ReadMaskBitmap(c.bytes).isNull()) << c.what;
}
