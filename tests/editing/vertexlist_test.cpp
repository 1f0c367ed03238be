// The vertex list of the single picked object: which points become grips,
// how they follow a zoom, and what a vertex drag writes back.
#include <QImage>

#include "kernel/dimensions_store.h"
#include "kernel/images_store.h"
#include "selection_fixture.h"

namespace {

class VertexListTest : public SelectionToolTest {
 protected:
  // Picks the object under (x, y) with a click, as the user does.
  void Pick(int x, int y) {
    window->pfeilaktiv();
    SelectionChanged();
    gSingleObjectMode = 0;
    ClickAt(x, y);
  }
  // Picks the object under (px, py), drags its vertex at (fx, fy) to
  // (tx, ty) and reads the first object's points back into point buffer 1;
  // returns their count.
  uint16_t DragVertexAndReadBack(int px, int py, int fx, int fy, int tx, int ty) {
    Redraw();
    Pick(px, py);
    EXPECT_EQ(gSingleObjectMode, 1);
    Drag(fx, fy, tx, ty);
    uint16_t count = 0;
    PolygonToPointBuffer(Existing().front(), count);
    return count;
  }
  // Whether the screen shows a grip around pixel (x, y): its outline is
  // inverted against the off-screen bitmap.
  bool GripShownAt(int x, int y) {
    ShowScreen();
    return window->ScreenImage().pixel(x - 3, y - 3) != window->OffscreenBitmap().pixel(x - 3, y - 3);
  }
};

}  // namespace

TEST_F(VertexListTest, InfiniteConstructionLinesHaveNoGripsSegmentsTwo) {
  struct Case {
    int16_t style;
    uint16_t grips;
  } cases[] = {{65, 0}, {60, 0}, {50, 2}, {55, 2}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    gCurrentObject = NewLine(100, 100, 200, 120, c.style);
    gInputPointCount = 99;
    ShowSingleObjectGrips();
    EXPECT_EQ(gInputPointCount, c.grips);
    EXPECT_EQ(gSingleObjectMode, 1);
    if (c.grips == 2) {
      // World divided by the zoom: the pixel plus the origin over the zoom.
      EXPECT_DOUBLE_EQ(gInputPointX[1], 100 + gViewOriginX / gZoom);
      EXPECT_DOUBLE_EQ(gInputPointY[2], 120 + gViewOriginY / gZoom);
    }
  }
}

