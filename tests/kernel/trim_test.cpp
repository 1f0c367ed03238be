// Trimming, fillets and chamfers, and the object intersections they use.
#include <cmath>

#include "attribute_edit_fixture.h"
#include "kernel/texts.h"
#include "tools/snap.h"

namespace {

// Draws lines, arcs and polygons, marks two of them as clicked and runs the trim, fillet, chamfer
// and rotate commands on them. Pick sets the two object numbers and click points the commands
// read, and the trim settings are globals set before the call. A command may leave its result
// under another number, so the tests mostly read gCurrentObject and gSecondObject afterwards
// instead of the numbers they created. A command that finds no crossing must leave the undo step
// unchanged. The intersection routines are also called directly and report through the
// gIntersection globals.
class TrimTest : public AttributeEditTest {
 protected:
  void Pick(int32_t first, double fx, double fy, int32_t second, double sx, double sy) {
    gCurrentObject = first;
    gSecondObject = second;
    gFirstPickX = fx;
    gFirstPickY = fy;
    gSecondPickX = sx;
    gSecondPickY = sy;
  }
  static void ExpectLineNear(int32_t i, double x1, double y1, double x2, double y2) {
    const TLineRecord& r = LineRec(i);
    EXPECT_NEAR(r.X1, x1, 1e-6);
    EXPECT_NEAR(r.Y1, y1, 1e-6);
    EXPECT_NEAR(r.X2, x2, 1e-6);
    EXPECT_NEAR(r.Y2, y2, 1e-6);
  }
  // The order of the ends counts: a line with the right points but swapped ends fails. The
  // expected values therefore also fix which end a command writes first.
  static void ExpectLine(int32_t i, double x1, double y1, double x2, double y2) {
    const TLineRecord& r = LineRec(i);
    EXPECT_NEAR(r.X1, x1, 1e-9);
    EXPECT_NEAR(r.Y1, y1, 1e-9);
    EXPECT_NEAR(r.X2, x2, 1e-9);
    EXPECT_NEAR(r.Y2, y2, 1e-9);
  }
};

TEST_F(TrimTest, TrimLinesCutsOrExtendsOnTheClickedSide) {
  struct Case {
    double cutX, clickX;
    double x1, x2;
  };
  // The first case extends the line from 10 to 15. The other two cut at 5, and the click decides
  // which piece stays: at 2 the left one, 0 to 5, at 8 the right one, 5 to 10.
  for (const Case c : {Case{15, 2, 0, 15}, Case{5, 2, 0, 5}, Case{5, 8, 5, 10}}) {
    ClearDrawing();
    const int32_t line = NewLine(0, 0, 10, 0);
    const int32_t cutter = NewLine(c.cutX, -5, c.cutX, 5);
    Pick(line, c.clickX, 0, cutter, c.cutX, 1);
    const int8_t step = gCurrentUndoStep;
    TrimLines();
    EXPECT_EQ(gCurrentUndoStep, step + 1);
    ExpectLine(gCurrentObject, c.x1, 0, c.x2, 0);
    ExpectLine(gSecondObject, c.cutX, -5, c.cutX, 5);
    UndoStep();
    // The original may stand under another number than the trimmed line, so it is searched for
    // among the objects that exist after the undo. The cutter starts at y = -5 and is excluded by
    // number as well. If nothing is found, 0 remains.
    int32_t existing = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && i != gSecondObject && gObjectKind[i] == kKindLine &&
          LineRec(i).Y1 == 0)
        existing = i;
    ExpectLine(existing, 0, 0, 10, 0);
  }
}

TEST_F(TrimTest, TrimBothLinesAndACrossingAtTheWorldOrigin) {
  const int32_t a = NewLine(-10, 0, -2, 0);
  const int32_t b = NewLine(0, -10, 0, -3);
  // With this setting the second line is changed too, here extended from y = -3 to 0. In the test
  // above the cutter keeps its length.
  gTrimBoth = 1;
  Pick(a, -5, 0, b, 0, -5);
  TrimLines();
  EXPECT_TRUE(responder.Messages().empty()) << "a crossing at (0, 0) is a crossing";
  ExpectLine(gCurrentObject, -10, 0, 0, 0);
  ExpectLine(gSecondObject, 0, -10, 0, 0);
}

