// The GDI-like canvas over QPainter.
//
// Every figure is drawn in two passes, fill and then frame, by two small
// drawing functions. In Copy mode they paint straight onto the device. In
// Xor and NotXor mode on a 32-bit image they paint onto a transparent mask
// of the figure's box, and the covered pixels are then combined with the
// image once each; that is how GDI's raster operations behave and why a
// figure drawn twice vanishes without a trace.
//
// One-pixel pens on images are rasterised here (Bresenham, the last pixel
// left out, dash patterns counted per pixel as GDI's cosmetic pens do);
// QPainter's own thin lines leave out whichever end comes last in its
// drawing direction, not the end of the line. In Copy and White mode on
// 32-bit images these pixels are written straight into the scan lines (the
// renderer draws every dash of every line this way), and so are solid lines
// in Xor and NotXor mode, each pixel combined once; elsewhere they go to
// QPainter::drawPoints. Both give the same pixels. Wider solid pens in Copy
// and White mode on 32-bit images are filled here too, as the union of one
// capsule per segment (the shape QPainter fills for a round-capped,
// round-joined stroke) and without the cost of QPainter's stroker.
//
// Writing into the image while the painter is active on it is safe: the
// painter's raster engine draws synchronously into the image's own buffer,
// which QPainter::begin has already detached (a QImage copied while painting
// is active gets a deep copy), so the pointer taken right after begin is the
// very buffer the painter draws into, and each call's pixels land in order.
#include "platform/canvas.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/parallelogram.h"
#include "platform/pdfdevice.h"

