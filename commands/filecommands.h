// The file commands on the drawing as a whole: new, open, add, close, save,
// save as, the recent files and their list. Each command decides the order
// of the steps (the save question, saving, clearing or opening, the
// bookkeeping afterwards); reading and writing are the file module's.
#pragma once
#include <cstdint>
#include <string>

#include "state/folders.h"  // gDrawingFolder, where the open dialog starts
// Set when the save-as dialog was cancelled under the save question's "Yes".
inline uint8_t gSaveAsCancelled = 0;
// Set while a template is opened under another name: it stays out of the
// recent-file list.
inline uint8_t gOpeningTemplate = 0;
// Tick count of the last structure check after a drawing was replaced.
inline int64_t gLastStructureCheckTick = 0;

// The filters of the open dialog: all readable drawings, and for adding
// drawings only. "Alle geeigneten Dateien" lists every format the open
// command reads (OpenDrawingByExtension).
inline constexpr const char* kOpenDrawingFilter =
    "Zeichnungen (*.KRZ)|*.KRZ|PLA-Dateien (*.PLA)|*.PLA|QZV-Dateien (*.QZV)|*.QZV|"
    "VIZ-Dateien (*.VIZ)|*.VIZ|RUD-Dateien (*.RUD)|*.RUD|Backup-Dateien (*.BAK)|*.BAK|"
    "Alle geeigneten Dateien|*.krz;*.zei;*.pla;*.qzv;*.dxf;*.wmf;*.rud;*.hrx;*.bak";
inline constexpr const char* kAddDrawingFilter = "Zeichnungen (*.KRZ)|*.KRZ";
inline constexpr const char* kSaveQuestion = "Wollen Sie die aktuelle Zeichnung jetzt speichern?";

// Puts the file first in the six-entry recent-file list (names that differ
// only in the case of A to Z count as one) and shows the list in the menu.
void ringspeicher(const std::string& fileName);

// The answers of the save question.
enum class TSaveAnswer { Yes, No, Cancel };
// Asks whether to save a changed drawing (an unchanged one answers No) and,
// on Yes, saves it: under its name when it has one, else through save as.
TSaveAnswer AskAndSave();

// "Zeichnung &speichern": under the drawing's name; without one (or after a
// damaged load) as "Zeichnung speichern &unter...". True when written.
bool SaveCommand();
// "Zeichnung speichern &unter...": asks for a name, then saves under it as
// typed (DrawingSaveName adds ".krz" where it lacks). Before an existing
// file is replaced the user is asked (OverwriteQuestion); a cancelled dialog
// or a "Nein" sets gSaveAsCancelled and writes nothing.
bool SaveAsCommand();
// The question before a file is replaced.
std::string OverwriteQuestion(const std::string& path);
// True when no file of that name exists or the user agrees to replace it
// (OverwriteQuestion): for a name the command completed after its dialog.
bool MayReplaceFile(const std::string& path);
// "&Neue Zeichnung " without the autostart macro (NewDrawingWithAutostart
// adds it). Returns true when a new drawing was started: a cancelled save
// question keeps the drawing.
bool NewDrawingCommand();
// "Zeichnung &öffnen...".
void OpenCommand();
// Recent file k (1..6).
void OpenRecentFileCommand(int k);
// "Zeichnung sch&ließen": the drawing is closed and a new empty one started.
void CloseCommand();
// "Zuladen...".
void AddDrawingCommand();

// Reads the save options again into the autosave switches.
void ReloadSaveOptions();
