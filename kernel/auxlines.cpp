// Infinite construction lines stretched across the drawing area for the
// queries (picking, extents, area selection).
#include "kernel/auxlines.h"

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "state/view.h"

void ExtendAuxiliaryLineToView(int32_t object, double& x1, double& y1, double& x2, double& y2) {
  gLineIsConstruction = 0;
  gLineIsInfinite = 0;
  const int16_t style = GetLineStyle(object);
  if (style >= 50 && style <= 69) gLineIsConstruction = 1;
  if (style < 60 || style > 69) return;
  gLineIsInfinite = 1;
  if (gZoomingToAllObjects != 0) return;
  gInfiniteLineInSelection = 1;
  int width = 0, height = 0;
  Host().DrawingAreaSize(width, height);
  // Without a drawing area there is no visible stretch: the line keeps its points.
  if (width <= 0 || height <= 0 || gZoom == 0.0) return;
  double px1 = (x1 - gViewOriginX) / gZoom, py1 = (y1 - gViewOriginY) / gZoom;
  double px2 = (x2 - gViewOriginX) / gZoom, py2 = (y2 - gViewOriginY) / gZoom;
  ClipSegmentAtRectEdges(px1, py1, 0.0, 0.0, width, height, px2, py2);
  x1 = px1 * gZoom + gViewOriginX;
  y1 = py1 * gZoom + gViewOriginY;
  x2 = px2 * gZoom + gViewOriginX;
  y2 = py2 * gZoom + gViewOriginY;
}

void GetViewLinePoints(int32_t object, double& x1, double& y1, double& x2, double& y2) {
  GetLinePoints(object, x1, y1, x2, y2);
  ExtendAuxiliaryLineToView(object, x1, y1, x2, y2);
}
