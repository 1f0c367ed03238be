// The start of the undo history of a drawing that was opened from a file.
#pragma once

// Makes the drawing as it now stands the start of a fresh history: every
// existing object belongs to step 1, which cannot be undone; hidden entries
// are removed; nothing can be undone or redone. ClearUndoHistory (a new
// drawing) lets undo go down to step 0 again.
void StartHistoryAtDrawing();
