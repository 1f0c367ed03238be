// Operating-system services on POSIX and Qt, and the safe writer of
// platform/safefile.h (a temporary file beside the target, synced, then
// renamed).
#include "platform/system.h"

#include <QDir>
#include <QSocketNotifier>
#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <dirent.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/messages.h"
#include "platform/safefile.h"

namespace platform {

int64_t TickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string TempFolder() {
  std::string path = QDir::tempPath().toStdString();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string UserName() {
  if (const char* u = std::getenv("USER"); u && *u) return u;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
  return "";
}

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler may do next to nothing: it writes one byte into a socket
// whose other end the event loop watches.
int gTerminationSocket[2] = {-1, -1};

extern "C" void NoteTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gTerminationSocket[0], &byte, 1);
  errno = saved;
}

std::function<void()>& TerminationHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void OnTerminationSignal(std::function<void()> handler) {
  TerminationHandler() = std::move(handler);
  if (!TerminationHandler()) {
    for (int s : kTerminationSignals) std::signal(s, SIG_DFL);
    return;
  }
  if (gTerminationSocket[0] < 0) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gTerminationSocket) != 0) return;
    // Lives for the rest of the run, as the handler it calls may be set again.
    static QSocketNotifier* notifier = new QSocketNotifier(gTerminationSocket[1], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
      char bytes[16];
      [[maybe_unused]] const ssize_t n = ::read(gTerminationSocket[1], bytes, sizeof bytes);
      if (TerminationHandler()) TerminationHandler()();
    });
  }
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kTerminationSignals) sigaction(s, &action, nullptr);
}

namespace {

// When the process started, in clock ticks since the system started (the
// 22nd field of its line in the system's process table); "" when it cannot
// be read.
std::string ProcessStartTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return "";
  const auto close = line.rfind(')');
  if (close == std::string::npos) return "";
  // After the name: the state, then the fields up to the start time.
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int k = 3; k <= 22 && fields >> field; ++k) {
  }
  if (!fields || field.find_first_not_of("0123456789") != std::string::npos) return "";
  return field;
}

// When the process started (seconds since 1970); 0 when it cannot be told.
time_t ProcessStartTime(pid_t pid) {
  const std::string ticks = ProcessStartTicks(pid);
  if (ticks.empty()) return 0;
  std::ifstream system("/proc/stat");
  std::string key;
  long long booted = 0;
  while (system >> key)
    if (key == "btime" && system >> booted) break;
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (booted <= 0 || perSecond <= 0) return 0;
  return static_cast<time_t>(booted + std::stoll(ticks) / perSecond);
}

bool IsProcessNumber(int64_t process) { return process > 0 && process <= INT32_MAX; }

}  // namespace

int64_t ProcessNumber() { return ::getpid(); }

bool ProcessMayStillWrite(int64_t process, int64_t changed) {
  if (process == ::getpid()) return true;
  if (!IsProcessNumber(process)) return false;
  const auto pid = static_cast<pid_t>(process);
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  const time_t started = ProcessStartTime(pid);
  // A minute's leeway for a clock set between the two.
  return started == 0 || started <= changed + 60;
}

std::string RunIdentity(int64_t process) {
  if (!IsProcessNumber(process)) return "";
  const std::string ticks = ProcessStartTicks(static_cast<pid_t>(process));
  std::ifstream bootFile("/proc/sys/kernel/random/boot_id");
  std::string boot;
  if (ticks.empty() || !(bootFile >> boot)) return "";
  return boot + "/" + ticks;
}

bool RunGoesOn(int64_t process, const std::string& run) {
  if (!IsProcessNumber(process)) return false;
  if (::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH) return false;
  const std::string now = RunIdentity(process);
  // Where the process table cannot tell, the process of that number may be it.
  return now.empty() || now == run;
}

