// The drawing-area services of the tool units (see toolsurface.h).
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"
#include "kernel/viewcoords.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "kernel/trig.h"

namespace {


// Draws the tools' temporary figures in XOR and passes window requests on to the installed tool
// window or the host. A figure is painted by a callback inside PaintToolFigure, which sets the pen
// state that the Figure helpers rely on. The pointer functions share gCrosshairX and gCrosshairY,
// where -1 in both means no figure, and the cursor confinement. The coordinate panel functions
// share the click flags, which tell whether a panel field has taken over a point.
void SetFigureState(platform::Canvas& canvas) {
  canvas.SetPenMode(platform::PenMode::Xor);
  canvas.SetBrushClear();
  canvas.SetPen(gToolFigureColour, 1, platform::PenStyle::Solid);
}

}  // namespace

void PaintToolFigure(const std::function<void(platform::Canvas&)>& paint) {
  if (!ToolWindow()) return;
  // The paint box's canvas keeps its state between calls; the figure's own
  // state is set for it and the old one put back.
  platform::Canvas& canvas = ToolWindow()->PaintBoxCanvas();
  if (!canvas.IsActive()) return;
  canvas.Save();
  SetFigureState(canvas);
  paint(canvas);
  canvas.Restore();
}

void FigureLine(platform::Canvas& canvas, double x1, double y1, double x2, double y2) {
  canvas.MoveTo(RoundPixel(x1), RoundPixel(y1));
  canvas.LineTo(RoundPixel(x2), RoundPixel(y2));
}

void FigurePolyline(platform::Canvas& canvas, const std::vector<double>& xs,
                    const std::vector<double>& ys) {
  // Surplus coordinates of the longer list are dropped, and fewer than two points draw nothing.
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n < 2) return;
  std::vector<platform::Point> points(n);
  for (std::size_t k = 0; k < n; ++k) points[k] = {RoundPixel(xs[k]), RoundPixel(ys[k])};
  canvas.Polyline(points);
}

void FigureEllipse(platform::Canvas& canvas, double cx, double cy, double r1, double r2) {
  canvas.Ellipse(RoundPixel(cx - r1), RoundPixel(cy - r2), RoundPixel(cx + r1), RoundPixel(cy + r2));
}

void FigureArc(platform::Canvas& canvas, double cx, double cy, double r1, double r2, float start,
               float end, float rotation) {
  double span = static_cast<double>(end) - start;
  // A NaN would pass through both clamps below and make the conversion to int undefined, so such
  // input draws nothing.
  if (!std::isfinite(span) || !std::isfinite(r1) || !std::isfinite(r2)) return;
  span = std::clamp(span, -720.0, 720.0);
  // Preview quality: about one segment per six pixels of the larger radius's
  // circumference, at least eight.
  const double radius = std::max(std::fabs(r1), std::fabs(r2));
  const double arcLength = std::fabs(span) / 360.0 * 2.0 * std::numbers::pi * radius;
  // With radius 60 and a span of 90 degrees the arc is about 94.2 pixels long; divided by 6 and
  // rounded up, that gives 16 segments.
  const double steps = std::clamp(std::ceil(arcLength / 6.0), 8.0, 720.0);
  const int n = static_cast<int>(steps);
  const double cr = CosDeg(rotation), sr = SinDeg(rotation);
  std::vector<double> xs(static_cast<std::size_t>(n) + 1), ys(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const float a = static_cast<float>(start + span * k / n);
    // Screen y grows downwards, so the minus sign makes growing angles run counter-clockwise; the
    // two lines below then turn the point by rotation.
    const double u = r1 * CosDeg(a), v = -r2 * SinDeg(a);
    xs[static_cast<std::size_t>(k)] = cx + u * cr + v * sr;
    ys[static_cast<std::size_t>(k)] = cy + v * cr - u * sr;
  }
  FigurePolyline(canvas, xs, ys);
}

void DrawCrosshairAt(double x, double y) {
  if (ToolWindow()) ToolWindow()->DrawCrosshair(x, y);
}

