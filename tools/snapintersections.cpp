// The intersection passes of the snap engine: crossings of lines, arcs,
// circles and ellipses, and of lines and polygon edges, near the pointer.
//
// Only objects whose boxes touch the search window can give a crossing
// within the snap radius. The engine's walk hands them over (the passes look
// at the whole table themselves when called on their own). Each of them
// gives the pieces that can hold such a crossing: a line itself, the 0.1-degree
// chords of an arc that reach the window, the polygon edges that reach it.
// The pieces go into a bucket index over the window (TSegmentGrid), and only
// pieces that share a bucket are intersected, so the work follows the number
// of pieces near the pointer, never the number of objects squared.
//
// Which pairs of objects take part, and what makes a crossing a candidate,
// follow the order of the objects in the table: the earlier object of a pair
// is its first. Among candidates at the same distance the one of the earliest
// pair wins.
#include <QCursor>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kernel/auxlines.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/trig.h"
#include "platform/system.h"
#include "state/snap.h"
#include "state/view.h"
#include "tools/segmentgrid.h"
#include "tools/snap.h"

namespace {

// --- Near list and watch -----------------------------------------------------

bool gNearListOpen = false;
std::vector<int32_t> gNearList;

TSnapWatch DefaultWatch() {
  return {[] { return platform::TickCount(); },
          [](int32_t& x, int32_t& y) {
            const QPoint p = QCursor::pos();
            x = p.x();
            y = p.y();
          }};
}

TSnapWatch gWatch = DefaultWatch();

// The clock of one pass: check points read it; when more than the interval
// has passed since the last look, the pointer is read, and a pointer beyond
// the snap radius of where the call began ends the pass. A pass that has
// used up its budget pauses.
class TPassClock {
 public:
  explicit TPassClock(int64_t interval) : interval_(interval) {
    start_ = last_ = Now();
  }
  // True when the pass must stop now.
  bool Stop() {
    if (stopped_) return true;
    const int64_t now = Now();
    if (now - last_ > interval_) {
      int32_t x = 0, y = 0;
      gWatch.cursor(x, y);
      if (std::abs(x - gSnapStartCursorX) > gSnapRadius ||
          std::abs(y - gSnapStartCursorY) > gSnapRadius) {
        moved_ = stopped_ = true;
        return true;
      }
      last_ = now;
    }
    if (budgeted_ && now - start_ > kIntersectionPassBudgetMs) {
      paused_ = stopped_ = true;
      return true;
    }
    return false;
  }
  // The time budget counts from here: the work before it (gathering the
  // objects near the pointer) grows with the drawing, not with the crossings,
  // and ends only when the pointer moves on, so that every call gets on.
  void StartBudget() {
    budgeted_ = true;
    start_ = Now();
  }
  bool Paused() const { return paused_ && !moved_; }

