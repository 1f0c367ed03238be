// What new dimensions and labels take from the current state, driven as the
// user does: palette cells and group buttons, the measuring bar's buttons and
// mouse events on the drawing area. The dimension colour on every path that
// makes a dimension or label, the colour panels right after a palette click,
// "Strecken messen ohne Maßlinie", "Maße addieren" over a dragged frame and
// the arc length of arcs up to three quarters of a circle.
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <vector>

#include "annotation/measureinternal.h"
#include "commands/palette.h"
#include "kernel/texts_store.h"
#include "measure_fixture.h"
#include "render/dimensions.h"

namespace {

// Windows colour values of palette cells 9 (red) and 22 (green).
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;

class MeasureSettingsTest : public MeasureTest {
 protected:
  void SetUp() override {
    MeasureTest::SetUp();
    // Room for every bar, so that no button moves into an overflow menu.
    window->resize(1600, 1000);
    ShowScreen();
    StartColours();
  }
  // Blue drawing and white fill; the text and dimension groups black and
  // magenta.
  static void StartColours() {
    gCurrentColour = kBlue;
    gFillColour = 0xFFFFFF;
    gDimColour = gTextPrimaryColour = 0;
    gDimSecondColour = gTextSecondaryColour = 0xFF00FF;
  }
  void TearDown() override {
    gDimColour = 0;
    gDimSecondColour = 0xFFFFFF;
    gTextPrimaryColour = gTextSecondaryColour = 0;
    MeasureTest::TearDown();
  }
  // A left click on a button, a palette cell or a colour panel.
  void PressControl(const std::string& name) {
    QWidget* w = window->Control(name);
    ASSERT_NE(w, nullptr) << name;
    ASSERT_TRUE(w->isVisible()) << name;
    QTest::mouseClick(w, Qt::LeftButton);
  }
  // A function-group button; the palette follows at the next timer tick.
  void Group(const char* button) {
    PressControl(button);
    window->refreshpalette();
  }
  QColor PanelColour(const char* panel) {
    return window->Control(panel)->palette().color(QPalette::Window);
  }
  static int32_t Colour(int32_t object) {
    int32_t colour = -1;
    GetObjectColour(object, colour);
    return colour;
  }
  // The value text an arc-length dimension shows, as its painter writes it.
  static std::string ShownArcLength(int32_t i) {
    TDimensionCall call;
    uint8_t kind = 0;
    GetDimensionData(i, 0, 0, call.x[0], call.y[0], call.x[1], call.y[1], call.x[2], call.y[2],
                     call.x[3], call.y[3], kind);
    call.subKind = kind;
    return ArcLengthDimensionText(call);
  }
};

TEST_F(MeasureSettingsTest, EveryDimensionAndLabelTakesTheDimensionColourNotTheDrawingColour) {
  Line(300, 600, 300, 800);  // crossed by the automatic chain
  Line(500, 600, 500, 800);
  Line(700, 100, 900, 100);  // the legs of the angle
  Line(700, 100, 700, 300);
  Arc(400, 300, 100, 0, 360);
  SetNumberAsker([](const TNumberQuery&) { return 1.2; });

  Group("Toolbutton167");
  PressControl("color9a");
  EXPECT_EQ(gDimColour, kRed);
  EXPECT_EQ(gCurrentColour, kBlue) << "the drawing colour stays";

  struct Case {
    const char* button;
    std::vector<std::pair<int, int>> clicks;
    bool endWithRight;
  };
  const Case cases[] = {
      {"ToolButton92", {{100, 100}, {300, 100}, {200, 60}}, false},               // linear
      {"ToolButton186", {{100, 150}, {300, 150}, {200, 190}}, false},             // opening height
      {"ToolButton98", {{100, 400}, {200, 400}, {150, 350}, {300, 400}}, true},   // chain
      {"ToolButton32", {{100, 450}, {200, 450}, {150, 430}, {300, 450}}, true},   // multiple
      {"ToolButton201", {{200, 700}, {600, 700}, {400, 650}}, false},             // automatic chain
      {"ToolButton170", {{600, 400}, {600, 350}, {650, 330}}, false},             // level mark
      {"ToolButton103", {{800, 100}, {700, 200}, {760, 160}}, false},             // angle
      {"ToolButton101", {{500, 300}}, false},                                     // radius
      {"ToolButton156", {{50, 500}, {150, 500}, {150, 560}}, true},               // area, closed
  };
  for (const Case& c : cases) {
    const int32_t before = gObjectCount;
    PressControl(c.button);
    for (const auto& [x, y] : c.clicks) Click(x, y);
    if (c.endWithRight) RightPress(0, 0);
    if (std::string(c.button) == "ToolButton156") Click(200, 520);  // places the label
    EXPECT_GT(gObjectCount, before) << c.button;
    for (int32_t i = before + 1; i <= gObjectCount; ++i) EXPECT_EQ(Colour(i), kRed) << c.button;
  }
  EXPECT_EQ(GetObjectKind(gObjectCount), kKindFlowText);

  // The displayed distance is drawn in the dimension colour too.
  PressControl("ToolButton187");
  Click(50, 250);
  Click(450, 250);
  EXPECT_EQ(window->ScreenImage().pixelColor(100, 250), QColor(255, 0, 0));

  // A colour chosen for drawing leaves new dimensions as they were.
  Group("Toolbutton161");
  PressControl("color22a");
  EXPECT_EQ(gCurrentColour, kGreen);
  Group("Toolbutton167");
  EXPECT_EQ(PanelColour("Primaerfarbe"), QColor(255, 0, 0));
  Group("Toolbutton167");
  EXPECT_EQ(PanelColour("Primaerfarbe"), QColor(255, 0, 0)) << "the group button pressed again";
  PressControl("ToolButton92");
  Click(600, 520);
  Click(800, 520);
  Click(700, 490);
  EXPECT_EQ(Colour(gObjectCount), kRed);
}

TEST_F(MeasureSettingsTest, ColourPanelsShowTheGroupsOwnColoursRightAfterACellClick) {
  struct Case {
    const char* group;
    const char* cell;
    const int32_t* changed;  // the colour the click sets
    int32_t value;
    QColor line, fill;  // the two panels right after it; fill invalid: switched off
  };
  const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), black(0, 0, 0),
      magenta(255, 0, 255), white(255, 255, 255);
  const Case cases[] = {
      {"Toolbutton158", "color22a", &gCurrentColour, kGreen, green, white},
      {"Toolbutton158", "color9b", &gFillColour, kRed, blue, red},
      {"Toolbutton162", "color22a", &gTextPrimaryColour, kGreen, green, magenta},
      {"Toolbutton162", "color9b", &gTextSecondaryColour, kRed, black, red},
      {"Toolbutton167", "color9a", &gDimColour, kRed, red, QColor()},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.group) + " " + c.cell;
    StartColours();
    Group(c.group);
    PressControl(c.cell);
    EXPECT_EQ(*c.changed, c.value) << what;
    EXPECT_EQ(PanelColour("Primaerfarbe"), c.line) << what;
    EXPECT_EQ(window->Control("Sekundaerfarbe")->isEnabled(), c.fill.isValid()) << what;
    if (c.fill.isValid()) {
      EXPECT_EQ(PanelColour("Sekundaerfarbe"), c.fill) << what;
    }
    // The drawing colours change only in the drawing groups.
    EXPECT_EQ(gCurrentColour, c.changed == &gCurrentColour ? c.value : kBlue) << what;
    EXPECT_EQ(gFillColour, c.changed == &gFillColour ? c.value : 0xFFFFFF) << what;
  }

  // A click on the line panel gives the selection the colour it shows: in
  // the dimension group the colour of new dimensions.
  Line(100, 100, 300, 100);
  const int32_t line = gObjectCount;
  SetSelected(line, 1);
  gSelectionPresent = 1;
  PressControl("Primaerfarbe");
  EXPECT_EQ(Colour(line), kRed);
  EXPECT_EQ(gCurrentColour, kBlue);
}

