// What the libFuzzer targets of bench/fuzz share: the start-up (Qt on the
// offscreen platform, the program texts, message boxes answered without a
// window, an empty object store), the input written to a file of this
// process, and the check that a read left the group structure balanced
// (else the structure check would end the program right after reading).
#pragma once
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/messages.h"

namespace fuzz {

// App is QApplication for readers that build widgets, else QGuiApplication.
template <typename App = QGuiApplication>
void Start(int* argc, char*** argv, platform::MsgResult answer = platform::MsgResult::Ok) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static App* app = new App(*argc, *argv);
  (void)app;
  LoadSystemTexts();
  platform::SetMessageResponder([answer](const platform::MessageRecord&) { return answer; });
  InitObjectStore();
}

// A file name of this process in /tmp, with the ending given.
inline std::string InputPath(const std::string& ending) {
  return "/tmp/kelvora_fuzz_" + std::to_string(getpid()) + ending;
}

// False when the file cannot be written (the input is then skipped).
inline bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return true;
}

// Ends the run when the reading left groups open or closed too often.
inline void CheckGroupBalance(const char* after) {
  if (GroupNestingBalance() == 0) return;
  std::fprintf(stderr, "group balance %d after the %s\n", static_cast<int>(GroupNestingBalance()), after);
  std::abort();
}

}  // namespace fuzz
