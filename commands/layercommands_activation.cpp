// Layers and sub-layers as the main window shows them: the run-time menu
// items, activation with the optional transfer of the selection, next and
// previous layer, display modes, protection, the combo boxes and the enabling
// of the layer commands.
#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QObject>
#include <QPalette>
#include <QSignalBlocker>
#include <cstring>
#include <vector>

#include "architecture/architecturetool.h"
#include "commands/layercommands.h"
#include "commands/layersort.h"
#include "commands/sheets.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/recordvisit.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/titleblock.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/editing.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/walls.h"
#include "state/window.h"
#include "tools/constructiontool.h"
#include "tools/toolwindow.h"

namespace {

QObject* gItemOwner = nullptr;
QAction* gLayerItems[65] = {};
QAction* gSubLayerItems[65] = {};

QAction* MakeItem(QObject* owner, int k, bool layer) {
  auto* item = new QAction(owner);
  item->setObjectName(QString(layer ? "Planteil%1" : "Folie%1").arg(k));
  item->setCheckable(true);
  item->setVisible(false);
  QObject::connect(item, &QAction::triggered, item, [k, layer] {
    if (layer) PlanteilaktivierenClick(k);
    else folieaktivierenClick(k);
  });
  return item;
}

void EnsureItems() {
  if (gLayerItems[1]) return;
  if (!gItemOwner) gItemOwner = new QObject(QCoreApplication::instance());
  CreateLayerMenuItems(gItemOwner);
}

bool LayerNamed(int k) { return k >= 1 && k <= 64 && !gLayerNames[k].empty(); }

bool CurrentLayerValid() { return gCurrentLayer >= 1 && gCurrentLayer <= 64; }

bool SomethingSelected() { return gSelectionPresent == 1 || gSingleObjectMode == 1; }

QWidget* WindowControl(const char* name) {
  TToolWindow* w = ToolWindow();
  return w ? w->Control(name) : nullptr;
}

QAction* MenuItem(const char* name) { return gMenuItemLookup ? gMenuItemLookup(name) : nullptr; }

void SetButtonDown(const char* name) {
  if (auto* b = qobject_cast<QAbstractButton*>(WindowControl(name))) b->setChecked(true);
}

void SetEnabled(const char* name, bool enabled) {
  if (QAction* a = MenuItem(name)) a->setEnabled(enabled);
  else if (QWidget* w = WindowControl(name)) w->setEnabled(enabled);
}

void SetShown(const char* name, bool shown) {
  if (QAction* a = MenuItem(name)) a->setVisible(shown);
  else if (QWidget* w = WindowControl(name)) w->setVisible(shown);
}

const char* const kLayerModeButtons[3] = {"SpeedButton74", "SpeedButton76", "SpeedButton75"};
const char* const kSubLayerModeButtons[3] = {"SpeedButton77", "SpeedButton79", "SpeedButton78"};

void SetSubLayerModeButton() {
  const uint8_t mode = CurrentLayerValid() ? gSubLayerDisplayMode[gCurrentLayer] : 0;
  if (mode <= 2) SetButtonDown(kSubLayerModeButtons[mode]);
}

// Clears the selection the way the layer commands do: grips or frame off first.
void ClearSelection() {
  if (gSingleObjectMode == 1) Host().HideVertexGrips();
  else Host().rahmenloeschen();
  SelectionChanged();
  gSelectionPresent = 0;
  gSingleObjectMode = 0;
}

QColor FromWindowsColour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Lengths the user enters as real lengths keep their real size when the
// effective scale changes. These are held in drawing units; the distance
// fields of the construction bars hold real lengths in the length unit and
// need nothing.
void KeepRealLengths(double oldScale, double newScale) {
  if (oldScale == newScale || newScale == 0.0) return;
  const double f = oldScale / newScale;
  gFilletRadius *= f;
  gChamferLength *= f;
  gParallelDistance *= f;
  gParallelPanelDistance *= f;
}

}  // namespace

bool FirstEntryOfRecord(int32_t i, bool restart) {
  // One flag per slot of each record pool, kept between walks so that a
  // large drawing is not met with fresh memory.
  static std::vector<uint8_t> seen[kRecordPoolCount];
  if (restart)
    for (std::vector<uint8_t>& flags : seen) flags.clear();
  const int pool = RecordPoolOf(gObjectKind[i]);
  const int32_t slot = gRecordIndex[i];
  if (pool < 0) return true;
  std::vector<uint8_t>& flags = seen[pool];
  if (flags.empty()) flags.assign(static_cast<std::size_t>(RecordPoolCapacity(pool)) + 1, 0);
  if (slot < 1 || static_cast<std::size_t>(slot) >= flags.size()) return true;
  uint8_t& flag = flags[static_cast<std::size_t>(slot)];
  const bool first = flag == 0;
  flag = 1;
  return first;
}

