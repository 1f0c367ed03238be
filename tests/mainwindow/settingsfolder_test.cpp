// The settings of a user between runs: the settings file in the user's
// configuration folder, the program's data copied there on the first start,
// a first run that changes no default, settings of the dialogs that outlive
// the run, and a settings file that cannot be written.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/catalogues.h"
#include "files/saveoptionsdialog.h"
#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "macro/macromenus.h"
#include "settings/aidsdialogs.h"
#include "settings/spinfield.h"
#include "state/attributes.h"
#include "state/export.h"
#include "state/folders.h"
#include "state/sheets.h"
#include "state/snap.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class SettingsFolderTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QDir(QString::fromStdString(Home())).removeRecursively();
  }
  void TearDown() override {
    gSettingsConfigFolderOverride.clear();
    MainWindowTest::TearDown();
    QDir(QString::fromStdString(Home())).removeRecursively();
    // The program's data a test laid out would make every later start in
    // this folder ask about an older hatch file.
    for (const char* name : {"Linien.ini", "schraffur.ini"})
      QFile::remove(QString::fromStdString(TestProgramFolder() + name));
    QDir(QString::fromStdString(TestProgramFolder() + "Schraffuren")).removeRecursively();
  }
  static std::string Home() { return TestProgramFolder() + "home/"; }
  // Ends the run as the user does, through "&Beenden".
  void Quit() {
    gDrawingChanged = 0;
    window->CheckedAction("Beenden1").trigger();
    EXPECT_FALSE(window->isVisible());
    window.reset();
  }

  struct Defaults {
    int sheetWidth, sheetHeight;
    double scale, unitFactor, gridX, gridY;
    int snapRadius, snapOn, autosaveOn, backupOn;
    int64_t autosaveInterval;
    int32_t colour, fill;
    bool operator==(const Defaults&) const = default;
  };
  static Defaults Now() {
    return {gSheetWidth,       gSheetHeight,   gDrawingScale, gUnitFactor, gGridSpacingX,
            gGridSpacingY,     gSnapRadius,    gSnapEnabled,  gAutosaveOn, gBackupOn,
            gAutosaveInterval, gCurrentColour, gFillColour};
  }
};

}  // namespace

// Without "-i" the file is named after the program and the user and lies in
// $XDG_CONFIG_HOME/kelvora/, else in ~/.config/kelvora/.
TEST_F(SettingsFolderTest, TheFileLivesInTheUsersConfigurationFolder) {
  const QByteArray xdg = qgetenv("XDG_CONFIG_HOME"), home = qgetenv("HOME");
  ResetSettingsStore();
  gSettingsUserNameOverridden = true;
  gSettingsUserNameOverride = "meier";
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Home() + "xdg"));
  EXPECT_EQ(SettingsFileName(), Home() + "xdg/kelvora/kelvora_meier.ini");
  qunsetenv("XDG_CONFIG_HOME");
  qputenv("HOME", QByteArray::fromStdString(Home() + "meier"));
  EXPECT_EQ(SettingsFileName(), Home() + "meier/.config/kelvora/kelvora_meier.ini");
  qputenv("HOME", home);
  if (xdg.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", xdg);
}

// A first start and its end leave every default as it was, and the second
// start finds them again.
TEST_F(SettingsFolderTest, AFirstRunChangesNoDefault) {
  Start();
  const Defaults first = Now();
  EXPECT_EQ(first.sheetWidth, 297);
  EXPECT_EQ(first.sheetHeight, 210);
  Quit();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(TestSettingsFile())));
  Start();
  EXPECT_TRUE(Now() == first);
  EXPECT_EQ(gSheetWidth, 297);
  EXPECT_EQ(gSheetHeight, 210);
}

