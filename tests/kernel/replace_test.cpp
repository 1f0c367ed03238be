// Replace properties: pens, line styles, construction styles, hatches (with
// the repair of missing ones), colours, font sizes and font names.
#include <algorithm>
#include <cmath>

#include "attribute_edit_fixture.h"

namespace {

// Tests build a few objects in the drawing, select them, run a replacement and read the stored
// records back, so that objects which must change stand beside others which must not. The
// replacements take the old value, the new value and a flag that drops the comparison with the old
// value; most then take flags for the kinds of object concerned. Later calls in a test often build
// on what earlier ones left in the records, so their order matters. Replacements work on the
// selection, but a hatch listed as missing is replaced throughout the drawing.
class ReplaceTest : public AttributeEditTest {};

TEST_F(ReplaceTest, PenSparesConstructionLinesWallLinesAndNegativeArcPens) {
  const int32_t line = NewLine(0, 0, 1, 1);
  const int32_t construction = NewLine(0, 0, 1, 1, 55);
  const int32_t wall = NewLine(0, 0, 2, 2);
  gObjectKind[wall] = kKindWallLine;
  const int32_t arc = NewArc(0, 0, 5, 5);
  const int32_t negativeArc = NewArc(0, 0, 6, 6);
  for (int32_t i : {line, construction, wall}) LineRec(i).Pen = 3;
  ArcRec(negativeArc).Pen = 255;  // -1 as a signed byte
  SelectAll();
  ReplacePen(3, 5, false, true, false, false, false);
  EXPECT_EQ(LineRec(line).Pen, 5);
  EXPECT_EQ(LineRec(construction).Pen, 3);
  EXPECT_EQ(LineRec(wall).Pen, 3);

  // With the flag set the old pen 0 is not compared, yet the arc with the negative pen is still
  // passed over.
  ReplacePen(0, 9, true, false, true, false, false);
  EXPECT_EQ(ArcRec(arc).Pen, 9);
  EXPECT_EQ(ArcRec(negativeArc).Pen, 255);
  // A pen compared as signed: 255 is found by from = 255 (-1).
  ReplacePen(255, 2, false, false, true, false, false);
  EXPECT_EQ(ArcRec(negativeArc).Pen, 2);
}

TEST_F(ReplaceTest, LineStyleIndexesAndConstructionBanks) {
  struct Case {
    uint8_t index;
    int16_t style;
  };
  // The index is a list position, not a style: 0 to 30 lie one below their style, 31 to 79 lie 40
  // below (31 is 71), 80 and 81 are styles 41 and 42, and 82 is 120. The cases sit on the edges of
  // these runs. The new value is an index too, so 1 gives style 2.
  for (const Case c : {Case{0, 1}, Case{30, 31}, Case{31, 71}, Case{79, 119}, Case{80, 41},
                       Case{81, 42}, Case{82, 120}}) {
    const int32_t line = NewLine(0, 0, 1, 1, c.style);
    Select({line});
    ReplaceObjectLineStyle(c.index, 1, false, true, false, false, false);
    EXPECT_EQ(LineRec(line).LineStyle, 2) << "index " << int(c.index);
    gSelected[line] = 0;
  }
  // Index 4 corresponds to style 5, so -5 matches in magnitude only, and even the flag that drops
  // the comparison must not change it.
  const int32_t filled = NewArc(0, 0, 5, 5, 0, 360, -5);
  Select({filled});
  ReplaceObjectLineStyle(4, 1, true, false, true, false, false);
  EXPECT_EQ(ArcRec(filled).LineStyle, -5) << "filled shapes are never changed";
  gSelected[filled] = 0;

  const int32_t s52 = NewLine(0, 0, 1, 1, 52);
  const int32_t s62 = NewArc(0, 0, 5, 5, 0, 360, 62);
  const int32_t s59 = NewLine(0, 0, 1, 1, 59);
  const int32_t s69 = NewLine(0, 0, 1, 1, 69);
  Select({s52, s62, s59, s69});
  // Only the last digit is matched and replaced; the bank of fifties or sixties stays. So 52
  // becomes 55 and 62 becomes 65, while 59 does not match.
  ReplaceConstructionLineStyle(2, 5, false);
  EXPECT_EQ(LineRec(s52).LineStyle, 55);
  EXPECT_EQ(ArcRec(s62).LineStyle, 65);
  EXPECT_EQ(LineRec(s59).LineStyle, 59);
  ReplaceConstructionLineStyle(0, 5, true);
  EXPECT_EQ(LineRec(s59).LineStyle, 55);
  EXPECT_EQ(LineRec(s69).LineStyle, 65);
}

TEST_F(ReplaceTest, SolidFillAsTheValueToReplaceMatchesOnlyUnhatchedShapes) {
  const int32_t solid = NewSquare(0, 0, 10, -1);
  const int32_t hatched = NewSquare(20, 0, 10, -101);
  PolyRec(hatched).Fill.HatchName = "Ziegel()87654321";
  SelectAll();
  ReplaceHatch(kSolidFillHatchText, "Beton", false, false, false, true);
  EXPECT_EQ(PolyRec(solid).Fill.HatchName, "Beton()12345678");
  EXPECT_EQ(PolyRec(hatched).Fill.HatchName, "Ziegel()87654321");

  // The old hatch is given without its bracketed suffix, so "Ziegel" has to find
  // "Ziegel()87654321".
  ReplaceHatch("Ziegel", kSolidFillHatchText, false, false, false, true);
  EXPECT_EQ(PolyRec(hatched).Fill.HatchName, "") << "replaced by solid fill";
}

TEST_F(ReplaceTest, MissingHatchIsReplacedDrawingWideWithUndoCopiesOfEveryEditedObject) {
  const int32_t selectedPoly = NewSquare(0, 0, 10, -101);
  const int32_t otherPoly = NewSquare(20, 0, 10, -101);
  const int32_t outlineArc = NewArc(50, 50, 5, 5, 0, 360, 1);
  const int32_t untouched = NewSquare(40, 0, 10, -101);
  // The same missing hatch is stored with and without a suffix; both forms must be found.
  for (int32_t i : {selectedPoly, otherPoly}) PolyRec(i).Fill.HatchName = "Kies()11111111";
  ArcRec(outlineArc).Fill.HatchName = "Kies";
  PolyRec(untouched).Fill.HatchName = "Sand()11111111";
  gMissingHatches = {"Sand", "Kies"};
  bildschraffurnamen = {"Kies()11111111", "Sand()11111111", "Kies"};
  gReplaceHatchChoices = {"Beton", kSolidFillHatchText, "Sand", "Kies"};

  // The dialog's OK: one copy of the selection, then the replacement.
  Select({selectedPoly});
  CopySelectionForUndo();
  // Taken after the copy, so that the loop below also undoes this step and any the replacement
  // adds.
  const int8_t dialogStep = gCurrentUndoStep;
  ReplaceHatch("Kies", "Beton", false, false, false, true);

  std::vector<std::string> names;
  // Undo copies take up entries in the table as well; skipping what does not exist leaves the four
  // objects in order of creation.
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    std::string name;
    GetHatchName(i, name);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Beton()12345678", "Beton()12345678",
                                             "Beton()12345678", "Sand()11111111"}));
  EXPECT_EQ(gMissingHatches, std::vector<std::string>{"Sand"});
  EXPECT_EQ(bildschraffurnamen, std::vector<std::string>{"Sand()11111111"});
  EXPECT_EQ(gReplaceHatchChoices, (std::vector<std::string>{"Beton", kSolidFillHatchText, "Sand"}));
  EXPECT_EQ(gSelected[selectedPoly], 1) << "the dialog's selection is kept";
  // Entries count from 1. Exactly one may be selected, so neither the copies nor the objects
  // edited outside the selection stay marked.
  EXPECT_EQ(std::count(gSelected.data() + 1, gSelected.data() + gObjectCount + 1, 1), 1);

  // Undo brings every edited object back, also those outside the selection.
  while (gCurrentUndoStep >= dialogStep) UndoStep();
  names.clear();
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    std::string name;
    GetHatchName(i, name);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Kies()11111111", "Kies()11111111", "Kies",
                                             "Sand()11111111"}));
}

