// The measuring and dimensioning tool. The entry points stay empty until the tool is built.
#include "annotation/measuretool.h"

void MeasureToolMouseDown(QObject*, int, int) {}
void MeasureToolSecondClick(QObject*, int, int) {}
void MeasureToolThirdClick(QObject*, int, int) {}
void MeasureToolFourthClick(QObject*, int, int) {}
void PlaceMeasureResult(QObject*, int, int) {}
void MeasureToolMouseMove(QObject*, int, int) {}
void MeasureToolTrackSecondPoint(QObject*, int, int) {}
void MeasureToolTrackThirdPoint(QObject*, int, int) {}
void MeasureToolTrackFourthPoint(QObject*, int, int) {}
void MeasureToolTrackPlacement(QObject*, int, int) {}
void EndMeasureTool() {}
void ResetMeasureTool() {}