TEST_F(TrimTest, ParallelLinesShowTheMessageAndOpenNoStep) {
  const int32_t a = NewLine(0, 0, 10, 0);
  const int32_t b = NewLine(0, 5, 10, 5);
  // Each command has to report the parallel pair itself, which makes three messages, and none may
  // open an undo step before it has found the crossing.
  for (void (*operation)() : {TrimLines, FilletLines, ChamferLines}) {
    Pick(a, 2, 0, b, 2, 5);
    operation();
  }
  EXPECT_EQ(gCurrentUndoStep, 1);
  ASSERT_EQ(responder.Messages().size(), 3u);
  EXPECT_EQ(responder.Messages()[0].text,
            "Die gewählte Funktion kann bei parallel verlaufenden Linien nicht angewendet werden.");
  EXPECT_EQ(responder.Messages()[0].type, platform::MsgType::Error);
  ExpectLine(a, 0, 0, 10, 0);
}

TEST_F(TrimTest, FilletOfPerpendicularLinesTouchesAtTheRadius) {
  // Corner S = (10, 10); the first line runs right, the second up.
  const int32_t first = NewLine(10, 10, 30, 10);
  // Takes the number after the first line. An arc found at first + 1 must therefore have been
  // inserted there, moving the later objects up, and not appended at the end.
  const int32_t other = NewLine(50, 50, 60, 60);
  const int32_t second = NewLine(10, 10, 10, -10);
  (void)other;
  Pick(first, 25, 10, second, 10, -5);
  FilletLines();
  EXPECT_EQ(gCurrentUndoStep, 2);
  EXPECT_EQ(gIntersectionX, 10);
  EXPECT_EQ(gIntersectionY, 10);
  ExpectLine(first, 10, 10, 30, 10);  // "keine Linie trimmen"
  ASSERT_EQ(gObjectKind[first + 1], kKindArc) << "the arc follows the first line";
  const tbogendaten& arc = ArcRec(first + 1);
  // The centre lies 5 to the right of the corner and 5 above it, so the arc touches the lines at
  // (15, 10) and (10, 5).
  EXPECT_NEAR(arc.CentreX, 15, 1e-6);
  EXPECT_NEAR(arc.CentreY, 5, 1e-6);
  EXPECT_NEAR(arc.Radius1, 5, 1e-6);
  EXPECT_TRUE(ObjectExists(first + 1));
  EXPECT_EQ(gCreatedStep[first + 1], gCurrentUndoStep);

  // Both trimmed: each line ends 5 from the corner.
  ClearDrawing();
  const int32_t a = NewLine(10, 10, 30, 10);
  const int32_t b = NewLine(10, 10, 10, -10);
  gFilletTrim = 2;
  gAdoptProperties = true;
  // Only the first line is coloured, so the arc's colour shows that the properties come from it.
  // The current colour may change only while the arc is being made.
  LineRec(a).Colour = 0x0000FF;
  Pick(a, 25, 10, b, 10, -5);
  FilletLines();
  // The far end comes first and the cut end second, the reverse of how the line was drawn.
  ExpectLine(gCurrentObject, 30, 10, 15, 10);
  ExpectLine(gSecondObject, 10, -10, 10, 5);
  EXPECT_EQ(ArcRec(gCurrentObject + 1).Colour, 0x0000FF) << "\"Eigenschaften übernehmen\"";
  EXPECT_EQ(gCurrentColour, 0) << "the current colour comes back";
}

