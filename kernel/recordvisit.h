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
