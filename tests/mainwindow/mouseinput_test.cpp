// The drawing area's mouse input: which tool routine a press, a move and the
// right button reach by mode and click state, snapping into the slot of the
// click state, the double click of the selection tool, the swallowed press
// after a context menu, freehand strokes and panning.
#include <QMenu>
#include <algorithm>
#include <QScrollBar>

#include "annotation/measurestate.h"
#include "annotation/measuretool.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "macro/macroinput.h"
#include "macro/macrostate.h"
#include "state/window.h"
#include "state/attributes.h"
#include "mainwindow_fixture.h"
#include "recorder.h"
#include "state/settings.h"
#include "tools/modifytool.h"

namespace {

class MouseInputTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    // The cases below read pixels as world units: a plain view at the origin
    // instead of the sheet view the start-up shows.
    gZoom = 1;
    gViewOriginX = gViewOriginY = 0;
    area = window->Zeichenflaeche();
    RecordToolRoutines();
  }

  void Press(TMouseButton button, int x, int y, TShiftState shift = 0) {
    const TShiftState held = button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
    window->ZeichenflaecheMouseDown(area, button, shift | held, x, y);
  }
  void Release(TMouseButton button, int x, int y) {
    window->ZeichenflaecheMouseUp(area, button, 0, x, y);
  }
  void Move(int x, int y, TShiftState shift = 0) {
    window->ZeichenflaecheMouseMove(area, shift, x, y);
  }

  QWidget* area = nullptr;
};

}  // namespace

