// Operating-system services on POSIX and Qt.
#include "platform/system.h"

#include <QDir>
#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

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

}  // namespace platform
