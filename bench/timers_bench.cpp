// The main window's idle timer ticks and one status refresh with 10,000 and
// 1,000,000 lines open (a tenth of them guide lines, a tenth filled
// rectangles): the ticks should cost the same whatever the drawing's size,
// since the scan over the objects runs only after a change. The first
// refresh after a change (the scan itself) is measured beside them.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/statusrefresh.h"
#include "bench/bench_support.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

TFenster& Window() {
  static TFenster* window = [] {
    static QTemporaryDir dir;
    static platform::ScriptedResponder messages;
    UseBenchProgramFolder(dir);
    return new TFenster;
  }();
  return *window;
}

// A drawing of n objects in one undo step.
void MakeDrawing(int64_t n) {
  static int64_t made = -1;
  if (made == n) return;
  InitObjectStore();
  gCurrentUndoStep = gRedoTop = 0;
  BeginUndoStep();
  gCurrentLayer = gCurrentSubLayer = 1;
  for (int64_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i % 1000) * 10, y = static_cast<double>(i / 1000) * 10;
    gCurrentLineStyle = static_cast<int16_t>(i % 10 == 0 ? 55 : 1);
    AddLine(0, x, y, x + 8, y + 5);
    StampNewObject(gObjectCount);
  }
  gCurrentLineStyle = 1;
  made = n;
}

void BM_IdleTimerTicks(benchmark::State& state) {
  TFenster& w = Window();
  MakeDrawing(state.range(0));
  w.Timer6Timer();  // the scan after the change
  for (auto _ : state) {
    gRedrawPending = 0;  // all that Timer1's tick does
    w.Timer3Timer();
    w.Timer8Timer();
    w.Timer6Timer();
  }
  state.counters["objects"] = static_cast<double>(gObjectCount);
}

void BM_StatusRefresh(benchmark::State& state) {
  TFenster& w = Window();
  MakeDrawing(state.range(0));
  w.Timer6Timer();
  for (auto _ : state) w.Timer6Timer();
  state.counters["objects"] = static_cast<double>(gObjectCount);
}

// The refresh right after a change of the drawing: the one pass over it.
void BM_StatusRefreshAfterChange(benchmark::State& state) {
  TFenster& w = Window();
  MakeDrawing(state.range(0));
  for (auto _ : state) {
    ForgetKindsPresent();
    w.Timer6Timer();
  }
  state.counters["objects"] = static_cast<double>(gObjectCount);
}

}  // namespace

BENCHMARK(BM_IdleTimerTicks)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusRefresh)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusRefreshAfterChange)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
