// The PDF writer: a drawing printed into a PDF file through our own writer
// reads back (pdftoppm) as the same drawing printed through Qt's PDF writer,
// the file is sound for the reader, pages and paper come out as laid out, a
// grey print stays grey, a file that cannot be begun or is aborted leaves
// nothing behind, and a disk that fails leaves the old file as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <random>

#include "platform/canvas.h"
#include "platform/pdfdevice.h"
#include "platform/printer.h"
#include "support/faultydisk.h"
#include "support/pdf_pages.h"

using namespace platform;

namespace {

constexpr int kDpi = 300;
constexpr double kPaperW = 105, kPaperH = 148, kMargin = 5;  // A6 with a 5 mm margin

using pdfpages::PixelsWithoutMatch;
using pdfpages::Render;
using pdfpages::Rendered;
using pdfpages::Tool;

QString Info(const std::string& pdf) {
  QProcess p;
  p.start(QString::fromStdString(Tool("pdfinfo")), {QString::fromStdString(pdf)});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// A transparent area as the renderer sends it to a printer: its shape
// painted into a picture of its box with the rest cleared, blended in.
void TransparentArea(Canvas& c, int left, int top, ColourRef colour) {
  QImage picture(300, 200, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(colour));
    const QPoint shape[] = {{0, 0}, {299, 60}, {200, 199}, {10, 150}};
    p.drawPolygon(shape, 4);
  }
  c.DrawImageAlpha(left, top, left + 300, top + 200, picture, 128, true);
}

// Lines thin, wide and dashed, an arc, a filled polygon, a circle, a
// transparent area over a fill, pictures stretched and turned, in one colour
// and with an alpha ramp, a hatched and a tiled fill, a clipped figure and a
// text: the calls the renderer makes.
void DrawFixture(Canvas& c) {
  c.SetPen(0x000000, 1);
  c.MoveTo(50, 50);
  c.LineTo(1050, 50);
  c.SetPen(0x0000FF, 12);
  c.MoveTo(50, 100);
  c.LineTo(600, 400);
  c.SetPen(0xFF0000, 1, PenStyle::Dash);
  const std::vector<Point> dashed = {{650, 100}, {1000, 100}, {1000, 300}, {700, 350}};
  c.Polyline(dashed);
  c.SetPen(0x008000, 6);
  c.Arc(100, 420, 500, 820, 500, 620, 100, 620);  // the upper half
  c.SetPen(0x000000, 3);
  c.SetBrushSolid(0x00FFFF);
  const std::vector<Point> polygon = {{600, 450}, {1000, 480}, {900, 800}, {650, 700}};
  c.Polygon(polygon);
  c.SetBrushClear();
  c.Ellipse(120, 850, 420, 1150);
  c.SetBrushSolid(0xFF8000);
  c.SetPen(0, 1, PenStyle::Clear);
  c.Rectangle(600, 850, 800, 1100);
  TransparentArea(c, 650, 900, 0x0000FF);
  // Blocks of 16 picture pixels: Qt's writer keeps pictures as JPEG, which
  // holds such blocks without visible loss.
  QImage checker(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checker.setPixel(x, y, (x / 16 + y / 16) % 2 ? qRgb(255, 0, 255) : qRgb(0, 128, 0));
  c.StretchDraw(100, 1200, 340, 1440, checker);
  QImage solid(8, 8, QImage::Format_RGB32);  // a picture in one colour
  solid.fill(qRgb(0, 0, 255));
  c.StretchDraw(450, 900, 550, 1000, solid);
  QImage ramp(16, 4, QImage::Format_ARGB32);  // one colour, its alpha rising to the right
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) ramp.setPixel(x, y, qRgba(255, 0, 0, x * 17));
  c.DrawImageAlpha(450, 1020, 578, 1100, ramp, 255, true);
  c.PlgBlt(checker, {600, 1200}, {800, 1300}, {500, 1400});
  c.SetPen(0x000000, 1);
  c.SetBkMode(BkMode::Transparent);
  c.SetBrushHatch(HatchStyle::DiagCross, 0x800080);
  c.Rectangle(850, 1150, 1050, 1350);
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(qRgb(255, 255, 0));
  for (int k = 0; k < 8; ++k) tile.setPixel(k, 3, qRgb(0, 0, 160));
  c.SetBrushPattern(tile);
  c.Rectangle(850, 1400, 1050, 1600);
  c.Save();
  c.SetClipRect(100, 1500, 400, 1600);
  c.SetBrushSolid(0x404040);
  c.Ellipse(100, 1450, 400, 1650);
  c.Restore();
  c.ClearClip();
  FontSpec font;
  font.face = "DejaVu Sans";
  font.height = -60;
  c.SetFont(font);
  c.SetTextColour(0x000080);
  c.TextOut(450, 1555, "Kelvora 12");
}

class PdfDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

