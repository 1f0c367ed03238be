// Styled lines: plain strokes, construction lines, dash patterns and glyph
// patterns of one segment.
#include "render/styledlines.h"
#include "render/freehand.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/commands.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/dashes.h"
#include "render/glyphs.h"
#include "render/renderer.h"
#include "settings/linestyles.h"
#include "state/pens.h"

namespace {

// Pixel coordinates beyond this are cut off before rounding, so that a line
// from far outside the view neither overflows nor walks for ever.
constexpr double kFar = 1.0e7;

// Shortens the segment in place to the part inside the square of side 2 * kFar around the origin.
// It keeps a parameter range lo..hi along the segment, which each axis narrows in turn. False
// means there is nothing to draw: an end is not finite, or the segment misses the square.
bool ClipToFarBox(double& x1, double& y1, double& x2, double& y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  // The usual case returns here with the coordinates untouched, so ordinary segments pick up no
  // rounding error from the clipping arithmetic.
  if (std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)}) <= kFar) return true;
  const double dx = x2 - x1, dy = y2 - y1;
  double lo = 0, hi = 1;
  auto clip = [&](double p, double d) {  // keeps -kFar <= p + t d <= kFar
    // A segment parallel to this axis' limits would divide by zero below; its fixed position alone
    // decides whether it can be inside.
    if (d == 0) return std::fabs(p) <= kFar;
    // For x from -3e7 to 1e7, p is -3e7 and d is 4e7, so a = 0.5 and b = 1: the first half is cut
    // off and x1 becomes -1e7.
    double a = (-kFar - p) / d, b = (kFar - p) / d;
    // With a negative d the segment meets the upper limit first, so the two parameters change
    // places.
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
  };
  if (!clip(x1, dx) || !clip(y1, dy)) return false;
  // The old start is kept because x1 and y1 are overwritten before the new end is computed from
  // them.
  const double ox = x1, oy = y1;
  x1 = ox + lo * dx;
  y1 = oy + lo * dy;
  x2 = ox + hi * dx;
  y2 = oy + hi * dy;
  return true;
}

int StylePx(double v) { return static_cast<int>(platform::Round(v)); }

// The part of the plane where a stroke of the given width can still show.
QRect ReachOf(const platform::Canvas& canvas, int width) {
  // A stroke whose centre line runs just outside the canvas still shows by part of its width.
  // Width 3 gives m = 5, so the area grows by 5 pixels on each side.
  const int m = width + 2;
  return QRect(-m, -m, canvas.Width() + 2 * m, canvas.Height() + 2 * m);
}

void DrawLineTo(platform::Canvas& canvas, QPoint a, QPoint b) {
  platform::Point pts[2] = {{a.x(), a.y()}, {b.x(), b.y()}};
  canvas.Polyline(pts, 2);
}

void DrawDashes(platform::Canvas& canvas, int pen, int width, QPoint p1, QPoint p2, int style) {
  const TDashEntry& entry = gDashTable[DashEntryOfStyle(style)];
  // A scale not yet set is taken from the zoom, and the shared variable keeps that value for later
  // calls.
  if (gRenderUnitsPerPixel == 0) gRenderUnitsPerPixel = gZoom;
  const bool preview = pen == kPreviewPen || pen == kPreviewPenWide;
  TDashPixels dashes;
  if (!DashLengthsInPixels(entry.Dashes, entry.DashCount, DashEntryOfStyle(style) < 10,
                           gPenWidths[ClampPenIndex(pen)], gRenderUnitsPerPixel, preview,
                           gDrawingHatchCatalogue != 0, dashes)) {
    // Without usable pixel lengths for the dashes, the segment becomes one solid stroke.
    DrawLineTo(canvas, p1, p2);
    return;
  }
  // The buffer keeps its memory from call to call, one per thread, so it must be emptied before
  // each walk.
  static thread_local std::vector<QPoint> points;
  points.clear();
  WalkDashes(p1, p2, dashes, ReachOf(canvas, width), points);
  // All dashes of the segment are two-point polylines.
  for (size_t i = 0; i + 1 < points.size(); i += 2) DrawLineTo(canvas, points[i], points[i + 1]);
}

}  // namespace

void DrawGlyphFigures(platform::Canvas& canvas, const std::vector<TGlyphFigure>& figures, int32_t colour) {
  // Reused for each figure, so a figure may have at most 12 points.
  platform::Point pts[12];
  for (const TGlyphFigure& f : figures) {
    for (int i = 0; i < f.count; ++i) pts[i] = {f.points[i].x(), f.points[i].y()};
    switch (f.kind) {
      case TGlyphFigure::kDot:
        canvas.MoveTo(pts[0].x, pts[0].y);
        canvas.LineTo(pts[0].x + 1, pts[0].y + 1);
        break;
      case TGlyphFigure::kPolyline:
        canvas.Polyline(pts, static_cast<size_t>(f.count));
        break;
      case TGlyphFigure::kPolygon:
        // The brush is chosen anew for each figure, as filled and open ones may alternate; the
        // last choice stays on the canvas.
        if (f.filled) canvas.SetBrushSolid(static_cast<platform::ColourRef>(colour));
        else canvas.SetBrushClear();
        canvas.Polygon(pts, static_cast<size_t>(f.count));
        break;
      case TGlyphFigure::kCircle: {
        if (f.filled) canvas.SetBrushSolid(static_cast<platform::ColourRef>(colour));
        else canvas.SetBrushClear();
        const double cx = pts[0].x, cy = pts[0].y, r = f.radius;
        // The corners are rounded separately, halves to even: centre 10 and radius 2.5 give 7.5
        // and 12.5, thus a box from 8 to 12.
        canvas.Ellipse(StylePx(cx - r), StylePx(cy - r), StylePx(cx + r), StylePx(cy + r));
        break;
      }
    }
  }
}