std::string FileIdentity(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::string FileStamp(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

int OpenRegularFile(const std::string& path, bool* notAFile) {
  if (notAFile) *notAFile = false;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
  // Opening a named pipe waits for a writer, a device may answer an open;
  // neither is looked at. The open itself does not wait either, in case the
  // name was given to a pipe in between, and what it opened is checked again.
  if (S_ISREG(st.st_mode)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    ::close(fd);
  }
  if (notAFile) *notAFile = true;
  return -1;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, bool* notAFile) {
  bytes.clear();
  const int fd = OpenRegularFile(path, notAFile);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  return ok;
}

FileLock::FileLock(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  for (int wait = 0; wait < 500; ++wait) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    ::usleep(10000);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

}  // namespace platform

// ---------------------------------------------------------------------------
// The safe writer

namespace platform {

namespace {

FileSystemCalls& InstalledCalls() {
  static FileSystemCalls calls = SystemFileCalls();
  return calls;
}

std::string FolderOfPath(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name beside path that no other file has: hidden, with the process and
// a counter, so that two saves never meet.
std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const auto slash = path.find_last_of('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return FolderOfPath(path) + "." + file + ".tmp" + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1));
}

// The process number in a temporary name the writer made
// (".<name>.tmp<process>-<n>"); 0 for any other name.
pid_t WriterOfTemporaryName(const char* name) {
  if (name[0] != '.') return 0;
  const std::string_view n(name);
  const auto tmp = n.rfind(".tmp");
  if (tmp == std::string_view::npos || tmp == 0) return 0;
  const auto dash = n.find('-', tmp);
  if (dash == std::string_view::npos || dash == tmp + 4 || dash + 1 == n.size()) return 0;
  for (size_t k = tmp + 4; k < n.size(); ++k)
    if (k != dash && (n[k] < '0' || n[k] > '9')) return 0;
  if (dash - tmp - 4 > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(n.substr(tmp + 4, dash - tmp - 4))));
}

// Opens a new file that did not exist, under a fresh temporary name.
int OpenTemporaryBeside(const std::string& path, std::string& name, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryNameBeside(path);
    const int fd = InstalledCalls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) break;
  }
  name.clear();
  return -1;
}

// Writes all n bytes; the error number on failure, 0 on success.
int WriteAllBytes(int fd, const void* data, size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t done = InstalledCalls().write(fd, p, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing will take nothing the next time either.
    if (done == 0) return ENOSPC;
    p += done;
    n -= static_cast<size_t>(done);
  }
  return 0;
}

// Flushes the file to the disk and closes it; the error number or 0. A file
// system that cannot sync (EINVAL) keeps the data as well as it can.
int SyncAndClose(int fd) {
  int error = 0;
  if (InstalledCalls().fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (InstalledCalls().close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Makes the renames in folder durable. Failures change nothing the user
// could act on, so they are not reported.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileSystemCalls SystemFileCalls() {
  FileSystemCalls c;
  c.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
  c.write = [](int fd, const void* data, size_t n) { return ::write(fd, data, n); };
  c.fsync = [](int fd) { return ::fsync(fd); };
  c.close = [](int fd) { return ::close(fd); };
  c.link = [](const char* from, const char* to) { return ::link(from, to); };
  c.rename = [](const char* from, const char* to) { return ::rename(from, to); };
  c.unlink = [](const char* path) { return ::unlink(path); };
  return c;
}

void SetFileSystemCalls(FileSystemCalls calls) { InstalledCalls() = std::move(calls); }

bool FolderIsWritable(const std::string& folder) {
  std::string name;
  int error = 0;
  const int fd = OpenTemporaryBeside((folder.empty() || folder.back() == '/' ? folder : folder + "/") + "probe",
                                     name, error);
  if (fd < 0) return false;
  InstalledCalls().close(fd);
  InstalledCalls().unlink(name.c_str());
  return true;
}

std::string WriteFailureReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "Der Datenträger ist voll.";
    case EACCES:
    case EPERM: return "Sie haben keine Schreibberechtigung für diesen Ordner oder diese Datei.";
    case EROFS: return "Der Datenträger ist schreibgeschützt.";
    case EISDIR: return "Unter diesem Namen steht ein Ordner.";
    case ENOENT:
    case ENOTDIR: return "Der Ordner existiert nicht.";
    case EBUSY:
    case ETXTBSY: return "Die Datei wird von einem anderen Programm benutzt.";
    case ENAMETOOLONG: return "Der Name ist zu lang.";
    case EIO: return "Der Datenträger meldet einen Schreibfehler.";
    default: return std::string("Die Datei kann nicht geschrieben werden (") + std::strerror(error) + ").";
  }
}

void RemoveAbandonedTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t writer = WriterOfTemporaryName(entry->d_name);
    if (writer <= 0) continue;
    const std::string path = prefix + entry->d_name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!ProcessMayStillWrite(writer, st.st_mtime)) InstalledCalls().unlink(path.c_str());
  }
  ::closedir(dir);
}

