// A named pipe for tests of code that must never open one: opening a pipe
// for reading waits for a writer, so code that does would hang the test.
// While the pipe lives a thread offers it a writer that goes at once: a
// read-only open that waits is let go (it reads an empty pipe) and the pipe
// tells the test that it was opened. Nothing here is timed; the thread only
// notices an open that is waiting.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

class NamedPipe {
 public:
  explicit NamedPipe(std::string path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (made_) watcher_ = std::thread([this] { Watch(); });
  }
  ~NamedPipe() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  bool Made() const { return made_; }
  // Whether anything opened the pipe for reading.
  bool Opened() const { return opened_; }

 private:
  void Watch() {
    while (!stop_) {
      // A write-only open that does not wait succeeds only while a reader
      // has the pipe open, or waits in its open.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        opened_ = true;
        ::close(fd);
      }
      ::usleep(1000);
    }
  }
  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};
