// The hue, lightness and saturation step pixel by pixel against the step of
// one colour, on every colour there is.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "render/bandthreads.h"
#include "tools/coloradjust.h"
#include "tools/hlsrows.h"

TEST(HlsRows, EveryColourOfTheCubeComesOutAsTheOneColourStepGivesIt) {
  // The menu's steps of 10 % each way, a hue step ending in a half, and
  // all three at once.
  const float steps[][3] = {{36.0f, 0, 0}, {-36.0f, 0, 0}, {36.5f, 0, 0},  {0, 25.5f, 0},
                            {0, -25.5f, 0}, {0, 0, 25.5f}, {0, 0, -25.5f}, {180.0f, -10.0f, 30.0f}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]));
    const THlsRows rows(s[0], s[1], s[2]);
    // One slice of the cube a blue value: a row of every red and green,
    // through the row loop (in vectors where the processor has them) and
    // pixel by pixel.
    std::atomic<int64_t> differ{0};
    std::atomic<int32_t> first{-1};
    const int jobs = HardwareBandThreads();
    RunBandJobs(jobs, [&](int job) {
      std::vector<uint8_t> source(3 * 65536), vectors, plain;
      for (int b = job; b < 256; b += jobs) {
        for (int k = 0; k < 65536; ++k) {
          source[3 * k] = static_cast<uint8_t>(k);
          source[3 * k + 1] = static_cast<uint8_t>(k >> 8);
          source[3 * k + 2] = static_cast<uint8_t>(b);
        }
        vectors = plain = source;
        rows(vectors.data(), 65536);
        for (int k = 0; k < 65536; ++k) rows.Pixel(&plain[3 * k]);
        for (int k = 0; k < 65536; ++k) {
          int32_t c = k | b << 16;
          AdjustColourHls(c, s[0], s[1], s[2]);
          const int32_t v = vectors[3 * k] | vectors[3 * k + 1] << 8 | vectors[3 * k + 2] << 16;
          const int32_t p = plain[3 * k] | plain[3 * k + 1] << 8 | plain[3 * k + 2] << 16;
          if (v != c || p != c) {
            ++differ;
            int32_t none = -1;
            first.compare_exchange_strong(none, k | b << 16);
          }
        }
      }
    });
    EXPECT_EQ(differ.load(), 0) << "first at colour " << std::hex << first.load();
  }
}
