// Start-up services of the commands subsystem. They stay empty until the commands are built.
#include "commands/startupcommands.h"

void schraffuren_init() {}
void Menstrukturladen1Click() {}
void menustrukturergaenzen() {}
void refreshtexturen() {}
void ringspeicher(const std::string&) {}
void refreshpalette() {}
