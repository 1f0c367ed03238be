// TIFF, PCX, PSD and Photo CD pictures, files of other programs
// (tests/commands/data/README.md), read and imported onto the sheet; files
// of another kind than their name says, and pictures too large, refused.
#include <Magick++.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "commands/pictureimport.h"
#include "kernel/images_store.h"
#include "kernel/undo.h"
#include "layers_fixture.h"
#include "platform/imagefiles.h"
#include "tests/support/repeated_scans.h"

namespace {

std::string PictureData(const char* file) {
  return std::string(KELVORA_SOURCE_DIR "/tests/commands/data/") + file;
}

class PictureFileTest : public LayerCommandsTest {
 protected:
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
  // A copy of a file of the data folder under another name in the test's folder.
  std::string CopyAs(const char* file, const QString& name) {
    const QString to = dir_.filePath(name);
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(QString::fromStdString(PictureData(file)), to)) << file;
    return to.toStdString();
  }
  // Imports the file, which must be refused with one message, adding nothing; the message.
  std::string Refusal(const std::string& path) {
    responder.Clear();
    const int8_t step = gCurrentUndoStep;
    EXPECT_FALSE(ImportPictureFile(path)) << path;
    EXPECT_EQ(gObjectCount, 0) << path;
    EXPECT_EQ(gCurrentUndoStep, step) << path;
    const std::vector<std::string> texts = responder.Texts();
    EXPECT_EQ(texts.size(), 1u) << path;
    return texts.empty() ? std::string() : texts[0];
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
  // A Photo CD picture is too large to keep among the data files: ImageMagick
  // writes it here.
  const QString pcd = dir_.filePath("bild.pcd");
  ASSERT_EQ(QProcess::execute("convert", {"-size", "768x512", "xc:rgb(30,30,220)", "-fill",
                                          "rgb(220,30,30)", "-draw", "rectangle 0,0 383,511", pcd}),
            0);
  struct Case {
    std::string path;
    QSize size;
  } cases[] = {{tiff, {64, 32}},
               {PictureData("pattern.pcx"), {64, 32}},
               {PictureData("pattern.psd"), {64, 32}},
               // A Photo CD holds fixed sizes, of which 768 x 512 is the base.
               {pcd.toStdString(), {768, 512}}};
  for (const Case& c : cases) {
    const platform::PictureRead read = platform::ReadPictureFile(c.path);
    ASSERT_FALSE(read.picture.isNull()) << c.path;
    EXPECT_EQ(read.fault, platform::PictureFault::kNone);
    EXPECT_EQ(read.picture.size(), c.size) << c.path;
    const QRgb left = read.picture.pixel(read.picture.width() / 4, read.picture.height() / 2);
    const QRgb right = read.picture.pixel(read.picture.width() * 3 / 4, read.picture.height() / 2);
    EXPECT_TRUE(Near(left, qRgb(220, 30, 30))) << c.path << " " << std::hex << left;
    EXPECT_TRUE(Near(right, qRgb(30, 30, 220))) << c.path << " " << std::hex << right;
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportPictureFile(c.path)) << c.path;
    EXPECT_EQ(gObjectCount, before + 1);
    EXPECT_EQ(gObjectKind[gObjectCount], kKindRaster) << c.path;
  }
}

// The merged picture of a layered, RLE-compressed PSD, and the first page of
// a TIFF of two, the other page named as left out.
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
    const std::string path = PictureData(c.file);
    const QImage read = platform::ReadPictureFile(path).picture;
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

