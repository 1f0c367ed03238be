// Conversions between RGB colours and hue, lightness and saturation. Hue runs
// 0..360 in the program's own orientation (blue 0, red 120, green 240);
// lightness and saturation are bytes. Gradients, the colour commands and the
// macro interpreter share these two routines, so their rounding is fixed.
#pragma once
#include <cstdint>

void RgbToHls(uint8_t r, uint8_t g, uint8_t b, uint16_t& hue, uint8_t& lightness, uint8_t& saturation);
void HlsToRgb(uint16_t hue, uint8_t lightness, uint8_t saturation, uint8_t& r, uint8_t& g, uint8_t& b);
