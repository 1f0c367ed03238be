// Opening and saving as a user does it: an opened drawing starts a fresh
// history, saving keeps the file's own name, the autosave never asks, Ctrl+S
// asks for the name of a new drawing, a symbol gets its extension, and the
// file dialogs find files whatever the case of their extension.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "commands/filecommands.h"
#include "files/savedrawing.h"
#include "kernel/queries.h"
#include "kernel/texts.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "mainwindow/shutdown.h"
#include "platform/filedialog.h"
#include "platform/system.h"
#include "state/attributes.h"
#include "state/files.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class SavingOpeningTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    folder = TestProgramFolder() + "plaene/";
    QDir(QString::fromStdString(folder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(folder));
    AnswerFileDialogs({});
    SetSaveFileChooser([this](const std::string&) {
      ++chooserCalls;
      return std::string();
    });
  }
  void TearDown() override {
    platform::SetFileDialogResponder(nullptr);
    SetSaveFileChooser(nullptr);
    gCommandLine.clear();
    gRecentFiles.clear();
    gAutosaveOn = 0;
    gLastAutosaveFile.clear();
    gLastAutosaveBackup.clear();
    MainWindowTest::TearDown();
  }

  static void Line(double y) {
    BeginUndoStep();
    ASSERT_TRUE(AddLine(gCurrentColour, 10, y, 200, y));
    StampNewObject(gObjectCount);
    gDrawingChanged = 1;
  }
  static int32_t Existing() {
    int32_t n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }
  // Answers the next file dialogs with these names ("" cancels).
  void AnswerFileDialogs(std::vector<std::string> answers) {
    fileAnswers = std::move(answers);
    platform::SetFileDialogResponder(
        [this](const platform::FileDialogRequest& r, std::string& chosen) {
          fileRequests.push_back(r);
          if (fileAnswers.empty()) return false;
          chosen = fileAnswers.front();
          fileAnswers.erase(fileAnswers.begin());
          return !chosen.empty();
        });
  }
  // A drawing of two lines saved as name in the plans folder.
  std::string SavedDrawing(TFenster& w, const std::string& name) {
    gDrawingChanged = 0;
    w.CheckedAction("Neu1").trigger();
    Line(10);
    Line(50);
    AnswerFileDialogs({folder + name});
    w.CheckedAction("Sichernunter1").trigger();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + name)));
    return folder + name;
  }
  void CtrlS(TFenster& w) {
    w.dummy->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(w.dummy, &press);
  }
  QStringList FilesInFolder() const {
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files);
  }

  std::string folder;
  std::vector<std::string> fileAnswers;
  std::vector<platform::FileDialogRequest> fileRequests;
  int chooserCalls = 0;
};

}  // namespace

TEST_F(SavingOpeningTest, AnOpenedDrawingHasNothingToUndo) {
  TFenster& first = Start();
  const std::string file = SavedDrawing(first, "zwei.krz");
  window.reset();

  struct Way {
    const char* what;
    std::function<void(TFenster&)> open;
  } ways[] = {
      {"menu",
       [&](TFenster& w) {
         AnswerFileDialogs({file});
         w.CheckedAction("ffnen1").trigger();
       }},
      {"recent list",
       [&](TFenster& w) {
         ringspeicher(file);
         w.CheckedAction("Datei11").trigger();
       }},
      {"command line", [&](TFenster&) {}},
  };
  for (const Way& way : ways) {
    gCommandLine = std::string(way.what) == "command line"
                       ? std::vector<std::string>{"kelvora", file}
                       : std::vector<std::string>{};
    TFenster& w = Start();
    if (w.ActivationCount() == 0) w.FormActivate();
    way.open(w);
    ASSERT_EQ(gSaveDialogFileName, file) << way.what;
    ASSERT_EQ(Existing(), 2) << way.what;
    EXPECT_FALSE(w.CheckedAction("Undo1").isEnabled()) << way.what;
    EXPECT_FALSE(w.CheckedButton("ToolButton21").isEnabled()) << way.what;
    EXPECT_EQ(UndoStepsAvailable(), 0) << way.what;
    w.Undo1Click();
    EXPECT_EQ(Existing(), 2) << way.what;
    EXPECT_EQ(gDrawingChanged, 0) << way.what;
    EXPECT_TRUE(w.CheckedAction("Sichern1").isEnabled()) << way.what;

    // What is drawn afterwards is undone, the opened drawing is not.
    Line(90);
    w.CheckedAction("Undo1").trigger();
    w.Undo1Click();
    EXPECT_EQ(Existing(), 2) << way.what;
    EXPECT_FALSE(w.CheckedAction("Undo1").isEnabled()) << way.what;
    w.CheckedAction("Redo1").trigger();
    EXPECT_EQ(Existing(), 3) << way.what;
    w.CheckedAction("Undo1").trigger();

    messages.Clear();
    gDrawingChanged = 0;
    w.CheckedAction("PlanSchlieen1").trigger();
    EXPECT_TRUE(messages.Messages().empty()) << way.what;
    window.reset();
  }
}
