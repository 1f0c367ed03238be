// The area tools (modes 9, 16-24, 30-35, 37, 38): the routines the main
// window's input dispatch calls by click state, and their variant setting.
// Click routines take the sender and the click position in whole pixels.
#pragma once
#include <cstdint>

class QObject;

// Mode 35: 1 the filled spline runs through the points, 0 control points.
inline uint8_t gAreaSplineThroughPoints = 0;
// Set while the area tools abort their input; start-up clears it.
inline uint8_t gAreaToolAbort = 0;

void AreaToolMouseDown(QObject* Sender, int X, int Y);
void CreateAreaObject(QObject* Sender, int X, int Y);
void AreaToolThirdClick(QObject* Sender, int X, int Y);
void AreaToolFourthClick(QObject* Sender, int X, int Y);
void AreaToolMouseMove(QObject* Sender, int X, int Y);
void AreaToolTrackSecondPoint(QObject* Sender, int X, int Y);
void AreaToolTrackThirdPoint(QObject* Sender, int X, int Y);
void AreaToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: finishes a filled polygon or spline from the clicked points
// unless gToolAborting is set; returns to click state 1.
void AbortAreaTool();
// Clear routine: erases the previews.
void ResetAreaTool();
