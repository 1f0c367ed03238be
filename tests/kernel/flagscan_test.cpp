// The block-wise walks over flag and step bytes against the plain walk over
// every entry: flags at the first and last entry of the range, just outside
// it, at the borders of the blocks of 16, 64 and 128 bytes and scattered.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kernel/flagscan.h"

namespace {

constexpr int32_t kSize = 300;

struct TRange {
  int32_t from, to;
};

// Ranges starting on and off the block borders, as long as runs of 128, 64
// and 16 entries with every remainder in turn, a single entry and empty.
std::vector<TRange> Ranges() {
  std::vector<TRange> out;
  for (int32_t from = 0; from <= 40; ++from)
    for (const int32_t length : {0, 1, 15, 16, 17, 63, 64, 65, 127, 128, 129, 213, 255, 256})
      if (from + length <= kSize) out.push_back({from, from + length - 1});
  out.push_back({1, kSize - 1});
  return out;
}
const std::vector<TRange> kRanges = Ranges();

// Positions of set flags: none, the ends of the ranges and the entries just
// outside them, block borders, scattered entries.
const std::vector<std::vector<int32_t>> kFlagSets = {
    {},
    {1},
    {kSize - 1},
    {0, 2, 9, 11, 16, 18, 63, 65, 79, 81, 142, 144, 289, 291},
    {15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 127, 128, 129},
    {3, 17, 80, 143, 290},
    {5, 70, 199, 250},
    {127, 128, 129, 168, 169, 255, 256, 257},
};

std::vector<int32_t> PlainNonZero(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, TRange r) {
  std::vector<int32_t> out;
  for (int32_t p = r.from; p <= r.to; ++p)
    if ((a[p] | b[p]) != 0) out.push_back(p);
  return out;
}

TEST(FlagScan, FindsAndClearsExactlyTheEntriesAPlainWalkFinds) {
  for (const auto& flags : kFlagSets) {
    for (int variant = 0; variant < 3; ++variant) {
      // The flags in the first array, in the second, or spread over both
      // with values other than 1.
      std::vector<uint8_t> a(kSize, 0), b(kSize, 0);
      for (size_t k = 0; k < flags.size(); ++k) {
        const int32_t p = flags[k];
        if (variant == 0) a[p] = 1;
        else if (variant == 1) b[p] = 1;
        else (k % 2 ? a : b)[p] = static_cast<uint8_t>(k % 3 == 0 ? 0x80 : 2);
      }
      for (const TRange r : kRanges) {
        SCOPED_TRACE(testing::Message() << "variant " << variant << " range " << r.from << ".." << r.to
                                        << " flags " << flags.size());
        const std::vector<int32_t> expected = PlainNonZero(a, b, r);
        std::vector<int32_t> found;
        for (int32_t p = NextNonZeroPair(a.data(), b.data(), r.from, r.to); p <= r.to;
             p = NextNonZeroPair(a.data(), b.data(), p + 1, r.to))
          found.push_back(p);
        EXPECT_EQ(found, expected);
        EXPECT_EQ(FindNonZeroPair(a.data(), b.data(), r.from, r.to), expected.empty() ? r.to + 1 : expected[0]);

        std::vector<uint8_t> clearedA = a, clearedB = b, plainA = a, plainB = b;
        ClearNonZeroPair(clearedA.data(), clearedB.data(), r.from, r.to);
        for (int32_t p = r.from; p <= r.to; ++p) plainA[p] = plainB[p] = 0;
        EXPECT_EQ(clearedA, plainA);
        EXPECT_EQ(clearedB, plainB);
      }
    }
  }
}

TEST(FlagScan, FindsTheFirstDroppedStepAsAPlainWalkDoes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> anyStep(-128, 127);
  for (const auto& hits : kFlagSets) {
    for (const int8_t atLeast : {int8_t{1}, int8_t{5}, int8_t{11}, int8_t{127}, int8_t{-3}, int8_t{INT8_MIN}}) {
      // Steps that are never dropped, with the dropped values -1, atLeast
      // and above at the hit positions.
      // (Every step is at least INT8_MIN: there every entry is a hit.)
      std::vector<int8_t> steps(kSize, 0);
      if (atLeast != INT8_MIN) {
        for (auto& s : steps) {
          do s = static_cast<int8_t>(anyStep(random));
          while (s == -1 || s >= atLeast);
        }
      }
      for (size_t k = 0; k < hits.size(); ++k)
        steps[hits[k]] = static_cast<int8_t>(k % 3 == 0 ? -1 : k % 3 == 1 ? atLeast : 127);
      for (const TRange r : kRanges) {
        SCOPED_TRACE(testing::Message() << "at least " << int{atLeast} << " range " << r.from << ".." << r.to
                                        << " hits " << hits.size());
        int32_t expected = r.to + 1;
        for (int32_t p = r.from; p <= r.to; ++p)
          if (steps[p] == -1 || steps[p] >= atLeast) {
            expected = p;
            break;
          }
        EXPECT_EQ(FindStepMinusOneOrAtLeast(steps.data(), atLeast, r.from, r.to), expected);
      }
    }
  }
}

}  // namespace
