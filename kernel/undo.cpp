// Undo and redo on the step bytes of the object table, the copy-on-write of
// the selection, deletion with undo, the trimming of the history, the
// structure check of the drawing and the emergency save.
//
// Every routine that moves entries does it in one pass over the table: runs
// of entries are shifted with block moves, so the cost is linear in the table
// size whatever the number of runs. Undo and redo of a step touch only the
// entries of that step: every step keeps the list of its entries.
#include "kernel/undo.h"
#include "kernel/undobase.h"
#include "kernel/spatialindex.h"
#include "kernel/flagscan.h"
#include "kernel/stepbytes.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "state/tools.h"
#include "state/walls.h"
#include "kernel/host.h"
#include "kernel/selectionstate.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/messages.h"
#include "state/drawingmodes.h"

namespace {

// The step an opened drawing was read in: undo never goes below it, so the
// drawing just opened cannot be undone away. 0 in a new drawing.
int8_t gUndoBaseStep = 0;

// Holds gBusy at 1 while the purges move entries, so that clicks in the
// drawing area and the autosave wait; the former value comes back afterwards.
struct ScopedBusyFlag {
  uint8_t saved = gBusy;
  ScopedBusyFlag() { gBusy = 1; }
  ~ScopedBusyFlag() { gBusy = saved; }
  ScopedBusyFlag(const ScopedBusyFlag&) = delete;
  ScopedBusyFlag& operator=(const ScopedBusyFlag&) = delete;
};

// The entries that carry minus step m in one of their step bytes, for every
// m: the entries undo and redo of step m swap the bytes of. The lists may
// hold entries that no longer carry it (a swap tests each), never lack one.
// They hold while gStepBytesRearranged is what they were last kept at: the
// routines that write such bytes or move entries either keep the lists in
// step and say so, or leave them to be gathered again by one pass over the
// table at the next undo or redo.
struct TStepEntries {
  std::vector<int32_t> of[129];
  bool valid = false;
  uint64_t keptAt = 0;
};
TStepEntries gStepEntries;

// What the last purge established: entries 1..total held no created byte
// that a purge drops (-1, or step or above), when steps begun had reached
// stepsBegun and the table had been rearranged `rearranged` times.
struct TPurgedEntries {
  bool valid = false;
  int step = 0;
  uint32_t stepsBegun = 0;
  uint64_t rearranged = 0;
  int32_t total = 0;
};
TPurgedEntries gPurged;

bool StepEntriesHold() { return gStepEntries.valid && gStepEntries.keptAt == gStepBytesRearranged; }
void StepEntriesKept() { gStepEntries.keptAt = gStepBytesRearranged; }

// Calls visit(i) for the entries 1..gObjectTotal whose step bytes may have a
// bit of `bits` set: eight entries at a time are passed over while none of
// their bytes has one (most entries carry the plain bytes 1 and 0).
template <typename Visit>
void ForEntriesWithStepBits(uint64_t bits, Visit&& visit) {
  const int8_t* created = gCreatedStep.data();
  const int8_t* deleted = gDeletedStep.data();
  const int32_t total = gObjectTotal;
  for (int32_t i = 1; i <= total;) {
    if (i + 7 <= total) {
      uint64_t createdWord, deletedWord;
      std::memcpy(&createdWord, created + i, sizeof createdWord);
      std::memcpy(&deletedWord, deleted + i, sizeof deletedWord);
      if (((createdWord | deletedWord) & bits) == 0) {
        i += 8;
        continue;
      }
    }
    for (const int32_t stop = std::min(total, i + 7); i <= stop; ++i) visit(i);
  }
}

// Gathers every list in one pass over the table, passing over the entries
// without a negative byte.
void GatherStepEntries() {
  for (auto& list : gStepEntries.of) list.clear();
  const int8_t* created = gCreatedStep.data();
  const int8_t* deleted = gDeletedStep.data();
  ForEntriesWithStepBits(0x8080808080808080ull, [&](int32_t i) {
    if (created[i] < 0) gStepEntries.of[-created[i]].push_back(i);
    if (deleted[i] < 0 && deleted[i] != created[i]) gStepEntries.of[-deleted[i]].push_back(i);
  });
  gStepEntries.valid = true;
  StepEntriesKept();
}

// Applies f to every per-object array of the table. The copy-on-write and the
// purges move whole entries, so every array travels with its entry.
template <typename F>
void ForEachTableArray(F&& f) {
  f(gObjectKind);
  f(gRecordIndex);
  f(gCreatedStep);
  f(gDeletedStep);
  f(gSelected);
  f(gSavedSelection);
  f(gFixed);
  f(gMarked);
  f(gDrawnOnScreen);
  f(gSnapCandidate);
  f(gSnapPassMark);
  f(gGroupScratch);
}

// A stretch of entries that moves: from .. from+count-1 go to to .. to+count-1.
struct TEntryShift {
  int32_t to;
  int32_t from;
  int32_t count;
};

// Moves the stretches one after the other, in the order given (each may
// overlap its own destination, and a later one the places an earlier one
// left). Each array of the table takes all of them before the next array is
// touched, so that every array is passed over once as one stream.
void MoveTableStretches(const std::vector<TEntryShift>& shifts) {
  for (const TEntryShift& m : shifts)
    if (m.count > 0 && m.to != m.from) NoteTableEntriesMoved(m.to, m.from, m.count);
  ForEachTableArray([&](auto& a) {
    for (const TEntryShift& m : shifts)
      if (m.count > 0 && m.to != m.from)
        a.Move(static_cast<std::size_t>(m.to), static_cast<std::size_t>(m.from),
               static_cast<std::size_t>(m.count));
  });
}

// Keeps the invariant that the selection and mark flags above the table end
// are 0: clears them for the recordSlots from first to last.
void ClearVacatedFlags(int32_t first, int32_t last) {
  if (last > gObjectCapacity) last = gObjectCapacity;
  if (first > last) return;
  const auto n = static_cast<std::size_t>(last - first + 1);
  std::memset(gSelected.data() + first, 0, n);
  std::memset(gMarked.data() + first, 0, n);
}

// Removes every entry that nextDropped names, freeing its record; the others
// close up in their order. nextDropped(p) is the first entry from p on to
// remove (gObjectTotal + 1 when there is none), so that a search over the
// bytes can pass over the long stretches that stay. gObjectCount drops by
// the removed entries that lay within it. The caller may name the first
// entry that can be dropped: the entries before it keep their places.
template <typename NextDropped>
void RemoveEntries(NextDropped&& nextDropped, int32_t firstDropped = 1) {
  const ScopedBusyFlag busy;
  const int32_t total = gObjectTotal;
  const int32_t count = gObjectCount;
  const bool listsHeld = StepEntriesHold();
  std::vector<int32_t> dropped;
  for (int32_t p = nextDropped(std::max(firstDropped, 1)); p <= total; p = nextDropped(p + 1))
    dropped.push_back(p);
  if (dropped.empty()) return;
  for (int32_t p : dropped) FreeObjectRecord(p);
  // The stretch behind the k-th dropped entry moves down by k + 1.
  std::vector<TEntryShift> shifts;
  shifts.reserve(dropped.size());
  for (std::size_t k = 0; k < dropped.size(); ++k) {
    const int32_t from = dropped[k] + 1;
    const int32_t end = k + 1 < dropped.size() ? dropped[k + 1] : total + 1;
    shifts.push_back({from - static_cast<int32_t>(k + 1), from, end - from});
  }
  MoveTableStretches(shifts);
  const auto removedInRange = static_cast<int32_t>(
      std::upper_bound(dropped.begin(), dropped.end(), count) - dropped.begin());
  gObjectTotal = total - static_cast<int32_t>(dropped.size());
  gObjectCount = std::min(count - removedInRange, gObjectTotal);
  ClearVacatedFlags(gObjectTotal + 1, total + 1);
  if (!listsHeld) return;
  // The step lists follow: a dropped entry leaves them, the others move
  // down by the dropped entries before them.
  for (auto& list : gStepEntries.of) {
    std::size_t kept = 0;
    for (int32_t e : list) {
      const auto below = std::lower_bound(dropped.begin(), dropped.end(), e);
      if (below != dropped.end() && *below == e) continue;
      list[kept++] = e - static_cast<int32_t>(below - dropped.begin());
    }
    list.resize(kept);
  }
  StepEntriesKept();
}

// Shifts every step byte of entries 1..gObjectTotal down by c steps: the
// steps older than the kept ones merge into step 1. A negative byte that
// reaches 0 or more belonged to a step that fell off: a created byte then
// marks the entry for removal (-1), a deleted byte becomes 0 (a plain object).
void ShiftStepBytes(int c) {
  ++gStepBytesRearranged;
  int8_t* created = gCreatedStep.data();
  int8_t* deleted = gDeletedStep.data();
  // Entries with the bytes 0 and 1 (most were there before the history
  // began) keep them and are passed over.
  ForEntriesWithStepBits(0xFEFEFEFEFEFEFEFEull, [&](int32_t i) {
    int b = created[i];
    if (b > 0) {
      created[i] = static_cast<int8_t>(std::max(b - c, 1));
    } else if (b < 0) {
      created[i] = static_cast<int8_t>(b + c >= 0 ? -1 : b + c);
    }
    b = deleted[i];
    if (b > 0) {
      deleted[i] = static_cast<int8_t>(std::max(b - c, 1));
    } else if (b < 0) {
      deleted[i] = static_cast<int8_t>(b + c >= 0 ? 0 : b + c);
    }
  });
}

// Swaps the two step bytes of every entry that carries -m in either byte:
// that is all undo and redo of step m do. Only the entries of step m's list
// are looked at.
void SwapStepBytes(int m) {
  if (!StepEntriesHold()) GatherStepEntries();
  const auto key = static_cast<int8_t>(-m);
  int8_t* created = gCreatedStep.data();
  int8_t* deleted = gDeletedStep.data();
  const int32_t total = gObjectTotal;
  for (int32_t i : gStepEntries.of[m]) {
    if (i > total) continue;
    const int8_t c = created[i];
    const int8_t d = deleted[i];
    if (c == key || d == key) {
      created[i] = d;
      deleted[i] = c;
    }
  }
#ifndef NDEBUG
  // Every entry that carries the key is on the list.
  std::vector<int32_t> listed = gStepEntries.of[m];
  std::sort(listed.begin(), listed.end());
  for (int32_t i = 1; i <= total; ++i)
    assert(((created[i] != key && deleted[i] != key) ||
            std::binary_search(listed.begin(), listed.end(), i)) &&
           "an entry got minus a step in a byte without joining the step's list or counting in "
           "gStepBytesRearranged");
#endif
  // The swap keeps every list right.
  ++gStepBytesRearranged;
  StepEntriesKept();
}

// A copy of the record of entry i in a new slot of its pool (0 for a group
// end, which has none). Strings, point arrays and picture streams are copied,
// never shared.
template <typename Rec>
int32_t CopyInto(RecordPool<Rec>& pool, int32_t slot) {
  const Rec* source = pool.Find(slot);
  if (!source) throw std::runtime_error("record missing");
  const Rec copy = *source;  // copied before Acquire may grow the pool
  const int32_t newSlot = pool.Acquire();
  pool[newSlot] = copy;
  return newSlot;
}

int32_t CopyRecordOf(int32_t i) {
  const TObjectKind kind = gObjectKind[i];
  const int32_t slot = gRecordIndex[i];
  if (IsLineKind(kind)) return CopyInto(gLinePool, slot);
  if (IsPolygonKind(kind)) return CopyInto(gPolygonPool, slot);
  switch (kind) {
    case kKindArc: return CopyInto(gArcPool, slot);
    case kKindBezier: return CopyInto(gBezierPool, slot);
    case kKindDimension: return CopyInto(gDimensionPool, slot);
    case kKindGroupBegin: return CopyInto(gGroupPool, slot);
    case kKindText: return CopyInto(gTextPool, slot);
    case kKindFlowText: return CopyInto(gFlowTextPool, slot);
    case kKindRaster:
    case kKindFill: {
      const int32_t newSlot = CopyInto(gRasterPool, slot);
      // The copy is the old version, kept for undo: it holds only its stored
      // data, and decodes its picture afresh when undo brings it back.
      TRasterRecord& copy = gRasterPool[newSlot];
      copy.Decoded.reset();
      copy.DecodedValid = 0;
      copy.DecodedMask.reset();
      return newSlot;
    }
    case kKindMetafile: return CopyInto(gMetafilePool, slot);
    case kKindGroupEnd: return 0;
    default: throw std::runtime_error("unknown object kind");
  }
}

// Gives a record slot of a copy that was not placed back to the pool of its
// source entry's kind.
void ReleaseCopy(int32_t source, int32_t slot) {
  const TObjectKind kind = gObjectKind[source];
  if (IsLineKind(kind)) gLinePool.Release(slot);
  else if (IsPolygonKind(kind)) gPolygonPool.Release(slot);
  else if (kind == kKindArc) gArcPool.Release(slot);
  else if (kind == kKindBezier) gBezierPool.Release(slot);
  else if (kind == kKindDimension) gDimensionPool.Release(slot);
  else if (kind == kKindGroupBegin) gGroupPool.Release(slot);
  else if (kind == kKindText) gTextPool.Release(slot);
  else if (kind == kKindFlowText) gFlowTextPool.Release(slot);
  else if (kind == kKindRaster || kind == kKindFill) gRasterPool.Release(slot);
  else if (kind == kKindMetafile) gMetafilePool.Release(slot);
}

struct TRun {
  int32_t first;
  int32_t last;
};

// The step lists after CopySelectedRuns placed the copies of `runs` (in
// table order) for step s: every entry moved up by the copies of the runs
// wholly below it; each run and its copies join the list of step s.
void FollowCopiedRuns(const std::vector<TRun>& runs, int8_t s) {
  std::vector<int32_t> copiesBelow(runs.size() + 1, 0);  // of the runs before run k
  for (std::size_t k = 0; k < runs.size(); ++k)
    copiesBelow[k + 1] = copiesBelow[k] + runs[k].last - runs[k].first + 1;
  for (auto& list : gStepEntries.of) {
    for (int32_t& e : list) {
      // The runs that end below e.
      const auto k = std::partition_point(runs.begin(), runs.end(),
                                          [e](const TRun& r) { return r.last < e; }) -
                     runs.begin();
      e += copiesBelow[static_cast<std::size_t>(k)];
    }
  }
  std::vector<int32_t>& step = gStepEntries.of[s];
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const int32_t n = runs[k].last - runs[k].first + 1;
    // The run now starts behind the copies of the runs before it, and its copies follow it.
    const int32_t first = runs[k].first + copiesBelow[k];
    for (int32_t e = first; e < first + 2 * n; ++e) step.push_back(e);
  }
  StepEntriesKept();
}

