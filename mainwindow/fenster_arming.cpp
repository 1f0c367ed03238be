// Putting the interaction into a known state: arming the tool of the current
// drawing mode, clearing whatever tool is current, releasing the cursor and
// aborting a running input, returning to the selection tool and switching
// every tool off.
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <algorithm>

#include "annotation/texttool.h"
#include "kernel/viewcoords.h"
#include "state/commands.h"
#include "state/editing.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "mainwindow/attributecontrols.h"
#include "state/attributes.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "mainwindow/tooldispatch.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "settings/spinfield.h"
#include "state/display.h"
#include "state/drawingmodes.h"
#include "tools/areatool.h"
#include "tools/constructiontool.h"
#include "tools/linetool.h"

namespace {

// A control of the main window is shown for the modes named, hidden otherwise.
void ShowFor(TFenster& w, const char* name, bool shown) {
  if (QWidget* c = w.Control(name)) c->setVisible(shown);
}

bool IsShown(TFenster& w, const char* name) {
  QWidget* c = w.Control(name);
  return c && !c->isHidden();
}

// Step 10 of the arming: the option controls of the mode.
void ShowOptionControls(TFenster& w, int mode) {
  for (const char* name : {"CheckBox17", "CheckBox26", "FSpinEdit21", "Label72"})
    ShowFor(w, name, mode == kModeMeasureArea);

  const bool lineEnds = (mode == kModeLine || mode == kModeLineOrthogonal) && gMultiLine == 0;
  for (const char* name : {"ComboBox27", "ComboBox28", "TrackBar5"}) ShowFor(w, name, lineEnds);
  if (lineEnds) {
    auto* start = qobject_cast<QComboBox*>(w.Control("ComboBox27"));
    auto* end = qobject_cast<QComboBox*>(w.Control("ComboBox28"));
    auto* size = qobject_cast<QSlider*>(w.Control("TrackBar5"));
    const uint8_t offset = MarkerSizeOffset(size ? size->value() : 0);
    gCurrentLineStart = static_cast<uint8_t>(std::max(0, start ? start->currentIndex() : 0) + offset);
    gCurrentLineEnd = static_cast<uint8_t>(std::max(0, end ? end->currentIndex() : 0) + offset);
  } else {
    gCurrentLineStart = 0;
    gCurrentLineEnd = 0;
  }

  const bool levelMark = mode == kModeLevelFinished || mode == kModeLevelShell;
  for (const char* name : {"CheckBox20", "CheckBox21", "CheckBox22", "FSpinEdit20", "Label68"})
    ShowFor(w, name, levelMark);
  if (auto* unit = levelMark ? qobject_cast<QLabel*>(w.Control("Label68")) : nullptr)
    unit->setText(QString::fromStdString(gUnitName));
  ShowFor(w, "winkelpanel", mode == kModeGuideAngle);
  ShowFor(w, "Winkelpanel2", mode == kModeAngle);
  // The angle construction takes its angle from the field as it stands now,
  // also when the user typed it and went straight to the tool's button.
  // A text that is no number yet (a lone minus) leaves the angle as it was.
  double typed = 0;
  if (auto* angle = qobject_cast<TFSpinEdit*>(w.Control("FSpinEdit6"));
      angle && mode == kModeAngle &&
      platform::TryStrToFloatPointOrComma(angle->text().toStdString(), typed))
    gConstructionAngle = std::clamp(typed, -360.0, 360.0);
  ShowFor(w, "Teilerpanel", mode == kModeGuideCentre);
  ShowFor(w, "Anzahlpanel", mode == kModeGuideCentre);
  ShowFor(w, "Teilerpanel2", mode == kModeCentreLines);
  ShowFor(w, "Anzahlpanel2", mode == kModeCentreLines);
  ShowFor(w, "Abstandpanel",
          mode == kModeGuideParallelAtDistance || mode == kModeGuideConcentricAtDistance);
  ShowFor(w, "Abstandpanel2", mode == kModeParallelAtDistance || mode == kModeConcentricAtDistance);
  ShowFor(w, "fasenpanel", mode == kModeChamfer);
  ShowFor(w, "Abrundenpanel", mode == kModeFillet);
  ShowFor(w, "CheckBox15", mode == kModeFillet || mode == kModeChamfer);
  ShowFor(w, "teilerpanel3", mode == kModeDivideLine);
  ShowFor(w, "ComboBox10",
          mode == kModeFillet || mode == kModeChamfer || mode == kModeEditLinePiece ||
              mode == kModeEditArcPiece);
  ShowFor(w, "RadioButton7", mode == kModeEditLinePiece || mode == kModeEditArcPiece);
  ShowFor(w, "RadioButton8", mode == kModeEditLinePiece || mode == kModeEditArcPiece);
}

// Step 11: a group's objects that are hidden are shown again when its tool is armed.
void ShowHiddenObjectsOfTool(TFenster& w, int mode) {
  auto show = [&w](uint8_t& sw, const char* button) {
    if (sw) return;
    sw = 1;
    if (TToolButton* b = w.Button(button)) b->setChecked(true);
    w.Figurzeichnen();
  };
  if (mode == gLastGuideLineTool) show(gShowConstructionLines, "ToolButton12");
  if (mode == gLastGradientTool) show(gShowGradients, "ToolButton152");
  if (mode == gLastTextTool) show(gShowTexts, "ToolButton16");
  if (mode == gLastMeasureTool) show(gShowDimensions, "ToolButton17");
  if (mode == gLastImageTool) show(gShowBitmaps, "ToolButton18");
  if (mode == gLastAreaTool) {
    if (gFillMode == 1 || gFillMode == 4) show(gShowFills, "ToolButton14");
    if (gFillMode == 2 || gFillMode == 3) show(gShowHatches, "ToolButton15");
  }
}

// Step 13: the line-style boxes of the modify bar follow its pen box.
void ModifyBarStyleBoxes(TFenster& w) {
  if (IsShown(w, "ComboBox10")) {
    ShowFor(w, "SpeedButton68", true);
    ShowFor(w, "SpeedButton69", true);
    TToolButton* own = w.Button("SpeedButton68");
    const bool ownStyles = !own || own->isChecked();
    ShowFor(w, "ComboBox11", ownStyles);
    ShowFor(w, "ComboBox25", !ownStyles);
  } else {
    for (const char* name : {"ComboBox11", "ComboBox25", "SpeedButton68", "SpeedButton69"})
      ShowFor(w, name, false);
  }
}

}  // namespace

