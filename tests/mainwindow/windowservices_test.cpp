// What the main window does for the library as a user meets it: the drawing
// information names the day a drawing was started and the file it was saved
// as, a symbol file of the wrong format says so on the drawing area, a save
// while a text is typed brings the text panel into range, a macro's run
// leaves its hint hidden and the fill colour it found, a transfer by name
// shows the sub-layer it made, and the macro menus keep every character of
// their captions over a restart.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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
#include "macro/macrostate.h"
#include "macro/macromenus.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/helpwindow.h"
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

// The macro file the next "Makro ausführen..." and "Makro hinzufügen..." choose.
std::string gChosenMacro;
std::string ChooseMacro(const std::string&, const std::string&) { return gChosenMacro; }
// The names the next questions for a menu, submenu or macro name get.
std::vector<std::string> gTypedNames;
std::string TypeName(const std::string&, const std::string&) {
  if (gTypedNames.empty()) return "";
  std::string name = gTypedNames.front();
  gTypedNames.erase(gTypedNames.begin());
  return name;
}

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

// A drawing from another program brings no drawing information: opened, it
// keeps none of the drawing before it, and its file's name is its
// "Dateiname" and its "$DateiName".
TEST_F(WindowServicesTest, AnOpenedForeignFileNamesItselfInTheDrawingInformation) {
  TFenster& w = Begin();
  ShownInformation(w, "Haus Meier");
  Line();
  SaveAs(w, folder + "dims9.krz");
  const std::pair<const char*, const char*> files[] = {{"inkscape-r12.dxf", "hund.dxf"}, {"bars.wmf", "balken.wmf"}};
  for (const auto& [source, name] : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(QFile::copy(QString(KELVORA_SOURCE_DIR) + "/tests/exchange/data/" + source,
                            QString::fromStdString(folder + name)));
    Open(w, folder + "dims9.krz");
    ASSERT_EQ(ShownInformation(w).file, "dims9.krz");
    Open(w, folder + name);
    const TShownInformation shown = ShownInformation(w);
    EXPECT_EQ(shown.file, name);
    EXPECT_EQ(shown.project, "");
    EXPECT_EQ(TitleBlockValue(kRowFileName), name);
    EXPECT_EQ(gTitleBlockTable[kRowFileName][1], name);
  }
  w.CheckedAction("Neu1").trigger();  // the next test starts without a name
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

// "Symbole" > "&Laden..." with a file of no symbol format: nothing is made,
// and the drawing area says "Falsches Dateiformat" at its top left.
TEST_F(WindowServicesTest, ASymbolFileOfTheWrongFormatSaysSoOnTheDrawingArea) {
  TFenster& w = Begin();
  const std::string file = folder + "tisch.krs";
  WriteServiceTestFile(file, "Kein Symbol, nur Text in einer Datei.");
  w.Figurzeichnen();
  auto darkPixels = [&] {
    const QImage& screen = w.ScreenImage();
    int dark = 0;
    for (int y = 10; y < 30 && y < screen.height(); ++y)
      for (int x = 10; x < 160 && x < screen.width(); ++x) dark += qGray(screen.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
  };
  const int before = darkPixels();
  const int32_t objects = gObjectCount;
  fileAnswers = {file};
  w.CheckedAction("Laden1").trigger();
  EXPECT_EQ(gObjectCount, objects);
  EXPECT_GT(darkPixels(), before + 50);
}

// An autosave while a flow text is edited: the text panel's height and angle
// are brought into their ranges as when the user leaves them.
TEST_F(WindowServicesTest, ASaveWhileATextIsEditedBringsTheTextPanelIntoRange) {
  TFenster& w = Begin();
  gFlowTextLines[1] = "Erdgeschoss";
  gFlowTextStyles[1] = std::string(11, '0');
  ASSERT_TRUE(AddFlowText("Arial", 1, 20, 20, 60, 5, 0, 0, 0, 0, 0, 0, 0, 100));
  gDrawingChanged = 1;
  SaveAs(w, folder + "text.krz");
  gDrawingChanged = 1;
  gAutosaveOn = 1;
  gAutosaveInterval = 600000;
  gAutosaveToFolder = 0;
  std::string height, angle;
  SetModalRunner([&](QDialog&) {
    w.TexthoeheCL->setCurrentText("500");
    auto* angles = qobject_cast<QComboBox*>(w.Control("TextwinkelCL"));
    angles->setCurrentText("-400");
    gLastAutosaveTime = platform::TickCount() - 700000;
    w.autosave();
    height = w.TexthoeheCL->currentText().toStdString();
    angle = angles->currentText().toStdString();
    return int(QDialog::Rejected);
  });
  gEditedFlowText = gObjectCount;
  EditFlowText();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "text_autosave.KRZ")));
  EXPECT_EQ(height, "100");
  EXPECT_EQ(angle, "-360");
}

