// Ending the program in order: the close query (save the drawing first or
// not, delete the autosave copies), storing the working state in the
// settings file, and the restart with the argument "RESET". Also the two
// save commands that the close query, the restart and the autosave run, and
// the end no one can answer (logout, a termination signal), which keeps a
// changed drawing in its autosave copy for the next start to offer.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QThread>
#include <algorithm>

#include "architecture/architecturetool.h"
#include "commands/filecommands.h"
#include "commands/opendrawing.h"
#include "commands/savedrawing.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/optionpanels.h"
#include "mainwindow/settingspass.h"
#include "mainwindow/shutdown.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "settings/settingsfile.h"
#include "settings/viewfit.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/files.h"
#include "state/folders.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"
#include "tools/constructiontool.h"

namespace {

TSaveFileChooser& Chooser() {
  static TSaveFileChooser chooser;
  return chooser;
}

TProgramStarter& Starter() {
  static TProgramStarter starter;
  return starter;
}

std::vector<QAbstractButton*> ButtonsOf(const TFenster& w, const int* numbers, int count) {
  std::vector<QAbstractButton*> buttons;
  for (int i = 0; i < count; ++i) buttons.push_back(w.Button("ToolButton" + std::to_string(numbers[i])));
  return buttons;
}

void RemoveIfExists(const std::string& path) {
  if (!path.empty()) QFile::remove(QString::fromStdString(path));
}

}  // namespace

void SetSaveFileChooser(TSaveFileChooser chooser) { Chooser() = std::move(chooser); }
void SetProgramStarter(TProgramStarter starter) { Starter() = std::move(starter); }

// ---------------------------------------------------------------------------
// Save commands

bool TFenster::Sichern1Click(QObject*) {
  // A drawing opened from a damaged file must not be written over with less.
  if (gSaveNeedsName == 1 && gAutosaveRunning == 0) return Sichernunter1Click(this);
  // The writer reports its own failures.
  return SaveDrawing();
}

bool TFenster::Sichernunter1Click(QObject*) {
  const std::string proposal =
      SaveAsProposal(gSaveDialogFileName.empty() ? std::string("Zeichnung1") : gSaveDialogFileName);
  std::string name;
  if (Chooser()) {
    name = Chooser()(proposal);
  } else {
    name = QFileDialog::getSaveFileName(this, "Zeichnung speichern unter",
                                        QString::fromStdString(proposal),
                                        "Kelvora-Zeichnung (*.krz *.KRZ)", nullptr,
                                        QFileDialog::DontConfirmOverwrite)
               .toStdString();
  }
  // The question names the file the save replaces, with the extension it adds.
  if (!name.empty()) name = DrawingSaveName(name);
  if (!name.empty() && QFileInfo(QString::fromStdString(name)).isFile() &&
      platform::ShowMessage(platform::MsgType::Confirmation, OverwriteQuestion(name),
                            platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    name.clear();
  if (name.empty()) {
    gSaveCancelled = 1;
    return false;
  }
  return SaveDrawingUnder(name);
}

// ---------------------------------------------------------------------------
// Commands

void TFenster::BuildShutdownCommands() {
  // "&Beenden" (Alt+F4) and "Reset" (Alt+Backspace), unless the menus made them.
  auto command = [this](const char* name, const char* caption, const QKeySequence& key,
                        void (TFenster::*handler)(QObject*)) {
    if (Action(name)) return;
    QAction* a = AddAction(name, QString::fromUtf8(caption));
    a->setShortcut(key);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(this); });
  };
  command("Beenden1", "&Beenden", QKeySequence(Qt::ALT | Qt::Key_F4), &TFenster::Beenden1Click);
  command("Reset1", "Reset", QKeySequence(Qt::ALT | Qt::Key_Backspace), &TFenster::Reset1Click);
}

// ---------------------------------------------------------------------------
// Close query

