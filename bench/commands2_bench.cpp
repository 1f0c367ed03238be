// Multiple copies from the edit menu and the filling of the catalogues.
//
// The copies: a 99 x 99 matrix of 10 selected lines (99,990 new objects) and
// 719 radial and rotated copies of 10 lines, each in a drawing of 100,000
// lines. Their time should follow the objects made, not the table size
// times the copies (the rotated copies still turn through the kernel's
// selection walk, once per copy).
//
// The catalogues: listing a folder of 500 symbol files (headers only, the
// previews are decoded as their entries are drawn: the first ten are decoded
// here too) and one of 300 texture pictures (sizes from their headers).
//
//   kelvora_bench --benchmark_filter=Commands
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>

#include "commands/catalogues.h"
#include "commands/multicopy.h"
#include "kernel/editing.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/view.h"
#include "tools/areatool.h"

namespace {

void PrepareDrawing(int32_t objects, int32_t selected) {
  ClearDrawing();
  ResetUndoState();
  ResetTransformState();
  gZoom = 1.0;
  gViewOriginX = 0;
  gViewOriginY = 0;
  gDrawingMode = 100;
  gCurrentLineStyle = 1;
  gMoveLayerMode = 0;
  BeginUndoStep();
  const int32_t every = objects / selected;
  for (int32_t i = 0; i < objects; ++i) {
    AddLine(0, i % 1000, i / 1000, i % 1000 + 1, i / 1000);
    StampNewObject(gObjectCount);
    if (i % every == 0) gSelected[gObjectCount] = 1;
  }
  gSelectionPresent = 1;
}

void BM_CommandsMatrix99(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PrepareDrawing(100000, 10);
    state.ResumeTiming();
    MatrixCopyCommand({99, 99, 5.0, 5.0});
    benchmark::DoNotOptimize(gObjectCount);
  }
  state.counters["made"] = gObjectCount - 100000;
  ClearDrawing();
}
BENCHMARK(BM_CommandsMatrix99)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CommandsRadial719(benchmark::State& state) {
  const bool rotation = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    PrepareDrawing(100000, 10);
    state.ResumeTiming();
    RadialCopyCommand({719, 0.5, 2}, rotation);
    benchmark::DoNotOptimize(gObjectCount);
  }
  state.counters["made"] = gObjectCount - 100000;
  ClearDrawing();
}
BENCHMARK(BM_CommandsRadial719)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

QByteArray PreviewBmp() {
  QImage image(64, 64, QImage::Format_RGB888);
  image.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

void BM_CommandsSymbolCatalogue500(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray bmp = PreviewBmp();
  for (int k = 0; k < 500; ++k) {
    QFile f(dir.filePath(QString("Symbol%1.KRS").arg(k, 3, 10, QChar('0'))));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray("\x0dKelvora650Sym", 14));
    const uint32_t n = static_cast<uint32_t>(bmp.size());
    f.write(reinterpret_cast<const char*>(&n), 4);
    f.write(bmp);
    f.write(QByteArray(200, '\0'));
  }
  for (auto _ : state) {
    const auto entries = ListSymbolCatalogue(dir.path().toStdString());
    for (int k = 0; k < 10; ++k) benchmark::DoNotOptimize(SymbolPreview(entries[static_cast<std::size_t>(k)].path));
    benchmark::DoNotOptimize(entries.size());
  }
}
BENCHMARK(BM_CommandsSymbolCatalogue500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CommandsTextureCatalogue300(benchmark::State& state) {
  QTemporaryDir dir;
  QImage image(256, 256, QImage::Format_RGB32);
  image.fill(Qt::darkRed);
  for (int k = 0; k < 300; ++k) image.save(dir.filePath(QString("Textur%1.png").arg(k, 3, 10, QChar('0'))));
  for (auto _ : state) {
    FillTextureCatalogue(dir.path().toStdString());
    benchmark::DoNotOptimize(gTextureCatalogue.size());
  }
  gTextureCatalogue.clear();
}
BENCHMARK(BM_CommandsTextureCatalogue300)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
