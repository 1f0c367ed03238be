// Figures of glyph cells and line end markers, before any canvas is involved.
#include <gtest/gtest.h>

#include <cmath>

#include "render/glyphs.h"
#include "render/lineends.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << "," << p.y() << ")"; }
QT_END_NAMESPACE

namespace {

std::vector<QPoint> Points(const TGlyphFigure& f) { return std::vector<QPoint>(f.points, f.points + f.count); }

TGlyphCodes Words(std::initializer_list<uint16_t> codes) {
  TGlyphCodes c;
  c.wordCodes = true;
  int i = 0;
  for (uint16_t v : codes) c.code[i++] = v;
  return c;
}

const QRect kView(0, 0, 1920, 1080);

}  // namespace

TEST(GlyphCells, CellSize) {
  const struct { int style; bool own; double mm; int pen; bool preview; double zoom; int want; } cases[] = {
      {12, false, 1.0, 3, false, 0.1, 6},  // twice the stroke width
      {12, true, 2.0, 3, false, 0.1, 10},  // own size: 2 mm * 0.5 / 0.1
      {95, true, 2.0, 3, false, 0.1, 6},   // built-in patterns have no own size
      {95, false, 0, 1, true, 0.1, 5},     // preview pen: 5 x width ...
      {92, false, 0, 2, true, 0.1, 4},     // ... but 2 x for 91 to 94
      {12, true, 0.0, 3, false, 0.1, 1},   // no size becomes 1
      {12, true, -4.0, 3, false, 0.1, 1},  // nor may a broken size walk backwards
  };
  for (auto c : cases) EXPECT_EQ(GlyphCellSize(c.style, c.own, c.mm, c.pen, c.preview, c.zoom), c.want) << c.style;
}

TEST(GlyphCells, CellsStartOneCellInAndStepTwoCells) {
  TGlyphCodes ticks;
  for (auto& v : ticks.code) v = 0x4;  // byte code "senkrechte Linie"
  std::vector<TGlyphFigure> figs;
  WalkGlyphs({0, 10}, {40, 10}, 12, 4, false, ticks, kView, figs);
  ASSERT_EQ(figs.size(), 5u);  // centres at 4, 12, 20, 28, 36
  for (int i = 0; i < 5; ++i) {
    std::vector<QPoint> want = {{4 + 8 * i, 6}, {4 + 8 * i, 14}};  // left of travel is up
    EXPECT_EQ(Points(figs[i]), want);
  }
}

TEST(GlyphCells, EndMarkRestartsAtTheSamePlace) {
  // tick, baseline, end mark: the cells alternate tick and baseline.
  std::vector<TGlyphFigure> figs;
  WalkGlyphs({0, 0}, {50, 0}, 95, 5, false, Words({0x4, 0x2, 0x8000, 0x80}), kView, figs);
  ASSERT_EQ(figs.size(), 5u);  // centres 5, 15, 25, 35, 45
  EXPECT_EQ(Points(figs[0]), (std::vector<QPoint>{{5, -5}, {5, 5}}));
  EXPECT_EQ(Points(figs[1]), (std::vector<QPoint>{{10, 0}, {20, 0}}));
  EXPECT_EQ(Points(figs[2]), (std::vector<QPoint>{{25, -5}, {25, 5}}));
  // A pattern whose first code is an end mark draws nothing and ends.
  figs.clear();
  WalkGlyphs({0, 0}, {50, 0}, 95, 5, false, Words({0x8000, 0x4}), kView, figs);
  EXPECT_TRUE(figs.empty());
}

TEST(GlyphCells, BaselineLooksAtItsNeighbours) {
  std::vector<TGlyphFigure> figs;
  // The cell before a 0x4000 cell stops at H+; the one after it starts at H-.
  WalkGlyphs({0, 0}, {60, 0}, 96, 5, false, Words({0x2, 0x4000, 0x2, 0x3, 0x21, 0x81}), kView, figs);
  ASSERT_GE(figs.size(), 5u);
  EXPECT_EQ(Points(figs[0]), (std::vector<QPoint>{{0, 0}, {7, 0}}));   // P5..H+ around 5 (H = 2.5 -> 2)
  EXPECT_EQ(Points(figs[1]), (std::vector<QPoint>{{23, 0}, {30, 0}}));  // H-..P1 around 25
  EXPECT_EQ(Points(figs[2]), (std::vector<QPoint>{{37, 0}, {33, 0}}));  // short line H+..H- around 35
  EXPECT_EQ(figs[3].kind, TGlyphFigure::kPolygon);                     // filled square around 45
  EXPECT_TRUE(figs[3].filled);
  EXPECT_EQ(Points(figs[3]), (std::vector<QPoint>{{40, -5}, {50, -5}, {50, 5}, {40, 5}}));
  EXPECT_EQ(figs[4].kind, TGlyphFigure::kCircle);                      // filled circle around 55
  EXPECT_EQ(figs[4].points[0], QPoint(55, 0));
}

