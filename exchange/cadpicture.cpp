// Painting a CAD drawing into a Windows metafile: lines, solids, circles,
// arcs, ellipses, polylines with their bulges, splines by their points and
// texts, each in its resolved colour and line weight.
#include "exchange/cadpicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "exchange/cadimage.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/wmfwriter.h"

namespace {

// Drawing units to the metafile's logical units (y downward). A line
// weight is a width in millimetres: unitsPerMillimetre gives it in drawing
// units (1 for a drawing in millimetres or one that names no unit).
struct TPictureMap {
  double left = 0, top = 0, scale = 1, unitsPerMillimetre = 1;
  QPointF operator()(const TCadPoint& p) const { return {(p.x - left) * scale, (top - p.y) * scale}; }
};

// Points of the arc of a polyline segment from u to w with bulge b.
void AppendBulge(const TCadPoint& u, const TCadPoint& w, double b, std::vector<TCadPoint>& out) {
  const double k = (1.0 / b - b) / 2.0;
  const double cx = (u.x + w.x - k * (w.y - u.y)) / 2.0, cy = (u.y + w.y + k * (w.x - u.x)) / 2.0;
  const double a0 = std::atan2(u.y - cy, u.x - cx), sweep = 4.0 * std::atan(b);
  const double r = std::hypot(u.x - cx, u.y - cy);
  const int steps =
      std::clamp(static_cast<int>(std::fabs(sweep) / (std::numbers::pi / 36.0)) + 1, 2, 144);
  for (int n = 1; n < steps; ++n) {
    const double a = a0 + sweep * n / steps;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
  }
}

// Points of an elliptic arc in the entity's own coordinates, parameters in degrees.
std::vector<TCadPoint> EllipsePoints(const TCadPoint& c, double major, double ratio, double axisDeg, double fromDeg,
                                     double toDeg) {
  double sweep = toDeg - fromDeg;
  if (sweep <= 0) sweep += 360.0;
  if (std::fabs(toDeg - fromDeg) < 1e-9) sweep = 360.0;
  const double phi = axisDeg * std::numbers::pi / 180.0;
  const int steps = std::clamp(static_cast<int>(sweep / 5.0) + 1, 8, 144);
  std::vector<TCadPoint> out;
  for (int n = 0; n <= steps; ++n) {
    const double t = (fromDeg + sweep * n / steps) * std::numbers::pi / 180.0;
    const double x = major * std::cos(t), y = major * ratio * std::sin(t);
    out.push_back({c.x + x * std::cos(phi) - y * std::sin(phi), c.y + x * std::sin(phi) + y * std::cos(phi), 0});
  }
  return out;
}

// A text, attribute or paragraph text as the picture paints it: its line
// (a paragraph's lines joined), its height in drawing units and its angle
// (degrees); false for any other entity and for a text that has none.
bool PaintedText(const TCadEntityView& v, QString& text, double& height, double& angle) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  if (e.kind != kCadText && e.kind != kCadMText && e.kind != kCadAttDef && e.kind != kCadAttrib) return false;
  if (e.points.empty() || more.text.empty()) return false;
  height = more.height * std::fabs(v.it.XScale());
  angle = more.rotation + v.it.Rotation();
  text = QString::fromStdString(more.text);
  text.replace(QLatin1String("\\P"), QLatin1String(" "));
  return std::isfinite(height) && std::isfinite(angle);
}

// The program's text face (as the picture is shown in, too), its letters
// the given pixels high.
QFont PictureFont(double pixels) {
  platform::FontSpec font;
  font.height = -std::max(1, static_cast<int>(std::lround(pixels)));
  return platform::MakeFont(font);
}

// How far a text's line starts before its point: half or all of its width
// for a text centred or ending there.
double LineStartsBefore(const TCadEntity& e, double width) {
  return e.kind == kCadText && (e.flags == 1 || e.flags == 2) ? width * e.flags / 2.0 : 0.0;
}

// The extents grown by the box of a text as painted: a text's point is
// where its line starts, and its letters reach beyond it.
void GrowByText(const TCadEntityView& v, double& left, double& top, double& right, double& bottom) {
  QString text;
  double h = 0, angle = 0;
  if (!PaintedText(v, text, h, angle) || !(h > 0)) return;
  // Measured at 100 pixels, in proportion to the height.
  const QFontMetricsF metrics(PictureFont(100));
  const double k = h / 100.0, width = metrics.horizontalAdvance(text) * k;
  const double before = LineStartsBefore(v.entity, width);
  const TCadPoint q = v.it.Map(v.entity.points[0]);
  const double a = angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  for (const double along : {-before, width - before})
    for (const double across : {-metrics.descent() * k, metrics.ascent() * k}) {
      const double x = q.x + along * c - across * s, y = q.y + along * s + across * c;
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      bottom = std::min(bottom, y), top = std::max(top, y);
    }
}

