// The arc painter: solid, construction, dashed and glyph arcs, and filled pies.
#include "render/arcs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "state/commands.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/areas.h"
#include "render/freehand.h"
#include "render/glyphs.h"
#include "render/renderer.h"
#include "render/styledlines.h"
#include "kernel/trig.h"
#include "settings/linestyles.h"

namespace {

// No path takes more steps than this, whatever the angles and radii: a
// damaged arc draws something wrong rather than hanging the redraw.
constexpr int kMaxSteps = 1 << 20;

int R(double v) { return static_cast<int>(std::clamp<int64_t>(platform::Round(v), -(1 << 28), 1 << 28)); }

struct TArc {
  double cx, cy, r1, r2;
  float rotation;
  // The turn's cosine and sine from the program's table, looked up once for
  // all the points of the arc.
  double cr = CosDeg(rotation), sr = SinDeg(rotation);
  // The point at parameter t (degrees). Painting asks for many points at
  // angles that seldom repeat, so the angle's sine and cosine are taken in
  // double precision, which is far finer than a pixel.
  void Point(double t, double& x, double& y) const {
    const double radians = static_cast<double>(static_cast<float>(t)) * (std::numbers::pi / 180.0);
    double sinT = 0, cosT = 0;
    if (std::isfinite(radians)) sincos(radians, &sinT, &cosT);
    const double a = r1 * cosT, b = -r2 * sinT;
    x = cx + a * cr + b * sr;
    y = cy + b * cr - a * sr;
  }
  void At(double t, int& x, int& y) const {
    double px = 0, py = 0;
    Point(t, px, py);
    x = R(px);
    y = R(py);
  }
};

double Circumference(double r1, double r2) { return std::numbers::pi * (std::fabs(r1) + std::fabs(r2)); }

bool IsConstruction(int style) { return style >= 50 && style <= 69; }

// A solid arc on the printer: the chords of SolidPath as one polyline, so
// that the printer's document gets one path per arc rather than one stroke
// per chord (a circle at 600 dpi has hundreds). The points are the same; a
// round-capped, round-joined wide pen covers the same shape either way.
void SolidPathAsPolyline(platform::Canvas& canvas, const TArc& a, float start, float end,
                         const std::vector<double>& angles) {
  static std::vector<platform::Point> points;
  points.clear();
  int x = 0, y = 0;
  a.At(start, x, y);
  points.push_back({x, y});
  auto add = [&](int px, int py) {
    if (px != points.back().x || py != points.back().y) points.push_back({px, py});
  };
  for (size_t k = 0; k + 1 < angles.size(); ++k) {
    a.At(angles[k], x, y);
    add(x, y);
  }
  a.At(end, x, y);
  add(x, y);
  if (points.size() >= 2) canvas.Polyline(points);
  canvas.MoveTo(x, y);  // where the last chord ends, as after LineTo
}

// How far the curves of SolidPathAsCurves may stray from the true arc, in
// device pixels.
constexpr double kCurveTolerance = 0.05;

// Arcs smaller than this radius (pixels) keep their chords even on the PDF
// writer: they have only a handful, and a curve would draw a dot where the
// chords draw nothing.
constexpr double kSmallestCurveRadius = 2.0;

// A solid arc on the PDF writer: cubic Bezier curves of at most 90 degrees
// each instead of a chord every 3 pixels. The arc is the affine image of the
// unit circle, so the curves of the circle mapped by the same matrix follow
// it; a curve of a quarter turn strays 2.7e-4 of the radius, a shorter one
// by the sixth power of its share, so large arcs are cut finer. Start and
// end are the chords' rounded pixels (lines that meet the arc there still
// meet it); the pen ends there as after the last chord.
void SolidPathAsCurves(platform::Canvas& canvas, const TArc& a, float start, float end) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  a.At(start, x0, y0);
  a.At(end, x1, y1);
  const double span = static_cast<double>(end) - start;
  const double radius = std::max(std::fabs(a.r1), std::fabs(a.r2));
  const double perQuarter = std::max(1.0, std::ceil(std::pow(2.8e-4 * radius / kCurveTolerance, 1.0 / 6.0)));
  const int pieces = static_cast<int>(std::clamp(std::ceil(span / 90.0 * perQuarter), 1.0, 1024.0));
  // p(t) = centre + M (cos t, sin t) with t in radians.
  const double cr = CosDeg(a.rotation), sr = SinDeg(a.rotation);
  const double m11 = a.r1 * cr, m12 = -a.r2 * sr, m21 = -a.r1 * sr, m22 = -a.r2 * cr;
  constexpr double kRad = std::numbers::pi / 180.0;
  const double h = span * kRad / pieces;
  const double k = 4.0 / 3.0 * std::tan(h / 4);
  static thread_local std::vector<platform::PointF> points;
  points.resize(3 * static_cast<size_t>(pieces) + 1);
  auto at = [&](double t, platform::PointF& p, double& dx, double& dy) {
    const double c = std::cos(t), s = std::sin(t);
    p = {a.cx + m11 * c + m12 * s, a.cy + m21 * c + m22 * s};
    dx = -m11 * s + m12 * c;
    dy = -m21 * s + m22 * c;
  };
  platform::PointF p;
  double dx = 0, dy = 0;
  at(start * kRad, p, dx, dy);
  points[0] = p;
  for (int i = 0; i < pieces; ++i) {
    platform::PointF& c1 = points[3 * i + 1];
    c1 = {p.x + k * dx, p.y + k * dy};
    at(start * kRad + (i + 1) * h, p, dx, dy);
    points[3 * i + 2] = {p.x - k * dx, p.y - k * dy};
    points[3 * i + 3] = p;
  }
  // Onto the chords' end pixels, each with its neighbouring control point,
  // which keeps the direction there.
  auto moveEnd = [&](size_t last, size_t control, int x, int y) {
    const double ex = x - points[last].x, ey = y - points[last].y;
    points[last] = {static_cast<double>(x), static_cast<double>(y)};
    points[control].x += ex;
    points[control].y += ey;
  };
  moveEnd(0, 1, x0, y0);
  moveEnd(points.size() - 1, points.size() - 2, x1, y1);
  canvas.PolyBezier(points.data(), points.size());
  canvas.MoveTo(x1, y1);  // where the last chord ends, as after LineTo
}

