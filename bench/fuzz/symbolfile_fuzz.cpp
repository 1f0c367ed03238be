// libFuzzer target for the symbol file reader: every input is inserted into
// an empty drawing as a .KRS file (or .SY2 when its last byte is odd), and
// every insertion must leave a balanced group structure. Built by
// scripts/fuzz-reader symbolfile (clang, not part of CI).
#include <span>

#include "files/symbolfile.h"
#include "fuzz_start.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearDrawing();
  ClearUndoHistory();
  const bool sy2 = size > 0 && data[size - 1] % 2 == 1;
  LoadSymbolBytes(std::span<const uint8_t>(data, size), sy2 ? ".SY2" : ".KRS");
  fuzz::CheckGroupBalance("insertion");
  return 0;
}
