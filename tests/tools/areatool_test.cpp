// The area and gradient tools driven through the main window's mouse
// handlers: which object each mode makes, with which fill attributes and
// point lists, what the end routines make of collected vertices, and that
// their figures leave the screen image as it was.
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <cmath>

#include "state/drawing.h"
#include "tools/areatool.h"
#include "tools/gradienttool.h"
#include "tools_fixture.h"

namespace {

// Drives the area and gradient tools through the window as a user would and checks what reaches
// the object store. A test arms a mode, sends clicks, moves and right presses, then reads the
// newest object at index gObjectCount. Fill mode, colours, textures and the undo step are program
// globals shared by tools and tests, so set-up and tear-down put the ones used here into a known
// state. Tests that run several cases clear the drawing between them, because they expect exactly
// one object. The last test works on pixels instead: it compares the screen image before a figure
// is drawn and after it is cleared.
class AreaToolTest : public ToolTest {
 protected:
  // The values come after the base set-up and the tool resets, so that neither can overwrite them.
  // Fill mode 1 is the plain fill without border, and the green fill colour differs from the
  // 0x0000FF the polygon test expects as second colour, so swapped colours would show.
  void SetUp() override {
    ToolTest::SetUp();
    ResetAreaToolState();
    ResetGradientToolState();
    gFillMode = 1;
    gFillColour = 0x00FF00;
    gShowReferencePoint = 0;
    // Names, pictures and count describe one texture list and have to be emptied together, or a
    // texture number would point at the wrong entry.
    bildtexturnamen.clear();
    gTexturePictures.clear();
    gTextureCount = 0;
  }
  // These globals outlive the fixture, so textures added by a test are dropped here.
  // gShowReferencePoint goes back to a fixed 1, not to a saved value.
  void TearDown() override {
    gShowReferencePoint = 1;
    bildtexturnamen.clear();
    gTexturePictures.clear();
    gTextureCount = 0;
    ToolTest::TearDown();
  }

  // gRecordIndex leads from the object number to its place in the pool. Use it only for kinds that
  // keep a point list. The record's X and Y count from 0, unlike gPointX and gPointY, which the
  // creators read from 1.
  const Tpolygondaten& PolygonRecord(int32_t i) { return gPolygonPool[gRecordIndex[i]]; }

  // The gradient of a mode made from clicks, with the right button where 'R' stands.
  int32_t MakeGradient(int mode, const std::vector<std::pair<int, int>>& clicks) {
    Arm(mode);
    for (const auto& [x, y] : clicks) {
      // Only the sign of x is tested, so kRight needs no position of its own; the right press goes
      // to a fixed place away from the figures.
      if (x < 0)
        RightPress(10, 10);
      else
        Click(x, y);
    }
    // In an empty drawing this is 0 while the clicks have not completed a gradient, which the
    // two-polygon test relies on.
    return gObjectCount;
  }

  // Gives neighbouring pixels different colours, so that a background put back at the wrong place
  // or only in part is noticed. Pixel (40, 60) gets red 280 & 0xFF = 24 and green and blue 300 &
  // 0xFF = 44. Writes straight into the window's own image, four bytes per pixel.
  void PaintPattern() {
    QImage& screen = window->ScreenImage();
    for (int y = 0; y < screen.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(screen.scanLine(y));
      for (int x = 0; x < screen.width(); ++x)
        row[x] = qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF);
    }
  }
};

constexpr std::pair<int, int> kRight{-1, -1};

}  // namespace

