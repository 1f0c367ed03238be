// The completions of the selection tool's drags: move, copy, stretch, sheet
// drag and mirror, each one undo step that one undo takes back.
#include <functional>
#include <string>

#include "commands/sheets.h"
#include "selection_fixture.h"
#include "state/drawing.h"
#include "tools/snap.h"

namespace {

// Three horizontal lines drawn in pixels, the first two selected as a frame from (100, 100) to
// (200, 160), the third far outside as a witness for what must stay put. The tests send mouse
// events through the fixture's helpers, then compare line points and the undo step counter, and
// undo to compare again. Object numbers do not survive an undo, so lines are found again by their
// place among the existing ones.
class CompletionTest : public SelectionToolTest {
 protected:
  void SetUp() override {
    SelectionToolTest::SetUp();
    a = NewLine(100, 100, 200, 100);
    b = NewLine(100, 160, 200, 160);
    other = NewLine(300, 300, 340, 300);
    Redraw();
    window->pfeilaktiv();
    SelectOnly({a, b});
  }

  // The world points of every existing line, in table order.
  static std::vector<double> Snapshot() {
    // World coordinates, four per line. The order of the table counts too, so two snapshots are
    // equal only if undo also puts the lines back in their old sequence. It reads objects as lines
    // without asking their kind, so a test using it must draw nothing else.
    std::vector<double> v;
    for (int32_t i : Existing()) {
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      v.insert(v.end(), {x1, y1, x2, y2});
    }
    return v;
  }
  // The k-th existing line: undo copies and undone entries change the numbers.
  static int32_t Line(std::size_t k) { return Existing().at(k); }
  // Takes a and b anew from the table, since the numbers stored before an undo may no longer name
  // these lines.
  void SelectAB() {
    a = Line(0);
    b = Line(1);
    window->pfeilaktiv();
    SelectOnly({a, b});
  }
  int32_t a = 0, b = 0, other = 0;
};

}  // namespace

TEST_F(CompletionTest, MoveDragMovesTheSelectionAsOneStepEachTime) {
  const std::vector<double> start = Snapshot();
  const int8_t step = gCurrentUndoStep;
  // The press is at the middle of the frame, clear of the grips, so it moves the selection by (20,
  // 20).
  Drag(150, 130, 170, 150);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_LINE_AT(a, 120, 120, 220, 120);
  EXPECT_LINE_AT(b, 120, 180, 220, 180);
  // The undo copies sit behind the selected run: the last line is the other one.
  EXPECT_LINE_AT(Existing().back(), 300, 300, 340, 300);
  const std::vector<double> afterFirst = Snapshot();

  // The same selection dragged again is a step of its own.
  Drag(150, 150, 150, 170);
  EXPECT_EQ(gCurrentUndoStep, step + 2);
  window->Undo1Click();
  EXPECT_EQ(Snapshot(), afterFirst);
  window->Undo1Click();
  EXPECT_EQ(Snapshot(), start);
  // One redo brings back the first drag alone, not both.
  window->Redo1Click();
  EXPECT_EQ(Snapshot(), afterFirst);
}

TEST_F(CompletionTest, CtrlDragLeavesTheOriginalsAndMovesSelectedCopies) {
  Drag(150, 130, 150, 200, ssCtrl);
  EXPECT_EQ(Existing().size(), 5u);
  EXPECT_LINE_AT(a, 100, 100, 200, 100);
  EXPECT_LINE_AT(b, 100, 160, 200, 160);
  // The selection passes to the copies, 70 pixels lower, while a and b keep their numbers and
  // places.
  const std::vector<int32_t> copies = SelectedObjects();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_LINE_AT(copies[0], 100, 170, 200, 170);
  EXPECT_LINE_AT(copies[1], 100, 230, 200, 230);
  window->Undo1Click();
  EXPECT_EQ(Existing().size(), 3u);
}

