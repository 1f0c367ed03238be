// Duplicating the selection (DuplicateSelection), keeping and restoring the
// selection flags (SaveSelection, RestoreSelection), and the linear and matrix
// multiple copies.
//
// Copies are exact: every record is copied whole, points and attributes
// included, with no round trip through screen pixels. The multiple copies
// walk the table once to find the sources; every further pass duplicates and
// moves only the copies of the pass before, which lie together at the top of
// the drawing.
#include <cstring>
#include <utility>
#include <vector>

#include "state/commands.h"
#include "kernel/editing.h"
#include "kernel/editing_shared.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "state/window.h"
#include "platform/numbers.h"
#include "kernel/trig.h"

namespace {

using namespace editing;

// Appends a copy of the record of object i as a new object of the same kind.
template <typename Rec>
bool CopyRecord(RecordPool<Rec>& pool, int32_t i) {
  const Rec* source = pool.Find(gRecordIndex[i]);
  if (!source) return false;
  Rec copy = *source;
  InsertRecordEntry(pool, gObjectKind[i]) = std::move(copy);
  gDrawingChanged = 1;
  return true;
}

// A spline is filled only while its line style is negative: the copy of an
// unfilled one carries no fill values that could show once its style changes.
bool CopySpline(int32_t i) {
  if (!CopyRecord(gPolygonPool, i)) return false;
  Tpolygondaten& copy = gPolygonPool[gRecordIndex[gObjectCount]];
  if (copy.LineStyle >= 0) {
    const uint8_t alpha = copy.Fill.Alpha;
    copy.Fill = TFillBlock{};
    copy.Fill.Alpha = alpha;
    copy.Background = 0;
    copy.BackgroundColour = 0;
  }
  return true;
}

}  // namespace

bool editing::CopyObject(int32_t i) {
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) return CopyRecord(gLinePool, i);
  if (kind == kKindSpline) return CopySpline(i);
  if (IsPolygonKind(kind)) return CopyRecord(gPolygonPool, i);
  switch (kind) {
    case kKindArc: return CopyRecord(gArcPool, i);
    case kKindBezier: return CopyRecord(gBezierPool, i);
    case kKindDimension: return CopyRecord(gDimensionPool, i);
    case kKindText: return CopyRecord(gTextPool, i);
    case kKindFlowText: return CopyRecord(gFlowTextPool, i);
    case kKindGroupBegin: return CopyRecord(gGroupPool, i);
    case kKindGroupEnd:
      InsertObjectEntry(kKindGroupEnd, 0);
      gDrawingChanged = 1;
      return true;
    case kKindRaster:
    case kKindFill: return DuplicateRasterObject(i);
    case kKindMetafile: return DuplicateMetafileObject(i);
    default: return false;
  }
}

std::vector<int32_t> editing::SelectedObjects() {
  std::vector<int32_t> list;
  const int32_t n = gObjectCount;
  for (int32_t i = 1; i <= n; ++i)
    if (gSelected[i] == 1) list.push_back(i);
  return list;
}

editing::TCopyRange editing::DuplicateObjects(const std::vector<int32_t>& sources) {
  TCopyRange copies{gObjectCount + 1, gObjectCount};
  for (const int32_t i : sources) {
    const bool made = CopyObject(i);
    // The source leaves the selection also when no copy could be made, so
    // that a following transformation never moves it in place of its copy.
    gSelected[i] = 0;
    if (made) {
      gSelected[gObjectCount] = 1;
      StampNewObject(gObjectCount);
    }
  }
  copies.last = gObjectCount;
  if (!sources.empty()) gUndoCopyMode = -1;
  return copies;
}

editing::TCopyRange editing::DuplicateRange(TCopyRange range) {
  std::vector<int32_t> sources;
  sources.reserve(static_cast<std::size_t>(std::max(0, range.last - range.first + 1)));
  for (int32_t i = range.first; i <= range.last; ++i)
    if (gSelected[i] == 1) sources.push_back(i);
  return DuplicateObjects(sources);
}

void DuplicateSelection() { editing::DuplicateObjects(editing::SelectedObjects()); }

void SaveSelection() {
  const int32_t total = gObjectTotal;
  if (total > 0) std::memcpy(gSavedSelection.data() + 1, gSelected.data() + 1, static_cast<std::size_t>(total));
  gSavedSelectionPresent = gSelectionPresent;
}

void RestoreSelection() {
  // Entries added since the save (copies) carry a cleared saved flag, so
  // that only what was selected at the save is selected again.
  const int32_t total = gObjectTotal;
  if (total > 0) std::memcpy(gSelected.data() + 1, gSavedSelection.data() + 1, static_cast<std::size_t>(total));
  gSelectionPresent = gSavedSelectionPresent;
}

namespace {

// One pass of a multiple copy: duplicates the selection (the sources on the
// first pass, the copies of the pass before later) and moves the new copies.
TCopyRange CopyAndMove(const std::vector<int32_t>* sources, TCopyRange previous, double dx,
                       double dy) {
  const TCopyRange copies = sources ? DuplicateObjects(*sources) : DuplicateRange(previous);
  // The layer-move mode also moves the current layer: that needs the full walk.
  if (gMoveLayerMode == 1)
    MoveSelection(dx, dy);
  else
    MoveRange(copies, dx, dy);
  return copies;
}

}  // namespace

void CopySelectionLinear(int32_t count, double dx, double dy) {
  SaveSelection();
  gRasterAbort = 0;
  {
    TProgressGauge progress(gStatusMultiCopyLinear);
    const std::vector<int32_t> sources = SelectedObjects();
    TCopyRange copies;
    for (int32_t k = 1; k <= count; ++k) {
      progress.Show(static_cast<double>(k) / count);
      // Each pass copies the copies of the pass before: copy k lies at k * (dx, dy).
      copies = CopyAndMove(k == 1 ? &sources : nullptr, copies, dx, dy);
      if (gRasterAbort == 1) break;
    }
  }
  RestoreSelection();
}

void CopySelectionMatrix(int32_t columns, int32_t rows, double columnDistance, double rowDistance) {
  const float r = gCoordinateRotation;
  double columnX = columnDistance, columnY = 0.0, rowX = 0.0, rowY = rowDistance;
  if (r != 0.0f) {
    columnX = columnDistance * CosDeg(r);
    columnY = -columnDistance * SinDeg(r);
    rowX = -rowDistance * CosDeg(r + 90.0f);
    rowY = rowDistance * SinDeg(r + 90.0f);
  }
  SaveSelection();
  gRasterAbort = 0;
  {
    TProgressGauge progress(gStatusMultiCopyMatrix);
    const std::vector<int32_t> sources = SelectedObjects();
    // Every position of the grid but the sources' own; the gauge counts them.
    const double total =
        (static_cast<double>(std::max(rows, 0)) + 1.0) * (static_cast<double>(std::max(columns, 0)) + 1.0) - 1.0;
    double done = 0.0;
    for (int32_t i = 0; i <= rows; ++i) {
      SaveSelection();
      TCopyRange copies;
      const std::vector<int32_t>* from = &sources;
      if (i > 0) {
        progress.Show(++done / total);
        copies = CopyAndMove(from, copies, i * rowX, i * rowY);
        from = nullptr;
      }
      for (int32_t j = 1; j <= columns && gRasterAbort != 1; ++j) {
        progress.Show(++done / total);
        copies = CopyAndMove(from, copies, columnX, columnY);
        from = nullptr;
      }
      RestoreSelection();
      if (gRasterAbort == 1) break;
    }
  }
}