void KeepOneEntryPerRecord() {
  bool restart = true;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (gSelected[i] != 1) continue;
    if (!FirstEntryOfRecord(i, restart)) gSelected[i] = 0;
    restart = false;
  }
}

// ---------------------------------------------------------------------------
// Menu items

void CreateLayerMenuItems(QObject* owner) {
  for (int k = 1; k <= 64; ++k) {
    gLayerItems[k] = MakeItem(owner, k, true);
    gSubLayerItems[k] = MakeItem(owner, k, false);
  }
  QObject::connect(owner, &QObject::destroyed, [] {
    for (int k = 0; k <= 64; ++k) gLayerItems[k] = gSubLayerItems[k] = nullptr;
  });
}

QAction* LayerMenuItem(int k) {
  EnsureItems();
  return k >= 1 && k <= 64 ? gLayerItems[k] : nullptr;
}

QAction* SubLayerMenuItem(int k) {
  EnsureItems();
  return k >= 1 && k <= 64 ? gSubLayerItems[k] : nullptr;
}

void RebuildSubLayerMenuItems() {
  EnsureItems();
  const int L = CurrentLayerValid() ? gCurrentLayer : 1;
  for (int k = 1; k <= 64; ++k) {
    const std::string& name = gSubLayerNames[L][k];
    gSubLayerItems[k]->setText(QString::fromStdString(name));
    gSubLayerItems[k]->setVisible(!name.empty());
    gSubLayerItems[k]->setChecked(k == gCurrentSubLayer);
  }
}

void RefreshLayerMenuItems() {
  EnsureItems();
  for (int k = 1; k <= 64; ++k) {
    gLayerItems[k]->setText(QString::fromStdString(gLayerNames[k]));
    gLayerItems[k]->setVisible(!gLayerNames[k].empty());
    gLayerItems[k]->setChecked(k == gCurrentLayer);
  }
  RebuildSubLayerMenuItems();
}

double EffectiveLayerScale(int layer) {
  const double s = layer >= 1 && layer <= 64 ? gLayerScale[layer] : 0.0;
  return s == 0.0 ? gDrawingScale : s;
}

// ---------------------------------------------------------------------------
// Activation

void PlanteilaktivierenClick(int layer, bool skipRedraw) {
  if (!LayerNamed(layer)) return;
  EnsureItems();
  const auto T = static_cast<uint8_t>(layer);
  // Nothing goes into a protected layer while protection also refuses drawing.
  if (gProtectedNoDrawing && SomethingSelected() && gLayerProtected[T] != 0) {
    SelectionChanged();
    gSelectionPresent = 0;
    gSingleObjectMode = 0;
  }
  const bool asked = SomethingSelected();
  gLayerTransferMode = asked ? AskLayerTransfer() : 2;

  if (gLayerTransferMode == 3) {
    for (int k = 1; k <= 64; ++k) gLayerItems[k]->setChecked(k == gCurrentLayer);
    RefreshLayerCombo();
  } else {
    const uint8_t O = gCurrentLayer;
    const double oldScale = EffectiveLayerScale(O);
    const double realGridX = gGridSpacingX * oldScale;
    const double realGridY = gGridSpacingY * oldScale;
    if (O >= 1 && O <= 64) gActiveSubLayer[O] = gCurrentSubLayer;
    gCurrentLayer = T;
    for (int k = 1; k <= 64; ++k) gLayerItems[k]->setChecked(k == T);
    gCurrentSubLayer = gActiveSubLayer[T] == 0 ? 1 : gActiveSubLayer[T];
    gActiveSubLayer[T] = gCurrentSubLayer;
    RebuildSubLayerMenuItems();
    RefreshLayerCombo();
    RefreshSubLayerCombo();

    const bool duplicate = asked && gLayerActivationCopy;
    if (gLayerTransferMode <= 1) {
      // The whole transfer is one undo step.
      CopySelectionForUndo();
      if (duplicate) DuplicateSelection();
      if (gLayerActivationRescale) RescaleSelectionToLayerScale(EffectiveLayerScale(T));
      MoveSelectionToCurrentLayer(gLayerTransferMode);
      // A transfer by name may have made sub-layers on the new layer.
      RebuildSubLayerMenuItems();
      gDrawingChanged = 1;
    }
    RefreshSubLayerCombo();
    const double newScale = EffectiveLayerScale(T);
    if (!duplicate) ClearSelection();
    gPartialRedraw = 0;
    if (gGridFixedSize == 0 && newScale != 0.0) {
      gGridSpacingX = realGridX / newScale;
      gGridSpacingY = realGridY / newScale;
    }
    // The walls of the layer left and of the layer taken are merged now;
    // what other layers were waiting for stays for the next full redraw.
    RecalculateWallsOfLayers(O, T);
    if (!gImportRunning && (!skipRedraw || gGreyInactiveLayers)) FullRedraw();
    KeepRealLengths(oldScale, newScale);
  }
  fixstatus();
  SetSubLayerModeButton();
}

