// The modify and construction operations on two picked objects: trimming
// and extending lines, rounding ("Abrunden") and chamfering ("Befasen") two
// lines, trimming lines at arcs and curves and arcs at each other or at a
// line; the tangent line and tangent arc of two circles, the arc of a
// polyline bulge, and the factor that gives a polygon a wanted area.
//
// Everything works in world coordinates. Direction angles are those of
// SegmentAngleUnrotated; the point at distance d from S in direction a is
// S + d (cos a, -sin a), since y grows downwards.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/spatialindex.h"
#include "kernel/editing.h"
#include "kernel/viewcoords.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/messages.h"
#include "kernel/trig.h"
#include "state/settings.h"
#include "state/snap.h"

namespace {

struct TTrimPoint {
  double x = 0.0;
  double y = 0.0;
};

double TrimPointDistance(const TTrimPoint& a, const TTrimPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

float Direction(const TTrimPoint& from, const TTrimPoint& to) {
  float a = 0.0f;
  SegmentAngleUnrotated(a, from.x, from.y, to.x, to.y);
  return a;
}

TTrimPoint Along(const TTrimPoint& s, double d, double angle) {
  return {s.x + d * CosDeg(static_cast<float>(angle)), s.y - d * SinDeg(static_cast<float>(angle))};
}

struct TLinePoints {
  TTrimPoint p1, p2;
};

TLinePoints TrimLineOf(int32_t i) {
  TLinePoints l;
  GetLinePoints(i, l.p1.x, l.p1.y, l.p2.x, l.p2.y);
  return l;
}

bool StrictlyBetween(double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); }

// The pick-side rule: the part of the line on the side of the click is kept.
// The line becomes P1-C when the click lies strictly between C and P1 in x or
// in y, otherwise C-P2; keptEnd is the end that stays.
TLinePoints CutAt(const TLinePoints& l, const TTrimPoint& c, const TTrimPoint& click,
                  TTrimPoint* keptEnd) {
  if (StrictlyBetween(click.x, c.x, l.p1.x) || StrictlyBetween(click.y, c.y, l.p1.y)) {
    if (keptEnd) *keptEnd = l.p1;
    return {l.p1, c};
  }
  if (keptEnd) *keptEnd = l.p2;
  return {c, l.p2};
}

void SetLine(int32_t i, const TLinePoints& l) { SetLinePoints(i, l.p1.x, l.p1.y, l.p2.x, l.p2.y); }

TTrimPoint FirstPick() { return {gFirstPickX, gFirstPickY}; }
TTrimPoint SecondPick() { return {gSecondPickX, gSecondPickY}; }

// The undo copy of the two picked objects: both are selected for the copy and
// deselected again; the copy renumbers gCurrentObject and gSecondObject.
void CopyBothForUndo() {
  gSelected[gCurrentObject] = 1;
  gSelected[gSecondObject] = 1;
  CopySelectionForUndo();
  gSelected[gCurrentObject] = 0;
  gSelected[gSecondObject] = 0;
}

// The intersection of the two picked lines; false after the message for
// parallel lines.
bool IntersectPickedLines(const TLinePoints& a, const TLinePoints& b, TTrimPoint& s) {
  if (TryIntersectLines(s.x, s.y, a.p1.x, a.p1.y, a.p2.x, a.p2.y, b.p1.x, b.p1.y, b.p2.x, b.p2.y))
    return true;
  platform::ShowMessage(platform::MsgType::Error, gMsgParallelLines, platform::MsgButtons::Ok);
  return false;
}

// Creates an object directly behind object `after` in the drawing order with
// the given creator, stamps and draws it; with "Eigenschaften übernehmen" it
// takes the colour, pen and line style of object `source`.
template <typename Create>
void InsertBehind(int32_t after, int32_t source, Create&& create) {
  const int32_t savedColour = gCurrentColour;
  const uint8_t savedPen = gCurrentPen;
  const int16_t savedStyle = gCurrentLineStyle;
  if (gAdoptProperties) {
    GetObjectColour(source, gCurrentColour);
    gCurrentPen = GetPen(source);
    gCurrentLineStyle = GetLineStyle(source);
  }
  const int32_t count = gObjectCount;
  gObjectCount = after;
  const bool created = create();
  gObjectCount = created ? count + 1 : count;
  gCurrentColour = savedColour;
  gCurrentPen = savedPen;
  gCurrentLineStyle = savedStyle;
  if (!created) return;
  // The second picked object moves up when it lay behind the insertion.
  if (gSecondObject > after) ++gSecondObject;
  StampNewObject(after + 1);
  Host().objektzeichnen(after + 1, 1);
}


// The line's cut at the crossing nearer the first click (the second when both
// are equally near).
TTrimPoint NearerCrossing() {
  const TTrimPoint c1{gIntersectionPoint1X, gIntersectionPoint1Y};
  const TTrimPoint c2{gIntersectionPoint2X, gIntersectionPoint2Y};
  if (gIntersectionCount < 2) return c1;
  return TrimPointDistance(c1, FirstPick()) < TrimPointDistance(c2, FirstPick()) ? c1 : c2;
}

// The angles of the two crossings and of the click about the centre of arc i,
// measured in the arc's own turned frame.
void CrossingAngles(int32_t i, const TTrimPoint& click, float& a1, float& a2, float& a3) {
  double cx = 0, cy = 0, r1 = 0, r2 = 0;
  float start = 0, end = 0, rotation = 0;
  GetArcData(i, cx, cy, r1, r2, start, end, rotation);
  const float saved = gCoordinateRotation;
  gCoordinateRotation = rotation;
  SegmentAngle(a1, cx, cy, gIntersectionPoint1X, gIntersectionPoint1Y);
  SegmentAngle(a2, cx, cy, gIntersectionPoint2X, gIntersectionPoint2Y);
  SegmentAngle(a3, cx, cy, click.x, click.y);
  gCoordinateRotation = saved;
}

// Keeps the part of arc i between the crossing angles a1 and a2 that holds
// the click angle a3. The part runs counter-clockwise from a1 to a2 or from
// a2 to a1, also when it passes through 0 degrees.
void KeepArcPart(int32_t i, float a1, float a2, float a3) {
  float rotation = 0;
  GetArcRotation(i, rotation);
  const float span = a2 >= a1 ? a2 - a1 : a2 - a1 + 360.0f;  // from a1 round to a2
  float offset = a3 - a1;
  if (offset < 0) offset += 360.0f;
  if (offset > 0 && offset < span) {
    SetArcAngles(i, a1, a1 + span, rotation);
  } else {
    SetArcAngles(i, a2, a2 + (360.0f - span), rotation);
  }
}

bool IsCircle(int32_t i, TTrimPoint& centre, double& radius) {
  if (GetObjectKind(i) != kKindArc) return false;
  double r2 = 0;
  float start = 0, end = 0, rotation = 0;
  GetArcData(i, centre.x, centre.y, radius, r2, start, end, rotation);
  return radius == r2 && radius > 0;
}

// Appends a line (world points) in gCurrentColour in a new undo step, stamped and drawn.
void AppendLine(const TTrimPoint& a, const TTrimPoint& b) {
  BeginUndoStep();
  if (!AddLine(gCurrentColour, WorldToPixelX(a.x), WorldToPixelY(a.y), WorldToPixelX(b.x), WorldToPixelY(b.y))) return;
  StampNewObject(gObjectCount);
  Host().objektzeichnen(gObjectCount, 1);
}

// The circle through three points: false for collinear or coinciding points.
bool CircleThrough(const TTrimPoint& p1, const TTrimPoint& p2, const TTrimPoint& p3,
                   TTrimPoint& centre, double& radius) {
  const double ax = p2.x - p1.x, ay = p2.y - p1.y, bx = p3.x - p1.x, by = p3.y - p1.y;
  const double d = 2.0 * (ax * by - ay * bx);
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  if (!(la > 0) || !(lb > 0) || !(std::fabs(d) > 1e-12 * la * lb)) return false;
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
  centre = {p1.x + (by * a2 - ay * b2) / d, p1.y + (ax * b2 - bx * a2) / d};
  radius = TrimPointDistance(centre, p1);
  return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(radius);
}

}  // namespace

