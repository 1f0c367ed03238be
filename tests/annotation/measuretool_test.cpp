// The measuring tool driven through the drawing area's mouse handlers: each
// completed dimension is one undo step with the points its mode gives.
#include <cmath>

#include "annotation/measurestate.h"
#include "annotation/measuretool.h"
#include "annotation/modal.h"
#include "annotation/valueformat.h"
#include "kernel/dimensions_store.h"
#include "tools/tools_fixture.h"

namespace {

// Clicks and lines are given in pixels and dimensions are read back in pixels, so the tests
// compare them directly. SetUp clears the switches that change what a series of clicks makes; a
// test sets those it needs.
class MeasureToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ResetDimensionState();
    ResetMeasureState();
    gMeasureTwoPoints = gMeasureLinePoint = gMeasureManualHeight = 0;
    gDimWithoutLine = 0;
  }
  void TearDown() override {
    SetNumberAsker(nullptr);
    ResetMeasureState();
    ToolTest::TearDown();
  }

  // What the points mean depends on the kind. A linear dimension has the ends of its dimension
  // line in P1 and P2 and the measured points in P3 and P4; a radius has the centre and a point on
  // the circle in P1 and P2; an angle has its vertex in P1 and the leg ends in P2 and P3.
  struct TDim {
    uint8_t kind = 0;
    double x1, y1, x2, y2, x3, y3, x4, y4;  // pixels, except P4 of kind 10
  };
  static TDim Dimension(int32_t i) {
    TDim d{};
    // The call also fills DimensionWorkingSet, so a test that checks those settings sees the
    // dimension it read last.
    GetDimensionData(i, 0, 0, d.x1, d.y1, d.x2, d.y2, d.x3, d.y3, d.x4, d.y4, d.kind);
    auto px = [](double& x, double& y) {
      x = (x - gViewOriginX) / gZoom;
      y = (y - gViewOriginY) / gZoom;
    };
    px(d.x1, d.y1);
    px(d.x2, d.y2);
    px(d.x3, d.y3);
    // P4 of kind 10 holds a size, not a position; taking off the view origin would spoil it.
    if (d.kind != 10) px(d.x4, d.y4);
    return d;
  }
  // The order of Existing() is kept, since tests take the first entry as the oldest dimension and
  // back() as the newest.
  std::vector<int32_t> Dimensions() {
    std::vector<int32_t> out;
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kKindDimension) out.push_back(i);
    return out;
  }
  void Line(double x1, double y1, double x2, double y2) {
    BeginUndoStep();
    // A failing ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(AddLine(0, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
  }
};

// The third click gives the dimension line its height, y 60; its x of 200 has no effect, as the
// ends stay above the measured points at 100 and 300.
TEST_F(MeasureToolTest, LinearDimensionIsOneUndoStepWithItsLineThroughTheThirdClick) {
  Arm(kModeMeasureLength);
  const int8_t step = gCurrentUndoStep;
  Click(100, 100);
  Click(300, 100);
  EXPECT_TRUE(Dimensions().empty());
  Click(200, 60);
  ASSERT_EQ(Dimensions().size(), 1u);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  const TDim d = Dimension(Dimensions()[0]);
  EXPECT_EQ(d.kind, 2);
  EXPECT_NEAR(d.x1, 100, 1e-6);
  EXPECT_NEAR(d.y1, 60, 1e-6);
  EXPECT_NEAR(d.x2, 300, 1e-6);
  EXPECT_NEAR(d.y2, 60, 1e-6);
  EXPECT_NEAR(d.x3, 100, 1e-6);
  EXPECT_NEAR(d.y3, 100, 1e-6);
  EXPECT_NEAR(d.x4, 300, 1e-6);
  EXPECT_EQ(gExpectPoint1, 1);
  UndoStep();
  EXPECT_TRUE(Dimensions().empty());
}

