// The user's drawing is not lost behind his back: a cancelled question keeps
// the drawing with its history, an undo after a save leaves something to
// save, a recent file that is gone replaces nothing, and a signal that ends
// the program keeps the drawing for the next start. Driven by the keys and
// clicks a user gives the real window.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "commands/filecommands.h"
#include "commands/opendrawing.h"
#include "commands/palette.h"
#include "commands/savedrawing.h"
#include "files/projektdaten_unit.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "mainwindow/projektmanager_unit.h"
#include "mainwindow/settingspass.h"
#include "render/linien_form.h"
#include "settings/settingsfile.h"
#include "settings/freehand.h"
#include "mainwindow/shutdown.h"
#include "platform/filedialog.h"
#include "platform/system.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/snap.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

// A line drawn with the line tool by two clicks, as the user draws it.
void DrawLineIn(TFenster& window, int y) {
  window.Button("ToolButton119")->click();
  QWidget* area = window.Zeichenflaeche();
  for (int x : {100, 400}) {
    QTest::mouseMove(area, QPoint(x, y));
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }
  QApplication::processEvents();
}

QByteArray ReadBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How the other copy below is started: from startFolder ("" this test's
// folder) with drawing on its command line instead of opening it, and
// answering "Ja" to the first question of its start.
struct TOtherStart {
  std::string startFolder;
  bool commandLine = false;
  bool yes = false;
};

// Another running copy of the program: this test program again, as a
// second process that runs KeepingWorkOtherCopy on this test folder; killed
// (SIGKILL, as a crash ends it) by Kill or at the end of its scope.
class OtherCopy {
 public:
  OtherCopy(const std::string& drawing, int lines, const TOtherStart& start = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KELVORA_OTHER_COPY", QString::fromStdString(TestProgramFolder()));
    environment.insert("KELVORA_OTHER_COPY_DRAWING", QString::fromStdString(drawing));
    environment.insert("KELVORA_OTHER_COPY_LINES", QString::number(lines));
    if (start.commandLine) environment.insert("KELVORA_OTHER_COPY_COMMAND_LINE", "1");
    if (start.yes) environment.insert("KELVORA_OTHER_COPY_YES", "1");
    if (!start.startFolder.empty())
      process_.setWorkingDirectory(QString::fromStdString(start.startFolder));
    // The test program runs whole in the other process, not a shard of it.
    for (const char* shard : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
      environment.remove(shard);
    process_.setProcessEnvironment(environment);
    process_.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=KeepingWorkOtherCopy.*"});
    while (!Ready() && process_.waitForReadyRead(120000))
      output += process_.readAllStandardOutput().toStdString();
  }
  ~OtherCopy() { Kill(); }
  bool Ready() const { return output.find("bereit\n") != std::string::npos; }
  void Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished();
  }

  std::string output;

 private:
  QProcess process_;
};

class KeepingWorkTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    folder = TestProgramFolder() + "arbeit/";
    QDir(QString::fromStdString(folder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(folder));
    gDrawingFolder = folder;
    gSaveDialogFileName.clear();
    gSaveCommandEnabled = 0;
    gSaveOptions.AtProgramEnd = kExitAsk;
    platform::SetFileDialogResponder([this](const platform::FileDialogRequest&, std::string& chosen) {
      ++fileDialogs;
      chosen = fileAnswer;
      return !chosen.empty();
    });
    SetSaveFileChooser([this](const std::string&) {
      ++fileDialogs;
      return fileAnswer;
    });
    Start();
  }
  void TearDown() override {
    platform::SetFileDialogResponder(nullptr);
    SetSaveFileChooser(nullptr);
    gRecentFiles.clear();
    gDrawingFolder.clear();
    gSaveOptions = TSpeicherOptionen{};
    gTerminateRequested = 0;
    gDrawingChanged = 0;
    MainWindowTest::TearDown();
    ReleaseDrawingAutosaveCopy();
  }

  void DrawLine(int y) { DrawLineIn(*window, y); }
  // The autosave falls due, and arming a tool runs it.
  void Autosave() {
    gAutosaveOn = 1;
    gLastAutosaveTime = platform::TickCount() - gAutosaveInterval - 1000;
    window->Button("ToolButton119")->click();
    gAutosaveOn = 0;
  }
  // This run ends badly: no close query, its autosave copy no longer held.
  void Crash() {
    window.reset();
    ReleaseDrawingAutosaveCopy();
  }
  // A new start of the program after this one ended (without its close
  // query), with the answer to the first question it asks, if any.
  void Restart(std::optional<platform::MsgResult> answer = std::nullopt) {
    window.reset();
    messages.Clear();
    if (answer) messages.Answer(*answer);
    Start();
    window->FormActivate();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    QApplication::processEvents();
  }
  // A drawing of one line saved as plan, which this run then lets go (a
  // new drawing).
  void SaveOneLineAndLetItGo(const std::string& plan) {
    DrawLine(100);
    fileAnswer = plan;
    Key(Qt::Key_S);
    Key(Qt::Key_N);
  }
  // Another running copy of the program opens drawing ("" keeps a new one),
  // draws lines, autosaves into copy and is killed: what the copy then holds.
  static QByteArray CopyOfACrash(const std::string& drawing, int lines, const std::string& copy) {
    {
      OtherCopy crashed(drawing, lines);
      EXPECT_TRUE(crashed.Ready()) << crashed.output;
    }
    return ReadBytes(copy);
  }
  static int Lines() {
    int n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) && gObjectKind[i] == kKindLine ? 1 : 0;
    return n;
  }

  std::string folder;
  std::string fileAnswer;
  int fileDialogs = 0;
};

}  // namespace

// Every way of leaving the drawing asks first; "Abbrechen" (or a cancelled
// open dialog after "Nein") keeps the drawing, its name, its changed state
// and its history: Ctrl+Z still takes back the last line.
TEST_F(KeepingWorkTest, ACancelledQuestionKeepsTheDrawingAndItsHistory) {
  const std::string other = folder + "andere.krz";
  DrawLine(100);
  DrawLine(200);
  fileAnswer = folder + "plan.krz";
  Key(Qt::Key_S);
  ASSERT_EQ(gSaveDialogFileName, fileAnswer);
  ASSERT_TRUE(QFile::copy(QString::fromStdString(fileAnswer), QString::fromStdString(other)));
  fileAnswer.clear();
  gRecentFiles = {folder + "plan.krz", other};
  window->ShowRecentFileItem(2, other);

  struct Case {
    const char* what;
    std::function<void()> leave;
    platform::MsgResult answer;
  } cases[] = {
      {"Ctrl+N", [&] { Key(Qt::Key_N); }, platform::MsgResult::Cancel},
      {"Ctrl+O", [&] { Key(Qt::Key_O); }, platform::MsgResult::Cancel},
      {"Ctrl+O, Nein, open dialog cancelled", [&] { Key(Qt::Key_O); }, platform::MsgResult::No},
      {"recent file", [&] { window->CheckedAction("Datei21").trigger(); }, platform::MsgResult::Cancel},
      {"title-bar close", [&] { window->windowHandle()->close(); }, platform::MsgResult::Cancel},
      {"Alt+F4", [&] { Key(Qt::Key_F4, Qt::AltModifier); }, platform::MsgResult::Cancel},
  };
  for (const Case& c : cases) {
    DrawLine(300);
    ASSERT_EQ(Lines(), 3) << c.what;
    messages.Clear();
    messages.Answer(c.answer);
    c.leave();
    ASSERT_EQ(messages.Texts().size(), 1u) << c.what;
    EXPECT_EQ(messages.Texts()[0].rfind("Wollen Sie die aktuelle Zeichnung", 0), 0u) << c.what;
    EXPECT_TRUE(window->isVisible()) << c.what;
    EXPECT_EQ(Lines(), 3) << c.what;
    EXPECT_EQ(gDrawingChanged, 1) << c.what;
    EXPECT_EQ(gSaveDialogFileName, folder + "plan.krz") << c.what;
    Key(Qt::Key_Z);
    EXPECT_EQ(Lines(), 2) << c.what << ": the last line cannot be taken back";
  }
}

