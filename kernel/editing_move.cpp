// Moving and stretching the selection in place: MoveSelection shifts every
// chosen object by a vector; StretchSelection shifts only the points of lines
// and polygon-like objects inside the marking rectangle and moves the other
// chosen objects whole. Neither opens an undo step or redraws.
#include <cstring>

#include "state/commands.h"
#include "kernel/spatialindex.h"
#include "kernel/editing.h"
#include "kernel/editing_shared.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"

namespace editing {

void MoveObject(int32_t i, double dx, double dy, bool moveConstruction) {
  NoteObjectGeometryChanged(i);
  const auto shift = [dx, dy](double& x, double& y) {
    x += dx;
    y += dy;
  };
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) {
    // The wall is merged again even when a construction style keeps the line.
    MarkWallChanged(i);
    if (TLineRecord* r = LineOf(i))
      if (moveConstruction || !IsConstructionStyle(r->LineStyle)) ForEachShapePoint(i, shift);
    return;
  }
  if (ForEachShapePoint(i, shift)) return;
  switch (kind) {
    case kKindArc:
      if (tbogendaten* r = ArcOf(i))
        if (moveConstruction || !IsConstructionStyle(r->LineStyle)) shift(r->CentreX, r->CentreY);
      return;
    case kKindDimension:
      if (tmessdaten* r = DimensionOf(i)) MoveDimension(*r, dx, dy);
      return;
    case kKindGroupBegin:
      // The stored extents move along, so they stay valid without a new walk.
      if (tgruppendaten* r = GroupOf(i)) {
        shift(r->X1, r->Y1);
        shift(r->X2, r->Y2);
      }
      return;
    case kKindText:
      if (Ttextdaten* r = TextOf(i)) shift(r->X, r->Y);
      return;
    case kKindFlowText:
      if (Tfliestextdaten* r = FlowTextOf(i)) shift(r->X, r->Y);
      return;
    default:
      return;
  }
}

}  // namespace editing

namespace {

void MoveMarkingRectangle(double dx, double dy) {
  gMarkRectX1 += dx;
  gMarkRectX2 += dx;
  gMarkRectY1 += dy;
  gMarkRectY2 += dy;
}

}  // namespace

void editing::MoveRange(TCopyRange range, double dx, double dy) {
  Host().ShowWaitCursor(true);
  const bool construction = gGuideMovable == 1;
  for (int32_t i = range.first; i <= range.last; ++i)
    if (gSelected[i] == 1) MoveObject(i, dx, dy, construction);
  MoveMarkingRectangle(dx, dy);
  Host().ShowWaitCursor(false);
}

void MoveSelection(double dx, double dy) {
  NoteSelectionEdited();
  Host().ShowWaitCursor(true);
  const bool construction = gGuideMovable == 1;
  const bool layerMove = gMoveLayerMode == 1;
  const int32_t n = gObjectCount;
  const uint8_t* flags = gSelected.data();
  for (int32_t i = 1; i <= n; ++i) {
    if (!layerMove) {
      // Only the selected objects move: the flags are searched as bytes.
      const void* hit = std::memchr(flags + i, 1, static_cast<std::size_t>(n - i + 1));
      if (!hit) break;
      i = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - flags);
    }
    bool chosen = gSelected[i] == 1;
    // Moving the current layer (or sub-layer) takes its objects whether or
    // not they are selected, visible or protected.
    if (!chosen && layerMove && ObjectExists(i) && GetLayer(i) == gCurrentLayer)
      chosen = gMoveSubLayerOnly == 0 || GetSubLayer(i) == gCurrentSubLayer;
    if (chosen) editing::MoveObject(i, dx, dy, construction);
  }
  MoveMarkingRectangle(dx, dy);
  Host().ShowWaitCursor(false);
}

bool IsPointInStretchFrame(double x, double y) {
  return gMarkRectX1 < x && x < gMarkRectX2 && gMarkRectY1 < y && y < gMarkRectY2;
}

void StretchSelection(double dx, double dy) {
  NoteSelectionEdited();
  const auto shiftInside = [dx, dy](double& x, double& y) {
    if (IsPointInStretchFrame(x, y)) {
      x += dx;
      y += dy;
    }
  };
  int32_t depth = 0;
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i) {
    const TObjectKind kind = gObjectKind[i];
    if (ObjectExists(i)) {
      if (kind == kKindGroupBegin) --depth;
      if (kind == kKindGroupEnd) ++depth;
    }
    // The rule sees every object, so that a member meets the name of its
    // group begin even when that begin takes no part.
    if (!IsObjectVisible(i, depth)) continue;
    if (gSelected[i] != 1 && gMarked[i] != 1) continue;
    if (IsLineKind(kind) || IsPolygonKind(kind))
      editing::ForEachShapePoint(i, shiftInside);
    else
      editing::MoveObject(i, dx, dy, true);
  }
  MoveMarkingRectangle(dx, dy);
}
