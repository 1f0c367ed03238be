// The snap engine (see snap.h).
//
// One call walks the object table once: it recomputes every object's
// snap-candidate flag and offers the candidates of the flagged objects in
// table order, so that at equal distance the earlier object wins. A group
// whose stored extents miss the search window is passed over as a whole: the
// walk only looks for its end marker (many kind bytes at a time), and its
// members keep the flag 0 that every object gets first, without their records
// being touched. That keeps
// a call far below a pass over the drawing's geometry wherever the pointer is
// away from most of it. The cheap rejections inside the candidate tests are
// conservative: they never turn away a candidate that the distance rules
// would take.
#include "tools/snap.h"
#include "kernel/viewcoords.h"

#include <QCursor>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "state/layers.h"
#include "state/sheets.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "platform/numbers.h"
#include "state/display.h"
#include "kernel/trig.h"
#include "kernel/auxlines.h"
#include "state/drawingmodes.h"

namespace {

constexpr double kNoCandidate = 1e7;
// Slack of the quick rejections, so that rounding never turns away a
// candidate that lies exactly on the radius.
constexpr double kSlack = 1e-6;


// T: drops the fractional part (towards zero).
double Trunc(double v) { return std::trunc(v); }
// R: rounds half away from zero, the side chosen by where the pointer lies
// against the origin of the rounding.
double RoundAway(double v, bool beyondOrigin) {
  return beyondOrigin ? Trunc(v + 0.5) : Trunc(v - 0.5);
}
// N: the nearest whole number, ties to the even one.
int32_t Nearest(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -2.0e9, 2.0e9);
  return static_cast<int32_t>(platform::Round(v));
}

// The candidates of one call and the acceptance rules of their classes.
class TCandidates {
 public:
  TCandidates(double x, double y, double r, double& X, double& Y)
      : x_(x), y_(y), r_(r), reach_(r + kSlack), X_(X), Y_(Y) {}

  double CursorX() const { return x_; }
  double CursorY() const { return y_; }
  double Radius() const { return r_; }

  // End points, midpoints, centres, quadrant points, vertices ...: the
  // nearest within the radius wins.
  bool Point(double px, double py) {
    double d;
    if (!Distance(px, py, d) || !(d < gSnapBestDistance && d <= r_)) return false;
    Take(px, py, d);
    return true;
  }
  // Feet on edges: taken only while nothing nearer than r - 1 is taken, and
  // then held at r - 1, so that no later edge replaces them.
  bool Edge(double px, double py) {
    double d;
    if (!Distance(px, py, d)) return false;
    d = std::max(d, r_ - 1.0);
    if (!(d < gSnapBestDistance && d <= r_)) return false;
    Take(px, py, r_ - 1.0);
    return true;
  }
  // Points of the walk along an arc, and the weak points (user origin,
  // reference point, sheet corners, selection points): held at r - 1.
  bool Weak(double px, double py) {
    double d;
    if (!Distance(px, py, d) || !(d < gSnapBestDistance && d <= r_)) return false;
    Take(px, py, r_ - 1.0);
    return true;
  }
  // The grid node: no radius limit.
  bool Grid(double px, double py) {
    const double d = std::hypot(px - x_, py - y_);
    if (!(d < gSnapBestDistance)) return false;
    Take(px, py, d);
    return true;
  }
  // The foot of the perpendicular from the pointer onto the segment a-b
  // (pixels), offered as an edge when it lies within the segment's box
  // widened by one pixel. Returns true when it was taken; the foot is left in
  // footX, footY.
  bool SegmentEdge(double ax, double ay, double bx, double by, double& footX, double& footY) {
    const double left = std::min(ax, bx) - 1.0, right = std::max(ax, bx) + 1.0;
    const double top = std::min(ay, by) - 1.0, bottom = std::max(ay, by) + 1.0;
    // A foot inside the widened box and within the radius needs the pointer
    // within the radius of that box.
    if (x_ < left - reach_ || x_ > right + reach_ || y_ < top - reach_ || y_ > bottom + reach_)
      return false;
    footX = 0.0;
    footY = 0.0;
    PerpendicularFoot(footX, footY, ax, ay, bx, by, x_, y_);
    if (!(footX >= left && footX <= right && footY >= top && footY <= bottom)) return false;
    return Edge(footX, footY);
  }
  // Whether the pointer lies within the radius of the box (pixels).
  bool BoxInReach(double left, double top, double right, double bottom) const {
    return x_ >= left - reach_ && x_ <= right + reach_ && y_ >= top - reach_ &&
           y_ <= bottom + reach_;
  }

 private:
  bool Distance(double px, double py, double& d) const {
    const double dx = px - x_, dy = py - y_;
    if (!(std::fabs(dx) <= reach_ && std::fabs(dy) <= reach_)) return false;
    d = std::sqrt(dx * dx + dy * dy);
    return true;
  }
  void Take(double px, double py, double best) {
    gSnapBestDistance = best;
    X_ = px;
    Y_ = py;
  }

  double x_, y_, r_, reach_;
  double& X_;
  double& Y_;
};

// --- Snap scope ----------------------------------------------------------

bool IsConstructionStyle(int16_t style) { return style >= 50 && style <= 69; }

