// The object table and the creators: growth keeping every byte, the insertion
// rule, deletion in runs, clearing, initialisation, and what each creator
// stores (pixel to world conversion, arc angles, closing of filled polygons).
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kernel/host.h"
#include "objectstore_test_fixture.h"
#include "platform/messages.h"

namespace {

// A snapshot of one object's bytes across the parallel arrays of the table. The defaulted
// comparison covers every field, so a single array left behind by a move or a growth makes two
// snapshots differ.
struct TableBytes {
  TObjectKind kind;
  int8_t created, deleted;
  uint8_t selected, saved, fixed;
  bool operator==(const TableBytes&) const = default;
};

TableBytes BytesOf(int32_t i) {
  return {GetObjectKind(i), GetCreatedStep(i), GetDeletedStep(i),
          GetSelected(i),   gSavedSelection[i], GetFixed(i)};
}

// The tests give each line its own number as x1, which makes the record recognisable wherever its
// entry moves. The start value -1 shows up if the object is not read as a line.
double LineX1(int32_t i) {
  double x1 = -1, y1, x2, y2;
  GetLinePoints(i, x1, y1, x2, y2);
  return x1;
}

}  // namespace

TEST_F(ObjectStoreTest, InitialisationGivesOneGrowthStepEach) {
  // Capacity grows in fixed steps, and each pool has its own step. The figures below are the state
  // after exactly one step of each.
  EXPECT_EQ(gObjectCapacity, 65535);
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gObjectTotal, 0);
  EXPECT_EQ(gLinePool.Capacity(), 32767);
  EXPECT_EQ(gArcPool.Capacity(), 2047);
  EXPECT_EQ(gBezierPool.Capacity(), 2047);
  EXPECT_EQ(gPolygonPool.Capacity(), 1023);
  EXPECT_EQ(gGroupPool.Capacity(), 4095);
  EXPECT_EQ(gMetafilePool.Capacity(), 1023);
}

TEST_F(ObjectStoreTest, TableGrowsPastItsFirstStepKeepingEveryByte) {
  std::vector<TableBytes> expected;
  // Each array gets a pattern with its own period, so a byte that slips by one place or lands in
  // the wrong array is noticed. The loop stops at 65534, one entry short of the capacity, so the
  // table has not grown yet.
  for (int32_t i = 1; i <= 65534; ++i) {
    Line(i, static_cast<int8_t>(i % 100 + 1));
    SetFixed(i, i % 2);
    SetSelected(i, i % 3 == 0);
    gSavedSelection[i] = i % 5 == 0;
    // Only the kind byte changes. The record stays in the line pool, so the coordinates remain
    // readable below.
    if (i % 7 == 0) SetObjectKind(i, kKindHatchLine);
  }
  EXPECT_EQ(gObjectCapacity, 65535);
  // The 65535th entry reaches the capacity: the table grows before it is written.
  Line(65535);
  // One further step was added: 2 * 65535 = 131070.
  EXPECT_EQ(gObjectCapacity, 131070);
  for (int32_t i = 65536; i <= 70000; ++i) Line(i);
  ASSERT_EQ(gObjectCount, 70000);
  ASSERT_EQ(gObjectTotal, 70000);
  // Two steps of the line pool hold 65534 records, too few for 70000 lines, so a third is needed.
  EXPECT_EQ(gLinePool.Capacity(), 3 * 32767);
  for (int32_t i = 1; i <= 65534; ++i) {
    const TableBytes want{i % 7 == 0 ? kKindHatchLine : kKindLine,
                          static_cast<int8_t>(i % 100 + 1), 0,
                          static_cast<uint8_t>(i % 3 == 0), static_cast<uint8_t>(i % 5 == 0),
                          static_cast<uint8_t>(i % 2)};
    ASSERT_EQ(BytesOf(i), want) << "object " << i;
    ASSERT_EQ(LineX1(i), i) << "object " << i;
  }
  EXPECT_EQ(LineX1(70000), 70000);

  // A second initialisation returns every array to its first growth step.
  ClearDrawing();
  InitObjectStore();
  EXPECT_EQ(gObjectCapacity, 65535);
  EXPECT_EQ(gLinePool.Capacity(), 32767);
  // One element more than the capacity, because objects are numbered from 1 and index 0 is left
  // over.
  EXPECT_EQ(gObjectKind.size(), 65536u);
}