  // The printer as printing sets it up, printing into the PDF file.
  std::unique_ptr<Printer> PdfPrinter(const std::string& file) const {
    auto printer = std::make_unique<Printer>();
    printer->SetPdfFile(file);
    printer->SetPaperSize(kPaperW, kPaperH);
    printer->SetMargins(kMargin);
    printer->SetResolution(kDpi);
    return printer;
  }

  QTemporaryDir dir_;
};

// The pixels darker than half within area: how many, their centre and the
// darkest colour.
struct Ink {
  int pixels = 0;
  double x = 0, y = 0;
  QColor darkest = Qt::white;
};
Ink InkIn(const QImage& page, const QRect& area) {
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (qGray(p) >= 128) continue;
      ++ink.pixels;
      ink.x += x;
      ink.y += y;
      if (qGray(p) < qGray(ink.darkest.rgb())) ink.darkest = QColor(p);
    }
  if (ink.pixels > 0) {
    ink.x /= ink.pixels;
    ink.y /= ink.pixels;
  }
  return ink;
}

TEST_F(PdfDeviceTest, DrawingReadsBackAsThroughQtsWriter) {
  // The old way: the canvas on Qt's printer printing into a PDF file.
  const std::string before = Path("qt.pdf"), after = Path("own.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(before));
    printer.setPageSize(QPageSize(QSizeF(kPaperW, kPaperH), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter);
    printer.setResolution(kDpi);
    Canvas canvas(printer);
    ASSERT_TRUE(canvas.IsActive());
    DrawFixture(canvas);
  }
  auto printer = PdfPrinter(after);
  ASSERT_TRUE(printer->BeginDoc("Probe"));
  ASSERT_EQ(printer->PageCanvas()->Width(), printer->PageWidth());
  DrawFixture(*printer->PageCanvas());
  ASSERT_TRUE(printer->EndDoc());

  // Every opacity the file sets lies within 0..1, also after a clip ended.
  QFile file(QString::fromStdString(after));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString bytes = QString::fromLatin1(file.readAll());
  const QRegularExpression opacity("/(?:ca|CA) (-?[0-9.]+)");
  int opacities = 0;
  for (auto it = opacity.globalMatch(bytes); it.hasNext(); ++opacities) {
    const double value = it.next().captured(1).toDouble();
    EXPECT_TRUE(value >= 0 && value <= 1) << value;
  }
  EXPECT_GE(opacities, 4);

  // Read at 150 dpi, half the device's resolution: one read pixel is 0.17 mm.
  constexpr int kRead = 150;
  const Rendered old = Render(before, 1, kRead), own = Render(after, 1, kRead);
  ASSERT_FALSE(old.page.isNull());
  ASSERT_FALSE(own.page.isNull());
  EXPECT_TRUE(own.errors.isEmpty()) << own.errors.toStdString();
  ASSERT_EQ(own.page.size(), old.page.size());
  const double offset = printer->PhysicalOffsetX();
  auto read = [&](int left, int top, int right, int bottom) {  // device pixels -> read pixels, widened by 2
    return QRect(QPoint(int((left + offset) / 2) - 2, int((top + offset) / 2) - 2),
                 QPoint(int((right + offset) / 2) + 2, int((bottom + offset) / 2) + 2));
  };
  // The pictures are left out: Qt's writer keeps them as JPEG, with losses
  // at their edges (their colours are checked below). The text is written as
  // the outlines of its glyphs where Qt's writer embeds the font, which the
  // reader places and weighs by its own hinting.
  const QRect pictures = read(95, 1190, 810, 1510), text = read(440, 1545, 780, 1630);
  // Hatches are written as the cells of pixels the screen shows, where Qt's
  // writer strokes lines across the cell: a pixel at the fill's corner may differ.
  const QRect leftOut = pictures.united(text);
  EXPECT_LE(PixelsWithoutMatch(own.page, old.page, own.page.rect(), leftOut, 1), 2);
  EXPECT_LE(PixelsWithoutMatch(old.page, own.page, own.page.rect(), leftOut, 1), 2);
  // The text: as much ink, in the text's colour, around the same centre.
  const Ink inkOld = InkIn(old.page, text), inkOwn = InkIn(own.page, text);
  EXPECT_GT(inkOld.pixels, 500);
  EXPECT_NEAR(inkOwn.pixels, inkOld.pixels, inkOld.pixels * 0.15);  // the reader's hinting thins the font's stems
  EXPECT_NEAR(inkOwn.x, inkOld.x, 1.0);
  EXPECT_NEAR(inkOwn.y, inkOld.y, 1.0);
  EXPECT_EQ(inkOwn.darkest, QColor(128, 0, 0));

  // And the drawing is there at its places and in its colours (5 mm margin,
  // 300 device pixels an inch, read at 150 dpi: half a device pixel).
  const QImage& page = own.page;
  auto at = [&](int x, int y) {  // device pixel -> read pixel
    return page.pixelColor(static_cast<int>((x + kMargin / 25.4 * kDpi) / 2),
                           static_cast<int>((y + kMargin / 25.4 * kDpi) / 2));
  };
  EXPECT_EQ(at(800, 600), QColor(255, 255, 0));         // the polygon's fill
  EXPECT_EQ(at(720, 860), QColor(0, 128, 255));         // the fill beside the transparent area
  const QColor blended = at(740, 1000);                  // the transparent area over it
  EXPECT_NEAR(blended.red(), 127, 8);
  EXPECT_NEAR(blended.green(), 64, 8);
  EXPECT_NEAR(blended.blue(), 127, 8);
  EXPECT_EQ(at(500, 950), QColor(0, 0, 255));          // the picture in one colour
  EXPECT_GT(at(460, 1060).green(), 200);                 // the alpha ramp: faint on the left
  EXPECT_LT(at(570, 1060).green(), 40);                  // and full on the right
  EXPECT_EQ(at(130, 1230), QColor(0, 128, 0));          // the image's first pixel
  EXPECT_EQ(at(190, 1230), QColor(255, 0, 255));        // and its second
  EXPECT_EQ(at(250, 1550), QColor(64, 64, 64));         // the clipped ellipse inside the clip
  EXPECT_EQ(at(250, 1480), QColor(Qt::white));          // and outside
  EXPECT_EQ(at(300, 40), QColor(Qt::white));
}

TEST_F(PdfDeviceTest, PagesAndPaperAsLaidOut) {
  const std::string file = Path("pages.pdf");
  auto printer = PdfPrinter(file);
  printer->SetLandscape(true);
  ASSERT_TRUE(printer->BeginDoc("Zwei Seiten"));
  Canvas& c = *printer->PageCanvas();
  c.SetPen(0x000000, 30);
  c.MoveTo(0, 0);
  c.LineTo(300, 0);
  ASSERT_TRUE(printer->NewPage());
  c.SetBrushSolid(0x0000FF);
  c.Rectangle(0, 0, 100, 100);
  ASSERT_TRUE(printer->EndDoc());
  const QString info = Info(file);
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+420 x 297 pts"))) << info.toStdString();  // A6 across
  EXPECT_TRUE(info.contains("Zwei Seiten")) << info.toStdString();
  // The second page holds the red square at the printable page's corner, the
  // first page does not; the first holds the line.
  const QImage first = Render(file, 1, 72).page, second = Render(file, 2, 72).page;
  ASSERT_EQ(second.width(), 420);
  const int corner = static_cast<int>(kMargin / 25.4 * 72) + 2;
  EXPECT_EQ(second.pixelColor(corner + 5, corner + 5), QColor(255, 0, 0));
  EXPECT_EQ(first.pixelColor(corner + 5, corner + 5), QColor(Qt::white));
  EXPECT_EQ(first.pixelColor(corner + 30, corner - 1), QColor(Qt::black));
}

TEST_F(PdfDeviceTest, PicturesReadBackPixelForPixel) {
  // One device pixel a point. Pictures of up to 256 colours go as indices
  // into their palette, in runs when runs halve them (runs of every length,
  // short pieces between them) and through zlib otherwise (noise of 200
  // colours); pictures of more colours as RGB through zlib (noise); in the
  // formats the pictures come in.
  std::mt19937 rng(11);
  std::vector<QRgb> colours(200);
  for (QRgb& c : colours) c = 0xFF000000u | (rng() & 0xFFFFFF);
  QImage runs(300, 40, QImage::Format_RGB32), few(300, 40, QImage::Format_RGB32), noise(300, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 300;) {
      const int length = y < 20 ? 1 + static_cast<int>(rng() % 300) : 1 + static_cast<int>(rng() % 5);
      const int grey = static_cast<int>(rng() % 4) * 85;
      const QRgb colour = rng() % 3 ? qRgb(grey, grey, grey) : colours[rng() % colours.size()];
      for (int k = 0; k < length && x < 300; ++k, ++x) runs.setPixel(x, y, colour);
    }
    for (int x = 0; x < 300; ++x) {
      few.setPixel(x, y, colours[rng() % colours.size()]);
      noise.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
    }
  }
  const std::string file = Path("pictures.pdf");
  PdfPageGeometry g;
  g.paperWidthPt = g.width = 300;
  g.paperHeightPt = g.height = 160;
  {
    PdfDevice device(file, g, "Bilder");
    ASSERT_TRUE(device.IsOpen());
    {
      Canvas c(device);
      c.DrawImage(0, 0, runs);
      c.DrawImage(0, 40, runs.convertToFormat(QImage::Format_RGB888));
      c.DrawImage(0, 80, few.convertToFormat(QImage::Format_RGB888));
      c.DrawImage(0, 120, noise.convertToFormat(QImage::Format_ARGB32));
    }
    ASSERT_TRUE(device.Finish());
  }
  // Read at four pixels a picture pixel, where the reader no longer smooths:
  // the centre of each 4 x 4 block is the picture's pixel.
  const Rendered read = Render(file, 1, 288);
  ASSERT_EQ(read.page.size(), QSize(1200, 640));
  EXPECT_TRUE(read.errors.isEmpty()) << read.errors.toStdString();
  int differ = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 300; ++x)
      differ += read.page.pixel(4 * x + 2, 4 * y + 2) != (y < 80 ? runs : y < 120 ? few : noise).pixel(x, y % 40);
  EXPECT_EQ(differ, 0);
}

