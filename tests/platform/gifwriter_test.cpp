// Our GIF writer, checked against Qt's GIF reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdlib>
#include <random>

#include "platform/gifwriter.h"
#include "platform/messages.h"

using namespace platform;

namespace {

QImage ReadBack(const QByteArray& gif) {
  QByteArray copy = gif;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The largest per-channel difference between two pictures of equal size.
int LargestDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

QImage Noise(int w, int h, int colours, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<QRgb> palette;
  for (int i = 0; i < colours; ++i) palette.push_back(qRgb(random() & 0xFF, random() & 0xFF, random() & 0xFF));
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, palette[random() % palette.size()]);
  return image;
}

}  // namespace

// Pictures of up to 256 colours come back pixel for pixel, through every code
// width and past the table's reset; richer ones come back as the nearest
// colour of the fixed palette, never further than the nearest corner of its
// cube (steps of 51: at most 25.5 on each channel, 44 on one channel).
TEST(GifWriter, QtsReaderReadsBackWhatWeWrite) {
  QImage gradient(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < gradient.height(); ++y)
    for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + y) % 256));
  QImage white(5, 3, QImage::Format_RGB32);
  white.fill(Qt::white);
  QImage drawing(640, 480, QImage::Format_ARGB32_Premultiplied);  // an export picture with a line
  drawing.fill(Qt::white);
  for (int x = 10; x < 630; ++x) drawing.setPixel(x, 240, qRgb(0, 0, 0));
  const struct {
    const char* name;
    QImage picture;
    int tolerance;
  } cases[] = {
      {"one pixel", Noise(1, 1, 1, 1), 0},
      {"plain white", white, 0},
      {"export picture", drawing, 0},
      {"two colours of noise", Noise(97, 61, 2, 2), 0},
      {"256 colours of noise, many table resets", Noise(700, 500, 256, 3), 0},
      {"gradient of more than 256 colours", gradient, 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray gif = EncodeGif(c.picture);
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    const QImage back = ReadBack(gif);
    ASSERT_EQ(back.size(), c.picture.size());
    EXPECT_LE(LargestDifference(back, c.picture.convertToFormat(QImage::Format_RGB32)), c.tolerance);
  }
}

TEST(GifWriter, PicturesGifCannotHoldWriteNothing) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("leer.gif").toStdString();
  EXPECT_TRUE(EncodeGif(QImage()).isEmpty());
  EXPECT_FALSE(WriteGifFile(QImage(), path));
  EXPECT_TRUE(EncodeGif(QImage(kGifMaxSide + 1, 1, QImage::Format_RGB32)).isEmpty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  // A folder that does not exist: nothing is written, and the user is told.
  {
    platform::ScriptedResponder responder;
    EXPECT_FALSE(WriteGifFile(Noise(4, 4, 3, 4), dir.filePath("kein/ordner.gif").toStdString()));
    ASSERT_EQ(responder.Messages().size(), 1u);
    EXPECT_NE(responder.Messages()[0].text.find("ordner.gif"), std::string::npos);
  }
  ASSERT_TRUE(WriteGifFile(Noise(4, 4, 3, 4), path));
  EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(4, 4));
}
