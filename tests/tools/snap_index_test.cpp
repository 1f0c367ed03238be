// The snap engine with the spatial index finds the point the walk over the
// whole table finds, for every class of candidate and the intersections,
// near groups, construction lines and dense spots alike.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_test_fixture.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/tools.h"
#include "tools/snap.h"

namespace {

// Checks that snapping through the spatial index gives the same results as walking the whole
// table. The fixture pins the global view, tool and snap settings, and replaces the clock and
// pointer hooks, so that a result depends only on the drawing and the probe. The test builds one
// mixed drawing, probes it on a grid of pixels under several switch settings, once with the index
// threshold out of reach and once at zero, and compares the two result lists entry by entry.
class SnapIndexTest : public ObjectStoreTest {
 protected:
  void SetUp() override {
    ObjectStoreTest::SetUp();
    ResetSnapState();
    savedFrom_ = gSpatialIndexMinObjects;
    // With this view a pixel p lies at world 2p + 10 in x and 2p + 20 in y, so pixel (100, 100) is
    // world (210, 220).
    gZoom = 2.0;
    gViewOriginX = 10.0;
    gViewOriginY = 20.0;
    gDrawingMode = 1;
    gExpectPoint1 = 1;
    gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = 0;
    gSnapEnabled = 1;
    gSnapRadius = 5;
    gSnapToGrid = gAngleGridOn = gAngleGridOnSnapped = gAngleGridWithGrid = gLengthGridOn = 0;
    gSnapScopeActiveSubLayer = gSnapScopeActiveLayer = gSnapScopeAllLayers = 1;
    gLayerDisplayMode = 0;
    gShowAllLayers = 0;
    gSheetFrameShown = 0;
    gRulersShown = 0;
    gCoordinateRotation = 0.0f;
    gGridAngle = 0.0f;
    // Puts the user origin and the reference point far outside the probed area, where they cannot
    // win over the drawn objects.
    gUserOriginX = gUserOriginY = 1e6;
    gReferencePointX = gReferencePointY = 1e6;
    // The passes never run out of time, and the pointer stands still.
    SnapWatch().ticks = [] { return int64_t{0}; };
    SnapWatch().cursor = [](int32_t& x, int32_t& y) { x = y = 0; };
  }
  void TearDown() override {
    // Restores the threshold saved in SetUp, as the test leaves it at 0.
    gSpatialIndexMinObjects = savedFrom_;
    gSheetFrameShown = 1;
    ResetSnapWatch();
    ObjectStoreTest::TearDown();
  }
  int32_t savedFrom_ = 0;
};

TEST_F(SnapIndexTest, EverySwitchFindsWhatTheWholeWalkFinds) {
  // The fixed seed repeats the same drawing on each run with a given standard library, so a
  // difference can be reproduced.
  std::mt19937 rng(28);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  // Pixels 0..400 of the view; the creators take pixels.
  for (int k = 0; k < 700; ++k) {
    const double x = uniform(0, 400), y = uniform(0, 400);
    switch (k % 6) {
      case 0: {
        // Lines at k = 0, 30, 60 and so on get style 60; the style returns to 1 afterwards so that
        // the other kinds are not drawn with it.
        gCurrentLineStyle = k % 30 == 0 ? 60 : 1;
        EXPECT_TRUE(AddLine(0, x, y, x + uniform(-40, 40), y + uniform(-40, 40)));
        gCurrentLineStyle = 1;
        break;
      }
      case 1: EXPECT_TRUE(AddArc(0, x, y, uniform(3, 25), uniform(3, 25), 20.0f, 300.0f, 15.0f)); break;
      case 2:
        // The points count from 1, and the fourth repeats the first to close the triangle.
        gPointCount = 4;
        gPointX[1] = x, gPointY[1] = y;
        gPointX[2] = x + 20, gPointY[2] = y + 3;
        gPointX[3] = x + 5, gPointY[3] = y + 18;
        gPointX[4] = x, gPointY[4] = y;
        EXPECT_TRUE(AddPolygon(0));
        break;
      case 3: EXPECT_TRUE(AddBezier(0, x, y, x + 5, y - 9, x + 12, y + 9, x + 20, y)); break;
      case 4: {
        // The extents are in world units, unlike the pixels given to the creators, and must be set
        // before the group begins. Adding 30 makes 15 pixels at zoom 2, enough for the members,
        // which reach at most 12 pixels from (x, y).
        gSelectionMinX = x * gZoom + gViewOriginX, gSelectionMinY = y * gZoom + gViewOriginY;
        gSelectionMaxX = gSelectionMinX + 30, gSelectionMaxY = gSelectionMinY + 30;
        EXPECT_TRUE(AddGroupBegin());
        // Each stamp applies to the newest object, so every member is stamped before the next is
        // added; the group end gets its stamp after the switch.
        StampNewObject(gObjectCount);
        EXPECT_TRUE(AddLine(0, x, y, x + 12, y + 7));
        StampNewObject(gObjectCount);
        EXPECT_TRUE(AddArc(0, x + 6, y + 6, 5, 5, 0.0f, 360.0f, 0.0f));
        StampNewObject(gObjectCount);
        EXPECT_TRUE(AddGroupEnd());
        break;
      }
      default: EXPECT_TRUE(AddLine(0, 200, 200, x, y)); break;  // a star through (200, 200)
    }
    StampNewObject(gObjectCount);
  }
  struct TSwitches {
    uint8_t points, edges, intersections;
  };
  // Each class is probed alone first, because with all switches on a nearer candidate of another
  // class could hide a wrong one.
  const TSwitches settings[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  std::vector<double> walked, indexed;
  // INT_MAX keeps the index out of use and 0 brings it in for any drawing size; the drawing itself
  // stays the same for both passes.
  for (int32_t from : {INT_MAX, 0}) {
    gSpatialIndexMinObjects = from;
    std::vector<double>& out = from == 0 ? indexed : walked;
    for (const TSwitches& s : settings) {
      gSnapEndPoints = gSnapMidPoints = gSnapQuadrantPoints = s.points;
      gSnapOnEdges = s.edges;
      gSnapLineLine = gSnapLineCircle = gSnapCircleCircle = s.intersections;
      gSnapLinePolygonEdge = gSnapPolygonEdges = s.intersections;
      // The probes start and end 20 pixels outside the range of the start points, so sparse and
      // empty spots are covered too.
      for (int x = -20; x <= 420; x += 13) {
        for (int y = -20; y <= 420; y += 17) {
          double X = 0, Y = 0;
          SnapPoint(x, y, X, Y);
          // Three values per probe, position and snap flag; the comparison below steps through the
          // lists by three.
          out.insert(out.end(), {X, Y, static_cast<double>(gSnapped)});
        }
      }
      double X = 0, Y = 0;
      // About 1.4 pixels from the point shared by 116 lines, well inside the snap radius of 5.
      SnapPoint(201, 199, X, Y);  // beside the star's centre
      out.insert(out.end(), {X, Y, static_cast<double>(gSnapped)});
    }
  }
  ASSERT_EQ(walked.size(), indexed.size());
  int differences = 0, snapped = 0;
  for (std::size_t k = 0; k < walked.size(); k += 3) {
    // Compared exactly, without a tolerance: both ways must settle on the same candidate, and a
    // probe counts once however many of its values differ.
    differences += walked[k] != indexed[k] || walked[k + 1] != indexed[k + 1] || walked[k + 2] != indexed[k + 2];
    snapped += walked[k + 2] != 0;
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(snapped, 200);  // the probes found something
}

}  // namespace
