// libFuzzer target for the cgm reader of the CAD import (see cad_fuzz.h).
#define KELVORA_CAD_FUZZ_EXTENSION ".cgm"
#include "cad_fuzz.h"
