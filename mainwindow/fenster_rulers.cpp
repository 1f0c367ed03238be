// Drawing aids painted from the view state: the rulers above and left of the
// drawing area, the grid of dots and the zero-point marker of the user
// coordinates with its two axis arrows.
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "kernel/dimformat.h"
#include "kernel/viewcoords.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/redraw.h"
#include "mainwindow/settingspass.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "kernel/trig.h"
#include "tools/snap.h"

namespace {

using platform::Canvas;
using platform::PenMode;
using platform::PenStyle;

constexpr platform::ColourRef kRulerBlack = 0x000000;
constexpr platform::ColourRef kRulerPaper = platform::MakeColour(238, 255, 255);


void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// The first tick position of a tick family along one ruler: the ruler
// position of world 0, or, when the user origin is not at world 0, the user
// origin stepped back at least once and until it is at or before the ruler's
// start. `back` counts the steps back. The positions before the ruler's start
// are then skipped in whole steps (`skipped`), as the tick walk would pass them.
double FirstTick(double zero, double userOrigin, double step, int64_t& back, int64_t& skipped) {
  double x = zero;
  back = 0;
  if (userOrigin != 0) {
    x = userOrigin / gZoom + zero;
    back = x > 0 ? static_cast<int64_t>(std::ceil(x / step)) : 1;
    if (back < 1) back = 1;
    x -= static_cast<double>(back) * step;
    while (x > 0) {  // rounding left it just after the start
      x -= step;
      ++back;
    }
  }
  skipped = 0;
  if (x < 0) {
    skipped = static_cast<int64_t>(std::floor(-x / step));
    x += static_cast<double>(skipped) * step;
  }
  return x;
}

// One ruler. Along its length the ruler position p runs from 0 to `length`;
// tick(p, len) draws a tick of that length at p and label(p, text) writes a
// label there.
template <typename Tick, typename Label>
void RulerTicks(double zero, double userOrigin, double length, Tick tick, Label label) {
  int64_t back = 0, skipped = 0;
  if (gRulerMinorStep > 3) {
    double x = FirstTick(zero, userOrigin, gRulerMinorStep, back, skipped);
    do {
      if (x >= 0) tick(RoundPixel(x), 4);
      x += gRulerMinorStep;
    } while (x <= length);
  }
  double x = FirstTick(zero, userOrigin, gRulerHalfStep, back, skipped);
  do {
    if (x >= 0) tick(RoundPixel(x), 8);
    x += gRulerHalfStep;
  } while (x <= length);

  x = FirstTick(zero, userOrigin, gRulerMajorStep, back, skipped);
  long double value = -static_cast<long double>(back) * gRulerLabelStep +
                      static_cast<long double>(skipped) * gRulerLabelStep;
  if (std::fabs(static_cast<double>(value)) < 0.0000001) value = 0;
  do {
    if (x >= 0) {
      tick(RoundPixel(x), 12);
      label(RoundPixel(x), value);
    }
    x += gRulerMajorStep;
    value += gRulerLabelStep;
    if (std::fabs(static_cast<double>(value)) < 0.0000001) value = 0;
  } while (x <= length);
}

platform::FontSpec RulerFont(int height, int escapement) {
  platform::FontSpec font;
  font.face = "Arial";
  font.height = height;
  font.weight = 400;
  font.escapement = escapement;
  return font;
}

void PaintRulerBackground(Canvas& c, int left, int right, int height) {
  c.SetPen(platform::FromQColor(QPalette().color(QPalette::Button)), 1, PenStyle::Solid);
  c.SetBrushSolid(kRulerPaper);
  c.SetPenMode(PenMode::Copy);
  c.Rectangle(left, 0, right, height);
  c.SetPenColour(kRulerBlack);
  c.SetBkMode(platform::BkMode::Transparent);
  c.SetTextColour(kRulerBlack);
}

void PaintTopRuler(TRulerBox& box, QWidget& area) {
  if (box.Image.isNull()) return;
  Canvas c(box.Image);
  const int ox = box.OriginX;
  const int wr = box.Image.width() - ox, hr = box.Image.height();
  PaintRulerBackground(c, ox - 24, ox + wr, hr);
  const double zero = (area.mapToGlobal(QPoint(0, 0)).x() - box.mapToGlobal(QPoint(ox, 0)).x()) -
                      gViewOriginX / gZoom;
  c.SetFont(RulerFont(14, 0));
  c.TextOut(ox - 22, hr - 20, gUnitName);
  RulerTicks(
      zero, gUserOriginX, wr, [&](int x, int len) { Line(c, x + ox, hr - len, x + ox, hr); },
      [&](int x, long double value) { c.TextOut(x + ox, hr - 23, RulerLabel(value, false)); });
}

void PaintLeftRuler(TRulerBox& box, QWidget& area) {
  if (box.Image.isNull()) return;
  Canvas c(box.Image);
  const int wl = box.Image.width(), hl = box.Image.height();
  PaintRulerBackground(c, 0, wl, hl);
  const double zero = (area.mapToGlobal(QPoint(0, 0)).y() - box.mapToGlobal(QPoint(0, 0)).y()) -
                      gViewOriginY / gZoom;
  c.SetFont(RulerFont(8, 0));
  const platform::FontSpec labelFont = RulerFont(12, 900);
  RulerTicks(
      zero, gUserOriginY, hl, [&](int y, int len) { Line(c, wl - len, y, wl, y); },
      [&](int y, long double value) {
        // User y grows upwards, screen y downwards.
        c.SetFont(labelFont);
        c.TextOut(wl - 23, y, RulerLabel(-value, true));
      });
}

}  // namespace

