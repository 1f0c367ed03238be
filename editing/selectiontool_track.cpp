// The selection tool's mouse moves: the idle handler with its pick marker,
// the track handler of the second phase and the rubber figures it draws (the
// marking and zoom rectangles, the fence, the mirror line, the scaled frame,
// the moved selection and the dragged vertex), and the F8 cycling of the base
// point of a move. Every figure is drawn in XOR at the figure position and
// erased by drawing it again before anything it depends on changes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "editing/selectiontool.h"
#include "editing/selectiontool_internal.h"
#include "editing/transformpreview.h"
#include "kernel/curves.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/trig.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "state/drawingmodes.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/snap.h"
#include "tools/toolcontrols.h"
#include "tools/toolsurface.h"

using namespace selectiontool;

namespace {

int ScreenPx(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(platform::Round(std::clamp(v, -1.0e8, 1.0e8)));
}

// A vertex of the list in drawing-area pixels.
double VertexPixelX(int k) { return gInputPointX[k] - gViewOriginX / gZoom; }
double VertexPixelY(int k) { return gInputPointY[k] - gViewOriginY / gZoom; }

void Outline(platform::Canvas& c, double x1, double y1, double x2, double y2) {
  FigurePolyline(c, {x1, x2, x2, x1, x1}, {y1, y1, y2, y2, y1});
}

// The corners are sorted because a dragged side can pass the fixed one, and Rectangle is to
// receive the smaller coordinates first.
void Rect(platform::Canvas& c, double x1, double y1, double x2, double y2) {
  c.Rectangle(ScreenPx(std::min(x1, x2)), ScreenPx(std::min(y1, y2)), ScreenPx(std::max(x1, x2)),
              ScreenPx(std::max(y1, y2)));
}

// The fixed and the dragged corner of a corner grip, in pixels.
void CornerGrip(int mode, const TFrame& f, double& fx, double& fy, double& gx, double& gy) {
  // The fixed corner lies diagonally opposite the grip: dragging (f.L, f.B) holds (f.R, f.T) in
  // place.
  switch (mode) {
    case kModeGripLeftBottom: fx = f.R, fy = f.T, gx = f.L, gy = f.B; break;
    case kModeGripLeftTop: fx = f.R, fy = f.B, gx = f.L, gy = f.T; break;
    case kModeGripRightBottom: fx = f.L, fy = f.T, gx = f.R, gy = f.B; break;
    default: fx = f.L, fy = f.B, gx = f.R, gy = f.T; break;  // 114
  }
}

// The figure of the vertex drag with the cursor at (cx, cy).
void VertexFigure(platform::Canvas& c, double cx, double cy) {
  // Only the parts that follow the dragged vertex are gathered in xs and ys and drawn at the end.
  // Lines and polygons put the cursor in place of vertex k; the other kinds read the list, which
  // UpdateVertexDrag must already have brought up to date.
  const int32_t object = gCurrentObject;
  if (object < 1 || object > gObjectCount) return;
  const int n = gInputPointCount, k = gVertexDragIndex;
  if (n < 1 || k < 1) return;
  std::vector<double> xs, ys;
  auto add = [&](double x, double y) {
    xs.push_back(x);
    ys.push_back(y);
  };
  auto vertex = [&](int j) { add(VertexPixelX(j), VertexPixelY(j)); };
  switch (GetObjectKind(object)) {
    case kKindLine:
      add(cx, cy);
      vertex(k == 1 ? 2 : 1);
      break;
    case kKindPolygon:
    case kKindGradient: {
      // A closed outline need not repeat its first point, so the neighbours wrap round: dragging
      // vertex 1 of 5 draws 5, cursor, 2. An open one draws just the edge from the cursor to 2.
      const bool closed = gGripPolygonLineStyle < 0 || GetObjectKind(object) == kKindGradient;
      // When the last point repeats the first, vertex n is the same corner as vertex 1, so the
      // neighbour before it is n - 1. For the list A B C A, dragging 1 or 4 draws C, cursor, B.
      if ((k == 1 || k == n) && n >= 3 && VertexListClosesOnItself()) {
        // The corner where the outline closes: both of its edges follow.
        vertex(n - 1);
        add(cx, cy);
        vertex(2);
      } else if (k == 1) {
        if (closed) vertex(n);
        add(cx, cy);
        if (n >= 2) vertex(2);
      } else if (k == n) {
        vertex(n - 1);
        add(cx, cy);
        if (closed) vertex(1);
      } else {
        vertex(k - 1);
        add(cx, cy);
        vertex(k + 1);
      }
      break;
    }
    case kKindSpline: {
      // ComputeCurvePoints works on the shared gPointX and gPointY buffer, so its earlier contents
      // are lost here. The input is cut off at kCurveInputLimit points.
      for (int j = 1; j <= n && j <= kCurveInputLimit; ++j) {
        gPointX[j] = VertexPixelX(j);
        gPointY[j] = VertexPixelY(j);
      }
      uint8_t mode = 0;
      GetSplineMode(object, mode);
      ComputeCurvePoints(std::min(n, kCurveInputLimit), mode);
      for (int j = 1; j <= gCurvePointCount; ++j) add(gCurvePointX[j], gCurvePointY[j]);
      break;
    }
    case kKindBezier: {
      // The list holds start, end and the two control points.
      const int order[4] = {1, 3, 4, 2};
      for (int j = 0; j < 4; ++j) {
        gPointX[j + 1] = VertexPixelX(order[j]);
        gPointY[j + 1] = VertexPixelY(order[j]);
      }
      ComputeCurvePoints(4, 0);
      for (int j = 1; j <= gCurvePointCount; ++j) add(gCurvePointX[j], gCurvePointY[j]);
      break;
    }
    case kKindRaster:
    case kKindFill:
    case kKindMetafile:
      // Corner 4 lies opposite corner 1, so the outline runs 1, 2, 4, 3, 1; in numerical order the
      // edges would cross.
      if (n >= 4)
        for (int j : {1, 2, 4, 3, 1}) vertex(j);
      break;
    case kKindDimension: {
      const uint8_t kind = GetDimensionKind(object);
      // Up to kind 6 only the dimension line from 3 to 4 is drawn. Kinds 7 to 9 also show the line
      // from 1 to 2, and the lists are emptied in between so that no stroke joins the two.
      if (kind <= 6 || (kind >= 7 && kind <= 9)) {
        vertex(3);
        vertex(4);
        if (kind >= 7) {
          FigurePolyline(c, xs, ys);
          xs.clear(), ys.clear();
          vertex(1);
          vertex(2);
        }
      }
      break;
    }
    default:
      break;
  }
  FigurePolyline(c, xs, ys);
}

// F8 during a move drag: the next frame point (or vertex) becomes the base point.
void CycleMoveBase() {
  gCycleMoveBase = 0;
  gCtrlDown = 0;  // a copy drag becomes a move
  // The counter tells which candidate is next. At 0 the original base point is saved first; once
  // the candidates are used up it is restored and the counter starts again at 0.
  const int p = gMoveBaseCycle;
  bool restored = false;
  if (gSingleObjectMode == 1) {
    if (p == 0) {
      gMoveBaseSavedX = gPoint1X;
      gMoveBaseSavedY = gPoint1Y;
    }
    if (p < gInputPointCount) {
      gPoint1X = platform::Round(VertexPixelX(p + 1));
      gPoint1Y = platform::Round(VertexPixelY(p + 1));
    } else {
      gPoint1X = gMoveBaseSavedX;
      gPoint1Y = gMoveBaseSavedY;
      restored = true;
    }
  } else {
    const TFrame f = FigureFrame();
    const double mx = (f.L + f.R) / 2, my = (f.T + f.B) / 2;
    // The eight points go round the frame from (f.L, f.T) by way of the side middles, and the
    // ninth is the centre. The tenth press brings the original base back.
    const double xs[9] = {f.L, mx, f.R, f.R, f.R, mx, f.L, f.L, mx};
    const double ys[9] = {f.T, f.T, f.T, my, f.B, f.B, f.B, my, my};
    if (p == 0) {
      gMoveBaseSavedX = gPoint1X;
      gMoveBaseSavedY = gPoint1Y;
    }
    if (p < 9) {
      gPoint1X = xs[p];
      gPoint1Y = ys[p];
    } else {
      gPoint1X = gMoveBaseSavedX;
      gPoint1Y = gMoveBaseSavedY;
      restored = true;
    }
  }
  gMoveBaseCycle = restored ? 0 : p + 1;
}

// The updates of the points and vertices a figure depends on, for the cursor (cx, cy).
void UpdateForCursor(int mode, double cx, double cy) {
  // Has to run after the old figure is erased and before the new one is drawn, since the points
  // and vertices it changes are what the figure is drawn from.
  const TFrame f = FigureFrame();
  switch (mode) {
    case kModeGripLeftBottom:
    case kModeGripLeftTop:
    case kModeGripRightBottom:
    case kModeGripRightTop: {
      double fx, fy, gx, gy;
      CornerGrip(mode, f, fx, fy, gx, gy);
      gPoint1X = fx;
      gPoint1Y = fy;
      // The height follows the cursor's x alone, so the frame keeps its proportions and cy is
      // ignored. With the fixed corner at (0,0) and the grip at (200,100), a cursor x of 300 gives
      // 150. A frame of no width would divide by zero and takes fy instead.
      gPoint3Y = gx != fx ? fy + (cx - fx) / (gx - fx) * (gy - fy) : fy;
      break;
    }
    // The side grips change one dimension: point 1 goes to the opposite side and point 3 holds the
    // extent that stays as it is.
    case kModeGripLeftMiddle: gPoint1X = f.R, gPoint1Y = f.T, gPoint3Y = f.B; break;
    case kModeGripRightMiddle: gPoint1X = f.L, gPoint1Y = f.T, gPoint3Y = f.B; break;
    case kModeGripTopMiddle: gPoint1X = f.L, gPoint1Y = f.B, gPoint3X = f.R, gPoint3Y = cy; break;
    case kModeGripBottomMiddle: gPoint1X = f.L, gPoint1Y = f.T, gPoint3X = f.R, gPoint3Y = cy; break;
    case kModeVertexDrag: UpdateVertexDrag(cx, cy, gCtrlDown == 1); break;
    default: break;
  }
}

}  // namespace

