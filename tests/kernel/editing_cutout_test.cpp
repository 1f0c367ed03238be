// Copying and cutting out the contents of a frame.
#include <algorithm>

#include "editing_transform_fixture.h"

// Tests copying and cutting out what lies inside a rectangle. A test builds objects with the
// fixture's helpers, runs one of the two wrappers, and then looks up the pieces by the undo step
// they were created in. This works because both wrappers open a new step first, so objects set up
// earlier carry an older step and are not taken for pieces. The expected order of the pieces is
// the order of the object table, and the selection flags are checked along with the geometry.
class CutOutTest : public TransformTest {
 protected:
  // As the commands do: a new undo step, then the operation.
  static void CopyFrame(double l, double t, double r, double b) {
    BeginUndoStep();
    CopyFrameContents(l, t, r, b);
  }
  static void CutFrame(double l, double t, double r, double b) {
    BeginUndoStep();
    CutFrameContents(l, t, r, b);
  }
  // The existing objects created in the current step, in table order.
  static std::vector<int32_t> NewObjects() {
    // The table counts from 1 and still holds the entries of deleted objects, so existence has to
    // be tested before the step.
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetCreatedStep(i) == gCurrentUndoStep) out.push_back(i);
    return out;
  }
  static int32_t ExistingCount() {
    int32_t n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }
};

TEST_F(CutOutTest, CopyingTakesTheInsidePieceOfACrossingLine) {
  // Pen 7 and style 3 are set only while the line is made. Both are changed again before the copy,
  // so the piece can have them from its source alone and not from the current settings.
  gCurrentPen = 7;
  gCurrentLineStyle = 3;
  ASSERT_TRUE(AddLine(0x0000FF, -50, 50, 150, 50));
  gCurrentLineStyle = 1;
  const int32_t line = gObjectCount;
  StampNewObject(line);
  Select(line);
  gCurrentPen = 1;
  CopyFrame(0, 0, 100, 100);
  ASSERT_EQ(NewObjects().size(), 1u);
  const int32_t piece = NewObjects()[0];
  // The line runs at y = 50 from x = -50 to 150 and crosses the frame at x = 0 and x = 100, which
  // become the ends of the piece.
  ExpectLine(piece, 0, 50, 100, 50);
  EXPECT_EQ(LineRec(piece).Pen, 7);
  EXPECT_EQ(LineRec(piece).LineStyle, 3);
  EXPECT_EQ(LineRec(piece).Colour, 0x0000FF);
  // The selection passes from the source line to its piece.
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{piece});
  ExpectLine(line, -50, 50, 150, 50);
  EXPECT_TRUE(ObjectExists(line));
}

TEST_F(CutOutTest, CuttingReplacesACrossingLineAndOneUndoRestoresIt) {
  const int32_t line = Select(AddLineW(-50, 50, 150, 50));
  CutFrame(0, 0, 100, 100);
  EXPECT_FALSE(ObjectExists(line));
  const std::vector<int32_t> pieces = NewObjects();
  // A cut also keeps what lies outside: the line is split at x = 0 and x = 100 into three new
  // objects, and the old one is deleted.
  ASSERT_EQ(pieces.size(), 3u);
  ExpectLine(pieces[0], 100, 50, 150, 50);  // right
  ExpectLine(pieces[1], -50, 50, 0, 50);    // left
  ExpectLine(pieces[2], 0, 50, 100, 50);    // inside
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{pieces[2]});
  UndoStep();
  // One undo takes away all three pieces and brings back the line under its old number, because
  // deletion and creation share one step.
  EXPECT_EQ(ExistingCount(), 1);
  EXPECT_TRUE(ObjectExists(line));
  ExpectLine(line, -50, 50, 150, 50);
}

