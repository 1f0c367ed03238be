// The overview window.
#include "commands/overview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <string>

#include "kernel/dimensions_store.h"
#include "kernel/dimformat.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/renderer.h"
#include "settings/viewfit.h"
#include "state/display.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"
#include "tools/toolsurface.h"

namespace {

// Outside the sheet view the picture shows the 10000 mm drawing space, fitted
// with 100 mm to spare.
constexpr double kDrawingSpace = 10000;
constexpr double kDrawingSpaceFitted = 10100;

// The flow-text buffers that drawing a flow text uses, kept while the editor
// of an existing flow text has its text in them.
struct TFlowTextKeep {
  // Taken once in the constructor, so that the destructor puts the texts back even if gTypingText
  // has changed while the objects were drawn. Index 0 of the arrays stays unused, as the lines
  // count from 1.
  bool kept = false;
  std::string lines[256], styles[256];
  uint8_t count = 0;
  TFlowTextKeep() {
    if (gTypingText != 1) return;
    kept = true;
    for (int k = 1; k <= 255; ++k) {
      lines[k] = gFlowTextLines[k];
      styles[k] = gFlowTextStyles[k];
    }
    count = gFlowTextLineCount;
  }
  ~TFlowTextKeep() {
    if (!kept) return;
    for (int k = 1; k <= 255; ++k) {
      gFlowTextLines[k] = lines[k];
      gFlowTextStyles[k] = styles[k];
    }
    gFlowTextLineCount = count;
  }
};

// gZoom holds the overview's scale while the overview draws.
struct TZoomSwap {
  // The initialiser runs before the constructor's body, so saved holds the main view's scale
  // before gZoom is overwritten. The destructor brings it back on an exception too.
  double saved = gZoom;
  explicit TZoomSwap(double zoom) { gZoom = zoom; }
  ~TZoomSwap() { gZoom = saved; }
};

// Units 5 to 8 are shown as fractions or as decimals. The fraction formatter gets the value in
// ten-thousandths, so 0.5 is passed as 5000. The decimal form is rounded to three places, which
// also drops the noise of repeated additions.
std::string TickLabel(long double value, bool imperialDecimal) {
  const bool imperial = gUnitIndex >= 5 && gUnitIndex <= 8;
  if (imperial && !imperialDecimal) return FormatLengthFraction(platform::Round(static_cast<double>(value) * 10000));
  if (imperial) return platform::FloatToText(platform::Round(static_cast<double>(value) * 1000) / 1000.0);
  return platform::FloatToText(static_cast<double>(value));
}

}  // namespace

// Takes the smaller of the two scales, so one direction fills the box exactly and the window is
// resized in the other. A 420 x 297 sheet in a 296 x 256 box gives rw = 1.419 and rh = 1.160: the
// scale is 1.160 and the client width becomes 362 + 23 = 385. A second call with that size gives
// the same result, so repainting does not make the window creep.
TOverviewFit FitOverview(int boxWidth, int boxHeight, int clientWidth, int clientHeight) {
  TOverviewFit fit;
  fit.ClientWidth = clientWidth;
  fit.ClientHeight = clientHeight;
  // A box squeezed to nothing counts as one pixel, which keeps the divisions below finite.
  const double w = std::max(1, boxWidth), h = std::max(1, boxHeight);
  const bool sheet = gSheetFrameShown == 1;
  const double worldW = sheet ? gSheetWidth : kDrawingSpace, worldH = sheet ? gSheetHeight : kDrawingSpace;
  const double rh = (sheet ? gSheetHeight : kDrawingSpaceFitted) / h;
  const double rw = (sheet ? gSheetWidth : kDrawingSpaceFitted) / w;
  if (rh > rw) {
    fit.Scale = rw;
    fit.ClientHeight = static_cast<int>(platform::Round(worldH / rw)) + kOverviewRuler;
  } else {
    fit.Scale = rh;
    fit.ClientWidth = static_cast<int>(platform::Round(worldW / rh)) + kOverviewRuler;
  }
  fit.OriginX = sheet ? gSheetLeft : 0;
  fit.OriginY = sheet ? gSheetTop : 0;
  return fit;
}

