// The selection and the groups: clearing with and without a redraw, the
// selection commands, grouping and dissolving, the drawing order with its
// warning about split groups, and the group walks.
#include <algorithm>

#include "kernel/flagscan.h"
#include "kernel/texts_store.h"
#include "platform/messages.h"
#include "query_fixture.h"

namespace {

// Checks the routines that change the global tables gSelected and gMarked, and those that
// rearrange the object table when groups are made, dissolved or moved in the drawing order. A test
// fills the table with lines, arcs, texts and groups, sets flags by hand or by a command, runs a
// routine and reads the globals back. Entry numbers shift when entries move or hidden undo copies
// are inserted, so the order tests know a line by its first x instead. Two tests compare a routine
// with a plain walk written out here: the selection of visible lines with the visibility rule, and
// the measuring of group extents with a walk over the whole table.
class SelectionTest : public QueryTest {
 protected:
  static double LineX1(int32_t i) {
    double x1 = 0, y1, x2, y2;
    GetLinePoints(i, x1, y1, x2, y2);
    return x1;
  }
  // The existing entries in order: a line by its first x, markers as -8 and -9.
  static std::vector<double> Order() {
    std::vector<double> out;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      // Hidden undo copies and deleted entries stay in the table, so without this check they would
      // appear as extra lines in the order.
      if (!ObjectExists(i)) continue;
      const TObjectKind k = gObjectKind[i];
      out.push_back(k == kKindGroupBegin ? -8 : k == kKindGroupEnd ? -9 : LineX1(i));
    }
    return out;
  }
};

TEST_F(SelectionTest, GroupingMovesTheMembersBehindANewBeginAndUndoRestoresTheOrder) {
  for (int k = 1; k <= 6; ++k) AddLineW(k, 0, k, 10);
  for (int32_t i : {2, 4, 6}) SetSelected(i, 1);
  gSelectionPresent = 1;
  const std::vector<double> before = Order();
  CopySelectionForUndo();
  ComputeSelectionExtents();
  GroupSelection();
  EXPECT_EQ(Order(), (std::vector<double>{1, 3, 5, -8, 2, 4, 6, -9}));
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || (gObjectKind[i] != kKindGroupBegin && gObjectKind[i] != kKindGroupEnd)) continue;
    // The new markers carry the current step, so undoing that step can take them away together
    // with the rearrangement.
    EXPECT_EQ(gCreatedStep[i], gCurrentUndoStep);
    EXPECT_EQ(gSelected[i], 1);
  }
  UndoStep();
  EXPECT_EQ(Order(), before);

  // With nothing selected nothing happens.
  RedoStep();
  DeselectAll();
  // The raw count includes hidden entries, so an unchanged count also rules out a marker or copy
  // that Order() would not show.
  const int32_t count = gObjectCount;
  GroupSelection();
  EXPECT_EQ(gObjectCount, count);
}

TEST_F(SelectionTest, BringingTwoAndAHalfThousandObjectsToTheFrontKeepsTheirOrder) {
  for (int k = 1; k <= 3000; ++k) AddLineW(k, 0, k, 10);
  // The 2500 entries from 101 to 2600 are flagged directly. Moved to the front, they follow the
  // 500 others (1 to 100 and 2601 to 3000) and so fill entries 501 to 3000.
  for (int32_t i = 101; i <= 2600; ++i) gSelected[i] = 1;
  // Step 2 is set by hand so that the stamp on the moved entries can be checked against a known
  // number afterwards.
  gCurrentUndoStep = 2;
  gRedoTop = 2;
  BringSelectionToFront();
  std::vector<double> expected;
  for (int k = 1; k <= 100; ++k) expected.push_back(k);
  for (int k = 2601; k <= 3000; ++k) expected.push_back(k);
  for (int k = 101; k <= 2600; ++k) expected.push_back(k);
  EXPECT_EQ(Order(), expected);
  for (int32_t i = 501; i <= 3000; ++i) {
    ASSERT_EQ(gSelected[i], 1) << i;
    ASSERT_EQ(gCreatedStep[i], 2) << i;
  }
  EXPECT_EQ(gSelected[500], 0);

  DeselectAll();
  gSelected[2000] = gSelected[3000] = 1;
  SendSelectionToBack();
  EXPECT_EQ(LineX1(1), 1600);
  EXPECT_EQ(LineX1(2), 2600);
  EXPECT_EQ(LineX1(3), 1);
  // The count stays the same, so the moves leave no hidden copies behind.
  EXPECT_EQ(gObjectCount, 3000);
}

