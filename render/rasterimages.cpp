// Raster images on every target (see rasterimages.h).
#include "render/rasterimages.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <new>
#include <tuple>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "kernel/viewcoords.h"
#include "platform/canvas.h"
#include "platform/maskbitmap.h"
#include "platform/numbers.h"
#include "platform/parallelogram.h"
#include "render/bandthreads.h"
#include "render/renderer.h"
#include "state/commands.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/window.h"
#include "kernel/selectionstate.h"
#include "kernel/objectstore.h"

namespace {

constexpr int kPrinterTile = 128;

// How the screen shows a picture: as it is, tinted in the selection colour
// while selected, pale on an inactive layer or sub-layer.
enum class TLook { Plain, Tinted, Pale };

int Luma(const uchar* p) { return (77 * p[0] + 151 * p[1] + 28 * p[2]) >> 8; }

// One pixel (red, green, blue bytes) in the tint of the selection colour
// choice 0 red, 1 green, 2 blue, 3 plain grey; any other choice leaves it.
void TintPixel(uchar* p, int choice) {
  const int Y = Luma(p);
  const uchar full = static_cast<uchar>(Y < 128 ? 2 * Y : 255);
  const uchar rest = static_cast<uchar>(Y < 128 ? 0 : 2 * Y - 256);
  switch (choice) {
    case 0: p[0] = full, p[1] = p[2] = rest; break;
    case 1: p[1] = full, p[0] = p[2] = rest; break;
    case 2: p[2] = full, p[0] = p[1] = rest; break;
    case 3: p[0] = p[1] = p[2] = static_cast<uchar>(Y); break;
    default: break;
  }
}

void PalePixel(uchar* p) { p[0] = p[1] = p[2] = static_cast<uchar>(platform::Round(Luma(p) / 2.0) + 127); }

void LookPixel(TLook look, int choice, uchar* p) {
  if (look == TLook::Tinted) TintPixel(p, choice);
  else if (look == TLook::Pale) PalePixel(p);
}

// round((w * over + (255 - w) * under) / 256), a half to the even neighbour.
int MixByWeight(int w, int over, int under) {
  const int n = w * over + (255 - w) * under, q = n >> 8, rest = n & 255;
  return q + (rest > 128 || (rest == 128 && (q & 1)) ? 1 : 0);
}

// MixByWeight of each channel; weights 0 and 255, those of most mask
// pixels, by table (each leaves one of the two pixels out).
class TPixelMix {
 public:
  TPixelMix() {
    for (int v = 0; v < 256; ++v) {
      none_[v] = static_cast<uchar>(MixByWeight(0, 0, v));
      full_[v] = static_cast<uchar>(MixByWeight(255, v, 0));
    }
  }
  QRgb operator()(int w, QRgb over, QRgb under) const {
    if (w == 0) return qRgb(none_[qRed(under)], none_[qGreen(under)], none_[qBlue(under)]);
    if (w == 255) return qRgb(full_[qRed(over)], full_[qGreen(over)], full_[qBlue(over)]);
    return qRgb(MixByWeight(w, qRed(over), qRed(under)), MixByWeight(w, qGreen(over), qGreen(under)),
                MixByWeight(w, qBlue(over), qBlue(under)));
  }

 private:
  uchar none_[256], full_[256];
};

int ImagePx(double v) { return RoundPixel(v); }

QImage To24(const QImage& image) {
  return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

// The colour of the bottom-left pixel: the transparent colour of a bitmap.
QRgb BottomLeft(const QImage& image) { return image.pixel(0, image.height() - 1) | 0xFF000000u; }

// The bottom-left pixel's colour as the look shows it: the transparent
// colour of the picture in that look.
QRgb LookedBottomLeft(const QImage& image, TLook look) {
  const QRgb c = BottomLeft(image);
  uchar p[3] = {static_cast<uchar>(qRed(c)), static_cast<uchar>(qGreen(c)), static_cast<uchar>(qBlue(c))};
  LookPixel(look, gSelectionColourChoice, p);
  return qRgb(p[0], p[1], p[2]);
}

// The whole bitmap recoloured in the look.
void ApplyLook(TLook look, QImage& bitmap) {
  if (look == TLook::Tinted) TintImage(bitmap);
  else if (look == TLook::Pale) GreyOutImage(bitmap);
}

// The pixel of a picture n pixels across under the centre of pixel i of a
// stretch to `span` pixels, as a stretch without smoothing takes it.
int SourceIndex(int64_t i, int64_t span, int64_t n) {
  return static_cast<int>(std::min<int64_t>(n - 1, (2 * i + 1) * n / (2 * span)));
}

// The upright picture stretched into left..right-1, top..bottom-1 of a
// 32-bit image target, written pixel by pixel where the canvas may paint:
// each pixel takes the picture's pixel under its centre in the look, then
// is blended by the mask's weight (a mask of any size stretched alike),
// left out when keyed and of the bottom-left pixel's colour, or written.
// Only the pixels in view are read, so that a picture of hundreds of
// megapixels costs what its part on the screen costs. False, drawing
// nothing, on a target of another kind.
bool DrawUprightOnPixels(platform::Canvas& canvas, int left, int top, int right, int bottom, const QImage& bitmap,
                         const QImage& mask, bool keyed, TLook look) {
  QImage* target = canvas.Image();
  if (!target || (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32 &&
                  target->format() != QImage::Format_ARGB32_Premultiplied))
    return false;
  const QImage picture = To24(bitmap);
  const QImage weights = platform::MaskWeights(mask);
  if (picture.isNull()) return true;
  const int choice = gSelectionColourChoice;
  const QRgb key = keyed ? LookedBottomLeft(picture, look) : 0;
  const int64_t w = right - left, h = bottom - top;
  const QRegion region = canvas.PaintableRegion() & QRect(left, top, right - left, bottom - top);
  uchar* bits = target->bits();
  const qsizetype stride = target->bytesPerLine();
  std::vector<int> columns, maskColumns;
  for (const QRect& r : region) {
    columns.resize(static_cast<std::size_t>(r.width()));
    maskColumns.resize(columns.size());
    for (int x = r.left(); x <= r.right(); ++x) {
      columns[static_cast<std::size_t>(x - r.left())] = 3 * SourceIndex(x - left, w, picture.width());
      if (!weights.isNull()) maskColumns[static_cast<std::size_t>(x - r.left())] = SourceIndex(x - left, w, weights.width());
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const uchar* from = picture.constScanLine(SourceIndex(y - top, h, picture.height()));
      const uchar* weight = weights.isNull() ? nullptr : weights.constScanLine(SourceIndex(y - top, h, weights.height()));
      auto* to = reinterpret_cast<QRgb*>(bits + stride * y) + r.left();
      for (std::size_t k = 0; k < columns.size(); ++k) {
        uchar p[3] = {from[columns[k]], from[columns[k] + 1], from[columns[k] + 2]};
        LookPixel(look, choice, p);
        if (weight) {
          const int m = weight[maskColumns[k]];
          to[k] = qRgb(MixByWeight(m, p[0], qRed(to[k])), MixByWeight(m, p[1], qGreen(to[k])),
                       MixByWeight(m, p[2], qBlue(to[k])));
        } else if (!keyed || qRgb(p[0], p[1], p[2]) != key) {
          to[k] = qRgb(p[0], p[1], p[2]);
        }
      }
    }
  }
  return true;
}

// A copy whose pixels of the key colour are fully transparent.
QImage Keyed(const QImage& image, QRgb key) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  key |= 0xFF000000u;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
  }
  return out;
}

