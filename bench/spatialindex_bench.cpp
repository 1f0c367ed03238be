// Picking, snapping and window selection on drawings of 1,000,000 objects,
// each through the spatial index ("/1") and, in the same run, by the walk
// over the whole table ("/0"), and the index's own build and memory. The
// drawings (last argument): 0 the spread of lines, circles and ring
// polygons; 1 the same with every tenth object a text and every twentieth a
// dimension; 2 a dense plan of lines only, nine times as close, every
// thousandth a long wall line across dozens of others.
//
// The pointer stands on an object of the spread ("Near": a handful of
// objects within the radius) or in the middle of a square left free
// ("Far"). The window selection takes a square holding 1 % of the drawing.
//
// Edits: moving ten objects (the undo copy and the move) followed by a pick,
// and undo and redo of such a step, at 10,000 and 1,000,000 objects.
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <numbers>
#include <random>
#include <string>

#include "bench/bench_support.h"
#include "bench_drawing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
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

enum TDrawing : int { kSpread = 0, kMixed = 1, kDense = 2 };
int gIndexBuilt = -1;
int32_t gIndexBuiltObjects = 0;

// Every tenth object a text, every twentieth a linear dimension, the rest
// the spread's lines and circles.
void AddMixedObjects(std::mt19937& rng, int32_t n) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double side = bench::SpreadSide(n);
  while (gObjectCount < n) {
    const double x = side * unit(rng), y = side * unit(rng);
    if (std::fabs(x - kFreeX) < 1000 && std::fabs(y - kFreeY) < 1000) continue;
    const int32_t i = gObjectCount + 1;
    if (i % 10 == 0) {
      AddText("Raum " + std::to_string(i % 1000), "Arial", x, y, 5.0f, 0,
              static_cast<float>(i % 4 * 30), 0, 0, 0, 0, 0, 0, 0);
    } else if (i % 20 == 5) {
      const double l = 20 + 80 * unit(rng);
      gDimValueText.clear();  // measured, as drawn with the tool
      AddDimension(1, 0, x, y, x + l, y, x, y - 10, x + l, y - 10, 0, 0);
    } else {
      const double a = 2 * std::numbers::pi * unit(rng), l = 20 + 80 * unit(rng);
      AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
    }
    bench::StampLast();
  }
}

// Lines of 20 to 100 units, nine to every 100 x 100 units; every thousandth
// a wall line of 3,000 to 10,000 units.
void AddDenseLines(std::mt19937& rng, int32_t n) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double side = bench::SpreadSide(n) / 3;
  while (gObjectCount < n) {
    const double x = side * unit(rng), y = side * unit(rng);
    const int32_t i = gObjectCount + 1;
    const double a = 2 * std::numbers::pi * unit(rng);
    const double l = i % 1000 == 0 ? 3000 + 7000 * unit(rng) : 20 + 80 * unit(rng);
    AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
    bench::StampLast();
  }
}

void BuildIndexed(int drawing, int32_t n = kObjects) {
  if (gIndexBuilt == drawing && gIndexBuiltObjects == n) return;
  bench::StartDrawing();
  std::mt19937 rng(37);
  if (drawing == kMixed)
    AddMixedObjects(rng, n);
  else if (drawing == kDense)
    AddDenseLines(rng, n);
  else
    bench::AddSpreadObjects(rng, n, kFreeX, kFreeY, 1000);
  gIndexBuilt = drawing;
  gIndexBuiltObjects = n;
}

double Side(int drawing) { return bench::SpreadSide(kObjects) / (drawing == kDense ? 3 : 1); }

