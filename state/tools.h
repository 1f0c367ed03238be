// The interaction state of the main window: the click state of the current
// tool, the tool each tool-button group remembers, the variants the main
// window's buttons set, the modifier flags, the reference point and the
// bookkeeping of the drawing area's mouse handlers. The tool units read and
// write much of it; the drawing mode itself is in viewstate.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "state/drawingmodes.h"

// Click state: which input point the current tool waits for. Arming sets
// flag 1 only; every handler tests the flags in the order 1 to 5 and acts on
// the first that is 1.
inline uint8_t gExpectPoint1 = 0;
inline uint8_t gExpectPoint2 = 0;
inline uint8_t gExpectPoint3 = 0;
inline uint8_t gExpectPoint4 = 0;
inline uint8_t gExpectPoint5 = 0;

// The input point the current tool waits for: the first click-state flag
// that is 1 (1..5), 0 when none is.
inline int ExpectedPoint() {
  const uint8_t flags[5] = {gExpectPoint1, gExpectPoint2, gExpectPoint3, gExpectPoint4,
                            gExpectPoint5};
  for (int i = 0; i < 5; ++i)
    if (flags[i] == 1) return i + 1;
  return 0;
}

// The tool each tool-button group remembers (its group button arms it again).
inline int32_t gLastDrawingTool = kModeLine;
inline int32_t gLastAreaTool = kModeAreaPolygon;
inline int32_t gLastConstructionTool = kModePerpendicular;
inline int32_t gLastModifyTool = kModeTrimLines;
inline int32_t gLastMeasureTool = kModeMeasureLength;
inline int32_t gLastOriginTool = kModeSetOrigin;
inline int32_t gLastGradientTool = kModeGradientLinear;
inline int32_t gLastImageTool = kModeImageFit;
inline int32_t gLastTextTool = kModeFlowText;
inline int32_t gLastGuideLineTool = kModeGuideFree;
inline int32_t gLastArchitectureTool = kModeWall;

// Variants the main window's own buttons set for the selection tool.
inline uint8_t gZoomToolKind = 0;           // 107: 0 frame, 1 centred frame, 2 in, 3 out
inline uint8_t gExtendPolygonSelection = 0; // 139: extend instead of replace
inline uint8_t gSetCoordinateOrigin = 1;    // 132: the pick sets the coordinate origin
inline uint8_t gSetGridOrigin = 0;          // 132: the pick sets the grid origin

// Modifier flags for the tools, set only for exact key combinations.
inline uint8_t gShiftDown = 0;
inline uint8_t gCtrlDown = 0;
inline uint8_t gAltDown = 0;

// The next left press in the drawing area does nothing (set when a context
// menu of the drawing area opens, and by the overview window when it closes).
inline uint8_t gSkipNextClick = 0;
inline uint8_t gOverviewClosedClick = 0;

// 1 while a running input is aborted: the end routines discard the points.
inline uint8_t gToolAborting = 0;
// Releasing the cursor confinement does not abort the tool while set.
inline uint8_t gKeepToolOnRelease = 0;
// Set by the return to the selection tool; typing that ends then arms it again.
inline uint8_t gReturnToSelection = 0;
// Set while the click of one click state is handled (tools, coordinate entry).
inline uint8_t gClickInProgress1 = 0;
inline uint8_t gClickInProgress2 = 0;
inline uint8_t gClickInProgress3 = 0;
inline uint8_t gClickInProgress4 = 0;
inline uint8_t gClickInProgress5 = 0;
// Arming a zoom or origin button: the clear keeps the selection frame.
inline uint8_t gArmingZoomTool = 0;
inline uint8_t gArmingOriginTool = 0;
// 1 while the coordinate entry applies a typed point through a click routine.
inline uint8_t gTypedPointApplying = 0;
// A typed point is pending: the drawing area refuses presses and moves.
inline uint8_t gPointTyped = 0;

// The last entered point (world units divided by the zoom), base of relative input.
inline double gReferencePointX = 0.0;
inline double gReferencePointY = 0.0;

// Pointer position of the last move inside the drawing area.
inline int32_t gLastMouseX = 0;
inline int32_t gLastMouseY = 0;
// 1 while the press runs the snap engine; a nested press then skips snapping.
inline uint8_t gSnapBusy = 0;
// 0 while the status refresh runs, 1 after it has run through.
inline uint8_t gStatusRefreshed = 1;
// Every press sets it to 1: "Nächstes Objekt suchen" starts there again.
inline uint16_t gNextObjectSearchStart = 1;
// The pointer moved after the press (selection drags, symbol drag insertion).
inline uint8_t gDragMoved = 0;

