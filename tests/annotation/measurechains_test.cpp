// Chains, multiple dimensions, level marks, area labels, the running sum,
// the displayed distance and the automatic chain. Ten pixels are one
// millimetre.
#include "annotation/measureinternal.h"
#include "kernel/texts_store.h"
#include "settings/spinfield.h"
#include "measure_fixture.h"

namespace {

using MeasureChainTest = MeasureTest;

// The first two clicks are the ends of link one, the third sets the height of the dimension line,
// and after that one click adds a link starting where the last one ended. The click heights 520,
// 530 and 470 have no effect: the measured points stay on y 500.
TEST_F(MeasureChainTest, HorizontalChainKeepsEveryLinkOnTheFirstLine) {
  gChainHorizontal = 1;
  Arm(kModeDimChain);
  Click(100, 500);
  Click(300, 520);  // held on the first point's height
  Click(200, 400);
  Click(500, 530);
  Click(650, 470);
  RightPress(650, 470);
  const std::vector<int32_t> dims = Dimensions();
  ASSERT_EQ(dims.size(), 3u);
  const double xs[4] = {100, 300, 500, 650};
  for (size_t k = 0; k < dims.size(); ++k) {
    const TDim d = Dimension(dims[k]);
    EXPECT_NEAR(d.y1, 400, 1e-4) << k;
    EXPECT_NEAR(d.y2, 400, 1e-4) << k;
    EXPECT_NEAR(d.x1, xs[k], 1e-4) << k;
    EXPECT_NEAR(d.x2, xs[k + 1], 1e-4) << k;
    EXPECT_NEAR(d.x4, xs[k + 1], 1e-4) << "measures only the horizontal distance";
    EXPECT_NEAR(d.y4, 500, 1e-4);
  }
  EXPECT_EQ(gExpectPoint1, 1);
}

// Unlike the links of a chain, the three dimensions share their first point. A spacing of 7 mm is
// 70 pixels, so the dimension lines lie at y 400, 330 and 260, moving away from the measured
// points at y 500.
TEST_F(MeasureChainTest, MultipleDimensionsStackOneSpacingFurtherOut) {
  gDimMultipleSpacing = 7.0;
  Arm(kModeMultipleDimension);
  Click(100, 500);
  Click(300, 500);
  Click(200, 400);  // 10 mm out
  Click(450, 500);
  Click(600, 500);
  RightPress(600, 500);
  const std::vector<int32_t> dims = Dimensions();
  ASSERT_EQ(dims.size(), 3u);
  for (size_t n = 0; n < dims.size(); ++n) {
    const TDim d = Dimension(dims[n]);
    EXPECT_NEAR(d.y1, 400 - 70.0 * n, 1e-4) << n;
    EXPECT_NEAR(d.x1, 100, 1e-4) << "every dimension starts at the base point";
    EXPECT_NEAR(d.x3, 100, 1e-4);
  }
  EXPECT_NEAR(Dimension(dims[2]).x4, 600, 1e-4);
}

// The plain links ending at 300 and 650 give one dimension and the Alt link gives two, hence four.
// If gAltDown stayed set, the click at 650 would ask a second time.
TEST_F(MeasureChainTest, AltAsksTheOpeningHeightForThatLinkOnly) {
  gChainHorizontal = 1;
  int asked = 0;
  SetNumberAsker([&asked](const TNumberQuery&) {
    ++asked;
    return 2.0;
  });
  Arm(kModeDimChain);
  Click(100, 500);
  Click(300, 500);
  Click(200, 400);
  AltClick(500, 500);
  EXPECT_EQ(gAltDown, 0) << "taken by the link";
  Click(650, 500);
  RightPress(650, 500);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Dimensions().size(), 4u) << "one, the width and height of the second, one";
}

// The third click makes the first dimension and switches gDrawingMode to kModeDimChain, where one
// click makes a link. The right button puts the starting mode back, so the mode is checked on both
// sides of it.
TEST_F(MeasureChainTest, PerpendicularChainGoesOnAsAChainAndEndingRestoresIt) {
  Line(100, 600, 700, 600);
  Arm(kModeChainToReference);
  Click(200, 600);
  Click(200, 400);
  Click(150, 500);
  EXPECT_EQ(gDrawingMode, kModeDimChain);
  EXPECT_EQ(gExpectPoint4, 1);
  ASSERT_EQ(Dimensions().size(), 1u);
  Click(200, 300);
  EXPECT_EQ(Dimensions().size(), 2u);
  RightPress(0, 0);
  EXPECT_EQ(gDrawingMode, kModeChainToReference);
}

