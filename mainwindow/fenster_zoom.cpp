// Zoom and scroll of the drawing area: zoom steps (menu, keys and wheel),
// zoom to the sheet, centring the view, the scroll bars and the wheel. The
// running tool's input is kept in drawing-area pixels, so every change of
// view carries it through world units and back.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/editing.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "mainwindow/Fenster_Unit.h"
#include "state/attributes.h"
#include "mainwindow/dialogs.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "settings/viewfit.h"
#include "kernel/auxlines.h"
#include "state/drawingmodes.h"

namespace {

int32_t RoundInt(double v) { return static_cast<int32_t>(platform::Round(v)); }

// The whole drawing space never spans more than kZoomLimitPixels pixels.
void LimitMagnification() {
  if (gWorkspaceWidth / gZoom > kZoomLimitPixels) gZoom = gWorkspaceWidth / kZoomLimitPixels;
  if (gWorkspaceHeight / gZoom > kZoomLimitPixels) gZoom = gWorkspaceHeight / kZoomLimitPixels;
}

// The drawing space stays at least as large as the drawing area, unless the
// view at zoom `old` before the step out was larger than the space already (a
// large drawing shown whole): the step out then goes on unlimited, and never
// magnifies.
void LimitReduction(int W, int H, double old) {
  if ((W > 0 && gWorkspaceWidth / old < W) || (H > 0 && gWorkspaceHeight / old < H)) return;
  if (W > 0 && gWorkspaceWidth / gZoom < W) gZoom = static_cast<double>(gWorkspaceWidth) / W;
  if (H > 0 && gWorkspaceHeight / gZoom < H) gZoom = static_cast<double>(gWorkspaceHeight) / H;
}

// Puts the view's top-left pixel on the drawing point (x, y), in whole units.
// On an axis where `keepInside` is set and the view is no larger than the
// drawing space, the view stays within the space; a view larger than the
// space (a large drawing shown whole) stands where it is put, since no place
// keeps it inside.
void PlaceView(double x, double y, int W, int H, bool keepInsideX, bool keepInsideY) {
  auto place = [](double at, double viewSize, int32_t space, bool keepInside) {
    double origin = RoundInt(at);
    if (keepInside && viewSize <= space) {
      if (origin < 0) origin = 0;
      if (origin > space - viewSize) origin = RoundInt(space - viewSize);
    }
    return origin;
  };
  gViewOriginX = place(x, W * gZoom, gWorkspaceWidth, keepInsideX);
  gViewOriginY = place(y, H * gZoom, gWorkspaceHeight, keepInsideY);
}

// The reference point and the vertex grips follow a zoom by the ratio r.
void RescaleReference(double r) {
  if (gDrawingMode == kModeDimAngleSymbol) return;
  gReferencePointX *= r;
  gReferencePointY *= r;
  if (gSingleObjectMode == 1) RescaleVertexGrips(static_cast<float>(r));
}

}  // namespace

void TZeichenflaeche::wheelEvent(QWheelEvent* event) {
  owner_->WheelMessageHook(event->angleDelta().y(), std::llabs(platform::TickCount()));
  event->accept();
}

void TFenster::BuildZoomControls() {
  Mauszoom = new QCheckBox(QStringLiteral("Zoomen über Mausrad"), this);
  Mauszoom->setObjectName("Mauszoom");
  Mauszoom->setChecked(true);
  Mauszoom->hide();  // until the zoom bar takes it
  connect(hscrollbar, &QScrollBar::valueChanged, this, [this] { hScrollBarChange(); });
  connect(vscrollbar, &QScrollBar::valueChanged, this, [this] { vScrollBarChange(); });
}

namespace {

// The box that holds the drawing's objects (world units); false for an
// empty drawing. A large drawing asks the spatial index, which keeps it; a
// small one is measured object by object.
bool DrawingExtentForScrolling(double& minX, double& minY, double& maxX, double& maxY) {
  if (WorldBoxesExtent(minX, minY, maxX, maxY)) return true;
  bool found = false;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!ObjectExists(i) || !ObjectWorldBox(i, x1, y1, x2, y2)) continue;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) continue;
    minX = found ? std::min(minX, x1) : x1;
    minY = found ? std::min(minY, y1) : y1;
    maxX = found ? std::max(maxX, x2) : x2;
    maxY = found ? std::max(maxY, y2) : y2;
    found = true;
  }
  return found;
}

