// Printing into PDF files: page counts and the page-count question, both
// print methods measured on the rendered page, transparent fills, folding
// marks, failures, and the print settings dialog.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "render/areas.h"
#include "render/druckeinstellungen_unit.h"
#include "render/printing.h"
#include "render/renderer.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/folders.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"

namespace {

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/";
    ResetRenderer();
    ResetPrintState();
    ResetSettingsValues();
    InitObjectStore();
    gZoom = 1.0;
    gCurrentUndoStep = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
    for (auto& s : gActiveSubLayer) s = 1;
    gLayerDisplayMode = 0;
    gSelectionPresent = 0;
    gShowTransparency = 1;
    gSheetBorderShown = 0;
    gSheetCount = 1;
    gCurrentSheet = 1;
    gSheetLeft = gSheetTop = 0;
    gDrawingScale = 1.0;
    gIgnorePrinterOffsets = 0;
    for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;  // pen i is i/10 mm
    UsePrinter(254, 0);
  }
  void TearDown() override {
    platform::SetProgramPrinter(nullptr);
    ClearDrawing();
    gCurrentUndoStep = 0;
    ResetPrintState();
    ResetRenderer();
    ResetSettingsValues();
    gSheetBorderShown = 1;
    gSheetWidth = 297;
    gSheetHeight = 210;
  }

  // A4 paper (or the size given) printed into out.pdf.
  void UsePrinter(int dpi, double margin, double paperW = 210, double paperH = 297) {
    auto printer = std::make_unique<platform::Printer>();
    printer->SetPdfFile(Pdf());
    printer->SetPaperSize(paperW, paperH);
    printer->SetMargins(margin);
    printer->SetResolution(dpi);
    platform::SetProgramPrinter(std::move(printer));
  }
  std::string Pdf() const { return folder_ + "out.pdf"; }
  void Sheet(int32_t w, int32_t h) {
    gSheetWidth = w;
    gSheetHeight = h;
  }
  int32_t Stamp() {
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
    return gObjectCount;
  }
  void Line(double x1, double y1, double x2, double y2, int pen = 1) {
    gCurrentLineStyle = 1;
    gCurrentPen = static_cast<uint8_t>(pen);
    ASSERT_TRUE(AddLine(0, x1, y1, x2, y2));
    Stamp();
  }

  static std::string Tool(const char* name) {
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name << " (poppler-utils) is not installed; scripts/deps installs it";
    return path.toStdString();
  }
  // The number of pages of the PDF (0 when there is none).
  int PageCount() const {
    if (!QFile::exists(QString::fromStdString(Pdf()))) return 0;
    QProcess p;
    p.start(QString::fromStdString(Tool("pdfinfo")), {QString::fromStdString(Pdf())});
    if (!p.waitForFinished(60000)) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
  }
  // Page n of the PDF rendered at dpi, in grey levels.
  QImage Render(int page, int dpi) const {
    const QString prefix = QString::fromStdString(folder_ + "page");
    QProcess p;
    p.start(QString::fromStdString(Tool("pdftoppm")),
            {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), "-singlefile",
             "-png", QString::fromStdString(Pdf()), prefix});
    if (!p.waitForFinished(120000)) return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
  }
  // The dark run of pixels along row y that contains column x: its first and last column.
  static std::pair<int, int> RunAt(const QImage& img, int x, int y) {
    auto dark = [&](int c) { return qGray(img.pixel(c, y)) < 128; };
    if (!dark(x)) return {-1, -1};
    int a = x, b = x;
    while (a > 0 && dark(a - 1)) --a;
    while (b + 1 < img.width() && dark(b + 1)) ++b;
    return {a, b};
  }

  QTemporaryDir dir_;
  std::string folder_;
  platform::ScriptedResponder messages_;
};

const char* const kPages2 = "Kelvora wird jetzt 2 Seiten drucken. Wollen Sie das wirklich?";

