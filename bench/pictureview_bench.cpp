// Pan and zoom steps of the main window over 100 megapixels of placed
// pictures: a 45-megapixel photo (8256 x 5504, noise in every channel) and a
// 55-megapixel scan (9000 x 6100, white with lines, with the white mask a
// placed PNG brings), upright on an A0 sheet among 5,000 lines, in a
// 1920 x 1080 drawing area; then the same turned by 12 degrees. Each step
// beside its baseline: the same step over the same drawing with the two
// pictures left out (not in the current step). The goal: under 100 ms a step.
//
//   kelvora_bench --benchmark_filter=PictureView
//
// Steps: an arrow-key pan at a quarter of the sheet in view and at a
// magnification of the scan's pixels, a zoom in or out (alternately, as
// Ctrl+plus and Ctrl+minus), and "Gesamtes Blatt". Wall time, since the
// full redraw runs on several threads; min and median of five runs.
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "bench/bench_drawing.h"
#include "bench/bench_support.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "mainwindow/Fenster_Unit.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/sheets.h"
#include "state/view.h"

namespace {

constexpr int kViewAreaWidth = 1920, kViewAreaHeight = 1080;

QImage ViewPhoto() {
  constexpr int w = 8256, h = 5504;
  QImage photo(w, h, QImage::Format_RGB888);
  std::mt19937 random(45);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = photo.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const int smooth[3] = {x * 240 / w, y * 240 / h, (x + y) * 240 / (w + h)};
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<uint8_t>(smooth[c] + random() % 16);
    }
  }
  return photo;
}

QImage ViewScan() {
  constexpr int w = 9000, h = 6100;
  QImage scan(w, h, QImage::Format_RGB888);
  scan.fill(Qt::white);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = scan.scanLine(y);
    for (int x = 0; x < w; ++x)
      if (x % 300 < 4 || y % 250 < 3) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 40;
  }
  return scan;
}

struct TViewBench {
  QTemporaryDir dir;
  platform::ScriptedResponder messages;
  TFenster* window = nullptr;
  std::vector<int32_t> pictures;
};

void StampViewObject() {
  SetCreatedStep(gObjectCount, 1);
  SetDeletedStep(gObjectCount, 0);
}

// The window and the drawing, made once.
TViewBench& ViewBench() {
  static TViewBench* b = [] {
    auto* s = new TViewBench;
    UseBenchProgramFolder(s->dir);
    s->window = new TFenster;
    s->window->Zeichenflaeche()->resize(kViewAreaWidth, kViewAreaHeight);
    bench::StartDrawing();
    gSheetLeft = gSheetTop = 0;
    gSheetWidth = 1189;
    gSheetHeight = 841;
    gSheetFrameShown = 1;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(0, 1189), y(0, 841), d(-30, 30);
    for (int k = 0; k < 5000; ++k) {
      const double x0 = x(random), y0 = y(random);
      AddLine(0, x0, y0, x0 + d(random), y0 + d(random));
      StampViewObject();
    }
    // The photo at the left, the scan at the right of the sheet, as placed.
    AddRasterImage(ViewPhoto(), 0, 20, 20, 620, 20, 20, 420);
    StampViewObject();
    s->pictures.push_back(gObjectCount);
    AddRasterImage(ViewScan(), 0, 630, 20, 1180, 20, 630, 393);
    StampViewObject();
    QImage white(9000, 6100, QImage::Format_Grayscale8);
    white.fill(255);
    SetRasterMask(gObjectCount, &white);
    s->pictures.push_back(gObjectCount);
    return s;
  }();
  return *b;
}

// The step the view takes.
enum class TStep { Pan, PanClose, Zoom, WholeSheet };

