// Wall merging of one layer.
//
// The merge works on its own copy of what it derives: it reads the walls'
// outline lines and polygons from the table, computes every painted line of
// every wall of the layer in memory (the joins at both ends of each wall,
// then the cuts where a line runs through another wall or lies on a longer
// line), and writes the result into the table in one pass at the end. The
// table thus never moves its entries line by line, and a failure on the way
// leaves the drawing as it was.
//
// The neighbour searches go through uniform grids over the outline lines,
// the walls and the painted lines, so that a merge costs about the same per
// wall however many walls the layer holds; the result is the one a walk over
// the whole table in table order gives, because every search looks at its
// candidates in table order.
#include "architecture/wallmerge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "architecture/wallgeometry.h"
#include "architecture/wallmodel.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/view.h"
#include "state/walls.h"
#include "state/window.h"

namespace {

struct TBox {
  double x1, y1, x2, y2;  // minimum and maximum
};

TBox BoxOf(double ax, double ay, double bx, double by, double grow) {
  return {std::min(ax, bx) - grow, std::min(ay, by) - grow, std::max(ax, bx) + grow,
          std::max(ay, by) + grow};
}

// A uniform grid of boxes: which items lie near a place. Items are numbered
// from 0 in the order they are added; a query lists each item once.
class TBoxGrid {
 public:
  void Init(const std::vector<TBox>& boxes) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0, sizes = 0;
    bool first = true;
    for (const TBox& b : boxes) {
      if (!Finite(b)) continue;
      if (first) {
        minX = b.x1, minY = b.y1, maxX = b.x2, maxY = b.y2;
        first = false;
      }
      minX = std::min(minX, b.x1), minY = std::min(minY, b.y1);
      maxX = std::max(maxX, b.x2), maxY = std::max(maxY, b.y2);
      sizes += std::max(b.x2 - b.x1, b.y2 - b.y1);
    }
    originX_ = minX;
    originY_ = minY;
    const double w = maxX - minX, h = maxY - minY;
    // Cells about as large as an item, and not many more cells than items
    // (a few items far apart would otherwise make a large empty grid).
    const double side = std::min(1024.0, 2.0 * std::ceil(std::sqrt(static_cast<double>(boxes.size()))) + 1.0);
    cell_ = boxes.empty() ? 1.0 : sizes / static_cast<double>(boxes.size());
    cell_ = std::max({cell_, w / side, h / side, 1e-3});
    nx_ = static_cast<int>(std::min(side, std::floor(w / cell_) + 1.0));
    ny_ = static_cast<int>(std::min(side, std::floor(h / cell_) + 1.0));
    cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_), {});
    seen_.clear();
    for (const TBox& b : boxes) Add(b);
  }

  int Add(const TBox& b) {
    const int id = static_cast<int>(seen_.size());
    seen_.push_back(0);
    int cx1, cy1, cx2, cy2;
    Range(b, cx1, cy1, cx2, cy2);
    for (int y = cy1; y <= cy2; ++y)
      for (int x = cx1; x <= cx2; ++x) cells_[Index(x, y)].push_back(id);
    return id;
  }

  // The items whose cells meet the box, in no particular order.
  void Query(const TBox& b, std::vector<int>& out) {
    out.clear();
    ++generation_;
    int cx1, cy1, cx2, cy2;
    Range(b, cx1, cy1, cx2, cy2);
    for (int y = cy1; y <= cy2; ++y)
      for (int x = cx1; x <= cx2; ++x)
        for (int id : cells_[Index(x, y)]) {
          if (seen_[static_cast<std::size_t>(id)] == generation_) continue;
          seen_[static_cast<std::size_t>(id)] = generation_;
          out.push_back(id);
        }
  }

 private:
  static bool Finite(const TBox& b) {
    return std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2) && std::isfinite(b.y2);
  }
  int Cell(double v, double origin, int n) const {
    const double c = std::floor((v - origin) / cell_);
    if (!(c >= 0.0)) return 0;  // also a value that is no number
    return c >= n - 1 ? n - 1 : static_cast<int>(c);
  }
  void Range(const TBox& b, int& cx1, int& cy1, int& cx2, int& cy2) const {
    if (!Finite(b)) {
      // An item without a usable box lies in every cell.
      cx1 = cy1 = 0;
      cx2 = nx_ - 1;
      cy2 = ny_ - 1;
      return;
    }
    cx1 = Cell(b.x1, originX_, nx_);
    cx2 = Cell(b.x2, originX_, nx_);
    cy1 = Cell(b.y1, originY_, ny_);
    cy2 = Cell(b.y2, originY_, ny_);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x);
  }

  double originX_ = 0, originY_ = 0, cell_ = 1;
  int nx_ = 1, ny_ = 1;
  std::vector<std::vector<int>> cells_;
  std::vector<uint32_t> seen_;
  uint32_t generation_ = 0;
};

