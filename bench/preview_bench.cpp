// The live preview of a move drag: 4999 selected lines in a drawing of
// 100,000 and of 1,000,000 lines. One mouse move of the drag erases the
// outline at the old offset and draws it at the new one (two passes of
// DrawTransformPreview over the selection index); the baseline draws the
// same 4999 lines once with DrawObjects onto a bitmap of the same size, in
// the same run. The preview's cost should not depend on the drawing's size.
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "editing/transformpreview.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/programfolders.h"
#include "mainwindow/redraw.h"
#include "platform/canvas.h"
#include "bench/bench_support.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "render/renderer.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/view.h"

namespace {

constexpr int kSelected = 4999;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kUpp = 0.1;

TFenster& Window() {
  static TFenster* window = [] {
    static QTemporaryDir dir;
    static platform::ScriptedResponder messages;
    UseBenchProgramFolder(dir);
    auto* w = new TFenster;
    w->Zeichenflaeche()->resize(kWidth, kHeight);
    return w;
  }();
  return *window;
}

// n lines all over the area; the last kSelected of them are selected.
void MakeDrawing(int n) {
  InitObjectStore();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;
  gZoom = kUpp;
  gViewOriginX = gViewOriginY = 0;
  gCurrentUndoStep = 1;
  gCurrentLayer = gCurrentSubLayer = 1;
  for (auto& sub : gActiveSubLayer) sub = 1;
  gCurrentLineStyle = 1;
  gCurrentPen = 1;
  std::mt19937 rng(4999);
  std::uniform_real_distribution<double> px(0, kWidth), py(0, kHeight), len(5, 100), angle(0, 2 * M_PI);
  for (int i = 0; i < n; ++i) {
    const double x = px(rng), y = py(rng), l = len(rng), a = angle(rng);
    AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
    if (i >= n - kSelected) SetSelected(gObjectCount, 1);
  }
}

void PreviewMove(benchmark::State& state) {
  TFenster& window = Window();
  SetKernelHost(&window);
  MakeDrawing(static_cast<int>(state.range(0)));
  gDoubleBuffered = 1;
  gSheetFrameShown = 0;
  window.Figurzeichnen();
  gDrawingMode = 119;
  gSimplePreviewMove = 0;
  BeginPreviewIndex();
  double d = 0;
  DrawTransformPreview(d, d);
  for (auto _ : state) {
    DrawTransformPreview(d, d);  // erase the outline at the old offset
    d += 1;
    DrawTransformPreview(d, d);  // and draw it at the new one
  }
  DrawTransformPreview(d, d);
  EndPreviewIndex();
  gDrawingMode = 100;
  state.SetItemsProcessed(state.iterations() * kSelected);
  SetKernelHost(nullptr);
}

void DrawSelectedOnce(benchmark::State& state) {
  Window();
  SetKernelHost(nullptr);
  MakeDrawing(static_cast<int>(state.range(0)));
  QImage bitmap(kWidth, kHeight, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  for (auto _ : state) {
    platform::Canvas canvas(bitmap);
    gOffscreenCanvas = &canvas;
    DrawObjects(canvas, gObjectCount - kSelected + 1, gObjectCount, 0, 0, kWidth, kHeight, 0, 0,
                kWidth, kHeight, kUpp, gDrawingScale);
    gOffscreenCanvas = nullptr;
  }
  state.SetItemsProcessed(state.iterations() * kSelected);
}

void BM_PreviewMove_4999Selected(benchmark::State& state) { PreviewMove(state); }
void BM_DrawObjects_4999Selected(benchmark::State& state) { DrawSelectedOnce(state); }

}  // namespace

BENCHMARK(BM_DrawObjects_4999Selected)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewMove_4999Selected)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
