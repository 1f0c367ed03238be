// Program-wide flags that the main window owns and the kernel reads or sets:
// the busy flag, the changed-drawing flag, whether the main window is drawing,
// and the tool highlight of the blink timer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// The five fields of the coordinate status text (at most 20 characters each):
// 1 and 2 the cursor's user coordinates, 3 to 5 the size of the object drawn.
inline std::string gStatusField1, gStatusField2, gStatusField3, gStatusField4, gStatusField5;

// The program's command line: entry 0 the program path, then the arguments.
// The main block fills it; tests set it before the first activation.
inline std::vector<std::string> gCommandLine;
// Set when the command line ends the program (no close query, nothing saved).
inline uint8_t gTerminateRequested = 0;

// The overview window is open: the main window draws single objects there too.
inline uint8_t gOverviewShown = 0;