 private:
  static int64_t Now() { return std::llabs(gWatch.ticks()); }
  int64_t interval_;
  int64_t start_ = 0, last_ = 0;
  bool stopped_ = false, moved_ = false, paused_ = false, budgeted_ = false;
};

// --- Boxes and the window ----------------------------------------------------

struct TBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

TBox BoxOf(double ax, double ay, double bx, double by) {
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

bool Inside(const TBox& b, double x, double y, double widen = 0.0) {
  return x >= b.x0 - widen && x <= b.x1 + widen && y >= b.y0 - widen && y <= b.y1 + widen;
}

// Not wholly beyond one side of the search window (bounds included).
bool TouchesWindow(const TBox& b) {
  return !(b.x1 < gSnapWindowXMin || b.x0 > gSnapWindowXMax || b.y1 < gSnapWindowYMin ||
           b.y0 > gSnapWindowYMax);
}

bool Overlap(const TBox& a, const TBox& b) {
  return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
}

// The snap radius in world units.
double SnapRadiusWorld() { return gSnapRadiusWorld > 0.0 ? gSnapRadiusWorld : gSnapRadius * gZoom; }

// The pick window around the pointer (world).
void SetPickWindow(double cx, double cy) {
  const double r = gSnapRadius * gZoom;
  gSnapWindowXMin = cx - r;
  gSnapWindowXMax = cx + r;
  gSnapWindowYMin = cy - r;
  gSnapWindowYMax = cy + r;
}

// --- Objects and their pieces ----------------------------------------------

enum class TItemKind : uint8_t { Line, Arc, Polygon };

struct TItem {
  int32_t object = 0;
  TItemKind kind = TItemKind::Line;
  TBox box;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line end points
  bool touches = false;                   // box touches the window
  bool inWindow = false;                  // line: SegmentInPickWindow
  bool ring = false;                      // arc: the pointer is near its ring
  bool flag = false;                      // snap-candidate flag at the start of the pass
  int32_t pieces = 0;                     // arc: chords of its flattening; polygon: edges
};

struct TPiece {
  int32_t item = 0;
  int32_t number = 0;  // chord or edge number, for the order of the pairs
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool crosses = false;  // SegmentCrossesPickWindow
};

// The best crossing of one pass: distance, place (world) and the order of its pair.
struct TBest {
  bool found = false;
  double d = 0.0;
  double x = 0.0, y = 0.0;
  std::array<int32_t, 4> key{};
};

struct TResume {
  bool valid = false;
  int pass = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int32_t objects = 0;
  std::size_t done = 0;  // pieces worked through, nearest first
  TBest best;
};
TResume gResume;

bool ResumeMatches(int pass) {
  return gResume.valid && gResume.pass == pass && gResume.xMin == gSnapWindowXMin &&
         gResume.xMax == gSnapWindowXMax && gResume.yMin == gSnapWindowYMin &&
         gResume.yMax == gSnapWindowYMax && gResume.objects == gObjectCount;
}

class TIntersectionPass {
 public:
  TIntersectionPass(int pass, double cx, double cy, int64_t interval)
      : pass_(pass),
        cx_(cx),
        cy_(cy),
        clock_(interval),
        base_(gSnapBestDistance),
        radius_(SnapRadiusWorld()) {}

  TPassClock& Clock() { return clock_; }

  void Offer(double x, double y, const std::array<int32_t, 4>& key) {
    gIntersectionX = x;
    gIntersectionY = y;
    const double d = std::hypot(x - cx_, y - cy_);
    if (!(d < base_ && d < radius_)) return;
    if (best_.found && (d > best_.d || (d == best_.d && key >= best_.key))) return;
    best_ = {true, d, x, y, key};
  }

  // Takes up the work of an earlier call that paused at the same place.
  std::size_t StartPiece() {
    if (!ResumeMatches(pass_)) return 0;
    if (gResume.best.found && gResume.best.d < base_) best_ = gResume.best;
    return gResume.done;
  }

  // No crossing at this distance or farther can be taken any more.
  bool BeyondReach(double d) const {
    return d >= base_ || d >= radius_ || (best_.found && d > best_.d);
  }

  // Hands the best crossing to the engine and remembers where a paused pass stopped.
  void Finish(std::size_t done, double& X, double& Y) {
    if (clock_.Paused()) {
      gResume = {true, pass_, gSnapWindowXMin, gSnapWindowYMin, gSnapWindowXMax, gSnapWindowYMax,
                 gObjectCount, done, best_};
    } else {
      gResume.valid = false;
    }
    if (!best_.found) return;
    gSnapBestDistance = best_.d;
    X = (best_.x - gViewOriginX) / gZoom;
    Y = (best_.y - gViewOriginY) / gZoom;
  }

 private:
  int pass_;
  double cx_, cy_;
  TPassClock clock_;
  double base_, radius_;
  TBest best_;
};

// The objects to look at: the walk's list, or every object of the table.
template <typename Visit>
bool ForCandidateObjects(TPassClock& clock, const Visit& visit) {
  if (gNearListOpen) {
    for (int32_t i : gNearList) {
      if (clock.Stop()) return false;
      visit(i);
    }
    return true;
  }
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if ((i & 255) == 0 && clock.Stop()) return false;
    visit(i);
  }
  return true;
}

bool IsLineObjectKind(TObjectKind k) { return k == kKindLine || k == kKindWallLine; }

// The end points of a line object (an infinite construction line across the view).
void LineEnds(int32_t i, TItem& item) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(i, x1, y1, x2, y2);
  ExtendAuxiliaryLineToView(i, x1, y1, x2, y2);
  item.x1 = x1, item.y1 = y1, item.x2 = x2, item.y2 = y2;
  item.box = BoxOf(x1, y1, x2, y2);
  item.touches = TouchesWindow(item.box);
  item.inWindow = SegmentInPickWindow(x1, y1, x2, y2);
}

