// Start-up cost of loading the program texts.
#include <benchmark/benchmark.h>

#include "kernel/texts.h"

static void BM_LoadSystemTexts(benchmark::State& state) {
  for (auto _ : state) {
    LoadSystemTexts();
    benchmark::DoNotOptimize(gMsgFileDefective.data());
  }
}
BENCHMARK(BM_LoadSystemTexts);