// The first selected entry from p to last (last + 1 when there is none): the
// flags are searched as bytes, not judged one by one.
int32_t NextSelected(int32_t p, int32_t last) {
  if (p > last) return last + 1;
  const uint8_t* flags = gSelected.data();
  const void* hit = std::memchr(flags + p, 1, static_cast<std::size_t>(last - p + 1));
  return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - flags) : last + 1;
}

// Places the hidden copies of step s: every run of selected entries gets its
// copies right behind it. All allocation happens before the first entry
// moves, so a failure leaves the table as it was.
void CopySelectedRuns(int8_t s) {
  const int32_t count = gObjectCount;
  std::vector<TRun> runs;
  int32_t copies = 0;
  for (int32_t p = NextSelected(1, count); p <= count; p = NextSelected(p, count)) {
    int32_t e = p;
    while (e + 1 <= count && gSelected[e + 1] == 1) ++e;
    runs.push_back({p, e});
    copies += e - p + 1;
    p = e + 1;
  }
  if (copies == 0) return;
  const bool listsHeld = StepEntriesHold();

  while (gObjectTotal + copies >= gObjectCapacity) GrowObjectTable();
  // The record copies, in table order of their sources.
  std::vector<int32_t> recordSlots;
  recordSlots.reserve(static_cast<std::size_t>(copies));
  try {
    for (const TRun& run : runs)
      for (int32_t source = run.first; source <= run.last; ++source) recordSlots.push_back(CopyRecordOf(source));
  } catch (...) {
    std::size_t k = 0;
    for (const TRun& run : runs)
      for (int32_t source = run.first; source <= run.last && k < recordSlots.size(); ++source, ++k)
        ReleaseCopy(source, recordSlots[k]);
    throw;
  }

  // From the top down: the entries above the last run move up by every copy,
  // then each run with the entries between it and the run before moves up
  // by the copies of the runs before it, down to the first run, which stays.
  const int32_t total = gObjectTotal;
  // The purge of this step found nothing to drop: the copies (minus this
  // step) and the edited entries (this step) keep it so, wherever they move.
  const bool purgedHeld = gPurged.valid && s >= 2 && gPurged.step == s &&
                          gPurged.stepsBegun == gUndoStepsBegun &&
                          gPurged.rearranged == gStepBytesRearranged && gPurged.total == total;
  std::vector<TEntryShift> shifts;
  shifts.reserve(runs.size());
  int32_t shift = copies;
  int32_t above = total;  // the highest entry of the stretch that moves next
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    shifts.push_back({run->last + 1 + shift, run->last + 1, above - run->last});
    shift -= run->last - run->first + 1;
    above = run->last;
  }
  MoveTableStretches(shifts);
  // Each run now starts behind the copies of the runs before it; its copies
  // take the places right behind it.
  std::size_t k = 0;    // the record copy of the next source
  int32_t before = 0;  // the copies of the runs before this one
  for (const TRun& run : runs) {
    const int32_t n = run.last - run.first + 1;
    for (int32_t source = run.first + before; source <= run.last + before; ++source, ++k) {
      const int32_t copy = source + n;
      gObjectKind[copy] = gObjectKind[source];
      gRecordIndex[copy] = recordSlots[k];
      gCreatedStep[copy] = static_cast<int8_t>(-s);
      gDeletedStep[copy] = gCreatedStep[source];
      gSelected[copy] = 0;
      gSavedSelection[copy] = 0;
      gMarked[copy] = 0;
      // The copy comes back on undo and keeps the fixing of its source then.
      gFixed[copy] = gFixed[source];
      gDrawnOnScreen[copy] = 0;
      gSnapCandidate[copy] = 0;
      gSnapPassMark[copy] = 0;
      gGroupScratch[copy] = 0;
      gCreatedStep[source] = s;
      gDeletedStep[source] = static_cast<int8_t>(-s);
    }
    before += n;
  }
  gObjectTotal = total + copies;
  gObjectCount = count + copies;
  ClearVacatedFlags(gObjectTotal + 1, gObjectTotal + 1);
  if (listsHeld) FollowCopiedRuns(runs, s);
  if (purgedHeld) {
    gPurged.rearranged = gStepBytesRearranged;
    gPurged.total = gObjectTotal;
  }
}

