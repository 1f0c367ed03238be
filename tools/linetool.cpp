// The click handlers of the line and curve tools: they take the input points
// and create the objects, each action in one undo step, stamped and drawn
// through the main window's single-object drawing.
//
// The values an object is made from (radii, centres, angles) are computed
// again from the points of the click, in the same way as the figure of the
// phase computes them while the pointer moves; the object therefore always
// matches the point that was clicked.
#include "tools/linetool.h"
#include "tools/toolwindow.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "kernel/trig.h"
#include "state/settings.h"
#include "state/drawingmodes.h"
#include "tools/linetool_internal.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"

using namespace linetool;

namespace {

// The regular polygon's corner count from its spin field value.
uint8_t PolygonCorners() {
  const double v = std::isfinite(gPolygonCornerInput) ? gPolygonCornerInput : 6.0;
  return static_cast<uint8_t>(std::clamp<double>(platform::Round(v), 3.0, 99.0));
}

// Hands the waiting macro back its control.
void ResumeMacro() {
  if (gHandBackToWaitingMacro) gHandBackToWaitingMacro();
}

// Appends an arc about (cx, cy) and stamps and draws it; nothing at all
// (not even an undo step) when a radius is 0, since the arc creator would
// make nothing.
void NewArc(int32_t colour, double cx, double cy, double r1, double r2, float start, float end,
            float rotation) {
  if (std::fabs(r1) * gZoom == 0.0 || std::fabs(r2) * gZoom == 0.0) return;
  BeginUndoStep();
  if (!AddArc(colour, cx, cy, r1, r2, start, end, rotation)) return;
  Stamp(gObjectCount);
  DrawNewObject(gObjectCount, 1);
}

// The multiple line of modes 1 and 7: the base line and its shown
// parallels, made one group.
void MakeMultiLine() {
  bool any = false;
  for (int j = 0; j <= 5; ++j) any = any || gMultiLineVisible[j];
  if (!any) return;  // the style shows no line: nothing is made
  DropSelectionBeforeGrouping();
  BeginUndoStep();
  float a = 0.0f;
  SegmentAngleUnrotated(a, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  int32_t last = 0;
  auto make = [&last](int j, double x1, double y1, double x2, double y2) {
    const int32_t object = NewLine(gMultiLinePen[j], gMultiLineStyle[j], gMultiLineColour[j], x1,
                                   y1, x2, y2);
    if (!object) return;
    DrawNewObject(object, 0);
    SetSelected(object, 1);
    last = object;
  };
  if (gMultiLineVisible[0]) make(0, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  for (int j = 1; j <= 5; ++j) {
    if (!gMultiLineVisible[j]) continue;
    ParallelOfLine(j, a, gPoint2X, gPoint2Y);
    make(j, gPoint3X, gPoint3Y, gPoint4X, gPoint4Y);
  }
  if (!last) return;
  SetSelected(last, 0);
  DrawNewObject(last, 1);
  SetSelected(last, 1);
  GroupNewObjects(true);
}

// Modes 1, 7, 800, 801, 802: one line, a construction line or a multiple line.
void MakeLine(int mode) {
  if ((mode == kModeLineOrthogonal || mode == kModeGuideHorizontal || mode == kModeGuideVertical) &&
      gCoordinateRotation != 0.0f) {
    double fx, fy;
    FootOnDirection(gPoint2X, gPoint2Y, ConstrainedDirection(mode, gPoint2X, gPoint2Y), fx, fy);
    gPoint2X = fx;
    gPoint2Y = fy;
  }
  if ((mode == kModeLine || mode == kModeLineOrthogonal) && gMultiLine) {
    MakeMultiLine();
    ToolCursorClip(false);
    return;
  }
  BeginUndoStep();
  int32_t object;
  if (mode >= kModeGuideHorizontal) {
    const int16_t style = static_cast<int16_t>(gGuideStyle + (gGuideLineKind == 1 ? 60 : 50));
    object = NewLine(0, style, gGuideColour, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  } else {
    object = NewLine(gCurrentColour, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
    if (object) SetLineEnds(object, gCurrentLineStart, gCurrentLineEnd);
  }
  if (object) DrawNewObject(object, 1);
  ToolCursorClip(false);
}

// Lines along an outline: stamped, drawn (show 1 for the last) and, when
// they are to become a group, selected.
void MakeOutlineLines(const std::vector<double>& xs, const std::vector<double>& ys, bool select) {
  const std::size_t n = std::min(xs.size(), ys.size());
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const int32_t object = NewLine(gCurrentColour, xs[k], ys[k], xs[k + 1], ys[k + 1]);
    if (!object) continue;
    DrawNewObject(object, k + 2 == n ? 1 : 0);
    if (select) SetSelected(object, 1);
  }
}

// One polygon object from the outline points.
void MakePolygon(const std::vector<double>& xs, const std::vector<double>& ys) {
  const std::size_t n = std::min<std::size_t>(std::min(xs.size(), ys.size()), kPointBufferSize);
  for (std::size_t k = 0; k < n; ++k) {
    gPointX[k + 1] = xs[k];
    gPointY[k + 1] = ys[k];
  }
  gPointCount = static_cast<uint16_t>(n);
  if (!AddPolygon(gCurrentColour)) return;
  Stamp(gObjectCount);
  DrawNewObject(gObjectCount, 1);
}

// An outline as gCreateLinesAs says: a group of lines, a polygon, or loose lines.
void MakeOutline(const std::vector<double>& xs, const std::vector<double>& ys, bool clearName) {
  if (gCreateLinesAs == 0) DropSelectionBeforeGrouping();
  BeginUndoStep();
  if (gCreateLinesAs == 1) {
    MakePolygon(xs, ys);
    return;
  }
  MakeOutlineLines(xs, ys, gCreateLinesAs == 0);
  if (gCreateLinesAs == 0) GroupNewObjects(clearName);
}

void MakeRectangle() {
  double ax, ay, bx, by;
  RectangleCorners(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y, ax, ay, bx, by);
  MakeOutline({gPoint1X, ax, gPoint2X, bx, gPoint1X}, {gPoint1Y, ay, gPoint2Y, by, gPoint1Y}, true);
  ToolCursorClip(false);
}

// The regular polygon about point 1 with a corner at point 2.
void MakeRegularPolygon() {
  gPointCount = 0;
  const double r = std::hypot(gPoint2X - gPoint1X, gPoint2Y - gPoint1Y);
  gCircleRadius = gRadius1 = gRadius2 = r;
  float a0 = 0.0f;
  SegmentAngleUnrotated(a0, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  gArcStartAngle = a0;
  const int corners = std::max<int>(gPolygonCorners, 1);
  gArcEndAngle = 360.0f / corners;
  std::vector<double> xs{gPoint2X}, ys{gPoint2Y};
  for (int k = 1; k <= corners; ++k) {
    // The last corner is point 2 itself.
    if (k == corners) {
      xs.push_back(gPoint2X);
      ys.push_back(gPoint2Y);
      break;
    }
    const float a = a0 + k * gArcEndAngle;
    xs.push_back(gPoint1X + r * CosDeg(a));
    ys.push_back(gPoint1Y - r * SinDeg(a));
  }
  // The group of a regular polygon keeps the name set for the next group.
  MakeOutline(xs, ys, false);
}

// The circle or arc through points 1, 2 and 3 (modes 15 and 14). Collinear
// points lie on no circle: nothing is made.
void MakeThreePointArc(int mode) {
  const uint8_t typed = gApplyingTypedInput;
  gApplyingTypedInput = 1;  // compute only; the figure is already erased
  const bool circle =
      CircleThroughThreePoints(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y, gPoint3X, gPoint3Y);
  gApplyingTypedInput = typed;
  if (!circle) return;
  const double r = gCircleRadius;
  if (mode == kModeCircleThreePoints) {
    NewArc(gCurrentColour, gCircleCentreX, gCircleCentreY, r, r, 0.0f, 360.0f, 0.0f);
  } else {
    NewArc(gCurrentColour, gCircleCentreX, gCircleCentreY, r, r, gArcStartAngle, gArcRotation,
           0.0f);
    gArcEndAngle = gArcRotation;
  }
  gPoint1X = gCircleCentreX;
  gPoint1Y = gCircleCentreY;
  gRadius1 = gRadius2 = r;
}

// Recomputes the values of a phase (radii, centres, angles) from the
// clicked point, for the modes whose objects are made from them.
void RecomputePhase(int phase, double x, double y) {
  TFigure unused;
  if (phase == 2) {
    switch (gDrawingMode) {
      case kModeCircle:
      case kModeEllipse:
      case kModeArcCcw:
      case kModeEllipseArcCcw:
      case kModeArcCw:
      case kModeEllipseArcCw:
      case kModeCircleTwoPoints:
      case kModeEllipseInRectangle:
      case kModeRegularPolygon:
      case kModeGuideCircle: SecondPointFigure(x, y, unused); break;
      default:
        break;
    }
  }
  if (phase == 3) ThirdPointFigure(x, y, unused);
  if (phase == 4) FourthPointFigure(x, y, unused);
}

}  // namespace

void LineToolMouseDown(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  ComputeLineToolScale();
  gPolygonCorners = PolygonCorners();
  ToolCursorClip(false);
  if (PanelTakesPoint(1)) return;

  if (ToolFigureShown()) DrawLineToolIdleFigure();
  gClickInProgress1 = 0;
  gExpectPoint2 = 1;
  gExpectPoint1 = 0;
  ForgetToolFigure();
  gToolFigureColour = 0xFFFFFF;

  if (mode == kModeSpline || mode == kModePolyline) {
    gPointCount = 1;
    gPointX[1] = gPoint1X;
    gPointY[1] = gPoint1Y;
  }
  if (mode == kModeMacroPoint) {
    gMacroMouseButton = 1;
    if (gMacroObjectRequest) {
      int32_t object = 0;
      PickSegmentAt(X, Y, 0, object);
      gCurrentObject = object;
    }
    if (gMacroWantsArc) {
      int32_t object = 0;
      PickArcAt(X, Y, 0, object);
      gCurrentObject = object;
    }
    gMacroPickedObject = gCurrentObject;
    ResumeMacro();
    gExpectPoint2 = 0;
    gExpectPoint1 = 1;
  }
  if ((mode == kModeGuideHorizontal || mode == kModeGuideVertical) && gGuideLineKind == 1) {
    // An infinite construction line takes one click: a 100-pixel piece of it
    // along the turned axis is stored; the renderer extends it.
    BeginUndoStep();
    const float a =
        mode == kModeGuideHorizontal ? gCoordinateRotation : gCoordinateRotation + 90.0f;
    const int32_t object =
        NewLine(0, static_cast<int16_t>(gGuideStyle + 60), gGuideColour, gPoint1X, gPoint1Y,
                gPoint1X + 100.0 * CosDeg(a), gPoint1Y - 100.0 * SinDeg(a));
    gExpectPoint2 = 0;
    gExpectPoint1 = 1;
    if (object) DrawNewObject(object, 1);
  } else {
    ToolCursorClip(true);
  }
  gSnapAnchorX = gPoint1X;
  gSnapAnchorY = gPoint1Y;
}

void LineToolSecondClick(QObject*, int, int) {
  const int mode = gDrawingMode;
  ComputeLineToolScale();
  // A second click on point 1 itself is ignored: point 2 is still expected.
  if (gPoint2X == gPoint1X && gPoint2Y == gPoint1Y) return;
  ToolCursorClip(false);
  if (mode != kModeRotateCoordinates && PanelTakesPoint(2)) return;

  gClickInProgress2 = 0;
  if (ToolFigureShown()) DrawLineToolRubberBand();
  ForgetToolFigure();
  gExpectPoint2 = 0;
  gExpectPoint1 = 1;
  RecomputePhase(2, gPoint2X, gPoint2Y);

  switch (mode) {
    case kModeLine:
    case kModeLineOrthogonal:
    case kModeGuideHorizontal:
    case kModeGuideVertical:
    case kModeGuideFree: MakeLine(mode); break;
    case kModeRotateCoordinates:
      gCoordinateRotation += [] {
        float a = 0.0f;
        SegmentAngle(a, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
        return a;
      }();
      if (gRotateGridToo) gGridAngle = gCoordinateRotation;
      RedrawDrawingArea();
      if (ShownToolControl("Koordinateneingabe")) Host().LayoutCoordinateInput();
      break;
    case kModePolyline:
    case kModeSpline:
      gExpectPoint1 = 0;
      gExpectPoint2 = 1;
      gPoint1X = gPoint2X;
      gPoint1Y = gPoint2Y;
      // The last slot stays free for the cursor of the preview.
      if (gPointCount < kPointBufferSize - 1) {
        ++gPointCount;
        gPointX[gPointCount] = gPoint2X;
        gPointY[gPointCount] = gPoint2Y;
      }
      break;
    case kModeBezier:
      gExpectPoint1 = 0;
      gExpectPoint3 = 1;
      gPreviewDrawing = 1;
      break;
    case kModeRectangle: MakeRectangle(); break;
    case kModeRegularPolygon:
      MakeRegularPolygon();
      ToolCursorClip(false);
      break;
    case kModeCircle:
    case kModeEllipse:
      NewArc(gCurrentColour, gPoint1X, gPoint1Y, gRadius1, gRadius2, 0.0f, 360.0f,
             gCoordinateRotation);
      ToolCursorClip(false);
      break;
    case kModeGuideCircle: {
      const uint8_t pen = gCurrentPen;
      const int16_t style = gCurrentLineStyle;
      gCurrentPen = 0;
      gCurrentLineStyle = static_cast<int16_t>(gGuideStyle + 50);
      NewArc(gGuideColour, gPoint1X, gPoint1Y, gRadius1, gRadius2, 0.0f, 360.0f,
             gCoordinateRotation);
      gCurrentPen = pen;
      gCurrentLineStyle = style;
      ToolCursorClip(false);
      break;
    }
    case kModeCircleTwoPoints:
      NewArc(gCurrentColour, gCircleCentreX, gCircleCentreY, gCircleRadius, gCircleRadius, 0.0f,
             360.0f, 0.0f);
      gPoint1X = gCircleCentreX;
      gPoint1Y = gCircleCentreY;
      gRadius1 = gRadius2 = gCircleRadius;
      ToolCursorClip(false);
      break;
    case kModeEllipseInRectangle:
      NewArc(gCurrentColour, gCircleCentreX, gCircleCentreY, gRadius1, gRadius2, 0.0f, 360.0f,
             0.0f);
      ToolCursorClip(false);
      break;
    case kModeArcCcw:
    case kModeEllipseArcCcw:
    case kModeArcCw:
    case kModeEllipseArcCw:
    case kModeArcThreePoints:
    case kModeCircleThreePoints:
      gExpectPoint1 = 0;
      gExpectPoint3 = 1;
      gCircleRadius = std::fabs(gCircleRadius);
      gRadius1 = std::fabs(gRadius1);
      gRadius2 = std::fabs(gRadius2);
      break;
    default:
      break;
  }
  gSnapAnchorX = gPoint1X;
  gSnapAnchorY = gPoint1Y;
}

void LineToolThirdClick(QObject*, int, int) {
  const int mode = gDrawingMode;
  ComputeLineToolScale();
  ToolCursorClip(false);
  if (PanelTakesPoint(3)) return;

  gClickInProgress3 = 0;
  if (ToolFigureShown()) DrawLineToolThirdPointFigure();
  ForgetToolFigure();
  gExpectPoint2 = 0;
  gExpectPoint1 = 1;
  gExpectPoint3 = 0;

  switch (mode) {
    case kModeArcCcw:
    case kModeEllipseArcCcw:
    case kModeArcCw:
    case kModeEllipseArcCw: RecomputePhase(3, gPoint3X, gPoint3Y); [[fallthrough]];
    case kModeBezier:
      gExpectPoint1 = 0;
      gExpectPoint4 = 1;
      gPreviewDrawing = 1;
      break;
    case kModeArcThreePoints:
    case kModeCircleThreePoints:
      MakeThreePointArc(mode);
      ToolCursorClip(false);
      break;
    default:
      break;
  }
}

void LineToolFourthClick(QObject*, int, int) {
  const int mode = gDrawingMode;
  ToolCursorClip(false);
  if (PanelTakesPoint(4)) return;

  gClickInProgress4 = 0;
  if (ToolFigureShown()) DrawLineToolFourthPointFigure();
  ForgetToolFigure();
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;

  switch (mode) {
    case kModeBezier:
      gPreviewDrawing = 0;
      BeginUndoStep();
      // The curve runs from point 1 to point 2; points 3 and 4 control it.
      if (AddBezier(gCurrentColour, gPoint1X, gPoint1Y, gPoint3X, gPoint3Y, gPoint4X, gPoint4Y,
                    gPoint2X, gPoint2Y)) {
        Stamp(gObjectCount);
        DrawNewObject(gObjectCount, 1);
      }
      break;
    case kModeArcCcw:
    case kModeEllipseArcCcw:
      gPreviewDrawing = 0;
      RecomputePhase(4, gPoint4X, gPoint4Y);
      NewArc(gCurrentColour, gPoint1X, gPoint1Y, gRadius1, gRadius2, gArcStartAngle,
             gArcEndAngle, gCoordinateRotation);
      break;
    case kModeArcCw:
    case kModeEllipseArcCw:
      gPreviewDrawing = 0;
      RecomputePhase(4, gPoint4X, gPoint4Y);
      // The stored arc runs counter-clockwise from the second direction to the first.
      NewArc(gCurrentColour, gPoint1X, gPoint1Y, gRadius1, gRadius2, gArcEndAngle,
             gArcStartAngle, gCoordinateRotation);
      break;
    default:
      break;
  }
  ToolCursorClip(false);
}

void ResetLineToolState() {
  gCreateLinesAs = 0;
  gPolygonCornerInput = 6.0;
  gPolygonCorners = 6;
  gLineToolScale = 1.0;
  for (int j = 0; j < 6; ++j) gMultiLineFirstCornerX[j] = gMultiLineFirstCornerY[j] = 0.0;
  gMacroWantsArc = 0;
  gMacroPickedObject = 0;
  gToolFigureColour = 0xFFFFFF;
}
