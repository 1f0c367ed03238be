// The coordinate status display: user coordinates under scale, unit and
// rotation, the size fields of a running tool, and the 20-character fields.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "annotation/measurestate.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "state/attributes.h"
#include "mainwindow/settingspass.h"
#include "state/display.h"
#include "state/drawingmodes.h"
#include "state/snap.h"
#include "state/window.h"
#include "support/clocale.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class StatusTest : public MainWindowTest {
 protected:
  TFenster& Ready() {
    TFenster& w = Start();
    gZoom = 1;
    gViewOriginX = gViewOriginY = 0;
    gUserOriginX = 1000;
    gUserOriginY = 1000;
    gCoordinateRotation = 0;
    gCurrentLayer = 1;
    gLayerScale[1] = 0;
    gDrawingScale = 100;
    gUnitFactor = 0.001;
    gUnitIndex = 3;
    gUnitName = "m";
    CurrentDimensionSettings.Decimals = 2;
    gCoordinateDisplayMode = 1;
    gShowSizes = 1;
    gExpectPoint1 = 1;
    gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = gExpectPoint5 = 0;
    gDrawingMode = 1;
    return w;
  }
  std::string StatusText(TFenster& w) {
    return w.statusanzeige->findChild<QLabel*>("Statustext")->text().toStdString();
  }
  void TearDown() override {
    gCoordinateRotation = 0;
    gDrawingScale = 1;
    gUnitFactor = 1;
    gUserOriginX = gUserOriginY = 0;
    gExpectPoint1 = gExpectPoint2 = 0;
    MainWindowTest::TearDown();
  }
};

TEST_F(StatusTest, SheetMillimetresShowInUserUnitsAtLayerScale) {
  TFenster& w = Ready();
  // 1000 mm to the right of and above the user origin, layer scale 0 -> 1:100, unit m.
  gPoint1X = 2000;
  gPoint1Y = 0;
  w.koordinaten();
  EXPECT_EQ(gStatusField1, "X: 100,00 m");
  EXPECT_EQ(gStatusField2, "Y: 100,00 m");
  EXPECT_EQ(StatusText(w), "  X: 100,00 m   Y: 100,00 m            Ersten Punkt anklicken");
  // A layer scale of its own takes the place of the drawing scale.
  gLayerScale[1] = 50;
  w.koordinaten();
  EXPECT_EQ(gStatusField1, "X: 50,00 m");
  gLayerScale[1] = 0;
}

// The status shows the system's separator (here a comma) whatever the C
// library's locale, and a value that rounds to zero without a sign.
TEST_F(StatusTest, NumbersShowTheSystemsSeparatorUnderEveryLocaleAndNoMinusZero) {
  TFenster& w = Ready();
  for (const char* name : kTestCLocales) {
    ScopedCLocale locale(name);
    if (name != std::string("C") && !GermanCLocaleReady(locale)) continue;
    // 0.04 mm on the sheet left of and below the origin: -0.004 m.
    gPoint1X = 1000 - 0.04;
    gPoint1Y = 1000 + 0.04;
    w.koordinaten();
    EXPECT_EQ(gStatusField1, "X: 0,00 m") << name;
    EXPECT_EQ(gStatusField2, "Y: 0,00 m") << name;
    gPoint1X = 1000 - 60;
    w.koordinaten();
    EXPECT_EQ(gStatusField1, "X: -6,00 m") << name;
  }
}

TEST_F(StatusTest, RotatedSystemTurnsThePointAboutTheUserOrigin) {
  TFenster& w = Ready();
  gCoordinateRotation = 90;
  gPoint1X = 1000;
  gPoint1Y = 500;  // straight above the origin on the sheet
  w.koordinaten();
  EXPECT_EQ(gStatusField1, "X: 50,00 m");
  EXPECT_EQ(gStatusField2, "Y: 0,00 m");
}

