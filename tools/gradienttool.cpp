// The gradient tools: the click handlers collect the points of a gradient and
// make it one gradient object (a point list the renderer reads by the
// gradient's type), in one undo step, stamped and drawn; the move handlers
// snap the pointer and show the outline of the gradient in XOR.
//
// The values a gradient is made from (radius, edge offsets of the linear
// gradient, inner radius of the radial one) are computed again from the
// clicked points in the same way as the figure of the phase computes them, so
// that the gradient matches the points that were clicked.
#include "tools/gradienttool.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/trig.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "settings/numberinput.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/areatool.h"
#include "tools/areatool_internal.h"
#include "tools/linetool_internal.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using linetool::TFigure;

namespace {

// Gradient types (the renderer reads the point list by them).
enum TGradientType : uint8_t {
  // The type fixes the layout of the point list built below. kLinear is a figure of five points
  // closed on its first, kRectangular holds two rectangles of four corners, kPolygonal,
  // kSplineShaped and kCircular hold the outline with the centre last, kRadial holds the outer
  // circle and then the inner one, kTwoPolygons the vertices of both polygons in turn.
  kLinear = 1,
  kRectangular = 2,
  kPolygonal = 3,
  kSplineShaped = 4,
  kCircular = 5,
  kRadial = 6,
  kTwoPolygons = 7
};

// The inner radius of the radial gradient, kept from the last figure of point 4.
double gInnerRadius = 0.0;

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// A count that is not finite becomes 3 before rounding, as clamping would let a NaN through to the
// cast. The limits 3 and 99 keep the result inside a byte: an input of 1 gives 3, and 120 gives
// 99.
uint8_t CornerCount() {
  const double v = std::isfinite(gGradientCornerInput) ? gGradientCornerInput : 3.0;
  return static_cast<uint8_t>(std::clamp<double>(platform::Round(v), 3.0, 99.0));
}

// The buffer counts from 1, so the count is raised before the write. Filling stops one slot early,
// which leaves room for the pointer position that the spline preview puts behind the last vertex;
// further points are dropped silently.
void AppendGradientCorner(double x, double y) {
  if (gPointCount >= kPointBufferSize - 1) return;
  ++gPointCount;
  gPointX[gPointCount] = x;
  gPointY[gPointCount] = y;
}

// A vertex of the second polygon of mode 407, behind the first polygon.
void AppendSecond(double x, double y) {
  // gGradientPathCount runs on from the first polygon's count, set in EndGradientTool. After a
  // first polygon of 4 vertices the next one lands in slot 5, while gPointCount stays 4 and marks
  // the border between the two.
  if (gGradientPathCount >= kPointBufferSize - 1) return;
  ++gGradientPathCount;
  gPointX[gGradientPathCount] = x;
  gPointY[gGradientPathCount] = y;
}

// 36 points on the circle about (cx, cy) at 0, 10, ..., 350 degrees.
void AppendCircle(double cx, double cy, double r) {
  // The start point is not repeated at 360. Sine goes to x and cosine to y, so with centre (0, 0)
  // and r = 10 the first point is (0, 10) and the one at 90 degrees is (10, 0).
  for (int a = 0; a < 360; a += 10) {
    const float d = static_cast<float>(a);
    AppendGradientCorner(cx + SinDeg(d) * r, cy + CosDeg(d) * r);
  }
}

// Makes the gradient from the point list in the first point buffer. A list
// that cannot be stored makes nothing, and then no undo step is opened.
void FinishGradient(TGradientType type) {
  // For two polygons gPointCount covers just the first one; the path count covers both.
  const int n = type == kTwoPolygons ? gGradientPathCount : gPointCount;
  if (n >= 1 && n <= kObjectPointLimit) {
    BeginUndoStep();
    if (AddGradient(type, gCurrentColour, gFillColour, gNewGradientHls,
                    gNewGradientCounterClockwise)) {
      // The new gradient is addressed as the last object, so nothing may add or remove an object
      // between AddGradient and this line. The transparency is set before the drawing, so that the
      // first drawing already has it.
      const int32_t object = gObjectCount;
      SetTransparency(object, TransparencyByteFor(gGradientTransparencyPosition));
      StampNewObject(object);
      DrawNewObject(object, 1);
    }
  }
  // The counts are cleared and the cursor is released even when no gradient was made, so that the
  // next input starts from an empty list.
  gPointCount = 0;
  gGradientPathCount = 0;
  ToolCursorClip(false);
}

// The foot of the perpendicular from (cx, cy) onto the line through points
// 1 and 2 (also left in gIntersectionX/Y).
void LinearFoot(double cx, double cy, double& fx, double& fy) {
  // The callers pass fx and fy uninitialised. Starting at the point itself means a zero offset
  // from the line if PerpendicularFoot leaves them as they are.
  fx = cx;
  fy = cy;
  PerpendicularFoot(fx, fy, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y, cx, cy);
  gIntersectionX = fx;
  gIntersectionY = fy;
}

void Rectangle(TFigure& f, double x1, double y1, double x2, double y2) {
  f.polylines.push_back({{x1, x2, x2, x1, x1}, {y1, y1, y2, y2, y1}});
}

// Buffer points from..to as one polyline (nothing for fewer than two).
TFigure::TPolyline BufferRun(int from, int to) {
  TFigure::TPolyline p;
  // Both ends are included. A caller that draws the run on its own tests its size first; the
  // others add the moving point to it.
  for (int k = from; k <= to && k <= kPointBufferSize; ++k) {
    p.x.push_back(gPointX[k]);
    p.y.push_back(gPointY[k]);
  }
  return p;
}

void CurveOverBuffer(int n, TFigure& f) {
  if (n < 2 || n > kPointBufferSize) return;
  // Both flags are shared with the rest of the program, so their old values are put back right
  // after the call. The call is made for the curve points it leaves in gCurvePointX/Y, which are
  // then copied into the figure.
  const uint8_t previewing = gPreviewDrawing, pointsOnly = gCurvePointsOnly;
  gPreviewDrawing = 1;
  gCurvePointsOnly = 1;
  DrawPolylinePrimitive(nullptr, n, 3, 0, 0, 0, std::string(), 0, 0, 0, 0);
  gPreviewDrawing = previewing;
  gCurvePointsOnly = pointsOnly;
  TFigure::TPolyline p;
  for (int32_t k = 1; k <= gCurvePointCount; ++k) {
    p.x.push_back(gCurvePointX[k]);
    p.y.push_back(gCurvePointY[k]);
  }
  if (p.x.size() >= 2) f.polylines.push_back(std::move(p));
}

void GradientSecondFigure(double cx, double cy, TFigure& f) {
  switch (gDrawingMode) {
    case kModeGradientPolygon:
    case kModeGradientTwoPolygons: {
      // The stored vertices followed by the pointer, left open: the closing edge is not shown in
      // this phase.
      TFigure::TPolyline p = BufferRun(1, gPointCount);
      p.x.push_back(cx);
      p.y.push_back(cy);
      f.polylines.push_back(std::move(p));
      break;
    }
    case kModeGradientLinear: f.Line(gPoint1X, gPoint1Y, cx, cy); break;
    case kModeGradientRectangle: Rectangle(f, gPoint1X, gPoint1Y, cx, cy); break;
    case kModeGradientCorners: {
      TFigure::TPolyline p;
      areatool::RegularPolygonCorners(cx, cy, p.x, p.y);
      f.polylines.push_back(std::move(p));
      break;
    }
    case kModeGradientSpline:
      if (gPointCount < 2 || gPointCount >= kPointBufferSize) {
        f.Line(gPoint1X, gPoint1Y, cx, cy);
      } else {
        // The pointer goes into the slot behind the last vertex without raising gPointCount, so it
        // is not part of the list; the next AppendGradientCorner overwrites it.
        gPointX[gPointCount + 1] = cx;
        gPointY[gPointCount + 1] = cy;
        CurveOverBuffer(gPointCount + 1, f);
      }
      break;
    case kModeGradientCircle:
    case kModeGradientRadial: {
      const double r = Distance(gPoint1X, gPoint1Y, cx, cy);
      // The radii are shared state: the figure of point 3 reads gRadius1 and gRadius2, the figure
      // of point 4 reads gCircleRadius.
      gRadius1 = gRadius2 = gCircleRadius = r;
      f.ellipses.push_back({gPoint1X, gPoint1Y, r, r});
      break;
    }
    default:
      break;
  }
}

// The closing lines of the centre phase of modes 402 and 403.
void CentreLines(double cx, double cy, TFigure& f) {
  const int n = gPointCount;
  if (n < 1) return;
  // A closed triangle from the first vertex to the centre, to the last vertex and back to the
  // first.
  f.polylines.push_back(
      {{gPointX[1], cx, gPointX[n], gPointX[1]}, {gPointY[1], cy, gPointY[n], gPointY[1]}});
}

void GradientThirdFigure(double cx, double cy, TFigure& f) {
  switch (gDrawingMode) {
    case kModeGradientLinear: {
      double fx, fy;
      LinearFoot(cx, cy, fx, fy);
      // The vector from the foot to the pointer is perpendicular to the first edge; adding it to
      // both end points gives the opposite edge. With points (0, 0) and (10, 0) and the pointer at
      // (4, 3) the foot is (4, 0), and the corners become (10, 3) and (0, 3).
      const double ax = cx + gPoint2X - fx, ay = cy + gPoint2Y - fy;
      const double bx = cx + gPoint1X - fx, by = cy + gPoint1Y - fy;
      f.polylines.push_back(
          {{gPoint1X, gPoint2X, ax, bx, gPoint1X}, {gPoint1Y, gPoint2Y, ay, by, gPoint1Y}});
      break;
    }
    case kModeGradientRectangle:
      Rectangle(f, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    case kModeGradientRadial:
      f.ellipses.push_back({gPoint1X, gPoint1Y, gRadius1, gRadius2});
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      break;
    case kModeGradientPolygon: {
      TFigure::TPolyline p = BufferRun(1, gPointCount);
      if (p.x.size() >= 2) f.polylines.push_back(std::move(p));
      CentreLines(cx, cy, f);
      break;
    }
    case kModeGradientSpline:
      CurveOverBuffer(gPointCount + 1, f);
      CentreLines(cx, cy, f);
      break;
    case kModeGradientTwoPolygons: {
      const int n = gPointCount;
      TFigure::TPolyline first = BufferRun(1, n);
      if (n >= 1) {
        first.x.push_back(gPointX[1]);
        first.y.push_back(gPointY[1]);
      }
      if (first.x.size() >= 2) f.polylines.push_back(std::move(first));
      // The path count equals n until the first vertex of the second polygon is stored; up to then
      // a single line leads to the pointer.
      if (gGradientPathCount <= n) {
        f.Line(gPointX[1], gPointY[1], cx, cy);
      } else {
        TFigure::TPolyline second = BufferRun(n + 1, gGradientPathCount);
        // The preview ties the second polygon to vertex 1 of the first. This link is in the figure
        // alone, not in the stored list.
        second.x.insert(second.x.begin(), gPointX[1]);
        second.y.insert(second.y.begin(), gPointY[1]);
        second.x.push_back(cx);
        second.y.push_back(cy);
        f.polylines.push_back(std::move(second));
      }
      break;
    }
    default:
      break;
  }
}

void GradientFourthFigure(double cx, double cy, TFigure& f) {
  switch (gDrawingMode) {
    case kModeGradientRectangle:
      Rectangle(f, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
      Rectangle(f, gPoint3X, gPoint3Y, cx, cy);
      // These two lines join matching corners of the outer and inner rectangle, the same pairing
      // as in the list GradientToolFourthClick builds.
      f.Line(gPoint1X, gPoint1Y, gPoint3X, gPoint3Y);
      f.Line(gPoint2X, gPoint2Y, cx, cy);
      break;
    case kModeGradientRadial:
      gInnerRadius = Distance(gPoint3X, gPoint3Y, cx, cy);
      f.ellipses.push_back({gPoint1X, gPoint1Y, gCircleRadius, gCircleRadius});
      f.ellipses.push_back({gPoint3X, gPoint3Y, gInnerRadius, gInnerRadius});
      f.Line(gPoint1X, gPoint1Y, gPoint3X, gPoint3Y);
      break;
    default:
      break;
  }
}

// The painters gather shapes in a TFigure for linetool to draw. As the drawing is XOR, erasing
// needs the same phase, the same position and unchanged stored points. Phase 1 has no painter
// here.
void DrawPhase(int phase, double cx, double cy) {
  linetool::DrawPhaseFigure(
      {nullptr, GradientSecondFigure, GradientThirdFigure, GradientFourthFigure}, phase, cx, cy);
}

void TrackPoint(int phase, int X, int Y, double& px, double& py) {
  if (!gPointTyped) SnapPoint(X, Y, px, py);
  // The old figure is erased at gCrosshairX/Y, where it was drawn, since px and py already hold
  // the new point. The crosshair position may therefore be updated only after both drawings.
  if (ToolFigureShown()) DrawPhase(phase, gCrosshairX, gCrosshairY);
  DrawPhase(phase, px, py);
  // The status shows the point just snapped and the radius its figure took.
  ShowToolCoordinates();
  gCrosshairX = px;
  gCrosshairY = py;
}

// Erases the figure of every click state that is set.
void EraseFigures() {
  if (gExpectPoint1 == 1) DrawGradientToolCrosshair();
  if (gExpectPoint2 == 1) DrawGradientToolRubberBand();
  if (gExpectPoint3 == 1) DrawGradientToolThirdPointFigure();
  if (gExpectPoint4 == 1) DrawGradientToolFourthPointFigure();
}

// In these modes the second click repeats, adding one vertex each time, until EndGradientTool
// closes the list.
bool CollectsVertices(int mode) {
  return mode == kModeGradientPolygon || mode == kModeGradientSpline ||
         mode == kModeGradientTwoPolygons;
}

}  // namespace

void GradientToolMouseDown(QObject*, int, int) {
  // The corner count is taken from the option bar at the first click; the later click handlers do
  // not read the option again.
  gPolygonCorners = CornerCount();
  ToolCursorClip(false);
  // When the panel takes the point, the handler leaves before the figure and the point list are
  // touched.
  if (PanelTakesPoint(1)) return;
  if (ToolFigureShown()) DrawGradientToolCrosshair();
  gGradientPathCount = 0;
  areatool::BeginInput(CollectsVertices(gDrawingMode));
  ToolCursorClip(true);
}

void GradientToolSecondClick(QObject*, int, int) {
  ToolCursorClip(false);
  if (PanelTakesPoint(2)) return;
  gClickInProgress2 = 0;
  // The figure has to be erased before the cases below change the points and counts it was drawn
  // from.
  if (ToolFigureShown()) DrawGradientToolRubberBand();
  // Point 3 is the default next step, and linear, rectangle and radial keep it. Modes that finish
  // here go back to point 1, and the vertex modes stay at point 2.
  gExpectPoint2 = 0;
  gExpectPoint3 = 1;
  ForgetToolFigure();
  const int mode = gDrawingMode;
  switch (mode) {
    case kModeGradientPolygon:
    case kModeGradientSpline:
    case kModeGradientTwoPolygons:
      gExpectPoint3 = 0;
      gExpectPoint2 = 1;
      // The newest vertex becomes point 1, the start of the next segment.
      gPoint1X = gPoint2X;
      gPoint1Y = gPoint2Y;
      AppendGradientCorner(gPoint2X, gPoint2Y);
      break;
    case kModeGradientCorners: {
      std::vector<double> xs, ys;
      areatool::RegularPolygonCorners(gPoint2X, gPoint2Y, xs, ys);
      gPointCount = 0;
      for (std::size_t k = 0; k < xs.size(); ++k) AppendGradientCorner(xs[k], ys[k]);
      // The centre, which was the first click, goes behind the corners: 6 corners make a list of 7
      // points.
      AppendGradientCorner(gPoint1X, gPoint1Y);
      gExpectPoint3 = 0;
      gExpectPoint1 = 1;
      FinishGradient(kPolygonal);
      break;
    }
    case kModeGradientCircle: {
      gExpectPoint3 = 0;
      gExpectPoint1 = 1;
      const double r = Distance(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
      gRadius1 = gRadius2 = gCircleRadius = r;
      gPointCount = 0;
      AppendCircle(gPoint1X, gPoint1Y, r);
      AppendGradientCorner(gPoint1X, gPoint1Y);
      FinishGradient(kCircular);
      break;
    }
    case kModeGradientRadial: {
      // The radius is worked out from the clicked point, as the last figure may have been drawn
      // for another position; the next two phases draw with it.
      const double r = Distance(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
      gRadius1 = gRadius2 = gCircleRadius = r;
      break;
    }
    default:
      break;
  }
}

void GradientToolThirdClick(QObject*, int, int) {
  if (ToolFigureShown()) DrawGradientToolThirdPointFigure();
  gClickInProgress3 = 0;
  gExpectPoint3 = 0;
  // Rectangle and radial keep this default and wait for point 4; the other modes handled below
  // override it.
  gExpectPoint4 = 1;
  ForgetToolFigure();
  const int mode = gDrawingMode;
  switch (mode) {
    case kModeGradientTwoPolygons:
      gExpectPoint4 = 0;
      gExpectPoint3 = 1;
      gPoint1X = gPoint3X;
      gPoint1Y = gPoint3Y;
      // The mode stays at point 3 and takes further vertices until EndGradientTool finishes the
      // second polygon.
      AppendSecond(gPoint3X, gPoint3Y);
      break;
    case kModeGradientLinear: {
      gExpectPoint4 = 0;
      gExpectPoint1 = 1;
      double fx, fy;
      LinearFoot(gPoint3X, gPoint3Y, fx, fy);
      // The offset is the one GradientThirdFigure uses, so the stored corners match the outline;
      // the first point is repeated to close it.
      const double ox = gPoint3X - fx, oy = gPoint3Y - fy;
      gPointCount = 0;
      AppendGradientCorner(gPoint1X, gPoint1Y);
      AppendGradientCorner(gPoint2X, gPoint2Y);
      AppendGradientCorner(gPoint2X + ox, gPoint2Y + oy);
      AppendGradientCorner(gPoint1X + ox, gPoint1Y + oy);
      AppendGradientCorner(gPoint1X, gPoint1Y);
      FinishGradient(kLinear);
      break;
    }
    case kModeGradientPolygon:
    case kModeGradientSpline:
      gExpectPoint4 = 0;
      gExpectPoint1 = 1;
      // The third click is the centre, stored as the last point behind the vertices.
      AppendGradientCorner(gPoint3X, gPoint3Y);
      FinishGradient(mode == kModeGradientPolygon ? kPolygonal : kSplineShaped);
      break;
    default:
      break;
  }
}

void GradientToolFourthClick(QObject*, int, int) {
  if (ToolFigureShown()) DrawGradientToolFourthPointFigure();
  gClickInProgress4 = 0;
  gExpectPoint4 = 0;
  gExpectPoint1 = 1;
  ForgetToolFigure();
  // The list is built afresh from points 1 to 4, which hold all the clicks these two modes need.
  gPointCount = 0;
  if (gDrawingMode == kModeGradientRectangle) {
    // Both rectangles run through their corners in the same order, so corner k of the first
    // belongs to point k + 4. Points (0, 0) and (10, 8) give (0, 0), (10, 0), (10, 8), (0, 8).
    AppendGradientCorner(gPoint1X, gPoint1Y);
    AppendGradientCorner(gPoint2X, gPoint1Y);
    AppendGradientCorner(gPoint2X, gPoint2Y);
    AppendGradientCorner(gPoint1X, gPoint2Y);
    AppendGradientCorner(gPoint3X, gPoint3Y);
    AppendGradientCorner(gPoint4X, gPoint3Y);
    AppendGradientCorner(gPoint4X, gPoint4Y);
    AppendGradientCorner(gPoint3X, gPoint4Y);
    FinishGradient(kRectangular);
  } else if (gDrawingMode == kModeGradientRadial) {
    const double outer = Distance(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
    gInnerRadius = Distance(gPoint3X, gPoint3Y, gPoint4X, gPoint4Y);
    // The outer circle fills points 1 to 36 and the inner one 37 to 72. The inner circle has its
    // own centre, point 3, which need not be that of the outer one.
    AppendCircle(gPoint1X, gPoint1Y, outer);
    AppendCircle(gPoint3X, gPoint3Y, gInnerRadius);
    FinishGradient(kRadial);
  }
}

// The click state decides what ending means: an open vertex list is closed and input goes on with
// point 3, an open second polygon is finished into a gradient, and in other states, or when
// aborting, the input is dropped.
void EndGradientTool() {
  const int mode = gDrawingMode;
  // An aborted input creates nothing: only a right click or the panel's
  // button closes a vertex list or finishes the second polygon.
  const bool aborting = gToolAborting != 0;
  if (!aborting && CollectsVertices(mode) && gExpectPoint2 == 1) {
    DrawGradientToolRubberBand();
    ForgetToolFigure();
    // The second polygon is counted on from here, so AppendSecond writes behind the first and
    // leaves its vertices alone.
    gGradientPathCount = gPointCount;
    gExpectPoint2 = 0;
    gExpectPoint3 = 1;
    return;
  }
  if (!aborting && mode == kModeGradientTwoPolygons && gExpectPoint3 == 1) {
    DrawGradientToolThirdPointFigure();
    ForgetToolFigure();
    // The last tracked point becomes the final vertex of the second polygon without a click of its
    // own.
    AppendSecond(gPoint3X, gPoint3Y);
    gExpectPoint3 = 0;
    gExpectPoint1 = 1;
    FinishGradient(kTwoPolygons);
    return;
  }
  // This has to come before the flags are reset, because EraseFigures picks the figures by them.
  EraseFigures();
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
  ForgetToolFigure();
  ToolCursorClip(false);
  gPointCount = 0;
  gGradientPathCount = 0;
  if (mode == kModeGradientPolygon || mode == kModeGradientSpline) RedrawDrawingArea();
}

// The previews go, but the click state and the collected points stay; EndGradientTool is the
// routine that drops those.
void ResetGradientTool() {
  EraseFigures();
  ForgetToolFigure();
}

void GradientToolMouseMove(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  // The status shows the point just snapped, not the one of the move before.
  ShowToolCoordinates();
  // The old crosshair is erased at its stored position before a new one is drawn or, outside the
  // drawing area, before the figure is forgotten.
  if (ToolFigureShown()) DrawGradientToolCrosshair();
  if (!gCursorClipped) ToolCursorClip(true);
  if (PointerInsideDrawingArea(X, Y)) {
    DrawPhase(1, gPoint1X, gPoint1Y);
    gCrosshairX = gPoint1X;
    gCrosshairY = gPoint1Y;
  } else {
    ForgetToolFigure();
    ToolCursorClip(false);
  }
}

void GradientToolTrackSecondPoint(QObject*, int X, int Y) {
  TrackPoint(2, X, Y, gPoint2X, gPoint2Y);
}
void GradientToolTrackThirdPoint(QObject*, int X, int Y) {
  TrackPoint(3, X, Y, gPoint3X, gPoint3Y);
}
void GradientToolTrackFourthPoint(QObject*, int X, int Y) {
  TrackPoint(4, X, Y, gPoint4X, gPoint4Y);
}

// This and the three routines below repeat the drawing at the stored crosshair position, not at
// the current point, which a new snap may already have changed. They do nothing while no figure is
// shown.
void DrawGradientToolCrosshair() {
  if (ToolFigureShown()) DrawPhase(1, gCrosshairX, gCrosshairY);
}
void DrawGradientToolRubberBand() {
  if (ToolFigureShown()) DrawPhase(2, gCrosshairX, gCrosshairY);
}
void DrawGradientToolThirdPointFigure() {
  if (ToolFigureShown()) DrawPhase(3, gCrosshairX, gCrosshairY);
}
void DrawGradientToolFourthPointFigure() {
  if (ToolFigureShown()) DrawPhase(4, gCrosshairX, gCrosshairY);
}

// The option values return to the ones they are initialised with in the header. Points and click
// states are not touched.
void ResetGradientToolState() {
  gNewGradientHls = 0;
  gNewGradientCounterClockwise = 0;
  gGradientTransparencyPosition = 0;
  gGradientCornerInput = 6.0;
  gInnerRadius = 0.0;
}