std::string RulerLabel(long double value, bool leftRuler) {
  const bool imperial = gUnitIndex >= 5 && gUnitIndex <= 8;
  auto roundTo = [](long double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    return platform::Round(static_cast<double>(v) * f) / f;
  };
  if (imperial && DimensionWorkingSet.ImperialDecimal != 1)
    return FormatLengthFraction(platform::Round(static_cast<double>(value) * 10000));
  if (imperial || leftRuler) return platform::FloatToText(roundTo(value, 3));
  if (gRulerLabelStep >= 1) return platform::FloatToText(static_cast<double>(value));
  return platform::FloatToText(roundTo(value, 2));
}

// ---------------------------------------------------------------------------
// Ruler paint boxes

TRulerBox::TRulerBox(TFenster* owner, const char* name, int originX)
    : QWidget(owner), OriginX(originX), owner_(owner) {
  setObjectName(name);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRulerBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), Image, event->rect());
}

void TRulerBox::resizeEvent(QResizeEvent* event) {
  Image = QImage(event->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  Image.fill(Qt::white);
  if (owner_ == Fenster) DrawRulers();
}

void TFenster::linealzeichnen() { DrawRulers(); }
void TFenster::LinealobenPaint() { DrawRulers(); }
void TFenster::LineallinksPaint() { DrawRulers(); }
void TFenster::rasterzeichnen() { DrawGrid(); }

void TFenster::ShowRulerPanels() {
  for (const char* name : {"linealobenpanel", "lineallinkspanel"})
    if (QWidget* panel = Control(name)) panel->setVisible(gRulersShown != 0);
  if (gRulersShown != 0) DrawRulers();
}

// ---------------------------------------------------------------------------
// Rulers

void ComputeRulerSteps() {
  double minor = 0, half = 0, major = 0;
  long double v = 0;
  const double zoom = gZoom, scale = gDrawingScale;
  gRulerMinorStep = gRulerHalfStep = gRulerMajorStep = 0;
  gRulerLabelStep = 0;
  if (!(zoom > 0) || !(scale > 0) || !std::isfinite(zoom) || !std::isfinite(scale)) return;
  // A step that cannot grow (far too small to start with) is no step at all.
  int guard = 0;
  if (gUnitIndex >= 5 && gUnitIndex <= 8) {
    static const double kUnitLength[4] = {25.4, 305, 914, 1609000};
    const double u = kUnitLength[gUnitIndex - 5];
    if (DimensionWorkingSet.ImperialDecimal == 1) {
      major = u / zoom / scale / 10000;
      minor = major / 10;
      half = major / 2;
      v = 0.0001L;
      while (minor < 2 && ++guard < 400) {
        major *= 10;
        minor *= 10;
        half *= 10;
        v *= 10;
      }
    } else {
      major = u / zoom / scale / 2048;
      minor = major / 16;
      half = major / 2;
      v = 1.0L / 2048;
      while (major < 36 && ++guard < 4000) {
        const double f = gUnitIndex == 8 && v >= 1 ? 10 : 2;
        major *= f;
        minor *= f;
        half *= f;
        v *= f;
      }
    }
  } else {
    minor = 0.0001 / zoom / scale;
    v = 0.001L * gUnitFactor;
    while (minor < 4 && ++guard < 400) {
      minor *= 10;
      v *= 10;
    }
    major = minor * 10;
    half = minor * 5;
  }
  if (!(minor > 0) || !std::isfinite(major)) return;
  gRulerMinorStep = minor;
  gRulerHalfStep = half;
  gRulerMajorStep = major;
  gRulerLabelStep = v;
}

void DrawRulers() {
  if (!Fenster || gBusy) return;
  ComputeRulerSteps();
  if (!(gRulerMinorStep > 0)) return;
  QWidget& area = *Fenster->Zeichenflaeche();
  if (Fenster->Linealoben) {
    try {
      PaintTopRuler(*Fenster->Linealoben, area);
    } catch (...) {
    }
    Fenster->Linealoben->update();
  }
  if (Fenster->Lineallinks) {
    try {
      PaintLeftRuler(*Fenster->Lineallinks, area);
    } catch (...) {
    }
    Fenster->Lineallinks->update();
  }
}

// ---------------------------------------------------------------------------
// Grid

void DrawGrid() {
  if (!Fenster) return;
  std::unique_ptr<Canvas> own;
  Canvas& c = Fenster->DrawingTarget(own);
  int w = 0, h = 0;
  Fenster->DrawingAreaSize(w, h);
  float a = gGridAngle;
  while (a > 90) a -= 90;
  while (a < -90) a += 90;
  const double sx = gGridSpacingX / gZoom, sy = gGridSpacingY / gZoom;
  if (!(sx > 5 && sy > 5)) return;
  const double ox = (gGridOriginX - gViewOriginX) / gZoom;
  const double oy = (gGridOriginY - gViewOriginY) / gZoom;
  if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(sx) || !std::isfinite(sy)) return;

  if (a == 0) {
    // Rows and columns from the last node before the area's edge; nodes on
    // the border of the area are not drawn.
    double y = std::fmod(oy, sy);
    if (y >= 0) y -= sy;
    double xStart = std::fmod(ox, sx);
    if (xStart >= 0) xStart -= sx;
    do {
      y += sy;
      if (0 < y && y < h) {
        double x = xStart;
        do {
          x += sx;
          if (0 < x && x < w) c.SetPixel(RoundPixel(x), RoundPixel(y), kRulerBlack);
        } while (x + sx <= w);
      }
    } while (y + sy <= h);
    return;
  }

  // A turned grid: the rows r and columns n of the lattice from beyond the
  // upper left (r below -H, n below -W) up to 2H and 2W, each node turned
  // about the grid origin. Only the nodes that fall inside the area are visited.
  const double s = SinDeg(a), co = CosDeg(a);
  double r0 = oy - sy;
  if (r0 >= -h) r0 = oy - (std::floor((oy + h) / sy) + 1) * sy;
  double k0 = ox - sx;
  if (k0 >= -w) k0 = ox - (std::floor((ox + w) / sx) + 1) * sx;
  const double jMax = std::floor((2.0 * w - k0) / sx);
  for (int64_t i = 1;; ++i) {
    const double r = r0 + static_cast<double>(i) * sy;
    if (r > 2.0 * h) break;
    const double dy = r - oy;
    const double bx = ox + dy * s, by = oy + dy * co;  // the node with dx = 0
    // Pixel of column dx: (bx + dx * co, by - dx * s). Limits of dx that keep it inside.
    double lo = -1e300, hi = 1e300;
    if (co > 1e-12) {
      lo = std::max(lo, (-1 - bx) / co);
      hi = std::min(hi, (w + 1 - bx) / co);
    } else if (bx < -1 || bx > w + 1) {
      continue;
    }
    if (s > 1e-12) {
      lo = std::max(lo, (by - h - 1) / s);
      hi = std::min(hi, (by + 1) / s);
    } else if (s < -1e-12) {
      lo = std::max(lo, (by + 1) / s);
      hi = std::min(hi, (by - h - 1) / s);
    } else if (by < -1 || by > h + 1) {
      continue;
    }
    if (lo > hi) continue;
    const double jLo = std::max(1.0, std::ceil((lo + ox - k0) / sx));
    const double jHi = std::min(jMax, std::floor((hi + ox - k0) / sx));
    for (double j = jLo; j <= jHi; ++j) {
      const double dx = k0 + j * sx - ox;
      c.SetPixel(RoundPixel(ox + dy * s + dx * co), RoundPixel(oy + dy * co - dx * s), kRulerBlack);
    }
  }
}

