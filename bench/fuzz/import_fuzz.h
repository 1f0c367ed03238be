// The body of the libFuzzer targets for the readers of foreign drawings (the
// Orlek qzv model and its stream, Orlek title blocks, RUD, HRX and packed
// libraries): every input is written to a file and read into a drawing that
// holds one line; the read must end (no hang, no crash), leave a balanced
// group structure and, when it fails, the line as it was. Each target file
// defines KELVORA_IMPORT_FUZZ_READ(path, data) and KELVORA_IMPORT_FUZZ_NAME,
// then includes this header. Built like drawingfile_fuzz.cpp (clang, not
// part of CI; scripts/fuzz-reader <name>).
#include <QApplication>
#include <filesystem>

#include "fuzz_start.h"
#include "state/attributes.h"
#include "state/layers.h"
#include "state/view.h"

namespace {

std::string gFolder;
std::string gInputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start<QApplication>(argc, argv, platform::MsgResult::Yes);
  gFolder = fuzz::InputPath("/in");
  std::filesystem::create_directories(gFolder);
  gInputPath = gFolder + "/" + KELVORA_IMPORT_FUZZ_NAME;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteInput(gInputPath, data, size)) return 0;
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
  fuzz::CheckGroupBalance("read");
  if (!read && (gObjectCount < 1 || !ObjectExists(1))) {
    std::fprintf(stderr, "a failed read lost the drawing's line\n");
    std::abort();
  }
  return 0;
}
