// The line and curve tools driven through the main window's mouse handlers:
// which objects each mode creates, with which attributes, in which undo step,
// and what the end routine makes of the collected vertices.
#include <array>
#include <cmath>
#include <numbers>

#include "tools_fixture.h"

namespace {

using LineToolTest = ToolTest;

// Pixel positions of a line, compared to a tolerance of rounding.
void ExpectLinePixels(int32_t i, double x1, double y1, double x2, double y2) {
  double a, b, c, d;
  ToolTest::LinePixels(i, a, b, c, d);
  EXPECT_NEAR(a, x1, 1e-6);
  EXPECT_NEAR(b, y1, 1e-6);
  EXPECT_NEAR(c, x2, 1e-6);
  EXPECT_NEAR(d, y2, 1e-6);
}

}  // namespace

TEST_F(LineToolTest, LineTakesTheCurrentAttributesAndIgnoresASecondClickOnPointOne) {
  gCurrentLayer = 2;
  gCurrentSubLayer = 3;
  Arm(1);
  gCurrentLineStart = 33;  // the arming set the line ends from the option bar
  gCurrentLineEnd = 66;
  Click(100, 80);
  Click(100, 80);  // on point 1: ignored, point 2 is still expected
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gExpectPoint2, 1);
  Click(160, 40);

  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindLine});
  const int32_t line = gObjectCount;
  ExpectLinePixels(line, 100, 80, 160, 40);
  int32_t colour = 0;
  GetObjectColour(line, colour);
  EXPECT_EQ(colour, 0x0000FF);
  EXPECT_EQ(GetPen(line), 3);
  EXPECT_EQ(GetLineStyle(line), 2);
  EXPECT_EQ(GetLayer(line), 2);
  EXPECT_EQ(GetSubLayer(line), 3);
  double x1, y1, x2, y2;
  GetLinePoints(line, x1, y1, x2, y2);
  EXPECT_EQ(gObjLineStart, 33);
  EXPECT_EQ(gObjLineEnd, 66);
  EXPECT_EQ(GetCreatedStep(line), gCurrentUndoStep);
  EXPECT_EQ(gExpectPoint1, 1);  // armed for the next line
}

TEST_F(LineToolTest, PressesAndMovesSnapToTheEndPointInReach) {
  Arm(1);
  Click(50, 50);
  Click(150, 50);
  gSnapEnabled = 1;
  gSnapEndPoints = 1;
  gReferencePointX = gReferencePointY = 1e6;  // the reference point far away
  gSheetFrameShown = 0;
  Click(152, 53);  // within 5 pixels of the end point (150, 50)
  EXPECT_DOUBLE_EQ(gPoint1X, 150);
  EXPECT_DOUBLE_EQ(gPoint1Y, 50);
  Click(80, 120);
  ASSERT_EQ(Existing().size(), 2u);
  ExpectLinePixels(gObjectCount, 150, 50, 80, 120);
  gSheetFrameShown = 1;
}

TEST_F(LineToolTest, TheNewLineIsDrawnOnTheScreen) {
  Arm(1);
  window->Figurzeichnen();
  const QRgb empty = window->ScreenImage().pixel(200, 100);
  Click(100, 100);
  Click(300, 100);
  ASSERT_EQ(Existing().size(), 1u);
  EXPECT_NE(window->ScreenImage().pixel(200, 100), empty);
  UndoStep();
  window->Figurzeichnen();
  EXPECT_EQ(window->ScreenImage().pixel(200, 100), empty);
}

TEST_F(LineToolTest, UndoRemovesTheLineAndRedoBringsItBack) {
  Arm(1);
  Click(10, 10);
  Click(50, 30);
  ASSERT_EQ(Existing().size(), 1u);
  const int32_t line = Existing().front();
  UndoStep();
  EXPECT_FALSE(ObjectExists(line));
  RedoStep();
  EXPECT_TRUE(ObjectExists(line));
  ExpectLinePixels(line, 10, 10, 50, 30);
}

