// The pixel loops of the raster operations and colour steps against the
// plain per-pixel rules they stand for: every channel value, random colours,
// rows that end inside a block of pixels and rows with padding.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "pixelthreads_scope.h"
#include "render/bandthreads.h"
#include "tools/coloradjust.h"
#include "tools/pixelthreads.h"
#include "tools/rasterops.h"

namespace {

int Rnd(double v) { return static_cast<int>(std::nearbyint(v)); }

// Each channel value 0..255 in every channel, the corners of the colour
// cube, greys, values beside the multiples of 16, and random colours.
QImage Colours(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  std::mt19937 random(38);
  const int32_t fixed[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF,
                           0x00FFFF, 0x808080, 0x7F7F7F, 0x0F1011, 0xF0EFF1, 0x010101, 0xFEFEFE,
                           0x102030, 0x1F2F3F, 0xE5E5E5, 0x3A7FC4};
  int k = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, ++k) {
      int32_t c = 0;
      if (k < 256) c = k | (255 - k) << 8 | ((k * 7) & 0xFF) << 16;
      else if (k - 256 < static_cast<int>(std::size(fixed))) c = fixed[k - 256];
      else c = static_cast<int32_t>(random() & 0xFFFFFF);
      SetPixelColour(image, x, y, c);
    }
  }
  return image;
}

// Widths around the loops' block sizes: one pixel, a row of exactly 48
// bytes, rows ending inside a block and rows with padding bytes.
const std::pair<int, int> kSizes[] = {{1, 5}, {16, 3}, {37, 23}, {129, 9}};

using TByteRule = std::function<int(int)>;
using TColourRule = std::function<int32_t(int32_t)>;

// Every pixel through rule, one colour at a time.
QImage PerPixel(const QImage& source, const TColourRule& rule) {
  QImage out = source.copy();
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) SetPixelColour(out, x, y, rule(PixelColour(out, x, y)));
  return out;
}

// Channel by channel: rules[0] for the low byte (red), up to rules[2].
TColourRule ByChannel(const TByteRule& red, const TByteRule& green, const TByteRule& blue) {
  return [=](int32_t c) {
    return red(c & 0xFF) | green((c >> 8) & 0xFF) << 8 | blue((c >> 16) & 0xFF) << 16;
  };
}

// The first pixel that differs, as text; empty when the pictures agree.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (PixelColour(a, x, y) != PixelColour(b, x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " +
               std::to_string(PixelColour(a, x, y)) + " instead of " + std::to_string(PixelColour(b, x, y));
  return {};
}

// The first pixel where the hue, lightness and saturation step s of the
// whole picture differs from the step of each colour on its own.
std::string HlsStepDifference(const QImage& source, const float (&s)[3]) {
  QImage p = source.copy();
  if (!AdjustPixelsHls(p, s[0], s[1], s[2], nullptr)) return "aborted";
  return FirstDifference(p, PerPixel(source, [&](int32_t c) {
                           AdjustColourHls(c, s[0], s[1], s[2]);
                           return c;
                         }));
}

// The step of one channel value: rounded after clamping, halves to even.
int Stepped(int c, float step) { return Rnd(std::min(255.0, std::max(0.0, c + static_cast<double>(step)))); }

const float kSteps[] = {0.0f,   25.5f,  -25.5f, 2.55f,   -2.55f, 0.5f,  -0.5f,
                        1.5f,   -1.5f,  12.25f, -0.499f, 255.0f, -255.0f, 254.5f,
                        -254.5f, 300.0f, -300.0f, 1e9f,  -1e9f,
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()};

// Tiles of a few colours that differ in one byte only, with pixels of those
// colours sprinkled in: single pixels, pairs and near misses in every byte.
QImage Patches(int w, int h) {
  const int32_t palette[] = {0x204060, 0x204061, 0x214060, 0x204160, 0xFFFFFF};
  std::mt19937 random(7);
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int32_t c = palette[((x / 4) + (y / 4) * 3) % 5];
      if (random() % 7 == 0) c = palette[random() % 5];
      SetPixelColour(image, x, y, c);
    }
  return image;
}

