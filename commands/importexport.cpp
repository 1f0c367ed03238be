// The file-choosing commands of import and export, the palette files and
// the symbol files.
#include "commands/importexport.h"

#include <QFileInfo>

#include <map>

#include "commands/catalogues.h"
#include "commands/commandwindow.h"
#include "commands/filecommands.h"
#include "commands/layercommands.h"
#include "commands/layermaintenance.h"
#include "commands/palette.h"
#include "commands/pictureimport.h"
#include "exchange/cadimport.h"
#include "exchange/converter.h"
#include "exchange/folienimport.h"
#include "exchange/rud.h"
#include "files/imageexport.h"
#include "files/symbolfile.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/folders.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/window.h"
#include "state/view.h"

namespace {

// The folder of the file last imported in this run, by the dialog's filter
// (its kind of file).
std::map<std::string, std::string>& LastImportFolders() {
  static std::map<std::string, std::string> folders;
  return folders;
}

std::string FolderPrefix(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString() + "/";
}

// The file dialog. Without a folder of its own an export starts beside the
// drawing, and an import where the last file of its kind came from, else
// there as well. With a filter index the dialog starts with that filter and
// hands back the one the user confirmed with.
bool Ask(bool save, const std::string& title, const std::string& folder, const std::string& filter,
         std::string& chosen, const std::string& proposed = "", int* filterIndex = nullptr) {
  platform::FileDialogRequest r;
  r.save = save;
  // A save whose name the command completes asks itself, for the name it writes.
  if (filterIndex) r.askOverwrite = false;
  r.title = title;
  r.folder = folder;
  if (r.folder.empty()) {
    const auto last = LastImportFolders().find(filter);
    r.folder = !save && last != LastImportFolders().end() ? last->second : UserFilesFolder();
  }
  r.filter = filter;
  r.fileName = proposed;
  if (filterIndex) {
    r.startFilter = *filterIndex;
    r.chosenFilter = filterIndex;
  }
  if (!platform::AskFileName(r, chosen)) return false;
  if (!save && folder.empty()) LastImportFolders()[filter] = FolderPrefix(chosen);
  return true;
}

std::string DrawingStem() {
  return gSaveDialogFileName.empty() ? std::string()
                                     : QFileInfo(QString::fromStdString(gSaveDialogFileName)).completeBaseName().toStdString();
}

bool DrawingHasGradientsOrMetafiles() {
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && (gObjectKind[i] == kKindGradient || gObjectKind[i] == kKindMetafile)) return true;
  return false;
}

// The QZV format holds no gradients or metafiles: the user is told before
// such a drawing is written in it and may stop.
bool QzvExportAccepted() {
  return !DrawingHasGradientsOrMetafiles() ||
         platform::ShowMessage(platform::MsgType::Warning, kMsgQzvUnsupported, platform::MsgButtons::OkCancel) ==
             platform::MsgResult::Ok;
}

// DXF files and metafiles by the older route of "Import alt", through the
// QZV converter.
enum class TOldImport { Dxf, Wmf };

// After an import into the open drawing: the layer boxes, and the whole
// drawing in view when something came in.
void FinishImport(int32_t before) {
  gBusy = 0;
  gImportRunning = 0;
  RefreshLayerCombo();
  RefreshSubLayerCombo();
  if (gObjectCount > before) {
    FullRedraw();
    CommandWindow().Vollbild();
  }
  CheckDrawingStructure();
}

void ImportAndFit(const std::string& file, TOldImport kind) {
  const int32_t before = gObjectCount;
  if (kind == TOldImport::Dxf)
    ImportDxf(file, true);
  else
    ImportWmf(file, true);
  FinishImport(before);
}

}  // namespace

void Bitmap2Click() {
  const auto savedMode = gDrawingMode;
  gDrawingMode = 100;
  gBusy = 1;
  bool placed = false;
  std::string file;
  if (Ask(false, "Grafik importieren", gGraphicsFolder, kPictureFilter, file)) {
    Host().ShowWaitCursor(true);
    // The dialog leaves the screen and the wait cursor shows before a large
    // picture keeps the window busy.
    Host().ProcessPendingMessages();
    gGraphicsFolder = FolderPrefix(file);
    gDrawingMode = savedMode;
    placed = ImportPictureFile(file);
    if (!placed) gDrawingMode = savedMode;
    Host().ShowWaitCursor(false);
  }
  gBusy = 0;
  // The new picture is selected while the busy flag keeps the commands as
  // they were: they now follow that selection ("B&itmaps" for the picture).
  if (placed && gSelectionPresent == 1) AnnounceSelection(1, GetObjectKind(gCurrentObject));
}

