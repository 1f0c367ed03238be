// A small drawing placed on the sheet, for checking that an opened drawing
// shows every object where it belongs: a frame 10 mm inside the sheet border,
// its two diagonals, a closed triangle in the upper left quarter and a
// hexagon in the lower right quarter, all in the current attributes. The
// objects are built in an open undo step, as the drawing tools build them;
// the creators take positions in pixels of the current view.
#pragma once
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "commands/sheets.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "state/view.h"

// The end points of the sample's straight segments, in world millimetres
// (polygon edges included), for checking where they are shown.
using TSampleSegment = std::pair<std::pair<double, double>, std::pair<double, double>>;

inline std::vector<TSampleSegment> BuildSampleDrawing() {
  std::vector<TSampleSegment> segments;
  const double l = gSheetLeft + 10, t = gSheetTop + 10;
  const double r = gSheetLeft + gSheetWidth - 10, b = gSheetTop + gSheetHeight - 10;
  BeginUndoStep();
  auto px = [](double x) { return (x - gViewOriginX) / gZoom; };
  auto py = [](double y) { return (y - gViewOriginY) / gZoom; };
  auto line = [&](double x1, double y1, double x2, double y2) {
    AddLine(0, px(x1), py(y1), px(x2), py(y2));
    StampNewObject(gObjectCount);
    segments.push_back({{x1, y1}, {x2, y2}});
  };
  line(l, t, r, t);
  line(r, t, r, b);
  line(r, b, l, b);
  line(l, b, l, t);
  line(l, t, r, b);
  line(l, b, r, t);
  auto polygon = [&](const std::vector<std::pair<double, double>>& points) {
    gPointCount = static_cast<uint16_t>(points.size() + 1);
    for (size_t i = 0; i <= points.size(); ++i) {
      gPointX[i + 1] = px(points[i % points.size()].first);
      gPointY[i + 1] = py(points[i % points.size()].second);
    }
    AddPolygon(0);
    StampNewObject(gObjectCount);
    for (size_t i = 0; i < points.size(); ++i)
      segments.push_back({points[i], points[(i + 1) % points.size()]});
  };
  const double w = r - l, h = b - t;
  polygon({{l + w * 0.10, t + h * 0.40}, {l + w * 0.25, t + h * 0.10}, {l + w * 0.40, t + h * 0.40}});
  std::vector<std::pair<double, double>> hexagon;
  for (int k = 0; k < 6; ++k) {
    const double a = k * std::numbers::pi / 3;
    hexagon.push_back({l + w * 0.75 + h * 0.15 * std::cos(a), t + h * 0.75 + h * 0.15 * std::sin(a)});
  }
  polygon(hexagon);
  return segments;
}