// A later link takes two clicks here, its end point and its placement. gChainCount goes up at the
// end point already, and the placement click brings the tool back to waiting for point 4.
TEST_F(MeasureChainTest, ChainLinksPlacedByHandWaitForTheirPlacement) {
  gDimManualPosition = 1;
  gChainHorizontal = 1;
  Arm(kModeDimChain);
  Click(100, 500);
  Click(300, 500);
  Click(200, 400);
  EXPECT_EQ(gExpectPoint5, 1);
  EXPECT_EQ(gChainCount, 1);
  Click(180, 380);
  EXPECT_EQ(gExpectPoint4, 1);
  Click(500, 500);
  EXPECT_EQ(gChainCount, 2);
  Click(420, 380);
  RightPress(0, 0);
  const std::vector<int32_t> dims = Dimensions();
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_NEAR(Dimension(dims[1]).x1, 300, 1e-4) << "the second link starts at the first's end";
  EXPECT_NEAR(Dimension(dims[1]).x2, 500, 1e-4);
}

// A mark takes the origin, a point at the marked height and a finishing click. With the origin
// kept the tool returns to point 2, so the second mark needs two clicks and both hold (100, 500)
// as P1.
TEST_F(MeasureChainTest, LevelMarksKeepTheirOriginWhenAsked) {
  Bar("CheckBox20", true, gLevelKeepOrigin);
  Arm(kModeLevelShell);
  Click(100, 500);
  Click(100, 400);
  Click(300, 380);
  EXPECT_EQ(gExpectPoint2, 1) << "the origin stays";
  Click(120, 300);
  Click(320, 280);
  const std::vector<int32_t> dims = Dimensions();
  ASSERT_EQ(dims.size(), 2u);
  for (int32_t i : dims) {
    const TDim d = Dimension(i);
    EXPECT_EQ(d.kind, 13);
    EXPECT_NEAR(d.x1, 100, 1e-4);
    EXPECT_NEAR(d.y1, 500, 1e-4);
  }
  EXPECT_NEAR(Dimension(dims[1]).y2, 300, 1e-4);
}

class MeasureAreaTest : public MeasureTest {
 protected:
  // A 40 x 30 mm rectangle, closed by the right button, placed at (600, 100).
  std::vector<std::string> Measure() {
    Arm(kModeMeasureArea);
    Click(100, 100);
    Click(500, 100);
    Click(500, 400);
    Click(100, 400);
    RightPress(100, 400);
    EXPECT_EQ(gExpectPoint5, 1);
    const int32_t before = gObjectCount;
    Click(600, 100);
    std::vector<std::string> lines;
    // Without exactly one new flow text the list stays empty, so the caller's comparison fails
    // instead of reading another object.
    if (gObjectCount != before + 1 || GetObjectKind(gObjectCount) != kKindFlowText) return lines;
    double x = 0, y = 0;
    uint8_t count = 0;
    GetFlowTextLines(gObjectCount, x, y, count);
    for (int k = 1; k <= count; ++k) lines.push_back(gFlowTextLines[k]);
    return lines;
  }
};

// The area gets the prefix F: once a second line follows it. The text before the value appears
// with the area alone and with the WFl line, but not beside the perimeter.
TEST_F(MeasureAreaTest, LabelLinesFollowThePerimeterAndPlasterSwitches) {
  platform::SetDecimalSeparator(',');
  gUnitName = "mm";
  CurrentDimensionSettings.Decimals = 2;
  gDimTextBefore = "ca.";
  gDimTextBeforeOn = true;
  Bar("CheckBox17", false, gPerimeterOn);
  Bar("CheckBox26", false, gPlasterDeductionOn);
  EXPECT_EQ(Measure(), std::vector<std::string>({"ca. 1200 mm²"}));
  Bar("CheckBox17", true, gPerimeterOn);
  EXPECT_EQ(Measure(), std::vector<std::string>({"F: 1200 mm²", "U: 140 mm"}));
  Bar("CheckBox17", false, gPerimeterOn);
  Bar("CheckBox26", true, gPlasterDeductionOn);
  // Check by hand: 2 mm off all four sides leaves 36 x 26 = 936. The term 4 t^2 gives back the
  // corners, which P * t takes off twice.
  qobject_cast<TFSpinEdit*>(window->Control("FSpinEdit21"))->SetValue(0.2f);  // t = 2 mm
  // WFl = (A * 10^4 - P * t + 4 t^2) / 10^4 in fixed point: 1200 - 280 + 16.
  EXPECT_EQ(Measure(), std::vector<std::string>({"F: ca. 1200 mm²", "WFl: 936 mm²"}));

  // Architect style at 1:100: square metres and metres with two decimals.
  CurrentDimensionSettings.Decimals = 4;
  // The 40 x 30 mm rectangle now stands for 4 x 3 m, hence 12 m² and 14 m.
  gDrawingScale = 100.0;
  Bar("CheckBox26", false, gPlasterDeductionOn);
  Bar("CheckBox17", true, gPerimeterOn);
  EXPECT_EQ(Measure(), std::vector<std::string>({"F: 12,00 m²", "U: 14,00 m"}));
  gDrawingScale = 1.0;
}

