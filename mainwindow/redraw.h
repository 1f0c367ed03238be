// The picture of the drawing area: the state of the full redraw and the
// single-object drawing (fenster_redraw.cpp), of the rulers, the grid and the
// zero-point marker (fenster_rulers.cpp), and of the figures drawn with
// inverting pens onto the screen image: selection frame, vertex grips,
// crosshair, reference-point cross, blinking of the tool's object
// (fenster_frame.cpp). The main window's own entry points (Figurzeichnen,
// objektzeichnen, rahmenzeichnen, ...) are methods of TFenster.
#pragma once
#include <cstdint>
#include <string>

#include "state/walls.h"
#include "state/window.h"
#include "platform/canvas.h"
#include "render/renderer.h"
#include "state/settings.h"
#include "tools/snap.h"

// --- Full redraw ---------------------------------------------------------------

// The visible rectangle as the last full redraw left it: first widened by 40
// pixels and turned into world units measured from the view origin, then the
// pixel bounds of the drawing area handed to DrawObjects (while objects exist).
struct TVisibleRect {
  int32_t Top = 0;
  int32_t Bottom = 0;
  int32_t Right = 0;
  int32_t Left = 0;
};
inline TVisibleRect gVisibleWorldRect;

// Set when the printer has no unprintable margins (layout mode).
inline uint8_t gPrinterPageFits = 0;
// The walls must be merged again before the next full redraw draws.
// A PDF print runs (its pens are at least 3 pixels wide); a screen redraw clears it.
inline uint8_t gPdfPrintRunning = 0;
// 1 while the main window paints objects (the object colour rule reads it).
// Line style of the object being painted; reset after every drawing of objects.
inline int16_t gObjLineStyle = 0;
// Show the time a full redraw took in the status panel.
inline uint8_t gShowRedrawTime = 0;
// 1 while the paint handler runs the full redraw (no double buffering): the
// crosshair is drawn again at its last position.
inline uint8_t gInPaintHandler = 0;
// Size of the drawing area when the last full redraw ended: the part of the
// off-screen bitmap that holds a valid picture.
inline int32_t gLastRedrawWidth = 0;
inline int32_t gLastRedrawHeight = 0;
// gOverviewShown (the overview window is open) is in state/window.h.

// --- Rulers and grid ---------------------------------------------------------

// Pixel distances of the small, middle and labelled ruler ticks, recomputed
// on every ruler paint (the snap engine reads the small step), and the length
// written at each labelled tick, in the chosen unit.
inline double gRulerMinorStep = 0.0;
inline double gRulerHalfStep = 0.0;
inline double gRulerMajorStep = 0.0;
inline long double gRulerLabelStep = 0.0L;
// The grid angle ("Rasterwinkel") under the name the drawing aids use.

// --- Selection frame, grips, crosshair -----------------------------------------

// The frame is on the screen.
inline uint8_t gSelectionFrameShown = 0;
// A bold solid frame without grips (the object pick sets it, the selection routines clear it).
inline uint8_t gBoldSelectionFrame = 0;
// No grips at the middles of the frame's edges (set with the selection extents).
inline uint8_t gHideEdgeGrips = 0;
// Colour choices of the crosshair and of the tools' rubber bands (0 red,
// 1 green, 2 blue, 3 black), under the names the overlays use.
// The drawing area in screen pixels while the cursor is taken, else the whole screen.
struct TScreenRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};
inline TScreenRect gDrawingAreaScreenRect;
// The blink timer's switches: the object is drawn in the highlight colour, or
// in white (it vanishes on white paper). Painting in white is the renderer's
// erase switch.
// Toggled by every blink tick.
inline uint8_t gBlinkPhase = 0;

// The pen colour that turns white paper into the chosen colour under XOR:
// 0 RGB(0, 255, 255), 1 RGB(255, 0, 255), 2 RGB(255, 255, 0), 3 RGB(255, 255, 255).
platform::ColourRef XorPenColour(int32_t choice);

// --- Drawing routines (they draw nothing while no main window exists) ----------

// Computes gRulerMinorStep, gRulerHalfStep, gRulerMajorStep and
// gRulerLabelStep for the current zoom, drawing scale and unit.
void ComputeRulerSteps();
// The label of a labelled ruler tick showing `value` in the chosen unit: on
// the top ruler with 2 decimals while the label step is below 1 (metric),
// else as it is; on the left ruler (which passes the negated value) with 3
// decimals; imperial units with 3 decimals or as a fraction.
std::string RulerLabel(long double value, bool leftRuler);
// Paints both rulers completely (nothing while gBusy is set).
void DrawRulers();
// Draws the grid nodes onto the drawing target (the off-screen bitmap under
// double buffering, else the screen image).
void DrawGrid();
// Draws the zero-point marker of the user coordinates onto the drawing target.
void DrawOriginMarker();

// The selection frame with its grips, drawn with a NOT pen onto the screen
// image (nothing when it is shown already), and its removal.
void DrawSelectionFrameDotted();
void EraseSelectionFrameDotted();
// The grips on the vertices of the single picked object.
void ShowVertexGrips();
void HideVertexGrips();
// The crosshair (or small cross) at drawing-area pixel (x, y), in XOR: the
// caller draws at the old position to erase, at the new one to show, and
// stores the new position in gCrosshairX, gCrosshairY.
void DrawCrosshair(double x, double y);
// Draws or erases (XOR) the reference-point cross while its display is on;
// called in pairs around every change of the reference point.
void ToggleReferencePointMarker();

// Puts the state above back to its start values.
void ResetRedrawState();
