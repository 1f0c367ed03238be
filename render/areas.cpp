// The area painter: fills, hatches, textures and transparent fills of closed
// point lists, the store of hatch patterns in use, and texture tiles.
#include "render/areas.h"

#include <QRgb>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "state/commands.h"
#include "state/export.h"
#include "state/drawing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "state/attributes.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/hatchfill.h"
#include "render/hatchpattern.h"
#include "render/renderer.h"
#include "state/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kKeyRgb = 0xFE02FD;  // RGB(254, 2, 253): blend pixels left out
constexpr platform::ColourRef kKeyColour = platform::MakeColour(254, 2, 253);

int AreaPx(double v) {
  return static_cast<int>(std::clamp<int64_t>(platform::Round(v), -(1 << 28), 1 << 28));
}

// ---------------------------------------------------------------------------
// The patterns in use, by name. Each entry remembers the file it was read
// from; after a full redraw an entry is checked against its file once and
// read again only when the file changed, so a redraw of many areas reads no
// file at all and areas of several patterns never read a file per area.

struct TPatternEntry {
  TQZSchraffur pattern;
  bool found = false;
  fs::file_time_type time{};
  uintmax_t size = 0;
  bool check = false;
};

std::map<std::string, TPatternEntry> gPatterns;
// The entry used last by the thread. The band threads of a full redraw only
// look patterns up that HatchPatternReady found loaded and checked.
thread_local TQZSchraffur* gCurrentPattern = nullptr;
int gFileReads = 0;

void Stamp(TPatternEntry& e, const std::string& name) {
  std::error_code ec;
  const std::string path = HatchPatternPath(name, THatchFileUse::Read);
  e.time = path.empty() ? fs::file_time_type{} : fs::last_write_time(path, ec);
  if (ec) e.time = {};
  e.size = path.empty() ? 0 : fs::file_size(path, ec);
  if (ec) e.size = 0;
}

// Reads the entry's file. A pattern whose file is missing or unreadable
// fills with what the painter held before, as an unknown pattern always has.
void Load(TPatternEntry& e, const std::string& name) {
  const TQZSchraffur before = gCurrentPattern ? *gCurrentPattern : TQZSchraffur();
  if (&e.pattern != gCurrentPattern) e.pattern = before;
  ++gFileReads;
  e.found = e.pattern.LoadFromTsc(name);
  Stamp(e, name);
  e.check = false;
}

TQZSchraffur& UsePattern(const std::string& name) {
  if (HatchReloadPending) {
    for (auto& [n, e] : gPatterns) e.check = true;
    HatchReloadPending = 0;
  }
  if (!gCurrentPattern) gCurrentPattern = &gPatterns[std::string()].pattern;  // the first, empty pattern
  if (name == " ") return *gCurrentPattern;  // a name of one blank is not loaded
  auto it = gPatterns.find(name);
  if (it == gPatterns.end()) {
    it = gPatterns.emplace(name, TPatternEntry{}).first;
    Load(it->second, name);
  } else if (it->second.check) {
    TPatternEntry probe;
    Stamp(probe, name);
    if (probe.time != it->second.time || probe.size != it->second.size) Load(it->second, name);
    it->second.check = false;
  }
  gCurrentPattern = &it->second.pattern;
  return *gCurrentPattern;
}

// ---------------------------------------------------------------------------

struct TAreaBox {
  int left, top, right, bottom;
};

TAreaBox BoxOf(const std::vector<platform::Point>& pts) {
  TAreaBox b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const platform::Point& p : pts) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

// Whether hatch lines are drawn although hatches are hidden on the screen.
bool HatchesAlwaysDrawn(const platform::Canvas& canvas) {
  return IsPrinterTarget(&canvas) || &canvas == gSymbolimageCanvas || gDrawingHatchCatalogue ||
         gDrawSelectedOnly || gExportRunning;
}

void Polyline(platform::Canvas& canvas, const std::vector<platform::Point>& pts, platform::ColourRef colour,
              int width) {
  canvas.SetPen(colour, width, platform::PenStyle::Solid);
  canvas.Polyline(pts);
}

