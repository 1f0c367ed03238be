// The quick turn and mirror buttons of the symbol panel.
#include "commands/quicktransform.h"

#include <algorithm>

#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

// Something to act on: a selection, or one object picked on its own.
bool HasSelection() { return gSelectionPresent == 1 || gSingleObjectMode == 1; }

// The extents of what was changed: the picked object's own while it is
// picked on its own, else the selection's.
void NewExtents() {
  if (gSingleObjectMode == 1)
    ComputeCurrentObjectExtents();
  else
    ComputeSelectionExtents();
}

}  // namespace

void QuickTurnSelection(int quarterTurns) {
  if (!HasSelection() || quarterTurns == 0) return;
  SetRedrawRectToSelection();
  const double cx = (gSelectionMinX + gSelectionMaxX) / 2;
  const double cy = (gSelectionMinY + gSelectionMaxY) / 2;
  CopySelectionForUndo();
  RotateSelection(false, cx, cy, 90.0 * quarterTurns);
  NewExtents();
  // The turned objects may reach beyond the old box: the redraw covers both.
  const TPixelRect before = gRedrawRect;
  SetRedrawRectToSelection();
  gRedrawRect.Left = std::min(gRedrawRect.Left, before.Left);
  gRedrawRect.Top = std::min(gRedrawRect.Top, before.Top);
  gRedrawRect.Right = std::max(gRedrawRect.Right, before.Right);
  gRedrawRect.Bottom = std::max(gRedrawRect.Bottom, before.Bottom);
  gPartialRedraw = 1;
  Host().pause(1);
  Host().Figurzeichnen();
  Host().pause(1);
  Host().clr();
  gCrosshairX = gCrosshairY = -1;
  gDrawingMode = kModeSelect;
}

void QuickMirrorSelection(bool acrossVerticalLine) {
  if (!HasSelection()) return;
  const double cx = (gSelectionMinX + gSelectionMaxX) / 2;
  const double cy = (gSelectionMinY + gSelectionMaxY) / 2;
  CopySelectionForUndo();
  if (acrossVerticalLine)
    MirrorSelection(cx, gSelectionMinY, cx, gSelectionMaxY);
  else
    // Two equal points would name the vertical line: a selection without
    // width still gets its horizontal centre line.
    MirrorSelection(gSelectionMinX, cy, std::max(gSelectionMaxX, gSelectionMinX + 1.0), cy);
  NewExtents();
  gPartialRedraw = 0;
  Host().Figurzeichnen();
  gDrawingMode = kModeSelect;
}
