// The selection commands.
#include "commands/selectioncommands.h"

#include "architecture/wallmodel.h"
#include "editing/groupdialogs.h"
#include "editing/objectinfo.h"
#include "editing/selectiontool.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"

// Carries out the commands that select, deselect, invert, step through and delete objects. The
// table gives each kind of object its menu texts and three routines: select the visible ones,
// deselect them, keep only them. The commands that work by kind run whatever routine they are
// passed. After a change the selection's extents are computed, and gSelectionPresent then decides
// whether a frame is drawn; gPartialRedraw, set before Figurzeichnen, limits the redraw to the
// selection's rectangle or lets it cover everything. Most selecting commands leave these steps to
// SelectEnd.
const TSelectionKind kSelectionKinds[kSelectionKindCount] = {
    {"Hilfslinien", "&Hilfslinien", "&Hilfslinien", "&Hilfslinien", "&Hilfslinien",
     SelectVisibleConstructionLines, DeselectConstructionLines, KeepOnlyConstructionLinesSelected},
    {"Linien", "&Linien", "&Linien", "&Linien", "&Linien", SelectVisiblePlainLines, DeselectLines,
     KeepOnlyLinesSelected},
    {"KreiseEllipsen", "&Kreise && Ellipsen", "&Kreise && Ellipsen", "&Kreise && Ellipsen",
     "&Kreise && Ellipsen", SelectVisibleArcs, DeselectArcs, KeepOnlyArcsSelected},
    {"SplinesBezierkurven", "S&plines && Bezíerkurven", "S&plines && Bezíerkurven",
     "S&plines && Bézierkurven", "S&plines && Bezíerkurven", SelectVisibleSplinesAndBeziers,
     DeselectSplinesAndBeziers, KeepOnlySplinesAndBeziersSelected},
    {"Texte", "&Texte", "&Texte", "&Texte", "&Texte", SelectVisibleTexts, DeselectTexts,
     KeepOnlyTextsSelected},
    {"Bemaungen", "&Bemaßungen", "&Bemaßungen", "&Bemaßungen", "&Bemaßungen",
     SelectVisibleDimensions, DeselectDimensions, KeepOnlyDimensionsSelected},
    {"Bitmaps", "B&itmaps", "B&itmaps", "B&itmaps", "B&itmaps", SelectVisibleRasterImages,
     DeselectRasterImages, KeepOnlyRasterImagesSelected},
    {"Fllungen", "F&üllungen", "F&üllungen", "F&üllungen", "F&üllungen", SelectVisibleFills,
     DeselectFills, KeepOnlyFillsSelected},
    {"Metafiles", "&Metafiles", "&Metafiles", "&Metafiles", "&Metafiles", SelectVisibleMetafiles,
     DeselectMetafiles, KeepOnlyMetafilesSelected},
    {"Verlufe", "&Verläufe", "&Verläufe", "&Verläufe", "&Verläufe", SelectVisibleGradients,
     DeselectGradients, KeepOnlyGradientsSelected},
    {"Schraffuren", "&Schraffuren", "&Schraffuren", "&Schaffuren", "&Schraffuren",
     SelectVisibleHatchedAreas, DeselectHatchedAreas, KeepOnlyHatchedAreasSelected},
    {"Texturen", "Te&xturen", "Te&xturen", "Te&xturen", "Te&xturen", SelectVisibleTexturedAreas,
     DeselectTexturedAreas, KeepOnlyTexturedAreasSelected},
    {"Transparenzen", "T&ransparenzen", "T&ransparenzen", "T&ransparenzen", "T&ransparenzen",
     SelectVisibleTransparentObjects, DeselectTransparentObjects,
     KeepOnlyTransparentObjectsSelected},
    {"Flchen", "&Flächen", "&Flächen", "&Flächen", "&Flächen", SelectVisibleFilledAreas,
     DeselectFilledAreas, KeepOnlyFilledAreasSelected},
};

namespace {

// The extents become the marking rectangle; a selection gets its frame.
void ShowSelectionFrame() {
  // Must come first: the four assignments copy what it computes. The drawing itself is not redrawn
  // here, only the frame.
  ComputeSelectionExtents();
  gMarkRectX1 = gSelectionMinX;
  gMarkRectY1 = gSelectionMinY;
  gMarkRectX2 = gSelectionMaxX;
  gMarkRectY2 = gSelectionMaxY;
  if (gSelectionPresent == 1) {
    SetRedrawRectToSelection();
    Host().rahmenzeichnen();
  }
}

}  // namespace

// Common end of the selecting commands. With fullRedraw false only the selection's rectangle is
// redrawn, and nothing at all when no object is selected; with true the whole drawing is redrawn
// in either case.
void SelectEnd(bool fullRedraw) {
  ComputeSelectionExtents();
  gMarkRectX1 = gSelectionMinX;
  gMarkRectY1 = gSelectionMinY;
  gMarkRectX2 = gSelectionMaxX;
  gMarkRectY2 = gSelectionMaxY;
  if (gSelectionPresent == 1) {
    // The rectangle has to be set before Figurzeichnen, which is told by gPartialRedraw = 1 to
    // keep to it. The frame follows so that the redraw does not cover it.
    SetRedrawRectToSelection();
    gPartialRedraw = fullRedraw ? 0 : 1;
    Host().Figurzeichnen();
    Host().rahmenzeichnen();
  } else if (fullRedraw) {
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  }
  Host().pfeilaktiv();
}

void SelectAllCommand() {
  Host().clr();
  SelectAllObjects();
  SelectEnd(false);
}

void DeselectCommand() {
  Host().clr();
  Host().rahmenloeschen();
  SelectionChanged();
  // No extents are computed on this path that could bound a partial redraw, so everything is
  // redrawn.
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  Host().pfeilaktiv();
}

