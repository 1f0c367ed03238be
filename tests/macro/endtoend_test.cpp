// Three whole macros as a user writes them, run from the editor's source,
// and the drawing they leave.
#include "drawing_fixture.h"

#include "kernel/texts_store.h"
#include "state/sheets.h"

namespace {

using MacroEndToEndTest = MacroDrawingTest;

TEST_F(MacroEndToEndTest, Staircase) {
  Run(R"(% Treppe: Stufen aus Steigung und Auftritt
/stufen 5 DEF
/steigung 17 DEF
/auftritt 29 DEF
0 0 MOVETO
stufen {
  0 steigung RLINETO
  auftritt 0 RLINETO
}
0 stufen steigung MUL NEG RLINETO
CLOSEPATH)");
  EXPECT_TRUE(messages_.Texts().empty());
  const std::vector<int32_t> lines = Objects();
  ASSERT_EQ(lines.size(), 12u);
  // Every line starts where the one before ended.
  for (size_t k = 1; k < lines.size(); ++k) {
    EXPECT_DOUBLE_EQ(LineOf(lines[k]).x1, LineOf(lines[k - 1]).x2) << k;
    EXPECT_DOUBLE_EQ(LineOf(lines[k]).y1, LineOf(lines[k - 1]).y2) << k;
  }
  // The top step ends 145 to the right and 85 up; the outline closes.
  const Segment top = LineOf(lines[9]);
  EXPECT_DOUBLE_EQ(top.x2, 145);
  EXPECT_DOUBLE_EQ(top.y2, -85);
  EXPECT_DOUBLE_EQ(LineOf(lines[11]).x2, 0);
  EXPECT_DOUBLE_EQ(LineOf(lines[11]).y2, 0);
  UndoStep();
  EXPECT_TRUE(Objects().empty());
}

TEST_F(MacroEndToEndTest, GridOfColumns) {
  Run(R"(% Stützenraster auf einer eigenen Ebene im Maßstab 1:50
Stützen 50 CREATELAYER
/nx 3 DEF
/ny 2 DEF
/raster 500 DEF
/i 0 DEF
(Stützenraster) BEGINGROUP
nx {
  /j 0 DEF
  ny {
    i raster MUL j raster MUL MOVETO
    30 30 RFBOX
    i raster MUL 15 ADD j raster MUL 15 ADD MOVETO
    5 CIRCLE
    /j j 1 ADD DEF
  }
  /i i 1 ADD DEF
}
ENDGROUP)");
  EXPECT_TRUE(messages_.Texts().empty());
  ASSERT_EQ(gLayerNames[2], "Stützen");
  EXPECT_EQ(gCurrentLayer, 2);
  EXPECT_EQ(gLayerScale[2], 50);
  const std::vector<int32_t> o = Objects();
  ASSERT_EQ(o.size(), 14u);
  EXPECT_EQ(GetObjectKind(o.front()), kKindGroupBegin);
  EXPECT_EQ(GetGroupName(o.front()), "Stützenraster");
  EXPECT_EQ(GetObjectKind(o.back()), kKindGroupEnd);
  int polygons = 0, circles = 0;
  for (int32_t i : o) {
    if (GetObjectKind(i) == kKindPolygon) ++polygons;
    if (GetObjectKind(i) == kKindArc) ++circles;
    if (GetObjectKind(i) != kKindGroupEnd) {
      EXPECT_EQ(GetLayer(i), 2);
    }
  }
  EXPECT_EQ(polygons, 6);
  EXPECT_EQ(circles, 6);
  // The last column: 1000 by 500 user millimetres at 1:50 is (20, -10) on
  // the sheet; its circle sits in the middle with a radius of 0.1.
  double cx, cy, r1, r2;
  float a1, a2, rot;
  GetArcData(o[o.size() - 2], cx, cy, r1, r2, a1, a2, rot);
  EXPECT_DOUBLE_EQ(cx, 20.3);
  EXPECT_DOUBLE_EQ(cy, -10.3);
  EXPECT_DOUBLE_EQ(r1, 0.1);
}

TEST_F(MacroEndToEndTest, TitleBlock) {
  gSheetLeft = 0;
  gSheetTop = 0;
  Run(R"(% Schriftfeld unten rechts auf einem A4-Blatt quer
297 210 SETFORMAT
/links paperright 190 SUB DEF
/unten paperbottom 10 ADD DEF
links unten MOVETO
180 40 RBOX
links unten 20 ADD MOVETO 180 0 RLINETO
links 100 ADD unten MOVETO 0 20 RLINETO
1 SETTEXTSTYLE 5 SCALEFONT
links 3 ADD unten 37 ADD MOVETO (Projekt: Wohnhaus) SHOW
0 SETTEXTSTYLE 3.5 SCALEFONT
links 3 ADD unten 17 ADD MOVETO (M 1:) maßstab STRADD SHOW
links 103 ADD unten 17 ADD MOVETO (Gezeichnet) (Geprüft) 2 SHOWBLOCK)");
  EXPECT_TRUE(messages_.Texts().empty());
  EXPECT_EQ(gSheetWidth, 297);
  EXPECT_EQ(gSheetHeight, 210);
  EXPECT_EQ(gSheetLeft, (10000 - 297) / 2 + 1);  // 4851.5 to the even neighbour
  const std::vector<int32_t> o = Objects();
  ASSERT_EQ(o.size(), 9u);
  // The frame's lower right corner lies 10 mm inside the sheet's.
  const Segment bottom = LineOf(o[0]);
  EXPECT_DOUBLE_EQ(bottom.x2, gSheetLeft + 297 - 10);
  EXPECT_DOUBLE_EQ(bottom.y2, gSheetTop + 210 - 10);
  double x = 0, y = 0;
  uint8_t lines = 0;
  GetFlowTextLines(o[6], x, y, lines);
  EXPECT_EQ(gFlowTextLines[1], "Projekt: Wohnhaus");
  EXPECT_EQ(gFlowTextStyles[1].substr(0, 3), "111");
  GetFlowTextLines(o[7], x, y, lines);
  EXPECT_EQ(gFlowTextLines[1], "M 1:1");
  GetFlowTextLines(o[8], x, y, lines);
  ASSERT_EQ(lines, 2);
  EXPECT_EQ(gFlowTextLines[1], "Gezeichnet");
  EXPECT_EQ(gFlowTextLines[2], "Geprüft");
  EXPECT_DOUBLE_EQ(x, gSheetLeft + 297 - 190 + 103);
}

}  // namespace