TEST_F(PrintingTest, PagesFollowTheAreaByTheCeiling) {
  struct Case {
    int32_t w, h;
    platform::MsgResult answer;
    int pages;              // in the PDF
    const char* question;   // "" when none is asked
  };
  // Paper of 360 x 720 points, 1270 x 2540 pixels at 254 dpi, without margins.
  UsePrinter(254, 0, 127, 254);
  const Case cases[] = {
      {127, 254, platform::MsgResult::Yes, 1, ""},
      {254, 254, platform::MsgResult::Yes, 2, kPages2},  // exactly two pages wide: no blank column or row
      {254, 254, platform::MsgResult::No, 0, kPages2},   // declined: nothing printed
      {255, 254, platform::MsgResult::Yes, 3, "Kelvora wird jetzt 3 Seiten drucken. Wollen Sie das wirklich?"},
      {254, 508, platform::MsgResult::Yes, 4, "Kelvora wird jetzt 4 Seiten drucken. Wollen Sie das wirklich?"},
  };
  Line(20, 20, 60, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    QFile::remove(QString::fromStdString(Pdf()));
    messages_.Clear();
    messages_.Answer(c.answer);
    Sheet(c.w, c.h);
    PrintDrawing(1, 1);
    EXPECT_EQ(PageCount(), c.pages);
    if (*c.question) EXPECT_TRUE(messages_.Saw(c.question));
    else EXPECT_TRUE(messages_.Texts().empty());
    EXPECT_EQ(gPrintBusy, 0);
  }
}

TEST_F(PrintingTest, EmptyDrawingPrintsNothing) {
  PrintDrawing(1, 1);
  EXPECT_EQ(PageCount(), 0);
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PrintingTest, HundredMillimetreLineMeasuresHundredMillimetres) {
  struct Case {
    int method;     // 1 on the printer canvas, 2 in bands of the program
    double margin;  // the printer's unprintable margin
  };
  const Case cases[] = {{1, 0}, {2, 0}, {1, 5}, {2, 5}};
  Line(50, 100, 150, 100);
  Sheet(210, 297);
  gPrintBandSize = 2;  // 8 MByte: this page takes three bands
  for (const Case& c : cases) {
    SCOPED_TRACE("method " + std::to_string(c.method) + ", margin " + std::to_string(c.margin));
    UsePrinter(254, c.margin);
    QFile::remove(QString::fromStdString(Pdf()));
    gPrintMethod = c.method;
    PrintDrawing(1, 1);
    ASSERT_EQ(PageCount(), 1);
    const QImage page = Render(1, 254);  // 10 pixels a millimetre
    ASSERT_FALSE(page.isNull());
    int y = 995;  // the row the 0.1 mm line darkens
    while (y < 1005 && qGray(page.pixel(1000, y)) >= 128) ++y;
    const auto [a, b] = RunAt(page, 1000, y);
    EXPECT_NEAR((b - a + 1) / 10.0, 100.0, 0.2);
    EXPECT_NEAR(a / 10.0, 50.0, 0.5);  // placed on the paper where the sheet has it
  }
}

TEST_F(PrintingTest, CirclePrintsAsARingOfItsRadius) {
  // A circle of 30 mm around (100, 100) with the 0.3 mm pen, on the printer
  // canvas: the ring crosses the axes at 30 mm from the centre, nowhere else.
  gCurrentLineStyle = 1;
  gCurrentPen = 3;
  ASSERT_TRUE(AddArc(0, 100, 100, 30, 30, 0, 360, 0));
  Stamp();
  Sheet(210, 297);
  gPrintMethod = 1;
  PrintDrawing(1, 1);
  ASSERT_EQ(PageCount(), 1);
  const QImage page = Render(1, 254);  // 10 pixels a millimetre
  ASSERT_FALSE(page.isNull());
  auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  for (auto [x, y] : {std::pair{1300, 1000}, {700, 1000}, {1000, 700}, {1000, 1300}}) {
    bool found = false;  // the pen is 3 pixels wide: look a pixel or two around
    for (int d = -2; d <= 2 && !found; ++d) found = x == 1000 ? dark(x, y + d) : dark(x + d, y);
    EXPECT_TRUE(found) << x << "," << y;
  }
  int x0 = 1297;
  while (x0 < 1303 && !dark(x0, 1000)) ++x0;
  const auto [a, b] = RunAt(page, x0, 1000);
  EXPECT_GE(a, 1295);
  EXPECT_LE(b - a + 1, 6);  // a line across the ring, not a filled disc
  for (auto [x, y] : {std::pair{1000, 1000}, {1150, 1000}, {1400, 1000}, {1100, 900}})
    EXPECT_FALSE(dark(x, y)) << x << "," << y;
  EXPECT_TRUE(dark(1212, 1212) || dark(1213, 1213) || dark(1211, 1211));  // 45 degrees down right
}

