// Saving the drawing under its name: the name always ends in ".KRZ", an
// existing file can be kept as a ".BAK" backup, and the autosave writes an
// "_autosave" copy beside the drawing (or into the autosave folder) while
// the drawing keeps its own name.
#pragma once
#include <string>

// The name a drawing is saved under: the extension (whatever its length) is
// replaced by ".KRZ"; a name without extension gets ".KRZ" appended.
std::string DrawingSaveName(const std::string& name);
// The proposal of "Speichern unter": the extension replaced by ".krz".
std::string SaveAsProposal(const std::string& name);
// The autosave copy of a drawing saved as name (which ends in ".KRZ"):
// "<stem>_autosave.KRZ", in folder when folder is not empty.
std::string AutosaveName(const std::string& name, const std::string& folder);
// The backup name of a target: its extension replaced by ".BAK".
std::string BackupName(const std::string& target);

// Saves the drawing under the name in gSaveDialogFileName (made a ".KRZ"
// name first). With gBackupOn an existing target is renamed to its backup
// name first; while gAutosaveRunning the "_autosave" copy is written and
// gSaveDialogFileName keeps the drawing's name. Returns true when the
// drawing is on disk; then "Zeichnung &speichern" is enabled and the
// drawing counts as unchanged.
bool SaveDrawing();
