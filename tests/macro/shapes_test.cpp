// The current point, the user coordinates and the shape commands.
#include "drawing_fixture.h"

namespace {

using MacroShapeTest = MacroDrawingTest;

TEST_F(MacroShapeTest, UserCoordinatesBecomeWorldCoordinates) {
  MetresAtScale100();
  Run("1 2 MOVETO");
  // At 1:100 a metre is 10 mm on the sheet, so 1 becomes 10 from an origin at 20, giving 30. User
  // y points up and sheet y down: 2 becomes 277 - 20 = 257.
  EXPECT_DOUBLE_EQ(gMacroPointX, 30.0);
  EXPECT_DOUBLE_EQ(gMacroPointY, 257.0);
  EXPECT_TRUE(messages_.Texts().empty());
  // The current point outlives the run: the next one starts there.
  Run("0.5 0 RMOVETO");
  // RMOVETO adds to the point left by the previous run: 0.5 m is 5 mm, so 30 becomes 35.
  EXPECT_DOUBLE_EQ(gMacroPointX, 35.0);
  EXPECT_DOUBLE_EQ(gMacroPointY, 257.0);
}

TEST_F(MacroShapeTest, PathsAndTheirCurrentPoint) {
  Run("10 0 MOVETO 10 0 RLINETO");
  ASSERT_EQ(Kinds(), std::vector<TObjectKind>{kKindLine});
  const Segment s = LineOf(Objects()[0]);
  EXPECT_DOUBLE_EQ(s.x1, 10);
  EXPECT_DOUBLE_EQ(s.x2, 20);
  EXPECT_DOUBLE_EQ(PointU(), 20);

  ClearDrawing();
  Run("0 0 MOVETO 10 0 LINETO 10 10 LINETO CLOSEPATH");
  ASSERT_EQ(Objects().size(), 3u);
  // CLOSEPATH draws the third line itself, from the last point (10, 10) back to the MOVETO point.
  // User y 10 appears as -10 in the stored line.
  const Segment closing = LineOf(Objects()[2]);
  EXPECT_DOUBLE_EQ(closing.x1, 10);
  EXPECT_DOUBLE_EQ(closing.y1, -10);
  EXPECT_DOUBLE_EQ(closing.x2, 0);
  EXPECT_DOUBLE_EQ(closing.y2, 0);
  EXPECT_DOUBLE_EQ(PointU(), 0);
  EXPECT_DOUBLE_EQ(PointV(), 0);
}

TEST_F(MacroShapeTest, BoxesAreFourLinesOrOnePolygon) {
  Run("0 0 MOVETO 10 5 BOX");
  EXPECT_EQ(Kinds(), std::vector<TObjectKind>(4, kKindLine));
  // BOX leaves the current point at the opposite corner, whereas FBOX below leaves it where it
  // started.
  EXPECT_DOUBLE_EQ(PointU(), 10);
  EXPECT_DOUBLE_EQ(PointV(), 5);

  ClearDrawing();
  Run("0 0 MOVETO 10 5 FBOX");
  ASSERT_EQ(Kinds(), std::vector<TObjectKind>{kKindPolygon});
  EXPECT_DOUBLE_EQ(PointU(), 0);
  EXPECT_DOUBLE_EQ(PointV(), 0);
  // A filled shape: its style is negative, its colour the fill colour.
  const int32_t polygon = Objects()[0];
  EXPECT_EQ(GetLineStyle(polygon), -1);
  int32_t colour = 0;
  GetObjectColour(polygon, colour);
  EXPECT_EQ(colour, 0xFFFFFF);
  // The negative style belongs to the polygon only; the current line style must be back at 1, or
  // later outlines would be drawn filled.
  EXPECT_EQ(gCurrentLineStyle, 1);
}

TEST_F(MacroShapeTest, BoxSidesFollowTheTurnedUserAxes) {
  Run("90 ROTATE 0 0 MOVETO 10 5 BOX");
  ASSERT_EQ(Objects().size(), 4u);
  // The first side runs along the turned x axis: straight up on the sheet.
  const Segment first = LineOf(Objects()[0]);
  EXPECT_NEAR(first.x2 - first.x1, 0, 1e-9);
  // Up on the sheet means falling y, hence -10. The tolerance absorbs the rounding of the turned
  // coordinates.
  EXPECT_NEAR(first.y2 - first.y1, -10, 1e-9);
  EXPECT_FLOAT_EQ(gCoordinateRotation, 90);
  // ROTATE sets the angle rather than adding to it: 0 after 90 gives 0, not 90.
  Run("0 ROTATE");
  EXPECT_FLOAT_EQ(gCoordinateRotation, 0);
}

TEST_F(MacroShapeTest, AreaTakesTheLastPushedPairFirst) {
  Run("0 0 10 0 10 10 3 AREA");
  ASSERT_EQ(Kinds(), std::vector<TObjectKind>{kKindPolygon});
  uint16_t count = 0;
  PolygonToPointBuffer(Objects()[0], count);
  // The operands come off the stack from the top, so after the count 3 the pair 10 10 becomes
  // point 1, stored as (10, -10). The checks read the buffer from index 1.
  EXPECT_DOUBLE_EQ(gPointX[1], 10);
  EXPECT_DOUBLE_EQ(gPointY[1], -10);

  ClearDrawing();
  messages_.Clear();
  // Two points need four numbers and only three are there, so nothing is drawn.
  Run("0 0 10 2 AREA");
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Zuwenig Parameter für AREA"});
}

TEST_F(MacroShapeTest, PointCountsOutsideTheBufferAreRefused) {
  // The sources also lack operands for such counts, yet the message is not "Zuwenig Parameter":
  // the range of the count is judged before the operands are fetched. 70000 would wrap to 4464 in
  // a 16-bit count.
  for (const char* source : {"1 2 -1 AREA", "1 2 70000 SPLINE", "1 2 70000 MEASURE"}) {
    messages_.Clear();
    ClearDrawing();
    Run(source);
    ASSERT_EQ(messages_.Texts().size(), 1u) << source;
    // rfind with position 0 tests only the start of the text, since the command name after it
    // differs from case to case.
    EXPECT_EQ(messages_.Texts()[0].rfind("Schwerer Fehler bei ", 0), 0u) << source;
    EXPECT_TRUE(Objects().empty()) << source;
  }
}

TEST_F(MacroShapeTest, ArcAndArcnGiveTheSameQuarter) {
  // ARCN runs the other way round, so its angles 90 and 0 are stored swapped, as start 0 and end
  // 90, like those of ARC.
  Run("50 50 10 0 90 ARC 50 50 10 90 0 ARCN");
  ASSERT_EQ(Kinds(), std::vector<TObjectKind>(2, kKindArc));
  double cx[2], cy[2], r1[2], r2[2];
  float a1[2], a2[2], rot[2];
  for (int k = 0; k < 2; ++k)
    GetArcData(Objects()[k], cx[k], cy[k], r1[k], r2[k], a1[k], a2[k], rot[k]);
  EXPECT_EQ(a1[0], a1[1]);
  EXPECT_EQ(a2[0], a2[1]);
  EXPECT_FLOAT_EQ(a1[0], 0);
  EXPECT_FLOAT_EQ(a2[0], 90);
  EXPECT_DOUBLE_EQ(cx[0], 50);
  EXPECT_DOUBLE_EQ(cy[0], -50);
  EXPECT_DOUBLE_EQ(r1[0], 10);
}

TEST_F(MacroShapeTest, CirclesEllipsesSplinesAndPies) {
  Run("5 5 MOVETO 3 CIRCLE 3 FCIRCLE 4 2 ELLIPSE 0 0 5 5 10 0 2 SPLINE 1 2 3 4 CURVETO "
      "0 0 5 0 90 PIE");
  EXPECT_EQ(Kinds(), (std::vector<TObjectKind>{kKindArc, kKindArc, kKindArc, kKindSpline,
                                               kKindSpline, kKindArc}));
  const std::vector<int32_t> o = Objects();
  // Objects follow the order of the commands: 0 is CIRCLE, 1 is FCIRCLE and 5 is PIE. The sign of
  // the style separates outlined from filled shapes.
  EXPECT_GT(GetLineStyle(o[0]), 0);
  EXPECT_LT(GetLineStyle(o[1]), 0);
  EXPECT_LT(GetLineStyle(o[5]), 0);
  EXPECT_EQ(gCurrentLineStyle, 1);
  // PIE runs after CURVETO with its centre at 0 0, so this also shows that PIE does not move the
  // current point.
  EXPECT_DOUBLE_EQ(PointU(), 3);  // CURVETO ends at its second point
  EXPECT_DOUBLE_EQ(PointV(), 4);
}

TEST_F(MacroShapeTest, OneUndoRemovesAWholeRun) {
  Run("0 0 MOVETO 10 10 BOX 5 CIRCLE");
  // Four lines of the box and one circle; the second run adds a single line. The first undo
  // therefore takes away one object and the second takes five.
  ASSERT_EQ(Objects().size(), 5u);
  Run("20 20 MOVETO 30 30 LINETO");
  ASSERT_EQ(Objects().size(), 6u);
  UndoStep();
  EXPECT_EQ(Objects().size(), 5u);
  UndoStep();
  EXPECT_TRUE(Objects().empty());
}

// A coordinate or an angle that is no number is error 13: the run ends at
// the command, which leaves its operand, the rotation and the cursor alone.
TEST_F(MacroShapeTest, BadOperandsReportAndStop) {
  const struct {
    const char* source;
    const char* message;
    Stack stack;
  } cases[] = {
      {"0 0 MOVETO x 5 LINETO 1 1 LINETO", "Schwerer Fehler bei LINETO", {"x", "5"}},
      {"30 ROTATE /cursorx 12 DEF /cursory 7 DEF abc ROTATE 1 1 LINETO",
       "Schwerer Fehler bei ROTATE",
       {"abc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ClearDrawing();
    // The rotation outlives a run, so each case starts again from 0.
    gCoordinateRotation = 0.0f;
    messages_.Clear();
    EXPECT_EQ(Run(c.source), c.stack);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(Objects().empty());
  }
  // Checked after the loop, so these are the values the last case left: 30 from its first ROTATE
  // and the cursor variables it defined before the failing one.
  EXPECT_FLOAT_EQ(gCoordinateRotation, 30);
  EXPECT_EQ(Var("cursorx"), "12");
  EXPECT_EQ(Var("cursory"), "7");
}

}  // namespace
