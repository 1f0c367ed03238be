// The settings store: the per-user settings file and one load and one save
// routine per settings group. Each routine opens the file, reads or writes
// the keys of its group and closes it again; besides the file as this run
// read it (to tell what the run changed), nothing is cached between calls.
// Beside the store: a codec for ";"-separated value lists, the real reader
// that accepts "." and "," alike, and the version check of ini files.
//
// Load routines return false when no settings-file name can be formed (and
// then touch nothing); a value that cannot be converted (a text-int, real or
// list item) throws, leaving the values read before it set and the later
// keys unread. The caller guards each step. Save routines return false only
// when there is no file name; the first failed write of a run is reported.
#pragma once
#include <QAbstractButton>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/options.h"

namespace platform {
class IniFile;
}

// Raised for a settings value that should be a whole number and is not.
class TSettingsValueError : public std::runtime_error {
 public:
  explicit TSettingsValueError(const std::string& text)
      : std::runtime_error("'" + text + "' ist kein gültiger Integerwert") {}
};

// Shown by the main window when no settings-file name can be formed; the
// program then ends.
inline const char* const kMsgNoSettingsFileName =
    "Ein interner Fehler ist aufgetreten: INI-Datei-Name nicht gesetzt!";

// ---------------------------------------------------------------------------
// Store state and the file name

// The folder given with "-i" (empty until set); it stays for the whole run.
inline std::string gSettingsFolder;
// How often SettingsFileName was called; the first call reads the command line.
inline int gSettingsFileNameCalls = 0;
// Test hooks: when set, these stand for the logged-in user and the user's
// configuration folder (the program file comes from gProgramFile).
inline bool gSettingsUserNameOverridden = false;
inline std::string gSettingsUserNameOverride;
inline std::string gSettingsConfigFolderOverride;

// Set once a failed write of the settings file was reported: the user hears
// of it once a run.
inline bool gSettingsWriteFailureReported = false;

// Back to the start: no "-i" folder, no calls, no overrides.
void ResetSettingsStore();

// The program file (gProgramFile, else KELVORA_HOME or the executable's folder
// with the executable's name) and the program folder, ending in "/".
std::string ProgramFilePath();
std::string ProgramFolderPath();
// The user's configuration folder for the settings file, ending in "/"
// ("" when the system gives none).
std::string UserConfigFolder();
// The user's own data folder, "$XDG_DATA_HOME/kelvora/" (by default
// "~/.local/share/kelvora/"), ending in "/".
std::string UserDataFolder();
// The folder a save dialog proposes for the user's own files (symbols,
// palettes, line patterns, dimension profiles) that the program keeps in
// folder: folder itself where the user can write; otherwise the same place
// below UserDataFolder (made when missing), so that a read-only
// installation never proposes a folder where every save fails.
std::string WritableSaveFolder(const std::string& folder);

// The naming rule of the settings file: the program path without its
// extension, "_", the user name and ".ini" (without a user name the program
// path and ".ini"), in the settings folder ("-i") or else in the user's
// configuration folder. Empty when no name can be formed.
std::string SettingsFileNameFor(const std::string& programPath, const std::string& userName,
                                const std::string& settingsFolder, const std::string& configFolder);

// Looks for "-i" (any case) in the arguments (the program name not among
// them); the argument after the last one becomes the settings folder.
void TakeSettingsFolderArgument(const std::vector<std::string>& arguments);

// The full name of the settings file; empty when no name can be formed.
// The first call takes "-i" from the command line.
std::string SettingsFileName();

// Writes what was changed in ini (read from the settings file of that name)
// into the file as it is on the disk now: other running copies of the
// program write the same file, and what they wrote since stays. A value
// written as this run read it (the default it took, where the file did not
// hold the key when the run first read it) or wrote it last counts as
// unchanged and is written only where the file on the disk lacks the key.
// The first failure of a run is reported to the user. True when the file
// holds the changes.
bool WriteSettingsFile(platform::IniFile& ini, const std::string& name);
// Changes the settings file of that name as it is on the disk: reads it,
// lets change work on it and writes it when anything changed, all under a
// lock that the running copies of the program take in turn.
bool UpdateSettingsFile(const std::string& name,
                        const std::function<void(platform::IniFile&)>& change);

