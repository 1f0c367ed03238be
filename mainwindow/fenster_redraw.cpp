// The drawing area's picture. The full redraw (Figurzeichnen) paints
// background, sheet, objects, sheet border, grid and the drawing aids into the
// off-screen bitmap and copies it onto the screen image in one block, then
// draws the overlays onto the screen image with inverting pens. Between full
// redraws one object can be painted on top of the picture (objektzeichnen),
// and paint messages are answered by copying the off-screen bitmap again.
//
// The screen image stands for the paint box's screen pixels: the paint event
// only shows it. Its canvas lives as long as the image, so that the pen state
// the redraw leaves (XOR, hollow brush, width 1) is what the tools find.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "architecture/architecturetool.h"
#include "kernel/viewcoords.h"
#include "commands/overview.h"
#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "mainwindow/Fenster_Unit.h"
#include "macro/macrohooks.h"
#include "mainwindow/redraw.h"
#include "mainwindow/settingspass.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "render/renderer.h"
#include "render/sheetframe.h"
#include "state/drawingmodes.h"
#include "tools/snap.h"

namespace {

using platform::Canvas;
using platform::PenMode;
using platform::PenStyle;

constexpr platform::ColourRef kBlack = 0x000000;
constexpr platform::ColourRef kWhite = 0xFFFFFF;
constexpr platform::ColourRef kLightGrey = platform::MakeColour(232, 232, 232);

// Pixel values far outside the drawing area are held in range before they
// are rounded (the comparisons of the background use the exact values).

// The background: white paper, or in layout mode the sheet as paper with its
// shadow on grey, the unprintable margins and the frame of the area.
void DrawBackground(Canvas& c, int w, int h) {
  if (gSheetFrameShown == 0) {
    c.SetPen(kBlack, 1, PenStyle::Solid);
    c.SetBrushSolid(kWhite);
    c.SetPenMode(PenMode::Copy);
    c.Rectangle(0, 0, w, h);
    return;
  }
  const double l = WorldToPixelX(gSheetLeft), r = WorldToPixelX(gSheetLeft + gSheetWidth);
  const double t = WorldToPixelY(gSheetTop), b = WorldToPixelY(gSheetTop + gSheetHeight);
  const int L = RoundPixel(l), R = RoundPixel(r), T = RoundPixel(t), B = RoundPixel(b);

  c.SetPen(kLightGrey, 1, PenStyle::Solid);
  c.SetBrushSolid(kLightGrey);
  c.SetPenMode(PenMode::Copy);
  if (t > 0) c.Rectangle(0, 0, w, T);
  if (l > 0) c.Rectangle(0, 0, L, h);
  if (h > b) c.Rectangle(0, B, w, h);
  if (w > r) c.Rectangle(R, 0, w, h);

  c.SetBrushSolid(kWhite);
  c.SetPenColour(kBlack);
  if (l >= 0 || r <= w || t >= 0 || b <= h) {
    c.Rectangle(L, T, R, B);
    c.MoveTo(L, B);
    c.LineTo(R, B);
    c.LineTo(R, T);
    // The shadow, one pixel below and right.
    c.MoveTo(L + 1, B + 1);
    c.LineTo(R + 1, B + 1);
    c.LineTo(R + 1, T + 1);
    c.MoveTo(L, T);
    c.LineTo(L, B);
    c.MoveTo(L, T);
    c.LineTo(R, T);
  } else {
    // The sheet covers the whole area.
    c.Rectangle(0, 0, w, h);
  }

  if (gUnprintableTop != 0 || gUnprintableBottom != 0 || gUnprintableLeft != 0 ||
      gUnprintableRight != 0) {
    c.SetBrushSolid(kLightGrey);
    c.SetPenStyle(PenStyle::Clear);
    c.Rectangle(L + 1, T + 1, R, RoundPixel(WorldToPixelY(gSheetTop + gUnprintableTop)));
    c.Rectangle(L + 1, T + 1, RoundPixel(WorldToPixelX(gSheetLeft + gUnprintableLeft)), B);
    c.Rectangle(L + 1, RoundPixel(WorldToPixelY(gSheetTop + gSheetHeight - gUnprintableBottom)), R, B);
    c.Rectangle(RoundPixel(WorldToPixelX(gSheetLeft + gSheetWidth - gUnprintableRight)), RoundPixel(WorldToPixelY(gSheetTop + 1)),
                R, B);
  } else {
    gPrinterPageFits = 1;
  }

  c.SetPen(kBlack, 1, PenStyle::Solid);
  c.SetBrushClear();
  c.Rectangle(0, 0, w, h);
}

// The pen state the redraws leave on the screen image: ready for rubber bands.
void ReadyForRubberBands(Canvas& c) {
  c.SetPenMode(PenMode::Xor);
  c.SetBrushClear();
  c.SetPenWidth(1);
}

void CopyRows(QImage& to, const QImage& from, int w, int h) {
  w = std::min({w, to.width(), from.width()});
  h = std::min({h, to.height(), from.height()});
  if (w <= 0 || h <= 0) return;
  if (to.format() == from.format() && to.depth() == 32) {
    for (int y = 0; y < h; ++y)
      std::memcpy(to.scanLine(y), from.constScanLine(y), static_cast<size_t>(w) * 4);
    return;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) to.setPixel(x, y, from.pixel(x, y));
}

}  // namespace

