// Small services of the operating system: a monotonic millisecond clock,
// the temporary folder, the user's name, the signals that end the program,
// whether another process still runs (and is the run that took its number),
// what tells a folder from another of its name, reading regular files only,
// and a lock that running copies of the program take in turn.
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

// This process's number.
int64_t ProcessNumber();

// Whether the process of that number may still be the one that last wrote a
// file at changed (seconds since 1970): it runs, and did not start after
// that (a process that did holds a number given again, after a restart of
// the system, say). Where that cannot be told, it may. True for this process.
bool ProcessMayStillWrite(int64_t process, int64_t changed);

// What tells a run of a program from a later process that was given the
// same number (after a restart of the system, say): the system's boot and
// the process's start since then, both independent of the clock. "" when no
// process of that number runs or it cannot be told.
std::string RunIdentity(int64_t process);
// Whether the run of that identity (from RunIdentity) still goes: a process
// of that number runs and is that run. Where the identity of the process
// running cannot be told, whether a process of that number runs.
bool RunGoesOn(int64_t process, const std::string& run);

// What tells a file or folder from another that takes its name later (a
// folder made anew, a share mounted over an empty folder): its device and
// its number on that device. "" when it cannot be seen.
std::string FileIdentity(const std::string& path);
// FileIdentity with the file's size and the time of its last change, to the
// nanosecond: it changes when the file is written, replaced or touched. ""
// when the file cannot be seen.
std::string FileStamp(const std::string& path);

// Opens a regular file (also behind a link) for reading and returns its
// descriptor, which the caller closes. Anything else of the name, a named
// pipe, a device, a socket or a folder, is not opened and never waited for:
// -1, with notAFile set (it is cleared otherwise). -1 also when it is
// missing or cannot be opened.
int OpenRegularFile(const std::string& path, bool* notAFile = nullptr);
// The whole content of a regular file, opened as above. False when it is
// missing, cannot be read whole, or is no regular file (notAFile set).
bool ReadRegularFile(const std::string& path, std::string& bytes, bool* notAFile = nullptr);

// An exclusive lock on a lock file (made when missing), held while the
// object lives, released by the system when the process ends however it
// ends. Waits while another process holds it, a few seconds at the most;
// then goes on without it rather than hang behind a process that stopped.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace platform
