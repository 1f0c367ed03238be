// libFuzzer target for the drawing file reader: every input is opened as a
// drawing, and every load must leave a balanced group structure (else the
// structure check would end the program right after opening). Built by
// scripts/fuzz-reader (clang, not part of CI); its corpus is the files the
// tests in tests/files build.
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "state/drawing.h"
#include "files/drawingfile.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/messages.h"

namespace {

std::string gInputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  LoadSystemTexts();
  // Message boxes are answered without a window.
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Ok; });
  InitObjectStore();
  gInputPath = "/tmp/kelvora_fuzz_" + std::to_string(getpid()) + ".krz";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(gInputPath.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ClearDrawing();
  ClearUndoHistory();
  gAddingDrawing = size > 0 && data[size - 1] % 2 == 1 ? 1 : 0;  // both ways of reading
  LoadDrawingFile(nullptr, gInputPath);
  gAddingDrawing = 0;
  if (GroupNestingBalance() != 0) {
    std::fprintf(stderr, "group balance %d after the load\n", static_cast<int>(GroupNestingBalance()));
    std::abort();
  }
  return 0;
}
