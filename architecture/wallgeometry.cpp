// The wall merge's geometry: point and segment tests, the neighbour search
// at a wall end, the join of one wall end and the cut of a painted line.
#include "architecture/wallgeometry.h"

#include <algorithm>
#include <cmath>

#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/trig.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"

namespace {

bool InWallRange(double v) { return v >= -200000.0 && v <= 200000.0; }

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Clears the trace when the operation returns, as every operation here does.
struct TTraceScope {
  explicit TTraceScope(const char* label) { SetMergeTrace(label); }
  ~TTraceScope() { gMergeTrace.clear(); }
  TTraceScope(const TTraceScope&) = delete;
  TTraceScope& operator=(const TTraceScope&) = delete;
};

bool IsOutline(int32_t i) { return i >= 1 && i <= gObjectTotal && gObjectKind[i] == kKindWallOutline; }

// Adds a wall line at world coordinates behind gObjectCount with the current
// colour, pen, layer and sub-layer and the given style; stamps it with the
// given step bytes. Returns its number (0 when nothing was made).
int32_t AddWallLineAt(double x1, double y1, double x2, double y2, int16_t style, int8_t created,
                      int8_t deleted) {
  const int16_t savedStyle = gCurrentLineStyle;
  gCurrentLineStyle = style;
  const bool made = AddWallLine(gCurrentColour, (x1 - gViewOriginX) / gZoom,
                                (y1 - gViewOriginY) / gZoom, (x2 - gViewOriginX) / gZoom,
                                (y2 - gViewOriginY) / gZoom);
  gCurrentLineStyle = savedStyle;
  if (!made) return 0;
  // The world coordinates exactly, without the round trip through pixels.
  SetLinePoints(gObjectCount, x1, y1, x2, y2);
  SetCreatedStep(gObjectCount, created);
  SetDeletedStep(gObjectCount, deleted);
  return gObjectCount;
}

}  // namespace

void SetMergeTrace(const char* label) {
  gMergeTrace = label;
  if (gMergeStepObserver) gMergeStepObserver(gMergeTrace);
}

TCrossing CrossLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4) {
  TCrossing c;
  c.found = TryIntersectLines(c.x, c.y, x1, y1, x2, y2, x3, y3, x4, y4);
  return c;
}

bool IsSameWallPoint(double x1, double y1, double x2, double y2) {
  if (!InWallRange(x1) || !InWallRange(y1) || !InWallRange(x2) || !InWallRange(y2)) return false;
  const double tolerance = gMergeWallThickness / 10.0;
  return std::fabs(x1 - x2) < tolerance && std::fabs(y1 - y2) < tolerance;
}

bool Punktauflinie(double px, double py, double x1, double y1, double x2, double y2) {
  TTraceScope trace("Punktauflinie");
  for (double v : {px, py, x1, y1, x2, y2})
    if (!InWallRange(v)) return false;
  constexpr double e = 0.001;
  const bool inX = (x1 - e <= px && px <= x2 + e) || (x2 - e <= px && px <= x1 + e);
  const bool inY = (y1 - e <= py && py <= y2 + e) || (y2 - e <= py && py <= y1 + e);
  return inX && inY;
}

