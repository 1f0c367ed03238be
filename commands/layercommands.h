// The layer and selection-state commands of the main window that other
// subsystems call: the layer display and the enabling of the commands that
// need a selection or a raster image.
#pragma once

// Shows the current layer and sub-layer state in the main window.
void ebenenanzeige();
// Enable the commands that need a selection or a single object.
void bereichsfunktionen_aktiv();
void einzelelementfunktionen_aktiv();
// Disable the selection-dependent and the raster-image commands.
void bereichsfunktionen_inaktiv();
void bitmapfunktionen_inaktiv();