// The saved drawing is what the file holds: a step taken back or done again
// after saving changes the drawing, and closing asks again.
TEST_F(KeepingWorkTest, UndoAndRedoAfterASaveLeaveSomethingToSave) {
  DrawLine(100);
  DrawLine(200);
  fileAnswer = folder + "plan.krz";
  Key(Qt::Key_S);
  ASSERT_EQ(gDrawingChanged, 0);
  Key(Qt::Key_Z);
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(gDrawingChanged, 1);
  Key(Qt::Key_S);
  ASSERT_EQ(gDrawingChanged, 0);
  Key(Qt::Key_Y);
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(gDrawingChanged, 1);
  messages.Answer(platform::MsgResult::Cancel);
  EXPECT_FALSE(window->close());
  EXPECT_EQ(messages.Texts().size(), 1u);
}

// A recent file moved or deleted since says so and replaces nothing: the
// drawing stays, whatever the user would have answered about saving it.
TEST_F(KeepingWorkTest, ARecentFileThatIsGoneReplacesNothing) {
  const std::string gone = folder + "weg.krz";
  gRecentFiles = {gone};
  window->ShowRecentFileItem(1, gone);
  DrawLine(100);
  messages.Answer(platform::MsgResult::No);
  window->CheckedAction("Datei11").trigger();
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find(gone), std::string::npos) << messages.Texts()[0];
  EXPECT_NE(messages.Texts()[0].find("nicht gefunden"), std::string::npos) << messages.Texts()[0];
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(gDrawingChanged, 1);
}

// SIGTERM (shutdown, logout) ends the program without a question nobody
// could answer; the changed drawing goes to its autosave copy, and the next
// start offers it: the drawing comes back under its own name, still to be
// saved. A drawing without a name is kept in the drawings folder. Each copy
// is offered until the user has decided about it.
TEST_F(KeepingWorkTest, ATerminationSignalKeepsTheDrawingForTheNextStart) {
  struct Case {
    const char* name;  // "" a drawing without a name
    const char* copy;
  } cases[] = {{"plan.krz", "plan_autosave.KRZ"}, {"", "Zeichnung1_autosave.KRZ"}};
  for (const Case& c : cases) {
    const std::string own = c.name[0] ? folder + c.name : std::string();
    // A drawing without a name goes to the drawings folder of the settings
    // while no drawing was opened or saved.
    if (own.empty()) {
      gDrawingFolder.clear();
      WriteTestSetting("Standardpfade", "Standard_Zeichnung", folder);
    }
    gSaveDialogFileName = own;
    gSaveCommandEnabled = own.empty() ? 0 : 1;
    DrawLine(100);
    DrawLine(200);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    for (int i = 0; i < 10 && gTerminateRequested == 0; ++i) QApplication::processEvents();
    ASSERT_EQ(gTerminateRequested, 1) << c.copy;
    EXPECT_TRUE(messages.Texts().empty()) << c.copy;
    ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + c.copy))) << c.copy;
    EXPECT_FALSE(!own.empty() && QFile::exists(QString::fromStdString(own))) << c.copy;

    // The next start.
    window.reset();
    gTerminateRequested = 0;
    gDrawingFolder.clear();
    Start();
    messages.Answer(platform::MsgResult::Yes);
    window->FormActivate();
    ASSERT_EQ(messages.Texts().size(), 1u) << c.copy;
    EXPECT_NE(messages.Texts()[0].find(folder + c.copy), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(Lines(), 2) << c.copy;
    EXPECT_EQ(gSaveDialogFileName, own) << c.copy;
    EXPECT_EQ(gDrawingChanged, 1) << c.copy;
    for (const std::string& recent : gRecentFiles) EXPECT_NE(recent, folder + c.copy);

    // Decided (closed without saving), it is not offered again.
    messages.Clear();
    messages.Answer(platform::MsgResult::No);
    ASSERT_TRUE(window->close()) << c.copy;
    window.reset();
    messages.Clear();
    Start();
    window->FormActivate();
    EXPECT_TRUE(messages.Texts().empty()) << c.copy;
    gDrawingFolder = folder;
    gDrawingChanged = 0;
  }
}

// A logout announced and then called off: the copy written for it is not
// offered once the user has decided about the drawing, by closing the
// program or by starting a new drawing without saving it.
TEST_F(KeepingWorkTest, ACopyForACalledOffSessionEndIsNotOfferedOnceDecided) {
  struct Case {
    const char* what;
    std::function<void()> decide;
  } cases[] = {
      {"closing", [&] { ASSERT_TRUE(window->close()); }},
      {"Ctrl+N", [&] { Key(Qt::Key_N); }},
  };
  for (const Case& c : cases) {
    DrawLine(100);
    window->KeepUnsavedDrawing();  // what the session manager's request runs
    ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "Zeichnung1_autosave.KRZ"))) << c.what;
    EXPECT_EQ(gDrawingChanged, 1) << c.what;
    messages.Answer(platform::MsgResult::No);
    c.decide();

    window.reset();
    messages.Clear();
    Start();
    window->FormActivate();
    EXPECT_TRUE(messages.Texts().empty()) << c.what;
  }
}

