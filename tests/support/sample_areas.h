// A second sample drawing, for looking at areas and arcs: in the left half of
// the sheet a polygon hatched with the shipped pattern "Windows-Standard 6"
// (a diagonal cross) with a blue border, and over its right part a red
// rectangle filled at half transparency that also covers a black line; in
// the right half a circle, a thick arc of three quarters, an ellipse turned
// by 30 degrees, a green filled ellipse and a quarter pie hatched with
// "Mauerwerk". The creators take positions in pixels of the current view.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "commands/sheets.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"

inline void BuildAreaSampleDrawing() {
  const double l = gSheetLeft + 10, t = gSheetTop + 10;
  const double w = gSheetWidth - 20, h = gSheetHeight - 20;
  BeginUndoStep();
  auto px = [](double x) { return (x - gViewOriginX) / gZoom; };
  auto py = [](double y) { return (y - gViewOriginY) / gZoom; };
  auto stamp = [] { StampNewObject(gObjectCount); };
  auto polygon = [&](const std::vector<std::pair<double, double>>& points, int style, int32_t colour) {
    gCurrentLineStyle = static_cast<int16_t>(style);
    gPointCount = static_cast<uint16_t>(points.size() + 1);
    for (size_t i = 0; i <= points.size(); ++i) {
      gPointX[i + 1] = px(points[i % points.size()].first);
      gPointY[i + 1] = py(points[i % points.size()].second);
    }
    AddPolygon(colour);
    stamp();
    return gObjectCount;
  };
  auto arc = [&](double cx, double cy, double r1, double r2, float a0, float a1, float rot, int style,
                 int32_t colour) {
    gCurrentLineStyle = static_cast<int16_t>(style);
    AddArc(colour, px(cx), py(cy), r1 / gZoom, r2 / gZoom, a0, a1, rot);
    stamp();
    return gObjectCount;
  };
  const int16_t savedStyle = gCurrentLineStyle;
  const uint8_t savedPen = gCurrentPen;
  gCurrentPen = 2;

  // The hatched polygon with its border, a line under the transparent fill, the fill.
  const int32_t hatched = polygon({{l + w * 0.05, t + h * 0.15},
                                   {l + w * 0.40, t + h * 0.10},
                                   {l + w * 0.45, t + h * 0.55},
                                   {l + w * 0.25, t + h * 0.85},
                                   {l + w * 0.08, t + h * 0.70}},
                                  -1, 0x000000);
  SetHatchName(hatched, "Windows-Standard 6");
  SetOutlineFlag(hatched, 1);
  SetFillColour(hatched, 0xC00000);  // dark blue border
  gCurrentLineStyle = 1;
  AddLine(0x000000, px(l + w * 0.02), py(t + h * 0.50), px(l + w * 0.48), py(t + h * 0.50));
  stamp();
  const int32_t glass = polygon({{l + w * 0.28, t + h * 0.30},
                                 {l + w * 0.48, t + h * 0.30},
                                 {l + w * 0.48, t + h * 0.65},
                                 {l + w * 0.28, t + h * 0.65}},
                                -1, 0x0000FF);
  SetTransparency(glass, 128);

  // Arcs, circles and ellipses.
  arc(l + w * 0.62, t + h * 0.28, h * 0.16, h * 0.16, 0, 360, 0, 1, 0x000000);          // circle
  gCurrentPen = 4;
  arc(l + w * 0.85, t + h * 0.28, h * 0.16, h * 0.16, 90, 360, 0, 1, 0x008000);         // arc
  gCurrentPen = 2;
  arc(l + w * 0.62, t + h * 0.72, h * 0.20, h * 0.09, 0, 360, 30, 2, 0x800000);         // ellipse, dashed
  arc(l + w * 0.85, t + h * 0.62, h * 0.10, h * 0.06, 0, 360, 0, -1, 0x00A000);         // filled ellipse
  const int32_t pie = arc(l + w * 0.80, t + h * 0.92, h * 0.18, h * 0.18, 0, 90, 0, -1, 0x000000);
  SetHatchName(pie, "Mauerwerk");
  SetOutlineFlag(pie, 1);
  SetFillColour(pie, 0x000000);

  gCurrentLineStyle = savedStyle;
  gCurrentPen = savedPen;
}