bool selectiontool::VertexListClosesOnItself() {
  const int32_t object = gCurrentObject;
  const int n = gInputPointCount;
  // Both ends are read from the list below, so n must lie within the buffer; fewer than three
  // points cannot form a closed outline.
  if (object < 1 || object > gObjectCount || n < 3 || n > kPointBufferSize) return false;
  const TObjectKind kind = GetObjectKind(object);
  return (kind == kKindPolygon || kind == kKindSpline || kind == kKindGradient) &&
         gInputPointX[n] == gInputPointX[1] && gInputPointY[n] == gInputPointY[1];
}

void selectiontool::UpdateVertexDrag(double cx, double cy, bool exact) {
  const int32_t object = gCurrentObject;
  const int k = gVertexDragIndex, n = gInputPointCount;
  if (object < 1 || object > gObjectCount || k < 1 || k > kPointBufferSize) return;
  // This must be decided before the vertex is written, because moving one end alone would make the
  // two ends differ and the test fail.
  const bool bothEnds = (k == 1 || k == n) && VertexListClosesOnItself();
  // Adding the origin reverses VertexPixelX, so the list stays in world / gZoom while the cursor
  // is in drawing-area pixels.
  gInputPointX[k] = cx + gViewOriginX / gZoom;
  gInputPointY[k] = cy + gViewOriginY / gZoom;
  if (bothEnds) {
    const int other = k == 1 ? n : 1;
    gInputPointX[other] = gInputPointX[k];
    gInputPointY[other] = gInputPointY[k];
  }
  const TObjectKind kind = GetObjectKind(object);
  if ((kind == kKindRaster || kind == kKindFill || kind == kKindMetafile) && n >= 4) {
    // Corners 2 and 3 stay put and the corner opposite the dragged one gives way, so the shape
    // remains a parallelogram. With 2 at (10,0) and 3 at (0,5), dragging 1 to (2,1) moves 4 to
    // (8,4). If 2 or 3 is dragged, 4 follows and 1 stays.
    if (k == 4) {
      gInputPointX[1] = gInputPointX[2] + gInputPointX[3] - gInputPointX[4];
      gInputPointY[1] = gInputPointY[2] + gInputPointY[3] - gInputPointY[4];
    } else {
      gInputPointX[4] = gInputPointX[2] + gInputPointX[3] - gInputPointX[1];
      gInputPointY[4] = gInputPointY[2] + gInputPointY[3] - gInputPointY[1];
    }
    return;
  }
  if (kind != kKindDimension) return;
  const uint8_t dimKind = GetDimensionKind(object);
  if (dimKind <= 6) {
    const double ox = gViewOriginX / gZoom, oy = gViewOriginY / gZoom;
    // Moving a measured point takes the dimension line along at its stored distance and relative
    // angle. Both ends get the same shift, so before rounding the line stays parallel to the
    // measured points.
    if (k == 1 || k == 2) {
      float a = 0;
      SegmentAngleUnrotated(a, gInputPointX[1], gInputPointY[1], gInputPointX[2], gInputPointY[2]);
      const float b = a + gGripDimensionOffset;
      // The minus sign makes angles count towards smaller y: at b = 90 the line lies
      // gGripDimensionDistance above the points on screen.
      const double ux = gGripDimensionDistance * CosDeg(b), uy = -gGripDimensionDistance * SinDeg(b);
      // Rounding happens with the origin taken off, so the ends land on whole drawing-area pixels
      // and not on whole list values. With ox at 2.3, 12.7 becomes 10.4, then 10, and is stored as
      // 12.3.
      gInputPointX[3] = platform::Round(gInputPointX[1] + ux - ox) + ox;
      gInputPointY[3] = platform::Round(gInputPointY[1] + uy - oy) + oy;
      gInputPointX[4] = platform::Round(gInputPointX[2] + ux - ox) + ox;
      gInputPointY[4] = platform::Round(gInputPointY[2] + uy - oy) + oy;
    } else if (k == 3) {
      double fx = 0, fy = 0;
      // The dragged point only sets how far the line lies from the measured points, and on which
      // side; its position along them is dropped. With points 1 and 2 at (0,0) and (100,0), no
      // view offset and a drag to (40,30.4), the foot is (40,0), the distance rounds to 30 and the
      // ends become (0,30) and (100,30).
      PerpendicularFoot(fx, fy, gInputPointX[1], gInputPointY[1], gInputPointX[2], gInputPointY[2],
                        gInputPointX[3], gInputPointY[3]);
      const double dx = gInputPointX[3] - fx, dy = gInputPointY[3] - fy;
      const double d = std::hypot(dx, dy);
      const double e = exact ? d : platform::Round(d);
      // At distance 0 there is no direction to scale, so the line falls onto the measured points
      // instead of dividing by zero.
      const double px = d > 0 ? fx + e * dx / d : fx, py = d > 0 ? fy + e * dy / d : fy;
      auto whole = [](double v, double o) { return platform::Round(v - o) + o; };
      gInputPointX[3] = whole(px + gInputPointX[1] - fx, ox);
      gInputPointY[3] = whole(py + gInputPointY[1] - fy, oy);
      gInputPointX[4] = whole(px + gInputPointX[2] - fx, ox);
      gInputPointY[4] = whole(py + gInputPointY[2] - fy, oy);
    }
  } else if (dimKind <= 9) {
    // For kinds 7 to 9 points 1 and 2 share one y. Dragging 1 carries 2 along at the stored x
    // offset, while dragging 2 passes only its y to 1.
    if (k == 1) {
      gInputPointX[2] = gInputPointX[1] + gGripDimensionOffset;
      gInputPointY[2] = gInputPointY[1];
    } else if (k == 2) {
      gInputPointY[1] = gInputPointY[2];
    }
  }
}

