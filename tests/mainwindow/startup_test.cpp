// Start-up of the main window: guarded steps, the hatch code, the tools the
// groups remember, the settings pass without and with a settings file, and
// the first show with its one full redraw.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <cmath>
#include <initializer_list>

#include "architecture/architecturetool.h"
#include "commands/sheets.h"
#include "state/attributes.h"
#include "state/display.h"
#include "tools/constructiontool.h"
#include "tools/snap.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/viewcoords.h"
#include "state/snap.h"
#include "mainwindow/redraw.h"
#include "mainwindow/settingspass.h"
#include "state/tools.h"
#include "mainwindow_fixture.h"
#include "platform/inifile.h"
#include "render/styledlines.h"
#include "state/pens.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"

namespace {

// A main window that counts its full redraws.
class RedrawCountingWindow : public TFenster {
 public:
  int redraws = 0;
  void Figurzeichnen() override {
    ++redraws;
    TFenster::Figurzeichnen();
  }
};

// Notes the first paint of the widget it watches.
class FirstPaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

std::string StoredHatchCode() {
  return platform::RegistryReadString(platform::RegistryRoot::CurrentUser, kHatchCodeKey,
                                      kHatchCodeValue, "");
}

}  // namespace

// A registry that cannot be written fails step 3 with its number; the later
// steps still run, so the window ends with the selection tool armed.
TEST_F(MainWindowTest, FailingStepShowsItsNumberAndStartUpGoesOn) {
  // The registry file's folder is a plain file: nothing can be stored there.
  const std::string blocker = TestProgramFolder() + "kein_ordner";
  QFile file(QString::fromStdString(blocker));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  platform::SetRegistryFile(blocker + "/registry.ini");

  Start();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Startfehler 3"});
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].type, platform::MsgType::Error);
  // Step 4 and the rest ran.
  EXPECT_EQ(gLinePatternFile, TestProgramFolder() + "standard.tlm");
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_EQ(gExpectPoint1, 1);
  QFile::remove(QString::fromStdString(blocker));
}