TEST_F(ObjectStoreTest, NewEntryGoesDirectlyAfterObjectCount) {
  for (int i = 1; i <= 5; ++i) Line(i * 10, static_cast<int8_t>(i));
  SetSelected(4, 1);
  SetFixed(5, 1);
  // Taken before the insertion, to be compared with the same objects at their new positions.
  const TableBytes fourth = BytesOf(4), fifth = BytesOf(5);
  // A routine lowers N for a while (as the copy-on-write does).
  gObjectCount = 3;
  // The new line takes position 4, directly after the lowered count. The hidden entries 4 and 5
  // move up to 5 and 6 with all their bytes, and gObjectTotal, which includes hidden entries, goes
  // from 5 to 6.
  ASSERT_TRUE(AddLine(0, 99, 99, 100, 100));
  EXPECT_EQ(gObjectCount, 4);
  EXPECT_EQ(gObjectTotal, 6);
  EXPECT_EQ(LineX1(4), 99);
  EXPECT_EQ(LineX1(5), 40);
  EXPECT_EQ(LineX1(6), 50);
  EXPECT_EQ(BytesOf(5), fourth);
  EXPECT_EQ(BytesOf(6), fifth);
  EXPECT_EQ(LineX1(3), 30);
}

TEST_F(ObjectStoreTest, NewEntriesStartWithClearFlags) {
  Line(1);
  // Stale flags left at the next table position by earlier work.
  gSelected[2] = 1;
  gSavedSelection[2] = 1;
  gFixed[2] = 1;
  gMarked[2] = 1;
  // Insertion has to clear all four flags itself, or the new object would appear selected, fixed
  // or marked from the start.
  Line(2);
  EXPECT_EQ(GetSelected(2), 0);
  EXPECT_EQ(gSavedSelection[2], 0);
  EXPECT_EQ(GetFixed(2), 0);
  EXPECT_EQ(GetMarked(2), 0);
}

TEST_F(ObjectStoreTest, DeleteSelectedClosesThreeRunsKeepingSurvivors) {
  for (int i = 1; i <= 10; ++i) Line(i, static_cast<int8_t>(i));
  // These two flags sit on survivors, so that their way to the new positions can be followed.
  SetFixed(4, 1);
  gSavedSelection[7] = 1;
  // An entry above N (hidden for a while) moves down with the others.
  gObjectCount = 9;
  // Three runs are selected: 2 to 3, 5 alone, and 8 to 9. Each survivor moves down by the number
  // of deleted objects below it, so object 7 moves by three to position 4.
  for (int i : {2, 3, 5, 8, 9}) SetSelected(i, 1);
  gSelectionPresent = 1;
  const int usedBefore = gLinePool.UsedCount();
  DeleteSelected();
  // Five objects go. The count falls from 9 to 4 and the total, which includes the hidden tenth
  // entry, from 10 to 5.
  EXPECT_EQ(gObjectCount, 4);
  EXPECT_EQ(gObjectTotal, 5);
  const int survivors[] = {1, 4, 6, 7, 10};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(LineX1(k + 1), survivors[k]);
    EXPECT_EQ(GetCreatedStep(k + 1), survivors[k]);
    EXPECT_EQ(GetSelected(k + 1), 0);
  }
  EXPECT_EQ(GetFixed(2), 1);
  EXPECT_EQ(gSavedSelection[4], 1);
  EXPECT_EQ(gLinePool.UsedCount(), usedBefore - 5);
  EXPECT_EQ(gSelectionPresent, 0);
  // The extents are reset to an empty range, with the minimum far above the maximum, so that the
  // first coordinate compared with them replaces both.
  EXPECT_EQ(gSelectionMinX, 1000000.0);
  EXPECT_EQ(gSelectionMaxY, -1000000.0);
  EXPECT_EQ(gBusy, 0);
  // Freed slots are taken again from the bottom.
  Line(50);
  // Deletion released slots 2, 3, 5, 8 and 9, and the pool hands out the lowest free one first.
  EXPECT_EQ(gRecordIndex[gObjectCount], 2);
}

TEST_F(ObjectStoreTest, DeleteSelectedWithoutSelectionOnlyResetsExtents) {
  Line(1);
  SetSelected(1, 1);
  // gSelectionPresent decides whether objects are deleted, not the flag of the single object. With
  // 0 here the selected line survives and merely loses its flag.
  gSelectionPresent = 0;
  gSelectionMinX = 5;
  DeleteSelected();
  EXPECT_EQ(gObjectCount, 1);
  EXPECT_EQ(gSelectionMinX, 1000000.0);
  EXPECT_EQ(GetSelected(1), 0);
}

