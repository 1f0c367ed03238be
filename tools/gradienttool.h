// The gradient tools (modes 400-407): the routines the main window's input
// dispatch calls by click state.
#pragma once

class QObject;

void GradientToolMouseDown(QObject* Sender, int X, int Y);
void GradientToolSecondClick(QObject* Sender, int X, int Y);
void GradientToolThirdClick(QObject* Sender, int X, int Y);
void GradientToolFourthClick(QObject* Sender, int X, int Y);
void GradientToolMouseMove(QObject* Sender, int X, int Y);
void GradientToolTrackSecondPoint(QObject* Sender, int X, int Y);
void GradientToolTrackThirdPoint(QObject* Sender, int X, int Y);
void GradientToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: closes a polygonal gradient unless gToolAborting is set.
void EndGradientTool();
// Clear routine: erases the previews.
void ResetGradientTool();