// The layer and sub-layer tests of IsSnappable.
bool ScopeAllows(uint8_t layer, uint8_t subLayer, bool construction) {
  const bool scopeSub = gSnapScopeActiveSubLayer != 0;
  const bool scopeLayer = gSnapScopeActiveLayer != 0;
  const bool scopeAll = gSnapScopeAllLayers != 0;
  const bool current = layer == gCurrentLayer;
  const bool known = layer >= 1 && layer <= 64 && subLayer >= 1 && subLayer <= 64;

  const bool layerPasses =
      ((current || construction) && (scopeSub || scopeLayer || scopeAll)) ||
      (gShowAllLayers && scopeAll) || (!current && gLayerDisplayMode == 1 && scopeAll) ||
      (known && gLayerDisplayMode == 2 && gLayerShown[layer] == 1 && scopeAll);
  if (!layerPasses) return false;

  if (((current && subLayer == gCurrentSubLayer) || construction) && scopeSub) return true;
  if (gShowAllLayers && !current && scopeAll) return true;
  if (gShowAllLayers && current && scopeLayer) return true;
  if (!known) return false;
  if (current && scopeLayer &&
      (gSubLayerDisplayMode[layer] == 1 ||
       (gSubLayerDisplayMode[layer] == 2 && gSubLayerShown[layer][subLayer] == 1)))
    return true;
  if (!current && scopeAll &&
      (subLayer == gActiveSubLayer[layer] || gSubLayerShown[layer][subLayer] == 1 ||
       gSubLayerDisplayMode[layer] == 1))
    return true;
  return false;
}

// The display switches of IsSnappable. hatch is the object's hatch name
// when it is at hand (nullptr: read it when it matters).
bool DisplayAllows(int32_t i, TObjectKind kind, int16_t style, const std::string* hatch) {
  switch (kind) {
    case kKindLine:
    case kKindWallLine:
      return IsConstructionStyle(style) ? gShowConstructionLines != 0 : gShowLines != 0;
    case kKindDimension:
      return gShowDimensions != 0;
    case kKindRaster:
      return gShowBitmaps != 0;
    case kKindGradient:
      return gShowGradients != 0;
    case kKindText:
      return gShowTexts != 0;
    default:
      break;
  }
  if ((kind == kKindBezier || kind == kKindSpline) && gShowCurves == 0) return false;
  if (kind == kKindArc || kind == kKindBezier || kind == kKindSpline || kind == kKindPolygon) {
    if (style < 0) {
      std::string name;
      if (!hatch) GetHatchName(i, name);
      const bool hatched = hatch ? !hatch->empty() : !name.empty();
      return hatched ? gShowHatches != 0 : gShowFills != 0;
    }
    if (style > 0) return gShowLines != 0;
  }
  return true;
}

// The scope test of one call, remembered per layer, sub-layer and
// construction style: the walk asks it for every object.
class TScopeCache {
 public:
  TScopeCache() { std::memset(known_, 0, sizeof known_); }
  bool Allows(uint8_t layer, uint8_t subLayer, bool construction) {
    if (layer > 64 || subLayer > 64) return ScopeAllows(layer, subLayer, construction);
    uint8_t& v = known_[construction ? 1 : 0][layer][subLayer];
    if (v == 0) v = ScopeAllows(layer, subLayer, construction) ? 2 : 1;
    return v == 2;
  }

 private:
  uint8_t known_[2][65][65];
};

// A record of the object table by its slot; the slot is only checked
// against the pool's capacity (an empty slot holds a blank record).
template <typename Rec>
const Rec* RecordAt(RecordPool<Rec>& pool, int32_t slot) {
  return slot >= 1 && slot <= pool.Capacity() ? &pool[slot] : nullptr;
}

// IsSnappable for an object whose record is at hand (the walk's fast path).
template <typename Rec>
bool RecordSnappable(int32_t i, TObjectKind kind, const Rec& r, int16_t style,
                     const std::string* hatch, TScopeCache& scope) {
  if (!ObjectExists(i)) return false;
  const uint8_t layer = r.Layer == 0 ? 1 : r.Layer;
  const uint8_t subLayer = r.SubLayer == 0 ? 1 : r.SubLayer;
  return scope.Allows(layer, subLayer, IsConstructionStyle(style)) &&
         DisplayAllows(i, kind, style, hatch);
}

// --- Points of arcs ------------------------------------------------------

struct TArc {
  double cx = 0, cy = 0, r1 = 0, r2 = 0;
  float start = 0, end = 0, rotation = 0;
  double cosRot = 1, sinRot = 0;
};

// The world point of the arc at angle a (degrees), its sine and cosine given.
void ArcPointOf(const TArc& arc, double sine, double cosine, double& x, double& y) {
  const double u = arc.r1 * cosine;
  const double v = -arc.r2 * sine;
  x = arc.cx + u * arc.cosRot + v * arc.sinRot;
  y = arc.cy + v * arc.cosRot - u * arc.sinRot;
}

// The world point of the arc at angle a (degrees).
void ArcPoint(const TArc& arc, float a, double& x, double& y) {
  double sine = 0, cosine = 0;
  SinAndCosDeg(a, sine, cosine);
  ArcPointOf(arc, sine, cosine, x, y);
}

