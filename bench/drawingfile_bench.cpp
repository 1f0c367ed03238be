// Saving and opening a drawing of 1,000,000 mixed objects, each beside its
// baseline in the same run: writing the same number of bytes safely, as a
// save writes them (a temporary file, flushed, renamed, the folder flushed),
// and reading them into memory. Goals: saving within 3x and opening within 4x
// of the baselines, and opening holding no more than the file's size in extra
// memory beyond the drawing itself.
//
//   kelvora_bench --benchmark_filter=DrawingFile
//
// The counters: MB/s and objects/s each way; for opening also PeakExtraMB
// (the highest resident size during the load minus the resident size after
// it, the drawing included) beside FileMB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "state/layers.h"
#include "state/drawing.h"
#include "files/drawingfile.h"
#include "kernel/dimensions_store.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/spatialindex.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"
#include "platform/safefile.h"
#include "platform/system.h"

namespace {

constexpr int kObjects = 1000000;

std::string FilePath() { return platform::TempFolder() + "/kelvora_drawingfile_bench.krz"; }

// Lines (60 %), polygons of 8 points, arcs, Bézier curves, texts, dimensions
// (linear ones, leader dimensions and level marks) and groups of ten lines,
// spread over several layers, pens and colours.
void BuildDrawing() {
  InitObjectStore();
  ResetUndoState();
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  BeginUndoStep();
  int made = 0;
  auto stamp = [&] {
    StampNewObject(gObjectCount);
    ++made;
  };
  for (int i = 0; made < kObjects; ++i) {
    const double x = (i % 1000) * 0.4, y = (i / 1000) * 0.2;
    gCurrentColour = (i % 7) * 0x202020;
    gCurrentPen = static_cast<uint8_t>(1 + i % 3);
    gCurrentLayer = static_cast<uint8_t>(1 + (i / 50000) % 4);
    switch (i % 20) {
      case 12:
      case 13:
        gCurrentLineStyle = i % 40 == 12 ? -2 : 1;
        gPointCount = 8;
        for (int k = 1; k <= 8; ++k) {
          gPointX[k] = x + k % 3;
          gPointY[k] = y + k / 3;
        }
        AddPolygon(gCurrentColour), stamp();
        break;
      case 14:
      case 15:
        gCurrentLineStyle = 1;
        AddArc(gCurrentColour, x, y, 2, 1, 0, 270, 0), stamp();
        break;
      case 16:
        AddBezier(gCurrentColour, x, y, x + 1, y + 2, x + 3, y + 2, x + 4, y), stamp();
        break;
      case 17:
        AddText("Raum " + std::to_string(i), "Arial", x, y, 3.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0), stamp();
        break;
      case 18:
        gDimValueText.clear();  // measured, as drawn with the tool
        if (i / 20 % 3 == 1)  // a leader up to a horizontal shoulder
          AddDimension(7, 0, x, y, x + 5, y, x + 6, y - 2, x + 9, y - 2, 0, 0), stamp();
        else
          AddDimension(i / 20 % 3 == 0 ? 2 : 12, 0, x, y, x + 5, y, x, y - 1, x + 5, y - 1, 0, 0), stamp();
        break;
      case 19:
        if (made + 12 <= kObjects) {
          gSelectionMinX = x, gSelectionMinY = y, gSelectionMaxX = x + 10, gSelectionMaxY = y + 1;
          AddGroupBegin(), stamp();
          for (int k = 0; k < 10; ++k) AddLine(gCurrentColour, x + k, y, x + k + 1, y + 1), stamp();
          AddGroupEnd(), stamp();
          break;
        }
        [[fallthrough]];
      default:
        gCurrentLineStyle = 1 + i % 5;
        AddLine(gCurrentColour, x, y, x + 1, y + 0.5), stamp();
    }
  }
  gCurrentLayer = 1;
  for (int l = 1; l <= 4; ++l) gLayerNames[l] = "Ebene " + std::to_string(l);
}

bool gBuilt = false;
void EnsureDrawing() {
  if (gBuilt) return;
  BuildDrawing();
  gBuilt = true;
}

size_t FileSize() {
  std::ifstream f(FilePath(), std::ios::binary | std::ios::ate);
  return f ? static_cast<size_t>(f.tellg()) : 0;
}

void Rates(benchmark::State& state, size_t bytes) {
  state.counters["MB/s"] = benchmark::Counter(double(bytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["Objects/s"] = benchmark::Counter(double(kObjects) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
  state.counters["FileMB"] = double(bytes) / 1e6;
}

void Save(benchmark::State& state, uint8_t emergency) {
  EnsureDrawing();
  gSaveDialogFileName = FilePath();
  gEmergencySave = emergency;
  SaveDrawingFile();  // fonts, the spatial index and the stream's memory made before timing
  const int64_t builds = SpatialIndexBuilds();
  for (auto _ : state) benchmark::DoNotOptimize(SaveDrawingFile());
  gEmergencySave = 0;
  Rates(state, FileSize());
  // Nothing changed between the saves: the index stays as it was built.
  state.counters["index_builds"] = static_cast<double>(SpatialIndexBuilds() - builds);
}

// With --benchmark_repetitions the minimum beside the mean and the median.
double DrawingFileMin(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// A normal save renders the 168 x 168 preview of all objects; the emergency
// save writes the same file without it.
void BM_DrawingFileSave(benchmark::State& state) { Save(state, 0); }
BENCHMARK(BM_DrawingFileSave)->ComputeStatistics("min", DrawingFileMin)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_DrawingFileSaveWithoutPreview(benchmark::State& state) { Save(state, 1); }
BENCHMARK(BM_DrawingFileSaveWithoutPreview)
    ->ComputeStatistics("min", DrawingFileMin)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Baseline: the same number of bytes from memory (written once before the
// timing) to disk through the program's safe writer, as the save writes them.
void BM_DrawingFileBaselineSafeWrite(benchmark::State& state) {
  EnsureDrawing();
  gSaveDialogFileName = FilePath();
  SaveDrawingFile();
  const std::string bytes(FileSize(), 'x');
  const std::string path = FilePath() + ".baseline";
  platform::WriteFileSafely(path, std::string_view(bytes));  // the target exists, as the save's does
  for (auto _ : state) benchmark::DoNotOptimize(platform::WriteFileSafely(path, std::string_view(bytes)));
  std::remove(path.c_str());
  Rates(state, bytes.size());
}
BENCHMARK(BM_DrawingFileBaselineSafeWrite)
    ->ComputeStatistics("min", DrawingFileMin)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return 0;
}

void BM_DrawingFileOpen(benchmark::State& state) {
  EnsureDrawing();
  gSaveDialogFileName = FilePath();
  SaveDrawingFile();
  double peakExtra = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearDrawing();
    ClearUndoHistory();
    // Resets the peak resident size (VmHWM) to the current size.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    state.ResumeTiming();
    gAddingDrawing = 0;
    LoadDrawingFile(nullptr, FilePath());
    state.PauseTiming();
    peakExtra = std::max(peakExtra, double(StatusKb("VmHWM:") - StatusKb("VmRSS:")) / 1000.0);
    state.ResumeTiming();
  }
  Rates(state, FileSize());
  state.counters["PeakExtraMB"] = peakExtra;
  state.counters["LoadFailed"] = gLoadFailed;
  state.counters["ObjectsRead"] = gObjectCount;
}
BENCHMARK(BM_DrawingFileOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the file's bytes read (warm) into a buffer they were read into
// once before the timing, so that it measures the read alone.
void BM_DrawingFileBaselineReadIntoMemory(benchmark::State& state) {
  EnsureDrawing();
  gSaveDialogFileName = FilePath();
  SaveDrawingFile();
  const size_t size = FileSize();
  std::vector<char> bytes(size);
  auto read = [&] {
    FILE* f = std::fopen(FilePath().c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, size, f));
    std::fclose(f);
  };
  read();
  for (auto _ : state) read();
  Rates(state, size);
  std::remove(FilePath().c_str());
}
BENCHMARK(BM_DrawingFileBaselineReadIntoMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