TEST_F(CompletionTest, AltPressFarOutsideTheFrameStillMoves) {
  // Without Alt a press this far from the frame would drop the selection instead of moving it by
  // (10, 0).
  Drag(400, 400, 410, 400, ssAlt);
  EXPECT_LINE_AT(a, 110, 100, 210, 100);
}

TEST_F(CompletionTest, StretchMovesOnlyThePointsStrictlyInsideTheMarkingRectangle) {
  gPartialMarking = 1;
  gMovePartlyMarked = 1;
  // The selection made in SetUp has to go first: with it, a press outside its frame would only
  // drop it and start no marking.
  window->pfeilaktiv();
  SelectionChanged();
  // Marks a (one end inside), selects nothing else; b's ends lie outside.
  Drag(90, 90, 150, 130);
  ASSERT_EQ(GetMarked(a), 1);
  const int8_t step = gCurrentUndoStep;
  Drag(120, 110, 130, 115);  // inside the marking rectangle
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  // Only the left end (100, 100) lies in the marked (90, 90)-(150, 130) and follows the drag by
  // (10, 5); the right end at x = 200 stays.
  EXPECT_LINE_AT(Line(0), 110, 105, 200, 100);
  EXPECT_LINE_AT(Line(1), 100, 160, 200, 160);
  window->Undo1Click();
  EXPECT_LINE_AT(Line(0), 100, 100, 200, 100);
}

TEST_F(CompletionTest, MirrorWithoutAndWithCopyAboutADrawnLine) {
  // 601 mirrors the lines themselves, 602 leaves them and adds two mirrored ones.
  for (int mode : {601, 602}) {
    SCOPED_TRACE(mode);
    SelectAB();
    const std::size_t count = Existing().size();
    gDrawingMode = static_cast<uint16_t>(mode);
    window->startparameter();
    ClickAt(250, 50);
    Move(250, 250);
    // The second press completes the mirroring; no release is needed.
    Down(250, 250);
    EXPECT_EQ(gDrawingMode, 100);
    const std::vector<int32_t> mirrored = SelectedObjects();
    ASSERT_EQ(mirrored.size(), 2u);
    // The axis is x = 250, so x becomes 500 - x: 100 turns into 400 and 200 into 300.
    EXPECT_LINE_AT(mirrored[0], 400, 100, 300, 100);
    EXPECT_EQ(Existing().size(), mode == 601 ? count : count + 2);
    window->Undo1Click();
    EXPECT_LINE_AT(Line(0), 100, 100, 200, 100);
    EXPECT_EQ(Existing().size(), 3u);
  }
}

