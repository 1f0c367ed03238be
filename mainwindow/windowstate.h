// Program-wide flags that the main window owns and the kernel reads or sets:
// the busy flag, the changed-drawing flag, whether the main window is drawing,
// and the tool highlight of the blink timer.
#pragma once
#include <cstdint>

// 1 while an operation runs: the drawing area ignores clicks and autosave waits.
inline uint8_t gBusy = 0;
// 1 while the drawing differs from its file.
inline uint8_t gDrawingChanged = 0;
// 1 while the main window redraws the drawing area or one object.
inline uint8_t gMainWindowDrawing = 0;
// While the blink timer draws a tool's current object in its highlight phase
// the flag is 1 and the object takes the highlight colour.
inline uint8_t gToolHighlightActive = 0;
inline int32_t gToolHighlightColour = 0;