// A group counts as split when a part of it is selected, not when all of it or none of it is.
// Unless a group is split, the confirmation returns true without showing a message.
TEST_F(SelectionTest, DrawingOrderCommandsAskBeforeCuttingAGroupApart) {
  const int32_t begin = BeginGroup();
  const int32_t a = AddLineW(0, 0, 10, 10);
  AddLineW(20, 0, 30, 10);
  const int32_t end = EndGroup();
  const int32_t loose = AddLineW(50, 0, 60, 10);
  DeselectAll();
  platform::ScriptedResponder responder;

  gSelected[loose] = 1;
  EXPECT_FALSE(SelectionSplitsGroup());
  EXPECT_TRUE(ConfirmSplittingGroups());
  // The range takes both markers along with the two members, which makes the group wholly
  // selected.
  for (int32_t i = begin; i <= end; ++i) gSelected[i] = 1;
  EXPECT_FALSE(SelectionSplitsGroup());
  EXPECT_TRUE(responder.Messages().empty());

  DeselectAll();
  gSelected[a] = 1;
  EXPECT_TRUE(SelectionSplitsGroup());
  // The answer is handed over before the call, because the question is asked and answered inside
  // ConfirmSplittingGroups.
  responder.Answer(platform::MsgResult::No);
  EXPECT_FALSE(ConfirmSplittingGroups());
  // This must be an ASSERT: with an empty list the next line would read past its end.
  ASSERT_EQ(responder.Messages().size(), 1u);
  const platform::MessageRecord& m = responder.Messages()[0];
  EXPECT_EQ(m.text,
            "Ihre Auswahl enthält Gruppen, die nur teilweise markiert sind.\n\r"
            "Bei Ausführung der Funktion werden die markierten Objekte aus der Gruppe gelöst.\n\r"
            "Wollen Sie die Funktion trotzdem ausführen?");
  EXPECT_EQ(m.type, platform::MsgType::Warning);
  EXPECT_EQ(m.buttons, platform::MsgButtons::YesNo);
  responder.Answer(platform::MsgResult::Yes);
  EXPECT_TRUE(ConfirmSplittingGroups());
}

// One pass with gDissolveSubgroups off removes just the outer pair of markers and keeps the inner
// group whole; a second pass with it on removes the inner pair too. The members keep their order
// throughout.
TEST_F(SelectionTest, DissolvingTakesOffTheOuterMarkersAndUnmakesWallGroups) {
  BeginGroup("aussen");
  AddLineW(1, 0, 1, 10);
  BeginGroup("innen");
  AddLineW(2, 0, 2, 10);
  EndGroup();
  AddLineW(3, 0, 3, 10);
  EndGroup();
  SelectAllObjects();
  DissolveSelectedGroups();
  EXPECT_EQ(Order(), (std::vector<double>{1, -8, 2, -9, 3}));
  // Dissolving ends with the selection cleared, so each further pass has to select everything
  // again.
  EXPECT_EQ(gSelectionPresent, 0);
  SelectAllObjects();
  gDissolveSubgroups = 1;
  DissolveSelectedGroups();
  EXPECT_EQ(Order(), (std::vector<double>{1, 2, 3}));

  gDissolveSubgroups = 0;
  BeginGroup("Mauerlinien");
  ASSERT_TRUE(AddWallLine(0, 10, 0, 20, 0));
  // The wall routines are called directly here, so the new entry gets its step stamp by hand; an
  // entry with step 0 would not be selected by SelectAllObjects.
  StampNewObject(gObjectCount);
  ASSERT_TRUE(AddWallOutlineLine(0, 10, 5, 20, 5));
  StampNewObject(gObjectCount);
  EndGroup();
  SelectAllObjects();
  DissolveSelectedGroups();
  // The three lines from the first part are still in the table, so of these four kinds just one
  // comes from the dissolved wall group.
  EXPECT_EQ(ExistingKinds(), (std::vector<int>{1, 1, 1, 1}));
}

// "Alles" selects the entries that exist in the current step, over a table
// longer than a few wide blocks.
TEST_F(SelectionTest, SelectingAllTakesTheEntriesOfTheCurrentStepOnly) {
  gCurrentUndoStep = 3;
  gRedoTop = 4;
  // Created in step 1..4 (4 undone), 0 never stamped, -2 deleted in step 2.
  const int8_t steps[] = {1, 3, 4, 0, -2, 2};
  for (int k = 0; k < 100; ++k) {
    AddLineW(k, 0, k, 10);
    // Line k becomes entry k + 1, which is why the check below reads the pattern with (i - 1) % 6.
    // A period of six does not line up with blocks of 16 entries, so the pattern falls differently
    // in neighbouring blocks.
    SetCreatedStep(gObjectCount, steps[k % 6]);
  }
  SelectAllObjects();
  EXPECT_EQ(gSelectionPresent, 1);
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const int8_t step = steps[(i - 1) % 6];
    // With the current step at 3, the steps 1, 3 and 2 of the pattern are selected; 4 lies ahead
    // of it, 0 was never stamped and -2 is deleted. Entries 1, 2 and 6 are therefore on, and 3, 4
    // and 5 off.
    EXPECT_EQ(gSelected[i], step >= 1 && step <= 3 ? 1 : 0) << "entry " << i;
  }

  // Nothing existing: no selection.
  DeselectAll();
  // At step 0 even the entries created in step 1 lie ahead, so the command finds nothing and must
  // leave gSelectionPresent at 0.
  gCurrentUndoStep = 0;
  SelectAllObjects();
  EXPECT_EQ(gSelectionPresent, 0);
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{});
}

