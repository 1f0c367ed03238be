// The grid of the spatial index (see spatialindex.h for the design).
#include "kernel/spatialindex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "kernel/objectstore.h"
#include "kernel/queries_shapes.h"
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
  kInGrid = 0,      // in the cells of its level as the grid was built
  kAdded = 1,       // in the cells added to since (taken up or measured anew)
  kEverywhere = 2,  // no box: every query takes it
  kMarker = 3,      // a group begin or end, or an entry that left the table
};

// Beyond this many objects changed in place the index is built anew.
constexpr std::size_t kChangedLimit = 65536;

// An object goes to the finest level of the grid on which it covers at most
// this many cells; every level has cells four times as wide and high as the
// one below, up to a single cell over the whole extent.
constexpr int64_t kMaxCellsPerObject = 16;
constexpr int kLevelShift = 2;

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

struct TCells {
  int32_t x0, y0, x1, y1;
};

// One level: the cell lists of the build (in one array, with offsets) and
// the lists of the objects taken up since, by cell.
struct TLevel {
  int32_t nx = 1, ny = 1;
  std::vector<int32_t> cellStart;  // nx * ny + 1 offsets into cellItems
  std::vector<int32_t> cellItems;
  std::unordered_map<int64_t, std::vector<int32_t>> added;
};

// The levels of one kind of box. Dimensions have their own: their labels are
// measured in pixels, so their reach grows by a number of pixels at the
// zoom of the query.
struct TGrid {
  std::vector<TLevel> levels;
};

struct TIndex {
  bool valid = false;
  int32_t indexedTotal = 0;  // entries 1..indexedTotal are known to the index
  std::vector<TBox> boxes;
  std::vector<uint8_t> where;
  TGrid grids[2];                   // [0] every object with a box in world units, [1] dimensions
  std::vector<int32_t> everywhere;  // may hold entries that have a box by now
  std::vector<int32_t> markers;
  std::vector<int32_t> changed;  // index numbers of objects changed since the last query
  // Which object the index knew as entry k (its index number) each table
  // entry holds: moved along with the entries, 0 where an entry holds an
  // object the index has not met. `moved` tells that it differs from k -> k.
  std::vector<int32_t> origin;
  bool moved = false;
  // Kept between the renumberings, so that they meet no fresh memory.
  std::vector<int32_t> renumber;
  std::vector<TBox> spareBoxes;
  std::vector<uint8_t> spareWhere;
  double x0 = 0, y0 = 0, invW = 1, invH = 1;
  int32_t nx = 1, ny = 1;
  std::size_t addedCount = 0;  // entries put into the added lists since the build
  int32_t gridCount = 0;       // objects in the grids when they were built
  // The pixels every dimension's box may grow by at the zoom of a query.
  double dimensionPixels = 0.0;
  int64_t builds = 0;
};

TIndex& Index() {
  static TIndex index;
  return index;
}

bool IsMarkerKind(TObjectKind k) { return k == kKindGroupBegin || k == kKindGroupEnd; }
int GridOf(TObjectKind k) { return k == kKindDimension ? 1 : 0; }

