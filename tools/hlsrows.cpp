// The hue, lightness and saturation step pixel by pixel.
//
// Lightness and saturation depend only on the largest and the smallest
// channel, so one table by (max, min) leads each pixel to the line of the 62
// channel values HlsToRgb takes from for its stepped lightness and
// saturation. The hue is 60 (k +- (max - mid) / (max - min)): its rounding
// is worked out exactly in whole numbers, since such a value is a whole
// number, a half, or at least 1/510 away from a half; only on a half could
// the double computation of RgbToHls round either way, and there the hue is
// worked out by RgbToHls's own double operations. A table by hue then gives
// the three channels' indices into the line after the hue step.
#include "tools/hlsrows.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "render/bandthreads.h"
#include "render/hls.h"
#include "tools/pixelrows.h"
#include "tools/x86vectors.h"

namespace {

constexpr int kLine = 64;
static_assert(kHlsChannelValues <= kLine);

// What the step tables share between calls, worked out once.
struct THlsTables {
  // By max << 8 | min (max >= min): lightness | saturation << 8 of every
  // colour with those largest and smallest channels.
  std::vector<uint16_t> lightSat;
  // By lightness << 8 | saturation: the 62 channel values, in lines of 64
  // bytes (the last two 0). Left uninitialised until the threads write it,
  // so that each thread faults in the pages of its own lines.
  std::unique_ptr<uint8_t[]> lines;
};

THlsTables BuildTables() {
  THlsTables t;
  t.lightSat.assign(size_t{1} << 16, 0);
  t.lines.reset(new uint8_t[(size_t{1} << 16) * kLine]);
  const int jobs = HardwareBandThreads();
  RunBandJobs(jobs, [&](int job) {
    for (int high = job; high < 256; high += jobs) {
      for (int low = 0; low <= high; ++low) {
        uint16_t hue = 0;
        uint8_t lightness = 0, saturation = 0;
        RgbToHls(static_cast<uint8_t>(high), static_cast<uint8_t>(low), static_cast<uint8_t>(low), hue,
                 lightness, saturation);
        t.lightSat[static_cast<size_t>(high << 8 | low)] = static_cast<uint16_t>(lightness | saturation << 8);
      }
      // The lines of lightness `high`.
      for (int saturation = 0; saturation < 256; ++saturation) {
        uint8_t values[kHlsChannelValues];
        HlsChannelValues(static_cast<uint8_t>(high), static_cast<uint8_t>(saturation), values);
        uint8_t* line = &t.lines[static_cast<size_t>(high << 8 | saturation) * kLine];
        std::copy_n(values, kHlsChannelValues, line);
        std::fill(line + kHlsChannelValues, line + kLine, uint8_t{0});
      }
    }
  });
  return t;
}

const THlsTables& Tables() {
  static const THlsTables tables = BuildTables();
  return tables;
}

#if KELVORA_X86_VECTORS

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

// Lanes 0..3 (k = 0) or 4..7 (k = 1).
__attribute__((target("avx2"))) inline __m128i Half(__m256i v, int k) {
  return k == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1);
}

// The hues of four pixels as RgbToHls works them out in double: each
// channel divided by 255, then 60 (k + (max - mid) / (max - min)) where the
// hue rises from base = 60 k, else 60 (k - ...), rounded with halves to even.
// The same operations in the same order give the same bits.
__attribute__((target("avx2"))) __m128i HalfHues(__m128i mx, __m128i mid, __m128i mn, __m128i base,
                                                 __m128i rising) {
  const __m256d unit = _mm256_set1_pd(255.0);
  const __m256d high = _mm256_div_pd(_mm256_cvtepi32_pd(mx), unit);
  const __m256d middle = _mm256_div_pd(_mm256_cvtepi32_pd(mid), unit);
  const __m256d low = _mm256_div_pd(_mm256_cvtepi32_pd(mn), unit);
  const __m256d part = _mm256_div_pd(_mm256_sub_pd(high, middle), _mm256_sub_pd(high, low));
  const __m256d k = _mm256_div_pd(_mm256_cvtepi32_pd(base), _mm256_set1_pd(60.0));
  const __m256d up = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(rising));
  const __m256d sixths = _mm256_blendv_pd(_mm256_sub_pd(k, part), _mm256_add_pd(k, part), up);
  const __m256d degrees = _mm256_round_pd(_mm256_mul_pd(sixths, _mm256_set1_pd(60.0)),
                                          _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  return _mm256_cvtpd_epi32(degrees);
}

