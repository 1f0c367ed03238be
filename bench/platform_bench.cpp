// Platform layer: the fence test (a 10,000-corner fence against a million
// points) and the binary streams at drawing-file sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "platform/binstream.h"
#include "platform/region.h"

using namespace platform;

// A wiggly closed freehand fence of 10,000 corners across a 1600 x 1000 screen.
static std::vector<Point> MakeFence() {
  std::vector<Point> fence;
  const int n = 10000;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double r = 1.0 + 0.15 * std::sin(37 * a) + 0.05 * std::sin(411 * a);
    fence.push_back({static_cast<int>(800 + 700 * r * std::cos(a)), static_cast<int>(500 + 440 * r * std::sin(a))});
  }
  return fence;
}

static void BM_FenceMillionPoints(benchmark::State& state) {
  const std::vector<Point> fence = MakeFence();
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> x(0, 1599), y(0, 999);
  std::vector<Point> pts(1000000);
  for (Point& p : pts) p = {x(rng), y(rng)};
  for (auto _ : state) {
    const Region r = Region::FromPolygon(fence, FillMode::Alternate);
    int inside = 0;
    for (const Point& p : pts) inside += r.Contains(p.x, p.y);
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_FenceMillionPoints)->Unit(benchmark::kMillisecond);

// A million line-like records: 4 doubles, a few small fields, a short string.
static void WriteRecords(BinaryWriter& w) {
  for (int i = 0; i < 1000000; ++i) {
    w.WriteU8(1);
    w.WriteDouble(i);
    w.WriteDouble(i + 0.5);
    w.WriteDouble(-i);
    w.WriteDouble(2.0 * i);
    w.WriteI16(static_cast<int16_t>(i));
    w.WriteU32(0x00FF00FFu);
    if (i % 16 == 0) w.WriteShortString("Wand");
  }
}

static void BM_BinaryWriteMillionRecords(benchmark::State& state) {
  for (auto _ : state) {
    BinaryWriter w;
    WriteRecords(w);
    benchmark::DoNotOptimize(w.Size());
  }
}
BENCHMARK(BM_BinaryWriteMillionRecords)->Unit(benchmark::kMillisecond);

// The same into a writer whose memory is already there.
static void BM_BinaryRewriteMillionRecords(benchmark::State& state) {
  BinaryWriter w;
  WriteRecords(w);
  for (auto _ : state) {
    w.Clear();
    WriteRecords(w);
    benchmark::DoNotOptimize(w.Size());
  }
}
BENCHMARK(BM_BinaryRewriteMillionRecords)->Unit(benchmark::kMillisecond);

static void BM_BinaryReadMillionRecords(benchmark::State& state) {
  BinaryWriter w;
  WriteRecords(w);
  for (auto _ : state) {
    BinaryReader r(w.Data());
    double sum = 0;
    for (int i = 0; i < 1000000; ++i) {
      r.ReadU8();
      sum += r.ReadDouble() + r.ReadDouble() + r.ReadDouble() + r.ReadDouble();
      r.ReadI16();
      r.ReadU32();
      if (i % 16 == 0) r.ReadShortString();
    }
    if (!r.ok()) state.SkipWithError("stream failed");
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BinaryReadMillionRecords)->Unit(benchmark::kMillisecond);
