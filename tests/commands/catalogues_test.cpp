// The catalogues of the side panels: short names, accepted symbol headers,
// bounded previews, listings that never change the folder, symbol insertion
// with "Anpassen" and the insertion points, texture sizes and turns, the
// transparency byte, and hatches and textures dropped onto a shape.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "commands/catalogues.h"
#include "files/symbolfile.h"
#include "kernel/hatchnames.h"
#include "kernel/queries.h"
#include "kernel/undo.h"
#include "layers_fixture.h"
#include "platform/wmfwriter.h"
#include "support/named_pipe.h"
#include "tools/areatool.h"

namespace {

// Each test runs on its own fixture object, so dir_ starts as an empty folder and is removed with
// the files in it. The helpers write the catalogue files byte by byte, which lets a test put
// damaged ones beside sound ones.
class CatalogueTest : public LayerCommandsTest {
 protected:
  // The file closes when f goes out of scope, so the bytes are on disk before the caller uses the
  // returned path. A failed open is reported but does not end the test.
  std::string Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path.toStdString();
  }
  // A symbol file's head: the header text, a preview of the given length
  // field and the preview bytes themselves.
  static QByteArray Head(const char* header, uint32_t lengthField, const QByteArray& preview) {
    QByteArray b;
    // The header is stored as a length byte, always 13 here, followed by its characters without a
    // terminator.
    b.append(char(13));
    // Exactly 13 bytes are read from the pointer, so a header passed in must not be shorter than
    // that.
    b.append(header, 13);
    // The length field is independent of preview.size(), so a test can announce more bytes than
    // follow. It is written in the byte order of the machine running the test.
    b.append(reinterpret_cast<const char*>(&lengthField), 4);
    b.append(preview);
    return b;
  }
  static QByteArray Bmp(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
  }
  // Hidden files are included so that a leftover dot file would show up too, and sorting by name
  // makes two listings comparable with ==.
  QStringList FolderContents() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  QTemporaryDir dir_;
};

TEST_F(CatalogueTest, LongNamesShowTheirFirstSixAndLastFiveCharacters) {
  // 14 characters are the first length to be shortened: six, two dots and five make 13 again. The
  // umlaut case has 14 characters but more bytes in UTF-8, so counting or cutting by bytes would
  // fail it.
  const std::pair<const char*, const char*> cases[] = {
      {"Badewanne1234", "Badewanne1234"},  // 13 characters stay whole
      {"Badewanne12345", "Badewa..12345"},
      {"Waschbeckenunterschrank", "Waschb..hrank"},
      {"Türöffnungsmaß", "Türöff..gsmaß"},
      {"", ""}};
  for (const auto& [name, shown] : cases) EXPECT_EQ(ShortCatalogueName(name), shown) << name;
  EXPECT_EQ(CatalogueEntryName("/a/b/Wanne.KRS"), "Wanne");
}

TEST_F(CatalogueTest, ListingTakesTheAcceptedHeadersAndLeavesTheFolderAsItWas) {
  const QByteArray bmp = Bmp(64, 64);
  // These nine become s0.KRS to s8.KRS; with det.DET they make the ten entries expected below.
  // other.KRS is well formed and drops out only because of its header.
  const char* accepted[] = {"KelvoraSymbol", "Kelvora300Sym", "Kelvora400Sym", "Kelvora450Sym", "Kelvora500Sym",
                            "Kelvora550Sym", "Kelvora600Sym", "Kelvora650Sym", "varnex Detail"};
  int k = 0;
  for (const char* header : accepted) Write(QString("s%1.KRS").arg(k++), Head(header, bmp.size(), bmp));
  Write("other.KRS", Head("Kelvora700Sym", bmp.size(), bmp));
  Write("det.DET", Head("varnex Detail", bmp.size(), bmp));
  Write("text.txt", "hello");
  Write("Symbole.krk", "packed");
  const QStringList before = FolderContents();
  const QString cwd = QDir::currentPath();

  const auto entries = ListSymbolCatalogue(dir_.path().toStdString());
  ASSERT_EQ(entries.size(), 10u);
  for (const auto& e : entries) {
    EXPECT_EQ(e.state, TCatalogueEntryState::Listed);
    EXPECT_EQ(CatalogueEntryName(e.path).find("other"), std::string::npos);
  }
  // The previews are decoded before the folder is compared again, so the check that nothing was
  // added covers listing and previewing alike.
  for (const auto& e : entries) EXPECT_FALSE(SymbolPreview(e.path).isNull()) << e.path;
  EXPECT_EQ(FolderContents(), before);
  // The working directory is checked as well, since a temporary picture written under a relative
  // name would land there and not in dir_.
  EXPECT_FALSE(QFile::exists(QDir(cwd).filePath("symbol.bmp")));
  EXPECT_TRUE(ListSymbolCatalogue(dir_.filePath("missing").toStdString()).empty());
}