void PaintEntity(QPainter& p, const TPictureMap& map, const TCadEntityView& v) {
  const TCadEntity& e = v.entity;
  const TCadEntityDetail& more = e.Detail();
  const TCadIteration& it = v.it;
  const QColor colour = v.colour == kCadNoColour
                            ? QColor(Qt::black)
                            : QColor(v.colour & 0xFF, (v.colour >> 8) & 0xFF, (v.colour >> 16) & 0xFF);
  const double weight = std::isfinite(v.lineWeight) ? std::clamp(v.lineWeight, 0.0, 10.0) : 0.0;
  p.setPen(QPen(colour, weight * map.unitsPerMillimetre * map.scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  auto mapped = [&](const std::vector<TCadPoint>& points) {
    QPolygonF out;
    for (const TCadPoint& q : points) out << map(it.Map(q));
    return out;
  };
  switch (e.kind) {
    case kCadPoint:  // a dot of the pen's width
      if (!e.points.empty()) p.drawPoint(map(it.Map(e.points[0])));
      break;
    case kCadLine:
      if (e.points.size() >= 2) p.drawPolyline(mapped({e.points[0], e.points[1]}));
      break;
    case kCadSolid:
    case kCadTrace:
      // The third and fourth corners stand crosswise.
      if (e.points.size() >= 4) {
        p.setBrush(colour);
        p.drawPolygon(mapped({e.points[0], e.points[1], e.points[3], e.points[2]}));
      }
      break;
    case kCad3dFace:
      if (e.points.size() >= 4) p.drawPolygon(mapped({e.points[0], e.points[1], e.points[2], e.points[3]}));
      break;
    case kCadCircle:
    case kCadArc:
      if (!e.points.empty()) {
        const bool whole = e.kind == kCadCircle;
        p.drawPolyline(mapped(EllipsePoints(e.points[0], more.radius, 1.0, 0.0, whole ? 0.0 : more.startAngle,
                                            whole ? 360.0 : more.endAngle)));
      }
      break;
    case kCadEllipse:
      if (!e.points.empty())
        p.drawPolyline(mapped(
            EllipsePoints(e.points[0], more.radius, more.ratio, more.axisAngle, more.startAngle, more.endAngle)));
      break;
    case kCadPolyline:
    case kCadLwPolyline: {
      const std::size_t n = more.vertices.size();
      if (n < 2) break;
      const bool closed = (e.flags & 1) != 0;
      std::vector<TCadPoint> points;
      for (std::size_t k = 0; k < n; ++k) {
        const TCadVertex& u = more.vertices[k];
        points.push_back({u.x, u.y, u.z});
        if (k + 1 == n && !closed) break;
        const TCadVertex& w = more.vertices[(k + 1) % n];
        if (u.bulge != 0.0 && std::isfinite(u.bulge)) AppendBulge({u.x, u.y, 0}, {w.x, w.y, 0}, u.bulge, points);
      }
      if (closed) points.push_back(points.front());
      p.drawPolyline(mapped(points));
      break;
    }
    case kCadFlatPolyline:
      for (const auto& part : more.parts)
        if (part.size() >= 2) p.drawPolyline(mapped(part));
      break;
    case kCadSpline:
    case kCadLeader:
      if (e.points.size() >= 2) p.drawPolyline(mapped(std::vector<TCadPoint>(e.points.begin(), e.points.end())));
      break;
    case kCadText:
    case kCadMText:
    case kCadAttDef:
    case kCadAttrib: {
      QString text;
      double h = 0, angle = 0;
      if (!PaintedText(v, text, h, angle)) break;
      h *= map.scale;
      if (h < 0.5 || h > 32000) break;
      const QFont font = PictureFont(h);
      p.save();
      p.setFont(font);
      p.translate(map(it.Map(e.points[0])));
      p.rotate(-angle);  // counter-clockwise in the drawing, y downward here
      p.drawText(QPointF(-LineStartsBefore(e, QFontMetricsF(font).horizontalAdvance(text)), 0), text);
      p.restore();
      break;
    }
    default:
      break;  // hatches, dimensions and viewports make no figure of their own
  }
}

}  // namespace

bool CadFileToMetafile(const std::string& path, std::string& bytes, double& width, double& height,
                       std::string& error, std::string* note) {
  bytes.clear();
  width = height = 0;
  TCadImage::Format format;
  if (!CadFormatOfFile(path, format)) {
    error = "Dieser Dateityp kann nicht als Grafik importiert werden.";
    return false;
  }
  TCadImage image(format);
  double left = 0, top = 0, right = 0, bottom = 0;
  try {
    image.LoadFromFile(path);
  } catch (const TCadError& e) {
    error = e.what();
    return false;
  }
  // Nothing to draw: the reader's word on why (a damaged file, what it left
  // out), else that the file holds nothing.
  const auto nothing = [&] {
    error = image.warning_.empty() ? "Die Datei enthält nichts, was gezeichnet werden kann."
                                   : image.warning_;
    if (!image.report_.Empty()) error += "\n" + image.report_.Text();
    return false;
  };
  if (!image.Extents(left, top, right, bottom)) return nothing();
  // The texts reach beyond their points: the picture holds them whole (a
  // drawing of a single note too).
  TCadIteration texts;
  image.Walk(
      [&](const TCadEntityView& v) {
        GrowByText(v, left, top, right, bottom);
        return 0;
      },
      texts);
  width = right - left;
  height = top - bottom;
  // A drawing of one straight line still makes a picture of some height.
  const double longer = std::max(width, height);
  if (!(longer > 0) || !std::isfinite(longer)) return nothing();
  width = std::max(width, longer / 1000.0);
  height = std::max(height, longer / 1000.0);
  // A plan in metres draws its lines as thin as the same plan in millimetres.
  const double millimetres = MillimetresPerDxfUnit(image.insUnits_);
  TPictureMap map{left, top, kCadPictureUnits / longer, millimetres > 0 ? 1.0 / millimetres : 1.0};
  const int w = std::max(1, static_cast<int>(std::lround(width * map.scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height * map.scale)));
  platform::WmfGenerator picture(w, h, width, height);
  {
    QPainter painter(&picture);
    TCadIteration it;
    image.Walk(
        [&](const TCadEntityView& v) {
          PaintEntity(painter, map, v);
          return v.entity.kind == kCadViewport ? 1 : 0;
        },
        it);
  }
  bytes = picture.Bytes();
  if (note) {
    *note = image.warning_;
    if (!image.report_.Empty()) platform::AddMessageLine(*note, image.report_.Text());
  }
  return true;
}
