// What the raster-image operations and the vectoriser ask of the main window
// beyond the kernel's host: locking the menus and tool bars while their
// progress window is up, the cursors, the status line with its gauge and
// Label16, the window's timers and the transparency slider of the image
// tools. The main window fills it in; without a window every call does
// nothing, so the operations run in tests and benchmarks without one.
#pragma once
#include <cstdint>
#include <string>

#include "state/window.h"

class TRasterWindow {
 public:
  virtual ~TRasterWindow() = default;

  // The tool bars ToolBar1 and ToolBar3_Linien and the main menus "&Datei",
  // "&Bearbeiten", "A&nsicht", "&Ebenen", "&Unterebenen", "&Symbole",
  // "B&itmaps" and "&Optionen": enabled (true) or disabled.
  virtual void EnableMainCommands(bool on) {}
  // The main window's wait cursor (on) or its normal cursor.
  virtual void wartecursor(uint8_t on) {}
  // The pointer left the drawing area for a window of the program: the main
  // window releases the crosshair's cursor clip.
  virtual void toolboxcursor() {}
  // A picture is worked on (true) until the matching false: the hourglass
  // over the drawing area and the whole program, shown at once, and the
  // user's input to the drawing held back, so that nothing runs in the
  // middle of the step while the work lets the window messages run. At the
  // outermost false the cross comes back and the held input follows.
  virtual void PictureWorkBusy(bool busy) {}
  // The status panel statusanzeige shows text.
  virtual void SetStatusPanelText(const std::string& text) {}
  // The gauge Fortschrittsanzeige: shown at percent, or hidden.
  virtual void ShowGauge(int percent) {}
  virtual void HideGauge() {}
  // The label Label16 beside the gauge: shown with text, or hidden.
  virtual void ShowLabel16(const std::string& text) {}
  virtual void HideLabel16() {}
  // The timers Timer1, Timer2 and Timer6: running (true) or stopped.
  virtual void EnableStatusTimers(bool on) {}
  // A redraw is due when the next timer tick comes (gRedrawPending).
  virtual void RequestRedraw() {}
  // The position of the slider alphatrackbar (0..20, 10 without a window).
  virtual int AlphaTrackBarPosition() { return 10; }
  // Disables (false) or enables the whole main window, around a scan.
  virtual void EnableMainWindow(bool on) {}
};

// The installed main window; a silent default until one is installed.
TRasterWindow& RasterWindow();
// Installs a window (nullptr restores the silent default). The caller keeps ownership.
void SetRasterWindow(TRasterWindow* window);

// While a picture is worked on: the busy flag, the hourglass and the held
// input, all given back at the end, also when the work leaves by an exception.
class TPictureWorkScope {
 public:
  TPictureWorkScope() : saved_(gBusy) {
    gBusy = 1;
    RasterWindow().PictureWorkBusy(true);
  }
  ~TPictureWorkScope() {
    gBusy = saved_;
    RasterWindow().PictureWorkBusy(false);
  }
  TPictureWorkScope(const TPictureWorkScope&) = delete;
  TPictureWorkScope& operator=(const TPictureWorkScope&) = delete;

 private:
  uint8_t saved_;
};
