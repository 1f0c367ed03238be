// The raster operations' view of the main window, and the enabling of the
// raster commands.
#include "mainwindow/fenster_raster.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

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
  void DrawingAreaBusyCursor(bool busy) override {
    if (Fenster && Fenster->Zeichenflaeche())
      Fenster->Zeichenflaeche()->setCursor(busy ? Qt::WaitCursor : Qt::CrossCursor);
    // Over the menus and panels too, where the pointer rests after a menu
    // command, for as long as the picture is worked on; the window system
    // shows it at once, before the work keeps the window from its events.
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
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
