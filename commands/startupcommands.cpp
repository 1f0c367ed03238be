// Start-up services of the commands subsystem. Those of catalogues and menus
// that are not built yet stay empty.
#include "commands/startupcommands.h"

#include "render/hatchpattern.h"

// The hatch dialog's pattern list is not part of the program yet: only the
// pattern files are prepared.
void schraffuren_init() { InitHatchPatternFiles(); }
void refreshtexturen() {}
void refreshpalette() {}
