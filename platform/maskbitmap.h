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
// The reader takes masks of any size up to the picture limit, which Qt's BMP
// reader does not (it refuses more than 16384 x 16384 pixels).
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

// The weights of a mask bitmap file: 1, 4, 8, 24 and 32 bits a pixel,
// plain or (8 bits) run-length encoded, of up to PictureMaxPixels; any
// other kind through Qt's reader. A null image for data that are no such
// bitmap or are damaged.
QImage ReadMaskBitmap(std::string_view data);

}  // namespace platform
