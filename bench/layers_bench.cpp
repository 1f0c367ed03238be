// Layer and sheet commands on a drawing of a million lines on ten layers
// (100,000 each): deleting one layer, one undo after it, swapping two
// layers, selecting every visible line, activating an
// off-centre sheet (which moves the whole world). Each
// should cost about one pass over the object table; BM_LayersTablePass is
// that pass, run on the same drawing in the same program. The drawing is
// built and walked once before any timing, so the first touch of its memory
// is not timed.
//
//   kelvora_bench --benchmark_filter=Layers
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/layercommands.h"
#include "commands/layersort.h"
#include "commands/selectioncommands.h"
#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/recordvisit.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/view.h"

namespace {

constexpr int32_t kLayerObjects = 1000000;
constexpr int kLayers = 10;

void NameLayers() {
  for (int l = 1; l <= 64; ++l) {
    gLayerNames[l].clear();
    if (l <= kLayers) gLayerNames[l].append("Ebene ").append(std::to_string(l));
    gSubLayerNames[l][1] = l <= kLayers ? "Unterebene 1" : std::string();
    gActiveSubLayer[l] = l <= kLayers ? 1 : 0;
  }
}

// kLayerObjects lines, kLayerObjects / kLayers on each layer in turn, all existing.
void BuildLayeredDrawing() {
  ClearDrawing();
  ResetUndoState();
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
  gDrawingMode = 100;
  gCurrentLineStyle = 1;
  BeginUndoStep();
  NameLayers();
  for (int l = 1; l <= kLayers; ++l) {
    gCurrentLayer = static_cast<uint8_t>(l);
    gCurrentSubLayer = 1;
    for (int32_t k = 0; k < kLayerObjects / kLayers; ++k) {
      AddLine(0, k % 1000, l, k % 1000 + 1, l);
      StampNewObject(gObjectCount);
    }
  }
  gCurrentLayer = 5;
  gCurrentSubLayer = 1;
}

// One pass over the table that reads every record's layer.
int64_t TablePass() {
  int64_t sum = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) VisitRecord(i, [&](auto& r) { sum += r.Layer; });
  return sum;
}

void Statistics(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

void Prepare() {
  static bool built = false;
  if (!built || gObjectCount != kLayerObjects) BuildLayeredDrawing();
  built = true;
  benchmark::DoNotOptimize(TablePass());
}

void BM_LayersTablePass(benchmark::State& state) {
  Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(TablePass());
  state.counters["objects"] = gObjectCount;
}
BENCHMARK(BM_LayersTablePass)->Apply(Statistics);

void BM_LayersDeleteLayer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BuildLayeredDrawing();
    benchmark::DoNotOptimize(TablePass());
    state.ResumeTiming();
    AktuellenPlanteillschen1Click(false);
  }
  state.counters["left"] = gObjectCount;
}
BENCHMARK(BM_LayersDeleteLayer)->Apply(Statistics)->Iterations(1);

// The deletion is for good: one undo after it takes back the step before
// (here the drawing's creation), over the table that is left.
void BM_LayersUndoAfterDeleteLayer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BuildLayeredDrawing();
    AktuellenPlanteillschen1Click(false);
    benchmark::DoNotOptimize(TablePass());
    state.ResumeTiming();
    UndoStep();
  }
  state.counters["left"] = gObjectCount;
}
BENCHMARK(BM_LayersUndoAfterDeleteLayer)->Apply(Statistics)->Iterations(1);

void BM_LayersSwapLayers(benchmark::State& state) {
  Prepare();
  for (auto _ : state) SwapLayers(1, 2);
  state.counters["objects"] = gObjectCount;
}
BENCHMARK(BM_LayersSwapLayers)->Apply(Statistics);

// "Linien" of the selection menu: every plain line on a visible layer.
void BM_LayersSelectVisibleLines(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    DeselectAll();
    state.ResumeTiming();
    SelectVisiblePlainLines();
  }
  state.counters["objects"] = gObjectCount;
}
BENCHMARK(BM_LayersSelectVisibleLines)->Apply(Statistics);

// The same as the menu command runs it: the selection's extents and frame
// after the selecting walk.
void BM_LayersSelectVisibleLinesCommand(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    DeselectAll();
    state.ResumeTiming();
    SelectVisibleCommand(SelectVisiblePlainLines);
  }
  state.counters["objects"] = gObjectCount;
}
BENCHMARK(BM_LayersSelectVisibleLinesCommand)->Apply(Statistics);

void BM_LayersActivateSheet(benchmark::State& state) {
  Prepare();
  gWorkspaceWidth = gWorkspaceHeight = 10000;
  gSheetCount = 2;
  gSheetNames[1] = "Blatt 1";
  gSheetNames[2] = "Blatt 2";
  gSheets[1] = {4790, 4852, 420, 297};
  gSheets[2] = {100, 200, 420, 297};
  gCurrentSheet = 1;
  getblatt();
  // Each activation finds the other sheet off-centre and moves the world.
  int next = 2;
  for (auto _ : state) {
    blattaktivierenClick(next);
    next = 3 - next;
  }
  state.counters["objects"] = gObjectCount;
}
BENCHMARK(BM_LayersActivateSheet)->Apply(Statistics);

}  // namespace
