// The crosshair and the rubber bands of the architecture tool, and where an
// opening lies on its wall.
//
// Erase discipline: a figure is erased with the state that drew it (point,
// widths, thickness, side, faces, the kept niche depth), then the state
// changes, then the new figure is drawn and its pointer position kept in
// gCrosshairX/gCrosshairY.
#include "architecture/archpreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "architecture/architecturetool.h"
#include "kernel/geometry.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/walls.h"
#include "tools/toolsurface.h"

namespace archpreview {

namespace {

TOpeningWall gOpeningWall;
// The niche depth of the band on the screen.
double gShownRecessDepth = 0.0;

TPoint2 ToPixels(double wx, double wy) { return {(wx - gViewOriginX) / gZoom, (wy - gViewOriginY) / gZoom}; }

TPoint2 FootOnFaceA(TPoint2 p) {
  const TPoint2 a1 = ToPixels(gOpeningWall.a1x, gOpeningWall.a1y);
  const TPoint2 a2 = ToPixels(gOpeningWall.a2x, gOpeningWall.a2y);
  TPoint2 f;
  PerpendicularFoot(f.x, f.y, a1.x, a1.y, a2.x, a2.y, p.x, p.y);
  return f;
}

void Polyline(const std::vector<TPoint2>& points) {
  std::vector<double> xs, ys;
  for (const TPoint2& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  PaintToolFigure([&](platform::Canvas& canvas) { FigurePolyline(canvas, xs, ys); });
}

}  // namespace

TOpeningWall& OpeningWall() { return gOpeningWall; }

TOpeningFrame CurrentOpeningFrame() {
  TOpeningFrame f;
  const double a = gArchOpeningAngle;
  f.u = {std::cos(a), -std::sin(a)};
  f.e = {std::sin(a), std::cos(a)};
  f.thickness = gArchThicknessPx;
  return f;
}

TPoint2 ClampOpening(TPoint2 s, TPoint2 dir, double length, TPoint2 a1, TPoint2 a2) {
  const double faceLength = std::hypot(a2.x - a1.x, a2.y - a1.y);
  if (faceLength == 0.0) return s;
  const TPoint2 along{(a2.x - a1.x) / faceLength, (a2.y - a1.y) / faceLength};
  auto position = [&](TPoint2 p) { return (p.x - a1.x) * along.x + (p.y - a1.y) * along.y; };
  const TPoint2 end = s + length * dir;
  // The end of the opening that faces A1 must not lie beyond A1 ...
  const double towardsA1 = std::min(position(s), position(end));
  if (towardsA1 < 0.0) s = s + (-towardsA1) * along;
  // ... and the one that faces A2 not beyond A2, which wins.
  const TPoint2 moved = s + length * dir;
  const double towardsA2 = std::max(position(s), position(moved));
  if (towardsA2 > faceLength) s = s - (towardsA2 - faceLength) * along;
  return s;
}

TPoint2 OpeningStart(TPoint2 p, double length, bool reversed) {
  const TOpeningFrame f = CurrentOpeningFrame();
  const TPoint2 dir = reversed ? -1.0 * f.e : f.e;
  return ClampOpening(FootOnFaceA(p), dir, length, ToPixels(gOpeningWall.a1x, gOpeningWall.a1y),
                      ToPixels(gOpeningWall.a2x, gOpeningWall.a2y));
}

void RecessPlace(TPoint2 p1, TPoint2 p2, TPoint2& s, TPoint2& s2, double& depth) {
  s = FootOnFaceA(p1);
  s2 = FootOnFaceA(p2);
  depth = std::min(std::hypot(p2.x - s2.x, p2.y - s2.y), gArchThicknessPx);
}

void DrawRubberBand(double x, double y, bool remember) {
  const TPoint2 p{x, y};
  switch (gDrawingMode) {
    case kModeWall:
    case kModeWallChain: {
      const TWallGeometry g =
          ComputeWallGeometry({gPoint1X, gPoint1Y}, p, gArchHalfThickness, gWallReferenceSide);
      Polyline({g.f1s, g.f1e, g.f2e, g.f2s, g.f1s});
      break;
    }
    case kModeWallSlot: {
      TPoint2 s, s2;
      double depth = 0.0;
      RecessPlace({gPoint1X, gPoint1Y}, p, s, s2, depth);
      if (remember)
        gShownRecessDepth = depth;
      else
        depth = gShownRecessDepth;
      const TPoint2 u = CurrentOpeningFrame().u;
      Polyline({s2, s, s - depth * u, s2 - depth * u, s2});
      break;
    }
    case kModeDoor: {
      const TOpeningFrame f = CurrentOpeningFrame();
      const double d = gArchDoorWidthPx, t = f.thickness;
      const bool left = gDoorHingeLeft == 1;
      const TPoint2 dir = left ? -1.0 * f.e : f.e;
      const TPoint2 s = OpeningStart(p, d, left);
      Polyline({s, s + d * dir, s + d * dir - t * f.u, s - t * f.u, s + d * f.u});
      break;
    }
    case kModeWindow: {
      const TOpeningFrame f = CurrentOpeningFrame();
      const double w = gArchWindowWidthPx, t = f.thickness;
      const TPoint2 s = OpeningStart(p, w, false);
      Polyline({s, s + w * f.e, s + w * f.e - t * f.u, s - t * f.u, s});
      Polyline({s + w * f.e - (t / 2.0) * f.u, s - (t / 2.0) * f.u});
      break;
    }
    default:
      break;
  }
}

}  // namespace archpreview

void EraseArchitectureCrosshair() {
  if (gCrosshairX >= 0.0 || gCrosshairY >= 0.0) DrawCrosshairAt(gCrosshairX, gCrosshairY);
}

void DrawArchitecturePreview() {
  if (!(gCrosshairX >= 0.0 || gCrosshairY >= 0.0)) return;
  DrawCrosshairAt(gCrosshairX, gCrosshairY);
  archpreview::DrawRubberBand(gCrosshairX, gCrosshairY, false);
}
