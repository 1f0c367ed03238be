// Banded regions: rectangles, scan-converted polygons, AND, point-in test.
#include "platform/region.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Polygons taller than this are not turned into bands for a point test; the
// test then walks the edges instead (GDI's limits allow 2^28 rows).
constexpr int64_t kMaxBandedRows = 1 << 16;

int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  if (n % d != 0 && n > 0) ++q;
  return q;
}

bool InLimit(int v) { return v >= -kRegionCoordLimit && v <= kRegionCoordLimit; }

// Widens the box to the point; false when the point lies beyond the limits.
bool TakeIntoBox(const Point& p, RegionRect& box) {
  if (!InLimit(p.x) || !InLimit(p.y)) return false;
  box.left = std::min(box.left, p.x);
  box.right = std::max(box.right, p.x);
  box.top = std::min(box.top, p.y);
  box.bottom = std::max(box.bottom, p.y);
  return true;
}

}  // namespace

Region Region::FromRect(int left, int top, int right, int bottom) {
  Region r;
  if (!InLimit(left) || !InLimit(top) || !InLimit(right) || !InLimit(bottom)) {
    r.valid_ = false;
    return r;
  }
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < right && top < bottom) r.AppendBand(top, bottom, {{left, right}});
  return r;
}

bool PolygonEdges(const Point* points, size_t count, std::vector<PolygonEdge>& edges, RegionRect& box) {
  edges.clear();
  box = {};
  if (count == 0 || !points) return true;
  box = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (size_t i = 0; i < count; ++i)
    if (!TakeIntoBox(points[i], box)) return false;
  edges.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const Point& a = points[i];
    const Point& b = points[i + 1 < count ? i + 1 : 0];
    if (a.y == b.y) continue;  // horizontal edges cross no row
    const bool down = a.y < b.y;
    const Point& t = down ? a : b;
    const Point& u = down ? b : a;
    edges.push_back(PolygonEdge{t.y, u.y, t.x, int64_t(u.x) - t.x, int64_t(u.y) - t.y, down ? 1 : -1});
  }
  std::sort(edges.begin(), edges.end(), [](const PolygonEdge& e, const PolygonEdge& f) { return e.top < f.top; });
  return true;
}

void PolygonRowScanner::Start(const std::vector<PolygonEdge>& edges, FillMode mode, const RegionRect& clip) {
  edges_ = &edges;
  mode_ = mode;
  y_ = clip.top;
  yEnd_ = clip.bottom;
  left_ = clip.left;
  right_ = clip.right;
  next_ = 0;
  active_.clear();
}

bool PolygonRowScanner::Next(int& y, const Span*& spans, size_t& count) {
  if (y_ >= yEnd_) return false;
  y = y_;
  // The crossings stay sorted from left to right, in the order std::sort
  // gives pairs of x and direction; each joins at its place.
  auto before = [](const Active& a, const Active& b) { return a.x < b.x || (a.x == b.x && a.dir < b.dir); };
  auto place = [this, &before](size_t j, const Active& a) {
    for (; j > 0 && before(a, active_[j - 1]); --j) active_[j] = active_[j - 1];
    active_[j] = a;
  };
  // The edges that start on or above this row join, with their x on it.
  const std::vector<PolygonEdge>& edges = *edges_;
  for (; next_ < edges.size() && edges[next_].top <= y; ++next_) {
    const PolygonEdge& e = edges[next_];
    if (e.bottom <= y) continue;
    Active a{static_cast<int32_t>(e.xTop), 0, 0, 0, static_cast<int32_t>(e.dy), e.bottom, e.dir};
    if (y != e.top) {  // the rows above the clip are passed over
      // A pixel x lies right of an edge when x >= the edge's x on this
      // row, so the span starts at the ceiling of that x.
      const int64_t exact = e.xTop * e.dy + int64_t(y - e.top) * e.dx;
      const int64_t x = CeilDiv(exact, e.dy);
      a.x = static_cast<int32_t>(x);
      a.rem = static_cast<int32_t>(x * e.dy - exact);
    }
    // The step per row, needed only when the edge goes on below this row
    // (most edges of a finely sampled curve cross one row).
    if (e.bottom - y > 1) {
      const auto dx = static_cast<int32_t>(e.dx);
      a.dq = dx / a.dy, a.dr = dx % a.dy;
      if (a.dr < 0) --a.dq, a.dr += a.dy;
    }
    active_.push_back(a);
    place(active_.size() - 1, a);
  }
  spans_.clear();
  auto add = [this](int l, int r) {
    const int left = std::max(l, left_), right = std::min(r, right_);
    if (left >= right) return;
    if (!spans_.empty() && spans_.back().right >= left) spans_.back().right = std::max(spans_.back().right, right);
    else spans_.push_back({left, right});
  };
  if (mode_ == FillMode::Alternate) {
    for (size_t i = 0; i + 1 < active_.size(); i += 2) add(active_[i].x, active_[i + 1].x);
  } else {
    int w = 0, start = 0;
    for (const Active& a : active_) {
      const int was = w;
      w += a.dir;
      if (was == 0 && w != 0) start = a.x;
      else if (was != 0 && w == 0) add(start, a.x);
    }
  }
  spans = spans_.data();
  count = spans_.size();
  // The edges that go on, each stepped to the next row (x + dx / dy in
  // whole numbers) and kept in order; those that end leave.
  size_t kept = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    Active a = active_[i];
    if (a.bottom <= y + 1) continue;
    a.x += a.dq;
    a.rem -= a.dr;
    const int32_t borrow = a.rem >> 31;  // -1 when rem went below 0
    a.x -= borrow;
    a.rem += a.dy & borrow;
    place(kept++, a);
  }
  active_.resize(kept);
  ++y_;
  return true;
}

