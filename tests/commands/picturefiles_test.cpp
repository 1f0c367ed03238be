// TIFF, PCX, PSD and Photo CD pictures: written here by their own encoders
// (Qt's TIFF plug-in, ImageMagick), read back and imported onto the sheet.
#include <Magick++.h>

#include <QTemporaryDir>

#include "commands/pictureimport.h"
#include "kernel/images_store.h"
#include "layers_fixture.h"
#include "platform/imagefiles.h"

namespace {

class PictureFileTest : public LayerCommandsTest {
 protected:
  // The library starts once for the whole run; a second start does nothing.
  void SetUp() override {
    LayerCommandsTest::SetUp();
    Magick::InitializeMagick(nullptr);
  }
  // A red left half and a blue right half, at 300 dpi where the format
  // keeps a resolution.
  static QImage Pattern(int w = 64, int h = 32) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        image.setPixel(x, y, x < w / 2 ? qRgb(220, 30, 30) : qRgb(30, 30, 220));
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    return image;
  }
  std::string WriteWithMagick(const std::string& name, int w = 64, int h = 32) {
    const QImage p = Pattern(w, h);
    Magick::Image image(static_cast<unsigned>(p.width()), static_cast<unsigned>(p.height()), "RGB",
                        Magick::CharPixel, p.constBits());
    image.resolutionUnits(Magick::PixelsPerInchResolution);
    image.density(Magick::Geometry(300, 300));
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    image.write(path);
    return path;
  }
  QTemporaryDir dir_;
  static bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
  }
};

TEST_F(PictureFileTest, TiffPcxPsdAndPhotoCdPicturesAreReadAndImported) {
  const std::string tiff = dir_.filePath("bild.tif").toStdString();
  ASSERT_TRUE(Pattern().save(QString::fromStdString(tiff), "TIFF"));
  struct Case {
    std::string path;
    QSize size;
  } cases[] = {{tiff, {64, 32}},
               {WriteWithMagick("bild.pcx"), {64, 32}},
               {WriteWithMagick("bild.psd"), {64, 32}},
               // A Photo CD holds fixed sizes, of which 768 x 512 is the base.
               {WriteWithMagick("bild.pcd", 768, 512), {768, 512}}};
  for (const Case& c : cases) {
    const QImage read = platform::ReadPictureFile(c.path);
    ASSERT_FALSE(read.isNull()) << c.path;
    EXPECT_EQ(read.size(), c.size) << c.path;
    const QRgb left = read.pixel(read.width() / 4, read.height() / 2);
    const QRgb right = read.pixel(read.width() * 3 / 4, read.height() / 2);
    EXPECT_TRUE(Near(left, qRgb(220, 30, 30))) << c.path << " " << std::hex << left;
    EXPECT_TRUE(Near(right, qRgb(30, 30, 220))) << c.path << " " << std::hex << right;
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportPictureFile(c.path)) << c.path;
    EXPECT_EQ(gObjectCount, before + 1);
    EXPECT_EQ(gObjectKind[gObjectCount], kKindRaster) << c.path;
  }
}

// Files of another program (tests/commands/data/README.md): the merged
// picture of a layered, RLE-compressed PSD, and the first page of a TIFF of
// two, the other page named as left out.
TEST_F(PictureFileTest, PicturesWrittenByAnotherProgramAreReadAndWhatIsLeftIsNamed) {
  struct Case {
    const char* file;
    QSize size;
    QRgb left, right;
    std::vector<std::string> messages;
  } cases[] = {
      {"layered.psd", {8, 4}, qRgb(220, 30, 30), qRgb(30, 30, 220), {}},
      {"pages.tif",
       {4, 4},
       qRgb(220, 30, 30),
       qRgb(220, 30, 30),
       {"Nicht übernommen: 1 weiteres Bild der Datei."}},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(KELVORA_SOURCE_DIR "/tests/commands/data/") + c.file;
    const QImage read = platform::ReadPictureFile(path);
    ASSERT_FALSE(read.isNull()) << c.file;
    EXPECT_EQ(read.size(), c.size) << c.file;
    EXPECT_EQ(read.pixel(0, 1), c.left) << c.file << " " << std::hex << read.pixel(0, 1);
    EXPECT_EQ(read.pixel(read.width() - 1, 1), c.right) << c.file;
    responder.Clear();
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportPictureFile(path)) << c.file;
    EXPECT_EQ(gObjectCount, before + 1);
    EXPECT_EQ(responder.Texts(), c.messages) << c.file;
  }
}

TEST_F(PictureFileTest, ADamagedPcxOrPsdIsRefused) {
  for (const char* name : {"kaputt.pcx", "kaputt.psd", "kaputt.pcd"}) {
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x0A\x05\x01\x08kein Bild", 13));
    f.close();
    responder.Clear();
    EXPECT_TRUE(platform::ReadPictureFile(f.fileName().toStdString()).isNull()) << name;
    EXPECT_FALSE(ImportPictureFile(f.fileName().toStdString())) << name;
    EXPECT_EQ(gObjectCount, 0);
    EXPECT_EQ(responder.Messages().size(), 1u) << name;
  }
}

}  // namespace
