// Filling and reading the object store at drawing sizes that imports reach:
// a million lines, and two hundred thousand arcs and polygons, each beside a
// baseline that puts the same values into plain std::vectors.
//
// Memory per line: run the line benchmark alone under /usr/bin/time -v and
// compare the maximum resident size with a run that matches no benchmark, e.g.
//   kelvora_bench --benchmark_filter='BM_StoreCreateLines$'
//   kelvora_bench --benchmark_filter=none
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "kernel/objectstore.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/view.h"

namespace {

constexpr int kStoreLines = 1000000;
constexpr int kShapes = 200000;

// What a line carries, as a plain program would keep it.
struct PlainLine {
  double x1, y1, x2, y2;
  int32_t colour;
  int16_t style;
  uint8_t pen, layer, subLayer;
  int8_t created, deleted;
};

// An empty store of one growth step, its memory given back as a new drawing
// does. The baselines write into memory touched before the timing: the store
// filled again after a clear, as opening a drawing does, is what they compare
// with.
void PrepareStore() {
  ClearDrawing();
  InitObjectStore();
  gZoom = 0.5;
  gViewOriginX = 100;
  gViewOriginY = 200;
  gCurrentLineStyle = 1;
  gCurrentUndoStep = 1;
}

void CreateLines() {
  for (int i = 0; i < kStoreLines; ++i) {
    const double x = i % 4000, y = i / 4000;
    AddLine(0x000000, x, y, x + 10, y + 5);
    SetCreatedStep(gObjectCount, gCurrentUndoStep);
    SetDeletedStep(gObjectCount, 0);
  }
}

void BM_StoreCreateLines(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PrepareStore();
    state.ResumeTiming();
    CreateLines();
    benchmark::DoNotOptimize(gObjectCount);
  }
  state.SetItemsProcessed(state.iterations() * kStoreLines);
}
BENCHMARK(BM_StoreCreateLines)->Unit(benchmark::kMillisecond);

// Opening a drawing only clears the store: the table and the pools keep their
// grown capacity and their memory.
void BM_StoreCreateLinesAfterClear(benchmark::State& state) {
  PrepareStore();
  CreateLines();
  for (auto _ : state) {
    state.PauseTiming();
    ClearDrawing();
    state.ResumeTiming();
    CreateLines();
    benchmark::DoNotOptimize(gObjectCount);
  }
  state.SetItemsProcessed(state.iterations() * kStoreLines);
  ClearDrawing();
}
BENCHMARK(BM_StoreCreateLinesAfterClear)->Unit(benchmark::kMillisecond);

// The baselines fill memory that was allocated and touched before the timing.
template <typename T>
void TouchCapacity(std::vector<T>& v, std::size_t n) {
  v.resize(n);
  v.clear();
}

void BM_BaselineCreateLines(benchmark::State& state) {
  std::vector<PlainLine> lines;
  TouchCapacity(lines, kStoreLines);
  for (auto _ : state) {
    lines.clear();
    for (int i = 0; i < kStoreLines; ++i) {
      const double x = i % 4000, y = i / 4000;
      lines.push_back({x * gZoom + gViewOriginX, y * gZoom + gViewOriginY,
                       (x + 10) * gZoom + gViewOriginX, (y + 5) * gZoom + gViewOriginY, 0, 1, 1,
                       1, 1, 1, 0});
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * kStoreLines);
}
BENCHMARK(BM_BaselineCreateLines)->Unit(benchmark::kMillisecond);

void BM_StoreReadLines(benchmark::State& state) {
  PrepareStore();
  CreateLines();
  for (auto _ : state) {
    double sum = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      sum += x1 + y1 + x2 + y2;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kStoreLines);
  ClearDrawing();
}
BENCHMARK(BM_StoreReadLines)->Unit(benchmark::kMillisecond);

void BM_BaselineReadLines(benchmark::State& state) {
  std::vector<PlainLine> lines(kStoreLines, PlainLine{1, 2, 3, 4, 0, 1, 1, 1, 1, 1, 0});
  for (auto _ : state) {
    double sum = 0;
    for (const PlainLine& l : lines) sum += l.x1 + l.y1 + l.x2 + l.y2;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kStoreLines);
}
BENCHMARK(BM_BaselineReadLines)->Unit(benchmark::kMillisecond);

// Arcs, and filled quadrilaterals that the creator closes to five points.
void BM_StoreCreateArcsAndPolygons(benchmark::State& state) {
  PrepareStore();
  for (auto _ : state) {
    state.PauseTiming();
    ClearDrawing();
    state.ResumeTiming();
    gCurrentLineStyle = 1;
    for (int i = 0; i < kShapes; ++i) {
      AddArc(0, i % 4000, i / 4000, 5, 5, 0, 360, 0);
      SetCreatedStep(gObjectCount, gCurrentUndoStep);
      SetDeletedStep(gObjectCount, 0);
    }
    gCurrentLineStyle = -1;
    for (int i = 0; i < kShapes; ++i) {
      const double x = i % 4000, y = i / 4000;
      gPointCount = 4;
      gPointX[1] = x;      gPointY[1] = y;
      gPointX[2] = x + 5;  gPointY[2] = y;
      gPointX[3] = x + 5;  gPointY[3] = y + 5;
      gPointX[4] = x;      gPointY[4] = y + 5;
      AddPolygon(0);
      SetCreatedStep(gObjectCount, gCurrentUndoStep);
      SetDeletedStep(gObjectCount, 0);
    }
    benchmark::DoNotOptimize(gObjectCount);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kShapes);
}
BENCHMARK(BM_StoreCreateArcsAndPolygons)->Unit(benchmark::kMillisecond);

struct PlainArc {
  double cx, cy, r1, r2;
  float start, end, rotation;
  int32_t colour;
  int16_t style;
  uint8_t pen, layer, subLayer;
};
struct PlainPolygon {
  std::vector<double> x, y;
  int32_t colour;
  int16_t style;
  uint8_t pen, layer, subLayer;
};

void BM_BaselineCreateArcsAndPolygons(benchmark::State& state) {
  std::vector<PlainArc> arcs;
  std::vector<PlainPolygon> polygons;
  TouchCapacity(arcs, kShapes);
  TouchCapacity(polygons, kShapes);
  for (auto _ : state) {
    // The store frees its polygons' points outside the timing too.
    state.PauseTiming();
    arcs.clear();
    polygons.clear();
    state.ResumeTiming();
    for (int i = 0; i < kShapes; ++i)
      arcs.push_back({(i % 4000) * gZoom + gViewOriginX, (i / 4000) * gZoom + gViewOriginY,
                      5 * gZoom, 5 * gZoom, 0, 360, 0, 0, 1, 1, 1, 1});
    for (int i = 0; i < kShapes; ++i) {
      const double x = (i % 4000) * gZoom + gViewOriginX, y = (i / 4000) * gZoom + gViewOriginY;
      const double d = 5 * gZoom;
      polygons.push_back({{x, x + d, x + d, x, x}, {y, y, y + d, y + d, y}, 0, -1, 1, 1, 1});
    }
    benchmark::DoNotOptimize(arcs.data());
    benchmark::DoNotOptimize(polygons.data());
  }
  state.SetItemsProcessed(state.iterations() * 2 * kShapes);
}
BENCHMARK(BM_BaselineCreateArcsAndPolygons)->Unit(benchmark::kMillisecond);

}  // namespace
