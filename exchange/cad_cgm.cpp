// The CGM reader of the CAD import component, binary and clear-text
// encoding: polylines, polygons and polygon sets, rectangles, Béziers,
// markers, circles, circular and elliptic arcs (open and closed), ellipses
// and texts, turned and aligned as the file sets them, in the colours of its
// colour table. Coordinates are taken as drawing units, or as millimetres
// where the file scales them metrically.
#include <QColor>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include <numbers>
#include <set>

#include "exchange/cadimage.h"
#include "platform/numbers.h"

namespace {

// The angle, in degrees, of a direction (dx, dy) from the centre of the
// ellipse v = centre, first and second conjugate diameter ends, in the frame
// of those diameters: the parameter of an elliptic arc's end.
double EllipseAngle(const double* v, double dx, double dy) {
  const double ax = v[2] - v[0], ay = v[3] - v[1], bx = v[4] - v[0], by = v[5] - v[1];
  const double det = ax * by - ay * bx;
  if (std::fabs(det) < 1e-300) return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  return std::atan2((ax * dy - ay * dx) / det, (dx * by - dy * bx) / det) * 180.0 /
         std::numbers::pi;
}

// What both encodings share: the entities made from the graphic elements.
class CgmBuilder {
 public:
  explicit CgmBuilder(TCadImage& image) : image_(image) { image_.layouts_.push_back({"Model", {}}); }

  double charHeight = 1.0;
  int32_t lineColour = 0, textColour = 0;
  // CHARACTER ORIENTATION: the up vector, and the base vector's angle in degrees.
  double upX = 0, upY = 1, textAngle = 0;
  // TEXT ALIGNMENT: horizontal 0 normal, 1 left, 2 centre, 3 right; vertical
  // 0 normal, 1 top, 2 cap, 3 half, 4 base, 5 bottom.
  int alignH = 0, alignV = 0;
  // SCALING MODE metric: millimetres per coordinate unit (0: abstract).
  double millimetres = 0;
  // The colours the colour table sets, by index.
  std::map<long, int32_t> table;