// ---------------------------------------------------------------------------
// Trimming lines, fillets and chamfers

void TrimLines() {
  const TLinePoints first = TrimLineOf(gCurrentObject);
  const TLinePoints second = TrimLineOf(gSecondObject);
  TTrimPoint s;
  if (!IntersectPickedLines(first, second, s)) return;
  // "Mehrere Linien trimmen": the tool has copied all collected lines at once.
  if (gModifyMultiple == 0) CopyBothForUndo();
  SetLine(gCurrentObject, CutAt(first, s, FirstPick(), nullptr));
  if (gTrimBoth == 1) SetLine(gSecondObject, CutAt(second, s, SecondPick(), nullptr));
}

namespace {

// The corner the two picked lines make: their intersection s, the ends pa
// and pb that the picks keep, and the directions a1 and a2 from s towards
// them; false when the lines do not meet.
struct TPickedCorner {
  TTrimPoint s, pa, pb;
  float a1 = 0, a2 = 0;
};

bool PickedCorner(TPickedCorner& k) {
  const TLinePoints first = TrimLineOf(gCurrentObject);
  const TLinePoints second = TrimLineOf(gSecondObject);
  if (!IntersectPickedLines(first, second, k.s)) return false;
  gIntersectionX = k.s.x;
  gIntersectionY = k.s.y;
  CutAt(first, k.s, FirstPick(), &k.pa);
  CutAt(second, k.s, SecondPick(), &k.pb);
  k.a1 = Direction(k.s, k.pa);
  k.a2 = Direction(k.s, k.pb);
  return true;
}

}  // namespace

