// A clean store with the undo history, the visibility rule and the structure
// check at their start values, and a host that records what the kernel asks
// of the main window (command enabling, corner panel, program end).
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "annotation/texttool.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/tools.h"
#include "objectstore_test_fixture.h"
#include "platform/messages.h"
#include "state/display.h"

class UndoRecordingHost : public KernelHost {
 public:
  std::optional<bool> undoEnabled;
  std::optional<bool> redoEnabled;
  std::string cornerHint = "(unset)";
  int cornerColour = -1;
  int programEndRequests = 0;
  int waitCursorDepth = 0;
  // The entries that exist when the emergency save hands the drawing to the
  // writer (the writer saves exactly these).
  std::vector<int32_t> existingAtEnd;

  void EnableUndoCommand(bool enabled) override { undoEnabled = enabled; }
  void EnableRedoCommand(bool enabled) override { redoEnabled = enabled; }
  void ShowWaitCursor(bool wait) override { waitCursorDepth += wait ? 1 : -1; }
  void SetCornerPanelHint(const std::string& hint) override { cornerHint = hint; }
  void SetCornerPanelColour(int colour) override { cornerColour = colour; }
  void RequestProgramEnd() override { ++programEndRequests; }
};

class UndoTest : public ObjectStoreTest {
 protected:
  void SetUp() override {
    ObjectStoreTest::SetUp();
    ResetUndoState();
    ResetVisibilityState();
    gCurrentUndoStep = 0;
    gDrawingMode = 100;
    gCtrlDown = 0;
    gCurrentObject = 0;
    gSecondObject = 0;
    gCurrentRasterImage = 0;
    gEditedFlowText = 0;
    gSaveDialogFileName.clear();
    gLayerDisplayMode = 0;
    for (auto& m : gSubLayerDisplayMode) m = 0;
    gShowAllLayers = 0;
    gConstructionLinesOnLayers = 0;
    for (uint8_t* s : {&gShowLines, &gShowConstructionLines, &gShowFills, &gShowHatches, &gShowDimensions,
                       &gShowTexts, &gShowBitmaps, &gShowGradients, &gShowSymbols})
      *s = 1;
    SetKernelHost(&host);
  }
  void TearDown() override {
    SetKernelHost(nullptr);
    ResetUndoState();
    ObjectStoreTest::TearDown();
  }

  // Draws a line in a step of its own, as the line tool does; x tells it apart.
  static int32_t DrawLine(double x) {
    BeginUndoStep();
    EXPECT_TRUE(AddLine(0, x, x, x + 1, x + 1));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // Moves line i to x in a step of its own, as an edit of the selection
  // does: the old version is copied first, and i ends unselected.
  static void EditLine(int32_t i, double x) {
    Select({i});
    CopySelectionForUndo();
    SetLinePoints(i, x, x, x + 1, x + 1);
    gSelected[i] = 0;
  }
  // The x of the first end point of a line: the identity the tests give it.
  static double X1(int32_t i) { return gLinePool[gRecordIndex[i]].X1; }
  // The identities of the existing entries in table order (lines by their x,
  // group begins as -1, group ends as -2).
  static std::vector<double> Existing() {
    std::vector<double> out;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      const TObjectKind k = gObjectKind[i];
      out.push_back(k == kKindGroupBegin ? -1.0 : k == kKindGroupEnd ? -2.0 : X1(i));
    }
    return out;
  }
  static void Select(std::initializer_list<int32_t> objects) {
    for (int32_t i : objects) gSelected[i] = 1;
    gSelectionPresent = 1;
  }
  static int32_t GroupBegin(const std::string& name) {
    const int32_t slot = gGroupPool.Acquire();
    gGroupPool[slot].Name = name;
    gGroupPool[slot].Layer = gCurrentLayer;
    gGroupPool[slot].SubLayer = gCurrentSubLayer;
    const int32_t i = InsertObjectEntry(kKindGroupBegin, slot);
    StampNewObject(i);
    return i;
  }
  static int32_t GroupEnd() {
    const int32_t i = InsertObjectEntry(kKindGroupEnd, 0);
    StampNewObject(i);
    return i;
  }
  // A line created in the current step (no step of its own).
  static int32_t LineInStep(double x) {
    EXPECT_TRUE(AddLine(0, x, x, x + 1, x + 1));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }

  UndoRecordingHost host;
  platform::ScriptedResponder responder;
};
