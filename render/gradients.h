// Gradient areas: a region filled with solid polygons whose colours step from
// a start colour to an end colour, in RGB or in HLS (optionally with the hue
// running the other way round the colour circle). The painters read their
// points from the first point buffer (pixels, 1-based) and gGradientHls /
// gGradientCounterClockwise; they paint with the canvas's pen style.
#pragma once
#include <cstdint>

namespace platform {
class Canvas;
}

// Polygons painted by the last gradient painter call.
inline thread_local int32_t gGradientStepsPainted = 0;

// Type 1: strips of the parallelogram P1, P2, P3, P1 + (P3 - P2).
void DrawLinearGradient(platform::Canvas& canvas, uint16_t count, int32_t startColour, int32_t endColour);
// Type 2: quadrilaterals from P1..P4 towards P5..P8.
void DrawFrameGradient(platform::Canvas& canvas, uint16_t count, int32_t startColour, int32_t endColour);
// Types 3 and 5: the outline P1..P(n-1) shrinking towards the centre Pn.
void DrawCentreGradient(platform::Canvas& canvas, uint16_t count, int32_t startColour, int32_t endColour);
// Type 4: as type 3, each step a filled B-spline area of the step's outline.
void DrawSplineCentreGradient(platform::Canvas& canvas, uint16_t count, int32_t startColour,
                              int32_t endColour);
// Type 6: the outer ring stepping towards the inner ring (121 + 121 or 36 + 36 points).
void DrawRingGradient(platform::Canvas& canvas, uint16_t count, int32_t startColour, int32_t endColour);
// Type 7: outline A (P1..Pm) morphing into outline B (the following n - m - 1 points).
void DrawMorphGradient(platform::Canvas& canvas, uint16_t count, uint16_t secondCount,
                       int32_t startColour, int32_t endColour);
// Paints the gradient of the type into the blend bitmap and mixes its painted
// pixels into the canvas with alpha (1..255).
void DrawGradientArea(platform::Canvas& canvas, uint8_t type, uint16_t count, uint16_t secondCount,
                      int32_t startColour, int32_t endColour, uint8_t alpha);
// The opaque path: the painter of the type straight onto the canvas.
void DrawGradientOfType(platform::Canvas& canvas, uint8_t type, uint16_t count, uint16_t secondCount,
                        int32_t startColour, int32_t endColour);