// A macro that shows a hint and sets the colours: once it has ended the hint
// is gone and the fill colour panel shows the fill colour from before the run.
TEST_F(WindowServicesTest, AMacroLeavesNoHintAndTheFillColourItFound) {
  TFenster& w = Begin();
  const std::string macro = folder + "farbe.PSQ";
  WriteServiceTestFile(macro, "(Farbe wird gesetzt) SHOWHINT\r\n255 0 0 RGBCOLOR\r\n");
  gFillColour = 0x00FF00;
  w.ColourPanelsChanged();
  gChosenMacro = macro;
  gMacroMenuOpen = ChooseMacro;
  w.CheckedAction("Makroausfhren1").trigger();
  EXPECT_FALSE(w.Control("Hintpanel")->isVisible());
  auto shown = [&](const char* panel) { return w.Control(panel)->palette().color(QPalette::Window); };
  EXPECT_EQ(shown("Primaerfarbe"), QColor(255, 0, 0)) << "the drawing colour stays as the macro set it";
  EXPECT_EQ(gFillColour, 0x00FF00);
  EXPECT_EQ(shown("Sekundaerfarbe"), QColor(0, 255, 0));
}

// Activating another layer with the selection taken along by sub-layer name:
// a sub-layer the target lacks is made and shows in "&Aktuelle Unterebene".
TEST_F(WindowServicesTest, ATransferByNameShowsTheSubLayerItMade) {
  TFenster& w = Begin();
  gLayerNames[2] = "Ebene 2";
  gSubLayerNames[2][1] = "Unterebene 1";
  gSubLayerNames[1][2] = "Möbel";
  w.ebenenanzeige();
  Line();
  SetObjectSubLayer(gObjectCount, 2);
  SetSelected(gObjectCount, 1);
  gSelectionPresent = 1;
  const int32_t chair = gObjectCount;
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<TPlanteilaktivieren*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->RadioButtons[1]->setChecked(true);  // by sub-layer name
    dialog->CheckBox1->setChecked(false);
    dialog->CheckBox2->setChecked(false);
    dialog->Button2->click();
  });
  LayerMenuItem(2)->trigger();
  EXPECT_EQ(gCurrentLayer, 2);
  EXPECT_EQ(GetLayer(chair), 2);
  EXPECT_EQ(GetSubLayer(chair), 2);
  QAction* item = SubLayerMenuItem(2);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->text().toStdString(), "Möbel");
}

