// The edit commands of the menu "&Bearbeiten" and of the edit panel.
#include "commands/editcommands.h"

#include <QAbstractButton>
#include <cmath>

#include "editing/groupdialogs.h"
#include "editing/selectiontool.h"
#include "tools/toolwindow.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "state/drawingmodes.h"
#include "state/files.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

// Polygons, splines and gradients keep an editable vertex list.
bool HasVertexList(int32_t object) {
  // Objects are numbered from 1, so 0 or a stale number above the count is turned away before its
  // kind is looked up.
  if (object < 1 || object > gObjectCount) return false;
  const TObjectKind kind = GetObjectKind(object);
  return kind == kKindPolygon || kind == kKindSpline || kind == kKindGradient;
}

// At most one of the two flags is set afterwards; a value other than 1 or 2 would clear both.
void ExpectPoint(int point) {
  gExpectPoint1 = point == 1 ? 1 : 0;
  gExpectPoint2 = point == 2 ? 1 : 0;
}

}  // namespace

void DeleteCommand() {
  if (gDrawingMode == kModeVertexDrag) {
    // The grabbed vertex leaves the list; the drag's completion writes the
    // shorter list into the object. Three vertices are the least a shape keeps.
    if (HasVertexList(gCurrentObject) && gInputPointCount > 3) {
      if (gVertexDragIndex >= 1 && gVertexDragIndex < gInputPointCount) {
        DrawSelectionToolRubberBand();
        gCrosshairX = gCrosshairY = -1;
        // Closes the gap from front to back. With 5 vertices and vertex 2 grabbed, 3 moves to 2, 4
        // to 3 and 5 to 4, and the count drops to 4. The last vertex needs no shifting; the
        // smaller count is enough.
        for (int32_t i = gVertexDragIndex; i < gInputPointCount; ++i) {
          gInputPointX[i] = gInputPointX[i + 1];
          gInputPointY[i] = gInputPointY[i + 1];
        }
      }
      --gInputPointCount;
      if (gPointCount > 0) --gPointCount;
    }
    ExpectPoint(2);
    return;
  }
  if (gFileTransferActive == 0) {
    if (gCrosshairX >= 0 || gCrosshairY >= 0) {
      Host().DrawCrosshair(platform::Round(gCrosshairX), platform::Round(gCrosshairY));
      gCrosshairX = gCrosshairY = -1;
    }
    if (gSingleObjectMode == 1) {
      ComputeCurrentObjectExtents();
      gSelectionPresent = 1;
      gSingleObjectMode = 0;
    }
    // The rectangle has to be taken while the objects still exist and are selected; after the
    // deletion the area to repaint would be lost.
    SetRedrawRectToSelection();
    gPartialRedraw = 1;
    DeleteSelectedWithUndo();
    DeselectAll();
    Host().Figurzeichnen();
  }
  ExpectPoint(1);
}

void DuplicateCommand() {
  if (gDrawingMode == kModeVertexDrag) {
    // The grabbed vertex is doubled in place; a full list takes no more.
    if (HasVertexList(gCurrentObject) && gVertexDragIndex >= 1 &&
        gVertexDragIndex <= gInputPointCount && gInputPointCount < kObjectPointLimit) {
      // Runs from the back so that no vertex is overwritten before it was copied. With 4 vertices
      // and vertex 2 grabbed, 4 goes to 5, 3 to 4 and 2 to 3, which leaves 2 and 3 equal. The
      // count limit tested above keeps room for the extra entry.
      for (int32_t i = gInputPointCount; i >= gVertexDragIndex; --i) {
        gInputPointX[i + 1] = gInputPointX[i];
        gInputPointY[i + 1] = gInputPointY[i];
      }
      ++gInputPointCount;
      ++gPointCount;
    }
    ExpectPoint(2);
    return;
  }
  // The grips of a single object would go on editing the original: the copy
  // becomes a plain selection.
  if (gSingleObjectMode == 1) {
    ComputeCurrentObjectExtents();
    Host().HideVertexGrips();
    gSingleObjectMode = 0;
    gInputPointGripsShown = 0;
  }
  BeginUndoStep();
  DuplicateSelection();
  // The copies lie exactly on their sources: the frame shows that they exist
  // and are what the next command works on.
  ComputeSelectionExtents();
  if (gSelectionPresent == 1) Host().rahmenzeichnen();
}