bool Überlappung(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4) {
  TTraceScope trace("Überlappung");
  const float a1 = UnrotatedSegmentAngle(x1, y1, x2, y2);
  const float a2 = UnrotatedSegmentAngle(x3, y3, x4, y4);
  if (Distance(x1, y1, x2, y2) < 0.001 || Distance(x3, y3, x4, y4) < 0.001) return false;
  const double d = std::fabs(static_cast<double>(a1) - a2);
  if (!((179.8 < d && d < 180.2) || d < 0.2 || (359.8 < d && d < 360.2))) return false;
  // The two carrier lines coincide when a perpendicular to segment 1 meets
  // both at the same point. It is dropped from (20, 20); when segment 1's
  // line runs through that point, from a point beside it.
  double ox = 20.0, oy = 20.0;
  double fx = 0.0, fy = 0.0;
  PerpendicularFoot(fx, fy, x1, y1, x2, y2, ox, oy);
  if (Distance(ox, oy, fx, fy) < 1e-6) {
    const double len = Distance(x1, y1, x2, y2);
    ox += 10.0 * (y2 - y1) / len;
    oy -= 10.0 * (x2 - x1) / len;
    PerpendicularFoot(fx, fy, x1, y1, x2, y2, ox, oy);
  }
  const TCrossing c1 = CrossLines(ox, oy, fx, fy, x1, y1, x2, y2);
  const TCrossing c2 = CrossLines(ox, oy, fx, fy, x3, y3, x4, y4);
  if (!c1.found || !c2.found || Distance(c1.x, c1.y, c2.x, c2.y) >= 0.001) return false;
  return Punktauflinie(x3, y3, x1, y1, x2, y2) && Punktauflinie(x4, y4, x1, y1, x2, y2);
}

int32_t WallRunFirstFace(int32_t r, int& position) {
  position = 0;
  if (!IsOutline(r)) return 0;
  if (r > 2 && IsOutline(r - 1) && IsOutline(r - 2)) {
    position = 3;
    return r - 2;
  }
  if (r > 1 && IsOutline(r - 1)) {
    position = 2;
    return r - 1;
  }
  if (IsOutline(r + 1)) {
    position = 1;
    return r;
  }
  return 0;
}

bool Wandtest(const TAdjacentWallFinder& find, uint8_t layer, int32_t exclude1, int32_t exclude2,
              int32_t exclude3, double e1x, double e1y, double e2x, double e2y, double ecx,
              double ecy, int32_t& r1, int32_t& r2, int32_t& rc) {
  TTraceScope trace("Wandtest");
  double a0 = static_cast<double>(UnrotatedSegmentAngle(e1x, e1y, ecx, ecy)) - 90.0;
  if (a0 < 0.0) a0 += 360.0;
  r1 = r2 = rc = 0;
  const int32_t first[6] = {exclude1, exclude2, exclude3, 0, 0, 0};
  find(layer, first, e1x, e1y, e2x, e2y, ecx, ecy, r1, r2, rc);
  if (r1 == 0 && r2 == 0 && rc == 0) return false;
  const int32_t r = r1 != 0 ? r1 : r2 != 0 ? r2 : rc;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(r, x1, y1, x2, y2);
  const double d = std::fabs(a0 - static_cast<double>(UnrotatedSegmentAngle(x1, y1, x2, y2)));
  if (d < 5.0 || (175.0 < d && d < 185.0) || (355.0 < d && d < 365.0)) {
    // The line found runs along the wall (a wall continuing it): look past its run.
    int position = 0;
    const int32_t f = WallRunFirstFace(r, position);
    int32_t s1 = 0, s2 = 0;
    if (position == 3) s1 = r - 2, s2 = r - 1;
    if (position == 2) s1 = r - 1, s2 = r + 1;
    if (position == 1) s1 = r + 1, s2 = r + 2;
    (void)f;
    const int32_t second[6] = {exclude1, exclude2, exclude3, r, s1, s2};
    int32_t n1 = 0, n2 = 0, nc = 0;
    find(layer, second, e1x, e1y, e2x, e2y, ecx, ecy, n1, n2, nc);
    if (n1 != 0 || n2 != 0 || nc != 0) {
      r1 = n1;
      r2 = n2;
      rc = nc;
    }
  }
  return r1 != 0 || r2 != 0 || rc != 0;
}

bool Wandtest(uint8_t layer, int32_t exclude1, int32_t exclude2, int32_t exclude3, double e1x,
              double e1y, double e2x, double e2y, double ecx, double ecy, int32_t& r1,
              int32_t& r2, int32_t& rc) {
  return Wandtest(FindAdjacentWallLines, layer, exclude1, exclude2, exclude3, e1x, e1y, e2x, e2y,
                  ecx, ecy, r1, r2, rc);
}

