// The edit and selection commands on a clean drawing: the vertex list while
// vertices are dragged, the drawing order's question about split groups,
// unnamed groups, dissolving with and without subgroups, fixing, selecting
// all visible objects of a kind, keeping one kind, deleting every visible
// guide line in one step, and cycling through the objects under the cursor.
#include "commands/editcommands.h"
#include "commands/selectioncommands.h"
#include "editing/selectiontool.h"
#include "kernel/query_fixture.h"
#include "platform/messages.h"

namespace {

// The tests set the editor's globals by hand, run one command and read the globals back. Because
// the commands open message boxes themselves, a test has to queue its answer before the call and
// can check the texts afterwards.
class EditCommandTest : public QueryTest {
 protected:
  platform::ScriptedResponder messages;

  // Tests each entry up to gObjectCount with ObjectExists, because a deletion that undo can take
  // back must not count as a remaining object. Entries are numbered from 1.
  static int32_t Existing() {
    int32_t n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }
};

TEST_F(EditCommandTest, VertexDragDeleteShortensToThreeAndDuplicateDoublesTheGrabbedVertex) {
  const int32_t square = AddSquareW(0, 0, 10);
  gCurrentObject = square;
  gDrawingMode = kModeVertexDrag;
  gInputPointCount = 4;
  // Each vertex carries its own number as X, so the values show which vertex sits in which slot.
  // Deleting vertex 2 of 1, 2, 3, 4 leaves 1, 3, 4: slot 2 then holds 3 and slot 3 holds 4.
  for (int i = 1; i <= 4; ++i) {
    gInputPointX[i] = i;
    gInputPointY[i] = 10 * i;
  }
  gPointCount = 4;
  gVertexDragIndex = 2;
  DeleteCommand();
  EXPECT_EQ(gInputPointCount, 3);
  EXPECT_EQ(gPointCount, 3);
  EXPECT_EQ(gInputPointX[2], 3);
  EXPECT_EQ(gInputPointX[3], 4);
  EXPECT_EQ(gExpectPoint2, 1);
  // Three vertices are the least: a further delete changes nothing.
  DeleteCommand();
  EXPECT_EQ(gInputPointCount, 3);

  // With vertex 1 grabbed, the list 1, 3, 4 becomes 1, 1, 3, 4: the copy goes in next to its
  // source and the later vertices move up one slot.
  gVertexDragIndex = 1;
  DuplicateCommand();
  EXPECT_EQ(gInputPointCount, 4);
  EXPECT_EQ(gInputPointX[1], 1);
  EXPECT_EQ(gInputPointX[2], 1);
  EXPECT_EQ(gInputPointX[3], 3);
  // The drawing itself is untouched until the drag completes.
  EXPECT_EQ(Existing(), 1);
}

TEST_F(EditCommandTest, DeleteRemovesTheSelectionInOneUndoStep) {
  const int32_t a = AddLineW(0, 0, 10, 0);
  AddLineW(0, 5, 10, 5);
  // A selection made by hand takes two writes, the object's own mark and gSelectionPresent.
  SetSelected(a, 1);
  gSelectionPresent = 1;
  gDrawingMode = kModeSelect;
  DeleteCommand();
  EXPECT_EQ(Existing(), 1);
  EXPECT_EQ(gSelectionPresent, 0);
  EXPECT_EQ(gExpectPoint1, 1);
  UndoStep();
  EXPECT_EQ(Existing(), 2);
  // While a file is read or written nothing is deleted.
  SetSelected(a, 1);
  // The deletion above cleared the selection, so it is made again. Otherwise the command would
  // have nothing to delete and the check would pass even without the file transfer lock.
  gSelectionPresent = 1;
  gFileTransferActive = 1;
  DeleteCommand();
  EXPECT_EQ(Existing(), 2);
  gFileTransferActive = 0;
}

TEST_F(EditCommandTest, ReorderingAPartlySelectedGroupAsksAndNoChangesNothing) {
  const int32_t loose = AddLineW(0, 0, 10, 0);
  BeginGroup("g");
  const int32_t member = AddLineW(0, 5, 10, 5);
  AddLineW(0, 9, 10, 9);
  EndGroup();
  const std::vector<int> kinds = ExistingKinds();
  // One of the group's two lines is marked, which is what makes the group partly selected.
  SetSelected(member, 1);
  gSelectionPresent = 1;
  messages.Answer(platform::MsgResult::No);
  EXPECT_FALSE(ReorderCommand(false));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text,
            "Ihre Auswahl enthält Gruppen, die nur teilweise markiert sind.\n\r"
            "Bei Ausführung der Funktion werden die markierten Objekte aus der Gruppe gelöst.\n\r"
            "Wollen Sie die Funktion trotzdem ausführen?");
  EXPECT_EQ(messages.Messages()[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(ExistingKinds(), kinds);
  EXPECT_EQ(gObjectKind[loose], kKindLine);

  // A loose object goes to the front without a question.
  messages.Clear();
  // The group member must be out of the selection here, or the group would still be partly
  // selected and the question would come again.
  SelectionChanged();
  SetSelected(loose, 1);
  gSelectionPresent = 1;
  EXPECT_TRUE(ReorderCommand(true));
  EXPECT_TRUE(messages.Messages().empty());
  // To the front means to the end of the object order, so the last kind has to be that of the
  // loose line.
  EXPECT_EQ(ExistingKinds().back(), kKindLine);
}

TEST_F(EditCommandTest, GroupingMakesAnUnnamedGroupAndLeavesNothingSelected) {
  const int32_t a = AddLineW(0, 0, 10, 0);
  const int32_t b = AddLineW(0, 5, 10, 5);
  SetSelected(a, 1);
  SetSelected(b, 1);
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  GroupUnnamedCommand();
  int32_t begin = 0;
  // The position of the new begin marker is not assumed, so it is looked up by kind; 0 can stand
  // for "not found" because entries start at 1.
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && gObjectKind[i] == kKindGroupBegin) begin = i;
  ASSERT_NE(begin, 0);
  EXPECT_EQ(GetGroupName(begin), "unbenannte Gruppe");
  EXPECT_TRUE(SelectedObjects().empty());
  EXPECT_EQ(gSelectionPresent, 0);
}

TEST_F(EditCommandTest, UngroupKeepsNestedGroupsUnlessSubgroupsAreIncluded) {
  auto build = [] {
    BeginGroup("outer");
    AddLineW(0, 0, 10, 0);
    BeginGroup("inner");
    AddLineW(0, 5, 10, 5);
    EndGroup();
    EndGroup();
  };
  auto groupBegins = [] {
    int n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) && gObjectKind[i] == kKindGroupBegin;
    return n;
  };
  // Each pass starts from an empty store and a fresh undo state, since the first pass has already
  // dissolved the outer group. Without subgroups the inner begin marker remains, giving 1; with
  // them none does, giving 0.
  for (bool subgroups : {false, true}) {
    InitObjectStore();
    ResetUndoState();
    gCurrentUndoStep = gRedoTop = 1;
    build();
    SelectAllObjects();
    UngroupCommand(subgroups);
    EXPECT_EQ(groupBegins(), subgroups ? 0 : 1) << subgroups;
  }
}

