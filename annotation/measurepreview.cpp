// The measuring tool's previews between the clicks: every mouse move takes
// the last figure off the inverting canvas by drawing it once more and
// draws the new one, a crosshair at the (adjusted) cursor and the rubber
// band of the mode. The move routines also keep the values the next click
// creates the dimension from: the adjusted points, the distance of the
// dimension line, its offsets, the radial lines of an arc length, the text
// direction of the placement.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "annotation/measureinternal.h"
#include "annotation/measuretool.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/trig.h"
#include "kernel/viewcoords.h"
#include "platform/numbers.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"

using namespace measure;

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// The figure on the screen now; the painters draw it again to erase it.
TMeasureFigure gShown;

// Draws and erases alike, since a second pass over the same figure inverts the same pixels back.
// The coordinates come from f alone, so the figure must hold finished pixel values; anything
// recomputed between the two passes would leave traces.
void Paint(const TMeasureFigure& f) {
  PaintToolFigure([&](platform::Canvas& canvas) {
    for (const auto& l : f.lines) FigureLine(canvas, l[0], l[1], l[2], l[3]);
    for (const auto& p : f.polylines) {
      std::vector<double> xs, ys;
      // A polyline is one flat list x0, y0, x1, y1 and so on. The test on k + 1 drops a last value
      // that has no partner instead of reading past the end.
      for (size_t k = 0; k + 1 < p.size(); k += 2) {
        xs.push_back(p[k]);
        ys.push_back(p[k + 1]);
      }
      FigurePolyline(canvas, xs, ys);
    }
    for (const auto& c : f.circles) FigureEllipse(canvas, c[0], c[1], c[2], c[2]);
    for (const auto& a : f.arcs)
      FigureArc(canvas, a.cx, a.cy, a.radius, a.radius, a.start, a.end, a.rotation);
  });
}

// Draws the shown figure with its crosshair once more.
void Replay() {
  if (gCrosshairX < 0.0 && gCrosshairY < 0.0) return;
  DrawCrosshairAt(gShown.crossX, gShown.crossY);
  Paint(gShown);
}

// Shows the new figure with its crosshair at the pixel (x, y) and notes the
// cursor point (pixels in phases 1 and 5, world in between).
void Show(TMeasureFigure f, double pixelX, double pixelY, double keptX, double keptY) {
  f.crossX = static_cast<double>(platform::Round(pixelX));
  f.crossY = static_cast<double>(platform::Round(pixelY));
  // From here gShown stands for what is on the canvas. The move routines call Replay before they
  // get here, because the old coordinates are lost now and the old figure could no longer be taken
  // off.
  gShown = std::move(f);
  DrawCrosshairAt(gShown.crossX, gShown.crossY);
  Paint(gShown);
  ShowToolCoordinates();
  // The kept point has the unit of its phase and is not what gets redrawn: Replay takes the
  // crosshair from gShown, while phase 1 draws it from these two values.
  gCrosshairX = keptX;
  gCrosshairY = keptY;
}

// Works on any length, not just pixels: the distance of a dimension line and the radii of arcs go
// through it in world units and come out as whole drawing units.
double RoundPx(double v) { return static_cast<double>(platform::Round(v)); }
double PxR(double worldX) { return RoundPx(Px(worldX)); }
double PyR(double worldY) { return RoundPx(Py(worldY)); }

// The unit vector of direction theta (degrees) with y downwards.
void Unit(double theta, double& ux, double& uy) {
  // The added 90 degrees turn sine and cosine into cos(theta) and -sin(theta): 0 gives (1, 0), to
  // the right, and 90 gives (0, -1), up on the screen. SinDeg and CosDeg of an angle plus 90
  // follow the same convention further down.
  const double r = (theta + 90.0) * kDegToRad;
  ux = std::sin(r);
  uy = std::cos(r);
}

// Snaps the pointer into a point slot (pixels) unless the point was typed.
void SnapInto(TMeasurePoint& slot, int x, int y) {
  // A typed point stays in the slot as it is. The callers that work in world units run ToWorld
  // next, so the slot must hold pixels at this moment.
  if (!gPointTyped) SnapPoint(x, y, slot.X, slot.Y);
}

// Converts in place, so it may run just once after each SnapInto; a second call would treat world
// coordinates as pixels.
void ToWorld(TMeasurePoint& slot) {
  slot.X = PixelToWorldX(slot.X);
  slot.Y = PixelToWorldY(slot.Y);
}

const TDimensionStyle& Style() { return CurrentDimensionSettings; }

