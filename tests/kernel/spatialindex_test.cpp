// The spatial index against a walk over the whole table: after every edit,
// undo, redo and change of the drawing order its queries give the objects
// the walk gives, in table order, and the pickers and area selections find
// with it what they find without.
#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "editing_transform_fixture.h"
#include "kernel/spatialindex.h"

namespace {

class SpatialIndexTest : public TransformTest {
 protected:
  void SetUp() override {
    TransformTest::SetUp();
    savedFrom_ = gSpatialIndexMinObjects;
    gSpatialIndexMinObjects = 0;
  }
  void TearDown() override {
    gSpatialIndexMinObjects = savedFrom_;
    TransformTest::TearDown();
  }

  struct TQuery {
    double minX, minY, maxX, maxY;
  };

  // The objects a walk over 1..gObjectCount finds for the box widened by
  // `slack`: those without a box and those whose box meets it.
  static std::vector<int32_t> Walk(const TQuery& q, double slack) {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      const TObjectKind k = gObjectKind[i];
      if (k == kKindGroupBegin || k == kKindGroupEnd) continue;
      double x0, y0, x1, y1;
      if (!ObjectReachBox(i, x0, y0, x1, y1) || (x0 <= q.maxX + slack && x1 >= q.minX - slack &&
                                                 y0 <= q.maxY + slack && y1 >= q.minY - slack))
        out.push_back(i);
    }
    return out;
  }

  // The index gives every object the walk finds, in table order, and nothing
  // beyond what a box rounded to float precision can add.
  static void ExpectSameAsWalk(const TQuery& q, const std::string& after) {
    std::vector<int32_t> got;
    ASSERT_TRUE(ObjectsInWorldBox(q.minX, q.minY, q.maxX, q.maxY, got)) << after;
    ASSERT_TRUE(std::is_sorted(got.begin(), got.end())) << after;
    ASSERT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end()) << after;
    const std::vector<int32_t> exact = Walk(q, 0.0);
    const std::vector<int32_t> loose = Walk(q, 1e-3);
    ASSERT_TRUE(std::includes(got.begin(), got.end(), exact.begin(), exact.end()))
        << "an object is missing after " << after;
    ASSERT_TRUE(std::includes(loose.begin(), loose.end(), got.begin(), got.end()))
        << "a far object is reported after " << after;
  }

  // What the general pick (with its hit list) and the window and crossing
  // selections find at a few places, with the index from `from` objects on;
  // the picks at zoom 1 and zoomed out, where labels take their smallest font.
  static std::vector<int32_t> Probe(int32_t from) {
    gSpatialIndexMinObjects = from;
    std::vector<int32_t> found;
    for (double zoom : {1.0, 40.0}) {
      gZoom = zoom;
      for (int x = -10; x <= 1010; x += 73) {
        for (int y = -10; y <= 1010; y += 89) {
          int32_t o = 0;
          PickObjectAt(static_cast<int32_t>(x / zoom), static_cast<int32_t>(y / zoom), o);
          found.push_back(o);
          for (int h = 1; h < gPickHitNext; ++h) found.push_back(gPickHitList[h]);
          for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 0;
        }
      }
    }
    gZoom = 1.0;
    for (int k = 0; k < 6; ++k) {
      const double x = 150.0 * k, y = 120.0 * k, w = 60.0 + 50.0 * k;
      if (k % 2 == 0)
        WindowSelect(x, y, x + w, y + w);
      else
        CrossingSelect(x + w, y + w, x, y);
      for (int32_t i = 1; i <= gObjectCount; ++i) {
        if (gSelected[i] != 0 || gMarked[i] != 0) found.push_back(-i);
        gSelected[i] = gMarked[i] = 0;
      }
    }
    // A grabbed dimension label leaves the move of labels switched on.
    gMoveLayerMode = 0;
    gDimensionLabelPicked = 0;
    return found;
  }

  int32_t savedFrom_ = 0;
};

