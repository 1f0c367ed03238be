// The raster-image commands and the colour steps of the selection.
#include "commands/rastercommands.h"

#include "commands/layercommands.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/commands.h"
#include "tools/coloradjust.h"
#include "tools/rasterops.h"
#include "tools/rasterwindow.h"
#include "tools/vectoriser.h"

// Lets the bitmap commands run only on a single selected pixel image and passes the colour steps
// straight on to the selection. The check also stores the object found in gCurrentRasterImage; the
// operations get no object argument, so each bitmap command must make the check directly before
// its operation.
bool RasterCommandsAvailable() {
  int32_t found = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    // A selection mark on a number whose object no longer exists does not count.
    if (gSelected[i] != 1 || !ObjectExists(i)) continue;
    if (found != 0) return false;
    found = i;
  }
  // On every refusal gCurrentRasterImage keeps its earlier value, so it is valid only after a true
  // result.
  if (found == 0 || !IsPixelImage(found)) return false;
  gCurrentRasterImage = found;
  return true;
}

void GreyscaleCommand() {
  if (RasterCommandsAvailable()) ConvertImageToGreyscale();
}
void ReduceColourLevelsCommand() {
  if (RasterCommandsAvailable()) ReduceImageColourLevels();
}
void InvertCommand() {
  if (RasterCommandsAvailable()) InvertImage();
}
void AdjustAlphaCommand(float step) {
  if (RasterCommandsAvailable()) AdjustImageAlpha(step);
}
void SoftEdgeCommand(int width) {
  if (RasterCommandsAvailable()) ApplySoftEdge(width);
}
void AreasToOutlinesCommand() {
  if (RasterCommandsAvailable()) ConvertImageAreasToOutlines();
}
void RemoveSinglePixelsCommand() {
  if (RasterCommandsAvailable()) RemoveSinglePixels();
}
void ReduceResolutionCommand(int percentage) {
  if (RasterCommandsAvailable()) ReduceImageResolution(percentage);
}

void VectoriseCommand() {
  if (!RasterCommandsAvailable()) return;
  // The status text, gauge and label are set before the work and cleared after it, so the early
  // return above must come first.
  RasterWindow().SetStatusPanelText(" Bitmap umwandeln");
  RasterWindow().ShowGauge(0);
  RasterWindow().ShowLabel16("Bild optimieren");
  VectoriseImage();
  RasterWindow().HideGauge();
  RasterWindow().HideLabel16();
  RasterWindow().SetStatusPanelText("");
}

void ColourHlsCommand(float hue, float lightness, float saturation) {
  // No check for a single image here: the steps also apply to several objects.
  AdjustSelectionHls(hue, lightness, saturation);
}

void ColourRgbCommand(float red, float green, float blue) { AdjustSelectionRgb(red, green, blue); }