bool TFenster::SaveBeforeLeaving() {
  QAction* save = Action("Sichern1");
  const bool named = save ? CommandEnabled(save) : gSaveCommandEnabled == 1;
  return named ? Sichern1Click(this) : Sichernunter1Click(this);
}

void TFenster::FormCloseQuery(QObject*, bool& CanClose) {
  gSaveCancelled = 0;
  toolboxcursor();
  const int exitMode = gSaveOptions.AtProgramEnd;
  // Whether the drawing is now on disk or may be given up.
  bool drawingSettled = true;
  if (gDrawingChanged == 0 || exitMode == kExitDoNotSave) {
    CanClose = true;
  } else if (exitMode == kExitAsk) {
    platform::MsgResult answer;
    do {
      answer = platform::ShowMessage(platform::MsgType::Confirmation, gMsgAskSaveDrawing,
                                     platform::MsgButtons::YesNoCancelHelp);
      if (answer == platform::MsgResult::Help) ShowHelpTopic(1001);
    } while (answer == platform::MsgResult::Help);
    if (answer == platform::MsgResult::Yes) {
      drawingSettled = SaveBeforeLeaving();
      CanClose = true;
    } else {
      CanClose = answer == platform::MsgResult::No;
    }
  } else {
    drawingSettled = SaveBeforeLeaving();
    CanClose = true;
  }
  if (gSaveCancelled == 1) CanClose = false;
  // A save that failed must not end the program: the drawing would be lost.
  if (!drawingSettled) CanClose = false;
  if (!CanClose) return;

  if (gSaveOptions.DeleteAutosaveFile && gRasterAbort == 0 && gEmergencySave == 0) {
    RemoveIfExists(gLastAutosaveFile);
    RemoveIfExists(gLastAutosaveBackup);
  }
  // The user has decided about the drawing: its autosave copy is not offered.
  ForgetKeptDrawing();
  try {
    Aufraeumen();
  } catch (...) {
  }
  Menspeichern1Click(this);
}

// ---------------------------------------------------------------------------
// Session end and termination signals

void TFenster::KeepUnsavedDrawing() {
  // A file operation under way (the signal may arrive while it lets events
  // through) finishes by itself; the copy must not cut into it.
  if (gDrawingChanged != 1 || gEmergencySave == 1 || gBusy == 1) return;
  gAutosaveRunning = 1;
  const bool kept = Sichern1Click(this);
  gAutosaveRunning = 0;
  // The drawing itself is not saved: it still counts as changed.
  gDrawingChanged = 1;
  if (kept) SaveKeptDrawing(gLastAutosaveFile, gSaveDialogFileName);
}