// Whole blocks of 8 pixels from the start of the row; returns the pixels done.
__attribute__((target("avx2"))) int HlsBlocksAvx2(uint8_t* row, int w,
                                                  const uint32_t* lineOf, const uint32_t* hueIndices,
                                                  const uint8_t* lines) {
  // Pixels 0..3 of 16 bytes into 32-bit lanes.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(360);
  const __m256i h60 = _mm256_set1_epi32(60), h180 = _mm256_set1_epi32(180), h300 = _mm256_set1_epi32(300);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    uint8_t* p = row + 3 * x;
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_alignr_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16)), low, 12);
    const __m256i px = _mm256_set_m128i(_mm_shuffle_epi8(high, spread), _mm_shuffle_epi8(low, spread));
    const __m256i r = _mm256_and_si256(px, byte);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(px, 8), byte);
    const __m256i b = _mm256_srli_epi32(px, 16);
    const __m256i mx = _mm256_max_epi32(_mm256_max_epi32(r, g), b);
    const __m256i mn = _mm256_min_epi32(_mm256_min_epi32(r, g), b);
    const __m256i d = _mm256_sub_epi32(mx, mn);
    // max - mid, the middle channel being the sum without the other two.
    const __m256i num = _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(mx, mx), mn),
                                         _mm256_add_epi32(_mm256_add_epi32(r, g), b));
    // Which channel is largest (red before green before blue) and whether the
    // one after it in the order red, green, blue is the smallest: rising.
    const __m256i isR = _mm256_cmpeq_epi32(mx, r);
    const __m256i isG = _mm256_andnot_si256(isR, _mm256_cmpeq_epi32(mx, g));
    const __m256i up = _mm256_blendv_epi8(_mm256_blendv_epi8(_mm256_cmpeq_epi32(mn, r), _mm256_cmpeq_epi32(mn, b), isG),
                                          _mm256_cmpeq_epi32(mn, g), isR);
    const __m256i baseUp = _mm256_blendv_epi8(_mm256_blendv_epi8(h300, h180, isG), h60, isR);
    const __m256i baseDown = _mm256_blendv_epi8(_mm256_blendv_epi8(h60, h300, isG), h180, isR);
    // 120 (max - mid) / (max - min), below 2^15 over a divisor below 2^8:
    // single precision finds its whole part and whether it is whole.
    const __m256i twice = _mm256_sub_epi32(_mm256_slli_epi32(num, 7), _mm256_slli_epi32(num, 3));
    const __m256 q = _mm256_div_ps(_mm256_cvtepi32_ps(twice), _mm256_cvtepi32_ps(d));
    const __m256i t = _mm256_cvttps_epi32(q);
    const __m256i whole = _mm256_castps_si256(_mm256_cmp_ps(_mm256_cvtepi32_ps(t), q, _CMP_EQ_OQ));
    const __m256i half = _mm256_and_si256(whole, _mm256_cmpeq_epi32(_mm256_and_si256(t, one), one));
    const __m256i offset = _mm256_srli_epi32(_mm256_add_epi32(t, one), 1);
    __m256i hue = _mm256_blendv_epi8(_mm256_sub_epi32(baseDown, offset), _mm256_add_epi32(baseUp, offset), up);
    // Grey has hue 0, and so has a full 360 (mid equal to min).
    const __m256i none = _mm256_or_si256(_mm256_cmpeq_epi32(d, zero),
                                         _mm256_and_si256(_mm256_cmpeq_epi32(hue, full), _mm256_cmpeq_epi32(num, d)));
    hue = _mm256_andnot_si256(none, hue);
    alignas(32) uint32_t hues[8], keys[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(hues), hue);
    _mm256_store_si256(reinterpret_cast<__m256i*>(keys), _mm256_or_si256(_mm256_slli_epi32(mx, 8), mn));
    // A hue on a half as RgbToHls's double computation rounds it.
    const int halves = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(none, half)));
    if (halves != 0) {
      const __m256i base = _mm256_blendv_epi8(baseDown, baseUp, up);
      const __m256i mid = _mm256_sub_epi32(mx, num);
      for (int k = 0; k < 2; ++k)
        if (((halves >> (4 * k)) & 0xF) != 0) {
          alignas(16) int32_t rounded[4];
          _mm_store_si128(reinterpret_cast<__m128i*>(rounded),
                          HalfHues(Half(mx, k), Half(mid, k), Half(mn, k), Half(base, k), Half(up, k)));
          for (int i = 0; i < 4; ++i)
            if (((halves >> (4 * k + i)) & 1) != 0) hues[4 * k + i] = static_cast<uint32_t>(rounded[i]);
        }
    }
    // The lookups one by one: on some processors gathers take longer.
    for (int i = 0; i < 8; ++i) {
      const uint8_t* l = lines + lineOf[keys[i]];
      const uint32_t ix = hueIndices[hues[i]];
      p[3 * i] = l[ix & 0xFF];
      p[3 * i + 1] = l[(ix >> 8) & 0xFF];
      p[3 * i + 2] = l[ix >> 16];
    }
  }
  return x;
}

