// Closing and restarting: the question and its answers, saving first, the
// autosave copies, and the working state written at the end.
#include <QDir>
#include <QFile>

#include "architecture/architecturetool.h"
#include "commands/savedrawing.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/settingspass.h"
#include "mainwindow/shutdown.h"
#include "mainwindow_fixture.h"
#include "platform/inifile.h"
#include "state/files.h"
#include "state/window.h"

namespace {

class ShutdownTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    Prepare();
    SetSaveFileChooser([this](const std::string&) {
      ++dialogs;
      return chosen;
    });
    SetProgramStarter([this](const std::string&, const std::string& argument) {
      restarted.push_back(argument);
      return true;
    });
  }
  // A changed drawing without a name, and the copies of an earlier autosave.
  void Prepare() {
    folder = QDir(QString::fromStdString(TestProgramFolder())).filePath("close");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    gSaveOptions.AtProgramEnd = kExitAsk;
    gSaveOptions.DeleteAutosaveFile = true;
    gSaveDialogFileName.clear();
    gSaveCommandEnabled = 0;
    gEmergencySave = 0;
    BeginUndoStep();
    AddLine(0, 10, 10, 200, 120);
    StampNewObject(gObjectCount);
    gDrawingChanged = 1;
    // The autosave copy and its backup as an earlier autosave left them.
    autosaveCopy = (folder + "/alt_autosave.KRZ").toStdString();
    autosaveBackup = (folder + "/alt_autosave.BAK").toStdString();
    for (const std::string& f : {autosaveCopy, autosaveBackup}) {
      QFile file(QString::fromStdString(f));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    gLastAutosaveFile = autosaveCopy;
    gLastAutosaveBackup = autosaveBackup;
    chosen.clear();
  }
  void TearDown() override {
    SetSaveFileChooser(nullptr);
    SetProgramStarter(nullptr);
    gDrawingChanged = 0;
    gSaveCommandEnabled = 0;
    gSaveOptions = TSpeicherOptionen{};
    gTerminateRequested = 0;
    MainWindowTest::TearDown();
  }
  bool CopiesExist() const {
    return QFile::exists(QString::fromStdString(autosaveCopy)) &&
           QFile::exists(QString::fromStdString(autosaveBackup));
  }
  bool CopiesGone() const {
    return !QFile::exists(QString::fromStdString(autosaveCopy)) &&
           !QFile::exists(QString::fromStdString(autosaveBackup));
  }

  QString folder;
  std::string autosaveCopy, autosaveBackup;
  std::string chosen;
  int dialogs = 0;
  std::vector<std::string> restarted;
};

}  // namespace

TEST_F(ShutdownTest, CloseAsksWithYesNoCancelAndHelp) {
  messages.Answer(platform::MsgResult::Cancel);
  EXPECT_FALSE(window->close());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Wollen Sie die aktuelle Zeichnung jetzt speichern?");
  EXPECT_EQ(messages.Messages()[0].buttons, platform::MsgButtons::YesNoCancelHelp);
  // Cancel: the program runs on, nothing is stored and no copy is deleted.
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(gDrawingChanged, 1);
  EXPECT_TRUE(CopiesExist());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(TestSettingsFile())));

  // Help shows the topic and asks again.
  messages.Clear();
  messages.Answer(platform::MsgResult::Help);
  messages.Answer(platform::MsgResult::Cancel);
  EXPECT_FALSE(window->close());
  EXPECT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(gLastHelpTopic, 1001);
}

// In context-help mode "&Beenden" shows its topic and ends the mode; the
// program runs on and asks nothing.
TEST_F(ShutdownTest, ContextHelpModeShowsTheTopicOfEndInsteadOfClosing) {
  window->CheckedButton("ToolButton50").click();
  ASSERT_TRUE(IsContextHelpMode());
  window->CheckedAction("Beenden1").trigger();
  EXPECT_EQ(gLastHelpTopic, 10114);
  EXPECT_FALSE(IsContextHelpMode());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(messages.Messages().empty());
}

