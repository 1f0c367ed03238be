// Paste from the clipboard and picture import: where a bitmap, a metafile
// and the own format land and at what size, the scale of the own format, and
// damaged data refused before the drawing changes.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "commands/clipboard.h"
#include "commands/importexport.h"
#include "commands/pictureimport.h"
#include "files/symbolfile.h"
#include "kernel/images_store.h"
#include "kernel/queries.h"
#include "kernel/undo.h"
#include "platform/canvas.h"
#include "platform/filedialog.h"
#include "platform/metafile.h"
#include "platform/wmfreader.h"
#include "layers_fixture.h"
#include "state/sheets.h"
#include "state/tools.h"

namespace {

class PasteTest : public LayerCommandsTest {
 protected:
  void SetUp() override {
    LayerCommandsTest::SetUp();
    gSheetLeft = 100;
    gSheetTop = 50;
    gSheetWidth = 297;
    gSheetHeight = 210;
    gReferencePointX = gReferencePointY = 0;
  }
  void TearDown() override {
    gSheetLeft = gSheetTop = 0;
    gReferencePointX = gReferencePointY = 0;
    gZoom = 1.0;
    LayerCommandsTest::TearDown();
  }
  static void Corners(int32_t i, double c[6]) {
    if (gObjectKind[i] == kKindMetafile)
      GetMetafilePlacement(i, c[0], c[1], c[2], c[3], c[4], c[5]);
    else
      GetRasterPlacement(i, c[0], c[1], c[2], c[3], c[4], c[5]);
  }
  // A placeable metafile header of w x h units at perInch units per inch.
  static std::string Wmf(int w, int h, int perInch) {
    QByteArray b(40, '\0');
    const auto put16 = [&b](int at, int v) {
      b[at] = char(v & 0xFF);
      b[at + 1] = char((v >> 8) & 0xFF);
    };
    put16(0, 0xCDD7);
    put16(2, 0x9AC6);
    put16(10, w);
    put16(12, h);
    put16(14, perInch);
    return b.toStdString();
  }
  std::string Picture(const QString& name, int w, int h, int dpi, const char* format) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    if (dpi > 0) {
      image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
      image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    }
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(image.save(path, format));
    if (dpi == 0 && QByteArray(format) == "JPG") {
      // The writer always states a density: make it the "no unit" of a
      // picture without resolution.
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::ReadWrite));
      QByteArray bytes = f.readAll();
      const int at = bytes.indexOf(QByteArray("JFIF\0", 5));
      EXPECT_GT(at, 0);
      bytes[at + 7] = 0;
      bytes[at + 8] = 0;
      bytes[at + 9] = 1;
      bytes[at + 10] = 0;
      bytes[at + 11] = 1;
      f.seek(0);
      f.write(bytes);
    }
    return path.toStdString();
  }
  QTemporaryDir dir_;
};

TEST_F(PasteTest, ABitmapLandsAtTheSheetCornerOrTheReferencePointOnePixelPerScreenPixel) {
  TClipboardContent c;
  c.bitmap = QImage(40, 20, QImage::Format_RGB32);
  c.bitmap.fill(Qt::red);
  gZoom = 0.5;  // zoomed in: a screen pixel is half a millimetre
  const int8_t step = gCurrentUndoStep;
  ASSERT_TRUE(PasteContent(c));
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  double k[6];
  Corners(gObjectCount, k);
  EXPECT_NEAR(k[0], 100, 1e-9);
  EXPECT_NEAR(k[1], 50, 1e-9);
  EXPECT_NEAR(k[2], 120, 1e-9);
  EXPECT_NEAR(k[5], 60, 1e-9);
  EXPECT_EQ(gSelected[gObjectCount], 1);

  gReferencePointX = 30;  // world / zoom
  gReferencePointY = 40;
  ASSERT_TRUE(PasteContent(c));
  Corners(gObjectCount, k);
  EXPECT_NEAR(k[0], 15, 1e-9);
  EXPECT_NEAR(k[1], 20, 1e-9);
}

