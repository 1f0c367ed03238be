// The bucket index of segments in a search window (see segmentgrid.h).
#include "tools/segmentgrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

// Files each segment under a 64-bit set of window cells, so that only segments with a cell in
// common need comparing. Add gets the set from CellsFor and hands it to Insert, which stores it in
// entries_ and lists the entry's position under each of its cells; the two visiting methods read
// those lists and intersect the sets to report a segment or pair once. Reset must come first,
// because a window of no size has no cells. It also drops all earlier entries, as their sets
// belong to the old window.
void TSegmentGrid::Reset(double xMin, double yMin, double xMax, double yMax) {
  xMin_ = xMin;
  yMin_ = yMin;
  xMax_ = xMax;
  yMax_ = yMax;
  entries_.clear();
  for (auto& cell : cellEntries_) cell.clear();
}

bool TSegmentGrid::SegmentTouchesBox(double ax, double ay, double bx, double by, double x0,
                                     double y0, double x1, double y1) {
  if (!(std::max(ax, bx) >= x0 && std::min(ax, bx) <= x1 && std::max(ay, by) >= y0 &&
        std::min(ay, by) <= y1))
    return false;
  // Liang-Barsky: the parameter range of the segment inside the box.
  double t0 = 0.0, t1 = 1.0;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  for (int k = 0; k < 4; ++k) {
    // The segment runs parallel to this pair of sides, so no division is possible; it fails only
    // when strictly outside, and q of 0 lies on the border.
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    // Negative p enters the box and raises t0, positive p leaves it and lowers t1. From (0,5) to
    // (10,5) against x 2..4, t0 becomes 0.2 and t1 0.4.
    if (p[k] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

uint64_t TSegmentGrid::CellsFor(double x1, double y1, double x2, double y2, double pad) const {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return 0;
  const double w = (xMax_ - xMin_) / kCells, h = (yMax_ - yMin_) / kCells;
  // Written as a negation so that a NaN size is refused along with zero and negative ones.
  if (!(w > 0.0) || !(h > 0.0)) return 0;
  // A margin far below any drawing unit keeps segments that run along a
  // cell border in both cells.
  const double slack = 1e-9 * (1.0 + std::max({std::fabs(xMin_), std::fabs(xMax_),
                                                 std::fabs(yMin_), std::fabs(yMax_)}));
  const double m = pad + slack;
  // Only the rows and columns the segment's box reaches are tested.
  auto column = [&](double x) {
    // Clamped while still a double, since casting a value outside int's range is undefined.
    return static_cast<int>(std::clamp(std::floor((x - xMin_) / w), -1.0, double(kCells)));
  };
  auto row = [&](double y) {
    return static_cast<int>(std::clamp(std::floor((y - yMin_) / h), -1.0, double(kCells)));
  };
  const int c0 = std::clamp(column(std::min(x1, x2) - m), 0, kCells - 1);
  const int c1 = std::clamp(column(std::max(x1, x2) + m), 0, kCells - 1);
  const int r0 = std::clamp(row(std::min(y1, y2) - m), 0, kCells - 1);
  const int r1 = std::clamp(row(std::max(y1, y2) + m), 0, kCells - 1);
  uint64_t cells = 0;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const double bx0 = xMin_ + c * w - m, bx1 = xMin_ + (c + 1) * w + m;
      const double by0 = yMin_ + r * h - m, by1 = yMin_ + (r + 1) * h + m;
      // Row 2, column 3 sets bit 19.
      if (SegmentTouchesBox(x1, y1, x2, y2, bx0, by0, bx1, by1))
        cells |= uint64_t{1} << (r * kCells + c);
    }
  }
  return cells;
}

void TSegmentGrid::Insert(int32_t id, uint64_t cells) {
  if (cells == 0) return;
  const int32_t position = static_cast<int32_t>(entries_.size());
  entries_.push_back({id, cells});
  // Each round clears the lowest set bit. Positions only grow, so every cell list stays in order
  // of entry, on which ForEachPair's a-before-b order rests.
  for (uint64_t rest = cells; rest != 0; rest &= rest - 1)
    cellEntries_[std::countr_zero(rest)].push_back(position);
}

bool TSegmentGrid::Add(int32_t id, double x1, double y1, double x2, double y2, double pad) {
  const uint64_t cells = CellsFor(x1, y1, x2, y2, pad);
  Insert(id, cells);
  return cells != 0;
}

// visit must not enter segments, as that could invalidate the list being walked.
void TSegmentGrid::ForEachNeighbour(uint64_t cells,
                                    const std::function<void(int32_t)>& visit) const {
  for (uint64_t rest = cells; rest != 0; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    for (int32_t position : cellEntries_[cell]) {
      const TEntry& e = entries_[static_cast<std::size_t>(position)];
      // Each neighbour once: in the first cell both pass through.
      if (std::countr_zero(cells & e.cells) == cell) visit(e.id);
    }
  }
}

uint64_t TSegmentGrid::CellsOf(int32_t id) const {
  for (const TEntry& e : entries_)
    if (e.id == id) return e.cells;
  return 0;
}

int TSegmentGrid::ForEachPair(const std::function<bool(int32_t, int32_t)>& visit,
                              int firstCell) const {
  constexpr int kAll = kCells * kCells;
  for (int cell = std::max(firstCell, 0); cell < kAll; ++cell) {
    const std::vector<int32_t>& list = cellEntries_[cell];
    for (std::size_t i = 0; i < list.size(); ++i) {
      const TEntry& a = entries_[static_cast<std::size_t>(list[i])];
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        const TEntry& b = entries_[static_cast<std::size_t>(list[j])];
        // The pair is handed out in the first cell both pass through.
        if (std::countr_zero(a.cells & b.cells) != cell) continue;
        // Returns the unfinished cell, so resuming there hands out its earlier pairs again.
        if (!visit(a.id, b.id)) return cell;
      }
    }
  }
  return kAll;
}