// Without a home folder, or with one that cannot be written, start-up names
// the folder and keeps the registry and the settings in the temporary folder;
// no step fails and nothing is written into the root of the file system.
TEST_F(MainWindowTest, AHomeFolderThatCannotBeWrittenMovesTheSettingsToTheTemporaryFolder) {
  const QByteArray home = qgetenv("HOME");
  const QByteArray tmp = qgetenv("TMPDIR");
  const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
  QTemporaryDir temp;
  qputenv("TMPDIR", temp.path().toUtf8());
  qunsetenv("XDG_CONFIG_HOME");
  // A home below a plain file can never be made.
  const std::string blocker = temp.path().toStdString() + "/datei";
  QFile file(QString::fromStdString(blocker));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const std::string tempFolder = temp.path().toStdString() + "/kelvora/";
  for (const std::string& homeFolder : {blocker + "/home", std::string()}) {
    SCOPED_TRACE(homeFolder);
    if (homeFolder.empty()) qunsetenv("HOME");
    else qputenv("HOME", QByteArray::fromStdString(homeFolder));
    messages.Clear();
    platform::ResetRegistry();
    ResetSettingsStore();
    UseWritableConfigFolder();
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string text = messages.Texts()[0];
    const std::string expectedFolder = homeFolder.empty() ? "/.config/kelvora/" : homeFolder + "/.config/kelvora/";
    EXPECT_NE(text.find("Der Ordner " + expectedFolder + " kann nicht beschrieben werden."), std::string::npos) << text;
    EXPECT_NE(text.find(tempFolder), std::string::npos) << text;
    EXPECT_EQ(platform::RegistryFile(), tempFolder + "registry.ini");
    EXPECT_EQ(UserConfigFolder(), tempFolder);
    // The registry can be written there: step 3 does not fail.
    EXPECT_TRUE(platform::RegistryWriteString(platform::RegistryRoot::CurrentUser, kHatchCodeKey,
                                              kHatchCodeValue, "12345678"));
  }
  EXPECT_FALSE(QFileInfo::exists("/.config/kelvora"));
  qputenv("HOME", home);
  if (tmp.isNull()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", tmp);
  if (!xdg.isNull()) qputenv("XDG_CONFIG_HOME", xdg);
  UseTestFolders();
}

// A settings value that is no number fails the settings pass (step 9) alone.
TEST_F(MainWindowTest, BrokenSettingFailsStepNineOnly) {
  WriteTestSetting("Architektur", "Wand", "dick");
  Start();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Startfehler 9"});
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_EQ(gExpectPoint1, 1);
}

TEST(HatchCode, PlaceholderAndOversizedCodesAreReplaced) {
  struct Case {
    std::string stored;
    bool replaced;
  } cases[] = {{"999999", true}, {"100000000", true}, {"12345", false},
               {"99999999", false}, {"abc", false}};
  for (const Case& c : cases) {
    bool changed = false;
    const std::string code = CheckedHatchCode(c.stored, changed);
    EXPECT_EQ(changed, c.replaced) << c.stored;
    if (!c.replaced) {
      EXPECT_EQ(code, c.stored);
      continue;
    }
    int64_t n = 0;
    ASSERT_TRUE(platform::TryStrToInt(code, n)) << code;
    EXPECT_EQ(code.size(), 8u);
    EXPECT_GE(n, 10000000);
    EXPECT_LE(n, 98888887);
  }
}

TEST_F(MainWindowTest, HatchCodeIsReplacedAndWrittenBackOrKept) {
  platform::RegistryWriteString(platform::RegistryRoot::CurrentUser, kHatchCodeKey,
                                kHatchCodeValue, "999999");
  Start();
  EXPECT_NE(gHatchCode, "999999");
  EXPECT_EQ(gHatchCode.size(), 8u);
  EXPECT_EQ(StoredHatchCode(), gHatchCode);
  window.reset();

  platform::RegistryWriteString(platform::RegistryRoot::CurrentUser, kHatchCodeKey,
                                kHatchCodeValue, "12345");
  Start();
  EXPECT_EQ(gHatchCode, "12345");
  EXPECT_EQ(StoredHatchCode(), "12345");
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(MainWindowTest, SelectionToolIsArmedAndGroupsRememberTheirFirstTools) {
  // Left over from an earlier run of the tools.
  gLastDrawingTool = 8;
  gLastMeasureTool = 316;
  Start();
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_TRUE(window->Button("Toolbutton158")->isChecked());
  EXPECT_TRUE(window->Button("Toolbutton9")->isChecked());
  EXPECT_FALSE(window->Control("pfeilpanel")->isHidden());
  const int32_t expected[] = {1, 9, 200, 101, 301, 132, 400, 450, 500, 701, 802};
  const int32_t actual[] = {gLastDrawingTool, gLastAreaTool, gLastConstructionTool,
                            gLastModifyTool,  gLastMeasureTool, gLastOriginTool,
                            gLastGradientTool, gLastImageTool, gLastTextTool,
                            gLastArchitectureTool, gLastGuideLineTool};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
}

TEST_F(MainWindowTest, WithoutSettingsFileTheStandardSheetUnitAndScaleApply) {
  Start();
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(gSheetWidth, 297);
  EXPECT_EQ(gSheetHeight, 210);
  EXPECT_EQ(gUnitName, "m");
  EXPECT_EQ(gUnitIndex, 3);
  EXPECT_DOUBLE_EQ(gUnitFactor, 0.001);
  EXPECT_DOUBLE_EQ(gDrawingScale, 100.0);
  // Centred in the 10000 x 10000 drawing space, the user origin 20 mm inside.
  EXPECT_EQ(gSheetLeft, 4852);
  EXPECT_EQ(gSheetTop, 4895);
  EXPECT_DOUBLE_EQ(gUserOriginX, 4872);
  EXPECT_DOUBLE_EQ(gUserOriginY, 4895 + 210 - 20);
  EXPECT_EQ(gSheets[1].Width, 297);
  EXPECT_EQ(gSheetNames[1], "Blatt 1");
  // The walls' sizes are the defaults in millimetres.
  EXPECT_DOUBLE_EQ(gWallWidthSetting, 365);
  EXPECT_DOUBLE_EQ(gDoorWidthSetting, 1010);
  EXPECT_DOUBLE_EQ(gWindowWidthSetting, 1260);
}

TEST_F(MainWindowTest, SettingsFileGivesSheetPensAndArchitectureSizes) {
  WriteTestSetting("Projektoptionen", "varBlattformatBreite:", "420");
  WriteTestSetting("Projektoptionen", "varBlattformatHöhe:", "297");
  WriteTestSetting("Projektoptionen", "Maßstab", "50");
  WriteTestSetting("Architektur", "Wand", "24,0");
  WriteTestSetting("Architektur", "Tür", "88.5");
  Start();
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(gSheetWidth, 420);
  EXPECT_EQ(gSheetHeight, 297);
  EXPECT_DOUBLE_EQ(gDrawingScale, 50);
  EXPECT_DOUBLE_EQ(gWallWidthSetting, 240);
  EXPECT_DOUBLE_EQ(gDoorWidthSetting, 885);

  // Pen boxes: "Haarlinie", then "Stift n   width mm"; every pen box alike.
  auto* pens = qobject_cast<QComboBox*>(window->Control("ComboBox9"));
  ASSERT_NE(pens, nullptr);
  ASSERT_EQ(pens->count(), 25);
  EXPECT_EQ(pens->itemText(0).toStdString(), "Haarlinie");
  EXPECT_EQ(pens->itemText(1).toStdString(),
            "Stift 1   " + platform::FloatToText(gPenWidths[1] / 10000.0) + " mm");
  for (const char* name : {"ComboBox4", "ComboBox10", "ComboBox12", "ComboBox19", "ComboBox34"}) {
    auto* box = qobject_cast<QComboBox*>(window->Control(name));
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->count(), 25) << name;
  }
  // Eleven built-in pictures; the first activation appends the forty patterns.
  EXPECT_EQ(qobject_cast<QComboBox*>(window->Control("ComboBox6"))->count(),
            window->ActivationCount() > 0 ? 51 : 11);
  EXPECT_TRUE(window->Control("ComboBox3")->isHidden());
}

// Snap and visibility buttons come back from the settings file: a missing
// snap key means up, a missing visibility key means down.
TEST_F(MainWindowTest, SnapAndVisibilityButtonsComeBackFromTheSettings) {
  WriteTestSetting("FangenButtons", "Button0", "1");
  WriteTestSetting("FangenButtons", "Button8", "1");
  WriteTestSetting("SichtbarButtons", "Button1", "1");
  WriteTestSetting("SichtbarButtons", "Button4", "0");
  Start();
  EXPECT_TRUE(window->Button("ToolButton24")->isChecked());
  EXPECT_FALSE(window->Button("ToolButton25")->isChecked());
  EXPECT_TRUE(window->Button("ToolButton195")->isChecked());
  EXPECT_EQ(gSnapEndPoints, 1);
  EXPECT_EQ(gSnapMidPoints, 0);
  EXPECT_EQ(gSnapPolygonEdges, 1);
  EXPECT_EQ(gSnapToGrid, 1);
  EXPECT_EQ(gShowFills, 1);
  EXPECT_EQ(gShowHatches, 0);
  EXPECT_FALSE(window->Button("ToolButton15")->isChecked());
}

// The guide tools' angle and ratio come back after a restart as the user
// left them, a value written by hand beyond the field's range inside it.
TEST_F(MainWindowTest, GuideAngleAndRatioComeBackAfterARestart) {
  WriteTestSetting("Hilfslinien", "Winkel", "30.5");
  WriteTestSetting("Hilfslinien", "Teilung", "25,5");
  Start();
  auto field = [this](const char* name) -> TFSpinEdit& {
    return *qobject_cast<TFSpinEdit*>(&window->CheckedControl(name));
  };
  EXPECT_FLOAT_EQ(field("FSpinEdit1").Value(), 30.5f);
  EXPECT_FLOAT_EQ(field("FSpinEdit2").Value(), 25.5f);
  EXPECT_DOUBLE_EQ(gGuideAngle, 30.5);
  EXPECT_DOUBLE_EQ(gGuideDivision, 25.5);
  EXPECT_FLOAT_EQ(field("FSpinEdit6").Value(), 45.0f);
  EXPECT_FLOAT_EQ(field("FSpinEdit7").Value(), 50.0f);

  // The user types new values and leaves the fields, then ends the program.
  for (const auto& [name, typed] : {std::pair{"FSpinEdit1", "-12,25"}, std::pair{"FSpinEdit2", "75"}}) {
    TFSpinEdit& f = field(name);
    f.setText(typed);
    if (f.OnExit) f.OnExit(&f);
  }
  bool canClose = false;
  window->FormCloseQuery(window.get(), canClose);
  ASSERT_TRUE(canClose);
  window.reset();
  gGuideAngle = 45;
  gGuideDivision = 50;
  Start();
  EXPECT_FLOAT_EQ(field("FSpinEdit1").Value(), -12.25f);
  EXPECT_DOUBLE_EQ(gGuideAngle, -12.25);
  EXPECT_FLOAT_EQ(field("FSpinEdit2").Value(), 75.0f);

  window.reset();
  WriteTestSetting("Hilfslinien", "Winkel", "720");
  Start();
  EXPECT_DOUBLE_EQ(gGuideAngle, 360);
  EXPECT_FLOAT_EQ(field("FSpinEdit1").Value(), 360.0f);
}

// The distances, the angle and the ratio of the guide and construction bars
// come back after a restart as the user typed them (either decimal
// separator), and the tools work with them: the parallel at a fixed distance
// lies that real length away. A value written by hand beyond a field's range
// comes inside it.
TEST_F(MainWindowTest, ConstructionBarValuesComeBackAfterARestart) {
  WriteTestSetting("Hilfslinien", "Abstand", "2,5");
  WriteTestSetting("Hilfslinien", "PAbstand", "3.75");
  WriteTestSetting("Hilfslinien", "kwinkel", "30");
  WriteTestSetting("Hilfslinien", "kteiler", "25,5");
  Start();
  auto field = [this](const char* name) -> TFSpinEdit& {
    return *qobject_cast<TFSpinEdit*>(&window->CheckedControl(name));
  };
  struct Shown {
    const char* field;
    double* value;
    double expected;
  };
  auto expectShown = [&field](std::initializer_list<Shown> shown) {
    for (const Shown& c : shown) {
      SCOPED_TRACE(c.field);
      EXPECT_FLOAT_EQ(field(c.field).Value(), static_cast<float>(c.expected));
      EXPECT_DOUBLE_EQ(*c.value, c.expected);
    }
  };
  expectShown({{"FSpinEdit3", &gGuideDistance, 2.5},
               {"FSpinEdit5", &gConstructionDistance, 3.75},
               {"FSpinEdit6", &gConstructionAngle, 30},
               {"FSpinEdit7", &gConstructionDivision, 25.5}});

  // The user arms each tool, types into its field and leaves it, then ends
  // the program.
  window->resize(1600, 1000);  // room for every field of the bars
  window->activateWindow();
  const struct {
    const char *bar, *button, *field, *typed;
  } typing[] = {{"Toolbutton160", "ToolButton42", "FSpinEdit3", "12,5"},
                {"Toolbutton165", "ToolButton55", "FSpinEdit5", "0.125"},
                {"Toolbutton165", "ToolButton121", "FSpinEdit6", "-15.5"},
                {"Toolbutton165", "ToolButton120", "FSpinEdit7", "62,5"}};
  for (const auto& t : typing) {
    window->Button(t.bar)->click();
    window->Button(t.button)->click();
    TFSpinEdit& f = field(t.field);
    ASSERT_TRUE(f.isVisible()) << t.field;
    f.setFocus();
    f.selectAll();
    QTest::keyClicks(&f, t.typed);
    window->setdummyfocus();
  }
  bool canClose = false;
  window->FormCloseQuery(window.get(), canClose);
  ASSERT_TRUE(canClose);
  window.reset();
  ResetConstructionToolState();
  ResetSettingsValues();
  Start();
  expectShown({{"FSpinEdit3", &gGuideDistance, 12.5},
               {"FSpinEdit5", &gConstructionDistance, 0.125},
               {"FSpinEdit6", &gConstructionAngle, -15.5},
               {"FSpinEdit7", &gConstructionDivision, 62.5}});

  // "Parallele zu einer Linie (Abstand fest)": 0.125 of the length unit at
  // the drawing's scale.
  QWidget* area = window->Zeichenflaeche();
  auto click = [&](int x, int y) {
    window->ZeichenflaecheMouseMove(area, 0, x, y);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
  };
  window->Button("ToolButton119")->click();  // "Linie "
  click(300, 300);
  click(500, 300);
  ASSERT_EQ(gObjectCount, 1);
  double x1, y1, x2, y2, px1, py1, px2, py2;
  GetLinePoints(1, x1, y1, x2, y2);
  window->Button("Toolbutton165")->click();
  window->Button("ToolButton55")->click();
  const int mx = static_cast<int>(WorldToPixelX((x1 + x2) / 2)), my = static_cast<int>(WorldToPixelY(y1));
  click(mx, my);
  click(mx + 20, my - 50);
  ASSERT_EQ(gObjectCount, 2);
  GetLinePoints(2, px1, py1, px2, py2);
  EXPECT_NEAR(std::fabs(py1 - y1), 0.125 / gUnitFactor / gDrawingScale, 1e-9);
  EXPECT_NEAR(py2, py1, 1e-9);

  window.reset();
  WriteTestSetting("Hilfslinien", "kwinkel", "-720");
  WriteTestSetting("Hilfslinien", "kteiler", "250");
  Start();
  expectShown({{"FSpinEdit6", &gConstructionAngle, -360}, {"FSpinEdit7", &gConstructionDivision, 100}});
}

// The recent-file list drops a drawing that is gone and keeps the order of
// the others, the first on top.
TEST_F(MainWindowTest, RecentFilesThatAreGoneAreDroppedAtStart) {
  const std::string first = TestProgramFolder() + "eins.KRZ";
  const std::string gone = TestProgramFolder() + "weg.KRZ";
  const std::string third = TestProgramFolder() + "drei.KRZ";
  for (const std::string& f : {first, third}) {
    QFile file(QString::fromStdString(f));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QFile::remove(QString::fromStdString(gone));
  WriteTestSetting("Dateien", "Datei0", first);
  WriteTestSetting("Dateien", "Datei1", gone);
  WriteTestSetting("Dateien", "Datei2", third);
  Start();
  EXPECT_TRUE(window->CheckedAction("Datei11").isVisible());
  EXPECT_EQ(window->CheckedAction("Datei11").text().toStdString(), first);
  EXPECT_TRUE(window->CheckedAction("Datei21").isVisible());
  EXPECT_EQ(window->CheckedAction("Datei21").text().toStdString(), third);
  EXPECT_FALSE(window->CheckedAction("Datei31").isVisible());
  for (const std::string& f : {first, third}) QFile::remove(QString::fromStdString(f));
}

// The sheet menu can be used only while the sheet is shown, from the start on.
TEST_F(MainWindowTest, SheetMenuFollowsTheStoredSheetView) {
  for (const char* stored : {"0", "1"}) {
    SCOPED_TRACE(stored);
    WriteTestSetting("Zeichenhilfen", "Layoutmodus", stored);
    Start();
    const bool sheetShown = std::string(stored) == "1";
    EXPECT_EQ(window->CheckedAction("Layoutansicht1").isChecked(), sheetShown);
    EXPECT_EQ(window->CheckedAction("Bltter1").isEnabled(), sheetShown);
    EXPECT_EQ(window->CheckedAction("GesamtesBlatt1").isEnabled(), sheetShown);
    window->CheckedAction("Layoutansicht1").trigger();
    EXPECT_EQ(window->CheckedAction("Bltter1").isEnabled(), !sheetShown);
    window.reset();
  }
}

// Grid points lie at whole grid steps from the user origin after every
// start, whatever the sheet and scale the settings give: a line drawn from
// the origin over grid points keeps its direction.
TEST_F(MainWindowTest, TheGridMeetsTheUserOriginAfterAStart) {
  struct Sheet {
    const char *width, *height, *scale;
  } sheets[] = {{"297", "210", "100"}, {"420", "297", "50"}, {"841", "594", "20"}, {"210", "297", "50"}};
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(std::string(s.width) + " x " + s.height + " 1:" + s.scale);
    window.reset();
    UseTestFolders();
    WriteTestSetting("Projektoptionen", "varBlattformatBreite:", s.width);
    WriteTestSetting("Projektoptionen", "varBlattformatHöhe:", s.height);
    WriteTestSetting("Projektoptionen", "Maßstab", s.scale);
    Start();
    gSnapToGrid = 1;
    window->Button("ToolButton119")->click();  // "Linie "
    QWidget* area = window->Zeichenflaeche();
    const int ox = static_cast<int>(WorldToPixelX(gUserOriginX)), oy = static_cast<int>(WorldToPixelY(gUserOriginY));
    for (const QPoint p : {QPoint(ox + 1, oy - 1), QPoint(ox + 157, oy - 83)}) {
      window->ZeichenflaecheMouseMove(area, 0, p.x(), p.y());
      window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, p.x(), p.y());
      window->ZeichenflaecheMouseUp(area, mbLeft, 0, p.x(), p.y());
    }
    ASSERT_EQ(gObjectCount, 1);
    double x1, y1, x2, y2;
    GetLinePoints(1, x1, y1, x2, y2);
    EXPECT_NEAR(x1, gUserOriginX, 1e-6);
    EXPECT_NEAR(y1, gUserOriginY, 1e-6);
    const double stepsX = (x2 - gUserOriginX) / gGridSpacingX, stepsY = (y2 - gUserOriginY) / gGridSpacingY;
    EXPECT_NEAR(stepsX, std::round(stepsX), 1e-6);
    EXPECT_NEAR(stepsY, std::round(stepsY), 1e-6);
    EXPECT_GT(std::fabs(stepsX), 0.5);
  }
}

