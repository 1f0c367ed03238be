// Curves and gradient areas at 1920 x 1080. Splines: a full redraw of 10,000
// dashed spline objects of 10 control points, against plain QPainter
// polylines through the same curve points (sampled once by the curve engine
// as the painter samples them). Gradients: 1,000 areas of each of the seven
// types painted straight onto the bitmap, all with outlines of the same size,
// so the spline-centre type (4) compares with the morph type (7).
// The drawing replaces the object store: run these on their own
// (--benchmark_filter=Curves).
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "kernel/curves.h"
#include "kernel/objectstore.h"
#include "kernel/undostate.h"
#include "platform/canvas.h"
#include "render/gradients.h"
#include "render/renderer.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/view.h"

namespace {

constexpr int kSplines = 10000, kControlPoints = 10, kGradients = 1000;
constexpr int kCurvesWidth = 1920, kCurvesHeight = 1080;

// Splines wandering over 60 to 200 pixels, all over the view, at one
// millimetre per pixel; line style 3 (dashed), pen 1.
void BuildSplines() {
  static bool built = false;
  if (built && gObjectCount == kSplines) return;
  InitObjectStore();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
  gCurrentUndoStep = 1;
  gCurrentLayer = gCurrentSubLayer = 1;
  for (auto& sub : gActiveSubLayer) sub = 1;
  gCurrentLineStyle = 3;
  gCurrentPen = 1;
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> px(100, kCurvesWidth - 100), py(100, kCurvesHeight - 100),
      step(-20, 20);
  for (int i = 0; i < kSplines; ++i) {
    double x = px(rng), y = py(rng);
    gPointCount = kControlPoints;
    for (int k = 1; k <= kControlPoints; ++k) {
      gPointX[k] = x;
      gPointY[k] = y;
      x += 10 + std::fabs(step(rng)), y += step(rng);
    }
    AddSpline(0);
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
  }
  gCurrentLineStyle = 1;
  built = true;
}

void BM_CurvesRedrawStyledSplines(benchmark::State& state) {
  BuildSplines();
  QImage bitmap(kCurvesWidth, kCurvesHeight, QImage::Format_RGB32);
  gShowPenWidthsAndColours = 1;
  bitmap.fill(Qt::white);  // the picture's memory touched before the timing
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    platform::Canvas canvas(bitmap);
    gOffscreenCanvas = &canvas;
    DrawObjects(canvas, 0, gObjectCount, 0, 0, kCurvesWidth, kCurvesHeight, 0, 0, kCurvesWidth,
                kCurvesHeight, 1.0, 100);
    gOffscreenCanvas = nullptr;
  }
  state.SetItemsProcessed(state.iterations() * kSplines);
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

// The curve points of every spline, sampled as the styled painter samples
// them (1024 steps), for the plain baseline.
const std::vector<std::vector<QPoint>>& SampledCurves() {
  static std::vector<std::vector<QPoint>> curves;
  if (!curves.empty()) return curves;
  BuildSplines();
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    uint16_t count = 0;
    PolygonToPointBuffer(i, count);
    DrawPolylinePrimitive(nullptr, count, 3, 1, 3, 0, std::string(), 0, 0, 0, 0);
    std::vector<QPoint> pts;
    pts.reserve(static_cast<size_t>(gCurvePointCount));
    for (int32_t k = 1; k <= gCurvePointCount; ++k)
      pts.emplace_back(static_cast<int>(std::lround(gCurvePointX[k])), static_cast<int>(std::lround(gCurvePointY[k])));
    curves.push_back(std::move(pts));
  }
  return curves;
}

void BM_CurvesPlainPolylinesBaseline(benchmark::State& state) {
  const auto& curves = SampledCurves();
  QImage bitmap(kCurvesWidth, kCurvesHeight, QImage::Format_RGB32);
  bitmap.fill(Qt::white);  // the picture's memory touched before the timing
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setPen(QPen(Qt::black, 1));
    for (const auto& c : curves) painter.drawPolyline(c.data(), static_cast<int>(c.size()));
  }
  state.SetItemsProcessed(state.iterations() * kSplines);
  state.counters["curve_points"] = static_cast<double>(curves.empty() ? 0 : curves.front().size());
}

// One gradient area of the type around (cx, cy), 160 pixels across, in the
// point layout the type reads; returns (count, second count).
std::pair<int, int> GradientPoints(int type, double cx, double cy) {
  const double r = 80, inner = 16;
  int n = 0;
  auto put = [&n](double x, double y) {
    ++n;
    gPointX[n] = x;
    gPointY[n] = y;
  };
  auto square = [&](double half) {
    put(cx - half, cy - half), put(cx + half, cy - half), put(cx + half, cy + half), put(cx - half, cy + half);
  };
  switch (type) {
    case 1:
      put(cx - r, cy - r), put(cx + r, cy - r), put(cx + r, cy + r);
      return {n, 0};
    case 2:
      square(r), square(inner);
      return {n, 0};
    case 3:
    case 4:
    case 5:
      for (int k = 0; k < 12; ++k) put(cx + r * std::cos(k * M_PI / 6), cy + r * std::sin(k * M_PI / 6));
      put(cx, cy);
      return {n, 0};
    case 6:
      for (double radius : {r, inner})
        for (int k = 0; k < 36; ++k) put(cx + radius * std::cos(k * M_PI / 18), cy + radius * std::sin(k * M_PI / 18));
      return {n, 0};
    default:
      square(r), square(inner);
      put(0, 0);
      return {n, 4};
  }
}

void RunGradients(benchmark::State& state, int type) {
  QImage bitmap(kCurvesWidth, kCurvesHeight, QImage::Format_RGB32);
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> px(100, kCurvesWidth - 100), py(100, kCurvesHeight - 100);
  std::vector<std::pair<double, double>> centres(kGradients);
  for (auto& c : centres) c = {px(rng), py(rng)};
  gGradientHls = gGradientCounterClockwise = 0;
  // The area painter of type 4 clips to the target as a redraw sets it; the
  // painters are called here on their own, so the target is set here too.
  gRenderTargetWidth = kCurvesWidth;
  gRenderTargetHeight = kCurvesHeight;
  int64_t steps = 0;
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    platform::Canvas canvas(bitmap);
    for (const auto& [cx, cy] : centres) {
      const auto [n, second] = GradientPoints(type, cx, cy);
      DrawGradientOfType(canvas, static_cast<uint8_t>(type), static_cast<uint16_t>(n),
                         static_cast<uint16_t>(second), 0x000000, 0xFF8040);
      steps += gGradientStepsPainted;
    }
  }
  state.SetItemsProcessed(state.iterations() * kGradients);
  state.counters["steps_per_area"] =
      static_cast<double>(steps) / static_cast<double>(std::max<int64_t>(1, state.iterations() * kGradients));
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

void BM_CurvesGradient(benchmark::State& state) { RunGradients(state, static_cast<int>(state.range(0))); }

}  // namespace

BENCHMARK(BM_CurvesRedrawStyledSplines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CurvesPlainPolylinesBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CurvesGradient)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->Iterations(3);
