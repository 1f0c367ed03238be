// The queries over a drawing of a million objects (lines, arcs, polygons of
// 100 points, texts, 10,000 groups): a pick that hits and one that hits
// nothing, a window and a crossing selection over a tenth of the area, a
// fence of 10,000 points, and the extents of 500,000 selected objects. The
// baseline is one plain pass over the same coordinates that computes the
// distance of a point to every segment (to the circle of an arc, to the
// position of a text).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "state/layers.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"
#include "tools/snap.h"

namespace {

constexpr double kWorld = 100000.0;  // the drawing covers 100 m by 100 m
constexpr double kZoom = 10.0;       // millimetres per pixel: 10,000 pixels across
constexpr int kGroups = 10000;
constexpr int kGroupSize = 20;
constexpr int kQueryObjects = 1000000 - 2 * kGroups;  // the markers make up the million

struct QueryDrawing {
  int32_t hitX = 0, hitY = 0;    // a pixel on a line
  int32_t missX = 0, missY = 0;  // a pixel near nothing
  bool built = false;
};
QueryDrawing gDrawing;

// One object of the mix: 70 % lines, 15 % arcs, 10 % texts, 5 % polygons of 100 points.
void AddMixedObject(std::mt19937& rng, int k) {
  std::uniform_real_distribution<double> pos(0, kWorld), unit(0, 1);
  const double x = pos(rng), y = pos(rng);
  const int slot = k % 20;
  if (slot == 0) {
    const double radius = 50 + 450 * unit(rng);
    gPointCount = 100;
    for (int p = 1; p <= 100; ++p) {
      const double a = 2 * M_PI * p / 100;
      const double r = radius * (0.7 + 0.3 * std::sin(5 * a));
      gPointX[p] = x + r * std::cos(a);
      gPointY[p] = y + r * std::sin(a);
    }
    gCurrentLineStyle = k % 40 == 0 ? -1 : 1;
    AddPolygon(0);
  } else if (slot <= 2) {
    AddText("Text " + std::to_string(k), "Arial", x, y, 50 + 150 * unit(rng), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  } else if (slot <= 5) {
    const float start = static_cast<float>(360 * unit(rng));
    gCurrentLineStyle = 1;
    AddArc(0, x, y, 20 + 280 * unit(rng), 20 + 280 * unit(rng), start, start + 30 + 330 * static_cast<float>(unit(rng)), 0);
  } else {
    const double a = 2 * M_PI * unit(rng), length = 50 + 450 * unit(rng);
    gCurrentLineStyle = 1;
    AddLine(0, x, y, x + length * std::cos(a), y + length * std::sin(a));
  }
  StampNewObject(gObjectCount);
}

void BuildDrawing() {
  if (gDrawing.built) return;
  ClearDrawing();
  InitObjectStore();
  ResetUndoState();
  ResetVisibilityState();
  ResetSelectionState();
  gCurrentUndoStep = 1;
  gRedoTop = 1;
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gActiveSubLayer[1] = 1;  // the sub-layer shown on layer 1
  gZoom = 1;  // the creators take pixels: build in world units
  gViewOriginX = 0;
  gViewOriginY = 0;
  std::mt19937 rng(12345);
  int k = 0;
  // The groups: runs of 20 objects between their markers, with stored extents.
  for (int g = 0; g < kGroups; ++g) {
    gSelectionMinX = gSelectionMinY = 0;
    gSelectionMaxX = gSelectionMaxY = kWorld;
    AddGroupBegin();
    StampNewObject(gObjectCount);
    const int32_t begin = gObjectCount;
    for (int m = 0; m < kGroupSize; ++m) AddMixedObject(rng, k++);
    AddGroupEnd();
    StampNewObject(gObjectCount);
    UpdateGroupExtentsFromBegin(begin);
  }
  while (k < kQueryObjects) AddMixedObject(rng, k++);
  gCurrentLineStyle = 1;
  gZoom = kZoom;
  gSnapRadius = 5;
  gDrawingMode = 100;

  // A pixel on the last line, and a pixel near nothing.
  for (int32_t i = gObjectCount; i >= 1; --i) {
    if (gObjectKind[i] != kKindLine) continue;
    double x1, y1, x2, y2;
    GetLinePoints(i, x1, y1, x2, y2);
    gDrawing.hitX = static_cast<int32_t>(std::lround((x1 + x2) / 2 / kZoom));
    gDrawing.hitY = static_cast<int32_t>(std::lround((y1 + y2) / 2 / kZoom));
    break;
  }
  std::uniform_int_distribution<int32_t> pixel(100, static_cast<int32_t>(kWorld / kZoom) - 100);
  for (;;) {
    gDrawing.missX = pixel(rng);
    gDrawing.missY = pixel(rng);
    int32_t found = 0;
    PickObjectAt(gDrawing.missX, gDrawing.missY, found);
    if (found == 0 && gPickHitNext == 1) break;
  }
  DeselectAll();
  gDrawing.built = true;
}

double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

void BM_QueryBaselinePass(benchmark::State& state) {
  BuildDrawing();
  const double px = gDrawing.missX * kZoom, py = gDrawing.missY * kZoom;
  for (auto _ : state) {
    double best = 1e300;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      const int32_t slot = gRecordIndex[i];
      switch (gObjectKind[i]) {
        case kKindLine: {
          const TLineRecord& r = gLinePool[slot];
          best = std::min(best, SegmentDistance(px, py, r.X1, r.Y1, r.X2, r.Y2));
          break;
        }
        case kKindPolygon: {
          const Tpolygondaten& r = gPolygonPool[slot];
          for (int p = 0; p + 1 < r.PointCount; ++p)
            best = std::min(best, SegmentDistance(px, py, r.X[p], r.Y[p], r.X[p + 1], r.Y[p + 1]));
          break;
        }
        case kKindArc: {
          const tbogendaten& r = gArcPool[slot];
          best = std::min(best, std::fabs(std::hypot(px - r.CentreX, py - r.CentreY) - r.Radius1));
          break;
        }
        case kKindText: {
          const Ttextdaten& r = gTextPool[slot];
          best = std::min(best, std::hypot(px - r.X, py - r.Y));
          break;
        }
        default:
          break;
      }
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_QueryBaselinePass)->Unit(benchmark::kMillisecond);

void BM_QueryPickHit(benchmark::State& state) {
  BuildDrawing();
  for (auto _ : state) {
    int32_t found = 0;
    PickObjectAt(gDrawing.hitX, gDrawing.hitY, found);
    benchmark::DoNotOptimize(found);
    if (found == 0) state.SkipWithError("the pick missed");
  }
  DeselectAll();
}
BENCHMARK(BM_QueryPickHit)->Unit(benchmark::kMillisecond);

void BM_QueryPickMiss(benchmark::State& state) {
  BuildDrawing();
  for (auto _ : state) {
    int32_t found = 0;
    PickObjectAt(gDrawing.missX, gDrawing.missY, found);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_QueryPickMiss)->Unit(benchmark::kMillisecond);

// A square over a tenth of the drawing, in pixels.
constexpr double kTenthSide = 3162.3;
constexpr double kAreaLeft = 3000, kAreaTop = 3000;

void ClearFlags() {
  std::memset(gSelected.data() + 1, 0, static_cast<std::size_t>(gObjectCount));
  std::memset(gMarked.data() + 1, 0, static_cast<std::size_t>(gObjectCount));
}

int64_t SelectedCount() {
  int64_t n = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) n += gSelected[i] == 1;
  return n;
}

void BM_QueryWindowSelect(benchmark::State& state) {
  BuildDrawing();
  for (auto _ : state) {
    state.PauseTiming();
    ClearFlags();
    state.ResumeTiming();
    WindowSelect(kAreaLeft, kAreaTop, kAreaLeft + kTenthSide, kAreaTop + kTenthSide);
  }
  state.counters["selected"] = static_cast<double>(SelectedCount());
  ClearFlags();
}
BENCHMARK(BM_QueryWindowSelect)->Unit(benchmark::kMillisecond);

void BM_QueryCrossingSelect(benchmark::State& state) {
  BuildDrawing();
  for (auto _ : state) {
    state.PauseTiming();
    ClearFlags();
    state.ResumeTiming();
    CrossingSelect(kAreaLeft + kTenthSide, kAreaTop, kAreaLeft, kAreaTop + kTenthSide);
  }
  state.counters["selected"] = static_cast<double>(SelectedCount());
  ClearFlags();
}
BENCHMARK(BM_QueryCrossingSelect)->Unit(benchmark::kMillisecond);

void BM_QueryFence10000(benchmark::State& state) {
  BuildDrawing();
  // A wavy ring of 10,000 corners around a tenth of the area.
  const double cx = 5000, cy = 5000, radius = 1784;
  for (auto _ : state) {
    state.PauseTiming();
    ClearFlags();
    for (int p = 1; p <= 10000; ++p) {
      const double a = 2 * M_PI * p / 10000;
      const double r = radius * (1 + 0.05 * std::sin(40 * a));
      gPointX[p] = cx + r * std::cos(a);
      gPointY[p] = cy + r * std::sin(a);
    }
    gPointCount = 10000;
    state.ResumeTiming();
    FenceSelect(gPointX[1], gPointY[1], gPointX[2], gPointY[2]);
  }
  state.counters["selected"] = static_cast<double>(SelectedCount());
  ClearFlags();
}
BENCHMARK(BM_QueryFence10000)->Unit(benchmark::kMillisecond);

void BM_QueryExtents500k(benchmark::State& state) {
  BuildDrawing();
  ClearFlags();
  for (int32_t i = 2; i <= gObjectCount; i += 2) gSelected[i] = 1;
  for (auto _ : state) {
    ComputeSelectionExtents();
    benchmark::DoNotOptimize(gSelectionMaxX);
  }
  ClearFlags();
  gSelectionPresent = 0;
}
BENCHMARK(BM_QueryExtents500k)->Unit(benchmark::kMillisecond);

}  // namespace
