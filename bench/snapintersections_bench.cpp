// The intersection passes of the snap engine on drawings of 100,000 and
// 1,000,000 objects: a tenth arcs, a thousandth polygons of 1000 vertices,
// the rest lines, spread over a square, and a dense spot in its middle where
// 200 lines, 20 circles and 4 polygons cross within a few units of one point.
// The pointer stands on the dense spot ("Near") or well outside the drawing
// ("Far").
//
// BM_IntersectionPasses times the two passes as the engine calls them: the
// objects near the pointer handed over by the walk, then both passes.
// BM_SnapPointIntersections times the whole SnapPoint with only the
// intersection switches on, the engine's walk over the table included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/snap.h"
#include "bench_drawing.h"

namespace {

constexpr double kSpotX = 50000.0, kSpotY = 50000.0;  // the dense spot
int32_t gBuiltFor = 0;
double gSide = 0.0;

void Build(int32_t n) {
  if (gBuiltFor == n) return;
  bench::StartDrawing();
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  gSide = bench::SpreadSide(n);
  // The dense spot first.
  for (int k = 0; k < 200; ++k) {
    const double a = std::numbers::pi * unit(rng), off = 6.0 * (unit(rng) - 0.5);
    const double px = kSpotX + off * std::sin(a), py = kSpotY - off * std::cos(a);
    AddLine(0, px - 80 * std::cos(a), py - 80 * std::sin(a), px + 80 * std::cos(a),
            py + 80 * std::sin(a));
    bench::StampLast();
  }
  for (int k = 0; k < 20; ++k) {
    const double a = 2 * std::numbers::pi * unit(rng), r = 20 + 60 * unit(rng);
    AddArc(0, kSpotX + (r + 2 * unit(rng)) * std::cos(a), kSpotY + r * std::sin(a), r, r, 0.0f,
           360.0f, 0.0f);
    bench::StampLast();
  }
  for (int k = 0; k < 4; ++k) {
    const double a = 2 * std::numbers::pi * unit(rng), r = 150 + 100 * unit(rng);
    bench::AddRingPolygon(rng, kSpotX + r * std::cos(a), kSpotY + r * std::sin(a), r);
  }
  // The rest of the drawing, spread out (leaving the dense spot's square free).
  bench::AddSpreadObjects(rng, n, kSpotX, kSpotY, 500);
  gBuiltFor = n;
}

void SetUpIntersectionSnapping() {
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  gDrawingMode = 1;
  gExpectPoint1 = 1;
  gSnapEnabled = 1;
  gSnapRadius = 5;
  gSnapRadiusWorld = 5.0;
  gSnapEndPoints = gSnapMidPoints = gSnapQuadrantPoints = gSnapOnEdges = 0;
  gSnapLineLine = gSnapLineCircle = gSnapCircleCircle = 1;
  gSnapLinePolygonEdge = gSnapPolygonEdges = 1;
  gSnapToGrid = gAngleGridOn = 0;
  gSheetFrameShown = 0;
  gReferencePointX = gReferencePointY = 1e9;
  gUserOriginX = gUserOriginY = -1e9;
  // The pointer stands still while the passes work.
  SnapWatch().cursor = [](int32_t& x, int32_t& y) { x = y = 0; };
}

void Pointer(bool near, double& x, double& y) {
  x = near ? kSpotX + 1.0 : -5000.0;
  y = near ? kSpotY - 1.0 : -5000.0;
}

void BM_IntersectionPasses(benchmark::State& state) {
  Build(static_cast<int32_t>(state.range(0)));
  SetUpIntersectionSnapping();
  double cx, cy;
  Pointer(state.range(1) != 0, cx, cy);
  // What the walk hands over for this pointer: the snappable lines, arcs and
  // polygons whose boxes touch the search window, with their flags set.
  double X = 0, Y = 0;
  SnapPoint(static_cast<int>(cx), static_cast<int>(cy), X, Y);
  gSnapWindowXMin = cx - 5, gSnapWindowXMax = cx + 5;
  gSnapWindowYMin = cy - 5, gSnapWindowYMax = cy + 5;
  std::vector<int32_t> near;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    double x0, y0, x1, y1;
    const TObjectKind kind = gObjectKind[i];
    if (kind == kKindLine) {
      GetLinePoints(i, x0, y0, x1, y1);
    } else if (kind == kKindArc) {
      double acx, acy, r1, r2;
      float s, e, rot;
      GetArcData(i, acx, acy, r1, r2, s, e, rot);
      x0 = acx - r1, x1 = acx + r1, y0 = acy - r1, y1 = acy + r1;
    } else if (kind == kKindPolygon) {
      const Tpolygondaten& r = gPolygonPool[gRecordIndex[i]];
      x0 = x1 = r.X[0], y0 = y1 = r.Y[0];
      for (std::size_t k = 1; k < r.PointCount; ++k) {
        x0 = std::min(x0, r.X[k]), x1 = std::max(x1, r.X[k]);
        y0 = std::min(y0, r.Y[k]), y1 = std::max(y1, r.Y[k]);
      }
    } else {
      continue;
    }
    if (SegmentTouchesSearchWindow(x0, y0, x1, y1)) near.push_back(i);
  }
  for (int32_t i : near) gSnapCandidate[i] = 1;
  int found = 0;
  for (auto _ : state) {
    for (int32_t i : near) gSnapCandidate[i] = 1;
    BeginSnapNearList();
    for (int32_t i : near) AddSnapNear(i);
    gSnapBestDistance = 1e7;
    X = Y = 0;
    SnapToLineArcIntersections(X, Y, cx, cy);
    SnapToPolygonEdgeIntersections(X, Y, cx, cy);
    EndSnapNearList();
    found = gSnapBestDistance < 1e7 ? 1 : 0;
    benchmark::DoNotOptimize(X);
  }
  state.counters["near_objects"] = static_cast<double>(near.size());
  state.counters["snapped"] = found;
  ResetSnapWatch();
}

void BM_SnapPointIntersections(benchmark::State& state) {
  Build(static_cast<int32_t>(state.range(0)));
  SetUpIntersectionSnapping();
  double cx, cy;
  Pointer(state.range(1) != 0, cx, cy);
  double X = 0, Y = 0;
  for (auto _ : state) {
    SnapPoint(static_cast<int>(cx), static_cast<int>(cy), X, Y);
    benchmark::DoNotOptimize(X);
  }
  state.counters["snapped"] = gSnapped;
  ResetSnapWatch();
}

}  // namespace

// Arguments: objects, pointer near the dense spot (1) or far from objects (0).
BENCHMARK(BM_IntersectionPasses)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPointIntersections)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMicrosecond);