// A pass over each pixel's neighbours (source read, changes into target)
// against its rule one pixel at a time, on tiles at widths below, at and
// beyond one block of 16 pixels with the border. Returns the pixels changed
// in the first block (x 1..16) of the pictures wide enough for one, so that a
// test can tell that the fixture reaches the blocks.
using TNeighbourPass = bool (*)(const QImage& source, QImage& target, TRasterProgress* progress);
int NeighbourPassAgainstItsRule(TNeighbourPass pass,
                                const std::function<void(const QImage&, QImage&)>& reference) {
  int changedInFirstBlock = 0;
  for (const auto& [w, h] : {std::pair{3, 3}, std::pair{17, 6}, std::pair{18, 5}, std::pair{41, 40},
                             std::pair{97, 31}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const QImage source = Patches(w, h);
    QImage expected = source.copy();
    reference(source, expected);
    QImage target = source.copy();
    EXPECT_TRUE(pass(source, target, nullptr));
    EXPECT_EQ(FirstDifference(target, expected), "");
    for (int y = 0; y < h && w >= 18; ++y)
      for (int x = 1; x <= 16; ++x)
        changedInFirstBlock += PixelColour(target, x, y) != PixelColour(source, x, y);
  }
  return changedInFirstBlock;
}

// A picture of a million pixels and more whose colours change from band to
// band of rows, so that threads working on different rows meet colours the
// others have not met: runs of eight pixels from the band's palette, which
// make whole blocks of known colours, and now and then a colour of its own
// (too seldom to make the colour steps leave the threads).
QImage Bands(int w, int h) {
  std::mt19937 random(11);
  QImage image(w, h, QImage::Format_RGB888);
  std::vector<int32_t> palette(24);
  for (int y = 0; y < h; ++y) {
    if (y % 40 == 0)
      for (int32_t& c : palette) c = static_cast<int32_t>(random() & 0xFFFFFF);
    for (int x = 0; x < w; ++x) {
      int32_t c = palette[static_cast<size_t>((x / 8 + y) % 24)];
      if (random() % 200 == 0) c = static_cast<int32_t>(random() & 0xFFFFFF);
      SetPixelColour(image, x, y, c);
    }
  }
  return image;
}

}  // namespace

TEST(RasterPixels, GreyInvertAndLevelsAgreeWithTheirPerPixelRules) {
  const auto grey = [](int32_t c) {
    const int g = (77 * (c & 0xFF) + 151 * ((c >> 8) & 0xFF) + 28 * ((c >> 16) & 0xFF)) >> 8;
    return g | g << 8 | g << 16;
  };
  const TByteRule invert = [](int c) { return 255 - c; };
  const TByteRule level = [](int c) { return std::min(255, 16 * Rnd(c / 16.0 + 0.5)); };
  for (const auto& [w, h] : kSizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const QImage source = Colours(w, h);
    QImage p = source.copy();
    ASSERT_TRUE(GreyscalePixels(p, nullptr));
    EXPECT_EQ(FirstDifference(p, PerPixel(source, grey)), "") << "grey";
    p = source.copy();
    ASSERT_TRUE(InvertPixels(p, nullptr));
    EXPECT_EQ(FirstDifference(p, PerPixel(source, ByChannel(invert, invert, invert))), "") << "invert";
    p = source.copy();
    ASSERT_TRUE(ReduceColourLevelPixels(p, nullptr));
    EXPECT_EQ(FirstDifference(p, PerPixel(source, ByChannel(level, level, level))), "") << "levels";
  }
}

TEST(RasterPixels, MaskAndRgbStepsAgreeWithTheRoundedClampedSumOfEveryChannel) {
  for (const auto& [w, h] : kSizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const QImage source = Colours(w, h);
    for (const float step : kSteps) {
      SCOPED_TRACE(step);
      const TByteRule rule = [step](int c) { return Stepped(c, step); };
      QImage mask = source.copy();
      ASSERT_TRUE(AdjustMaskPixels(mask, step, nullptr));
      EXPECT_EQ(FirstDifference(mask, PerPixel(source, ByChannel(rule, rule, rule))), "") << "mask";
      // Each channel its own step, the others another one or none.
      const float other = step == 0.0f ? 25.5f : -step / 2;
      const TByteRule second = [other](int c) { return Stepped(c, other); };
      const TByteRule none = [](int c) { return c; };
      QImage p = source.copy();
      ASSERT_TRUE(AdjustPixelsRgb(p, step, other, 0, nullptr));
      EXPECT_EQ(FirstDifference(p, PerPixel(source, ByChannel(rule, second, none))), "") << "rgb";
      p = source.copy();
      ASSERT_TRUE(AdjustPixelsRgb(p, 0, other, step, nullptr));
      EXPECT_EQ(FirstDifference(p, PerPixel(source, ByChannel(none, second, rule))), "") << "bgr";
    }
  }
}

