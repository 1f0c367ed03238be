/*
 * Times three in-place passes over one 10000 x 700 noisy RGB picture: THlsRows called on whole
 * rows, THlsRows called pixel by pixel, and a bare increment of every byte for comparison. The
 * picture is built once, and each benchmark changes only its own copy.
 */
#include <benchmark/benchmark.h>
#include <QImage>
#include <random>
#include "tools/hlsrows.h"
namespace {
QImage& Noisy() {
  static QImage photo;
  if (photo.isNull()) {
    const int w = 10000, h = 700;
    photo = QImage(w, h, QImage::Format_RGB888);
    std::mt19937 random(38);
    for (int y = 0; y < h; ++y) {
      uint8_t* row = photo.scanLine(y);
      for (int x = 0; x < w; ++x) {
        // Each gradient ends at 239 (9999 * 240 / 10000), so with noise of at most 15 the sum
        // stays within 254 and the cast never wraps.
        const int smooth[3] = {x * 240 / w, y * 240 / h, (x + y) * 240 / (w + h)};
        for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<uint8_t>(smooth[c] + random() % 16);
      }
    }
  }
  return photo;
}
void BM_TmpRowsVector(benchmark::State& state) {
  QImage src = Noisy();
  // The deep copy keeps the shared picture intact; passes after the first start from the previous
  // pass's output.
  QImage p = src.copy();
  const THlsRows rows(36.0f, 0, 0);
  for (auto _ : state) {
    for (int y = 0; y < p.height(); ++y) rows(p.bits() + y * p.bytesPerLine(), p.width());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * p.width() * p.height());
}
BENCHMARK(BM_TmpRowsVector)->Unit(benchmark::kMillisecond)->Repetitions(5);
void BM_TmpRowsScalar(benchmark::State& state) {
  QImage src = Noisy();
  QImage p = src.copy();
  const THlsRows rows(36.0f, 0, 0);
  for (auto _ : state) {
    for (int y = 0; y < p.height(); ++y) {
      uint8_t* r = p.bits() + y * p.bytesPerLine();
      for (int x = 0; x < p.width(); ++x) rows.Pixel(r + 3 * x);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * p.width() * p.height());
}
BENCHMARK(BM_TmpRowsScalar)->Unit(benchmark::kMillisecond)->Repetitions(5);
void BM_TmpPlain(benchmark::State& state) {
  QImage p = Noisy().copy();
  for (auto _ : state) {
    // Three bytes per pixel; 255 wraps to 0.
    for (int y = 0; y < p.height(); ++y) { uint8_t* r = p.bits() + y * p.bytesPerLine(); for (int x = 0; x < 3*p.width(); ++x) r[x] = uint8_t(r[x]+1);} 
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TmpPlain)->Unit(benchmark::kMillisecond)->Repetitions(5);
}