void folieaktivierenClick(int subLayer) {
  if (!CurrentLayerValid() || subLayer < 1 || subLayer > 64) return;
  if (gSubLayerNames[gCurrentLayer][subLayer].empty()) return;
  EnsureItems();
  gCurrentSubLayer = static_cast<uint8_t>(subLayer);
  for (int k = 1; k <= 64; ++k) gSubLayerItems[k]->setChecked(k == subLayer);
  gActiveSubLayer[gCurrentLayer] = gCurrentSubLayer;
  RefreshSubLayerCombo();
  if (SomethingSelected()) {
    const auto answer = platform::ShowMessage(platform::MsgType::Confirmation,
                                              gMsgAskMoveToSubLayer, platform::MsgButtons::YesNo);
    if (answer == platform::MsgResult::Yes) {
      CopySelectionForUndo();
      gUndoCopyMade = 1;
      ApplySubLayerToSelection();
      gUndoCopyMade = 0;
    } else {
      ClearSelection();
    }
  }
  if (!gImportRunning) FullRedraw();
  fixstatus();
}

void NchsterPlanteil1Click() {
  if (gCurrentLayer < 64 && LayerNamed(gCurrentLayer + 1)) LayerMenuItem(gCurrentLayer + 1)->trigger();
}

void VorherigerPlanteil1Click() {
  if (gCurrentLayer > 1 && LayerNamed(gCurrentLayer - 1)) LayerMenuItem(gCurrentLayer - 1)->trigger();
}

// ---------------------------------------------------------------------------
// Display modes and protection

void SetLayerDisplayButtons() {
  if (gLayerDisplayMode <= 2) SetButtonDown(kLayerModeButtons[gLayerDisplayMode]);
  SetSubLayerModeButton();
}

void ShowLayerAndSheetTables() {
  RefreshLayerMenuItems();
  RefreshLayerCombo();
  RefreshSubLayerCombo();
  RefreshSheetMenuItems();
  SetLayerDisplayButtons();
  fixstatus();
}

// The display modes and the protections are kept in the drawing file: a
// switch that changes one changes the drawing.
void SetLayerDisplayMode(uint8_t mode) {
  if (mode > 2) return;
  if (gLayerDisplayMode != mode) gDrawingChanged = 1;
  gLayerDisplayMode = mode;
  SetButtonDown(kLayerModeButtons[mode]);
  FullRedraw();
}

void SetSubLayerDisplayMode(uint8_t mode) {
  if (mode > 2 || !CurrentLayerValid()) return;
  if (gSubLayerDisplayMode[gCurrentLayer] != mode) gDrawingChanged = 1;
  gSubLayerDisplayMode[gCurrentLayer] = mode;
  SetButtonDown(kSubLayerModeButtons[mode]);
  FullRedraw();
}

void Sichtbarkeitwechseln2Click() { SetLayerDisplayMode(static_cast<uint8_t>((gLayerDisplayMode + 1) % 3)); }

void Sichtbarkeitwechseln1Click() {
  if (!CurrentLayerValid()) return;
  SetSubLayerDisplayMode(static_cast<uint8_t>((gSubLayerDisplayMode[gCurrentLayer] + 1) % 3));
}

void AllesichtbarClick() {
  gShowAllLayers = gShowAllLayers ? 0 : 1;
  if (QAction* item = MenuItem("Allesichtbar")) {
    item->setCheckable(true);
    item->setChecked(gShowAllLayers == 1);
  }
  SetEnabled("SichtbarePlanteile1", gShowAllLayers == 0);
  SetEnabled("SichtbareFolien1", gShowAllLayers == 0);
  FullRedraw();
}

namespace {

// After the current layer or sub-layer became protected, nothing of it may
// stay selected or in the hands of a tool.
void DropSelectionOnProtection() {
  if (!SomethingSelected() && gInputPointGripsShown == 0) return;
  Host().clr();
  ClearSelection();
  FullRedraw();
}

}  // namespace

