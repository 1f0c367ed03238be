// Tracking of the construction tools: the move handlers snap the pointer into
// the slot of the expected point, bend point 2 so that the result passes
// through the base point, and show the result under the pointer; the
// painters draw the figure of a phase again from the stored inputs and the
// figure position, which erases it. The point-2 figure also leaves the feet,
// offsets, tangent point, division and working radii that the click that
// creates the result uses.
#include <algorithm>
#include <cmath>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/trig.h"
#include "kernel/viewcoords.h"
#include "kernel/auxlines.h"
#include "platform/numbers.h"
#include "settings/numberinput.h"
#include "state/drawingmodes.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/constructiontool.h"
#include "tools/constructiontool_internal.h"
#include "tools/snap.h"
#include "tools/toolcontrols.h"
#include "tools/toolsurface.h"

using linetool::TFigure;

namespace construction {

// Both coordinates must be -1 for the figure to count as absent; a position such as (-1, 5) is
// still a shown figure.
bool FigureShown() { return !(gCrosshairX == -1.0 && gCrosshairY == -1.0); }

bool InfiniteGuides() { return gGuideLineKind == 1; }

namespace {

bool GuideMode(int mode) { return mode == kModeGuideCentre || mode == kModeGuideCentreSegments; }

double Px(double wx) { return WorldToPixelX(wx); }
double Py(double wy) { return WorldToPixelY(wy); }

// Draws the idle preview line of modes 803 and 804 in the colour chosen for
// drawing objects.
void ShowIdleLine() {
  if (!gState.idleLine) return;
  // The figure colour is shared by the tool painters, so it is put back after the line is drawn.
  const uint32_t saved = gToolFigureColour;
  gToolFigureColour = ObjectPreviewColour(gObjectColourChoice);
  TFigure f;
  f.Line(gState.idle3.x, gState.idle3.y, gState.idle4.x, gState.idle4.y);
  linetool::ShowFigure(f);
  gToolFigureColour = saved;
}

// The segment A-E of phases 3 and 4 with the crosshair at E; the length is
// that of the pointer position Q from A, the direction the one chosen.
void ShowSegment(double qx, double qy) {
  // The length comes from Q and the direction from gState.chosen, so a repeat with the same Q
  // covers the old segment only while chosen is unchanged. With A (100, 100), Q (103, 104) and
  // chosen 0, the length is 5 and E is (105, 100). The sine is subtracted because pixel y grows
  // downwards.
  const double ax = gState.segStart.x, ay = gState.segStart.y;
  const double l = std::hypot(qx - ax, qy - ay);
  const double ex = ax + l * CosDeg(gState.chosen), ey = ay - l * SinDeg(gState.chosen);
  DrawCrosshairAt(ex, ey);
  TFigure f;
  f.Line(ax, ay, ex, ey);
  linetool::ShowFigure(f);
}

// The bisector modes pass through both phase 3 and phase 4; the two guide parallel modes have a
// segment in phase 3 only.
bool SegmentPhaseMode(int phase) {
  const int m = gDrawingMode;
  if (m == kModeBisector || m == kModeGuideBisector) return true;
  return phase == 3 && (m == kModeGuideParallel || m == kModeGuideParallelAtDistance);
}

}  // namespace

int CentreLineCount() {
  const double v = GuideMode(gDrawingMode) ? gGuideCount
                                           : gConstructionCount;
  // A value that is not finite is caught before rounding and gives one line. Others are rounded
  // first and then held within 1 to 99, so 0.2 gives 1 and 150 gives 99.
  if (!std::isfinite(v)) return 1;
  return static_cast<int>(std::clamp<double>(platform::Round(v), 1.0, 99.0));
}

double CentreLineRatio() {
  const int n = CentreLineCount();
  // Several lines divide the distance evenly and ignore the panel's ratio: 3 lines give 25, which
  // puts them at 25, 50 and 75 percent. Only a single line uses the ratio typed in the panel.
  if (n >= 2) return 100.0 / (n + 1);
  return GuideMode(gDrawingMode) ? gGuideDivision : gConstructionDivision;
}

void ConstrainSecondPoint(double& px, double& py) {
  const double wx = PixelToWorldX(px), wy = PixelToWorldY(py);
  switch (gDrawingMode) {
    case kModePerpendicular:
    case kModeGuidePerpendicular:
    case kModeGuideCentreSegments:
    case kModeCentreLinesStep2: {
      double fx = 0.0, fy = 0.0;
      PerpendicularFoot(fx, fy, gState.ref1.x, gState.ref1.y, gState.ref2.x, gState.ref2.y, wx, wy);
      // The foot and the base both lie on the reference line, so shifting point 2 by their
      // difference carries the foot onto the base and keeps the distance from the line. The
      // division by gZoom turns world units into pixels: a foot 20 units past the base at zoom 2
      // moves the point back by 10 pixels.
      px -= (fx - gState.base.x) / gZoom;
      py -= (fy - gState.base.y) / gZoom;
      break;
    }
    case kModeAngle:
    case kModeGuideAngle: {
      const float s =
          UnrotatedSegmentAngle(gState.ref1.x, gState.ref1.y, gState.ref2.x, gState.ref2.y);
      const float b = static_cast<float>(
          s + (gDrawingMode == kModeAngle ? gConstructionAngle : gGuideAngle));
      double ix = 0.0, iy = 0.0;
      // A direction parallel to the reference line meets it nowhere: point 2 stays.
      if (TryIntersectLines(ix, iy, wx, wy, wx + 100.0 * CosDeg(b), wy - 100.0 * SinDeg(b),
                            gState.ref1.x, gState.ref1.y, gState.ref2.x, gState.ref2.y)) {
        // Moving the angled line along the reference line moves their crossing by the same amount,
        // so this shift brings the crossing to the base point.
        px -= (ix - gState.base.x) / gZoom;
        py -= (iy - gState.base.y) / gZoom;
      }
      break;
    }
    default:
      break;
  }
}

// Besides describing the figure, this overwrites the results in gState, also when it is called
// only to erase. The last call must therefore be the one for the current point 2.
void SecondPointFigure(double wx, double wy, TFigure& f) {
  const int mode = gDrawingMode;
  const double px = Px(wx), py = Py(wy);
  TState& st = gState;
  switch (mode) {
    case kModePerpendicular:
    case kModeGuidePerpendicular:
    case kModeGuideCentreSegments:
    case kModeCentreLinesStep2: {
      PerpendicularFoot(st.foot.x, st.foot.y, st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y, wx, wy);
      st.footValid = true;
      // The count and the pixel offset come from the centre-line case below, run while the
      // division was being chosen. A count of 3 with offset (20, 0) draws the perpendicular at
      // shifts of 0, 20 and 40 pixels.
      const bool several = mode == kModeGuideCentreSegments || mode == kModeCentreLinesStep2;
      const int n = several ? st.count : 1;
      for (int k = 0; k < n; ++k)
        f.Line(px + k * st.offset.x, py + k * st.offset.y, Px(st.foot.x) + k * st.offset.x,
               Py(st.foot.y) + k * st.offset.y);
      break;
    }
    case kModeAngle:
    case kModeGuideAngle: {
      const float s = UnrotatedSegmentAngle(st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y);
      const float b = static_cast<float>(s + (mode == kModeAngle ? gConstructionAngle : gGuideAngle));
      st.footValid = TryIntersectLines(st.foot.x, st.foot.y, wx, wy, wx + 100.0 * CosDeg(b),
                                       wy - 100.0 * SinDeg(b), st.ref1.x, st.ref1.y, st.ref2.x,
                                       st.ref2.y);
      // When the direction is parallel to the reference line there is no crossing; footValid stays
      // false and nothing is drawn.
      if (st.footValid) f.Line(px, py, Px(st.foot.x), Py(st.foot.y));
      break;
    }
    case kModeGuideCentre:
    case kModeCentreLines: {
      const double p1x = Px(st.click1.x), p1y = Py(st.click1.y);
      st.segment = UnrotatedSegmentAngle(p1x, p1y, px, py);
      st.count = CentreLineCount();
      st.ratio = CentreLineRatio();
      // With a single line the loop never reaches k == 2, so the offset must be cleared here or
      // the one from an earlier division would remain.
      st.offset = {};
      f.Line(p1x, p1y, px, py);
      int width = 0, height = 0;
      DrawingAreaExtent(width, height);
      const float across = st.segment + 90.0f;
      double d1x = 0.0, d1y = 0.0;
      for (int k = 1; k <= st.count; ++k) {
        // Each division point from its index, so that none drifts.
        const double t = k * st.ratio / 100.0;
        // For points at x = 0 and x = 400 with count 3 and ratio 25, the division points fall at
        // 100, 200 and 300, and the offset becomes 100.
        const double dx = p1x + t * (px - p1x), dy = p1y + t * (py - p1y);
        if (k == 1) d1x = dx, d1y = dy;
        if (k == 2) st.offset = {dx - d1x, dy - d1y};
        double x1 = dx, y1 = dy, x2 = dx + 100.0 * CosDeg(across), y2 = dy - 100.0 * SinDeg(across);
        // Without a drawing area extent the line stays 100 pixels long, starting at the division
        // point.
        if (width > 0 && height > 0) ClipSegmentAtRectEdges(x1, y1, 0, 0, width, height, x2, y2);
        f.Line(x1, y1, x2, y2);
      }
      break;
    }
    case kModeParallel:
    case kModeGuideParallel:
    case kModeGuideParallelAtDistance:
    case kModeParallelAtDistance: {
      PerpendicularFoot(st.foot.x, st.foot.y, st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y, wx, wy);
      st.footValid = true;
      // The ends of the reference line are kept relative to the foot, so adding them to point 2
      // gives a parallel of equal length. For a reference from (0, 0) to (100, 0) and point 2 at
      // (30, 40), d1 is (-30, 0), d2 is (70, 0), and the parallel runs from (0, 40) to (100, 40).
      st.d1 = {st.ref1.x - st.foot.x, st.ref1.y - st.foot.y};
      st.d2 = {st.ref2.x - st.foot.x, st.ref2.y - st.foot.y};
      f.Line(Px(wx + st.d1.x), Py(wy + st.d1.y), Px(wx + st.d2.x), Py(wy + st.d2.y));
      break;
    }
    case kModeParallelogram: {
      PerpendicularFoot(st.foot.x, st.foot.y, st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y, wx, wy);
      st.footValid = true;
      const double vx = st.ref2.x - st.ref1.x, vy = st.ref2.y - st.ref1.y;
      // Three sides are drawn, from one end of the reference line through point 2 to the other
      // end; the reference line itself is the fourth.
      f.polylines.push_back({{Px(st.ref1.x), px, Px(wx + vx), Px(st.ref2.x)},
                             {Py(st.ref1.y), py, Py(wy + vy), Py(st.ref2.y)}});
      break;
    }
    case kModeTangentToCircle: {
      // Inside the circle or on it there is no tangent.
      double tx = std::nan(""), ty = std::nan("");
      gFirstPickX = st.click1.x;
      gFirstPickY = st.click1.y;
      TangentPointsFromPoint(tx, ty, st.centre.x, st.centre.y, st.radius1, wx, wy);
      // The coordinates start as NaN, so a finite pair shows that a tangent point was found.
      // Otherwise st.tangent keeps its earlier value and must be read only together with
      // tangentValid.
      st.tangentValid = std::isfinite(tx) && std::isfinite(ty);
      if (st.tangentValid) {
        st.tangent = {tx, ty};
        f.Line(px, py, Px(tx), Py(ty));
      }
      break;
    }
    case kModeConcentric:
    case kModeConcentricAtDistance:
    case kModeGuideConcentric:
    case kModeGuideConcentricAtDistance: {
      double d = std::hypot(wx - st.centre.x, wy - st.centre.y);
      // With radii 50 and 30 and the pointer 60 from the centre, delta is -10 and the new radii
      // are 60 and 40. At distance 10, delta would be 40 and the second radius negative, so delta
      // is limited to 30 and the radii become 20 and 0.
      double delta = st.radius1 - d;
      // Both radii change by the same offset; the second never below 0.
      if (st.radius2 - delta < 0.0) {
        delta = st.radius2;
        d = st.radius1 - st.radius2;
      }
      st.work1 = d;
      st.work2 = st.radius2 - delta;
      f.arcs.push_back({Px(st.centre.x), Py(st.centre.y), st.work1 / gZoom, st.work2 / gZoom,
                        st.start, st.end, st.rotation});
      break;
    }
    default:
      break;
  }
}

void SegmentEnd(double ax, double ay, float direction, double qx, double qy, double& ex,
                double& ey) {
  const double l = std::hypot(qx - ax, qy - ay);
  const float alpha = UnrotatedSegmentAngle(ax, ay, qx, qy);
  // The segment flips to the opposite direction when the pointer lies more than a quarter turn
  // away. The upper limit handles the wrap at 360: direction 10 and pointer angle 350 differ by
  // 340, which is really 20 degrees, so the direction stays. Direction 30 and angle 200 differ by
  // 170 and give 210.
  const float diff = std::fabs(alpha - direction);
  gState.chosen = (diff > 90.0f && diff < 270.0f) ? direction + 180.0f : direction;
  ex = ax + l * CosDeg(gState.chosen);
  ey = ay - l * SinDeg(gState.chosen);
}

}  // namespace construction