void DrawHatch(platform::Canvas& canvas, const std::vector<platform::Point>& pts, int count, int S,
               int32_t colour, const std::string& hatchName, uint8_t outline, int32_t borderColour) {
  const auto border = static_cast<platform::ColourRef>(borderColour);
  if (gObjBackground && count >= 2) {
    const auto bg = static_cast<platform::ColourRef>(gObjBackgroundColour);
    canvas.SetPen(bg, 1, platform::PenStyle::Solid);
    canvas.SetBrushSolid(bg);
    canvas.Polygon(pts);
  }
  const bool always = HatchesAlwaysDrawn(canvas);
  if (!gShowHatches && !gOutlineHiddenHatches && !always) return;
  canvas.SetPen(border, S, platform::PenStyle::Solid);
  const TAreaBox box = BoxOf(pts);
  if (!((box.right - box.left > 2 && box.bottom - box.top > 2) || gDxfExportMode)) return;

  const TQZSchraffur& pattern = UsePattern(hatchName);
  const bool turned =
      gObjHatchAngle != 0 && &canvas != gHatchPreviewCanvas && !gDrawingHatchCatalogue;
  const int32_t turn = turned ? static_cast<int32_t>(std::clamp<int64_t>(
                                    platform::Round(gObjHatchAngle), -1 << 30, 1 << 30))
                              : 0;
  try {
    if (gShowHatches || always || gDxfExportMode) {
      // A turned area turns a copy: other threads may fill with the same pattern.
      if (turn == 0) {
        FillPolygonWithHatch(canvas, pattern, count, colour);
      } else {
        TQZSchraffur turnedPattern = pattern;
        for (THatchSubPattern& g : turnedPattern.SubPatterns) g.Angle += turn;
        FillPolygonWithHatch(canvas, turnedPattern, count, colour);
      }
    }
  } catch (...) {
    // a failing hatch leaves the rest of the area as it is
  }
  if (outline == 1) Polyline(canvas, pts, border, S);
}

// The texture tile of gObjTexture as a pattern brush; false when the
// drawing has no such texture.
bool TextureBrush(platform::Canvas& canvas) {
  const int index = gObjTexture - 1;
  if (index < 0 || index >= static_cast<int>(gTexturePictures.size())) return false;
  const QImage& picture = gTexturePictures[static_cast<size_t>(index)];
  if (picture.isNull() || picture.width() < 1 || picture.height() < 1) return false;
  const QSize size = TextureTileSize(picture.size(), gObjTextureSize, gRenderUnitsPerPixel,
                                     IsPrinterTarget(&canvas) && gLimitTextures64K);
  QImage tile = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .convertToFormat(QImage::Format_RGB32);
  for (int k = TextureQuarterTurns(gObjTextureValue); k > 0; --k) RotateBitmapClockwise(tile);
  canvas.SetBrushPattern(tile);
  return true;
}

void MixInto(platform::Canvas& canvas, const QImage& blendImage, int left, int top, int right, int bottom,
             uint8_t alpha, uint32_t keyRgb) {
  const QImage* blend = &blendImage;
  if (blend->isNull()) return;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, blend->width() - 1);
  bottom = std::min(bottom, blend->height() - 1);
  if (right < left || bottom < top) return;
  const int a = alpha, b = 255 - alpha;
  auto mix = [a, b](int over, int under) { return static_cast<int>(platform::Round((a * over + b * under) / 256.0)); };
  const QImage blendRgb = blend->format() == QImage::Format_RGB888 ? QImage() : blend->convertToFormat(QImage::Format_RGB888);
  const QImage& src = blendRgb.isNull() ? *blend : blendRgb;

  QImage* target = canvas.Image();
  const bool rows = target && (target->format() == QImage::Format_RGB32 ||
                               target->format() == QImage::Format_ARGB32 ||
                               target->format() == QImage::Format_ARGB32_Premultiplied);
  if (rows) {
    right = std::min(right, target->width() - 1);
    bottom = std::min(bottom, target->height() - 1);
  }
  for (int y = top; y <= bottom; ++y) {
    const uchar* s = src.constScanLine(y);
    QRgb* t = rows ? reinterpret_cast<QRgb*>(target->scanLine(y)) : nullptr;
    for (int x = left; x <= right; ++x) {
      const int r = s[3 * x], g = s[3 * x + 1], bl = s[3 * x + 2];
      if (((static_cast<uint32_t>(r) << 16) | (g << 8) | bl) == keyRgb) continue;
      if (rows) {
        const QRgb under = t[x];
        t[x] = qRgb(mix(r, qRed(under)), mix(g, qGreen(under)), mix(bl, qBlue(under)));
      } else {
        // Other devices: through the canvas; a pixel that cannot be read is left.
        const platform::ColourRef under = canvas.GetPixel(x, y);
        if (under == platform::kInvalidColour) continue;
        canvas.SetPixel(x, y, platform::MakeColour(static_cast<uint8_t>(mix(r, under & 0xFF)),
                                                   static_cast<uint8_t>(mix(g, (under >> 8) & 0xFF)),
                                                   static_cast<uint8_t>(mix(bl, (under >> 16) & 0xFF))));
      }
    }
  }
}

