// The measuring tool's previews: the protocol of erasing and drawing, and
// what each phase adjusts and shows. Ten pixels are one millimetre.
#include "annotation/measureinternal.h"
#include "measure_fixture.h"
#include "state/tools.h"

namespace {

using MeasurePreviewTest = MeasureTest;

// The painter toggles the figure: one call draws it, the next at the same place removes it. A move
// must therefore paint the old figure again before the new one, and after a click there is no old
// figure to erase. A move that skipped this would leave traces of (320, 480).
TEST_F(MeasurePreviewTest, FirstMoveAfterAClickErasesNothingAndAPainterTwiceRestores) {
  gShowReferencePoint = 0;
  Arm(kModeMeasureLength);
  Click(100, 500);
  EXPECT_EQ(gCrosshairX, -1.0) << "the click took its crosshair off";
  const QImage clean = window->ScreenImage().copy();
  DrawSecondPointPreview();  // nothing is shown: nothing happens
  EXPECT_TRUE(window->ScreenImage() == clean);
  Move(300, 500);
  ASSERT_TRUE(window->ScreenImage() != clean);
  const QImage shown = window->ScreenImage().copy();
  DrawSecondPointPreview();
  EXPECT_TRUE(window->ScreenImage() == clean) << "drawn once more, the figure goes";
  DrawSecondPointPreview();
  EXPECT_TRUE(window->ScreenImage() == shown) << "and twice, it is back";
  Move(320, 480);
  Move(300, 500);
  EXPECT_TRUE(window->ScreenImage() == shown) << "each move erases the last figure";
  gShowReferencePoint = 1;
}

// The cursor is 12.4, 0.4 and 12.6 mm from the diameter, which rounds to 12, 0 and 13. Three lines
// are two extension lines and the dimension line, which comes last and is read with back().
TEST_F(MeasurePreviewTest, DiameterLineLiesAtWholeMillimetres) {
  Arc(400, 300, 200, 0, 360);
  const struct {
    int cursorY;
    double distance;
    size_t lines;
  } cases[] = {{300 - 124, 12.0, 3}, {300 - 4, 0.0, 1}, {300 + 126, 13.0, 3}};
  for (const auto& c : cases) {
    Arm(kModeDimDiameter);
    Click(600, 300);  // the diameter runs horizontally
    Move(450, c.cursorY);
    EXPECT_DOUBLE_EQ(gWorkDistance, c.distance) << c.cursorY;
    const TMeasureFigure& f = MeasurePreviewFigure();
    ASSERT_EQ(f.lines.size(), c.lines) << "no extension lines at distance 0";
    const double lineY = 300 + (c.cursorY < 300 ? -10 : 10) * c.distance;
    EXPECT_NEAR(f.lines.back()[1], lineY, 0.5);
    EXPECT_NEAR(f.crossY, lineY, 0.5) << "the crosshair sits on the adjusted point";
    // The dimension line runs the overshoot past both ends.
    EXPECT_NEAR(f.lines.back()[0], 200 - 10 * CurrentDimensionSettings.DimLineOverhang, 1.0);
    RightPress(450, c.cursorY);
  }
}

// The offset is the cursor's distance from the centre less the radius, rounded and not allowed
// below 0. At (450, 250) the cursor is about 71 pixels from the centre, well inside the radius of
// 200.
TEST_F(MeasurePreviewTest, ArcLengthInsideTheArcHasOffsetZero) {
  Arc(400, 300, 200, 0, 90);
  Arm(kModeMeasureArcLength);
  Click(541, 159);
  Move(450, 250);  // nearer to the centre than the arc
  EXPECT_DOUBLE_EQ(gWorkDistance, 0.0);
  EXPECT_DOUBLE_EQ(gMeasureArcRadius2, gMeasureArcRadius1);
  Move(400 + 253, 300);  // 5.3 mm outside: 5
  EXPECT_DOUBLE_EQ(gWorkDistance, 5.0);
  EXPECT_NEAR(gMeasureLine1.X2 - gMeasureLine1.X1, 5.0, 1e-9) << "radial line at 0 degrees";
}

// The reference line is level, so its perpendicular is upright: the second point keeps the x of
// the foot and takes its y from the cursor.
TEST_F(MeasurePreviewTest, PerpendicularChainKeepsTheSecondPointOnThePerpendicular) {
  Line(100, 600, 700, 600);  // the reference line
  Arm(kModeChainToReference);
  Click(300, 600);
  const double footX = gMeasureFootX;
  // The reference point has moved to the foot on the reference line.
  EXPECT_DOUBLE_EQ(gReferencePointX * gZoom, footX);
  // The reference point is the drawing coordinate divided by the zoom with the view origin left
  // in: the foot at 110 gives 1100, not the screen's 600.
  EXPECT_DOUBLE_EQ(gReferencePointY * gZoom, gMeasureFootY);
  EXPECT_NEAR(gMeasureFootY, 600 * gZoom + gViewOriginY, 1e-9);
  for (const auto& [x, y] : {std::pair{350, 400}, std::pair{500, 450}, std::pair{120, 300}}) {
    Move(x, y);
    EXPECT_NEAR(gMeasurePoint2.X, footX, 1e-9) << x;
    EXPECT_NEAR(gMeasurePoint2.Y, y * gZoom + gViewOriginY, 1e-9);
  }
}

TEST_F(MeasurePreviewTest, LinearDistanceIsRoundedUnlessCtrlOrSnapped) {
  for (const auto& [ctrl, expected] : {std::pair{0, 8.0}, std::pair{1, 7.6}}) {
    Arm(kModeMeasureLength);
    Click(100, 500);
    Click(300, 500);
    gCtrlDown = static_cast<uint8_t>(ctrl);
    Move(200, 500 - 76);
    EXPECT_NEAR(gWorkDistance, expected, 1e-9);
    EXPECT_NEAR(gMeasurePoint3.Y, (500 - 10 * expected) * gZoom + gViewOriginY, 1e-9);
    const TMeasureFigure& f = MeasurePreviewFigure();
    ASSERT_EQ(f.lines.size(), 3u);
    // Extension lines reach the overshoot beyond the dimension line.
    EXPECT_NEAR(f.lines[0][1], 500 - 10 * expected - 10 * CurrentDimensionSettings.ExtLineOverhang,
                1.0);
    // The click must take the point the preview adjusted, not the cursor: at y 424 the rounded
    // case puts the dimension line at 420, while Ctrl keeps it at 424.
    Click(200, 500 - 76);
    gCtrlDown = 0;
    const TDim d = Dimension(Dimensions().back());
    EXPECT_NEAR(d.y1, 500 - 10 * expected, 1e-6);
  }
}

// The shoulder is the cursor's horizontal distance from the second click, rounded to tens of
// millimetres with halves going to the even ten: 15 mm gives 20, and so does 25 mm. A negative
// value points left.
TEST_F(MeasurePreviewTest, ArrowShoulderMovesInStepsOfTen) {
  Line(100, 700, 500, 700);
  const struct {
    int dx;
    double shoulder;
  } cases[] = {{140, 10}, {150, 20}, {250, 20}, {-140, -10}, {-150, -20}};
  for (const auto& c : cases) {
    Arm(kModeArrowLength);
    Click(300, 700);
    Click(400, 400);
    Move(400 + c.dx, 420);
    EXPECT_DOUBLE_EQ(gWorkDistance, c.shoulder) << c.dx;
    const TMeasureFigure& f = MeasurePreviewFigure();
    ASSERT_EQ(f.polylines.size(), 1u);
    EXPECT_NEAR(f.polylines[0][4], 400 + 10 * c.shoulder, 0.5);
    EXPECT_NEAR(f.polylines[0][5], 400, 0.5) << "the shoulder is horizontal";
    RightPress(0, 0);
  }
}

// A direction that would turn the text over gets 180 degrees added: right to left is 180 and
// becomes 360, straight down is 270 and becomes 450. Screen y grows downwards, so offsets from -10
// to 10 run down.
TEST_F(MeasurePreviewTest, TextOutlineIsNeverUpsideDown) {
  gDimLabelWidth = 40;
  gDimLabelHeight = 12;
  gDrawingMode = kModeMeasureLength;
  measure::SetPhase(5);
  gMeasurePoint3 = {200.0, 200.0};
  const struct {
    double ox1, oy1, ox2, oy2;
    float direction;
  } cases[] = {{10, 0, -10, 0, 360},    // right to left
               {0, -10, 0, 10, 450},    // straight down
               {0, 10, 0, -10, 90},     // straight up
               {-10, 0, 10, 0, 0},      // left to right
               {0, 0, 0, 0, 0}};        // no length
  for (const auto& c : cases) {
    gDimLineOffset1X = c.ox1;
    gDimLineOffset1Y = c.oy1;
    gDimLineOffset2X = c.ox2;
    gDimLineOffset2Y = c.oy2;
    MeasureToolTrackPlacement(nullptr, 250, 260);
    EXPECT_FLOAT_EQ(gMeasureAngle1, c.direction) << c.ox1 << " " << c.oy1;
    // The outline hangs from the cursor.
    const auto& outline = MeasurePreviewFigure().polylines.back();
    EXPECT_NEAR(outline[0], gMeasurePoint5.X, 0.5);
    EXPECT_NEAR(outline[1], gMeasurePoint5.Y, 0.5);
  }
  // Painting once more takes the last figure off, and -1 marks the crosshair as not shown, so
  // nothing is left to erase later.
  DrawPlacementPreview();
  gCrosshairX = gCrosshairY = -1;
}

// Between 45 and 225 degrees the text lies outside the arc, elsewhere inside. With a text height
// of 10 it reaches from 211 to 201 pixels from the centre outside, and from 199 to 189 inside.
TEST_F(MeasurePreviewTest, ArcTextsChangeSidesAt45And225Degrees) {
  gDimLabelWidth = 40;
  gDimLabelHeight = 10;
  CurrentDimensionSettings.TextPosition = 0;
  gDrawingMode = kModeMeasureArcLength;
  measure::SetPhase(5);
  gMeasureArcCentreX = 500 * gZoom + gViewOriginX;
  gMeasureArcCentreY = 500 * gZoom + gViewOriginY;
  gMeasureArcRadius1 = gMeasureArcRadius2 = 20;  // 200 pixels
  const struct {
    double degrees;
    bool inside;
  } cases[] = {{30, true}, {60, false}, {200, false}, {240, true}, {350, true}};
  for (const auto& c : cases) {
    const double r = c.degrees * M_PI / 180;
    // The cursor circles the centre at 300 pixels, beyond the arc; the minus sign turns
    // counter-clockwise angles into screen y.
    MeasureToolTrackPlacement(nullptr, static_cast<int>(std::lround(500 + 300 * std::cos(r))),
                              static_cast<int>(std::lround(500 - 300 * std::sin(r))));
    // The outline's outer edge is centred on the arc's radius plus 1.1 text
    // heights outside, or minus 0.1 inside; the text reaches towards the centre.
    const auto& o = MeasurePreviewFigure().polylines.back();
    const double edge = std::hypot((o[0] + o[2]) / 2 - 500, (o[1] + o[3]) / 2 - 500);
    const double foot = std::hypot((o[4] + o[6]) / 2 - 500, (o[5] + o[7]) / 2 - 500);
    EXPECT_NEAR(edge, c.inside ? 199.0 : 211.0, 1.0) << c.degrees;
    EXPECT_NEAR(foot, edge - 10.0, 1.0) << c.degrees;
  }
  DrawPlacementPreview();
  gCrosshairX = gCrosshairY = -1;
}

// The polyline is a flat list of x and y: the start at P2, the apex, two corners and the apex
// again make 10 numbers, and 8 without the start. A side of 4 mm gives a height of sqrt(4^2 - 2^2)
// = sqrt(12) mm, about 35 pixels.
TEST_F(MeasurePreviewTest, LevelTriangleOpensTowardsTheCursor) {
  CurrentDimensionSettings.LevelMarkStyle = 0;
  CurrentDimensionSettings.LevelSymbolSize = 4.0;
  Arm(kModeLevelFinished);
  Click(100, 500);
  Click(100, 300);  // the level line at y 300
  for (const auto& [y, sign] : {std::pair{400, 1}, std::pair{200, -1}}) {
    Move(300, y);
    const auto& p = MeasurePreviewFigure().polylines.back();
    ASSERT_EQ(p.size(), 10u) << "the line from P2, then the closed triangle";
    EXPECT_NEAR(p[2], 300, 0.5);
    EXPECT_NEAR(p[3], 300, 0.5) << "the apex lies on the level line";
    EXPECT_NEAR(p[5] - 300, sign * std::sqrt(12.0) * 10, 1.0);
  }
  Bar("CheckBox22", true, gLevelWithoutLine);
  Move(300, 400);
  EXPECT_EQ(MeasurePreviewFigure().polylines.back().size(), 8u) << "no line from P2";
}

}  // namespace