// Goes from the main view's pixels to world lengths through gZoom and then to overview pixels
// through gOverviewZoom. An area 1000 pixels wide at 0.2 mm per pixel shows 200 mm, which is 100
// pixels at an overview scale of 2. gZoom must be the main view's scale here, not the one swapped
// in for drawing.
TOverviewRect OverviewViewRect(int areaWidth, int areaHeight) {
  TOverviewRect r;
  const double s = gOverviewZoom;
  r.Left = (gViewOriginX - gOverviewOriginX) / s;
  r.Top = (gViewOriginY - gOverviewOriginY) / s;
  r.Right = r.Left + areaWidth * gZoom / s;
  r.Bottom = r.Top + areaHeight * gZoom / s;
  return r;
}

// Starts from a tiny spacing and enlarges it, together with the label step, until the ticks are
// far enough apart to read. The guard ends the loops for scales at which the spacing hardly grows.
bool OverviewRulerTicks(double s, double drawingScale, TOverviewTicks& t) {
  t = {};
  if (!(s > 0) || !(drawingScale > 0) || !std::isfinite(s) || !std::isfinite(drawingScale)) return false;
  int guard = 0;
  if (gUnitIndex >= 5 && gUnitIndex <= 8) {
    // Millimetres in one unit, for unit indexes 5 to 8.
    static const double kBase[4] = {25.4, 305, 914, 1609000};
    const double b = kBase[gUnitIndex - 5];
    if (DimensionWorkingSet.ImperialDecimal == 1) {
      // One ten-thousandth of the unit is the first step. With unit 5, s = 2 and drawing scale 1,
      // five rounds of ten lead to Small 12.7, Large 127 and Label 10; 127 pixels at 2 mm are
      // indeed ten times 25.4 mm.
      t.Large = b / s / drawingScale / 10000;
      t.Label = 0.0001L;
      t.Small = t.Large / 10;
      t.Medium = t.Large / 2;
      while (t.Small < 2 && ++guard < 400) {
        t.Large *= 10, t.Small *= 10, t.Medium *= 10;
        t.Label *= 10;
      }
    } else {
      // Begins at 1/2048 of the unit and doubles, so that labels below one stay binary fractions.
      // With unit 5, s = 2 and drawing scale 1 the loop stops at Label 4 with Large 50.8 and Small
      // 3.175.
      t.Large = b / s / drawingScale / 2048;
      t.Label = 1.0L / 2048;
      t.Small = t.Large / 16;
      t.Medium = t.Large / 2;
      while (t.Large < 36 && ++guard < 4000) {
        // Unit 8 goes on in powers of ten once the step has reached a whole unit: 1, 10, 100
        // instead of 1, 2, 4.
        const double f = gUnitIndex == 8 && t.Label >= 1 ? 10 : 2;
        t.Large *= f, t.Small *= f, t.Medium *= f;
        t.Label *= f;
      }
    }
  } else {
    // Small ends at 2 pixels or more. With s = 2 and drawing scale 1 it grows from 0.00005 to 5 in
    // five rounds, Large becomes 50, and Label is 100 times gUnitFactor, the 100 mm those 50
    // pixels cover.
    t.Small = 0.0001 / s / drawingScale;
    t.Label = 0.001L * gUnitFactor;
    while (t.Small < 2 && ++guard < 400) {
      t.Small *= 10;
      t.Label *= 10;
    }
    t.Large = t.Small * 10;
    t.Medium = t.Small * 5;
  }
  return t.Small > 0 && std::isfinite(t.Large) && guard < 4000;
}

// ---------------------------------------------------------------------------
// The picture box

