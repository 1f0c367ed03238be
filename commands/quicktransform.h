// The quick turn and mirror buttons of the symbol panel: the selection turned
// by a quarter turn about the centre of its extents, or mirrored about its
// vertical or horizontal centre line, each one undo step.
#pragma once

// "Drehen um 90 Grad" (quarterTurns 1) and "Drehen um -90 Grad" (-1): counter-
// clockwise on the screen for positive turns. Only the old and new extents
// are redrawn.
void QuickTurnSelection(int quarterTurns);
// "Horizontal Spiegeln" (acrossVerticalLine) mirrors left and right about the
// vertical centre line of the extents, "Vertikal Spiegeln" top and bottom
// about the horizontal one. The whole drawing is redrawn.
void QuickMirrorSelection(bool acrossVerticalLine);
