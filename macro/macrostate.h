// The machine state of a PS+ run: operand stack, variable table, program
// list and counter, return stack, loop records, label cache, subroutine
// names, the run flags and the executor state that every run starts afresh.
// Everything is text, as the language sees it.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/safefile.h"

// ---- Operand stack (the grid Stack): entry k is row k, the top is the back.
// It grows as far as a macro pushes.
inline std::vector<std::string> gMacroStack;

// ---- Variable table (the grid Variablen): rows of name (lower case) and
// value. Names are unique: every writer first looks for the name. An index
// from name to row keeps a look-up as fast at 500 variables as at 43.
struct TMacroVariable {
  std::string Name;
  std::string Value;
};
inline std::vector<TMacroVariable> gMacroVariables;
inline std::unordered_map<std::string, size_t> gMacroVariableIndex;

// The row of a variable (name compared as given), -1 when there is none.
long MacroVariableRow(const std::string& name);
// Writes a variable: into its row, or appended as a new row.
void MacroSetVariable(const std::string& name, const std::string& value);
// Empties the table.
void ClearMacroVariables();

// ---- Program list (Programm) and program counter.
inline std::vector<std::string> gMacroProgram;
inline int64_t gMacroProgramCounter = 0;
// The source line (from 1) of each token of the editor's program list.
inline std::vector<int32_t> gMacroProgramLines;
// The source line of the editor's run that stopped with an error (0: none).
inline int32_t gMacroErrorLine = 0;
// The editor's program list, kept while a compiled macro file runs.
inline std::vector<std::string> gMacroProgramBackup;  // Programmbackup

// ---- Control flow.
inline std::vector<int64_t> gMacroReturnStack;  // call sites, innermost last
struct TMacroLoop {
  int64_t Start = 0;    // index of the "{"
  int64_t Count = 0;    // passes asked for
  int64_t Counter = 0;  // passes done
};
inline std::vector<TMacroLoop> gMacroLoops;  // innermost last
inline uint16_t gMacroIfLevel = 0;
inline uint16_t gMacroIfTarget = 0;
// Label cache: lower-case label ("name#") -> program index.
inline std::unordered_map<std::string, int64_t> gMacroLabels;
// Subroutine names, the running one first (entry 1), then its callers.
inline std::vector<std::string> gMacroSubroutineNames;
// Open loops and calls at once; more is reported as error 13 rather than
// let a runaway recursion eat the memory.
inline constexpr size_t kMacroMaxLoops = 1000;
inline constexpr size_t kMacroMaxCalls = 1001;

// ---- Run flags and hand-over of a point request.
inline std::string gMacroFile;          // compiled macro being run; empty for the editor's source
inline std::string gMacroSavedFolder;   // gMacroFolder to restore after a file run
inline std::string gMacroDefaultFolder; // the program folder, where gMacroFolder is empty
inline bool gMacroAbort = false;
inline bool gMacroSuspended = false;
inline uint16_t gMacroSavedMode = 0;
inline int32_t gMacroSavedFillColour = 0;
inline uint8_t gMacroFkeyRow = 42;
inline bool gMacroRunning = false;      // between the start of a run and its end
// "Laufzeit: " of the editor: the seconds of the last run, e.g. "0.25 s".
inline std::string gMacroRunTime;

// ---- The two text files of a run.
inline std::ifstream gMacroReadFile;
// The file for writing is written beside its name and takes the name when it
// is closed, so that a failing disk leaves an older file of that name whole.
inline std::unique_ptr<platform::SafeFileWriter> gMacroWriteFile;
inline std::string gMacroWritePath;
inline bool gMacroReadOpen = false;
inline bool gMacroWriteOpen = false;

// ---- Executor state, set at the start of every run.
inline bool gMacroUndoOpen = false;
inline std::string gMacroFontName = "Arial";
inline double gMacroTextHeight = 3.5;
inline double gMacroTextAngle = 0;
inline int32_t gMacroTextStyle = 0;
inline int32_t gMacroLineStyle = 1;
inline std::string gMacroHatchName;
inline bool gMacroListCreated = false;
inline int32_t gMacroBorderColour = 0;
inline int32_t gMacroSpinDecimals = 3;
inline double gMacroSpinStep = 1.0;
inline int32_t gMacroTransparency = 0;
inline bool gMacroGrouping = false;
inline bool gMacroDialogOpen = false;
inline int32_t gMacroDialogColour = 0;
// The style character of gMacroTextStyle for flow-text style strings
// (TMakroeditor.aktivstilchar): its digit, or "0" for a number of two digits.
std::string MacroStyleChar();