// Captions with characters beyond the Windows code page come back whole
// after a restart; a menu file of an older version in the code page reads right.
TEST_F(WindowServicesTest, MacroMenuCaptionsKeepEveryCharacterOverARestart) {
  const std::string own = TestProgramFolder() + "standard.krm";
  const std::string macro = folder + "mass.mak";
  WriteServiceTestFile(macro, "#\r\n#\r\n");
  // Written by an older version: "Maße", "Straße" and "€" in Windows-1252.
  WriteServiceTestFile(own, QByteArray("KRM\r\nMa\xDF" "e\r\nStra\xDF" "e\r\nBreite \x80\r\n") +
                                QByteArray::fromStdString(macro) + "\r\n\r\n\r\n");
  auto menuCaptions = [](TFenster& w) {
    std::vector<std::string> captions;
    for (int m = 1; m <= kMacroMenuLimit; ++m) {
      QAction& top = w.CheckedAction("M" + std::to_string(m) + "1");
      if (top.isVisible()) captions.push_back(top.text().toStdString());
    }
    return captions;
  };
  TFenster& w = Begin();
  EXPECT_EQ(menuCaptions(w), std::vector<std::string>{"Maße"});
  ASSERT_EQ(gMacroMenus.size(), 1u);
  EXPECT_EQ(gMacroMenus[0].Submenus[0].Caption, "Straße");
  EXPECT_EQ(gMacroMenus[0].Submenus[0].Entries[0].Caption, "Breite €");

  // Made through the menus, with "≤" and "≥", which the code page lacks.
  gMacroMenuAsk = TypeName;
  gMacroMenuOpen = ChooseMacro;
  gChosenMacro = macro;
  gTypedNames = {"Maße ≤ 5 m", "Größen ≥ 2", "Ø 10 €"};
  w.CheckedAction("NeuesMenerstellen1").trigger();
  w.CheckedAction("NeueGruppeerstellen2").trigger();
  ASSERT_EQ(gMacroMenus.size(), 2u);
  ASSERT_EQ(gMacroMenus[1].Submenus.size(), 1u);
  NeuesmakroClick(2, 1);  // "Makro hinzufügen..." of the new submenu
  gDrawingChanged = 0;
  w.CheckedAction("Beenden1").trigger();
  End();
  gMacroMenus.clear();

  TFenster& again = Begin();
  EXPECT_EQ(menuCaptions(again), (std::vector<std::string>{"Maße", "Maße ≤ 5 m"}));
  ASSERT_EQ(gMacroMenus.size(), 2u);
  ASSERT_EQ(gMacroMenus[1].Submenus.size(), 1u);
  EXPECT_EQ(gMacroMenus[1].Submenus[0].Caption, "Größen ≥ 2");
  ASSERT_EQ(gMacroMenus[1].Submenus[0].Entries.size(), 1u);
  EXPECT_EQ(gMacroMenus[1].Submenus[0].Entries[0].Caption, "Ø 10 €");
  EXPECT_EQ(gMacroMenus[0].Submenus[0].Entries[0].Caption, "Breite €");
  gDrawingChanged = 0;
  again.CheckedAction("Beenden1").trigger();
  End();
  QFile::remove(QString::fromStdString(own));
  QFile::remove(QString::fromStdString(MacroMenuFile()));
}

// In context-help mode an entry of a user macro menu and "Makro hinzufügen..."
// show their help and end the mode: the macro does not run, nothing is asked
// and the menu stays as it was.
TEST_F(WindowServicesTest, UserMacroMenusShowHelpInContextHelpMode) {
  const std::string own = TestProgramFolder() + "standard.krm";
  const std::string macro = folder + "breite.mak";
  WriteServiceTestFile(macro, "#\r\n#\r\n");
  WriteServiceTestFile(own, QByteArray("KRM\r\nMakros\r\nWände\r\nBreite\r\n") +
                                QByteArray::fromStdString(macro) + "\r\n\r\n\r\n");
  TFenster& w = Begin();
  QMenu* top = w.CheckedAction("M11").menu();
  ASSERT_NE(top, nullptr);
  QMenu* submenu = nullptr;
  for (QAction* a : top->actions())
    if (a->menu() && a->text() == QString::fromUtf8("Wände")) submenu = a->menu();
  ASSERT_NE(submenu, nullptr);
  QAction* add = nullptr;
  QAction* entry = nullptr;
  for (QAction* a : submenu->actions()) {
    if (a->text() == QString::fromUtf8("Makro hinzufügen...")) add = a;
    if (a->text() == "Breite") entry = a;
  }
  ASSERT_NE(add, nullptr);
  ASSERT_NE(entry, nullptr);
  int asked = 0;
  static int* askedCount = nullptr;
  askedCount = &asked;
  gMacroMenuAsk = [](const std::string&, const std::string&) {
    ++*askedCount;
    return std::string("Neu");
  };
  struct TCase {
    QAction* item;
    int topic;
  };
  for (const TCase& c : {TCase{entry, 19997}, TCase{add, 19998}}) {
    gMacroFile.clear();
    w.CheckedButton("ToolButton50").click();
    ASSERT_TRUE(IsContextHelpMode());
    c.item->trigger();
    EXPECT_FALSE(IsContextHelpMode()) << c.topic;
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->Topic(), c.topic);
    EXPECT_TRUE(gMacroFile.empty()) << c.topic;
  }
  EXPECT_EQ(asked, 0);
  ASSERT_EQ(gMacroMenus.size(), 1u);
  EXPECT_EQ(gMacroMenus[0].Submenus[0].Entries.size(), 1u);
  // Outside the mode the entry runs its macro.
  entry->trigger();
  EXPECT_EQ(gMacroFile, macro);
  gDrawingChanged = 0;
  w.CheckedAction("Beenden1").trigger();
  End();
  QFile::remove(QString::fromStdString(own));
  QFile::remove(QString::fromStdString(MacroMenuFile()));
}