void Wandende(double& px, double& py, const TCrossing& i1, const TCrossing& i2, double& qx,
              double& qy, double g1x, double g1y, double g2x, double g2y, bool bevelAllowed,
              const TWallLineSink& sink) {
  TTraceScope trace("Wandende");
  const double t = gMergeWallThickness;
  const int16_t own = gCurrentLineStyle < 1 ? int16_t{1} : gCurrentLineStyle;
  // A join needs both crossings; without them the end is closed by a real edge.
  if (!i1.found || !i2.found) {
    sink(px, py, qx, qy, own);
    return;
  }
  if (Distance(g1x, g1y, i1.x, i1.y) < Distance(px, py, i1.x, i1.y) ||
      Distance(px, py, i1.x, i1.y) > Distance(px, py, g1x, g1y)) {
    // The crossing lies behind the far end of face 1: the faces keep their length.
    sink(px, py, qx, qy, kWallMarkerStyle);
    return;
  }
  if (Distance(i1.x, i1.y, i2.x, i2.y) < 4.0 * t || !bevelAllowed) {
    sink(i1.x, i1.y, i2.x, i2.y, kWallMarkerStyle);
    px = i1.x;
    py = i1.y;
    qx = i2.x;
    qy = i2.y;
    return;
  }
  // A corner so acute that the miter points lie far apart is bevelled: the
  // face that ends nearer its crossing keeps it, a marker runs 2t towards the
  // other crossing, and a real line across that direction closes the corner.
  const double d1 = Distance(g1x, g1y, i1.x, i1.y);
  const double d2 = Distance(g2x, g2y, i2.x, i2.y);
  const bool firstKeeps = d1 < d2;
  const TCrossing& keep = firstKeeps ? i1 : i2;
  const TCrossing& other = firstKeeps ? i2 : i1;
  const float a = UnrotatedSegmentAngle(keep.x, keep.y, other.x, other.y);
  const double sx = keep.x + 2.0 * t * CosDeg(a);
  const double sy = keep.y - 2.0 * t * SinDeg(a);
  const double s2x = sx + 2.0 * t * CosDeg(a + 90.0f);
  const double s2y = sy - 2.0 * t * SinDeg(a + 90.0f);
  if (firstKeeps) {
    const TCrossing x = CrossLines(sx, sy, s2x, s2y, qx, qy, g2x, g2y);
    px = i1.x;
    py = i1.y;
    sink(i1.x, i1.y, sx, sy, kWallMarkerStyle);
    if (x.found) {
      qx = x.x;
      qy = x.y;
    }
    sink(sx, sy, qx, qy, own);
  } else {
    const TCrossing x = CrossLines(sx, sy, s2x, s2y, px, py, g1x, g1y);
    qx = i2.x;
    qy = i2.y;
    sink(i2.x, i2.y, sx, sy, kWallMarkerStyle);
    if (x.found) {
      px = x.x;
      py = x.y;
    }
    sink(px, py, sx, sy, own);
  }
  const double to3 = Distance(gPointX[3], gPointY[3], sx, sy);
  const double to6 = Distance(gPointX[6], gPointY[6], sx, sy);
  if (to3 < to6) {
    gPointX[3] = sx;
    gPointY[3] = sy;
    gMergePolyPoint3Set = true;
  } else {
    gPointX[6] = sx;
    gPointY[6] = sy;
    gMergePolyPoint6Set = true;
  }
}

void Wandende(double& px, double& py, const TCrossing& i1, const TCrossing& i2, double& qx,
              double& qy, double g1x, double g1y, double g2x, double g2y, bool bevelAllowed) {
  Wandende(px, py, i1, i2, qx, qy, g1x, g1y, g2x, g2y, bevelAllowed,
           [](double x1, double y1, double x2, double y2, int16_t style) {
             AddWallLineAt(x1, y1, x2, y2, style, gMergeStepStamp[0], gMergeStepStamp[1]);
           });
}

