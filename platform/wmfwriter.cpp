// The metafile paint device: a paint engine that writes each figure as a
// Windows metafile record in logical units, and the placeable header around
// the records.
#include "platform/wmfwriter.h"

#include <QPaintEngine>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/codepage.h"

namespace platform {

namespace {

// Record numbers of the records written here.
enum : uint16_t {
  kEof = 0x0000,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetPolyFillMode = 0x0106,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetTextAlign = 0x012E,
  kSelectObject = 0x012D,
  kDeleteObject = 0x01F0,
  kCreatePen = 0x02FA,
  kCreateBrush = 0x02FC,
  kCreateFont = 0x02FB,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kEllipse = 0x0418,
  kTextOut = 0x0521,
  kStretchDib = 0x0F43,
};

// A record of 8000 points takes 3 + 1 + 16000 = 16004 words, and its point count still fits the
// signed 16-bit word that carries it.
constexpr int kMaxPoints = 8000;  // points per Polyline or Polygon record

// Coordinates are signed 16-bit words in the file. NaN and infinities become 0 before lround,
// which has no defined result for them; 40000 gives 32767 instead of wrapping round to a negative
// number.
int16_t Clamp16(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::lround(v), -32767L, 32767L));
}

// Red sits in the lowest byte, so red 255, green 128, blue 0 gives 0x0080FF. The alpha value is
// dropped.
uint32_t ColourRefOf(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
         static_cast<uint32_t>(c.blue()) << 16;
}

// What a selected pen, brush or font stands for; equal keys need no new object.
struct PenKey {
  bool on = true;
  uint32_t colour = 0;
  // In logical units, after the painter's scale has been applied.
  int width = 0;
  bool operator==(const PenKey&) const = default;
};
struct BrushKey {
  int style = 1;  // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2
  uint32_t colour = 0xFFFFFF;
  int hatch = 0;  // HS_HORIZONTAL .. HS_DIAGCROSS
  bool operator==(const BrushKey&) const = default;
};

// A painter's brush as a metafile brush: solid colours and the six line
// hatches as they are, gradients by their first colour, shaded patterns
// solid; a picture brush fills nothing.
BrushKey BrushKeyOf(const QBrush& brush) {
  BrushKey key;
  key.colour = ColourRefOf(brush.color());
  switch (brush.style()) {
    case Qt::NoBrush:
    case Qt::TexturePattern:
      key.style = 1;
      break;
    case Qt::HorPattern: key.style = 2, key.hatch = 0; break;
    case Qt::VerPattern: key.style = 2, key.hatch = 1; break;
    case Qt::FDiagPattern: key.style = 2, key.hatch = 2; break;
    case Qt::BDiagPattern: key.style = 2, key.hatch = 3; break;
    case Qt::CrossPattern: key.style = 2, key.hatch = 4; break;
    case Qt::DiagCrossPattern: key.style = 2, key.hatch = 5; break;
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern:
      key.style = 0;
      // A gradient without stops keeps the brush's plain colour set above.
      if (brush.gradient() && !brush.gradient()->stops().isEmpty())
        key.colour = ColourRefOf(brush.gradient()->stops().first().second);
      break;
    default:
      key.style = 0;
      break;
  }
  return key;
}
struct FontKey {
  int height = 0;
  // In tenths of a degree, counter-clockwise.
  int escapement = 0;
  bool bold = false, italic = false;
  // In code page 1252 and cut to 31 bytes, as it goes into the record; two names that differ
  // beyond that count as the same face.
  std::string face;
  bool operator==(const FontKey&) const = default;
};

}  // namespace

// Collects the records of one picture. updateState keeps the painter's pen, brush and transform; a
// draw method maps its points, has the pen, brush or font it needs selected, and appends its
// record to words_. Bytes wraps the collected words in the two headers without changing them, so
// it can be called at any time.
class WmfPaintEngine : public QPaintEngine {
 public:
  // Claiming all features makes QPainter hand over figures in its own untransformed coordinates,
  // so the draw methods must apply transform_ themselves.
  WmfPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  using QPaintEngine::drawEllipse;
  using QPaintEngine::drawLines;
  using QPaintEngine::drawPolygon;

