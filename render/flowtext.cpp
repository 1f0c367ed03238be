// The flow-text painter.
#include "render/flowtext.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "kernel/host.h"
#include "kernel/texts_store.h"
#include "state/display.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "kernel/objectstore.h"
#include "render/bandthreads.h"
#include "render/gradients.h"
#include "render/renderer.h"
#include "render/textfonts.h"
#include "render/titleblock.h"
#include "kernel/trig.h"

namespace {

double FlowRd(double v) { return static_cast<double>(platform::Round(v)); }

// Shadow offsets of the eight directions (screen pixels, y downwards).
constexpr int kShadowDx[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kShadowDy[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};

// What stays from one run to the next, across lines and shadow steps.
struct TRunState {
  platform::Canvas& canvas;
  const std::string& faceName;
  int H;
  double Hf;
  int escapement;
  bool outline;
  double bx = 0, by = 0;  // a pixel along the lines
  double dx = 0, dy = 0;  // a pixel across them, downwards
  int code = -1;          // style code of the font in the canvas; none yet
  int pass = 1;
  bool backgroundDrawn = false;
  double px = 0, py = 0;  // current position
  // The canvas pixel at the target's top left (a gradient text's mask
  // covers a part of the canvas).
  int originX = 0, originY = 0;
  // While set, nothing is drawn: where the letters can reach is added to it.
  QRectF* reach = nullptr;
};

void SelectFont(TRunState& s, int code) {
  const bool small = (code & (kStyleSuperscript | kStyleSubscript)) != 0;
  PrepareLogFont(small ? static_cast<int>(platform::Round(s.H * 0.75)) : s.H, 0, s.escapement,
                 code & kStyleBold ? 1 : 0, code & kStyleItalic ? 1 : 0,
                 code & kStyleUnderline ? 1 : 0, code & kStyleStrikeOut ? 1 : 0, s.faceName);
  s.canvas.SetFont(FontFromLogFont(gLogFont));
  s.code = code;
}

// Draws a run of one style at the current position and moves past it.
void DrawRun(TRunState& s, std::string_view text) {
  if (text.empty()) return;
  const double bx = s.bx, by = s.by;
  if (s.outline) {
    // Too small to read: a line as long as the letters, measured without
    // loading a font for them.
    const double length = platform::ScaledTextExtent(s.canvas.Font(), text).cx / s.H * s.Hf;
    const double ex = FlowRd(s.px + bx * length), ey = FlowRd(s.py + by * length);
    if (s.reach) {
      *s.reach |= QRectF(QPointF(s.px, s.py), QPointF(ex, ey)).normalized().adjusted(-2, -2, 2, 2);
    } else {
      s.canvas.MoveTo(static_cast<int>(s.px) - s.originX, static_cast<int>(s.py) - s.originY);
      s.canvas.LineTo(static_cast<int>(ex) - s.originX, static_cast<int>(ey) - s.originY);
    }
    s.px = ex;
    s.py = ey;
    return;
  }
  if ((s.code & kStyleBackground) && s.pass == 1) {
    s.canvas.SetBkMode(platform::BkMode::Opaque);
    s.backgroundDrawn = true;
  } else {
    s.canvas.SetBkMode(platform::BkMode::Transparent);
  }
  double tx = s.px, ty = s.py;
  if (s.code & kStyleSuperscript) {
    tx = FlowRd(s.px - s.dx * 0.2 * s.H);
    ty = FlowRd(s.py - s.dy * 0.2 * s.H);
  } else if (s.code & kStyleSubscript) {
    tx = FlowRd(s.px + s.dx * 0.5 * s.H);
    ty = FlowRd(s.py + s.dy * 0.5 * s.H);
  }
  if (s.reach) *s.reach |= s.canvas.TextReach(static_cast<int>(tx), static_cast<int>(ty), text);
  else s.canvas.TextOut(static_cast<int>(tx) - s.originX, static_cast<int>(ty) - s.originY, text);
  const int width = s.canvas.TextExtent(text).cx;
  s.px = FlowRd(s.px + bx * width);
  s.py = FlowRd(s.py + by * width);
}

void DrawLine(TRunState& s, int k, double startX, double startY, double boxWidth, uint8_t alignment,
              int32_t colour) {
  s.px = startX;
  s.py = startY;
  if (alignment == 1 || alignment == 2) {
    const int w = MeasureFlowTextLine(k, s.faceName, s.H);
    double shift = boxWidth - static_cast<double>(w) / s.H * s.Hf;
    if (alignment == 1) shift /= 2.0;
    s.px = FlowRd(s.px + s.bx * shift);
    s.py = FlowRd(s.py + s.by * shift);
  }
  TStyledRuns runs(PainterLines()[k], PainterStyles()[k]);
  for (bool first = true; runs.Next(); first = false) {
    if (first) s.canvas.SetTextColour(static_cast<platform::ColourRef>(colour));
    if (runs.Code() != s.code) SelectFont(s, runs.Code());
    DrawRun(s, runs.Text());
  }
}

platform::ColourRef Rgb(int r, int g, int b) {
  return platform::MakeColour(static_cast<uint8_t>(std::clamp(r, 0, 255)),
                              static_cast<uint8_t>(std::clamp(g, 0, 255)),
                              static_cast<uint8_t>(std::clamp(b, 0, 255)));
}

// The smallest rectangle holding every pixel of the mask that is not wholly
// transparent; empty when there is none. A row of zeros is passed over in
// one sweep.
QRect LettersInMask(const QImage& mask) {
  int top = mask.height(), bottom = -1, left = mask.width(), right = -1;
  for (int y = 0; y < mask.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    QRgb any = 0;
    for (int x = 0; x < mask.width(); ++x) any |= row[x];
    if (any == 0) continue;
    for (int x = 0; x < mask.width(); ++x) {
      if (qAlpha(row[x]) == 0) continue;
      top = std::min(top, y), bottom = y;
      left = std::min(left, x), right = std::max(right, x);
    }
  }
  return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Paints the letters drawn black into mask, whose top left lies at the
// canvas pixel origin, with the linear gradient painter from the edge
// through a (colour c1) to the far edge through b, c (colour c2) onto the
// canvas. Only the letters' rectangle is handed to the canvas, so that a
// band of a parallel draw (and the noting of its rows) sees where they are.
void PaintGradientLetters(platform::Canvas& canvas, const QImage& mask, QPoint origin, TPixelPoint a,
                          TPixelPoint b, TPixelPoint c, int32_t c1, int32_t c2) {
  QRect letters = LettersInMask(mask).translated(origin);
  if (letters.isEmpty()) return;
  // The gradient is painted over the letters' rectangle alone, its points
  // moved with it by an even number of pixels, which leaves their rounding
  // (halves to even) as it was. The mask's origin is even too, so the
  // rectangle stays within it.
  letters.setTopLeft(QPoint(letters.left() & ~1, letters.top() & ~1));
  const double dx = letters.left(), dy = letters.top();
  QImage fill(letters.size(), QImage::Format_ARGB32_Premultiplied);
  fill.fill(Qt::transparent);
  {
    platform::Canvas fillCanvas(fill);
    fillCanvas.SetPen(static_cast<platform::ColourRef>(c1), 1, platform::PenStyle::Clear);
    const double saved[6] = {gPointX[1], gPointY[1], gPointX[2], gPointY[2], gPointX[3], gPointY[3]};
    gPointX[1] = a.x - dx, gPointY[1] = a.y - dy, gPointX[2] = b.x - dx, gPointY[2] = b.y - dy;
    gPointX[3] = c.x - dx, gPointY[3] = c.y - dy;
    DrawLinearGradient(fillCanvas, 3, c1, c2);
    gPointX[1] = saved[0], gPointY[1] = saved[1], gPointX[2] = saved[2], gPointY[2] = saved[3];
    gPointX[3] = saved[4], gPointY[3] = saved[5];
  }
  {
    QPainter p(&fill);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(QPoint(0, 0), mask, letters.translated(-origin));
  }
  canvas.DrawImageAlpha(letters.left(), letters.top(), letters.right() + 1, letters.bottom() + 1, fill, 255, true);
}

// The mask of a gradient text's letters, width x height pixels,
// transparent: its memory is kept by the thread for the next
// gradient text, so that a view of many fills it again instead of asking
// the system for fresh pages each time.
QImage GradientLettersMask(int width, int height) {
  thread_local QImage kept;
  if (kept.width() < width || kept.height() < height)
    kept = QImage(std::max(width, kept.width()), std::max(height, kept.height()), QImage::Format_ARGB32_Premultiplied);
  QImage mask(kept.bits(), width, height, kept.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  return mask;
}

}  // namespace

void DrawTextObject(platform::Canvas& canvas, uint8_t lineCount, double x, double y,
                    const TPixelPoint box[4], double boxWidth, uint8_t alignment,
                    const std::string& faceName, float height, float angle, int32_t colourA,
                    int32_t colourB, uint8_t gradientMode) {
  const platform::FontSpec replacedFont = canvas.Font();
  const bool shadow = gFlowTextShadowDirection >= 1 && gFlowTextShadowDirection <= 8;
  const int32_t startColour = shadow ? colourB : colourA;
  const int32_t endColour = shadow ? colourA : colourB;

  // Placeholders: values when switched on and everywhere but the working screen.
  const bool values = gSubstitutePlaceholders == 1 || TargetOf(&canvas) != gOffscreenCanvas;
  ReplacePlaceholders(values, lineCount);

  const double Hf = height * 1.38;
  const bool outline = Hf <= 6.0;
  const int H = outline ? 20 : static_cast<int>(platform::Round(Hf));
  const int escapement = static_cast<int>(platform::Round(angle * 10.0));
  double alongX = 0, alongY = 0, downX = 0, downY = 0;
  SinAndCosDeg(angle + 90.0f, alongX, alongY);
  SinAndCosDeg(angle, downX, downY);

  // Every line of every shadow step, drawn on s's canvas (into a mask in the
  // letters' colour 0), or only measured when s.reach is set.
  const auto paintLetters = [&](TRunState& s, bool toMask) {
    platform::Canvas& c = s.canvas;
    double ox = FlowRd(x), oy = FlowRd(y);
    if (outline) c.SetPen(static_cast<platform::ColourRef>(colourA), 1);
    c.SetBrushClear();
    c.SetBkColour(static_cast<platform::ColourRef>(colourB));

    int steps = 1;
    double r = 0, g = 0, b = 0, dr = 0, dg = 0, db = 0;
    const int dir = shadow ? gFlowTextShadowDirection : 0;
    if (shadow) {
      steps = std::max<int>(2, static_cast<int>(platform::Round(height * gFlowTextShadowDepth / 100.0)));
      ox += kShadowDx[dir] * steps;
      oy += kShadowDy[dir] * steps;
      const QColor from = platform::ToQColor(static_cast<platform::ColourRef>(startColour));
      const QColor to = platform::ToQColor(static_cast<platform::ColourRef>(endColour));
      r = from.red();
      g = from.green();
      b = from.blue();
      dr = (to.red() - r) / steps;
      dg = (to.green() - g) / steps;
      db = (to.blue() - b) / steps;
    }
    const double spacing = gFlowTextLineSpacing == 0 ? 100.0 : gFlowTextLineSpacing;
    int32_t colour = colourA;
    for (int step = 1; step <= steps; ++step) {
      if (shadow)
        colour = static_cast<int32_t>(Rgb(static_cast<int>(platform::Round(r)), static_cast<int>(platform::Round(g)),
                                          static_cast<int>(platform::Round(b))));
      if (outline) c.SetPenColour(static_cast<platform::ColourRef>(colour));
      if (toMask) colour = 0;  // the mask only needs the letters
      s.backgroundDrawn = false;
      for (s.pass = 1; s.pass <= 2; ++s.pass) {
        for (int k = 1; k <= lineCount; ++k) {
          const double pitch = (k - 1) * 1.1 * Hf / 100.0 * spacing;
          DrawLine(s, k, ox + FlowRd(downX * pitch), oy + FlowRd(downY * pitch),
                   boxWidth, alignment, colour);
        }
        if (!s.backgroundDrawn) break;
      }
      if (shadow) {
        ox -= kShadowDx[dir];
        oy -= kShadowDy[dir];
        r += dr;
        g += dg;
        b += db;
      }
    }
  };

  try {
    if (gradientMode == 0 || canvas.Width() <= 0 || canvas.Height() <= 0) {
      TRunState s{canvas, faceName, H, Hf, escapement, outline, alongX, alongY, downX, downY};
      paintLetters(s, false);
    } else {
      // With a gradient the letters are drawn into a mask first, and the
      // mask is painted with the gradient afterwards. The mask covers what
      // the letters can reach on the canvas, measured first on a canvas of
      // the mask's kind, not the whole canvas: a view fills and scans it
      // for every gradient text.
      QRectF reach;
      {
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        platform::Canvas measure(probe);
        TRunState m{measure, faceName, H, Hf, escapement, outline, alongX, alongY, downX, downY};
        m.reach = &reach;
        paintLetters(m, true);
      }
      QRect area = reach.toAlignedRect() & QRect(0, 0, canvas.Width(), canvas.Height());
      area.setTopLeft(QPoint(area.left() & ~1, area.top() & ~1));
      uint8_t mode = gradientMode;
      gGradientHls = gGradientCounterClockwise = 0;
      if (mode > 100) {
        mode = static_cast<uint8_t>(mode - 100);
        gGradientHls = gGradientCounterClockwise = 1;
      } else if (mode > 50) {
        mode = static_cast<uint8_t>(mode - 50);
        gGradientHls = 1;
      }
      if (!area.isEmpty()) {
        QImage mask = GradientLettersMask(area.width(), area.height());
        {
          platform::Canvas maskCanvas(mask);
          TRunState s{maskCanvas, faceName, H, Hf, escapement, outline, alongX, alongY, downX, downY};
          s.originX = area.left();
          s.originY = area.top();
          paintLetters(s, true);
        }
        // Along the lines (P1, P2, P3), or from the top edge to the bottom (P1, P4, P3).
        PaintGradientLetters(canvas, mask, area.topLeft(), box[0], mode == 1 ? box[1] : box[3], box[2],
                             startColour, endColour);
      }
    }
  } catch (...) {
    Host().SetStatusText("Fehler in Bereich 3");
    Host().pause(1);
  }
  canvas.SetFont(replacedFont);
  canvas.SetBkMode(platform::BkMode::Transparent);
  canvas.SetBrushSolid(0xFFFFFF);
}
