// The arc painter: DrawArcObject paints an arc, a circle or an ellipse
// (rotated or not) or a filled pie onto a canvas, in pixels of the target.
// It walks the curve by its own chords, sized in pixels: about 3 pixels for
// solid lines, 1 pixel for fill outlines, finer for dashes; glyph patterns
// place their cells along it. A solid arc printed on the PDF writer goes as
// Bezier curves instead. Areas with hatch, border, transparency or
// texture go to the area painter; plain fills use the canvas's ellipse (an
// unrotated full ellipse) or polygon.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/region.h"

namespace platform {
class Canvas;
}

// Paints one arc object. pen indexes gPenPixelWidths (outside 0..33 it
// becomes 0; 25..33 draw 1 pixel wide); centre and radii are pixels, angles
// degrees (start < end <= start + 360; 0 and 360 a full ellipse), rotation
// anticlockwise on the screen. A negative lineStyle fills the pie (or the
// whole ellipse); fillColour is the border colour of such an area.
void DrawArcObject(platform::Canvas& canvas, int pen, double cx, double cy, double r1, double r2, float start,
                   float end, float rotation, int lineStyle, int32_t colour, const std::string& hatchName,
                   uint8_t outline, int32_t fillColour, uint8_t alpha);

// The point of the arc at parameter angle t (degrees).
void ArcPoint(double cx, double cy, double r1, double r2, float rotation, double t, double& x, double& y);

// The parameter step of each path for the circumference estimate
// C = pi * (|r1| + |r2|) pixels: solid lines about 3 pixels, fill outlines
// 1 pixel (both 1..20 degrees), dashes (360 / C) * unitsPerPixel (at least
// 0.01), glyph cells 2 * unit pixels apart (at least 0.01).
enum class TArcPath { Solid, Fill, Dash, Glyph };
double ArcStep(TArcPath path, double circumference, double unitsPerPixel, double unit);

// The parameter angles where the solid and fill paths end their chords:
// start + step, start + 2 step, ... while end - step > t (only when the arc
// spans more than 1 degree), then end.
const std::vector<double>& ArcChordAngles(float start, float end, double step);

// The outline of a filled arc in gPointX/gPointY from index 1: the centre,
// the points from start to end, the centre again; a full ellipse (end -
// start exactly 360) without the centre, closed by a copy of its first
// point. Returns the count of points written.
int ArcOutlineToPointBuffer(double cx, double cy, double r1, double r2, float start, float end, float rotation);

// How a plain fill (no hatch, border, transparency or texture) is painted:
// the canvas ellipse on box for an unrotated full ellipse from 0 to 360,
// else the polygon of the rounded outline.
struct TArcPlainFill {
  bool ellipse = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<platform::Point> polygon;
};
TArcPlainFill PlainArcFill(double cx, double cy, double r1, double r2, float start, float end, float rotation);