// The dimension line through the cursor P parallel to the measured segment
// A-B, with its extension lines (UpdateDimensionLine keeps the values).
void LinearFigure(TMeasureFigure& f, double ax, double ay, double bx, double by, TMeasurePoint& p,
                  bool exact) {
  // Must come first: it moves p onto the final distance and sets the angle and the offsets read
  // below. With A (0, 0), B (100, 0) and p moved to (30, 40), the offsets are (-30, 0) and (70,
  // 0), and the dimension line runs from (0, 40) to (100, 40).
  UpdateDimensionLine(ax, ay, bx, by, p, exact);
  double ux = 0.0, uy = 0.0;
  Unit(gMeasureAngle1, ux, uy);
  const double a1x = PxR(p.X + gDimLineOffset1X), a1y = PyR(p.Y + gDimLineOffset1Y);
  const double b1x = PxR(p.X + gDimLineOffset2X), b1y = PyR(p.Y + gDimLineOffset2Y);
  const TDimensionStyle& s = Style();
  // At distance 0 the dimension line lies on the measured segment, and there is no direction from
  // the foot to p along which extension lines could run. Otherwise each one reaches past the
  // dimension line by the overhang and back towards the segment by its length. The style lengths
  // are drawing units; dividing by gZoom makes them pixels.
  if (gWorkDistance != 0.0)
    for (const auto& [ex, ey] : {std::pair{a1x, a1y}, std::pair{b1x, b1y}})
      f.lines.push_back({ex + ux * s.ExtLineOverhang / gZoom, ey + uy * s.ExtLineOverhang / gZoom,
                         ex - ux * s.ExtLineLength / gZoom, ey - uy * s.ExtLineLength / gZoom});
  double tx = 0.0, ty = 0.0;
  // The direction comes from the two rounded ends, so the overhang continues the line as it is
  // drawn. It is subtracted at the first end and added at the second, which lengthens the line on
  // both sides.
  Unit(Direction(a1x, a1y, b1x, b1y), tx, ty);
  f.lines.push_back({a1x - tx * s.DimLineOverhang / gZoom, a1y - ty * s.DimLineOverhang / gZoom,
                     b1x + tx * s.DimLineOverhang / gZoom, b1y + ty * s.DimLineOverhang / gZoom});
}

// The dimension arc of an arc length at the cursor's distance, with the
// extension lines at both ends (UpdateArcLengthLines keeps the values).
void ArcLengthFigure(TMeasureFigure& f, const TMeasurePoint& p) {
  UpdateArcLengthLines(p);
  const double cx = gMeasureArcCentreX, cy = gMeasureArcCentreY, r2 = gMeasureArcRadius2;
  f.arcs.push_back({Px(cx), Py(cy), r2 / gZoom, gMeasureAngle1, gMeasureAngle2, gMeasureAngle3});
  const TDimensionStyle& s = Style();
  for (float base : {gMeasureAngle1, gMeasureAngle2}) {
    const float a = base + gMeasureAngle3 + 90.0f;
    const double wx = SinDeg(a), wy = CosDeg(a);
    const double outer = r2 + s.ExtLineOverhang, inner = r2 - s.ExtLineLength;
    // The ends are rounded to whole drawing units before Px converts them, unlike PxR, which
    // rounds the finished pixel.
    f.lines.push_back({Px(RoundPx(cx + outer * wx)), Py(RoundPx(cy + outer * wy)),
                       Px(RoundPx(cx + inner * wx)), Py(RoundPx(cy + inner * wy))});
  }
}

// The start of a dimension arrow's leader: the middle of the picked line
// (307) or the point on the circle (308, 309).
void LeaderStart(double& x, double& y) {
  // The result is in world coordinates; the callers convert it. In the radius and diameter modes
  // the second end of gMeasureLine1 is the starting point.
  if (gDrawingMode == kModeArrowLength) {
    x = (gMeasureLine1.X1 + gMeasureLine1.X2) / 2.0;
    y = (gMeasureLine1.Y1 + gMeasureLine1.Y2) / 2.0;
  } else {
    x = gMeasureLine1.X2;
    y = gMeasureLine1.Y2;
  }
}

bool IsLinearMode(int mode) {
  return mode == kModeMeasureLength || mode == kModeDimChain || mode == kModeMultipleDimension ||
         mode == kModeAutoChain || mode == kModeChainToReference;
}

