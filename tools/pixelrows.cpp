// Row loops of the pixel operations.
#include "tools/pixelrows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/x86vectors.h"

namespace {

#if KELVORA_X86_VECTORS

__m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// The byte shuffles of the grey scale on 16 pixels (48 bytes in three
// vectors): pick[g][c][s] moves channel c of pixels 8 g .. 8 g + 7 out of
// vector g + s into 16-bit lanes (-128 leaves a zero byte); spread[o] writes
// the 16 greys back, three bytes each, into vector o.
struct TGreyShuffles {
  int8_t pick[2][3][2][16];
  int8_t spread[3][16];
};

constexpr TGreyShuffles MakeGreyShuffles() {
  TGreyShuffles m{};
  for (int g = 0; g < 2; ++g)
    for (int c = 0; c < 3; ++c)
      for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 8; ++i) {
          const int byte = 3 * (8 * g + i) + c;
          m.pick[g][c][s][2 * i] = static_cast<int8_t>(byte / 16 == g + s ? byte % 16 : -128);
          m.pick[g][c][s][2 * i + 1] = -128;
        }
  for (int o = 0; o < 3; ++o)
    for (int j = 0; j < 16; ++j) m.spread[o][j] = static_cast<int8_t>((16 * o + j) / 3);
  return m;
}

constexpr TGreyShuffles kGreyShuffles = MakeGreyShuffles();

// The grey scale of the whole blocks of 16 pixels; returns the pixels done.
__attribute__((target("ssse3"))) int GreyBlocks(uint8_t* row, int w) {
  const TGreyShuffles& m = kGreyShuffles;
  __m128i pick[2][3][2];
  for (int g = 0; g < 2; ++g)
    for (int c = 0; c < 3; ++c)
      for (int s = 0; s < 2; ++s) pick[g][c][s] = Load(m.pick[g][c][s]);
  const __m128i spread[3] = {Load(m.spread[0]), Load(m.spread[1]), Load(m.spread[2])};
  const __m128i weight[3] = {_mm_set1_epi16(77), _mm_set1_epi16(151), _mm_set1_epi16(28)};
  int x = 0;
  for (; x + 16 <= w; x += 16) {
    uint8_t* p = row + 3 * x;
    const __m128i v[3] = {Load(p), Load(p + 16), Load(p + 32)};
    __m128i grey[2];
    for (int g = 0; g < 2; ++g) {
      // The weighted sum is at most 256 * 255 and fits an unsigned 16-bit lane.
      __m128i sum = _mm_setzero_si128();
      for (int c = 0; c < 3; ++c) {
        const __m128i channel =
            _mm_or_si128(_mm_shuffle_epi8(v[g], pick[g][c][0]), _mm_shuffle_epi8(v[g + 1], pick[g][c][1]));
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(channel, weight[c]));
      }
      grey[g] = _mm_srli_epi16(sum, 8);
    }
    const __m128i greys = _mm_packus_epi16(grey[0], grey[1]);
    for (int o = 0; o < 3; ++o) Store(p + 16 * o, _mm_shuffle_epi8(greys, spread[o]));
  }
  return x;
}

// The pixels (bits 0, 3, .., 45) of a 48-bit byte mask whose three bytes are all set.
inline uint64_t WholePixels(uint64_t bytes) {
  constexpr uint64_t kPixelStarts = 0x249249249249ull;
  return bytes & (bytes >> 1) & (bytes >> 2) & kPixelStarts;
}

inline uint64_t Mask(__m128i v, int i) {
  return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(v))) << (16 * i);
}

