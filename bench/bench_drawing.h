// The drawings the benchmarks work on: a fresh store, the spread drawing
// of lines, circles and large ring polygons that the snap, pick, selection
// and view benchmarks share, and the real drawing with texts of many
// heights, flow texts, dimensions and hatched areas.
#pragma once
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <random>
#include <string>

#include "kernel/dimensions_store.h"
#include "kernel/texts_store.h"
#include "render/hatchpattern.h"

#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/folders.h"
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

// The real drawing: a plan as users draw them, with texts of many heights.
// Its side: about one object per 60 x 60 units.
inline double RealSide(int32_t n) { return 60.0 * std::sqrt(static_cast<double>(n)); }
inline constexpr int32_t kRealFlowTexts = 2000;
inline const char* const kRealHatch = "Real";

// Saves the cross hatch the real drawing's areas use into a temporary
// pattern folder of its own, once per run.
inline void SaveRealHatchPattern() {
  static bool saved = false;
  if (saved) return;
  saved = true;
  static QTemporaryDir folder;
  gHatchStandardFolder = folder.path().toStdString() + "/";
  gHatchDrawingFolder = gHatchStandardFolder;
  gHatchCode = "12345678";
  TQZSchraffur p;
  p.ResetPattern(kRealHatch);
  p.SubPatterns[0].Angle = 45;
  p.SubPatterns[0].Lines[0].Active = 1;
  p.SubPatterns[0].Lines[0].Distance = 15;
  p.SubPatterns[1].Angle = 135;
  p.SubPatterns[1].Lines[0].Active = 1;
  p.SubPatterns[1].Lines[0].Distance = 25;
  p.SaveToTsc();
}

// A fresh drawing of n objects over the square of side RealSide(n) from the
// origin: 10 % one-line texts of heights 30 to 120 units (a quarter of them
// turned), 5 % dimensions (linear, aligned, level, radius, diameter, leader
// dimensions of a length, radius and diameter, and open and filled level
// marks), 3 % hatched areas, 12 % arcs and circles, the rest lines of
// several styles and pens; and, among them, 2,000 flow texts of two styled
// lines with heights 40 to 120 (some turned, shadowed, underlined or naming
// the scale's title-block field).
inline void BuildRealDrawing(int32_t n) {
  SaveRealHatchPattern();
  StartDrawing();
  std::mt19937 rng(4242);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double side = RealSide(n);
  const char* const words[] = {"Wand", "Fenster 1,26", "Tür", "Raum 12", "Bad", "Flur 4,80 m²",
                               "Küche", "Schlafen 14,2 m²"};
  const uint8_t dimensionKinds[] = {0, 1, 2, 5, 6, 7, 8, 9, 12, 13};
  const int32_t flowEvery = n / kRealFlowTexts;
  int32_t flowTexts = 0, dimensions = 0;
  for (int32_t i = 1; gObjectCount < n; ++i) {
    const double x = side * unit(rng), y = side * unit(rng);
    gCurrentPen = static_cast<uint8_t>(1 + i % 5);
    gCurrentLineStyle = 1;
    gCurrentLayer = static_cast<uint8_t>(1 + i % 4);
    const int p = i % 100;
    if (flowTexts < kRealFlowTexts && i % flowEvery == flowEvery / 2) {
      const int k = flowTexts++;
      gFlowTextLines[1] = k % 50 == 7 ? "$MaszStab" : "Wohnen";
      gFlowTextStyles[1] = k % 4 == 0 ? "0123GW" : "0GGW0w";
      gFlowTextLines[2] = "24,5 m²";
      gFlowTextStyles[2] = k % 8 == 1 ? "1148800" : "1100000";
      const auto height = static_cast<float>(40 + 80 * unit(rng));
      const uint8_t shadow = k % 10 == 3 ? static_cast<uint8_t>(1 + k % 8) : 0;
      AddFlowText(k % 2 ? "Arial" : "Times New Roman", 2, x, y, 5.0f * height, height,
                  k % 3 == 0 ? static_cast<float>(360 * unit(rng)) : 0.0f, static_cast<uint8_t>(k % 3),
                  0x004000, 0x00C0FF, k % 200 == 5 ? 1 : 0, shadow, shadow ? 30 : 0, 100);
    } else if (p < 10) {
      const float turn = p < 3 && i % 4 == 0 ? static_cast<float>(360 * unit(rng)) : 0.0f;
      AddText(words[i % 8], i % 3 ? "Arial" : "Times New Roman", x, y,
              static_cast<float>(30 + 90 * unit(rng)), 0, turn, p == 1 ? 1 : 0, 0, p == 2 ? 1 : 0, 0, 0, 0,
              0x000080);
    } else if (p < 15) {
      const double l = 100 + 500 * unit(rng), a = unit(rng) < 0.7 ? 0.0 : 2 * std::numbers::pi * unit(rng);
      const double x2 = x + l * std::cos(a), y2 = y + l * std::sin(a);
      const uint8_t kind = dimensionKinds[dimensions++ % std::size(dimensionKinds)];
      gDimValueText.clear();  // measured, as drawn with the tool
      if (kind >= 7 && kind <= 9)  // a leader up to a horizontal shoulder
        AddDimension(kind, 0, x, y, x2, y2, x2 + 60, y2 - 60, x2 + 160, y2 - 60, 0, 0);
      else
        AddDimension(kind, 0, x, y, x2, y2, x, y - 40, x2, y2 - 40, 0, 0);
    } else if (p < 18) {
      gCurrentLineStyle = -1;
      const double r = 50 + 150 * unit(rng);
      gPointCount = 7;
      for (int k = 1; k <= 6; ++k) {
        const double a = 2 * std::numbers::pi * k / 6, rr = r * (0.6 + 0.4 * unit(rng));
        gPointX[k] = x + rr * std::cos(a);
        gPointY[k] = y + rr * std::sin(a);
      }
      gPointX[7] = gPointX[1];
      gPointY[7] = gPointY[1];
      AddPolygon(0);
      SetHatchName(gObjectCount, kRealHatch);
    } else if (p < 30) {
      const double r = 10 + 50 * unit(rng);
      AddArc(0, x, y, r, r, static_cast<float>(360 * unit(rng)), p < 24 ? 360.0f : 90.0f, 0.0f);
    } else {
      const double a = 2 * std::numbers::pi * unit(rng), l = 20 + 80 * unit(rng);
      gCurrentLineStyle = static_cast<int16_t>(p < 80 ? 1 : 2 + p % 8);
      AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
    }
    StampLast();
  }
  gCurrentLayer = 1;
  gCurrentLineStyle = 1;
}

}  // namespace bench
