// Tracking of the line and curve tools: the move handlers snap the pointer
// into the slot of the expected point, apply the orthogonal constraints and
// show the figure that the next click would create; the painters draw the
// figure of a phase from the stored points and the figure position, so that
// drawing it again erases it.
#include <QWidget>
#include <cmath>
#include <cstdlib>

#include "kernel/geometry.h"
#include "tools/toolwindow.h"
#include "settings/numberinput.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/drawingmodes.h"
#include "tools/linetool.h"
#include "tools/linetool_internal.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"

using namespace linetool;

namespace {

// The common end of the three track handlers: the figure of the phase at
// the slot's point, the coordinate display, and the slot as figure position.
void ShowTrackedPhase(int phase, int X, int Y, double x, double y) {
  ConfineToolPointer(X, Y);  // a track handler goes on outside as well
  DrawPhase(phase, x, y);
  ShowToolCoordinates();
  gCrosshairX = x;
  gCrosshairY = y;
}

}  // namespace

void LineToolMouseMove(QObject*, int X, int Y) {
  ComputeLineToolScale();
  if (!gPointTyped) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  // The status shows the point just snapped, not the one of the move before.
  ShowToolCoordinates();
  if (ToolFigureShown()) DrawLineToolIdleFigure();
  if (!ConfineToolPointer(X, Y) && !ToolControlHasFocus("x1eingabe") &&
      !ToolControlHasFocus("y1eingabe"))
    return;
  DrawPhase(1, gPoint1X, gPoint1Y);
  gCrosshairX = gPoint1X;
  gCrosshairY = gPoint1Y;
}

void LineToolTrackSecondPoint(QObject*, int X, int Y) {
  ComputeLineToolScale();
  if (!gPointTyped) SnapPoint(X, Y, gPoint2X, gPoint2Y);
  if (gCoordinateRotation == 0.0f) {
    switch (gDrawingMode) {
      case kModeLineOrthogonal:
        // The raw pointer decides: horizontal when it is farther across than
        // down, otherwise (a tie as well) vertical.
        if (std::fabs(X - gPoint1X) > std::fabs(Y - gPoint1Y))
          gPoint2Y = gPoint1Y;
        else
          gPoint2X = gPoint1X;
        break;
      case kModeGuideVertical: gPoint2X = gPoint1X; break;
      case kModeGuideHorizontal: gPoint2Y = gPoint1Y; break;
      default:
        break;
    }
  }
  if (ToolFigureShown()) DrawLineToolRubberBand();
  ShowTrackedPhase(2, X, Y, gPoint2X, gPoint2Y);
}

void LineToolTrackThirdPoint(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  if (gPointTyped) {
    if (mode == kModeArcCcw || mode == kModeEllipseArcCcw) {
      gPoint3X = X;
      gPoint3Y = Y;
    }
  } else {
    SnapPoint(X, Y, gPoint3X, gPoint3Y);
  }
  if (ToolFigureShown()) DrawLineToolThirdPointFigure();
  ShowTrackedPhase(3, X, Y, gPoint3X, gPoint3Y);
}

void LineToolTrackFourthPoint(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  if (gPointTyped) {
    if (mode == kModeArcCcw || mode == kModeEllipseArcCcw) {
      gPoint4X = X;
      gPoint4Y = Y;
    }
  } else {
    SnapPoint(X, Y, gPoint4X, gPoint4Y);
  }
  if (ToolFigureShown()) DrawLineToolFourthPointFigure();
  ShowTrackedPhase(4, X, Y, gPoint4X, gPoint4Y);
}

void DrawLineToolIdleFigure() {
  if (ToolFigureShown()) DrawPhase(1, gCrosshairX, gCrosshairY);
}

void DrawLineToolRubberBand() {
  if (ToolFigureShown()) DrawPhase(2, gCrosshairX, gCrosshairY);
}

void DrawLineToolThirdPointFigure() {
  if (ToolFigureShown()) DrawPhase(3, gCrosshairX, gCrosshairY);
}

void DrawLineToolFourthPointFigure() {
  if (ToolFigureShown()) DrawPhase(4, gCrosshairX, gCrosshairY);
}
