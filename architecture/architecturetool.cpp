// The architecture tool: the input protocol of modes 701 to 705, walls and
// wall runs, and the openings (niches and slots, doors, windows) placed on
// an existing wall.
//
// A wall segment is made from two clicked points and merged with the walls
// of the layer at once; an opening picks a painted wall line and its
// opposite face with the first click, follows the pointer along the wall and
// is made at the second click. Every element is one undo step.
#include "architecture/architecturetool.h"

#include <QWidget>
#include <cmath>
#include <numbers>
#include <utility>

#include "architecture/archpreview.h"
#include "architecture/wallgeometry.h"
#include "architecture/wallmerge.h"
#include "architecture/wallmodel.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/walls.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using namespace archpreview;

namespace {

// Segments drawn in the current wall run (mode 702).
int gRunSegments = 0;

bool IsWallToolMode(int mode) { return mode == kModeWall || mode == kModeWallChain; }
bool IsOpeningMode(int mode) { return mode >= kModeWallSlot && mode <= kModeWindow; }

TPoint2 ToWorld(TPoint2 p) { return {p.x * gZoom + gViewOriginX, p.y * gZoom + gViewOriginY}; }

// ---------------------------------------------------------------------------
// Picking the wall of an opening

// The foot of B1 on the line of face A gives the thickness and the angle of
// u, which points from face B to face A.
void MeasureOpeningWall() {
  TOpeningWall& w = OpeningWall();
  double hx = 0, hy = 0;
  PerpendicularFoot(hx, hy, w.a1x, w.a1y, w.a2x, w.a2y, w.b1x, w.b1y);
  gArchPickedThickness = std::hypot(hx - w.b1x, hy - w.b1y);
  float angle = 0.0f;
  SegmentAngleUnrotated(angle, w.b1x, w.b1y, hx, hy);
  gArchOpeningAngle = static_cast<double>(angle) * std::numbers::pi / 180.0;
}

// The first click of an opening mode: the painted wall line under the
// pointer (face A) and its opposite face (face B). False when there is none.
bool PickOpeningWall(int X, int Y) {
  SelectionChanged();
  int32_t wall = 0, face = 0;
  PickWallFacesAt(X, Y, wall, face);
  if (wall == 0 || face == 0) return false;
  SetSelected(wall, 1);
  SetSelected(face, 1);
  gCurrentObject = wall;
  gSecondObject = face;
  TOpeningWall& w = OpeningWall();
  w.faceA = wall;
  double b1x = 0, b1y = 0, b2x = 0, b2y = 0;
  GetLinePoints(wall, w.a1x, w.a1y, w.a2x, w.a2y);
  GetLinePoints(face, b1x, b1y, b2x, b2y);
  // The thickness across the wall: the foot of A1 on face B.
  double fx = 0, fy = 0;
  PerpendicularFoot(fx, fy, b1x, b1y, b2x, b2y, w.a1x, w.a1y);
  const double thickness = std::hypot(fx - w.a1x, fy - w.a1y);
  float phi = 0.0f;
  SegmentAngleUnrotated(phi, w.a1x, w.a1y, fx, fy);
  // Face B as face A moved across the wall: B1 opposite A1, B2 opposite A2.
  const double dx = thickness * std::cos(phi * std::numbers::pi / 180.0);
  const double dy = -thickness * std::sin(phi * std::numbers::pi / 180.0);
  w.b1x = w.a1x + dx, w.b1y = w.a1y + dy;
  w.b2x = w.a2x + dx, w.b2y = w.a2y + dy;
  MeasureOpeningWall();
  return true;
}

// The distance of a world point from the infinite line through two points.
double DistanceToLine(double px, double py, double x1, double y1, double x2, double y2) {
  double fx = 0, fy = 0;
  PerpendicularFoot(fx, fy, x1, y1, x2, y2, px, py);
  return std::hypot(px - fx, py - fy);
}

// A door opens towards the side of the wall on which the pointer is.
void DoorFollowsPointerSide() {
  TOpeningWall& w = OpeningWall();
  const TPoint2 p = ToWorld({gPoint2X, gPoint2Y});
  if (DistanceToLine(p.x, p.y, w.a1x, w.a1y, w.a2x, w.a2y) <=
      DistanceToLine(p.x, p.y, w.b1x, w.b1y, w.b2x, w.b2y))
    return;
  std::swap(w.a1x, w.b1x);
  std::swap(w.a1y, w.b1y);
  std::swap(w.a2x, w.b2x);
  std::swap(w.a2y, w.b2y);
  MeasureOpeningWall();
}

// ---------------------------------------------------------------------------
// Walls

// The three most recent existing wall outline lines: the previous segment
// of a run (face 1, face 2, centre line). False when there are not three.
bool PreviousSegment(int32_t (&lines)[3]) {
  int found = 0;
  for (int32_t i = gObjectCount; i >= 1 && found < 3; --i) {
    if (found == 0 && i <= 2) break;  // the first two entries are never the most recent
    if (gObjectKind[i] != kKindWallOutline || !ObjectExists(i)) continue;
    lines[2 - found] = i;
    ++found;
  }
  return found == 3;
}

// A run segment that would end on the previous segment's outline (one that
// doubles back along it) is refused.
bool RunSegmentRefused(const TWallGeometry& g) {
  int32_t previous[3] = {0, 0, 0};
  if (!PreviousSegment(previous)) return false;
  const TPoint2 e1 = ToWorld(g.f1e), e2 = ToWorld(g.f2e), ec = ToWorld(g.ce);
  int32_t r1 = 0, r2 = 0, rc = 0;
  Wandtest(gCurrentLayer, 0, 0, 0, e1.x, e1.y, e2.x, e2.y, ec.x, ec.y, r1, r2, rc);
  for (int32_t r : {r1, r2, rc})
    for (int32_t p : previous)
      if (r != 0 && r == p) return true;
  return false;
}

void MakeWall(int mode) {
  const int16_t savedStyle = gCurrentLineStyle;
  gCurrentLineStyle = gWallStyle;
  const bool chain = mode == kModeWallChain;
  if (gPoint1X != gPoint2X || gPoint1Y != gPoint2Y) {
    const TWallGeometry g = ComputeWallGeometry({gPoint1X, gPoint1Y}, {gPoint2X, gPoint2Y},
                                                gArchHalfThickness, gWallReferenceSide);
    if (chain && gRunSegments > 0 && RunSegmentRefused(g)) {
      // The run goes on from the same point.
      gExpectPoint1 = 0;
      gExpectPoint2 = 1;
      ToolCursorClip(true);
    } else {
      SelectionChanged();
      BeginUndoStep();
      CreateWallSegment(g);
      ToolCursorClip(false);
      if (chain) {
        gExpectPoint1 = 0;
        gExpectPoint2 = 1;
        gPoint1X = gPoint2X;
        gPoint1Y = gPoint2Y;
        ++gRunSegments;
      }
    }
  } else if (chain) {
    gExpectPoint1 = 0;
    gExpectPoint2 = 1;
    ToolCursorClip(true);
  }
  Verschmelzen(gCurrentLayer);
  SelectionChanged();
  RedrawDrawingArea();
  gCurrentLineStyle = savedStyle;
}

// ---------------------------------------------------------------------------
// Openings

void MakeOpening(int mode) {
  const TOpeningWall& w = OpeningWall();
  TOpeningFrame frame = CurrentOpeningFrame();
  int32_t wallColour = 0;
  if (w.faceA >= 1 && w.faceA <= gObjectCount) {
    GetObjectColour(w.faceA, wallColour);
    frame.wallPen = GetPen(w.faceA);
    frame.wallStyle = GetLineStyle(w.faceA);
  }
  const int32_t savedColour = gCurrentColour, savedFill = gFillColour;
  const int16_t savedStyle = gCurrentLineStyle;
  // The reveals and side lines take the wall line's colour from here.
  gFillColour = wallColour;
  if (mode == kModeWindow) {
    const TPoint2 s = OpeningStart({gPoint2X, gPoint2Y}, gArchWindowWidthPx, false);
    SelectionChanged();
    BeginUndoStep();
    CreateWindowGroup(frame, s, gArchWindowWidthPx);
  } else if (mode == kModeDoor) {
    SelectionChanged();
    BeginUndoStep();
    const bool left = gDoorHingeLeft == 1;
    const TPoint2 s = OpeningStart({gPoint2X, gPoint2Y}, gArchDoorWidthPx, left);
    CreateDoorGroup(frame, s, gArchDoorWidthPx, left);
  } else {
    TPoint2 s, s2;
    double depth = 0;
    RecessPlace({gPoint1X, gPoint1Y}, {gPoint2X, gPoint2Y}, s, s2, depth);
    SelectionChanged();
    BeginUndoStep();
    CreateRecessGroup(frame, s, s2, depth, gWallNiche == 1);
  }
  gFillColour = savedFill;
  gCurrentColour = savedColour;
  gCurrentLineStyle = savedStyle;
  SelectionChanged();
  ToolCursorClip(false);
  RedrawDrawingArea();
}

}  // namespace