// For each button, click state and mode, the routine the dispatch tables name
// (an empty name: the press or move reaches no tool). A right press in a
// mode without an end routine clears the tool as Esc does.
TEST_F(MouseInputTest, PressesAndMovesReachTheRoutineOfModeAndClickState) {
  struct Case {
    char kind;  // 'L' left press, 'R' right press, 'M' move
    int state;
    int mode;
    const char* routine;
  } cases[] = {
      {'L', 1, 1, "LineToolMouseDown"},       {'L', 1, 39, "LineToolMouseDown"},
      {'L', 2, 39, ""},                       {'L', 2, 8, "LineToolSecondClick"},
      {'L', 3, 5, "LineToolThirdClick"},      {'L', 3, 8, ""},
      {'L', 4, 12, "LineToolFourthClick"},    {'L', 1, 802, "LineToolMouseDown"},
      {'L', 1, 9, "AreaToolMouseDown"},       {'L', 2, 35, "CreateAreaObject"},
      {'L', 3, 38, "AreaToolThirdClick"},     {'L', 4, 34, "AreaToolFourthClick"},
      {'L', 1, 120, "SelectionToolMouseDown"}, {'L', 1, 605, "SelectionToolMouseDown"},
      {'L', 2, 110, "SelectionToolSecondClick"}, {'L', 2, 120, ""},
      {'L', 1, 125, "ModifyToolMouseDown"},   {'L', 2, 125, ""},
      {'L', 2, 137, "ModifyToolSecondClick"}, {'L', 1, 811, "ConstructionToolMouseDown"},
      {'L', 2, 207, "ConstructionToolSecondClick"}, {'L', 3, 809, "ConstructionToolThirdClick"},
      {'L', 4, 212, "ConstructionToolFourthClick"}, {'L', 1, 300, "MeasureToolMouseDown"},
      {'L', 3, 305, ""},                      {'L', 4, 311, "MeasureToolFourthClick"},
      {'L', 5, 319, "PlaceMeasureResult"},    {'L', 3, 404, ""},
      {'L', 4, 405, "GradientToolFourthClick"}, {'L', 4, 450, "ImageToolFourthClick"},
      {'L', 3, 451, ""},                      {'L', 2, 500, ""},
      {'L', 3, 504, "TextToolThirdClick"},    {'L', 2, 703, "ArchitectureToolNextClick"},
      {'L', 1, 40, ""},                       {'L', 1, 0, ""},
      {'R', 2, 39, "EndLineTool"},            {'R', 3, 9, "AbortAreaTool"},
      {'R', 2, 132, "EndSelectionTool"},      {'R', 2, 600, "ResetSelectionTool"},
      {'R', 2, 127, "EndModifyTool"},         {'R', 2, 205, "EndConstructionTool"},
      {'R', 5, 316, "EndMeasureTool"},        {'R', 2, 407, "EndGradientTool"},
      {'R', 3, 450, "EndImageTool"},          {'R', 2, 501, "EndTextTool"},
      {'R', 2, 702, "EndArchitectureTool"},
      {'M', 1, 39, "LineToolMouseMove"},      {'M', 2, 39, ""},
      {'M', 1, 18, "AreaToolMouseMove"},      {'M', 4, 24, "AreaToolTrackFourthPoint"},
      {'M', 2, 100, "SelectionToolTrackSecondPoint"}, {'M', 2, 120, ""},
      {'M', 2, 207, ""},                      {'M', 2, 208, "ConstructionToolTrackSecondPoint"},
      {'M', 3, 300, ""},                      {'M', 3, 301, "MeasureToolTrackThirdPoint"},
      {'M', 5, 300, "MeasureToolTrackPlacement"}, {'M', 3, 404, "GradientToolTrackThirdPoint"},
      {'M', 2, 455, "ImageToolTrackSecondPoint"}, {'M', 2, 501, "TextToolTrackSecondPoint"},
      {'M', 2, 700, "ArchitectureToolTrackNextPoint"}, {'M', 1, 140, "SelectionToolMouseMove"},
  };
  for (const Case& c : cases) {
    ToolLog().clear();
    gDrawingMode = static_cast<uint16_t>(c.mode);
    SetClickState(c.state);
    gSelectionPresent = 0;
    // A context menu of an earlier case may have taken and given back the
    // focus, which asks for a redraw before the next input: done meanwhile.
    gRedrawPending = 0;
    gAppReady = 1;
    if (c.kind == 'L')
      Press(mbLeft, 40, 30);
    else if (c.kind == 'R')
      Press(mbRight, 40, 30);
    else
      Move(40, 30);
    const std::string where = std::string(1, c.kind) + " state " + std::to_string(c.state) +
                              " mode " + std::to_string(c.mode);
    if (*c.routine == 0) {
      EXPECT_TRUE(ToolLog().empty()) << where << ": " << LoggedRoutines()[0];
    } else {
      ASSERT_EQ(ToolLog().size(), 1u) << where;
      EXPECT_EQ(ToolLog()[0].routine, c.routine) << where;
      EXPECT_EQ(ToolLog()[0].mode, c.mode) << where;
    }
  }
}

// The press snaps the point the last move left in the slot of its click
// state (not its own position) and makes it the reference point.
TEST_F(MouseInputTest, PressSnapsTheSlotOfItsClickStateAndMovesTheReference) {
  gToolRoutines.SnapPoint = [](int x, int y, double& ox, double& oy) {
    ox = x + 0.25;
    oy = y + 0.5;
  };
  gZoom = 2.0;
  gViewOriginX = 100;
  gViewOriginY = 200;
  gDrawingMode = 1;
  SetClickState(2);
  gPoint2X = 10.4;
  gPoint2Y = 20.6;
  Press(mbLeft, 55, 66);
  EXPECT_DOUBLE_EQ(gPoint2X, 10.25);
  EXPECT_DOUBLE_EQ(gPoint2Y, 21.5);
  EXPECT_DOUBLE_EQ(gReferencePointX, 100 / 2.0 + 10.25);
  EXPECT_DOUBLE_EQ(gReferencePointY, 200 / 2.0 + 21.5);
  ASSERT_EQ(LoggedRoutines(), std::vector<std::string>{"LineToolSecondClick"});
  EXPECT_EQ(ToolLog()[0].x, 55);  // the click routine gets the press position

  // Measuring slots 2 to 4 hold world units: snapped in pixels, kept in world units.
  gDrawingMode = 301;
  SetClickState(3);
  gMeasurePoint3 = {140.0, 240.0};  // pixel (20, 20)
  Press(mbLeft, 20, 20);
  EXPECT_DOUBLE_EQ(gMeasurePoint3.X, 100 + 20.25 * 2);
  EXPECT_DOUBLE_EQ(gMeasurePoint3.Y, 200 + 20.5 * 2);
  EXPECT_DOUBLE_EQ(gReferencePointX, gMeasurePoint3.X / 2);

  // In state 5 only the measuring modes snap (the others have no slot there).
  gDrawingMode = 1;
  SetClickState(1);
  gPoint1X = 3;
  gPoint1Y = 4;
  Press(mbLeft, 3, 4);
  EXPECT_DOUBLE_EQ(gPoint1X, 3.25);
}