// What the drawing file holds besides the objects: a sheet made, edited or
// deleted, the drawing information, a stored view and the own line styles
// confirmed with "OK", a palette colour edited and a palette loaded change
// the drawing, and
// closing asks before they are lost.
TEST_F(KeepingWorkTest, SheetsDrawingInformationAndViewsAreChangesToSave) {
  // Clicks the "OK" of the dialog the command opens, as soon as it waits.
  const auto confirm = [] {
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text().remove('&') == "OK") return QTest::mouseClick(b, Qt::LeftButton);
      FAIL() << "no OK in " << dialog->objectName().toStdString();
    });
  };
  const std::string palette = folder + "farben.krp";
  ASSERT_TRUE(SavePaletteFile(palette));
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"Palettenfarbe",
       [&] {
         QTimer::singleShot(0, [] {
           auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
           ASSERT_NE(dialog, nullptr);
           dialog->setCurrentColor(QColor(10, 20, 30));
           dialog->accept();
         });
         QTest::mouseClick(window->Control("color5a"), Qt::RightButton);
       }},
      {"Farbpalette laden",
       [&] {
         fileAnswer = palette;
         window->Button("SpeedButton1")->click();
         fileAnswer.clear();
       }},
      {"Eigene Linienstile",
       [&] {
         window->CheckedAction("EigeneLinienstile1").trigger();
         QApplication::processEvents();
         ASSERT_TRUE(Linien_form && Linien_form->isVisible());
         QTest::mouseClick(Linien_form->findChild<QPushButton*>("ok_button"), Qt::LeftButton);
       }},
      {"Neues Blatt", [&] { confirm(); window->CheckedAction("NeuesBlatt1").trigger(); }},
      {"Aktuelles Blatt bearbeiten", [&] { confirm(); window->CheckedAction("AktuellesBlattbearbeiten1").trigger(); }},
      {"Aktuelles Blatt löschen", [&] { window->CheckedAction("AktuellesBlattlschen1").trigger(); }},
      {"Zeichnungsinformationen", [&] { confirm(); window->CheckedAction("Projektdatenbearbeiten1").trigger(); }},
      {"Ansicht definieren",
       [&] {
         window->CheckedAction("Ansichtmerken1").trigger();
         QApplication::processEvents();
         QTest::mouseClick(Projektmanager->findChild<QRadioButton*>("RadioButton1"), Qt::LeftButton);
         QTest::keyClicks(Projektmanager->findChild<QLineEdit*>("Edit1"), "Grundriss");
         QTest::mouseClick(Projektmanager->findChild<QPushButton*>("Button25"), Qt::LeftButton);
       }},
  };
  TProjektdaten information;  // lives for the whole run in the program
  Projektdaten = &information;
  for (const Case& c : cases) {
    gDrawingChanged = 0;
    c.change();
    QApplication::processEvents();
    EXPECT_EQ(gDrawingChanged, 1) << c.what;
  }
  Projektdaten = nullptr;
  EXPECT_EQ(gViewNames[1], "Grundriss");
  messages.Answer(platform::MsgResult::Cancel);
  EXPECT_FALSE(window->close());
  EXPECT_EQ(messages.Texts().size(), 1u);
}

// A run that ends without its close query (a crash, a lost display) leaves
// the copy the autosave wrote on re-arming a tool; the next start offers it,
// unless the drawing was saved after it.
TEST_F(KeepingWorkTest, AnAutosaveCopyIsOfferedAfterARunEndedWithoutClosing) {
  for (const bool savedAfter : {false, true}) {
    gSaveDialogFileName = folder + "plan.krz";
    gSaveCommandEnabled = 1;
    DrawLine(100);
    Key(Qt::Key_S);
    DrawLine(200);
    gAutosaveOn = 1;
    gLastAutosaveTime = platform::TickCount() - gAutosaveInterval - 1000;
    window->Button("ToolButton119")->click();  // arming a tool runs the due autosave
    ASSERT_TRUE(QFile::exists(QString::fromStdString(folder + "plan_autosave.KRZ")));
    if (savedAfter) Key(Qt::Key_S);

    window.reset();  // no close query
    messages.Clear();
    Start();
    messages.Answer(platform::MsgResult::Yes);
    window->FormActivate();
    EXPECT_EQ(messages.Texts().size(), savedAfter ? 0u : 1u) << savedAfter;
    EXPECT_EQ(Lines(), savedAfter ? 0 : 2) << savedAfter;
    gAutosaveOn = 0;
    gDrawingChanged = 0;
    messages.Clear();
  }
}

// The layer and sub-layer dialogs left by "Abbrechen", Escape or the title
// bar leave the layer tables and the drawing as they were, whatever was
// typed or ticked in them; "OK" in "Sichtbare Ebenen" and "Sichtbare
// Unterebenen" changes the drawing when it changed what is shown.
TEST_F(KeepingWorkTest, LayerDialogsChangeTheDrawingOnlyByOK) {
  // The display modes outlive a drawing (and an earlier test): "aller Ebenen"
  // below must be a change.
  gLayerDisplayMode = 0;
  gSubLayerDisplayMode[gCurrentLayer] = 0;
  const auto tables = [] {
    std::string all = std::to_string(gCurrentLayer) + "/" + std::to_string(gCurrentSubLayer) + "/" +
                      std::to_string(gLayerDisplayMode) + "|";
    for (int l = 1; l <= 64; ++l) {
      all += gLayerNames[l] + ";" + std::to_string(gLayerShown[l]) + ";" + std::to_string(gLayerScale[l]) + ";" +
             std::to_string(gLayerProtected[l]) + ";" + std::to_string(gSubLayerDisplayMode[l]) + ":";
      for (int s = 1; s <= 64; ++s)
        all += gSubLayerNames[l][s] + "," + std::to_string(gSubLayerShown[l][s]) + "," +
               std::to_string(gSubLayerProtected[l][s]) + ",";
    }
    return all;
  };
  // Changes what the dialog shows before it is left: a name typed, every box
  // ticked, the last display choice taken.
  const auto fiddle = [](QDialog* dialog) {
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) e->setText("Geändert");
    for (QCheckBox* b : dialog->findChildren<QCheckBox*>()) b->setChecked(!b->isChecked());
    for (QListWidget* l : dialog->findChildren<QListWidget*>())
      for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(!l->item(i)->isSelected());
    if (auto* third = dialog->findChild<QRadioButton*>("RadioButton3")) third->setChecked(true);
  };
  struct Leave {
    const char* what;
    std::function<void(QDialog*)> leave;
  } leaves[] = {
      {"Abbrechen", [](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("Button2"), Qt::LeftButton); }},
      {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {"title-bar close", [](QDialog* d) { d->close(); }},
  };
  const char* items[] = {"NeuerPlanteil1",   "SichtbarePlanteile1", "AktuellenPlanteilbearbeiten1",
                         "NeueFolie1",       "SichtbareFolien1",    "AktuelleFoliebearbeiten1"};
  const std::string before = tables();
  for (const char* item : items)
    for (const Leave& l : leaves) {
      gDrawingChanged = 0;
      bool seen = false;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << item;
        seen = true;
        fiddle(dialog);
        l.leave(dialog);
      });
      window->CheckedAction(item).trigger();
      QApplication::processEvents();
      ASSERT_TRUE(seen) << item;
      EXPECT_EQ(gDrawingChanged, 0) << item << ", " << l.what;
      EXPECT_EQ(tables(), before) << item << ", " << l.what;
    }

  const auto ok = [](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("Button1"), Qt::LeftButton); };
  struct Confirm {
    const char* item;
    std::function<void(QDialog*)> change;
    int changed;
  } confirms[] = {
      {"SichtbarePlanteile1", [](QDialog*) {}, 0},
      {"SichtbarePlanteile1", [](QDialog* d) { d->findChild<QRadioButton*>("RadioButton2")->setChecked(true); }, 1},
      {"SichtbareFolien1", [](QDialog*) {}, 0},
      {"SichtbareFolien1", [](QDialog* d) { d->findChild<QRadioButton*>("RadioButton2")->setChecked(true); }, 1},
  };
  for (const Confirm& c : confirms) {
    gDrawingChanged = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << c.item;
      c.change(dialog);
      ok(dialog);
    });
    window->CheckedAction(c.item).trigger();
    QApplication::processEvents();
    EXPECT_EQ(gDrawingChanged, c.changed) << c.item;
  }
}