TEST_F(LineToolTest, OrthogonalLineFollowsTheLargerOffsetAndATieIsVertical) {
  struct Case {
    int dx, dy;
    double ex, ey;  // expected end point offset
  } cases[] = {{30, 10, 30, 0}, {10, 30, 0, 30}, {20, 20, 0, 20}, {-40, -39, -40, 0}};
  for (const Case& c : cases) {
    ClearDrawing();
    Arm(7);
    Click(200, 200);
    Click(200 + c.dx, 200 + c.dy);
    ASSERT_EQ(Existing().size(), 1u) << c.dx << "," << c.dy;
    ExpectLinePixels(Existing().front(), 200, 200, 200 + c.ex, 200 + c.ey);
  }
}

TEST_F(LineToolTest, OrthogonalLineInATurnedSystemEndsAtTheFootOfTheClick) {
  gCoordinateRotation = 30.0f;
  Arm(7);
  Click(200, 200);
  // 100 pixels away at 80 degrees: the nearest axis direction is 30 + 90.
  const double a = 80.0 * std::numbers::pi / 180.0, d = 120.0 * std::numbers::pi / 180.0;
  const int x = static_cast<int>(std::lround(200 + 100 * std::cos(a)));
  const int y = static_cast<int>(std::lround(200 - 100 * std::sin(a)));
  Click(x, y);
  ASSERT_EQ(Existing().size(), 1u);
  double x1, y1, x2, y2;
  LinePixels(Existing().front(), x1, y1, x2, y2);
  const double along = (x - 200) * std::cos(d) - (y - 200) * std::sin(d);
  EXPECT_NEAR(x2, 200 + along * std::cos(d), 1e-6);
  EXPECT_NEAR(y2, 200 - along * std::sin(d), 1e-6);
}

TEST_F(LineToolTest, RectangleIsCreatedAsTheOptionSays) {
  struct Case {
    int createAs;
    std::vector<TObjectKind> kinds;
  } cases[] = {
      {0, {kKindGroupBegin, kKindLine, kKindLine, kKindLine, kKindLine, kKindGroupEnd}},
      {1, {kKindPolygon}},
      {2, {kKindLine, kKindLine, kKindLine, kKindLine}},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    gCreateLinesAs = c.createAs;
    Arm(3);
    Click(40, 30);
    Click(140, 90);
    EXPECT_EQ(ExistingKinds(), c.kinds) << "Erzeugen als " << c.createAs;
    EXPECT_EQ(gSelectionPresent, 0);
  }
  // The polygon is closed: 5 points, the last repeating the first.
  ClearDrawing();
  gCreateLinesAs = 1;
  Arm(3);
  Click(40, 30);
  Click(140, 90);
  uint16_t n = 0;
  PolygonToPointBuffer(gObjectCount, n);
  ASSERT_EQ(n, 5);
  const double px[5] = {40, 140, 140, 40, 40}, py[5] = {30, 30, 90, 90, 30};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR((gPointX[k] - gViewOriginX) / gZoom, px[k - 1], 1e-9) << k;
    EXPECT_NEAR((gPointY[k] - gViewOriginY) / gZoom, py[k - 1], 1e-9) << k;
  }
}

TEST_F(LineToolTest, GroupOfANewOutlineDoesNotSwallowTheSelection) {
  Arm(1);
  Click(10, 10);
  Click(30, 10);
  const int32_t loose = gObjectCount;
  SetSelected(loose, 1);
  gSelectionPresent = 1;
  gCreateLinesAs = 0;
  Arm(3);
  Press(40, 30);  // no move: the selection is still there
  Click(140, 90);
  EXPECT_EQ(ExistingKinds(), (std::vector<TObjectKind>{kKindLine, kKindGroupBegin, kKindLine,
                                                       kKindLine, kKindLine, kKindLine,
                                                       kKindGroupEnd}));
}

