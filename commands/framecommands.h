// The edit commands around the marking frame and the duplicate search:
// "&Rahmen heraustrennen" > "&Ausschneiden" / "&Kopieren", the switch
// "&Verschieben teilmarkierter Objekte" that prepares the frame, and
// "Löschen aller doppelten" > "&Linien...", "&Kreise && Ellipsen...",
// "&Polygone...".
#pragma once
#include "settings/smalldialogs.h"

// Takes the part of the drawing inside the frame (the dragged marking
// rectangle while it is shown, else the selection extents) as new objects,
// one undo step; with cut the objects reaching into the frame are split at
// its border. Ends the partly-marked mode and the shown frame.
void FrameCutOutCommand(bool cut);
// Turns "&Verschieben teilmarkierter Objekte" on or off; the dragged frame
// is shown while it is on. Returns the new state.
bool TogglePartlyMarkedCommand();
// Asks the scope of the search ("Doppelte Linien löschen" and its kin) and,
// on OK, searches, reports and offers to delete the duplicates.
void FindDuplicatesCommand(TDuplicateKind kind);