struct TExtent {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();
  void Add(double x, double y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  void AddCircle(double cx, double cy, double r) {
    Add(cx - r, cy - r);
    Add(cx + r, cy + r);
  }
  void Grow(double d) {
    minX -= d, minY -= d;
    maxX += d, maxY += d;
  }
  // A box of finite numbers (a NaN point makes the whole box unknown).
  bool Finite() const {
    return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
  }
};

// How many heights of its font a dimension's label, its offsets from the
// dimension line and its cramped places reach: the value (at most 32
// characters with its prefixes and unit) and the style's texts.
double LabelHeights(const tmessdaten& r) {
  const TDimensionStyle& w = r.Style;
  const std::size_t chars = r.ValueText.size() + w.TextBefore.size() + w.TextAfter.size() +
                            w.UpperTolerance.size() + w.LowerTolerance.size() + 32;
  return 5.0 * static_cast<double>(chars) + 10.0;
}

// The reach of a dimension: its definition points, the manual text place,
// the arcs of kinds 10, 11 and 14, widened by what its extension lines,
// terminators, level symbol and label can add. The label's font is the
// style's text height, at least one pixel, and its text the value with the
// style's texts around it: no character of it is taken wider than two of
// the font's heights. `pixels` receives what the label's rounding to pixels
// and the smallest font can add on top, in pixels at the zoom of the query.
bool DimensionReach(int32_t slot, TExtent& e, double& pixels) {
  const tmessdaten* r = gDimensionPool.Find(slot);
  if (!r) return false;
  const bool manualText = r->TextX != 0.0 || r->TextY != 0.0;
  // The angle symbol stands at the text place, or at the view's origin without one.
  if (r->DimKind == 10 && !manualText) return false;
  e.Add(r->X1, r->Y1);
  e.Add(r->X2, r->Y2);
  e.Add(r->X3, r->Y3);
  e.Add(r->X4, r->Y4);
  if (manualText) e.Add(r->TextX, r->TextY);
  queries::DimensionArc arc;
  if (r->DimKind == 10) {
    e.AddCircle(r->TextX, r->TextY, std::fabs(r->X4));
  } else if (r->DimKind == 11) {
    arc.LoadArcLength(r->X1, r->Y1, r->X2, r->Y2, r->X3, r->Y3, r->X4, r->Y4);
    e.AddCircle(arc.cx, arc.cy, arc.radius);
  } else if (r->DimKind == 14) {
    arc.LoadAngleArc(r->X1, r->Y1, r->X2, r->Y2, r->X3, r->Y3, r->X4, r->Y4);
    e.AddCircle(arc.cx, arc.cy, arc.radius);
  }
  const TDimensionStyle& w = r->Style;
  const double font = 1.38 * std::fabs(static_cast<double>(w.TextHeight));
  e.Grow(2.0 * (std::fabs(w.TerminatorSize) + std::fabs(w.DimLineOverhang) +
                std::fabs(w.ExtLineOverhang) + std::fabs(w.ExtLineLength) +
                std::fabs(w.LevelSymbolSize)) +
         LabelHeights(*r) * font);
  pixels = LabelHeights(*r) + 16.0;
  return e.Finite() && std::isfinite(pixels);
}

// The pixels dimension i's box grows by (see DimensionReach).
double DimensionPixels(int32_t i) {
  const tmessdaten* r = gDimensionPool.Find(gRecordIndex[i]);
  return r ? LabelHeights(*r) + 16.0 : 0.0;
}

// The box of object i; false when it has none known ahead. `pixels` is what
// it grows by in pixels at the zoom of a query (dimensions only).
bool ComputeReach(int32_t i, TExtent& e, double& pixels) {
  pixels = 0.0;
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
      e.AddCircle(r->CentreX, r->CentreY, std::max(std::fabs(r->Radius1), std::fabs(r->Radius2)));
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
    case kKindText: {
      const Ttextdaten* r = gTextPool.Find(slot);
      if (!r) return false;
      // The box the queries test, measured once and kept, and the height of
      // the text around it for the glyphs that reach beyond it when drawn.
      double x[4], y[4];
      queries::TextBoxCorners(i, x, y);
      for (int k = 0; k < 4; ++k) e.Add(x[k], y[k]);
      e.Grow(std::fabs(static_cast<double>(r->Height)));
      return e.Finite();
    }
    case kKindDimension:
      return DimensionReach(slot, e, pixels);
    default:
      // Flow texts take their width from the title block and the date;
      // kinds without geometry go with them.
      return false;
  }
}

TBox ToBox(const TExtent& e) { return {Down(e.minX), Down(e.minY), Up(e.maxX), Up(e.maxY)}; }