// Within one session too: after the sheet and the scale changed through
// "Zeichnungsoptionen...", the grid snap puts a point near the user origin on
// the origin and a point away from it whole grid steps away.
TEST_F(MainWindowTest, TheGridMeetsTheUserOriginAfterTheSheetOrScaleChanged) {
  TFenster& w = Start();
  struct Change {
    const char *format, *scale;
  } changes[] = {{"RadioButton8", "RadioButton2"},    // A3 quer, 1:50
                 {"RadioButton12", "RadioButton1"},   // A1 quer, 1:20
                 {"RadioButton5", "RadioButton3"},    // A4 hoch, 1:100
                 {"RadioButton19", "RadioButton22"}}; // A5 hoch, 1:200
  for (const Change& c : changes) {
    SCOPED_TRACE(std::string(c.format) + " " + c.scale);
    const int32_t width = gSheetWidth;
    const double scale = gDrawingScale;
    QTimer::singleShot(0, [&c] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      dialog->findChild<QRadioButton*>(c.format)->click();
      dialog->findChild<QRadioButton*>(c.scale)->click();
      dialog->findChild<QPushButton*>("Button1")->click();
    });
    w.Action("Projektoptionen1")->trigger();
    ASSERT_NE(gSheetWidth, width);
    ASSERT_NE(gDrawingScale, scale);
    gSnapToGrid = 1;
    w.Button("ToolButton119")->click();  // "Linie "
    const int ox = static_cast<int>(WorldToPixelX(gUserOriginX)), oy = static_cast<int>(WorldToPixelY(gUserOriginY));
    double x, y;
    SnapPoint(ox + 1, oy - 1, x, y);
    EXPECT_NEAR(PixelToWorldX(x), gUserOriginX, 1e-6);
    EXPECT_NEAR(PixelToWorldY(y), gUserOriginY, 1e-6);
    SnapPoint(ox + 157, oy - 83, x, y);
    const double stepsX = (PixelToWorldX(x) - gUserOriginX) / gGridSpacingX;
    const double stepsY = (PixelToWorldY(y) - gUserOriginY) / gGridSpacingY;
    EXPECT_NEAR(stepsX, std::round(stepsX), 1e-6);
    EXPECT_NEAR(stepsY, std::round(stepsY), 1e-6);
    EXPECT_GT(std::fabs(stepsX), 0.5);
    w.EscapeKey();
  }
}

