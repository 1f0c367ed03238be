// Line end markers: arrowheads, ticks, crosses, squares, diamonds and dots at
// the start and the end of a line object. They scale with the line's pen and
// turn with the line.
#pragma once
#include <cstdint>
#include <vector>

#include "render/glyphs.h"

// Size factor and kind of the two marker codes of a line. The size class of
// both ends is taken from the start code (0, 32, 64, 96, 128 for the factors
// 1, 0.5, 0.75, 1.5, 2) and the same amount comes off both codes, so an end
// code below the start's class gives a kind that draws nothing.
struct TLineEndKinds {
  double factor = 1;
  int startKind = 0;
  int endKind = 0;
};
TLineEndKinds DecodeLineEnds(uint8_t startCode, uint8_t endCode);

// The figures of both markers of the segment (x1,y1)-(x2,y2) (pixels, rounded
// here) for a pen penPixels wide: the start marker's figures first. Kinds
// outside 1..19 add nothing.
void LineEndFigures(double x1, double y1, double x2, double y2, uint8_t startCode, uint8_t endCode,
                    int penPixels, std::vector<TGlyphFigure>& figures);

namespace platform {
class Canvas;
}

// Paints the markers of a line: pen 1..24 (clamped into the pen table), the
// segment's end points in pixels (point 1 is the start), the two marker codes
// and the line colour. The markers are 2 x the pen's pixel width times the
// size factor; the strokes are that wide only while pen widths are shown.
void DrawLineEndMarker(platform::Canvas& canvas, int pen, double x1, double y1, double x2, double y2,
                       uint8_t startCode, uint8_t endCode, int32_t colour);