// A mixed drawing edited at random: objects of every geometric kind,
// construction lines, groups; moves, turns, mirrors, scalings with and
// without the undo copy, duplicates, deletions with and without undo,
// setters, style changes, undo and redo, one at a time or several between
// two queries.
TEST_F(SpatialIndexTest, QueriesMatchAFullWalkThroughEditsUndoAndRedo) {
  std::mt19937 rng(37);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto pick = [&](int32_t n) { return std::uniform_int_distribution<int32_t>(1, n)(rng); };
  auto add = [&](int what) {
    const double x = uniform(0, 1000), y = uniform(0, 1000);
    switch (what) {
      case 0:
        AddLineW(x, y, x + uniform(-40, 40), y + uniform(-40, 40), pick(10) == 1 ? 60 : 1);
        break;
      case 1:
        AddArcW(x, y, uniform(1, 30), 0, 360);
        break;
      case 2:
        AddPolygonW({{x, y}, {x + uniform(1, 50), y}, {x, y + uniform(1, 50)}});
        break;
      case 3:
        EXPECT_TRUE(AddBezier(0, x, y, x + 10, y - 20, x + 30, y + 20, x + 40, y));
        StampNewObject(gObjectCount);
        break;
      case 4:
        BeginGroup("Gruppe");
        AddLineW(x, y, x + 5, y + 5);
        AddArcW(x, y, 3, 0, 360);
        EndGroup();
        break;
      case 5:
        AddTextW(x, y, static_cast<float>(uniform(1, 8)), static_cast<float>(uniform(0, 360)));
        break;
      case 6: {
        // A dimension of a kind drawn by lines, arcs, a level mark or an angle.
        static constexpr uint8_t kKinds[] = {1, 5, 7, 8, 10, 11, 12, 14};
        const uint8_t kind = kKinds[pick(8) - 1];
        const double l = uniform(5, 80);
        const int32_t d = AddDimensionW(kind, x, y, x + l, y + uniform(-9, 9), x + uniform(-9, 9),
                                        y + l, x + l, y + l + uniform(1, 9));
        if (kind == 10 || pick(3) == 1) DimRec(d).TextX = x + 4, DimRec(d).TextY = y + 4;
        if (kind == 10) DimRec(d).X4 = uniform(5, 40);
        break;
      }
      default:
        AddFlowTextW(x, y, static_cast<float>(uniform(20, 80)), 0);
        break;
    }
  };
  BeginUndoStep();
  for (int k = 0; k < 160; ++k) add(k % 8);
  const int8_t firstStep = gCurrentUndoStep;
  const int64_t builds = SpatialIndexBuilds();
  ExpectSameAsWalk({0, 0, 10, 10}, "the first query");

  auto selectSome = [&] {
    for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 0;
    const int count = pick(6);
    for (int k = 0; k < count; ++k) gSelected[pick(gObjectCount)] = 1;
    gSelectionPresent = 1;
  };
  for (int step = 0; step < 400; ++step) {
    const int op = pick(17);
    const std::string name = "step " + std::to_string(step) + " op " + std::to_string(op);
    if (gObjectCount < 10) add(0);
    switch (op) {
      case 1:
      case 2:
        BeginUndoStep();
        add(pick(8) - 1);
        break;
      case 3:
        selectSome();
        CopySelectionForUndo();
        MoveSelection(uniform(-100, 100), uniform(-100, 100));
        break;
      case 4:
        selectSome();
        MoveSelection(uniform(-100, 100), uniform(-100, 100));
        break;
      case 5:
        selectSome();
        CopySelectionForUndo();
        RotateSelection(false, uniform(0, 1000), uniform(0, 1000), uniform(0, 360));
        break;
      case 6:
        selectSome();
        CopySelectionForUndo();
        if (pick(2) == 1)
          MirrorSelection(0, 0, uniform(1, 1000), uniform(1, 1000));
        else
          ScaleSelection(uniform(0.5, 2), uniform(0.5, 2));
        break;
      case 7:
        selectSome();
        DeleteSelectedWithUndo();
        break;
      case 8:
        selectSome();
        BeginUndoStep();
        if (pick(2) == 1)
          DuplicateSelection();
        else
          CopySelectionLinear(2, uniform(-50, 50), uniform(-50, 50));
        break;
      case 9:
        // Never below the step of the first objects: the drawing stays.
        if (UndoStepsAvailable() > 0 && gCurrentUndoStep > firstStep) UndoStep();
        break;
      case 10:
        if (RedoStepsAvailable() > 0) RedoStep();
        break;
      case 11: {
        const int32_t i = pick(gObjectCount);
        if (IsLineKind(gObjectKind[i])) {
          if (pick(2) == 1)
            SetLinePoints(i, uniform(0, 1000), uniform(0, 1000), uniform(0, 1000),
                          uniform(0, 1000));
          else
            TransferLineStyle(i, pick(2) == 1 ? 60 : 1);
        } else if (gObjectKind[i] == kKindArc) {
          SetArcData(i, uniform(0, 1000), uniform(0, 1000), uniform(1, 50), uniform(1, 50), 0, 360,
                     0);
        }
        break;
      }
      case 12: {
        const int32_t i = pick(gObjectCount);
        if (gObjectKind[i] != kKindGroupBegin && gObjectKind[i] != kKindGroupEnd) RemoveObject(i);
        break;
      }
      case 13:
        selectSome();
        gSelected[pick(gObjectCount)] = 1;
        DeleteSelected();
        break;
      case 14:
        selectSome();
        BringSelectionToFront();
        break;
      case 15:
        selectSome();
        SendSelectionToBack();
        break;
      case 16:
        // Several edits with their undo copies, a deletion and an undo
        // before the next query: the index follows them all at once.
        for (int k = 0; k < 3; ++k) {
          selectSome();
          CopySelectionForUndo();
          MoveSelection(uniform(-100, 100), uniform(-100, 100));
        }
        selectSome();
        DeleteSelectedWithUndo();
        UndoStep();
        break;
      default:
        break;
    }
    for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 0;
    for (int k = 0; k < 4; ++k) {
      const double x = uniform(-100, 1100), y = uniform(-100, 1100);
      const double w = k == 0 ? 0.0 : uniform(1, k == 3 ? 800 : 60);
      ExpectSameAsWalk({x, y, x + w, y + w}, name);
    }
    if (step % 100 == 0) {
      const std::vector<int32_t> walked = Probe(INT_MAX);
      ASSERT_EQ(Probe(0), walked) << name;
      ASSERT_GT(std::count_if(walked.begin(), walked.end(), [](int32_t o) { return o != 0; }), 20)
          << name;
    }
  }
  // Edits, undo, redo and new orders are followed, not built anew: beyond
  // the first build only the rare sorting-in of many moved objects.
  EXPECT_LE(SpatialIndexBuilds(), builds + 3);
}

