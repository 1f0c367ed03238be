// libFuzzer target for the DXF converter: every input is converted to QZV
// and the result read into the drawing; every read must leave a balanced group
// structure. Built like drawingfile_fuzz.cpp (clang, not part of CI); its seed
// corpus is the files the tests in tests/exchange write.
#include "exchange/converter.h"
#include "exchange/qzv.h"
#include "fuzz_start.h"
#include "state/view.h"

namespace {

std::string gInputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  gInputPath = fuzz::InputPath(".dxf");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteInput(gInputPath, data, size)) return 0;
  ClearDrawing();
  ClearUndoHistory();
  ImportDxf(gInputPath, false);
  fuzz::CheckGroupBalance("read");
  return 0;
}