void RunPictureView(benchmark::State& state, TStep step) {
  TViewBench& b = ViewBench();
  TFenster& w = *b.window;
  SetKernelHost(&w);
  // 1: the pictures upright, 2: turned by 12 degrees about their first
  // corner, 0: left out (the baseline).
  const int64_t pictures = state.range(0);
  gShowBitmaps = 1;  // "Sichtbare Elemente" > "B&itmaps"
  std::vector<std::array<double, 6>> upright;
  for (const int32_t i : b.pictures) {
    SetCreatedStep(i, pictures != 0 ? 1 : 0);
    std::array<double, 6> p;
    GetRasterPlacement(i, p[0], p[1], p[2], p[3], p[4], p[5]);
    upright.push_back(p);
    if (pictures != 2) continue;
    const double c = std::cos(12 * M_PI / 180), s = std::sin(12 * M_PI / 180);
    const auto turn = [&](double x, double y, double& tx, double& ty) {
      tx = p[0] + (x - p[0]) * c - (y - p[1]) * s;
      ty = p[1] + (x - p[0]) * s + (y - p[1]) * c;
    };
    double q[6] = {p[0], p[1], 0, 0, 0, 0};
    turn(p[2], p[3], q[2], q[3]);
    turn(p[4], p[5], q[4], q[5]);
    SetRasterPlacement(i, q[0], q[1], q[2], q[3], q[4], q[5]);
  }
  w.ZoomToSheet();
  if (step == TStep::Pan) {
    w.ZoomIn();
    w.ZoomIn();
  } else if (step == TStep::PanClose) {
    // The scan's middle with a pixel of it four screen pixels wide.
    gZoom = 550.0 / 9000 / 4;
    gViewOriginX = std::round(900 - kViewAreaWidth / 2.0 * gZoom);
    gViewOriginY = std::round(200 - kViewAreaHeight / 2.0 * gZoom);
  }
  int k = 0;
  // Each step as the window takes it, with the full redraw that follows it
  // (at once for a scroll bar, by the redraw timer after a zoom key).
  const auto take = [&] {
    ++k;
    switch (step) {
      case TStep::Pan:
      case TStep::PanClose: {
        // An arrow-key step of an eighth of the area (the scroll bars count
        // whole units), right and back left.
        const double s = std::max(1.0, std::round(kViewAreaWidth * gZoom / 8));
        gViewOriginX += k % 2 ? s : -s;
        break;
      }
      case TStep::Zoom:
        if (k % 2) w.ZoomIn();
        else w.ZoomOut();
        break;
      case TStep::WholeSheet: w.ZoomToSheet(); break;
    }
    w.Figurzeichnen();
  };
  take();
  take();  // once each way before timing
  for (auto _ : state) take();
  state.SetLabel(pictures == 0 ? "baseline: without pictures" : pictures == 1 ? "with pictures" : "with pictures turned");
  state.counters["ink_permille"] = InkPerMille(w.ScreenImage());
  for (std::size_t j = 0; j < b.pictures.size(); ++j) {
    const std::array<double, 6>& p = upright[j];
    SetCreatedStep(b.pictures[j], 1);
    SetRasterPlacement(b.pictures[j], p[0], p[1], p[2], p[3], p[4], p[5]);
  }
  SetKernelHost(nullptr);
}

void ViewRuns(benchmark::internal::Benchmark* bm) {
  bm->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_PictureView_Pan(benchmark::State& state) { RunPictureView(state, TStep::Pan); }
void BM_PictureView_PanClose(benchmark::State& state) { RunPictureView(state, TStep::PanClose); }
void BM_PictureView_Zoom(benchmark::State& state) { RunPictureView(state, TStep::Zoom); }
void BM_PictureView_WholeSheet(benchmark::State& state) { RunPictureView(state, TStep::WholeSheet); }
BENCHMARK(BM_PictureView_Pan)->Apply(ViewRuns);
BENCHMARK(BM_PictureView_PanClose)->Apply(ViewRuns);
BENCHMARK(BM_PictureView_Zoom)->Apply(ViewRuns);
BENCHMARK(BM_PictureView_WholeSheet)->Apply(ViewRuns);

}  // namespace