// A drawing of thousands of lines edited with undo copies of a thousand
// scattered objects at a time, two edits between queries, while the limit
// merges the oldest steps and their copies leave the table: the index
// follows copies, moves and removals by far more runs than it keeps apart,
// for object numbers of several thousand.
TEST_F(SpatialIndexTest, QueriesMatchAFullWalkThroughManyScatteredUndoCopies) {
  gUndoLimit = 10;
  std::mt19937 rng(7);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  BeginUndoStep();
  for (int k = 0; k < 5000; ++k) {
    const double x = uniform(0, 1000), y = uniform(0, 1000);
    AddLineW(x, y, x + uniform(-20, 20), y + uniform(-20, 20));
  }
  ExpectSameAsWalk({0, 0, 10, 10}, "the first query");
  for (int step = 0; step < 24; ++step) {
    std::vector<int32_t> existing;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) existing.push_back(i);
    std::shuffle(existing.begin(), existing.end(), rng);
    for (std::size_t k = 0; k < 1000; ++k) gSelected[existing[k]] = 1;
    gSelectionPresent = 1;
    CopySelectionForUndo();
    MoveSelection(uniform(-50, 50), uniform(-50, 50));
    for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 0;
    if (step % 2 == 0) continue;
    for (int k = 0; k < 3; ++k) {
      const double x = uniform(0, 1000), y = uniform(0, 1000), w = uniform(0, 100);
      ExpectSameAsWalk({x, y, x + w, y + w}, "step " + std::to_string(step));
    }
  }
  for (int k = 0; k < 6; ++k) UndoStep();
  ExpectSameAsWalk({200, 200, 700, 700}, "the undo");
  for (int k = 0; k < 6; ++k) RedoStep();
  ExpectSameAsWalk({200, 200, 700, 700}, "the redo");
}

