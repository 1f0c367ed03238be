// A third sample drawing, for looking at curves and gradients: in the left
// half of the sheet a Bézier curve, a dashed natural spline through five
// points, a spline with the built-in ticks of style 100 beside its path, a
// freehand line (style 41), a freehand circle (style 42) and a brush-pattern
// line (style 11); in the right half one gradient area of each of the seven
// types in two rows (linear, frame, centre, spline centre; centre with
// type 5, ring, morph), the last one half transparent over a black line.
// The creators take positions in pixels of the current view.
#pragma once
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "commands/sheets.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"

inline void BuildCurveSampleDrawing() {
  const double l = gSheetLeft + 10, t = gSheetTop + 10;
  const double w = gSheetWidth - 20, h = gSheetHeight - 20;
  BeginUndoStep();
  auto px = [](double x) { return (x - gViewOriginX) / gZoom; };
  auto py = [](double y) { return (y - gViewOriginY) / gZoom; };
  auto stamp = [] { StampNewObject(gObjectCount); };
  auto points = [&](const std::vector<std::pair<double, double>>& pts) {
    gPointCount = static_cast<uint16_t>(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      gPointX[i + 1] = px(pts[i].first);
      gPointY[i + 1] = py(pts[i].second);
    }
  };
  const int16_t savedStyle = gCurrentLineStyle;
  const uint8_t savedPen = gCurrentPen;
  gCurrentPen = 3;

  // Curves in the left half, one row each.
  const double cl = l + w * 0.03, cw = w * 0.42;
  auto row = [&](int k) { return t + h * (0.08 + 0.16 * k); };
  gCurrentLineStyle = 1;
  AddBezier(0x000000, px(cl), py(row(0) + h * 0.06), px(cl + cw * 0.2), py(row(0) - h * 0.08),
            px(cl + cw * 0.8), py(row(0) - h * 0.08), px(cl + cw), py(row(0) + h * 0.06));
  stamp();
  gCurrentLineStyle = 3;
  points({{cl, row(1)}, {cl + cw * 0.25, row(1) - h * 0.05}, {cl + cw * 0.5, row(1) + h * 0.05},
          {cl + cw * 0.75, row(1) - h * 0.05}, {cl + cw, row(1)}});
  AddSpline(0x800000);
  SetSplineMode(gObjectCount, 1);
  stamp();
  gCurrentLineStyle = 100;
  points({{cl, row(2)}, {cl + cw * 0.3, row(2) - h * 0.06}, {cl + cw * 0.7, row(2) + h * 0.06}, {cl + cw, row(2)}});
  AddSpline(0x008000);
  stamp();
  gCurrentLineStyle = 41;
  AddLine(0x000000, px(cl), py(row(3)), px(cl + cw), py(row(3)));
  stamp();
  gCurrentLineStyle = 42;
  AddArc(0x0000A0, px(cl + cw * 0.2), py(row(4) + h * 0.05), h * 0.07 / gZoom, h * 0.07 / gZoom, 0, 360, 0);
  stamp();
  gCurrentLineStyle = 11;
  gCurrentPen = 8;
  AddLine(0x000000, px(cl + cw * 0.45), py(row(4) + h * 0.05), px(cl + cw), py(row(4) + h * 0.05));
  stamp();
  gCurrentPen = 3;

  // The seven gradient types in the right half, red to blue.
  gCurrentLineStyle = -1;
  const double gl = l + w * 0.52, gw = w * 0.11, gh = h * 0.36;
  for (int type = 1; type <= 7; ++type) {
    const int col = (type - 1) % 4, line = (type - 1) / 4;
    const double x0 = gl + col * gw * 1.1, y0 = t + h * 0.08 + line * gh * 1.15;
    const double cx = x0 + gw / 2, cy = y0 + gh / 2;
    std::vector<std::pair<double, double>> pts;
    auto rect = [&](double dx, double dy) {
      pts.push_back({cx - dx, cy - dy}), pts.push_back({cx + dx, cy - dy});
      pts.push_back({cx + dx, cy + dy}), pts.push_back({cx - dx, cy + dy});
    };
    switch (type) {
      case 1: pts = {{x0, y0}, {x0, y0 + gh}, {x0 + gw, y0 + gh}}; break;
      case 2: rect(gw / 2, gh / 2), rect(gw / 8, gh / 8); break;
      case 3:
      case 4:
      case 5:
        for (int k = 0; k < 8; ++k)
          pts.push_back({cx + gw / 2 * std::cos(k * std::numbers::pi / 4), cy + gh / 2 * std::sin(k * std::numbers::pi / 4)});
        pts.push_back({cx, cy});
        break;
      case 6:
        for (double f : {0.5, 0.15})
          for (int k = 0; k < 36; ++k)
            pts.push_back({cx + gw * f * std::cos(k * std::numbers::pi / 18), cy + gh * f * std::sin(k * std::numbers::pi / 18)});
        break;
      default:
        rect(gw / 2, gh / 2);
        pts.push_back({cx, cy - gh / 8}), pts.push_back({cx + gw / 8, cy + gh / 8});
        pts.push_back({cx - gw / 8, cy + gh / 8});
        pts.push_back({cx, cy});
        break;
    }
    if (type == 7) {
      // The transparent morph area lies over a black line.
      gCurrentLineStyle = 1;
      AddLine(0x000000, px(x0 - gw * 0.1), py(cy), px(x0 + gw * 1.1), py(cy));
      stamp();
      gCurrentLineStyle = -1;
    }
    points(pts);
    if (type == 7) {
      gGradientPathCount = static_cast<uint16_t>(pts.size());
      gPointCount = 4;
    }
    AddGradient(static_cast<uint8_t>(type), 0x0000FF, 0xFF0000, 0, 0);
    stamp();
    if (type == 7) SetTransparency(gObjectCount, 128);
  }

  gCurrentLineStyle = savedStyle;
  gCurrentPen = savedPen;
}
