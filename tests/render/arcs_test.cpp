// Arcs, circles and ellipses: chord steps, outlines of filled arcs, pixel
// tests of the painter on real images, and arcs printed on the PDF writer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>

#include "hatch_fixture.h"
#include "kernel/geometry.h"
#include "platform/numbers.h"
#include "platform/pdfdevice.h"
#include "render/arcs.h"
#include "support/pdf_pages.h"

namespace {

class ArcTest : public HatchFixture {
 protected:
  void SetUp() override {
    HatchFixture::SetUp();
    NewImage(200, 100);
    gRenderTargetWidth = 200;
    gRenderTargetHeight = 100;
  }
  void Arc(int pen, double cx, double cy, double r1, double r2, float start, float end, float rotation,
           int style, const std::string& hatch = "") {
    DrawArcObject(canvas(), pen, cx, cy, r1, r2, start, end, rotation, style, 0, hatch, 0, 0, 0);
  }
  // Whether some pixel within one pixel of (x, y) carries ink.
  bool InkNear(double x, double y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
        if (px >= 0 && py >= 0 && px < image_.width() && py < image_.height() && Ink(px, py)) return true;
      }
    return false;
  }
};

double C(double r1, double r2) { return std::numbers::pi * (r1 + r2); }

}  // namespace

TEST(ArcSteps, ChordsAreSizedInPixels) {
  // Radius 1: the solid step 360 / (6.28 / 3) = 172 degrees is clamped to 20: 18 chords.
  EXPECT_EQ(ArcStep(TArcPath::Solid, C(1, 1), 0, 0), 20.0);
  EXPECT_EQ(ArcChordAngles(0, 360, ArcStep(TArcPath::Solid, C(1, 1), 0, 0)).size(), 18u);
  // Radius 100: about 1.72 degrees for lines, 0.57 clamped to 1 for fills.
  EXPECT_NEAR(ArcStep(TArcPath::Solid, C(100, 100), 0, 0), 1.7189, 1e-4);
  EXPECT_EQ(ArcStep(TArcPath::Fill, C(100, 100), 0, 0), 1.0);
  EXPECT_EQ(ArcStep(TArcPath::Solid, 0.5, 0, 0), 20.0);
  EXPECT_EQ(ArcStep(TArcPath::Dash, C(1000, 1000), 0.001, 0), 0.01);
  EXPECT_NEAR(ArcStep(TArcPath::Glyph, C(100, 100), 0, 4), 360.0 / ((C(100, 100) / 4) * 0.5), 1e-12);
  // An arc of less than a degree is one straight chord.
  const std::vector<double>& one = ArcChordAngles(10, 10.8f, 20);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FLOAT_EQ(static_cast<float>(one[0]), 10.8f);
}

TEST_F(ArcTest, OutlinesOfFilledArcs) {
  // A quarter pie starts and ends at the centre.
  int n = ArcOutlineToPointBuffer(100, 80, 60, 60, 0, 90, 0);
  EXPECT_EQ(gPointX[1], 100);
  EXPECT_EQ(gPointY[1], 80);
  EXPECT_EQ(gPointX[n], 100);
  EXPECT_EQ(gPointY[n], 80);
  EXPECT_NEAR(gPointX[2], 160, 1e-9);  // the start point on the rotated x axis
  EXPECT_NEAR(gPointY[n - 1], 20, 1e-9);  // the end point straight up (y grows downwards)
  // A full ellipse has no centre: its last point repeats its first.
  n = ArcOutlineToPointBuffer(100, 50, 40, 20, 0, 360, 30);
  EXPECT_EQ(gPointX[n], gPointX[1]);
  EXPECT_EQ(gPointY[n], gPointY[1]);
  for (int k = 1; k <= n; ++k) EXPECT_GT(std::hypot(gPointX[k] - 100, gPointY[k] - 50), 19.0);
}