// The grid angle and the freehand line options are kept in the drawing file:
// "OK" after one was changed changes the drawing; "OK" with the same value,
// "Abbrechen", Escape and the title bar leave the drawing and the value as
// they were.
TEST_F(KeepingWorkTest, GridAndFreehandOptionsChangeTheDrawingOnlyByOK) {
  const auto button = [](QDialog* d, const char* text) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text().remove('&') == text) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  struct Dialog {
    const char* item;
    const char* field;
    std::function<double()> value;
  } dialogs[] = {
      {"Raster2", "edit1", [] { return double(gGridAngle); }},
      {"Linienstilbearbeiten1", "faktor_val", [] { return gFreehandOptions.factor; }},
  };
  struct Leave {
    const char* what;
    bool typed;
    std::function<void(QDialog*)> leave;
    int changed;
  } leaves[] = {
      {"OK unchanged", false, [&](QDialog* d) { QTest::mouseClick(button(d, "OK"), Qt::LeftButton); }, 0},
      {"Abbrechen", true, [&](QDialog* d) { QTest::mouseClick(button(d, "Abbrechen"), Qt::LeftButton); }, 0},
      {"Escape", true, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, 0},
      {"title-bar close", true, [](QDialog* d) { d->close(); }, 0},
      {"OK", true, [&](QDialog* d) { QTest::mouseClick(button(d, "OK"), Qt::LeftButton); }, 1},
  };
  // The freehand dialog is made with the program's lasting dialogs.
  for (TPermanentDialog& d : PermanentDialogs())
    if (std::string(d.className) == "Tfreihand_form" && d.Create) d.Create();
  ASSERT_TRUE(freihand_form);
  for (const Dialog& d : dialogs)
    for (const Leave& l : leaves) {
      gGridAngle = 0;
      gFreehandOptions = TFreehandOptions{};
      gDrawingChanged = 0;
      const double before = d.value();
      bool seen = false;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << d.item;
        seen = true;
        auto* field = dialog->findChild<QLineEdit*>(d.field);
        ASSERT_NE(field, nullptr) << d.item;
        if (l.typed) field->setText("7");
        l.leave(dialog);
      });
      window->CheckedAction(d.item).trigger();
      QApplication::processEvents();
      ASSERT_TRUE(seen) << d.item;
      EXPECT_EQ(gDrawingChanged, l.changed) << d.item << ", " << l.what;
      EXPECT_EQ(d.value(), l.changed ? 7.0 : before) << d.item << ", " << l.what;
    }
  delete freihand_form;
  gFreehandOptions = TFreehandOptions{};
  gFreehandFastDisplay = 1;
  gGridAngle = 0;
  gDrawingChanged = 0;
}

// The display modes of the layers and sub-layers and their protections are
// kept in the drawing file: a button of the layer bar or a key that changes
// one changes the drawing; a click on the mode already shown does not.
TEST_F(KeepingWorkTest, LayerSwitchesChangeTheDrawing) {
  const auto click = [this](const char* button) {
    return [this, button] { QTest::mouseClick(window->Button(button), Qt::LeftButton); };
  };
  struct Case {
    const char* what;
    std::function<void()> press;
    int changed;
  } cases[] = {
      {"Alle Ebenen sichtbar", click("SpeedButton76"), 1},
      {"Alle Ebenen sichtbar again", click("SpeedButton76"), 0},
      {"Ctrl+H", [&] { Key(Qt::Key_H); }, 1},
      {"Alle Unterebenen sichtbar", click("SpeedButton79"), 1},
      {"Alle Unterebenen sichtbar again", click("SpeedButton79"), 0},
      {"Ctrl+J", [&] { Key(Qt::Key_J); }, 1},
      {"Ctrl+Alt+E", [&] { Key(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier); }, 1},
      {"Ctrl+Alt+E again", [&] { Key(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier); }, 1},
      {"Ctrl+Alt+U", [&] { Key(Qt::Key_U, Qt::ControlModifier | Qt::AltModifier); }, 1},
      {"Ctrl+Alt+U again", [&] { Key(Qt::Key_U, Qt::ControlModifier | Qt::AltModifier); }, 1},
  };
  ASSERT_EQ(gCurrentLayer, 1);
  ASSERT_EQ(gCurrentSubLayer, 1);
  gLayerDisplayMode = 0;
  gSubLayerDisplayMode[1] = 0;
  const std::string protections[] = {"0/0", "0/0", "0/0", "0/0", "0/0", "0/0", "1/0", "0/0", "0/1", "0/0"};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    gDrawingChanged = 0;
    c.press();
    EXPECT_EQ(gDrawingChanged, c.changed) << c.what;
    EXPECT_EQ(std::to_string(gLayerProtected[1]) + "/" + std::to_string(gSubLayerProtected[1][1]), protections[k])
        << c.what;
  }
  EXPECT_EQ(gLayerDisplayMode, 2);
  EXPECT_EQ(gSubLayerDisplayMode[1], 2);
  gDrawingChanged = 0;
}

// A save that a crash or a kill cut short left its temporary file beside a
// drawing of the recent-file list: the next start removes it. The file of a
// save that another running copy of the program makes at this moment stays.
TEST_F(KeepingWorkTest, AStartRemovesWhatKilledSavesLeftBesideRecentDrawings) {
  const std::string plan = folder + "plan.krz";
  DrawLine(100);
  fileAnswer = plan;
  Key(Qt::Key_S);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(plan)));
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const pid_t running = fork();
  ASSERT_GE(running, 0);
  if (running == 0)
    for (;;) ::pause();
  const std::string left = folder + ".plan.krz.tmp" + std::to_string(ended) + "-0";
  const std::string saving = folder + ".plan.krz.tmp" + std::to_string(running) + "-0";
  for (const std::string& file : {left, saving}) {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("halb");
  }

  window.reset();
  WriteTestSetting("Dateien", "Datei0", plan);
  Start();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(left)));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(saving)));
  ::kill(running, SIGKILL);
  ASSERT_EQ(waitpid(running, nullptr, 0), running);
}

