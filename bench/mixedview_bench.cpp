// Full redraw of a drawing of 1,000,000 mixed objects onto a 1920 x 1080
// off-screen bitmap with the whole drawing in view: 85 % lines of mixed
// styles and pens, 7 % texts at angles, 5 % dimensions of the linear,
// radius, leader and level kinds, 3 % hatched areas. The same view on one
// thread, on eight and on the threads the process may run on (argument 0),
// in one run; the same with one curve added (a curve keeps a view on one
// thread), without the texts and dimensions, and with 2,000 flow texts
// added (two styled lines each, some turned, shadowed, underlined or with a
// colour gradient; few of the turned ones underlined).
// The drawing replaces the object store: run these on their own
// (--benchmark_filter=MixedView).
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench/bench_drawing.h"
#include "bench/bench_support.h"
#include "kernel/dimensions_store.h"
#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "kernel/undostate.h"
#include "platform/canvas.h"
#include "render/bandthreads.h"
#include "render/hatchpattern.h"
#include "render/renderer.h"
#include "settings/linestyles.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/folders.h"
#include "state/layers.h"
#include "state/pens.h"
#include "state/view.h"

namespace {

constexpr int kObjects = 1000000;
constexpr int kFlowTexts = 2000;  // after the objects, before the curve
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kUpp = 0.1;  // the 192 x 108 mm drawing fills the bitmap

void SavePattern() {
  UseTemporaryPatternFolders();
  TQZSchraffur p;
  p.ResetPattern("Mixed");
  p.SubPatterns[0].Angle = 45;
  p.SubPatterns[0].Lines[0].Active = 1;
  p.SubPatterns[0].Lines[0].Distance = 0.5;
  p.SubPatterns[1].Angle = 135;
  p.SubPatterns[1].Lines[0].Active = 1;
  p.SubPatterns[1].Lines[0].Distance = 0.8;
  p.SaveToTsc();
}

void Stamp() {
  SetCreatedStep(gObjectCount, 1);
  SetDeletedStep(gObjectCount, 0);
}

// The drawing, with a Bézier curve as its last entry.
void Build() {
  SavePattern();
  bench::StartDrawing();
  LoadLinePatterns();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;  // pen i is i/10 mm
  std::mt19937 rng(2718);
  std::uniform_real_distribution<double> px(0, kWidth * kUpp), py(0, kHeight * kUpp);
  std::uniform_real_distribution<double> len(0.5, 10), angle(0, 2 * M_PI), unit(0, 1);
  std::uniform_int_distribution<int> pick(0, 99), pen(1, 5), dash(2, 9);
  const char* const words[] = {"Wand", "Fenster 1,26", "Tür", "Raum 12", "Bad", "Flur 4,80 m²"};
  const uint8_t dimensionKinds[] = {0, 1, 2, 6, 7, 12};
  for (int i = 0; i < kObjects; ++i) {
    const double x = px(rng), y = py(rng);
    const int p = pick(rng);
    gCurrentPen = static_cast<uint8_t>(pen(rng));
    gCurrentLineStyle = 1;
    if (p < 85) {
      const double l = len(rng), a = angle(rng);
      gCurrentLineStyle = static_cast<int16_t>(p < 55 ? 1 : p < 80 ? dash(rng) : 12);
      AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
    } else if (p < 92) {
      const float turn = p < 90 ? 0.0f : static_cast<float>(360 * unit(rng));
      AddText(words[i % 6], i % 2 ? "Arial" : "Times New Roman", x, y,
              static_cast<float>(0.8 + 1.2 * unit(rng)), 0, turn, 0, 0, 0, 0, 0, 0, 0x000080);
    } else if (p < 97) {
      const double l = len(rng), a = angle(rng);
      const uint8_t kind = dimensionKinds[i % 6];
      const double x2 = x + l * std::cos(a), y2 = y + l * std::sin(a);
      gDimValueText.clear();  // measured, as drawn with the tool
      AddDimension(kind, 0, x, y, x2, y2, x + 1, y - 1, x2 + 1, y2 - 1, 0, 0);
    } else {
      gCurrentLineStyle = -1;
      const double r = 0.5 + 2 * unit(rng);
      gPointCount = 7;
      for (int k = 1; k <= 6; ++k) {
        const double a = 2 * M_PI * k / 6, rr = r * (0.6 + 0.4 * unit(rng));
        gPointX[k] = x + rr * std::cos(a);
        gPointY[k] = y + rr * std::sin(a);
      }
      gPointX[7] = gPointX[1];
      gPointY[7] = gPointY[1];
      AddPolygon(0);
      SetHatchName(gObjectCount, "Mixed");
    }
    Stamp();
  }
  std::mt19937 flowRng(1414);
  for (int k = 0; k < kFlowTexts; ++k) {
    gFlowTextLines[1] = k % 50 == 7 ? "$MaszStab" : "Wohnen";
    // Underlined and struck-out letters on one in eight texts, few of them
    // turned: a turned one is drawn in one band whole.
    const bool lined = k % 8 == 1 && (k % 3 != 0 || k % 200 == 9);
    gFlowTextStyles[1] = k % 4 == 0 ? "0123GW" : "0GGW0w";
    gFlowTextLines[2] = "24,5 m²";
    gFlowTextStyles[2] = lined ? "1148800" : "1100000";
    const uint8_t shadow = k % 10 == 3 ? static_cast<uint8_t>(1 + k % 8) : 0;
    AddFlowText(k % 2 ? "Arial" : "Times New Roman", 2, px(flowRng), py(flowRng),
                static_cast<float>(8 + 12 * unit(flowRng)), static_cast<float>(1 + 1.5 * unit(flowRng)),
                k % 3 == 0 ? static_cast<float>(360 * unit(flowRng)) : 0.0f, static_cast<uint8_t>(k % 3), 0x004000,
                0x00C0FF, k % 200 == 5 ? 1 : 0, shadow, shadow ? 30 : 0, 100);
    Stamp();
  }
  gCurrentLineStyle = 1;
  AddBezier(0xFF, 20, 20, 60, 5, 120, 100, 180, 40);
  Stamp();
}

// The drawing, made once (again when another benchmark replaced the store);
// the curve exists only withCurve, the texts and dimensions only
// withAnnotations, the flow texts only withFlowTexts.
void BuildDrawing(bool withCurve, bool withAnnotations, bool withFlowTexts) {
  static bool built = false;
  if (!built || gObjectCount != kObjects + kFlowTexts + 1) Build();
  built = true;
  SetCreatedStep(gObjectCount, withCurve ? 1 : 0);
  for (int32_t i = 1; i < gObjectCount; ++i) {
    const TObjectKind kind = GetObjectKind(i);
    if (kind == kKindDimension || kind == kKindText) SetCreatedStep(i, withAnnotations ? 1 : 0);
    if (kind == kKindFlowText) SetCreatedStep(i, withFlowTexts ? 1 : 0);
  }
}

void RunMixedView(benchmark::State& state, bool withCurve, bool withAnnotations = true,
                  bool withFlowTexts = false) {
  BuildDrawing(withCurve, withAnnotations, withFlowTexts);
  const int32_t savedThreads = gRenderThreads;
  gRenderThreads = static_cast<int32_t>(state.range(0));
  QImage bitmap(kWidth, kHeight, QImage::Format_RGB32);
  gShowPenWidthsAndColours = 1;
  auto draw = [&] {
    platform::Canvas canvas(bitmap);
    gOffscreenCanvas = &canvas;
    HatchReloadPending = 1;  // as every full redraw
    DrawObjects(canvas, 0, gObjectCount, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, kUpp, 100);
    gOffscreenCanvas = nullptr;
  };
  draw();  // before timing: the spatial index built, patterns and fonts loaded, memory touched
  TimeFullRedraws(state, bitmap, draw);
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["ink_permille"] = InkPerMille(bitmap);
  state.counters["bands"] = gRenderBandsUsed;
  gRenderThreads = savedThreads;
}

void BM_MixedView_WholeViewThreads(benchmark::State& state) { RunMixedView(state, false); }
void BM_MixedView_WithCurveThreads(benchmark::State& state) { RunMixedView(state, true); }
// Without the texts and dimensions: lines and hatched areas.
void BM_MixedView_NoAnnotationsThreads(benchmark::State& state) {
  RunMixedView(state, false, false);
}
void BM_MixedView_WithFlowTextsThreads(benchmark::State& state) { RunMixedView(state, false, true, true); }

}  // namespace

BENCHMARK(BM_MixedView_WholeViewThreads)
    ->Arg(1)
    ->Arg(8)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedView_WithCurveThreads)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedView_NoAnnotationsThreads)
    ->Arg(1)
    ->Arg(8)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedView_WithFlowTextsThreads)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
