// Culling of the full draw (see viewculling.h).
#include "render/viewculling.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/spatialindex.h"
#include "render/renderer.h"
#include "state/view.h"

namespace {
int32_t WidestPenPixels() {
  int32_t widest = 1;
  for (int32_t w : gPenPixelWidths) widest = std::max(widest, w);
  return widest;
}
}  // namespace

double CullingMarginPixels() { return WidestPenPixels() + 4.0; }

bool EntriesNearTarget(double originX, double originY, double unitsPerPixel, double drawingScale,
                       int32_t width, int32_t height, int32_t first, int32_t lastEntry,
                       std::vector<int32_t>& order) {
  order.clear();
  if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel) || width <= 0 || height <= 0)
    return false;
  // The painters leave out an object whose box misses the target (lines,
  // arcs, curves and pictures by their points, markers and pen included),
  // so objects whose box comes within the widest pen of the target are all
  // the view needs. Closed shapes are painted when their points lie on both
  // sides of the target, and their strokes and glyph patterns may reach in
  // from further away: they are taken up to a wide margin.
  const int32_t widest = WidestPenPixels();
  // The boxes that grow by pixels (dimensions, flow texts) grow at the
  // target's scale, which for the save's preview is not the view's, and a
  // dimension's label holds the digits of its value at the scale the target
  // is drawn at.
  struct TViewFor {
    double zoom = gZoom, scale = gDrawingScale;
    TViewFor(double u, double s) {
      gZoom = u;
      gDrawingScale = s;
    }
    ~TViewFor() {
      gZoom = zoom;
      gDrawingScale = scale;
    }
  } viewForTarget(unitsPerPixel, drawingScale);
  // holdsShapes tells whether the box also holds every closed shape's box.
  auto query = [&](double marginPixels, std::vector<int32_t>& out, bool* holdsShapes = nullptr) {
    const double margin = marginPixels * unitsPerPixel;
    const double minX = originX - margin, maxX = originX + width * unitsPerPixel + margin;
    const double minY = originY - margin, maxY = originY + height * unitsPerPixel + margin;
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) ||
        !std::isfinite(maxY) || !EntriesInWorldBox(minX, minY, maxX, maxY, out))
      return false;
    if (holdsShapes) *holdsShapes = WorldBoxesInside(minX, minY, maxX, maxY);
    return true;
  };
  bool shapesListed = false;
  if (!query(CullingMarginPixels(), order, &shapesListed)) return false;
  // A target that holds them all (a view of the whole drawing, the save's
  // preview) has listed them already.
  std::vector<int32_t> wide, shapes;
  if (!shapesListed && !query(8.0 * widest + 256.0, wide)) return false;
  for (const int32_t i : wide) {
    const TObjectKind kind = GetObjectKind(i);
    if (kind == kKindPolygon || kind == kKindSpline) shapes.push_back(i);
  }
  if (!shapes.empty()) {
    std::vector<int32_t> both;
    both.reserve(order.size() + shapes.size());
    std::set_union(order.begin(), order.end(), shapes.begin(), shapes.end(),
                   std::back_inserter(both));
    order.swap(both);
  }
  // Entries below `first` are not drawn; entries above the object count
  // (none while no routine holds the count lowered) are visited as the walk
  // would visit them.
  order.erase(order.begin(), std::lower_bound(order.begin(), order.end(), first));
  while (!order.empty() && order.back() > lastEntry) order.pop_back();
  for (int32_t i = std::max(gObjectCount + 1, first); i <= lastEntry; ++i) order.push_back(i);
  return true;
}

bool TargetHoldsMostWorldBoxes(double originX, double originY, double unitsPerPixel, int32_t width,
                               int32_t height) {
  // The margin of the query that EntriesNearTarget makes first.
  const double margin = CullingMarginPixels() * unitsPerPixel;
  const double minX = originX - margin, maxX = originX + width * unitsPerPixel + margin;
  const double minY = originY - margin, maxY = originY + height * unitsPerPixel + margin;
  if (!(unitsPerPixel > 0) || !std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) ||
      !std::isfinite(maxY))
    return false;
  if (WorldBoxesInside(minX, minY, maxX, maxY)) return true;
  double eMinX = 0, eMinY = 0, eMaxX = 0, eMaxY = 0;
  if (!WorldBoxesExtent(eMinX, eMinY, eMaxX, eMaxY)) return false;
  // The query would look at every box to leave out about a tenth of the
  // objects at most, which the walk refuses one by one at about that cost.
  const double area = (eMaxX - eMinX) * (eMaxY - eMinY);
  const double w = std::min(maxX, eMaxX) - std::max(minX, eMinX);
  const double h = std::min(maxY, eMaxY) - std::max(minY, eMinY);
  return std::isfinite(area) && area > 0 && w > 0 && h > 0 && 10 * w * h >= 9 * area;
}