  // Colour index i: the colour table's colour, else the usual first eight.
  int32_t Indexed(long i) const {
    const auto it = table.find(i);
    if (it != table.end()) return it->second;
    static const int32_t kTable[8] = {0x000000, 0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    return i >= 0 && i < 8 ? kTable[i] : 0;
  }
  void Orientation(double ux, double uy, double bx, double by) {
    const double u = std::hypot(ux, uy);
    if (!(u > 0) || !(std::hypot(bx, by) > 0)) return;
    upX = ux / u, upY = uy / u;
    textAngle = std::atan2(by, bx) * 180.0 / std::numbers::pi;
  }
  // A metric scale: every entity read so far from coordinate units to millimetres.
  void ToMillimetres() {
    const double f = millimetres;
    if (!(f > 0) || !std::isfinite(f) || f == 1) return;
    for (TCadEntity& e : image_.layouts_[0].entities) {
      for (TCadPoint& p : e.points) p.x *= f, p.y *= f;
      TCadEntityDetail& d = e.Detail();
      for (TCadVertex& v : d.vertices) v.x *= f, v.y *= f;
      d.radius *= f;
      d.height *= f;
    }
  }
  // INTERIOR STYLE: 0 hollow and 4 empty leave shapes unfilled; solid,
  // pattern, hatch, geometric pattern and interpolated fills arrive as the
  // shape's outline and are named as left out.
  int interior = 0;

  ImportReport& skipped() { return image_.report_; }
  void Shape() {
    if (interior != 0 && interior != 4) skipped().Skip("Füllung", "Füllungen");
  }

  TCadEntity& Add(int kind, int32_t colour) {
    TCadEntity& e = image_.layouts_[0].entities.emplace_back();
    e.kind = kind;
    e.layer = "0";
    e.colourBy = TCadBy::Own;
    e.colour = colour;
    e.lineTypeBy = TCadBy::Own;
    e.weightBy = TCadBy::Own;
    return e;
  }
  void Polyline(const std::vector<double>& v, bool closed) {
    if (v.size() < 4) return;
    TCadEntity& e = Add(kCadLwPolyline, lineColour);
    e.flags = closed ? 1 : 0;
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) e.Detail().vertices.push_back({v[k], v[k + 1], 0, 0});
  }
  // A polygon set: points, each with its edge flag; a flag of 2 or 3 closes
  // the outline that point ends.
  void PolygonSet(const std::vector<double>& v, const std::vector<int>& flags) {
    std::vector<double> outline;
    for (std::size_t k = 0; k + 1 < v.size() && k / 2 < flags.size(); k += 2) {
      outline.push_back(v[k]);
      outline.push_back(v[k + 1]);
      if (flags[k / 2] >= 2) {
        Polyline(outline, true);
        outline.clear();
      }
    }
    Polyline(outline, true);
  }
  void Rectangle(double x1, double y1, double x2, double y2) {
    Polyline({x1, y1, x2, y1, x2, y2, x1, y2}, true);
  }
  void Markers(const std::vector<double>& v) {
    for (std::size_t k = 0; k + 1 < v.size(); k += 2)
      Add(kCadPoint, lineColour).points = {{v[k], v[k + 1], 0}};
  }
  // Cubic Béziers: four points each when discontinuous (indicator 1), else
  // the first four and then three more per curve; followed in 16 steps.
  void PolyBezier(int continuity, const std::vector<double>& v) {
    const std::size_t n = v.size() / 2;
    std::vector<double> run;
    for (std::size_t k = 0; k + 3 < n;) {
      const double* p = &v[2 * k];
      if (run.empty() || continuity == 1) {
        Polyline(run, false);
        run = {p[0], p[1]};
      }
      for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0, u = 1 - t;
        for (int c = 0; c < 2; ++c)
          run.push_back(u * u * u * p[c] + 3 * u * u * t * p[2 + c] + 3 * u * t * t * p[4 + c] +
                        t * t * t * p[6 + c]);
      }
      k += continuity == 1 ? 4 : 3;
    }
    Polyline(run, false);
  }
  // The closing of a closed arc: to the centre and back (pie, type 0) or
  // straight across (chord).
  void CloseArc(double cx, double cy, const TCadPoint& from, const TCadPoint& to, int type) {
    if (type == 0) {
      Polyline({from.x, from.y, cx, cy, to.x, to.y}, false);
    } else {
      Polyline({from.x, from.y, to.x, to.y}, false);
    }
  }
  void Disjoint(const std::vector<double>& v) {
    for (std::size_t k = 0; k + 3 < v.size(); k += 4)
      Add(kCadLine, lineColour).points = {{v[k], v[k + 1], 0}, {v[k + 2], v[k + 3], 0}};
  }
  void Circle(double x, double y, double r) {
    if (!(r > 0)) return;
    TCadEntity& e = Add(kCadCircle, lineColour);
    e.points = {{x, y, 0}};
    e.Detail().radius = r;
  }
  // An arc around (x, y) counter-clockwise from the first direction to the
  // second; closeType -1 leaves it open, else CloseArc closes it.
  void ArcCentre(double x, double y, double dx1, double dy1, double dx2, double dy2, double r,
                 int closeType = -1) {
    if (!(r > 0)) return;
    TCadEntity& e = Add(kCadArc, lineColour);
    e.points = {{x, y, 0}};
    e.Detail().radius = r;
    const double a1 = std::atan2(dy1, dx1), a2 = std::atan2(dy2, dx2);
    e.Detail().startAngle = a1 * 180.0 / std::numbers::pi;
    e.Detail().endAngle = a2 * 180.0 / std::numbers::pi;
    if (closeType >= 0)
      CloseArc(x, y, {x + r * std::cos(a1), y + r * std::sin(a1), 0},
               {x + r * std::cos(a2), y + r * std::sin(a2), 0}, closeType);
  }
  void Arc3(double x1, double y1, double x2, double y2, double x3, double y3, int closeType = -1) {
    const double d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
    if (std::fabs(d) < 1e-12) {
      Polyline({x1, y1, x3, y3}, false);
      return;
    }
    const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
    const double cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
    const double cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
    // Counter-clockwise when the middle point lies left of the chord.
    const bool ccw = (x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1) < 0;
    ccw ? ArcCentre(cx, cy, x1 - cx, y1 - cy, x3 - cx, y3 - cy, std::hypot(x1 - cx, y1 - cy),
                    closeType)
        : ArcCentre(cx, cy, x3 - cx, y3 - cy, x1 - cx, y1 - cy, std::hypot(x1 - cx, y1 - cy),
                    closeType);
  }
  // The ellipse with conjugate diameter ends a and b; the arc from a1 to a2
  // (degrees in that frame), closed like ArcCentre.
  void Ellipse(double cx, double cy, double ax, double ay, double bx, double by, double a1,
               double a2, int closeType = -1) {
    const double r1 = std::hypot(ax - cx, ay - cy), r2 = std::hypot(bx - cx, by - cy);
    if (!(r1 > 0) || !(r2 > 0)) return;
    TCadEntity& e = Add(kCadEllipse, lineColour);
    e.points = {{cx, cy, 0}};
    e.Detail().radius = r1;
    e.Detail().ratio = r2 / r1;
    e.Detail().axisAngle = std::atan2(ay - cy, ax - cx) * 180.0 / std::numbers::pi;
    e.Detail().startAngle = a1;
    e.Detail().endAngle = a2;
    auto at = [&](double deg) {
      const double t = deg * std::numbers::pi / 180.0;
      return TCadPoint{cx + (ax - cx) * std::cos(t) + (bx - cx) * std::sin(t),
                       cy + (ay - cy) * std::cos(t) + (by - cy) * std::sin(t), 0};
    };
    if (closeType >= 0) CloseArc(cx, cy, at(a1), at(a2), closeType);
  }
  // A text; one that is not final takes the appended texts that follow.
  void Text(double x, double y, const std::string& text, bool final = true) {
    open_ = nullptr;
    if (final && text.empty()) return;
    // The baseline lies below a top or half alignment, above a bottom one.
    static const double kBaseline[6] = {0, -1.0, -1.0, -0.5, 0, 0.25};
    const double shift = kBaseline[std::clamp(alignV, 0, 5)] * charHeight;
    TCadEntity& e = Add(kCadText, textColour);
    e.points = {{x + upX * shift, y + upY * shift, 0}};
    e.flags = alignH == 2 ? 1 : alignH == 3 ? 2 : 0;
    e.Detail().height = charHeight;
    e.Detail().rotation = textAngle;
    e.Detail().text = text;
    if (!final) open_ = &e;
  }
  void AppendText(const std::string& text, bool final) {
    if (open_) open_->Detail().text += text;
    if (final) open_ = nullptr;
  }