TEST_F(CatalogueTest, APreviewLengthBeyondTheFileOrTheLimitGivesNoPreview) {
  const QByteArray bmp = Bmp(8, 8);
  // Three ways to fail: a length near the 32-bit limit, a length 100 bytes past the end of the
  // file, and a correct length over bytes that are no picture.
  const std::string cases[] = {Write("long.KRS", Head("Kelvora650Sym", 0xFFFFFFF0u, bmp)),
                               Write("cut.KRS", Head("Kelvora650Sym", bmp.size() + 100, bmp)),
                               Write("junk.KRS", Head("Kelvora650Sym", 5, "abcde"))};
  for (const std::string& path : cases) {
    // A bad preview does not remove the symbol from the list. All three files exist before the
    // loop starts, so the count is 3 in each round.
    EXPECT_EQ(ListSymbolCatalogue(dir_.path().toStdString()).size(), 3u);
    EXPECT_TRUE(SymbolPreview(path).isNull()) << path;
  }
}

// A metafile in the catalogue shows what it draws, stretched into the tile
// with a white margin; one that cannot be read gives a white tile.
TEST_F(CatalogueTest, AMetafilePreviewShowsItsDrawingAndADamagedOneStaysWhite) {
  platform::WmfGenerator metafile(200, 100, 20.0, 10.0);
  {
    // The inner block ends the painter before Bytes() is called; the recording is complete only
    // once painting has finished.
    QPainter painter(&metafile);
    painter.fillRect(0, 0, 200, 100, Qt::black);
  }
  const QByteArray drawn = QByteArray::fromStdString(metafile.Bytes());
  const QImage preview = SymbolPreview(Write("plan.WMF", drawn));
  ASSERT_EQ(preview.size(), QSize(64, 64));
  // The centre lies in the black drawing and the corner in the margin, so the two pixels tell a
  // stretched picture from a blank or a completely filled tile.
  EXPECT_EQ(QColor(preview.pixel(32, 32)), QColor(Qt::black));
  EXPECT_EQ(QColor(preview.pixel(0, 0)), QColor(Qt::white));
  // The damaged cases are plain text, a real metafile cut after 30 bytes, and a path where no file
  // exists.
  for (const std::string& path : {Write("kaputt.wmf", "kein Metafile"), Write("kurz.WMF", drawn.left(30)),
                                  dir_.filePath("fehlt.WMF").toStdString()}) {
    const QImage white = SymbolPreview(path);
    ASSERT_EQ(white.size(), QSize(64, 64)) << path;
    EXPECT_EQ(QColor(white.pixel(32, 32)), QColor(Qt::white)) << path;
  }
}

TEST_F(CatalogueTest, InsertionPointsPutTheirCornerOnTheDropPoint) {
  struct Case {
    TInsertionPoint point;
    double dx, dy;
  };
  // Extents 0..20 by 0..10, drop point (100, 50).
  const Case cases[] = {{TInsertionPoint::Centre, 90, 45},
                        {TInsertionPoint::TopLeft, 100, 50},
                        {TInsertionPoint::TopRight, 80, 50},
                        {TInsertionPoint::BottomRight, 80, 40},
                        {TInsertionPoint::BottomLeft, 100, 40}};
  for (const Case& c : cases) {
    double dx = 0, dy = 0;
    InsertionMove(c.point, 100, 50, 0, 0, 20, 10, dx, dy);
    EXPECT_DOUBLE_EQ(dx, c.dx);
    EXPECT_DOUBLE_EQ(dy, c.dy);
  }
}

