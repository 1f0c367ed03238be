// The macro interpreter's input hooks. They stay empty until the interpreter is built.
#include "macro/macroinput.h"

bool MacroEditorHasCurrentFile() { return false; }
void ResumeWaitingMacro() {}
void ShowMacroEditorModal() {}
