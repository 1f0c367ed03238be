// What the main window's start-up and first show ask of the commands
// subsystem: the hatch patterns and the user macro menus. The recent-file
// list is the file commands' (commands/filecommands.h).
#pragma once
#include <cstdint>
#include <string>

// Loads the hatch patterns; may raise.
void schraffuren_init();
// Loads the user macro menus from gMenuStructureFile and merges
// gMenuSupplementFile; each may raise.
void Menstrukturladen1Click();
void menustrukturergaenzen();
