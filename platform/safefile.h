// Writing a file so that no failure ever leaves it cut off or lost. The new
// content goes to a temporary file in the target's folder, is flushed and
// synced to the disk, and only then takes the target's name in one rename;
// an old file that is to become the backup is first linked (or copied, where
// the file system has no links) to a second temporary file, which takes the
// backup's name only after the new file took the target's. Until then the
// target and the backup are exactly as they were, and at every moment a
// whole file (the old or the new one) stands under the target's name.
//
// Every file the program writes for the user goes through SafeFileWriter:
// drawings and their autosave copies, symbols, exports, the settings file.
// The code lives in platform/system.cpp with the other services of the
// operating system.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The system calls the writer makes. Tests replace them to let the disk run
// full after some bytes, refuse a folder or a rename, or end the program
// between two steps, without needing a small disk or another user.
struct FileSystemCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, const void* data, size_t n)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> link;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;
};
// The real calls of the system.
FileSystemCalls SystemFileCalls();
// Installs calls in place of the system's; SystemFileCalls() restores them.
void SetFileSystemCalls(FileSystemCalls calls);

// Whether a new file can be made in folder (tried with a probe file through
// the calls above, so that a read-only installation shows also to root).
bool FolderIsWritable(const std::string& folder);

// Why a write failed, as a German sentence for the user (errno values).
std::string WriteFailureReason(int error);

class SafeFileWriter {
 public:
  // Starts the temporary file beside path. With a backup name, an existing
  // file at path becomes the backup when the new one is committed.
  explicit SafeFileWriter(std::string path, std::string backup = {});
  // Removes what an uncommitted write left behind.
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Appends bytes; false once anything failed (later writes do nothing).
  bool Write(const void* data, size_t n);
  // Syncs the new file, makes the backup and gives the new file the name.
  // True only when all of it happened; otherwise the target and the backup
  // are as they were.
  bool Commit();
  // Drops the new file; the target and the backup stay as they were.
  void Cancel();

  bool ok() const { return reason_.empty(); }
  // What went wrong, in German ("" while all is well); names the backup when
  // the backup could not be made.
  const std::string& Reason() const { return reason_; }

 private:
  void Fail(int error, const std::string& what = {});
  bool MakeBackupCopy(const std::string& copy);

  std::string path_, backup_, temp_, backupTemp_;
  int fd_ = -1;
  std::string reason_;
};

// Removes what saves into folder left when their program ended before they
// finished (a crash, a kill, a power cut): the hidden temporary files the
// writer names ".<name>.tmp<process>-<n>", once the process that wrote one
// no longer runs. The file of a program still running (another copy of the
// program saving at this moment) stays. Every SafeFileWriter does this for
// its folder before it starts its own file.
void RemoveAbandonedTemporaries(const std::string& folder);

// Writes bytes to path whole, as above. On failure returns false and,
// when reason is given, says why (German).
bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string* reason = nullptr,
                     const std::string& backup = {});
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* reason = nullptr);
// The same for the exports: a failure is shown to the user ("Die Datei ...
// konnte nicht gespeichert werden: " and the reason).
bool WriteFileOrReport(const std::string& path, std::string_view bytes);

}  // namespace platform