namespace {

// A CAD drawing as one picture, the file chosen in a dialog of the given
// title and filter; the picture dialogs start in and remember gGraphicsFolder.
// A plan is fitted to the sheet, whatever its unit.
void CadPictureCommand(const std::string& title, const std::string& filter, bool pictureFolder,
                       bool plan = false) {
  std::string file;
  if (!Ask(false, title, pictureFolder ? gGraphicsFolder : std::string(), filter, file)) return;
  if (pictureFolder) gGraphicsFolder = FolderPrefix(file);
  Host().ShowWaitCursor(true);
  ImportCadPictureFile(file, plan);
  Host().ShowWaitCursor(false);
}

}  // namespace

void HPGLPlotdatei1Click() {
  CadPictureCommand("HPGL-Plotdateien importieren", kHpglFilter, true);
}

void SVG1Click() { CadPictureCommand("Skalierbare Vektorgrafik importieren", "SVG-Dateien|*.svg", true); }

void DXFDWGalsBild1Click() {
  CadPictureCommand("DXF/DWG als Bild importieren", "CAD-Dateien (*.DXF,*.DWG)|*.DWG;*.DXF", false, true);
}

void DXFDWG1Click() {
  std::string file;
  if (!Ask(false, "DXF/DWG importieren", "", "CAD-Dateien (*.DXF,*.DWG)|*.DWG;*.DXF", file)) return;
  gSymbolConversionRunning = 0;
  if (ImportCad(file)) {
    FullRedraw();
    CommandWindow().Vollbild();
  }
  RefreshLayerCombo();
  RefreshSubLayerCombo();
  gBusy = 0;
}

void Importalt1Click() {
  std::string file;
  if (!Ask(false, "DXF importieren", "", "Autocad (*.DXF)|*.dxf|Metafiles (*.WMF)|*.wmf", file)) return;
  const std::string ext = QFileInfo(QString::fromStdString(file)).suffix().toUpper().toStdString();
  if (ext == "DXF")
    ImportAndFit(file, TOldImport::Dxf);
  else if (ext == "WMF")
    ImportAndFit(file, TOldImport::Wmf);
}

void OrlekQZVFormat1Click(const std::string& commandLineFile) {
  // The layer import dialog picks the file and the layers; its stream
  // becomes new layers of the drawing.
  const int32_t before = gObjectCount;
  const bool drawingShown = gCurrentLayer != 0;
  RunOrlekLayerImport(nullptr, commandLineFile);
  // The reader makes the first new layer the current one: its menu item
  // activates it, so that the menus and the sub-layer box follow; a drawing
  // that only now begins gets its workspace.
  if (gCurrentLayer != 0) {
    Host().ClickLayerMenuItem(gCurrentLayer);
    if (!drawingShown) Host().DrawingFileLoaded(false);
  }
  FinishImport(before);
}

namespace {

// The export dialog "Zeichnung exportieren" starts with the filter the
// command presets (1 DXF, 2 WMF, 3 QZV); the user may pick another. A name
// with none of the three extensions loses its own and gets the one of the
// filter confirmed with.
void ExportDrawingAs(int filter) {
  // The QZV item has warned before its dialog; another item warns when QZV is chosen in it.
  const bool qzvWarned = filter == 3;
  std::string file;
  if (!Ask(true, "Zeichnung exportieren", "", kExportDrawingFilter, file, DrawingStem(), &filter)) return;
  const QFileInfo info(QString::fromStdString(file));
  std::string ext = info.suffix().toUpper().toStdString();
  if (ext != "DXF" && ext != "WMF" && ext != "QZV") {
    if (!ext.empty()) file.resize(file.size() - info.suffix().toStdString().size() - 1);
    ext = filter == 2 ? "WMF" : filter == 3 ? "QZV" : "DXF";
    file += "." + ext;
  }
  if (ext == "QZV" && !qzvWarned && !QzvExportAccepted()) return;
  if (!MayReplaceFile(file)) return;
  gBusy = 1;
  Host().ShowWaitCursor(true);
  if (ext == "DXF")
    ExportDxf(file);
  else if (ext == "QZV")
    ExportQzv(file);
  else
    ExportDrawingAsWmf(file);
  Host().ShowWaitCursor(false);
  gBusy = 0;
  FullRedraw();
}

}  // namespace

void DXF2Click() { ExportDrawingAs(1); }

void WMF3Click() { ExportDrawingAs(2); }

void QzvexportClick() {
  if (QzvExportAccepted()) ExportDrawingAs(3);
}

namespace {
void ExportLayer(bool subLayer) {
  std::string file;
  if (!Ask(true, subLayer ? "Aktuelle Unterebene exportieren" : "Aktuelle Ebene exportieren", "",
           "Autocad (*.DXF)|*.DXF|QZV-Format (*.QZV)|*.QZV", file, DrawingStem()))
    return;
  if (QFileInfo(QString::fromStdString(file)).suffix().isEmpty()) file += ".DXF";
  ExportCurrentLayerCommand(subLayer, file);
}
}  // namespace

