// "&Rahmen heraustrennen": the parts of the drawing inside a rectangle.
// CopyFrameContents adds the inside pieces of the visible lines, polygons,
// arcs, splines and Bézier curves and copies of the selected texts, flow
// texts, dimensions and pictures as the new selection; CutFrameContents
// replaces every object that reaches into the rectangle by its inside and
// outside pieces. The callers open the undo step.
//
// Pieces keep the exact world coordinates of the clipped outline and the
// attributes of their source (colour, style, pen, layer, sub-layer, and the
// fill of a filled shape). A filled shape is clipped as an area, an unfilled
// one as a line, so that no border edges appear on it.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "kernel/editing.h"
#include "kernel/editing_shared.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "kernel/queries.h"
#include "kernel/stepbytes.h"
#include "kernel/undo.h"
#include "state/window.h"
#include "kernel/curves.h"
#include "kernel/trig.h"

namespace {

using namespace editing;

struct TRect {
  double left, top, right, bottom;
};

// The outline of an object as the cut-out sees it, with what its pieces take over.
struct TOutline {
  bool isLine = false;  // a kind-1 line: its pieces are lines
  bool filled = false;  // clipped as an area
  std::vector<double> x, y;
  int32_t colour = 0;
  int16_t lineStyle = 0;
  uint8_t pen = 0, layer = 0, subLayer = 0;
  TFillBlock fill;
  uint8_t background = 0;
  int32_t backgroundColour = 0;
};

// A piece: a polyline or polygon (kind 3), or the two points of a line piece.
struct TPiece {
  std::vector<double> x, y;
};

template <typename Rec>
void TakeStyle(TOutline& o, const Rec& r) {
  o.colour = r.Colour;
  o.lineStyle = r.LineStyle;
  o.pen = r.Pen;
  o.layer = r.Layer;
  o.subLayer = r.SubLayer;
  o.filled = r.LineStyle < 0;
  if (o.filled)
    o.fill = r.Fill;
  else
    o.fill.Alpha = r.Fill.Alpha;
}

// The curve points left by the curve engine.
void TakeCurvePoints(TOutline& o) {
  const int32_t n = std::min(gCurvePointCount, kCurvePointCapacity);
  o.x.assign(gCurvePointX + 1, gCurvePointX + 1 + std::max(0, n));
  o.y.assign(gCurvePointY + 1, gCurvePointY + 1 + std::max(0, n));
}

// The outline of object i; false for the kinds that yield no pieces.
bool LoadOutline(int32_t i, TOutline& o) {
  switch (gObjectKind[i]) {
    case kKindLine: {
      const TLineRecord* r = LineOf(i);
      if (!r) return false;
      o.isLine = true;
      o.x = {r->X1, r->X2};
      o.y = {r->Y1, r->Y2};
      return true;
    }
    case kKindPolygon: {
      const Tpolygondaten* r = PolygonOf(i);
      if (!r) return false;
      TakeStyle(o, *r);
      o.background = r->Background;
      o.backgroundColour = r->BackgroundColour;
      const std::size_t n = std::min<std::size_t>({r->PointCount, r->X.size(), r->Y.size()});
      o.x.assign(r->X.begin(), r->X.begin() + static_cast<std::ptrdiff_t>(n));
      o.y.assign(r->Y.begin(), r->Y.begin() + static_cast<std::ptrdiff_t>(n));
      return true;
    }
    case kKindArc: {
      const tbogendaten* r = ArcOf(i);
      if (!r) return false;
      TakeStyle(o, *r);
      // Points 5 degrees apart from the start to the end angle.
      const double cr = CosDeg(r->Rotation), sr = SinDeg(r->Rotation);
      const auto add = [&](double t) {
        const double u = r->Radius1 * CosDeg(static_cast<float>(t));
        const double v = -r->Radius2 * SinDeg(static_cast<float>(t));
        o.x.push_back(r->CentreX + u * cr + v * sr);
        o.y.push_back(r->CentreY + v * cr - u * sr);
      };
      const double start = r->StartAngle, end = r->EndAngle;
      if (!std::isfinite(start) || !std::isfinite(end)) return false;
      add(start);
      for (double t = start; t + 5.0 < end && o.x.size() < 100000;) {
        t += 5.0;
        add(t);
      }
      add(end);
      return true;
    }
    case kKindBezier: {
      const Tbezierdaten* r = BezierOf(i);
      if (!r) return false;
      TakeStyle(o, *r);
      GetBezierPoints(i, gPointX[1], gPointY[1], gPointX[2], gPointY[2], gPointX[3], gPointY[3],
                      gPointX[4], gPointY[4]);
      gPointCount = 4;
      ComputeCurvePoints(4, 0);
      TakeCurvePoints(o);
      return true;
    }
    case kKindSpline: {
      const Tpolygondaten* r = PolygonOf(i);
      if (!r) return false;
      TakeStyle(o, *r);
      uint16_t n = 0;
      PolygonToPointBuffer(i, n);
      gPointCount = n;
      ComputeCurvePoints(std::min<int>(n, kCurveInputLimit), r->SplineMode);
      TakeCurvePoints(o);
      return true;
    }
    default:
      return false;
  }
}

bool AllPointsEqual(const std::vector<double>& x, const std::vector<double>& y) {
  for (std::size_t k = 1; k < x.size(); ++k)
    if (x[k] != x[0] || y[k] != y[0]) return false;
  return true;
}

// An unfilled outline (or a line) clipped as a line: one piece for every run
// of it inside the rectangle.
void ClipAsLine(const TOutline& o, const TRect& r, std::vector<TPiece>& pieces) {
  const std::size_t n = std::min(o.x.size(), o.y.size());
  if (n < 2) return;
  const std::size_t firstPiece = pieces.size();
  bool open = false;  // the last piece ends on the unclipped end of the edge before
  bool startsAtFirst = false;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    double ax = o.x[k], ay = o.y[k], bx = o.x[k + 1], by = o.y[k + 1];
    if (!ClipLineToRect(ax, ay, r.left, r.top, r.right, r.bottom, bx, by)) {
      open = false;
      continue;
    }
    if (open && pieces.back().x.back() == ax && pieces.back().y.back() == ay) {
      pieces.back().x.push_back(bx);
      pieces.back().y.push_back(by);
    } else {
      if (k == 0) startsAtFirst = ax == o.x[0] && ay == o.y[0];
      pieces.push_back({{ax, bx}, {ay, by}});
    }
    open = bx == o.x[k + 1] && by == o.y[k + 1];
  }
  // A closed outline whose first and last runs meet at its first point is one run.
  const bool closed = n > 2 && o.x[0] == o.x[n - 1] && o.y[0] == o.y[n - 1];
  if (closed && open && startsAtFirst && pieces.size() - firstPiece >= 2) {
    TPiece& last = pieces.back();
    TPiece& first = pieces[firstPiece];
    last.x.insert(last.x.end(), first.x.begin() + 1, first.x.end());
    last.y.insert(last.y.end(), first.y.begin() + 1, first.y.end());
    first = std::move(last);
    pieces.pop_back();
  }
  // Runs that shrank to a point where the outline only touches the border.
  if (!AllPointsEqual(o.x, o.y)) {
    std::size_t kept = firstPiece;
    for (std::size_t k = firstPiece; k < pieces.size(); ++k)
      if (!AllPointsEqual(pieces[k].x, pieces[k].y)) {
        if (kept != k) pieces[kept] = std::move(pieces[k]);
        ++kept;
      }
    pieces.resize(kept);
  }
}

