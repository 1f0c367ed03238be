// The pixel operations' rows on the renderer's band threads.
#include "tools/pixelthreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#include "render/bandthreads.h"
#include "tools/bitmapstatus.h"

int PixelThreads(int64_t pixels) {
  if (pixels < kThreadedPixels) return 1;
  return gPixelThreads > 0 ? std::min(gPixelThreads, 64) : HardwareBandThreads();
}

bool RunRows(int first, int end, int h, int threads, TRasterProgress* progress,
             const TRowWork& work) {
  threads = std::max(threads, 1);
  // Blocks small enough that every thread gets several, so that a thread
  // that falls behind (the calling one lets window messages run) holds up
  // no other; at most 16 rows.
  const int block = std::clamp((end - first) / (16 * threads), 1, 16);
  std::atomic<int> next{first};
  std::atomic<bool> stop{false};
  bool aborted = false;
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
  // Asks progress for every row up to y; false when the user aborted.
  int shown = first - 1;
  const auto showUpTo = [&](int y) {
    for (; shown < y; ++shown)
      if (progress && !progress->Row(shown + 1, h)) return false;
    return true;
  };
  RunBandJobs(threads, [&](int job) {
    // Only job 0 asks progress and writes `aborted`.
    try {
      while (!stop.load(std::memory_order_relaxed)) {
        const int y = next.fetch_add(block, std::memory_order_relaxed);
        if (y >= end) break;
        if (job == 0 && !showUpTo(y)) {
          aborted = true;
          break;
        }
        work(y, std::min(end, y + block), job);
      }
      // The rows the others took are asked for too.
      if (job == 0 && !aborted && !stop.load(std::memory_order_relaxed) && !showUpTo(end - 1))
        aborted = true;
      if (job == 0 && aborted) stop.store(true, std::memory_order_relaxed);
    } catch (...) {
      failures[static_cast<std::size_t>(job)] = std::current_exception();
      stop.store(true, std::memory_order_relaxed);
    }
  });
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  return !aborted && !(progress && progress->Aborted());
}
