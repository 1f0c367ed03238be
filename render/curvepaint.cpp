// Painting the curves the kernel's curve engine computes: plain strokes, dash
// patterns walked along the whole curve, and filled curve areas.
#include "render/curvepaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/trig.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/areas.h"
#include "render/dashes.h"
#include "render/glyphs.h"
#include "render/renderer.h"
#include "render/styledlines.h"
#include "settings/linestyles.h"
#include "state/commands.h"
#include "state/pens.h"
#include "state/view.h"

namespace {

platform::Point Rounded(double x, double y) {
  auto r = [](double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp<int64_t>(platform::Round(v), -1000000000, 1000000000));
  };
  return {r(x), r(y)};
}

bool IsGlyphStyle(int style) { return (style >= 12 && style <= 32) || (style >= 91 && style <= 124); }

// The dash walk along the curve: the pattern's phase runs on over the curve
// points instead of restarting at each of them.
void PaintDashedCurve(platform::Canvas& canvas, int pen, int style, int width) {
  const int entry = DashEntryOfStyle(style);
  TDashPixels dashes;
  const bool preview = pen == kPreviewPen || pen == kPreviewPenWide;
  const bool patterned = entry > 0 && DashLengthsInPixels(gDashTable[entry].Dashes, gDashTable[entry].DashCount,
                                                          entry < 10, gPenWidths[ClampPenIndex(pen)],
                                                          gRenderUnitsPerPixel, preview,
                                                          gDrawingHatchCatalogue != 0, dashes);
  (void)width;
  bool down = true;
  int index = 0;
  double accumulated = 0;
  for (int i = 1; i < gCurvePointCount; ++i) {
    const platform::Point p = Rounded(gCurvePointX[i], gCurvePointY[i]);
    if (i > 1) accumulated += std::hypot(gCurvePointX[i] - gCurvePointX[i - 1], gCurvePointY[i] - gCurvePointY[i - 1]);
    if (down && i > 1) canvas.LineTo(p.x, p.y);
    else canvas.MoveTo(p.x, p.y);
    if (patterned && dashes.count > 0 && accumulated >= dashes.length[index]) {
      accumulated = 0;
      index = (index + 1) % dashes.count;
      down = !down;
    }
  }
}

// The glyph walk along the curve: one glyph each time the curve has run on
// by more than two units since the last one, turned along the chord from
// the last glyph's start to the current point. No line joins the glyphs.
void PaintGlyphCurve(platform::Canvas& canvas, int pen, int style, int width, int32_t colour) {
  uint16_t codes[12] = {};
  const bool builtIn = style >= 91;
  double u = 2.0 * width;
  if (builtIn) {
    for (int k = 0; k < 12; ++k) codes[k] = gHighLineStyleTable[style - 90][k];
  } else if (style <= 31) {
    const int row = style - 11;  // complex pattern 1..20
    for (int k = 0; k < 12; ++k) codes[k] = gSimpleLinePatternDashes[row - 1][k];
    if (gComplexPatterns[row].FixedSectionLength && gZoom > 0)
      u = gComplexPatterns[row].SectionLength * 0.5 / gZoom;
  }
  // Style 32 has no pattern of its own: its cells stay empty.
  if (!(u > 0) || !std::isfinite(u)) u = 1;
  u = std::min(u, 1.0e6);
  const int S = static_cast<int>(platform::Round(u));
  static thread_local std::vector<TGlyphFigure> figures;
  figures.clear();
  int k = 1;
  uint16_t prev = 0;
  double accumulated = 0;
  double sx = gCurvePointX[1], sy = gCurvePointY[1];
  for (int i = 1; i < gCurvePointCount; ++i) {
    const double x = gCurvePointX[i], y = gCurvePointY[i];
    if (i > 1) accumulated += std::hypot(x - gCurvePointX[i - 1], y - gCurvePointY[i - 1]);
    if (!(accumulated > 2 * u)) continue;
    accumulated = 0;
    float A = 0;
    SegmentAngleUnrotated(A, sx, sy, x, y);
    const double fx = CosDeg(A), fy = -SinDeg(A);
    const double nx = -SinDeg(A), ny = -CosDeg(A);
    platform::Point b = Rounded(sx + u * fx, sy + u * fy);
    if (pen != kPreviewPen) {
      // Some patterns stand beside the path: right of it, or left of it.
      if (style == 100 || style == 102 || style == 122 || style == 124) {
        const platform::Point o = Rounded(-u * nx, -u * ny);
        b.x += o.x, b.y += o.y;
      }
      if (style == 120 || style == 121 || style == 123) {
        const platform::Point o = Rounded(u * nx, u * ny);
        b.x += o.x, b.y += o.y;
      }
    }
    const uint16_t code = codes[k - 1];
    const uint16_t next = codes[k % 12];
    AppendGlyphCell(code, builtIn ? prev : 0, builtIn ? next : 0, S, fx, fy, style, QPoint(b.x, b.y), figures);
    prev = code;
    sx = x, sy = y;
    ++k;
    // The row ends at its twelfth code or where its next code marks the end.
    if (k >= 13 || next == 0x8000) k = 1;
  }
  DrawGlyphFigures(canvas, figures, colour);
}

}  // namespace

