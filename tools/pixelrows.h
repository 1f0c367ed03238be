// The row loops of the pixel operations on 24-bit rows (three bytes a pixel,
// red first). Each works on whole blocks of 16 bytes or 16 pixels with vector
// instructions where the processor has them and on the rest of the row byte
// by byte or pixel by pixel with the same rule, so the result never depends on
// the width or the processor.
#pragma once
#include <cstdint>

// The colour value 0x00BBGGRR of the pixel at p.
inline uint32_t Packed(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}

// Every pixel its grey (77 red + 151 green + 28 blue) / 256 in all three bytes.
void GreyRow(uint8_t* row, int w);
// Every byte 255 - c.
void InvertRow(uint8_t* row, int w);
// Every byte 16 * rnd(c / 16 + 0.5), at most 255.
void LevelRow(uint8_t* row, int w);

// Single pixels of row y (x from 1 to w - 2; above and below are rows y - 1
// and y + 1): a pixel whose eight neighbours all have the colour of its upper
// left one, and which differs from it, takes that colour in out.
void SinglePixelRow(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out, int w);

// Areas into outlines in row y (x from 1 to w - 2; above and below are rows
// y - 1 and y + 1): a pixel that is not white and whose eight neighbours have
// its colour in all four direct ones and in at least three corners becomes
// white in out.
void OutlineRow(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out,
                int w);

// What a step does to one channel value c: rnd(c + step) clamped to 0..255,
// halves to the even neighbour.
int SteppedChannel(int c, float step);

// A step of one channel as byte operations: up added and down taken away,
// both clamped to 0..255; where the step ends in a half and the sum is odd
// (its low bit differs from parity), up is one more or down one less.
struct TChannelShift {
  uint8_t up = 0;
  uint8_t down = 0;
  uint8_t parity = 0;
  uint8_t halfUp = 0;
  uint8_t halfDown = 0;
};

// The shift of step, checked against SteppedChannel for every value 0..255;
// false where the two differ (a step that is no number), and then the rows
// are to go through a table.
bool ShiftOfStep(float step, TChannelShift& shift);

// The three channel shifts applied to rows.
class TRowShift {
 public:
  TRowShift(const TChannelShift& red, const TChannelShift& green, const TChannelShift& blue);
  void operator()(uint8_t* row, int w) const;

 private:
  // Each value laid out for 16 pixels, the channels repeating every 3 bytes.
  static constexpr int kBlock = 48;
  alignas(16) uint8_t up_[kBlock];
  alignas(16) uint8_t down_[kBlock];
  alignas(16) uint8_t parity_[kBlock];
  alignas(16) uint8_t halfUp_[kBlock];
  alignas(16) uint8_t halfDown_[kBlock];
};

// The mark of a colour table's slot that holds its colour's result.
constexpr uint32_t kColourKnown = 0x1000000;

// Looks up whole blocks of 16 pixels from x on in colourSlots (one for each colour
// 0x00BBGGRR: its result with kColourKnown set, or 0 for a colour not met
// yet) and writes the results, as long as every colour of a block is known;
// returns the x of the first block it did not finish, which is x itself
// where the processor lacks AVX-512 with byte permutes.
int KnownColourBlocks(uint8_t* row, int w, int x, const uint32_t* colourSlots);
