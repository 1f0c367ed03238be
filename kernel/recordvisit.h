// Calls a function with the record of an object, whatever its kind: for the
// routines that read or set what every record has (layer, sub-layer).
#pragma once
#include <cstdint>

#include "kernel/objectstore.h"

namespace record_visit {

template <typename Rec, typename F>
bool ApplyTo(RecordPool<Rec>& pool, int32_t slot, F& f) {
  if (Rec* r = pool.Find(slot)) {
    f(*r);
    return true;
  }
  return false;
}

}  // namespace record_visit

// Calls f with the record of object i; false when the object has none
// (group ends, unused codes, empty slots).
template <typename F>
bool VisitRecord(int32_t i, F&& f) {
  using record_visit::ApplyTo;
  const int32_t slot = gRecordIndex[i];
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) return ApplyTo(gLinePool, slot, f);
  if (IsPolygonKind(kind)) return ApplyTo(gPolygonPool, slot, f);
  switch (kind) {
    case kKindArc: return ApplyTo(gArcPool, slot, f);
    case kKindBezier: return ApplyTo(gBezierPool, slot, f);
    case kKindDimension: return ApplyTo(gDimensionPool, slot, f);
    case kKindGroupBegin: return ApplyTo(gGroupPool, slot, f);
    case kKindText: return ApplyTo(gTextPool, slot, f);
    case kKindFlowText: return ApplyTo(gFlowTextPool, slot, f);
    case kKindRaster:
    case kKindFill: return ApplyTo(gRasterPool, slot, f);
    case kKindMetafile: return ApplyTo(gMetafilePool, slot, f);
    default: return false;
  }
}

// The record pools by number, for walks that keep something for each record
// (entries may share one): 0 lines, 1 polygons, splines and gradient areas,
// 2 arcs, 3 Bézier curves, 4 dimensions, 5 group begins, 6 texts, 7 flow
// texts, 8 raster images and fills, 9 metafiles.
inline constexpr int kRecordPoolCount = 10;

// The pool that holds a kind's records; -1 for a kind without records.
inline int RecordPoolOf(TObjectKind kind) {
  if (IsLineKind(kind)) return 0;
  if (IsPolygonKind(kind)) return 1;
  switch (kind) {
    case kKindArc: return 2;
    case kKindBezier: return 3;
    case kKindDimension: return 4;
    case kKindGroupBegin: return 5;
    case kKindText: return 6;
    case kKindFlowText: return 7;
    case kKindRaster:
    case kKindFill: return 8;
    case kKindMetafile: return 9;
    default: return -1;
  }
}

// The capacity of pool 0..kRecordPoolCount - 1.
inline int32_t RecordPoolCapacity(int pool) {
  switch (pool) {
    case 0: return gLinePool.Capacity();
    case 1: return gPolygonPool.Capacity();
    case 2: return gArcPool.Capacity();
    case 3: return gBezierPool.Capacity();
    case 4: return gDimensionPool.Capacity();
    case 5: return gGroupPool.Capacity();
    case 6: return gTextPool.Capacity();
    case 7: return gFlowTextPool.Capacity();
    case 8: return gRasterPool.Capacity();
    default: return gMetafilePool.Capacity();
  }
}
