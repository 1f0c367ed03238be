// Macro tests that look at the objects a run appends to the drawing: the
// user's unit, the layer scale, the user origin and the coordinate rotation
// set as a test asks, and put back afterwards.
#pragma once
#include "macro_fixture.h"

#include <cmath>

#include "kernel/selection.h"
#include "kernel/undo.h"
#include "macro/graphics.h"
#include "state/layers.h"
#include "state/sheets.h"

class MacroDrawingTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    gLayerNames[1] = "Ebene 1";
    gSubLayerNames[1][1] = "Unterebene 1";
    gDrawingScale = 1.0;
    gLayerScale[1] = 0;
    gUserOriginX = gUserOriginY = 0;
    gCoordinateRotation = 0;
    gMacroPointX = gMacroPointY = 0;
    gMacroPathStartX = gMacroPathStartY = 0;
    gCurrentLineStyle = 1;
    gCurrentColour = 0;
    gFillColour = 0xFFFFFF;
    gMacroOutline = 0;
    keptSheet_[0] = gSheetLeft;
    keptSheet_[1] = gSheetTop;
    keptSheet_[2] = gSheetWidth;
    keptSheet_[3] = gSheetHeight;
  }
  void TearDown() override {
    gSheetLeft = keptSheet_[0];
    gSheetTop = keptSheet_[1];
    gSheetWidth = keptSheet_[2];
    gSheetHeight = keptSheet_[3];
    gLayerScale[1] = 0;
    gUserOriginX = gUserOriginY = 0;
    gCoordinateRotation = 0;
    gMacroPointX = gMacroPointY = 0;
    for (int k = 2; k <= 64; ++k) gLayerNames[k].clear();
    MacroTest::TearDown();
  }
  // Unit m (F = 0.001), layer scale 100 and the user origin at world (20, 277).
  void MetresAtScale100() {
    gUnitIndex = kUnitM;
    gUnitFactor = 0.001;
    gUnitName = "m";
    gLayerScale[1] = 100;
    gUserOriginX = 20;
    gUserOriginY = 277;
  }

  // The objects that exist now, in drawing order.
  std::vector<int32_t> Objects() const {
    std::vector<int32_t> list;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) list.push_back(i);
    return list;
  }
  std::vector<TObjectKind> Kinds() const {
    std::vector<TObjectKind> kinds;
    for (int32_t i : Objects()) kinds.push_back(GetObjectKind(i));
    return kinds;
  }
  struct Segment {
    double x1, y1, x2, y2;
  };
  Segment LineOf(int32_t i) const {
    Segment s{};
    GetLinePoints(i, s.x1, s.y1, s.x2, s.y2);
    return s;
  }
  // The user coordinates of the current point.
  double PointU() const { return (gMacroPointX - gUserOriginX) * MacroUserFactor(); }
  double PointV() const { return (gUserOriginY - gMacroPointY) * MacroUserFactor(); }

  int32_t keptSheet_[4] = {};
};
