// The print and freehand items of the menus and the print button: printer
// set-up from its item and from the right button, the print button, the
// print settings dialog from the options menu and from the hidden test item,
// and the freehand options from the options menu and at start-up.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>

#include "commands/filecommands.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "mainwindow/fenster_print.h"
#include "platform/printer.h"
#include "render/druckeinstellungen_unit.h"
#include "settings/freehand.h"
#include "settings/projektoptionen_unit.h"
#include "settings/settingsfile.h"
#include "state/display.h"
#include "state/files.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class PrintMenusTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::SetProgramPrinter(std::make_unique<platform::Printer>());
  }
  void TearDown() override {
    SetPrinterSetupRunner(nullptr);
    SetPrintDialogRunner(nullptr);
    platform::SetProgramPrinter(nullptr);
    delete Druckeinstellungen;
    Druckeinstellungen = nullptr;
    delete freihand_form;
    gFreehandOptions = TFreehandOptions();
    gFreehandFastDisplay = 1;
    MainWindowTest::TearDown();
  }
  static std::string StoredPrinter() {
    const platform::IniFile ini(TestSettingsFile());
    return ini.ReadString("Druckereinstellungen", "Aktiver Drucker)", "<none>");
  }
  // Closes the next modal dialog with Cancel once it shows; returns whether one showed.
  static std::shared_ptr<bool> CancelNextModalDialog() {
    auto shown = std::make_shared<bool>(false);
    QTimer::singleShot(0, [shown] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        *shown = true;
        d->reject();
      }
    });
    return shown;
  }
};

// The set-up opens in the orientation of the drawing's sheet, whatever the
// printer was left in.
TEST_F(PrintMenusTest, PrinterSetUpStartsInTheSheetsOrientation) {
  TFenster& w = Start();
  std::vector<bool> landscape;
  SetPrinterSetupRunner([&landscape](platform::Printer& printer) {
    landscape.push_back(printer.Landscape());
    return false;
  });
  struct Case {
    int width, height;
    bool printerLandscape, expected;
  } cases[] = {{297, 210, false, true}, {210, 297, true, false}, {390, 270, false, true}};
  for (const Case& c : cases) {
    gSheetWidth = c.width;
    gSheetHeight = c.height;
    platform::ProgramPrinter().SetLandscape(c.printerLandscape);
    w.CheckedAction("DruckerInstallation1").trigger();
    ASSERT_FALSE(landscape.empty());
    EXPECT_EQ(landscape.back(), c.expected) << c.width << "*" << c.height;
  }
}

// "Drucker einrichten..." in "&Zeichnungsoptionen..." runs the printer set-up,
// and with "vom Drucker vorgegeben" the sheet takes the page read after it.
// (The page of an installed printer cannot be had here: the test's page
// source reads the program printer's paper instead.)
TEST_F(PrintMenusTest, TheDrawingOptionsButtonRunsThePrinterSetUp) {
  TFenster& w = Start();
  SetPrinterPageSource([](int32_t& width, int32_t& height) {
    double pw = 0, ph = 0;
    platform::ProgramPrinter().PaperSize(pw, ph);
    width = static_cast<int32_t>(pw), height = static_cast<int32_t>(ph);
    return true;
  });
  int setups = 0;
  SetPrinterSetupRunner([&setups](platform::Printer& printer) {
    ++setups;
    printer.SetLandscape(false);
    printer.SetPaperSize(420, 594);  // A2
    return true;
  });
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    if (auto* fromPrinter = dialog->findChild<QAbstractButton*>("RadioButton13")) fromPrinter->click();
    if (auto* button = dialog->findChild<QAbstractButton*>("Button5")) button->click();
    if (auto* ok = dialog->findChild<QAbstractButton*>("Button1")) ok->click();
  });
  w.CheckedAction("Projektoptionen1").trigger();
  SetPrinterPageSource({});
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(std::pair(gSheetWidth, gSheetHeight), std::pair(420, 594));
}

// An A3 drawing is set up on A3 paper, not on the printer's A4; the paper the
// user then chooses is kept for the next set-up, also after a restart.
TEST_F(PrintMenusTest, PrinterSetUpProposesTheSheetsPaperAndKeepsTheChoice) {
  TFenster& w = Start();
  gSheetWidth = 420;
  gSheetHeight = 297;
  double seenWidth = 0, seenHeight = 0, chooseWidth = 0, chooseHeight = 0;
  SetPrinterSetupRunner([&](platform::Printer& printer) {
    printer.PaperSize(seenWidth, seenHeight);
    if (chooseWidth == 0) return false;  // cancelled
    printer.SetPaperSize(chooseWidth, chooseHeight);
    return true;
  });
  QAction& setUp = w.CheckedAction("DruckerInstallation1");
  setUp.trigger();
  EXPECT_NEAR(seenWidth, 297, 0.5);
  EXPECT_NEAR(seenHeight, 420, 0.5);

  chooseWidth = 420, chooseHeight = 594;  // A2
  setUp.trigger();
  chooseWidth = 0;
  setUp.trigger();
  EXPECT_NEAR(seenWidth, 420, 0.5);
  EXPECT_NEAR(seenHeight, 594, 0.5);

  // A restart: a new printer, the settings read again.
  platform::SetProgramPrinter(std::make_unique<platform::Printer>());
  gPrinterPaperWidth = gPrinterPaperHeight = 0;
  TProjektopt options;
  ASSERT_TRUE(LoadDrawingOptions(options));
  setUp.trigger();
  EXPECT_NEAR(seenWidth, 420, 0.5);
  EXPECT_NEAR(seenHeight, 594, 0.5);
}