TEST_F(LineToolTest, EllipseWithoutWidthCreatesNothingAndStampsNothing) {
  Arm(4);
  Click(100, 100);
  const int8_t step = gCurrentUndoStep;
  Click(100, 60);  // straight above point 1: one radius is 0
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(gExpectPoint1, 1);

  Click(100, 100);
  Click(130, 80);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindArc});
  double cx, cy, r1, r2;
  float start, end, rotation;
  GetArcData(gObjectCount, cx, cy, r1, r2, start, end, rotation);
  EXPECT_DOUBLE_EQ(cx, 100 * gZoom + gViewOriginX);
  EXPECT_DOUBLE_EQ(r1, 30 * gZoom);
  EXPECT_DOUBLE_EQ(r2, 20 * gZoom);
  EXPECT_EQ(start, 0.0f);
  EXPECT_EQ(end, 360.0f);
}

TEST_F(LineToolTest, ThreePointModesCreateNothingForCollinearPoints) {
  for (int mode : {15, 14}) {
    ClearDrawing();
    Arm(mode);
    Click(10, 10);
    Click(50, 30);
    Click(90, 50);  // on the line through points 1 and 2
    EXPECT_EQ(gObjectCount, 0) << mode;
    EXPECT_EQ(gExpectPoint1, 1) << mode;
  }
  // Three points on a circle of radius 50 about (100, 100).
  Arm(15);
  Click(150, 100);
  Click(100, 50);
  Click(50, 100);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindArc});
  double cx, cy, r1, r2;
  float start, end, rotation;
  GetArcData(gObjectCount, cx, cy, r1, r2, start, end, rotation);
  EXPECT_NEAR((cx - gViewOriginX) / gZoom, 100, 1e-9);
  EXPECT_NEAR((cy - gViewOriginY) / gZoom, 100, 1e-9);
  EXPECT_NEAR(r1 / gZoom, 50, 1e-9);
}

TEST_F(LineToolTest, ClockwiseArcIsStoredCounterClockwise) {
  Arm(11);
  Click(100, 100);  // centre
  Click(150, 100);  // radius 50
  Click(100, 50);   // start direction 90
  Click(150, 100);  // end direction 0
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindArc});
  double cx, cy, r1, r2;
  float start, end, rotation;
  GetArcData(gObjectCount, cx, cy, r1, r2, start, end, rotation);
  EXPECT_NEAR(start, 0.0f, 1e-4);
  EXPECT_NEAR(end, 90.0f, 1e-4);
  EXPECT_NEAR(r1, 50 * gZoom, 1e-9);
}

TEST_F(LineToolTest, BezierRunsFromPointOneToPointTwoControlledByPointsThreeAndFour) {
  Arm(10);
  Click(10, 10);
  Click(100, 10);
  Click(30, 60);
  Click(80, 60);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindBezier});
  double x[4], y[4];
  GetBezierPoints(gObjectCount, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  const double ex[4] = {10, 30, 80, 100}, ey[4] = {10, 60, 60, 10};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR((x[k] - gViewOriginX) / gZoom, ex[k], 1e-9) << k;
    EXPECT_NEAR((y[k] - gViewOriginY) / gZoom, ey[k], 1e-9) << k;
  }
}

