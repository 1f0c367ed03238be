// The drawing area's mouse input: presses, moves and releases are snapped and
// passed by drawing mode and click state to the tool units; the main window
// itself captures freehand strokes, pans with the middle button, tells the
// double click of the selection tool apart and opens the context menus.
//
// The double click of mode 100 is timed with two single-shot timers instead
// of holding the thread: a press waits up to 150 ms for the left button to go
// up, then up to 250 ms for it to go down again. A second press within that
// time is the double click; otherwise the press goes on as a single press,
// followed by the events that arrived meanwhile, in their order.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "annotation/measurestate.h"
#include "annotation/measuretool.h"
#include "kernel/viewcoords.h"
#include "annotation/texttool.h"
#include "state/commands.h"
#include "commands/sheets.h"
#include "state/files.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "macro/macroinput.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "state/attributes.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/redraw.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "mainwindow/tooldispatch.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "state/window.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "state/display.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/drawingmodes.h"
#include "tools/modifytool.h"

namespace {

double* PointSlotX(int k) {
  switch (k) {
    case 1: return &gPoint1X;
    case 2: return &gPoint2X;
    case 3: return &gPoint3X;
    case 4: return &gPoint4X;
    default: return nullptr;
  }
}

double* PointSlotY(int k) {
  switch (k) {
    case 1: return &gPoint1Y;
    case 2: return &gPoint2Y;
    case 3: return &gPoint3Y;
    case 4: return &gPoint4Y;
    default: return nullptr;
  }
}

TMeasurePoint& MeasureSlot(int k) {
  switch (k) {
    case 1: return gMeasurePoint1;
    case 2: return gMeasurePoint2;
    case 3: return gMeasurePoint3;
    case 4: return gMeasurePoint4;
    default: return gMeasurePoint5;
  }
}

// The measuring tool keeps the slots of click states 2 to 4 in world units
// once its move routines have converted them; states 1 and 5 hold screen
// positions. The press snaps and forms the reference point accordingly.
bool MeasureSlotIsWorld(int k) { return k >= 2 && k <= 4; }

void Snap(double& x, double& y) {
  const int ix = static_cast<int>(platform::Round(x));
  const int iy = static_cast<int>(platform::Round(y));
  if (gToolRoutines.SnapPoint) gToolRoutines.SnapPoint(ix, iy, x, y);
}

}  // namespace

// ---------------------------------------------------------------------------
// Press

void TFenster::ZeichenflaecheMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int X, int Y) {
  // The release of a double click's second press never came here when the
  // double click opened a dialog: a new press is not to lose its release.
  swallowRelease_ = false;
  if (pendingPress_.active) {
    // A left press while the first press waits for it: the double click.
    if (Button == mbLeft && repressWait_->isActive()) {
      DoubleClickDetected();
      return;
    }
    FlushPendingPress();
  }

  if (gDrawingMode == kModeFreehand) {
    gPointCount = 1;
    gPointX[1] = X;
    gPointY[1] = Y;
    gFreehandCapturing = 1;
  }
  if (Timer6) Timer6->start();
  gStatusRefreshed = 1;
  if (RefusedOnProtectedLayer()) return;

  gShiftDown = gCtrlDown = gAltDown = 0;
  if (Shift == (ssShift | ssLeft))
    gShiftDown = 1;
  else if (Shift == (ssCtrl | ssLeft))
    gCtrlDown = 1;
  else if (Shift == ssAlt || Shift == (ssAlt | ssLeft))
    gAltDown = 1;
  gNextObjectSearchStart = 1;

  try {
    FocusDetour();
    if (Button == mbRight) {
      QAction* separate = Action("Rahmenheraustrennen1");
      if (separate && separate->isEnabled()) {
        // The frame's own menu is the only menu of this click: the ordinary
        // context menu would open over it.
        toolboxcursor();
        gSkipNextClick = 1;
        PopupDrawingMenu(bereichpopup, X, Y);
        return;
      }
      if (gTypingText) {
        const bool selected = HasTextSelection();
        for (const char* name : {"TextLoeschen", "TexteAusschneiden", "TextKopieren"})
          if (QAction* a = Action(name)) a->setEnabled(selected);
        if (QAction* paste = Action("Einfgen3"))
          paste->setEnabled(QGuiApplication::clipboard() &&
                            !QGuiApplication::clipboard()->text().isEmpty());
        toolboxcursor();
        PopupDrawingMenu(TextPopUp, X, Y);
        return;
      }
    }
    if (Button == mbMiddle) {
      gPanning = 1;
      if (pantimer) pantimer->start();
      gPanLastX = gPanStartX = X;
      gPanLastY = gPanStartY = Y;
    }
    gImportRunning = 0;
    if (gCurrentLayer == 0) return;

    if (gDrawingMode == kModeSelect && !gFileTransferActive) {
      pendingPress_ = PendingPress{};
      pendingPress_.active = true;
      pendingPress_.sender = Sender;
      pendingPress_.button = Button;
      pendingPress_.shift = Shift;
      pendingPress_.x = X;
      pendingPress_.y = Y;
      const bool leftDown =
          Button == mbLeft || (QGuiApplication::mouseButtons() & Qt::LeftButton);
      if (leftDown)
        releaseWait_->start();
      else
        repressWait_->start();
      return;
    }
  } catch (...) {
    return;
  }
  PressAfterDoubleClickWait(Sender, Button, Shift, X, Y);
}