// The pickers and area selections give the same results, hit lists and
// flags with the index as with the walk over every entry.
TEST_F(SpatialIndexTest, PickersAndAreaSelectionsFindWhatTheWholeWalkFinds) {
  std::mt19937 rng(1937);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  gSnapRadius = 6;
  gShowSymbols = 0;
  for (int k = 0; k < 600; ++k) {
    const double x = uniform(0, 600), y = uniform(0, 600);
    switch (k % 7) {
      case 0:
        AddLineW(x, y, x + uniform(-30, 30), y + uniform(-30, 30), k % 21 == 0 ? 60 : 1);
        break;
      case 1:
        AddArcW(x, y, uniform(2, 20), 0, k % 2 ? 360 : 180, k % 3 == 0 ? -1 : 1);
        break;
      case 2:
        AddSquareW(x, y, uniform(2, 20));
        break;
      case 3:
        AddPolygonW({{x, y}, {x + 15, y + 2}, {x + 3, y + 12}});
        break;
      case 4:
        EXPECT_TRUE(AddBezier(0, x, y, x + 10, y - 20, x + 30, y + 20, x + 40, y));
        StampNewObject(gObjectCount);
        break;
      case 5:
        BeginGroup(k % 2 ? "TUER.SYM" : "Gruppe");
        AddLineW(x, y, x + 8, y + 3);
        BeginGroup("innen");
        AddLineW(x, y + 4, x + 8, y + 7);
        EndGroup();
        EndGroup();
        break;
      default:
        AddTextW(x, y, 5, 0);
        break;
    }
  }
  // Among them the kinds whose boxes the index measures its own way: texts
  // and flow texts at any angle, dimensions of every kind (some with a text
  // place); and a quarter of all objects on a layer the selection does not
  // reach, so that the candidates the index hands over are judged whole.
  for (int k = 0; k < 180; ++k) {
    const double x = uniform(0, 600), y = uniform(0, 600);
    if (k % 3 == 0) {
      AddTextW(x, y, static_cast<float>(uniform(1, 8)), static_cast<float>(uniform(0, 360)));
    } else if (k % 3 == 1) {
      AddFlowTextW(x, y, static_cast<float>(uniform(20, 80)), static_cast<float>(uniform(0, 360)));
    } else {
      const auto kind = static_cast<uint8_t>(k / 3 % 15);
      const double l = uniform(5, 80);
      const int32_t d = AddDimensionW(kind, x, y, x + l, y + uniform(-9, 9), x + uniform(-9, 9),
                                      y + l, x + l, y + l + uniform(1, 9));
      if (kind == 10 || k % 2 == 0) DimRec(d).TextX = x + 4, DimRec(d).TextY = y + 4;
      if (kind == 10) DimRec(d).X4 = uniform(5, 40);
    }
  }
  for (int32_t i = 1; i <= gObjectCount; i += 4)
    if (!IsGroupMarker(gObjectKind[i])) SetLayer(i, 3);
  struct TResult {
    std::vector<int32_t> picks;
    std::vector<uint8_t> selected, marked;
    bool operator==(const TResult&) const = default;
  };
  auto run = [&](int32_t from) {
    gSpatialIndexMinObjects = from;
    TResult r;
    for (int x = -10; x <= 610; x += 9) {
      for (int y = -10; y <= 610; y += 13) {
        int32_t o = 0;
        PickLineAt(x, y, 0, o);
        r.picks.push_back(o);
        PickSegmentAt(x, y, 1, o);
        r.picks.push_back(o);
        PickArcAt(x, y, 0, o);
        r.picks.push_back(o);
        PickCurveAt(x, y, 0, o);
        r.picks.push_back(o);
        PickPolygonAt(x, y, 0, o);
        r.picks.push_back(o);
        PickObjectAt(x, y, o);
        r.picks.push_back(o);
        for (int h = 1; h < gPickHitNext; ++h) r.picks.push_back(gPickHitList[h]);
        for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 0;
      }
    }
    for (int k = 0; k < 12; ++k) {
      const double x = 50.0 * k, y = 40.0 * k, w = 30.0 + 25.0 * k;
      for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = gMarked[i] = 0;
      if (k % 3 == 0) gSelected[static_cast<int32_t>(k * 37 % gObjectCount) + 1] = 1;
      if (k % 2 == 0)
        WindowSelect(x, y, x + w, y + w);
      else
        CrossingSelect(x + w, y + w, x, y);
      // The flags after every selection, not only after the last.
      r.selected.insert(r.selected.end(), gSelected.data() + 1,
                        gSelected.data() + gObjectCount + 1);
      r.marked.insert(r.marked.end(), gMarked.data() + 1, gMarked.data() + gObjectCount + 1);
    }
    for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = gMarked[i] = 0;
    return r;
  };
  const TResult walked = run(INT_MAX);
  const TResult indexed = run(0);
  EXPECT_TRUE(walked.picks == indexed.picks);
  EXPECT_TRUE(walked.selected == indexed.selected);
  EXPECT_TRUE(walked.marked == indexed.marked);
  // The probes found something: the comparison is not between two empty results.
  EXPECT_GT(
      std::count_if(walked.picks.begin(), walked.picks.end(), [](int32_t o) { return o != 0; }),
      100);
  // The area selections took texts, flow texts, dimensions, arcs and polygons too.
  std::vector<int> selectedOfKind(256);
  for (std::size_t k = 0; k < walked.selected.size(); ++k)
    if (walked.selected[k] != 0)
      ++selectedOfKind[gObjectKind[static_cast<int32_t>(k % gObjectCount) + 1]];
  for (const TObjectKind kind : {kKindText, kKindFlowText, kKindDimension, kKindArc, kKindPolygon})
    EXPECT_GT(selectedOfKind[kind], 0) << "kind " << int{kind};
}

