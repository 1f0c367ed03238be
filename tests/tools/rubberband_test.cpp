// The figures of the line and curve tools are drawn in XOR on the screen
// image: while the pointer moves they show, and the clear routine leaves the
// screen image exactly as it was, whatever the moves and phases before.
#include <QPainter>

#include "tools/linetool_internal.h"
#include "tools_fixture.h"

namespace {

// Drives the line and curve tools through armed modes, clicks and moves, and compares the screen
// image with a copy taken before the figures were drawn. The table-driven test resets the shared
// tool globals, applies a case's setup, arms its mode, paints a pattern, takes the copy, plays the
// steps and calls the clear routine. Two further tests look at the three-point figure itself and
// at ending an unfinished arc with a right press. The copy has to be taken after the pattern is
// painted and before the first step that is to be undone.
class RubberBandTest : public ToolTest {
 protected:
  // The reference-point cross, which every click moves, stays off: only the
  // tools' figures (and the crosshair) may change the screen image.
  void SetUp() override {
    ToolTest::SetUp();
    gShowReferencePoint = 0;
  }
  void TearDown() override {
    gShowReferencePoint = 1;
    ToolTest::TearDown();
  }

  // A picture of varied pixels, so that every XOR combination is exercised.
  void PaintPattern() {
    QImage& screen = window->ScreenImage();
    // Each channel wraps at 256, so neighbouring pixels differ everywhere: at x = 40 red is 280 &
    // 0xFF = 24.
    for (int y = 0; y < screen.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(screen.scanLine(y));
      for (int x = 0; x < screen.width(); ++x)
        row[x] = qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF);
    }
  }
};

struct Step {
  char kind;  // 'C' click, 'M' move
  int x, y;
};

struct Case {
  const char* name;
  int mode;
  std::vector<Step> steps;
  // A plain function pointer, so the setup lambdas capture nothing and act on globals alone;
  // nullptr keeps the values the loop has just reset.
  void (*setup)();
};

}  // namespace