TEST_F(AreaToolTest, TheFillBoxAndTheBorderBoxSetTheFillMode) {
  auto* fill = qobject_cast<QComboBox*>(window->Control("ComboBox1"));
  auto* border = qobject_cast<QCheckBox*>(window->Control("Randcheckbox"));
  ASSERT_TRUE(fill && border);
  // One row per fill box entry, first without and then with border. The second entry has the
  // higher number without border (3, then 2), and the last gives the same modes as the first: it
  // differs only in transparency.
  const int want[4][2] = {{1, 4}, {3, 2}, {5, 6}, {1, 4}};
  for (int item = 0; item < 4; ++item) {
    for (int withBorder = 0; withBorder < 2; ++withBorder) {
      fill->setCurrentIndex(item);
      // click() toggles the box and runs its handler, so it may be sent only when the state has to
      // change.
      if (border->isChecked() != (withBorder == 1)) border->click();
      EXPECT_EQ(gFillMode, want[item][withBorder]) << item << " " << withBorder;
      EXPECT_EQ(AreaFillModeFor(item, withBorder == 1), want[item][withBorder]);
    }
  }
}

TEST_F(AreaToolTest, TransparencyBytesOfTheSliderPositions) {
  // The values follow 1 + 255 * (20 - p) / 20 with halves rounded to even: position 6 gives 179.5
  // and so 180, position 10 gives 128.5 and so 128. Position 0 would give 256, which no byte
  // holds, and stands as 0, the value of an object without transparency. Full transparency is
  // therefore 1.
  const int want[21] = {0,   243, 230, 218, 205, 192, 180, 167, 154, 141, 128,
                        116, 103, 90,  78,  65,  52,  39,  26,  14,  1};
  for (int p = 0; p <= 20; ++p) EXPECT_EQ(TransparencyByteFor(p), want[p]) << p;
  // Only "transparent" stores it; the slider on the bar feeds it.
  auto* slider = qobject_cast<QSlider*>(window->Control("TrackBar1"));
  ASSERT_TRUE(slider);
  slider->setValue(3);
  // The slider stays at 3 for both entries, so the 0 of the second rectangle comes from the fill
  // entry alone.
  for (int item : {3, 0}) {
    qobject_cast<QComboBox*>(window->Control("ComboBox1"))->setCurrentIndex(item);
    Arm(kModeAreaRectangle);
    Click(100, 100);
    Click(150, 130);
    EXPECT_EQ(GetTransparency(gObjectCount), item == 3 ? 218 : 0) << item;
  }
}

TEST_F(AreaToolTest, PolygonNeedsThreeVerticesAndTakesTheFillAttributes) {
  // An area stores its line style negated, here -2. The global has to read 2 again afterwards, or
  // the next line drawn would take the area's style.
  gCurrentLineStyle = 2;
  Arm(kModeAreaPolygon);
  const int8_t step = gCurrentUndoStep;
  Click(100, 100);
  Click(200, 100);
  RightPress(10, 10);
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gCurrentUndoStep, step);  // no empty undo step
  // The right press above has thrown the two vertices away. Had they stayed, this polygon would
  // have five vertices instead of three.
  Click(100, 100);
  Click(200, 100);
  Click(150, 180);
  RightPress(10, 10);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindPolygon});
  const int32_t p = gObjectCount;
  // Three vertices and the first one repeated to close the outline.
  EXPECT_EQ(PolygonRecord(p).PointCount, 4);
  EXPECT_EQ(GetLineStyle(p), -2);
  EXPECT_EQ(gCurrentLineStyle, 2);
  int32_t colour = 0;
  GetObjectColour(p, colour);
  EXPECT_EQ(colour, 0x00FF00);
  EXPECT_EQ(GetFillColour(p), 0x0000FF);
  EXPECT_EQ(GetOutlineFlag(p), 0);
  EXPECT_EQ(GetCreatedStep(p), gCurrentUndoStep);
  EXPECT_EQ(gExpectPoint1, 1);
}

// Three vertices would be enough for a right press to finish the figure, so it is the abort that
// discards them.
TEST_F(AreaToolTest, AnAbortedPolygonOrSplineMakesNothing) {
  for (int mode : {kModeAreaPolygon, kModeAreaSpline}) {
    Arm(mode);
    Click(100, 100);
    Click(200, 100);
    Click(150, 180);
    window->funktionsabbruch();
    EXPECT_EQ(gObjectCount, 0) << mode;
  }
}

