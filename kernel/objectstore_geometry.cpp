// Reading and replacing the geometry of lines, arcs, Bézier curves and the
// polygon-like kinds. World coordinates in and out; nothing is converted from
// or to screen pixels here. An object of a kind the routine is not made for
// leaves the outputs and the record alone.
#include <cmath>

#include "kernel/spatialindex.h"
#include "kernel/objectstore.h"

namespace {

// Each routine turns an object number into its pooled record through the kind table and the record
// index, then copies fields between that record and its arguments. The number indexes these tables
// directly, so it must be a valid one. Some results travel in shared globals instead of
// parameters: line ends, colour and background are left there by getters, and polygon points pass
// through point buffers that count from 1 while the records count from 0. Setters that reshape an
// object store the new values first and then call NoteObjectGeometryChanged.
TLineRecord* LineAt(int32_t i) {
  return IsLineKind(gObjectKind[i]) ? gLinePool.Find(gRecordIndex[i]) : nullptr;
}
tbogendaten* ArcAt(int32_t i) {
  return gObjectKind[i] == kKindArc ? gArcPool.Find(gRecordIndex[i]) : nullptr;
}
Tbezierdaten* CurveAt(int32_t i) {
  return gObjectKind[i] == kKindBezier ? gBezierPool.Find(gRecordIndex[i]) : nullptr;
}
Tpolygondaten* PolygonRecord(int32_t i) {
  return IsPolygonKind(gObjectKind[i]) ? gPolygonPool.Find(gRecordIndex[i]) : nullptr;
}

// Copies the points of a polygon-like record into a point buffer (1-based).
// The buffers hold every count a record can have.
uint16_t CopyPoints(const Tpolygondaten& r, double* xs, double* ys) {
  const uint16_t count = r.PointCount;
  // The shorter of the two vectors decides, so a point is copied as a pair or zeroed as a pair.
  // With PointCount 5, six X and four Y values, points 1 to 4 are copied and point 5 comes out as
  // (0, 0).
  const std::size_t stored = std::min(r.X.size(), r.Y.size());
  for (std::size_t k = 1; k <= count; ++k) {
    xs[k] = k - 1 < stored ? r.X[k - 1] : 0.0;
    ys[k] = k - 1 < stored ? r.Y[k - 1] : 0.0;
  }
  return count;
}

}  // namespace

void GetLinePoints(int32_t i, double& x1, double& y1, double& x2, double& y2) {
  if (gObjectKind[i] == kKindPolygon) {
    Tpolygondaten* r = PolygonRecord(i);
    // The edge number comes from shared state, so it must be set for this polygon before the call.
    // With four points, edges 1 to 3 give coordinates, while 0 and 4 return before any output is
    // written.
    const std::size_t k = gPickedPolygonEdge;
    // The edge runs from point k to point k + 1; an edge past the last point
    // names nothing.
    if (!r || k < 1 || k >= r->PointCount || k >= r->X.size() || k >= r->Y.size()) return;
    x1 = r->X[k - 1];
    y1 = r->Y[k - 1];
    x2 = r->X[k];
    y2 = r->Y[k];
    return;
  }
  if (TLineRecord* r = LineAt(i)) {
    x1 = r->X1;
    y1 = r->Y1;
    x2 = r->X2;
    y2 = r->Y2;
    gObjLineStart = r->LineStart;
    gObjLineEnd = r->LineEnd;
  }
}

void GetLinePoints3D(int32_t i, double& x1, double& y1, double& z1, double& x2, double& y2,
                     double& z2) {
  TLineRecord* r = LineAt(i);
  if (!r) return;
  x1 = r->X1;
  y1 = r->Y1;
  x2 = r->X2;
  y2 = r->Y2;
  z1 = r->Z1;
  z2 = r->Z2;
  // One missing height drops both. NaN has to be caught here because it compares false in both
  // range tests below and would pass through them.
  if (std::isnan(z1) || std::isnan(z2)) {
    z1 = 0.0;
    z2 = 0.0;
  } else {
    // Values next to nothing and absurdly large ones are noise of the importers.
    for (double* z : {&z1, &z2}) {
      // Both tests go by magnitude and treat each end alone: 0.000004 and -200000000 become 0, 250
      // stays. Only the caller's copies change, the record keeps its values.
      if (std::fabs(*z) < 0.00001) *z = 0.0;
      if (std::fabs(*z) > 100000000.0) *z = 0.0;
    }
  }
  gObjLineStart = r->LineStart;
  gObjLineEnd = r->LineEnd;
}

void SetLinePoints(int32_t i, double x1, double y1, double x2, double y2) {
  // Z1 and Z2 are not touched, so a line keeps its heights when its ends move in the plane.
  if (TLineRecord* r = LineAt(i)) {
    r->X1 = x1;
    r->Y1 = y1;
    r->X2 = x2;
    r->Y2 = y2;
    NoteObjectGeometryChanged(i);
  }
}

void SetLineEnds(int32_t i, uint8_t lineStart, uint8_t lineEnd) {
  if (TLineRecord* r = LineAt(i)) {
    r->LineStart = lineStart;
    r->LineEnd = lineEnd;
  }
}

