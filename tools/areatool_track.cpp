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

// The point at angle a (degrees) on the circle of radius r about (cx, cy).
void OnCircle(double cx, double cy, float a, double r, double& x, double& y) {
  x = cx + CosDeg(a) * r;
  y = cy - SinDeg(a) * r;
}

QWidget* ShownControl(const char* name) {
  if (!ToolWindow()) return nullptr;
  QWidget* w = ToolWindow()->Control(name);
  return w && !w->isHidden() ? w : nullptr;
}

bool FieldHasFocus(const char* name) {
  if (!ToolWindow()) return false;
  QWidget* w = ToolWindow()->Control(name);
  return w && w->hasFocus();
}

uint8_t& PanelFlag(int point) {
  switch (point) {
    case 1: return gClickInProgress1;
    case 2: return gClickInProgress2;
    case 3: return gClickInProgress3;
    default: return gClickInProgress4;
  }
}

// Sets the preview quality of the curve engine for one figure and puts the
// old values back, so that a figure and its erasure are computed alike.
class TPreviewQuality {
 public:
  TPreviewQuality() : previewing_(gPreviewDrawing), pointsOnly_(gCurvePointsOnly) {
    gPreviewDrawing = 1;
    gCurvePointsOnly = 1;
  }
  ~TPreviewQuality() {
    gPreviewDrawing = previewing_;
    gCurvePointsOnly = pointsOnly_;
  }

 private:
  uint8_t previewing_, pointsOnly_;
};

void TakeCurvePoints(TFigure& f) {
  TFigure::TPolyline p;
  for (int32_t k = 1; k <= gCurvePointCount; ++k) {
    p.x.push_back(gCurvePointX[k]);
    p.y.push_back(gCurvePointY[k]);
  }
  if (p.x.size() >= 2) f.polylines.push_back(std::move(p));
}

void BezierFigure(TFigure& f, double x1, double y1, double x2, double y2, double x3, double y3,
                  double x4, double y4) {
  // The curve engine takes the control points through the first point
  // buffer: its first four points are kept.
  double keepX[4], keepY[4];
  std::copy(gPointX + 1, gPointX + 5, keepX);
  std::copy(gPointY + 1, gPointY + 5, keepY);
  {
    TPreviewQuality quality;
    DrawBezierCurve(nullptr, 0, x1, y1, x2, y2, x3, y3, x4, y4, 0, 0, std::string(), 0, 0, 0);
  }
  std::copy(keepX, keepX + 4, gPointX + 1);
  std::copy(keepY, keepY + 4, gPointY + 1);
  TakeCurvePoints(f);
  f.polylines.push_back({{x1, x2, x3, x4}, {y1, y2, y3, y4}});
}

// A circle or ellipse about (cx, cy) turned by rotation.
void WholeEllipse(TFigure& f, double cx, double cy, double r1, double r2, float rotation) {
  if (rotation == 0.0f)
    f.ellipses.push_back({cx, cy, r1, r2});
  else
    f.arcs.push_back({cx, cy, r1, r2, 0.0f, 360.0f, rotation});
}

// The vertices collected so far and the cursor.
void VertexPolyline(double cx, double cy, TFigure& f) {
  TFigure::TPolyline p;
  for (int k = 1; k <= gPointCount; ++k) {
    p.x.push_back(gPointX[k]);
    p.y.push_back(gPointY[k]);
  }
  if (p.x.empty()) {
    p.x.push_back(gPoint1X);
    p.y.push_back(gPoint1Y);
  }
  p.x.push_back(cx);
  p.y.push_back(cy);
  f.polylines.push_back(std::move(p));
}

void SplineFigure(double cx, double cy, TFigure& f) {
  const int n = gPointCount;
  if (n < 2 || n >= kPointBufferSize) {
    f.Line(gPoint1X, gPoint1Y, cx, cy);
    return;
  }
  gPointX[n + 1] = cx;
  gPointY[n + 1] = cy;
  {
    TPreviewQuality quality;
    DrawPolylinePrimitive(nullptr, n + 1, 3, 0, 0, 0, std::string(), 0, 0, 0,
                          gAreaSplineThroughPoints);
  }
  TakeCurvePoints(f);
}

