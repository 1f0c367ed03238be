// Tangent lines and arcs of two circles, arcs from polyline bulges and the
// scale factor for a wanted polygon area.
#include <cmath>
#include <numbers>

#include "attribute_edit_fixture.h"

namespace {

// Places two circles in a drawing, sets the click globals and runs the tangent commands, then
// reads the new object's record. Those commands take no arguments: they work on gCurrentObject,
// gSecondObject and the two pick points, so PickCircles has to come before each call. A refused
// pair shows as an object count that does not grow. Objects are numbered from 1, and y grows
// downwards.
class TangentsTest : public AttributeEditTest {
 protected:
  void PickCircles(int32_t a, double ax, double ay, int32_t b, double bx, double by) {
    gCurrentObject = a;
    gSecondObject = b;
    gFirstPickX = ax;
    gFirstPickY = ay;
    gSecondPickX = bx;
    gSecondPickY = by;
  }
  // A wrong kind is recorded as a failure but the number still comes back, because the ASSERT
  // macros cannot be used in a method that returns a value.
  int32_t LastLine() const {
    EXPECT_EQ(gObjectKind[gObjectCount], kKindLine);
    return gObjectCount;
  }
};

TEST_F(TangentsTest, TangentArcBetweenTwoCirclesIsTheLowerHalfCircle) {
  const int32_t a = NewArc(0, 0, 5, 5);
  const int32_t b = NewArc(20, 0, 5, 5);
  PickCircles(a, 0, 0, b, 0, 0);
  AddTangentArcToTwoCircles();
  ASSERT_EQ(gObjectCount, 3);
  const tbogendaten& r = ArcRec(3);
  // The gap between the facing points (5, 0) and (15, 0) is 10 wide, hence centre (10, 0) and
  // radius 5. From 180 to 360 the arc passes 270 degrees, which is y = +5.
  EXPECT_NEAR(r.CentreX, 10, 1e-9);
  EXPECT_NEAR(r.CentreY, 0, 1e-9);
  EXPECT_NEAR(r.Radius1, 5, 1e-9);
  EXPECT_FLOAT_EQ(r.StartAngle, 180);
  EXPECT_FLOAT_EQ(r.EndAngle, 360);

  // The ellipse itself becomes object 4, so a count of 4 after the call means that no arc was
  // added.
  const int32_t ellipse = NewArc(50, 0, 5, 4);
  PickCircles(a, 0, 0, ellipse, 0, 0);
  AddTangentArcToTwoCircles();
  EXPECT_EQ(gObjectCount, 4) << "an ellipse is refused";
}

TEST_F(TangentsTest, OuterTangentOnTheClickedSideOrTheCrossingTangent) {
  const int32_t a = NewArc(0, 0, 5, 5);
  const int32_t b = NewArc(30, 0, 5, 5);
  // Both clicks on the upper side (smaller y): the upper outer tangent.
  PickCircles(a, 0, -5, b, 30, -5);
  AddTangentsToTwoCircles();
  EXPECT_EQ(gCurrentUndoStep, 2);
  TLineRecord r = LineRec(LastLine());
  EXPECT_NEAR(r.Y1, -5, 1e-9);
  EXPECT_NEAR(r.Y2, -5, 1e-9);
  EXPECT_NEAR(std::fabs(r.X2 - r.X1), 30, 1e-9);

  // Upper side of the first, lower side of the second: a crossing tangent
  // through the middle point (15, 0).
  PickCircles(a, 0, -5, b, 30, 5);
  AddTangentsToTwoCircles();
  r = LineRec(LastLine());
  EXPECT_NEAR((r.X1 + r.X2) / 2, 15, 1e-6);
  EXPECT_NEAR((r.Y1 + r.Y2) / 2, 0, 1e-6);
  EXPECT_LT(r.Y1 * r.Y2, 0) << "it crosses the centre line";
}

TEST_F(TangentsTest, OverlappingNestedAndNonCircularPairsGiveNothing) {
  struct Case {
    double bx, rb, rb2;
  };
  // In order: overlapping, as 8 < 5 + 5; touching at one point; the first circle inside the
  // second, as 1 + 5 < 20; an ellipse well apart.
  for (const Case c : {Case{8, 5, 5}, Case{10, 5, 5}, Case{1, 20, 20}, Case{30, 5, 4}}) {
    ClearDrawing();
    const int32_t a = NewArc(0, 0, 5, 5);
    const int32_t b = NewArc(c.bx, 0, c.rb, c.rb2);
    PickCircles(a, 0, -5, b, c.bx, -5);
    const int8_t step = gCurrentUndoStep;
    AddTangentsToTwoCircles();
    EXPECT_EQ(gObjectCount, 2) << "b at " << c.bx << " radius " << c.rb;
    EXPECT_EQ(gCurrentUndoStep, step);
  }
}

TEST_F(TangentsTest, BulgeArcsOfEverySpanAreAddedWithinTheViewport) {
  // Points on the circle of radius 10 about (100, 100); angles count
  // counter-clockwise with y growing downwards.
  auto at = [](double degrees, double& x, double& y) {
    x = 100 + 10 * std::cos(degrees * std::numbers::pi / 180);
    y = 100 - 10 * std::sin(degrees * std::numbers::pi / 180);
  };
  double x1, y1, x2, y2, x3, y3;
  at(20, x1, y1), at(65, x2, y2), at(110, x3, y3);
  ArcFromBulge(x1, y1, x2, y2, x3, y3);
  ASSERT_EQ(gObjectCount, 1);
  EXPECT_NEAR(ArcRec(1).StartAngle, 20, 1e-3);
  EXPECT_NEAR(ArcRec(1).EndAngle, 110, 1e-3);
  EXPECT_NEAR(ArcRec(1).Radius1, 10, 1e-9);

  at(10, x1, y1), at(110, x2, y2), at(210, x3, y3);
  // The middle point at 110 degrees selects the 200 degree way round, not the remaining 160.
  ArcFromBulge(x1, y1, x2, y2, x3, y3);
  ASSERT_EQ(gObjectCount, 2) << "a bulge of 200 degrees is an arc like any other";
  EXPECT_NEAR(ArcRec(2).EndAngle - ArcRec(2).StartAngle, 200, 1e-3);

  // Only the start point fails this test: x is about 109.4 at 20 degrees, 104.2 at 65 and 96.6 at
  // 110. The collinear points below pass it.
  gCadViewportTest = [](double x, double) { return x <= 105; };
  at(20, x1, y1), at(65, x2, y2), at(110, x3, y3);
  ArcFromBulge(x1, y1, x2, y2, x3, y3);
  EXPECT_EQ(gObjectCount, 2) << "the start point lies outside the viewport";
  ArcFromBulge(0, 0, 5, 5, 10, 10);
  EXPECT_EQ(gObjectCount, 2) << "collinear points";
}

TEST_F(TangentsTest, AreaFactor) {
  struct Case {
    double target;
    double factor;
  };
  // The square's area is 100, so a target of 400 gives sqrt(400 / 100) = 2. A negative target has
  // no root and gives the neutral factor 1.
  for (const Case c : {Case{400, 2}, Case{0, 0}, Case{-5, 1}}) {
    Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    double factor = -1;
    ComputeAreaScaleFactor(factor, c.target);
    EXPECT_DOUBLE_EQ(factor, c.factor) << "target " << c.target;
    EXPECT_EQ(gSignedArea, 0);
  }
  Points({{0, 0}, {10, 0}, {20, 0}});
  double factor = -1;
  ComputeAreaScaleFactor(factor, 400);
  EXPECT_EQ(factor, 1) << "a degenerate polygon";
}

}  // namespace