// The 32-bit picture an area is painted into before it goes to a device:
// every pixel it is not painted over stays 0 (fully transparent). Pictures
// up to kKeptPixels reuse one buffer of this thread, kept all 0 between
// areas; larger ones (rare: an area across much of the page) get their own.
class AreaPicture {
 public:
  static constexpr size_t kKeptPixels = size_t{1} << 20;

  // A picture of w x h pixels, all 0; null when the memory is not there.
  uint32_t* Take(int w, int h) {
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    own_.reset();
    if (n > kKeptPixels) {
      own_.reset(new (std::nothrow) uint32_t[n]());
      return own_.get();
    }
    if (kept_.size() < n) kept_.resize(std::max(n, std::min(kKeptPixels, kept_.size() * 2)));
    if (dirty_) std::fill(kept_.begin(), kept_.end(), 0u);
    dirty_ = true;  // until Done: an area that failed halfway may have left pixels
    return kept_.data();
  }
  // Done with the picture taken last; `clean`: its pixels are all 0 again.
  void Done(bool clean) {
    if (!own_) dirty_ = !clean;
    own_.reset();
  }

 private:
  std::vector<uint32_t> kept_;
  std::unique_ptr<uint32_t[]> own_;
  bool dirty_ = false;
};

// The bits of a byte in the opposite order.
constexpr std::array<uint8_t, 256> kBitsReversed = [] {
  std::array<uint8_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned r = 0;
    for (int i = 0; i < 8; ++i) r |= ((v >> i) & 1u) << (7 - i);
    t[v] = static_cast<uint8_t>(r);
  }
  return t;
}();

// Eight pixels of an area's picture, each 0 or `colour` (opaque): their
// painted ones (alpha bit set) as the bits of a byte, the first pixel in the
// top bit as one-bit pictures hold them. `other` collects bits that are
// set when a pixel holds another value (a pixel without its alpha bit must
// be 0, one with it must be the colour).
inline unsigned MaskByte(const uint32_t* p, uint32_t colour, uint32_t& other) {
#if defined(__SSE2__)
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
  const __m128i sa = _mm_srai_epi32(a, 31), sb = _mm_srai_epi32(b, 31);  // all 1s where painted
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
  const __m128i wrong = _mm_or_si128(_mm_xor_si128(a, _mm_and_si128(c, sa)), _mm_xor_si128(b, _mm_and_si128(c, sb)));
  other |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(wrong, _mm_setzero_si128())) ^ 0xFFFF);
  const __m128i flags = _mm_packs_epi16(_mm_packs_epi32(sa, sb), _mm_setzero_si128());
  return kBitsReversed[static_cast<unsigned>(_mm_movemask_epi8(flags)) & 0xFFu];
#else
  unsigned byte = 0;
  for (int i = 0; i < 8; ++i) {
    const uint32_t painted = p[i] >> 31;
    byte |= painted << (7 - i);
    other |= p[i] ^ (colour & (0u - painted));
  }
  return byte;
#endif
}