TEST_F(PrintingTest, TransparentFillsAreBlendedByEitherMethod) {
  gCurrentLineStyle = -1;
  gCurrentPen = 1;
  gPointCount = 4;
  const double xs[] = {0, 40, 100, 100, 40}, ys[] = {0, 40, 40, 100, 100};
  for (int k = 1; k <= 4; ++k) gPointX[k] = xs[k], gPointY[k] = ys[k];
  ASSERT_TRUE(AddPolygon(0x0000FF));
  SetTransparency(Stamp(), 128);
  for (int k = 1; k <= 4; ++k) gPointX[k] = xs[k] + 80, gPointY[k] = ys[k];  // a red gradient beside it
  gPointCount = 4;
  ASSERT_TRUE(AddGradient(1, 0x0000FF, 0x0000FF, 0, 0));
  SetTransparency(Stamp(), 128);
  Sheet(210, 297);
  for (int method : {1, 2}) {
    SCOPED_TRACE(method);
    QFile::remove(QString::fromStdString(Pdf()));
    messages_.Clear();
    messages_.Answer(platform::MsgResult::No);  // method 1: keep drawing on the printer canvas
    gPrintMethod = method;
    PrintDrawing(1, 1);
    EXPECT_EQ(messages_.Messages().size(), method == 1 ? 1u : 0u);
    const QImage page = Render(1, 50);
    ASSERT_FALSE(page.isNull());
    for (int x : {118, 276}) {  // 60 mm and 140 mm across, 60 mm down: the fill, the gradient
      const QColor fill = page.pixelColor(x, 118);
      EXPECT_NEAR(fill.red(), 255, 8) << x;
      EXPECT_NEAR(fill.green(), 127, 12) << x;
      EXPECT_NEAR(fill.blue(), 127, 12) << x;
    }
  }
}

TEST_F(PrintingTest, TransparentAreasOfOneColourGoAsOneBitPicturesThatReadBack) {
  // Transparent areas printed into a PDF by the vector method; those of one
  // colour go to the printer as one-bit pictures of their shapes, the others
  // as 32-bit pictures with the rest cleared. The page reads back with each
  // area's blended colour: areas of one colour (a rectangle, whose picture is
  // covered whole, a triangle, a self-crossing shape), a wide border in the
  // fill's colour and one in another colour, areas running off the page on
  // every side, tiny ones, and one in the colour the 32-bit picture keys out.
  struct Area {
    std::vector<std::pair<double, double>> points;  // millimetres
    int32_t colour;
    uint8_t outline;
    int32_t border;
    int pen;
  };
  const Area areas[] = {
      {{{10, 10}, {60, 10}, {60, 40}, {10, 40}}, 0x0000FF, 0, 0, 1},
      {{{70, 10}, {140, 20}, {90, 60}}, 0x00A000, 0, 0, 1},
      {{{150, 10}, {200, 60}, {200, 10}, {150, 60}}, 0x804020, 0, 0, 1},
      {{{20, 70}, {100, 80}, {40, 120}}, 0xFF0000, 1, 0xFF0000, 20},
      {{{110, 70}, {190, 90}, {130, 130}}, 0x00FFFF, 1, 0x000080, 8},
      {{{-30, 140}, {40, 150}, {-10, 190}}, 0x0000FF, 1, 0x0000FF, 5},
      {{{180, 150}, {260, 160}, {190, 200}}, 0x00A000, 0, 0, 1},
      {{{60, 270}, {120, 330}, {150, 280}}, 0xFF0000, 1, 0x00FF00, 5},
      {{{80, -20}, {120, 15}, {100, 15}}, 0x808080, 0, 0, 1},
      {{{100, 200}, {100.1, 200}, {100.1, 200.1}, {100, 200.1}}, 0x000000, 0, 0, 1},
      {{{110, 200}, {110.3, 200}, {110.15, 200.4}}, 0x0000FF, 1, 0x0000FF, 3},
      {{{120, 200}, {121, 200.2}, {120.5, 200.1}}, 0xFF0000, 0, 0, 1},
      {{{20, 220}, {80, 220}, {50, 260}}, platform::MakeColour(254, 2, 253), 0, 0, 1},
  };
  for (const Area& a : areas) {
    gCurrentLineStyle = -1;
    gCurrentPen = static_cast<uint8_t>(a.pen);
    gPointCount = static_cast<int>(a.points.size());
    for (size_t k = 0; k < a.points.size(); ++k) {
      gPointX[k + 1] = a.points[k].first;
      gPointY[k + 1] = a.points[k].second;
    }
    ASSERT_TRUE(AddPolygon(a.colour));
    const int32_t i = Stamp();
    SetOutlineFlag(i, a.outline);
    SetFillColour(i, a.border);
    SetTransparency(i, 128);
  }
  Sheet(210, 297);
  gPrintMethod = 1;
  QFile::remove(QString::fromStdString(Pdf()));
  messages_.Answer(platform::MsgResult::No);  // keep drawing on the printer canvas
  PrintDrawing(1, 1);
  QFile pdf(QString::fromStdString(Pdf()));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_EQ(bytes.count("/BitsPerComponent 1 "), 8);
  EXPECT_EQ(bytes.count("/BitsPerComponent 8 "), 4);
  const QImage page = Render(1, 254);
  ASSERT_FALSE(page.isNull());
  // The areas are there: the blended fill of the rectangle, the green
  // triangle's, the self-crossing shape's, the fill within a wide border in
  // its colour and within one in another colour, areas cut by the page's edge.
  auto near = [&](int xMm, int yMm, int r, int g, int b) {
    const QColor c = page.pixelColor(xMm * 10, yMm * 10);
    return std::abs(c.red() - r) <= 12 && std::abs(c.green() - g) <= 12 && std::abs(c.blue() - b) <= 12;
  };
  EXPECT_TRUE(near(35, 25, 255, 127, 127));
  EXPECT_TRUE(near(95, 30, 127, 208, 127));
  EXPECT_TRUE(near(160, 35, 143, 159, 191));
  EXPECT_TRUE(near(53, 90, 127, 127, 255));
  EXPECT_TRUE(near(143, 97, 255, 255, 127));
  EXPECT_TRUE(near(5, 150, 255, 127, 127));
  EXPECT_TRUE(near(190, 175, 127, 208, 127));
  EXPECT_TRUE(near(50, 230, 255, 255, 255));  // the key colour stays out, as before
}

