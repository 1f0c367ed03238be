// Flow texts (kind 17) and single-line texts (kind 10) on a canvas: styled
// runs in TrueType fonts, rotated about the top-left corner of the first
// line's cell, aligned in their box, with line spacing, a graded shadow, a
// colour gradient through the letters, and title-block placeholders.
#pragma once
#include <cstdint>
#include <string>

namespace platform {
class Canvas;
}

struct TPixelPoint {
  double x = 0.0;
  double y = 0.0;
};

// Set by the caller before each flow text: line spacing in percent (0 counts
// as 100), shadow direction 0..8 (0 none) and depth in percent of the height.
inline thread_local uint8_t gFlowTextLineSpacing = 100;
inline thread_local uint8_t gFlowTextShadowDirection = 0;
inline thread_local uint8_t gFlowTextShadowDepth = 0;

// Draws lines 1..lineCount of PainterLines() with PainterStyles(). (x, y) is
// the top-left corner of the first line's cell (pixels); box holds the four
// corners of the text box (top-left, top-right, bottom-right, bottom-left);
// alignment 0 left, 1 centred, 2 right; height in pixels (the text height,
// the font is 1.38 times it); angle in degrees counter-clockwise; colourA the
// text colour, colourB the highlight, shadow and gradient colour; gradientMode
// 0 none, 1 along the lines, else from the top of the box to the bottom (plus
// 50 or 100 for the colour-model switches). Placeholders of line 1 are
// replaced first (the buffers change).
void DrawTextObject(platform::Canvas& canvas, uint8_t lineCount, double x, double y,
                    const TPixelPoint box[4], double boxWidth, uint8_t alignment,
                    const std::string& faceName, float height, float angle, int32_t colourA,
                    int32_t colourB, uint8_t gradientMode);
