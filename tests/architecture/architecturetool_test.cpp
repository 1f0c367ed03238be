// The architecture tool driven through the drawing area's mouse handlers:
// walls and wall runs, openings placed on a wall, the rubber bands, and the
// recalculation that the full redraw runs.
#include <QComboBox>
#include <cstring>
#include <string>
#include <vector>

#include "architecture/architecturetool.h"
#include "architecture/wallgeometry.h"
#include "architecture/wallmodel.h"
#include "kernel/editing.h"
#include "state/walls.h"
#include "tools/tools_fixture.h"

namespace {

class ArchitectureToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    gShowReferencePoint = 0;
    gDrawingScale = 20.0;  // 1:20, zoom 0.5: 1 pixel is 10 mm real
    gUnitFactor = 1.0;
    gWallReferenceSide = 0;
    gWallStyle = 1;
    gDoorHingeLeft = 0;
    gWallNiche = 1;
    gMergeWallThickness = 0.0;
    gMergeStepObserver = nullptr;
    SetSize("ComboBox14", "300");  // 30 pixels thick
    SetSize("ComboBox16", "1010");
    SetSize("ComboBox17", "1260");  // 126 pixels wide
  }
  void TearDown() override {
    gShowReferencePoint = 1;
    gDrawingScale = 1.0;
    gMergeStepObserver = nullptr;
    ToolTest::TearDown();
  }
  void SetSize(const char* box, const char* text) {
    auto* c = qobject_cast<QComboBox*>(window->Control(box));
    ASSERT_NE(c, nullptr);
    c->setCurrentText(text);
  }
  // The existing groups of a name, by their begin.
  static std::vector<int32_t> Groups(const std::string& name) {
    std::vector<int32_t> groups;
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kKindGroupBegin && GetGroupName(i) == name) groups.push_back(i);
    return groups;
  }
  // A free wall from (100, 200) to (200, 200): face 1 at y = 215 (1000 mm
  // long), face 2 at y = 185, in pixels.
  void MakeWall() {
    Arm(kModeWall);
    Click(100, 200);
    Click(200, 200);
    ASSERT_EQ(Groups("Mauerlinien").size(), 1u);
  }
  // World x of a pixel x.
  static double WorldX(double px) { return px * gZoom + gViewOriginX; }
};

TEST_F(ArchitectureToolTest, TwoClicksOnOnePointMakeNothing) {
  Arm(kModeWall);
  Click(120, 120);
  Click(120, 120);
  EXPECT_TRUE(Existing().empty());
  EXPECT_EQ(gExpectPoint1, 1);  // a single wall starts again
  Arm(kModeWallChain);
  Click(120, 120);
  Click(120, 120);
  EXPECT_TRUE(Existing().empty());
  EXPECT_EQ(gExpectPoint2, 1);  // the run stays open
  EXPECT_EQ(gCurrentUndoStep, 0);
}

TEST_F(ArchitectureToolTest, ShiftKeepsAWallUprightOnATie) {
  Arm(kModeWall);
  Click(100, 100);
  gShiftDown = 1;
  Move(130, 130);
  EXPECT_EQ(gPoint2X, gPoint1X);
  EXPECT_EQ(gPoint2Y, 130);
  Move(140, 120);  // farther across than down: level
  EXPECT_EQ(gPoint2Y, gPoint1Y);
  gShiftDown = 0;
}

TEST_F(ArchitectureToolTest, WallRunRefusesASegmentDoublingBackAndMakesOneStepPerWall) {
  Arm(kModeWallChain);
  Click(100, 100);
  Click(300, 100);
  ASSERT_EQ(Groups("Mauerlinien").size(), 1u);
  const int8_t first = gCurrentUndoStep;
  Click(200, 100);  // back along the wall just drawn
  EXPECT_EQ(Groups("Mauerlinien").size(), 1u);
  EXPECT_EQ(gCurrentUndoStep, first);
  EXPECT_EQ(gExpectPoint2, 1);
  EXPECT_EQ(gPoint1X, 300);  // the run goes on from the same point
  Click(300, 250);
  const std::vector<int32_t> walls = Groups("Mauerlinien");
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_EQ(gCurrentUndoStep, first + 1);
  EXPECT_NE(GetCreatedStep(walls[0]), GetCreatedStep(walls[1]));
  RightPress(300, 250);
  EXPECT_EQ(gExpectPoint1, 1);
  // The corner is joined: no marker line is left, and one undo takes one wall.
  for (int32_t i : Existing()) {
    if (GetObjectKind(i) == kKindWallLine) {
      EXPECT_LT(GetLineStyle(i), kWallMarkerStyle);
    }
  }
  window->Undo1Click();
  EXPECT_EQ(Groups("Mauerlinien").size(), 1u);
}

TEST_F(ArchitectureToolTest, TheRightButtonEndsTheInput) {
  Arm(kModeWall);
  Click(100, 100);
  Move(150, 120);
  RightPress(150, 120);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(gCrosshairX, -1.0);
  EXPECT_TRUE(Existing().empty());
}

