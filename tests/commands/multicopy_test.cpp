// Linear, matrix, radial and rotated copies of the selection: positions,
// the selection afterwards and one undo step per command.
#include <algorithm>
#include <cmath>

#include "commands/multicopy.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/undo.h"
#include "layers_fixture.h"
#include "state/drawingmodes.h"

namespace {

using MultiCopyTest = LayerCommandsTest;

// The start points of the existing lines, in table order.
std::vector<std::pair<double, double>> LineStarts() {
  std::vector<std::pair<double, double>> starts;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && gObjectKind[i] == kKindLine) {
      const TLineRecord& r = gLinePool[gRecordIndex[i]];
      starts.emplace_back(r.X1, r.Y1);
    }
  return starts;
}

TEST_F(MultiCopyTest, LinearCopiesStepFromTheSourceWhichStaysSelectedAndUndoTakesThemAll) {
  const int32_t source = NewLine(0, 0, 5, 0);
  Select({source});
  const int8_t step = gCurrentUndoStep;
  LinearCopyCommand({3, 10.0, 0.0});
  const auto starts = LineStarts();
  ASSERT_EQ(starts.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(starts[k].first, 10.0 * k, 1e-9);
    EXPECT_NEAR(starts[k].second, 0.0, 1e-9);
  }
  EXPECT_EQ(gSelected[source], 1);
  for (int32_t i = source + 1; i <= gObjectCount; ++i) EXPECT_EQ(gSelected[i], 0);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  UndoStep();
  EXPECT_EQ(ExistingCount(), 1);
}

TEST_F(MultiCopyTest, LinearStepFollowsTheRotatedUserAxes) {
  Select({NewLine(0, 0, 5, 0)});
  gCoordinateRotation = 90.0f;
  LinearCopyCommand({1, 10.0, 0.0});
  gCoordinateRotation = 0.0f;
  const auto starts = LineStarts();
  ASSERT_EQ(starts.size(), 2u);
  // The user x axis turned by 90 degrees points up the screen.
  EXPECT_NEAR(starts[1].first, 0.0, 1e-9);
  EXPECT_NEAR(starts[1].second, -10.0, 1e-9);
}

TEST_F(MultiCopyTest, MatrixTwoByOneMakesFiveCopiesInAThreeByTwoGrid) {
  Select({NewLine(0, 0, 5, 0)});
  const int8_t step = gCurrentUndoStep;
  MatrixCopyCommand({2, 1, 10.0, 20.0});
  auto starts = LineStarts();
  std::sort(starts.begin(), starts.end());
  const std::vector<std::pair<double, double>> expected = {{0, 0}, {0, 20}, {10, 0}, {10, 20}, {20, 0}, {20, 20}};
  ASSERT_EQ(starts.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(starts[k].first, expected[k].first, 1e-9);
    EXPECT_NEAR(starts[k].second, expected[k].second, 1e-9);
  }
  EXPECT_EQ(gCurrentUndoStep, step + 1);
}

TEST_F(MultiCopyTest, FullCircleAngleIsShareOfTheCopiesPlusTheSource) {
  struct Case {
    int32_t count;
    bool full;
    double typed, angle;
    int32_t countAfter;
  };
  const Case cases[] = {{3, true, 0, 90, 3}, {719, true, 0, 0.5, 719}, {2, false, 450, 90, 2},
                        {2, false, -30, 330, 2}, {0, true, 0, 0, 0}, {1001, false, 10, 0, 0}};
  for (const Case& c : cases) {
    int32_t count = c.count;
    EXPECT_NEAR(RadialCopyAngle(count, c.full, c.typed), c.angle, 1e-9) << c.count << " " << c.typed;
    EXPECT_EQ(count, c.countAfter);
  }
}

TEST_F(MultiCopyTest, RadialKeepsOrientationAndRotationTurnsEachCopy) {
  // A line from (10, 0) to (12, 0) about the user origin: four instances a quarter turn apart.
  for (const bool rotation : {false, true}) {
    ClearDrawing();
    InitObjectStore();
    gCurrentUndoStep = 1;
    const int32_t source = NewLine(10, 0, 12, 0);
    Select({source});
    RadialCopyCommand({3, 90.0, 2}, rotation);
    EXPECT_EQ(gSelected[source], 1);
    std::vector<std::pair<double, double>> mids, dirs;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      const TLineRecord& r = gLinePool[gRecordIndex[i]];
      mids.emplace_back(std::round((r.X1 + r.X2) / 2), std::round((r.Y1 + r.Y2) / 2));
      dirs.emplace_back(std::round(r.X2 - r.X1), std::round(r.Y2 - r.Y1));
    }
    ASSERT_EQ(mids.size(), 4u);
    const std::vector<std::pair<double, double>> centres = {{11, 0}, {0, -11}, {-11, 0}, {0, 11}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(mids[k], centres[k]) << "copy " << k << (rotation ? " rotation" : " radial");
      if (!rotation) {
        EXPECT_EQ(dirs[k], (std::pair<double, double>{2, 0}));
      }
    }
    if (rotation) {
      EXPECT_EQ(dirs[1], (std::pair<double, double>{0, -2}));
    }
  }
}

TEST_F(MultiCopyTest, RadialWithNoCopiesOpensNoUndoStep) {
  Select({NewLine(10, 0, 12, 0)});
  const int8_t step = gCurrentUndoStep;
  RadialCopyCommand({0, 90.0, 0}, false);
  RadialCopyCommand({3, 0.0, 0}, true);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(gObjectCount, 1);
  EXPECT_EQ(gDrawingMode, kModeSelect);
}

TEST_F(MultiCopyTest, CancelledDialogsCopyNothing) {
  Select({NewLine(10, 0, 12, 0)});
  gLinearCopyDialog = [](TLinearCopyValues&) { return false; };
  gRadialCopyDialog = [](TRadialCopyValues& v, bool) {
    v.count = 5;
    v.angle = 10;
    return false;
  };
  Linear1Click();
  Radial1Click();
  gLinearCopyDialog = nullptr;
  gRadialCopyDialog = nullptr;
  EXPECT_EQ(gObjectCount, 1);
}

}  // namespace