// The first and second selected objects in table order (0 when there are fewer).
void FirstSelected(int32_t& first, int32_t& second) {
  const int32_t n = gObjectCount;
  first = NextSelected(1, n);
  second = NextSelected(first + 1, n);
  if (first > n) first = 0;
  if (second > n) second = 0;
}

// The copies moved the entries behind each run: the object numbers that the
// tools hold are taken from the selection again.
void RenumberHeldObjects() {
  int32_t first = 0;
  int32_t second = 0;
  FirstSelected(first, second);
  if (gCurrentObject != 0 || gSecondObject != 0) {
    if (gCurrentObject < gSecondObject || gSecondObject == 0) {
      if (first != 0) gCurrentObject = first;
      if (second != 0) gSecondObject = second;
    } else {
      if (first != 0) gSecondObject = first;
      if (second != 0) gCurrentObject = second;
    }
  }
  if (gCurrentRasterImage != 0 && first != 0) gCurrentRasterImage = first;
  if (gEditedFlowText != 0 && first != 0) gEditedFlowText = first;
}

// A record that the structure check cannot read.
struct TUnreadableRecord : std::runtime_error {
  TUnreadableRecord() : std::runtime_error("unreadable record") {}
};

// Throws when entry i names no record of its kind's pool, or has a kind the
// table does not know.
void CheckRecordReadable(int32_t i) {
  const TObjectKind kind = gObjectKind[i];
  const int32_t slot = gRecordIndex[i];
  bool ok = false;
  if (IsLineKind(kind)) ok = gLinePool.Holds(slot);
  else if (IsPolygonKind(kind)) ok = gPolygonPool.Holds(slot);
  else {
    switch (kind) {
      case kKindArc: ok = gArcPool.Holds(slot); break;
      case kKindBezier: ok = gBezierPool.Holds(slot); break;
      case kKindDimension: ok = gDimensionPool.Holds(slot); break;
      case kKindGroupBegin: ok = gGroupPool.Holds(slot); break;
      case kKindGroupEnd: ok = true; break;
      case kKindText: ok = gTextPool.Holds(slot); break;
      case kKindFlowText: ok = gFlowTextPool.Holds(slot); break;
      case kKindRaster:
      case kKindFill: ok = gRasterPool.Holds(slot); break;
      case kKindMetafile: ok = gMetafilePool.Holds(slot); break;
      default: ok = false; break;
    }
  }
  if (!ok) throw TUnreadableRecord();
}