TEST(StartTables, PaletteAndHighLineStyles) {
  FillStartPalette();
  EXPECT_EQ(gPaletteColours[1], 0);
  EXPECT_EQ(gPaletteColours[9], 255);               // red
  EXPECT_EQ(gPaletteColours[13], 192 + 256 * 128);  // 192, 128, 0
  EXPECT_EQ(gPaletteColours[45], 255 + 65536 * 128);
  FillHighLineStyleTable();
  // Style 91: 3, 1, 1, 1 and the end word; the words after it are 0.
  EXPECT_EQ(gHighLineStyleTable[1][0], 3);
  EXPECT_EQ(gHighLineStyleTable[1][4], 0x8000);
  EXPECT_EQ(gHighLineStyleTable[1][5], 0);
  // Style 120 fills nine words, style 124 is the last row.
  EXPECT_EQ(gHighLineStyleTable[30][7], 0x0200);
  EXPECT_EQ(gHighLineStyleTable[30][8], 0x8000);
  EXPECT_EQ(gHighLineStyleTable[34][2], 0x0300);
}

// Qt shows the window again after a hide or a restore from the task bar; the
// new drawing of the first show must not run again and wipe the drawing.
TEST_F(MainWindowTest, FirstShowWorkRunsOnce) {
  auto barAction = [this](const char* name) {
    return qobject_cast<QAction*>(window->Button(name)->property("BarAction").value<QObject*>());
  };
  window = std::make_unique<TFenster>();
  // The multiple-line and three measuring buttons come with the first show.
  EXPECT_FALSE(barAction("ToolButton20")->isVisible());
  EXPECT_FALSE(barAction("ToolButton188")->isVisible());
  EXPECT_EQ(gUndoLimit, 50);
  window.reset();
  Start();
  EXPECT_TRUE(barAction("ToolButton20")->isVisible());
  EXPECT_TRUE(barAction("ToolButton188")->isVisible());
  EXPECT_EQ(gUndoLimit, 100);
  EXPECT_EQ(window->FirstShowCount(), 1);
  EXPECT_EQ(gCurrentLayer, 1);
  gPointCount = 2;
  gPointX[1] = 10;
  gPointY[1] = 10;
  gPointX[2] = 50;
  gPointY[2] = 60;
  gCurrentLineStyle = 1;
  ASSERT_TRUE(AddPolygon(0));
  const int32_t objects = gObjectCount;
  window->showMinimized();
  QApplication::processEvents();
  window->hide();
  window->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(window->FirstShowCount(), 1);
  EXPECT_EQ(gObjectCount, objects);
}

