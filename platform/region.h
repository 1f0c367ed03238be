// Regions of whole-number points, as GDI has them: rectangles and polygons
// (alternate or winding fill), AND combination with GDI's result codes, and
// the point-in test. Used as hit tests by the selection (crossing and fence
// selection) and as clip regions of the canvas.
//
// A region is a set of pixels (x, y). The GDI edge rule holds: the left and
// top edges of a rectangle or polygon lie inside, the right and bottom edges
// outside, so FromRect(0, 0, 10, 10) holds x and y from 0 to 9, and so does
// the polygon (0,0) (10,0) (10,10) (0,10). A pixel is in a polygon when the
// point (x, y) itself lies inside; a point on a left or top edge counts.
//
// Internally a region is a list of horizontal bands, each with sorted spans
// of x, as GDI keeps them: the point-in test is two binary searches. A
// polygon is turned into bands when first needed, and only for the rows of
// the rectangle it is combined with, so regions of tall polygons stay cheap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Point {
  int x = 0;
  int y = 0;
};

// Right and bottom exclusive.
struct RegionRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

enum class FillMode { Alternate = 1, Winding = 2 };

// One edge of a polygon that crosses rows: rows top..bottom-1, x = xTop at
// row `top`, going dx to the right per dy rows.
struct PolygonEdge {
  int top, bottom;
  int64_t xTop;
  int64_t dx, dy;  // dy > 0
  int dir;         // +1 downwards in the polygon's order, -1 upwards
};

// The edges of the polygon through the points (closed by itself) into
// `edges`, sorted by their top row, and the points' box into `box` (right
// and bottom inclusive). False when a point lies beyond kRegionCoordLimit.
bool PolygonEdges(const Point* points, size_t count, std::vector<PolygonEdge>& edges, RegionRect& box);

// The pixels of a polygon row by row, as spans of x (right exclusive),
// sorted, apart and cut to a clip rectangle: the rows a region made by
// Region::FromPolygon holds, without building the region. The running x of
// each edge is stepped from row to row in whole numbers (no division per
// row). Keep one scanner to reuse its buffers.
class PolygonRowScanner {
 public:
  struct Span {
    int left, right;
    bool operator==(const Span&) const = default;
  };
  // Starts on the edges (sorted by top, as PolygonEdges gives them; they
  // must outlive the scan) in the rows top..bottom-1 and columns
  // left..right-1.
  void Start(const std::vector<PolygonEdge>& edges, FillMode mode, const RegionRect& clip);
  // The next row and its spans (possibly none); false after the last row.
  bool Next(int& y, const Span*& spans, size_t& count);

 private:
  // An edge crossing the current row. Within the coordinate limits every
  // value fits 32 bits.
  struct Active {
    int32_t x;       // ceiling of the edge's x on the current row
    int32_t rem;     // x * dy - the exact x * dy, 0 <= rem < dy
    int32_t dq, dr;  // dx = dq * dy + dr, 0 <= dr < dy
    int32_t dy;
    int32_t bottom;
    int32_t dir;
  };
  const std::vector<PolygonEdge>* edges_ = nullptr;
  FillMode mode_ = FillMode::Alternate;
  int y_ = 0, yEnd_ = 0, left_ = 0, right_ = 0;
  size_t next_ = 0;
  std::vector<Active> active_;
  std::vector<Span> spans_;
};

// The pixels of a polygon kept row by row: the spans PolygonRowScanner
// gives for rows top..bottom-1, for painting later or for taking another
// polygon's pixels out of them.
struct PolygonRows {
  using Span = PolygonRowScanner::Span;
  int top = 0, bottom = 0;
  // The spans of row top + k are spans[first[k]] .. spans[first[k + 1] - 1].
  // With `first` empty (one span a row, see PolygonRowsScanner::Scan),
  // spans[k] is the one span of row top + k, which holds no pixel when its
  // left is not below its right.
  std::vector<uint32_t> first;
  std::vector<Span> spans;

