// Saving under the drawing's name, with backup and autosave copies.
#include "commands/savedrawing.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <cctype>
#include <memory>

#include "commands/filecommands.h"
#include "commands/opendrawing.h"
#include "files/drawingfile.h"
#include "kernel/host.h"
#include "kernel/texts_store.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "render/titleblock.h"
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

// The lock file that holds an autosave copy for one running copy of the
// program: in the user's runtime folder (else the temporary folder), named
// after the copy's full name, so that the drawings' folders stay as they are.
QString AutosaveLockFile(const std::string& copy) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QByteArray id =
      QCryptographicHash::hash(QFileInfo(QString::fromStdString(copy)).absoluteFilePath().toUtf8(),
                               QCryptographicHash::Sha1)
          .toHex();
  return QDir(runtime.isEmpty() || !QFileInfo(runtime).isDir() ? QDir::tempPath() : runtime)
      .filePath("kelvora-autosave-" + QString::fromLatin1(id) + ".lock");
}

// The autosave copy this run holds: the drawing it is for (its name, or
// for a drawing without one the folder it would go to), the copy, and the
// lock file that keeps other running copies of the program off it for the
// rest of the run (a lock left by a program that has ended is taken over).
struct THeldAutosave {
  std::string key;
  std::string copy;
  std::string untitled;  // the name a drawing without one is saved as
  bool shared = false;   // another running copy has the same drawing
  std::unique_ptr<QLockFile> lock;
};

THeldAutosave& HeldAutosave() {
  static THeldAutosave held;
  return held;
}

// Whether the copy of that record is gone from the folder it was recorded
// in: that very folder is there, without the file. A copy that cannot be
// seen now (its folder away, or an empty folder standing in its place: the
// mount point of a share or stick not mounted yet) is not gone, nor one of
// a record that does not say its folder.
bool KeptCopyGone(const TKeptDrawing& k) {
  const QFileInfo copy(QString::fromStdString(k.copy));
  return !copy.exists() && copy.isAbsolute() && !k.folder.empty() &&
         platform::FileIdentity(copy.absolutePath().toStdString()) == k.folder;
}

// Whether copy is named as the unsaved work of another run: one still
// running, one that ended badly and whose copy waits for the user's
// decision, or one whose copy the user declined and keeps.
bool KeptForAnotherRun(const std::string& copy) {
  const QFileInfo file(QString::fromStdString(copy));
  for (const TKeptDrawing& k : LoadKeptDrawings())
    if (k.process != platform::ProcessNumber() && QFileInfo(QString::fromStdString(k.copy)) == file &&
        (!k.declined || !KeptCopyGone(k)))
      return true;
  return false;
}

// Takes the autosave copy of the drawing name ("" for one without a name,
// saved in folder) whose copies go to copyFolder ("" beside the drawing):
// "<stem>_autosave.KRZ", or "<stem>_autosave2.KRZ" and so on while other
// running copies of the program have the same drawing open; for a drawing
// without a name "Zeichnung1_autosave.KRZ", "Zeichnung2_autosave.KRZ", ...
// A copy that holds the unsaved work of a run that ended badly is not
// taken while it waits for the user's decision, nor while the user keeps
// it after declining to open it.
const THeldAutosave& HoldAutosaveCopy(const std::string& name, const std::string& folder,
                                      const std::string& copyFolder) {
  THeldAutosave& held = HeldAutosave();
  const std::string key = (name.empty() ? "\n" + folder : name) + "\n" + copyFolder;
  if (held.key == key && held.lock) return held;
  held.lock.reset();
  held.key = key;
  held.shared = false;
  for (int n = 1; n <= 99; ++n) {
    const QString untitled =
        QDir(QString::fromStdString(folder)).filePath(QString("Zeichnung%1").arg(n));
    std::string copy = AutosaveName(name.empty() ? untitled.toStdString() : name, copyFolder);
    if (!name.empty() && n > 1) copy.insert(copy.size() - 4, std::to_string(n));
    held.copy = copy;
    held.untitled = untitled.toStdString();
    auto lock = std::make_unique<QLockFile>(AutosaveLockFile(copy));
    lock->setStaleLockTime(0);  // held as long as its program runs
    if (lock->tryLock(0)) {
      if (KeptForAnotherRun(copy)) continue;
      held.lock = std::move(lock);
      return held;
    }
    // Where no lock can be written, the copy keeps the first name.
    if (lock->error() != QLockFile::LockFailedError) break;
    held.shared = true;
  }
  // No lock: the first name, as a single copy of the program has it.
  held.copy = AutosaveName(
      name.empty() ? QDir(QString::fromStdString(folder)).filePath("Zeichnung1").toStdString()
                   : name,
      copyFolder);
  held.untitled = QDir(QString::fromStdString(folder)).filePath("Zeichnung1").toStdString();
  held.shared = false;
  return held;
}

}  // namespace

