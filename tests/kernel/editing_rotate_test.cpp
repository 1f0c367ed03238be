// Rotating and mirroring the selection.
#include "editing_transform_fixture.h"

using RotateTest = TransformTest;

TEST_F(RotateTest, AnglesBeyondOneTurnActAsTheirRemainder) {
  // Each pair differs by whole turns: 450 - 360 = 90, -400 + 360 = -40, and 720 is two full turns.
  const struct {
    double angle, same;
  } cases[] = {{450, 90}, {-400, -40}, {720, 0}};
  for (const auto& c : cases) {
    ClearDrawing();
    const int32_t a = Select(AddLineW(10, 0, 20, 5));
    RotateSelection(false, 0, 0, c.angle);
    // Kept by value, because the record is put back to its start and turned again by the smaller
    // angle.
    const TLineRecord turned = LineRec(a);
    LineRec(a).X1 = 10, LineRec(a).Y1 = 0, LineRec(a).X2 = 20, LineRec(a).Y2 = 5;
    RotateSelection(false, 0, 0, c.same);
    ExpectLine(a, turned.X1, turned.Y1, turned.X2, turned.Y2);
  }
  // +90 turns a point right of the centre to above it (smaller y).
  ClearDrawing();
  // Both ends are the same point, so the line serves as a single test point.
  const int32_t l = Select(AddLineW(10, 0, 10, 0));
  RotateSelection(false, 0, 0, 90);
  ExpectLine(l, 0, -10, 0, -10);
}

TEST_F(RotateTest, AnglesAddAndAreReducedOnlyFromAbove) {
  const int32_t text = Select(AddTextW(0, 0, 5, 10));
  const int32_t arc = Select(AddEllipseW(0, 0, 5, 3, 0, 90, 350));
  RotateSelection(false, 0, 0, -30);
  // 10 - 30 stays at -20: a negative angle is not lifted by 360.
  EXPECT_EQ(TextRec(text).Angle, -20);
  EXPECT_EQ(ArcRec(arc).Rotation, 320);
  RotateSelection(false, 0, 0, 50);
  // 320 + 50 = 370 passes a full turn and is reduced to 10.
  EXPECT_EQ(ArcRec(arc).Rotation, 10);
  // Start and end are measured from the ellipse's own axis, so turning changes only the rotation.
  EXPECT_EQ(ArcRec(arc).StartAngle, 0);
  EXPECT_EQ(ArcRec(arc).EndAngle, 90);
}

TEST_F(RotateTest, HatchAnglesTurnOnlyWhenAsked) {
  const int32_t poly = Select(AddSquareW(0, 0, 10));
  SetHatchAngle(poly, 350);
  RotateSelection(false, 0, 0, 20);
  float hatch = 0;
  GetHatchAngle(poly, hatch);
  // The polygon itself was turned, but with the first argument false the hatch keeps its
  // direction.
  EXPECT_EQ(hatch, 350);
  RotateSelection(true, 0, 0, 20);
  GetHatchAngle(poly, hatch);
  // 350 + 20 = 370, reduced to 10. The earlier turn left nothing behind that would be added now.
  EXPECT_EQ(hatch, 10);
}

TEST_F(RotateTest, DimensionTextPositionsUnderRotationAndMirror) {
  const int32_t linear = Select(AddDimensionW(1, 0, 0, 10, 0, 10, 10, 20, 10));
  DimRec(linear).TextX = 5, DimRec(linear).TextY = 5;
  const int32_t arrow = Select(AddDimensionW(8, 0, 0, 10, 0, 10, 10, 13, 10));
  DimRec(arrow).TextX = 5, DimRec(arrow).TextY = 5;
  RotateSelection(false, 0, 0, 90);
  // Up to kind 6 a manual label goes back to automatic placement.
  EXPECT_EQ(DimRec(linear).TextX, 0);
  EXPECT_EQ(DimRec(linear).TextY, 0);
  // A quarter turn about the origin takes (x, y) to (y, -x), so the label at (5, 5) lands on (5,
  // -5).
  EXPECT_NEAR(DimRec(arrow).TextX, 5, 1e-9);
  EXPECT_NEAR(DimRec(arrow).TextY, -5, 1e-9);
  // Point 4 of an arrow dimension keeps its offset along the horizontal of point 3.
  EXPECT_NEAR(DimRec(arrow).X3, 10, 1e-9);
  EXPECT_NEAR(DimRec(arrow).Y3, -10, 1e-9);
  // Before the turn point 4 lay 3 to the right of point 3, and it does so again: 10 + 3 = 13, at
  // the same height. Turned like the others it would lie at (10, -13).
  EXPECT_NEAR(DimRec(arrow).X4, 13, 1e-9);
  EXPECT_NEAR(DimRec(arrow).Y4, -10, 1e-9);

  DimRec(linear).TextX = 5, DimRec(linear).TextY = 5;
  MirrorSelection(100, 0, 100, 50);
  // Mirrored at x = 100: 2 * 100 - 5 = 195. A manual label of kind 1 survives a mirror, though not
  // a rotation.
  EXPECT_EQ(DimRec(linear).TextX, 195);
  EXPECT_EQ(DimRec(linear).TextY, 5);
}