// Reduces the table to the drawing the user sees, so that the writer saves
// exactly that: every entry that exists now becomes a plain object of step 1,
// every hidden entry (undone objects, old versions kept for undo) is marked
// so that no step shows it. Entries that a routine had lifted above
// gObjectCount for a while are taken back into the drawing. Moves nothing and
// allocates nothing, so it also works when memory has run out.
void KeepVisibleDrawingOnly() {
  ++gStepBytesRearranged;
  gObjectCount = gObjectTotal;
  for (int32_t i = 1; i <= gObjectTotal; ++i) {
    const bool exists = ObjectExists(i);
    gCreatedStep[i] = exists ? int8_t{1} : int8_t{-1};
    gDeletedStep[i] = 0;
  }
  gCurrentUndoStep = 1;
  gRedoTop = 1;
}
}  // namespace

void NoteEntryOfCurrentStep(int32_t i) {
  if (gCurrentUndoStep >= 1 && StepEntriesHold()) gStepEntries.of[gCurrentUndoStep].push_back(i);
}

// ---------------------------------------------------------------------------
// Opening a step and trimming the history

void PurgeRedoSteps() {
  const int s = gCurrentUndoStep;
  // A version that the undo of an abandoned step brought back stays for good.
  for (int32_t i = 1; i <= gObjectTotal; ++i) {
    if (gDeletedStep[i] <= -s) gDeletedStep[i] = 0;
  }
  // Versions edited in an abandoned step go.
  RemoveEntries([s](int32_t p) {
    while (p <= gObjectTotal && gDeletedStep[p] < s) ++p;
    return p;
  });
}