void AktuelleEbeneschtzen1Click() {
  if (!CurrentLayerValid()) return;
  uint8_t& flag = gLayerProtected[gCurrentLayer];
  flag = flag ? 0 : 1;
  gDrawingChanged = 1;
  if (flag) DropSelectionOnProtection();
  RefreshLayerCombo();
  // The sub-layers of a protected layer show orange.
  RefreshSubLayerCombo();
  fixstatus();
}

void AktuelleUnterebeneschtzen1Click() {
  if (!CurrentLayerValid() || gCurrentSubLayer < 1 || gCurrentSubLayer > 64) return;
  uint8_t& flag = gSubLayerProtected[gCurrentLayer][gCurrentSubLayer];
  flag = flag ? 0 : 1;
  gDrawingChanged = 1;
  if (flag) DropSelectionOnProtection();
  RefreshSubLayerCombo();
  fixstatus();
}

// ---------------------------------------------------------------------------
// Enabling and the sub-layer controls

namespace {

// The selection commands "Aktive &Ebene" and "A&ktive Unterebene".
constexpr const char* kSelectActiveLayer = "AktiverPlanteil1";
constexpr const char* kSelectActiveSubLayer = "AktiveEbene2";

const char* const kSubLayerControls[] = {
    "Aktivieren1",  "SichtbareFolien1",      "AktuelleFolielschen1",  "N52",
    "AktuelleFoliebearbeiten1", "AktuelleFoliespeichern1", "Unterebenensortieren1",
    kSelectActiveSubLayer, "SpeedButton49", "SpeedButton50", "SpeedButton51",
    "SpeedButton77", "SpeedButton78", "SpeedButton79"};

}  // namespace

void fixstatus() {
  const bool layerProtected = CurrentLayerValid() && gLayerProtected[gCurrentLayer] != 0;
  const bool subLayerProtected = CurrentLayerValid() && gCurrentSubLayer >= 1 &&
                                 gCurrentSubLayer <= 64 &&
                                 gSubLayerProtected[gCurrentLayer][gCurrentSubLayer] != 0;
  for (const char* name : {"AktuellenPlanteilverschieben1", kSelectActiveLayer, "SpeedButton46",
                           "SpeedButton47"})
    SetEnabled(name, !layerProtected);
  const bool subLayer = !layerProtected && !subLayerProtected;
  for (const char* name : {"SpeedButton49", "SpeedButton50", "SpeedButton51", "AktuelleFolielschen1",
                           "N52", kSelectActiveSubLayer})
    SetEnabled(name, subLayer);
}

// The scale display Panel1 stands in the status line, whose layout places
// it: the sub-layer controls leave it where it is.
void unterebenen_aus() {
  if (QWidget* box = WindowControl("ComboBox8")) box->setVisible(false);
  for (const char* name : kSubLayerControls) SetShown(name, false);
  SetShown("NeueFolie1", true);
}

void unterebenen_ein() {
  if (QWidget* box = WindowControl("ComboBox8")) {
    if (QWidget* anchor = WindowControl("SpeedButton48"))
      box->move(anchor->x() + anchor->width() + 8, box->y());
    box->setVisible(true);
  }
  for (const char* name : kSubLayerControls) SetShown(name, true);
}

// ---------------------------------------------------------------------------
// Combo boxes

std::string LayerComboText(int layer) {
  if (layer < 1 || layer > 64) return {};
  std::string text = gLayerNames[layer];
  const double scale = gLayerScale[layer];
  if (scale != 0.0 && scale != gDrawingScale)
    text += "   [M 1:" + platform::FloatToText(scale) + "]";
  return text;
}

int32_t LayerComboColour(int layer) {
  return layer >= 1 && layer <= 64 && gLayerProtected[layer] != 0 ? 255 : 0;
}

int32_t SubLayerComboColour(int subLayer) {
  if (!CurrentLayerValid() || subLayer < 1 || subLayer > 64) return 0;
  if (gSubLayerProtected[gCurrentLayer][subLayer] != 0) return 255;
  if (gLayerProtected[gCurrentLayer] != 0) return 0x0080FF;  // orange: red 255, green 128
  return 0;
}

namespace {

// The closed box shows its current entry in the palette's text colour, not
// in the entry's own: it takes the entry's colour, so that a protected
// current layer shows red there too.
void ShowCurrentEntryColour(QComboBox& box, int32_t colour) {
  QPalette palette = box.palette();
  palette.setColor(QPalette::ButtonText, FromWindowsColour(colour));
  palette.setColor(QPalette::Text, FromWindowsColour(colour));
  box.setPalette(palette);
}

}  // namespace

