// Multiple copies and drawing order on large drawings.
//
// The matrix copy duplicates 10,000 selected lines of a drawing into a grid
// of 11 x 11 positions ("Anzahl der Kopien" 10 in x and in y: 120 copies of
// the selection, 1.2 million new objects). Run over drawings of 100,000 and
// 1,000,000 objects with the same selection, its time should grow only by one
// pass over the table, not by a pass per copy.
//
// Bringing to the front and sending to the back move a selection of 1,000 to
// 100,000 objects, scattered through a drawing of 1,000,000 objects.
//
//   kelvora_bench --benchmark_filter=Editing
#include <benchmark/benchmark.h>

#include <cstdint>

#include "state/commands.h"
#include "kernel/editing.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"

namespace {

// A fresh drawing of `objects` lines created in step 1, of which `selected`
// are selected, spread evenly through the table; then a new undo step.
void PrepareEditDrawing(int32_t objects, int32_t selected) {
  ClearDrawing();
  ResetUndoState();
  ResetTransformState();
  gZoom = 1.0;
  gViewOriginX = 0;
  gViewOriginY = 0;
  gDrawingMode = 100;
  gCurrentLineStyle = 1;
  gMoveLayerMode = 0;
  BeginUndoStep();
  const int32_t every = objects / selected;
  for (int32_t i = 0; i < objects; ++i) {
    AddLine(0, i % 1000, i / 1000, i % 1000 + 1, i / 1000);
    StampNewObject(gObjectCount);
    if (i % every == 0) gSelected[gObjectCount] = 1;
  }
  gSelectionPresent = 1;
  BeginUndoStep();
}

void BM_EditingMatrixCopy(benchmark::State& state) {
  const auto objects = static_cast<int32_t>(state.range(0));
  constexpr int32_t kSelected = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    PrepareEditDrawing(objects, kSelected);
    state.ResumeTiming();
    CopySelectionMatrix(10, 10, 2000, 2000);
    benchmark::DoNotOptimize(gObjectCount);
  }
  state.counters["table"] = gObjectCount;
  state.SetItemsProcessed(state.iterations() * 120 * kSelected);
  ClearDrawing();
}
BENCHMARK(BM_EditingMatrixCopy)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_EditingBringToFront(benchmark::State& state) {
  const auto selected = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    PrepareEditDrawing(1000000, selected);
    state.ResumeTiming();
    BringSelectionToFront();
    benchmark::DoNotOptimize(gObjectKind[1]);
  }
  state.SetItemsProcessed(state.iterations() * selected);
  ClearDrawing();
}
BENCHMARK(BM_EditingBringToFront)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_EditingSendToBack(benchmark::State& state) {
  const auto selected = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    PrepareEditDrawing(1000000, selected);
    state.ResumeTiming();
    SendSelectionToBack();
    benchmark::DoNotOptimize(gObjectKind[1]);
  }
  state.SetItemsProcessed(state.iterations() * selected);
  ClearDrawing();
}
BENCHMARK(BM_EditingSendToBack)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