// SelectionChanged clears the flags, resets the modes tied to the selection and redraws the old
// area if it was coloured. DeselectAll clears the flags without a redraw and leaves those modes
// alone.
TEST_F(SelectionTest, ClearingRedrawsTheOldSelectionOnlyWhenItWasShownInColour) {
  const int32_t line = AddLineW(100, 200, 300, 400);
  gZoom = 2;
  gSelected[line] = 1;
  gMarked[line] = 1;
  gSelectionPresent = 1;
  gMoveLayerMode = 1;
  SelectionChanged();
  EXPECT_EQ(host.redraws, 1);
  EXPECT_EQ(gPartialRedraw, 1);
  // World coordinates are divided by the zoom and widened by 10 pixels: the left edge is 100 / 2 -
  // 10 = 40, the bottom edge 400 / 2 + 10 = 210.
  EXPECT_EQ(gRedrawRect.Left, 100 / 2 - 10);
  EXPECT_EQ(gRedrawRect.Bottom, 400 / 2 + 10);
  EXPECT_EQ(gSelected[line], 0);
  EXPECT_EQ(gMarked[line], 0);
  EXPECT_EQ(gSelectionPresent, 0);
  EXPECT_EQ(gMoveLayerMode, 0);
  EXPECT_EQ(gUndoCopyMode, -1);

  gSelectionColourChoice = 3;  // "Nicht einfärben"
  gSelected[line] = 1;
  gSelectionPresent = 1;
  SelectionChanged();
  // The count is still 1 from the first call, because a selection that was not coloured leaves
  // nothing on the screen to repaint.
  EXPECT_EQ(host.redraws, 1);

  // Colouring is switched on again, so that the missing redraw below is due to DeselectAll and not
  // to this setting.
  gSelectionColourChoice = 0;
  gSelected[line] = 1;
  gSelectionPresent = 1;
  gMoveLayerMode = 1;
  gSecondObject = 7;
  gDrawingMode = 101;
  DeselectAll();
  EXPECT_EQ(host.redraws, 1);
  EXPECT_EQ(gSelected[line], 0);
  EXPECT_EQ(gMoveLayerMode, 1);
  EXPECT_EQ(gSecondObject, 7);  // the first trim tool keeps its second object

  // Deleting the selection ends by clearing it.
  gSelected[line] = 1;
  gSelectionPresent = 1;
  const int32_t other = AddLineW(0, 0, 1, 1);
  gMarked[other] = 1;
  DeleteSelected();
  // DeleteSelected takes the entry out of the table, so the other line moves from entry 2 to entry
  // 1. Its mark, which was not part of the deletion, must be gone as well.
  EXPECT_EQ(gObjectCount, 1);
  EXPECT_EQ(gMarked[1], 0);
}

TEST_F(SelectionTest, ClearingTakesOffEveryFlagUpToTheLastSlotOfTheTable) {
  for (int k = 0; k < 100; ++k) AddLineW(k, 0, k, 10);
  // Guarantees more than 64 unused slots behind the 100 lines, so the flagged slots near the
  // capacity really lie above the last entry.
  ASSERT_GT(gObjectCapacity, gObjectCount + 64);
  // The slots lie on both sides of multiples of 16 and 64, at the last entry (100), just behind it
  // (101) and at the end of the table, where a clearing loop working in blocks could stop too
  // early.
  const std::vector<int32_t> flagged{1, 15, 16, 17, 64, 65, 99, 100, 101, gObjectCapacity - 16, gObjectCapacity};
  for (const bool withSelection : {true, false}) {
    // Even positions in the list get a mark, odd ones a selection flag: slot 1 is marked, slot 15
    // selected, slot 16 marked, and so on.
    for (size_t k = 0; k < flagged.size(); ++k) (k % 2 ? gSelected : gMarked)[flagged[k]] = 1;
    gSelected[50] = 1;
    // A value other than 1 makes sure the clearing sets the byte to 0 whatever it held.
    gMarked[51] = 3;
    // In the second round the flags are set while gSelectionPresent is 0; DeselectAll must not
    // take that as a sign that there is nothing to clear.
    gSelectionPresent = withSelection ? 1 : 0;
    if (withSelection)
      SelectionChanged();
    else
      DeselectAll();
    for (int32_t i = 1; i <= gObjectCapacity; ++i) {
      ASSERT_EQ(gSelected[i], 0) << i;
      ASSERT_EQ(gMarked[i], 0) << i;
    }
  }
}