TEST_F(RubberBandTest, MovesFollowedByTheClearRoutineLeaveTheScreenAsItWas) {
  const std::vector<Case> cases = {
      {"line", 1, {{'C', 100, 100}, {'M', 150, 120}, {'M', 30, 200}, {'M', 170, 60}}, nullptr},
      {"multiple line", 1, {{'C', 100, 100}, {'M', 180, 130}, {'M', 60, 40}},
       [] {
         // The loop resets the multi-line switches but not these distances, so a case that depends
         // on a distance sets it itself.
         gMultiLine = 1;
         gMultiLineDistance[1] = 8;
         gMultiLineDistance[2] = 16;
       }},
      {"orthogonal, turned", 7, {{'C', 200, 200}, {'M', 240, 150}, {'M', 150, 260}},
       [] { gCoordinateRotation = 30.0f; }},
      {"rectangle, turned", 3, {{'C', 100, 100}, {'M', 190, 160}, {'M', 20, 30}},
       [] { gCoordinateRotation = 15.0f; }},
      {"regular polygon", 36, {{'C', 150, 150}, {'M', 200, 120}, {'M', 90, 180}}, nullptr},
      {"circle", 2, {{'C', 150, 150}, {'M', 190, 170}, {'M', 160, 151}}, nullptr},
      {"ellipse, turned", 4, {{'C', 150, 150}, {'M', 220, 120}, {'M', 100, 200}},
       [] { gCoordinateRotation = 20.0f; }},
      {"circle over two points", 26, {{'C', 150, 150}, {'M', 220, 120}}, nullptr},
      {"ellipse in a rectangle", 28, {{'C', 150, 150}, {'M', 220, 120}}, nullptr},
      {"polyline", 8, {{'C', 50, 50}, {'C', 120, 60}, {'M', 150, 140}, {'M', 60, 160}}, nullptr},
      {"closed multiple polyline", 8,
       {{'C', 50, 50}, {'C', 150, 50}, {'C', 150, 150}, {'M', 60, 170}, {'M', 40, 120}},
       [] {
         gMultiLine = 1;
         gMultiplePolygonClosed = 1;
         gMultiLineDistance[1] = 6;
       }},
      {"spline", 25,
       {{'C', 40, 40}, {'C', 100, 90}, {'C', 160, 50}, {'M', 210, 120}, {'M', 230, 40}}, nullptr},
      {"multiple spline", 25,
       {{'C', 40, 40}, {'C', 100, 90}, {'C', 160, 50}, {'M', 210, 120}, {'M', 230, 40}},
       [] {
         gMultiLine = 1;
         gSplineThroughPoints = 1;
         gMultiLineDistance[1] = 6;
       }},
      {"infinite guide line", 802, {{'C', 150, 150}, {'M', 200, 120}, {'M', 60, 300}},
       [] { gGuideLineKind = 1; }},
      {"horizontal guide line, idle", 800, {{'M', 150, 150}, {'M', 170, 90}},
       [] { gGuideLineKind = 1; }},
      {"arc, phases 3 and 4", 5,
       {{'C', 150, 150}, {'C', 200, 150}, {'M', 150, 90}, {'C', 150, 90}, {'M', 90, 160},
        {'M', 170, 210}},
       nullptr},
      {"elliptic arc clockwise", 12,
       {{'C', 150, 150}, {'C', 200, 120}, {'M', 150, 90}, {'C', 150, 90}, {'M', 190, 160}},
       nullptr},
      {"bezier", 10,
       {{'C', 40, 150}, {'C', 240, 150}, {'M', 90, 60}, {'C', 90, 60}, {'M', 200, 230},
        {'M', 180, 40}},
       nullptr},
      {"three-point circle", 15,
       {{'C', 100, 150}, {'C', 150, 100}, {'M', 200, 160}, {'M', 190, 120}}, nullptr},
      {"three-point arc", 14, {{'C', 100, 150}, {'C', 150, 100}, {'M', 200, 160}, {'M', 120, 200}},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before the setup runs; otherwise the switches of one case would carry over into the
    // next.
    gMultiLine = gMultiplePolygonClosed = gSplineThroughPoints = 0;
    gCoordinateRotation = 0.0f;
    // Entries 0 to 2 are visible and 3 to 5 hidden, which covers the highest distance index a case
    // sets.
    for (int j = 0; j < 6; ++j) gMultiLineVisible[j] = j < 3;
    if (c.setup) c.setup();
    Arm(c.mode);
    PaintPattern();
    // copy() gives the reference its own pixels, so later drawing on the screen cannot change it.
    const QImage before = window->ScreenImage().copy();
    bool shown = false;
    for (const Step& s : c.steps) {
      if (s.kind == 'C')
        Click(s.x, s.y);
      else
        Move(s.x, s.y);
      // Checked after every step and then kept, since one visible figure is enough even if a later
      // step changes the picture again.
      shown = shown || window->ScreenImage() != before;
    }
    // Without this a tool that draws nothing would pass the comparison below.
    EXPECT_TRUE(shown) << "the figure never showed";
    // The steps stop before any figure is completed, so no object may have been stored.
    EXPECT_EQ(gObjectCount, 0);
    window->clr();
    EXPECT_TRUE(window->ScreenImage() == before);
    EXPECT_EQ(gCrosshairX, -1.0);
  }
}

TEST_F(RubberBandTest, CollinearThirdPointShowsNoCircle) {
  for (int mode : {14, 15}) {
    Arm(mode);
    Click(40, 40);
    Click(80, 60);
    linetool::TFigure onLine, offLine;
    // From (40, 40) to (80, 60) and on to (120, 80) the step is (40, 20) both times, so no circle
    // passes through the three points.
    linetool::ThirdPointFigure(120, 80, onLine);  // on the line through points 1 and 2
    EXPECT_TRUE(onLine.ellipses.empty() && onLine.arcs.empty()) << mode;
    // The markers of the two clicked points remain even when there is no curve to show.
    EXPECT_EQ(onLine.markers.size(), 2u);
    linetool::ThirdPointFigure(120, 140, offLine);
    // The sum lets one check serve both modes, whether the curve is listed as an ellipse or as an
    // arc.
    EXPECT_EQ(offLine.ellipses.size() + offLine.arcs.size(), 1u) << mode;
    window->clr();
  }
}

TEST_F(RubberBandTest, TheEndRoutineErasesTheFigureOfTheCurrentPhase) {
  Arm(5);
  Click(150, 150);
  Click(200, 150);
  Move(150, 100);
  Click(150, 100);
  // Painted between the third click and the next move: an XOR figure still standing here would be
  // overwritten, and erasing it later would leave its traces in the pattern.
  PaintPattern();
  const QImage before = window->ScreenImage().copy();
  Move(100, 170);
  // Makes sure there is a figure to erase before the right press is tested.
  ASSERT_FALSE(window->ScreenImage() == before);
  RightPress(100, 170);
  EXPECT_TRUE(window->ScreenImage() == before);
  EXPECT_EQ(gObjectCount, 0);  // an arc needs its fourth point
  EXPECT_EQ(gExpectPoint1, 1);
}
