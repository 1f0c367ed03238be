// Small services of the operating system: a monotonic millisecond clock,
// the temporary folder, the user's name and the signals that end the program.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Milliseconds since an arbitrary start, monotonic, 64 bits (never wraps).
int64_t TickCount();

// The temporary folder, ending in "/".
std::string TempFolder();

// The name of the user running the program ("" when unknown).
std::string UserName();

// Runs handler in the event loop, as an ordinary event, when the program is
// told to end by a signal (SIGTERM at shutdown or logout, SIGHUP when its
// terminal goes, SIGINT); the signal no longer ends the program at once. An
// empty handler gives the signals their default action back.
void OnTerminationSignal(std::function<void()> handler);

}  // namespace platform
