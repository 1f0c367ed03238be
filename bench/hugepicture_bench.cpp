// A 300-megapixel PNG (20000 x 15000, a scan: white with lines and dense
// blocks as drawings and lettering are, no transparency) placed through the
// picture import command of the main window, the drawing saved, and opened
// again up to its first view of the whole picture. Each step with its
// baseline: the PNG file decoded alone, the drawing's bytes written, the
// drawing's bytes read. Memory: the most the process held during the step
// (its peak resident set, reset before the step) and what it holds after it.
// One run of each step: the picture takes gigabytes, so run it alone and one
// at a time:
//
//   kelvora_bench --benchmark_filter=HugePicture
//
// The steps run in their order (placing, saving, reopening); each needs the
// one before it.
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "commands/opendrawing.h"
#include "files/drawingfile.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "mainwindow/Fenster_Unit.h"
#include "platform/filedialog.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "platform/pngbands.h"
#include "state/files.h"
#include "state/view.h"

namespace {

constexpr int kHugeWidth = 20000, kHugeHeight = 15000;

struct THugeBench {
  QTemporaryDir dir;
  platform::ScriptedResponder messages;
  TFenster* window = nullptr;
  std::string picture, drawing;
};

// Starts a new peak of the resident set.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void HugeMemory(benchmark::State& state) {
  state.counters["peak_MB"] = ResidentMegabytes("VmHWM:");
  state.counters["after_MB"] = ResidentMegabytes("VmRSS:");
}

THugeBench& HugeBench() {
  static THugeBench* b = [] {
    auto* s = new THugeBench;
    UseBenchProgramFolder(s->dir);
    s->picture = s->dir.path().toStdString() + "/plan.png";
    s->drawing = s->dir.path().toStdString() + "/plan.krz";
    {
      QImage scan(kHugeWidth, kHugeHeight, QImage::Format_RGB888);
      scan.fill(Qt::white);
      for (int y = 0; y < kHugeHeight; ++y) {
        uint8_t* row = scan.scanLine(y);
        for (int x = 0; x < kHugeWidth; ++x) {
          const bool line = x % 400 < 5 || y % 300 < 4;
          const bool block = (x / 1000 + y / 1000) % 7 == 0 && (x * 7 + y * 3) % 11 < 4;
          if (line || block) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<uint8_t>(line ? 30 : 90);
        }
      }
      // Any PNG writer's data; these are written fastest.
      const std::string png = platform::EncodeBandedPng(scan);
      std::ofstream(s->picture, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
    }
    s->window = new TFenster;
    s->window->Zeichenflaeche()->resize(1280, 800);
    return s;
  }();
  return *b;
}

void FreshHugeDrawing() {
  InitObjectStore();
  ResetUndoState();
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
}

// The view of the whole picture, drawn.
double DrawWholeHugePicture() {
  QImage view(1280, 800, QImage::Format_RGB32);
  double c[6];
  GetRasterPlacement(1, c[0], c[1], c[2], c[3], c[4], c[5]);
  const double unitsPerPixel = std::max((c[2] - c[0]) / 1200, (c[5] - c[1]) / 760);
  view.fill(Qt::white);
  DrawView(view, static_cast<int32_t>(c[0] - 40 * unitsPerPixel), static_cast<int32_t>(c[1] - 20 * unitsPerPixel),
           unitsPerPixel);
  return InkPerMille(view);
}

void HugeOnce(benchmark::internal::Benchmark* bm) {
  bm->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);
}

void BM_HugePicture_PlaceBaselineDecode(benchmark::State& state) {
  THugeBench& b = HugeBench();
  FreshHugeDrawing();
  ResetPeak();
  for (auto _ : state) benchmark::DoNotOptimize(platform::ReadPictureFile(b.picture).picture.width());
  HugeMemory(state);
}
BENCHMARK(BM_HugePicture_PlaceBaselineDecode)->Apply(HugeOnce);

void BM_HugePicture_Place(benchmark::State& state) {
  THugeBench& b = HugeBench();
  SetKernelHost(b.window);
  FreshHugeDrawing();
  ResetPeak();
  for (auto _ : state) {
    platform::SetFileDialogResponder([&](const platform::FileDialogRequest&, std::string& chosen) {
      chosen = b.picture;
      return true;
    });
    b.window->RunMenuItem("Bitmap2");
    platform::SetFileDialogResponder({});
  }
  HugeMemory(state);
  state.counters["objects"] = gObjectCount;
  state.counters["messages"] = static_cast<double>(b.messages.Texts().size());
  SetKernelHost(nullptr);
}
BENCHMARK(BM_HugePicture_Place)->Apply(HugeOnce);

void BM_HugePicture_Save(benchmark::State& state) {
  THugeBench& b = HugeBench();
  SetKernelHost(b.window);
  ResetPeak();
  bool saved = false;
  for (auto _ : state) {
    gSaveDialogFileName = b.drawing;
    saved = SaveDrawingFile();
  }
  HugeMemory(state);
  state.counters["saved"] = saved;
  std::ifstream f(b.drawing, std::ios::binary | std::ios::ate);
  state.counters["FileMB"] = static_cast<double>(f.tellg()) / 1e6;
  SetKernelHost(nullptr);
}
BENCHMARK(BM_HugePicture_Save)->Apply(HugeOnce);

// Baseline: bytes of the drawing's size written to a file.
void BM_HugePicture_SaveBaselineWrite(benchmark::State& state) {
  THugeBench& b = HugeBench();
  std::ifstream in(b.drawing, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string copy = b.drawing + ".copy";
  ResetPeak();
  for (auto _ : state) std::ofstream(copy, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  HugeMemory(state);
  std::remove(copy.c_str());
}
BENCHMARK(BM_HugePicture_SaveBaselineWrite)->Apply(HugeOnce);

void BM_HugePicture_Reopen(benchmark::State& state) {
  THugeBench& b = HugeBench();
  SetKernelHost(b.window);
  FreshHugeDrawing();
  b.messages.Clear();
  ResetPeak();
  double ink = 0;
  for (auto _ : state) {
    OpenDrawingByExtension(b.drawing);
    ink = DrawWholeHugePicture();
  }
  HugeMemory(state);
  state.counters["objects"] = gObjectCount;
  state.counters["messages"] = static_cast<double>(b.messages.Texts().size());
  state.counters["has_mask"] = gObjectCount == 1 && HasRasterMask(1);
  state.counters["ink_permille"] = ink;
  SetKernelHost(nullptr);
}
BENCHMARK(BM_HugePicture_Reopen)->Apply(HugeOnce);

// Baseline: the drawing's bytes read.
void BM_HugePicture_ReopenBaselineRead(benchmark::State& state) {
  THugeBench& b = HugeBench();
  ResetPeak();
  for (auto _ : state) {
    std::ifstream in(b.drawing, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes.data());
  }
  HugeMemory(state);
}
BENCHMARK(BM_HugePicture_ReopenBaselineRead)->Apply(HugeOnce);

}  // namespace