// Every copy of a run that ended badly is offered at the next start, one
// after the other (opened, one waits for the start after), and none is
// overwritten before it was offered: two copies of the program with new
// drawings, killed after their autosaves, as real processes.
TEST_F(KeepingWorkTest, EveryCopyOfRunsThatEndedBadlyIsOffered) {
  gAutosaveToFolder = 0;
  const std::string copies[] = {folder + "Zeichnung1_autosave.KRZ",
                                folder + "Zeichnung2_autosave.KRZ"};
  {
    OtherCopy first("", 1);
    OtherCopy second("", 2);
    ASSERT_TRUE(first.Ready() && second.Ready()) << first.output << second.output;
  }  // both killed
  for (const std::string& copy : copies)
    ASSERT_TRUE(QFile::exists(QString::fromStdString(copy))) << copy;
  const QByteArray secondBytes = ReadBytes(copies[1]);

  // "Ja" to the first: it opens; the second waits for the next start.
  Restart(platform::MsgResult::Yes);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find(copies[0]), std::string::npos) << messages.Texts()[0];
  EXPECT_NE(messages.Texts()[0].find(
                "\n\nWeitere gesicherte Stände: 1. Wird dieser geöffnet, werden sie beim "
                "nächsten Programmstart angeboten."),
            std::string::npos)
      << messages.Texts()[0];
  EXPECT_EQ(Lines(), 1);
  // This run's autosave does not take the copy not offered yet.
  DrawLine(300);
  Autosave();
  EXPECT_EQ(ReadBytes(copies[1]), secondBytes);
  messages.Answer(platform::MsgResult::No);
  ASSERT_TRUE(window->close());

  // The next start offers the second; "Nein" keeps it where it is.
  Restart(platform::MsgResult::No);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find(copies[1]), std::string::npos) << messages.Texts()[0];
  EXPECT_EQ(ReadBytes(copies[1]), secondBytes);

  Restart();
  EXPECT_TRUE(messages.Texts().empty());
  gDrawingChanged = 0;
}

// A drawing another running copy of the program has open: opening it says
// so, the two autosave into copies of their own, a start while the other
// copy runs offers nothing of it, and once it was killed its copy is
// offered and opens its drawing, not this one's.
TEST_F(KeepingWorkTest, ADrawingOpenInAnotherCopySaysSoAndAutosavesApart) {
  gAutosaveToFolder = 0;
  const std::string plan = folder + "plan.krz";
  DrawLine(100);
  fileAnswer = plan;
  Key(Qt::Key_S);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(plan)));
  Key(Qt::Key_N);  // this copy lets the drawing go

  OtherCopy other(plan, 2);  // opens it, draws two lines more, autosaves
  ASSERT_TRUE(other.Ready()) << other.output;
  EXPECT_EQ(other.output.find("bereits"), std::string::npos) << other.output;
  const QByteArray othersCopy = ReadBytes(folder + "plan_autosave.KRZ");
  ASSERT_FALSE(othersCopy.isEmpty());

  messages.Clear();
  Key(Qt::Key_O);
  ASSERT_EQ(gSaveDialogFileName, plan);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0],
            "Die Zeichnung \"" + plan +
                "\" ist bereits in einem anderen laufenden Programmfenster geöffnet. Beide "
                "sichern ihren Stand automatisch getrennt; wird sie in beiden gespeichert, "
                "ersetzt das spätere Speichern das frühere.");
  DrawLine(200);
  Autosave();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "plan_autosave2.KRZ")));
  EXPECT_EQ(ReadBytes(folder + "plan_autosave.KRZ"), othersCopy);

  // A start while the other copy runs: its copy is its own.
  messages.Clear();
  messages.Answer(platform::MsgResult::No);
  ASSERT_TRUE(window->close());
  Restart();
  EXPECT_TRUE(messages.Texts().empty());

  other.Kill();
  Restart(platform::MsgResult::Yes);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find(folder + "plan_autosave.KRZ"), std::string::npos)
      << messages.Texts()[0];
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(gSaveDialogFileName, plan);
  gDrawingChanged = 0;
}

// The copies of two running copies of the program with the same drawing,
// both killed after their autosaves, are each offered until the user has
// decided about them: the drawing saved after the first was opened does not
// drop the second, which the next start offers.
TEST_F(KeepingWorkTest, ASaveOfTheDrawingDropsNoCopyOfAnEndedRun) {
  gAutosaveToFolder = 0;
  const std::string plan = folder + "plan.krz";
  const std::string copies[] = {folder + "plan_autosave.KRZ", folder + "plan_autosave2.KRZ"};
  DrawLine(100);
  fileAnswer = plan;
  Key(Qt::Key_S);
  Key(Qt::Key_N);
  {
    OtherCopy first(plan, 1);
    OtherCopy second(plan, 2);
    ASSERT_TRUE(first.Ready() && second.Ready()) << first.output << second.output;
  }  // both killed
  const QByteArray secondBytes = ReadBytes(copies[1]);
  ASSERT_FALSE(secondBytes.isEmpty());

  Restart(platform::MsgResult::Yes);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find(copies[0]), std::string::npos) << messages.Texts()[0];
  EXPECT_NE(messages.Texts()[0].find("Weitere gesicherte Stände: 1."), std::string::npos);
  EXPECT_EQ(Lines(), 2);
  Key(Qt::Key_S);  // the drawing's file is newer than both copies now
  ASSERT_EQ(gDrawingChanged, 0);
  ASSERT_TRUE(window->close());

  Restart(platform::MsgResult::No);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find(copies[1]), std::string::npos) << messages.Texts()[0];
  EXPECT_EQ(ReadBytes(copies[1]), secondBytes);
  Restart();
  EXPECT_TRUE(messages.Texts().empty());
}

// Another running copy with the same drawing crashed after its autosave:
// opening the drawing again in this copy says that newer states exist and
// offers them, "Nein" keeps one where it is, "Ja" opens it in place of the
// drawing, under the drawing's name and with changes to save. Decided, they
// are not offered again.
TEST_F(KeepingWorkTest, OpeningADrawingOffersNewerCopiesOfEndedRuns) {
  gAutosaveToFolder = 0;
  const std::string plan = folder + "plan.krz";
  const std::string copies[] = {folder + "plan_autosave2.KRZ", folder + "plan_autosave3.KRZ"};
  DrawLine(100);
  fileAnswer = plan;
  Key(Qt::Key_S);  // this copy keeps the drawing open
  {
    OtherCopy first(plan, 1);
    OtherCopy second(plan, 2);
    ASSERT_TRUE(first.Ready() && second.Ready()) << first.output << second.output;
  }  // both killed
  const QByteArray firstBytes = ReadBytes(copies[0]);
  ASSERT_FALSE(firstBytes.isEmpty());

  messages.Clear();
  messages.Answer(platform::MsgResult::No);
  messages.Answer(platform::MsgResult::Yes);
  Key(Qt::Key_O);
  ASSERT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(messages.Texts()[0],
            "Von der Zeichnung \"" + plan +
                "\" gibt es einen neueren, nicht gespeicherten Stand aus einem Programmfenster, das "
                "nicht ordnungsgemäß beendet wurde. Er ist in \"" + copies[0] +
                "\" gesichert.\n\nSoll er statt der gespeicherten Zeichnung geöffnet werden?\n\n"
                "Bei \"Nein\" bleibt er in \"" + copies[0] +
                "\" erhalten; keine spätere automatische Sicherung überschreibt ihn.");
  EXPECT_NE(messages.Texts()[1].find(copies[1]), std::string::npos) << messages.Texts()[1];
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(gSaveDialogFileName, plan);
  EXPECT_EQ(gDrawingChanged, 1);

  Key(Qt::Key_S);
  ASSERT_TRUE(window->close());
  Restart();
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(ReadBytes(copies[0]), firstBytes);
}