bool HoldDrawingAutosaveCopy(const std::string& name) {
  const std::string copyFolder = gAutosaveToFolder == 1 ? gAutosaveFolder : std::string();
  const std::string own = name.empty() ? std::string() : DrawingSaveName(name);
  const std::string folder = own.empty() ? UntitledDrawingFolder() : std::string();
  return HoldAutosaveCopy(own, folder, copyFolder).shared;
}

void ReleaseDrawingAutosaveCopy() {
  HeldAutosave().lock.reset();
  HeldAutosave().key.clear();
}

bool SaveDrawing() {
  const bool autosave = gAutosaveRunning == 1;
  // Only the autosave writes a drawing that has no name yet: as the first
  // new drawing in the drawings folder would be called.
  if (gSaveDialogFileName.empty() && !autosave) return false;
  gBusy = 1;
  Host().ShowWaitCursor(true);
  const std::string copyFolder = gAutosaveToFolder == 1 ? gAutosaveFolder : std::string();
  std::string name =
      gSaveDialogFileName.empty() ? std::string() : DrawingSaveName(gSaveDialogFileName);
  // The autosave copy leaves the drawing's own name and file alone.
  std::string target = name;
  if (autosave) {
    const THeldAutosave& held =
        HoldAutosaveCopy(name, name.empty() ? UntitledDrawingFolder() : std::string(), copyFolder);
    if (name.empty()) name = held.untitled;
    target = held.copy;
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
    // The drawing has this name now: its autosave copy goes with it. What
    // that copy held is in the drawing now; not to be offered after a crash.
    HoldDrawingAutosaveCopy(name);
    ForgetKeptDrawing();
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

bool SaveDrawingUnder(const std::string& name) {
  const int row = gTitleBlockTable[kRowProjectFileName][1].empty() ? kRowProjectFileName : kRowFileName;
  const std::string previousEntry = gTitleBlockTable[row][1];
  const std::string previousName = gSaveDialogFileName;
  // Before the save, so that the file holds its own name.
  gTitleBlockTable[row][1] = QFileInfo(QString::fromStdString(name)).fileName().toStdString();
  gSaveDialogFileName = name;
  const bool saved = SaveDrawing();
  // The writer has reported the failure; nothing was written under the new name.
  if (!saved) {
    gTitleBlockTable[row][1] = previousEntry;
    gSaveDialogFileName = previousName;
  }
  return saved;
}

std::vector<TKeptDrawing> UndecidedKeptCopies() {
  const std::vector<TKeptDrawing> records = LoadKeptDrawings();
  // A copy that this run, or another copy of the program that still runs,
  // holds is theirs, whatever other records name it; so is the copy this
  // run has open as its drawing (opened by its own name).
  std::vector<std::string> held;
  for (const TKeptDrawing& k : records)
    if (KeptByRunningCopy(k) ||
        (!gSaveDialogFileName.empty() &&
         QFileInfo(QString::fromStdString(k.copy)) == QFileInfo(QString::fromStdString(gSaveDialogFileName))))
      held.push_back(k.copy);
  auto names = [](const std::vector<std::string>& copies, const std::string& copy) {
    return std::find(copies.begin(), copies.end(), copy) != copies.end();
  };
  std::vector<TKeptDrawing> undecided;
  std::vector<std::string> asked;
  for (const TKeptDrawing& k : records) {
    if (names(held, k.copy)) continue;
    const QFileInfo kept(QString::fromStdString(k.copy));
    if (!kept.isFile() || !kept.isReadable()) {
      // A copy the user deleted holds nothing to win back, and its name is
      // free. One that cannot be seen now stays recorded for a start at
      // which it can be read.
      if (KeptCopyGone(k)) ForgetKeptCopy(k.copy);
      continue;
    }
    // The records of two runs that held the same copy ask once.
    if (k.declined || names(asked, k.copy)) continue;
    asked.push_back(k.copy);
    undecided.push_back(k);
  }
  return undecided;
}

std::string DeclinedCopyNote(const std::string& copy) {
  return "Bei \"Nein\" bleibt er in \"" + copy +
         "\" erhalten; keine spätere automatische Sicherung überschreibt ihn.";
}

bool OfferKeptCopy(const TKeptDrawing& kept, const std::string& question) {
  if (platform::ShowMessage(platform::MsgType::Confirmation, question,
                            platform::MsgButtons::YesNo) != platform::MsgResult::Yes) {
    DeclineKeptCopy(kept);
    return false;
  }
  // Opened under another name: the copy stays out of the recent-file list.
  gOpeningTemplate = 1;
  const bool opened = OpenDrawingByExtension(kept.copy);
  gOpeningTemplate = 0;
  // A copy that cannot be read (the reader said so) stays as declined.
  if (!opened) {
    DeclineKeptCopy(kept);
    return false;
  }
  // The copy stays recorded, as this run's, until the drawing is saved or
  // its own autosave has written a newer copy: should this run end badly
  // too, the next start offers it again, and no autosave takes its name.
  AdoptKeptCopy(kept);
  // The drawing goes on under its own name, with changes still to be saved;
  // a relative name of an older version names no folder: the drawing goes
  // on without a name.
  const std::string drawing =
      QFileInfo(QString::fromStdString(kept.drawing)).isAbsolute() ? kept.drawing : std::string();
  gSaveDialogFileName = drawing;
  gSaveCommandEnabled = drawing.empty() ? 0 : 1;
  Host().SetWindowCaption(drawing.empty()
                              ? (gTitleUntitled.empty() ? gTitleProgram : gTitleUntitled)
                              : gTitleProgram + " - " + drawing);
  gDrawingChanged = 1;
  return true;
}

void OfferNewerKeptCopy(std::string drawing) {
  // By value: the opens below change the drawing's name, which the caller
  // may have passed.
  const QFileInfo own(QString::fromStdString(drawing));
  ResolveKeptNamesOf(own.absoluteFilePath().toStdString());
  for (const TKeptDrawing& k : UndecidedKeptCopies()) {
    const QFileInfo kept(QString::fromStdString(k.copy));
    if (k.drawing.empty() || QFileInfo(QString::fromStdString(k.drawing)) != own ||
        kept.lastModified() <= own.lastModified())
      continue;
    const std::string question =
        "Von der Zeichnung \"" + k.drawing +
        "\" gibt es einen neueren, nicht gespeicherten Stand aus einem Programmfenster, das nicht "
        "ordnungsgemäß beendet wurde. Er ist in \"" + k.copy +
        "\" gesichert.\n\nSoll er statt der gespeicherten Zeichnung geöffnet werden?\n\n" +
        DeclinedCopyNote(k.copy);
    if (OfferKeptCopy(k, question)) return;
    // A copy that could not be read left an empty drawing: the drawing the
    // user opened comes back.
    if (gSaveDialogFileName != drawing) {
      gOpeningTemplate = 1;
      OpenDrawingByExtension(drawing);
      gOpeningTemplate = 0;
      return;
    }
  }
}
