// Selection extents: the arc samples, the range guard of the accumulator,
// the counts and kinds of the selection, the command enabling, the preview
// decision, marked objects, infinite construction lines and group extents.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/images_store.h"
#include "kernel/texts_store.h"
#include "query_fixture.h"

namespace {

class ExtentsTest : public QueryTest {
 protected:
  static void ExpectExtents(double minX, double minY, double maxX, double maxY, double tolerance = 1e-9) {
    EXPECT_NEAR(gSelectionMinX, minX, tolerance);
    EXPECT_NEAR(gSelectionMinY, minY, tolerance);
    EXPECT_NEAR(gSelectionMaxX, maxX, tolerance);
    EXPECT_NEAR(gSelectionMaxY, maxY, tolerance);
  }
};

TEST_F(ExtentsTest, AFullCircleIsSampledEveryTenDegrees) {
  const int32_t circle = AddArcW(500, 500, 100, 0, 360);
  SetSelected(circle, 1);
  ComputeSelectionExtents();
  ExpectExtents(400, 400, 600, 600);
  // Turned by 5 degrees the samples lie at 5, 15, ... 365 degrees: none
  // reaches the axes, and the box is r cos 5 wide on each side.
  ASSERT_TRUE(AddArc(0, 500, 500, 100, 100, 0, 360, 5));
  const int32_t turned = gObjectCount;
  StampNewObject(turned);
  SetSelected(circle, 0);
  SetSelected(turned, 1);
  ComputeSelectionExtents();
  const double h = 100 * std::cos(5 * M_PI / 180);
  ExpectExtents(500 - h, 500 - h, 500 + h, 500 + h, 1e-6);
  EXPECT_EQ(gFilledShapeSelected, 0);
}

// The extents of many arcs together are those of each arc's samples: arcs
// whose circles lie inside the extents found before them add nothing.
TEST_F(ExtentsTest, ManyArcsTogetherHaveTheExtentsOfTheirSamples) {
  // A large circle, then small ones just beyond it on each side, then arcs
  // of every kind within and across it.
  std::vector<int32_t> arcs = {AddArcW(500, 500, 300, 0, 360), AddArcW(753, 500, 50, 0, 360),
                               AddArcW(247, 500, 50, 0, 360), AddArcW(500, 753, 50, 0, 360),
                               AddArcW(500, 247, 50, 0, 360)};
  for (int k = 0; k < 60; ++k) {
    const double r = 5 + (k * 37) % 90;
    ASSERT_TRUE(AddArc(0, 500 + (k * 53) % 400 - 200, 500 + (k * 71) % 300 - 150, r, r * (0.5 + (k % 3) * 0.25),
                       static_cast<float>((k * 29) % 360), static_cast<float>(40 + (k * 13) % 320),
                       static_cast<float>((k * 7) % 90)));
    arcs.push_back(gObjectCount);
    StampNewObject(gObjectCount);
  }
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const int32_t a : arcs) {
    SetSelected(a, 1);
    ComputeSelectionExtents();
    minX = std::min(minX, gSelectionMinX), minY = std::min(minY, gSelectionMinY);
    maxX = std::max(maxX, gSelectionMaxX), maxY = std::max(maxY, gSelectionMaxY);
    SetSelected(a, 0);
  }
  for (const int32_t a : arcs) SetSelected(a, 1);
  ComputeSelectionExtents();
  ExpectExtents(minX, minY, maxX, maxY, 0.0);
}

TEST_F(ExtentsTest, CoordinatesFromTenBillionOnAreDroppedWhole) {
  ComputeSelectionExtents();  // nothing selected: the start values
  ExpectExtents(1e9, 1e9, -1e9, -1e9);
  AddPointToSelectionExtents(1e10, 5);
  AddPointToSelectionExtents(5, -1e10);
  ExpectExtents(1e9, 1e9, -1e9, -1e9);
  AddPointToSelectionExtents(9.999e9, 5);
  ExpectExtents(1e9, 5, 9.999e9, 5);  // the minimum of x stays above it
  // A line with one end that far widens the extents by its other end only.
  const int32_t line = AddLineW(10, 20, 1e10, 30);
  SetSelected(line, 1);
  ComputeSelectionExtents();
  ExpectExtents(10, 20, 10, 20);
  // The marked extents take every point.
  AddPointToMarkedExtents(1e10, 5);
  EXPECT_EQ(gMarkedMaxX, 1e10);
}

