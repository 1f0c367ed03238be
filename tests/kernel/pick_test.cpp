// Picking: the segment test, the outline and area rules with their
// preference for the upper object, the group rule, the label grab, the
// selection scope, the hit list, the point-in-polygon test, the hit test of
// one object and the pickers by kind.
#include <cmath>

#include "kernel/dimensions_store.h"
#include "kernel/texts_store.h"
#include "query_fixture.h"

namespace {

class PickTest : public QueryTest {
 protected:
  static int32_t Pick(int x, int y) {
    int32_t object = -1;
    PickObjectAt(x, y, object);
    return object;
  }
};

TEST_F(PickTest, SegmentsHitWithinTheRadiusBetweenTheirEndsOnly) {
  const int32_t line = AddLineW(100, 100, 200, 100);
  struct Case {
    int x, y;
    int8_t radius;
    int32_t expected;
  };
  const Case cases[] = {
      {150, 104, 6, line},  // 4 pixels from the middle, measured to the foot
      {150, 106, 6, 0},     // on the radius: listed as near, but no result
      {150, 107, 6, 0},     // beyond it
      {204, 100, 6, 0},     // beyond the end point, though within r of it
      {201, 103, 6, line},  // the extent is widened by one pixel
      {150, 100, 0, 0},     // radius 0 finds nothing, not even on the line
  };
  for (const Case& c : cases) {
    gSnapRadius = c.radius;
    DeselectAll();
    EXPECT_EQ(Pick(c.x, c.y), c.expected) << c.x << "," << c.y << " r " << int(c.radius);
    EXPECT_EQ(gSelected[line], c.expected == line ? 1 : 0);
  }
  gSnapRadius = 6;
  Pick(150, 106);
  EXPECT_EQ(gPickHitNext, 2);
  EXPECT_EQ(gPickHitList[1], line);
  EXPECT_TRUE(SegmentHit(150, 104, 100, 100, 200, 100));
  EXPECT_DOUBLE_EQ(gHitDistance, 4.0);
  EXPECT_FALSE(SegmentHit(204, 100, 100, 100, 200, 100));
  EXPECT_DOUBLE_EQ(gHitDistance, 12.0);
}

TEST_F(PickTest, AnOutlineNearerThanHalfTheRadiusBeatsAFillAbove) {
  const int32_t line = AddLineW(0, 50, 200, 50);  // beneath
  const int32_t square = AddSquareW(40, 20, 100);
  gSnapRadius = 6;
  EXPECT_EQ(Pick(90, 52), line);  // 2 < r/2
  DeselectAll();
  EXPECT_EQ(Pick(90, 54), square);  // 4 > r/2
  EXPECT_EQ(gSelected[square], 1);
  EXPECT_EQ(gSelected[line], 0);
}

TEST_F(PickTest, TiesGoToTheUpperObject) {
  const int32_t lower = AddSquareW(0, 0, 100);
  const int32_t upper = AddSquareW(50, 50, 100);
  EXPECT_EQ(Pick(75, 75), upper);
  DeselectAll();
  const int32_t a = AddLineW(0, 200, 100, 200);
  const int32_t b = AddLineW(0, 204, 100, 204);
  EXPECT_EQ(Pick(50, 202), b);
  EXPECT_EQ(gSelected[a], 0);
  EXPECT_NE(lower, upper);
}

TEST_F(PickTest, AMemberYieldsItsOutermostGroupUnlessADropIsUnderWay) {
  const int32_t outer = BeginGroup("aussen");
  const int32_t first = AddLineW(0, 0, 100, 0);
  const int32_t inner = BeginGroup("innen");
  const int32_t member = AddLineW(0, 50, 100, 50);
  const int32_t innerEnd = EndGroup();
  const int32_t last = AddLineW(0, 100, 100, 100);
  const int32_t outerEnd = EndGroup();
  DeselectAll();

  EXPECT_EQ(Pick(50, 52), outer);
  for (int32_t i : {outer, first, inner, member, innerEnd, last, outerEnd}) EXPECT_EQ(gSelected[i], 1) << i;
  // A second click takes the whole group out of the selection again.
  EXPECT_EQ(Pick(50, 52), outer);
  for (int32_t i = outer; i <= outerEnd; ++i) EXPECT_EQ(gSelected[i], 0) << i;

  gDropInProgress = 1;
  EXPECT_EQ(Pick(50, 52), member);
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{member});
  EXPECT_TRUE(host.drawnObjects.size() == 2u);  // no redraw during the drop
}

