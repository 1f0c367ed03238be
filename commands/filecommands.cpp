// The file commands of the main menu and the recent-file list.
#include "commands/filecommands.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "commands/commandwindow.h"
#include "files/drawingfile.h"
#include "files/newdrawing.h"
#include "commands/opendrawing.h"
#include "files/openpladialog.h"
#include "commands/savedrawing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "settings/options.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"

namespace {

// File names that differ only in the case of A to Z name the same file.
bool SameFileName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

// The autosave copies are deleted when the save options say so, once the
// drawing they belong to was saved or discarded.
void DeleteAutosaveCopies() {
  // Nor is the copy offered at the next start.
  ForgetKeptDrawing();
  TSpeicherOptionen options;
  if (!LoadSaveOptions(options) || !options.DeleteAutosaveFile || gEmergencySave == 1) return;
  for (const std::string* file : {&gLastAutosaveFile, &gLastAutosaveBackup})
    if (!file->empty() && QFileInfo::exists(QString::fromStdString(*file)))
      QFile::remove(QString::fromStdString(*file));
}

// The bookkeeping after the drawing was replaced.
void StructureCheck() {
  CheckDrawingStructure();
  gLastStructureCheckTick = platform::TickCount();
}

// The open dialog; true and the chosen file when confirmed. With a filter
// index the dialog starts with that filter and hands back the one the user
// confirmed with.
bool AskDrawingToOpen(const std::string& title, const std::string& filter, std::string& chosen,
                      int32_t* filterIndex = nullptr) {
  platform::FileDialogRequest request;
  request.title = title;
  // The folder of the drawing opened last, after a restart that of the
  // first drawing of the recent list.
  request.folder = gDrawingFolder.empty() ? UserFilesFolder() : gDrawingFolder;
  request.filter = filter;
  request.makeDialog = MakeOpenPLADialog;
  int chosenFilter = 0;
  if (filterIndex) {
    request.startFilter = *filterIndex;
    request.chosenFilter = &chosenFilter;
  }
  if (!platform::AskFileName(request, chosen)) return false;
  if (filterIndex && chosenFilter >= 1) *filterIndex = chosenFilter;
  return true;
}

// The save question; a Yes whose save did not write the drawing counts as
// Cancel, so that no command goes on to replace a drawing the user wanted kept.
TSaveAnswer AskAndSaveOrStop() {
  TSaveAnswer answer = AskAndSave();
  if (answer == TSaveAnswer::Yes && gDrawingChanged == 1) answer = TSaveAnswer::Cancel;
  return answer;
}

}  // namespace

std::string OverwriteQuestion(const std::string& path) {
  return "Die Datei \"" + path + "\" existiert bereits.\nSoll sie ersetzt werden?";
}