TEST_F(LineToolTest, RegularPolygonHasACornerExactlyAtPointTwo) {
  for (float rotation : {0.0f, 25.0f}) {
    ClearDrawing();
    gCoordinateRotation = rotation;
    gCreateLinesAs = 1;
    gPolygonCornerInput = 3.0;
    Arm(36);
    Click(100, 100);
    Click(160, 70);
    ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindPolygon});
    uint16_t n = 0;
    PolygonToPointBuffer(gObjectCount, n);
    ASSERT_EQ(n, 4);
    for (int k : {1, 4}) {
      EXPECT_DOUBLE_EQ(gPointX[k], 160 * gZoom + gViewOriginX) << rotation;
      EXPECT_DOUBLE_EQ(gPointY[k], 70 * gZoom + gViewOriginY) << rotation;
    }
    // Every corner lies on the circle through point 2.
    for (int k = 2; k <= 3; ++k)
      EXPECT_NEAR(std::hypot((gPointX[k] - gViewOriginX) / gZoom - 100,
                             (gPointY[k] - gViewOriginY) / gZoom - 100),
                  std::hypot(60.0, 30.0), 1e-6);
  }
}

TEST_F(LineToolTest, PolylineAndSplineAreMadeByTheEndRoutine) {
  // Two clicks and the right button: one line, made a group (the right-click
  // position is no vertex).
  gCreateLinesAs = 0;
  Arm(8);
  Click(20, 20);
  Click(80, 40);
  Move(120, 90);
  RightPress(120, 90);
  EXPECT_EQ(ExistingKinds(),
            (std::vector<TObjectKind>{kKindGroupBegin, kKindLine, kKindGroupEnd}));
  ExpectLinePixels(Existing()[1], 20, 20, 80, 40);
  EXPECT_EQ(gExpectPoint1, 1);

  // Spline: two clicks and the right button give three points, the third
  // being the pointer at the right click.
  ClearDrawing();
  gSplineThroughPoints = 1;
  Arm(25);
  Click(20, 20);
  Click(80, 40);
  Move(120, 90);
  RightPress(120, 90);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindSpline});
  uint16_t n = 0;
  PolygonToPointBuffer(gObjectCount, n);
  ASSERT_EQ(n, 3);
  EXPECT_NEAR((gPointX[3] - gViewOriginX) / gZoom, 120, 1e-9);
  uint8_t mode = 0;
  GetSplineMode(gObjectCount, mode);
  EXPECT_EQ(mode, 1);
}

TEST_F(LineToolTest, EscFinishesASplineAndDropsAPolyline) {
  // Esc in mode 25 runs the end routine; in mode 8 the main window clears
  // the tool and waits for point 1 again.
  Arm(25);
  Click(20, 20);
  Click(80, 40);
  Move(100, 70);
  EndLineTool();
  EXPECT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindSpline});

  ClearDrawing();
  Arm(8);
  Click(20, 20);
  Click(80, 40);
  Move(100, 70);
  window->clr();
  gExpectPoint1 = 1;
  EXPECT_EQ(gObjectCount, 0);
  // An aborted polyline is dropped as well.
  Arm(8);
  Click(20, 20);
  Click(80, 40);
  window->funktionsabbruch();
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gExpectPoint1, 1);
}

TEST_F(LineToolTest, MultiLineParallelsLieAtTheirOffsetsInOneGroup) {
  // Offsets 0, 100 and 200 real millimetres at scale 100 and 0.1 mm per
  // pixel: 10 and 20 pixels beside the base line, on its left.
  gZoom = 0.1;
  gLayerScale[1] = 100.0;
  for (int j = 0; j < 6; ++j) gMultiLineVisible[j] = j < 3;
  gMultiLineDistance[0] = 0;
  gMultiLineDistance[1] = 100;
  gMultiLineDistance[2] = 200;
  gMultiLineStyle[1] = 4;
  gMultiLinePen[2] = 7;
  gMultiLine = 1;
  Arm(1);
  Click(100, 100);
  Click(200, 100);
  gLayerScale[1] = 0.0;
  ASSERT_EQ(ExistingKinds(), (std::vector<TObjectKind>{kKindGroupBegin, kKindLine, kKindLine,
                                                       kKindLine, kKindGroupEnd}));
  const std::vector<int32_t> objects = Existing();
  ExpectLinePixels(objects[1], 100, 100, 200, 100);
  ExpectLinePixels(objects[2], 100, 90, 200, 90);
  ExpectLinePixels(objects[3], 100, 80, 200, 80);
  EXPECT_EQ(GetLineStyle(objects[2]), 4);
  EXPECT_EQ(GetPen(objects[3]), 7);
  EXPECT_EQ(GetSelected(objects[0]), 0);  // the group begin is marked as drawn instead
  EXPECT_EQ(gSelectionPresent, 0);
}

