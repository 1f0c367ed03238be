// The kernel's host: the main window, or a test's recorder.
#include "kernel/host.h"

namespace {
KernelHost gSilentHost;
KernelHost* gHost = &gSilentHost;
}  // namespace

KernelHost& Host() { return *gHost; }
void SetKernelHost(KernelHost* host) { gHost = host ? host : &gSilentHost; }
