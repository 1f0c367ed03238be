// The drawings the benchmarks work on: a fresh store and the spread drawing
// of lines, circles and large ring polygons that the snap, pick, selection
// and view benchmarks share.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/layers.h"
#include "state/view.h"

namespace bench {

inline void StampLast() { StampNewObject(gObjectCount); }

// An empty drawing in a fresh store: undo step 1, layer, sub-layer and line
// style 1, zoom 1 with the view origin at 0, so that the creators take
// world units.
inline void StartDrawing() {
  ClearDrawing();
  InitObjectStore();
  ResetUndoState();
  ResetSelectionState();
  gCurrentUndoStep = 1;
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gCurrentLineStyle = 1;
  for (auto& s : gActiveSubLayer) s = 1;
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
}

// A closed wiggly ring of 1000 vertices about (cx, cy).
inline void AddRingPolygon(std::mt19937& rng, double cx, double cy, double r) {
  std::uniform_real_distribution<double> wiggle(-0.02, 0.02);
  gPointCount = 1000;
  for (int k = 1; k <= 1000; ++k) {
    const double a = 2 * std::numbers::pi * (k - 1) / 999.0;
    const double rr = k == 1000 ? r : r * (1.0 + wiggle(rng));
    gPointX[k] = cx + rr * std::cos(a);
    gPointY[k] = cy + rr * std::sin(a);
  }
  gPointX[1000] = gPointX[1];
  gPointY[1000] = gPointY[1];
  AddPolygon(0);
  StampLast();
}

// The side of the square the spread drawing of n objects covers: about one
// object per 100 x 100 units.
inline double SpreadSide(int32_t n) { return 100.0 * std::sqrt(static_cast<double>(n)); }

// Fills the table up to n objects spread over the square from the origin
// with side SpreadSide(n): every thousandth a ring polygon of radius 200,
// every tenth a circle or arc of radius 10 to 50, the rest lines of 20 to
// 100 units. Nothing is placed within `freeHalf` of (freeX, freeY).
inline void AddSpreadObjects(std::mt19937& rng, int32_t n, double freeX, double freeY,
                             double freeHalf) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double side = SpreadSide(n);
  while (gObjectCount < n) {
    const double x = side * unit(rng), y = side * unit(rng);
    if (std::fabs(x - freeX) < freeHalf && std::fabs(y - freeY) < freeHalf) continue;
    const int32_t i = gObjectCount + 1;
    if (i % 1000 == 0) {
      AddRingPolygon(rng, x, y, 200);
    } else if (i % 10 == 0) {
      const double r = 10 + 40 * unit(rng);
      AddArc(0, x, y, r, r, static_cast<float>(360 * unit(rng)), 360.0f, 0.0f);
      StampLast();
    } else {
      const double a = 2 * std::numbers::pi * unit(rng), l = 20 + 80 * unit(rng);
      AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
      StampLast();
    }
  }
}

}  // namespace bench