TEST_F(StatusTest, NoDisplayLeavesTheTextAlone) {
  TFenster& w = Ready();
  w.SetStatusText("bleibt");
  gCoordinateDisplayMode = 0;
  gShowSizes = 0;
  gPoint1X = 1234;
  w.koordinaten();
  EXPECT_EQ(StatusText(w), "bleibt");
}

TEST_F(StatusTest, LineInputShowsLengthAndAngle) {
  TFenster& w = Ready();
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  gPoint1X = 1000;
  gPoint1Y = 1000;
  gPoint2X = 1000;
  gPoint2Y = 990;  // 10 mm straight up
  w.koordinaten();
  EXPECT_EQ(gStatusField3, gLabelLength + "1,00 m");
  EXPECT_EQ(gStatusField4, gLabelAngle + "90,00°");
  // Polar display: distance and direction from the user origin.
  gCoordinateDisplayMode = 2;
  w.koordinaten();
  EXPECT_EQ(gStatusField1, gLabelDistance + "1,00 m");
  EXPECT_EQ(gStatusField2, gLabelAngle + "90,00°");
}

// After its two points a chain waits for its dimension line: the status line
// says so before the third click takes the position.
TEST_F(StatusTest, ChainAnnouncesItsDimensionLineClick) {
  TFenster& w = Ready();
  for (int mode : {kModeDimChain, kModeMultipleDimension}) {
    gDrawingMode = static_cast<uint16_t>(mode);
    gExpectPoint1 = gExpectPoint2 = 0;
    gExpectPoint3 = 1;
    w.koordinaten();
    EXPECT_NE(StatusText(w).find("Lage der Maßlinie"), std::string::npos) << mode;
    gExpectPoint3 = 0;
    gExpectPoint4 = 1;
    w.koordinaten();
    EXPECT_EQ(StatusText(w).find("Lage der Maßlinie"), std::string::npos) << mode;
    gExpectPoint4 = 0;
  }
  gExpectPoint1 = 1;
}

// While a measuring tool places its dimension line (or arc), the status
// shows how far it is from what is measured, as the tool tracks it, in sheet
// millimetres: never a radius another tool left behind.
TEST_F(StatusTest, MeasuringShowsTheDistanceOfItsDimensionLine) {
  TFenster& w = Ready();
  gCircleRadius = 81.22;  // the last circle's radius, in pixels
  gWorkDistance = 250;
  const struct {
    int mode, phase;
    const char* shown;
  } cases[] = {
      {kModeMeasureArcLength, 2, "250,00 mm"}, {kModeMeasureLength, 3, "250,00 mm"},
      {kModeDimChain, 3, "250,00 mm"},         {kModeMultipleDimension, 3, "250,00 mm"},
      {kModeAutoChain, 3, "250,00 mm"},        {kModeChainToReference, 3, "250,00 mm"},
      {kModeDimDiameter, 2, "25,00 m"},  // in the user's unit at 1:100
  };
  for (const auto& c : cases) {
    gDrawingMode = static_cast<uint16_t>(c.mode);
    gExpectPoint1 = 0;
    gExpectPoint2 = c.phase == 2;
    gExpectPoint3 = c.phase == 3;
    w.koordinaten();
    EXPECT_EQ(gStatusField3, gLabelDistance + c.shown) << c.mode;
  }
  gExpectPoint2 = gExpectPoint3 = 0;
  gExpectPoint1 = 1;

  // "Strecken messen" with the mouse: 60 mm from the measured segment.
  gSnapEnabled = 0;
  gSnapToGrid = 0;
  w.ToolButtonClick("ToolButton92");
  QWidget* area = w.Zeichenflaeche();
  for (const auto& [x, y] : {std::pair{200, 200}, std::pair{400, 200}}) {
    w.ZeichenflaecheMouseMove(area, 0, x, y);
    w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
    w.ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
  }
  gRedrawPending = 0;
  w.ZeichenflaecheMouseMove(area, 0, 400, 260);
  EXPECT_EQ(gStatusField3, gLabelDistance + "60,00 mm");
  w.EscapeKey();
  gSnapEnabled = 1;
}

