// Ending and restarting the program: the save commands the close query and
// the restart use, and the chooser of the save-as name (a file dialog, or a
// stand-in that tests install).
#pragma once
#include <functional>
#include <string>

// Returns the file name the user chose for saving, or "" when the user cancelled.
using TSaveFileChooser = std::function<std::string(const std::string& proposal)>;
// Installs a chooser in place of the file dialog; an empty one restores the dialog.
void SetSaveFileChooser(TSaveFileChooser chooser);

// Starts the program again with the argument "RESET" (a stand-in for tests
// records the call instead); returns false when it could not be started.
using TProgramStarter = std::function<bool(const std::string& program, const std::string& argument)>;
void SetProgramStarter(TProgramStarter starter);

// Exit modes of the save options ("bei Programmende").
inline constexpr int kExitSaveWithoutAsking = 0;
inline constexpr int kExitAsk = 1;
inline constexpr int kExitDoNotSave = 2;
