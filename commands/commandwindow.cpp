// The command window the main window installs, and its silent default.
#include "commands/commandwindow.h"

namespace {
TCommandWindow gSilentWindow;
TCommandWindow* gWindow = nullptr;
}  // namespace

TCommandWindow& CommandWindow() { return gWindow ? *gWindow : gSilentWindow; }

void SetCommandWindow(TCommandWindow* window) { gWindow = window; }
