// The figures of the line and curve tools: what each phase shows in XOR for
// a cursor position, and the geometry the figures share with the creation of
// the objects (rectangle corners, constrained directions, multiple lines).
// The painters and the track handlers both build their figures here, so a
// figure drawn from the same stored points and cursor is the same figure and
// erases itself.
#include <algorithm>
#include <cmath>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "kernel/curves.h"
#include "kernel/trig.h"
#include "state/settings.h"
#include "state/drawingmodes.h"
#include "tools/linetool.h"
#include "tools/linetool_internal.h"
#include "tools/toolsurface.h"

namespace linetool {

namespace {

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The parallels of a multiple line from point 1 to c (mode 1).
void MultiLineFigure(double cx, double cy, TFigure& f) {
  // Entry 0 of the multiple line is the base line itself. It can be hidden while its parallels
  // still show.
  if (gMultiLineVisible[0]) f.Line(gPoint1X, gPoint1Y, cx, cy);
  float a = 0.0f;
  SegmentAngleUnrotated(a, gPoint1X, gPoint1Y, cx, cy);
  for (int j = 1; j <= 5; ++j) {
    if (!gMultiLineVisible[j]) continue;
    // ParallelOfLine leaves its result in points 3 and 4, so each pass overwrites the one before
    // and the line has to be taken over before the next j.
    ParallelOfLine(j, a, cx, cy);
    f.Line(gPoint3X, gPoint3Y, gPoint4X, gPoint4Y);
  }
}

// The polyline of mode 8 through the vertices and c.
void PolylineFigure(double cx, double cy, TFigure& f) {
  const int n = gPointCount;
  if (n < 1) {
    f.Line(gPoint1X, gPoint1Y, cx, cy);
    return;
  }
  // The vertex buffers count from 1: vertices 1 to n are copied to indexes 0 to n - 1, and the
  // cursor joins the copy as last vertex without touching the buffers.
  std::vector<double> vx(gPointX + 1, gPointX + n + 1), vy(gPointY + 1, gPointY + n + 1);
  vx.push_back(cx);
  vy.push_back(cy);
  if (gMultiLineVisible[0] || !gMultiLine) {
    TFigure::TPolyline base{vx, vy};
    // Two stored vertices and the cursor make the smallest closed shape. With one vertex the
    // closing side would only run back over the single segment.
    if (gMultiplePolygonClosed && n >= 2) {
      base.x.push_back(vx.front());
      base.y.push_back(vy.front());
    }
    f.polylines.push_back(std::move(base));
  }
  if (!gMultiLine) return;
  std::vector<TMultiSegment> lines;
  MultiPolylineLines(vx, vy, gMultiplePolygonClosed != 0, lines);
  for (const TMultiSegment& s : lines)
    if (s.line > 0) f.Line(s.x1, s.y1, s.x2, s.y2);
}

// Mode 25: a segment, the curve through (or defined by) the vertices and c,
// or the multiple spline.
void SplineFigure(double cx, double cy, TFigure& f) {
  const int n = gPointCount;
  if (n < 2) {
    f.Line(gPoint1X, gPoint1Y, cx, cy);
    return;
  }
  if (gMultiLine && n > 2) {
    // A natural cubic spline through the vertices and c, sampled at tenths
    // of the vertex interval, and its parallels through the offset samples.
    TExtendedArray xs, ys;
    for (int k = 1; k <= n; ++k) {
      xs.push_back(gPointX[k]);
      ys.push_back(gPointY[k]);
    }
    xs.push_back(cx);
    ys.push_back(cy);
    TExtendedArray ax, ay;
    ComputeSplineCoefficients(xs, ax);
    ComputeSplineCoefficients(ys, ay);
    std::vector<double> sx, sy;
    // The n vertices and the cursor span n intervals. With n = 3 the loop takes 30 samples at 0.0
    // to 2.9, and the cursor is added afterwards as the exact end.
    for (int step = 0; step < n * 10; ++step) {
      const long double s = step / 10.0L;
      sx.push_back(static_cast<double>(EvaluateSpline(ax, s)));
      sy.push_back(static_cast<double>(EvaluateSpline(ay, s)));
    }
    sx.push_back(cx);
    sy.push_back(cy);
    f.polylines.push_back({sx, sy});
    std::vector<TMultiSegment> lines;
    // Passed as open whatever gMultiplePolygonClosed says. The result mixes the parallels segment
    // by segment, so the loop below gathers each one into its own polyline.
    MultiPolylineLines(sx, sy, false, lines);
    for (int j = 1; j <= 5; ++j) {
      TFigure::TPolyline p;
      for (const TMultiSegment& s : lines) {
        if (s.line != j) continue;
        // Only the first segment gives its start point; every later one starts at the corner where
        // the previous one ended.
        if (p.x.empty()) {
          p.x.push_back(s.x1);
          p.y.push_back(s.y1);
        }
        p.x.push_back(s.x2);
        p.y.push_back(s.y2);
      }
      if (p.x.size() >= 2) f.polylines.push_back(std::move(p));
    }
    return;
  }
  VertexCurveFigure(n, cx, cy, gSplineThroughPoints, f);
}

// Places the corners on a circle about point 1 with the cursor as the first corner. Radius, start
// angle and the angle between corners stay behind in the shared circle and arc variables; six
// corners leave 60 in gArcEndAngle.
void RegularPolygonFigure(double cx, double cy, TFigure& f) {
  const double r = Distance(gPoint1X, gPoint1Y, cx, cy);
  gCircleRadius = gRadius1 = gRadius2 = r;
  float a0 = 0.0f;
  SegmentAngleUnrotated(a0, gPoint1X, gPoint1Y, cx, cy);
  gArcStartAngle = a0;
  // Keeps the division below from meeting a corner count of zero.
  const int corners = std::max<int>(gPolygonCorners, 1);
  gArcEndAngle = 360.0f / corners;
  TFigure::TPolyline p{{cx}, {cy}};
  for (int k = 1; k <= corners; ++k) {
    double x = cx, y = cy;
    // The last pass keeps the cursor position itself, so the outline closes exactly and not on a
    // rounded copy of its first corner.
    if (k < corners) Along(gPoint1X, gPoint1Y, a0 + k * gArcEndAngle, r, x, y);
    p.x.push_back(x);
    p.y.push_back(y);
  }
  f.polylines.push_back(std::move(p));
}

// The circle or arc through points 1, 2 and c (modes 14 and 15). Collinear
// points have no circle: the figure then shows the two markers only.
void ThreePointCircleFigure(double cx, double cy, TFigure& f) {
  f.markers.push_back({gPoint1X, gPoint1Y});
  f.markers.push_back({gPoint2X, gPoint2Y});
  const uint8_t typed = gApplyingTypedInput;
  gApplyingTypedInput = 1;  // the figure is drawn here, not by the circle routine
  const bool circle = CircleThroughThreePoints(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y, cx, cy);
  gApplyingTypedInput = typed;
  // The flag is back at its old value here, so the test sees the caller's state and not the 1 set
  // for the calculation. While typed input is being applied, the markers alone are shown.
  if (!circle || ApplyingTypedPoint()) return;
  const double r = gCircleRadius;
  if (gDrawingMode == kModeCircleThreePoints)
    f.ellipses.push_back({gCircleCentreX, gCircleCentreY, r, r});
  else
    f.arcs.push_back({gCircleCentreX, gCircleCentreY, r, r, gArcStartAngle, gArcRotation, 0.0f});
}

}  // namespace

// Remembers both drawing flags and sets them for the lifetime of the object, so a curve routine
// called in that scope runs in preview, points-only mode and TakeCurvePoints can collect its
// points afterwards.
TPreviewQuality::TPreviewQuality() : previewing_(gPreviewDrawing), pointsOnly_(gCurvePointsOnly) {
  gPreviewDrawing = 1;
  gCurvePointsOnly = 1;
}

// Restores the remembered values instead of zeros, so a nested use leaves the outer setting
// intact.
TPreviewQuality::~TPreviewQuality() {
  gPreviewDrawing = previewing_;
  gCurvePointsOnly = pointsOnly_;
}

// Copies the shared curve buffer, which counts from 1, into the figure. It has to run before
// another curve calculation refills the buffer; fewer than two points add nothing.
void TakeCurvePoints(TFigure& f) {
  TFigure::TPolyline p;
  for (int32_t k = 1; k <= gCurvePointCount; ++k) {
    p.x.push_back(gCurvePointX[k]);
    p.y.push_back(gCurvePointY[k]);
  }
  if (p.x.size() >= 2) f.polylines.push_back(std::move(p));
}

// Adds two polylines: the computed curve, then the control polygon through the four points. Points
// 1 and 4 of the parameters are the ends of the curve, 2 and 3 its control points.
void BezierFigure(TFigure& f, double x1, double y1, double x2, double y2, double x3, double y3,
                  double x4, double y4) {
  {
    // The inner block ends the preview flags as soon as the points are computed.
    TPreviewQuality quality;
    DrawBezierCurve(nullptr, 0, x1, y1, x2, y2, x3, y3, x4, y4, 0, 0, std::string(), 0, 0, 0);
  }
  TakeCurvePoints(f);
  f.polylines.push_back({{x1, x2, x3, x4}, {y1, y2, y3, y4}});
}

// An ellipse entry of the figure carries no rotation, so a turned ellipse is entered as an arc
// from 0 to 360 degrees, which does.
void WholeEllipse(TFigure& f, double cx, double cy, double r1, double r2, float rotation) {
  if (rotation == 0.0f)
    f.ellipses.push_back({cx, cy, r1, r2});
  else
    f.arcs.push_back({cx, cy, r1, r2, 0.0f, 360.0f, rotation});
}

// Puts the cursor in the slot after the last vertex for the calculation. gPointCount is not
// raised, so the next move overwrites the slot; n + 1 must still be a valid index of the buffers.
void VertexCurveFigure(int n, double cx, double cy, uint8_t throughPoints, TFigure& f) {
  gPointX[n + 1] = cx;
  gPointY[n + 1] = cy;
  {
    TPreviewQuality quality;
    ComputeCurvePoints(n + 1, throughPoints);
  }
  TakeCurvePoints(f);
}

// Goes d pixels from x, y in direction a. Pixel y grows downwards, hence the minus: 10 pixels at
// 90 degrees from (100, 100) end at (100, 90). A negative d goes the opposite way.
void Along(double x, double y, float a, double d, double& px, double& py) {
  px = x + d * CosDeg(a);
  py = y - d * SinDeg(a);
}

// Sets the radii so that point 1 is the centre and the cursor a corner of the enclosing rectangle.
// Unrotated, centre (100, 100) and cursor (130, 80) give 30 and 20.
void EllipseRadii(double cx, double cy) {
  const float r = gCoordinateRotation;
  if (r == 0.0f) {
    gRadius1 = std::fabs(cx - gPoint1X);
    gRadius2 = std::fabs(cy - gPoint1Y);
    return;
  }
  double fx = 0.0, fy = 0.0;
  // Crosses the rotated vertical through point 1 with the rotated horizontal through the cursor.
  // The crossing splits the distance into its two axis parts and is left in point 3, overwriting
  // what was there.
  IntersectLines(fx, fy, gPoint1X, gPoint1Y, gPoint1X + 100.0 * SinDeg(r),
                 gPoint1Y + 100.0 * CosDeg(r), cx, cy, cx + 100.0 * SinDeg(r - 90.0f),
                 cy + 100.0 * CosDeg(r - 90.0f));
  gPoint3X = fx;
  gPoint3Y = fy;
  gRadius1 = Distance(cx, cy, fx, fy);
  gRadius2 = Distance(gPoint1X, gPoint1Y, fx, fy);
}

// A layer's own scale wins; zero there, or a layer number outside 1 to 64, falls back to the scale
// of the drawing. MultiLineOffsetPixels divides by the result, so it must be current before
// parallels are built.
void ComputeLineToolScale() {
  double scale = (gCurrentLayer >= 1 && gCurrentLayer <= 64) ? gLayerScale[gCurrentLayer] : 0.0;
  if (scale == 0.0) scale = gDrawingScale;
  gLineToolScale = scale;
}

bool ApplyingTypedPoint() { return gTypedPointApplying != 0 || gApplyingTypedInput != 0; }

// The two guide modes have a fixed direction. Otherwise the direction from point 1 to the cursor
// is rounded to the nearest quarter turn of the rotated axes: with rotation 30, a cursor at 100
// degrees is 70 past the axis and yields 120.
float ConstrainedDirection(int mode, double cx, double cy) {
  const float r = gCoordinateRotation;
  if (mode == kModeGuideHorizontal) return r;
  if (mode == kModeGuideVertical) return r + 90.0f;
  float a = 0.0f;
  SegmentAngleUnrotated(a, gPoint1X, gPoint1Y, cx, cy);
  double t = std::fmod(static_cast<double>(a) - r, 360.0);
  // fmod keeps the sign of its first operand. A cursor at 10 degrees with rotation 30 gives -20,
  // which becomes 340 and so falls to the last return.
  if (t < 0.0) t += 360.0;
  if (t < 45.0) return r;
  if (t < 135.0) return r + 90.0f;
  if (t < 225.0) return r + 180.0f;
  if (t < 315.0) return r + 270.0f;
  return r;
}

// Projects the cursor onto the line through point 1 in direction d. The distance of 100 only
// supplies a second point of that line and does not limit the result.
void FootOnDirection(double cx, double cy, float d, double& fx, double& fy) {
  double ex, ey;
  Along(gPoint1X, gPoint1Y, d, 100.0, ex, ey);
  fx = cx;
  fy = cy;
  PerpendicularFoot(fx, fy, gPoint1X, gPoint1Y, ex, ey, cx, cy);
}

// Finds the two missing corners so that point 1, a, point 2, b runs round the outline. Callers may
// rely on that order but not on which side a lies: unrotated it is level with point 1, while with
// a small rotation it lies nearly below or above it.
void RectangleCorners(double x1, double y1, double x2, double y2, double& ax, double& ay,
                      double& bx, double& by) {
  const float r = gCoordinateRotation;
  if (r == 0.0f) {
    ax = x2, ay = y1, bx = x1, by = y2;
    return;
  }
  auto cross = [](double px, double py, float a, double qx, double qy, float b, double& X,
                  double& Y) {
    IntersectLines(X, Y, px, py, px + 100.0 * SinDeg(a), py + 100.0 * CosDeg(a), qx, qy,
                   qx + 100.0 * SinDeg(b), qy + 100.0 * CosDeg(b));
  };
  cross(x1, y1, r, x2, y2, r - 90.0f, ax, ay);
  cross(x1, y1, r + 90.0f, x2, y2, r + 180.0f, bx, by);
  // Only the rotated case also stores the corners in points 3 and 4; the plain case returns before
  // this.
  gPoint3X = ax;
  gPoint3Y = ay;
  gPoint4X = bx;
  gPoint4Y = by;
}

// Turns a parallel's distance into pixels: distance 30 at scale 2 and zoom 0.25 gives 60. With no
// scale or zoom set the offset is 0, and the parallel falls on the base line.
double MultiLineOffsetPixels(int j) {
  if (gLineToolScale == 0.0 || gZoom == 0.0) return 0.0;
  return gMultiLineDistance[j] / gLineToolScale / gZoom;
}

// Shifts both ends by the same vector at right angles to a, so length and direction stay. For a
// line to the right an offset of 10 moves it 10 pixels up; a negative offset goes to the other
// side. Points 3 and 4 are overwritten.
void ParallelOfLine(int j, float a, double x2, double y2) {
  const double off = MultiLineOffsetPixels(j);
  const double vx = off * CosDeg(a + 90.0f), vy = -off * SinDeg(a + 90.0f);
  gPoint3X = gPoint1X + vx;
  gPoint3Y = gPoint1Y + vy;
  gPoint4X = x2 + vx;
  gPoint4Y = y2 + vy;
}

// Works in two passes: first the mitred corners of every visible parallel, then the segments
// between neighbouring corners. n vertices give m = n - 1 segments, numbered from 1, and segment m
// + 1 is the closing one. Fewer than two vertices leave the output empty.
void MultiPolylineLines(const std::vector<double>& vx, const std::vector<double>& vy, bool closed,
                        std::vector<TMultiSegment>& out) {
  out.clear();
  const int n = static_cast<int>(std::min(vx.size(), vy.size()));
  const int m = n - 1;
  if (m < 1) return;
  closed = closed && m > 1;
  // Direction of segment s (1..m) and of the closing segment (m + 1).
  auto direction = [&](int s) {
    const int from = s <= m ? s - 1 : n - 1;
    const int to = s <= m ? s : 0;
    float a = 0.0f;
    SegmentAngleUnrotated(a, vx[from], vy[from], vx[to], vy[to]);
    return a;
  };
  // Index 0 stays unused and m + 1 holds the closing direction, hence m + 2 entries.
  std::vector<float> dirs(static_cast<std::size_t>(m) + 2);
  for (int s = 1; s <= m + 1; ++s) dirs[static_cast<std::size_t>(s)] = direction(s);

  // Offset line of segment s for parallel j: start and end point.
  struct TOffsetLine {
    double x1, y1, x2, y2;
  };
  auto offsetLine = [&](int s, double off) {
    const int from = s <= m ? s - 1 : n - 1;
    const int to = s <= m ? s : 0;
    const float a = dirs[static_cast<std::size_t>(s)];
    const double ox = off * CosDeg(a + 90.0f), oy = -off * SinDeg(a + 90.0f);
    return TOffsetLine{vx[from] + ox, vy[from] + oy, vx[to] + ox, vy[to] + oy};
  };
  // Where two offset lines cross; the fallback keeps the given point when
  // they run parallel.
  auto corner = [](const TOffsetLine& a, const TOffsetLine& b, double keepX, double keepY,
                   double& X, double& Y) {
    if (!TryIntersectLines(X, Y, a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2)) {
      X = keepX;
      Y = keepY;
    }
  };

  // Corners of every shown parallel: corner k joins segment k and k + 1;
  // corner 0 and corner m are the open ends or the joins with the closing segment.
  std::vector<std::vector<double>> cornerX(6), cornerY(6);
  for (int j = 1; j <= 5; ++j) {
    if (!gMultiLineVisible[j]) continue;
    const double off = MultiLineOffsetPixels(j);
    std::vector<double>& cx = cornerX[static_cast<std::size_t>(j)];
    std::vector<double>& cy = cornerY[static_cast<std::size_t>(j)];
    cx.assign(static_cast<std::size_t>(m) + 1, 0.0);
    cy.assign(static_cast<std::size_t>(m) + 1, 0.0);
    const TOffsetLine first = offsetLine(1, off), last = offsetLine(m, off);
    // Start with the plainly shifted ends. An open polyline keeps them; a closed one replaces both
    // below with true corners.
    cx[0] = first.x1, cy[0] = first.y1;
    cx[static_cast<std::size_t>(m)] = last.x2, cy[static_cast<std::size_t>(m)] = last.y2;
    for (int k = 1; k < m; ++k) {
      const TOffsetLine a = offsetLine(k, off), b = offsetLine(k + 1, off);
      // For vertices (0, 0), (100, 0), (100, 100) and offset 10, the shifted lines are y = -10 and
      // x = 110, so the corner is (110, -10). On a straight run the lines do not cross, and the
      // shifted end of segment k serves.
      corner(a, b, a.x2, a.y2, cx[static_cast<std::size_t>(k)], cy[static_cast<std::size_t>(k)]);
    }
    if (closed) {
      const TOffsetLine closing = offsetLine(m + 1, off);
      corner(closing, first, first.x1, first.y1, cx[0], cy[0]);
      corner(last, closing, last.x2, last.y2, cx[static_cast<std::size_t>(m)],
             cy[static_cast<std::size_t>(m)]);
      // Kept per parallel as the end point of the closing segment added in the last loop.
      gMultiLineFirstCornerX[j] = cx[0];
      gMultiLineFirstCornerY[j] = cy[0];
    }
  }

  for (int s = 1; s <= m; ++s) {
    const bool closing = closed && s == m;
    if (gMultiLineVisible[0]) {
      out.push_back({vx[static_cast<std::size_t>(s - 1)], vy[static_cast<std::size_t>(s - 1)],
                     vx[static_cast<std::size_t>(s)], vy[static_cast<std::size_t>(s)], 0});
      if (closing)
        out.push_back({vx[static_cast<std::size_t>(n - 1)], vy[static_cast<std::size_t>(n - 1)],
                       vx[0], vy[0], 0});
    }
    for (int j = 1; j <= 5; ++j) {
      if (!gMultiLineVisible[j]) continue;
      const std::vector<double>& cx = cornerX[static_cast<std::size_t>(j)];
      const std::vector<double>& cy = cornerY[static_cast<std::size_t>(j)];
      out.push_back({cx[static_cast<std::size_t>(s - 1)], cy[static_cast<std::size_t>(s - 1)],
                     cx[static_cast<std::size_t>(s)], cy[static_cast<std::size_t>(s)], j});
      if (closing)
        out.push_back({cx[static_cast<std::size_t>(m)], cy[static_cast<std::size_t>(m)],
                       gMultiLineFirstCornerX[j], gMultiLineFirstCornerY[j], j});
    }
  }
}

// ---------------------------------------------------------------------------
// Figures of the phases

void IdleFigure(double cx, double cy, TFigure& f) {
  // Before the first point only the horizontal and vertical guide modes have a figure, and only
  // with guide kind 1. In the other cases the crosshair stands alone.
  const int mode = gDrawingMode;
  if ((mode == kModeGuideHorizontal || mode == kModeGuideVertical) && gGuideLineKind == 1) {
    int width = 0, height = 0;
    DrawingAreaExtent(width, height);
    const float a =
        mode == kModeGuideHorizontal ? gCoordinateRotation : gCoordinateRotation + 90.0f;
    double x1, y1, x2, y2;
    // The line reaches two area widths to each side of the cursor, 1600 pixels for a width of 800,
    // in the vertical mode too.
    Along(cx, cy, a, -2.0 * width, x1, y1);
    Along(cx, cy, a, 2.0 * width, x2, y2);
    f.Line(x1, y1, x2, y2);
  }
}

// Besides collecting the figure, several cases leave radii, centre or angles in shared variables.
// The arc phases that follow read the radii from there, so they belong to the last position passed
// in.
void SecondPointFigure(double cx, double cy, TFigure& f) {
  const int mode = gDrawingMode;
  const bool rotated = gCoordinateRotation != 0.0f;
  switch (mode) {
    case kModeLine:
      if (gMultiLine)
        MultiLineFigure(cx, cy, f);
      else
        f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    case kModeLineOrthogonal:
    case kModeGuideHorizontal:
    case kModeGuideVertical:
      if (rotated) {
        double fx, fy;
        // With rotated axes the line ends at the cursor's projection on the allowed direction;
        // without rotation the cursor is used as it comes.
        FootOnDirection(cx, cy, ConstrainedDirection(mode, cx, cy), fx, fy);
        f.Line(gPoint1X, gPoint1Y, fx, fy);
      } else {
        f.Line(gPoint1X, gPoint1Y, cx, cy);
      }
      break;
    case kModeGuideFree:
      if (gGuideLineKind == 1) {
        float a = 0.0f;
        SegmentAngleUnrotated(a, gPoint1X, gPoint1Y, cx, cy);
        gArcStartAngle = a;
        Along(gPoint1X, gPoint1Y, a, -2000.0, gPoint3X, gPoint3Y);
        Along(gPoint1X, gPoint1Y, a, 2000.0, gPoint4X, gPoint4Y);
        int width = 0, height = 0;
        DrawingAreaExtent(width, height);
        // The clip changes its arguments, so it gets copies and points 3 and 4 keep the ends 2000
        // pixels away. If it returns false, no line is added.
        double x1 = gPoint3X, y1 = gPoint3Y, x2 = gPoint4X, y2 = gPoint4Y;
        if (ClipLineToRect(x1, y1, 0.0, 0.0, width, height, x2, y2)) f.Line(x1, y1, x2, y2);
      } else {
        f.Line(gPoint1X, gPoint1Y, cx, cy);
      }
      break;
    case kModeBezier:
    case kModeRotateCoordinates: f.Line(gPoint1X, gPoint1Y, cx, cy); break;
    case kModePolyline: PolylineFigure(cx, cy, f); break;
    case kModeSpline: SplineFigure(cx, cy, f); break;
    case kModeCircle:
    case kModeArcCcw:
    case kModeArcCw:
    case kModeGuideCircle: {
      const double r = Distance(gPoint1X, gPoint1Y, cx, cy);
      gCircleRadius = gRadius1 = gRadius2 = r;
      f.ellipses.push_back({gPoint1X, gPoint1Y, r, r});
      break;
    }
    case kModeRegularPolygon: RegularPolygonFigure(cx, cy, f); break;
    case kModeRectangle: {
      double ax, ay, bx, by;
      RectangleCorners(gPoint1X, gPoint1Y, cx, cy, ax, ay, bx, by);
      f.polylines.push_back({{gPoint1X, ax, cx, bx, gPoint1X}, {gPoint1Y, ay, cy, by, gPoint1Y}});
      break;
    }
    case kModeEllipse:
    case kModeEllipseArcCcw:
    case kModeEllipseArcCw:
      EllipseRadii(cx, cy);
      WholeEllipse(f, gPoint1X, gPoint1Y, gRadius1, gRadius2, gCoordinateRotation);
      break;
    case kModeCircleTwoPoints: {
      gCircleCentreX = (gPoint1X + cx) / 2.0;
      gCircleCentreY = (gPoint1Y + cy) / 2.0;
      const double r = Distance(cx, cy, gCircleCentreX, gCircleCentreY);
      gCircleRadius = gRadius1 = gRadius2 = r;
      f.ellipses.push_back({gCircleCentreX, gCircleCentreY, r, r});
      break;
    }
    // The ellipse fills the upright rectangle between point 1 and the cursor; the coordinate
    // rotation plays no part here.
    case kModeEllipseInRectangle:
      gCircleCentreX = (gPoint1X + cx) / 2.0;
      gCircleCentreY = (gPoint1Y + cy) / 2.0;
      gRadius1 = std::fabs(cx - gCircleCentreX);
      gRadius2 = std::fabs(cy - gCircleCentreY);
      f.ellipses.push_back({gCircleCentreX, gCircleCentreY, gRadius1, gRadius2});
      break;
    case kModeArcThreePoints:
    // One point and the cursor do not fix a circle yet, so only the first point is marked.
    case kModeCircleThreePoints: f.markers.push_back({gPoint1X, gPoint1Y}); break;
    default:
      break;
  }
}

void ThirdPointFigure(double cx, double cy, TFigure& f) {
  switch (gDrawingMode) {
    case kModeBezier:
      // Until the second control point is placed, it mirrors the cursor through the midpoint of
      // points 1 and 2: ends (0, 0) and (100, 0) with the cursor at (20, -30) give (80, 30).
      gPoint4X = gPoint1X + gPoint2X - cx;
      gPoint4Y = gPoint1Y + gPoint2Y - cy;
      BezierFigure(f, gPoint1X, gPoint1Y, cx, cy, gPoint4X, gPoint4Y, gPoint2X, gPoint2Y);
      break;
    case kModeArcCcw:
    case kModeEllipseArcCcw:
    case kModeArcCw:
    case kModeEllipseArcCw:
      gPoint4X = gPoint1X + gRadius1;
      gPoint4Y = gPoint1Y;
      SegmentAngle(gArcStartAngle, gPoint1X, gPoint1Y, cx, cy);
      // The radii come from the previous phase. The cursor sets only the start angle, so the
      // ellipse stays still while the spoke turns.
      WholeEllipse(f, gPoint1X, gPoint1Y, gRadius1, gRadius2, gCoordinateRotation);
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    case kModeArcThreePoints:
    case kModeCircleThreePoints: ThreePointCircleFigure(cx, cy, f); break;
    default:
      break;
  }
}

void FourthPointFigure(double cx, double cy, TFigure& f) {
  switch (gDrawingMode) {
    case kModeBezier:
      // Point 3 is now the fixed first control point and the cursor takes over as the second;
      // point 2 remains the end of the curve.
      BezierFigure(f, gPoint1X, gPoint1Y, gPoint3X, gPoint3Y, cx, cy, gPoint2X, gPoint2Y);
      break;
    case kModeArcCcw:
    case kModeEllipseArcCcw:
      SegmentAngle(gArcEndAngle, gPoint1X, gPoint1Y, cx, cy);
      // Keeps the end at or above the start: a start of 300 and an end of 40 become 300 to 400, a
      // sweep of 100 degrees.
      if (gArcEndAngle < gArcStartAngle) gArcEndAngle += 360.0f;
      f.arcs.push_back({gPoint1X, gPoint1Y, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle,
                        gCoordinateRotation});
      f.Line(gPoint1X, gPoint1Y, gPoint3X, gPoint3Y);
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    case kModeArcCw:
    case kModeEllipseArcCw:
      SegmentAngle(gArcEndAngle, gPoint1X, gPoint1Y, cx, cy);
      // The clockwise case lowers the end instead, so start 40 and end 300 become 40 and -60. The
      // arc is then entered from end to start, -60 to 40, to keep its angles rising.
      if (gArcEndAngle > gArcStartAngle) gArcEndAngle -= 360.0f;
      f.arcs.push_back({gPoint1X, gPoint1Y, gRadius1, gRadius2, gArcEndAngle, gArcStartAngle,
                        gCoordinateRotation});
      f.Line(gPoint1X, gPoint1Y, gPoint3X, gPoint3Y);
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    default:
      break;
  }
}

void ShowFigure(const TFigure& f) {
  // Markers have their own drawing routine, so a figure made of markers alone skips the painter.
  if (!f.polylines.empty() || !f.ellipses.empty() || !f.arcs.empty()) {
    PaintToolFigure([&f](platform::Canvas& canvas) {
      for (const TFigure::TPolyline& p : f.polylines) FigurePolyline(canvas, p.x, p.y);
      for (const TFigure::TEllipse& e : f.ellipses) FigureEllipse(canvas, e.cx, e.cy, e.r1, e.r2);
      for (const TFigure::TArc& a : f.arcs)
        FigureArc(canvas, a.cx, a.cy, a.r1, a.r2, a.start, a.end, a.rotation);
    });
  }
  for (const auto& [x, y] : f.markers) DrawMarkerAt(x, y);
}

// Draws the crosshair in every case; a phase outside 1 to 4 or an empty table entry adds nothing
// to it. Erasing repeats the call with the same phase and position, before the stored points
// change.
void DrawPhaseFigure(const TPhaseFigures& figures, int phase, double cx, double cy) {
  DrawCrosshairAt(cx, cy);
  TFigure f;
  if (phase >= 1 && phase <= 4 && figures[phase - 1]) figures[phase - 1](cx, cy, f);
  ShowFigure(f);
}

void DrawPhase(int phase, double cx, double cy) {
  DrawPhaseFigure({IdleFigure, SecondPointFigure, ThirdPointFigure, FourthPointFigure}, phase, cx,
                  cy);
}

// ---------------------------------------------------------------------------
// Creation helpers

void Stamp(int32_t i) {
  // Takes the undo step that is current now, so BeginUndoStep has to come before the object is
  // made and stamped.
  SetCreatedStep(i, gCurrentUndoStep);
  SetDeletedStep(i, 0);
}

int32_t NewLine(int32_t colour, double x1, double y1, double x2, double y2) {
  // The new object is taken to be the last in the store, so its index is gObjectCount. 0 reports
  // failure, and callers skip the object.
  if (!AddLine(colour, x1, y1, x2, y2)) return 0;
  Stamp(gObjectCount);
  return gObjectCount;
}

int32_t NewLine(uint8_t pen, int16_t style, int32_t colour, double x1, double y1, double x2,
                double y2) {
  // AddLine gets no pen or style as arguments, so both are swapped in the current attributes
  // around the call and put back even when no line was made.
  const uint8_t savedPen = gCurrentPen;
  const int16_t savedStyle = gCurrentLineStyle;
  gCurrentPen = pen;
  gCurrentLineStyle = style;
  const int32_t object = NewLine(colour, x1, y1, x2, y2);
  gCurrentPen = savedPen;
  gCurrentLineStyle = savedStyle;
  return object;
}

// Groups whatever is selected instead of taking a list, so the caller must first have selected
// each new line. clearName drops the name set for the next group; passing false lets it stand.
void GroupNewObjects(bool clearName) {
  if (clearName) gNewGroupName.clear();
  ComputeSelectionExtents();
  // The flag is up only during GroupSelection, marking the grouping as one done by a tool.
  gGroupingToolObjects = 1;
  GroupSelection();
  gGroupingToolObjects = 0;
  SelectionChanged();
}

void DropSelectionBeforeGrouping() {
  if (gSelectionPresent)
    SelectionChanged();
  else
    DeselectAll();
}

}  // namespace linetool
