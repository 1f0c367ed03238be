// A drawing in a fresh object store for the tests of whole views: undo step
// 1, layer and sub-layer 1 shown, zoom 1 at the origin, no selection, the
// hatch pattern folders of the hatch fixture. The spatial index's threshold
// and the current attributes are put back after.
#pragma once
#include <gtest/gtest.h>

#include <random>

#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/texts_store.h"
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
  // 600 one-line texts 0.8 to 2 units high at any angle over 0..30 x 0..20,
  // whose boxes, measured for picking, fall short of the letters drawn at a
  // tenth of a unit per pixel.
  static void AddSmallTurnedTexts() {
    std::mt19937 rng(71);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const char* const words[] = {"Flur 4,80 m²", "Fenster 1,26", "Wand"};
    for (int k = 0; k < 600; ++k) {
      EXPECT_TRUE(AddText(words[k % 3], k % 2 ? "Arial" : "Times New Roman", uniform(0, 30), uniform(0, 20),
                          static_cast<float>(uniform(0.8, 2.0)), 0, static_cast<float>(uniform(0, 360)), 0, 0, 0, 0,
                          0, 0, 0x000080));
      Stamp();
    }
  }
  int32_t savedFrom_ = 0;
};