// Ctrl+P on an A3 sheet proposes the A3 paper as the set-up does, without the
// set-up opened first, and prints one page, not four A4 pages; a print into
// a PDF file proposes the file beside the drawing, named after it (for a
// drawing without a name, in the folder of the drawing opened last).
TEST_F(PrintMenusTest, PrintingProposesTheSheetsPaperAndAPdfFileBesideTheDrawing) {
  WriteTestSetting("Drucken", "Funktion", "0");  // without a settings file nothing is printed
  TFenster& w = Start();
  ASSERT_TRUE(platform::ProgramPrinter().PrintsToPdf()) << "the test machine has no printer";
  const std::string folder = TestProgramFolder() + "drucken/";
  QDir().mkpath(QString::fromStdString(folder));
  QFile::remove(QString::fromStdString(folder + "Plan A3.pdf"));
  gSheetWidth = 420;
  gSheetHeight = 297;
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, gSheetLeft + 20, gSheetTop + 20, gSheetLeft + 400, gSheetTop + 270));
  StampNewObject(gObjectCount);
  gSaveDialogFileName = folder + "Plan A3.krz";
  double paperWidth = 0, paperHeight = 0;
  bool landscape = false;
  std::string pdf;
  bool print = false;
  SetPrintDialogRunner([&](platform::Printer& printer, TPrintChoice&) {
    printer.PaperSize(paperWidth, paperHeight);
    landscape = printer.Landscape();
    pdf = printer.PdfFile();
    return print;
  });
  auto ctrlP = [&] {
    w.dummy->setFocus();
    QTest::keyClick(w.dummy, Qt::Key_P, Qt::ControlModifier);
  };
  ctrlP();
  EXPECT_NEAR(paperWidth, 297, 0.5);
  EXPECT_NEAR(paperHeight, 420, 0.5);
  EXPECT_TRUE(landscape);
  EXPECT_EQ(pdf, folder + "Plan A3.pdf");

  print = true;
  messages.Clear();
  ctrlP();
  EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
  QFile file(QString::fromStdString(folder + "Plan A3.pdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count("/Type /Page /Parent"), 1);

  // A drawing without a name.
  print = false;
  gSaveDialogFileName.clear();
  gDrawingFolder = folder;
  ctrlP();
  EXPECT_EQ(pdf, folder + "Zeichnung1.pdf");
  gDrawingFolder.clear();
}

// A set-up made for one drawing leaves the others on their own sheet's
// paper: the A4 drawing set up on A4, then the A3 plan's Ctrl+P and set-up
// propose A3, also after a restart; a paper chosen for the plan stays with
// the plan, and with its sheet; a sheet of no A size gets the printer's own
// paper, not the one chosen for another drawing.
TEST_F(PrintMenusTest, APaperChosenForOneDrawingIsNotProposedForAnother) {
  TFenster& w = Start();
  double seenWidth = 0, seenHeight = 0, chooseWidth = 0, chooseHeight = 0;
  SetPrinterSetupRunner([&](platform::Printer& printer) {
    printer.PaperSize(seenWidth, seenHeight);
    if (chooseWidth == 0) return false;  // cancelled
    printer.SetPaperSize(chooseWidth, chooseHeight);
    return true;
  });
  SetPrintDialogRunner([&](platform::Printer& printer, TPrintChoice&) {
    printer.PaperSize(seenWidth, seenHeight);
    return false;
  });
  const std::string floorPlan = TestProgramFolder() + "Grundriss.krz", sitePlan = TestProgramFolder() + "Lageplan.krz",
                    sketch = TestProgramFolder() + "Skizze.krz";
  auto use = [](const std::string& drawing, int width, int height) {
    gSaveDialogFileName = drawing;
    gSheetWidth = width;
    gSheetHeight = height;
  };
  auto setUp = [&](double width, double height) {
    chooseWidth = width, chooseHeight = height;
    w.CheckedAction("DruckerInstallation1").trigger();
  };
  auto ctrlP = [&] {
    w.dummy->setFocus();
    QTest::keyClick(w.dummy, Qt::Key_P, Qt::ControlModifier);
  };
  auto restart = [] {
    platform::SetProgramPrinter(std::make_unique<platform::Printer>());
    gPrinterPaperWidth = gPrinterPaperHeight = 0;
    gPrinterPaperDrawing.clear();
    TProjektopt options;
    ASSERT_TRUE(LoadDrawingOptions(options));
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    double width, height;  // the paper proposed
  } steps[] = {
      {"A4 drawing set up on A4", [&] { use(floorPlan, 210, 297); setUp(210, 297); }, 210, 297},
      {"A3 plan printed", [&] { use(sitePlan, 420, 297); ctrlP(); }, 297, 420},
      {"A3 plan set up", [&] { setUp(0, 0); }, 297, 420},
      {"A3 plan set up after a restart", [&] { restart(); setUp(0, 0); }, 297, 420},
      {"A3 plan set up on A2", [&] { setUp(420, 594); }, 297, 420},
      {"A3 plan printed after a restart", [&] { restart(); ctrlP(); }, 420, 594},
      {"sketch on a sheet of no A size printed", [&] { use(sketch, 390, 270); ctrlP(); }, 210, 297},
      {"A4 drawing printed", [&] { use(floorPlan, 210, 297); ctrlP(); }, 210, 297},
      {"A3 plan on an A1 sheet printed", [&] { use(sitePlan, 841, 594); ctrlP(); }, 594, 841},
  };
  for (const Step& s : steps) {
    seenWidth = seenHeight = 0;
    s.act();
    EXPECT_NEAR(seenWidth, s.width, 0.5) << s.what;
    EXPECT_NEAR(seenHeight, s.height, 0.5) << s.what;
  }
  gSaveDialogFileName.clear();
}

TEST_F(PrintMenusTest, PrinterSetUpFromItemAndRightButtonNamesThePrinterAlsoOnCancel) {
  TFenster& w = Start();
  int setups = 0;
  SetPrinterSetupRunner([&setups](platform::Printer&) {
    ++setups;
    return false;  // cancelled
  });
  QAction& item = w.CheckedAction("DruckerInstallation1");
  EXPECT_EQ(item.text().toStdString(), "Drucker &einrichten...");
  item.trigger();
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(StoredPrinter(), platform::ProgramPrinter().Name());

  // The right button on "Drucken" runs the same command; its left button prints.
  TToolButton& button = w.CheckedButton("ToolButton4");
  EXPECT_EQ(button.Tag, 10112);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&button, &right);
  EXPECT_EQ(setups, 2);
  int printDialogs = 0;
  SetPrintDialogRunner([&printDialogs](platform::Printer&, TPrintChoice&) {
    ++printDialogs;
    return false;
  });
  button.click();
  EXPECT_EQ(printDialogs, 1);
  EXPECT_EQ(setups, 2);
}

