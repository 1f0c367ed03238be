// libFuzzer target for the svg reader of the CAD import (see cad_fuzz.h).
#define KELVORA_CAD_FUZZ_EXTENSION ".svg"
#include "cad_fuzz.h"