struct TSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

TSegment SegmentOf(int32_t i) {
  TSegment s;
  GetLinePoints(i, s.x1, s.y1, s.x2, s.y2);
  return s;
}

double Length(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The existing outline lines of the layer, for the neighbour search at the
// wall ends; it answers as FindAdjacentWallLines does over the whole table.
class TOutlineIndex {
 public:
  explicit TOutlineIndex(uint8_t layer) {
    std::vector<TBox> boxes;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (gObjectKind[i] != kKindWallOutline || !ObjectExists(i) || GetLayer(i) != layer) continue;
      const TSegment s = SegmentOf(i);
      objects_.push_back(i);
      lines_.push_back(s);
      boxes.push_back(BoxOf(s.x1, s.y1, s.x2, s.y2, 0.0));
    }
    grid_.Init(boxes);
  }

  void Find(const int32_t exclude[6], double p1x, double p1y, double p2x, double p2y, double p3x,
            double p3y, int32_t& r1, int32_t& r2, int32_t& r3) {
    const double px[3] = {p1x, p2x, p3x};
    const double py[3] = {p1y, p2y, p3y};
    int32_t* result[3] = {&r1, &r2, &r3};
    const double t = gMergeWallThickness;
    // A line is taken when an end lies within t/10 of the point, or when the
    // point lies within t/3 (and below 2) of it beside its box widened by 1.
    const double reach = std::max(t / 10.0, 1.0 + std::min(t / 3.0, 2.0)) + 1e-6;
    for (int k = 0; k < 3; ++k) {
      grid_.Query(BoxOf(px[k], py[k], px[k], py[k], reach), candidates_);
      std::sort(candidates_.begin(), candidates_.end());
      double best = 2.0;
      int32_t found = 0;
      for (int id : candidates_) {
        const int32_t i = objects_[static_cast<std::size_t>(id)];
        if (std::find(exclude, exclude + 6, i) != exclude + 6) continue;
        const TSegment& s = lines_[static_cast<std::size_t>(id)];
        if (IsSameWallPoint(px[k], py[k], s.x1, s.y1) || IsSameWallPoint(px[k], py[k], s.x2, s.y2)) {
          found = i;
          break;
        }
        double fx = 0, fy = 0;
        PerpendicularFoot(fx, fy, s.x1, s.y1, s.x2, s.y2, px[k], py[k]);
        if (fx < std::min(s.x1, s.x2) - 1.0 || fx > std::max(s.x1, s.x2) + 1.0) continue;
        if (fy < std::min(s.y1, s.y2) - 1.0 || fy > std::max(s.y1, s.y2) + 1.0) continue;
        const double d = std::hypot(fx - px[k], fy - py[k]);
        if (d < best && d <= t / 3.0) {
          found = i;
          best = d;
        }
      }
      *result[k] = found;
    }
  }

 private:
  std::vector<int32_t> objects_;
  std::vector<TSegment> lines_;
  TBoxGrid grid_;
  std::vector<int> candidates_;
};

// A painted line the merge derives, while it works on it.
struct TWorkLine {
  TSegment s;
  int16_t style = 1;
  int group = 0;       // index into the groups
  int next = -1;       // the line behind it in table order
  double order = 0.0;  // position in table order
};

// A wall group being rebuilt.
struct TWallWork {
  int32_t begin = 0;
  int32_t polygon = 0;
  int32_t colour = 0;
  int16_t style = 1;
  uint8_t pen = 0;
  uint8_t subLayer = 0;
  int8_t created = 0, deleted = 0;
  std::vector<TWorkLine> lines;  // in table order, before the cuts
  std::array<double, 14> polygonPoints{};
};

// The two ends of the faces of one wall as the joins move them.
struct TWallEnds {
  double f1sx, f1sy, f1ex, f1ey, f2sx, f2sy, f2ex, f2ey, csx, csy, cex, cey;
};

struct TEndJoin;

class TWallMerge {
 public:
  explicit TWallMerge(uint8_t layer) : layer_(layer), outlines_(layer) {}

  void Run();

 private:
  void RebuildGroup(int32_t g);
  void Join(TWallEnds& w, int32_t g, bool atStart, std::vector<TWorkLine>& out);
  static void JoinStart(const TWallEnds& w, const TEndJoin& end, int32_t r1, int32_t r2,
                        int32_t rc);
  static void JoinEnd(const TWallEnds& w, const TEndJoin& end, int32_t r1, int32_t r2,
                      int32_t rc);
  void CutLinesThroughWalls();
  void CutOverlaps();
  void WriteTable();

