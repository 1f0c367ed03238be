// The settings of a user between runs: the settings file in the user's
// configuration folder, the program's data copied there on the first start,
// a first run that changes no default, settings of the dialogs that outlive
// the run, and a settings file that cannot be written.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "commands/catalogues.h"
#include "kernel/geometry.h"
#include "settings/aidsdialogs.h"
#include "settings/spinfield.h"
#include "state/attributes.h"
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
  gSymbolCatalogueFolder = gTextureFolder = TestProgramFolder();
  press("SpeedButton35", Qt::LeftButton);
  press("SpeedButton36", Qt::LeftButton);
  EXPECT_EQ(gSymbolCatalogueFolder, symbols);
  EXPECT_EQ(gTextureFolder, textures);
  for (std::string* folders : {gSymbolLibraryFolders, gTextureLibraryFolders})
    for (int k = 0; k < 4; ++k) folders[k].clear();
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