TEST_F(ExtentsTest, ThePreviewTrialRunsBelowFiveThousandObjects) {
  for (int k = 0; k < 5000; ++k) AddLineW(k, 0, k, 10);
  for (int32_t i = 1; i < 5000; ++i) gSelected[i] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(host.previewPasses, 1);
  EXPECT_EQ(host.previewTrialFlagSeen, 1);
  EXPECT_EQ(gPreviewTrial, 0);
  EXPECT_EQ(gSimplePreviewMove + gSimplePreviewRotate + gSimplePreviewMirror, 0);

  gSelected[5000] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(host.previewPasses, 1);  // no trial
  EXPECT_EQ(gSimplePreviewMove + gSimplePreviewRotate + gSimplePreviewMirror, 3);

  // A small selection whose dry pass takes longer than 25 ms gets the frame.
  DeselectAll();
  for (int32_t i = 1; i <= 10; ++i) gSelected[i] = 1;
  host.previewMs = 30;
  ComputeSelectionExtents();
  EXPECT_EQ(host.previewPasses, 2);
  EXPECT_EQ(gSimplePreviewMove + gSimplePreviewRotate + gSimplePreviewMirror, 3);

  // While a group's extents are updated: no trial, no enabling, no frame.
  host.previewMs = 0;
  const int areaOn = host.areaOn;
  for (int32_t i = 1; i <= 5000; ++i) gSelected[i] = 1;
  gUpdatingGroupExtents = 1;
  ComputeSelectionExtents();
  gUpdatingGroupExtents = 0;
  EXPECT_EQ(host.previewPasses, 2);
  EXPECT_EQ(host.areaOn, areaOn);
  EXPECT_EQ(gSimplePreviewMove + gSimplePreviewRotate + gSimplePreviewMirror, 0);
}

TEST_F(ExtentsTest, CountsKindsAndTheCurrentObject) {
  BeginGroup();
  const int32_t a = AddLineW(0, 0, 10, 10);
  AddLineW(20, 0, 30, 10);
  AddSquareW(40, 0, 10);
  EndGroup();
  const int32_t loose1 = AddLineW(100, 0, 110, 10);
  const int32_t loose2 = AddLineW(200, 0, 210, 10);
  for (int32_t i = 1; i <= 5; ++i) gSelected[i] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gSelectedTopLevelCount, 1);
  EXPECT_EQ(gSelectedGroupCount, 1);
  EXPECT_EQ(gCurrentObject, 1);
  EXPECT_EQ(gFilledShapeSelected, 1);
  EXPECT_EQ(gSelectionPresent, 1);
  ExpectExtents(0, 0, 50, 10);
  EXPECT_EQ(host.deleteShortcut, "Entf");
  EXPECT_GT(a, 1);

  DeselectAll();
  gSelected[loose1] = gSelected[loose2] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gSelectedTopLevelCount, 2);
  EXPECT_EQ(gSelectedGroupCount, 0);
  EXPECT_EQ(gCurrentObject, loose1);
  EXPECT_EQ(gFilledShapeSelected, 0);
}

TEST_F(ExtentsTest, FlagsAtBlockBordersAndTableEndsCountLikeEveryOther) {
  // Line k runs from (10 k, k) to (10 k + 1, k + 0.5).
  const int32_t n = 200;
  for (int32_t k = 1; k <= n; ++k) AddLineW(10.0 * k, k, 10.0 * k + 1, k + 0.5);
  const std::vector<int32_t> selected{1, 15, 16, 17, 63, 64, 65, 130, n};
  for (int32_t i : selected) gSelected[i] = 1;
  // A selection byte other than 1 does not select; its mark still counts.
  gSelected[48] = 2;
  for (int32_t i : {31, 32, 48, 129}) gMarked[i] = 1;
  // Flags above the object count are not the drawing's.
  AddLineW(5000, 5000, 5001, 5001);
  gSelected[n + 1] = 1;
  gMarked[n + 1] = 1;
  gObjectCount = n;
  ComputeSelectionExtents();
  gObjectCount = n + 1;
  EXPECT_EQ(gSelectedTopLevelCount, static_cast<int32_t>(selected.size()));
  EXPECT_EQ(gCurrentObject, 1);
  ExpectExtents(10, 1, 10.0 * n + 1, n + 0.5);
  EXPECT_EQ(gMarkedObjectsPresent, 1);
  EXPECT_DOUBLE_EQ(gMarkedMinX, 310);
  EXPECT_DOUBLE_EQ(gMarkedMinY, 31);
  EXPECT_DOUBLE_EQ(gMarkedMaxX, 1291);
  EXPECT_DOUBLE_EQ(gMarkedMaxY, 129.5);

  // The quiet walk of the same flags gives the same extents.
  gSelectionMinX = gSelectionMinY = gSelectionMaxX = gSelectionMaxY = gMarkedMaxX = 0;
  gObjectCount = n;
  ComputeSelectionExtentsQuiet();
  gObjectCount = n + 1;
  ExpectExtents(10, 1, 10.0 * n + 1, n + 0.5);
  EXPECT_DOUBLE_EQ(gMarkedMaxX, 1291);
}