 private:
  TCadImage& image_;
  TCadEntity* open_ = nullptr;  // the last text while more may be appended
};

// ---------------------------------------------------------------------------
// Binary encoding

class CgmBinary {
 public:
  CgmBinary(CgmBuilder& b, const std::string& d) : b_(b), d_(d) {}

  // Where the elements stopped lining up (a byte lost or added), or 0.
  std::size_t damagedAt = 0;

  // False when the data ended inside an element or the elements no longer
  // line up (then damagedAt tells where).
  bool Run() {
    std::size_t pos = 0;
    while (pos + 2 <= d_.size()) {
      const std::size_t start = pos;
      const unsigned w = Word(pos);
      pos += 2;
      const int cls = static_cast<int>(w >> 12), id = static_cast<int>((w >> 5) & 0x7F);
      // Element numbers the standard does not have: the data are out of step.
      static const int kLastId[10] = {23, 24, 20, 21, 29, 51, 1, 2, 7, 11};
      if (cls > 9 || id > kLastId[cls] || (id == 0 && cls != 0)) return Damaged(start);
      std::size_t len = w & 0x1F;
      std::string params;
      if (len == 31) {
        // Long form, possibly in several partitions.
        for (;;) {
          if (pos + 2 > d_.size()) return false;
          const unsigned l = Word(pos);
          pos += 2;
          const std::size_t n = l & 0x7FFF;
          if (pos + n > d_.size()) return false;
          params.append(d_, pos, n);
          pos += n + (n & 1);
          if ((l & 0x8000) == 0) break;
        }
      } else {
        if (pos + len > d_.size()) return false;
        params.assign(d_, pos, len);
        pos += len + (len & 1);
      }
      // BEGIN PICTURE BODY and END PICTURE have no parameters: with some,
      // a damaged length swallowed the elements that followed.
      if (cls == 0 && (id == 4 || id == 5) && !params.empty()) return Damaged(start);
      if (cls == 0 && id == 2) {  // END METAFILE; after it nothing but padding
        for (std::size_t k = pos; k < d_.size(); ++k)
          if (d_[k] != '\0') return Damaged(start);
        return true;
      }
      if (!Element(cls, id, params)) return Damaged(start);
    }
    return false;
  }

 private:
  CgmBuilder& b_;
  const std::string& d_;
  bool realVdc_ = false;
  int intBits_ = 16;
  int realForm_ = 1, realBits_ = 32;  // fixed point 16.16 by default
  int colourSelection_ = 0;           // 0 indexed, 1 direct
  int colourIndexBits_ = 8, colourBits_ = 8;
  // COLOUR VALUE EXTENT: the direct colour components' black and white.
  double colourMin_[3] = {0, 0, 0}, colourMax_[3] = {255, 255, 255};

  bool Damaged(std::size_t at) {
    damagedAt = std::max<std::size_t>(at, 1);
    return false;
  }

