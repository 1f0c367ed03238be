// Full redraw of a drawing of 1,000,000 lines of mixed styles onto a
// 1920 x 1080 off-screen bitmap, with the whole drawing in view and zoomed
// so that a tenth of it is in view; the baseline draws the same segments with
// plain QPainter::drawLines in the same run.
#include <QImage>
#include <QLine>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "state/commands.h"
#include "state/layers.h"
#include "kernel/objectstore.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/view.h"
#include "platform/canvas.h"
#include "render/bandthreads.h"
#include "render/renderer.h"
#include "settings/linestyles.h"
#include "state/pens.h"

namespace {

constexpr int kRenderLines = 1000000;
constexpr int kRenderWidth = 1920, kRenderHeight = 1080;
constexpr double kWholeUpp = 0.1;  // the 192 x 108 mm drawing fills the bitmap

struct Segment {
  double x1, y1, x2, y2;
  int pen;
};

// The drawing, made once: lines 0.5 to 10 mm long all over the sheet, in the
// plain style, the built-in and user dash patterns, construction styles and a
// glyph pattern, with pens 1 to 5.
const std::vector<Segment>& RenderDrawing() {
  static std::vector<Segment> segments;
  if (!segments.empty()) return segments;
  InitObjectStore();
  LoadLinePatterns();
  for (int i = 0; i < 25; ++i) gPenWidths[i] = 1000 * i;  // pen i is i/10 mm
  for (auto& code : SectionCodes[0]) code = 4;            // complex pattern 1: ticks
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
  gCurrentUndoStep = 1;
  gCurrentLayer = gCurrentSubLayer = 1;
  for (auto& sub : gActiveSubLayer) sub = 1;
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> px(0, kRenderWidth * kWholeUpp),
      py(0, kRenderHeight * kWholeUpp);
  std::uniform_real_distribution<double> len(0.5, 10), angle(0, 2 * M_PI);
  std::uniform_int_distribution<int> pick(0, 99), pen(1, 5), dash(2, 9), user(71, 75), guide(51, 55);
  segments.reserve(kRenderLines);
  for (int i = 0; i < kRenderLines; ++i) {
    const double x = px(rng), y = py(rng), l = len(rng), a = angle(rng);
    Segment s{x, y, x + l * std::cos(a), y + l * std::sin(a), 0};
    const int p = pick(rng);
    gCurrentLineStyle = static_cast<int16_t>(p < 50 ? 1 : p < 80 ? dash(rng) : p < 90 ? user(rng)
                                             : p < 95 ? guide(rng) : 12);
    gCurrentPen = static_cast<uint8_t>(pen(rng));
    s.pen = gCurrentPen;
    AddLine(0, s.x1, s.y1, s.x2, s.y2);
    SetCreatedStep(gObjectCount, 1);
    SetDeletedStep(gObjectCount, 0);
    segments.push_back(s);
  }
  gCurrentLineStyle = 1;
  return segments;
}

// The view of the zoomed case: a tenth of the drawing's area around its middle.
constexpr double kZoomUpp = kWholeUpp / 3.1622776601683795;
int32_t ZoomOriginX() { return static_cast<int32_t>(kRenderWidth * (kWholeUpp - kZoomUpp) / 2); }
int32_t ZoomOriginY() { return static_cast<int32_t>(kRenderHeight * (kWholeUpp - kZoomUpp) / 2); }

// `shrink` zooms out: the drawing then fills the top left of the bitmap.
void RunDrawObjects(benchmark::State& state, bool zoomed, int threads = 1, double shrink = 1) {
  RenderDrawing();
  const int32_t savedThreads = gRenderThreads;
  gRenderThreads = threads;
  QImage bitmap(kRenderWidth, kRenderHeight, QImage::Format_RGB32);
  const double upp = (zoomed ? kZoomUpp : kWholeUpp) * shrink;
  const int32_t ox = zoomed ? ZoomOriginX() : 0, oy = zoomed ? ZoomOriginY() : 0;
  gShowPenWidthsAndColours = 1;
  auto draw = [&] {
    platform::Canvas canvas(bitmap);
    gOffscreenCanvas = &canvas;
    DrawObjects(canvas, 0, gObjectCount, ox, oy, kRenderWidth, kRenderHeight, 0, 0, kRenderWidth,
                kRenderHeight, upp, 100);
    gOffscreenCanvas = nullptr;
  };
  draw();  // before timing: the spatial index is built and the memory touched
  TimeFullRedraws(state, bitmap, draw);
  state.SetItemsProcessed(state.iterations() * kRenderLines);
  state.counters["ink_permille"] = InkPerMille(bitmap);
  state.counters["bands"] = gRenderBandsUsed;
  gRenderThreads = savedThreads;
}

void RunDrawLines(benchmark::State& state, bool zoomed) {
  const std::vector<Segment>& segments = RenderDrawing();
  QImage bitmap(kRenderWidth, kRenderHeight, QImage::Format_RGB32);
  const double upp = zoomed ? kZoomUpp : kWholeUpp;
  const double ox = zoomed ? ZoomOriginX() : 0, oy = zoomed ? ZoomOriginY() : 0;
  std::vector<QLineF> lines;
  lines.reserve(segments.size());
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setPen(QPen(Qt::black, 1));
    lines.clear();
    for (const Segment& s : segments)
      lines.emplace_back((s.x1 - ox) / upp, (s.y1 - oy) / upp, (s.x2 - ox) / upp, (s.y2 - oy) / upp);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
  state.SetItemsProcessed(state.iterations() * kRenderLines);
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

// The same segments with the same pen widths in pixels (rounded caps, as the
// renderer draws wide pens), one drawLines call per pen: what any renderer of
// these lines has to pay at least.
void RunDrawLinesWithPenWidths(benchmark::State& state, bool zoomed) {
  const std::vector<Segment>& segments = RenderDrawing();
  QImage bitmap(kRenderWidth, kRenderHeight, QImage::Format_RGB32);
  const double upp = zoomed ? kZoomUpp : kWholeUpp;
  const double ox = zoomed ? ZoomOriginX() : 0, oy = zoomed ? ZoomOriginY() : 0;
  std::vector<QLineF> lines[25];
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    for (auto& l : lines) l.clear();
    for (const Segment& s : segments)
      lines[s.pen].emplace_back((s.x1 - ox) / upp, (s.y1 - oy) / upp, (s.x2 - ox) / upp, (s.y2 - oy) / upp);
    for (int pen = 0; pen < 25; ++pen) {
      if (lines[pen].empty()) continue;
      const int px = std::max<int>(1, static_cast<int>(std::nearbyint(gPenWidths[pen] / 10000.0 / upp)));
      painter.setPen(QPen(Qt::black, px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.drawLines(lines[pen].data(), static_cast<int>(lines[pen].size()));
    }
  }
  state.SetItemsProcessed(state.iterations() * kRenderLines);
  state.counters["ink_permille"] = InkPerMille(bitmap);
}

void BM_QPainterDrawLinesPenWidths_WholeView(benchmark::State& state) { RunDrawLinesWithPenWidths(state, false); }
void BM_QPainterDrawLinesPenWidths_TenthInView(benchmark::State& state) { RunDrawLinesWithPenWidths(state, true); }
void BM_DrawObjects_WholeView(benchmark::State& state) { RunDrawObjects(state, false); }
void BM_DrawObjects_TenthInView(benchmark::State& state) { RunDrawObjects(state, true); }
// The whole view shared out among state.range(0) threads in bands; the case
// with one thread is the same draw on the calling thread alone.
void BM_DrawObjects_WholeViewThreads(benchmark::State& state) {
  RunDrawObjects(state, false, static_cast<int>(state.range(0)));
}
// The whole drawing zoomed out to the top two fifths of the bitmap's rows:
// bands of equal height would leave most threads without work.
void BM_DrawObjects_ZoomedOutThreads(benchmark::State& state) {
  RunDrawObjects(state, false, static_cast<int>(state.range(0)), 2.5);
}
void BM_QPainterDrawLines_WholeView(benchmark::State& state) { RunDrawLines(state, false); }
void BM_QPainterDrawLines_TenthInView(benchmark::State& state) { RunDrawLines(state, true); }

}  // namespace

BENCHMARK(BM_QPainterDrawLines_WholeView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLinesPenWidths_WholeView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawObjects_WholeView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawObjects_WholeViewThreads)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawObjects_ZoomedOutThreads)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLines_TenthInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawLinesPenWidths_TenthInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawObjects_TenthInView)->Unit(benchmark::kMillisecond);