void FillLayerCombo(QComboBox& box) {
  const QSignalBlocker block(&box);
  box.clear();
  for (int k = 1; k <= 64 && LayerNamed(k); ++k) {
    box.addItem(QString::fromStdString(LayerComboText(k)));
    box.setItemData(box.count() - 1, FromWindowsColour(LayerComboColour(k)), Qt::ForegroundRole);
  }
  box.setCurrentIndex(gCurrentLayer - 1 < box.count() ? gCurrentLayer - 1 : -1);
  ShowCurrentEntryColour(box, LayerComboColour(gCurrentLayer));
}

void FillSubLayerCombo(QComboBox& box) {
  const QSignalBlocker block(&box);
  box.clear();
  if (!CurrentLayerValid()) return;
  for (int k = 1; k <= 64 && !gSubLayerNames[gCurrentLayer][k].empty(); ++k) {
    box.addItem(QString::fromStdString(gSubLayerNames[gCurrentLayer][k]));
    box.setItemData(box.count() - 1, FromWindowsColour(SubLayerComboColour(k)), Qt::ForegroundRole);
  }
  box.setCurrentIndex(gCurrentSubLayer - 1 < box.count() ? gCurrentSubLayer - 1 : -1);
  ShowCurrentEntryColour(box, SubLayerComboColour(gCurrentSubLayer));
}

namespace {

// The title-block variables of the layer follow the current layer and
// sub-layer: the numbers, and with the layer box also the file name, the
// layer's name and its scale, so that a text's box is measured with the
// values it shows.
void WriteLayerNumbersToTitleBlock() {
  if (gCurrentLayer < 1) return;
  gTitleBlockTable[kRowLayerNumber][1] = std::to_string(gCurrentLayer);
  gTitleBlockTable[kRowSubLayerNumber][1] = std::to_string(gCurrentSubLayer);
}

void WriteLayerValuesToTitleBlock() {
  if (gCurrentLayer < 1) return;
  for (int row : {kRowFileName, kRowLayerName, kRowScale}) gTitleBlockTable[row][1] = TitleBlockValue(row);
  WriteLayerNumbersToTitleBlock();
}

}  // namespace

void RefreshLayerCombo() {
  if (auto* box = qobject_cast<QComboBox*>(WindowControl("ComboBox5"))) FillLayerCombo(*box);
  WriteLayerValuesToTitleBlock();
  if (auto* label = qobject_cast<QLabel*>(WindowControl("Panel1")))
    label->setText(QString::fromStdString("M 1:" + platform::FloatToText(EffectiveLayerScale(gCurrentLayer))));
}

void RefreshSubLayerCombo() {
  if (auto* box = qobject_cast<QComboBox*>(WindowControl("ComboBox8"))) FillSubLayerCombo(*box);
  if (CurrentLayerValid() && !gSubLayerNames[gCurrentLayer][2].empty()) unterebenen_ein();
  else unterebenen_aus();
  WriteLayerNumbersToTitleBlock();
}

void ComboBox5Change(int position) {
  if (QAction* item = LayerMenuItem(position + 1)) item->trigger();
}

void ComboBox8Change(int position) {
  if (QAction* item = SubLayerMenuItem(position + 1)) item->trigger();
}

// ---------------------------------------------------------------------------
// Rescaling a layer

void RescaleLayerObjects(uint8_t layer, double oldScale, double newScale) {
  if (layer < 1 || layer > 64 || oldScale == newScale || oldScale == 0.0 || newScale == 0.0) return;
  // Every entry of the layer, hidden undo copies too: otherwise an undo of an
  // earlier step would bring back an object at the old size. Each record is
  // taken once, also when entries share it.
  SaveSelection();
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i) gSelected[i] = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (gObjectKind[i] != kKindGroupEnd && GetLayer(i) == layer) gSelected[i] = 1;
  KeepOneEntryPerRecord();
  const uint8_t savedMoveLayer = gMoveLayerMode;
  const uint8_t savedGuides = gGuideMovable;
  const uint8_t savedRescale = gRescalingForScaleChange;
  gMoveLayerMode = 0;
  gGuideMovable = 1;
  gRescalingForScaleChange = 1;
  MoveSelection(-gUserOriginX, -gUserOriginY);
  ScaleSelection(oldScale / newScale, oldScale / newScale);
  MoveSelection(gUserOriginX, gUserOriginY);
  gRescalingForScaleChange = savedRescale;
  gGuideMovable = savedGuides;
  gMoveLayerMode = savedMoveLayer;
  RestoreSelection();
  gDrawingChanged = 1;
}

void ResetLayerCommandState() {
  gLayerTransferMode = 2;
  gListChoice = 0;
}