// A newer copy of an ended run that cannot be read: "Ja" says so, and the
// drawing the user opened comes back; the copy stays as it is and is not
// offered again.
TEST_F(KeepingWorkTest, AnUnreadableNewerCopyLeavesTheOpenedDrawing) {
  const std::string plan = folder + "plan.krz";
  const std::string copy = folder + "plan_autosave.KRZ";
  DrawLine(100);
  fileAnswer = plan;
  Key(Qt::Key_S);
  Key(Qt::Key_N);
  {
    QFile damaged(QString::fromStdString(copy));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("kaputt");
    ASSERT_TRUE(damaged.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                    QFileDevice::FileModificationTime));
  }
  // The record of a run whose process has ended.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  WriteTestSetting("Wiederherstellen", "Kopie1", copy);
  WriteTestSetting("Wiederherstellen", "Zeichnung1", plan);
  WriteTestSetting("Wiederherstellen", "Prozess1", std::to_string(ended));

  messages.Clear();
  messages.Answer(platform::MsgResult::Yes);
  Key(Qt::Key_O);
  ASSERT_GE(messages.Texts().size(), 2u);
  EXPECT_NE(messages.Texts()[0].find(copy), std::string::npos) << messages.Texts()[0];
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(gSaveDialogFileName, plan);
  EXPECT_EQ(gDrawingChanged, 0);
  EXPECT_EQ(ReadBytes(copy), QByteArray("kaputt"));
  Restart();
  EXPECT_TRUE(messages.Texts().empty());
}

// "Nein" to the copy of a run that ended badly keeps it where the question
// says, under its name: no autosave of a new drawing takes it or turns it
// into a backup, in this run or a later one, until the user deletes it.
TEST_F(KeepingWorkTest, ADeclinedCopyStaysWhereTheQuestionSays) {
  gAutosaveToFolder = 0;
  const std::string copy = folder + "Zeichnung1_autosave.KRZ";
  DrawLine(100);
  Autosave();
  const QByteArray kept = ReadBytes(copy);
  ASSERT_FALSE(kept.isEmpty());
  Crash();

  Restart(platform::MsgResult::No);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0],
            "Beim letzten Programmende war die Zeichnung nicht gespeichert. Ihr letzter Stand ist "
            "in \"" + copy + "\" gesichert.\n\nSoll er geöffnet werden?\n\nBei \"Nein\" bleibt er "
            "in \"" + copy + "\" erhalten; keine spätere automatische Sicherung überschreibt ihn.");
  EXPECT_EQ(Lines(), 0);
  for (int run = 1; run <= 2; ++run) {
    DrawLine(200);
    Autosave();
    DrawLine(300);
    Autosave();  // the second autosave keeps the first as the backup
    EXPECT_EQ(ReadBytes(copy), kept) << run;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "Zeichnung1_autosave.BAK"))) << run;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "Zeichnung2_autosave.KRZ"))) << run;
    messages.Answer(platform::MsgResult::No);
    ASSERT_TRUE(window->close());
    ReleaseDrawingAutosaveCopy();
    Restart();
    EXPECT_TRUE(messages.Texts().empty()) << run;
  }
  // Deleted by the user, its name is free again.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(copy)));
  DrawLine(200);
  Autosave();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(copy)));
  gDrawingChanged = 0;
}

// The folder the program is started in, for a scope: the desktop menu
// starts it in the home folder, a shell in the folder the user is in.
class StartFolder {
 public:
  explicit StartFolder(const std::string& folder) : before_(QDir::currentPath()) {
    QDir().mkpath(QString::fromStdString(folder));
    QDir::setCurrent(QString::fromStdString(folder));
  }
  ~StartFolder() { QDir::setCurrent(before_); }
  StartFolder(const StartFolder&) = delete;
  StartFolder& operator=(const StartFolder&) = delete;

 private:
  QString before_;
};

bool Rename(const std::string& from, const std::string& to) {
  return QDir().rename(QString::fromStdString(from), QString::fromStdString(to));
}

// `kelvora plan.krz` typed in the drawing's folder, the program killed after
// its autosave: the next start from another folder finds the copy. While
// the drawing's folder is away (a stick not plugged in, a share not
// mounted) the copy is not offered and its record stays; once the folder
// is back the question names it, and "Ja" brings the work back under the
// drawing's whole name. A copy the user deleted from its folder is dropped.
TEST_F(KeepingWorkTest, ACopyOfADrawingNamedRelativelyIsOfferedFromAnyStartFolder) {
  gAutosaveToFolder = 0;
  const std::string plan = folder + "plan.krz", copy = folder + "plan_autosave.KRZ";
  const std::string drawings = folder.substr(0, folder.size() - 1),
                    away = TestProgramFolder() + "weg";
  const StartFolder home(TestProgramFolder() + "home/");
  DrawLine(100);
  fileAnswer = plan;
  Key(Qt::Key_S);
  Key(Qt::Key_N);
  {
    OtherCopy other("plan.krz", 2, {folder, true, false});
    ASSERT_TRUE(other.Ready()) << other.output;
    EXPECT_NE(other.output.find("Titel: " + gTitleProgram + " - " + plan + "\n"), std::string::npos)
        << other.output;
  }  // killed
  const QByteArray crashed = ReadBytes(copy);
  ASSERT_FALSE(crashed.isEmpty());

  for (int start = 1; start <= 2; ++start) {
    ASSERT_TRUE(Rename(drawings, away));
    Restart();
    EXPECT_TRUE(messages.Texts().empty()) << start;
    ASSERT_TRUE(Rename(away, drawings));
  }
  Restart(platform::MsgResult::Yes);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("\"" + plan + "\""), std::string::npos) << messages.Texts()[0];
  EXPECT_NE(messages.Texts()[0].find("\"" + copy + "\""), std::string::npos) << messages.Texts()[0];
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(gSaveDialogFileName, plan);
  EXPECT_EQ(window->windowTitle().toStdString(), gTitleProgram + " - " + plan);
  EXPECT_EQ(gDrawingChanged, 1);

  // Killed again before its first autosave, the copy is offered again; deleted
  // by the user from its folder, it is not, even when a file of that name
  // comes back.
  Crash();
  Restart(platform::MsgResult::Yes);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(ReadBytes(copy), crashed);
  Crash();
  ASSERT_TRUE(QFile::remove(QString::fromStdString(copy)));
  Restart();
  EXPECT_TRUE(messages.Texts().empty());
  ASSERT_TRUE(QFile::copy(QString::fromStdString(plan), QString::fromStdString(copy)));
  Restart();
  EXPECT_TRUE(messages.Texts().empty());
  gDrawingChanged = 0;
}

