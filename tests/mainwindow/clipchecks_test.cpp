// The four visibility tests against the visible rectangle.
#include <gtest/gtest.h>

#include "kernel/objectstore.h"
#include "kernel/texts_store.h"
#include "kernel/undostate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/redraw.h"
#include "state/view.h"

namespace {

class ClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRedrawState();
    gVisibleWorldRect = {0, 100, 200, 10};  // top, bottom, right, left
  }
  void TearDown() override { ResetRedrawState(); }
};

}  // namespace

TEST_F(ClipTest, ExtentsAndCircles) {
  struct Case {
    double x1, y1, x2, y2;
    bool visible;
  } extents[] = {
      {20, 20, 30, 30, true},     {5, 100, 10, 150, true},  // touching the left and bottom edges
      {20, -5, 30, -1, false},    {20, 101, 30, 150, false}, {0, 20, 9, 30, false},
      {201, 20, 300, 30, false},  {-100, 50, 500, 50, true},  // across, y inside
      {-100, -50, 500, -10, false},
  };
  for (const Case& c : extents)
    EXPECT_EQ(TFenster::clip(c.x1, c.y1, c.x2, c.y2), c.visible) << c.x1 << "," << c.y1;

  struct Arc {
    double x, y, r1, r2;
    bool visible;
  } arcs[] = {
      {100, 50, 10, 5, true},   {-20, 50, 5, 29, false}, {-20, 50, 30, 5, true},  // the larger radius
      {-20, 50, -30, 5, true},  {100, 130, 10, 29, false}, {210, -5, 3, 10, true},  // a square, not a circle
  };
  for (const Arc& a : arcs)
    EXPECT_EQ(TFenster::bogenclip(a.x, a.y, a.r1, a.r2), a.visible) << a.x << "," << a.y;
}

// The point list walks from point 1 (also for a count of 0) and stops at the
// first point inside or after the count; a list that passes round a corner
// without a point inside counts as invisible.
TEST_F(ClipTest, PointLists) {
  struct Case {
    std::vector<std::pair<double, double>> points;
    int count;
    bool visible;
  } cases[] = {
      {{{50, 50}}, 0, true},
      {{{0, 50}, {50, 50}}, 1, false},
      {{{0, 50}, {50, 50}}, 2, true},
      {{{50, -10}, {60, 120}}, 2, true},   // above and below
      {{{0, 50}, {300, 60}}, 2, true},     // left and right
      {{{5, -10}, {0, 5}}, 2, false},      // round the upper left corner
      {{{10, 0}}, 1, true},                // on the corner itself
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.points.size(); ++i) {
      gPointX[i + 1] = c.points[i].first;
      gPointY[i + 1] = c.points[i].second;
    }
    EXPECT_EQ(TFenster::polygonclip(c.count), c.visible) << c.points[0].first << "," << c.count;
  }
}

TEST_F(ClipTest, TextsByTheCornersOfTheirBox) {
  InitObjectStore();
  gZoom = 1;
  gViewOriginX = gViewOriginY = 0;
  gCurrentUndoStep = 1;
  ASSERT_TRUE(AddText("Kelvora", "Arial", 100, 100, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  const int32_t text = gObjectCount;
  double x[4], y[4];
  ComputeTextBox(text, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
  const int32_t minX = static_cast<int32_t>(std::floor(*std::min_element(x, x + 4)));
  const int32_t maxX = static_cast<int32_t>(std::ceil(*std::max_element(x, x + 4)));
  const int32_t minY = static_cast<int32_t>(std::floor(*std::min_element(y, y + 4)));
  const int32_t maxY = static_cast<int32_t>(std::ceil(*std::max_element(y, y + 4)));
  ASSERT_LT(minX, maxX);
  ASSERT_LT(minY, maxY);
  gVisibleWorldRect = {minY, maxY, maxX, minX};
  EXPECT_TRUE(TFenster::textclip(text));
  gVisibleWorldRect = {maxY + 1, maxY + 50, maxX, minX};  // all corners above
  EXPECT_FALSE(TFenster::textclip(text));
  gVisibleWorldRect = {minY, maxY, minX - 1, minX - 50};  // all corners right of it
  EXPECT_FALSE(TFenster::textclip(text));
  gVisibleWorldRect = {minY - 50, maxY + 50, minX + 1, minX - 50};  // partly inside
  EXPECT_TRUE(TFenster::textclip(text));
  ClearDrawing();
  gCurrentUndoStep = 0;
}
