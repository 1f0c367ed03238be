// The full draw of a view through the spatial index paints the picture the
// walk over every object paints, pixel for pixel: wide pens, line-end
// markers, styled lines, filled shapes, curves, texts and groups that lie
// partly in the view and partly outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "annotation/texttool.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/texts_store.h"
#include "render/viewculling.h"
#include "state/pens.h"
#include "view_fixture.h"

namespace {

class ViewCullingTest : public ViewFixture {
 protected:
  // The view at (ox, oy) world units per pixel upp, drawn as the full redraw draws it.
  QImage Draw(int32_t from, int32_t ox, int32_t oy, double upp) {
    gSpatialIndexMinObjects = from;
    NewImage(300, 200);
    SetScale(upp);
    gOffscreenCanvas = &canvas();
    DrawObjects(canvas(), 0, gObjectCount, ox, oy, 300, 200, 0, 0, 300, 200, upp, 100);
    gOffscreenCanvas = nullptr;
    return image_.copy();
  }
};

TEST_F(ViewCullingTest, AViewDrawnThroughTheIndexIsTheViewDrawnWhole) {
  std::mt19937 rng(19);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Millimetres over 0..2000 x 0..2000.
  for (int k = 0; k < 3000; ++k) {
    const double x = uniform(0, 2000), y = uniform(0, 2000);
    gCurrentPen = static_cast<uint8_t>(pick(1, 24));
    gCurrentColour = pick(0, 0xFFFFFF);
    switch (k % 6) {
      case 0:
      case 1: {
        const int styles[] = {1, 2, 5, 9, 12, 20, 60, 71};
        gCurrentLineStyle = static_cast<int16_t>(styles[pick(0, 7)]);
        EXPECT_TRUE(AddLine(gCurrentColour, x, y, x + uniform(-60, 60), y + uniform(-60, 60)));
        Stamp();
        SetLineEnds(gObjectCount, static_cast<uint8_t>(pick(0, 140)), static_cast<uint8_t>(pick(0, 140)));
        break;
      }
      case 2:
        gCurrentLineStyle = static_cast<int16_t>(pick(0, 1) ? 1 : -1);
        EXPECT_TRUE(AddArc(gCurrentColour, x, y, uniform(2, 40), uniform(2, 40), 10.0f, 290.0f, 30.0f));
        Stamp();
        break;
      case 3:
        gCurrentLineStyle = static_cast<int16_t>(pick(0, 1) ? 3 : -1);
        gPointCount = 4;
        gPointX[1] = x, gPointY[1] = y;
        gPointX[2] = x + uniform(5, 50), gPointY[2] = y;
        gPointX[3] = x + uniform(5, 50), gPointY[3] = y + uniform(5, 50);
        gPointX[4] = x, gPointY[4] = y + uniform(5, 50);
        EXPECT_TRUE(AddPolygon(gCurrentColour));
        Stamp();
        break;
      case 4:
        gCurrentLineStyle = 1;
        EXPECT_TRUE(AddBezier(gCurrentColour, x, y, x + 10, y - 30, x + 30, y + 30, x + 45, y));
        Stamp();
        break;
      default:
        gCurrentLineStyle = 1;
        gSelectionMinX = x, gSelectionMinY = y, gSelectionMaxX = x + 30, gSelectionMaxY = y + 30;
        EXPECT_TRUE(AddGroupBegin());
        Stamp();
        EXPECT_TRUE(AddLine(gCurrentColour, x, y, x + 30, y + 30));
        Stamp();
        EXPECT_TRUE(AddGroupEnd());
        Stamp();
        break;
    }
  }
  gCurrentLineStyle = 1;
  struct TView {
    int32_t ox, oy;
    double upp;
  } views[] = {{0, 0, 10.0}, {700, 900, 1.0}, {1500, 300, 0.5}, {1990, 1990, 0.25}, {-200, 1000, 2.0}};
  for (const TView& v : views) {
    const QImage whole = Draw(INT_MAX, v.ox, v.oy, v.upp);
    const QImage culled = Draw(0, v.ox, v.oy, v.upp);
    EXPECT_TRUE(whole == culled) << "view at " << v.ox << ", " << v.oy << " scale " << v.upp;
    EXPECT_GT(InkCount(), 100) << "the view shows something";
  }
}

// Small turned texts whose letters reach into the view from outside it
// keep every letter pixel with one-pixel pens: their boxes were measured in
// a font of the cell height rounded to whole units, shorter than the
// letters drawn.
TEST_F(ViewCullingTest, TurnedTextsReachingIntoTheViewKeepTheirLetters) {
  AddSmallTurnedTexts();
  int32_t pens[std::size(gPenWidths)];
  std::copy(std::begin(gPenWidths), std::end(gPenWidths), pens);
  std::fill(std::begin(gPenWidths), std::end(gPenWidths), 1);
  for (int ox = -10; ox <= 30; ox += 6)
    for (int oy : {-10, 0, 15}) {
      const QImage whole = Draw(INT_MAX, ox, oy, 0.1);
      const QImage culled = Draw(0, ox, oy, 0.1);
      EXPECT_TRUE(whole == culled) << "view at " << ox << ", " << oy;
    }
  std::copy(std::begin(pens), std::end(pens), gPenWidths);
}

// Flow texts have boxes in the index: each is found wherever its letters
// reach, at any angle and alignment, with lines longer than its box, wide
// line spacing, raised and lowered letters, shadows and gradients, and at
// scales where it is drawn as lines instead of letters.
TEST_F(ViewCullingTest, FlowTextsDrawnThroughTheIndexAreTheFlowTextsDrawnWhole) {
  std::mt19937 rng(23);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int k = 0; k < 600; ++k) {
    const bool longLine = k % 4 == 1;
    gFlowTextLines[1] = longLine ? "Wohnen und Essen im Erdgeschoss" : "Wohnen";
    gFlowTextStyles[1] = longLine ? "0000000000000000000000000000000" : "0123GW";
    gFlowTextLines[2] = "24,5 m²";
    gFlowTextStyles[2] = k % 3 == 0 ? "1148800" : "GGWw000";
    const uint8_t shadow = k % 5 == 2 ? static_cast<uint8_t>(1 + k % 8) : 0;
    EXPECT_TRUE(AddFlowText(k % 2 ? "Arial" : "Times New Roman", 2, uniform(0, 2000), uniform(0, 2000),
                            static_cast<float>(uniform(5, 40)), static_cast<float>(uniform(2, 25)),
                            static_cast<float>(k % 3 == 0 ? uniform(0, 360) : 0), static_cast<uint8_t>(k % 3),
                            0x800000 + k, 0x00C0FF, k % 7 == 4 ? 1 : 0, shadow, shadow ? 60 : 0,
                            static_cast<uint8_t>(k % 6 == 5 ? 250 : 100)));
    Stamp();
  }
  struct TView {
    int32_t ox, oy;
    double upp;
  } views[] = {{0, 0, 10.0}, {700, 900, 1.0}, {1500, 300, 0.25}, {-200, 1000, 2.0}};
  auto compareViews = [&](const char* when) {
    for (const TView& v : views) {
      const QImage whole = Draw(INT_MAX, v.ox, v.oy, v.upp);
      const QImage culled = Draw(0, v.ox, v.oy, v.upp);
      EXPECT_TRUE(whole == culled) << when << ": view at " << v.ox << ", " << v.oy << " scale " << v.upp;
      EXPECT_GT(InkCount(), 100) << "the view shows something";
    }
  };
  compareViews("as made");
  // A flow text's box follows its angle: turned about their own origins,
  // which stay where they are, they are found where their letters reach now.
  for (int32_t i = 1; i <= gObjectCount; i += 2) {
    const Tfliestextdaten& r = gFlowTextPool[gRecordIndex[i]];
    gSelected[i] = 1;
    RotateSelection(false, r.X, r.Y, 70.0 + i % 40);
    gSelected[i] = 0;
  }
  compareViews("turned");
}