// Objects that do not reach into the frame stay as they are: no pieces.
TEST_F(CutOutTest, CuttingLeavesObjectsOutsideTheFrameWhole) {
  const int32_t outside = Select(AddLineW(200, 200, 300, 300));
  const int32_t touching = AddLineW(100, 100, 200, 100);  // on the corner only
  AddSquareW(500, 500, 10);
  // This line is not selected and is cut all the same: for lines the frame decides, not the
  // selection.
  const int32_t inside = AddLineW(10, 10, 20, 20);
  CutFrame(0, 0, 100, 100);
  EXPECT_TRUE(ObjectExists(outside));
  EXPECT_TRUE(ObjectExists(touching));
  EXPECT_EQ(gSelected[outside], 1);
  EXPECT_FALSE(ObjectExists(inside));
  // Only the line wholly inside is replaced, by a new object with the same coordinates. The line
  // meeting the frame just at (100, 100) counts as outside.
  ASSERT_EQ(NewObjects().size(), 1u);
  ExpectLine(NewObjects()[0], 10, 10, 20, 20);
}

TEST_F(CutOutTest, AFilledPolygonPieceKeepsItsFillAndPlace) {
  gZoom = 0.3;
  gViewOriginX = 0.1;
  gCurrentPen = 9;
  // The square only supplies a polygon record made with pen 9; its points are overwritten below.
  const int32_t poly = AddSquareW(0, 0, 1);
  // World points that are no whole number of pixels at this zoom.
  const double exact = 20.123456789;
  // The outline spans x from -50 to 50 and y from about 20.12 to 120.12, so the frame leaves x
  // from 0 to 50 and y from about 20.12 to 100.
  Points({{-50, exact}, {50, exact}, {50, exact + 100}, {-50, exact + 100}, {-50, exact}});
  SetPolygonPoints(poly, gPointCount);
  SetHatchName(poly, "ANSI31");
  SetHatchAngle(poly, 30);
  SetFillColour(poly, 0x00FF00);
  gCurrentPen = 1;
  gCurrentColour = 0x0000FF;
  CopyFrame(0, 0, 100, 100);
  ASSERT_EQ(NewObjects().size(), 1u);
  const Tpolygondaten& p = PolyRec(NewObjects()[0]);
  EXPECT_EQ(p.LineStyle, -1);
  EXPECT_EQ(p.Fill.HatchName, "ANSI31");
  EXPECT_EQ(p.Fill.HatchAngle, 30);
  EXPECT_EQ(p.Fill.FillColour, 0x00FF00);
  EXPECT_EQ(p.Pen, 9);
  EXPECT_EQ(p.Colour, 0);
  // Four corners and the repeated first point make at least five.
  ASSERT_GE(p.PointCount, 5);
  EXPECT_EQ(p.X[p.PointCount - 1], p.X[0]);  // closed
  EXPECT_EQ(p.Y[p.PointCount - 1], p.Y[0]);
  double minX = 1e9, maxX = -1e9, minY = 1e9;
  for (std::size_t k = 0; k < p.PointCount; ++k) {
    minX = std::min(minX, p.X[k]);
    maxX = std::max(maxX, p.X[k]);
    minY = std::min(minY, p.Y[k]);
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 50);
  // Compared without tolerance: a detour through whole pixels at zoom 0.3 would shift this value.
  EXPECT_EQ(minY, exact);
}

TEST_F(CutOutTest, AFilledCircleInsideBecomesAPolygonOfFiveDegreeSteps) {
  const int32_t circle = Select(AddArcW(50, 50, 10, 0, 360, -1));
  CutFrame(0, 0, 100, 100);
  EXPECT_FALSE(ObjectExists(circle));
  ASSERT_EQ(NewObjects().size(), 1u);
  const int32_t piece = NewObjects()[0];
  EXPECT_EQ(gObjectKind[piece], kKindPolygon);
  EXPECT_EQ(PolyRec(piece).LineStyle, -1);
  const Tpolygondaten& p = PolyRec(piece);
  ASSERT_EQ(p.PointCount, 73);  // 72 points 5 degrees apart, closed
  // Index k stops one short of the last point because k + 1 is read as well; the 72 chords checked
  // include the closing one.
  for (std::size_t k = 0; k + 1 < p.PointCount; ++k) {
    EXPECT_NEAR(std::hypot(p.X[k] - 50, p.Y[k] - 50), 10, 1e-9);
    // A chord over 5 degrees is 2 * r * sin(2.5 degrees), here about 0.872 for radius 10.
    EXPECT_NEAR(std::hypot(p.X[k + 1] - p.X[k], p.Y[k + 1] - p.Y[k]),
                20 * std::sin(2.5 * M_PI / 180), 1e-9);
  }
}

