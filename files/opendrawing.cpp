// Opening a drawing by name. The native drawing files are read by
// LoadDrawingFile; the other formats join here as their readers come.
#include "files/opendrawing.h"

#include <QFileInfo>

#include "commands/startupcommands.h"
#include "files/drawingfile.h"
#include "state/files.h"
#include "files/newdrawing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "state/window.h"
#include "platform/messages.h"

bool OpenDrawingByExtension(const std::string& path) {
  gLoadFailed = 0;
  Host().ClearStoredViews();
  gSaveDialogFileName = path;
  Host().SetWindowCaption(gTitleProgram + " - " + path);
  Host().ShowWaitCursor(true);
  if (gObjectCapacity > 0) ClearDrawing();
  gBusy = 1;
  const std::string ext = QFileInfo(QString::fromStdString(path)).suffix().toUpper().toStdString();
  bool read = false;
  if (ext == "ZEI" || ext == "KRZ" || ext == "PLA" || ext == "BAK") {
    LoadDrawingFile(nullptr, path);
    read = true;
    if (gLoadFailed != 0 && gLoadDiscardAll == 0)
      platform::ShowMessage(platform::MsgType::Error, gMsgFileDefective);
  }
  const bool ok = read && gLoadFailed == 0;
  if (ok) {
    ringspeicher(path);
    Host().ebenenanzeige();
    Host().ZoomToSheet();
  } else if (read) {
    // A defective file leaves no half-read drawing behind: the window shows
    // a new, empty drawing under the untitled name.
    NewDrawing();
    gSaveDialogFileName.clear();
    Host().SetWindowCaption(gTitleUntitled);
  }
  Host().ShowWaitCursor(false);
  // A drawing that lost records on reading keeps its name but counts as
  // changed, and its next save asks for a name: the original file must not
  // be overwritten with less.
  const bool damaged = ok && gLoadDamaged == 1;
  gDrawingChanged = damaged ? 1 : 0;
  if (read) gSaveNeedsName = damaged ? 1 : 0;
  gBusy = 0;
  gLoadFailed = 0;
  if (read) CheckDrawingStructure();
  return ok;
}
