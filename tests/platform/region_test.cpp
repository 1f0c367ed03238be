// Regions: the GDI edge rule, fill modes, AND with its result codes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/region.h"

using namespace platform;

namespace {
int CountInside(const Region& r, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += r.Contains(x, y);
  return n;
}
}  // namespace

TEST(Region, LeftAndTopEdgesInsideRightAndBottomOutside) {
  const Region rect = Region::FromRect(10, 0, 0, 10);  // corners in any order
  const Region square = Region::FromPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, FillMode::Alternate);
  for (const Region* r : {&rect, &square}) {
    EXPECT_TRUE(r->Contains(0, 0));
    EXPECT_TRUE(r->Contains(9, 9));
    EXPECT_FALSE(r->Contains(10, 5));
    EXPECT_FALSE(r->Contains(5, 10));
    EXPECT_FALSE(r->Contains(-1, 0));
    EXPECT_EQ(CountInside(*r, -5, -5, 15, 15), 100);
    EXPECT_EQ(r->Kind(), RegionKind::Simple);
  }
  // A slanted edge: the triangle holds x + y < 10, its hypotenuse is a right edge.
  const Region tri = Region::FromPolygon({{0, 0}, {10, 0}, {0, 10}}, FillMode::Winding);
  EXPECT_TRUE(tri.Contains(5, 4));
  EXPECT_FALSE(tri.Contains(5, 5));
  EXPECT_EQ(CountInside(tri, -5, -5, 15, 15), 55);
  // Empty shapes.
  EXPECT_EQ(Region::FromRect(3, 3, 3, 9).Kind(), RegionKind::Null);
  EXPECT_EQ(Region::FromPolygon({{0, 0}, {50, 50}}, FillMode::Alternate).Kind(), RegionKind::Null);
  EXPECT_EQ(Region().Kind(), RegionKind::Null);
}

TEST(Region, DoublyEnclosedPartIsOutsideWithAlternateAndInsideWithWinding) {
  // A five-pointed star drawn in one stroke encloses its centre twice.
  std::vector<Point> star;
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 4 * M_PI / 5;
    star.push_back({static_cast<int>(std::lround(100 + 90 * std::cos(a))), static_cast<int>(std::lround(100 + 90 * std::sin(a)))});
  }
  const Region alt = Region::FromPolygon(star, FillMode::Alternate);
  const Region wind = Region::FromPolygon(star, FillMode::Winding);
  EXPECT_FALSE(alt.Contains(100, 100));
  EXPECT_TRUE(wind.Contains(100, 100));
  EXPECT_TRUE(alt.Contains(100, 25));  // a tip, enclosed once
  EXPECT_TRUE(wind.Contains(100, 25));
  EXPECT_EQ(alt.Kind(), RegionKind::Complex);

  // A figure-eight fence: both loops lie inside in either mode, the
  // crossing splits them.
  const std::vector<Point> eight = {{0, 0}, {40, 40}, {40, 0}, {0, 40}};
  for (FillMode m : {FillMode::Alternate, FillMode::Winding}) {
    const Region r = Region::FromPolygon(eight, m);
    EXPECT_TRUE(r.Contains(3, 20));
    EXPECT_TRUE(r.Contains(37, 20));
    EXPECT_FALSE(r.Contains(20, 5));
  }
}

TEST(Region, AndGivesTheResultCodesOfGdi) {
  const Region rect = Region::FromRect(0, 0, 100, 100);
  Region dest;
  EXPECT_EQ(CombineAnd(dest, rect, Region::FromRect(200, 0, 300, 100)), RegionKind::Null);
  EXPECT_EQ(CombineAnd(dest, rect, Region::FromRect(100, 0, 200, 100)), RegionKind::Null);  // touching edge only
  EXPECT_EQ(CombineAnd(dest, rect, Region::FromRect(50, 50, 150, 150)), RegionKind::Simple);
  EXPECT_EQ(dest.Bounds().left, 50);
  EXPECT_EQ(dest.Bounds().bottom, 100);
  const Region ell = Region::FromPolygon({{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 60}, {0, 60}}, FillMode::Winding);
  EXPECT_EQ(CombineAnd(dest, ell, rect), RegionKind::Complex);
  EXPECT_EQ(CountInside(dest, 0, 0, 100, 100), 60 * 20 + 20 * 40);
  EXPECT_EQ(CombineAnd(dest, rect, ell), RegionKind::Complex);  // either order
  // A rectangle within one arm of the polygon: simple.
  EXPECT_EQ(CombineAnd(dest, ell, Region::FromRect(0, 0, 10, 10)), RegionKind::Simple);
  // Coordinates beyond GDI's range: ERROR, and dest keeps what it held.
  const Region bad = Region::FromRect(0, 0, 1 << 28, 10);
  EXPECT_FALSE(bad.Valid());
  EXPECT_EQ(CombineAnd(dest, bad, rect), RegionKind::Error);
  EXPECT_EQ(dest.Kind(), RegionKind::Simple);
  // dest may be an operand.
  Region a = Region::FromRect(0, 0, 10, 10);
  EXPECT_EQ(CombineAnd(a, a, Region::FromRect(5, 5, 20, 20)), RegionKind::Simple);
  EXPECT_EQ(CountInside(a, 0, 0, 20, 20), 25);
}