// The line-style file, the older hatch file and the hatch patterns of the
// program are the user's own copies: a second user finds every pattern, and
// the program folder stays as it was.
TEST_F(SettingsFolderTest, EveryUserGetsTheProgramsDataOnTheFirstStart) {
  const std::string shipped = TestProgramFolder() + "Schraffuren/Standard/";
  QDir().mkpath(QString::fromStdString(shipped));
  QFile::copy(KELVORA_SOURCE_DIR "/resources/data/Schraffuren/Standard/Beton.TSC",
              QString::fromStdString(shipped + "Beton.TSC"));
  for (const char* name : {"Linien.ini", "schraffur.ini"}) {
    QFile f(QString::fromStdString(TestProgramFolder() + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Linien]\r\nVersion=1.03\r\n");
  }
  struct User {
    const char* name;
  } users[] = {{"erster"}, {"zweiter"}};
  for (const User& u : users) {
    const std::string config = Home() + u.name + "/";
    gSettingsUserNameOverride = u.name;
    gSettingsConfigFolderOverride = config;
    platform::SetRegistryFile(config + "registry.ini");
    messages.Answer(platform::MsgResult::No);  // keep the older hatch file
    Start();
    EXPECT_EQ(SettingsFileName(), config + "kelvora_" + u.name + ".ini") << u.name;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(config + "linien.ini"))) << u.name;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(config + "schraffur.ini"))) << u.name;
    EXPECT_EQ(gHatchStandardFolder, config + "Schraffuren/Standard/") << u.name;
    const std::vector<std::string> patterns = ListHatchCatalogue(gHatchStandardFolder, gHatchCode);
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), "Beton"), patterns.end()) << u.name;
    Quit();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(config + "kelvora_" + u.name + ".ini")))
        << u.name;
  }
  EXPECT_EQ(QDir(QString::fromStdString(shipped)).entryList(QDir::Files), QStringList{"Beton.TSC"});
  platform::SetRegistryFile(TestRegistryFile());
}

