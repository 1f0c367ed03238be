// The line duplicate finder on 100 000 lines of which 1 % repeat an earlier
// line (half of them drawn the other way round), against sorting the lines'
// end points on the same drawing. The finder groups the lines by their end
// points, so it should stay within a small factor of the sort (the counter
// "x_sort" gives the factor); a walk over all pairs would take minutes.
//
//   kelvora_bench --benchmark_filter=DuplicateLines
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "kernel/editing.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"
#include "platform/messages.h"
#include "state/duplicates.h"

namespace {

constexpr int32_t kLines = 100000;
constexpr int32_t kDuplicates = kLines / 100;

// kLines lines in step 1; every hundredth line repeats a random earlier one.
void PrepareDrawing() {
  ClearDrawing();
  ResetUndoState();
  gZoom = 1.0;
  gViewOriginX = 0;
  gViewOriginY = 0;
  gDrawingMode = 100;
  gCurrentLineStyle = 1;
  BeginUndoStep();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(0.0, 10000.0);
  for (int32_t k = 1; k <= kLines; ++k) {
    if (k % 100 == 0) {
      const TLineRecord& r = gLinePool[gRecordIndex[1 + static_cast<int32_t>(random() % (k - 1))]];
      if (k % 200 == 0) {
        AddLine(0, r.X2, r.Y2, r.X1, r.Y1);
      } else {
        AddLine(0, r.X1, r.Y1, r.X2, r.Y2);
      }
    } else {
      AddLine(0, coordinate(random), coordinate(random), coordinate(random), coordinate(random));
    }
    StampNewObject(gObjectCount);
  }
}

void ClearSelection() {
  for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 0;
  gSelectionPresent = 0;
}

// The baseline: the lines' end points copied out and sorted, into memory
// touched before the timing (TouchEndPoints).
std::vector<std::array<double, 4>> gEndPoints;
void TouchEndPoints() {
  gEndPoints.assign(static_cast<std::size_t>(gObjectCount), {});
  gEndPoints.clear();
}
void SortEndPoints() {
  gEndPoints.clear();
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const TLineRecord& r = gLinePool[gRecordIndex[i]];
    gEndPoints.push_back({r.X1, r.Y1, r.X2, r.Y2});
  }
  std::sort(gEndPoints.begin(), gEndPoints.end());
  benchmark::DoNotOptimize(gEndPoints.data());
}

double SecondsOf(void (*f)()) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DuplicateLinesFinder(benchmark::State& state) {
  PrepareDrawing();
  gDuplicateIdenticalParametersOnly = static_cast<uint8_t>(state.range(0));
  gDuplicateSearchRange = 0;
  platform::SetMessageResponder(
      [](const platform::MessageRecord&) { return platform::MsgResult::No; });
  double finderSeconds = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearSelection();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    FindDuplicatedLines();
    finderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  int32_t found = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) found += gSelected[i];
  double sortSeconds = 0;
  TouchEndPoints();
  for (int k = 0; k < 5; ++k) sortSeconds += SecondsOf(SortEndPoints);
  state.counters["found"] = found;
  state.counters["x_sort"] = (finderSeconds / static_cast<double>(runs)) / (sortSeconds / 5);
  platform::SetMessageResponder({});
  ClearDrawing();
}
BENCHMARK(BM_DuplicateLinesFinder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SortLineEndPoints(benchmark::State& state) {
  PrepareDrawing();
  TouchEndPoints();
  for (auto _ : state) SortEndPoints();
  ClearDrawing();
}
BENCHMARK(BM_SortLineEndPoints)->Unit(benchmark::kMillisecond);

}  // namespace
