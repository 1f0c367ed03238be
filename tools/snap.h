// The snap engine: turns a pointer position into the position a tool takes as
// its input point (the nearest end point, midpoint, centre, quadrant point,
// edge point, sheet border, grid node ... within the snap radius), bent onto
// the angle grid and, for the wall tool, onto the masonry module. The switches
// it reads and its work values are in state/snap.h.
#pragma once
#include <cstdint>
#include <functional>

#include "state/snap.h"

// Writes the snapped position of the pointer at (x, y) (whole pixels of the
// drawing area) into outX/outY (pixels with fractions); (x, y) itself when
// snapping is off or nothing is in reach, then bent by the angle grid and the
// masonry module where they apply. Sets gSnapped and the per-object
// snap-candidate flags.
void SnapPoint(int x, int y, double& outX, double& outY);

// ---------------------------------------------------------------------------
// Parts of the engine used by the intersection passes and the tools

// Whether object i takes part in snapping at all: its kind, its existence,
// the snap scope of its layer and sub-layer and the display switches.
bool IsSnappable(int32_t i);
// Coarse test of a segment (world) against the search window: false only when
// both ends lie beyond the same side.
bool SegmentTouchesSearchWindow(double x1, double y1, double x2, double y2);
// The tests of a segment (world) against the same window: whether its
// carrier line crosses the window's inside (false when both ends lie beyond
// one side; true for level and upright segments that do not), and whether it
// has an end strictly inside or crosses it.
bool SegmentCrossesPickWindow(double x1, double y1, double x2, double y2);
bool SegmentInPickWindow(double x1, double y1, double x2, double y2);
// Whether the world point (px, py) lies within the ring of the arc about
// (cx, cy) with radii r1, r2, widened by gSnapRadiusWorld on both sides.
bool CursorNearArcRing(double cx, double cy, double r1, double r2, double px, double py);

// The intersection passes: intersections among lines and arcs, and with
// polygon edges, near the pointer (cursorX, cursorY world). They write X, Y
// (pixels) when they take a candidate, with gSnapBestDistance in world units.
void SnapToLineArcIntersections(double& X, double& Y, double cursorX, double cursorY);
void SnapToPolygonEdgeIntersections(double& X, double& Y, double cursorX, double cursorY);

// The objects near the pointer, handed from the engine's walk to the
// intersection passes of the same call: the walk enters every snappable line,
// arc and polygon whose box touches the search window, in table order. While
// no list is open, the passes look at the whole table themselves.
void BeginSnapNearList();
void AddSnapNear(int32_t i);
void EndSnapNearList();

// What the intersection passes watch while they work: the millisecond clock
// and the pointer's screen position. A pass ends as soon as the pointer has
// left the snap radius around where the call began, and pauses when its time
// budget is spent; the next call at the same place goes on where it stopped.
struct TSnapWatch {
  std::function<int64_t()> ticks;
  std::function<void(int32_t& x, int32_t& y)> cursor;
};
TSnapWatch& SnapWatch();
// The system's clock and pointer again.
void ResetSnapWatch();
// Milliseconds one intersection pass works in one call at most.
inline constexpr int64_t kIntersectionPassBudgetMs = 20;

// Puts the work values above back to their start values (the switches stay).
void ResetSnapState();
