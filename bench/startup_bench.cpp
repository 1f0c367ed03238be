// The start of the program up to the first painted frame of an empty drawing:
// what the main block does after the application exists (the main window,
// whose creation runs the whole start-up, the permanent dialogs, the
// maximised show) and the events up to the drawing area's first paint.
// Each pass works on a fresh window in a temporary program folder, so the
// run reads and writes no settings of its own; the window and the dialogs
// are freed outside the timing.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/programfolders.h"
#include "bench/bench_support.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "settings/settingsfile.h"
#include "state/window.h"

namespace {

// Notes the first paint of the widget it watches.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

void BM_StartupToFirstPaint(benchmark::State& state) {
  QTemporaryDir dir;
  platform::ScriptedResponder messages;
  for (auto _ : state) {
    state.PauseTiming();
    UseBenchProgramFolder(dir);
    gDrawingChanged = 0;
    PaintWatch watch;
    state.ResumeTiming();
    auto window = std::make_unique<TFenster>();
    window->Zeichenflaeche()->installEventFilter(&watch);
    CreatePermanentDialogs();
    window->showMaximized();
    window->activateWindow();
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state.PauseTiming();
    window->Zeichenflaeche()->removeEventFilter(&watch);
    FreePermanentDialogs();
    gDrawingChanged = 0;
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