using namespace construction;

void DrawConstructionIdleFigure() {
  if (!FigureShown()) return;
  DrawCrosshairAt(gCrosshairX, gCrosshairY);
  ShowIdleLine();
}

void DrawConstructionPreview() {
  if (!FigureShown()) return;
  const double wx = gCrosshairX, wy = gCrosshairY;
  DrawCrosshairAt(WorldToPixelX(wx), WorldToPixelY(wy));
  TFigure f;
  // The figure is computed anew instead of being stored, so it matches the one on the screen only
  // while the inputs it reads are the same as when that was drawn.
  construction::SecondPointFigure(wx, wy, f);
  linetool::ShowFigure(f);
}

void DrawConstructionThirdPointFigure() {
  if (FigureShown() && SegmentPhaseMode(3)) ShowSegment(gCrosshairX, gCrosshairY);
}

void DrawConstructionFourthPointFigure() {
  if (FigureShown() && SegmentPhaseMode(4)) ShowSegment(gCrosshairX, gCrosshairY);
}

void ConstructionToolMouseMove(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  if (!gPointTyped) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  // The old figure is erased before idleLine is cleared and the preview ends are replaced, since
  // the painter reads them.
  DrawConstructionIdleFigure();
  ForgetToolFigure();
  gState.idleLine = false;
  if (!ConfineToolPointer(X, Y)) {
    ShowToolCoordinates();
    return;
  }
  if ((mode == kModeGuidePerpendicular || mode == kModeGuideAngle) && InfiniteGuides()) {
    const double wx = PixelToWorldX(gPoint1X), wy = PixelToWorldY(gPoint1Y);
    int32_t object = 0;
    gCurrentObject = 0;
    PickSegmentAt(X, Y, 1, object);
    gCurrentObject = object;
    if (object > 0) {
      TPointD r1, r2, b;
      GetLinePoints(object, r1.x, r1.y, r2.x, r2.y);
      ExtendAuxiliaryLineToView(object, r1.x, r1.y, r2.x, r2.y);
      PerpendicularFoot(b.x, b.y, r1.x, r1.y, r2.x, r2.y, wx, wy);
      // The marker is toggled once at its old position and once at the new one, so the reference
      // point may change only between the two calls.
      Host().ToggleReferencePointMarker();
      gReferencePointX = b.x / gZoom;
      gReferencePointY = b.y / gZoom;
      Host().ToggleReferencePointMarker();
      const float s = UnrotatedSegmentAngle(r1.x, r1.y, r2.x, r2.y);
      const float a = static_cast<float>(mode == kModeGuidePerpendicular ? s + 90.0f : s + gGuideAngle);
      TPointD p3{WorldToPixelX(b.x), WorldToPixelY(b.y)};
      TPointD p4{p3.x + 100.0 * CosDeg(a), p3.y - 100.0 * SinDeg(a)};
      int width = 0, height = 0;
      DrawingAreaExtent(width, height);
      if (width > 0 && height > 0) ClipSegmentAtRectEdges(p3.x, p3.y, 0, 0, width, height, p4.x, p4.y);
      gState.idle3 = p3;
      gState.idle4 = p4;
      gState.idleLine = true;
    }
  }
  DrawCrosshairAt(gPoint1X, gPoint1Y);
  ShowIdleLine();
  // The idle figure's position is kept in pixels, unlike that of the point-2 figure, and is what
  // the next move uses to erase it.
  gCrosshairX = gPoint1X;
  gCrosshairY = gPoint1Y;
  ShowToolCoordinates();
}

