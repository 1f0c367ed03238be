// The row loops of the pixel operations shared out to threads. The threads
// take a large picture's rows in small contiguous blocks, one after the
// other, the calling thread among them. Only the calling thread talks to the
// progress window: before each block it takes it asks progress->Row for every
// row up to the block's first, in order, as a loop on one thread asks before
// each row, so the window shows the same values and the abort is reached in
// the same way. When a call returns (finished, aborted or failed) no thread
// works on its picture any more.
#pragma once
#include <cstdint>
#include <functional>

class TRasterProgress;

// Threads the pixel operations share a large picture's rows out to: 0 takes
// the hardware threads (at most 8), 1 keeps every picture on the calling
// thread. Tests set it to compare the results.
inline int32_t gPixelThreads = 0;

// Pictures of fewer pixels stay on the calling thread, where starting the
// others costs more than they save.
constexpr int64_t kThreadedPixels = 1'000'000;

// The threads a picture of `pixels` pixels is worked on.
int PixelThreads(int64_t pixels);

// work(from, to, job) does rows from..to-1; job (0 .. threads - 1) tells the
// threads apart, job 0 being the calling thread.
using TRowWork = std::function<void(int from, int to, int job)>;

// Rows first..end-1 of a picture of h rows through work on `threads`
// threads; progress (which may be nullptr) is asked for the rows from first
// on. False when aborted; what work throws comes out of the call once every
// thread has stopped.
bool RunRows(int first, int end, int h, int threads, TRasterProgress* progress,
             const TRowWork& work);