TEST_F(StatusTest, FieldsAreCutAfterTwentyCharacters) {
  TFenster& w = Ready();
  gUnitName = "Meterangabe";
  gPoint1X = 2000;
  w.koordinaten();
  EXPECT_EQ(gStatusField1, "X: 100,00 Meterangab");
  gUnitName = "m";
}

TEST_F(StatusTest, SideGripOfFlatSelectionShowsZeroPercent) {
  TFenster& w = Ready();
  gDrawingMode = 110;
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  gSelectionMinX = gSelectionMaxX = 500;
  gSelectionMinY = 100;
  gSelectionMaxY = 300;
  gPoint2X = 600;
  w.koordinaten();
  EXPECT_EQ(gStatusField5, "Größe: 0,00%");
}

}  // namespace

// A tool that waits for clicks on the drawing area says in the status line
// what to click, from the moment it is armed and after each click.
TEST_F(StatusTest, ArmedToolsSayWhatToClick) {
  TFenster& w = Start();
  ASSERT_TRUE(AddLine(0, 100, 100, 200, 100));
  StampNewObject(gObjectCount);
  struct Arming {
    const char* what;
    std::function<void()> arm;
    const char* prompt;
  } armings[] = {
      {"Spiegeln mit Kopie", [&] { w.CheckedAction("MitKopie1").trigger(); }, "Ersten Punkt der Spiegelachse anklicken"},
      {"Spiegeln ohne Kopie", [&] { w.CheckedAction("OhneKopie1").trigger(); }, "Ersten Punkt der Spiegelachse anklicken"},
      {"Farbe auswählen", [&] { w.CheckedAction("Farbesuchen1").trigger(); }, "Objekt anklicken, dessen Farbe übernommen wird"},
      {"Tür", [&] { w.Button("ToolButton153")->click(); }, "Wandkante anklicken, an der die Tür beginnt"},
      {"Fenster", [&] { w.Button("ToolButton168")->click(); }, "Wandkante anklicken, an der das Fenster beginnt"},
      {"Linie", [&] { w.Button("ToolButton119")->click(); }, "Ersten Punkt anklicken"},
  };
  for (const Arming& a : armings) {
    SelectAllObjects();
    gSelectionPresent = 1;
    ComputeSelectionExtents();
    a.arm();
    EXPECT_NE(StatusText(w).find(a.prompt), std::string::npos) << a.what << ": " << StatusText(w);
  }
  // After the line's first click the status line asks for its second point,
  // before the pointer moves on and after; the second click, which makes the
  // line, has it ask for the next line's first point.
  QWidget* area = w.Zeichenflaeche();
  w.ZeichenflaecheMouseMove(area, 0, 300, 300);
  w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 300, 300);
  w.ZeichenflaecheMouseUp(area, mbLeft, 0, 300, 300);
  EXPECT_NE(StatusText(w).find("Zweiten Punkt anklicken"), std::string::npos) << StatusText(w);
  w.ZeichenflaecheMouseMove(area, 0, 350, 320);
  EXPECT_NE(StatusText(w).find("Zweiten Punkt anklicken"), std::string::npos) << StatusText(w);
  const int32_t before = gObjectCount;
  w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 350, 320);
  w.ZeichenflaecheMouseUp(area, mbLeft, 0, 350, 320);
  ASSERT_EQ(gObjectCount, before + 1);
  EXPECT_NE(StatusText(w).find("Ersten Punkt anklicken"), std::string::npos) << StatusText(w);
  EXPECT_EQ(StatusText(w).find("Zweiten"), std::string::npos) << StatusText(w);
  // The next line's first click: the second point is asked for again.
  w.ZeichenflaecheMouseMove(area, 0, 400, 300);
  w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 400, 300);
  w.ZeichenflaecheMouseUp(area, mbLeft, 0, 400, 300);
  EXPECT_NE(StatusText(w).find("Zweiten Punkt anklicken"), std::string::npos) << StatusText(w);
  w.ZeichenflaecheMouseMove(area, 0, 450, 320);
  // Esc drops the started line: the tool asks for its first point again.
  // A second Esc leaves the tool for the selection tool, which asks for
  // nothing: the prompt goes at once, before the pointer moves again.
  w.dummy->setFocus();
  QTest::keyClick(w.dummy, Qt::Key_Escape);
  EXPECT_NE(StatusText(w).find("Ersten Punkt anklicken"), std::string::npos) << StatusText(w);
  EXPECT_EQ(StatusText(w).find("Zweiten"), std::string::npos) << StatusText(w);
  QTest::keyClick(w.dummy, Qt::Key_Escape);
  EXPECT_EQ(gDrawingMode, kModeSelect);
  EXPECT_EQ(StatusText(w).find("anklicken"), std::string::npos) << StatusText(w);
}