// The folder of the settings file, ending in "/" ("" when there is none).
std::string SettingsFolderPath();
// The named file in that folder, in whatever case of its name it exists
// there ("" when there is no settings folder).
std::string SettingsFolderFile(const std::string& name);

// The line-style file and the older hatch definition file, read from the
// settings folder.
inline constexpr const char* kLineStyleFileName = "linien.ini";
inline constexpr const char* kLegacyHatchFileName = "schraffur.ini";
// On the first start in a settings folder: copies the line-style file and
// the older hatch file of the program folder there (unless the folder has
// them in any case of their names), and the program's hatch patterns into
// the folder's "Schraffuren/Standard/" when that does not exist yet.
void CopyProgramDataToSettingsFolder(const std::string& programFolder);

// True when a settings-file name can be formed; otherwise reports the
// internal error to the user and returns false: the caller then ends the
// program without writing anything.
bool CheckSettingsFileName();

// ---------------------------------------------------------------------------
// Helpers

// A real with "." or "," as decimal separator; an empty text is 0. Raises
// platform::NumberFormatError for a text that is no number.
double IniTextToFloat(const std::string& text);

// True when the key's value (default "keine Version") equals expected exactly.
bool IniVersionMatches(const std::string& fileName, const std::string& section,
                       const std::string& key, const std::string& expected);

// A single in its own shortest form with the system's decimal separator
// (1.414, not the digits of the widened double); reads back as the same single.
std::string SingleText(float v);

// A Windows colour value as plain RGB (system colours resolved).
int32_t ColourToRgb(int32_t colour);

// List codec: each item followed by ";". The readers fill the array from
// index 0, at most as many items as it holds; a last item without ";" is an
// item like the others. The writers write the first count elements.
bool TextToRealArray(const std::string& text, std::span<double> values);
bool TextToIntArray(const std::string& text, std::span<int32_t> values);
bool TextToColourArray(const std::string& text, std::span<int32_t> values);
bool TextToBoolArray(const std::string& text, std::span<bool> values);
bool TextToByteArray(const std::string& text, std::span<uint8_t> values);
bool TextToByteArray(const std::string& text, std::span<int8_t> values);
std::string RealArrayToText(std::span<const double> values, size_t count);
std::string IntArrayToText(std::span<const int32_t> values, size_t count);
std::string ColourArrayToText(std::span<const int32_t> values, size_t count);
std::string BoolArrayToText(std::span<const bool> values, size_t count);
std::string ByteArrayToText(std::span<const uint8_t> values, size_t count);
std::string ByteArrayToText(std::span<const int8_t> values, size_t count);

// ---------------------------------------------------------------------------
// Settings groups. The values without a record live in state/settings.h
// or with their owners (current pen and colours in the main window's current
// attributes, the freehand pen in its tool state).

// "Projektoptionen", then the printer of "Druckereinstellungen".
bool LoadDrawingOptions(TProjektopt& options);
// Whether the settings file holds drawing options at all (a file that other
// groups made does not yet).
bool DrawingOptionsStored();
bool SaveDrawingOptions(const TProjektopt& options);

// "Stiftbreiten" for pens 0..lastPen (widths in 1/10000 mm, pen 0 always 0)
// and the pen assignments of "Stifte".
bool LoadPenSettings(std::span<int32_t> penWidths, int lastPen, bool& normWidth,
                     std::span<int32_t> penColours);
bool SavePenWidths(std::span<const int32_t> penWidths, int lastPen, bool normWidth,
                   std::span<const int32_t> penColours);