TOverviewBox::TOverviewBox(TUebersicht* owner, const char* name) : QWidget(owner), owner_(owner) {
  setObjectName(name);
  // Qt does not clear the background for such a widget, so paintEvent has to cover the whole
  // exposed area itself. Its white fill does that where Image is still null or smaller than the
  // box.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TOverviewBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  painter.drawImage(QPoint(0, 0), Image);
}

void TOverviewBox::mousePressEvent(QMouseEvent* event) {
  // The rulers are boxes of the same class; only the picture takes part in the drags.
  if (this != owner_->PaintBox1) return;
  const QPoint p = event->position().toPoint();
  owner_->PaintBox1MouseDown(p.x(), p.y(),
                             event->buttons() == Qt::RightButton && event->modifiers() == Qt::NoModifier);
}

void TOverviewBox::mouseMoveEvent(QMouseEvent* event) {
  if (this != owner_->PaintBox1) return;
  const QPoint p = event->position().toPoint();
  owner_->PaintBox1MouseMove(p.x(), p.y());
}

void TOverviewBox::mouseReleaseEvent(QMouseEvent* event) {
  if (this != owner_->PaintBox1) return;
  const QPoint p = event->position().toPoint();
  owner_->PaintBox1MouseUp(p.x(), p.y());
}

// ---------------------------------------------------------------------------
// The window

TUebersicht::TUebersicht(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("Uebersicht");
  setWindowTitle("Zeichnungsübersicht");
  setFont(QFont("MS Sans Serif", 8));
  linealoben = new TOverviewBox(this, "linealoben");
  lineallinks = new TOverviewBox(this, "lineallinks");
  PaintBox1 = new TOverviewBox(this, "PaintBox1");
  Image1 = new QWidget(this);
  Image1->setObjectName("Image1");
  Image1->setAutoFillBackground(true);
  // Moves without a button pressed reach the picture too: they free the
  // crosshair confinement.
  PaintBox1->setMouseTracking(true);
  // Without this attribute Qt sends no hover events, and event() would miss pointer moves made
  // with no button down.
  setAttribute(Qt::WA_Hover);
  resize(319, 279);
}

bool TUebersicht::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::NonClientAreaMouseMove: ToolCursorClip(false); break;
    default: break;
  }
  return handled;
}

// The top ruler spans the full width and starts under the corner piece, while the left ruler
// starts below it. This is why linealzeichnen adds the ruler width to x positions but not to y
// positions. Image1 is raised to lie over the top ruler's first pixels.
void TUebersicht::LayoutChildren() {
  const int w = width(), h = height(), r = kOverviewRuler;
  Image1->setGeometry(0, 0, r, r);
  linealoben->setGeometry(0, 0, w, r);
  lineallinks->setGeometry(0, r, r, std::max(0, h - r));
  PaintBox1->setGeometry(r, r, std::max(0, w - r), std::max(0, h - r));
  Image1->raise();
}

void TUebersicht::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildren();
  gRedrawPending = 1;
  // PaintBox1Paint may resize the window itself and so arrive here again; its painting flag turns
  // that nested call into a no-op.
  if (isVisible()) PaintBox1Paint();
}

void TUebersicht::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  gRedrawPending = 1;
}

void TUebersicht::keyPressEvent(QKeyEvent* event) {
  // The key does nothing here; the modifier alone is noted for the tools.
  const Qt::KeyboardModifiers m = event->modifiers();
  // The comparison is exact: with two modifiers held, none of the flags is set. The flags are only
  // set here, not cleared.
  if (m == Qt::ShiftModifier) gShiftDown = 1;
  if (m == Qt::ControlModifier) gCtrlDown = 1;
  if (m == Qt::AltModifier) gAltDown = 1;
  QWidget::keyPressEvent(event);
}

void TUebersicht::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  gOverviewShown = 1;
  // Showing the window normally activates it as well. The flag keeps changeEvent from painting the
  // same picture a second time.
  gOverviewJustShown = 1;
  PaintBox1Paint();
}

void TUebersicht::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  Closed();
}