// What the close leads to, answer by answer; the autosave copies go only when
// the drawing was saved or the user chose not to save it.
TEST_F(ShutdownTest, AnswersDecideSavingClosingAndTheAutosaveCopies) {
  struct Case {
    const char* what;
    int exitMode;
    platform::MsgResult answer;
    const char* chooseName;  // nullptr: the save dialog is cancelled; "/" a folder that is missing
    bool closes;
    bool saved;
  } cases[] = {
      {"No", kExitAsk, platform::MsgResult::No, "", true, false},
      {"Yes, named", kExitAsk, platform::MsgResult::Yes, "plan.krz", true, true},
      {"Yes, dialog cancelled", kExitAsk, platform::MsgResult::Yes, nullptr, false, false},
      {"Yes, save fails", kExitAsk, platform::MsgResult::Yes, "/", false, false},
      {"never ask, save fails", kExitSaveWithoutAsking, platform::MsgResult::Ok, "/", false, false},
      {"do not save", kExitDoNotSave, platform::MsgResult::Ok, "", true, false},
  };
  for (const Case& c : cases) {
    Prepare();
    gSaveOptions.AtProgramEnd = c.exitMode;
    gSaveOptions.DeleteAutosaveFile = true;
    const std::string target = (folder + "/plan.krz").toStdString();
    if (!c.chooseName)
      chosen.clear();
    else if (std::string(c.chooseName) == "/")
      chosen = (folder + "/fehlt/plan.krz").toStdString();
    else
      chosen = c.chooseName[0] ? target : "";
    messages.Clear();
    messages.Answer(c.answer);
    bool canClose = false;
    window->FormCloseQuery(window.get(), canClose);
    EXPECT_EQ(canClose, c.closes) << c.what;
    EXPECT_EQ(QFile::exists(QString::fromStdString(DrawingSaveName(target))), c.saved) << c.what;
    EXPECT_EQ(gDrawingChanged, c.saved ? 0 : 1) << c.what;
    if (c.closes)
      EXPECT_TRUE(CopiesGone()) << c.what;
    else
      EXPECT_TRUE(CopiesExist()) << c.what;
    QFile::remove(QString::fromStdString(DrawingSaveName(target)));
  }
}

TEST_F(ShutdownTest, EmergencySaveKeepsTheAutosaveCopies) {
  gEmergencySave = 1;
  messages.Answer(platform::MsgResult::No);
  bool canClose = false;
  window->FormCloseQuery(window.get(), canClose);
  gEmergencySave = 0;
  EXPECT_TRUE(canClose);
  EXPECT_TRUE(CopiesExist());
}

TEST_F(ShutdownTest, WorkingStateIsStoredOnClosing) {
  gDrawingChanged = 0;
  gWallWidthSetting = 365;
  gUndoLimit = 50;
  bool canClose = false;
  window->FormCloseQuery(window.get(), canClose);
  ASSERT_TRUE(canClose);
  platform::IniFile ini(TestSettingsFile());
  // Centimetres in the system's number format (a comma here).
  EXPECT_EQ(ini.ReadString("Architektur", "Wand", ""), "36,5");
  EXPECT_EQ(ini.ReadString("Zeichenhilfen", "Orthogonal", ""), "0");
  EXPECT_EQ(ini.ReadString("Undoschritte", "Anzahl", ""), "50");
  gUndoLimit = 100;
}

// A restart saves a changed drawing first and starts the program with
// "RESET" only when that save succeeded.
TEST_F(ShutdownTest, RestartFollowsOnlyAGoodSave) {
  chosen.clear();
  window->Reset1Click(window.get());
  EXPECT_TRUE(restarted.empty());
  EXPECT_EQ(gTerminateRequested, 0);
  chosen = (folder + "/fehlt/plan.krz").toStdString();
  window->Reset1Click(window.get());
  EXPECT_TRUE(restarted.empty());
  EXPECT_EQ(gDrawingChanged, 1);

  chosen = (folder + "/neu.krz").toStdString();
  window->Reset1Click(window.get());
  ASSERT_EQ(restarted.size(), 1u);
  EXPECT_EQ(restarted[0], "RESET");
  EXPECT_TRUE(QFile::exists(folder + "/neu.krz"));
  EXPECT_EQ(gTerminateRequested, 1);
  // While a file is read or written no restart happens.
  restarted.clear();
  gFileTransferActive = 1;
  window->Reset1Click(window.get());
  gFileTransferActive = 0;
  EXPECT_TRUE(restarted.empty());
}