// The down states of the buttons under section (keys "Button" + position),
// then "Stifte".
bool SavePenAssignments(const std::string& section, const std::vector<QAbstractButton*>& buttons,
                        int count);

// "Werkzeugeinstellungen" with "Übernehmen".
bool LoadToolSettings(TToolOpt& options);
bool SaveToolSettings(const TToolOpt& options);

// "Vermassung": the record and the values beside it.
bool LoadDimensionOptions(TVermassOpt& options);
bool SaveDimensionOptions(const TVermassOpt& options);

// The buttons under section (missing keys: up), "Texteinstellungen",
// "Symbolkatalog", "Gruppen", "Drucken"/"Keine Hilfslinien", "Zoom",
// "Schutz", and "Umfang", "Putzan", "Putz".
bool LoadMainWindowSettings(const std::string& section, const std::vector<QAbstractButton*>& buttons,
                            int count);
// The same, and "Fensterhoehe".
bool SaveMainWindowSettings(const std::string& section, const std::vector<QAbstractButton*>& buttons,
                            int count);
// The buttons under section, missing keys: down.
bool LoadToolbarButtonStates(const std::string& section, const std::vector<QAbstractButton*>& buttons,
                             int count);

// "Dateien": "Datei0" ... for count entries. The save puts the files this
// run opened or saved (those new in its list or higher in it than in the
// list the run read) before the list as it is on the disk, so that what
// another running copy of the program put there stays in it. A relative
// name (written by older versions) is not read: it was relative to the
// folder that run was started in, and would open another drawing now.
bool LoadRecentFiles(std::span<std::string> files, int count);
bool SaveRecentFiles(std::span<const std::string> files, int count);

// "Zeichenhilfen" with "Updates"; the save takes the palette colours from
// gCurrentColour and gFillColour.
bool LoadDrawingAids(TDrawingAidsOpt& options);
bool SaveDrawingAids(const TDrawingAidsOpt& options);

// "Skalierungs-Maßstab oder Blattformat einstellen".
bool LoadImportScaling(TImportScalingOpt& options);
bool SaveImportScaling(const TImportScalingOpt& options);

// "Standardpfade"; the folders in this order, then "PSQ" and "Autostart".
// The save also writes "Importfilter".
struct TDefaultPaths {
  std::string Drawing;    // "Standard_Zeichnung"
  std::string Import;     // "Standard_Import"
  std::string Textures3;  // "Texturen_3"
  std::string Textures2;  // "Texturen_2"
  std::string Textures1;  // "Texturen_1"
  std::string Textures;   // "Texturen"
  std::string Library3;   // "Bibliothek_3"
  std::string Library2;   // "Bibliothek_2"
  std::string Library1;   // "Bibliothek_1"
  std::string Symbols;    // "Standard_Symbole"
  std::string Bitmaps;    // "Standard_Bitmaps"
  std::string MacroFolder;  // "PSQ": where the macro file dialogs start
  std::string Autostart;    // "Autostart": the macro a new drawing runs
};
bool LoadDefaultPaths(TDefaultPaths& paths);
bool SaveDefaultPaths(const TDefaultPaths& paths);

// "Speichern", then "PLA-Export" and the print options of "Drucken".
bool LoadSaveOptions(TSpeicherOptionen& options);
bool SaveSaveOptions(const TSpeicherOptionen& options);

// "Hilfslinien": the record; the save also writes the four spacings.
bool LoadConstructionLineOptions(TConstructionLineOpt& options);
bool SaveConstructionLineOptions(const TConstructionLineOpt& options);

// "BitmapSpeichern".
bool LoadBitmapExportOptions(TBitmapExportOpt& options);
bool SaveBitmapExportOptions(const TBitmapExportOpt& options);

// "Undoschritte": "Anzahl"; the load leaves count as it is when the key is missing.
bool SaveUndoStepCount(uint8_t count);
bool LoadUndoStepCount(uint8_t& count);