TEST_F(ObjectStoreTest, DeletingWallOutlinesMarksTheirLayerUnlessMerging) {
  for (uint8_t merging : {0, 1}) {
    SCOPED_TRACE(merging);
    ClearDrawing();
    // While walls are being merged, deleting outlines must not ask for another recalculation.
    // Outside a merge the deletion sets the changed flag of the outline's own layer, here 3, and
    // the pending flag.
    gWallMergeRunning = merging;
    gWallRecalcPending = 0;
    gWallsChanged[3] = 0;
    gCurrentLayer = 3;
    ASSERT_TRUE(AddWallOutlineLine(0, 0, 0, 10, 0));
    SetSelected(1, 1);
    gSelectionPresent = 1;
    DeleteSelected();
    EXPECT_EQ(gObjectCount, 0);
    EXPECT_EQ(gWallsChanged[3], merging ? 0 : 1);
    EXPECT_EQ(gWallRecalcPending, merging ? 0 : 1);
  }
}

TEST_F(ObjectStoreTest, RemoveObjectIgnoresNumbersOutsideTheDrawing) {
  RemoveObject(1);  // empty drawing
  EXPECT_EQ(gObjectCount, 0);
  for (int i = 1; i <= 3; ++i) Line(i, static_cast<int8_t>(i));
  RemoveObject(0);
  // 4 is one past the last object. Like 0, it must leave the table and the pool alone.
  RemoveObject(4);
  EXPECT_EQ(gObjectCount, 3);
  RemoveObject(2);
  EXPECT_EQ(gObjectCount, 2);
  EXPECT_EQ(gObjectTotal, 2);
  EXPECT_EQ(LineX1(2), 3);
  EXPECT_EQ(GetCreatedStep(2), 3);
  EXPECT_EQ(gLinePool.UsedCount(), 2);
}

TEST_F(ObjectStoreTest, FullPoolGrowsAndFreedSlotsAreReused) {
  // Exactly one step of the arc pool is filled. The capacity must still be 2047 afterwards, since
  // growth waits for the record that no longer fits.
  for (int i = 1; i <= 2047; ++i) ASSERT_TRUE(AddArc(0, i, i, 5, 5, 0, 360, 0));
  EXPECT_EQ(gArcPool.Capacity(), 2047);
  ASSERT_TRUE(AddArc(0, 0, 0, 5, 5, 0, 360, 0));
  EXPECT_EQ(gArcPool.Capacity(), 4094);
  // This releases the record's slot only. The entry keeps its place in the table and its slot
  // number, now pointing at a free slot.
  FreeObjectRecord(10);
  EXPECT_FALSE(gArcPool.Holds(gRecordIndex[10]));
  EXPECT_EQ(gObjectCount, 2048);  // the entry itself stays
  // The slot is already free, so removing the entry must cope with a record that is gone. The next
  // arc then takes slot 10 again.
  RemoveObject(10);
  ASSERT_TRUE(AddArc(0, 1, 1, 5, 5, 0, 360, 0));
  EXPECT_EQ(gRecordIndex[gObjectCount], 10);
}

