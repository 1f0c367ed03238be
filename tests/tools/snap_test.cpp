// The snap engine on small drawings: the acceptance rules of the candidate
// classes, the candidates of lines and arcs, the culling by group extents,
// the snap scope, the grid, the ruler rounding, the angle grid and the
// masonry module. The view is zoomed and shifted so that every conversion
// between pixels and world units counts.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "state/layers.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_test_fixture.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "state/tools.h"
#include "state/display.h"
#include "kernel/undo.h"
#include "state/display.h"
#include "tools/snap.h"

namespace {

class SnapTest : public ObjectStoreTest {
 protected:
  void SetUp() override {
    ObjectStoreTest::SetUp();
    ResetSnapState();
    gZoom = 2.0;
    gViewOriginX = 10.0;
    gViewOriginY = 20.0;
    gDrawingMode = 1;
    gExpectPoint1 = 1;
    gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
    gSnapEnabled = 1;
    gSnapRadius = 5;
    gSnapEndPoints = gSnapMidPoints = gSnapQuadrantPoints = gSnapOnEdges = 0;
    gSnapLineLine = gSnapLineCircle = gSnapCircleCircle = 0;
    gSnapLinePolygonEdge = gSnapPolygonEdges = 0;
    gSnapToGrid = gAngleGridOn = gAngleGridOnSnapped = gAngleGridWithGrid = gLengthGridOn = 0;
    gSnapScopeActiveSubLayer = gSnapScopeActiveLayer = gSnapScopeAllLayers = 1;
    gLayerDisplayMode = 0;
    gShowAllLayers = 0;
    gSheetFrameShown = 0;
    gRulersShown = 0;
    gCoordinateRotation = 0.0f;
    gGridAngle = 0.0f;
    // The fixed candidates (user origin, reference point) far away.
    gUserOriginX = gUserOriginY = 1e6;
    gReferencePointX = gReferencePointY = 1e6;
  }
  void TearDown() override {
    gSheetFrameShown = 1;
    gCoordinateRotation = 0.0f;
    ObjectStoreTest::TearDown();
  }

