// Culling of the full draw (see viewculling.h).
#include "render/viewculling.h"

#include <algorithm>
#include <cmath>

#include "kernel/objectstore.h"
#include "kernel/spatialindex.h"
#include "render/renderer.h"

bool EntriesNearTarget(double originX, double originY, double unitsPerPixel, int32_t width,
                       int32_t height, int32_t first, int32_t lastEntry, std::vector<int32_t>& order) {
  order.clear();
  if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel) || width <= 0 || height <= 0) return false;
  // What an object paints beyond its box: line-end markers reach four pen
  // widths (twice the width at a size factor of up to 2) plus their stroke,
  // styled and freehand lines their pattern; a generous margin covers both.
  int32_t widest = 1;
  for (int32_t w : gPenPixelWidths) widest = std::max(widest, w);
  const double margin = (8.0 * widest + 256.0) * unitsPerPixel;
  const double minX = originX - margin, maxX = originX + width * unitsPerPixel + margin;
  const double minY = originY - margin, maxY = originY + height * unitsPerPixel + margin;
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
    return false;
  if (!EntriesInWorldBox(minX, minY, maxX, maxY, order)) return false;
  // Entries below `first` are not drawn; entries above the object count
  // (none while no routine holds the count lowered) are visited as the walk
  // would visit them.
  order.erase(order.begin(), std::lower_bound(order.begin(), order.end(), first));
  while (!order.empty() && order.back() > lastEntry) order.pop_back();
  for (int32_t i = std::max(gObjectCount + 1, first); i <= lastEntry; ++i) order.push_back(i);
  return true;
}