void TUebersicht::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide comes from the window system, for example on minimising, and does not count
  // as closing. After closeEvent gOverviewShown is already 0, so Closed does not run twice for one
  // close.
  if (!event->spontaneous() && gOverviewShown) Closed();
}

void TUebersicht::Closed() {
  gOverviewShown = 0;
  gOverviewClosedClick = 0;
  gRedrawPending = 1;
  // A drag cut short by closing gets no release, so it is dropped here; otherwise the next pointer
  // move after reopening would continue it.
  draggingView_ = zooming_ = false;
  if (OnClosed) OnClosed();
}

void TUebersicht::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    if (!gOverviewJustShown) PaintBox1Paint();
  } else {
    // Closing the window also takes the focus from it: the click that comes
    // next is meant for the drawing then.
    if (gOverviewShown && isVisible()) gOverviewClosedClick = 1;
    // From now on a return of the focus repaints the picture, since the drawing may have changed
    // meanwhile.
    gOverviewJustShown = 0;
  }
}

// Draws the objects alone, without the view rectangle, so that the drags can start each frame from
// a clean copy. The caller must have set gOverviewZoom and the overview origin and put the same
// scale into gZoom.
void TUebersicht::DrawPicture() {
  const int w = PaintBox1->width(), h = PaintBox1->height();
  picture_ = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
  picture_.fill(Qt::white);
  if (gObjectCount > 0) {
    platform::Canvas canvas(picture_);
    canvas.SetPen(platform::ColourRef(0), 1);
    gPreviewDrawing = 0;
    DrawObjects(canvas, 0, gObjectCount, static_cast<int32_t>(platform::Round(gOverviewOriginX)),
                static_cast<int32_t>(platform::Round(gOverviewOriginY)), w, h, 0, 0, w, h, gOverviewZoom,
                gDrawingScale);
  }
}

// The corners may come in any order, as a drag can run in any direction. A cyan XOR turns white
// paper red and black lines cyan, so the drag figure shows on both.
void TUebersicht::DrawRectangle(QImage& image, double left, double top, double right, double bottom,
                                bool xorCyan) {
  QPainter painter(&image);
  const int l = static_cast<int>(platform::Round(std::min(left, right)));
  const int t = static_cast<int>(platform::Round(std::min(top, bottom)));
  const int r = static_cast<int>(platform::Round(std::max(left, right)));
  const int b = static_cast<int>(platform::Round(std::max(top, bottom)));
  if (xorCyan) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(QColor(0, 255, 255), 1, Qt::DotLine));
  } else {
    painter.setPen(QPen(QColor(255, 0, 0), 1));
  }
  painter.setBrush(Qt::NoBrush);
  // QPainter's one-pixel outline reaches one pixel beyond the QRect, so the corner is given one
  // less: 10 to 30 is passed as 10 to 29 and the lines fall on 10 and 30. The max keeps the
  // rectangle from turning inside out when both edges coincide.
  painter.drawRect(QRect(QPoint(l, t), QPoint(std::max(l, r - 1), std::max(t, b - 1))));
}

void TUebersicht::ShowImage() { PaintBox1->update(); }

