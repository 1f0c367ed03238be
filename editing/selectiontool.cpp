// The selection tool's first click: what a press starts, decided from the
// drawing mode, the modifier keys and where the press lies (sheet border,
// frame grips, vertex grips, inside or outside the selection frame), and the
// one-click pick modes. Also the helpers the tool's modules share.
#include "editing/selectiontool.h"

#include "editing/objectinfo.h"
#include "editing/pixelfill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>

#include "state/sheets.h"
#include "editing/selectiontool_internal.h"
#include "editing/transformpreview.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/texts_store.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/drawingmodes.h"
#include "state/editing.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/snap.h"
#include "tools/toolcontrols.h"
#include "tools/toolwindow.h"
#include "tools/toolsurface.h"

namespace selectiontool {

namespace {

// Extents at or beyond this mean that there are none.
constexpr double kNoExtents = 1.0e7;

bool Valid(double x1, double y1, double x2, double y2) {
  return x1 <= x2 && y1 <= y2 && x1 > -kNoExtents && x2 < kNoExtents && y1 > -kNoExtents &&
         y2 < kNoExtents;
}

TFrame FrameOf(double x1, double y1, double x2, double y2) {
  TFrame f;
  f.x1 = x1, f.y1 = y1, f.x2 = x2, f.y2 = y2;
  f.L = (x1 - gViewOriginX) / gZoom;
  f.T = (y1 - gViewOriginY) / gZoom;
  f.R = (x2 - gViewOriginX) / gZoom;
  f.B = (y2 - gViewOriginY) / gZoom;
  return f;
}

}  // namespace

TFrame SelectionFrame() {
  TFrame f = gPartialMarking == 1
                 ? FrameOf(gMarkRectX1, gMarkRectY1, gMarkRectX2, gMarkRectY2)
                 : FrameOf(gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY);
  f.L = platform::Round(f.L);
  f.T = platform::Round(f.T);
  f.R = platform::Round(f.R);
  f.B = platform::Round(f.B);
  return f;
}

TFrame FigureFrame() {
  if (gSheetDragging == 1)
    return FrameOf(gSheetLeft, gSheetTop, gSheetLeft + gSheetWidth, gSheetTop + gSheetHeight);
  return FrameOf(gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY);
}

void TRedrawArea::Add(double x1, double y1, double x2, double y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!Valid(x1, y1, x2, y2)) return;
  if (empty_) {
    l_ = x1, t_ = y1, r_ = x2, b_ = y2;
    empty_ = false;
    return;
  }
  l_ = std::min(l_, x1);
  t_ = std::min(t_, y1);
  r_ = std::max(r_, x2);
  b_ = std::max(b_, y2);
}

void TRedrawArea::AddSelection() {
  Add(gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY);
}

void TRedrawArea::AddMarkingAndMarked() {
  if (gPartialMarking == 1) Add(gMarkRectX1, gMarkRectY1, gMarkRectX2, gMarkRectY2);
  if (gMarkedObjectsPresent == 1) Add(gMarkedMinX, gMarkedMinY, gMarkedMaxX, gMarkedMaxY);
}

void TRedrawArea::Redraw() const {
  if (!empty_) {
    auto px = [](double v) {
      return static_cast<int32_t>(platform::Round(std::clamp(v / gZoom, -1.0e8, 1.0e8)));
    };
    gRedrawRect = {px(l_) - 10, px(t_) - 10, px(r_) + 10, px(b_) + 10};
    gPartialRedraw = 1;
  }
  Host().Figurzeichnen();
}

void BackToPointOne() {
  gExpectPoint1 = 1;
  gExpectPoint2 = 0;
}

}  // namespace selectiontool

using namespace selectiontool;