bool SameBox(const TBox& a, const TBox& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Meets(const TBox& b, const TBox& q) {
  return b.minX <= q.maxX && b.maxX >= q.minX && b.minY <= q.maxY && b.maxY >= q.minY;
}

// The cell of the finest level holding v, kept within the grid.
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

// The cells of the finest level a box covers.
TCells CellsOf(const TIndex& x, const TBox& b) {
  return {CellX(x, b.minX), CellY(x, b.minY), CellX(x, b.maxX), CellY(x, b.maxY)};
}
TCells AtLevel(const TCells& c, int level) {
  const int s = kLevelShift * level;
  return {c.x0 >> s, c.y0 >> s, c.x1 >> s, c.y1 >> s};
}
int64_t Span(const TCells& c) { return int64_t{c.x1 - c.x0 + 1} * (c.y1 - c.y0 + 1); }

// The finest level on which the box covers few enough cells.
int LevelOf(const TIndex& x, const TGrid& g, const TBox& b, TCells& cells) {
  const TCells fine = CellsOf(x, b);
  const int top = static_cast<int>(g.levels.size()) - 1;
  for (int level = 0;; ++level) {
    cells = AtLevel(fine, level);
    if (level == top || Span(cells) <= kMaxCellsPerObject) return level;
  }
}

// Measures object i and files its class (not its cells).
uint8_t Classify(int32_t i, TBox& box, double& pixels) {
  pixels = 0.0;
  if (IsMarkerKind(gObjectKind[i])) return kMarker;
  TExtent e;
  if (!ComputeReach(i, e, pixels)) return kEverywhere;
  box = ToBox(e);
  return kAdded;
}

// Files object i, measured into boxes[i], in the added lists of its cells.
void AddToCells(TIndex& x, int32_t i, double pixels) {
  const int gi = GridOf(gObjectKind[i]);
  if (gi == 1) x.dimensionPixels = std::max(x.dimensionPixels, pixels);
  TGrid& g = x.grids[gi];
  TCells c{};
  TLevel& level =
      g.levels[static_cast<std::size_t>(LevelOf(x, g, x.boxes[static_cast<std::size_t>(i)], c))];
  for (int32_t cy = c.y0; cy <= c.y1; ++cy)
    for (int32_t cx = c.x0; cx <= c.x1; ++cx) level.added[int64_t{cy} * level.nx + cx].push_back(i);
  x.where[static_cast<std::size_t>(i)] = kAdded;
  ++x.addedCount;
}

// Takes up entry i, unknown to the index so far.
void TakeUp(TIndex& x, int32_t i) {
  TBox box{0, 0, 0, 0};
  double pixels = 0.0;
  const uint8_t w = Classify(i, box, pixels);
  const auto k = static_cast<std::size_t>(i);
  x.boxes[k] = box;
  x.where[k] = w;
  if (w == kAdded)
    AddToCells(x, i, pixels);
  else if (w == kEverywhere)
    x.everywhere.push_back(i);
  else
    x.markers.push_back(i);
}

// Measures object i again after a change in place.
void Remeasure(TIndex& x, int32_t i) {
  if (i < 1 || i > x.indexedTotal) return;
  const auto k = static_cast<std::size_t>(i);
  const uint8_t was = x.where[k];
  TBox box{0, 0, 0, 0};
  double pixels = 0.0;
  const uint8_t now = Classify(i, box, pixels);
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
  // A dimension's pixels follow its style, which its box does not show.
  if (was != kEverywhere && SameBox(box, x.boxes[k]) && pixels <= x.dimensionPixels) return;
  x.boxes[k] = box;
  AddToCells(x, i, pixels);
}

// The grid over the extent `all` of `bounded` boxes: about two objects per
// cell on the finest level, the cells as square as the extent allows.
void LayOut(TIndex& x, const TExtent& all, int32_t bounded) {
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
  for (TGrid& g : x.grids) {
    g.levels.clear();
    for (int level = 0;; ++level) {
      TLevel l;
      l.nx = ((x.nx - 1) >> (kLevelShift * level)) + 1;
      l.ny = ((x.ny - 1) >> (kLevelShift * level)) + 1;
      g.levels.push_back(std::move(l));
      if (g.levels.back().nx == 1 && g.levels.back().ny == 1) break;
    }
  }
}

// Sorts every object in the grids into the cells of its level: a count of
// every cell, the offsets, then the lists in table order.
void FillCells(TIndex& x) {
  const int32_t total = x.indexedTotal;
  for (TGrid& g : x.grids)
    for (TLevel& l : g.levels) l.cellStart.assign(static_cast<std::size_t>(l.nx) * l.ny + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t i = 1; i <= total; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (x.where[k] != kInGrid) continue;
      TGrid& g = x.grids[GridOf(gObjectKind[i])];
      TCells c{};
      TLevel& l = g.levels[static_cast<std::size_t>(LevelOf(x, g, x.boxes[k], c))];
      for (int32_t cy = c.y0; cy <= c.y1; ++cy) {
        for (int32_t cx = c.x0; cx <= c.x1; ++cx) {
          const auto cell = static_cast<std::size_t>(cy) * l.nx + cx;
          if (pass == 0)
            ++l.cellStart[cell + 1];
          else
            l.cellItems[static_cast<std::size_t>(l.cellStart[cell]++)] = i;
        }
      }
    }
    for (TGrid& g : x.grids) {
      for (TLevel& l : g.levels) {
        if (pass == 0) {
          for (std::size_t c = 1; c < l.cellStart.size(); ++c) l.cellStart[c] += l.cellStart[c - 1];
          l.cellItems.assign(static_cast<std::size_t>(l.cellStart.back()), 0);
        } else {
          // The filling moved every offset to the start of the next cell.
          for (std::size_t c = l.cellStart.size() - 1; c > 0; --c)
            l.cellStart[c] = l.cellStart[c - 1];
          l.cellStart[0] = 0;
        }
      }
    }
  }
}