// Room made ahead (none, within the records filled, beyond them) changes
// nothing of what the pool holds: records owning heap memory stay in place
// through growth over many chunks, freed and emptied slots come back blank.
TEST(RecordPoolTest, ChunksAllocatedAheadHoldRecordsAsGrowthDoes) {
  // The string makes the record one that cannot simply be copied as bytes, and reveals a slot that
  // was handed out without being blanked.
  struct TRec {
    std::string text;
    int32_t n = 0;
  };
  for (const int32_t reserved : {0, 100, 5000}) {
    SCOPED_TRACE(reserved);
    RecordPool<TRec> pool(15);  // chunks of 16 records
    pool.Reserve(reserved);
    // Reserve only provides memory. The capacity counts the steps in use and stays 0 until the
    // first Acquire.
    EXPECT_EQ(pool.Capacity(), 0);
    // The address of every record is kept, because references to records must survive all later
    // growth.
    std::vector<TRec*> places;
    for (int32_t k = 1; k <= 3000; ++k) {
      const int32_t slot = pool.Acquire();
      ASSERT_EQ(slot, k);
      TRec& r = pool[slot];
      ASSERT_TRUE(r.text.empty());
      r.text = std::string(40, static_cast<char>('a' + k % 26));  // held on the heap
      r.n = k;
      places.push_back(&r);
    }
    // 3000 records fill exactly 200 steps of 15, whatever was reserved before.
    EXPECT_EQ(pool.Capacity(), 3000);
    for (int32_t k = 1; k <= 3000; ++k) {
      ASSERT_EQ(&pool[k], places[static_cast<std::size_t>(k - 1)]);
      ASSERT_EQ(pool[k].n, k);
      ASSERT_EQ(pool[k].text, std::string(40, static_cast<char>('a' + k % 26)));
    }
    // Slot 7 is the only free one, so Acquire must return it, and its old text must be gone.
    pool.Release(7);
    EXPECT_EQ(pool.Acquire(), 7);
    EXPECT_TRUE(pool[7].text.empty());
    // Empty frees all slots but keeps the capacity, whereas Reset below also gives up the
    // capacity, so that the next Acquire starts again with a single step of 15.
    pool.Empty();
    EXPECT_EQ(pool.Capacity(), 3000);
    EXPECT_EQ(pool.Acquire(), 1);
    EXPECT_TRUE(pool[1].text.empty());
    pool.Reset();
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(pool.Acquire(), 1);
    EXPECT_EQ(pool.Capacity(), 15);
  }
}

// A pool's slot flags that grow past a megabyte move into huge pages: the
// slots held before stay held, the ones never used stay free.
TEST(RecordPoolTest, SlotsStayHeldWhenTheFlagsGrowPastAMegabyte) {
  RecordPool<int32_t> pool(600000);
  // The first 600000 slots fill one step. The last one requested forces the second step and with
  // it the move of the flags.
  for (int32_t k = 1; k <= 600001; ++k) ASSERT_EQ(pool.Acquire(), k);
  EXPECT_EQ(pool.Capacity(), 1200000);
  for (int32_t k = 1; k <= 600001; ++k) ASSERT_TRUE(pool.Holds(k)) << k;
  // The first slot never handed out and the very last one: both ends of the unused range must read
  // as free after the move.
  for (const int32_t slot : {600002, 1200000}) EXPECT_FALSE(pool.Holds(slot));
  pool.Release(5);
  EXPECT_FALSE(pool.Holds(5));
  EXPECT_EQ(pool.Acquire(), 5);
}

// A drawing about to be read makes room for its objects in one growth; the
// entries there keep their bytes, and less room asked for changes nothing.
// Room for two million objects takes the table past a megabyte per array,
// where it moves into huge pages.
TEST_F(ObjectStoreTest, RoomMadeAheadKeepsTheEntries) {
  // The capacity is rounded up to whole steps of 65535. 200000 objects need 4 steps, since 3 hold
  // only 196605, and 2000000 need 31, since 30 hold 1966050.
  for (const auto& [objects, capacity] : {std::pair{200000, 4 * 65535}, std::pair{2000000, 31 * 65535}}) {
    SCOPED_TRACE(objects);
    ClearDrawing();
    for (int i = 1; i <= 3; ++i) Line(i);
    SetSelected(2, 1);
    SetFixed(3, 1);
    ReserveObjectTable(objects);
    EXPECT_EQ(gObjectCapacity, capacity);
    ReserveObjectTable(10);
    EXPECT_EQ(gObjectCapacity, capacity);
    EXPECT_EQ(LineX1(3), 3);
    EXPECT_EQ(GetObjectKind(1), kKindLine);
    EXPECT_EQ(GetSelected(2), 1);
    EXPECT_EQ(GetFixed(3), 1);
    // This position lies far beyond the three entries, in memory the growth has added, and it must
    // read as clear.
    EXPECT_EQ(GetSelected(objects), 0);
    // Reserving changes the capacity but not the count, so the next object still becomes number 4.
    ASSERT_TRUE(AddLine(0, 9, 9, 10, 10));
    EXPECT_EQ(gObjectCount, 4);
    EXPECT_EQ(GetSelected(4), 0);
  }
}

