// The curve of a DXF spline given by its control points: a B-spline (with
// weights a NURBS) of the file's degree over the file's knot vector,
// clamped or not. The program's own splines are other curves (the spline of
// control points is a quadratic B-spline on uniform knots), so both DXF
// imports pass such a spline on as a spline through points of its true
// curve, close enough together that the program's spline through them
// follows the curve within a small part of its size.
#pragma once
#include <dxflib/dl_entities.h>

#include <vector>

#include "exchange/cadimage.h"

struct DxfSpline {
  int degree = 3;
  bool closed = false;             // flag 1 (or periodic, flag 2)
  std::vector<TCadPoint> control;  // the control points
  std::vector<double> weights;     // one per control point, or none
  std::vector<double> knots;       // the knot vector as the file has it

  // A spline of degree 1, or of two control points, is the polyline of its
  // control points.
  bool Straight() const { return degree <= 1 || control.size() <= 2; }
  // The points to draw the curve through, from its start to its end (a
  // closed curve ends on its start); for a straight one its corners. A
  // knot vector that does not fit the control points and degree (missing,
  // too short, decreasing) is replaced by uniform knots, clamped at both
  // ends, or running on over the first control points for a closed spline.
  std::vector<TCadPoint> CurvePoints() const;
};

// The points of one edge of a hatch's boundary loop (DXF coordinates)
// added to the loop: a polyline with its bulges, a line, a circular or
// elliptic arc, a spline. A polyline edge is a whole loop: one handed over
// when the loop has points already (dxflib hands the hatch's seed points,
// inside points, over so) is left out.
void AppendDxfHatchEdge(std::vector<TCadPoint>& loop, const DL_HatchEdgeData& d);
