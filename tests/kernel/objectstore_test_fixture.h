// A clean object store for every test: a fresh table and pools, the view at
// zoom 1 with its origin at 0, the current attributes and the display
// switches at their start values.
#pragma once
#include <gtest/gtest.h>

#include "state/walls.h"
#include "state/commands.h"
#include "state/layers.h"
#include "state/editing.h"
#include "state/export.h"
#include "state/files.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/view.h"
#include "state/window.h"
#include "state/display.h"
#include "state/pens.h"

class ObjectStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitObjectStore();
    gZoom = 1.0;
    gViewOriginX = 0.0;
    gViewOriginY = 0.0;
    gDrawingMode = 0;
    gCurrentColour = 0;
    gCurrentLineStyle = 1;
    gCurrentPen = 1;
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    gCurrentLineStart = 0;
    gCurrentLineEnd = 0;
    gPointCount = 0;
    gGradientPathCount = 0;
    gDrawingChanged = 0;
    gBusy = 0;
    gCurrentUndoStep = 1;
    gSelectionPresent = 0;
    gUndoCopyMade = 0;
    gRendererDrawing = 0;
    gPrinting = 0;
    gDxfExportMode = 0;
    gExportRunning = 0;
    gSavingSymbol = 0;
    gFileTransferActive = 0;
    gDimensionLabelPicked = 0;
    gMoveLayerMode = 0;  // a label grab leaves it on for the drag that follows
    gSelectionColourChoice = 0;
    gShowPenWidthsAndColours = 1;
    gShowTransparency = 1;
    gPartialMarking = 0;
    gMainWindowDrawing = 0;
    gToolHighlightActive = 0;
    gGreyInactiveLayers = 0;
    gGreyInactiveSubLayers = 0;
    gWallMergeRunning = 0;
    gWallRecalcPending = 0;
    for (auto& b : gWallsChanged) b = 0;
    for (auto& row : gSubLayerNames)
      for (auto& name : row) name.clear();
    for (auto& s : gActiveSubLayer) s = 1;
  }
  void TearDown() override { ClearDrawing(); }

  // Adds a line from (x, x) to (x + 1, x + 1) and stamps it as a caller does.
  static int32_t Line(double x, int8_t step = 1) {
    EXPECT_TRUE(AddLine(gCurrentColour, x, x, x + 1, x + 1));
    SetCreatedStep(gObjectCount, step);
    SetDeletedStep(gObjectCount, 0);
    return gObjectCount;
  }
  // Fills the first point buffer (pixels).
  static void Points(std::initializer_list<std::pair<double, double>> points) {
    gPointCount = 0;
    for (auto [x, y] : points) {
      ++gPointCount;
      gPointX[gPointCount] = x;
      gPointY[gPointCount] = y;
    }
  }
};
