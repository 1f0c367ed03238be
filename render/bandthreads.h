// The threads a full redraw of the screen shares its horizontal bands out
// to: kept for the whole run, so that a redraw starts none.
#pragma once
#include <functional>

// How many threads a draw may use: gRenderThreads, or with 0 the machine's
// hardware threads, at most 8.
int RenderThreadCount();

// Runs job(0) .. job(n - 1) at the same time, job(0) on the calling thread,
// and returns when all have ended. The jobs must not throw.
void RunBandJobs(int n, const std::function<void(int)>& job);