namespace platform {

QColor ToQColor(ColourRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

ColourRef FromQColor(const QColor& c) {
  return MakeColour(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

struct Canvas::State {
  ColourRef penColour = 0;
  int penWidth = 1;
  PenStyle penStyle = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
  BrushStyle brushStyle = BrushStyle::Solid;
  ColourRef brushColour = 0xFFFFFF;
  HatchStyle hatch = HatchStyle::Horizontal;
  QImage pattern;
  FillMode fill = FillMode::Alternate;
  BkMode bkMode = BkMode::Opaque;
  ColourRef bkColour = 0xFFFFFF;
  ColourRef textColour = 0;
  FontSpec font;
  Point pos;
  int64_t styleStep = 0;  // position in the dash pattern of a one-pixel pen
  std::optional<QRegion> clip;
};

namespace {

using DrawFn = std::function<void(QPainter&)>;

// Dash patterns of GDI's one-pixel pens, in pixels: on, off, on, off...
const std::vector<int>& DashPattern(PenStyle style) {
  static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dashDot;
    case PenStyle::DashDotDot: return dashDotDot;
    default: return solid;
  }
}

// The dash pattern of a styled one-pixel pen spelt out per pixel: on[k] for
// the pixel k steps into the pattern.
struct DashMask {
  int total = 0;
  uint8_t on[24] = {};
};

const DashMask* DashMaskOf(PenStyle style) {
  static const auto masks = [] {
    std::array<DashMask, 6> m{};
    for (int s = 0; s < 6; ++s) {
      int k = 0;
      const auto& pattern = DashPattern(static_cast<PenStyle>(s));
      for (size_t i = 0; i < pattern.size(); ++i)
        for (int j = 0; j < pattern[i]; ++j) m[s].on[k++] = i % 2 == 0;
      m[s].total = k;
    }
    return m;
  }();
  const DashMask& m = masks[static_cast<int>(style)];
  return m.total > 0 ? &m : nullptr;
}

bool IsOn(const std::vector<int>& pattern, int total, int64_t step) {
  int pos = static_cast<int>(step % total);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pos < pattern[i]) return i % 2 == 0;
    pos -= pattern[i];
  }
  return true;
}

constexpr Qt::BrushStyle kHatch[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};

// Sets n pixels (n > 0) to the value, four at a time with the last four
// ending exactly at the span's end (overlapping the ones before): the short
// spans of a polygon's rows end without a pixel-by-pixel tail.
inline void FillSpan(uint32_t* p, int n, uint32_t value) {
  if (n < 4) {
    for (int i = 0; i < n; ++i) p[i] = value;
    return;
  }
  const uint32_t quad[4] = {value, value, value, value};
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(p + i, quad, sizeof quad);
    std::memcpy(p + i + 4, quad, sizeof quad);
  }
  if (i + 4 <= n) {
    std::memcpy(p + i, quad, sizeof quad);
    i += 4;
  }
  if (i < n) std::memcpy(p + n - 4, quad, sizeof quad);
}

// The n pixels of a one-pixel line from p (the end pixel left out): a major
// step each, and a minor step whenever the doubled remainder, starting at n,
// reaches 2n (ThinSegment's rounding), walked by pointer.
template <typename Int>
inline void WalkSolidLine(uint32_t* p, Int n, Int dMinor, qsizetype stepMajor, qsizetype stepMinor, uint32_t fg) {
  const Int twoMajor = 2 * n, twoMinor = 2 * dMinor;
  Int rem = n;
  for (Int i = 0; i < n; ++i) {
    *p = fg;
    p += stepMajor;
    rem += twoMinor;
    if (rem >= twoMajor) {
      rem -= twoMajor;
      p += stepMinor;
    }
  }
}

// WalkSolidLine for a line of 1..kShortLine pixels, without a branch: the
// outlines of finely sampled curves are made of such short lines, whose
// varying lengths and slopes make the loop above mispredict its ends and its
// minor steps, and whose remainder chain makes each pixel wait for the one
// before. Here pixel i lies kShortSteps[n][dMinor][i] = {major, minor} steps
// from the first (worked out by that very rule), each pixel on its own; the
// walk takes kShortLine pixels whatever n is: from pixel n on it takes the
// last pixel again.
constexpr int kShortLine = 8;
struct ShortStep {
  uint8_t major, minor;
};
constexpr auto kShortSteps = [] {
  std::array<std::array<std::array<ShortStep, kShortLine>, kShortLine + 1>, kShortLine + 1> steps{};
  for (int n = 1; n <= kShortLine; ++n)
    for (int d = 0; d <= n; ++d) {
      int rem = n, minor = 0;
      for (int i = 0; i < kShortLine; ++i) {
        steps[n][d][i] = {static_cast<uint8_t>(std::min(i, n - 1)), static_cast<uint8_t>(minor)};
        if (i + 1 >= n) continue;  // past the line: the last pixel again
        rem += 2 * d;
        if (rem >= 2 * n) {
          rem -= 2 * n;
          ++minor;
        }
      }
    }
  return steps;
}();
inline void WalkShortSolidLine(uint32_t* p, int n, int dMinor, qsizetype stepMajor, qsizetype stepMinor,
                               uint32_t fg) {
  const std::array<ShortStep, kShortLine>& steps = kShortSteps[n][dMinor];
  for (int i = 0; i < kShortLine; ++i) p[steps[i].major * stepMajor + steps[i].minor * stepMinor] = fg;
}

// The 32-bit pixel of a colour, as ToQColor(c).rgb() gives it.
uint32_t OpaqueRgb(ColourRef c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

bool Is32Bit(const QImage& img) {
  const auto f = img.format();
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// Points as QPoints; short lists (every dash) without the heap.
class QPointList {
 public:
  QPointList(const Point* pts, size_t n) : n_(n) {
    if (n > std::size(local_)) {
      many_.resize(n);
      q_ = many_.data();
    }
    for (size_t i = 0; i < n; ++i) q_[i] = QPoint(pts[i].x, pts[i].y);
  }
  QPointList(const QPointList&) = delete;
  QPointList& operator=(const QPointList&) = delete;
  const QPoint* Data() const { return q_; }
  int Size() const { return static_cast<int>(n_); }

 private:
  QPoint local_[16];
  std::vector<QPoint> many_;
  QPoint* q_ = local_;
  size_t n_;
};

// The angle of a radial in Qt's terms: degrees counter-clockwise on screen,
// as the ellipse parameter, so that the arc ends exactly on the radial.
double RadialAngle(const QRectF& box, int x, int y) {
  const double rx = box.width() / 2, ry = box.height() / 2;
  const double dx = x - box.center().x(), dy = box.center().y() - y;
  return std::atan2(ry > 0 ? dy / ry : dy, rx > 0 ? dx / rx : dx) * 180.0 / M_PI;
}

// A font description without its escapement, which does not change the font.
struct SameFont {
  bool operator()(const FontSpec& a, const FontSpec& b) const {
    return a.height == b.height && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut && a.face == b.face;
  }
};
struct FontHash {
  size_t operator()(const FontSpec& f) const {
    const size_t flags = static_cast<size_t>(f.italic) | (static_cast<size_t>(f.underline) << 1) |
                         (static_cast<size_t>(f.strikeOut) << 2);
    return std::hash<std::string>()(f.face) ^ (static_cast<size_t>(static_cast<uint32_t>(f.height)) * 0x9E3779B1u) ^
           (static_cast<size_t>(f.weight) << 20) ^ (flags << 30);
  }
};

// Keeps the values of the keys used last: beyond its capacity the value
// unused longest goes, one at a time.
template <class Key, class Value, class Hash, class Equal>
class RecentlyUsed {
 public:
  explicit RecentlyUsed(size_t capacity) : capacity_(capacity) {}
  // The value of the key, made by make() when it is not kept.
  template <class Make>
  Value& Get(const Key& key, const Make& make) {
    const auto known = index_.find(key);
    if (known != index_.end()) {
      items_.splice(items_.begin(), items_, known->second);
      return items_.front().second;
    }
    if (items_.size() >= capacity_) {
      index_.erase(items_.back().first);
      items_.pop_back();
    }
    items_.emplace_front(key, make());
    index_.emplace(items_.front().first, items_.begin());
    return items_.front().second;
  }
  void Clear() {
    index_.clear();
    items_.clear();
  }

 private:
  using Items = std::list<std::pair<Key, Value>>;
  size_t capacity_;
  Items items_;
  std::unordered_map<Key, typename Items::iterator, Hash, Equal> index_;
};

struct DeviceFontKey {
  FontSpec font;
  int dpi = 0;
};
struct DeviceFontHash {
  size_t operator()(const DeviceFontKey& k) const { return FontHash()(k.font) ^ (static_cast<size_t>(k.dpi) << 40); }
};
struct SameDeviceFont {
  bool operator()(const DeviceFontKey& a, const DeviceFontKey& b) const {
    return a.dpi == b.dpi && SameFont()(a.font, b.font);
  }
};

// What this thread learned of the texts in one font on devices of one
// resolution: their advances and their letters laid out as glyph runs. A
// drawing's views show the same values and words redraw after redraw, each
// redraw through canvases of its own: a text measured or laid out once is
// not shaped again (shaping takes a lock all threads share). The lock is for
// a canvas that goes on on another thread than the one it measured on first.
struct KnownTexts {
  // Beyond these, the texts known are forgotten. A label laid out takes
  // about 600 bytes, its advance a tenth of that: a thread keeps a few
  // megabytes per font, as many as the drawing's labels need.
  static constexpr size_t kMostAdvances = 16384, kMostShapes = 4096;
  struct Shape {
    QList<QGlyphRun> runs;  // with the line's ascent
    double ascent = 0;
  };
  std::mutex lock;
  ByText<int> advances;
  ByText<Shape> shapes;
  int AdvanceOf(std::string_view utf8, const QFontMetrics& metrics) {
    const std::lock_guard<std::mutex> hold(lock);
    return KnownOrMeasured(advances, kMostAdvances, utf8,
                           [&] { return metrics.horizontalAdvance(QString::fromUtf8(utf8)); });
  }
  // The one-line text laid out in the font as drawText lays it out.
  Shape ShapeOf(std::string_view utf8, const QFont& font, QPaintDevice* device) {
    const std::lock_guard<std::mutex> hold(lock);
    return KnownOrMeasured(shapes, kMostShapes, utf8, [&] {
      Shape shape;
      QTextLayout layout(QString::fromUtf8(utf8), font, device);
      QTextOption option;
      option.setWrapMode(QTextOption::NoWrap);
      option.setTextDirection(Qt::LeftToRight);  // as drawText
      layout.setTextOption(option);
      layout.beginLayout();
      QTextLine line = layout.createLine();
      layout.endLayout();
      if (line.isValid()) {
        shape.runs = layout.glyphRuns();
        shape.ascent = line.ascent();
      }
      return shape;
    });
  }
};

// The texts this thread measured and laid out, for the fonts it did so in last.
thread_local RecentlyUsed<DeviceFontKey, std::shared_ptr<KnownTexts>, DeviceFontHash, SameDeviceFont> tKnownTexts{8};

std::shared_ptr<KnownTexts> KnownTextsOf(const FontSpec& font, const QPaintDevice& device) {
  return tKnownTexts.Get({font, device.logicalDpiY()}, [] { return std::make_shared<KnownTexts>(); });
}

// The fonts this thread drew with last, made for devices of their
// resolution. Every redraw paints through a canvas of its own; a font kept
// here keeps what Qt built for it (its font engine, found by a costly search
// through the system's fonts), so that the next canvas finds it ready.
thread_local RecentlyUsed<DeviceFontKey, QFont, DeviceFontHash, SameDeviceFont> tDeviceFonts{512};

// The main thread's kept fonts and laid-out texts go before the font system
// does.
void ForgetMainThreadFonts() {
  tKnownTexts.Clear();
  tDeviceFonts.Clear();
}

QFont DeviceFont(const FontSpec& font, const QPaintDevice& device) {
  static const bool registered = [] {
    qAddPostRoutine(ForgetMainThreadFonts);
    return true;
  }();
  (void)registered;
  return tDeviceFonts.Get({font, device.logicalDpiY()}, [&] { return QFont(MakeFont(font), &device); });
}

}  // namespace

struct Canvas::Impl {
  QImage* image = nullptr;  // null when painting on another device
  QPaintDevice* device = nullptr;
  bool keepsCurves = false;  // painting on our PDF writer
  QPainterPath curves;        // the curves of PolyBezier, its memory kept
  QPainter painter;
  State st;
  std::vector<State> saved;
  // The rows a band of a parallel draw may touch; every clip is cut to them.
  std::optional<QRegion> bandRows;
  // Texts are drawn as the boxes their letters may reach (see DrawTextsAsBoxes).
  bool textsAsBoxes = false;
  // The image's pixels while the painter is active on a 32-bit image; null
  // otherwise. Lines in Copy and White mode are written here.
  uchar* bits = nullptr;
  qsizetype bytesPerLine = 0;
  // The pen and background brush last made, kept so that a run of strokes
  // in one pen does not build them anew for every call.
  mutable QPen pen;
  mutable bool penMade = false;
  mutable ColourRef penColourMade = 0;
  mutable int penWidthMade = 0;
  mutable PenStyle penStyleMade = PenStyle::Solid;
  mutable QBrush bkBrush;
  // The pen texts are drawn with, kept so that a run of texts in one colour
  // hands the painter the pen it already holds.
  QPen textPen{QColor(Qt::black)};
  mutable ColourRef bkColourMade = kInvalidColour;
  // The fonts of the texts drawn so far, with their metrics on this device,
  // so that a drawing full of texts builds each font once; a drawing of
  // texts of more sizes than are kept drops the font unused longest.
  struct FontEntry {
    QFont font;
    std::unique_ptr<QFontMetrics> metrics;
    // The metrics' ascent and descent, which Qt finds anew on every call.
    int ascent = 0;
    int descent = 0;
    std::shared_ptr<KnownTexts> known;  // this thread's, when the font was made
    // From the font's pixels to the device's: 1, or for large letters the
    // scale of the one size they are drawn in.
    double scale = 1.0;
    int Advance(std::string_view utf8) const { return known->AdvanceOf(utf8, *metrics); }
    int Height() const { return ascent + descent; }
    // Advance and height on the device.
    int DeviceAdvance(std::string_view utf8) const { return static_cast<int>(std::lround(Advance(utf8) * scale)); }
    int DeviceHeight() const { return static_cast<int>(std::lround(Height() * scale)); }
  };
  mutable RecentlyUsed<FontSpec, FontEntry, FontHash, SameFont> fonts{256};
  // Letters of this em size and above Qt draws as outlines, which scale
  // exactly (it keeps pictures of letters only below it). Such texts are
  // drawn in a font of their face and style at one size and scaled, so that
  // texts in many large sizes (a print, a close zoom, a metafile) load one
  // font per face and style, not one per size.
  static constexpr int kOutlineEm = 64;
  static constexpr int kScaledEm = 1000;
  const FontEntry& FontFor(const FontSpec& fontSpec) const {
    return fonts.Get(fontSpec, [&] {
      FontSpec key = fontSpec;
      key.escapement = 0;
      double scale = 1.0;
      const int em = MakeFont(key).pixelSize();
      if (em >= kOutlineEm) {
        scale = static_cast<double>(em) / kScaledEm;
        key.height = -kScaledEm;
      }
      const QFont font = DeviceFont(key, *device);
      auto metrics = std::make_unique<QFontMetrics>(font, device);
      const int ascent = metrics->ascent(), descent = metrics->descent();
      return FontEntry{font, std::move(metrics), ascent, descent, KnownTextsOf(key, *device), scale};
    });
  }

  bool Raster() const { return image != nullptr; }

  // Right after QPainter::begin: the buffer the painter draws into.
  void TakeBits() {
    if (!image || !painter.isActive() || !Is32Bit(*image)) return;
    bits = image->bits();  // already detached by begin: no copy is made
    bytesPerLine = image->bytesPerLine();
  }
  bool RealRop() const { return image && Is32Bit(*image); }

  ColourRef Effective(ColourRef c) const { return st.mode == PenMode::White ? 0xFFFFFF : c; }
  bool HasPen() const { return st.penStyle != PenStyle::Clear; }
  bool ThinPen() const { return st.penWidth <= 1; }
  bool HasBrush() const { return st.brushStyle != BrushStyle::Clear; }
  // One-pixel lines go straight into the image (the caller checks the pen).
  bool Direct() const {
    if (!bits || !ThinPen()) return false;
    if (st.mode == PenMode::Copy || st.mode == PenMode::White) return true;
    // Solid inverting lines (rubber bands, previews) combine each pixel of
    // the line with the image once, as the mask of CombineOnImage does.
    return (st.mode == PenMode::Xor || st.mode == PenMode::NotXor) && st.penStyle == PenStyle::Solid;
  }

  // MakePen, made again only when the pen has changed.
  const QPen& Pen() const {
    const ColourRef colour = Effective(st.penColour);
    const int width = ThinPen() ? 1 : st.penWidth;
    if (!penMade || colour != penColourMade || width != penWidthMade || st.penStyle != penStyleMade) {
      pen = MakePen();
      penMade = true;
      penColourMade = colour;
      penWidthMade = width;
      penStyleMade = st.penStyle;
    }
    return pen;
  }

  QPen MakePen() const {
    if (!HasPen()) return QPen(Qt::NoPen);
    QPen qpen(ToQColor(Effective(st.penColour)));
    if (ThinPen()) {
      qpen.setWidth(1);
      qpen.setCosmetic(true);
      qpen.setCapStyle(Qt::FlatCap);
      qpen.setJoinStyle(Qt::MiterJoin);
      const auto& dash = DashPattern(st.penStyle);
      if (!dash.empty()) qpen.setDashPattern(QList<qreal>(dash.begin(), dash.end()));
    } else {
      qpen.setWidth(st.penWidth);
      qpen.setCapStyle(Qt::RoundCap);
      qpen.setJoinStyle(Qt::RoundJoin);
    }
    return qpen;
  }

  QBrush MakeBrush() const {
    const QColor colour = ToQColor(Effective(st.brushColour));
    switch (st.brushStyle) {
      case BrushStyle::Clear: return QBrush(Qt::NoBrush);
      case BrushStyle::Solid: return QBrush(colour);
      case BrushStyle::Hatch: return QBrush(colour, kHatch[static_cast<int>(st.hatch)]);
      case BrushStyle::Pattern: {
        if (st.pattern.isNull()) return QBrush(colour);
        if (st.pattern.depth() != 1) return QBrush(st.pattern);
        QImage tile(st.pattern.size(), QImage::Format_RGB32);
        const QRgb fg = ToQColor(st.textColour).rgb(), bg = ToQColor(st.bkColour).rgb();
        for (int y = 0; y < tile.height(); ++y)
          for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, st.pattern.pixelIndex(x, y) ? bg : fg);
        return QBrush(tile);
      }
    }
    return QBrush(colour);
  }

  void SetBackground(QPainter& p) const {
    p.setBackgroundMode(st.bkMode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    if (bkColourMade != st.bkColour) {
      bkBrush = QBrush(ToQColor(st.bkColour));
      bkColourMade = st.bkColour;
    }
    p.setBackground(bkBrush);
  }

  // --- one-pixel pen straight into a 32-bit image -------------------------
  // What a direct line may write: the pixels within left..right-1 and
  // top..bottom-1 (the image and the clip's bounds) and, for a clip of more
  // than one rectangle, within the region.
  struct DirectLine {
    int left = 0, top = 0, right = 0, bottom = 0;
    const QRegion* region = nullptr;
    uint32_t fg = 0, bg = 0;
    const DashMask* dash = nullptr;  // null for a solid pen
    bool opaque = false;
    // 0 the pixels are written, 1 combined by XOR, 2 by NOT XOR.
    int rop = 0;
    // When set, the pixels are noted here (y * width + x) instead.
    std::vector<int64_t>* collect = nullptr;
  };
  static constexpr unsigned kPen = 1, kGaps = 2;

  DirectLine MakeDirectLine() const {
    DirectLine L;
    L.right = image->width();
    L.bottom = image->height();
    if (st.clip) {
      const QRect b = st.clip->boundingRect();
      L.left = std::max(L.left, b.left());
      L.top = std::max(L.top, b.top());
      L.right = std::min(L.right, b.right() + 1);
      L.bottom = std::min(L.bottom, b.bottom() + 1);
      if (st.clip->rectCount() > 1) L.region = &*st.clip;
    }
    L.fg = OpaqueRgb(Effective(st.penColour));
    L.bg = OpaqueRgb(st.bkColour);
    L.dash = DashMaskOf(st.penStyle);
    L.opaque = st.bkMode == BkMode::Opaque;
    L.rop = st.mode == PenMode::Xor ? 1 : st.mode == PenMode::NotXor ? 2 : 0;
    return L;
  }

  // The pixels of ThinSegment, written: those of the pen when `which` has
  // kPen, those of the opaque gaps when it has kGaps. Returns the position in
  // the dash pattern after the line.
  int64_t DirectSegment(Point a, Point b, int64_t step, const DirectLine& L, unsigned which) const {
    const int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    const int64_t n = std::max(dx, dy);
    if (n == 0) return step;
    const bool xMajor = dx >= dy;
    const int64_t sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    const int64_t majorStart = xMajor ? a.x : a.y, sMajor = xMajor ? sx : sy;
    const int64_t minorStart = xMajor ? a.y : a.x, sMinor = xMajor ? sy : sx;
    const int64_t dMinor = xMajor ? dy : dx;
    if (!L.dash && L.rop == 0 && !L.region && !L.collect && a.x >= L.left && a.x < L.right && b.x >= L.left &&
        b.x < L.right && a.y >= L.top && a.y < L.bottom && b.y >= L.top && b.y < L.bottom) {
      // A solid line within the box (the most of them): every pixel shows
      // and is written, walked by pointer with the same rounding as below.
      if ((which & kPen) == 0) return step + n;
      // The scan lines of 32-bit images are whole pixels long.
      const qsizetype stride = static_cast<qsizetype>(static_cast<size_t>(bytesPerLine) >> 2);
      const qsizetype stepMajor = xMajor ? sMajor : sMajor * stride, stepMinor = xMajor ? sMinor * stride : sMinor;
      uint32_t* p = reinterpret_cast<uint32_t*>(bits + qsizetype(a.y) * bytesPerLine) + a.x;
      WalkSolidLine(p, n, dMinor, stepMajor, stepMinor, L.fg);
      return step + n;
    }
    const int64_t majorLo = xMajor ? L.left : L.top, majorHi = xMajor ? L.right : L.bottom;
    const int64_t minorLo = xMajor ? L.top : L.left, minorHi = xMajor ? L.bottom : L.right;
    // The steps whose major coordinate lies within the box: [i0, i1).
    int64_t i0 = 0, i1 = n;
    if (sMajor > 0) {
      i0 = std::max(i0, majorLo - majorStart);
      i1 = std::min(i1, majorHi - majorStart);
    } else {
      i0 = std::max(i0, majorStart - majorHi + 1);
      i1 = std::min(i1, majorStart - majorLo + 1);
    }
    if (i0 >= i1 || minorLo >= minorHi) return step + n;
    // The minor offset at step i is floor((2 i dMinor + n) / 2n), the same
    // rounding as ThinSegment; it is carried as quotient and remainder.
    const int64_t twoMajor = 2 * n, twoMinor = 2 * dMinor;
    // A line that starts inside the box (the most of them) starts at
    // quotient 0 and remainder n; 128 bits are needed only for far-off
    // starts.
    int64_t rem = n, offset = 0;
    if (i0 != 0) {
      if (i0 < (int64_t(1) << 30) && dMinor < (int64_t(1) << 31)) {
        const int64_t start = 2 * i0 * dMinor + n;
        rem = start % twoMajor, offset = start / twoMajor;
      } else {
        const __int128 start = __int128(2) * i0 * dMinor + n;
        rem = static_cast<int64_t>(start % twoMajor), offset = static_cast<int64_t>(start / twoMajor);
      }
    }
    int64_t major = majorStart + sMajor * i0;
    int64_t minor = minorStart + sMinor * offset;
    int pos = L.dash ? static_cast<int>((step + i0) % L.dash->total) : 0;
    const bool drawOn = (which & kPen) != 0, gaps = (which & kGaps) != 0 && L.opaque && L.dash;
    for (int64_t i = i0; i < i1; ++i) {
      if (minor >= minorLo && minor < minorHi) {
        const bool on = !L.dash || L.dash->on[pos];
        if (on ? drawOn : gaps) {
          const int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
          if (!L.region || L.region->contains(QPoint(x, y))) {
            if (L.collect)
              L.collect->push_back(int64_t(y) * image->width() + x);
            else
              WriteDirect(x, y, on ? L.fg : L.bg, L.rop);
          }
        }
      } else if (sMinor > 0 ? minor >= minorHi : minor < minorLo) {
        break;  // gone past the box for good
      }
      major += sMajor;
      rem += twoMinor;
      if (rem >= twoMajor) {
        rem -= twoMajor;
        minor += sMinor;
      }
      if (L.dash && ++pos == L.dash->total) pos = 0;
    }
    return step + n;
  }

  void WriteDirect(int x, int y, uint32_t value, int rop) const {
    uint32_t& d = reinterpret_cast<uint32_t*>(bits + y * bytesPerLine)[x];
    if (rop == 0)
      d = value;
    else if (rop == 1)
      d = (d & 0xFF000000u) | ((d ^ value) & 0xFFFFFFu);
    else
      d = (d & 0xFF000000u) | (~(d ^ value) & 0xFFFFFFu);
  }

  // A one-pixel polyline (closed: back to its first point) straight into the
  // image, continuing the dash pattern from st.styleStep. QPainter would draw
  // the gaps of the whole call first and the pen over them; so does this.
  void DirectPolyline(const Point* pts, size_t n, bool closed) {
    DirectLine L = MakeDirectLine();
    const size_t segments = closed ? n : n - 1;
    auto end = [&](size_t k) { return pts[k + 1 < n ? k + 1 : 0]; };
    if (L.rop != 0 && segments > 1) {
      // An inverting polyline combines each pixel once, also where it
      // crosses or runs back over itself (the pen is solid: no gaps).
      std::vector<int64_t> pixels;
      L.collect = &pixels;
      for (size_t k = 0; k < segments; ++k)
        st.styleStep = DirectSegment(pts[k], end(k), st.styleStep, L, kPen);
      std::sort(pixels.begin(), pixels.end());
      pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
      const int w = image->width();
      for (int64_t p : pixels) WriteDirect(static_cast<int>(p % w), static_cast<int>(p / w), L.fg, L.rop);
      return;
    }
    if (L.dash && L.opaque && segments > 1) {
      int64_t step = st.styleStep;
      for (size_t k = 0; k < segments; ++k) step = DirectSegment(pts[k], end(k), step, L, kGaps);
      for (size_t k = 0; k < segments; ++k) st.styleStep = DirectSegment(pts[k], end(k), st.styleStep, L, kPen);
    } else if (SolidInside(pts, n, L)) {
      st.styleStep += SolidPolylineInside(pts, n, closed, L.fg);
    } else {
      for (size_t k = 0; k < segments; ++k)
        st.styleStep = DirectSegment(pts[k], end(k), st.styleStep, L, kPen | kGaps);
    }
  }

  // Whether the polyline is solid, written (not combined), unclipped by a
  // region and has every point inside the box: then every pixel shows.
  static bool SolidInside(const Point* pts, size_t n, const DirectLine& L) {
    if (L.dash || L.rop != 0 || L.region || L.collect) return false;
    for (size_t k = 0; k < n; ++k)
      if (pts[k].x < L.left || pts[k].x >= L.right || pts[k].y < L.top || pts[k].y >= L.bottom) return false;
    return true;
  }

  // The pixels of DirectSegment for each segment of a polyline that
  // SolidInside accepts, without its tests per segment (a filled curve's
  // frame has many short segments). Returns the pixels stepped, as the
  // segments' dash positions add up.
  int64_t SolidPolylineInside(const Point* pts, size_t n, bool closed, uint32_t fg) const {
    const size_t segments = closed ? n : n - 1;
    const qsizetype stride = static_cast<qsizetype>(static_cast<size_t>(bytesPerLine) >> 2);
    auto* origin = reinterpret_cast<uint32_t*>(bits);
    int64_t stepped = 0;
    for (size_t k = 0; k < segments; ++k) {
      const Point a = pts[k], b = pts[k + 1 < n ? k + 1 : 0];
      const int dx = b.x - a.x, dy = b.y - a.y;  // within the image: no overflow
      const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
      const int count = std::max(adx, ady);
      if (count == 0) continue;
      stepped += count;
      const bool xMajor = adx >= ady;
      const qsizetype sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? stride : -stride;
      const qsizetype stepMajor = xMajor ? sx : sy, stepMinor = xMajor ? sy : sx;
      uint32_t* p = origin + qsizetype(a.y) * stride + a.x;
      if (count <= kShortLine) WalkShortSolidLine(p, count, xMajor ? ady : adx, stepMajor, stepMinor, fg);
      else WalkSolidLine(p, count, xMajor ? ady : adx, stepMajor, stepMinor, fg);
    }
    return stepped;
  }

  // --- solid fills straight into a 32-bit image ------------------------------
  // A solid brush in Copy or White mode covers each pixel of the figure's
  // region with one opaque colour: the rows of the region are written into
  // the scan lines, as QPainter would fill its rectangles. A clip of more
  // than one rectangle leaves the fill to QPainter.
  bool DirectFill() const {
    return bits && painter.isActive() && st.brushStyle == BrushStyle::Solid &&
           (st.mode == PenMode::Copy || st.mode == PenMode::White) &&
           (!st.clip || st.clip->rectCount() <= 1);
  }

  // The polygon's rows are scanned into spans and written; only the rows
  // and columns that can show are scanned. The buffers are kept for the next
  // polygon.
  PolygonRowsScanner rowsScanner;
  PolygonRows fillRows;

  // The pixels a direct fill of the polygon covers, into rows (one span a
  // row where the outline allows, when oneSpanARow).
  void DirectFillRows(const Point* pts, size_t count, FillMode mode, PolygonRows& rows, bool oneSpanARow = false) {
    rows.top = rows.bottom = 0;
    rows.first.assign(1, 0);
    int left = 0, top = 0, right = image->width(), bottom = image->height();
    if (st.clip) {
      if (st.clip->isEmpty()) return;
      const QRect b = st.clip->boundingRect();
      left = std::max(left, b.left());
      top = std::max(top, b.top());
      right = std::min(right, b.right() + 1);
      bottom = std::min(bottom, b.bottom() + 1);
    }
    if (left >= right || top >= bottom || count < 3) return;
    rowsScanner.Scan(pts, count, mode, {left, top, right, bottom}, rows, oneSpanARow);  // beyond the limits: no rows
  }

  void WriteRows(const PolygonRows& rows, uint32_t value) const {
    for (int y = rows.top; y < rows.bottom; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * bytesPerLine);
      for (const PolygonRows::Span *s = rows.RowBegin(y), *e = rows.RowEnd(y); s != e; ++s)
        FillSpan(row + s->left, s->right - s->left, value);
    }
  }

  void DirectFillPolygon(const Point* pts, size_t count, FillMode mode) {
    DirectFillRows(pts, count, mode, fillRows);
    WriteRows(fillRows, OpaqueRgb(Effective(st.brushColour)));
  }

  // --- a run of overlaid polygons ------------------------------------------
  // In a run, a polygon filled and framed straight into the image is held
  // back until the next one comes, and then its fill is painted only where
  // the next one's fill does not go, since the next one paints over those
  // pixels anyway; its frame is painted whole. That is exact: a pixel ends in
  // the colour of the last polygon that covers it, which paints it because
  // the one after it does not fill it, and every pixel a polygon paints it
  // covers. A run of steps that each lie mostly over the one before (a
  // gradient shrinking towards its centre) thus writes most pixels of its
  // fills once instead of once per step.
  bool overlaidRun = false;
  struct HeldPolygon {
    bool valid = false;
    PolygonRows rows;
    std::vector<Point> points;
    bool frame = false;
    DirectLine line;
    uint32_t fill = 0;
  } held;
  PolygonRows incomingRows;

  // Whether Polygon would fill straight into the image and frame with a
  // solid one-pixel pen straight into it, or not frame at all.
  bool Overlayable() const {
    if (!DirectFill()) return false;
    if (!HasPen()) return true;
    return Direct() && st.penStyle == PenStyle::Solid && (st.mode == PenMode::Copy || st.mode == PenMode::White);
  }

  void HoldPolygon(const Point* pts, size_t count, FillMode mode) {
    DirectFillRows(pts, count, mode, incomingRows, true);
    if (held.valid) PaintHeld(&incomingRows);
    std::swap(held.rows, incomingRows);
    held.points.assign(pts, pts + count);
    held.fill = OpaqueRgb(Effective(st.brushColour));
    held.frame = HasPen();
    if (held.frame) {
      held.line = MakeDirectLine();
      // Where the frame leaves the pen's pattern position, as DirectPolyline would.
      st.styleStep = 0;
      for (size_t k = 0; k < count; ++k) {
        const Point a = pts[k], b = pts[k + 1 < count ? k + 1 : 0];
        st.styleStep += std::max(std::abs(int64_t(b.x) - a.x), std::abs(int64_t(b.y) - a.y));
      }
    }
    held.valid = true;
  }

  // Paints the held polygon: its fill less the fill of `next` (none when
  // null), then its frame. Any of the pixels both fills hold may be painted
  // too (the next polygon paints over them), which lets the thin rims of a
  // row be written four pixels at a time without a count.
  void PaintHeld(const PolygonRows* next) {
    held.valid = false;
    PaintRowsLess(bits, bytesPerLine, held.rows, next, held.fill);
    if (held.frame) {
      const Point* pts = held.points.data();
      const size_t n = held.points.size();
      if (SolidInside(pts, n, held.line)) {
        SolidPolylineInside(pts, n, true, held.line.fg);
      } else {
        for (size_t k = 0; k < n; ++k) DirectSegment(pts[k], pts[k + 1 < n ? k + 1 : 0], 0, held.line, kPen | kGaps);
      }
    }
  }

  // The fill of `rows` less the fill of `next` (none when null), as
  // PaintHeld paints it.
  static void PaintRowsLess(uchar* bits, qsizetype bytesPerLine, const PolygonRows& rows, const PolygonRows* next,
                            uint32_t value) {
    if (rows.OneSpanARow() && (!next || next->OneSpanARow())) {
      PaintSpanRowsLess(bits, bytesPerLine, rows, next, value);
      return;
    }
    using Span = PolygonRows::Span;
    uchar* line = bits + qsizetype(rows.top) * bytesPerLine;
    for (int y = rows.top; y < rows.bottom; ++y, line += bytesPerLine) {
      auto* row = reinterpret_cast<uint32_t*>(line);
      const Span *xs = next ? next->RowBegin(y) : nullptr, *xe = next ? next->RowEnd(y) : nullptr;
      for (const Span *s = rows.RowBegin(y), *e = rows.RowEnd(y); s != e; ++s) PaintSpanLess(row, *s, xs, xe, value);
    }
  }

  // PaintRowsLess of rows kept one span a row (and the next fill's too): a
  // span less at most one span of the next fill. In most rows of a step
  // over the next, smaller one that one lies inside it, leaving a rim of at
  // most four pixels on either side: those are written four pixels at a time.
  static void PaintSpanRowsLess(uchar* bits, qsizetype bytesPerLine, const PolygonRows& rows,
                                const PolygonRows* next, uint32_t value) {
    using Span = PolygonRows::Span;
    const uint32_t quad[4] = {value, value, value, value};
    const int top = rows.top, bottom = rows.bottom;
    // The next fill's rows top..bottom-1 among these; above and below them
    // the spans are painted whole.
    const int nextTop = next ? std::clamp(next->top, top, bottom) : bottom;
    const int nextBottom = next ? std::clamp(next->bottom, nextTop, bottom) : bottom;
    const Span* span = rows.spans.data();
    const Span* inner = nextTop < nextBottom ? next->spans.data() + (nextTop - next->top) : nullptr;
    uchar* line = bits + qsizetype(top) * bytesPerLine;
    // A row of the next fill holds its one span or none.
    const auto paint = [value](uchar* at, Span s, const Span* x) {
      const Span* xs = x;
      PaintSpanLess(reinterpret_cast<uint32_t*>(at), s, xs, x && x->left < x->right ? x + 1 : x, value);
    };
    int y = top;
    for (; y < nextTop; ++y, ++span, line += bytesPerLine) paint(line, *span, nullptr);
    for (; y < nextBottom; ++y, ++span, ++inner, line += bytesPerLine) {
      const Span s = *span, x = *inner;
      auto* row = reinterpret_cast<uint32_t*>(line);
      // Rims of 0 to 4 pixels on a span of 8 or more (the next span may
      // then hold no pixel only where the two rims cover the span).
      if (static_cast<unsigned>(x.left - s.left) <= 4 && static_cast<unsigned>(s.right - x.right) <= 4 &&
          s.right - s.left >= 8) {
        std::memcpy(row + s.left, quad, sizeof quad);
        std::memcpy(row + s.right - 4, quad, sizeof quad);
      } else {
        paint(line, s, inner);
      }
    }
    for (; y < bottom; ++y, ++span, line += bytesPerLine) paint(line, *span, nullptr);
  }

  // The pixels of span less those of the next fill's spans xs..xe-1 in the
  // row (sorted and apart; span may hold none). xs moves past the spans
  // left of span, so that the row's next span starts from there.
  [[gnu::noinline]] static void PaintSpanLess(uint32_t* row, PolygonRows::Span span, const PolygonRows::Span*& xs,
                                              const PolygonRows::Span* xe, uint32_t value) {
    int left = span.left;
    while (xs != xe && xs->right <= left) ++xs;
    for (const PolygonRows::Span* x = xs; x != xe && x->left < span.right; ++x) {
      if (x->left > left) FillSpan(row + left, x->left - left, value);
      left = std::max(left, x->right);
      if (left >= span.right) break;
    }
    if (left < span.right) FillSpan(row + left, span.right - left, value);
  }

  void FlushHeld() {
    if (held.valid) PaintHeld(nullptr);
  }

  // --- wide solid pen straight into a 32-bit image --------------------------
  // A pen of width w draws each segment as a capsule: the pixels whose
  // centres lie within w/2 of the segment, the segment running between the
  // pixel corners its end points name. A polyline is the union of its
  // segments' capsules, which gives the round ends and joins. That is the
  // shape QPainter fills for a round-capped, round-joined aliased stroke; a
  // pixel whose centre lies right on the capsule's edge is set when the
  // capsule lies above it or to its left, as QPainter has it for lines along
  // the axes. QPainter draws nothing for a polyline of one repeated point,
  // and neither does this.
  static constexpr int kMaxDirectWidth = 64;  // wider ones, rare, go to QPainter

  bool DirectWide() const {
    return bits && !ThinPen() && st.penWidth <= kMaxDirectWidth &&
           (st.mode == PenMode::Copy || st.mode == PenMode::White);
  }

  // One capsule from a to b (a == b: a disc) within the box left..right-1,
  // top..bottom-1 of the image, filled row by row. With p the upper end and
  // q the lower one, the capsule's left side runs down p's disc to the point
  // where the straight edge touches it, along that edge, and down q's disc;
  // its right side likewise. The rows are split where either side passes
  // from one part to the next, so that each run of rows works out its ends
  // one way without a test per row; only the rows near the ends take a
  // square root.
  void DirectCapsule(Point a, Point b, double radius, const QRect& box, uint32_t fg) const {
    // Pixels are sampled a hair above and left of their centres (see above).
    constexpr double kBias = 1.0 / 65536;
    if (a.y > b.y) std::swap(a, b);
    const double px = a.x, py = a.y, qx = b.x, qy = b.y;
    const double yFirst = std::max<double>(box.top(), std::ceil(py - radius - 0.5 + kBias));
    const double yLast = std::min<double>(box.bottom(), std::floor(qy + radius - 0.5 + kBias));
    if (yFirst > yLast || std::max(px, qx) + radius < box.left() || std::min(px, qx) - radius > box.right() + 1)
      return;
    const double dx = qx - px, dy = qy - py, len = std::sqrt(dx * dx + dy * dy);
    const double r2 = radius * radius;
    // The straight edges touch the discs at p -+ (ex, -ey) and q -+ (ex, -ey)
    // (left side -, right side +), from the row leftTop (rightTop) down to
    // leftBottom (rightBottom), moving by `slope` pixels per row.
    const double ex = len > 0 ? radius * dy / len : 0, ey = len > 0 ? radius * dx / len : 0;
    const double leftTop = py + ey, leftBottom = qy + ey, rightTop = py - ey, rightBottom = qy - ey;
    const bool edges = dy > 0;
    const double slope = edges ? dx / dy : 0;
    const double leftX = px - ex, rightX = px + ex;
    auto arc = [r2](double t) { return std::sqrt(std::max(0.0, r2 - t * t)); };
    // The sample point of row y; exact, so the tests below split the rows
    // just as a test per row would.
    auto centre = [](int y) { return y + 0.5 - kBias; };
    const int yBegin = static_cast<int>(yFirst), yEnd = static_cast<int>(yLast) + 1;  // rows yBegin..yEnd-1
    // The first row from `from` on (yEnd if none) whose centre lies at or
    // below t (below it when `strictly`).
    auto rowPast = [&](double t, int from, bool strictly) {
      const double guess = std::clamp(std::ceil(t - 0.5 + kBias), double(from), double(yEnd));
      int y = static_cast<int>(guess);
      auto past = [&](int row) { return strictly ? centre(row) > t : centre(row) >= t; };
      while (y > from && past(y - 1)) --y;
      while (y < yEnd && !past(y)) ++y;
      return y;
    };
    // Left side: p's disc above row l1, the edge from l1 to l2, q's disc from l2.
    const int l1 = rowPast(leftTop, yBegin, false), l2 = edges ? rowPast(leftBottom, l1, true) : l1;
    const int r1 = rowPast(rightTop, yBegin, false), r2row = edges ? rowPast(rightBottom, r1, true) : r1;
    // Pixel columns are found by truncation, which rounds down only on
    // values kept at 0 and above: x is held to -1 .. right+1 of the box
    // (whose left is 0 or more), and ceil(x) taken as far - floor(far - x).
    const int xMin = box.left(), xMax = box.right();
    const double near = -1.0, far = xMax + 2.0;
    const int farInt = static_cast<int>(far);
    const qsizetype stride = bytesPerLine;
    auto rows = [&]<int kLeft, int kRight, bool kInside>(int from, int to) {
      uchar* line = bits + qsizetype(from) * stride;
      for (int y = from; y < to; ++y, line += stride) {
        const double yc = centre(y);
        double lo, hi;
        if constexpr (kLeft == 0) lo = px - arc(yc - py);
        else if constexpr (kLeft == 1) lo = leftX + (yc - leftTop) * slope;
        else lo = qx - arc(yc - qy);
        if constexpr (kRight == 0) hi = px + arc(yc - py);
        else if constexpr (kRight == 1) hi = rightX + (yc - rightTop) * slope;
        else hi = qx + arc(yc - qy);
        // The pixels whose centres lie in lo..hi, within the box.
        int first, last;
        if constexpr (kInside) {  // as below, the clamps left out (see `inside`)
          first = farInt - static_cast<int>(far - (lo - 0.5 + kBias));
          last = static_cast<int>(hi - 0.5 + kBias + 1.0) - 1;
        } else {
          const double fromX = std::clamp(lo - 0.5 + kBias, near, far - 1);
          const double toX = std::clamp(hi - 0.5 + kBias, near, far - 1);
          first = std::max(xMin, farInt - static_cast<int>(far - fromX));
          last = std::min(xMax, static_cast<int>(toX + 1.0) - 1);
        }
        if (first <= last) FillRun(reinterpret_cast<uint32_t*>(line) + first, last - first + 1, fg);
      }
    };
    // A capsule at least a pixel clear of the box's sides (most of them) has
    // lo and hi well within the box: the clamps above change nothing there.
    const bool inside = std::min(px, qx) - radius - 1 >= xMin && std::max(px, qx) + radius + 1 <= xMax;
    auto run = [&]<int kLeft, int kRight>(int from, int to) {
      if (inside) rows.template operator()<kLeft, kRight, true>(from, to);
      else rows.template operator()<kLeft, kRight, false>(from, to);
    };
    auto part = [](int y, int t1, int t2) { return y < t1 ? 0 : y < t2 ? 1 : 2; };
    auto partEnd = [&](int y, int t1, int t2) { return y < t1 ? t1 : y < t2 ? t2 : yEnd; };
    for (int y = yBegin; y < yEnd;) {
      const int next = std::min(partEnd(y, l1, l2), partEnd(y, r1, r2row));
      switch (part(y, l1, l2) * 3 + part(y, r1, r2row)) {
        case 0: run.template operator()<0, 0>(y, next); break;
        case 1: run.template operator()<0, 1>(y, next); break;
        case 2: run.template operator()<0, 2>(y, next); break;
        case 3: run.template operator()<1, 0>(y, next); break;
        case 4: run.template operator()<1, 1>(y, next); break;
        case 5: run.template operator()<1, 2>(y, next); break;
        case 6: run.template operator()<2, 0>(y, next); break;
        case 7: run.template operator()<2, 1>(y, next); break;
        default: run.template operator()<2, 2>(y, next); break;
      }
      y = next;
    }
  }

  // n > 0 pixels from p on set to v. Most runs of a wide line are a few
  // pixels long: up to 16 are written as four groups of four that overlap as
  // far as needed, up to 3 as three single pixels, without a loop.
  static void FillRun(uint32_t* p, int n, uint32_t v) {
    if (n < 4) {
      p[0] = v;
      p[n >> 1] = v;
      p[n - 1] = v;
      return;
    }
    const uint32_t quad[4] = {v, v, v, v};
    if (n <= 16) {
      const int end = n - 4;
      std::memcpy(p, quad, sizeof quad);
      std::memcpy(p + std::min(4, end), quad, sizeof quad);
      std::memcpy(p + std::min(8, end), quad, sizeof quad);
      std::memcpy(p + end, quad, sizeof quad);
      return;
    }
    uint32_t* const end = p + n;
    for (; p + 4 < end; p += 4) std::memcpy(p, quad, sizeof quad);
    std::memcpy(end - 4, quad, sizeof quad);
  }

  // A wide polyline (closed: back to its first point) straight into the image.
  void DirectWidePolyline(const Point* pts, size_t n, bool closed) {
    size_t first = 1;
    while (first < n && pts[first].x == pts[0].x && pts[first].y == pts[0].y) ++first;
    if (first == n) return;  // a single point: nothing, as QPainter draws it
    const DirectLine L = MakeDirectLine();
    const double radius = st.penWidth / 2.0;
    const size_t segments = closed ? n : n - 1;
    auto draw = [&](const QRect& box) {
      if (box.isEmpty()) return;
      for (size_t k = 0; k < segments; ++k) {
        const Point a = pts[k], b = pts[k + 1 < n ? k + 1 : 0];
        if (a.x != b.x || a.y != b.y) DirectCapsule(a, b, radius, box, L.fg);
      }
    };
    const QRect bounds(QPoint(L.left, L.top), QPoint(L.right - 1, L.bottom - 1));
    if (!L.region) draw(bounds);
    else
      for (const QRect& r : *L.region) draw(r.intersected(bounds));
  }

  // --- one-pixel pen on images ----------------------------------------------
  // The pixels of a line from a up to b (b left out), split into pen pixels
  // and background pixels (the gaps of a styled pen in opaque mode). Only the
  // part within the image is walked, so far-off end points cost nothing.
  void ThinSegment(Point a, Point b, std::vector<QPoint>& fg, std::vector<QPoint>& bg) {
    const int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int64_t n = std::max(dx, dy), dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    if (n == 0) return;
    const auto& dash = DashPattern(st.penStyle);
    int total = 0;
    for (int v : dash) total += v;
    // Steps whose major coordinate lies within the image (with a margin).
    const int64_t majorStart = xMajor ? a.x : a.y, sMajor = xMajor ? sx : sy;
    const int64_t lo = -2, hi = (xMajor ? image->width() : image->height()) + 2;
    int64_t i0 = 0, i1 = n;  // [i0, i1)
    if (sMajor > 0) {
      i0 = std::max(i0, lo - majorStart);
      i1 = std::min(i1, hi - majorStart + 1);
    } else {
      i0 = std::max(i0, majorStart - hi);
      i1 = std::min(i1, majorStart - lo + 1);
    }
    const int64_t minorStart = xMajor ? a.y : a.x, sMinor = xMajor ? sy : sx;
    const int64_t minorLimit = xMajor ? image->height() : image->width();
    for (int64_t i = i0; i < i1; ++i) {
      // The minor coordinate rounded from i * dMinor / dMajor, halves up.
      const int64_t minor =
          minorStart + sMinor * static_cast<int64_t>((__int128(2) * i * dMinor + dMajor) / (2 * dMajor));
      if (minor < -2 || minor > minorLimit + 2) continue;
      const int64_t major = majorStart + sMajor * i;
      const QPoint p = xMajor ? QPoint(int(major), int(minor)) : QPoint(int(minor), int(major));
      if (dash.empty() || IsOn(dash, total, st.styleStep + i)) fg.push_back(p);
      else if (st.bkMode == BkMode::Opaque) bg.push_back(p);
    }
    st.styleStep += n;
  }

  void PaintPoints(QPainter& p, const std::vector<QPoint>& fg, const std::vector<QPoint>& bg) const {
    p.save();
    QPen dotPen(ToQColor(Effective(st.penColour)), 1);
    dotPen.setCosmetic(true);
    dotPen.setCapStyle(Qt::SquareCap);
    if (!bg.empty()) {
      dotPen.setColor(ToQColor(st.bkColour));
      p.setPen(dotPen);
      p.drawPoints(bg.data(), static_cast<int>(bg.size()));
      dotPen.setColor(ToQColor(Effective(st.penColour)));
    }
    p.setPen(dotPen);
    if (!fg.empty()) p.drawPoints(fg.data(), static_cast<int>(fg.size()));
    p.restore();
  }

  // A one-pixel polyline on an image: each segment without its last pixel.
  DrawFn ThinPolyline(std::vector<Point> pts, bool closed) {
    if (closed && !pts.empty()) pts.push_back(pts.front());
    // The pixels are worked out once; the function may run on a mask.
    auto fg = std::make_shared<std::vector<QPoint>>();
    auto bg = std::make_shared<std::vector<QPoint>>();
    for (size_t i = 0; i + 1 < pts.size(); ++i) ThinSegment(pts[i], pts[i + 1], *fg, *bg);
    return [this, fg, bg](QPainter& p) { PaintPoints(p, *fg, *bg); };
  }

  void StrokePolyline(const Point* pts, size_t n) {
    if (n < 2 || !HasPen()) return;
    if (Raster() && ThinPen()) {
      if (Direct()) DirectPolyline(pts, n, false);
      else Figure(Box(pts, n), DrawFn(), ThinPolyline(std::vector<Point>(pts, pts + n), false));
      return;
    }
    if (DirectWide()) {
      DirectWidePolyline(pts, n, false);
      return;
    }
    const QPointList q(pts, n);
    Figure(Box(pts, n), DrawFn(), [&q](QPainter& p) { p.drawPolyline(q.Data(), q.Size()); });
  }

  // A polygon filled and framed on our PDF writer in one call, which it
  // writes as one path filled and then stroked: the same as the two passes
  // below, in half the text. False (nothing drawn) in the inverting modes,
  // which keep the two passes.
  bool FillAndFrame(const Point* pts, size_t n) {
    if (st.mode == PenMode::Xor || st.mode == PenMode::NotXor) return false;
    if (!painter.isActive() || (!HasPen() && !HasBrush())) return true;
    const QPointList q(pts, n);
    SetBackground(painter);
    painter.setPen(Pen());  // no pen when the style is clear
    painter.setBrush(HasBrush() ? MakeBrush() : QBrush(Qt::NoBrush));
    painter.drawPolygon(q.Data(), q.Size(), st.fill == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    return true;
  }

  // --- the two passes --------------------------------------------------------
  void Figure(const QRect& box, const DrawFn& fill, const DrawFn& stroke) {
    if (!painter.isActive()) return;
    if ((st.mode == PenMode::Xor || st.mode == PenMode::NotXor) && RealRop()) {
      CombineOnImage(box, fill, stroke);
      return;
    }
    if (st.mode == PenMode::Xor || st.mode == PenMode::NotXor)
      painter.setCompositionMode(st.mode == PenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                         : QPainter::RasterOp_NotSourceXorDestination);
    SetBackground(painter);
    if (fill && HasBrush()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(MakeBrush());
      fill(painter);
    }
    if (stroke && HasPen()) {
      painter.setPen(Pen());
      painter.setBrush(Qt::NoBrush);
      stroke(painter);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }

  void CombineOnImage(const QRect& box, const DrawFn& fill, const DrawFn& stroke) {
    QRect area = box.intersected(image->rect());
    if (st.clip) area = area.intersected(st.clip->boundingRect());
    if (area.isEmpty()) return;
    const bool filling = fill && HasBrush(), stroking = stroke && HasPen();
    if (!filling && !stroking) return;
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    auto pass = [&](const DrawFn& fn, bool isFill) {
      mask.fill(0);
      {
        QPainter mp(&mask);
        mp.translate(-area.topLeft());
        if (st.clip) mp.setClipRegion(*st.clip);
        SetBackground(mp);
        mp.setPen(isFill ? QPen(Qt::NoPen) : MakePen());
        mp.setBrush(isFill ? MakeBrush() : QBrush(Qt::NoBrush));
        fn(mp);
      }
      const bool notXor = st.mode == PenMode::NotXor;
      for (int y = 0; y < area.height(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(image->scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
          if (qAlpha(m[x]) == 0) continue;
          QRgb v = (d[x] ^ m[x]) & 0xFFFFFF;
          if (notXor) v = ~v & 0xFFFFFF;
          d[x] = (d[x] & 0xFF000000) | v;
        }
      }
    };
    if (filling) pass(fill, true);
    if (stroking) pass(stroke, false);
  }

  // The box a figure may touch: its points' box widened by the pen.
  // Kept within +-2^30, far beyond any image, so that far-off points
  // neither overflow nor make a box whose size does not fit in an int.
  QRect Box(int left, int top, int right, int bottom) const {
    const int64_t m = std::max(st.penWidth, 1) / 2 + 2;
    auto edge = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
    return QRect(QPoint(edge(int64_t(std::min(left, right)) - m), edge(int64_t(std::min(top, bottom)) - m)),
                 QPoint(edge(int64_t(std::max(left, right)) + m), edge(int64_t(std::max(top, bottom)) + m)));
  }
  QRect Box(const Point* pts, size_t n) const {
    int l = pts[0].x, r = l, t = pts[0].y, b = t;
    for (size_t i = 1; i < n; ++i) {
      l = std::min(l, pts[i].x);
      r = std::max(r, pts[i].x);
      t = std::min(t, pts[i].y);
      b = std::max(b, pts[i].y);
    }
    return Box(l, t, r, b);
  }

  // Whether a text cell of the given advance and height with its top left
  // at (x, y), turned by the font's escapement, lies wholly beyond the
  // band's rows: the cell grown by a quarter of its height on every side for
  // the letters that lean or reach beyond it, and by the edge pixels of the
  // letters.
  bool TextBeyondBand(int x, int y, int advance, int height) const {
    return BeyondBandRows(TextCellBox(x, y, advance, height, LetterMargin(height)));
  }

  // The box around a text cell of the given advance and height with its top
  // left at (x, y), turned by the font's escapement, grown by `grow` on
  // every side.
  QRectF TextCellBox(int x, int y, int advance, int height, double grow) const {
    QTransform turn;
    turn.translate(x, y);
    if (st.font.escapement != 0) turn.rotate(-st.font.escapement / 10.0);
    return turn.mapRect(QRectF(-grow, -grow, advance + 2 * grow, height + 2 * grow));
  }

  // How far letters reach beyond their cell: a quarter of its height for
  // leaning and accented letters, and the smoothed edge pixels.
  static constexpr double kEdgePixels = 3.0;
  static double LeaningMargin(int height) { return 0.25 * height; }
  static double LetterMargin(int height) { return LeaningMargin(height) + kEdgePixels; }
  bool BeyondBandRows(const QRectF& box) const {
    const QRect rows = bandRows->boundingRect();
    return box.bottom() < rows.top() || box.top() > rows.bottom() + 1;
  }

  // The letters of a one-line text on a band, in the painter's font with
  // their base line at row `baseline` of the painter's (turned) system: as
  // glyph runs, which put each letter on the pixels drawText gives it,
  // leaving out the letters wholly beyond the rows (grown as for a whole
  // text) instead of rendering them to be clipped away. Each thread lays
  // the runs out once per text and font.
  void DrawLettersInBand(std::string_view utf8, const FontEntry& entry, int baseline, int height) {
    const KnownTexts::Shape shape = entry.known->ShapeOf(utf8, entry.font, device);
    const QPointF origin(0, baseline - shape.ascent);
    const QTransform toDevice = painter.deviceTransform();
    // A letter's own box holds its accents, and the letter reaches beyond
    // it only by its smoothed edge pixels; a bold or slanted face may be
    // made from the upright one, whose boxes leave out the thickening and
    // the lean: its letters keep the margin of a whole text.
    const bool upright = entry.font.weight() <= QFont::Normal && entry.font.style() == QFont::StyleNormal;
    const double margin = (upright ? kEdgePixels : LetterMargin(height)) / entry.scale;
    for (QGlyphRun run : shape.runs) {
      const QRawFont raw = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      const qsizetype count = std::min(glyphs.size(), positions.size());
      auto beyond = [&](qsizetype k) {
        return BeyondBandRows(toDevice.mapRect(
            raw.boundingRect(glyphs[k]).translated(origin + positions[k]).adjusted(-margin, -margin, margin, margin)));
      };
      // A run whose letters all reach the rows is drawn as it is; the
      // others are copied without the letters left out.
      qsizetype k = 0;
      while (k < count && !beyond(k)) ++k;
      if (k < glyphs.size() || k < positions.size()) {
        QList<quint32> keptGlyphs = glyphs.first(k);
        QList<QPointF> keptPositions = positions.first(k);
        for (++k; k < count; ++k) {
          if (beyond(k)) continue;
          keptGlyphs.push_back(glyphs[k]);
          keptPositions.push_back(positions[k]);
        }
        if (keptGlyphs.isEmpty()) continue;
        run.setGlyphIndexes(keptGlyphs);
        run.setPositions(keptPositions);
      }
      painter.drawGlyphRun(origin, run);
    }
  }

  // The box (in the painter's turned system) filled on the bitmap as the
  // polygon of its corners, rounded to pixels: the rows a polygon fill
  // covers do not depend on the clip. Qt's rasteriser fills a turned box
  // from the top of the clip when that cuts it, and a band of a parallel
  // draw always clips.
  void FillTurnedBox(const QRect& box, const QColor& colour) {
    const QTransform placement = painter.worldTransform();
    const QPointF corners[4] = {QPointF(box.left(), box.top()),
                                QPointF(box.x() + box.width(), box.top()),
                                QPointF(box.x() + box.width(), box.y() + box.height()),
                                QPointF(box.left(), box.y() + box.height())};
    Point pts[4];
    for (int k = 0; k < 4; ++k) {
      const QPointF c = placement.map(corners[k]);
      if (!(std::fabs(c.x()) < kRegionCoordLimit && std::fabs(c.y()) < kRegionCoordLimit)) return;
      pts[k] = {static_cast<int>(std::lround(c.x())), static_cast<int>(std::lround(c.y()))};
    }
    DirectFillRows(pts, 4, FillMode::Alternate, fillRows);  // within the bitmap and the clip's box
    painter.resetTransform();
    for (int y = fillRows.top; y < fillRows.bottom; ++y)
      for (const PolygonRows::Span *s = fillRows.RowBegin(y), *e = fillRows.RowEnd(y); s != e; ++s)
        if (s->right > s->left) painter.fillRect(QRect(s->left, y, s->right - s->left, 1), colour);
    painter.setWorldTransform(placement);
  }

  void ApplyClip() {
    if (bandRows) st.clip = st.clip ? st.clip->intersected(*bandRows) : *bandRows;
    if (!painter.isActive()) return;
    if (st.clip) painter.setClipRegion(*st.clip);
    else painter.setClipping(false);
  }

  // Arc, pie and chord share the box and the angles.
  void ArcFigure(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (r - l < 2 || b - t < 2) return;
    const QRectF box(l, t, r - l - 1, b - t - 1);
    const double a0 = RadialAngle(box, xs, ys);
    double span = RadialAngle(box, xe, ye) - a0;
    while (span <= 1e-9) span += 360;  // counter-clockwise; equal radials: whole ellipse
    while (span > 360) span -= 360;
    const int start16 = static_cast<int>(std::lround(a0 * 16));
    const int span16 = static_cast<int>(std::lround(span * 16));
    DrawFn shape = [kind, box, start16, span16](QPainter& p) {
      if (kind == 0) p.drawArc(box, start16, span16);
      else if (kind == 1) p.drawPie(box, start16, span16);
      else p.drawChord(box, start16, span16);
    };
    Figure(Box(l, t, r, b), kind == 0 ? DrawFn() : shape, shape);
  }
};

Canvas::Canvas(QImage& image) : d_(std::make_unique<Impl>()) {
  d_->image = &image;
  d_->device = &image;
  if (!image.isNull()) d_->painter.begin(&image);
  if (d_->painter.isActive()) d_->painter.setRenderHint(QPainter::Antialiasing, false);
  d_->TakeBits();
}

Canvas::Canvas(QPaintDevice& device) : d_(std::make_unique<Impl>()) {
  d_->device = &device;
  d_->keepsCurves = dynamic_cast<PdfDevice*>(&device) != nullptr;
  if (device.devType() == QInternal::Image) d_->image = static_cast<QImage*>(&device);
  d_->painter.begin(&device);
  if (d_->painter.isActive()) d_->painter.setRenderHint(QPainter::Antialiasing, false);
  d_->TakeBits();
}

Canvas::~Canvas() {
  d_->FlushHeld();
  if (d_->painter.isActive()) d_->painter.end();
}

void Canvas::BeginOverlaidRun() { d_->overlaidRun = true; }

void Canvas::EndOverlaidRun() {
  d_->FlushHeld();
  d_->overlaidRun = false;
}

bool Canvas::IsActive() const { return d_->painter.isActive(); }
QImage* Canvas::Image() {
  d_->FlushHeld();  // the caller may read or write the pixels
  return d_->image;
}

int Canvas::Width() const { return d_->device->width(); }
int Canvas::Height() const { return d_->device->height(); }

void Canvas::SetPen(ColourRef colour, int width, PenStyle style) {
  d_->st.penColour = colour;
  d_->st.penWidth = width;
  d_->st.penStyle = style;
}
void Canvas::SetPenColour(ColourRef colour) { d_->st.penColour = colour; }
void Canvas::SetPenWidth(int width) { d_->st.penWidth = width; }
void Canvas::SetPenStyle(PenStyle style) { d_->st.penStyle = style; }
void Canvas::SetPenMode(PenMode mode) { d_->st.mode = mode; }
PenMode Canvas::GetPenMode() const { return d_->st.mode; }
void Canvas::SetBrushSolid(ColourRef colour) {
  d_->st.brushStyle = BrushStyle::Solid;
  d_->st.brushColour = colour;
}
void Canvas::SetBrushClear() { d_->st.brushStyle = BrushStyle::Clear; }
void Canvas::SetBrushHatch(HatchStyle hatch, ColourRef colour) {
  d_->st.brushStyle = BrushStyle::Hatch;
  d_->st.hatch = hatch;
  d_->st.brushColour = colour;
}
void Canvas::SetBrushPattern(const QImage& pattern) {
  d_->st.brushStyle = BrushStyle::Pattern;
  d_->st.pattern = pattern;
}
void Canvas::SetPolyFillMode(FillMode mode) { d_->st.fill = mode; }
void Canvas::SetBkMode(BkMode mode) { d_->st.bkMode = mode; }
void Canvas::SetBkColour(ColourRef colour) { d_->st.bkColour = colour; }
void Canvas::SetTextColour(ColourRef colour) { d_->st.textColour = colour; }
void Canvas::SetFont(const FontSpec& font) { d_->st.font = font; }
const FontSpec& Canvas::Font() const { return d_->st.font; }

void Canvas::MoveTo(int x, int y) {
  d_->st.pos = {x, y};
  d_->st.styleStep = 0;
}

Point Canvas::CurrentPosition() const { return d_->st.pos; }

void Canvas::LineTo(int x, int y) {
  d_->FlushHeld();
  const Point from = d_->st.pos;
  d_->st.pos = {x, y};
  if (from.x == x && from.y == y) return;  // nothing to draw: the only pixel is the end
  const Point line[2] = {from, {x, y}};
  d_->StrokePolyline(line, 2);  // a styled pen goes on where the last line stopped
}

void Canvas::Polyline(const Point* points, size_t count) {
  d_->FlushHeld();
  if (count < 2) return;
  d_->st.styleStep = 0;
  d_->StrokePolyline(points, count);
}

bool Canvas::KeepsCurves() const { return d_->keepsCurves; }

void Canvas::PolyBezier(const PointF* points, size_t count) {
  d_->FlushHeld();
  if (count < 4 || !d_->HasPen()) return;
  // One path kept for every call: cleared, it keeps its memory.
  QPainterPath& path = d_->curves;
  path.clear();
  path.moveTo(points[0].x, points[0].y);
  double l = points[0].x, r = l, t = points[0].y, b = t;
  for (size_t i = 1; i + 2 < count; i += 3) {
    path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    for (size_t k = i; k < i + 3; ++k) {  // the curve stays within the hull of its points
      l = std::min(l, points[k].x);
      r = std::max(r, points[k].x);
      t = std::min(t, points[k].y);
      b = std::max(b, points[k].y);
    }
  }
  auto edge = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
  d_->Figure(d_->Box(edge(std::floor(l)), edge(std::floor(t)), edge(std::ceil(r)), edge(std::ceil(b))), DrawFn(),
             [&path](QPainter& p) { p.drawPath(path); });
}

void Canvas::Polygon(const Point* points, size_t count) {
  if (count < 2) return;
  if (d_->overlaidRun && d_->Overlayable()) {
    d_->HoldPolygon(points, count, d_->st.fill);
    return;
  }
  d_->FlushHeld();
  const FillMode mode = d_->st.fill;
  if (d_->keepsCurves && d_->FillAndFrame(points, count)) return;
  const bool directFill = d_->DirectFill();
  const bool direct = d_->HasPen() && d_->Direct();
  const bool directWide = d_->HasPen() && d_->DirectWide();
  if (directFill && (direct || directWide || !d_->HasPen())) {
    // Fill and frame both straight into the image (the run of steps of a
    // gradient): nothing goes to the painter.
    d_->DirectFillPolygon(points, count, mode);
    if (direct) {
      d_->st.styleStep = 0;
      d_->DirectPolyline(points, count, true);
    }
    if (directWide) d_->DirectWidePolyline(points, count, true);
    return;
  }
  std::vector<Point> pts(points, points + count);
  DrawFn fill, stroke;
  if (directFill) {
    // The fill covers exactly the pixels of the region of the polygon,
    // written before the frame as the painter's fill would be.
    d_->DirectFillPolygon(points, count, mode);
  } else if (d_->Raster()) {
    // The fill covers exactly the pixels of the region of the polygon.
    const Region region = Region::FromPolygon(pts, mode);
    fill = [region](QPainter& p) {
      std::vector<QRect> rects;
      for (const RegionRect& r : region.Rects()) rects.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
      if (!rects.empty()) p.drawRects(rects.data(), static_cast<int>(rects.size()));
    };
  } else {
    fill = [pts, mode](QPainter& p) {
      std::vector<QPoint> q;
      for (const Point& pt : pts) q.emplace_back(pt.x, pt.y);
      p.drawPolygon(q.data(), static_cast<int>(q.size()), mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    };
  }
  if (direct) {
    d_->st.styleStep = 0;  // drawn after the fill, straight into the image
  } else if (directWide) {
    // drawn after the fill, straight into the image
  } else if (d_->HasPen() && d_->Raster() && d_->ThinPen()) {
    d_->st.styleStep = 0;
    stroke = d_->ThinPolyline(pts, true);
  } else {
    stroke = [pts](QPainter& p) {
      std::vector<QPoint> q;
      for (const Point& pt : pts) q.emplace_back(pt.x, pt.y);
      p.drawPolygon(q.data(), static_cast<int>(q.size()));
    };
  }
  if (fill || stroke) d_->Figure(d_->Box(points, count), fill, stroke);
  if (direct) d_->DirectPolyline(points, count, true);
  if (directWide) d_->DirectWidePolyline(points, count, true);
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  d_->FlushHeld();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  const int w = right - left, h = bottom - top;
  // With a pen the frame covers left..right-1 and the fill lies inside it;
  // without a pen the fill covers left..right-2, as in GDI.
  QRect inner = d_->HasPen() ? QRect(left + 1, top + 1, w - 2, h - 2) : QRect(left, top, w - 1, h - 1);
  if (d_->HasPen() && !d_->ThinPen()) inner = QRect(left, top, w, h);
  DrawFn fill = [inner](QPainter& p) {
    if (!inner.isEmpty()) p.drawRect(inner);
  };
  DrawFn stroke;
  const Point frame[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
  const bool direct = d_->HasPen() && d_->Direct();
  const bool directWide = d_->HasPen() && d_->DirectWide();
  if (direct) {
    d_->st.styleStep = 0;  // drawn after the fill, straight into the image
  } else if (directWide) {
    // drawn after the fill, straight into the image
  } else if (d_->Raster() && d_->ThinPen() && d_->HasPen()) {
    d_->st.styleStep = 0;
    stroke = d_->ThinPolyline(std::vector<Point>(std::begin(frame), std::end(frame)), true);
  } else {
    stroke = [=](QPainter& p) { p.drawRect(QRect(left, top, w - 1, h - 1)); };
  }
  d_->Figure(d_->Box(left, top, right, bottom), fill, stroke);
  if (direct) d_->DirectPolyline(frame, 4, true);
  if (directWide) d_->DirectWidePolyline(frame, 4, true);
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  d_->FlushHeld();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 2 || bottom - top < 2) return;
  const QRectF box(left, top, right - left - 1, bottom - top - 1);
  const QRectF fillBox = d_->HasPen() ? box : QRectF(left, top, right - left - 2, bottom - top - 2);
  DrawFn fill = [fillBox](QPainter& p) { p.drawEllipse(fillBox); };
  DrawFn stroke = [box](QPainter& p) { p.drawEllipse(box); };
  d_->Figure(d_->Box(left, top, right, bottom), fill, stroke);
}

void Canvas::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) { d_->FlushHeld(); d_->ArcFigure(0, l, t, r, b, xs, ys, xe, ye); }
void Canvas::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) { d_->FlushHeld(); d_->ArcFigure(1, l, t, r, b, xs, ys, xe, ye); }
void Canvas::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) { d_->FlushHeld(); d_->ArcFigure(2, l, t, r, b, xs, ys, xe, ye); }

void Canvas::FillRect(int left, int top, int right, int bottom) {
  d_->FlushHeld();
  if (!IsActive() || right <= left || bottom <= top || !d_->HasBrush()) return;
  d_->SetBackground(d_->painter);
  d_->painter.fillRect(QRect(left, top, right - left, bottom - top), d_->MakeBrush());
}

void Canvas::FillRect(int left, int top, int right, int bottom, ColourRef colour) {
  d_->FlushHeld();
  if (!IsActive() || right <= left || bottom <= top) return;
  d_->painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(colour));
}

void Canvas::SetPixel(int x, int y, ColourRef colour) {
  d_->FlushHeld();
  if (!IsActive()) return;
  // Straight into a 32-bit image, within a clip of one rectangle (a band of
  // a parallel draw is one): a view of a large drawing sets hundreds of
  // thousands of single pixels for objects smaller than one.
  if (d_->RealRop() && (!d_->st.clip || d_->st.clip->rectCount() <= 1)) {
    QRect area = d_->image->rect();
    if (d_->st.clip) area &= d_->st.clip->boundingRect();
    if (!area.contains(x, y)) return;
    if (d_->bits)
      d_->WriteDirect(x, y, OpaqueRgb(colour), 0);
    else
      d_->image->setPixel(x, y, OpaqueRgb(colour));
    return;
  }
  d_->painter.fillRect(QRect(x, y, 1, 1), ToQColor(colour));
}

ColourRef Canvas::GetPixel(int x, int y) const {
  d_->FlushHeld();
  if (!d_->image || !d_->image->rect().contains(x, y)) return kInvalidColour;
  if (d_->st.clip && !d_->st.clip->contains(QPoint(x, y))) return kInvalidColour;
  return FromQColor(QColor(d_->image->pixel(x, y)));
}

void Canvas::TextOut(int x, int y, std::string_view utf8) {
  d_->FlushHeld();
  if (!IsActive() || utf8.empty()) return;
  const Impl::FontEntry& entry = d_->FontFor(d_->st.font);
  const QFont& font = entry.font;
  const int height = entry.DeviceHeight();
  QPainter& p = d_->painter;
  if (d_->textsAsBoxes) {
    // The box a band tests the text against, less the edge pixels, which
    // the device that notes the boxes adds to every figure.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(d_->TextCellBox(x, y, entry.DeviceAdvance(utf8), height, Impl::LeaningMargin(height)));
    p.restore();
    return;
  }
  // On a band of a parallel draw, a text wholly beyond its rows is left
  // alone and the others drawn letter by letter: the letters beyond would
  // be rendered (turned ones anew each time) only to be clipped away.
  if (d_->bandRows && d_->TextBeyondBand(x, y, entry.DeviceAdvance(utf8), height)) return;
  // Qt smooths the line under or through turned letters differently while
  // the painter clips, even where the clip leaves it whole, and a band of a
  // parallel draw always clips: on a bitmap such a line is drawn clipped to
  // the bitmap, so that every canvas on one draws it alike.
  const bool clipToBitmap =
      (font.underline() || font.strikeOut()) && d_->st.font.escapement != 0 && d_->Raster() && !p.hasClipping();
  // Only the placement and the clip are put back afterwards: every figure
  // sets the pen, brush and background it draws with, and saving the
  // painter's whole state for each of many small texts costs more than
  // drawing them.
  const QTransform placement = p.worldTransform();
  if (clipToBitmap) p.setClipRect(d_->image->rect());
  p.translate(x, y);
  if (d_->st.font.escapement != 0) p.rotate(-d_->st.font.escapement / 10.0);
  if (entry.scale != 1.0) p.scale(entry.scale, entry.scale);
  if (d_->st.bkMode == BkMode::Opaque) {
    const QRect box(0, 0, entry.Advance(utf8), entry.Height());
    if (d_->st.font.escapement != 0 && d_->Raster())
      d_->FillTurnedBox(box, ToQColor(d_->st.bkColour));
    else
      p.fillRect(box, ToQColor(d_->st.bkColour));
  }
  p.setBackgroundMode(Qt::TransparentMode);
  const QColor textColour = ToQColor(d_->st.textColour);
  if (d_->textPen.color() != textColour) d_->textPen.setColor(textColour);
  p.setPen(d_->textPen);

  // Underline and strike-out run under the whole text: drawn whole. Glyph
  // runs carry their font; the painter's is for drawText.
  if (d_->bandRows && !font.underline() && !font.strikeOut()) {
    d_->DrawLettersInBand(utf8, entry, entry.ascent, height);
  } else {
    p.setFont(font);
    p.drawText(QPoint(0, entry.ascent), QString::fromUtf8(utf8));
  }
  p.setWorldTransform(placement);
  if (clipToBitmap) p.setClipping(false);
}

TextSize Canvas::TextExtent(std::string_view utf8) const {
  const Impl::FontEntry& entry = d_->FontFor(d_->st.font);
  return {entry.DeviceAdvance(utf8), entry.DeviceHeight()};
}

QRectF Canvas::TextReach(int x, int y, std::string_view utf8) const {
  const Impl::FontEntry& entry = d_->FontFor(d_->st.font);
  const int height = entry.DeviceHeight();
  return d_->TextCellBox(x, y, entry.DeviceAdvance(utf8), height, Impl::LetterMargin(height));
}

void Canvas::DrawTextsAsBoxes() { d_->textsAsBoxes = true; }

void Canvas::SetClipRect(int left, int top, int right, int bottom) {
  d_->st.clip = QRegion(QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                              QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1)));
  d_->ApplyClip();
}

