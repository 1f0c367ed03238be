// The body of the libFuzzer targets for the readers of foreign drawings (the
// Orlek qzv model and its stream, Orlek title blocks, RUD, HRX and packed
// libraries): every input is written to a file and read into a drawing that
// holds one line; the read must end (no hang, no crash), leave a balanced
// group structure and, when it fails, the line as it was. Each target file
// defines KELVORA_IMPORT_FUZZ_READ(path, data) and KELVORA_IMPORT_FUZZ_NAME,
// then includes this header. Built like drawingfile_fuzz.cpp (clang, not
// part of CI; scripts/fuzz-reader <name>).
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/layers.h"
#include "state/view.h"

namespace {

std::string gFolder;
std::string gInputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(*argc, *argv);
  (void)app;
  LoadSystemTexts();
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Yes; });
  InitObjectStore();
  gFolder = "/tmp/kelvora_fuzz_" + std::to_string(getpid()) + "/in";
  std::filesystem::create_directories(gFolder);
  gInputPath = gFolder + "/" + KELVORA_IMPORT_FUZZ_NAME;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(gInputPath.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ClearDrawing();
  ClearUndoHistory();
  gLayerNames[1] = "Ebene 1";
  gSubLayerNames[1][1] = "Unterebene 1";
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  BeginUndoStep();
  AddLine(0, 10, 10, 20, 20);
  StampNewObject(gObjectCount);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const bool read = KELVORA_IMPORT_FUZZ_READ(gInputPath, input);
  if (GroupNestingBalance() != 0) {
    std::fprintf(stderr, "group balance %d after the read\n", static_cast<int>(GroupNestingBalance()));
    std::abort();
  }
  if (!read && (gObjectCount < 1 || !ObjectExists(1))) {
    std::fprintf(stderr, "a failed read lost the drawing's line\n");
    std::abort();
  }
  return 0;
}