TEST_F(PdfDeviceTest, AGreyPrintChosenInThePrintDialogStaysGrey) {
  const std::string file = Path("grey.pdf");
  auto printer = PdfPrinter(file);
  printer->Device().setColorMode(QPrinter::GrayScale);
  ASSERT_TRUE(printer->BeginDoc("Grau"));
  printer->PageCanvas()->SetBrushSolid(0x0000FF);
  printer->PageCanvas()->Rectangle(0, 0, 300, 300);
  ASSERT_TRUE(printer->EndDoc());
  const QImage page = Render(file, 1, 72).page;
  ASSERT_FALSE(page.isNull());
  const QColor c = page.pixelColor(30, 30);
  EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue() && c.red() < 200) << c.name().toStdString();
}

TEST_F(PdfDeviceTest, FailedOrAbortedDocumentsLeaveNoFile) {
  // A folder that does not exist: the document cannot begin.
  auto missing = PdfPrinter(Path("fehlt/out.pdf"));
  EXPECT_FALSE(missing->BeginDoc("x"));
  EXPECT_FALSE(missing->Printing());
  EXPECT_EQ(missing->FailureReason(), "Der Ordner existiert nicht.");
  // An aborted document leaves no half-written file behind.
  const std::string file = Path("aborted.pdf");
  auto printer = PdfPrinter(file);
  ASSERT_TRUE(printer->BeginDoc("x"));
  printer->PageCanvas()->Rectangle(0, 0, 10, 10);
  printer->Abort();
  EXPECT_FALSE(printer->Printing());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

// A print into a file that already exists, on a disk that fails while the
// document is written, synced, closed or renamed: the print reports the
// failure and why, and the old file stays whole, with no temporary file;
// through our writer and through Qt's (a grey print) alike.
TEST_F(PdfDeviceTest, AFailingDiskLeavesTheOldFileWhole) {
  const std::string file = Path("plan.pdf");
  struct Case {
    const char* name;
    void (*arm)(FaultyDisk&, const std::string& file);
    const char* reason;
  };
  const Case cases[] = {
      {"full", [](FaultyDisk& d, const std::string&) { d.spaceLeft = 300; }, "Der Datenträger ist voll."},
      {"sync", [](FaultyDisk& d, const std::string&) { d.syncFails = true; },
       "Der Datenträger meldet einen Schreibfehler."},
      {"close", [](FaultyDisk& d, const std::string&) { d.closeFails = true; }, "Der Datenträger ist voll."},
      {"busy", [](FaultyDisk& d, const std::string& f) { d.busy = f; },
       "Die Datei wird von einem anderen Programm benutzt."},
  };
  for (const auto mode : {QPrinter::Color, QPrinter::GrayScale}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == QPrinter::Color ? "" : ", grey"));
      const QByteArray old = "%PDF-1.4 the old plan\n";
      {
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
      }
      auto printer = PdfPrinter(file);
      printer->Device().setColorMode(mode);
      FaultyDisk disk;
      c.arm(disk, file);
      ASSERT_TRUE(printer->BeginDoc("x"));
      printer->PageCanvas()->Rectangle(0, 0, 300, 300);
      EXPECT_FALSE(printer->EndDoc());
      EXPECT_EQ(printer->FailureReason(), c.reason);
      QFile f(QString::fromStdString(file));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), old);
      EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.pdf"});
    }
  }
}