void DropUndoneSteps() {
  if (gCurrentUndoStep >= gRedoTop) return;
  // The purge works for the step that opens next.
  const int8_t s = gCurrentUndoStep;
  gCurrentUndoStep = static_cast<int8_t>(s + 1);
  PurgeRedoSteps();
  gCurrentUndoStep = s;
  gRedoTop = s;
  Host().EnableRedoCommand(false);
}

namespace {

// The first entry the purge for new step r has to look at. Between two
// openings of steps, the entries the earlier purge looked at change their
// created bytes only to the current step (new objects, moves) or to minus
// the current step (deletions): neither is dropped at the next step while the
// counter has risen by exactly the steps begun since and was 2 or more then
// (at step 1 a deletion writes -1). Anything else (an undo or redo, the
// history merging old steps, entries moved or reordered, a byte set to
// another step) counts in gStepBytesRearranged, and the whole table is looked
// at. A drawing built by opening step after step, as symbols inserted one
// after the other, thus pays only for its new entries.
int32_t FirstEntryToPurge(int r) {
  if (!gPurged.valid || gPurged.step < 2) return 1;
  if (gStepBytesRearranged != gPurged.rearranged || gObjectTotal < gPurged.total) return 1;
  if (r != gPurged.step + static_cast<int64_t>(gUndoStepsBegun - gPurged.stepsBegun) || gCurrentUndoStep != r)
    return 1;
  return gPurged.total + 1;
}

}  // namespace