TEST_F(ReplaceTest, ColourClassesBordersAndWallLines) {
  const int32_t filled = NewSquare(0, 0, 10, -1);
  const int32_t unfilled = NewSquare(20, 0, 10, 1);
  const int32_t wall = NewLine(0, 0, 1, 1);
  gObjectKind[wall] = kKindWallLine;
  const int32_t line = NewLine(0, 0, 2, 2);
  PolyRec(filled).Fill.FillColour = 0x222222;
  PolyRec(unfilled).Fill.FillColour = 0x222222;
  LineRec(wall).Colour = LineRec(line).Colour = 0x333333;
  SelectAll();

  TReplaceColourClasses borders;
  borders.Borders = true;
  // Without the flag a matching colour is enough, and the unfilled square changes too.
  ReplaceColour(0x222222, 0x444444, false, borders);
  EXPECT_EQ(PolyRec(filled).Fill.FillColour, 0x444444);
  EXPECT_EQ(PolyRec(unfilled).Fill.FillColour, 0x444444);
  PolyRec(unfilled).Fill.FillColour = 0x222222;
  ReplaceColour(0x999999, 0x555555, true, borders);
  EXPECT_EQ(PolyRec(filled).Fill.FillColour, 0x555555);
  EXPECT_EQ(PolyRec(unfilled).Fill.FillColour, 0x222222) << "with all only filled shapes";

  TReplaceColourClasses everything;
  everything.Lines = everything.ConstructionLines = everything.UnfilledArcs = true;
  everything.UnfilledCurves = everything.FilledPolygons = everything.FilledArcs = true;
  everything.FilledCurves = everything.Hatches = everything.Borders = true;
  everything.Texts = everything.Dimensions = true;
  // The wall line has the old colour and is selected, so only its kind keeps it from changing.
  ReplaceColour(0x333333, 0x666666, false, everything);
  EXPECT_EQ(LineRec(line).Colour, 0x666666);
  EXPECT_EQ(LineRec(wall).Colour, 0x333333) << "\"allen Objekten\" leaves wall lines";
}

