// A clean drawing for the selection, picking, extents and area-selection
// tests: the object store of ObjectStoreTest at zoom 1 with the view origin
// at 0 (world millimetres are screen pixels), undo step 1, every switch at its
// start value, and a host that records what the kernel asks of the main window.
#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/host.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/textmeasure.h"
#include "kernel/undo.h"
#include "state/tools.h"
#include "platform/system.h"
#include "objectstore_test_fixture.h"
#include "support/test_clock.h"
#include "kernel/curves.h"
#include "kernel/auxlines.h"
#include "tools/snap.h"

class RecordingHost : public KernelHost {
 public:
  int redraws = 0;
  std::vector<std::pair<int, int>> drawnObjects;
  int previewPasses = 0;
  int previewTrialFlagSeen = 0;
  int previewMs = 0;  // how long a preview pass takes on the test clock
  int areaOn = 0, areaOff = 0, bitmapOn = 0, bitmapOff = 0;
  int framesDrawn = 0, framesErased = 0, clears = 0;
  std::vector<int> layerClicks, subLayerClicks;
  std::string deleteShortcut;
  int width = 800, height = 600;

  void Figurzeichnen() override { ++redraws; }
  void objektzeichnen(int object, int mode) override { drawnObjects.emplace_back(object, mode); }
  void DrawingAreaSize(int& w, int& h) override {
    w = width;
    h = height;
  }
  void bereichsfunktionen_aktiv() override { ++areaOn; }
  void bereichsfunktionen_inaktiv() override { ++areaOff; }
  void bitmapfunktionen_aktiv() override { ++bitmapOn; }
  void bitmapfunktionen_inaktiv() override { ++bitmapOff; }
  void SetDeleteItemShortcut(const std::string& key) override { deleteShortcut = key; }
  void DrawTransformPreview(double, double, double, double) override;
  void rahmenzeichnen() override { ++framesDrawn; }
  void rahmenloeschen() override { ++framesErased; }
  void clr() override { ++clears; }
  void ClickLayerMenuItem(int layer) override { layerClicks.push_back(layer); }
  void ClickSubLayerMenuItem(int subLayer) override { subLayerClicks.push_back(subLayer); }
};

class QueryTest : public ObjectStoreTest {
 protected:
  RecordingHost host;

  void SetUp() override {
    ObjectStoreTest::SetUp();
    ResetUndoState();
    gCurrentUndoStep = 1;
    gRedoTop = 1;
    ResetVisibilityState();
    ResetSelectionState();
    ResetCurves();
    ResetToolState();
    ResetTextMeasurer();
    gSnapRadius = 6;
    gDrawingMode = 100;
    gLayerDisplayMode = 0;
    std::memset(gLayerShown, 0, sizeof gLayerShown);
    std::memset(gSubLayerDisplayMode, 0, sizeof gSubLayerDisplayMode);
    std::memset(gSubLayerShown, 0, sizeof gSubLayerShown);
    gShowSymbols = 1;
    gConstructionLinesOnLayers = 0;
    gZoomingToAllObjects = 0;
    SetKernelHost(&host);
  }
  void TearDown() override {
    SetKernelHost(nullptr);
    ResetTextMeasurer();
    ObjectStoreTest::TearDown();
  }

  // Objects in world units (= pixels here), stamped in the current step.
  static int32_t AddLineW(double x1, double y1, double x2, double y2, int16_t style = 1) {
    gCurrentLineStyle = style;
    EXPECT_TRUE(AddLine(gCurrentColour, x1, y1, x2, y2));
    gCurrentLineStyle = 1;
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t AddPolygonW(std::initializer_list<std::pair<double, double>> points,
                             int16_t style = 1) {
    Points(points);
    gCurrentLineStyle = style;
    EXPECT_TRUE(AddPolygon(gCurrentColour));
    gCurrentLineStyle = 1;
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // A filled square (style -1) with corners (x, y) and (x + size, y + size).
  static int32_t AddSquareW(double x, double y, double size) {
    return AddPolygonW({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, -1);
  }
  static int32_t AddArcW(double cx, double cy, double r, float start, float end, int16_t style = 1) {
    gCurrentLineStyle = style;
    EXPECT_TRUE(AddArc(gCurrentColour, cx, cy, r, r, start, end, 0));
    gCurrentLineStyle = 1;
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // Group markers around the selection as the readers build them: begin, end.
  static int32_t BeginGroup(const std::string& name = "") {
    gNewGroupName = name;
    EXPECT_TRUE(AddGroupBegin());
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t EndGroup() {
    EXPECT_TRUE(AddGroupEnd());
    StampNewObject(gObjectCount);
    // The stored extents of the group, as a reader leaves them.
    UpdateGroupExtents(gObjectCount);
    return gObjectCount;
  }
  // The kinds of the existing entries in table order.
  static std::vector<int> ExistingKinds() {
    std::vector<int> kinds;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) kinds.push_back(gObjectKind[i]);
    return kinds;
  }
  static std::vector<int32_t> SelectedObjects() {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (gSelected[i] == 1) out.push_back(i);
    return out;
  }
};

inline void RecordingHost::DrawTransformPreview(double, double, double, double) {
  ++previewPasses;
  if (gPreviewTrial == 1) ++previewTrialFlagSeen;
  gTestPreviewTicks += previewMs;
}
