// The main window's timers: the status refresh (undo and redo counters,
// paste, layer commands, the select-by-kind menus), the ready flag, the
// symbol-information buttons, and the autosave that the tool arming calls.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstring>

#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "commands/clipboard.h"
#include "commands/editcommands.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/optionpanels.h"
#include "mainwindow/settingspass.h"
#include "mainwindow/statusrefresh.h"
#include "platform/system.h"
#include "render/renderer.h"
#include "settings/settingsfile.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/drawingmodes.h"
#include "state/files.h"
#include "state/folders.h"
#include "state/layers.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"

// ---------------------------------------------------------------------------
// Kinds present

namespace {

// Everything the kind scan's answer depends on. Edits of the drawing go
// through undo steps (gUndoStepsBegun) or change the object count; the rest
// is the display state that decides which objects are drawn.
struct TScanKey {
  int32_t objectCount = -1, objectTotal = -1;
  uint32_t undoStepsBegun = 0;
  int8_t undoStep = 0, redoTop = 0;
  uint8_t switches[16] = {};
  uint8_t layerDisplayMode = 0, currentLayer = 0, currentSubLayer = 0, selectionPresent = 0;
  uint8_t layerShown[65] = {};
  uint8_t subLayerDisplayMode[65] = {};
  uint8_t subLayerShown[65][65] = {};

  static TScanKey Now() {
    TScanKey k;
    k.objectCount = gObjectCount;
    k.objectTotal = gObjectTotal;
    k.undoStepsBegun = gUndoStepsBegun;
    k.undoStep = gCurrentUndoStep;
    k.redoTop = gRedoTop;
    const uint8_t switches[16] = {gShowDimensions, gShowBitmaps,  gShowFills,    gShowConstructionLines,
                                  gShowLines,      gShowHatches,  gShowSymbols,  gShowTexts,
                                  gShowTextures,   gShowGradients, gShowCurves,  gShowAllLayers,
                                  gShowTransparency, gOutlineHiddenHatches, gConstructionLinesOnLayers,
                                  gShowPenWidthsAndColours};
    std::memcpy(k.switches, switches, sizeof switches);
    k.layerDisplayMode = gLayerDisplayMode;
    k.currentLayer = gCurrentLayer;
    k.currentSubLayer = gCurrentSubLayer;
    k.selectionPresent = gSelectionPresent;
    std::memcpy(k.layerShown, gLayerShown, sizeof k.layerShown);
    std::memcpy(k.subLayerDisplayMode, gSubLayerDisplayMode, sizeof k.subLayerDisplayMode);
    std::memcpy(k.subLayerShown, gSubLayerShown, sizeof k.subLayerShown);
    return k;
  }
  bool operator==(const TScanKey& o) const {
    return objectCount == o.objectCount && objectTotal == o.objectTotal &&
           undoStepsBegun == o.undoStepsBegun && undoStep == o.undoStep && redoTop == o.redoTop &&
           std::memcmp(switches, o.switches, sizeof switches) == 0 &&
           layerDisplayMode == o.layerDisplayMode && currentLayer == o.currentLayer &&
           currentSubLayer == o.currentSubLayer && selectionPresent == o.selectionPresent &&
           std::memcmp(layerShown, o.layerShown, sizeof layerShown) == 0 &&
           std::memcmp(subLayerDisplayMode, o.subLayerDisplayMode, sizeof subLayerDisplayMode) == 0 &&
           std::memcmp(subLayerShown, o.subLayerShown, sizeof subLayerShown) == 0;
  }
};

struct TKindCache {
  bool valid = false;
  TScanKey key;
  TKindsPresent kinds;
  int64_t scans = 0;
};

TKindCache& Cache() {
  static TKindCache cache;
  return cache;
}

bool IsGuideStyle(int16_t style) { return style >= 50 && style <= 70; }

TKindsPresent ScanKinds() {
  TKindsPresent k;
  // The draw test counts group nesting across calls: the scan starts outside
  // every group and leaves the renderer's count as it found it.
  const int32_t depth = gRenderGroupDepth;
  const bool groupShown = gRenderGroupShown;
  gRenderGroupDepth = 0;
  gRenderGroupShown = true;
  std::vector<int32_t> shown;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    uint8_t layer = 0;
    if (!ShouldDrawObject(i, nullptr, layer)) continue;
    shown.push_back(i);
    const TObjectKind kind = GetObjectKind(i);
    const int16_t style = GetLineStyle(i);
    switch (kind) {
      case kKindLine: (IsGuideStyle(style) ? k.guideLines : k.lines) = true; break;
      case kKindArc:
        if (IsGuideStyle(style)) k.guideLines = true;
        else k.circles = true;
        break;
      case kKindBezier:
      case kKindSpline: k.curves = true; break;
      case kKindGradient: k.gradients = true; break;
      case kKindDimension: k.dimensions = true; break;
      case kKindRaster: k.bitmaps = true; break;
      case kKindFlowText: k.texts = true; break;
      case kKindMetafile: k.metafiles = true; break;
      case kKindFill: k.fills = true; break;
      case kKindGroupBegin: {
        const std::string name = GetGroupName(i);
        if (name == "Fenster") k.windows = true;
        else if (name == "Tür") k.doors = true;
        else if (name == "Mauerlinien") k.walls = true;
        break;
      }
      default: break;
    }
    if (kind >= 2 && kind <= 5 && style < 0) {
      std::string hatch;
      GetHatchName(i, hatch);
      (hatch.empty() ? k.areas : k.hatches) = true;
      int16_t texture = 0, rotation = 0;
      uint8_t size = 0;
      GetTexture(i, texture, size, rotation);
      if (texture != 0) k.textures = true;
    }
  }
  gRenderGroupDepth = 0;
  gRenderGroupShown = true;
  // The transparency test walks the objects the same draw test lets through.
  size_t next = 0;
  UpdateTransparencyNeeded([&shown, &next](int32_t i) {
    while (next < shown.size() && shown[next] < i) ++next;
    return next < shown.size() && shown[next] == i;
  });
  k.transparency = gTransparencyNeeded == 1;
  gRenderGroupDepth = depth;
  gRenderGroupShown = groupShown;
  return k;
}

}  // namespace