// A drawing opened by a relative name on the command line goes into the
// recent files, the caption and the save under its whole name; a relative
// name an older version put into the recent files is not listed: it opened
// the drawing of that name in whatever folder the program was started in.
TEST_F(KeepingWorkTest, ADrawingNamedRelativelyIsRecordedByItsWholeName) {
  const std::string plan = folder + "plan.krz";
  DrawLine(100);
  fileAnswer = plan;
  Key(Qt::Key_S);
  const StartFolder home(TestProgramFolder() + "home/");
  const std::string other = TestProgramFolder() + "home/plan.krz";  // another drawing of that name
  ASSERT_TRUE(QFile::copy(QString::fromStdString(plan), QString::fromStdString(other)));
  const QByteArray othersBytes = ReadBytes(other);
  window.reset();
  WriteTestSetting("Dateien", "Datei0", "plan.krz");
  WriteTestSetting("Dateien", "Datei1", plan);
  Start();
  ASSERT_FALSE(gRecentFiles.empty());
  EXPECT_EQ(gRecentFiles.front(), plan);
  for (const std::string& recent : gRecentFiles) EXPECT_NE(recent, "plan.krz");

  window.reset();
  {
    const StartFolder drawings(folder);
    gCommandLine = {"kelvora", "plan.krz"};
    Start();
    window->FormActivate();
    gCommandLine.clear();
  }
  EXPECT_EQ(gSaveDialogFileName, plan);
  EXPECT_EQ(window->windowTitle().toStdString(), gTitleProgram + " - " + plan);
  ASSERT_FALSE(gRecentFiles.empty());
  EXPECT_EQ(gRecentFiles.front(), plan);
  DrawLine(200);
  Key(Qt::Key_S);
  EXPECT_EQ(gDrawingChanged, 0);
  ASSERT_TRUE(window->close());
  // The list written at the end names the drawing by its whole name too.
  window.reset();
  Start();
  ASSERT_FALSE(gRecentFiles.empty());
  EXPECT_EQ(gRecentFiles.front(), plan);
  window->CheckedAction("Datei11").trigger();
  EXPECT_EQ(gSaveDialogFileName, plan);
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(ReadBytes(other), othersBytes);
}

// The copy a start opened with "Ja" stays recorded until the drawing is
// saved or its own autosave wrote a newer copy: killed before that, as real
// processes, the next start offers the work again, and no autosave of a new
// drawing takes the copy's name meanwhile.
TEST_F(KeepingWorkTest, ACopyOpenedWithJaStaysUntilSavedOrAutosavedAgain) {
  gAutosaveToFolder = 0;
  const std::string copy = folder + "Zeichnung1_autosave.KRZ";
  {
    OtherCopy first("", 3);
    ASSERT_TRUE(first.Ready()) << first.output;
  }  // killed after its autosave
  const QByteArray crashed = ReadBytes(copy);
  ASSERT_FALSE(crashed.isEmpty());
  {
    OtherCopy second("", 0, {"", false, true});  // "Ja" at its start
    ASSERT_TRUE(second.Ready()) << second.output;
    EXPECT_NE(second.output.find("\"" + copy + "\""), std::string::npos) << second.output;
    // While it runs, a start here does not offer the work it holds.
    Restart();
    EXPECT_TRUE(messages.Texts().empty());
  }  // killed before its first autosave
  // A new drawing autosaves beside the copy, not over it.
  for (int k = 1; k <= 2; ++k) {
    DrawLine(100 * k);
    Autosave();
  }
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "Zeichnung2_autosave.KRZ")));
  EXPECT_EQ(ReadBytes(copy), crashed);
  messages.Answer(platform::MsgResult::No);
  ASSERT_TRUE(window->close());

  // The next start offers the work again, and after one more crash before
  // its own autosave, again.
  for (int start = 1; start <= 2; ++start) {
    Restart(platform::MsgResult::Yes);
    ASSERT_EQ(messages.Texts().size(), 1u) << start;
    EXPECT_NE(messages.Texts()[0].find("\"" + copy + "\""), std::string::npos)
        << messages.Texts()[0];
    EXPECT_EQ(Lines(), 3) << start;
    EXPECT_EQ(gDrawingChanged, 1) << start;
    Crash();
  }
  // Its own autosave wrote a newer copy: that one is offered.
  Restart(platform::MsgResult::Yes);
  DrawLine(400);
  Autosave();
  Crash();
  Restart(platform::MsgResult::Yes);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(Lines(), 4);
  // Saved, nothing is offered any more.
  fileAnswer = folder + "gerettet.krz";
  Key(Qt::Key_S);
  ASSERT_EQ(gDrawingChanged, 0);
  Crash();
  Restart();
  EXPECT_TRUE(messages.Texts().empty());
}

// The record an older version wrote for a drawing opened by a relative name
// names the files relative to the folder that run was started in: a start
// there offers the copy by its whole name; a start elsewhere keeps the
// record, and opening the drawing offers the copy as its newer state.
TEST_F(KeepingWorkTest, ARelativeRecordOfAnOlderVersionIsFoundAgain) {
  gAutosaveToFolder = 0;
  const std::string plan = folder + "plan.krz", copy = folder + "plan_autosave.KRZ";
  DrawLine(100);
  fileAnswer = plan;
  Key(Qt::Key_S);
  DrawLine(200);
  Autosave();
  messages.Answer(platform::MsgResult::No);
  Key(Qt::Key_N);
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  for (const bool inDrawingFolder : {true, false}) {
    {
      QFile newer(QString::fromStdString(copy));
      ASSERT_TRUE(newer.open(QIODevice::Append));
      ASSERT_TRUE(newer.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                    QFileDevice::FileModificationTime));
    }
    WriteTestSetting("Wiederherstellen", "Kopie1", "plan_autosave.KRZ");
    WriteTestSetting("Wiederherstellen", "Zeichnung1", "plan.krz");
    WriteTestSetting("Wiederherstellen", "Prozess1", std::to_string(ended));
    {
      const StartFolder start(inDrawingFolder ? folder : TestProgramFolder() + "home/");
      Restart(platform::MsgResult::Yes);
      if (!inDrawingFolder) {
        EXPECT_TRUE(messages.Texts().empty());
        messages.Clear();
        messages.Answer(platform::MsgResult::Yes);
        fileAnswer = plan;
        Key(Qt::Key_O);
      }
    }
    ASSERT_EQ(messages.Texts().size(), 1u) << inDrawingFolder;
    EXPECT_NE(messages.Texts()[0].find("\"" + copy + "\""), std::string::npos)
        << messages.Texts()[0];
    EXPECT_EQ(Lines(), 2) << inDrawingFolder;
    EXPECT_EQ(gSaveDialogFileName, plan) << inDrawingFolder;
    messages.Clear();
    messages.Answer(platform::MsgResult::No);
    ASSERT_TRUE(window->close());
    gDrawingChanged = 0;
  }
}