// ---------------------------------------------------------------------------
// Controls of the redraw

void TFenster::BuildRedrawControls() {
  auto timer = [this](QTimer*& t, const char* name, int interval, bool singleShot) {
    t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(interval);
    t->setSingleShot(singleShot);
  };
  timer(Timer1, "Timer1", 500, false);
  timer(Timer2, "Timer2", 1000, false);
  timer(Timer5, "Timer5", 25, false);
  timer(repainttimer, "repainttimer", 1, true);
  // Refused drawing-area clicks work again within half a second.
  connect(Timer1, &QTimer::timeout, this, [] { gRedrawPending = 0; });
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2->stop(); });
  connect(Timer5, &QTimer::timeout, this, [this] { Timer5Timer(); });
  connect(repainttimer, &QTimer::timeout, this, [this] { repainttimerTimer(); });

  // Status fields: the sheet size, and the progress bar of long redraws at the
  // right end of the status line (outside its layout, so that showing it moves nothing).
  auto* panel24 = new QLabel(statusanzeige);
  panel24->setObjectName("Panel24");
  panel24->setToolTip("Aktueller Maßstab");
  panel24->setMinimumWidth(90);
  controls_["Panel24"] = panel24;
  if (auto* layout = statusanzeige->layout()) layout->addWidget(panel24);
  auto* progress2 = new QProgressBar(statusanzeige);
  progress2->setObjectName("Fortschrittsanzeige2");
  progress2->setRange(0, 100);
  progress2->setTextVisible(false);
  progress2->setGeometry(0, 2, 100, 15);
  progress2->hide();
  controls_["Fortschrittsanzeige2"] = progress2;
  // The gauge and the object count of reading and writing drawings.
  auto* progress = new QProgressBar(statusanzeige);
  progress->setObjectName("Fortschrittsanzeige");
  progress->setRange(0, 100);
  progress->setTextVisible(false);
  progress->setGeometry(0, 2, 100, 15);
  progress->hide();
  controls_["Fortschrittsanzeige"] = progress;
  auto* label16 = new QLabel(statusanzeige);
  label16->setObjectName("Label16");
  label16->setGeometry(0, 0, 120, 19);
  label16->hide();
  controls_["Label16"] = label16;

  auto item = [this](const char* name, const QString& caption, const QKeySequence& key,
                     void (TFenster::*handler)()) {
    QAction* a = AddAction(name, caption);
    a->setShortcut(key);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  item("Bildschirmrefresh1", "Bildschirmrefresh", QKeySequence(Qt::Key_F5),
       &TFenster::Bildschirmrefresh1Click);
  item("SchnellerRefresh1", "Schneller Refresh", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5),
       &TFenster::SchnellerRefresh1Click);
  item("LangsamerRefresh1", "Langsamer Refresh", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6),
       &TFenster::LangsamerRefresh1Click);
  // The undo and redo commands, which the undo module enables and disables.
  QAction* undo = AddAction("Undo1", "&Undo");
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  addAction(undo);
  connect(undo, &QAction::triggered, this, [this] { Undo1Click(); });
  QAction* redo = AddAction("Redo1", "&Redo");
  redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  addAction(redo);
  connect(redo, &QAction::triggered, this, [this] { Redo1Click(); });
  // F8 in the drag of the selection tool (the key has no menu item).
  QAction* moveBase = AddAction("MoveBaseKey", QString());
  moveBase->setShortcut(QKeySequence(Qt::Key_F8));
  addAction(moveBase);
  connect(moveBase, &QAction::triggered, this, [this] { CycleMoveBaseKey(); });
}

// ---------------------------------------------------------------------------
// The screen image and the off-screen bitmap

void TFenster::ReleasePaintBoxCanvas() {
  if (gPaintBoxCanvas == paintBoxCanvas_.get()) gPaintBoxCanvas = nullptr;
  paintBoxCanvas_.reset();
}