// The start draws the new drawing once before the drawing area is first
// painted: the sizes the area passes through while the window's layout
// settles (its own pending resize, the rulers coming in) are not each drawn
// in full. A resize of the shown window still draws at the new size.
TEST_F(MainWindowTest, StartDrawsOnceBeforeTheFirstPaintAndResizesDrawAgain) {
  auto counting = std::make_unique<RedrawCountingWindow>();
  RedrawCountingWindow& w = *counting;
  window = std::move(counting);
  FirstPaintWatch watch;
  w.Zeichenflaeche()->installEventFilter(&watch);
  w.resize(900, 700);
  w.show();
  QElapsedTimer waited;
  waited.start();
  while (!watch.painted && waited.elapsed() < 10000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  w.Zeichenflaeche()->removeEventFilter(&watch);
  ASSERT_TRUE(watch.painted);
  EXPECT_EQ(w.redraws, 1);
  // That one redraw is at the size the area shows.
  EXPECT_EQ(gLastRedrawWidth, w.Zeichenflaeche()->width());
  EXPECT_EQ(gLastRedrawHeight, w.Zeichenflaeche()->height());
  EXPECT_EQ(w.ScreenImage().size(), w.Zeichenflaeche()->size());

  w.resize(700, 500);
  QApplication::processEvents();
  EXPECT_GT(w.redraws, 1);
  EXPECT_EQ(gLastRedrawWidth, w.Zeichenflaeche()->width());
  EXPECT_EQ(gLastRedrawHeight, w.Zeichenflaeche()->height());
}
