// The raster-image tools (modes 450-456): the routines the main window's input
// dispatch calls by click state. The unit has no clear routine.
#pragma once

class QObject;

void ImageToolMouseDown(QObject* Sender, int X, int Y);
void ImageToolSecondClick(QObject* Sender, int X, int Y);
void ImageToolThirdClick(QObject* Sender, int X, int Y);
void ImageToolFourthClick(QObject* Sender, int X, int Y);
void ImageToolMouseMove(QObject* Sender, int X, int Y);
void ImageToolTrackSecondPoint(QObject* Sender, int X, int Y);
void ImageToolTrackThirdPoint(QObject* Sender, int X, int Y);
void ImageToolTrackFourthPoint(QObject* Sender, int X, int Y);
// End routine: closes the clicked polygon of the masking and polygonal crop
// modes, else erases the previews.
void EndImageTool();
