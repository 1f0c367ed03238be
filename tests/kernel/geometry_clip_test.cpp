// Clipping of segments and polygons to rectangles, areas and lengths.
#include <algorithm>
#include <random>
#include <vector>

#include "geometry_fixture.h"
#include "platform/messages.h"

namespace {

std::vector<std::pair<double, double>> BufferPoints(int from, int to) {
  std::vector<std::pair<double, double>> p;
  for (int i = from; i <= to; ++i) p.emplace_back(gPointX[i], gPointY[i]);
  return p;
}

using PointList = std::vector<std::pair<double, double>>;

}  // namespace

TEST_F(GeometryTest, RectOutcodeBits) {
  struct {
    double x, y;
    uint8_t code;
  } cases[] = {
      {5, 5, 0}, {0, 0, 0}, {20, 10, 0},  // inside and on the border
      {5, 11, 8}, {5, -1, 4}, {21, 5, 2}, {-1, 5, 1},
      {21, 11, 10}, {-1, -1, 5},
  };
  for (const auto& c : cases) {
    uint8_t code = 99;
    RectOutcode(code, c.x, c.y, 0, 0, 20, 10);
    EXPECT_EQ(code, c.code) << c.x << ", " << c.y;
  }
}

TEST_F(GeometryTest, ClipLineToRectCases) {
  struct {
    const char* what;
    double in[4];
    bool inside;
    double out[4];
  } cases[] = {
      {"inside", {2, 3, 18, 7}, true, {2, 3, 18, 7}},
      {"across", {-10, 5, 30, 5}, true, {0, 5, 20, 5}},
      {"through the corners", {-10, -10, 30, 30}, true, {0, 0, 10, 10}},
      {"from below", {10, 40, 10, 5}, true, {10, 10, 10, 5}},
      {"left", {-10, 1, -5, 9}, false, {}},
      {"past a corner", {-10, 5, 5, -10}, false, {}},
  };
  for (const auto& c : cases) {
    double x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    EXPECT_EQ(ClipLineToRect(x1, y1, 0, 0, 20, 10, x2, y2), c.inside) << c.what;
    if (!c.inside) continue;
    EXPECT_DOUBLE_EQ(x1, c.out[0]) << c.what;
    EXPECT_DOUBLE_EQ(y1, c.out[1]) << c.what;
    EXPECT_DOUBLE_EQ(x2, c.out[2]) << c.what;
    EXPECT_DOUBLE_EQ(y2, c.out[3]) << c.what;
  }
}

TEST_F(GeometryTest, ClipSegmentAtRectEdgesCases) {
  struct {
    const char* what;
    double in[4], rect[4], out[4];
  } cases[] = {
      {"horizontal", {10, 20, 20, 20}, {0, 0, 100, 50}, {0, 20, 100, 20}},
      // The top crossing lies on the corner (0, 0) and does not count; the
      // bottom one replaces point 1; left and right lie outside their edges.
      {"diagonal", {10, 10, 20, 20}, {0, 0, 100, 50}, {50, 50, 20, 20}},
      // The edges parallel to the line have no crossing: the origin, which
      // lies inside their span, must not replace an end point.
      {"horizontal, origin inside", {10, 20, 20, 20}, {-50, -50, 100, 50}, {-50, 20, 100, 20}},
      {"vertical, origin inside", {5, 1, 5, 2}, {-50, -50, 100, 50}, {5, -50, 5, 50}},
      {"missing the rectangle", {200, 0, 200, 10}, {0, 0, 100, 50}, {200, 0, 200, 10}},
  };
  for (const auto& c : cases) {
    double x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    ClipSegmentAtRectEdges(x1, y1, c.rect[0], c.rect[1], c.rect[2], c.rect[3], x2, y2);
    EXPECT_DOUBLE_EQ(x1, c.out[0]) << c.what;
    EXPECT_DOUBLE_EQ(y1, c.out[1]) << c.what;
    EXPECT_DOUBLE_EQ(x2, c.out[2]) << c.what;
    EXPECT_DOUBLE_EQ(y2, c.out[3]) << c.what;
  }
}

