// Drawing attributes, colours, texts, measuring, groups and undo steps.
#include <utility>

#include "drawing_fixture.h"

#include "kernel/dimensions_store.h"
#include "kernel/texts_store.h"

namespace {

using MacroAttributeTest = MacroDrawingTest;

TEST_F(MacroAttributeTest, ColourCommands) {
  const std::pair<const char*, int32_t> cases[] = {
      {"255 0 0 RGBCOLOR", 0x0000FF}, {"256 0 0 RGBCOLOR", 0},     {"0 0 255 RGBCOLOR", 0xFF0000},
      {"0 0 0 CMYCOLOR", 0xFFFFFF},   {"100 SETGRAY", 0},          {"0 SETGRAY", 0xFFFFFF},
      {"50 SETGRAY", 0x808080},
  };
  for (const auto& [source, colour] : cases) {
    gCurrentColour = 0x123456;
    Run(source);
    EXPECT_EQ(gCurrentColour, colour) << source;
  }
  // The fill colour lasts while the run does: a filled box takes it.
  gFillColour = 0xFFFFFF;
  Run("0 255 0 RGBCOLOR 0 0 MOVETO 1 1 FBOX");
  int32_t fill = 0;
  GetObjectColour(Objects().back(), fill);
  EXPECT_EQ(fill, 0x00FF00);
  EXPECT_EQ(gFillColour, 0xFFFFFF);
  // A component that is no whole number changes nothing.
  gCurrentColour = 7;
  Run("1 x 3 RGBCOLOR");
  EXPECT_EQ(gCurrentColour, 7);
  EXPECT_EQ(messages_.Texts().back(), "Ungültiger Parameter bei RGBCOLOR");
}

TEST_F(MacroAttributeTest, PenAndLineStyle) {
  gCurrentPen = 3;
  Run("25 SETPEN");
  EXPECT_EQ(gCurrentPen, 3);
  Run("0 SETPEN");
  EXPECT_EQ(gCurrentPen, 0);
  Run("1.5 SETPEN");
  EXPECT_EQ(gCurrentPen, 1);
  EXPECT_EQ(messages_.Texts().back(), "Ungültiger Parameter bei SETPEN");

  // A style of 32 or more stays the macro's: only filled shapes carry it.
  gCurrentLineStyle = 1;
  Run("40 SETDASH");
  EXPECT_EQ(gCurrentLineStyle, 1);
  Run("40 SETDASH 0 0 MOVETO 5 5 FBOX");
  EXPECT_EQ(GetLineStyle(Objects().back()), -40);
  EXPECT_EQ(gCurrentLineStyle, 40);
  Run("3 SETDASH 2 FCIRCLE");
  EXPECT_EQ(gCurrentLineStyle, 3);
  EXPECT_EQ(GetLineStyle(Objects().back()), -3);
}

TEST_F(MacroAttributeTest, FillAttributesOfClosedShapes) {
  Run("Kreuz SETPATTERN 1 SETBORDER 0 0 255 SETBORDERCOLOR 50 SETTRANS "
      "0 0 MOVETO 0 0 10 0 10 10 3 AREA 4 CIRCLE");
  const std::vector<int32_t> o = Objects();
  ASSERT_EQ(o.size(), 2u);
  std::string hatch;
  GetHatchName(o[0], hatch);
  EXPECT_EQ(hatch, "Kreuz");
  EXPECT_EQ(GetFillColour(o[0]), 0xFF0000);
  EXPECT_EQ(GetOutlineFlag(o[0]), 1);
  EXPECT_EQ(GetTransparency(o[0]), 128);  // 255 - 127.5, to the even neighbour
  // An open circle takes no hatch and no outline.
  GetHatchName(o[1], hatch);
  EXPECT_EQ(hatch, "");
  EXPECT_EQ(GetOutlineFlag(o[1]), 0);
}

TEST_F(MacroAttributeTest, TextState) {
  Run("0.001 SCALEFONT 400 TEXTROTATE 8 SETTEXTSTYLE");
  EXPECT_DOUBLE_EQ(gMacroTextHeight, 3.5);
  EXPECT_DOUBLE_EQ(gMacroTextAngle, 0);
  EXPECT_EQ(gMacroTextStyle, 0);
  Run("3 SETTEXTSTYLE 7 SCALEFONT Hallo SHOW");
  EXPECT_EQ(gFlowTextStyles[1], "33333");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{});
}