// An unfilled outline is cut as a line: its pieces follow the outline and
// gain no edges along the frame.
TEST_F(CutOutTest, AnUnfilledOutlineGetsNoBorderEdges) {
  // Followed point by point, the outline enters at (0, 50), turns at (50, 50) and leaves at (50,
  // 100). It comes back at (100, 80) and ends at (50, 80). That gives one piece of three points
  // and one of two.
  const int32_t open = AddPolygonW({{-10, 50}, {50, 50}, {50, 150}, {150, 150}, {150, 80}, {50, 80}});
  CopyFrame(0, 0, 100, 100);
  const std::vector<int32_t> pieces = NewObjects();
  ASSERT_EQ(pieces.size(), 2u);
  const Tpolygondaten& a = PolyRec(pieces[0]);
  ASSERT_EQ(a.PointCount, 3);
  EXPECT_EQ(a.X[0], 0);
  EXPECT_EQ(a.X[1], 50);
  EXPECT_EQ(a.Y[2], 100);
  const Tpolygondaten& b = PolyRec(pieces[1]);
  ASSERT_EQ(b.PointCount, 2);
  EXPECT_EQ(b.X[0], 100);
  EXPECT_EQ(b.Y[0], 80);
  EXPECT_EQ(b.X[1], 50);
  EXPECT_EQ(b.Y[1], 80);
  ASSERT_TRUE(ObjectExists(open));

  // A closed unfilled outline wholly inside stays whole, closing edge included.
  ClearDrawing();
  AddPolygonW({{10, 10}, {20, 10}, {20, 20}, {10, 10}});
  CopyFrame(0, 0, 100, 100);
  ASSERT_EQ(NewObjects().size(), 1u);
  // The three corners and the repeated first point; losing the last one would open the outline.
  EXPECT_EQ(PolyRec(NewObjects()[0]).PointCount, 4);
}

TEST_F(CutOutTest, InvisibleAndUnsupportedObjectsYieldNothing) {
  // The fixed line and the wall outline both lie inside the frame, so their position is not the
  // reason that they yield no piece.
  const int32_t fixed = AddLineW(10, 10, 20, 20);
  SetFixed(fixed, 1);
  ASSERT_TRUE(AddWallOutlineLine(0, 10, 10, 30, 30));
  StampNewObject(gObjectCount);
  const int32_t wall = Select(gObjectCount);
  const int32_t other = Select(AddLineW(500, 500, 600, 600));
  CutFrame(0, 0, 100, 100);
  EXPECT_TRUE(NewObjects().empty());
  EXPECT_TRUE(ObjectExists(fixed));
  EXPECT_TRUE(ObjectExists(wall));
  // Neither object was replaced, so both stay selected.
  EXPECT_EQ(gSelected[other], 1);
  EXPECT_EQ(gSelected[wall], 1);
}

TEST_F(CutOutTest, SelectedTextsAreCopiedWholeOnce) {
  // Texts are picked by selection, not by the frame: the selected one far outside is replaced by a
  // copy, the unselected one inside is left alone.
  const int32_t text = Select(AddTextW(500, 500, 5, 0));
  const int32_t unselected = AddTextW(10, 10, 5, 0);
  CutFrame(0, 0, 100, 100);
  EXPECT_FALSE(ObjectExists(text));
  EXPECT_TRUE(ObjectExists(unselected));
  ASSERT_EQ(NewObjects().size(), 1u);
  // The copy keeps its position outside the frame, since texts are not clipped.
  EXPECT_EQ(TextRec(NewObjects()[0]).X, 500);
  EXPECT_EQ(gSelected[NewObjects()[0]], 1);
}