TEST_F(GeometryTest, ClipPolygonToRectCases) {
  struct {
    const char* what;
    PointList in, out;
  } cases[] = {
      {"inside: starts with the second point",
       {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}},
       {{2, 1}, {2, 2}, {1, 2}, {1, 1}, {2, 1}}},
      {"left of the rectangle", {{-5, 1}, {-4, 1}, {-4, 2}, {-5, 2}, {-5, 1}}, {}},
      {"across the right edge",
       {{5, 2}, {15, 2}, {15, 8}, {5, 8}, {5, 2}},
       {{10, 2}, {10, 8}, {5, 8}, {5, 2}, {10, 2}}},
      {"around the rectangle",
       {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}, {-5, -5}},
       {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.in.size());
    for (int i = 0; i < n; ++i) {
      gPointX[i + 1] = c.in[static_cast<size_t>(i)].first;
      gPointY[i + 1] = c.in[static_cast<size_t>(i)].second;
    }
    int count = -1;
    EXPECT_TRUE(ClipPolygonToRect(n, count, 0, 0, 10, 10)) << c.what;
    if (c.out.empty()) {
      EXPECT_EQ(count, 0) << c.what;
      EXPECT_EQ(gPointCount, 1) << c.what;
      continue;
    }
    EXPECT_EQ(count + 1, static_cast<int>(c.out.size())) << c.what;
    EXPECT_EQ(gPointCount, count + 1) << c.what;
    EXPECT_EQ(BufferPoints(1, count + 1), c.out) << c.what;
  }
  int count = -1;
  EXPECT_TRUE(ClipPolygonToRect(1, count, 0, 0, 10, 10));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(gPointCount, 1);
}

TEST_F(GeometryTest, PolygonsWellInsideComeBackAsTheEdgeWalkGivesThem) {
  // A polygon inside the rectangle by a pixel or more takes a short way;
  // the same polygon in a rectangle that it touches within half a pixel
  // takes the walk over its edges. Both give the same points, bit for bit:
  // curve outlines of fractional points, far from the origin too.
  std::mt19937 rng(5);
  for (const double offset : {0.0, -3.0e6, 7.5e9}) {
    for (const int n : {2, 3, 13, 60}) {
      std::uniform_real_distribution<double> coord(-40, 40);
      PointList in;
      for (int i = 0; i < n; ++i) in.push_back({offset + coord(rng), offset / 3 + coord(rng)});
      in.push_back(in.front());
      double minX = in[0].first, maxX = minX, minY = in[0].second, maxY = minY;
      for (const auto& [x, y] : in) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
      auto clip = [&](double margin) {
        for (size_t i = 0; i < in.size(); ++i) gPointX[i + 1] = in[i].first, gPointY[i + 1] = in[i].second;
        int count = -1;
        EXPECT_TRUE(ClipPolygonToRect(static_cast<int>(in.size()), count, minX - margin, minY - margin,
                                      maxX + margin, maxY + margin));
        EXPECT_EQ(gPointCount, count + 1);
        return BufferPoints(1, count + 1);
      };
      const PointList walked = clip(0.5), direct = clip(50);
      EXPECT_EQ(direct, walked) << offset << " " << n;
      EXPECT_EQ(walked.size(), in.size()) << offset << " " << n;
    }
  }
}

TEST_F(GeometryTest, ClippedPolygonBeyondThePointBufferIsRefused) {
  // A zigzag in and out across the right edge: each pair of edges leaves three
  // points, so far more than 5000 and more than the buffer holds.
  const int n = kPointBufferSize;
  for (int i = 1; i <= n; ++i) {
    gPointX[i] = i % 2 ? 5 : 15;
    gPointY[i] = 5;
  }
  platform::ScriptedResponder responder;
  int count = -1;
  EXPECT_FALSE(ClipPolygonToRect(n, count, 0, 0, 10, 10));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(gPointCount, 1);
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_EQ(responder.Messages()[0].type, platform::MsgType::Error);

  // A zigzag that fits comes back whole, beyond the old 5000 points.
  for (int i = 1; i <= 4001; ++i) {
    gPointX[i] = i % 2 ? 5 : 15;
    gPointY[i] = 5;
  }
  EXPECT_TRUE(ClipPolygonToRect(4001, count, 0, 0, 10, 10));
  EXPECT_EQ(count, 6000);
  EXPECT_EQ(responder.Messages().size(), 1u);
}

TEST_F(GeometryTest, CoordinatesFitGdiRangeBounds) {
  EXPECT_TRUE(CoordinatesFitGdiRange(32766, -32767, 0, 1));
  EXPECT_FALSE(CoordinatesFitGdiRange(32767, 0, 0, 0));
  EXPECT_FALSE(CoordinatesFitGdiRange(0, -32768, 0, 0));
  EXPECT_FALSE(CoordinatesFitGdiRange(0, 0, 0, 40000));
}