// The pixels (w x h, rows w apart) of an area's picture, painted in the
// opaque `colour`, with the pixels of `fill` (none when null) painted too
// though perhaps not written, as the set bits of a one-bit picture whose
// colour table makes 0 transparent and 1 the colour. Only the pixels beside
// the fill's spans are looked at; every pixel is set to 0 on the way. A null
// picture when a pixel looked at holds another value (then the pixels are
// left part cleared).
QImage OneColourMask(uint32_t* pixels, int w, int h, QRgb colour, const platform::PolygonRows* fill) {
  QImage mask(w, h, QImage::Format_Mono);
  if (mask.isNull()) return {};
  for (int y = 0; y < h; ++y) {
    uint32_t* const row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
    uchar* const out = mask.scanLine(y);
    std::fill(out, out + mask.bytesPerLine(), uchar{0});  // padding included: every byte defined
    uint32_t other = 0;
    // Pixels a..b-1 looked at, eight at a time where they fill a byte.
    // Pixel a alone, where the pixels do not fill a byte.
    auto lookOne = [&](int a) {
      const uint32_t painted = row[a] >> 31;
      other |= row[a] ^ (colour & (0u - painted));
      out[a >> 3] |= static_cast<uchar>(painted << (7 - (a & 7)));
    };
    auto look = [&](int a, const int b) {
      const int from = a;
      for (; a < b && (a & 7); ++a) lookOne(a);
      for (; a + 8 <= b; a += 8) out[a >> 3] = static_cast<uchar>(MaskByte(row + a, colour, other));
      for (; a < b; ++a) lookOne(a);
      std::fill(row + from, row + b, 0u);
    };
    // Pixels a..b-1 set without looking.
    auto set = [&](int a, const int b) {
      std::fill(row + a, row + b, 0u);
      for (; a < b && (a & 7); ++a) out[a >> 3] |= static_cast<uchar>(0x80u >> (a & 7));
      if (b - a >= 8) std::fill(out + (a >> 3), out + (b >> 3), uchar{0xFF});
      for (a = std::max(a, b & ~7); a < b; ++a) out[a >> 3] |= static_cast<uchar>(0x80u >> (a & 7));
    };
    int x = 0;
    if (fill)
      for (const auto *span = fill->RowBegin(y), *end = fill->RowEnd(y); span != end; ++span) {
        look(x, span->left);
        set(span->left, span->right);
        x = span->right;
      }
    look(x, w);
    if (other) return {};
  }
  mask.setColorTable({0u, colour});
  return mask;
}

// A transparent area on a device whose pixels cannot be read back (the
// printer): the area is painted into a bitmap of its visible box, which goes
// onto the device with the area's opacity and its key colour left out.
void DrawTransparentOnDevice(platform::Canvas& canvas, const std::vector<platform::Point>& pts, int S,
                             int32_t colour, uint8_t outline, int32_t borderColour, uint8_t alpha) {
  const TAreaBox box = BoxOf(pts);
  const int widen = outline == 1 && S > 1 ? S : 0;
  const int left = std::max(box.left - widen, 0), top = std::max(box.top - widen, 0);
  const int right = std::min(box.right + widen, canvas.Width() - 1);
  const int bottom = std::min(box.bottom + widen, canvas.Height() - 1);
  if (right < left || bottom < top) return;
  const int width = right - left + 1, height = bottom - top + 1;
  std::vector<platform::Point> shifted = pts;
  for (platform::Point& p : shifted) p = {p.x - left, p.y - top};
  // The area's outline, and its fill when `filled`, painted into the picture.
  auto paint = [&](QImage& picture, bool filled) {
    platform::Canvas bc(picture);
    if (outline == 1) bc.SetPen(static_cast<platform::ColourRef>(borderColour), S, platform::PenStyle::Solid);
    else bc.SetPen(static_cast<platform::ColourRef>(colour), 1, platform::PenStyle::Solid);
    if (filled) bc.SetBrushSolid(static_cast<platform::ColourRef>(colour));
    else bc.SetBrushClear();
    bc.Polygon(shifted);
  };
  // On the printer, an area of one colour (no border, or a border in the
  // fill's colour) goes as a one-bit picture of its shape in that colour: it
  // shows the very pixels of the 32-bit picture below at an eighth of a byte
  // each, and our PDF writer takes its bits as they are. The shape is
  // painted into a kept buffer whose other pixels are 0 rather than the key
  // colour, so nothing needs clearing. A colour that is the key colour itself
  // goes the general way, which leaves it out. Other devices (a vector
  // picture for the clipboard) keep the 32-bit picture they always had.
  const QRgb one = platform::ToQColor(static_cast<platform::ColourRef>(colour)).rgb();
  if (IsPrinterTarget(&canvas) && (outline != 1 || borderColour == colour) &&
      (one & 0xFFFFFF) != kKeyRgb) {
    static thread_local AreaPicture buffer;
    static thread_local platform::PolygonRowsScanner scanner;
    static thread_local platform::PolygonRows fill;
    if (uint32_t* pixels = buffer.Take(width, height)) {
      QImage picture(reinterpret_cast<uchar*>(pixels), width, height, width * 4, QImage::Format_ARGB32);
      // The canvas fills a 32-bit picture with just the spans its polygon
      // scanner gives: those are taken as they are, without painting or
      // looking at their pixels, and the canvas paints the outline alone.
      const bool fillApart = shifted.size() >= 3;
      if (fillApart)
        scanner.Scan(shifted.data(), shifted.size(), platform::FillMode::Alternate, {0, 0, width, height}, fill);
      paint(picture, !fillApart);
      const QImage mask = OneColourMask(pixels, width, height, one, fillApart ? &fill : nullptr);
      buffer.Done(!mask.isNull());
      if (!mask.isNull()) {
        canvas.DrawImageAlpha(left, top, right + 1, bottom + 1, mask, alpha, true);
        return;
      }
    }
  }
  // Painted in the very format that goes to the device (every pixel opaque
  // until the key colour is cleared), so that no converted copy is made.
  QImage picture(width, height, QImage::Format_ARGB32);
  if (picture.isNull()) return;
  picture.fill(QColor(254, 2, 253));
  paint(picture, true);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x)
      if ((row[x] & 0xFFFFFF) == kKeyRgb) row[x] = 0;
  }
  canvas.DrawImageAlpha(left, top, right + 1, bottom + 1, picture, alpha, true);
}

