// Moving and stretching the selection.
#include "editing_transform_fixture.h"

using MoveTest = TransformTest;

// An empty selection is no early exit: the rectangle still shifts by (5, 7), and the wait cursor
// is switched on and off exactly once.
TEST_F(MoveTest, WithNothingSelectedOnlyTheMarkingRectangleMoves) {
  const int32_t line = AddLineW(0, 0, 10, 10);
  gMarkRectX1 = 1, gMarkRectY1 = 2, gMarkRectX2 = 3, gMarkRectY2 = 4;
  MoveSelection(5, 7);
  ExpectLine(line, 0, 0, 10, 10);
  EXPECT_EQ(gMarkRectX1, 6);
  EXPECT_EQ(gMarkRectY1, 9);
  EXPECT_EQ(gMarkRectX2, 8);
  EXPECT_EQ(gMarkRectY2, 11);
  EXPECT_EQ(host_.waitCursor, (std::vector<bool>{true, false}));
}

TEST_F(MoveTest, ConstructionLinesAndArcsMoveOnlyWhenMovable) {
  // The rows probe both ends of the range that is held in place. With the switch off, styles 50
  // and 69 stay while their neighbours 49 and 70 move; with it on, 50 and 69 move too.
  const struct {
    int16_t style;
    uint8_t movable;
    bool moves;
  } cases[] = {{1, 0, true},  {49, 0, true}, {50, 0, false}, {69, 0, false},
               {70, 0, true}, {50, 1, true}, {69, 1, true}};
  for (const auto& c : cases) {
    ClearDrawing();
    gGuideMovable = c.movable;
    const int32_t line = Select(AddLineW(0, 0, 10, 0, c.style));
    const int32_t arc = Select(AddArcW(50, 50, 5, 0, 360, c.style));
    MoveSelection(3, 4);
    // Used as a factor on the shift: 1 expects the moved position, such as 10 + 3 = 13, and 0 the
    // old one.
    const double d = c.moves ? 1 : 0;
    ExpectLine(line, 3 * d, 4 * d, 10 + 3 * d, 4 * d);
    EXPECT_EQ(ArcRec(arc).CentreX, 50 + 3 * d) << c.style << " " << int(c.movable);
    EXPECT_EQ(ArcRec(arc).CentreY, 50 + 4 * d);
  }
}

TEST_F(MoveTest, AWallOutlineFlagsItsLayerUnlessWallMergingRuns) {
  for (uint8_t merging : {0, 1}) {
    ClearDrawing();
    // Cleared in each round, so that a flag raised by the first round cannot satisfy the second.
    gWallsChanged[5] = 0;
    gWallRecalcPending = 0;
    gWallMergeRunning = merging;
    gCurrentLayer = 5;
    gCurrentLineStyle = 55;  // a construction style: the line stays, the flag is set anyway
    ASSERT_TRUE(AddWallOutlineLine(0, 0, 0, 10, 0));
    gCurrentLineStyle = 1;
    StampNewObject(gObjectCount);
    Select(gObjectCount);
    MoveSelection(1, 1);
    // The line has number 1 because the drawing was cleared just before it was added.
    ExpectLine(1, 0, 0, 10, 0);
    EXPECT_EQ(gWallsChanged[5], merging ? 0 : 1);
    EXPECT_EQ(gWallRecalcPending, merging ? 0 : 1);
  }
}

TEST_F(MoveTest, DimensionsKeepAutomaticTextAndTheSizeOfAngleDimensions) {
  // A text position of (0, 0) stands for automatic placement. It must not be shifted, or the label
  // would become a manual one at (5, 6).
  const int32_t linear = Select(AddDimensionW(1, 0, 0, 10, 0, 10, 10, 20, 10));
  const int32_t angle = Select(AddDimensionW(10, 0, 0, 10, 0, 10, 10, 4, 4));
  const int32_t manual = Select(AddDimensionW(1, 0, 0, 10, 0, 10, 10, 20, 10));
  DimRec(manual).TextX = 30;
  DimRec(manual).TextY = 40;
  MoveSelection(5, 6);
  EXPECT_EQ(DimRec(linear).X1, 5);
  EXPECT_EQ(DimRec(linear).Y4, 16);
  EXPECT_EQ(DimRec(linear).TextX, 0);
  EXPECT_EQ(DimRec(linear).TextY, 0);
  EXPECT_EQ(DimRec(angle).X3, 15);
  // Point 4 of an angle dimension (kind 10) holds its size, not a place, so it stays (4, 4) while
  // point 3 moves from 10 to 15.
  EXPECT_EQ(DimRec(angle).X4, 4);
  EXPECT_EQ(DimRec(angle).Y4, 4);
  EXPECT_EQ(DimRec(manual).TextX, 35);
  EXPECT_EQ(DimRec(manual).TextY, 46);
  // The stretch treats dimensions alike.
  StretchSelection(1, 1);
  EXPECT_EQ(DimRec(linear).TextX, 0);
  EXPECT_EQ(DimRec(angle).X4, 4);
  // The manual label went from 30 to 35 in the move and goes on to 36 here.
  EXPECT_EQ(DimRec(manual).TextX, 36);
}

TEST_F(MoveTest, AGroupBeginCarriesItsExtentsAlong) {
  const int32_t begin = BeginGroup();
  AddLineW(0, 0, 10, 20);
  const int32_t end = EndGroup();
  for (int32_t i = begin; i <= end; ++i) Select(i);
  // A copy, not a reference: the move changes the record itself, and the old extents are needed
  // for comparison.
  const tgruppendaten before = GroupRec(begin);
  MoveSelection(100, 50);
  EXPECT_EQ(GroupRec(begin).X1, before.X1 + 100);
  EXPECT_EQ(GroupRec(begin).Y1, before.Y1 + 50);
  EXPECT_EQ(GroupRec(begin).X2, before.X2 + 100);
  EXPECT_EQ(GroupRec(begin).Y2, before.Y2 + 50);
  // The group begin takes a table entry of its own, so its first member is the next number.
  ExpectLine(begin + 1, 100, 50, 110, 70);
}

