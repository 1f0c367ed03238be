// "Flächen füllen (pixelbasiert)": the region around a clicked point, as the
// screen shows it, becomes a fill object (kind 39): the visible drawing is
// rendered into a work bitmap at one or two times the screen resolution, the
// clicked region is flood-filled there, and the region is cut out as a
// picture in the fill colour on a background colour whose pixels are drawn
// transparent.
#pragma once
#include <QImage>
#include <cstdint>

// The region found in a work bitmap and cut out of it.
struct TPixelFillCut {
  QImage Picture;  // the fill colour on the background colour
  // The widened box in work-bitmap pixels: the picture covers columns
  // MinX .. MaxX - 1 and rows MinRow .. MaxRow - 1.
  int MinX = 0, MinRow = 0, MaxX = 0, MaxRow = 0;
};

// Flood-fills the surface of the colour at (x, y) of the work bitmap (four
// neighbours, the colour compared exactly) into a mask of its own, so that
// no colour of the drawing can be mistaken for filled, and cuts the region
// out: filled pixels in fill (an RGB value), every other pixel in the
// background colour (black when fill is white, else white), one pixel of
// margin left and above and two right and below, within the bitmap; the
// bottom-left pixel is always background. False when (x, y) lies outside
// the bitmap, already has the fill colour, or the box is empty.
bool CutOutPixelFill(const QImage& work, int x, int y, QRgb fill, TPixelFillCut& cut);

// The fill at the drawing-area pixel (x, y) with gFillColour, as one undo
// step; k is 2 while "Füllen mit doppelter Genauigkeit" is ticked. A click
// on a pixel that already has the fill colour adds nothing; any failure ends
// the routine without a message and without an object.
void PixelFloodFill(int x, int y);
// The resolution factor the main window's check box chooses (1 or 2).
int PixelFillFactor();
