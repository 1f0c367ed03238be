// Shared parts of the selection tool's modules: the press position, the
// selection frame in pixels and the area that a change of the selection
// makes the drawing area repaint.
#pragma once
#include <cstdint>

#include "state/view.h"

namespace selectiontool {

// The raw pointer position of the press (click or drag is told by it).
inline int gPressX = 0;
inline int gPressY = 0;
// The zoom rectangle's first click was released in place: the next press
// completes it (zooming by two clicks).
inline bool gZoomAwaitsSecondClick = false;

// The selection frame in drawing-area pixels: the marking rectangle while it
// is shown, else the selection extents (or the sheet while it is dragged).
struct TFrame {
  double L = 0, T = 0, R = 0, B = 0;
  // The world rectangle it came from, for the width and height tests.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
TFrame SelectionFrame();
// The frame the figures use: the sheet while it is dragged, else the selection extents.
TFrame FigureFrame();

// A world rectangle in world / gZoom pixels widened by 10, for the partial redraw.
class TRedrawArea {
 public:
  void Add(double x1, double y1, double x2, double y2);
  void AddSelection();
  // The marking rectangle while shown, the marked objects' extents while present.
  void AddMarkingAndMarked();
  bool Empty() const { return empty_; }
  // gRedrawRect := the area, gPartialRedraw := 1, and the main window redraws.
  void Redraw() const;
  void Clear() { empty_ = true; }

 private:
  bool empty_ = true;
  double l_ = 0, t_ = 0, r_ = 0, b_ = 0;
};

// World point of a drawing-area pixel position.
inline double WorldX(double px) { return px * gZoom + gViewOriginX; }
inline double WorldY(double py) { return py * gZoom + gViewOriginY; }

// Moves the dragged vertex of a vertex drag to the pixel (cx, cy) and the
// vertices that depend on it; exact keeps a dimension line's distance
// unrounded.
void UpdateVertexDrag(double cx, double cy, bool exact);

// Whether the vertex list of the picked polygon, spline or gradient area
// closes on itself: its last point is its first, one corner under one grip,
// which a vertex drag moves as one.
bool VertexListClosesOnItself();

// Click state 1 again.
void BackToPointOne();

// Shifts the stored views, the sheets other than the active one and the two
// origins by (dx, dy) world units; and notes a sheet drag made in an undo step.
void ShiftSheetSurroundings(double dx, double dy);
void RecordSheetDrag(int step, double dx, double dy);

}  // namespace selectiontool