void ConstructionToolTrackSecondPoint(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gPoint2X, gPoint2Y);
  // The constraint comes before click2 is taken, so that the stored world point, the crosshair and
  // the figure share the bent position.
  ConstrainSecondPoint(gPoint2X, gPoint2Y);
  gState.click2 = {PixelToWorldX(gPoint2X), PixelToWorldY(gPoint2Y)};
  // This erases at the old figure position, which is replaced only at the end. It also fills
  // gState with results for the old point; the second computation below replaces them with those
  // of the new one.
  DrawConstructionPreview();
  ConfineToolPointer(X, Y);  // a track handler goes on outside as well
  DrawCrosshairAt(gPoint2X, gPoint2Y);
  TFigure f;
  construction::SecondPointFigure(gState.click2.x, gState.click2.y, f);
  linetool::ShowFigure(f);
  gState.tracked = true;
  ShowToolCoordinates();
  gCrosshairX = gState.click2.x;
  gCrosshairY = gState.click2.y;
}

namespace {

void TrackSegment(int phase, int X, int Y, double& slotX, double& slotY) {
  if (!gPointTyped) SnapPoint(X, Y, slotX, slotY);
  // The pointer position is copied because the slot is later overwritten with the segment's end
  // point.
  const double qx = slotX, qy = slotY;
  // The old segment must be erased before SegmentEnd replaces the chosen direction, or the redrawn
  // segment could point the other way and leave the old one standing.
  if (phase == 3)
    DrawConstructionThirdPointFigure();
  else
    DrawConstructionFourthPointFigure();
  ConfineToolPointer(X, Y);
  if (!SegmentPhaseMode(phase)) return;
  double ex = 0.0, ey = 0.0;
  SegmentEnd(gState.segStart.x, gState.segStart.y, gState.direction, qx, qy, ex, ey);
  slotX = ex;
  slotY = ey;
  ShowSegment(qx, qy);
  ShowToolCoordinates();
  // The figure position is the pointer Q, not the end point in the slot; the painters derive the
  // end point from it again.
  gCrosshairX = qx;
  gCrosshairY = qy;
}

}  // namespace

void ConstructionToolTrackThirdPoint(QObject*, int X, int Y) {
  TrackSegment(3, X, Y, gPoint3X, gPoint3Y);
}

void ConstructionToolTrackFourthPoint(QObject*, int X, int Y) {
  TrackSegment(4, X, Y, gPoint4X, gPoint4Y);
}
