// The snap engine: turns a pointer position into the position a tool takes as
// its input point (the nearest end point, midpoint, centre, quadrant point,
// edge point, sheet border, grid node ... within the snap radius), bent onto
// the angle grid and, for the wall tool, onto the masonry module. It also
// holds the switches it reads (set by the snap buttons, the settings and the
// dialogs) and its work values.
#pragma once
#include <cstdint>

// Snapping on, and the radius in pixels.
inline uint8_t gSnapEnabled = 1;
inline int8_t gSnapRadius = 5;
// What is snapped to (the snap buttons of the main window).
inline uint8_t gSnapEndPoints = 0;
inline uint8_t gSnapMidPoints = 0;
inline uint8_t gSnapQuadrantPoints = 0;
inline uint8_t gSnapLineLine = 0;
inline uint8_t gSnapLineCircle = 0;
inline uint8_t gSnapCircleCircle = 0;
inline uint8_t gSnapLinePolygonEdge = 0;
inline uint8_t gSnapPolygonEdges = 0;
inline uint8_t gSnapOnEdges = 0;
// Where is snapped: the active sub-layer, the shown sub-layers of the active
// layer, all shown layers.
inline uint8_t gSnapScopeActiveSubLayer = 1;
inline uint8_t gSnapScopeActiveLayer = 1;
inline uint8_t gSnapScopeAllLayers = 1;
// The grid is on (drawn and snapped to), and the angle grid.
inline uint8_t gSnapToGrid = 0;
inline uint8_t gAngleGridOn = 0;
inline float gAngleGridStep = 15.0f;

// Writes the snapped position of the pointer at (x, y) (whole pixels of the
// drawing area) into outX/outY (pixels with fractions); (x, y) itself when
// snapping is off or nothing is in reach, then bent by the angle grid and the
// masonry module where they apply. Sets gSnapped and the per-object
// snap-candidate flags.
void SnapPoint(int x, int y, double& outX, double& outY);

// The grid (world units) and its turn in degrees (0: an unrotated grid).
inline double gGridSpacingX = 10.0;
inline double gGridSpacingY = 10.0;
inline double gGridOriginX = 0.0;
inline double gGridOriginY = 0.0;
inline float gGridAngle = 0.0f;
// The grid spacings are sheet millimetres rather than real sizes.
inline uint8_t gGridFixedSize = 0;
// The angle grid also bends snapped points; distances along it are rounded
// to the grid spacing.
inline uint8_t gAngleGridOnSnapped = 0;
inline uint8_t gLengthGridOn = 0;
// The angle grid also applies while the grid is on (and then without the
// length rounding).
inline uint8_t gAngleGridWithGrid = 0;

// Spacing of the ruler ticks in pixels, set by the ruler painter; while the
// rulers are shown the pointer is rounded to a tenth of it (ticks start at
// the user origin).
inline double gRulerTickSpacing = 10.0;

// The item of the main window's radio group "Mauer-Nennmaß" (Richtmas):
// 0 "Außen", 1 "Innen", 2 "Anbau", 3 "ohne". The wall tool's second point
// follows the masonry module for the first three.
inline int32_t gRichtmasItemIndex = 3;

// ---------------------------------------------------------------------------
// Result and work values

// 1 after a call that took a candidate.
inline uint8_t gSnapped = 0;
// Distance of the best candidate so far (1e7: none); pixels, world units
// while the intersection passes run.
inline double gSnapBestDistance = 1e7;
// gSnapRadius * gZoom.
inline double gSnapRadiusWorld = 0.0;
// Screen position of the mouse when the call began (the intersection passes
// give up once it has moved on).
inline int32_t gSnapStartCursorX = 0;
inline int32_t gSnapStartCursorY = 0;
// The search window: the pointer's world position +- gSnapRadiusWorld.
inline double gSnapWindowXMin = 0.0;
inline double gSnapWindowXMax = 0.0;
inline double gSnapWindowYMin = 0.0;
inline double gSnapWindowYMax = 0.0;
// The line of the last line edge that was taken and the foot point on it
// (pixels); kept across calls for the angle grid.
inline double gSnapEdgeX1 = 0.0;
inline double gSnapEdgeY1 = 0.0;
inline double gSnapEdgeX2 = 0.0;
inline double gSnapEdgeY2 = 0.0;
inline double gSnapEdgeFootX = 0.0;
inline double gSnapEdgeFootY = 0.0;
// The angle grid started from the remembered foot point.
inline uint8_t gSnapOnEdge = 0;

// Point 1 of the line or area tool (pixels): the base of the angle grid while
// points 3 and 4 of the arc tools are taken.
inline double gSnapAnchorX = 0.0;
inline double gSnapAnchorY = 0.0;

// The last intersection the intersection passes computed (world).
inline double gIntersectionX = 0.0;
inline double gIntersectionY = 0.0;

// ---------------------------------------------------------------------------
// Parts of the engine used by the intersection passes and the tools

// Whether object i takes part in snapping at all: its kind, its existence,
// the snap scope of its layer and sub-layer and the display switches.
bool IsSnappable(int32_t i);
// Coarse test of a segment (world) against the search window: false only when
// both ends lie beyond the same side.
bool SegmentTouchesSearchWindow(double x1, double y1, double x2, double y2);
// Whether the world point (px, py) lies within the ring of the arc about
// (cx, cy) with radii r1, r2, widened by gSnapRadiusWorld on both sides.
bool CursorNearArcRing(double cx, double cy, double r1, double r2, double px, double py);

// The intersection passes: intersections among lines and arcs, and with
// polygon edges, near the pointer (cursorX, cursorY world). They write X, Y
// (pixels) when they take a candidate, with gSnapBestDistance in world units.
void SnapToLineArcIntersections(double& X, double& Y, double cursorX, double cursorY);
void SnapToPolygonEdgeIntersections(double& X, double& Y, double cursorX, double cursorY);

// Puts the work values above back to their start values (the switches stay).
void ResetSnapState();
