// Saving the drawing under its name: the name ends in ".krz" (in the case
// the user gave it), an existing file can be kept as a ".BAK" backup, and the
// autosave writes an "_autosave" copy beside the drawing (or into the
// autosave folder) while the drawing keeps its own name.
#pragma once
#include <string>
#include <vector>

#include "settings/settingsfile.h"

// The name a drawing is saved under: a name ending in ".krz" in any case
// stays as it is; the extension of another drawing format (".dxf", ".bak",
// ...) is replaced by ".krz"; any other name gets ".krz" appended, dots and
// all ("Plan 12.03.2026" becomes "Plan 12.03.2026.krz").
std::string DrawingSaveName(const std::string& name);
// The proposal of "Speichern unter": a drawing extension replaced by ".krz".
std::string SaveAsProposal(const std::string& name);
// The autosave copy of a drawing saved as name (which ends in ".KRZ"):
// "<stem>_autosave.KRZ", in folder when folder is not empty.
std::string AutosaveName(const std::string& name, const std::string& folder);
// The backup name of a target: its extension replaced by ".BAK".
std::string BackupName(const std::string& target);

// Takes this run's autosave copy for the drawing of that name ("" for one
// without a name) and keeps it for the run while the drawing has that
// name: "<stem>_autosave.KRZ", or "<stem>_autosave2.KRZ" and so on while
// other running copies of the program have the same drawing open, each copy
// held by a lock file in the user's runtime folder. A copy that holds the
// unsaved work of a run that ended badly is not taken while it waits for
// the user's decision, nor one the user declined to open until it is gone
// from its folder.
// True when another running copy of the program has the same drawing open.
bool HoldDrawingAutosaveCopy(const std::string& name);
// Lets the copy go when the run no longer has the drawing (a new drawing).
void ReleaseDrawingAutosaveCopy();

// Saves the drawing under the name in gSaveDialogFileName (made a ".krz"
// name first). With gBackupOn an existing target becomes its backup, in
// the same step in which the complete new file takes its name (a failed
// save changes neither). While gAutosaveRunning the "_autosave" copy this
// run holds for the drawing is written (see HoldDrawingAutosaveCopy; for a
// drawing without a name, that of "Zeichnung1" in gDrawingFolder, or where
// that is not known yet in the drawings folder of the settings or the home
// folder; "Zeichnung2" and so on while other running copies of the program
// autosave drawings without a name into the same folder) and the drawing
// keeps its name, caption and changed flag.
// Returns true when the drawing is on disk; then "Zeichnung &speichern" is
// enabled, the caption names the file and the drawing counts as unchanged.
// A drawing without a name is only autosaved.
bool SaveDrawing();

// "Speichern unter" once the name is chosen: the drawing is saved under
// name (as SaveDrawing does) and its drawing information names the file,
// without its folder: "$ProjDateiName" keeps the name of the first save,
// "$DateiName" takes every later one. A failed save leaves the drawing's
// name and its drawing information as they were.
bool SaveDrawingUnder(const std::string& name);

// The autosave copies of runs that ended badly that wait for the user's
// decision, each once: neither declined nor held by this run or another
// copy of the program that still runs, nor the drawing this run has open. The records of a copy the user
// deleted from its folder are dropped; those of one that cannot be seen now
// stay.
std::vector<TKeptDrawing> UndecidedKeptCopies();
// The sentence of a question about a kept copy that says what "Nein" does.
std::string DeclinedCopyNote(const std::string& copy);
// Asks the question about the kept copy. "Ja" opens the copy in place of the
// drawing, under the drawing's name and with changes to save, and its record
// goes; "Nein" (or a copy that cannot be read) leaves it where it is,
// recorded as declined: never offered again, never taken by an autosave.
// True when the copy was opened.
bool OfferKeptCopy(const TKeptDrawing& kept, const std::string& question);
// After the drawing was opened: a copy of a run that ended badly newer than
// the drawing's file is named and offered (see OfferKeptCopy).
void OfferNewerKeptCopy(std::string drawing);
