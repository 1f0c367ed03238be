// Option records of the settings file.
#include "settings/options.h"