TEST_F(PrintMenusTest, PrintSettingsOpenFromTheOptionsMenuAndTheHiddenTestItem) {
  TFenster& w = Start();
  Druckeinstellungen = new TDruckeinstellungen;
  struct Case {
    const char* name;
    const char* caption;
    const char* shortcut;
  };
  for (const Case& c : {Case{"Drucken2", "&Drucken...", ""},
                        Case{"AlternativeDruckroutineeinschalten1", "Alternative Druckroutine einschalten",
                             "Ctrl+Shift+F1"}}) {
    SCOPED_TRACE(c.name);
    QAction& item = w.CheckedAction(c.name);
    EXPECT_EQ(item.text().toStdString(), c.caption);
    EXPECT_EQ(item.shortcut().toString(QKeySequence::PortableText).toStdString(), c.shortcut);
    const auto shown = CancelNextModalDialog();
    item.trigger();
    EXPECT_TRUE(*shown);
    EXPECT_FALSE(Druckeinstellungen->isVisible());
  }
  // In context-help mode the options item shows its topic instead.
  w.CheckedButton("ToolButton50").setChecked(true);
  w.CheckedAction("Drucken2").trigger();
  EXPECT_EQ(gLastHelpTopic, 545);
  EXPECT_FALSE(w.CheckedButton("ToolButton50").isChecked());
}

TEST_F(PrintMenusTest, FreehandOptionsAreLoadedAtStartAndShownFromTheOptionsMenu) {
  WriteTestSetting("FreihandLinien", "Auslenkung", "12");
  WriteTestSetting("FreihandLinien", "Beschleunigte Bildschirmdarstellung", "0");
  TFenster& w = Start();
  // The window made at start-up takes the stored options.
  for (TPermanentDialog& d : PermanentDialogs())
    if (std::string(d.className) == "Tfreihand_form" && d.Create) d.Create();
  ASSERT_TRUE(freihand_form);
  EXPECT_EQ(GetFreehandDeflectionCount(), 12);
  EXPECT_EQ(gFreehandFastDisplay, 0);
  QAction& item = w.CheckedAction("Linienstilbearbeiten1");
  EXPECT_EQ(item.text().toStdString(), "&Freihandlinien...");
  // Cancel leaves the options as they were, whatever the fields held.
  QTimer::singleShot(0, [] {
    freihand_form->ausl_val->setText("3");
    freihand_form->reject();
  });
  item.trigger();
  EXPECT_EQ(GetFreehandDeflectionCount(), 12);
  EXPECT_EQ(freihand_form->ausl_val->text(), "3");
}

}  // namespace
