// The selection tool (modes 100, 107, 108, 110-120, 130-134, 139-142, 600-602,
// 604-606): the routines the main window's input dispatch calls by click state.
//
// Mode 100 is the idle state of the program: a click picks one object (a
// line, polygon, spline, Bézier curve, dimension or picture then shows the
// grips of its vertices), Shift toggles one, a drag marks by window (left to
// right) or by window and crossing (right to left). A press on a grip of the
// selection frame scales (110-118), inside the frame moves (119; with Ctrl a
// copy), on a vertex grip drags that vertex (606), on the sheet border drags
// the sheet. Every completion that changes the drawing is one undo step.
#pragma once
#include <cstdint>
#include <functional>

#include "state/drawingmodes.h"

class QObject;

// The drawing mode the end of the zoom tool returns to: the selection tool.
inline int32_t gZoomReturnMode = kModeSelect;
// The vertex grabbed in a vertex drag (mode 606), 0 for none.
inline int32_t gVertexDragIndex = 0;
// F8 during a move drag: the main window sets gCycleMoveBase; the track
// handler moves the base point through the frame points (or the vertices).
inline uint8_t gCycleMoveBase = 0;
inline int32_t gMoveBaseCycle = 0;
inline double gMoveBaseSavedX = 0.0;
inline double gMoveBaseSavedY = 0.0;
// Values ShowSingleObjectGrips keeps for the vertex drag: for a linear
// dimension the distance of its line from the measured points (world / gZoom)
// and the angle between them, for sub-kinds 7 to 9 the x distance of the
// second vertex from the first; the line style of a polygon.
inline double gGripDimensionDistance = 0.0;
inline float gGripDimensionOffset = 0.0f;
inline int16_t gGripPolygonLineStyle = 0;
// The view before the last zoom rectangle.
inline double gPreviousZoom = 1.0;
inline int32_t gPreviousHScroll = 0;
inline int32_t gPreviousVScroll = 0;

// Shows whether the attribute transfer (mode 140) holds the attributes of
// a picked object: the main window gives its button "Eigenschaften
// übertragen" the picture of the full or of the empty pipette.
inline std::function<void(bool loaded)> gShowPipetteLoaded;

// Press in click state 1: grip, frame, sheet-border and vertex hit tests,
// marking, origin and reference-point picks; in mode 120 picks the object under
// the pointer and opens its information dialog.
void SelectionToolMouseDown(QObject* Sender, int X, int Y);
// Completes the marking rectangle, the zoom rectangle, the drag or the vertex move.
void SelectionToolSecondClick(QObject* Sender, int X, int Y);
// Idle move (point 1 expected) and track (point 2 expected) handlers.
void SelectionToolMouseMove(QObject* Sender, int X, int Y);
void SelectionToolTrackSecondPoint(QObject* Sender, int X, int Y);
// End routine: ends or aborts the running input, click state 1.
void EndSelectionTool();
// Clear routine: erases the pick marker and the rubber band.
void ResetSelectionTool();
// Builds the vertex grips of the single selected object and draws frame and grips.
void ShowSingleObjectGrips();

// The idle figure (crosshair, origin or reference-point marker) and the rubber
// figure of the second phase, at the figure position gCrosshairX, gCrosshairY;
// drawing one twice erases it.
void DrawPickMarker();
void DrawSelectionToolRubberBand();

// The sheet drags that undo and redo must carry over to the stored views,
// the other sheets and the origins (the objects move back by the kernel's
// undo). The undo command calls these after UndoStep and RedoStep with the
// step that was undone or redone.
void SheetDragUndone(int step);
void SheetDragRedone(int step);

// Puts the tool's own state back to its start values.
void ResetSelectionToolState();