// In these cases the second point is measured from gMeasureReferenceLine instead of from the first
// point, and the tracking holds it on a perpendicular to that line.
bool ReferenceLineMode() {
  return gDrawingMode == kModeChainToReference ||
         (gDrawingMode == kModeMeasureLength && gMeasureLinePoint == 1);
}

}  // namespace

// Hands out the live figure, not a copy: the next Show changes what the reference refers to.
const TMeasureFigure& MeasurePreviewFigure() { return gShown; }

void measure::UpdateDimensionLine(double ax, double ay, double bx, double by, TMeasurePoint& p,
                                  bool exact) {
  double fx = 0.0, fy = 0.0;
  PerpendicularFoot(fx, fy, ax, ay, bx, by, p.X, p.Y);
  gIntersectionX = fx;
  gIntersectionY = fy;
  // The offsets lead from the foot to A and B. Added to any point on the perpendicular through the
  // foot, they give the ends of the parallel line there, which is how phases 3 and 5 use them.
  gDimLineOffset1X = ax - fx;
  gDimLineOffset1Y = ay - fy;
  gDimLineOffset2X = bx - fx;
  gDimLineOffset2Y = by - fy;
  double d = std::hypot(p.X - fx, p.Y - fy);
  // A cursor 40.4 units away gives 40, and p is pulled back to that distance below. With exact set
  // the distance stays 40.4 and p keeps its place.
  if (!exact) d = RoundPx(d);
  gWorkDistance = d;
  gMeasureAngle1 = Direction(fx, fy, p.X, p.Y);
  // Mind the units: gMeasureAngle1 is in degrees, while gMeasureAngle2 is in radians and already
  // includes the 90 degrees, so its plain sine and cosine give the unit vector. In the arc modes
  // gMeasureAngle2 is the end angle in degrees instead.
  gMeasureAngle2 = static_cast<float>((gMeasureAngle1 + 90.0) * kDegToRad);
  double ux = 0.0, uy = 0.0;
  Unit(gMeasureAngle1, ux, uy);
  p.X = fx + d * ux;
  p.Y = fy + d * uy;
}

void measure::UpdateArcLengthLines(const TMeasurePoint& p) {
  const double cx = gMeasureArcCentreX, cy = gMeasureArcCentreY, r1 = gMeasureArcRadius1;
  double d = RoundPx(std::hypot(cx - p.X, cy - p.Y) - r1);
  // The dimension arc never gets inside the measured one. With radius 200, a cursor 249.6 from the
  // centre gives d = 50 and a second radius of 250; at 150 from the centre, -50 becomes 0 and both
  // radii are 200.
  if (d < 0.0) d = 0.0;
  gWorkDistance = d;
  gMeasureArcRadius2 = r1 + d;
  for (int end = 0; end < 2; ++end) {
    const float a = (end == 0 ? gMeasureAngle1 : gMeasureAngle2) + gMeasureAngle3 + 90.0f;
    const double wx = SinDeg(a), wy = CosDeg(a);
    // Each radial line runs from the measured arc out to the dimension arc, gMeasureLine1 at the
    // start angle and gMeasureLine2 at the end angle.
    TMeasureSegment& line = end == 0 ? gMeasureLine1 : gMeasureLine2;
    line = {cx + r1 * wx, cy + r1 * wy, cx + gMeasureArcRadius2 * wx, cy + gMeasureArcRadius2 * wy};
  }
}

void measure::UpdateNextLink(const TMeasurePoint& p4) {
  const TMeasurePoint &p1 = gMeasurePoint1, &p2 = gMeasurePoint2;
  PerpendicularFoot(gIntersectionX, gIntersectionY, p1.X, p1.Y, p2.X, p2.Y, p4.X, p4.Y);
  // gMeasureAngle4 must hold the direction of the offset in radians here, although phase 5 of the
  // arc modes keeps degrees in it. gWorkDistance must still be the distance of the first dimension
  // line, so that the new link lies level with it.
  gMeasureAngle2 = gMeasureAngle4;
  const double nx = std::sin(gMeasureAngle2), ny = std::cos(gMeasureAngle2);
  const double w = gWorkDistance, fx = gIntersectionX, fy = gIntersectionY;
  const TMeasurePoint& from = gDrawingMode == kModeMultipleDimension ? p1 : p2;
  gMeasureLine2 = {from.X + nx * w, from.Y + ny * w, fx + nx * w, fy + ny * w};
}

void measure::ErasePreview() {
  // Phase 1 shows a bare crosshair and never fills gShown, so Replay would draw the wrong thing
  // there.
  if (Phase() == 1)
    DrawFirstPointPreview();
  else
    Replay();
  // With both values negative neither eraser draws anything, so the next move does not put back a
  // figure that is already gone.
  gCrosshairX = gCrosshairY = -1.0;
}