// SinDeg and CosDeg of the whole degrees an arc's points are walked at
// (from its start, below 360, up to two turns on), worked out once: the
// extended-precision values cost more than all else of an arc near the
// pointer, where its 360 points are offered one after the other. The
// values are the very ones SinDeg and CosDeg give.
constexpr int32_t kWholeDegrees = 1080;
struct TWholeDegreeTable {
  double sine[kWholeDegrees + 1], cosine[kWholeDegrees + 1];
  TWholeDegreeTable() {
    for (int32_t k = 0; k <= kWholeDegrees; ++k) SinAndCosDeg(static_cast<float>(k), sine[k], cosine[k]);
  }
};

// The world point of the arc at the whole degree k.
void ArcPointAtDegree(const TArc& arc, int32_t k, double& x, double& y) {
  static const TWholeDegreeTable table;
  if (k < 0 || k > kWholeDegrees) {
    ArcPoint(arc, static_cast<float>(k), x, y);
    return;
  }
  ArcPointOf(arc, table.sine[k], table.cosine[k], x, y);
}

// --- Candidates of one object --------------------------------------------

// A segment in world units as an edge candidate; true when it was taken.
bool WorldSegmentEdge(TCandidates& c, double x1, double y1, double x2, double y2) {
  double fx, fy;
  return c.SegmentEdge(WorldToPixelX(x1), WorldToPixelY(y1), WorldToPixelX(x2), WorldToPixelY(y2), fx, fy);
}

void LineCandidates(TCandidates& c, double x1, double y1, double x2, double y2) {
  const double ax = WorldToPixelX(x1), ay = WorldToPixelY(y1), bx = WorldToPixelX(x2), by = WorldToPixelY(y2);
  if (!c.BoxInReach(std::min(ax, bx) - 1.0, std::min(ay, by) - 1.0, std::max(ax, bx) + 1.0,
                    std::max(ay, by) + 1.0))
    return;
  if (gSnapOnEdges) {
    double fx, fy;
    if (c.SegmentEdge(ax, ay, bx, by, fx, fy)) {
      gSnapEdgeX1 = ax;
      gSnapEdgeY1 = ay;
      gSnapEdgeX2 = bx;
      gSnapEdgeY2 = by;
      gSnapEdgeFootX = fx;
      gSnapEdgeFootY = fy;
    }
  }
  if (gSnapEndPoints) {
    c.Point(ax, ay);
    c.Point(bx, by);
  }
  if (gSnapMidPoints) c.Point(WorldToPixelX((x1 + x2) / 2.0), WorldToPixelY((y1 + y2) / 2.0));
}

void ArcCandidates(TCandidates& c, const tbogendaten& r, double wx, double wy) {
  TArc arc;
  arc.cx = r.CentreX, arc.cy = r.CentreY, arc.r1 = r.Radius1, arc.r2 = r.Radius2;
  arc.start = r.StartAngle, arc.end = r.EndAngle, arc.rotation = r.Rotation;
  // Every candidate of an arc lies within its larger radius of the centre.
  const double reach = std::max(std::fabs(arc.r1), std::fabs(arc.r2)) / gZoom;
  const double pcx = WorldToPixelX(arc.cx), pcy = WorldToPixelY(arc.cy);
  if (!c.BoxInReach(pcx - reach, pcy - reach, pcx + reach, pcy + reach)) return;
  arc.cosRot = CosDeg(arc.rotation);
  arc.sinRot = SinDeg(arc.rotation);
  const int32_t first = Nearest(arc.start), last = Nearest(arc.end);
  double x, y;
  if (gSnapOnEdges && CursorNearArcRing(arc.cx, arc.cy, arc.r1, arc.r2, wx, wy)) {
    // Whole degrees; a corrupt span is walked for two turns at most.
    const int32_t stop = std::min(last, first + 720);
    for (int32_t k = first; k < stop; ++k) {
      ArcPointAtDegree(arc, k, x, y);
      c.Weak(WorldToPixelX(x), WorldToPixelY(y));
    }
  }
  if (gSnapEndPoints && arc.start + 360.0f != arc.end) {
    ArcPoint(arc, arc.start, x, y);
    c.Point(WorldToPixelX(x), WorldToPixelY(y));
    ArcPoint(arc, arc.end, x, y);
    c.Point(WorldToPixelX(x), WorldToPixelY(y));
  }
  if (gSnapMidPoints) c.Point(pcx, pcy);
  if (gSnapQuadrantPoints) {
    int32_t k = first;
    int guard = 0;
    do {
      ArcPointAtDegree(arc, k, x, y);
      c.Point(WorldToPixelX(x), WorldToPixelY(y));
      k += 90;
    } while (k < last && ++guard < 8);
  }
}

