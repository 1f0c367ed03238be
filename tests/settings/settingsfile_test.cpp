// The settings store: the file name rule and "-i", defaults of an empty file,
// round trips of every record across decimal separators, the conversion
// rules of single keys, the list codec, and the missing file name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <sys/wait.h>
#include <unistd.h>

#include "state/attributes.h"
#include "state/folders.h"
#include "state/tools.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "state/display.h"
#include "settings/settingsfile.h"
#include "state/settings.h"
#include "state/walls.h"

namespace {

// Fixture that points the store at a private temporary folder. The store and its values are
// process-wide globals, so they are reset both before and after a test; otherwise a value loaded
// by one test would be taken for the starting state of the next. Tests reach the file through
// IniPath(), WriteIni() and Value(), which do not go through the store's own functions.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The final "/" is needed because IniPath() and the tests build names by plain concatenation.
    folder_ = dir_.path().toStdString() + "/";
    gProgramFile = folder_ + "zeichnen";
    gProgramFolder = folder_;
    // The resets run before the overrides below are set, so whatever they clear cannot take the
    // test's user name and folder with it.
    ResetSettingsStore();
    ResetSettingsValues();
    gSettingsUserNameOverridden = true;
    gSettingsUserNameOverride = "meier";
    gSettingsConfigFolderOverride = folder_;
    // A fixed separator keeps expected texts such as "0.4" independent of the locale of the
    // machine. Tests that need a comma set it themselves.
    platform::SetDecimalSeparator('.');
  }
  void TearDown() override {
    ResetSettingsStore();
    ResetSettingsValues();
    gProgramFile.clear();
    gProgramFolder.clear();
    platform::ResetNumbers();
  }

  // Follows from the program name "zeichnen" and the user "meier" given in SetUp();
  // OptionIMovesTheFileForTheWholeRun compares it with what the store works out.
  std::string IniPath() const { return folder_ + "zeichnen_meier.ini"; }

  // Writes the settings file byte by byte, in Windows-1252 with CR LF.
  void WriteIni(const std::string& utf8) {
    std::string text;
    // Going byte by byte does not harm umlauts: no byte of a UTF-8 multi-byte sequence equals
    // "\n". The line ends are changed before the code page conversion, while the text is still
    // UTF-8.
    for (char c : utf8) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string bytes = platform::Utf8ToCp1252(text);
    QFile f(QString::fromStdString(IniPath()));
    // WriteOnly truncates, so a call replaces the whole file, and WriteIni("") leaves an existing
    // but empty one. A failing ASSERT here ends this helper, not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  // Opens the file anew for every call, so it sees what is on the disk and not what the store
  // remembers. The default "<missing>" tells an absent key from a key with an empty value.
  std::string Value(const char* section, const char* key) const {
    return platform::IniFile(IniPath()).ReadString(section, key, "<missing>");
  }

  QTemporaryDir dir_;
  std::string folder_;
};

// The rule as a table: the program's own folder and extension are dropped, and "_user" is appended
// if there is a user. A given folder wins over the configuration folder. The "/opt/my.prog/" case
// guards against taking a dot in a folder name for the extension. With neither folder, or without
// a program name, the result is empty, which the store treats as "no settings file".
TEST(SettingsFileName, FollowsTheNamingRule) {
  struct Case {
    const char* program;
    const char* user;
    const char* folder;
    const char* config;
    const char* expected;
  } cases[] = {
      {"/opt/prog/zeichnen", "meier", "", "/home/m/.config/kelvora/",
       "/home/m/.config/kelvora/zeichnen_meier.ini"},
      {"/opt/prog/zeichnen.exe", "meier", "", "/c/", "/c/zeichnen_meier.ini"},
      {"/opt/prog/zeichnen", "", "", "/c", "/c/zeichnen.ini"},
      {"/opt/my.prog/zeichnen", "meier", "", "/c/", "/c/zeichnen_meier.ini"},
      {"/opt/prog/zeichnen", "meier", "/d/cfg/", "/home/m/.config/kelvora/",
       "/d/cfg/zeichnen_meier.ini"},
      // A folder without its final separator still holds the file.
      {"/opt/prog/zeichnen", "meier", "/d/cfg", "", "/d/cfg/zeichnen_meier.ini"},
      {"/opt/prog/zeichnen", "meier", "", "", ""},
      {"", "meier", "", "/c/", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingsFileNameFor(c.program, c.user, c.folder, c.config), c.expected)
        << c.program << " " << c.user << " " << c.folder << " " << c.config;
}

TEST_F(SettingsStore, OptionIMovesTheFileForTheWholeRun) {
  EXPECT_EQ(SettingsFileName(), IniPath());
  // The option takes the argument after it, is accepted in either case, and its last occurrence
  // wins: "-I" with "cfg/" replaces "-i" with "/first/". The drawing name in front is passed over.
  TakeSettingsFolderArgument({"zeichnung.krz", "-i", "/first/", "-I", folder_ + "cfg/"});
  EXPECT_EQ(SettingsFileName(), folder_ + "cfg/zeichnen_meier.ini");
  EXPECT_EQ(SettingsFileName(), folder_ + "cfg/zeichnen_meier.ini");
  // The folder is made by the test, so this case does not depend on the store creating it;
  // TheFileLivesInTheConfigurationFolder covers that.
  QDir().mkpath(QString::fromStdString(folder_ + "cfg"));
  TProjektopt o;
  o.DrawingScale = 50;
  ASSERT_TRUE(SaveDrawingOptions(o));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder_ + "cfg/zeichnen_meier.ini")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(IniPath())));
}