TEST_F(PasteTest, AMetafileGoesToTheSheetCornerAtItsOwnSize) {
  TClipboardContent c;
  c.metafile = Wmf(1440, 720, 1440);  // 1 x 0.5 inch
  gReferencePointX = 30;
  gReferencePointY = 40;
  ASSERT_TRUE(PasteContent(c));
  double k[6];
  Corners(gObjectCount, k);
  EXPECT_NEAR(k[0], 100, 1e-9);
  EXPECT_NEAR(k[1], 50, 1e-9);
  EXPECT_NEAR(k[2] - k[0], 25.4, 1e-9);
  EXPECT_NEAR(k[5] - k[1], 12.7, 1e-9);

  double w = 0, h = 0;
  EXPECT_TRUE(MetafileSizeMm(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30mm" height="2cm"/>)", true, w, h));
  EXPECT_DOUBLE_EQ(w, 30);
  EXPECT_DOUBLE_EQ(h, 20);
}

TEST_F(PasteTest, TheOwnFormatFromOneToHundredPastedAtOneToFiftyIsDoubled) {
  gDrawingScale = 100;
  Select({NewLine(0, 0, 20, 0)});
  gSymbolSaveFileName = dir_.filePath("krclip.tmp").toStdString();
  gClipboardCopyActive = 1;
  ASSERT_TRUE(SaveSymbolFile());
  gClipboardCopyActive = 0;
  SelectionChanged();
  gLayerScale[1] = 50;
  TClipboardContent c;
  c.ownFile = gSymbolSaveFileName;
  const int32_t before = gObjectCount;
  ASSERT_TRUE(PasteContent(c));
  ASSERT_GT(gObjectCount, before);
  ComputeSelectionExtents();
  EXPECT_NEAR(gSelectionMaxX - gSelectionMinX, 40, 1e-6);
  EXPECT_NEAR(gSelectionMinX, 100, 1e-6);
  EXPECT_NEAR(gSelectionMinY, 50, 1e-6);
  gLayerScale[1] = 0;
}