TEST_F(EditCommandTest, FixingTakesTheSelectionAndReleasingFreesEveryFixedObject) {
  const int32_t a = AddLineW(0, 0, 10, 0);
  const int32_t b = AddLineW(0, 5, 10, 5);
  // The lines are fixed one after the other, each as the only selected object, so the second call
  // also shows that fixing b leaves a fixed.
  for (int32_t i : {a, b}) {
    SelectionChanged();
    SetSelected(i, 1);
    gSelectionPresent = 1;
    FixCommand();
  }
  EXPECT_EQ(gFixed[a], 1);
  EXPECT_EQ(gFixed[b], 1);
  EXPECT_EQ(gSelectionPresent, 0);
  ReleaseFixingsCommand();
  EXPECT_EQ(gFixed[a], 0);
  EXPECT_EQ(gFixed[b], 0);
}

TEST_F(EditCommandTest, SelectVisibleLinesTakesPlainLinesAndKeepOnlyKeepsOneKind) {
  // The styles 49 and 50 test the boundary: 49 is still selected as a line, while 50 already
  // counts as a guide line and is left out.
  const int32_t plain = AddLineW(0, 0, 10, 0, 1);
  const int32_t styled = AddLineW(0, 5, 10, 5, 49);
  const int32_t guide = AddLineW(0, 9, 10, 9, 50);
  const int32_t circle = AddArcW(50, 50, 5, 0, 360);
  const int32_t hatched = AddSquareW(100, 100, 10);
  SetHatchName(hatched, "ANSI31");
  // A manual selection of the circle is replaced.
  SetSelected(circle, 1);
  gSelectionPresent = 1;
  const TSelectionKind& lines = kSelectionKinds[1];
  // The table is addressed by position, so the caption is checked first; a reordered table stops
  // the test here instead of testing another kind.
  ASSERT_STREQ(lines.selectCaption, "&Linien");
  SelectVisibleCommand(lines.selectVisible);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{plain, styled}));
  EXPECT_EQ(gDrawingMode, kModeSelect);

  struct Case {
    const char* caption;
    std::vector<int32_t> kept;
  } cases[] = {{"&Schaffuren", {hatched}}, {"&Kreise && Ellipsen", {circle}}};
  for (const Case& c : cases) {
    // Keeping one kind only narrows the present selection, so every case has to start with all
    // objects selected.
    SelectAllObjects();
    const TSelectionKind* kind = nullptr;
    for (const TSelectionKind& k : kSelectionKinds)
      if (std::string(k.keepOnlyCaption) == c.caption) kind = &k;
    ASSERT_NE(kind, nullptr) << c.caption;
    ChangeSelectionByKindCommand(kind->keepOnly);
    EXPECT_EQ(SelectedObjects(), c.kept) << c.caption;
  }
  (void)guide;
}