// The file lives in the user's configuration folder, never beside the
// program, and the folder is made when it does not exist yet.
TEST_F(SettingsStore, TheFileLivesInTheConfigurationFolder) {
  // Two levels that do not exist yet, and no mkpath() here: the save itself has to create the
  // whole path.
  gSettingsConfigFolderOverride = folder_ + "config/kelvora/";
  EXPECT_EQ(SettingsFileName(), folder_ + "config/kelvora/zeichnen_meier.ini");
  ASSERT_TRUE(SaveUndoStepCount(20));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder_ + "config/kelvora/zeichnen_meier.ini")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder_ + "zeichnen_meier.ini")));
}

TEST_F(SettingsStore, MissingFileNameIsReportedAndNothingIsWritten) {
  gProgramFile = "/nonexistent-kelvora-folder/zeichnen";
  gSettingsConfigFolderOverride = "/proc/kelvora-config/";  // cannot be made
  // Has to exist before CheckSettingsFileName() runs, so that the message raised there is recorded
  // and Saw() can find it.
  platform::ScriptedResponder responder;
  EXPECT_EQ(SettingsFileName(), "");
  EXPECT_FALSE(CheckSettingsFileName());
  EXPECT_TRUE(responder.Saw(kMsgNoSettingsFileName));

  TProjektopt o;
  // 123 is not the default of 390, so its survival shows that a load without a file name leaves
  // the record alone instead of filling in defaults.
  o.SheetWidth = 123;
  EXPECT_FALSE(LoadDrawingOptions(o));
  EXPECT_EQ(o.SheetWidth, 123);
  EXPECT_FALSE(SaveDrawingOptions(o));
  EXPECT_FALSE(SaveUndoStepCount(5));
  EXPECT_FALSE(LoadMultiLineSettings());
  // A save with an empty name could still leave a file behind, in the temporary folder or, as a
  // relative name, in the working directory. All these places are checked.
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
  EXPECT_FALSE(QFile::exists(QDir::current().filePath("zeichnen_meier.ini")));
  EXPECT_FALSE(QFile::exists(QDir::current().filePath(".ini")));
}

TEST_F(SettingsStore, EmptyFileGivesTheDefaultsAndLoadingWritesNothing) {
  TProjektopt o;
  // The record starts with wrong values, so the defaults seen below must come from the load and
  // not from the constructor.
  o.SheetWidth = 1;
  o.UnitName = "x";
  // A name whose file does not exist is no failure: the load returns true and gives defaults. It
  // returns false when there is no name at all, as in the test before.
  ASSERT_TRUE(LoadDrawingOptions(o));
  EXPECT_EQ(o.SheetWidth, 390);
  EXPECT_EQ(o.SheetHeight, 270);
  EXPECT_EQ(o.Unit, 3);
  EXPECT_EQ(o.UnitName, "m");
  // The factor is units per millimetre: 1 mm is 0.001 m.
  EXPECT_EQ(o.UnitFactor, 0.001);
  EXPECT_EQ(o.DrawingScale, 100);

  TVermassOpt v{};
  v.FontName = "";
  ASSERT_TRUE(LoadDimensionOptions(v));
  EXPECT_EQ(v, TVermassOpt{});
  TDrawingAidsOpt a{};
  a.SnapRadius = 0;
  ASSERT_TRUE(LoadDrawingAids(a));
  EXPECT_EQ(a, TDrawingAidsOpt{});
  EXPECT_EQ(a.SecondaryColour, 16581375);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(IniPath())));
}