TEST_F(ObjectStoreTest, ClearDrawingFreesRecordsAndKeepsCapacities) {
  for (int i = 1; i <= 3; ++i) Line(i);
  Points({{0, 0}, {10, 0}, {10, 10}});
  ASSERT_TRUE(AddPolygon(0));
  SetSelected(1, 1);
  SetFixed(2, 1);
  SetMarked(3, 1);
  gSelectionPresent = 1;
  ClearDrawing();
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gObjectTotal, 0);
  EXPECT_EQ(gSelectionPresent, 0);
  EXPECT_EQ(gLinePool.UsedCount(), 0);
  EXPECT_EQ(gPolygonPool.UsedCount(), 0);
  // These positions no longer belong to any object. Their flags are read all the same, to show
  // that clearing also wipes the bytes in the table.
  EXPECT_EQ(GetSelected(1), 0);
  EXPECT_EQ(GetFixed(2), 0);
  EXPECT_EQ(GetMarked(3), 0);
  EXPECT_EQ(gObjectCapacity, 65535);
  EXPECT_EQ(gLinePool.Capacity(), 32767);
}

TEST_F(ObjectStoreTest, InitialisationReportsAFailedStepAndGoesOn) {
  // A host whose callback throws makes one step of the initialisation fail. InitObjectStore has to
  // catch this, report it as an error message and carry on with the other steps.
  struct FailingHost : KernelHost {
    void ClearStoredViews() override { throw std::runtime_error("views"); }
  } host;
  SetKernelHost(&host);
  platform::ScriptedResponder responder;
  // Any value but 0 will do here, so that the reset to 0 shows that the initialisation went on.
  gCurrentUndoStep = 5;
  InitObjectStore();
  // The host is a local object, so the kernel must let go of it before the test ends.
  SetKernelHost(nullptr);
  EXPECT_EQ(responder.Texts(), std::vector<std::string>{"Kernelfehler 13"});
  EXPECT_EQ(responder.Messages()[0].type, platform::MsgType::Error);
  EXPECT_EQ(gCurrentUndoStep, 0);
  EXPECT_EQ(gObjectCapacity, 65535);
  EXPECT_TRUE(AddLine(0, 1, 1, 2, 2));
}

TEST_F(ObjectStoreTest, HighLineStylesCountOnlyForExistingObjects) {
  EXPECT_FALSE(UsesHighLineStyles());
  struct Case {
    int16_t style;
    int8_t created;
    bool high;
  };
  // High styles are 91 to 124 by magnitude, so -100 counts as well. With the current step at 1, an
  // object created in step 0 or 2 does not count as existing, and its style 100 is passed over.
  const Case cases[] = {
      {90, 1, false}, {91, 1, true}, {124, 1, true}, {125, 1, false},
      {-100, 1, true}, {100, 0, false}, {100, 2, false},  // current step is 1
  };
  for (const Case& c : cases) {
    ClearDrawing();
    Points({{0, 0}, {5, 0}, {5, 5}});
    gCurrentLineStyle = c.style;
    ASSERT_TRUE(AddPolygon(0));
    // The creation step is overwritten after the creation, to place the object inside or outside
    // the current undo state.
    SetCreatedStep(1, c.created);
    EXPECT_EQ(UsesHighLineStyles(), c.high) << c.style << " step " << int(c.created);
  }
  // A property dialog's numbering does not hide a stored high style.
  gUndoCopyMade = 1;
  ClearDrawing();
  gCurrentLineStyle = 95;
  Line(1);
  EXPECT_TRUE(UsesHighLineStyles());
}

// ---------------------------------------------------------------------------
// Creators

TEST_F(ObjectStoreTest, AddLineConvertsPixelsToWorld) {
  // World coordinate = pixel * zoom + view origin, so x 10 becomes 10 * 0.5 + 100 = 105 and y 40
  // becomes 40 * 0.5 + 200 = 220.
  gZoom = 0.5;
  gViewOriginX = 100;
  gViewOriginY = 200;
  gCurrentLineStyle = -3;
  gCurrentPen = 4;
  gCurrentLayer = 2;
  gCurrentSubLayer = 3;
  ASSERT_TRUE(AddLine(0x123456, 10, 20, 30, 40));
  EXPECT_EQ(gObjectCount, 1);
  EXPECT_EQ(GetObjectKind(1), kKindLine);
  double x1, y1, z1, x2, y2, z2;
  GetLinePoints3D(1, x1, y1, z1, x2, y2, z2);
  EXPECT_EQ(x1, 105);
  EXPECT_EQ(y1, 210);
  EXPECT_EQ(x2, 115);
  EXPECT_EQ(y2, 220);
  EXPECT_EQ(z1, 0);
  EXPECT_EQ(z2, 0);
  // Lines are never filled: the current style itself becomes 1.
  EXPECT_EQ(GetLineStyle(1), 1);
  EXPECT_EQ(gCurrentLineStyle, 1);
  EXPECT_EQ(GetPen(1), 4);
  EXPECT_EQ(GetLayer(1), 2);
  EXPECT_EQ(GetSubLayer(1), 3);
  int32_t colour = 0;
  GetObjectColour(1, colour);
  EXPECT_EQ(colour, 0x123456);
  EXPECT_EQ(gDrawingChanged, 1);
}

