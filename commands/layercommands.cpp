// The layer and selection-state commands. They stay empty until the commands are built.
#include "commands/layercommands.h"

void ebenenanzeige() {}
void bereichsfunktionen_aktiv() {}
void einzelelementfunktionen_aktiv() {}
void bereichsfunktionen_inaktiv() {}
void bitmapfunktionen_inaktiv() {}
