// The intersection passes of the snap engine: which crossings of lines,
// arcs and polygon edges are offered near the pointer, the flags they leave,
// and how they give up when the pointer moves on or their time is spent. The
// world is the pixel grid here (zoom 1, no shift) so that the distances can
// be read off directly; one test snaps through a zoomed and shifted view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_test_fixture.h"
#include "kernel/undo.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/segmentgrid.h"
#include "tools/snap.h"

namespace {

constexpr double kNone = 1e7;

class SnapIntersectionTest : public ObjectStoreTest {
 protected:
  void SetUp() override {
    ObjectStoreTest::SetUp();
    ResetSnapState();
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0.0;
    gDrawingMode = 1;
    gExpectPoint1 = 1;
    gSnapEnabled = 1;
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    gActiveSubLayer[1] = 1;
    gSnapRadius = 5;
    gSnapRadiusWorld = 5.0;
    gSnapEndPoints = gSnapMidPoints = gSnapQuadrantPoints = gSnapOnEdges = 0;
    gSnapLineLine = gSnapLineCircle = gSnapCircleCircle = 1;
    gSnapLinePolygonEdge = gSnapPolygonEdges = 1;
    gSnapToGrid = gAngleGridOn = 0;
    gSnapScopeActiveSubLayer = gSnapScopeActiveLayer = gSnapScopeAllLayers = 1;
    gLayerDisplayMode = 0;
    gShowAllLayers = 0;
    gSheetFrameShown = 0;
    gRulersShown = 0;
    gUserOriginX = gUserOriginY = 1e6;
    gReferencePointX = gReferencePointY = 1e6;
    // A still pointer and a clock that stands.
    SnapWatch().cursor = [](int32_t& x, int32_t& y) { x = y = 0; };
    SnapWatch().ticks = [this] { return now; };
  }
  void TearDown() override {
    ResetSnapWatch();
    gSheetFrameShown = 1;
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0.0;
    ObjectStoreTest::TearDown();
  }