// The scroll positions (view origins) of one axis with a page of `page`
// units: those that keep the view within the drawing space, those that show
// any part of the drawing, wherever it lies (a drawing read from another
// program may lie far outside the space), and the present one.
void SetScrollRange(QScrollBar& bar, int32_t space, int page, int pos, bool drawn, double drawMin,
                    double drawMax) {
  constexpr double kLimit = 1e9;  // keeps every position an int
  double low = std::min(0, pos), high = std::max(std::max(0, space - page), pos);
  if (drawn) {
    low = std::min(low, drawMin);
    high = std::max(high, drawMax - page);
  }
  bar.setRange(RoundInt(std::clamp(low, -kLimit, kLimit)), RoundInt(std::clamp(high, -kLimit, kLimit)));
}

}  // namespace

void TFenster::SetScrollBars(int hPage, int hLarge, int hSmall, int hPos, int vPage, int vLarge,
                             int vSmall, int vPos) {
  if (!hscrollbar || !vscrollbar) return;
  // The view already stands where the bars are put: their change events have
  // nothing to move.
  const QSignalBlocker hb(hscrollbar), vb(vscrollbar);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  const bool drawn = DrawingExtentForScrolling(minX, minY, maxX, maxY);
  SetScrollRange(*hscrollbar, gWorkspaceWidth, hPage, hPos, drawn, minX, maxX);
  hscrollbar->setPageStep(std::max(1, hLarge));
  hscrollbar->setSingleStep(std::max(1, hSmall));
  hscrollbar->setValue(hPos);
  SetScrollRange(*vscrollbar, gWorkspaceHeight, vPage, vPos, drawn, minY, maxY);
  vscrollbar->setPageStep(std::max(1, vLarge));
  vscrollbar->setSingleStep(std::max(1, vSmall));
  vscrollbar->setValue(vPos);
}

void TFenster::zentriere(QObject*, double x, double y) {
  int W = 0, H = 0;
  DrawingAreaSize(W, H);
  PlaceView(x - W * gZoom / 2, y - H * gZoom / 2, W, H, true, true);
  UpdateScrollBars();
}

void TFenster::ZoomIn() {
  int W = 0, H = 0;
  DrawingAreaSize(W, H);
  const double cx = W / 2.0 * gZoom + gViewOriginX, cy = H / 2.0 * gZoom + gViewOriginY;
  const TToolInputCarry carry = CarryToolInputToWorld();
  const float old = static_cast<float>(gZoom);
  gZoom = gZoom / 1.414;
  SelectViewTab(0);
  LimitMagnification();
  const double r = static_cast<float>(old / gZoom);
  RescaleReference(r);
  gLastMouseX = RoundInt(gLastMouseX * r);
  gLastMouseY = RoundInt(gLastMouseY * r);
  zentriere(this, cx, cy);
  CarryToolInputBack(carry);
}

void TFenster::ZoomOut() {
  int W = 0, H = 0;
  DrawingAreaSize(W, H);
  const double cx = W / 2.0 * gZoom + gViewOriginX, cy = H / 2.0 * gZoom + gViewOriginY;
  const TToolInputCarry carry = CarryToolInputToWorld();
  const double old = gZoom;
  gZoom = gZoom * 1.414;
  SelectViewTab(0);
  LimitReduction(W, H, old);
  const double r = old / gZoom;
  RescaleReference(r);
  gLastMouseX = RoundInt(gLastMouseX * r);
  gLastMouseY = RoundInt(gLastMouseY * r);
  gPartialRedraw = 0;
  if (gZoom != old) zentriere(this, cx, cy);
  CarryToolInputBack(carry);
}

namespace {

// One zoom step about the drawing point under the cursor; in: 1 zooms in.
// The keys and the zoom tool centre that point and the cursor with it; the
// wheel (keepPointer) leaves the cursor where it is and keeps the point
// under it, as near as the whole-unit view origin allows, and within the
// drawing space where the view lay within it before.
void ZoomAtCursor(TFenster& w, double factor, bool in, bool keepPointer = false) {
  QWidget* area = w.Zeichenflaeche();
  const QPoint p = area->mapFromGlobal(QCursor::pos());
  gLastMouseX = p.x();
  gLastMouseY = p.y();
  const double cx = gLastMouseX * gZoom + gViewOriginX, cy = gLastMouseY * gZoom + gViewOriginY;
  int W = 0, H = 0;
  w.DrawingAreaSize(W, H);
  const TToolInputCarry carry = CarryToolInputToWorld();
  const double old = gZoom;
  const bool insideX = gViewOriginX >= 0 && gViewOriginX + W * old <= gWorkspaceWidth;
  const bool insideY = gViewOriginY >= 0 && gViewOriginY + H * old <= gWorkspaceHeight;
  gZoom = in ? gZoom / factor : gZoom * factor;
  w.SelectViewTab(0);
  if (in)
    LimitMagnification();
  else
    LimitReduction(W, H, old);
  RescaleReference(in ? static_cast<float>(old / gZoom) : old / gZoom);
  gPartialRedraw = 0;
  if (in || gZoom != old) {
    if (keepPointer) {
      PlaceView(cx - p.x() * gZoom, cy - p.y() * gZoom, W, H, insideX, insideY);
      UpdateScrollBars();
    } else {
      w.zentriere(&w, cx, cy);
    }
  }
  CarryToolInputBack(carry);
  gLastMouseX = RoundInt((cx - gViewOriginX) / gZoom);
  gLastMouseY = RoundInt((cy - gViewOriginY) / gZoom);
  if (!keepPointer) QCursor::setPos(area->mapToGlobal(QPoint(RoundInt(W / 2.0), RoundInt(H / 2.0))));
}

}  // namespace