TEST_F(ArcTest, PlainCircleUsesTheEllipsePrimitiveRotatedItBecomesAPolygon) {
  TArcPlainFill f = PlainArcFill(100, 50, 30, 30, 0, 360, 0);
  EXPECT_TRUE(f.ellipse);
  EXPECT_EQ(f.left, 70);
  EXPECT_EQ(f.top, 20);
  EXPECT_EQ(f.right, 130);
  EXPECT_EQ(f.bottom, 80);
  f = PlainArcFill(100, 50, 30, 30, 0, 360, 10);
  EXPECT_FALSE(f.ellipse);
  ASSERT_GT(f.polygon.size(), 18u);
  for (const platform::Point& p : f.polygon) EXPECT_FALSE(p.x == 100 && p.y == 50);
  // A pie closes at the centre.
  f = PlainArcFill(100, 50, 30, 30, 0, 90, 0);
  EXPECT_FALSE(f.ellipse);
  EXPECT_EQ(f.polygon.front().x, 100);
  EXPECT_EQ(f.polygon.back().y, 50);
  // Painted: the disc is filled, its outside stays paper.
  Arc(1, 100, 50, 30, 30, 0, 360, 0, -1);
  EXPECT_TRUE(Ink(100, 50));
  EXPECT_TRUE(Ink(75, 50));
  EXPECT_FALSE(Ink(135, 50));
}

TEST_F(ArcTest, SolidCircle) {
  Arc(1, 100, 50, 40, 40, 0, 360, 0, 1);
  for (int deg = 0; deg < 360; deg += 15) {
    const double a = deg * std::numbers::pi / 180;
    EXPECT_TRUE(InkNear(100 + 40 * std::cos(a), 50 - 40 * std::sin(a))) << deg;
  }
  EXPECT_FALSE(Ink(100, 50));
  EXPECT_FALSE(InkNear(100, 25));
}

TEST_F(ArcTest, DashedArc) {
  Arc(1, 100, 90, 80, 80, 0, 180, 0, 2);
  int ink = 0, paper = 0;
  for (double deg = 0; deg <= 180; deg += 0.25) {
    const double a = deg * std::numbers::pi / 180;
    const int x = static_cast<int>(std::lround(100 + 80 * std::cos(a)));
    const int y = static_cast<int>(std::lround(90 - 80 * std::sin(a)));
    if (y < 0 || y >= 100) continue;
    (InkNear(x, y) ? ink : paper)++;
  }
  EXPECT_GT(ink, 50);
  EXPECT_GT(paper, 50);
  EXPECT_TRUE(InkNear(180, 89));  // the first dash starts at the start point
  EXPECT_FALSE(Ink(100, 60));
}

TEST_F(ArcTest, EllipseRotatedThirtyDegrees) {
  Arc(1, 100, 50, 60, 20, 0, 360, 30, 1);
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  EXPECT_TRUE(InkNear(100 + 60 * c, 50 - 60 * s));  // the major axis, turned anticlockwise
  EXPECT_TRUE(InkNear(100 - 60 * c, 50 + 60 * s));
  EXPECT_TRUE(InkNear(100 - 20 * s, 50 - 20 * c));  // the minor axis
  EXPECT_FALSE(InkNear(160, 50));                   // where the unrotated ellipse would reach
  EXPECT_FALSE(InkNear(40, 50));
}

TEST_F(ArcTest, HatchedQuarterPie) {
  SetScale(0.25);
  Save(Pattern("h", 0, {{5.0, 0}}));  // every 20 pixels
  Arc(1, 100, 80, 60, 60, 0, 90, 0, -1, "h");
  EXPECT_TRUE(Ink(110, 40));
  EXPECT_TRUE(Ink(110, 60));
  EXPECT_FALSE(Ink(90, 40));   // another quarter
  EXPECT_FALSE(Ink(110, 50));  // between the lines
  EXPECT_FALSE(Ink(155, 40));  // outside the arc
}

TEST_F(ArcTest, StylesThatDrawNothingAndPensOutsideTheTable) {
  for (int style : {0, 45, 33, 125}) Arc(1, 100, 50, 30, 30, 0, 360, 0, style);
  EXPECT_EQ(InkCount(), 0);
  SetScale(0.01);  // pen 1 is 10 pixels wide now
  Arc(40, 100, 50, 30, 30, 0, 360, 0, 1);  // painted as pen 0: one pixel
  const int thin = InkCount();
  EXPECT_GT(thin, 100);
  EXPECT_LT(thin, 250);
  NewImage(200, 100);
  Arc(30, 100, 50, 30, 30, 0, 360, 0, 1);  // pens 25..33 have no width: one pixel
  EXPECT_LT(InkCount(), 250);
  NewImage(200, 100);
  Arc(1, 100, 50, 30, 30, 0, 360, 0, 1);
  EXPECT_GT(InkCount(), 1000);
}

