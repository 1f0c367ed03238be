// libFuzzer target for the qzv stream reader: the input is the stream itself
// (see import_fuzz.h).
#include "exchange/qzvstream.h"

static bool ReadStream(const std::string&, const std::string& data) { return ReadQzvStream(data); }
#define KELVORA_IMPORT_FUZZ_NAME "stream.qzv"
#define KELVORA_IMPORT_FUZZ_READ ReadStream
#include "import_fuzz.h"
