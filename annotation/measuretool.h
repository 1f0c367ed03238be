// The measuring and dimensioning tool (modes 300-319): the routines the main
// window's input dispatch calls by click state, its point slots and the
// variant settings the tool buttons write for it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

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

// The display-only distance from (x1, y1) to (x2, y2) (world), drawn on the
// screen with its length and direction; the drawing stays as it is.
void DrawMeasuredDistance(double x1, double y1, double x2, double y2);
// The automatic chain of mode 317 from the tool's three points: every span
// between neighbouring crossings of the measuring line with the shown lines
// and wall lines, in one undo step.
void AutoDimensionMeasuringArea();

// The painters: each draws the last preview of its phase once more from the
// stored state, which on the inverting canvas takes it off the screen. They
// do nothing while no preview is shown (crosshair position -1, -1).
void DrawFirstPointPreview();
void DrawSecondPointPreview();
void DrawThirdPointPreview();
void DrawFourthPointPreview();
void DrawPlacementPreview();

// The figure the preview shows now, in pixels: its lines (x1, y1, x2, y2),
// open polylines, circle outlines (centre x, y and radius), arcs, and where
// its crosshair stands.
struct TMeasureArcFigure {
  double cx = 0, cy = 0, radius = 0;
  float start = 0, end = 0, rotation = 0;
};
struct TMeasureFigure {
  std::vector<std::array<double, 4>> lines;
  std::vector<std::vector<double>> polylines;  // x0, y0, x1, y1, ...
  std::vector<std::array<double, 3>> circles;
  std::vector<TMeasureArcFigure> arcs;
  double crossX = 0, crossY = 0;
};
const TMeasureFigure& MeasurePreviewFigure();