namespace {

// The sheet border zones (the left edge takes 5 pixels outside it, the
// others 2), against the raw pointer position.
bool OnSheetBorder(int X, int Y) {
  const double left = (gSheetLeft - gViewOriginX) / gZoom;
  const double top = (gSheetTop - gViewOriginY) / gZoom;
  const double right = (gSheetLeft + gSheetWidth - gViewOriginX) / gZoom;
  const double bottom = (gSheetTop + gSheetHeight - gViewOriginY) / gZoom;
  bool hit = false;
  if (left - 5 < X && X < left + 2 && top - 2 < Y && Y < bottom + 2) hit = true;
  if (right - 2 < X && X < right + 2 && top - 2 < Y && Y < bottom + 2) hit = true;
  if (left - 2 < X && X < right + 2 && top - 2 < Y && Y < top + 2) hit = true;
  if (left - 2 < X && X < right + 2 && bottom - 2 < Y && Y < bottom + 2) hit = true;
  return hit;
}

// The grip of the frame that (cx, cy) hits, tested in the fixed order; 0 for none.
int GripAt(const TFrame& f, double cx, double cy) {
  const bool wide = f.x1 != f.x2, high = f.y1 != f.y2;
  const double wmid = (f.L + f.R) / 2, hmid = (f.T + f.B) / 2;
  auto in = [](double c, double e) { return e - 3 < c && c < e + 4; };
  const bool flow = gFlowTextSelected == 1;
  if (wide && high) {
    if (in(cx, f.L) && in(cy, f.T)) return kModeGripLeftTop;
    if (in(cx, f.R) && in(cy, f.T)) return kModeGripRightTop;
    if (in(cx, f.L) && in(cy, f.B)) return kModeGripLeftBottom;
    if (in(cx, f.R) && in(cy, f.B)) return kModeGripRightBottom;
  }
  if (high && !flow) {
    if (in(cx, wmid) && in(cy, f.T)) return kModeGripTopMiddle;
    if (in(cx, wmid) && f.B - 4 < cy && cy < f.B + 4) return kModeGripBottomMiddle;
  }
  if (wide && !flow) {
    if (in(cx, f.L) && in(cy, hmid)) return kModeGripLeftMiddle;
    if (in(cx, f.R) && in(cy, hmid)) return kModeGripRightMiddle;
  }
  return 0;
}

bool InsideFrame(const TFrame& f, double cx, double cy) {
  return f.L - 1 <= cx && cx <= f.R + 1 && f.T - 1 <= cy && cy <= f.B + 1;
}

// The vertex grip (cx, cy) hits; the last one hit wins; 0 for none.
int VertexAt(double cx, double cy) {
  int hit = 0;
  for (int i = 1; i <= gInputPointCount; ++i) {
    const double gx = platform::Round(gInputPointX[i] - gViewOriginX / gZoom);
    const double gy = platform::Round(gInputPointY[i] - gViewOriginY / gZoom);
    if (gx - 4 <= cx && cx <= gx + 4 && gy - 4 <= cy && cy <= gy + 4) hit = i;
  }
  return hit;
}

void PressIdleSelection(int X, int Y) {
  double cx = gPoint1X, cy = gPoint1Y;
  if (gSheetFrameShown == 1 && OnSheetBorder(X, Y)) {
    gSheetDragging = 1;
    gDrawingMode = kModeMoveSelection;
  }
  if (gSheetDragging == 1) {
    if (gPointTyped != 1) SnapPoint(X, Y, gPoint1X, gPoint1Y);
    cx = gPoint1X, cy = gPoint1Y;
  }

  if (gShiftDown == 1 && gSheetDragging == 0) {
    if (gSingleObjectMode == 1) {
      Host().HideVertexGrips();
      gSingleObjectMode = 0;
      Host().einzelelementfunktionen_inaktiv();
    }
    Host().rahmenloeschen();
    int32_t object = 0;
    PickObjectAt(X, Y, object);
    // Shift on empty space starts a marking that adds to the selection.
    if (object == 0) return;
    BackToPointOne();
    if (object > 0) {
      ComputeSelectionExtents();
      TRedrawArea area;
      area.AddSelection();
      area.Redraw();
      Host().rahmenzeichnen();
    }
    return;
  }

  if (gShiftDown == 0 && gSingleObjectMode == 1) {
    gVertexDragIndex = gAltDown == 1 ? 0 : VertexAt(cx, cy);
    if (gVertexDragIndex > 0) {
      ComputeCurrentObjectExtents();
      TRedrawArea area;
      area.AddSelection();
      area.Redraw();
      gDrawingMode = kModeVertexDrag;
      return;
    }
    gInfiniteLineInSelection = 0;
    if (gAltDown == 1) {
      gDrawingMode = kModeMoveSelection;
    } else {
      const auto px = static_cast<int32_t>(platform::Round(cx + gViewOriginX / gZoom));
      const auto py = static_cast<int32_t>(platform::Round(cy + gViewOriginY / gZoom));
      if (gCurrentObject > 0 && HitTestObject(px, py, gCurrentObject)) gDrawingMode = kModeMoveSelection;
    }
    return;
  }

  if (gShiftDown == 0 && gSelectionPresent == 1 && gSheetDragging == 0) {
    const TFrame frame = SelectionFrame();
    if (gMoveLayerMode == 1) {
      if (gAltDown == 1 || InsideFrame(frame, cx, cy)) {
        gDrawingMode = kModeMoveSelection;
        return;
      }
      Host().rahmenloeschen();
      if (gDimensionLabelPicked == 0) SelectionChanged();
      gMoveLayerMode = 0;
      gDimensionLabelPicked = 0;
      ToolCursorClip(false);
      return;  // the press starts a marking rectangle
    }
    if (gAltDown == 1) {
      gDrawingMode = kModeMoveSelection;
      return;
    }
    if (const int grip = GripAt(frame, cx, cy)) {
      gDrawingMode = static_cast<uint16_t>(grip);
      return;
    }
    if (!InsideFrame(frame, cx, cy)) {
      ComputeSelectionExtents();
      SelectionChanged();
      Host().rahmenloeschen();
      ToolCursorClip(false);
      BackToPointOne();
      return;
    }
    gDrawingMode = kModeMoveSelection;
  }
}

// Mode 130: the colour of the object under the pointer (of a picture or
// gradient the screen pixel's) becomes the drawing and the fill colour.
void PressTakeColour(int X, int Y) {
  int32_t object = 0;
  PickObjectAt(X, Y, object);
  if (object > 0) {
    const TObjectKind kind = GetObjectKind(object);
    int32_t colour = 0;
    if (kind == kKindRaster || kind == kKindFill || kind == kKindMetafile || kind == kKindGradient)
      colour = Host().ScreenPixelColour(X, Y);
    else
      GetObjectColour(object, colour);
    gCurrentColour = colour;
    gFillColour = colour;
    Host().ColourPanelsChanged();
    SetSelected(object, 0);
  }
  gCurrentObject = 0;
  Host().pfeilaktiv();
  BackToPointOne();
}

// The main window's list of the given name, when there is a window.
QComboBox* MainWindowList(const char* name) {
  TToolWindow* w = ToolWindow();
  return w ? qobject_cast<QComboBox*>(w->Control(name)) : nullptr;
}

// The text panel shows a picked text's font, height and angle.
void ShowTextSettings(const std::string& font, float height, const float* angle) {
  if (QComboBox* fonts = MainWindowList("FontlistCL")) {
    const int item = fonts->findText(QString::fromStdString(font));
    if (item >= 0) fonts->setCurrentIndex(item);
  }
  if (QComboBox* heights = MainWindowList("TexthoeheCL"))
    heights->setCurrentText(QString::fromStdString(platform::FloatToText(height)));
  if (angle)
    if (QComboBox* angles = MainWindowList("TextwinkelCL"))
      angles->setCurrentText(QString::fromStdString(platform::FloatToText(*angle)));
}

// The text panel's bold, italic and underline buttons show a picked text's style.
void ShowTextStyle(bool bold, bool italic, bool underline) {
  TToolWindow* w = ToolWindow();
  if (!w) return;
  for (const auto& [name, on] : {std::pair{"fettcl", bold}, std::pair{"kursivcl", italic},
                                 std::pair{"underlinecl", underline}})
    if (auto* b = qobject_cast<QAbstractButton*>(w->Control(name))) b->setChecked(on);
}

// The current pen and line style shown in the main window's boxes of them.
void ShowCurrentPenAndStyle() {
  for (const char* name : {"ComboBox9", "ComboBox3", "ComboBox4", "ComboBox10"})
    if (QComboBox* box = MainWindowList(name)) box->setCurrentIndex(gCurrentPen);
  // The boxes list styles 1..31 and, after them, the styles from 72 on.
  const int style = gCurrentLineStyle;
  const int item = style >= 1 && style <= 31 ? style - 1 : style >= 72 ? style - 40 : -1;
  for (const char* name : {"ComboBox6", "ComboBox11", "ComboBox20"})
    if (QComboBox* box = MainWindowList(name); box && item >= 0 && item < box->count())
      box->setCurrentIndex(item);
}

// Mode 131: the properties of the object under the pointer become the current
// ones: of a text its font, height and angle, of a flow text its font and
// height, of the other kinds (but pictures) sub-layer, line style and pen.
void PressTakeProperties(int X, int Y) {
  int32_t object = 0;
  PickObjectAt(X, Y, object);
  if (object > 0) {
    int32_t colour = 0;
    GetObjectColour(object, colour);
    gCurrentColour = colour;
    const TObjectKind kind = GetObjectKind(object);
    if (kind == kKindText) {
      std::string font;
      float height = 0, second = 0, angle = 0;
      uint8_t bold = 0, italic = 0, underline = 0, s4 = 0, s5 = 0, s6 = 0;
      GetTextAttributes(object, font, height, second, angle, bold, italic, underline, s4, s5, s6);
      ShowTextSettings(font, height, &angle);
      ShowTextStyle(bold == 1, italic == 1, underline == 1);
    } else if (kind == kKindFlowText) {
      std::string font;
      float height = 0, width = 0, angle = 0;
      uint8_t alignment = 0, gradient = 0, direction = 0, depth = 0, spacing = 0;
      GetFlowTextAttributes(object, font, height, width, angle, alignment, gradient, direction,
                            depth, spacing);
      ShowTextSettings(font, height, nullptr);
    } else if (kind != kKindRaster) {
      gCurrentSubLayer = GetSubLayer(object);
      // A filled shape stores its style negated; the tools take the style
      // itself (the area tools negate it when they fill).
      gCurrentLineStyle = static_cast<int16_t>(std::abs(GetLineStyle(object)));
      gCurrentPen = GetPen(object);
      Host().ebenenanzeige();
      ShowCurrentPenAndStyle();
    }
    Host().ColourPanelsChanged();
  }
  BackToPointOne();
}

// Modes 132 and 134: the origin of user coordinates and/or of the grid, or
// the reference point, at the press.
void PressOrigin() {
  const double wx = WorldX(gPoint1X), wy = WorldY(gPoint1Y);
  if (gSetCoordinateOrigin == 1) {
    gUserOriginX = wx;
    gUserOriginY = wy;
  }
  if (gSetGridOrigin == 1) {
    gGridOriginX = wx;
    gGridOriginY = wy;
  }
  if (gDrawingMode == kModeSetReferencePoint) {
    Host().ToggleReferencePointMarker();
    gReferencePointX = gPoint1X + gViewOriginX / gZoom;
    gReferencePointY = gPoint1Y + gViewOriginY / gZoom;
    Host().ToggleReferencePointMarker();
  }
  BackToPointOne();
  Host().Figurzeichnen();
  Host().startparameter();
}

// Mode 120: the double click picks the object, selects it and opens the
// information dialog of its kind.
void PressInformation(int X, int Y) {
  int32_t object = 0;
  PickObjectAt(X, Y, object);
  BackToPointOne();
  if (object > 0) {
    SetSelected(object, 1);
    ComputeSelectionExtents();
    gCurrentObject = object;
    ShowObjectInformationFromDoubleClick();
  }
}

}  // namespace

