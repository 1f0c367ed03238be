// Benchmark entry point: a Qt application on the offscreen platform (fonts and
// images need one), the program texts, then Google Benchmark.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "kernel/texts.h"

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LoadSystemTexts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