void TFenster::ZoomInAtCursor(double factor) { ZoomAtCursor(*this, factor, true); }
void TFenster::ZoomOutAtCursor(double factor) { ZoomAtCursor(*this, factor, false); }

void TFenster::ZoomToSheet() {
  ZoomToRectangle(gSheetLeft - 15.0, gSheetTop - 10.0, gSheetLeft + gSheetWidth + 15.0,
                  gSheetTop + gSheetHeight + 10.0);
}

namespace {

void ScrollBarChange(TFenster& w, bool horizontal) {
  QScrollBar* bar = horizontal ? w.hscrollbar : w.vscrollbar;
  double& origin = horizontal ? gViewOriginX : gViewOriginY;
  const int32_t oldOffset = RoundInt(origin / gZoom);
  const uint16_t count = gPointCount;
  const TAxisCarry carry = CarryAxisToWorld(horizontal);
  // The bar's range holds the drawing space and the drawing: the view goes
  // wherever the bar goes.
  origin = bar->value();
  CarryAxisBack(horizontal, carry);
  gPointCount = count;
  if (gScrollBarsUpdating) return;
  w.SelectViewTab(0);
  // The full redraw draws the whole area; moving the drawn content by the
  // shift and drawing only the uncovered strip would give the same picture.
  if (RoundInt(origin / gZoom) != oldOffset) {
    gPartialRedraw = 0;
    w.Figurzeichnen();
  }
}

}  // namespace

void TFenster::hScrollBarChange() { ScrollBarChange(*this, true); }
void TFenster::vScrollBarChange() { ScrollBarChange(*this, false); }

void TFenster::WheelMessageHook(int delta, int64_t tick) {
  if (gPanning != 0) return;
  if (!dummy || !dummy->hasFocus()) return;
  const bool step = tick - gLastWheelTick > 5;
  if (Mauszoom && Mauszoom->isChecked()) {
    gScrollBarsUpdating = 1;
    if (step) {
      ZoomAtCursor(*this, 1.414, delta > 0, true);
    }
    gScrollBarsUpdating = 0;
  } else if (step) {
    int W = 0, H = 0;
    DrawingAreaSize(W, H);
    const int s = RoundInt(H * gZoom / 8);
    vscrollbar->setValue(vscrollbar->value() + (delta > 0 ? s : -s));
  }
  gRedrawPending = 1;
  gLastWheelTick = tick;
}

void TFenster::Vollbild() { ZoomToSheet(); }

void TFenster::ZoomToAllObjects(QObject* Sender) {
  // The extents are computed through the point list: the running tool's
  // points are kept as they are (pixels of the present view) and put back
  // before ZoomToRectangle carries them over to the new view.
  const uint16_t pointCount = gPointCount;
  const int kept = std::min<int>(pointCount + 1, kPointBufferSize);
  const std::vector<double> keptX(gPointX + 1, gPointX + 1 + kept);
  const std::vector<double> keptY(gPointY + 1, gPointY + 1 + kept);
  const uint8_t singleObjectMode = gSingleObjectMode;
  const uint8_t gripsShown = gInputPointGripsShown;
  const uint16_t inputPointCount = gInputPointCount;
  const int32_t currentObject = gCurrentObject;

  double x1 = gSheetLeft - 10.0, y1 = gSheetTop - 10.0;
  double x2 = gSheetLeft + gSheetWidth + 10.0, y2 = gSheetTop + gSheetHeight + 10.0;
  if (gObjectCount > 0) {
    SaveSelection();
    if (Sender != nullptr && Sender == Action("AllesZeigen1")) {
      // Only the active layer's objects count, whatever else is selected.
      for (int32_t i = 1; i <= gObjectTotal; ++i) gSelected[i] = 0;
      gSelectionPresent = 0;
      SelectLayerObjects(gCurrentLayer, 1);
    } else {
      SelectAllObjects();
    }
    // Infinite construction lines count with their stored points, not with
    // their stretch across the present view.
    gZoomingToAllObjects = 1;
    ComputeSelectionExtents();
    gZoomingToAllObjects = 0;
    // Objects without extents of their own (texts) leave the sheet as the rectangle.
    if (gSelectionPresent == 1 && gSelectionMinX <= gSelectionMaxX &&
        gSelectionMinY <= gSelectionMaxY) {
      x1 = gSelectionMinX - 10;
      y1 = gSelectionMinY - 10;
      x2 = gSelectionMaxX + 10;
      y2 = gSelectionMaxY + 10;
    }
    RestoreSelection();
    if (gripsShown == 0) {
      ComputeSelectionExtents();
      if (gSelectionPresent == 1)
        bereichsfunktionen_aktiv();
      else
        bereichsfunktionen_inaktiv();
    }
  }
  gSingleObjectMode = singleObjectMode;
  gInputPointGripsShown = gripsShown;
  gInputPointCount = inputPointCount;
  gCurrentObject = currentObject;
  gPointCount = pointCount;
  std::copy(keptX.begin(), keptX.end(), gPointX + 1);
  std::copy(keptY.begin(), keptY.end(), gPointY + 1);
  ZoomToRectangle(x1, y1, x2, y2);
}