bool PolygonRowsScanner::Scan(const Point* points, size_t count, FillMode mode, const RegionRect& clip,
                              PolygonRows& rows, bool oneSpanARow) {
  // No rows (the spans of rows outside are never looked at).
  rows.top = rows.bottom = 0;
  rows.first.assign(1, 0);
  if (count == 0 || !points) return true;
  RegionRect box{points[0].x, points[0].y, points[0].x, points[0].y};
  // The directions of the edges that cross rows, counted where they turn;
  // a horizontal edge (direction 0) leaves the last direction as it is.
  // Worked out without a branch per point: the short edges of a curve's
  // outline turn up and down, and horizontal, without a pattern.
  int turns = 0, firstDir = 0, lastDir = 0;
  bool beyond = false;
  for (size_t i = 0; i < count; ++i) {
    const Point& a = points[i];
    beyond |= !InLimit(a.x) | !InLimit(a.y);
    box.left = std::min(box.left, a.x);
    box.right = std::max(box.right, a.x);
    box.top = std::min(box.top, a.y);
    box.bottom = std::max(box.bottom, a.y);
    const Point& b = points[i + 1 < count ? i + 1 : 0];
    const int dir = (a.y < b.y) - (b.y < a.y);
    turns += (dir != 0) & (lastDir != 0) & (dir != lastDir);
    lastDir = dir != 0 ? dir : lastDir;
    firstDir = firstDir != 0 ? firstDir : dir;
  }
  if (beyond) return false;
  if (lastDir != firstDir) ++turns;  // the turn where the outline closes
  const int top = std::max(clip.top, box.top), bottom = std::min(clip.bottom, box.bottom);
  if (top >= bottom || clip.left >= clip.right) return true;
  rows.top = top;
  rows.bottom = bottom;
  if (turns != 2 || !oneSpanARow) rows.first.resize(static_cast<size_t>(bottom - top) + 1);
  if (turns != 2) {
    // Any other outline: the general scan.
    RegionRect ignored;
    rows.spans.clear();
    PolygonEdges(points, count, edges_, ignored);
    scanner_.Start(edges_, mode, {clip.left, top, clip.right, bottom});
    int y = 0;
    const PolygonRowScanner::Span* spans = nullptr;
    size_t n = 0;
    while (scanner_.Next(y, spans, n)) {
      rows.spans.insert(rows.spans.end(), spans, spans + n);
      rows.first[static_cast<size_t>(y - top) + 1] = static_cast<uint32_t>(rows.spans.size());
    }
    return true;
  }
  // One side runs down from the top row to the bottom one and the other
  // back up; each edge covers rows t.y..u.y-1 of its side, so each row of
  // the polygon gets one crossing of each side: the ceiling of the edge's x
  // on the row, stepped as the general scan steps it.
  // The crossings go straight into the rows when they are kept one span a
  // row, else into a buffer of their own and are packed from there.
  const size_t n = static_cast<size_t>(bottom - top);
  if (oneSpanARow) rows.first.clear();
  std::vector<PolygonRows::Span>& sides = oneSpanARow ? rows.spans : sides_;
  if (sides.size() < n) sides.resize(n);
  // Row top + k: the down side's crossing in sideOf[0][2k], the up side's in sideOf[1][2k].
  int32_t* const sideOf[2] = {&sides[0].left, &sides[0].right};
  for (size_t i = 0; i < count; ++i) {
    const Point& a = points[i];
    const Point& b = points[i + 1 < count ? i + 1 : 0];
    if (a.y == b.y) continue;
    const bool down = a.y < b.y;
    const Point& t = down ? a : b;
    const Point& u = down ? b : a;
    const int from = std::max(t.y, top), to = std::min(u.y, bottom);
    if (from >= to) continue;
    int32_t* side = sideOf[down ? 0 : 1] + 2 * ptrdiff_t(from - top);
    const int64_t dx = int64_t(u.x) - t.x, dy = int64_t(u.y) - t.y;
    int64_t x = t.x, rem = 0;
    if (from != t.y) {
      const int64_t exact = t.x * dy + int64_t(from - t.y) * dx;
      x = CeilDiv(exact, dy);
      rem = x * dy - exact;
    }
    *side = static_cast<int32_t>(x);
    if (to - from == 1) continue;
    // Within the coordinate limits every value fits 32 bits.
    int32_t x32 = static_cast<int32_t>(x), rem32 = static_cast<int32_t>(rem);
    const int32_t dx32 = static_cast<int32_t>(dx), dy32 = static_cast<int32_t>(dy);
    // dx = dq dy + dr with 0 <= dr < dy; the steep edges of a finely
    // sampled outline (most of those crossing more than one row) need no
    // division for it.
    int32_t dq, dr;
    if (dx32 >= -dy32 && dx32 < dy32) {
      // Without a branch on the side the edge leans to: the two sides of an
      // outline lean either way in turn.
      dq = dx32 >> 31;
      dr = dx32 + (dy32 & dq);
    } else {
      dq = dx32 / dy32, dr = dx32 % dy32;
      if (dr < 0) --dq, dr += dy32;
    }
    // Each row: rem - dr, and when that goes below 0 one more to the right
    // and dy added back. Both values are worked out side by side and one is
    // chosen, so that a row waits two steps for the one before, not four.
    int32_t* p = side;
    const int rowsLeft = to - from - 1;
    const int32_t gain = dy32 - dr;
    for (int k = 0; k < rowsLeft; ++k) {
      const int32_t less = rem32 - dr, back = rem32 + gain;
      const bool carry = less < 0;
      rem32 = carry ? back : less;
      x32 += dq + carry;
      p += 2;
      *p = x32;
    }
  }
  // Each row's span runs from the crossing further left to the one further
  // right, cut to the clip.
  const int clipLeft = clip.left, clipRight = clip.right;
  auto spanOf = [clipLeft, clipRight](PolygonRows::Span c) -> PolygonRows::Span {
    return {std::max(std::min(c.left, c.right), clipLeft), std::min(std::max(c.left, c.right), clipRight)};
  };
  if (oneSpanARow) {
    rows.spans.resize(n);
    for (PolygonRows::Span& span : rows.spans) span = spanOf(span);
    return true;
  }
  rows.spans.resize(n);
  PolygonRows::Span* out = rows.spans.data();
  uint32_t kept = 0;
  const PolygonRows::Span* crossings = sides_.data();
  uint32_t* first = rows.first.data();
  for (size_t k = 0; k < n; ++k) {
    const PolygonRows::Span span = spanOf(crossings[k]);
    out[kept] = span;
    kept += span.left < span.right ? 1 : 0;
    first[k + 1] = kept;
  }
  rows.spans.resize(kept);
  return true;
}