void SelectionToolMouseMove(QObject* Sender, int X, int Y) {
  // A typed point is kept, so moving the mouse does not overwrite it by snapping.
  if (gPointTyped != 1) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  // This first call erases the marker at the old crosshair; the crosshair may change only after
  // it. The second call draws the marker at the new place.
  DrawPickMarker();
  if (!gCursorClipped) ToolCursorClip(true);
  if (PointerInsideDrawingArea(X, Y)) {
    gCrosshairX = gPoint1X;
    gCrosshairY = gPoint1Y;
    DrawPickMarker();
  } else {
    // Outside the drawing area nothing is drawn, and -1 tells the next move that there is no
    // marker to erase.
    gCrosshairX = gCrosshairY = -1;
    ToolCursorClip(false);
  }
  ShowToolCoordinates();
}

void DrawPickMarker() {
  if (gCrosshairX < 0 && gCrosshairY < 0) return;
  const int mode = gDrawingMode;
  const double x = gCrosshairX, y = gCrosshairY;
  // Picking a colour shows no figure at all, and the two point-setting modes draw their own marker
  // below in place of the crosshair.
  if (mode != kModePickColour && mode != kModeSetOrigin && mode != kModeSetReferencePoint) DrawCrosshairAt(x, y);
  if (mode != kModeSetOrigin && mode != kModeSetReferencePoint) return;
  const int X = ScreenPx(x), Y = ScreenPx(y);
  const int arm = mode == kModeSetOrigin ? 10 : 7, ring = mode == kModeSetOrigin ? 6 : 3;
  // The markers take the colour chosen for drawing objects.
  const uint32_t figureColour = gToolFigureColour;
  // The figure colour is shared state, so it is swapped only for this marker and put back
  // afterwards. Drawing and erasing need the same colour for the XOR to cancel out.
  gToolFigureColour = ObjectPreviewColour(gObjectColourChoice);
  PaintToolFigure([&](platform::Canvas& c) {
    c.MoveTo(X - arm, Y);
    c.LineTo(X + arm + 1, Y);
    c.MoveTo(X, Y - arm);
    c.LineTo(X, Y + arm + 1);
    c.Ellipse(X - ring, Y - ring, X + ring + 1, Y + ring + 1);
  });
  gToolFigureColour = figureColour;
}