TEST_F(ReplaceTest, FontSizeScalesTheBoxAndNeverDividesByZero) {
  const int32_t flow = NewFlowText("Text", 2.5f, 40.0f);
  const int32_t zero = NewFlowText("Leer", 2.5f, 30.0f);
  FlowRec(zero).FontHeight = 0.0f;
  const int32_t dim = NewDimension(1.8f);
  SelectAll();
  // The box grows with the font: 5.0 / 2.5 = 2, so the width goes from 40 to 80. The height of 0
  // gives no such factor.
  ReplaceFontSize(2.5, 5.0, false, true, true);
  EXPECT_FLOAT_EQ(FlowRec(flow).FontHeight, 5.0f);
  EXPECT_FLOAT_EQ(FlowRec(flow).BoxWidth, 80.0f);
  ReplaceFontSize(0.0, 3.5, false, true, false);
  EXPECT_FLOAT_EQ(FlowRec(zero).FontHeight, 3.5f);
  EXPECT_FLOAT_EQ(FlowRec(zero).BoxWidth, 30.0f) << "a text without height keeps its box";
  // The height is stored as a float, and 1.8f is not exactly the double 1.8, so the match has to
  // allow for rounding.
  ReplaceFontSize(1.8, 2.5, false, false, true);
  EXPECT_FLOAT_EQ(DimRec(dim).Style.TextHeight, 2.5f);

  ReplaceFontName("Arial", "Courier", false, true, false);
  EXPECT_EQ(FlowRec(flow).FontName, "Courier");
  EXPECT_EQ(DimRec(dim).Style.FontName, "Arial");
  // No font is called "x" here; the flag makes the old name irrelevant, while the kind flags still
  // confine the change to dimensions.
  ReplaceFontName("x", "Times", true, false, true);
  EXPECT_EQ(DimRec(dim).Style.FontName, "Times");
}

}  // namespace
