// The line and curve tools (modes 1-8, 10-12, 14, 15, 25, 26, 28, 29, 36, 39,
// 135, 800-802, 810): the routines the main window's input dispatch calls by
// click state, and the variant settings the tool buttons write for them.
// Click routines take the sender and the click position in whole screen
// pixels; the press has already snapped the point into the slot of the click
// state (gPoint1X/gPoint1Y .. gPoint4X/gPoint4Y).
#pragma once
#include <cstdint>

class QObject;

// Variant settings written by the tool buttons.
inline uint8_t gMultiLine = 0;              // modes 1, 8, 25: multiple lines
inline uint8_t gMultiplePolygonClosed = 0;  // mode 8: the multiple polyline is closed
inline uint8_t gSplineThroughPoints = 0;    // mode 25: 1 through the points, 0 control points
inline uint8_t gRotateGridToo = 0;          // mode 135: the grid turns with the coordinates
// Guide lines: 1 infinite ("Hilfsgeraden"), 0 segments ("Hilfstrecken").
inline uint8_t gGuideLineKind = 1;
// The guide-line options: style (list item of the guide-line style box + 1),
// movable guide lines, colour, angle and division.
inline int32_t gGuideStyle = 5;
inline uint8_t gGuideMovable = 1;
inline int32_t gGuideColour = 0;
inline double gGuideAngle = 45.0;
inline double gGuideDivision = 50.0;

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
// Clear routine: erases the previews; the click state stays.
void ResetLineTool();
