// libFuzzer target for the plt reader of the CAD import (see cad_fuzz.h).
#define KELVORA_CAD_FUZZ_EXTENSION ".plt"
#include "cad_fuzz.h"
