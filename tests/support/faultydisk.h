// A disk that fails as a test asks, through the file-system layer of the
// safe writer: no small disk and no second user are needed.
#pragma once
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/safefile.h"

// It runs full after some bytes (a write that crosses the limit takes what
// fits, as a real disk does), refuses a folder, knows no links (as FAT), has
// a file held by another program, or reports the data lost only when it is
// synced or closed (as a full network share does). Installed while it lives.
struct FaultyDisk {
  int64_t spaceLeft = -1;  // -1: no limit
  std::string refusedFolder;
  bool noLinks = false;
  std::string busy;
  bool syncFails = false;
  bool closeFails = false;

  FaultyDisk() {
    platform::FileSystemCalls c = platform::SystemFileCalls();
    const auto real = c;
    c.open = [this, real](const char* path, int flags, mode_t mode) {
      if (!refusedFolder.empty() && std::string(path).rfind(refusedFolder, 0) == 0) {
        errno = EACCES;
        return -1;
      }
      return real.open(path, flags, mode);
    };
    c.write = [this, real](int fd, const void* data, size_t n) -> ssize_t {
      if (spaceLeft < 0) return real.write(fd, data, n);
      if (spaceLeft == 0) {
        errno = ENOSPC;
        return -1;
      }
      const ssize_t done = real.write(fd, data, std::min<size_t>(n, static_cast<size_t>(spaceLeft)));
      if (done > 0) spaceLeft -= done;
      return done;
    };
    c.fsync = [this, real](int fd) {
      if (syncFails) {
        errno = EIO;
        return -1;
      }
      return real.fsync(fd);
    };
    c.close = [this, real](int fd) {
      const int closed = real.close(fd);
      if (closeFails) {
        errno = ENOSPC;
        return -1;
      }
      return closed;
    };
    c.link = [this, real](const char* from, const char* to) {
      if (noLinks) {
        errno = EPERM;
        return -1;
      }
      return real.link(from, to);
    };
    c.rename = [this, real](const char* from, const char* to) {
      if (!busy.empty() && busy == to) {
        errno = EBUSY;
        return -1;
      }
      return real.rename(from, to);
    };
    platform::SetFileSystemCalls(c);
  }
  ~FaultyDisk() { platform::SetFileSystemCalls(platform::SystemFileCalls()); }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;
};