TEST_F(PasteTest, DamagedClipboardDataIsRefusedAndChangesNothing) {
  NewLine(0, 0, 1, 1);
  TClipboardContent metafile;
  metafile.metafile = "garbage that is no metafile at all, long enough";
  TClipboardContent svg;
  svg.metafile = "<html/>";
  svg.metafileIsSvg = true;
  QFile f(dir_.filePath("cut.tmp"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\x0dKelvora650Sym\xff\xff\x00\x00", 18));
  f.close();
  TClipboardContent own;
  own.ownFile = f.fileName().toStdString();
  TClipboardContent wrongHeader;
  QFile g(dir_.filePath("wrong.tmp"));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(QByteArray("\x0dSomethingElse0000000000000000", 30));
  g.close();
  wrongHeader.ownFile = g.fileName().toStdString();

  for (const TClipboardContent* c : {&metafile, &svg, &own, &wrongHeader}) {
    responder.Clear();
    const int32_t count = gObjectCount;
    const int8_t step = gCurrentUndoStep;
    EXPECT_FALSE(PasteContent(*c));
    EXPECT_EQ(gObjectCount, count);
    EXPECT_EQ(gCurrentUndoStep, step);
    ASSERT_EQ(responder.Messages().size(), 1u);
    EXPECT_EQ(responder.Messages()[0].text, kMsgClipboardDamaged);
  }
}

TEST_F(PasteTest, PictureSizeFollowsItsResolutionOrIsFittedToTheSheet) {
  struct Case {
    int w, h, dpi;
    double width, height;
  };
  const Case cases[] = {{600, 300, 0, 200, 100}, {1800, 300, 0, 297, 49.5}, {600, 300, 300, 50.8, 25.4},
                        {300, 900, 0, 70, 210}};
  for (const Case& c : cases) {
    double w = 0, h = 0;
    PictureSizeMm(c.w, c.h, c.dpi, 297, 210, w, h);
    EXPECT_NEAR(w, c.width, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(h, c.height, 1e-9) << c.w << "x" << c.h;
  }
}

TEST_F(PasteTest, ImportedPicturesTakeTheirResolutionFromTheFile) {
  struct Case {
    const char* name;
    int dpi;
    const char* format;
    double width;
  };
  const Case cases[] = {{"plain.jpg", 0, "JPG", 200}, {"dpi.png", 300, "PNG", 50.8}, {"dpi.bmp", 300, "BMP", 50.8},
                        {"dpi.jpg", 300, "JPG", 50.8}};
  for (const Case& c : cases) {
    const std::string path = Picture(c.name, 600, 300, c.dpi, c.format);
    ASSERT_TRUE(ImportPictureFile(path)) << c.name;
    double k[6];
    Corners(gObjectCount, k);
    EXPECT_NEAR(k[0], 100, 1e-9) << c.name;
    EXPECT_NEAR(k[1], 50, 1e-9) << c.name;
    EXPECT_NEAR(k[2] - k[0], c.width, 0.05) << c.name;
    EXPECT_NEAR(k[5] - k[1], c.width / 2, 0.05) << c.name;
    EXPECT_EQ(gCurrentObject, gObjectCount);
  }
}

TEST_F(PasteTest, AnUnknownOrUnreadablePictureIsRefusedWithAMessage) {
  QFile f(dir_.filePath("broken.png"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no picture");
  f.close();
  const std::pair<std::string, const char*> cases[] = {
      {dir_.filePath("drawing.xyz").toStdString(), kMsgPictureTypeUnknown},
      {f.fileName().toStdString(), "Die Datei broken.png ist keine PNG-Grafik."}};
  for (const auto& [path, text] : cases) {
    responder.Clear();
    const int8_t step = gCurrentUndoStep;
    EXPECT_FALSE(ImportPictureFile(path));
    EXPECT_EQ(gObjectCount, 0);
    EXPECT_EQ(gCurrentUndoStep, step);
    ASSERT_EQ(responder.Messages().size(), 1u);
    EXPECT_EQ(responder.Messages()[0].text, text);
  }
}


// "SVG...", "HPGL-Plotdateien..." and "DXF/DWG als Bild...": the drawing
// comes in as one metafile at its own size, shrunk onto the sheet when
// larger, as one undo step; the metafile holds its figures.
TEST_F(PasteTest, CadDrawingsComeInAsOnePictureAtTheirOwnSizeOrFittedToTheSheet) {
  const auto spit = [this](const char* name, const std::string& text) {
    QFile f(dir_.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return f.fileName().toStdString();
  };
  struct Case {
    std::string path;
    double width, height;
    std::size_t figures;
  };
  const Case cases[] = {
      // 400 plotter units are 10 mm: a 10 x 10 mm square and a circle of 5 mm.
      {spit("plot.plt", "IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;PA800,200;CI200;"), 25, 10, 2},
      // 1000 x 500 mm: three pixels a millimetre would not fit the sheet of 297 mm.
      {spit("gross.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='1000mm' height='500mm' "
                         "viewBox='0 0 1000 500'><line x1='0' y1='0' x2='1000' y2='500'/>"
                         "<text x='100' y='450' font-size='40'>Plan</text></svg>"),
       297, 148.5, 2},
  };
  for (const Case& c : cases) {
    const int32_t before = gObjectCount;
    const int8_t step = gCurrentUndoStep;
    ASSERT_TRUE(ImportCadPictureFile(c.path)) << c.path;
    ASSERT_EQ(gObjectCount, before + 1) << c.path;
    EXPECT_EQ(gObjectKind[gObjectCount], kKindMetafile);
    EXPECT_NE(gCurrentUndoStep, step);
    double k[6];
    std::string bytes;
    GetMetafile(gObjectCount, k[0], k[1], k[2], k[3], k[4], k[5], bytes);
    EXPECT_NEAR(k[0], 100, 1e-9) << c.path;
    EXPECT_NEAR(k[1], 50, 1e-9) << c.path;
    EXPECT_NEAR(k[2] - k[0], c.width, 0.01) << c.path;
    EXPECT_NEAR(k[5] - k[1], c.height, 0.01) << c.path;
    std::vector<platform::WmfPrimitive> figures;
    ASSERT_TRUE(platform::ReadWmfBytes(bytes, figures)) << c.path;
    EXPECT_GE(figures.size(), c.figures) << c.path;
  }
  // Another extension or a damaged file: a message, nothing added.
  for (const std::string& path : {spit("notiz.txt", "Text"), spit("kaputt.svg", "<svg")}) {
    responder.Clear();
    const int32_t before = gObjectCount;
    EXPECT_FALSE(ImportCadPictureFile(path)) << path;
    EXPECT_EQ(gObjectCount, before);
    EXPECT_EQ(responder.Messages().size(), 1u) << path;
  }
}

// "DXF/DWG als Bild...": a plan is as large as the sheet holds it, in
// metres, millimetres or without a unit, landscape or upright, and the same
// plan in metres and in millimetres makes the same picture (its lines as
// thin); a drawing that holds only a note comes in as that note, whole in
// the picture.
TEST_F(PasteTest, ACadPlanAsAPictureIsFittedToTheSheetWhateverItsUnit) {
  // A DXF of the given unit ($INSUNITS) and entities (groups, one a line).
  const auto dxf = [this](const char* name, int unit, const std::string& entities) {
    QFile f(dir_.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(unit) +
                             "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    f.write(text.data(), static_cast<qint64>(text.size()));
    return f.fileName().toStdString();
  };
  const auto line = [](int x1, int y1, int x2, int y2) {
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
  };
  struct Case {
    std::string path;
    double width, height;  // height 0: as the note makes it
  };
  const Case cases[] = {
      {dxf("meter.dxf", 6, line(0, 0, 4, 0) + line(4, 0, 4, 2) + line(0, 1, 4, 1)), 297, 148.5},
      {dxf("millimeter.dxf", 4, line(0, 0, 40, 0) + line(40, 0, 40, 20)), 297, 148.5},
      {dxf("meter-in-mm.dxf", 4, line(0, 0, 4000, 0) + line(4000, 0, 4000, 2000) + line(0, 1000, 4000, 1000)),
       297, 148.5},
      {dxf("hoch.dxf", 0, line(0, 0, 2, 0) + line(2, 0, 2, 4)), 105, 210},
      {dxf("notiz.dxf", 4, "0\nMTEXT\n8\n0\n10\n5\n20\n5\n40\n2.5\n1\nHinweis\n"), 297, 0},
  };
  // The dark pixels of each plan's picture shown 400 x 200 pixels.
  const auto drawn = [](const std::string& bytes) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      platform::Canvas canvas(image);
      EXPECT_TRUE(platform::PlayMetafile(canvas, bytes, 0, 0, 400, 200));
    }
    std::vector<QPoint> dark;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x)
        if (qGray(image.pixel(x, y)) < 128) dark.emplace_back(x, y);
    return dark;
  };
  std::vector<std::vector<QPoint>> plans;
  for (const Case& c : cases) {
    responder.Clear();
    platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
      EXPECT_EQ(r.title, "DXF/DWG als Bild importieren");
      chosen = c.path;
      return true;
    });
    const int32_t before = gObjectCount;
    DXFDWGalsBild1Click();
    platform::SetFileDialogResponder(nullptr);
    EXPECT_EQ(responder.Texts(), std::vector<std::string>{}) << c.path;
    ASSERT_EQ(gObjectCount, before + 1) << c.path;
    double k[6];
    std::string bytes;
    GetMetafile(gObjectCount, k[0], k[1], k[2], k[3], k[4], k[5], bytes);
    EXPECT_NEAR(k[2] - k[0], c.width, 0.01) << c.path;
    if (c.height > 0) {
      EXPECT_NEAR(k[5] - k[1], c.height, 0.01) << c.path;
      plans.push_back(drawn(bytes));
      continue;
    }
    // The note's letters fill the picture from its left to its right edge,
    // shown at its own proportions.
    EXPECT_GT(k[5] - k[1], 20) << c.path;
    const int high = static_cast<int>(std::lround(400 * (k[5] - k[1]) / (k[2] - k[0])));
    QImage shown(400, high, QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
      platform::Canvas canvas(shown);
      ASSERT_TRUE(platform::PlayMetafile(canvas, bytes, 0, 0, 400, high)) << c.path;
    }
    int left = 400, right = -1, top = high, bottom = -1;
    for (int y = 0; y < high; ++y)
      for (int x = 0; x < 400; ++x)
        if (qGray(shown.pixel(x, y)) < 128)
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_LT(left, 40) << c.path;
    EXPECT_GT(right, 360) << c.path;
    EXPECT_LT(top, high / 4) << c.path;
    EXPECT_GT(bottom, high * 3 / 4) << c.path;
  }
  // The plan of 4 x 2 metres and its twin in millimetres.
  ASSERT_EQ(plans.size(), 4u);
  EXPECT_FALSE(plans[0].empty());
  EXPECT_EQ(plans[0].size(), plans[2].size());
  EXPECT_TRUE(plans[0] == plans[2]);
}

}  // namespace