void GetArcData(int32_t i, double& centreX, double& centreY, double& radius1, double& radius2,
                float& startAngle, float& endAngle, float& rotation) {
  if (tbogendaten* r = ArcAt(i)) {
    centreX = r->CentreX;
    centreY = r->CentreY;
    radius1 = r->Radius1;
    radius2 = r->Radius2;
    startAngle = r->StartAngle;
    endAngle = r->EndAngle;
    rotation = r->Rotation;
  }
}

void GetArcRotation(int32_t i, float& rotation) {
  if (tbogendaten* r = ArcAt(i)) rotation = r->Rotation;
}

void SetArcData(int32_t i, double centreX, double centreY, double radius1, double radius2,
                float startAngle, float endAngle, float rotation) {
  tbogendaten* r = ArcAt(i);
  if (!r) return;
  NormaliseArcAngles(startAngle, endAngle);
  r->CentreX = centreX;
  r->CentreY = centreY;
  // Radii are stored by magnitude, so -3 is kept as 3.
  r->Radius1 = std::fabs(radius1);
  r->Radius2 = std::fabs(radius2);
  r->StartAngle = startAngle;
  r->EndAngle = endAngle;
  r->Rotation = rotation;
  NoteObjectGeometryChanged(i);
}

void SetArcAngles(int32_t i, float startAngle, float endAngle, float rotation) {
  if (tbogendaten* r = ArcAt(i)) {
    r->StartAngle = startAngle;
    r->EndAngle = endAngle;
    r->Rotation = rotation;
  }
}

void GetBezierPoints(int32_t i, double& x1, double& y1, double& x2, double& y2, double& x3,
                     double& y3, double& x4, double& y4) {
  if (Tbezierdaten* r = CurveAt(i)) {
    x1 = r->X1;
    y1 = r->Y1;
    x2 = r->X2;
    y2 = r->Y2;
    x3 = r->X3;
    y3 = r->Y3;
    x4 = r->X4;
    y4 = r->Y4;
  }
}

void SetBezierPoints(int32_t i, double x1, double y1, double x2, double y2, double x3, double y3,
                     double x4, double y4) {
  if (Tbezierdaten* r = CurveAt(i)) {
    r->X1 = x1;
    r->Y1 = y1;
    r->X2 = x2;
    r->Y2 = y2;
    r->X3 = x3;
    r->Y3 = y3;
    r->X4 = x4;
    r->Y4 = y4;
    NoteObjectGeometryChanged(i);
  }
}

void PolygonToPointBuffer(int32_t i, uint16_t& count) {
  if (Tpolygondaten* r = PolygonRecord(i)) {
    count = CopyPoints(*r, gPointX, gPointY);
    gObjBackground = r->Background;
    gObjBackgroundColour = r->BackgroundColour;
  }
}

void PolygonToPointBufferWithColour(int32_t i, uint16_t& count) {
  if (Tpolygondaten* r = PolygonRecord(i)) {
    count = CopyPoints(*r, gPointX, gPointY);
    gObjColour = r->Colour;
  }
}

// Fills the second buffer pair, so points already in gPointX and gPointY survive. The colour has
// no second place: it overwrites what PolygonToPointBufferWithColour left in gObjColour.
void PolygonToSecondPointBuffer(int32_t i, uint16_t& count) {
  if (Tpolygondaten* r = PolygonRecord(i)) {
    count = CopyPoints(*r, gSecondPointX, gSecondPointY);
    gObjColour = r->Colour;
  }
}

void GetPolygonSecondCount(int32_t i, uint16_t& count) {
  if (Tpolygondaten* r = PolygonRecord(i)) count = r->OutlineCount;
}

void SetPolygonPoints(int32_t i, uint16_t n) {
  Tpolygondaten* r = PolygonRecord(i);
  if (!r) return;
  // The new vectors are built apart from the record, so a failed allocation leaves the old points
  // whole. They are one longer than n: for n = 3, buffer entries 1 to 3 land at 0 to 2 and entry 3
  // stays 0.
  std::vector<double> xs(static_cast<std::size_t>(n) + 1, 0.0);
  std::vector<double> ys(static_cast<std::size_t>(n) + 1, 0.0);
  // k is wider than n, since a 16-bit counter could never pass n = 65535.
  for (std::size_t k = 1; k <= n; ++k) {
    xs[k - 1] = gPointX[k];
    ys[k - 1] = gPointY[k];
  }
  r->X = std::move(xs);
  r->Y = std::move(ys);
  r->PointCount = n;
  NoteObjectGeometryChanged(i);
}

void SetSplineMode(int32_t i, uint8_t mode) {
  // PolygonRecord also accepts other polygon-like kinds, so the spline kind is tested separately.
  if (gObjectKind[i] != kKindSpline) return;
  if (Tpolygondaten* r = PolygonRecord(i)) {
    r->SplineMode = mode;
    NoteObjectGeometryChanged(i);
  }
}

void GetSplineMode(int32_t i, uint8_t& mode) {
  if (gObjectKind[i] != kKindSpline) return;
  if (Tpolygondaten* r = PolygonRecord(i)) mode = r->SplineMode;
}
