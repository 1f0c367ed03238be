// The command line at the first activation: drawings opened by extension,
// "-a" with a target and a template, missing files that end the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTimer>
#include <QTest>

#include "commands/importexport.h"
#include "commands/sheets.h"
#include "exchange/folienimport_dialog.h"
#include "platform/filedialog.h"
#include "files/drawingfile.h"
#include "kernel/geometry.h"
#include "state/display.h"
#include "state/files.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "state/window.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class CommandLineTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    gCommandLine.clear();
    gTerminateRequested = 0;
  }
  void TearDown() override {
    gCommandLine.clear();
    gTerminateRequested = 0;
    gDrawingScale = 1.0;
    MainWindowTest::TearDown();
  }
  // A drawing with two lines saved under name in the test folder.
  std::string SaveDrawing(const std::string& name) {
    Start();
    BeginUndoStep();
    EXPECT_TRUE(AddLine(0, gSheetLeft + 10, gSheetTop + 10, gSheetLeft + 100, gSheetTop + 50));
    StampNewObject(gObjectCount);
    EXPECT_TRUE(AddLine(0, gSheetLeft + 20, gSheetTop + 20, gSheetLeft + 120, gSheetTop + 20));
    StampNewObject(gObjectCount);
    const std::string path = TestProgramFolder() + name;
    gSaveDialogFileName = path;
    EXPECT_TRUE(SaveDrawingFile());
    window.reset();
    return path;
  }
  // Starts the program with these arguments and runs its first activation.
  TFenster& StartWith(std::vector<std::string> args) {
    messages.Clear();
    gCommandLine = {"kelvora"};
    for (auto& a : args) gCommandLine.push_back(a);
    TFenster& w = Start();
    if (w.ActivationCount() == 0) w.FormActivate();
    return w;
  }
  int LiveObjects() {
    int n = 0;
    for (int i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) ++n;
    return n;
  }
};

TEST_F(CommandLineTest, DrawingFileOpensWhateverTheCaseOfItsExtension) {
  const std::string path = SaveDrawing("zwei.krz");
  TFenster& w = StartWith({path});
  EXPECT_EQ(LiveObjects(), 2);
  EXPECT_EQ(gSaveDialogFileName, path);
  EXPECT_TRUE(messages.Texts().empty());
  // A later activation does not read the command line again.
  w.FormActivate();
  EXPECT_EQ(LiveObjects(), 2);
  EXPECT_EQ(w.IsInCommandLine("kelvora"), 0);
  EXPECT_EQ(w.IsInCommandLine(path), 1);
  EXPECT_EQ(w.IsInCommandLine("fehlt"), -1);
}

// A drawing of another scale opened from the command line (a file manager's
// double click) shows the rulers of its own scale at once, as after "Öffnen":
// F5 changes nothing on them.
TEST_F(CommandLineTest, RulersShowTheOpenedDrawingsScale) {
  Start();
  gDrawingScale = 50;
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, gSheetLeft + 10, gSheetTop + 10, gSheetLeft + 100, gSheetTop + 50));
  StampNewObject(gObjectCount);
  const std::string path = TestProgramFolder() + "massstab50.krz";
  gSaveDialogFileName = path;
  ASSERT_TRUE(SaveDrawingFile());
  window.reset();
  TFenster& w = StartWith({path});
  ASSERT_EQ(gDrawingScale, 50);
  ASSERT_EQ(gRulersShown, 1) << "the rulers show at start";
  QApplication::processEvents();
  const QImage top = w.Linealoben->Image.copy(), left = w.Lineallinks->Image.copy();
  w.dummy->setFocus();
  QTest::keyClick(w.dummy, Qt::Key_F5);
  QApplication::processEvents();
  EXPECT_EQ(w.Linealoben->Image, top);
  EXPECT_EQ(w.Lineallinks->Image, left);
}

TEST_F(CommandLineTest, MissingFileEndsTheProgramWithItsName) {
  const std::string path = TestProgramFolder() + "fehlt.krz";
  StartWith({path});
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0],
            "Eine angegebene Datei existiert nicht oder ein Pfad ist fehlerhaft.\n"
            "Das Programm wird beendet!\n" + path);
  EXPECT_EQ(gTerminateRequested, 1);
}

