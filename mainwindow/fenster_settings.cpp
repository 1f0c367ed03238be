// The settings pass and the main-window initialisation: the settings groups
// come into the globals first, then the window's controls, the object store,
// the drawing options and the first sheet are set up from them, and the
// selection tool is armed.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "annotation/dimstyledialog.h"
#include "architecture/architecturetool.h"
#include "state/commands.h"
#include "commands/layercommands.h"
#include "state/layers.h"
#include "commands/sheets.h"
#include "commands/filecommands.h"
#include "commands/startupcommands.h"
#include "kernel/curves.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "state/attributes.h"
#include "mainwindow/programfolders.h"
#include "mainwindow/settingspass.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/display.h"
#include "state/export.h"
#include "state/folders.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/safefile.h"
#include "state/display.h"
#include "render/styledlines.h"
#include "settings/linestyles.h"
#include "state/pens.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/settings.h"
#include "state/snap.h"
#include "tools/constructiontool.h"
#include "tools/linetool.h"
#include "tools/modifytool.h"
#include "tools/snap.h"

namespace {

QComboBox* Combo(const char* name) {
  return Fenster ? qobject_cast<QComboBox*>(Fenster->Control(name)) : nullptr;
}

void CheckSettingsItem(const char* action, bool checked) {
  if (!Fenster) return;
  if (QAction* a = Fenster->Action(action)) a->setChecked(checked);
}

std::vector<QAbstractButton*> ButtonList(const int* numbers, int count) {
  std::vector<QAbstractButton*> buttons;
  for (int i = 0; i < count; ++i)
    buttons.push_back(Fenster ? Fenster->Button("ToolButton" + std::to_string(numbers[i]))
                              : nullptr);
  return buttons;
}

bool ButtonDown(const char* name) {
  TToolButton* b = Fenster ? Fenster->Button(name) : nullptr;
  return b && b->isChecked();
}

// A sample picture of a line style for the style boxes.
QIcon LineStylePicture(int style) {
  QImage image(112, 12, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QPen pen(Qt::black, 2);
  const TDashEntry& entry = gDashTable[std::clamp(style, 0, 31)];
  if (style >= 2 && style <= 9 && entry.DashCount >= 2) {
    QList<qreal> dashes;
    for (int i = 0; i < static_cast<int>(entry.DashCount) && i < 12; ++i)
      dashes << std::max(0.5, entry.Dashes[i]);
    if (dashes.size() % 2) dashes << dashes.back();
    pen.setDashPattern(dashes);
  } else if (style == 10) {
    pen.setStyle(Qt::DotLine);
  } else if (style == 11) {
    pen.setWidth(4);
  }
  p.setPen(pen);
  p.drawLine(4, 6, 108, 6);
  return QIcon(QPixmap::fromImage(image));
}

// Shows a value in a spin field of the option bars (made before the settings
// were read), clamped to the field's range.
void ShowInSpinField(const char* name, double value) {
  if (!Fenster || !Fenster->HasControl(name)) return;
  if (auto* field = qobject_cast<TFSpinEdit*>(Fenster->Control(name)))
    field->SetValue(static_cast<float>(value));
}

// The two distances, the angle and the ratio of the construction bars as the
// user left them (read with the grey display switches). A value beyond a
// field's range (a file edited by hand) comes into it, as leaving the field
// would bring it; the tools take what the fields then show.
void ShowConstructionBarValues() {
  auto within = [](double v, double low, double high, double otherwise) {
    return std::isfinite(v) ? std::clamp(v, low, high) : otherwise;
  };
  gConstructionAngle = within(gConstructionLineAngle, -360, 360, 45);
  gConstructionDivision = within(gConstructionLineDivision, 0, 100, 50);
  ShowInSpinField("FSpinEdit3", within(gConstructionLineSpacing, -100000, 100000, 1));
  ShowInSpinField("FSpinEdit5", within(gConstructionLineParallelSpacing, -10000, 10000, 1));
  ShowInSpinField("FSpinEdit6", gConstructionAngle);
  ShowInSpinField("FSpinEdit7", gConstructionDivision);
}

void CopyItems(QComboBox* from, QComboBox* to) {
  if (!from || !to) return;
  to->clear();
  for (int i = 0; i < from->count(); ++i) to->addItem(from->itemIcon(i), from->itemText(i));
}

}  // namespace

std::string PenItemText(int pen) {
  if (pen <= 0) return gLabelHairline;
  return gLabelPen + " " + std::to_string(pen) + "   " +
         platform::FloatToText(gPenWidths[pen] / 10000.0) + " mm";
}

void FillStartPalette() {
  static const uint8_t kRgb[45][3] = {
      {0, 0, 0},       {64, 64, 64},    {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
      {255, 192, 192}, {255, 128, 128}, {255, 64, 64},   {255, 0, 0},     {192, 0, 0},
      {128, 0, 0},     {128, 64, 0},    {192, 128, 0},   {255, 128, 0},   {255, 192, 0},
      {255, 255, 0},   {255, 255, 128}, {255, 255, 192}, {192, 255, 192}, {128, 255, 128},
      {64, 255, 64},   {0, 255, 0},     {0, 192, 0},     {0, 128, 0},     {0, 128, 64},
      {0, 192, 128},   {0, 255, 192},   {0, 255, 255},   {128, 255, 255}, {192, 255, 255},
      {192, 192, 255}, {128, 128, 255}, {64, 64, 255},   {0, 0, 255},     {0, 0, 192},
      {0, 0, 128},     {64, 0, 128},    {128, 0, 192},   {192, 0, 255},   {255, 0, 255},
      {255, 64, 255},  {255, 128, 255}, {255, 192, 255}, {255, 0, 192},   {255, 0, 128}};
  for (int i = 0; i < 45; ++i)
    gPaletteColours[i + 1] = kRgb[i][0] + 256 * kRgb[i][1] + 65536 * kRgb[i][2];
}

void FillHighLineStyleTable() {
  static const std::vector<std::vector<uint16_t>> kPatterns = {
      {3, 1, 1, 1, 0x8000},
      {3, 3, 1, 0x8000},
      {3, 3, 1, 1, 0x8000},
      {3, 3, 1, 1, 1, 0x8000},
      {2, 24, 0x8000},
      {0, 6, 0x8000},
      {2, 4, 0x8000},
      {2, 0x2002, 0x8000},
      {2, 128, 0x8000},
      {0x0500, 0x0104, 0x8000},
      {33, 33, 0x0300, 0x0300, 0x8000},
      {0x0104, 0x8000},
      {3, 65, 0x8000},
      {2, 64, 0x8000},
      {2, 26, 0x8000},
      {26, 0, 2, 0, 0x8000},
      {0x2002, 0x2002, 2, 2, 0x8000},
      {0x2002, 0x2002, 2, 26, 2, 0x8000},
      {0x2002, 0x2002, 0, 2, 0, 0x8000},
      {0x2002, 0x2002, 0, 26, 0, 0x8000},
      {0x2002, 0x2002, 1, 2, 1, 0x8000},
      {0x2002, 0x2002, 1, 26, 1, 0x8000},
      {1, 0x2000, 0x2000, 1, 1, 1, 1, 1, 1, 1, 0x8000},
      {1, 0x2000, 0x2000, 1, 1, 1, 27, 1, 1, 0x8000},
      {0, 128, 0x8000},
      {0, 128, 0, 128, 0, 0x1000, 0, 0x8000},
      {2, 2, 0x4100, 2, 2, 0x8000},
      {2, 2, 0x4200, 2, 2, 0x8000},
      {2, 2, 0x4400, 2, 2, 0x8000},
      {0x4800, 0x0200, 0x5100, 0x0200, 0x5200, 0x0200, 0x5400, 0x0200, 0x8000},
      {0x5800, 0x6100, 0x6200, 0x6400, 0x8000},
      {0x0900, 0x0104, 0x0901, 0x0302, 0x8000},
      {0x0200, 33, 33, 33, 0x8000},
      {33, 33, 0x0300, 0x0300, 0x8000}};
  for (size_t row = 0; row < kPatterns.size(); ++row) {
    uint16_t* words = gHighLineStyleTable[row + 1];
    std::fill(words, words + 12, 0);
    std::copy(kPatterns[row].begin(), kPatterns[row].end(), words);
  }
}

// ---------------------------------------------------------------------------
// The settings pass

void LoadStartupSettings() {
  gClipboardExportFormat = 0;
  // The import scaling's group also keeps the filter the drawing open dialog
  // starts with ("Importfilter").
  TImportScalingOpt importScaling;
  LoadImportScaling(importScaling);

  TDefaultPaths paths;
  if (LoadDefaultPaths(paths)) {
    gSymbolCatalogueFolder = paths.Symbols;
    gTextureFolder = paths.Textures;
    gMacroFolder = paths.MacroFolder;
    gAutostartMacro = paths.Autostart;
    const std::string* libraries[] = {&paths.Library1, &paths.Library2, &paths.Library3};
    const std::string* textures[] = {&paths.Textures1, &paths.Textures2, &paths.Textures3};
    for (int k = 1; k <= 3; ++k) {
      gSymbolLibraryFolders[k] = *libraries[k - 1];
      gTextureLibraryFolders[k] = *textures[k - 1];
    }
  }
  // The library buttons of the catalogues take their paths as hints when the
  // catalogue panels exist.
  const std::pair<const char*, const std::string*> libraries[] = {
      {"SpeedButton33", &paths.Library1}, {"SpeedButton34", &paths.Library2},
      {"SpeedButton35", &paths.Library3}, {"SpeedButton36", &paths.Textures1},
      {"SpeedButton37", &paths.Textures2}, {"SpeedButton38", &paths.Textures3}};
  for (const auto& [button, path] : libraries)
    if (!path->empty() && Fenster)
      if (QWidget* b = Fenster->Control(button)) b->setToolTip(QString::fromStdString(*path));
  // The texture catalogue shows the stored folder from the start: areas drawn
  // "mit Textur" take their picture from it.
  if (!gTextureFolder.empty() && Fenster) Fenster->refreshtexturen();

  // The dimension settings go into the dimensioning state with the measuring tool.
  TVermassOpt dimensions;
  if (LoadDimensionOptions(dimensions)) ApplyDimensionOptions(dimensions);

  gUnitIndex = 3;
  gUnitName = "m";
  gUnitFactor = 0.001;

  std::string recent[6];
  LoadRecentFiles(recent, 6);
  LoadClipboardExportFormat();
  LoadDisplayColours();
  gRecentFiles.clear();
  for (const std::string& file : recent)
    if (!file.empty() && QFileInfo::exists(QString::fromStdString(file)))
      gRecentFiles.push_back(file);
  // The records of autosave copies are taken over before anything of this
  // run (the command line's drawing, a copy opened with "Ja") writes its
  // own: a record of this process number is one of an earlier run.
  LoadKeptDrawings(true);
  // Saves that a crash or a kill cut short left their temporary files beside
  // the drawings the user works on.
  for (const std::string& file : gRecentFiles)
    platform::RemoveAbandonedTemporaries(
        QFileInfo(QString::fromStdString(file)).path().toStdString());

  LoadPenSettings(gPenWidths, 24, gPenNormWidth, gPenColours);

  TDrawingAidsOpt aids;
  if (LoadDrawingAids(aids)) {
    gCoordinateDisplayMode = aids.CoordinatesIn;
    gShowSizes = aids.SizeDisplay;
    gCrosshairOption = aids.Crosshair;
    gShowReferencePoint = aids.ReferencePoint;
    gOriginMarkerShown = aids.OriginVisible;
    gSheetBorderShown = aids.SheetBorder;
    gFilingMarginLeft = aids.FilingMarginLeft;
    gSheetFrameShown = aids.LayoutMode;
    gGridSpacingX = aids.GridSpacing;
    gGridSpacingY = aids.GridSpacingY;
    gGridAngle = static_cast<float>(aids.GridAngle);
    gGridFixedSize = aids.GridFixedSize;
    gAngleGridOn = aids.AngleGrid;
    if (Fenster)
      if (TToolButton* b = Fenster->Button("ToolButton185")) b->setChecked(gAngleGridOn != 0);
    gAngleGridStep = static_cast<float>(aids.AngleStep);
    gAngleGridOnSnapped = aids.AlwaysUse;
    gLengthGridOn = aids.LengthGrid;
    gSnapEnabled = aids.SnapOn;
    gSnapRadius = static_cast<int8_t>(aids.SnapRadius);
    gSnapScopeActiveSubLayer = aids.SnapActiveSubLayer;
    gSnapScopeActiveLayer = aids.SnapActiveLayer;
    gSnapScopeAllLayers = aids.SnapAllLayers;
    gSelectScopeActiveSubLayer = aids.SelectActiveSubLayer;
    gSelectScopeActiveLayer = aids.SelectActiveLayer;
    gSelectScopeAllLayers = aids.SelectAllLayers;
    gActivateLayerOnPick = aids.SelectActivatesLayer;
    gSelectScopeExemptSelectAll = aids.SelectScopeNotForBulk;
    gHighlightEditedDimensions = aids.EditedDimensions;
    gShowSymbols = aids.Groups;
    gSubstitutePlaceholders = aids.ProjectData ? 0 : 1;
    gCurrentColour = aids.PrimaryColour;
    gFillColour = aids.SecondaryColour;
  }
  gCoordinateRotation = 0;

  TToolOpt tools;
  if (LoadToolSettings(tools)) {
    gFilletRadius = tools.FilletRadius;
    gChamferLength = tools.ChamferLength;
    gBlinkMode = tools.BlinkMode;
    gHighlightColour = tools.Colour;
  }
  // The check box was made before the settings were read.
  if (Fenster)
    if (auto* adopt = qobject_cast<QAbstractButton*>(Fenster->Control("CheckBox15")))
      adopt->setChecked(gAdoptProperties);

  static const int64_t kTextHeights[8] = {18000, 25000, 35000, 50000, 70000, 100000, 140000, 200000};
  std::copy(kTextHeights, kTextHeights + 8, gTextHeightSteps);
  gReplaceTextHeight = 35000;

  // The guide tools' angle and ratio come back as the user left them.
  TConstructionLineOpt guides;
  if (LoadConstructionLineOptions(guides)) {
    gGuideStyle = guides.Kind;
    gGuideMovable = guides.Movable;
    gGuideColour = guides.Colour;
    // A value beyond what the fields take (a file edited by hand) comes into
    // their range, as leaving the field would bring it.
    gGuideAngle = std::isfinite(guides.Angle) ? std::clamp(guides.Angle, -360.0, 360.0) : 45.0;
    gGuideDivision =
        std::isfinite(guides.Division) ? std::clamp(guides.Division, 0.0, 100000.0) : 50.0;
  }
  ShowInSpinField("FSpinEdit1", gGuideAngle);
  ShowInSpinField("FSpinEdit2", gGuideDivision);

  LoadMultiLineSettings();

  // Section "Architektur", read directly; either decimal separator is taken.
  const std::string fileName = SettingsFileName();
  if (!fileName.empty()) {
    platform::IniFile ini(fileName);
    const std::string wall = ini.ReadString("Architektur", "Wand", "36.5");
    const std::string door = ini.ReadString("Architektur", "Tür", "101");
    const std::string window = ini.ReadString("Architektur", "Fenster", "126");
    if (QComboBox* c = Combo("ComboBox14")) c->setCurrentText(QString::fromStdString(wall));
    if (QComboBox* c = Combo("ComboBox16")) c->setCurrentText(QString::fromStdString(door));
    if (QComboBox* c = Combo("ComboBox17")) c->setCurrentText(QString::fromStdString(window));
    gWallWidthSetting = platform::StrToFloatAnySeparator(wall) * 10;
    gDoorWidthSetting = platform::StrToFloatAnySeparator(door) * 10;
    gWindowWidthSetting = platform::StrToFloatAnySeparator(window) * 10;
    const bool hatched = ini.ReadBool("Architektur", "Schraffur", true);
    if (Fenster)
      if (auto* r = qobject_cast<QRadioButton*>(Fenster->Control("RadioButton6")))
        r->setChecked(hatched);
  }
}

// ---------------------------------------------------------------------------
// Snap and visibility buttons

void InitFangenButtons() {
  const std::vector<QAbstractButton*> buttons = ButtonList(kFangenButtons, 9);
  LoadMainWindowSettings("FangenButtons", buttons, 9);
  if (Fenster) {
    if (Fenster->Mauszoom) Fenster->Mauszoom->setChecked(gZoomWithMouseWheel);
    ShowMeasuringBarSettings(*Fenster);
    if (auto* names = qobject_cast<QAbstractButton*>(Fenster->Control("CheckBox18")))
      names->setChecked(gGroupsWithNames);
    // The catalogue command shows the panel and fills it; it toggles, so the
    // panel is first put the other way round.
    if (QWidget* catalogue = Fenster->Control("Detailpanel")) {
      catalogue->setVisible(!gSymbolCatalogueShown);
      Fenster->Symbolmanager1Click();
    }
  }
  gSnapEndPoints = ButtonDown("ToolButton24");
  gSnapMidPoints = ButtonDown("ToolButton25");
  gSnapQuadrantPoints = ButtonDown("ToolButton26");
  gSnapLineLine = ButtonDown("ToolButton44");
  gSnapLineCircle = ButtonDown("ToolButton45");
  gSnapCircleCircle = ButtonDown("ToolButton46");
  gSnapLinePolygonEdge = ButtonDown("ToolButton194");
  gSnapPolygonEdges = ButtonDown("ToolButton195");
  gSnapOnEdges = ButtonDown("ToolButton47");
  const bool enabled = gSnapEnabled &&
                       (gSnapScopeActiveSubLayer || gSnapScopeActiveLayer || gSnapScopeAllLayers);
  for (QAbstractButton* b : buttons)
    if (b) b->setEnabled(enabled);
}

void InitSichtbarButtons() {
  const std::vector<QAbstractButton*> buttons = ButtonList(kSichtbarButtons, 11);
  LoadToolbarButtonStates("SichtbarButtons", buttons, 11);
  gShowLines = 1;
  gShowFills = ButtonDown("ToolButton14");
  gShowHatches = ButtonDown("ToolButton15");
  gShowTexts = ButtonDown("ToolButton16");
  gShowDimensions = ButtonDown("ToolButton17");
  gShowBitmaps = ButtonDown("ToolButton18");
  gShowPenWidthsAndColours = ButtonDown("ToolButton19");
  gShowConstructionLines = ButtonDown("ToolButton12");
  gShowGradients = ButtonDown("ToolButton152");
  gShowTextures = ButtonDown("ToolButton178");
  gSnapToGrid = ButtonDown("ToolButton11");
  gRulersShown = ButtonDown("ToolButton10");
  if (Fenster) Fenster->ShowRulerPanels();
}

// ---------------------------------------------------------------------------
// The main-window initialisation

void InitialiseMainWindow() {
  TFenster* w = Fenster;
  const std::string word = "Initialisierungsfehler";

  RunGuardedStep(word, 1, [] {
    InitFangenButtons();
    InitSichtbarButtons();
  });

  RunGuardedStep(word, 2, [w] {
    // The rulers show only with the drawing workspace (its menu comes later).
    if (!w) return;
    for (const char* name : {"linealobenpanel", "lineallinkspanel"})
      if (QWidget* r = w->Control(name)) r->hide();
  });

  InitObjectStore();

  RunGuardedStep(word, 3, [] { LoadLinePatterns(); });

  // Drawing options. While the settings file holds none (there is no file
  // yet, or the end of a run wrote only other groups), the repairs below
  // give the standard sheet, unit and scale, and the printer's margins are
  // read for that sheet.
  bool noStoredOptions = false;
  try {
    TProjektopt options;
    if (!LoadDrawingOptions(options)) {
      platform::ShowMessage(platform::MsgType::Error, kMsgNoSettingsFileName);
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    } else if (DrawingOptionsStored()) {
      gSheetWidth = options.SheetWidth;
      gSheetHeight = options.SheetHeight;
      ReadPrinterPageGeometry();
      gUnitName = options.UnitName;
      gUnitIndex = options.Unit;
      gDrawingScale = options.DrawingScale;
      gUnitFactor = options.UnitFactor;
    } else {
      noStoredOptions = true;
      gSheetWidth = gSheetHeight = 0;
      gDrawingScale = 0;
      gUnitFactor = 0;
    }
  } catch (...) {
  }
  if (gDrawingScale == 0) gDrawingScale = 100.0;
  if (gSheetWidth == 0) gSheetWidth = 297;
  if (gSheetHeight == 0) gSheetHeight = 210;
  if (gUnitFactor == 0) {
    gUnitName = "m";
    gUnitIndex = 3;
    gUnitFactor = 0.001;
  }
  if (noStoredOptions) ReadPrinterPageGeometry();

  try {
    if (!LoadSaveOptions(gSaveOptions)) {
      platform::ShowMessage(platform::MsgType::Error, kMsgNoSettingsFileName);
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    } else {
      gAutosaveOn = gSaveOptions.AutosaveOn;
      gAutosaveInterval = gSaveOptions.AutosaveInterval;
      gBackupOn = gSaveOptions.BackupCopy;
      gAutosaveToFolder = gSaveOptions.OtherAutosaveFolder ? 1 : 0;
      gAutosaveFolder = gSaveOptions.AutosaveFolder;
      // The DXF switches as the user left them: the save options dialog
      // shows these and writes them back on OK.
      gDxfExportHatches = gSaveOptions.DxfHatches ? 1 : 0;
      gDxfExportConstruction = gSaveOptions.DxfConstructionLines ? 1 : 0;
      gDxfExportHidden = gSaveOptions.DxfHiddenObjects ? 1 : 0;
      gDxfExportFineArcs = gSaveOptions.HighResolutionArcs ? 1 : 0;
      gDxfSplineMode = static_cast<uint8_t>(std::clamp(gSaveOptions.DxfSplineMode, 0, 2));
    }
  } catch (...) {
  }

  gWorkspaceWidth = 10000;
  gWorkspaceHeight = 10000;

  RunGuardedStep(word, 4, [w] {
    LoadGreyDisplaySettings(gGreyInactiveSubLayers, gGreyInactiveLayers);
    ShowConstructionBarValues();
    gSheetLeft = static_cast<int32_t>(platform::Round(10000 / 2.0 - gSheetWidth / 2.0));
    gSheetTop = static_cast<int32_t>(platform::Round(10000 / 2.0 - gSheetHeight / 2.0));
    gSheetCount = 1;
    gCurrentSheet = 1;
    gSheetNames[1] = "Blatt 1";
    setblatt();
    gUserOriginX = gSheetLeft + 20;
    gUserOriginY = gSheetTop + gSheetHeight - 20;
    // The grid's nodes lie at whole steps from the user origin.
    gGridOriginX = gUserOriginX;
    gGridOriginY = gUserOriginY;
    CheckSettingsItem("Layoutansicht1", gSheetFrameShown == 1);
    CheckSettingsItem("Normalansicht1", gSheetFrameShown != 1);
    // "Gesamtes Blatt", the sheet menu and the Home key as the sheet view has them.
    if (w) w->SheetViewItems(gSheetFrameShown == 1);
    gZoom = 1.0;
    gCurrentSubLayer = 1;
    if (w) {
      w->ebenenanzeige();
      w->bereichsfunktionen_inaktiv();
      w->bitmapfunktionen_inaktiv();
    }
  });

  if (QComboBox* fonts = Combo("FontlistCL")) {
    QStringList families = QFontDatabase::families();
    families.sort();
    fonts->clear();
    fonts->addItems(families);
  }

  RunGuardedStep(word, 5, [w] {
    // The font new texts get; one not installed here is listed all the same,
    // so that the box never stands empty (texts are drawn in a substitute).
    if (QComboBox* fonts = Combo("FontlistCL")) {
      const QString font = QString::fromStdString(DefaultTextFontName);
      if (!font.isEmpty() && fonts->findText(font) < 0) fonts->insertItem(0, font);
      fonts->setCurrentIndex(fonts->findText(font));
    }
    if (QComboBox* heights = Combo("TexthoeheCL")) {
      heights->clear();
      for (int64_t h : gTextHeightSteps)
        heights->addItem(QString::fromStdString(platform::FloatToText(h / 10000.0)));
      heights->setCurrentText(QString::fromStdString(DefaultTextHeightText));
    }
    QComboBox* pens = Combo("ComboBox9");
    if (pens) {
      pens->clear();
      for (int pen = 0; pen <= 24; ++pen) pens->addItem(QString::fromStdString(PenItemText(pen)));
      pens->setCurrentIndex(gCurrentPen);
    }
    const std::pair<const char*, int> penBoxes[] = {
        {"ComboBox4", gCurrentPen},  {"ComboBox10", gCurrentPen}, {"ComboBox12", gCurrentPen},
        {"ComboBox15", gWallPen},    {"ComboBox19", gCurrentPen}, {"ComboBox34", gFreehandPen},
        {"ComboBox3", gCurrentPen}};
    for (const auto& [name, item] : penBoxes) {
      QComboBox* box = Combo(name);
      CopyItems(pens, box);
      if (box) box->setCurrentIndex(item);
    }
    if (QComboBox* fill = Combo("ComboBox1")) fill->setCurrentIndex(0);
    QComboBox* styles = Combo("ComboBox6");
    if (styles) {
      styles->clear();
      styles->setIconSize(QSize(112, 12));
      for (int style = 1; style <= 11; ++style) styles->addItem(LineStylePicture(style), "");
      styles->setCurrentIndex(gCurrentLineStyle - 1);
    }
    for (const char* name : {"ComboBox11", "ComboBox20", "ComboBox13", "ComboBox18"}) {
      QComboBox* box = Combo(name);
      CopyItems(styles, box);
      if (box) {
        box->setIconSize(QSize(112, 12));
        box->setCurrentIndex(std::string(name) == "ComboBox18" ? gWallStyle - 1
                                                                : gCurrentLineStyle - 1);
      }
    }
    for (const char* name : {"ComboBox3", "ComboBox20"})
      if (QComboBox* box = Combo(name)) box->hide();

    FillStartPalette();
    if (w) {
      auto paint = [w](const std::string& name, int32_t colour) {
        if (QWidget* cell = w->Control(name)) {
          QPalette p = cell->palette();
          p.setColor(QPalette::Window,
                     QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
          cell->setPalette(p);
        }
      };
      paint("Primaerfarbe", gCurrentColour);
      paint("Sekundaerfarbe", gFillColour);
      for (int i = 1; i <= 45; ++i) {
        paint("color" + std::to_string(i) + "a", gPaletteColours[i]);
        paint("color" + std::to_string(i) + "b", gPaletteColours[i]);
      }
    }
    // The stored names enter the list again, last first; the list changes
    // under the walk, so the walk goes over a copy.
    const std::vector<std::string> stored = gRecentFiles;
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) ringspeicher(*it);
    CheckSettingsItem("Lineal1", gRulersShown == 1);
    CheckSettingsItem("SpeichernbeimBeenden1", gSaveOptions.AtProgramEnd == 1);
    CheckSettingsItem("Linien1", gShowLines == 1);
    CheckSettingsItem("Flchen1", gShowFills == 1);
    CheckSettingsItem("Schraffuren1", gShowHatches == 1);
    CheckSettingsItem("Beschriftungen1", gShowTexts == 1);
    CheckSettingsItem("Vermaung1", gShowDimensions == 1);
    CheckSettingsItem("Bitmaps1", gShowBitmaps == 1);
    CheckSettingsItem("Farbverlufe1", gShowGradients == 1);
    CheckSettingsItem("Texturen5", gShowTextures == 1);
    CheckSettingsItem("Nullpunkt1", gOriginMarkerShown == 1);
    CheckSettingsItem("Blattrand1", gSheetBorderShown == 1);
    CheckSettingsItem("Heftrand", gFilingMarginLeft == 1);
    CheckSettingsItem("StiftbreitenFarben1", gShowPenWidthsAndColours == 1);
    CheckSettingsItem("Hilfslinien2", gShowConstructionLines == 1);
    CheckSettingsItem("EditierteVermaung1", gHighlightEditedDimensions == 1);
    CheckSettingsItem("Details1", gShowSymbols == 1);
    CheckSettingsItem("Projektdaten1", gSubstitutePlaceholders == 0);
    if (w)
      if (TToolButton* b = w->Button("ToolButton84")) b->setChecked(gShowSymbols == 1);
    CheckSettingsItem("kar1", gCoordinateDisplayMode == 1);
    CheckSettingsItem("polar1", gCoordinateDisplayMode == 2);
    CheckSettingsItem("Keine1", gCoordinateDisplayMode != 1 && gCoordinateDisplayMode != 2);
    CheckSettingsItem("Grenangaben1", gShowSizes == 1);
    CheckSettingsItem("Raster3", gSnapToGrid == 1);
    CheckSettingsItem("Fadenkreuz1", gCrosshairOption == 1);
    CheckSettingsItem("Referenzpunkt1", gShowReferencePoint == 1);
    if (w) {
      // The guide-line controls were made before the settings were read.
      if (QComboBox* style = Combo("ComboBox2")) {
        style->setCurrentIndex(std::clamp(gGuideStyle - 1, 0, 4));
        PaintGuideStyleItems(style);
      }
      if (auto* colour = dynamic_cast<TColourField*>(w->Control("hlfarbenpanel")))
        colour->SetColour(gGuideColour);
      if (auto* movable = qobject_cast<QAbstractButton*>(w->Control("Hilfsliniencheckbox")))
        movable->setChecked(gGuideMovable != 0);
      if (auto* smooth = qobject_cast<QAbstractButton*>(w->Control("CheckBox25")))
        smooth->setChecked(gFreehandSmoothing);
      if (auto* r = qobject_cast<QRadioButton*>(w->Control("RadioButton2")))
        r->setChecked(gGuideLineKind == 1);
      if (auto* r = qobject_cast<QRadioButton*>(w->Control("RadioButton1")))
        r->setChecked(gGuideLineKind != 1);
      w->pfeilaktiv();
    }
  });

  FillHighLineStyleTable();
}