Region Region::FromPolygon(const Point* points, size_t count, FillMode mode) {
  Region r;
  r.mode_ = mode;
  if (count < 3 || !points) return r;
  RegionRect box;
  if (!PolygonEdges(points, count, r.edges_, box)) {
    r.edges_.clear();
    r.valid_ = false;
    return r;
  }
  r.bounds_ = box;  // the polygon's box; the banded bounds replace it
  r.banded_ = r.edges_.empty();
  return r;
}

void Region::AppendBand(int top, int bottom, const Span* spans, size_t count) {
  if (count == 0 || top >= bottom) return;
  // Rows with the same spans as the band above join it.
  if (!bands_.empty()) {
    Band& last = bands_.back();
    if (last.bottom == top && last.count == count && std::equal(spans, spans + count, spans_.begin() + last.first)) {
      last.bottom = bottom;
      bounds_.bottom = bottom;
      return;
    }
  }
  bands_.push_back(Band{top, bottom, static_cast<uint32_t>(spans_.size()), static_cast<uint32_t>(count)});
  spans_.insert(spans_.end(), spans, spans + count);
  if (bands_.size() == 1) {
    bounds_ = {spans[0].left, top, spans[count - 1].right, bottom};
  } else {
    bounds_.left = std::min(bounds_.left, spans[0].left);
    bounds_.right = std::max(bounds_.right, spans[count - 1].right);
    bounds_.bottom = bottom;
  }
}