void ArchitectureToolMouseDown(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  if (!PanelTakesPoint(1)) {
    EraseArchitectureCrosshair();
    gExpectPoint2 = 1;
    gExpectPoint1 = 0;
    gCrosshairX = gCrosshairY = -1.0;
    gArchWindowWidthPx = ReadArchitectureSize(TArchitectureSize::Window);
    gArchDoorWidthPx = ReadArchitectureSize(TArchitectureSize::Door);
    if (IsWallToolMode(mode)) {
      gArchHalfThickness = ReadArchitectureSize(TArchitectureSize::Wall) / 2.0;
      gRunSegments = 0;
      gPointCount = 1;
    }
    if (IsOpeningMode(mode) && !PickOpeningWall(X, Y)) {
      gExpectPoint2 = 0;
      gExpectPoint1 = 1;
    }
  }
  ToolCursorClip(true);
}

void ArchitectureToolMouseMove(QObject*, int X, int Y) {
  if (!gPointTyped) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  // The status shows the point just snapped, not the one of the move before.
  ShowToolCoordinates();
  EraseArchitectureCrosshair();
  CrosshairAtPointOne(X, Y);
}

void ArchitectureToolTrackNextPoint(QObject*, int X, int Y) {
  const int mode = gDrawingMode;
  if (!gPointTyped) SnapPoint(X, Y, gPoint2X, gPoint2Y);
  if (IsWallToolMode(mode) && gShiftDown) {
    // Shift keeps the wall level or upright; a tie makes it upright.
    if (std::fabs(X - gPoint1X) > std::fabs(Y - gPoint1Y))
      gPoint2Y = gPoint1Y;
    else
      gPoint2X = gPoint1X;
  }
  DrawArchitecturePreview();
  DrawCrosshairAt(gPoint2X, gPoint2Y);
  if (IsWallToolMode(mode)) {
    gArchHalfThickness = ReadArchitectureSize(TArchitectureSize::Wall) / 2.0;
  } else if (IsOpeningMode(mode)) {
    gArchThicknessPx = gZoom != 0.0 ? gArchPickedThickness / gZoom : 0.0;
    if (mode == kModeDoor) {
      gArchDoorWidthPx = ReadArchitectureSize(TArchitectureSize::Door);
      DoorFollowsPointerSide();
      gArchThicknessPx = gZoom != 0.0 ? gArchPickedThickness / gZoom : 0.0;
    }
    if (mode == kModeWindow) gArchWindowWidthPx = ReadArchitectureSize(TArchitectureSize::Window);
  }
  DrawRubberBand(gPoint2X, gPoint2Y, true);
  ShowToolCoordinates();
  gCrosshairX = gPoint2X;
  gCrosshairY = gPoint2Y;
}