void InvertSelectionCommand() {
  // The frame belongs to the old selection and is removed before that selection is inverted.
  Host().rahmenloeschen();
  InvertSelection();
  ComputeSelectionExtents();
  Host().HideVertexGrips();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  if (gSelectionPresent == 1) Host().rahmenzeichnen();
  Host().pfeilaktiv();
}

void SelectActiveLayerCommand() {
  Host().clr();
  SelectLayerObjects(gCurrentLayer, 0);
  Host().HideVertexGrips();
  // A full redraw, so the display is refreshed even when the layer holds nothing to select.
  SelectEnd(true);
}

void SelectActiveSubLayerCommand() {
  Host().clr();
  SelectSubLayerObjects(gCurrentSubLayer);
  Host().HideVertexGrips();
  SelectEnd(true);
}

void SelectGroupsNamedCommand(const char* groupName) {
  Host().clr();
  Host().HideVertexGrips();
  SelectGroupsByName(groupName);
  SelectEnd(false);
}

void SelectVisibleCommand(void (*routine)()) {
  // The routine runs under kModeSelectAllOfKind. Since the catch below swallows every exception,
  // the mode is put back on both paths, and SelectEnd already runs under the old one.
  const TDrawingMode saved = static_cast<TDrawingMode>(gDrawingMode);
  gDrawingMode = kModeSelectAllOfKind;
  try {
    Host().clr();
    Host().HideVertexGrips();
    Host().rahmenloeschen();
    routine();
  } catch (...) {
    // A failing routine leaves whatever it selected; the command goes on.
  }
  gDrawingMode = saved;
  SelectEnd(true);
  Host().pfeilaktiv();
}

void ChangeSelectionByKindCommand(void (*routine)()) {
  // The old frame goes while the selection still matches it; after the routine the extents may
  // differ.
  Host().rahmenloeschen();
  routine();
  ShowSelectionFrame();
  Host().pfeilaktiv();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  // ShowSelectionFrame has drawn the frame already, but the full redraw came after it, so it is
  // drawn once more.
  if (gSelectionPresent == 1) Host().rahmenzeichnen();
}

void DeleteVisibleCommand(void (*routine)()) {
  Host().rahmenloeschen();
  // No clr comes before the routine: whatever is selected when it returns is deleted, as one
  // selection.
  routine();
  if (gSelectionPresent == 1) {
    ComputeSelectionExtents();
    // -1 in both coordinates means that no crosshair is noted. It is dealt with at its last
    // position before the objects go, then marked as gone.
    if (gCrosshairX >= 0 || gCrosshairY >= 0) {
      Host().DrawCrosshair(platform::Round(gCrosshairX), platform::Round(gCrosshairY));
      gCrosshairX = gCrosshairY = -1;
    }
    DeleteSelectedWithUndo();
    // Deselected only after the deletion, which works on the selection; otherwise the deleted
    // objects would stay selected.
    DeselectAll();
  }
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

// Steps through the candidates of the last pick, selecting one per call and starting over after
// the last. With fewer than two candidates there is nothing to step to.
void NextObjectCommand() {
  // gPickHitNext is the number of candidates plus one.
  if (gPickHitNext <= 2) return;
  ComputeSelectionExtents();
  SelectionChanged();
  Host().rahmenloeschen();
  // The list counts from 1. With three candidates gPickHitNext is 4 and the calls take entries 1,
  // 2, 3 and 1 again; a start left over from a longer list falls back to 1.
  if (gNextObjectSearchStart < 1 || gNextObjectSearchStart >= gPickHitNext) gNextObjectSearchStart = 1;
  gCurrentObject = gPickHitList[gNextObjectSearchStart];
  ++gNextObjectSearchStart;
  if (gNextObjectSearchStart >= gPickHitNext) gNextObjectSearchStart = 1;
  // Object numbers run from 1 to gObjectCount inclusive. An entry outside that range selects
  // nothing, but the drawing is still redrawn.
  if (gCurrentObject >= 1 && gCurrentObject <= gObjectCount) {
    gSelected[gCurrentObject] = 1;
    const TObjectKind kind = GetObjectKind(gCurrentObject);
    uint8_t type = 0, hls = 0, ccw = 0;
    if (kind == kKindGradient) GetGradientType(gCurrentObject, type, hls, ccw);
    // Objects of these kinds show their grips, gradients only with types 3 to 5. type is filled in
    // for gradients alone and stays 0 for the rest.
    const bool grips = kind == kKindLine || kind == kKindPolygon || kind == kKindSpline ||
                       kind == kKindBezier || kind == kKindDimension ||
                       (kind == kKindGradient && type >= 3 && type <= 5);
    if (grips)
      ShowSingleObjectGrips();
    else
      ComputeSelectionExtents();
  }
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

void SelectGroupByNameCommand() {
  auto* dialog = CreateInformationDialog<Tgruppenauswahl>("gruppenauswahl");
  if (!dialog) return;
  // Done before the dialog opens, so it has taken effect even if the user then chooses no group.
  Host().clr();
  Host().HideVertexGrips();
  dialog->setWindowTitle(QString::fromUtf8("Gruppe auswählen"));
  dialog->FormShow();
  dialog->setModal(true);
  dialog->exec();
  // The dialog hands its result over in gChosenGroupName; empty means that no group was chosen,
  // and SelectEnd is skipped.
  if (gChosenGroupName.empty()) return;
  std::string name = gChosenGroupName;
  // The walls' group is listed under a display name, which must be turned back into the stored
  // name or the search would not find it.
  if (name == kWallShownName) name = kWallGroupName;
  SelectGroupsByName(name);
  SelectEnd(false);
}