struct TArcData {
  double cx = 0, cy = 0, r1 = 0, r2 = 0;
  float start = 0, end = 0, rotation = 0;
};

// The points of an arc, with the sine and cosine of its turn taken once.
class TArcPoints {
 public:
  explicit TArcPoints(const TArcData& a)
      : a_(a), c_(CosDeg(a.rotation)), s_(SinDeg(a.rotation)) {}
  void At(double angle, double& x, double& y) const {
    double sine = 0, cosine = 0;
    SinAndCosDeg(static_cast<float>(angle), sine, cosine);
    const double u = a_.r1 * cosine;
    const double v = -a_.r2 * sine;
    x = a_.cx + u * c_ + v * s_;
    y = a_.cy + v * c_ - u * s_;
  }

 private:
  TArcData a_;
  double c_, s_;
};

// Where the pieces of another object can meet an arc's chord in a crossing
// that counts: a line's crossings with an arc lie on the line's segment
// itself (inside its box and on its carrier), another arc's chords lie in a
// ring about its centre. Each is held a little wider than it is, so that
// rounding never leaves a crossing out.
struct TPartner {
  bool ring = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the segment, or the centre in x1, y1
  double inner = 0, outer = 0;          // the ring's radii
  double slack = 0;
  TBox box;                             // the box of either, widened by slack