TEST_F(SettingsStore, RecordsSurviveAChangeOfDecimalSeparator) {
  // Each field of this record differs from its default (390, 270, 3, "m", 0.001, 100), so a field
  // that is not saved or not loaded breaks the comparison at the end.
  TProjektopt p{640, 450, kUnitCM, "cm", 0.1, 75};
  TVermassOpt v;
  v.DimLineOvershoot = 2.25f;
  // A single that has no exact binary form: it must be written with enough digits, "1,414", to
  // read back as the same float, because the records are compared with ==.
  v.TerminatorSize = 1.414f;
  v.SymbolLength = 12.5;
  v.FontName = "Times New Roman";
  v.EditColour = 255;
  v.TextHeightFollowsScale = true;
  // A mixed bit pattern, 1010 0101, so that a lost or shifted flag would show.
  v.Flags = 0xA5;
  v.Tol1 = "+0,2";
  v.DimLineSpacing2 = 7.5;
  TSpeicherOptionen s;
  s.AutosaveInterval = 300000;
  s.AutosaveFolder = "/home/meier/Sicherung/";
  s.DxfHatches = false;
  TToolOpt t{2.5, 7.25, true, 255, false};
  TDrawingAidsOpt a;
  a.GridSpacing = 2.5;
  a.SnapRadius = 9;
  a.SelectAllLayers = true;
  TConstructionLineOpt c{3, false, 65535, 33.3, 22.5};
  TBitmapExportOpt b{1024, 768, 2, 3, 1, 4, true, 2};
  TImportScalingOpt i{2, 0.254};

  // Writing with "," and reading with "." imitates a file that moves between systems with
  // different regional settings. The loaders therefore have to accept the separator that is not
  // the current one.
  platform::SetDecimalSeparator(',');
  ASSERT_TRUE(SaveDrawingOptions(p));
  ASSERT_TRUE(SaveDimensionOptions(v));
  ASSERT_TRUE(SaveSaveOptions(s));
  ASSERT_TRUE(SaveToolSettings(t));
  // The two colours also exist as globals. They are set equal to the record first, so that the
  // record and the running state agree when the aids are saved.
  gCurrentColour = a.PrimaryColour;
  gFillColour = a.SecondaryColour;
  ASSERT_TRUE(SaveDrawingAids(a));
  ASSERT_TRUE(SaveConstructionLineOptions(c));
  ASSERT_TRUE(SaveBitmapExportOptions(b));
  ASSERT_TRUE(SaveImportScaling(i));
  // Looks at the raw text to prove that the comma really reached the file; without this the round
  // trip could pass with "." on both sides.
  EXPECT_EQ(Value("Projektoptionen", "Faktor"), "0,1");
  EXPECT_EQ(Value("Vermassung", "MaßlinienbegrenzungenGröße:"), "1,414");

  platform::SetDecimalSeparator('.');
  TProjektopt p2; TVermassOpt v2; TSpeicherOptionen s2; TToolOpt t2; TDrawingAidsOpt a2;
  TConstructionLineOpt c2; TBitmapExportOpt b2; TImportScalingOpt i2;
  ASSERT_TRUE(LoadDrawingOptions(p2));
  ASSERT_TRUE(LoadDimensionOptions(v2));
  ASSERT_TRUE(LoadSaveOptions(s2));
  ASSERT_TRUE(LoadToolSettings(t2));
  ASSERT_TRUE(LoadDrawingAids(a2));
  ASSERT_TRUE(LoadConstructionLineOptions(c2));
  ASSERT_TRUE(LoadBitmapExportOptions(b2));
  ASSERT_TRUE(LoadImportScaling(i2));
  EXPECT_EQ(p2, p);
  EXPECT_EQ(v2, v);
  EXPECT_EQ(s2, s);
  EXPECT_EQ(t2, t);
  EXPECT_EQ(a2, a);
  EXPECT_EQ(c2, c);
  EXPECT_EQ(b2, b);
  EXPECT_EQ(i2, i);
}

TEST_F(SettingsStore, DrawingOptionsRepairUnitAndFactor) {
  struct Case { const char* unit; const char* name; const char* factor; int code; const char* expName; double expFactor; }
  cases[] = {
      {"9", "km", "0.001", 3, "m", 0.001},
      {"3", "m", "0,0001", 3, "m", 0.001},
      {"3", "m", "0.0001", 3, "m", 0.001},
      {"3", "m", "0.00011", 3, "m", 0.00011},
      // Rounded imperial factors written by earlier versions become exact.
      {"5", "in", "0,03937", 5, "in", 1 / 25.4},
      {"6", "ft", "0.0032786", 6, "ft", 1 / 304.8},
      {"7", "yd", "0.001094", 7, "yd", 1 / 914.4},
      {"8", "mls", "5.399568E-7", 8, "mls", 1 / 1609344.0},
  };
  for (const Case& c : cases) {
    WriteIni(std::string("[Projektoptionen]\nEinheitenname=") + c.name + "\nEinheit=" + c.unit +
             "\nFaktor=" + c.factor + "\n");
    TProjektopt o;
    ASSERT_TRUE(LoadDrawingOptions(o));
    EXPECT_EQ(o.Unit, c.code) << c.unit;
    EXPECT_EQ(o.UnitName, c.expName) << c.unit;
    // Allows a difference of a few units in the last place, so the rounded 0.03937 read from the
    // file would fail against 1/25.4, which is 0.0393700787...
    EXPECT_DOUBLE_EQ(o.UnitFactor, c.expFactor) << c.factor;
  }
}

// A sheet side of a damaged file that the record cannot keep gives the
// standard sheet's instead of a cut or negative one.
TEST_F(SettingsStore, DrawingOptionsTakeOnlySheetSidesASheetCanHave) {
  const struct {
    const char *width, *height;
    int16_t expWidth, expHeight;
  } cases[] = {{"640", "450", 640, 450}, {"40000", "-5", 390, 270}, {"70000", "0", 390, 270}};
  for (const auto& c : cases) {
    // The colon belongs to the key name: the key is "varBlattformatBreite:" and the "=" after it
    // is the ordinary separator. Dropping the colon would make the store see a missing key.
    WriteIni(std::string("[Projektoptionen]\nvarBlattformatBreite:=") + c.width + "\nvarBlattformatHöhe:=" +
             c.height + "\n");
    TProjektopt o;
    ASSERT_TRUE(LoadDrawingOptions(o));
    // The sides are int16_t. Cut to 16 bits, 40000 would become -25536, and 70000 would become
    // 4464, which looks like a usable width. The range therefore has to be tested on the wider
    // number, before the conversion. A height of 0 is refused too.
    EXPECT_EQ(o.SheetWidth, c.expWidth) << c.width;
    EXPECT_EQ(o.SheetHeight, c.expHeight) << c.height;
  }
}

