// libFuzzer target for the dxf reader of the CAD import (see cad_fuzz.h).
#define KELVORA_CAD_FUZZ_EXTENSION ".dxf"
#include "cad_fuzz.h"