TEST_F(CatalogueTest, AdjustedSymbolFromScaleFiftyIsHalvedOnALayerAtOneHundred) {
  gDrawingScale = 50;
  Select({NewLine(0, 0, 20, 0), NewLine(0, 0, 0, 10)});
  gSymbolSaveFileName = dir_.filePath("Wanne.KRS").toStdString();
  ASSERT_TRUE(SaveSymbolFile());
  // The store is emptied after saving, so what the loop inserts can come only from the file.
  ClearDrawing();
  InitObjectStore();
  gCurrentUndoStep = 1;
  gDrawingScale = 100;

  for (const uint8_t adjust : {1, 0}) {
    gSymbolAdjustScale = adjust;
    const int32_t before = gObjectCount;
    const int8_t step = gCurrentUndoStep;
    ASSERT_TRUE(InsertCatalogueSymbol(gSymbolSaveFileName, 100, 50, TInsertionPoint::BottomRight));
    EXPECT_EQ(gCurrentUndoStep, step + 1);
    ComputeSelectionExtents();
    // With adjustment the width of 20 becomes 20 * 50 / 100 = 10; without it the stored size is
    // kept.
    const double size = adjust ? 10.0 : 20.0;
    // The measurement relies on the inserted objects being left selected. BottomRight puts their
    // largest x and y on the drop point, whichever size they have.
    EXPECT_NEAR(gSelectionMaxX, 100, 1e-6);
    EXPECT_NEAR(gSelectionMaxY, 50, 1e-6);
    EXPECT_NEAR(gSelectionMaxX - gSelectionMinX, size, 1e-6);
    EXPECT_GT(gObjectCount, before);
    SelectionChanged();
  }
  // The setting is global and the last round leaves it at 0.
  gSymbolAdjustScale = 1;
}

TEST_F(CatalogueTest, AnUnreadableSymbolInsertsNothing) {
  const std::string path = Write("bad.KRS", Head("NotASymbol123", 0, ""));
  EXPECT_FALSE(InsertCatalogueSymbol(path, 10, 10, TInsertionPoint::Centre));
  EXPECT_EQ(ExistingCount(), 0);
}

