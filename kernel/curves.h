// The curve engine: turns up to 1000 points of the first point buffer into a
// polyline of curve points, either as the B-spline of order 3 that the points
// control (Bézier objects and splines in control-point mode) or as the natural
// cubic spline through them. Besides painting curves it is the curve
// evaluator of the whole program: the kernel's picking, extents and area
// selection set gCurvePointsOnly and read the points it leaves.
//
// Painting is not done here yet: every call computes the points only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/objectstore.h"

namespace platform {
class Canvas;
}

// At most this many input points are used: every point the point buffer can
// hold (the engine writes one more, a copy of the last).
inline constexpr int kCurveInputLimit = kPointBufferSize - 1;

// The curve output list: points 1..gCurvePointCount (1-based), in the units
// of the input points (screen pixels or world millimetres). It holds every
// sample the engine can take (at least two per input point) and the end point.
inline constexpr int32_t kCurvePointCapacity = 2 * kCurveInputLimit + 4;
inline double gCurvePointX[kCurvePointCapacity + 1];
inline double gCurvePointY[kCurvePointCapacity + 1];
inline int32_t gCurvePointCount = 0;
// 1 while a caller only wants the points: nothing is painted.
inline uint8_t gCurvePointsOnly = 0;
// Grows by one on every call of the engine.
inline int32_t gCurveEvaluationCount = 0;

// Step-count switches: gFineCurveSteps is 1 normally and 0 while the freehand
// painters draw with the accelerated screen display (one step per point);
// gCurveFullSteps is 1 while the frame cut-out runs (one step per pixel).
inline uint8_t gFineCurveSteps = 1;
inline uint8_t gCurveFullSteps = 0;
// The save option "Splines && Bézierkurven" of exchange exports: 0 only the
// definition points, 1 coarse ("Grob berechnen"), 2 fine ("Genau berechnen").
inline uint8_t gDxfSplineMode = 1;

// Extended-precision values and coefficients of the natural spline.
using TExtendedArray = std::vector<long double>;

// Natural cubic spline with unit parameter spacing through values y0..y(L-1)
// (at least three): four coefficients (a, b, c, d) per segment, segment i
// written as a polynomial in t = s - (i + 1).
void ComputeSplineCoefficients(const TExtendedArray& values, TExtendedArray& coefficients);
// The spline's value at parameter s (0 <= s < number of segments).
long double EvaluateSpline(const TExtendedArray& coefficients, long double s);

// The curve of points 1..n of gPointX/gPointY. order is 3 for every caller;
// mode 0 gives the B-spline of the points, any other value the natural spline
// through them. The curve ends exactly on point n. A filled style (below 0)
// copies the curve back into the first point buffer. The canvas may be null.
void DrawPolylinePrimitive(platform::Canvas* canvas, int n, int order, int16_t pen,
                           int16_t lineStyle, int32_t colour, const std::string& hatchName,
                           uint8_t outline, int32_t fillColour, uint8_t alpha, int mode);
// A spline object's curve: passes everything on unchanged.
void DrawSplineCurve(platform::Canvas* canvas, int n, int order, int16_t pen, int16_t lineStyle,
                     int32_t colour, const std::string& hatchName, uint8_t outline,
                     int32_t fillColour, uint8_t alpha, int mode);
// A Bézier object's curve: the four control points go to points 1..4 of the
// first point buffer, and the curve is their B-spline of order 3.
void DrawBezierCurve(platform::Canvas* canvas, int16_t pen, double x1, double y1, double x2,
                     double y2, double x3, double y3, double x4, double y4, int16_t lineStyle,
                     int32_t colour, const std::string& hatchName, uint8_t outline,
                     int32_t fillColour, uint8_t alpha);

// The call the kernel's queries make: the curve of points 1..n in the given
// mode, with no drawing attributes.
inline void ComputeCurvePoints(int n, int mode) {
  DrawPolylinePrimitive(nullptr, n, 3, 0, 0, 0, std::string(), 0, 0, 0, mode);
}

// Round(min(hypot(dx, dy), 1e15)), or 0 when the distance is no finite
// number: the whole-unit length of one edge of a control polygon, which
// sets the number of curve steps.
int64_t RoundedDistance(double dx, double dy);

// Puts the engine's switches and counters back to their start values.
void ResetCurves();