// The factors are units per millimetre, so their reciprocals are millimetres per unit, which is
// how the exact definitions are written here: 25.4 for an inch, 304.8 for a foot.
TEST(LengthUnits, FactorsAreExactAndCodesKept) {
  EXPECT_DOUBLE_EQ(1 / LengthUnitFactor(kUnitMiles), 1609344.0);  // a statute mile, not a nautical one
  EXPECT_DOUBLE_EQ(1 / LengthUnitFactor(kUnitInch), 25.4);
  EXPECT_DOUBLE_EQ(1 / LengthUnitFactor(kUnitFeet), 304.8);
  EXPECT_DOUBLE_EQ(1 / LengthUnitFactor(kUnitYard), 914.4);
  EXPECT_EQ(LengthUnitFactor(kUnitM), 0.001);
  // Codes outside the known units give 0 and not an error, so a caller that divides by the factor
  // has to check the code first.
  EXPECT_EQ(LengthUnitFactor(0), 0);
  EXPECT_EQ(LengthUnitFactor(9), 0);
  // The radio group lists Yard before Feet.
  EXPECT_EQ(LengthUnitFromRadioIndex(5), kUnitYard);
  // Radio index and unit code are different numbers: feet have code 6 and index 6, yards code 7
  // and index 5. An index used as a code would turn yards into inches, whose code is 5. Both
  // directions have to go through the two conversion functions.
  EXPECT_EQ(LengthUnitFromRadioIndex(6), kUnitFeet);
  EXPECT_EQ(LengthUnitRadioIndex(kUnitFeet), 6);
  EXPECT_EQ(LengthUnitName(kUnitMiles), "mls");
  EXPECT_EQ(LengthUnitName(kUnitInch), "in");
}

// The loaders do not treat an unreadable number alike. Drawing aids throw, dimension options give
// that key its default and read on, and import scaling falls back to its default pair. Code that
// calls LoadDrawingAids has to be ready for the exception.
TEST_F(SettingsStore, ConversionFailuresStopAtTheirKey) {
  WriteIni("[Zeichenhilfen]\nKoordinaten in=2\nRasterabstand=2,5\nFangradius=x\nFangen_afap=0\n"
           "[Vermassung]\nMasslinienabstand=abc\nmtp=7\nmlabstand=3\n"
           "[Skalierungs-Maßstab oder Blattformat einstellen]\nImport-EinheitIndex=5\n"
           "Import-EinheitFaktor=zehn\nImportfilter=3\n"
           "[Drucken]\nSegmente=3\n");
  TDrawingAidsOpt a;
  // The values read before the faulty "Fangradius" are already in the record when the exception
  // leaves, so a caller that catches it holds a partly loaded record.
  EXPECT_THROW(LoadDrawingAids(a), std::exception);
  EXPECT_EQ(a.CoordinatesIn, 2);
  EXPECT_EQ(a.GridSpacing, 2.5);
  EXPECT_TRUE(a.SnapActiveSubLayer);  // after the faulty key: not read

  TVermassOpt v;
  ASSERT_TRUE(LoadDimensionOptions(v));
  // "abc" costs this key alone its value; the two keys after it are still read as 7 and 3.
  EXPECT_EQ(v.DimLineSpacing, 10);
  EXPECT_EQ(v.Mtp, 7);
  EXPECT_EQ(v.DimLineSpacing2, 3);

  TImportScalingOpt i;
  ASSERT_TRUE(LoadImportScaling(i));
  // The index 5 is readable, yet it is not kept beside the unreadable factor: index and factor
  // come back together as 0 and 1000, so that a unit is not paired with a foreign factor. The
  // import filter after them is still read.
  EXPECT_EQ(i.UnitIndex, 0);
  EXPECT_EQ(i.Factor, 1000);
  EXPECT_EQ(gImportFilterIndex, 3);

  TSpeicherOptionen s;
  ASSERT_TRUE(LoadSaveOptions(s));
  EXPECT_EQ(gPrintBandSize, 1);
}