TEST_F(MouseInputTest, PressesAreRefusedWhileTheProgramIsNotReady) {
  gDrawingMode = 1;
  SetClickState(1);
  gAppReady = 0;
  Press(mbLeft, 10, 10);
  gAppReady = 1;
  gBusy = 1;
  Press(mbLeft, 10, 10);
  gBusy = 0;
  gPointTyped = 1;
  Press(mbLeft, 10, 10);
  gPointTyped = 0;
  EXPECT_TRUE(ToolLog().empty());
  // Exactly Shift with the left button sets the flag; Shift and Ctrl together set neither.
  Press(mbLeft, 10, 10, ssShift);
  EXPECT_EQ(gShiftDown, 1);
  Press(mbLeft, 10, 10, ssShift | ssCtrl);
  EXPECT_EQ(gShiftDown, 0);
  EXPECT_EQ(gCtrlDown, 0);
  EXPECT_EQ(ToolLog().size(), 2u);
}

// With "nicht zeichnen" set, presses and moves on a protected active layer or
// active sub-layer reach no tool, and the press leaves the modifier flags
// alone; a free layer, or the switch off, lets them through again.
TEST_F(MouseInputTest, ProtectedLayerRefusesInputOnlyWithNoDrawingSet) {
  gDrawingMode = 1;
  SetClickState(1);
  gCurrentLayer = 2;
  gCurrentSubLayer = 3;
  gProtectedNoDrawing = true;
  gShiftDown = 1;
  for (int which = 0; which < 2; ++which) {
    gLayerProtected[2] = which == 0 ? 1 : 0;
    gSubLayerProtected[2][3] = which == 1 ? 1 : 0;
    Press(mbLeft, 10, 10);
    Move(12, 12);
    EXPECT_TRUE(ToolLog().empty()) << which;
    EXPECT_EQ(gShiftDown, 1) << which;
  }
  gSubLayerProtected[2][3] = 0;
  gCurrentSubLayer = 4;
  Press(mbLeft, 10, 10);
  EXPECT_EQ(ToolLog().size(), 1u);
  gSubLayerProtected[2][4] = 1;
  gProtectedNoDrawing = false;
  Move(12, 12);
  EXPECT_EQ(ToolLog().size(), 2u);
  gSubLayerProtected[2][4] = 0;
}

// Two presses in mode 100 within the waits are a double click: the selection
// tool gets the press once, in mode 120, and mode 100 comes back.
TEST_F(MouseInputTest, DoubleClickSwitchesToModeOneTwentyOnceThenBack) {
  gDrawingMode = 100;
  SetClickState(1);
  Press(mbLeft, 30, 40);
  // The handler does not hold the thread: the press waits on a timer.
  EXPECT_TRUE(window->DoubleClickPending());
  EXPECT_TRUE(ToolLog().empty());
  Release(mbLeft, 30, 40);
  Press(mbLeft, 31, 40);
  Release(mbLeft, 31, 40);
  // The previous input is cleared, then the selection tool picks in mode 120.
  ASSERT_EQ(LoggedRoutines(),
            (std::vector<std::string>{"ResetSelectionTool", "SelectionToolMouseDown"}));
  EXPECT_EQ(ToolLog()[1].mode, 120);
  EXPECT_EQ(ToolLog()[1].x, 30);
  EXPECT_EQ(gDrawingMode, 100);
  RunEventsFor(450);
  EXPECT_EQ(ToolLog().size(), 2u);
  EXPECT_FALSE(window->DoubleClickPending());
}

