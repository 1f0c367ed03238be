// The pixel and mask operations of the current raster image.
#include "tools/rasterops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/window.h"
#include "tools/bitmapstatus.h"
#include "tools/pixelrows.h"
#include "tools/pixelthreads.h"
#include "tools/rasterwindow.h"

namespace {

int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// Gives the bitmap new memory of its size, format and density, its pixels
// not yet set, and returns the bitmap as it was.
QImage OwnPixels(QImage& bitmap) {
  QImage shared = bitmap;
  QImage own = BlankLike(bitmap);
  if (own.isNull() || own.bytesPerLine() != bitmap.bytesPerLine()) throw std::bad_alloc();
  bitmap = std::move(own);
  return shared;
}

// The rows of a bitmap: work(row, width) changes one row in place; a large
// bitmap's rows are shared out to threads. The progress window and the abort
// flag are looked at as by a loop that looks once a row.
template <typename Work>
bool ForEachRow(QImage& bitmap, TRasterProgress* progress, const Work& work) {
  const int w = bitmap.width();
  const int h = bitmap.height();
  // The bitmap's own memory, taken here: scanLine on a shared bitmap copies
  // it, which the threads must not do. A bitmap that shares its pixels (with
  // the stored picture) gets new memory instead, into which each thread
  // copies the rows it changes: not the whole picture copied on one thread
  // before the work starts.
  const QImage source = bitmap.isNull() || bitmap.isDetached() ? QImage() : OwnPixels(bitmap);
  uint8_t* bits = bitmap.bits();
  const qsizetype stride = bitmap.bytesPerLine();
  const uint8_t* from = source.isNull() ? nullptr : source.constBits();
  return RunRows(0, h, h, PixelThreads(static_cast<int64_t>(w) * h), progress,
                 [&](int first, int end, int) {
                   for (int y = first; y < end; ++y) {
                     if (from) std::memcpy(bits + y * stride, from + y * stride, static_cast<std::size_t>(stride));
                     work(bits + y * stride, w);
                   }
                 });
}

// The rows 1..h-2 of source, each with its neighbours above and below,
// through work(above, row, below, out, width) into the same row of target.
template <typename Work>
bool ForEachInnerRow(const QImage& source, QImage& target, TRasterProgress* progress,
                     const Work& work) {
  const int w = source.width();
  const int h = source.height();
  const uint8_t* from = source.constBits();
  const qsizetype stride = source.bytesPerLine();
  uint8_t* to = target.bits();
  const qsizetype targetStride = target.bytesPerLine();
  return RunRows(1, h - 1, h, PixelThreads(static_cast<int64_t>(w) * h), progress,
                 [&](int first, int end, int) {
                   for (int y = first; y < end; ++y)
                     work(from + (y - 1) * stride, from + y * stride, from + (y + 1) * stride,
                          to + y * targetStride, w);
                 });
}

// The progress window of an operation: shown with its caption at the start,
// closed at the end unless the user closed it with "&Ja".
class TProgressWindowScope {
 public:
  explicit TProgressWindowScope(const char* caption) {
    gRasterAbort = 0;
    if (Bitmapstatus) Bitmapstatus->Begin(caption);
  }
  ~TProgressWindowScope() {
    if (Bitmapstatus) Bitmapstatus->Finish();
  }
  TProgressWindowScope(const TProgressWindowScope&) = delete;
  TProgressWindowScope& operator=(const TProgressWindowScope&) = delete;
};

// The picture of the current image, or a null image when there is none.
QImage CurrentPicture(int32_t image) {
  if (!IsPixelImage(image)) return {};
  try {
    uint8_t transparency = 0;
    QImage bitmap;
    GetRasterImageBitmap(image, transparency, bitmap);
    return To24Bit(bitmap);
  } catch (const RasterDecodeError&) {
    return {};
  }
}

// The mask of image i at the picture's size: its own, or a new white one.
QImage CurrentMask(int32_t i, int w, int h) {
  if (HasRasterMask(i)) {
    QImage mask = To24Bit(GetRasterMask(i));
    if (!mask.isNull() && mask.width() == w && mask.height() == h) return mask;
    if (!mask.isNull()) return StretchWithoutAveraging(mask, w, h);
  }
  return NewWhiteMask(w, h);
}

void RefreshAfterOperation() { Host().ebenenanzeige(); }

// The frame of the operations with a progress window that change the picture.
template <typename Work>
void RunPictureOperation(const char* caption, Work work) {
  TPictureWorkScope busy;
  try {
    QImage bitmap = CurrentPicture(gCurrentRasterImage);
    if (bitmap.isNull()) {
      RefreshAfterOperation();
      return;
    }
    bool done = false;
    {
      TProgressWindowScope window(caption);
      TRasterProgress progress;
      done = work(bitmap, progress);
    }
    if (done && gRasterAbort == 0) {
      gCurrentRasterImage = CopyImageForUndo(gCurrentRasterImage);
      SetRasterImageBitmap(gCurrentRasterImage, bitmap);
      Host().objektzeichnen(gCurrentRasterImage, 1);
    }
  } catch (const std::exception&) {
    // Nothing is stored.
  }
  RefreshAfterOperation();
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

QImage BlankLike(const QImage& like) {
  QImage blank(like.size(), like.format());
  if (blank.isNull()) return blank;
  blank.setDotsPerMeterX(like.dotsPerMeterX());
  blank.setDotsPerMeterY(like.dotsPerMeterY());
  blank.setColorTable(like.colorTable());
  return blank;
}

QImage To24Bit(const QImage& bitmap) {
  if (bitmap.isNull() || bitmap.format() == QImage::Format_RGB888) return bitmap;
  return bitmap.convertToFormat(QImage::Format_RGB888);
}

int32_t PixelColour(const QImage& bitmap, int x, int y) {
  return static_cast<int32_t>(Packed(bitmap.constScanLine(y) + 3 * x));
}

void SetPixelColour(QImage& bitmap, int x, int y, int32_t colour) {
  uint8_t* p = bitmap.scanLine(y) + 3 * x;
  p[0] = static_cast<uint8_t>(colour & 0xFF);
  p[1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
  p[2] = static_cast<uint8_t>((colour >> 16) & 0xFF);
}

QImage NewWhiteMask(int w, int h) {
  QImage mask(std::max(1, w), std::max(1, h), QImage::Format_RGB888);
  mask.fill(Qt::white);
  return mask;
}

bool IsPixelImage(int32_t i) {
  if (i < 1 || i > gObjectCount || !ObjectExists(i)) return false;
  const TObjectKind kind = gObjectKind[i];
  return kind == kKindRaster || kind == kKindFill;
}

int32_t CopyImageForUndo(int32_t i) {
  // The copies of the selected runs before the image's own run go in front
  // of it and move it up by their number.
  const bool wasSelected = gSelected[i] == 1;
  if (!wasSelected) SetSelected(i, 1);
  int32_t runStart = i;
  while (runStart > 1 && gSelected[runStart - 1] == 1) --runStart;
  int32_t before = 0;
  for (int32_t j = 1; j < runStart; ++j)
    if (gSelected[j] == 1) ++before;
  CopySelectionForUndo();
  const int32_t moved = i + before;
  if (!wasSelected) SetSelected(moved, 0);
  return moved;
}

// ---------------------------------------------------------------------------
// Pixel work

bool GreyscalePixels(QImage& bitmap, TRasterProgress* progress) {
  return ForEachRow(bitmap, progress, GreyRow);
}

bool InvertPixels(QImage& bitmap, TRasterProgress* progress) {
  return ForEachRow(bitmap, progress, InvertRow);
}

bool ReduceColourLevelPixels(QImage& bitmap, TRasterProgress* progress) {
  return ForEachRow(bitmap, progress, LevelRow);
}

bool AdjustMaskPixels(QImage& mask, float step, TRasterProgress* progress) {
  return AddToChannels(mask, step, step, step, progress);
}

bool AddToChannels(QImage& bitmap, float first, float second, float third, TRasterProgress* progress) {
  const float steps[3] = {first, second, third};
  TChannelShift shifts[3];
  bool exact = true;
  for (int c = 0; c < 3; ++c) exact = ShiftOfStep(steps[c], shifts[c]) && exact;
  if (exact) return ForEachRow(bitmap, progress, TRowShift(shifts[0], shifts[1], shifts[2]));
  // A step that is no number goes through a table of each channel.
  std::array<std::array<uint8_t, 256>, 3> tables{};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) tables[c][v] = static_cast<uint8_t>(SteppedChannel(v, steps[c]));
  return ForEachRow(bitmap, progress, [&tables](uint8_t* p, int w) {
    for (int x = 0; x < w; ++x, p += 3) {
      p[0] = tables[0][p[0]];
      p[1] = tables[1][p[1]];
      p[2] = tables[2][p[2]];
    }
  });
}

bool RemoveSinglePixelsInto(const QImage& source, QImage& target, TRasterProgress* progress) {
  return ForEachInnerRow(source, target, progress, SinglePixelRow);
}

bool AreasToOutlinesInto(const QImage& source, QImage& target, TRasterProgress* progress) {
  return ForEachInnerRow(source, target, progress, OutlineRow);
}

int SoftEdgeWidth(int width, int w, int h) {
  int edge = width;
  if (edge > w / 3.0) edge = RoundToInt(w / 3.0);
  if (edge > h / 3.0) edge = RoundToInt(h / 3.0);
  return edge;
}

bool SoftEdgeRings(QImage& mask, int width) {
  const int w = mask.width();
  const int h = mask.height();
  const int edge = SoftEdgeWidth(width, w, h);
  if (edge <= 0) return false;
  auto put = [&](int x, int y, uint8_t g) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = mask.scanLine(y) + 3 * x;
    p[0] = p[1] = p[2] = g;
  };
  for (int q = 0; q <= edge; ++q) {
    const auto g = static_cast<uint8_t>(std::clamp(RoundToInt(255.0 / edge * q), 0, 255));
    // (q, q) -> (W - q, q) -> (W - q, H - q) -> (q, H - q) -> (q, q), each
    // line without its end point.
    for (int x = q; x < w - q; ++x) put(x, q, g);
    for (int y = q; y < h - q; ++y) put(w - q, y, g);
    for (int x = w - q; x > q; --x) put(x, h - q, g);
    for (int y = h - q; y > q; --y) put(q, y, g);
  }
  return true;
}

void ReducedSize(int w, int h, int percentage, int& newW, int& newH) {
  newW = std::max(1, RoundToInt(w / 100.0 * percentage));
  newH = std::max(1, RoundToInt(h / 100.0 * percentage));
}

QImage StretchWithoutAveraging(const QImage& bitmap, int newW, int newH) {
  const QImage source = To24Bit(bitmap);
  QImage target(newW, newH, QImage::Format_RGB888);
  const int w = source.width();
  const int h = source.height();
  for (int y = 0; y < newH; ++y) {
    const int sy = std::min(h - 1, static_cast<int>(static_cast<int64_t>(y) * h / newH));
    const uint8_t* from = source.constScanLine(sy);
    uint8_t* to = target.scanLine(y);
    for (int x = 0; x < newW; ++x) {
      const int sx = std::min(w - 1, static_cast<int>(static_cast<int64_t>(x) * w / newW));
      std::memcpy(to + 3 * x, from + 3 * sx, 3);
    }
  }
  return target;
}

// ---------------------------------------------------------------------------
// Commands

void ConvertImageToGreyscale() {
  RunPictureOperation("Umwandeln in Graustufen",
                      [](QImage& b, TRasterProgress& p) { return GreyscalePixels(b, &p); });
}

void ReduceImageColourLevels() {
  RunPictureOperation("Stufen reduzieren",
                      [](QImage& b, TRasterProgress& p) { return ReduceColourLevelPixels(b, &p); });
}

void InvertImage() {
  RunPictureOperation("Invertieren", [](QImage& b, TRasterProgress& p) { return InvertPixels(b, &p); });
}

void RemoveSinglePixels() {
  RunPictureOperation("Einzelpixel entfernen", [](QImage& b, TRasterProgress& p) {
    QImage copy = b.copy();
    if (!RemoveSinglePixelsInto(b, copy, &p)) return false;
    b = copy;
    return true;
  });
}

void ConvertImageAreasToOutlines() {
  RunPictureOperation("Flächen in Umrisse umwandeln", [](QImage& b, TRasterProgress& p) {
    QImage copy = b.copy();
    if (!AreasToOutlinesInto(b, copy, &p)) return false;
    b = copy;
    return true;
  });
}

namespace {

// The frame of the operations that change the current picture's mask (a
// white one when it has none): the work edits the mask and says whether it
// is to be kept; a kept mask is stored on an undo copy of the picture.
template <typename Work>
void RunMaskOperation(Work work) {
  TPictureWorkScope busy;
  try {
    const QImage bitmap = CurrentPicture(gCurrentRasterImage);
    if (!bitmap.isNull()) {
      QImage mask = CurrentMask(gCurrentRasterImage, bitmap.width(), bitmap.height());
      if (work(mask)) {
        gCurrentRasterImage = CopyImageForUndo(gCurrentRasterImage);
        SetRasterMask(gCurrentRasterImage, &mask);
        Host().Figurzeichnen();
      }
    }
  } catch (const std::exception&) {
    // Nothing is stored.
  }
  RefreshAfterOperation();
}

}  // namespace

void AdjustImageAlpha(float step) {
  RunMaskOperation([step](QImage& mask) {
    bool done = false;
    {
      TProgressWindowScope window("Alphatransparenz ändern");
      TRasterProgress progress;
      done = AdjustMaskPixels(mask, step, &progress);
    }
    return done && gRasterAbort == 0;
  });
}

void ApplySoftEdge(int width) {
  // An edge that comes to no width changes nothing.
  RunMaskOperation([width](QImage& mask) { return SoftEdgeRings(mask, width); });
}

void ReduceImageResolution(int percentage) {
  TPictureWorkScope busy;
  try {
    const QImage bitmap = CurrentPicture(gCurrentRasterImage);
    if (!bitmap.isNull() && percentage > 0) {
      int w = 0, h = 0;
      ReducedSize(bitmap.width(), bitmap.height(), percentage, w, h);
      const QImage reduced = StretchWithoutAveraging(bitmap, w, h);
      QImage mask;
      if (HasRasterMask(gCurrentRasterImage)) {
        const QImage old = GetRasterMask(gCurrentRasterImage);
        if (!old.isNull()) mask = StretchWithoutAveraging(old, w, h);
      }
      gCurrentRasterImage = CopyImageForUndo(gCurrentRasterImage);
      SetRasterImageBitmap(gCurrentRasterImage, reduced);
      if (!mask.isNull()) SetRasterMask(gCurrentRasterImage, &mask);
      Host().objektzeichnen(gCurrentRasterImage, 1);
    }
  } catch (const std::exception&) {
  }
  RefreshAfterOperation();
}