// A crashed drawing kept directly in a folder that is an empty folder at the
// next starts (the mount point of a share not mounted yet): its copy stays
// recorded, and once the share is back the start offers it.
TEST_F(KeepingWorkTest, ACopyBehindAnEmptyMountPointIsOfferedOnceItIsBack) {
  gAutosaveToFolder = 0;
  const std::string share = TestProgramFolder() + "netz", unmounted = TestProgramFolder() + "netz-aus";
  const std::string plan = share + "/plan.krz", copy = share + "/plan_autosave.KRZ";
  for (const std::string& f : {share, unmounted}) QDir(QString::fromStdString(f)).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(share)));
  SaveOneLineAndLetItGo(plan);
  const QByteArray crashed = CopyOfACrash(plan, 2, copy);
  ASSERT_FALSE(crashed.isEmpty());

  ASSERT_TRUE(Rename(share, unmounted));
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(share)));
  for (int start = 1; start <= 2; ++start) {
    Restart();
    EXPECT_TRUE(messages.Texts().empty()) << start;
  }
  ASSERT_TRUE(QDir().rmdir(QString::fromStdString(share)));
  ASSERT_TRUE(Rename(unmounted, share));
  Restart(platform::MsgResult::Yes);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("\"" + copy + "\""), std::string::npos) << messages.Texts()[0];
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(gSaveDialogFileName, plan);
  EXPECT_EQ(ReadBytes(copy), crashed);
  gDrawingChanged = 0;
}

// Two copies of the program answer "Ja" to the same crashed copy, the other
// one while this one's question is open: each holds it until it decides.
// This one then discards the drawing ("Nein" at closing); a start while the
// other runs offers nothing, even though the copy's time is an hour older
// than that run (a share whose clock runs behind) and the copy cannot be
// written; the other is killed before its first autosave, and the next
// start offers the copy.
TEST_F(KeepingWorkTest, TwoRunsThatOpenedOneCopyEachHoldItUntilTheyDecide) {
  gAutosaveToFolder = 0;
  const std::string copy = folder + "Zeichnung1_autosave.KRZ";
  const QByteArray kept = CopyOfACrash("", 2, copy);
  ASSERT_FALSE(kept.isEmpty());
  {
    QFile file(QString::fromStdString(copy));
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(copy), QFileDevice::ReadOwner));

  std::optional<OtherCopy> other;
  messages.WhileShown([&other](const platform::MessageRecord&) {
    if (!other) other.emplace("", 0, TOtherStart{"", false, true});  // "Ja" at its start
  });
  Restart(platform::MsgResult::Yes);
  messages.WhileShown(nullptr);
  ASSERT_TRUE(other && other->Ready());
  EXPECT_NE(other->output.find("\"" + copy + "\""), std::string::npos) << other->output;
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(Lines(), 2);

  messages.Answer(platform::MsgResult::No);
  ASSERT_TRUE(window->close());
  Restart();
  EXPECT_TRUE(messages.Texts().empty());

  other->Kill();
  Restart(platform::MsgResult::Yes);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("\"" + copy + "\""), std::string::npos) << messages.Texts()[0];
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(ReadBytes(copy), kept);
  gDrawingChanged = 0;
}

// After a crash, the drawing opened by its whole name on the command line (a
// double click in the file manager): "Ja" opens the newer copy, and the
// start asks nothing more about it; the copy itself opened so is not asked
// about either. Killed before its first autosave, the next start offers the
// copy again.
TEST_F(KeepingWorkTest, ACopyOpenedByADoubleClickIsNotAskedAboutAgain) {
  gAutosaveToFolder = 0;
  const std::string plan = folder + "plan.krz", copy = folder + "plan_autosave.KRZ";
  SaveOneLineAndLetItGo(plan);
  for (const std::string& clicked : {plan, copy}) {
    const QByteArray kept = CopyOfACrash(plan, 2, copy);
    ASSERT_FALSE(kept.isEmpty());
    {
      OtherCopy opened(clicked, 0, {"", true, true});  // "Ja"; no autosave of its own
      ASSERT_TRUE(opened.Ready()) << opened.output;
      EXPECT_EQ(opened.output.find("Von der Zeichnung \"" + plan + "\" gibt es einen neueren") !=
                    std::string::npos,
                clicked == plan)
          << opened.output;
      EXPECT_EQ(opened.output.find("Beim letzten Programmende"), std::string::npos) << opened.output;
      EXPECT_NE(opened.output.find("Titel: " + gTitleProgram + " - " + clicked + "\n"),
                std::string::npos)
          << opened.output;
    }  // killed
    Restart(platform::MsgResult::Yes);
    ASSERT_EQ(messages.Texts().size(), 1u) << clicked;
    EXPECT_NE(messages.Texts()[0].find("\"" + copy + "\""), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(Lines(), 3) << clicked;
    EXPECT_EQ(gSaveDialogFileName, plan) << clicked;
    EXPECT_EQ(ReadBytes(copy), kept) << clicked;
    messages.Answer(platform::MsgResult::No);
    ASSERT_TRUE(window->close());
  }
}

// Not a test of its own: the other running copy of the program for the
// tests above, this test program started again as a second process on the
// test folder of the first (KELVORA_OTHER_COPY). It opens the drawing named
// in KELVORA_OTHER_COPY_DRAWING (none: it keeps a new drawing), draws
// KELVORA_OTHER_COPY_LINES lines, runs the autosave as arming a tool runs
// it, writes "bereit" after the messages it was shown and its title, and
// runs until it is killed. KELVORA_OTHER_COPY_COMMAND_LINE: the drawing is
// the argument of its command line, read from the folder it was started in;
// KELVORA_OTHER_COPY_YES: "Ja" to the first question at its start.
TEST(KeepingWorkOtherCopy, RunsUntilKilled) {
  const QByteArray shared = qgetenv("KELVORA_OTHER_COPY");
  if (shared.isEmpty()) GTEST_SKIP() << "started by the tests of two running copies";
  TestProgramFolder() = shared.toStdString();
  PointAtTestFolders();
  platform::SetDecimalSeparator(',');
  platform::ScriptedResponder messages;
  gDrawingFolder = TestProgramFolder() + "arbeit/";
  gAutosaveToFolder = 0;
  const std::string drawing = qgetenv("KELVORA_OTHER_COPY_DRAWING").toStdString();
  const bool commandLine = qEnvironmentVariableIsSet("KELVORA_OTHER_COPY_COMMAND_LINE");
  const bool yes = qEnvironmentVariableIsSet("KELVORA_OTHER_COPY_YES");
  if (yes) messages.Answer(platform::MsgResult::Yes);
  if (commandLine) gCommandLine = {"kelvora", drawing};
  TFenster window;
  ShowTestWindow(window);
  // The first activation: the command line, then the copies of ended runs.
  if (commandLine || yes)
    window.FormActivate();
  else if (!drawing.empty())
    OpenDrawingByExtension(drawing);
  const int lines = qEnvironmentVariableIntValue("KELVORA_OTHER_COPY_LINES");
  for (int k = 0; k < lines; ++k) DrawLineIn(window, 100 + 50 * k);
  // Without lines of its own it ends before its first autosave.
  if (lines > 0) {
    gAutosaveOn = 1;
    gLastAutosaveTime = platform::TickCount() - gAutosaveInterval - 1000;
    window.Button("ToolButton119")->click();
  }
  for (const std::string& text : messages.Texts()) std::printf("%s\n", text.c_str());
  std::printf("Titel: %s\n", window.windowTitle().toStdString().c_str());
  std::printf("bereit\n");
  std::fflush(stdout);
  for (;;) ::pause();
}