// Polygons on our writer are filled and framed in one call, one path filled
// and stroked (B, or B* by the alternate rule), with every kind of brush and
// pen, both fill rules, a clip, the white pen mode and more points than the
// canvas keeps on its stack; a polygon with only a fill or only a frame is
// filled (f*) or stroked (S). The page reads back as drawn.
TEST_F(PdfDeviceTest, PolygonsAreFilledAndFramedInOneCall) {
  PdfPageGeometry g;
  g.paperWidthPt = g.width = 400;
  g.paperHeightPt = g.height = 300;
  auto draw = [](Canvas& c) {
    auto shifted = [](std::vector<Point> pts, int dx, int dy) {
      for (Point& p : pts) p = {p.x + dx, p.y + dy};
      return pts;
    };
    const std::vector<Point> quad = {{10, 10}, {90, 20}, {80, 90}, {20, 70}};
    const std::vector<Point> star = {{50, 0}, {80, 90}, {0, 35}, {100, 35}, {20, 90}};
    std::vector<Point> many;  // more points than the canvas's stack buffer
    for (int k = 0; k < 40; ++k)
      many.push_back({50 + static_cast<int>(std::lround(40 * std::cos(k * M_PI / 20))),
                      50 + static_cast<int>(std::lround(40 * std::sin(k * M_PI / 20)))});
    c.SetPen(0x000000, 1);
    c.SetBrushSolid(0x00FFFF);
    c.Polygon(quad);
    c.SetPen(0xFF0000, 8);
    c.SetBkMode(BkMode::Transparent);
    c.SetBrushHatch(HatchStyle::DiagCross, 0x008000);
    c.Polygon(shifted(quad, 100, 0));
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(qRgb(255, 255, 0));
    for (int k = 0; k < 8; ++k) tile.setPixel(k, k, qRgb(0, 0, 160));
    c.SetBrushPattern(tile);
    c.SetPen(0x800080, 1, PenStyle::Dash);
    c.Polygon(shifted(quad, 200, 0));
    c.SetPen(0, 1, PenStyle::Clear);
    c.SetBrushSolid(0x0000FF);
    c.Polygon(shifted(star, 300, 0));  // alternate: the centre stays empty
    c.SetPolyFillMode(FillMode::Winding);
    c.SetPen(0x000000, 3);
    c.Polygon(shifted(star, 0, 100));  // winding: the centre is filled
    c.SetPolyFillMode(FillMode::Alternate);
    c.SetBrushClear();
    c.Polygon(shifted(quad, 100, 100));
    c.SetBrushSolid(0x000000);
    c.Rectangle(200, 100, 300, 200);
    c.SetBrushSolid(0x404040);
    c.SetPenMode(PenMode::White);
    c.Polygon(shifted(quad, 200, 100));
    c.SetPenMode(PenMode::Copy);
    c.SetPen(0x008080, 2);
    c.Polygon(shifted(many, 300, 100));
    c.SetClipRect(0, 200, 150, 250);
    c.Polygon(shifted(many, 100, 190));
    c.ClearClip();
  };
  const std::string file = Path("vielecke.pdf");
  PdfDevice device(file, g, "Vielecke", 0);
  {
    Canvas c(device);
    draw(c);
  }
  ASSERT_TRUE(device.Finish());
  // The painting operators of the file in order: the hatch's pattern cell
  // (f), then the polygons as drawn, one operator each (B* by the alternate
  // rule, B by the winding one, f* without a pen, S without a brush); only
  // the rectangle, not a polygon, is filled and framed in two (f S).
  QFile pdf(QString::fromStdString(file));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QString bytes = QString::fromLatin1(pdf.readAll());
  QStringList painted;
  const QRegularExpression paint("^(B\\*?|f\\*?|S|b\\*?|F)$", QRegularExpression::MultilineOption);
  for (auto it = paint.globalMatch(bytes); it.hasNext();) painted << it.next().captured(1);
  EXPECT_EQ(painted.join(' ').toStdString(), "f B* B* B* f* B S f S B* B* B*");
  const Rendered read = Render(file, 1, 144);
  ASSERT_FALSE(read.page.isNull());
  EXPECT_TRUE(read.errors.isEmpty()) << read.errors.toStdString();
  const QImage& page = read.page;
  // The drawing is there: the first polygon's fill, the winding star's
  // centre filled, the alternate one's empty, white over black in the white
  // pen mode, the many-pointed fill, the clip keeps the last polygon's lower
  // part off.
  EXPECT_EQ(page.pixelColor(2 * 50, 2 * 50), QColor(255, 255, 0));
  EXPECT_EQ(page.pixelColor(2 * 350, 2 * 150), QColor(64, 64, 64));
  EXPECT_EQ(page.pixelColor(2 * 50, 2 * 150), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(2 * 350, 2 * 50), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(2 * 250, 2 * 150), QColor(Qt::white));  // the white pen mode over black
  EXPECT_EQ(page.pixelColor(2 * 130, 2 * 270), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(2 * 130, 2 * 230), QColor(64, 64, 64));
}

