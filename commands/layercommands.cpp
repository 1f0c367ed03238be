// The layer and selection-state commands that other subsystems call. The
// selection-state ones stay empty until the command availability is built.
#include "commands/layercommands.h"

void ebenenanzeige() { ShowLayerAndSheetTables(); }
void bereichsfunktionen_aktiv() {}
void einzelelementfunktionen_aktiv() {}
void bereichsfunktionen_inaktiv() {}
void bitmapfunktionen_inaktiv() {}
