// The selection tool's second point: completing the marking rectangle or the
// single pick, the zoom rectangle, the grip scaling, the move, copy and
// stretch, the sheet drag, the drag of a dimension's label, the vertex drag,
// the mirroring, the fence points, the attribute transfer and the parallel
// rotation. Every path that changes the drawing is one undo step.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QWidget>

#include "state/sheets.h"
#include "editing/selectiontool.h"
#include "editing/selectiontool_internal.h"
#include "editing/transformpreview.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "platform/numbers.h"
#include "settings/viewfit.h"
#include "state/commands.h"
#include "state/drawingmodes.h"
#include "state/editing.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

using namespace selectiontool;

namespace {

// Every completion that changes objects is its own undo step: the undo copy
// of a repeated move in mode 119 would otherwise fall into the step of the
// previous drag.
void CopyForUndo() {
  gUndoCopyMode = -1;
  CopySelectionForUndo();
}

void ShiftVertexList(double dx, double dy) {
  for (int k = 1; k <= gInputPointCount; ++k) {
    gInputPointX[k] += dx;
    gInputPointY[k] += dy;
  }
}

void CompleteMarking(int X, int Y) {
  const bool drag = std::abs(X - gPressX) >= 2 || std::abs(Y - gPressY) >= 2 ||
                    gMoveLayerMode == 1 || gSheetDragging == 1;
  gPoint2X = X;
  gPoint2Y = Y;
  if (drag) {
    TRedrawArea area;
    bool before = gSelectionPresent == 1;
    if (gSingleObjectMode == 1) {
      ComputeCurrentObjectExtents();
      gSelectionPresent = 1;
      gSingleObjectMode = 0;
      before = true;
      Host().einzelelementfunktionen_inaktiv();
    }
    if (before) {
      area.AddSelection();
      area.AddMarkingAndMarked();
    }
    if (gShiftDown != 1) {
      for (int32_t i = 1; i <= gObjectTotal; ++i) {
        SetSelected(i, 0);
        SetMarked(i, 0);
      }
      gMarkedObjectsPresent = 0;
    }
    gMarkRectX1 = WorldX(gPoint1X);
    gMarkRectY1 = WorldY(gPoint1Y);
    gMarkRectX2 = WorldX(gPoint2X);
    gMarkRectY2 = WorldY(gPoint2Y);
    WindowSelect(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
    if (!(gPoint2X > gPoint1X)) CrossingSelect(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
    ComputeSelectionExtents();
    if (gSelectionPresent == 1 || before) {
      area.AddSelection();
      area.AddMarkingAndMarked();
      area.Redraw();
      Host().rahmenzeichnen();
    }
    if (gSelectionPresent != 1) {
      Host().bereichsfunktionen_inaktiv();
      Host().bitmapfunktionen_inaktiv();
    }
  } else if (gShiftDown == 1) {
    // A Shift click on empty space keeps the selection as it is.
    if (gSelectionPresent == 1) Host().rahmenzeichnen();
  } else {
    ComputeSelectionExtents();
    SelectionChanged();
    gSingleObjectMode = 0;
    Host().rahmenloeschen();
    int32_t object = 0;
    PickObjectAt(X, Y, object);
    if (gMoveLayerMode == 0 && object > 0) {
      gCurrentObject = object;
      const TObjectKind kind = GetObjectKind(object);
      uint8_t gradient = 0, hls = 0, ccw = 0;
      if (kind == kKindGradient) GetGradientType(object, gradient, hls, ccw);
      gradient = static_cast<uint8_t>(gradient % 50);
      const bool listed = kind == kKindLine || kind == kKindPolygon || kind == kKindSpline ||
                          kind == kKindBezier || kind == kKindDimension || kind == kKindRaster ||
                          kind == kKindMetafile;
      const bool gradientList =
          kind == kKindGradient && (gradient == 3 || gradient == 4 || gradient == 5 || gradient == 7);
      if (listed || gradientList) {
        ShowSingleObjectGrips();
        if (listed) Host().bitmapfunktionen_aktiv();
      } else {
        ComputeSelectionExtents();
        TRedrawArea area;
        area.AddSelection();
        area.Redraw();
        Host().rahmenzeichnen();
      }
    }
  }
}

void CompleteZoom(int X, int Y) {
  gPreviousZoom = gZoom;
  gPreviousHScroll = static_cast<int32_t>(platform::Round(gViewOriginX));
  gPreviousVScroll = static_cast<int32_t>(platform::Round(gViewOriginY));
  gPoint2X = X;
  gPoint2Y = Y;
  if (gZoomToolKind == 1) {
    gPoint1X -= gPoint2X - gPoint1X;
    gPoint1Y -= gPoint2Y - gPoint1Y;
  }
  if (gPoint2X == gPoint1X) gPoint2X = gPoint1X + 1;
  if (gPoint2Y == gPoint1Y) gPoint2Y = gPoint1Y + 1;
  if (gCtrlDown != 1) {
    ZoomToRectangle(WorldX(gPoint1X), WorldY(gPoint1Y), WorldX(gPoint2X), WorldY(gPoint2Y));
    return;
  }
  // Zooming out: the whole view shrinks into the drawn rectangle. The new
  // view goes through the same fitting as every zoom, so that the origin,
  // the scroll bars and the tool input follow.
  int W = 0, H = 0;
  DrawingAreaExtent(W, H);
  if (W <= 0 || H <= 0) return;
  const double rx = std::fabs(gPoint2X - gPoint1X) / W, ry = std::fabs(gPoint2Y - gPoint1Y) / H;
  double zoom = gZoom / std::max(rx, ry);
  zoom = std::min({zoom, static_cast<double>(gWorkspaceWidth) / W,
                   static_cast<double>(gWorkspaceHeight) / H});
  const double left = std::min(gPoint1X, gPoint2X), top = std::min(gPoint1Y, gPoint2Y);
  // The old view's top-left corner lands at the rectangle's top-left corner.
  double ox = gViewOriginX - left * zoom, oy = gViewOriginY - top * zoom;
  ox = std::clamp(ox, 0.0, std::max(0.0, gWorkspaceWidth - W * zoom));
  oy = std::clamp(oy, 0.0, std::max(0.0, gWorkspaceHeight - H * zoom));
  ZoomToRectangle(ox, oy, ox + W * zoom, oy + H * zoom);
}

// The factors and the fixed point of a grip scaling (world units).
struct TGripScale {
  double fx = 0, fy = 0, fixedX = 0, fixedY = 0;
  bool moveX = true, moveY = true;
};

TGripScale GripScale(int mode, double nx, double ny) {
  const double minX = gSelectionMinX, minY = gSelectionMinY;
  const double maxX = gSelectionMaxX, maxY = gSelectionMaxY;
  const double w = maxX - minX, h = maxY - minY;
  auto ratio = [](double a, double b) { return b != 0 ? a / b : 0.0; };
  TGripScale g;
  switch (mode) {
    case kModeGripLeftTop: g.fx = g.fy = ratio(maxX - nx, w), g.fixedX = maxX, g.fixedY = maxY; break;
    case kModeGripRightTop: g.fx = g.fy = ratio(nx - minX, w), g.fixedX = minX, g.fixedY = maxY; break;
    case kModeGripLeftBottom: g.fx = g.fy = ratio(maxX - nx, w), g.fixedX = maxX, g.fixedY = minY; break;
    case kModeGripRightBottom: g.fx = g.fy = ratio(nx - minX, w), g.fixedX = minX, g.fixedY = minY; break;
    case kModeGripTopMiddle: g.fx = 1, g.fy = ratio(maxY - ny, h), g.fixedY = maxY, g.moveX = false; break;
    case kModeGripBottomMiddle: g.fx = 1, g.fy = ratio(ny - minY, h), g.fixedY = minY, g.moveX = false; break;
    case kModeGripLeftMiddle: g.fx = ratio(maxX - nx, w), g.fy = 1, g.fixedX = maxX, g.moveY = false; break;
    case kModeGripRightMiddle: g.fx = ratio(nx - minX, w), g.fy = 1, g.fixedX = minX, g.moveY = false; break;
    default: break;
  }
  return g;
}

void CompleteGripScaling(int mode) {
  TRedrawArea area;
  area.AddSelection();
  Host().rahmenloeschen();
  gDrawingMode = kModeSelect;
  const TGripScale g = GripScale(mode, WorldX(gPoint2X), WorldY(gPoint2Y));
  const double f = g.moveX ? g.fx : g.fy;
  if (f == 0 || g.fx == 0 || g.fy == 0) {
    area.Redraw();
    return;  // nothing changes and no undo step is taken
  }
  const double minX = gSelectionMinX, minY = gSelectionMinY;
  const double maxX = gSelectionMaxX, maxY = gSelectionMaxY;
  CopyForUndo();
  ScaleSelection(g.fx, g.fy);
  ComputeSelectionExtents();
  // The anchor of the scaled extents that lands on the fixed point: the
  // corner of the same side, or the opposite one after a mirroring factor.
  auto anchor = [](double fixed, double oldMin, double newMin, double newMax, double factor) {
    const bool fixedIsMin = fixed == oldMin;
    return (factor > 0) == fixedIsMin ? newMin : newMax;
  };
  (void)maxX;
  (void)maxY;
  const double ax = anchor(g.fixedX, minX, gSelectionMinX, gSelectionMaxX, g.fx);
  const double ay = anchor(g.fixedY, minY, gSelectionMinY, gSelectionMaxY, g.fy);
  MoveSelection(g.moveX ? g.fixedX - ax : 0.0, g.moveY ? g.fixedY - ay : 0.0);
  ComputeSelectionExtents();
  area.AddSelection();
  area.Redraw();
}

void CompleteSheetDrag() {
  const double dx = gPoint2X - gPoint1X, dy = gPoint2Y - gPoint1Y;
  const double Dx = dx * gZoom, Dy = dy * gZoom;
  if (gSingleObjectMode == 1) ShiftVertexList(-dx, -dy);
  SaveSelection();
  SelectAllObjects();
  // The drag is one undo step: the objects come back with it, and the undo
  // command carries the views, sheets and origins back too.
  CopyForUndo();
  MoveSelection(-Dx, -Dy);
  RestoreSelection();
  ShiftSheetSurroundings(-Dx, -Dy);
  RecordSheetDrag(gCurrentUndoStep, -Dx, -Dy);
  gSheetDragging = 0;
  if (gSingleObjectMode == 1) {
    gSelectionPresent = 0;
    gSelectionMinX = gSelectionMinY = 1000000.0;
    gSelectionMaxX = gSelectionMaxY = -1000000.0;
  } else {
    ComputeSelectionExtents();
  }
  gImportRunning = 0;
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  gDrawingMode = kModeSelect;
}

void CompleteLabelDrag() {
  const double Dx = (gPoint2X - gPoint1X) * gZoom, Dy = (gPoint2Y - gPoint1Y) * gZoom;
  const int32_t dimension = gCurrentObject;
  SetSelected(dimension, 1);
  CopyForUndo();
  SetSelected(gCurrentObject, 0);
  SetDimensionPoint(gCurrentObject, gPickedLabelBoxX[1] + Dx, gPickedLabelBoxY[1] + Dy);
  (void)dimension;
  gSelectionMinX = gSelectionMinY = 1000000.0;
  gSelectionMaxX = gSelectionMaxY = -1000000.0;
  for (int k = 1; k <= 4; ++k) AddPointToSelectionExtents(gPickedLabelBoxX[k], gPickedLabelBoxY[k]);
  for (int k = 1; k <= 5; ++k) {
    gPickedLabelBoxX[k] += Dx;
    gPickedLabelBoxY[k] += Dy;
  }
  for (int k = 1; k <= 4; ++k) AddPointToSelectionExtents(gPickedLabelBoxX[k], gPickedLabelBoxY[k]);
  TRedrawArea area;
  area.AddSelection();
  area.Redraw();
  gDrawingMode = kModeSelect;
}

void CompleteMove() {
  const bool stretch = gPartialMarking == 1 && gMovePartlyMarked == 1 && gSymbolPlacementPending == 0;
  const bool single = gSingleObjectMode == 1;
  if (stretch) {
    SaveSelection();
    for (int32_t i = 1; i <= gObjectTotal; ++i)
      if (GetMarked(i) == 1) SetSelected(i, 1);
    CopyForUndo();
    RestoreSelection();
  } else if (gSymbolPlacementPending == 0) {
    CopyForUndo();
  }
  if (gCtrlDown == 1) {
    DuplicateSelection();
    if (single)
      for (int32_t i = gObjectCount; i >= 1; --i)
        if (GetSelected(i) == 1) {
          gCurrentObject = i;
          break;
        }
  }
  if (single) ComputeCurrentObjectExtents();
  TRedrawArea area;
  if (stretch)
    area.Add(gMarkedMinX, gMarkedMinY, gMarkedMaxX, gMarkedMaxY);
  area.AddSelection();
  if (gPartialMarking == 1) area.Add(gMarkRectX1, gMarkRectY1, gMarkRectX2, gMarkRectY2);
  if (single)
    Host().HideVertexGrips();
  else
    Host().rahmenloeschen();
  gDrawingMode = kModeSelect;
  const double Dx = (gPoint2X - gPoint1X) * gZoom, Dy = (gPoint2Y - gPoint1Y) * gZoom;
  if (stretch)
    StretchSelection(Dx, Dy);
  else
    MoveSelection(Dx, Dy);
  if (single) {
    ShiftVertexList(gPoint2X - gPoint1X, gPoint2Y - gPoint1Y);
    ComputeCurrentObjectExtents();
  } else {
    ComputeSelectionExtents();
  }
  if (gSymbolPlacementPending == 1) area.Clear();
  if (stretch) area.Add(gMarkedMinX, gMarkedMinY, gMarkedMaxX, gMarkedMaxY);
  area.AddSelection();
  if (gPartialMarking == 1) area.Add(gMarkRectX1, gMarkRectY1, gMarkRectX2, gMarkRectY2);
  gSymbolPlacementPending = 0;
  if (gInfiniteLineInSelection == 1) {
    gInfiniteLineInSelection = 0;
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  } else {
    area.Redraw();
  }
  gDrawingMode = kModeSelect;
}

void CompleteVertexDrag() {
  // A typed end point has not been tracked: the vertex goes there now.
  if (gTypedPointApplying == 1) UpdateVertexDrag(gPoint2X, gPoint2Y, true);
  const int32_t object = gCurrentObject;
  if (object < 1 || object > gObjectCount) {
    gDrawingMode = kModeSelect;
    return;
  }
  const TObjectKind kind = GetObjectKind(object);
  const uint8_t dimKind = kind == kKindDimension ? GetDimensionKind(object) : 0;
  const bool writable = kind == kKindLine || kind == kKindRaster || kind == kKindFill ||
                        kind == kKindMetafile || kind == kKindBezier || kind == kKindSpline ||
                        kind == kKindGradient || kind == kKindPolygon ||
                        (kind == kKindDimension && (dimKind < 10 || dimKind == 12 || dimKind == 13));
  if (!writable) {
    gDrawingMode = kModeSelect;
    return;  // nothing can be written back: no change, no undo step
  }
  SetSelected(object, 1);
  CopyForUndo();
  const int32_t i = gCurrentObject;
  ComputeCurrentObjectExtents();
  TRedrawArea area;
  area.AddSelection();
  auto vx = [](int k) { return gInputPointX[k] * gZoom; };
  auto vy = [](int k) { return gInputPointY[k] * gZoom; };
  const int n = gInputPointCount;
  switch (kind) {
    case kKindLine:
      SetLinePoints(i, vx(1), vy(1), vx(2), vy(2));
      break;
    case kKindRaster:
    case kKindFill:
      SetRasterPlacement(i, vx(1), vy(1), vx(2), vy(2), vx(3), vy(3));
      break;
    case kKindMetafile:
      SetMetafilePlacement(i, vx(1), vy(1), vx(2), vy(2), vx(3), vy(3));
      break;
    case kKindDimension:
      if (dimKind == 12 || dimKind == 13) {
        SetDimensionPoints(i, vx(1), vy(1), vx(1), vy(2), vx(2), vy(2), vx(3), vy(3));
      } else {
        double p[8] = {};
        uint8_t k = 0;
        try {
          GetDimensionData(i, 0, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], k);
        } catch (...) {
        }
        // The list holds definition points 3, 4, 1 and 2; a linear
        // dimension's second end is computed by the track handler, so it
        // keeps its stored place when the mouse never moved.
        const bool keepSecond = dimKind <= 6 && gDragMoved == 0;
        const double p2x = keepSecond ? p[2] : vx(4);
        const double p2y = keepSecond ? p[3] : vy(4);
        SetDimensionPoints(i, vx(3), vy(3), p2x, p2y, vx(1), vy(1), vx(2), vy(2));
      }
      ComputeCurrentObjectExtents();
      area.AddSelection();
      break;
    case kKindBezier:
      SetBezierPoints(i, vx(1), vy(1), vx(3), vy(3), vx(4), vy(4), vx(2), vy(2));
      break;
    case kKindSpline:
    case kKindGradient:
    case kKindPolygon: {
      // Only the dragged vertex takes its new place (with the closing point
      // when that is the same corner): the other points keep their stored
      // values exactly, not the values the grip list holds divided by the zoom.
      uint16_t stored = 0;
      PolygonToPointBuffer(i, stored);
      const int d = gVertexDragIndex;
      const bool joined = VertexListClosesOnItself() && (d == 1 || d == n);
      for (int k = 1; k <= n; ++k) {
        if (stored != n || k == d || (joined && (k == 1 || k == n))) {
          gPointX[k] = vx(k);
          gPointY[k] = vy(k);
        }
      }
      int count = n;
      // A filled polygon that is still open gets its first point as closing
      // point. A gradient area keeps its count: its last points may be its
      // centre or its second outline, which a closing point would cut off.
      const bool closing = kind == kKindPolygon && gGripPolygonLineStyle < 0 &&
                           (gInputPointX[n] != gInputPointX[1] || gInputPointY[n] != gInputPointY[1]);
      if (closing && n < kPointBufferSize) {
        gPointX[n + 1] = vx(1);
        gPointY[n + 1] = vy(1);
        count = n + 1;
      }
      gPointCount = static_cast<uint16_t>(count);
      SetPolygonPoints(i, static_cast<uint16_t>(count));
      break;
    }
    default:
      break;
  }
  gPartialRedraw = 1;
  area.Redraw();
  gDrawingMode = kModeSelect;
}

void CompleteMirror(bool copy) {
  if (gSingleObjectMode == 1) ComputeCurrentObjectExtents();
  TRedrawArea area;
  area.AddSelection();
  if (copy) {
    BeginUndoStep();
    DuplicateSelection();
  } else {
    CopyForUndo();
  }
  MirrorSelection(WorldX(gPoint1X), WorldY(gPoint1Y), WorldX(gPoint2X), WorldY(gPoint2Y));
  if (gSingleObjectMode == 1)
    ComputeCurrentObjectExtents();
  else
    ComputeSelectionExtents();
  area.AddSelection();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  gDrawingMode = kModeSelect;
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = gExpectPoint5 = 0;
  if (copy && gSelectionPresent == 1) Host().rahmenzeichnen();
}

void CompleteFencePoint() {
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  gPoint1X = gPoint2X;
  gPoint1Y = gPoint2Y;
  if (gPointCount < kPointBufferSize) {
    ++gPointCount;
    gPointX[gPointCount] = gPoint1X;
    gPointY[gPointCount] = gPoint1Y;
  }
  gCrosshairX = gCrosshairY = -1;
}

void CompleteAttributeTransfer(int X, int Y) {
  // The pipette stays loaded for further targets: point 2 stays expected,
  // and the pick finds a target in this mode only while it is.
  gExpectPoint1 = 0;
  gExpectPoint2 = 1;
  int32_t object = 0;
  PickObjectAt(X, Y, object);
  if (object > 0) {
    SetSelected(object, 1);
    ComputeSelectionExtentsQuiet();
    TRedrawArea area;
    area.AddSelection();
    gCurrentObject = object;
    CopyForUndo();
    ApplyPickedAttributes(gCurrentObject);
    SetSelected(gCurrentObject, 0);
    gSelectionPresent = 0;
    gInputPointGripsShown = 0;
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  }
}

void CompleteParallelRotation(int X, int Y) {
  int32_t second = 0;
  PickSegmentAt(X, Y, 0, second);
  gSecondObject = second;
  gBlinkStop = 1;
  if (gCurrentObject > 0) Host().objektzeichnen(gCurrentObject, 1);
  if (second > 0 && second != gCurrentObject) RotateSelectionOntoLine(WorldX(X), WorldY(Y));
  BackToPointOne();
}

// True while the coordinate-entry panel is shown: a move or vertex drag
// then waits for its end point to be typed.
bool CoordinateEntryShown() {
  TToolWindow* w = ToolWindow();
  QWidget* panel = w ? w->Control("Koordinateneingabe") : nullptr;
  return panel && !panel->isHidden();
}

}  // namespace

void SelectionToolSecondClick(QObject* Sender, int X, int Y) {
  const int mode = gDrawingMode;
  // With the coordinate entry shown the mouse only proposes the end of a
  // move or vertex drag: the reference point goes there and the end point
  // field takes the focus; the typed point completes the drag.
  if ((mode == kModeMoveSelection || mode == kModeVertexDrag) && gTypedPointApplying == 0 &&
      CoordinateEntryShown()) {
    Host().ToggleReferencePointMarker();
    gReferencePointX = gPoint2X + gViewOriginX / gZoom;
    gReferencePointY = gPoint2Y + gViewOriginY / gZoom;
    Host().ToggleReferencePointMarker();
    ShowToolCoordinates();
    Host().LayoutCoordinateInput();
    if (QWidget* field = ToolWindow()->Control("x2eingabe")) field->setFocus();
    return;
  }
  // A zoom rectangle whose first click was released in place waits for a
  // second click instead of zooming onto a single pixel.
  if (mode == kModeZoom && !gZoomAwaitsSecondClick && std::abs(X - gPressX) < 2 &&
      std::abs(Y - gPressY) < 2) {
    gZoomAwaitsSecondClick = true;
    return;
  }
  gZoomAwaitsSecondClick = false;
  DrawSelectionToolRubberBand();
  gExpectPoint2 = 0;
  gExpectPoint1 = 1;
  EndPreviewIndex();

  switch (mode) {
    case kModeSelect:
      CompleteMarking(X, Y);
      break;
    case kModeZoom:
      CompleteZoom(X, Y);
      break;
    case kModeGripLeftBottom:
    case kModeGripLeftTop:
    case kModeGripRightBottom:
    case kModeGripRightTop:
    case kModeGripTopMiddle:
    case kModeGripBottomMiddle:
    case kModeGripLeftMiddle:
    case kModeGripRightMiddle:
      CompleteGripScaling(mode);
      break;
    case kModeMoveSelection:
      if (gSheetDragging == 1)
        CompleteSheetDrag();
      else if (gDimensionLabelPicked == 1)
        CompleteLabelDrag();
      else
        CompleteMove();
      break;
    case kModeVertexDrag:
      CompleteVertexDrag();
      break;
    case kModeMirror:
    case kModeMirrorCopy:
      CompleteMirror(mode == kModeMirrorCopy);
      break;
    case kModeFenceSelect:
      CompleteFencePoint();
      break;
    case kModeTransferAttributes:
      CompleteAttributeTransfer(X, Y);
      break;
    case kModeRotateParallel:
      CompleteParallelRotation(X, Y);
      break;
    default:
      break;
  }
  ToolCursorClip(false);
  gCrosshairX = gCrosshairY = -1;
}
