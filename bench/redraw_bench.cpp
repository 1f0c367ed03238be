// Full redraw of the renderer benchmark's drawing (1,000,000 lines of mixed
// styles filling 192 x 108 mm) through the main window: Figurzeichnen with a
// 1920 x 1080 drawing area and the whole sheet in view (background, sheet,
// objects, sheet border, copy to the screen image, overlays), against
// DrawObjects alone onto a cleared bitmap of the same size in the same run.
// The window works in a temporary program folder, so the run reads and
// writes no settings of its own.
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "state/commands.h"
#include "state/layers.h"
#include "commands/sheets.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "mainwindow/Fenster_Unit.h"
#include "state/attributes.h"
#include "mainwindow/programfolders.h"
#include "mainwindow/redraw.h"
#include "state/view.h"
#include "state/display.h"
#include "platform/canvas.h"
#include "bench/bench_support.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "render/renderer.h"
#include "settings/linestyles.h"
#include "state/pens.h"
#include "settings/settingsfile.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kRedrawWidth = 1920, kRedrawHeight = 1080;
constexpr double kRedrawUpp = 0.1;  // the 192 x 108 mm drawing fills the area

// The renderer benchmark's drawing, made the same way (same seed, same mix of
// styles and pens).
void MakeDrawing() {
  InitObjectStore();
  LoadLinePatterns();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;  // pen i is i/10 mm
  for (auto& code : SectionCodes[0]) code = 4;
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
  gCurrentUndoStep = 1;
  gCurrentLayer = gCurrentSubLayer = 1;
  for (auto& sub : gActiveSubLayer) sub = 1;
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> px(0, kRedrawWidth * kRedrawUpp),
      py(0, kRedrawHeight * kRedrawUpp);
  std::uniform_real_distribution<double> len(0.5, 10), angle(0, 2 * M_PI);
  std::uniform_int_distribution<int> pick(0, 99), pen(1, 5), dash(2, 9), user(71, 75), guide(51, 55);
  for (int i = 0; i < kLines; ++i) {
    const double x = px(rng), y = py(rng), l = len(rng), a = angle(rng);
    const int p = pick(rng);
    gCurrentLineStyle = static_cast<int16_t>(p < 50 ? 1 : p < 80 ? dash(rng) : p < 90 ? user(rng)
                                             : p < 95 ? guide(rng) : 12);
    gCurrentPen = static_cast<uint8_t>(pen(rng));
    AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
  }
  gCurrentLineStyle = 1;
}

// The main window after start-up, with the drawing and the view of the
// benchmark (made once; it lives until the program ends).
TFenster& RedrawWindow() {
  static TFenster* window = [] {
    static QTemporaryDir dir;
    static platform::ScriptedResponder messages;
    UseBenchProgramFolder(dir);
    auto* w = new TFenster;
    w->Zeichenflaeche()->resize(kRedrawWidth, kRedrawHeight);
    MakeDrawing();
    gShowPenWidthsAndColours = 1;
    gDoubleBuffered = 1;
    gSheetFrameShown = 1;
    gSheetBorderShown = 1;
    gSheetLeft = 1;
    gSheetTop = 1;
    gSheetWidth = 190;
    gSheetHeight = 106;
    return w;
  }();
  gZoom = kRedrawUpp;
  gViewOriginX = gViewOriginY = 0;
  return *window;
}

void BM_MainWindowRedraw_WholeSheet(benchmark::State& state) {
  TFenster& window = RedrawWindow();
  SetKernelHost(&window);
  for (auto _ : state) window.Figurzeichnen();
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["ink_permille"] = InkPerMille(window.ScreenImage());
  SetKernelHost(nullptr);
}

// The main window's own part of the redraw: the same call with no object
// drawn (an import that had no objects before it), leaving background,
// sheet, border, overlays and the copy onto the screen image.
void BM_MainWindowRedraw_WithoutObjects(benchmark::State& state) {
  TFenster& window = RedrawWindow();
  SetKernelHost(&window);
  gImportRunning = 1;
  gObjectCountBeforeImport = 0;
  for (auto _ : state) window.Figurzeichnen();
  gImportRunning = 0;
  SetKernelHost(nullptr);
}

void DrawObjectsAlone(benchmark::State& state) {
  RedrawWindow();
  SetKernelHost(nullptr);
  QImage bitmap(kRedrawWidth, kRedrawHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    platform::Canvas canvas(bitmap);
    gOffscreenCanvas = &canvas;
    DrawObjects(canvas, 0, gObjectCount, 0, 0, kRedrawWidth, kRedrawHeight, 0, 0, kRedrawWidth,
                kRedrawHeight, kRedrawUpp, gDrawingScale);
    gOffscreenCanvas = nullptr;
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

// Before and after the redraw, so that a drift of the machine shows.
void BM_DrawObjectsAlone_WholeSheet(benchmark::State& state) { DrawObjectsAlone(state); }
void BM_DrawObjectsAlone_WholeSheetAgain(benchmark::State& state) { DrawObjectsAlone(state); }

}  // namespace

BENCHMARK(BM_DrawObjectsAlone_WholeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowRedraw_WholeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawObjectsAlone_WholeSheetAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowRedraw_WithoutObjects)->Unit(benchmark::kMillisecond);