void DrawTransparent(platform::Canvas& canvas, const std::vector<platform::Point>& pts, int S, int32_t colour,
                     uint8_t outline, int32_t borderColour, uint8_t alpha) {
  if (!canvas.Image()) {
    DrawTransparentOnDevice(canvas, pts, S, colour, outline, borderColour, alpha);
    return;
  }
  // Without a blend bitmap of the renderer (a painter called on its own) a
  // bitmap the size of the canvas serves for this one area.
  std::unique_ptr<QImage> own;
  QImage* blend = gRenderBlendBitmap.get();
  if (!blend) {
    own = std::make_unique<QImage>(QSize(std::max(canvas.Width(), 1), std::max(canvas.Height(), 1)),
                                   QImage::Format_RGB888);
    blend = own.get();
  }
  const TAreaBox box = BoxOf(pts);
  {
    platform::Canvas bc(*blend);
    bc.SetClipRect(0, 0, blend->width() - 1, blend->height() - 1);
    bc.FillRect(box.left - 10, box.top - 10, box.right + 10, box.bottom + 10, kKeyColour);
    if (outline == 1) bc.SetPen(static_cast<platform::ColourRef>(borderColour), S, platform::PenStyle::Solid);
    else bc.SetPen(static_cast<platform::ColourRef>(colour), 1, platform::PenStyle::Solid);
    bc.SetBrushSolid(static_cast<platform::ColourRef>(colour));
    bc.Polygon(pts);
  }
  const int widen = outline == 1 && S > 1 ? S : 0;
  if (box.right + widen <= 0 || box.bottom + widen <= 0) return;
  MixInto(canvas, *blend, box.left - widen, box.top - widen, box.right + widen, box.bottom + widen, alpha, kKeyRgb);
}

void DrawFilled(platform::Canvas& canvas, const std::vector<platform::Point>& pts, int S, int32_t colour,
                uint8_t outline, int32_t borderColour, uint8_t alpha) {
  const bool textured = gObjTexture != 0;
  if (outline == 1) canvas.SetPen(static_cast<platform::ColourRef>(borderColour), S, platform::PenStyle::Solid);
  else canvas.SetPen(static_cast<platform::ColourRef>(colour), 1,
                     textured ? platform::PenStyle::Clear : platform::PenStyle::Solid);
  if (textured && TextureBrush(canvas)) {
    if (IsPrinterTarget(&canvas) && gLimitTextures64K) {
      const TAreaBox b = BoxOf(pts);
      const int widen = outline == 1 && S > 1 ? S : 0;
      canvas.Save();
      canvas.SetClipRegion(platform::Region::FromPolygon(pts, platform::FillMode::Alternate));
      canvas.FillRect(b.left - widen, b.top - widen, b.right + widen, b.bottom + widen);
      canvas.Restore();
    } else {
      canvas.Polygon(pts);
    }
    return;
  }
  if (textured && outline != 1) canvas.SetPenStyle(platform::PenStyle::Solid);  // no tile: a plain fill
  if (alpha == 0) {
    canvas.SetBrushSolid(static_cast<platform::ColourRef>(colour));
    canvas.Polygon(pts);
  } else {
    DrawTransparent(canvas, pts, S, colour, outline, borderColour, alpha);
  }
}

}  // namespace

const TQZSchraffur* HatchPatternCache() { return gCurrentPattern; }

bool HatchPatternReady(const std::string& name) {
  if (name == " ") return false;
  // Loaded and checked as the next area would, without becoming the pattern used last.
  TQZSchraffur* const last = gCurrentPattern;
  UsePattern(name);
  gCurrentPattern = last;
  return gPatterns[name].found;
}

