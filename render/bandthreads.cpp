// The band threads of the renderer (see bandthreads.h).
#include "render/bandthreads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "render/renderer.h"

namespace {

class TBandPool {
 public:
  ~TBandPool() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Run(int n, const std::function<void(int)>& job) {
    std::lock_guard one(run_);  // one draw at a time
    std::unique_lock lock(m_);
    while (static_cast<int>(threads_.size()) < n - 1) {
      const int index = static_cast<int>(threads_.size()) + 1;
      threads_.emplace_back([this, index] { Loop(index); });
    }
    job_ = &job;
    count_ = n;
    pending_ = n - 1;
    ++generation_;
    lock.unlock();
    wake_.notify_all();
    // The other jobs use what the caller holds: they end before anything
    // thrown here leaves.
    std::exception_ptr failure;
    try {
      job(0);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
    if (failure) std::rethrow_exception(failure);
  }

 private:
  void Loop(int index) {
    uint64_t seen = 0;
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      if (index >= count_) continue;
      const std::function<void(int)>* job = job_;
      lock.unlock();
      try {
        (*job)(index);
      } catch (...) {
        // Nothing may leave a thread; the job has left its part undone.
      }
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::mutex run_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  uint64_t generation_ = 0;
  int count_ = 0;
  int pending_ = 0;
  bool stop_ = false;
};

TBandPool& Pool() {
  static TBandPool pool;
  return pool;
}

}  // namespace

int RenderThreadCount() {
  if (gRenderThreads > 0) return std::min(gRenderThreads, 64);
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hardware, 1, 8);
}

void RunBandJobs(int n, const std::function<void(int)>& job) {
  if (n <= 1) {
    job(0);
    return;
  }
  Pool().Run(n, job);
}