// The whole blocks of 16 pixels from x on; returns the first x not looked
// at. Byte by byte: each byte of a pixel compared with the same byte of the
// upper left neighbour in the other neighbours and in the pixel itself; then
// the three bytes of each pixel taken together. Two neighbours and the pixel
// itself come first, and a block where they rule out every pixel ends there.
int SinglePixelBlocks(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out, int w, int x) {
  // The last block reads three bytes beyond its last pixel, which must be a
  // pixel of the row that is not looked at: x + 16 <= w - 1.
  for (; x + 17 <= w; x += 16) {
    const int k = 3 * x;
    __m128i ref[3];
    uint64_t first = 0, centre = 0;
    for (int i = 0; i < 3; ++i) {
      const int j = k + 16 * i;
      ref[i] = Load(above + j - 3);
      first |= Mask(_mm_and_si128(_mm_cmpeq_epi8(ref[i], Load(above + j)), _mm_cmpeq_epi8(ref[i], Load(row + j - 3))), i);
      centre |= Mask(_mm_cmpeq_epi8(ref[i], Load(row + j)), i);
    }
    const uint64_t candidates = WholePixels(first) & ~WholePixels(centre);
    if (candidates == 0) continue;
    uint64_t rest = 0;
    for (int i = 0; i < 3; ++i) {
      const int j = k + 16 * i;
      __m128i all = _mm_and_si128(_mm_cmpeq_epi8(ref[i], Load(above + j + 3)), _mm_cmpeq_epi8(ref[i], Load(row + j + 3)));
      all = _mm_and_si128(all, _mm_and_si128(_mm_cmpeq_epi8(ref[i], Load(below + j - 3)), _mm_cmpeq_epi8(ref[i], Load(below + j))));
      all = _mm_and_si128(all, _mm_cmpeq_epi8(ref[i], Load(below + j + 3)));
      rest |= Mask(all, i);
    }
    for (uint64_t hits = candidates & WholePixels(rest); hits != 0; hits &= hits - 1) {
      const int pixel = x + __builtin_ctzll(hits) / 3;
      std::memcpy(out + 3 * pixel, above + 3 * (pixel - 1), 3);
    }
  }
  return x;
}

// The whole blocks of 16 pixels of OutlineRow from x on; returns the first x
// not looked at. Each neighbour compared with the pixel byte by byte, the
// three bytes of each pixel then taken together; the corners are looked at
// only in blocks where a pixel has all four direct neighbours of its colour.
int OutlineBlocks(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out,
                  int w, int x) {
  // As in SinglePixelBlocks, the last block reads three bytes of the pixel
  // after it: x + 16 <= w - 1.
  const __m128i white = _mm_set1_epi8(static_cast<char>(0xFF));
  for (; x + 17 <= w; x += 16) {
    const int k = 3 * x;
    __m128i centre[3];
    uint64_t direct = 0, light = 0;
    for (int i = 0; i < 3; ++i) {
      const int j = k + 16 * i;
      centre[i] = Load(row + j);
      __m128i all = _mm_and_si128(_mm_cmpeq_epi8(centre[i], Load(row + j - 3)),
                                  _mm_cmpeq_epi8(centre[i], Load(row + j + 3)));
      all = _mm_and_si128(all, _mm_and_si128(_mm_cmpeq_epi8(centre[i], Load(above + j)),
                                             _mm_cmpeq_epi8(centre[i], Load(below + j))));
      direct |= Mask(all, i);
      light |= Mask(_mm_cmpeq_epi8(centre[i], white), i);
    }
    const uint64_t candidates = WholePixels(direct) & ~WholePixels(light);
    if (candidates == 0) continue;
    uint64_t corner[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      const int j = k + 16 * i;
      corner[0] |= Mask(_mm_cmpeq_epi8(centre[i], Load(above + j - 3)), i);
      corner[1] |= Mask(_mm_cmpeq_epi8(centre[i], Load(above + j + 3)), i);
      corner[2] |= Mask(_mm_cmpeq_epi8(centre[i], Load(below + j - 3)), i);
      corner[3] |= Mask(_mm_cmpeq_epi8(centre[i], Load(below + j + 3)), i);
    }
    const uint64_t a = WholePixels(corner[0]), b = WholePixels(corner[1]);
    const uint64_t c = WholePixels(corner[2]), d = WholePixels(corner[3]);
    const uint64_t threeOfFour = (a & b & (c | d)) | (c & d & (a | b));
    for (uint64_t hits = candidates & threeOfFour; hits != 0; hits &= hits - 1) {
      const int pixel = x + __builtin_ctzll(hits) / 3;
      std::memset(out + 3 * pixel, 0xFF, 3);
    }
  }
  return x;
}

// The byte permutes between 16 pixels (48 bytes) and 16 colour values
// 0x00BBGGRR: in[4 i + c] picks channel c of pixel i (the fourth byte of
// each value is cleared by the mask kColourBytes); out[3 i + c] puts it back.
struct TColourShuffles {
  uint8_t in[64];
  uint8_t out[64];
};

constexpr TColourShuffles MakeColourShuffles() {
  TColourShuffles m{};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) {
      m.in[4 * i + c] = static_cast<uint8_t>(3 * i + c);
      m.out[3 * i + c] = static_cast<uint8_t>(4 * i + c);
    }
  return m;
}

