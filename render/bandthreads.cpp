// The band threads of the renderer (see bandthreads.h).
#include "render/bandthreads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>
#include <time.h>

#include "render/renderer.h"

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// True on a thread while it runs a band job: a call from there cannot wait
// for the pool, which waits for it.
thread_local bool tInBandJob = false;

// Marks the calling thread as running a band job for the scope.
class TInBandJob {
 public:
  TInBandJob() : saved_(tInBandJob) { tInBandJob = true; }
  ~TInBandJob() { tInBandJob = saved_; }
  TInBandJob(const TInBandJob&) = delete;
  TInBandJob& operator=(const TInBandJob&) = delete;

 private:
  bool saved_;
};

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
    const double started = WallMs();
    // Each job's CPU time in a cache line of its own.
    jobCpu_.resize(static_cast<std::size_t>(n));
    job_ = &job;
    count_ = n;
    pending_ = n - 1;
    ++generation_;
    lock.unlock();
    wake_.notify_all();
    // The other jobs use what the caller holds: they end before anything
    // thrown here leaves.
    std::exception_ptr failure;
    const double cpu = ThreadCpuMs();
    try {
      TInBandJob inJob;
      job(0);
    } catch (...) {
      failure = std::current_exception();
    }
    jobCpu_[0].ms = ThreadCpuMs() - cpu;
    lock.lock();
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
    Record(n, WallMs() - started);
    if (failure) std::rethrow_exception(failure);
  }

  TBandJobTimes Times() {
    std::lock_guard lock(m_);
    return times_;
  }
  void ResetTimes() {
    std::lock_guard lock(m_);
    times_ = {};
  }

 private:
  void Loop(int index) {
    tInBandJob = true;
    uint64_t seen = 0;
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      if (index >= count_) continue;
      const std::function<void(int)>* job = job_;
      lock.unlock();
      const double cpu = ThreadCpuMs();
      try {
        (*job)(index);
      } catch (...) {
        // Nothing may leave a thread; the job has left its part undone.
      }
      jobCpu_[static_cast<std::size_t>(index)].ms = ThreadCpuMs() - cpu;
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  void Record(int n, double wall) {
    double sum = 0, slowest = 0;
    for (int k = 0; k < n; ++k) {
      sum += jobCpu_[static_cast<std::size_t>(k)].ms;
      slowest = std::max(slowest, jobCpu_[static_cast<std::size_t>(k)].ms);
    }
    ++times_.calls;
    times_.wall += wall;
    times_.cpu += sum;
    times_.slowestCpu += slowest;
    times_.meanCpu += sum / n;
  }

  struct alignas(64) TJobCpu {
    double ms = 0;
  };
  std::vector<TJobCpu> jobCpu_;
  TBandJobTimes times_;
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

std::vector<int> CutRowsIntoBands(const std::vector<int64_t>& topsBefore, const std::vector<int64_t>& bottomsBefore,
                                  int bands) {
  const int height = static_cast<int>(topsBefore.size()) - 1;
  if (height <= 0 || bands < 1 || bottomsBefore.size() != topsBefore.size()) return {0, std::max(height, 0)};
  // Band a..c-1 holds topsBefore[c] - bottomsBefore[a] objects. The bands
  // from row 0 on, each as tall as it can be with at most `most` objects;
  // false when a row alone holds more or more bands are needed.
  auto cut = [&](int64_t most, std::vector<int>& tops) {
    tops.assign(1, 0);
    while (tops.back() < height) {
      if (static_cast<int>(tops.size()) > bands) return false;
      const int a = tops.back();
      const int64_t limit = most + bottomsBefore[static_cast<std::size_t>(a)];
      // The last row c with topsBefore[c] <= limit ends the band.
      const auto end = std::upper_bound(topsBefore.begin() + a + 1, topsBefore.end(), limit);
      const int c = static_cast<int>(end - topsBefore.begin()) - 1;
      if (c <= a) return false;
      tops.push_back(c);
    }
    return true;
  };
  // One band holding every object always fits.
  int64_t low = 0, high = topsBefore.back() - bottomsBefore.front();
  std::vector<int> tops;
  while (low < high) {
    const int64_t mid = low + (high - low) / 2;
    if (cut(mid, tops)) high = mid;
    else low = mid + 1;
  }
  cut(high, tops);
  return tops;
}

int HardwareBandThreads() {
  // The processors this process may run on: on a machine shared out by
  // affinity, more bands than those only add the cost of their borders.
  int hardware = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) hardware = CPU_COUNT(&allowed);
  return std::clamp(hardware, 1, 8);
}

int RenderThreadCount() {
  if (gRenderThreads > 0) return std::min(gRenderThreads, 64);
  return HardwareBandThreads();
}

void RunBandJobs(int n, const std::function<void(int)>& job) {
  if (n <= 1 || tInBandJob) {
    for (int k = 0; k < std::max(n, 1); ++k) job(k);
    return;
  }
  Pool().Run(n, job);
}

bool InBandJob() { return tInBandJob; }

const platform::Canvas* TargetOf(const platform::Canvas* canvas) {
  return canvas && canvas == gBandCanvas ? gBandTarget : canvas;
}

TBandJobTimes BandJobTimes() { return Pool().Times(); }

void ResetBandJobTimes() { Pool().ResetTimes(); }