  unsigned Word(std::size_t p) const {
    return (static_cast<unsigned char>(d_[p]) << 8) | static_cast<unsigned char>(d_[p + 1]);
  }

  struct In {
    const std::string& s;
    std::size_t p = 0;
    bool Has(std::size_t n) const { return p + n <= s.size(); }
    long Int(int bits) {
      const std::size_t n = static_cast<std::size_t>(bits / 8);
      if (!Has(n)) throw std::out_of_range("cgm");
      unsigned long v = 0;
      for (std::size_t k = 0; k < n; ++k) v = (v << 8) | static_cast<unsigned char>(s[p + k]);
      p += n;
      const unsigned long sign = 1UL << (bits - 1);
      return static_cast<long>(v & sign ? static_cast<long>(v) - static_cast<long>(sign << 1) : static_cast<long>(v));
    }
    unsigned long UInt(int bits) {
      const std::size_t n = static_cast<std::size_t>(bits / 8);
      if (!Has(n)) throw std::out_of_range("cgm");
      unsigned long v = 0;
      for (std::size_t k = 0; k < n; ++k) v = (v << 8) | static_cast<unsigned char>(s[p + k]);
      p += n;
      return v;
    }
  };

  double Real(In& in) const {
    if (realForm_ == 1) {
      const int half = realBits_ / 2;
      const long whole = in.Int(half);
      const unsigned long frac = in.UInt(half);
      return static_cast<double>(whole) + static_cast<double>(frac) / std::pow(2.0, half);
    }
    if (realBits_ == 64) {
      const unsigned long long v = (static_cast<unsigned long long>(in.UInt(32)) << 32) | in.UInt(32);
      double r;
      std::memcpy(&r, &v, sizeof r);
      return std::isfinite(r) ? r : 0.0;
    }
    const uint32_t v = static_cast<uint32_t>(in.UInt(32));
    float r;
    std::memcpy(&r, &v, sizeof r);
    return std::isfinite(r) ? r : 0.0;
  }
  double Vdc(In& in) const { return realVdc_ ? Real(in) : static_cast<double>(in.Int(intBits_)); }
  std::size_t PointBytes() const {
    return realVdc_ ? static_cast<std::size_t>(realBits_ / 4)
                    : static_cast<std::size_t>(intBits_ / 4);
  }
  // The points to the end of the element, or to the first point followed
  // by nothing but an edge flag in a polygon set (flags given).
  std::vector<double> Points(In& in, std::vector<int>* flags = nullptr) const {
    std::vector<double> v;
    const std::size_t each = PointBytes() + (flags ? 2 : 0);
    while (in.Has(each)) {
      v.push_back(Vdc(in));
      v.push_back(Vdc(in));
      if (flags) flags->push_back(static_cast<int>(in.Int(16)));
    }
    if (in.p != in.s.size()) throw std::out_of_range("cgm");  // a piece of a point left over
    return v;
  }
  // A string parameter: a length byte (255: a 16-bit length follows) and its characters.
  static std::string String(In& in) {
    std::size_t n = in.Has(1) ? static_cast<unsigned char>(in.s[in.p++]) : 0;
    if (n == 255 && in.Has(2)) n = in.UInt(16) & 0x7FFF;
    if (!in.Has(n)) throw std::out_of_range("cgm");
    std::string text = in.s.substr(in.p, n);
    in.p += n;
    return text;
  }
  // A direct colour, its components scaled from the colour value extent.
  int32_t Direct(In& in) const {
    int32_t c = 0;
    for (int k = 0; k < 3; ++k) {
      const double range = colourMax_[k] - colourMin_[k];
      const double v = static_cast<double>(in.UInt(colourBits_)) - colourMin_[k];
      const long byte = range > 0 ? std::lround(std::clamp(v / range, 0.0, 1.0) * 255.0) : 0;
      c |= static_cast<int32_t>(byte) << (8 * k);
    }
    return c;
  }
  int32_t Colour(In& in) const {
    const int32_t c =
        colourSelection_ == 0 ? b_.Indexed(static_cast<long>(in.UInt(colourIndexBits_))) : Direct(in);
    return c == 0xFFFFFF ? 0 : c;
  }

