// Shared state of the construction tools' modules: what the first click
// picked, what the point-2 track computed for the click that creates the
// result, and the figures of the phases.
#pragma once
#include <cstdint>

#include "tools/linetool_internal.h"

namespace construction {

struct TPointD {
  double x = 0.0;
  double y = 0.0;
};

struct TState {
  // Click points 1 and 2 (world).
  TPointD click1, click2;
  // The reference line (world), extended to the view for infinite construction lines.
  TPointD ref1, ref2;
  // The base point (world): the foot of click 1 on the reference line, or
  // the first division point in modes 808 and 211.
  TPointD base;
  // The reference arc (world) and the working radii of the concentric modes.
  TPointD centre;
  double radius1 = 0.0, radius2 = 0.0;
  float start = 0.0f, end = 360.0f, rotation = 0.0f;
  double work1 = 0.0, work2 = 0.0;
  // Division of modes 806 and 210: count, ratio (percent), segment angle,
  // and the pixel offset between two neighbouring division points.
  int count = 1;
  double ratio = 50.0;
  float segment = 0.0f;
  TPointD offset;
  // Bisector of modes 212 and 809: the crossing of the two lines (world) and the angle.
  TPointD crossing;
  float bisector = 0.0f;
  // Results of the point-2 figure: the foot of point 2 on the reference line
  // (or the crossing of the angled line, world), whether it exists, the
  // parallel offsets (world) and the tangent point (world).
  TPointD foot;
  bool footValid = false;
  TPointD d1, d2;
  TPointD tangent;
  bool tangentValid = false;
  // The point-2 figure has been computed since point 2 became expected.
  bool tracked = false;
  // Phases 3 and 4: the start of the segment (pixels), the direction given
  // (degrees) and the direction chosen by the pointer.
  TPointD segStart;
  float direction = 0.0f;
  float chosen = 0.0f;
  // The idle preview of modes 803 and 804: a line was found under the
  // pointer, and the ends of the preview line (pixels).
  bool idleLine = false;
  TPointD idle3, idle4;
};

inline TState gState;

// Whether a figure is on the screen (its position is not (-1, -1)).
bool FigureShown();

// The infinite construction lines of the guide-line modes.
bool InfiniteGuides();
// The number of centre lines and the ratio of modes 806 and 210.
int CentreLineCount();
double CentreLineRatio();

// The point-2 constraint of the mode: moves the pixel point (px, py) so that
// the result passes through the base point; click point 2 follows.
void ConstrainSecondPoint(double& px, double& py);
// Computes the point-2 results from click point 2 (world) and describes the
// figure (pixels; the crosshair is not part of it).
void SecondPointFigure(double wx, double wy, linetool::TFigure& f);
// The end point of the segment of phases 3 and 4 from its start A (pixels)
// in the given direction, as long as the pointer Q is far from A; the
// direction chosen is left in gState.chosen.
void SegmentEnd(double ax, double ay, float direction, double qx, double qy, double& ex,
                double& ey);

}  // namespace construction