const TKindsPresent& KindsPresent() {
  TKindCache& c = Cache();
  TScanKey key = TScanKey::Now();
  if (!c.valid || !(key == c.key)) {
    c.kinds = ScanKinds();
    c.key = key;
    c.valid = true;
    ++c.scans;
  }
  return c.kinds;
}

void ForgetKindsPresent() { Cache().valid = false; }
int64_t KindScanCount() { return Cache().scans; }

// ---------------------------------------------------------------------------
// Timers

namespace {

void SetEnabledIfDiffers(QAction* a, bool enabled) {
  if (a && a->isEnabled() != enabled) a->setEnabled(enabled);
}

// The help topic of the undo depth slider: the undo topic.
constexpr int kUndoDepthHelp = 10201;

// A left click on the undo or redo counter.
class TUndoCounterClicks : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // In context-help mode the counters show the page of undo and redo,
      // as the buttons beside them do, and drop nothing.
      if (IsContextHelpMode())
        ShowHelpTopic(watched->objectName() == "Panel_redoanzeige" ? 10202 : 10201);
      else
        CompactUndoCommand();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The undo-depth slider names the depth of the position under the pointer:
// the most undo steps at the top, the fewest at the bottom.
class TUndoDepthHints : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* slider = qobject_cast<QSlider*>(watched);
    if (event->type() != QEvent::ToolTip || !slider) return QObject::eventFilter(watched, event);
    static const char* const hints[3] = {"Viele mögliche Undoschritte", "mehr mögliche Undoschritte",
                                         "wenige mögliche Undoschritte"};
    const auto* help = static_cast<QHelpEvent*>(event);
    const int third = std::clamp(help->pos().y() * 3 / std::max(slider->height(), 1), 0, 2);
    QToolTip::showText(help->globalPos(), QString::fromUtf8(hints[third]), slider);
    return true;
  }
};

}  // namespace