// Wherever a walk over the whole table grabs a dimension's label, a pick
// through the index grabs it too: with the font large and a single pixel
// high, with short and long labels (where only tolerances keep a linear
// label drawn at one pixel). A linear label too small to be drawn is
// grabbed nowhere.
TEST_F(SpatialIndexTest, ALabelIsGrabbedThroughTheIndexWhereverTheWalkGrabsIt) {
  struct TCase {
    uint8_t kind;
    bool longLabel;  // texts before and after, a tolerance, prefixes, the unit
    double zoom;
    bool grabbed;
  };
  std::vector<TCase> cases;
  for (const uint8_t kind : {1, 5, 6, 12, 13})
    for (const bool longLabel : {false, true})
      for (const double zoom : {1.0, 100.0}) cases.push_back({kind, longLabel, zoom, kind > 6 || longLabel || zoom < 2});
  auto grab = [](int32_t x, int32_t y, int32_t from) {
    gSpatialIndexMinObjects = from;
    int32_t object = 0;
    PickObjectAt(x, y, object);
    const bool grabbed = gDimensionLabelPicked != 0;
    gMoveLayerMode = 0;
    gDimensionLabelPicked = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 0;
    return grabbed;
  };
  for (const TCase& c : cases) {
    const std::string what = "kind " + std::to_string(c.kind) + (c.longLabel ? " long" : " plain") + " at " +
                             std::to_string(c.zoom);
    CurrentDimensionSettings = TDimensionStyle{};
    CurrentDimensionSettings.TextHeight = 20;  // 28 pixels at zoom 1, reaching far beyond the lines
    if (c.longLabel) {
      TDimensionStyle& w = CurrentDimensionSettings;
      w.TextBefore = "ca. Länge";
      w.TextAfter = "Rohbau";
      w.UpperTolerance = "+0,2";
      w.ShowUnit = w.ApproxSign = w.PrefixM = 1;
    }
    gZoom = c.zoom;
    gDimValueText.clear();
    ASSERT_TRUE(c.kind >= 12 ? AddDimension(c.kind, 0, 400, 400, 400, 330, 420, 330, 470, 320, 0, 0)
                             : AddDimension(c.kind, 0, 400, 350, 440, 350, 400, 400, 440, 400, 0, 0))
        << what;
    StampNewObject(gObjectCount);
    double p[8];
    uint8_t kind = 0;
    GetDimensionData(gObjectCount, gViewOriginX, gViewOriginY, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                     kind);
    ComputeDimensionLabelBox(kind, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int k = 1; k <= 4; ++k) {
      minX = std::min(minX, gPointX[k] / c.zoom), maxX = std::max(maxX, gPointX[k] / c.zoom);
      minY = std::min(minY, gPointY[k] / c.zoom), maxY = std::max(maxY, gPointY[k] / c.zoom);
    }
    // About 40 places along the outline and 10 across, with a pixel around.
    const int stepX = std::max(1, static_cast<int>((maxX - minX) / 40)), stepY = std::max(1, static_cast<int>((maxY - minY) / 10));
    int grabs = 0;
    for (int y = static_cast<int>(std::floor(minY)) - 1; y <= static_cast<int>(std::ceil(maxY)) + 1; y += stepY) {
      for (int x = static_cast<int>(std::floor(minX)) - 1; x <= static_cast<int>(std::ceil(maxX)) + 1; x += stepX) {
        const bool walked = grab(x, y, INT_MAX);
        EXPECT_EQ(grab(x, y, 0), walked) << what << " at " << x << "," << y;
        grabs += walked;
      }
    }
    EXPECT_EQ(grabs > 0, c.grabbed) << what;
    ClearDrawing();
  }
  CurrentDimensionSettings = TDimensionStyle{};
  gZoom = 1.0;
}

