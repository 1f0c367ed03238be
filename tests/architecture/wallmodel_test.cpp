// The objects of a wall segment, a window and a niche or slot: their order,
// where they lie and which pen, style and colour they take.
#include <cmath>
#include <vector>

#include "architecture/wall_fixture.h"
#include "state/pens.h"

namespace {

class WallModelTest : public WallTest {};

TEST_F(WallModelTest, ReferenceSideOffsetsOfTheThreeLines) {
  struct TCase {
    uint8_t side;
    double o1, oc, o2;
  };
  const TCase cases[] = {{0, 10, 0, -10}, {1, 20, 10, 0}, {2, 0, -10, -20}};
  for (const TCase& c : cases) {
    double o1 = -1, oc = -1, o2 = -1;
    WallOffsets(c.side, 10, o1, oc, o2);
    EXPECT_EQ(o1, c.o1) << int(c.side);
    EXPECT_EQ(oc, c.oc) << int(c.side);
    EXPECT_EQ(o2, c.o2) << int(c.side);
    // Drawn to the right, the offsets go down the screen (to the right of the direction).
    const TWallGeometry g = ComputeWallGeometry({100, 100}, {300, 100}, 10, c.side);
    EXPECT_DOUBLE_EQ(g.f1s.y, 100 + c.o1);
    EXPECT_DOUBLE_EQ(g.f2e.y, 100 + c.o2);
    EXPECT_DOUBLE_EQ(g.ce.y, 100 + c.oc);
    EXPECT_DOUBLE_EQ(g.f1e.x, 300);
  }
}

TEST_F(WallModelTest, WallGroupHoldsOutlinesPolygonAndPaintedLinesInOrder) {
  gZoom = 0.5;
  gViewOriginX = 100;
  gViewOriginY = 50;
  gCurrentColour = 0x0000FF;
  gFillColour = 0x00FFFF;
  gWallPen = 5;
  gWallStyle = 0;  // lines take the plain style, the polygon its filled form
  const int32_t g = Wall(100, 100, 300, 100, 20, 1);
  const TObjectKind kinds[] = {kKindGroupBegin, kKindWallOutline, kKindWallOutline,
                               kKindWallOutline, kKindPolygon,    kKindWallLine,
                               kKindWallLine,    kKindWallLine,   kKindWallLine,
                               kKindGroupEnd};
  ASSERT_EQ(gObjectCount, g + 9);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(GetObjectKind(g + k), kinds[k]) << k;
  EXPECT_EQ(GetGroupName(g), "Mauerlinien");
  for (int k = 0; k < 10; ++k) EXPECT_EQ(GetCreatedStep(g + k), gCurrentUndoStep) << k;

  // World = pixel * 0.5 + origin; side 1: face 2 lies on the clicked points.
  const TSeg want[] = {{150, 110, 250, 110}, {150, 100, 250, 100}, {150, 105, 250, 105}};
  for (int k = 0; k < 3; ++k) {
    TSeg s{};
    GetLinePoints(g + 1 + k, s.x1, s.y1, s.x2, s.y2);
    EXPECT_TRUE(Holds({s}, want[k])) << k;
    EXPECT_EQ(GetLineStyle(g + 1 + k), 1);
    EXPECT_EQ(GetPen(g + 1 + k), 5);
  }
  const TSeg painted[] = {{150, 110, 250, 110}, {250, 110, 250, 100}, {150, 100, 250, 100},
                          {150, 100, 150, 110}};
  for (int k = 0; k < 4; ++k) {
    TSeg s{};
    GetLinePoints(g + 5 + k, s.x1, s.y1, s.x2, s.y2);
    EXPECT_TRUE(Holds({s}, painted[k])) << k;
    int32_t colour = 0;
    GetObjectColour(g + 5 + k, colour);
    EXPECT_EQ(colour, 0x0000FF);
  }
  const auto points = PolygonPoints(g);
  ASSERT_EQ(points.size(), 7u);
  EXPECT_EQ(points[2], std::make_pair(250.0, 105.0));  // middle of the end
  EXPECT_EQ(points[5], std::make_pair(150.0, 105.0));  // middle of the start
  EXPECT_EQ(points[6], points[0]);
  EXPECT_EQ(GetLineStyle(g + 4), -1);
  EXPECT_EQ(GetFillColour(g + 4), 0x00FFFF);
  int32_t colour = 0;
  GetObjectColour(g + 4, colour);
  EXPECT_EQ(colour, 0x00FFFF);
  std::string hatch = "x";
  GetHatchName(g + 4, hatch);
  EXPECT_EQ(hatch, "");  // "gefüllt"
}

TEST_F(WallModelTest, WindowGlassLinesAreHundredMillimetresApartInThickWalls) {
  // Face A at y = 0, face B below it: u points up, e to the right.
  TOpeningFrame f;
  f.u = {0, -1};
  f.e = {1, 0};
  struct TCase {
    double thickness, glassGap;
  };
  for (const TCase c : {TCase{300, 100}, TCase{150, 75}}) {
    f.thickness = c.thickness;
    BeginUndoStep();
    const int32_t begin = gObjectCount + 1;
    CreateWindowGroup(f, {0, 0}, 1260);
    ASSERT_EQ(GetGroupName(begin), "Fenster");
    TSeg glass1{}, glass2{};
    GetLinePoints(begin + 4, glass1.x1, glass1.y1, glass1.x2, glass1.y2);
    GetLinePoints(begin + 5, glass2.x1, glass2.y1, glass2.x2, glass2.y2);
    EXPECT_DOUBLE_EQ(glass2.y1 - glass1.y1, c.glassGap) << c.thickness;
    EXPECT_DOUBLE_EQ(glass1.y1 + glass2.y1, c.thickness) << c.thickness;  // symmetric about the middle
    EXPECT_EQ(glass1.x2 - glass1.x1, 1260);
  }
}

TEST_F(WallModelTest, NicheAndSlotMasksAndLines) {
  for (auto& w : gPenWidths) w = 0;  // a margin of 2
  gNichePen = 6;
  gNicheStyle = 4;
  TOpeningFrame f;
  f.u = {0, -1};
  f.e = {1, 0};
  f.thickness = 100;
  f.wallPen = 2;
  f.wallStyle = 3;
  struct TCase {
    double depth;
    bool niche;
    double maskBottom;  // y of the mask's far side
    int lines;
  };
  const TCase cases[] = {
      {100, true, 102, 4},  // through the wall: the mask reaches beyond face B
      {40, true, 40, 4},    // shallow: the mask ends at the back line
      {100, false, 102, 3}, // a slot has no line on face A
  };
  for (const TCase& c : cases) {
    BeginUndoStep();
    const int32_t begin = gObjectCount + 1;
    CreateRecessGroup(f, {100, 0}, {0, 0}, c.depth, c.niche);
    ASSERT_EQ(GetGroupName(begin), "Mauerdurchbruch");
    const auto mask = PointsOf(begin + 1);  // the polygon is the first member
    ASSERT_GE(mask.size(), 5u);
    EXPECT_EQ(mask[0], std::make_pair(0.0, -2.0));
    EXPECT_EQ(mask[2].second, c.maskBottom) << c.depth;
    EXPECT_EQ(mask[3].second, c.maskBottom) << c.depth;
    int lines = 0;
    bool faceLine = false;
    for (int32_t i = begin + 1; i < GroupEnd(begin); ++i) {
      if (GetObjectKind(i) != kKindLine) continue;
      ++lines;
      TSeg s{};
      GetLinePoints(i, s.x1, s.y1, s.x2, s.y2);
      if (s.y1 == 0 && s.y2 == 0) {
        faceLine = true;
        EXPECT_EQ(GetPen(i), 6);
        EXPECT_EQ(GetLineStyle(i), 4);
      }
    }
    EXPECT_EQ(lines, c.lines) << c.depth;
    EXPECT_EQ(faceLine, c.niche) << c.depth;
  }
}

}  // namespace
