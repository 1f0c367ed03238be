// The measuring tool driven through the drawing area's mouse handlers, with
// a zoom of 0.1 (ten pixels to the millimetre) so that whole pixels give the
// tenths of a millimetre the previews round.
#pragma once
#include <QCheckBox>
#include <cmath>

#include "annotation/measurestate.h"
#include "annotation/measuretool.h"
#include "annotation/modal.h"
#include "annotation/valueformat.h"
#include "kernel/dimensions_store.h"
#include "platform/messages.h"
#include "tools/tools_fixture.h"

class MeasureTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ResetDimensionState();
    ResetMeasureState();
    gMeasureTwoPoints = gMeasureLinePoint = gMeasureManualHeight = 0;
    gChainHorizontal = gChainVertical = 0;
    gDimWithoutLine = 0;
    gCtrlDown = gAltDown = 0;
    gZoom = 0.1;
    gViewOriginX = 100.0;
    gViewOriginY = 50.0;
    gUnitFactor = 1.0;
  }
  void TearDown() override {
    SetNumberAsker(nullptr);
    ResetMeasureState();
    gCtrlDown = gAltDown = 0;
    ToolTest::TearDown();
  }
  void Arm(int mode) {
    gLastMeasureTool = mode;
    ToolTest::Arm(mode);
  }
  // A check box of the measuring option bar, and the value the tool takes
  // while the window has no such box.
  void Bar(const char* name, bool on, bool& fallback) {
    fallback = on;
    if (window->HasControl(name))
      if (auto* box = qobject_cast<QCheckBox*>(window->Control(name))) box->setChecked(on);
  }
  // A click with Alt held.
  void AltClick(int x, int y) {
    Move(x, y);
    window->ZeichenflaecheMouseDown(area, mbLeft, static_cast<TShiftState>(ssAlt | ssLeft), x, y);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
  }
  struct TDim {
    uint8_t kind = 0;
    double x1, y1, x2, y2, x3, y3, x4, y4;  // pixels
  };
  static TDim Dimension(int32_t i) {
    TDim d{};
    GetDimensionData(i, 0, 0, d.x1, d.y1, d.x2, d.y2, d.x3, d.y3, d.x4, d.y4, d.kind);
    auto px = [](double& x, double& y) {
      x = (x - gViewOriginX) / gZoom;
      y = (y - gViewOriginY) / gZoom;
    };
    px(d.x1, d.y1);
    px(d.x2, d.y2);
    px(d.x3, d.y3);
    px(d.x4, d.y4);
    return d;
  }
  std::vector<int32_t> Dimensions() {
    std::vector<int32_t> out;
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kKindDimension) out.push_back(i);
    return out;
  }
  // n horizontal dimensions one above the other, each 100 pixels longer and
  // 200 lower than the one before: 20, 30, 40 ... millimetres long, their
  // dimension lines at y = 100, 300, 500 ... pixels.
  void StackedDimensions(int n) {
    BeginUndoStep();
    for (int k = 0; k < n; ++k) {
      ASSERT_TRUE(AddDimension(2, 0, 100, 100 + 200.0 * k, 300 + 100.0 * k, 100 + 200.0 * k, 100,
                               150 + 200.0 * k, 300 + 100.0 * k, 150 + 200.0 * k, 0, 0));
      StampNewObject(gObjectCount);
    }
  }
  // Objects are given in pixels.
  void Line(double x1, double y1, double x2, double y2, bool wall = false) {
    BeginUndoStep();
    ASSERT_TRUE(wall ? AddWallLine(0, x1, y1, x2, y2) : AddLine(0, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
  }
  void Arc(double cx, double cy, double r, float start, float end) {
    BeginUndoStep();
    ASSERT_TRUE(AddArc(0, cx, cy, r, r, start, end, 0));
    StampNewObject(gObjectCount);
  }
};
