// The pixel operations' rows in rounds on the renderer's band threads.
#include "tools/pixelthreads.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "render/bandthreads.h"
#include "tools/bitmapstatus.h"

int PixelThreads(int64_t pixels) {
  if (pixels < kThreadedPixels) return 1;
  return gPixelThreads > 0 ? std::min(gPixelThreads, 64) : HardwareBandThreads();
}

bool RunRowRounds(int first, int end, int h, int threads, TRasterProgress* progress, const TRowWork& work,
                  const std::function<void()>& afterRound) {
  threads = std::max(threads, 1);
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
  for (int y = first; y < end;) {
    if (progress && !progress->Row(y, h)) return false;
    // The rows up to the next change of the percent shown.
    const int percent = TRasterProgress::Percent(y, h);
    int next = y + 1;
    while (next < end && TRasterProgress::Percent(next, h) == percent) ++next;
    const int rows = next - y;
    const int jobs = std::min(threads, rows);
    // The band threads must not throw: what a chunk throws is kept for the
    // calling thread.
    RunBandJobs(jobs, [&](int job) {
      try {
        work(y + rows * job / jobs, y + rows * (job + 1) / jobs, job);
      } catch (...) {
        failures[static_cast<std::size_t>(job)] = std::current_exception();
      }
    });
    for (const std::exception_ptr& failure : failures)
      if (failure) std::rethrow_exception(failure);
    if (afterRound) afterRound();
    y = next;
  }
  return !(progress && progress->Aborted());
}
