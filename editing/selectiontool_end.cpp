// The selection tool's end routine (right button, Esc, "Abbrechen", the
// abort of the running input, a press on a grip released in place) and the
// vertex list of the single selected object.
#include <cmath>

#include "editing/selectiontool.h"
#include "editing/selectiontool_internal.h"
#include "editing/transformpreview.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolsurface.h"

using namespace selectiontool;

namespace {

// Mode 139: the fence collected so far selects what lies inside it.
void CompleteFence() {
  // The area takes in the old selection's extents before the flags change and the new ones
  // afterwards, so one redraw covers both.
  TRedrawArea area;
  bool before = gSelectionPresent == 1;
  if (before) area.AddSelection();
  // A single object being edited first becomes an ordinary selection. Setting before forces the
  // redraw even when the fence then selects nothing, so its old frame does not stay behind.
  if (gSingleObjectMode == 1) {
    ComputeCurrentObjectExtents();
    area.AddSelection();
    gSelectionPresent = 1;
    gSingleObjectMode = 0;
    before = true;
  }
  // Without the extend option the fence result replaces the selection, so every object's two flags
  // are cleared first. With it, the flags stay and the result adds to them.
  if (gExtendPolygonSelection != 1) {
    for (int32_t i = 1; i <= gObjectTotal; ++i) {
      SetSelected(i, 0);
      SetMarked(i, 0);
    }
  }
  // The marking rectangle takes points 1 and 2 in world units and must do so before the fence
  // points overwrite them below. With gZoom 2 and an origin of 50, pixel 100 becomes 250.
  gMarkRectX1 = WorldX(gPoint1X);
  gMarkRectY1 = WorldY(gPoint1Y);
  gMarkRectX2 = WorldX(gPoint2X);
  gMarkRectY2 = WorldY(gPoint2Y);
  if (gPointCount >= 2) {
    gPoint1X = gPointX[1];
    gPoint1Y = gPointY[1];
    gPoint2X = gPointX[2];
    gPoint2Y = gPointY[2];
  }
  FenceSelect(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  ComputeSelectionExtents();
  if (gSelectionPresent == 1 || before) {
    area.AddSelection();
    area.AddMarkingAndMarked();
    area.Redraw();
    Host().rahmenzeichnen();
  }
  if (gSelectionPresent == 1) {
    Host().pfeilaktiv();
  } else {
    Host().bereichsfunktionen_inaktiv();
    Host().bitmapfunktionen_inaktiv();
  }
  BackToPointOne();
  gPointCount = 0;
  ToolCursorClip(false);
}

}  // namespace

void EndSelectionTool() {
  gImportRunning = 0;
  // Both figures are erased by drawing them again, so this comes before the crosshair is set to
  // -1: with both coordinates negative the two routines return without drawing.
  if (gExpectPoint1 == 1) DrawPickMarker();
  if (gExpectPoint2 == 1) DrawSelectionToolRubberBand();
  gCrosshairX = gCrosshairY = -1;
  ToolCursorClip(false);
  EndPreviewIndex();
  gZoomAwaitsSecondClick = false;
  const int mode = gDrawingMode;
  if (mode == kModeTransferAttributes) {
    // The pipette is empty again; the mode stays.
    BackToPointOne();
    if (gShowPipetteLoaded) gShowPipetteLoaded(false);
  } else if (mode == kModeFenceSelect) {
    // Ending this mode finishes the fence instead of discarding it, and CompleteFence itself goes
    // back to click state 1.
    CompleteFence();
  } else if (mode != kModeSelect) {
    gExpectPoint1 = 1;
    gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = gExpectPoint5 = 0;
    gSheetDragging = 0;
    if (mode == kModeZoom && gToolAborting == 1) {
      // Arming another tool aborts the rectangle under way: the new tool
      // takes over, the zoom tool only drops its first point.
    } else if (mode == kModeZoom) {
      // The zoom tool hands back to the tool that was active before it, the
      // selection tool, never to no tool at all.
      Host().ReleaseZoomButton();
      // A return mode of 0 counts as the selection tool. Any other mode is stored in gDrawingMode
      // before startparameter runs.
      if (gZoomReturnMode == kModeSelect || gZoomReturnMode == 0) {
        Host().pfeilaktiv();
      } else {
        gDrawingMode = static_cast<uint16_t>(gZoomReturnMode);
        Host().startparameter();
      }
    } else {
      Host().pfeilaktiv();
    }
  }
  Host().LayoutCoordinateInput();
}

// ---------------------------------------------------------------------------
// Vertex list

void ShowSingleObjectGrips() {
  // Object numbers start at 1; with no valid current object the list and the modes stay as they
  // are.
  const int32_t i = gCurrentObject;
  if (i < 1 || i > gObjectCount) return;
  // The list holds world / gZoom without subtracting the view origin, which VertexPixelX and
  // VertexPixelY do later. World 300 at zoom 2 is stored as 150; with an origin of 100 it appears
  // at pixel 100.
  const double z = gZoom;
  auto put = [z](int k, double x, double y) {
    gInputPointX[k] = x / z;
    gInputPointY[k] = y / z;
  };
  bool listed = true;
  switch (GetObjectKind(i)) {
    case kKindLine: {
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      put(1, x1, y1);
      put(2, x2, y2);
      // Styles 60 to 69 store both ends but report a count of 0, though the line still enters
      // single object mode.
      const int16_t style = GetLineStyle(i);
      gInputPointCount = style >= 60 && style <= 69 ? 0 : 2;
      break;
    }
    case kKindDimension: {
      double p[8] = {};
      uint8_t kind = 0;
      // A failed read leaves the switch with listed false, so the object is treated as an ordinary
      // selection.
      try {
        GetDimensionData(i, 0, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], kind);
      } catch (...) {
        listed = false;
        break;
      }
      if (kind <= 6) {
        // The measured points come first and the ends of the dimension line third and fourth. The
        // count is 3 because the fourth point is derived from the others during a drag.
        put(1, p[4], p[5]);
        put(2, p[6], p[7]);
        put(3, p[0], p[1]);
        put(4, p[2], p[3]);
        gGripDimensionDistance = std::hypot(p[4] - p[0], p[5] - p[1]) / z;
        SegmentAngleUnrotated(gArcStartAngle, p[0], p[1], p[2], p[3]);
        SegmentAngleUnrotated(gArcEndAngle, p[0], p[1], p[4], p[5]);
        // The dimension line lies at this angle from the measured points.
        float measured = 0, toLine = 0;
        SegmentAngleUnrotated(measured, p[4], p[5], p[6], p[7]);
        SegmentAngleUnrotated(toLine, p[4], p[5], p[0], p[1]);
        // UpdateVertexDrag adds this difference to the new direction of points 1 and 2, so the
        // dimension line turns with them: 120 less 30 gives 90, and a direction of 50 then puts it
        // at 140.
        gGripDimensionOffset = toLine - measured;
        gInputPointCount = 3;
      } else if (kind <= 9) {
        put(1, p[4], p[5]);
        put(2, p[6], p[7]);
        put(3, p[0], p[1]);
        put(4, p[2], p[3]);
        gGripDimensionOffset = static_cast<float>(gInputPointX[2] - gInputPointX[1]);
        gInputPointCount = 2;
      } else if (kind == 12 || kind == 13) {
        put(1, p[0], p[1]);
        put(2, p[4], p[5]);
        put(3, p[6], p[7]);
        gInputPointCount = 3;
      } else {
        listed = false;
      }
      break;
    }
    case kKindBezier: {
      double x[4], y[4];
      GetBezierPoints(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
      // Both ends precede the control points here; VertexFigure puts them back into curve order.
      put(1, x[0], y[0]);
      put(2, x[3], y[3]);
      put(3, x[1], y[1]);
      put(4, x[2], y[2]);
      gInputPointCount = 4;
      break;
    }
    case kKindRaster:
    case kKindMetafile: {
      double x1, y1, x2, y2, x3, y3;
      if (GetObjectKind(i) == kKindRaster)
        GetRasterPlacement(i, x1, y1, x2, y2, x3, y3);
      else
        GetMetafilePlacement(i, x1, y1, x2, y2, x3, y3);
      put(1, x1, y1);
      put(2, x2, y2);
      put(3, x3, y3);
      // The fourth corner completes the parallelogram: (0,0), (10,0) and (0,5) give (10,5).
      put(4, x2 - x1 + x3, y2 - y1 + y3);
      gInputPointCount = 4;
      break;
    }
    case kKindPolygon:
    case kKindSpline:
    case kKindGradient: {
      uint16_t n = 0;
      PolygonToPointBuffer(i, n);
      for (int k = 1; k <= n; ++k) put(k, gPointX[k], gPointY[k]);
      gInputPointCount = n;
      if (GetObjectKind(i) == kKindPolygon) gGripPolygonLineStyle = GetLineStyle(i);
      break;
    }
    default:
      listed = false;
      break;
  }

  if (listed) {
    gSingleObjectMode = 1;
    ComputeCurrentObjectExtents();
    Host().einzelelementfunktionen_aktiv();
    Host().ShowVertexGrips();
    return;
  }
  // Objects without a vertex list keep the ordinary selection frame, and gSingleObjectMode is not
  // touched on this path.
  ComputeSelectionExtents();
  if (gSelectionPresent == 1) {
    TRedrawArea area;
    area.AddSelection();
    area.AddMarkingAndMarked();
    area.Redraw();
  }
  Host().rahmenzeichnen();
}
