// The folders, default files, temporary files and clipboard formats that the
// main window's start-up builds once, and the hatch code of this
// installation. Folder names end with "/".
#pragma once
#include <cstdint>
#include <string>

#include "state/folders.h"

// The hatch code to use for a stored code: "999999" or a number above
// 99999999 is replaced by a new random code 10000000..98888887 (changed is
// then set); every other text stays.
std::string CheckedHatchCode(const std::string& stored, bool& changed);

// Empties every value above.
void ResetProgramFolders();