TEST_F(TrimTest, ChamferCutsLengthOverRootTwoAlongEachLine) {
  const int32_t a = NewLine(10, 10, 30, 10);
  const int32_t b = NewLine(10, 10, 10, -10);
  gChamferTrim = 1;
  Pick(a, 25, 10, b, 10, -5);
  ChamferLines();
  // Cutting c, about 3.54, off each leg of the right angle makes the chamfer itself 5 long. With
  // gChamferTrim at 1 only the first line is shortened.
  const double c = 5 / std::sqrt(2.0);
  ExpectLine(gCurrentObject, 30, 10, 10 + c, 10);
  ExpectLine(gSecondObject, 10, 10, 10, -10);
  ASSERT_EQ(gObjectKind[gCurrentObject + 1], kKindLine);
  ExpectLine(gCurrentObject + 1, 10 + c, 10, 10, 10 - c);
  EXPECT_NEAR(std::hypot(c, c), 5.0, 1e-9);
}

TEST_F(TrimTest, LineThroughCircleGivesTwoCrossingsAndFullCircleInMode106) {
  const int32_t line = NewLine(-20, 3, 20, 3);
  const int32_t circle = NewArc(0, 0, 5, 5);
  IntersectLineWithArc(line, circle);
  ASSERT_EQ(gIntersectionCount, 2);
  // At y = 3 a circle of radius 5 is crossed at x = -4 and x = 4. The order of the two points is
  // left open, and x gets a wider tolerance than y.
  EXPECT_NEAR(std::fabs(gIntersectionPoint1X), 4, 0.01);
  EXPECT_NEAR(gIntersectionPoint1Y, 3, 1e-9);
  EXPECT_NEAR(gIntersectionPoint1X + gIntersectionPoint2X, 0, 0.02);

  // A quarter arc (0..90, the upper right) meets the line y = 3 only once in
  // its span; as a full circle twice.
  const int32_t quarter = NewArc(0, 0, 5, 5, 0, 90);
  const int32_t below = NewLine(-20, 3, 20, 3);
  // The crossings lie at about 216.9 and 323.1 degrees, since asin(3 / 5) is 36.9.
  IntersectLineWithArc(below, quarter);
  EXPECT_EQ(gIntersectionCount, 0) << "y = +3 lies below the centre, outside 0..90";
  // In this mode the arc's own span is ignored and the angles are reported as 0 to 360, so both
  // crossings count.
  gDrawingMode = 106;
  IntersectLineWithArc(below, quarter);
  EXPECT_EQ(gIntersectionCount, 2);
  EXPECT_EQ(gArcStartAngle, 0);
  EXPECT_EQ(gArcEndAngle, 360);
}

TEST_F(TrimTest, TrimLineAtArcTakesTheNearerCrossingAndMissingOpensNoStep) {
  const int32_t line = NewLine(-20, 2, -10, 2);
  const int32_t circle = NewArc(0, 0, 5, 5);
  const int32_t far = NewLine(-20, 50, -10, 50);
  // The line at y = 50 passes far above or below a circle of radius 5, so even its extension has
  // no crossing.
  Pick(far, -15, 50, circle, 0, 5);
  TrimLineAtArc();
  EXPECT_EQ(gCurrentUndoStep, 1);
  ExpectLine(far, -20, 50, -10, 50);

  Pick(line, -15, 2, circle, 0, 5);
  TrimLineAtArc();
  EXPECT_EQ(gCurrentUndoStep, 2);
  const TLineRecord& r = LineRec(gCurrentObject);
  EXPECT_EQ(r.X1, -20);
  // The crossings are at x = -4.58 and x = 4.58; the line ends at -10, so the left one is nearer.
  EXPECT_NEAR(r.X2, -std::sqrt(21.0), 0.01) << "extended to the nearer crossing";
}

