// Walks over the per-object byte arrays that look at every entry of a large
// drawing although nearly all of them hold nothing: the selection and mark
// flags outside the selection, the created-step bytes of entries that stay.
// Runs of entries without anything of interest are passed over 16, 64 or
// (with 32-byte loads, where the processor has them) 128 at a time; single
// entries are looked at only inside a block that holds one.
#pragma once
#include <cstdint>

// The first position p in from..to where a[p] or b[p] is not zero; to + 1
// when there is none (also when from > to).
int32_t FindNonZeroPair(const uint8_t* a, const uint8_t* b, int32_t from, int32_t to);

// Sets a[p] and b[p] to zero for every p in from..to; blocks that are zero
// already are not written.
void ClearNonZeroPair(uint8_t* a, uint8_t* b, int32_t from, int32_t to);

// The first position p in from..to whose step byte is -1 or at least
// `atLeast`; to + 1 when there is none.
int32_t FindStepMinusOneOrAtLeast(const int8_t* steps, int8_t atLeast, int32_t from, int32_t to);

// Where the last ComputeSelectionExtents found selection or mark flags:
// every flagged entry of 1..walked lay within first..last (first > last when
// there was none).
struct TFlaggedSpan {
  int32_t first = 1;
  int32_t last = 0;
  int32_t walked = 0;
};
TFlaggedSpan LastFlaggedSpan();

// FindNonZeroPair that answers at once when entry `from` itself is set, for
// walks over runs of set entries.
inline int32_t NextNonZeroPair(const uint8_t* a, const uint8_t* b, int32_t from, int32_t to) {
  if (from <= to && (a[from] | b[from]) != 0) return from;
  return FindNonZeroPair(a, b, from + 1, to);
}