// ---------------------------------------------------------------------------
// Zero-point marker

void DrawOriginMarker() {
  if (!Fenster) return;
  std::unique_ptr<Canvas> own;
  Canvas& c = Fenster->DrawingTarget(own);
  const double p = (gUserOriginX - gViewOriginX) / gZoom;
  const double q = (gUserOriginY - gViewOriginY) / gZoom;
  c.SetPen(kRulerBlack, 1, PenStyle::Solid);
  c.SetPenMode(PenMode::Copy);
  c.SetBrushClear();
  Line(c, RoundPixel(p - 10), RoundPixel(q), RoundPixel(p + 11), RoundPixel(q));
  Line(c, RoundPixel(p), RoundPixel(q - 10), RoundPixel(p), RoundPixel(q + 11));
  c.Ellipse(RoundPixel(p - 6), RoundPixel(q - 6), RoundPixel(p + 7), RoundPixel(q + 7));
  for (float d : {gCoordinateRotation, gCoordinateRotation + 90.0f}) {
    const double cd = CosDeg(d), sd = SinDeg(d);
    const int tipX = RoundPixel(p + 30 * cd), tipY = RoundPixel(q - 30 * sd);
    Line(c, RoundPixel(p), RoundPixel(q), tipX, tipY);
    // A filled triangle: base 10 pixels back from the tip, 5 to either side.
    const double baseX = tipX - 10 * cd, baseY = tipY + 10 * sd;
    const std::vector<platform::Point> head = {{tipX, tipY},
                                               {RoundPixel(baseX + 5 * sd), RoundPixel(baseY + 5 * cd)},
                                               {RoundPixel(baseX - 5 * sd), RoundPixel(baseY - 5 * cd)}};
    c.SetBrushSolid(kRulerBlack);
    c.Polygon(head);
    c.SetBrushClear();
  }
  c.SetPenMode(PenMode::Xor);
  c.SetBrushClear();
  c.SetPenWidth(1);
}