void TFenster::BuildTimers() {
  auto make = [this](QTimer*& t, const char* name, int interval) {
    t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(interval);
  };
  make(Timer3, "Timer3", 1000);
  make(Timer8, "Timer8", 100);
  connect(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
  connect(Timer8, &QTimer::timeout, this, [this] { Timer8Timer(); });
  connect(Timer6, &QTimer::timeout, this, [this] { Timer6Timer(); });
  Timer3->start();
  Timer8->start();
  Timer6->start();

  // The undo and redo counters of the status line; a click on either offers
  // to drop the older undo steps. Beside them the slider of the undo depth.
  if (auto* statusLayout = qobject_cast<QHBoxLayout*>(statusanzeige->layout())) {
    auto* counterClicks = new TUndoCounterClicks(this);
    for (const char* name : {"Panel_undoanzeige", "Panel_redoanzeige"}) {
      auto* label = new QLabel(statusanzeige);
      label->setObjectName(name);
      label->setMinimumWidth(24);
      label->setAlignment(Qt::AlignCenter);
      label->setToolTip(QString::fromUtf8(name[6] == 'u' ? "Verfügbare Undoschritte" : "Verfügbare Redoschritte"));
      label->installEventFilter(counterClicks);
      controls_[name] = label;
      statusLayout->addWidget(label);
    }
    auto* depth = new QSlider(Qt::Vertical, statusanzeige);
    depth->setObjectName("TrackBar2");
    depth->setRange(1, 3);
    depth->setPageStep(1);
    depth->setInvertedAppearance(true);  // position 1, the most steps, at the top
    depth->setValue(1);
    depth->setProperty("Tag", kUndoDepthHelp);
    depth->setToolTip(QStringLiteral("Undospeichereinstellung"));
    depth->setFixedSize(16, kStatusHeight - 4);
    depth->installEventFilter(new TUndoDepthHints(depth));
    controls_["TrackBar2"] = depth;
    statusLayout->addWidget(depth);
    connect(depth, &QSlider::valueChanged, this, [depth](int position) {
      gHelpContext = kUndoDepthHelp;
      if (IsContextHelpMode()) {
        // Help changes nothing: the slider goes back to the depth in force.
        const QSignalBlocker quiet(depth);
        depth->setValue(UndoDepthPosition());
        ShowHelpTopic(kUndoDepthHelp);
        return;
      }
      SetUndoDepthCommand(position);
    });
  }
}

void TFenster::Timer3Timer() {
  auto* list = qobject_cast<QListWidget*>(Control("Symbollistbox"));
  const bool chosen = list && list->currentRow() >= 0 && !list->selectedItems().isEmpty();
  for (const char* name : {"Button1", "SpeedButton60"})
    if (QWidget* b = Control(name)) b->setEnabled(chosen);
}

void TFenster::Timer8Timer() {
  if (gAppReady == 0 && QApplication::activeWindow() == this) gAppReady = 1;
}

void TFenster::Timer6Timer() {
  gStatusRefreshed = 0;
  if (gFileTransferActive) return;

  // Undo and redo counters.
  if (auto* undo = qobject_cast<QLabel*>(Control("Panel_undoanzeige")))
    undo->setText(QString::number(UndoStepsAvailable()));
  if (auto* redo = qobject_cast<QLabel*>(Control("Panel_redoanzeige")))
    redo->setText(QString::number(RedoStepsAvailable()));
  Timer6->stop();

  // The filing margin is offered for a small landscape sheet with its border.
  if (QAction* margin = Action("Heftrand")) {
    const bool show = gSheetWidth < 300 && gSheetHeight < gSheetWidth && gSheetBorderShown == 1;
    if (margin->isVisible() != show) margin->setVisible(show);
  }

  // Paste: a bitmap, a picture or one of the program's own formats.
  {
    bool paste = false;
    if (const QMimeData* clip = QGuiApplication::clipboard()->mimeData()) {
      paste = clip->hasImage();
      for (const std::string& format : {std::string(kKrcMimeType), std::string(kVizMimeType),
                                        std::string("image/svg+xml"), std::string("image/x-wmf")})
        if (!format.empty() && clip->hasFormat(QString::fromStdString(format))) paste = true;
    }
    SetCommandEnabled(Action("Einfgen1"), paste);
    SetEnabledIfDiffers(Action("Einfgen4"), paste);
    SetCommandEnabled(Button("ToolButton140"), paste);
  }

  // Deleting the current layer needs a second one; the sub-layer a second
  // layer or sub-layer; neither may be protected.
  {
    const bool layers = !gLayerNames[2].empty();
    const bool layerFree = gLayerProtected[gCurrentLayer] == 0;
    const bool subFree = gSubLayerProtected[gCurrentLayer][gCurrentSubLayer] == 0;
    const bool deleteLayer = layers && layerFree;
    const bool deleteSub = (layers || !gSubLayerNames[gCurrentLayer][2].empty()) && subFree;
    SetEnabledIfDiffers(Action("AktuellenPlanteillschen1"), deleteLayer);
    SetEnabledIfDiffers(Action("AktuelleFolielschen1"), deleteSub);
    if (QWidget* b = Control("SpeedButton48")) b->setEnabled(deleteLayer);
    if (QWidget* b = Control("SpeedButton51")) b->setEnabled(deleteSub);
  }
  // The protection of the current layer has the last word: nothing of a
  // protected layer's sub-layers is deleted or moved.
  fixstatus();

  // The select-by-kind menus and the transparency items.
  const TKindsPresent& k = KindsPresent();
  for (const char* name : {"Transparenzen1", "Transparenzen2", "Transparenzen3"})
    SetEnabledIfDiffers(Action(name), k.transparency);
  struct TKindItems {
    bool present;
    const char* names[4];
  };
  const TKindItems groups[] = {
      {k.textures, {"Texturen2", "Texturen3", "Texturen4"}},
      {k.walls, {"Wnde1"}},
      {k.doors, {"Tren1"}},
      {k.windows, {"Fenster1"}},
      {k.bitmaps, {"Bitmaps2", "Bitmaps3", "Bitmaps4"}},
      {k.fills, {"Fllungen1", "Fllungen2", "Fllungen3"}},
      {k.areas, {"Flchen2", "Flchen3", "Flchen4"}},
      {k.dimensions, {"Vermaungen1", "Vermaungen2", "Bemaungen1"}},
      {k.metafiles, {"Metafiles1", "Metafiles2", "Metafiles3"}},
      {k.gradients, {"Verlufe1", "Verlufe2", "Verlufe3"}},
      {k.hatches, {"Schraffuren2", "Schraffuren3", "Schraffuren4"}},
      {k.texts, {"Beschriftungen2", "Beschriftungen3", "Texte1"}},
      {k.guideLines, {"Hilfslinien3", "Hilfslinien4", "Hilfslinien1"}},
      {k.lines, {"Linien2", "Linien3", "Linien4", "DoppeltenLinien1"}},
      {k.circles,
       {"KreiseEllipsen2", "KreiseEllipsen1", "KreiseEllipsen3", "DoppeltenKreiseEllipsen1"}},
      {k.curves, {"SplinesBezerkurven1", "SplinesBezierkurven1", "SplinesBezerkurven2"}}};
  for (const TKindItems& g : groups) {
    QAction* first = Action(g.names[0]);
    if (!first || first->isEnabled() == g.present) continue;
    for (const char* name : g.names)
      if (name)
        if (QAction* a = Action(name)) a->setEnabled(g.present);
  }

  // The colour fields of the area tools follow the palette's last choice
  // while a selection or a single object is picked.
  static constexpr int kAreaModes[] = {9, 16, 17, 18, 19, 21, 30, 31, 34, 35, 37, 38};
  if (std::find(std::begin(kAreaModes), std::end(kAreaModes), gDrawingMode) !=
      std::end(kAreaModes)) {
    const bool picked = gSelectionPresent == 1 || gSingleObjectMode == 1;
    for (const auto& [name, chosen] : {std::pair{"Primaerfarbe", gLineColourPanelShown == 1},
                                        std::pair{"Sekundaerfarbe", gFillColourPanelShown == 1}})
      if (QWidget* field = Control(name)) field->setVisible(!picked || chosen);
  }

  Timer6->start();
  gStatusRefreshed = 1;
}

// ---------------------------------------------------------------------------
// Autosave: run by the tool arming once the tool waits for its first point.

void TFenster::autosave() {
  if (gAutosaveOn != 1) return;
  // The tick count is monotonic; the difference is taken as an amount.
  const int64_t now = platform::TickCount();
  if (std::llabs(now - gLastAutosaveTime) <= gAutosaveInterval) return;
  if (gDrawingChanged != 1 || gExpectPoint1 != 1 || gDragging != 0) return;
  gBusy = 1;
  gAutosaveRunning = 1;
  const uint8_t changed = gDrawingChanged;
  // Never a dialog: a drawing without a name is autosaved under one of its own.
  setEnabled(false);
  // Should the program end without its close query (a crash, a lost
  // display), the next start offers the copy.
  if (Sichern1Click(this)) SaveKeptDrawing(gLastAutosaveFile, gSaveDialogFileName);
  setEnabled(true);
  // An autosave copy is no save of the drawing: it still counts as changed.
  gDrawingChanged = changed;
  gBusy = 0;
  ebenenanzeige();
  gAutosaveRunning = 0;
  gLastAutosaveTime = platform::TickCount();
}
