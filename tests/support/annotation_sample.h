// Texts and dimensions added to the sample drawing, for looking at them in
// the window: a flow text with bold, italic, underlined, raised, lowered and
// highlighted runs, a rotated single-line text, a title-block text, and one
// dimension of every sub-kind (0..14). Positions are world millimetres
// inside the sheet frame; the creators take pixels of the current view.
#pragma once
#include <string>

#include "commands/sheets.h"
#include "kernel/dimensions_store.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "state/view.h"

inline void BuildAnnotationSample() {
  const double l = gSheetLeft + 20, t = gSheetTop + 20;
  auto px = [](double x) { return (x - gViewOriginX) / gZoom; };
  auto py = [](double y) { return (y - gViewOriginY) / gZoom; };
  BeginUndoStep();
  // Style codes: 1 bold, 2 italic, 4 underline, 16 background, 32 raised, 64 lowered.
  gFlowTextLines[1] = "Grundriss EG";
  gFlowTextStyles[1] = "111111111111";
  gFlowTextLines[2] = "kursiv und unterstrichen";
  gFlowTextStyles[2] = "222222000004444444444444";
  gFlowTextLines[3] = "m2 H2O markiert";
  gFlowTextStyles[3] = "0W00w00GGGGGGGG";  // 2 raised, 2 lowered, "markiert" highlighted
  AddFlowText("Arial", 3, px(l), py(t), 80, 5, 0, 0, 0x800000, 0x00FFFF, 0, 0, 0, 100);
  StampNewObject(gObjectCount);
  AddText("gedreht 30°", "Times New Roman", px(l + 100), py(t + 30), 5, 0, 30, 0, 1, 0, 0, 0, 0, 0x0000C0);
  StampNewObject(gObjectCount);
  gFlowTextLines[1] = "$MaszStab";
  gFlowTextStyles[1] = "0";
  AddFlowText("Arial", 1, px(l + 150), py(t), 40, 4, 0, 0, 0x006000, 0xFFFFFF, 0, 0, 0, 100);
  StampNewObject(gObjectCount);

  CurrentDimensionSettings.TextPosition = 0;
  CurrentDimensionSettings.FilledTerminators = 1;
  auto dim = [&](uint8_t kind, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4) {
    const double size = kind == 10 ? x4 : 0;
    AddDimension(kind, 0, px(x1), py(y1), px(x2), py(y2), px(x3), py(y3), kind == 10 ? size / gZoom : px(x4),
                 kind == 10 ? 0 : py(y4), 0, 0);
    StampNewObject(gObjectCount);
  };
  const double y0 = t + 50;
  dim(0, l, y0, l + 60, y0, l, y0 + 10, l + 60, y0 + 10);                 // linear
  dim(1, l + 70, y0, l + 70, y0 + 40, l + 80, y0, l + 80, y0 + 40);        // vertical
  dim(5, l + 90, y0 + 20, l + 130, y0 + 20, l + 90, y0 + 20, l + 130, y0 + 20);  // diameter
  dim(6, l + 140, y0 + 20, l + 165, y0 + 5, l + 140, y0 + 20, l + 165, y0 + 5);  // radius
  dim(7, l, y0 + 60, l + 20, y0 + 60, l + 20, y0 + 45, l + 45, y0 + 45);   // leader
  dim(8, l + 50, y0 + 70, l + 60, y0 + 70, l + 70, y0 + 55, l + 95, y0 + 55);
  dim(9, l + 100, y0 + 70, l + 110, y0 + 70, l + 120, y0 + 55, l + 145, y0 + 55);
  dim(12, l + 160, y0 + 70, l + 160, y0 + 58, l + 150, y0 + 58, l + 175, y0 + 52);  // level mark
  dim(13, l + 190, y0 + 70, l + 190, y0 + 70, l + 180, y0 + 70, l + 205, y0 + 64);
  dim(14, l, y0 + 110, l + 40, y0 + 110, l + 20, y0 + 80, l + 30, y0 + 110);  // angle with arc
  dim(11, l + 80, y0 + 110, l + 70, y0 + 110, l + 60, y0 + 90, l + 60, y0 + 80);  // arc length
  gDimPendingTextX = 0;
  AddDimension(10, 0, px(l + 120), py(y0 + 110), px(l + 160), py(y0 + 110), px(l + 150), py(y0 + 85),
               20 / gZoom, 0, px(l + 120), py(y0 + 105));
  StampNewObject(gObjectCount);
}