// A filled outline clipped as an area: one closed piece, unless nothing of
// its area lies inside.
void ClipAsArea(const TOutline& o, const TRect& r, std::vector<TPiece>& pieces) {
  std::size_t n = std::min(o.x.size(), o.y.size());
  if (n < 2 || n + 1 > static_cast<std::size_t>(kPointBufferSize)) return;
  for (std::size_t k = 0; k < n; ++k) {
    gPointX[k + 1] = o.x[k];
    gPointY[k + 1] = o.y[k];
  }
  if (o.x[n - 1] != o.x[0] || o.y[n - 1] != o.y[0]) {
    ++n;
    gPointX[n] = o.x[0];
    gPointY[n] = o.y[0];
  }
  int count = 0;
  if (!ClipPolygonToRect(static_cast<int>(n), count, r.left, r.top, r.right, r.bottom)) return;
  if (count < 3) return;
  // An outline that only passes the corner regions leaves border points
  // without area.
  double area = 0.0;
  for (int k = 1; k <= count; ++k) {
    const int next = k == count ? 1 : k + 1;
    area += gPointX[k] * gPointY[next] - gPointX[next] * gPointY[k];
  }
  if (area == 0.0 || !std::isfinite(area)) return;
  TPiece piece;
  piece.x.assign(gPointX + 1, gPointX + 1 + count);
  piece.y.assign(gPointY + 1, gPointY + 1 + count);
  // Closed again, as a filled polygon is stored.
  piece.x.push_back(gPointX[1]);
  piece.y.push_back(gPointY[1]);
  pieces.push_back(std::move(piece));
}

std::vector<TPiece> Clip(const TOutline& o, const TRect& r) {
  std::vector<TPiece> pieces;
  if (o.filled && !o.isLine)
    ClipAsArea(o, r, pieces);
  else
    ClipAsLine(o, r, pieces);
  return pieces;
}