void PurgeDroppedEntries() {
  const int r = gRedoTop;
  // Superseded in a step that fell off the history (or in step 1), or
  // created in an abandoned step. Mostly there is none, or only far up in
  // the table: the pass starts at the first one.
  const int32_t from = FirstEntryToPurge(r);
  const int32_t first = FindStepMinusOneOrAtLeast(gCreatedStep.data(), static_cast<int8_t>(r), from, gObjectTotal);
  assert(first == FindStepMinusOneOrAtLeast(gCreatedStep.data(), static_cast<int8_t>(r), 1, gObjectTotal) &&
         "an entry below the purged ones changed its created byte without counting in gStepBytesRearranged");
  RemoveEntries(
      [r](int32_t p) {
        return FindStepMinusOneOrAtLeast(gCreatedStep.data(), static_cast<int8_t>(r), p, gObjectTotal);
      },
      first);
  gPurged = {true, r, gUndoStepsBegun, gStepBytesRearranged, gObjectTotal};
}

void BeginUndoStep() {
  ++gUndoStepsBegun;
  const int s = gCurrentUndoStep + 1;
  gCurrentUndoStep = static_cast<int8_t>(s);
  if (s <= gRedoTop) PurgeRedoSteps();
  gRedoTop = gCurrentUndoStep;
  if (gCurrentUndoStep > gUndoLimit + 10) {
    ShiftStepBytes(10);
    gCurrentUndoStep = static_cast<int8_t>(gCurrentUndoStep - 10);
    gRedoTop = static_cast<int8_t>(gRedoTop - 10);
  }
  PurgeDroppedEntries();
  Host().EnableUndoCommand(true);
  Host().EnableRedoCommand(false);
}

void CompactUndoHistory() {
  if (gCurrentUndoStep <= 10) return;
  if (gCurrentUndoStep <= gRedoTop) PurgeRedoSteps();
  gRedoTop = gCurrentUndoStep;
  ShiftStepBytes(gCurrentUndoStep - 10);
  gCurrentUndoStep = 11;
  gRedoTop = 11;
  PurgeDroppedEntries();
  gCurrentUndoStep = 10;
  gRedoTop = 10;
  Host().EnableUndoCommand(true);
  Host().EnableRedoCommand(false);
}

void ClearUndoHistory() {
  ++gStepBytesRearranged;
  if (gObjectCapacity > 0) {
    const auto n = static_cast<std::size_t>(gObjectCapacity) + 1;
    std::memset(gCreatedStep.data(), 0, n);
    std::memset(gDeletedStep.data(), 0, n);
  }
  gCurrentUndoStep = 0;
  gRedoTop = 0;
  gUndoBaseStep = 0;
  Host().EnableUndoCommand(false);
  Host().EnableRedoCommand(false);
}

