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

#include "macro/macroinput.h"

class QObject;

// Variant settings written by the tool buttons.
inline uint8_t gMultiLine = 0;              // modes 1, 8, 25: multiple lines
inline uint8_t gMultiplePolygonClosed = 0;  // mode 8: the multiple polyline is closed
inline uint8_t gSplineThroughPoints = 0;    // mode 25: 1 through the points, 0 control points
inline uint8_t gRotateGridToo = 0;          // mode 135: the grid turns with the coordinates
// The same switches under the names the line tools use.
inline uint8_t& gMultiLineMode = gMultiLine;
inline uint8_t& gMultiLineClosed = gMultiplePolygonClosed;
inline uint8_t& gNewSplineMode = gSplineThroughPoints;
inline uint8_t& gRotateGridWithAxes = gRotateGridToo;
// Guide lines: 1 infinite ("Hilfsgeraden"), 0 segments ("Hilfstrecken").
inline uint8_t gGuideLineKind = 1;
// The guide-line options: style (list item of the guide-line style box + 1),
// movable guide lines, colour, angle and division.
inline int32_t gGuideStyle = 5;
inline uint8_t gGuideMovable = 1;
inline int32_t gGuideColour = 0;
inline double gGuideAngle = 45.0;
inline double gGuideDivision = 50.0;

// "Erzeugen als" (RadioGroup2) for rectangles, regular polygons and
// polylines: 0 "Liniengruppe" (single lines made one group), 1 "Polygonzug"
// (one polygon object), 2 "Linien" (single lines).
inline int32_t gCreateLinesAs = 0;
// Corners of the regular polygon ("Ecken:", 3..99); read at every first click.
inline double gPolygonCornerInput = 6.0;
inline uint8_t gPolygonCorners = 6;

// Scale of the current layer (the drawing scale when the layer has none),
// recomputed by the handlers.
inline double gLineToolScale = 1.0;
// First corner of each parallel of a closed multiple polyline (index 1..5).
inline double gMultiLineFirstCornerX[6] = {};
inline double gMultiLineFirstCornerY[6] = {};

// The answer of mode 39 to a waiting macro: the macro asked for a line (the
// interpreter's object request) or an arc, and the object picked for it.
inline uint8_t& gMacroWantsLine = gMacroObjectRequest;
inline uint8_t gMacroWantsArc = 0;
inline int32_t gMacroPickedObject = 0;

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
