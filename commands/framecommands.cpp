// The frame cut-out, the partly-marked switch and the duplicate search (see
// framecommands.h).
#include "commands/framecommands.h"

#include <algorithm>

#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/commands.h"
#include "state/view.h"

void FrameCutOutCommand(bool cut) {
  BeginUndoStep();
  // The frame is read into locals before anything changes, because the selection extents are
  // computed anew further down. They serve unless gPartialMarking is 1, when the dragged rectangle
  // replaces all four sides.
  double left = gSelectionMinX, top = gSelectionMinY, right = gSelectionMaxX, bottom = gSelectionMaxY;
  if (gPartialMarking == 1) {
    left = gMarkRectX1;
    top = gMarkRectY1;
    right = gMarkRectX2;
    bottom = gMarkRectY2;
  }
  if (cut)
    CutFrameContents(left, top, right, bottom);
  else
    CopyFrameContents(left, top, right, bottom);
  ComputeSelectionExtents();
  // Both switches are cleared together, so the next TogglePartlyMarkedCommand turns the mode on
  // again instead of off.
  gMovePartlyMarked = 0;
  gPartialMarking = 0;
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  if (gSelectionPresent == 1) Host().rahmenzeichnen();
}

bool TogglePartlyMarkedCommand() {
  Host().clr();
  // Any value but 1 counts as off: 0 becomes 1 and 1 becomes 0. gPartialMarking takes the same
  // value, which makes FrameCutOutCommand use the dragged rectangle while the mode is on.
  gMovePartlyMarked = gMovePartlyMarked == 1 ? 0 : 1;
  gPartialMarking = gMovePartlyMarked;
  ComputeSelectionExtents();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  if (gSelectionPresent == 1)
    Host().bereichsfunktionen_aktiv();
  else
    Host().bereichsfunktionen_inaktiv();
  return gMovePartlyMarked == 1;
}

void FindDuplicatesCommand(TDuplicateKind kind) {
  // Without a confirmed dialog no search runs.
  if (!RunDuplicateDialog(kind)) return;
  switch (kind) {
    case TDuplicateKind::Lines:
      FindDuplicatedLines();
      break;
    case TDuplicateKind::Arcs:
      FindDuplicatedArcs();
      break;
    case TDuplicateKind::Polygons:
      FindDuplicatedPolygons();
      break;
  }
}