// The dimensions are 20 and 30 mm long, so the sum runs 20, then 20 + 30 = 50, then 50 - 20 = 30.
TEST_F(MeasureChainTest, AddingUpSubtractsADimensionClickedAgain) {
  gUnitFactor = 1.0;
  StackedDimensions(2);
  const int32_t count = gObjectCount;
  Arm(kModeAddDimensions);
  Move(500, 700);
  Click(200, 100);
  EXPECT_EQ(measure::SumText(), "20");
  Click(200, 300);
  EXPECT_EQ(measure::SumText(), "50");
  Click(200, 100);
  EXPECT_EQ(measure::SumText(), "30") << "counted again: taken off";
  EXPECT_EQ(gObjectCount, count);
}

// With gMeasureTwoPoints set the second click completes the measurement, and the tool waits for
// point 1 without asking where a dimension line should go.
TEST_F(MeasureChainTest, TheDisplayedDistanceNeverChangesTheDrawing) {
  gMeasureTwoPoints = 1;
  const int32_t count = gObjectCount;
  const int8_t step = gCurrentUndoStep;
  const QImage before = window->ScreenImage().copy();
  Arm(kModeMeasureLength);
  Click(100, 500);
  Click(400, 300);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(gObjectCount, count);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_TRUE(window->ScreenImage() != before) << "the distance is shown";
}

// In Run the first two clicks span the measuring line and the third places the dimension line. The
// responder keeps the messages for a test to look up.
class AutoChainTest : public MeasureTest {
 protected:
  void Run(int x1, int y1, int x2, int y2, int x3, int y3) {
    Arm(kModeAutoChain);
    Click(x1, y1);
    Click(x2, y2);
    Click(x3, y3);
  }
  platform::ScriptedResponder messages;
};

TEST_F(AutoChainTest, FewerThanTwoCrossingsSayNoAndMakeNoStep) {
  Line(300, 100, 300, 500);
  const int8_t step = gCurrentUndoStep;
  Run(100, 300, 700, 300, 400, 200);
  EXPECT_TRUE(messages.Saw("Keine geeigneten Objekte im Messbereich!"));
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_TRUE(Dimensions().empty());
}

// The result must not follow the creation order 500, 300, 600: seen from the click at 700 the
// crossings are 600, 500, 300. The short line ends at y 250 and misses the measuring line at y
// 300.
TEST_F(AutoChainTest, WallLinesGiveTheirSpansFromTheFirstClickInOneStep) {
  Line(500, 100, 500, 500, true);
  Line(300, 100, 300, 500, true);
  Line(600, 100, 600, 500, true);
  Line(200, 100, 200, 250);  // would be crossed beyond its end: skipped
  // Read after the lines are made, since Line begins an undo step itself.
  const int8_t step = gCurrentUndoStep;
  Run(700, 300, 100, 300, 400, 200);  // from right to left
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  const std::vector<int32_t> dims = Dimensions();
  ASSERT_EQ(dims.size(), 2u);
  const TDim a = Dimension(dims[0]), b = Dimension(dims[1]);
  EXPECT_NEAR(a.x3, 600, 1e-4) << "nearest the first click first";
  EXPECT_NEAR(a.x4, 500, 1e-4);
  EXPECT_NEAR(b.x3, 500, 1e-4);
  EXPECT_NEAR(b.x4, 300, 1e-4);
  EXPECT_NEAR(a.y1, 200, 1e-4) << "on the line through the third click";
  UndoStep();
  EXPECT_TRUE(Dimensions().empty()) << "one step for the whole chain";
}

TEST_F(AutoChainTest, SpansTooShortForTheUnitAndScaleAreLeftOut) {
  // Crossings 0.1 mm apart: 0.01 squared, in the unit and scale, against 0.0009.
  Line(300, 100, 300, 500);
  Line(301, 100, 301, 500);
  // The order matters: scale 1 adds nothing, so the total after scale 100 is that run's own.
  for (const auto& [scale, count] : {std::pair{1.0, 0u}, std::pair{100.0, 1u}}) {
    gDrawingScale = scale;
    Run(100, 300, 700, 300, 400, 200);
    EXPECT_EQ(Dimensions().size(), count) << scale;
  }
  gDrawingScale = 1.0;
}

// The slanting line crosses y 300 at x 300, as the first upright line does. Of the crossings 300,
// 300 and 500 only the span from 300 to 500 remains.
TEST_F(AutoChainTest, CoincidentCrossingsGiveNoSpan) {
  Line(300, 100, 300, 500);
  Line(200, 200, 400, 400);  // meets the first on the measuring line
  Line(500, 100, 500, 500);
  Run(100, 300, 700, 300, 400, 200);
  ASSERT_EQ(Dimensions().size(), 1u);
  EXPECT_NEAR(Dimension(Dimensions()[0]).x4, 500, 1e-4);
}

}  // namespace