TEST(Region, ScanPathsAgreeOnRandomSelfCrossingPolygons) {
  // The same polygon answers alike whether it is scanned whole, scanned
  // only within a rectangle it is combined with, or tested edge by edge
  // (which tall polygons use).
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 60);
  for (int round = 0; round < 20; ++round) {
    std::vector<Point> pts(3 + round % 9);
    for (Point& p : pts) p = {coord(rng), coord(rng)};
    const FillMode mode = round % 2 ? FillMode::Winding : FillMode::Alternate;
    const Region whole = Region::FromPolygon(pts, mode);
    whole.Kind();  // bands the whole polygon
    Region clipped;
    CombineAnd(clipped, Region::FromPolygon(pts, mode), Region::FromRect(10, 15, 45, 50));
    std::vector<Point> tall = pts;  // the same shape stretched beyond the banding limit
    for (Point& p : tall) p.y *= 5000;
    const Region edgeWalk = Region::FromPolygon(tall, mode);
    for (int y = -2; y < 63; ++y)
      for (int x = -2; x < 63; ++x) {
        const bool in = whole.Contains(x, y);
        EXPECT_EQ(clipped.Contains(x, y), in && x >= 10 && x < 45 && y >= 15 && y < 50) << round << ": " << x << "," << y;
        EXPECT_EQ(edgeWalk.Contains(x, y * 5000), in) << round << ": " << x << "," << y;
      }
  }
}

TEST(Region, RowScanMatchesTheEdgeWalkOnFinelySampledOutlines) {
  // Outlines like those of filled curves and gradient steps: many short
  // edges of every slope, edges many rows tall, parts left of and above the
  // origin, scanned whole and from a row inside the outline (the edges then
  // join the scan part-way down). The edge walk of tall regions is the
  // reference: it works out each crossing on its own.
  std::mt19937 rng(19);
  std::uniform_real_distribution<double> wobble(0.6, 1.0);
  for (int round = 0; round < 12; ++round) {
    const int count = 7 + round * 17;
    const double rx = 20 + 9 * round, ry = 90 - 5 * round;
    const int cx = 40 - 3 * round, cy = 10 + 2 * round;
    std::vector<Point> pts;
    for (int k = 0; k < count; ++k) {
      const double a = 2 * M_PI * k / count * (round % 3 == 2 ? 2 : 1);  // every third outline winds twice
      const double w = round % 2 ? wobble(rng) : 1.0;
      pts.push_back({static_cast<int>(std::lround(cx + w * rx * std::cos(a))),
                     static_cast<int>(std::lround(cy + w * ry * std::sin(a)))});
    }
    const FillMode mode = round % 4 < 2 ? FillMode::Alternate : FillMode::Winding;
    const Region whole = Region::FromPolygon(pts, mode);
    whole.Kind();
    Region clipped;
    CombineAnd(clipped, Region::FromPolygon(pts, mode), Region::FromRect(-30, cy - 7, 70, cy + 40));
    std::vector<Point> tall = pts;
    for (Point& p : tall) p.y *= 5000;
    const Region edgeWalk = Region::FromPolygon(tall, mode);
    int inside = 0;
    for (int y = -100; y < 130; ++y)
      for (int x = -90; x < 170; ++x) {
        const bool in = edgeWalk.Contains(x, y * 5000);
        inside += in;
        ASSERT_EQ(whole.Contains(x, y), in) << round << ": " << x << "," << y;
        ASSERT_EQ(clipped.Contains(x, y), in && x >= -30 && x < 70 && y >= cy - 7 && y < cy + 40)
            << round << ": " << x << "," << y;
      }
    EXPECT_GT(inside, 100) << round;
  }
}