TEST_F(EditCommandTest, DeletingAllVisibleGuideLinesIsOneUndoStep) {
  AddLineW(0, 0, 10, 0, 1);
  const TSelectionKind& guides = kSelectionKinds[0];
  ASSERT_STREQ(guides.deleteCaption, "&Hilfslinien");
  // No guide line: nothing changes, yet the drawing is redrawn.
  const int step = gCurrentUndoStep;
  const int redraws = host.redraws;
  DeleteVisibleCommand(guides.selectVisible);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(host.redraws, redraws + 1);

  AddLineW(0, 5, 10, 5, 50);
  // Styles 50 and 55 are both guide lines, so both go and the line of style 1 stays. The step
  // counter rises by one for the two, and a single undo brings the count from 1 back to 3.
  AddLineW(0, 9, 10, 9, 55);
  DeleteVisibleCommand(guides.selectVisible);
  EXPECT_EQ(Existing(), 1);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  UndoStep();
  EXPECT_EQ(Existing(), 3);
}

TEST_F(EditCommandTest, NextObjectCyclesThroughTheStackedObjects) {
  const int32_t a = AddArcW(50, 50, 5, 0, 360);
  const int32_t b = AddArcW(50, 50, 5, 0, 360);
  const int32_t c = AddArcW(50, 50, 5, 0, 360);
  // gPickHitNext is the next free slot of a list that starts at 1, so it stands at 4 after three
  // hits.
  gPickHitNext = 1;
  for (int32_t i : {a, b, c}) gPickHitList[gPickHitNext++] = i;
  gNextObjectSearchStart = 1;
  std::vector<int32_t> seen;
  // Four calls for three circles: the fourth must wrap round to the first, giving a, b, c, a.
  for (int k = 0; k < 4; ++k) {
    NextObjectCommand();
    seen.push_back(gCurrentObject);
    EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{gCurrentObject});
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{a, b, c, a}));

  // One object under the cursor: nothing happens.
  gPickHitNext = 2;
  // The list still holds three entries, but a next free slot of 2 makes only the first valid.
  // Setting the current object to 0 beforehand would reveal any pick.
  gCurrentObject = 0;
  NextObjectCommand();
  EXPECT_EQ(gCurrentObject, 0);
}

}  // namespace
