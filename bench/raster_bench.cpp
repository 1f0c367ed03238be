// The raster operations on a 10000 x 7000 picture (and a quarter of it),
// against one plain pass over the same bytes; and the vectoriser on an A4
// scan at 300 dpi (2480 x 3508) of a line drawing of 100,000 short strokes:
// the line tracer, then the eight merge passes (indexed by colour and cell).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "render/bandthreads.h"
#include "tools/coloradjust.h"
#include "tools/pixelthreads.h"
#include "tools/pixelvectors.h"
#include "tools/rasterops.h"
#include "tools/vectoriser.h"

namespace {

QImage Photo(int w, int h) {
  QImage p(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = p.scanLine(y);
    for (int x = 0; x < 3 * w; ++x) row[x] = static_cast<uint8_t>((x * 7 + y * 13) >> 2);
  }
  return p;
}

// The picture a benchmark works on: each run starts from the photo (copied
// into the same buffer before timing), not from what the benchmark before it
// left; a picture turned grey would make the colour steps look cheap.
QImage& Shared(int w, int h) {
  static QImage photo;
  static QImage picture;
  if (photo.width() != w || photo.height() != h) {
    photo = Photo(w, h);
    picture = photo.copy();
  }
  for (int y = 0; y < h; ++y) std::memcpy(picture.scanLine(y), photo.constScanLine(y), 3 * static_cast<size_t>(w));
  return picture;
}

// A picture of many colours as a photograph has them: smooth changes with
// a little noise in every channel, so that hardly two neighbours are equal
// and millions of colours occur (the photo above has 768 and no runs).
QImage& SharedNoisy(int w, int h) {
  static QImage photo;
  static QImage picture;
  if (photo.width() != w || photo.height() != h) {
    photo = QImage(w, h, QImage::Format_RGB888);
    std::mt19937 random(38);
    for (int y = 0; y < h; ++y) {
      uint8_t* row = photo.scanLine(y);
      for (int x = 0; x < w; ++x) {
        const int smooth[3] = {x * 240 / w, y * 240 / h, (x + y) * 240 / (w + h)};
        for (int c = 0; c < 3; ++c)
          row[3 * x + c] = static_cast<uint8_t>(smooth[c] + random() % 16);
      }
    }
    picture = photo.copy();
  }
  for (int y = 0; y < h; ++y)
    std::memcpy(picture.scanLine(y), photo.constScanLine(y), 3 * static_cast<size_t>(w));
  return picture;
}

// Width, height and threads (gPixelThreads): each operation on one thread
// and on eight. Threads make CPU time meaningless: the figures are wall time.
void Timing(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->Iterations(3)
      ->UseRealTime()
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

void Args(benchmark::internal::Benchmark* b) {
  b->Args({10000, 7000, 1})->Args({10000, 7000, 8})->Args({2500, 1750, 8})->Apply(Timing);
}

// The picture of a benchmark, its operations on state.range(2) threads.
QImage& Picture(benchmark::State& state) {
  gPixelThreads = static_cast<int32_t>(state.range(2));
  return Shared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// Every byte of rows from..to-1 of a picture with rows of rowBytes bytes at
// bits one more.
void PlainRows(uint8_t* bits, qsizetype stride, int rowBytes, int from, int to) {
  for (int y = from; y < to; ++y) {
    uint8_t* row = bits + y * stride;
    for (int x = 0; x < rowBytes; ++x) row[x] = static_cast<uint8_t>(row[x] + 1);
  }
}

// The floor: every byte read and written once. The row length is taken
// once, so the compiler may treat the row as plain bytes (a width read on
// every step through a byte pointer cannot be kept in a register).
void BM_PlainPass(benchmark::State& state) {
  QImage& p = Shared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  uint8_t* bits = p.bits();
  for (auto _ : state) {
    PlainRows(bits, p.bytesPerLine(), 3 * p.width(), 0, p.height());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainPass)->Args({10000, 7000, 1})->Args({2500, 1750, 1})->Apply(Timing);

// The same pass with the rows cut into one contiguous chunk a thread, all
// started at once on the band threads the operations use.
void BM_PlainPassThreads(benchmark::State& state) {
  QImage& p = Shared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int threads = static_cast<int>(state.range(2)), rows = p.height();
  uint8_t* bits = p.bits();
  for (auto _ : state) {
    RunBandJobs(threads, [&](int t) {
      PlainRows(bits, p.bytesPerLine(), 3 * p.width(), rows * t / threads,
                rows * (t + 1) / threads);
    });
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainPassThreads)->Args({10000, 7000, 8})->Args({2500, 1750, 8})->Apply(Timing);

void BM_Greyscale(benchmark::State& state) {
  QImage& p = Picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(GreyscalePixels(p, nullptr));
}
BENCHMARK(BM_Greyscale)->Apply(Args);

void BM_Invert(benchmark::State& state) {
  QImage& p = Picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(InvertPixels(p, nullptr));
}
BENCHMARK(BM_Invert)->Apply(Args);

void BM_ColourLevels(benchmark::State& state) {
  QImage& p = Picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(ReduceColourLevelPixels(p, nullptr));
}
BENCHMARK(BM_ColourLevels)->Apply(Args);

void BM_AlphaStep(benchmark::State& state) {
  QImage& p = Picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(AdjustMaskPixels(p, -25.5f, nullptr));
}
BENCHMARK(BM_AlphaStep)->Apply(Args);

void BM_RemoveSinglePixels(benchmark::State& state) {
  QImage& p = Picture(state);
  QImage target = p.copy();
  for (auto _ : state) benchmark::DoNotOptimize(RemoveSinglePixelsInto(p, target, nullptr));
}
BENCHMARK(BM_RemoveSinglePixels)->Apply(Args);

void BM_AreasToOutlines(benchmark::State& state) {
  QImage& p = Picture(state);
  QImage target = p.copy();
  for (auto _ : state) benchmark::DoNotOptimize(AreasToOutlinesInto(p, target, nullptr));
}
BENCHMARK(BM_AreasToOutlines)->Apply(Args);

void BM_RgbStep(benchmark::State& state) {
  QImage& p = Picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(AdjustPixelsRgb(p, 2.55f, 0, 0, nullptr));
}
BENCHMARK(BM_RgbStep)->Apply(Args);

// Hue, lightness and saturation steps go through the same conversion of
// each colour; "Farbton", "Helligkeit" and "Reinheit" "+10%".
void HlsStep(benchmark::State& state, float hue, float lightness, float saturation) {
  QImage& p = Picture(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(AdjustPixelsHls(p, hue, lightness, saturation, nullptr));
}

void BM_HueStep(benchmark::State& state) { HlsStep(state, 36.0f, 0, 0); }
BENCHMARK(BM_HueStep)->Apply(Args);

void BM_LightnessStep(benchmark::State& state) { HlsStep(state, 0, 25.5f, 0); }
BENCHMARK(BM_LightnessStep)->Apply(Args);

void BM_SaturationStep(benchmark::State& state) { HlsStep(state, 0, 0, 25.5f); }
BENCHMARK(BM_SaturationStep)->Apply(Args);

void BM_HueStepManyColours(benchmark::State& state) {
  gPixelThreads = static_cast<int32_t>(state.range(2));
  QImage& p = SharedNoisy(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(AdjustPixelsHls(p, 36.0f, 0, 0, nullptr));
}
BENCHMARK(BM_HueStepManyColours)->Apply(Args);

// An A4 page at 300 dpi with short black strokes in every direction.
QImage LineDrawing(int strokes) {
  QImage page(2480, 3508, QImage::Format_RGB32);
  page.fill(Qt::white);
  std::mt19937 random(38);
  std::uniform_int_distribution<int> x(0, 2479), y(0, 3507), d(-30, 30);
  QPainter painter(&page);
  painter.setPen(QPen(Qt::black, 1));
  for (int k = 0; k < strokes; ++k) {
    const int x1 = x(random), y1 = y(random);
    painter.drawLine(x1, y1, x1 + d(random), y1 + d(random));
  }
  painter.end();
  return page.convertToFormat(QImage::Format_RGB888);
}

void BM_VectoriseA4(benchmark::State& state) {
  static const QImage page = LineDrawing(100000);
  for (auto _ : state) {
    TraceImageRuns(page);
    state.counters["runs"] = static_cast<double>(gPixelVectors.size());
    MergePixelVectors();
    state.counters["merged"] = gMergedVectorCount;
    ClearPixelVectors();
  }
}
BENCHMARK(BM_VectoriseA4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