TEST_F(ExtentsTest, TextsAloneMakeASelectionWithoutExtents) {
  ASSERT_TRUE(AddText("Kelvora", "Arial", 100, 100, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  StampNewObject(gObjectCount);
  gSelected[gObjectCount] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gSelectionPresent, 1);
  ExpectExtents(1e9, 1e9, -1e9, -1e9);
}

TEST_F(ExtentsTest, OneRasterImageAloneEnablesTheImageCommands) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(AddRasterImage(image, 0, 10, 10, 50, 10, 10, 40));
  const int32_t raster = gObjectCount;
  StampNewObject(raster);
  const int32_t line = AddLineW(0, 0, 5, 5);
  gSelected[raster] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(host.bitmapOn, 1);
  EXPECT_EQ(gCurrentRasterImage, raster);
  ExpectExtents(10, 10, 50, 40);
  gSelected[line] = 1;
  const int off = host.bitmapOff;
  ComputeSelectionExtents();
  EXPECT_EQ(host.bitmapOn, 1);
  EXPECT_EQ(host.bitmapOff, off + 1);
}

TEST_F(ExtentsTest, AnInfiniteConstructionLineReachesTheBordersOfTheDrawingArea) {
  gViewOriginX = 1000;
  gViewOriginY = 2000;
  gZoom = 2;
  const int32_t line = AddLineW(100, 50, 110, 50, 62);  // horizontal, world y 2100
  gSelected[line] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gInfiniteLineInSelection, 1);
  ExpectExtents(1000, 2100, 1000 + 800 * 2, 2100);
  // The quiet extents leave construction lines out.
  ComputeSelectionExtentsQuiet();
  ExpectExtents(1e9, 1e9, -1e9, -1e9);
  // So does nothing while the main window zooms to all objects.
  gZoomingToAllObjects = 1;
  ComputeSelectionExtents();
  ExpectExtents(1200, 2100, 1220, 2100);
}

TEST_F(ExtentsTest, PartlyMarkedObjectsMakeASelectionWhileTheyAreMovedWithIt) {
  const int32_t line = AddLineW(10, 20, 30, 40);
  gMarked[line] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gMarkedObjectsPresent, 1);
  EXPECT_EQ(gSelectionPresent, 0);
  EXPECT_DOUBLE_EQ(gMarkedMinX, 10);
  EXPECT_DOUBLE_EQ(gMarkedMaxY, 40);
  const int areaOn = host.areaOn;
  gMovePartlyMarked = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gSelectionPresent, 1);
  EXPECT_EQ(host.areaOn, areaOn + 1);
  DeselectAll();
  EXPECT_EQ(gMarkedObjectsPresent, 0);
}

TEST_F(ExtentsTest, GroupExtentsFromTheBeginKeepTheSelectionExtents) {
  const int32_t begin = BeginGroup("Gruppe");
  AddLineW(10, 20, 30, 40);
  AddArcW(100, 100, 10, 0, 360);
  EndGroup();
  gSelectionMinX = 1;
  gSelectionMinY = 2;
  gSelectionMaxX = 3;
  gSelectionMaxY = 4;
  UpdateGroupExtentsFromBegin(begin);
  ExpectExtents(1, 2, 3, 4);
  double x1, y1, x2, y2;
  GetGroupExtents(begin, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 10);
  EXPECT_DOUBLE_EQ(y1, 20);
  EXPECT_NEAR(x2, 110, 1e-9);
  EXPECT_NEAR(y2, 110, 1e-9);
  EXPECT_EQ(gCurrentGroupName, "Gruppe");
  // With its members deleted the group stores the empty box.
  gCurrentUndoStep = 2;
  gRedoTop = 2;
  MarkDeletedInStep(begin + 1);
  MarkDeletedInStep(begin + 2);
  UpdateGroupExtentsFromBegin(begin);
  GetGroupExtents(begin, x1, y1, x2, y2);
  EXPECT_EQ(x1, 1e9);
  EXPECT_EQ(y2, -1e9);
  EXPECT_EQ(gCurvePointsOnly, 0);
}

}  // namespace