TEST_F(PickTest, MembersOfSymbolGroupsCannotBePickedWhileSymbolsAreHidden) {
  BeginGroup("TÜR_SYM");
  const int32_t symbolLine = AddLineW(0, 0, 100, 0);
  EndGroup();
  const int32_t plain = BeginGroup("Gruppe");
  AddLineW(0, 50, 100, 50);
  EndGroup();
  DeselectAll();
  gShowSymbols = 0;
  // Walking down, the group above is passed first: its name must not decide
  // for the symbol group below it.
  EXPECT_EQ(Pick(50, 1), 0);
  EXPECT_EQ(Pick(50, 51), plain);
  gShowSymbols = 1;
  DeselectAll();
  EXPECT_EQ(Pick(50, 1), symbolLine - 1);
}

TEST_F(PickTest, GrabbingALabelSetsTheFlagAndDrawsTheFrameAroundIt) {
  SetTextMeasurer([](const platform::FontSpec&, std::string_view text) {
    return platform::TextSize{static_cast<int>(text.size()) * 10, 20};
  });
  CurrentDimensionSettings.TextHeight = 10;
  gDimValueText.clear();
  ASSERT_TRUE(AddDimension(1, 0, 100, 200, 300, 200, 100, 260, 300, 260, 0, 0));
  const int32_t dim = gObjectCount;
  StampNewObject(dim);
  double p[8];
  uint8_t kind = 0;
  GetDimensionData(dim, gViewOriginX, gViewOriginY, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], kind);
  ComputeDimensionLabelBox(kind, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  const int cx = static_cast<int>((gPointX[1] + gPointX[3]) / 2);
  const int cy = static_cast<int>((gPointY[1] + gPointY[3]) / 2);
  const double boxX1 = gPointX[1];
  SetSelected(dim, 1);
  gSelectionPresent = 1;

  Pick(cx, cy);
  EXPECT_EQ(gDimensionLabelPicked, 1);
  EXPECT_EQ(gMoveLayerMode, 1);
  EXPECT_EQ(gCurrentObject, dim);
  EXPECT_EQ(gSelected[dim], 0);
  EXPECT_EQ(gSelectionPresent, 1);
  EXPECT_DOUBLE_EQ(gPickedLabelBoxX[1], boxX1);
  EXPECT_EQ(host.clears, 1);
  EXPECT_EQ(host.framesDrawn, 1);
  // The next pick starts without it.
  Pick(5000, 5000);
  EXPECT_EQ(gDimensionLabelPicked, 0);
}

// A linear dimension leaves out a value of 3 pixels or less: such a label
// cannot be grabbed, unless tolerances, which are drawn at any size, stand
// beside it.
TEST_F(PickTest, ALabelTooSmallToBeDrawnIsNotGrabbed) {
  SetTextMeasurer([](const platform::FontSpec&, std::string_view text) {
    return platform::TextSize{static_cast<int>(text.size()) * 10, 20};
  });
  struct TCase {
    float textHeight;  // 1.38 times this in pixels at zoom 1
    const char* tolerance;
    int grabbed;
  } cases[] = {{10, "", 1}, {2, "", 0}, {2, "+0,1", 1}};
  double x = 100;
  for (const TCase& c : cases) {
    x += 2000;  // each case apart from the others
    CurrentDimensionSettings.TextHeight = c.textHeight;
    CurrentDimensionSettings.UpperTolerance = c.tolerance;
    gDimValueText.clear();
    ASSERT_TRUE(AddDimension(1, 0, x, 200, x + 200, 200, x, 260, x + 200, 260, 0, 0));
    const int32_t dim = gObjectCount;
    StampNewObject(dim);
    double p[8];
    uint8_t kind = 0;
    GetDimensionData(dim, gViewOriginX, gViewOriginY, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], kind);
    ComputeDimensionLabelBox(kind, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    Pick(static_cast<int>((gPointX[1] + gPointX[3]) / 2), static_cast<int>((gPointY[1] + gPointY[3]) / 2));
    EXPECT_EQ(gDimensionLabelPicked, c.grabbed) << c.textHeight << " " << c.tolerance;
  }
  CurrentDimensionSettings = TDimensionStyle{};
}

// Every linear sub-kind is hit on its dimension line, by a click and by the
// hit test alike; sub-kind 0, which files and imports can hold and which is
// drawn as a linear dimension, among them.
TEST_F(PickTest, LinearDimensionsOfEverySubKindAreHitOnTheirDimensionLine) {
  double x = 100;
  for (uint8_t kind : {0, 1, 2, 3, 4, 5, 6}) {
    x += 2000;  // each dimension apart from the others
    gDimValueText.clear();
    ASSERT_TRUE(AddDimension(kind, 0, x, 200, x + 200, 200, x, 260, x + 200, 260, 0, 0));
    const int32_t dim = gObjectCount;
    StampNewObject(dim);
    // Near an end of the line, away from the label in its middle.
    const int cx = static_cast<int>(x) + 10;
    EXPECT_EQ(Pick(cx, 202), dim) << int(kind);
    EXPECT_TRUE(HitTestObject(cx, 202, dim)) << int(kind);
    EXPECT_FALSE(HitTestObject(cx, 230, dim)) << int(kind);
  }
}

