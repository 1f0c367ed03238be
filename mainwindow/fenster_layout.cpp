// The main window's size limits.
#include "mainwindow/Fenster_Unit.h"

void TFenster::WMGetMinMaxInfo() { setMinimumSize(640, 453); }
