// The command line at the first activation: drawings opened by extension,
// "-a" with a target and a template, missing files that end the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTest>

#include "commands/sheets.h"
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
// menu item does; cancelling it leaves the new drawing as it was.
TEST_F(CommandLineTest, ExchangeFileStartsItsImport) {
  const std::string path = TestProgramFolder() + "ebenen.qzv";
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QString shown;
  // Owned here, so that it cannot fire after the test when no dialog opened.
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [&shown] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      shown = dialog->windowTitle();
      dialog->close();
    }
  });
  closer.start(200);
  StartWith({path});
  EXPECT_EQ(shown, "QZV-Datei importieren");
  EXPECT_EQ(gTerminateRequested, 0);
  EXPECT_EQ(LiveObjects(), 0);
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