void SolidPath(platform::Canvas& canvas, const TArc& a, float start, float end, int style, int32_t colour) {
  if (IsConstruction(style)) BeginConstructionStyle(canvas, style);
  const double step = ArcStep(TArcPath::Solid, Circumference(a.r1, a.r2), 0, 0);
  // Construction styles are dashed: each chord starts its dashes anew on
  // the printer, which a polyline would not do.
  if (!IsConstruction(style) && IsPrinterTarget(&canvas) && canvas.GetPenMode() == platform::PenMode::Copy) {
    if (canvas.KeepsCurves() && static_cast<double>(end) - start > 1 &&
        std::max(std::fabs(a.r1), std::fabs(a.r2)) >= kSmallestCurveRadius)
      SolidPathAsCurves(canvas, a, start, end);
    else
      SolidPathAsPolyline(canvas, a, start, end, ArcChordAngles(start, end, step));
  } else {
    const std::vector<double>& angles = ArcChordAngles(start, end, step);
    int lx = 0, ly = 0;
    a.At(start, lx, ly);
    canvas.MoveTo(lx, ly);
    for (size_t k = 0; k + 1 < angles.size(); ++k) {
      int x = 0, y = 0;
      a.At(angles[k], x, y);
      if (x == lx && y == ly) continue;  // a chord that would end on the pixel reached
      canvas.LineTo(x, y);
      lx = x;
      ly = y;
    }
    int x = 0, y = 0;
    a.At(end, x, y);
    canvas.LineTo(x, y);
  }
  if (IsConstruction(style)) {
    canvas.SetBrushSolid(static_cast<platform::ColourRef>(colour));
    canvas.SetPenStyle(platform::PenStyle::Solid);
  }
}

void DashPath(platform::Canvas& canvas, const TArc& a, float start, float end, int style, int width) {
  const int entry = style <= 9 ? style : style - 59;
  const TDashEntry& dashes = gDashTable[std::clamp(entry, 0, 31)];
  const int count = static_cast<int>(std::clamp(dashes.DashCount, 0.0, 12.0));
  const double w = width > 0 ? width : 1;
  const double upp = gRenderUnitsPerPixel;
  int px = 0, py = 0;
  a.At(start, px, py);
  canvas.MoveTo(px, py);
  const double step = ArcStep(TArcPath::Dash, Circumference(a.r1, a.r2), upp, 0);
  bool down = true;
  int index = 1;
  double run = 0;
  double prevX = 0, prevY = 0;
  a.Point(start, prevX, prevY);
  double t = start;
  for (int n = 0; n < kMaxSteps; ++n) {
    t += step;
    double x = 0, y = 0;
    a.Point(t, x, y);
    run += std::hypot(x - prevX, y - prevY);
    if (down) canvas.LineTo(R(x), R(y));
    else canvas.MoveTo(R(x), R(y));
    const double d = index <= 12 ? dashes.Dashes[index - 1] : 0.0;
    const double length = entry <= 9 ? w * d : (upp > 0 ? d / upp : d);
    if (run > length) {
      ++index;
      run = 0;
      down = !down;
      if (index > count) {
        index = 1;
        down = true;
      }
    }
    prevX = x;
    prevY = y;
    if (!(end - step > t)) break;
  }
  a.At(end, px, py);
  canvas.LineTo(px, py);
}