TEST_F(CommandLineTest, OtherExtensionsAreIgnored) {
  const std::string path = TestProgramFolder() + "notiz.txt";
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  StartWith({path});
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(gTerminateRequested, 0);
  EXPECT_EQ(LiveObjects(), 0);
}

// A layer exchange file on the command line opens the import dialog, as the
// menu item does, with that file loaded: its name beside "Projekt :" and its
// layers in the tree. Cancelling it leaves the new drawing as it was, and
// the next import started from the menu asks for its file again.
TEST_F(CommandLineTest, ExchangeFileStartsItsImportWithTheFileLoaded) {
  const std::string path = TestProgramFolder() + "ebenen.qzv";
  {
    // An Orlek file: layer "A" with sub-layers "U1" and "U2", layer "B" with "U1".
    const char* lines[] = {"QZ", "V 2.00", "Blattformat", "420", "297", "Stifte", "1", "0.25", "Planteile", "1",
                           "A", "-1", "0", "1", "1", "U1", "-1", "U2", "0", "", "B", "-1", "50", "1", "1", "U1",
                           "-1", "", "", "1", "1", "Bemassung", "3", "0,001", "0", "0", "0", "100", "0", "0", "0",
                           "0", "0", "0", "***Daten***", "H", "1", "E", "1", "L", "0", "0", "10", "0", "H", "2",
                           "E", "1", "L", "1", "2", "3", "4", "Z", "Z"};
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const char* line : lines) f.write(QByteArray(line) + "\r\n");
  }
  QString shown, project;
  int layers = -1;
  // Owned here, so that it cannot fire after the test when no dialog opened.
  QTimer closer;
  closer.setInterval(50);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TFolienimport*>(QApplication::activeModalWidget());
    if (!dialog) return;
    closer.stop();
    shown = dialog->windowTitle();
    project = dialog->findChild<QLabel*>("FileLabel")->text();
    layers = dialog->Tree()->topLevelItemCount();
    dialog->close();
  });
  closer.start();
  StartWith({path});
  EXPECT_EQ(shown, "QZV-Datei importieren");
  EXPECT_EQ(project, "ebenen.qzv");
  EXPECT_EQ(layers, 2);
  EXPECT_EQ(gTerminateRequested, 0);
  EXPECT_EQ(LiveObjects(), 0);

  // From the menu: the dialog starts empty and "&Durchsuchen..." asks.
  bool asked = false;
  platform::SetFileDialogResponder([&asked](const platform::FileDialogRequest&, std::string&) {
    asked = true;
    return false;
  });
  project = "-";
  layers = -1;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TFolienimport*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    project = dialog->findChild<QLabel*>("FileLabel")->text();
    layers = dialog->Tree()->topLevelItemCount();
    dialog->findChild<QPushButton*>("Button1")->click();
    dialog->close();
  });
  OrlekQZVFormat1Click();
  platform::SetFileDialogResponder(nullptr);
  EXPECT_EQ(project, "");
  EXPECT_EQ(layers, 0);
  EXPECT_TRUE(asked);
}

TEST_F(CommandLineTest, UpperCaseAOpensTemplateUnderTargetName) {
  const std::string templ = SaveDrawing("vorlage.krz");
  const std::string target = TestProgramFolder() + "neu.krz";
  QFile::remove(QString::fromStdString(target));
  TFenster& w = StartWith({"-A", target, templ});
  EXPECT_EQ(LiveObjects(), 2);
  EXPECT_EQ(gSaveDialogFileName, target);
  EXPECT_EQ(w.windowTitle().toStdString(), gTitleProgram + " - " + target);
  EXPECT_EQ(gTerminateRequested, 0);
}

TEST_F(CommandLineTest, AWithMissingTemplateEndsTheProgram) {
  StartWith({"-a", TestProgramFolder() + "neu.krz", TestProgramFolder() + "keine.krz"});
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0],
            "Eine angegebene Datei existiert nicht oder ein Pfad ist fehlerhaft.\n"
            "Das Programm wird beendet!");
  EXPECT_EQ(gTerminateRequested, 1);
}

}  // namespace
