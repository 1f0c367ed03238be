// The renderer frame: DrawObjects paints a range of the object table onto any
// canvas (off-screen bitmap, paint box, printer page or band, metafile,
// previews). It culls by cheap box tests, applies the visibility rules of
// ShouldDrawObject, chooses display or output colours, converts world
// millimetres to target pixels and hands each object to the painter of its
// kind. The state below is shared with the painters; it is valid during one
// DrawObjects call and keeps its values afterwards. It belongs to the thread
// that draws: a full redraw of the screen shared out in horizontal bands
// gives every band thread its own copy.
#pragma once
#include <QImage>
#include <cstdint>
#include <memory>

#include "state/display.h"

namespace platform {
class Canvas;
}

// --- State of the current (or last) call ----------------------------------

// Pen widths in pixels: 0 is the thin pen of construction lines drawn across
// the target, 1..24 the pens of gPenWidths at the current units per pixel.
inline thread_local int32_t gPenPixelWidths[25] = {};
// World units (millimetres) per pixel, and the size of the target in pixels.
inline thread_local double gRenderUnitsPerPixel = 0.0;
inline thread_local int32_t gRenderTargetWidth = 0;
inline thread_local int32_t gRenderTargetHeight = 0;
// 24-bit work bitmap the size of the target, for blending transparent fills;
// it exists only during a call (and only when a transparent fill may come).
inline thread_local std::unique_ptr<QImage> gRenderBlendBitmap;
// Nesting depth of the groups met so far in the walk, and whether the current
// outermost group is shown.
inline thread_local int32_t gRenderGroupDepth = 0;
inline thread_local bool gRenderGroupShown = false;

// Work values filled for each object before its painter runs.
inline thread_local float gObjHatchAngle = 0.0f;
inline thread_local int16_t gObjTexture = 0;          // texture number, 0 = none
inline thread_local uint8_t gObjTextureSize = 0;      // percent
inline thread_local int16_t gObjTextureValue = 0;     // rotation in degrees
inline thread_local uint8_t gObjSplineMode = 0;
inline thread_local uint8_t gGradientHls = 0;
inline thread_local uint8_t gGradientCounterClockwise = 0;
inline thread_local double gDimensionScale = 0.0;     // scale of the dimension's layer
inline thread_local double gDimensionPenWidth = 0.0;  // millimetres
inline thread_local double gDimensionTextOffsetX = 0.0;  // pixels
inline thread_local double gDimensionTextOffsetY = 0.0;

// --- Switches read by the renderer (bytes, 1 = on) ----------------------------

// Objects are being erased: lines are painted white on the screen targets.
inline uint8_t gEraseObjects = 0;
// Only selected objects are painted (clipboard copy, symbol writing).
inline uint8_t gDrawSelectedOnly = 0;
// Only selected objects are printed.
inline uint8_t gPrintSelectedOnly = 0;
// The running export takes only the active layer, or only the active sub-layer.
inline uint8_t gExportLayerOnly = 0;
inline uint8_t gExportSubLayerOnly = 0;
// Pens are at least 3 pixels wide (raster printing optimised for PDF).
inline uint8_t gPdfPenMinimum = 0;
// Parallelogram blits are available.
inline uint8_t gPlatformNT = 1;
// The main window's hatch catalogue paints an item (dash lengths are pixels then).
inline uint8_t gDrawingHatchCatalogue = 0;
// Threads a full redraw of the off-screen bitmap may share its horizontal
// bands out to: 0 takes the hardware threads (at most 8), 1 draws on the
// calling thread alone. Small drawings are always drawn on one thread.
inline int32_t gRenderThreads = 0;
// Views with fewer entries than this are drawn on one thread, where starting
// the others costs more than they save. Tests lower it.
inline int32_t gRenderBandMinEntries = 20000;
// The bands the last DrawObjects call was drawn in (1: on one thread).
inline int32_t gRenderBandsUsed = 1;

// --- Targets ---------------------------------------------------------------