TEST_F(PrintingTest, TurnedImageIsClippedToItsOutlineOnThePrinter) {
  QImage blue(40, 40, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  // A 40 mm square turned by 45 degrees around its top corner at (100, 40).
  ASSERT_TRUE(AddRasterImage(blue, 0, 100, 40, 128.284, 68.284, 71.716, 68.284));
  Stamp();
  Sheet(210, 297);
  gPrintMethod = 1;
  PrintDrawing(1, 1);
  const QImage page = Render(1, 50);
  ASSERT_FALSE(page.isNull());
  auto at = [&](double xMm, double yMm) { return page.pixelColor(qRound(xMm / 25.4 * 50), qRound(yMm / 25.4 * 50)); };
  const QColor centre = at(100, 68);  // the PDF may keep the picture compressed with losses
  EXPECT_TRUE(centre.blue() > 230 && centre.red() < 30 && centre.green() < 30) << centre.name().toStdString();
  EXPECT_EQ(at(76, 46), QColor(Qt::white));  // inside the box around it, outside the square
  EXPECT_EQ(at(124, 92), QColor(Qt::white));
}

TEST_F(PrintingTest, A3FoldingMarksLieAt125And230) {
  UsePrinter(300, 0, 297, 420);
  gSheetBorderShown = 1;
  Sheet(420, 297);
  Line(100, 100, 110, 100);
  PrintDrawing(1, 1);
  ASSERT_EQ(PageCount(), 1);
  const QImage page = Render(1, 100);  // A3 landscape, 3.94 pixels a millimetre
  ASSERT_GT(page.width(), page.height());
  auto tickAt = [&](double xMm) {
    const int x = static_cast<int>(std::lround(xMm * 100 / 25.4));
    int darkest = 255;
    for (int c = x - 1; c <= x + 1; ++c)
      for (int y = 4; y < 16; ++y) darkest = std::min(darkest, qGray(page.pixel(c, y)));  // 1..4 mm
    return darkest < 160;
  };
  EXPECT_TRUE(tickAt(125));
  EXPECT_TRUE(tickAt(230));
  EXPECT_FALSE(tickAt(175));
  EXPECT_FALSE(tickAt(300));
}

TEST_F(PrintingTest, FailedStartPutsTheViewValuesBack) {
  auto printer = std::make_unique<platform::Printer>();
  printer->SetPdfFile(folder_ + "fehlt/out.pdf");
  platform::SetProgramPrinter(std::move(printer));
  Line(20, 20, 60, 20);
  gWorkspaceWidth = 1234;
  gDrawingScale = 50;
  PrintDrawing(1, 1);
  // The message says which file could not be made, and why.
  EXPECT_TRUE(messages_.Saw("Der Druck konnte nicht gestartet werden.\nDie Datei \"" + folder_ +
                            "fehlt/out.pdf\" konnte nicht gespeichert werden: Der Ordner existiert nicht."));
  EXPECT_EQ(gWorkspaceWidth, 1234);
  EXPECT_EQ(gDrawingScale, 50);
  EXPECT_EQ(gPrintBusy, 0);
  EXPECT_EQ(gPrinterCanvas, nullptr);
}

class PrintSettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/";
    gProgramFile = folder_ + "zeichnen";
    gProgramFolder = folder_;
    ResetSettingsStore();
    ResetSettingsValues();
    gSettingsUserNameOverridden = true;
    gSettingsUserNameOverride = "meier";
    gSettingsConfigFolderOverride = folder_;
  }
  void TearDown() override {
    ResetSettingsStore();
    ResetSettingsValues();
    gProgramFile.clear();
    gProgramFolder.clear();
  }
  std::string Ini() const { return folder_ + "zeichnen_meier.ini"; }
  // Which of texture box, band-size group and PDF box show.
  std::string Shown(const TDruckeinstellungen& d) const {
    return std::string(d.Panel1->isVisible() ? "T" : "-") + (d.Panel2->isVisible() ? "S" : "-") +
           (d.CheckBox2->isVisible() ? "P" : "-");
  }
  QTemporaryDir dir_;
  std::string folder_;
};