// Right after a click, before the pointer moves on, the status line asks for
// what the tool now waits for: the next point, or the first point again once
// the object is made. The coordinates of the click stay in front of it.
TEST_F(StatusTest, ClickRenewsThePromptBeforeThePointerMoves) {
  TFenster& w = Start();
  gCoordinateDisplayMode = 1;
  QWidget* area = w.Zeichenflaeche();
  auto click = [&w, area](int x, int y) {
    w.ZeichenflaecheMouseMove(area, 0, x, y);
    w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
    w.ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
  };
  struct Case {
    const char* button;
    int clicks;
    const char* prompt;
    int objectsMade;
  } cases[] = {
      {"ToolButton119", 1, "Zweiten Punkt anklicken", 0},  // line
      {"ToolButton149", 2, "Ersten Punkt anklicken", 1},   // circular gradient
      {"ToolButton150", 2, "Dritten Punkt anklicken", 0},  // radial gradient
  };
  for (const Case& c : cases) {
    w.ToolButtonClick(c.button);
    const int32_t before = gObjectCount;
    for (int k = 0; k < c.clicks; ++k) click(200 + 60 * k, 200);
    EXPECT_EQ(gObjectCount - before, c.objectsMade) << c.button;
    const std::string text = StatusText(w);
    EXPECT_TRUE(text.ends_with(c.prompt)) << c.button << ": " << text;
    EXPECT_NE(text.find("X: "), std::string::npos) << c.button << ": " << text;
    w.EscapeKey();
  }
}

// "Abbrechen" of the entry panel ends the running input, and the status line
// asks for the first point again at once, as after Esc.
TEST_F(StatusTest, CancelButtonRenewsThePromptAtOnce) {
  TFenster& w = Start();
  gCoordinateDisplayMode = 1;
  QWidget* area = w.Zeichenflaeche();
  auto* cancel = qobject_cast<QPushButton*>(w.Control("BitBtn2"));
  ASSERT_NE(cancel, nullptr);
  for (const auto& [button, clicks] : {std::pair{"ToolButton122", 2}, std::pair{"ToolButton119", 1}}) {
    w.ToolButtonClick(button);
    for (int k = 0; k < clicks; ++k) {
      w.ZeichenflaecheMouseMove(area, 0, 200 + 60 * k, 200);
      w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 200 + 60 * k, 200);
      w.ZeichenflaecheMouseUp(area, mbLeft, 0, 200 + 60 * k, 200);
    }
    w.ZeichenflaecheMouseMove(area, 0, 300, 240);
    ASSERT_EQ(gExpectPoint1, 0) << button;
    cancel->click();
    EXPECT_EQ(gExpectPoint1, 1) << button;
    EXPECT_EQ(StatusText(w), "Ersten Punkt anklicken") << button;
    w.EscapeKey();
  }
}