  uint8_t layer_;
  TOutlineIndex outlines_;
  std::vector<TWallWork> groups_;
  std::vector<TWorkLine> lines_;  // every line of every group, linked in table order
  int head_ = -1;
};

// One wall end being joined: the joined ends P (face 1) and Q (face 2), the
// far ends G1 and G2, and where its lines go.
struct TEndJoin {
  double &px, &py, &qx, &qy;
  double g1x, g1y, g2x, g2y;
  const TWallLineSink& sink;
  int16_t style;

  void EdgeLine() const { sink(px, py, qx, qy, style); }
  // The faces join the two partner lines (face 1 with partner1).
  void WithPartners(int32_t partner1, int32_t partner2, bool bevel) const {
    const TSegment a = SegmentOf(partner1), b = SegmentOf(partner2);
    const TCrossing i1 = CrossLines(px, py, g1x, g1y, a.x1, a.y1, a.x2, a.y2);
    const TCrossing i2 = CrossLines(qx, qy, g2x, g2y, b.x1, b.y1, b.x2, b.y2);
    Wandende(px, py, i1, i2, qx, qy, g1x, g1y, g2x, g2y, bevel, sink);
  }
  // The faces join the run of line r, crossed (face 1 with the run's second
  // face) or straight; an edge line when r is in no run.
  void WithRun(int32_t r, bool crossed) const {
    int position = 0;
    const int32_t f = WallRunFirstFace(r, position);
    if (f == 0) {
      EdgeLine();
      return;
    }
    WithPartners(crossed ? f + 1 : f, crossed ? f : f + 1, true);
  }
  // The join when no end meets an end: both faces are cut at the face of the
  // neighbour whose crossing with face 1 lies nearer the far end of face 1.
  void General(int32_t r1, int32_t r2, int32_t rc) const {
    const bool pair = r1 == r2 && r1 != 0;
    int32_t x = pair ? r1 : rc != 0 ? rc : r1 != 0 ? r1 : r2;
    int position = 0;
    const int32_t f = WallRunFirstFace(x, position);
    if (f == 0) {
      EdgeLine();
      return;
    }
    int32_t y = 0;
    if (position == 1) y = x + 1;
    if (position == 2) y = x - 1;
    if (position == 3) x = f, y = f + 1;
    const TSegment xs = SegmentOf(x), ys = SegmentOf(y);
    const TCrossing i1 = CrossLines(px, py, g1x, g1y, xs.x1, xs.y1, xs.x2, xs.y2);
    const TCrossing i2 = CrossLines(qx, qy, g2x, g2y, xs.x1, xs.y1, xs.x2, xs.y2);
    if (!pair && (!i1.found || !i2.found || !Punktauflinie(i1.x, i1.y, xs.x1, xs.y1, xs.x2, xs.y2) ||
                  !Punktauflinie(i2.x, i2.y, xs.x1, xs.y1, xs.x2, xs.y2))) {
      EdgeLine();
      return;
    }
    const TCrossing j1 = CrossLines(px, py, g1x, g1y, ys.x1, ys.y1, ys.x2, ys.y2);
    const TCrossing j2 = CrossLines(qx, qy, g2x, g2y, ys.x1, ys.y1, ys.x2, ys.y2);
    const bool takeX = !j1.found || (i1.found && Length(g1x, g1y, j1.x, j1.y) >= Length(g1x, g1y, i1.x, i1.y));
    if (takeX)
      Wandende(px, py, i1, i2, qx, qy, g1x, g1y, g2x, g2y, false, sink);
    else
      Wandende(px, py, j1, j2, qx, qy, g1x, g1y, g2x, g2y, false, sink);
  }
};

bool Near(double x, double y, int32_t r, bool atStart) {
  if (r == 0) return false;
  const TSegment s = SegmentOf(r);
  return atStart ? IsSameWallPoint(x, y, s.x1, s.y1) : IsSameWallPoint(x, y, s.x2, s.y2);
}

