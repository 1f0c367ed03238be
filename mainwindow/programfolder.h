// The program's own folder and file, set by the main window at start-up:
// the executable's folder, or KELVORA_HOME where that is set. The default
// files (line styles, hatches, symbols, ...) lie in this folder.
#pragma once
#include <string>

// The program folder, ending in "/" (empty until set).
inline std::string gProgramFolder;
// The full path of the program file (empty until set).
inline std::string gProgramFile;