void SelectionToolMouseDown(QObject* Sender, int X, int Y) {
  const int mode = gDrawingMode;
  if (mode == kModeRotatePanel) {
    // A press into the drawing ends the rotation as its cancel button
    // ("Drehung abbrechen") does: the panel closes and the window, locked
    // while the panel was open, is free again.
    if (TToolWindow* w = ToolWindow())
      if (auto* cancel = qobject_cast<QAbstractButton*>(w->Control("SpeedButton24"))) cancel->click();
    Host().Figurzeichnen();
    return;
  }
  gDragMoved = 0;
  DrawPickMarker();
  gExpectPoint2 = 1;
  gExpectPoint1 = 0;
  gCrosshairX = gCrosshairY = -1;
  gPressX = X;
  gPressY = Y;
  gZoomAwaitsSecondClick = false;
  if (mode != kModePickColour && mode != kModePickProperties && mode != kModeSetOrigin && mode != kModeSetReferencePoint && mode != kModePixelFill)
    ToolCursorClip(true);

  switch (mode) {
    case kModeSelect:
      PressIdleSelection(X, Y);
      break;
    case kModePixelFill:
      BackToPointOne();
      PixelFloodFill(X, Y);
      break;
    case kModeTransferAttributes: {
      // The pick finds nothing in this mode while the click state waits for
      // point 1 (a click that only ends the tool): the source is picked in
      // the press's own state, before the state goes back.
      int32_t object = 0;
      PickObjectAt(X, Y, object);
      BackToPointOne();
      if (object > 0) {
        SetSelected(object, 0);
        PickUpAttributes(object);
        gExpectPoint1 = 0;
        gExpectPoint2 = 1;  // the target object follows
      }
      if (gShowPipetteLoaded) gShowPipetteLoaded(object > 0);
      break;
    }
    case kModeSetOrigin:
    case kModeSetReferencePoint:
      PressOrigin();
      break;
    case kModeRotateParallel: {
      int32_t object = 0;
      PickSegmentAt(X, Y, 0, object);
      gCurrentObject = object;
      if (object < 1) {
        BackToPointOne();
      } else {
        // The picked line blinks until the second one is picked.
        gBlinkStop = 0;
        StartBlinking();
      }
      break;
    }
    case kModePickColour:
      PressTakeColour(X, Y);
      break;
    case kModePickProperties:
      PressTakeProperties(X, Y);
      break;
    case kModeZoom:
      if (gZoomToolKind == 2 || gZoomToolKind == 3) {
        BackToPointOne();
        // A one-click zoom leaves no input under way.
        ToolCursorClip(false);
        if (gZoomToolKind == 2)
          Host().ZoomInAtCursor(2);
        else
          Host().ZoomOutAtCursor(2);
      }
      break;
    case kModeFenceSelect:
      gPointCount = 1;
      gPointX[1] = gPoint1X;
      gPointY[1] = gPoint1Y;
      break;
    case kModeDoubleClick:
      PressInformation(X, Y);
      break;
    default:
      break;  // 601, 602: point 1 is the first point of the mirror line
  }

  // Epilogue.
  if (gMoveLayerMode == 1 || gSheetDragging == 1) gSimplePreviewMove = 1;
  Host().LayoutCoordinateInput();
  gMoveBaseCycle = 0;
  if (gDoubleBuffered == 1) {
    try {
      Host().ShowBitmapWithFrame();
    } catch (...) {
    }
    gCrosshairX = gCrosshairY = -1;
  }
  const int now = gDrawingMode;
  if (gExpectPoint2 == 1 && (now == kModeMoveSelection || now == kModeMirror || now == kModeMirrorCopy)) BeginPreviewIndex();
}