void PolygonCandidates(TCandidates& c, int32_t i, TObjectKind kind, const Tpolygondaten& r) {
  const std::size_t stored = std::min(r.X.size(), r.Y.size());
  const std::size_t n = std::min<std::size_t>(r.PointCount, stored);
  if (n == 0) return;
  const double* xs = r.X.data();
  const double* ys = r.Y.data();
  // Every candidate lies within the box of the points (edge feet one pixel beyond).
  double left = xs[0], right = xs[0], top = ys[0], bottom = ys[0];
  for (std::size_t k = 1; k < n; ++k) {
    left = std::min(left, xs[k]), right = std::max(right, xs[k]);
    top = std::min(top, ys[k]), bottom = std::max(bottom, ys[k]);
  }
  const double pl = WorldToPixelX(left), pr = WorldToPixelX(right), pt = WorldToPixelY(top), pb = WorldToPixelY(bottom);
  if (!c.BoxInReach(std::min(pl, pr) - 1.0, std::min(pt, pb) - 1.0, std::max(pl, pr) + 1.0,
                    std::max(pt, pb) + 1.0))
    return;
  bool edges = gSnapOnEdges && (kind == kKindPolygon || kind == kKindGradient);
  if (edges && kind == kKindGradient) {
    uint8_t type = 0, hls = 0, ccw = 0;
    GetGradientType(i, type, hls, ccw);
    edges = type != 4;
  }
  if (edges)
    for (std::size_t k = 0; k + 1 < n; ++k) WorldSegmentEdge(c, xs[k], ys[k], xs[k + 1], ys[k + 1]);
  if (gSnapEndPoints)
    for (std::size_t k = 0; k < n; ++k) c.Point(WorldToPixelX(xs[k]), WorldToPixelY(ys[k]));
  if (kind == kKindPolygon && gSnapMidPoints)
    for (std::size_t k = 0; k + 1 < n; ++k)
      c.Point(WorldToPixelX((xs[k] + xs[k + 1]) / 2.0), WorldToPixelY((ys[k] + ys[k + 1]) / 2.0));
}

void RasterCandidates(TCandidates& c, int32_t i) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  GetRasterPlacement(i, x1, y1, x2, y2, x3, y3);
  const double x4 = x2 + x3 - x1, y4 = y2 + y3 - y1;
  if (gSnapOnEdges) {
    WorldSegmentEdge(c, x1, y1, x2, y2);
    WorldSegmentEdge(c, x2, y2, x4, y4);
    WorldSegmentEdge(c, x3, y3, x4, y4);
    WorldSegmentEdge(c, x3, y3, x1, y1);
  }
  if (gSnapEndPoints) {
    c.Point(WorldToPixelX(x1), WorldToPixelY(y1));
    c.Point(WorldToPixelX(x2), WorldToPixelY(y2));
    c.Point(WorldToPixelX(x3), WorldToPixelY(y3));
    c.Point(WorldToPixelX(x4), WorldToPixelY(y4));
  }
}

// Candidates of the kinds without a fast path in the walk.
void ObjectCandidates(TCandidates& c, int32_t i, TObjectKind kind) {
  switch (kind) {
    case kKindBezier:
      if (gSnapEndPoints)
        if (Tbezierdaten* b = gBezierPool.Find(gRecordIndex[i])) {
          c.Point(WorldToPixelX(b->X1), WorldToPixelY(b->Y1));
          c.Point(WorldToPixelX(b->X4), WorldToPixelY(b->Y4));
        }
      break;
    case kKindDimension:
      if (gSnapEndPoints)
        if (tmessdaten* m = gDimensionPool.Find(gRecordIndex[i])) {
          c.Point(WorldToPixelX(m->X1), WorldToPixelY(m->Y1));
          c.Point(WorldToPixelX(m->X2), WorldToPixelY(m->Y2));
          if (m->DimKind > 11) {
            c.Point(WorldToPixelX(m->X3), WorldToPixelY(m->Y2));
            c.Point(WorldToPixelX(m->X4), WorldToPixelY(m->Y2));
          }
        }
      break;
    case kKindRaster:
      RasterCandidates(c, i);
      break;
    default:
      break;  // 11, 15, 38 and 39 offer nothing
  }
}

// --- The walk ------------------------------------------------------------

// The end marker that closes the group whose begin is at `begin`, or n when
// the table ends first. Words of eight kind bytes are tested at once: group
// markers (8 and 9) differ from every other kind in the bits above bit 0.
int32_t MatchingGroupEnd(int32_t begin, int32_t n) {
  const uint8_t* kinds = gObjectKind.data();
  int32_t depth = 1;
  int32_t j = begin + 1;
  // A byte of 8 or 9 in the word turns its high bit in the result on.
  auto markers = [kinds](int32_t at) {
    uint64_t w;
    std::memcpy(&w, kinds + at, sizeof w);
    const uint64_t v = (w & 0xFEFEFEFEFEFEFEFEull) ^ 0x0808080808080808ull;
    return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
  };
  while (j <= n) {
    while (j + 31 <= n && (markers(j) | markers(j + 8) | markers(j + 16) | markers(j + 24)) == 0)
      j += 32;
    while (j + 7 <= n && markers(j) == 0) j += 8;
    const int32_t stop = std::min(n, j + 7);
    for (; j <= stop; ++j) {
      const uint8_t k = kinds[j];
      if (k == kKindGroupBegin)
        ++depth;
      else if (k == kKindGroupEnd && --depth == 0)
        return j;
    }
  }
  return n;
}

void ClearFlags(int32_t from, int32_t to) {
  if (to >= from)
    std::memset(gSnapCandidate.data() + from, 0, static_cast<std::size_t>(to - from + 1));
}

// Whether the stored extents of group begin i touch the search window.
bool GroupInReach(int32_t i) {
  const tgruppendaten* g = gGroupPool.Find(gRecordIndex[i]);
  if (!g) return true;  // no extents: the members decide for themselves
  return SegmentTouchesSearchWindow(g->X1, g->Y1, g->X2, g->Y2);
}