void Wandende(double& px, double& py, double i1x, double i1y, double i2x, double i2y, double& qx,
              double& qy, double g1x, double g1y, double g2x, double g2y, bool bevelAllowed) {
  Wandende(px, py, TCrossing{true, i1x, i1y}, TCrossing{true, i2x, i2y}, qx, qy, g1x, g1y, g2x, g2y,
           bevelAllowed);
}

TWallCut CutWallPiece(double l1x, double l1y, double l2x, double l2y, double sx, double sy,
                      double tx, double ty) {
  TWallCut cut;
  const bool sAtL1 = sx == l1x && sy == l1y, sAtL2 = sx == l2x && sy == l2y;
  const bool tAtL1 = tx == l1x && ty == l1y, tAtL2 = tx == l2x && ty == l2y;
  if ((sAtL1 && tAtL2) || (sAtL2 && tAtL1)) return cut;  // the whole line: nothing changes
  cut.changed = true;
  // near is the end of the piece nearer to L1, far the other.
  const bool sNearer = Distance(l1x, l1y, sx, sy) < Distance(l1x, l1y, tx, ty);
  const double nx = sNearer ? sx : tx, ny = sNearer ? sy : ty;
  const double fx = sNearer ? tx : sx, fy = sNearer ? ty : sy;
  const bool nearAtL1 = sNearer ? sAtL1 : tAtL1;
  const bool farAtL2 = sNearer ? tAtL2 : sAtL2;
  if (nearAtL1) {
    cut.x1 = fx, cut.y1 = fy, cut.x2 = l2x, cut.y2 = l2y;
    return cut;
  }
  cut.x1 = l1x, cut.y1 = l1y, cut.x2 = nx, cut.y2 = ny;
  if (!farAtL2) {
    cut.added = true;
    cut.ax1 = fx, cut.ay1 = fy, cut.ax2 = l2x, cut.ay2 = l2y;
  }
  return cut;
}

void Wandsegmentloeschen(int32_t c, double sx, double sy, double tx, double ty) {
  TTraceScope trace("Wandsegmentloeschen");
  double l1x = 0, l1y = 0, l2x = 0, l2y = 0;
  GetLinePoints(c, l1x, l1y, l2x, l2y);
  const int32_t savedColour = gCurrentColour;
  const uint8_t savedPen = gCurrentPen;
  const int16_t savedStyle = gCurrentLineStyle;
  SetMergeTrace("89");
  GetObjectColour(c, gCurrentColour);
  gCurrentPen = GetPen(c);
  gCurrentLineStyle = GetLineStyle(c);
  SetMergeTrace("90");
  const int32_t savedCount = gObjectCount;
  const int8_t created = GetCreatedStep(c), deleted = GetDeletedStep(c);
  const uint8_t savedLayer = gCurrentLayer;
  gCurrentSubLayer = GetSubLayer(c);
  gCurrentLayer = GetLayer(c);
  const TWallCut cut = CutWallPiece(l1x, l1y, l2x, l2y, sx, sy, tx, ty);
  int32_t added = 0;
  if (cut.changed) {
    SetLinePoints(c, cut.x1, cut.y1, cut.x2, cut.y2);
    if (cut.added) {
      gObjectCount = c;  // the second piece goes in directly behind the line
      if (AddWallLineAt(cut.ax1, cut.ay1, cut.ax2, cut.ay2, gCurrentLineStyle, created, deleted))
        added = 1;
    }
  }
  gCurrentLayer = savedLayer;
  gCurrentColour = savedColour;
  gCurrentPen = savedPen;
  gCurrentLineStyle = savedStyle;
  gObjectCount = savedCount + added;
}