  // False for an element shorter than its parameters: the data are out of step.
  bool Element(int cls, int id, const std::string& params) {
    In in{params};
    // POLYGON, POLYGON SET, RECTANGLE, CIRCLE, the closed arcs and ellipses are filled shapes.
    if (cls == 4 && (id == 7 || id == 8 || id == 11 || id == 12 || id == 14 || id == 16 ||
                     id == 17 || id == 19))
      b_.Shape();
    try {
      if (cls == 1 && id == 3) realVdc_ = in.Int(16) == 1;
      else if (cls == 1 && id == 5) {  // REAL PRECISION
        const long form = in.Int(16), e = in.Int(16), f = in.Int(16);
        realForm_ = form == 1 ? 1 : 0;
        realBits_ = form == 1 ? static_cast<int>(e + f) : (e + f == 64 ? 64 : 32);
        if (realBits_ != 32 && realBits_ != 64) realBits_ = 32;
      } else if (cls == 1 && id == 8) colourIndexBits_ = static_cast<int>(std::clamp(in.Int(16), 8L, 32L)) / 8 * 8;
      else if (cls == 1 && id == 7) colourBits_ = static_cast<int>(std::clamp(in.Int(16), 8L, 32L)) / 8 * 8;
      else if (cls == 2 && id == 2) colourSelection_ = static_cast<int>(in.Int(16));
      else if (cls == 1 && id == 10) {  // COLOUR VALUE EXTENT
        for (double& v : colourMin_) v = static_cast<double>(in.UInt(colourBits_));
        for (double& v : colourMax_) v = static_cast<double>(in.UInt(colourBits_));
      } else if (cls == 5 && id == 34) {  // COLOUR TABLE
        long index = static_cast<long>(in.UInt(colourIndexBits_));
        const std::size_t each = static_cast<std::size_t>(3 * colourBits_ / 8);
        while (in.Has(each) && index < 65536) b_.table[index++] = Direct(in);
      } else if (cls == 2 && id == 1) {  // SCALING MODE; the factor is always a floating-point real
        const long mode = in.Int(16);
        double factor = 0;
        if (in.Has(8) && !in.Has(9)) {
          const unsigned long long v = (static_cast<unsigned long long>(in.UInt(32)) << 32) | in.UInt(32);
          std::memcpy(&factor, &v, sizeof factor);
        } else if (in.Has(4)) {
          const uint32_t v = static_cast<uint32_t>(in.UInt(32));
          float f;
          std::memcpy(&f, &v, sizeof f);
          factor = f;
        }
        b_.millimetres = mode == 1 && std::isfinite(factor) && factor > 0 ? factor : 0;
      } else if (cls == 5 && id == 16) {  // CHARACTER ORIENTATION
        double v[4];
        for (double& c : v) c = Vdc(in);
        b_.Orientation(v[0], v[1], v[2], v[3]);
      } else if (cls == 5 && id == 18) {  // TEXT ALIGNMENT
        b_.alignH = static_cast<int>(in.Int(16));
        b_.alignV = static_cast<int>(in.Int(16));
      }
      else if (cls == 3 && id == 1) {
        const long bits = in.Int(16);
        intBits_ = bits == 32 ? 32 : bits == 24 ? 24 : 16;
      } else if (cls == 5 && id == 4)
        b_.lineColour = Colour(in);
      else if (cls == 5 && id == 22)
        b_.interior = static_cast<int>(in.Int(16));
      else if (cls == 5 && id == 14)
        b_.textColour = Colour(in);
      else if (cls == 5 && id == 15)
        b_.charHeight = std::fabs(Vdc(in));
      else if (cls == 4 && id == 1)
        b_.Polyline(Points(in), false);
      else if (cls == 4 && id == 2)
        b_.Disjoint(Points(in));
      else if (cls == 4 && id == 3)
        b_.Markers(Points(in));
      else if (cls == 4 && id == 7)
        b_.Polyline(Points(in), true);
      else if (cls == 4 && id == 8) {
        std::vector<int> flags;
        const std::vector<double> v = Points(in, &flags);
        b_.PolygonSet(v, flags);
      } else if (cls == 4 && id == 11) {
        double v[4];
        for (double& c : v) c = Vdc(in);
        b_.Rectangle(v[0], v[1], v[2], v[3]);
      } else if (cls == 4 && id == 26) {
        const long continuity = in.Int(16);
        b_.PolyBezier(static_cast<int>(continuity), Points(in));
      } else if (cls == 4 && (id == 4 || id == 5)) {  // TEXT, RESTRICTED TEXT
        double boxHeight = 0;
        if (id == 5) {
          Vdc(in);
          boxHeight = std::fabs(Vdc(in));
        }
        const double x = Vdc(in), y = Vdc(in);
        const bool final = in.Int(16) == 1;
        const std::string text = String(in);
        const double height = b_.charHeight;
        // A restricted text fits its box.
        if (boxHeight > 0 && boxHeight < b_.charHeight) b_.charHeight = boxHeight;
        b_.Text(x, y, text, final);
        b_.charHeight = height;
      } else if (cls == 4 && id == 6) {  // APPEND TEXT
        const bool final = in.Int(16) == 1;
        b_.AppendText(String(in), final);
      } else if (cls == 4 && (id == 9 || id == 28 || id == 29)) {
        b_.skipped().Skip("Bild", "Bilder");
      } else if (cls == 4 && id == 10) {
        b_.skipped().Skip("Sonderelement (GDP)", "Sonderelemente (GDP)");
      } else if (cls == 4 && id >= 21 && id <= 25) {
        b_.skipped().Skip("Kurve", "Kurven");
      } else if (cls == 4 && id == 27) {
        b_.skipped().Skip("Symbol", "Symbole");
      } else if (cls == 4 && id == 12) {
        const double x = Vdc(in), y = Vdc(in), r = Vdc(in);
        b_.Circle(x, y, r);
      } else if (cls == 4 && (id == 13 || id == 14)) {  // CIRCULAR ARC 3 POINT (CLOSE)
        double v[6];
        for (double& c : v) c = Vdc(in);
        const int close = id == 14 ? static_cast<int>(in.Int(16)) : -1;
        b_.Arc3(v[0], v[1], v[2], v[3], v[4], v[5], close);
      } else if (cls == 4 && (id == 15 || id == 16)) {  // CIRCULAR ARC CENTRE (CLOSE)
        double v[7];
        for (double& c : v) c = Vdc(in);
        const int close = id == 16 ? static_cast<int>(in.Int(16)) : -1;
        b_.ArcCentre(v[0], v[1], v[2], v[3], v[4], v[5], v[6], close);
      } else if (cls == 4 && id >= 17 && id <= 19) {  // ELLIPSE, ELLIPTICAL ARC (CLOSE)
        double v[10] = {};
        const int n = id == 17 ? 6 : 10;
        for (int k = 0; k < n; ++k) v[k] = Vdc(in);
        double a1 = 0, a2 = 360;
        if (id >= 18) {
          // The start and end vectors in the frame of the two conjugate diameters.
          a1 = EllipseAngle(v, v[6], v[7]);
          a2 = EllipseAngle(v, v[8], v[9]);
        }
        const int close = id == 19 ? static_cast<int>(in.Int(16)) : -1;
        b_.Ellipse(v[0], v[1], v[2], v[3], v[4], v[5], a1, a2, close);
      }
    } catch (const std::out_of_range&) {
      return false;
    }
    return true;
  }
};

