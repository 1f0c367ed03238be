// The main window as the tools see it.
#include "tools/toolwindow.h"

namespace {
TToolWindow* gToolWindow = nullptr;
}  // namespace

TToolWindow* ToolWindow() { return gToolWindow; }
void SetToolWindow(TToolWindow* window) { gToolWindow = window; }