TEST_F(PickTest, AnObjectOutsideTheScopeActivatesItsLayer) {
  gLayerDisplayMode = 1;  // every layer shown
  gSubLayerDisplayMode[2] = 1;
  gCurrentLayer = 2;
  gCurrentSubLayer = 3;
  const int32_t line = AddLineW(0, 0, 100, 0);
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gActivateLayerOnPick = 1;
  EXPECT_EQ(Pick(50, 2), 0);
  EXPECT_EQ(gSelected[line], 0);
  EXPECT_EQ(host.layerClicks, std::vector<int>{2});
  EXPECT_EQ(host.subLayerClicks, std::vector<int>{3});
  EXPECT_EQ(gActiveSubLayer[2], 3);
  // With Shift held the layer stays.
  gShiftDown = 1;
  Pick(50, 2);
  EXPECT_EQ(host.layerClicks.size(), 1u);
  // With the scope "allen sichtbaren Ebenen" the line is found.
  gSelectScopeAllLayers = 1;
  EXPECT_EQ(Pick(50, 2), line);
}

TEST_F(PickTest, TheHitListKeepsAHundredObjectsTopmostFirst) {
  for (int k = 0; k < 101; ++k) AddLineW(0, 100, 200, 100);
  Pick(100, 101);
  EXPECT_EQ(gPickHitNext, 101);
  EXPECT_EQ(gPickHitList[1], 101);
  EXPECT_EQ(gPickHitList[100], 2);
  EXPECT_EQ(gLastPickX, 100);
  EXPECT_EQ(gLastPickY, 101);
}

