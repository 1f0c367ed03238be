// The point and segment tests of the wall merge, the neighbour search at a
// wall end, the join of one end and the cut of a painted line.
#include <cmath>
#include <vector>

#include "architecture/wall_fixture.h"
#include "kernel/trig.h"

namespace {

struct TAdded {
  TSeg s;
  int16_t style;
};

TWallLineSink Recorder(std::vector<TAdded>& out) {
  return [&out](double x1, double y1, double x2, double y2, int16_t style) {
    out.push_back({{x1, y1, x2, y2}, style});
  };
}

TEST(WallGeometryTest, SameWallPointIsATenthOfTheThicknessPerAxis) {
  struct TCase {
    double t, x1, y1, x2, y2;
    bool same;
  };
  const TCase cases[] = {
      {10, 0, 0, 0.9, 0.9, true},                    // 0.09 t in both axes (1.27 apart)
      {10, 0, 0, 1.0, 0, false},                     // exactly t / 10 in x
      {10, 0, 0, 0, -1.0, false},                    // exactly t / 10 in y
      {10, 200000, -200000, 200000, -200000, true},  // the border of the range counts
      {10, 200000.5, 0, 200000.5, 0, false},         // beyond it nothing is the same
      {0, 5, 5, 5, 5, false},                        // before the first merge never
  };
  for (const TCase& c : cases) {
    gMergeWallThickness = c.t;
    EXPECT_EQ(IsSameWallPoint(c.x1, c.y1, c.x2, c.y2), c.same)
        << "t " << c.t << " (" << c.x1 << "," << c.y1 << ") (" << c.x2 << "," << c.y2 << ")";
  }
  gMergeWallThickness = 0.0;
}

TEST(WallGeometryTest, PointOnLineIsItsBoxWidenedByAThousandth) {
  struct TCase {
    double px, py, x1, y1, x2, y2;
    bool on;
  };
  const TCase cases[] = {
      {10.0005, 0, 0, 0, 10, 0, true},   // 0.0005 beyond the end
      {10.002, 0, 0, 0, 10, 0, false},   // 0.002 beyond
      {-0.0005, 0, 10, 0, 0, 0, true},   // either order of the ends
      {5, 3, 0, 0, 10, 10, true},        // only the box is tested
      {200000, 0, 199990, 0, 200000, 0, true},
      {200000.5, 0, 199990, 0, 200000.5, 0, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Punktauflinie(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.on) << c.px << "," << c.py;
  EXPECT_TRUE(gMergeTrace.empty());  // the test clears its label when it returns
}

TEST(WallGeometryTest, OverlapNeedsTheSameCarrierAndBothEndsInside) {
  struct TCase {
    const char* what;
    TSeg one, two;
    bool overlaps;
  };
  const TSeg s{10, 10, 110, 60};
  const TCase cases[] = {
      {"itself", s, s, true},
      {"its reverse", s, {110, 60, 10, 10}, true},
      {"a collinear segment inside", s, {30, 20, 70, 40}, true},
      {"a parallel segment 0.01 away", s, {10, 10.01, 110, 60.01}, false},
      {"a collinear segment sticking out", s, {30, 20, 110.01, 60.005}, false},
      {"a segment shorter than 0.001", s, {30, 20, 30.0005, 20.00025}, false},
      {"a first segment shorter than 0.001", {30, 20, 30.0005, 20.00025}, {30, 20, 30.0005, 20.00025}, false},
      {"crossing segments", s, {10, 60, 110, 10}, false},
      // Carrier lines on an axis: a crossing at 0 is a crossing.
      {"on the line x = 0", {0, 10, 0, 100}, {0, 20, 0, 50}, true},
      {"on the line y = 0", {-50, 0, 50, 0}, {40, 0, -40, 0}, true},
      // A carrier through (20, 20), from where the test drops its perpendicular.
      {"through (20, 20)", {0, 0, 100, 100}, {30, 30, 60, 60}, true},
      {"parallel to a line through (20, 20)", {0, 0, 100, 100}, {0, 1, 100, 101}, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Überlappung(c.one.x1, c.one.y1, c.one.x2, c.one.y2, c.two.x1, c.two.y1, c.two.x2,
                          c.two.y2),
              c.overlaps)
        << c.what;
}

TEST(WallGeometryTest, CuttingAPieceOutOfALine) {
  struct TCase {
    const char* what;
    double sx, sy, tx, ty;
    bool changed;
    TSeg line;
    bool added;
    TSeg piece;
  };
  const TCase cases[] = {
      {"a piece in the middle", 40, 0, 60, 0, true, {0, 0, 40, 0}, true, {60, 0, 100, 0}},
      {"the same piece given backwards", 60, 0, 40, 0, true, {0, 0, 40, 0}, true, {60, 0, 100, 0}},
      {"a piece at the start", 0, 0, 30, 0, true, {30, 0, 100, 0}, false, {}},
      {"a piece at the end", 70, 0, 100, 0, true, {0, 0, 70, 0}, false, {}},
      {"the whole line", 100, 0, 0, 0, false, {}, false, {}},
  };
  for (const TCase& c : cases) {
    const TWallCut cut = CutWallPiece(0, 0, 100, 0, c.sx, c.sy, c.tx, c.ty);
    EXPECT_EQ(cut.changed, c.changed) << c.what;
    EXPECT_EQ(cut.added, c.added) << c.what;
    if (c.changed) {
      EXPECT_EQ(cut.x1, c.line.x1) << c.what;
      EXPECT_EQ(cut.x2, c.line.x2) << c.what;
    }
    if (c.added) {
      EXPECT_EQ(cut.ax1, c.piece.x1) << c.what;
      EXPECT_EQ(cut.ax2, c.piece.x2) << c.what;
    }
  }
}

class WallJoinTest : public WallTest {};

TEST_F(WallJoinTest, CuttingTheMiddleLeavesTheRestBehindTheLineWithItsAttributes) {
  gCurrentColour = 0x123456;
  gCurrentPen = 4;
  gCurrentLineStyle = 5;
  gCurrentLayer = 2;
  gCurrentSubLayer = 3;
  ASSERT_TRUE(AddWallLine(gCurrentColour, 0, 0, 100, 0));
  const int32_t c = gObjectCount;
  SetCreatedStep(c, 1);
  SetDeletedStep(c, 0);
  const int32_t other = Line(500);
  gCurrentColour = 1;
  gCurrentPen = 1;
  gCurrentLineStyle = 1;
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;

  Wandsegmentloeschen(c, 40, 0, 60, 0);

  ASSERT_EQ(gObjectCount, other + 1);
  double x1, y1, x2, y2;
  GetLinePoints(c, x1, y1, x2, y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 40);
  const int32_t piece = c + 1;
  ASSERT_EQ(GetObjectKind(piece), kKindWallLine);
  GetLinePoints(piece, x1, y1, x2, y2);
  EXPECT_EQ(x1, 60);
  EXPECT_EQ(x2, 100);
  int32_t colour = 0;
  GetObjectColour(piece, colour);
  EXPECT_EQ(colour, 0x123456);
  EXPECT_EQ(GetPen(piece), 4);
  EXPECT_EQ(GetLineStyle(piece), 5);
  EXPECT_EQ(GetLayer(piece), 2);
  EXPECT_EQ(GetSubLayer(piece), 3);
  EXPECT_EQ(GetCreatedStep(piece), 1);
  EXPECT_EQ(GetObjectKind(other + 1), kKindLine);  // what stood behind the line moved up
  // The attributes are the caller's again, the sub-layer is the cut line's.
  EXPECT_EQ(gCurrentColour, 1);
  EXPECT_EQ(gCurrentPen, 1);
  EXPECT_EQ(gCurrentLineStyle, 1);
  EXPECT_EQ(gCurrentLayer, 1);
  EXPECT_EQ(gCurrentSubLayer, 3);
}

TEST_F(WallJoinTest, RightAngledCornerMovesBothEndsToTheMiterPoints) {
  gMergeWallThickness = 100;
  std::vector<TAdded> added;
  double px = 1000, py = 50, qx = 1000, qy = -50;
  Wandende(px, py, {true, 950, 50}, {true, 1050, -50}, qx, qy, 0, 50, 0, -50, true, Recorder(added));
  EXPECT_EQ(px, 950);
  EXPECT_EQ(py, 50);
  EXPECT_EQ(qx, 1050);
  EXPECT_EQ(qy, -50);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(Holds({added[0].s}, {950, 50, 1050, -50}));
  EXPECT_EQ(added[0].style, kWallMarkerStyle);
}

TEST_F(WallJoinTest, EndsThatCannotBeJoinedAreClosed) {
  gMergeWallThickness = 100;
  gCurrentLineStyle = 4;
  // The crossing lies behind the far end of face 1: a marker closes the end.
  std::vector<TAdded> added;
  double px = 1000, py = 50, qx = 1000, qy = -50;
  Wandende(px, py, {true, -100, 50}, {true, -100, -50}, qx, qy, 0, 50, 0, -50, true, Recorder(added));
  EXPECT_EQ(px, 1000);
  EXPECT_EQ(qx, 1000);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(Holds({added[0].s}, {1000, 50, 1000, -50}));
  EXPECT_EQ(added[0].style, kWallMarkerStyle);
  // No crossing: a real edge line in the wall's own style.
  added.clear();
  Wandende(px, py, {false, 0, 0}, {true, 950, -50}, qx, qy, 0, 50, 0, -50, true, Recorder(added));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(Holds({added[0].s}, {1000, 50, 1000, -50}));
  EXPECT_EQ(added[0].style, 4);
  EXPECT_EQ(px, 1000);
}

TEST_F(WallJoinTest, FarApartMiterPointsGiveABevel) {
  const double t = 100;
  gMergeWallThickness = t;
  gCurrentLineStyle = 2;
  gPointX[3] = 1000, gPointY[3] = 0;  // middle of the joined end
  gPointX[6] = 0, gPointY[6] = 0;     // middle of the far end
  gMergePolyPoint3Set = gMergePolyPoint6Set = false;
  std::vector<TAdded> added;
  double px = 1000, py = 50, qx = 1000, qy = -50;
  // The miter points lie 608 apart, more than 4t: face 1 keeps its miter point.
  Wandende(px, py, {true, 900, 50}, {true, 1500, -50}, qx, qy, 0, 50, 0, -50, true, Recorder(added));
  EXPECT_EQ(px, 900);
  EXPECT_EQ(py, 50);
  ASSERT_EQ(added.size(), 2u);
  const TSeg marker = added[0].s, closing = added[1].s;
  EXPECT_EQ(added[0].style, kWallMarkerStyle);
  EXPECT_EQ(added[1].style, 2);
  // The marker runs 2t from the miter point towards the other one ...
  EXPECT_NEAR(std::hypot(marker.x2 - 900, marker.y2 - 50), 2 * t, 1e-9);
  EXPECT_NEAR((marker.x2 - 900) * 100 + (marker.y2 - 50) * 600, 0, 0.05);  // along (600, -100)
  // ... and the real line closes the corner across that direction, ending on face 2.
  EXPECT_EQ(closing.x1, marker.x2);
  EXPECT_NEAR((closing.x2 - closing.x1) * 600 + (closing.y2 - closing.y1) * -100, 0, 0.05);
  EXPECT_NEAR(closing.y2, -50, 1e-9);
  EXPECT_EQ(qx, closing.x2);
  EXPECT_EQ(qy, closing.y2);
  // The bevel point takes the nearer of the polygon's end middles.
  EXPECT_TRUE(gMergePolyPoint3Set);
  EXPECT_FALSE(gMergePolyPoint6Set);
  EXPECT_EQ(gPointX[3], marker.x2);
  EXPECT_EQ(gPointY[3], marker.y2);
}

TEST_F(WallJoinTest, AMiterWithoutBevelPermissionStaysAMiter) {
  gMergeWallThickness = 100;
  std::vector<TAdded> added;
  double px = 1000, py = 50, qx = 1000, qy = -50;
  Wandende(px, py, {true, 900, 50}, {true, 1500, -50}, qx, qy, 0, 50, 0, -50, false, Recorder(added));
  EXPECT_EQ(qx, 1500);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].style, kWallMarkerStyle);
}

TEST_F(WallJoinTest, WallTestLooksPastACollinearWallToTheCrossingOne) {
  const int32_t own = Wall(0, 0, 1000, 0, 100);
  Wall(1000, 0, 2000, 0, 100);                          // continues the wall
  const int32_t crossing = Wall(1000, -500, 1000, 500, 100);  // runs across its end
  gMergeWallThickness = 100;
  int32_t r1 = -1, r2 = -1, rc = -1;
  EXPECT_TRUE(Wandtest(1, own + 1, own + 2, own + 3, 1000, 50, 1000, -50, 1000, 0, r1, r2, rc));
  // The crossing wall's centre line passes all three end points.
  EXPECT_EQ(r1, crossing + 3);
  EXPECT_EQ(r2, crossing + 3);
  EXPECT_EQ(rc, crossing + 3);
  // A free end finds nothing.
  EXPECT_FALSE(Wandtest(1, own + 1, own + 2, own + 3, 0, 50, 0, -50, 0, 0, r1, r2, rc));
  EXPECT_EQ(r1 + r2 + rc, 0);
}

}  // namespace
