// Raster images (kind 16), picture fills (kind 39) and metafiles (kind 38):
// their creators, accessors and copy routines.
//
// A raster record holds its picture as PNG data and a transparency mask as a
// bitmap (BMP) stream; the decoded picture is kept after the first read and
// decoded again only after the picture has changed, and so is the finding
// that the data cannot be decoded. The mask is kept decoded beside its stream. A metafile record holds
// the metafile bytes as they came; nothing in the store plays them.
//
// Placement: three corners in world coordinates, P1 the upper-left, P2 the
// upper-right and P3 the lower-left corner (the fourth is P2 + P3 - P1). The
// creators take them as world / gZoom and store value * gZoom; every other
// routine takes and returns world coordinates.
//
// The accessors take the object number of an object of their kind; for any
// other object they do nothing and leave their outputs alone.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

class QImage;

// Raised when the picture data of a raster object cannot be decoded.
class RasterDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A new raster image (kind 16), or a fill (kind 39) while the pixel-based fill
// tool (drawing mode 141) is active or gNextRasterIsFill is 1; the flag is
// cleared. The bitmap is kept as PNG data (compression level 1); no mask;
// current layer and sub-layer. Returns true when the object was created (an
// empty bitmap creates nothing).
bool AddRasterImage(const QImage& bitmap, uint8_t transparency, double p1x, double p1y,
                    double p2x, double p2y, double p3x, double p3y);
// The same from encoded picture data, which the record takes over as it is.
// Kind 39 when gNextRasterIsFill is 1; the flag is cleared after use.
bool AddRasterImageFromStream(std::string stream, uint8_t transparency, double p1x, double p1y,
                              double p2x, double p2y, double p3x, double p3y);

// The corners, the transparency byte and the decoded picture (24 bits per
// pixel). Throws RasterDecodeError when the data cannot be decoded (tried
// once for the same data).
void GetRasterImage(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y, double& p3x,
                    double& p3y, uint8_t& transparency, QImage& bitmap);
void GetRasterImageBitmap(int32_t i, uint8_t& transparency, QImage& bitmap);
// The corners, the transparency byte and a copy of the whole encoded picture.
void GetRasterImageStream(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y,
                          double& p3x, double& p3y, uint8_t& transparency, std::string& stream);
// The mask flag and a copy of the whole mask stream.
void GetRasterMaskStream(int32_t i, uint8_t& maskFlag, std::string& stream);
bool HasRasterMask(int32_t i);
// The mask's weights, 0 transparent to 255 opaque (QImage::Format_Grayscale8;
// a null image when there is none).
QImage GetRasterMask(int32_t i);
// Replaces the picture: stored as PNG data written in bands (see
// platform/pngbands.h) and kept as the decoded picture (24 bits per pixel).
void SetRasterImageBitmap(int32_t i, const QImage& bitmap);
// With a mask: its red channel stored as the weights, as an 8-bit bitmap
// stream (run-length encoded where that is smaller), mask flag and
// transparency 1. With nullptr: mask flag and transparency 0.
void SetRasterMask(int32_t i, const QImage* mask);
void SetRasterTransparentBackground(int32_t i, uint8_t transparency);
void GetRasterPlacement(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y,
                        double& p3x, double& p3y);
void SetRasterPlacement(int32_t i, double p1x, double p1y, double p2x, double p2y, double p3x,
                        double p3y);
// Appends a copy of the same kind with its own copies of the picture and the
// mask (the picture not yet decoded). On failure it shows "Ein Fehler ist aufgetreten",
// leaves the table as it was and returns false.
bool DuplicateRasterObject(int32_t i);
// Decodes the pictures of the raster objects first..last that have not been
// read yet and keeps them; returns how many cannot be decoded.
int32_t DecodeRasterPictures(int32_t first, int32_t last);
// Fits what raster object i holds in memory to whether it exists. One that
// does not (an old version kept for undo, a deleted picture, one undone or
// reachable only by redo) keeps only its stored data: its decoded picture and
// mask are let go, which would otherwise pile up a decoded copy of a large
// photo for every step. One that exists again gets its decoded mask back at
// once; its picture is decoded when it is next drawn. Deletion calls it for
// the entries it hides (the undo copy of an edited picture is made bare).
void SettlePictureMemory(int32_t i);
// The same for every raster object of the table, after undo or redo: a step
// shows or hides its new objects by the step counter alone.
void SettleAllPictureMemory();

// A new metafile object (kind 38) holding the metafile bytes; current layer
// and sub-layer. Returns true when the object was created.
bool AddMetafile(std::string metafile, double p1x, double p1y, double p2x, double p2y,
                 double p3x, double p3y);
// The corners and a copy of the metafile bytes.
void GetMetafile(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y, double& p3x,
                 double& p3y, std::string& metafile);
void GetMetafilePlacement(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y,
                          double& p3x, double& p3y);
void SetMetafilePlacement(int32_t i, double p1x, double p1y, double p2x, double p2y, double p3x,
                          double p3y);
// Appends a copy with the same corners, layer and sub-layer.
bool DuplicateMetafileObject(int32_t i);