  // Whether the partner comes into the box.
  bool Meets(const TBox& b) const {
    if (!Overlap(box, b)) return false;
    const TBox w{b.x0 - slack, b.y0 - slack, b.x1 + slack, b.y1 + slack};
    if (ring) {
      // The nearest and the farthest point of the box from the centre.
      const double nx = std::clamp(x1, w.x0, w.x1) - x1, ny = std::clamp(y1, w.y0, w.y1) - y1;
      const double fx = std::max(std::fabs(w.x0 - x1), std::fabs(w.x1 - x1));
      const double fy = std::max(std::fabs(w.y0 - y1), std::fabs(w.y1 - y1));
      return std::hypot(nx, ny) <= outer && std::hypot(fx, fy) >= inner;
    }
    // The segment clipped to the box (Liang-Barsky).
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - w.x0, w.x1 - x1, y1 - w.y0, w.y1 - y1};
    for (int k = 0; k < 4; ++k) {
      if (p[k] == 0.0) {
        if (q[k] < 0.0) return false;
        continue;
      }
      const double t = q[k] / p[k];
      if (p[k] < 0.0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    return true;
  }
};

// The 0.1-degree flattening of the arc: points at start + 0.1 k up to and
// including the first angle that reaches or passes the end. Only the chords
// that reach the window are kept as pieces; `count` is the number of chords
// of the whole flattening. They are found through 10-degree steps first: a
// 0.1-degree chord lies within the box of its 10-degree chord widened by the
// arc's deviation from that chord (at most R x step^2 / 8). A crossing lies
// where another object's pieces can take part in it too (`partners`): the
// 0.1-degree chords of a 10-degree chord that meets none of them can cross
// nothing that counts and are left out.
void ArcPieces(const TArcData& a, int32_t item, const std::vector<TPartner>& partners,
               std::vector<TPiece>& pieces, int32_t& count) {
  count = 0;
  const double span = static_cast<double>(a.end) - static_cast<double>(a.start);
  if (!std::isfinite(span)) return;
  // A corrupt span is flattened for one turn at most.
  const int32_t steps = std::clamp<int32_t>(
      static_cast<int32_t>(std::ceil(std::max(span, 0.0) / 0.1 - 1e-9)), 0, 3600);
  count = steps;
  if (steps <= 0) return;
  constexpr int32_t kCoarse = 100;  // fine steps in one coarse step
  const double R = std::max(std::fabs(a.r1), std::fabs(a.r2));
  const double step = 10.0 * std::numbers::pi / 180.0;
  const double deviation = R * step * step / 8.0 + 1e-9 * (1.0 + R);
  const TBox window{gSnapWindowXMin - deviation, gSnapWindowYMin - deviation,
                    gSnapWindowXMax + deviation, gSnapWindowYMax + deviation};
  const TArcPoints points(a);
  auto angleOf = [&](int32_t k) { return static_cast<double>(a.start) + 0.1 * k; };
  double px = 0, py = 0;
  points.At(angleOf(0), px, py);
  for (int32_t k0 = 0; k0 < steps; k0 += kCoarse) {
    const int32_t k1 = std::min(k0 + kCoarse, steps);
    double qx = 0, qy = 0;
    points.At(angleOf(k1), qx, qy);
    const TBox coarse = BoxOf(px, py, qx, qy);
    const TBox reach{coarse.x0 - deviation, coarse.y0 - deviation, coarse.x1 + deviation, coarse.y1 + deviation};
    if (Overlap(coarse, window) &&
        std::any_of(partners.begin(), partners.end(), [&](const TPartner& b) { return b.Meets(reach); })) {
      double ax = px, ay = py;
      for (int32_t k = k0 + 1; k <= k1; ++k) {
        double bx = qx, by = qy;
        if (k < k1) points.At(angleOf(k), bx, by);
        if (TouchesWindow(BoxOf(ax, ay, bx, by)))
          pieces.push_back({item, k, ax, ay, bx, by, SegmentCrossesPickWindow(ax, ay, bx, by)});
        ax = bx, ay = by;
      }
    }
    px = qx, py = qy;
  }
}

TBox PieceBox(const TPiece& p) { return BoxOf(p.x1, p.y1, p.x2, p.y2); }

// The line through the line item clipped to its box widened by `widen`: the
// part of its carrier where a crossing can be taken.
void CarrierPiece(const TItem& it, double widen, double& ax, double& ay, double& bx, double& by) {
  ax = it.x1, ay = it.y1, bx = it.x2, by = it.y2;
  const double dx = bx - ax, dy = by - ay;
  const TBox b{it.box.x0 - widen, it.box.y0 - widen, it.box.x1 + widen, it.box.y1 + widen};
  double t0 = -1e300, t1 = 1e300;
  if (dx != 0.0) {
    const double ta = (b.x0 - ax) / dx, tb = (b.x1 - ax) / dx;
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
  }
  if (dy != 0.0) {
    const double ta = (b.y0 - ay) / dy, tb = (b.y1 - ay) / dy;
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
  }
  if (!(t0 <= t1) || !std::isfinite(t0) || !std::isfinite(t1)) return;
  const double ox = ax, oy = ay;
  ax = ox + t0 * dx, ay = oy + t0 * dy;
  bx = ox + t1 * dx, by = oy + t1 * dy;
}

bool Cross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
           double& X, double& Y) {
  return TryIntersectLines(X, Y, x1, y1, x2, y2, x3, y3, x4, y4);
}

// Snaps a crossing onto an axis-parallel polygon edge.
void OntoEdge(const TPiece& e, double& x, double& y) {
  if (e.x1 == e.x2 && std::fabs(e.x1 - x) < 1e-4) x = e.x1;
  if (e.y1 == e.y2 && std::fabs(e.y1 - y) < 1e-4) y = e.y1;
}

// Distance from (px, py) to the segment.
double SegmentDistance(const TPiece& p, double px, double py) {
  const double dx = p.x2 - p.x1, dy = p.y2 - p.y1;
  const double l = dx * dx + dy * dy;
  double t = l > 0.0 ? ((px - p.x1) * dx + (py - p.y1) * dy) / l : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x1 + t * dx - px, p.y1 + t * dy - py);
}

