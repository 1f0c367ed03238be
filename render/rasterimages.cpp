// Raster images on every target (see rasterimages.h).
#include "render/rasterimages.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <new>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "kernel/viewcoords.h"
#include "platform/canvas.h"
#include "platform/maskbitmap.h"
#include "platform/numbers.h"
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
// kRasterWorkLimit bytes at 3 bytes a pixel.
struct TTurned {
  P p0, p1, p2;
  double minX = 0, minY = 0, f = 1.0;
  int ww = 1, wh = 1;
  // The work bitmap's corners in its own pixels, as it is painted.
  platform::Point Corner(P p) const { return {ImagePx(p.x / f), ImagePx(p.y / f)}; }
};

TTurned PlaceTurned(P p0, P p1, P p2, double width, double height, QImage& image, QImage* mask) {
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
  while ((maxX - t.minX) / t.f * (maxY - t.minY) / t.f * 3 > kRasterWorkLimit) t.f += 0.1;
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

// Paints the rows first..last of a work bitmap (the rest is left as it was
// allocated): cleared to transparent, then the image put into the
// parallelogram t's corners give. Only those rows are clipped to, so each
// row is painted as a paint of the whole bitmap paints it.
void PaintWorkRows(QImage& work, int first, int last, const QImage& image, const TTurned& t) {
  for (int y = first; y <= last; ++y) std::fill_n(reinterpret_cast<QRgb*>(work.scanLine(y)), work.width(), 0u);
  platform::Canvas wc(work);
  wc.SetClipRect(0, first, work.width(), last + 1);
  wc.PlgBlt(image, t.Corner(t.p0), t.Corner(t.p1), t.Corner(t.p2));
}

// The turned picture on the screen and the other image targets: only the
// part in view is sampled. The work bitmap (the box of the picture's corners
// at the reduction t.f) is painted on the rows that reach the paintable part
// of the target, and its last row, whose first pixel is the transparent
// colour; each target pixel takes the work pixel under its centre in the
// look, then is left out when of the transparent colour, or blended by the
// mask's weight (0 beyond the picture).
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
  const TTurned t = PlaceTurned(p0, p1, p2, canvas.Width(), canvas.Height(), image, useMask ? &weights : nullptr);
  gLastRasterReduction = t.f;
  const int left = ImagePx(t.minX), top = ImagePx(t.minY);
  const int width = t.f != 1.0 ? ImagePx(t.ww * t.f) : t.ww, height = t.f != 1.0 ? ImagePx(t.wh * t.f) : t.wh;
  const QRect view = (canvas.PaintableRegion() & QRect(left, top, width, height)).boundingRect();
  if (view.isEmpty()) return;
  const int firstRow = SourceIndex(view.top() - top, height, t.wh), lastRow = SourceIndex(view.bottom() - top, height, t.wh);
  QImage work(t.ww, t.wh, QImage::Format_ARGB32_Premultiplied), maskWork;
  if (work.isNull()) return;
  PaintWorkRows(work, firstRow, lastRow, image, t);
  if (useMask) {
    maskWork = QImage(t.ww, t.wh, QImage::Format_ARGB32_Premultiplied);
    if (maskWork.isNull()) return;
    PaintWorkRows(maskWork, firstRow, lastRow, weights, t);
  } else if (lastRow < t.wh - 1) {
    PaintWorkRows(work, t.wh - 1, t.wh - 1, image, t);
  }
  // A work pixel as the picture shows: in the look where the picture lies,
  // of the key colour beyond it.
  const auto colour = [&](QRgb w) {
    if (qAlpha(w) == 0) return key;
    uchar p[3] = {static_cast<uchar>(qRed(w)), static_cast<uchar>(qGreen(w)), static_cast<uchar>(qBlue(w))};
    LookPixel(look, choice, p);
    return static_cast<QRgb>(qRgb(p[0], p[1], p[2]) & 0xFFFFFFu);
  };
  const QRgb leftOut = useMask ? 0 : colour(reinterpret_cast<const QRgb*>(work.constScanLine(t.wh - 1))[0]);
  std::vector<int> columns(static_cast<std::size_t>(view.width()));
  for (int x = view.left(); x <= view.right(); ++x)
    columns[static_cast<std::size_t>(x - view.left())] = SourceIndex(x - left, width, t.ww);
  // The part in view as the picture shows there: keyed, or with its weights.
  QImage shown(view.size(), useMask ? QImage::Format_RGB888 : QImage::Format_ARGB32), shownWeights;
  if (useMask) shownWeights = QImage(view.size(), QImage::Format_RGB888);
  if (shown.isNull() || (useMask && shownWeights.isNull())) return;
  for (int y = 0; y < view.height(); ++y) {
    const int row = SourceIndex(view.top() + y - top, height, t.wh);
    const auto* from = reinterpret_cast<const QRgb*>(work.constScanLine(row));
    if (!useMask) {
      auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
      for (std::size_t k = 0; k < columns.size(); ++k) {
        const QRgb c = colour(from[columns[k]]);
        to[k] = c == leftOut ? 0u : (c | 0xFF000000u);
      }
      continue;
    }
    const auto* weight = reinterpret_cast<const QRgb*>(maskWork.constScanLine(row));
    uchar* to = shown.scanLine(y);
    uchar* w = shownWeights.scanLine(y);
    for (std::size_t k = 0; k < columns.size(); ++k, to += 3, w += 3) {
      const QRgb c = colour(from[columns[k]]);
      to[0] = static_cast<uchar>(qRed(c)), to[1] = static_cast<uchar>(qGreen(c)), to[2] = static_cast<uchar>(qBlue(c));
      w[0] = w[1] = w[2] = static_cast<uchar>(qRed(weight[columns[k]]));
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
