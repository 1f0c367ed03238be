// The sheet's border: the drawing frame 5 mm inside the sheet edges with its
// 20 mm filing margin, and the folding marks, short ticks at the edges where
// a large sheet is folded down to A4. The positions come from fixed tables by
// sheet size; the screen and the printer draw them with the same constants.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {
class Canvas;
}

// The folding positions along a sheet side of the given length (mm), measured
// from the sheet's left (or top) edge, in the order they are drawn:
//   950 <= length < 1330: 210, 400, 590, 780, length - 190, middle of 780 and length - 190
//   610 <= length < 950:  210, 400, length - 190, middle of 400 and length - 190
//   430 <  length < 610:  210, 402
//   320 <= length <= 430: 125, 230
//   otherwise none. The computed positions are single-precision values.
std::vector<float> FoldingMarkOffsets(int32_t length);

// Whether the 20 mm filing margin lies on the left (else at the top): on the
// left exactly when one or all three of landscape, small (both sides below
// 300 mm) and the switch "Heftrand links" are true; the switch counts only
// for small sheets that are not higher than wide.
bool FilingMarginOnLeft(int32_t sheetWidth, int32_t sheetHeight, uint8_t filingMarginLeft);

// One line of the border, in world millimetres.
struct TSheetLine {
  double X1, Y1, X2, Y2;
};

// The lines of the border as the drawing area shows them for the sheet with
// the given edges (world millimetres): first the four sides of the frame
// (5 mm inside the edges, 20 mm on the filing side), then the folding marks
// in pairs on opposite edges. A landscape sheet has marks from the top and
// bottom edges at the offsets of its width, and, when it is higher than
// 300 mm, marks from the left (20 mm long) and right edges at B - 297,
// B - 594, ... while above the top edge; a portrait sheet has the same turned
// by a quarter (marks from the left and right edges by its height, then from
// the top (20 mm) and bottom edges at R - 297, ... when wider than 300 mm).
// Marks are 5 mm long unless said otherwise. A square sheet has no marks.
// A sheet too small to hold the frame within its margins has no lines.
std::vector<TSheetLine> ScreenSheetBorderLines(int32_t left, int32_t top, int32_t width,
                                               int32_t height, uint8_t filingMarginLeft);

// Draws those lines onto the canvas with a black pen 0.25 mm wide on the
// sheet; world (x, y) is pixel (round((x - originX) / unitsPerPixel),
// round((y - originY) / unitsPerPixel)).
void DrawScreenSheetBorder(platform::Canvas& canvas, int32_t left, int32_t top, int32_t width,
                           int32_t height, uint8_t filingMarginLeft, double unitsPerPixel,
                           double originX, double originY);
