// The undo history's counters that other kernel modules read or reset.
#pragma once
#include <cstdint>

// The current undo step; an object exists while 1 <= its created step <= this.
inline int8_t gCurrentUndoStep = 0;
// The highest step that exists; steps gCurrentUndoStep+1 .. gRedoTop can be
// redone. Always gCurrentUndoStep <= gRedoTop.
inline int8_t gRedoTop = 0;
// The number of steps kept before the oldest are merged into step 1: 100, 50
// or 10 (the main window's slider "Undospeichereinstellung").
inline int8_t gUndoLimit = 100;
// The drawing mode in which the selection was last copied for undo; -1 after
// every change of the selection, so that the next edit makes a new copy.
inline int32_t gUndoCopyMode = -1;
// Counts every undo step begun: edits of the drawing open one, so a
// change of this number tells that the drawing may differ.
inline uint32_t gUndoStepsBegun = 0;