TEST_F(SelectionTest, FamilyCommandsSelectAndDeselectByCategory) {
  const int32_t plain = AddLineW(0, 0, 10, 0);
  const int32_t construction = AddLineW(0, 10, 10, 10, 55);
  const int32_t fixedArc = AddArcW(100, 100, 10, 0, 360);
  SetFixed(fixedArc, 1);
  const int32_t arc = AddArcW(200, 100, 10, 0, 360);
  gFlowTextLines[1] = "Fliesstext";
  gFlowTextStyles[1] = "0000000000";
  ASSERT_TRUE(AddFlowText("Arial", 1, 300, 300, 100, 5, 0, 0, 0, 0, 0, 0, 0, 100));
  const int32_t flow = gObjectCount;
  StampNewObject(flow);
  ASSERT_TRUE(AddText("Text", "Arial", 400, 400, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  StampNewObject(gObjectCount);

  SelectVisibleTexts();
  // The text entry added last is not expected here; the flow text is the sole result.
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{flow});
  EXPECT_EQ(gSelectionPresent, 1);
  SelectVisibleArcs();
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{arc});  // the fixed arc is not reachable
  SelectAllObjects();
  // All six entries count, the fixed arc included: selecting everything reaches it although
  // selecting the arcs did not.
  EXPECT_EQ(SelectedObjects().size(), 6u);
  DeselectLines();
  EXPECT_EQ(gSelected[plain], 0);
  // Lines and construction lines are separate families, so dropping the lines leaves the
  // construction line selected.
  EXPECT_EQ(gSelected[construction], 1);
  SelectVisibleConstructionLines();
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{construction});

  // The menu tables name the routines.
  EXPECT_STREQ(kSelectVisibleCommands[6].Caption, "&Linien");
  // Calling through the table checks that caption and routine belong together at this index;
  // inserting a command ahead of it would shift the pair.
  kSelectVisibleCommands[6].Routine();
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{plain});
  EXPECT_STREQ(kDeselectCommands[4].Caption, "&Hilfslinien");
  EXPECT_STREQ(kKeepOnlyCommands[8].Caption, "&Schaffuren");
}