// Dimensions of every kind, with their texts above, on and below the line,
// with and without tolerances, placed by hand or not, at scales where their
// labels are drawn and where they are too small to be drawn (a linear
// dimension then grows by its pens' pixels only).
TEST_F(ViewCullingTest, DimensionsDrawnThroughTheIndexAreTheDimensionsDrawnWhole) {
  std::mt19937 rng(31);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int k = 0; k < 900; ++k) {
    const double x = uniform(0, 2000), y = uniform(0, 2000);
    const auto kind = static_cast<uint8_t>(k % 15);
    gCurrentPen = static_cast<uint8_t>(1 + k % 8);
    CurrentDimensionSettings.TextPosition = static_cast<uint8_t>(k / 15 % 3);
    CurrentDimensionSettings.TextHeight = static_cast<float>(uniform(1, 6));
    CurrentDimensionSettings.UpperTolerance = k % 11 == 3 ? "+0,2" : "";
    CurrentDimensionSettings.LowerTolerance = k % 11 == 3 ? "-0,1" : "";
    CurrentDimensionSettings.TextRightWhenCramped = static_cast<uint8_t>(k % 2);
    const double dx = uniform(-60, 60), dy = uniform(-60, 60);
    const bool manual = k % 7 == 1;
    EXPECT_TRUE(AddDimension(kind, 0x008000, x, y, x + dx, y + dy, x + dy / 3, y - dx / 3,
                             kind == 10 ? 20 : x + dx + dy / 3, kind == 10 ? 0 : y + dy - dx / 3,
                             manual ? x + uniform(-60, 60) : 0, manual ? y + uniform(-60, 60) : 0));
    Stamp();
  }
  CurrentDimensionSettings = TDimensionStyle{};
  struct TView {
    int32_t ox, oy;
    double upp;
  } views[] = {{0, 0, 10.0}, {300, 200, 4.0}, {700, 900, 1.0}, {1500, 300, 0.25}};
  for (const TView& v : views) {
    const QImage whole = Draw(INT_MAX, v.ox, v.oy, v.upp);
    const QImage culled = Draw(0, v.ox, v.oy, v.upp);
    EXPECT_TRUE(whole == culled) << "view at " << v.ox << ", " << v.oy << " scale " << v.upp;
    EXPECT_GT(InkCount(), 100) << "the view shows something";
  }
}