TEST_F(ArcTest, FreehandAndBrushStylesHaveTheirOwnPainters) {
  gRenderUnitsPerPixel = 1;
  for (int style : {10, 11, 41, 42}) {
    SCOPED_TRACE(style);
    NewImage(200, 100);
    Arc(3, 100, 50, 30, 30, 0, 360, 0, style);
    // Round the circle, nothing at the centre.
    EXPECT_TRUE(InkNear(130, 50) || InkNear(132, 50) || InkNear(128, 50) || InkNear(131, 48));
    EXPECT_GT(InkCount(), 100);
    EXPECT_FALSE(Ink(100, 50));
  }
}

TEST_F(ArcTest, PreviewDrawsTheSolidOutlineWithTheToolsPen) {
  gPreviewDrawing = 1;
  canvas().SetPen(0x0000FF, 1, platform::PenStyle::Solid);
  Arc(1, 100, 50, 30, 30, 0, 360, 0, -1, "h");
  gPreviewDrawing = 0;
  EXPECT_EQ(image_.pixelColor(130, 50), QColor(255, 0, 0));
  EXPECT_FALSE(Ink(100, 50));
}

TEST_F(ArcTest, RubberBandArcInXorErasesItself) {
  gPreviewDrawing = 1;
  canvas().SetPen(0xFFFFFF, 1, platform::PenStyle::Solid);
  canvas().SetPenMode(platform::PenMode::Xor);
  Arc(1, 100, 50, 37.5, 37.5, 20, 300, 0, 1);
  EXPECT_GT(InkCount(), 100);
  Arc(1, 100, 50, 37.5, 37.5, 20, 300, 0, 1);
  gPreviewDrawing = 0;
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(ArcTest, GlyphPatternAlongAnArc) {
  for (auto& code : gSimpleLinePatternDashes[0]) code = 4;  // complex pattern 1: ticks across the path
  Arc(3, 100, 50, 40, 40, 0, 360, 0, 12);  // 3 pixels: cells of 6
  bool outside = false, inside = false;
  for (int deg = 0; deg < 360; deg += 5) {
    const double a = deg * std::numbers::pi / 180;
    outside |= InkNear(100 + 45 * std::cos(a), 50 - 45 * std::sin(a));
    inside |= InkNear(100 + 35 * std::cos(a), 50 - 35 * std::sin(a));
  }
  EXPECT_TRUE(outside);
  EXPECT_TRUE(inside);
  EXPECT_FALSE(Ink(100, 50));
  for (auto& code : gSimpleLinePatternDashes[0]) code = 0;
}

TEST_F(ArcTest, DamagedValuesDrawNothingAndReturn) {
  Arc(1, NAN, 50, 30, 30, 0, 360, 0, 1);
  Arc(1, 100, 50, 30, 30, 0, INFINITY, 0, 2);
  Arc(1, 100, 50, 30, 30, 0, 1e30f, 0, 12);  // far beyond one turn: bounded work
  SUCCEED();
}

TEST_F(ArcTest, OnThePrinterASolidArcTakesTheSamePixelsAsOnePolyline) {
  // The printer gets a solid arc as one polyline instead of chord by chord:
  // drawn on an image, both ways must set the very same pixels and leave
  // the pen and brush alike, the pen where the last chord ends. Construction
  // arcs keep their chords.
  struct Case {
    const char* name;
    int pen;
    double r1, r2;
    float start, end, rotation;
    int style;
  };
  const Case cases[] = {
      {"one-pixel circle", 0, 40, 40, 0, 360, 0, 1},
      {"wide circle", 3, 40, 40, 0, 360, 0, 1},
      {"wide part arc", 5, 60, 30, 30, 250, 0, 1},
      {"turned ellipse", 2, 70, 20, 10, 350, 30, 1},
      {"circle smaller than a chord", 3, 0.6, 0.6, 0, 360, 0, 1},
      {"arc of no span", 3, 40, 40, 90, 90, 0, 1},
      {"construction arc", 0, 40, 40, 0, 270, 0, 55},
      {"solid construction arc", 2, 40, 40, 0, 270, 0, 51},
      {"arc after a dashed pen", 0, 40, 40, 0, 270, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage drawn[2];
    platform::Point pos[2];
    for (int printer = 0; printer < 2; ++printer) {
      NewImage(200, 100);
      gPrinterCanvas = printer ? &canvas() : nullptr;
      if (std::string(c.name) == "arc after a dashed pen") canvas().SetPenStyle(platform::PenStyle::Dash);
      DrawArcObject(canvas(), c.pen, 100.3, 50.6, c.r1, c.r2, c.start, c.end, c.rotation, c.style, 0x2040C0, "",
                    0, 0, 0);
      pos[printer] = canvas().CurrentPosition();
      canvas().Rectangle(5, 5, 25, 25);  // shows the pen and brush the painter left
      gPrinterCanvas = nullptr;
      drawn[printer] = image_.copy();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(pos[0].x, pos[1].x);
    EXPECT_EQ(pos[0].y, pos[1].y);
  }
}

namespace {

// Arcs printed on the PDF writer, at 300 dpi on a page of 1200 x 1000 pixels.
struct PdfArc {
  int pen;
  double cx, cy, r1, r2;
  float start, end, rotation;
  int style;
};

constexpr PdfArc kPdfArcs[] = {
    {0, 300, 300, 250, 250, 0, 360, 0, 1},           // one-pixel circle
    {5, 300, 300, 150, 150, 0, 360, 0, 1},           // wide circle
    {3, 900, 300, 250, 120, 30, 250, 0, 1},          // part of an ellipse
    {2, 900, 700, 280, 90, 10, 350, 30, 1},          // turned ellipse
    {1, 300, 700, 12, 12, 0, 360, 0, 1},             // small circle
    {1, 600, 5250, 5000, 5000, 80, 100, 0, 1},       // a large arc across the page
    {1, 600, 750, 100, 100, 0, 180, 0, 3},           // dashed: keeps its chords
};

class PdfArcTest : public ArcTest {
 protected:
  // Prints the arcs into a fresh PDF (uncompressed); the pen positions after
  // each arc go into positions.
  std::string Print(const char* name, std::initializer_list<PdfArc> arcs,
                    std::vector<platform::Point>* positions = nullptr) {
    const std::string file = dir_.filePath(name).toStdString();
    platform::PdfPageGeometry g;
    g.dpi = 300;
    g.width = 1200;
    g.height = 1000;
    g.paperWidthPt = 288;
    g.paperHeightPt = 240;
    {
      platform::PdfDevice device(file, g, "Bögen", 0);
      EXPECT_TRUE(device.IsOpen());
      {
        platform::Canvas c(device);
        gPrinterCanvas = &c;
        for (const PdfArc& a : arcs) {
          DrawArcObject(c, a.pen, a.cx, a.cy, a.r1, a.r2, a.start, a.end, a.rotation, a.style, 0x000000, "", 0, 0,
                        0);
          if (positions) positions->push_back(c.CurrentPosition());
        }
        gPrinterCanvas = nullptr;
      }
      EXPECT_TRUE(device.Finish());
    }
    QFile f(QString::fromStdString(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    content_ = f.readAll().toStdString();
    return file;
  }
  int Count(const std::string& op) const {
    int n = 0;
    for (size_t at = content_.find(op); at != std::string::npos; at = content_.find(op, at + 1)) ++n;
    return n;
  }

  QTemporaryDir dir_;
  std::string content_;
};

}  // namespace

TEST_F(PdfArcTest, SolidArcsGoAsCurvesThatReadBackOnTheArc) {
  // On the PDF writer a solid arc goes as curves ("c", at most 90 degrees
  // each), not as a line ("l") every 3 pixels; small and dashed arcs keep
  // their chords. The pen ends on the arc's end pixel, where its last chord
  // would end, and the page reads back with ink on each arc.
  const auto all = {kPdfArcs[0], kPdfArcs[1], kPdfArcs[2], kPdfArcs[3], kPdfArcs[4], kPdfArcs[5], kPdfArcs[6]};
  std::vector<platform::Point> ends;
  const std::string file = Print("arcs.pdf", all, &ends);
  EXPECT_EQ(Count(" c\n"), 30);   // 4 + 4 + 3 + 4 + 4 + 1 arcs' worth, up to 90 degrees each
  EXPECT_EQ(Count(" l\n"), 219);  // the dashes
  const platform::Point expected[] = {{550, 300}, {450, 300},  {814, 413}, {1147, 576},
                                      {312, 700}, {-268, 326}, {500, 750}};
  ASSERT_EQ(ends.size(), std::size(expected));
  for (size_t i = 0; i < ends.size(); ++i) {
    EXPECT_EQ(ends[i].x, expected[i].x) << i;
    EXPECT_EQ(ends[i].y, expected[i].y) << i;
  }
  // Read at 75 dpi, a quarter of the device's resolution: ink (a one-pixel
  // line a faint grey) within a read pixel of the point halfway along each
  // arc (the dashed one shows a dash there), and none at the centres of the
  // closed ones.
  const pdfpages::Rendered read = pdfpages::Render(file, 1, 75);
  ASSERT_FALSE(read.page.isNull());
  EXPECT_TRUE(read.errors.isEmpty()) << read.errors.toStdString();
  const auto inkNear = [&](double x, double y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (read.page.valid(int(x / 4) + dx, int(y / 4) + dy) &&
            qGray(read.page.pixel(int(x / 4) + dx, int(y / 4) + dy)) < 240)
          return true;
    return false;
  };
  for (size_t i = 0; i < std::size(kPdfArcs); ++i) {
    const PdfArc& a = kPdfArcs[i];
    double x = 0, y = 0;
    ArcPoint(a.cx, a.cy, a.r1, a.r2, a.rotation, (double(a.start) + a.end) / 2, x, y);
    EXPECT_TRUE(inkNear(x, y)) << i;
    if (a.end - a.start == 360) {
      EXPECT_FALSE(inkNear(a.cx, a.cy)) << i;
    }
  }
}

TEST_F(PdfArcTest, CurvesFollowTheTrueArc) {
  // The curves in the content, sampled, lie on the ellipse: within a tenth
  // of a pixel inside, and at the ends no farther than the chords' rounded
  // end pixels.
  for (int i = 0; i < 6; ++i) {
    const PdfArc& a = kPdfArcs[i];
    SCOPED_TRACE(i);
    Print("one.pdf", {a});
    std::vector<double> v;  // the numbers of each curve: x0 y0 x1 y1 x2 y2 x3 y3
    std::vector<std::array<double, 8>> beziers;
    std::istringstream in(content_.substr(content_.find("stream")));
    std::string word;
    double lastX = 0, lastY = 0;
    while (in >> word) {
      if (word == "m" && v.size() >= 2) {
        lastX = v[v.size() - 2], lastY = v[v.size() - 1];
      } else if (word == "c" && v.size() >= 6) {
        std::array<double, 8> b{lastX, lastY};
        std::copy(v.end() - 6, v.end(), b.begin() + 2);
        beziers.push_back(b);
        lastX = b[6], lastY = b[7];
      }
      double d = 0;
      if (platform::TryStrToFloat(word, d, '.')) v.push_back(d);
      else v.clear();
    }
    ASSERT_GE(beziers.size(), 1u);
    const double rot = a.rotation * std::numbers::pi / 180, cr = std::cos(rot), sr = std::sin(rot);
    double worstInside = 0, worstEnd = 0;
    for (size_t k = 0; k < beziers.size(); ++k) {
      const auto& b = beziers[k];
      for (int s = 0; s <= 16; ++s) {
        const double t = s / 16.0, u = 1 - t;
        const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        const double x = w[0] * b[0] + w[1] * b[2] + w[2] * b[4] + w[3] * b[6] - a.cx;
        const double y = w[0] * b[1] + w[1] * b[3] + w[2] * b[5] + w[3] * b[7] - a.cy;
        // Back into the ellipse's own axes (turned anticlockwise on the page, y down).
        const double p = x * cr - y * sr, q = -(x * sr + y * cr);
        const double f = p * p / (a.r1 * a.r1) + q * q / (a.r2 * a.r2) - 1;
        const double gx = 2 * p / (a.r1 * a.r1), gy = 2 * q / (a.r2 * a.r2);
        const double distance = std::fabs(f) / std::hypot(gx, gy);
        const bool nearEnd = k == 0 || k + 1 == beziers.size();
        (nearEnd ? worstEnd : worstInside) = std::max(nearEnd ? worstEnd : worstInside, distance);
      }
    }
    EXPECT_LT(worstInside, 0.1);
    EXPECT_LT(worstEnd, 0.75);
  }
}