// Joins one end of the wall (its start or its end) to the outlines that meet
// there, or closes it with an edge line when none does; the lines go to out.
void TWallMerge::Join(TWallEnds& w, int32_t g, bool atStart, std::vector<TWorkLine>& out) {
  const TWallLineSink sink = [&out](double x1, double y1, double x2, double y2, int16_t style) {
    TWorkLine l;
    l.s = {x1, y1, x2, y2};
    l.style = style;
    out.push_back(l);
  };
  // The face points at this end, at the other end, and the centre line's point here.
  double& p1x = atStart ? w.f1sx : w.f1ex;
  double& p1y = atStart ? w.f1sy : w.f1ey;
  double& p2x = atStart ? w.f2sx : w.f2ex;
  double& p2y = atStart ? w.f2sy : w.f2ey;
  const double o1x = atStart ? w.f1ex : w.f1sx, o1y = atStart ? w.f1ey : w.f1sy;
  const double o2x = atStart ? w.f2ex : w.f2sx, o2y = atStart ? w.f2ey : w.f2sy;
  const double cx = atStart ? w.csx : w.cex, cy = atStart ? w.csy : w.cey;
  const TEndJoin end{p1x, p1y, p2x, p2y, o1x, o1y, o2x, o2y, sink, gCurrentLineStyle};
  int32_t r1 = 0, r2 = 0, rc = 0;
  const auto find = [this](uint8_t, const int32_t exclude[6], double a1x, double a1y, double a2x,
                           double a2y, double a3x, double a3y, int32_t& a, int32_t& b, int32_t& c) {
    outlines_.Find(exclude, a1x, a1y, a2x, a2y, a3x, a3y, a, b, c);
  };
  if (!Wandtest(find, layer_, g + 1, g + 2, g + 3, p1x, p1y, p2x, p2y, cx, cy, r1, r2, rc)) {
    end.EdgeLine();
    return;
  }
  if (atStart)
    JoinStart(w, end, r1, r2, rc);
  else
    JoinEnd(w, end, r1, r2, rc);
}

// The rules of the start: which partner the faces join, by where the found
// outlines touch the wall's start.
void TWallMerge::JoinStart(const TWallEnds& w, const TEndJoin& end, int32_t r1, int32_t r2,
                           int32_t rc) {
  SetMergeTrace("1");
  SetMergeTrace("2");
  if (rc >= 3 && Near(w.csx, w.csy, rc, true)) return end.WithRun(rc, true);
  if (rc >= 3 && Near(w.csx, w.csy, rc, false)) return end.WithRun(rc, false);
  SetMergeTrace("3");
  if (Near(w.f1sx, w.f1sy, r2, true)) return end.WithRun(r1, true);
  if (Near(w.f1sx, w.f1sy, r1, false)) return end.WithRun(r1, false);
  if (Near(w.f1sx, w.f1sy, r1, true)) return end.WithRun(r1, true);
  if (Near(w.f1sx, w.f1sy, r2, false)) return end.WithRun(r1, false);
  SetMergeTrace("4");
  if (r2 >= 2 && Near(w.f2sx, w.f2sy, r1, true)) return end.WithRun(r2, true);
  if (r2 >= 2 && Near(w.f2sx, w.f2sy, r2, false)) return end.WithRun(r2, false);
  if (Near(w.f2sx, w.f2sy, r2, true)) return end.WithRun(r2, true);
  end.General(r1, r2, rc);
}

// The rules of the end, as those of the start with the wall's end.
void TWallMerge::JoinEnd(const TWallEnds& w, const TEndJoin& end, int32_t r1, int32_t r2,
                         int32_t rc) {
  SetMergeTrace("6");
  if (rc >= 3 && Near(w.cex, w.cey, rc, false)) return end.WithRun(rc, true);
  if (rc >= 3 && Near(w.cex, w.cey, rc, true)) return end.WithRun(rc, false);
  SetMergeTrace("7");
  if (Near(w.f1ex, w.f1ey, r2, false)) {
    int position = 0;
    WallRunFirstFace(r1, position);
    if (position == 1 || position == 2) return end.WithRun(r1, true);
    return end.EdgeLine();  // a centre line gives no face to join
  }
  if (Near(w.f1ex, w.f1ey, r1, true)) return end.WithRun(r1, false);
  SetMergeTrace("3");
  if (Near(w.f2ex, w.f2ey, r2, false)) return end.WithRun(r2, true);
  if (Near(w.f2ex, w.f2ey, r1, true)) return end.WithRun(r1, false);
  SetMergeTrace("8");
  if (r2 >= 2 && Near(w.f2ex, w.f2ey, r1, false)) {
    if (gObjectKind[r2 - 1] == kKindWallOutline && gObjectKind[r2] == kKindWallOutline)
      return end.WithPartners(r2 - 1, r2, true);
    return end.EdgeLine();
  }
  if (r2 >= 2 && Near(w.f2ex, w.f2ey, r2, true)) return end.WithRun(r2, false);
  if (r1 >= 2 && Near(w.f1ex, w.f1ey, r1, false)) return end.WithRun(r1, true);
  end.General(r1, r2, rc);
}