void Build(TIndex& x) {
  const int32_t total = gObjectTotal;
  const auto size = static_cast<std::size_t>(total) + 1;
  x.boxes.assign(size, TBox{0, 0, 0, 0});
  x.where.assign(size, kEverywhere);
  x.where[0] = kMarker;
  x.everywhere.clear();
  x.markers.clear();
  x.changed.clear();
  x.origin.resize(std::max(x.origin.size(), size));
  for (std::size_t k = 0; k < x.origin.size(); ++k)
    x.origin[k] = k < size ? static_cast<int32_t>(k) : 0;
  x.moved = false;
  x.dimensionPixels = 0.0;

  // The boxes, and the extent of all of them.
  TExtent all;
  int32_t bounded = 0;
  for (int32_t i = 1; i <= total; ++i) {
    TBox box{0, 0, 0, 0};
    double pixels = 0.0;
    const uint8_t w = Classify(i, box, pixels);
    const auto k = static_cast<std::size_t>(i);
    if (w == kAdded) {
      x.where[k] = kInGrid;
      x.boxes[k] = box;
      all.Add(box.minX, box.minY);
      all.Add(box.maxX, box.maxY);
      if (GridOf(gObjectKind[i]) == 1) x.dimensionPixels = std::max(x.dimensionPixels, pixels);
      ++bounded;
    } else {
      x.where[k] = w;
      (w == kEverywhere ? x.everywhere : x.markers).push_back(i);
    }
  }
  x.indexedTotal = total;
  LayOut(x, all, bounded);
  FillCells(x);
  x.gridCount = bounded;
  x.addedCount = 0;
  ++x.builds;
  x.valid = true;
}

