// libFuzzer target for the symbol file reader: every input is inserted into
// an empty drawing as a .KRS file (or .SY2 when its last byte is odd), and
// every insertion must leave a balanced group structure. Built by
// scripts/fuzz-reader symbolfile (clang, not part of CI).
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "files/symbolfile.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/messages.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  LoadSystemTexts();
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Ok; });
  InitObjectStore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearDrawing();
  ClearUndoHistory();
  const bool sy2 = size > 0 && data[size - 1] % 2 == 1;
  LoadSymbolBytes(std::span<const uint8_t>(data, size), sy2 ? ".SY2" : ".KRS");
  if (GroupNestingBalance() != 0) {
    std::fprintf(stderr, "group balance %d after the insertion\n", static_cast<int>(GroupNestingBalance()));
    std::abort();
  }
  return 0;
}
