// Undo on a drawing of a million selected objects: the copy-on-write of the
// selection in one run and in 1000 runs, then undo and redo of that step.
// Each step should cost one pass over the table (linear in the table size),
// whatever the number of runs; the time of each is reported per step.
//
//   kelvora_bench --benchmark_filter=Undo
#include <benchmark/benchmark.h>

#include <cstdint>

#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"

namespace {

constexpr int32_t kSelected = 1000000;

// A fresh drawing of kSelected selected lines in the given number of runs,
// each run followed by one line that is not selected (none after a single
// run), all created in step 1.
void PrepareDrawing(int32_t runs) {
  ClearDrawing();
  ResetUndoState();
  gZoom = 1.0;
  gViewOriginX = 0;
  gViewOriginY = 0;
  gDrawingMode = 100;
  gCurrentLineStyle = 1;
  BeginUndoStep();
  const int32_t runLength = kSelected / runs;
  for (int32_t r = 0; r < runs; ++r) {
    for (int32_t k = 0; k < runLength; ++k) {
      AddLine(0, k, r, k + 1, r);
      StampNewObject(gObjectCount);
      gSelected[gObjectCount] = 1;
    }
    if (runs > 1) {
      AddLine(0, 0, r, 1, r);
      StampNewObject(gObjectCount);
    }
  }
}

void BM_UndoCopySelection(benchmark::State& state) {
  const auto runs = static_cast<int32_t>(state.range(0));
  // A first copy grows the table and the line pool to their final size, so
  // that the timed copies measure the work and not the first touch of memory.
  PrepareDrawing(runs);
  CopySelectionForUndo();
  for (auto _ : state) {
    state.PauseTiming();
    PrepareDrawing(runs);
    state.ResumeTiming();
    CopySelectionForUndo();
    benchmark::DoNotOptimize(gObjectTotal);
  }
  state.counters["table"] = gObjectTotal;
  state.SetItemsProcessed(state.iterations() * kSelected);
  ClearDrawing();
}
BENCHMARK(BM_UndoCopySelection)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Undo and redo of the copy-on-write step, each timed on its own.
void BM_UndoStepAfterCopy(benchmark::State& state) {
  PrepareDrawing(static_cast<int32_t>(state.range(0)));
  CopySelectionForUndo();
  for (auto _ : state) {
    UndoStep();
    state.PauseTiming();
    RedoStep();
    state.ResumeTiming();
  }
  state.counters["table"] = gObjectTotal;
  ClearDrawing();
}
BENCHMARK(BM_UndoStepAfterCopy)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_UndoRedoStepAfterCopy(benchmark::State& state) {
  PrepareDrawing(static_cast<int32_t>(state.range(0)));
  CopySelectionForUndo();
  UndoStep();
  for (auto _ : state) {
    RedoStep();
    state.PauseTiming();
    UndoStep();
    state.ResumeTiming();
  }
  state.counters["table"] = gObjectTotal;
  ClearDrawing();
}
BENCHMARK(BM_UndoRedoStepAfterCopy)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor: one pass that moves every per-object array of a table of the
// same size by one entry, as a single block move.
void BM_UndoTablePassBaseline(benchmark::State& state) {
  PrepareDrawing(1);
  const int32_t n = gObjectTotal;
  while (2 * n + 2 >= gObjectCapacity) GrowObjectTable();
  for (auto _ : state) {
    gObjectKind.Move(2, 1, n);
    gRecordIndex.Move(2, 1, n);
    gCreatedStep.Move(2, 1, n);
    gDeletedStep.Move(2, 1, n);
    gSelected.Move(2, 1, n);
    gSavedSelection.Move(2, 1, n);
    gFixed.Move(2, 1, n);
    gMarked.Move(2, 1, n);
    gDrawnOnScreen.Move(2, 1, n);
    gSnapCandidate.Move(2, 1, n);
    gSnapPassMark.Move(2, 1, n);
    gGroupScratch.Move(2, 1, n);
    benchmark::ClobberMemory();
  }
  ClearDrawing();
}
BENCHMARK(BM_UndoTablePassBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
