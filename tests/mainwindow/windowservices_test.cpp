// What the main window does for the library as a user meets it: the drawing
// information names the day a drawing was started and the file it was saved as.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "annotation/flowtextedit.h"
#include "annotation/modal.h"
#include "commands/layercommands.h"
#include "commands/layersort.h"
#include "files/projektdaten_unit.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/texts.h"
#include "kernel/texts_store.h"
#include "macro/macromenus.h"
#include "mainwindow/shutdown.h"
#include "platform/filedialog.h"
#include "platform/system.h"
#include "render/titleblock.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/settings.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class WindowServicesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    folder = TestProgramFolder() + "dienste/";
    QDir(QString::fromStdString(folder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(folder));
    gTitleBlockTodayOverride = QDate(2026, 3, 4);
    platform::SetFileDialogResponder([this](const platform::FileDialogRequest&, std::string& chosen) {
      if (fileAnswers.empty()) return false;
      chosen = fileAnswers.front();
      fileAnswers.erase(fileAnswers.begin());
      return !chosen.empty();
    });
  }
  void TearDown() override {
    FreePermanentDialogs();
    platform::SetFileDialogResponder(nullptr);
    SetSaveFileChooser(nullptr);
    SetModalRunner(nullptr);
    gTitleBlockTodayOverride = QDate();
    gMacroMenuAsk = DefaultMacroMenuAsk;
    gMacroMenuOpen = DefaultMacroMenuOpen;
    gMacroMenus.clear();
    gRecentFiles.clear();
    gAutosaveOn = 0;
    gTypingText = 0;
    gDrawingChanged = 0;
    MainWindowTest::TearDown();
    QDir(QString::fromStdString(folder)).removeRecursively();
  }

  // The window as the program's main block makes it: with its permanent
  // dialogs, the drawing information among them, and activated.
  TFenster& Begin() {
    window = std::make_unique<TFenster>();
    CreatePermanentDialogs();
    ShowTestWindow(*window);
    if (window->ActivationCount() == 0) window->FormActivate();
    return *window;
  }
  void End() {
    FreePermanentDialogs();
    window.reset();
  }

  static void WriteServiceTestFile(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static void Line() {
    BeginUndoStep();
    ASSERT_TRUE(AddLine(gCurrentColour, 10, 10, 200, 10));
    StampNewObject(gObjectCount);
    gDrawingChanged = 1;
  }

  // What "Zeichnungsinformationen..." (Ctrl+I) shows: "erstellt am:",
  // "Dateiname:" and the project name; typed, a new project name is taken with OK.
  struct TShownInformation {
    std::string date, file, project;
  };
  TShownInformation ShownInformation(TFenster& w, const std::string& typedProject = "") {
    TShownInformation shown;
    if (!Projektdaten) {
      ADD_FAILURE() << "no drawing information dialog";
      return shown;
    }
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<TProjektdaten*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown.date = dialog->findChild<QLabel*>("Label11")->text().toStdString();
      shown.file = dialog->findChild<QLabel*>("Label30")->text().toStdString();
      auto* project = dialog->findChild<QLineEdit*>("Edit1");
      shown.project = project->text().toStdString();
      if (typedProject.empty()) {
        dialog->Button2Click();
        return;
      }
      project->setText(QString::fromStdString(typedProject));
      dialog->Button1Click();
    });
    w.CheckedAction("Projektdatenbearbeiten1").trigger();
    return shown;
  }

  void SaveAs(TFenster& w, const std::string& name) {
    fileAnswers = {name};
    w.CheckedAction("Sichernunter1").trigger();
  }
  void Open(TFenster& w, const std::string& name) {
    fileAnswers = {name};
    w.CheckedAction("ffnen1").trigger();
  }

  std::string folder;
  std::vector<std::string> fileAnswers;
};

}  // namespace

// Every new drawing knows the day it was started, the first one after the
// start included; "Speichern unter" names the file of the first save in
// "Dateiname" and every later name in "$DateiName"; both come back when the
// drawing is opened again, and a new drawing starts with nothing of the old.
TEST_F(WindowServicesTest, TheDrawingInformationNamesTheDayAndTheFileOfTheDrawing) {
  TFenster& w = Begin();
  TShownInformation shown = ShownInformation(w);
  EXPECT_EQ(shown.date, "04.03.2026") << "the first drawing after the start";
  EXPECT_EQ(shown.file, "");

  ShownInformation(w, "Haus Meier");
  Line();
  SaveAs(w, folder + "haus");
  shown = ShownInformation(w);
  EXPECT_EQ(shown.file, "haus.krz");
  EXPECT_EQ(shown.project, "Haus Meier");
  // A later name leaves the name of the first save where it is.
  SaveAs(w, folder + "haus2.krz");
  EXPECT_EQ(ShownInformation(w).file, "haus.krz");
  EXPECT_EQ(gTitleBlockTable[kRowFileName][1], "haus2.krz");

  // A new drawing: today's date, no file name, nothing of the drawing before.
  gTitleBlockTodayOverride = QDate(2026, 3, 5);
  w.CheckedAction("Neu1").trigger();
  shown = ShownInformation(w);
  EXPECT_EQ(shown.date, "05.03.2026");
  EXPECT_EQ(shown.file, "");
  EXPECT_EQ(shown.project, "");

  // Opened again, the drawing brings its own date and file name.
  Open(w, folder + "haus.krz");
  shown = ShownInformation(w);
  EXPECT_EQ(shown.date, "04.03.2026");
  EXPECT_EQ(shown.file, "haus.krz");
  EXPECT_EQ(shown.project, "Haus Meier");

  // A changed drawing saved at the question of "Neu": the new one has its date too.
  Line();
  messages.Answer(platform::MsgResult::Yes);
  w.CheckedAction("Neu1").trigger();
  EXPECT_EQ(ShownInformation(w).date, "05.03.2026");
}

// A save that fails leaves the drawing information as it was; the save at the
// end of the program, which asks for the name itself, names the file too.
TEST_F(WindowServicesTest, OnlyASaveThatWritesTheFileNamesIt) {
  TFenster& w = Begin();
  Line();
  SaveAs(w, folder + "fehlt/plan.krz");
  EXPECT_FALSE(messages.Messages().empty()) << "the failure is reported";
  EXPECT_EQ(ShownInformation(w).file, "");
  EXPECT_TRUE(gSaveDialogFileName.empty());

  SetSaveFileChooser([this](const std::string&) { return folder + "ende"; });
  messages.Clear();
  messages.Answer(platform::MsgResult::Yes);
  EXPECT_TRUE(w.close());
  End();
  TFenster& again = Begin();
  Open(again, folder + "ende.krz");
  EXPECT_EQ(ShownInformation(again).file, "ende.krz");
}
