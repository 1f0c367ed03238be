// Undo and redo on the step bytes: creating, undoing and drawing again, the
// copy-on-write of the selection (runs, groups, record copies, renumbering),
// deletion with undo and empty groups, the limit with its merge into step 1,
// the compaction, and the enabling of the undo and redo commands.
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "kernel/selection.h"
#include "kernel/stepbytes.h"
#include "undo_test_fixture.h"

using Ids = std::vector<double>;

TEST_F(UndoTest, DrawUndoDrawLeavesOneLine) {
  DrawLine(10);
  UndoStep();
  EXPECT_EQ(gCurrentUndoStep, 0);
  EXPECT_EQ(Existing(), Ids{});
  DrawLine(20);
  // The undone line went when the new step opened.
  EXPECT_EQ(gObjectCount, 1);
  EXPECT_EQ(gObjectTotal, 1);
  EXPECT_EQ(X1(1), 20);
  EXPECT_EQ(gLinePool.UsedCount(), 1);
  EXPECT_EQ(gCurrentUndoStep, 1);
  EXPECT_EQ(gRedoTop, 1);
}

TEST_F(UndoTest, UndoAtStepZeroAndRedoAtTopChangeNothing) {
  UndoStep();
  EXPECT_EQ(gCurrentUndoStep, 0);
  EXPECT_EQ(host.undoEnabled, false);

  DrawLine(1);
  DrawLine(2);
  host.redoEnabled = true;
  RedoStep();
  EXPECT_EQ(gCurrentUndoStep, 2);
  EXPECT_EQ(host.redoEnabled, false);
  EXPECT_EQ(Existing(), (Ids{1, 2}));

  UndoStep();
  UndoStep();
  UndoStep();  // already at 0
  EXPECT_EQ(gCurrentUndoStep, 0);
  EXPECT_EQ(gRedoTop, 2);
  EXPECT_EQ(Existing(), Ids{});
  RedoStep();
  RedoStep();
  RedoStep();  // already at the top
  EXPECT_EQ(gCurrentUndoStep, 2);
  EXPECT_EQ(Existing(), (Ids{1, 2}));
}

TEST_F(UndoTest, CommandEnablingFollowsTheSteps) {
  DrawLine(1);
  EXPECT_EQ(host.undoEnabled, true);
  EXPECT_EQ(host.redoEnabled, false);
  DrawLine(2);
  DrawLine(3);
  EXPECT_EQ(UndoStepsAvailable(), 2);  // the edits of step 1 cannot be undone once step 2 exists
  UndoStep();
  EXPECT_EQ(host.undoEnabled, true);
  EXPECT_EQ(host.redoEnabled, true);
  EXPECT_EQ(RedoStepsAvailable(), 1);
  UndoStep();  // down to step 1 while the top is 3
  EXPECT_EQ(host.undoEnabled, false);
  RedoStep();
  EXPECT_EQ(host.undoEnabled, true);
  EXPECT_EQ(host.redoEnabled, true);
  RedoStep();
  EXPECT_EQ(host.redoEnabled, false);
  ClearUndoHistory();
  EXPECT_EQ(host.undoEnabled, false);
  EXPECT_EQ(host.redoEnabled, false);
  EXPECT_EQ(gCurrentUndoStep, 0);
  EXPECT_EQ(gRedoTop, 0);
  EXPECT_EQ(gCreatedStep[1], 0);
}

TEST_F(UndoTest, CopyOnWriteUndoRedoKeepsBothVersions) {
  DrawLine(1);
  DrawLine(2);
  DrawLine(3);
  Select({2});
  CopySelectionForUndo();
  const int8_t s = gCurrentUndoStep;
  ASSERT_EQ(s, 4);
  SetLinePoints(2, 200, 200, 201, 201);  // the edit

  // The new version in place, the old one right behind it.
  ASSERT_EQ(gObjectCount, 4);
  EXPECT_EQ(X1(2), 200);
  EXPECT_EQ(X1(3), 2);
  EXPECT_EQ(X1(4), 3);
  EXPECT_EQ(gCreatedStep[2], s);
  EXPECT_EQ(gDeletedStep[2], -s);
  EXPECT_EQ(gCreatedStep[3], -s);
  EXPECT_EQ(gDeletedStep[3], 2);
  EXPECT_EQ(gSelected[2], 1);
  EXPECT_EQ(gSelected[3], 0);
  EXPECT_NE(gRecordIndex[2], gRecordIndex[3]);
  EXPECT_EQ(Existing(), (Ids{1, 200, 3}));
  EXPECT_EQ(gDrawingChanged, 1);
  EXPECT_EQ(host.waitCursorDepth, 0);

  UndoStep();
  EXPECT_EQ(Existing(), (Ids{1, 2, 3}));
  RedoStep();
  EXPECT_EQ(Existing(), (Ids{1, 200, 3}));
  UndoStep();
  // A new step after the undo keeps the old version for good and drops the edit.
  DrawLine(4);
  EXPECT_EQ(Existing(), (Ids{1, 2, 3, 4}));
  EXPECT_EQ(gObjectTotal, 4);
}

