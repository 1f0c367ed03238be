// The end and clear routines of the line and curve tools. The end routine
// makes the objects that have no fixed number of points (splines, polylines,
// multiple polylines) from the vertices collected so far, answers a waiting
// macro when the user cancels its point, and re-arms the tool; the clear
// routine only takes the figure off the screen.
#include <QWidget>
#include <vector>

#include "kernel/geometry.h"
#include "tools/toolwindow.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/settings.h"
#include "state/drawingmodes.h"
#include "tools/linetool.h"
#include "tools/linetool_internal.h"
#include "tools/toolsurface.h"

using namespace linetool;

namespace {

// Takes the figure of the current phase off the screen. The figure on the
// screen is always that of the first click state that is set: the move
// handler of that state drew it.
void EraseFigure() {
  if (gExpectPoint1 == 1)
    DrawLineToolIdleFigure();
  else if (gExpectPoint2 == 1)
    DrawLineToolRubberBand();
  else if (gExpectPoint3 == 1)
    DrawLineToolThirdPointFigure();
  else if (gExpectPoint4 == 1)
    DrawLineToolFourthPointFigure();
}

std::vector<double> Vertices(const double* values, int count) {
  return std::vector<double>(values + 1, values + count + 1);
}

// Mode 25: the spline through (or defined by) the vertices and the last
// pointer position.
void MakeSpline() {
  if (gPointCount < kPointBufferSize) {
    ++gPointCount;
    gPointX[gPointCount] = gPoint2X;
    gPointY[gPointCount] = gPoint2Y;
  }
  BeginUndoStep();
  if (AddSpline(gCurrentColour)) {
    SetSplineMode(gObjectCount, gSplineThroughPoints);
    Stamp(gObjectCount);
    DrawNewObject(gObjectCount, 1);
  }
}

// Mode 8: the polyline of the collected vertices (the pointer is not one).
void MakePolyline() {
  const int n = gPointCount;
  if (gCreateLinesAs == 0) DropSelectionBeforeGrouping();
  BeginUndoStep();
  if (gCreateLinesAs == 1) {
    if (AddPolygon(gCurrentColour)) {
      Stamp(gObjectCount);
      DrawNewObject(gObjectCount, 1);
    }
    return;
  }
  const std::vector<double> xs = Vertices(gPointX, n), ys = Vertices(gPointY, n);
  for (int i = 0; i + 1 < n; ++i) {
    const int32_t object = NewLine(gCurrentColour, xs[i], ys[i], xs[i + 1], ys[i + 1]);
    if (!object) continue;
    DrawNewObject(object, i + 2 == n ? 1 : 0);
    if (gCreateLinesAs == 0) SetSelected(object, 1);
  }
  // The group of a polyline keeps the name set for the next group.
  if (gCreateLinesAs == 0) GroupNewObjects(false);
}

// Mode 8 with the multiple lines: the base polyline and its parallels, one group.
void MakeMultiPolyline() {
  const int n = gPointCount;
  std::vector<TMultiSegment> lines;
  MultiPolylineLines(Vertices(gPointX, n), Vertices(gPointY, n), gMultiplePolygonClosed != 0, lines);
  // The pointer position is kept after the vertices; it is no vertex.
  if (n < kPointBufferSize) {
    gPointX[n + 1] = gPoint2X;
    gPointY[n + 1] = gPoint2Y;
  }
  gPointCount = static_cast<uint16_t>(n > 0 ? n - 1 : 0);
  if (lines.empty()) return;  // one vertex makes no line
  DropSelectionBeforeGrouping();
  BeginUndoStep();
  for (const TMultiSegment& s : lines) {
    const int j = s.line;
    const int32_t object = NewLine(gMultiLinePen[j], gMultiLineStyle[j], gMultiLineColour[j],
                                   s.x1, s.y1, s.x2, s.y2);
    if (!object) continue;
    DrawNewObject(object, 0);
    SetSelected(object, 1);
  }
  GroupNewObjects(true);
  // Every line was drawn without showing it: the bitmap goes to the screen once.
  Host().CopyOffscreenToPaintBox();
}

void AnswerMacroCancel() {
  gExpectPoint1 = 1;
  gMacroMouseButton = 2;
  if (gMacroObjectRequest) gCurrentObject = 0;
  if (gHandBackToWaitingMacro) gHandBackToWaitingMacro();
  gExpectPoint2 = 0;
}

}  // namespace

void EndLineTool() {
  EraseFigure();
  if (gToolAborting == 0) {
    switch (gDrawingMode) {
      case kModeSpline:
        if (gPointCount > 1) MakeSpline();
        break;
      case kModePolyline:
        if (gMultiLine) {
          if (gPointCount > 0) MakeMultiPolyline();
        } else if (gPointCount > 1) {
          MakePolyline();
        }
        break;
      case kModeMacroPoint: AnswerMacroCancel(); break;
      default:
        break;
    }
  }
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
  gCrosshairX = gCrosshairY = -1.0;
  ToolCursorClip(false);
  ClearPanelClicks();
}

void ResetLineTool() {
  EraseFigure();
  gCrosshairX = gCrosshairY = -1.0;
}
