// Saving under the drawing's name, with backup and autosave copies.
#include "commands/savedrawing.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <cctype>
#include <memory>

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

// The name a drawing without a name is autosaved as, in folder, when its
// copy goes to copyFolder: "Zeichnung1", or "Zeichnung2" and so on while
// other running copies of the program autosave drawings without a name into
// the same folder, so that none overwrites another's copy. The number is
// held by a lock file beside the copies for the rest of the run; a lock
// left by a program that has ended is taken over.
std::string UntitledDrawingName(const std::string& folder, const std::string& copyFolder) {
  static std::unique_ptr<QLockFile> held;
  static QString heldIn;
  static int number = 1;
  const QDir copies(QString::fromStdString(copyFolder));
  if (copies.absolutePath() != heldIn) {
    held.reset();
    heldIn = copies.absolutePath();
    number = 1;
    for (int n = 1; n <= 99; ++n) {
      auto lock = std::make_unique<QLockFile>(copies.filePath(QString(".Zeichnung%1_autosave.lock").arg(n)));
      lock->setStaleLockTime(0);  // held as long as its program runs
      if (lock->tryLock(0)) {
        held = std::move(lock);
        number = n;
        break;
      }
      // Where no lock can be written, the copy keeps the first name.
      if (lock->error() != QLockFile::LockFailedError) break;
    }
  }
  return QDir(QString::fromStdString(folder)).filePath(QString("Zeichnung%1").arg(number)).toStdString();
}

}  // namespace

bool SaveDrawing() {
  const bool autosave = gAutosaveRunning == 1;
  // Only the autosave writes a drawing that has no name yet: as the first
  // new drawing in the drawings folder would be called.
  if (gSaveDialogFileName.empty() && !autosave) return false;
  gBusy = 1;
  Host().ShowWaitCursor(true);
  const std::string copyFolder = gAutosaveToFolder == 1 ? gAutosaveFolder : std::string();
  std::string name;
  if (gSaveDialogFileName.empty()) {
    const std::string folder = UntitledDrawingFolder();
    name = UntitledDrawingName(folder, copyFolder.empty() ? folder : copyFolder);
  } else {
    name = DrawingSaveName(gSaveDialogFileName);
  }

  // The autosave copy leaves the drawing's own name and file alone.
  std::string target = name;
  if (autosave) {
    target = AutosaveName(name, copyFolder);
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
