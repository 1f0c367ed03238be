// A small bucket index of segments inside a square search window: the window
// is cut into 8 x 8 cells, each segment is entered into the cells it passes
// through, and only segments that share a cell are handed out as pairs, each
// pair exactly once (in the first cell both pass through). The intersection
// passes of the snap engine use it so that the segments near the pointer are
// paired with their neighbours only, not with every other segment.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class TSegmentGrid {
 public:
  static constexpr int kCells = 8;  // per side; the cell set of a segment fits 64 bits

  // Empties the index and sets the window (world units).
  void Reset(double xMin, double yMin, double xMax, double yMax);
  // Enters segment `id` from (x1, y1) to (x2, y2); pad widens each cell by
  // that much on every side while testing. False (and nothing entered) when
  // it passes through no cell.
  bool Add(int32_t id, double x1, double y1, double x2, double y2, double pad = 0.0);
  // The cells (bit c = cell c, row-major) the segment passes through, as Add
  // would enter it.
  uint64_t CellsFor(double x1, double y1, double x2, double y2, double pad = 0.0) const;
  // Enters segment `id` into the given cells.
  void Insert(int32_t id, uint64_t cells);
  // Calls visit(b) once for every entered segment b that shares one of the
  // given cells.
  void ForEachNeighbour(uint64_t cells, const std::function<void(int32_t b)>& visit) const;
  // The cells (bit c = cell c, row-major) segment `id` was entered into; 0 when none.
  uint64_t CellsOf(int32_t id) const;
  // Calls visit(a, b) for every pair of entered segments that share a cell,
  // once per pair, with a entered before b, cell by cell from `firstCell`.
  // visit returns false to stop; the result is the cell to resume from
  // (kCells * kCells when every cell was done).
  int ForEachPair(const std::function<bool(int32_t a, int32_t b)>& visit, int firstCell = 0) const;

  // Whether the segment passes through the box [x0, x1] x [y0, y1] (bounds included).
  static bool SegmentTouchesBox(double ax, double ay, double bx, double by, double x0, double y0,
                                double x1, double y1);

 private:
  struct TEntry {
    int32_t id;
    uint64_t cells;
  };
  double xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
  std::vector<TEntry> entries_;
  std::vector<int32_t> cellEntries_[kCells * kCells];  // positions in entries_
};
