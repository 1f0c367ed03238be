// Styled lines: DrawStyledLine paints one straight segment with a pen, a line
// style and a colour. It is the stroke primitive of the whole renderer: plain
// strokes, construction lines with system pen styles, dash patterns walked
// along the segment and rows of glyph cells.
#pragma once
#include <cstdint>
#include <vector>

#include "render/glyphs.h"

namespace platform {
class Canvas;
}

// Pen numbers beside the drawing pens 1..24: 0 is the construction-line pen,
// 98 and 99 the preview pens of the line-style lists.
inline constexpr int kPreviewPenWide = 98;
inline constexpr int kPreviewPen = 99;

// The built-in glyph patterns of line styles 91 to 124: row style - 90 holds
// the 16-bit words 1..12 at [row][word - 1]; a word with bit 0x8000 ends the
// pattern. The main window fills the table at start-up.
inline uint16_t gHighLineStyleTable[35][12] = {};

// Paints the segment (x1,y1)-(x2,y2) (pixels, rounded halves to even) onto the
// canvas. pen is 1..24, 0, 98 or 99 (others are clamped into the pen table);
// colour is a Windows colour value. Leaves the canvas pen in the colour and
// the chosen width.
void DrawStyledLine(platform::Canvas& canvas, int pen, double x1, double y1, double x2, double y2,
                    int style, int32_t colour);

// Construction styles 50 to 69 draw with the canvas's own pen styles: 51 and
// 61 solid, 52 and 62 dash, 53 and 63 dot, 54 and 64 dash-dot, 55 and 65
// dash-dot-dot (the others keep the current style); brush clear, mode copy.
void BeginConstructionStyle(platform::Canvas& canvas, int style);

// The stroke width in pixels that DrawStyledLine uses for a pen and a style.
int StyledLinePenWidth(int pen, int style);

// Draws figures of glyph cells or line end markers with the canvas pen as it
// is set; filled figures get a solid brush in the colour, open ones a clear brush.
void DrawGlyphFigures(platform::Canvas& canvas, const std::vector<TGlyphFigure>& figures, int32_t colour);