// The view visits the objects that can touch it: those whose box comes
// within the widest pen of the target, and closed shapes, which are painted
// when their points lie on both sides of the target, from further out.
TEST_F(ViewCullingTest, TheViewVisitsTheObjectsWithinTheWidestPen) {
  gSpatialIndexMinObjects = 0;
  SetScale(0.1);  // the widest pen, 24, is 24 pixels
  struct TCase {
    const char* what;
    bool closed;
    double pixelsAbove;  // the object's lowest point above the target
    bool visited;
  };
  const TCase cases[] = {
      {"line just above", false, 2, true},
      {"line within the widest pen", false, 27, true},
      {"line beyond the pen", false, 40, false},
      {"line far above", false, 300, false},
      {"closed shape across the view's width", true, 100, true},
      {"closed shape far above", true, 1000, false},
  };
  for (const TCase& c : cases) {
    const double y = -c.pixelsAbove * 0.1;
    if (c.closed) {
      gCurrentLineStyle = 1;
      gPointCount = 4;
      gPointX[1] = -10, gPointY[1] = y, gPointX[2] = 40, gPointY[2] = y;
      gPointX[3] = 40, gPointY[3] = y - 5, gPointX[4] = -10, gPointY[4] = y - 5;
      EXPECT_TRUE(AddPolygon(0));
    } else {
      EXPECT_TRUE(AddLine(0, 5, y, 25, y));
    }
    Stamp();
  }
  std::vector<int32_t> order;
  ASSERT_TRUE(EntriesNearTarget(0, 0, 0.1, gDrawingScale, 300, 200, 0, gObjectCount, order));
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const TCase& c = cases[i - 1];
    EXPECT_EQ(std::binary_search(order.begin(), order.end(), i), c.visited) << c.what;
  }
}

