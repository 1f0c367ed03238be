// A plain mutation driver for the fuzz targets of bench/fuzz, for machines
// without clang's libFuzzer: it links against a sanitizer build of the library
// (the ASan/UBSan build of scripts/test), takes the seed files, and for the
// given seconds feeds the target random mutations of them (bit flips, byte
// changes, inserted and deleted runs, repeated and spliced pieces, cut ends).
// No coverage guidance: a quick net for crashes and hangs, not a substitute
// for scripts/fuzz-reader. The target keeps the current input in its temporary
// file, so a crash leaves the input that caused it behind.
//
//   g++ -std=c++20 -O1 -g -fsanitize=address,undefined -I. bench/fuzz/mutate_main.cpp \
//       bench/fuzz/svg_fuzz.cpp build/test/libkelvora_core.a $(pkg-config --cflags --libs Qt6Widgets \
//       Qt6PrintSupport Qt6Svg) -ldxflib -lpng -ljpeg -lz -o build/test/svg_mutate
//   build/test/svg_mutate 120 bench/fuzz/seeds/svg/*
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s seconds seed-file...\n", argv[0]);
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  std::vector<std::string> seeds;
  for (int k = 2; k < argc; ++k) {
    std::ifstream f(argv[k], std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  int fakeArgc = 1;
  char** fakeArgv = argv;
  LLVMFuzzerInitialize(&fakeArgc, &fakeArgv);
  std::mt19937_64 rng(12345);
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  const auto start = std::chrono::steady_clock::now();
  long runs = 0;
  std::size_t largest = 0;
  for (;;) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed >= seconds) break;
    std::string in = seeds[pick(seeds.size())];
    const int steps = 1 + static_cast<int>(pick(8));
    for (int s = 0; s < steps; ++s) {
      switch (pick(8)) {
        case 0:
          if (!in.empty()) in[pick(in.size())] ^= static_cast<char>(1 << pick(8));
          break;
        case 1:
          if (!in.empty()) in[pick(in.size())] = static_cast<char>(rng());
          break;
        case 2: {
          std::string run(1 + pick(16), '\0');
          for (char& c : run) c = static_cast<char>(rng());
          in.insert(pick(in.size() + 1), run);
          break;
        }
        case 3:
          if (!in.empty()) {
            const std::size_t at = pick(in.size());
            in.erase(at, 1 + pick(64));
          }
          break;
        case 4:
          if (!in.empty()) {
            const std::size_t at = pick(in.size()), len = 1 + pick(std::min<std::size_t>(in.size() - at, 256));
            in.insert(pick(in.size() + 1), in.substr(at, len));
          }
          break;
        case 5: {
          const std::string& other = seeds[pick(seeds.size())];
          if (!other.empty()) {
            const std::size_t at = pick(other.size());
            in.insert(pick(in.size() + 1), other.substr(at, 1 + pick(512)));
          }
          break;
        }
        case 6:
          in.resize(pick(in.size() + 1));
          break;
        default: {
          // A digit run becomes a large or negative number.
          static const char* const kNumbers[] = {"2147483647", "-1", "999999999999", "0", "65535", "-2147483648"};
          const std::string n = kNumbers[pick(6)];
          in.insert(pick(in.size() + 1), n);
          break;
        }
      }
    }
    if (in.size() > 200000) in.resize(200000);
    largest = std::max(largest, in.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(in.data()), in.size());
    ++runs;
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("runs %ld in %.0f s (%.0f/s), largest input %zu bytes, no crash\n", runs, elapsed, runs / elapsed,
              largest);
  return 0;
}