// ---------------------------------------------------------------------------
// Phase 1

void DrawFirstPointPreview() {
  if (gCrosshairX >= 0.0 || gCrosshairY >= 0.0) DrawCrosshairAt(gCrosshairX, gCrosshairY);
}

void MeasureToolMouseMove(QObject*, int X, int Y) {
  gMeasureDragPending = 0;
  SnapInto(gMeasurePoint1, X, Y);
  // Takes the old crosshair off. It reads gCrosshairX and gCrosshairY, so it does not matter that
  // the snap has already changed gMeasurePoint1.
  DrawFirstPointPreview();
  if (gDrawingMode == kModeAddDimensions && SumText() != "0") SetSumText("0");
  if (!gCursorClipped) ToolCursorClip(true);
  // The test takes the raw pointer, while the crosshair goes to the snapped point. Outside the
  // area the crosshair is marked as absent and the cursor is released again.
  if (PointerInsideDrawingArea(X, Y)) {
    DrawCrosshairAt(gMeasurePoint1.X, gMeasurePoint1.Y);
    gCrosshairX = gMeasurePoint1.X;
    gCrosshairY = gMeasurePoint1.Y;
  } else {
    gCrosshairX = gCrosshairY = -1.0;
    ToolCursorClip(false);
  }
  ShowToolCoordinates();
}

// ---------------------------------------------------------------------------
// Phase 2

void DrawSecondPointPreview() { Replay(); }

void MeasureToolTrackSecondPoint(QObject*, int X, int Y) {
  gMeasureDragged = 1;
  TMeasurePoint& p2 = gMeasurePoint2;
  SnapInto(p2, X, Y);
  const bool reference = ReferenceLineMode();
  if (reference) {
    // For a reference line the second end of gMeasureLine1 holds pixels, taken before ToWorld
    // changes p2; in the diameter and arrow modes the same fields are world coordinates.
    gMeasureLine1.X2 = p2.X;
    gMeasureLine1.Y2 = p2.Y;
  }
  ToWorld(p2);
  if (reference) {
    // The cursor only moves at right angles to the reference line.
    const TMeasureSegment& r = gMeasureReferenceLine;
    PerpendicularFoot(gWorkPointX, gWorkPointY, r.X1, r.Y1, r.X2, r.Y2, p2.X, p2.Y);
    // How far the cursor has strayed along the reference line from gMeasureFoot. Taking this part
    // away leaves the movement at right angles: 30 units astray at gZoom 2 shift the point back by
    // 15 pixels. The offset fields are mere scratch space here, as phase 3 sets them anew.
    gDimLineOffset1X = gWorkPointX - gMeasureFootX;
    gDimLineOffset1Y = gWorkPointY - gMeasureFootY;
    gMeasureLine1.X2 -= gDimLineOffset1X / gZoom;
    gMeasureLine1.Y2 -= gDimLineOffset1Y / gZoom;
    p2.X = PixelToWorldX(gMeasureLine1.X2);
    p2.Y = PixelToWorldY(gMeasureLine1.Y2);
  }
  // Has to run before Show replaces gShown, or the previous figure would stay on the canvas.
  DrawSecondPointPreview();

  const TMeasurePoint& p1 = gMeasurePoint1;
  TMeasureFigure f;
  const int mode = gDrawingMode;
  switch (mode) {
    case kModeAddDimensions:
      if (gMeasureDragPending)
        f.polylines.push_back({PxR(p1.X), PyR(p1.Y), PxR(p2.X), PyR(p1.Y), PxR(p2.X), PyR(p2.Y),
                               PxR(p1.X), PyR(p2.Y), PxR(p1.X), PyR(p1.Y)});
      break;
    // The measured segment is already known in gMeasureLine1, so the second point places the
    // dimension line. That is why phase 5 adds the offsets to p2 here and to p3 in the length
    // modes.
    case kModeDimDiameter: {
      // The distance is whole millimetres here whatever snapped.
      LinearFigure(f, gMeasureLine1.X1, gMeasureLine1.Y1, gMeasureLine1.X2, gMeasureLine1.Y2, p2,
                   false);
      break;
    }
    case kModeMeasureArea: {
      std::vector<double> points;
      // The clicked corners count from 1 and are stored in pixels, so they are just rounded; the
      // cursor point is in world units and needs the conversion. The outline stays open between
      // the cursor and the first corner.
      for (int k = 1; k <= gPointCount; ++k) {
        points.push_back(RoundPx(gPointX[k]));
        points.push_back(RoundPx(gPointY[k]));
      }
      points.push_back(PxR(p2.X));
      points.push_back(PyR(p2.Y));
      f.polylines.push_back(points);
      break;
    }
    case kModeMeasureArcLength:
      ArcLengthFigure(f, p2);
      break;
    case kModeArrowLength:
    case kModeArrowRadius:
    case kModeArrowDiameter: {
      double sx = 0.0, sy = 0.0;
      LeaderStart(sx, sy);
      f.lines.push_back({PxR(sx), PyR(sy), PxR(p2.X), PyR(p2.Y)});
      break;
    }
    case kModeDimChain:
      // A forced direction changes the rubber band but not p2: the crosshair stays at the cursor
      // while the line keeps the height or the side position of p1.
      if (gChainHorizontal == 1)
        f.lines.push_back({PxR(p1.X), PyR(p1.Y), PxR(p2.X), PyR(p1.Y)});
      else if (gChainVertical == 1)
        f.lines.push_back({PxR(p1.X), PyR(p1.Y), PxR(p1.X), PyR(p2.Y)});
      else
        f.lines.push_back({PxR(p1.X), PyR(p1.Y), PxR(p2.X), PyR(p2.Y)});
      break;
    case kModeLevelFinished:
    case kModeLevelShell:
      f.lines.push_back({PxR(p1.X), PyR(p1.Y), PxR(p1.X), PyR(p2.Y)});
      break;
    case kModeMeasureLength:
    case kModeChainToReference:
      if (reference) {
        const TMeasureSegment& r = gMeasureReferenceLine;
        // Computed again because p2 has been corrected since the first foot was taken. The break
        // leaves the switch, so the plain line from p1 below is for measuring without a reference
        // line.
        PerpendicularFoot(gIntersectionX, gIntersectionY, r.X1, r.Y1, r.X2, r.Y2, p2.X, p2.Y);
        f.lines.push_back({PxR(p2.X), PyR(p2.Y), PxR(gIntersectionX), PyR(gIntersectionY)});
        break;
      }
      [[fallthrough]];
    case kModeMultipleDimension:
    case kModeAutoChain:
      f.lines.push_back({PxR(p1.X), PyR(p1.Y), PxR(p2.X), PyR(p2.Y)});
      break;
    default:
      break;  // the crosshair alone
  }
  Show(std::move(f), Px(p2.X), Py(p2.Y), p2.X, p2.Y);
}