TEST_F(MoveTest, TheLayerMoveTakesTheCurrentLayerOrSubLayer) {
  gCurrentLayer = 2;
  gCurrentSubLayer = 1;
  const int32_t sub1 = AddLineW(0, 0, 1, 0);
  gCurrentSubLayer = 2;
  const int32_t sub2 = AddLineW(0, 0, 1, 0);
  const int32_t deleted = AddLineW(0, 0, 1, 0);
  MarkDeletedInStep(deleted);
  gCurrentLayer = 3;
  const int32_t other = AddLineW(0, 0, 1, 0);
  const int32_t otherSelected = Select(AddLineW(0, 0, 1, 0));
  gCurrentLayer = 2;
  gCurrentSubLayer = 2;
  gMoveLayerMode = 1;
  // The first round moves only sub-layer 2, the second all of layer 2. So sub2 moves twice and
  // sub1 once.
  for (uint8_t subOnly : {1, 0}) {
    gMoveSubLayerOnly = subOnly;
    MoveSelection(1, 0);
  }
  EXPECT_EQ(LineRec(sub1).X1, 1);  // only the whole-layer move
  EXPECT_EQ(LineRec(sub2).X1, 2);
  // On the right layer and sub-layer, but deleted objects are passed over.
  EXPECT_EQ(LineRec(deleted).X1, 0);
  // Its sub-layer number is also 2, but it lies on layer 3: the sub-layer counts only within the
  // current layer.
  EXPECT_EQ(LineRec(other).X1, 0);
  // Selected objects move in both rounds whatever their layer, so the layer mode adds to the
  // selection and does not replace it.
  EXPECT_EQ(LineRec(otherSelected).X1, 2);
}

TEST_F(MoveTest, StretchMovesOnlyPointsStrictlyInsideTheFrame) {
  gMarkRectX1 = 0, gMarkRectY1 = 0, gMarkRectX2 = 100, gMarkRectY2 = 100;
  const int32_t oneEnd = Select(AddLineW(50, 50, 200, 50));
  // Both ends lie exactly on an edge, at x = 100 and x = 0, and therefore count as outside.
  const int32_t onEdge = Select(AddLineW(100, 50, 0, 50));
  const int32_t poly = Select(AddPolygonW({{10, 10}, {150, 10}, {150, 150}}));
  // An arc is not stretched by points; it moves as a whole even when it lies far from the frame.
  const int32_t arcOutside = Select(AddArcW(500, 500, 5, 0, 360));
  const int32_t marked = AddLineW(20, 20, 300, 300);
  // Marked but not selected: the stretch takes such objects too, the move does not.
  gMarked[marked] = 1;
  const int32_t hidden = Select(AddLineW(30, 30, 40, 40));
  // The reverse case: a fixed object is skipped by the stretch although it is selected and inside,
  // yet a move shifts it.
  SetFixed(hidden, 1);
  StretchSelection(5, 5);
  ExpectLine(oneEnd, 55, 55, 200, 50);
  ExpectLine(onEdge, 100, 50, 0, 50);
  EXPECT_EQ(PolyRec(poly).X[0], 15);
  EXPECT_EQ(PolyRec(poly).X[1], 150);
  EXPECT_EQ(ArcRec(arcOutside).CentreX, 505);
  ExpectLine(marked, 25, 25, 300, 300);
  ExpectLine(hidden, 30, 30, 40, 40);
  EXPECT_EQ(gMarkRectX1, 5);
  EXPECT_EQ(gMarkRectY2, 105);
  // Unlike the move, the stretch does not touch the wait cursor.
  EXPECT_TRUE(host_.waitCursor.empty());

  // A move takes the hidden selected object but not the marked one.
  MoveSelection(1, 0);
  ExpectLine(hidden, 31, 30, 41, 40);
  ExpectLine(marked, 25, 25, 300, 300);
}

TEST_F(MoveTest, AFrameDrawnBackwardsHoldsNoPoint) {
  // X1 is greater than X2 here. The frame is not put in order first, so no x can lie between the
  // two and even the middle fails the test.
  gMarkRectX1 = 100, gMarkRectY1 = 0, gMarkRectX2 = 0, gMarkRectY2 = 100;
  EXPECT_FALSE(IsPointInStretchFrame(50, 50));
  const int32_t line = Select(AddLineW(50, 50, 60, 60));
  const int32_t arc = Select(AddArcW(50, 50, 5, 0, 360));
  ASSERT_TRUE(AddMetafile("meta", 10, 10, 30, 10, 10, 30));
  const int32_t meta = Select(gObjectCount);
  StampNewObject(meta);
  StretchSelection(2, 3);
  ExpectLine(line, 50, 50, 60, 60);
  // The arc moves without asking the frame, so a backwards frame does not hold it: 50 + 2.
  EXPECT_EQ(ArcRec(arc).CentreX, 52);
  // A picture keeps its shape: all three corners move.
  double p1x, p1y, p2x, p2y, p3x, p3y;
  GetMetafilePlacement(meta, p1x, p1y, p2x, p2y, p3x, p3y);
  EXPECT_EQ(p1x, 12);
  EXPECT_EQ(p2x, 32);
  EXPECT_EQ(p3y, 33);
}