void TFenster::EndBySignal() {
  KeepUnsavedDrawing();
  try {
    Aufraeumen();
    Menspeichern1Click(this);
  } catch (...) {
  }
  // Ending here runs no close query; open dialogs end with the event loops.
  gTerminateRequested = 1;
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void TFenster::OfferKeptDrawing() {
  // The copies of runs that ended without closing, offered until the user
  // has decided about each: a later save of the drawing is no decision, the
  // copy may hold work the saved file lacks.
  const std::vector<TKeptDrawing> ended = UndecidedKeptCopies();
  for (size_t i = 0; i < ended.size(); ++i) {
    const std::string& copy = ended[i].copy;
    const std::string& drawing = ended[i].drawing;
    const size_t more = ended.size() - i - 1;
    const std::string question =
        "Beim letzten Programmende war die Zeichnung" +
        (drawing.empty() ? std::string() : " \"" + drawing + "\"") +
        " nicht gespeichert. Ihr letzter Stand ist in \"" + copy +
        "\" gesichert.\n\nSoll er geöffnet werden?\n\n" + DeclinedCopyNote(copy) +
        (more == 0
             ? std::string()
             : "\n\nWeitere gesicherte Stände: " + std::to_string(more) +
                   ". Wird dieser geöffnet, werden sie beim nächsten Programmstart angeboten.");
    if (!OfferKeptCopy(ended[i], question)) continue;
    RefreshFileCommands();
    gPartialRedraw = 0;
    Figurzeichnen();
    // One drawing at a time: the other copies stay recorded for the next start.
    return;
  }
}

void TFenster::Beenden1Click(QObject*) {
  if (IsContextHelpMode()) {
    ShowHelpTopic(10114);
    EndContextHelpMode();
    return;
  }
  close();
}

void TFenster::Menspeichern1Click(QObject*) {
  // The user macro menus are saved by the macro subsystem's own command.
  if (QAction* save = Action("Menspeichern1")) save->trigger();
}

// ---------------------------------------------------------------------------
// Working state

void TFenster::Aufraeumen() {
  DeleteTemporaryFiles();
  if (Mauszoom) gZoomWithMouseWheel = Mauszoom->isChecked();
  if (auto* names = qobject_cast<QAbstractButton*>(Control("CheckBox18"))) gGroupsWithNames = names->isChecked();
  if (QWidget* catalogue = Control("Detailpanel")) gSymbolCatalogueShown = !catalogue->isHidden();
  SaveMainWindowSettings("FangenButtons", ButtonsOf(*this, kFangenButtons, 9), 9);

  TConstructionLineOpt guides;
  LoadConstructionLineOptions(guides);
  guides.Kind = gGuideStyle;
  guides.Movable = gGuideMovable == 1;
  guides.Colour = gGuideColour;
  guides.Angle = gGuideAngle;
  guides.Division = gGuideDivision;
  gConstructionLineSpacing = gGuideDistance;
  gConstructionLineParallelSpacing = gConstructionDistance;
  gConstructionLineAngle = gConstructionAngle;
  gConstructionLineDivision = gConstructionDivision;
  SaveConstructionLineOptions(guides);

  TToolOpt tools;
  tools.FilletRadius = gFilletRadius;
  tools.ChamferLength = gChamferLength;
  tools.BlinkMode = gBlinkMode == 1;
  tools.Colour = gHighlightColour;
  tools.OnlyActive = false;
  SaveToolSettings(tools);

  SavePenAssignments("SichtbarButtons", ButtonsOf(*this, kSichtbarButtons, 11), 11);

  std::string recent[6];
  for (size_t i = 0; i < 6 && i < gRecentFiles.size(); ++i) recent[i] = gRecentFiles[i];
  SaveRecentFiles(recent, 6);

  TDrawingAidsOpt aids;
  aids.CoordinatesIn = gCoordinateDisplayMode;
  aids.SizeDisplay = gShowSizes == 1;
  aids.Crosshair = gCrosshairOption == 1;
  aids.ReferencePoint = gShowReferencePoint == 1;
  aids.OriginVisible = gOriginMarkerShown == 1;
  aids.SheetBorder = gSheetBorderShown == 1;
  aids.FilingMarginLeft = gFilingMarginLeft == 1;
  aids.LayoutMode = gSheetFrameShown == 1;
  aids.EditedDimensions = gHighlightEditedDimensions == 1;
  aids.Groups = gShowSymbols == 1;
  aids.ProjectData = gSubstitutePlaceholders == 0;
  aids.PrimaryColour = gCurrentColour;
  aids.SecondaryColour = gFillColour;
  // The grid, snap and selection settings of their dialogs come back at the
  // next start.
  aids.GridSpacing = gGridSpacingX;
  aids.GridSpacingY = gGridSpacingY;
  aids.GridAngle = gGridAngle;
  aids.GridFixedSize = gGridFixedSize == 1;
  aids.AngleGrid = gAngleGridOn == 1;
  aids.AngleStep = gAngleGridStep;
  aids.AlwaysUse = gAngleGridOnSnapped == 1;
  aids.LengthGrid = gLengthGridOn == 1;
  aids.SnapOn = gSnapEnabled == 1;
  aids.SnapRadius = static_cast<uint8_t>(std::clamp<int>(gSnapRadius, 0, 127));
  aids.SnapActiveSubLayer = gSnapScopeActiveSubLayer == 1;
  aids.SnapActiveLayer = gSnapScopeActiveLayer == 1;
  aids.SnapAllLayers = gSnapScopeAllLayers == 1;
  aids.SelectActiveSubLayer = gSelectScopeActiveSubLayer == 1;
  aids.SelectActiveLayer = gSelectScopeActiveLayer == 1;
  aids.SelectAllLayers = gSelectScopeAllLayers == 1;
  aids.SelectActivatesLayer = gActivateLayerOnPick == 1;
  aids.SelectScopeNotForBulk = gSelectScopeExemptSelectAll == 1;
  // The program always starts without the orthogonal constraint.
  aids.Orthogonal = false;
  SaveDrawingAids(aids);

  // The drawing, import and image folders are the file's; the rest is the run's.
  TDefaultPaths paths;
  LoadDefaultPaths(paths);
  paths.Symbols = gSymbolCatalogueFolder;
  paths.Textures = gTextureFolder;
  paths.MacroFolder = gMacroFolder;
  paths.Autostart = gAutostartMacro;
  std::string* libraries[] = {&paths.Library1, &paths.Library2, &paths.Library3};
  std::string* textures[] = {&paths.Textures1, &paths.Textures2, &paths.Textures3};
  for (int k = 1; k <= 3; ++k) {
    *libraries[k - 1] = gSymbolLibraryFolders[k];
    *textures[k - 1] = gTextureLibraryFolders[k];
  }
  SaveDefaultPaths(paths);

  SaveGreyDisplaySettings(gGreyInactiveSubLayers, gGreyInactiveLayers);
  SaveUndoStepCount(static_cast<uint8_t>(gUndoLimit));
  SaveArchitectureSettings();
}

void SaveArchitectureSettings() {
  const std::string fileName = SettingsFileName();
  if (fileName.empty()) return;
  platform::IniFile ini(fileName);
  // Centimetres, in the system's number format.
  ini.WriteString("Architektur", "Wand", platform::FloatToText(gWallWidthSetting / 10));
  ini.WriteString("Architektur", "Tür", platform::FloatToText(gDoorWidthSetting / 10));
  ini.WriteString("Architektur", "Fenster", platform::FloatToText(gWindowWidthSetting / 10));
  bool hatched = true;
  if (Fenster)
    if (auto* r = qobject_cast<QRadioButton*>(Fenster->Control("RadioButton6")))
      hatched = r->isChecked();
  ini.WriteBool("Architektur", "Schraffur", hatched);
  WriteSettingsFile(ini, fileName);
}

// ---------------------------------------------------------------------------
// Restart

void TFenster::Reset1Click(QObject*) {
  if (gFileTransferActive) return;
  SetStatusText("Das Programm wird neu gestartet...");
  pause(1);
  if (gDrawingChanged == 1) {
    gSaveCancelled = 0;
    // The new instance reopens the drawing from its file: without a good
    // save there is nothing to reopen, and the changes would be lost.
    if (!SaveBeforeLeaving() || gSaveCancelled == 1) {
      SetStatusText("");
      return;
    }
  }
  ForgetKeptDrawing();
  try {
    Aufraeumen();
    Menspeichern1Click(this);
  } catch (...) {
  }
  const std::string program =
      gProgramFile.empty() ? QCoreApplication::applicationFilePath().toStdString() : gProgramFile;
  if (Starter())
    Starter()(program, "RESET");
  else
    QProcess::startDetached(QString::fromStdString(program), {QStringLiteral("RESET")});
  // Ending here runs no close query.
  gTerminateRequested = 1;
  QMetaObject::invokeMethod(
      qApp,
      [] {
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
      },
      Qt::QueuedConnection);
}