  // An empty drawing in the first undo step.
  static void Empty() {
    ClearDrawing();
    InitObjectStore();
    gCurrentUndoStep = 1;
  }
  static int32_t Line(double x1, double y1, double x2, double y2) {
    EXPECT_TRUE(AddLine(0, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
    gSnapCandidate[gObjectCount] = 1;
    return gObjectCount;
  }
  static int32_t Arc(double cx, double cy, double r, float start, float end) {
    EXPECT_TRUE(AddArc(0, cx, cy, r, r, start, end, 0.0f));
    StampNewObject(gObjectCount);
    gSnapCandidate[gObjectCount] = 1;
    return gObjectCount;
  }
  static int32_t Polygon(const std::vector<std::pair<double, double>>& points) {
    gPointCount = 0;
    for (const auto& [x, y] : points) {
      ++gPointCount;
      gPointX[gPointCount] = x;
      gPointY[gPointCount] = y;
    }
    EXPECT_TRUE(AddPolygon(0));
    StampNewObject(gObjectCount);
    gSnapCandidate[gObjectCount] = 1;
    return gObjectCount;
  }

  // Runs both passes for the pointer at world (cx, cy) as the engine does;
  // true when a crossing was taken (then at X, Y).
  bool Passes(double cx, double cy) {
    gSnapBestDistance = kNone;
    X = Y = -1.0;
    SnapToLineArcIntersections(X, Y, cx, cy);
    SnapToPolygonEdgeIntersections(X, Y, cx, cy);
    return gSnapBestDistance != kNone;
  }

  int64_t now = 1000;
  double X = 0.0, Y = 0.0;
};

}  // namespace

TEST_F(SnapIntersectionTest, LineCrossingsNearThePointerFollowTheRadiusAndTheEndTolerance) {
  struct Case {
    double x3;      // the upright line's x; it runs from y 90 to 110
    double cx, cy;  // the pointer
    bool taken;
  } cases[] = {
      {105.0, 100.0, 100.0, false},  // exactly at the radius: not taken
      {104.9, 100.0, 100.0, true},
      {110.5, 109.0, 100.0, true},   // 0.5 beyond the end of the level line
      {111.5, 109.0, 100.0, false},  // 1.5 beyond it
      {100.0, 100.0, 120.0, false},  // the crossing far from the pointer
  };
  for (const Case& c : cases) {
    Empty();
    Line(90, 100, 110, 100);
    Line(c.x3, 90, c.x3, 110);
    EXPECT_EQ(Passes(c.cx, c.cy), c.taken) << c.x3;
    if (c.taken) {
      EXPECT_DOUBLE_EQ(X, c.x3);
      EXPECT_DOUBLE_EQ(Y, 100.0);
    }
  }
}

TEST_F(SnapIntersectionTest, ACrossingAtTheWorldOriginIsOffered) {
  Line(-10, -10, 10, 10);
  Line(-10, 10, 10, -10);
  ASSERT_TRUE(Passes(1.0, 1.0));
  EXPECT_DOUBLE_EQ(X, 0.0);
  EXPECT_DOUBLE_EQ(Y, 0.0);
  EXPECT_NEAR(gSnapBestDistance, std::sqrt(2.0), 1e-12);
}

TEST_F(SnapIntersectionTest, TheNearestOfSeveralCrossingsWinsAndAnEarlierNearerCandidateStays) {
  Line(80, 100, 120, 100);
  Line(98, 80, 98, 120);
  Line(103, 80, 103, 120);
  ASSERT_TRUE(Passes(102.0, 101.0));
  EXPECT_DOUBLE_EQ(X, 103.0);
  EXPECT_DOUBLE_EQ(Y, 100.0);
  // A candidate the engine already holds at a smaller distance is kept.
  gSnapBestDistance = 0.5;
  X = Y = -1.0;
  SnapToLineArcIntersections(X, Y, 102.0, 101.0);
  EXPECT_EQ(X, -1.0);
  EXPECT_EQ(gSnapBestDistance, 0.5);
}

TEST_F(SnapIntersectionTest, LinesCrossArcsAndArcsCrossArcs) {
  // A circle about (100, 100) of radius 20 and an upright line through x 100:
  // they cross at (100, 80) and (100, 120).
  Arc(100, 100, 20, 0.0f, 360.0f);
  Line(100, 60, 100, 140);
  ASSERT_TRUE(Passes(101.0, 81.0));
  EXPECT_NEAR(X, 100.0, 1e-9);
  EXPECT_NEAR(Y, 80.0, 0.01);  // on a 0.1-degree chord
  // The same line as the first object of the pair.
  Empty();
  Line(100, 60, 100, 140);
  Arc(100, 100, 20, 0.0f, 360.0f);
  ASSERT_TRUE(Passes(99.0, 119.0));
  EXPECT_NEAR(Y, 120.0, 0.01);
  // Two circles of radius 20 whose centres lie 20 apart cross at x 110.
  Empty();
  Arc(100, 100, 20, 0.0f, 360.0f);
  Arc(120, 100, 20, 0.0f, 360.0f);
  ASSERT_TRUE(Passes(111.0, 100.0 - 17.0));
  EXPECT_NEAR(X, 110.0, 0.01);
  EXPECT_NEAR(Y, 100.0 - 20.0 * std::sqrt(3.0) / 2.0, 0.01);
}

TEST_F(SnapIntersectionTest, TheSwitchesChooseThePairs) {
  Arc(100, 100, 20, 0.0f, 360.0f);
  Line(100, 60, 100, 140);
  gSnapLineCircle = 0;
  EXPECT_FALSE(Passes(101.0, 81.0));
  gSnapLineCircle = 1;
  gSnapLineLine = gSnapCircleCircle = gSnapLinePolygonEdge = gSnapPolygonEdges = 0;
  EXPECT_TRUE(Passes(101.0, 81.0));
}

TEST_F(SnapIntersectionTest, APolygonEdgeCrossedByALineGivesTheEdgesExactX) {
  // An upright edge at x = 100.1 (not exact in binary) crossed by a slanted line.
  Polygon({{100.1, 50}, {100.1, 150}, {160, 150}, {100.1, 50}});
  Line(50, 90.3, 150, 110.7);
  ASSERT_TRUE(Passes(101.0, 100.0));
  EXPECT_EQ(X, gPolygonPool[gRecordIndex[1]].X[0]);
  // Polygon edges among themselves.
  Empty();
  Polygon({{90, 100}, {110, 100}, {110, 120}});
  Polygon({{100, 90}, {100, 110}, {80, 110}});
  ASSERT_TRUE(Passes(101.0, 101.0));
  EXPECT_DOUBLE_EQ(X, 100.0);
  EXPECT_DOUBLE_EQ(Y, 100.0);
  gSnapPolygonEdges = 0;
  EXPECT_FALSE(Passes(101.0, 101.0));
}

TEST_F(SnapIntersectionTest, FlagsOfLinesAndArcsOutOfReachAreCleared) {
  const int32_t a = Line(90, 100, 110, 100);
  const int32_t far = Line(300, 300, 400, 300);   // far from the pointer
  const int32_t ring = Arc(100, 100, 60, 0.0f, 360.0f);  // its ring misses the pointer
  const int32_t last = Line(100, 90, 100, 110);
  Passes(100.0, 100.0);
  EXPECT_EQ(gSnapCandidate[a], 1);
  EXPECT_EQ(gSnapCandidate[far], 0);
  EXPECT_EQ(gSnapCandidate[ring], 0);
  EXPECT_EQ(gSnapCandidate[last], 1);
}

TEST_F(SnapIntersectionTest, FewerThanTwoObjectsGiveNothing) {
  Line(90, 100, 110, 100);
  gSnapBestDistance = kNone;
  X = -1.0;
  SnapToLineArcIntersections(X, Y, 100.0, 100.0);
  EXPECT_EQ(X, -1.0);
  EXPECT_EQ(gSnapBestDistance, kNone);
}

TEST_F(SnapIntersectionTest, SnapPointTakesTheCrossingThroughAZoomedView) {
  gZoom = 2.0;
  gViewOriginX = 10.0;
  gViewOriginY = 20.0;
  gSnapRadiusWorld = 0.0;
  // Pixels: a cross at (50, 40).
  ASSERT_TRUE(AddLine(0, 30, 40, 70, 40));
  StampNewObject(gObjectCount);
  ASSERT_TRUE(AddLine(0, 50, 20, 50, 60));
  StampNewObject(gObjectCount);
  double px = 0, py = 0;
  SnapPoint(52, 42, px, py);
  EXPECT_EQ(gSnapped, 1);
  EXPECT_DOUBLE_EQ(px, 50.0);
  EXPECT_DOUBLE_EQ(py, 40.0);
  EXPECT_NEAR(gSnapBestDistance, std::sqrt(8.0), 1e-12);  // pixels again after the call
  SnapPoint(60, 42, px, py);  // 10 pixels away
  EXPECT_EQ(gSnapped, 0);
}

TEST_F(SnapIntersectionTest, APointerThatMovesOnEndsThePassWithTheBestSoFar) {
  // Many crossings near the pointer; the pointer has left the snap radius
  // and the clock runs on 6 ms at every look.
  for (int k = 0; k < 200; ++k) Line(80, 90 + 0.1 * k, 120, 90.05 + 0.1 * k);
  for (int k = 0; k < 200; ++k) Line(90 + 0.1 * k, 80, 90.05 + 0.1 * k, 120);
  int looks = 0;
  SnapWatch().ticks = [this, &looks] {
    ++looks;
    return now += 6;
  };
  SnapWatch().cursor = [](int32_t& x, int32_t& y) { x = y = 50; };
  Passes(100.0, 100.0);
  EXPECT_LE(looks, 4);  // the pass ended at its first look at the pointer
  if (gSnapBestDistance != kNone) {
    EXPECT_LT(std::hypot(X - 100.0, Y - 100.0), 5.0);
  }
}

TEST_F(SnapIntersectionTest, APassOutOfTimeGoesOnAtTheNextCallAndEndsWithTheSameCrossing) {
  for (int k = 0; k < 60; ++k) Line(80, 90 + 0.3 * k, 120, 90.2 + 0.3 * k);
  for (int k = 0; k < 60; ++k) Line(90 + 0.3 * k, 80, 90.2 + 0.3 * k, 120);
  Passes(101.0, 99.0);
  const double wantX = X, wantY = Y, wantD = gSnapBestDistance;
  ASSERT_NE(wantD, kNone);

  // Now every look at the clock takes 30 ms: the budget is spent at once.
  SnapWatch().ticks = [this] { return now += 30; };
  int calls = 0;
  double x = -1, y = -1, d = kNone;
  do {
    gSnapBestDistance = kNone;
    X = Y = -1.0;
    SnapToLineArcIntersections(X, Y, 101.0, 99.0);
    if (gSnapBestDistance < d) d = gSnapBestDistance, x = X, y = Y;
    ++calls;
  } while (calls < 500 && !(d == wantD && x == wantX && y == wantY));
  EXPECT_GT(calls, 1);
  EXPECT_DOUBLE_EQ(x, wantX);
  EXPECT_DOUBLE_EQ(y, wantY);
}

TEST(SegmentGridTest, PairsShareACellAndComeOnce) {
  TSegmentGrid grid;
  grid.Reset(0, 0, 80, 80);
  struct Seg {
    double x1, y1, x2, y2;
  } segs[] = {
      {-10, 40, 90, 40},  // 0: across the middle
      {40, -10, 40, 90},  // 1: down the middle
      {0, 0, 80, 80},     // 2: the diagonal
      {1, 1, 2, 2},       // 3: a short piece in the first cell
      {100, 100, 120, 130},  // 4: outside
  };
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(grid.Add(k, segs[k].x1, segs[k].y1, segs[k].x2, segs[k].y2), k != 4) << k;
  std::vector<std::pair<int, int>> pairs;
  EXPECT_EQ(grid.ForEachPair([&](int32_t a, int32_t b) {
    pairs.emplace_back(a, b);
    return true;
  }),
            TSegmentGrid::kCells * TSegmentGrid::kCells);
  std::sort(pairs.begin(), pairs.end());
  const std::vector<std::pair<int, int>> want = {{0, 1}, {0, 2}, {1, 2}, {2, 3}};
  EXPECT_EQ(pairs, want);
  // The upright line lies on a cell border: it is in the cells on both sides.
  EXPECT_NE(grid.CellsOf(1) & (uint64_t{1} << 3), 0u);
  EXPECT_NE(grid.CellsOf(1) & (uint64_t{1} << 4), 0u);
}
