// The painting side of the curve engine: the curve of points 1..n of the
// first point buffer (computed by DrawPolylinePrimitive in the kernel) drawn
// in a line style, a dash pattern, or as a filled area.
#pragma once
#include <cstdint>
#include <string>

namespace platform {
class Canvas;
}

// Computes the curve (mode 0: B-spline of the points, else the natural spline
// through them) and paints it onto the canvas with pen, line style and colour.
// A style below 0 paints the closed curve as an area. The curve stays in
// gCurvePointX/gCurvePointY for the caller.
void PaintCurve(platform::Canvas& canvas, int n, int order, int16_t pen, int16_t lineStyle, int32_t colour,
                const std::string& hatchName, uint8_t outline, int32_t fillColour, uint8_t alpha, int mode);
// A Bézier object: the B-spline of order 3 of its four control points.
void PaintBezierCurve(platform::Canvas& canvas, int16_t pen, double x1, double y1, double x2, double y2,
                      double x3, double y3, double x4, double y4, int16_t lineStyle, int32_t colour,
                      const std::string& hatchName, uint8_t outline, int32_t fillColour, uint8_t alpha);
