// Record lookup by object number for the attribute, layer, replace,
// duplicate and transfer routines of the editing module: each returns the
// record of object i when i is of the named kinds and its slot holds one,
// else nullptr. Private to the editing sources.
#pragma once
#include <cstdint>

#include "kernel/editing_shared.h"
#include "kernel/objectstore.h"
#include "kernel/recordvisit.h"

namespace editing_records {

// The plain lookups by kind come from the transformation helpers.
using editing::ArcOf;
using editing::BezierOf;
using editing::DimensionOf;
using editing::FlowTextOf;
using editing::LineOf;
using editing::TextOf;

// Polygons and splines (kinds 3 and 5), not gradients.
inline Tpolygondaten* Area(int32_t i) {
  const TObjectKind k = gObjectKind[i];
  return k == kKindPolygon || k == kKindSpline ? gPolygonPool.Find(gRecordIndex[i]) : nullptr;
}
inline Tpolygondaten* Gradient(int32_t i) {
  return gObjectKind[i] == kKindGradient ? gPolygonPool.Find(gRecordIndex[i]) : nullptr;
}

// The shapes that can be filled: polygons, splines, arcs and Bézier curves.
struct TShape {
  int16_t* LineStyle = nullptr;
  uint8_t* Pen = nullptr;
  int32_t* Colour = nullptr;
  TFillBlock* Fill = nullptr;
  explicit operator bool() const { return LineStyle != nullptr; }
};
inline TShape Shape(int32_t i) {
  if (Tpolygondaten* p = Area(i)) return {&p->LineStyle, &p->Pen, &p->Colour, &p->Fill};
  if (tbogendaten* a = ArcOf(i)) return {&a->LineStyle, &a->Pen, &a->Colour, &a->Fill};
  if (Tbezierdaten* b = BezierOf(i)) return {&b->LineStyle, &b->Pen, &b->Colour, &b->Fill};
  return {};
}

// VisitRecord (kernel/recordvisit.h) reaches the record of any kind.
using ::VisitRecord;

constexpr bool IsConstructionStyle(int32_t style) { return style >= 50 && style <= 69; }

}  // namespace editing_records