// Whether the box of the polygon's points touches the window.
template <typename Touches>
bool PolygonBoxTouches(const Tpolygondaten& r, const Touches& touches) {
  const std::size_t n = std::min<std::size_t>(r.PointCount, std::min(r.X.size(), r.Y.size()));
  if (n == 0) return false;
  double left = r.X[0], right = r.X[0], top = r.Y[0], bottom = r.Y[0];
  for (std::size_t k = 1; k < n; ++k) {
    left = std::min(left, r.X[k]), right = std::max(right, r.X[k]);
    top = std::min(top, r.Y[k]), bottom = std::max(bottom, r.Y[k]);
  }
  return touches(left, top, right, bottom);
}

// Step 3 and the object candidates of step 4.3 in one walk over the table.
// Lines, arcs and polygon-like objects are read from their records once;
// the other kinds go through IsSnappable.
void WalkObjects(TCandidates& c, bool offer, double wx, double wy, bool collect) {
  const int32_t n = gObjectCount;
  const bool moving = gDrawingMode == kModeMoveSelection;
  TScopeCache scope;
  // The window test of SegmentTouchesSearchWindow, on local copies of the window.
  const double xMin = gSnapWindowXMin, xMax = gSnapWindowXMax;
  const double yMin = gSnapWindowYMin, yMax = gSnapWindowYMax;
  auto touches = [=](double x1, double y1, double x2, double y2) {
    return !((y1 < yMin && y2 < yMin) || (y1 > yMax && y2 > yMax) || (x1 < xMin && x2 < xMin) ||
             (x1 > xMax && x2 > xMax));
  };
  int32_t depth = 0;
  bool outerInReach = false;
  // Every flag starts cleared; the walk sets those of the objects that take part.
  ClearFlags(1, n);
  // In a large drawing only the objects near the pointer are visited (with
  // the group markers, for the nesting): every candidate, edge and
  // intersection lies within the radius and a pixel of the pointer.
  static std::vector<int32_t> nearEntries;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  const bool indexed =
      PixelReachToWorldBox(c.CursorX(), c.CursorY(), std::max(c.Radius(), 0.0) + 3.0, minX, minY, maxX,
                           maxY) &&
      EntriesInWorldBox(std::min(minX, xMin), std::min(minY, yMin), std::max(maxX, xMax),
                        std::max(maxY, yMax), nearEntries);
  const int32_t steps = indexed ? static_cast<int32_t>(nearEntries.size()) : n;
  for (int32_t k = 1; k <= steps; ++k) {
    const int32_t i = indexed ? nearEntries[static_cast<std::size_t>(k - 1)] : k;
    const TObjectKind kind = gObjectKind[i];
    uint8_t& flag = gSnapCandidate[i];
    if (kind == kKindGroupBegin) {
      if (++depth == 1) {
        outerInReach = GroupInReach(i);
        if (!outerInReach) {
          // On past the group's end.
          const int32_t end = MatchingGroupEnd(i, n);
          k = indexed ? static_cast<int32_t>(std::upper_bound(nearEntries.begin(), nearEntries.end(), end) -
                                               nearEntries.begin())
                      : end;
          depth = 0;
        }
      }
      continue;
    }
    if (kind == kKindGroupEnd) {
      --depth;
      continue;
    }
    if (kind == kKindText || kind == kKindHatchLine || kind == kKindFlowText ||
        (depth > 0 && !outerInReach))
      continue;
    if (moving && gSelected[i]) continue;

    switch (kind) {
      case kKindLine:
      case kKindWallLine: {
        const TLineRecord* r = RecordAt(gLinePool, gRecordIndex[i]);
        if (!r) break;
        if (r->LineStyle < 60 || r->LineStyle > 69) {
          // A finite line outside the window needs no scope test: it loses its flag either way.
          if (depth == 0 && !touches(r->X1, r->Y1, r->X2, r->Y2)) break;
          if (!RecordSnappable(i, kind, *r, r->LineStyle, nullptr, scope)) break;
          flag = 1;
          if (collect && (depth == 0 || touches(r->X1, r->Y1, r->X2, r->Y2))) AddSnapNear(i);
          if (offer) LineCandidates(c, r->X1, r->Y1, r->X2, r->Y2);
          break;
        }
        // An infinite construction line counts with its stretch across the drawing area.
        if (!RecordSnappable(i, kind, *r, r->LineStyle, nullptr, scope)) break;
        double x1 = r->X1, y1 = r->Y1, x2 = r->X2, y2 = r->Y2;
        ExtendAuxiliaryLineToView(i, x1, y1, x2, y2);
        const bool near = touches(x1, y1, x2, y2);
        if (depth == 0 && !near) break;
        flag = 1;
        if (collect && near) AddSnapNear(i);
        if (offer) LineCandidates(c, x1, y1, x2, y2);
        break;
      }
      case kKindArc: {
        const tbogendaten* r = RecordAt(gArcPool, gRecordIndex[i]);
        if (!r || !RecordSnappable(i, kind, *r, r->LineStyle, &r->Fill.HatchName, scope)) break;
        flag = 1;
        if (collect) {
          const double R = std::max(std::fabs(r->Radius1), std::fabs(r->Radius2));
          if (touches(r->CentreX - R, r->CentreY - R, r->CentreX + R, r->CentreY + R))
            AddSnapNear(i);
        }
        if (offer) ArcCandidates(c, *r, wx, wy);
        break;
      }
      case kKindPolygon:
      case kKindSpline:
      case kKindGradient: {
        const Tpolygondaten* r = RecordAt(gPolygonPool, gRecordIndex[i]);
        const int16_t style = kind == kKindGradient ? 1 : (r ? r->LineStyle : 1);
        if (!r || !RecordSnappable(i, kind, *r, style, &r->Fill.HatchName, scope)) break;
        flag = 1;
        if (collect && kind == kKindPolygon && PolygonBoxTouches(*r, touches)) AddSnapNear(i);
        if (offer) PolygonCandidates(c, i, kind, *r);
        break;
      }
      default:
        if (!IsSnappable(i)) break;
        flag = 1;
        if (offer) ObjectCandidates(c, i, kind);
        break;
    }
  }
}