TEST_F(AreaToolTest, SplineEndsAtThePointer) {
  Arm(kModeAreaSpline);
  Click(100, 100);
  Click(200, 100);
  // The third point is never clicked: the right press takes the last pointer position as the end.
  // The count of 3 also shows that a spline's list holds no repeated first point.
  Move(150, 180);
  RightPress(10, 10);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindSpline});
  EXPECT_EQ(PolygonRecord(gObjectCount).PointCount, 3);
}

TEST_F(AreaToolTest, PointCountsOfTheShapes) {
  struct Case {
    int mode;
    std::vector<std::pair<int, int>> clicks;
    TObjectKind kind;
    int points;  // 0: not a point list
  } cases[] = {
      {kModeAreaRectangle, {{100, 100}, {160, 140}}, kKindPolygon, 5},
      {kModeAreaRegularPolygon, {{150, 150}, {190, 170}}, kKindPolygon, 7},
      {kModeAreaRing, {{150, 150}, {200, 150}, {170, 150}}, kKindPolygon, 723},
      {kModeAreaCircle, {{150, 150}, {190, 170}}, kKindArc, 0},
      {kModeAreaArc, {{150, 150}, {200, 150}, {150, 100}, {100, 150}}, kKindArc, 0},
      {kModeAreaCircleThreePoints, {{100, 150}, {150, 100}, {200, 150}}, kKindArc, 0},
      {kModeAreaBezier, {{40, 150}, {240, 150}, {90, 60}, {200, 230}}, kKindBezier, 0},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    // The corner count for the regular polygon: six corners and the closing point make its 7. The
    // other modes in the table do not depend on it for their expected counts.
    gAreaCornerInput = 6.0;
    Arm(c.mode);
    for (const auto& [x, y] : c.clicks) Click(x, y);
    ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{c.kind}) << c.mode;
    if (c.points) {
      EXPECT_EQ(PolygonRecord(gObjectCount).PointCount, c.points) << c.mode;
    }
    // A negative line style marks the object as an area; a positive one would mean the tool had
    // made a mere outline.
    EXPECT_LT(GetLineStyle(gObjectCount), 0) << c.mode;
  }
}

TEST_F(AreaToolTest, ArcEndAngleStaysAboveTheStartAngle) {
  Arm(kModeAreaArc);
  Click(150, 150);
  Click(200, 150);
  Click(150, 100);   // start at 90 degrees
  Click(200, 160);   // end just below 0 degrees: 360 - something
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindArc});
  double cx, cy, r1, r2;
  float start, end, rotation;
  GetArcData(gObjectCount, cx, cy, r1, r2, start, end, rotation);
  EXPECT_NEAR(start, 90.0f, 1e-3);
  EXPECT_GT(end, start);
  // The end click lies 50 right of and 10 below the centre, about -11.3 degrees. Raised by a full
  // turn it is 348.7, which leaves a sweep of about 258.7 from the start at 90.
  EXPECT_GT(end - start, 250.0f);
}

// The second click is level with the centre, so the vertical radius is 0. The tool has to notice
// this before it opens an undo step, and then wait for a first point again.
TEST_F(AreaToolTest, AnEllipseWithoutHeightMakesNothingAndNoUndoStep) {
  Arm(kModeAreaEllipse);
  const int8_t step = gCurrentUndoStep;
  Click(150, 150);
  Click(200, 150);
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(gExpectPoint1, 1);
}