void GlyphPath(platform::Canvas& canvas, const TArc& a, float start, float end, int style, int pen, int width,
               int32_t colour) {
  uint16_t codes[12] = {};
  const bool builtIn = style >= 91;
  double u = 2.0 * width;
  if (builtIn) {
    for (int k = 0; k < 12; ++k) codes[k] = gHighLineStyleTable[style - 90][k];
  } else if (style <= 31) {
    const int n = style - 11;  // complex pattern 1..20
    for (int k = 0; k < 12; ++k) codes[k] = gSimpleLinePatternDashes[n - 1][k];
    if (gComplexPatterns[n].FixedSectionLength && gZoom > 0) u = gComplexPatterns[n].SectionLength * 0.5 / gZoom;
  }
  // Style 32 has no pattern of its own: its cells stay empty.
  if (!(u > 0) || !std::isfinite(u)) u = 1;
  if (codes[0] & 0x8000) return;  // a pattern that ends before its first cell
  const int S = R(std::min(u, 1.0e6));
  int x0 = 0, y0 = 0;
  a.At(start, x0, y0);
  canvas.MoveTo(x0, y0);
  const double step = ArcStep(TArcPath::Glyph, Circumference(a.r1, a.r2), 0, u);
  static thread_local std::vector<TGlyphFigure> figures;
  figures.clear();
  int k = 1;
  uint16_t prev = 0;
  double t = start;
  for (int n = 0; n < kMaxSteps; ++n) {
    const uint16_t code = codes[k - 1];
    if (code & 0x8000) {
      k = 12;  // the cycle restarts at code 1 without a gap
    } else {
      double px = 0, py = 0, qx = 0, qy = 0;
      a.Point(t, px, py);
      a.Point(t + step, qx, qy);
      float A = 0;
      SegmentAngleUnrotated(A, px, py, qx, qy);
      const double fx = CosDeg(A), fy = -SinDeg(A);
      const double nx = -SinDeg(A), ny = -CosDeg(A);
      QPoint B(R(px + u * fx), R(py + u * fy));
      if (pen != kPreviewPen) {
        if (style == 100 || style == 102 || style == 122 || style == 124) B += QPoint(R(-u * nx), R(-u * ny));
        if (style == 120 || style == 121 || style == 123) B += QPoint(R(u * nx), R(u * ny));
      }
      const uint16_t next = builtIn ? codes[k % 12] : 0;
      AppendGlyphCell(code, builtIn ? prev : 0, next, S, fx, fy, style, B, figures);
      prev = code;
      t += step;
    }
    k = k % 12 + 1;
    if (!(t < end)) break;
  }
  DrawGlyphFigures(canvas, figures, colour);
}

void FillPath(platform::Canvas& canvas, const TArc& a, float start, float end, int pen, int style, int32_t colour,
              const std::string& hatchName, uint8_t outline, int32_t fillColour, uint8_t alpha) {
  if (!hatchName.empty() || outline == 1 || alpha != 0 || gObjTexture != 0) {
    const int count = ArcOutlineToPointBuffer(a.cx, a.cy, a.r1, a.r2, start, end, a.rotation);
    DrawHatchedArea(canvas, count, pen, static_cast<int16_t>(style), colour, hatchName, outline, fillColour,
                    alpha);
    return;
  }
  const auto c = static_cast<platform::ColourRef>(colour);
  canvas.SetPen(c, 1, platform::PenStyle::Solid);
  canvas.SetBrushSolid(c);
  const TArcPlainFill fill = PlainArcFill(a.cx, a.cy, a.r1, a.r2, start, end, a.rotation);
  if (fill.ellipse) canvas.Ellipse(fill.left, fill.top, fill.right, fill.bottom);
  else canvas.Polygon(fill.polygon);
}

}  // namespace

// The point at parameter t (degrees) of the arc; the turn of the ellipse
// comes from the program's table.
void ArcPoint(double cx, double cy, double r1, double r2, float rotation, double t, double& x, double& y) {
  TArc{cx, cy, r1, r2, rotation}.Point(t, x, y);
}

double ArcStep(TArcPath path, double C, double unitsPerPixel, double unit) {
  switch (path) {
    case TArcPath::Solid:
      return std::clamp(C < 1 ? 360.0 : 360.0 / (C / 3.0), 1.0, 20.0);
    case TArcPath::Fill:
      return std::clamp(C < 1 ? 360.0 : 360.0 / C, 1.0, 20.0);
    case TArcPath::Dash: {
      const double step = C < 1 ? 360.0 : 360.0 / C * unitsPerPixel;
      return step < 0.01 || !std::isfinite(step) ? 0.01 : step;
    }
    case TArcPath::Glyph: {
      const double step = C < 1 ? 360.0 : 360.0 / ((C / unit) * 0.5);
      return step < 0.01 || !std::isfinite(step) ? 0.01 : step;
    }
  }
  return 360.0;
}

