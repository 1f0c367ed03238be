// The hue, lightness and saturation step worked out pixel by pixel from a
// few small tables, without a table of colour results: for pictures of so
// many colours that filling such a table costs more than it saves. Every
// pixel comes out as the one-colour step (RgbToHls, the steps, HlsToRgb)
// gives it.
#pragma once
#include <cstdint>
#include <vector>

// The whole hue a colour of hue `hue` (0..360) has after a step of `delta`
// degrees: wrapped once into 0..360, rounded with halves to even, and 360
// taken as 0.
uint16_t SteppedHue(uint16_t hue, float delta);

class THlsRows {
 public:
  THlsRows(float hue, float lightness, float saturation);

  // Every pixel of a row of w pixels (three bytes each, red first).
  void operator()(uint8_t* row, int w) const;

  // The step of one colour, as the rows take it.
  void Pixel(uint8_t* p) const;

 private:
  // By max << 8 | min of a colour's channels: the byte offset of the line of
  // channel values of its stepped lightness and saturation.
  std::vector<uint32_t> lineOf_;
  // By hue 0..360 before the step: the indices into a line (see
  // HlsChannelIndex) of red, green and blue in bytes 0, 1 and 2.
  uint32_t hueIndices_[361] = {};
  // The lines of every lightness and saturation, 64 bytes each.
  const uint8_t* lines_ = nullptr;
};