namespace {

void DrawGlyphs(platform::Canvas& canvas, int pen, int width, QPoint p1, QPoint p2, int style, int32_t colour) {
  const bool preview = pen == kPreviewPen;
  TGlyphCodes codes;
  bool ownSize = false;
  double sizeMm = 0;
  if (style <= 31) {
    // The two tables start differently: style 12 gives n = 1, which reads gComplexPatterns[1] but
    // SectionCodes[0].
    const int n = style - 11;  // complex pattern 1..20
    ownSize = gComplexPatterns[n].FixedSectionLength != 0;
    sizeMm = gComplexPatterns[n].SectionLength;
    for (int k = 0; k < 12; ++k) codes.code[k] = SectionCodes[n - 1][k];
  } else if (style >= 91) {
    codes.wordCodes = true;
    for (int k = 0; k < 12; ++k) codes.code[k] = gHighLineStyleTable[style - 90][k];
  }
  // Style 32 has no pattern of its own: its cells stay empty.
  const int S = GlyphCellSize(style, ownSize, sizeMm, width, preview, gZoom);
  static thread_local std::vector<TGlyphFigure> figures;
  figures.clear();
  WalkGlyphs(p1, p2, style, S, preview, codes, ReachOf(canvas, width), figures);
  DrawGlyphFigures(canvas, figures, colour);
}

}  // namespace

void BeginConstructionStyle(platform::Canvas& canvas, int style) {
  switch (style % 10) {
    case 1: canvas.SetPenStyle(platform::PenStyle::Solid); break;
    case 2: canvas.SetPenStyle(platform::PenStyle::Dash); break;
    case 3: canvas.SetPenStyle(platform::PenStyle::Dot); break;
    case 4: canvas.SetPenStyle(platform::PenStyle::DashDot); break;
    case 5: canvas.SetPenStyle(platform::PenStyle::DashDotDot); break;
    default: break;  // the others keep the current pen style
  }
  canvas.SetBrushClear();
  canvas.SetPenMode(platform::PenMode::Copy);
}

int StyledLinePenWidth(int pen, int style) {
  // The preview pens are handled before the pen table is consulted, since ClampPenIndex would turn
  // them into an ordinary pen.
  if (pen == kPreviewPen) return ((style >= 12 && style <= 32) || (style >= 95 && style <= 124)) ? 1 : 2;
  if (pen == kPreviewPenWide) return 3;
  if (style >= 50 && style <= 69) return 1;
  // With the display of widths switched off, drawing pens are one pixel wide; a table width below
  // 1 is raised to 1 as well.
  const int width = gShowPenWidthsAndColours ? gPenPixelWidths[ClampPenIndex(pen)] : 1;
  return std::max(width, 1);
}

void DrawStyledLine(platform::Canvas& canvas, int pen, double x1, double y1, double x2, double y2,
                    int style, int32_t colour) {
  const int width = StyledLinePenWidth(pen, style);
  canvas.SetPenColour(static_cast<platform::ColourRef>(colour));
  canvas.SetPenWidth(width);
  // Colour and width are already set here, so the canvas pen is left as promised even when the
  // segment is dropped. Clipping must precede the rounding to int.
  if (!ClipToFarBox(x1, y1, x2, y2)) return;
  const QPoint p1(StylePx(x1), StylePx(y1)), p2(StylePx(x2), StylePx(y2));
  // Ends such as 10.2 and 10.4 round to the same pixel, and a line between them would have no
  // length. The short diagonal step marks the place; it comes before the choice by style and so
  // applies to every style.
  if (p1 == p2) {
    canvas.MoveTo(p1.x(), p1.y());
    canvas.LineTo(p1.x() + 1, p1.y() + 1);
  }

  if (style == 1) {
    DrawLineTo(canvas, p1, p2);
  } else if (style >= 50 && style <= 69) {
    BeginConstructionStyle(canvas, style);
    DrawLineTo(canvas, p1, p2);
    // Undoes the clear brush and the system pen style of BeginConstructionStyle, so that later
    // strokes are not dashed; the copy mode stays.
    canvas.SetBrushSolid(static_cast<platform::ColourRef>(colour));
    canvas.SetPenStyle(platform::PenStyle::Solid);
  } else if ((style >= 2 && style <= 9) || (style >= 70 && style <= 90)) {
    DrawDashes(canvas, pen, width, p1, p2, style);
  } else if ((style >= 12 && style <= 32) || (style >= 91 && style <= 124)) {
    DrawGlyphs(canvas, pen, width, p1, p2, style, colour);
  } else if (style == 10 || style == 41 || style == 42) {
    // Freehand and brush pattern lines get the clipped but unrounded ends, unlike the branches
    // above, which work from whole pixels.
    DrawFreehandLine(canvas, pen, colour, style, x1, y1, x2, y2);
  } else if (style == 11) {
    DrawBrushPatternLine(canvas, width, x1, y1, x2, y2);
  }
  // 0, 33 to 40, 43 to 49 and 125 on draw nothing.
}