// Objects changed in place through the setters, moved through the edit
// routines without an undo copy, and appended by a reader after the index
// was built are all found where they now lie.
TEST_F(SpatialIndexTest, ChangesInPlaceAreFoundWhereTheObjectsNowLie) {
  const int32_t line = AddLineW(0, 0, 10, 10);
  const int32_t arc = AddArcW(100, 100, 5, 0, 360);
  std::vector<int32_t> got;
  ASSERT_TRUE(ObjectsInWorldBox(-1, -1, 11, 11, got));
  EXPECT_EQ(got, std::vector<int32_t>{line});

  SetLinePoints(line, 500, 500, 510, 510);
  gSelected[arc] = 1;
  MoveSelection(300, 0);  // without the undo copy
  gSelected[arc] = 0;
  const int32_t later = AddLineW(2, 2, 3, 3);
  ASSERT_TRUE(ObjectsInWorldBox(-1, -1, 11, 11, got));
  EXPECT_EQ(got, std::vector<int32_t>{later});
  ASSERT_TRUE(ObjectsInWorldBox(499, 499, 501, 501, got));
  EXPECT_EQ(got, std::vector<int32_t>{line});
  ASSERT_TRUE(ObjectsInWorldBox(395, 95, 405, 105, got));
  EXPECT_EQ(got, std::vector<int32_t>{arc});

  // A line turned into an infinite construction line is found everywhere.
  TransferLineStyle(later, 60);
  ASSERT_TRUE(ObjectsInWorldBox(5000, 5000, 5001, 5001, got));
  EXPECT_EQ(got, std::vector<int32_t>{later});
  // Markers come with the objects for the walks that count nesting.
  gSelectionMinX = 0, gSelectionMinY = 0, gSelectionMaxX = 1, gSelectionMaxY = 1;
  const int32_t begin = BeginGroup();
  const int32_t member = AddLineW(700, 700, 701, 701);
  const int32_t end = EndGroup();
  ASSERT_TRUE(EntriesInWorldBox(699, 699, 702, 702, got));
  EXPECT_EQ(got, (std::vector<int32_t>{later, begin, member, end}));
}

// Objects too large for the finest cells go to a coarser level: a drawing
// holding thousands of them is not built anew at every query, while objects
// that edits move out of their cells are sorted in again once.
TEST_F(SpatialIndexTest, ObjectsTooLargeForTheGridDoNotRebuildItAtEveryQuery) {
  std::mt19937 rng(41);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  std::vector<int32_t> shortLines;
  for (int k = 0; k < 6000; ++k) {
    const double x = uniform(0, 1000), y = uniform(0, 1000);
    shortLines.push_back(AddLineW(x, y, x + 1, y + 1));
    AddLineW(x, y, x + 200, y + 200);  // across some 16 x 16 cells
  }
  const TQuery q{400, 400, 430, 420};
  ExpectSameAsWalk(q, "the first query");
  const int64_t built = SpatialIndexBuilds();
  for (int k = 0; k < 3; ++k) ExpectSameAsWalk(q, "another query");
  EXPECT_EQ(SpatialIndexBuilds(), built)
      << "the loose objects of the build do not make it build again";

  for (std::size_t k = 0; k < 5000; ++k) {
    double x1, y1, x2, y2;
    GetLinePoints(shortLines[k], x1, y1, x2, y2);
    SetLinePoints(shortLines[k], x1 + 0.5, y1, x2 + 0.5, y2);
  }
  ExpectSameAsWalk(q, "moving 5,000 lines in place");
  EXPECT_EQ(SpatialIndexBuilds(), built + 1) << "the moved lines are sorted into the grid again";
  ExpectSameAsWalk(q, "the query after");
  EXPECT_EQ(SpatialIndexBuilds(), built + 1);
}

TEST_F(SpatialIndexTest, SmallDrawingsAreWalkedWhole) {
  gSpatialIndexMinObjects = 3;
  AddLineW(0, 0, 1, 1);
  AddLineW(5, 5, 6, 6);
  std::vector<int32_t> got{99};
  EXPECT_FALSE(ObjectsInWorldBox(0, 0, 1, 1, got));
  EXPECT_TRUE(got.empty());
  AddLineW(9, 9, 10, 10);
  EXPECT_TRUE(ObjectsInWorldBox(0, 0, 1, 1, got));
  EXPECT_EQ(got, std::vector<int32_t>{1});
}

}  // namespace