TEST_F(MeasureSettingsTest, OnlyStreckenMessenOhneMasslinieLeavesOutTheDimensionLine) {
  Group("Toolbutton167");
  struct Case {
    const char* button;
    uint8_t noDimLine;
  };
  const Case cases[] = {{"ToolButton196", 1}, {"ToolButton92", 0}, {"ToolButton196", 1},
                        {"ToolButton98", 0}};
  int y = 100;
  for (const Case& c : cases) {
    const int32_t before = gObjectCount;
    PressControl(c.button);
    Click(100, y);
    Click(300, y);
    Click(200, y - 40);
    if (gExpectPoint4) RightPress(0, 0);  // the chain ends
    ASSERT_GT(gObjectCount, before) << c.button;
    Dimension(gObjectCount);
    EXPECT_EQ(DimensionWorkingSet.NoDimLine, c.noDimLine) << c.button;
    EXPECT_EQ(CurrentDimensionSettings.NoDimLine, 0) << "files and macros keep their own";
    y += 100;
  }
}

TEST_F(MeasureSettingsTest, AddingUpOverADraggedFrameSumsTheDimensionsInside) {
  gUnitFactor = 1.0;
  StackedDimensions(3);
  Group("Toolbutton167");
  PressControl("ToolButton92");
  // The pointer comes from the drawing area, which held the cursor.
  window->cursorclip(true);
  PressControl("ToolButton198");
  EXPECT_EQ(gDrawingMode, kModeAddDimensions);
  Move(50, 50);
  window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 50, 50);  // beside every dimension
  Move(300, 200);
  Move(700, 400);
  window->ZeichenflaecheMouseUp(area, mbLeft, 0, 700, 400);
  auto* sum = qobject_cast<QLineEdit*>(window->Control("Masanzeige"));
  EXPECT_EQ(sum->text().toStdString(), "50") << "the first two lie inside, the third below";
  EXPECT_EQ(gSelected[gObjectCount - 2], 1);
  EXPECT_EQ(gSelected[gObjectCount - 1], 1);
  EXPECT_EQ(gSelected[gObjectCount], 0);
  EXPECT_EQ(gExpectPoint2, 1) << "further clicks add or take off";
  Click(200, 500);
  EXPECT_EQ(sum->text().toStdString(), "90");
}

