// The raster operations' view of the main window, and the enabling of the
// raster commands.
#include "mainwindow/fenster_raster.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <utility>
#include <vector>

#include "commands/rastercommands.h"
#include "mainwindow/Fenster_Unit.h"
#include "state/commands.h"
#include "state/tools.h"
#include "state/window.h"
#include "tools/bitmapstatus.h"
#include "tools/rasterwindow.h"

namespace {

// The items of "B&itmaps" that need one raster image (the import stays).
constexpr const char* kRasterItems[] = {"UmwandelninGraustufen1", "Stufenreduzieren1", "Invertieren1",
                                        "Aushhlen1", "Filtern1", "Vektorisieren1",
                                        "auflsungndern1", "Al1", "WeicherRand1"};

void SetRasterItemsEnabled(TFenster& w, bool on) {
  gRasterCommandsEnabled = on ? 1 : 0;
  for (const char* name : kRasterItems)
    if (QAction* a = w.Action(name)) a->setEnabled(on);
}

// The user's input while a picture is worked on. The work lets the window
// messages run so that its progress window moves and takes "A&bbrechen";
// a key, click or menu meant for the drawing would then run in the middle of
// the step (Ctrl+Z before the step is stored undid the step before it). So
// from the first call to the last every such event is kept back, and handed
// to its widget again, in its order, once the step is whole. Only the
// progress window, and a message box the work shows, take input meanwhile.
//
// The progress window takes the activation while it is shown; a held key
// such as Ctrl+Z finds its command only in the active window. So the window
// that was active when the work began is activated again, and the held input
// follows once it is (or after a short wait for a window system that does
// not say so); input that comes meanwhile queues behind it.
class TPictureInputHold : public QObject {
 public:
  void Begin() {
    if (depth_++ > 0 || installed_) return;
    owner_ = QApplication::activeWindow();
    qApp->installEventFilter(this);
    installed_ = true;
  }
  void End() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (!held_.empty() && owner_ && owner_->isVisible() && QApplication::activeWindow() != owner_) {
      waiting_ = true;
      owner_->activateWindow();
      QTimer::singleShot(kActivationWaitMs, this, [this] {
        if (waiting_ && depth_ == 0) Release();
      });
      return;
    }
    Release();
  }

 private:
  static constexpr int kActivationWaitMs = 300;

  // Hands the held input on and stops holding.
  void Release() {
    waiting_ = false;
    if (installed_) qApp->removeEventFilter(this);
    installed_ = false;
    std::vector<THeldInput> held = std::move(held_);
    held_.clear();
    std::vector<QPointer<QWindow>> closed = std::move(closed_);
    closed_.clear();
    for (THeldInput& h : held)
      if (h.receiver) QCoreApplication::postEvent(h.receiver, h.event.release());
    for (const QPointer<QWindow>& window : closed)
      if (window) window->close();
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // A window hands its input on to its widgets, which are judged then.
    auto* window = qobject_cast<QWindow*>(receiver);
    switch (event->type()) {
      case QEvent::WindowActivate:
        if (waiting_ && depth_ == 0 && receiver == owner_) Release();
        return false;
      case QEvent::ShortcutOverride:
        // Taken by the widget: no shortcut fires, and the key comes as a key press.
        if (window || TakesInput(receiver)) return false;
        event->accept();
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Shortcut:
        if (window || TakesInput(receiver)) return false;
        Hold(receiver, event);
        return true;
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        // A drop cannot wait: it is refused.
        if (window || TakesInput(receiver)) return false;
        event->ignore();
        return true;
      case QEvent::Close:
        // The close button of a window's frame: the window closes after the step.
        if (!window || !event->spontaneous() || TakesInput(WidgetOfWindow(window))) return false;
        closed_.emplace_back(window);
        event->ignore();
        return true;
      default:
        return false;
    }
  }

 private:
  struct THeldInput {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };

  // The widgets of the progress window and of a modal window the work opens
  // take input; any other widget, an action or a shortcut does not.
  static bool TakesInput(QObject* receiver) {
    const auto* widget = qobject_cast<QWidget*>(receiver);
    const QWidget* top = widget ? widget->window() : nullptr;
    return top && (top == Bitmapstatus || top == QApplication::activeModalWidget());
  }
  static QWidget* WidgetOfWindow(const QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
    return nullptr;
  }

  void Hold(QObject* receiver, QEvent* event) {
    event->accept();
    // A run of pointer moves over one widget counts for its last position.
    if (event->type() == QEvent::MouseMove && !held_.empty() && held_.back().receiver == receiver &&
        held_.back().event->type() == QEvent::MouseMove)
      held_.pop_back();
    held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
  }

