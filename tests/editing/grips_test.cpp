// The frame grips of a selection: strict zones in a fixed order, the one
// pixel of tolerance around the frame, and the scaling the grips make.
#include "selection_fixture.h"

namespace {

// Two lines whose selection frame is (100, 100)-(200, 160) in pixels.
class GripTest : public SelectionToolTest {
 protected:
  void SetUp() override {
    SelectionToolTest::SetUp();
    top = NewLine(100, 100, 200, 100);
    bottom = NewLine(100, 160, 200, 160);
    Redraw();
    Select();
  }
  void Select() {
    window->pfeilaktiv();
    SelectOnly({top, bottom});
  }
  int32_t top = 0, bottom = 0;
};

}  // namespace

TEST_F(GripTest, ZonesAreStrictAndTestedInOrder) {
  ASSERT_EQ(FrameL(), 100);
  ASSERT_EQ(FrameT(), 100);
  ASSERT_EQ(FrameR(), 200);
  ASSERT_EQ(FrameB(), 160);
  struct Case {
    int x, y;
    int mode;  // 100: the press dropped the selection
  } cases[] = {
      {98, 98, 111},   {103, 103, 111}, {97, 100, 100},  {104, 104, 119},
      {203, 98, 114}, {204, 100, 100}, {100, 163, 110}, {200, 160, 112},
      {150, 100, 115}, {148, 102, 115},  {154, 100, 119}, {150, 157, 116},
      {150, 156, 119}, {150, 97, 100},   {100, 130, 117}, {203, 130, 118},
      {120, 161, 119}, {120, 162, 100},  {99, 130, 117},  {98, 120, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "press at " << c.x << "," << c.y);
    Select();
    Down(c.x, c.y);
    EXPECT_EQ(gDrawingMode, c.mode);
    if (c.mode == 100) {
      EXPECT_TRUE(SelectedObjects().empty());
      EXPECT_EQ(gExpectPoint1, 1);
    }
    Up(c.x, c.y);
    // A press and release on a grip without moving changes nothing.
    EXPECT_EQ(gDrawingMode, 100);
    EXPECT_EQ(gExpectPoint1, 1);
  }
  EXPECT_LINE_AT(top, 100, 100, 200, 100);
}

TEST_F(GripTest, OnASmallFrameTheLeftTopGripWins) {
  const int32_t tiny = NewLine(300, 300, 304, 304);
  window->pfeilaktiv();
  SelectOnly({tiny});
  Down(302, 302);
  EXPECT_EQ(gDrawingMode, 111);
  Up(302, 302);
}

TEST_F(GripTest, AFrameWithoutHeightOffersOnlyTheMoveAndTheSideGrips) {
  window->pfeilaktiv();
  SelectOnly({top});
  for (auto [x, y, mode] : {std::tuple{100, 100, 117}, {200, 100, 118}, {150, 100, 119}}) {
    Down(x, y);
    EXPECT_EQ(gDrawingMode, mode);
    Up(x, y);
    window->pfeilaktiv();
    SelectOnly({top});
  }
}

TEST_F(GripTest, DraggingTheLeftTopGripPastTheRightEdgeMirrors) {
  const int8_t step = gCurrentUndoStep;
  Drag(100, 100, 250, 100);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  // Factor -0.5: the (minX, minY) corner lands on the old right-bottom corner.
  EXPECT_LINE_AT(bottom, 250, 160, 200, 160);
  EXPECT_LINE_AT(top, 250, 190, 200, 190);
  EXPECT_EQ(FrameL(), 200);
  EXPECT_EQ(FrameT(), 160);
}

TEST_F(GripTest, FactorZeroAndVerticalCornerDragsChangeNothing) {
  const int8_t step = gCurrentUndoStep;
  Drag(100, 100, 200, 130);  // released on the fixed edge: factor 0
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_LINE_AT(top, 100, 100, 200, 100);
  Select();
  Drag(100, 100, 100, 60);  // only the horizontal position counts: factor 1
  EXPECT_LINE_AT(top, 100, 100, 200, 100);
  EXPECT_LINE_AT(bottom, 100, 160, 200, 160);
}

TEST_F(GripTest, SideGripsScaleAlongTheirAxisAboutTheOppositeEdge) {
  Drag(200, 130, 250, 130);  // right middle: x factor 1.5 about the left edge
  EXPECT_LINE_AT(top, 100, 100, 250, 100);
  Select();
  Drag(175, 160, 175, 190);  // bottom middle: y factor 1.5 about the top edge
  EXPECT_LINE_AT(bottom, 100, 190, 250, 190);
  EXPECT_LINE_AT(top, 100, 100, 250, 100);
}

TEST_F(GripTest, CornerDragShowsTheScaledFrameAndTheEndLeavesNoFigure) {
  Down(200, 160);
  ASSERT_EQ(gDrawingMode, 112);
  const QImage pressed = Screen();
  Move(240, 170);
  ShowScreen();
  EXPECT_NE(Screen(), pressed);
  EndSelectionTool();
  ShowScreen();
  EXPECT_EQ(Screen(), pressed);
  EXPECT_EQ(gDrawingMode, 100);
}
