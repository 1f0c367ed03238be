// Opening a drawing by name. The native drawing files are read by
// LoadDrawingFile, QZV text files directly, DXF and WMF files through the
// converter, RUD and HRX drawings by their readers; VIZ files are refused
// with a message. Adding a drawing to the open one dispatches alike.
#include "commands/opendrawing.h"

#include <QFileInfo>

#include "commands/filecommands.h"
#include "commands/savedrawing.h"
#include "exchange/converter.h"
#include "files/projektdaten_unit.h"
#include "exchange/hrx.h"
#include "exchange/rud.h"
#include "files/drawingfile.h"
#include "files/IO_Funktionen.h"
#include "state/files.h"
#include "files/newdrawing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "kernel/undobase.h"
#include "state/window.h"
#include "platform/messages.h"
#include "render/titleblock.h"
#include "settings/settingsfile.h"

std::string FormatNotReadableMessage(const std::string& extension) {
  return "Dateien im Format " + extension + " können noch nicht gelesen werden.";
}

bool IsExchangeExtension(const std::string& extension) {
  return extension == "DXF" || extension == "QZV" || extension == "VIZ" || extension == "RUD" ||
         extension == "WMF";
}

bool OpenDrawingByExtension(const std::string& given) {
  // The drawing's name goes into the caption, the recent files and the
  // records of its autosave copies: absolute, so that it names the same
  // file at the next start from any folder.
  const std::string path = AbsoluteFileName(given);
  const std::string ext = QFileInfo(QString::fromStdString(path)).suffix().toUpper().toStdString();
  const bool native = ext == "ZEI" || ext == "KRZ" || ext == "PLA" || ext == "BAK";
  const bool qzv = ext == "QZV";
  const bool converted = ext == "DXF" || ext == "WMF";
  // The drawings of the older drawing program: a file that does not even
  // begin like one leaves the open drawing as it is.
  const bool foreign = ext == "RUD" || ext == "HRX";
  if (foreign && !(ext == "RUD" ? LooksLikeRudDrawing(path) : LooksLikeHrxFile(path))) {
    platform::ShowMessage(platform::MsgType::Error, kMsgNoDrawing);
    gLoadFailed = 0;
    return false;
  }
  // A file no reader takes leaves the open drawing, its name and caption as
  // they are; the user is told why nothing happened.
  if (!native && !qzv && !converted && !foreign) {
    if (path.empty()) return false;
    platform::ShowMessage(platform::MsgType::Error,
                          IsExchangeExtension(ext) ? FormatNotReadableMessage(ext) : kMsgNoDrawing);
    gLoadFailed = 0;
    return false;
  }
  gLoadFailed = 0;
  // Only the drawing-file reader reports damage this way: what an earlier
  // damaged drawing left must not mark an exchange file opened now.
  gLoadDamaged = 0;
  Host().ClearStoredViews();
  ResetSheets();
  gSaveDialogFileName = path;
  Host().SetWindowCaption(gTitleProgram + " - " + path);
  Host().ShowWaitCursor(true);
  if (gObjectCapacity > 0) ClearDrawing();
  gBusy = 1;
  // The drawing information is the opened drawing's own: a drawing file
  // brings it, any other file starts without one (see below).
  ClearTitleBlock();
  if (native)
    LoadDrawingFile(nullptr, path);
  else if (qzv)
    ImportQzv(path, false);
  else if (ext == "DXF")
    ImportDxf(path, false);  // reports a file the converter cannot read
  else if (ext == "WMF")
    ImportWmf(path, false);
  else if (ext == "RUD")
    ImportRudDrawing(path);
  else
    ReadHrxFile(path);
  // The QZV reader, the converter and the foreign readers report their own
  // failures: one message per file.
  if (gLoadFailed != 0 && gLoadDiscardAll == 0 && native)
    platform::ShowMessage(platform::MsgType::Error, gMsgFileDefective);
  const bool ok = gLoadFailed == 0;
  if (ok) {
    // A file that is no drawing file of ours carries no drawing information:
    // it names the file the drawing came from. A template names the drawing
    // made from it when it is first saved.
    if (!native && gOpeningTemplate == 0)
      gTitleBlockTable[kRowProjectFileName][1] = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    // Foreign drawings are saved under a name of their own.
    if (foreign) gSaveDialogFileName = path.substr(0, path.size() - 4) + ".KRZ";
    // The opened drawing is where its history starts: nothing to undo.
    StartHistoryAtDrawing();
    ringspeicher(path);
    // The same drawing in another running copy of the program: each keeps
    // its own autosave copy, and the user learns that their saves meet.
    if (gOpeningTemplate == 0 && HoldDrawingAutosaveCopy(gSaveDialogFileName))
      platform::ShowMessage(
          platform::MsgType::Warning,
          "Die Zeichnung \"" + gSaveDialogFileName +
              "\" ist bereits in einem anderen laufenden Programmfenster geöffnet. Beide "
              "sichern ihren Stand automatisch getrennt; wird sie in beiden gespeichert, "
              "ersetzt das spätere Speichern das frühere.");
    Host().ebenenanzeige();
    Host().ZoomToSheet();
    // A backup is never saved over itself, and a converted metafile is no
    // drawing of ours: both need a new name. DXF drawings keep the state.
    if (ext == "BAK" || ext == "WMF")
      gSaveCommandEnabled = 0;
    else if (ext != "DXF")
      gSaveCommandEnabled = 1;
  } else {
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
  gSaveNeedsName = damaged ? 1 : 0;
  gBusy = 0;
  gLoadFailed = 0;
  CheckDrawingStructure();
  // A run that ended badly may have left newer work on this drawing.
  if (ok && gOpeningTemplate == 0) OfferNewerKeptCopy(gSaveDialogFileName);
  return ok;
}

bool AddDrawingByExtension(const std::string& path) {
  const std::string ext = QFileInfo(QString::fromStdString(path)).suffix().toUpper().toStdString();
  const bool native = ext == "ZEI" || ext == "KRZ" || ext == "PLA" || ext == "BAK";
  const bool foreign = ext == "RUD" || ext == "HRX";
  if (!native && ext != "QZV" && !foreign) {
    platform::ShowMessage(platform::MsgType::Error, ext == "VIZ" ? FormatNotReadableMessage(ext) : kMsgNoDrawing);
    return false;
  }
  if (foreign && !(ext == "RUD" ? LooksLikeRudDrawing(path) : LooksLikeHrxFile(path))) {
    platform::ShowMessage(platform::MsgType::Error, kMsgNoDrawing);
    return false;
  }
  gLoadFailed = 0;
  gBusy = 1;
  if (native)
    LoadDrawingFile(nullptr, path);
  else if (ext == "QZV")
    ImportQzv(path, true);  // into a new layer: the drawing's layers stay
  else if (ext == "RUD")
    ImportRudDrawing(path);
  else
    ReadHrxFile(path);
  gBusy = 0;
  // The QZV and foreign readers report their own failures and roll back.
  if (gLoadFailed != 0 && gLoadDiscardAll == 0 && native)
    platform::ShowMessage(platform::MsgType::Error, gMsgFileDefective);
  const bool ok = gLoadFailed == 0;
  gLoadFailed = 0;
  if (ok) ringspeicher(path);
  return ok;
}