// A file is read only as the format its name says. An SVG under a picture's
// name was drawn, with the picture its <image> names pulled from the disk;
// a picture of one format under another's name was read all the same.
TEST_F(PictureFileTest, AFileOfAnotherKindThanItsNameSaysIsRefused) {
  struct Case {
    const char* file;
    const char* name;
    const char* kind;
  } cases[] = {{"linked.svg", "linked.tif", "TIFF"}, {"linked.svg", "linked.tiff", "TIFF"},
               {"linked.svg", "linked.jpg", "JPEG"}, {"linked.svg", "linked.jpeg", "JPEG"},
               {"linked.svg", "linked.png", "PNG"},  {"linked.svg", "linked.bmp", "BMP"},
               {"linked.svg", "linked.gif", "GIF"},  {"linked.svg", "linked.psd", "PSD"},
               {"linked.svg", "linked.pcx", "PCX"},  {"linked.svg", "linked.pcd", "PCD"},
               {"pages.tif", "seiten.png", "PNG"},   {"pattern.psd", "muster.pcx", "PCX"},
               {"pattern.pcx", "muster.psd", "PSD"}, {"layered.psd", "ebenen.jpg", "JPEG"},
               {"pattern.pcx", "muster.PCD", "PCD"}};
  for (const Case& c : cases) {
    const std::string path = CopyAs(c.file, c.name);
    EXPECT_EQ(platform::ReadPictureFile(path).fault, platform::PictureFault::kOtherKind) << c.name;
    EXPECT_EQ(Refusal(path),
              std::string("Die Datei ") + c.name + " ist keine " + c.kind + "-Grafik.");
  }
}

// Pictures whose header names a size no picture may have are refused before
// their data is read, and the message says why and up to which size
// pictures are read.
TEST_F(PictureFileTest, APictureTooLargeIsRefusedAsTooLarge) {
  const std::string qtLimit = " Grafiken werden bis " +
                              std::to_string(platform::PictureMaxPixels() / 1'000'000) +
                              " Megapixel gelesen.";
  const std::string magickLimit =
      " Grafiken dieses Formats werden bis 128 Megapixel und 16384 Bildpunkte je Seite gelesen.";
  const std::pair<const char*, std::string> cases[] = {
      {"bomb.png",
       "Die Grafik der Datei bomb.png ist mit 30000 × 30000 Bildpunkten zu groß." + qtLimit},
      {"bomb.psd",
       "Die Grafik der Datei bomb.psd ist mit 20000 × 20000 Bildpunkten zu groß." + magickLimit},
      {"bomb-area.psd",
       "Die Grafik der Datei bomb-area.psd ist mit 12000 × 12000 Bildpunkten zu groß." +
           magickLimit},
      {"bomb.pcx",
       "Die Grafik der Datei bomb.pcx ist mit 20000 × 20000 Bildpunkten zu groß." + magickLimit}};
  for (const auto& [file, text] : cases) {
    EXPECT_EQ(platform::ReadPictureFile(PictureData(file)).fault, platform::PictureFault::kTooLarge)
        << file;
    EXPECT_EQ(Refusal(PictureData(file)), text);
  }
}

// A colour scan of an A2 sheet at 300 dpi (35 megapixels, more than Qt's
// readers take by default) is placed at its size; the program reads
// pictures of at least 128 megapixels (an A1 scan has 70) on any machine.
TEST_F(PictureFileTest, AnA2ColourScanIsPlacedAtItsSize) {
  EXPECT_GE(platform::PictureMaxPixels(), 128'000'000);
  const QString scan = dir_.filePath("plan-a2.jpg");
  {
    QImage page(7016, 4961, QImage::Format_RGB888);
    page.fill(qRgb(255, 255, 240));
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    ASSERT_TRUE(page.save(scan, "JPEG", 10));
  }
  responder.Clear();
  ASSERT_TRUE(ImportPictureFile(scan.toStdString()));
  EXPECT_TRUE(responder.Texts().empty()) << responder.Texts()[0];
  ASSERT_EQ(gObjectCount, 1);
  QImage placed;
  uint8_t transparency = 0;
  GetRasterImageBitmap(1, transparency, placed);
  EXPECT_EQ(placed.size(), QSize(7016, 4961));
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0;
  GetRasterPlacement(1, p1x, p1y, p2x, p2y, p3x, p3y);
  EXPECT_NEAR(p2x - p1x, 594.0, 0.1);
  EXPECT_NEAR(p3y - p1y, 420.0, 0.1);
}