void TFenster::DoubleClickDetected() {
  releaseWait_->stop();
  repressWait_->stop();
  const PendingPress press = pendingPress_;
  pendingPress_ = PendingPress{};
  // The second press is the double click itself; its release does nothing more.
  swallowRelease_ = true;
  try {
    clr();
    if (gSelectionPresent) {
      rahmenloeschen();
      SelectionChanged();
    }
    if (gSingleObjectMode) {
      ComputeCurrentObjectExtents();
      gSelectionPresent = 1;
      SelectionChanged();
    }
    gCrosshairX = gCrosshairY = -1;
    gDrawingMode = kModeDoubleClick;
    gMoveLayerMode = 0;
    if (gToolRoutines.SelectionToolMouseDown)
      gToolRoutines.SelectionToolMouseDown(press.sender, press.x, press.y);
    if (gDrawingMode == kModeDoubleClick) gDrawingMode = kModeSelect;
  } catch (...) {
  }
}

void TFenster::FlushPendingPress() {
  if (!pendingPress_.active) return;
  releaseWait_->stop();
  repressWait_->stop();
  const PendingPress press = pendingPress_;
  pendingPress_ = PendingPress{};
  PressAfterDoubleClickWait(press.sender, press.button, press.shift, press.x, press.y);
  for (const PendingEvent& e : press.later) {
    if (e.kind == PendingEvent::kMove)
      ZeichenflaecheMouseMove(press.sender, e.shift, e.x, e.y);
    else
      ZeichenflaecheMouseUp(press.sender, e.button, e.shift, e.x, e.y);
  }
}

void TFenster::PressAfterDoubleClickWait(QObject* Sender, TMouseButton Button, TShiftState Shift,
                                         int X, int Y) {
  try {
    if (ProgressShown() || gPointTyped || gBusy || gAppReady != 1) return;
    if (Button == mbLeft)
      LeftPress(Sender, X, Y);
    else if (Button == mbRight)
      RightPress(Sender, X, Y);
  } catch (...) {
  }
}

void TFenster::LeftPress(QObject* Sender, int X, int Y) {
  if (gSkipNextClick) {
    gSkipNextClick = 0;
    return;
  }
  if (gOverviewClosedClick) {
    gOverviewClosedClick = 0;
    return;
  }
  const int k = ExpectedPoint();
  if (k == 0) return;
  const int mode = gDrawingMode;
  const bool measure = IsMeasureMode(mode);

  if (!gSnapBusy && (k < 5 || measure)) {
    gSnapBusy = 1;
    if (measure) {
      TMeasurePoint& slot = MeasureSlot(k);
      if (MeasureSlotIsWorld(k)) {
        double x = (slot.X - gViewOriginX) / gZoom;
        double y = (slot.Y - gViewOriginY) / gZoom;
        Snap(x, y);
        slot.X = x * gZoom + gViewOriginX;
        slot.Y = y * gZoom + gViewOriginY;
      } else {
        Snap(slot.X, slot.Y);
      }
    } else {
      Snap(*PointSlotX(k), *PointSlotY(k));
    }
    gSnapBusy = 0;
  }

  ToggleReferencePointMarker();
  if (measure) {
    const TMeasurePoint& slot = MeasureSlot(k);
    if (k == 1 || k == 5) {
      gReferencePointX = gViewOriginX / gZoom + slot.X;
      gReferencePointY = gViewOriginY / gZoom + slot.Y;
    } else {
      gReferencePointX = slot.X / gZoom;
      gReferencePointY = slot.Y / gZoom;
    }
  } else if (k <= 4 && !(k == 1 && (mode == kModePickColour || mode == kModeTransferAttributes ||
                                    mode == kModePixelFill))) {
    gReferencePointX = gViewOriginX / gZoom + *PointSlotX(k);
    gReferencePointY = gViewOriginY / gZoom + *PointSlotY(k);
  }
  if (!(k == 1 && mode == kModePickColour)) ToggleReferencePointMarker();

  DispatchPress(k, mode, Sender, X, Y);
  RenewClickPromptAfterClick();
}

