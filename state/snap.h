// The snap switches (set by the snap buttons, the settings and the dialogs)
// and the snap engine's work values, read by the tools, the kernel's
// picking and the main window.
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