void PaintCurve(platform::Canvas& canvas, int n, int order, int16_t pen, int16_t lineStyle, int32_t colour,
                const std::string& hatchName, uint8_t outline, int32_t fillColour, uint8_t alpha, int mode) {
  if (gPreviewDrawing != 0) lineStyle = 1;
  try {
    DrawPolylinePrimitive(nullptr, n, order, pen, lineStyle, colour, hatchName, outline, fillColour, alpha, mode);
  } catch (...) {
    return;
  }
  if (gCurvePointCount < 1) return;
  if (lineStyle < 0) {
    // The kernel left the curve in the first point buffer; the area painter closes it.
    DrawHatchedArea(canvas, gCurvePointCount, pen, lineStyle, colour, hatchName, outline, fillColour, alpha);
    return;
  }
  if (gPreviewDrawing == 0) {
    const int pw = pen >= 0 && pen <= 24 && gShowPenWidthsAndColours ? gPenPixelWidths[pen] : 1;
    canvas.SetPen(static_cast<platform::ColourRef>(colour), std::max(pw, 1));
  }
  const int width = std::max(1, gShowPenWidthsAndColours && pen >= 0 && pen <= 24 ? gPenPixelWidths[pen] : 1);
  const platform::Point first = Rounded(gCurvePointX[1], gCurvePointY[1]);
  canvas.MoveTo(first.x, first.y);
  if (IsGlyphStyle(lineStyle)) {
    PaintGlyphCurve(canvas, pen, lineStyle, width, colour);
    return;
  }
  const bool plain = lineStyle <= 1 || lineStyle == 10 || lineStyle == 41 || lineStyle == 42;
  if (plain) {
    std::vector<platform::Point> pts;
    pts.reserve(static_cast<size_t>(gCurvePointCount));
    for (int i = 1; i <= gCurvePointCount; ++i) pts.push_back(Rounded(gCurvePointX[i], gCurvePointY[i]));
    canvas.Polyline(pts);
    return;
  }
  PaintDashedCurve(canvas, pen, lineStyle, width);
  // The last piece up to the end point is drawn whatever the dash state.
  const platform::Point last = Rounded(gCurvePointX[gCurvePointCount], gCurvePointY[gCurvePointCount]);
  canvas.LineTo(last.x, last.y);
}

void PaintBezierCurve(platform::Canvas& canvas, int16_t pen, double x1, double y1, double x2, double y2,
                      double x3, double y3, double x4, double y4, int16_t lineStyle, int32_t colour,
                      const std::string& hatchName, uint8_t outline, int32_t fillColour, uint8_t alpha) {
  gPointX[1] = x1, gPointY[1] = y1, gPointX[2] = x2, gPointY[2] = y2;
  gPointX[3] = x3, gPointY[3] = y3, gPointX[4] = x4, gPointY[4] = y4;
  PaintCurve(canvas, 4, 3, pen, lineStyle, colour, hatchName, outline, fillColour, alpha, 0);
}
