// Duplicate finders: what counts as a duplicate, the messages and the
// deletion in one undo step; the line finder against the pairwise walk it
// replaces; polygons sharing one record.
#include <random>
#include <set>

#include "attribute_edit_fixture.h"

namespace {

class DuplicatesTest : public AttributeEditTest {
 protected:
  // Object numbers start at 1. Returning a set makes the comparison independent of the order in
  // which a finder marks its objects.
  std::set<int32_t> SelectedSet() const {
    std::set<int32_t> out;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (gSelected[i] == 1) out.insert(i);
    return out;
  }
};

// The pairwise walk over the lines: each later candidate takes every earlier
// candidate it matches; the taken ones leave the candidates.
std::set<int32_t> PairwiseDuplicateLines() {
  const bool parameters = gDuplicateIdenticalParametersOnly == 1;
  const int32_t n = gObjectCount;
  // One element more than there are objects, because the numbers start at 1 and element 0 stays
  // unused.
  std::vector<uint8_t> candidate(static_cast<std::size_t>(n) + 1, 0);
  for (int32_t k = 1; k <= n; ++k) {
    // A search range of 0 covers all layers; any other value limits the candidates to the current
    // layer.
    candidate[k] = gObjectKind[k] == kKindLine && ObjectExists(k) &&
                   (gDuplicateSearchRange == 0 || GetLayer(k) == gCurrentLayer);
  }
  std::set<int32_t> found;
  for (int32_t j = n; j >= 2; --j) {
    if (!candidate[j]) continue;
    const TLineRecord& b = gLinePool[gRecordIndex[j]];
    for (int32_t i = j - 1; i >= 1; --i) {
      if (!candidate[i]) continue;
      const TLineRecord& a = gLinePool[gRecordIndex[i]];
      // Lines with a style of 40 or more never match, not even an identical copy. Testing one side
      // is enough, since both styles must be equal.
      if (!(a.LineStyle < 40 && a.LineStyle == b.LineStyle)) continue;
      const bool same = b.X1 == a.X1 && b.Y1 == a.Y1 && b.X2 == a.X2 && b.Y2 == a.Y2;
      // The end markers are left out here on purpose of the rule below: they count only for lines
      // drawn in opposite directions.
      const bool common = b.Colour == a.Colour && b.Pen == a.Pen && b.SubLayer == a.SubLayer &&
                          b.Layer == a.Layer;
      bool match = false;
      // Tested before the reversed case, so a line of zero length, which fits both ways, is
      // treated as having the same direction and its markers are ignored.
      if (same) {
        match = !parameters || common;
      } else if (b.X1 == a.X2 && b.Y1 == a.Y2 && b.X2 == a.X1 && b.Y2 == a.Y1) {
        match = !parameters ||
                (common && b.LineStart == a.LineStart && b.LineEnd == a.LineEnd);
      }
      if (match) {
        found.insert(i);
        candidate[i] = 0;
      }
    }
  }
  return found;
}

TEST_F(DuplicatesTest, ThreeIdenticalLinesSelectTheEarlierTwoAndAsk) {
  for (int k = 1; k <= 12; ++k) {
    if (k == 5 || k == 9 || k == 12) {
      NewLine(0, 0, 10, 0);
    } else {
      // The filler lines are vertical at x = k, so no two of them coincide and only 5, 9 and 12
      // can be found.
      NewLine(k, 1, k, 2);
    }
  }
  responder.Answer(platform::MsgResult::No);
  FindDuplicatedLines();
  EXPECT_EQ(SelectedSet(), (std::set<int32_t>{5, 9}));
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_EQ(responder.Messages()[0].text,
            "Es wurden 2 doppelte Linien gefunden. Sollen diese Linien nun gelöscht werden?");
  EXPECT_EQ(responder.Messages()[0].buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(host.statusTexts, std::vector<std::string>{"Doppelte Linien suchen..."});
  EXPECT_EQ(ExistingCount(), 12) << "No leaves the drawing unchanged";
  EXPECT_EQ(gSelectionPresent, 1) << "the found copies are shown as the selection";
}

TEST_F(DuplicatesTest, ReversedLinesCountAndMarkersOnlyMatterWhenReversed) {
  const int32_t forward = NewLine(0, 0, 10, 0);
  // Shares only one end point with the first line, so it must not be found in any of the runs.
  NewLine(10, 5, 0, 0);
  const int32_t reversed = NewLine(10, 0, 0, 0);
  gDuplicateIdenticalParametersOnly = 0;
  responder.Answer(platform::MsgResult::No);
  FindDuplicatedLines();
  EXPECT_EQ(SelectedSet(), std::set<int32_t>{forward});

  gDuplicateIdenticalParametersOnly = 1;
  LineRec(reversed).LineStart = 3;
  // No answer is queued, because a search without a hit asks no question.
  FindDuplicatedLines();
  EXPECT_TRUE(SelectedSet().empty()) << "reversed with other markers";
  // The new line runs the same way as the first, so its different end marker does not matter and
  // it takes the first. The reversed line stays out because its start marker of 3 still differs
  // from the new line's.
  const int32_t sameWay = NewLine(0, 0, 10, 0);
  LineRec(sameWay).LineEnd = 7;
  responder.Answer(platform::MsgResult::No);
  FindDuplicatedLines();
  EXPECT_EQ(SelectedSet(), std::set<int32_t>{forward}) << "same direction: markers do not count";
  EXPECT_EQ(responder.Messages().back().text,
            "Es wurde eine doppelte Linie gefunden. Soll diese Linie gelöscht werden?");
}

TEST_F(DuplicatesTest, YesDeletesInOneUndoStepAndUndoRestores) {
  NewLine(0, 0, 10, 0);
  NewLine(0, 0, 10, 0);
  NewLine(0, 0, 10, 0);
  const int8_t before = gCurrentUndoStep;
  responder.Answer(platform::MsgResult::Yes);
  FindDuplicatedLines();
  EXPECT_EQ(ExistingCount(), 1);
  // Two lines are deleted but the step rises by only one, so the single UndoStep below brings both
  // back.
  EXPECT_EQ(gCurrentUndoStep, before + 1);
  EXPECT_EQ(gSelectionPresent, 0);
  EXPECT_EQ(host.fullRedraws, 1);
  UndoStep();
  EXPECT_EQ(ExistingCount(), 3);
}

TEST_F(DuplicatesTest, NothingFoundAndEmptyDrawing) {
  FindDuplicatedLines();
  EXPECT_TRUE(responder.Messages().empty()) << "an empty drawing shows nothing";
  NewLine(0, 0, 1, 1);
  FindDuplicatedLines();
  FindDuplicatedArcs();
  EXPECT_EQ(responder.Texts(), (std::vector<std::string>{"Es wurden keine doppelte Linien gefunden",
                                                         "Es wurden keine doppelte Objekte gefunden"}));
  EXPECT_EQ(responder.Messages()[0].type, platform::MsgType::Information);
}

TEST_F(DuplicatesTest, SortedLineFinderEqualsThePairwiseWalk) {
  // A fixed seed, so a failing round can be repeated with the same lines.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    ClearDrawing();
    // Few distinct end points and attributes, so that many lines coincide.
    const int count = 20 + round * 3;
    for (int k = 0; k < count; ++k) {
      // Three x and two y values give only six possible end points, and the rounds grow from 20 to
      // 137 lines, so equal and reversed pairs are frequent.
      auto pick = [&](int n) { return static_cast<int>(random() % n); };
      const double x1 = pick(3), y1 = pick(2), x2 = pick(3), y2 = pick(2);
      // About one line in five gets style 45, which lies beyond the limit of 40 and must never be
      // reported.
      const int32_t i = NewLine(x1, y1, x2, y2, pick(5) == 0 ? 45 : 1 + pick(2));
      TLineRecord& r = LineRec(i);
      r.Colour = pick(2);
      r.Pen = static_cast<uint8_t>(pick(2));
      r.LineStart = static_cast<uint8_t>(pick(2));
      r.LineEnd = static_cast<uint8_t>(pick(2));
      r.Layer = static_cast<uint8_t>(1 + pick(2));
      // Both zeros compare equal but differ in their bits, so a finder that compared or hashed raw
      // bytes would miss these pairs.
      if (pick(4) == 0 && r.X1 == 0.0) r.X1 = -0.0;  // -0 equals 0
      // The entry keeps its line record but no longer counts as a line, so the finder has to go by
      // the kind of the object.
      if (pick(15) == 0) gObjectKind[i] = kKindWallLine;
    }
    // Remainders by 2 and by 3 together cover all four combinations of the two options, in rounds
    // 0 to 3 already.
    gDuplicateIdenticalParametersOnly = static_cast<uint8_t>(round % 2);
    gDuplicateSearchRange = static_cast<uint8_t>(round % 3 == 0 ? 1 : 0);
    gCurrentLayer = 1;
    const std::set<int32_t> expected = PairwiseDuplicateLines();
    responder.Answer(platform::MsgResult::No);
    FindDuplicatedLines();
    EXPECT_EQ(SelectedSet(), expected) << "round " << round;
  }
}

TEST_F(DuplicatesTest, ArcsCompareSecondRadiusLooserAndAnglesExactly) {
  // Each pair differs in one value. A second radius off by 0.0005 still matches, the same
  // difference in the first radius does not, and a start angle off by 0.0001 is enough to separate
  // two arcs.
  const int32_t a = NewArc(0, 0, 10, 5);
  NewArc(0, 0, 10, 5.0005);
  const int32_t c = NewArc(50, 0, 10, 5);
  NewArc(50, 0, 10.0005, 5);
  const int32_t e = NewArc(100, 0, 10, 10, 10, 90);
  NewArc(100, 0, 10, 10, 10.0001f, 90);
  responder.Answer(platform::MsgResult::No);
  FindDuplicatedArcs();
  EXPECT_EQ(SelectedSet(), std::set<int32_t>{a});
  (void)c, (void)e;
}

TEST_F(DuplicatesTest, PolygonsCompareHatchesAndTextures) {
  const int32_t hatched = NewSquare(0, 0, 10, -101);
  NewSquare(0, 0, 10, -101);
  // Changed on one polygon of the pair only, so the two share their outline but not their fill.
  PolyRec(hatched).Fill.HatchName = "Ziegel";
  const int32_t textured = NewSquare(50, 0, 10, -1);
  NewSquare(50, 0, 10, -1);
  PolyRec(textured).Fill.TextureNumber = 2;
  const int32_t same = NewSquare(100, 0, 10, -1);
  NewSquare(100, 0, 10, -1);
  responder.Answer(platform::MsgResult::No);
  FindDuplicatedPolygons();
  EXPECT_EQ(SelectedSet(), std::set<int32_t>{same})
      << "a hatched and an unhatched polygon are no duplicates";

  // Now only the outline counts, and each of the three pairs gives up its earlier polygon. The
  // answer No above has left all six in place.
  gDuplicateIdenticalParametersOnly = 0;
  responder.Answer(platform::MsgResult::No);
  FindDuplicatedPolygons();
  EXPECT_EQ(SelectedSet(), (std::set<int32_t>{hatched, textured, same}));
}

TEST_F(DuplicatesTest, SharedPolygonRecordIsNeverFreedWhileAnEntryUsesIt) {
  const int32_t first = NewSquare(0, 0, 10, 1);
  // A second table entry for the same pool slot: two objects, one record.
  const int32_t second = InsertObjectEntry(kKindPolygon, gRecordIndex[first]);
  StampNewObject(second);
  const int32_t slot = gRecordIndex[first];
  responder.Answer(platform::MsgResult::Yes);
  FindIdenticalObjects();
  EXPECT_EQ(responder.Messages()[0].text,
            "Es wurde ein doppeltes Objekt gefunden. Soll dieses Objekt gelöscht werden?");
  EXPECT_FALSE(ObjectExists(first));
  EXPECT_TRUE(ObjectExists(second));
  // The history drops the deleted entry and frees its record.
  for (int k = 0; k < 12; ++k) BeginUndoStep();
  CompactUndoHistory();
  ASSERT_EQ(ExistingCount(), 1);
  // Compacting may renumber the objects, so the survivor is looked up instead of being taken as
  // the old number.
  int32_t kept = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i)) kept = i;
  EXPECT_EQ(gRecordIndex[kept], slot);
  ASSERT_TRUE(gPolygonPool.Holds(slot));
  // A closed square has five points, as the first is repeated at the end. Reading them shows that
  // the slot still holds its data and was not merely kept reserved.
  EXPECT_EQ(gPolygonPool[slot].PointCount, 5);
  EXPECT_EQ(gPolygonPool[slot].X[1], 10.0);
}

}  // namespace
