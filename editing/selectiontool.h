// The selection tool (modes 100, 107, 108, 110-120, 130-134, 139-142, 600-602,
// 604-606): the routines the main window's input dispatch calls by click state.
#pragma once

class QObject;

// Press in click state 1: grip, frame, sheet-border and vertex hit tests,
// marking, origin and reference-point picks; in mode 120 picks the object under
// the pointer and opens its information dialog.
void SelectionToolMouseDown(QObject* Sender, int X, int Y);
// Completes the marking rectangle, the zoom rectangle, the drag or the vertex move.
void SelectionToolSecondClick(QObject* Sender, int X, int Y);
void SelectionToolMouseMove(QObject* Sender, int X, int Y);
void SelectionToolTrackSecondPoint(QObject* Sender, int X, int Y);
// End routine: ends or aborts the running input, click state 1.
void EndSelectionTool();
// Clear routine: erases the pick marker and the rubber band.
void ResetSelectionTool();
// Builds the vertex grips of the single selected object and draws frame and grips.
void ShowSingleObjectGrips();
