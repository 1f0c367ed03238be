// libFuzzer target for the Orlek title-block import (see import_fuzz.h).
#include "exchange/schriftfeld_io.h"

static bool ReadTitleBlock(const std::string& path, const std::string&) { return ImportOrlekTitleBlock(path); }
#define KELVORA_IMPORT_FUZZ_NAME "block.ini"
#define KELVORA_IMPORT_FUZZ_READ ReadTitleBlock
#include "import_fuzz.h"