void TWallMerge::RebuildGroup(int32_t g) {
  TWallWork work;
  work.begin = g;
  work.polygon = g + 4;
  SetMergeTrace("V10");
  GetObjectColour(g + 1, work.colour);
  gCurrentColour = work.colour;
  SetMergeTrace("V10a");
  work.style = GetLineStyle(g + 1);
  if (work.style < 1) work.style = 1;
  gCurrentLineStyle = work.style;
  SetMergeTrace("V10b");
  work.pen = GetPen(g + 1);
  gCurrentPen = work.pen;
  SetMergeTrace("V10c");
  work.subLayer = GetSubLayer(g + 1);
  gCurrentSubLayer = work.subLayer;
  SetMergeTrace("V10d");
  TWallEnds w{};
  GetLinePoints(g + 1, w.f1sx, w.f1sy, w.f1ex, w.f1ey);
  work.created = GetCreatedStep(g + 1);
  work.deleted = GetDeletedStep(g + 1);
  gMergeStepStamp[0] = work.created;
  gMergeStepStamp[1] = work.deleted;
  SetMergeTrace("V10e");
  GetLinePoints(g + 2, w.f2sx, w.f2sy, w.f2ex, w.f2ey);
  SetMergeTrace("V10f");
  GetLinePoints(g + 3, w.csx, w.csy, w.cex, w.cey);
  SetMergeTrace("V11");
  gMergeWallThickness = Length(w.f1sx, w.f1sy, w.f2sx, w.f2sy);

  uint16_t count = 0;
  PolygonToPointBuffer(g + 4, count);
  if (count < 6) {
    gPointX[3] = (w.f1ex + w.f2ex) / 2, gPointY[3] = (w.f1ey + w.f2ey) / 2;
    gPointX[6] = (w.f2sx + w.f1sx) / 2, gPointY[6] = (w.f2sy + w.f1sy) / 2;
  }
  gMergePolyPoint3Set = gMergePolyPoint6Set = false;

  std::vector<TWorkLine> startLines, endLines;
  Join(w, g, true, startLines);
  Join(w, g, false, endLines);

  // In the group: the lines of the end side, the two faces, the lines of the start side.
  work.lines = std::move(endLines);
  TWorkLine face;
  face.style = work.style;
  face.s = {w.f1sx, w.f1sy, w.f1ex, w.f1ey};
  work.lines.push_back(face);
  face.s = {w.f2sx, w.f2sy, w.f2ex, w.f2ey};
  work.lines.push_back(face);
  work.lines.insert(work.lines.end(), startLines.begin(), startLines.end());

  const double p3x = gMergePolyPoint3Set ? gPointX[3] : (w.f1ex + w.f2ex) / 2;
  const double p3y = gMergePolyPoint3Set ? gPointY[3] : (w.f1ey + w.f2ey) / 2;
  const double p6x = gMergePolyPoint6Set ? gPointX[6] : (w.f2sx + w.f1sx) / 2;
  const double p6y = gMergePolyPoint6Set ? gPointY[6] : (w.f2sy + w.f1sy) / 2;
  work.polygonPoints = {w.f1sx, w.f1sy, w.f1ex, w.f1ey, p3x, p3y, w.f2ex,
                        w.f2ey, w.f2sx, w.f2sy, p6x,  p6y, w.f1sx, w.f1sy};
  groups_.push_back(std::move(work));
}

// Orders for lines put in behind another: the middle of the gap, or, when
// the gap has no middle left, every order given anew.
double OrderBehind(std::vector<TWorkLine>& lines, int head, int c) {
  const int n = lines[static_cast<std::size_t>(c)].next;
  const double a = lines[static_cast<std::size_t>(c)].order;
  if (n < 0) return a + 1024.0;
  const double b = lines[static_cast<std::size_t>(n)].order;
  const double mid = a + (b - a) / 2.0;
  if (mid > a && mid < b) return mid;
  double o = 0.0;
  for (int i = head; i >= 0; i = lines[static_cast<std::size_t>(i)].next) {
    lines[static_cast<std::size_t>(i)].order = o;
    o += 1024.0;
  }
  return OrderBehind(lines, head, c);
}

// Cuts the piece S-T out of line c; a remaining piece goes in behind c.
// False when the cut would not shorten the line (nothing to take out).
bool CutLine(std::vector<TWorkLine>& lines, int head, int c, double sx, double sy, double tx,
             double ty, int& added) {
  added = -1;
  TWorkLine& l = lines[static_cast<std::size_t>(c)];
  const TWallCut cut = CutWallPiece(l.s.x1, l.s.y1, l.s.x2, l.s.y2, sx, sy, tx, ty);
  if (!cut.changed) return false;
  const double before = Length(l.s.x1, l.s.y1, l.s.x2, l.s.y2);
  if (!(Length(cut.x1, cut.y1, cut.x2, cut.y2) < before)) return false;
  l.s = {cut.x1, cut.y1, cut.x2, cut.y2};
  if (!cut.added) return true;
  TWorkLine piece;
  piece.s = {cut.ax1, cut.ay1, cut.ax2, cut.ay2};
  piece.style = l.style;
  piece.group = l.group;
  piece.order = OrderBehind(lines, head, c);
  piece.next = lines[static_cast<std::size_t>(c)].next;
  lines.push_back(piece);
  added = static_cast<int>(lines.size()) - 1;
  lines[static_cast<std::size_t>(c)].next = added;
  return true;
}

