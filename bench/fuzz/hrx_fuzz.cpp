// libFuzzer target for the HRX reader (see import_fuzz.h).
#include "exchange/hrx.h"

static bool ReadHrx(const std::string& path, const std::string&) { return ReadHrxFile(path); }
#define KELVORA_IMPORT_FUZZ_NAME "drawing.hrx"
#define KELVORA_IMPORT_FUZZ_READ ReadHrx
#include "import_fuzz.h"