void FilletLines() {
  const double R = gFilletRadius;
  TPickedCorner k;
  if (!PickedCorner(k)) return;
  const TTrimPoint s = k.s, pa = k.pa, pb = k.pb;
  const float a1 = k.a1, a2 = k.a2;
  float a3 = (a1 + a2) * 0.5f;
  if (std::fabs(a1 - a2) > 180.0f) a3 += 180.0f;
  if (a3 > 360.0f) a3 -= 360.0f;
  const float delta = std::fabs(a1 - a3);
  const double sinDelta = SinDeg(delta);
  const double dc = std::fabs(R / sinDelta);
  const double dt = std::fabs(R * SinDeg(90.0f - delta) / sinDelta);
  // A kept end at the intersection itself gives the lines no angle to round.
  if (!std::isfinite(dc) || !std::isfinite(dt)) return;
  const TTrimPoint t1 = Along(s, dt, a1);
  const TTrimPoint t2 = Along(s, dt, a2);
  const TTrimPoint m = Along(s, std::fabs(dc - R), a3);

  if (gFilletTrim == 0) {
    BeginUndoStep();
  } else {
    CopyBothForUndo();
  }
  if (gFilletTrim == 1 || gFilletTrim == 2) {
    SetLine(gCurrentObject, {pa, t1});
    Host().objektzeichnen(gCurrentObject, 1);
  }
  if (gFilletTrim == 2) {
    SetLine(gSecondObject, {pb, t2});
    Host().objektzeichnen(gSecondObject, 1);
  }
  InsertBehind(gCurrentObject, gCurrentObject,
               [&] { return AddArcThroughThreePoints(t1.x, t1.y, m.x, m.y, t2.x, t2.y); });
}

void ChamferLines() {
  const double L = gChamferLength;
  TPickedCorner k;
  if (!PickedCorner(k)) return;
  const TTrimPoint s = k.s, pa = k.pa, pb = k.pb;
  const float a1 = k.a1, a2 = k.a2;
  const float gamma = std::fabs(a1 - a2);
  gArcRotation = gamma;
  const double c = L / (2.0 * SinDeg(gamma / 2.0f));
  if (!std::isfinite(c)) return;
  const TTrimPoint p1 = Along(s, c, a1);
  const TTrimPoint p2 = Along(s, c, a2);

  if (gChamferTrim == 0) {
    BeginUndoStep();
  } else {
    CopyBothForUndo();
  }
  if (gChamferTrim == 1 || gChamferTrim == 2) SetLine(gCurrentObject, {pa, p1});
  if (gChamferTrim == 2) SetLine(gSecondObject, {pb, p2});
  Host().objektzeichnen(gCurrentObject, 1);
  Host().objektzeichnen(gSecondObject, 1);
  InsertBehind(gCurrentObject, gCurrentObject, [&] {
    return AddLine(gCurrentColour, WorldToPixelX(p1.x), WorldToPixelY(p1.y), WorldToPixelX(p2.x), WorldToPixelY(p2.y));
  });
}

// ---------------------------------------------------------------------------
// Trimming at arcs and curves, and arcs

void TrimLineAtArc() {
  IntersectLineWithArc(gCurrentObject, gSecondObject);
  if (gIntersectionCount < 1) return;
  const TTrimPoint c = NearerCrossing();
  CopyBothForUndo();
  SetLine(gCurrentObject, CutAt(TrimLineOf(gCurrentObject), c, FirstPick(), nullptr));
}