// Markers and circle of the three-point modes; false when there is no circle.
bool ThreePointFigure(int mode, double cx, double cy, TFigure& f) {
  f.markers.push_back({gPoint1X, gPoint1Y});
  f.markers.push_back({gPoint2X, gPoint2Y});
  if (!ThirdPointValues(mode, cx, cy)) return false;
  const double r = gCircleRadius;
  const double ox = gCircleCentreX, oy = gCircleCentreY;
  if (mode == kModeAreaCircleThreePoints) {
    f.ellipses.push_back({ox, oy, r, r});
    return true;
  }
  f.arcs.push_back({ox, oy, r, r, gArcStartAngle, gArcRotation, 0.0f});
  if (mode == kModeAreaArcThreePoints)
    f.polylines.push_back({{gPoint1X, ox, cx}, {gPoint1Y, oy, cy}});
  else
    f.Line(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  return true;
}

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
      f.polylines.push_back({{gPoint1X, ax, cx, bx, gPoint1X}, {gPoint1Y, ay, cy, by, gPoint1Y}});
      break;
    }
    case kModeAreaRegularPolygon: {
      TFigure::TPolyline p;
      RegularPolygonCorners(cx, cy, p.x, p.y);
      f.polylines.push_back(std::move(p));
      break;
    }
    case kModeAreaEllipse:
    case kModeAreaEllipseArc:
      WholeEllipse(f, gPoint1X, gPoint1Y, gRadius1, gRadius2, gCoordinateRotation);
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
      ThirdPointValues(mode, cx, cy);
      BezierFigure(f, gPoint1X, gPoint1Y, cx, cy, gPoint4X, gPoint4Y, gPoint2X, gPoint2Y);
      break;
    case kModeAreaArc:
    case kModeAreaEllipseArc:
      ThirdPointValues(mode, cx, cy);
      f.Line(gPoint1X, gPoint1Y, cx, cy);
      WholeEllipse(f, gPoint1X, gPoint1Y, gRadius1, gRadius2, gCoordinateRotation);
      break;
    case kModeAreaRing:
      ThirdPointValues(mode, cx, cy);
      f.ellipses.push_back({gPoint1X, gPoint1Y, gCircleRadius, gCircleRadius});
      f.ellipses.push_back({gPoint1X, gPoint1Y, gMinorRadius, gMinorRadius});
      break;
    case kModeAreaRingSegment: {
      ThirdPointValues(mode, cx, cy);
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
      BezierFigure(f, gPoint1X, gPoint1Y, gPoint3X, gPoint3Y, cx, cy, gPoint2X, gPoint2Y);
      break;
    case kModeAreaArc:
    case kModeAreaEllipseArc:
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
      OnCircle(gPoint1X, gPoint1Y, gArcStartAngle, gCircleRadius, ax, ay);
      OnCircle(gPoint1X, gPoint1Y, gArcStartAngle, gMinorRadius, bx, by);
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
  DrawCrosshairAt(cx, cy);
  TFigure f;
  if (phase == 2) AreaSecondFigure(cx, cy, f);
  if (phase == 3) AreaThirdFigure(cx, cy, f);
  if (phase == 4) AreaFourthFigure(cx, cy, f);
  linetool::ShowFigure(f);
}

bool FigureShown() { return gCrosshairX >= 0.0 || gCrosshairY >= 0.0; }

// Establishes the cursor confinement; when the pointer is not strictly
// inside the drawing area the figure is forgotten and the confinement
// released. True while the pointer is inside.
bool ConfinePointer(int X, int Y) {
  if (!gCursorClipped) ToolCursorClip(true);
  if (PointerInsideDrawingArea(X, Y)) return true;
  gCrosshairX = gCrosshairY = -1.0;
  ToolCursorClip(false);
  return false;
}

void TrackPoint(int phase, int X, int Y, double& px, double& py) {
  const int mode = gDrawingMode;
  if (!gPointTyped) {
    SnapPoint(X, Y, px, py);
  } else if (phase >= 3 && (mode == kModeAreaArc || mode == kModeAreaEllipseArc)) {
    px = X;
    py = Y;
  }
  if (FigureShown()) DrawPhase(phase, gCrosshairX, gCrosshairY);
  ToolMouseMoveStub();
  ConfinePointer(X, Y);  // a track handler goes on outside as well
  DrawPhase(phase, px, py);
  ShowToolCoordinates();
  gCrosshairX = px;
  gCrosshairY = py;
}

}  // namespace

bool PanelTakesPoint(int point) {
  static const char* const kFields[5] = {"", "x1eingabe", "x2eingabe", "x3eingabe", "y3eingabe"};
  uint8_t& flag = PanelFlag(point);
  QWidget* field = ShownControl(kFields[point]);
  if (!ShownControl("Koordinateneingabe") || linetool::ApplyingTypedPoint() || !field) {
    flag = 0;
    return false;
  }
  ShowToolCoordinates();
  flag = 1;
  Host().LayoutCoordinateInput();
  field->setFocus();
  return true;
}