// A single press in mode 100 reaches the selection tool once the waits have
// passed, followed by the events that came meanwhile.
TEST_F(MouseInputTest, SinglePressInModeOneHundredGoesOnAfterTheWait) {
  gDrawingMode = 100;
  SetClickState(1);
  Press(mbLeft, 30, 40);
  Release(mbLeft, 30, 40);
  Move(35, 45);
  // The wait holds the press and what came after it; only its timer ends it.
  EXPECT_TRUE(window->DoubleClickPending());
  EXPECT_TRUE(ToolLog().empty());
  RunEventsUntil([&] { return !window->DoubleClickPending(); });
  EXPECT_EQ(LoggedRoutines(),
            (std::vector<std::string>{"SelectionToolMouseDown", "SelectionToolMouseMove"}));
  EXPECT_EQ(ToolLog()[0].mode, 100);

  // A held button ends the wait after 150 ms: the drag starts.
  ToolLog().clear();
  Press(mbLeft, 50, 50);
  EXPECT_TRUE(window->DoubleClickPending());
  RunEventsUntil([&] { return !window->DoubleClickPending(); });
  EXPECT_EQ(LoggedRoutines(), std::vector<std::string>{"SelectionToolMouseDown"});
}

// After a context menu the next left press does nothing in the drawing.
TEST_F(MouseInputTest, PressAfterContextMenuIsSwallowed) {
  window->Kontextmenu2->addAction("Eintrag");
  gDrawingMode = 1;
  SetClickState(1);
  Press(mbRight, 60, 60);
  EXPECT_EQ(gSkipNextClick, 1);
  EXPECT_TRUE(window->Kontextmenu2->isVisible());
  EXPECT_DOUBLE_EQ(gPoint1X, 60);
  Press(mbLeft, 70, 70);
  EXPECT_EQ(gSkipNextClick, 0);
  const std::vector<std::string> calls = LoggedRoutines();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LineToolMouseDown"), 0);
  window->Kontextmenu2->hide();
  Press(mbLeft, 70, 70);
  EXPECT_EQ(LoggedRoutines().back(), "LineToolMouseDown");

  // A menu that closes without a press reaching the drawing leaves no press swallowed.
  Press(mbRight, 60, 60);
  window->Kontextmenu2->hide();
  RunEventsFor(10);
  EXPECT_EQ(gSkipNextClick, 0);
}

TEST_F(MouseInputTest, RightPressInClickStateOne) {
  // Mode 101 with lines picked: the trim runs now.
  gDrawingMode = 101;
  SetClickState(1);
  gModifyObjectCount = 2;
  Press(mbRight, 5, 6);
  EXPECT_EQ(LoggedRoutines(), (std::vector<std::string>{"ResetModifyTool", "ModifyToolSecondClick"}));
  gModifyObjectCount = 0;
  // Mode 39: the macro point input ends; modes 132 and 134 end the selection tool.
  ToolLog().clear();
  gDrawingMode = 39;
  Press(mbRight, 5, 6);
  EXPECT_EQ(LoggedRoutines(), std::vector<std::string>{"EndLineTool"});
  ToolLog().clear();
  gDrawingMode = 134;
  Press(mbRight, 5, 6);
  EXPECT_EQ(LoggedRoutines(), std::vector<std::string>{"EndSelectionTool"});
}

