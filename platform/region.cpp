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

Region Region::FromPolygon(const Point* points, size_t count, FillMode mode) {
  Region r;
  r.mode_ = mode;
  if (count < 3 || !points) return r;
  RegionRect box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (size_t i = 0; i < count; ++i) {
    const Point& p = points[i];
    if (!InLimit(p.x) || !InLimit(p.y)) {
      r.valid_ = false;
      return r;
    }
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  r.edges_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % count];
    if (a.y == b.y) continue;  // horizontal edges cross no row
    const bool down = a.y < b.y;
    const Point& t = down ? a : b;
    const Point& u = down ? b : a;
    r.edges_.push_back(Edge{t.y, u.y, t.x, int64_t(u.x) - t.x, int64_t(u.y) - t.y, down ? 1 : -1});
  }
  std::sort(r.edges_.begin(), r.edges_.end(), [](const Edge& e, const Edge& f) { return e.top < f.top; });
  r.bounds_ = box;  // the polygon's box; the banded bounds replace it
  r.banded_ = r.edges_.empty();
  return r;
}

void Region::AppendBand(int top, int bottom, const std::vector<Span>& spans) {
  if (spans.empty() || top >= bottom) return;
  // Rows with the same spans as the band above join it.
  if (!bands_.empty()) {
    Band& last = bands_.back();
    if (last.bottom == top && last.count == spans.size() &&
        std::equal(spans.begin(), spans.end(), spans_.begin() + last.first)) {
      last.bottom = bottom;
      bounds_.bottom = bottom;
      return;
    }
  }
  bands_.push_back(Band{top, bottom, static_cast<uint32_t>(spans_.size()), static_cast<uint32_t>(spans.size())});
  spans_.insert(spans_.end(), spans.begin(), spans.end());
  if (bands_.size() == 1) {
    bounds_ = {spans.front().left, top, spans.back().right, bottom};
  } else {
    bounds_.left = std::min(bounds_.left, spans.front().left);
    bounds_.right = std::max(bounds_.right, spans.back().right);
    bounds_.bottom = bottom;
  }
}

void Region::ScanPolygon(const RegionRect& clip, Region& out) const {
  const int y0 = std::max(clip.top, bounds_.top);
  const int y1 = std::min(clip.bottom, bounds_.bottom);
  std::vector<const Edge*> active;
  std::vector<std::pair<int64_t, int>> xs;  // crossing column, direction
  std::vector<Span> spans, merged;
  size_t next = 0;
  for (int y = y0; y < y1; ++y) {
    while (next < edges_.size() && edges_[next].top <= y) active.push_back(&edges_[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->bottom <= y; }),
                 active.end());
    xs.clear();
    // A pixel x lies right of an edge when x >= the edge's x on this row,
    // so the span starts at the ceiling of that x.
    for (const Edge* e : active) xs.emplace_back(CeilDiv(e->xTop * e->dy + int64_t(y - e->top) * e->dx, e->dy), e->dir);
    std::sort(xs.begin(), xs.end());
    spans.clear();
    if (mode_ == FillMode::Alternate) {
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        spans.push_back({static_cast<int>(xs[i].first), static_cast<int>(xs[i + 1].first)});
    } else {
      int w = 0;
      int64_t start = 0;
      for (const auto& [x, dir] : xs) {
        const int before = w;
        w += dir;
        if (before == 0 && w != 0) start = x;
        else if (before != 0 && w == 0) spans.push_back({static_cast<int>(start), static_cast<int>(x)});
      }
    }
    merged.clear();
    for (Span s : spans) {
      s.left = std::max(s.left, clip.left);
      s.right = std::min(s.right, clip.right);
      if (s.left >= s.right) continue;
      if (!merged.empty() && merged.back().right >= s.left) merged.back().right = std::max(merged.back().right, s.right);
      else merged.push_back(s);
    }
    out.AppendBand(y, y + 1, merged);
  }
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