  // The set-up records go in once, ahead of the first figure. A second painter on the same device
  // continues the record list, with the objects still in their slots.
  bool begin(QPaintDevice*) override {
    if (!started_) {
      started_ = true;
      // This mode lets the player scale the two directions independently to fit the window's
      // extent.
      Record(kSetMapMode, {8});  // MM_ANISOTROPIC
      Record(kSetWindowOrg, {0, 0});
      // Metafile parameters run in the reverse order of the drawing call's arguments, here height
      // before width. Both sizes must be set before the painter begins.
      Record(kSetWindowExt, {height_, width_});
      Record(kSetBkMode, {1});       // transparent
      Record(kSetTextAlign, {24});   // TA_BASELINE: texts stand on their point
      Record(kSetPolyFillMode, {1});  // alternate
    }
    return true;
  }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Changes are just remembered here. Pens and brushes become records when a figure needs them, so
  // settings that are replaced before anything is drawn leave nothing in the file.
  void updateState(const QPaintEngineState& changed) override {
    const DirtyFlags dirty = changed.state();
    if (dirty & DirtyPen) pen_ = changed.pen();
    if (dirty & DirtyBrush) brush_ = changed.brush();
    if (dirty & DirtyTransform) transform_ = changed.transform();
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count < 2) return;
    std::vector<int16_t> xy;
    xy.reserve(2 * static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
      const QPointF p = transform_.map(points[k]);
      xy.push_back(Clamp16(p.x()));
      xy.push_back(Clamp16(p.y()));
    }
    if (mode == PolylineMode)
      Polyline(xy);
    else
      Polygon(xy);
  }

  // Lines are open figures whatever the brush: the base class would hand them
  // on as paths, which the current brush could turn into filled polygons.
  void drawLines(const QLineF* lines, int count) override {
    for (int k = 0; k < count; ++k) {
      const QPointF a = transform_.map(lines[k].p1()), b = transform_.map(lines[k].p2());
      Polyline({Clamp16(a.x()), Clamp16(a.y()), Clamp16(b.x()), Clamp16(b.y())});
    }
  }

  void drawPath(const QPainterPath& path) override {
    // Style 1 is the null brush. Unfilled parts go out as polylines because a Polygon record would
    // draw a closing edge from an open part's last point to its first.
    const bool fill = BrushKeyOf(brush_).style != 1;
    // Qt flattens the curves and applies the transform in this call, so the points need no further
    // mapping.
    for (const QPolygonF& part : path.toSubpathPolygons(transform_)) {
      if (part.size() < 2) continue;
      std::vector<int16_t> xy;
      xy.reserve(2 * static_cast<std::size_t>(part.size()));
      for (const QPointF& p : part) {
        xy.push_back(Clamp16(p.x()));
        xy.push_back(Clamp16(p.y()));
      }
      if (fill)
        Polygon(xy);
      else
        Polyline(xy);
    }
  }

  void drawEllipse(const QRectF& r) override {
    // Qt orders its transform types by complexity: past TxScale come turning, shearing and
    // perspective. An Ellipse record holds an upright box and cannot express those.
    if (transform_.type() > QTransform::TxScale) {
      // A turned painter turns the ellipse: its outline as a polygon.
      QPainterPath path;
      path.addEllipse(r);
      std::vector<int16_t> xy;
      for (const QPointF& p : path.toFillPolygon(transform_)) {
        xy.push_back(Clamp16(p.x()));
        xy.push_back(Clamp16(p.y()));
      }
      Polygon(xy);
      return;
    }
    // mapRect returns a normalised box, so a mirrored painter still gives top above bottom and
    // left before right.
    const QRectF m = transform_.mapRect(r);
    SelectPen();
    SelectBrush();
    // A box at 10, 20 of size 30 x 40 is written as 60, 40, 20, 10.
    Record(kEllipse, {Clamp16(m.bottom()), Clamp16(m.right()), Clamp16(m.top()), Clamp16(m.left())});
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const std::string text = Utf8ToCp1252(item.text().toStdString());
    if (text.empty()) return;
    const QPointF at = transform_.map(p);
    // One font height has to serve both directions, so the scale is the geometric mean: 2 across
    // and 8 down give 4. The absolute value covers mirrored painters, whose determinant is
    // negative.
    const double scale = std::sqrt(std::fabs(transform_.determinant()));
    const QFont f = item.font();
    // A font sized in points reports a pixel size of -1. At 2540 units per inch, 12 points become
    // 12 * 2540 / 72, about 423 units.
    const double height = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * unitsPerInch_ / 72.0;
    FontKey key;
    // A negative height asks for the character height without the internal leading, which is what
    // a font size means. At least 1 is kept, since 0 would select a default size.
    key.height = -std::max(1, static_cast<int>(std::lround(height * scale)));
    const double angle = std::atan2(transform_.m12(), transform_.m11()) * 180.0 / M_PI;
    // Qt's angles run clockwise with y downward, the font's counter-clockwise, hence the sign: a
    // painter turned by 30 degrees gives -300.
    key.escapement = static_cast<int>(std::lround(-angle * 10.0)) % 3600;
    key.bold = f.bold();
    key.italic = f.italic();
    key.face = Utf8ToCp1252(f.family().toStdString()).substr(0, 31);
    SelectFont(key);
    const uint32_t colour = ColourRefOf(pen_.color());
    // Texts take the pen's colour. The record is written when the colour differs from that of the
    // last text.
    if (colour != textColour_) {
      textColour_ = colour;
      Record(kSetTextColor, {static_cast<int>(colour & 0xFFFF), static_cast<int>(colour >> 16)});
    }
    // The limit keeps the length within a signed 16-bit word.
    const std::size_t n = std::min<std::size_t>(text.size(), 32000);
    std::vector<int16_t> params;
    params.push_back(static_cast<int16_t>(n));
    // Two characters share a word, the first in the low byte, and an odd length is padded with a
    // zero byte: "abc" becomes 0x6261, 0x0063. The count above still says 3.
    for (std::size_t k = 0; k < n; k += 2) {
      const auto lo = static_cast<uint8_t>(text[k]);
      const auto hi = k + 1 < n ? static_cast<uint8_t>(text[k + 1]) : uint8_t{0};
      params.push_back(static_cast<int16_t>(lo | hi << 8));
    }
    // The position follows the characters, y before x.
    params.push_back(Clamp16(at.y()));
    params.push_back(Clamp16(at.x()));
    Record(kTextOut, params);
  }

  // An upright (or mirrored) picture is a StretchDIB record of its pixels
  // in 24 bits; a metafile cannot turn a picture, so a turned one is
  // counted instead.
  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
    drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
    if (image.isNull()) return;
    if (transform_.type() > QTransform::TxScale) {
      ++skippedPictures_;
      return;
    }
    // toAlignedRect widens a fractional source to whole pixels, and the RGB format drops any
    // transparency.
    QImage picture = image.copy(source.toAlignedRect()).convertToFormat(QImage::Format_RGB888);
    // The record holds the source size in signed 16-bit words, so a larger picture is shrunk to
    // fit.
    if (picture.width() > 32767 || picture.height() > 32767)
      picture = picture.scaled(std::min(picture.width(), 32767), std::min(picture.height(), 32767));
    const int w = picture.width(), h = picture.height();
    if (w < 1 || h < 1) return;
    // Both corners are mapped so that a mirrored painter yields a negative width or height, which
    // StretchDIB plays as a mirrored picture.
    const QPointF a = transform_.map(r.topLeft()), b = transform_.map(r.bottomRight());
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels need 15 bytes and take 16.
    const int stride = (3 * w + 3) / 4 * 4;
    // The fields of the 40-byte header that are not set below stay zero, among them the
    // compression (none) and the palette size.
    std::string dib(40, '\0');
    auto put32 = [&dib](std::size_t at, uint32_t v) {
      for (int k = 0; k < 4; ++k) dib[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(w));
    put32(8, static_cast<uint32_t>(h));  // rows from the bottom up
    put32(12, 1 | 24 << 16);              // one plane, 24 bits
    put32(20, static_cast<uint32_t>(stride * h));
    dib.reserve(40 + static_cast<std::size_t>(stride) * h);
    for (int y = h - 1; y >= 0; --y) {
      const uchar* row = picture.constScanLine(y);
      std::string line(static_cast<std::size_t>(stride), '\0');
      for (int x = 0; x < w; ++x) {
        // QImage stores red, green, blue; the bitmap wants blue, green, red.
        line[3 * x] = static_cast<char>(row[3 * x + 2]);
        line[3 * x + 1] = static_cast<char>(row[3 * x + 1]);
        line[3 * x + 2] = static_cast<char>(row[3 * x]);
      }
      dib += line;
    }
    // After the raster operation (low word first) and the colour usage come the source height,
    // width, y and x, then the target height, width, y and x.
    std::vector<int16_t> params = {0x0020, 0x00CC,  // SRCCOPY
                                   0,               // DIB_RGB_COLORS
                                   static_cast<int16_t>(h), static_cast<int16_t>(w), 0, 0,
                                   Clamp16(b.y() - a.y()), Clamp16(b.x() - a.x()), Clamp16(a.y()), Clamp16(a.x())};
    for (std::size_t k = 0; k < dib.size(); k += 2)
      params.push_back(static_cast<int16_t>(static_cast<uint8_t>(dib[k]) |
                                            (k + 1 < dib.size() ? static_cast<uint8_t>(dib[k + 1]) : 0) << 8));
    Record(kStretchDib, params);
  }
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

  // Counts drawing calls, so one picture drawn turned twice counts as two.
  int skippedPictures_ = 0;

  // The whole file: placeable header, metafile header, records, end record.
  std::string Bytes() const {
    // The end record goes onto a copy, so painting can continue after this call without records
    // landing behind an end record.
    std::vector<uint16_t> records = words_;
    records.push_back(3);
    records.push_back(0);
    records.push_back(kEof);
    // The size in words covers the metafile header and the records, but not the placeable header.
    // With just the set-up records that is 9 + 26 + 3 = 38.
    const uint32_t total = static_cast<uint32_t>(9 + records.size());
    std::vector<uint16_t> head = {0xCDD7, 0x9AC6, 0,
                                  0,      0,      static_cast<uint16_t>(width_),
                                  static_cast<uint16_t>(height_), static_cast<uint16_t>(unitsPerInch_), 0,
                                  0};
    // The checksum is the exclusive or of the ten words before it, so it must be taken before it
    // is appended.
    uint16_t sum = 0;
    for (uint16_t w : head) sum ^= w;
    head.push_back(sum);
    const uint32_t maxRecord = std::max<uint32_t>(maxRecord_, 3);
    // The object count tells the player how large a table to keep. slots_ grows only when no slot
    // is free, so its size is the largest number of objects alive at once, not the number created.
    const uint16_t meta[9] = {1,
                              9,
                              0x0300,
                              static_cast<uint16_t>(total & 0xFFFF),
                              static_cast<uint16_t>(total >> 16),
                              static_cast<uint16_t>(std::max<std::size_t>(slots_.size(), 1)),
                              static_cast<uint16_t>(maxRecord & 0xFFFF),
                              static_cast<uint16_t>(maxRecord >> 16),
                              0};
    std::string out;
    out.reserve(2 * (head.size() + 9 + records.size()));
    auto put = [&out](uint16_t w) {
      out += static_cast<char>(w & 0xFF);
      out += static_cast<char>(w >> 8);
    };
    for (uint16_t w : head) put(w);
    for (uint16_t w : meta) put(w);
    for (uint16_t w : records) put(w);
    return out;
  }

  // Set by WmfGenerator before any painting.
  int width_ = 0, height_ = 0, unitsPerInch_ = 2540;

 private:
  // The size counts words, including the three for size and record number: a polyline of two
  // points has 1 + 4 parameters and size 8.
  void Record(uint16_t fn, const std::vector<int16_t>& params) {
    const uint32_t size = static_cast<uint32_t>(3 + params.size());
    maxRecord_ = std::max(maxRecord_, size);
    words_.push_back(static_cast<uint16_t>(size & 0xFFFF));
    words_.push_back(static_cast<uint16_t>(size >> 16));
    words_.push_back(fn);
    for (int16_t p : params) words_.push_back(static_cast<uint16_t>(p));
  }
  void Record(uint16_t fn, std::initializer_list<int> params) {
    std::vector<int16_t> v;
    // Values above 32767, such as the colour half 0xFFFF, keep their 16 bits and come out
    // unchanged as words.
    for (int p : params) v.push_back(static_cast<int16_t>(p));
    Record(fn, v);
  }

  // Figures of many points go out in pieces; a polygon longer than a record
  // keeps every n-th point.
  void Polyline(const std::vector<int16_t>& xy) {
    SelectPen();
    const std::size_t points = xy.size() / 2;
    // Neighbouring pieces share a point, so the line has no gap: of 10000 points the first piece
    // takes 0 to 7999, the second 7999 to 9999. The loop condition stops before a piece of a
    // single point.
    for (std::size_t first = 0; first + 1 < points; first += kMaxPoints - 1) {
      const std::size_t n = std::min<std::size_t>(kMaxPoints, points - first);
      std::vector<int16_t> params{static_cast<int16_t>(n)};
      params.insert(params.end(), xy.begin() + 2 * first, xy.begin() + 2 * (first + n));
      Record(kPolyline, params);
    }
  }
  void Polygon(const std::vector<int16_t>& xy) {
    SelectPen();
    SelectBrush();
    const std::size_t points = xy.size() / 2;
    if (points < 2) return;
    // Pieces of a polygon would each be closed and filled on their own, so it is thinned instead.
    // The step is rounded up: 8001 points give step 2 and leave 4001.
    const std::size_t step = (points + kMaxPoints - 1) / kMaxPoints;
    std::vector<int16_t> params{0};
    for (std::size_t k = 0; k < points; k += step) {
      params.push_back(xy[2 * k]);
      params.push_back(xy[2 * k + 1]);
    }
    // Fills the placeholder at the front once the number of points kept is known.
    params[0] = static_cast<int16_t>((params.size() - 1) / 2);
    Record(kPolygon, params);
  }

  // The object table as the player keeps it: a new object takes the lowest free slot.
  int Create(uint16_t fn, const std::vector<int16_t>& params) {
    Record(fn, params);
    // Must match the player's choice, or later selections pick the wrong object. With a pen in
    // slot 0 and a brush in slot 1, a new pen takes 2 and frees 0, which the next new brush then
    // takes.
    for (std::size_t k = 0; k < slots_.size(); ++k)
      if (!slots_[k]) {
        slots_[k] = true;
        return static_cast<int>(k);
      }
    slots_.push_back(true);
    return static_cast<int>(slots_.size() - 1);
  }
  void Replace(int& current, int made) {
    // The new object is selected before the old one is deleted, because an object still selected
    // cannot be deleted. Hence the old slot is not free yet when the new object is created.
    Record(kSelectObject, {made});
    if (current >= 0) {
      Record(kDeleteObject, {current});
      slots_[static_cast<std::size_t>(current)] = false;
    }
    current = made;
  }

  void SelectPen() {
    PenKey key;
    key.on = pen_.style() != Qt::NoPen;
    key.colour = ColourRefOf(pen_.color());
    // A cosmetic pen keeps its width whatever the painter's scale.
    const double scale = pen_.isCosmetic() ? 1.0 : std::sqrt(std::fabs(transform_.determinant()));
    key.width = std::clamp(static_cast<int>(std::lround(pen_.widthF() * scale)), 0, 32767);
    // The slot check forces the first pen out even if it equals the default key, a thin black line
    // for which no object exists yet.
    if (penSlot_ >= 0 && key == pen_key_) return;
    pen_key_ = key;
    const int style = !key.on ? 5 : 0;  // PS_NULL or PS_SOLID
    // The zero is the unused second half of the width, which the format stores as a point.
    const int made = Create(kCreatePen, {static_cast<int16_t>(style), static_cast<int16_t>(key.width), 0,
                                         static_cast<int16_t>(key.colour & 0xFFFF),
                                         static_cast<int16_t>(key.colour >> 16)});
    Replace(penSlot_, made);
  }
  void SelectBrush() {
    const BrushKey key = BrushKeyOf(brush_);
    // As with the pen, a slot of -1 means that no brush has been created, whatever the key says.
    if (brushSlot_ >= 0 && key == brush_key_) return;
    brush_key_ = key;
    const int made = Create(kCreateBrush, {static_cast<int16_t>(key.style), static_cast<int16_t>(key.colour & 0xFFFF),
                                           static_cast<int16_t>(key.colour >> 16), static_cast<int16_t>(key.hatch)});
    Replace(brushSlot_, made);
  }
  void SelectFont(const FontKey& key) {
    if (fontSlot_ >= 0 && key == font_key_) return;
    font_key_ = key;
    // A width of 0 leaves the proportions to the face. The angle is given twice, for the line and
    // for the characters, so that the letters turn with their baseline.
    std::vector<int16_t> p = {static_cast<int16_t>(key.height), 0, static_cast<int16_t>(key.escapement),
                              static_cast<int16_t>(key.escapement), static_cast<int16_t>(key.bold ? 700 : 400),
                              static_cast<int16_t>(key.italic ? 1 : 0),  // italic, underline
                              0,                                          // strike-out, ANSI character set
                              0,                                          // precisions
                              0};                                         // quality, pitch and family
    // The name fills a fixed field of 32 bytes; the zeros behind it end the string, which is why
    // at most 31 bytes are copied.
    char face[32] = {};
    std::copy_n(key.face.begin(), std::min<std::size_t>(key.face.size(), 31), face);
    for (int k = 0; k < 32; k += 2)
      p.push_back(static_cast<int16_t>(static_cast<uint8_t>(face[k]) | static_cast<uint8_t>(face[k + 1]) << 8));
    Replace(fontSlot_, Create(kCreateFont, p));
  }

  bool started_ = false;
  // The records in file order, without headers or end record.
  std::vector<uint16_t> words_;
  uint32_t maxRecord_ = 0;
  // True where the player's object table is occupied.
  std::vector<bool> slots_;
  // The slots of the selected objects; -1 until the first one is created.
  int penSlot_ = -1, brushSlot_ = -1, fontSlot_ = -1;
  PenKey pen_key_;
  BrushKey brush_key_;
  FontKey font_key_;
  // Black is the player's initial text colour, so black texts at the start need no record.
  uint32_t textColour_ = 0;
  QPen pen_;
  QBrush brush_ = QBrush(Qt::NoBrush);
  QTransform transform_;
};

