// The flow-text reflow of a 255-line text of 5,000 words in the platform's
// fonts, and 10,000 preview moves of a dimension chain (mode 311).
#include <benchmark/benchmark.h>

#include <string>

#include "annotation/flowtextreflow.h"
#include "annotation/flowtextstyles.h"
#include "annotation/measurestate.h"
#include "annotation/measuretool.h"
#include "kernel/objectstore.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

// 5,000 words of 2 to 9 letters on 255 lines, every tenth word bold.
void LoadText() {
  const char* const words[] = {"Wand", "Tür", "Fenster", "Decke", "Bodenplatte", "Dach", "Treppe",
                               "Stütze", "Balken", "Ab"};
  gFlowTextLineCount = 255;
  for (int k = 1; k <= 255; ++k) {
    gFlowTextLines[k].clear();
    gFlowTextStyles[k].clear();
  }
  for (int w = 0; w < 5000; ++w) {
    const int line = 1 + w * 255 / 5000;
    const std::string word = std::string(words[w % 10]) + " ";
    gFlowTextLines[line] += word;
    gFlowTextStyles[line] += std::string(word.size(), w % 10 == 3 ? '1' : '0');
  }
}

void BM_ReflowFlowText(benchmark::State& state) {
  ResetTextMeasurer();
  ResetFlowTextSettings();
  for (auto _ : state) {
    state.PauseTiming();
    LoadText();
    gFlowTextWidth = 600;  // pixels: about a dozen words a line
    state.ResumeTiming();
    ReflowTypedText(20, "Arial");
    benchmark::DoNotOptimize(gFlowTextLineCount);
  }
}
BENCHMARK(BM_ReflowFlowText)->Unit(benchmark::kMillisecond);

void BM_ChainPreviewMoves(benchmark::State& state) {
  InitObjectStore();
  ResetMeasureState();
  gZoom = 0.1;
  gViewOriginX = gViewOriginY = 0.0;
  gDrawingMode = kModeDimChain;
  gExpectPoint4 = 1;
  gMeasurePoint1 = {10.0, 50.0};
  gMeasurePoint2 = {30.0, 50.0};
  gWorkDistance = 10.0;
  gMeasureAngle4 = 3.14159265f;
  gCrosshairX = gCrosshairY = -1.0;
  for (auto _ : state) {
    for (int k = 0; k < 10000; ++k) MeasureToolTrackFourthPoint(nullptr, 300 + k % 500, 480);
    benchmark::DoNotOptimize(gMeasureLine2);
  }
  gExpectPoint4 = 0;
}
BENCHMARK(BM_ChainPreviewMoves)->Unit(benchmark::kMillisecond);

}  // namespace
