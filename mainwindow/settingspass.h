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

// The colour palette: Windows colour values, index 1..45.
inline int32_t gPaletteColours[46] = {};
// The steps of the text-height box in 1/10000 mm.
inline int64_t gTextHeightSteps[8] = {};
// The text height the replace-properties dialog offers first (1/10000 mm).
inline int64_t gReplaceTextHeight = 35000;

// The chosen length unit of the drawing options (the factor is gUnitFactor).
inline uint8_t gUnitIndex = 3;
inline std::string gUnitName = "m";
// The sheet is the printable page of the printer.
inline uint8_t gSheetIsPrintablePage = 0;
// Margins of the printer that it cannot print on (mm), and whether its
// physical offsets are left out when printing.
inline int32_t gUnprintableLeft = 0;
inline int32_t gUnprintableRight = 0;
inline int32_t gUnprintableTop = 0;
inline int32_t gUnprintableBottom = 0;
inline uint8_t gIgnorePrinterOffsets = 0;

// The save options as read at start-up, and the autosave switches taken from them.
inline TSpeicherOptionen gSaveOptions;
inline uint8_t gAutosaveOn = 1;
inline int32_t gAutosaveInterval = 600000;
inline uint8_t gBackupOn = 1;
// The pen widths are the standard widths.
inline bool gPenNormWidth = true;
// The recent files as read at start-up, missing files dropped, the first on
// top; opening a drawing puts its name first (ringspeicher), keeping six.
inline constexpr size_t kRecentFileCount = 6;
inline std::vector<std::string> gRecentFiles;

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
// Sheet size in the printable-page mode or printer orientation, and the
// unprintable margins; all margins 10 mm without a printer.
void ReadPrinterPageGeometry();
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