#endif

}  // namespace

uint16_t SteppedHue(uint16_t hue, float delta) {
  double h = hue + static_cast<double>(delta);
  if (h > 360) h -= 360;
  if (h < 0) h += 360;
  int whole = static_cast<int>(std::nearbyint(h));
  // A full turn is no turn: 360 degrees is hue 0.
  if (whole >= 360) whole -= 360;
  return static_cast<uint16_t>(whole);
}

THlsRows::THlsRows(float hue, float lightness, float saturation) {
  const THlsTables& tables = Tables();
  lines_ = tables.lines.get();
  uint8_t lighter[256], purer[256];
  for (int v = 0; v < 256; ++v) {
    lighter[v] = static_cast<uint8_t>(SteppedChannel(v, lightness));
    purer[v] = static_cast<uint8_t>(SteppedChannel(v, saturation));
  }
  lineOf_.resize(tables.lightSat.size());
  for (size_t k = 0; k < lineOf_.size(); ++k) {
    const uint16_t ls = tables.lightSat[k];
    lineOf_[k] = static_cast<uint32_t>(lighter[ls & 0xFF] << 8 | purer[ls >> 8]) * kLine;
  }
  for (int h = 0; h <= 360; ++h) {
    const int turned = SteppedHue(static_cast<uint16_t>(h), hue);
    hueIndices_[h] = static_cast<uint32_t>(HlsChannelIndex(turned) | HlsChannelIndex(turned + 240) << 8 |
                                           HlsChannelIndex(turned + 120) << 16);
  }
}

void THlsRows::Pixel(uint8_t* p) const {
  const int r = p[0], g = p[1], b = p[2];
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  int hue = 0;
  if (d != 0) {
    const int num = 2 * mx + mn - r - g - b;  // max - mid
    bool up = false;
    int base = 0;
    if (mx == r) {
      up = mn == g;
      base = up ? 60 : 180;
    } else if (mx == g) {
      up = mn == b;
      base = up ? 180 : 300;
    } else {
      up = mn == r;
      base = up ? 300 : 60;
    }
    const int twice = 120 * num;
    const int t = twice / d;
    if (twice == t * d && (t & 1) != 0) {
      // On a half the double computation of RgbToHls decides.
      uint16_t rounded = 0;
      uint8_t lightness = 0, saturation = 0;
      RgbToHls(p[0], p[1], p[2], rounded, lightness, saturation);
      hue = rounded;
    } else {
      const int offset = (t + 1) >> 1;
      hue = up ? base + offset : base - offset;
      if (hue == 360 && num == d) hue = 0;
    }
  }
  const uint8_t* line = lines_ + lineOf_[static_cast<size_t>(mx << 8 | mn)];
  const uint32_t indices = hueIndices_[hue];
  p[0] = line[indices & 0xFF];
  p[1] = line[(indices >> 8) & 0xFF];
  p[2] = line[indices >> 16];
}

void THlsRows::operator()(uint8_t* row, int w) const {
  int x = 0;
#if KELVORA_X86_VECTORS
  if (HaveAvx2()) x = HlsBlocksAvx2(row, w, lineOf_.data(), hueIndices_, lines_);
#endif
  for (uint8_t* p = row + 3 * x; x < w; ++x, p += 3) Pixel(p);
}
