// The modify tools (modes 101-106, 121-129, 137, 138): the routines the main
// window's input dispatch calls by click state, their painters, and the
// values of the option panels they read.
#pragma once
#include <cstdint>

class QObject;

#include "state/tools.h"

// "Mehrere Linien trimmen" collects at most this many lines. Each collected
// line (gModifyObjectList, 1..gModifyObjectCount) keeps the world point of
// the click that collected it and the zoom at that click: the trim finds it
// there again after the undo copy has renumbered the table.
inline constexpr int kTrimManyCapacity = 1000;
inline double gTrimManyX[kTrimManyCapacity + 1] = {};
inline double gTrimManyY[kTrimManyCapacity + 1] = {};
inline double gTrimManyZoom[kTrimManyCapacity + 1] = {};

// Values of the modify panel while its fields do not exist: "Teilstücke:"
// (FSpinEdit10, 2..100) and "Ändern" (RadioButton8; "Löschen" otherwise).
inline double gDividePieces = 2.0;
inline uint8_t gCutPieceChange = 0;

void ModifyToolMouseDown(QObject* Sender, int X, int Y);
// Press in click state 2; also the right press in click state 1 of mode 101
// while lines are picked (trims them now).
void ModifyToolSecondClick(QObject* Sender, int X, int Y);
void ModifyToolMouseMove(QObject* Sender, int X, int Y);
void ModifyToolTrackSecondPoint(QObject* Sender, int X, int Y);
// End routine: erases the previews, releases the cursor, click state 1.
void EndModifyTool();
// Clear routine: erases the previews.
void ResetModifyTool();

// The crosshair of point 1 and of point 2 at the figure position (XOR:
// drawing it again erases it).
void DrawModifyIdleFigure();
void DrawModifyRubberBand();

// Puts the tools' own state back to its start values.
void ResetModifyToolState();