// Names match without folder, extension or case: wood.jpg finds WOOD.PNG, the second entry, and
// gets number 2. Texture numbers count from 1, and 0 means none.
TEST_F(AreaToolTest, ATextureOfTheSameNameIsReusedAndANewOneAddedOnce) {
  bildtexturnamen = {"STONE.PNG", "WOOD.PNG"};
  gTexturePictures.resize(2);
  gTextureCount = 2;
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  gTextureCatalogue = {{"/textures/wood.jpg", picture}, {"/textures/sand.jpg", picture}};
  gFillMode = 5;
  gTextureRotation = 90;
  gTextureFactor = 50;
  auto rectangleWithTexture = [this](int entry) {
    gTextureCatalogueIndex = entry;
    Arm(kModeAreaRectangle);
    Click(100, 100);
    Click(150, 130);
    // Starting at -1 keeps an unwritten number from passing as a real one.
    int16_t number = -1, rotation = 0;
    uint8_t size = 0;
    GetTexture(gObjectCount, number, size, rotation);
    EXPECT_EQ(size, 50);
    EXPECT_EQ(rotation, 90);
    return number;
  };
  EXPECT_EQ(rectangleWithTexture(0), 2);
  // sand.jpg matches no entry, so it is appended as number 3 under its upper-case file name; the
  // second call has to find that entry instead of adding a fourth.
  EXPECT_EQ(rectangleWithTexture(1), 3);
  EXPECT_EQ(rectangleWithTexture(1), 3);
  EXPECT_EQ(gTextureCount, 3);
  EXPECT_EQ(bildtexturnamen.back(), "SAND.JPG");
  EXPECT_EQ(gTexturePictures.back().size(), picture.size());
  // A plain fill with border: the catalogue entry is still selected, but the object must not take
  // its texture.
  gFillMode = 4;
  int16_t number = -1, rotation = 0;
  uint8_t size = 0;
  Arm(kModeAreaRectangle);
  Click(100, 100);
  Click(150, 130);
  GetTexture(gObjectCount, number, size, rotation);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(GetOutlineFlag(gObjectCount), 1);
}

// The circle is listed with radii of 10 and about 149 pixels, and both give 37 points, so the
// count does not grow with size. The ring's 72 are two circles of 36. Polygon and spline get the
// same clicks, three vertices and a centre, and differ only in type.
TEST_F(AreaToolTest, GradientPointCountsAndTypes) {
  struct Case {
    int mode;
    std::vector<std::pair<int, int>> clicks;
    int points, type;
  } cases[] = {
      {kModeGradientCircle, {{150, 150}, {160, 150}}, 37, 5},
      {kModeGradientCircle, {{150, 150}, {290, 200}}, 37, 5},
      {kModeGradientRadial, {{150, 150}, {200, 150}, {160, 150}, {170, 150}}, 72, 6},
      {kModeGradientCorners, {{150, 150}, {190, 170}}, 8, 3},
      {kModeGradientLinear, {{100, 100}, {200, 100}, {150, 150}}, 5, 1},
      {kModeGradientRectangle, {{100, 100}, {200, 200}, {130, 130}, {170, 170}}, 8, 2},
      {kModeGradientPolygon, {{100, 100}, {200, 100}, {150, 180}, kRight, {150, 130}}, 4, 3},
      {kModeGradientSpline, {{100, 100}, {200, 100}, {150, 180}, kRight, {150, 130}}, 4, 4},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    const int32_t g = MakeGradient(c.mode, c.clicks);
    ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindGradient}) << c.mode;
    EXPECT_EQ(PolygonRecord(g).PointCount, c.points) << c.mode;
    EXPECT_EQ(PolygonRecord(g).GradientType, c.type) << c.mode;
    EXPECT_EQ(gExpectPoint1, 1) << c.mode;
  }
}

