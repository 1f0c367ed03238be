// A started main window with a known view for the pixel tests of the
// drawing area: 1 mm is 1 pixel, the view starts at world (0, 0), an A4
// landscape sheet lies at (20, 30), double buffering is on, and the drawing
// aids that would add pixels (grid, zero-point marker, reference-point
// cross, rulers) are off unless a test turns them on.
#pragma once
#include <QImage>

#include "state/layers.h"
#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "mainwindow/redraw.h"
#include "mainwindow/settingspass.h"
#include "state/display.h"
#include "mainwindow_fixture.h"
#include "state/display.h"
#include "tools/snap.h"

class RedrawTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetRedrawState();
    Start();
    gShowReferencePoint = 0;
    gOriginMarkerShown = 0;
    gSnapToGrid = 0;
    gRulersShown = 0;
    window->ShowRulerPanels();  // the first show put up the rulers the settings ask for
    gDoubleBuffered = 1;
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0;
    gSheetFrameShown = 1;
    gSheetBorderShown = 1;
    gFilingMarginLeft = 0;
    gSheetLeft = 20;
    gSheetTop = 30;
    gSheetWidth = 297;
    gSheetHeight = 210;
    gUnprintableLeft = gUnprintableRight = gUnprintableTop = gUnprintableBottom = 0;
    gSelectionPresent = 0;
    gSingleObjectMode = 0;
    gCurrentUndoStep = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
    for (auto& s : gActiveSubLayer) s = 1;
    gCurrentLineStyle = 1;
    gCurrentPen = 1;
    gCurrentColour = 0;
    gCrosshairX = gCrosshairY = -1;
    window->Figurzeichnen();
  }
  void TearDown() override {
    gDoubleBuffered = 1;
    gCurrentUndoStep = 0;
    ResetRedrawState();
    MainWindowTest::TearDown();
  }

  int W() const { return window->Zeichenflaeche()->width(); }
  int H() const { return window->Zeichenflaeche()->height(); }
  QRgb Screen(int x, int y) const { return window->ScreenImage().pixel(x, y) & 0xFFFFFF; }
  QRgb Offscreen(int x, int y) const { return window->OffscreenBitmap().pixel(x, y) & 0xFFFFFF; }
  // The screen image as it is now (a deep copy).
  QImage ScreenCopy() const { return window->ScreenImage().copy(); }

  // A line from (x1, y1) to (x2, y2) in millimetres (= pixels here), existing in step 1.
  int32_t Line(double x1, double y1, double x2, double y2, int32_t colour = 0) {
    EXPECT_TRUE(AddLine(colour, x1, y1, x2, y2));
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
    return gObjectCount;
  }

  static constexpr QRgb kBlackPixel = 0x000000;
  static constexpr QRgb kWhitePixel = 0xFFFFFF;
  static constexpr QRgb kGreyPixel = 0xE8E8E8;
};
