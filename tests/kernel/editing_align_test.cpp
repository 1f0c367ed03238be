// Aligning the selection and the small shape edits.
#include "editing_transform_fixture.h"

using AlignTest = TransformTest;

// With one object its own left edge is the edge of the extents, so the shift is 0.
TEST_F(AlignTest, OneObjectAlignedLeftStaysPut) {
  const int32_t line = Select(AddLineW(10, 10, 50, 30));
  ComputeSelectionExtents();
  AlignSelection(1);
  ExpectLine(line, 10, 10, 50, 30);
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{line});
}

TEST_F(AlignTest, ObjectsAndGroupsMoveToTheTargetEdge) {
  const int32_t left = Select(AddLineW(10, 10, 20, 10));
  const int32_t begin = BeginGroup();
  AddLineW(40, 50, 60, 50);
  AddLineW(50, 60, 70, 80);
  const int32_t end = EndGroup();
  for (int32_t i = begin; i <= end; ++i) Select(i);
  Select(left);
  const int32_t dim = Select(AddDimensionW(1, 30, 0, 40, 0, 40, 10, 50, 10));
  // The label gets a position of its own, so the check below can tell whether it was moved along
  // with the points.
  DimRec(dim).TextX = 44, DimRec(dim).TextY = 3;
  ComputeSelectionExtents();
  // Taken before the call, because aligning moves the group marker too and the shift could no
  // longer be worked out from it.
  const double groupLeft = GroupRec(begin).X1;
  AlignSelection(1);
  ExpectLine(left, 10, 10, 20, 10);
  // The members keep their places relative to each other.
  const double shift = 10 - groupLeft;
  ExpectLine(begin + 1, 40 + shift, 50, 60 + shift, 50);
  ExpectLine(begin + 2, 50 + shift, 60, 70 + shift, 80);
  EXPECT_EQ(GroupRec(begin).X1, 10);
  // A dimension's definition points move, its label stays.
  EXPECT_LT(DimRec(dim).X1, 30);
  EXPECT_EQ(DimRec(dim).X2 - DimRec(dim).X1, 10);
  EXPECT_EQ(DimRec(dim).TextX, 44);
  // The single line, the two group markers, the two members and the dimension all stay selected.
  EXPECT_EQ(SelectedObjects().size(), 6u);
}

TEST_F(AlignTest, CentringUsesTheMiddleOfTheExtents) {
  const int32_t a = Select(AddLineW(0, 0, 100, 0));
  const int32_t b = Select(AddLineW(0, 50, 20, 50));
  ComputeSelectionExtents();
  // The extents run from 0 to 100 in x, so the middle is 50. The line of width 20 goes to 40..60,
  // and the one that spans the full width stays.
  AlignSelection(5);
  ExpectLine(a, 0, 0, 100, 0);
  ExpectLine(b, 40, 50, 60, 50);
  // Measured again, because the alignment before has moved an object. Mode 4 then takes the
  // greatest y of the extents, 50, so the upper line drops onto the other one.
  ComputeSelectionExtents();
  AlignSelection(4);
  ExpectLine(a, 0, 50, 100, 50);
  AlignSelection(9);  // no such mode
  ExpectLine(b, 40, 50, 60, 50);
}

TEST_F(AlignTest, ALineChainIsCollectedWithoutRecolouring) {
  gCurrentColour = 0x0000FF;
  const int32_t a = AddLineW(0, 0, 10, 0);
  const int32_t b = AddLineW(10, 0, 10, 10);
  const int32_t c = AddLineW(10, 10, 0, 10);
  AddLineW(0, 10 + 1e-12, 0, 20);  // differs in the last bits: not joined
  gZoom = 2;
  // The chain is started from its middle line, so it has to be followed in both directions to
  // reach the first and the third.
  gCurrentObject = b;
  CollectLineChain();
  // Two points for each of three lines, counted from 1 and converted to the screen by dividing by
  // the zoom: the world x of 10 becomes 5.
  ASSERT_EQ(gPointCount, 6);
  EXPECT_EQ(gPointX[1], 0);
  EXPECT_EQ(gPointX[3], 5);
  EXPECT_EQ(gPointY[6], 5);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{a, b, c}));
  for (int32_t i : {a, b, c}) EXPECT_EQ(LineRec(i).Colour, 0x0000FF);

  DeselectAll();
  const int32_t alone = AddLineW(100, 100, 200, 100);
  gCurrentObject = alone;
  CollectLineChain();
  EXPECT_EQ(gPointCount, 2);
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{alone});
}

TEST_F(AlignTest, FilledAndUnfilledCurves) {
  ASSERT_TRUE(AddBezier(0, 0, 0, 1, 1, 2, 1, 3, 0));
  const int32_t bezier = gObjectCount;
  const int32_t arc = AddArcW(0, 0, 5, 0, 360, 5);
  const int32_t poly = AddPolygonW({{0, 0}, {1, 1}}, 5);
  // Filling is expressed by the sign of the line style: the Bezier curve goes from 1 to -1 and the
  // arc from 5 to -5.
  for (int32_t i : {bezier, arc, poly}) MakeAreaFilled(i);
  EXPECT_EQ(gBezierPool[gRecordIndex[bezier]].LineStyle, -1);
  EXPECT_EQ(ArcRec(arc).LineStyle, -5);
  EXPECT_EQ(PolyRec(poly).LineStyle, 5);  // polygons are left alone
  gBezierPool[gRecordIndex[bezier]].LineStyle = -5;
  for (int32_t i : {bezier, arc}) MakeAreaUnfilled(i);
  EXPECT_EQ(gBezierPool[gRecordIndex[bezier]].LineStyle, 1);
  EXPECT_EQ(ArcRec(arc).LineStyle, 5);
  Points({{0, 0}, {5, 5}, {9, 0}});
  // A spline is kept in a polygon record, yet unlike a polygon it does take part in the change of
  // sign: -5 becomes 5.
  gCurrentLineStyle = -5;
  ASSERT_TRUE(AddSpline(0));
  gCurrentLineStyle = 1;
  MakeAreaUnfilled(gObjectCount);
  EXPECT_EQ(PolyRec(gObjectCount).LineStyle, 5);
}

TEST_F(AlignTest, AClosedRectangleExplodesIntoFourExactLines) {
  // With this zoom and origin a trip through screen coordinates would disturb the last digits, so
  // the lines must be built from the stored points.
  gZoom = 0.3;
  gViewOriginX = 0.1;
  const int32_t rect = AddSquareW(1, 1, 10);
  ASSERT_EQ(PolyRec(rect).PointCount, 5);
  // A copy of the record, so the expected corners do not depend on what exploding does to the
  // pools.
  const Tpolygondaten p = PolyRec(rect);
  gCurrentLayer = 2;
  gCurrentUndoStep = 3;
  ExplodePolygonToLines(rect);
  ASSERT_EQ(gObjectCount, 5);
  // Five points give four lines, each from point k to k + 1. The lines take the current layer and
  // undo step, and are appended right behind the rectangle.
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t line = rect + 1 + k;
    ExpectLine(line, p.X[k], p.Y[k], p.X[k + 1], p.Y[k + 1]);
    EXPECT_EQ(LineRec(line).Layer, 2);
    EXPECT_EQ(GetCreatedStep(line), 3);
  }
  EXPECT_TRUE(ObjectExists(rect));  // the callers delete it
}