void TFenster::RightPress(QObject* Sender, int X, int Y) {
  const int mode = gDrawingMode;
  if (ExpectedPoint() != 1) {
    // A mode without an end routine of its own is cancelled as Esc does.
    // Either way the status line asks for what the tool now waits for (an
    // emptied pipette, a fence that ended), as after Esc.
    if (DispatchRightEnd(mode))
      ShowClickPrompt();
    else
      EscapeKey();
    return;
  }
  clr();
  gCrosshairX = gCrosshairY = -1;
  if (gInputPointGripsShown) {
    ComputeCurrentObjectExtents();
    SetRedrawRectToSelection();
    gPartialRedraw = 1;
    gInputPointGripsShown = 0;
    SelectionChanged();
    Figurzeichnen();
  }
  if (mode == kModeSetOrigin || mode == kModeSetReferencePoint) {
    if (gToolRoutines.EndSelectionTool) gToolRoutines.EndSelectionTool();
  } else if (mode == kModeMacroPoint) {
    if (gToolRoutines.EndLineTool) gToolRoutines.EndLineTool();
  } else if (mode == kModeTrimLines && gModifyObjectCount > 0) {
    if (gToolRoutines.ModifyToolSecondClick) gToolRoutines.ModifyToolSecondClick(Sender, X, Y);
  } else {
    // An open transform panel is cancelled first, before picking arms the
    // selection tool and so leaves the panel mode: a panel is open only over
    // a selection, and the menu's commands act on it.
    CancelTransformPanel(*this, false);
    toolboxcursor();
    bool picked = false;
    if (!gSelectionPresent) {
      SelectionChanged();
      int32_t object = 0;
      PickObjectAt(X, Y, object);
      gCurrentObject = object;
      if (object > 0 && object <= gObjectTotal) {
        picked = true;
        SetSelected(object, 1);
        const TObjectKind kind = GetObjectKind(object);
        if (kind == kKindGroupBegin) {
          int32_t groupBegin = 0;
          SetEnclosingGroupSelection(object, 0, 1, groupBegin);
          Figurzeichnen();
        }
        if (kind == 1 || kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 16 ||
            kind == 38) {
          if (gToolRoutines.ShowSingleObjectGrips) gToolRoutines.ShowSingleObjectGrips();
          gSelectionPresent = 0;
          gInputPointGripsShown = 1;
          GroupButtonClick("Toolbutton158");
          pfeilaktiv();
        } else {
          ComputeSelectionExtents();
          rahmenzeichnen();
        }
      }
    }
    gPoint1X = X;
    gPoint1Y = Y;
    gSkipNextClick = 1;
    if (picked || gSelectionPresent) BuildObjectContextMenu();
    PopupDrawingMenu(picked || gSelectionPresent ? Kontextmenu : Kontextmenu2, X, Y);
  }
  // The tools' previews draw in XOR again afterwards (the canvas comes with the redraw).
}

void TFenster::PopupDrawingMenu(QMenu* menu, int X, int Y) {
  if (!menu || menu->isEmpty()) {
    // Nothing to choose from: no menu opens, so no press has to be swallowed.
    gSkipNextClick = 0;
    return;
  }
  const bool reclip = gCrosshairOption && gCursorClipped;
  if (reclip) cursorclip(false);
  // In Qt the press that closes a menu may or may not reach the drawing area;
  // when it does not, the next real press must not be swallowed.
  connect(
      menu, &QMenu::aboutToHide, this,
      [this, reclip] {
        if (reclip) cursorclip(true);
        QTimer::singleShot(0, this, [] { gSkipNextClick = 0; });
      },
      Qt::SingleShotConnection);
  menu->popup(zeichenflaeche_->mapToGlobal(QPoint(X, Y)));
}

// ---------------------------------------------------------------------------
// Move

