// The PS+ interpreter: starting and ending runs, the main loop, the dispatch
// of one token, the executor of the command words, the run-time error
// report, and the hand-back of a point picked while a macro waits
// (drawing mode 39).
//
// Entry points for the rest of the program:
//   RunMacroFile(path)        the menu items "Makro ausführen", the user macro
//                             menus and the autostart macro of a new drawing;
//   RunMacroSource(lines)     the editor's run button;
//   MacroAbortClick()         the abort button of the macro panel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- Runs

// Runs a macro file as the menus do: a compiled macro (.MAK, one token per
// line), or a source (.PSQ) that is translated first. The run keeps the
// editor's program list and gMacroFolder as they were; its stack and
// variables are emptied when it ends. A missing or unreadable file is
// reported ("Fehlende Datei: " and the path) and nothing runs.
void RunMacroFile(const std::string& path);
// Runs source lines as the editor's run button does (the lines of the
// active tab); stack and variables stay for the debug panel.
void RunMacroSource(const std::vector<std::string>& lines);
// The editor's source, which a run from the editor translates.
inline std::vector<std::string> gMacroSource;

// The run entry (TMakroeditor.Button1Click): fromEditorButton for the
// editor's run button, false for the resume timer and the main window.
void MacroRunEntry(bool fromEditorButton);
// Runs from the program counter until the run ends or is suspended
// (TMakroeditor.interpreter).
void MacroInterpreter();
// Dispatches the token at index: a command word goes to the executor, any
// other token is pushed after variable substitution (befehlinterpretieren).
void MacroDispatchToken(int64_t index);
// Executes a command word (TMakroeditor.ausfuehren).
void MacroExecute(const std::string& token);

// ---- Errors

// The message of run-time error number with its argument ("" outside 1..31).
std::string MacroErrorText(int number, const std::string& argument);
// Reports a run-time error (TMakroeditor.psfehler): the message, with " in "
// + subroutine + "#" while a subroutine runs, in an error box; destroys a
// dialog being defined; sets gMacroAbort.
void MacroError(int number, const std::string& argument);

// ---- Point requests

// Resumes a suspended macro after the point input (TMakroeditor.fortsetzen
// and FormShow): starts the 100 ms one-shot resume timer.
void MacroResume();
// True while the resume timer waits.
bool MacroResumePending();
// What the resume timer does when it fires (Timer2Timer): stops itself and
// calls the run entry. Tests call it instead of waiting.
void MacroResumeTimerFired();
// The abort button (TFenster.MakroAbbruchbuttonClick): stops the run; in
// drawing mode 39 it also ends the point input.
void MacroAbortClick();

// Starts watching the function keys F2..F12 for GETFKEY (the program's
// start and every run call it; watching twice changes nothing).
void WatchMacroFunctionKeys();

// Closes the run's text files and clears their flags.
void CloseMacroFiles();