// "Linien" reads the line records and a table of the layers and sub-layers
// instead of asking the visibility rule for each line: it must select what
// the rule selects, under every setting the rule reads.
TEST_F(SelectionTest, VisiblePlainLinesAreThoseTheVisibilityRuleLets) {
  gActiveSubLayer[1] = gActiveSubLayer[2] = gActiveSubLayer[3] = 1;
  gSubLayerNames[2][2] = "2b";
  gSubLayerShown[2][2] = 1;
  gSubLayerDisplayMode[2] = 2;
  gSubLayerProtected[3][1] = 1;
  gLayerShown[2] = 1;
  gLayerProtected[4] = 1;
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  // Layer and sub-layer are set after the line is added, so they do not depend on the current
  // layer at that moment.
  auto lineOn = [](uint8_t layer, uint8_t subLayer, int16_t style) {
    const int32_t i = AddLineW(layer, subLayer, style, 0, style);
    SetLayer(i, layer);
    SetObjectSubLayer(i, subLayer);
    return i;
  };
  // Six layers, three sub-layers and nine styles give 162 lines. The styles 49 and 50 lie on
  // either side of the limit below which a line counts as plain.
  for (uint8_t layer : {0, 1, 2, 3, 4, 65})
    for (uint8_t subLayer : {0, 1, 2})
      for (int16_t style : {1, 49, 50, 69, 70, 88, 89, -5, 175}) lineOn(layer, subLayer, style);
  const int32_t fixedLine = lineOn(1, 1, 1);
  gFixed[fixedLine] = 1;
  const int32_t deleted = lineOn(1, 1, 1);
  MarkDeletedInStep(deleted);
  const int32_t future = lineOn(1, 1, 1);
  gCreatedStep[future] = 2;
  const int32_t withoutRecord = lineOn(1, 1, 1);
  // The entry stays in the table without its line record; a routine that reads the records
  // directly has to cope with that.
  FreeObjectRecord(withoutRecord);
  AddArcW(0, 0, 5, 0, 360);
  // Groups on a reachable and an unreachable layer: the rule remembers the
  // name of the last group begin it reached.
  gCurrentLayer = 2;
  BeginGroup("SYM Tisch");
  lineOn(2, 1, 1);
  EndGroup();
  gCurrentLayer = 4;
  BeginGroup("Geschützt");
  lineOn(4, 1, 1);
  EndGroup();
  gCurrentLayer = 1;

  struct Case {
    const char* what;
    void (*set)();
  } cases[] = {
      {"start values", [] {}},
      {"all layers in scope, marked layers shown",
       [] {
         gSelectScopeAllLayers = 1;
         gLayerDisplayMode = 2;
       }},
      {"every layer shown, protection ignored",
       [] {
         gLayerDisplayMode = 1;
         gSelectScopeAllLayers = 1;
         gIgnoreProtection = 1;
       }},
      {"selecting a kind with its exemption", [] {
         gLayerDisplayMode = 1;
         gDrawingMode = kModeSelectAllOfKind;
         gSelectScopeExemptSelectAll = 1;
       }},
      {"all layers and sub-layers shown, active sub-layer out of scope", [] {
         gShowAllLayers = 1;
         gPickForSelectTool = 1;
         gSelectScopeActiveSubLayer = 0;
       }},
      {"styles renumbered by an open dialog", [] {
         gLayerDisplayMode = 1;
         gSelectScopeAllLayers = 1;
         gUndoCopyMade = 1;
       }},
      {"lines switched off", [] {
         gLayerDisplayMode = 1;
         gShowLines = 0;
       }},
  };
  std::size_t fewest = SIZE_MAX, most = 0;
  for (const Case& c : cases) {
    // Settings of the previous case must not leak into the next one, so everything a case may
    // change is put back first and c.set() runs last.
    ResetVisibilityState();
    gLayerProtected[4] = 1;
    gSubLayerProtected[3][1] = 1;
    gLayerDisplayMode = 0;
    gShowAllLayers = 0;
    gShowLines = 1;
    gUndoCopyMade = 0;
    gDrawingMode = 100;
    c.set();
    std::vector<int32_t> expected;
    // Both passes start from the same name, so a name left by the walk here cannot pass for one
    // set by the routine under test.
    gVisibilityGroupName = "vorher";
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      const TObjectKind kind = gObjectKind[i];
      // The result is dropped: markers are asked only because the rule stores the group name as a
      // side effect, which is compared afterwards.
      if (kind == kKindGroupBegin || kind == kKindGroupEnd)
        IsObjectVisible(i, 0);
      else if (kind == kKindLine && GetLineStyle(i) < 50 && IsObjectVisible(i, 0))
        expected.push_back(i);
    }
    const std::string expectedName = gVisibilityGroupName;
    gVisibilityGroupName = "vorher";
    // A leftover selection on entry 1 shows that the routine replaces the old flags, and that
    // gSelectionPresent falls back to 0 when no line qualifies.
    gSelected[1] = 1;
    gSelectionPresent = 1;
    SelectVisiblePlainLines();
    EXPECT_EQ(SelectedObjects(), expected) << c.what;
    EXPECT_EQ(gSelectionPresent, expected.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(gVisibilityGroupName, expectedName) << c.what;
    // The smallest and largest results are kept to prove that the cases differ; agreement between
    // empty lists alone would show nothing.
    fewest = std::min(fewest, expected.size());
    most = std::max(most, expected.size());
  }
  ResetVisibilityState();
  gShowAllLayers = 0;
  gShowLines = 1;
  gUndoCopyMade = 0;
  // The cases reach from none to many lines.
  EXPECT_EQ(fewest, 0u);
  EXPECT_GT(most, 30u);
}

TEST_F(SelectionTest, SelectionByColourPenAndLineStyle) {
  gCurrentColour = 255;
  gCurrentPen = 3;
  const int32_t red = AddLineW(0, 0, 10, 0);
  gCurrentColour = 0;
  gCurrentPen = 1;
  const int32_t dashed = AddLineW(0, 10, 10, 10, 4);
  const int32_t construction = AddLineW(0, 20, 10, 20, 55);
  gCurrentColour = 255;
  // The current pen is 1 here while the red line has pen 3, so the match rests on the colour
  // alone.
  SelectVisibleByColour();
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{red});
  gCurrentPen = 3;
  SelectVisibleByPen();
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{red});
  gCurrentLineStyle = 4;
  SelectVisibleByLineStyle();
  // The dashed line has colour 0 and pen 1 while the current values are 255 and 3, so only the
  // style is compared.
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{dashed});
  gCurrentLineStyle = 55;  // construction styles are not offered
  SelectVisibleByLineStyle();
  EXPECT_TRUE(SelectedObjects().empty());
  EXPECT_GT(construction, dashed);
}