TEST(RasterPixels, HueLightnessAndSaturationStepsAgreeWithTheOneColourStep) {
  const float steps[][3] = {{36.0f, 0, 0},  {-36.0f, 0, 0},    {360.0f, 0, 0},   {0, 25.5f, 0},
                            {0, 0, -25.5f}, {180.0f, -10.0f, 30.0f}, {0.4f, 0.5f, -0.5f}};
  // The small pictures work out each pixel; from 65536 pixels on a table
  // keeps the colours met.
  std::vector<std::pair<int, int>> sizes(std::begin(kSizes), std::end(kSizes));
  sizes.emplace_back(257, 256);
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const QImage source = Colours(w, h);
    for (const auto& s : steps) {
      if (w * h > 10000 && &s != &steps[5]) continue;  // one step on the large picture
      SCOPED_TRACE(std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]));
      EXPECT_EQ(HlsStepDifference(source, s), "");
    }
  }
}

TEST(RasterPixels, ColoursMetBeforeAreLookedUpAsTheOneColourStepGivesThem) {
  // A picture large enough for the table of colours, its rows ending three
  // pixels after a block of 16: a few colours that come back all over it,
  // so that whole blocks are looked up, and now and then one not met yet,
  // so that blocks are also left to the pixel-by-pixel way half-way along.
  const int w = 4099, h = 17;
  std::mt19937 random(38);
  std::vector<int32_t> palette(50);
  for (int32_t& c : palette) c = static_cast<int32_t>(random() & 0xFFFFFF);
  QImage source(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool fresh = (x * (y + 1)) % 97 == 5 || (y == h - 1 && x >= w - 20);
      SetPixelColour(source, x, y, fresh ? static_cast<int32_t>(random() & 0xFFFFFF) : palette[(x * 7 + y * 3) % 50]);
    }
  // First a step on a picture of more colours than a table is kept for, the
  // same colours coming only after them: none of its results may come back
  // in the steps after. Its first row is of one colour, so that the step
  // takes the table rather than working out each pixel of a photograph.
  QImage many(4096, 64, QImage::Format_RGB888);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 4096; ++x)
      SetPixelColour(many, x, y,
                     y == 0  ? 0x808080
                     : y < 9 ? static_cast<int32_t>(random() & 0xFFFFFF)
                             : palette[(x + y) % 50]);
  ASSERT_TRUE(AdjustPixelsHls(many, -36.0f, 10.0f, 0, nullptr));
  const float steps[][3] = {{36.0f, 0, 0}, {-3.6f, 0, 0}, {0, 25.5f, 0}, {0, 0, -25.5f}, {180.0f, -10.0f, 30.0f}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]));
    EXPECT_EQ(HlsStepDifference(source, s), "");
  }
}

TEST(RasterPixels, SinglePixelsAgreeWithTheNeighbourRule) {
  // The rule one pixel at a time: the upper left neighbour decides.
  const auto reference = [](const QImage& source, QImage& target) {
    for (int y = 1; y <= source.height() - 2; ++y)
      for (int x = 1; x <= source.width() - 2; ++x) {
        const int32_t r = PixelColour(source, x - 1, y - 1);
        if (PixelColour(source, x, y) == r) continue;
        bool uniform = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && PixelColour(source, x + dx, y + dy) != r) uniform = false;
        if (uniform) SetPixelColour(target, x, y, r);
      }
  };
  EXPECT_GT(NeighbourPassAgainstItsRule(RemoveSinglePixelsInto, reference), 5)
      << "the fixture has single pixels where whole blocks are looked at";
}

TEST(RasterPixels, AreasToOutlinesAgreeWithTheNeighbourCount) {
  // The rule one pixel at a time: a pixel other than white turns white when
  // more than six of its eight neighbours have its colour and the four
  // direct ones among them, or all eight.
  const auto reference = [](const QImage& source, QImage& target) {
    for (int y = 1; y <= source.height() - 2; ++y)
      for (int x = 1; x <= source.width() - 2; ++x) {
        const int32_t c = PixelColour(source, x, y);
        if (c == 0xFFFFFF) continue;
        int direct = 0, same = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const bool equal = PixelColour(source, x + dx, y + dy) == c;
            same += equal;
            if (dx == 0 || dy == 0) direct += equal;
          }
        if ((same > 6 && direct == 4) || same == 8) SetPixelColour(target, x, y, 0xFFFFFF);
      }
  };
  // The tiles of four pixels with single pixels sprinkled in give pixels
  // with every number of equal corners.
  EXPECT_GT(NeighbourPassAgainstItsRule(AreasToOutlinesInto, reference), 5)
      << "the fixture has outlines where whole blocks are looked at";
}

