// The object table and its record pools: growth, insertion, removal, clearing
// and initialisation, the per-object byte accessors, and the creators of
// lines, arcs, Bézier curves, polygons, splines and gradient areas.
#include "kernel/objectstore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "state/walls.h"
#include "state/commands.h"
#include "state/editing.h"
#include "state/files.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/objectstore_insert.h"
#include "kernel/recordvisit.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undostate.h"
#include "kernel/stepbytes.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/messages.h"
#include "state/drawingmodes.h"

namespace {

// Entries to .. to+count-1 take the moving bytes of entries from .. from+count-1.
void MoveEntries(int32_t to, int32_t from, int32_t count) {
  if (count <= 0) return;
  NoteTableEntriesMoved(to, from, count);
  gObjectKind.Move(to, from, count);
  gRecordIndex.Move(to, from, count);
  gSelected.Move(to, from, count);
  gSavedSelection.Move(to, from, count);
  gFixed.Move(to, from, count);
  gCreatedStep.Move(to, from, count);
  gDeletedStep.Move(to, from, count);
}

double WorldX(double pixel) { return pixel * gZoom + gViewOriginX; }
double WorldY(double pixel) { return pixel * gZoom + gViewOriginY; }

// Takes a free slot of the pool and inserts an entry of the kind naming it.
// When the table cannot grow, the slot is given back before the failure
// travels on, so that no record is left without an entry.
template <typename Rec>
Rec& InsertWithRecord(RecordPool<Rec>& pool, TObjectKind kind) {
  const int32_t slot = pool.Acquire();
  try {
    InsertObjectEntry(kind, slot);
  } catch (...) {
    pool.Release(slot);
    throw;
  }
  return pool[slot];
}

void StoreLine(TLineRecord& r, int32_t colour, double x1, double y1, double x2, double y2) {
  r.X1 = WorldX(x1);
  r.Y1 = WorldY(y1);
  r.Z1 = 0.0;
  r.X2 = WorldX(x2);
  r.Y2 = WorldY(y2);
  r.Z2 = 0.0;
  StampCurrentAttributes(r, colour);
  r.LineStart = 0;
  r.LineEnd = 0;
}

// Lines are never filled: a filled current style becomes the plain style 1.
void LimitLineStyle() {
  if (gCurrentLineStyle < 1) gCurrentLineStyle = 1;
}

bool AddLineOfKind(TObjectKind kind, int32_t colour, double x1, double y1, double x2, double y2) {
  if (!AddLine(colour, x1, y1, x2, y2)) return false;
  gObjectKind[gObjectCount] = kind;
  return true;
}

// Copies points 1..n of the first point buffer, converted to world units,
// into the coordinate arrays of a record (n + 1 elements: the spare one takes
// a closing point).
void StorePoints(Tpolygondaten& r, int32_t n) {
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  r.X.assign(size, 0.0);
  r.Y.assign(size, 0.0);
  for (int32_t k = 1; k <= n; ++k) {
    r.X[static_cast<std::size_t>(k - 1)] = WorldX(gPointX[k]);
    r.Y[static_cast<std::size_t>(k - 1)] = WorldY(gPointY[k]);
  }
}

const char* const kTooManyPoints =
    "Das Objekt hat zu viele Punkte: höchstens 32768 Punkte sind möglich.";

// Refuses, with the message, a point list longer than an object may hold.
bool PointCountFits(int32_t n) {
  if (n <= kObjectPointLimit) return true;
  platform::ShowMessage(platform::MsgType::Error, kTooManyPoints);
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Memory of the per-object arrays

#if defined(__SANITIZE_ADDRESS__)
#define KELVORA_POD_REALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVORA_POD_REALLOC 1
#endif
#endif

#ifndef KELVORA_POD_REALLOC
namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t SystemPageSize() {
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// An array of a megabyte or more is mapped in whole 2 MiB pages, which the system
// places on a 2 MiB boundary: a large drawing's table, one byte per object in
// most arrays, then faults in a few huge pages instead of hundreds of 4 KiB
// pages per array (each fault costs far more than clearing its page).
std::size_t MappedSize(std::size_t bytes) {
  const std::size_t unit = bytes >= (std::size_t{1} << 20) ? kHugePage : SystemPageSize();
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace
#endif

void* GrowPodMemory(void* data, std::size_t oldBytes, std::size_t newBytes) {
#ifdef KELVORA_POD_REALLOC
  void* p = std::realloc(data, newBytes);
  if (!p) throw std::bad_alloc();
  std::memset(static_cast<char*>(p) + oldBytes, 0, newBytes - oldBytes);
  return p;
#else
  // Fresh pages of an anonymous mapping are zero; only the rest of the old
  // last page may need clearing.
  const std::size_t oldMapped = data ? MappedSize(oldBytes) : 0;
  const std::size_t newMapped = MappedSize(newBytes);
  // Into huge pages an array moves to a fresh mapping: remapped, its 4 KiB
  // pages would keep the first 2 MiB out of a huge page for good, each later
  // page there a fault of its own.
  const bool intoHugePages = oldMapped % kHugePage != 0 && newMapped % kHugePage == 0;
  void* p = data;
  if (!data || intoHugePages) {
    p = mmap(nullptr, newMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  } else if (newMapped != oldMapped) {
    p = mremap(data, oldMapped, newMapped, MREMAP_MAYMOVE);
  }
  if (p == MAP_FAILED) throw std::bad_alloc();
  // A hint, as for the pools' reservations: large arrays fault in whole huge pages.
  if (newMapped >= kHugePage) madvise(p, newMapped, MADV_HUGEPAGE);
  if (data && intoHugePages) {
    std::memcpy(p, data, oldBytes);
    munmap(data, oldMapped);
    return p;
  }
  const std::size_t clearEnd = std::min(newBytes, oldMapped);
  if (clearEnd > oldBytes) std::memset(static_cast<char*>(p) + oldBytes, 0, clearEnd - oldBytes);
  return p;
#endif
}

void FreePodMemory(void* data, std::size_t bytes) {
#ifdef KELVORA_POD_REALLOC
  std::free(data);
#else
  munmap(data, MappedSize(bytes));
#endif
}

#ifndef KELVORA_POD_REALLOC
namespace {
// Blocks of this size or more are mappings of their own in huge pages.
constexpr std::size_t kMappedBlock = 2 * kHugePage;
}  // namespace
#endif

void* AllocateChunkMemory(std::size_t bytes) {
#ifndef KELVORA_POD_REALLOC
  if (bytes >= kMappedBlock) {
    // Aligned to a huge page, so that the whole block can be held in them;
    // not counted against the memory until touched, as the heap's blocks are not.
    const std::size_t size = MappedSize(bytes);
    void* p = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<char*>(p);
    const std::size_t head = (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
    if (head > 0) munmap(start, head);
    munmap(start + head + size, kHugePage - head);
    madvise(start + head, size, MADV_HUGEPAGE);  // a hint: without huge pages it works as before
    return start + head;
  }
#endif
  return ::operator new(bytes);
}

void FreeChunkMemory(void* data, std::size_t bytes) {
#ifndef KELVORA_POD_REALLOC
  if (bytes >= kMappedBlock) {
    munmap(data, MappedSize(bytes));
    return;
  }
#endif
  (void)bytes;
  ::operator delete(data);
}

// ---------------------------------------------------------------------------
// Byte accessors

TObjectKind GetObjectKind(int32_t i) { return gObjectKind[i]; }
void SetObjectKind(int32_t i, TObjectKind kind) {
  gObjectKind[i] = kind;
  NoteObjectGeometryChanged(i);
}
int8_t GetCreatedStep(int32_t i) { return gCreatedStep[i]; }
void SetCreatedStep(int32_t i, int8_t step) {
  gCreatedStep[i] = step;
  if (step != gCurrentUndoStep) ++gStepBytesRearranged;
}
int8_t GetDeletedStep(int32_t i) { return gDeletedStep[i]; }
void SetDeletedStep(int32_t i, int8_t step) {
  gDeletedStep[i] = step;
  // Minus a step puts the entry among those that step's undo swaps.
  if (step < 0) ++gStepBytesRearranged;
}
uint8_t GetSelected(int32_t i) { return gSelected[i]; }
void SetSelected(int32_t i, uint8_t value) {
  gSelected[i] = value;
  gUndoCopyMode = -1;
}
uint8_t GetFixed(int32_t i) { return gFixed[i]; }
void SetFixed(int32_t i, uint8_t value) { gFixed[i] = value; }
uint8_t GetMarked(int32_t i) { return gMarked[i]; }
void SetMarked(int32_t i, uint8_t value) { gMarked[i] = value; }
void SetDrawnOnScreen(int32_t i, uint8_t value) { gDrawnOnScreen[i] = value; }
uint8_t GetSnapCandidate(int32_t i) { return gSnapCandidate[i]; }
void SetSnapCandidate(int32_t i, uint8_t value) { gSnapCandidate[i] = value; }

// ---------------------------------------------------------------------------
// Growth

void GrowObjectTable() { GrowObjectTableTo(int64_t{gObjectCapacity} + kObjectTableStep); }

void ReserveObjectTable(int32_t objects) {
  const int64_t wanted = int64_t{gObjectTotal} + std::max(objects, 0) + 1;
  if (wanted < gObjectCapacity) return;
  const int64_t steps = (wanted - gObjectCapacity) / kObjectTableStep + 1;
  try {
    GrowObjectTableTo(gObjectCapacity + steps * kObjectTableStep);
  } catch (const std::bad_alloc&) {
    // The table then grows step by step as the objects come.
  }
}

void GrowObjectTableTo(int64_t newCapacity) {
  if (newCapacity <= gObjectCapacity) return;
  if (newCapacity >= std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
  const auto size = static_cast<std::size_t>(newCapacity) + 1;
  gObjectKind.Resize(size);
  gRecordIndex.Resize(size);
  gCreatedStep.Resize(size);
  gDeletedStep.Resize(size);
  gSelected.Resize(size);
  gSavedSelection.Resize(size);
  gFixed.Resize(size);
  gMarked.Resize(size);
  gDrawnOnScreen.Resize(size);
  gSnapCandidate.Resize(size);
  gSnapPassMark.Resize(size);
  gGroupScratch.Resize(size);
  gObjectCapacity = static_cast<int32_t>(newCapacity);
}

void GrowLinePool() { gLinePool.Grow(); }
void GrowArcPool() { gArcPool.Grow(); }
void GrowBezierPool() { gBezierPool.Grow(); }
void GrowPolygonPool() { gPolygonPool.Grow(); }
void GrowTextPool() { gTextPool.Grow(); }
void GrowDimensionPool() { gDimensionPool.Grow(); }
void GrowGroupPool() { gGroupPool.Grow(); }
void GrowRasterPool() { gRasterPool.Grow(); }
void GrowFlowTextPool() { gFlowTextPool.Grow(); }
void GrowMetafilePool() { gMetafilePool.Grow(); }

// ---------------------------------------------------------------------------
// Insertion and removal

int32_t InsertObjectEntry(TObjectKind kind, int32_t recordSlot) {
  // Grow first, so that a failed growth leaves the counts as they were.
  if (gObjectTotal + 1 >= gObjectCapacity) GrowObjectTable();
  if (gObjectCount == gObjectTotal) {
    ++gObjectCount;
    ++gObjectTotal;
  } else {
    ++gObjectTotal;
    ++gObjectCount;
    // Entries N..T-1 move up by one; the new object takes position N.
    MoveEntries(gObjectCount + 1, gObjectCount, gObjectTotal - gObjectCount);
  }
  const int32_t n = gObjectCount;
  gObjectKind[n] = kind;
  gRecordIndex[n] = recordSlot;
  gSelected[n] = 0;
  gSavedSelection[n] = 0;
  gFixed[n] = 0;
  gMarked[n] = 0;
  return n;
}

void FreeObjectRecord(int32_t i) {
  NoteTableEntryLeft(i);
  const int32_t slot = gRecordIndex[i];
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) {
    gLinePool.Release(slot);
    return;
  }
  if (IsPolygonKind(kind)) {
    gPolygonPool.Release(slot);
    return;
  }
  switch (kind) {
    case kKindArc: gArcPool.Release(slot); break;
    case kKindBezier: gBezierPool.Release(slot); break;
    case kKindDimension: gDimensionPool.Release(slot); break;
    case kKindGroupBegin: gGroupPool.Release(slot); break;
    case kKindText: gTextPool.Release(slot); break;
    case kKindFlowText: gFlowTextPool.Release(slot); break;
    case kKindRaster:
    case kKindFill: gRasterPool.Release(slot); break;
    case kKindMetafile: gMetafilePool.Release(slot); break;
    default: break;  // group ends and unused codes have no record
  }
}

void RemoveObject(int32_t i) {
  if (i < 1 || i > gObjectCount) return;
  FreeObjectRecord(i);
  MoveEntries(i, i + 1, gObjectTotal - i);
  --gObjectCount;
  --gObjectTotal;
}

namespace {

// The removing pass over the table: every run of entries among 1..N that
// remove(r) picks (asked once for each of them, in table order) is freed, and
// the entries behind it close up in their order; keep(r) is called for every
// entry r that stays, before it moves to its new position. Returns the count
// of entries removed.
template <typename Remove, typename Keep>
int32_t RemoveEntries(Remove&& remove, Keep&& keep) {
  // The entries kept between two runs move down together as one block.
  const int32_t n = gObjectCount;
  const int32_t t = gObjectTotal;
  int32_t kept = 0;
  int32_t keptFrom = 1;  // the kept entries keptFrom..r-1 have not moved yet
  const auto moveKept = [&](int32_t end) {
    const int32_t count = end - keptFrom;
    const int32_t to = kept - count + 1;
    if (count > 0 && to != keptFrom) MoveEntries(to, keptFrom, count);
  };
  for (int32_t r = 1; r <= t; ++r) {
    if (r <= n && remove(r)) {
      moveKept(r);
      keptFrom = r + 1;
      if (gObjectKind[r] == kKindWallOutline && gWallMergeRunning == 0) {
        gWallRecalcPending = 1;
        const uint8_t layer = GetLayer(r);
        if (layer <= 64) gWallsChanged[layer] = 1;
      }
      FreeObjectRecord(r);
    } else {
      keep(r);
      ++kept;
    }
  }
  moveKept(t + 1);
  const int32_t removed = t - kept;
  gObjectCount = n - removed;
  gObjectTotal = kept;
  return removed;
}

// The selected runs: a run starts at a flag of 1 and goes on over every
// following non-zero flag.
template <typename Keep>
void RemoveSelectedRuns(Keep&& keep) {
  bool inRun = false;
  RemoveEntries(
      [&inRun](int32_t r) {
        inRun = inRun ? gSelected[r] != 0 : gSelected[r] == 1;
        return inRun;
      },
      keep);
}

// What deleting a layer removes, decided entry by entry in table order from
// the layer byte each record held before the deletion: what
// SelectLayerObjects(layer, 0) selects (an existing group of the layer with
// its existing members of the layer, nested begins and its end), less
// construction lines and arcs while they do not belong to layers (unless a
// scale change is rescaling), and the hidden entries of the layer, a hidden
// group with its whole run, less construction styles while they do not
// belong to layers.
class TLayerEntryRule {
 public:
  explicit TLayerEntryRule(uint8_t layer)
      : layer_(layer),
        n_(gObjectCount),
        step_(gCurrentUndoStep),
        dropConstruction_(gConstructionLinesOnLayers == 0 && gRescalingForScaleChange == 0),
        keepHiddenConstruction_(gConstructionLinesOnLayers == 0),
        renumbered_(LineStylesRenumbered()) {}

  // stored: the layer byte of entry i's record (gCurrentLayer without one);
  // line: its line record, when it is a line that has one.
  bool Take(int32_t i, uint8_t stored, const TLineRecord* line) {
    const bool onLayer = (stored == 0 ? 1 : stored) == layer_;
    // Off the layer and outside a taken run, nothing is taken.
    if (!onLayer && i > groupEnd_ && i > hiddenEnd_) return false;
    const TObjectKind kind = gObjectKind[i];
    const int8_t created = gCreatedStep[i];
    const bool exists = created >= 1 && created <= step_;
    bool take = false;
    if (i <= groupEnd_) {
      take = (exists && (kind == kKindGroupBegin || onLayer)) ||
             (i == groupEnd_ && kind == kKindGroupEnd);
    } else if (exists && onLayer) {
      met = true;
      if (kind == kKindGroupBegin) {
        groupEnd_ = MatchingGroupEnd(i);
        if (groupEnd_ == 0) groupEnd_ = n_;  // an open group reaches to the end of the table
        take = true;
      } else {
        take = kind != kKindGroupEnd;
      }
    }
    if (take && dropConstruction_ && (IsLineKind(kind) || kind == kKindArc)) {
      const int16_t style =
          line != nullptr ? LineStyleAsListed(line->LineStyle, renumbered_) : GetLineStyle(i);
      if (style >= 50) take = false;
    }
    if (i <= hiddenEnd_) return true;
    if (!exists && kind != kKindGroupEnd && onLayer &&
        !(keepHiddenConstruction_ && IsConstructionLineStyle(i))) {
      if (kind != kKindGroupBegin) return true;
      if (const int32_t end = MatchingGroupEnd(i); end != 0) {
        hiddenEnd_ = end;
        return true;
      }
    }
    return take;
  }

  bool met = false;  // an existing entry of the layer outside its groups was met

 private:
  uint8_t layer_;
  int32_t n_;
  int8_t step_;
  bool dropConstruction_;
  bool keepHiddenConstruction_;
  bool renumbered_;
  int32_t groupEnd_ = 0;   // the taken group reaches to here
  int32_t hiddenEnd_ = 0;  // the taken hidden run reaches to here
};

// The layer byte of entry i's record, or nullptr when it has none.
uint8_t* LayerByteOf(int32_t i) {
  uint8_t* layer = nullptr;
  VisitRecord(i, [&layer](auto& r) { layer = &r.Layer; });
  return layer;
}

// What became of the records a pass over the table met, so that entries
// sharing one record are dealt with once: the first entry naming a record
// decides, and every later one follows it (goes when the record went, and
// stays without being changed again when it stayed).
class TRecordFates {
 public:
  static constexpr uint8_t kUnmet = 0, kKept = 1, kRemoved = 2;

  TRecordFates() {
    // Kept between passes, so that a large drawing meets no fresh memory.
    static std::vector<uint8_t> marks[kRecordPoolCount];
    for (int p = 0; p < kRecordPoolCount; ++p) {
      marks[p].assign(static_cast<std::size_t>(RecordPoolCapacity(p)) + 1, kUnmet);
      marks_[p] = marks[p].data();
      sizes_[p] = marks[p].size();
    }
  }
  // The mark of a line slot; nullptr outside the pool.
  uint8_t* Line(int32_t slot) { return Mark(0, slot); }
  // The mark of the slot an entry of another kind names; nullptr when the
  // kind has no records or the slot lies outside the pool.
  uint8_t* Of(TObjectKind kind, int32_t slot) {
    const int pool = RecordPoolOf(kind);
    return pool < 0 ? nullptr : Mark(pool, slot);
  }

 private:
  uint8_t* Mark(int pool, int32_t slot) {
    const auto s = static_cast<std::size_t>(slot);
    return slot >= 1 && s < sizes_[pool] ? marks_[pool] + s : nullptr;
  }

  uint8_t* marks_[kRecordPoolCount];
  std::size_t sizes_[kRecordPoolCount];
};

}  // namespace

int32_t MatchingGroupEnd(int32_t i) {
  int32_t depth = 0;
  for (int32_t j = i; j <= gObjectCount; ++j) {
    if (gObjectKind[j] == kKindGroupBegin) ++depth;
    else if (gObjectKind[j] == kKindGroupEnd && --depth == 0) return j;
  }
  return 0;
}

void DeleteSelected() {
  gBusy = 1;
  if (gSelectionPresent == 1 && gObjectCount > 0) RemoveSelectedRuns([](int32_t) {});
  EndSelectionRemoval();
}

void EndSelectionRemoval() {
  gSymbolPlacementPending = 0;
  gSelectionPresent = 0;
  gSelectionMinX = 1000000.0;
  gSelectionMinY = 1000000.0;
  gSelectionMaxX = -1000000.0;
  gSelectionMaxY = -1000000.0;
  gBusy = 0;
  SelectionChanged();
}

TLayerRemoval RemoveLayerObjects(uint8_t layer) {
  TLayerRemoval result;
  if (gObjectCount == 0) return result;
  const uint8_t busy = gBusy;
  gBusy = 1;
  TLayerEntryRule rule(layer);
  const auto note = [&result](int32_t i) {
    if (result.count++ == 0) result.firstKind = gObjectKind[i];
  };
  if (gObjectTotal == gObjectCount) {
    // One pass: each record is read once, for the choice and, when its entry
    // stays, for the lowering; a record that several entries share is
    // decided by the first of them, lowered at most once and never freed
    // under an entry that stays.
    const uint8_t current = gCurrentLayer;
    const TObjectKind* kinds = gObjectKind.data();
    const int32_t* recordSlots = gRecordIndex.data();
    TRecordFates fates;
    uint8_t* lower = nullptr;  // the layer byte the kept entry's record lowers
    RemoveEntries(
        [&](int32_t i) {
          const TObjectKind kind = kinds[i];
          const int32_t slot = recordSlots[i];
          TLineRecord* line = nullptr;
          uint8_t* layerByte;
          uint8_t* fate;
          if (IsLineKind(kind)) {
            line = gLinePool.Find(slot);
            layerByte = line != nullptr ? &line->Layer : nullptr;
            fate = fates.Line(slot);
          } else {
            layerByte = LayerByteOf(i);
            fate = fates.Of(kind, slot);
          }
          if (fate != nullptr && *fate != TRecordFates::kUnmet) {
            lower = nullptr;
            const bool take = *fate == TRecordFates::kRemoved;
            if (take) note(i);
            return take;
          }
          const uint8_t stored = layerByte != nullptr ? *layerByte : current;
          const bool take = rule.Take(i, stored, line);
          if (layerByte != nullptr && fate != nullptr)
            *fate = take ? TRecordFates::kRemoved : TRecordFates::kKept;
          lower = stored > layer ? layerByte : nullptr;
          if (take) note(i);
          return take;
        },
        [&lower](int32_t) {
          if (lower != nullptr) --*lower;
        });
  } else {
    // Entries lifted above N: every choice is made before anything is
    // lowered or freed, then the flagged entries go and every entry left
    // is renumbered.
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      const uint8_t* layerByte = LayerByteOf(i);
      const TLineRecord* line =
          IsLineKind(gObjectKind[i]) ? gLinePool.Find(gRecordIndex[i]) : nullptr;
      if (!rule.Take(i, layerByte != nullptr ? *layerByte : gCurrentLayer, line)) continue;
      gSelected[i] = 1;
      note(i);
    }
    if (result.count > 0) RemoveSelectedRuns([](int32_t) {});
    RenumberLayersAfterDeletion(layer);
  }
  result.met = rule.met;
  gBusy = busy;
  return result;
}

void ClearDrawing() {
  NoteObjectTableReordered();
  const auto t = static_cast<std::size_t>(gObjectTotal);
  if (t > 0) {
    std::memset(gSelected.data() + 1, 0, t);
    std::memset(gSavedSelection.data() + 1, 0, t);
    std::memset(gMarked.data() + 1, 0, t);
    std::memset(gFixed.data() + 1, 0, t);
  }
  // Every record belongs to an entry 1..T, so emptying the pools frees exactly
  // the records of those entries.
  gLinePool.Empty();
  gArcPool.Empty();
  gBezierPool.Empty();
  gPolygonPool.Empty();
  gTextPool.Empty();
  gDimensionPool.Empty();
  gGroupPool.Empty();
  gRasterPool.Empty();
  gFlowTextPool.Empty();
  gMetafilePool.Empty();
  gObjectCount = 0;
  gObjectTotal = 0;
  gSelectionPresent = 0;
}

void InitObjectStore() {
  auto step = [](int number, auto&& action) {
    try {
      action();
    } catch (...) {
      platform::ShowMessage(platform::MsgType::Error, "Kernelfehler " + std::to_string(number));
    }
  };
  step(1, [] {
    gGroupingInProgress = 0;
    gObjectKind.Release();
    gRecordIndex.Release();
    gCreatedStep.Release();
    gDeletedStep.Release();
    gSelected.Release();
    gSavedSelection.Release();
    gFixed.Release();
    gMarked.Release();
    gDrawnOnScreen.Release();
    gSnapCandidate.Release();
    gSnapPassMark.Release();
    gGroupScratch.Release();
    gObjectCapacity = 0;
    gLinePool.Reset();
    gArcPool.Reset();
    gBezierPool.Reset();
    gPolygonPool.Reset();
    gTextPool.Reset();
    gDimensionPool.Reset();
    gGroupPool.Reset();
    gRasterPool.Reset();
    gFlowTextPool.Reset();
    gMetafilePool.Reset();
  });
  step(2, GrowObjectTable);
  step(3, GrowLinePool);
  step(4, GrowArcPool);
  step(5, GrowBezierPool);
  step(6, GrowPolygonPool);
  step(7, GrowTextPool);
  step(8, GrowDimensionPool);
  step(9, GrowGroupPool);
  step(10, GrowRasterPool);
  step(11, GrowFlowTextPool);
  step(12, GrowMetafilePool);
  step(13, [] {
    ResetSpatialIndex();
    gObjectCount = 0;
    gObjectTotal = 0;
    gCurrentUndoStep = 0;
    Host().ClearStoredViews();
  });
}

bool UsesHighLineStyles() {
  // The stored style decides, not the numbering a property dialog shows.
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const int8_t created = gCreatedStep[i];
    if (created < 1 || created > gCurrentUndoStep) continue;
    const int32_t slot = gRecordIndex[i];
    const TObjectKind kind = gObjectKind[i];
    int32_t style = 1;
    if (IsLineKind(kind)) {
      if (auto* r = gLinePool.Find(slot)) style = r->LineStyle;
    } else if (kind == kKindArc) {
      if (auto* r = gArcPool.Find(slot)) style = r->LineStyle;
    } else if (kind == kKindBezier) {
      if (auto* r = gBezierPool.Find(slot)) style = r->LineStyle;
    } else if (kind == kKindPolygon || kind == kKindSpline) {
      if (auto* r = gPolygonPool.Find(slot)) style = r->LineStyle;
    }
    style = std::abs(style);
    if (style >= 91 && style <= 124) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Creators

bool AddLine(int32_t colour, double x1, double y1, double x2, double y2) {
  LimitLineStyle();
  TLineRecord& r = InsertWithRecord(gLinePool, kKindLine);
  StoreLine(r, colour, x1, y1, x2, y2);
  gDrawingChanged = 1;
  return true;
}

bool AddLine3D(int32_t colour, double x1, double y1, double z1, double x2, double y2, double z2) {
  LimitLineStyle();
  TLineRecord& r = InsertWithRecord(gLinePool, kKindLine);
  StoreLine(r, colour, x1, y1, x2, y2);
  r.Z1 = z1 * gZoom;
  r.Z2 = z2 * gZoom;
  r.LineStart = gCurrentLineStart;
  r.LineEnd = gCurrentLineEnd;
  gDrawingChanged = 1;
  return true;
}

bool AddWallOutlineLine(int32_t colour, double x1, double y1, double x2, double y2) {
  return AddLineOfKind(kKindWallOutline, colour, x1, y1, x2, y2);
}
bool AddWallLine(int32_t colour, double x1, double y1, double x2, double y2) {
  return AddLineOfKind(kKindWallLine, colour, x1, y1, x2, y2);
}
bool AddHatchLine(int32_t colour, double x1, double y1, double x2, double y2) {
  return AddLineOfKind(kKindHatchLine, colour, x1, y1, x2, y2);
}
bool AddKind15Line(int32_t colour, double x1, double y1, double x2, double y2) {
  return AddLineOfKind(kKindLine15, colour, x1, y1, x2, y2);
}

bool AddEmptyLineEntry() {
  InsertWithRecord(gLinePool, kKindLine);
  return true;
}

void NormaliseArcAngles(float& s, float& e) {
  if (s == e) {
    s = 0.0f;
    e = 360.0f;
    return;
  }
  // An angle that is no number or infinite would keep the turns below from
  // ending: such an arc becomes the full circle.
  if (!std::isfinite(s) || !std::isfinite(e)) {
    s = 0.0f;
    e = 360.0f;
    return;
  }
  // Angles of a million degrees and more are first reduced to one turn, so
  // that adding and subtracting whole turns below stays short and exact.
  constexpr float kFar = 1.0e6f;
  if (std::fabs(s) >= kFar || std::fabs(e) >= kFar) {
    s = std::fmod(s, 360.0f);
    e = std::fmod(e, 360.0f);
    if (s == e) {
      s = 0.0f;
      e = 360.0f;
      return;
    }
  }
  while (s > e) e += 360.0f;
  while (s >= 360.0f && e >= 360.0f) {
    s -= 360.0f;
    e -= 360.0f;
  }
  while (e - s > 360.0f) e -= 360.0f;
}

bool AddArc(int32_t colour, double centreX, double centreY, double radius1, double radius2,
            float startAngle, float endAngle, float rotation) {
  NormaliseArcAngles(startAngle, endAngle);
  if (radius1 == 0.0 || radius2 == 0.0) {
    gDrawingChanged = 1;
    return false;
  }
  tbogendaten& r = InsertWithRecord(gArcPool, kKindArc);
  r.CentreX = WorldX(centreX);
  r.CentreY = WorldY(centreY);
  r.Radius1 = std::fabs(radius1 * gZoom);
  r.Radius2 = std::fabs(radius2 * gZoom);
  r.StartAngle = startAngle;
  r.EndAngle = endAngle;
  r.Rotation = rotation;
  StampCurrentAttributes(r, colour);
  r.Fill.HatchAngle = 0.0f;
  r.Fill.Alpha = 0;
  gDrawingChanged = 1;
  return true;
}

bool AddBezier(int32_t colour, double x1, double y1, double x2, double y2, double x3, double y3,
               double x4, double y4) {
  Tbezierdaten& r = InsertWithRecord(gBezierPool, kKindBezier);
  r.X1 = WorldX(x1);
  r.Y1 = WorldY(y1);
  r.X2 = WorldX(x2);
  r.Y2 = WorldY(y2);
  r.X3 = WorldX(x3);
  r.Y3 = WorldY(y3);
  r.X4 = WorldX(x4);
  r.Y4 = WorldY(y4);
  StampCurrentAttributes(r, colour);
  r.Fill.HatchAngle = 0.0f;
  r.Fill.Alpha = 0;
  gDrawingChanged = 1;
  return true;
}

bool AddPolygon(int32_t colour) {
  const int32_t n = gPointCount;
  const bool close = n >= 1 && gCurrentLineStyle < 1 &&
                     (gPointX[n] != gPointX[1] || gPointY[n] != gPointY[1]);
  // The closing point must still fit.
  if (!PointCountFits(close ? n + 1 : n)) return false;
  Tpolygondaten& r = InsertWithRecord(gPolygonPool, kKindPolygon);
  StorePoints(r, n);
  int32_t count = n;
  if (close) {
    r.X[static_cast<std::size_t>(n)] = r.X[0];
    r.Y[static_cast<std::size_t>(n)] = r.Y[0];
    ++count;
  }
  r.PointCount = static_cast<uint16_t>(count);
  StampCurrentAttributes(r, colour);
  r.Fill.Alpha = 0;
  r.Fill.HatchAngle = 0.0f;
  r.Fill.TextureRotation = 0;
  if (gDrawingMode == kModeWall || gDrawingMode == kModeWallChain || gFileTransferActive == 1) {
    r.Background = gWallBackground;
    r.BackgroundColour = gWallBackgroundColour;
  } else {
    r.Background = 0;
    r.BackgroundColour = 0;
  }
  gPointCount = 0;
  gDrawingChanged = 1;
  return true;
}

bool AddSpline(int32_t colour) {
  const int32_t n = gPointCount;
  if (!PointCountFits(n)) return false;
  Tpolygondaten& r = InsertWithRecord(gPolygonPool, kKindSpline);
  StorePoints(r, n);
  // A repeated last point (a double click ends the input) is dropped.
  if (n >= 2 && gPointX[n] == gPointX[n - 1] && gPointY[n] == gPointY[n - 1]) --gPointCount;
  r.PointCount = gPointCount;
  StampCurrentAttributes(r, colour);
  r.Fill.Alpha = 0;
  r.Fill.HatchAngle = 0.0f;
  r.SplineMode = 0;
  gDrawingChanged = 1;
  return true;
}

bool AddGradient(uint8_t gradientType, int32_t colour1, int32_t colour2, uint8_t hls,
                 uint8_t counterClockwise) {
  // Type 7 (with or without the HLS additions) carries a path behind its outline.
  const bool withPath = gradientType == 7 || gradientType == 57 || gradientType == 107;
  const int32_t n = withPath ? gGradientPathCount : gPointCount;
  if (!PointCountFits(n)) return false;
  Tpolygondaten& r = InsertWithRecord(gPolygonPool, kKindGradient);
  StorePoints(r, n);
  r.PointCount = static_cast<uint16_t>(n);
  r.OutlineCount = withPath ? gPointCount : 0;
  r.Colour = colour1;
  r.SecondColour = colour2;
  uint8_t code = gradientType;
  if (hls == 1) code = static_cast<uint8_t>(code + 50);
  if (hls == 1 && counterClockwise == 1) code = static_cast<uint8_t>(code + 100);
  r.GradientType = code;
  r.SubLayer = gCurrentSubLayer;
  r.Layer = gCurrentLayer;
  r.Fill.Alpha = 0;
  gPointCount = 0;
  gDrawingChanged = 1;
  return true;
}