void Canvas::IntersectClipRect(int left, int top, int right, int bottom) {
  const QRegion r(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
  d_->st.clip = d_->st.clip ? d_->st.clip->intersected(r) : r;
  d_->ApplyClip();
}

static QRegion ToQRegion(const Region& region) {
  std::vector<QRect> rects;
  for (const RegionRect& r : region.Rects()) rects.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
  QRegion q;
  if (!rects.empty()) q.setRects(rects.data(), static_cast<int>(rects.size()));
  return q;
}

void Canvas::SetClipRegion(const Region& region) {
  d_->st.clip = ToQRegion(region);
  d_->ApplyClip();
}

void Canvas::IntersectClipRegion(const Region& region) {
  const QRegion r = ToQRegion(region);
  d_->st.clip = d_->st.clip ? d_->st.clip->intersected(r) : r;
  d_->ApplyClip();
}

void Canvas::ClearClip() {
  d_->st.clip.reset();
  d_->ApplyClip();
}

bool Canvas::HasClip() const { return d_->st.clip.has_value(); }

QRegion Canvas::PaintableRegion() const {
  QRegion region(0, 0, std::max(Width(), 0), std::max(Height(), 0));
  if (d_->st.clip) region &= *d_->st.clip;
  if (d_->bandRows) region &= *d_->bandRows;
  return region;
}

void Canvas::LimitToRows(int top, int bottom) {
  d_->bandRows = QRegion(QRect(0, top, std::max(Width(), 0), std::max(bottom - top, 0)));
  d_->ApplyClip();
}

void Canvas::TakeStateOf(const Canvas& other, bool withClip) {
  std::optional<QRegion> clip = withClip ? other.d_->st.clip : d_->st.clip;
  d_->st = other.d_->st;
  d_->st.clip = std::move(clip);
  d_->ApplyClip();
}

void Canvas::Save() { d_->saved.push_back(d_->st); }

void Canvas::Restore() {
  if (d_->saved.empty()) return;
  d_->st = std::move(d_->saved.back());
  d_->saved.pop_back();
  d_->ApplyClip();
}

static QImage Opaque(const QImage& image) {
  return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
}

void Canvas::DrawImage(int x, int y, const QImage& image) {
  d_->FlushHeld();
  if (!IsActive() || image.isNull()) return;
  d_->painter.drawImage(QPoint(x, y), Opaque(image));
}

void Canvas::StretchDraw(int left, int top, int right, int bottom, const QImage& image) {
  d_->FlushHeld();
  if (!IsActive() || image.isNull() || left == right || top == bottom) return;
  QImage src = Opaque(image);
  if (right < left || bottom < top) src = src.mirrored(right < left, bottom < top);
  d_->painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  d_->painter.drawImage(QRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top)),
                        src);
}