TEST_F(GeometryTest, PolygonAreaIsPositiveInRealUnitsAndSignedOnRequest) {
  gLayerScale[1] = 100;   // the current layer: 1:100
  gUnitFactor = 0.001;    // metres
  gDrawingScale = 7;
  const PointList counterClockwise = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const PointList clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  double signedAreas[2];
  int i = 0;
  for (const PointList* list : {&counterClockwise, &clockwise}) {
    int n = 0;
    for (auto [x, y] : *list) {
      ++n;
      gPointX[n] = x;
      gPointY[n] = y;
    }
    EXPECT_DOUBLE_EQ(PolygonArea(0, n), 0.01);  // 1 mm² at 1:100 in m²
    gSignedArea = 1;
    signedAreas[i++] = PolygonArea(0, n);
    gSignedArea = 0;
    EXPECT_EQ(gDrawingScale, 7);  // put back afterwards
  }
  EXPECT_NEAR(signedAreas[0], -signedAreas[1], 1e-15);
  EXPECT_NEAR(std::fabs(signedAreas[0]), 0.01, 1e-15);
  // The open list was closed in the buffer.
  Points({{0, 0}, {4, 0}, {4, 2}});
  gLayerScale[1] = 0;
  gUnitFactor = 1;
  gDrawingScale = 1;
  EXPECT_DOUBLE_EQ(PolygonArea(0, 3), 4);
  EXPECT_EQ(gPointX[4], 0);
  EXPECT_EQ(gPointY[4], 0);
  EXPECT_EQ(PolygonArea(0, 1), 0);
}

TEST_F(GeometryTest, AreaAndLengthUseTheScaleOfTheObjectsLayer) {
  gLayerScale[3] = 50;
  gDrawingScale = 20;
  gCurrentLayer = 3;
  ASSERT_TRUE(AddLine(0, 0, 0, 1, 1));
  const int onLayer3 = gObjectCount;
  gCurrentLayer = 1;  // scale 0: the drawing scale applies
  ASSERT_TRUE(AddLine(0, 0, 0, 1, 1));
  const int onLayer1 = gObjectCount;
  struct {
    int object;
    double scale;
  } cases[] = {{onLayer3, 50}, {onLayer1, 20}, {0, 20}};
  for (const auto& c : cases) {
    EXPECT_EQ(EffectiveScale(c.object), c.scale);
    Points({{0, 0}, {3, 0}, {3, 4}});
    EXPECT_DOUBLE_EQ(PolylineLength(c.object, 3), 12 * c.scale);
    EXPECT_DOUBLE_EQ(PolygonArea(c.object, 3), 6 * c.scale * c.scale);
    EXPECT_EQ(gDrawingScale, 20);
  }
}

TEST_F(GeometryTest, PolylineLengthIsThePerimeterOfTheClosedOutline) {
  struct {
    PointList points;
    double length;
  } cases[] = {
      {{{0, 0}, {3, 0}, {3, 4}}, 12},          // the closing edge counts
      {{{0, 0}, {3, 0}, {3, 4}, {0, 0}}, 12},  // already closed: no extra edge
      {{{0, 0}, {1, 0}}, 2},
      {{{0, 0}, {0.00049, 0}}, 0.001},         // three decimals, rounded
      {{{0, 0}}, 0},
  };
  for (const auto& c : cases) {
    int n = 0;
    for (auto [x, y] : c.points) {
      ++n;
      gPointX[n] = x;
      gPointY[n] = y;
    }
    EXPECT_DOUBLE_EQ(PolylineLength(0, n), c.length);
  }
}

TEST_F(GeometryTest, ClosingAFullPointBufferDoesNotOverrunIt) {
  const int n = kPointBufferSize;
  gPointX[1] = 0;
  gPointY[1] = 0;
  for (int i = 2; i <= n; ++i) {
    gPointX[i] = 1;
    gPointY[i] = i == 2 ? 0 : 1;
  }
  // The closing edge from (1, 1) back to (0, 0) still counts.
  EXPECT_DOUBLE_EQ(PolygonArea(0, n), 0.5);
  EXPECT_DOUBLE_EQ(PolylineLength(0, n), std::nearbyint((2 + std::sqrt(2.0)) * 1000) / 1000);
}
