// Helpers shared by the move, scale, rotate, copy, cut-out and align
// operations: the records of an object by kind, the wall bookkeeping, the
// point helpers every transformation uses, and the copy routines that the
// multiple copies drive over ranges instead of over the whole table.
// Internal to the editing modules.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "state/walls.h"
#include "kernel/objectstore.h"

namespace editing {

// The record of object i when its kind uses that pool and the slot holds one.
inline TLineRecord* LineOf(int32_t i) {
  return IsLineKind(gObjectKind[i]) ? gLinePool.Find(gRecordIndex[i]) : nullptr;
}
inline tbogendaten* ArcOf(int32_t i) {
  return gObjectKind[i] == kKindArc ? gArcPool.Find(gRecordIndex[i]) : nullptr;
}
inline Tpolygondaten* PolygonOf(int32_t i) {
  return IsPolygonKind(gObjectKind[i]) ? gPolygonPool.Find(gRecordIndex[i]) : nullptr;
}
inline Tbezierdaten* BezierOf(int32_t i) {
  return gObjectKind[i] == kKindBezier ? gBezierPool.Find(gRecordIndex[i]) : nullptr;
}
inline tmessdaten* DimensionOf(int32_t i) {
  return gObjectKind[i] == kKindDimension ? gDimensionPool.Find(gRecordIndex[i]) : nullptr;
}
inline tgruppendaten* GroupOf(int32_t i) {
  return gObjectKind[i] == kKindGroupBegin ? gGroupPool.Find(gRecordIndex[i]) : nullptr;
}
inline Ttextdaten* TextOf(int32_t i) {
  return gObjectKind[i] == kKindText ? gTextPool.Find(gRecordIndex[i]) : nullptr;
}
inline Tfliestextdaten* FlowTextOf(int32_t i) {
  return gObjectKind[i] == kKindFlowText ? gFlowTextPool.Find(gRecordIndex[i]) : nullptr;
}
inline TRasterRecord* RasterOf(int32_t i) {
  const TObjectKind k = gObjectKind[i];
  return k == kKindRaster || k == kKindFill ? gRasterPool.Find(gRecordIndex[i]) : nullptr;
}
inline TMetafileRecord* MetafileOf(int32_t i) {
  return gObjectKind[i] == kKindMetafile ? gMetafilePool.Find(gRecordIndex[i]) : nullptr;
}

// A wall outline line (kind 11) changed: its layer's walls are merged again
// at the next full redraw, unless wall merging itself makes the change.
inline void MarkWallChanged(int32_t i) {
  if (gObjectKind[i] != kKindWallOutline || gWallMergeRunning != 0) return;
  gWallRecalcPending = 1;
  if (const TLineRecord* r = LineOf(i))
    if (r->Layer >= 1 && r->Layer <= 64) gWallsChanged[r->Layer] = 1;
}

// Line styles 50..69 are construction lines.
inline bool IsConstructionStyle(int16_t style) { return style >= 50 && style < 70; }

// Applies f(x, y) to every point of object i that follows the object as a
// whole under a transformation: both end points of lines, the three corners
// of raster images, fills and metafiles, the four control points of Bézier
// curves and every point of polygons, splines and gradient areas. Returns
// false for the other kinds, which each operation treats by its own rules.
template <typename F>
bool ForEachShapePoint(int32_t i, F&& f) {
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) {
    if (TLineRecord* r = LineOf(i)) {
      f(r->X1, r->Y1);
      f(r->X2, r->Y2);
    }
    return true;
  }
  if (IsPolygonKind(kind)) {
    if (Tpolygondaten* r = PolygonOf(i)) {
      const std::size_t n = std::min<std::size_t>({r->PointCount, r->X.size(), r->Y.size()});
      for (std::size_t k = 0; k < n; ++k) f(r->X[k], r->Y[k]);
    }
    return true;
  }
  switch (kind) {
    case kKindBezier:
      if (Tbezierdaten* r = BezierOf(i)) {
        f(r->X1, r->Y1);
        f(r->X2, r->Y2);
        f(r->X3, r->Y3);
        f(r->X4, r->Y4);
      }
      return true;
    case kKindRaster:
    case kKindFill:
      if (TRasterRecord* r = RasterOf(i)) {
        f(r->P1X, r->P1Y);
        f(r->P2X, r->P2Y);
        f(r->P3X, r->P3Y);
      }
      return true;
    case kKindMetafile:
      if (TMetafileRecord* r = MetafileOf(i)) {
        f(r->P1X, r->P1Y);
        f(r->P2X, r->P2Y);
        f(r->P3X, r->P3Y);
      }
      return true;
    default:
      return false;
  }
}

// Translates a dimension the way a move does: definition points 1 to 3,
// point 4 unless DimKind is 10 (an angle dimension keeps a size there), and
// the manual text position unless it is (0, 0), automatic placement.
inline void MoveDimension(tmessdaten& r, double dx, double dy) {
  r.X1 += dx, r.Y1 += dy;
  r.X2 += dx, r.Y2 += dy;
  r.X3 += dx, r.Y3 += dy;
  if (r.DimKind != 10) r.X4 += dx, r.Y4 += dy;
  if (r.TextX != 0.0 || r.TextY != 0.0) r.TextX += dx, r.TextY += dy;
}

// Moves object i whole by (dx, dy) with the move's rules, leaving out
// construction lines and arcs unless moveConstruction; group ends carry nothing.
void MoveObject(int32_t i, double dx, double dy, bool moveConstruction);

// --- Copies (editing_copy.cpp)

// Appends an exact copy of object i (its whole record) after object
// gObjectCount; the caller stamps it. True when a copy was made.
bool CopyObject(int32_t i);
// The selected objects among 1..gObjectCount, in table order.
std::vector<int32_t> SelectedObjects();
// Appends a copy of each listed object (ascending numbers, all at most
// gObjectCount), deselects the sources, selects and stamps the copies. The
// copies are the objects first..last that it returns (first > last: none).
struct TCopyRange {
  int32_t first = 1;
  int32_t last = 0;
};
TCopyRange DuplicateObjects(const std::vector<int32_t>& sources);
// The same for the objects first..last.
TCopyRange DuplicateRange(TCopyRange range);
// MoveSelection for a selection that is exactly the objects of the range:
// moves them and the marking rectangle, without a walk over the table.
void MoveRange(TCopyRange range, double dx, double dy);
// RotateSelection (hatches unturned, grips left alone) for a selection that
// is exactly the objects of the range, without a walk over the table.
void RotateRange(TCopyRange range, double cx, double cy, double angle);

}  // namespace editing