void TFenster::startparameter() {
  gMoveLayerMode = 0;
  const int mode = gDrawingMode;
  try {
    if (gSingleObjectMode == 1 && !gArmingZoomTool && !gArmingOriginTool && mode != kModeSelect &&
        mode != kModeRotateParallel && mode != kModeMirror && mode != kModeMirrorCopy &&
        mode != gLastOriginTool && !(mode == kModeFenceSelect && gExtendPolygonSelection)) {
      // The vertex grips of the single object go; the area they covered is redrawn.
      gInputPointGripsShown = 0;
      ComputeCurrentObjectExtents();
      SetRedrawRectToSelection();
      gPartialRedraw = 1;
      SelectionChanged();
      Figurzeichnen();
    }
    if (mode != kModeMirror && mode != kModeMirrorCopy && mode != kModeRotateParallel) {
      clr();
      toolboxcursor();
    }
    gExpectPoint1 = 1;
    gCrosshairX = -1;
    gCrosshairY = -1;
    // The tool previews draw in XOR with a clear brush and a 1-pixel pen.
    {
      platform::Canvas& canvas = PaintBoxCanvas();
      canvas.SetPenMode(platform::PenMode::Xor);
      canvas.SetBrushClear();
      canvas.SetPenWidth(1);
    }
    // The coordinate entry panel is laid out for the mode when it is shown.
    if (QWidget* panel = Control("Koordinateneingabe"); panel && !panel->isHidden())
      LayoutCoordinateInput();
    const int64_t now = platform::TickCount();
    if (now > gLastStoreCheckTime + 15000) {
      CheckDrawingStructure();
      gLastStoreCheckTime = now;
    }
    if (mode != kModeMoveSelection && mode != kModeMacroPoint && mode != kModeSelect &&
        !gImportRunning && !gBusy)
      autosave();
  } catch (...) {
    CheckDrawingStructure();
  }
  ShowOptionControls(*this, mode);
  InitLengthPanels(*this);
  ShowHiddenObjectsOfTool(*this, mode);
  ShowFor(*this, "CheckBox16", false);
  ModifyBarStyleBoxes(*this);
  ShowClickPrompt();
}

void TFenster::clr() {
  if (gEditedFlowText != 0) return;
  try {
    gBlinkStop = 1;
    gKeepToolOnRelease = 0;
    DispatchClear(gDrawingMode);
    if (gTypingText) {
      gTypingText = 0;
      menuein();
      FinishTypedText();
      if (gReturnToSelection == 1) pfeilaktiv();
      Figurzeichnen();
    }
    gClickInProgress1 = gClickInProgress2 = gClickInProgress3 = gClickInProgress4 =
        gClickInProgress5 = 0;
    gCrosshairX = -1;
    gCrosshairY = -1;
    if (gMoveLayerMode == 1 && gTypedPointApplying == 0) {
      if (!gArmingZoomTool) {
        rahmenloeschen();
        SelectionChanged();
      }
      gMoveLayerMode = 0;
      gDimensionLabelPicked = 0;
    }
  } catch (...) {
    CheckDrawingStructure();
  }
}

void TFenster::toolboxcursor() {
  if (!gCursorClipped) return;
  cursorclip(false);
  if (gKeepToolOnRelease) return;
  funktionsabbruch();
  gCrosshairX = -1;
  gCrosshairY = -1;
}

void TFenster::funktionsabbruch() {
  // The end routines discard the points collected so far while the flag is set.
  struct Aborting {
    Aborting() { gToolAborting = 1; }
    ~Aborting() { gToolAborting = 0; }
  } aborting;
  DispatchAbort(gDrawingMode);
}

void TFenster::pfeilaktiv() {
  GroupButtonClick("Toolbutton158");
  if (TToolButton* b = Button("Toolbutton9")) b->setChecked(true);
  if (TToolButton* b = Button("Toolbutton158")) b->setChecked(true);
  gDrawingMode = kModeSelect;
  gExpectPoint1 = 1;
  gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = gExpectPoint5 = 0;
  gReturnToSelection = 1;
}

void TFenster::funktionaus() { gDrawingMode = kModeNone; }


// The coordinate display is not built yet. (The cursor confinement and the
// selection frame are in fenster_frame.cpp.)
