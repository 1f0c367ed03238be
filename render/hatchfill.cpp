// The hatch fill: scan lines of each family cut with the polygon's edges.
#include "render/hatchfill.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "state/commands.h"
#include "state/export.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "platform/numbers.h"
#include "render/hatchpattern.h"
#include "render/renderer.h"
#include "render/styledlines.h"
#include "kernel/trig.h"
#include "state/pens.h"

namespace {

// An edge of the polygon seen from one family: its start, its direction and
// where its end points lie across the lines (t, in pixels along the normal).
struct TEdge {
  double x, y, dx, dy;
  double t0;   // t of the start point
  double den;  // t of the end point - t0
  double lo, hi;
};

// The polygon of the current fill (its own copy: the point buffer may be
// reused by the line painters) and the work lists of one family. They grow
// as far as a polygon needs and are kept for the next fill on the same thread.
thread_local std::vector<double> gFillX, gFillY;
thread_local std::vector<TEdge> gEdges;
thread_local std::vector<double> gCutX, gCutY;

// Whether the current canvas is one the hatch colours and pens follow the
// catalogue rule on, and the state the segment painter needs.
struct TSegmentRule {
  int pen;
  int style;
  int32_t colour;
};

TSegmentRule RuleFor(int pen, int style, int32_t colour) {
  pen = std::clamp(pen, 0, 255);
  if (gDrawingHatchCatalogue) {
    pen = 0;
  } else if (gShowPenWidthsAndColours == 0 && (gSelectionPresent == 0 || gSelectionColourChoice == 3) &&
             colour != kGreyColour) {
    colour = gPenColours[ClampPenIndex(pen)];
  }
  return {pen, style, colour};
}

void DrawPiece(platform::Canvas& canvas, const TSegmentRule& r, double x1, double y1, double x2, double y2) {
  if (gDxfExportMode) {
    if (gHatchLineWriter) gHatchLineWriter(r.pen, r.style, x1, y1, x2, y2, r.colour);
    return;
  }
  DrawStyledLine(canvas, r.pen, static_cast<double>(platform::Round(x1)),
                 static_cast<double>(platform::Round(y1)), static_cast<double>(platform::Round(x2)),
                 static_cast<double>(platform::Round(y2)), r.style, r.colour);
}

}  // namespace

void SortIntersections(int count, double* keys, double* companions) {
  if (count < 2) return;
  // Insertion sort moves an entry only past strictly greater ones: the same
  // order as a bubble sort that swaps strictly greater neighbours.
  if (count <= 64) {
    for (int i = 1; i < count; ++i) {
      const double k = keys[i], c = companions[i];
      int j = i;
      for (; j > 0 && keys[j - 1] > k; --j) {
        keys[j] = keys[j - 1];
        companions[j] = companions[j - 1];
      }
      keys[j] = k;
      companions[j] = c;
    }
    return;
  }
  std::vector<std::pair<double, double>> pairs(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pairs[i] = {keys[i], companions[i]};
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < count; ++i) {
    keys[i] = pairs[i].first;
    companions[i] = pairs[i].second;
  }
}

TExtremeCorners FindExtremeCorners(double c, double s, int32_t width, int32_t height) {
  const double kx[4] = {0, static_cast<double>(width), static_cast<double>(width), 0};
  const double ky[4] = {0, 0, static_cast<double>(height), static_cast<double>(height)};
  TExtremeCorners e;
  e.minX = e.maxX = kx[0];
  e.minY = e.maxY = ky[0];
  e.minD = e.maxD = ky[0] * c - kx[0] * s;
  for (int k = 1; k < 4; ++k) {
    const double d = ky[k] * c - kx[k] * s;
    if (d < e.minD) {
      e.minX = kx[k];
      e.minY = ky[k];
      e.minD = d;
    }
    if (d > e.maxD) {
      e.maxX = kx[k];
      e.maxY = ky[k];
      e.maxD = d;
    }
  }
  return e;
}