// A JPEG whose scans send a part of the picture again is refused before it
// is decoded, on every path that reads one: a file placed, and a picture
// stored in a drawing. (A file of 20,000 such scans took minutes.) Whole
// JPEGs, progressive or not, are read.
TEST_F(PictureFileTest, AJpegThatRepeatsAScanIsRefusedBeforeItIsDecoded) {
  struct Case {
    int repeats;
    bool progressive;
  } cases[] = {{0, true}, {0, false}, {1, true}, {1, false}, {2000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.repeats) + (c.progressive ? " progressive" : " sequential"));
    const QByteArray bytes = JpegWithRepeatedScan({48, 32}, c.repeats, c.progressive);
    const platform::JpegScans whole =
        platform::CountJpegScans(JpegWithRepeatedScan({48, 32}, 0, c.progressive));
    EXPECT_EQ(whole.needed, whole.all);
    EXPECT_EQ(whole.all, c.progressive ? 10 : 1);
    const platform::JpegScans scans = platform::CountJpegScans(bytes);
    EXPECT_EQ(scans.all, whole.all + c.repeats);
    EXPECT_EQ(scans.needed, whole.all);
    const QString file = dir_.filePath("bild.jpg");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    if (c.repeats == 0) {
      EXPECT_EQ(platform::ReadPictureFile(file.toStdString()).picture.size(), QSize(48, 32));
      continue;
    }
    EXPECT_EQ(platform::ReadPictureBytes(bytes, "jpeg").fault,
              platform::PictureFault::kNeedlessScans);
    EXPECT_EQ(Refusal(file.toStdString()),
              "Die JPEG-Datei bild.jpg ist beschädigt: Sie bringt ihr Bild in " +
                  std::to_string(scans.all) + " Durchläufen, von denen " +
                  std::to_string(c.repeats) + " nichts hinzufügen. Sie wird nicht gelesen.");
    // The same picture stored in a drawing is not decoded.
    ASSERT_TRUE(AddRasterImageFromStream(bytes.toStdString(), 0, 0, 0, 10, 0, 0, 10));
    QImage picture;
    uint8_t transparency = 0;
    EXPECT_THROW(GetRasterImageBitmap(gObjectCount, transparency, picture), RasterDecodeError);
    ClearDrawing();
  }
}

TEST_F(PictureFileTest, ADamagedPictureIsRefusedAsUnreadable) {
  for (const char* file : {"pattern.pcx", "pattern.psd"}) {
    QFile good(QString::fromStdString(PictureData(file)));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QFile cut(dir_.filePath(QString("kaputt-") + file));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(good.read(200));
    cut.close();
    EXPECT_EQ(platform::ReadPictureFile(cut.fileName().toStdString()).fault,
              platform::PictureFault::kUnreadable)
        << file;
    EXPECT_EQ(Refusal(cut.fileName().toStdString()), kMsgPictureUnreadable) << file;
  }
}