void TrimLineAtCurve() {
  IntersectLineWithCurve(gCurrentObject, gSecondObject);
  if (gIntersectionCount < 1) return;
  CopyBothForUndo();
  const TLinePoints line = TrimLineOf(gCurrentObject);
  if (gIntersectionCount == 2) {
    // A click between the two crossings (measured along the line through
    // them) keeps the piece between them.
    const TTrimPoint c1{gIntersectionPoint1X, gIntersectionPoint1Y};
    const TTrimPoint c2{gIntersectionPoint2X, gIntersectionPoint2Y};
    const TTrimPoint k = FirstPick();
    const double dx = c2.x - c1.x, dy = c2.y - c1.y;
    const double t = ((k.x - c1.x) * dx + (k.y - c1.y) * dy) / (dx * dx + dy * dy);
    if (t >= 0.0 && t <= 1.0) {
      SetLine(gCurrentObject, {c1, c2});
      return;
    }
  }
  SetLine(gCurrentObject, CutAt(line, NearerCrossing(), FirstPick(), nullptr));
}

void TrimArcs() {
  IntersectArcs(gCurrentObject, gSecondObject);
  TTrimPoint centre;
  double radius = 0;
  if (gIntersectionCount != 2 || !IsCircle(gCurrentObject, centre, radius) ||
      !IsCircle(gSecondObject, centre, radius))
    return;
  CopyBothForUndo();
  float a1 = 0, a2 = 0, a3 = 0;
  CrossingAngles(gCurrentObject, FirstPick(), a1, a2, a3);
  KeepArcPart(gCurrentObject, a1, a2, a3);
  if (gArcTrimBoth == 1) {
    CrossingAngles(gSecondObject, SecondPick(), a1, a2, a3);
    KeepArcPart(gSecondObject, a1, a2, a3);
  }
}

void TrimArcAtLine() {
  IntersectLineWithArc(gSecondObject, gCurrentObject);
  if (gIntersectionCount != 2) return;
  CopyBothForUndo();
  float a1 = 0, a2 = 0, a3 = 0;
  CrossingAngles(gCurrentObject, FirstPick(), a1, a2, a3);
  KeepArcPart(gCurrentObject, a1, a2, a3);
}

void RotateSelectionOntoLine(double kx, double ky) {
  NoteSelectionEdited();
  const TLinePoints first = TrimLineOf(gCurrentObject);
  const TLinePoints second = TrimLineOf(gSecondObject);
  TTrimPoint s;
  if (!TryIntersectLines(s.x, s.y, first.p1.x, first.p1.y, first.p2.x, first.p2.y, second.p1.x,
                         second.p1.y, second.p2.x, second.p2.y))
    return;
  const TTrimPoint q =
      TrimPointDistance(first.p1, s) > TrimPointDistance(first.p2, s) ? first.p1 : first.p2;
  const float a1 = Direction(s, q);
  TTrimPoint f;
  PerpendicularFoot(f.x, f.y, second.p1.x, second.p1.y, second.p2.x, second.p2.y, kx, ky);
  const float a2 = Direction(s, f);
  CopySelectionForUndo();
  RotateSelection(false, s.x, s.y, static_cast<double>(a2) - a1);
  if (gSingleObjectMode == 1) {
    ComputeCurrentObjectExtents();
  } else {
    ComputeSelectionExtents();
  }
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  Host().pfeilaktiv();
}

// ---------------------------------------------------------------------------
// Tangents, bulges and the area factor