// Freehand: a straight stroke ends as two points; a stroke stops at the most
// points an object may hold (one left for a closing point), so that it is
// still created.
TEST_F(MouseInputTest, FreehandStrokeKeepsDirectionChangesAndStopsAtTheBufferEnd) {
  gDrawingMode = 40;
  SetClickState(1);
  gCurrentUndoStep = 1;
  const int32_t before = gObjectCount;
  Press(mbLeft, 10, 10);
  for (int x = 11; x <= 60; ++x) Move(x, 10);
  EXPECT_EQ(gPointCount, 2);
  Move(60, 40);  // a turn: a new point
  EXPECT_EQ(gPointCount, 3);
  Release(mbLeft, 60, 40);
  EXPECT_EQ(gFreehandCapturing, 0);
  EXPECT_EQ(gObjectCount, before + 1);
  EXPECT_EQ(GetObjectKind(gObjectCount), kKindPolygon);

  // A single click creates nothing.
  Press(mbLeft, 100, 100);
  Release(mbLeft, 100, 100);
  EXPECT_EQ(gObjectCount, before + 1);

  // Near the limit every turn needs a point; the count stops there.
  const int limit = kObjectPointLimit - 1;
  Press(mbLeft, 10, 10);
  gPointCount = limit - 3;
  for (int i = 1; i <= limit - 3; ++i) {
    gPointX[i] = 10 + (i % 2);
    gPointY[i] = 10 + i % 7;
  }
  for (int i = 0; i < 40; ++i) Move(i % 2 ? 80 : 20, 20 + 5 * i);
  EXPECT_EQ(gPointCount, limit);
  Release(mbLeft, 300, 300);
  EXPECT_EQ(gObjectCount, before + 2);
  EXPECT_EQ(gPointCount, 0);
}

TEST_F(MouseInputTest, MiddleButtonPansAndClicksResumeAWaitingMacro) {
  gDrawingMode = 1;
  SetClickState(1);
  window->hscrollbar->setRange(0, 10000);
  window->vscrollbar->setRange(0, 10000);
  window->hscrollbar->setValue(5000);
  window->vscrollbar->setValue(5000);
  gZoom = 2.0;
  Press(mbMiddle, 100, 100);
  EXPECT_EQ(gPanning, 1);
  Move(110, 95, ssMiddle);
  EXPECT_EQ(window->hscrollbar->value(), 5000 - 20);
  EXPECT_EQ(window->vscrollbar->value(), 5000 + 10);
  Release(mbMiddle, 110, 95);
  EXPECT_EQ(gPanning, 0);
  EXPECT_TRUE(ToolLog().empty());
  gRedrawPending = 0;

  // Mode 39: a middle click within 2 pixels hands button 3 to the macro,
  // one run from a file (a run from the editor would bring the editor back,
  // and an editor an earlier test made would wait for its closing here).
  gMacroFile = "wartet.PSQ";
  gDrawingMode = 39;
  SetClickState(2);
  Press(mbMiddle, 50, 50);
  Release(mbMiddle, 51, 50);
  gMacroFile.clear();
  EXPECT_EQ(gMacroMouseButton, 3);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(gExpectPoint2, 0);
}

TEST_F(MouseInputTest, ReleaseCompletesDragsInClickStateTwo) {
  gDrawingMode = 112;
  SetClickState(2);
  gDragMoved = 1;
  gPoint2X = 7;
  gPoint2Y = 8;
  Release(mbLeft, 9, 9);
  EXPECT_EQ(LoggedRoutines(), std::vector<std::string>{"SelectionToolSecondClick"});
  EXPECT_DOUBLE_EQ(gReferencePointX, 7);
  ToolLog().clear();
  gDragMoved = 0;
  Release(mbLeft, 9, 9);
  EXPECT_EQ(LoggedRoutines(), std::vector<std::string>{"EndSelectionTool"});
  // "Maße addieren" tells a dragged frame from a plain click by its own note
  // of the drag, whatever the selection tool noted last.
  gDrawingMode = 316;
  gMeasureDragPending = 1;
  for (const uint8_t dragged : {0, 1}) {
    ToolLog().clear();
    gMeasureDragged = dragged;
    gDragMoved = dragged ? 0 : 1;
    SetClickState(2);
    Release(mbLeft, 9, 9);
    EXPECT_EQ(LoggedRoutines(),
              std::vector<std::string>{dragged ? "MeasureToolThirdClick" : "EndMeasureTool"});
  }
  gMeasureDragPending = gMeasureDragged = gDragMoved = 0;
}
