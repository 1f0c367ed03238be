// The raster-image commands of the menu "B&itmaps" and the colour steps of
// "Farben bearbeiten": they check what is selected, choose the operation and
// its parameter, and leave the pixel work to the raster operations.
#pragma once
#include <cstdint>

// True when exactly one object is selected and it is a raster image or a
// fill; gCurrentRasterImage is then that object. Metafiles have no pixels.
bool RasterCommandsAvailable();

// The commands of "B&itmaps"; each does nothing unless RasterCommandsAvailable().
void GreyscaleCommand();
void ReduceColourLevelsCommand();
void InvertCommand();
void AdjustAlphaCommand(float step);
void SoftEdgeCommand(int width);
void AreasToOutlinesCommand();
void RemoveSinglePixelsCommand();
void ReduceResolutionCommand(int percentage);
// "In &Vektoren umwandeln" with the status line around the vectoriser.
void VectoriseCommand();

// "Farben bearbeiten": the steps of hue, lightness and saturation, and of the
// red, green and blue shares, on every selected object.
void ColourHlsCommand(float hue, float lightness, float saturation);
void ColourRgbCommand(float red, float green, float blue);
