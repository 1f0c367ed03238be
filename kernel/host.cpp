// The kernel's host: the main window, or a test's recorder.
#include "kernel/host.h"
#include "state/view.h"

namespace {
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