TEST(RasterPixels, ThreadsGiveEveryPixelThatOneThreadGives) {
  // Rows that end inside a block of 16 pixels and padding at each row's end.
  const int w = 1031, h = 1000;
  ASSERT_GE(int64_t{w} * h, kThreadedPixels);
  using TOperation = std::function<bool(QImage&)>;
  const std::pair<const char*, TOperation> operations[] = {
      {"grey", [](QImage& p) { return GreyscalePixels(p, nullptr); }},
      {"invert", [](QImage& p) { return InvertPixels(p, nullptr); }},
      {"levels", [](QImage& p) { return ReduceColourLevelPixels(p, nullptr); }},
      {"mask -25.5", [](QImage& p) { return AdjustMaskPixels(p, -25.5f, nullptr); }},
      {"rgb by table",
       [](QImage& p) {
         return AdjustPixelsRgb(p, std::numeric_limits<float>::quiet_NaN(), 3, 0, nullptr);
       }},
      {"single pixels",
       [](QImage& p) {
         QImage target = p.copy();
         const bool done = RemoveSinglePixelsInto(p, target, nullptr);
         p = target;
         return done;
       }},
      {"outlines",
       [](QImage& p) {
         QImage target = p.copy();
         const bool done = AreasToOutlinesInto(p, target, nullptr);
         p = target;
         return done;
       }},
      {"hue", [](QImage& p) { return AdjustPixelsHls(p, 36.0f, 0, 0, nullptr); }},
      {"lightness", [](QImage& p) { return AdjustPixelsHls(p, 0, 25.5f, 0, nullptr); }},
      {"saturation", [](QImage& p) { return AdjustPixelsHls(p, 0, 0, -25.5f, nullptr); }},
  };
  // Bands and patches keep the colour steps on the threads to the end; on
  // the bands that turn into random colours, each pixel its own, after an
  // eighth of the rows the colour steps go on on one thread from there.
  QImage turning = Bands(w, h);
  const QImage random = Colours(w, h);
  for (int y = h / 8; y < h; ++y) std::copy_n(random.constScanLine(y), 3 * w, turning.scanLine(y));
  const std::pair<const char*, QImage> pictures[] = {
      {"bands", Bands(w, h)}, {"patches", Patches(w, h)}, {"turning random", turning}};
  std::vector<int> changed(std::size(operations));
  for (const auto& [pictureName, source] : pictures) {
    for (size_t k = 0; k < std::size(operations); ++k) {
      const auto& [name, operation] = operations[k];
      SCOPED_TRACE(std::string(pictureName) + " " + name);
      QImage one = source.copy();
      {
        TPixelThreadsScope threads(1);
        ASSERT_TRUE(operation(one));
      }
      QImage many = source.copy();
      {
        TPixelThreadsScope threads(8);
        ResetBandJobTimes();
        ASSERT_TRUE(operation(many));
        EXPECT_GT(BandJobTimes().calls, 0) << "the rows went to several threads";
      }
      EXPECT_EQ(FirstDifference(many, one), "");
      changed[k] += FirstDifference(one, source) != "";
    }
  }
  for (size_t k = 0; k < std::size(operations); ++k)
    EXPECT_GT(changed[k], 0) << operations[k].first << " changes no picture of the fixture";
}

TEST(RasterPixels, ColourResultsFoundByThreadsAreClearedForTheNextStep) {
  // A picture of few colours keeps its table for the next step, which must
  // find none of the results of the step before: each colour the threads
  // entered is cleared, whichever thread entered it.
  const int w = 1024, h = 1024;
  std::mt19937 random(5);
  std::vector<int32_t> palette(300);
  for (int32_t& c : palette) c = static_cast<int32_t>(random() & 0xFFFFFF);
  QImage source(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetPixelColour(source, x, y, palette[static_cast<size_t>((x / 32 + y / 32 * 7) % 300)]);
  TPixelThreadsScope threads(8);
  const float steps[][3] = {{36.0f, 0, 0}, {0, 25.5f, 0}, {-36.0f, 0, -25.5f}, {36.0f, 0, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]));
    QImage p = source.copy();
    ASSERT_TRUE(AdjustPixelsHls(p, s[0], s[1], s[2], nullptr));
    std::unordered_map<int32_t, int32_t> results;
    EXPECT_EQ(FirstDifference(p, PerPixel(source,
                                          [&](int32_t c) {
                                            auto [at, fresh] = results.try_emplace(c, c);
                                            if (fresh)
                                              AdjustColourHls(at->second, s[0], s[1], s[2]);
                                            return at->second;
                                          })),
              "");
  }
}
