// View fitting helpers the main window's zoom commands share: fitting a
// drawing rectangle into the drawing area, keeping the scroll bars in step
// with the view, rescaling the vertex grips after a zoom, and removing the
// program's temporary files at the end. (The reference-point cross is drawn
// by ToggleReferencePointMarker in mainwindow/redraw.h.)
#pragma once
#include <cstdint>

// The largest number of screen pixels the drawing space may span either way.
inline constexpr double kZoomLimitPixels = 3200000.0;

// Set by the main window while it positions the scroll bars itself: the bars'
// change events then take the origin over without resetting the view tab or
// redrawing.
inline uint8_t gScrollBarsUpdating = 0;
// 1 while a stored view is being activated: UpdateScrollBars does not redraw.
inline uint8_t gViewActivating = 0;

// Fits the world rectangle (x1, y1)-(x2, y2) into the drawing area and carries
// the running tool's screen points over to the new view.
void ZoomToRectangle(double x1, double y1, double x2, double y2);
// Gives both scroll bars page size, steps and position of the current view and
// redraws the drawing (unless gViewActivating).
void UpdateScrollBars();
// Multiplies the vertex grips 1..gInputPointCount by factor.
void RescaleVertexGrips(float factor);
// Deletes the program's backup file and its numbered pictures.
void DeleteTemporaryFiles();

// Scroll-bar steps for a drawing-area extent in pixels at zoom z.
struct TScrollSteps {
  int32_t Page = 0;
  int32_t Large = 0;
  int32_t Small = 0;
};
TScrollSteps ScrollStepsFor(int32_t pixels, double zoom);

// The running tool's screen points in world units, so that they survive a
// change of zoom and origin (mode 310 keeps them as they are).
// Carried: the point slots gPoint1 .. gPoint4, the point list with its
// running rubber-band point (the image tool's polygon in its polygon modes),
// gCircleRadius (not in the dimension chain modes, which keep a length of
// their own there), the ring's second radius gMinorRadius, gRadius1 and
// gRadius2.
struct TToolInputCarry {
  bool keep = false;
  uint16_t count = 0;
  double points[4][2] = {};
  double circle = 0, minor = 0, r1 = 0, r2 = 0;
};
// Converts the tool input to world units with the current view.
TToolInputCarry CarryToolInputToWorld();
// Converts it back to pixels with the (new) current view.
void CarryToolInputBack(const TToolInputCarry& carry);

// The same for a scroll along one axis: only that axis's coordinates of the
// points and the list move; lengths stay. The angle dimension keeps its first
// and third point where they are.
struct TAxisCarry {
  bool keepMeasured = false;
  uint16_t count = 0;
  double points[4] = {};
};
TAxisCarry CarryAxisToWorld(bool horizontal);
void CarryAxisBack(bool horizontal, const TAxisCarry& carry);