TEST_F(MacroAttributeTest, ShowAndShowBlockWriteAtTheCurrentPoint) {
  Run("10 20 MOVETO Eins Zwei 2 SHOWBLOCK (ein Satz) SHOW");
  const std::vector<int32_t> o = Objects();
  ASSERT_EQ(Kinds(), std::vector<TObjectKind>(2, kKindFlowText));
  double x = 0, y = 0;
  uint8_t lines = 0;
  GetFlowTextLines(o[0], x, y, lines);
  ASSERT_EQ(lines, 2);
  EXPECT_EQ(gFlowTextLines[1], "Eins");
  EXPECT_EQ(gFlowTextLines[2], "Zwei");
  EXPECT_DOUBLE_EQ(x, 10);
  EXPECT_DOUBLE_EQ(y, -20);
  GetFlowTextLines(o[1], x, y, lines);
  EXPECT_EQ(gFlowTextLines[1], "ein Satz");
  std::string font;
  float height = 0, width = 0, angle = 0;
  uint8_t a = 0, b = 0, c = 0, d = 0, e = 0;
  GetFlowTextAttributes(o[1], font, height, width, angle, a, b, c, d, e);
  EXPECT_GT(width, 0);
  EXPECT_FLOAT_EQ(height, 3.5f);
  EXPECT_DOUBLE_EQ(PointU(), 10);  // the current point stays

  messages_.Clear();
  Run("Eins 2 SHOWBLOCK");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Zuwenig Parameter für SHOWBLOCK"});
}

TEST_F(MacroAttributeTest, MeasuringAreasAndLines) {
  EXPECT_EQ(Run("0 0 10 0 10 10 0 10 4 MEASURE"), Stack{"100"});
  // The area stays in square sheet millimetres whatever the user's unit.
  MetresAtScale100();
  EXPECT_EQ(Run("0 0 1 0 1 1 0 1 4 MEASURE"), Stack{"100"});
  EXPECT_EQ(Run("0 0 1 4 MEASURE"), Stack{"0"});  // the pair read stays removed
  EXPECT_EQ(messages_.Texts().back(), "Zuwenig Parameter für MEASURE");

  ClearDrawing();
  // In the architectural notation of building plans, loading a dimension
  // leaves its value as the working text.
  const uint8_t decimals = std::exchange(CurrentDimensionSettings.Decimals, uint8_t{4});
  Run("0 0 1 0 0.5 0.5 MEASURELINE");
  ASSERT_EQ(Kinds(), std::vector<TObjectKind>{kKindDimension});
  // The window shows the first (painting loads it on this thread); the next
  // one still measures its own length instead of taking that value over as
  // a typed value.
  double x[4], y[4];
  uint8_t kind = 0;
  GetDimensionData(Objects()[0], 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
  ASSERT_FALSE(gDimValueText.empty());
  Run("0 0 3 0 1.5 1.5 MEASURELINE");
  ASSERT_EQ(Objects().size(), 2u);
  for (const int32_t i : Objects()) EXPECT_EQ(gDimensionPool[gRecordIndex[i]].ValueText, "") << i;
  CurrentDimensionSettings.Decimals = decimals;
}

TEST_F(MacroAttributeTest, GroupsCollectTheObjectsOfTheRun) {
  Run("Tisch BEGINGROUP 0 0 MOVETO 10 10 BOX ENDGROUP 20 20 LINETO");
  const std::vector<TObjectKind> kinds = Kinds();
  ASSERT_EQ(kinds.size(), 7u);
  EXPECT_EQ(kinds[0], kKindGroupBegin);
  EXPECT_EQ(kinds[5], kKindGroupEnd);
  EXPECT_EQ(kinds[6], kKindLine);
  EXPECT_EQ(GetGroupName(Objects()[0]), "Tisch");
  for (int32_t i : Objects()) EXPECT_EQ(GetSelected(i), 0);

  messages_.Clear();
  Run("ENDGROUP");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"ENDGROUP ohne GROUP"});
}

TEST_F(MacroAttributeTest, NewUndoSplitsTheRun) {
  Run("0 0 MOVETO 1 1 LINETO NEWUNDO 2 2 LINETO 3 3 LINETO");
  ASSERT_EQ(Objects().size(), 3u);
  UndoStep();
  EXPECT_EQ(Objects().size(), 1u);
  UndoStep();
  EXPECT_TRUE(Objects().empty());
}

}  // namespace
