// The snap engine on a drawing of a million objects: 10,000 groups of 98
// members (86 lines, 6 arcs, 6 polygons of 8 points) on a grid of cells with
// gaps between them, ten of the groups stacked on the centre cell as stars
// whose members all meet in one point. SnapPoint runs with the end point,
// midpoint, quadrant and edge switches on, once in a gap (no candidate) and
// once beside the star's centre (about a thousand candidates). The baseline
// is one plain pass over the same coordinates: the nearest end point, centre
// or vertex of every object. The same drawing without its groups shows the
// cost where only the objects' own extents cull.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "state/layers.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "tools/snap.h"
#include "bench_drawing.h"

namespace {

constexpr int kCells = 100;          // cells per row and column
constexpr double kPitch = 1000.0;    // world millimetres from cell to cell
constexpr double kContent = 700.0;   // the objects of a cell lie within this square
constexpr double kSnapZoom = 10.0;   // millimetres per pixel
constexpr int kSnapGroups = kCells * kCells;
constexpr int kMembers = 98;
constexpr int kStars = 10;
constexpr int kStarCell = 50;        // the star groups sit on cell (50, 50)

enum class Layout { None, Grouped, Loose };
Layout gBuilt = Layout::None;

double StarX() { return kStarCell * kPitch + kContent / 2; }
double StarY() { return kStarCell * kPitch + kContent / 2; }

void StampSnapDrawing() { bench::StampLast(); }

// The members of one cell at (x0, y0); a star's members all meet at the centre.
void AddMembers(std::mt19937& rng, double x0, double y0, bool star) {
  std::uniform_real_distribution<double> pos(0, kContent), unit(0, 1);
  const double cx = StarX(), cy = StarY();
  for (int m = 0; m < kMembers; ++m) {
    const double x = x0 + pos(rng), y = y0 + pos(rng);
    if (m < 86) {
      if (star) {
        AddLine(0, cx, cy, x, y);
      } else {
        const double a = 2 * std::numbers::pi * unit(rng), l = 20 + 80 * unit(rng);
        AddLine(0, x, y, std::clamp(x + l * std::cos(a), x0, x0 + kContent),
                std::clamp(y + l * std::sin(a), y0, y0 + kContent));
      }
    } else if (m < 92) {
      const double r = star ? 100 + 200 * unit(rng) : 10 + 40 * unit(rng);
      const double ax = star ? cx : std::clamp(x, x0 + r, x0 + kContent - r);
      const double ay = star ? cy : std::clamp(y, y0 + r, y0 + kContent - r);
      AddArc(0, ax, ay, r, r, 30.0f, 300.0f, 0.0f);
    } else {
      gPointCount = 8;
      for (int p = 1; p <= 8; ++p) {
        const double a = 2 * std::numbers::pi * p / 8;
        const double px = (star && p == 1) ? cx : x + 15 * std::cos(a);
        const double py = (star && p == 1) ? cy : y + 15 * std::sin(a);
        gPointX[p] = std::clamp(px, x0, x0 + kContent);
        gPointY[p] = std::clamp(py, y0, y0 + kContent);
      }
      AddPolygon(0);
    }
    StampSnapDrawing();
  }
}

// Builds the drawing in world units (the creators take pixels; the zoom is 1
// while building).
void Build(Layout layout) {
  if (gBuilt == layout) return;
  bench::StartDrawing();
  gRedoTop = 1;
  std::mt19937 rng(7);
  for (int g = 0; g < kSnapGroups; ++g) {
    const bool star = g < kStars;
    const int cell = star ? kStarCell * kCells + kStarCell : g;
    const double x0 = (cell % kCells) * kPitch, y0 = (cell / kCells) * kPitch;
    if (layout == Layout::Grouped) {
      gSelectionMinX = x0;
      gSelectionMinY = y0;
      gSelectionMaxX = x0 + kContent;
      gSelectionMaxY = y0 + kContent;
      AddGroupBegin();
      StampSnapDrawing();
    }
    AddMembers(rng, x0, y0, star);
    if (layout == Layout::Grouped) {
      AddGroupEnd();
      StampSnapDrawing();
    }
  }
  gBuilt = layout;
}

void SetUpSnapping() {
  gZoom = kSnapZoom;
  gViewOriginX = gViewOriginY = 0.0;
  gDrawingMode = 1;
  gExpectPoint1 = 1;
  gSnapEnabled = 1;
  gSnapRadius = 5;
  gSnapEndPoints = gSnapMidPoints = gSnapQuadrantPoints = gSnapOnEdges = 1;
  gSnapLineLine = gSnapLineCircle = gSnapCircleCircle = 0;
  gSnapLinePolygonEdge = gSnapPolygonEdges = 0;
  gSnapToGrid = gAngleGridOn = 0;
  gSheetFrameShown = 0;
  gReferencePointX = gReferencePointY = 1e9;
  gUserOriginX = gUserOriginY = -1e9;
}

// A pixel in the gap right of and below the centre cell, and one beside the
// stars' common point.
void GapPixel(int& x, int& y) {
  x = static_cast<int>((kStarCell * kPitch + (kContent + kPitch) / 2) / kSnapZoom);
  y = x;
}
void StarPixel(int& x, int& y) {
  x = static_cast<int>(std::lround(StarX() / kSnapZoom)) + 1;
  y = static_cast<int>(std::lround(StarY() / kSnapZoom)) + 1;
}

void RunSnap(benchmark::State& state, Layout layout, bool star) {
  Build(layout);
  SetUpSnapping();
  int x, y;
  if (star)
    StarPixel(x, y);
  else
    GapPixel(x, y);
  double X = 0, Y = 0;
  for (auto _ : state) {
    SnapPoint(x, y, X, Y);
    benchmark::DoNotOptimize(X);
    benchmark::DoNotOptimize(Y);
  }
  state.counters["snapped"] = gSnapped;
  state.counters["objects"] = gObjectCount;
}

// The nearest end point, centre or vertex of every object to the pointer.
void RunPlainPass(benchmark::State& state, Layout layout) {
  Build(layout);
  SetUpSnapping();
  int px, py;
  GapPixel(px, py);
  const double wx = px * gZoom, wy = py * gZoom;
  for (auto _ : state) {
    double best = 1e300;
    auto take = [&](double x, double y) {
      const double d = (x - wx) * (x - wx) + (y - wy) * (y - wy);
      best = d < best ? d : best;
    };
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      switch (gObjectKind[i]) {
        case kKindLine: {
          const TLineRecord& r = gLinePool[gRecordIndex[i]];
          take(r.X1, r.Y1);
          take(r.X2, r.Y2);
          break;
        }
        case kKindArc: {
          const tbogendaten& a = gArcPool[gRecordIndex[i]];
          take(a.CentreX, a.CentreY);
          break;
        }
        case kKindPolygon: {
          const Tpolygondaten& p = gPolygonPool[gRecordIndex[i]];
          for (std::size_t k = 0; k < p.PointCount && k < p.X.size(); ++k) take(p.X[k], p.Y[k]);
          break;
        }
        default:
          break;
      }
    }
    benchmark::DoNotOptimize(best);
  }
}

void BM_SnapPointGroupedNoCandidate(benchmark::State& s) { RunSnap(s, Layout::Grouped, false); }
void BM_SnapPointGroupedManyCandidates(benchmark::State& s) { RunSnap(s, Layout::Grouped, true); }
void BM_PlainPassGrouped(benchmark::State& s) { RunPlainPass(s, Layout::Grouped); }
void BM_SnapPointLooseNoCandidate(benchmark::State& s) { RunSnap(s, Layout::Loose, false); }
void BM_SnapPointLooseManyCandidates(benchmark::State& s) { RunSnap(s, Layout::Loose, true); }
void BM_PlainPassLoose(benchmark::State& s) { RunPlainPass(s, Layout::Loose); }

}  // namespace

BENCHMARK(BM_SnapPointGroupedNoCandidate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPointGroupedManyCandidates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPassGrouped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPointLooseNoCandidate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapPointLooseManyCandidates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPassLoose)->Unit(benchmark::kMicrosecond);