void SelectionToolTrackSecondPoint(QObject* Sender, int X, int Y) {
  const int mode = gDrawingMode;
  gDragMoved = 1;
  gPoint3X = gPoint2X;
  if (gPointTyped != 1) SnapPoint(X, Y, gPoint2X, gPoint2Y);
  if (mode == kModeMoveSelection) {
    gPoint3X = gPoint2X;
    gPoint3Y = gPoint2Y;
  }
  // Erases the old figure, which is drawn from the crosshair and not from point 2, so point 2 may
  // already hold the new position. Point 1, the vertex list and the y of point 3 for a grip must
  // still be the old ones here.
  DrawSelectionToolRubberBand();
  // The move figure is offset by the cursor less point 1, so the base point can change only while
  // no figure is on screen.
  if (mode == kModeMoveSelection && gCycleMoveBase == 1) CycleMoveBase();
  UpdateForCursor(mode, gPoint2X, gPoint2Y);
  gCrosshairX = gPoint2X;
  gCrosshairY = gPoint2Y;
  DrawSelectionToolRubberBand();
  ShowToolCoordinates();
}

// Draws the crosshair and the current mode's figure; a second call with the same state removes
// both. ShowToolCoordinates and the state changes are left to the caller.
void DrawSelectionToolRubberBand() {
  if (gCrosshairX < 0 && gCrosshairY < 0) return;
  const int mode = gDrawingMode;
  const double cx = gCrosshairX, cy = gCrosshairY;
  const double p1x = gPoint1X, p1y = gPoint1Y;
  DrawCrosshairAt(cx, cy);
  const TFrame f = FigureFrame();

  // The full preview shows the moved objects themselves. A sheet drag, like the simple preview
  // setting, goes on to the plain frame below.
  if (mode == kModeMoveSelection && gSimplePreviewMove != 1 && gSheetDragging != 1) {
    DrawTransformPreview(cx - p1x, cy - p1y);
    return;
  }
  // The preview gets its mirror line in world units through these globals. There is no return
  // here, because the line itself is still to be drawn below.
  if ((mode == kModeMirror || mode == kModeMirrorCopy) && gSimplePreviewMirror != 1) {
    gMirrorLineX1 = WorldX(p1x);
    gMirrorLineY1 = WorldY(p1y);
    gMirrorLineX2 = WorldX(cx);
    gMirrorLineY2 = WorldY(cy);
    DrawTransformPreview(0, 0);
  }
  PaintToolFigure([&](platform::Canvas& c) {
    switch (mode) {
      case kModeSelect:
        Outline(c, p1x, p1y, cx, cy);
        break;
      case kModeZoom:
        // Kind 1 takes point 1 as the centre and reflects the cursor through it: centre (100,100)
        // and cursor (130,120) give the other corner (70,80). Kind 0 spans from corner to corner,
        // and other kinds draw no rectangle.
        if (gZoomToolKind == 1)
          Outline(c, p1x - (cx - p1x), p1y - (cy - p1y), cx, cy);
        else if (gZoomToolKind == 0)
          Outline(c, p1x, p1y, cx, cy);
        break;
      case kModeFenceSelect: {
        // The fence buffer starts at index 1, hence the + 1. The cursor is appended as the open
        // end of the last leg without being stored.
        std::vector<double> xs(gPointX + 1, gPointX + 1 + gPointCount);
        std::vector<double> ys(gPointY + 1, gPointY + 1 + gPointCount);
        xs.push_back(cx);
        ys.push_back(cy);
        FigurePolyline(c, xs, ys);
        break;
      }
      case kModeMirror:
      case kModeMirrorCopy:
        // A mirrored frame can lie at a slant, so its four corners are mirrored one by one and
        // joined as a closed polyline.
        if (gSimplePreviewMirror == 1) {
          double xs[4] = {f.L, f.R, f.R, f.L}, ys[4] = {f.T, f.T, f.B, f.B};
          for (int k = 0; k < 4; ++k) MirrorPoint(xs[k], ys[k], p1x, p1y, cx, cy);
          FigurePolyline(c, {xs[0], xs[1], xs[2], xs[3], xs[0]}, {ys[0], ys[1], ys[2], ys[3], ys[0]});
        }
        FigureLine(c, p1x, p1y, cx, cy);
        break;
      case kModeGripLeftBottom:
      case kModeGripLeftTop:
      case kModeGripRightBottom:
      case kModeGripRightTop: {
        double fx, fy, gx, gy;
        const TFrame r = FigureFrame();
        CornerGrip(mode, r, fx, fy, gx, gy);
        // The height comes from the y of point 3, which UpdateForCursor worked out to keep the
        // proportions, and not from the cursor.
        Rect(c, platform::Round(fx), platform::Round(fy), cx, gPoint3Y);
        break;
      }
      case kModeGripLeftMiddle: Rect(c, f.R, f.T, cx, f.B); break;
      case kModeGripRightMiddle: Rect(c, f.L, f.T, cx, f.B); break;
      case kModeGripTopMiddle: Rect(c, f.R, f.B, f.L, cy); break;
      case kModeGripBottomMiddle: Rect(c, f.L, f.T, f.R, cy); break;
      case kModeMoveSelection: {
        const double dx = cx - p1x, dy = cy - p1y;
        Rect(c, f.L + dx, f.T + dy, f.R + dx, f.B + dy);
        break;
      }
      case kModeVertexDrag:
        VertexFigure(c, cx, cy);
        break;
      default:
        break;
    }
  });
}

void ResetSelectionTool() {
  // Takes the figures off the screen while the crosshair still holds their place, then marks that
  // none is shown. Unlike EndSelectionTool, it leaves the mode, the points and the expectation
  // flags as they are.
  if (gExpectPoint1 == 1) DrawPickMarker();
  if (gExpectPoint2 == 1) DrawSelectionToolRubberBand();
  gCrosshairX = gCrosshairY = -1;
}
