// Mode 100's first and second point: a release less than 2 pixels from the
// press picks, farther away it marks; the direction of the marking decides
// between window and window-and-crossing; Shift extends.
#include "selection_fixture.h"

namespace {

class MarkingTest : public SelectionToolTest {
 protected:
  void SetUp() override {
    SelectionToolTest::SetUp();
    inside = NewLine(100, 100, 140, 100);   // wholly inside (90,80)-(200,160)
    partly = NewLine(180, 120, 260, 120);   // reaches out of it
    outside = NewLine(300, 300, 340, 300);  // far away
    Redraw();
  }
  int32_t inside = 0, partly = 0, outside = 0;
};

}  // namespace

TEST_F(MarkingTest, ReleaseOnePixelAwayPicksTwoPixelsAwayMarks) {
  struct Case {
    int dx, dy;
    bool marks;
  } cases[] = {{0, 0, false}, {1, 0, false}, {1, 1, false}, {0, -1, false},
               {2, 0, true},  {0, 2, true},  {-2, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "release offset " << c.dx << "," << c.dy);
    SelectionChanged();
    gSingleObjectMode = 0;
    gMarkRectX2 = gMarkRectY2 = 0;
    // The press lies on the line: a click picks it, a marking drag of a
    // few pixels catches nothing wholly.
    ClickAt(120, 100, 0, 120 + c.dx, 100 + c.dy);
    EXPECT_EQ(gDrawingMode, 100);
    EXPECT_EQ(gExpectPoint1, 1);
    if (c.marks) {
      EXPECT_EQ(gSingleObjectMode, 0);
      EXPECT_DOUBLE_EQ(gMarkRectX2, (120 + c.dx) * gZoom + gViewOriginX);
      EXPECT_DOUBLE_EQ(gMarkRectY2, (100 + c.dy) * gZoom + gViewOriginY);
    } else {
      EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{inside});
      EXPECT_EQ(gSingleObjectMode, 1);  // a line shows its vertex grips
      EXPECT_EQ(gCurrentObject, inside);
    }
  }
}

TEST_F(MarkingTest, LeftToRightSelectsByWindowRightToLeftAlsoByCrossing) {
  Drag(90, 80, 200, 160);
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{inside});
  EXPECT_EQ(gSelectionPresent, 1);
  // The marking rectangle is kept in world units.
  EXPECT_DOUBLE_EQ(gMarkRectX1, 90 * gZoom + gViewOriginX);
  EXPECT_DOUBLE_EQ(gMarkRectY2, 160 * gZoom + gViewOriginY);

  // A press outside the frame drops the selection and starts nothing.
  ClickAt(400, 40);
  EXPECT_TRUE(SelectedObjects().empty());
  EXPECT_EQ(gExpectPoint1, 1);

  Drag(200, 80, 90, 160);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{inside, partly}));

  // A rectangle of no width counts as drawn from right to left.
  ClickAt(400, 40);
  Drag(190, 90, 190, 150);
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{partly});
}

TEST_F(MarkingTest, ShiftMarkingExtendsAMarkingFromAPickReplaces) {
  Drag(90, 80, 200, 160);
  Drag(290, 290, 350, 310, ssShift);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{inside, outside}));
  // A Shift click on empty space keeps the selection.
  ClickAt(400, 40, ssShift);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{inside, outside}));

  // With one object picked, a press beside it starts a marking that replaces it.
  ClickAt(400, 40);
  ClickAt(120, 100);
  ASSERT_EQ(gSingleObjectMode, 1);
  Drag(290, 290, 350, 310);
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{outside});
  EXPECT_EQ(gSingleObjectMode, 0);
}

TEST_F(MarkingTest, ShiftClickTogglesOneObjectAndStartsNothing) {
  Drag(90, 80, 200, 160);
  ClickAt(320, 300, ssShift);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{inside, outside}));
  EXPECT_EQ(gExpectPoint1, 1);
  ClickAt(120, 100, ssShift);
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{outside});
  // Shift together with Ctrl sets neither flag: a plain press, which drops
  // the selection because it lies outside the frame.
  ClickAt(120, 100, ssShift | ssCtrl);
  EXPECT_EQ(gShiftDown, 0);
  EXPECT_EQ(gCtrlDown, 0);
  EXPECT_TRUE(SelectedObjects().empty());
}

TEST_F(MarkingTest, MarkingFrameIsShownAndDrawingItTwiceLeavesTheScreen) {
  const QImage before = Screen();
  Down(90, 80);
  Move(150, 140);
  ShowScreen();
  EXPECT_NE(Screen(), before);  // the rubber rectangle is on the screen
  EXPECT_EQ(gExpectPoint2, 1);
  ResetSelectionTool();
  EXPECT_EQ(Screen(), before);
}
