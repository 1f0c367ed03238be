// The body of the libFuzzer targets for the readers of the CAD import: every
// input is written under the reader's extension and imported into an empty
// drawing; the import must end (no hang, no crash) and leave a balanced group
// structure. Each target file defines KELVORA_CAD_FUZZ_EXTENSION and includes
// this header. Built like drawingfile_fuzz.cpp (clang, not part of CI).
#include "exchange/cadimport.h"
#include "fuzz_start.h"
#include "state/layers.h"
#include "state/view.h"

namespace {

std::string gInputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  SetCadLayoutChooser([](const std::vector<std::string>&) { return 1; });
  gInputPath = fuzz::InputPath(KELVORA_CAD_FUZZ_EXTENSION);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteInput(gInputPath, data, size)) return 0;
  ClearDrawing();
  ClearUndoHistory();
  for (int l = 2; l <= 64; ++l) gLayerNames[l].clear();
  ImportCadFile(gInputPath);
  gImportRunning = 0;
  fuzz::CheckGroupBalance("import");
  return 0;
}