// Works through the pieces nearest to the pointer first, pairing each with
// the pieces before it that share a bucket of the grid. A crossing lies on
// both of its pieces (polygon crossings at most 1e-4 off, where they are
// snapped onto an edge), so once a piece lies farther from the pointer than
// the best crossing so far no later pair can beat it, and the work ends.
// pair(a, b) gets the pieces with the earlier object first. Returns the
// number of pieces worked through.
template <typename Pair>
std::size_t Sweep(TIntersectionPass& pass, const std::vector<TPiece>& pieces, double cx, double cy,
                  double pad, const Pair& pair) {
  TSegmentGrid grid;
  grid.Reset(gSnapWindowXMin, gSnapWindowYMin, gSnapWindowXMax, gSnapWindowYMax);
  struct TOrder {
    double lower;
    int32_t piece;
    uint64_t cells;
  };
  std::vector<TOrder> order;
  order.reserve(pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const TPiece& p = pieces[k];
    const uint64_t cells = grid.CellsFor(p.x1, p.y1, p.x2, p.y2, pad);
    if (cells == 0) continue;
    const double lower = SegmentDistance(p, cx, cy) - 1e-4 - 1e-9 * (1.0 + std::fabs(cx) + std::fabs(cy));
    order.push_back({std::max(lower, 0.0), static_cast<int32_t>(k), cells});
  }
  std::sort(order.begin(), order.end(), [](const TOrder& a, const TOrder& b) {
    return a.lower < b.lower || (a.lower == b.lower && a.piece < b.piece);
  });
  TPassClock& clock = pass.Clock();
  const std::size_t start = std::min(pass.StartPiece(), order.size());
  // Pieces an earlier call of this place worked through are entered again.
  for (std::size_t k = 0; k < start; ++k) grid.Insert(order[k].piece, order[k].cells);
  clock.StartBudget();
  for (std::size_t k = start; k < order.size(); ++k) {
    const TOrder& o = order[k];
    if (pass.BeyondReach(o.lower)) return order.size();
    // Every call works through one piece at least, so that a paused search gets on.
    if (k > start && clock.Stop()) return k;
    grid.ForEachNeighbour(o.cells, [&](int32_t b) {
      const TPiece& pa = pieces[static_cast<std::size_t>(o.piece)];
      const TPiece& pb = pieces[static_cast<std::size_t>(b)];
      if (pa.item == pb.item) return;
      if (pa.item < pb.item)
        pair(pa, pb);
      else
        pair(pb, pa);
    });
    grid.Insert(o.piece, o.cells);
  }
  return order.size();
}

}  // namespace

// ---------------------------------------------------------------------------

void BeginSnapNearList() {
  gNearList.clear();
  gNearListOpen = true;
}
void AddSnapNear(int32_t i) {
  if (gNearListOpen) gNearList.push_back(i);
}
void EndSnapNearList() {
  gNearListOpen = false;
  gNearList.clear();
}

TSnapWatch& SnapWatch() { return gWatch; }
void ResetSnapWatch() {
  gWatch = DefaultWatch();
  gResume.valid = false;
}

bool SegmentCrossesPickWindow(double x1, double y1, double x2, double y2) {
  const double xMin = gSnapWindowXMin, xMax = gSnapWindowXMax;
  const double yMin = gSnapWindowYMin, yMax = gSnapWindowYMax;
  if ((x1 > xMax && x2 > xMax) || (x1 < xMin && x2 < xMin) || (y1 < yMin && y2 < yMin) ||
      (y1 > yMax && y2 > yMax))
    return false;
  if (x1 == x2 || y1 == y2) return true;
  const double t = (y2 - y1) / (x2 - x1);
  const double b = y1 - t * x1;
  if (t != 0.0) {
    const double x = (yMin - b) / t;
    if (x > xMin && x < xMax) return true;
  }
  const double y = t * (t >= 0.0 ? xMin : xMax) + b;
  return y > yMin && y < yMax;
}

bool SegmentInPickWindow(double x1, double y1, double x2, double y2) {
  auto inside = [](double x, double y) {
    return x > gSnapWindowXMin && x < gSnapWindowXMax && y > gSnapWindowYMin &&
           y < gSnapWindowYMax;
  };
  return inside(x1, y1) || inside(x2, y2) || SegmentCrossesPickWindow(x1, y1, x2, y2);
}

