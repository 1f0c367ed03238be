// A full redraw shared out among threads in horizontal bands paints the
// picture one thread paints, pixel for pixel, and notes the same objects as
// drawn: objects of every kind crossing the band borders, wide pens,
// line-end markers, dash and glyph patterns, construction lines across the
// view, filled and hatched areas and pictures, groups partly in view and
// objects on hidden layers, texts and flow texts at any angle and
// dimensions of every kind; views with curves, gradients and transparent
// areas are drawn on one thread.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "render/bandthreads.h"

#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/images_store.h"
#include "kernel/texts_store.h"
#include "state/view.h"
#include "view_fixture.h"

namespace {

// How many pixels of two pictures of one size differ.
int DifferingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

struct TView {
  int32_t ox, oy;
  double upp;
};
// The last view shows the drawing in the top quarter of the target's rows,
// where the bands crowd together.
constexpr TView kViews[] = {{0, 0, 3.0}, {100, 150, 1.0}, {250, 300, 0.5}, {-100, 200, 2.0}, {0, 0, 12.0}};

class BandsTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    gSpatialIndexMinObjects = 0;
    gRenderBandMinEntries = 0;
    savedDrawingScale_ = gDrawingScale;
  }
  void TearDown() override {
    gDrawingScale = savedDrawingScale_;
    ViewFixture::TearDown();
  }
  double savedDrawingScale_ = 1.0;

  struct TPicture {
    QImage image;
    std::vector<uint8_t> drawn;  // gDrawnOnScreen of objects 1..n
    int bands = 0;
  };
  // The view at (ox, oy), upp world units per pixel, drawn as the full
  // redraw draws it on `threads` threads: the view's scale is the target's.
  TPicture Draw(int threads, int32_t ox, int32_t oy, double upp, int width = 300, int height = 203) {
    gRenderThreads = threads;
    NewImage(width, height);
    SetScale(upp);
    // Objects are added at the zoom of 1 (their coordinates are taken as
    // world / zoom): the view's zoom holds for the draw only.
    const double zoom = gZoom;
    gZoom = upp;
    gDrawingScale = 100;
    for (int32_t i = 1; i <= gObjectCount; ++i) SetDrawnOnScreen(i, 0);
    gOffscreenCanvas = &canvas();
    DrawObjects(canvas(), 0, gObjectCount, ox, oy, width, height, 0, 0, width, height, upp, 100);
    gOffscreenCanvas = nullptr;
    gZoom = zoom;
    TPicture p{image_.copy(), {}, gRenderBandsUsed};
    for (int32_t i = 1; i <= gObjectCount; ++i) p.drawn.push_back(gDrawnOnScreen[i]);
    return p;
  }

  // Each view drawn on each number of threads is shared out and paints the
  // picture of one thread, noting the same objects as drawn; every n-th
  // object selected (shown in the selection colour, pictures tinted).
  void ExpectSharedOut(int selectEvery, std::initializer_list<TView> views, std::initializer_list<int> threadCounts) {
    for (int32_t i = 1; i <= gObjectCount; i += selectEvery) SetSelected(i, 1);
    gSelectionPresent = 1;
    for (const TView& v : views) {
      const TPicture one = Draw(1, v.ox, v.oy, v.upp);
      for (int threads : threadCounts) {
        const TPicture shared = Draw(threads, v.ox, v.oy, v.upp);
        EXPECT_GT(shared.bands, 1) << threads << " threads, scale " << v.upp;
        EXPECT_TRUE(shared.image == one.image)
            << threads << " threads, view at " << v.ox << ", " << v.oy << " scale " << v.upp << ": "
            << DifferingPixels(shared.image, one.image) << " pixels differ";
        EXPECT_EQ(shared.drawn, one.drawn) << "the same objects are noted as drawn";
      }
    }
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

  // Other kinds, crowded over the same 0..600 x 0..600 so that they cross
  // the band borders: filled and hatched areas (one hatch turned) and arcs
  // and raster images, turned or upright with a mask, which the bands take
  // (a mask blends each pixel once: a band that blended the rows of others
  // would show them more opaque); with `annotations` also
  // texts at angles (some at any angle, a few underlined), a title-block
  // text and dimensions of every sub-kind, some in centimetres, some with
  // the text placed by hand.
  void AddAnnotatedObjects(std::mt19937& rng, int count, bool annotations) {
    auto uniform = [&](double lo, double hi) {
      return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Save(Pattern("Kreuz", 30, {{2.0, 2}, {3.5, 0}}));
    QImage picture(24, 16, QImage::Format_RGB32);
    QImage mask(24, 16, QImage::Format_Grayscale8);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        picture.setPixel(x, y, qRgb(x * 10, y * 15, (x ^ y) * 8));
        mask.scanLine(y)[x] = static_cast<uchar>(x * 11);
      }
    int added = 0;
    for (int k = 0; k < count; ++k) {
      const double x = uniform(0, 600), y = uniform(0, 600);
      gCurrentPen = static_cast<uint8_t>(pick(1, 12));
      gCurrentColour = pick(0, 0xFFFFFF);
      gCurrentLineStyle = 1;
      switch (k % 6) {
        case 0: {
          gCurrentLineStyle = -1;
          gPointCount = 5;
          for (int n = 1; n <= 5; ++n)
            gPointX[n] = x + uniform(-60, 60), gPointY[n] = y + uniform(-60, 60);
          EXPECT_TRUE(AddPolygon(gCurrentColour));
          Stamp();
          if (k % 12 == 0) {
            SetHatchName(gObjectCount, "Kreuz");
            SetHatchAngle(gObjectCount, k % 24 == 0 ? 0.0f : 15.0f);
            SetOutlineFlag(gObjectCount, 1);
            SetFillColour(gObjectCount, pick(0, 0xFFFFFF));
          }
          break;
        }
        case 1:
          gCurrentLineStyle = -1;
          EXPECT_TRUE(AddArc(gCurrentColour, x, y, uniform(5, 50), uniform(5, 50), 0.0f,
                             k % 4 == 1 ? 360.0f : 200.0f, static_cast<float>(uniform(0, 90))));
          Stamp();
          if (k % 4 == 3) SetHatchName(gObjectCount, "Kreuz");
          break;
        case 2: {
          if (!annotations) continue;
          const char* texts[] = {"Grundriss", "Wand 24 cm", "Öffnung", "$MaszStab", "Flur 4,80 m²", "Ägyptisch"};
          const double angle = k % 3 == 0 ? uniform(0, 360) : pick(0, 7) * 45;
          EXPECT_TRUE(AddText(texts[pick(0, 5)], k % 4 == 2 ? "Arial" : "Times New Roman", x, y,
                              static_cast<float>(uniform(2, 14)), 0,
                              static_cast<float>(angle), static_cast<uint8_t>(pick(0, 1)),
                              static_cast<uint8_t>(pick(0, 1)), static_cast<uint8_t>(pick(0, underlineEvery_ - 1) == 1), 0,
                              0, 0, gCurrentColour));
          Stamp();
          break;
        }
        case 3:
        case 4: {
          if (!annotations) continue;
          const uint8_t kind = static_cast<uint8_t>(added % 15);
          CurrentDimensionSettings.TextPosition = static_cast<uint8_t>(k % 3);
          CurrentDimensionSettings.Decimals = added % 5 == 2 ? 6 : 2;  // some in centimetres
          const double dx = uniform(-80, 80), dy = uniform(-80, 80);
          const bool manual = added++ % 4 == 1;  // the text placed by hand
          EXPECT_TRUE(
              AddDimension(kind, gCurrentColour, x, y, x + dx, y + dy, x + dy / 3, y - dx / 3,
                           kind == 10 ? 20 : x + dx + dy / 3, kind == 10 ? 0 : y + dy - dx / 3,
                           manual ? x + uniform(-60, 60) : 0, manual ? y + uniform(-60, 60) : 0));
          Stamp();
          break;
        }
        default: {
          const double a = uniform(0, M_PI), w = uniform(10, 70), h = uniform(10, 50);
          if (k / 6 % 2 == 0) {
            EXPECT_TRUE(AddRasterImage(picture, 1, x, y, x + w, y, x, y + h));
            Stamp();
            SetRasterMask(gObjectCount, &mask);
            break;
          }
          EXPECT_TRUE(AddRasterImage(picture, static_cast<uint8_t>(k % 2), x, y,
                                     x + w * std::cos(a), y - w * std::sin(a), x + h * std::sin(a),
                                     y + h * std::cos(a)));
          Stamp();
          break;
        }
      }
    }
    gCurrentLineStyle = 1;
    CurrentDimensionSettings = TDimensionStyle{};
  }

  // One text in this many is underlined.
  int underlineEvery_ = 10;

  // Flow texts of two styled lines at angles, centred, right aligned, with
  // shadows, a gradient, a white background, raised and lowered letters and
  // underlined and struck-out ones (on two of the turned texts), and one
  // in seven naming a title-block variable.
  void AddFlowTexts(std::mt19937& rng, int count) {
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int k = 0; k < count; ++k) {
      const bool lined = k % 3 != 0 || k % 27 == 0;
      gFlowTextLines[1] = k % 7 == 3 ? "$MaszStab" : "Erdgeschoss";
      gFlowTextStyles[1] = lined ? "01234GGWWww" : "0123GGGWWww";
      gFlowTextLines[2] = "Höhe 2,50 m";
      gFlowTextStyles[2] = lined ? "13579000000" : "13W2w000000";
      const uint8_t gradient = k % 5 == 1 ? 1 : 0;
      const uint8_t shadow = k % 4 == 2 ? static_cast<uint8_t>(1 + k % 8) : 0;
      EXPECT_TRUE(AddFlowText(k % 2 ? "Arial" : "Times New Roman", 2, uniform(0, 600), uniform(0, 600),
                              static_cast<float>(uniform(40, 120)), static_cast<float>(uniform(3, 12)),
                              static_cast<float>(k % 3 == 0 ? uniform(0, 360) : 0), static_cast<uint8_t>(k % 3),
                              0x800000 + k, 0x00FFFF, gradient, shadow, shadow ? 30 : 0, 100));
      Stamp();
    }
  }
};