// Freehand capture (mode 40) into the first point buffer.
inline uint8_t gFreehandCapturing = 0;
inline uint8_t gFreehandPen = 1;

// Panning with the middle button.
inline uint8_t gPanning = 0;
inline int32_t gPanLastX = 0;
inline int32_t gPanLastY = 0;
inline int32_t gPanStartX = 0;
inline int32_t gPanStartY = 0;

// A symbol named by text dragged onto the main window: the file waiting to
// be inserted on the first move over the drawing area; set while the drag
// goes on; the undo counters before the insertion ("gDragSavedUndoStep",
// "gDragSavedRedoTop"); 1 once the symbol was inserted ("gSymbolDraggedIn").
inline std::string gDragSymbolFile;
inline uint8_t gSymbolDragActive = 0;
inline int8_t gDragUndoStep = 0;
inline int8_t gDragRedoTop = 0;
inline uint8_t gDragInsertStarted = 0;

// Position of the crosshair drawn last; -1, -1 when none is on the screen.
inline double gCrosshairX = -1.0;
inline double gCrosshairY = -1.0;
// The cursor is confined to the drawing area.
inline uint8_t gCursorClipped = 0;
// Ends the blinking of the object a tool works on at the next blink tick.
inline uint8_t gBlinkStop = 0;
// How the object a tool works on blinks: 1 "blinkend", 0 "farbig" in the highlight colour.
inline uint8_t gBlinkMode = 0;
inline int32_t gHighlightColour = 65280;
// The single selected object shows its vertex grips.
inline uint8_t gSingleObjectMode = 0;
// Start and end angle (degrees) of the arc typed into the coordinate entry.
inline float gEntryArcStartAngle = 0.0f;
inline float gEntryArcEndAngle = 0.0f;
inline uint8_t gInputPointGripsShown = 0;
// The sheet frame is being dragged with the selection tool.
inline uint8_t gSheetDragging = 0;

// Tick count of the last structure check of the drawing (monotonic milliseconds).
inline int64_t gLastStoreCheckTime = 0;

// Input gates of the drawing area: the program is ready for input; a redraw
// is pending after a dialog closed (clicks are ignored meanwhile).
inline uint8_t gAppReady = 0;
inline uint8_t gRedrawPending = 0;
// A numeric spin field of the option bars has the focus.
inline uint8_t gOptionFieldEditing = 0;
// The values the option spin fields had when they got the focus, by field
// (FSpinEdit1 at 0 .. FSpinEdit19 at 18): Esc writes them back.
inline double gOptionFieldSavedValues[19] = {};
// 1 while a file or a text is dragged onto the main window: autosave waits.
inline uint8_t gDragging = 0;
// Where a symbol dragged from the catalogue is held: 1 its centre, 2 its own
// origin, 3 its right edge at the origin's height, 4 its bottom edge at the
// origin's x, 5 its right-bottom corner; and its turn in degrees (0 none).
// A drop of text sets them ("gDropInsertPoint", "gDropAngle").
inline uint8_t gSymbolInsertPoint = 1;
inline float gSymbolInsertAngle = 0.0f;

// The fill of new filled shapes: 1 solid, 2 hatched with outline, 3 hatched,
// 4 solid with outline, 5 textured, 6 textured with outline.
inline uint8_t gFillMode = 1;

// Tick count of the last autosave, or of the start.
inline int64_t gLastAutosaveTime = 0;
// The platform check of the start-up (the program runs on the NT family).
inline uint8_t gIsWindowsNT = 1;

// The help number (Tag) of the tool button pressed last.
inline int32_t gHelpContext = 0;

// ---------------------------------------------------------------------------
// The modify tools (modes 101-106, 121-129, 137, 138): variant settings the
// tool buttons write, and the lines picked so far.

inline uint8_t gTrimBoth = 0;           // 101: trim both lines
inline uint8_t gModifyMultiple = 0;     // 101: trim several lines
inline uint16_t gModifyObjectCount = 0; // 101: lines picked so far
// 101: the lines picked so far, entries 1..gModifyObjectCount.
inline int32_t gModifyObjectList[65536] = {};
inline uint8_t gFilletTrim = 0;         // 102: 0 none, 1 first, 2 both lines trimmed
inline uint8_t gChamferTrim = 0;        // 103: 0 none, 1 first, 2 both lines trimmed
inline uint8_t gArcTrimBoth = 0;        // 105: trim both circles
// Fillet radius and chamfer length (world units).
inline double gFilletRadius = 5.0;
inline double gChamferLength = 5.0;