TEST_F(RotateTest, MirrorPointAcrossLines) {
  // The line's two points, then the point to mirror and its expected image. For the vertical line
  // at x = 5 the image of 1 is 2 * 5 - 1 = 9; the diagonal swaps x and y.
  const struct {
    double x1, y1, x2, y2, px, py, ex, ey;
  } cases[] = {
      {5, 0, 5, 10, 1, 2, 9, 2},     // vertical
      {5, 5, 5, 5, 1, 2, 9, 2},      // two equal points: vertical through them
      {0, 3, 10, 3, 1, 2, 1, 4},     // horizontal
      {0, 0, 10, 10, 1, 0, 0, 1},    // diagonal
      {0, 0, 10, 10, 4, 4, 4, 4},    // a point on the line stays
  };
  for (const auto& c : cases) {
    double x = c.px, y = c.py;
    MirrorPoint(x, y, c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(x, c.ex, 1e-12);
    EXPECT_NEAR(y, c.ey, 1e-12);
  }
  // Twice across the same oblique line gives the point back.
  double x = 123.456, y = -78.9;
  MirrorPoint(x, y, 3, 7, 1000, 271);
  MirrorPoint(x, y, 3, 7, 1000, 271);
  EXPECT_NEAR(x, 123.456, 1e-9);
  EXPECT_NEAR(y, -78.9, 1e-9);
}

TEST_F(RotateTest, MirroredArcsSwapAndTurnTheirAngles) {
  const int32_t arc = Select(AddEllipseW(10, 10, 5, 5, 0, 90, 0));
  MirrorSelection(0, 10, 100, 10);  // horizontal, drawn left to right: L = 0
  // Mirroring reverses the sense of the arc, so the ends swap: the new start is 360 - 90 = 270 and
  // the new end 360 - 0 = 360.
  EXPECT_EQ(ArcRec(arc).StartAngle, 270);
  EXPECT_EQ(ArcRec(arc).EndAngle, 360);
  EXPECT_EQ(ArcRec(arc).Rotation, 0);
  EXPECT_EQ(ArcRec(arc).CentreY, 10);

  // Only the angles need resetting: the centre lies on the first mirror line and the rotation was
  // 0, so neither changed.
  ArcRec(arc).StartAngle = 0, ArcRec(arc).EndAngle = 90;
  MirrorSelection(0, 10, 0, 0);  // vertical through x = 0, drawn upwards: L = 90
  EXPECT_EQ(ArcRec(arc).StartAngle, 270);
  EXPECT_EQ(ArcRec(arc).EndAngle, 360);
  // The rotation becomes twice the line's angle less the old rotation: 2 * 90 - 0 = 180.
  EXPECT_EQ(ArcRec(arc).Rotation, 180);
  EXPECT_EQ(ArcRec(arc).CentreX, -10);

  // A line through two equal points acts as the vertical through them.
  const int32_t other = AddEllipseW(10, 10, 5, 5, 0, 90, 0);
  // Select does not clear earlier choices, so the first arc is dropped by hand or it would be
  // mirrored again.
  gSelected[arc] = 0;
  Select(other);
  MirrorSelection(0, 3, 0, 3);
  EXPECT_EQ(ArcRec(other).StartAngle, 270);
  EXPECT_EQ(ArcRec(other).Rotation, 180);
  EXPECT_EQ(ArcRec(other).CentreX, -10);
}

TEST_F(RotateTest, MirroredTextsTakeAMirroredCornerAsPosition) {
  const int32_t text = Select(AddTextW(10, 50, 5, 0));
  double x[4], y[4];
  // The corners must be taken before the mirror, because the expected position is the image of one
  // of them.
  ComputeTextBox(text, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  MirrorSelection(100, 100, 100, 0);
  EXPECT_EQ(TextRec(text).Angle, 180);
  // The anchor is now the image of corner 4, which is x[3] as the array counts from 0.
  EXPECT_NEAR(TextRec(text).X, 200 - x[3], 1e-9);
  EXPECT_NEAR(TextRec(text).Y, y[3], 1e-9);
  gSelected[text] = 0;

  const int32_t flow = Select(AddFlowTextW(10, 50, 40, 0));
  ComputeFlowTextBox(flow, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  MirrorSelection(100, 100, 100, 0);  // vertical: corner 2
  // A flow text is not turned over like a plain text: it keeps angle 0 and changes only the corner
  // it starts from.
  EXPECT_EQ(FlowRec(flow).Angle, 0);
  EXPECT_NEAR(FlowRec(flow).X, 200 - x[1], 1e-9);
  EXPECT_NEAR(FlowRec(flow).Y, y[1], 1e-9);

  // The first mirror moved the text, so the box has to be computed afresh.
  ComputeFlowTextBox(flow, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  MirrorSelection(0, 100, 100, 100);  // horizontal: corner 4
  EXPECT_EQ(FlowRec(flow).Angle, 0);
  EXPECT_NEAR(FlowRec(flow).X, x[3], 1e-9);
  EXPECT_NEAR(FlowRec(flow).Y, 200 - y[3], 1e-9);
}

TEST_F(RotateTest, AGroupBeginTakesTheExtentsOfItsTransformedMembers) {
  const int32_t outer = BeginGroup();
  AddLineW(0, 0, 10, 0);
  const int32_t inner = BeginGroup();
  AddLineW(0, 0, 0, 20);
  EndGroup();
  const int32_t end = EndGroup();
  for (int32_t i = outer; i <= end; ++i) Select(i);
  RotateSelection(false, 0, 0, 90);
  // The quarter turn takes the inner line's end (0, 20) to (20, 0), and the outer line's end (10,
  // 0) to (0, -10). The outer group must cover both, so it also takes in the members of the inner
  // one.
  EXPECT_NEAR(GroupRec(inner).X2, 20, 1e-9);
  EXPECT_NEAR(GroupRec(inner).Y1, 0, 1e-9);
  EXPECT_NEAR(GroupRec(outer).X2, 20, 1e-9);
  EXPECT_NEAR(GroupRec(outer).Y1, -10, 1e-9);
  MirrorSelection(50, 0, 50, 10);
  // The range 0 to 20 becomes 100 to 80 under the mirror at x = 50; the extents are put in order
  // again, with X1 the smaller.
  EXPECT_NEAR(GroupRec(outer).X1, 80, 1e-9);
  EXPECT_NEAR(GroupRec(outer).X2, 100, 1e-9);
}

TEST_F(RotateTest, WallOutlinesAndShownGripsFollow) {
  gCurrentLayer = 9;
  ASSERT_TRUE(AddWallOutlineLine(0, 10, 0, 20, 0));
  StampNewObject(gObjectCount);
  Select(gObjectCount);
  gZoom = 2;
  gInputPointGripsShown = 1;
  gInputPointCount = 1;
  // Grips are held in screen units: 5 at zoom 2 is world 10. The turn gives world (0, -10), which
  // is stored as (0, -5).
  gInputPointX[1] = 5;  // world 10
  gInputPointY[1] = 0;
  RotateSelection(false, 0, 0, 90);
  EXPECT_EQ(gWallsChanged[9], 1);
  EXPECT_NEAR(gInputPointX[1], 0, 1e-9);
  EXPECT_NEAR(gInputPointY[1], -5, 1e-9);
  // The grip now lies on the mirror line x = 0 and so stays in place.
  MirrorSelection(0, 10, 0, 0);
  EXPECT_NEAR(gInputPointY[1], -5, 1e-9);
  gDrawingMode = 604;
  RotateSelection(false, 0, 0, 90);
  // Had the grip followed, its y would be 0 after this turn.
  EXPECT_NEAR(gInputPointY[1], -5, 1e-9);  // not in modes 604 and 605
}
