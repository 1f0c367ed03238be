// Aligning the selected objects and groups at the selection's extents, and
// the small shape edits of the construction and area tools: collecting a run
// of connected lines, switching curves between filled and unfilled, and
// breaking a polygon into lines.
#include <cstdlib>

#include "kernel/spatialindex.h"
#include "kernel/editing.h"
#include "kernel/editing_shared.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/view.h"
#include "state/window.h"

namespace {

using namespace editing;

// Moves object i by (dx, dy) for the alignment: every point of its shape, all
// four definition points of a dimension (its text position stays), the
// extents of a group begin; construction lines alike, no wall flags.
void ShiftForAlignment(int32_t i, double dx, double dy) {
  if (tmessdaten* r = DimensionOf(i)) {
    r->X1 += dx, r->Y1 += dy;
    r->X2 += dx, r->Y2 += dy;
    r->X3 += dx, r->Y3 += dy;
    r->X4 += dx, r->Y4 += dy;
    return;
  }
  if (gObjectKind[i] == kKindDimension) return;
  MoveObject(i, dx, dy, true);
}

}  // namespace

void AlignSelection(uint8_t mode) {
  NoteSelectionEdited();
  const double tMinX = gSelectionMinX, tMinY = gSelectionMinY;
  const double tMaxX = gSelectionMaxX, tMaxY = gSelectionMaxY;
  SaveSelection();
  SelectionChanged();
  int32_t depth = 0;
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i) {
    if (gSavedSelection[i] != 1) continue;
    const TObjectKind kind = gObjectKind[i];
    if (kind == kKindGroupEnd) {
      // A group end carries no geometry: it only closes its group.
      --depth;
      continue;
    }
    gSelected[i] = 1;
    if (depth == 0) {
      // A group moves as a whole by the shift of its stored extents.
      if (const tgruppendaten* g = GroupOf(i)) {
        minX = g->X1, minY = g->Y1, maxX = g->X2, maxY = g->Y2;
      } else {
        ComputeSelectionExtents();
        minX = gSelectionMinX, minY = gSelectionMinY;
        maxX = gSelectionMaxX, maxY = gSelectionMaxY;
      }
    }
    double dx = 0.0, dy = 0.0;
    switch (mode) {
      case 1: dx = tMinX - minX; break;
      case 2: dy = tMinY - minY; break;
      case 3: dx = tMaxX - maxX; break;
      case 4: dy = tMaxY - maxY; break;
      case 5: dx = (tMinX + tMaxX) / 2.0 - (minX + maxX) / 2.0; break;
      case 6: dy = (tMinY + tMaxY) / 2.0 - (minY + maxY) / 2.0; break;
      default: break;
    }
    if (dx != 0.0 || dy != 0.0) ShiftForAlignment(i, dx, dy);
    gSelected[i] = 0;
    if (kind == kKindGroupBegin) ++depth;
  }
  RestoreSelection();
}

void CollectLineChain() {
  gPointCount = 0;
  const int32_t start = gCurrentObject;
  if (start < 1 || start > gObjectCount || gObjectKind[start] != kKindLine || !LineOf(start)) return;
  // A line of the chain: an existing kind-1 line. Hidden entries (old
  // versions kept for undo) are passed over.
  const auto chainLine = [](int32_t i) -> const TLineRecord* {
    return gObjectKind[i] == kKindLine ? LineOf(i) : nullptr;
  };
  const TLineRecord* s = LineOf(start);
  double p1x = s->X1, p1y = s->Y1;
  int32_t first = start;
  for (int32_t i = start - 1; i >= 1; --i) {
    if (!ObjectExists(i)) continue;
    const TLineRecord* r = chainLine(i);
    if (!r || r->X2 != p1x || r->Y2 != p1y) break;
    p1x = r->X1;
    p1y = r->Y1;
    first = i;
  }
  const TLineRecord* f = LineOf(first);
  gPointX[1] = f->X1 / gZoom;
  gPointY[1] = f->Y1 / gZoom;
  gPointX[2] = f->X2 / gZoom;
  gPointY[2] = f->Y2 / gZoom;
  gSelected[first] = 1;
  gPointCount = 2;
  double p2x = f->X2, p2y = f->Y2;
  for (int32_t i = first + 1; i <= gObjectCount && gPointCount + 2 <= kPointBufferSize; ++i) {
    if (!ObjectExists(i)) continue;
    const TLineRecord* r = chainLine(i);
    if (!r || r->X1 != p2x || r->Y1 != p2y) break;
    gPointX[gPointCount + 1] = r->X1 / gZoom;
    gPointY[gPointCount + 1] = r->Y1 / gZoom;
    gPointX[gPointCount + 2] = r->X2 / gZoom;
    gPointY[gPointCount + 2] = r->Y2 / gZoom;
    gPointCount = static_cast<uint16_t>(gPointCount + 2);
    p2x = r->X2;
    p2y = r->Y2;
    gSelected[i] = 1;
  }
  gUndoCopyMode = -1;
}

void MakeAreaFilled(int32_t i) {
  if (i < 1 || i > gObjectTotal) return;
  if (tbogendaten* r = ArcOf(i)) r->LineStyle = static_cast<int16_t>(-std::abs(r->LineStyle));
  if (Tbezierdaten* r = BezierOf(i)) r->LineStyle = static_cast<int16_t>(-std::abs(r->LineStyle));
  if (gObjectKind[i] == kKindSpline)
    if (Tpolygondaten* r = PolygonOf(i)) r->LineStyle = static_cast<int16_t>(-std::abs(r->LineStyle));
}

void MakeAreaUnfilled(int32_t i) {
  if (i < 1 || i > gObjectTotal) return;
  if (tbogendaten* r = ArcOf(i)) r->LineStyle = static_cast<int16_t>(std::abs(r->LineStyle));
  if (Tbezierdaten* r = BezierOf(i)) r->LineStyle = 1;
  if (gObjectKind[i] == kKindSpline)
    if (Tpolygondaten* r = PolygonOf(i)) r->LineStyle = static_cast<int16_t>(std::abs(r->LineStyle));
}

void ExplodePolygonToLines(int32_t i) {
  if (i < 1 || i > gObjectTotal || gObjectKind[i] != kKindPolygon) return;
  const Tpolygondaten* p = PolygonOf(i);
  if (!p) return;
  const std::vector<double> xs = p->X, ys = p->Y;
  const std::size_t n = std::min<std::size_t>({p->PointCount, xs.size(), ys.size()});
  if (n < 2) return;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // The line takes the current colour, style, pen, layer and sub-layer;
    // its end points are the polygon's own, exactly.
    if (!AddLine(gCurrentColour, 0.0, 0.0, 0.0, 0.0)) continue;
    SetLinePoints(gObjectCount, xs[k], ys[k], xs[k + 1], ys[k + 1]);
    StampNewObject(gObjectCount);
  }
}
