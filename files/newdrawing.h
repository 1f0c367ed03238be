// Starting a new, empty drawing (the main window's first show and the "Neu" command).
#pragma once

// Clears the drawing and starts a new, empty one; layer 1 becomes the current
// layer, and the drawing information is emptied but for today's date in
// "$ProjDatum".
void NewDrawing();
// Back to one sheet, "Blatt 1", with the active sheet's position and size;
// the sheet menu shows no item and the sheet commands that need several
// sheets are off.
void ResetSheets();