void StartHistoryAtDrawing() {
  ++gStepBytesRearranged;
  for (int32_t i = 1; i <= gObjectTotal; ++i) {
    gCreatedStep[i] = ObjectExists(i) ? 1 : -1;
    gDeletedStep[i] = 0;
  }
  RemoveEntries([](int32_t p) {
    while (p <= gObjectTotal && gCreatedStep[p] != -1) ++p;
    return p;
  });
  gCurrentUndoStep = 1;
  gRedoTop = 1;
  gUndoBaseStep = 1;
  Host().EnableUndoCommand(false);
  Host().EnableRedoCommand(false);
}

// ---------------------------------------------------------------------------
// Undo and redo

void UndoStep() {
  try {
    if (gCurrentUndoStep > gUndoBaseStep) {
      const int m = gCurrentUndoStep;
      gCurrentUndoStep = static_cast<int8_t>(m - 1);
      SwapStepBytes(m);
      SettleAllPictureMemory();
      // The drawing now differs from what was saved or opened.
      gDrawingChanged = 1;
    }
    if (gCurrentUndoStep <= gUndoBaseStep || (gCurrentUndoStep == 1 && gRedoTop > 1))
      Host().EnableUndoCommand(false);
    Host().EnableRedoCommand(gCurrentUndoStep < gRedoTop);
  } catch (...) {
    EmergencySave();
  }
}

void RedoStep() {
  try {
    if (gCurrentUndoStep < gRedoTop) {
      const int m = gCurrentUndoStep + 1;
      gCurrentUndoStep = static_cast<int8_t>(m);
      SwapStepBytes(m);
      SettleAllPictureMemory();
      gDrawingChanged = 1;
      Host().EnableUndoCommand(true);
    }
    if (gCurrentUndoStep == gRedoTop) Host().EnableRedoCommand(false);
  } catch (...) {
    EmergencySave();
  }
}

int32_t UndoStepsAvailable() {
  return gRedoTop < 2 && gUndoBaseStep == 0 ? gCurrentUndoStep : gCurrentUndoStep - 1;
}

int32_t RedoStepsAvailable() { return gRedoTop - gCurrentUndoStep; }

// ---------------------------------------------------------------------------
// Copy-on-write and deletion

void CopySelectionForUndo() {
  // The caller changes the selected objects next.
  NoteSelectionEdited();
  try {
    Host().ShowWaitCursor(true);
    // A drag of the selection that goes on keeps changing what its first
    // call copied, without a step for every mouse move.
    const bool repeatedMove = gDrawingMode == kModeMoveSelection &&
                              static_cast<int32_t>(gDrawingMode) == gUndoCopyMode && gCtrlDown == 0;
    if (!repeatedMove) {
      if (gObjectCount > 0) {
        BeginUndoStep();
        CopySelectedRuns(gCurrentUndoStep);
      }
      RenumberHeldObjects();
    }
    gUndoCopyMode = gDrawingMode;
    Host().ShowWaitCursor(false);
  } catch (...) {
    Host().ShowWaitCursor(false);
    EmergencySave();
  }
  gDrawingChanged = 1;
}

void DeleteSelectedWithUndo() {
  BeginUndoStep();
  const int32_t count = gObjectCount;
  for (int32_t i = 1; i <= count; ++i) {
    if (gSelected[i] != 1) continue;
    gSelected[i] = 0;
    // Only what exists can be deleted; a hidden entry keeps its bytes.
    if (!ObjectExists(i)) continue;
    if (gObjectKind[i] == kKindWallOutline && gWallMergeRunning == 0) {
      gWallRecalcPending = 1;
      const uint8_t layer = GetLayer(i);
      if (layer <= 64) gWallsChanged[layer] = 1;
    }
    MarkDeletedInStep(i);
    NoteEntryOfCurrentStep(i);
  }
  gUndoCopyMode = -1;
  // One pass removes the groups left empty: an existing group begin whose
  // next existing entry is a group end goes together with that end. A group
  // that becomes empty only through this pass keeps its markers.
  for (int32_t i = 1; i <= count; ++i) {
    if (gObjectKind[i] != kKindGroupBegin || !ObjectExists(i)) continue;
    int32_t next = i + 1;
    while (next <= count && !ObjectExists(next)) ++next;
    if (next <= count && gObjectKind[next] == kKindGroupEnd) {
      MarkDeletedInStep(i);
      MarkDeletedInStep(next);
      NoteEntryOfCurrentStep(i);
      NoteEntryOfCurrentStep(next);
      i = next;
    }
  }
  gDrawingChanged = 1;
}

// ---------------------------------------------------------------------------
// Structure check and emergency save

