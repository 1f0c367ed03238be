// Wall merging of a layer of 200, 1000 and 3000 walls laid out as the rooms
// of a floor: walls from node to node of a square grid, so that the merge
// meets corners, T-joints and crossings everywhere. The time should grow
// about linearly with the number of walls (3000 walls well under a second).
//
//   kelvora_bench --benchmark_filter=Wall
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "architecture/wallmerge.h"
#include "architecture/wallmodel.h"
#include "kernel/editing.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"

namespace {

// A layer of `walls` walls 300 long and 20 thick along the lines of a grid.
void PrepareFloor(int walls) {
  ClearDrawing();
  ResetUndoState();
  gZoom = 1.0;
  gViewOriginX = 0;
  gViewOriginY = 0;
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gMergeWallThickness = 0.0;
  const int side = static_cast<int>(std::ceil(std::sqrt(walls / 2.0))) + 1;
  int made = 0;
  BeginUndoStep();
  for (int row = 0; row <= side && made < walls; ++row)
    for (int col = 0; col < side && made < walls; ++col) {
      for (int turn = 0; turn < 2 && made < walls; ++turn) {
        const double x = col * 300.0, y = row * 300.0;
        if (turn == 0)
          CreateWallSegment(ComputeWallGeometry({x, y}, {x + 300.0, y}, 10.0, 0));
        else
          CreateWallSegment(ComputeWallGeometry({y, x}, {y, x + 300.0}, 10.0, 0));
        ++made;
      }
    }
}

void BM_WallMerge(benchmark::State& state) {
  PrepareFloor(static_cast<int>(state.range(0)));
  Verschmelzen(1);  // the first merge makes the painted lines; the timed ones rebuild them
  for (auto _ : state) Verschmelzen(1);
  state.counters["walls"] = static_cast<double>(state.range(0));
  state.counters["objects"] = static_cast<double>(gObjectCount);
  ClearDrawing();
  ResetUndoState();
}
BENCHMARK(BM_WallMerge)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
