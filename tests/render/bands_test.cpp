// A full redraw shared out among threads in horizontal bands paints the
// picture one thread paints, pixel for pixel, and notes the same objects as
// drawn: objects of every kind crossing the band borders, wide pens,
// line-end markers, dash and glyph patterns, construction lines across the
// view, groups partly in view and objects on hidden layers.
#include <gtest/gtest.h>

#include <random>

#include "render/bandthreads.h"

#include "kernel/texts_store.h"
#include "view_fixture.h"

namespace {

class BandsTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    gSpatialIndexMinObjects = 0;
    gRenderBandMinEntries = 0;
  }

  struct TPicture {
    QImage image;
    std::vector<uint8_t> drawn;  // gDrawnOnScreen of objects 1..n
    int bands = 0;
  };
  // The view at (ox, oy), upp world units per pixel, drawn as the full
  // redraw draws it on `threads` threads.
  TPicture Draw(int threads, int32_t ox, int32_t oy, double upp, int width = 300, int height = 203) {
    gRenderThreads = threads;
    NewImage(width, height);
    SetScale(upp);
    for (int32_t i = 1; i <= gObjectCount; ++i) SetDrawnOnScreen(i, 0);
    gOffscreenCanvas = &canvas();
    DrawObjects(canvas(), 0, gObjectCount, ox, oy, width, height, 0, 0, width, height, upp, 100);
    gOffscreenCanvas = nullptr;
    TPicture p{image_.copy(), {}, gRenderBandsUsed};
    for (int32_t i = 1; i <= gObjectCount; ++i) p.drawn.push_back(gDrawnOnScreen[i]);
    return p;
  }

  // Objects that the bands take: lines of every pattern class with wide pens
  // and markers, outlined arcs and polygons, groups, and objects on a layer
  // that is not shown. Millimetres over 0..600 x 0..600.
  void AddBandObjects(std::mt19937& rng, int count) {
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int k = 0; k < count; ++k) {
      const double x = uniform(0, 600), y = uniform(0, 600);
      gCurrentPen = static_cast<uint8_t>(pick(1, 24));
      gCurrentColour = pick(0, 0xFFFFFF);
      gCurrentLayer = static_cast<uint8_t>(k % 17 == 0 ? 2 : 1);  // layer 2 is not shown
      switch (k % 5) {
        case 0:
        case 1: {
          const int styles[] = {1, 2, 5, 9, 12, 20, 52, 60, 65, 71, 95, 0, 40};
          gCurrentLineStyle = static_cast<int16_t>(styles[pick(0, 12)]);
          EXPECT_TRUE(AddLine(gCurrentColour, x, y, x + uniform(-80, 80), y + uniform(-80, 80)));
          Stamp();
          SetLineEnds(gObjectCount, static_cast<uint8_t>(pick(0, 147)), static_cast<uint8_t>(pick(0, 19)));
          break;
        }
        case 2: {
          const int styles[] = {1, 3, 12, 55, 72};
          gCurrentLineStyle = static_cast<int16_t>(styles[pick(0, 4)]);
          EXPECT_TRUE(AddArc(gCurrentColour, x, y, uniform(2, 60), uniform(2, 60), static_cast<float>(uniform(0, 90)),
                             static_cast<float>(uniform(100, 360)), static_cast<float>(uniform(0, 90))));
          Stamp();
          break;
        }
        case 3: {
          const int styles[] = {0, 1, 3, 14, 74};
          gCurrentLineStyle = static_cast<int16_t>(styles[pick(0, 4)]);
          gPointCount = 5;
          for (int n = 1; n <= 5; ++n) gPointX[n] = x + uniform(-50, 50), gPointY[n] = y + uniform(-50, 50);
          EXPECT_TRUE(AddPolygon(gCurrentColour));
          Stamp();
          break;
        }
        default:
          gCurrentLineStyle = 1;
          gSelectionMinX = x, gSelectionMinY = y, gSelectionMaxX = x + 40, gSelectionMaxY = y + 40;
          EXPECT_TRUE(AddGroupBegin());
          Stamp();
          EXPECT_TRUE(AddLine(gCurrentColour, x, y, x + 40, y + 40));
          Stamp();
          EXPECT_TRUE(AddGroupEnd());
          Stamp();
          break;
      }
    }
    gCurrentLineStyle = 1;
    gCurrentLayer = 1;
  }
};

struct TView {
  int32_t ox, oy;
  double upp;
};
// The last view shows the drawing in the top quarter of the target's rows,
// where the bands crowd together.
constexpr TView kViews[] = {{0, 0, 3.0}, {100, 150, 1.0}, {250, 300, 0.5}, {-100, 200, 2.0}, {0, 0, 12.0}};

TEST_F(BandsTest, BandsPaintThePictureOfOneThread) {
  std::mt19937 rng(37);
  AddBandObjects(rng, 2500);
  for (const TView& v : kViews) {
    const TPicture one = Draw(1, v.ox, v.oy, v.upp);
    EXPECT_EQ(one.bands, 1);
    for (int threads : {4, 7}) {
      const TPicture shared = Draw(threads, v.ox, v.oy, v.upp);
      EXPECT_GT(shared.bands, 1) << "the view is shared out";
      EXPECT_LE(shared.bands, threads);
      EXPECT_TRUE(shared.image == one.image)
          << threads << " threads, view at " << v.ox << ", " << v.oy << " scale " << v.upp;
      EXPECT_EQ(shared.drawn, one.drawn) << "the same objects are noted as drawn";
    }
    EXPECT_GT(InkCount(), 500) << "the view shows something";
  }
}