void TFenster::EnsureScreenImage() {
  const QSize size(std::max(zeichenflaeche_->width(), 1), std::max(zeichenflaeche_->height(), 1));
  if (screen_.size() == size && screen_.format() == QImage::Format_RGB32) return;
  // The canvas paints on the old image; the new one gets its own.
  ReleasePaintBoxCanvas();
  screen_ = QImage(size, QImage::Format_RGB32);
  screen_.fill(Qt::white);
  gCrosshairX = gCrosshairY = -1;
  gSelectionFrameShown = 0;
  gInputPointGripsShown = 0;
}

platform::Canvas& TFenster::PaintBoxCanvas() {
  if (!paintBoxCanvas_) {
    EnsureScreenImage();
    paintBoxCanvas_ = std::make_unique<Canvas>(screen_);
    paintBoxCanvas_->SetPen(kBlack, 1, PenStyle::Solid);
    ReadyForRubberBands(*paintBoxCanvas_);
    gPaintBoxCanvas = paintBoxCanvas_.get();
  }
  zeichenflaeche_->update();
  return *paintBoxCanvas_;
}

platform::Canvas& TFenster::DrawingTarget(std::unique_ptr<platform::Canvas>& own) {
  if (gDoubleBuffered != 1) return PaintBoxCanvas();
  if (offscreenCanvas_) return *offscreenCanvas_;
  own = std::make_unique<Canvas>(offscreen_);
  return *own;
}

void TFenster::ShowOffscreenBitmap() {
  EnsureScreenImage();
  CopyRows(screen_, offscreen_, zeichenflaeche_->width(), zeichenflaeche_->height());
  zeichenflaeche_->update();
  // The copy wiped out every inverting figure: whoever drew one must not
  // erase it later (that would draw it anew as a ghost).
  gCrosshairX = gCrosshairY = -1;
  gSelectionFrameShown = 0;
  gInputPointGripsShown = 0;
  // The reference-point cross stays on the screen while its display is on.
  ToggleReferencePointMarker();
}

void TFenster::RedrawFrameAndGrips() {
  gSelectionFrameShown = 0;
  if (gSelectionPresent == 1 && gDrawingMode != kModeDoubleClick && gImportRunning == 0)
    rahmenzeichnen();
  gInputPointGripsShown = 0;
  if (gSingleObjectMode == 1) ::ShowVertexGrips();
}

void TFenster::CopyOffscreenToPaintBox() {
  // A long redraw shows in stages; one that ends within a quarter of a second
  // is shown once at its end.
  if (redrawStart_ >= 0 && std::llabs(platform::TickCount()) - redrawStart_ < 250) return;
  ShowOffscreenBitmap();
  if (zeichenflaeche_->isVisible()) zeichenflaeche_->repaint();
}

void TFenster::ShowRenderProgress(int percent) {
  auto* bar = qobject_cast<QProgressBar*>(Control("Fortschrittsanzeige2"));
  if (!bar) return;
  if (bar->isHidden()) {
    bar->move(std::max(statusanzeige->width() - 110, 0), bar->y());
    bar->setValue(0);
    bar->show();
  }
  bar->setValue(std::clamp(percent, 0, 100));
}

void TFenster::HideRenderProgress() {
  if (auto* bar = qobject_cast<QProgressBar*>(Control("Fortschrittsanzeige2"))) {
    bar->hide();
    bar->setValue(0);
  }
}

// ---------------------------------------------------------------------------
// Full redraw

