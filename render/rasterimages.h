// Raster images on every target: a bitmap put into a parallelogram (scaled,
// turned, sheared, mirrored) on the screen buffers, the previews, the print
// bands, the printer page and the WMF export's metafile. Rotated images are
// cropped to the target first; on the printer they go through a work bitmap
// of bounded size, on every other target each pixel in view is taken from
// the picture itself at the view's resolution, as such a work bitmap would
// show it (the picture is neither copied nor recoloured whole); images with
// a transparency mask are blended; on the printer bitmaps go out as plain
// 24-bit pictures stretched into a rectangle.
#pragma once
#include <QImage>
#include <cstdint>

namespace platform {
class Canvas;
}

// The key colour of the rotated path on every target but the printer: the
// work bitmap's background, left out when the result is drawn.
inline constexpr uint32_t kRasterKeyColour = 0xFD8189;  // RGB(137, 129, 253)
// The largest work bitmap of the rotated path, in bytes at 3 bytes a pixel.
inline constexpr double kRasterWorkLimit = 7168000.0;

// Whether the printer takes bitmaps larger than 64 KB in one piece; when not,
// printer bitmaps go out in tiles of 128 x 128 pixels.
inline bool gPrinterTakesLargeBitmaps = true;
// The reduction factor of the last rotated image (1 when drawn at full
// resolution: on the screen, unless the part of its box on the target would
// exceed the work limit), for tests and the benchmark.
inline thread_local double gLastRasterReduction = 1.0;

// Repaints the bitmap in place as a one-colour tint of its grey values
// Y = (77 R + 151 G + 28 B) >> 8 in the selection colour (gSelectionColourChoice
// 0 red, 1 green, 2 blue; 3 plain grey). The bitmap becomes 24 bits a pixel.
void TintImage(QImage& bitmap);
// Lightens the bitmap in place to pale grey: round(Y / 2) + 127.
void GreyOutImage(QImage& bitmap);

// Puts the bitmap on the printer canvas as a 24-bit picture stretched into
// (left, top)-(right, bottom) in printer pixels. The bitmap is converted to
// 24 bits per pixel as a side effect.
void PrintBitmap(platform::Canvas& printer, QImage& bitmap, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);

// True when all four corners lie strictly left of left, or all strictly
// right of right, or all above top, or all below bottom; a corner on an
// edge counts as inside.
bool IsQuadOutsideRect(double left, double top, double right, double bottom, double x0, double y0,
                       double x1, double y1, double x2, double y2, double x3, double y3);

// Blends the image into the canvas at (x, y) with the mask's red channel as
// weight w (0 transparent, 255 opaque): each channel becomes
// round((w * image + (255 - w) * target) / 256). Pixels outside the target
// are skipped; on a target whose pixels cannot be read nothing is drawn.
void BlendBitmapWithMask(platform::Canvas& canvas, int32_t x, int32_t y, const QImage& image,
                         const QImage& mask);

// Draws the bitmap with its top-left corner at (x0, y0), its top-right corner
// at (x1, y1) and its bottom-left corner at (x2, y2), in target pixels.
// object is the raster object (for its mask), 0 for a print band. With
// transparent set, the colour of the bitmap's bottom-left pixel is left out.
// The bitmap may be cropped in place.
void DrawRasterImage(platform::Canvas& canvas, int32_t object, double x0, double y0, double x1,
                     double y1, double x2, double y2, QImage& bitmap, uint8_t transparent);
