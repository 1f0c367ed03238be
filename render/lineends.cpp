// Line end markers: decoding of the marker codes and the figures of each kind.
#include "render/lineends.h"

#include <algorithm>
#include <cmath>

#include "state/commands.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/renderer.h"
#include "render/styledlines.h"

namespace {

int EndPx(double v) { return static_cast<int>(platform::Round(v)); }

void AddFigure(std::vector<TGlyphFigure>& out, TGlyphFigure::Kind kind, bool filled,
               std::initializer_list<QPoint> pts) {
  TGlyphFigure f;
  f.kind = kind;
  f.filled = filled;
  for (QPoint p : pts) f.points[f.count++] = p;
  out.push_back(f);
}

// One marker of the given kind at P; d is the unit vector pointing into the line.
void MarkerFigures(QPoint P, double dx, double dy, double s, int kind, std::vector<TGlyphFigure>& out) {
  if (kind < 1 || kind > 19) return;
  // e is d turned a quarter turn the same way at both ends, so that the two
  // markers are mirror images and oblique ticks run parallel.
  const double ex = dy, ey = -dx;
  auto along = [&](double k) { return P + QPoint(EndPx(k * s * dx), EndPx(k * s * dy)); };
  const QPoint E(EndPx(s * ex), EndPx(s * ey));
  const QPoint B1 = along(1), B2 = along(2), B4 = along(4), Bm1 = along(-1), Bm2 = along(-2);
  using K = TGlyphFigure;
  switch (kind) {
    case 1: AddFigure(out, K::kPolyline, false, {B1 + E, P, B1 - E}); break;
    case 2: AddFigure(out, K::kPolygon, true, {B1 + E, P, B1 - E}); break;
    case 3: AddFigure(out, K::kPolyline, false, {B2 + E, P, B2 - E}); break;
    case 4: AddFigure(out, K::kPolygon, true, {B2 + E, P, B2 - E}); break;
    case 5: AddFigure(out, K::kPolygon, true, {B2 + E, P, B2 - E, B1}); break;
    case 6: AddFigure(out, K::kPolyline, false, {Bm1 + E, P, Bm1 - E}); break;
    case 7: AddFigure(out, K::kPolygon, true, {Bm1 + E, P, Bm1 - E}); break;
    case 8: AddFigure(out, K::kPolyline, false, {Bm2 + E, P, Bm2 - E}); break;
    case 9: AddFigure(out, K::kPolygon, true, {Bm2 + E, P, Bm2 - E}); break;
    case 10: AddFigure(out, K::kPolygon, true, {Bm2 + E, P, Bm2 - E, Bm1}); break;
    case 11: AddFigure(out, K::kPolyline, false, {P + E, P - E}); break;
    case 12: AddFigure(out, K::kPolyline, false, {Bm1 - E, B1 + E}); break;
    case 13:
      AddFigure(out, K::kPolyline, false, {Bm1 + E, B1 - E});
      AddFigure(out, K::kPolyline, false, {B1 + E, Bm1 - E});
      break;
    case 14: AddFigure(out, K::kPolygon, true, {B1 + E, Bm1 + E, Bm1 - E, B1 - E}); break;
    case 15: AddFigure(out, K::kPolygon, true, {P + E, Bm1, P - E, B1}); break;
    case 16: {
      TGlyphFigure f;
      f.kind = K::kCircle;
      f.filled = true;
      f.radius = s;
      f.count = 1;
      f.points[0] = P;
      out.push_back(f);
      break;
    }
    case 17: AddFigure(out, K::kPolyline, false, {B4 + E, P, B4 - E}); break;
    case 18: AddFigure(out, K::kPolyline, false, {B4 + E, P, B4 - E, B4 + E}); break;
    case 19: AddFigure(out, K::kPolygon, true, {B4 + E, P, B4 - E}); break;
  }
}

}  // namespace

TLineEndKinds DecodeLineEnds(uint8_t startCode, uint8_t endCode) {
  TLineEndKinds k;
  int amount = 0;
  if (startCode >= 128) {
    k.factor = 2;
    amount = 128;
  } else if (startCode >= 96) {
    k.factor = 1.5;
    amount = 96;
  } else if (startCode >= 64) {
    k.factor = 0.75;
    amount = 64;
  } else if (startCode >= 32) {
    k.factor = 0.5;
    amount = 32;
  }
  k.startKind = startCode - amount;
  k.endKind = endCode - amount;
  return k;
}

void LineEndFigures(double x1, double y1, double x2, double y2, uint8_t startCode, uint8_t endCode,
                    int penPixels, std::vector<TGlyphFigure>& figures) {
  const TLineEndKinds k = DecodeLineEnds(startCode, endCode);
  const int w = penPixels < 1 ? 1 : penPixels;
  const double s = 2.0 * w * k.factor;
  // An end far outside any target gets no marker (its pixels could not even be counted).
  constexpr double kFar = 1.0e7;
  auto near = [&](double x, double y) { return std::fabs(x) <= kFar && std::fabs(y) <= kFar; };
  const bool near1 = near(x1, y1), near2 = near(x2, y2);
  // The direction on the target, whatever the rotation of the user coordinates,
  // between the rounded end points.
  double dx, dy;
  if (near1 && near2) {
    dx = platform::Round(x2) - platform::Round(x1);
    dy = platform::Round(y2) - platform::Round(y1);
  } else {
    dx = x2 - x1;
    dy = y2 - y1;
  }
  const double len = std::hypot(dx, dy);
  double ux = 1, uy = 0;
  if (len > 0) {
    ux = dx / len;
    uy = dy / len;
  }
  if (near1) MarkerFigures(QPoint(EndPx(x1), EndPx(y1)), ux, uy, s, k.startKind, figures);
  // A segment without length has the direction 0 seen from either end.
  if (len > 0) {
    ux = -ux;
    uy = -uy;
  }
  if (near2) MarkerFigures(QPoint(EndPx(x2), EndPx(y2)), ux, uy, s, k.endKind, figures);
}

void DrawLineEndMarker(platform::Canvas& canvas, int pen, double x1, double y1, double x2, double y2,
                       uint8_t startCode, uint8_t endCode, int32_t colour) {
  const int w = std::max<int>(gPenPixelWidths[ClampPenIndex(pen)], 1);
  canvas.SetPen(static_cast<platform::ColourRef>(colour), gShowPenWidthsAndColours ? w : 1);
  canvas.SetBrushClear();
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  static thread_local std::vector<TGlyphFigure> figures;
  figures.clear();
  LineEndFigures(x1, y1, x2, y2, startCode, endCode, w, figures);
  DrawGlyphFigures(canvas, figures, colour);
}
