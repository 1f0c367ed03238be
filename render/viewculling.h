// Culling of the full draw: a view that shows part of a large drawing visits
// only the objects that can paint on it.
#pragma once
#include <cstdint>
#include <vector>

// The pixels around an object's box at the view's scale (ObjectReachBox)
// within which it paints all it paints on a target drawn at that scale: the
// margin the culling gives every object, the widest pen included.
double CullingMarginPixels();

// The entries first..lastEntry a draw onto a target of width x height pixels
// with the world point (originX, originY) at its top left corner and
// unitsPerPixel world units per pixel, drawn at drawingScale (the scale
// dimensions without one of their layer write their values at), must visit,
// ascending: the objects
// whose box comes within the widest pen of the target, closed shapes that
// come near it, every object without a box and the group markers. False when
// the whole range is to be walked (a small drawing, or a scale that gives no
// box).
bool EntriesNearTarget(double originX, double originY, double unitsPerPixel, double drawingScale,
                       int32_t width, int32_t height, int32_t first, int32_t lastEntry,
                       std::vector<int32_t>& order);
// Whether such a target holds most of the drawing: nine tenths or more of
// the smallest box that holds every box the spatial index holds in world
// units (every object's but the dimensions' and flow texts', which grow by
// pixels) lie on it or within the margin of the widest pen that the culling
// gives it. So it is for the save's preview of a drawing on its sheet, even
// where some of its texts and dimensions reach past the sheet's edges. A walk
// over the whole table then paints what a walk over the culling's list would
// (the painters leave out what misses the target), without the query, which
// looks at every box to leave out a few objects. False when the drawing is
// too small for the index.
bool TargetHoldsMostWorldBoxes(double originX, double originY, double unitsPerPixel, int32_t width,
                               int32_t height);
