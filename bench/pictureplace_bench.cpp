// Placing a 45-megapixel photo (8256 x 5504, a JPEG of gradients with
// noise in every channel, as a camera's pictures have it: hardly two
// neighbours alike) through the picture import command of the main window,
// from the chosen file to the picture drawn and selected on the screen; and
// opening a drawing that holds it, up to its first view of the whole picture. Each beside its
// baseline: the JPEG decoded alone, and the drawing file's bytes read.
// The goal for both: 2 s. Then the picture commands on the placed photo,
// each from the menu item (or the image tool's click) to the picture stored
// with its undo step and drawn; the goal: 2 s each.
//
//   kelvora_bench --benchmark_filter=PlacePicture
//   kelvora_bench --benchmark_filter=PictureCommand
//
// Resident memory after twelve picture commands, each kept for undo:
//
//   kelvora_bench --benchmark_filter=PictureCommandsMemory
//
// Wall time (the picture data are written and read on several threads);
// five runs each, of which min and median count. One run of each is made
// before timing, so that the memory of the pictures has been touched once.
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "commands/opendrawing.h"
#include "files/drawingfile.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "mainwindow/Fenster_Unit.h"
#include "platform/filedialog.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/drawingmodes.h"
#include "state/layers.h"
#include "state/files.h"
#include "state/view.h"
#include "tools/imagetool.h"

namespace {

constexpr int kPhotoWidth = 8256, kPhotoHeight = 5504;

struct TPictureBench {
  QTemporaryDir dir;
  platform::ScriptedResponder messages;
  TFenster* window = nullptr;
  std::string photo, drawing;
};

// The photo file, the drawing that holds it and the main window, made once.
TPictureBench& Bench() {
  static TPictureBench* b = [] {
    auto* s = new TPictureBench;
    UseBenchProgramFolder(s->dir);
    s->photo = s->dir.path().toStdString() + "/photo.jpg";
    s->drawing = s->dir.path().toStdString() + "/photo.krz";
    QImage photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB888);
    std::mt19937 random(45);
    for (int y = 0; y < kPhotoHeight; ++y) {
      uint8_t* row = photo.scanLine(y);
      for (int x = 0; x < kPhotoWidth; ++x) {
        const int smooth[3] = {x * 240 / kPhotoWidth, y * 240 / kPhotoHeight,
                               (x + y) * 240 / (kPhotoWidth + kPhotoHeight)};
        for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<uint8_t>(smooth[c] + random() % 16);
      }
    }
    QImageWriter writer(QString::fromStdString(s->photo), "jpeg");
    writer.setQuality(90);
    if (!writer.write(photo)) std::fprintf(stderr, "photo not written\n");
    s->window = new TFenster;
    s->window->Zeichenflaeche()->resize(1280, 800);
    gShowBitmaps = 1;  // "Sichtbare Elemente" > "B&itmaps": the pictures are drawn
    return s;
  }();
  return *b;
}

void ResetPictureDrawing() {
  InitObjectStore();
  ResetUndoState();
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
}

// The picture placed as the user places it: the command, the file dialog
// answered with the photo.
void PlacePhoto(TPictureBench& b) {
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest&, std::string& chosen) {
    chosen = b.photo;
    return true;
  });
  b.window->RunMenuItem("Bitmap2");
  platform::SetFileDialogResponder({});
}