TEST_F(ObjectStoreTest, LineVariantsGetTheirKinds) {
  const struct {
    // The variants share one signature and differ in the kind they enter. All of them must be
    // readable through GetLinePoints, which LineX1 relies on.
    bool (*add)(int32_t, double, double, double, double);
    TObjectKind kind;
  } cases[] = {{AddWallOutlineLine, kKindWallOutline},
               {AddWallLine, kKindWallLine},
               {AddHatchLine, kKindHatchLine},
               {AddKind15Line, kKindLine15}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.add(0, 1, 2, 3, 4));
    EXPECT_EQ(GetObjectKind(gObjectCount), c.kind);
    EXPECT_EQ(LineX1(gObjectCount), 1);
  }
}

TEST_F(ObjectStoreTest, AddLine3DStoresDepthAndCurrentLineEnds) {
  gZoom = 2;
  gCurrentLineStart = 3;
  gCurrentLineEnd = 4;
  // The arguments after the colour are x, y and z of each end, so the depths are 3 and 6. They are
  // scaled by the zoom like x and y and come back as 6 and 12.
  ASSERT_TRUE(AddLine3D(0, 1, 2, 3, 4, 5, 6));
  double x1, y1, z1, x2, y2, z2;
  GetLinePoints3D(1, x1, y1, z1, x2, y2, z2);
  EXPECT_EQ(z1, 6);
  EXPECT_EQ(z2, 12);
  EXPECT_EQ(gObjLineStart, 3);
  EXPECT_EQ(gObjLineEnd, 4);
}

TEST_F(ObjectStoreTest, AddEmptyLineEntryLeavesTheDrawingUnchanged) {
  ASSERT_TRUE(AddEmptyLineEntry());
  EXPECT_EQ(gObjectCount, 1);
  EXPECT_EQ(GetObjectKind(1), kKindLine);
  // Unlike the other creators, this one does not mark the drawing as changed. The entry is a line
  // with zero coordinates.
  EXPECT_EQ(gDrawingChanged, 0);
  EXPECT_EQ(LineX1(1), 0);
}

TEST_F(ObjectStoreTest, AddArcNormalisesItsAngles) {
  // Equal angles mean a full circle, 0 to 360. Otherwise whole turns come off, and an end below
  // the start is raised by one turn: 400 and 30 become 40 and 390, and 10 and 800 become 10 and
  // 80. A negative start such as -30 is kept.
  const struct {
    float start, end, wantStart, wantEnd;
  } cases[] = {
      {90, 90, 0, 360},   {400, 30, 40, 390}, {10, 800, 10, 80},
      {-30, 30, -30, 30}, {0, 360, 0, 360},   {720, 720, 0, 360},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(AddArc(0, 0, 0, 5, 5, c.start, c.end, 0));
    double cx, cy, r1, r2;
    float s = -1, e = -1, rot;
    GetArcData(gObjectCount, cx, cy, r1, r2, s, e, rot);
    EXPECT_EQ(s, c.wantStart) << c.start << ", " << c.end;
    EXPECT_EQ(e, c.wantEnd) << c.start << ", " << c.end;
  }
}

TEST_F(ObjectStoreTest, ArcAnglesBeyondReasonEndAsFiniteAngles) {
  const float inf = std::numeric_limits<float>::infinity();
  // At 1e30 a float is too coarse for a step of 360 to change it, so taking off one turn at a time
  // would never end. Infinity and NaN must not get through either. The result has to be finite, in
  // order, and at most one turn long.
  const float cases[][2] = {{0, inf}, {-inf, 10}, {std::nanf(""), 10}, {1e30f, -1e30f},
                            {0, 3e9f}};
  for (const auto& c : cases) {
    float s = c[0], e = c[1];
    NormaliseArcAngles(s, e);
    EXPECT_TRUE(std::isfinite(s) && std::isfinite(e)) << c[0] << ", " << c[1];
    EXPECT_LE(s, e);
    EXPECT_LE(e - s, 360.0f);
  }
}