void TFenster::ZeichenflaecheMouseMove(QObject* Sender, TShiftState Shift, int X, int Y) {
  if (pendingPress_.active) {
    std::vector<PendingEvent>& later = pendingPress_.later;
    if (!later.empty() && later.back().kind == PendingEvent::kMove)
      later.back() = {PendingEvent::kMove, mbLeft, Shift, X, Y};
    else
      later.push_back({PendingEvent::kMove, mbLeft, Shift, X, Y});
    return;
  }
  if (gDrawingMode == kModeFreehand && gFreehandCapturing) FreehandPoint(X, Y);
  if (!gStatusRefreshed && Timer6) Timer6->stop();

  if (gPanning) {
    if (X == gPanLastX && Y == gPanLastY) return;
    hscrollbar->setValue(hscrollbar->value() -
                         static_cast<int>(platform::Round((X - gPanLastX) * gZoom)));
    gRedrawPending = 1;
    gPanLastX = X;
    vscrollbar->setValue(vscrollbar->value() -
                         static_cast<int>(platform::Round((Y - gPanLastY) * gZoom)));
    gRedrawPending = 1;
    gPanLastY = Y;
    return;
  }
  const int mode = gDrawingMode;
  if (mode == kModeMovePanel || mode == kModeScalePanel || mode == kModeMirrorPanel) return;
  if (X < 1 || Y < 1 || X >= zeichenflaeche_->width() || Y >= zeichenflaeche_->height()) return;

  try {
    if (!gDragSymbolFile.empty()) {
      if (Shift & (ssLeft | ssRight)) {
        gDragUndoStep = gCurrentUndoStep;
        gDragRedoTop = gRedoTop;
        clr();
        gSymbolDragActive = 1;
        BeginSymbolDragInsert(this);
        gExpectPoint1 = 0;
        gExpectPoint2 = 1;
        gCrosshairX = gCrosshairY = -1;
        gDrawingMode = kModeMoveSelection;
        gDragInsertStarted = 1;
        FocusDetour();
      }
      gDragSymbolFile.clear();
      setdummyfocus();
      return;
    }

    // Cursor shape of the drawing area.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (cursor().shape() == Qt::WhatsThisCursor)
      shape = Qt::WhatsThisCursor;
    else if (cursor().shape() == Qt::WaitCursor)
      shape = Qt::WaitCursor;
    else if (gPointTyped)
      shape = Qt::ForbiddenCursor;
    else if (mode == kModeZoom)
      shape = Qt::CrossCursor;  // the zoom tool's cursor
    else if (CursorHidden())
      shape = Qt::BlankCursor;  // the crosshair stands in for it
    else if (gSheetFrameShown && mode == kModeSelect) {
      const double l = (gSheetLeft - gViewOriginX) / gZoom;
      const double r = (gSheetLeft + gSheetWidth - gViewOriginX) / gZoom;
      const double t = (gSheetTop - gViewOriginY) / gZoom;
      const double b = (gSheetTop + gSheetHeight - gViewOriginY) / gZoom;
      const bool near = (l - 2 < X && X < l + 2 && t - 2 < Y && Y < b + 2) ||
                        (r - 2 < X && X < r + 2 && t < Y && Y < b) ||
                        (l < X && X < r && t - 2 < Y && Y < t + 2) ||
                        (l < X && X < r && b - 2 < Y && Y < b + 2);
      if (near) shape = Qt::SizeAllCursor;  // the sheet frame can be dragged
    }
    // Off the border in mode 100 the sheet drag that a press would start is
    // off; the running drag (mode 119) goes on.
    if (shape == Qt::ArrowCursor && gSheetDragging && mode == 100) {
      gSheetDragging = 0;
      pfeilaktiv();
    }
    if (zeichenflaeche_->cursor().shape() != shape) zeichenflaeche_->setCursor(shape);

    if (gCurrentLayer == 0) return;
    if (gAppReady && !gClickInProgress1 && !gClickInProgress2 && !gClickInProgress3 &&
        !gClickInProgress4 && !gClickInProgress5 && !gOptionFieldEditing)
      setdummyfocus();
    gLastMouseX = X;
    gLastMouseY = Y;
    if (RefusedOnProtectedLayer() || ProgressShown() || gPrinting || gRedrawPending ||
        gPointTyped || gBusy || gAppReady != 1)
      return;

    const int k = ExpectedPoint();
    if (k == 1) {
      if (gSelectionPresent && mode != kModeSelect && mode != kModeZoom && mode != kModeSpare109 &&
          mode != kModeSetOrigin && mode != kModeSetReferencePoint && mode != kModeRotateParallel &&
          mode != kModeRotatePanel && mode != kModeMirror && mode != kModeMirrorCopy &&
          mode != kModeCopyRadial && mode != kModeCopyRotation &&
          !(mode == kModeFenceSelect && gExtendPolygonSelection)) {
        SelectionChanged();
        rahmenloeschen();
        gCrosshairX = gCrosshairY = -1;
      }
      if (!DispatchMove(1, mode, Sender, X, Y)) {
        gPoint1X = X;
        gPoint1Y = Y;
        koordinaten();
      }
    } else if (k > 1) {
      DispatchMove(k, mode, Sender, X, Y);
    }
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Release

void TFenster::ZeichenflaecheMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift,
                                     int X, int Y) {
  if (swallowRelease_) {
    swallowRelease_ = false;
    return;
  }
  if (pendingPress_.active) {
    if (Button == mbLeft && releaseWait_->isActive()) {
      // Released within 150 ms: now wait up to 250 ms for the second press.
      releaseWait_->stop();
      pendingPress_.released = true;
      repressWait_->start();
    }
    pendingPress_.later.push_back({PendingEvent::kRelease, Button, Shift, X, Y});
    return;
  }

  if (gDrawingMode == kModeFreehand && gFreehandCapturing) FreehandFinish(X, Y);
  gPanning = 0;
  if (pantimer) pantimer->stop();

  if (gDrawingMode == kModeMacroPoint && Button == mbMiddle && std::abs(gPanStartX - X) < 2 &&
      std::abs(gPanStartY - Y) < 2) {
    gExpectPoint1 = 1;
    gMacroMouseButton = 3;
    if (gMacroObjectRequest) gCurrentObject = 0;
    HandBackToWaitingMacro();
    gExpectPoint2 = 0;
  }
  if (gCurrentLayer == 0) return;

  const int mode = gDrawingMode;
  if (ExpectedPoint() != 2) return;
  if (mode == kModeSelect || mode == kModeVertexDrag || mode == kModeZoom) {
    if (gToolRoutines.SelectionToolSecondClick) gToolRoutines.SelectionToolSecondClick(Sender, X, Y);
  } else if (mode == kModeAddDimensions && gMeasureDragPending) {
    // The measuring tool's own note of a drag tells a frame from a click.
    if (gMeasureDragged) {
      if (gToolRoutines.MeasureToolThirdClick) gToolRoutines.MeasureToolThirdClick(Sender, X, Y);
    } else if (gToolRoutines.EndMeasureTool) {
      gToolRoutines.EndMeasureTool();
    }
  } else if (IsFrameDragMode(mode)) {
    if (gDragMoved) {
      ToggleReferencePointMarker();
      gReferencePointX = gViewOriginX / gZoom + gPoint2X;
      gReferencePointY = gViewOriginY / gZoom + gPoint2Y;
      ToggleReferencePointMarker();
      if (gToolRoutines.SelectionToolSecondClick)
        gToolRoutines.SelectionToolSecondClick(Sender, X, Y);
    } else if (gToolRoutines.EndSelectionTool) {
      gToolRoutines.EndSelectionTool();
    }
  }
}

// A click in the drawing area ends the context-help mode.
void TFenster::ZeichenflaecheClick() {
  if (IsContextHelpMode()) EndContextHelpMode();
}

// ---------------------------------------------------------------------------
// Freehand strokes

namespace {

// The most points a freehand stroke takes: what an object may hold, one left
// for the closing point of a filled stroke.
constexpr int kFreehandPointLimit = kObjectPointLimit - 1;

// The freehand pen's width in pixels at the current zoom.
int FreehandPenPixels() {
  const int pen = std::clamp<int>(gFreehandPen, 0, 24);
  return std::max<int>(1, static_cast<int>(platform::Round(gPenWidths[pen] / gZoom / 10000.0)));
}

// One piece of the stroke on the screen image, in the current colour; the
// screen image's pen state is left as it was.
void FreehandStroke(platform::Canvas& canvas, QPointF from, QPointF to) {
  canvas.Save();
  canvas.SetPenMode(platform::PenMode::Copy);
  canvas.SetPen(static_cast<platform::ColourRef>(gCurrentColour), FreehandPenPixels());
  canvas.MoveTo(static_cast<int>(platform::Round(from.x())), static_cast<int>(platform::Round(from.y())));
  canvas.LineTo(static_cast<int>(platform::Round(to.x())), static_cast<int>(platform::Round(to.y())));
  canvas.Restore();
}

}  // namespace

void TFenster::FreehandPoint(int X, int Y) {
  int n = gPointCount;
  if (n < 1) return;
  if (X == gPointX[n] && Y == gPointY[n]) return;
  const QPointF from(gPointX[n], gPointY[n]);
  bool advance = n < 2;
  if (!advance) {
    float a1 = 0, a2 = 0;
    SegmentAngleUnrotated(a1, gPointX[n - 1], gPointY[n - 1], gPointX[n], gPointY[n]);
    SegmentAngleUnrotated(a2, gPointX[n], gPointY[n], X, Y);
    advance = std::fabs(a1 - a2) > 3;
  }
  if (advance) {
    // The stroke holds as many points as an object may (one left for the
    // closing point of a filled one): then it keeps what it has.
    if (n >= kFreehandPointLimit) return;
    ++n;
  }
  gPointX[n] = X;
  gPointY[n] = Y;
  gPointCount = static_cast<uint16_t>(n);
  FreehandStroke(PaintBoxCanvas(), from, QPointF(X, Y));
}

void TFenster::FreehandFinish(int X, int Y) {
  const int n = gPointCount;
  if (n >= 1 && n < kFreehandPointLimit && (X != gPointX[n] || Y != gPointY[n])) {
    gPointX[n + 1] = X;
    gPointY[n + 1] = Y;
    gPointCount = static_cast<uint16_t>(n + 1);
    FreehandStroke(PaintBoxCanvas(), QPointF(gPointX[n], gPointY[n]), QPointF(X, Y));
  }
  if (gPointCount >= 2) {
    const int16_t style = gCurrentLineStyle;
    const uint8_t pen = gCurrentPen;
    gCurrentPen = gFreehandPen;
    gCurrentLineStyle = 1;
    BeginUndoStep();
    const bool created = gFreehandSmoothing ? AddSpline(gCurrentColour) : AddPolygon(gCurrentColour);
    if (created) {
      if (gFreehandSmoothing) SetSplineMode(gObjectCount, 0);
      SetCreatedStep(gObjectCount, gCurrentUndoStep);
      SetDeletedStep(gObjectCount, 0);
      objektzeichnen(gObjectCount, 1);
    }
    gCurrentLineStyle = style;
    gCurrentPen = pen;
  }
  gPointCount = 0;
  gFreehandCapturing = 0;
}

// ---------------------------------------------------------------------------
// Helpers of the handlers

bool TFenster::RefusedOnProtectedLayer() const {
  // With "nicht zeichnen" set, input on a protected active layer or active
  // sub-layer is refused.
  if (!gProtectedNoDrawing || gCurrentLayer < 1 || gCurrentLayer > 64) return false;
  if (gLayerProtected[gCurrentLayer] != 0) return true;
  return gCurrentSubLayer >= 1 && gCurrentSubLayer <= 64 &&
         gSubLayerProtected[gCurrentLayer][gCurrentSubLayer] != 0;
}

bool TFenster::ProgressShown() const {
  QWidget* progress = Control("Fortschrittsanzeige");
  return progress && !progress->isHidden();
}

void TFenster::FocusDetour() {
  auto shown = [this](const char* name) {
    QWidget* w = Control(name);
    return w && !w->isHidden();
  };
  if (shown("Linienpanel")) {
    if (QWidget* w = Control(shown("ComboBox6") ? "ComboBox6" : "ComboBox22")) w->setFocus();
  } else if (!shown("Messen1panel") && shown("Textpanel")) {
    if (FontlistCL) FontlistCL->setFocus();
  }
  setdummyfocus();
}

void TFenster::setdummyfocus() {
  if (dummy) dummy->setFocus();
}

void TFenster::dummyExit() {
  QWidget* panel = HasControl("Koordinateneingabe") ? Control("Koordinateneingabe") : nullptr;
  if (!panel || !panel->isVisible()) return;
  // Each field of the points the panel asks for, in order; the last one that
  // can take input keeps the focus.
  const std::pair<const char*, const char*> fields[] = {
      {"x1eingabe", "GroupBox1"}, {"x2eingabe", "GroupBox2"}, {"x3eingabe", "GroupBox3"}};
  for (const auto& [field, group] : fields) {
    QWidget* edit = HasControl(field) ? Control(field) : nullptr;
    QWidget* box = HasControl(group) ? Control(group) : nullptr;
    if (edit && edit->isEnabled() && edit->isVisible() && (!box || box->isVisible())) edit->setFocus();
  }
}
