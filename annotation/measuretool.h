// The measuring and dimensioning tool (modes 300-319): the routines the main
// window's input dispatch calls by click state, its point slots and the
// variant settings the tool buttons write for it.
#pragma once
#include <cstdint>

class QObject;

#include "state/tools.h"

void MeasureToolMouseDown(QObject* Sender, int X, int Y);
void MeasureToolSecondClick(QObject* Sender, int X, int Y);
void MeasureToolThirdClick(QObject* Sender, int X, int Y);
void MeasureToolFourthClick(QObject* Sender, int X, int Y);
void PlaceMeasureResult(QObject* Sender, int X, int Y);
void MeasureToolMouseMove(QObject* Sender, int X, int Y);
void MeasureToolTrackSecondPoint(QObject* Sender, int X, int Y);
void MeasureToolTrackThirdPoint(QObject* Sender, int X, int Y);
void MeasureToolTrackFourthPoint(QObject* Sender, int X, int Y);
void MeasureToolTrackPlacement(QObject* Sender, int X, int Y);
// End routine: finishes a dimension chain or the area polygon, else erases
// the previews; click state 1.
void EndMeasureTool();
// Clear routine: erases the previews.
void ResetMeasureTool();
// The size of gDimValueText in the dimension font at the current zoom, into
// gDimLabelWidth and gDimLabelHeight (annotation/measurestate.h).
void MeasureLabelExtent();