namespace {

// A menu item in context-help mode shows its topic and ends the mode.
bool MenuHelpShown(int topic) {
  if (!IsContextHelpMode()) return false;
  ShowHelpTopic(topic);
  EndContextHelpMode();
  return true;
}

// "Alles zeigen" and its kin: the sheet when the drawing is empty.
void ShowAllOrSheet(TFenster& w, QObject* sender) {
  if (gObjectCount == 0) {
    w.ZoomToSheet();
    gPartialRedraw = 0;
    w.Figurzeichnen();
  } else {
    w.ZoomToAllObjects(sender);
  }
}

}  // namespace

void TFenster::Vergrern1Click() {
  if (!MenuHelpShown(10703)) ZoomIn();
}

void TFenster::Verkleinern1Click() {
  if (!MenuHelpShown(10704)) ZoomOut();
}

void TFenster::GesamtesBlatt1Click() {
  if (!MenuHelpShown(10706)) ZoomToSheet();
}

void TFenster::GesamteZeichnung2Click() {
  if (!MenuHelpShown(1)) ShowAllOrSheet(*this, Action("GesamteZeichnung2"));
}

void TFenster::AllesZeigen1Click() {
  if (!MenuHelpShown(10705)) ShowAllOrSheet(*this, Action("AllesZeigen1"));
}

void TFenster::Alleszeigen2Click() {
  if (!MenuHelpShown(10705)) ShowAllOrSheet(*this, Action("Alleszeigen2"));
}

void TFenster::ToolButton8Click() {
  if (!ButtonHelpShown(Button("ToolButton8"))) ZoomToSheet();
}

void TFenster::ToolButton75Click() {
  if (!ButtonHelpShown(Button("ToolButton75"))) ShowAllOrSheet(*this, Button("ToolButton75"));
}

void TFenster::pantimerTimer() {
  QWidget* area = Zeichenflaeche();
  if (area && QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).contains(QCursor::pos()))
    return;
  gPanning = 0;
  if (pantimer) pantimer->stop();
}

void TFenster::BuildZoomCommands() {
  // The items sit on the window itself, so that their shortcuts work while
  // the view menu is not built.
  auto item = [this](const char* name, const QString& caption, const QKeySequence& key,
                     void (TFenster::*handler)()) {
    QAction* a = AddAction(name, caption);
    if (!key.isEmpty()) a->setShortcut(key);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  item("Vergrern1", "Vergr&ößern", QKeySequence(Qt::CTRL | Qt::Key_Plus), &TFenster::Vergrern1Click);
  item("Verkleinern1", "Ver&kleinern", QKeySequence(Qt::CTRL | Qt::Key_Minus),
       &TFenster::Verkleinern1Click);
  item("AllesZeigen1", "Aktuelle &Ebene zeigen", QKeySequence(), &TFenster::AllesZeigen1Click);
  item("Alleszeigen2", "&Alles zeigen", QKeySequence(Qt::CTRL | Qt::Key_Home),
       &TFenster::Alleszeigen2Click);
  // "Gesamtes Blatt" and the hidden "Gesamte Zeichnung" carry the Home key.
  if (GesamtesBlatt1) addAction(GesamtesBlatt1);
  if (GesamteZeichnung2) {
    addAction(GesamteZeichnung2);
    connect(GesamteZeichnung2, &QAction::triggered, this, [this] { GesamteZeichnung2Click(); });
  }
  if (pantimer) connect(pantimer, &QTimer::timeout, this, [this] { pantimerTimer(); });
}