void DrawMarkerAt(double x, double y) { Host().marker(x * gZoom, y * gZoom); }

void DrawNewObject(int32_t object, int show) { Host().objektzeichnen(object, show); }

void ToolCursorClip(bool on) {
  if (ToolWindow())
    ToolWindow()->cursorclip(on);
  else
    gCursorClipped = on ? 1 : 0;
}

bool PointerInsideDrawingArea(int x, int y) {
  int width = 0, height = 0;
  DrawingAreaExtent(width, height);
  // In an area 100 pixels wide x may be 1 to 98. Without a window the extent is 0 by 0 and no
  // point is inside.
  return 0 < x && 0 < y && x < width - 1 && y < height - 1;
}

void DrawingAreaExtent(int& width, int& height) {
  width = height = 0;
  if (ToolWindow()) ToolWindow()->DrawingAreaSize(width, height);
}

void ShowToolCoordinates() {
  if (ToolWindow()) ToolWindow()->koordinaten();
}

void RedrawDrawingArea() { Host().Figurzeichnen(); }

// One coordinate is enough: a position of (-3, 40) still counts as shown.
bool ToolFigureShown() { return gCrosshairX >= 0.0 || gCrosshairY >= 0.0; }

void ForgetToolFigure() { gCrosshairX = gCrosshairY = -1.0; }

QWidget* ShownToolControl(const char* name) {
  if (!ToolWindow()) return nullptr;
  QWidget* w = ToolWindow()->Control(name);
  // isHidden is true only for a control hidden itself, not for one inside a hidden parent.
  // PanelTakesPoint therefore checks the panel as well as the field.
  return w && !w->isHidden() ? w : nullptr;
}

bool ToolControlHasFocus(const char* name) {
  if (!ToolWindow()) return false;
  QWidget* w = ToolWindow()->Control(name);
  return w && w->hasFocus();
}

bool ConfineToolPointer(int x, int y) {
  if (!gCursorClipped) ToolCursorClip(true);
  if (PointerInsideDrawingArea(x, y)) return true;
  ForgetToolFigure();
  ToolCursorClip(false);
  return false;
}

void CrosshairAtPointOne(int x, int y) {
  // The pointer only decides whether to draw; the crosshair itself goes to point 1. On failure the
  // old position has already been forgotten.
  if (!ConfineToolPointer(x, y)) return;
  DrawCrosshairAt(gPoint1X, gPoint1Y);
  gCrosshairX = gPoint1X;
  gCrosshairY = gPoint1Y;
}

uint8_t& PanelClickFlag(int point) {
  switch (point) {
    case 1:
      return gClickInProgress1;
    case 2:
      return gClickInProgress2;
    case 3:
      return gClickInProgress3;
    default:
      return gClickInProgress4;
  }
}

// The point must be 1 to 4, because it indexes kFields without a check.
bool PanelTakesPoint(int point) {
  static const char* const kFields[5] = {"", "x1eingabe", "x2eingabe", "x3eingabe", "y3eingabe"};
  uint8_t& flag = PanelClickFlag(point);
  QWidget* field = ShownToolControl(kFields[point]);
  if (!ShownToolControl("Koordinateneingabe") || gTypedPointApplying != 0 ||
      gApplyingTypedInput != 0 || !field) {
    flag = 0;
    return false;
  }
  ShowToolCoordinates();
  // Set before the focus moves, since setFocus can run focus handlers before it returns.
  flag = 1;
  Host().LayoutCoordinateInput();
  field->setFocus();
  return true;
}

void ClearPanelClicks() {
  if (!ShownToolControl("Koordinateneingabe")) return;
  // Flag 5 is cleared here too, although PanelClickFlag never hands it out. With the panel hidden,
  // all five keep their values.
  gClickInProgress1 = gClickInProgress2 = gClickInProgress3 = gClickInProgress4 =
      gClickInProgress5 = 0;
  Host().LayoutCoordinateInput();
}
