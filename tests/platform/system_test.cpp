// The operating-system services: the clock only moves forward and measures
// real time, the temporary folder is a writable folder ending in "/", and
// the user's name follows the environment before the password database.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdlib>
#include <chrono>
#include <string>

#include "platform/system.h"

namespace {

TEST(SystemTest, TickCountIsMonotonicMilliseconds) {
  const int64_t t0 = platform::TickCount();
  int64_t last = t0;
  for (int i = 0; i < 1000; ++i) {
    const int64_t t = platform::TickCount();
    EXPECT_GE(t, last);
    last = t;
  }
  // Real time in whole milliseconds: the monotonic clock read around it
  // brackets it.
  using namespace std::chrono;
  const int64_t before =
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  const int64_t t = platform::TickCount();
  const int64_t after = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  EXPECT_LE(before, t);
  EXPECT_LE(t, after);
  EXPECT_GE(t, t0);
}

TEST(SystemTest, TempFolderIsAWritableFolderEndingInASlash) {
  const std::string folder = platform::TempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
  // A name of its own, so that test programs running at the same time do not
  // remove one another's probe.
  QTemporaryFile probe(QString::fromStdString(folder + "kelvora_system_test_XXXXXX.tmp"));
  probe.setAutoRemove(false);
  ASSERT_TRUE(probe.open());
  EXPECT_TRUE(probe.fileName().startsWith(QString::fromStdString(folder)));
  probe.close();
  EXPECT_TRUE(probe.remove());
}

TEST(SystemTest, UserNameComesFromTheEnvironmentFirst) {
  const char* saved = std::getenv("USER");
  const std::string before = saved ? saved : "";
  setenv("USER", "meier", 1);
  EXPECT_EQ(platform::UserName(), "meier");
  // Without the variable the password database still names the user.
  unsetenv("USER");
  EXPECT_FALSE(platform::UserName().empty());
  if (saved) setenv("USER", before.c_str(), 1);
}

}  // namespace
