// The hatch fill: draws the line families of a hatch pattern inside a closed
// polygon by the scan-line method. Every family is a grid of parallel lines
// anchored at a corner of the target, so the hatching keeps its place while
// shapes move under it; each line is cut with the polygon's edges and the
// pieces between the first and second, third and fourth cut point ... are
// drawn with the line's pen and style. Only the lines that cross the
// polygon's extent are computed, so the cost follows the polygon, not the
// target. During the DXF export the segments go to the exchange writer.
#pragma once
#include <cstdint>

class TQZSchraffur;
namespace platform {
class Canvas;
}

// The scale that the distances of scale-dependent patterns are divided by:
// the scale of the hatched object's layer (the drawing scale when the layer
// has none). The renderer sets it for each object; 0 means the scale of the
// current layer (previews and catalogue samples).
inline thread_local double gObjHatchScale = 0.0;

// The exchange writer of hatch lines (pen, style, x1, y1, x2, y2 in drawing
// units, colour), called instead of drawing while gDxfExportMode is set.
using THatchLineWriter = void (*)(int pen, int style, double x1, double y1, double x2, double y2,
                                  int32_t colour);
inline THatchLineWriter gHatchLineWriter = nullptr;

// The hatch dialog's preview box: on its canvas only the group of the
// selected tab (1..6) is drawn unless the groups are shown combined.
inline const platform::Canvas* gHatchPreviewCanvas = nullptr;
inline uint8_t gHatchPreviewCombined = 1;
inline int gHatchPreviewGroup = 1;

// Draws the pattern's active lines inside the closed polygon of points 1..n
// of gPointX/gPointY (pixels; point n repeats point 1) in the colour.
void FillPolygonWithHatch(platform::Canvas& canvas, const TQZSchraffur& pattern, int n, int32_t colour);

// One family of parallel lines at angle degrees (anticlockwise on the
// screen), every period pixels from offset pixels on, clipped to the polygon
// that FillPolygonWithHatch holds. A period that is not above 0 draws nothing.
void DrawHatchLineFamily(platform::Canvas& canvas, int pen, uint32_t angle, double period, double offset,
                         int style, int32_t colour);

// Sorts keys[0..count-1] ascending, moving companions along; equal keys keep
// their order.
void SortIntersections(int count, double* keys, double* companions);

// The corners of the target (0,0), (W,0), (W,H), (0,H) with the smallest and
// the largest value of y * c - x * s (the first one found on ties).
struct TExtremeCorners {
  double minX = 0, minY = 0, minD = 0;
  double maxX = 0, maxY = 0, maxD = 0;
};
TExtremeCorners FindExtremeCorners(double c, double s, int32_t width, int32_t height);
