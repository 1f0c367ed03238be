// Moving the selection to the current layer (sub-layers by number or by
// name) and renumbering layers and sub-layers after a deletion.
#include "attribute_edit_fixture.h"

namespace {

// Checks how the selection is moved to the current layer and how layer and sub-layer numbers close
// up after a deletion. Objects start on layer 2, and the destination is not passed as an argument:
// it comes from gCurrentLayer and gCurrentSubLayer, which SetUp points at 5 and 1. In mode 1 the
// sub-layer is matched by its name in gSubLayerNames, so each test fills row 5 before it moves
// anything.
class LayersMoveTest : public AttributeEditTest {
 protected:
  // An object on layer 2, sub-layer 3 "Möbel".
  static void OnLayer2Moebel(int32_t i) {
    SetLayer(i, 2);
    SetObjectSubLayer(i, 3);
  }
  void SetUp() override {
    AttributeEditTest::SetUp();
    gSubLayerNames[2][1] = "Standard";
    gSubLayerNames[2][2] = "Wände";
    gSubLayerNames[2][3] = "Möbel";
    gCurrentLayer = 5;
    gCurrentSubLayer = 1;
  }
};

TEST_F(LayersMoveTest, SameNameInSameSlotKeepsTheNumber) {
  gSubLayerNames[5][1] = "Standard";
  gSubLayerNames[5][2] = "Elektro";
  gSubLayerNames[5][3] = "Möbel";
  const int32_t poly = NewSquare(0, 0, 10);
  OnLayer2Moebel(poly);
  Select({poly});
  MoveSelectionToCurrentLayer(1);
  EXPECT_EQ(GetLayer(poly), 5);
  EXPECT_EQ(GetSubLayer(poly), 3);
  EXPECT_TRUE(gSubLayerNames[5][4].empty()) << "no sub-layer made";
}

TEST_F(LayersMoveTest, LinesFindTheirNameWithoutRegardToCaseOthersCreateIt) {
  const char* target[] = {"Standard", "Elektro", "Sanitär", "Heizung", "Licht", "Türen", "möbel"};
  // Slots count from 1, hence k + 1. Slots 1 to 7 are taken, which leaves 8 as the first empty
  // one, and slot 3 holds another name, so keeping the number is ruled out.
  for (int k = 0; k < 7; ++k) gSubLayerNames[5][k + 1] = target[k];

  const int32_t line = NewLine(0, 0, 10, 0);
  const int32_t poly = NewSquare(0, 0, 10);
  const int32_t arc = NewArc(0, 0, 5, 5);
  const int32_t wall = NewLine(0, 0, 10, 10);
  gObjectKind[wall] = kKindWallLine;
  for (int32_t i : {line, poly, arc, wall}) OnLayer2Moebel(i);
  // Objects store the sub-layer number, not its name, so this rename reaches all four after they
  // were placed. Only a comparison that ignores case now matches "möbel" in slot 7.
  gSubLayerNames[2][3] = "MÖBEL";  // upper-case umlaut: still the same name for lines
  Select({line, poly, arc, wall});
  MoveSelectionToCurrentLayer(1);

  EXPECT_EQ(GetSubLayer(line), 7);
  EXPECT_EQ(GetSubLayer(wall), 7);
  EXPECT_EQ(GetSubLayer(poly), 8) << "created in the first empty slot";
  EXPECT_EQ(GetSubLayer(arc), 8) << "the second object finds the sub-layer the first created";
  EXPECT_EQ(gSubLayerNames[5][8], "MÖBEL");
  EXPECT_TRUE(gSubLayerNames[5][9].empty()) << "made once";
  for (int32_t i : {line, poly, arc, wall}) EXPECT_EQ(GetLayer(i), 5);
}

TEST_F(LayersMoveTest, FullTargetLayerGivesSubLayer64) {
  // All 64 slots are filled and none is called "Möbel", so there is neither a match nor room to
  // create one.
  for (int k = 1; k <= 64; ++k) gSubLayerNames[5][k] = "U" + std::to_string(k);
  const int32_t poly = NewSquare(0, 0, 10);
  OnLayer2Moebel(poly);
  Select({poly});
  MoveSelectionToCurrentLayer(1);
  EXPECT_EQ(GetSubLayer(poly), 64);
}

TEST_F(LayersMoveTest, ModeZeroMovesGroupBeginsAndOtherModesNothing) {
  const int32_t slot = gGroupPool.Acquire();
  const int32_t begin = InsertObjectEntry(kKindGroupBegin, slot);
  StampNewObject(begin);
  const int32_t line = NewLine(0, 0, 1, 1);
  const int32_t end = InsertObjectEntry(kKindGroupEnd, 0);
  StampNewObject(end);
  SetLayer(line, 2);
  Select({begin, line, end});
  gCurrentSubLayer = 9;
  // Mode 2 must leave the line on layer 2; mode 0 then takes layer 5 and sub-layer 9 straight from
  // the current numbers.
  MoveSelectionToCurrentLayer(2);
  EXPECT_EQ(GetLayer(line), 2);
  MoveSelectionToCurrentLayer(0);
  EXPECT_EQ(gGroupPool[slot].Layer, 5);
  EXPECT_EQ(gGroupPool[slot].SubLayer, 9);
  EXPECT_EQ(GetLayer(line), 5);
  EXPECT_EQ(GetSubLayer(line), 9);
}

TEST_F(LayersMoveTest, DeletingLayerThreeRenumbersHigherLayersHiddenCopiesIncluded) {
  const int32_t low = NewLine(0, 0, 1, 1);
  const int32_t four = NewLine(1, 1, 2, 2);
  const int32_t top = NewLine(2, 2, 3, 3);
  SetLayer(low, 2);
  SetLayer(four, 4);
  SetLayer(top, 64);
  Select({four});
  CopySelectionForUndo();  // a hidden copy of the line on layer 4
  gSelected[four] = 0;
  int32_t hidden = 0;
  // The search runs to gObjectTotal and picks the entry that does not exist in the present undo
  // state.
  for (int32_t i = 1; i <= gObjectTotal; ++i)
    if (!ObjectExists(i)) hidden = i;
  ASSERT_NE(hidden, 0);

  RenumberLayersAfterDeletion(3);
  EXPECT_EQ(LineRec(low).Layer, 2);
  EXPECT_EQ(LineRec(four).Layer, 3);
  EXPECT_EQ(LineRec(hidden).Layer, 3);
  // Read through the last entry, not through top, because the undo copy added an entry after top
  // was saved.
  EXPECT_EQ(LineRec(gObjectCount).Layer, 63);
}

TEST_F(LayersMoveTest, DeletingASubLayerRenumbersOnlyTheCurrentLayer) {
  const int32_t here = NewLine(0, 0, 1, 1);
  const int32_t there = NewLine(1, 1, 2, 2);
  const int32_t below = NewLine(2, 2, 3, 3);
  SetLayer(here, 5);
  SetObjectSubLayer(here, 5);
  SetLayer(there, 4);
  SetObjectSubLayer(there, 5);
  SetLayer(below, 5);
  SetObjectSubLayer(below, 1);
  // Only layer 5 closes the gap: 5 becomes 4 there, while 1 lies below the deleted number and
  // stays.
  RenumberSubLayersAfterDeletion(2);
  EXPECT_EQ(GetSubLayer(here), 4);
  EXPECT_EQ(GetSubLayer(there), 5);
  EXPECT_EQ(GetSubLayer(below), 1);
}

}  // namespace