// A large drawing, the whole of it in view: eight threads paint exactly the
// picture of one.
TEST_F(BandsTest, AHundredThousandObjectsOnEightThreadsPaintThePictureOfOne) {
  std::mt19937 rng(41);
  AddBandObjects(rng, 100000);
  const TPicture one = Draw(1, -20, -20, 1.4, 640, 460);
  const TPicture shared = Draw(8, -20, -20, 1.4, 640, 460);
  EXPECT_EQ(one.bands, 1);
  EXPECT_EQ(shared.bands, 8);
  EXPECT_TRUE(shared.image == one.image);
  EXPECT_EQ(shared.drawn, one.drawn);
}

// Kinds whose painters share caches or settings keep the whole view on one
// thread: the picture stays the one of one thread.
TEST_F(BandsTest, AViewWithOtherKindsIsDrawnOnOneThread) {
  std::mt19937 rng(38);
  AddBandObjects(rng, 600);
  const auto addOther = [](int kind) {
    switch (kind) {
      case 0:
        gCurrentLineStyle = 1;
        EXPECT_TRUE(AddBezier(0xFF, 100, 100, 150, 50, 200, 250, 260, 120));
        break;
      case 1:
        gCurrentLineStyle = -1;
        gPointCount = 4;
        gPointX[1] = 50, gPointY[1] = 50, gPointX[2] = 400, gPointY[2] = 80;
        gPointX[3] = 380, gPointY[3] = 400, gPointX[4] = 60, gPointY[4] = 380;
        EXPECT_TRUE(AddPolygon(0xFF00));
        break;
      case 2:
        gCurrentLineStyle = -1;
        EXPECT_TRUE(AddArc(0xFF0000, 300, 300, 120, 80, 0.0f, 360.0f, 20.0f));
        SetTransparency(gObjectCount, 128);
        break;
      default:
        EXPECT_TRUE(AddText("Grundriss", "Arial", 150, 120, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0x0000FF));
        break;
    }
    Stamp();
    gCurrentLineStyle = 1;
  };
  for (int kind = 0; kind < 4; ++kind) {
    addOther(kind);
    const TView v{0, 0, 2.0};
    const TPicture one = Draw(1, v.ox, v.oy, v.upp);
    const TPicture shared = Draw(4, v.ox, v.oy, v.upp);
    EXPECT_EQ(shared.bands, 1) << "kind " << kind;
    EXPECT_TRUE(shared.image == one.image) << "kind " << kind;
    EXPECT_EQ(shared.drawn, one.drawn);
  }
}

// Printing, selected-only draws and small views stay on one thread.
TEST_F(BandsTest, OnlyLargeFullRedrawsOfTheScreenAreSharedOut) {
  std::mt19937 rng(39);
  AddBandObjects(rng, 300);
  EXPECT_EQ(Draw(4, 0, 0, 2.0).bands, 4);
  gRenderBandMinEntries = gObjectCount + 1;
  EXPECT_EQ(Draw(4, 0, 0, 2.0).bands, 1) << "too few entries in view";
  gRenderBandMinEntries = 0;
  gDrawSelectedOnly = 1;
  EXPECT_EQ(Draw(4, 0, 0, 2.0).bands, 1);
  gDrawSelectedOnly = 0;
  gPrinting = 1;
  EXPECT_EQ(Draw(4, 0, 0, 2.0).bands, 1);
  gPrinting = 0;
  // Another target than the off-screen bitmap.
  gRenderThreads = 4;
  NewImage(300, 200);
  DrawObjects(canvas(), 0, gObjectCount, 0, 0, 300, 200, 0, 0, 300, 200, 2.0, 100);
  EXPECT_EQ(gRenderBandsUsed, 1);
}

// The rows are cut where the objects are: each band holds about the same
// number of objects, those crossing a border counted in both bands.
TEST(BandCutTest, BandsHoldTheObjectsEvenly) {
  struct TObjects {
    int top, bottom, count;  // `count` objects on rows top..bottom
  };
  struct TCase {
    const char* what;
    int height, bands;
    std::vector<TObjects> objects;
    std::vector<int> tops;
  };
  auto each = [](int rows, int span, int count) {
    std::vector<TObjects> list;
    for (int r = 0; r + span <= rows; ++r) list.push_back({r, r + span - 1, count});
    return list;
  };
  std::vector<TObjects> acrossAndEven = each(6, 1, 2);
  acrossAndEven.push_back({0, 5, 1});
  const TCase cases[] = {
      {"even rows", 8, 4, each(8, 1, 8), {0, 2, 4, 6, 8}},
      {"two full rows, then nothing: no band gains from a third", 10, 4, {{0, 0, 100}, {1, 1, 100}}, {0, 1, 10}},
      {"an object across all rows counts in every band", 6, 3, acrossAndEven, {0, 2, 4, 6}},
      {"objects on two rows each", 9, 2, each(9, 2, 1), {0, 5, 9}},
      {"no objects", 5, 4, {}, {0, 5}},
      {"more bands than rows", 3, 8, each(3, 1, 5), {0, 1, 2, 3}},
  };
  for (const TCase& c : cases) {
    std::vector<int64_t> topsBefore(static_cast<std::size_t>(c.height) + 1, 0), bottomsBefore = topsBefore;
    for (const TObjects& o : c.objects)
      for (int r = 0; r < c.height; ++r) {
        if (o.top < r + 1) topsBefore[static_cast<std::size_t>(r) + 1] += o.count;
        if (o.bottom < r + 1) bottomsBefore[static_cast<std::size_t>(r) + 1] += o.count;
      }
    EXPECT_EQ(CutRowsIntoBands(topsBefore, bottomsBefore, c.bands), c.tops) << c.what;
  }
}

}  // namespace