// --- Fixed candidates ----------------------------------------------------

// The sheet's inner frame: margins of 5 and a filing margin of 20 on the
// left or on the top.
void InnerFrame(double& left, double& top, double& right, double& bottom) {
  const double L = gSheetLeft, T = gSheetTop, W = gSheetWidth, H = gSheetHeight;
  const bool leftMargin = (W > H) != (W < 300 && H < 300);
  left = L + (leftMargin ? 20 : 5);
  top = T + (leftMargin ? 5 : 20);
  right = L + W - 5;
  bottom = T + H - 5;
}

void SheetEdges(TCandidates& c) {
  const double L = gSheetLeft, T = gSheetTop, W = gSheetWidth, H = gSheetHeight;
  WorldSegmentEdge(c, L, T, L + W, T);
  WorldSegmentEdge(c, L, T, L, T + H);
  WorldSegmentEdge(c, L, T + H, L + W, T + H);
  WorldSegmentEdge(c, L + W, T, L + W, T + H);
  double l, t, r, b;
  InnerFrame(l, t, r, b);
  WorldSegmentEdge(c, l, t, r, t);
  WorldSegmentEdge(c, l, t, l, b);
  WorldSegmentEdge(c, l, b, r, b);
  WorldSegmentEdge(c, r, t, r, b);
}

void SheetCorners(TCandidates& c) {
  const double L = gSheetLeft, T = gSheetTop, W = gSheetWidth, H = gSheetHeight;
  double l, t, r, b;
  InnerFrame(l, t, r, b);
  const double xs[8] = {L, L + W, L, L + W, l, r, l, r};
  const double ys[8] = {T, T, T + H, T + H, t, t, b, b};
  for (int k = 0; k < 8; ++k) {
    const double px = WorldToPixelX(xs[k]), py = WorldToPixelY(ys[k]);
    if (std::isfinite(px) && std::isfinite(py)) c.Weak(px, py);
  }
}

// The grid node nearest to the pointer (pixels); false when the grid has no
// usable spacing.
bool GridNode(double x, double y, double& nx, double& ny) {
  const double sx = gGridSpacingX / gZoom, sy = gGridSpacingY / gZoom;
  if (!(sx > 0.0) || !(sy > 0.0) || !std::isfinite(sx) || !std::isfinite(sy)) return false;
  const double ox = WorldToPixelX(gGridOriginX), oy = WorldToPixelY(gGridOriginY);
  if (gGridAngle == 0.0f) {
    nx = ox + sx * RoundAway((x - ox) / sx, x > ox);
    ny = oy + sy * RoundAway((y - oy) / sy, y > oy);
    return true;
  }
  auto turn = [ox, oy](float angle, double px, double py, double& tx, double& ty) {
    const double s = SinDeg(angle), c = CosDeg(angle);
    tx = ox + (py - oy) * s + (px - ox) * c;
    ty = oy + (py - oy) * c - (px - ox) * s;
  };
  double tx, ty;
  turn(-gGridAngle, x, y, tx, ty);
  tx = ox + sx * RoundAway((tx - ox) / sx, tx > ox);
  ty = oy + sy * RoundAway((ty - oy) / sy, ty > oy);
  turn(gGridAngle, tx, ty, nx, ny);
  return true;
}

double ReferencePixelX() { return gReferencePointX - gViewOriginX / gZoom; }
double ReferencePixelY() { return gReferencePointY - gViewOriginY / gZoom; }

// Rounds the pointer to a tenth of the ruler ticks while the rulers are shown.
void RulerRounding(int x, int y, double& X, double& Y) {
  X = x;
  Y = y;
  gSnapBestDistance = 0.0;
  const int mode = gDrawingMode;
  if (!gRulersShown || !gSnapEnabled || mode == kModeSelect || IsTrimMode(mode) ||
      mode == kModeZoom)
    return;
  double t = gRulerTickSpacing;
  if (!(t > 0.0) || !std::isfinite(t)) return;
  while (t > 10.0) t /= 10.0;
  const double ux = WorldToPixelX(gUserOriginX), uy = WorldToPixelY(gUserOriginY);
  X = ux + t * RoundAway((x - ux) / t, x > ux);
  Y = uy + t * RoundAway((y - uy) / t, y > uy);
}

