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
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "commands/filecommands.h"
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
  }

  // A line drawn with the line tool by two clicks, as the user draws it.
  void DrawLine(int y) {
    window->Button("ToolButton119")->click();
    QWidget* area = window->Zeichenflaeche();
    for (int x : {100, 400}) {
      QTest::mouseMove(area, QPoint(x, y));
      QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    QApplication::processEvents();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    QApplication::processEvents();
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
// is offered once.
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

// Two running copies of the program with drawings without a name: each
// autosaves into a copy of its own, and the one that is closed leaves the
// other's copy named in the settings, to be offered at the next start.
TEST_F(KeepingWorkTest, TwoRunningCopiesKeepTheirOwnAutosaveCopies) {
  // A folder of this test's own: a copy keeps the number it took there.
  const std::string shared = folder + "zwei/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(shared)));
  gDrawingFolder = shared;
  gAutosaveToFolder = 0;
  // The other copy runs, holds the first name and has written its copy.
  QLockFile other(QString::fromStdString(shared + ".Zeichnung1_autosave.lock"));
  ASSERT_TRUE(other.tryLock(0));
  const QString otherCopy = QString::fromStdString(shared + "Zeichnung1_autosave.KRZ");
  QFile file(otherCopy);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("die andere");
  file.close();

  DrawLine(100);
  gAutosaveOn = 1;
  gLastAutosaveTime = platform::TickCount() - gAutosaveInterval - 1000;
  window->Button("ToolButton119")->click();  // arming a tool runs the due autosave
  gAutosaveOn = 0;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(shared + "Zeichnung2_autosave.KRZ")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "die andere");
  file.close();

  // The other copy autosaves after this one, which is then closed.
  ASSERT_TRUE(SaveKeptDrawing(otherCopy.toStdString(), ""));
  messages.Answer(platform::MsgResult::No);
  ASSERT_TRUE(window->close());
  other.unlock();

  window.reset();  // the other copy ends without its close query
  messages.Clear();
  messages.Answer(platform::MsgResult::No);
  Start();
  window->FormActivate();
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find(otherCopy.toStdString()), std::string::npos) << messages.Texts()[0];
  gDrawingChanged = 0;
}
