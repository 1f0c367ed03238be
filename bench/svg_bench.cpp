// SVG drawings of one long outline, as a tracing program writes them, at
// 20,000, 200,000 and 2,000,000 segments (the argument):
//   - one <path> of relative straight segments, one <path> of relative
//     curves, one <polyline> and one <polygon> of the same points, read by
//     the CAD import's SVG reader (what "Öffnen" and the import convert);
//   - the path read and painted into a metafile ("SVG als Bild").
// Goal: time grows linearly with the segments (2,000,000 in seconds). Each
// file is written once and read once before the timing, so that the disk
// cache holds it and the memory the reader takes has been touched. Load is
// the machine's one-minute load average when the run ends.
//
//   kelvora_bench --benchmark_filter=Svg --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "exchange/cadimage.h"
#include "exchange/cadpicture.h"
#include "platform/system.h"

namespace {

enum SvgBenchShape { kBenchPathLines, kBenchPathCurves, kBenchPolyline, kBenchPolygon };

// The file of `segments` segments of one shape, written on first use.
const std::string& SvgBenchFile(SvgBenchShape shape, long segments) {
  static std::map<std::pair<int, long>, std::string> files;
  std::string& path = files[{shape, segments}];
  if (!path.empty()) return path;
  path = platform::TempFolder() + "/kelvora_bench_outline_" + std::to_string(shape) + "_" +
         std::to_string(segments) + ".svg";
  std::ofstream out(path);
  out << "<svg xmlns='http://www.w3.org/2000/svg' width='200mm' height='200mm' viewBox='0 0 20000 "
         "20000'>\n";
  // A walk of small steps that turns back on itself now and then: the
  // numbers of a traced outline, a few digits each.
  const auto step = [](long k, int axis) { return ((k * (axis ? 7 : 13)) % 41 - 20) / 4.0; };
  if (shape == kBenchPathLines || shape == kBenchPathCurves) {
    out << "<path fill='none' stroke='black' d='M10000 10000";
    for (long k = 0; k < segments; ++k) {
      const double dx = step(k, 0), dy = step(k, 1);
      if (shape == kBenchPathLines)
        out << (k % 64 == 0 ? "l" : " ") << dx << ' ' << dy;
      else
        out << (k % 64 == 0 ? "c" : " ") << dx / 3 << ' ' << dy / 3 << ' ' << dx * 2 / 3 << ' '
            << dy << ' ' << dx << ' ' << dy;
    }
    out << "z'/>\n";
  } else {
    out << (shape == kBenchPolyline ? "<polyline" : "<polygon")
        << " fill='none' stroke='black' points='";
    double x = 10000, y = 10000;
    for (long k = 0; k <= segments; ++k) {
      out << x << ',' << y << (k % 8 == 7 ? '\n' : ' ');
      x += step(k, 0), y += step(k, 1);
    }
    out << "'/>\n";
  }
  out << "</svg>\n";
  return path;
}

void SvgBenchLoad(benchmark::State& state) {
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["Load"] = load[0];
}

// The vertices the reader made, to check that it read the whole outline.
std::size_t SvgBenchVertices(const TCadImage& image) {
  std::size_t n = 0;
  for (const TCadEntity& e : image.layouts_[0].entities) n += e.Detail().vertices.size();
  return n;
}

void SvgBenchRead(benchmark::State& state, SvgBenchShape shape) {
  const std::string& path = SvgBenchFile(shape, state.range(0));
  {
    TCadImage warm(TCadImage::Format::Svg);
    warm.LoadFromFile(path);
  }
  std::size_t vertices = 0;
  for (auto _ : state) {
    TCadImage image(TCadImage::Format::Svg);
    image.LoadFromFile(path);
    vertices = SvgBenchVertices(image);
  }
  state.counters["Vertices"] = static_cast<double>(vertices);
  state.counters["Segments"] = static_cast<double>(state.range(0));
  SvgBenchLoad(state);
}

void BM_SvgPathLines(benchmark::State& state) { SvgBenchRead(state, kBenchPathLines); }
void BM_SvgPathCurves(benchmark::State& state) { SvgBenchRead(state, kBenchPathCurves); }
void BM_SvgPolyline(benchmark::State& state) { SvgBenchRead(state, kBenchPolyline); }
void BM_SvgPolygon(benchmark::State& state) { SvgBenchRead(state, kBenchPolygon); }

void BM_SvgPathAsPicture(benchmark::State& state) {
  const std::string& path = SvgBenchFile(kBenchPathLines, state.range(0));
  std::string bytes, error, note;
  double w = 0, h = 0;
  CadFileToMetafile(path, bytes, w, h, error, &note);
  for (auto _ : state) {
    if (!CadFileToMetafile(path, bytes, w, h, error, &note)) state.SkipWithError(error.c_str());
  }
  state.counters["MetafileKB"] = static_cast<double>(bytes.size()) / 1024.0;
  SvgBenchLoad(state);
}

double SvgBenchMin(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The three sizes, one timed read each: min and median come with --benchmark_repetitions.
void SvgBenchSizes(benchmark::internal::Benchmark* b) {
  b->Arg(20000)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(1);
  b->ComputeStatistics("min", SvgBenchMin);
}

}  // namespace

BENCHMARK(BM_SvgPathLines)->Apply(SvgBenchSizes);
BENCHMARK(BM_SvgPathCurves)->Apply(SvgBenchSizes);
BENCHMARK(BM_SvgPolyline)->Apply(SvgBenchSizes);
BENCHMARK(BM_SvgPolygon)->Apply(SvgBenchSizes);
BENCHMARK(BM_SvgPathAsPicture)->Apply(SvgBenchSizes);