// Turns the direction from the base to (X, Y) onto the angle grid; the
// distance d is kept as given.
void BendOntoAngleGrid(double baseX, double baseY, double d, double& X, double& Y) {
  const double step = gAngleGridStep;
  if (!(step > 0.0) || !std::isfinite(step)) return;
  float a = 0.0f;
  SegmentAngleUnrotated(a, baseX, baseY, X, Y);
  const double rel = static_cast<double>(a) - gCoordinateRotation;
  const float snapped =
      static_cast<float>(step * Trunc((rel + step / 2.0) / step) + gCoordinateRotation);
  const float turned = snapped + 90.0f;
  X = baseX + d * SinDeg(turned);
  Y = baseY + d * CosDeg(turned);
}

void AngleGrid(double& X, double& Y) {
  const int mode = gDrawingMode;
  const bool measuring = IsMeasureMode(mode);
  if (measuring && !(mode == kModeAutoChain && gExpectPoint2 == 1)) return;
  if (mode == kModeSelect || mode == kModeZoom || mode == kModeMoveSelection ||
      mode == kModePerpendicular || mode == kModeAngle)
    return;

  if ((mode == kModeArcCcw || mode == kModeEllipseArcCcw || mode == kModeAreaArc ||
       mode == kModeAreaEllipseArc) &&
      (gExpectPoint3 == 1 || gExpectPoint4 == 1)) {
    if (!gAngleGridOn) return;
    const double d = std::hypot(X - gSnapAnchorX, Y - gSnapAnchorY);
    BendOntoAngleGrid(gSnapAnchorX, gSnapAnchorY, d, X, Y);
    return;
  }
  if (!gAngleGridOn || gExpectPoint1 == 1) return;
  const bool nothingTaken = gSnapBestDistance == kNoCandidate || gSnapBestDistance == 0.0;
  if (!nothingTaken && !gAngleGridOnSnapped) return;
  if (gSnapToGrid && !gAngleGridOnSnapped && !gAngleGridWithGrid) return;

  const double bx = ReferencePixelX(), by = ReferencePixelY();
  gSnapOnEdge = (gSnapOnEdges && X == gSnapEdgeFootX && Y == gSnapEdgeFootY) ? 1 : 0;
  double d = std::hypot(X - bx, Y - by);
  if (gLengthGridOn && !gAngleGridWithGrid) {
    const double g = gGridSpacingX / gZoom;
    if (g > 0.0 && std::isfinite(g)) d = g * Trunc((d + g / 2.0) / g);
  }
  BendOntoAngleGrid(bx, by, d, X, Y);
  if (gSnapOnEdge) {
    double ix = 0.0, iy = 0.0;
    IntersectLines(ix, iy, bx, by, X, Y, gSnapEdgeX1, gSnapEdgeY1, gSnapEdgeX2, gSnapEdgeY2);
    if (ix != 0.0 && iy != 0.0) {
      X = ix;
      Y = iy;
    }
  }
}

// The wall tool's second point follows the masonry module of 125 mm.
void MasonryModule(double& X, double& Y) {
  if (gDrawingMode != kModeWall || gExpectPoint2 != 1) return;
  const int item = gRichtmasItemIndex;
  if (item < 0 || item > 2) return;
  double s = (gCurrentLayer >= 1 && gCurrentLayer <= 64) ? gLayerScale[gCurrentLayer] : 0.0;
  if (s == 0.0) s = gDrawingScale;
  if (!(s > 0.0) || !(gZoom > 0.0)) return;
  const double bx = ReferencePixelX(), by = ReferencePixelY();
  float a = 0.0f;
  SegmentAngleUnrotated(a, bx, by, X, Y);
  const float angle = static_cast<float>(5 * Nearest(a / 5.0));
  const double u = 125.0 / gZoom / s;
  double d = u * Trunc(std::hypot(X - bx, Y - by) / u);
  if (item == 0) d -= 10.0 / gZoom / s;
  if (item == 1) d += 10.0 / gZoom / s;
  X = bx + d * SinDeg(angle + 90.0f);
  Y = by + d * CosDeg(angle + 90.0f);
}

bool AnyObjectSwitch() {
  return gSnapEndPoints || gSnapMidPoints || gSnapQuadrantPoints || gSnapLineLine ||
         gSnapLineCircle || gSnapCircleCircle || gSnapLinePolygonEdge || gSnapPolygonEdges ||
         gSnapOnEdges;
}

bool AnyIntersectionSwitch() {
  return gSnapLineLine || gSnapLineCircle || gSnapCircleCircle || gSnapLinePolygonEdge ||
         gSnapPolygonEdges;
}

