// Reading the raster pictures the picture import offers. Qt reads BMP, GIF,
// JPEG and PNG, and TIFF through its image-formats plug-in; PCX, PSD (the
// merged picture of all layers) and Photo CD pictures are read through
// ImageMagick, whose readers cover the many variants of these formats.
#pragma once
#include <QImage>
#include <string>

namespace platform {

// The picture in the file with its resolution, if the file names one (else
// the resolution of a new QImage); a null picture when the file cannot be
// read. A file of several pages or frames (TIFF, GIF) gives its first;
// `morePictures` gets how many follow it.
QImage ReadPictureFile(const std::string& path, int* morePictures = nullptr);

}  // namespace platform