TEST_F(AreaToolTest, GradientTypeBytesAndTransparency) {
  struct Case {
    uint8_t hls, ccw;
    int slider;
    int type, alpha;
  } cases[] = {{1, 1, 0, 151, 0}, {1, 0, 10, 51, 128}, {0, 1, 20, 1, 1}};
  // The type byte is the base type 1, plus 50 for gNewGradientHls, plus 100 for counter-clockwise:
  // 151 with both, 51 with the first alone. The direction counts only together with the first
  // flag, so the third case stays 1. Transparency follows the same slider table as plain areas,
  // but comes from TrackBar3.
  for (const Case& c : cases) {
    ClearDrawing();
    gNewGradientHls = c.hls;
    gNewGradientCounterClockwise = c.ccw;
    qobject_cast<QSlider*>(window->Control("TrackBar3"))->setValue(c.slider);
    const int32_t g = MakeGradient(kModeGradientLinear, {{100, 100}, {200, 100}, {150, 150}});
    EXPECT_EQ(PolygonRecord(g).GradientType, c.type);
    EXPECT_EQ(GetTransparency(g), c.alpha);
    int32_t c1 = 0, c2 = 0;
    GetGradientColours(g, c1, c2);
    EXPECT_EQ(c1, gCurrentColour);
    EXPECT_EQ(c2, gFillColour);
  }
}

TEST_F(AreaToolTest, LinearGradientIsARectangleOnP1P2OnEitherSide) {
  // At x = 130 the line from P1 to P2 runs at y = 106, so 150 lies below it and 40 above. Neither
  // third click is square to P1 or P2, so using it directly as a corner would give a slanted
  // figure.
  for (int y3 : {150, 40}) {
    ClearDrawing();
    const int32_t g = MakeGradient(kModeGradientLinear, {{100, 100}, {200, 120}, {130, y3}});
    const Tpolygondaten& r = PolygonRecord(g);
    ASSERT_EQ(r.PointCount, 5);
    // Opposite sides equal and parallel, adjacent sides perpendicular.
    const double ax = r.X[1] - r.X[0], ay = r.Y[1] - r.Y[0];
    const double bx = r.X[2] - r.X[1], by = r.Y[2] - r.Y[1];
    EXPECT_NEAR(ax * bx + ay * by, 0.0, 1e-6);
    EXPECT_NEAR(r.X[2] - r.X[3], ax, 1e-9);
    EXPECT_NEAR(r.Y[2] - r.Y[3], ay, 1e-9);
    EXPECT_DOUBLE_EQ(r.X[4], r.X[0]);
    // A rectangle collapsed onto the line would pass all the checks above, so the depth is tested
    // too.
    EXPECT_GT(std::hypot(bx, by), 1.0);
  }
}

TEST_F(AreaToolTest, TwoPolygonGradientAndItsAbort) {
  const std::vector<std::pair<int, int>> clicks = {
      {100, 100}, {200, 100}, {150, 180}, kRight, {130, 120}, {170, 120}};
  const int32_t g = MakeGradient(kModeGradientTwoPolygons, clicks);
  // The second polygon has only two vertices and is still open, so no object exists yet.
  EXPECT_EQ(g, 0);
  // The pointer position becomes the sixth point when the right press ends the figure.
  // OutlineCount 3 then tells where the first polygon stops in the common list.
  Move(150, 150);
  RightPress(10, 10);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindGradient});
  EXPECT_EQ(PolygonRecord(gObjectCount).PointCount, 6);
  EXPECT_EQ(PolygonRecord(gObjectCount).OutlineCount, 3);
  EXPECT_EQ(PolygonRecord(gObjectCount).GradientType, 7);
  // Aborted with the second polygon open: nothing, and no undo step.
  ClearDrawing();
  MakeGradient(kModeGradientTwoPolygons, clicks);
  const int8_t step = gCurrentUndoStep;
  window->funktionsabbruch();
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(gExpectPoint1, 1);
}

