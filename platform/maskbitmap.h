// Transparency masks of raster images as bitmap (BMP) files, the form the
// drawing and symbol files carry them in.
//
// A mask is held as its weights: one byte a pixel (QImage::Format_Grayscale8),
// 0 transparent to 255 opaque, taken from the red channel of whatever
// picture it was given. It is written as an 8-bit bitmap with a palette of
// 256 greys, run-length encoded (BI_RLE8) unless that comes out larger than
// the plain rows: a mask without transparency, all white, then takes a few
// bytes a row instead of three a pixel, and any bitmap reader still reads it.
// A mask of a few hundred pixels, for which the palette alone would be
// more, is written in 24-bit rows of grey.
// The reader is this program's own, for every kind of bitmap a mask comes
// in: it takes masks of any size up to the picture limit, and it writes
// every pixel of what it returns or refuses the bitmap, so that no memory
// left unwritten becomes a weight (and then part of a saved drawing).
#pragma once
#include <QImage>
#include <string>
#include <string_view>

namespace platform {

// The weights of a mask picture: its red channel, in QImage::Format_Grayscale8.
// A null image for a null picture.
QImage MaskWeights(const QImage& mask);

// The weights as a bitmap file (with its file header); empty for a null image.
std::string EncodeMaskBitmap(const QImage& weights);

// The weights of a mask bitmap file of up to PictureMaxPixels: the old
// 12-byte header or one of 40 bytes or more; 1, 4, 8, 16, 24 and 32 bits a
// pixel in plain rows (16 and 32 with or without bit fields naming the red
// bits), or 8 and 4 bits run-length encoded. A null image for data that
// are no such bitmap or are damaged, and for codes that leave part of the
// picture unwritten (rows that end early, or fewer rows than the header
// names).
QImage ReadMaskBitmap(std::string_view data);

}  // namespace platform