void TWallMerge::CutLinesThroughWalls() {
  // The walls whose first two outline lines can cut: every existing run
  // behind a group begin on the layer.
  struct TWallFaces {
    TSegment m1, m2;
  };
  std::vector<TWallFaces> walls;
  std::vector<TBox> boxes;
  for (int32_t j = 2; j + 1 <= gObjectTotal; ++j) {
    if (gObjectKind[j] != kKindWallOutline || gObjectKind[j + 1] != kKindWallOutline ||
        gObjectKind[j - 1] != kKindGroupBegin || !ObjectExists(j) || GetLayer(j) != layer_)
      continue;
    TWallFaces f{SegmentOf(j), SegmentOf(j + 1)};
    TBox a = BoxOf(f.m1.x1, f.m1.y1, f.m1.x2, f.m1.y2, 0.002);
    const TBox b = BoxOf(f.m2.x1, f.m2.y1, f.m2.x2, f.m2.y2, 0.002);
    a = {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
    walls.push_back(f);
    boxes.push_back(a);
  }
  if (walls.empty()) return;
  TBoxGrid grid;
  grid.Init(boxes);
  std::vector<int> candidates;
  for (int c = head_; c >= 0; c = lines_[static_cast<std::size_t>(c)].next) {
    SetMergeTrace("95");
    if (lines_[static_cast<std::size_t>(c)].style <= 0) continue;
    SetMergeTrace("96");
    bool again = true;
    while (again) {
      again = false;
      const TSegment s = lines_[static_cast<std::size_t>(c)].s;
      grid.Query(BoxOf(s.x1, s.y1, s.x2, s.y2, 0.002), candidates);
      std::sort(candidates.begin(), candidates.end());  // walls in table order
      for (int id : candidates) {
        const TWallFaces& f = walls[static_cast<std::size_t>(id)];
        const TCrossing i1 = CrossLines(s.x1, s.y1, s.x2, s.y2, f.m1.x1, f.m1.y1, f.m1.x2, f.m1.y2);
        const TCrossing i2 = CrossLines(s.x1, s.y1, s.x2, s.y2, f.m2.x1, f.m2.y1, f.m2.x2, f.m2.y2);
        if (!i1.found || !i2.found) continue;
        if (!Punktauflinie(i1.x, i1.y, s.x1, s.y1, s.x2, s.y2) ||
            !Punktauflinie(i2.x, i2.y, s.x1, s.y1, s.x2, s.y2) ||
            !Punktauflinie(i1.x, i1.y, f.m1.x1, f.m1.y1, f.m1.x2, f.m1.y2) ||
            !Punktauflinie(i2.x, i2.y, f.m2.x1, f.m2.y1, f.m2.x2, f.m2.y2))
          continue;
        if (IsSameWallPoint(i1.x, i1.y, s.x1, s.y1) || IsSameWallPoint(i2.x, i2.y, s.x2, s.y2) ||
            IsSameWallPoint(i1.x, i1.y, f.m1.x1, f.m1.y1) ||
            IsSameWallPoint(i1.x, i1.y, f.m1.x2, f.m1.y2) ||
            IsSameWallPoint(i2.x, i2.y, f.m2.x1, f.m2.y1) ||
            IsSameWallPoint(i2.x, i2.y, f.m2.x2, f.m2.y2))
          continue;
        int added = -1;
        if (!CutLine(lines_, head_, c, i2.x, i2.y, i1.x, i1.y, added)) continue;
        again = true;  // the shortened line is looked at again from the first wall
        break;
      }
    }
  }
}

void TWallMerge::CutOverlaps() {
  std::vector<TBox> boxes;
  boxes.resize(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TSegment& s = lines_[i].s;
    boxes[i] = BoxOf(s.x1, s.y1, s.x2, s.y2, 0.002);
  }
  TBoxGrid grid;
  grid.Init(boxes);
  std::vector<int> candidates;
  for (int c = head_; c >= 0; c = lines_[static_cast<std::size_t>(c)].next) {
    SetMergeTrace("85");
    SetMergeTrace("86");
    bool again = true;
    while (again) {
      again = false;
      const TSegment s = lines_[static_cast<std::size_t>(c)].s;
      const double length = Length(s.x1, s.y1, s.x2, s.y2);
      grid.Query(BoxOf(s.x1, s.y1, s.x2, s.y2, 0.002), candidates);
      std::sort(candidates.begin(), candidates.end(), [this](int a, int b) {
        return lines_[static_cast<std::size_t>(a)].order < lines_[static_cast<std::size_t>(b)].order;
      });
      for (int j : candidates) {
        if (j == c) continue;
        SetMergeTrace("93");
        const TSegment o = lines_[static_cast<std::size_t>(j)].s;
        SetMergeTrace("94");
        if (!(length > Length(o.x1, o.y1, o.x2, o.y2))) continue;
        if (!Überlappung(s.x1, s.y1, s.x2, s.y2, o.x1, o.y1, o.x2, o.y2)) continue;
        int added = -1;
        if (!CutLine(lines_, head_, c, o.x1, o.y1, o.x2, o.y2, added)) continue;
        if (added >= 0) {
          const TSegment& p = lines_[static_cast<std::size_t>(added)].s;
          grid.Add(BoxOf(p.x1, p.y1, p.x2, p.y2, 0.002));
        }
        again = true;
        break;
      }
    }
  }
}

void TWallMerge::Run() {
  SetMergeTrace("V6");
  for (int32_t g = 1; g <= gObjectTotal; ++g) {
    if (gObjectKind[g] != kKindGroupBegin || !ObjectExists(g)) continue;
    SetMergeTrace("V7");
    const uint8_t layer = GetLayer(g);
    SetMergeTrace("V8");
    if (layer != layer_) continue;
    SetMergeTrace("V9");
    double x1, y1, x2, y2;
    GetGroupExtents(g, x1, y1, x2, y2);
    if (gCurrentGroupName != kWallGroupName) continue;
    // A wall group holds its three outline lines and its polygon first.
    if (g + 4 > gObjectTotal || gObjectKind[g + 1] != kKindWallOutline ||
        gObjectKind[g + 2] != kKindWallOutline || gObjectKind[g + 3] != kKindWallOutline ||
        gObjectKind[g + 4] != kKindPolygon)
      continue;
    RebuildGroup(g);
  }

  // Every line of every group, linked in table order.
  int last = -1;
  for (std::size_t k = 0; k < groups_.size(); ++k) {
    for (TWorkLine& l : groups_[k].lines) {
      l.group = static_cast<int>(k);
      l.order = static_cast<double>(lines_.size()) * 1024.0;
      lines_.push_back(l);
      const int id = static_cast<int>(lines_.size()) - 1;
      if (last >= 0)
        lines_[static_cast<std::size_t>(last)].next = id;
      else
        head_ = id;
      last = id;
    }
    groups_[k].lines.clear();
  }
  CutLinesThroughWalls();
  CutOverlaps();
  SetMergeTrace("schritt5");
  WriteTable();
}

void TWallMerge::WriteTable() {
  // Which entries go: the painted lines of the layer and every marker line.
  const int32_t total = gObjectTotal;
  std::vector<uint8_t> remove(static_cast<std::size_t>(total) + 1, 0);
  int32_t removed = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gObjectKind[i] != kKindWallLine || !ObjectExists(i)) continue;
    SetMergeTrace("77");
    if (GetLayer(i) == layer_ || GetLineStyle(i) >= kWallMarkerStyle) {
      remove[static_cast<std::size_t>(i)] = 1;
      ++removed;
    }
    SetMergeTrace("78");
  }
  // The lines that stay, by group in table order, without the marker lines.
  std::vector<std::vector<int>> kept(groups_.size());
  int32_t added = 0;
  for (int c = head_; c >= 0; c = lines_[static_cast<std::size_t>(c)].next) {
    const TWorkLine& l = lines_[static_cast<std::size_t>(c)];
    if (l.style >= kWallMarkerStyle) continue;
    kept[static_cast<std::size_t>(l.group)].push_back(c);
    ++added;
  }
  // Room and records first, so that a failure leaves the table as it was.
  while (total - removed + added + 1 >= gObjectCapacity) GrowObjectTable();
  std::vector<int32_t> recordSlots;
  recordSlots.reserve(static_cast<std::size_t>(added));
  try {
    for (std::size_t k = 0; k < groups_.size(); ++k) {
      const TWallWork& g = groups_[k];
      for (int c : kept[k]) {
        const int32_t slot = gLinePool.Acquire();
        recordSlots.push_back(slot);
        TLineRecord& r = gLinePool[slot];
        const TSegment& s = lines_[static_cast<std::size_t>(c)].s;
        r.X1 = s.x1, r.Y1 = s.y1, r.X2 = s.x2, r.Y2 = s.y2;
        r.Z1 = r.Z2 = 0.0;
        r.Colour = g.colour;
        r.LineStyle = lines_[static_cast<std::size_t>(c)].style;
        r.Pen = g.pen;
        r.LineStart = r.LineEnd = 0;
        r.SubLayer = g.subLayer;
        r.Layer = layer_;
      }
    }
  } catch (...) {
    for (int32_t slot : recordSlots) gLinePool.Release(slot);
    throw;
  }
  for (const TWallWork& g : groups_) {
    for (int k = 0; k < 7; ++k) {
      gPointX[k + 1] = g.polygonPoints[static_cast<std::size_t>(2 * k)];
      gPointY[k + 1] = g.polygonPoints[static_cast<std::size_t>(2 * k + 1)];
    }
    SetPolygonPoints(g.polygon, 7);
  }

  NoteObjectTableReordered();
  // Removal: the entries behind close up in their order.
  const int32_t count = gObjectCount;
  std::vector<int32_t> newPosition(static_cast<std::size_t>(total) + 1, 0);
  int32_t at = 0, removedBelowCount = 0;
  auto copyEntry = [](int32_t to, int32_t from) {
    gObjectKind[to] = gObjectKind[from];
    gRecordIndex[to] = gRecordIndex[from];
    gSelected[to] = gSelected[from];
    gSavedSelection[to] = gSavedSelection[from];
    gFixed[to] = gFixed[from];
    gCreatedStep[to] = gCreatedStep[from];
    gDeletedStep[to] = gDeletedStep[from];
  };
  for (int32_t r = 1; r <= total; ++r) {
    if (remove[static_cast<std::size_t>(r)]) {
      FreeObjectRecord(r);
      if (r <= count) ++removedBelowCount;
      continue;
    }
    ++at;
    if (at != r) copyEntry(at, r);
    newPosition[static_cast<std::size_t>(r)] = at;
  }
  gObjectCount = count - removedBelowCount;
  // Insertion: each group's lines go in behind its polygon, walking down
  // from the end so that every entry moves once.
  int32_t from = at;
  int32_t to = at + added;
  std::size_t slot = recordSlots.size();
  int32_t addedBelowCount = 0;
  for (std::size_t k = groups_.size(); k-- > 0;) {
    const int32_t polygon = newPosition[static_cast<std::size_t>(groups_[k].polygon)];
    while (from > polygon) copyEntry(to--, from--);
    if (polygon <= gObjectCount) addedBelowCount += static_cast<int32_t>(kept[k].size());
    for (std::size_t n = kept[k].size(); n-- > 0;) {
      gObjectKind[to] = kKindWallLine;
      gRecordIndex[to] = recordSlots[--slot];
      gSelected[to] = 0;
      gSavedSelection[to] = 0;
      gFixed[to] = 0;
      gMarked[to] = 0;
      gCreatedStep[to] = groups_[k].created;
      gDeletedStep[to] = groups_[k].deleted;
      --to;
    }
  }
  gObjectTotal = at + added;
  gObjectCount += addedBelowCount;
  if (added > 0) gDrawingChanged = 1;
}

}  // namespace

