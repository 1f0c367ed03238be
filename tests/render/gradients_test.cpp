// HLS conversion and the seven gradient painters, opaque and transparent,
// checked on the pixels of a QImage.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kernel/objectstore.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/gradients.h"
#include "render/hls.h"
#include "render_fixture.h"
#include "tests/support/pixel_digest.h"

namespace {

using pixeldigest::Digest;

TEST(Hls, ConversionsGiveTheFixedValues) {
  struct Case {
    uint8_t r, g, b;
    uint16_t h;
    uint8_t l, s;
  };
  for (const Case& c : {Case{255, 0, 0, 120, 128, 255}, Case{0, 0, 255, 0, 128, 255}, Case{0, 255, 0, 240, 128, 255},
                        Case{255, 255, 0, 180, 128, 255}, Case{0, 255, 255, 300, 128, 255},
                        Case{255, 0, 255, 60, 128, 255}, Case{0, 1, 255, 360, 128, 255},
                        Case{128, 128, 128, 0, 128, 0}, Case{255, 255, 255, 0, 255, 0}, Case{0, 0, 0, 0, 0, 0},
                        Case{200, 100, 50, 140, 125, 153}}) {
    uint16_t h = 0;
    uint8_t l = 0, s = 0;
    RgbToHls(c.r, c.g, c.b, h, l, s);
    EXPECT_EQ(std::make_tuple(h, l, s), std::make_tuple(c.h, c.l, c.s)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  auto back = [](uint16_t h, uint8_t l, uint8_t s) {
    uint8_t r = 0, g = 0, b = 0;
    HlsToRgb(h, l, s, r, g, b);
    return std::make_tuple(int(r), int(g), int(b));
  };
  EXPECT_EQ(back(120, 128, 255), std::make_tuple(255, 1, 1));
  EXPECT_EQ(back(0, 128, 0), std::make_tuple(128, 128, 128));
  EXPECT_EQ(back(0, 255, 0), std::make_tuple(255, 255, 255));
  EXPECT_EQ(back(0, 0, 0), std::make_tuple(0, 0, 0));
  EXPECT_EQ(back(140, 125, 153), std::make_tuple(200, 100, 50));
}

TEST(Hls, ChannelValuesAreTheChannelsOfTheConversionAtEveryHue) {
  // Every lightness and saturation, every hue 0..360 and beyond it as far
  // as green (hue + 240) reaches.
  int64_t differ = 0;
  std::string first;
  for (int l = 0; l < 256; ++l)
    for (int s = 0; s < 256; ++s) {
      uint8_t values[kHlsChannelValues];
      HlsChannelValues(static_cast<uint8_t>(l), static_cast<uint8_t>(s), values);
      for (int h = 0; h <= 360; ++h) {
        uint8_t r = 0, g = 0, b = 0;
        HlsToRgb(static_cast<uint16_t>(h), static_cast<uint8_t>(l), static_cast<uint8_t>(s), r, g, b);
        const bool same = r == values[HlsChannelIndex(h)] && g == values[HlsChannelIndex(h + 240)] &&
                          b == values[HlsChannelIndex(h + 120)];
        if (!same && differ++ == 0)
          first = std::to_string(h) + " " + std::to_string(l) + " " + std::to_string(s);
      }
    }
  EXPECT_EQ(differ, 0) << "first at hue, lightness, saturation " << first;
}

class GradientTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    NewImage(200, 200);
    gRenderTargetWidth = gRenderTargetHeight = 200;  // the area painter clips to the target
    gGradientHls = gGradientCounterClockwise = 0;
  }
  void TearDown() override {
    gGradientHls = gGradientCounterClockwise = 0;
    RenderFixture::TearDown();
  }
  static int Points(std::initializer_list<std::pair<double, double>> pts) {
    int n = 0;
    for (auto [x, y] : pts) {
      ++n;
      gPointX[n] = x;
      gPointY[n] = y;
    }
    return n;
  }
  QColor At(int x, int y) const { return image_.pixelColor(x, y); }
  // Loads the points of a gradient of the type into the buffer; returns (count, second count).
  static std::pair<int, int> Layout(int type) {
    switch (type) {
      case 1: return {Points({{10, 10}, {110, 10}, {110, 110}}), 0};
      case 2:
        return {Points({{10, 10}, {110, 10}, {110, 110}, {10, 110}, {50, 50}, {70, 50}, {70, 70}, {50, 70}}), 0};
      case 3:
      case 4:
      case 5: return {Points({{10, 10}, {110, 10}, {110, 110}, {10, 110}, {60, 60}}), 0};
      case 6: {
        int n = 0;
        for (int ring = 0; ring < 2; ++ring)
          for (int k = 0; k < 36; ++k) {
            const double a = k * 10 * M_PI / 180, r = ring == 0 ? 50 : 10;
            ++n;
            gPointX[n] = 60 + r * std::cos(a);
            gPointY[n] = 60 + r * std::sin(a);
          }
        return {n, 0};
      }
      default:
        return {Points({{10, 10}, {110, 10}, {110, 110}, {10, 110}, {55, 55}, {65, 55}, {65, 65}, {55, 65}, {0, 0}}),
                4};
    }
  }
};

TEST_F(GradientTest, LinearStripCountFollowsColoursAndDistance) {
  struct Case {
    double length;
    int32_t c1, c2;
    int strips;
  };
  for (const Case& c : {Case{100, 0x000000, 0xFFFFFF, 100}, Case{10, 0x000000, 0xFFFFFF, 10},
                        Case{100, 0x808080, 0x808080, 2}, Case{0, 0x000000, 0xFFFFFF, 2}}) {
    Points({{10, 10}, {10 + c.length, 10}, {10 + c.length, 50}});
    DrawLinearGradient(canvas(), 3, c.c1, c.c2);
    EXPECT_EQ(gGradientStepsPainted, c.strips) << c.length;
  }
  // Black to white over 100 px: strip i is grey i*255/100 rounded.
  image_.fill(Qt::white);
  Points({{10, 10}, {110, 10}, {110, 50}});
  DrawLinearGradient(canvas(), 3, 0x000000, 0xFFFFFF);
  EXPECT_EQ(At(10, 30), QColor(0, 0, 0));
  EXPECT_EQ(At(60, 30).red(), platform::Round(50 * 2.55f));
  EXPECT_LT(At(109, 30).red(), 255);
}

TEST_F(GradientTest, HlsHueRunsEitherWayRoundTheCircle) {
  gGradientHls = 1;
  Points({{0, 10}, {120, 10}, {120, 50}});
  DrawLinearGradient(canvas(), 3, 0x0000FF, 0xFF0000);  // red (120) to blue (0)
  // Halfway the hue is 60: magenta (lightness 128 gives 1 in the low channel).
  EXPECT_EQ(At(60, 30), QColor(255, 1, 255));
  gGradientCounterClockwise = 1;
  DrawLinearGradient(canvas(), 3, 0x0000FF, 0xFF0000);
  // Upwards 120 -> 360: halfway is 240, green.
  EXPECT_EQ(At(60, 30), QColor(1, 255, 1));
}

TEST_F(GradientTest, CentreGradientBoxStartsFromTheFirstPoint) {
  // An outline far from the origin spanning 20 px paints 20 steps, not 255.
  Points({{150, 150}, {170, 150}, {170, 170}, {150, 170}, {160, 160}});
  DrawCentreGradient(canvas(), 5, 0x000000, 0xFFFFFF);
  EXPECT_EQ(gGradientStepsPainted, 20);
  Points({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {500, 500}});
  DrawCentreGradient(canvas(), 5, 0x000000, 0xFFFFFF);
  EXPECT_EQ(gGradientStepsPainted, 255);
}

TEST_F(GradientTest, MorphEndsExactlyOnOutlineBInTheEndColour) {
  NewImage(1200, 100);
  Points({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {1010, 10}, {1020, 10}, {1020, 20}, {1010, 20}, {0, 0}});
  DrawMorphGradient(canvas(), 9, 4, 0x000000, 0x0000FF);
  EXPECT_EQ(gGradientStepsPainted, 513);
  EXPECT_EQ(At(1015, 15), QColor(255, 0, 0));
  EXPECT_EQ(At(1020, 20), QColor(255, 0, 0));  // the corner of outline B
  EXPECT_LE(At(10, 15).red(), 1);  // the edge of outline A keeps the first colours
}

TEST_F(GradientTest, EveryTypeOpaqueAndTransparent) {
  for (int type = 1; type <= 7; ++type) {
    for (uint8_t alpha : {uint8_t(0), uint8_t(255), uint8_t(128)}) {
      image_.fill(Qt::white);
      const auto [n, second] = Layout(type);
      if (alpha == 0) DrawGradientOfType(canvas(), static_cast<uint8_t>(type), n, second, 0x000000, 0x0000FF);
      else DrawGradientArea(canvas(), static_cast<uint8_t>(type), n, second, 0x000000, 0x0000FF, alpha);
      // Start colour at the outer edge, towards red inside, nothing outside.
      const QPoint edge = type == 1 ? QPoint(11, 60) : QPoint(12, 60);
      const QPoint inner = type == 1 ? QPoint(108, 60) : type == 6 ? QPoint(60, 71) : QPoint(60, 60);
      const QColor e = At(edge.x(), edge.y()), in = At(inner.x(), inner.y());
      SCOPED_TRACE(testing::Message() << "type " << type << " alpha " << int(alpha));
      EXPECT_EQ(At(150, 150), QColor(Qt::white));
      if (alpha == 128) {
        // Half of black over white: (0*128 + 255*127)/256.
        EXPECT_EQ(e.green(), 127);
        EXPECT_EQ(e.blue(), 127);
        EXPECT_LT(e.red(), 150);
        EXPECT_GT(in.red(), e.red());
      } else {
        EXPECT_LT(e.red(), 40);
        EXPECT_EQ(e.green(), 0);
        EXPECT_EQ(e.blue(), 0);
        EXPECT_GT(in.red(), 150);
        EXPECT_EQ(in.green(), 0);
        EXPECT_EQ(in.blue(), 0);
      }
    }
  }
}

TEST_F(GradientTest, StepsWrittenStraightIntoTheImageGiveTheExpectedPixels) {
  // Each step's fill and frame go straight into a 32-bit image: every type,
  // in RGB and in HLS, gives the picture pinned by its digest (taken when
  // each matched the pixels of the steps painted through the painter).
  const uint64_t digests[7][2] = {
      {0xbb2f06abd3471eff, 0xf83fc57e773663f9}, {0x871f5a0b840820b5, 0x80a2fa30784ad081},
      {0x2ba12a290cd99272, 0xc8d82f90748cf641}, {0x0049a50151fa43a3, 0xcf758bebcbb8a8c2},
      {0x2ba12a290cd99272, 0xc8d82f90748cf641}, {0x1396418d293b2f8c, 0x98ed68bea8fd9cd3},
      {0x776066f1f3eb8a14, 0x79ae855a046e3557}};
  for (int type = 1; type <= 7; ++type) {
    for (const uint8_t hls : {uint8_t(0), uint8_t(1)}) {
      QImage img(200, 200, QImage::Format_RGB32);
      img.fill(Qt::white);
      {
        platform::Canvas c(img);
        gGradientHls = hls;
        const auto [n, second] = Layout(type);
        DrawGradientOfType(c, static_cast<uint8_t>(type), n, second, 0x2050F0, 0x30A010);
      }
      SCOPED_TRACE(testing::Message() << "type " << type << " hls " << int(hls));
      EXPECT_NE(img.pixelColor(60, 60), QColor(Qt::white));
      EXPECT_EQ(Digest(img), digests[type - 1][hls]) << std::hex << Digest(img);
    }
  }
}

TEST_F(GradientTest, StepsHeldBackAndScannedByRowsGiveThePixelsOfEveryStepInTurn) {
  // The spline-centre gradient paints each step only where the next one does
  // not fill over it, and every type's steps are scanned row by row straight
  // into the image. Each fixture's pictures in RGB, HLS and HLS the other way
  // round, opaque and transparent, give the digest expected of them (taken
  // when they matched every step painted in turn, straight into the image and
  // through the painter, pixel for pixel): outlines inside the image, partly
  // outside it on each side, concave and many-pointed; every type.
  using Outline = std::vector<std::pair<double, double>>;
  struct Fixture {
    int type;
    Outline points;
    int second;
  };
  std::vector<Fixture> fixtures;
  const std::vector<Outline> centred = {
      {{10, 10}, {110, 10}, {110, 110}, {10, 110}, {60, 60}},
      {{-40, 20}, {90, -30}, {150, 60}, {40, 170}, {30, 60}},        // over the left, top and bottom
      {{150, 150}, {260, 140}, {230, 260}, {140, 230}, {199, 199}},  // mostly outside, right and below
      {{5, 120}, {70, 5}, {195, 60}, {120, 120}, {195, 190}, {60, 150}, {90, 110}},  // concave
  };
  Outline ring;
  for (int k = 0; k < 40; ++k)
    ring.push_back({100 + 70 * std::cos(k * M_PI / 20) * (k % 2 ? 1 : 0.85), 100 + 60 * std::sin(k * M_PI / 20)});
  ring.push_back({100, 100});
  for (const int type : {4, 3, 5}) {
    for (const Outline& o : centred) fixtures.push_back({type, o, 0});
    fixtures.push_back({type, ring, 0});
  }
  for (int type = 1; type <= 7; ++type) {
    const auto [n, second] = Layout(type);
    Outline shifted;  // partly outside on the left and below
    for (int i = 1; i <= n; ++i) shifted.push_back({gPointX[i] - 45, gPointY[i] + 110});
    fixtures.push_back({type, shifted, second});
  }
  const uint64_t digests[] = {
      // fixture by fixture, in the order built above
      0x98b17f4697098095, 0x8de1b2044ef7e23d, 0x8aae14f35bc4e387, 0xe7a6711bfe1368fa,
      0x9dace92fc1fcfc6e, 0x51a28e5ca6915096, 0x84b6d3ea667360d0, 0x9bd6873a3db39f1b,
      0x1cf1079a1c1c74b8, 0x9f6db18930abf18b, 0x51a28e5ca6915096, 0x84b6d3ea667360d0,
      0x9bd6873a3db39f1b, 0x1cf1079a1c1c74b8, 0x9f6db18930abf18b, 0xa997e97853bd9f45,
      0x3f83ca7ea8d0ab3e, 0xba66b3d2976ca918, 0x9ff159349b56b590, 0xba66b3d2976ca918,
      0xf3b15523638c5e9f, 0x498e5195274ceb55,
  };
  ASSERT_EQ(std::size(digests), fixtures.size());
  const QRgb background = qRgb(30, 200, 90);
  for (size_t f = 0; f < fixtures.size(); ++f) {
    const Fixture& fixture = fixtures[f];
    uint64_t digest = pixeldigest::kStart;
    for (const int hls : {0, 1, 2}) {
      for (const uint8_t alpha : {uint8_t(0), uint8_t(160)}) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(background);
        {
          platform::Canvas c(img);
          gGradientHls = hls != 0;
          gGradientCounterClockwise = hls == 2;
          int n = 0;
          for (auto [x, y] : fixture.points) ++n, gPointX[n] = x, gPointY[n] = y;
          const auto type = static_cast<uint8_t>(fixture.type);
          if (alpha == 0)
            DrawGradientOfType(c, type, n, fixture.second, 0x2050F0, 0x30A010);
          else
            DrawGradientArea(c, type, n, fixture.second, 0x2050F0, 0x30A010, alpha);
        }
        int painted = 0;
        for (int y = 0; y < 200; ++y)
          for (int x = 0; x < 200; ++x) painted += img.pixel(x, y) != background;
        EXPECT_GT(painted, 500) << "fixture " << f << " hls " << hls << " alpha " << int(alpha);
        digest = Digest(img, digest);
      }
    }
    EXPECT_EQ(digest, digests[f]) << "fixture " << f << " type " << fixture.type << std::hex << " "
                                  << digest;
  }
}