bool MayReplaceFile(const std::string& path) {
  return !QFileInfo(QString::fromStdString(path)).isFile() ||
         platform::ShowMessage(platform::MsgType::Confirmation, OverwriteQuestion(path),
                               platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
}

void ringspeicher(const std::string& name) {
  // A template opened under another name stays out of the list.
  if (gOpeningTemplate == 1) return;
  // The name may be an entry of the list itself, which the resize and the
  // rotation below move: work on a copy.
  const std::string fileName = AbsoluteFileName(name);
  gRecentFiles.resize(kRecentFileCount);
  auto found = std::find_if(gRecentFiles.begin(), gRecentFiles.end(),
                            [&](const std::string& entry) { return SameFileName(entry, fileName); });
  // Already first: the list stays as it is, spelling included. Otherwise the
  // entries before the name (or all but the last) move down one place.
  if (found != gRecentFiles.begin()) {
    if (found == gRecentFiles.end()) found = gRecentFiles.end() - 1;
    std::rotate(gRecentFiles.begin(), found, found + 1);
    gRecentFiles.front() = fileName;
  }
  for (size_t k = 0; k < gRecentFiles.size(); ++k)
    if (!gRecentFiles[k].empty()) CommandWindow().ShowRecentFileItem(static_cast<int>(k) + 1, gRecentFiles[k]);
}

TSaveAnswer AskAndSave() {
  if (gDrawingChanged != 1) return TSaveAnswer::No;
  switch (platform::ShowMessage(platform::MsgType::Confirmation, kSaveQuestion,
                                platform::MsgButtons::YesNoCancel)) {
    case platform::MsgResult::Yes:
      SaveCommand();
      return TSaveAnswer::Yes;
    case platform::MsgResult::No:
      return TSaveAnswer::No;
    default:
      return TSaveAnswer::Cancel;
  }
}

bool SaveCommand() {
  if (gFileTransferActive == 1) return false;
  // A new drawing, a backup and a drawing read with losses need a name first.
  if (gSaveCommandEnabled == 0 || gSaveNeedsName == 1 || gSaveDialogFileName.empty())
    return SaveAsCommand();
  const bool saved = SaveDrawing();
  CommandWindow().RefreshFileCommands();
  return saved;
}

bool SaveAsCommand() {
  if (gFileTransferActive == 1) return false;
  platform::FileDialogRequest request;
  request.save = true;
  request.folder = gDrawingFolder;
  if (!gSaveDialogFileName.empty()) {
    request.fileName = SaveAsProposal(gSaveDialogFileName);
    request.folder = FolderOf(gSaveDialogFileName);
  }
  request.filter = kAddDrawingFilter;
  request.askOverwrite = false;
  std::string chosen;
  if (!platform::AskFileName(request, chosen)) {
    gSaveAsCancelled = 1;
    return false;
  }
  // The question names the file that will be replaced, also when the typed
  // name lacked the extension the save adds.
  chosen = DrawingSaveName(chosen);
  if (!MayReplaceFile(chosen)) {
    gSaveAsCancelled = 1;
    return false;
  }
  gDrawingFolder = FolderOf(chosen);
  const bool saved = SaveDrawingUnder(chosen);
  CommandWindow().RefreshFileCommands();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  return saved;
}

void ReloadSaveOptions() {
  TSpeicherOptionen options;
  if (!LoadSaveOptions(options)) return;
  gAutosaveOn = options.AutosaveOn;
  gAutosaveInterval = options.AutosaveInterval;
  gBackupOn = options.BackupCopy;
  gAutosaveToFolder = options.OtherAutosaveFolder ? 1 : 0;
  gAutosaveFolder = options.AutosaveFolder;
}

namespace {

// A new, empty drawing without a name.
void StartNewDrawing() {
  ForgetKeptDrawing();
  ReleaseDrawingAutosaveCopy();
  NewDrawing();
  gSaveDialogFileName.clear();
  gDrawingChanged = 0;
  Host().SetWindowCaption(gTitleUntitled.empty() ? gTitleProgram : gTitleUntitled);
  Host().ebenenanzeige();
  CommandWindow().Vollbild();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

}  // namespace

bool NewDrawingCommand() {
  gSaveAsCancelled = 0;
  const TSaveAnswer answer = AskAndSave();
  bool started = false;
  if (answer == TSaveAnswer::Yes) {
    if (gSaveAsCancelled == 0 && gDrawingChanged == 0) {
      StartNewDrawing();
      started = true;
    }
  } else if (answer == TSaveAnswer::No) {
    StartNewDrawing();
    started = true;
  }
  ReloadSaveOptions();
  StructureCheck();
  Host().pfeilaktiv();
  CommandWindow().fixstatus();
  CommandWindow().RefreshFileCommands();
  return started;
}

void OpenCommand() {
  if (gFileTransferActive != 1) {
    const TSaveAnswer answer = AskAndSaveOrStop();
    if (answer != TSaveAnswer::Cancel) {
      if (answer == TSaveAnswer::No) {
        gSelectionPresent = 0;
        gSingleObjectMode = 0;
      }
      std::string chosen;
      // The filter of the last open, kept in the settings as "Importfilter".
      const bool confirmed = AskDrawingToOpen("", kOpenDrawingFilter, chosen, &gImportFilterIndex);
      // The autosave copies belong to the drawing just saved or replaced.
      if (answer == TSaveAnswer::Yes || confirmed) DeleteAutosaveCopies();
      if (confirmed) {
        gDrawingFolder = FolderOf(chosen);
        Host().clr();
        OpenDrawingByExtension(chosen);
      }
    }
  }
  StructureCheck();
  Host().pfeilaktiv();
  CommandWindow().fixstatus();
  CommandWindow().RefreshFileCommands();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

void OpenRecentFileCommand(int k) {
  if (k < 1 || k > static_cast<int>(gRecentFiles.size()) || gRecentFiles[k - 1].empty()) return;
  if (gFileTransferActive == 1) return;
  // The list moves when the file is opened: take the name first.
  const std::string file = gRecentFiles[k - 1];
  // A file moved or deleted since leaves the drawing worked on as it is:
  // opening it would only replace the drawing with an empty one.
  if (!QFileInfo(QString::fromStdString(file)).isFile()) {
    platform::ShowMessage(platform::MsgType::Error, "Die Datei \"" + file + "\" wurde nicht gefunden.");
    return;
  }
  if (AskAndSaveOrStop() == TSaveAnswer::Cancel) return;
  DeleteAutosaveCopies();
  Host().clr();
  OpenDrawingByExtension(file);
  Host().pfeilaktiv();
  CommandWindow().fixstatus();
  CommandWindow().RefreshFileCommands();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

void CloseCommand() {
  if (AskAndSaveOrStop() != TSaveAnswer::Cancel) {
    if (gInputPointGripsShown == 1) Host().HideVertexGrips();
    gSingleObjectMode = 0;
    DeleteAutosaveCopies();
    Host().clr();
    ClearUndoHistory();
    ClearDrawing();
    CommandWindow().Vollbild();
    gCurrentLayer = 0;
    for (int layer = 1; layer <= 64; ++layer) {
      gLayerNames[layer].clear();
      for (int sub = 1; sub <= 64; ++sub) gSubLayerNames[layer][sub].clear();
    }
    Host().ebenenanzeige();
    ResetDrawingGlobals();
    CommandWindow().funktionaus();
    gSaveAsCancelled = 0;
    StartNewDrawing();
  }
  ReloadSaveOptions();
  CommandWindow().RefreshFileCommands();
}

void AddDrawingCommand() {
  if (gFileTransferActive != 1) {
    try {
      gAddingDrawing = 1;
      gSelectionPresent = 0;
      gSingleObjectMode = 0;
      std::string chosen;
      if (AskDrawingToOpen("Zuladen", kAddDrawingFilter, chosen)) {
        // The next open or add starts where this drawing came from.
        gDrawingFolder = FolderOf(chosen);
        Host().clr();
        AddDrawingByExtension(chosen);
        Host().ebenenanzeige();
        gDrawingChanged = 1;
      }
      StructureCheck();
      Host().pfeilaktiv();
    } catch (...) {
      gBusy = 0;
    }
  }
  gAddingDrawing = 0;
  CommandWindow().fixstatus();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}
