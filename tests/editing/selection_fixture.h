// The selection tool's tests drive the main window's mouse handlers with
// pixel positions, as the user's mouse does (the double-click wait of mode
// 100 is ended at once instead of waited for), and read the object table,
// the vertex list and the screen image. The sheet frame is off unless a test
// drags the sheet, so that no press lands on the sheet border by chance.
#pragma once
#include <QImage>

#include <cmath>

#include "editing/selectiontool.h"
#include "editing/transformpreview.h"
#include "kernel/editing.h"
#include "kernel/queries.h"
#include "state/commands.h"
#include "state/editing.h"
#include "tools/tools_fixture.h"

class SelectionToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ResetSelectionToolState();
    gSheetFrameShown = 0;
    gPartialMarking = 0;
    gMovePartlyMarked = 0;
    gMoveLayerMode = 0;
    gDimensionLabelPicked = 0;
    gSymbolPlacementPending = 0;
    gSnapRadius = 6;
    gSelectScopeAllLayers = 1;
    gGuideMovable = 1;
    gDoubleBuffered = 1;
    gShowReferencePoint = 0;
    gDrawingMode = 100;
    window->pfeilaktiv();
    window->Figurzeichnen();
    ShowScreen();
  }
  void TearDown() override {
    ResetSelectionToolState();
    gSheetFrameShown = 1;
    gShowReferencePoint = 1;
    ToolTest::TearDown();
  }

  // A press with the modifier keys held, the double-click wait ended at once.
  void Down(int x, int y, TShiftState keys = 0) {
    Move(x, y);
    window->ZeichenflaecheMouseDown(area, mbLeft, keys | ssLeft, x, y);
    window->FlushPendingPress();
  }
  void Up(int x, int y) { window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y); }
  // Press, move in steps, release: a drag as the mouse makes it.
  void Drag(int x1, int y1, int x2, int y2, TShiftState keys = 0) {
    Down(x1, y1, keys);
    for (int k = 1; k <= 4; ++k)
      Move(x1 + (x2 - x1) * k / 4, y1 + (y2 - y1) * k / 4);
    Up(x2, y2);
    ShowScreen();
  }
  // A press and a release at (x2, y2) without moves between them.
  void ClickAt(int x, int y, TShiftState keys = 0, int releaseX = -1, int releaseY = -1) {
    Down(x, y, keys);
    Up(releaseX < 0 ? x : releaseX, releaseY < 0 ? y : releaseY);
    ShowScreen();
  }

  // A line from pixel to pixel, stamped in its own undo step.
  int32_t NewLine(double x1, double y1, double x2, double y2, int16_t style = 2) {
    const int16_t saved = gCurrentLineStyle;
    gCurrentLineStyle = style;
    BeginUndoStep();
    AddLine(gCurrentColour, x1, y1, x2, y2);
    gCurrentLineStyle = saved;
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // A polygon through pixel points, stamped in its own undo step.
  int32_t NewPolygon(const std::vector<std::pair<double, double>>& points, int16_t style = 2) {
    const int16_t saved = gCurrentLineStyle;
    gCurrentLineStyle = style;
    gPointCount = 0;
    for (const auto& [x, y] : points) {
      ++gPointCount;
      gPointX[gPointCount] = x;
      gPointY[gPointCount] = y;
    }
    BeginUndoStep();
    AddPolygon(gCurrentColour);
    gCurrentLineStyle = saved;
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  void Redraw() {
    window->Figurzeichnen();
    ShowScreen();
  }

  // Selects objects as the user's marking would, with the frame shown.
  void SelectOnly(std::initializer_list<int32_t> objects) {
    for (int32_t i = 1; i <= gObjectTotal; ++i) SetSelected(i, 0);
    for (int32_t i : objects) SetSelected(i, 1);
    ComputeSelectionExtents();
    window->rahmenzeichnen();
  }

  static std::vector<int32_t> SelectedObjects() {
    std::vector<int32_t> v;
    for (int32_t i : Existing())
      if (GetSelected(i) == 1) v.push_back(i);
    return v;
  }
  // The pixel frame of the selection, as the tool computes it.
  static int FrameL() { return static_cast<int>(std::lround((gSelectionMinX - gViewOriginX) / gZoom)); }
  static int FrameT() { return static_cast<int>(std::lround((gSelectionMinY - gViewOriginY) / gZoom)); }
  static int FrameR() { return static_cast<int>(std::lround((gSelectionMaxX - gViewOriginX) / gZoom)); }
  static int FrameB() { return static_cast<int>(std::lround((gSelectionMaxY - gViewOriginY) / gZoom)); }

  QImage Screen() const { return window->ScreenImage().copy(); }
};

// Expects line i at the pixel positions given.
#define EXPECT_LINE_AT(i, ex1, ey1, ex2, ey2)        \
  do {                                               \
    double x1_, y1_, x2_, y2_;                       \
    SelectionToolTest::LinePixels(i, x1_, y1_, x2_, y2_); \
    EXPECT_NEAR(x1_, ex1, 1e-6);                     \
    EXPECT_NEAR(y1_, ey1, 1e-6);                     \
    EXPECT_NEAR(x2_, ex2, 1e-6);                     \
    EXPECT_NEAR(y2_, ey2, 1e-6);                     \
  } while (0)
