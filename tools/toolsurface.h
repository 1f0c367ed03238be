// What the tool units draw with and ask of the drawing area: their XOR
// figures on the screen image, the main window's crosshair and marker, the
// single-object drawing of new objects, the cursor confinement, the
// coordinate display and the size of the drawing area.
//
// Figures are drawn in pen mode XOR with a clear brush and a one-pixel solid
// pen, so that drawing the same figure again from the same inputs removes it
// and leaves the screen image as it was.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace platform {
class Canvas;
}

// The pen colour of the line tools' figures: white inverts what lies below.
inline uint32_t gToolFigureColour = 0xFFFFFF;

// Runs paint with a canvas on the drawing area's screen image, set to the
// figure state (XOR, clear brush, one-pixel solid pen in gToolFigureColour),
// and shows the change. Does nothing while there is no drawing area.
void PaintToolFigure(const std::function<void(platform::Canvas&)>& paint);

// Figure helpers for use inside PaintToolFigure, in pixels of the drawing
// area rounded to whole pixels.
void FigureLine(platform::Canvas& canvas, double x1, double y1, double x2, double y2);
// An open polyline through the points (one call, so shared pixels change once).
void FigurePolyline(platform::Canvas& canvas, const std::vector<double>& xs,
                    const std::vector<double>& ys);
// The outline of the axis-parallel ellipse (a circle when r1 = r2) about (cx, cy).
void FigureEllipse(platform::Canvas& canvas, double cx, double cy, double r1, double r2);
// An arc or ellipse about (cx, cy) with radii r1, r2 from angle start to end
// (degrees, counter-clockwise on the screen) whose axes are turned by
// rotation, as a polyline of preview quality.
void FigureArc(platform::Canvas& canvas, double cx, double cy, double r1, double r2, float start,
               float end, float rotation);

// The main window's crosshair at a drawing-area position (XOR; drawing it
// again erases it), and its 11-pixel X marker at a drawing-area position.
void DrawCrosshairAt(double x, double y);
void DrawMarkerAt(double x, double y);

// The main window's single-object drawing of a new object; show 1 for the
// last object of an action copies the result to the screen.
void DrawNewObject(int32_t object, int show);

// Confines the cursor to the drawing area (on) or releases it.
void ToolCursorClip(bool on);
// Whether the pointer at (x, y) lies strictly inside the drawing area
// (left < x, top < y, x < right - 1, y < bottom - 1).
bool PointerInsideDrawingArea(int x, int y);
// Width and height of the drawing area (0 while there is none).
void DrawingAreaExtent(int& width, int& height);
// Refreshes the coordinate display for the current input point.
void ShowToolCoordinates();
// The full redraw of the drawing area.
void RedrawDrawingArea();

// The figure position of the tools (gCrosshairX, gCrosshairY): the line,
// area and gradient tools show a figure while either is not negative;
// forgetting it sets both to -1.
bool ToolFigureShown();
void ForgetToolFigure();

// The tool window's control of the name while it is shown, else nullptr.
QWidget* ShownToolControl(const char* name);
// Whether the tool window's control of the name has the focus.
bool ToolControlHasFocus(const char* name);
// Establishes the cursor confinement; when the pointer is not strictly
// inside the drawing area the figure position (gCrosshairX, gCrosshairY) is
// forgotten and the confinement released. True while the pointer is inside.
bool ConfineToolPointer(int x, int y);
// The confinement as above and, while the pointer is inside, the crosshair
// at point 1 as the figure position.
void CrosshairAtPointOne(int x, int y);

// The click state of point 1..4 of the coordinate-input panel
// (gClickInProgress1..4).
uint8_t& PanelClickFlag(int point);
// The coordinate-input panel takes point 1..4 instead of the click: the
// reference point is already there, the panel's field of the point
// ("x1eingabe", "x2eingabe", "x3eingabe", "y3eingabe") takes the focus and
// the point's click state is set. False, with the click state cleared, when
// the panel or the field is not shown or a typed point is being applied.
bool PanelTakesPoint(int point);
// When the coordinate-input panel is shown, clears all its click states and
// lays it out again (the end of a tool's input).
void ClearPanelClicks();
