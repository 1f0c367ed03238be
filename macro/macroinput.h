// What the main window needs of the macro interpreter while a macro waits for
// a point or an object (drawing mode 39).
#pragma once
#include <cstdint>

#include "state/tools.h"

// Resumes the macro that waits for mouse input (TMakroeditor.fortsetzen).
void ResumeWaitingMacro();
// Hands control back to the waiting macro: a macro run from a file resumes;
// one run from the editor brings the editor back, whose showing resumes it.
void HandBackToWaitingMacro();