TEST_F(CatalogueTest, HatchFileNamesAreCleaned) {
  // In the first two cases a dot before the extension becomes an underscore, slash, backslash and
  // question mark become hyphens, and an asterisk becomes an x. The extension's own dot stays.
  const std::pair<const char*, const char*> cases[] = {{"a.b/c.TSC", "a_b-c.TSC"},
                                                       {"x\\y?z*.TSC", "x-y-zx.TSC"},
                                                       {"Ziegel", "Ziegel"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(clrschraffurbezeichnung(in), out);
  Write("Ziegel()12345678.TSC", "0123456789");
  Write("Fremd()87654321.TSC", "0123456789");
  Write("Beton()12345678.TSC", "0123456789");
  // Only files whose digits after "()" equal the second argument are listed, so Fremd is missing.
  // The names come back without that suffix and sorted, although Ziegel was written first.
  EXPECT_EQ(ListHatchCatalogue(dir_.path().toStdString(), "12345678"),
            (std::vector<std::string>{"Beton", "Ziegel"}));
}

TEST_F(CatalogueTest, TexturesBetweenEightAndTenTwentyFourPixelsWideAreListed) {
  // The widths sit on both sides of each limit. The height of 4 shows that only the width is held
  // to the minimum of 8.
  for (int w : {7, 8, 1024, 1025}) {
    QImage image(w, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir_.filePath(QString("t%1.png").arg(w))));
  }
  Write("broken.jpg", "not a picture");
  // A drawing under a picture's name is no texture (its <image> would fetch other files).
  Write("zeichnung.png",
        "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' "
        "height='64'/></svg>");
  FillTextureCatalogue(dir_.path().toStdString());
  std::vector<std::string> names;
  for (const auto& e : gTextureCatalogue) {
    names.push_back(CatalogueEntryName(e.file));
    EXPECT_TRUE(e.picture.isNull());  // decoded only when shown
  }
  // The order is that of text, not of numbers: "t1024" comes before "t8", which is why index 0
  // below is the picture 1024 pixels wide.
  EXPECT_EQ(names, (std::vector<std::string>{"t1024", "t8"}));
  EXPECT_EQ(TexturePicture(0).width(), 1024);
  // The catalogue and its index are globals that outlive the fixture and would still name files of
  // the removed folder.
  gTextureCatalogue.clear();
  gTextureCatalogueIndex = -1;
}

// The catalogues list and open regular files only: a named pipe of a
// symbol's, pattern's, texture's or library's name, or a link to one, is
// passed over and never opened (the open would wait for a writer).
TEST_F(CatalogueTest, CataloguesPassOverNamedPipes) {
  const QByteArray bmp = Bmp(8, 8);
  Write("Tisch.KRS", Head("Kelvora650Sym", bmp.size(), bmp));
  Write("Holz()12345678.TSC", "0123456789");
  QImage tile(16, 16, QImage::Format_RGB32);
  tile.fill(Qt::gray);
  ASSERT_TRUE(tile.save(dir_.filePath("Kies.png")));
  // The pipes are kept alive to the end of the test, because the last check asks each one whether
  // it was ever opened.
  std::vector<std::unique_ptr<NamedPipe>> pipes;
  for (const char* name : {"Rohr.KRS", "Rohr.WMF", "Rohr()12345678.TSC", "Rohr.png", "Symbole.krk"}) {
    pipes.push_back(std::make_unique<NamedPipe>(dir_.filePath(name).toStdString()));
    ASSERT_TRUE(pipes.back()->Made()) << name;
    // The link target is a bare name, which resolves against the folder holding the link.
    QFile::link(name, dir_.filePath(QString("Link ") + name));
  }
  const std::string folder = dir_.path().toStdString() + "/";
  const auto symbols = ListSymbolCatalogue(folder);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(CatalogueEntryName(symbols[0].path), "Tisch");
  // The preview is asked for by path here, so it has to refuse the pipe itself instead of relying
  // on the listing having left it out.
  EXPECT_TRUE(SymbolPreview(folder + "Rohr.KRS").isNull());
  EXPECT_EQ(ListHatchCatalogue(folder, "12345678"), std::vector<std::string>{"Holz"});
  FillTextureCatalogue(folder);
  ASSERT_EQ(gTextureCatalogue.size(), 1u);
  EXPECT_EQ(CatalogueEntryName(gTextureCatalogue[0].file), "Kies");
  gTextureCatalogue.clear();
  gTextureCatalogueIndex = -1;
  // A pipe named like the library is named once, however often the
  // catalogue looks.
  responder.Clear();
  UnpackCatalogueLibrary(0, folder);
  UnpackCatalogueLibrary(0, folder);
  ASSERT_EQ(responder.Texts().size(), 1u);
  EXPECT_NE(responder.Texts()[0].find("Symbole.krk\" ist keine Datei"), std::string::npos) << responder.Texts()[0];
  for (const auto& pipe : pipes) EXPECT_FALSE(pipe->Opened());
}

TEST_F(CatalogueTest, TextureTurnAndTransparencyByte) {
  // Turns go to the nearest multiple of 90 and ties to the even multiple: 135 / 90 = 1.5 gives
  // 180, and 225 / 90 = 2.5 gives 180 as well. 400 would round to 360 but ends at 270.
  const std::pair<double, int> turns[] = {{100, 90}, {135, 180}, {45, 0}, {-200, -180}, {225, 180}, {400, 270}};
  for (const auto& [in, out] : turns) EXPECT_EQ(RoundTextureRotation(in), out) << in;
  // The byte falls as the percentage rises, from 253 at 1 to 1 at 100. Zero percent stands apart
  // with byte 0, so full transparency must not reach 0 as well.
  const std::pair<int, int> bytes[] = {{100, 1}, {1, 253}, {0, 0}, {50, 128}};
  for (const auto& [p, b] : bytes) EXPECT_EQ(TransparencyByteForPercent(p), b) << p;
}

TEST_F(CatalogueTest, AHatchDropFillsThePickedShapeOnlyAndALineStaysAsItWas) {
  const int32_t other = NewSquare(100, 100, 10);
  const int32_t square = NewSquare(0, 0, 20);
  const int32_t line = NewLine(50, 0, 60, 0);
  Select({other});
  const int8_t step = gCurrentUndoStep;
  const int32_t changed = DropFillAt(0, 10, "Ziegel");
  // The checks follow the returned index, not square, so they hold even if the filled shape sits
  // at another place in the store.
  ASSERT_GT(changed, 0);
  std::string hatch;
  GetHatchName(changed, hatch);
  // Only the first six characters are compared, which allows the stored hatch name to carry a
  // suffix.
  EXPECT_EQ(hatch.substr(0, 6), "Ziegel");
  EXPECT_LT(GetLineStyle(changed), 0);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_EQ(gSelectionPresent, 0);
  // The shape selected before the drop was not filled.
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || i == changed || gObjectKind[i] != kKindPolygon) continue;
    std::string h;
    GetHatchName(i, h);
    EXPECT_TRUE(h.empty()) << i;
  }
  (void)square;
  (void)line;

  const int8_t afterHatch = gCurrentUndoStep;
  // The point lies on the line from (50, 0) to (60, 0). A line takes no fill, so the drop returns
  // 0 and opens no undo step.
  EXPECT_EQ(DropFillAt(55, 0, "Ziegel"), 0);
  EXPECT_EQ(gCurrentUndoStep, afterHatch);
  EXPECT_EQ(gDrawingMode, 100);
  // The running flag must be cleared after a drop that changed nothing, too.
  EXPECT_EQ(gCatalogueDropRunning, 0);
}

}  // namespace