bool ReorderCommand(bool toFront) {
  // Asked before the undo copy, so that a No leaves neither an undo step nor a change.
  if (!ConfirmSplittingGroups()) return false;
  CopySelectionForUndo();
  if (toFront)
    BringSelectionToFront();
  else
    SendSelectionToBack();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  return true;
}

void AlignCommand(uint8_t code) {
  CopySelectionForUndo();
  if (code == 7) {
    AlignSelection(5);
    // The first pass has moved objects, so the second needs fresh extents. Both passes share the
    // one undo copy taken above.
    ComputeSelectionExtents();
    AlignSelection(6);
  } else {
    AlignSelection(code);
  }
  ComputeSelectionExtents();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

// Only arms the tool: nothing is mirrored here and no undo copy is taken. The mode must be set
// before startparameter runs.
void MirrorCommand(bool withCopy) {
  if (gInputPointGripsShown == 1) ComputeCurrentObjectExtents();
  gDrawingMode = withCopy ? kModeMirrorCopy : kModeMirror;
  Host().startparameter();
}

void GroupUnnamedCommand() {
  gNewGroupName = kUnnamedGroup;
  CopySelectionForUndo();
  GroupSelection();
  SelectionChanged();
  Host().rahmenloeschen();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

void GroupSelectionCommand() {
  bool withNames = false;
  if (TToolWindow* w = ToolWindow())
    if (auto* box = qobject_cast<QAbstractButton*>(w->Control("CheckBox18"))) withNames = box->isChecked();
  // Ctrl reverses the check box: ticked without Ctrl or unticked with Ctrl opens the dialog, the
  // other two cases group unnamed. Without a tool window the box counts as unticked.
  if (withNames != (gCtrlDown == 1))
    GroupWithNameDialog();
  else
    GroupUnnamedCommand();
}

void UngroupCommand(bool subgroups) {
  CopySelectionForUndo();
  ComputeSelectionExtents();
  // The flag passes the choice to DissolveSelectedGroups and is cleared right after, so that it
  // does not carry over into a later call.
  gDissolveSubgroups = subgroups ? 1 : 0;
  DissolveSelectedGroups();
  gDissolveSubgroups = 0;
  Host().ShowWaitCursor(false);
  gPartialRedraw = 0;
  Host().Figurzeichnen();
}

void FixCommand() {
  if (gSingleObjectMode == 1) {
    ComputeCurrentObjectExtents();
    Host().HideVertexGrips();
  }
  // Taken before FixSelection and SelectionChanged, while the selection that gives the rectangle
  // is still in place.
  SetRedrawRectToSelection();
  gPartialRedraw = 1;
  FixSelection();
  SelectionChanged();
  gSingleObjectMode = 0;
  gInputPointGripsShown = 0;
  Host().Figurzeichnen();
}

void ReleaseFixingsCommand() { ReleaseAllFixings(); }

void CompactUndoCommand() {
  if (gCurrentUndoStep <= 10) return;
  if (platform::ShowMessage(platform::MsgType::Warning,
                            "Sollen Undoschritte gelöscht und der Speicher freigegeben werden?",
                            platform::MsgButtons::YesNo) == platform::MsgResult::Yes)
    CompactUndoHistory();
}

namespace {
// An int8_t holds at most 127, so a greater depth would need a wider type here.
constexpr int8_t kUndoDepths[3] = {100, 50, 10};
}  // namespace

void SetUndoDepthCommand(int position) {
  // Position 2 reads entry 1 and sets 50. A position outside 1 to 3 leaves the limit unchanged.
  if (position >= 1 && position <= 3) gUndoLimit = kUndoDepths[position - 1];
}

int UndoDepthPosition() {
  for (int i = 0; i < 3; ++i)
    if (gUndoLimit == kUndoDepths[i]) return i + 1;
  return 1;
}