// Pages of several pieces of content, whose text is packed piece by piece
// while painting goes on: two documents written side by side, page for page
// in turns, come out byte for byte as each written alone, and read back.
TEST_F(PdfDeviceTest, DocumentsWrittenSideBySideComeOutAsWrittenAlone) {
  PdfPageGeometry g;
  g.paperWidthPt = g.width = 1000;
  g.paperHeightPt = g.height = 1000;
  auto page = [](QPainter& p, unsigned seed) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 15000; ++i) {  // a few pieces of text a page
      p.setPen(QColor::fromRgb(rng() & 0xFFFFFF));
      p.drawLine(QPoint(rng() % 1000, rng() % 1000), QPoint(rng() % 1000, rng() % 1000));
    }
  };
  auto readAll = [](const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const unsigned seeds[2][2] = {{1, 2}, {3, 4}};  // documents x pages
  QByteArray alone[2];
  for (int d = 0; d < 2; ++d) {
    const std::string file = Path(d ? "alone2.pdf" : "alone1.pdf");
    PdfDevice device(file, g, "Linien");
    {
      QPainter p(&device);
      page(p, seeds[d][0]);
      ASSERT_TRUE(device.NewPage());
      page(p, seeds[d][1]);
    }
    ASSERT_TRUE(device.Finish());
    alone[d] = readAll(file);
    ASSERT_GT(alone[d].size(), 100000);
  }
  const std::string files[2] = {Path("side1.pdf"), Path("side2.pdf")};
  {
    PdfDevice first(files[0], g, "Linien"), second(files[1], g, "Linien");
    QPainter p1(&first), p2(&second);
    page(p1, seeds[0][0]);
    page(p2, seeds[1][0]);
    ASSERT_TRUE(first.NewPage());
    ASSERT_TRUE(second.NewPage());
    page(p2, seeds[1][1]);
    page(p1, seeds[0][1]);
    p1.end();
    p2.end();
    ASSERT_TRUE(second.Finish());
    ASSERT_TRUE(first.Finish());
  }
  for (int d = 0; d < 2; ++d) EXPECT_TRUE(readAll(files[d]) == alone[d]) << files[d];
  EXPECT_TRUE(Info(files[1]).contains(QRegularExpression("Pages:\\s+2\\n")));
  const Rendered read = Render(files[1], 2, 36);
  ASSERT_FALSE(read.page.isNull());
  EXPECT_TRUE(read.errors.isEmpty()) << read.errors.toStdString();
}

}  // namespace