void SnapToLineArcIntersections(double& X, double& Y, double cursorX, double cursorY) {
  SetPickWindow(cursorX, cursorY);
  if (gObjectCount < 2) return;
  TIntersectionPass pass(1, cursorX, cursorY, 5);
  TPassClock& clock = pass.Clock();
  const bool lineLine = gSnapLineLine != 0, lineCircle = gSnapLineCircle != 0;
  const bool circleCircle = gSnapCircleCircle != 0;
  const bool arcsAsFirst = lineCircle || circleCircle;

  // The objects that take part: flagged lines and arcs (an arc whose ring
  // misses the pointer loses its flag when its turn as first object comes,
  // which is every object but the last).
  std::vector<TItem> items;
  std::vector<TArcData> arcs;
  int32_t firstLine = 0;  // the first line that is taken as first object
  std::vector<int32_t> farLines;
  const bool complete = ForCandidateObjects(clock, [&](int32_t i) {
    const TObjectKind kind = gObjectKind[i];
    if (gSnapCandidate[i] == 0 || (!IsLineObjectKind(kind) && kind != kKindArc)) return;
    TItem it;
    it.object = i;
    it.flag = true;
    if (kind == kKindArc) {
      TArcData a;
      GetArcData(i, a.cx, a.cy, a.r1, a.r2, a.start, a.end, a.rotation);
      const double R = std::max(a.r1, a.r2);
      it.kind = TItemKind::Arc;
      it.box = {a.cx - R, a.cy - R, a.cx + R, a.cy + R};
      it.touches = TouchesWindow(it.box);
      it.ring = CursorNearArcRing(a.cx, a.cy, a.r1, a.r2, cursorX, cursorY);
      if (!it.ring && arcsAsFirst && i < gObjectCount) gSnapCandidate[i] = 0;
      if (!it.touches) return;
      it.pieces = static_cast<int32_t>(arcs.size());  // index into arcs until the pieces are made
      arcs.push_back(a);
    } else {
      LineEnds(i, it);
      if (it.touches && lineLine && firstLine == 0) firstLine = i;
      if (!it.touches) {
        farLines.push_back(i);
        return;
      }
    }
    items.push_back(it);
  });
  // A line that misses the window loses its flag to the first line taken before it.
  if (lineLine && firstLine != 0) {
    for (int32_t i : farLines)
      if (i > firstLine) gSnapCandidate[i] = 0;
    for (TItem& it : items)
      if (it.kind == TItemKind::Line && it.object > firstLine && !it.inWindow)
        gSnapCandidate[it.object] = 0;
  }

  if (!complete) {
    pass.Finish(0, X, Y);
    return;
  }

  // The pieces near the window.
  std::vector<TPiece> pieces;
  std::vector<TPartner> partners;
  // Each arc item's data in `arcs` (its count of pieces replaces the index below).
  std::vector<int32_t> arcOf(items.size(), -1);
  for (std::size_t k = 0; k < items.size(); ++k)
    if (items[k].kind == TItemKind::Arc) arcOf[k] = items[k].pieces;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (clock.Stop()) break;
    TItem& it = items[k];
    const int32_t item = static_cast<int32_t>(k);
    if (it.kind == TItemKind::Arc) {
      partners.clear();
      for (std::size_t j = 0; j < items.size(); ++j) {
        if (j == k || !Overlap(items[j].box, it.box)) continue;
        const TItem& o = items[j];
        TPartner q;
        q.slack = 1e-6 * (1.0 + std::fabs(o.box.x0) + std::fabs(o.box.y0) + std::fabs(o.box.x1) + std::fabs(o.box.y1));
        if (o.kind == TItemKind::Arc) {
          const TArcData& b = arcs[static_cast<std::size_t>(arcOf[j])];
          const double small = std::min(std::fabs(b.r1), std::fabs(b.r2));
          const double large = std::max(std::fabs(b.r1), std::fabs(b.r2));
          q.ring = true;
          q.x1 = b.cx, q.y1 = b.cy;
          // Its chords lie inside its curve by less than a millionth of its larger radius.
          q.inner = small - 1e-6 * large - q.slack;
          q.outer = large + q.slack;
        } else {
          q.x1 = o.x1, q.y1 = o.y1, q.x2 = o.x2, q.y2 = o.y2;
        }
        q.box = {o.box.x0 - q.slack, o.box.y0 - q.slack, o.box.x1 + q.slack, o.box.y1 + q.slack};
        partners.push_back(q);
      }
      int32_t count = 0;
      ArcPieces(arcs[static_cast<std::size_t>(arcOf[k])], item, partners, pieces, count);
      it.pieces = count;
    } else {
      double ax, ay, bx, by;
      CarrierPiece(it, 1.0, ax, ay, bx, by);
      pieces.push_back({item, 0, ax, ay, bx, by, false});
    }
  }

  // Whether line w still holds its flag when first object s (s < w) pairs with it.
  auto lineFlagFor = [&](const TItem& s, const TItem& w) {
    return !(lineLine && firstLine != 0 && s.object >= firstLine && !w.inWindow);
  };
  // Whether the item is taken as the first object of its pairs.
  auto takenFirst = [&](const TItem& s) {
    if (!s.touches) return false;
    if (s.kind == TItemKind::Line) {
      if (!(lineLine || lineCircle)) return false;
      return s.object <= firstLine || firstLine == 0 || !lineLine || s.inWindow;
    }
    return arcsAsFirst && s.ring;
  };

  const std::size_t done = Sweep(pass, pieces, cursorX, cursorY, 0.0,
        [&](const TPiece& pa, const TPiece& pb) {
          const TItem& s = items[static_cast<std::size_t>(pa.item)];
          const TItem& w = items[static_cast<std::size_t>(pb.item)];
          if (!takenFirst(s)) return;
          const std::array<int32_t, 4> key{s.object, w.object, pa.number, pb.number};
          double x = 0, y = 0;
          if (s.kind == TItemKind::Line && w.kind == TItemKind::Line) {
            if (!lineLine || !w.inWindow || !lineFlagFor(s, w)) return;
            if (!Cross(s.x1, s.y1, s.x2, s.y2, w.x1, w.y1, w.x2, w.y2, x, y)) return;
            if (Inside(s.box, x, y, 1.0) && Inside(w.box, x, y, 1.0)) pass.Offer(x, y, key);
          } else if (s.kind == TItemKind::Line) {
            if (!lineCircle || !w.touches || !Overlap(w.box, s.box)) return;
            if (!Cross(s.x1, s.y1, s.x2, s.y2, pb.x1, pb.y1, pb.x2, pb.y2, x, y)) return;
            if (Inside(s.box, x, y) && Inside(PieceBox(pb), x, y)) pass.Offer(x, y, key);
          } else if (w.kind == TItemKind::Line) {
            if (!lineCircle || s.pieces < 2 || !pa.crosses || !lineFlagFor(s, w)) return;
            if (!w.touches || !Overlap(w.box, s.box)) return;
            if (!Cross(pa.x1, pa.y1, pa.x2, pa.y2, w.x1, w.y1, w.x2, w.y2, x, y)) return;
            if (Inside(w.box, x, y) && Inside(PieceBox(pa), x, y)) pass.Offer(x, y, key);
          } else {
            if (!circleCircle || s.pieces < 2 || !w.ring || !w.touches || !Overlap(w.box, s.box))
              return;
            if (!pa.crosses || !pb.crosses) return;
            if (!Cross(pa.x1, pa.y1, pa.x2, pa.y2, pb.x1, pb.y1, pb.x2, pb.y2, x, y)) return;
            if (Inside(PieceBox(pa), x, y) && Inside(PieceBox(pb), x, y)) pass.Offer(x, y, key);
          }
        });
  pass.Finish(done, X, Y);
}