void AktuellenPlanteilspeichern1Click() { ExportLayer(false); }
void AktuelleFoliespeichern1Click() { ExportLayer(true); }

void SpeedButton1Click() {
  std::string file;
  // The palette is saved with the drawing.
  if (Ask(false, "Farbpalette laden", gProgramFolder, "Kelvora Farbpaletten (*.KRP)|*.krp", file) &&
      LoadPaletteFile(file) == TPaletteLoad::Loaded)
    gDrawingChanged = 1;
}

void SpeedButton2Click() {
  std::string file;
  if (!Ask(true, "Farbpalette speichern", WritableSaveFolder(gProgramFolder), "Kelvora Farbpalette (*.KRP)|*.krp",
           file))
    return;
  if (QFileInfo(QString::fromStdString(file)).suffix().isEmpty()) file += ".krp";
  SavePaletteFile(file);
}

namespace {

// The symbol dialogs unpack a packed symbol library ("Symbole.krk") in each
// folder they show, so that its symbols appear as files there.
bool AskSymbolFile(bool save, const std::string& title, const std::string& filter, std::string& chosen) {
  platform::FileDialogRequest r;
  r.save = save;
  r.title = title;
  r.folder = save ? WritableSaveFolder(gSymbolCatalogueFolder) : gSymbolCatalogueFolder;
  if (r.folder.empty()) r.folder = UserFilesFolder();
  r.filter = filter;
  r.folderChanged = [](const std::string& folder) { UnpackCatalogueLibrary(0, folder); };
  return platform::AskFileName(r, chosen);
}

// The reader of a chosen symbol file, by its extension: RUD symbols (".SYM",
// and ".SY2" files that begin as one) through the RUD import, the program's
// own symbol files through the symbol reader. True when objects were read.
bool ReadChosenSymbol(const std::string& file) {
  const QString ext = QFileInfo(QString::fromStdString(file)).suffix().toUpper();
  const bool rud = ext == "SYM" || (ext == "SY2" && IsRudSymbolFile(file));
  if (rud) {
    // The reader's step would drop the undone steps' entries after the count.
    DropUndoneSteps();
    const int32_t before = gObjectCount;
    if (ImportRudSymbol(file)) return gObjectCount > before;
    platform::ShowMessage(platform::MsgType::Error, "Die Datei \"" + file + "\" enthält kein gültiges Symbol.");
    return false;
  }
  if (ext == "KRS" || ext == "SY2" || ext == "SY1" || ext == "DET") return LoadSymbolFile() > 0;
  return false;
}

}  // namespace

void Laden1Click() {
  gBusy = 1;
  std::string file;
  const bool chosen = AskSymbolFile(false, "Symbol laden",
                                    "Kelvora Symbole (*.KRS)|*.krs|Andere Symbole (*.SYM;*.SY1;*.SY2;*.DET)|"
                                    "*.sym;*.sy2;*.det;*.sy1;*.krk",
                                    file);
  gBusy = 0;
  if (chosen) {
    gSymbolOpenFileName = file;
    gSymbolSaveFileName = file;
    if (ReadChosenSymbol(file)) {
      ComputeSelectionExtents();
      const double s = EffectiveLayerScale(gCurrentLayer);
      if (gSymbolAdjustScale == 1 && s > 0 && s != gSymbolScale) ScaleSelection(gSymbolScale / s, gSymbolScale / s);
      if (gReferencePointX != 0 && gReferencePointY != 0)
        MoveSelection(gReferencePointX * gZoom, gReferencePointY * gZoom);
      else
        MoveSelection(gSheetLeft, gSheetTop);
      ComputeSelectionExtents();
      FullRedraw();
      Host().rahmenzeichnen();
      Host().pfeilaktiv();
    }
  }
  CheckDrawingStructure();
}

void Definieren1Click() {
  gBusy = 1;
  std::string file;
  if (AskSymbolFile(true, "Symbol speichern", "Kelvora Symbol (*.KRS)|*.krs", file)) {
    // A name typed without the extension gets it, as in every save dialog.
    if (QFileInfo(QString::fromStdString(file)).suffix().toUpper() != "KRS") file += ".KRS";
    gSymbolOpenFileName = file;
    gSymbolSaveFileName = file;
    Host().ShowWaitCursor(true);
    std::string reason;
    if (!SaveSymbolFile(&reason))
      platform::ShowMessage(platform::MsgType::Error,
                            "Das Symbol \"" + file + "\" konnte nicht gespeichert werden: " + reason);
    SelectionChanged();
    Host().rahmenloeschen();
    FullRedraw();
    Host().ShowWaitCursor(false);
    CommandWindow().RefreshShownSymbolCatalogue();
  }
  gBusy = 0;
}
