// The main window's side of a macro run (fenster_macro.cpp).
#pragma once

class TFenster;

// Makes the macro panel, its abort button and the hint panel on the macro
// tool bar, and installs what the macro commands ask of the window.
void InstallMacroHooks(TFenster& w);
