// Image export sizes, quality steps, the memory refusal, the conversion of
// non-truecolour pictures and the three clipboard copies read back.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

#include "files/imageexport.h"
#include "files/symbolfile.h"
#include "kernel/selection.h"
#include "tests/files/drawingfile_fixture.h"

namespace {

// Millimetres become pixels at 25.4 mm to the inch, rounded to the nearest: 210 / 25.4 x 150 =
// 1240.2 gives 1240, and 297 / 25.4 x 150 = 1753.9 gives 1754, where cutting off would give 1753.
TEST(ImageExportValues, SheetSizesQualityStepsAndLevels) {
  int32_t w = 0, h = 0;
  SheetPixelSize(210, 297, 150, w, h);
  EXPECT_EQ(w, 1240);
  EXPECT_EQ(h, 1754);
  std::vector<int> q;
  for (int c = 0; c < 5; ++c) q.push_back(JpegQuality(c));
  EXPECT_EQ(q, (std::vector<int>{100, 90, 80, 60, 30}));
  EXPECT_EQ(PngLevel(0), 1);
  EXPECT_EQ(PngLevel(1), 5);
  EXPECT_EQ(PngLevel(2), 9);
  // About 19866 x 28087 pixels, some 558 million, against 2.2 million for the sheet at 150 DPI.
  SheetPixelSize(841, 1189, 600, w, h);
  EXPECT_FALSE(ExportPictureFits(w, h));
  EXPECT_TRUE(ExportPictureFits(1240, 1754));
}

// Each test starts with one selected line from (10, 10) to (90, 40), so its extent is 80 x 30; the
// clipboard size and the pasted count below depend on exactly this object.
class ImageExportTest : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    ASSERT_TRUE(AddLine(0, 10, 10, 90, 40));
    StampNewObject(gObjectCount);
    SetSelected(gObjectCount, 1);
    gSelectionPresent = 1;
  }
  platform::ScriptedResponder messages;
};

TEST_F(ImageExportTest, FormatsAreWrittenWithTheirSizeAndDepth) {
  TBitmapExportOpt o;
  o.Width = 320;
  o.Height = 200;
  struct Case {
    const char* name;
    uint8_t colours;
    QImage::Format expected;
  };
  const std::vector<Case> cases = {{"a.png", 0, QImage::Format_RGB32}, {"b.png", 3, QImage::Format_Mono},
                                   {"c.bmp", 0, QImage::Format_RGB32}, {"d.bmp", 1, QImage::Format_Indexed8},
                                   {"e.jpg", 0, QImage::Format_RGB32}, {"f.jpg", 2, QImage::Format_Grayscale8},
                                   {"g.gif", 0, QImage::Format_Indexed8}};
  // The same options serve every case with only the colour choice replaced, so the file name is
  // all that tells the exporter which format to write.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    o.ColourChoice = c.colours;
    ASSERT_TRUE(ExportImageTo(Path(c.name), o));
    QImage back(QString::fromStdString(Path(c.name)));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(320, 200));
    // A two-colour picture is recognised by its palette of two entries; QImage reports 0 colours
    // for formats without a palette.
    if (c.expected == QImage::Format_Mono) {
      EXPECT_EQ(back.colorCount(), 2);
    }
  }
  EXPECT_TRUE(messages.Texts().empty());
  // Something of the line was drawn: the picture is not all white.
  QImage png(QString::fromStdString(Path("a.png")));
  bool dark = false;
  // Both loops stop at the first pixel darker than mid grey.
  for (int y = 0; y < png.height() && !dark; ++y)
    for (int x = 0; x < png.width() && !dark; ++x) dark = qGray(png.pixel(x, y)) < 128;
  EXPECT_TRUE(dark);
}

TEST_F(ImageExportTest, TooLargeAPictureIsRefusedWithTheMemoryMessage) {
  TBitmapExportOpt o;
  SheetPixelSize(841, 1189, 600, o.Width, o.Height);
  EXPECT_FALSE(ExportImageTo(Path("gross.png"), o));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kMsgBitmapMemory});
  EXPECT_FALSE(std::filesystem::exists(Path("gross.png")));
}

// A transparent area blends with what lies below it in the exported picture,
// as on the screen and in the PDF.
TEST_F(ImageExportTest, TransparentAreasAreBlended) {
  gCurrentLineStyle = -1;
  // The outline is handed over in global arrays filled from index 1, so the count is reset first
  // and raised before each store. The fifth point repeats the first and closes the rectangle.
  gPointCount = 0;
  for (auto [x, y] :
       {std::pair{20.0, 50.0}, {60.0, 50.0}, {60.0, 80.0}, {20.0, 80.0}, {20.0, 50.0}}) {
    ++gPointCount;
    gPointX[gPointCount] = x;
    gPointY[gPointCount] = y;
  }
  ASSERT_TRUE(AddPolygon(0x0000FF));
  StampNewObject(gObjectCount);
  SetTransparency(gObjectCount, 128);
  QImage picture(100, 100, QImage::Format_RGB32);
  // The rectangle covers x 20 to 60 and y 50 to 80, clear of the fixture's line, which ends at y
  // 40. The first pixel checked lies in its middle, the second 10 below its lower edge, where the
  // paper must stay white.
  RenderDrawingToExportPicture(picture);
  // (128 x 255 + 127 x 255) / 256 = 254.0; 127 x 255 / 256 = 126.5, rounded to 127.
  EXPECT_EQ(picture.pixelColor(40, 65), QColor(254, 127, 127));
  EXPECT_EQ(picture.pixelColor(40, 90), QColor(255, 255, 255));
}

TEST_F(ImageExportTest, ClipboardCopiesReadBackAndLeaveTheDrawingAlone) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_NE(clipboard, nullptr);
  ASSERT_TRUE(CopySelectionToClipboard(2));
  const QImage image = clipboard->image();
  EXPECT_EQ(image.size(), QSize(90, 40));  // 80 x 30 plus 5 pixels each side

  ASSERT_TRUE(CopySelectionToClipboard(1));
  ASSERT_NE(clipboard->mimeData(), nullptr);
  EXPECT_TRUE(clipboard->mimeData()->hasFormat("image/svg+xml"));
  EXPECT_FALSE(clipboard->mimeData()->data("image/svg+xml").isEmpty());

  ASSERT_TRUE(CopySelectionToClipboard(0));
  // Not grouped, not moved.
  EXPECT_EQ(gObjectCount, 1);
  double x1, y1, x2, y2;
  // One coordinate of each axis is enough to show a shift of the line in x or in y.
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 10);
  EXPECT_DOUBLE_EQ(y2, 40);
  const auto bytes = ReadAll(ClipboardSymbolFile());
  // Guards the range read next: byte 0 is skipped and the 13 characters of the identifier take
  // bytes 1 to 13.
  ASSERT_GT(bytes.size(), 14u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 14), "Kelvora650Sym");
  // Pasting reads back what the copy with 0 stored and adds its line to the one still in the
  // drawing, hence two.
  EXPECT_EQ(PasteOwnClipboardFormat(), 1);
  EXPECT_EQ(CountKind(kKindLine), 2);
}

}  // namespace
