// Tracking of the area tools: the move handlers snap the pointer into the
// slot of the expected point and show the figure of the shape in XOR; the
// painters draw the figure of a phase from the stored points and the figure
// position, so that drawing it again erases it. The figures also compute the
// radii, angles and auxiliary points the click handlers use.
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/trig.h"
#include "platform/numbers.h"
#include "settings/numberinput.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/areatool.h"
#include "tools/areatool_internal.h"
#include "tools/linetool_internal.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using linetool::TFigure;

namespace areatool {

namespace {

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

void BezierFigureKeepingPoints(TFigure& f, double x1, double y1, double x2, double y2, double x3,
                               double y3, double x4, double y4) {
  // The curve engine takes the control points through the first point
  // buffer: its first four points are kept.
  double keepX[4], keepY[4];
  // The buffer is used from index 1, so its first four points are elements 1 to 4; without the
  // copy back, a mere preview would overwrite vertices that VertexPolyline reads from the same
  // buffer.
  std::copy(gPointX + 1, gPointX + 5, keepX);
  std::copy(gPointY + 1, gPointY + 5, keepY);
  linetool::BezierFigure(f, x1, y1, x2, y2, x3, y3, x4, y4);
  std::copy(keepX, keepX + 4, gPointX + 1);
  std::copy(keepY, keepY + 4, gPointY + 1);
}

// The vertices collected so far and the cursor.
void VertexPolyline(double cx, double cy, TFigure& f) {
  TFigure::TPolyline p;
  for (int k = 1; k <= gPointCount; ++k) {
    p.x.push_back(gPointX[k]);
    p.y.push_back(gPointY[k]);
  }
  // Before any vertex is stored the line starts at point 1, so the polyline still has two ends.
  if (p.x.empty()) {
    p.x.push_back(gPoint1X);
    p.y.push_back(gPoint1Y);
  }
  p.x.push_back(cx);
  p.y.push_back(cy);
  f.polylines.push_back(std::move(p));
}

// A curve preview needs at least two stored vertices besides the cursor. With fewer, or with a
// count that has reached kPointBufferSize, a straight line from point 1 to the cursor stands in
// for it.
void SplineFigure(double cx, double cy, TFigure& f) {
  const int n = gPointCount;
  if (n < 2 || n >= kPointBufferSize) {
    f.Line(gPoint1X, gPoint1Y, cx, cy);
    return;
  }
  linetool::VertexCurveFigure(n, cx, cy, gAreaSplineThroughPoints, f);
}

// Markers and circle of the three-point modes; false when there is no circle.
bool ThreePointFigure(int mode, double cx, double cy, TFigure& f) {
  f.markers.push_back({gPoint1X, gPoint1Y});
  f.markers.push_back({gPoint2X, gPoint2Y});
  // This call fills the circle and angle values read below, so it has to come first. When no
  // circle exists the figure keeps just the two markers added above.
  if (!ThirdPointValues(mode, cx, cy)) return false;
  const double r = gCircleRadius;
  const double ox = gCircleCentreX, oy = gCircleCentreY;
  if (mode == kModeAreaCircleThreePoints) {
    f.ellipses.push_back({ox, oy, r, r});
    return true;
  }
  // The sixth value is the end of the arc. In the three-point modes it comes from gArcRotation,
  // while the arcs of phase 4 take gArcEndAngle.
  f.arcs.push_back({ox, oy, r, r, gArcStartAngle, gArcRotation, 0.0f});
  // The sector is closed by two lines through the centre, from point 1 and from the cursor. The
  // segment is closed by the chord between points 1 and 2, because there the cursor lies on the
  // arc between them.
  if (mode == kModeAreaArcThreePoints)
    f.polylines.push_back({{gPoint1X, ox, cx}, {gPoint1Y, oy, cy}});
  else
    f.Line(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  return true;
}

// Building the figure also writes work values: the radii are computed for (cx, cy) first, since
// the circle and ellipse cases below read them. The values therefore belong to the position drawn
// last.
void AreaSecondFigure(double cx, double cy, TFigure& f) {
  const int mode = gDrawingMode;
  ComputeRadii(mode, cx, cy);
  switch (mode) {
    case kModeAreaPolygon: VertexPolyline(cx, cy, f); break;
    case kModeAreaBezier: f.Line(gPoint1X, gPoint1Y, cx, cy); break;
    case kModeAreaCircle:
    case kModeAreaArc:
    case kModeAreaRing:
    case kModeAreaRingSegment:
      f.ellipses.push_back({gPoint1X, gPoint1Y, gCircleRadius, gCircleRadius});
      break;
    case kModeAreaSpline: SplineFigure(cx, cy, f); break;
    case kModeAreaRectangle: {
      double ax, ay, bx, by;
      linetool::RectangleCorners(gPoint1X, gPoint1Y, cx, cy, ax, ay, bx, by);
      // Point 1 is listed at both ends, so the four corners give five vertices and a closed
      // outline.
      f.polylines.push_back({{gPoint1X, ax, cx, bx, gPoint1X}, {gPoint1Y, ay, cy, by, gPoint1Y}});
      break;
    }
    case kModeAreaRegularPolygon: {
      TFigure::TPolyline p;
      // The list already ends with its first corner, so nothing is added to close it.
      RegularPolygonCorners(cx, cy, p.x, p.y);
      f.polylines.push_back(std::move(p));
      break;
    }
    case kModeAreaEllipse:
    case kModeAreaEllipseArc:
      linetool::WholeEllipse(f, gPoint1X, gPoint1Y, gRadius1, gRadius2, gCoordinateRotation);
      break;
    case kModeAreaCircleThreePoints:
    case kModeAreaArcThreePoints: f.markers.push_back({gPoint1X, gPoint1Y}); break;
    case kModeAreaCircleSegment:
      f.markers.push_back({gPoint1X, gPoint1Y});
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    default:
      break;
  }
}

void AreaThirdFigure(double cx, double cy, TFigure& f) {
  const int mode = gDrawingMode;
  switch (mode) {
    case kModeAreaBezier:
      // Until the fourth click the second control point is the mirror image of the cursor in point
      // 4, which ThirdPointValues sets; it must run before the curve is built.
      ThirdPointValues(mode, cx, cy);
      BezierFigureKeepingPoints(f, gPoint1X, gPoint1Y, cx, cy, gPoint4X, gPoint4Y, gPoint2X,
                                gPoint2Y);
      break;
    case kModeAreaArc:
    case kModeAreaEllipseArc:
      ThirdPointValues(mode, cx, cy);
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      // The circular arc can share the ellipse routine because ComputeRadii gave both radii the
      // same length in phase 2.
      linetool::WholeEllipse(f, gPoint1X, gPoint1Y, gRadius1, gRadius2, gCoordinateRotation);
      break;
    case kModeAreaRing:
      ThirdPointValues(mode, cx, cy);
      f.ellipses.push_back({gPoint1X, gPoint1Y, gCircleRadius, gCircleRadius});
      f.ellipses.push_back({gPoint1X, gPoint1Y, gMinorRadius, gMinorRadius});
      break;
    case kModeAreaRingSegment: {
      ThirdPointValues(mode, cx, cy);
      // The end angle is not known yet, so both arcs run from the start angle up to 360 degrees.
      // The line between the two radii at the height of point 1 joins them there.
      for (double r : {gCircleRadius, gMinorRadius})
        f.arcs.push_back({gPoint1X, gPoint1Y, r, r, gArcStartAngle, 360.0f, 0.0f});
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      f.Line(gPoint1X + gCircleRadius, gPoint1Y, gPoint1X + gMinorRadius, gPoint1Y);
      break;
    }
    case kModeAreaCircleThreePoints:
    case kModeAreaArcThreePoints:
    case kModeAreaCircleSegment: ThreePointFigure(mode, cx, cy, f); break;
    default:
      break;
  }
}

void AreaFourthFigure(double cx, double cy, TFigure& f) {
  const int mode = gDrawingMode;
  switch (mode) {
    case kModeAreaBezier:
      // The cursor now replaces the mirrored control point, and point 3 stays as the first one.
      BezierFigureKeepingPoints(f, gPoint1X, gPoint1Y, gPoint3X, gPoint3Y, cx, cy, gPoint2X,
                                gPoint2Y);
      break;
    case kModeAreaArc:
    case kModeAreaEllipseArc:
      // The end angle has to be computed before the arc is listed, as the arc takes it by value.
      ComputeEndAngle(cx, cy);
      f.arcs.push_back({gPoint1X, gPoint1Y, gRadius1, gRadius2, gArcStartAngle, gArcEndAngle,
                        gCoordinateRotation});
      f.Line(gPoint1X, gPoint1Y, gPoint3X, gPoint3Y);
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    case kModeAreaRingSegment: {
      ComputeEndAngle(cx, cy);
      for (double r : {gCircleRadius, gMinorRadius})
        f.arcs.push_back({gPoint1X, gPoint1Y, r, r, gArcStartAngle, gArcEndAngle, 0.0f});
      double ax, ay, bx, by;
      // Only the piece of the start edge between the two radii is drawn; the end angle is shown by
      // the line from the centre to the cursor.
      linetool::Along(gPoint1X, gPoint1Y, gArcStartAngle, gCircleRadius, ax, ay);
      linetool::Along(gPoint1X, gPoint1Y, gArcStartAngle, gMinorRadius, bx, by);
      f.Line(ax, ay, bx, by);
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    }
    default:
      break;
  }
}

// The crosshair and the figure of a phase (1..4) at (cx, cy).
void DrawPhase(int phase, double cx, double cy) {
  // Phase 1 has no figure function, as no shape can be shown before point 1 is set.
  linetool::DrawPhaseFigure({nullptr, AreaSecondFigure, AreaThirdFigure, AreaFourthFigure}, phase,
                            cx, cy);
}

// Shared step of the move handlers for points 2 to 4. px and py refer to the slot of the expected
// point, so a snapped position is stored there at once and the old figure is erased from
// gCrosshairX and gCrosshairY instead.
void TrackPoint(int phase, int X, int Y, double& px, double& py) {
  const int mode = gDrawingMode;
  // A typed point is not overwritten by the pointer. The exception is phases 3 and 4 of the two
  // arc modes, where the unsnapped pointer position is taken; the angle routines use just its
  // direction from point 1.
  if (!gPointTyped) {
    SnapPoint(X, Y, px, py);
  } else if (phase >= 3 && (mode == kModeAreaArc || mode == kModeAreaEllipseArc)) {
    px = X;
    py = Y;
  }
  // Erasing comes before drawing for two reasons: XOR needs the exact old figure, and each figure
  // recomputes the radii and angles, so the new position must be the last to write them.
  if (ToolFigureShown()) DrawPhase(phase, gCrosshairX, gCrosshairY);
  ConfineToolPointer(X, Y);  // a track handler goes on outside as well
  DrawPhase(phase, px, py);
  ShowToolCoordinates();
  // Remembered so that the next move or a painter can repeat this very figure and so erase it.
  gCrosshairX = px;
  gCrosshairY = py;
}

}  // namespace

void ComputeRadii(int mode, double cx, double cy) {
  switch (mode) {
    case kModeAreaCircle:
    case kModeAreaArc:
    case kModeAreaRing:
    case kModeAreaRingSegment: {
      const double r = Distance(gPoint1X, gPoint1Y, cx, cy);
      // All three radii are set alike, so code for ellipses works for circles too. Point 1 at (0,
      // 0) and the cursor at (30, 40) give 50 in each.
      gRadius1 = gRadius2 = gCircleRadius = r;
      break;
    }
    case kModeAreaEllipse:
    case kModeAreaEllipseArc:
      linetool::EllipseRadii(cx, cy);
      break;
    default:
      break;
  }
}

// The result is false only when the three points give no circle; modes without third-point values
// return true and change nothing.
bool ThirdPointValues(int mode, double cx, double cy) {
  switch (mode) {
    case kModeAreaBezier:
      // Mirrors the cursor in the midpoint between points 1 and 2: with these at (0, 0) and (10,
      // 0), a cursor at (3, 4) gives point 4 at (7, -4).
      gPoint4X = gPoint1X + gPoint2X - cx;
      gPoint4Y = gPoint1Y + gPoint2Y - cy;
      return true;
    case kModeAreaArc:
    case kModeAreaEllipseArc:
      gPoint4X = gPoint1X + gRadius1;
      gPoint4Y = gPoint1Y;
      SegmentAngle(gArcStartAngle, gPoint1X, gPoint1Y, cx, cy);
      return true;
    case kModeAreaRing:
    case kModeAreaRingSegment:
      if (mode == kModeAreaRingSegment) {
        gPoint4X = gPoint1X + gCircleRadius;
        gPoint4Y = gPoint1Y;
        SegmentAngle(gArcStartAngle, gPoint1X, gPoint1Y, cx, cy);
      }
      // Here the two radii hold the signed offsets of the cursor from point 1, not lengths.
      // Offsets of 10 and 5 give a distance of 11.18, so gMinorRadius becomes 11, whereas
      // gCircleRadius keeps its unrounded value from phase 2.
      gRadius1 = cx - gPoint1X;
      gRadius2 = cy - gPoint1Y;
      gMinorRadius = static_cast<double>(platform::Round(Distance(gPoint1X, gPoint1Y, cx, cy)));
      return true;
    case kModeAreaCircleThreePoints:
    case kModeAreaArcThreePoints:
    case kModeAreaCircleSegment: {
      // The circle is computed here and drawn by the figure.
      const uint8_t typed = gApplyingTypedInput;
      // The former value is put back after the call rather than 0, because the flag may already
      // have been set by a caller.
      gApplyingTypedInput = 1;
      const bool circle =
          mode == kModeAreaCircleSegment
              ? CircleThroughThreePoints(gPoint1X, gPoint1Y, cx, cy, gPoint2X, gPoint2Y)
              : CircleThroughThreePoints(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y, cx, cy);
      gApplyingTypedInput = typed;
      return circle;
    }
    default:
      return true;
  }
}

void ComputeEndAngle(double cx, double cy) {
  // Relies on the start angle from phase 3. A start of 300 and a cursor at 30 degrees give an end
  // of 390, so the span is 90 and not negative.
  SegmentAngle(gArcEndAngle, gPoint1X, gPoint1Y, cx, cy);
  if (gArcEndAngle < gArcStartAngle) gArcEndAngle += 360.0f;
}

void RegularPolygonCorners(double cx, double cy, std::vector<double>& xs, std::vector<double>& ys) {
  const double r = Distance(gPoint1X, gPoint1Y, cx, cy);
  gCircleRadius = gRadius1 = gRadius2 = r;
  float a = 0.0f;
  SegmentAngleUnrotated(a, gPoint1X, gPoint1Y, cx, cy);
  gArcStartAngle = a;
  // At least one corner is assumed, which keeps the division below from dividing by zero.
  const int n = std::max<int>(gPolygonCorners, 1);
  // In this mode gArcEndAngle holds the step between corners, not an end. Six corners give 60
  // degrees and a list of seven points, the cursor being both first and last.
  gArcEndAngle = 360.0f / static_cast<float>(n);
  xs.assign(1, cx);
  ys.assign(1, cy);
  for (int k = 1; k <= n; ++k) {
    a += gArcEndAngle;
    // The last corner is the first one again, exactly, so the outline closes.
    double x = cx, y = cy;
    if (k < n) linetool::Along(gPoint1X, gPoint1Y, a, r, x, y);
    xs.push_back(x);
    ys.push_back(y);
  }
}

std::string CurrentHatchPatternName() {
  std::string name;
  if (!Host().CurrentHatchPatternName(name)) name.clear();
  return name;
}

}  // namespace areatool

using namespace areatool;

void AreaToolMouseMove(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  if (ToolFigureShown()) DrawAreaToolCrosshair();
  // The old crosshair is already erased at this point, so a pointer outside leaves none drawn by
  // this handler. While a coordinate field has the focus the crosshair is still drawn.
  if (!ConfineToolPointer(X, Y) && !ToolControlHasFocus("x1eingabe") &&
      !ToolControlHasFocus("y1eingabe")) {
    ShowToolCoordinates();
    return;
  }
  DrawPhase(1, gPoint1X, gPoint1Y);
  gCrosshairX = gPoint1X;
  gCrosshairY = gPoint1Y;
  ShowToolCoordinates();
}

// The three handlers differ in the phase and in the point slot that TrackPoint fills.
void AreaToolTrackSecondPoint(QObject*, int X, int Y) { TrackPoint(2, X, Y, gPoint2X, gPoint2Y); }
void AreaToolTrackThirdPoint(QObject*, int X, int Y) { TrackPoint(3, X, Y, gPoint3X, gPoint3Y); }
void AreaToolTrackFourthPoint(QObject*, int X, int Y) { TrackPoint(4, X, Y, gPoint4X, gPoint4Y); }

// The four painters repeat the figure at the stored position, and do nothing when none is shown,
// since XOR would then draw one instead of erasing it.
void DrawAreaToolCrosshair() {
  if (ToolFigureShown()) DrawPhase(1, gCrosshairX, gCrosshairY);
}
// Repeating the figure runs ComputeRadii again for the stored position, so the radii match that
// figure afterwards.
void DrawAreaToolRubberBand() {
  if (ToolFigureShown()) DrawPhase(2, gCrosshairX, gCrosshairY);
}
void DrawAreaToolThirdPointFigure() {
  if (ToolFigureShown()) DrawPhase(3, gCrosshairX, gCrosshairY);
}
void DrawAreaToolFourthPointFigure() {
  if (ToolFigureShown()) DrawPhase(4, gCrosshairX, gCrosshairY);
}