// ---------------------------------------------------------------------------
// Phase 3

void DrawThirdPointPreview() { Replay(); }

void MeasureToolTrackThirdPoint(QObject*, int X, int Y) {
  TMeasurePoint& p3 = gMeasurePoint3;
  SnapInto(p3, X, Y);
  ToWorld(p3);
  DrawThirdPointPreview();
  const TMeasurePoint &p1 = gMeasurePoint1, &p2 = gMeasurePoint2;
  const TDimensionStyle& s = Style();
  TMeasureFigure f;
  const int mode = gDrawingMode;
  if (IsLinearMode(mode)) {
    // A snapped point or the Ctrl key keeps the exact distance, so the dimension line goes through
    // the point itself and not through the nearest whole unit.
    LinearFigure(f, p1.X, p1.Y, p2.X, p2.Y, p3, gCtrlDown != 0 || gSnapped != 0);
  } else if (mode == kModeDimAngleArc) {
    // Here gWorkDistance is the whole radius from the centre, not a distance from a measured arc;
    // phase 5 draws the arc with it again.
    gWorkDistance = RoundPx(std::hypot(gMeasureArcCentreX - p3.X, gMeasureArcCentreY - p3.Y));
    f.arcs.push_back({Px(gMeasureArcCentreX), Py(gMeasureArcCentreY), gWorkDistance / gZoom,
                      gMeasureAngle1, gMeasureAngle2, 0.0f});
  } else if (mode == kModeDimAngleSymbol) {
    // Two rays from the cursor. The sine is subtracted because y runs downwards, so an angle of 90
    // points up.
    const double x = PxR(p3.X), y = PyR(p3.Y), size = gDimAngleSymbolSize / gZoom;
    for (float a : {gMeasureAngle1, gMeasureAngle2})
      f.lines.push_back({x, y, x + size * CosDeg(a), y - size * SinDeg(a)});
  } else if (mode == kModeLevelFinished || mode == kModeLevelShell) {
    const double size = s.LevelSymbolSize;
    // The tip takes its side position from the cursor but its height from p2, so moving up or down
    // cannot shift the level.
    const double apexX = PxR(p3.X), apexY = PyR(p2.Y);
    if (s.LevelMarkStyle != 0) {
      f.circles.push_back({Px(p3.X), Py(p2.Y), size / 3.0 / gZoom});
    } else {
      // The height of a triangle with three equal sides: size 30 gives the root of 900 - 225,
      // about 26 units. The sign puts the body on the cursor's side of the level, below the tip
      // when p3 is lower.
      const double h = std::sqrt(size * size - (size / 2.0) * (size / 2.0)) / gZoom;
      const double sign = p3.Y > p2.Y ? 1.0 : -1.0;
      std::vector<double> points;
      // Starting the list with p2 draws the line from there to the tip in the same stroke; with
      // the box checked the list starts empty and the triangle stands alone.
      if (!BarCheck("CheckBox22", gLevelWithoutLine)) points = {PxR(p2.X), PyR(p2.Y)};
      const double half = size / 2.0 / gZoom;
      for (double v : {apexX, apexY, apexX - half, apexY + sign * h, apexX + half,
                       apexY + sign * h, apexX, apexY})
        points.push_back(v);
      f.polylines.push_back(points);
    }
  } else if (mode == kModeArrowLength || mode == kModeArrowRadius || mode == kModeArrowDiameter) {
    // The shoulder in steps of 10 drawing units.
    gWorkDistance = static_cast<double>(platform::Round((p3.X - p2.X) / 10.0) * 10);
    p3.X = p2.X + gWorkDistance;
    double sx = 0.0, sy = 0.0;
    LeaderStart(sx, sy);
    f.polylines.push_back({PxR(sx), PyR(sy), PxR(p2.X), PyR(p2.Y), PxR(p3.X), PyR(p2.Y)});
  }
  Show(std::move(f), Px(p3.X), Py(p3.Y), p3.X, p3.Y);
}