// The user's macro menus are the user's own file: a first start shows the
// menus of the program folder's file, the end writes them into the user's
// folder and leaves the program folder as it was, and the next start reads
// the user's file.
TEST_F(SettingsFolderTest, TheUsersMacroMenusAreKeptInTheUsersFolder) {
  const std::string config = Home() + "meier/", shipped = TestProgramFolder() + "standard.krm";
  const QByteArray brought = "KRM\r\nFirma\r\nTreppen\r\nWendel\r\nwendel.mak\r\n\r\n\r\n";
  {
    QFile f(QString::fromStdString(shipped));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(brought);
  }
  gSettingsConfigFolderOverride = config;
  platform::SetRegistryFile(config + "registry.ini");
  auto captions = [] {
    std::vector<std::string> c;
    for (const TMacroMenu& m : gMacroMenus) c.push_back(m.Caption);
    return c;
  };
  Start();
  EXPECT_EQ(captions(), std::vector<std::string>{"Firma"});
  AddMacroMenu("Eigene");
  Quit();
  auto read = [](const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  EXPECT_EQ(read(shipped), brought);
  EXPECT_TRUE(read(config + "standard.krm").contains("\r\nEigene\r\n"));
  gMacroMenus.clear();
  Start();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Firma", "Eigene"}));
  Quit();
  QFile::remove(QString::fromStdString(shipped));
  platform::SetRegistryFile(TestRegistryFile());
}

// What the snap and grid dialogs set comes back at the next start.
TEST_F(SettingsFolderTest, SnapAndGridSettingsSurviveARestart) {
  Start();
  TFangendialog snap;
  snap.show();
  snap.edit1->SetValue(9);
  snap.OKClick();
  TRasterdialog grid;
  grid.show();
  if (grid.CheckBox1->isChecked()) grid.CheckBox1->click();
  grid.edit2->SetValue(2.5f);
  grid.CheckBox2->setChecked(true);
  grid.OKClick();
  ASSERT_EQ(gSnapRadius, 9);
  const double spacing = gGridSpacingX;
  ASSERT_NE(spacing, 10.0);
  Quit();
  // A new run starts with the program's own values until it reads the file.
  gSnapRadius = 5;
  gGridSpacingX = gGridSpacingY = 10;
  Start();
  EXPECT_EQ(gSnapRadius, 9);
  EXPECT_DOUBLE_EQ(gGridSpacingX, spacing);
}

// A library button takes the catalogue's folder with a right click; the
// folders of the three symbol and three texture libraries come back at the
// next start, and a left click there shows them again.
TEST_F(SettingsFolderTest, LibraryFoldersSurviveARestart) {
  const std::string symbols = TestProgramFolder() + "Symbole/";
  const std::string textures = TestProgramFolder() + "Texturen/";
  Start();
  auto press = [this](const char* name, Qt::MouseButton b) {
    auto* button = qobject_cast<QToolButton*>(window->Control(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, b);
  };
  gSymbolCatalogueFolder = symbols;
  press("SpeedButton35", Qt::RightButton);  // "Dritte Symbolbibliothek"
  gTextureFolder = textures;
  press("SpeedButton36", Qt::RightButton);  // "Erste Texturbibliothek"
  ASSERT_EQ(gSymbolLibraryFolders[3], symbols);
  ASSERT_EQ(gTextureLibraryFolders[1], textures);
  Quit();
  for (std::string* folders : {gSymbolLibraryFolders, gTextureLibraryFolders})
    for (int k = 0; k < 4; ++k) folders[k].clear();
  Start();
  EXPECT_EQ(gSymbolLibraryFolders[3], symbols);
  EXPECT_EQ(gTextureLibraryFolders[1], textures);
  // Their buttons name the folders; a library without one keeps its own hint.
  EXPECT_EQ(window->Control("SpeedButton35")->toolTip().toStdString(), symbols);
  EXPECT_EQ(window->Control("SpeedButton36")->toolTip().toStdString(), textures);
  EXPECT_EQ(window->Control("SpeedButton37")->toolTip(), "Zweite Texturbibliothek");
  gSymbolCatalogueFolder = gTextureFolder = TestProgramFolder();
  press("SpeedButton35", Qt::LeftButton);
  press("SpeedButton36", Qt::LeftButton);
  EXPECT_EQ(gSymbolCatalogueFolder, symbols);
  EXPECT_EQ(gTextureFolder, textures);
  for (std::string* folders : {gSymbolLibraryFolders, gTextureLibraryFolders})
    for (int k = 0; k < 4; ++k) folders[k].clear();
}

// What the selection scope dialog sets comes back at the next start.
TEST_F(SettingsFolderTest, SelectionScopeSurvivesARestart) {
  Start();
  TAuswahldialog scope;
  scope.show();
  // The order matters: layer activation is offered only while the wider
  // scopes are off.
  QAbstractButton* const boxes[] = {scope.Scope[0], scope.Scope[1], scope.CheckBox4,
                                    scope.CheckBox5, scope.Scope[2]};
  for (QAbstractButton* box : boxes) box->click();
  scope.OKClick();
  uint8_t* const stored[] = {&gSelectScopeActiveSubLayer, &gSelectScopeActiveLayer,
                             &gActivateLayerOnPick, &gSelectScopeExemptSelectAll,
                             &gSelectScopeAllLayers};
  uint8_t expected[5];
  for (int i = 0; i < 5; ++i) {
    expected[i] = boxes[i]->isChecked() ? 1 : 0;
    ASSERT_EQ(*stored[i], expected[i]) << i;
  }
  Quit();
  // Whatever the new run holds before it reads the file.
  for (int i = 0; i < 5; ++i) *stored[i] = 1 - expected[i];
  Start();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(*stored[i], expected[i]) << i;
}

// The switches of the main window's panels, and whether the symbol catalogue
// is shown, come back at the next start, in the controls as in the program.
TEST_F(SettingsFolderTest, PanelSwitchesSurviveARestart) {
  struct Switch {
    const char* name;
    bool (*stored)();
  } const switches[] = {
      {"Mauszoom", [] { return gZoomWithMouseWheel; }},                // "Zoomen über Mausrad"
      {"Hilfsliniencheckbox", [] { return gGuideMovable != 0; }},      // "verschiebbare Hilfslinien"
      {"CheckBox15", [] { return gAdoptProperties; }},                 // "Eigenschaften übernehmen"
      {"CheckBox18", [] { return gGroupsWithNames; }},                 // "Gruppen mit Namen"
  };
  auto box = [this](const std::string& name) -> QAbstractButton* {
    return name == "Mauszoom" ? window->Mauszoom : qobject_cast<QAbstractButton*>(window->Control(name));
  };
  Start();
  std::vector<bool> set;
  for (const Switch& s : switches) {
    QAbstractButton* b = box(s.name);
    ASSERT_NE(b, nullptr) << s.name;
    b->click();
    set.push_back(b->isChecked());
  }
  auto* style = qobject_cast<QComboBox*>(window->Control("ComboBox2"));
  ASSERT_NE(style, nullptr);
  style->setCurrentIndex(1);
  emit style->activated(1);
  window->Action("Symbolmanager1")->trigger();  // "&Katalog..."
  ASSERT_FALSE(window->Control("Detailpanel")->isHidden());
  Quit();
  // A new run starts with the program's own values until it reads the file.
  gZoomWithMouseWheel = true;
  gGuideMovable = 1;
  gAdoptProperties = false;
  gGroupsWithNames = !set[3];
  gGuideStyle = 5;
  gSymbolCatalogueShown = false;
  Start();
  for (size_t i = 0; i < std::size(switches); ++i) {
    EXPECT_EQ(box(switches[i].name)->isChecked(), set[i]) << switches[i].name;
    EXPECT_EQ(switches[i].stored(), set[i]) << switches[i].name;
  }
  EXPECT_EQ(gGuideStyle, 2);
  EXPECT_EQ(qobject_cast<QComboBox*>(window->Control("ComboBox2"))->currentIndex(), 1);
  EXPECT_FALSE(window->Control("Detailpanel")->isHidden());
}

// The autostart macro chosen in the macro menu comes back at the next start,
// with the entry that removes it enabled.
TEST_F(SettingsFolderTest, AutostartMacroSurvivesARestart) {
  static std::string macro;
  macro = TestProgramFolder() + "autostart.PSQ";
  {
    QFile f(QString::fromStdString(macro));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  gMacroMenuOpen = [](const std::string&, const std::string&) { return macro; };
  Start();
  window->CheckedAction("AutostartMakros1").trigger();  // "Autostart Makro..."
  gMacroMenuOpen = DefaultMacroMenuOpen;
  ASSERT_EQ(gAutostartMacro, macro);
  Quit();
  gAutostartMacro.clear();
  Start();
  EXPECT_EQ(gAutostartMacro, macro);
  EXPECT_TRUE(window->CheckedAction("Autostartmakroentfernen1").isEnabled());
  gAutostartMacro.clear();
  QFile::remove(QString::fromStdString(macro));
}

// A settings file that cannot be written is reported once, however many
// groups the end of the run writes.
TEST_F(SettingsFolderTest, AnUnwritableSettingsFileIsReportedOnce) {
  Start();
  QFile::remove(QString::fromStdString(TestSettingsFile()));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(TestSettingsFile())));  // a folder in its place
  messages.Clear();
  Quit();
  QDir(QString::fromStdString(TestSettingsFile())).removeRecursively();
  int reports = 0;
  for (const auto& m : messages.Messages())
    reports += m.text.find("Die Einstellungen können nicht gespeichert werden") == 0 ? 1 : 0;
  EXPECT_EQ(reports, 1);
}

// What the file holds goes into the program at the start and comes back out
// unchanged at the end of a run in which the user changed nothing.
TEST_F(SettingsFolderTest, StoredValuesOutliveARunUnchanged) {
  const std::vector<std::tuple<std::string, std::string, std::string>> keys = {
      {"Zeichenhilfen", "Koordinaten in", "2"}, {"Zeichenhilfen", "Größenangaben", "0"},
      {"Zeichenhilfen", "Fadenkreuz", "0"}, {"Zeichenhilfen", "Refpoint", "0"},
      {"Zeichenhilfen", "Nullpunkt sichtbar", "0"}, {"Zeichenhilfen", "Blattrand", "0"},
      {"Zeichenhilfen", "Heftrandlinks", "1"}, {"Zeichenhilfen", "Layoutmodus", "0"},
      {"Zeichenhilfen", "Rasterabstand", "7"}, {"Zeichenhilfen", "YRasterabstand", "8"},
      {"Zeichenhilfen", "Rasterwinkel", "3"}, {"Zeichenhilfen", "RasterMasstabsabhaengig", "1"},
      {"Zeichenhilfen", "WinkelRaster", "1"}, {"Zeichenhilfen", "Schrittweite", "30"},
      {"Zeichenhilfen", "ImmerBenutzen", "1"}, {"Zeichenhilfen", "LaengenRaster", "1"},
      {"Zeichenhilfen", "Fangaktiv", "0"}, {"Zeichenhilfen", "Fangradius", "9"},
      {"Zeichenhilfen", "Fangen_afap", "0"}, {"Zeichenhilfen", "Fangen_sfap", "0"},
      {"Zeichenhilfen", "Fangen_sfsp", "0"}, {"Zeichenhilfen", "a1", "0"},
      {"Zeichenhilfen", "a2", "0"}, {"Zeichenhilfen", "a3", "1"}, {"Zeichenhilfen", "a4", "0"},
      {"Zeichenhilfen", "a5", "1"}, {"Zeichenhilfen", "EditierteVermassung", "0"},
      {"Zeichenhilfen", "Gruppen", "0"}, {"Zeichenhilfen", "Projektdaten", "1"},
      {"Zeichenhilfen", "Primärfarbe", "255"}, {"Zeichenhilfen", "Sekundärfarbe", "65280"},
      {"Stifte", "Zeichenstift", "7"}, {"Stifte", "Freihandstift", "8"},
      {"Stifte", "Freihandglätten", "1"}, {"Stifte", "Wandstift", "9"}, {"Stifte", "Wandstil", "2"},
      {"Stifte", "Tuerstift", "10"}, {"Stifte", "Tuerstil", "3"}, {"Stifte", "Fensterstift", "11"},
      {"Stifte", "Fensterstil", "4"}, {"Stifte", "Nischenstift", "12"}, {"Stifte", "Nischenstil", "5"},
      {"Stifte", "Brüstungsstift", "13"}, {"Stifte", "Türbogenstift", "14"},
      {"Stifte", "Hinweisstift", "15"}, {"Stifte", "Hinweisstil", "6"}, {"Stifte", "Hinweispfeil", "2"},
      {"Stifte", "Hintergrundfarbe", "255"}, {"Stifte", "Hintergrund", "1"},
      {"Werkzeugeinstellungen", "Abrundungsradius:", "7"}, {"Werkzeugeinstellungen", "Fasenlänge:", "8"},
      {"Werkzeugeinstellungen", "Blinkmodus", "1"}, {"Werkzeugeinstellungen", "Farbe", "255"},
      {"Werkzeugeinstellungen", "Übernehmen", "1"},
      {"Texteinstellungen", "DefFontName", "Courier"}, {"Texteinstellungen", "DefTextHeigth", "5"},
      {"Texteinstellungen", "Zeilenbreite", "120"}, {"Texteinstellungen", "Zeilenabstand", "90"},
      {"Texteinstellungen", "Absatzformat", "2"}, {"Texteinstellungen", "Editorzoom", "3"},
      {"Texteinstellungen", "Farbe1", "255"}, {"Texteinstellungen", "Farbe2", "65280"},
      {"Symbolkatalog", "zeigen", "1"}, {"Gruppen", "mit Namen", "0"}, {"Zoom", "Mausrad", "0"},
      {"Schutz", "nicht zeichnen", "1"}, {"Vermassung", "Fensterhoehe", "900"},
      {"Vermassung", "Umfang", "1"}, {"Vermassung", "Putzan", "1"}, {"Vermassung", "Putz", "3"},
      {"Drucken", "Keine Hilfslinien", "1"}, {"Drucken", "Hilfslinien", "1"},
      {"FangenButtons", "Button0", "1"}, {"FangenButtons", "Button8", "1"},
      {"SichtbarButtons", "Button0", "0"}, {"SichtbarButtons", "Button5", "0"},
      {"SichtbarButtons", "Button10", "0"},
      {"Standardpfade", "Standard_Zeichnung", "/nirgends/z/"}, {"Standardpfade", "Standard_Import", "/nirgends/i/"},
      {"Standardpfade", "Standard_Bitmaps", "/nirgends/b/"}, {"Standardpfade", "Standard_Symbole", "/nirgends/s/"},
      {"Standardpfade", "Texturen", "/nirgends/t/"}, {"Standardpfade", "Bibliothek_2", "/nirgends/b2/"},
      {"Standardpfade", "Texturen_3", "/nirgends/t3/"}, {"Standardpfade", "PSQ", "/nirgends/psq/"},
      {"Hilfslinien", "Art", "2"}, {"Hilfslinien", "verschiebbar", "0"}, {"Hilfslinien", "Farbe", "255"},
      {"Hilfslinien", "Abstand", "2"}, {"Hilfslinien", "PAbstand", "3"}, {"Hilfslinien", "kwinkel", "30"},
      {"Hilfslinien", "kteiler", "40"}, {"Graueinstellungen", "Planteile", "1"},
      {"Graueinstellungen", "Folien", "1"}, {"Architektur", "Wand", "24"}, {"Architektur", "Tür", "88,5"},
      {"Architektur", "Fenster", "100"}, {"Architektur", "Schraffur", "0"},
  };
  for (const auto& [s, k, v] : keys) WriteTestSetting(s, k, v);
  Start();
  Quit();
  platform::IniFile ini(TestSettingsFile());
  for (const auto& [s, k, v] : keys)
    EXPECT_EQ(ini.ReadString(s, k, "<none>"), v) << s << " / " << k;
}

// Another running copy of the program unticks "Gruppen mit Namen" while
// this one runs, started when there was no settings file yet: this run's
// end leaves the other's choice. A settings file removed while the program
// runs gets the keys of this run's end back, unchanged ones included.
TEST_F(SettingsFolderTest, TheEndOfARunKeepsWhatAnotherCopyChanged) {
  Start();
  WriteTestSetting("Gruppen", "mit Namen", "0");
  Quit();
  EXPECT_EQ(platform::IniFile(TestSettingsFile()).ReadString("Gruppen", "mit Namen", ""), "0");

  PointAtTestFolders();  // a new run
  Start();
  ASSERT_TRUE(QFile::remove(QString::fromStdString(TestSettingsFile())));
  Quit();
  const platform::IniFile ini(TestSettingsFile());
  const std::pair<const char*, const char*> keys[] = {
      {"Gruppen", "mit Namen"}, {"Zoom", "Mausrad"}, {"Hilfslinien", "Art"},
      {"Zeichenhilfen", "Rasterabstand"}, {"Architektur", "Wand"}};
  for (const auto& [section, key] : keys) EXPECT_TRUE(ini.ValueExists(section, key)) << section << " / " << key;
  EXPECT_EQ(ini.ReadString("Gruppen", "mit Namen", ""), "0");
}

// The DXF switches of "Speichern" come back at the next start as the user
// left them, so the dialog shows them and its OK keeps them.
TEST_F(SettingsFolderTest, DxfExportSwitchesSurviveARestartAndTheDialog) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"DXFSchraffur", "0"}, {"DXFHilfslinien", "0"}, {"DXFunsichtbar", "0"},
      {"Bogen360", "1"}, {"DXFSplinemodus", "2"}};
  for (const auto& [k, v] : keys) WriteTestSetting("Speichern", k, v);
  Start();
  EXPECT_EQ(gDxfExportHatches, 0);
  EXPECT_EQ(gDxfExportConstruction, 0);
  EXPECT_EQ(gDxfExportHidden, 0);
  EXPECT_EQ(gDxfExportFineArcs, 1);
  EXPECT_EQ(gDxfSplineMode, 2);
  {
    TSpeicherung dialog;
    dialog.show();
    EXPECT_FALSE(dialog.DxfConstruction->isChecked());
    EXPECT_TRUE(dialog.SplineMode[2]->isChecked());
    dialog.OkClick();
  }
  Quit();
  platform::IniFile ini(TestSettingsFile());
  for (const auto& [k, v] : keys) EXPECT_EQ(ini.ReadString("Speichern", k, "<none>"), v) << k;
  gDxfExportHatches = gDxfExportHidden = 1;
  gDxfExportConstruction = gDxfExportFineArcs = 0;
  gDxfSplineMode = 1;
}
