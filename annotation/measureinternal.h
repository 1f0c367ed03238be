// What the parts of the measuring tool share among themselves: the click
// phase, the conversions, the creation sequence of a dimension, and the
// controls of the measuring option bar. Not for use outside the tool.
#pragma once
#include <cstdint>
#include <string>

#include "annotation/measurestate.h"
#include "state/tools.h"

namespace measure {

void SetPhase(int phase);
// The click phase 1..5 (0 when none is set).
int Phase();
double Px(double worldX);
double Py(double worldY);
bool ManualPosition();
// The scale of the current layer, or the drawing scale when it has none.
double CurrentLayerScale();
// The direction of the segment in degrees 0..360 as seen on the screen.
float Direction(double x1, double y1, double x2, double y2);

// A dimension's points in world coordinates, P5 in pixels (0, 0: none).
struct TDimPoints {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  double x5 = 0, y5 = 0;
};
// Appends one dimension in the dimension colour with the current settings,
// the value text gDimValueText and, as the tool button chose, with or
// without its dimension line; gives it the texts before and after the value
// (or none), stamps and draws it. Opens no undo step. False when nothing was
// appended.
bool AppendDimension(uint8_t kind, const TDimPoints& p, bool withTexts);
// The same as a measured dimension (no typed value) in its own undo step.
// False when nothing was appended; no undo step is left behind then.
bool CreateDimension(uint8_t kind, const TDimPoints& p, bool withTexts);
// The opening width and, below it, its height as a second dimension with
// the typed value; nothing when the dialog gives 0.
void CreateOpeningHeight(const TDimPoints& p);
// The label of the dimension about to be placed: formatted, measured and
// cleared again.
void MeasurePendingLabel(const std::string& text);

// What the move tracking derives from a point, also for the click that
// takes it: the dimension line through p parallel to A-B (p moved onto the
// whole-unit distance unless exact), the radial lines of an arc length, and
// the next link of a chain or multiple dimension.
void UpdateDimensionLine(double ax, double ay, double bx, double by, TMeasurePoint& p, bool exact);
void UpdateArcLengthLines(const TMeasurePoint& p);
void UpdateNextLink(const TMeasurePoint& p4);

// Erases the preview of the current phase and forgets the crosshair.
void ErasePreview();

// The measuring option bar: a check box or a number by name, with the value
// to take while the window has no such control; the sum field.
bool BarCheck(const char* name, bool fallback);
double BarNumber(const char* name, double fallback);
std::string SumText();
void SetSumText(const std::string& text);

// Area measuring, the running sum and the displayed distances.
void AreaFirstClick();
void AreaNextClick();
void AreaClose();
void AreaPlace();
void SumFirstClick(int x, int y);
void SumNextClick(int x, int y);
void SumRectangle();

}  // namespace measure
