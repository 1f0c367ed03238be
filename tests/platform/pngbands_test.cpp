// PNG data written in bands: read back identical by Qt's ordinary reader
// (what older versions of the program read them with) and by the banded
// reader; data of other writers and damaged data are left to the ordinary
// reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <random>
#include <string>
#include <zlib.h>

#include "platform/pngbands.h"

using namespace platform;

namespace {

// Noise over a gradient, as photos are, with a white strip as scans have.
QImage Photo(int w, int h, unsigned seed) {
  QImage p(w, h, QImage::Format_RGB888);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = p.scanLine(y);
    for (int x = 0; x < 3 * w; ++x)
      row[x] = y % 7 == 3 ? 255 : static_cast<uint8_t>(x * 200 / (3 * w) + y % 40 + random() % 16);
  }
  p.setDotsPerMeterX(11811);  // 300 dpi
  p.setDotsPerMeterY(11811);
  return p;
}

QImage ReadOrdinarily(const std::string& png) {
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
  return image;
}

uint32_t U32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<uint8_t>(s[at + k]);
  return v;
}

// The positions of the chunks of a type (the length field of each).
std::vector<std::size_t> Chunks(const std::string& png, const char* type) {
  std::vector<std::size_t> found;
  for (std::size_t at = 8; at + 12 <= png.size(); at += U32(png, at) + 12)
    if (png.compare(at + 4, 4, type) == 0) found.push_back(at);
  return found;
}

// Puts the right CRC on the chunk at `at` again after its data were changed.
void FixCrc(std::string& png, std::size_t at) {
  const uint32_t length = U32(png, at);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
  for (int k = 0; k < 4; ++k) png[at + 8 + length + k] = static_cast<char>(crc >> (24 - 8 * k));
}

}  // namespace

TEST(BandedPngTest, PicturesReadBackIdenticalThroughBothReaders) {
  struct Case {
    int w, h;
  } cases[] = {{1, 1}, {5, 3}, {3000, 1}, {1, 900}, {2000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const QImage picture = Photo(c.w, c.h, static_cast<unsigned>(c.w + c.h));
    const std::string png = EncodeBandedPng(picture);
    ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    const QImage ordinary = ReadOrdinarily(png);
    EXPECT_EQ(ordinary.convertToFormat(QImage::Format_RGB888), picture);
    EXPECT_EQ(ordinary.dotsPerMeterX(), 11811);
    EXPECT_EQ(DecodeBandedPng(png), picture);
  }
  // A picture of many bands is cut into as many IDAT chunks.
  EXPECT_GT(Chunks(EncodeBandedPng(Photo(2000, 1000, 1)), "IDAT").size(), 2u);
  // Pictures of other formats are not written here.
  EXPECT_TRUE(EncodeBandedPng(QImage()).empty());
  EXPECT_TRUE(EncodeBandedPng(QImage(4, 4, QImage::Format_ARGB32)).empty());
}

TEST(BandedPngTest, OtherAndDamagedDataAreLeftToTheOrdinaryReader) {
  const QImage picture = Photo(2000, 1000, 7);
  const std::string good = EncodeBandedPng(picture);
  const std::vector<std::size_t> idat = Chunks(good, "IDAT");
  ASSERT_GE(idat.size(), 3u);
  const std::size_t middle = idat[1];

  // The same picture written by Qt's writer.
  QByteArray qt;
  QBuffer buffer(&qt);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(QImageWriter(&buffer, "PNG").write(picture));
  EXPECT_TRUE(DecodeBandedPng(std::string(qt.constData(), static_cast<std::size_t>(qt.size()))).isNull());

  std::string flipped = good;  // a byte of a band changed: its CRC tells
  flipped[middle + 8 + 100] ^= 0x10;
  std::string flippedWithCrc = flipped;  // the same with its CRC made to fit: the checksum tells
  FixCrc(flippedWithCrc, middle);
  std::string noBands = good;  // without the chunk naming the rows of a band
  const std::size_t bands = Chunks(good, "bnDs").at(0);
  noBands.erase(bands, U32(good, bands) + 12);
  std::string moreRows = good;  // a band chunk claiming more rows than its data hold
  moreRows[bands + 11] = static_cast<char>(moreRows[bands + 11] + 1);
  FixCrc(moreRows, bands);
  const std::pair<const char*, std::string> damaged[] = {
      {"cut short", good.substr(0, middle + 50)},
      {"a byte flipped", flipped},
      {"a byte flipped, CRC fitted", flippedWithCrc},
      {"no band chunk", noBands},
      {"more rows a band", moreRows},
      {"nothing", ""},
  };
  for (const auto& [what, data] : damaged) EXPECT_TRUE(DecodeBandedPng(data).isNull()) << what;
}