TEST_F(VertexListTest, AClosedPolygonShowsOneGripFewerThanItsPoints) {
  const int32_t square = NewPolygon({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, -2);
  Redraw();
  Pick(150, 100);
  ASSERT_EQ(gCurrentObject, square);
  EXPECT_EQ(gInputPointCount, 5);  // the closing point is kept in the list
  EXPECT_TRUE(GripShownAt(100, 100));  // drawn once, not erased by the closing point
  EXPECT_TRUE(GripShownAt(200, 200));
}

TEST_F(VertexListTest, ZoomingInByTwoDoublesTheGripValues) {
  const int32_t line = NewLine(100, 100, 200, 120);
  Redraw();
  Pick(150, 110);
  ASSERT_EQ(gCurrentObject, line);
  const double x1 = gInputPointX[1], y2 = gInputPointY[2];
  window->ZoomInAtCursor(2);
  EXPECT_NEAR(gInputPointX[1], 2 * x1, 1e-9);
  EXPECT_NEAR(gInputPointY[2], 2 * y2, 1e-9);
  double wx1, wy1, wx2, wy2;
  GetLinePoints(line, wx1, wy1, wx2, wy2);
  EXPECT_NEAR(gInputPointX[1], wx1 / gZoom, 1e-9);
}

TEST_F(VertexListTest, DraggingALineEndMovesThatEndOnly) {
  const int32_t line = NewLine(100, 100, 200, 120);
  Redraw();
  Pick(150, 110);
  Drag(200, 120, 230, 160);
  EXPECT_LINE_AT(line, 100, 100, 230, 160);
  EXPECT_EQ(gSingleObjectMode, 1);
  EXPECT_DOUBLE_EQ(gInputPointX[2], 230 + gViewOriginX / gZoom);
  window->Undo1Click();
  EXPECT_LINE_AT(Existing().at(0), 100, 100, 200, 120);
}

TEST_F(VertexListTest, ThePressGrabsTheLastVertexItHits) {
  NewLine(100, 100, 103, 102);
  Redraw();
  Pick(101, 101);
  ASSERT_EQ(gSingleObjectMode, 1);
  Down(101, 101);
  EXPECT_EQ(gDrawingMode, 606);
  EXPECT_EQ(gVertexDragIndex, 2);
  Up(101, 101);
}

TEST_F(VertexListTest, ABezierKeepsItsControlPointsWhenAnEndIsDragged) {
  BeginUndoStep();
  ASSERT_TRUE(AddBezier(gCurrentColour, 100, 100, 130, 60, 170, 60, 200, 100));
  StampNewObject(gObjectCount);
  const int32_t curve = gObjectCount;
  Redraw();
  gCurrentObject = curve;
  SetSelected(curve, 1);
  ShowSingleObjectGrips();
  ASSERT_EQ(gInputPointCount, 4);
  // The list: start, end, then the two control points.
  EXPECT_DOUBLE_EQ(gInputPointX[2], 200 + gViewOriginX / gZoom);
  EXPECT_DOUBLE_EQ(gInputPointY[3], 60 + gViewOriginY / gZoom);
  Drag(200, 100, 220, 110);
  double x[4], y[4];
  GetBezierPoints(curve, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  auto px = [](double v) { return (v - gViewOriginX) / gZoom; };
  auto py = [](double v) { return (v - gViewOriginY) / gZoom; };
  EXPECT_DOUBLE_EQ(px(x[0]), 100);
  EXPECT_DOUBLE_EQ(py(y[1]), 60);
  EXPECT_DOUBLE_EQ(px(x[2]), 170);
  EXPECT_DOUBLE_EQ(px(x[3]), 220);
  EXPECT_DOUBLE_EQ(py(y[3]), 110);
}

// A filled polygon stays closed after a vertex drag: one closed by its stored
// points keeps its count, an open one gets its first point as closing point.
TEST_F(VertexListTest, AFilledPolygonStaysClosedAfterAVertexDrag) {
  struct Case {
    bool storedClosed;
    uint16_t countAfter;
  } cases[] = {{true, 5}, {false, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedClosed ? "closed by its points" : "open");
    ClearDrawing();
    std::vector<std::pair<double, double>> points = {{100, 100}, {200, 100}, {200, 160}, {100, 160}};
    if (c.storedClosed) points.push_back({100, 100});
    NewPolygon(points, -2);
    Redraw();
    Pick(150, 130);
    ASSERT_EQ(gSingleObjectMode, 1);
    Drag(200, 160, 230, 190);
    const int32_t polygon = Existing().front();
    uint16_t count = 0;
    PolygonToPointBuffer(polygon, count);
    ASSERT_EQ(count, c.countAfter);
    EXPECT_DOUBLE_EQ((gPointX[3] - gViewOriginX) / gZoom, 230);
    EXPECT_DOUBLE_EQ((gPointY[3] - gViewOriginY) / gZoom, 190);
    EXPECT_DOUBLE_EQ(gPointX[count], gPointX[1]);
    EXPECT_DOUBLE_EQ(gPointY[count], gPointY[1]);
  }
}

// The fourth corner of an image is no corner of its own: dragging it moves
// the first corner, so that the picture stays a parallelogram.
TEST_F(VertexListTest, DraggingTheFourthCornerOfAnImageMovesTheFirst) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const double ox = gViewOriginX / gZoom, oy = gViewOriginY / gZoom;
  BeginUndoStep();
  ASSERT_TRUE(AddRasterImage(picture, 0, 100 + ox, 100 + oy, 200 + ox, 100 + oy, 100 + ox, 160 + oy));
  StampNewObject(gObjectCount);
  Redraw();
  Pick(150, 130);
  ASSERT_EQ(gSingleObjectMode, 1);
  ASSERT_EQ(gInputPointCount, 4);
  Drag(200, 160, 220, 170);
  double x[3], y[3];
  GetRasterPlacement(Existing().front(), x[0], y[0], x[1], y[1], x[2], y[2]);
  auto px = [](double v) { return (v - gViewOriginX) / gZoom; };
  auto py = [](double v) { return (v - gViewOriginY) / gZoom; };
  EXPECT_DOUBLE_EQ(px(x[0]), 80);  // V1 = V2 + V3 - V4
  EXPECT_DOUBLE_EQ(py(y[0]), 90);
  EXPECT_DOUBLE_EQ(px(x[1]), 200);
  EXPECT_DOUBLE_EQ(py(y[1]), 100);
  EXPECT_DOUBLE_EQ(px(x[2]), 100);
  EXPECT_DOUBLE_EQ(py(y[2]), 160);
}

// Where a closed polygon meets itself its first and last points are one
// corner with one grip: dragging it moves both, the polygon stays closed
// with its count, and every other point keeps its exact stored place.
TEST_F(VertexListTest, DraggingTheCornerWhereAPolygonClosesMovesBothEnds) {
  struct Case {
    const char* what;
    int16_t style;
    bool storeClosingPoint;
  } cases[] = {{"filled", -2, false}, {"unfilled, closed by its points", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearDrawing();
    std::vector<std::pair<double, double>> points = {{100, 100}, {200.3, 100}, {200, 160.7}, {100, 160}};
    if (c.storeClosingPoint) points.push_back({100, 100});
    NewPolygon(points, c.style);
    const int32_t polygon = Existing().front();
    uint16_t before = 0;
    PolygonToPointBuffer(polygon, before);
    ASSERT_EQ(before, 5);
    const std::vector<double> xs(gPointX + 1, gPointX + 6), ys(gPointY + 1, gPointY + 6);
    ASSERT_EQ(DragVertexAndReadBack(150, 100, 100, 100, 80, 90), 5);
    for (int k : {1, 5}) {
      EXPECT_DOUBLE_EQ((gPointX[k] - gViewOriginX) / gZoom, 80) << k;
      EXPECT_DOUBLE_EQ((gPointY[k] - gViewOriginY) / gZoom, 90) << k;
    }
    for (int k = 2; k <= 4; ++k) {
      EXPECT_EQ(gPointX[k], xs[k - 1]) << k;
      EXPECT_EQ(gPointY[k], ys[k - 1]) << k;
    }
  }
}

// A polygonal gradient area keeps its outline and its centre, the last of
// its points, when one of its corners is dragged: no point is added.
TEST_F(VertexListTest, DraggingAGradientCornerKeepsItsCentre) {
  gPointCount = 0;
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{
           {100, 100}, {200, 100}, {200, 160}, {100, 160}, {150, 130}}) {
    ++gPointCount;
    gPointX[gPointCount] = x;
    gPointY[gPointCount] = y;
  }
  BeginUndoStep();
  ASSERT_TRUE(AddGradient(3, 0x0000FF, 0xFF0000, 0, 0));
  StampNewObject(gObjectCount);
  uint16_t before = 0;
  PolygonToPointBuffer(gObjectCount, before);
  ASSERT_EQ(before, 5);
  const double centreX = gPointX[5], centreY = gPointY[5];
  ASSERT_EQ(DragVertexAndReadBack(150, 110, 200, 160, 230, 190), 5);
  EXPECT_DOUBLE_EQ((gPointX[3] - gViewOriginX) / gZoom, 230);
  EXPECT_DOUBLE_EQ((gPointY[3] - gViewOriginY) / gZoom, 190);
  EXPECT_EQ(gPointX[5], centreX);
  EXPECT_EQ(gPointY[5], centreY);
}

// A horizontal dimension of the points (100, 200) and (200, 200) with its
// dimension line 30 pixels above them. Dragging a measured point carries
// the dimension line along at its distance; dragging the line's end moves
// the whole line, parallel to the measured points, which stay. One undo
// takes the drag back.
TEST_F(VertexListTest, DraggingALinearDimensionKeepsItsLineParallel) {
  const struct {
    int fromX, fromY, toX, toY;  // the grip and where it is dropped
    double p[8];                 // the definition points afterwards, pixels
  } cases[] = {
      {100, 200, 80, 200, {80, 170, 200, 170, 80, 200, 200, 200}},
      {200, 200, 240, 200, {100, 170, 240, 170, 100, 200, 240, 200}},
      {100, 170, 130, 140, {100, 140, 200, 140, 100, 200, 200, 200}},
      {100, 170, 100, 230, {100, 230, 200, 230, 100, 200, 200, 200}},
  };
  auto pixels = [](int32_t dim) {
    double w[8] = {};
    uint8_t kind = 0;
    GetDimensionData(dim, 0, 0, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], kind);
    std::vector<double> p(8);
    for (int k = 0; k < 8; ++k) p[k] = (w[k] - (k % 2 ? gViewOriginY : gViewOriginX)) / gZoom;
    return p;
  };
  // Each case in a band of its own, 100 pixels below the one before.
  int dy = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fromX << "," << c.fromY << " -> " << c.toX << "," << c.toY);
    BeginUndoStep();
    ASSERT_TRUE(AddDimension(1, 0x0000FF, 100, 170 + dy, 200, 170 + dy, 100, 200 + dy, 200, 200 + dy, 0, 0));
    StampNewObject(gObjectCount);
    const int32_t dim = gObjectCount;
    const std::vector<double> before = pixels(dim);
    Redraw();
    Pick(120, 170 + dy);
    ASSERT_EQ(gSingleObjectMode, 1);
    ASSERT_EQ(gCurrentObject, dim);
    Drag(c.fromX, c.fromY + dy, c.toX, c.toY + dy);
    const std::vector<double> after = pixels(dim);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(after[k], c.p[k] + (k % 2 ? dy : 0), 1e-6) << "coordinate " << k;
    window->Undo1Click();
    EXPECT_EQ(pixels(Existing().back()), before);
    dy += 100;
  }
}
