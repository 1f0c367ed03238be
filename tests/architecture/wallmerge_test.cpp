// Wall merging of a layer: free ends, corners, T-joints, bevels, and what
// the merge leaves alone.
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "architecture/wall_fixture.h"
#include "kernel/queries.h"

namespace {

class WallMergeTest : public WallTest {};

TEST_F(WallMergeTest, FreeWallGetsEdgeLinesAtBothEnds) {
  gCurrentColour = 0x00FF00;
  const int32_t g = Wall(0, 0, 1000, 0, 100);
  Verschmelzen(1);
  const std::vector<TSeg> lines = Painted(g);
  ASSERT_EQ(lines.size(), 4u);
  // In the group: the end side, face 1, face 2, the start side.
  EXPECT_TRUE(Holds({lines[0]}, {1000, 50, 1000, -50}));
  EXPECT_TRUE(Holds({lines[1]}, {0, 50, 1000, 50}));
  EXPECT_TRUE(Holds({lines[2]}, {0, -50, 1000, -50}));
  EXPECT_TRUE(Holds({lines[3]}, {0, 50, 0, -50}));
  const auto points = PolygonPoints(g);
  ASSERT_EQ(points.size(), 7u);
  EXPECT_EQ(points[2], std::make_pair(1000.0, 0.0));  // middle of the end side
  EXPECT_EQ(points[5], std::make_pair(0.0, 0.0));     // middle of the start side
  EXPECT_EQ(points[6], points[0]);
  EXPECT_EQ(gMergeWallThickness, 100);
  // The lines take the wall's colour, pen and step; the merge changes no current value.
  for (int32_t i = g + 1; i < GroupEnd(g); ++i) {
    if (gObjectKind[i] != kKindWallLine) continue;
    int32_t colour = 0;
    GetObjectColour(i, colour);
    EXPECT_EQ(colour, 0x00FF00);
    EXPECT_EQ(GetPen(i), gWallPen);
    EXPECT_EQ(GetCreatedStep(i), GetCreatedStep(g + 1));
  }
  EXPECT_EQ(gCurrentLayer, 1);
  EXPECT_EQ(gWallMergeRunning, 0);
  EXPECT_EQ(gWallRecalcPending, 0);

  // A second merge gives the same lines.
  Verschmelzen(1);
  const std::vector<TSeg> again = Painted(g);
  ASSERT_EQ(again.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(Holds({again[k]}, lines[k]));
}

TEST_F(WallMergeTest, RightAngledCornerMeetsInTheMiterPoints) {
  const int32_t a = Wall(0, 0, 1000, 0, 100);
  const int32_t b = Wall(1000, 0, 1000, 1000, 100);
  Verschmelzen(1);
  const std::vector<TSeg> la = Painted(a), lb = Painted(b);
  EXPECT_TRUE(Holds(la, {0, 50, 950, 50}));      // the inner face ends at the inner corner
  EXPECT_TRUE(Holds(la, {0, -50, 1050, -50}));   // the outer face at the outer corner
  EXPECT_TRUE(Holds(lb, {950, 50, 950, 1000}));
  EXPECT_TRUE(Holds(lb, {1050, -50, 1050, 1000}));
  EXPECT_EQ(la.size(), 3u);  // no line across the corner
  EXPECT_EQ(lb.size(), 3u);
  for (int16_t style : PaintedStyles()) EXPECT_LT(style, kWallMarkerStyle);
  // The polygons follow the faces.
  const auto pa = PolygonPoints(a);
  EXPECT_EQ(pa[1], std::make_pair(950.0, 50.0));
  EXPECT_EQ(pa[3], std::make_pair(1050.0, -50.0));
}

TEST_F(WallMergeTest, WallsStartingAtOnePointJoinCrossed) {
  // Both walls start at the origin: face 1 of one meets face 2 of the other.
  const int32_t a = Wall(0, 0, 1000, 0, 100);
  const int32_t b = Wall(0, 0, 0, 1000, 100);
  Verschmelzen(1);
  // Wall b runs down: its face 1 lies at x = -50, its face 2 at x = 50.
  EXPECT_TRUE(Holds(Painted(a), {50, 50, 1000, 50}));
  EXPECT_TRUE(Holds(Painted(a), {-50, -50, 1000, -50}));
  EXPECT_TRUE(Holds(Painted(b), {50, 50, 50, 1000}));
  EXPECT_TRUE(Holds(Painted(b), {-50, -50, -50, 1000}));
}

TEST_F(WallMergeTest, TJointCutsTheEndFlushAndOpensTheOtherFace) {
  const int32_t through = Wall(0, 0, 2000, 0, 100);
  const int32_t branch = Wall(1000, 0, 1000, 1000, 100);
  Verschmelzen(1);
  const std::vector<TSeg> lt = Painted(through), lb = Painted(branch);
  // The branch ends flush at the nearer face of the through wall ...
  EXPECT_TRUE(Holds(lb, {950, 50, 950, 1000}));
  EXPECT_TRUE(Holds(lb, {1050, 50, 1050, 1000}));
  EXPECT_EQ(lb.size(), 3u);
  // ... whose face is open between the branch's faces; the far face runs on.
  EXPECT_TRUE(Holds(lt, {0, 50, 950, 50}));
  EXPECT_TRUE(Holds(lt, {1050, 50, 2000, 50}));
  EXPECT_TRUE(Holds(lt, {0, -50, 2000, -50}));
  EXPECT_EQ(lt.size(), 5u);
  for (int16_t style : PaintedStyles()) EXPECT_LT(style, kWallMarkerStyle);
}

TEST_F(WallMergeTest, AcuteCornerIsBevelled) {
  // The second wall turns back by 160 degrees: the miter points lie about
  // 576 apart, more than four thicknesses.
  const double angle = 160.0 * std::numbers::pi / 180.0;
  const int32_t a = Wall(0, 0, 1000, 0, 100);
  const int32_t b = Wall(1000, 0, 1000 + 1000 * std::cos(angle), -1000 * std::sin(angle), 100);
  Verschmelzen(1);
  for (int16_t style : PaintedStyles()) EXPECT_LT(style, kWallMarkerStyle);
  // Each wall has a closing line at the corner besides its faces and far edge.
  EXPECT_EQ(Painted(a).size(), 4u);
  EXPECT_EQ(Painted(b).size(), 4u);
  // The bevel point took the place of the corner end's middle in a polygon.
  const auto pa = PolygonPoints(a), pb = PolygonPoints(b);
  const bool movedA = pa[2] != std::make_pair((pa[1].first + pa[3].first) / 2, (pa[1].second + pa[3].second) / 2);
  const bool movedB = pb[5] != std::make_pair((pb[4].first + pb[0].first) / 2, (pb[4].second + pb[0].second) / 2);
  EXPECT_TRUE(movedA);
  EXPECT_TRUE(movedB);
}

TEST_F(WallMergeTest, WhatTheMergeLeavesAlone) {
  // An empty drawing: nothing happens.
  gCurrentColour = 7;
  gCurrentLineStyle = 3;
  gCurrentPen = 2;
  Verschmelzen(1);
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gCurrentColour, 7);
  EXPECT_EQ(gCurrentLineStyle, 3);
  EXPECT_EQ(gCurrentPen, 2);

  // Painted wall lines without a wall group go; other layers keep theirs.
  gCurrentLayer = 2;
  const int32_t other = Wall(0, 0, 1000, 0, 100);
  gCurrentLayer = 1;
  ASSERT_TRUE(AddWallLine(0, 0, 500, 100, 500));
  StampNewObject(gObjectCount);
  const int32_t selected = Line(900);
  SetSelected(selected, 1);
  gSelectionPresent = 1;
  Verschmelzen(1);
  int32_t onLayer1 = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (gObjectKind[i] == kKindWallLine && GetLayer(i) == 1) ++onLayer1;
  EXPECT_EQ(onLayer1, 0);
  EXPECT_EQ(Painted(other).size(), 4u);  // as the wall was made
  EXPECT_EQ(GetSelected(gObjectCount), 1);  // the user's selection is kept
  EXPECT_EQ(gCurrentLayer, 1);
  EXPECT_EQ(gCurrentLineStyle, 3);
}

TEST_F(WallMergeTest, UndoneWallsAreNeitherRebuiltNorNeighbours) {
  const int32_t a = Wall(0, 0, 1000, 0, 100);
  Verschmelzen(1);
  const int32_t b = Wall(1000, 0, 1000, 1000, 100);
  Verschmelzen(1);
  EXPECT_EQ(Painted(a).size(), 3u);
  UndoStep();  // b is gone
  Verschmelzen(1);
  const std::vector<TSeg> la = Painted(a);
  ASSERT_EQ(la.size(), 4u);  // a is free again at both ends
  EXPECT_TRUE(Holds(la, {1000, 50, 1000, -50}));
  // b's own lines stay hidden for a redo.
  bool hiddenLines = false;
  for (int32_t i = b; i <= gObjectTotal; ++i)
    if (gObjectKind[i] == kKindWallLine && !ObjectExists(i)) hiddenLines = true;
  EXPECT_TRUE(hiddenLines);
}

TEST_F(WallMergeTest, AFailureShowsTheStepAndLeavesTheDrawingAsItWas) {
  const int32_t g = Wall(0, 0, 1000, 0, 100);
  const int32_t before = gObjectCount;
  gCurrentLayer = 1;
  gCurrentSubLayer = 5;
  gMergeStepObserver = [](const std::string& label) {
    if (label == "V10c") throw std::runtime_error("damaged");
  };
  platform::ScriptedResponder messages;
  Verschmelzen(1);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0], "Testwert: V10c");
  EXPECT_EQ(gObjectCount, before);
  EXPECT_EQ(Painted(g).size(), 4u);
  EXPECT_EQ(gCurrentLayer, 1);
  EXPECT_EQ(gCurrentSubLayer, 5);
  EXPECT_EQ(gWallMergeRunning, 0);
  EXPECT_TRUE(gMergeTrace.empty());
}

}  // namespace