void TFenster::Figurzeichnen() {
  gPartialRedraw = 0;
  const int64_t t0 = std::llabs(platform::TickCount());
  if (auto* panel24 = qobject_cast<QLabel*>(Control("Panel24")))
    panel24->setText(QString::fromStdString(std::to_string(gSheetWidth) + "*" +
                                            std::to_string(gSheetHeight) + " mm"));
  if (gWallRecalcPending == 1) {
    RecalculateWalls();
    gPartialRedraw = 0;
    gWallRecalcPending = 0;
  }
  gPdfPrintRunning = 0;

  const int w = std::max(zeichenflaeche_->width(), 1);
  const int h = std::max(zeichenflaeche_->height(), 1);
  const bool doubleBuffered = gDoubleBuffered == 1;
  EnsureScreenImage();
  // The off-screen bitmap is at least as large as the drawing area.
  if (offscreen_.width() < w || offscreen_.height() < h || offscreen_.format() != QImage::Format_RGB32)
    offscreen_ = QImage(std::max(w, offscreen_.width()), std::max(h, offscreen_.height()),
                        QImage::Format_RGB32);
  std::unique_ptr<Canvas> offscreen;
  Canvas* target = nullptr;
  if (doubleBuffered) {
    offscreen = std::make_unique<Canvas>(offscreen_);
    target = offscreen.get();
    offscreenCanvas_ = target;
    gOffscreenCanvas = target;
  } else {
    target = &PaintBoxCanvas();
  }

  refreshpanels();
  gShowLines = 1;

  // Tools in the middle of an input keep their points: the renderer and the
  // overlays use the first point buffer as scratch.
  const uint16_t savedCount = gPointCount;
  const int savedEntries = std::min<int>(savedCount + 1, kPointBufferSize);
  const std::vector<double> savedX(gPointX + 1, gPointX + 1 + savedEntries);
  const std::vector<double> savedY(gPointY + 1, gPointY + 1 + savedEntries);
  const uint8_t savedPreview = gPreviewDrawing;
  gMainWindowDrawing = 1;
  redrawStart_ = t0;

  try {
    Timer1->stop();
    Timer2->stop();

    // The area widened by 40 pixels (the off-screen bitmap may be larger).
    gVisibleWorldRect.Top = static_cast<int32_t>(platform::Round((0 - 40) * gZoom));
    gVisibleWorldRect.Bottom = static_cast<int32_t>(platform::Round((h + 40) * gZoom));
    gVisibleWorldRect.Left = static_cast<int32_t>(platform::Round((0 - 40) * gZoom));
    gVisibleWorldRect.Right = static_cast<int32_t>(platform::Round((w + 40) * gZoom));

    DrawBackground(*target, w, h);
    target->SetPen(kBlack, 1, PenStyle::Solid);
    gPreviewDrawing = 0;

    const int32_t n = gImportRunning ? gObjectCountBeforeImport : gObjectCount;
    if (n > 0) {
      HatchReloadPending = 1;
      for (int32_t i = 1; i <= n; ++i) SetDrawnOnScreen(i, 0);
      gVisibleWorldRect = {0, h, w, 0};
      DrawObjects(*target, 0, n, static_cast<int32_t>(platform::Round(gViewOriginX)),
                  static_cast<int32_t>(platform::Round(gViewOriginY)), w, h, 0, 0, w, h, gZoom,
                  gDrawingScale);
      gObjLineStyle = 0;
    }

    if (gSheetFrameShown && gSheetBorderShown)
      DrawScreenSheetBorder(*target, gSheetLeft, gSheetTop, gSheetWidth, gSheetHeight,
                            gFilingMarginLeft, gZoom, gViewOriginX, gViewOriginY);
    if (gSnapToGrid == 1) rasterzeichnen();
    if (gShowRedrawTime == 1)
      SetStatusText(platform::FloatToText((std::llabs(platform::TickCount()) - t0) / 1000.0) +
                    " s");

    if (!doubleBuffered) RedrawFrameAndGrips();
    ReadyForRubberBands(PaintBoxCanvas());
    if (gInPaintHandler == 1 && !doubleBuffered) {
      if (!(gCrosshairX == -1 && gCrosshairY == -1)) ::DrawCrosshair(gCrosshairX, gCrosshairY);
    } else {
      gCrosshairX = gCrosshairY = -1;
    }

    if (gRulersShown == 1) linealzeichnen();
    if (gOriginMarkerShown) DrawOriginMarker();
    // Under double buffering the copy below puts the reference-point cross on the screen.
    if (!doubleBuffered) ToggleReferencePointMarker();

    gRedrawPending = 0;
    Timer1->start();
    Timer2->start();
  } catch (...) {
    // What was painted so far is shown; the timers stay off and the redraw
    // stays pending until a redraw completes.
  }
  gMainWindowDrawing = 0;
  redrawStart_ = -1;
  offscreenCanvas_ = nullptr;
  if (gOffscreenCanvas == offscreen.get()) gOffscreenCanvas = nullptr;
  offscreen.reset();

  if (doubleBuffered) {
    ShowOffscreenBitmap();
    RedrawFrameAndGrips();
    ReadyForRubberBands(PaintBoxCanvas());
  }

  gLastRedrawWidth = w;
  gLastRedrawHeight = h;
  gPointCount = savedCount;
  std::copy(savedX.begin(), savedX.end(), gPointX + 1);
  std::copy(savedY.begin(), savedY.end(), gPointY + 1);
  gPreviewDrawing = savedPreview;
  gPartialRedraw = 0;
}

void TFenster::Bildschirmrefresh1Click() {
  gPartialRedraw = 0;
  Figurzeichnen();
}