TEST_F(AreaToolTest, FiguresShowAndTheClearRoutineLeavesTheScreenAsItWas) {
  struct Step {
    char kind;  // 'C' click, 'M' move, 'R' right button
    int x, y;
  };
  struct Case {
    int mode;
    std::vector<Step> steps;
  } cases[] = {
      {kModeAreaPolygon, {{'C', 50, 50}, {'C', 120, 60}, {'M', 150, 140}, {'M', 60, 160}}},
      {kModeAreaRectangle, {{'C', 100, 100}, {'M', 190, 160}, {'M', 20, 30}}},
      {kModeAreaRegularPolygon, {{'C', 150, 150}, {'M', 200, 120}, {'M', 90, 180}}},
      {kModeAreaCircle, {{'C', 150, 150}, {'M', 190, 170}}},
      {kModeAreaEllipse, {{'C', 150, 150}, {'M', 220, 120}}},
      {kModeAreaArc,
       {{'C', 150, 150}, {'C', 200, 150}, {'M', 150, 90}, {'C', 150, 90}, {'M', 90, 160},
        {'M', 170, 210}}},
      {kModeAreaEllipseArc, {{'C', 150, 150}, {'C', 200, 120}, {'M', 150, 90}}},
      {kModeAreaRing, {{'C', 150, 150}, {'C', 200, 150}, {'M', 170, 160}, {'M', 180, 120}}},
      {kModeAreaRingSegment,
       {{'C', 150, 150}, {'C', 200, 150}, {'C', 170, 130}, {'M', 120, 160}, {'M', 150, 210}}},
      {kModeAreaCircleThreePoints, {{'C', 100, 150}, {'C', 150, 100}, {'M', 200, 160}}},
      {kModeAreaArcThreePoints, {{'C', 100, 150}, {'C', 150, 100}, {'M', 200, 160}}},
      {kModeAreaCircleSegment, {{'C', 100, 150}, {'C', 200, 150}, {'M', 150, 120}}},
      {kModeAreaBezier,
       {{'C', 40, 150}, {'C', 240, 150}, {'M', 90, 60}, {'C', 90, 60}, {'M', 200, 230}}},
      {kModeAreaSpline, {{'C', 40, 40}, {'C', 100, 90}, {'C', 160, 50}, {'M', 210, 120}}},
      {kModeGradientLinear, {{'C', 100, 100}, {'C', 200, 120}, {'M', 130, 160}, {'M', 150, 50}}},
      {kModeGradientRectangle,
       {{'C', 100, 100}, {'C', 200, 200}, {'C', 130, 130}, {'M', 170, 170}}},
      {kModeGradientCorners, {{'C', 150, 150}, {'M', 190, 170}}},
      {kModeGradientRadial, {{'C', 150, 150}, {'C', 200, 150}, {'C', 160, 150}, {'M', 170, 160}}},
      {kModeGradientPolygon,
       {{'C', 100, 100}, {'C', 200, 100}, {'M', 150, 180}, {'C', 150, 180}, {'R', 0, 0},
        {'M', 140, 130}}},
      {kModeGradientSpline, {{'C', 100, 100}, {'C', 200, 100}, {'C', 150, 180}, {'M', 120, 60}}},
      {kModeGradientTwoPolygons,
       {{'C', 100, 100}, {'C', 200, 100}, {'C', 150, 180}, {'R', 0, 0}, {'C', 130, 120},
        {'M', 170, 140}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ClearDrawing();
    Arm(c.mode);
    // Painted after arming and before the copy, so that whatever arming draws is not part of the
    // comparison. copy() gives the reference picture pixels of its own, which later drawing into
    // the screen image cannot touch.
    PaintPattern();
    const QImage before = window->ScreenImage().copy();
    bool shown = false;
    for (const Step& s : c.steps) {
      if (s.kind == 'C')
        Click(s.x, s.y);
      else if (s.kind == 'M')
        Move(s.x, s.y);
      else
        RightPress(s.x, s.y);
      // Collected over all steps, because a first click alone may draw nothing yet.
      shown = shown || window->ScreenImage() != before;
    }
    EXPECT_TRUE(shown) << "the figure never showed";
    // Each list of steps stops before the input that would finish the figure, so what clr has to
    // remove is an unfinished one.
    EXPECT_EQ(gObjectCount, 0);
    window->clr();
    EXPECT_TRUE(window->ScreenImage() == before);
    EXPECT_EQ(gCrosshairX, -1.0);
  }
}