void Runs(benchmark::internal::Benchmark* bm) {
  bm->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_PlacePicture(benchmark::State& state) {
  TPictureBench& b = Bench();
  SetKernelHost(b.window);
  ResetPictureDrawing();
  PlacePhoto(b);
  for (auto _ : state) {
    state.PauseTiming();
    ResetPictureDrawing();
    state.ResumeTiming();
    PlacePhoto(b);
  }
  state.counters["objects"] = gObjectCount;
  SetKernelHost(nullptr);
}
BENCHMARK(BM_PlacePicture)->Apply(Runs);

// Baseline: the photo file read and decoded.
void BM_PlacePictureBaselineDecode(benchmark::State& state) {
  TPictureBench& b = Bench();
  benchmark::DoNotOptimize(platform::ReadPictureFile(b.photo).picture.width());
  for (auto _ : state) benchmark::DoNotOptimize(platform::ReadPictureFile(b.photo).picture.width());
}
BENCHMARK(BM_PlacePictureBaselineDecode)->Apply(Runs);

// The drawing with the placed photo, saved once.
void SaveDrawingWithPhoto(TPictureBench& b) {
  static bool saved = false;
  if (saved) return;
  ResetPictureDrawing();
  PlacePhoto(b);
  gSaveDialogFileName = b.drawing;
  saved = SaveDrawingFile();
}

void BM_PlacePictureReopen(benchmark::State& state) {
  TPictureBench& b = Bench();
  SetKernelHost(b.window);
  SaveDrawingWithPhoto(b);
  QImage view(1280, 800, QImage::Format_RGB32);
  const auto open = [&] {
    OpenDrawingByExtension(b.drawing);
    // The view that shows the whole picture, drawn.
    double c[6];
    GetRasterPlacement(1, c[0], c[1], c[2], c[3], c[4], c[5]);
    const double unitsPerPixel = std::max((c[2] - c[0]) / 1200, (c[5] - c[1]) / 760);
    view.fill(Qt::white);
    DrawView(view, static_cast<int32_t>(c[0] - 40 * unitsPerPixel),
             static_cast<int32_t>(c[1] - 20 * unitsPerPixel), unitsPerPixel);
  };
  ResetPictureDrawing();
  open();
  for (auto _ : state) {
    state.PauseTiming();
    ResetPictureDrawing();
    state.ResumeTiming();
    open();
  }
  state.counters["objects"] = gObjectCount;
  // 1 when the first view drew the picture (it was decoded for it).
  state.counters["drawn"] = gObjectCount == 1 ? gRasterPool[gRecordIndex[1]].DecodedValid : 0;
  state.counters["ink_permille"] = InkPerMille(view);
  SetKernelHost(nullptr);
}
BENCHMARK(BM_PlacePictureReopen)->Apply(Runs);

// Baseline: the drawing file's bytes read into a buffer they were read into before.
void BM_PlacePictureReopenBaselineRead(benchmark::State& state) {
  TPictureBench& b = Bench();
  SetKernelHost(b.window);
  SaveDrawingWithPhoto(b);
  SetKernelHost(nullptr);
  std::vector<char> bytes;
  const auto read = [&] {
    FILE* f = std::fopen(b.drawing.c_str(), "rb");
    if (!f) return;
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  };
  read();
  for (auto _ : state) read();
  state.counters["FileMB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_PlacePictureReopenBaselineRead)->Apply(Runs);

// The picture commands as the user gives them: a menu item of "B&itmaps"
// or "Farben bearbeiten" with the photo selected, or a click of an image tool.
struct TPictureCommand {
  const char* caption;
  const char* menuItem;  // null: a click of the image tool in `mode`
  uint16_t mode;
};
constexpr TPictureCommand kPictureCommands[] = {
    {"Umwandeln in Graustufen", "UmwandelninGraustufen1", 0},
    {"Farben invertieren", "Invertieren1", 0},
    {"Farbanzahl reduzieren", "Stufenreduzieren1", 0},
    {"Alphatransparenz +10%", "N1014", 0},
    {"Weicher Rand Mittel", "Mittel1", 0},
    {"Flaechen in Umrisse umwandeln", "Aushhlen1", 0},
    {"Einzelpixel entfernen", "Filtern1", 0},
    {"Aufloesung 50%", "N501", 0},
    {"Farbton +10%", "N105", 0},
    {"Bitmapinhalt horizontal spiegeln", nullptr, kModeImageMirrorX},
    {"Bitmapinhalt vertikal spiegeln", nullptr, kModeImageMirrorY},
};

void RunPictureCommand(TPictureBench& b, const TPictureCommand& c) {
  if (c.menuItem) {
    b.window->RunMenuItem(c.menuItem);
    return;
  }
  // A click on the middle of the picture (in view: see ShowWholePicture).
  double p[6];
  GetRasterPlacement(1, p[0], p[1], p[2], p[3], p[4], p[5]);
  gDrawingMode = c.mode;
  ImageToolMouseDown(nullptr, static_cast<int>(((p[2] + p[4]) / 2 - gViewOriginX) / gZoom),
                     static_cast<int>(((p[3] + p[5]) / 2 - gViewOriginY) / gZoom));
  gDrawingMode = kModeSelect;
}

// The view that shows the whole picture in the drawing area (1280 x 800
// pixels), drawn, as the user sees it before clicking it with an image tool;
// the picture's layer and sub-layer are the current and active ones, as
// after placing it, and the tools reach the active sub-layer (the program's
// default, which the benchmark's empty settings turn off).
void ShowWholePicture(TPictureBench& b) {
  gCurrentLayer = static_cast<uint8_t>(GetLayer(1));
  gCurrentSubLayer = static_cast<uint8_t>(GetSubLayer(1));
  gActiveSubLayer[gCurrentLayer] = gCurrentSubLayer;
  gSelectScopeActiveSubLayer = 1;
  double p[6];
  GetRasterPlacement(1, p[0], p[1], p[2], p[3], p[4], p[5]);
  gZoom = std::max((p[2] - p[0]) / 1200, (p[5] - p[1]) / 760);
  gViewOriginX = p[0] - 40 * gZoom;
  gViewOriginY = p[1] - 20 * gZoom;
  b.window->Figurzeichnen();
}

void BM_PictureCommand(benchmark::State& state) {
  TPictureBench& b = Bench();
  SetKernelHost(b.window);
  const TPictureCommand& c = kPictureCommands[state.range(0)];
  state.SetLabel(c.caption);
  const auto fresh = [&] {
    ResetPictureDrawing();
    PlacePhoto(b);  // placed and selected
    if (!c.menuItem) ShowWholePicture(b);
  };
  fresh();
  RunPictureCommand(b, c);  // once before timing
  for (auto _ : state) {
    state.PauseTiming();
    fresh();
    state.ResumeTiming();
    RunPictureCommand(b, c);
  }
  // The steps after placing: 1 when the command stored its picture as one.
  state.counters["steps"] = gCurrentUndoStep - 1;
  SetKernelHost(nullptr);
}
BENCHMARK(BM_PictureCommand)
    ->DenseRange(0, static_cast<int>(std::size(kPictureCommands)) - 1)
    ->Apply(Runs);

// Megabytes of the stored data and of the decoded pictures and masks of
// every raster entry of the table, hidden ones (kept for undo) included.
void PictureTableMemory(double& stored, double& decoded) {
  stored = decoded = 0;
  for (int32_t i = 1; i <= gObjectTotal; ++i) {
    if (gObjectKind[i] != kKindRaster && gObjectKind[i] != kKindFill) continue;
    const TRasterRecord& r = gRasterPool[gRecordIndex[i]];
    stored += static_cast<double>(r.Image.size() + r.Mask.size());
    if (r.Decoded) decoded += static_cast<double>(r.Decoded->sizeInBytes());
    if (r.DecodedMask) decoded += static_cast<double>(r.DecodedMask->sizeInBytes());
  }
  stored /= 1024.0 * 1024.0;
  decoded /= 1024.0 * 1024.0;
}

// The resident set, with what the allocator merely keeps for reuse given back.
double SettledResidentMegabytes() {
  malloc_trim(0);
  return ResidentMegabytes("VmRSS:");
}

// Twelve picture commands on the placed photo, one after the other, each
// kept for undo as the program keeps it: invert, grey scale, both mirrors,
// alpha transparency "+10%" and fewer colour levels, twice. Memory: the
// resident set with the photo placed and drawn, and its growth after the
// twelve (drawn again) against what the steps had to add, the stored data of
// the versions kept for undo (its baseline); and the decoded pictures and
// masks the table still holds, which only the picture on the sheet should.
void BM_PictureCommandsMemory(benchmark::State& state) {
  TPictureBench& b = Bench();
  SetKernelHost(b.window);
  constexpr int kTwelve[] = {1, 0, 9, 10, 3, 2, 1, 0, 9, 10, 3, 2};
  double before = 0, storedBefore = 0, decodedBefore = 0;
  const auto fresh = [&] {
    ResetPictureDrawing();
    PlacePhoto(b);
    ShowWholePicture(b);
    PictureTableMemory(storedBefore, decodedBefore);
    before = SettledResidentMegabytes();
  };
  for (auto _ : state) {
    state.PauseTiming();
    fresh();
    state.ResumeTiming();
    for (int k : kTwelve) {
      // The picture on the sheet selected alone, as a click on it leaves it
      // (the image tools leave it unselected).
      for (int32_t i = 1; i <= gObjectCount; ++i) SetSelected(i, ObjectExists(i) ? 1 : 0);
      gSelectionPresent = 1;
      RunPictureCommand(b, kPictureCommands[k]);
    }
    b.window->Figurzeichnen();
  }
  double stored = 0, decoded = 0;
  PictureTableMemory(stored, decoded);
  state.counters["rss_before_MB"] = before;
  state.counters["rss_growth_MB"] = SettledResidentMegabytes() - before;
  state.counters["stored_growth_MB"] = stored - storedBefore;
  state.counters["decoded_held_MB"] = decoded;
  state.counters["steps"] = gCurrentUndoStep - 1;
  SetKernelHost(nullptr);
}
BENCHMARK(BM_PictureCommandsMemory)->Apply(Runs);

}  // namespace