void TFenster::SchnellerRefresh1Click() {
  gDoubleBuffered = 1;
  Figurzeichnen();
  const QColor face = QApplication::palette().color(QPalette::Button);
  SetCornerPanelColour(platform::FromQColor(face));
}

void TFenster::LangsamerRefresh1Click() {
  gDoubleBuffered = 0;
  Figurzeichnen();
  SetCornerPanelColour(platform::MakeColour(0, 0, 255));
}

void TFenster::refreshpanels() {
  for (const char* name : {"Nullpunktpanel", "Hilfslinienpanel", "Linienpanel", "Flaechen1panel",
                           "Konstruieren1panel", "werkzeug1panel", "Messen1panel", "Verlaufpanel",
                           "Bitmappanel", "Architekturpanel", "Panel3"})
    if (QWidget* panel = Control(name)) panel->update();
}

// ---------------------------------------------------------------------------
// One object, the paint handler and the repaint timer

void TFenster::objektzeichnen(int object, int show) {
  gPdfPrintRunning = 0;
  const int w = std::max(zeichenflaeche_->width(), 1);
  const int h = std::max(zeichenflaeche_->height(), 1);
  const bool doubleBuffered = gDoubleBuffered == 1;
  std::unique_ptr<Canvas> own;
  Canvas* target = nullptr;
  try {
    if (doubleBuffered) {
      if (offscreenCanvas_) {
        target = offscreenCanvas_;
      } else {
        own = std::make_unique<Canvas>(offscreen_);
        target = own.get();
        offscreenCanvas_ = target;
        gOffscreenCanvas = target;
      }
    } else {
      target = &PaintBoxCanvas();
    }
    target->SetClipRect(0, 0, zeichenflaeche_->x() + w, zeichenflaeche_->y() + h);
    if (show == 1) ToggleReferencePointMarker();
    gMainWindowDrawing = 1;
    gPreviewDrawing = 0;
    target->SetPen(kBlack, 1, PenStyle::Solid);
    target->SetBrushSolid(kWhite);
    target->SetPenMode(gEraseObjects == 1 ? PenMode::White : PenMode::Copy);
    DrawObjects(*target, object, object, static_cast<int32_t>(platform::Round(gViewOriginX)),
                static_cast<int32_t>(platform::Round(gViewOriginY)), w, h, 0, 0, w, h, gZoom,
                gDrawingScale);
    gObjLineStyle = 0;
    if (!Timer5->isActive()) gCrosshairX = gCrosshairY = -1;
    if (gOverviewShown == 1 && Uebersicht) Uebersicht->objektzeichnen(object);
  } catch (...) {
  }
  try {
    if (target) {
      target->ClearClip();
      ReadyForRubberBands(*target);
    }
    gMainWindowDrawing = 0;
    if (show == 1) ToggleReferencePointMarker();
  } catch (...) {
  }
  if (own) {
    offscreenCanvas_ = nullptr;
    if (gOffscreenCanvas == own.get()) gOffscreenCanvas = nullptr;
    own.reset();
  }
  if (doubleBuffered && show == 1) {
    ShowOffscreenBitmap();
    RedrawFrameAndGrips();
  }
}

void TFenster::ZeichenflaechePaint() {
  if (gDoubleBuffered == 1) {
    repainttimer->start();
    gCrosshairX = gCrosshairY = -1;
    if (gRulersShown == 1) DrawRulers();
    return;
  }
  gInPaintHandler = 1;
  Figurzeichnen();
  gInPaintHandler = 0;
}

void TFenster::repainttimerTimer() {
  repainttimer->stop();
  if (gLastRedrawWidth >= zeichenflaeche_->width() && gLastRedrawHeight >= zeichenflaeche_->height()) {
    ShowOffscreenBitmap();
    RedrawFrameAndGrips();
  } else {
    // The drawing area has grown since the last full redraw.
    Figurzeichnen();
  }
}

void ResetRedrawState() {
  gVisibleWorldRect = {};
  gPrinterPageFits = 0;
  gPdfPrintRunning = 0;
  HatchReloadPending = 0;
  gObjLineStyle = 0;
  gShowRedrawTime = 0;
  gInPaintHandler = 0;
  gLastRedrawWidth = gLastRedrawHeight = 0;
  gOverviewShown = 0;
  gRulerMinorStep = gRulerHalfStep = gRulerMajorStep = 0;
  gRulerLabelStep = 0;
  gSelectionFrameShown = 0;
  gBoldSelectionFrame = 0;
  gHideEdgeGrips = 0;
  gDrawingAreaScreenRect = {};
  gMacroLineToReference = 0;
  gBlinkPhase = 0;
}
