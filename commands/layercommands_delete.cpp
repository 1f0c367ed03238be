// Deleting the current layer or sub-layer together with its objects. The
// objects leave the table for good, and so do their hidden undo copies: an
// undo must never bring back an object of a deleted layer onto the layer
// that has taken over its number. Every later number moves down by one, in
// the objects, the tables, the menus and the stored views.
#include <string>

#include "commands/layercommands.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/layers.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"

namespace {

// The objects go for good: the question says so before the user answers.
bool Confirmed(const std::string& what) {
  return platform::ShowMessage(platform::MsgType::Confirmation,
                               gMsgAskDeleteStart + what + gMsgAskDeleteEnd +
                                   "\nDas Löschen kann nicht rückgängig gemacht werden.",
                               platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
}

// Flags the hidden entries that `belongs` takes, a hidden group with its
// whole run, for removal together with the selected objects.
template <typename Belongs>
void FlagHiddenEntries(Belongs belongs) {
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (ObjectExists(i) || gObjectKind[i] == kKindGroupEnd || !belongs(i)) continue;
    if (gObjectKind[i] != kKindGroupBegin) {
      gSelected[i] = 1;
      continue;
    }
    const int32_t end = MatchingGroupEnd(i);
    if (end == 0) continue;
    for (int32_t j = i; j <= end; ++j) gSelected[j] = 1;
    i = end;
  }
}

// The crosshair on screen goes with the objects under it, before the
// picture is drawn anew.
void EraseCrosshair() {
  if (!gImportRunning && gCrosshairX >= 0) {
    Host().DrawCrosshair(gCrosshairX, gCrosshairY);
    gCrosshairX = gCrosshairY = -1;
  }
}

// Removes the flagged entries for good, as the deletion of a selection does.
void RemoveFlaggedEntries() {
  bool any = false;
  for (int32_t i = 1; i <= gObjectCount && !any; ++i) any = gSelected[i] == 1;
  if (!any) return;
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  EraseCrosshair();
  DeleteSelected();
}

}  // namespace

void AktuellenPlanteillschen1Click(bool ask) {
  const int L = gCurrentLayer;
  // The only layer is never deleted: its command is disabled.
  if (L < 1 || L > 64 || gLayerNames[2].empty()) return;
  if (ask && !Confirmed(gMsgCurrentLayer)) return;
  const auto layer = static_cast<uint8_t>(L);

  SelectionChanged();
  if (gObjectCount > 0) Host().rahmenloeschen();
  // Construction lines that every layer shows stay, as their existing
  // versions do. The objects go at once, in the pass that lowers the later
  // layers: of the selection they made the window learns only what its
  // commands need, and its extents are not measured.
  const TLayerRemoval removed = RemoveLayerObjects(layer);
  if (removed.met) gSelectionPresent = 1;
  if (removed.count > 0) {
    gSelectionPresent = 1;
    AnnounceSelection(removed.count, removed.firstKind);
    EraseCrosshair();
    EndSelectionRemoval();
  }
  gLayerProtected[L] = 0;

  for (int v = 1; v <= kViewSlots; ++v) {
    TViewRecord& view = gViews[v];
    for (int k = L; k < 64; ++k) {
      view.LayerShown[k - 1] = view.LayerShown[k];
      for (int s = 0; s < 64; ++s) view.SubLayerShown[k - 1][s] = view.SubLayerShown[k][s];
      view.ActiveSubLayer[k - 1] = view.ActiveSubLayer[k];
      view.SubLayerDisplayMode[k - 1] = view.SubLayerDisplayMode[k];
    }
    view.LayerShown[63] = 0;
    for (int s = 0; s < 64; ++s) view.SubLayerShown[63][s] = 0;
    view.ActiveSubLayer[63] = 0;
    view.SubLayerDisplayMode[63] = 0;
  }

  for (int k = L; k < 64; ++k) {
    gLayerNames[k] = gLayerNames[k + 1];
    for (int s = 1; s <= 64; ++s) {
      gSubLayerNames[k][s] = gSubLayerNames[k + 1][s];
      gSubLayerShown[k][s] = gSubLayerShown[k + 1][s];
      gSubLayerProtected[k][s] = gSubLayerProtected[k + 1][s];
    }
    gActiveSubLayer[k] = gActiveSubLayer[k + 1];
    gLayerScale[k] = gLayerScale[k + 1];
    gLayerShown[k] = gLayerShown[k + 1];
    gSubLayerDisplayMode[k] = gSubLayerDisplayMode[k + 1];
    gLayerProtected[k] = gLayerProtected[k + 1];
  }
  gLayerNames[64].clear();
  for (int s = 1; s <= 64; ++s) {
    gSubLayerNames[64][s].clear();
    gSubLayerShown[64][s] = 0;
    gSubLayerProtected[64][s] = 0;
  }
  gActiveSubLayer[64] = 0;
  gLayerScale[64] = 0;
  gLayerShown[64] = 0;
  gSubLayerDisplayMode[64] = 0;
  gLayerProtected[64] = 0;

  // The last layer was deleted: the one below becomes current, and what
  // stayed on the old number (construction lines) goes with it.
  if (gLayerNames[L].empty()) {
    gCurrentLayer = static_cast<uint8_t>(L - 1);
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (gObjectKind[i] != kKindGroupEnd && GetLayer(i) == layer) SetLayer(i, gCurrentLayer);
  }
  gCurrentSubLayer = gActiveSubLayer[gCurrentLayer] == 0 ? 1 : gActiveSubLayer[gCurrentLayer];
  gActiveSubLayer[gCurrentLayer] = gCurrentSubLayer;
  RefreshLayerMenuItems();
  RefreshLayerCombo();
  RefreshSubLayerCombo();
  if (!gImportRunning) {
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  }
  gDrawingChanged = 1;
  fixstatus();
}