TEST_F(SettingsStore, PenTableAndAssignments) {
  WriteIni("[Stiftbreiten]\nStiftBreite1=0,25\nStiftBreite10=0.7\nStiftFarbe2=255\n"
           "[Stifte]\nNischenstift=7\nFreihandglätten=1\nZeichenstift=4\n");
  int32_t widths[25], colours[25];
  // Marks the entries, so that one the load does not fill would still show -1. The arrays have 25
  // places for 24 pens because pens count from 1; place 0 gets width 0.
  std::fill(std::begin(widths), std::end(widths), -1);
  bool norm = false;
  ASSERT_TRUE(LoadPenSettings(widths, 24, norm, colours));
  // "Normbreite" is missing in the file and norm was set to false above, so true is the default
  // the load supplies.
  EXPECT_TRUE(norm);
  EXPECT_EQ(widths[0], 0);
  // Widths are held in ten-thousandths of the unit in the file: "0,25" gives 2500, "0.7" gives
  // 7000, and on saving 4000 becomes "0.4". Pens 2, 8 and 9 have no key and show that the default
  // depends on the pen.
  EXPECT_EQ(widths[1], 2500);
  EXPECT_EQ(widths[2], 2500);
  EXPECT_EQ(widths[8], 20000);
  EXPECT_EQ(widths[9], 10000);
  EXPECT_EQ(widths[10], 7000);
  // 8421504 is 128 in each of the three colour bytes, a mid grey, the default for pens without a
  // colour key.
  EXPECT_EQ(colours[0], 8421504);
  EXPECT_EQ(colours[2], 255);
  EXPECT_EQ(colours[24], 8421504);
  EXPECT_EQ(gNichePen, 7);
  EXPECT_TRUE(gFreehandSmoothing);
  EXPECT_EQ(gCurrentPen, 4);
  // The freehand pen has no key in this file, so 5 is its default, unaffected by the current pen 4
  // read beside it.
  EXPECT_EQ(gFreehandPen, 5);

  widths[3] = 4000;
  ASSERT_TRUE(SavePenWidths(widths, 24, false, colours));
  EXPECT_EQ(Value("Stiftbreiten", "StiftBreite3"), "0.4");
  EXPECT_EQ(Value("Stiftbreiten", "Normbreite"), "0");

  WriteIni("[Stiftbreiten]\nStiftFarbe9=rot\n");
  // A pen colour that is no number is not replaced by a default: the exception leaves
  // LoadPenSettings.
  EXPECT_THROW(LoadPenSettings(widths, 24, norm, colours), std::exception);
}

// The wall panel's "Hintergrund" and its colour are kept in "Stifte" and
// come back at the next start.
TEST_F(SettingsStore, WallHatchBackgroundIsKept) {
  int32_t widths[25], colours[25];
  bool norm = false;
  WriteIni("[Stifte]\nHintergrund=1\nHintergrundfarbe=255\n");
  ASSERT_TRUE(LoadPenSettings(widths, 24, norm, colours));
  EXPECT_EQ(gWallBackground, 1);
  EXPECT_EQ(gWallBackgroundColour, 255);
  gWallBackground = 0;
  gWallBackgroundColour = 65280;
  // The wall values are written from the globals as part of the pen assignments. The empty button
  // list with count 0 shows that this works without a toolbar.
  ASSERT_TRUE(SavePenAssignments("SichtbarButtons", {}, 0));
  EXPECT_EQ(Value("Stifte", "Hintergrund"), "0");
  EXPECT_EQ(Value("Stifte", "Hintergrundfarbe"), "65280");
  WriteIni("");
  ASSERT_TRUE(LoadPenSettings(widths, 24, norm, colours));
  EXPECT_EQ(gWallBackground, 0);
  // The colour carries the proof here: the global still held 65280, so 16776960 can only come from
  // the load. The 0 above would also be seen if the load had left the switch alone.
  EXPECT_EQ(gWallBackgroundColour, 16776960);
}

TEST_F(SettingsStore, NoteStyleAboveNinetyIsNotWritten) {
  WriteIni("[Stifte]\nHinweisstil=12\n");
  gNoteStyle = 95;
  // The save still reports success; the key keeps its earlier 12. Starting from a stored value
  // tells "left alone" apart from "written as a default".
  ASSERT_TRUE(SavePenAssignments("SichtbarButtons", {}, 0));
  EXPECT_EQ(Value("Stifte", "Hinweisstil"), "12");
  gNoteStyle = 42;
  ASSERT_TRUE(SavePenAssignments("SichtbarButtons", {}, 0));
  EXPECT_EQ(Value("Stifte", "Hinweisstil"), "42");
}

TEST_F(SettingsStore, ButtonStatesAndRecentFiles) {
  QToolButton b0, b1;
  // Qt ignores setChecked() on a button that is not checkable, so without this the loaded states
  // would be lost.
  b0.setCheckable(true);
  b1.setCheckable(true);
  std::vector<QAbstractButton*> buttons = {&b0, &b1};
  // Missing keys: display switches down, snap buttons up.
  ASSERT_TRUE(LoadToolbarButtonStates("SichtbarButtons", buttons, 2));
  EXPECT_TRUE(b0.isChecked() && b1.isChecked());
  ASSERT_TRUE(LoadMainWindowSettings("FangenButtons", buttons, 2));
  EXPECT_FALSE(b0.isChecked() || b1.isChecked());

  b1.setChecked(true);
  gPlasterThickness = 3.5;
  ASSERT_TRUE(SaveMainWindowSettings("FangenButtons", buttons, 2));
  // The live state is undone between save and load, so the checks below can be met only by what
  // the file holds.
  b1.setChecked(false);
  gPlasterThickness = 0;
  ASSERT_TRUE(LoadMainWindowSettings("FangenButtons", buttons, 2));
  EXPECT_FALSE(b0.isChecked());
  EXPECT_TRUE(b1.isChecked());
  EXPECT_EQ(gPlasterThickness, 3.5);

  // The gap in the middle matters: empty entries keep their places, so the last name stays at
  // index 5 and its key is "Datei5", counted from 0. The "ü" takes the path through the code page
  // and back.
  std::string files[6] = {"/a/eins.krz", "/a/zwei.krz", "", "", "", "/ü/sechs.krz"};
  ASSERT_TRUE(SaveRecentFiles(files, 6));
  std::string read[6];
  ASSERT_TRUE(LoadRecentFiles(read, 6));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(read[i], files[i]);
  EXPECT_EQ(Value("Dateien", "Datei5"), "/ü/sechs.krz");
}