// ---------------------------------------------------------------------------
// Clear-text encoding

class CgmClearText {
 public:
  CgmClearText(CgmBuilder& b, const std::string& d) : b_(b), d_(d) {}

  bool Run() {
    std::string element;
    bool ended = false;
    std::size_t p = 0;
    while (p < d_.size()) {
      const char c = d_[p];
      if (c == '\'' || c == '"') {  // strings keep their separators
        const std::size_t e = d_.find(c, p + 1);
        const std::size_t stop = e == std::string::npos ? d_.size() : e + 1;
        element.append(d_, p, stop - p);
        p = stop;
        continue;
      }
      if (c == '%') {  // comment
        const std::size_t e = d_.find('%', p + 1);
        p = e == std::string::npos ? d_.size() : e + 1;
        continue;
      }
      if (c == ';' || c == '/') {
        if (Element(element)) {
          ended = true;
          break;
        }
        element.clear();
        ++p;
        continue;
      }
      element += c;
      ++p;
    }
    return ended;
  }

 private:
  CgmBuilder& b_;
  const std::string& d_;

  static std::vector<double> Numbers(const std::string& s) {
    std::vector<double> out;
    std::size_t p = 0;
    while (p < s.size()) {
      const char c = s[p];
      if (std::isdigit(static_cast<unsigned char>(c)) || ((c == '-' || c == '+' || c == '.') && p + 1 < s.size())) {
        double v = 0;
        const std::size_t used = platform::ReadLeadingNumber(std::string_view(s).substr(p, 40), v);
        if (used > 0) out.push_back(v);
        p += std::max<std::size_t>(used, 1);
      } else {
        ++p;
      }
    }
    return out;
  }

  static int32_t Rgb(const std::vector<double>& v, std::size_t k) {
    int32_t c = 0;
    for (int i = 0; i < 3; ++i)
      c |= static_cast<int32_t>(std::lround(std::clamp(v[k + static_cast<std::size_t>(i)], 0.0, 255.0))) << (8 * i);
    return c;
  }

