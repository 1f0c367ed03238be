// Dash lengths and the dash walk along a segment.
#include <gtest/gtest.h>

#include "render/dashes.h"

QT_BEGIN_NAMESPACE
// Readable points in failure messages.
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << "," << p.y() << ")"; }
QT_END_NAMESPACE

namespace {

TDashPixels Pixels(std::initializer_list<double> lengths) {
  TDashPixels d;
  for (double v : lengths) d.length[d.count++] = v;
  return d;
}

const QRect kAll(-100000, -100000, 400000, 400000);

std::vector<QPoint> Walk(QPoint a, QPoint b, const TDashPixels& d, QRect visible = kAll) {
  std::vector<QPoint> pts;
  WalkDashes(a, b, d, visible, pts);
  return pts;
}

}  // namespace

TEST(DashPattern, StyleSelectsTableEntry) {
  const struct { int style, entry; } cases[] = {
      {1, 0}, {2, 2}, {9, 9}, {10, 0}, {11, 0}, {50, 0}, {70, 11}, {71, 12}, {90, 31}, {91, 0}, {0, 0}};
  for (auto c : cases) EXPECT_EQ(DashEntryOfStyle(c.style), c.entry) << c.style;
}

TEST(DashPattern, LengthsFollowPenWidthForBuiltInPatterns) {
  const double table[12] = {4, 3};
  TDashPixels d;
  // 4 pen widths of a 0.5 mm pen at 0.1 mm per pixel are 20 pixels.
  ASSERT_TRUE(DashLengthsInPixels(table, 2, true, 5000, 0.1, false, false, d));
  EXPECT_EQ(d.count, 2);
  EXPECT_DOUBLE_EQ(d.length[0], 20);
  EXPECT_DOUBLE_EQ(d.length[1], 15);
  // A pen below 0.15 mm counts as 0.1 mm.
  ASSERT_TRUE(DashLengthsInPixels(table, 2, true, 1000, 0.1, false, false, d));
  EXPECT_DOUBLE_EQ(d.length[0], 4);
  // User patterns are millimetres, whatever the pen.
  ASSERT_TRUE(DashLengthsInPixels(table, 2, false, 5000, 0.1, false, false, d));
  EXPECT_DOUBLE_EQ(d.length[0], 40);
  // Preview pens and the hatch catalogue have fixed scales.
  ASSERT_TRUE(DashLengthsInPixels(table, 2, false, 5000, 0.1, true, false, d));
  EXPECT_NEAR(d.length[0], 4 / 0.33, 1e-9);
  ASSERT_TRUE(DashLengthsInPixels(table, 2, false, 5000, 0.1, false, true, d));
  EXPECT_DOUBLE_EQ(d.length[0], 4);
}

TEST(DashPattern, ShortOrEmptyPatternsDrawSolid) {
  TDashPixels d;
  const double small[12] = {1, 1, 1, 1, 1, 1};
  // 1 mm at 1 mm per pixel: the longest dash is 1 pixel, below 1.5.
  EXPECT_FALSE(DashLengthsInPixels(small, 6, false, 2500, 1.0, false, false, d));
  EXPECT_TRUE(DashLengthsInPixels(small, 6, false, 2500, 0.5, false, false, d));  // 2 pixels
  EXPECT_FALSE(DashLengthsInPixels(small, 0, false, 2500, 0.1, false, false, d));
  // Broken counts and lengths from a file never walk backwards or past the table.
  const double broken[12] = {-5, 10, -3};
  ASSERT_TRUE(DashLengthsInPixels(broken, 40, false, 2500, 1.0, false, false, d));
  EXPECT_EQ(d.count, 12);
  EXPECT_EQ(d.length[0], 0);
  EXPECT_EQ(d.length[2], 0);
}

TEST(DashWalk, EvenPatternRepeatsAndCutsAtTheEnd) {
  auto pts = Walk({0, 0}, {50, 0}, Pixels({8, 6}));
  std::vector<QPoint> want = {{0, 0}, {8, 0}, {14, 0}, {22, 0}, {28, 0}, {36, 0}, {42, 0}, {50, 0}};
  EXPECT_EQ(pts, want);
  // A dash running past point 2 ends there.
  pts = Walk({0, 0}, {0, 20}, Pixels({8, 6}));
  want = {{0, 0}, {0, 8}, {0, 14}, {0, 20}};
  EXPECT_EQ(pts, want);
}

TEST(DashWalk, OddPatternAlternatesItsPhase) {
  // 5 drawn, 3 off, 2 drawn; then 5 off, 3 drawn, 2 off; ...
  auto pts = Walk({0, 0}, {30, 0}, Pixels({5, 3, 2}));
  std::vector<QPoint> want = {{0, 0}, {5, 0}, {8, 0}, {10, 0}, {15, 0}, {18, 0}, {20, 0}, {25, 0}, {28, 0}, {30, 0}};
  EXPECT_EQ(pts, want);
}

TEST(DashWalk, ZeroLengthDashesBecomeDots) {
  // Style 4 (0, 4): each dot ends one pixel further, so that it shows.
  auto pts = Walk({10, 10}, {10, 2}, Pixels({0, 4}));
  std::vector<QPoint> want = {{10, 10}, {10, 9}, {10, 6}, {10, 5}, {10, 2}, {10, 1}};
  EXPECT_EQ(pts, want);
  // A segment without length walks towards +x.
  pts = Walk({3, 3}, {3, 3}, Pixels({8, 6}));
  want = {{3, 3}, {4, 3}};
  EXPECT_EQ(pts, want);
}

TEST(DashWalk, CulledWalkKeepsThePhaseOfTheWholeWalk) {
  const TDashPixels d = Pixels({9.5, 3.25, 1.5, 3.25});
  const QPoint a(-20000, 17), b(30000, 1017);
  const QRect view(0, 0, 1920, 1080);
  auto full = Walk(a, b, d, QRect(-30000, -30000, 70000, 70000));
  auto culled = Walk(a, b, d, view);
  ASSERT_FALSE(culled.empty());
  EXPECT_LT(culled.size(), 2000u);
  auto meets = [&](QPoint s, QPoint e) {
    return !(std::max(s.x(), e.x()) < 0 || std::min(s.x(), e.x()) > 1919 ||
             std::max(s.y(), e.y()) < 0 || std::min(s.y(), e.y()) > 1079);
  };
  std::vector<QPoint> fullVisible, culledVisible;
  for (size_t i = 0; i + 1 < full.size(); i += 2)
    if (meets(full[i], full[i + 1])) fullVisible.insert(fullVisible.end(), {full[i], full[i + 1]});
  for (size_t i = 0; i + 1 < culled.size(); i += 2)
    if (meets(culled[i], culled[i + 1])) culledVisible.insert(culledVisible.end(), {culled[i], culled[i + 1]});
  EXPECT_FALSE(fullVisible.empty());
  EXPECT_EQ(culledVisible, fullVisible);
}

TEST(DashWalk, CollectsAtMost32000Points) {
  auto pts = Walk({0, 0}, {200000, 0}, Pixels({2, 2}), QRect(0, -10, 400000, 20));
  EXPECT_EQ(pts.size(), 32000u);
}
