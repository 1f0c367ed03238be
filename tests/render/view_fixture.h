// A drawing in a fresh object store for the tests of whole views: undo step
// 1, layer and sub-layer 1 shown, zoom 1 at the origin, no selection, the
// hatch pattern folders of the hatch fixture. The spatial index's threshold
// and the current attributes are put back after.
#pragma once
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undostate.h"
#include "hatch_fixture.h"
#include "state/attributes.h"
#include "state/layers.h"

class ViewFixture : public HatchFixture {
 protected:
  void SetUp() override {
    HatchFixture::SetUp();
    InitObjectStore();
    savedFrom_ = gSpatialIndexMinObjects;
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0;
    gCurrentUndoStep = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
    for (auto& s : gActiveSubLayer) s = 1;
    gLayerDisplayMode = 0;
    gSelectionPresent = 0;
  }
  void TearDown() override {
    gSpatialIndexMinObjects = savedFrom_;
    gOffscreenCanvas = nullptr;
    ClearDrawing();
    gCurrentLineStyle = 1;
    gCurrentPen = 1;
    gCurrentLayer = 1;
    gCurrentUndoStep = 0;
    HatchFixture::TearDown();
  }
  // The object just added exists from undo step 1 on.
  static void Stamp() {
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
  }
  int32_t savedFrom_ = 0;
};
