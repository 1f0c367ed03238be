// The tool tests drive the main window's drawing-area handlers with pixel
// positions, as the user's mouse does, and read the object table and the
// screen image. Snapping is off unless a test switches it on; the view has a
// zoom and an origin other than 1 and 0, so that every conversion between
// pixels and world units is exercised.
#pragma once
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mainwindow/mainwindow_fixture.h"
#include "state/layers.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "state/window.h"
#include "state/settings.h"
#include "tools/linetool.h"
#include "tools/snap.h"

class ToolTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    area = window->Zeichenflaeche();
    ClearDrawing();
    ResetUndoState();
    ResetSnapState();
    ResetLineToolState();
    gZoom = 0.5;
    gViewOriginX = 100.0;
    gViewOriginY = 50.0;
    gCoordinateRotation = 0.0f;
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    gActiveSubLayer[1] = 1;  // the sub-layer new objects go to is shown
    gCurrentColour = 0x0000FF;
    gCurrentPen = 3;
    gCurrentLineStyle = 2;
    gLayerScale[1] = 0.0;
    gDrawingScale = 1.0;
    gSnapEnabled = 0;
    gSnapEndPoints = gSnapMidPoints = gSnapQuadrantPoints = gSnapOnEdges = 0;
    gSnapToGrid = gAngleGridOn = 0;
    gRulersShown = 0;
    gMultiLine = gMultiplePolygonClosed = gSplineThroughPoints = 0;
    gSelectionPresent = 0;
    gAppReady = 1;
    gRedrawPending = 0;
    ShowScreen();
  }
  void TearDown() override {
    gCoordinateRotation = 0.0f;
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0.0;
    MainWindowTest::TearDown();
  }

  // Processes the window's pending events so that the screen image is current.
  void ShowScreen() { QApplication::processEvents(); }

  // Arms the tool of a drawing mode as a tool button does.
  void Arm(int mode) {
    gDrawingMode = static_cast<uint16_t>(mode);
    window->startparameter();
  }
  void Move(int x, int y) { window->ZeichenflaecheMouseMove(area, 0, x, y); }
  void Press(int x, int y) {
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
  }
  // Moves there, then clicks, as the user's mouse does.
  void Click(int x, int y) {
    Move(x, y);
    Press(x, y);
  }
  void RightPress(int x, int y) {
    window->ZeichenflaecheMouseDown(area, mbRight, ssRight, x, y);
    window->ZeichenflaecheMouseUp(area, mbRight, 0, x, y);
  }

  // The existing objects in table order, and the existing objects of a kind.
  static std::vector<int32_t> Existing() {
    std::vector<int32_t> objects;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) objects.push_back(i);
    return objects;
  }
  static std::vector<TObjectKind> ExistingKinds() {
    std::vector<TObjectKind> kinds;
    for (int32_t i : Existing()) kinds.push_back(GetObjectKind(i));
    return kinds;
  }
public:
  // A line's end points in pixels of the drawing area.
  static void LinePixels(int32_t i, double& x1, double& y1, double& x2, double& y2) {
    GetLinePoints(i, x1, y1, x2, y2);
    x1 = (x1 - gViewOriginX) / gZoom;
    y1 = (y1 - gViewOriginY) / gZoom;
    x2 = (x2 - gViewOriginX) / gZoom;
    y2 = (y2 - gViewOriginY) / gZoom;
  }

 protected:

  QWidget* area = nullptr;
};
