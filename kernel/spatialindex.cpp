// The grid of the spatial index (see spatialindex.h for the design).
#include "kernel/spatialindex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "kernel/objectstore.h"
#include "kernel/stepbytes.h"
#include "state/view.h"

namespace {

// A box in float, rounded outward from the double coordinates, so that it
// always holds the exact box: 16 bytes per object.
struct TBox {
  float minX, minY, maxX, maxY;
};

// Where an object is found.
enum : uint8_t {
  kInGrid = 0,     // in the cells its box covers
  kLoose = 1,      // in the loose list, tested by its box at every query
  kEverywhere = 2, // no box: every query takes it
  kMarker = 3,     // a group begin or end
};

// Beyond this many objects changed in place the index is built anew.
constexpr std::size_t kChangedLimit = 65536;

// Objects covering more cells than this go to the loose list.
constexpr int64_t kMaxCellsPerObject = 16;

float Down(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}
float Up(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

struct TIndex {
  bool valid = false;
  int32_t indexedTotal = 0;  // entries 1..indexedTotal are known to the index
  std::vector<TBox> boxes;
  std::vector<uint8_t> where;
  std::vector<int32_t> cellStart;  // nx * ny + 1 offsets into cellItems
  std::vector<int32_t> cellItems;  // per cell the objects in ascending order
  std::vector<int32_t> loose;      // ascending while only appended; may hold stale numbers
  std::vector<int32_t> everywhere;
  std::vector<int32_t> markers;
  std::vector<int32_t> changed;    // objects noted as changed since the last query
  double x0 = 0, y0 = 0, invW = 1, invH = 1;
  int32_t nx = 1, ny = 1;
  int32_t gridCount = 0;  // objects in the grid when it was built
  // Objects too large for the grid when it was built: a rebuild leaves them
  // loose again, so only the loose objects added since count against it.
  std::size_t builtLoose = 0;
  int64_t builds = 0;
};

TIndex& Index() {
  static TIndex index;
  return index;
}

bool IsMarkerKind(TObjectKind k) { return k == kKindGroupBegin || k == kKindGroupEnd; }

struct TExtent {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();
  void Add(double x, double y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // A box of finite numbers (a NaN point makes the whole box unknown).
  bool Finite() const {
    return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
  }
};

// The box of object i; false when it has none known ahead.
bool ComputeReach(int32_t i, TExtent& e) {
  const TObjectKind kind = gObjectKind[i];
  const int32_t slot = gRecordIndex[i];
  if (IsLineKind(kind)) {
    const TLineRecord* r = gLinePool.Find(slot);
    // Construction lines of styles 60..69 run across the whole drawing area.
    if (!r || (r->LineStyle >= 60 && r->LineStyle <= 69)) return false;
    e.Add(r->X1, r->Y1);
    e.Add(r->X2, r->Y2);
    return e.Finite();
  }
  switch (kind) {
    case kKindArc: {
      const tbogendaten* r = gArcPool.Find(slot);
      if (!r) return false;
      // Every point of an arc or turned ellipse lies within its larger radius.
      const double reach = std::max(std::fabs(r->Radius1), std::fabs(r->Radius2));
      e.Add(r->CentreX - reach, r->CentreY - reach);
      e.Add(r->CentreX + reach, r->CentreY + reach);
      return e.Finite();
    }
    case kKindPolygon:
    case kKindGradient:
    case kKindSpline: {
      const Tpolygondaten* r = gPolygonPool.Find(slot);
      if (!r) return false;
      // A spline through its points may swing out of their box.
      if (kind == kKindSpline && r->SplineMode != 0) return false;
      const std::size_t stored = std::min(r->X.size(), r->Y.size());
      // Every point list the table hands out: the counted points (missing
      // ones read as 0) and, for gradients, the path points stored behind them.
      std::size_t count = r->PointCount;
      if (kind == kKindGradient) count = std::max(count, stored);
      for (std::size_t k = 0; k < count; ++k) {
        if (k < stored)
          e.Add(r->X[k], r->Y[k]);
        else
          e.Add(0.0, 0.0);
      }
      if (count == 0) e.Add(0.0, 0.0);
      return e.Finite();
    }
    case kKindBezier: {
      const Tbezierdaten* r = gBezierPool.Find(slot);
      if (!r) return false;
      // The curve lies within the hull of its four points.
      e.Add(r->X1, r->Y1);
      e.Add(r->X2, r->Y2);
      e.Add(r->X3, r->Y3);
      e.Add(r->X4, r->Y4);
      return e.Finite();
    }
    case kKindRaster:
    case kKindFill: {
      const TRasterRecord* r = gRasterPool.Find(slot);
      if (!r) return false;
      e.Add(r->P1X, r->P1Y);
      e.Add(r->P2X, r->P2Y);
      e.Add(r->P3X, r->P3Y);
      e.Add(r->P2X + r->P3X - r->P1X, r->P2Y + r->P3Y - r->P1Y);
      return e.Finite();
    }
    case kKindMetafile: {
      const TMetafileRecord* r = gMetafilePool.Find(slot);
      if (!r) return false;
      e.Add(r->P1X, r->P1Y);
      e.Add(r->P2X, r->P2Y);
      e.Add(r->P3X, r->P3Y);
      e.Add(r->P2X + r->P3X - r->P1X, r->P2Y + r->P3Y - r->P1Y);
      return e.Finite();
    }
    default:
      // Texts, flow texts and dimensions are measured with fonts and
      // styles when they are drawn; kinds without geometry go with them.
      return false;
  }
}

TBox ToBox(const TExtent& e) { return {Down(e.minX), Down(e.minY), Up(e.maxX), Up(e.maxY)}; }

bool SameBox(const TBox& a, const TBox& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Meets(const TBox& b, const TBox& q) {
  return b.minX <= q.maxX && b.maxX >= q.minX && b.minY <= q.maxY && b.maxY >= q.minY;
}

int32_t CellX(const TIndex& x, double v) {
  const double c = std::floor((v - x.x0) * x.invW);
  if (!(c > 0)) return 0;
  return c >= x.nx - 1 ? x.nx - 1 : static_cast<int32_t>(c);
}
int32_t CellY(const TIndex& x, double v) {
  const double c = std::floor((v - x.y0) * x.invH);
  if (!(c > 0)) return 0;
  return c >= x.ny - 1 ? x.ny - 1 : static_cast<int32_t>(c);
}

// Measures object i and files its class (not its cells).
uint8_t Classify(int32_t i, TBox& box) {
  if (IsMarkerKind(gObjectKind[i])) return kMarker;
  TExtent e;
  if (!ComputeReach(i, e)) return kEverywhere;
  box = ToBox(e);
  return kLoose;
}

// Takes up entry i as a loose, everywhere or marker entry.
void TakeUp(TIndex& x, int32_t i) {
  TBox box{0, 0, 0, 0};
  const uint8_t w = Classify(i, box);
  x.boxes[static_cast<std::size_t>(i)] = box;
  x.where[static_cast<std::size_t>(i)] = w;
  if (w == kLoose) x.loose.push_back(i);
  else if (w == kEverywhere) x.everywhere.push_back(i);
  else x.markers.push_back(i);
}

// Measures object i again after a change in place.
void Remeasure(TIndex& x, int32_t i) {
  if (i < 1 || i > x.indexedTotal) return;
  const auto k = static_cast<std::size_t>(i);
  const uint8_t was = x.where[k];
  TBox box{0, 0, 0, 0};
  const uint8_t now = Classify(i, box);
  if (now == kMarker || was == kMarker) {
    // A kind changed to or from a group marker: the marker list is wrong.
    if (now != was) x.valid = false;
    return;
  }
  if (now == kEverywhere) {
    if (was != kEverywhere) {
      x.where[k] = kEverywhere;
      x.everywhere.push_back(i);
    }
    return;
  }
  if (was != kEverywhere && SameBox(box, x.boxes[k])) return;
  x.boxes[k] = box;
  // Its cells in the grid no longer fit: it is tested from the loose list.
  if (was != kLoose) {
    x.where[k] = kLoose;
    x.loose.push_back(i);
  }
}

void Build(TIndex& x) {
  const int32_t total = gObjectTotal;
  const auto size = static_cast<std::size_t>(total) + 1;
  x.boxes.assign(size, TBox{0, 0, 0, 0});
  x.where.assign(size, kEverywhere);
  x.loose.clear();
  x.everywhere.clear();
  x.markers.clear();
  x.changed.clear();

  // Pass 1: the boxes, and the extent of all of them.
  TExtent all;
  int32_t bounded = 0;
  for (int32_t i = 1; i <= total; ++i) {
    TBox box{0, 0, 0, 0};
    const uint8_t w = Classify(i, box);
    x.where[static_cast<std::size_t>(i)] = w;
    if (w == kLoose) {
      x.boxes[static_cast<std::size_t>(i)] = box;
      all.Add(box.minX, box.minY);
      all.Add(box.maxX, box.maxY);
      ++bounded;
    } else if (w == kEverywhere) {
      x.everywhere.push_back(i);
    } else {
      x.markers.push_back(i);
    }
  }

  // The grid: about two objects per cell, the cells as square as the extent allows.
  x.x0 = bounded ? all.minX : 0.0;
  x.y0 = bounded ? all.minY : 0.0;
  const double w = bounded ? std::max(all.maxX - all.minX, 1e-9) : 1.0;
  const double h = bounded ? std::max(all.maxY - all.minY, 1e-9) : 1.0;
  const double cells = std::clamp(bounded / 2.0, 1.0, 4.0 * 1024 * 1024);
  double nx = std::ceil(std::sqrt(cells * w / h));
  nx = std::clamp(nx, 1.0, cells);
  double ny = std::clamp(std::ceil(cells / nx), 1.0, cells);
  x.nx = static_cast<int32_t>(nx);
  x.ny = static_cast<int32_t>(ny);
  x.invW = x.nx / w;
  x.invH = x.ny / h;

  // Pass 2: count the objects of every cell; large ones go to the loose list.
  const auto cellCount = static_cast<std::size_t>(x.nx) * static_cast<std::size_t>(x.ny);
  x.cellStart.assign(cellCount + 1, 0);
  int64_t items = 0;
  for (int32_t i = 1; i <= total; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (x.where[k] != kLoose) continue;
    const TBox& b = x.boxes[k];
    const int32_t cx0 = CellX(x, b.minX), cx1 = CellX(x, b.maxX);
    const int32_t cy0 = CellY(x, b.minY), cy1 = CellY(x, b.maxY);
    const int64_t span = int64_t{cx1 - cx0 + 1} * (cy1 - cy0 + 1);
    if (span > kMaxCellsPerObject) {
      x.loose.push_back(i);
      continue;
    }
    x.where[k] = kInGrid;
    for (int32_t cy = cy0; cy <= cy1; ++cy)
      for (int32_t cx = cx0; cx <= cx1; ++cx)
        ++x.cellStart[static_cast<std::size_t>(cy) * x.nx + cx + 1];
    items += span;
  }
  for (std::size_t c = 1; c <= cellCount; ++c) x.cellStart[c] += x.cellStart[c - 1];
  // Pass 3: fill the cells in table order.
  x.cellItems.assign(static_cast<std::size_t>(items), 0);
  std::vector<int32_t> fill(x.cellStart.begin(), x.cellStart.end() - 1);
  for (int32_t i = 1; i <= total; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (x.where[k] != kInGrid) continue;
    const TBox& b = x.boxes[k];
    const int32_t cx0 = CellX(x, b.minX), cx1 = CellX(x, b.maxX);
    const int32_t cy0 = CellY(x, b.minY), cy1 = CellY(x, b.maxY);
    for (int32_t cy = cy0; cy <= cy1; ++cy)
      for (int32_t cx = cx0; cx <= cx1; ++cx)
        x.cellItems[static_cast<std::size_t>(fill[static_cast<std::size_t>(cy) * x.nx + cx]++)] = i;
  }
  x.gridCount = bounded;
  x.builtLoose = x.loose.size();
  ++x.builds;
  x.indexedTotal = total;
  x.valid = true;
}

// Brings the index up to the table: a rebuild, or the appended entries,
// the changed objects and the edited selection.
void Refresh(TIndex& x) {
  if (x.valid && gObjectTotal < x.indexedTotal) x.valid = false;
  if (!x.valid) {
    Build(x);
    return;
  }
  for (int32_t i = x.indexedTotal + 1; i <= gObjectTotal; ++i) {
    x.boxes.push_back(TBox{0, 0, 0, 0});
    x.where.push_back(kEverywhere);
    x.indexedTotal = i;
    TakeUp(x, i);
  }
  for (int32_t i : x.changed) Remeasure(x, i);
  x.changed.clear();
  if (!x.valid) {
    Build(x);
    return;
  }
  // Too many loose objects make every query slow: sort them into the grid again.
  const std::size_t limit = std::max<std::size_t>(4096, static_cast<std::size_t>(x.gridCount) / 8);
  if (x.loose.size() > x.builtLoose + limit) Build(x);
}

// Developer checks from the environment: KELVORA_INDEX_FROM overrides the
// object count from which the index is used; KELVORA_INDEX_VERIFY=1 compares
// the whole index with the table at every query, reports the first object
// it has missed a change of on the error output and builds it anew.
struct TDeveloperChecks {
  int32_t from = -1;
  bool verify = false;
  TDeveloperChecks() {
    if (const char* v = std::getenv("KELVORA_INDEX_FROM")) from = std::atoi(v);
    if (const char* v = std::getenv("KELVORA_INDEX_VERIFY")) verify = v[0] == '1';
  }
};
const TDeveloperChecks& DeveloperChecks() {
  static const TDeveloperChecks checks;
  return checks;
}

bool Verify(const TIndex& x) {
  for (int32_t i = 1; i <= x.indexedTotal; ++i) {
    const auto k = static_cast<std::size_t>(i);
    TBox box{0, 0, 0, 0};
    const uint8_t w = Classify(i, box);
    const uint8_t stored = x.where[k] == kInGrid ? static_cast<uint8_t>(kLoose) : x.where[k];
    // Taken by every query, or found wherever it now lies: no query misses it.
    if (stored == kEverywhere && w != kMarker) continue;
    const TBox& b = x.boxes[k];
    if (w == stored && (w != kLoose || (b.minX <= box.minX && b.minY <= box.minY &&
                                        b.maxX >= box.maxX && b.maxY >= box.maxY)))
      continue;
    std::fprintf(stderr, "spatial index out of step at object %d of %d (kind %d)\n", i,
                 x.indexedTotal, gObjectKind[k]);
    return false;
  }
  return true;
}

// Puts the object numbers 1..n into ascending order without repeats: a few
// are sorted, many are set as bits and read back in order.
void InTableOrder(std::vector<int32_t>& out, int32_t n) {
  if (out.size() < 2048) {
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return;
  }
  static thread_local std::vector<uint64_t> bits;
  const std::size_t words = static_cast<std::size_t>(n) / 64 + 1;
  if (bits.size() < words) bits.assign(words, 0);
  std::size_t low = words, high = 0;
  for (int32_t i : out) {
    const std::size_t w = static_cast<std::size_t>(i) >> 6;
    bits[w] |= uint64_t{1} << (i & 63);
    low = std::min(low, w);
    high = std::max(high, w);
  }
  out.clear();
  for (std::size_t w = low; w <= high; ++w) {
    uint64_t word = bits[w];
    bits[w] = 0;
    while (word != 0) {
      out.push_back(static_cast<int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
      word &= word - 1;
    }
  }
}

}  // namespace

bool ObjectReachBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY) {
  if (i < 1 || i > gObjectTotal || IsMarkerKind(gObjectKind[i])) return false;
  TExtent e;
  if (!ComputeReach(i, e)) return false;
  minX = e.minX, minY = e.minY, maxX = e.maxX, maxY = e.maxY;
  return true;
}

bool ObjectsInWorldBox(double minX, double minY, double maxX, double maxY,
                       std::vector<int32_t>& out) {
  out.clear();
  const int32_t n = gObjectCount;
  const int32_t from = DeveloperChecks().from >= 0 ? DeveloperChecks().from : gSpatialIndexMinObjects;
  if (n < from || n < 1) return false;
  TIndex& x = Index();
  Refresh(x);
  if (DeveloperChecks().verify && !Verify(x)) Build(x);
  if (minX > maxX) std::swap(minX, maxX);
  if (minY > maxY) std::swap(minY, maxY);
  const TBox q{Down(minX), Down(minY), Up(maxX), Up(maxY)};
  const bool nanQuery = std::isnan(minX) || std::isnan(minY) || std::isnan(maxX) || std::isnan(maxY);

  const int32_t cx0 = CellX(x, q.minX), cx1 = CellX(x, q.maxX);
  const int32_t cy0 = CellY(x, q.minY), cy1 = CellY(x, q.maxY);
  const int64_t cells = int64_t{cx1 - cx0 + 1} * (cy1 - cy0 + 1);
  const uint8_t* where = x.where.data();
  const TBox* boxes = x.boxes.data();
  // A query over a large part of the grid reads the boxes in table order.
  if (nanQuery || cells * 4 > int64_t{x.nx} * x.ny) {
    for (int32_t i = 1; i <= n; ++i) {
      const uint8_t w = where[i];
      if (w == kEverywhere || ((w == kInGrid || w == kLoose) && (nanQuery || Meets(boxes[i], q))))
        out.push_back(i);
    }
    return true;
  }
  for (int32_t cy = cy0; cy <= cy1; ++cy) {
    for (int32_t cx = cx0; cx <= cx1; ++cx) {
      const auto c = static_cast<std::size_t>(cy) * x.nx + cx;
      const int32_t* it = x.cellItems.data() + x.cellStart[c];
      const int32_t* end = x.cellItems.data() + x.cellStart[c + 1];
      for (; it != end; ++it) {
        // The cell lists hold objects from all over the table: ask for the
        // box and the place of one a few steps ahead.
        constexpr std::ptrdiff_t kAhead = 8;
        if (end - it > kAhead) {
          __builtin_prefetch(boxes + it[kAhead]);
          __builtin_prefetch(where + it[kAhead]);
        }
        const int32_t i = *it;
        if (i > n || where[i] != kInGrid) continue;
        const TBox& b = boxes[i];
        if (!Meets(b, q)) continue;
        // An object in several cells is reported by the first of them the query reads.
        if ((cx != cx0 && CellX(x, b.minX) < cx) || (cy != cy0 && CellY(x, b.minY) < cy)) continue;
        out.push_back(i);
      }
    }
  }
  for (int32_t i : x.loose)
    if (i <= n && where[i] == kLoose && Meets(boxes[i], q)) out.push_back(i);
  for (int32_t i : x.everywhere)
    if (i <= n && where[i] == kEverywhere) out.push_back(i);
  InTableOrder(out, n);
  return true;
}

bool EntriesInWorldBox(double minX, double minY, double maxX, double maxY,
                       std::vector<int32_t>& out) {
  static thread_local std::vector<int32_t> objects;
  if (!ObjectsInWorldBox(minX, minY, maxX, maxY, objects)) {
    out.clear();
    return false;
  }
  const std::vector<int32_t>& markers = Index().markers;
  const auto last = std::upper_bound(markers.begin(), markers.end(), gObjectCount);
  out.resize(objects.size() + static_cast<std::size_t>(last - markers.begin()));
  std::merge(objects.begin(), objects.end(), markers.begin(), last, out.begin());
  return true;
}

bool PixelReachToWorldBox(double x, double y, double reach, double& minX, double& minY,
                          double& maxX, double& maxY) {
  if (!(gZoom > 0.0) || !std::isfinite(gZoom) || !std::isfinite(reach)) return false;
  minX = (x - reach) * gZoom + gViewOriginX;
  maxX = (x + reach) * gZoom + gViewOriginX;
  minY = (y - reach) * gZoom + gViewOriginY;
  maxY = (y + reach) * gZoom + gViewOriginY;
  return std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY);
}

namespace {

void PrefetchRecord(int32_t i) {
  const int32_t slot = gRecordIndex[i];
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) {
    if (slot >= 1 && slot <= gLinePool.Capacity()) __builtin_prefetch(&gLinePool[slot]);
  } else if (kind == kKindArc) {
    if (slot >= 1 && slot <= gArcPool.Capacity()) __builtin_prefetch(&gArcPool[slot]);
  } else if (IsPolygonKind(kind)) {
    if (slot >= 1 && slot <= gPolygonPool.Capacity()) __builtin_prefetch(&gPolygonPool[slot]);
  }
}

}  // namespace

void PrefetchEntries(const std::vector<int32_t>& entries) {
  const int32_t* slots = gRecordIndex.data();
  const TObjectKind* kinds = gObjectKind.data();
  for (int32_t i : entries) {
    __builtin_prefetch(slots + i);
    __builtin_prefetch(kinds + i);
  }
  for (int32_t i : entries) PrefetchRecord(i);
}

void PrefetchAhead(const std::vector<int32_t>& entries, std::size_t next) {
  // The flags first, the record (which needs the slot) when they are there.
  constexpr std::size_t kFlagsAhead = 48, kRecordAhead = 24;
  if (next + kFlagsAhead < entries.size()) {
    const int32_t i = entries[next + kFlagsAhead];
    __builtin_prefetch(gObjectKind.data() + i);
    __builtin_prefetch(gRecordIndex.data() + i);
    __builtin_prefetch(gCreatedStep.data() + i);
    __builtin_prefetch(gDeletedStep.data() + i);
    __builtin_prefetch(gFixed.data() + i);
    __builtin_prefetch(gSelected.data() + i, 1);
    __builtin_prefetch(gMarked.data() + i, 1);
  }
  if (next + kRecordAhead < entries.size()) PrefetchRecord(entries[next + kRecordAhead]);
}

const std::vector<int32_t>& GroupMarkersInTable() { return Index().markers; }

void NoteObjectGeometryChanged(int32_t i) {
  TIndex& x = Index();
  if (!x.valid) return;
  if (x.changed.size() > kChangedLimit) {
    x.valid = false;
    return;
  }
  x.changed.push_back(i);
}

void NoteObjectTableReordered() {
  Index().valid = false;
  ++gStepBytesRearranged;
}

void NoteSelectionEdited() {
  TIndex& x = Index();
  if (!x.valid) return;
  // The objects selected now are the ones the edit changes; they are
  // measured again at the next query, whatever the selection is by then.
  const uint8_t* selected = gSelected.data();
  const int32_t total = std::min(x.indexedTotal, gObjectTotal);
  int32_t i = 1;
  while (i <= total) {
    // Eight flags at a time while all are clear.
    while (i + 7 <= total) {
      uint64_t word;
      std::memcpy(&word, selected + i, sizeof word);
      if (word != 0) break;
      i += 8;
    }
    const int32_t stop = std::min(total, i + 7);
    for (; i <= stop; ++i) {
      if (selected[i] == 0) continue;
      if (x.changed.size() > kChangedLimit) {
        x.valid = false;
        return;
      }
      x.changed.push_back(i);
    }
  }
}

void BuildSpatialIndex() { Build(Index()); }

void ResetSpatialIndex() {
  TIndex& x = Index();
  const int64_t builds = x.builds;
  x = TIndex{};
  x.builds = builds;
}

int64_t SpatialIndexBuilds() { return Index().builds; }

std::size_t SpatialIndexBytes() {
  const TIndex& x = Index();
  return x.boxes.capacity() * sizeof(TBox) + x.where.capacity() +
         (x.cellStart.capacity() + x.cellItems.capacity() + x.loose.capacity() +
          x.everywhere.capacity() + x.markers.capacity() + x.changed.capacity()) *
             sizeof(int32_t);
}