TEST_F(SettingsStore, TextEditorDefaultsFallBackOnBadNumbers) {
  WriteIni("[Texteinstellungen]\nEditorzoom=gross\nFarbe1=255\nFarbe2=blau\n");
  ASSERT_TRUE(LoadMainWindowSettings("FangenButtons", {}, 0));
  EXPECT_EQ(gEditorZoomIndex, 5);
  // 255 is a valid colour, yet the result is 0: next to unreadable numbers in this group the
  // primary colour falls back as well. In contrast to the pen colours, nothing is thrown.
  EXPECT_EQ(gTextPrimaryColour, 0);
  EXPECT_EQ(gTextSecondaryColour, 0);
  // This default is a text and not a number, so it shows a comma although "." is the current
  // separator.
  EXPECT_EQ(DefaultTextHeightText, "3,5");
  EXPECT_EQ(gPlasterThickness, 2);
}

TEST_F(SettingsStore, MultiLineListsRoundTrip) {
  ASSERT_TRUE(LoadMultiLineSettings());
  EXPECT_EQ(gMultiLineDistance[5], 25);
  EXPECT_EQ(gMultiLineStyle[5], 5);
  gMultiLineDistance[1] = 2.5;
  gMultiLineStyle[2] = -3;
  // Pens are bytes but are written as signed numbers: 200 becomes 200 - 256 = -56 in the file, and
  // reading -56 gives 200 again. Existing files depend on this form.
  gMultiLinePen[3] = 200;
  gMultiLineVisible[4] = false;
  gMultiLineColour[0] = 16711680;
  platform::SetDecimalSeparator(',');
  ASSERT_TRUE(SaveMultiLineSettings());
  // Items end with ";" because the comma may be the decimal separator. Distances are written with
  // two decimals, so a finer value would not survive the round trip.
  EXPECT_EQ(Value("Mehrfachlinien", "Abstand"), "0,00;2,50;10,00;15,00;20,00;25,00;");
  EXPECT_EQ(Value("Mehrfachlinien", "Stift"), "1;1;1;-56;1;1;");
  ResetSettingsValues();
  platform::SetDecimalSeparator('.');
  ASSERT_TRUE(LoadMultiLineSettings());
  EXPECT_EQ(gMultiLineDistance[1], 2.5);
  EXPECT_EQ(gMultiLineStyle[2], -3);
  EXPECT_EQ(gMultiLinePen[3], 200);
  EXPECT_FALSE(gMultiLineVisible[4]);
  EXPECT_EQ(gMultiLineColour[0], 16711680);
}

TEST_F(SettingsStore, SmallGroupsRoundTrip) {
  gClipboardExportFormat = 2;
  gCrosshairColourChoice = 1;
  gSelectionColourChoice = 0;
  gLayerActivationCopy = false;
  gConstructionLineAngle = 30;
  ASSERT_TRUE(SaveClipboardExportFormat());
  ASSERT_TRUE(SaveDisplayColours());
  ASSERT_TRUE(SaveLayerActivationOptions());
  ASSERT_TRUE(SaveConstructionLineOptions(TConstructionLineOpt{}));
  ASSERT_TRUE(SaveGreyDisplaySettings(1, 0));
  ResetSettingsValues();
  // The saved choice was 0. Starting from 2 makes sure that the 0 checked below was read from the
  // file and not left over from before.
  gSelectionColourChoice = 2;
  // Start values opposite to the saved 1 and 0, for the same reason.
  uint8_t sub = 0, layers = 1;
  ASSERT_TRUE(LoadClipboardExportFormat());
  ASSERT_TRUE(LoadDisplayColours());
  ASSERT_TRUE(LoadLayerActivationOptions());
  ASSERT_TRUE(LoadGreyDisplaySettings(sub, layers));
  EXPECT_EQ(gClipboardExportFormat, 2);
  EXPECT_EQ(gCrosshairColourChoice, 1);
  EXPECT_EQ(gSelectionColourChoice, 0);
  EXPECT_FALSE(gLayerActivationCopy);
  EXPECT_EQ(gConstructionLineAngle, 30);
  EXPECT_EQ(sub, 1);
  EXPECT_EQ(layers, 0);
  // Leaves the global at 0 for later tests even if a check above failed, since a failing EXPECT
  // does not end the test.
  gSelectionColourChoice = 0;
}