TEST_F(ArchitectureToolTest, RubberBandFollowsTheReferenceSideAndLeavesNoTrace) {
  const QImage blank = window->ScreenImage().copy();
  Arm(kModeWall);
  Move(100, 100);
  Press(100, 100);
  Move(200, 140);
  const QImage centre = window->ScreenImage().copy();
  ASSERT_FALSE(centre == blank);
  ChangeWallReferenceSide(1);
  const QImage left = window->ScreenImage().copy();
  EXPECT_FALSE(left == centre);
  ChangeWallReferenceSide(2);
  ChangeWallReferenceSide(0);
  EXPECT_TRUE(window->ScreenImage() == centre);
  RightPress(200, 140);
  EXPECT_TRUE(window->ScreenImage() == blank);
}

TEST_F(ArchitectureToolTest, OpeningRubberBandsLeaveNoTrace) {
  MakeWall();
  window->Figurzeichnen();
  for (int mode : {kModeWallSlot, kModeDoor, kModeWindow}) {
    SCOPED_TRACE(mode);
    Arm(mode);
    const QImage before = window->ScreenImage().copy();
    Click(150, 215);
    ASSERT_EQ(gExpectPoint2, 1);
    Move(160, 240);
    Move(140, 170);  // across the wall: a door turns to this side
    Move(190, 160);
    window->clr();
    EXPECT_TRUE(window->ScreenImage() == before);
  }
}

TEST_F(ArchitectureToolTest, WindowLongerThanItsFaceEndsAtA2AndSticksOutBeyondA1) {
  MakeWall();
  Arm(kModeWindow);
  Click(150, 215);  // face 1 runs from A1 (100, 215) to A2 (200, 215)
  ASSERT_EQ(gExpectPoint2, 1);
  Click(195, 215);
  const std::vector<int32_t> windows = Groups("Fenster");
  ASSERT_EQ(windows.size(), 1u);
  double x1, y1, x2, y2;
  GetLinePoints(windows[0] + 2, x1, y1, x2, y2);  // the sill line on face A
  EXPECT_DOUBLE_EQ(x1, WorldX(200));              // flush with A2
  EXPECT_NEAR((WorldX(100) - x2) * gDrawingScale, 260.0, 1e-9);  // 260 mm beyond A1
  EXPECT_EQ(gExpectPoint1, 1);
}

TEST_F(ArchitectureToolTest, DoorOpensTowardsThePointersSide) {
  MakeWall();
  for (int side : {-1, 1}) {
    Arm(kModeDoor);
    Click(150, 215);
    const int y = side < 0 ? 160 : 240;  // above face 2 or below face 1
    Move(140, y);
    Click(140, y);
    const std::vector<int32_t> doors = Groups("Tür");
    ASSERT_FALSE(doors.empty());
    double hx, hy, kx, ky;
    GetLinePoints(doors.back() + 4, hx, hy, kx, ky);  // hinge to the leaf's free end
    if (side < 0)
      EXPECT_LT(ky, hy) << "the leaf lies above the wall";
    else
      EXPECT_GT(ky, hy) << "the leaf lies below the wall";
    EXPECT_EQ(GetObjectKind(doors.back() + 5), kKindArc);
  }
}

TEST_F(ArchitectureToolTest, NicheDeeperThanTheWallMasksBeyondFaceBAndKeepsTheFillColour) {
  MakeWall();
  gFillColour = 0x112233;
  Arm(kModeWallSlot);
  Click(120, 215);
  Click(170, 120);  // far beyond face 2 at y = 185
  const std::vector<int32_t> niches = Groups("Mauerdurchbruch");
  ASSERT_EQ(niches.size(), 1u);
  uint16_t n = 0;
  PolygonToPointBuffer(niches[0] + 1, n);
  const double faceB = 185 * gZoom + gViewOriginY;
  EXPECT_LT(gPointY[3], faceB);  // the mask reaches past face B
  EXPECT_EQ(gFillColour, 0x112233);
  // A click beside every wall picks nothing and makes nothing.
  Click(400, 400);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(Groups("Mauerdurchbruch").size(), 1u);
}

TEST_F(ArchitectureToolTest, FullRedrawMergesTheFlaggedLayersWithWalls) {
  MakeWall();
  std::vector<int> merged;
  gMergeStepObserver = [&merged](const std::string& label) {
    if (label == "Verschmelzen") merged.push_back(gCurrentLayer);
  };
  std::memset(gWallsChanged, 0, sizeof gWallsChanged);
  gWallsChanged[1] = gWallsChanged[3] = 1;  // layer 3 holds no walls
  gWallRecalcPending = 1;
  window->Figurzeichnen();
  EXPECT_EQ(merged, std::vector<int>{1});
  EXPECT_EQ(gWallRecalcPending, 0);
  EXPECT_EQ(gWallsChanged[3], 0);
}

}  // namespace