TEST_F(TrimTest, TrimLineAtPolygonKeepsThePieceBetweenTheCrossings) {
  const int32_t square = NewSquare(0, 0, 10);
  const int32_t line = NewLine(-5, 5, 20, 5);
  const int32_t level = NewLine(-5, 0, 20, 0);
  IntersectLineWithCurve(level, square);
  EXPECT_EQ(gIntersectionCount, 2) << "the parallel edge gives none, the sides cross at y = 0";
  // The click at x = 4 lies between the crossings at 0 and 10, so both ends of the line are cut
  // off.
  Pick(line, 4, 5, square, 0, 0);
  TrimLineAtCurve();
  ExpectLine(gCurrentObject, 10, 5, 0, 5);
}

TEST_F(TrimTest, TrimArcsKeepsTheClickedPartAndTheCoordinateRotation) {
  const int32_t a = NewArc(0, 0, 10, 10);
  const int32_t b = NewArc(11, 0, 10, 10);
  // A value other than 0 shows whether the command puts the rotation back after its work.
  gCoordinateRotation = 15.0f;
  gArcTrimBoth = 1;
  // Crossings at (5.5, -8.35) and (5.5, 8.35); click a on its left, b on its right.
  Pick(a, -10, 0, b, 21, 0);
  TrimArcs();
  EXPECT_EQ(gCoordinateRotation, 15.0f);
  const tbogendaten& ra = ArcRec(gCurrentObject);
  const tbogendaten& rb = ArcRec(gSecondObject);
  // acos(5.5 / 10) is 56.6 degrees, so the crossings on a are at 56.6 and 303.4. On b they are at
  // 236.6 and 123.4; the end angle is written as 123.4 + 360 = 483.4 to stay above the start.
  EXPECT_NEAR(ra.StartAngle, 56.6, 0.5);
  EXPECT_NEAR(ra.EndAngle, 303.4, 0.5);
  EXPECT_NEAR(rb.StartAngle, 236.6, 0.5);
  EXPECT_NEAR(rb.EndAngle, 483.4, 0.5) << "b keeps its right part, through 0 degrees";

  // Far apart: no crossings, a moment for the window, nothing changed.
  const int32_t far = NewArc(500, 500, 5, 5);
  IntersectArcs(a, far);
  EXPECT_EQ(gIntersectionCount, 0);
  EXPECT_EQ(host.pauses, std::vector<int>{10});
}

TEST_F(TrimTest, TrimArcAtLineKeepsTheUsersCircleSetting) {
  const int32_t circle = NewArc(0, 0, 10, 10);
  const int32_t line = NewLine(-20, 5, 20, 5);
  gDrawingMode = 106;
  gArcTrimBoth = 0;
  Pick(circle, 0, -10, line, 0, 5);
  TrimArcAtLine();
  EXPECT_EQ(gArcTrimBoth, 0);
  const tbogendaten& r = ArcRec(gCurrentObject);
  // Crossings at angles 330 and 210 (y = +5 is below); the click is on top.
  EXPECT_NEAR(r.StartAngle, 330, 1);
  // 570 is 210 + 360. The click at 90 degrees, or 450, lies inside 330 to 570, so the upper part
  // is the one kept.
  EXPECT_NEAR(r.EndAngle, 570, 1);
}

TEST_F(TrimTest, RotateSelectionOntoLineTurnsTheFirstLineIntoTheSecondsDirection) {
  const int32_t first = NewLine(10, 10, 30, 10);
  const int32_t second = NewLine(10, 10, 10, -10);
  Select({first});
  Pick(first, 25, 10, second, 10, -5);
  // The lines share the corner (10, 10), which stays in place while the selected line turns a
  // quarter upwards.
  RotateSelectionOntoLine(10, -5);
  EXPECT_EQ(gCurrentUndoStep, 2);
  ExpectLineNear(gCurrentObject, 10, 10, 10, -10);
  EXPECT_EQ(host.fullRedraws, 1);

  const int32_t p1 = NewLine(0, 50, 10, 50);
  const int32_t p2 = NewLine(0, 60, 10, 60);
  Pick(p1, 5, 50, p2, 5, 60);
  RotateSelectionOntoLine(5, 60);
  EXPECT_EQ(gCurrentUndoStep, 2) << "parallel lines: nothing";
}

}  // namespace