QImage Scaled(const QImage& image, int width, int height) {
  return image.scaled(std::max(width, 1), std::max(height, 1), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Stretches the image into the box leaving out the key colour of its
// bottom-left pixel.
void DrawTransparentStretched(platform::Canvas& canvas, int left, int top, int right, int bottom,
                              const QImage& image) {
  if (right <= left || bottom <= top || image.isNull()) return;
  canvas.DrawImageAlpha(left, top, right, bottom, Keyed(image, BottomLeft(image)), 255, true);
}

// A bitmap on the printer: whole, or in tiles of 128 pixels where the
// printer cannot take large bitmaps; sx and sy scale bitmap pixels to printer pixels.
void SendToPrinter(platform::Canvas& canvas, QImage& bitmap, double x0, double y0, double sx, double sy,
                   int32_t right, int32_t bottom) {
  if (gPrinterTakesLargeBitmaps) {
    PrintBitmap(canvas, bitmap, ImagePx(x0), ImagePx(y0), right, bottom);
    return;
  }
  bitmap = To24(bitmap);
  for (int r = 0; r * kPrinterTile < bitmap.height(); ++r)
    for (int c = 0; c * kPrinterTile < bitmap.width(); ++c) {
      const int tw = std::min(kPrinterTile, bitmap.width() - c * kPrinterTile);
      const int th = std::min(kPrinterTile, bitmap.height() - r * kPrinterTile);
      QImage tile = bitmap.copy(c * kPrinterTile, r * kPrinterTile, tw, th);
      PrintBitmap(canvas, tile, ImagePx(c * kPrinterTile * sx + x0),
                  ImagePx(r * kPrinterTile * sy + y0), ImagePx((c * kPrinterTile + tw) * sx + x0),
                  ImagePx((r * kPrinterTile + th) * sy + y0));
    }
}

struct P {
  double x, y;
};

bool EdgeMeets(P a, P b, double width, double height) {
  double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  return ClipLineToRect(x1, y1, 0, 0, width, height, x2, y2);
}

// The per cent by which the edge a-b may move towards the opposite edge c-d
// before it meets the target (0 when it meets it already, at most 98).
int CropPercent(P a, P b, P c, P d, double width, double height) {
  if (EdgeMeets(a, b, width, height)) return 0;
  for (int n = 1; n <= 98; ++n) {
    const double t = n / 100.0;
    const P a2{a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t};
    const P b2{b.x + (d.x - b.x) * t, b.y + (d.y - b.y) * t};
    if (EdgeMeets(a2, b2, width, height)) return n - 1;
  }
  return 98;
}

enum class Side { Left, Right, Top, Bottom };

// The part x, y, w, h of an image without copying it: a window onto the
// image's own memory, which must outlive it (whole-byte pixels only; others
// are copied).
QImage Window(const QImage& image, int x, int y, int w, int h) {
  if (image.depth() % 8 != 0) return image.copy(x, y, w, h);
  return QImage(image.constBits() + y * image.bytesPerLine() + static_cast<qsizetype>(x) * (image.depth() / 8), w, h,
                image.bytesPerLine(), image.format());
}

// Cuts crop per cent of the image away on one side; the part kept stays
// within the image.
void CropImage(QImage& image, Side side, int crop) {
  if (image.isNull()) return;
  const bool across = side == Side::Left || side == Side::Right;
  const int size = across ? image.width() : image.height();
  const int lose = std::min(size - 1, static_cast<int>(platform::Round(size / 100.0 * crop)));
  const int keep = std::clamp(static_cast<int>(platform::Round(size / 100.0 * (100 - crop))), 1, size - lose);
  switch (side) {
    case Side::Left: image = Window(image, lose, 0, keep, image.height()); break;
    case Side::Right: image = Window(image, 0, 0, keep, image.height()); break;
    case Side::Top: image = Window(image, 0, lose, image.width(), keep); break;
    case Side::Bottom: image = Window(image, 0, 0, image.width(), keep); break;
  }
}

// Moves the edge a-b towards c-d by crop per cent and cuts the pictures alike.
void CropEdge(P& a, P& b, P c, P d, Side side, double width, double height, QImage& image, QImage* mask) {
  const int crop = CropPercent(a, b, c, d, width, height);
  if (crop < 1) return;
  const double t = crop / 100.0;
  a = {a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t};
  b = {b.x + (d.x - b.x) * t, b.y + (d.y - b.y) * t};
  CropImage(image, side, crop);
  if (mask) CropImage(*mask, side, crop);
}

// Where a turned picture lands: what lies beyond a target of width x height
// cut away (from the picture and its mask alike), the corners p0, p1, p2
// relative to the top-left (minX, minY) of the box they span, and the work
// bitmap of that box: ww x wh pixels, each f x f target pixels, at most
// kRasterWorkLimit bytes at 3 bytes a pixel (with onTarget, only the part
// of the box on the target is held to that).
struct TTurned {
  P p0, p1, p2;
  double minX = 0, minY = 0, f = 1.0;
  int ww = 1, wh = 1;
  // The work bitmap's corners in its own pixels, as it is painted.
  platform::Point Corner(P p) const { return {ImagePx(p.x / f), ImagePx(p.y / f)}; }
};

TTurned PlaceTurned(P p0, P p1, P p2, double width, double height, QImage& image, QImage* mask,
                    bool onTarget = false) {
  P p3{p1.x - p0.x + p2.x, p1.y - p0.y + p2.y};
  CropEdge(p0, p2, p1, p3, Side::Left, width, height, image, mask);
  CropEdge(p1, p3, p0, p2, Side::Right, width, height, image, mask);
  CropEdge(p0, p1, p2, p3, Side::Top, width, height, image, mask);
  CropEdge(p2, p3, p0, p1, Side::Bottom, width, height, image, mask);
  TTurned t;
  double maxX = -1e6, maxY = -1e6;
  t.minX = t.minY = 1e6;
  for (const P& c : {p0, p1, p2, p3}) {
    t.minX = std::min(t.minX, c.x);
    t.minY = std::min(t.minY, c.y);
    maxX = std::max(maxX, c.x);
    maxY = std::max(maxY, c.y);
  }
  t.p0 = {p0.x - t.minX, p0.y - t.minY};
  t.p1 = {p1.x - t.minX, p1.y - t.minY};
  t.p2 = {p2.x - t.minX, p2.y - t.minY};
  const double spanX = onTarget ? std::min(maxX, width) - std::max(t.minX, 0.0) : maxX - t.minX;
  const double spanY = onTarget ? std::min(maxY, height) - std::max(t.minY, 0.0) : maxY - t.minY;
  while (spanX / t.f * spanY / t.f * 3 > kRasterWorkLimit) t.f += 0.1;
  t.ww = std::max<int>(1, static_cast<int>(platform::Round((maxX - t.minX + 1) / t.f)));
  t.wh = std::max<int>(1, static_cast<int>(platform::Round((maxY - t.minY + 1) / t.f)));
  return t;
}

// The picture turned onto the printer: through a work bitmap filled with
// `background`, clipped to the picture's outline, stretched back when it had
// to be reduced.
void DrawTurnedOnPrinter(platform::Canvas& canvas, P p0, P p1, P p2, const QImage& bitmap, QRgb background) {
  const P p3{p1.x - p0.x + p2.x, p1.y - p0.y + p2.y};
  canvas.Save();
  const std::vector<platform::Point> outline = {{ImagePx(p0.x), ImagePx(p0.y)},
                                                {ImagePx(p1.x), ImagePx(p1.y)},
                                                {ImagePx(p3.x), ImagePx(p3.y)},
                                                {ImagePx(p2.x), ImagePx(p2.y)}};
  canvas.IntersectClipRegion(platform::Region::FromPolygon(outline, platform::FillMode::Alternate));
  try {
    const QImage whole = To24(bitmap);
    QImage image = whole;
    const TTurned t = PlaceTurned(p0, p1, p2, canvas.Width(), canvas.Height(), image, nullptr);
    gLastRasterReduction = t.f;
    QImage work(t.ww, t.wh, QImage::Format_RGB888);
    if (!work.isNull()) {
      work.fill(QColor::fromRgb(background));
      {
        platform::Canvas wc(work);
        wc.PlgBlt(image, t.Corner(t.p0), t.Corner(t.p1), t.Corner(t.p2));
      }
      if (t.f > 1) work = Scaled(work, ImagePx(work.width() * t.f), ImagePx(work.height() * t.f));
      SendToPrinter(canvas, work, t.minX, t.minY, 1.0, 1.0, ImagePx(t.minX) + work.width(),
                    ImagePx(t.minY) + work.height());
    }
  } catch (const std::bad_alloc&) {
    // Too large to print now: the picture is left out of the page.
  }
  canvas.Restore();
}

// A picture far larger than its place on the target (two of its pixels or
// more to a work pixel each way, and a million pixels or more), reduced
// upright to about one pixel a work pixel: each the picture's pixel under
// its centre, in the look, with the weight of the mask's pixel under it
// (255 without a mask) as its alpha. Read row by row as an upright picture
// is, it is then turned from memory close at hand instead of from rows
// megabytes apart; each work pixel shows a pixel of the picture less than a
// work pixel away from the one under its centre. Only the pixels that land
// within `view` (work pixels), or two work pixels beside it, are taken; the
// others are 0. Null for a picture that is not that large.
QImage ReducedForTurning(const QImage& picture, const QImage& weights, platform::Point c0, platform::Point c1,
                         platform::Point c2, QRect view, TLook look) {
  const int width = std::max(1, static_cast<int>(std::ceil(std::hypot(c1.x - c0.x, c1.y - c0.y))));
  const int height = std::max(1, static_cast<int>(std::ceil(std::hypot(c2.x - c0.x, c2.y - c0.y))));
  const int64_t pixels = int64_t{picture.width()} * picture.height();
  if (pixels < (int64_t{1} << 20) || pixels < 4 * int64_t{width} * height || width >= picture.width() ||
      height >= picture.height())
    return {};
  QImage out(width, height, QImage::Format_ARGB32);
  if (out.isNull()) return out;
  const int choice = gSelectionColourChoice;
  std::vector<int> columns(static_cast<std::size_t>(width)), maskColumns(weights.isNull() ? 0 : columns.size());
  for (std::size_t x = 0; x < columns.size(); ++x) {
    columns[x] = 3 * SourceIndex(static_cast<int64_t>(x), width, picture.width());
    if (!weights.isNull()) maskColumns[x] = SourceIndex(static_cast<int64_t>(x), width, weights.width());
  }
  // The centre of pixel x of row y lands at a + (x + 0.5) e in work pixels.
  const double ex = static_cast<double>(c1.x - c0.x) / width, ey = static_cast<double>(c1.y - c0.y) / width;
  const QRectF near = QRectF(view).adjusted(-2, -2, 3, 3);
  for (int y = 0; y < height; ++y) {
    const double ay = (y + 0.5) / height, ax = c0.x + ay * (c2.x - c0.x);
    const double by = c0.y + ay * (c2.y - c0.y);
    // The centres within `near`: an interval of x + 0.5 for each axis.
    double lo = -1.0, hi = width + 1.0;
    for (const auto& [a, e, from, to] : {std::tuple{ax, ex, near.left(), near.right()},
                                         std::tuple{by, ey, near.top(), near.bottom()}}) {
      if (e == 0) {
        if (a < from || a > to) lo = hi;
        continue;
      }
      const double t0 = (from - a) / e, t1 = (to - a) / e;
      lo = std::max(lo, std::min(t0, t1));
      hi = std::min(hi, std::max(t0, t1));
    }
    const int first = std::clamp(static_cast<int>(std::floor(lo - 0.5)), 0, width);
    const int last = std::clamp(static_cast<int>(std::ceil(hi - 0.5)), first - 1, width - 1);
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    std::fill(to, to + first, 0u);
    std::fill(to + last + 1, to + width, 0u);
    if (first > last) continue;
    const uchar* from = picture.constScanLine(SourceIndex(y, height, picture.height()));
    const uchar* weight = weights.isNull() ? nullptr : weights.constScanLine(SourceIndex(y, height, weights.height()));
    if (look == TLook::Plain && !weight) {  // the common case in a loop of its own
      for (int x = first; x <= last; ++x) {
        const uchar* p = from + columns[static_cast<std::size_t>(x)];
        to[x] = qRgb(p[0], p[1], p[2]);
      }
      continue;
    }
    for (int x = first; x <= last; ++x) {
      const int at = columns[static_cast<std::size_t>(x)];
      uchar p[3] = {from[at], from[at + 1], from[at + 2]};
      LookPixel(look, choice, p);
      to[x] = qRgba(p[0], p[1], p[2], weight ? weight[maskColumns[static_cast<std::size_t>(x)]] : 255);
    }
  }
  return out;
}

// The turned picture on the screen and the other image targets, sampled
// for the pixels in view only, at the view's resolution: a picture of
// hundreds of megapixels costs what its part on the screen costs, turned
// as upright. Each target pixel takes the pixel under its centre of the
// work bitmap of the picture's box (a work bitmap that is never made: its
// pixel is the picture's pixel under its own centre, in the look, or the
// key colour beyond the picture). It is left out when of the colour of the
// work bitmap's bottom-left pixel, or blended by the mask's weight (0
// beyond the picture), as a work bitmap of the whole box would show it.
void DrawTurnedOnPixels(platform::Canvas& canvas, int32_t object, P p0, P p1, P p2, const QImage& bitmap,
                        uint8_t transparent, TLook look) {
  QImage mask;
  if (object > 0 && transparent && gShowTransparency && HasRasterMask(object)) mask = GetRasterMask(object);
  const bool useMask = !mask.isNull();
  const QImage whole = To24(bitmap), wholeMask = useMask ? platform::MaskWeights(mask) : QImage();
  if (whole.isNull() || (useMask && wholeMask.isNull())) return;
  const int choice = gSelectionColourChoice;
  const QRgb key = (transparent ? LookedBottomLeft(whole, look) : qRgb(kRasterKeyColour & 0xFF, (kRasterKeyColour >> 8) & 0xFF,
                                                                        kRasterKeyColour >> 16)) & 0xFFFFFFu;
  QImage image = whole, weights = wholeMask;
  const TTurned t =
      PlaceTurned(p0, p1, p2, canvas.Width(), canvas.Height(), image, useMask ? &weights : nullptr, true);
  gLastRasterReduction = t.f;
  const int left = ImagePx(t.minX), top = ImagePx(t.minY);
  const int width = t.f != 1.0 ? ImagePx(t.ww * t.f) : t.ww, height = t.f != 1.0 ? ImagePx(t.wh * t.f) : t.wh;
  const QRegion region = canvas.PaintableRegion() & QRect(left, top, width, height);
  const QRect view = region.boundingRect();
  if (view.isEmpty()) return;
  // The picture and its mask in the work bitmap's pixels, or their reduction.
  const platform::Point c0 = t.Corner(t.p0), c1 = t.Corner(t.p1), c2 = t.Corner(t.p2);
  const int workLeft = SourceIndex(view.left() - left, width, t.ww), workRight = SourceIndex(view.right() - left, width, t.ww);
  const int workTop = SourceIndex(view.top() - top, height, t.wh), workBottom = SourceIndex(view.bottom() - top, height, t.wh);
  const QImage reduced = ReducedForTurning(image, weights, c0, c1, c2,
                                           QRect(QPoint(workLeft, workTop), QPoint(workRight, workBottom)), look);
  const bool isReduced = !reduced.isNull();
  const auto mapOf = [&](const QImage& picture) {
    return platform::ParallelogramMap(picture.width(), picture.height(), c0.x, c0.y, c1.x, c1.y, c2.x, c2.y);
  };
  const platform::ParallelogramMap pictureMap = mapOf(isReduced ? reduced : image), maskMap = mapOf(weights);
  // A mask of the picture's size lies where the picture does; a reduced
  // picture carries its weights.
  const bool ownMaskMap = useMask && !isReduced && weights.size() != image.size();
  // The work pixel under the centre of each target column in view, and the
  // parts of the sums of the picture's and the mask's maps it gives.
  using TTerms = platform::ParallelogramMap::Terms;
  const std::size_t columns = static_cast<std::size_t>(view.width());
  std::vector<TTerms> pictureColumns(columns), maskColumns(ownMaskMap ? columns : 0);
  std::vector<int> workColumns(columns);
  for (std::size_t k = 0; k < columns; ++k) {
    workColumns[k] = SourceIndex(view.left() + static_cast<int>(k) - left, width, t.ww);
    pictureColumns[k] = pictureMap.Column(workColumns[k]);
    if (ownMaskMap) maskColumns[k] = maskMap.Column(workColumns[k]);
  }
  // A work pixel as the picture shows there: whether the picture lies
  // there, its colour in the look (the key colour beyond the picture) and
  // the mask's weight (0 beyond it).
  struct TShown {
    QRgb colour;
    int weight;
    bool inside;
  };
  struct TRow {
    TTerms pr, mr;
    int first = 0, last = -1;  // the view columns that may take the picture (none: first > last)
  };
  const uchar* const pictureBits = image.constBits();
  const uchar* const weightBits = weights.isNull() ? nullptr : weights.constBits();
  const auto* const reducedBits = reinterpret_cast<const QRgb*>(reduced.constBits());
  const qsizetype pictureStride = image.bytesPerLine(), weightStride = weights.bytesPerLine();
  const qsizetype reducedStride = reduced.bytesPerLine() / 4;
  // From the picture itself: where the pixel of view column k lies in it
  // (null beyond it), and how it shows.
  const auto pictureAt = [&](std::size_t k, const TRow& row, const uchar*& from, const uchar*& weightFrom) {
    int u = 0, v = 0;
    const bool inside = pictureMap.At(pictureColumns[k], row.pr, u, v);
    from = inside ? pictureBits + v * pictureStride + 3 * u : nullptr;
    if (!useMask) return;
    if (!ownMaskMap) weightFrom = inside ? weightBits + v * weightStride + u : nullptr;
    else weightFrom = maskMap.At(maskColumns[k], row.mr, u, v) ? weightBits + v * weightStride + u : nullptr;
  };
  const auto shownFrom = [&](const uchar* from, const uchar* weightFrom) {
    if (!from) return TShown{key, weightFrom ? *weightFrom : 0, false};
    uchar p[3] = {from[0], from[1], from[2]};
    LookPixel(look, choice, p);
    return TShown{qRgb(p[0], p[1], p[2]) & 0xFFFFFFu, weightFrom ? *weightFrom : 0, true};
  };
  // From the reduction: its pixel carries both.
  const auto reducedPixel = [&](qsizetype u, qsizetype v) {
    const QRgb p = reducedBits[v * reducedStride + u];
    return TShown{p & 0xFFFFFFu, qAlpha(p), true};
  };
  const auto reducedAt = [&](std::size_t k, const TRow& row) {
    int u = 0, v = 0;
    return pictureMap.At(pictureColumns[k], row.pr, u, v) ? reducedPixel(u, v) : TShown{key, 0, false};
  };
  const auto shownAt = [&](std::size_t k, const TRow& row) {
    if (isReduced) return reducedAt(k, row);
    const uchar *from = nullptr, *weightFrom = nullptr;
    pictureAt(k, row, from, weightFrom);
    return shownFrom(from, weightFrom);
  };
  const auto rowAt = [&](int y) {
    TRow row;
    const int workRow = SourceIndex(y - top, height, t.wh);
    row.pr = pictureMap.Row(workRow);
    if (ownMaskMap) row.mr = maskMap.Row(workRow);
    return row;
  };
  // The colour left out: that of the work bitmap's bottom-left pixel.
  const QRgb leftOut = [&] {
    if (useMask) return QRgb{0};
    int u = 0, v = 0;
    if (!pictureMap.At(0, t.wh - 1, u, v)) return key;
    if (isReduced) return reducedBits[v * reducedStride + u] & 0xFFFFFFu;
    return shownFrom(pictureBits + v * pictureStride + 3 * u, nullptr).colour;
  }();
  QImage* target = canvas.Image();
  const QImage::Format format = target ? target->format() : QImage::Format_Invalid;
  const bool wide = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                    format == QImage::Format_ARGB32_Premultiplied;
  if (wide || format == QImage::Format_RGB888) {
    // Into the target's rows, where the canvas may paint, in tiles: a row
    // of the target crosses the rows of a turned picture, each a page or
    // more apart, while the pixels of a tile lie close together in it. Of a
    // picture too large for the caches, the pixels a row of a tile takes
    // are asked of the memory first, all side by side, then read. Only the
    // columns of a row that may lie within the picture are sampled: beyond
    // it a pixel is of the key colour, left out unless the work bitmap's
    // bottom-left pixel shows the picture; with a mask it is left as it is
    // (a blend by weight 0 would darken it by a 256th).
    constexpr int kTile = 64;
    std::array<const uchar*, kTile> from{}, weightFrom{};
    static const TPixelMix mix;
    const bool fetchAhead = !isReduced && image.sizeInBytes() > (qsizetype{4} << 20);
    const uint64_t reducedLimitU = static_cast<uint64_t>(reduced.width()) << 16;
    const uint64_t reducedLimitV = static_cast<uint64_t>(reduced.height()) << 16;
    const bool leftOutBeyond = useMask || key == leftOut;
    const auto spanOf = [&](const platform::ParallelogramMap& map, TTerms terms, TRow& row) {
      int lo = 0, hi = 0;
      if (!map.Span(terms, lo, hi)) return;
      const auto begin = workColumns.begin(), end = workColumns.end();
      const int a = static_cast<int>(std::lower_bound(begin, end, lo) - begin);
      const int b = static_cast<int>(std::upper_bound(begin, end, hi) - begin) - 1;
      if (a > b) return;
      row.first = row.first > row.last ? a : std::min(row.first, a);
      row.last = std::max(row.last, b);
    };
    // Pixel k of the view on the target's row `line`.
    const auto put = [&](uchar* line, int k, TShown shown) {
      if (useMask ? !shown.inside : shown.colour == leftOut) return;
      const int x = view.left() + k;
      if (wide) {
        QRgb& to = reinterpret_cast<QRgb*>(line)[x];
        to = useMask ? mix(shown.weight, shown.colour, to) : shown.colour | 0xFF000000u;
        return;
      }
      uchar* to = line + 3 * x;
      const QRgb c = useMask ? mix(shown.weight, shown.colour, qRgb(to[0], to[1], to[2])) : shown.colour;
      to[0] = static_cast<uchar>(qRed(c)), to[1] = static_cast<uchar>(qGreen(c)), to[2] = static_cast<uchar>(qBlue(c));
    };
    std::vector<TRow> rows;
    for (const QRect& r : region) {
      rows.resize(static_cast<std::size_t>(r.height()));
      for (int y = r.top(); y <= r.bottom(); ++y) {
        TRow& row = rows[static_cast<std::size_t>(y - r.top())];
        row = rowAt(y);
        if (!leftOutBeyond) {
          row.first = 0, row.last = static_cast<int>(columns) - 1;
          continue;
        }
        spanOf(pictureMap, row.pr, row);
        if (ownMaskMap) spanOf(maskMap, row.mr, row);
      }
      for (int ty = r.top(); ty <= r.bottom(); ty += kTile)
        for (int tx = r.left(); tx <= r.right(); tx += kTile)
          for (int y = ty; y <= std::min(ty + kTile - 1, r.bottom()); ++y) {
            const TRow& row = rows[static_cast<std::size_t>(y - r.top())];
            const int k0 = tx - view.left(), k1 = std::min(tx + kTile - 1, r.right()) - view.left();
            const int a = std::max(k0, row.first), b = std::min(k1, row.last);
            uchar* line = target->scanLine(y);
            if (isReduced && t.f == 1.0 && a <= b) {
              // Column by column in fixed point, 16 bits to a pixel; an
              // opaque picture on a 32-bit target in a loop of its own.
              const TTerms step = pictureMap.ColumnStep(), at = pictureColumns[static_cast<std::size_t>(a)];
              int64_t u = std::llround((at.u + row.pr.u) * 65536), v = std::llround((at.v + row.pr.v) * 65536);
              const int64_t du = std::llround(step.u * 65536), dv = std::llround(step.v * 65536);
              const auto inside = [&] {
                return static_cast<uint64_t>(u) < reducedLimitU && static_cast<uint64_t>(v) < reducedLimitV;
              };
              const auto pixel = [&] { return reducedBits[(v >> 16) * reducedStride + (u >> 16)]; };
              // The pixel some columns on, asked of the memory ahead: a
              // row of the target runs aslant through the reduction's rows.
              const auto fetchOn = [&] {
                constexpr int kAhead = 16;
                const uint64_t au = static_cast<uint64_t>(u + kAhead * du), av = static_cast<uint64_t>(v + kAhead * dv);
                if (au < reducedLimitU && av < reducedLimitV)
                  __builtin_prefetch(reducedBits + static_cast<qsizetype>(av >> 16) * reducedStride +
                                     static_cast<qsizetype>(au >> 16));
              };
              if (wide && !useMask && key == leftOut) {
                auto* to = reinterpret_cast<QRgb*>(line) + view.left();
                for (int k = a; k <= b; ++k, u += du, v += dv) {
                  fetchOn();
                  if (inside() && (pixel() & 0xFFFFFFu) != leftOut) to[k] = pixel() | 0xFF000000u;
                }
                continue;
              }
              for (int k = a; k <= b; ++k, u += du, v += dv) {
                fetchOn();
                put(line, k, inside() ? reducedPixel(u >> 16, v >> 16) : TShown{key, 0, false});
              }
              continue;
            }
            if (!fetchAhead) {
              for (int k = a; k <= b; ++k) put(line, k, shownAt(static_cast<std::size_t>(k), row));
              continue;
            }
            for (int k = a; k <= b; ++k) {
              pictureAt(static_cast<std::size_t>(k), row, from[k - k0], weightFrom[k - k0]);
              if (from[k - k0]) __builtin_prefetch(from[k - k0]);
              if (useMask && weightFrom[k - k0]) __builtin_prefetch(weightFrom[k - k0]);
            }
            for (int k = a; k <= b; ++k) put(line, k, shownFrom(from[k - k0], weightFrom[k - k0]));
          }
    }
    return;
  }
  // Targets that are no image: the part in view as the picture shows
  // there, keyed or with its weights, drawn or blended whole.
  QImage shown(view.size(), useMask ? QImage::Format_RGB888 : QImage::Format_ARGB32), shownWeights;
  if (useMask) shownWeights = QImage(view.size(), QImage::Format_RGB888);
  if (shown.isNull() || (useMask && shownWeights.isNull())) return;
  for (int y = 0; y < view.height(); ++y) {
    const TRow row = rowAt(view.top() + y);
    if (!useMask) {
      auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
      for (std::size_t k = 0; k < columns; ++k) {
        const QRgb c = shownAt(k, row).colour;
        to[k] = c == leftOut ? 0u : (c | 0xFF000000u);
      }
      continue;
    }
    uchar* to = shown.scanLine(y);
    uchar* w = shownWeights.scanLine(y);
    for (std::size_t k = 0; k < columns; ++k, to += 3, w += 3) {
      const TShown p = shownAt(k, row);
      to[0] = static_cast<uchar>(qRed(p.colour)), to[1] = static_cast<uchar>(qGreen(p.colour)),
      to[2] = static_cast<uchar>(qBlue(p.colour));
      w[0] = w[1] = w[2] = static_cast<uchar>(p.weight);
    }
  }
  if (useMask) BlendBitmapWithMask(canvas, view.left(), view.top(), shown, shownWeights);
  else canvas.DrawImageAlpha(view.left(), view.top(), view.right() + 1, view.bottom() + 1, shown, 255, true);
}

// The turned path (also mirrored or sheared).
void DrawRotated(platform::Canvas& canvas, int32_t object, P p0, P p1, P p2, const QImage& bitmap, uint8_t transparent,
                 TLook look) {
  if (!gPlatformNT) return;
  try {
    if (IsPrinterTarget(&canvas))
      DrawTurnedOnPrinter(canvas, p0, p1, p2, bitmap, transparent ? BottomLeft(bitmap) : qRgb(255, 255, 255));
    else DrawTurnedOnPixels(canvas, object, p0, p1, p2, bitmap, transparent, look);
  } catch (const std::bad_alloc&) {
    // Too large to draw now: the picture is left out of this view.
  }
}

// How the screen shows the image: tinted while selected, pale on an inactive
// layer or sub-layer.
TLook ScreenLook(int32_t object) {
  if (object < 1) return TLook::Plain;
  if (GetSelected(object) == 1 && gSelectionPresent)
    return !gRasterCommandsEnabled && gSelectionColourChoice < 3 ? TLook::Tinted : TLook::Plain;
  if (!gGreyInactiveLayers && !gGreyInactiveSubLayers) return TLook::Plain;
  const int layer = std::clamp<int>(GetLayer(object), 0, 64), subLayer = std::clamp<int>(GetSubLayer(object), 0, 64);
  const bool otherLayer = layer != gCurrentLayer && gGreyInactiveLayers;
  const bool otherSubLayer = !gSubLayerNames[layer][2].empty() &&
                             (layer != gCurrentLayer || subLayer != gCurrentSubLayer) && gGreyInactiveSubLayers;
  return otherLayer || otherSubLayer ? TLook::Pale : TLook::Plain;
}

// Holds the window's busy flag while a picture is recoloured; the band
// threads of a full redraw leave it alone (the calling thread is busy then).
class TBusyRecolouring {
 public:
  TBusyRecolouring() : own_(!InBandJob()) {
    if (own_) gBusy = 1;
  }
  ~TBusyRecolouring() {
    if (own_) gBusy = 0;
  }
  TBusyRecolouring(const TBusyRecolouring&) = delete;
  TBusyRecolouring& operator=(const TBusyRecolouring&) = delete;

 private:
  bool own_;
};

}  // namespace

void TintImage(QImage& bitmap) {
  const TBusyRecolouring busy;
  bitmap = To24(bitmap);
  const int choice = gSelectionColourChoice;
  for (int y = 0; y < bitmap.height(); ++y) {
    uchar* p = bitmap.scanLine(y);
    for (int x = 0; x < bitmap.width(); ++x, p += 3) TintPixel(p, choice);
  }
}

void GreyOutImage(QImage& bitmap) {
  const TBusyRecolouring busy;
  bitmap = To24(bitmap);
  for (int y = 0; y < bitmap.height(); ++y) {
    uchar* p = bitmap.scanLine(y);
    for (int x = 0; x < bitmap.width(); ++x, p += 3) PalePixel(p);
  }
}

void PrintBitmap(platform::Canvas& printer, QImage& bitmap, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) {
  if (bitmap.isNull()) return;
  bitmap = To24(bitmap);
  printer.StretchDraw(left, top, right, bottom, bitmap);
}

bool IsQuadOutsideRect(double left, double top, double right, double bottom, double x0, double y0,
                       double x1, double y1, double x2, double y2, double x3, double y3) {
  const double xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
  auto all = [](const double* v, auto pred) { return std::all_of(v, v + 4, pred); };
  return all(xs, [&](double x) { return x < left; }) || all(xs, [&](double x) { return x > right; }) ||
         all(ys, [&](double y) { return y < top; }) || all(ys, [&](double y) { return y > bottom; });
}

void BlendBitmapWithMask(platform::Canvas& canvas, int32_t x, int32_t y, const QImage& imageIn,
                         const QImage& maskIn) {
  const QImage image = To24(imageIn), mask = To24(maskIn);
  if (image.isNull() || mask.size() != image.size()) return;
  QImage* target = canvas.Image();
  if (target && (target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32 ||
                 target->format() == QImage::Format_ARGB32_Premultiplied)) {
    // Through the target's rows, where the canvas may paint: a band of a
    // draw shared out among threads leaves the other bands' rows alone.
    const QRegion region = canvas.PaintableRegion() & QRect(x, y, image.width(), image.height());
    for (const QRect& r : region)
      for (int ty = r.top(); ty <= r.bottom(); ++ty) {
        const uchar* s = image.constScanLine(ty - y);
        const uchar* m = mask.constScanLine(ty - y);
        auto* t = reinterpret_cast<QRgb*>(target->scanLine(ty));
        for (int tx = r.left(); tx <= r.right(); ++tx) {
          const int i = tx - x, w = m[3 * i];  // the red channel
          const QRgb under = t[tx];
          t[tx] = qRgb(MixByWeight(w, s[3 * i], qRed(under)), MixByWeight(w, s[3 * i + 1], qGreen(under)),
                       MixByWeight(w, s[3 * i + 2], qBlue(under)));
        }
      }
    return;
  }
  const int width = canvas.Width(), height = canvas.Height();
  for (int j = 0; j < image.height(); ++j) {
    const int ty = y + j;
    if (ty < 0 || ty >= height) continue;
    const uchar* s = image.constScanLine(j);
    const uchar* m = mask.constScanLine(j);
    for (int i = 0; i < image.width(); ++i) {
      const int tx = x + i;
      if (tx < 0 || tx >= width) continue;
      const platform::ColourRef under = canvas.GetPixel(tx, ty);
      if (under == platform::kInvalidColour) continue;
      const int w = m[3 * i];
      canvas.SetPixel(tx, ty,
                      platform::MakeColour(static_cast<uint8_t>(MixByWeight(w, s[3 * i], under & 0xFF)),
                                           static_cast<uint8_t>(MixByWeight(w, s[3 * i + 1], (under >> 8) & 0xFF)),
                                           static_cast<uint8_t>(MixByWeight(w, s[3 * i + 2], (under >> 16) & 0xFF))));
    }
  }
}

void DrawRasterImage(platform::Canvas& canvas, int32_t object, double x0, double y0, double x1,
                     double y1, double x2, double y2, QImage& bitmap, uint8_t transparent) {
  if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1) return;
  // An opaque upright image on the printer goes out as it is.
  if (IsPrinterTarget(&canvas) && !transparent && y0 == y1 && x0 == x2) {
    SendToPrinter(canvas, bitmap, x0, y0, (x1 - x0) / bitmap.width(), (y2 - y0) / bitmap.height(),
                  ImagePx(x1), ImagePx(y2));
    return;
  }
  if (&canvas == gMetafileCanvas) {
    canvas.PlgBlt(bitmap, {ImagePx(x0), ImagePx(y0)}, {ImagePx(x1), ImagePx(y1)},
                  {ImagePx(x2), ImagePx(y2)});
    return;
  }
  const TLook look = IsScreenTarget(&canvas) ? ScreenLook(object) : TLook::Plain;
  if (ImagePx(x0) == ImagePx(x2) && ImagePx(y0) == ImagePx(y1) && x0 <= x1 && y0 <= y2) {
    const int left = ImagePx(x0), top = ImagePx(y0), right = ImagePx(x1), bottom = ImagePx(y2);
    if (right <= left || bottom <= top) return;
    QImage mask;
    if (object > 0 && transparent && gShowTransparency && HasRasterMask(object)) mask = GetRasterMask(object);
    if (DrawUprightOnPixels(canvas, left, top, right, bottom, bitmap, mask, transparent && mask.isNull(), look))
      return;
    ApplyLook(look, bitmap);
    if (!mask.isNull()) {
      BlendBitmapWithMask(canvas, left, top, Scaled(bitmap, right - left, bottom - top),
                          Scaled(mask, right - left, bottom - top));
      return;
    }
    if (transparent) DrawTransparentStretched(canvas, left, top, right, bottom, bitmap);
    else canvas.StretchDraw(left, top, right, bottom, bitmap);
    return;
  }
  DrawRotated(canvas, object, {x0, y0}, {x1, y1}, {x2, y2}, bitmap, transparent, look);
}
