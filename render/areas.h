// The area painter: DrawHatchedArea paints a closed point list as an area,
// filled with a colour, hatched with a pattern (over a background colour
// when the polygon has one), tiled with a texture, or blended with a
// transparency, with or without a border. Polygons come from the renderer
// frame; the arc, curve and gradient painters hand their outlines to it.
#pragma once
#include <QImage>
#include <QSize>
#include <cstdint>
#include <string>

#include "state/display.h"  // HatchReloadPending

class TQZSchraffur;
namespace platform {
class Canvas;
}

// Paints the closed polygon of points 1..count of gPointX/gPointY (pixels)
// with pen (0..24), lineStyle (negative: an area; positive: only the open
// outline), colour (fill and hatch lines), hatchName (empty: none), outline
// (1: "Mit Rand"), borderColour ("Randfarbe") and alpha (0: opaque). Reads
// gObjHatchAngle, gObjTexture, gObjTextureSize, gObjTextureValue, and the
// background flag and colour that PolygonToPointBuffer leaves. The point
// buffer may be clipped in place. Never throws.
void DrawHatchedArea(platform::Canvas& canvas, int count, int pen, int16_t lineStyle, int32_t colour,
                     const std::string& hatchName, uint8_t outline, int32_t borderColour, uint8_t alpha);

// Turns the bitmap a quarter turn clockwise on the screen (32-bit result):
// the new width is the old height, and new pixel (x, y) is old pixel
// (y, old height - 1 - x).
void RotateBitmapClockwise(QImage& bitmap);

// The pattern the area painter used last (null before the first hatched area).
const TQZSchraffur* HatchPatternCache();
// Whether an area hatched with the named pattern fills the same on any
// thread: the pattern is loaded (or checked against its file) here, as the
// next area would load it, and found, and the name is not the blank that
// stands for the pattern used last. The pattern used last stays.
bool HatchPatternReady(const std::string& name);
// Forgets every pattern the area painter holds: the next areas read their files again.
void ForgetHatchPatterns();
// How many pattern files the area painter has read (for checking the cache).
int HatchPatternFileReads();

// The size of a texture tile for a picture of pictureSize at sizePercent and
// the current units per pixel: 64 mm wide at 100 %, the picture's aspect
// ratio, each side between 2 and the limit (4096, 1536 without parallelogram
// blits, 147 on the printer with "Texturen auf 64 KB begrenzen").
QSize TextureTileSize(QSize pictureSize, int sizePercent, double unitsPerPixel, bool printerLimit);
// The quarter turns of a texture rotation: -90, -180, -270 count as 270, 180,
// 90; one turn above 0, two above 90, three above 180.
int TextureQuarterTurns(int rotation);

// Mixes the pixels of gRenderBlendBitmap inside left..right, top..bottom
// (inclusive, cut to the blend bitmap) into the canvas: a pixel of the key
// colour (0xRRGGBB) is left out, any other becomes, channel by channel,
// Round((alpha * blend + (255 - alpha) * target) / 256). Images are mixed in
// their rows, other devices pixel by pixel through the canvas.
void MixBlendBitmap(platform::Canvas& canvas, int left, int top, int right, int bottom, uint8_t alpha,
                    uint32_t keyRgb);