TEST_F(LineToolTest, ClosedMultiPolylineOverASquareMeetsAtTheCorners) {
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  for (int j = 0; j < 6; ++j) gMultiLineVisible[j] = j < 2;
  gMultiLineDistance[1] = 10;
  gMultiLine = 1;
  gMultiplePolygonClosed = 1;
  Arm(8);
  // Counter-clockwise on the screen: the parallels lie inside.
  Click(100, 200);
  Click(200, 200);
  Click(200, 100);
  Click(100, 100);
  Move(150, 150);
  RightPress(150, 150);
  std::vector<TObjectKind> kinds{kKindGroupBegin};
  kinds.insert(kinds.end(), 8, kKindLine);
  kinds.push_back(kKindGroupEnd);
  ASSERT_EQ(ExistingKinds(), kinds);
  // Every parallel's end meets the next one's start at an inner corner.
  std::vector<std::array<double, 4>> parallels;
  for (int32_t i : Existing()) {
    if (GetObjectKind(i) != kKindLine) continue;
    double x1, y1, x2, y2;
    GetLinePoints(i, x1, y1, x2, y2);
    if (x1 > 100.5 && x1 < 199.5 && y1 > 100.5 && y1 < 199.5) parallels.push_back({x1, y1, x2, y2});
  }
  ASSERT_EQ(parallels.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& a = parallels[k];
    const auto& b = parallels[(k + 1) % 4];
    EXPECT_NEAR(a[2], b[0], 1e-9);
    EXPECT_NEAR(a[3], b[1], 1e-9);
    EXPECT_TRUE(std::fabs(a[0] - 110) < 1e-9 || std::fabs(a[0] - 190) < 1e-9);
    EXPECT_TRUE(std::fabs(a[1] - 110) < 1e-9 || std::fabs(a[1] - 190) < 1e-9);
  }
}

TEST_F(LineToolTest, GuideLinesTakeTheirStyleColourAndPen) {
  gGuideStyle = 3;
  gGuideColour = 0x00FF00;
  // "Hilfsgeraden": one click stores a 100-pixel piece along the axis.
  gGuideLineKind = 1;
  Arm(801);
  Click(50, 150);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindLine});
  EXPECT_EQ(GetLineStyle(gObjectCount), 63);
  EXPECT_EQ(GetPen(gObjectCount), 0);
  ExpectLinePixels(gObjectCount, 50, 150, 50, 50);
  EXPECT_EQ(gCurrentPen, 3);
  EXPECT_EQ(gCurrentLineStyle, 2);

  // "Hilfstrecken": two clicks, kept horizontal.
  ClearDrawing();
  gGuideLineKind = 0;
  Arm(800);
  Click(50, 150);
  Click(120, 170);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindLine});
  EXPECT_EQ(GetLineStyle(gObjectCount), 53);
  int32_t colour = 0;
  GetObjectColour(gObjectCount, colour);
  EXPECT_EQ(colour, 0x00FF00);
  ExpectLinePixels(gObjectCount, 50, 150, 120, 150);
}

TEST_F(LineToolTest, TwoTurnsOfTheCoordinateSystemAddUp) {
  Arm(135);
  Click(100, 100);
  Click(100, 10);  // straight up: 90 degrees
  Arm(135);
  Click(100, 100);
  Click(200, 100);  // seen in the turned system: 270 degrees
  EXPECT_NEAR(gCoordinateRotation, 360.0f, 1e-3);
  EXPECT_EQ(gObjectCount, 0);
}
