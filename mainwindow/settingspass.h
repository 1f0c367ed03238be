// Steps 9 and 10 of the main window's creation: the settings pass, which reads
// the settings groups into the program's globals and a few controls, and the
// main-window initialisation (snap and visibility buttons, object store, line
// patterns, drawing and save options, the first sheet, the pen and style
// boxes, the palette, the selection tool armed). Also the printer margins.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/options.h"
#include "render/printerpage.h"
#include "state/settings.h"

// The save options as read at start-up (the autosave switches taken from
// them are in state/settings.h).
inline TSpeicherOptionen gSaveOptions;


// The snap buttons and the visibility buttons kept in the settings file, by
// component number, in the order of their lists.
inline constexpr int kFangenButtons[9] = {24, 25, 26, 44, 45, 46, 47, 194, 195};
inline constexpr int kSichtbarButtons[11] = {10, 11, 12, 14, 15, 16, 17, 18, 19, 152, 178};

// The settings pass (step 9 of the creation).
void LoadStartupSettings();
// The main-window initialisation (step 10), with its own guarded steps
// ("Initialisierungsfehler 1" to "5").
void InitialiseMainWindow();
// Restore the down states of the snap and visibility buttons from the
// settings file and take the snap and view switches from them.
void InitFangenButtons();
void InitSichtbarButtons();
// Fills gHighLineStyleTable with the built-in patterns of styles 91 to 124.
void FillHighLineStyleTable();
// Fills gPaletteColours with the start palette.
void FillStartPalette();

// The item text of pen n in the pen boxes ("Haarlinie" for 0).
std::string PenItemText(int pen);

// Runs one guarded start-up step: an exception shows word + " " + number in
// an error box and the caller goes on. True when the step ran through.
bool RunGuardedStep(const std::string& word, int number, const std::function<void()>& step);
// Before the first step: when the user's configuration folder cannot be
// written (no home folder, or one that cannot be written), says which folder
// it is and moves the registry and the settings file to the temporary folder.
void UseWritableConfigFolder();