TEST_F(GradientTest, TransparentMixKeepsWhiteAndDividesBy256) {
  // A white-to-white gradient paints only white: the target stays as it was.
  image_.fill(QColor(0, 0, 255));
  Points({{10, 10}, {60, 10}, {60, 40}});
  DrawGradientArea(canvas(), 1, 3, 0, 0xFFFFFF, 0xFFFFFF, 255);
  EXPECT_EQ(At(30, 20), QColor(0, 0, 255));
  // Alpha 255 over white with a blend pixel of 254: 254*255/256 rounds to 253.
  image_.fill(Qt::white);
  Points({{10, 10}, {60, 10}, {60, 40}});
  DrawGradientArea(canvas(), 1, 3, 0, 0xFEFEFE, 0xFEFEFE, 255);
  EXPECT_EQ(At(30, 20), QColor(253, 253, 253));
  // The corner pixel of the painted area is mixed, nothing beyond it.
  image_.fill(Qt::white);
  Points({{10, 10}, {60, 10}, {60, 40}});
  DrawGradientArea(canvas(), 1, 3, 0, 0x000000, 0x000000, 255);
  EXPECT_EQ(At(59, 39), QColor(0, 0, 0));
  EXPECT_EQ(At(61, 41), QColor(Qt::white));
}

}  // namespace
