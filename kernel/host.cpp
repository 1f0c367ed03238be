// The kernel's host: the main window, or a test's recorder.
#include "kernel/host.h"

#include <algorithm>

#include "platform/numbers.h"
#include "state/view.h"

namespace {
// Kernel calls reach the main window through one replaceable host pointer, and drawing saves
// through one writer callback. The pointer starts at the silent host and returns to it on nullptr,
// so Host() has an object to call before any window is installed.
KernelHost gSilentHost;
KernelHost* gHost = &gSilentHost;
TDrawingWriter gDrawingWriter = nullptr;
}  // namespace

KernelHost& Host() { return *gHost; }
void SetKernelHost(KernelHost* host) { gHost = host ? host : &gSilentHost; }
void SetDrawingWriter(TDrawingWriter writer) { gDrawingWriter = writer; }
bool WriteDrawingThroughHost() { return gDrawingWriter != nullptr && gDrawingWriter(); }

void FullRedraw() {
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

TProgressGauge::TProgressGauge(const std::string& status) {
  Host().SetStatusText(status);
  Host().ShowFileProgress(0, -1);
}

TProgressGauge::~TProgressGauge() { Host().HideFileProgress(); }

void TProgressGauge::Show(double fraction) {
  const int p = std::min(static_cast<int>(platform::Round(fraction * 100.0)), 100);
  // shown_ starts at 0, the value the constructor displayed, so Show(0.004) sends nothing and
  // Show(0.01) sends 1.
  if (p == shown_) return;
  shown_ = p;
  Host().ShowFileProgress(p, -1);
  Host().ProcessPendingMessages();
}
