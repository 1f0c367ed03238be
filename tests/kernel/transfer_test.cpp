// Attribute transfer: what travels from a source to a target, what only the
// source's own fields carry, the dimension style; and the wall-line
// neighbours of the wall calculation.
#include "attribute_edit_fixture.h"

namespace {

// Picks up the attributes of one object, applies them to another and checks the target's record
// field by field. PickUpAttributes fills a shared store and ApplyPickedAttributes writes from it,
// so one pick-up can serve several targets and a later one replaces it. What arrives depends on
// both kinds: a field that the source's kind lacks leaves the target as it was, or arrives emptied
// for a dimension. The last test leaves the store aside and asks FindAdjacentWallLines for the
// wall lines near three points.
class TransferTest : public AttributeEditTest {
 protected:
  // The mode is set after the base set-up, so that the base cannot overwrite it.
  void SetUp() override {
    AttributeEditTest::SetUp();
    gDrawingMode = 140;
  }
};

TEST_F(TransferTest, TargetTakesOnlyWhatTheSourceHas) {
  const int32_t markedLine = NewLine(0, 0, 1, 1);
  LineRec(markedLine).LineStart = 3;
  LineRec(markedLine).LineEnd = 4;
  const int32_t circle = NewArc(0, 0, 5, 5, 0, 360, -101);
  ArcRec(circle).Colour = 0x0000FF;
  ArcRec(circle).Pen = 5;
  ArcRec(circle).Fill.HatchName = "Kies";
  const int32_t target = NewLine(5, 5, 6, 6);
  const int32_t hatchedPoly = NewSquare(0, 0, 10, -101);
  PolyRec(hatchedPoly).Fill.HatchName = "Ziegel";
  PolyRec(hatchedPoly).Fill.FillColour = 0x00FF00;

  PickUpAttributes(markedLine);
  // This second pick-up has to replace the first completely: the markers 3 and 4 of the line must
  // not reach the target along with the circle's colour and pen.
  PickUpAttributes(circle);
  ApplyPickedAttributes(target);
  EXPECT_EQ(LineRec(target).Colour, 0x0000FF);
  EXPECT_EQ(LineRec(target).Pen, 5);
  EXPECT_EQ(LineRec(target).LineStyle, 1) << "a line takes no filled style";
  EXPECT_EQ(LineRec(target).LineStart, 0) << "a circle carries no line-end markers";
  EXPECT_EQ(LineRec(target).LineEnd, 0);

  // A line carries no fill: the hatched polygon keeps its hatch and fill.
  PickUpAttributes(markedLine);
  ApplyPickedAttributes(hatchedPoly);
  EXPECT_EQ(PolyRec(hatchedPoly).Fill.HatchName, "Ziegel");
  EXPECT_EQ(PolyRec(hatchedPoly).Fill.FillColour, 0x00FF00);
  EXPECT_EQ(PolyRec(hatchedPoly).LineStyle, 1) << "the line's style";
  // The same pick-up is applied a second time. The markers arrive now because the source is a
  // line.
  ApplyPickedAttributes(target);
  EXPECT_EQ(LineRec(target).LineStart, 3);
  EXPECT_EQ(LineRec(target).LineEnd, 4);
}

TEST_F(TransferTest, FillTravelsBetweenShapesInBothDirections) {
  const int32_t filled = NewSquare(0, 0, 10, -101);
  Tpolygondaten& f = PolyRec(filled);
  f.Fill.HatchName = "Kies";
  f.Fill.HatchAngle = 45;
  f.Fill.FillColour = 0x123456;
  f.Fill.Outline = 1;
  f.Fill.TextureNumber = 2;
  f.Fill.Alpha = 80;
  const int32_t circle = NewArc(0, 0, 5, 5);
  PickUpAttributes(filled);
  ApplyPickedAttributes(circle);
  const tbogendaten& c = ArcRec(circle);
  EXPECT_EQ(c.LineStyle, -101);
  EXPECT_EQ(c.Fill.HatchName, "Kies");
  EXPECT_FLOAT_EQ(c.Fill.HatchAngle, 45);
  EXPECT_EQ(c.Fill.FillColour, 0x123456);
  EXPECT_EQ(c.Fill.Outline, 1);
  EXPECT_EQ(c.Fill.TextureNumber, 2);
  EXPECT_EQ(c.Fill.Alpha, 80);

  // A plain square does have fill fields, they are just empty. Its empty hatch name therefore
  // travels and clears "Kies", unlike a line, which leaves the target's fill alone.
  const int32_t plain = NewSquare(20, 0, 10, 3);
  PickUpAttributes(plain);
  ApplyPickedAttributes(filled);
  EXPECT_EQ(PolyRec(filled).LineStyle, 3);
  EXPECT_EQ(PolyRec(filled).Fill.HatchName, "");
}

TEST_F(TransferTest, DimensionStyleTravelsAndOtherPickUpsEmptyIt) {
  const int32_t source = NewDimension();
  DimRec(source).Style.TextPosition = 2;
  DimRec(source).Style.Decimals = 3;
  DimRec(source).Style.Terminator = 1;
  DimRec(source).Style.FontName = "Courier";
  DimRec(source).Colour = 0x0000FF;
  const int32_t target = NewDimension();
  // These two fields are set on the target only and must survive the transfer, although the rest
  // of the style is overwritten.
  DimRec(target).Style.TextBefore = "ca.";
  DimRec(target).Style.TextFlags = 16;
  PickUpAttributes(source);
  ApplyPickedAttributes(target);
  EXPECT_EQ(DimRec(target).Style.TextPosition, 2);
  EXPECT_EQ(DimRec(target).Style.Decimals, 3);
  EXPECT_EQ(DimRec(target).Style.Terminator, 1);
  EXPECT_EQ(DimRec(target).Style.FontName, "Courier");
  EXPECT_EQ(DimRec(target).Colour, 0x0000FF);
  EXPECT_EQ(DimRec(target).Style.TextBefore, "ca.");
  EXPECT_EQ(DimRec(target).Style.TextFlags, 16);

  const int32_t other = NewDimension();
  // The colour changes after "other" was created and before the text is, so green on "other" at
  // the end comes from the text.
  gCurrentColour = 0x00FF00;
  const int32_t text = NewText("x");
  PickUpAttributes(source);
  PickUpAttributes(text);
  ApplyPickedAttributes(other);
  EXPECT_EQ(DimRec(other).Style.Decimals, 0) << "the text pick-up emptied the dimension part";
  EXPECT_EQ(DimRec(other).Colour, 0x00FF00);
}

TEST_F(TransferTest, FlowTextAttributesTravelButNotTheLines) {
  const int32_t source = NewFlowText("Quelle", 5.0f, 60.0f);
  FlowRec(source).Alignment = 2;
  FlowRec(source).LineSpacing = 150;
  FlowRec(source).SecondColour = 0x00FFFF;
  // Height, width and line differ from the source, so a field that is not carried over shows.
  const int32_t target = NewFlowText("Ziel", 2.5f, 30.0f);
  PickUpAttributes(source);
  ApplyPickedAttributes(target);
  EXPECT_FLOAT_EQ(FlowRec(target).FontHeight, 5.0f);
  EXPECT_FLOAT_EQ(FlowRec(target).BoxWidth, 60.0f);
  EXPECT_EQ(FlowRec(target).Alignment, 2);
  EXPECT_EQ(FlowRec(target).LineSpacing, 150);
  EXPECT_EQ(FlowRec(target).SecondColour, 0x00FFFF);
  EXPECT_EQ(FlowRec(target).Lines.Line(1), "Ziel");
}

TEST_F(TransferTest, AdjacentWallLinesEndingPassingAndLeftOut) {
  // Makes an ordinary line and then turns it into a wall line by changing its kind; the line
  // record stays in use.
  auto wall = [](double x1, double y1, double x2, double y2, uint8_t layer = 1) {
    const int32_t i = NewLine(x1, y1, x2, y2);
    gObjectKind[i] = kKindWallOutline;
    SetLayer(i, layer);
    return i;
  };
  NewLine(0, 0, 100, 0);  // a plain line is never a wall line
  const int32_t ending = wall(0, 0, 0, 50);
  const int32_t passing = wall(10, 100, 50, 100);
  // Only 0.3 from the second search point (30, 100.5), while the passing line is 0.5 away, so it
  // would win if layers were ignored.
  wall(10, 100.2, 50, 100.2, 2);  // nearer, but on another layer
  const int32_t hidden = wall(10, 100.1, 50, 100.1);
  // This line is 0.4 from the search point, also nearer than the passing one. The created step of
  // -1 takes it out of the search.
  gCreatedStep[hidden] = -1;
  const int32_t none[6] = {};
  // Starting at -1 tells a written 0, which means no neighbour, from a result that was never set.
  int32_t r1 = -1, r2 = -1, r3 = -1;

  gMergeWallThickness = 3.0;
  // The first point is about 0.07 from the end (0, 50). The second is 0.5 beside a line that runs
  // past it, within a third of the thickness, 1.0. Nothing is near (500, 500).
  FindAdjacentWallLines(1, none, 0.05, 49.95, 30, 100.5, 500, 500, r1, r2, r3);
  EXPECT_EQ(r1, ending);
  EXPECT_EQ(r2, passing);
  EXPECT_EQ(r3, 0);

  gMergeWallThickness = 1.2;  // a third is 0.4: 0.5 is too far
  FindAdjacentWallLines(1, none, 0.05, 49.95, 30, 100.5, 500, 500, r1, r2, r3);
  EXPECT_EQ(r2, 0);

  gMergeWallThickness = 3.0;
  // Unused places hold 0, which is no object number. Leaving out one line must not disturb the
  // result for the second point.
  const int32_t leaveOut[6] = {ending, 0, 0, 0, 0, 0};
  FindAdjacentWallLines(1, leaveOut, 0.05, 49.95, 30, 100.5, 500, 500, r1, r2, r3);
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, passing);
}

}  // namespace