void AktuelleFolielschen1Click(bool ask) {
  const int L = gCurrentLayer;
  const int S = gCurrentSubLayer;
  // The only sub-layer of a layer is never deleted: its controls are hidden.
  if (L < 1 || L > 64 || S < 1 || S > 64 || gSubLayerNames[L][2].empty()) return;
  if (ask && !Confirmed(gMsgCurrentSubLayer)) return;
  const auto layer = static_cast<uint8_t>(L);
  const auto subLayer = static_cast<uint8_t>(S);

  SelectSubLayerObjects(subLayer);
  FlagHiddenEntries(
      [layer, subLayer](int32_t i) { return GetLayer(i) == layer && GetSubLayer(i) == subLayer; });
  RemoveFlaggedEntries();

  gSubLayerProtected[L][S] = 0;
  RenumberSubLayersAfterDeletion(subLayer);

  for (int v = 1; v <= kViewSlots; ++v) {
    uint8_t* shown = gViews[v].SubLayerShown[L - 1];
    for (int k = S; k < 64; ++k) shown[k - 1] = shown[k];
    shown[63] = 0;
  }
  for (int k = S; k < 64; ++k) {
    gSubLayerNames[L][k] = gSubLayerNames[L][k + 1];
    gSubLayerShown[L][k] = gSubLayerShown[L][k + 1];
    gSubLayerProtected[L][k] = gSubLayerProtected[L][k + 1];
  }
  gSubLayerNames[L][64].clear();
  gSubLayerShown[L][64] = 0;
  gSubLayerProtected[L][64] = 0;

  if (gSubLayerNames[L][S].empty()) gCurrentSubLayer = static_cast<uint8_t>(S - 1);
  gActiveSubLayer[L] = gCurrentSubLayer;
  RebuildSubLayerMenuItems();
  RefreshLayerCombo();
  RefreshSubLayerCombo();
  if (!gImportRunning) {
    gPartialRedraw = 0;
    Host().Figurzeichnen();
  }
  gDrawingChanged = 1;
  fixstatus();
}