  static std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }

  // POLYGONSET: points, each followed by its edge flag (INVIS, VIS,
  // CLOSEINVIS, CLOSEVIS).
  void PolygonSet(const std::string& rest) {
    std::vector<double> points;
    std::vector<int> flags;
    std::size_t p = 0;
    const std::string upper = Upper(rest);
    while (p < upper.size()) {
      const std::size_t word = upper.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", p);
      const std::vector<double> v =
          Numbers(upper.substr(p, word == std::string::npos ? std::string::npos : word - p));
      if (word == std::string::npos || v.size() < 2) break;
      points.push_back(v[v.size() - 2]);
      points.push_back(v.back());
      flags.push_back(upper.compare(word, 5, "CLOSE") == 0 ? 3 : 1);
      p = upper.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", word);
      if (p == std::string::npos) break;
    }
    b_.PolygonSet(points, flags);
  }

  static std::string Quoted(const std::string& s) {
    const std::size_t a = s.find_first_of("'\"");
    if (a == std::string::npos) return std::string();
    const std::size_t e = s.find(s[a], a + 1);
    return s.substr(a + 1, (e == std::string::npos ? s.size() : e) - a - 1);
  }

  // True at the end of the metafile.
  bool Element(const std::string& text) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    std::size_t e = b;
    while (e < text.size() && (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_')) ++e;
    std::string name = text.substr(b, e - b);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string rest = text.substr(e);
    if (name == "ENDMF") return true;
    const std::string head = Upper(rest.substr(0, rest.find_first_of("'\"")));
    const bool final = head.find("NOTFINAL") == std::string::npos;
    if (name == "TEXT" || name == "RESTRTEXT" || name == "APNDTEXT") {
      const std::string str = Quoted(rest);
      const std::vector<double> v = Numbers(head);
      const double height = b_.charHeight;
      if (name == "RESTRTEXT" && v.size() >= 4) {
        // A restricted text fits its box.
        if (std::fabs(v[1]) > 0 && std::fabs(v[1]) < b_.charHeight) b_.charHeight = std::fabs(v[1]);
        b_.Text(v[2], v[3], str, final);
      } else if (name == "TEXT" && v.size() >= 2) {
        b_.Text(v[0], v[1], str, final);
      } else if (name == "APNDTEXT") {
        b_.AppendText(str, final);
      }
      b_.charHeight = height;
      return false;
    }
    static const std::set<std::string> kShapes = {"POLYGON", "POLYGONSET",  "RECT",
                                                  "CIRCLE",  "ARC3PTCLOSE", "ARCCTRCLOSE",
                                                  "ELLIPSE", "ELLIPARCCLOSE"};
    if (kShapes.count(name)) b_.Shape();
    if (name == "INTSTYLE") {
      static const char* kStyles[] = {"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY", "GEOPAT", "INTERP"};
      const std::string style = Upper(rest);
      for (int k = 0; k < 7; ++k)
        if (style.find(kStyles[k]) != std::string::npos) b_.interior = k;
      return false;
    }
    const std::vector<double> v = Numbers(rest);
    // The closing of an arc: PIE or CHORD after its numbers.
    const int close = head.find("CHORD") != std::string::npos ? 1 : 0;
    if (name == "LINE")
      b_.Polyline(v, false);
    else if (name == "DISJTLINE")
      b_.Disjoint(v);
    else if (name == "MARKER")
      b_.Markers(v);
    else if (name == "POLYGON")
      b_.Polyline(v, true);
    else if (name == "POLYGONSET")
      PolygonSet(rest);
    else if (name == "RECT" && v.size() >= 4)
      b_.Rectangle(v[0], v[1], v[2], v[3]);
    else if (name == "POLYBEZIER" && !v.empty())
      b_.PolyBezier(static_cast<int>(v[0]), std::vector<double>(v.begin() + 1, v.end()));
    else if (name == "CIRCLE" && v.size() >= 3)
      b_.Circle(v[0], v[1], v[2]);
    else if ((name == "ARC3PT" || name == "ARC3PTCLOSE") && v.size() >= 6)
      b_.Arc3(v[0], v[1], v[2], v[3], v[4], v[5], name == "ARC3PT" ? -1 : close);
    else if ((name == "ARCCTR" || name == "ARCCTRCLOSE") && v.size() >= 7)
      b_.ArcCentre(v[0], v[1], v[2], v[3], v[4], v[5], v[6], name == "ARCCTR" ? -1 : close);
    else if (name == "ELLIPSE" && v.size() >= 6)
      b_.Ellipse(v[0], v[1], v[2], v[3], v[4], v[5], 0, 360);
    else if ((name == "ELLIPARC" || name == "ELLIPARCCLOSE") && v.size() >= 10)
      b_.Ellipse(v[0], v[1], v[2], v[3], v[4], v[5], EllipseAngle(v.data(), v[6], v[7]),
                 EllipseAngle(v.data(), v[8], v[9]), name == "ELLIPARC" ? -1 : close);
    else if (name == "CELLARRAY" || name == "TILE" || name == "BITONALTILE")
      b_.skipped().Skip("Bild", "Bilder");
    else if (name == "GDP")
      b_.skipped().Skip("Sonderelement (GDP)", "Sonderelemente (GDP)");
    else if (name == "HYPERBARC" || name == "PARABARC" || name == "NUB" || name == "NURB")
      b_.skipped().Skip("Kurve", "Kurven");
    else if (name == "SYMBOL")
      b_.skipped().Skip("Symbol", "Symbole");
    else if (name == "CHARHEIGHT" && !v.empty())
      b_.charHeight = std::fabs(v[0]);
    else if (name == "CHARORI" && v.size() >= 4)
      b_.Orientation(v[0], v[1], v[2], v[3]);
    else if (name == "TEXTALIGN") {
      const std::string words = Upper(rest);
      auto word = [&](std::initializer_list<const char*> names) {
        int k = 0;
        for (const char* n : names) {
          if (words.find(n) != std::string::npos) return k;
          ++k;
        }
        return 0;
      };
      b_.alignH = word({"NORMHORIZ", "LEFT", "CTR", "RIGHT"});
      b_.alignV = word({"NORMVERT", "TOP", "CAP", "HALF", "BASE", "BOTTOM"});
    } else if (name == "SCALEMODE") {
      b_.millimetres = Upper(rest).find("METRIC") != std::string::npos && !v.empty() && v[0] > 0 ? v[0] : 0;
    } else if (name == "COLRTABLE" && !v.empty()) {
      long index = static_cast<long>(v[0]);
      for (std::size_t k = 1; k + 2 < v.size() && index < 65536; k += 3) b_.table[index++] = Rgb(v, k);
    } else if (name == "LINECOLR" || name == "TEXTCOLR") {
      // Three components are a direct colour, one number an index.
      int32_t c = v.size() >= 3 ? Rgb(v, 0) : v.empty() ? 0 : b_.Indexed(static_cast<long>(v[0]));
      if (c == 0xFFFFFF) c = 0;
      (name == "LINECOLR" ? b_.lineColour : b_.textColour) = c;
    }
    return false;
  }
};

