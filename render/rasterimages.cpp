// Raster images on every target (see rasterimages.h).
#include "render/rasterimages.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "kernel/viewcoords.h"
#include "platform/canvas.h"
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

int ImagePx(double v) { return RoundPixel(v); }

QImage To24(const QImage& image) {
  return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

// The colour of the bottom-left pixel: the transparent colour of a bitmap.
QRgb BottomLeft(const QImage& image) { return image.pixel(0, image.height() - 1) | 0xFF000000u; }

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

// Cuts crop per cent of the image away on one side.
void CropImage(QImage& image, Side side, int crop) {
  if (image.isNull()) return;
  const bool across = side == Side::Left || side == Side::Right;
  const double size = across ? image.width() : image.height();
  const int lose = static_cast<int>(platform::Round(size / 100.0 * crop));
  const int keep = std::max(1, static_cast<int>(platform::Round(size / 100.0 * (100 - crop))));
  switch (side) {
    case Side::Left: image = image.copy(lose, 0, keep, image.height()); break;
    case Side::Right: image = image.copy(0, 0, keep, image.height()); break;
    case Side::Top: image = image.copy(0, lose, image.width(), keep); break;
    case Side::Bottom: image = image.copy(0, 0, image.width(), keep); break;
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

// The rotated path: through a work bitmap filled with the key colour.
void DrawRotated(platform::Canvas& canvas, int32_t object, P p0, P p1, P p2, QImage& bitmap, uint8_t transparent) {
  const bool printer = IsPrinterTarget(&canvas);
  QImage mask;
  bool useMask = object > 0 && transparent && gShowTransparency && HasRasterMask(object);
  if (useMask) {
    mask = To24(GetRasterMask(object));
    useMask = !mask.isNull();
  }
  if (!gPlatformNT) return;
  const QRgb key = transparent ? BottomLeft(bitmap)
                   : printer   ? qRgb(255, 255, 255)
                               : qRgb(kRasterKeyColour & 0xFF, (kRasterKeyColour >> 8) & 0xFF, kRasterKeyColour >> 16);
  P p3{p1.x - p0.x + p2.x, p1.y - p0.y + p2.y};
  QImage work(2, 2, QImage::Format_RGB888);
  work.fill(QColor::fromRgb(key));
  double minX = 1e6, minY = 1e6, maxX = -1e6, maxY = -1e6, f = 1.0;
  bool clipped = false;
  QImage image = To24(bitmap);
  try {
    if (printer) {
      canvas.Save();
      clipped = true;
      const std::vector<platform::Point> outline = {{ImagePx(p0.x), ImagePx(p0.y)},
                                                    {ImagePx(p1.x), ImagePx(p1.y)},
                                                    {ImagePx(p3.x), ImagePx(p3.y)},
                                                    {ImagePx(p2.x), ImagePx(p2.y)}};
      canvas.IntersectClipRegion(platform::Region::FromPolygon(outline, platform::FillMode::Alternate));
    }
    const double w = canvas.Width(), h = canvas.Height();
    QImage* m = useMask ? &mask : nullptr;
    CropEdge(p0, p2, p1, p3, Side::Left, w, h, image, m);
    CropEdge(p1, p3, p0, p2, Side::Right, w, h, image, m);
    CropEdge(p0, p1, p2, p3, Side::Top, w, h, image, m);
    CropEdge(p2, p3, p0, p1, Side::Bottom, w, h, image, m);
    for (const P& c : {p0, p1, p2, p3}) {
      minX = std::min(minX, c.x);
      minY = std::min(minY, c.y);
      maxX = std::max(maxX, c.x);
      maxY = std::max(maxY, c.y);
    }
    for (P* c : {&p0, &p1, &p2, &p3}) {
      c->x -= minX;
      c->y -= minY;
    }
    while ((maxX - minX) / f * (maxY - minY) / f * 3 > kRasterWorkLimit) f += 0.1;
    const int ww = std::max<int>(1, static_cast<int>(platform::Round((maxX - minX + 1) / f)));
    const int wh = std::max<int>(1, static_cast<int>(platform::Round((maxY - minY + 1) / f)));
    work = QImage(ww, wh, QImage::Format_RGB888);
    if (work.isNull()) throw std::bad_alloc();
    work.fill(QColor::fromRgb(key));
    platform::Canvas wc(work);
    wc.PlgBlt(image, {ImagePx(p0.x / f), ImagePx(p0.y / f)}, {ImagePx(p1.x / f), ImagePx(p1.y / f)},
              {ImagePx(p2.x / f), ImagePx(p2.y / f)});
  } catch (...) {
    // What was done so far stands; at worst the work bitmap holds only the key colour.
  }
  gLastRasterReduction = f;
  if (minX > maxX) {  // failed before the corners were known
    if (clipped) canvas.Restore();
    return;
  }
  QImage z =
      printer && f > 1 ? Scaled(work, ImagePx(work.width() * f), ImagePx(work.height() * f)) : work;
  QImage maskBitmap;
  if (useMask) {
    work.fill(Qt::black);
    {
      platform::Canvas wc(work);
      wc.PlgBlt(mask, {ImagePx(p0.x / f), ImagePx(p0.y / f)},
                {ImagePx(p1.x / f), ImagePx(p1.y / f)}, {ImagePx(p2.x / f), ImagePx(p2.y / f)});
    }
    maskBitmap = f > 1 ? Scaled(work, ImagePx(work.width() * f), ImagePx(work.height() * f)) : work;
  }
  if (printer) {
    SendToPrinter(canvas, z, minX, minY, 1.0, 1.0, ImagePx(minX) + z.width(),
                  ImagePx(minY) + z.height());
    canvas.Restore();
    return;
  }
  const int left = ImagePx(minX), top = ImagePx(minY);
  if (f != 1.0) {
    const int width = ImagePx(z.width() * f), height = ImagePx(z.height() * f);
    if (useMask) BlendBitmapWithMask(canvas, left, top, Scaled(z, width, height), Scaled(maskBitmap, width, height));
    else DrawTransparentStretched(canvas, left, top, left + width, top + height, z);
    return;
  }
  if (useMask) BlendBitmapWithMask(canvas, left, top, z, maskBitmap);
  else DrawTransparentStretched(canvas, left, top, left + z.width(), top + z.height(), z);
}

// How the screen shows the image: tinted while selected, pale on an inactive
// layer or sub-layer.
void ShowAsOnScreen(int32_t object, QImage& bitmap) {
  if (object < 1) return;
  if (GetSelected(object) == 1 && gSelectionPresent) {
    if (!gRasterCommandsEnabled && gSelectionColourChoice < 3) TintImage(bitmap);
    return;
  }
  if (!gGreyInactiveLayers && !gGreyInactiveSubLayers) return;
  const int layer = std::clamp<int>(GetLayer(object), 0, 64), subLayer = std::clamp<int>(GetSubLayer(object), 0, 64);
  const bool otherLayer = layer != gCurrentLayer && gGreyInactiveLayers;
  const bool otherSubLayer = !gSubLayerNames[layer][2].empty() &&
                             (layer != gCurrentLayer || subLayer != gCurrentSubLayer) && gGreyInactiveSubLayers;
  if (otherLayer || otherSubLayer) GreyOutImage(bitmap);
}

int Luma(const uchar* p) { return (77 * p[0] + 151 * p[1] + 28 * p[2]) >> 8; }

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
    for (int x = 0; x < bitmap.width(); ++x, p += 3) {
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
  }
}

void GreyOutImage(QImage& bitmap) {
  const TBusyRecolouring busy;
  bitmap = To24(bitmap);
  for (int y = 0; y < bitmap.height(); ++y) {
    uchar* p = bitmap.scanLine(y);
    for (int x = 0; x < bitmap.width(); ++x, p += 3)
      p[0] = p[1] = p[2] = static_cast<uchar>(platform::Round(Luma(p) / 2.0) + 127);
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
  auto mix = [](int w, int over, int under) {
    return static_cast<int>(platform::Round((w * over + (255 - w) * under) / 256.0));
  };
  QImage* target = canvas.Image();
  const bool rows = target && (target->format() == QImage::Format_RGB32 ||
                               target->format() == QImage::Format_ARGB32 ||
                               target->format() == QImage::Format_ARGB32_Premultiplied);
  const int width = canvas.Width(), height = canvas.Height();
  for (int j = 0; j < image.height(); ++j) {
    const int ty = y + j;
    if (ty < 0 || ty >= height) continue;
    const uchar* s = image.constScanLine(j);
    const uchar* m = mask.constScanLine(j);
    QRgb* t = rows ? reinterpret_cast<QRgb*>(target->scanLine(ty)) : nullptr;
    for (int i = 0; i < image.width(); ++i) {
      const int tx = x + i;
      if (tx < 0 || tx >= width) continue;
      const int w = m[3 * i];  // the red channel
      const int r = s[3 * i], g = s[3 * i + 1], b = s[3 * i + 2];
      if (rows) {
        const QRgb under = t[tx];
        t[tx] = qRgb(mix(w, r, qRed(under)), mix(w, g, qGreen(under)), mix(w, b, qBlue(under)));
      } else {
        const platform::ColourRef under = canvas.GetPixel(tx, ty);
        if (under == platform::kInvalidColour) continue;
        canvas.SetPixel(tx, ty,
                        platform::MakeColour(static_cast<uint8_t>(mix(w, r, under & 0xFF)),
                                             static_cast<uint8_t>(mix(w, g, (under >> 8) & 0xFF)),
                                             static_cast<uint8_t>(mix(w, b, (under >> 16) & 0xFF))));
      }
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
  if (IsScreenTarget(&canvas)) ShowAsOnScreen(object, bitmap);
  if (ImagePx(x0) == ImagePx(x2) && ImagePx(y0) == ImagePx(y1) && x0 <= x1 && y0 <= y2) {
    const int left = ImagePx(x0), top = ImagePx(y0), right = ImagePx(x1), bottom = ImagePx(y2);
    if (right <= left || bottom <= top) return;
    if (object > 0 && transparent && gShowTransparency && HasRasterMask(object)) {
      const QImage mask = GetRasterMask(object);
      if (!mask.isNull()) {
        BlendBitmapWithMask(canvas, left, top, Scaled(bitmap, right - left, bottom - top),
                            Scaled(mask, right - left, bottom - top));
        return;
      }
    }
    if (transparent) DrawTransparentStretched(canvas, left, top, right, bottom, bitmap);
    else canvas.StretchDraw(left, top, right, bottom, bitmap);
    return;
  }
  DrawRotated(canvas, object, {x0, y0}, {x1, y1}, {x2, y2}, bitmap, transparent);
}