// The two clicks lie on either side of 22.5 degrees, the middle between two steps: 22.07 / 15 =
// 1.47 rounds to 1 and gives 15, 22.97 / 15 = 1.53 rounds to 2 and gives 30.
TEST_F(MeasureToolTest, RadiusSnapsToFifteenDegreeStepsAtTheSingleClick) {
  BeginUndoStep();
  ASSERT_TRUE(AddArc(0, 400, 300, 200, 200, 0, 360, 0));
  StampNewObject(gObjectCount);
  const struct {
    int x, y;
    double degrees;
  } cases[] = {{585, 225, 15}, {584, 222, 30}};  // about 22.07 and 22.97 degrees
  for (const auto& c : cases) {
    Arm(kModeDimRadius);
    Click(c.x, c.y);
    ASSERT_FALSE(Dimensions().empty());
    const TDim d = Dimension(Dimensions().back());
    EXPECT_EQ(d.kind, 6);
    EXPECT_NEAR(d.x1, 400, 1e-6);
    EXPECT_NEAR(d.y1, 300, 1e-6);
    // Screen y grows downwards, so it is negated to get a counter-clockwise angle.
    const double a = std::atan2(-(d.y2 - 300), d.x2 - 400) * 180 / M_PI;
    EXPECT_NEAR(a, c.degrees, 1e-6) << c.x;
    EXPECT_NEAR(std::hypot(d.x2 - 400, d.y2 - 300), 200, 1e-6);
  }
}

// The lines meet at (200, 400), which becomes P1. Each leg runs from there to the line's end on
// the side of its click, here (600, 400) and (400, 200).
TEST_F(MeasureToolTest, AngleDimensionTakesTheLegsTowardsTheirClicks) {
  Line(200, 400, 600, 400);
  Line(200, 400, 400, 200);
  Arm(kModeDimAngleSymbol);
  Click(500, 400);
  Click(300, 300);
  Click(350, 350);
  ASSERT_EQ(Dimensions().size(), 1u);
  const TDim d = Dimension(Dimensions()[0]);
  EXPECT_EQ(d.kind, 10);
  EXPECT_NEAR(d.x1, 200, 1e-6);
  EXPECT_NEAR(d.y1, 400, 1e-6);
  EXPECT_NEAR(d.x2, 600, 1e-6);
  EXPECT_NEAR(d.x3, 400, 1e-6);
  EXPECT_NEAR(d.y3, 200, 1e-6);
  EXPECT_NEAR(d.x4, gDimAngleSymbolSize, 1e-6) << "the symbol size, without the view origin";

  // The same line picked twice is refused.
  Arm(kModeDimAngleSymbol);
  // Both clicks hit the level line, which has no single crossing with itself. The tool drops the
  // input and starts again at point 1.
  Click(500, 400);
  Click(550, 400);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(Dimensions().size(), 1u);
}

// Whichever leg is picked first, an angle dimension measures the smaller
// angle between the legs: the same dimension for both orders.
TEST_F(MeasureToolTest, AngleDimensionIsTheSameWhicheverLegComesFirst) {
  // The legs enclose 45 degrees. In both orders the level leg must end up as P2 and the slanting
  // one as P3; swapped points would describe the 315 degrees on the other side.
  Line(200, 400, 600, 400);
  Line(200, 400, 400, 200);
  struct Case {
    int mode;
    int firstX, firstY, secondX, secondY;
  } cases[] = {{kModeDimAngleSymbol, 500, 400, 300, 300},
               {kModeDimAngleSymbol, 300, 300, 500, 400},
               {kModeDimAngleArc, 500, 400, 300, 300},
               {kModeDimAngleArc, 300, 300, 500, 400}};
  for (const Case& c : cases) {
    Arm(c.mode);
    Click(c.firstX, c.firstY);
    Click(c.secondX, c.secondY);
    Click(350, 350);
    ASSERT_FALSE(Dimensions().empty());
    const TDim d = Dimension(Dimensions().back());
    const std::string where = std::to_string(c.mode) + " first " + std::to_string(c.firstX);
    EXPECT_NEAR(d.x2, 600, 1e-6) << where;
    EXPECT_NEAR(d.y2, 400, 1e-6) << where;
    EXPECT_NEAR(d.x3, 400, 1e-6) << where;
    EXPECT_NEAR(d.y3, 200, 1e-6) << where;
  }
}

