// Reading the raster pictures the picture import offers. Qt reads BMP, GIF,
// JPEG and PNG, and TIFF through its image-formats plug-in; PCX, PSD (the
// merged picture of all layers) and Photo CD pictures are read through
// ImageMagick, whose readers cover the many variants of these formats.
// A file is read only as the format its name says: a file of another kind is
// refused, never read as whatever its content looks like (an SVG named .png
// would otherwise be drawn, with the other files its <image> elements name).
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <string>

namespace platform {

// Why a picture file was not read.
enum class PictureFault {
  kNone,
  kOtherKind,   // the file is not of the format its name says, or the name says none we read
  kTooLarge,    // the picture would need more memory than a picture may take
  kUnreadable,  // damaged or cut short
  kNeedlessScans,  // a JPEG that sends parts of its picture again (JpegScans)
};

struct PictureRead {
  // The picture with its resolution, if the file names one (else the
  // resolution of a new QImage); null when the file was refused.
  QImage picture;
  // A file of several pages or frames (TIFF, GIF) gives its first; how many follow.
  int morePictures = 0;
  PictureFault fault = PictureFault::kNone;
  // The size the file names, for a picture refused as too large.
  QSize size;
  // For a JPEG refused for its scans: how many it has, and how many add to its picture.
  int scans = 0, neededScans = 0;
  // The file ends before the picture does (a JPEG without its end): the
  // picture is what could be read, the rest of it grey.
  bool incomplete = false;
};

// The most pixels a picture read through Qt may have: what the machine's
// memory allows (pictures of four bytes a pixel taking an eighth of it,
// since placing one makes a few copies), at least 128 and at most 512
// megapixels. PCX, PSD and Photo CD pictures are read up to 128 megapixels
// and 16,384 pixels a side, the most the system lets ImageMagick read.
std::int64_t PictureMaxPixels();

// Lets Qt's picture readers (those of placed pictures and of the pictures
// stored in drawings) read pictures up to PictureMaxPixels, of up to eight
// bytes a pixel: their own limit of 128 MB refused a 35-megapixel scan.
// Called once at start, before any picture is read.
void AllowLargePictures();

// The scans of a JPEG: all it has, and those that add to its picture. A
// progressive JPEG sends each coefficient of each colour component once,
// then refines it bit by bit; a scan that brings none of its coefficients a
// bit they lack adds nothing, and only costs the reader a pass over the whole
// picture (a file of thousands of repeated scans kept the window waiting for
// minutes). In a sequential JPEG each component comes once.
struct JpegScans {
  int all = 0, needed = 0;
};
JpegScans CountJpegScans(QByteArrayView bytes);

// The picture in the file, read as the format of its extension (bmp, gif,
// jpg, jpeg, png, tif, tiff, pcx, psd, pcd).
PictureRead ReadPictureFile(const std::string& path);

// The same for a picture held in memory, in the format of Qt's reader named
// (as QtPictureFormat gives it).
PictureRead ReadPictureBytes(QByteArrayView bytes, const QByteArray& qtFormat);

// The size in pixels of the picture in the file, read from its header as the
// format of its extension; empty when the file is of another kind or cannot
// be read.
QSize PictureFileSize(const std::string& path);

// What the user is told of a picture file read for a drawing: why it was
// refused, or that it is incomplete, naming the file; "" for a whole picture.
std::string PictureNote(const std::string& path, const PictureRead& read);

// The format of Qt's reader for a file of this name ("png", "jpeg", ...);
// empty for a name of another format. A reader given it must have its
// guessing from the content turned off (setAutoDetectImageFormat(false)).
QByteArray QtPictureFormat(const std::string& path);

}  // namespace platform