// The pixel of the first end point of a line in the middle of the table, or
// of the free square's centre (zoom 1, origin 0).
void Pointer(bool near, int& x, int& y) {
  if (!near && gIndexBuilt == kDense) {
    x = y = static_cast<int>(Side(kDense) + 5000);  // beside the plan
    return;
  }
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
  BuildIndexed(static_cast<int>(state.range(2)));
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

void SetUpIndexSnapping() {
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
}

void BM_SnapPoint(benchmark::State& state) {
  BuildIndexed(static_cast<int>(state.range(2)));
  UseIndex(state.range(1) != 0);
  SetUpIndexSnapping();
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
  BuildIndexed(static_cast<int>(state.range(1)));
  UseIndex(state.range(0) != 0);
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  const double side = Side(gIndexBuilt);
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
  BuildIndexed(static_cast<int>(state.range(0)));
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
    DrawObjects(canvas, 0, gObjectCount, origin, origin, kViewPixels, kViewPixels, 0, 0,
                kViewPixels, kViewPixels, ViewUpp(), 100);
    gOffscreenCanvas = nullptr;
  }
  state.counters["objects"] = gObjectCount;
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

// Argument: through the index (1) or by the walk (0).
void BM_ViewOfOnePercent(benchmark::State& state) {
  BuildIndexed(kSpread);
  UseIndex(state.range(0) != 0);
  DrawView(state);
}

// The baseline: a drawing that holds only the objects whose box meets the view.
void BM_ViewOfOnePercentOnlyThoseObjects(benchmark::State& state) {
  BuildIndexed(kSpread);
  UseIndex(false);
  const double lo = ViewOrigin(), hi = lo + kViewPixels * ViewUpp();
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    double x0, y0, x1, y1;
    gSelected[i] =
        ObjectReachBox(i, x0, y0, x1, y1) && (x1 < lo || x0 > hi || y1 < lo || y0 > hi) ? 1 : 0;
  }
  gSelectionPresent = 1;
  DeleteSelected();
  gIndexBuilt = -1;
  DrawView(state);
}

// Selects ten objects spread over the table, or clears their flags again.
// Ten existing objects spread over the table are selected (a hidden undo
// copy can no more be selected than in the program); off clears every flag.
void SelectTen(uint8_t on = 1) {
  gSelectionPresent = on;
  if (!on) {
    std::memset(gSelected.data(), 0, static_cast<std::size_t>(gObjectTotal) + 1);
    return;
  }
  for (int32_t k = 1; k <= 10; ++k) {
    int32_t i = gObjectCount / 11 * k;
    while (i < gObjectTotal && !ObjectExists(i)) ++i;
    gSelected[i] = 1;
  }
}

// Ten objects moved with their undo copy, then a pick near one of them,
// through the index; the drawing goes back to its first state after the run.
void BM_MoveTenThenPick(benchmark::State& state) {
  BuildIndexed(static_cast<int>(state.range(0)));
  UseIndex(true);
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  gSnapRadius = 5;
  gDrawingMode = kModeSelect;
  int x, y;
  Pointer(true, x, y);
  int32_t object = 0;
  double dx = 7;
  for (auto _ : state) {
    state.PauseTiming();
    SelectTen();
    gUndoCopyMode = -1;
    state.ResumeTiming();
    CopySelectionForUndo();
    MoveSelection(dx, 3);
    PickObjectAt(x, y, object);
    benchmark::DoNotOptimize(object);
    state.PauseTiming();
    dx = -dx;
    // The moved objects took their flags along: the whole selection is
    // cleared, so that every edit moves ten objects.
    SelectTen(0);
    state.ResumeTiming();
  }
  state.counters["found"] = object;
  state.counters["index_builds"] = static_cast<double>(SpatialIndexBuilds());
  state.counters["table"] = gObjectTotal;
  gIndexBuilt = -1;
}

// Undo and redo of a step that moved ten objects (both in each iteration),
// at the table size of the argument.
void BM_UndoRedoTenObjectStep(benchmark::State& state) {
  BuildIndexed(kSpread, static_cast<int32_t>(state.range(0)));
  SelectTen();
  gUndoCopyMode = -1;
  CopySelectionForUndo();
  MoveSelection(7, 3);
  SelectTen(0);
  for (auto _ : state) {
    UndoStep();
    RedoStep();
  }
  state.counters["table"] = gObjectTotal;
  gIndexBuilt = -1;
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

// Run with --benchmark_repetitions for the minimum and the median.
// Arguments: pointer near objects (1) or far (0); through the index (1) or
// by the walk (0); the drawing.
BENCHMARK(BM_PickObjectAt)
    ->ArgsProduct({{1, 0}, {1, 0}, {kSpread, kMixed, kDense}})
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPoint)
    ->ArgsProduct({{1, 0}, {1, 0}, {kSpread, kMixed, kDense}})
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
// Arguments: through the index (1) or by the walk (0); the drawing.
BENCHMARK(BM_WindowSelectOnePercent)
    ->ArgsProduct({{1, 0}, {kSpread, kMixed, kDense}})
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildSpatialIndex)
    ->Arg(kSpread)
    ->Arg(kMixed)
    ->Arg(kDense)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveTenThenPick)
    ->Arg(kMixed)
    ->Arg(kDense)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoTenObjectStep)
    ->Arg(10000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewOfOnePercent)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// Last: it leaves the drawing cut down.
BENCHMARK(BM_ViewOfOnePercentOnlyThoseObjects)->Unit(benchmark::kMillisecond);
