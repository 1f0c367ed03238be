// Printing an A0 sheet with 100,000 mixed objects (lines, circles, filled and
// transparent polygons) into a PDF file: the raster method in 8 MByte bands
// and in one band, and the vector method; beside them the screen redraw of the
// same objects. At 600 dpi the A0 page is 19866 x 28087 pixels (2.2 GByte in
// one bitmap), more than the largest band setting takes at once: "one band"
// is that largest setting (bands of 341 MByte), against the bands of the
// smallest setting, the "8 MB" bands (11 MByte at this page width). The
// band_bytes counter gives the bitmap memory one band takes, bands how many
// the page needed.
//
//   kelvora_bench --benchmark_filter='Print|ScreenRedraw' --benchmark_repetitions=5
#include <QDir>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/undostate.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "render/arcs.h"
#include "render/areas.h"
#include "render/printing.h"
#include "render/renderer.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"

namespace {

constexpr int kObjects = 100000;
constexpr int kDpi = 600;

void Stamp() {
  SetCreatedStep(gObjectCount, 1);
  SetDeletedStep(gObjectCount, 0);
}

void Drawing() {
  static bool made = false;
  if (made) return;
  made = true;
  InitObjectStore();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;
  gZoom = 1.0;
  gCurrentUndoStep = 1;
  gCurrentLayer = gCurrentSubLayer = 1;
  for (auto& sub : gActiveSubLayer) sub = 1;
  gSheetLeft = gSheetTop = 0;
  gSheetWidth = 1189;
  gSheetHeight = 841;
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> px(10, 1179), py(10, 831), len(1, 20), angle(0, 2 * M_PI);
  std::uniform_int_distribution<int> pick(0, 99), pen(1, 5);
  for (int i = 0; i < kObjects; ++i) {
    const double x = px(rng), y = py(rng), l = len(rng), a = angle(rng);
    const int p = pick(rng);
    gCurrentPen = static_cast<uint8_t>(pen(rng));
    if (p < 70) {
      gCurrentLineStyle = 1;
      AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
    } else if (p < 85) {
      gCurrentLineStyle = 1;
      AddArc(0, x, y, l / 2, l / 2, 0, 360, 0);
    } else {
      gCurrentLineStyle = -1;
      gPointCount = 4;
      const double xs[] = {x, x + l, x + l, x}, ys[] = {y, y, y + l / 2, y + l / 2};
      for (int k = 0; k < 4; ++k) gPointX[k + 1] = xs[k], gPointY[k + 1] = ys[k];
      AddPolygon(0x0000FF);
    }
    Stamp();
    if (p >= 97) SetTransparency(gObjectCount, 128);
  }
  gCurrentLineStyle = 1;
}

void UsePdfPrinter() {
  auto printer = std::make_unique<platform::Printer>();
  printer->SetPdfFile(QDir::temp().filePath("kelvora_print_bench.pdf").toStdString());
  printer->SetPaperSize(841, 1189);
  printer->SetMargins(0);
  printer->SetResolution(kDpi);
  platform::SetProgramPrinter(std::move(printer));
}

void RunPrint(benchmark::State& state, int method, int bandSize) {
  Drawing();
  UsePdfPrinter();
  platform::ScriptedResponder answers;  // every other question answered Yes
  gPrintMethod = method;
  gPrintBandSize = bandSize;
  gSheetBorderShown = 1;
  for (auto _ : state) {
    // The drawing holds transparent fills: the vector method asks whether to
    // rasterise in the program instead, and stays the vector method on No.
    if (method == 1) answers.Answer(platform::MsgResult::No);
    PrintDrawing(1, 1);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["band_bytes"] = static_cast<double>(gPrintBandBytes);
  state.counters["bands"] = static_cast<double>(gPrintBandCount);
  platform::SetProgramPrinter(nullptr);
}

void BM_PrintRasterBands8MB(benchmark::State& state) { RunPrint(state, 2, 2); }
void BM_PrintRasterOneBand(benchmark::State& state) { RunPrint(state, 2, 0); }
void BM_PrintVector(benchmark::State& state) { RunPrint(state, 1, 1); }
// The same objects redrawn on a screen bitmap showing the whole sheet.
void BM_ScreenRedrawSameObjects(benchmark::State& state) {
  Drawing();
  QImage bitmap(1920, 1080, QImage::Format_RGB32);
  const double upp = 1189.0 / 1920 * 1.05;
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    platform::Canvas canvas(bitmap);
    gOffscreenCanvas = &canvas;
    DrawObjects(canvas, 0, gObjectCount, 0, 0, 1920, 1080, 0, 0, 1920, 1080, upp, 1);
    gOffscreenCanvas = nullptr;
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

}  // namespace

BENCHMARK(BM_PrintRasterBands8MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrintRasterOneBand)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrintVector)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScreenRedrawSameObjects)->Unit(benchmark::kMillisecond)->Iterations(3);