void Region::ScanPolygon(const RegionRect& clip, Region& out) const {
  PolygonRowScanner scanner;
  scanner.Start(edges_, mode_,
                {clip.left, std::max(clip.top, bounds_.top), clip.right, std::min(clip.bottom, bounds_.bottom)});
  int y = 0;
  const Span* spans = nullptr;
  size_t count = 0;
  while (scanner.Next(y, spans, count)) out.AppendBand(y, y + 1, spans, count);
}

void Region::Materialize() const {
  if (banded_) return;
  Region out;
  ScanPolygon(bounds_, out);
  bounds_ = out.bands_.empty() ? RegionRect{} : out.bounds_;
  bands_ = std::move(out.bands_);
  spans_ = std::move(out.spans_);
  edges_.clear();
  edges_.shrink_to_fit();
  banded_ = true;
}

bool Region::PolygonContains(int x, int y) const {
  int count = 0;
  for (const Edge& e : edges_) {
    if (e.top > y) break;  // sorted by top
    if (e.bottom <= y) continue;
    if (CeilDiv(e.xTop * e.dy + int64_t(y - e.top) * e.dx, e.dy) <= x) count += mode_ == FillMode::Alternate ? 1 : e.dir;
  }
  return mode_ == FillMode::Alternate ? (count & 1) != 0 : count != 0;
}

bool Region::IsEmpty() const {
  Materialize();
  return bands_.empty();
}

bool Region::IsRect() const { return banded_ && bands_.size() == 1 && bands_[0].count == 1; }

bool Region::Contains(int x, int y) const {
  if (!valid_) return false;
  if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom) return false;
  if (!banded_) {
    if (int64_t(bounds_.bottom) - bounds_.top > kMaxBandedRows) return PolygonContains(x, y);
    Materialize();
  }
  auto band = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
  if (band == bands_.end() || band->top > y) return false;
  const auto first = spans_.begin() + band->first;
  const auto last = first + band->count;
  auto span = std::upper_bound(first, last, x, [](int v, const Span& s) { return v < s.right; });
  return span != last && span->left <= x;
}

RegionKind Region::Kind() const {
  if (!valid_) return RegionKind::Error;
  Materialize();
  if (bands_.empty()) return RegionKind::Null;
  return IsRect() ? RegionKind::Simple : RegionKind::Complex;
}

RegionRect Region::Bounds() const {
  Materialize();
  return bands_.empty() ? RegionRect{} : bounds_;
}

std::vector<RegionRect> Region::Rects() const {
  Materialize();
  std::vector<RegionRect> out;
  out.reserve(spans_.size());
  for (const Band& b : bands_)
    for (uint32_t i = 0; i < b.count; ++i) {
      const Span& s = spans_[b.first + i];
      out.push_back({s.left, b.top, s.right, b.bottom});
    }
  return out;
}

Region Region::Intersect(const Region& a, const Region& b) {
  Region out;
  std::vector<Span> spans;
  size_t i = 0, j = 0;
  while (i < a.bands_.size() && j < b.bands_.size()) {
    const Band& p = a.bands_[i];
    const Band& q = b.bands_[j];
    const int top = std::max(p.top, q.top);
    const int bottom = std::min(p.bottom, q.bottom);
    if (top < bottom) {
      spans.clear();
      uint32_t s = 0, t = 0;
      while (s < p.count && t < q.count) {
        const Span& u = a.spans_[p.first + s];
        const Span& v = b.spans_[q.first + t];
        const int l = std::max(u.left, v.left);
        const int r = std::min(u.right, v.right);
        if (l < r) spans.push_back({l, r});
        if (u.right < v.right) ++s;
        else ++t;
      }
      out.AppendBand(top, bottom, spans);
    }
    if (p.bottom < q.bottom) ++i;
    else if (q.bottom < p.bottom) ++j;
    else { ++i; ++j; }
  }
  return out;
}

RegionKind CombineAnd(Region& dest, const Region& a, const Region& b) {
  if (!a.valid_ || !b.valid_) return RegionKind::Error;
  Region out;
  // A polygon against a rectangle is scanned only within the rectangle.
  if (!a.banded_ && b.IsRect()) {
    a.ScanPolygon(b.bounds_, out);
  } else if (!b.banded_ && a.IsRect()) {
    b.ScanPolygon(a.bounds_, out);
  } else {
    a.Materialize();
    b.Materialize();
    out = Region::Intersect(a, b);
  }
  dest = std::move(out);
  return dest.Kind();
}

}  // namespace platform