void ArchitectureToolNextClick(QObject*, int, int) {
  const int mode = gDrawingMode;
  if (PanelTakesPoint(2)) {
    if (gExpectPoint2) ToolCursorClip(true);
    return;
  }
  const uint8_t savedPen = gCurrentPen;
  if (IsWallToolMode(mode)) gCurrentPen = gWallPen;
  if (mode == kModeDoor) gCurrentPen = gDoorPen;
  if (mode == kModeWindow) gCurrentPen = gWindowPen;
  DrawArchitecturePreview();
  gExpectPoint2 = 0;
  gExpectPoint1 = 1;
  if (IsWallToolMode(mode)) MakeWall(mode);
  if (IsOpeningMode(mode)) MakeOpening(mode);
  gCrosshairX = gCrosshairY = -1.0;
  if (gExpectPoint2) ToolCursorClip(true);
  gCurrentPen = savedPen;
}

void EndArchitectureTool() {
  SelectionChanged();
  if (gExpectPoint1)
    EraseArchitectureCrosshair();
  else if (gExpectPoint2)
    DrawArchitecturePreview();
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
  gCrosshairX = gCrosshairY = -1.0;
  ToolCursorClip(false);
  if (gDrawingMode == kModeWallChain) {
    RedrawDrawingArea();
    SelectionChanged();
  }
  gRunSegments = 0;
  gPointCount = 0;
}

void ResetArchitectureTool() {
  if (gExpectPoint1)
    EraseArchitectureCrosshair();
  else if (gExpectPoint2)
    DrawArchitecturePreview();
  gCrosshairX = gCrosshairY = -1.0;
}

void ChangeWallReferenceSide(uint8_t side) {
  if (!IsWallToolMode(gDrawingMode)) return;
  if (!gExpectPoint2) {
    gWallReferenceSide = side;
    return;
  }
  DrawArchitecturePreview();
  gWallReferenceSide = side;
  gCrosshairX = gCrosshairY = -1.0;
  ArchitectureToolTrackNextPoint(nullptr, static_cast<int>(std::lround(gPoint2X)),
                                 static_cast<int>(std::lround(gPoint2Y)));
}
