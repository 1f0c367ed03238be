// What the main window needs of the macro interpreter while a macro waits for
// a point or an object (drawing mode 39).
#pragma once
#include <cstdint>

#include "state/tools.h"

// True when the macro editor has a current macro file.
bool MacroEditorHasCurrentFile();
// Resumes the macro that waits for mouse input (TMakroeditor.fortsetzen).
void ResumeWaitingMacro();
// Shows the macro editor modally.
void ShowMacroEditorModal();
