// Benchmark entry point: a Qt application on the offscreen platform (fonts and
// images need one), the program texts, then Google Benchmark.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <string_view>

#include "kernel/texts.h"
#include "platform/imagefiles.h"

namespace realdrawing {
int FreshOpen(const char* path);  // realdrawing_bench.cpp
}

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LoadSystemTexts();
  platform::AllowLargePictures();
  // A process started afresh by a benchmark for the first open of a session.
  if (argc == 3 && std::string_view(argv[1]) == "--fresh-open") return realdrawing::FreshOpen(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