// "Graueinstellungen", and (load only) the four construction-line spacings.
bool LoadGreyDisplaySettings(uint8_t& subLayers, uint8_t& layers);
bool SaveGreyDisplaySettings(uint8_t subLayers, uint8_t layers);

// A file name as the program records it: absolute, a relative name taken
// from the folder the program was started in (the program never changes
// its working folder); "" stays "".
std::string AbsoluteFileName(const std::string& name);

// "Wiederherstellen": the autosave copies that running copies of the program
// keep of their unsaved drawings, one record each: the copy ("Kopie1"), the
// drawing it belongs to ("Zeichnung1", "" for one without a name), the
// process that holds it ("Prozess1") and which run of that process number
// it is ("Lauf1", see platform::RunIdentity), and the folder the copy was
// in when it was recorded ("Ordner1", see platform::FileIdentity); "Kopie2"
// and so on for the next. A record whose run has ended is the work of a run
// that ended badly. A copy the user declined to open stays recorded
// ("Abgelehnt1=1"), so that no autosave takes its name, until it is gone
// from its folder. No record goes because its copy cannot be seen now.
// Two runs that opened the same copy hold a record each. The names are
// absolute. (Older versions kept one record, "Kopie" and "Zeichnung", read
// as ended; named a drawing opened by a relative name relative to the folder
// their run was started in; and wrote neither "Lauf" nor "Ordner": such a
// record is held while its process may still have written the copy.)
struct TKeptDrawing {
  std::string copy, drawing;
  int64_t process = 0;  // 0 for a declined copy
  bool declined = false;
  std::string run;     // "" in records of older versions
  std::string folder;  // "" in records of older versions
};
// The records. Read at start (before this run wrote its own), a record of
// this process is one of an earlier run that had the same number, and is
// marked ended, and a record with relative names whose copy lies in the
// folder this run was started in is rewritten with absolute names from there.
std::vector<TKeptDrawing> LoadKeptDrawings(bool atStart = false);
// Whether a running copy of the program, this run included, holds the record.
bool KeptByRunningCopy(const TKeptDrawing& kept);
// Rewrites records with relative names whose drawing is the drawing just
// opened (absolute): the names were relative to the folder before the
// record's drawing name, where the copy is found.
void ResolveKeptNamesOf(const std::string& drawing);
// Records this run's copy (made absolute) in place of its earlier record;
// an empty copy removes it. Records of ended runs of the same copy go: the
// copy holds this run's work now. The file is written only when the record
// changes.
bool SaveKeptDrawing(const std::string& copy, const std::string& drawing);
// Removes this run's record once the user has decided about the drawing
// (closed, replaced or restarted it); records of other runs stay.
void ForgetKeptDrawing();
// Removes the records of that copy that no running copy of the program
// holds: it is gone.
void ForgetKeptCopy(const std::string& copy);
// This run goes on with the drawing in that copy (opened with "Ja"): the
// record of the ended run becomes this run's own, in place of its earlier
// one, and goes as it does (the drawing saved, its own autosave recorded,
// the user's decision about it). Where another running copy holds the copy
// already, this run records it beside it: each holds it until it decides.
void AdoptKeptCopy(const TKeptDrawing& kept);
// Marks the records of that copy that no running copy holds declined: it is
// not offered again, and it keeps its name from the autosaves until it is
// gone from its folder. Where running copies hold it, a declined record goes beside
// theirs, so that it is kept when they let it go.
void DeclineKeptCopy(const TKeptDrawing& kept);

// "Clipboard".
bool LoadClipboardExportFormat();
bool SaveClipboardExportFormat();

// "Ebene aktivieren".
bool LoadLayerActivationOptions();
bool SaveLayerActivationOptions();

// "Darstellung".
bool LoadDisplayColours();
bool SaveDisplayColours();

// "Mehrfachlinien".
bool LoadMultiLineSettings();
bool SaveMultiLineSettings();