TEST(Region, KeptRowsAreTheRowsOfTheGeneralScan) {
  // The rows kept by PolygonRowsScanner against the general row scan: convex
  // outlines of many short edges (scanned edge by edge), outlines with
  // horizontal edges and one-row slivers, concave and self-crossing ones
  // (left to the general scan), in both fill modes, whole and clipped on
  // every side, and outlines beyond the coordinate limits; packed and kept
  // one span a row, one scan after the other into the same rows.
  std::mt19937 rng(29);
  std::uniform_int_distribution<int> coord(-40, 200);
  std::uniform_real_distribution<double> wobble(0.7, 1.0);
  std::vector<std::vector<Point>> outlines = {
      {{10, 10}, {50, 10}, {50, 40}, {10, 40}},          // a rectangle: horizontal edges
      {{5, 20}, {90, 21}, {5, 22}},                      // a sliver
      {{30, 5}, {31, 80}, {32, 5}},                      // an upright sliver
      {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {20, 10}, {0, 10}},  // runs of points on a side
      {{10, 10}, {80, 10}, {80, 60}, {50, 20}, {10, 60}},      // concave
      {{20, 90}, {60, 10}, {100, 90}, {10, 40}, {110, 40}},    // a star
      {{40, 40}, {40, 40}, {90, 40}},                          // encloses nothing
      {{-100000, 50}, {100000, 55}, {0, 200000}},              // far off
      {{0, 0}, {kRegionCoordLimit + 1, 0}, {0, 10}},           // beyond the limits
  };
  for (int round = 0; round < 40; ++round) {
    const int count = 5 + round * 7;
    const double rx = 20 + 3 * round, ry = 70 - round;
    std::vector<Point> pts;
    for (int k = 0; k < count; ++k) {
      const double a = 2 * M_PI * k / count, w = round % 2 ? wobble(rng) : 1.0;
      pts.push_back({static_cast<int>(std::lround(80 + w * rx * std::cos(a))),
                     static_cast<int>(std::lround(60 + w * ry * std::sin(a)))});
    }
    outlines.push_back(pts);
    std::vector<Point> random;
    for (int k = 0; k < 3 + round % 9; ++k) random.push_back({coord(rng), coord(rng)});
    outlines.push_back(random);
  }
  const RegionRect clips[] = {{-1000, -1000, 1000, 1000}, {20, 15, 120, 95}, {0, 0, 160, 120}, {500, 500, 600, 600}};
  PolygonRowsScanner kept;
  PolygonRows rows;
  PolygonRowScanner general;
  std::vector<PolygonEdge> edges;
  int spans = 0, oneSpanRows = 0;
  for (size_t i = 0; i < outlines.size(); ++i) {
    const std::vector<Point>& pts = outlines[i];
    for (const FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
      for (const RegionRect& clip : clips) {
        for (const bool oneSpanARow : {false, true}) {
          RegionRect box;
          const bool valid = PolygonEdges(pts.data(), pts.size(), edges, box);
          ASSERT_EQ(kept.Scan(pts.data(), pts.size(), mode, clip, rows, oneSpanARow), valid) << i;
          if (!valid) continue;
          if (!oneSpanARow) {
            EXPECT_FALSE(rows.OneSpanARow());
          }
          if (rows.OneSpanARow()) oneSpanRows += rows.bottom - rows.top;
          general.Start(edges, mode, {clip.left, std::max(clip.top, box.top), clip.right, std::min(clip.bottom, box.bottom)});
          int y = 0, scanned = 0;
          const PolygonRowScanner::Span* s = nullptr;
          size_t n = 0;
          while (general.Next(y, s, n)) {
            ++scanned;
            ASSERT_EQ(std::vector<PolygonRowScanner::Span>(rows.RowBegin(y), rows.RowEnd(y)),
                      std::vector<PolygonRowScanner::Span>(s, s + n))
                << "outline " << i << " row " << y << " clip " << clip.left << " one span a row " << oneSpanARow;
            for (size_t j = 0; j < n; ++j) {
              EXPECT_TRUE(rows.Contains(s[j].left, y) && rows.Contains(s[j].right - 1, y));
              EXPECT_FALSE(rows.Contains(s[j].right, y));
            }
            spans += static_cast<int>(n);
          }
          // The rows kept are those of the general scan.
          if (scanned > 0) {
            EXPECT_EQ(rows.top, std::max(clip.top, box.top)) << i;
            EXPECT_EQ(rows.bottom, std::min(clip.bottom, box.bottom)) << i;
          } else {
            EXPECT_EQ(rows.top, rows.bottom) << i;
          }
        }
      }
    }
  }
  EXPECT_GT(spans, 40000);
  EXPECT_GT(oneSpanRows, 10000);
}