// Appends the pieces of source i as new objects stamped with the current
// step; select: the new objects become selected.
void AddPieces(int32_t i, const TOutline& o, const std::vector<TPiece>& pieces, bool select) {
  for (const TPiece& p : pieces) {
    if (o.isLine) {
      const TLineRecord* source = LineOf(i);
      if (!source) return;
      TLineRecord line = *source;
      line.X1 = p.x.front();
      line.Y1 = p.y.front();
      line.X2 = p.x.back();
      line.Y2 = p.y.back();
      InsertRecordEntry(gLinePool, kKindLine) = line;
    } else {
      Tpolygondaten poly;
      const std::size_t n = std::min<std::size_t>(p.x.size(), kPointBufferSize);
      poly.X.assign(p.x.begin(), p.x.begin() + static_cast<std::ptrdiff_t>(n));
      poly.Y.assign(p.y.begin(), p.y.begin() + static_cast<std::ptrdiff_t>(n));
      poly.X.push_back(0.0);
      poly.Y.push_back(0.0);
      poly.PointCount = static_cast<uint16_t>(n);
      poly.Colour = o.colour;
      poly.LineStyle = o.lineStyle;
      poly.Pen = o.pen;
      poly.Layer = o.layer;
      poly.SubLayer = o.subLayer;
      poly.Fill = o.fill;
      if (o.filled) {
        poly.Background = o.background;
        poly.BackgroundColour = o.backgroundColour;
      }
      InsertRecordEntry(gPolygonPool, kKindPolygon) = std::move(poly);
    }
    gDrawingChanged = 1;
    StampNewObject(gObjectCount);
    if (select) gSelected[gObjectCount] = 1;
  }
}

// Texts, flow texts, dimensions and pictures are copied whole when selected.
bool IsWholeCopyKind(TObjectKind k) {
  return k == kKindDimension || k == kKindText || k == kKindFlowText || k == kKindRaster ||
         k == kKindFill || k == kKindMetafile;
}

TRect Normalised(double left, double top, double right, double bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

// The curve engine computes points only, one step per unit, while a cut-out runs.
class CurveScope {
 public:
  CurveScope() : fullSteps_(gCurveFullSteps) {
    gCurvePointsOnly = 1;
    gCurveFullSteps = 1;
  }
  ~CurveScope() {
    gCurvePointsOnly = 0;
    gCurveFullSteps = fullSteps_;
  }
  CurveScope(const CurveScope&) = delete;
  CurveScope& operator=(const CurveScope&) = delete;

 private:
  uint8_t fullSteps_;
};

// Walks the objects 1..n that the user can reach, with the group counter of
// the walks over the drawing; clears each object's mark on the way.
template <typename Visit>
void WalkVisible(int32_t n, Visit&& visit) {
  int32_t depth = 0;
  for (int32_t i = 1; i <= n; ++i) {
    gMarked[i] = 0;
    if (ObjectExists(i)) {
      if (gObjectKind[i] == kKindGroupBegin) --depth;
      if (gObjectKind[i] == kKindGroupEnd) ++depth;
    }
    if (IsObjectVisible(i, depth)) visit(i);
  }
}

}  // namespace

void CopyFrameContents(double left, double top, double right, double bottom) {
  const TRect frame = Normalised(left, top, right, bottom);
  CurveScope curves;
  WalkVisible(gObjectCount, [&](int32_t i) {
    const bool selected = gSelected[i] == 1;
    gSelected[i] = 0;
    TOutline o;
    if (LoadOutline(i, o)) {
      AddPieces(i, o, Clip(o, frame), true);
    } else if (selected && IsWholeCopyKind(gObjectKind[i]) && CopyObject(i)) {
      StampNewObject(gObjectCount);
      gSelected[gObjectCount] = 1;
    }
  });
  gUndoCopyMode = -1;
}

void CutFrameContents(double left, double top, double right, double bottom) {
  const TRect frame = Normalised(left, top, right, bottom);
  // The outside pieces lie in four bands around the frame. They reach far
  // beyond the drawing space, so that nothing of an object is lost.
  constexpr double kFar = 1.0e12;
  const TRect outside[4] = {
      {frame.left, frame.bottom, frame.right, kFar},  // below
      {frame.left, -kFar, frame.right, frame.top},    // above
      {frame.right, -kFar, kFar, kFar},               // right
      {-kFar, -kFar, frame.left, kFar},               // left
  };
  CurveScope curves;

  // Only objects that reach into the frame are cut; the others stay whole.
  struct TCut {
    int32_t object;
    bool whole;
    TOutline outline;
    std::vector<TPiece> inside;
  };
  std::vector<TCut> cuts;
  WalkVisible(gObjectCount, [&](int32_t i) {
    TCut cut{i, false, {}, {}};
    if (LoadOutline(i, cut.outline)) {
      cut.inside = Clip(cut.outline, frame);
      if (!cut.inside.empty()) cuts.push_back(std::move(cut));
    } else if (gSelected[i] == 1 && IsWholeCopyKind(gObjectKind[i])) {
      cut.whole = true;
      cuts.push_back(std::move(cut));
    }
  });

  for (const TRect& band : outside)
    for (const TCut& cut : cuts)
      if (!cut.whole) AddPieces(cut.object, cut.outline, Clip(cut.outline, band), false);

  for (const TCut& cut : cuts) {
    const int32_t i = cut.object;
    if (cut.whole) {
      if (!CopyObject(i)) continue;
      StampNewObject(gObjectCount);
      gSelected[gObjectCount] = 1;
    } else {
      AddPieces(i, cut.outline, cut.inside, true);
    }
    MarkDeletedInStep(i);
    NoteEntryOfCurrentStep(i);
    gSelected[i] = 0;
    gMarked[i] = 0;
  }
  gUndoCopyMode = -1;
}