// ---------------------------------------------------------------------------
// Phase 4: the next link of a chain or the next multiple dimension

void DrawFourthPointPreview() { Replay(); }

void MeasureToolTrackFourthPoint(QObject*, int X, int Y) {
  TMeasurePoint& p4 = gMeasurePoint4;
  SnapInto(p4, X, Y);
  ToWorld(p4);
  DrawFourthPointPreview();
  // Sets the foot, the angle and gMeasureLine2, all of which are read below, so it must precede
  // them.
  UpdateNextLink(p4);
  const TMeasurePoint& p1 = gMeasurePoint1;
  const double nx = std::sin(gMeasureAngle2), ny = std::cos(gMeasureAngle2);
  const double fx = gIntersectionX, fy = gIntersectionY;
  TMeasureFigure f;
  if (gDrawingMode == kModeMultipleDimension) {
    // The distance from the measured segment at which the extension lines begin; they end at the
    // dimension line. A chain shows the new link alone.
    const double e = gChainExtensionStart;
    f.lines.push_back({Px(gMeasureLine2.X2), Py(gMeasureLine2.Y2), Px(fx + nx * e), Py(fy + ny * e)});
    f.lines.push_back({Px(p1.X + nx * e), Py(p1.Y + ny * e), Px(gMeasureLine2.X1), Py(gMeasureLine2.Y1)});
  }
  f.lines.push_back(
      {Px(gMeasureLine2.X1), Py(gMeasureLine2.Y1), Px(gMeasureLine2.X2), Py(gMeasureLine2.Y2)});
  Show(std::move(f), Px(p4.X), Py(p4.Y), p4.X, p4.Y);
}

// ---------------------------------------------------------------------------
// Phase 5: the outline of the value text at the cursor

void DrawPlacementPreview() { Replay(); }

