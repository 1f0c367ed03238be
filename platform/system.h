// Small services of the operating system: a monotonic millisecond clock,
// the temporary folder and the user's name.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Milliseconds since an arbitrary start, monotonic, 64 bits (never wraps).
int64_t TickCount();

// The temporary folder, ending in "/".
std::string TempFolder();

// The name of the user running the program ("" when unknown).
std::string UserName();

}  // namespace platform