void Canvas::DrawImageAlpha(int left, int top, int right, int bottom, const QImage& image, int constantAlpha,
                            bool useImageAlpha) {
  d_->FlushHeld();
  if (!IsActive() || image.isNull() || right <= left || bottom <= top) return;
  QPainter& p = d_->painter;
  p.save();
  p.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRect(left, top, right - left, bottom - top), useImageAlpha ? image : Opaque(image));
  p.restore();
}

void Canvas::PlgBlt(const QImage& image, Point p0, Point p1, Point p2) {
  d_->FlushHeld();
  if (!IsActive() || image.isNull()) return;
  QImage* target = d_->image;
  const QImage::Format format = target ? target->format() : QImage::Format_Invalid;
  const bool wide = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                    format == QImage::Format_ARGB32_Premultiplied;
  if (wide || format == QImage::Format_RGB888) {
    // On an image by the rule the turned pictures of the renderer follow,
    // pixel by pixel where the canvas may paint.
    const ParallelogramMap map(image.width(), image.height(), p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
    if (!map.Valid()) return;
    const QImage source = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    const int left = std::min({p0.x, p1.x, p2.x, p1.x - p0.x + p2.x}), right = std::max({p0.x, p1.x, p2.x, p1.x - p0.x + p2.x});
    const int top = std::min({p0.y, p1.y, p2.y, p1.y - p0.y + p2.y}), bottom = std::max({p0.y, p1.y, p2.y, p1.y - p0.y + p2.y});
    for (const QRect& r : PaintableRegion() & QRect(left, top, right - left + 1, bottom - top + 1))
      for (int y = r.top(); y <= r.bottom(); ++y) {
        uchar* row = target->scanLine(y);
        for (int x = r.left(), u = 0, v = 0; x <= r.right(); ++x) {
          if (!map.At(x, y, u, v)) continue;
          const uchar* s = source.constScanLine(v) + 3 * u;
          if (wide) reinterpret_cast<QRgb*>(row)[x] = qRgb(s[0], s[1], s[2]);
          else std::copy_n(s, 3, row + 3 * x);
        }
      }
    return;
  }
  const double w = image.width(), h = image.height();
  // Image pixel (u, v) goes to p0 + u/w (p1 - p0) + v/h (p2 - p0).
  const QTransform t((p1.x - p0.x) / w, (p1.y - p0.y) / w, (p2.x - p0.x) / h, (p2.y - p0.y) / h, p0.x, p0.y);
  QPainter& p = d_->painter;
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setTransform(t, true);
  p.drawImage(QPointF(0, 0), Opaque(image));
  p.restore();
}

}  // namespace platform
