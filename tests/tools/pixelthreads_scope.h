// The threads of the pixel operations set for a test's scope.
#pragma once
#include <cstdint>

#include "tools/pixelthreads.h"

class TPixelThreadsScope {
 public:
  explicit TPixelThreadsScope(int32_t threads) : saved_(gPixelThreads) { gPixelThreads = threads; }
  ~TPixelThreadsScope() { gPixelThreads = saved_; }
  TPixelThreadsScope(const TPixelThreadsScope&) = delete;
  TPixelThreadsScope& operator=(const TPixelThreadsScope&) = delete;

 private:
  int32_t saved_;
};
