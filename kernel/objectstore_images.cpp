// Raster images, picture fills and metafiles: creation, the decoded-picture
// cache, the accessors and the copy routines.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "state/files.h"
#include "kernel/spatialindex.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/imagefiles.h"
#include "platform/maskbitmap.h"
#include "platform/messages.h"
#include "platform/pngbands.h"
#include "state/drawingmodes.h"

namespace {

TRasterRecord* Raster(int32_t i) {
  if (i < 1 || i > gObjectTotal) return nullptr;
  const TObjectKind kind = gObjectKind[i];
  if (kind != kKindRaster && kind != kKindFill) return nullptr;
  return gRasterPool.Find(gRecordIndex[i]);
}

TMetafileRecord* Metafile(int32_t i) { return RecordOfKind(gMetafilePool, i, kKindMetafile); }

std::string ToBytes(const QByteArray& a) {
  return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

// The image written in the given format; for PNG with the zlib compression
// level (0..9). An empty string when the image cannot be written.
std::string Encode(const QImage& image, const char* format, int pngLevel = -1) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // Qt's PNG writer takes the level as a quality: level = (100 - q) * 9 / 91.
  if (pngLevel >= 0) writer.setQuality(pngLevel == 0 ? 100 : 100 - (pngLevel * 91 + 8) / 9);
  if (!writer.write(image)) return {};
  return ToBytes(bytes);
}

// Whether the picture data run to their end marker: the image decoders fill
// the rest of a cut-off PNG or JPEG stream with grey and report success.
bool EndsComplete(const std::string& data) {
  const auto u = [&](std::size_t k) { return static_cast<unsigned char>(data[k]); };
  if (data.size() >= 8 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
    return data.find("IEND", data.size() >= 64 ? data.size() - 64 : 0) != std::string::npos;
  if (data.size() >= 2 && u(0) == 0xFF && u(1) == 0xD8) {
    for (std::size_t k = data.size() - 1; k >= 3 && k + 1024 >= data.size(); --k)
      if (u(k) == 0xD9 && u(k - 1) == 0xFF) return true;
    return false;
  }
  return true;  // other formats: their decoders tell
}

// The format of picture data by its first bytes, null for none of the
// raster formats: never Qt's guess, which takes an SVG too and lets it
// fetch the files it names.
const char* RasterFormatOf(const std::string& data) {
  if (data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return "PNG";
  if (data.compare(0, 2, "\xFF\xD8") == 0) return "JPG";
  if (data.compare(0, 2, "BM") == 0) return "BMP";
  if (data.compare(0, 4, "GIF8") == 0) return "GIF";
  if (data.compare(0, 4, std::string("II*\0", 4)) == 0 || data.compare(0, 4, std::string("MM\0*", 4)) == 0)
    return "TIFF";
  return nullptr;
}

// False for a JPEG with scans that add nothing to its picture, which only
// cost the decoder a pass over the picture each.
bool ScansAllNeeded(const std::string& data) {
  const platform::JpegScans scans = platform::CountJpegScans(
      QByteArrayView(data.data(), static_cast<qsizetype>(data.size())));
  return scans.all == scans.needed;
}

// The decoded picture of a raster record, from the cache or decoded once and
// kept. Undecodable data raise RasterDecodeError, and are not decoded again
// at the next read: a damaged picture would cost a decoding at every redraw.
std::shared_ptr<const QImage> DecodedPicture(TRasterRecord& r) {
  if (r.DecodedValid == kPictureDecoded && r.Decoded) return r.Decoded;
  if (r.DecodedValid == kPictureUndecodable) throw RasterDecodeError("Das Bild kann nicht gelesen werden.");
  const char* format = RasterFormatOf(r.Image);
  const bool jpeg = format && std::string_view(format) == "JPG";
  // Data this program wrote are read in bands on several threads; any
  // other data, and damaged data, through the ordinary reader.
  QImage image = format && std::string_view(format) == "PNG" ? platform::DecodeBandedPng(r.Image) : QImage();
  const bool ok = !image.isNull() ||
                  (format && EndsComplete(r.Image) && (!jpeg || ScansAllNeeded(r.Image)) &&
                   image.loadFromData(reinterpret_cast<const uchar*>(r.Image.data()),
                                      static_cast<int>(r.Image.size()), format));
  if (!ok) {
    r.Decoded.reset();
    r.DecodedValid = kPictureUndecodable;
    throw RasterDecodeError("Das Bild kann nicht gelesen werden.");
  }
  auto picture = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_RGB888));
  if (!picture->isNull()) {
    r.Decoded = picture;
    r.DecodedValid = kPictureDecoded;
  } else {
    r.Decoded.reset();
    r.DecodedValid = 0;
  }
  return picture;
}

// A new raster entry of the given kind with the picture data and, when
// known, the picture they decode to; corners given as world / gZoom.
bool AddRasterRecord(TObjectKind kind, std::string image, uint8_t transparency, double p1x,
                     double p1y, double p2x, double p2y, double p3x, double p3y,
                     std::shared_ptr<const QImage> decoded = nullptr) {
  TRasterRecord& r = InsertRecordEntry(gRasterPool, kind);
  r.P1X = p1x * gZoom;
  r.P1Y = p1y * gZoom;
  r.P2X = p2x * gZoom;
  r.P2Y = p2y * gZoom;
  r.P3X = p3x * gZoom;
  r.P3Y = p3y * gZoom;
  r.Image = std::move(image);
  r.DecodedValid = decoded ? kPictureDecoded : 0;
  r.Decoded = std::move(decoded);
  r.Mask.clear();
  r.DecodedMask.reset();
  r.MaskFlag = 0;
  r.SubLayer = gCurrentSubLayer;
  r.Layer = gCurrentLayer;
  r.Transparency = transparency;
  gDrawingChanged = 1;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Raster images and fills

bool AddRasterImage(const QImage& bitmap, uint8_t transparency, double p1x, double p1y,
                    double p2x, double p2y, double p3x, double p3y) {
  const bool fill = gDrawingMode == kModePixelFill || gNextRasterIsFill == 1;
  gNextRasterIsFill = 0;
  // A picture of 24 or 32 bits without transparency is stored in 24 bits,
  // as it reads back, written on several threads (a photo of tens of
  // megapixels took seconds on one), and kept as the decoded picture that
  // reading the data would give.
  std::shared_ptr<const QImage> picture;
  if (!bitmap.isNull() && !bitmap.hasAlphaChannel() && (bitmap.depth() == 24 || bitmap.depth() == 32))
    picture = std::make_shared<const QImage>(bitmap.convertToFormat(QImage::Format_RGB888));
  std::string png = picture ? platform::EncodeBandedPng(*picture) : Encode(bitmap, "PNG", 1);
  if (png.empty()) return false;
  return AddRasterRecord(fill ? kKindFill : kKindRaster, std::move(png), transparency, p1x, p1y,
                         p2x, p2y, p3x, p3y, std::move(picture));
}

bool AddRasterImageFromStream(std::string stream, uint8_t transparency, double p1x, double p1y,
                              double p2x, double p2y, double p3x, double p3y) {
  // The reader's flag is meant for this one object: cleared after use, so
  // that the next picture is a plain image again.
  const bool fill = gNextRasterIsFill == 1;
  gNextRasterIsFill = 0;
  return AddRasterRecord(fill ? kKindFill : kKindRaster, std::move(stream), transparency, p1x,
                         p1y, p2x, p2y, p3x, p3y);
}

void GetRasterImage(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y, double& p3x,
                    double& p3y, uint8_t& transparency, QImage& bitmap) {
  TRasterRecord* r = Raster(i);
  if (!r) return;
  p1x = r->P1X;
  p1y = r->P1Y;
  p2x = r->P2X;
  p2y = r->P2Y;
  p3x = r->P3X;
  p3y = r->P3Y;
  transparency = r->Transparency;
  bitmap = *DecodedPicture(*r);
}

void GetRasterImageBitmap(int32_t i, uint8_t& transparency, QImage& bitmap) {
  TRasterRecord* r = Raster(i);
  if (!r) return;
  transparency = r->Transparency;
  bitmap = *DecodedPicture(*r);
}

void GetRasterImageStream(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y,
                          double& p3x, double& p3y, uint8_t& transparency, std::string& stream) {
  TRasterRecord* r = Raster(i);
  if (!r) return;
  GetRasterPlacement(i, p1x, p1y, p2x, p2y, p3x, p3y);
  transparency = r->Transparency;
  stream = r->Image;
}

void GetRasterMaskStream(int32_t i, uint8_t& maskFlag, std::string& stream) {
  TRasterRecord* r = Raster(i);
  if (!r) return;
  maskFlag = r->MaskFlag;
  stream = r->Mask;
}

bool HasRasterMask(int32_t i) {
  TRasterRecord* r = Raster(i);
  return r && r->MaskFlag == 1;
}

QImage GetRasterMask(int32_t i) {
  const TRasterRecord* r = Raster(i);
  if (!r || r->Mask.empty()) return {};
  if (r->DecodedMask) return *r->DecodedMask;
  return platform::ReadMaskBitmap(r->Mask);
}

void SetRasterImageBitmap(int32_t i, const QImage& bitmap) {
  TRasterRecord* r = Raster(i);
  if (!r) return;
  // Written in bands on several threads, as a placed picture is, and kept
  // as the decoded picture: a photo of tens of megapixels took half a
  // minute at the highest compression after every change of its pixels.
  auto picture = std::make_shared<const QImage>(bitmap.convertToFormat(QImage::Format_RGB888));
  std::string png = platform::EncodeBandedPng(*picture);
  if (png.empty()) return;  // nothing to store: the old picture stays
  r->Image = std::move(png);
  r->Decoded = std::move(picture);
  r->DecodedValid = kPictureDecoded;
}

void SetRasterMask(int32_t i, const QImage* mask) {
  TRasterRecord* r = Raster(i);
  if (!r) return;
  if (mask) {
    QImage weights = platform::MaskWeights(*mask);
    r->Mask = platform::EncodeMaskBitmap(weights);
    r->DecodedMask = weights.isNull() ? nullptr : std::make_shared<const QImage>(std::move(weights));
    r->MaskFlag = 1;
    r->Transparency = 1;
  } else {
    r->MaskFlag = 0;
    r->Transparency = 0;
  }
}

void SetRasterTransparentBackground(int32_t i, uint8_t transparency) {
  if (TRasterRecord* r = Raster(i)) r->Transparency = transparency;
}

namespace {

// The three corner points that place a picture, read and written alike for
// raster images and metafiles.
template <typename Rec>
void ReadPlacement(const Rec& r, double& p1x, double& p1y, double& p2x, double& p2y, double& p3x,
                   double& p3y) {
  p1x = r.P1X;
  p1y = r.P1Y;
  p2x = r.P2X;
  p2y = r.P2Y;
  p3x = r.P3X;
  p3y = r.P3Y;
}
template <typename Rec>
void WritePlacement(Rec& r, double p1x, double p1y, double p2x, double p2y, double p3x, double p3y) {
  r.P1X = p1x;
  r.P1Y = p1y;
  r.P2X = p2x;
  r.P2Y = p2y;
  r.P3X = p3x;
  r.P3Y = p3y;
}

}  // namespace

void GetRasterPlacement(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y,
                        double& p3x, double& p3y) {
  if (const auto* r = Raster(i)) ReadPlacement(*r, p1x, p1y, p2x, p2y, p3x, p3y);
}

void SetRasterPlacement(int32_t i, double p1x, double p1y, double p2x, double p2y, double p3x,
                        double p3y) {
  if (auto* r = Raster(i)) WritePlacement(*r, p1x, p1y, p2x, p2y, p3x, p3y);
  NoteObjectGeometryChanged(i);
}

bool DuplicateRasterObject(int32_t i) {
  // The copy is made whole before its entry is inserted: a failure leaves
  // the table as it was, never an entry that names another object's record.
  const auto failed = [] {
    platform::ShowMessage(platform::MsgType::Confirmation, "Ein Fehler ist aufgetreten");
    return false;
  };
  TRasterRecord* source = Raster(i);
  if (!source) return failed();
  try {
    TRasterRecord copy;
    copy.P1X = source->P1X;
    copy.P1Y = source->P1Y;
    copy.P2X = source->P2X;
    copy.P2Y = source->P2Y;
    copy.P3X = source->P3X;
    copy.P3Y = source->P3Y;
    copy.DecodedValid = 0;
    copy.MaskFlag = source->MaskFlag;
    copy.Image = source->Image;
    copy.Mask = source->Mask;
    copy.DecodedMask = source->DecodedMask;
    copy.SubLayer = source->SubLayer;
    copy.Layer = source->Layer;
    copy.Transparency = source->Transparency;
    const TObjectKind kind = gObjectKind[i];
    InsertRecordEntry(gRasterPool, kind) = std::move(copy);
    gDrawingChanged = 1;
    return true;
  } catch (...) {
    return failed();
  }
}

int32_t DecodeRasterPictures(int32_t first, int32_t last) {
  int32_t unreadable = 0;
  for (int32_t i = std::max(first, 1); i <= std::min(last, gObjectCount); ++i) {
    TRasterRecord* r = Raster(i);
    if (!r) continue;
    try {
      DecodedPicture(*r);
    } catch (const RasterDecodeError&) {
      ++unreadable;
    }
  }
  return unreadable;
}

void SettlePictureMemory(int32_t i) {
  TRasterRecord* r = Raster(i);
  if (!r) return;
  if (!ObjectExists(i)) {
    r->Decoded.reset();
    if (r->DecodedValid == kPictureDecoded) r->DecodedValid = 0;
    r->DecodedMask.reset();
    return;
  }
  if (!r->DecodedMask && !r->Mask.empty()) {
    QImage weights = platform::ReadMaskBitmap(r->Mask);
    if (!weights.isNull()) r->DecodedMask = std::make_shared<const QImage>(std::move(weights));
  }
}

void SettleAllPictureMemory() {
  const TObjectKind* kinds = gObjectKind.data();
  for (int32_t i = 1; i <= gObjectTotal; ++i)
    if (kinds[i] == kKindRaster || kinds[i] == kKindFill) SettlePictureMemory(i);
}

// ---------------------------------------------------------------------------
// Metafiles

bool AddMetafile(std::string metafile, double p1x, double p1y, double p2x, double p2y,
                 double p3x, double p3y) {
  TMetafileRecord& r = InsertRecordEntry(gMetafilePool, kKindMetafile);
  r.P1X = p1x * gZoom;
  r.P1Y = p1y * gZoom;
  r.P2X = p2x * gZoom;
  r.P2Y = p2y * gZoom;
  r.P3X = p3x * gZoom;
  r.P3Y = p3y * gZoom;
  r.Picture = std::move(metafile);
  r.SubLayer = gCurrentSubLayer;
  r.Layer = gCurrentLayer;
  gDrawingChanged = 1;
  return true;
}

void GetMetafile(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y, double& p3x,
                 double& p3y, std::string& metafile) {
  TMetafileRecord* r = Metafile(i);
  if (!r) return;
  GetMetafilePlacement(i, p1x, p1y, p2x, p2y, p3x, p3y);
  metafile = r->Picture;
}

void GetMetafilePlacement(int32_t i, double& p1x, double& p1y, double& p2x, double& p2y,
                          double& p3x, double& p3y) {
  if (const auto* r = Metafile(i)) ReadPlacement(*r, p1x, p1y, p2x, p2y, p3x, p3y);
}

void SetMetafilePlacement(int32_t i, double p1x, double p1y, double p2x, double p2y, double p3x,
                          double p3y) {
  if (auto* r = Metafile(i)) WritePlacement(*r, p1x, p1y, p2x, p2y, p3x, p3y);
  NoteObjectGeometryChanged(i);
}

bool DuplicateMetafileObject(int32_t i) {
  TMetafileRecord* source = Metafile(i);
  if (!source) return false;
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0;
  std::string picture;
  GetMetafile(i, p1x, p1y, p2x, p2y, p3x, p3y, picture);
  const uint8_t layer = source->Layer;
  const uint8_t subLayer = source->SubLayer;
  if (!AddMetafile(std::move(picture), 0, 0, 0, 0, 0, 0)) return false;
  // The corners are copied as they stand rather than through world / gZoom
  // and back, so that the copy lies exactly on the original.
  const int32_t copy = gObjectCount;
  SetMetafilePlacement(copy, p1x, p1y, p2x, p2y, p3x, p3y);
  TMetafileRecord* r = Metafile(copy);
  r->Layer = layer;
  r->SubLayer = subLayer;
  return true;
}
