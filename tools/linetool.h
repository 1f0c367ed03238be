// The line and curve tools (modes 1-8, 10-12, 14, 15, 25, 26, 28, 36, 39,
// 135, 800-802, 810): the routines the main window's input dispatch calls by
// click state, their rubber-band painters, and the variant settings the tool
// buttons write for them.
//
// Click routines take the sender and the raw pointer position in whole
// pixels of the drawing area; the press has already snapped the point into
// the slot of the click state (gPoint1X/gPoint1Y .. gPoint4X/gPoint4Y). Points
// stay in pixels until an object is created; the creators convert them.
#pragma once
#include <cstdint>

class QObject;

#include "state/tools.h"

// Presses in click states 1 to 4.
void LineToolMouseDown(QObject* Sender, int X, int Y);
void LineToolSecondClick(QObject* Sender, int X, int Y);
void LineToolThirdClick(QObject* Sender, int X, int Y);
void LineToolFourthClick(QObject* Sender, int X, int Y);
// Moves in click states 1 to 4.
void LineToolMouseMove(QObject* Sender, int X, int Y);
void LineToolTrackSecondPoint(QObject* Sender, int X, int Y);
void LineToolTrackThirdPoint(QObject* Sender, int X, int Y);
void LineToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: finishes what the collected points allow (discards them while
// gToolAborting is set) and returns to click state 1.
void EndLineTool();
// Clear routine: erases the figures; the click state stays.
void ResetLineTool();

// The figures of the four phases, drawn in XOR from the stored points and the
// figure position gCrosshairX, gCrosshairY; drawing one twice erases it. Each
// draws nothing while both coordinates of the figure position are negative.
void DrawLineToolIdleFigure();
void DrawLineToolRubberBand();
void DrawLineToolThirdPointFigure();
void DrawLineToolFourthPointFigure();

// Puts the tools' own state back to its start values.
void ResetLineToolState();