constexpr TColourShuffles kColourShuffles = MakeColourShuffles();
constexpr uint64_t kColourBytes = 0x7777777777777777ull;

// The masked forms with every lane set: the plain ones start from an
// undefined register, which GCC 12 reports as an uninitialised variable.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int KnownColourBlocksAvx512(
    uint8_t* row, int w, int x, const uint32_t* colourSlots) {
  const __m512i in = _mm512_loadu_si512(kColourShuffles.in);
  const __m512i out = _mm512_loadu_si512(kColourShuffles.out);
  const __m512i known = _mm512_set1_epi32(static_cast<int>(kColourKnown));
  for (; x + 16 <= w; x += 16) {
    uint8_t* p = row + 3 * x;
    const __m512i bytes = _mm512_inserti32x4(
        _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))),
        Load(p + 32), 2);
    const __m512i colours = _mm512_maskz_permutexvar_epi8(kColourBytes, in, bytes);
    const __m512i results =
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, colours, colourSlots, 4);
    if (_mm512_test_epi32_mask(results, known) != 0xFFFF) break;
    const __m512i stepped = _mm512_maskz_permutexvar_epi8(~0ull, out, results);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                        _mm512_maskz_extracti64x4_epi64(0xFF, stepped, 0));
    Store(p + 32, _mm512_maskz_extracti32x4_epi32(0xF, stepped, 2));
  }
  return x;
}

bool HaveAvx512() {
  static const bool have = __builtin_cpu_supports("avx512f") &&
                           __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("avx512vbmi");
  return have;
}

bool HaveSsse3() {
  static const bool have = __builtin_cpu_supports("ssse3");
  return have;
}

#endif

inline uint8_t Grey(const uint8_t* p) { return static_cast<uint8_t>((77u * p[0] + 151u * p[1] + 28u * p[2]) >> 8); }

// With c = 16 q + r: any remainder r lifts c to 16 (q + 1), and r = 0 rounds
// q + 0.5 to the even one of q and q + 1; both come to "the low five bits are
// not all zero". 16 * 16 is capped to 255.
inline uint8_t Level(uint8_t c) { return static_cast<uint8_t>(std::min(255, (c & 0xF0) + ((c & 31) != 0 ? 16 : 0))); }

inline uint8_t ShiftedChannel(uint8_t c, const TChannelShift& s) {
  const int odd = (c ^ s.parity) & 1;
  const int raised = std::min(255, c + s.up + (odd & s.halfUp));
  return static_cast<uint8_t>(std::max(0, raised - (s.down - (odd & s.halfDown))));
}

}  // namespace

void GreyRow(uint8_t* row, int w) {
  int x = 0;
#if KELVORA_X86_VECTORS
  if (HaveSsse3()) x = GreyBlocks(row, w);
#endif
  for (uint8_t* p = row + 3 * x; x < w; ++x, p += 3) p[0] = p[1] = p[2] = Grey(p);
}

void SinglePixelRow(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out, int w) {
  int x = 1;
#if KELVORA_X86_VECTORS
  x = SinglePixelBlocks(above, row, below, out, w, x);
#endif
  for (; x <= w - 2; ++x) {
    const uint32_t r = Packed(above + 3 * (x - 1));
    if (Packed(row + 3 * x) == r) continue;
    if (Packed(row + 3 * (x - 1)) == r && Packed(row + 3 * (x + 1)) == r && Packed(above + 3 * x) == r &&
        Packed(below + 3 * x) == r && Packed(above + 3 * (x + 1)) == r && Packed(below + 3 * (x + 1)) == r &&
        Packed(below + 3 * (x - 1)) == r)
      std::memcpy(out + 3 * x, above + 3 * (x - 1), 3);
  }
}

void OutlineRow(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out,
                int w) {
  int x = 1;
#if KELVORA_X86_VECTORS
  x = OutlineBlocks(above, row, below, out, w, x);
#endif
  for (; x <= w - 2; ++x) {
    const uint32_t c = Packed(row + 3 * x);
    if (c == 0xFFFFFF) continue;  // white never changes
    const bool direct = Packed(row + 3 * (x - 1)) == c && Packed(row + 3 * (x + 1)) == c &&
                        Packed(above + 3 * x) == c && Packed(below + 3 * x) == c;
    if (!direct) continue;
    const int corners = (Packed(above + 3 * (x - 1)) == c) + (Packed(above + 3 * (x + 1)) == c) +
                        (Packed(below + 3 * (x - 1)) == c) + (Packed(below + 3 * (x + 1)) == c);
    if (corners >= 3) std::memset(out + 3 * x, 0xFF, 3);
  }
}