TEST_F(MeasureSettingsTest, ArcLengthOfQuarterHalfAndThreeQuarterArcs) {
  // Ten millimetres a pixel, in metres: the arcs have a radius of 2 m.
  gZoom = 10.0;
  gViewOriginX = 19000.0;
  gViewOriginY = -1000.0;
  gUnitIndex = 3;
  gUnitFactor = 0.001;
  gUnitName = "m";
  struct Case {
    float start, end;
    int onArcX, onArcY, outX, outY;
    const char* shown;  // nullptr: refused
  };
  // Centre (300, 200) pixels, that is (22 m, 1 m); radius 200 pixels.
  const Case cases[] = {
      {0, 90, 441, 59, 477, 23, "3,14"},
      {180, 360, 300, 400, 300, 450, "6,28"},  // through (20, 1), (22, 3), (24, 1) m
      {90, 270, 100, 200, 50, 200, "6,28"},    // its radial lines are upright
      {0, 270, 159, 59, 123, 23, "9,42"},
      {0, 360, 500, 200, 550, 200, nullptr},  // a full circle has no arc length
  };
  for (const Case& c : cases) {
    ClearDrawing();
    ResetUndoState();
    Arc(300, 200, 200, c.start, c.end);
    const int32_t arc = gObjectCount;
    Arm(kModeMeasureArcLength);
    Click(c.onArcX, c.onArcY);
    Click(c.outX, c.outY);
    if (!c.shown) {
      EXPECT_EQ(gObjectCount, arc) << c.end;
      continue;
    }
    ASSERT_EQ(gObjectCount, arc + 1) << c.start << " " << c.end;
    // The painter writes arc lengths with a point whatever the locale.
    std::string painted = c.shown;
    std::replace(painted.begin(), painted.end(), ',', '.');
    EXPECT_EQ(ShownArcLength(gObjectCount), painted) << c.start << " " << c.end;
    double value = 0;
    ASSERT_TRUE(GetDimensionValue(gObjectCount, value));
    EXPECT_EQ(platform::FloatToText(value), c.shown) << c.start << " " << c.end;
    double x[4], y[4];
    uint8_t kind = 0;
    GetDimensionData(gObjectCount, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
    EXPECT_EQ(FormatArcLengthValue(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]), c.shown);
    EXPECT_NEAR(gMeasureArcLengthRadius, 2000, 1e-6);
  }
}

}  // namespace
