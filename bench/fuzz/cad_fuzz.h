// The body of the libFuzzer targets for the readers of the CAD import: every
// input is written under the reader's extension and imported into an empty
// drawing; the import must end (no hang, no crash) and leave a balanced group
// structure. Each target file defines KELVORA_CAD_FUZZ_EXTENSION and includes
// this header. Built like drawingfile_fuzz.cpp (clang, not part of CI).
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "exchange/cadimport.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "state/layers.h"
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
  SetCadLayoutChooser([](const std::vector<std::string>&) { return 1; });
  InitObjectStore();
  gInputPath = "/tmp/kelvora_fuzz_" + std::to_string(getpid()) + KELVORA_CAD_FUZZ_EXTENSION;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(gInputPath.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ClearDrawing();
  ClearUndoHistory();
  for (int l = 2; l <= 64; ++l) gLayerNames[l].clear();
  ImportCadFile(gInputPath);
  gImportRunning = 0;
  if (GroupNestingBalance() != 0) {
    std::fprintf(stderr, "group balance %d after the import\n", static_cast<int>(GroupNestingBalance()));
    std::abort();
  }
  return 0;
}