TEST(GlyphCells, CulledWalkKeepsThePhase) {
  TGlyphCodes c = Words({0x4, 0x2, 0x8, 0x10, 0x20, 0x40, 0x80, 0x4, 0x2, 0x8, 0x10, 0x3});
  std::vector<TGlyphFigure> full, culled;
  WalkGlyphs({-30000, 500}, {30000, 600}, 97, 3, false, c, QRect(-40000, -40000, 80000, 80000), full);
  WalkGlyphs({-30000, 500}, {30000, 600}, 97, 3, false, c, kView, culled);
  auto inView = [](const std::vector<TGlyphFigure>& v) {
    std::vector<std::vector<QPoint>> r;
    for (const auto& f : v)
      if (kView.contains(f.points[0])) r.push_back(Points(f));
    return r;
  };
  EXPECT_LT(culled.size(), 1000u);
  EXPECT_FALSE(inView(full).empty());
  EXPECT_EQ(inView(culled), inView(full));
}

TEST(LineEnds, SizeClassComesFromTheStartCode) {
  const struct { int start, end; double factor; int startKind, endKind; } cases[] = {
      {0, 2, 1, 0, 2}, {128, 130, 2, 0, 2}, {0, 130, 1, 0, 130}, {34, 33, 0.5, 2, 1},
      {64, 70, 0.75, 0, 6}, {100, 96, 1.5, 4, 0}, {128, 2, 2, 0, -126}};
  for (auto c : cases) {
    TLineEndKinds k = DecodeLineEnds(c.start, c.end);
    EXPECT_EQ(k.factor, c.factor) << c.start;
    EXPECT_EQ(k.startKind, c.startKind) << c.start;
    EXPECT_EQ(k.endKind, c.endKind) << c.start;
  }
}

TEST(LineEnds, ArrowheadsPointOutwardsAndScale) {
  std::vector<TGlyphFigure> figs;
  // Pen 1 pixel: a filled arrowhead 2 pixels long and 4 wide at point 2 only.
  LineEndFigures(10, 10, 50, 10, 0, 2, 1, figs);
  ASSERT_EQ(figs.size(), 1u);
  EXPECT_EQ(figs[0].kind, TGlyphFigure::kPolygon);
  EXPECT_TRUE(figs[0].filled);
  EXPECT_EQ(Points(figs[0]), (std::vector<QPoint>{{48, 12}, {50, 10}, {48, 8}}));
  // Class 2 doubles it.
  figs.clear();
  LineEndFigures(10, 10, 50, 10, 128, 130, 1, figs);
  ASSERT_EQ(figs.size(), 1u);
  EXPECT_EQ(Points(figs[0]), (std::vector<QPoint>{{46, 14}, {50, 10}, {46, 6}}));
  // The class is the start code's: end code 130 with start 0 draws nothing.
  figs.clear();
  LineEndFigures(10, 10, 50, 10, 0, 130, 1, figs);
  EXPECT_TRUE(figs.empty());
}

TEST(LineEnds, ObliqueTicksAtBothEndsAreParallel) {
  std::vector<TGlyphFigure> figs;
  LineEndFigures(0, 0, 30, 40, 12, 12, 2, figs);
  ASSERT_EQ(figs.size(), 2u);
  QPoint a = figs[0].points[1] - figs[0].points[0];
  QPoint b = figs[1].points[1] - figs[1].points[0];
  EXPECT_EQ(a.x() * b.y() - a.y() * b.x(), 0);
  EXPECT_NE(a, QPoint(0, 0));
  // Each tick crosses its end point.
  EXPECT_EQ(figs[0].points[0] + figs[0].points[1], QPoint(0, 0) * 2);
  EXPECT_EQ(figs[1].points[0] + figs[1].points[1], QPoint(30, 40) * 2);
}

TEST(GlyphCells, CrownIsAnUprightEllipseOnASlantedSegment) {
  // Style 120, code 0x5200: three strokes, then the crown polyline T0..T11.
  std::vector<TGlyphFigure> figs;
  const int S = 40;
  const double a = 30 * M_PI / 180;  // 30 degrees up on the screen
  WalkGlyphs({100, 500}, {100 + static_cast<int>(std::lround(400 * std::cos(a))),
                          500 - static_cast<int>(std::lround(400 * std::sin(a)))},
             120, S, false, Words({0x5200}), QRect(0, 0, 2000, 2000), figs);
  ASSERT_GE(figs.size(), 4u);
  const TGlyphFigure& crown = figs[3];
  ASSERT_EQ(crown.count, 12);
  // f = (sin phi, cos phi); T_k - T_0 follows the upright ellipse of half axes
  // 0.5 S across and 0.6 S down, whatever the segment's slant.
  const double fx = std::cos(a), fy = -std::sin(a);
  const double phi = std::atan2(fx, fy);
  for (int k = 1; k < 12; ++k) {
    const double b = phi + k * 20 * M_PI / 180;
    const double dx = 0.5 * S * (std::sin(b) - std::sin(phi));
    const double dy = 0.6 * S * (std::cos(b) - std::cos(phi));
    EXPECT_NEAR(crown.points[k].x() - crown.points[0].x(), dx, 1.01) << k;
    EXPECT_NEAR(crown.points[k].y() - crown.points[0].y(), dy, 1.01) << k;
  }
}