// ---------------------------------------------------------------------------
// Sheet drags and undo

namespace {

struct TSheetDragRecord {
  int step;
  double dx, dy;
  bool undone;
};
std::vector<TSheetDragRecord> gSheetDrags;

}  // namespace

// Shifts the stored views, the sheets other than the active one and the two
// origins by (dx, dy) world units.
void selectiontool::ShiftSheetSurroundings(double dx, double dy) {
  for (int v = 1; v <= kViewSlots; ++v) {
    if (gViewNames[v].empty()) continue;
    gViews[v].OriginX = static_cast<int32_t>(platform::Round(gViews[v].OriginX + dx));
    gViews[v].OriginY = static_cast<int32_t>(platform::Round(gViews[v].OriginY + dy));
  }
  for (int s = 1; s <= kSheetTableSize; ++s) {
    if (s == gCurrentSheet) continue;
    gSheets[s].Left = static_cast<int32_t>(platform::Round(gSheets[s].Left + dx));
    gSheets[s].Top = static_cast<int32_t>(platform::Round(gSheets[s].Top + dy));
  }
  gUserOriginX += dx;
  gUserOriginY += dy;
  gGridOriginX += dx;
  gGridOriginY += dy;
}

void selectiontool::RecordSheetDrag(int step, double dx, double dy) {
  // A new step abandons what could have been redone above it.
  std::erase_if(gSheetDrags, [step](const TSheetDragRecord& r) { return r.step >= step; });
  gSheetDrags.push_back({step, dx, dy, false});
}

void SheetDragUndone(int step) {
  for (TSheetDragRecord& r : gSheetDrags)
    if (r.step == step && !r.undone) {
      ShiftSheetSurroundings(-r.dx, -r.dy);
      r.undone = true;
    }
}

void SheetDragRedone(int step) {
  for (TSheetDragRecord& r : gSheetDrags)
    if (r.step == step && r.undone) {
      ShiftSheetSurroundings(r.dx, r.dy);
      r.undone = false;
    }
}

void ResetSelectionToolState() {
  gZoomReturnMode = kModeSelect;
  gVertexDragIndex = 0;
  gCycleMoveBase = 0;
  gMoveBaseCycle = 0;
  gMoveBaseSavedX = gMoveBaseSavedY = 0.0;
  gGripDimensionDistance = 0.0;
  gGripDimensionOffset = 0.0f;
  gGripPolygonLineStyle = 0;
  gPreviousZoom = 1.0;
  gPreviousHScroll = gPreviousVScroll = 0;
  gPressX = gPressY = 0;
  gZoomAwaitsSecondClick = false;
  gSheetDrags.clear();
  ResetTransformPreviewState();
}
