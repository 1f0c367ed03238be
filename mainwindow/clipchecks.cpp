// The visibility tests against the visible rectangle (see clipchecks.h).
#include "mainwindow/clipchecks.h"

#include <algorithm>
#include <cmath>

#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/redraw.h"

// Tests shapes against gVisibleWorldRect, in which y grows from Top to Bottom. Extents, arcs and
// texts are rejected when they lie wholly beyond one side, so a true result can still belong to a
// shape that misses the view; touching the border counts as visible. The TFenster methods at the
// end pass their arguments on unchanged.
bool ExtentMayBeVisible(double x1, double y1, double x2, double y2) {
  const TVisibleRect& v = gVisibleWorldRect;
  if (y1 < v.Top && y2 < v.Top) return false;
  if (y1 > v.Bottom && y2 > v.Bottom) return false;
  if (x1 < v.Left && x2 < v.Left) return false;
  if (x1 > v.Right && x2 > v.Right) return false;
  return true;
}

bool ArcMayBeVisible(double x, double y, double radius1, double radius2) {
  const TVisibleRect& v = gVisibleWorldRect;
  // The larger radius without its sign gives a square around the whole ellipse, whatever its
  // rotation: radii -3 and 2 give 3.
  const double r = std::max(std::fabs(radius1), std::fabs(radius2));
  return !(y + r < v.Top || y - r > v.Bottom || x + r < v.Left || x - r > v.Right);
}

bool TextMayBeVisible(int32_t object) {
  double x[4], y[4];
  ComputeTextBox(object, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  const TVisibleRect& v = gVisibleWorldRect;
  auto all = [](const double* p, auto beyond) { return std::all_of(p, p + 4, beyond); };
  if (all(y, [&](double c) { return c < v.Top; })) return false;
  if (all(y, [&](double c) { return c > v.Bottom; })) return false;
  if (all(x, [&](double c) { return c < v.Left; })) return false;
  if (all(x, [&](double c) { return c > v.Right; })) return false;
  return true;
}

bool PointListMayBeVisible(int32_t count) {
  const TVisibleRect& v = gVisibleWorldRect;
  bool above = false, below = false, left = false, right = false;
  // Keeps the index within the 1-based point buffer.
  const int32_t last = std::clamp<int32_t>(count, 1, kPointBufferSize);
  for (int32_t i = 1; i <= last; ++i) {
    const double x = gPointX[i], y = gPointY[i];
    if (v.Left <= x && x <= v.Right && v.Top <= y && y <= v.Bottom) return true;
    above = above || y < v.Top;
    below = below || y > v.Bottom;
    left = left || x < v.Left;
    right = right || x > v.Right;
  }
  // No point lies inside, but the shape may span the view: for x from 0 to 100, points at -10 and
  // 110 count as visible.
  return (above && below) || (left && right);
}

bool TFenster::clip(double x1, double y1, double x2, double y2) {
  return ExtentMayBeVisible(x1, y1, x2, y2);
}
bool TFenster::bogenclip(double x, double y, double radius1, double radius2) {
  return ArcMayBeVisible(x, y, radius1, radius2);
}
bool TFenster::textclip(int32_t object) { return TextMayBeVisible(object); }
bool TFenster::polygonclip(int32_t count) { return PointListMayBeVisible(count); }
