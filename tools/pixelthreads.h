// The row loops of the pixel operations shared out to threads. A large
// picture's rows go in rounds, one for each percent the progress window
// shows; the rows of a round are cut into contiguous chunks, one for each
// thread. The progress window is moved and the abort asked only between
// rounds, on the calling thread, exactly as often as a loop on one thread
// would: no other thread ever talks to the window, and when a call returns
// (finished, aborted or failed) no thread works on its picture any more.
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
// chunks of one round apart, job 0 running on the calling thread.
using TRowWork = std::function<void(int from, int to, int job)>;

// Rows first..end-1 of a picture of h rows through work on `threads`
// threads, progress->Row(y, h) asked before each round as before each row of
// the loop on one thread (progress may be nullptr). afterRound, when given,
// runs on the calling thread after each round, while no chunk runs. False
// when aborted; what a chunk throws comes out of the call after the round.
bool RunRowRounds(int first, int end, int h, int threads, TRasterProgress* progress, const TRowWork& work,
                  const std::function<void()>& afterRound = {});