TEST_F(ObjectStoreTest, ArcWithZeroRadiusIsNotCreated) {
  Line(1, 1);
  gZoom = 2;
  gViewOriginX = 10;
  // Either radius being zero is enough for a refusal. No entry and no record may remain, although
  // the drawing is marked as changed even so.
  for (auto [r1, r2] : {std::pair{0.0, 5.0}, std::pair{5.0, 0.0}}) {
    gDrawingChanged = 0;
    EXPECT_FALSE(AddArc(0, 1, 1, r1, r2, 0, 90, 0));
    EXPECT_EQ(gObjectCount, 1);
    EXPECT_EQ(gDrawingChanged, 1);
  }
  // The previous object keeps its kind and is not taken for the new one.
  EXPECT_EQ(GetObjectKind(1), kKindLine);
  EXPECT_EQ(gArcPool.UsedCount(), 0);
  // Negative radii are stored positive.
  ASSERT_TRUE(AddArc(0, 1, 2, -3, -4, 0, 90, 15));
  double cx, cy, r1, r2;
  float s, e, rot;
  GetArcData(2, cx, cy, r1, r2, s, e, rot);
  EXPECT_EQ(cx, 12);
  EXPECT_EQ(cy, 4);
  EXPECT_EQ(r1, 6);
  EXPECT_EQ(r2, 8);
  EXPECT_EQ(rot, 15);
}

