// Saving under the drawing's name, with backup and autosave copies.
#include "commands/savedrawing.h"

#include <QDir>
#include <QFileInfo>
#include <cctype>

#include "commands/filecommands.h"
#include "files/drawingfile.h"
#include "kernel/host.h"
#include "settings/settingsfile.h"
#include "state/drawing.h"
#include "state/files.h"
#include "state/settings.h"
#include "kernel/texts.h"
#include "state/window.h"

namespace {

// The name without its extension; a dot inside a folder name is no extension.
std::string Stem(const std::string& name) {
  const auto slash = name.find_last_of('/');
  const auto dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1))
    return name;
  return name.substr(0, dot);
}

}  // namespace

namespace {

// The extension of a file the program opens as a drawing, upper-cased; ""
// for any other ending: "Plan 12.03.2026" has none, its ".2026" is part of
// the name.
std::string DrawingExtension(const std::string& name) {
  std::string extension = name.substr(Stem(name).size());
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* known : {".KRZ", ".ZEI", ".PLA", ".BAK", ".QZV", ".VIZ", ".RUD", ".HRX", ".DXF", ".DWG", ".WMF"})
    if (extension == known) return extension;
  return "";
}

// The name without a drawing extension.
std::string DrawingStem(const std::string& name) {
  return DrawingExtension(name).empty() ? name : Stem(name);
}

}  // namespace

std::string DrawingSaveName(const std::string& name) {
  return DrawingExtension(name) == ".KRZ" ? name : DrawingStem(name) + ".krz";
}

std::string SaveAsProposal(const std::string& name) { return DrawingStem(name) + ".krz"; }

std::string AutosaveName(const std::string& name, const std::string& folder) {
  std::string copy = Stem(name) + "_autosave.KRZ";
  if (folder.empty()) return copy;
  const auto slash = copy.find_last_of('/');
  const std::string file = slash == std::string::npos ? copy : copy.substr(slash + 1);
  return QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(file)).toStdString();
}

std::string BackupName(const std::string& target) { return Stem(target) + ".BAK"; }

namespace {

// Where a drawing without a name is autosaved: the folder of the drawing
// opened or saved last, else the drawings folder of the settings, else the
// home folder; never the folder the program happened to be started in,
// where the user would not look for it (or could not write).
std::string UntitledDrawingFolder() {
  if (!gDrawingFolder.empty()) return gDrawingFolder;
  TDefaultPaths paths;
  if (LoadDefaultPaths(paths) && QFileInfo(QString::fromStdString(paths.Drawing)).isDir()) return paths.Drawing;
  return QDir::homePath().toStdString();
}

}  // namespace

bool SaveDrawing() {
  const bool autosave = gAutosaveRunning == 1;
  // Only the autosave writes a drawing that has no name yet: as the first
  // new drawing in the drawings folder would be called.
  if (gSaveDialogFileName.empty() && !autosave) return false;
  gBusy = 1;
  Host().ShowWaitCursor(true);
  const std::string name = gSaveDialogFileName.empty()
                               ? QDir(QString::fromStdString(UntitledDrawingFolder()))
                                     .filePath(kUntitledDrawingName)
                                     .toStdString()
                               : DrawingSaveName(gSaveDialogFileName);

  // The autosave copy leaves the drawing's own name and file alone.
  std::string target = name;
  if (autosave) {
    target = AutosaveName(name, gAutosaveToFolder == 1 ? gAutosaveFolder : std::string());
    gLastAutosaveFile = target;
  }
  // The old file becomes the backup only once the new one is whole on the
  // disk; the writer does both or neither.
  std::string backup;
  if (gBackupOn == 1 && QFileInfo(QString::fromStdString(target)).isFile()) backup = BackupName(target);
  const std::string own = gSaveDialogFileName;
  gSaveDialogFileName = target;
  const bool saved = SaveDrawingFile(backup);
  if (saved && backup.find("_autosave") != std::string::npos) gLastAutosaveBackup = backup;
  gSaveDialogFileName = autosave ? own : name;
  if (autosave) ++gAutosaveCount;
  if (saved && !autosave) {
    // The caption names the file only once it exists.
    Host().SetWindowCaption(gTitleProgram + " - " + name);
    ringspeicher(name);
    gSaveCommandEnabled = 1;
    gSaveNeedsName = 0;
    // An autosave copy is no save of the drawing: closing it must still
    // ask, or the changes since the last real save would be lost.
    gDrawingChanged = 0;
  }
  gBusy = 0;
  Host().ShowWaitCursor(false);
  Host().ebenenanzeige();
  return saved;
}
