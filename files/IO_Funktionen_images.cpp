// Raster images, fills and metafiles in the drawing file (reading; the
// writer is with the other object records). Pictures travel as embedded PNG
// streams, masks as bitmap files, metafiles as the bytes of a metafile file;
// the oldest files name a PNG file beside the drawing or carry raw pixels.
#include <QByteArray>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>

#include "files/IO_Funktionen.h"
#include "state/files.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "platform/imagefiles.h"
#include "platform/maskbitmap.h"
#include "state/view.h"

namespace {

struct TCorners {
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0;
};

// The compact placement of upright pictures (p1.x, p1.y, p2.x, p3.y) or the
// full one (three corners), as the creators take them: world / zoom.
TCorners ReadPlacement(TDrawingReader& r, bool compact) {
  TCorners c;
  if (compact) {
    c.p1x = r.ReadCoordinate();
    c.p1y = r.ReadCoordinate();
    c.p2x = r.ReadCoordinate();
    c.p3y = r.ReadCoordinate();
    c.p2y = c.p1y;
    c.p3x = c.p1x;
  } else {
    c.p1x = r.ReadCoordinate();
    c.p1y = r.ReadCoordinate();
    c.p2x = r.ReadCoordinate();
    c.p2y = r.ReadCoordinate();
    c.p3x = r.ReadCoordinate();
    c.p3y = r.ReadCoordinate();
  }
  for (double* x : {&c.p1x, &c.p2x, &c.p3x}) *x = (*x + r.offsetX) / gZoom;
  for (double* y : {&c.p1y, &c.p2y, &c.p3y}) *y = (*y + r.offsetY) / gZoom;
  return c;
}

std::string ReadBytesField(TDrawingReader& r) {
  const uint32_t n = r.in.ReadU32();
  auto bytes = r.in.ReadBytes(n);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A mask record belongs to the picture right before it: none when that
// picture was not created.
void RememberRaster(TDrawingReader& r, bool created) { r.lastRaster = created ? gObjectCount : 0; }

// "I" and 0xD6 with the embedded PNG stream.
TRecordResult ReadImageBlock(TDrawingReader& r, bool compact) {
  const TCorners c = ReadPlacement(r, compact);
  std::string stream = ReadBytesField(r);
  const uint8_t transparent = r.WithFormat(3) ? r.in.ReadU8() : 0;
  if (!r.in.ok() || !r.ReadSeparator()) return TRecordResult::Damaged;
  uint8_t fill = 0;
  if (r.WithFormat(6)) {
    fill = r.in.ReadU8();
    if (!r.in.ok() || !r.ReadSeparator()) return TRecordResult::Damaged;
  }
  if (r.refused) return TRecordResult::Refused;
  r.fillSwitch = fill;
  gNextRasterIsFill = fill == 1 ? 1 : 0;
  const bool created = AddRasterImageFromStream(std::move(stream), transparent, c.p1x, c.p1y,
                                                c.p2x, c.p2y, c.p3x, c.p3y);
  gNextRasterIsFill = 0;
  RememberRaster(r, created);
  return TRecordResult::Ok;
}

// "I" of the older generations: a PNG file beside the drawing, named by its
// file name only (a path in the name is not followed). A missing file leaves
// the image out; a file that is not such a picture counts as a refused record.
TRecordResult ReadImageFile(TDrawingReader& r) {
  const TCorners c = ReadPlacement(r, true);
  std::string name = r.in.ReadShortString();
  if (!r.in.ok()) return TRecordResult::Damaged;
  if (r.refused) return TRecordResult::Refused;
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.empty()) return TRecordResult::Ok;
  const std::string path = r.folder + name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return TRecordResult::Ok;
  const QImage picture = platform::ReadPictureFile(path).picture;
  if (picture.isNull()) return TRecordResult::Refused;
  gNextRasterIsFill = 0;
  RememberRaster(r, AddRasterImage(picture, 0, c.p1x, c.p1y, c.p2x, c.p2y, c.p3x, c.p3y));
  return TRecordResult::Ok;
}

// "i" and 0xF6: raw 24-bit pixels (blue, green, red), bottom row first.
TRecordResult ReadPixelBlock(TDrawingReader& r, bool compact) {
  const TCorners c = ReadPlacement(r, compact);
  const uint16_t width = r.in.ReadU16();
  const uint16_t height = r.in.ReadU16();
  const size_t rowBytes = size_t{width} * 3;
  auto pixels = r.in.ReadBytes(rowBytes * height);
  if (!r.in.ok() || !r.ReadSeparator() || width == 0 || height == 0) return TRecordResult::Damaged;
  QImage picture(width, height, QImage::Format_RGB888);
  if (r.refused) return TRecordResult::Refused;
  if (picture.isNull()) return TRecordResult::Damaged;
  for (int row = 0; row < height; ++row) {
    const uint8_t* src = pixels.data() + rowBytes * static_cast<size_t>(height - 1 - row);
    uint8_t* dst = picture.scanLine(row);
    for (int x = 0; x < width; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  gNextRasterIsFill = 0;
  RememberRaster(r, AddRasterImage(picture, 0, c.p1x, c.p1y, c.p2x, c.p2y, c.p3x, c.p3y));
  return TRecordResult::Ok;
}

// 0xDC: the mask of the last raster object, a bitmap file whose own header
// says how long it is. Where that length does not lead to the record's
// separator, the length field before the bitmap does (one damaged byte in
// either leaves the other): the record is then read whole, and the records
// behind it are read, instead of the search for a separator running into
// the bitmap and taking its bytes for records. A mask in a record read
// whole that cannot be read, or does not fill its bitmap, is all that is
// lost: it is counted, and its picture stays as it is without a mask,
// opaque.
TRecordResult ReadMask(TDrawingReader& r) {
  const uint32_t stated = r.in.ReadU32();
  const size_t start = r.in.Position();
  auto head = r.in.ReadBytes(6);
  if (!r.in.ok()) return TRecordResult::Damaged;
  uint32_t own = 0;
  if (head[0] == 'B' && head[1] == 'M') std::memcpy(&own, head.data() + 2, 4);
  // The bitmap of `size` bytes, when the record's separator follows it.
  std::span<const uint8_t> bitmap;
  const auto endsAt = [&](uint32_t size) {
    if (size < 6) return false;
    r.in.Seek(start);
    bitmap = r.in.ReadBytes(size);
    if (r.in.ok() && r.ReadSeparator()) return true;
    r.ClearFailure();
    return false;
  };
  if (!endsAt(own) && (stated == own || !endsAt(stated))) return TRecordResult::Damaged;
  const QImage mask = platform::ReadMaskBitmap(
      std::string_view(reinterpret_cast<const char*>(bitmap.data()), bitmap.size()));
  const bool picture = r.lastRaster >= 1 && r.lastRaster <= gObjectCount;
  if (mask.isNull()) {
    ++r.lostMasks;
    if (picture) SetRasterMask(r.lastRaster, nullptr);
  } else if (picture) {
    SetRasterMask(r.lastRaster, &mask);
  }
  return TRecordResult::Ok;
}

TRecordResult ReadMetafile(TDrawingReader& r, bool compact) {
  const TCorners c = ReadPlacement(r, compact);
  std::string picture = ReadBytesField(r);
  if (!r.in.ok() || !r.CheckSeparator() || picture.empty()) return TRecordResult::Damaged;
  if (r.refused) return TRecordResult::Refused;
  // Each metafile opens a step of its own.
  BeginUndoStep();
  AddMetafile(std::move(picture), c.p1x, c.p1y, c.p2x, c.p2y, c.p3x, c.p3y);
  return TRecordResult::Ok;
}

}  // namespace

TRecordResult ReadImageRecord(TDrawingReader& r, uint8_t tag) {
  // A mask belongs to the picture record right before it: a picture record
  // that turns out damaged (or an unknown one) leaves none for it, and the
  // mask is not given to the picture before.
  if (tag != 0xDC) r.lastRaster = 0;
  switch (tag) {
    case 'I': return r.separators ? ReadImageBlock(r, true) : ReadImageFile(r);
    case 0xD6: return ReadImageBlock(r, false);
    case 0xDC: return ReadMask(r);
    case 'i': return ReadPixelBlock(r, true);
    case 0xF6: return ReadPixelBlock(r, false);
    case 'J': return ReadMetafile(r, true);
    case 'j': return ReadMetafile(r, false);
    default: return TRecordResult::Unknown;
  }
}