// ---------------------------------------------------------------------------
// The line and curve tools: variant settings the tool buttons write.

// Variant settings written by the tool buttons.
inline uint8_t gMultiLine = 0;              // modes 1, 8, 25: multiple lines
inline uint8_t gMultiplePolygonClosed = 0;  // mode 8: the multiple polyline is closed
inline uint8_t gSplineThroughPoints = 0;    // mode 25: 1 through the points, 0 control points
inline uint8_t gRotateGridToo = 0;          // mode 135: the grid turns with the coordinates
// Guide lines: 1 infinite ("Hilfsgeraden"), 0 segments ("Hilfstrecken").
inline uint8_t gGuideLineKind = 1;
// The guide-line options: style (list item of the guide-line style box + 1),
// movable guide lines, colour, angle and division.
inline int32_t gGuideStyle = 5;
inline uint8_t gGuideMovable = 1;
inline int32_t gGuideColour = 0;
inline double gGuideAngle = 45.0;
inline double gGuideDivision = 50.0;

// "Erzeugen als" (RadioGroup2) for rectangles, regular polygons and
// polylines: 0 "Liniengruppe" (single lines made one group), 1 "Polygonzug"
// (one polygon object), 2 "Linien" (single lines).
inline int32_t gCreateLinesAs = 0;
// Corners of the regular polygon ("Ecken:", 3..99); read at every first click.
inline double gPolygonCornerInput = 6.0;
inline uint8_t gPolygonCorners = 6;

// Scale of the current layer (the drawing scale when the layer has none),
// recomputed by the handlers.
inline double gLineToolScale = 1.0;
// First corner of each parallel of a closed multiple polyline (index 1..5).
inline double gMultiLineFirstCornerX[6] = {};
inline double gMultiLineFirstCornerY[6] = {};

// The answer of mode 39 to a waiting macro: the macro asked for a line (the
// interpreter's object request) or an arc, and the object picked for it.
inline uint8_t gMacroWantsArc = 0;
inline int32_t gMacroPickedObject = 0;

// ---------------------------------------------------------------------------
// The text tool (modes 500-504).

// 1 while text is typed into a frame on the drawing.
inline uint8_t gTypingText = 0;
// The flow text being edited on the drawing (0: none); clearing the tool
// leaves everything alone meanwhile.
inline int32_t gEditedFlowText = 0;

// ---------------------------------------------------------------------------
// The measuring and dimensioning tool (modes 300-319): point slots and the
// variant settings the tool buttons write.

// A measuring point slot.
struct TMeasurePoint {
  double X = 0.0;
  double Y = 0.0;
};
// Point slots of click states 1 to 5. States 1 and 5 hold the snapped screen
// position; in states 2 to 4 the move routines keep world coordinates there.
inline TMeasurePoint gMeasurePoint1, gMeasurePoint2, gMeasurePoint3, gMeasurePoint4,
    gMeasurePoint5;
// Mode 316: the first press waits for a drag.
inline uint8_t gMeasureDragPending = 0;

// Variant settings written by the tool buttons.
inline uint8_t gDimWithoutLine = 0;
inline uint8_t gDimOpeningHeightPending = 0;
inline uint8_t gChainHorizontal = 0;
inline uint8_t gChainVertical = 0;
inline uint8_t gMeasureTwoPoints = 0;
inline uint8_t gMeasureLinePoint = 0;
inline uint8_t gMeasureManualHeight = 0;

// ---------------------------------------------------------------------------
// A macro waiting for a point or an object (drawing mode 39).

// The button code handed to the waiting macro (3: middle button).
inline uint8_t gMacroMouseButton = 0;
// The macro asked for an object rather than a point.
inline uint8_t gMacroObjectRequest = 0;

// The polygon the image tool's masking and polygonal crop modes (455, 456)
// collect, in drawing-area pixels in the order clicked; a change of view
// carries it as it carries the point list of the other tools.
inline std::vector<double> gImagePolygonX;
inline std::vector<double> gImagePolygonY;

// Puts every value above back to its start value.
void ResetToolState();

// Hands control back to the macro waiting for a point or an object once the
// tool has taken it; the macro interpreter sets it when it starts waiting.
inline void (*gHandBackToWaitingMacro)() = nullptr;
// The tool each group remembers and the origin variants, as at start-up.
void ResetRememberedTools();