// Another running copy of the program writes the same settings file: what
// this run writes goes into the file as it is on the disk, and a value the
// run writes as it read it (not changed by the run) leaves what the other
// copy wrote. The recent files the run opened come first in the list, then
// the other's, then the rest.
TEST_F(SettingsStore, ARunWritesOnlyWhatItChanged) {
  WriteIni(
      "[Clipboard]\nClipboardexport=1\n[Ebene "
      "aktivieren]\nObjekttransfer=0\nanpassen=1\nkopieren=1\n"
      "[Dateien]\nDatei0=/a/alt.krz\n");
  // The loads come first on purpose: they give the run the values it later compares with. Here
  // these are export format 1, and 0, 1, 1 for the layer options.
  ASSERT_TRUE(LoadClipboardExportFormat());
  ASSERT_TRUE(LoadLayerActivationOptions());
  {
    // Stands for the other copy. UpdateFile() puts its values on the disk, and the block ends
    // before this run saves, so the two do not overlap here;
    // ConcurrentWritesOfTwoCopiesLoseNothing covers overlapping.
    platform::IniFile other(IniPath());
    other.WriteString("Clipboard", "Clipboardexport", "2");
    other.WriteString("Ebene aktivieren", "Objekttransfer", "3");
    other.WriteString("Dateien", "Datei0", "/b/anderes.krz");
    other.WriteString("Dateien", "Datei1", "/a/alt.krz");
    ASSERT_TRUE(other.UpdateFile());
  }
  gLayerActivationCopy = false;
  ASSERT_TRUE(SaveClipboardExportFormat());
  ASSERT_TRUE(SaveLayerActivationOptions());
  const std::string mine[6] = {"/a/neu.krz", "/a/alt.krz"};
  ASSERT_TRUE(SaveRecentFiles(mine, 6));
  // This run still holds the 1 it read, so its save leaves the other's 2. The decision is made key
  // by key: in the layer group "kopieren" changes to 0 while the other's "Objekttransfer" stays 3.
  EXPECT_EQ(Value("Clipboard", "Clipboardexport"), "2");
  EXPECT_EQ(Value("Ebene aktivieren", "Objekttransfer"), "3");
  EXPECT_EQ(Value("Ebene aktivieren", "kopieren"), "0");
  EXPECT_EQ(Value("Ebene aktivieren", "anpassen"), "1");
  std::string recent[6];
  ASSERT_TRUE(LoadRecentFiles(recent, 6));
  // "/a/alt.krz" is in both lists but appears once, after the other copy's new file. Four entries
  // are compared, so that a duplicate at the end would be noticed.
  EXPECT_EQ(std::vector<std::string>(recent, recent + 4),
            (std::vector<std::string>{"/a/neu.krz", "/b/anderes.krz", "/a/alt.krz", ""}));
  // A value the run changes is written over the other's.
  gClipboardExportFormat = 4;
  ASSERT_TRUE(SaveClipboardExportFormat());
  EXPECT_EQ(Value("Clipboard", "Clipboardexport"), "4");
}

// A run writes what it changed, not what differs from what it read: for a
// key the file did not hold when the run read it, the run holds the default
// it took, and what another copy wrote there stays (also a number the run
// writes with the other decimal separator). A key the file on the disk
// lacks, because it was removed while the program ran, is written with the
// next save of its record, changed by the run or not.
TEST_F(SettingsStore, ARunWritesWhatItChangedAndWhatTheFileLacks) {
  platform::SetDecimalSeparator(',');
  // Started while there was no settings file.
  ASSERT_TRUE(LoadMainWindowSettings("FangenButtons", {}, 0));
  TProjektopt drawing;
  ASSERT_TRUE(LoadDrawingOptions(drawing));
  // The default is true and the other copy writes "0" below. If both were equal, the test could
  // not tell whose value won.
  ASSERT_TRUE(gGroupsWithNames);
  {
    // Another copy unticks "Gruppen mit Namen" and changes the unit.
    platform::IniFile other(IniPath());
    other.WriteString("Gruppen", "mit Namen", "0");
    other.WriteString("Projektoptionen", "Einheit", "2");
    other.WriteString("Projektoptionen", "Faktor", "0.1");
    ASSERT_TRUE(other.UpdateFile());
  }
  // Nothing was changed since the load, so these two saves may add keys the file lacks but not
  // replace the other's. "Faktor" is the hard case: the run would write "0,001" where the file has
  // "0.1", and neither the value nor the separator counts as a change by this run.
  ASSERT_TRUE(SaveMainWindowSettings("FangenButtons", {}, 0));
  ASSERT_TRUE(SaveDrawingOptions(drawing));
  EXPECT_EQ(Value("Gruppen", "mit Namen"), "0");
  EXPECT_EQ(Value("Projektoptionen", "Einheit"), "2");
  EXPECT_EQ(Value("Projektoptionen", "Faktor"), "0.1");
  // The other copy did not write this key, so it is filled in with the run's own value, as is
  // "Maßstab" below.
  EXPECT_EQ(Value("Zoom", "Mausrad"), "1");
  EXPECT_EQ(Value("Projektoptionen", "Maßstab"), "100");

  ASSERT_TRUE(QFile::remove(QString::fromStdString(IniPath())));
  // With the file gone, the other's unit 2 is gone too. The record is written whole with what this
  // run holds, unit 3 and "0,001", although none of it was changed.
  ASSERT_TRUE(SaveDrawingOptions(drawing));
  const std::pair<const char*, const char*> keys[] = {
      {"varBlattformatBreite:", "390"}, {"varBlattformatHöhe:", "270"}, {"Einheitenname", "m"},
      {"Einheit", "3"}, {"Faktor", "0,001"}, {"Maßstab", "100"}};
  for (const auto& [key, value] : keys) EXPECT_EQ(Value("Projektoptionen", key), value) << key;
}

