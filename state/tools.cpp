// Start values of the interaction state.
#include "state/tools.h"

#include <algorithm>
#include <iterator>

// Puts the interaction state declared in the header back to its start values with plain
// assignments, no drawing or window calls. ResetToolState runs ResetRememberedTools as one of its
// steps; the latter can also be called alone, to restore just the remembered tools and the two
// origin variants. The values repeat the header's initialisers, so a changed default must be
// changed in both places.
void ResetRememberedTools() {
  gLastDrawingTool = kModeLine;
  gLastAreaTool = kModeAreaPolygon;
  gLastConstructionTool = kModePerpendicular;
  gLastModifyTool = kModeTrimLines;
  gLastMeasureTool = kModeMeasureLength;
  gLastOriginTool = kModeSetOrigin;
  gLastGradientTool = kModeGradientLinear;
  gLastImageTool = kModeImageFit;
  gLastTextTool = kModeFlowText;
  gLastGuideLineTool = kModeGuideFree;
  gLastArchitectureTool = kModeWall;
  gSetCoordinateOrigin = 1;
  gSetGridOrigin = 0;
}

void ResetToolState() {
  gImagePolygonX.clear();
  gImagePolygonY.clear();
  // With all five flags at 0, ExpectedPoint() returns 0: no tool waits for a click until one is
  // armed.
  gExpectPoint1 = gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = gExpectPoint5 = 0;
  ResetRememberedTools();
  gZoomToolKind = 0;
  gExtendPolygonSelection = 0;
  gShiftDown = gCtrlDown = gAltDown = 0;
  gSkipNextClick = gOverviewClosedClick = 0;
  gToolAborting = gKeepToolOnRelease = gReturnToSelection = 0;
  gClickInProgress1 = gClickInProgress2 = gClickInProgress3 = gClickInProgress4 =
      gClickInProgress5 = 0;
  gArmingZoomTool = gArmingOriginTool = 0;
  gTypedPointApplying = gPointTyped = 0;
  gReferencePointX = gReferencePointY = 0.0;
  gLastMouseX = gLastMouseY = 0;
  gSnapBusy = 0;
  gStatusRefreshed = 1;
  gNextObjectSearchStart = 1;
  gDragMoved = 0;
  gFreehandCapturing = 0;
  gFreehandPen = 1;
  gPanning = 0;
  gPanLastX = gPanLastY = gPanStartX = gPanStartY = 0;
  gDragSymbolFile.clear();
  gSymbolDragActive = 0;
  gDragUndoStep = gDragRedoTop = 0;
  gDragInsertStarted = 0;
  // Not 0, 0, which would be a real position; -1, -1 means that no crosshair is on the screen.
  gCrosshairX = gCrosshairY = -1.0;
  gCursorClipped = 0;
  gBlinkStop = 0;
  gSingleObjectMode = gInputPointGripsShown = 0;
  gSheetDragging = 0;
  gLastStoreCheckTime = 0;
  gAppReady = gRedrawPending = 0;
  gOptionFieldEditing = 0;
  std::fill(std::begin(gOptionFieldSavedValues), std::end(gOptionFieldSavedValues), 0.0);
  gDragging = 0;
  gSymbolInsertPoint = 1;
  gSymbolInsertAngle = 0.0f;
  gFillMode = 1;
  gLastAutosaveTime = 0;
  gHelpContext = 0;
}