TEST_F(UndoTest, EachSelectedRunGetsItsBlockOfCopies) {
  for (int x = 1; x <= 6; ++x) DrawLine(x);
  Select({1, 2, 4, 6});
  CopySelectionForUndo();
  const int8_t s = gCurrentUndoStep;
  // Table: 1 2 c1 c2 3 4 c4 5 6 c6
  ASSERT_EQ(gObjectCount, 10);
  ASSERT_EQ(gObjectTotal, 10);
  const double ids[] = {1, 2, 1, 2, 3, 4, 4, 5, 6, 6};
  const bool hidden[] = {false, false, true, true, false, false, true, false, false, true};
  for (int32_t i = 1; i <= 10; ++i) {
    EXPECT_EQ(X1(i), ids[i - 1]) << i;
    EXPECT_EQ(gCreatedStep[i] == -s, hidden[i - 1]) << i;
    EXPECT_EQ(gSelected[i], hidden[i - 1] ? 0 : (ids[i - 1] == 3 || ids[i - 1] == 5 ? 0 : 1)) << i;
  }
  EXPECT_EQ(Existing(), (Ids{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(gSelected[11], 0);
  UndoStep();
  EXPECT_EQ(Existing(), (Ids{1, 2, 3, 4, 5, 6}));
  // The copies show again, the edited versions hide, the others stay.
  const bool existsAfterUndo[] = {false, false, true, true, true, false, true, true, false, true};
  for (int32_t i = 1; i <= 10; ++i) EXPECT_EQ(ObjectExists(i), existsAfterUndo[i - 1]) << i;
}

TEST_F(UndoTest, WholeGroupIsCopiedWithItsMarkers) {
  BeginUndoStep();
  GroupBegin("Gruppe");
  LineInStep(1);
  LineInStep(2);
  GroupEnd();
  Select({1, 2, 3, 4});
  CopySelectionForUndo();
  ASSERT_EQ(gObjectCount, 8);
  const TObjectKind kinds[] = {kKindGroupBegin, kKindLine, kKindLine, kKindGroupEnd};
  for (int32_t j = 0; j < 4; ++j) {
    EXPECT_EQ(gObjectKind[1 + j], kinds[j]);
    EXPECT_EQ(gObjectKind[5 + j], kinds[j]);
    EXPECT_FALSE(ObjectExists(5 + j));
  }
  EXPECT_EQ(gGroupPool[gRecordIndex[5]].Name, "Gruppe");
  EXPECT_NE(gRecordIndex[5], gRecordIndex[1]);
  EXPECT_EQ(gRecordIndex[8], 0);
  // The hidden markers keep the nesting whole.
  CheckDrawingStructure();
  EXPECT_TRUE(responder.Messages().empty());
  UndoStep();
  EXPECT_EQ(Existing(), (Ids{-1, 1, 2, -2}));
}

TEST_F(UndoTest, CopiesOwnTheirPointsStringsAndStreams) {
  BeginUndoStep();
  Points({{0, 0}, {10, 0}, {10, 10}});
  ASSERT_TRUE(AddPolygon(0));
  StampNewObject(1);
  const int32_t text = InsertObjectEntry(kKindText, gTextPool.Acquire());
  gTextPool[gRecordIndex[text]].Text = "alt";
  StampNewObject(text);
  const int32_t raster = InsertObjectEntry(kKindRaster, gRasterPool.Acquire());
  gRasterPool[gRecordIndex[raster]].Image = "PNG-alt";
  gRasterPool[gRecordIndex[raster]].DecodedValid = 1;
  StampNewObject(raster);
  Select({1, 2, 3});
  CopySelectionForUndo();
  ASSERT_EQ(gObjectCount, 6);
  // The edit changes the sources in place.
  gPolygonPool[gRecordIndex[1]].X[1] = 99;
  gTextPool[gRecordIndex[2]].Text = "neu";
  gRasterPool[gRecordIndex[3]].Image = "PNG-neu";
  EXPECT_EQ(gPolygonPool[gRecordIndex[4]].X[1], 10);
  EXPECT_EQ(gPolygonPool[gRecordIndex[4]].PointCount, gPolygonPool[gRecordIndex[1]].PointCount);
  EXPECT_EQ(gTextPool[gRecordIndex[5]].Text, "alt");
  EXPECT_EQ(gRasterPool[gRecordIndex[6]].Image, "PNG-alt");
  EXPECT_EQ(gRasterPool[gRecordIndex[6]].DecodedValid, 0);
}

TEST_F(UndoTest, CopyOnWriteCornerCases) {
  // An empty table: no step, but the drawing counts as changed.
  CopySelectionForUndo();
  EXPECT_EQ(gCurrentUndoStep, 0);
  EXPECT_EQ(gDrawingChanged, 1);

  // Nothing selected: an empty step.
  DrawLine(1);
  CopySelectionForUndo();
  EXPECT_EQ(gCurrentUndoStep, 2);
  EXPECT_EQ(gObjectTotal, 1);

  // A drag in mode 119 that goes on copies once; with Ctrl down it copies again.
  Select({1});
  gDrawingMode = 119;
  CopySelectionForUndo();
  CopySelectionForUndo();
  EXPECT_EQ(gCurrentUndoStep, 3);
  EXPECT_EQ(gObjectTotal, 2);
  gCtrlDown = 1;
  CopySelectionForUndo();
  EXPECT_EQ(gCurrentUndoStep, 4);
  EXPECT_EQ(gObjectTotal, 3);
  // A change of the selection ends the drag's copy.
  gCtrlDown = 0;
  SetSelected(1, 1);
  CopySelectionForUndo();
  EXPECT_EQ(gCurrentUndoStep, 5);
}

TEST_F(UndoTest, CopyOnWriteRenumbersTheHeldObjects) {
  for (int x = 1; x <= 5; ++x) DrawLine(x);
  Select({2, 3, 5});
  gCurrentObject = 5;
  gSecondObject = 2;  // the higher one first: assigned the other way about
  gCurrentRasterImage = 5;
  gEditedFlowText = 5;
  CopySelectionForUndo();
  // Table: 1 2 3 c2 c3 4 5 c5
  EXPECT_EQ(gSecondObject, 2);
  EXPECT_EQ(gCurrentObject, 3);
  EXPECT_EQ(gCurrentRasterImage, 2);
  EXPECT_EQ(gEditedFlowText, 2);
  EXPECT_EQ(X1(7), 5);
}

TEST_F(UndoTest, DeletedObjectsComeBackAtTheirPlaces) {
  for (int x = 1; x <= 4; ++x) DrawLine(x);
  Select({2, 3});
  DeleteSelectedWithUndo();
  EXPECT_EQ(Existing(), (Ids{1, 4}));
  EXPECT_EQ(gSelected[2] + gSelected[3], 0);
  EXPECT_EQ(gDrawingChanged, 1);
  UndoStep();
  EXPECT_EQ(Existing(), (Ids{1, 2, 3, 4}));
  RedoStep();
  EXPECT_EQ(Existing(), (Ids{1, 4}));
}

TEST_F(UndoTest, DeletingAllMembersDeletesTheEmptyGroups) {
  BeginUndoStep();
  GroupBegin("außen");   // 1
  GroupBegin("innen");   // 2
  LineInStep(1);         // 3
  GroupEnd();            // 4
  GroupEnd();            // 5
  GroupBegin("zweite");  // 6
  LineInStep(2);         // 7
  GroupEnd();            // 8
  LineInStep(3);         // 9
  Select({3, 7});
  DeleteSelectedWithUndo();
  // The inner group and the second group are empty and go; the outer group
  // became empty only through this pass and keeps its markers.
  EXPECT_EQ(Existing(), (Ids{-1, -2, 3}));
  UndoStep();
  EXPECT_EQ(Existing(), (Ids{-1, -1, 1, -2, -2, -1, 2, -2, 3}));
}

// The limit's merge passes over long stretches of objects that were there
// before the history began; the edits behind them still move down by the
// merged steps, whatever their place among the untouched ones.
TEST_F(UndoTest, LimitShiftsTheStepsBehindLongUntouchedStretches) {
  gUndoLimit = 10;
  // A drawing of 19 lines, all of step 1.
  BeginUndoStep();
  for (int x = 1; x <= 19; ++x) {
    ASSERT_TRUE(AddLine(0, x, x, x + 1, x + 1));
    StampNewObject(gObjectCount);
  }
  // Step 2 edits line 18, steps 3 to 20 draw lines 100..117.
  EditLine(18, 180);
  for (int x = 100; x <= 117; ++x) DrawLine(x);
  ASSERT_EQ(gCurrentUndoStep, 20);
  DrawLine(118);  // step 21 passes the limit
  EXPECT_EQ(gCurrentUndoStep, 11);
  // The old version of line 18 fell off with its step and left the table.
  ASSERT_EQ(gObjectTotal, 38);
  for (int32_t i = 1; i <= 19; ++i) {
    EXPECT_EQ(gCreatedStep[i], 1) << i;
    EXPECT_EQ(gDeletedStep[i], 0) << i;
  }
  EXPECT_EQ(X1(18), 180);
  // Lines 100..108 were drawn in steps 3..11, which merged into step 1;
  // line 109 onwards keeps its step, ten lower.
  for (int32_t i = 20; i <= 38; ++i) EXPECT_EQ(gCreatedStep[i], std::max(1, i - 20 + 3 - 10)) << i;
  UndoStep();
  EXPECT_EQ(Existing().size(), 37u);
}

TEST_F(UndoTest, LimitMergesTheOldestStepsIntoStepOne) {
  gUndoLimit = 10;
  DrawLine(1);
  DrawLine(2);
  // Step 3 edits line 2.
  EditLine(2, 20);
  for (int x = 4; x <= 20; ++x) DrawLine(x);
  ASSERT_EQ(gCurrentUndoStep, 20);
  DrawLine(21);  // step 21 passes the limit
  EXPECT_EQ(gCurrentUndoStep, 11);
  EXPECT_EQ(gRedoTop, 11);
  EXPECT_EQ(gCreatedStep[1], 1);
  // Steps 1 to 11 merged into step 1: the edit of step 3 has fallen off, and
  // its old version left the table.
  EXPECT_EQ(gObjectTotal, 20);
  EXPECT_EQ(X1(2), 20);
  EXPECT_EQ(gDeletedStep[2], 0);
  for (int k = 0; k < 12; ++k) UndoStep();
  EXPECT_EQ(gCurrentUndoStep, 0);
  RedoStep();
  // Step 1 holds everything up to the old step 11, the edit included.
  Ids expected{1, 20};
  for (int x = 4; x <= 11; ++x) expected.push_back(x);
  EXPECT_EQ(Existing(), expected);
  DrawLine(99);
  expected.push_back(99);
  EXPECT_EQ(Existing(), expected);
}

TEST_F(UndoTest, OpeningAStepDropsTheFallenOffEntriesWhereverTheyLie) {
  // Entries of 40 lines marked as fallen off (-1) or as made in an abandoned
  // step: at the ends, at block borders, in runs, scattered, none.
  const std::vector<std::vector<int32_t>> cases = {
      {}, {1}, {40}, {16, 17}, {1, 2, 3, 15, 16, 33, 39, 40}, {8, 24, 31, 32, 33, 34}};
  for (const auto& dropped : cases) {
    SCOPED_TRACE(testing::Message() << dropped.size() << " dropped, first " << (dropped.empty() ? 0 : dropped[0]));
    InitObjectStore();
    ResetUndoState();
    gCurrentUndoStep = 0;
    BeginUndoStep();
    for (int x = 1; x <= 40; ++x) LineInStep(x);
    gSelected[40] = 1;
    gSelected[20] = 1;
    for (size_t k = 0; k < dropped.size(); ++k) gCreatedStep[dropped[k]] = k % 2 ? int8_t{9} : int8_t{-1};
    BeginUndoStep();
    std::vector<double> kept, expected;
    std::vector<double> selected, expectedSelected;
    for (int32_t i = 1; i <= gObjectTotal; ++i) {
      kept.push_back(X1(i));
      if (gSelected[i]) selected.push_back(X1(i));
    }
    for (int x = 1; x <= 40; ++x) {
      if (std::find(dropped.begin(), dropped.end(), x) != dropped.end()) continue;
      expected.push_back(x);
      if (x == 20 || x == 40) expectedSelected.push_back(x);
    }
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(selected, expectedSelected);
    EXPECT_EQ(gObjectCount, gObjectTotal);
    EXPECT_EQ(gLinePool.UsedCount(), gObjectTotal);
    for (int32_t i = gObjectTotal + 1; i <= 41; ++i) EXPECT_EQ(gSelected[i], 0) << i;
  }
}

TEST_F(UndoTest, CompactionKeepsTheLastTenSteps) {
  for (int x = 1; x <= 15; ++x) DrawLine(x);
  UndoStep();  // step 15 waits for a redo and is abandoned by the compaction
  host.redoEnabled = true;
  CompactUndoHistory();
  EXPECT_EQ(gCurrentUndoStep, 10);
  EXPECT_EQ(gRedoTop, 10);
  EXPECT_EQ(host.redoEnabled, false);
  EXPECT_EQ(host.undoEnabled, true);
  EXPECT_EQ(UndoStepsAvailable(), 9);
  EXPECT_EQ(gObjectTotal, 14);
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(gCreatedStep[i], 1) << i;
  EXPECT_EQ(gCreatedStep[14], 10);
  UndoStep();
  EXPECT_EQ(Existing().size(), 13u);

  // At ten steps or fewer it does nothing.
  CompactUndoHistory();
  EXPECT_EQ(gCurrentUndoStep, 9);
  EXPECT_EQ(gRedoTop, 10);
}

// Opening a step after steps that only made, moved or deleted objects looks
// only at the entries made since the last purge; after every other history
// too, no entry is left that the purge drops (created in an abandoned step,
// or superseded in one that fell off the history), and the entries kept are
// as many as expected.
TEST_F(UndoTest, StepsOpenedAfterEachOtherLeaveNoEntryToDrop) {
  const auto insert = [](double x) {
    BeginUndoStep();
    for (int k = 0; k < 30; ++k) gSelected[LineInStep(x + k)] = 1;
  };
  struct TCase {
    const char* name;
    std::function<void()> script;
  };
  const std::vector<TCase> cases = {
      {"insertions one after the other", [&] { for (int k = 1; k <= 5; ++k) insert(100 * k); }},
      {"deletions in a step", [&] {
         insert(100);
         BeginUndoStep();
         MarkDeletedInStep(5);
         MarkDeletedInStep(70);
         insert(200);
       }},
      {"a deletion in the same step", [&] { insert(100); MarkDeletedInStep(3); }},
      {"the history cleared, an old object taken into step 1 and deleted there", [&] {
         ClearUndoHistory();
         insert(100);
         StampNewObject(3);
         MarkDeletedInStep(3);
       }},
      {"undo", [&] { insert(100); insert(200); UndoStep(); }},
      {"the step counter set back two steps", [&] {
         insert(100);
         insert(200);
         gCurrentUndoStep = static_cast<int8_t>(gCurrentUndoStep - 2);
         gRedoTop = gCurrentUndoStep;
       }},
      {"undo and redo", [&] { insert(100); UndoStep(); RedoStep(); insert(200); }},
      {"undo, then lines without a step", [&] { insert(100); UndoStep(); LineInStep(7); }},
      {"a created byte set to a later step", [&] { insert(100); SetCreatedStep(3, static_cast<int8_t>(gCurrentUndoStep + 1)); }},
      {"steps falling off the history", [&] { gUndoLimit = 10; for (int k = 1; k <= 15; ++k) insert(100 * k); }},
      {"copy on write", [&] {
         insert(100);
         Select({2, 3, 40});
         CopySelectionForUndo();
         insert(200);
       }},
      {"an import taken back", [&] {
         insert(100);
         const int8_t step = gCurrentUndoStep, top = gRedoTop;
         const int32_t before = gObjectCount;
         insert(200);
         while (gObjectCount > before) RemoveObject(gObjectCount);
         gCurrentUndoStep = step;
         gRedoTop = top;
       }},
      {"drawing order", [&] {
         insert(100);
         for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = i % 7 == 0;
         BringSelectionToFront();
         insert(200);
       }},
  };
  // The entries kept after a drawing of three steps and from step 0, case
  // by case.
  const int32_t kept[][2] = {{241, 151}, {151, 61}, {121, 30}, {120, 30}, {121, 31},
                             {91, 1},    {151, 61}, {92, 2},   {120, 30}, {541, 451},
                             {271, 91},  {121, 31}, {151, 61}};
  ASSERT_EQ(std::size(kept), cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    for (const bool fromStart : {false, true}) {
      SCOPED_TRACE(testing::Message() << cases[k].name << (fromStart ? ", from step 0" : ""));
      InitObjectStore();
      ResetUndoState();
      gCurrentUndoStep = 0;
      // A drawing of three steps, or none.
      if (!fromStart)
        for (int s = 1; s <= 3; ++s) insert(10 * s);
      cases[k].script();
      BeginUndoStep();
      LineInStep(1000);
      BeginUndoStep();
      int dropped = 0;
      for (int32_t i = 1; i <= gObjectTotal; ++i)
        dropped += gCreatedStep[i] == -1 || gCreatedStep[i] >= gRedoTop;
      EXPECT_EQ(dropped, 0);
      EXPECT_EQ(gObjectTotal, kept[k][fromStart]);
    }
  }
}

// Many edits of scattered runs of selected lines (single entries, runs of
// three, the first and the last entry), new lines and deletions, with the
// limit merging the oldest steps again and again: after every step the
// drawing is what the edits made, each entry's flags went along with it,
// nothing fallen off stays behind; undo then walks back through the drawings
// of the steps still kept, and redo forward again.
TEST_F(UndoTest, ManyStepsOfScatteredRunsKeepEveryDrawingAcrossMerges) {
  gUndoLimit = 10;
  std::mt19937 rng(11);
  auto pick = [&](int32_t n) { return std::uniform_int_distribution<int32_t>(1, n)(rng); };
  // A line's flags follow from its x, which stays with the line.
  const std::vector<PodArray<uint8_t>*> flags = {&gFixed,         &gMarked,        &gSavedSelection,
                                                 &gDrawnOnScreen, &gSnapCandidate, &gSnapPassMark,
                                                 &gGroupScratch};
  auto flagOf = [](double x, std::size_t k) { return static_cast<uint8_t>((static_cast<int>(x) >> k) & 1); };
  auto newLine = [&](double x) {
    const int32_t i = LineInStep(x);
    for (std::size_t k = 0; k < flags.size(); ++k) (*flags[k])[i] = flagOf(x, k);
  };
  // The drawing as points: x (the identity) and y (the edits so far).
  using TDrawing = std::vector<std::pair<double, double>>;
  auto drawing = [] {
    TDrawing out;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) out.emplace_back(X1(i), gLinePool[gRecordIndex[i]].Y1);
    return out;
  };
  BeginUndoStep();
  for (int x = 1; x <= 120; ++x) newLine(x);
  double nextX = 121;
  std::vector<TDrawing> after;  // the drawing after each step
  for (int step = 0; step < 45; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    std::vector<int32_t> existing;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) existing.push_back(i);
    const auto n = static_cast<int32_t>(existing.size());
    if (step % 7 == 3) {
      BeginUndoStep();
      for (int k = 0; k < 3; ++k) newLine(nextX++);
    } else {
      for (int k = pick(6); k > 0; --k) {
        const int32_t at = pick(n) - 1;
        for (int32_t r = at; r < std::min(n, at + pick(3)); ++r) gSelected[existing[static_cast<std::size_t>(r)]] = 1;
      }
      if (step % 3 == 0) gSelected[existing.front()] = gSelected[existing.back()] = 1;
      gSelectionPresent = 1;
      if (step % 5 == 4) {
        DeleteSelectedWithUndo();
      } else {
        CopySelectionForUndo();
        for (int32_t i = 1; i <= gObjectCount; ++i) {
          if (gSelected[i] != 1) continue;
          const TLineRecord& r = gLinePool[gRecordIndex[i]];
          SetLinePoints(i, r.X1, r.Y1 + 1, r.X2, r.Y2);
          gSelected[i] = 0;
        }
      }
    }
    after.push_back(drawing());
    // Only the kept steps' versions are hidden entries; every entry has its record.
    EXPECT_EQ(gLinePool.UsedCount(), gObjectTotal);
    for (int32_t i = 1; i <= gObjectTotal; ++i) {
      ASSERT_NE(gCreatedStep[i], -1) << i;
      if (!ObjectExists(i)) continue;
      for (std::size_t k = 0; k < flags.size(); ++k) ASSERT_EQ((*flags[k])[i], flagOf(X1(i), k)) << i << " array " << k;
    }
  }
  ASSERT_EQ(after.size(), 45u);
  const int32_t back = UndoStepsAvailable();
  ASSERT_GE(back, 9);
  for (int32_t k = 1; k <= back; ++k) {
    UndoStep();
    ASSERT_EQ(drawing(), after[after.size() - 1 - static_cast<std::size_t>(k)]) << "undo " << k;
  }
  for (int32_t k = back - 1; k >= 0; --k) {
    RedoStep();
    ASSERT_EQ(drawing(), after[after.size() - 1 - static_cast<std::size_t>(k)]) << "redo to " << k;
  }
}