// Follows the entries that moved since the last query: the boxes and places
// go to the entries' new numbers, the cell lists are renumbered, entries
// that left the table are dropped and the objects met for the first time
// are taken up. Nothing is measured again but what is new.
void FollowMovedEntries(TIndex& x) {
  const int32_t total = gObjectTotal;
  const auto size = static_cast<std::size_t>(total) + 1;
  std::vector<int32_t>& renumber = x.renumber;
  renumber.assign(static_cast<std::size_t>(x.indexedTotal) + 1, 0);
  std::vector<int32_t> fresh;
  if (x.origin.size() < size) x.origin.resize(size, 0);
  for (int32_t j = 1; j <= total; ++j) {
    const int32_t o = x.origin[static_cast<std::size_t>(j)];
    if (o < 1 || o > x.indexedTotal) {
      fresh.push_back(j);
      continue;
    }
    // Two entries cannot hold the same object: a move the index was not told of.
    if (renumber[static_cast<std::size_t>(o)] != 0) {
      x.valid = false;
      return;
    }
    renumber[static_cast<std::size_t>(o)] = j;
  }
  std::vector<TBox>& boxes = x.spareBoxes;
  std::vector<uint8_t>& where = x.spareWhere;
  boxes.assign(size, TBox{0, 0, 0, 0});
  where.assign(size, kEverywhere);
  where[0] = kMarker;
  for (int32_t j = 1; j <= total; ++j) {
    const auto o = static_cast<std::size_t>(x.origin[static_cast<std::size_t>(j)]);
    if (o < 1 || o > static_cast<std::size_t>(x.indexedTotal)) continue;
    boxes[static_cast<std::size_t>(j)] = x.boxes[o];
    where[static_cast<std::size_t>(j)] = x.where[o];
  }
  x.boxes.swap(boxes);
  x.where.swap(where);
  auto follow = [&](std::vector<int32_t>& items) {
    for (int32_t& i : items) i = renumber[static_cast<std::size_t>(i)];
  };
  for (TGrid& g : x.grids) {
    for (TLevel& l : g.levels) {
      follow(l.cellItems);
      for (auto& cell : l.added) follow(cell.second);
    }
  }
  for (int32_t& i : x.changed) i = renumber[static_cast<std::size_t>(i)];
  x.indexedTotal = total;
  for (std::size_t k = 0; k < x.origin.size(); ++k)
    x.origin[k] = k < size ? static_cast<int32_t>(k) : 0;
  x.moved = false;
  for (int32_t j : fresh) TakeUp(x, j);
  // The lists of the objects without a box and of the markers, ascending.
  x.everywhere.clear();
  x.markers.clear();
  for (int32_t j = 1; j <= total; ++j) {
    const uint8_t w = x.where[static_cast<std::size_t>(j)];
    if (w == kEverywhere)
      x.everywhere.push_back(j);
    else if (w == kMarker)
      x.markers.push_back(j);
  }
}

// Brings the index up to the table: a rebuild, or the moved entries, the
// appended ones and the changed objects.
void Refresh(TIndex& x) {
  if (x.valid && !x.moved && gObjectTotal < x.indexedTotal) x.valid = false;
  if (x.valid && x.moved) FollowMovedEntries(x);
  if (!x.valid) {
    Build(x);
    return;
  }
  if (x.origin.size() <= static_cast<std::size_t>(gObjectTotal))
    x.origin.resize(static_cast<std::size_t>(gObjectTotal) + 1, 0);
  for (int32_t i = x.indexedTotal + 1; i <= gObjectTotal; ++i) {
    x.boxes.push_back(TBox{0, 0, 0, 0});
    x.where.push_back(kEverywhere);
    x.origin[static_cast<std::size_t>(i)] = i;
    x.indexedTotal = i;
    TakeUp(x, i);
  }
  for (int32_t i : x.changed) Remeasure(x, i);
  x.changed.clear();
  // Many objects in the added lists make every query slower: sort them in again.
  const std::size_t limit = std::max<std::size_t>(4096, static_cast<std::size_t>(x.gridCount) / 8);
  if (!x.valid || x.addedCount > limit) Build(x);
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
    double pixels = 0.0;
    const uint8_t w = Classify(i, box, pixels);
    const uint8_t stored = x.where[k] == kInGrid ? static_cast<uint8_t>(kAdded) : x.where[k];
    // Taken by every query, or found wherever it now lies: no query misses it.
    if (stored == kEverywhere && w != kMarker) continue;
    const TBox& b = x.boxes[k];
    if (w == stored &&
        (w != kAdded || (b.minX <= box.minX && b.minY <= box.minY && b.maxX >= box.maxX &&
                         b.maxY >= box.maxY && pixels <= x.dimensionPixels)))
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
      out.push_back(
          static_cast<int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
      word &= word - 1;
    }
  }
}

}  // namespace

bool ObjectReachBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY) {
  if (i < 1 || i > gObjectTotal || IsMarkerKind(gObjectKind[i])) return false;
  TExtent e;
  double pixels = 0.0;
  if (!ComputeReach(i, e, pixels)) return false;
  if (pixels > 0.0) e.Grow(pixels * std::fabs(gZoom));
  if (!e.Finite()) return false;
  minX = e.minX, minY = e.minY, maxX = e.maxX, maxY = e.maxY;
  return true;
}

