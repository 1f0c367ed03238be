// Starting a new, empty drawing (the main window's first show and the "Neu" command).
#pragma once

// Clears the drawing and starts a new, empty one; layer 1 becomes the current layer.
void NewDrawing();