void TUebersicht::PaintBox1Paint() {
  // Resizing the window below can lead straight back here through resizeEvent. The catch below
  // swallows exceptions, so the flag is reset on that path as well.
  static bool painting = false;
  if (painting) return;
  painting = true;
  try {
    TFlowTextKeep flowTexts;
    // Changes nothing yet, because the overview's scale is known only after the fit; the object is
    // there to restore gZoom should the drawing throw.
    TZoomSwap zoom(gZoom);
    // The children follow the window's size at once, also while it is hidden.
    LayoutChildren();
    const TOverviewFit fit = FitOverview(PaintBox1->width(), PaintBox1->height(), width(), height());
    if (fit.ClientWidth != width() || fit.ClientHeight != height()) {
      resize(fit.ClientWidth, fit.ClientHeight);
      LayoutChildren();
    }
    // These globals come before DrawPicture, OverviewViewRect and linealzeichnen, which all read
    // them, as do the mouse handlers until the next repaint.
    gOverviewZoom = fit.Scale;
    gOverviewOriginX = fit.OriginX;
    gOverviewOriginY = fit.OriginY;
    gZoom = fit.Scale;
    DrawPicture();
    // OverviewViewRect needs the main view's scale, so it goes back before the rectangle is worked
    // out and not only at the end of the block.
    gZoom = zoom.saved;
    int areaW = 0, areaH = 0;
    Host().DrawingAreaSize(areaW, areaH);
    const TOverviewRect view = OverviewViewRect(areaW, areaH);
    // QImage shares its pixels until one copy is written to, so the red rectangle goes into Image
    // and picture_ stays without it.
    PaintBox1->Image = picture_;
    DrawRectangle(PaintBox1->Image, view.Left, view.Top, view.Right, view.Bottom, false);
    ShowImage();
    linealzeichnen();
  } catch (...) {
  }
  painting = false;
}

void TUebersicht::objektzeichnen(int32_t i) {
  // Until the first repaint there is no picture to add to; that repaint draws all objects anyway.
  if (i < 1 || i > gObjectCount || picture_.isNull()) return;
  try {
    TZoomSwap zoom(gOverviewZoom);
    const int w = PaintBox1->width(), h = PaintBox1->height();
    // Image makes the object visible at once, and picture_ keeps it when a drag next restores the
    // box from there.
    for (QImage* image : {&picture_, &PaintBox1->Image}) {
      if (image->isNull()) continue;
      platform::Canvas canvas(*image);
      canvas.SetPen(platform::ColourRef(0), 1);
      canvas.SetBrushSolid(platform::ColourRef(0xFFFFFF));
      // An object being erased is drawn over in white, the colour of the paper.
      canvas.SetPenMode(gEraseObjects == 1 ? platform::PenMode::White : platform::PenMode::Copy);
      DrawObjects(canvas, i, i, static_cast<int32_t>(platform::Round(gOverviewOriginX)),
                  static_cast<int32_t>(platform::Round(gOverviewOriginY)), w, h, 0, 0, w, h, gOverviewZoom,
                  gDrawingScale);
    }
    if (gDrawingMode < 101 || gDrawingMode > 106) gCrosshairX = gCrosshairY = -1;
    ShowImage();
  } catch (...) {
  }
}

// Only the right button alone, without modifiers and strictly inside the view rectangle, moves the
// view; every other press begins a zoom rectangle. pressRect_ keeps the rectangle as it was at the
// press, and the last position of -1 stands for no move yet.
void TUebersicht::PaintBox1MouseDown(int x, int y, bool rightOnly) {
  int areaW = 0, areaH = 0;
  Host().DrawingAreaSize(areaW, areaH);
  pressRect_ = OverviewViewRect(areaW, areaH);
  pressX_ = x;
  pressY_ = y;
  lastX_ = lastY_ = -1;
  const bool inside = x > pressRect_.Left && x < pressRect_.Right && y > pressRect_.Top && y < pressRect_.Bottom;
  draggingView_ = inside && rightOnly;
  zooming_ = !draggingView_;
  if (draggingView_) PaintBox1->setCursor(Qt::SizeAllCursor);
}

void TUebersicht::PaintBox1MouseMove(int x, int y) {
  ToolCursorClip(false);
  if (!draggingView_ && !zooming_) return;
  lastX_ = x;
  lastY_ = y;
  // Each move starts again from the picture without figures, so the previous drag rectangle needs
  // no erasing.
  PaintBox1->Image = picture_;
  int areaW = 0, areaH = 0;
  Host().DrawingAreaSize(areaW, areaH);
  const TOverviewRect view = OverviewViewRect(areaW, areaH);
  DrawRectangle(PaintBox1->Image, view.Left, view.Top, view.Right, view.Bottom, false);
  if (draggingView_) {
    const double dx = x - pressX_, dy = y - pressY_;
    DrawRectangle(PaintBox1->Image, pressRect_.Left + dx, pressRect_.Top + dy, pressRect_.Right + dx,
                  pressRect_.Bottom + dy, true);
  } else {
    DrawRectangle(PaintBox1->Image, pressX_, pressY_, x, y, true);
  }
  ShowImage();
}

