// Lines that are not drawn with a pen stroke: the freehand look (styles 10,
// 41 and 42: a smooth curve through points shifted at random, overhanging
// both ends) and the brush pattern (style 11: a chain of round dabs painted
// with an 8 x 8 colour pattern). The freehand look changes at every repaint.
#pragma once
#include <QImage>
#include <cstdint>

namespace platform {
class Canvas;
}

// Points and amplitude of the last freehand line (for callers that measure it).
inline thread_local int32_t gFreehandLastAmplitude = 0;
// Dabs of the last brush-pattern line.
inline thread_local int32_t gBrushLastDabCount = 0;

// Pixel doubles; lineStyle 10, 41 or 42. The first point buffer is kept.
void DrawFreehandLine(platform::Canvas& canvas, int pen, int32_t colour, int lineStyle, double x1, double y1,
                      double x2, double y2);
// width in pixels.
void DrawBrushPatternLine(platform::Canvas& canvas, int width, double x1, double y1, double x2, double y2);
// Arcs and ellipses in the freehand look: the points every 9 degrees along
// the arc, shifted at random, drawn as a smooth curve. Centre and radii in
// pixels, angles in degrees. The points stay in the first point buffer.
void DrawFreehandArc(platform::Canvas& canvas, int pen, double cx, double cy, double r1, double r2,
                     float startAngle, float endAngle, float rotation, int lineStyle, int32_t colour);
// Arcs and ellipses with the brush pattern: a dab of width x width pixels at
// every step along the arc that reaches a new pixel, and one at the end.
void DrawBrushPatternArc(platform::Canvas& canvas, int width, double cx, double cy, double r1, double r2,
                         float startAngle, float endAngle, float rotation);
// The 8 x 8 brush pattern of style 11.
QImage BrushPatternBitmap();