  bool OneSpanARow() const { return first.empty(); }
  // The spans of row y, none outside the rows.
  const Span* RowBegin(int y) const {
    if (y < top || y >= bottom) return nullptr;
    return spans.data() + (first.empty() ? static_cast<uint32_t>(y - top) : first[y - top]);
  }
  const Span* RowEnd(int y) const {
    if (y < top || y >= bottom) return nullptr;
    if (first.empty()) {
      const Span* s = spans.data() + (y - top);
      return s + (s->left < s->right ? 1 : 0);
    }
    return spans.data() + first[y - top + 1];
  }
  bool Contains(int x, int y) const {
    for (const Span *s = RowBegin(y), *e = RowEnd(y); s != e; ++s)
      if (x < s->right) return x >= s->left;
    return false;
  }
};

// Scans polygons into PolygonRows, keeping its buffers for the next one.
// An outline that runs down on one side and up on the other (every convex
// one, most shapes of a gradient's steps) crosses each of its rows exactly
// twice, once on each side: its crossings are stepped edge by edge straight
// into the rows, without the sorting of the general scan, which takes every
// other outline.
class PolygonRowsScanner {
 public:
  // The pixels of the polygon through the points (closed by itself) within
  // the rows clip.top..clip.bottom-1 and columns clip.left..clip.right-1,
  // exactly those of PolygonRowScanner. False (and no rows) when a point lies
  // beyond kRegionCoordLimit. With oneSpanARow, an outline that crosses each
  // row once on each side keeps its rows one span a row (`first` empty),
  // empty rows included, which spares packing them.
  bool Scan(const Point* points, size_t count, FillMode mode, const RegionRect& clip, PolygonRows& rows,
            bool oneSpanARow = false);

 private:
  std::vector<PolygonEdge> edges_;
  PolygonRowScanner scanner_;
  // The crossings of the side going down (left) and up (right) on each row.
  std::vector<PolygonRows::Span> sides_;
};

// The values of GDI's ERROR, NULLREGION, SIMPLEREGION and COMPLEXREGION.
enum class RegionKind { Error = 0, Null = 1, Simple = 2, Complex = 3 };

// Coordinates must lie within +-2^27 as in GDI; a region made from points
// beyond that is not valid, and combining it gives RegionKind::Error.
inline constexpr int kRegionCoordLimit = 1 << 27;

class Region {
 public:
  // An empty region.
  Region() = default;
  // The rectangle; corners in any order, as GDI's CreateRectRgn takes them.
  static Region FromRect(int left, int top, int right, int bottom);
  // The polygon through the points, closed by itself. Fewer than three
  // points enclose nothing.
  static Region FromPolygon(const Point* points, size_t count, FillMode mode);
  static Region FromPolygon(const std::vector<Point>& points, FillMode mode) {
    return FromPolygon(points.data(), points.size(), mode);
  }

  bool Valid() const { return valid_; }
  bool IsEmpty() const;
  // The point-in test (PtInRegion).
  bool Contains(int x, int y) const;
  // Null, Simple (one rectangle), Complex, or Error when not valid.
  RegionKind Kind() const;
  // The smallest rectangle around the region (all 0 when empty).
  RegionRect Bounds() const;
  // The region as rectangles, band by band from the top, left to right.
  std::vector<RegionRect> Rects() const;

  // dest := a AND b. Returns the kind of the result, or Error (and leaves
  // dest unchanged) when a or b is not valid. dest may be a or b.
  friend RegionKind CombineAnd(Region& dest, const Region& a, const Region& b);

 private:
  using Span = PolygonRowScanner::Span;
  struct Band {
    int top, bottom;
    uint32_t first, count;  // into spans_
  };
  using Edge = PolygonEdge;

  bool IsRect() const;
  void Materialize() const;
  // Scan-converts the polygon, rows and columns limited to `clip`, into out.
  void ScanPolygon(const RegionRect& clip, Region& out) const;
  bool PolygonContains(int x, int y) const;
  void AppendBand(int top, int bottom, const Span* spans, size_t count);
  void AppendBand(int top, int bottom, const std::vector<Span>& spans) {
    AppendBand(top, bottom, spans.data(), spans.size());
  }
  static Region Intersect(const Region& a, const Region& b);

  // Mutable: a polygon is turned into bands when first needed.
  bool valid_ = true;
  mutable RegionRect bounds_;
  mutable bool banded_ = true;
  mutable std::vector<Band> bands_;
  mutable std::vector<Span> spans_;
  mutable std::vector<Edge> edges_;  // the polygon, while not yet banded
  FillMode mode_ = FillMode::Alternate;
};

RegionKind CombineAnd(Region& dest, const Region& a, const Region& b);

}  // namespace platform