namespace {

// The upright text direction of a line from (x1, y1) to (x2, y2) (pixels):
// a text never reads upside down.
void LineTextDirection(double x1, double y1, double x2, double y2) {
  float a = Direction(x1, y1, x2, y2);
  // 135 becomes 315 and 180 becomes 360. A vertical line reads upwards whichever end comes first:
  // 90 stays, and 270 becomes 450, the same direction. The stored angle can therefore exceed 360.
  if (a > 90.0f && a < 271.0f) a += 180.0f;
  gMeasureAngle1 = a;
  gMeasureAngle2 = static_cast<float>((a + 90.0) * kDegToRad);
}

// The outline of a text of the label size whose top left corner is K,
// turned to gMeasureAngle1.
void TextOutline(TMeasureFigure& f, double kx, double ky) {
  // t runs along the text and v from its top to its foot. At 0 degrees they are (1, 0) and (0, 1);
  // at 90 they are (0, -1) and (1, 0), a text that climbs with its foot to the right.
  // gMeasureAngle1 must be set before the call.
  const double tx = std::cos(gMeasureAngle1 * kDegToRad), ty = -std::sin(gMeasureAngle1 * kDegToRad);
  const double vx = std::sin(gMeasureAngle1 * kDegToRad), vy = std::cos(gMeasureAngle1 * kDegToRad);
  const double w = gDimLabelWidth, h = gDimLabelHeight;
  f.polylines.push_back({RoundPx(kx), RoundPx(ky), RoundPx(kx + w * tx), RoundPx(ky + w * ty),
                         RoundPx(kx + w * tx + h * vx), RoundPx(ky + w * ty + h * vy),
                         RoundPx(kx + h * vx), RoundPx(ky + h * vy), RoundPx(kx), RoundPx(ky)});
}

// Takes pixels. The rounded ends are kept because the text direction is derived from them
// afterwards and so agrees with the line on the screen.
void StoreLine(TMeasureFigure& f, double x1, double y1, double x2, double y2) {
  gPreviewLineX1 = RoundPx(x1);
  gPreviewLineY1 = RoundPx(y1);
  gPreviewLineX2 = RoundPx(x2);
  gPreviewLineY2 = RoundPx(y2);
  f.lines.push_back({gPreviewLineX1, gPreviewLineY1, gPreviewLineX2, gPreviewLineY2});
}

}  // namespace

