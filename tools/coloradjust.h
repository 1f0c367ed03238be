// Colour steps on the selection ("Farben bearbeiten"): hue, lightness and
// saturation, or the red, green and blue shares, of every selected object,
// the pixels of selected raster images and fills included. One call is one
// undo step; metafiles keep their colours.
#pragma once
#include <QImage>
#include <cstdint>

class TRasterProgress;

// Hue delta in degrees, lightness and saturation deltas on the 0..255 scale.
void AdjustSelectionHls(float hue, float lightness, float saturation);
// Red, green and blue deltas on the 0..255 scale.
void AdjustSelectionRgb(float red, float green, float blue);

// One colour value (0x00BBGGRR) changed in place.
void AdjustColourHls(int32_t& colour, float hue, float lightness, float saturation);
void AdjustColourRgb(int32_t& colour, float red, float green, float blue);

// Every pixel of a 24-bit bitmap; false when aborted.
bool AdjustPixelsHls(QImage& bitmap, float hue, float lightness, float saturation,
                     TRasterProgress* progress);
bool AdjustPixelsRgb(QImage& bitmap, float red, float green, float blue, TRasterProgress* progress);
