// The main window's side of the raster-image operations: the progress window,
// what the operations ask of the window (tools/rasterwindow.h) and the
// enabling of the raster commands of "B&itmaps".
#pragma once

class QWidget;

// Creates the progress window "Bitmapstatus" with the permanent dialogs and
// lets the raster operations reach the main window.
QWidget* CreateBitmapstatusWindow();