// Sizes outside the 16-bit range are clamped, and a paper size that is not positive counts as 1
// mm. For 2000 x 1000 units on 100 x 100 mm the denser direction decides: 20 units per mm * 25.4 =
// 508 per inch.
WmfGenerator::WmfGenerator(int width, int height, double widthMm, double heightMm)
    : width_(std::clamp(width, 1, 32767)),
      height_(std::clamp(height, 1, 32767)),
      widthMm_(widthMm > 0 ? widthMm : 1.0),
      heightMm_(heightMm > 0 ? heightMm : 1.0),
      engine_(std::make_unique<WmfPaintEngine>()) {
  // The header names one scale for both directions: that of the wider side.
  const double perInch = std::max(width_ / widthMm_, height_ / heightMm_) * 25.4;
  // The header stores the scale as an unsigned 16-bit word, and 0 would be no scale at all.
  unitsPerInch_ = static_cast<int>(std::clamp(std::lround(perInch), 1L, 65535L));
  // The engine writes the extent when a painter begins, so it needs the sizes from the start.
  engine_->width_ = width_;
  engine_->height_ = height_;
  engine_->unitsPerInch_ = unitsPerInch_;
}

// Defined here because the header merely declares WmfPaintEngine, and unique_ptr needs the
// complete type to delete it.
WmfGenerator::~WmfGenerator() = default;

std::string WmfGenerator::Bytes() const { return engine_->Bytes(); }

int WmfGenerator::SkippedPictures() const { return engine_->skippedPictures_; }

// The device keeps ownership; the painter borrows the engine.
QPaintEngine* WmfGenerator::paintEngine() const { return engine_.get(); }

int WmfGenerator::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    // Rounded to whole millimetres, so a width below half a millimetre reports 0; the scale above
    // is computed from the exact values.
    case PdmWidthMM: return static_cast<int>(std::lround(widthMm_));
    case PdmHeightMM: return static_cast<int>(std::lround(heightMm_));
    case PdmNumColors: return 0x7FFFFFFF;
    case PdmDepth: return 32;
    // Reporting the file's scale as the resolution makes Qt measure fonts sized in points at the
    // height drawTextItem writes.
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return unitsPerInch_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
  }
}

}  // namespace platform
