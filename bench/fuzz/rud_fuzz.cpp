// libFuzzer target for the RUD reader: each input is read as a drawing and as
// a symbol (see import_fuzz.h).
#include "exchange/rud.h"

static bool ReadRud(const std::string& path, const std::string& data) {
  if (!data.empty() && data.back() % 2 == 1) return ImportRudSymbol(path);
  return ImportRudDrawing(path);
}
#define KELVORA_IMPORT_FUZZ_NAME "drawing.rud"
#define KELVORA_IMPORT_FUZZ_READ ReadRud
#include "import_fuzz.h"