TEST_F(PrintSettingsDialogTest, GroupsShowByMethod) {
  TDruckeinstellungen d;
  d.show();
  EXPECT_EQ(Shown(d), "---");
  EXPECT_EQ(d.MethodIndex(), 0);
  const char* expected[] = {"---", "T--", "-SP"};
  for (int m : {2, 1, 0, 2}) {
    d.MethodItems[m]->click();
    EXPECT_EQ(Shown(d), expected[m]) << m;
  }
  d.Button2->click();
}

TEST_F(PrintSettingsDialogTest, CancelAppliesNothingAndOkStoresTheSection) {
  gLimitTextures64K = false;
  TDruckeinstellungen d;
  d.show();
  EXPECT_FALSE(d.CheckBox3->isChecked());
  d.MethodItems[2]->click();
  d.BandItems[2]->click();
  d.CheckBox2->click();
  d.CheckBox1->click();
  d.Button2->click();
  EXPECT_EQ(gPrintMethod, 0);
  EXPECT_EQ(gPrintBandSize, 1);
  EXPECT_FALSE(gPrintForPdf);
  EXPECT_FALSE(gHideConstructionLinesInPrint);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Ini())));

  d.show();  // loaded again from the values in memory
  EXPECT_EQ(d.MethodIndex(), 0);
  EXPECT_FALSE(d.CheckBox2->isChecked());
  d.MethodItems[2]->click();
  d.BandItems[2]->click();
  d.CheckBox2->click();
  d.CheckBox3->click();
  d.Button1->click();
  EXPECT_EQ(gPrintMethod, 2);
  EXPECT_EQ(gPrintBandSize, 2);
  EXPECT_TRUE(gPrintForPdf);
  EXPECT_TRUE(gLimitTextures64K);
  platform::IniFile ini(Ini());
  EXPECT_EQ(ini.ReadInteger("Drucken", "Funktion", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Drucken", "Segmente", -1), 2);
  EXPECT_TRUE(ini.ReadBool("Drucken", "PDFoptimieren", false));
  EXPECT_TRUE(ini.ReadBool("Drucken", "Texturgrenze", false));
  EXPECT_FALSE(ini.ReadBool("Drucken", "Hilfslinien", true));
  EXPECT_FALSE(ini.ReadBool("Drucken", "Stretch0", true));
}

}  // namespace