// Keeping only lines drops the square and both group markers too. Hatched areas inside an ordinary
// group are selected, but those inside a group named "Mauerlinien" are passed over.
TEST_F(SelectionTest, KeepingOnlyLinesDropsTheMarkersAndHatchesOutsideWallGroups) {
  BeginGroup("G");
  const int32_t line = AddLineW(0, 0, 10, 0);
  const int32_t square = AddSquareW(20, 0, 10);
  EndGroup();
  SelectAllObjects();
  KeepOnlyLinesSelected();
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{line});

  SetHatchName(square, "ABC.TSC");
  BeginGroup("Mauerlinien");
  const int32_t wallHatch = AddSquareW(50, 0, 10);
  SetHatchName(wallHatch, "ABC.TSC");
  EndGroup();
  SelectVisibleHatchedAreas();
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{square});
}

TEST_F(SelectionTest, InvertingFlipsWholeGroupsAndLeavesUndoCopiesAlone) {
  const int32_t begin = BeginGroup("G");
  const int32_t a = AddLineW(0, 0, 10, 0);
  AddLineW(0, 10, 10, 10);
  EndGroup();
  const int32_t loose = AddLineW(0, 20, 10, 20);
  DeselectAll();
  gSelected[a] = 1;
  gSelectionPresent = 1;
  CopySelectionForUndo();  // a hidden copy of a stands right behind it
  DeselectAll();
  gSelected[loose + 1] = 1;  // the loose line moved up by one
  InvertSelection();
  int hiddenCopies = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (ObjectExists(i)) {
      EXPECT_EQ(gSelected[i], i == loose + 1 ? 0 : 1) << i;
    } else {
      ++hiddenCopies;
      EXPECT_EQ(gSelected[i], 0) << i;
    }
  }
  EXPECT_EQ(hiddenCopies, 1);
  EXPECT_EQ(gSelectionPresent, 1);
  EXPECT_EQ(begin, 1);
}

TEST_F(SelectionTest, LayerAndSubLayerSelection) {
  gCurrentLayer = 2;
  gCurrentSubLayer = 1;
  const int32_t shown = AddLineW(0, 0, 10, 0);
  const int32_t guide = AddLineW(0, 5, 10, 5, 55);
  gCurrentSubLayer = 2;
  const int32_t hidden = AddLineW(0, 10, 10, 10);
  const int32_t groupBegin = BeginGroup("G");
  const int32_t member = AddLineW(0, 20, 10, 20);
  // This line sits between the markers of a group on sub-layer 2 but lies on sub-layer 3 itself,
  // which tells selection by the entry's own sub-layer from selection by group.
  gCurrentSubLayer = 3;
  const int32_t other = AddLineW(0, 30, 10, 30);
  gCurrentSubLayer = 2;
  const int32_t groupEnd = EndGroup();
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  const int32_t elsewhere = AddLineW(0, 40, 10, 40);
  gActiveSubLayer[2] = 1;
  DeselectAll();

  SelectLayerObjects(2, 1);  // only the shown sub-layer 1
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{shown});  // the construction line is dropped
  // With 0 the sub-layers no longer matter, so all of layer 2 is taken, markers included; the
  // construction line is still left out.
  SelectLayerObjects(2, 0);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{shown, hidden, groupBegin, member, other, groupEnd}));
  EXPECT_EQ(gSelected[guide], 0);
  EXPECT_EQ(gSelected[elsewhere], 0);

  // SelectSubLayerObjects is given just a sub-layer number, so the layer has to be made current
  // first.
  gCurrentLayer = 2;
  SelectSubLayerObjects(2);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{hidden, groupBegin, member, groupEnd}));
  EXPECT_EQ(gSelectionPresent, 1);
}