// Two running copies write their groups at the same moments, as real
// processes: each write reads the file, merges and writes it under a lock
// they take in turn, so that neither loses the other's group.
TEST_F(SettingsStore, ConcurrentWritesOfTwoCopiesLoseNothing) {
  constexpr int kWrites = 60;
  // The child starts as a copy of this process, with the same file name and the same store state.
  // Threads would not do, as they would share the globals that separate copies have for
  // themselves.
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    for (int i = 1; i <= kWrites; ++i) {
      // A new value every time, so that each save has a change to write and the file is rewritten
      // in each round.
      gClipboardExportFormat = i;
      SaveClipboardExportFormat();
    }
    // _exit() skips destructors and exit handlers. With a normal return the child would remove the
    // temporary folder the parent still uses and go on running tests of its own.
    _exit(0);
  }
  for (int i = 1; i <= kWrites; ++i) SaveUndoStepCount(static_cast<uint8_t>(i));
  int status = 0;
  // Waits before the file is read, so that the last write of the child is in it. The exit status
  // also reveals a child that crashed.
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // A write based on an outdated reading would put back an older number of the other group, or
  // drop the group. Both ending at 60 shows that the final values survived.
  EXPECT_EQ(Value("Clipboard", "Clipboardexport"), std::to_string(kWrites));
  EXPECT_EQ(Value("Undoschritte", "Anzahl"), std::to_string(kWrites));
}

// ---------------------------------------------------------------------------
// List codec

TEST(ListCodec, WritesWithTheSystemSeparatorAndReadsEither) {
  const double values[3] = {0, 5, 10};
  platform::SetDecimalSeparator(',');
  EXPECT_EQ(RealArrayToText(values, 3), "0,00;5,00;10,00;");
  double read[2] = {};
  // One list with both separators: the reader decides item by item and does not depend on the
  // current setting.
  TextToRealArray("0.5;1,5;", read);
  EXPECT_EQ(read[0], 0.5);
  EXPECT_EQ(read[1], 1.5);
  platform::SetDecimalSeparator('.');
  EXPECT_EQ(RealArrayToText(values, 3), "0.00;5.00;10.00;");
  read[0] = read[1] = 0;
  TextToRealArray("0.5;1,5;", read);
  EXPECT_EQ(read[0], 0.5);
  EXPECT_EQ(read[1], 1.5);
  // These tests have no fixture, so the separator has to be put back here, or it would carry over
  // into later tests.
  platform::ResetNumbers();
}

TEST(ListCodec, ReadersPerElementType) {
  int32_t ints[3] = {9, 9, 9};
  // For whole numbers an unreadable item becomes 0 and reading goes on with the next; the colour,
  // bool, byte and real readers below throw instead.
  TextToIntArray("4;x;6;", ints);
  EXPECT_EQ(ints[0], 4);
  EXPECT_EQ(ints[1], 0);
  EXPECT_EQ(ints[2], 6);

  bool bools[3] = {false, true, true};
  // "2" is a number but not 1 and reads as false, whereas "ja" further down is no number and
  // throws.
  TextToBoolArray("1;2;0;", bools);
  EXPECT_TRUE(bools[0]);
  EXPECT_FALSE(bools[1]);
  EXPECT_FALSE(bools[2]);

  const uint8_t bytes[1] = {200};
  EXPECT_EQ(ByteArrayToText(bytes, 1), "-56;");
  uint8_t back[1] = {};
  TextToByteArray("-56;", back);
  EXPECT_EQ(back[0], 200);

  int32_t colours[2] = {};
  EXPECT_THROW(TextToColourArray("255;rot;", colours), std::exception);
  // Items in front of the faulty one are already stored when the exception leaves, so the array
  // may be partly overwritten.
  EXPECT_EQ(colours[0], 255);
  EXPECT_THROW(TextToBoolArray("1;ja;", bools), std::exception);
  EXPECT_THROW(TextToByteArray("x;", back), std::exception);
  double reals[1] = {};
  // With both separators in one item it is no number; a thousands separator is not understood.
  EXPECT_THROW(TextToRealArray("1.234,5;", reals), std::exception);
}

TEST(ListCodec, ItemsWithoutSeparatorAndOverlongListsEnd) {
  // A last item without ";" is read (and the reading ends), whatever its length.
  int32_t ints[4] = {};
  TextToIntArray("12;345", ints);
  EXPECT_EQ(ints[0], 12);
  EXPECT_EQ(ints[1], 345);
  TextToIntArray("1;2;3", ints);
  EXPECT_EQ(ints[2], 3);
  // More items than the array holds: only as many are stored.
  int32_t two[2] = {};
  TextToIntArray("7;8;9;10;", two);
  EXPECT_EQ(two[0], 7);
  EXPECT_EQ(two[1], 8);
  // The count 5 is larger than the array, and the output stops at its two elements instead of
  // reading past the end.
  EXPECT_EQ(IntArrayToText(two, 5), "7;8;");
}

}  // namespace