TEST_F(CompletionTest, SheetDragMovesObjectsViewsOtherSheetsAndOriginsAsOneStep) {
  const TSheetRecord savedSheet{gSheetLeft, gSheetTop, gSheetWidth, gSheetHeight};
  gSheetFrameShown = 1;
  // 100 world units span 200 pixels, so a pixel is half a unit.
  gSheetLeft = 150, gSheetTop = 100, gSheetWidth = 100, gSheetHeight = 100;  // pixels 100..300
  gCurrentSheet = 1;
  gSheets[1] = {150, 100, 100, 100};
  gSheets[2] = {400, 400, 50, 50};
  gViewNames[3] = "Ansicht";
  gViews[3].OriginX = 500;
  gViews[3].OriginY = 600;
  gUserOriginX = gUserOriginY = 10;
  gGridOriginX = gGridOriginY = 20;
  const std::vector<double> start = Snapshot();
  const int8_t step = gCurrentUndoStep;

  // The left edge takes presses up to 4 pixels outside it.
  Drag(96, 200, 116, 210);
  EXPECT_EQ(gSheetDragging, 0);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  // d = (20, 10) pixels, D = (10, 5) world: everything but the sheet moves by -D.
  EXPECT_LINE_AT(a, 80, 90, 180, 90);
  // The third line was never selected, yet it moves as well: a sheet drag takes the whole drawing
  // along.
  EXPECT_LINE_AT(Existing().back(), 280, 290, 320, 290);
  EXPECT_EQ(gSheetLeft, 150);
  EXPECT_EQ(gSheets[1].Left, 150);
  // Sheet 2 is not the current one and shifts with the objects, 400 - 10 = 390, while the current
  // sheet's own entry stays at 150.
  EXPECT_EQ(gSheets[2].Left, 390);
  EXPECT_EQ(gSheets[2].Top, 395);
  EXPECT_EQ(gViews[3].OriginX, 490);
  EXPECT_EQ(gViews[3].OriginY, 595);
  EXPECT_DOUBLE_EQ(gUserOriginX, 0);
  EXPECT_DOUBLE_EQ(gGridOriginY, 15);
  EXPECT_EQ(gDrawingMode, 100);

  // The step has to cover the sheets, views and origins as well as the objects.
  window->Undo1Click();
  EXPECT_EQ(Snapshot(), start);
  EXPECT_EQ(gSheets[2].Left, 400);
  EXPECT_EQ(gViews[3].OriginY, 600);
  EXPECT_DOUBLE_EQ(gUserOriginX, 10);
  EXPECT_DOUBLE_EQ(gGridOriginX, 20);
  window->Redo1Click();
  EXPECT_EQ(gSheets[2].Left, 390);
  EXPECT_LINE_AT(a, 80, 90, 180, 90);

  // These globals outlive the test, so they are put back for the tests that follow.
  gViewNames[3].clear();
  gSheets[2] = {};
  gSheetLeft = savedSheet.Left, gSheetTop = savedSheet.Top;
  gSheetWidth = savedSheet.Width, gSheetHeight = savedSheet.Height;
  gUserOriginX = gUserOriginY = gGridOriginX = gGridOriginY = 0;
}

TEST_F(CompletionTest, EveryCompletionIsOneStepThatOneUndoTakesBack) {
  struct Case {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"move", [&] { Drag(150, 130, 180, 130); }},
      {"copy", [&] { Drag(150, 130, 180, 130, ssCtrl); }},
      {"grip", [&] { Drag(200, 160, 260, 160); }},
      {"side grip", [&] { Drag(100, 130, 60, 130); }},
      {"vertex", [&] {
         // Drops the pair selected by SelectAB; otherwise the click on the short line, outside
         // their frame, would only clear the selection and pick nothing.
         window->pfeilaktiv();
         SelectionChanged();
         ClickAt(320, 300);  // picks the short line: its vertices show
         Drag(300, 300, 310, 320);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The undo of the previous case may have renumbered the lines, so the pair is selected afresh
    // before the snapshot.
    SelectAB();
    const std::vector<double> before = Snapshot();
    const std::size_t count = Existing().size();
    const int8_t step = gCurrentUndoStep;
    c.act();
    EXPECT_NE(Snapshot(), before);
    EXPECT_EQ(gCurrentUndoStep, step + 1);
    window->Undo1Click();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Existing().size(), count);
  }
}

TEST_F(CompletionTest, F8WalksTheBaseThroughTheFramePointsAndBack) {
  Down(150, 130);
  ASSERT_EQ(gDrawingMode, 119);
  Move(300, 250);
  // Clockwise from the left-top corner over corners and edge middles. The last two entries are
  // equal because the press point (150, 130) is also the centre of the frame.
  const double expectX[10] = {100, 150, 200, 200, 200, 150, 100, 100, 150, 150};
  const double expectY[10] = {100, 100, 100, 130, 160, 160, 160, 130, 130, 130};
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    window->CycleMoveBaseKey();
    EXPECT_DOUBLE_EQ(gPoint1X, expectX[k]);
    EXPECT_DOUBLE_EQ(gPoint1Y, expectY[k]);
  }
  window->CycleMoveBaseKey();  // the left-top corner again
  // With the base at (100, 100) the release moves by (200, 150); from the original press point it
  // would have been (150, 120).
  Up(300, 250);
  // The frame's left-top corner lands under the cursor.
  EXPECT_LINE_AT(Line(0), 300, 250, 400, 250);
}
