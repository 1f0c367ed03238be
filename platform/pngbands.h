// PNG data of large pictures written and read on several threads.
//
// The picture is cut into bands of rows; each band is filtered and
// compressed on its own and becomes one IDAT chunk, its deflate data ending
// on a byte boundary (a sync flush), so that the chunks together form the one
// zlib stream any PNG reader expects. The first row of each band is filtered
// without the row above it, and an ancillary chunk "bnDs", which other readers
// skip, names the rows of a band: a band can then be inflated and unfiltered
// on its own, and the picture is read on as many threads as it was written.
#pragma once
#include <QImage>
#include <string>
#include <string_view>

namespace platform {

// The picture (24 bits a pixel, QImage::Format_RGB888) as PNG data: rows
// filtered by their difference to the row above, compressed at zlib level 1
// with runs of equal bytes only (a photo compresses as well as at level 1 in
// a fraction of its time, and the white of a scan far better). Empty when
// the picture is null or of another format.
std::string EncodeBandedPng(const QImage& picture);

// The picture of PNG data EncodeBandedPng wrote, in QImage::Format_RGB888.
// A null image for any other PNG data and for damaged data: the caller then
// reads them through the ordinary reader, which says what is wrong.
QImage DecodeBandedPng(std::string_view data);

}  // namespace platform