// An open transform panel takes its values in the panel: the status line
// asks for no click, also while the pointer moves over the drawing.
TEST_F(StatusTest, TransformPanelsAskForNoClick) {
  TFenster& w = Start();
  ASSERT_TRUE(AddLine(0, 100, 100, 200, 100));
  StampNewObject(gObjectCount);
  for (const char* button : {"Toolbutton77", "Toolbutton36", "Toolbutton72", "Toolbutton146"}) {
    w.GroupButtonClick("Toolbutton158");
    SelectAllObjects();
    gSelectionPresent = 1;
    ComputeSelectionExtents();
    w.ToolButtonClick(button);
    ASSERT_GE(gDrawingMode, kModeRotatePanel) << button;
    w.ZeichenflaecheMouseMove(w.Zeichenflaeche(), 0, 300, 300);
    w.ZeichenflaecheMouseMove(w.Zeichenflaeche(), 0, 310, 300);
    EXPECT_EQ(StatusText(w).find("anklicken"), std::string::npos) << button << ": " << StatusText(w);
    w.EscapeKey();
  }
  // From the rotate panel straight to another panel: the angle the rotate
  // panel showed goes with it.
  w.GroupButtonClick("Toolbutton158");
  SelectAllObjects();
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  w.ToolButtonClick("Toolbutton77");
  w.ZeichenflaecheMouseMove(w.Zeichenflaeche(), 0, 300, 260);
  ASSERT_NE(StatusText(w).find(gLabelAngle), std::string::npos) << StatusText(w);
  for (const char* button : {"Toolbutton36", "Toolbutton72", "Toolbutton146"}) {
    w.ToolButtonClick(button);
    EXPECT_EQ(StatusText(w).find(gLabelAngle), std::string::npos) << button << ": " << StatusText(w);
  }
  w.EscapeKey();
}

// Where the pointer comes to rest, the status line shows that point, in
// every tool before its first click and while a radius is dragged: not the
// point of the move before.
TEST_F(StatusTest, StatusShowsThePointWhereThePointerRests) {
  TFenster& w = Start();
  struct TSnapOff {
    TSnapOff() { gSnapEnabled = 0; }
    ~TSnapOff() { gSnapEnabled = 1; }
  } snapOff;
  gSnapToGrid = 0;
  gCoordinateDisplayMode = 1;
  gShowSizes = 1;
  QWidget* area = w.Zeichenflaeche();
  auto move = [&w, area](int x, int y) {
    gRedrawPending = 0;
    w.ZeichenflaecheMouseMove(area, 0, x, y);
  };
  // The fields the status shows with the pointer moved to (x, y) twice.
  auto shownAt = [&move](int x, int y) {
    move(x, y);
    move(x, y);
    return gStatusField1 + " " + gStatusField2 + " " + gStatusField3;
  };
  for (const char* button : {"ToolButton119", "ToolButton62", "ToolButton86", "ToolButton27",
                             "ToolButton135", "ToolButton53"}) {
    w.ToolButtonClick(button);
    const std::string expected = shownAt(240, 180);
    move(120, 90);
    move(240, 180);
    EXPECT_EQ(gStatusField1 + " " + gStatusField2 + " " + gStatusField3, expected) << button;
    w.EscapeKey();
  }
  // "Kreisförmiger Farbverlauf": the radius of the circle being dragged.
  w.ToolButtonClick("ToolButton149");
  move(200, 200);
  w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 200, 200);
  w.ZeichenflaecheMouseUp(area, mbLeft, 0, 200, 200);
  ASSERT_EQ(gExpectPoint2, 1);
  const std::string expected = shownAt(260, 200);
  move(230, 200);
  move(260, 200);
  EXPECT_EQ(gStatusField1 + " " + gStatusField2 + " " + gStatusField3, expected);
  EXPECT_EQ(gStatusField3.rfind(gLabelRadius, 0), 0u) << gStatusField3;
  w.EscapeKey();
}