void SnapToPolygonEdgeIntersections(double& X, double& Y, double cursorX, double cursorY) {
  SetPickWindow(cursorX, cursorY);
  TIntersectionPass pass(2, cursorX, cursorY, 10);
  TPassClock& clock = pass.Clock();
  const bool linePolygon = gSnapLinePolygonEdge != 0, polygons = gSnapPolygonEdges != 0;

  // Mark pass: lines and polygons near the pointer.
  std::vector<TItem> items;
  bool anyPolygon = false;
  const bool complete = ForCandidateObjects(clock, [&](int32_t i) {
    gSnapPassMark[i] = 0;
    const TObjectKind kind = gObjectKind[i];
    if (!IsLineObjectKind(kind) && kind != kKindPolygon) return;
    if (!IsSnappable(i)) return;
    TItem it;
    it.object = i;
    if (kind == kKindPolygon) {
      const Tpolygondaten* r = gPolygonPool.Find(gRecordIndex[i]);
      if (!r) return;
      const std::size_t n = std::min<std::size_t>(r->PointCount, std::min(r->X.size(), r->Y.size()));
      if (n == 0) return;
      it.kind = TItemKind::Polygon;
      it.box = {r->X[0], r->Y[0], r->X[0], r->Y[0]};
      for (std::size_t k = 1; k < n; ++k) {
        it.box.x0 = std::min(it.box.x0, r->X[k]), it.box.x1 = std::max(it.box.x1, r->X[k]);
        it.box.y0 = std::min(it.box.y0, r->Y[k]), it.box.y1 = std::max(it.box.y1, r->Y[k]);
      }
      it.touches = TouchesWindow(it.box);
      it.pieces = static_cast<int32_t>(n) - 1;
    } else {
      LineEnds(i, it);
    }
    if (!it.touches) return;
    gSnapPassMark[i] = 1;
    anyPolygon = anyPolygon || it.kind == TItemKind::Polygon;
    items.push_back(it);
  });
  if (!anyPolygon || !complete) {
    pass.Finish(0, X, Y);
    return;
  }

  std::vector<TPiece> pieces;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (clock.Stop()) break;
    const TItem& it = items[k];
    const int32_t item = static_cast<int32_t>(k);
    if (it.kind == TItemKind::Polygon) {
      const Tpolygondaten* r = gPolygonPool.Find(gRecordIndex[it.object]);
      for (int32_t e = 0; r && e < it.pieces; ++e) {
        const std::size_t a = static_cast<std::size_t>(e);
        const TPiece piece{item, e, r->X[a], r->Y[a], r->X[a + 1], r->Y[a + 1], false};
        // Crossings are snapped onto level and upright edges from 1e-4 away.
        const TBox b = PieceBox(piece);
        if (TouchesWindow({b.x0 - 1e-4, b.y0 - 1e-4, b.x1 + 1e-4, b.y1 + 1e-4}))
          pieces.push_back(piece);
      }
    } else {
      pieces.push_back({item, 0, it.x1, it.y1, it.x2, it.y2, false});
    }
  }

  const std::size_t done = Sweep(pass, pieces, cursorX, cursorY, 1e-4,
        [&](const TPiece& pa, const TPiece& pb) {
          const TItem& s = items[static_cast<std::size_t>(pa.item)];
          const TItem& w = items[static_cast<std::size_t>(pb.item)];
          const std::array<int32_t, 4> key{s.object, w.object, pa.number, pb.number};
          double x = 0, y = 0;
          if (s.kind == TItemKind::Line && w.kind == TItemKind::Polygon) {
            if (!linePolygon) return;
            if (!Cross(s.x1, s.y1, s.x2, s.y2, pb.x1, pb.y1, pb.x2, pb.y2, x, y)) return;
            if (!Inside(s.box, x, y)) return;
            OntoEdge(pb, x, y);
            if (Inside(PieceBox(pb), x, y)) pass.Offer(x, y, key);
          } else if (s.kind == TItemKind::Polygon && w.kind == TItemKind::Line) {
            if (!linePolygon || s.pieces < 2) return;
            if (!Cross(pa.x1, pa.y1, pa.x2, pa.y2, w.x1, w.y1, w.x2, w.y2, x, y)) return;
            if (!Inside(w.box, x, y)) return;
            OntoEdge(pa, x, y);
            if (Inside(PieceBox(pa), x, y)) pass.Offer(x, y, key);
          } else if (s.kind == TItemKind::Polygon && w.kind == TItemKind::Polygon) {
            if (!polygons || s.pieces < 2) return;
            if (!Cross(pa.x1, pa.y1, pa.x2, pa.y2, pb.x1, pb.y1, pb.x2, pb.y2, x, y)) return;
            if (Inside(PieceBox(pa), x, y) && Inside(PieceBox(pb), x, y)) pass.Offer(x, y, key);
          }
        });
  pass.Finish(done, X, Y);
}
