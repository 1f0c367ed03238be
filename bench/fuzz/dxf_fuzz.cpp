// libFuzzer target for the DXF converter: every input is converted to QZV
// and the result read into the drawing; every read must leave a balanced group
// structure. Built like drawingfile_fuzz.cpp (clang, not part of CI); its seed
// corpus is the files the tests in tests/exchange write.
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "exchange/converter.h"
#include "exchange/qzv.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "state/view.h"

namespace {

std::string gInputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  LoadSystemTexts();
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Ok; });
  InitObjectStore();
  gInputPath = "/tmp/kelvora_fuzz_" + std::to_string(getpid()) + ".dxf";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(gInputPath.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ClearDrawing();
  ClearUndoHistory();
  ImportDxf(gInputPath, false);
  if (GroupNestingBalance() != 0) {
    std::fprintf(stderr, "group balance %d after the read\n", static_cast<int>(GroupNestingBalance()));
    std::abort();
  }
  return 0;
}