TEST_F(ObjectStoreTest, FilledPolygonIsClosedAndOpenOneIsNot) {
  // A style below 1 is filled and needs a closed outline, while style 1 stays open.
  for (int16_t style : {-1, 1}) {
    ClearDrawing();
    gCurrentLineStyle = style;
    Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(AddPolygon(0));
    // The creator uses up the point buffer, so the points have to be entered anew before each
    // polygon.
    EXPECT_EQ(gPointCount, 0);
    uint16_t count = 0;
    PolygonToPointBuffer(1, count);
    // The filled polygon gains a copy of its first point as the last one, which makes five points
    // out of four.
    if (style < 1) {
      ASSERT_EQ(count, 5);
      EXPECT_EQ(gPointX[5], 0);
      EXPECT_EQ(gPointY[5], 0);
    } else {
      EXPECT_EQ(count, 4);
    }
    EXPECT_EQ(gPointX[3], 10);
    EXPECT_EQ(gPointY[4], 10);
  }
  // A list that already ends on its first point is left as it is.
  gCurrentLineStyle = -1;
  Points({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  ASSERT_TRUE(AddPolygon(0));
  uint16_t count = 0;
  PolygonToPointBuffer(gObjectCount, count);
  EXPECT_EQ(count, 4);
}

TEST_F(ObjectStoreTest, PolygonBackgroundOnlyForWallToolsAndFiles) {
  gWallBackground = 1;
  gWallBackgroundColour = 0x00FF00;
  // A polygon takes over the wall background in modes 701 and 702, or in any mode while a file
  // transfer is active. Without it both the flag and the colour are stored as 0.
  const struct {
    uint16_t mode;
    uint8_t fileTransfer;
    bool background;
  } cases[] = {{0, 0, false}, {701, 0, true}, {702, 0, true}, {703, 0, false}, {1, 1, true}};
  for (const auto& c : cases) {
    gDrawingMode = c.mode;
    gFileTransferActive = c.fileTransfer;
    Points({{0, 0}, {1, 0}, {1, 1}});
    ASSERT_TRUE(AddPolygon(0));
    uint16_t count;
    // Reading the points also sets gObjBackground and gObjBackgroundColour for the object read,
    // which are checked next.
    PolygonToPointBuffer(gObjectCount, count);
    EXPECT_EQ(gObjBackground, c.background ? 1 : 0) << c.mode;
    EXPECT_EQ(gObjBackgroundColour, c.background ? 0x00FF00 : 0) << c.mode;
  }
}

TEST_F(ObjectStoreTest, PolygonTooLargeToCloseIsRefused) {
  platform::ScriptedResponder responder;
  gCurrentLineStyle = -1;
  gPointCount = kObjectPointLimit;
  // The last point differs from the first, so a filled polygon would need a closing point and go
  // one beyond the limit.
  for (int k = 1; k <= kObjectPointLimit; ++k) {
    gPointX[k] = k;
    gPointY[k] = 0;
  }
  EXPECT_FALSE(AddPolygon(0));
  EXPECT_EQ(gObjectCount, 0);
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_EQ(responder.Messages()[0].type, platform::MsgType::Error);
  // The same points unfilled fit, and come back whole.
  gCurrentLineStyle = 1;
  // The refused call left the points and their count in place, so they are not entered again.
  ASSERT_TRUE(AddPolygon(0));
  uint16_t count = 0;
  PolygonToSecondPointBuffer(1, count);
  EXPECT_EQ(count, kObjectPointLimit);
  EXPECT_EQ(gSecondPointX[kObjectPointLimit], kObjectPointLimit);
}

// The drawing file's readers hold at most 32768 points per list: no creator
// makes an object that a saved file could not give back.
TEST_F(ObjectStoreTest, PointListsBeyondWhatAFileHoldsAreRefused) {
  platform::ScriptedResponder responder;
  gCurrentLineStyle = 1;
  // 40000 points fit into the buffer but exceed the 32768 allowed per object, so the refusal comes
  // from the creators.
  for (int k = 1; k <= 40000; ++k) {
    gPointX[k] = k;
    gPointY[k] = k % 2;
  }
  gPointCount = 40000;
  EXPECT_FALSE(AddPolygon(0));
  gPointCount = 40000;
  EXPECT_FALSE(AddSpline(0));
  gPointCount = 40000;
  // Without path points the outline alone decides, and it is too long by itself.
  gGradientPathCount = 0;
  EXPECT_FALSE(AddGradient(1, 0, 0xFFFFFF, 0, 0));
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(responder.Texts(),
            std::vector<std::string>(3, "Das Objekt hat zu viele Punkte: höchstens 32768 Punkte sind möglich."));
}

TEST_F(ObjectStoreTest, SplineDropsARepeatedLastPoint) {
  Points({{0, 0}, {5, 5}, {9, 1}, {9, 1}});
  ASSERT_TRUE(AddSpline(0));
  // The spline creator lowers gPointCount to what it stored, here from 4 to 3. AddPolygon and
  // AddGradient set it to 0 instead.
  EXPECT_EQ(gPointCount, 3);
  EXPECT_EQ(GetObjectKind(1), kKindSpline);
  uint16_t count = 0;
  PolygonToPointBuffer(1, count);
  EXPECT_EQ(count, 3);
  uint8_t mode = 9;
  GetSplineMode(1, mode);
  EXPECT_EQ(mode, 0);
}

TEST_F(ObjectStoreTest, GradientEncodesItsTypeByte) {
  const struct {
    uint8_t type, hls, ccw;
    uint8_t wantByte;
  } cases[] = {{3, 0, 0, 3}, {3, 1, 0, 53}, {3, 1, 1, 153}, {3, 0, 1, 3}};
  for (const auto& c : cases) {
    Points({{0, 0}, {1, 0}, {1, 1}});
    ASSERT_TRUE(AddGradient(c.type, 0x111111, 0x222222, c.hls, c.ccw));
    EXPECT_EQ(gPointCount, 0);
    const int32_t i = gObjectCount;
    EXPECT_EQ(gPolygonPool[gRecordIndex[i]].GradientType, c.wantByte);
    uint8_t type, hls, ccw;
    GetGradientType(i, type, hls, ccw);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(hls, c.hls);
    EXPECT_EQ(ccw, c.hls == 1 ? c.ccw : 0);
    int32_t c1 = 0, c2 = 0;
    GetGradientColours(i, c1, c2);
    EXPECT_EQ(c1, 0x111111);
    EXPECT_EQ(c2, 0x222222);
  }
}

TEST_F(ObjectStoreTest, GradientOfTypeSevenKeepsItsPathBehindTheOutline) {
  Points({{0, 0}, {10, 0}, {10, 10}, {3, 3}, {7, 7}});
  // This is the index of the last path point, not the number of path points. Points 1 to 3 are the
  // outline and points 4 and 5 the path.
  gGradientPathCount = 5;
  // Lowered after the points are entered, so that the outline ends at 3 while the path points stay
  // in the buffer behind it.
  gPointCount = 3;
  ASSERT_TRUE(AddGradient(7, 0, 0, 1, 0));
  uint16_t count = 0, outline = 0;
  PolygonToPointBuffer(1, count);
  // The second count holds the length of the outline. Together with the full count of 5 it tells
  // where the path begins.
  GetPolygonSecondCount(1, outline);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(outline, 3);
  EXPECT_EQ(gPointX[5], 7);
}