// The canvases the renderer tells apart. The main window (and printing, the
// exports, the previews) set these while their canvases exist; any other
// canvas is an ordinary target.
inline platform::Canvas* gOffscreenCanvas = nullptr;      // the off-screen bitmap
inline platform::Canvas* gPaintBoxCanvas = nullptr;       // the paint box Zeichenflaeche
inline platform::Canvas* gSecondBufferCanvas = nullptr;   // the second buffer bitmap
inline platform::Canvas* gVorschauimageCanvas = nullptr;  // picture component Vorschauimage
inline platform::Canvas* gSymbolimageCanvas = nullptr;    // picture component Symbolimage
inline platform::Canvas* gPMultiImage1Canvas = nullptr;   // image export and print band bitmap
inline platform::Canvas* gPrinterCanvas = nullptr;        // the printer page
inline platform::Canvas* gMetafileCanvas = nullptr;       // the WMF export's metafile

// True on the two screen targets (off-screen bitmap and paint box).
bool IsScreenTarget(const platform::Canvas* canvas);
bool IsPrinterTarget(const platform::Canvas* canvas);

// The pen index clamped into the pen tables (0..24).
int ClampPenIndex(int pen);

// Fills gPenPixelWidths for unitsPerPixel: pen i is Round(width / 10000 /
// unitsPerPixel) pixels, pen 0 is 1; with gPdfPenMinimum every pen is at least 3.
void ComputePenPixelWidths(double unitsPerPixel);

// --- Box tests (pixel doubles; every comparison includes the edges) ----------

// False when both end points lie beyond the same edge of the rectangle.
bool SegmentBoxInClip(double x1, double y1, double x2, double y2, int32_t left, int32_t top,
                      int32_t right, int32_t bottom);
// The same test for a group's extents against (0, 0, target width, target height).
bool GroupBoxInTarget(double x1, double y1, double x2, double y2, int32_t width, int32_t height);
// False when the square of the larger radius around the centre lies beyond an edge.
bool ArcBoxInClip(double cx, double cy, double r1, double r2, int32_t left, int32_t top,
                  int32_t right, int32_t bottom);
// Points 1..count of gPointX/gPointY (at least point 1): true at the first
// point inside, else true when points lie on both sides vertically or horizontally.
bool PointListInClip(int count, int32_t left, int32_t top, int32_t right, int32_t bottom);
// False when all four points lie beyond the same edge.
bool BezierBoxInClip(const double x[4], const double y[4], int32_t left, int32_t top, int32_t right,
                     int32_t bottom);

// --- Entry points ---------------------------------------------------------

// Paints objects first..last (0 and gObjectCount for the whole drawing) onto
// the canvas. World point (x, y) becomes pixel ((x - originX) / unitsPerPixel,
// (y - originY) / unitsPerPixel). Objects whose box misses the clip rectangle
// are skipped (lines not on the printer); drawingScale serves dimensions on
// layers without a scale of their own. A failing object is left out silently.
void DrawObjects(platform::Canvas& canvas, int32_t first, int32_t last, int32_t originX, int32_t originY,
                 int32_t targetWidth, int32_t targetHeight, int32_t clipLeft, int32_t clipTop,
                 int32_t clipRight, int32_t clipBottom, double unitsPerPixel, double drawingScale);

// Whether the object is painted on this canvas: it exists in the current undo
// step, passes the selected-only and export scopes, lies outside hidden
// groups, on a shown layer and sub-layer, and its kind is switched on; a
// selected object always is while a selection is present. Sets layer to the
// object's layer when it reads it. Counts group depth across calls in table order.
bool ShouldDrawObject(int32_t object, const platform::Canvas* canvas, uint8_t& layer);
// Whether ShouldDrawObject refuses the object whatever group it lies in, on
// a target that is not limited to the selection or an exported layer (the
// screen): it does not exist in the current step, or it is no group marker,
// no selection shows it and its layer, sub-layer or kind is hidden.
bool RefusedWhateverTheGroup(int32_t object);

// Puts the renderer state, its switches and the target canvases back to their
// start values.
void ResetRenderer();