void DrawHatchLineFamily(platform::Canvas& canvas, int pen, uint32_t angle, double period, double offset,
                         int style, int32_t colour) {
  // A family that never advances would loop for ever: it is left out.
  if (!(period > 0) || !std::isfinite(period) || !std::isfinite(offset)) return;
  const size_t n = gFillX.size();
  if (n < 2) return;
  const float theta = static_cast<float>(360u - angle % 360u);
  const double c = CosDeg(theta), s = SinDeg(theta);
  const TExtremeCorners k = FindExtremeCorners(c, s, gRenderTargetWidth, gRenderTargetHeight);
  const double end = (k.maxD - k.minD) - period / 2.0;

  // The edges across the lines: t is the distance from the reference corner
  // along the normal (-s, c), where line t passes through Kmin + t (-s, c).
  gEdges.clear();
  double polyLo = INFINITY, polyHi = -INFINITY;
  for (size_t i = 0; i + 1 < n; ++i) {
    const double x = gFillX[i], y = gFillY[i];
    const double dx = gFillX[i + 1] - x, dy = gFillY[i + 1] - y;
    const double den = dy * c - dx * s;
    const double t0 = y * c - x * s - k.minD;
    polyLo = std::min(polyLo, t0);
    polyHi = std::max(polyHi, t0);
    if (std::fabs(den) <= 1.05e-15) continue;  // parallel to the lines
    gEdges.push_back({x, y, dx, dy, t0, den, std::min(t0, t0 + den), std::max(t0, t0 + den)});
  }
  if (gEdges.empty() || !(polyLo <= polyHi)) return;

  // Lines run at offset + j * period: the first one always, the others while
  // they lie before the end. Only those across the polygon can meet an edge.
  const double firstJ = std::floor((polyLo - offset) / period) - 1;
  const double lastJ = std::ceil((polyHi - offset) / period) + 1;
  const double maxJ = std::ceil((end - offset) / period) + 1;
  const int64_t j0 = static_cast<int64_t>(std::max(0.0, firstJ));
  const int64_t j1 = static_cast<int64_t>(std::min({lastJ, maxJ, 9.0e15}));
  if (j0 > j1) return;
  const bool byY = [angle] {
    const uint32_t a = angle % 180u;
    return a > 45u && a < 135u;
  }();
  const TSegmentRule rule = RuleFor(pen, style, colour);

  for (int64_t j = j0; j <= j1; ++j) {
    const double t = offset + static_cast<double>(j) * period;
    if (j > 0 && !(t < end)) break;
    gCutX.clear();
    gCutY.clear();
    for (const TEdge& e : gEdges) {
      if (t < e.lo || t > e.hi) continue;
      const double u = (t - e.t0) / e.den;
      // The start of an edge counts, its end does not: a boundary through a
      // vertex is cut once there.
      if (u >= 0 && u < 1) {
        gCutX.push_back(e.x + u * e.dx);
        gCutY.push_back(e.y + u * e.dy);
      }
    }
    const int m = static_cast<int>(gCutX.size());
    if (m < 2) continue;
    if (m > 2) {
      if (byY) SortIntersections(m, gCutY.data(), gCutX.data());
      else SortIntersections(m, gCutX.data(), gCutY.data());
    }
    for (int p = 0; p + 1 < m; p += 2) DrawPiece(canvas, rule, gCutX[p], gCutY[p], gCutX[p + 1], gCutY[p + 1]);
  }
}

void FillPolygonWithHatch(platform::Canvas& canvas, const TQZSchraffur& pattern, int n, int32_t colour) {
  if (gDrawingHatchCatalogue) gRenderUnitsPerPixel = 0.25;
  if (gDxfExportMode) gRenderUnitsPerPixel = 1.0;
  const double U = gRenderUnitsPerPixel;
  if (!(U > 0) || n < 2) return;
  n = std::min(n, static_cast<int>(kPointBufferSize));
  gFillX.assign(gPointX + 1, gPointX + 1 + n);
  gFillY.assign(gPointY + 1, gPointY + 1 + n);

  double scale = gObjHatchScale > 0 ? gObjHatchScale : EffectiveScale(0);
  if (!(scale > 0)) scale = 1.0;
  const bool preview = &canvas == gHatchPreviewCanvas;
  for (int g = 0; g < 6; ++g) {
    if (preview && !gHatchPreviewCombined && g + 1 != gHatchPreviewGroup) continue;
    const THatchSubPattern& sub = pattern.SubPatterns[g];
    double period = 0;
    bool any = false;
    for (const THatchLine& l : sub.Lines)
      if (l.Active != 0) {
        period += l.Distance;
        any = true;
      }
    if (!any) continue;
    if (pattern.ScaleDependent) period /= scale;
    if (!(period > 0)) continue;  // distances of 0 or less: nothing to lay out
    double running = 0;
    for (const THatchLine& l : sub.Lines) {
      if (l.Active != 1) continue;
      running += l.Distance;
      const double offset = (pattern.ScaleDependent ? running / scale : running) / U;
      DrawHatchLineFamily(canvas, l.Pen, static_cast<uint32_t>(sub.Angle), period / U, offset, l.Style + 1,
                          colour);
    }
  }
}
