// The measuring and dimensioning tool (modes 300-319): the routines the main
// window's input dispatch calls by click state, its point slots and the
// variant settings the tool buttons write for it.
#pragma once
#include <cstdint>

class QObject;

// A measuring point slot.
struct TMeasurePoint {
  double X = 0.0;
  double Y = 0.0;
};
// Point slots of click states 1 to 5. States 1 and 5 hold the snapped screen
// position; in states 2 to 4 the move routines keep world coordinates there.
inline TMeasurePoint gMeasurePoint1, gMeasurePoint2, gMeasurePoint3, gMeasurePoint4,
    gMeasurePoint5;
// Mode 316: the first press waits for a drag.
inline uint8_t gMeasureDragPending = 0;

// Variant settings written by the tool buttons.
inline uint8_t gDimWithoutLine = 0;
inline uint8_t gDimOpeningHeightPending = 0;
inline uint8_t gChainHorizontal = 0;
inline uint8_t gChainVertical = 0;
inline uint8_t gMeasureTwoPoints = 0;
inline uint8_t gMeasureLinePoint = 0;
inline uint8_t gMeasureManualHeight = 0;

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