void InvertRow(uint8_t* row, int w) {
  const int bytes = 3 * w;
  for (int k = 0; k < bytes; ++k) row[k] = static_cast<uint8_t>(~row[k]);
}

void LevelRow(uint8_t* row, int w) {
  const int bytes = 3 * w;
  int k = 0;
#if KELVORA_X86_VECTORS
  const __m128i high = _mm_set1_epi8(static_cast<char>(0xF0));
  const __m128i low = _mm_set1_epi8(31);
  const __m128i step = _mm_set1_epi8(16);
  const __m128i zero = _mm_setzero_si128();
  for (; k + 16 <= bytes; k += 16) {
    const __m128i c = Load(row + k);
    const __m128i up = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_and_si128(c, low), zero), step);
    Store(row + k, _mm_adds_epu8(_mm_and_si128(c, high), up));
  }
#endif
  for (; k < bytes; ++k) row[k] = Level(row[k]);
}

int SteppedChannel(int c, float step) {
  return static_cast<int>(std::nearbyint(std::min(255.0, std::max(0.0, c + static_cast<double>(step)))));
}

bool ShiftOfStep(float step, TChannelShift& shift) {
  shift = {};
  const double s = step;
  if (!std::isfinite(s)) return false;
  const double whole = std::floor(s);
  const uint8_t half = s - whole == 0.5 ? 1 : 0;
  const double add = half != 0 ? whole : std::nearbyint(s);
  if (add >= 255) {
    shift.up = 255;  // every value becomes 255
  } else if (add <= -256) {
    shift.down = 255;  // every value becomes 0, a half included
  } else if (add >= 0) {
    shift.up = static_cast<uint8_t>(add);
    shift.halfUp = half;
    shift.parity = shift.up & 1;
  } else {
    shift.down = static_cast<uint8_t>(-add);
    shift.halfDown = half;
    shift.parity = shift.down & 1;
  }
  for (int c = 0; c < 256; ++c)
    if (ShiftedChannel(static_cast<uint8_t>(c), shift) != SteppedChannel(c, step)) return false;
  return true;
}

TRowShift::TRowShift(const TChannelShift& red, const TChannelShift& green, const TChannelShift& blue) {
  const TChannelShift* channels[3] = {&red, &green, &blue};
  for (int j = 0; j < kBlock; ++j) {
    const TChannelShift& s = *channels[j % 3];
    up_[j] = s.up;
    down_[j] = s.down;
    parity_[j] = s.parity;
    halfUp_[j] = s.halfUp;
    halfDown_[j] = s.halfDown;
  }
}

void TRowShift::operator()(uint8_t* row, int w) const {
  const int bytes = 3 * w;
  int k = 0;
#if KELVORA_X86_VECTORS
  __m128i up[3], down[3], parity[3], halfUp[3], halfDown[3];
  for (int i = 0; i < 3; ++i) {
    up[i] = Load(up_ + 16 * i);
    down[i] = Load(down_ + 16 * i);
    parity[i] = Load(parity_ + 16 * i);
    halfUp[i] = Load(halfUp_ + 16 * i);
    halfDown[i] = Load(halfDown_ + 16 * i);
  }
  for (; k + kBlock <= bytes; k += kBlock) {
    for (int i = 0; i < 3; ++i) {
      uint8_t* p = row + k + 16 * i;
      const __m128i c = Load(p);
      const __m128i odd = _mm_xor_si128(c, parity[i]);
      const __m128i more = _mm_add_epi8(up[i], _mm_and_si128(odd, halfUp[i]));
      const __m128i less = _mm_sub_epi8(down[i], _mm_and_si128(odd, halfDown[i]));
      Store(p, _mm_subs_epu8(_mm_adds_epu8(c, more), less));
    }
  }
#endif
  for (; k < bytes; ++k) {
    const int j = k % kBlock;
    const TChannelShift s{up_[j], down_[j], parity_[j], halfUp_[j], halfDown_[j]};
    row[k] = ShiftedChannel(row[k], s);
  }
}

int KnownColourBlocks(uint8_t* row, int w, int x, const uint32_t* colourSlots) {
#if KELVORA_X86_VECTORS
  if (HaveAvx512()) return KnownColourBlocksAvx512(row, w, x, colourSlots);
#else
  (void)row;
  (void)w;
  (void)colourSlots;
#endif
  return x;
}
