// The snap engine: turns a pointer position into the nearest snap point, and
// the switches it reads (set by the snap buttons, the settings and the dialogs).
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

// Writes the nearest snap point within the snap radius of (x, y) (whole screen
// pixels) into outX/outY in sub-pixel screen coordinates, or (x, y) unchanged
// when snapping is off or nothing is near.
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