  // A line between two pixel positions, stamped.
  static int32_t PixelLine(double x1, double y1, double x2, double y2) {
    EXPECT_TRUE(AddLine(0, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t PixelArc(double cx, double cy, double r, float start, float end) {
    EXPECT_TRUE(AddArc(0, cx, cy, r, r, start, end, 0.0f));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // Snaps (x, y); true when a candidate was taken.
  bool Snap(int x, int y) {
    SnapPoint(x, y, X, Y);
    return gSnapped == 1;
  }

  double X = 0.0, Y = 0.0;
};

}  // namespace

TEST_F(SnapTest, PointAtTheRadiusIsTakenAndBeyondItIsNot) {
  gSnapEndPoints = 1;
  PixelLine(103, 104, 300, 300);  // end point at distance 5 from (100, 100)
  ASSERT_TRUE(Snap(100, 100));
  EXPECT_DOUBLE_EQ(X, 103);
  EXPECT_DOUBLE_EQ(Y, 104);
  EXPECT_FALSE(Snap(100, 99));  // distance 5.83
  EXPECT_EQ(X, 100);
  EXPECT_EQ(Y, 99);
}

TEST_F(SnapTest, AtEqualDistanceTheEarlierObjectWins) {
  gSnapEndPoints = 1;
  PixelLine(103, 100, 300, 300);
  PixelLine(97, 100, 300, 310);
  ASSERT_TRUE(Snap(100, 100));
  EXPECT_DOUBLE_EQ(X, 103);
  // A nearer point of a later object still wins.
  PixelLine(101, 101, 300, 320);
  ASSERT_TRUE(Snap(100, 100));
  EXPECT_DOUBLE_EQ(X, 101);
}

TEST_F(SnapTest, AnEdgeYieldsToAPointNearerThanRadiusLessOne) {
  gSnapEndPoints = 1;
  gSnapOnEdges = 1;
  // The line runs along y = 100 from x = 100; the pointer lies on it.
  PixelLine(100, 100, 300, 100);
  // End point 4 away (r - 1): the foot, taken first, stays.
  SnapPoint(104, 100, X, Y);
  EXPECT_DOUBLE_EQ(X, 104);
  EXPECT_DOUBLE_EQ(gSnapBestDistance, 4.0);
  // End point 3 away (r - 2): it replaces the foot.
  ASSERT_TRUE(Snap(103, 100));
  EXPECT_DOUBLE_EQ(X, 100);
  // Off the line, the foot is the candidate.
  ASSERT_TRUE(Snap(200, 103));
  EXPECT_DOUBLE_EQ(X, 200);
  EXPECT_DOUBLE_EQ(Y, 100);
  EXPECT_DOUBLE_EQ(gSnapEdgeFootX, 200);
  // Of two crossing lines the earlier one keeps the edge.
  PixelLine(190, 90, 210, 110);
  ASSERT_TRUE(Snap(201, 102));
  EXPECT_DOUBLE_EQ(Y, 100);
}

TEST_F(SnapTest, ArcsOfferEndPointsCentresAndQuadrantPoints) {
  // A full circle: no end points; quadrant points at 0, 90, 180, 270.
  PixelArc(100, 100, 50, 0.0f, 360.0f);
  gSnapEndPoints = 1;
  EXPECT_FALSE(Snap(150, 101));
  gSnapQuadrantPoints = 1;
  for (auto [x, y] : {std::pair{150, 100}, {100, 50}, {50, 100}, {100, 150}}) {
    ASSERT_TRUE(Snap(x + 1, y + 1)) << x << "," << y;
    EXPECT_NEAR(X, x, 1e-9);
    EXPECT_NEAR(Y, y, 1e-9);
  }
  gSnapMidPoints = 1;
  ASSERT_TRUE(Snap(102, 98));
  EXPECT_DOUBLE_EQ(X, 100);

  // An arc from 30 to 200 degrees: quadrant points at 30 and 120 only; end
  // points at 30 and 200.
  ClearDrawing();
  PixelArc(300, 300, 50, 30.0f, 200.0f);
  gSnapEndPoints = gSnapMidPoints = 0;
  auto at = [](float a, int& x, int& y) {
    x = static_cast<int>(std::lround(300 + 50 * std::cos(a * std::numbers::pi / 180)));
    y = static_cast<int>(std::lround(300 - 50 * std::sin(a * std::numbers::pi / 180)));
  };
  int x, y;
  for (float a : {30.0f, 120.0f}) {
    at(a, x, y);
    EXPECT_TRUE(Snap(x, y)) << a;
  }
  for (float a : {210.0f, 300.0f, 200.0f}) {
    at(a, x, y);
    EXPECT_FALSE(Snap(x, y)) << a;
  }
  gSnapEndPoints = 1;
  at(200.0f, x, y);
  EXPECT_TRUE(Snap(x, y));
}

TEST_F(SnapTest, AGroupWhoseExtentsMissTheWindowOffersNothing) {
  gSnapEndPoints = 1;
  auto group = [](double x1, double y1, double x2, double y2) {
    gSelectionMinX = x1, gSelectionMinY = y1, gSelectionMaxX = x2, gSelectionMaxY = y2;
    AddGroupBegin();
    StampNewObject(gObjectCount);
    const int32_t begin = gObjectCount;
    PixelLine(100, 100, 120, 120);
    AddGroupEnd();
    StampNewObject(gObjectCount);
    return begin;
  };
  // Stored extents far from the member (world units).
  const int32_t far = group(5000, 5000, 6000, 6000);
  EXPECT_FALSE(Snap(101, 101));
  EXPECT_EQ(GetSnapCandidate(far + 1), 0);
  // The same member inside a group whose extents reach the window.
  ClearDrawing();
  const int32_t near = group(210, 220, 250, 260);
  ASSERT_TRUE(Snap(101, 101));
  EXPECT_DOUBLE_EQ(X, 100);
  EXPECT_EQ(GetSnapCandidate(near + 1), 1);
  // A loose line after a culled group is still found.
  ClearDrawing();
  group(5000, 5000, 6000, 6000);
  const int32_t loose = PixelLine(100, 100, 130, 90);
  ASSERT_TRUE(Snap(101, 101));
  EXPECT_EQ(GetSnapCandidate(loose), 1);
}

TEST_F(SnapTest, OnlyObjectsInTheSnapScopeAndShownTakePart) {
  gSnapEndPoints = 1;
  gCurrentLayer = 2;
  const int32_t line = PixelLine(100, 100, 200, 200);  // layer 2, sub-layer 1
  gCurrentLayer = 1;
  // Another layer: only "allen sichtbaren Ebenen" with the layer shown.
  EXPECT_FALSE(Snap(101, 101));
  gLayerDisplayMode = 1;
  EXPECT_TRUE(Snap(101, 101));
  gSnapScopeAllLayers = 0;
  EXPECT_FALSE(Snap(101, 101));
  // The current layer; hidden lines, deleted objects and objects being moved do not count.
  SetLayer(line, 1);
  EXPECT_TRUE(Snap(101, 101));
  gShowLines = 0;
  EXPECT_FALSE(Snap(101, 101));
  gShowLines = 1;
  SetSelected(line, 1);
  gDrawingMode = 119;
  EXPECT_FALSE(Snap(101, 101));
  gDrawingMode = 1;
  SetCreatedStep(line, 2);  // a step above the current one: undone
  EXPECT_FALSE(Snap(101, 101));
}

TEST_F(SnapTest, OnlyTheGridSnapsToTheNearestNodeHoweverFar) {
  gSnapToGrid = 1;
  gGridSpacingX = 200.0;  // world: 100 pixels at zoom 2
  gGridSpacingY = 100.0;  // 50 pixels
  gGridOriginX = 10.0 + 2 * 7;  // pixel 7
  gGridOriginY = 20.0;          // pixel 0
  ASSERT_TRUE(Snap(160, 176));
  EXPECT_DOUBLE_EQ(X, 207);
  EXPECT_DOUBLE_EQ(Y, 200);
  ASSERT_TRUE(Snap(-60, -26));  // before the origin: rounded away from it
  EXPECT_DOUBLE_EQ(X, -93);
  EXPECT_DOUBLE_EQ(Y, -50);
  // A turned grid: the node is turned with it.
  gGridAngle = 90.0f;
  gGridOriginX = 10.0;
  ASSERT_TRUE(Snap(40, 90));
  EXPECT_NEAR(X, 50, 1e-9);
  EXPECT_NEAR(Y, 100, 1e-9);
}

TEST_F(SnapTest, RulerRoundingUsesATenthOfLargeTickSpacings) {
  gSnapEnabled = 0;
  gRulersShown = 1;
  gUserOriginX = 10.0;  // pixel 0
  gUserOriginY = 20.0;
  struct Case {
    double spacing, x, y;
  } cases[] = {{50, 10, 15}, {250, 12.5, 12.5}, {7, 14, 14}};
  for (const Case& c : cases) {
    gRulerTickSpacing = c.spacing;
    // Rounding only applies while snapping is enabled (and the search does not run).
    SnapPoint(12, 13, X, Y);
    EXPECT_EQ(X, 12);
    gSnapEnabled = 1;
    gDrawingMode = 140;  // no search in this mode
    EXPECT_FALSE(Snap(12, 13));
    EXPECT_DOUBLE_EQ(X, c.x) << c.spacing;
    EXPECT_DOUBLE_EQ(Y, c.y) << c.spacing;
    gDrawingMode = 100;  // the selection tool is never rounded
    SnapPoint(12, 13, X, Y);
    EXPECT_EQ(X, 12);
    gSnapEnabled = 0;
    gDrawingMode = 1;
  }
}

TEST_F(SnapTest, AngleGridTurnsTheDirectionToTheNearestStep) {
  gAngleGridOn = 1;
  gAngleGridStep = 15.0f;
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  gReferencePointX = gViewOriginX / gZoom + 200;  // base pixel (200, 200)
  gReferencePointY = gViewOriginY / gZoom + 200;
  struct Case {
    int x, y;
    double angle;
  } cases[] = {{280, 140, 30.0}, {279, 138, 45.0}};  // 36.9 and 38.1 degrees
  for (const Case& c : cases) {
    SnapPoint(c.x, c.y, X, Y);
    const double d = std::hypot(c.x - 200.0, c.y - 200.0);
    EXPECT_NEAR(X, 200 + d * std::cos(c.angle * std::numbers::pi / 180), 1e-6) << c.x;
    EXPECT_NEAR(Y, 200 - d * std::sin(c.angle * std::numbers::pi / 180), 1e-6) << c.x;
  }
  // Point 1 is never bent.
  gExpectPoint1 = 1;
  SnapPoint(280, 140, X, Y);
  EXPECT_EQ(X, 280);
}

TEST_F(SnapTest, WallToolFollowsTheMasonryModule) {
  // Scale 100 at 0.1 mm per pixel: the module is 12.5 pixels.
  gSnapEnabled = 0;
  gZoom = 0.1;
  gViewOriginX = gViewOriginY = 0.0;
  gLayerScale[1] = 100.0;
  gDrawingMode = 701;
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  gReferencePointX = 100;  // base pixel (100, 100)
  gReferencePointY = 100;
  struct Case {
    int item;
    double distance;
  } cases[] = {{0, 36.5}, {1, 38.5}, {2, 37.5}, {3, 40.0}};
  for (const Case& c : cases) {
    gRichtmasItemIndex = c.item;
    SnapPoint(140, 100, X, Y);
    EXPECT_NEAR(X, 100 + c.distance, 1e-9) << c.item;
    EXPECT_NEAR(Y, 100, 1e-9) << c.item;
  }
  gLayerScale[1] = 0.0;
  gRichtmasItemIndex = 3;
}

TEST_F(SnapTest, SnappingOffReturnsThePointer) {
  gSnapEnabled = 0;
  gSnapEndPoints = 1;
  PixelLine(101, 101, 200, 200);
  EXPECT_FALSE(Snap(100, 100));
  EXPECT_EQ(X, 100);
  EXPECT_EQ(Y, 100);
}