TEST_F(PickTest, OpenPolygonsHaveNoClosingEdgeAndArcsHitUpToTheirEnd) {
  const int32_t poly = AddPolygonW({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  EXPECT_EQ(Pick(0, 50), 0);
  EXPECT_EQ(Pick(100, 50), poly);

  const int32_t arc = AddArcW(400, 400, 100, 0, 90);
  DeselectAll();
  // Close to the end point, within the last 36th of the arc.
  const double t = 89.5 * M_PI / 180;
  EXPECT_EQ(Pick(static_cast<int>(std::lround(400 + 100 * std::cos(t))),
                 static_cast<int>(std::lround(400 - 100 * std::sin(t)))),
            arc);
  // A filled quarter arc is a pie with its centre at both ends.
  const int32_t pie = AddArcW(700, 400, 100, 0, 90, -1);
  DeselectAll();
  EXPECT_EQ(Pick(705, 395), pie);
  EXPECT_EQ(Pick(695, 395), 0);
}

TEST_F(PickTest, TextsAreMeasuredWithoutNewFontsOnLaterPicks) {
  ASSERT_TRUE(AddText("Kelvora", "Arial", 100, 100, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  const int32_t text = gObjectCount;
  StampNewObject(text);
  double x[4], y[4];
  ComputeTextBox(text, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  const int cx = static_cast<int>((x[0] + x[2]) / 2), cy = static_cast<int>((y[0] + y[2]) / 2);
  EXPECT_EQ(Pick(cx, cy), text);
  const int64_t fonts = MeasuredFontsCreated();
  for (int k = 0; k < 5; ++k) Pick(cx, cy);
  EXPECT_EQ(MeasuredFontsCreated(), fonts);
}

TEST_F(PickTest, PointInBufferPolygonUsesItsOwnCountAndStaysInItsBuffers) {
  EXPECT_FALSE(IsPointInBufferPolygon(0, 0, 0));
  Points({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // A stale count of the buffer must not decide how the polygon is closed.
  gPointCount = 60000;
  gPointX[60000] = 1e6;
  EXPECT_TRUE(IsPointInBufferPolygon(4, 50, 50));
  EXPECT_FALSE(IsPointInBufferPolygon(4, 150, 50));
  EXPECT_FALSE(IsPointInBufferPolygon(3, 20, 80));  // the triangle of the first three
  // More points than the pixel polygon takes, and more than the buffer holds.
  for (int k = 1; k <= 40000; ++k) {
    const double a = 2 * M_PI * k / 40000;
    gPointX[k] = 500 + 300 * std::cos(a);
    gPointY[k] = 500 + 300 * std::sin(a);
  }
  EXPECT_TRUE(IsPointInBufferPolygon(40000, 500, 500));
  EXPECT_TRUE(IsPointInBufferPolygon(100000, 500, 500));
}

TEST_F(PickTest, HitTestWorksInUnshiftedPixels) {
  gViewOriginX = 1000;
  gZoom = 2;
  const int32_t line = AddLineW(50, 50, 100, 50);  // world (1100, 100) to (1200, 100)
  const int32_t square = AddSquareW(0, 200, 50);   // world (1000, 400) to (1100, 500)
  EXPECT_TRUE(HitTestObject(575, 52, line));        // unshifted: world / 2
  EXPECT_FALSE(HitTestObject(575, 60, line));
  EXPECT_FALSE(HitTestObject(650, 50, line));
  EXPECT_TRUE(HitTestObject(525, 225, square));
  EXPECT_FALSE(HitTestObject(475, 225, square));
  EXPECT_EQ(gCurvePointsOnly, 0);
}

TEST_F(PickTest, SegmentPickerFindsEdgesAndInfiniteLinesOnlyWhenUnprotected) {
  const int32_t poly = AddPolygonW({{0, 0}, {100, 0}, {100, 100}});
  const int32_t infinite = AddLineW(0, 300, 10, 300, 65);
  const int32_t line = AddLineW(0, 20, 200, 20);
  int32_t object = -1;
  PickSegmentAt(50, 3, 0, object);
  EXPECT_EQ(object, 0);  // the polygon's edge is not looked at
  PickSegmentAt(50, 3, 1, object);
  EXPECT_EQ(object, poly);
  EXPECT_EQ(gPickedPolygonEdge, 1);
  PickSegmentAt(100, 50, 1, object);
  EXPECT_EQ(gPickedPolygonEdge, 2);
  // The infinite construction line reaches across the drawing area.
  PickSegmentAt(700, 301, 0, object);
  EXPECT_EQ(object, 0);
  PickSegmentAt(700, 301, 1, object);
  EXPECT_EQ(object, infinite);
  EXPECT_EQ(gIgnoreProtection, 0);
  // Crossing lines: the nearer wins.
  const int32_t cross = AddLineW(150, 0, 150, 100);
  PickSegmentAt(148, 17, 0, object);
  EXPECT_EQ(object, cross);
  PickSegmentAt(140, 21, 0, object);
  EXPECT_EQ(object, line);
  // A second line on the first, left out by PickLineAt.
  const int32_t twin = AddLineW(0, 20, 200, 20);
  PickLineAt(60, 21, twin, object);
  EXPECT_EQ(object, line);
}

TEST_F(PickTest, KindPickersFindFilledArcsByTheirSurroundingAndPolygonsByTheirInside) {
  const int32_t disc = AddArcW(200, 200, 50, 0, 360, -1);
  const int32_t open = AddPolygonW({{400, 100}, {500, 100}, {500, 200}, {400, 200}});
  const int32_t arc = AddArcW(700, 200, 50, 0, 90);
  int32_t object = -1;
  PickArcAt(200 + 54, 200, 0, object);  // within r outside the outline
  EXPECT_EQ(object, disc);
  PickArcAt(200 + 58, 200, 0, object);
  EXPECT_EQ(object, 0);
  const double t = 89.0 * M_PI / 180;
  PickArcAt(static_cast<int>(std::lround(700 + 50 * std::cos(t))),
            static_cast<int>(std::lround(200 - 50 * std::sin(t))), 0, object);
  EXPECT_EQ(object, arc);
  PickPolygonAt(450, 150, 0, object);
  EXPECT_EQ(object, open);
  PickPolygonAt(350, 150, 0, object);
  EXPECT_EQ(object, 0);
}

TEST_F(PickTest, WallFacesStayWithinTheirGroup) {
  BeginGroup("Mauerlinien");
  EXPECT_TRUE(AddWallLine(0, 0, 0, 100, 0));
  const int32_t wall = gObjectCount;
  StampNewObject(wall);
  EXPECT_TRUE(AddWallLine(0, 0, 10, 100, 10));
  const int32_t face = gObjectCount;
  StampNewObject(face);
  EndGroup();
  BeginGroup("Mauerlinien");
  EXPECT_TRUE(AddWallLine(0, 0, 200, 100, 200));
  const int32_t lonely = gObjectCount;
  StampNewObject(lonely);
  EndGroup();
  // Another group's parallel line lies beyond the end marker.
  EXPECT_TRUE(AddWallLine(0, 0, 210, 100, 210));
  StampNewObject(gObjectCount);

  int32_t w = -1, f = -1;
  PickWallFacesAt(50, 1, w, f);
  EXPECT_EQ(w, wall);
  EXPECT_EQ(f, face);
  PickWallFacesAt(50, 201, w, f);
  EXPECT_EQ(w, lonely);
  EXPECT_EQ(f, 0);
}

}  // namespace