namespace {

// Whether object i's box meets q: for a dimension, grown by its pixels at
// the zoom of the query.
bool BoxMeets(const TBox& b, int32_t i, const TBox& q) {
  if (gObjectKind[i] != kKindDimension) return Meets(b, q);
  const double grow = DimensionPixels(i) * std::fabs(gZoom);
  return Down(b.minX - grow) <= q.maxX && Up(b.maxX + grow) >= q.minX &&
         Down(b.minY - grow) <= q.maxY && Up(b.maxY + grow) >= q.minY;
}

// Adds the objects of grid g whose box meets q, each once, to `out`: the
// cells are those of `reach`, which holds q and what the grid's boxes may
// grow by.
void Collect(const TIndex& x, const TGrid& g, const TBox& q, const TBox& reach, int32_t n,
             std::vector<int32_t>& out) {
  const uint8_t* where = x.where.data();
  const TBox* boxes = x.boxes.data();
  const TCells fine = CellsOf(x, reach);
  for (std::size_t level = 0; level < g.levels.size(); ++level) {
    const TLevel& l = g.levels[level];
    const TCells c = AtLevel(fine, static_cast<int>(level));
    // An object in several cells is reported by the first of them the query reads.
    auto take = [&](int32_t i, int32_t cx, int32_t cy) {
      const TBox& b = boxes[i];
      if (!Meets(b, reach)) return;
      if (cx != c.x0 || cy != c.y0) {
        const TCells own = AtLevel(CellsOf(x, b), static_cast<int>(level));
        if ((cx != c.x0 && own.x0 < cx) || (cy != c.y0 && own.y0 < cy)) return;
      }
      if (&reach == &q || BoxMeets(b, i, q)) out.push_back(i);
    };
    for (int32_t cy = c.y0; cy <= c.y1; ++cy) {
      for (int32_t cx = c.x0; cx <= c.x1; ++cx) {
        const auto cell = static_cast<std::size_t>(cy) * l.nx + cx;
        const int32_t* it = l.cellItems.data() + l.cellStart[cell];
        const int32_t* end = l.cellItems.data() + l.cellStart[cell + 1];
        for (; it != end; ++it) {
          // The cell lists hold objects from all over the table: ask for the
          // box and the place of one a few steps ahead.
          constexpr std::ptrdiff_t kAhead = 8;
          if (end - it > kAhead) {
            __builtin_prefetch(boxes + it[kAhead]);
            __builtin_prefetch(where + it[kAhead]);
          }
          const int32_t i = *it;
          if (i <= n && where[i] == kInGrid) take(i, cx, cy);
        }
        if (l.added.empty()) continue;
        const auto found = l.added.find(static_cast<int64_t>(cell));
        if (found == l.added.end()) continue;
        for (int32_t i : found->second)
          if (i <= n && where[i] == kAdded) take(i, cx, cy);
      }
    }
  }
}

}  // namespace