// An answer of 0 counts as cancelled and makes neither dimension, so the two found at the end come
// from the answer 1.2. The height dimension carries TextPosition 2 itself, while the current
// settings stay at 0.
TEST_F(MeasureToolTest, OpeningHeightMakesTwoDimensionsOrNothingWhenCancelled) {
  gMeasureManualHeight = 1;
  gUnitFactor = 1.0;
  for (double answer : {0.0, 1.2}) {
    SetNumberAsker([answer](const TNumberQuery& q) {
      EXPECT_EQ(q.caption, "Eingabe der Öffnungshöhe");
      EXPECT_EQ(q.prompt, "Geben Sie bitte die Öffnungshöhe ein.");
      return answer;
    });
    Arm(kModeMeasureLength);
    Click(100, 100);
    Click(300, 100);
    Click(200, 150);
  }
  const std::vector<int32_t> dims = Dimensions();
  ASSERT_EQ(dims.size(), 2u) << "the cancelled height created nothing";
  EXPECT_EQ(CurrentDimensionSettings.TextPosition, 0);
  EXPECT_DOUBLE_EQ(gOpeningHeight, 1.2);
  double x[4], y[4];
  uint8_t kind = 0;
  // Raw mode is a global switch, so it is on just for this read, after which the value text is
  // taken from gDimValueTextRaw.
  gDimRawMode = 1;
  GetDimensionData(dims[1], 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
  gDimRawMode = 0;
  EXPECT_EQ(gDimValueTextRaw, "1,2");
  EXPECT_EQ(DimensionWorkingSet.TextPosition, 2);
  EXPECT_EQ(DimensionWorkingSet.LevelMarkStyle, 1) << "marked as the opening height";
}

// The third click fixes the dimension line but stores nothing; the fourth creates the dimension.
// Reading it back puts the text position into gDimPendingTextX and gDimPendingTextY, in drawing
// coordinates rather than pixels.
TEST_F(MeasureToolTest, ManualPositionWaitsForThePlacementClick) {
  gDimManualPosition = 1;
  Arm(kModeMeasureLength);
  Click(100, 100);
  Click(300, 100);
  Click(200, 60);
  EXPECT_TRUE(Dimensions().empty());
  EXPECT_EQ(gExpectPoint5, 1);
  Click(250, 40);
  ASSERT_EQ(Dimensions().size(), 1u);
  double x[4], y[4];
  uint8_t kind = 0;
  GetDimensionData(Dimensions()[0], 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
  EXPECT_NEAR(gDimPendingTextX, 250 * gZoom + gViewOriginX, 1e-6);
  EXPECT_NEAR(gDimPendingTextY, 40 * gZoom + gViewOriginY, 1e-6);
}

// After the right button the click at (200, 60) counts as a first point. Without the reset it
// would be the third and complete the dimension.
TEST_F(MeasureToolTest, ARightClickEndsTheInputWithoutADimension) {
  Arm(kModeMeasureLength);
  Click(100, 100);
  Click(300, 100);
  RightPress(200, 60);
  EXPECT_EQ(gExpectPoint1, 1);
  Click(200, 60);
  EXPECT_TRUE(Dimensions().empty());
}

}  // namespace

namespace {

// The quarter arc runs from (600, 300) up to (400, 100), yet the diameter ends at x 200, where
// nothing is drawn: the whole circle is measured, not the visible part.
TEST_F(MeasureToolTest, DiameterAndArcLengthFromAPickedArc) {
  gDimTextBefore = "ca.";
  gDimTextBeforeOn = true;
  BeginUndoStep();
  ASSERT_TRUE(AddArc(0, 400, 300, 200, 200, 0, 90, 0));  // quarter arc, upper right
  StampNewObject(gObjectCount);
  Arm(kModeDimDiameter);
  Click(600, 300);  // on the arc at 0 degrees: the diameter runs horizontally
  Click(500, 250);
  ASSERT_EQ(Dimensions().size(), 1u);
  TDim d = Dimension(Dimensions()[0]);
  EXPECT_EQ(d.kind, 5);
  EXPECT_NEAR(d.x3, 200, 1e-6);
  EXPECT_NEAR(d.x4, 600, 1e-6);
  EXPECT_NEAR(d.y1, 250, 1e-6) << "the dimension line passes through the second click";
  EXPECT_EQ(DimensionWorkingSet.TextBefore, "ca.");

  Arm(kModeMeasureArcLength);
  Click(541, 159);  // on the arc at 45 degrees
  Click(400 + 250, 300);
  ASSERT_EQ(Dimensions().size(), 2u);
  d = Dimension(Dimensions()[1]);
  EXPECT_EQ(d.kind, 11);
  EXPECT_EQ(DimensionWorkingSet.TextBefore, "") << "created at once: no texts before the value";
  double value = 0;
  gUnitFactor = 1.0;
  ASSERT_TRUE(GetDimensionValue(Dimensions()[1], value));
  // A quarter of 2 * pi * r is r * pi / 2, with the radius of 200 pixels turned into drawing units
  // by the zoom.
  EXPECT_NEAR(value, 200 * gZoom * M_PI / 2, 0.01);
}

// P4 keeps the third click, which sets the arc; the placement click at (420, 320) completes the
// dimension without moving that point.
TEST_F(MeasureToolTest, AngleWithArcIsCreatedAtThePlacementClickWhenPlacedByHand) {
  gDimManualPosition = 1;
  Line(200, 400, 600, 400);
  Line(200, 400, 400, 200);
  Arm(kModeDimAngleArc);
  Click(500, 400);
  Click(300, 300);
  Click(350, 350);
  EXPECT_TRUE(Dimensions().empty());
  EXPECT_EQ(gExpectPoint5, 1);
  Click(420, 320);
  ASSERT_EQ(Dimensions().size(), 1u);
  const TDim d = Dimension(Dimensions()[0]);
  EXPECT_EQ(d.kind, 14);
  EXPECT_NEAR(d.x4, 350, 1e-6);
  EXPECT_NEAR(d.y4, 350, 1e-6);
}

}  // namespace

namespace {

// The preview is followed with one point set and again after the next press, and it is enough that
// one of the moves changes the screen. Calling clr in the middle of the input must then remove the
// figure and create no dimension.
TEST_F(MeasureToolTest, TheToolButtonsArmTheToolAndThePreviewLeavesTheScreenAsItWas) {
  gShowReferencePoint = 0;  // only the tool's figures may change the screen image
  window->ToolButtonClick("ToolButton92");  // "Strecken messen"
  EXPECT_EQ(gDrawingMode, kModeMeasureLength);
  EXPECT_EQ(gLastMeasureTool, kModeMeasureLength);
  const QImage before = window->ScreenImage().copy();
  bool shown = false;
  Click(100, 100);
  for (const auto& [x, y] : {std::pair{300, 100}, std::pair{250, 130}}) {
    Move(x, y);
    shown = shown || window->ScreenImage() != before;
  }
  Press(250, 130);
  Move(280, 60);
  shown = shown || window->ScreenImage() != before;
  EXPECT_TRUE(shown);
  window->clr();
  EXPECT_TRUE(window->ScreenImage() == before);
  EXPECT_TRUE(Dimensions().empty());
  gShowReferencePoint = 1;
  window->ToolButtonClick("ToolButton27");  // "Fließtext"
  EXPECT_EQ(gDrawingMode, kModeFlowText);
}

}  // namespace
