// Start-up services of the commands subsystem.
#include "commands/startupcommands.h"

#include "render/hatchpattern.h"
#include "render/schraffur_dlg.h"

// The pattern files are prepared, then the hatch dialog lists them again: it
// may have been made before the files of a first start got the user's code,
// and its current pattern, which new hatched areas take, would name no file.
void schraffuren_init() {
  InitHatchPatternFiles();
  RefreshHatchList();
}