TEST_F(SelectionTest, GroupsByNameLastObjectAndGroupExtents) {
  const int32_t wall = BeginGroup("  Mauer ");
  AddLineW(0, 0, 10, 0);
  const int32_t wallEnd = EndGroup();
  const int32_t door = BeginGroup("Tür");
  const int32_t doorLine = AddLineW(50, 60, 70, 90);
  const int32_t doorEnd = EndGroup();
  // The group was begun as "  Mauer " with blanks around the name, which must not prevent the
  // match.
  SelectGroupsByName("Mauer");
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{wall, wall + 1, wallEnd}));
  SelectLastObject();
  // The last object belongs to a group, so the whole group is selected with both markers.
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{door, doorLine, doorEnd}));

  // Updating the extents keeps the selection as it was.
  DeselectAll();
  gSelected[wall + 1] = 1;
  gSelectionPresent = 1;
  // The line changes after the group was closed, so the extents 5, 6, 7, 9 can only come from a
  // new measurement.
  SetLinePoints(doorLine, 5, 6, 7, 9);
  UpdateGroupExtents(doorEnd);
  double x1, y1, x2, y2;
  GetGroupExtents(door, x1, y1, x2, y2);
  EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({5, 6, 7, 9}));
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{wall + 1});
  EXPECT_EQ(gSelectionPresent, 1);
  EXPECT_EQ(host.redraws, 0);

  // The group around an object at depth 1, and at depth 2 around an inner one.
  DeselectAll();
  int32_t found = 0;
  SetEnclosingGroupSelection(doorLine, 1, 1, found);
  EXPECT_EQ(found, door);
  // Just the two markers are flagged; the line the search started from stays unselected.
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{door, doorEnd}));
}


// The former way of measuring a group: the whole selection copied aside,
// deselected, the members selected, the whole table walked, the copy put back.
void GroupExtentsByWholeWalks(int32_t pos) {
  gUpdatingGroupExtents = 1;
  const int32_t total = gObjectTotal;
  // One element more than the total is copied so that index 0 is included and positions in the
  // copy equal entry numbers.
  const std::vector<uint8_t> kept(gSelected.data(), gSelected.data() + total + 1);
  const uint8_t wasPresent = gSelectionPresent;
  SelectionChanged();
  const bool reader = gReaderClosingGroup == 1;
  // The count starts at 1 for the group that ends at pos. Walking back from the outer end, the
  // inner end raises it to 2, the inner begin lowers it to 1 and the outer begin to 0, which stops
  // the search.
  int32_t count = 1, begin = 0;
  // Starting at pos - 1 means that a position of 0 or 1 never enters the loop, and begin stays 0.
  for (int32_t j = std::min(pos - 1, gObjectCount); j >= 1; --j) {
    const bool exists = ObjectExists(j);
    const TObjectKind k = gObjectKind[j];
    if (exists && k == kKindGroupBegin && --count == 0) begin = j;
    if (exists && k == kKindGroupEnd) ++count;
    // While a reader closes the group, every entry passed is flagged, markers and deleted ones
    // too; otherwise just the existing objects, so deleted lines do not widen the extents.
    if (reader || (exists && k != kKindGroupBegin && k != kKindGroupEnd)) gSelected[j] = 1;
    if (begin != 0) break;
  }
  ComputeSelectionExtents();
  // With a reader the group record is not written and the new flags stay set; the selection is put
  // back only in the other case.
  if (!reader) {
    if (begin >= 1) {
      tgruppendaten& r = gGroupPool[gRecordIndex[begin]];
      r.X1 = gSelectionMinX, r.Y1 = gSelectionMinY, r.X2 = gSelectionMaxX, r.Y2 = gSelectionMaxY;
    }
    // Only selection flags up to the total are restored. Marks, and flags above the total, stay
    // cleared by SelectionChanged, and the routine under test has to leave the same state.
    std::copy(kept.begin() + 1, kept.end(), gSelected.data() + 1);
    gSelectionPresent = wasPresent;
  }
  gUpdatingGroupExtents = 0;
  gReaderClosingGroup = 0;
}

// What measuring a group leaves: every flag of the table, the group records,
// the extents, counts and kinds of the selection, the span a deselection
// clears, the held objects.
std::vector<double> GroupMeasuringState() {
  std::vector<double> s;
  // The loop runs to the capacity, not the count, so that stray flags above the last entry show up
  // as a difference.
  for (int32_t i = 1; i <= gObjectCapacity; ++i) s.insert(s.end(), {double(gSelected[i]), double(gMarked[i])});
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (gObjectKind[i] == kKindGroupBegin) {
      const tgruppendaten& r = gGroupPool[gRecordIndex[i]];
      s.insert(s.end(), {r.X1, r.Y1, r.X2, r.Y2});
    }
  const TFlaggedSpan span = LastFlaggedSpan();
  s.insert(s.end(), {double(gSelectionPresent), double(gMarkedObjectsPresent), gSelectionMinX, gSelectionMinY,
                     gSelectionMaxX, gSelectionMaxY, gMarkedMinX, gMarkedMinY, gMarkedMaxX, gMarkedMaxY,
                     double(gSelectedTopLevelCount), double(gSelectedGroupCount), double(gFilledShapeSelected),
                     double(gMetafileSelected), double(gFlowTextSelected), double(gGradientSelected),
                     double(gHatchedPolygonSelected), double(gInfiniteLineInSelection), double(gCurrentObject),
                     double(gSecondObject), double(gCurrentRasterImage), double(span.first), double(span.last),
                     double(span.walked), double(gUpdatingGroupExtents), double(gReaderClosingGroup)});
  return s;
}