TEST_F(BandsTest, BandsPaintThePictureOfOneThread) {
  std::mt19937 rng(37);
  AddBandObjects(rng, 2500);
  for (const TView& v : kViews) {
    const TPicture one = Draw(1, v.ox, v.oy, v.upp);
    EXPECT_EQ(one.bands, 1);
    for (int threads : {4, 7}) {
      const TPicture shared = Draw(threads, v.ox, v.oy, v.upp);
      EXPECT_GT(shared.bands, 1) << "the view is shared out";
      EXPECT_LE(shared.bands, threads * kBandsPerThread);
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
  EXPECT_EQ(shared.bands, 8 * kBandsPerThread);
  EXPECT_TRUE(shared.image == one.image);
  EXPECT_EQ(shared.drawn, one.drawn);
}

// Fills, hatches and raster images are shared out too, and paint the
// picture of one thread.
TEST_F(BandsTest, AreasAndPicturesAreSharedOut) {
  std::mt19937 rng(43);
  AddBandObjects(rng, 300);
  AddAnnotatedObjects(rng, 900, false);
  ExpectSharedOut(7, {kViews[0], kViews[1], kViews[4]}, {4, 7});
}

// Kinds whose painters share work values keep the whole view on one thread,
// decided before any work is shared out: the picture, with each of them in
// it, stays the one of one thread.
TEST_F(BandsTest, AViewWithOtherKindsIsDrawnOnOneThread) {
  std::mt19937 rng(38);
  AddBandObjects(rng, 300);
  AddAnnotatedObjects(rng, 300, false);
  const auto addOther = [&](int kind) {
    gCurrentLineStyle = 1;
    switch (kind) {
      case 0:
        EXPECT_TRUE(AddBezier(0xFF, 100, 100, 150, 50, 200, 250, 260, 120));
        break;
      case 1:
        gCurrentLineStyle = -1;
        EXPECT_TRUE(AddArc(0xFF0000, 300, 300, 120, 80, 0.0f, 360.0f, 20.0f));
        SetTransparency(gObjectCount, 128);
        break;
      case 2:
        gPointCount = 4;
        gPointX[1] = 50, gPointY[1] = 50, gPointX[2] = 400, gPointY[2] = 80;
        gPointX[3] = 380, gPointY[3] = 400, gPointX[4] = 60, gPointY[4] = 380;
        EXPECT_TRUE(AddSpline(0xFF00));
        break;
      case 3:
        gCurrentLineStyle = -1;
        gPointCount = 4;
        gPointX[1] = 150, gPointY[1] = 150, gPointX[2] = 450, gPointY[2] = 180;
        gPointX[3] = 420, gPointY[3] = 500, gPointX[4] = 160, gPointY[4] = 480;
        EXPECT_TRUE(AddGradient(2, 0xFF0000, 0x00FF00, 0, 0));
        break;
    }
    Stamp();
    gCurrentLineStyle = 1;
  };
  AddAnnotatedObjects(rng, 180, true);  // texts and dimensions among others
  AddFlowTexts(rng, 6);
  const TView v{0, 0, 2.0};
  Draw(1, 0, 0, 3.0);  // every picture decoded
  EXPECT_GT(Draw(4, v.ox, v.oy, v.upp).bands, 1) << "without them the view is shared out";
  for (int kind = 0; kind < 4; ++kind) {
    addOther(kind);
    const TPicture one = Draw(1, v.ox, v.oy, v.upp);
    ResetBandJobTimes();
    const TPicture shared = Draw(4, v.ox, v.oy, v.upp);
    EXPECT_EQ(shared.bands, 1) << "kind " << kind;
    EXPECT_EQ(BandJobTimes().calls, 0) << "no work shared out, kind " << kind;
    EXPECT_TRUE(shared.image == one.image) << "kind " << kind;
    EXPECT_EQ(shared.drawn, one.drawn);
    SetCreatedStep(gObjectCount, 0);  // the next kind stands alone
  }
}

// A drawing with every kind the bands take: lines, arcs, polygons, groups,
// fills, hatches, pictures, texts at any angle, flow texts with every
// style, shadows and gradients, and dimensions of every kind, some
// selected. Each view is shared out and paints the picture of one thread.
TEST_F(BandsTest, TextsAndDimensionsAreSharedOut) {
  std::mt19937 rng(47);
  AddBandObjects(rng, 300);
  AddAnnotatedObjects(rng, 1500, true);
  AddFlowTexts(rng, 40);
  ExpectSharedOut(11, {kViews[0], kViews[1], kViews[2], kViews[3], kViews[4]}, {3, 8});
}

// Band threads load the flow texts they paint into lines of their own: the
// text tool's buffer, typed into meanwhile, stays as it was.
TEST_F(BandsTest, FlowTextsInBandsLeaveTheTextToolsBufferAlone) {
  std::mt19937 rng(61);
  AddBandObjects(rng, 300);
  AddFlowTexts(rng, 14);
  gFlowTextLines[1] = "Wohnen", gFlowTextStyles[1] = "000000";
  gFlowTextLines[2] = "", gFlowTextStyles[2] = "";
  EXPECT_GT(Draw(8, 0, 0, 3.0).bands, 1);
  EXPECT_EQ(gFlowTextLines[1], "Wohnen");
  EXPECT_EQ(gFlowTextStyles[1], "000000");
  EXPECT_EQ(gFlowTextLines[2], "");
  EXPECT_EQ(gFlowTextStyles[2], "");
}

// The line under a turned text is smoothed by a rasteriser that starts at
// the top of the clip when that cuts it, which changes a few of its pixels
// by one: such a text stays whole in one band.
TEST_F(BandsTest, UnderlinedTurnedTextsKeepThePictureOfOneThread) {
  std::mt19937 rng(47);
  underlineEvery_ = 2;
  AddBandObjects(rng, 300);
  AddAnnotatedObjects(rng, 1500, true);
  for (int32_t i = 1; i <= gObjectCount; i += 11) SetSelected(i, 1);
  gSelectionPresent = 1;
  Draw(1, 0, 0, 3.0);  // the pictures decoded
  const TPicture one = Draw(1, 100, 150, 1.0);
  const TPicture shared = Draw(3, 100, 150, 1.0);
  EXPECT_TRUE(shared.image == one.image) << DifferingPixels(shared.image, one.image) << " pixels differ";
}

// The turned box behind letters on a background (a flow text's background
// style, a dimension's label on white) gets the same pixels whether a band
// border cuts it or not.
TEST_F(BandsTest, TurnedTextsOnABackgroundKeepThePictureOfOneThread) {
  std::mt19937 rng(53);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  AddBandObjects(rng, 300);
  for (int k = 0; k < 300; ++k) {
    gFlowTextLines[1] = "Erdgeschoss", gFlowTextStyles[1] = "GGGGGGGGGGG";
    gFlowTextLines[2] = "Höhe 2,50 m", gFlowTextStyles[2] = "0GGGG000000";
    EXPECT_TRUE(AddFlowText("Arial", 2, uniform(0, 600), uniform(0, 400), 80.0f,
                            static_cast<float>(uniform(6, 16)), static_cast<float>(uniform(0, 360)),
                            0, 0x800000 + k, 0x00C0FF, 0, 0, 0, 100));
    Stamp();
  }
  CurrentDimensionSettings.TextFlags = 16;  // the label on white
  for (int k = 0; k < 300; ++k) {
    const double x = uniform(0, 600), y = uniform(0, 400), dx = uniform(-80, 80),
                 dy = uniform(-80, 80);
    EXPECT_TRUE(AddDimension(1, 0x000080, x, y, x + dx, y + dy, x + dy / 3, y - dx / 3,
                             x + dx + dy / 3, y + dy - dx / 3, 0, 0));
    Stamp();
  }
  CurrentDimensionSettings = TDimensionStyle{};
  const TPicture one = Draw(1, 0, 0, 1.0, 600, 400);
  for (int threads : {3, 5, 7}) {
    const TPicture shared = Draw(threads, 0, 0, 1.0, 600, 400);
    EXPECT_GT(shared.bands, 1);
    EXPECT_TRUE(shared.image == one.image)
        << threads << " threads: " << DifferingPixels(shared.image, one.image) << " pixels differ";
  }
}

// A turned text reaches the bands its painter paints on: the box its
// letters were measured in for picking may fall short of the letters drawn
// at the view's scale, and a band would lose the text's far end.
TEST_F(BandsTest, TurnedTextsKeepTheirFarEnds) {
  AddSmallTurnedTexts();
  const TPicture one = Draw(1, 0, 0, 0.1);
  for (int threads : {3, 8}) {
    const TPicture shared = Draw(threads, 0, 0, 0.1);
    EXPECT_GT(shared.bands, 1);
    EXPECT_TRUE(shared.image == one.image)
        << threads << " threads: " << DifferingPixels(shared.image, one.image) << " pixels differ";
  }
}

// Entries that are not painted (deleted objects, undo copies) add no work
// to the bands and keep no border: deleted turned, underlined texts over
// every row leave the lines' view shared out as before.
TEST_F(BandsTest, EntriesNotPaintedKeepNoBorder) {
  std::mt19937 rng(83);
  AddBandObjects(rng, 300);
  ASSERT_EQ(Draw(4, 0, 0, 2.0).bands, 4 * kBandsPerThread);
  for (int k = 0; k < 40; ++k) {
    ASSERT_TRUE(
        AddText("Unterzug", "Arial", 10 * k, 10 * k, 30, 0, 45, 0, 0, 1, 0, 0, 0, 0x000080));
    Stamp();
    SetCreatedStep(gObjectCount, 0);
  }
  EXPECT_EQ(Draw(4, 0, 0, 2.0).bands, 4 * kBandsPerThread);
}

// Two threads share out a view whose time goes mostly to texts and
// dimensions as well as one of lines, and paint the picture of one.
TEST_F(BandsTest, TwoThreadsShareOutTextsAndDimensions) {
  std::mt19937 rng(59);
  AddBandObjects(rng, 300);
  EXPECT_EQ(Draw(2, 0, 0, 2.0).bands, 2 * kBandsPerThread);
  AddAnnotatedObjects(rng, 1200, true);
  AddFlowTexts(rng, 30);
  ExpectSharedOut(5, {kViews[0], kViews[2], kViews[4]}, {2});
}

// Printing, selected-only draws and small views stay on one thread.
TEST_F(BandsTest, OnlyLargeFullRedrawsOfTheScreenAreSharedOut) {
  std::mt19937 rng(39);
  AddBandObjects(rng, 300);
  EXPECT_EQ(Draw(4, 0, 0, 2.0).bands, 4 * kBandsPerThread);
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
