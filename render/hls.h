// Conversions between RGB colours and hue, lightness and saturation. Hue runs
// 0..360 in the program's own orientation (blue 0, red 120, green 240);
// lightness and saturation are bytes. Gradients, the colour commands and the
// macro interpreter share these two routines, so their rounding is fixed.
#pragma once
#include <cstdint>
#include <vector>

class QPainter;

void RgbToHls(uint8_t r, uint8_t g, uint8_t b, uint16_t& hue, uint8_t& lightness, uint8_t& saturation);
void HlsToRgb(uint16_t hue, uint8_t lightness, uint8_t saturation, uint8_t& r, uint8_t& g, uint8_t& b);

// HlsToRgb takes every channel from one of 62 values of its lightness and
// saturation: the 61 steps j = 0..60 of the ramp from the lower lightness
// bound (j = 0) to the upper one, and the upper bound itself (61). The index
// of the value for a channel at hue h, where h is the hue, the hue + 240 or
// the hue + 120 as HlsToRgb takes it for red, green and blue.
constexpr int kHlsChannelValues = 62;
constexpr int HlsChannelIndex(int h) {
  if (h > 360) h -= 360;
  if (h < 60) return h;
  if (h < 180) return 61;
  if (h < 240) return 240 - h;
  return 0;
}
// The 62 channel values of a lightness and saturation, exactly as HlsToRgb
// gives them: HlsToRgb's red at hue h is values[HlsChannelIndex(h)].
void HlsChannelValues(uint8_t lightness, uint8_t saturation, uint8_t (&values)[kHlsChannelValues]);

// The colours of a gradient preview's columns (Windows colours) from start to
// end, in RGB or HLS, in HLS optionally the other way round the colour wheel.
std::vector<int32_t> GradientPreviewColumns(int32_t start, int32_t end, bool hls, bool counterClockwise,
                                            int width);
// Paints that run on a width x height strip: one column per pixel from left
// to right, or one row per pixel from top to bottom when vertical.
void PaintGradientStrip(QPainter& painter, int32_t start, int32_t end, bool hls, bool counterClockwise,
                        int width, int height, bool vertical = false);
