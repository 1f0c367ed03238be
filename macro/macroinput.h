// What the main window needs of the macro interpreter while a macro waits for
// a point or an object (drawing mode 39).
#pragma once
#include <cstdint>

// The button code handed to the waiting macro (3: middle button).
inline uint8_t gMacroMouseButton = 0;
// The macro asked for an object rather than a point.
inline uint8_t gMacroObjectRequest = 0;

// True when the macro editor has a current macro file.
bool MacroEditorHasCurrentFile();
// Resumes the macro that waits for mouse input (TMakroeditor.fortsetzen).
void ResumeWaitingMacro();
// Shows the macro editor modally.
void ShowMacroEditorModal();