void ForgetHatchPatterns() {
  gPatterns.clear();
  gCurrentPattern = nullptr;
  gFileReads = 0;
}

int HatchPatternFileReads() { return gFileReads; }

QSize TextureTileSize(QSize pictureSize, int sizePercent, double unitsPerPixel, bool printerLimit) {
  const int limit = printerLimit ? 147 : (gPlatformNT ? 4096 : 1536);
  const double w = unitsPerPixel > 0 ? 64.0 * sizePercent / 100.0 / unitsPerPixel : limit;
  const double width = std::clamp(static_cast<double>(platform::Round(std::min(w, 1.0e9))), 2.0, 1.0 * limit);
  const double h = pictureSize.width() > 0 ? width * pictureSize.height() / pictureSize.width() : width;
  const double height = std::clamp(static_cast<double>(platform::Round(h)), 2.0, 1.0 * limit);
  return QSize(static_cast<int>(width), static_cast<int>(height));
}

int TextureQuarterTurns(int rotation) {
  if (rotation == -90) rotation = 270;
  else if (rotation == -180) rotation = 180;
  else if (rotation == -270) rotation = 90;
  return (rotation > 0) + (rotation > 90) + (rotation > 180);
}

void RotateBitmapClockwise(QImage& bitmap) {
  const QImage old = bitmap.convertToFormat(QImage::Format_RGB32);
  const int w = old.width(), h = old.height();
  QImage turned(h, w, QImage::Format_RGB32);
  for (int y = 0; y < w; ++y) {
    auto* row = reinterpret_cast<QRgb*>(turned.scanLine(y));
    for (int x = 0; x < h; ++x) row[x] = reinterpret_cast<const QRgb*>(old.constScanLine(h - 1 - x))[y];
  }
  bitmap = turned;
}

void MixBlendBitmap(platform::Canvas& canvas, int left, int top, int right, int bottom, uint8_t alpha,
                    uint32_t keyRgb) {
  if (gRenderBlendBitmap) MixInto(canvas, *gRenderBlendBitmap, left, top, right, bottom, alpha, keyRgb);
}

void DrawHatchedArea(platform::Canvas& canvas, int count, int pen, int16_t lineStyle, int32_t colour,
                     const std::string& hatchName, uint8_t outline, int32_t borderColour, uint8_t alpha) {
  try {
    count = std::clamp(count, 0, static_cast<int>(kPointBufferSize));
    if (count < 1) return;
    // An area's list may come open (a filled curve ends where its curve
    // ends): the area painter closes it, so that the clipping and the fill
    // take the closing edge too.
    if (lineStyle <= 0 && count >= 2 && count < static_cast<int>(kPointBufferSize) &&
        (gPointX[count] != gPointX[1] || gPointY[count] != gPointY[1])) {
      ++count;
      gPointX[count] = gPointX[1];
      gPointY[count] = gPointY[1];
    }
    // Clip to the target with a margin, so that no border shows along the
    // visible edges of a shape that runs far outside.
    if (!gDrawingHatchCatalogue && !gDxfExportMode) {
      const bool preview = &canvas == gHatchPreviewCanvas;
      const double right = preview ? 250.0 : gRenderTargetWidth + 50.0;
      const double bottom = preview ? 250.0 : gRenderTargetHeight + 50.0;
      int clipped = 0;
      if (!ClipPolygonToRect(count, clipped, -50.0, -50.0, right, bottom)) return;
      count = clipped + 1;
    }
    if (count < 1) return;
    static thread_local std::vector<platform::Point> pts;
    pts.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
      pts[static_cast<size_t>(k)] = {AreaPx(gPointX[k + 1]), AreaPx(gPointY[k + 1])};
    const int S = std::max(gShowPenWidthsAndColours ? gPenPixelWidths[ClampPenIndex(pen)] : 1, 1);

    if (lineStyle > 0) {
      Polyline(canvas, pts, static_cast<platform::ColourRef>(colour), S);
    } else if (lineStyle < 0 && !hatchName.empty()) {
      DrawHatch(canvas, pts, count, S, colour, hatchName, outline, borderColour);
    } else if (count >= 2) {
      DrawFilled(canvas, pts, S, colour, outline, borderColour, alpha);
    }
    canvas.SetPenStyle(platform::PenStyle::Solid);
  } catch (...) {
    // A failing area is left out; the walk goes on.
  }
}