void AddTangentsToTwoCircles() {
  TTrimPoint cA, cB;
  double rA = 0, rB = 0;
  if (!IsCircle(gCurrentObject, cA, rA) || !IsCircle(gSecondObject, cB, rB)) return;
  const double e = TrimPointDistance(cA, cB);
  // One circle inside the other has no common tangent; circles that touch or
  // overlap have no crossing tangents to build from.
  if (std::fabs(rA - rB) > e || e <= rA + rB) return;

  const TTrimPoint firstClick = FirstPick();
  const float theta = Direction(cA, cB);
  const TTrimPoint pA = Along(cA, rA, theta);
  const TTrimPoint pB = Along(cB, rB, theta + 180.0f);
  const double k = TrimPointDistance(pA, pB) / (rA + rB);
  const TTrimPoint x = Along(pA, rA * k, theta);

  TTrimPoint tA{std::nan(""), 0}, tB{std::nan(""), 0};
  TangentPointsFromPoint(tA.x, tA.y, cA.x, cA.y, rA, x.x, x.y);
  gFirstPickX = gSecondPickX;
  gFirstPickY = gSecondPickY;
  TangentPointsFromPoint(tB.x, tB.y, cB.x, cB.y, rB, x.x, x.y);
  if (!std::isfinite(tA.x) || !std::isfinite(tB.x)) return;

  const float n = std::fabs(Direction(x, tA) - Direction(x, tB));
  if (n < 1.0f || (n > 179.0f && n < 181.0f) || (n > 359.0f && n < 361.0f)) {
    AppendLine(tA, tB);
    return;
  }
  // The outer tangent on the side of the first click: the touching points
  // lie in the same direction from both centres.
  const bool swapped = rB < rA;
  const TTrimPoint& small = swapped ? cB : cA;
  const TTrimPoint& large = swapped ? cA : cB;
  const double rSmall = swapped ? rB : rA;
  const double rLarge = swapped ? rA : rB;
  const float thetaS = Direction(small, large);
  const float alpha = static_cast<float>(std::asin(std::fabs(rLarge - rSmall) / e) * 180.0 / std::numbers::pi);
  const float dir1 = thetaS + 90.0f + alpha;
  const float dir2 = thetaS - 90.0f - alpha;
  const TTrimPoint s1 = Along(small, rSmall, dir1), l1 = Along(large, rLarge, dir1);
  const TTrimPoint s2 = Along(small, rSmall, dir2), l2 = Along(large, rLarge, dir2);
  // The touching points on the circle picked first.
  const TTrimPoint& touch1 = swapped ? l1 : s1;
  const TTrimPoint& touch2 = swapped ? l2 : s2;
  if (TrimPointDistance(touch1, firstClick) < TrimPointDistance(touch2, firstClick)) {
    AppendLine(s1, l1);
  } else {
    AppendLine(s2, l2);
  }
}

void AddTangentArcToTwoCircles() {
  TTrimPoint cA, cB;
  double rA = 0, rB = 0;
  if (!IsCircle(gCurrentObject, cA, rA) || !IsCircle(gSecondObject, cB, rB)) return;
  const double e = TrimPointDistance(cA, cB);
  if (std::fabs(rA - rB) > e) return;
  const float theta = Direction(cA, cB);
  const TTrimPoint pA = Along(cA, rA, theta);
  const TTrimPoint pB = Along(cB, rB, theta + 180.0f);
  const TTrimPoint m{(pA.x + pB.x) / 2, (pA.y + pB.y) / 2};
  const double r = TrimPointDistance(m, pA);
  const float a1 = Direction(m, pA);
  float a2 = Direction(m, pB);
  if (a2 < a1) a2 += 360.0f;
  AddArc(gCurrentColour, WorldToPixelX(m.x), WorldToPixelY(m.y), r / gZoom, r / gZoom, a1, a2, 0.0f);
}

void ArcFromBulge(double x1, double y1, double x2, double y2, double x3, double y3) {
  const TTrimPoint p1{x1, y1}, p2{x2, y2}, p3{x3, y3};
  TTrimPoint centre;
  double radius = 0;
  gPoint4X = (x1 + x2) / 2;
  gPoint4Y = (y1 + y2) / 2;
  if (!CircleThrough(p1, p2, p3, centre, radius)) return;
  gCircleCentreX = centre.x;
  gCircleCentreY = centre.y;
  gCircleRadius = radius;
  ArcAnglesThroughThreePoints(x1, y1, x2, y2, x3, y3);
  const float start = gArcStartAngle;
  float end = gArcRotation;  // the last slot holds the end angle
  if (start > end) end += 360.0f;
  // Bulges of half a circle and more are arcs like any other.
  if (end - start <= 0.0001f) return;
  if (gCadViewportTest) {
    const float middle = (start + end) / 2.0f;
    for (float a : {start, end, middle}) {
      const TTrimPoint p = Along(centre, radius, a);
      if (!gCadViewportTest(WorldToPixelX(p.x), WorldToPixelY(p.y))) return;
    }
  }
  AddArc(gCurrentColour, WorldToPixelX(centre.x), WorldToPixelY(centre.y), radius / gZoom, radius / gZoom,
         start, end, 0.0f);
}

void ComputeAreaScaleFactor(double& factor, double targetArea) {
  factor = 1.0;
  gSignedArea = 1;
  const double area = std::fabs(PolygonArea(gCurrentObject, gPointCount));
  gSignedArea = 0;
  if (!(area > 0.0) || !(targetArea >= 0.0)) return;
  const double f = std::sqrt(targetArea / area);
  if (std::isfinite(f)) factor = f;
}

void ResetTrimState() {
  gIntersectionCount = 0;
  gIntersectionPoint1X = gIntersectionPoint1Y = 0.0;
  gIntersectionPoint2X = gIntersectionPoint2Y = 0.0;
  gSecondPickX = gSecondPickY = 0.0;
  gCadViewportTest = nullptr;
}