const std::vector<double>& ArcChordAngles(float start, float end, double step) {
  static thread_local std::vector<double> angles;
  angles.clear();
  if (std::fabs(static_cast<double>(start) - end) > 1) {
    double t = start;
    for (int n = 0; n < kMaxSteps; ++n) {
      t += step;
      if (!(end - step > t)) {
        angles.push_back(t);  // the last step still ends a chord
        break;
      }
      angles.push_back(t);
    }
  }
  angles.push_back(end);
  return angles;
}

int ArcOutlineToPointBuffer(double cx, double cy, double r1, double r2, float start, float end, float rotation) {
  const bool full = static_cast<double>(end) - start == 360.0;
  const double step = ArcStep(TArcPath::Fill, Circumference(r1, r2), 0, 0);
  int n = 0;
  auto put = [&n](double x, double y) {
    if (n >= kPointBufferSize) return;
    ++n;
    gPointX[n] = x;
    gPointY[n] = y;
  };
  if (!full) put(cx, cy);
  const TArc a{cx, cy, r1, r2, rotation};
  double x = 0, y = 0;
  a.Point(start, x, y);
  put(x, y);
  if (std::fabs(static_cast<double>(start) - end) > 1) {
    double t = start + step;
    for (int k = 0; k < kMaxSteps && end - step > t; ++k, t += step) {
      a.Point(t, x, y);
      put(x, y);
    }
  }
  a.Point(end, x, y);
  put(x, y);
  if (full) put(gPointX[1], gPointY[1]);
  else put(cx, cy);
  return n;
}

TArcPlainFill PlainArcFill(double cx, double cy, double r1, double r2, float start, float end, float rotation) {
  TArcPlainFill f;
  if (rotation == 0 && start == 0 && end == 360) {
    f.ellipse = true;
    f.left = R(cx - r1);
    f.top = R(cy - r2);
    f.right = R(cx + r1);
    f.bottom = R(cy + r2);
    return f;
  }
  const bool full = static_cast<double>(end) - start == 360.0;
  const int n = ArcOutlineToPointBuffer(cx, cy, r1, r2, start, end, rotation);
  // A full ellipse leaves out its closing copy: the polygon closes itself.
  for (int k = 1; k <= (full ? n - 1 : n); ++k) f.polygon.push_back({R(gPointX[k]), R(gPointY[k])});
  return f;
}

void DrawArcObject(platform::Canvas& canvas, int pen, double cx, double cy, double r1, double r2, float start,
                   float end, float rotation, int lineStyle, int32_t colour, const std::string& hatchName,
                   uint8_t outline, int32_t fillColour, uint8_t alpha) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r1) || !std::isfinite(r2) ||
      !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(rotation))
    return;
  // A stored arc spans at most one turn; a damaged one beyond it would only
  // walk the same points again.
  if (static_cast<double>(end) - start > 360.0) end = start + 360.0f;
  int width = 1;
  if (gPreviewDrawing) {
    lineStyle = 1;  // the tool has prepared its own pen
  } else {
    if (pen < 0 || pen > 33) pen = 0;
    // Pens 25..33 have no entry in the pen table and draw 1 pixel wide.
    if (gShowPenWidthsAndColours && !IsConstruction(lineStyle) && pen <= 24) width = gPenPixelWidths[pen];
    width = std::max(width, 1);
    canvas.SetPenColour(static_cast<platform::ColourRef>(colour));
    canvas.SetBrushClear();
    canvas.SetPenWidth(width);
  }
  const TArc a{cx, cy, r1, r2, rotation};
  if (lineStyle == 11) {
    DrawBrushPatternArc(canvas, width, cx, cy, r1, r2, start, end, rotation);
  } else if (lineStyle == 10 || lineStyle == 41 || lineStyle == 42) {
    DrawFreehandArc(canvas, pen, cx, cy, r1, r2, start, end, rotation, lineStyle, colour);
  } else if (lineStyle == 1 || IsConstruction(lineStyle)) {
    SolidPath(canvas, a, start, end, lineStyle, colour);
  } else if ((lineStyle >= 12 && lineStyle <= 32) || (lineStyle >= 91 && lineStyle <= 124)) {
    GlyphPath(canvas, a, start, end, lineStyle, pen, width, colour);
  } else if ((lineStyle >= 2 && lineStyle <= 9) || (lineStyle >= 70 && lineStyle <= 90)) {
    DashPath(canvas, a, start, end, lineStyle, width);
  } else if (lineStyle < 0) {
    FillPath(canvas, a, start, end, pen, lineStyle, colour, hatchName, outline, fillColour, alpha);
  }
  // Styles 0, 33 to 40, 43 to 49 and 125 on draw nothing.
}