TEST_F(SelectionTest, GroupExtentsMeasuredOverTheMembersAloneAreThoseOfTheWholeWalk) {
  // Lines before, a group with a nested group, a filled square, an arc, a
  // construction line and a deleted line, then lines after.
  struct TDrawing {
    int32_t outerEnd, innerEnd, firstLine, lastLine;
  };
  const auto build = [] {
    InitObjectStore();
    ResetSelectionState();
    gCurrentUndoStep = 1;
    gRedoTop = 1;
    TDrawing d{};
    d.firstLine = AddLineW(1, 1, 5, 5);
    AddLineW(-40, 3, 2, 2);
    BeginGroup("Aussen");
    AddLineW(10, 10, 20, 30);
    AddSquareW(15, 15, 8);
    BeginGroup("Innen");
    AddArcW(40, 40, 6, 0, 90);
    AddLineW(-5, 70, 0, 0, 55);
    d.innerEnd = EndGroup();
    // The deleted line lies far outside the group, so counting it by mistake would push the
    // extents out to 400.
    MarkDeletedInStep(AddLineW(300, 300, 400, 400));
    d.outerEnd = EndGroup();
    AddLineW(90, 90, 95, 99);
    d.lastLine = AddLineW(7, 8, 9, 10);
    return d;
  };
  struct TCase {
    const char* name;
    int32_t (*pos)(const TDrawing&);
    void (*flags)(const TDrawing&);
    bool reader;
    // The caller names the entries that carry flags (from the group begin
    // to the end), as the symbol reader does.
    bool named = false;
  };
  const std::vector<TCase> cases = {
      {"a selection shown, marks beside it", [](const TDrawing& d) { return d.outerEnd; },
       [](const TDrawing& d) {
         gSelected[d.firstLine] = 1;
         gSelected[d.lastLine] = 1;
         gMarked[d.firstLine + 1] = 1;
         gSelectionPresent = 1;
       },
       false},
      {"flags not shown, as a reader leaves them, one above the table",
       [](const TDrawing& d) { return d.outerEnd; },
       [](const TDrawing& d) {
         // From firstLine + 2, the outer begin at entry 3, to the outer end at entry 11: the group
         // with both its markers.
         for (int32_t i = d.firstLine + 2; i <= d.outerEnd; ++i) gSelected[i] = 1;
         gSelected[d.lastLine] = 3;
         gMarked[d.firstLine] = 1;
         gSelected[gObjectCapacity] = 1;
         gMarked[gObjectTotal + 1] = 1;
       },
       false},
      {"the inner group", [](const TDrawing& d) { return d.innerEnd; },
       [](const TDrawing& d) {
         gSelected[d.lastLine] = 1;
         gSelectionPresent = 1;
       },
       false},
      {"no group around the position", [](const TDrawing& d) { return d.firstLine + 2; },
       [](const TDrawing& d) { gSelected[d.lastLine] = 1; }, false},
      {"the first entry", [](const TDrawing&) { return 1; }, [](const TDrawing&) {}, false},
      {"no entry", [](const TDrawing&) { return 0; },
       [](const TDrawing& d) {
         gSelected[d.lastLine] = 1;
         gSelectionPresent = 1;
       },
       false},
      {"a reader closing the group", [](const TDrawing& d) { return d.outerEnd; },
       [](const TDrawing& d) { gSelected[d.lastLine] = 1; }, true},
      {"flags on the group alone, named by the caller", [](const TDrawing& d) { return d.outerEnd; },
       [](const TDrawing& d) {
         for (int32_t i = d.firstLine + 2; i <= d.outerEnd; ++i) gSelected[i] = 1;
         gMarked[d.outerEnd - 1] = 1;
       },
       false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> states[2];
    // The walk over the whole table runs first and fills states[1]; the routine under test fills
    // states[0], as the bool serves as the index.
    for (const bool wholeWalks : {true, false}) {
      const TDrawing d = build();
      DeselectAll();
      c.flags(d);
      // Set again for each run, since the measuring clears it at its end.
      gReaderClosingGroup = c.reader ? 1 : 0;
      if (wholeWalks)
        GroupExtentsByWholeWalks(c.pos(d));
      else if (c.named)
        UpdateGroupExtents(c.pos(d), d.firstLine + 2, d.outerEnd);
      else
        UpdateGroupExtents(c.pos(d));
      states[wholeWalks] = GroupMeasuringState();
    }
    EXPECT_EQ(states[0], states[1]);
  }
}

}  // namespace