SafeFileWriter::SafeFileWriter(std::string path, std::string backup)
    : path_(std::move(path)), backup_(std::move(backup)) {
  if (path_.empty()) {
    Fail(ENOENT);
    return;
  }
  // A link is written through: the file it names is replaced, the link stays.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
  }
  const bool exists = ::stat(path_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    Fail(EISDIR);
    return;
  }
  // A file the user may not change is not replaced behind its back.
  if (exists && ::access(path_.c_str(), W_OK) != 0) {
    Fail(errno);
    return;
  }
  struct stat bst {};
  if (!backup_.empty() && ::stat(backup_.c_str(), &bst) == 0 && S_ISDIR(bst.st_mode)) {
    Fail(EISDIR, backup_);
    return;
  }
  RemoveAbandonedTemporaries(FolderOfPath(path_));
  int error = 0;
  fd_ = OpenTemporaryBeside(path_, temp_, error);
  if (fd_ < 0) {
    Fail(error);
    return;
  }
  // The new file keeps the permissions of the one it replaces.
  if (exists) ::fchmod(fd_, st.st_mode & 07777);
}

SafeFileWriter::~SafeFileWriter() { Cancel(); }

void SafeFileWriter::Fail(int error, const std::string& what) {
  if (!reason_.empty()) return;
  reason_ = what.empty() ? WriteFailureReason(error)
                         : "Die Sicherheitskopie \"" + what + "\" kann nicht angelegt werden: " +
                               WriteFailureReason(error);
}

bool SafeFileWriter::Write(const void* data, size_t n) {
  if (!ok() || fd_ < 0) return false;
  if (const int error = WriteAllBytes(fd_, data, n); error != 0) Fail(error);
  return ok();
}

bool SafeFileWriter::MakeBackupCopy(const std::string& copy) {
  const int in = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    Fail(errno, backup_);
    return false;
  }
  const int out = InstalledCalls().open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    Fail(errno, backup_);
    ::close(in);
    return false;
  }
  backupTemp_ = copy;
  std::vector<char> buffer(1 << 16);
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    error = WriteAllBytes(out, buffer.data(), static_cast<size_t>(n));
    if (error != 0) break;
  }
  ::close(in);
  const int closing = SyncAndClose(out);
  if (error == 0) error = closing;
  if (error != 0) Fail(error, backup_);
  return error == 0;
}

bool SafeFileWriter::Commit() {
  if (fd_ >= 0) {
    const int error = SyncAndClose(fd_);
    fd_ = -1;
    if (error != 0) Fail(error);
  }
  if (!ok() || temp_.empty()) {
    Cancel();
    return false;
  }
  // The old file is kept under a second temporary name before the new one
  // takes its place: a link costs no space, a copy is made where links are
  // not known.
  struct stat st {};
  if (!backup_.empty() && ::stat(path_.c_str(), &st) == 0) {
    const std::string copy = TemporaryNameBeside(backup_);
    if (InstalledCalls().link(path_.c_str(), copy.c_str()) == 0)
      backupTemp_ = copy;
    else if (!MakeBackupCopy(copy)) {
      Cancel();
      return false;
    }
  }
  if (InstalledCalls().rename(temp_.c_str(), path_.c_str()) != 0) {
    Fail(errno);
    Cancel();
    return false;
  }
  temp_.clear();
  if (!backupTemp_.empty()) {
    if (InstalledCalls().rename(backupTemp_.c_str(), backup_.c_str()) != 0) {
      Fail(errno, backup_);
      // Without its backup the save does not count: the old file goes back.
      if (InstalledCalls().rename(backupTemp_.c_str(), path_.c_str()) == 0) backupTemp_.clear();
      Cancel();
      return false;
    }
    backupTemp_.clear();
  }
  SyncFolder(FolderOfPath(path_));
  return true;
}

void SafeFileWriter::Cancel() {
  if (fd_ >= 0) InstalledCalls().close(fd_);
  fd_ = -1;
  if (!temp_.empty()) InstalledCalls().unlink(temp_.c_str());
  temp_.clear();
  if (!backupTemp_.empty()) InstalledCalls().unlink(backupTemp_.c_str());
  backupTemp_.clear();
}

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string* reason,
                     const std::string& backup) {
  SafeFileWriter file(path, backup);
  const bool done = file.Write(bytes.data(), bytes.size()) && file.Commit();
  if (!done && reason) *reason = file.Reason();
  return done;
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* reason) {
  return WriteFileSafely(path, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, reason);
}

bool WriteFileOrReport(const std::string& path, std::string_view bytes) {
  std::string reason;
  if (WriteFileSafely(path, bytes, &reason)) return true;
  ShowMessage(MsgType::Error, "Die Datei \"" + path + "\" konnte nicht gespeichert werden: " + reason);
  return false;
}

}  // namespace platform
