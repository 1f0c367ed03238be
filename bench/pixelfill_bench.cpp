// The pixel pass of the pixel-based area fill: a drawing area of 3840 x 2160
// pixels at double resolution (a work bitmap of 7680 x 4320), a closed
// rectangle one pixel inside its edges and a click inside it, so that nearly
// every pixel is filled and cut out. A quarter of the area (1920 x 1080 at
// double resolution) shows whether the time grows linearly with the pixels.
// The render of the drawing and the PNG encoding of the result are not part
// of the pass.
#include <QImage>
#include <benchmark/benchmark.h>

#include "editing/pixelfill.h"

namespace {

QImage WorkBitmap(int width, int height) {
  QImage work(width, height, QImage::Format_RGB32);
  work.fill(Qt::white);
  const QRgb black = qRgb(0, 0, 0);
  for (int x = 1; x < width - 1; ++x) {
    work.setPixel(x, 1, black);
    work.setPixel(x, height - 2, black);
  }
  for (int y = 1; y < height - 1; ++y) {
    work.setPixel(1, y, black);
    work.setPixel(width - 2, y, black);
  }
  return work;
}

void BM_PixelFillPass(benchmark::State& state) {
  const int k = 2;
  const int width = static_cast<int>(state.range(0)) * k, height = static_cast<int>(state.range(1)) * k;
  const QImage work = WorkBitmap(width, height);
  for (auto _ : state) {
    TPixelFillCut cut;
    const bool found = CutOutPixelFill(work, width / 2, height / 2, qRgb(0, 128, 255), cut);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(cut.Picture.constBits());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(width) * height);
}

}  // namespace

BENCHMARK(BM_PixelFillPass)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