// A view that holds every closed shape's box takes them from its own query;
// once one has moved out beside the view (a change in place, an object
// appended), the view looks for it further out again.
TEST_F(ViewCullingTest, AViewOfTheWholeDrawingFindsAClosedShapeThatLeftIt) {
  gSpatialIndexMinObjects = 0;
  SetScale(0.1);
  gCurrentLineStyle = 1;
  auto square = [](double x, double y) {
    gPointCount = 4;
    gPointX[1] = x, gPointY[1] = y, gPointX[2] = x + 40, gPointY[2] = y;
    gPointX[3] = x + 40, gPointY[3] = y + 5, gPointX[4] = x, gPointY[4] = y + 5;
  };
  EXPECT_TRUE(AddLine(0, 5, 5, 25, 15));
  Stamp();
  square(-5, 5);
  EXPECT_TRUE(AddPolygon(0));
  Stamp();
  auto visited = [](int32_t i) {
    std::vector<int32_t> order;
    EXPECT_TRUE(EntriesNearTarget(-10, -10, 0.1, gDrawingScale, 600, 400, 0, gObjectCount, order));
    return std::binary_search(order.begin(), order.end(), i);
  };
  ASSERT_TRUE(visited(2));
  // 100 pixels above the view, across its width: its strokes may reach in.
  square(-15, -25);
  SetPolygonPoints(2, 4);
  EXPECT_TRUE(visited(2)) << "moved in place";
  square(-15, -25);
  EXPECT_TRUE(AddPolygon(0));
  Stamp();
  EXPECT_TRUE(visited(3)) << "appended";
}

}  // namespace

