// libFuzzer target for the drawing file reader: every input is opened as a
// drawing, and every load must leave a balanced group structure (else the
// structure check would end the program right after opening). Built by
// scripts/fuzz-reader (clang, not part of CI); its corpus is the files the
// tests in tests/files build.
#include "files/drawingfile.h"
#include "fuzz_start.h"
#include "state/drawing.h"

namespace {

std::string gInputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  gInputPath = fuzz::InputPath(".krz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteInput(gInputPath, data, size)) return 0;
  ClearDrawing();
  ClearUndoHistory();
  gAddingDrawing = size > 0 && data[size - 1] % 2 == 1 ? 1 : 0;  // both ways of reading
  LoadDrawingFile(nullptr, gInputPath);
  gAddingDrawing = 0;
  fuzz::CheckGroupBalance("load");
  return 0;
}