void ComputeRadii(int mode, double cx, double cy) {
  switch (mode) {
    case kModeAreaCircle:
    case kModeAreaArc:
    case kModeAreaRing:
    case kModeAreaRingSegment: {
      const double r = Distance(gPoint1X, gPoint1Y, cx, cy);
      gRadius1 = gRadius2 = gCircleRadius = r;
      break;
    }
    case kModeAreaEllipse:
    case kModeAreaEllipseArc: {
      const float t = gCoordinateRotation;
      if (t == 0.0f) {
        gRadius1 = std::fabs(cx - gPoint1X);
        gRadius2 = std::fabs(cy - gPoint1Y);
        break;
      }
      double fx = 0.0, fy = 0.0;
      IntersectLines(fx, fy, gPoint1X, gPoint1Y, gPoint1X + 100.0 * SinDeg(t),
                     gPoint1Y + 100.0 * CosDeg(t), cx, cy, cx + 100.0 * SinDeg(t - 90.0f),
                     cy + 100.0 * CosDeg(t - 90.0f));
      gPoint3X = fx;
      gPoint3Y = fy;
      gRadius1 = Distance(cx, cy, fx, fy);
      gRadius2 = Distance(gPoint1X, gPoint1Y, fx, fy);
      break;
    }
    default:
      break;
  }
}

bool ThirdPointValues(int mode, double cx, double cy) {
  switch (mode) {
    case kModeAreaBezier:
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
      gRadius1 = cx - gPoint1X;
      gRadius2 = cy - gPoint1Y;
      gMinorRadius = static_cast<double>(platform::Round(Distance(gPoint1X, gPoint1Y, cx, cy)));
      return true;
    case kModeAreaCircleThreePoints:
    case kModeAreaArcThreePoints:
    case kModeAreaCircleSegment: {
      // The circle is computed here and drawn by the figure.
      const uint8_t typed = gApplyingTypedInput;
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
  SegmentAngle(gArcEndAngle, gPoint1X, gPoint1Y, cx, cy);
  if (gArcEndAngle < gArcStartAngle) gArcEndAngle += 360.0f;
}

void RegularPolygonCorners(double cx, double cy, std::vector<double>& xs, std::vector<double>& ys) {
  const double r = Distance(gPoint1X, gPoint1Y, cx, cy);
  gCircleRadius = gRadius1 = gRadius2 = r;
  float a = 0.0f;
  SegmentAngleUnrotated(a, gPoint1X, gPoint1Y, cx, cy);
  gArcStartAngle = a;
  const int n = std::max<int>(gPolygonCorners, 1);
  gArcEndAngle = 360.0f / static_cast<float>(n);
  xs.assign(1, cx);
  ys.assign(1, cy);
  for (int k = 1; k <= n; ++k) {
    a += gArcEndAngle;
    // The last corner is the first one again, exactly, so the outline closes.
    double x = cx, y = cy;
    if (k < n) OnCircle(gPoint1X, gPoint1Y, a, r, x, y);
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
  if (FigureShown()) DrawAreaToolCrosshair();
  if (!ConfinePointer(X, Y) && !FieldHasFocus("x1eingabe") && !FieldHasFocus("y1eingabe")) {
    ShowToolCoordinates();
    return;
  }
  DrawPhase(1, gPoint1X, gPoint1Y);
  gCrosshairX = gPoint1X;
  gCrosshairY = gPoint1Y;
  ShowToolCoordinates();
}

void AreaToolTrackSecondPoint(QObject*, int X, int Y) { TrackPoint(2, X, Y, gPoint2X, gPoint2Y); }
void AreaToolTrackThirdPoint(QObject*, int X, int Y) { TrackPoint(3, X, Y, gPoint3X, gPoint3Y); }
void AreaToolTrackFourthPoint(QObject*, int X, int Y) { TrackPoint(4, X, Y, gPoint4X, gPoint4Y); }

void DrawAreaToolCrosshair() {
  if (FigureShown()) DrawPhase(1, gCrosshairX, gCrosshairY);
}
void DrawAreaToolRubberBand() {
  if (FigureShown()) DrawPhase(2, gCrosshairX, gCrosshairY);
}
void DrawAreaToolThirdPointFigure() {
  if (FigureShown()) DrawPhase(3, gCrosshairX, gCrosshairY);
}
void DrawAreaToolFourthPointFigure() {
  if (FigureShown()) DrawPhase(4, gCrosshairX, gCrosshairY);
}