// With every pen one pixel wide, a full redraw of the off-screen bitmap
// draws an object that lies within one pixel (by the index's box) as that
// pixel in its colour: the picture differs from its painter's only within
// a pixel of such objects (whose painters set a pixel or two beside it, or
// none). Larger objects, lines with end markers and
// construction lines across the view keep their painters.
TEST_F(ViewCullingTest, ObjectsWithinAPixelAreDrawnAsThatPixel) {
  const double upp = 10.0;
  std::mt19937 rng(31);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  struct TTiny {
    double x, y;  // the centre of its box, world units
    bool dot;     // drawn as its pixel
  };
  std::vector<TTiny> tiny;
  // Tiny objects 5 pixels apart over the left half, larger ones on the right.
  for (int row = 0; row < 35; ++row) {
    for (int column = 0; column < 25; ++column) {
      const double x = 50.0 + 50 * column, y = 50.0 + 50 * row;
      const int kind = (row * 25 + column) % 6;
      gCurrentLineStyle = kind == 4 ? -1 : 1;
      gCurrentColour = static_cast<int32_t>(0x100000 * (1 + kind));
      switch (kind) {
        case 0:
        case 1: {
          const double dx = uniform(-4, 4), dy = uniform(-4, 4);
          EXPECT_TRUE(AddLine(gCurrentColour, x - dx, y - dy, x + dx, y + dy));
          break;
        }
        case 2:
          EXPECT_TRUE(AddArc(gCurrentColour, x, y, 3, 2, 0.0f, 360.0f, 0.0f));
          break;
        case 3:
          EXPECT_TRUE(AddArc(gCurrentColour, x, y, 4, 4, 30.0f, 200.0f, 0.0f));
          break;
        case 4:
          gPointCount = 4;
          gPointX[1] = x - 3, gPointY[1] = y - 3, gPointX[2] = x + 3, gPointY[2] = y - 3;
          gPointX[3] = x + 3, gPointY[3] = y + 3, gPointX[4] = x - 3, gPointY[4] = y - 3;
          EXPECT_TRUE(AddPolygon(gCurrentColour));
          break;
        default:
          EXPECT_TRUE(AddText("W", "Arial", x - 2, y + 1, 2.0f, 0, 0, 0, 0, 0, 0, 0, 0, gCurrentColour));
          break;
      }
      Stamp();
      double minX = 0, minY = 0, maxX = 0, maxY = 0;
      ASSERT_TRUE(ObjectWorldBox(gObjectCount, minX, minY, maxX, maxY));
      ASSERT_LE(std::max(maxX - minX, maxY - minY), upp) << "object " << gObjectCount;
      tiny.push_back({(minX + maxX) / 2, (minY + maxY) / 2, true});
    }
  }
  // Kept by their painters: a short line with an arrow, one of a style that
  // draws nothing and a construction line across the view.
  gCurrentLineStyle = 1;
  EXPECT_TRUE(AddLine(0, 1500, 1800, 1503, 1801));
  Stamp();
  SetLineEnds(gObjectCount, 1, 0);
  tiny.push_back({1501.5, 1800.5, false});
  gCurrentLineStyle = 0;
  EXPECT_TRUE(AddLine(0, 1500, 1850, 1503, 1851));
  Stamp();
  tiny.push_back({1501.5, 1850.5, false});
  gCurrentLineStyle = 60;
  EXPECT_TRUE(AddLine(0, 1500, 1900, 1503, 1900));
  Stamp();
  tiny.push_back({1501.5, 1900, false});
  gCurrentLineStyle = 1;
  for (int k = 0; k < 400; ++k) {
    const double x = uniform(1600, 2900), y = uniform(0, 1700);
    EXPECT_TRUE(AddLine(0, x, y, x + uniform(20, 200), y + uniform(-200, 200)));
    Stamp();
    EXPECT_TRUE(AddArc(0x0000C0, x, y, uniform(12, 80), uniform(12, 80), 0.0f, 360.0f, 0.0f));
    Stamp();
  }

  const QImage painted = Draw(INT_MAX, 0, 0, upp);  // no index: every object by its painter
  ASSERT_TRUE(std::all_of(std::begin(gPenPixelWidths), std::end(gPenPixelWidths), [](int32_t w) { return w <= 1; }));
  const QImage dotted = Draw(0, 0, 0, upp);
  auto ink = [](const QImage& image, int x, int y) { return image.pixel(x, y) != QColor(Qt::white).rgb(); };
  // Each tiny object's neighbourhood: its dot alone, or what its painter
  // drew; only the neighbourhoods of the dots may differ.
  std::vector<bool> near(300 * 200, false);
  for (const TTiny& t : tiny) {
    const int cx = static_cast<int>(std::lround(t.x / upp)), cy = static_cast<int>(std::lround(t.y / upp));
    int dottedInk = 0, paintedInk = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
      for (int x = cx - 2; x <= cx + 2; ++x) {
        if (t.dot) near[static_cast<std::size_t>(y * 300 + x)] = true;
        dottedInk += ink(dotted, x, y);
        paintedInk += ink(painted, x, y);
      }
    // Painters draw some of them as nothing at all (arcs, areas and texts
    // this small); their dots show where they are.
    if (t.dot) {
      EXPECT_EQ(dottedInk, 1) << "at " << t.x << ", " << t.y;
      EXPECT_TRUE(ink(dotted, cx, cy)) << "at " << t.x << ", " << t.y;
    } else {
      EXPECT_GE(paintedInk, 1) << "at " << t.x << ", " << t.y;
    }
  }
  EXPECT_TRUE(ink(dotted, 10, 190) && ink(dotted, 290, 190)) << "the construction line runs across the view";
  int differing = 0, farOff = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      if (painted.pixel(x, y) == dotted.pixel(x, y)) continue;
      ++differing;
      farOff += !near[static_cast<std::size_t>(y * 300 + x)];
    }
  EXPECT_EQ(farOff, 0) << "pixels changed away from the objects within a pixel";
  EXPECT_GT(differing, 0) << "the tiny objects were drawn as dots";
}