void Verschmelzen(uint8_t layer) {
  if (layer < 1 || layer > 64) return;
  gWallMergeRunning = 1;
  Host().ShowWaitCursor(true);
  const uint8_t savedLayer = gCurrentLayer, savedSubLayer = gCurrentSubLayer;
  gCurrentLayer = layer;
  const int32_t savedColour = gCurrentColour;
  const int16_t savedStyle = gCurrentLineStyle;
  const uint8_t savedPen = gCurrentPen;
  bool selectionSaved = false;
  try {
    SetMergeTrace("Verschmelzen");
    SetMergeTrace("V1");
    if (gObjectCount != 0) {
      SetMergeTrace("V2");
      SaveSelection();
      selectionSaved = true;
      SetMergeTrace("V3");
      SelectionChanged();
      SetMergeTrace("V4");
      TWallMerge merge(layer);
      merge.Run();
      gCurrentColour = savedColour;
      gCurrentLineStyle = savedStyle;
      gCurrentPen = savedPen;
      RestoreSelection();
      ComputeSelectionExtents();
    }
    gMergeTrace.clear();
  } catch (...) {
    const std::string label = gMergeTrace;
    gMergeTrace.clear();
    platform::ShowMessage(platform::MsgType::Error, "Testwert: " + label);
    // The table is as it was before the merge: the user's selection comes back.
    if (selectionSaved) RestoreSelection();
  }
  gCurrentColour = savedColour;
  gCurrentLineStyle = savedStyle;
  gCurrentPen = savedPen;
  Host().ShowWaitCursor(false);
  gWallMergeRunning = 0;
  gPartialRedraw = 0;
  gCurrentLayer = savedLayer;
  gCurrentSubLayer = savedSubLayer;
}
