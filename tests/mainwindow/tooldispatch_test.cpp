// The dispatch table and the drawing-mode ranges: every event reaches at most
// one routine, and no mode belongs to two tool units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/tooldispatch.h"
#include "state/drawingmodes.h"

// Runs modes 0 to 999 through DispatchRowsFor for each listed event and state. A count of zero
// passes, since a mode may have no routine for an event; two would mean that one event matches two
// rows.
TEST(ToolDispatchTable, EveryEventStateAndModeHasAtMostOneRoutine) {
  struct Case {
    TToolEvent event;
    int state;
  };
  // Press and Move are tried in states 1 to 5, the other events in state 0 only; a new event or
  // state is covered only once it is listed here.
  const std::vector<Case> cases = {
      {TToolEvent::Press, 1}, {TToolEvent::Press, 2}, {TToolEvent::Press, 3},
      {TToolEvent::Press, 4}, {TToolEvent::Press, 5}, {TToolEvent::Move, 1},
      {TToolEvent::Move, 2},  {TToolEvent::Move, 3},  {TToolEvent::Move, 4},
      {TToolEvent::Move, 5},  {TToolEvent::RightEnd, 0}, {TToolEvent::Clear, 0},
      {TToolEvent::Abort, 0}};
  for (const Case& c : cases)
    for (int mode = 0; mode < 1000; ++mode)
      EXPECT_LE(DispatchRowsFor(c.event, c.state, mode), 1)
          << "event " << static_cast<int>(c.event) << " state " << c.state << " mode " << mode;
}

TEST(DrawingModes, NoModeBelongsToTwoToolUnits) {
  // A range predicate missing from this list is not compared with the others, so its overlap would
  // go unnoticed.
  bool (*const units[])(int) = {IsLineToolMode,     IsAreaToolMode,     IsModifyToolMode,
                                IsConstructionToolMode, IsMeasureToolMode, IsGradientToolMode,
                                IsImageToolMode,    IsTextToolMode,     IsArchitectureToolMode};
  for (int mode = 0; mode < 1000; ++mode) {
    // Counted afresh for each mode; zero passes, for modes outside all these ranges.
    int owners = 0;
    for (auto unit : units) owners += unit(mode) ? 1 : 0;
    EXPECT_LE(owners, 1) << "mode " << mode;
  }
  // Each unit's first click reaches it through its range.
  EXPECT_EQ(DispatchRowsFor(TToolEvent::Press, 1, kModeMacroPoint), 1);
  // The state matters as well as the mode: the same mode has one row in state 1 and none in state
  // 2.
  EXPECT_EQ(DispatchRowsFor(TToolEvent::Press, 2, kModeMacroPoint), 0);
  EXPECT_EQ(DispatchRowsFor(TToolEvent::Press, 1, kModeFreehand), 0);
}