// A metafile in the character encoding begins with BEGIN METAFILE as the
// bytes 3/0 2/0, after an escape sequence that announces the encoding, if any.
bool CharacterEncoded(const std::string& d) {
  std::size_t p = 0;
  if (p < d.size() && d[p] == '\x1B') {
    ++p;
    while (p < d.size() && d[p] >= 0x20 && d[p] <= 0x2F) ++p;
    ++p;
  }
  return p + 1 < d.size() && d[p] == 0x30 && d[p + 1] == 0x20;
}

}  // namespace

void ReadCadCgm(TCadImage& image, const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw TCadError("Die Datei " + path + " kann nicht geöffnet werden.");
  const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  CgmBuilder builder(image);
  // A binary metafile begins with BEGIN METAFILE (class 0, element 1).
  const bool binary = data.size() >= 2 && (static_cast<unsigned char>(data[0]) & 0xFF) == 0x00 &&
                      (static_cast<unsigned char>(data[1]) & 0xE0) == 0x20;
  std::size_t b = data.find_first_not_of(" \t\r\n");
  std::string head = b == std::string::npos ? std::string() : data.substr(b, 5);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool complete;
  if (binary) {
    CgmBinary r(builder, data);
    complete = r.Run();
    if (r.damagedAt) {
      builder.ToMillimetres();
      image.warning_ = "Die CGM-Datei ist ab Byte " + std::to_string(r.damagedAt) +
                       " beschädigt; gelesen wurde sie bis dahin.";
      return;
    }
  } else if (head == "BEGMF") {
    CgmClearText r(builder, data);
    complete = r.Run();
  } else if (CharacterEncoded(data)) {
    throw TCadError(
        "Die CGM-Datei ist in der Zeichen-Codierung geschrieben; diese Codierung wird nicht "
        "gelesen (nur binäre CGM-Dateien und CGM-Dateien im Klartext).");
  } else {
    throw TCadError("Die Datei ist keine CGM-Datei.");
  }
  builder.ToMillimetres();
  if (!complete) image.warning_ = "Die CGM-Datei ist unvollständig und wurde nur teilweise gelesen.";
}
