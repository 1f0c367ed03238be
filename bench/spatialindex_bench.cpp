// Picking, snapping and window selection on the spread drawing of 1,000,000
// objects, each through the spatial index ("/1") and, in the same run, by the
// walk over the whole table ("/0"), and the index's own build and memory.
//
// The pointer stands on an object of the spread ("Near": a handful of
// objects within the radius) or in the middle of a square left free
// ("Far"). The window selection takes a square holding 1 % of the drawing.
#include <QImage>
#include <benchmark/benchmark.h>

#include <climits>
#include <cstring>
#include <random>

#include "bench/bench_support.h"
#include "bench_drawing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "platform/canvas.h"
#include "render/renderer.h"
#include "state/display.h"
#include "state/drawingmodes.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/snap.h"

namespace {

constexpr int32_t kObjects = 1000000;
constexpr double kFreeX = 30000.0, kFreeY = 30000.0;  // centre of the free square

bool gBuilt = false;

void Build() {
  if (gBuilt) return;
  bench::StartDrawing();
  std::mt19937 rng(37);
  bench::AddSpreadObjects(rng, kObjects, kFreeX, kFreeY, 1000);
  gBuilt = true;
}

// The pixel of the first end point of a line in the middle of the table, or
// of the free square's centre (zoom 1, origin 0).
void Pointer(bool near, int& x, int& y) {
  if (!near) {
    x = static_cast<int>(kFreeX);
    y = static_cast<int>(kFreeY);
    return;
  }
  int32_t i = kObjects / 2;
  while (gObjectKind[i] != kKindLine) ++i;
  const TLineRecord& r = gLinePool[gRecordIndex[i]];
  x = static_cast<int>(r.X1);
  y = static_cast<int>(r.Y1);
}

void UseIndex(bool on) {
  gSpatialIndexMinObjects = on ? 4096 : INT_MAX;
  if (on) BuildSpatialIndex();
}

void BM_PickObjectAt(benchmark::State& state) {
  Build();
  UseIndex(state.range(1) != 0);
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  gSnapRadius = 5;
  gDrawingMode = kModeSelect;
  int x, y;
  Pointer(state.range(0) != 0, x, y);
  int32_t object = 0;
  for (auto _ : state) {
    PickObjectAt(x, y, object);
    if (object > 0) gSelected[object] = 0;
    benchmark::DoNotOptimize(object);
  }
  state.counters["found"] = object;
}

void BM_SnapPoint(benchmark::State& state) {
  Build();
  UseIndex(state.range(1) != 0);
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  gDrawingMode = kModeLine;
  gExpectPoint1 = 1;
  gSnapEnabled = 1;
  gSnapRadius = 5;
  gSnapEndPoints = gSnapMidPoints = gSnapQuadrantPoints = gSnapOnEdges = 1;
  gSnapLineLine = gSnapLineCircle = gSnapCircleCircle = 1;
  gSnapLinePolygonEdge = gSnapPolygonEdges = 1;
  gSnapToGrid = gAngleGridOn = 0;
  gSheetFrameShown = 0;
  gReferencePointX = gReferencePointY = 1e9;
  gUserOriginX = gUserOriginY = -1e9;
  SnapWatch().cursor = [](int32_t& cx, int32_t& cy) { cx = cy = 0; };
  int x, y;
  Pointer(state.range(0) != 0, x, y);
  double X = 0, Y = 0;
  for (auto _ : state) {
    SnapPoint(x, y, X, Y);
    benchmark::DoNotOptimize(X);
  }
  state.counters["snapped"] = gSnapped;
  ResetSnapWatch();
}

// A window over 1 % of the drawing's area, in the middle of the spread.
void BM_WindowSelectOnePercent(benchmark::State& state) {
  Build();
  UseIndex(state.range(0) != 0);
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  const double side = bench::SpreadSide(kObjects);
  const double x0 = side * 0.6, y0 = side * 0.6, w = side * 0.1;
  int64_t selected = 0;
  for (auto _ : state) {
    WindowSelect(x0, y0, x0 + w, y0 + w);
    state.PauseTiming();
    selected = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) selected += gSelected[i];
    std::memset(gSelected.data(), 0, static_cast<std::size_t>(gObjectCount) + 1);
    std::memset(gMarked.data(), 0, static_cast<std::size_t>(gObjectCount) + 1);
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(selected);
}

void BM_BuildSpatialIndex(benchmark::State& state) {
  Build();
  gSpatialIndexMinObjects = 4096;
  for (auto _ : state) BuildSpatialIndex();
  state.counters["bytes_per_object"] = static_cast<double>(SpatialIndexBytes()) / gObjectCount;
}

// The view of 1 % of the drawing: 1000 x 1000 pixels over a tenth of the
// spread's side, in its middle.
constexpr int kViewPixels = 1000;
double ViewUpp() { return bench::SpreadSide(kObjects) * 0.1 / kViewPixels; }
double ViewOrigin() { return bench::SpreadSide(kObjects) * 0.6; }

void DrawView(benchmark::State& state) {
  QImage bitmap(kViewPixels, kViewPixels, QImage::Format_RGB32);
  const auto origin = static_cast<int32_t>(ViewOrigin());
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    platform::Canvas canvas(bitmap);
    gOffscreenCanvas = &canvas;
    DrawObjects(canvas, 0, gObjectCount, origin, origin, kViewPixels, kViewPixels, 0, 0, kViewPixels,
                kViewPixels, ViewUpp(), 100);
    gOffscreenCanvas = nullptr;
  }
  state.counters["objects"] = gObjectCount;
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

// Argument: through the index (1) or by the walk (0).
void BM_ViewOfOnePercent(benchmark::State& state) {
  Build();
  UseIndex(state.range(0) != 0);
  DrawView(state);
}

// The baseline: a drawing that holds only the objects whose box meets the view.
void BM_ViewOfOnePercentOnlyThoseObjects(benchmark::State& state) {
  Build();
  UseIndex(false);
  const double lo = ViewOrigin(), hi = lo + kViewPixels * ViewUpp();
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    double x0, y0, x1, y1;
    gSelected[i] = ObjectReachBox(i, x0, y0, x1, y1) && (x1 < lo || x0 > hi || y1 < lo || y0 > hi) ? 1 : 0;
  }
  gSelectionPresent = 1;
  DeleteSelected();
  gBuilt = false;
  DrawView(state);
}

}  // namespace

// Arguments: pointer near objects (1) or far (0); through the index (1) or by the walk (0).
BENCHMARK(BM_PickObjectAt)
    ->Args({1, 1})->Args({1, 0})->Args({0, 1})->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPoint)
    ->Args({1, 1})->Args({1, 0})->Args({0, 1})->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);
// Argument: through the index (1) or by the walk (0).
BENCHMARK(BM_WindowSelectOnePercent)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildSpatialIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewOfOnePercent)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// Last: it leaves the drawing cut down.
BENCHMARK(BM_ViewOfOnePercentOnlyThoseObjects)->Unit(benchmark::kMillisecond);