std::string EmergencyFilePath() {
  const std::string& name = gSaveDialogFileName;
  const auto slash = name.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  // An emergency copy an earlier fault left may not have been looked at yet:
  // it is never overwritten, the next free number is taken instead.
  std::string path = folder + kEmergencyFileName;
  const std::string stem = path.substr(0, path.size() - 4);
  std::error_code error;
  for (int n = 2; std::filesystem::exists(path, error) && n < 1000; ++n)
    path = stem + std::to_string(n) + ".krz";
  return path;
}

int32_t GroupNestingBalance() {
  int32_t depth = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const TObjectKind kind = gObjectKind[i];
    if (kind == kKindGroupBegin) ++depth;
    else if (kind == kKindGroupEnd && --depth < 0) return -1;
  }
  return depth;
}

void CheckDrawingStructure() {
  const std::string fileName = EmergencyFilePath();
  bool fault = false;
  bool groupFault = false;
  bool layerFault = false;
  if (gBusy == 0 && gFileTransferActive == 0 && gObjectCount > 0) {
    bool unreadable = false;
    try {
      // Every entry of the object range counts, hidden ones included: the
      // hidden copies that undo keeps carry group markers like all others.
      int32_t depth = 0;
      for (int32_t i = 1; i <= gObjectCount; ++i) {
        CheckRecordReadable(i);
        const TObjectKind kind = gObjectKind[i];
        if (GetLayer(i) > 64) layerFault = true;
        if (kind == kKindGroupBegin) ++depth;
        else if (kind == kKindGroupEnd) --depth;
        if (depth < 0) groupFault = true;
      }
      if (depth != 0) groupFault = true;
    } catch (...) {
      unreadable = true;
    }
    if (unreadable) {
      if (gStructureFaultReported != 1)
        platform::ShowMessage(platform::MsgType::Warning,
                              "Schwerer Fehler in der Datenstruktur! Der Plan wird unter " +
                                  fileName + " gespeichert und das Programm beendet");
      Host().SetCornerPanelHint("Störung: schwerer Fehler in der Datenstruktur");
      fault = true;
      gStructureFaultReported = 1;
      EmergencySave();
    }
    if (layerFault) {
      if (gStructureFaultReported != 1)
        platform::ShowMessage(platform::MsgType::Warning,
                              "Es liegen Objekte auf nicht vorhandener Ebene! Die Zeichnung wird unter " +
                                  fileName + " gespeichert und das Programm beendet");
      Host().SetCornerPanelHint("Störung: Objekte auf nicht vorhandenem Planteil");
      fault = true;
      gStructureFaultReported = 1;
      EmergencySave();
    }
    if (groupFault) {
      if (gStructureFaultReported != 1)
        platform::ShowMessage(platform::MsgType::Warning,
                              "Die Gruppenstruktur der Zeichnung ist defekt! Die Zeichnung wird unter " +
                                  fileName + " gespeichert und das Programm beendet");
      Host().SetCornerPanelHint("Störung: Gruppenstruktur defekt");
      gStructureFaultReported = 1;
      fault = true;
      EmergencySave();
      Host().RequestProgramEnd();
    }
  }
  if (!fault) gStructureFaultReported = 0;
  if (gStructureFaultReported == 1) {
    Host().SetCornerPanelColour(255);
  } else {
    Host().SetCornerPanelHint("");
  }
}

void EmergencySave() {
  // The current step is not lowered: the file holds the drawing as the user
  // sees it, with the last finished step and the objects of the step under
  // way in their present state, never a hidden undo copy.
  if (gEmergencySave) return;
  gEmergencySave = 1;
  gRasterAbort = 1;
  const std::string fileName = EmergencyFilePath();
  if (gStructureFaultReported != 1)
    platform::ShowMessage(platform::MsgType::Warning,
                          "Schwerwiegender Systemfehler! Der Plan wird unter " + fileName +
                              " gespeichert und das Programm beendet!");
  bool saved = false;
  try {
    KeepVisibleDrawingOnly();
    gSaveDialogFileName = fileName;
    saved = WriteDrawingThroughHost();
  } catch (...) {
    saved = false;
  }
  // Only a saved drawing counts as unchanged; otherwise closing may still
  // offer to save it.
  if (saved) gDrawingChanged = 0;
  gRasterAbort = 1;
  Host().RequestProgramEnd();
}

void ResetUndoState() {
  gStepEntries = {};
  gPurged = {};
  gCurrentUndoStep = 0;
  gRedoTop = 0;
  gUndoBaseStep = 0;
  gUndoLimit = 100;
  gUndoCopyMode = -1;
  gEmergencySave = 0;
  gStructureFaultReported = 0;
  gRasterAbort = 0;
}