void TUebersicht::PaintBox1MouseUp(int x, int y) {
  PaintBox1->setCursor(Qt::ArrowCursor);
  const bool dragged = draggingView_, zoomed = zooming_;
  draggingView_ = zooming_ = false;
  if (!dragged && !zoomed) return;
  gBusy = 1;
  Host().ShowWaitCursor(true);
  if (dragged) {
    // No move since the press: the view stays exactly where it is.
    const double dx = lastX_ < 0 && lastY_ < 0 ? 0 : pressX_ - lastX_;
    const double dy = lastX_ < 0 && lastY_ < 0 ? 0 : pressY_ - lastY_;
    // Turns the shifted rectangle's corner back into a world position, the reverse of
    // OverviewViewRect. With scale 2, origin 0 and Left 10, a drag from x = 50 to 65 gives dx =
    // -15, so the view's origin goes from 20 to (10 + 15) * 2 = 50.
    gViewOriginX = static_cast<double>(platform::Round((pressRect_.Left - dx) * gOverviewZoom + gOverviewOriginX));
    gViewOriginY = static_cast<double>(platform::Round((pressRect_.Top - dy) * gOverviewZoom + gOverviewOriginY));
    gBusy = 0;
    UpdateScrollBars();
  } else if (std::abs(x - pressX_) < 2 || std::abs(y - pressY_) < 2) {
    // A click or a flat rectangle zooms nothing.
    gBusy = 0;
    Host().ShowWaitCursor(false);
    PaintBox1->Image = picture_;
    int areaW = 0, areaH = 0;
    Host().DrawingAreaSize(areaW, areaH);
    const TOverviewRect view = OverviewViewRect(areaW, areaH);
    DrawRectangle(PaintBox1->Image, view.Left, view.Top, view.Right, view.Bottom, false);
    ShowImage();
    return;
  } else {
    gBusy = 0;
    // Both corners are converted to world positions and passed in the order of press and release,
    // not sorted.
    ZoomToRectangle(pressX_ * gOverviewZoom + gOverviewOriginX, pressY_ * gOverviewZoom + gOverviewOriginY,
                    x * gOverviewZoom + gOverviewOriginX, y * gOverviewZoom + gOverviewOriginY);
  }
  Host().ShowWaitCursor(false);
  if (dragged) {
    // The view rectangle shows where the main view now stands.
    PaintBox1Paint();
    return;
  }
  // Until the next repaint the rectangle of the drag stands for the view.
  PaintBox1->Image = picture_;
  DrawRectangle(PaintBox1->Image, pressX_, pressY_, x, y, false);
  ShowImage();
}