  int depth_ = 0;
  bool installed_ = false;
  // The held input waits for its window to be active again.
  bool waiting_ = false;
  QPointer<QWidget> owner_;
  std::vector<THeldInput> held_;
  std::vector<QPointer<QWindow>> closed_;
};

TPictureInputHold* PictureInputHold() {
  static auto* hold = new TPictureInputHold;
  return hold;
}

class TFensterRasterWindow : public TRasterWindow {
 public:
  void EnableMainCommands(bool on) override {
    if (!Fenster) return;
    // The menus of the bar by their names (the sub-layer menu is "Folien1").
    for (const char* name : {"Datei1", "Bearbeiten1", "Anzeige1", "Planteile1", "Ebenen1", "Folien1",
                             "Symbole1", "Bitmap1", "Optionen1"}) {
      if (QAction* a = Fenster->Action(name))
        a->setEnabled(on);
      else if (auto* menu = Fenster->findChild<QMenu*>(name))
        menu->menuAction()->setEnabled(on);
    }
    for (const char* name : {"ToolBar1", "ToolBar3_Linien"})
      if (QWidget* bar = Fenster->Control(name)) bar->setEnabled(on);
  }
  void wartecursor(uint8_t on) override {
    if (Fenster) Fenster->wartecursor(on);
  }
  void toolboxcursor() override {
    if (Fenster) Fenster->toolboxcursor();
  }
  void PictureWorkBusy(bool busy) override {
    if (busy) PictureInputHold()->Begin();
    if (Fenster && Fenster->Zeichenflaeche())
      Fenster->Zeichenflaeche()->setCursor(busy ? Qt::WaitCursor : Qt::CrossCursor);
    // Over the menus and panels too, where the pointer rests after a menu
    // command, for as long as the picture is worked on; the window system
    // shows it at once, before the work keeps the window from its events.
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
    if (!busy) PictureInputHold()->End();
  }
  void SetStatusPanelText(const std::string& text) override {
    if (Fenster) Fenster->SetStatusText(text);
  }
  void ShowGauge(int percent) override {
    if (auto* gauge = Fenster ? qobject_cast<QProgressBar*>(Fenster->Control("Fortschrittsanzeige")) : nullptr) {
      gauge->setValue(percent);
      gauge->show();
    }
  }
  void HideGauge() override {
    if (auto* gauge = Fenster ? qobject_cast<QProgressBar*>(Fenster->Control("Fortschrittsanzeige")) : nullptr) {
      gauge->setValue(0);
      gauge->hide();
    }
  }
  void ShowLabel16(const std::string& text) override {
    if (auto* label = Fenster ? qobject_cast<QLabel*>(Fenster->Control("Label16")) : nullptr) {
      label->setText(QString::fromStdString(text));
      label->show();
    }
  }
  void HideLabel16() override {
    if (QWidget* label = Fenster ? Fenster->Control("Label16") : nullptr) label->hide();
  }
  void EnableStatusTimers(bool on) override {
    if (!Fenster) return;
    QTimer* timers[3] = {Fenster->Timer1, Fenster->Timer2, Fenster->Timer6};
    for (int k = 0; k < 3; ++k) {
      if (!timers[k]) continue;
      if (!on) {
        wasActive_[k] = timers[k]->isActive();
        timers[k]->stop();
      } else if (wasActive_[k]) {
        timers[k]->start();
        wasActive_[k] = false;
      }
    }
  }
  void RequestRedraw() override { gRedrawPending = 1; }
  int AlphaTrackBarPosition() override {
    if (auto* slider = Fenster ? qobject_cast<QSlider*>(Fenster->Control("alphatrackbar")) : nullptr)
      return slider->value();
    return 10;
  }
  void EnableMainWindow(bool on) override {
    if (Fenster) Fenster->setEnabled(on);
  }

 private:
  bool wasActive_[3] = {false, false, false};
};

TFensterRasterWindow gFensterRasterWindow;

}  // namespace

QWidget* CreateBitmapstatusWindow() {
  SetRasterWindow(&gFensterRasterWindow);
  return new TBitmapstatus;
}

void TFenster::bitmapfunktionen_aktiv() { SetRasterItemsEnabled(*this, RasterCommandsAvailable()); }
void TFenster::bitmapfunktionen_inaktiv() { SetRasterItemsEnabled(*this, false); }
