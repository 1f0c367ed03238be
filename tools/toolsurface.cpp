// The drawing-area services of the tool units (see toolsurface.h).
#include "tools/toolsurface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/host.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/redraw.h"
#include "mainwindow/toolstate.h"
#include "mainwindow/viewstate.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/trig.h"

namespace {

int Px(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(platform::Round(std::clamp(v, -1.0e8, 1.0e8)));
}

void SetFigureState(platform::Canvas& canvas) {
  canvas.SetPenMode(platform::PenMode::Xor);
  canvas.SetBrushClear();
  canvas.SetPen(gToolFigureColour, 1, platform::PenStyle::Solid);
}

}  // namespace

void PaintToolFigure(const std::function<void(platform::Canvas&)>& paint) {
  if (!Fenster) return;
  // The paint box's canvas keeps its state between calls; the figure's own
  // state is set for it and the old one put back.
  platform::Canvas& canvas = Fenster->PaintBoxCanvas();
  if (!canvas.IsActive()) return;
  canvas.Save();
  SetFigureState(canvas);
  paint(canvas);
  canvas.Restore();
}

void FigureLine(platform::Canvas& canvas, double x1, double y1, double x2, double y2) {
  canvas.MoveTo(Px(x1), Px(y1));
  canvas.LineTo(Px(x2), Px(y2));
}

void FigurePolyline(platform::Canvas& canvas, const std::vector<double>& xs,
                    const std::vector<double>& ys) {
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n < 2) return;
  std::vector<platform::Point> points(n);
  for (std::size_t k = 0; k < n; ++k) points[k] = {Px(xs[k]), Px(ys[k])};
  canvas.Polyline(points);
}

void FigureEllipse(platform::Canvas& canvas, double cx, double cy, double r1, double r2) {
  canvas.Ellipse(Px(cx - r1), Px(cy - r2), Px(cx + r1), Px(cy + r2));
}

void FigureArc(platform::Canvas& canvas, double cx, double cy, double r1, double r2, float start,
               float end, float rotation) {
  double span = static_cast<double>(end) - start;
  if (!std::isfinite(span) || !std::isfinite(r1) || !std::isfinite(r2)) return;
  span = std::clamp(span, -720.0, 720.0);
  // Preview quality: about one segment per six pixels of the larger radius's
  // circumference, at least eight.
  const double radius = std::max(std::fabs(r1), std::fabs(r2));
  const double arcLength = std::fabs(span) / 360.0 * 2.0 * std::numbers::pi * radius;
  const double steps = std::clamp(std::ceil(arcLength / 6.0), 8.0, 720.0);
  const int n = static_cast<int>(steps);
  const double cr = CosDeg(rotation), sr = SinDeg(rotation);
  std::vector<double> xs(static_cast<std::size_t>(n) + 1), ys(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const float a = static_cast<float>(start + span * k / n);
    const double u = r1 * CosDeg(a), v = -r2 * SinDeg(a);
    xs[static_cast<std::size_t>(k)] = cx + u * cr + v * sr;
    ys[static_cast<std::size_t>(k)] = cy + v * cr - u * sr;
  }
  FigurePolyline(canvas, xs, ys);
}

void DrawCrosshairAt(double x, double y) { DrawCrosshair(x, y); }

void DrawMarkerAt(double x, double y) { Host().marker(x * gZoom, y * gZoom); }

void DrawNewObject(int32_t object, int show) { Host().objektzeichnen(object, show); }

void ToolCursorClip(bool on) {
  if (Fenster)
    Fenster->cursorclip(on);
  else
    gCursorClipped = on ? 1 : 0;
}

bool PointerInsideDrawingArea(int x, int y) {
  int width = 0, height = 0;
  DrawingAreaExtent(width, height);
  return 0 < x && 0 < y && x < width - 1 && y < height - 1;
}

void DrawingAreaExtent(int& width, int& height) {
  width = height = 0;
  if (!Fenster || !Fenster->Zeichenflaeche()) return;
  width = Fenster->Zeichenflaeche()->width();
  height = Fenster->Zeichenflaeche()->height();
}

void ShowToolCoordinates() {
  if (Fenster) Fenster->koordinaten();
}

void RedrawDrawingArea() { Host().Figurzeichnen(); }