void TUebersicht::linealzeichnen() {
  try {
    TOverviewTicks t;
    // When no spacing is usable, the rulers keep the images they had.
    if (!OverviewRulerTicks(gOverviewZoom, gDrawingScale, t)) return;
    const bool imperialDecimal = DimensionWorkingSet.ImperialDecimal == 1;
    const QColor face = QApplication::palette().color(QPalette::Button);
    const double s = gOverviewZoom;
    const int r = kOverviewRuler;

    // Ticks from the anchor (the pixel of user 0) across [from, to); each
    // call of tick(pos, length) draws one, label(pos, value) its text.
    auto walk = [&](double anchor, bool userOrigin, double from, double to, auto tick, auto label) {
      long double value = 0;
      double start = anchor;
      if (userOrigin) {
        start -= t.Large;
        value -= t.Label;
      }
      // The first labelled tick at or before the ruler's start, counted in
      // whole steps so that a far anchor costs nothing.
      const double steps = std::ceil((start - from) / t.Large);
      if (!std::isfinite(steps)) return;
      // Moves start by whole labelled steps to the last one at or before the ruler's beginning,
      // and value with it. With Large 50 and from 23, a start of 150 goes back three steps to 0,
      // and a start of -500 goes forward ten steps to 0 as well.
      if (steps > 0 || start < from - t.Large) {
        const double n = steps > 0 ? steps : std::floor((from - start) / t.Large) * -1;
        start -= n * t.Large;
        value -= static_cast<long double>(n) * t.Label;
      }
      // Short ticks are left out when they would stand 3 pixels apart or less. All three passes
      // begin at the same labelled tick, so longer ticks simply cover the shorter ones at the same
      // place.
      if (t.Small > 3)
        for (double p = start; p < to; p += t.Small)
          if (p >= from) tick(p, 4);
      for (double p = start; p < to; p += t.Medium)
        if (p >= from) tick(p, 8);
      for (double p = start; p < to; p += t.Large) {
        if (p >= from) {
          tick(p, 12);
          label(p, value);
        }
        value += t.Label;
        // Adding fractional steps can miss zero by a tiny remainder, which would then be printed
        // as the label of the origin.
        if (std::fabs(static_cast<double>(value)) < 0.0000001) value = 0;
      }
    };

    QImage& top = linealoben->Image;
    top = QImage(std::max(1, linealoben->width()), r, QImage::Format_RGB32);
    top.fill(Qt::white);
    {
      QPainter p(&top);
      p.fillRect(QRect(r, 0, top.width() - r, r), face);
      p.setPen(Qt::black);
      p.drawLine(r, r - 1, top.width(), r - 1);
      QFont font("Arial");
      font.setPixelSize(14);
      p.setFont(font);
      // The picture begins one ruler width to the right of this widget's edge, hence the + r. A
      // user origin of 40 at scale 2 and overview origin 0 lies at 20 + 23 = 43.
      const double x0 = gUserOriginX != 0 ? gUserOriginX / s + r - gOverviewOriginX / s : r - gOverviewOriginX / s;
      walk(
          x0, gUserOriginX != 0, r, top.width(),
          [&](double x, int len) {
            const int xi = static_cast<int>(platform::Round(x));
            p.drawLine(xi, r - 1, xi, r - 1 - len);
          },
          [&](double x, long double v) {
            p.drawText(QPoint(static_cast<int>(platform::Round(x)) + 2, 12),
                       QString::fromStdString(TickLabel(v, imperialDecimal)));
          });
    }
    QImage& left = lineallinks->Image;
    left = QImage(r, std::max(1, lineallinks->height()), QImage::Format_RGB32);
    left.fill(face);
    {
      QPainter p(&left);
      p.setPen(Qt::black);
      p.drawLine(r - 1, 0, r - 1, left.height());
      QFont font("Arial");
      font.setPixelSize(12);
      p.setFont(font);
      const double y0 = gUserOriginY != 0 ? gUserOriginY / s - gOverviewOriginY / s : -gOverviewOriginY / s;
      walk(
          y0, gUserOriginY != 0, 0, left.height(),
          [&](double y, int len) {
            const int yi = static_cast<int>(platform::Round(y));
            p.drawLine(r - 1, yi, r - 1 - len, yi);
          },
          [&](double y, long double v) {
            // User y grows upwards: the label shows the negated value, read upwards.
            p.save();
            // The origin is moved before the turn, so the text rotates about a point 2 pixels
            // above its tick. The save and restore around it keep later ticks and labels from
            // being turned too.
            p.translate(10, static_cast<int>(platform::Round(y)) - 2);
            p.rotate(-90);
            p.drawText(QPoint(0, 0), QString::fromStdString(TickLabel(-v, imperialDecimal)));
            p.restore();
          });
    }
    linealoben->update();
    lineallinks->update();
  } catch (...) {
  }
}
