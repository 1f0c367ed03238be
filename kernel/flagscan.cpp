#include "kernel/flagscan.h"

#include <cstring>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && defined(__SSE2__)
#define KELVORA_FLAG_VECTORS 1
#include <immintrin.h>
#else
#define KELVORA_FLAG_VECTORS 0
#endif

namespace {

constexpr int32_t kBlock = 16;

#if KELVORA_FLAG_VECTORS
__m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// Bit k set where byte k of v is not zero.
unsigned NonZeroBits(__m128i v) {
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & 0xFFFFu;
}

// The bytes of a[p..p+63] and b[p..p+63] or-ed into sixteen.
__m128i OrOfFourBlocks(const uint8_t* a, const uint8_t* b, int32_t p) {
  return _mm_or_si128(
      _mm_or_si128(_mm_or_si128(Load(a + p), Load(b + p)), _mm_or_si128(Load(a + p + 16), Load(b + p + 16))),
      _mm_or_si128(_mm_or_si128(Load(a + p + 32), Load(b + p + 32)), _mm_or_si128(Load(a + p + 48), Load(b + p + 48))));
}

// Where the processor has them, the long runs of empty entries are passed
// over 128 at a time with 32-byte loads, half the instructions of 16-byte ones.
bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

constexpr int32_t kWide = 128;

__attribute__((target("avx2"))) inline __m256i Load32(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

// The first p' >= p at which a run of kWide entries of a or b holds a set
// byte, or fewer than kWide entries are left before to.
__attribute__((target("avx2"))) int32_t SkipEmptyPairs(const uint8_t* a, const uint8_t* b, int32_t p, int32_t to) {
  for (; int64_t{p} + kWide - 1 <= to; p += kWide) {
    const __m256i v = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(Load32(a + p), Load32(b + p)),
                        _mm256_or_si256(Load32(a + p + 32), Load32(b + p + 32))),
        _mm256_or_si256(_mm256_or_si256(Load32(a + p + 64), Load32(b + p + 64)),
                        _mm256_or_si256(Load32(a + p + 96), Load32(b + p + 96))));
    if (!_mm256_testz_si256(v, v)) break;
  }
  return p;
}

// The same for step bytes that are -1 or above `below`.
__attribute__((target("avx2"))) inline __m256i StepHits32(const int8_t* q, int8_t below) {
  const __m256i v = Load32(q);
  return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(-1)), _mm256_cmpgt_epi8(v, _mm256_set1_epi8(below)));
}

__attribute__((target("avx2"))) int32_t SkipKeptSteps(const int8_t* steps, int8_t below, int32_t p, int32_t to) {
  for (; int64_t{p} + kWide - 1 <= to; p += kWide) {
    const __m256i v = _mm256_or_si256(_mm256_or_si256(StepHits32(steps + p, below), StepHits32(steps + p + 32, below)),
                                      _mm256_or_si256(StepHits32(steps + p + 64, below), StepHits32(steps + p + 96, below)));
    if (!_mm256_testz_si256(v, v)) break;
  }
  return p;
}
#else
// One bit per block: whether any of its sixteen bytes is not zero.
unsigned NonZeroBits(const uint8_t* a, const uint8_t* b) {
  uint64_t x[2], y[2];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  return ((x[0] | x[1] | y[0] | y[1]) != 0) ? 1u : 0u;
}
#endif

}  // namespace

int32_t FindNonZeroPair(const uint8_t* a, const uint8_t* b, int32_t from, int32_t to) {
  int32_t p = from;
#if KELVORA_FLAG_VECTORS
  if (HaveAvx2()) p = SkipEmptyPairs(a, b, p, to);
  // Four blocks at a time while they are all zero.
  for (; int64_t{p} + 4 * kBlock - 1 <= to; p += 4 * kBlock)
    if (NonZeroBits(OrOfFourBlocks(a, b, p)) != 0) break;
  for (; int64_t{p} + kBlock - 1 <= to; p += kBlock) {
    const unsigned bits = NonZeroBits(_mm_or_si128(Load(a + p), Load(b + p)));
    if (bits != 0) return p + __builtin_ctz(bits);
  }
#else
  for (; int64_t{p} + kBlock - 1 <= to; p += kBlock)
    if (NonZeroBits(a + p, b + p) != 0) break;
#endif
  for (; p <= to; ++p)
    if ((a[p] | b[p]) != 0) return p;
  return to + 1;
}

void ClearNonZeroPair(uint8_t* a, uint8_t* b, int32_t from, int32_t to) {
  int32_t p = from;
#if KELVORA_FLAG_VECTORS
  for (; int64_t{p} + 4 * kBlock - 1 <= to; p += 4 * kBlock) {
    if (NonZeroBits(OrOfFourBlocks(a, b, p)) == 0) continue;
    std::memset(a + p, 0, 4 * kBlock);
    std::memset(b + p, 0, 4 * kBlock);
  }
#else
  for (; int64_t{p} + kBlock - 1 <= to; p += kBlock) {
    if (NonZeroBits(a + p, b + p) == 0) continue;
    std::memset(a + p, 0, kBlock);
    std::memset(b + p, 0, kBlock);
  }
#endif
  for (; p <= to; ++p) {
    a[p] = 0;
    b[p] = 0;
  }
}

int32_t FindStepMinusOneOrAtLeast(const int8_t* steps, int8_t atLeast, int32_t from, int32_t to) {
  if (from > to) return to + 1;
  // Every byte is at least the smallest value.
  if (atLeast == INT8_MIN) return from;
  int32_t p = from;
#if KELVORA_FLAG_VECTORS
  const __m128i minusOne = _mm_set1_epi8(-1);
  const __m128i below = _mm_set1_epi8(static_cast<char>(atLeast - 1));
  const auto hits = [&](int32_t q) {
    const __m128i v = Load(steps + q);
    return _mm_or_si128(_mm_cmpeq_epi8(v, minusOne), _mm_cmpgt_epi8(v, below));
  };
  if (HaveAvx2()) p = SkipKeptSteps(steps, static_cast<int8_t>(atLeast - 1), p, to);
  for (; int64_t{p} + 4 * kBlock - 1 <= to; p += 4 * kBlock) {
    const __m128i v =
        _mm_or_si128(_mm_or_si128(hits(p), hits(p + 16)), _mm_or_si128(hits(p + 32), hits(p + 48)));
    if (_mm_movemask_epi8(v) != 0) break;
  }
  for (; int64_t{p} + kBlock - 1 <= to; p += kBlock) {
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(hits(p)));
    if (bits != 0) return p + __builtin_ctz(bits);
  }
#endif
  for (; p <= to; ++p)
    if (steps[p] == -1 || steps[p] >= atLeast) return p;
  return to + 1;
}
