// The construction tools (modes 200-213, 803-809, 811, 812): the routines the
// main window's input dispatch calls by click state. Click routines take the
// sender and the click position in whole pixels.
#pragma once

class QObject;

void ConstructionToolMouseDown(QObject* Sender, int X, int Y);
void ConstructionToolSecondClick(QObject* Sender, int X, int Y);
void ConstructionToolThirdClick(QObject* Sender, int X, int Y);
void ConstructionToolFourthClick(QObject* Sender, int X, int Y);
void ConstructionToolMouseMove(QObject* Sender, int X, int Y);
void ConstructionToolTrackSecondPoint(QObject* Sender, int X, int Y);
void ConstructionToolTrackThirdPoint(QObject* Sender, int X, int Y);
void ConstructionToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: erases the previews, returns to click state 1 and sets the
// later phases 211 and 808 back to 210 and 806.
void EndConstructionTool();
// Clear routine: erases the previews.
void ResetConstructionTool();