void MeasureToolTrackPlacement(QObject*, int X, int Y) {
  TMeasurePoint& p5 = gMeasurePoint5;
  // No ToWorld follows: the placement point stays in pixels, and so does the crosshair point given
  // to Show at the end.
  SnapInto(p5, X, Y);
  DrawPlacementPreview();
  const TMeasurePoint &p2 = gMeasurePoint2, &p3 = gMeasurePoint3;
  const double h = gDimLabelHeight, w = gDimLabelWidth;
  TMeasureFigure f;
  const int mode = gDrawingMode;
  auto lineKind = [&](double x1, double y1, double x2, double y2) {
    StoreLine(f, Px(x1), Py(y1), Px(x2), Py(y2));
    LineTextDirection(gPreviewLineX1, gPreviewLineY1, gPreviewLineX2, gPreviewLineY2);
    TextOutline(f, p5.X, p5.Y);
  };
  switch (mode) {
    case kModeDimDiameter:
      lineKind(p2.X + gDimLineOffset1X, p2.Y + gDimLineOffset1Y, p2.X + gDimLineOffset2X,
               p2.Y + gDimLineOffset2Y);
      break;
    case kModeMeasureLength:
    case kModeAutoChain:
    case kModeChainToReference:
      lineKind(p3.X + gDimLineOffset1X, p3.Y + gDimLineOffset1Y, p3.X + gDimLineOffset2X,
               p3.Y + gDimLineOffset2Y);
      break;
    case kModeDimChain:
    case kModeMultipleDimension:
      gDimValueText.clear();
      lineKind(gMeasureLine2.X1, gMeasureLine2.Y1, gMeasureLine2.X2, gMeasureLine2.Y2);
      break;
    case kModeDimRadius:
      lineKind(gMeasureLine1.X1, gMeasureLine1.Y1, gMeasureLine1.X2, gMeasureLine1.Y2);
      break;
    case kModeMeasureArea:
      // An area value has no line to follow, so its text always lies level.
      gMeasureAngle1 = 0.0f;
      gMeasureAngle2 = static_cast<float>(90.0 * kDegToRad);
      TextOutline(f, p5.X, p5.Y);
      break;
    case kModeArrowLength:
    case kModeArrowRadius:
    case kModeArrowDiameter: {
      gDimValueText.clear();
      double sx = 0.0, sy = 0.0;
      LeaderStart(sx, sy);
      gPreviewLeaderX = PxR(sx);
      gPreviewLeaderY = PyR(sy);
      f.lines.push_back({gPreviewLeaderX, gPreviewLeaderY, PxR(p2.X), PyR(p2.Y)});
      StoreLine(f, PxR(p2.X), PyR(p2.Y), PxR(p3.X), PyR(p2.Y));
      // The foot of the cursor on the shoulder, all in pixels, becomes the anchor of the text; the
      // cursor slides the text along the shoulder but does not set its distance from it.
      PerpendicularFoot(gWorkPointX, gWorkPointY, gPreviewLineX1, gPreviewLineY1, gPreviewLineX2,
                        gPreviewLineY2, p5.X, p5.Y);
      f.lines.push_back({p5.X, p5.Y, gWorkPointX, gWorkPointY});
      LineTextDirection(gPreviewLineX1, gPreviewLineY1, gPreviewLineX2, gPreviewLineY2);
      // u points from the foot of the text to its top.
      const double ux = -std::sin(gMeasureAngle1 * kDegToRad), uy = -std::cos(gMeasureAngle1 * kDegToRad);
      const uint8_t position = CurrentDimensionSettings.TextPosition;
      // How far the top of the text lies above the shoulder, in text heights. With a height of 20,
      // position 0 puts the top 22 pixels above and the foot 2 above; 1 centres the text on the
      // line; other values put the top 2 pixels below it.
      const double c = position == 0 ? 1.1 : position == 1 ? 0.5 : -0.1;
      TextOutline(f, gWorkPointX + c * h * ux, gWorkPointY + c * h * uy);
      break;
    }
    case kModeMeasureArcLength:
    case kModeDimAngleArc: {
      const double cx = gMeasureArcCentreX, cy = gMeasureArcCentreY;
      const bool arcLength = mode == kModeMeasureArcLength;
      const double r = arcLength ? gMeasureArcRadius2 : gWorkDistance;
      f.arcs.push_back({Px(cx), Py(cy), r / gZoom, gMeasureAngle1, gMeasureAngle2,
                        arcLength ? gMeasureAngle3 : 0.0f});
      if (arcLength)
        for (int end = 0; end < 2; ++end) {
          const float a = (end == 0 ? gMeasureAngle1 : gMeasureAngle2) + 90.0f;
          TMeasureSegment& line = end == 0 ? gMeasureLine1 : gMeasureLine2;
          line = {cx + gMeasureArcRadius1 * SinDeg(a), cy + gMeasureArcRadius1 * CosDeg(a),
                  cx + gMeasureArcRadius2 * SinDeg(a), cy + gMeasureArcRadius2 * CosDeg(a)};
          f.lines.push_back({Px(line.X1), Py(line.Y1), Px(line.X2), Py(line.Y2)});
        }
      const double pcx = PxR(cx), pcy = PyR(cy);
      f.lines.push_back({pcx, pcy, p5.X, p5.Y});
      gMeasureAngle5 = Direction(pcx, pcy, p5.X, p5.Y);
      // A quarter turn back from the ray through the cursor, which is the direction along the arc.
      // A cursor straight above the centre gives 90 + 270 = 360, which stays; one to the left
      // gives 450, reduced to 90.
      gMeasureAngle4 = gMeasureAngle5 + 270.0f;
      if (gMeasureAngle4 > 360.0f) gMeasureAngle4 -= 360.0f;
      const bool inside = gMeasureAngle4 > 135.0f && gMeasureAngle4 < 315.0f;
      // The radius of the outer edge of the text; the box reaches inwards from it by one height. h
      // is in pixels, so gZoom turns it into drawing units. With r = 100, h = 10 and gZoom 2 the
      // text covers 110 to 90 when centred on the arc, 98 to 78 inside it and 122 to 102 outside
      // it.
      const double rho = CurrentDimensionSettings.TextPosition != 0 ? r + 0.5 * h * gZoom
                         : inside                                   ? r - 0.1 * h * gZoom
                                                                    : r + 1.1 * h * gZoom;
      const float out = gMeasureAngle5 + 90.0f;
      const double qx = PxR(cx + rho * SinDeg(out)), qy = PyR(cy + rho * CosDeg(out));
      // a runs along the arc and b away from the centre, so the text is centred on the ray by half
      // its width on each side.
      const double ax = SinDeg(gMeasureAngle5), ay = CosDeg(gMeasureAngle5);
      const double bx = SinDeg(out), by = CosDeg(out);
      f.polylines.push_back({qx - ax * w / 2, qy - ay * w / 2, qx + ax * w / 2, qy + ay * w / 2,
                             qx + ax * w / 2 - bx * h, qy + ay * w / 2 - by * h,
                             qx - ax * w / 2 - bx * h, qy - ay * w / 2 - by * h, qx - ax * w / 2,
                             qy - ay * w / 2});
      break;
    }
    default:
      break;  // the crosshair alone
  }
  Show(std::move(f), p5.X, p5.Y, p5.X, p5.Y);
}
