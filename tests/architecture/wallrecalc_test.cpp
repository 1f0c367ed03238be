// Walls merged again after their outline lines changed: which layers the
// recalculation merges, and that a failing layer does not stop the others.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "architecture/wall_fixture.h"

namespace {

class WallRecalcTest : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    // Every merge tells its layer when it starts.
    gMergeStepObserver = [this](const std::string& label) {
      if (label == "Verschmelzen") merged.push_back(gCurrentLayer);
      if (label == "V10" && gCurrentLayer == failingLayer) throw std::runtime_error("damaged");
    };
  }
  int32_t WallOn(uint8_t layer, double y) {
    gCurrentLayer = layer;
    const int32_t g = Wall(0, y, 1000, y, 100);
    gCurrentLayer = 1;
    return g;
  }
  static void FlagAll() { std::memset(gWallsChanged, 1, sizeof gWallsChanged); }
  static bool NoneFlagged() {
    for (int layer = 1; layer <= 64; ++layer)
      if (gWallsChanged[layer] != 0) return false;
    return true;
  }

  std::vector<int> merged;
  int failingLayer = 0;
};

TEST_F(WallRecalcTest, MovedOutlinesOfTwoLayersMergeExactlyThoseLayers) {
  WallOn(1, 0);
  const int32_t three = WallOn(3, 500);
  const int32_t five = WallOn(5, 1000);
  for (int32_t i : {three + 1, three + 2, three + 3, five + 1, five + 2, five + 3}) SetSelected(i, 1);
  gSelectionPresent = 1;
  MoveSelection(10, 0);
  EXPECT_EQ(gWallRecalcPending, 1);
  RecalculateWalls();
  EXPECT_EQ(merged, (std::vector<int>{3, 5}));
  EXPECT_TRUE(NoneFlagged());
}

TEST_F(WallRecalcTest, UndoneOnlyWallStillMergesItsLayer) {
  WallOn(2, 0);
  UndoStep();
  FlagAll();
  RecalculateWalls();
  EXPECT_EQ(merged, (std::vector<int>{2}));  // the wall can be redone: the layer holds walls
  // A drawing without walls merges nothing and clears every flag.
  ClearDrawing();
  ResetUndoState();
  merged.clear();
  FlagAll();
  RecalculateWalls();
  EXPECT_TRUE(merged.empty());
  EXPECT_TRUE(NoneFlagged());
}

TEST_F(WallRecalcTest, AFailingLayerShowsOneMessageAndTheOthersStillRun) {
  WallOn(4, 0);
  WallOn(6, 500);
  failingLayer = 4;
  platform::ScriptedResponder messages;
  FlagAll();
  RecalculateWalls();
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Testwert: V10"}));
  EXPECT_EQ(merged, (std::vector<int>{4, 6}));
  EXPECT_TRUE(NoneFlagged());
}

TEST_F(WallRecalcTest, ALayerChangeMergesItsTwoLayersAndKeepsWhatOthersWaitFor) {
  WallOn(2, 0);
  WallOn(5, 500);
  WallOn(7, 1000);
  gWallsChanged[5] = 1;
  RecalculateWallsOfLayers(2, 7);
  EXPECT_EQ(merged, (std::vector<int>{2, 7}));
  EXPECT_EQ(gWallsChanged[5], 1);
  EXPECT_EQ(gWallRecalcPending, 1);
  merged.clear();
  RecalculateWalls();  // the next full redraw
  EXPECT_EQ(merged, (std::vector<int>{5}));
}

}  // namespace
