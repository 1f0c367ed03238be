// Full redraw of 10,000 hatched polygons of 20 points each with a pattern of
// three families, onto a 1920 x 1080 off-screen bitmap and onto one four
// times as large (the same polygons: the fill lines are laid only across each
// polygon, so the larger target costs about the same). The baseline draws the
// same hatch segments with plain QPainter::drawLines in the same run.
// The drawing replaces the object store: run these on their own
// (--benchmark_filter=Hatch).
#include <QImage>
#include <QLine>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "state/commands.h"
#include "state/layers.h"
#include "state/export.h"
#include "kernel/objectstore.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "render/areas.h"
#include "render/hatchfill.h"
#include "render/hatchpattern.h"
#include "render/renderer.h"
#include "settings/linestyles.h"
#include "state/pens.h"

namespace {

constexpr int kPolygons = 10000, kPoints = 20;
constexpr int kHatchWidth = 1920, kHatchHeight = 1080;

// The pattern: 0 degrees every 4 mm, 45 every 6 mm, 90 every 8 mm.
void SaveHatchPattern() {
  UseTemporaryPatternFolders();
  TQZSchraffur p;
  p.ResetPattern("Bench");
  const int angles[3] = {0, 45, 90};
  const double distances[3] = {4, 6, 8};
  for (int g = 0; g < 3; ++g) {
    p.SubPatterns[g].Angle = angles[g];
    p.SubPatterns[g].Lines[0].Active = 1;
    p.SubPatterns[g].Lines[0].Distance = distances[g];
    p.SubPatterns[g].Lines[0].Pen = 0;
  }
  p.SaveToTsc();
}

// The drawing at one millimetre per pixel: star-shaped polygons of 20 points,
// 20 to 70 pixels across, all over the 1920 x 1080 view.
void BuildDrawing() {
  static bool built = false;
  if (built && gObjectCount == kPolygons) return;
  SaveHatchPattern();
  InitObjectStore();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
  gCurrentUndoStep = 1;
  gCurrentLayer = gCurrentSubLayer = 1;
  for (auto& sub : gActiveSubLayer) sub = 1;
  gCurrentLineStyle = -1;
  gCurrentPen = 1;
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> px(40, kHatchWidth - 40), py(40, kHatchHeight - 40),
      radius(10, 35), jitter(0.6, 1.0);
  for (int i = 0; i < kPolygons; ++i) {
    const double cx = px(rng), cy = py(rng), r = radius(rng);
    gPointCount = kPoints;
    for (int k = 1; k <= kPoints; ++k) {
      const double a = 2 * M_PI * (k - 1) / kPoints, rr = r * jitter(rng);
      gPointX[k] = cx + rr * std::cos(a);
      gPointY[k] = cy + rr * std::sin(a);
    }
    AddPolygon(0);
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
    SetHatchName(gObjectCount, "Bench");
  }
  gCurrentLineStyle = 1;
  built = true;
}

void RunRedraw(benchmark::State& state, int scale) {
  BuildDrawing();
  const int w = kHatchWidth * scale, h = kHatchHeight * scale;
  QImage bitmap(w, h, QImage::Format_RGB32);
  gShowPenWidthsAndColours = 1;
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    platform::Canvas canvas(bitmap);
    gOffscreenCanvas = &canvas;
    HatchReloadPending = 1;  // as every full redraw
    DrawObjects(canvas, 0, gObjectCount, 0, 0, w, h, 0, 0, w, h, 1.0, 100);
    gOffscreenCanvas = nullptr;
  }
  state.SetItemsProcessed(state.iterations() * kPolygons);
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

// The hatch segments of the drawing as the fill computes them, collected once
// through the exchange writer (which works in drawing units: pixels here).
std::vector<QLine> gSegments;
void Collect(int, int, double x1, double y1, double x2, double y2, int32_t) {
  gSegments.emplace_back(static_cast<int>(std::nearbyint(x1)), static_cast<int>(std::nearbyint(y1)),
                         static_cast<int>(std::nearbyint(x2)), static_cast<int>(std::nearbyint(y2)));
}

const std::vector<QLine>& Segments() {
  BuildDrawing();
  if (!gSegments.empty()) return gSegments;
  TQZSchraffur pattern;
  pattern.LoadFromTsc("Bench");
  QImage scratch(1, 1, QImage::Format_RGB32);
  platform::Canvas canvas(scratch);
  gRenderTargetWidth = kHatchWidth;
  gRenderTargetHeight = kHatchHeight;
  gDxfExportMode = 1;
  gHatchLineWriter = Collect;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    uint16_t count = 0;
    PolygonToPointBuffer(i, count);
    FillPolygonWithHatch(canvas, pattern, count, 0);
  }
  gDxfExportMode = 0;
  gHatchLineWriter = nullptr;
  return gSegments;
}

void BM_HatchSegmentsQPainterDrawLines(benchmark::State& state) {
  const std::vector<QLine>& lines = Segments();
  QImage bitmap(kHatchWidth, kHatchHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
  state.SetItemsProcessed(state.iterations() * kPolygons);
  state.counters["segments"] = static_cast<double>(lines.size());
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

void BM_HatchedPolygonsRedraw_1920x1080(benchmark::State& state) { RunRedraw(state, 1); }
void BM_HatchedPolygonsRedraw_3840x2160(benchmark::State& state) { RunRedraw(state, 2); }

}  // namespace

BENCHMARK(BM_HatchSegmentsQPainterDrawLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchedPolygonsRedraw_1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchedPolygonsRedraw_3840x2160)->Unit(benchmark::kMillisecond);