// The search of one call (steps 3 and 4); X, Y are written only when a
// candidate is taken.
void Search(int x, int y, double& X, double& Y) {
  TCandidates c(x, y, gSnapRadius, X, Y);
  const double wx = x * gZoom + gViewOriginX, wy = y * gZoom + gViewOriginY;
  const bool objectSwitches = AnyObjectSwitch();
  const bool offer = gSnapEndPoints || gSnapMidPoints || gSnapQuadrantPoints || gSnapOnEdges;

  if (objectSwitches) {
    gSnapWindowXMin = wx - gSnapRadiusWorld;
    gSnapWindowXMax = wx + gSnapRadiusWorld;
    gSnapWindowYMin = wy - gSnapRadiusWorld;
    gSnapWindowYMax = wy + gSnapRadiusWorld;
    if (offer) {
      if (gSheetFrameShown && gSheetBorderShown && gSnapOnEdges) SheetEdges(c);
      if (gDrawingMode == kModePolyline && gSnapEndPoints)
        for (int k = 1; k <= gPointCount; ++k) c.Point(gPointX[k], gPointY[k]);
    }
    const bool collect = AnyIntersectionSwitch();
    if (collect) BeginSnapNearList();
    WalkObjects(c, offer, wx, wy, collect);
  }

  if (AnyIntersectionSwitch()) {
    if (gSnapBestDistance != kNoCandidate) gSnapBestDistance *= gZoom;
    if (gSnapLineLine || gSnapLineCircle || gSnapCircleCircle)
      SnapToLineArcIntersections(X, Y, wx, wy);
    if (gSnapLinePolygonEdge || gSnapPolygonEdges) SnapToPolygonEdgeIntersections(X, Y, wx, wy);
    if (gSnapBestDistance != kNoCandidate) gSnapBestDistance /= gZoom;
  }
  EndSnapNearList();

  c.Weak(WorldToPixelX(gUserOriginX), WorldToPixelY(gUserOriginY));
  const double refX = ReferencePixelX(), refY = ReferencePixelY();
  if (std::isfinite(refX) && std::isfinite(refY)) c.Weak(refX, refY);
  if (gSheetFrameShown && gSheetBorderShown) SheetCorners(c);
  double nx, ny;
  if (gSnapToGrid && GridNode(x, y, nx, ny)) c.Grid(nx, ny);
  if (std::isfinite(refX) && std::isfinite(refY)) c.Point(refX, refY);
  if (gDrawingMode == kModeSelect && gSelectionPresent) {
    const double x1 = gSelectionMinX, y1 = gSelectionMinY, x2 = gSelectionMaxX,
                 y2 = gSelectionMaxY;
    const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    const double xs[9] = {x1, x1, x2, x2, x1, mx, mx, x2, mx};
    const double ys[9] = {y1, y2, y1, y2, my, y2, y1, my, my};
    for (int k = 0; k < 9; ++k) c.Weak(WorldToPixelX(xs[k]), WorldToPixelY(ys[k]));
  }
}

}  // namespace

bool SegmentTouchesSearchWindow(double x1, double y1, double x2, double y2) {
  if (y1 < gSnapWindowYMin && y2 < gSnapWindowYMin) return false;
  if (y1 > gSnapWindowYMax && y2 > gSnapWindowYMax) return false;
  if (x1 < gSnapWindowXMin && x2 < gSnapWindowXMin) return false;
  if (x1 > gSnapWindowXMax && x2 > gSnapWindowXMax) return false;
  return true;
}

bool CursorNearArcRing(double cx, double cy, double r1, double r2, double px, double py) {
  const double t = std::hypot(px - cx, py - cy);
  return std::min(r1, r2) - gSnapRadiusWorld <= t && t <= std::max(r1, r2) + gSnapRadiusWorld;
}

bool IsSnappable(int32_t i) {
  if (i < 1 || i > gObjectTotal) return false;
  const TObjectKind kind = gObjectKind[i];
  if (kind == kKindGroupBegin || kind == kKindGroupEnd || kind == kKindHatchLine) return false;
  if (!ObjectExists(i)) return false;
  const int16_t style = GetLineStyle(i);
  if (!ScopeAllows(GetLayer(i), GetSubLayer(i), IsConstructionStyle(style))) return false;
  return DisplayAllows(i, kind, style, nullptr);
}

void SnapPoint(int x, int y, double& outX, double& outY) {
  gSnapped = 0;
  SnapWatch().cursor(gSnapStartCursorX, gSnapStartCursorY);
  gSnapRadiusWorld = gSnapRadius * gZoom;

  const int mode = gDrawingMode;
  const bool searches = gSnapEnabled && !IsTrimMode(mode) && mode != kModeZoom &&
                        mode != kModeTransferAttributes &&
                        (mode != kModeSelect || gSelectionPresent || gSingleObjectMode) &&
                        (AnyObjectSwitch() || gSnapToGrid) && gZoom > 0.0 && std::isfinite(gZoom);

  double X = x, Y = y;
  if (searches) {
    gSnapBestDistance = kNoCandidate;
    Search(x, y, X, Y);
    if (gSnapBestDistance != kNoCandidate) {
      gSnapped = 1;
    } else {
      X = x;
      Y = y;
    }
  } else {
    RulerRounding(x, y, X, Y);
  }

  if (gZoom > 0.0 && std::isfinite(gZoom)) {
    AngleGrid(X, Y);
    MasonryModule(X, Y);
  }
  outX = X;
  outY = Y;
}

void ResetSnapState() {
  gSnapped = 0;
  gSnapBestDistance = kNoCandidate;
  gSnapRadiusWorld = 0.0;
  gSnapStartCursorX = gSnapStartCursorY = 0;
  gSnapWindowXMin = gSnapWindowXMax = gSnapWindowYMin = gSnapWindowYMax = 0.0;
  gSnapEdgeX1 = gSnapEdgeY1 = gSnapEdgeX2 = gSnapEdgeY2 = 0.0;
  gSnapEdgeFootX = gSnapEdgeFootY = 0.0;
  gSnapOnEdge = 0;
  gSnapAnchorX = gSnapAnchorY = 0.0;
  gIntersectionX = gIntersectionY = 0.0;
  EndSnapNearList();
  ResetSnapWatch();
}
