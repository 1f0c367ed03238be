// What the drawing kernel asks of the main window: redraws, status texts and
// the like. The kernel paints nothing and shows no widget; it calls the host,
// which the main window fills in and tests replace with a recorder.
// Every method has a do-nothing default so that the kernel runs without a window.
#pragma once
#include <string>

class KernelHost {
 public:
  virtual ~KernelHost() = default;

  // Full redraw of the drawing area.
  virtual void Figurzeichnen() {}
  // Draws one object (mode 1: normally, in the selection colour when selected).
  virtual void objektzeichnen(int object, int mode) {}
  // Shows a text in the status panel.
  virtual void SetStatusText(const std::string& text) {}
};

// The current host; a silent default until one is installed.
KernelHost& Host();
// Installs a host (nullptr restores the silent default). The caller keeps ownership.
void SetKernelHost(KernelHost* host);
