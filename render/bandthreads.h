// The threads a full redraw of the screen shares its horizontal bands out
// to: kept for the whole run, so that a redraw starts none.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Canvas;
}

// The hardware threads the process may run on, at most 8 (at least 1).
int HardwareBandThreads();

// How many threads a draw may use: gRenderThreads, or with 0
// HardwareBandThreads().
int RenderThreadCount();

// The bands a draw is cut into per thread: a thread takes the next band
// left when it has painted one, so that one the system runs less often (on
// a busy machine) paints fewer of them and the others do not wait for it.
inline constexpr int kBandsPerThread = 2;

// Runs job(0) .. job(n - 1) at the same time, job(0) on the calling thread,
// and returns when all have ended. The jobs must not throw. Called again from
// inside a job (job(0) may let window messages run, and a redraw with them),
// it runs the jobs one after the other on the calling thread instead.
void RunBandJobs(int n, const std::function<void(int)>& job);
// True on a thread while it runs a band job of more than one.
bool InBandJob();

// While a band thread of a full redraw paints an object: the band's canvas,
// and the target it stands for wherever painters tell the targets apart.
inline thread_local const platform::Canvas* gBandCanvas = nullptr;
inline thread_local const platform::Canvas* gBandTarget = nullptr;
// The target a canvas stands for: the draw's target for a band's canvas,
// otherwise the canvas itself.
const platform::Canvas* TargetOf(const platform::Canvas* canvas);

// Cuts the rows 0..height-1 of a target into at most `bands` bands that
// hold about the same work, each object's counted in every band it
// reaches, so that rows many objects cross get narrow bands and empty rows
// wide ones. topsBefore[r] (r = 0..height) is the work of the objects whose
// rows begin above row r, bottomsBefore[r] that of those whose rows end
// above it (an object's work is 1 where all cost the same); both ascend.
// Returns the first row of each band followed by height: the bands with
// the smallest largest work, as few as give it.
std::vector<int> CutRowsIntoBands(const std::vector<int64_t>& topsBefore, const std::vector<int64_t>& bottomsBefore,
                                  int bands);

// The times of the band jobs run since ResetBandJobTimes, in milliseconds,
// for the benchmarks' efficiency figures. Only calls with more than one job
// count.
struct TBandJobTimes {
  int calls = 0;
  double wall = 0;        // from the start of a call to the end of its last job
  double cpu = 0;         // CPU time of all jobs
  double slowestCpu = 0;  // per call the CPU time of its slowest job, summed
  double meanCpu = 0;     // per call the mean CPU time of its jobs, summed
};
TBandJobTimes BandJobTimes();
void ResetBandJobTimes();