// A picture file that ends early: Qt's JPEG reader fills the missing part
// grey without a word, so the picture is kept as read and the import says
// the file is incomplete; Qt's PNG reader reads no cut PNG, which is refused.
// A whole file says nothing.
TEST_F(PictureFileTest, ACutPictureIsKeptAsReadAndNamedIncompleteOrRefused) {
  // Bytes kept of the file: all of it, the half of what follows the first
  // scan's start (the picture data), or all but the last n bytes.
  const auto whole = [](const QByteArray& b) { return b.size(); };
  const auto halfData = [](const QByteArray& b) {
    const qsizetype scan = std::max(b.indexOf("\xFF\xDA"), b.indexOf("IDAT"));
    return scan + (b.size() - scan) / 2;
  };
  const auto allBut = [](qsizetype n) { return [n](const QByteArray& b) { return b.size() - n; }; };
  const std::string incomplete =
      "Die Datei kurz.jpg ist unvollständig; der fehlende Teil des Bildes bleibt grau.";
  struct Case {
    const char* file;
    const char* name;
    std::function<qsizetype(const QByteArray&)> keep;
    std::string message;  // of the import; "" for none
    bool refused;
  } cases[] = {
      // First the refused ones: a refusal is checked on an empty drawing.
      {"pattern.png", "kurz.png", halfData, kMsgPictureUnreadable, true},
      {"pattern.png", "kurz.png", allBut(12), kMsgPictureUnreadable, true},  // the IEND chunk lost
      {"swirl.jpg", "kurz.jpg", whole, "", false},
      {"swirl-progressive.jpg", "kurz.jpg", whole, "", false},
      {"pattern.png", "kurz.png", whole, "", false},
      {"swirl.jpg", "kurz.jpg", halfData, incomplete, false},
      {"swirl-progressive.jpg", "kurz.jpg", halfData, incomplete, false},
      {"swirl.jpg", "kurz.jpg", allBut(2), incomplete, false},  // only the end marker lost
  };
  for (const Case& c : cases) {
    QFile good(QString::fromStdString(PictureData(c.file)));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    const QString path = dir_.filePath(c.name);
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cut.write(bytes.left(c.keep(bytes)));
    cut.close();
    SCOPED_TRACE(std::string(c.file) + ", " + std::to_string(cut.size()) + " of " +
                 std::to_string(bytes.size()) + " bytes");
    if (c.refused) {
      EXPECT_EQ(Refusal(path.toStdString()), c.message);
      continue;
    }
    const platform::PictureRead read = platform::ReadPictureFile(path.toStdString());
    ASSERT_FALSE(read.picture.isNull());
    EXPECT_EQ(read.incomplete, !c.message.empty());
    // The top left corner was read in every copy.
    EXPECT_TRUE(Near(read.picture.pixel(0, 0), qRgb(220, 30, 30)))
        << std::hex << read.picture.pixel(0, 0);
    responder.Clear();
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportPictureFile(path.toStdString()));
    EXPECT_EQ(gObjectCount, before + 1);
    EXPECT_EQ(responder.Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

// ImageMagick runs under the program's policy: its three readers and
// nothing else, not even when a coder is named outright, and it leaves
// nothing in the temporary folder (a link to each file it read was left).
TEST_F(PictureFileTest, ImageMagickReadsOnlyItsThreeFormatsAndLeavesNoFileBehind) {
  QTemporaryDir temporary;
  const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
  const QByteArray savedTemporary = qgetenv("TMPDIR");
  qputenv("TMPDIR", temporary.path().toLocal8Bit());
  for (const char* file : {"pattern.pcx", "pattern.psd", "layered.psd"})
    EXPECT_FALSE(platform::ReadPictureFile(PictureData(file)).picture.isNull()) << file;
  for (const char* name : {"linked.psd", "linked.pcx", "linked.pcd"})
    EXPECT_TRUE(platform::ReadPictureFile(CopyAs("linked.svg", name)).picture.isNull()) << name;
  for (const char* coder : {"SVG", "MSVG", "RSVG", "MVG", "MSL", "TEXT", "TXT", "EPHEMERAL", "URL",
                            "HTTP", "PNG", "INLINE", "PS", "PDF", "PNM"}) {
    EXPECT_FALSE(MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain,
                                                MagickCore::ReadPolicyRights, coder))
        << coder;
    EXPECT_FALSE(MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain,
                                                MagickCore::WritePolicyRights, coder))
        << coder;
  }
  for (const char* coder : {"PSD", "PCX", "PCD"})
    EXPECT_TRUE(MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain,
                                               MagickCore::ReadPolicyRights, coder))
        << coder;
  EXPECT_FALSE(MagickCore::IsRightsAuthorized(MagickCore::DelegatePolicyDomain,
                                              MagickCore::ExecutePolicyRights, "svg:decode"));
  EXPECT_FALSE(MagickCore::IsRightsAuthorized(MagickCore::PathPolicyDomain,
                                              MagickCore::ReadPolicyRights, "@/etc/passwd"));
  // Named outright, the SVG coder still refuses.
  QFile svg(QString::fromStdString(PictureData("linked.svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray bytes = svg.readAll();
  Magick::Image image;
  image.magick("SVG");
  EXPECT_THROW(image.read(Magick::Blob(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
               Magick::Exception);
  EXPECT_EQ(
      QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
      QStringList());
  if (hadTemporary)
    qputenv("TMPDIR", savedTemporary);
  else
    qunsetenv("TMPDIR");
}

}  // namespace
