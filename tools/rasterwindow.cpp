// The main window as the raster-image operations see it.
#include "tools/rasterwindow.h"

namespace {
TRasterWindow gSilentRasterWindow;
TRasterWindow* gRasterWindow = nullptr;
}  // namespace

TRasterWindow& RasterWindow() { return gRasterWindow ? *gRasterWindow : gSilentRasterWindow; }
void SetRasterWindow(TRasterWindow* window) { gRasterWindow = window; }