bool ObjectsInWorldBox(double minX, double minY, double maxX, double maxY,
                       std::vector<int32_t>& out) {
  out.clear();
  const int32_t n = gObjectCount;
  const int32_t from =
      DeveloperChecks().from >= 0 ? DeveloperChecks().from : gSpatialIndexMinObjects;
  if (n < from || n < 1) return false;
  TIndex& x = Index();
  Refresh(x);
  if (DeveloperChecks().verify && !Verify(x)) Build(x);
  if (minX > maxX) std::swap(minX, maxX);
  if (minY > maxY) std::swap(minY, maxY);
  // Dimensions are looked for in a box wider by the most pixels any of them grows by.
  const double grow = x.dimensionPixels * std::fabs(gZoom);
  const TBox q{Down(minX), Down(minY), Up(maxX), Up(maxY)};
  const TBox qd{Down(minX - grow), Down(minY - grow), Up(maxX + grow), Up(maxY + grow)};
  const bool nanQuery = std::isnan(minX) || std::isnan(minY) || std::isnan(maxX) ||
                        std::isnan(maxY) || std::isnan(grow);

  const TCells cells = CellsOf(x, q);
  const uint8_t* where = x.where.data();
  const TBox* boxes = x.boxes.data();
  // A query over a large part of the grid reads the boxes in table order.
  if (nanQuery || Span(cells) * 4 > int64_t{x.nx} * x.ny) {
    for (int32_t i = 1; i <= n; ++i) {
      const uint8_t w = where[i];
      if (w == kEverywhere ||
          ((w == kInGrid || w == kAdded) && (nanQuery || BoxMeets(boxes[i], i, q))))
        out.push_back(i);
    }
    return true;
  }
  Collect(x, x.grids[0], q, q, n, out);
  Collect(x, x.grids[1], q, qd, n, out);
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
  const int32_t* recordSlots = gRecordIndex.data();
  const TObjectKind* kinds = gObjectKind.data();
  for (int32_t i : entries) {
    __builtin_prefetch(recordSlots + i);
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

namespace {

// The index number of entry i for the list of changed objects (0: an object
// the index meets for the first time anyway).
void NoteChanged(TIndex& x, int32_t i) {
  if (x.changed.size() > kChangedLimit) {
    x.valid = false;
    return;
  }
  if (i >= 1 && static_cast<std::size_t>(i) < x.origin.size() &&
      x.origin[static_cast<std::size_t>(i)] > 0)
    x.changed.push_back(x.origin[static_cast<std::size_t>(i)]);
}

// The origins of the entries first..last, within the table's size.
int32_t* OriginsFor(TIndex& x, int32_t last) {
  const auto need = static_cast<std::size_t>(std::max(last, gObjectTotal)) + 1;
  if (x.origin.size() < need) x.origin.resize(need, 0);
  return x.origin.data();
}

}  // namespace

void NoteObjectGeometryChanged(int32_t i) {
  TIndex& x = Index();
  if (x.valid) NoteChanged(x, i);
}

void NoteObjectTableReordered() {
  Index().valid = false;
  ++gStepBytesRearranged;
}

void NoteTableEntriesMoved(int32_t to, int32_t from, int32_t count) {
  ++gStepBytesRearranged;
  TIndex& x = Index();
  if (!x.valid || count <= 0 || to == from) return;
  int32_t* origin = OriginsFor(x, std::max(to, from) + count - 1);
  std::memmove(origin + to, origin + from, static_cast<std::size_t>(count) * sizeof(int32_t));
  // The places the entries left and no other took hold nothing the index knows.
  const int32_t vacatedFrom = to > from ? from : std::max(from, to + count);
  const int32_t vacatedTo = to > from ? std::min(from + count, to) : from + count;
  if (vacatedTo > vacatedFrom)
    std::memset(origin + vacatedFrom, 0,
                static_cast<std::size_t>(vacatedTo - vacatedFrom) * sizeof(int32_t));
  x.moved = true;
}

void NoteTableEntriesPermuted(const std::vector<int32_t>& order) {
  ++gStepBytesRearranged;
  TIndex& x = Index();
  if (!x.valid || order.empty()) return;
  int32_t* origin = OriginsFor(x, static_cast<int32_t>(order.size()));
  const std::vector<int32_t> old(origin + 1, origin + 1 + order.size());
  for (std::size_t p = 0; p < order.size(); ++p)
    origin[p + 1] = old[static_cast<std::size_t>(order[p] - 1)];
  x.moved = true;
}

void NoteTableEntryLeft(int32_t i) {
  ++gStepBytesRearranged;
  TIndex& x = Index();
  if (!x.valid || i < 1) return;
  OriginsFor(x, i)[i] = 0;
  x.moved = true;
}

void NoteSelectionEdited() {
  TIndex& x = Index();
  if (!x.valid) return;
  // The objects selected now are the ones the edit changes; they are
  // measured again at the next query, whatever the selection is by then.
  const uint8_t* selected = gSelected.data();
  const int32_t total = gObjectTotal;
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
    for (; i <= stop && x.valid; ++i)
      if (selected[i] != 0) NoteChanged(x, i);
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
  std::size_t items = x.everywhere.capacity() + x.markers.capacity() + x.changed.capacity() +
                      x.origin.capacity() + x.renumber.capacity();
  for (const TGrid& g : x.grids) {
    for (const TLevel& l : g.levels) {
      items += l.cellStart.capacity() + l.cellItems.capacity();
      for (const auto& cell : l.added) items += cell.second.capacity();
    }
  }
  return (x.boxes.capacity() + x.spareBoxes.capacity()) * sizeof(TBox) + x.where.capacity() +
         x.spareWhere.capacity() + items * sizeof(int32_t);
}
