// Construction lines ("Hilfslinien", line styles 50..69) as the queries see
// them: a line of an infinite construction style (60..69) has no ends of its
// own and counts with the stretch that crosses the drawing area.
#pragma once
#include <cstdint>

// Left by ExtendAuxiliaryLineToView for the line it was given: 1 when its
// style is a construction style (50..69), and 1 when it is an infinite one (60..69).
inline uint8_t gLineIsConstruction = 0;
inline uint8_t gLineIsInfinite = 0;
// 1 while the main window zooms to all objects: infinite construction lines
// then keep their stored points, so that they do not widen the zoom.
inline uint8_t gZoomingToAllObjects = 0;

// Object number and its two end points (world, in and out). An infinite
// construction line gets the points where it meets the borders of the drawing
// area and sets gInfiniteLineInSelection; every other line is left unchanged.
void ExtendAuxiliaryLineToView(int32_t object, double& x1, double& y1, double& x2, double& y2);
// The stored end points of line object, stretched as above.
void GetViewLinePoints(int32_t object, double& x1, double& y1, double& x2, double& y2);
