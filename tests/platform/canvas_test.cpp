// The GDI-like canvas on a QImage: raster operations, the end-pixel rule,
// fill modes, figure boxes, text, clipping and blits.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cmath>
#include <random>

#include "platform/canvas.h"
#include "tests/support/pixel_digest.h"

using namespace platform;
using pixeldigest::Digest;

namespace {

constexpr ColourRef kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

QImage Blank(int w, int h, ColourRef c = kWhite) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(ToQColor(c));
  return img;
}

// Noise, so that any change of a pixel shows.
QImage Noise(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  std::mt19937 rng(3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
  return img;
}

ColourRef At(const QImage& img, int x, int y) { return FromQColor(QColor(img.pixel(x, y))); }

int CountNot(const QImage& img, ColourRef c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += At(img, x, y) != c;
  return n;
}

int CountDiff(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// Line, polylines, polygon, ellipse, arc, pie, chord and rectangle with
// thin, styled and wide pens and solid and hatched brushes.
void DrawFigureSet(Canvas& c) {
  c.SetPen(0x00C0FF, 1);
  c.SetBrushClear();
  c.MoveTo(5, 5);
  c.LineTo(150, 90);
  c.LineTo(20, 110);
  const std::vector<Point> zigzag = {{10, 10}, {100, 60}, {10, 60}, {100, 10}, {10, 10}, {160, 100}};
  c.Polyline(zigzag);
  c.SetPen(0x33AA55, 7);
  c.Polyline(zigzag);
  c.SetPen(0xFFFFFF, 1, PenStyle::DashDot);
  c.SetBrushSolid(0x123456);
  c.Polygon({{30, 20}, {140, 100}, {140, 20}, {30, 100}});
  c.SetBrushHatch(HatchStyle::DiagCross, 0xABCDEF);
  c.SetPen(0xFF00FF, 3);
  c.Ellipse(40, 30, 170, 115);
  c.Arc(0, 0, 120, 80, 120, 40, 0, 40);
  c.SetPen(0x00FF00, 1, PenStyle::Dot);
  c.Pie(60, 10, 180, 110, 180, 10, 60, 60);
  c.Chord(20, 40, 90, 118, 20, 118, 90, 40);
  c.Rectangle(15, 25, 175, 105);
}

}  // namespace

TEST(Canvas, XorAndNotXorTwiceRestoreEveryPixel) {
  for (PenMode mode : {PenMode::Xor, PenMode::NotXor}) {
    const QImage before = Noise(180, 120);
    QImage img = before;
    {
      Canvas c(img);
      c.SetPenMode(mode);
      c.SetClipRect(2, 2, 170, 118);  // also through a clip
      DrawFigureSet(c);
    }
    EXPECT_GT(CountDiff(img, before), 2000);
    {
      Canvas c(img);
      c.SetPenMode(mode);
      c.SetClipRect(2, 2, 170, 118);
      DrawFigureSet(c);
    }
    EXPECT_EQ(CountDiff(img, before), 0) << (mode == PenMode::Xor ? "xor" : "not-xor");
  }
}

TEST(Canvas, XorSetsEachPixelOfOneCallOnce) {
  // A white pen on black in XOR: where a polyline crosses or runs back over
  // itself the pixels must still be white, not cancelled.
  QImage img = Blank(60, 60, kBlack);
  Canvas c(img);
  c.SetPenMode(PenMode::Xor);
  c.SetPen(kWhite, 1);
  c.Polyline({{0, 0}, {50, 50}, {50, 0}, {0, 50}});  // crosses at (25, 25)
  EXPECT_EQ(At(img, 25, 25), kWhite);
  c.Polyline({{5, 55}, {45, 55}, {5, 55}, {30, 55}});  // back and forth on one row
  for (int x = 5; x <= 45; ++x) EXPECT_EQ(At(img, x, 55), kWhite) << x;
  c.SetPen(kWhite, 5);
  c.Polyline({{10, 20}, {40, 20}, {40, 25}, {10, 25}});  // wide strokes overlapping at the bends
  EXPECT_EQ(At(img, 40, 22), kWhite);
  EXPECT_EQ(At(img, 25, 22), kWhite);
}

TEST(Canvas, LineToLeavesOutTheEndPixel) {
  const struct { int x0, y0, x1, y1; } lines[] = {
      {10, 10, 30, 10}, {30, 12, 10, 12}, {5, 20, 5, 35}, {7, 35, 7, 20}, {10, 20, 25, 32}, {40, 38, 28, 20}};
  for (const auto& l : lines) {
    QImage img = Blank(50, 40);
    Canvas c(img);
    c.SetPen(kBlack, 1);
    c.MoveTo(l.x0, l.y0);
    c.LineTo(l.x1, l.y1);
    EXPECT_EQ(At(img, l.x0, l.y0), kBlack);
    EXPECT_EQ(At(img, l.x1, l.y1), kWhite);
    EXPECT_EQ(CountNot(img, kWhite), std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0)));
    EXPECT_EQ(c.CurrentPosition().x, l.x1);
  }
  // A run of LineTo calls sets the shared corner once and continues the
  // dash pattern; a zero-length line draws nothing.
  QImage img = Blank(80, 10);
  Canvas c(img);
  c.SetBkMode(BkMode::Transparent);
  c.SetPen(kBlack, 1, PenStyle::Dash);  // 18 on, 6 off
  c.MoveTo(0, 5);
  c.LineTo(10, 5);
  c.LineTo(48, 5);
  c.LineTo(48, 5);
  for (int x = 0; x < 48; ++x) EXPECT_EQ(At(img, x, 5), (x % 24) < 18 ? kBlack : kWhite) << x;
  EXPECT_EQ(At(img, 48, 5), kWhite);
  // In opaque mode the gaps take the background colour.
  c.SetBkMode(BkMode::Opaque);
  c.SetBkColour(kRed);
  c.MoveTo(0, 8);
  c.LineTo(30, 8);
  EXPECT_EQ(At(img, 17, 8), kBlack);
  EXPECT_EQ(At(img, 18, 8), kRed);
}

TEST(Canvas, PolygonFillModesMatchTheRegion) {
  std::vector<Point> star;
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 4 * M_PI / 5;
    star.push_back({static_cast<int>(std::lround(50 + 45 * std::cos(a))), static_cast<int>(std::lround(50 + 45 * std::sin(a)))});
  }
  for (FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
    QImage img = Blank(100, 100);
    Canvas c(img);
    c.SetPen(kBlack, 1, PenStyle::Clear);
    c.SetBrushSolid(kBlue);
    c.SetPolyFillMode(mode);
    c.Polygon(star);
    EXPECT_EQ(At(img, 50, 50), mode == FillMode::Winding ? kBlue : kWhite);  // enclosed twice
    EXPECT_EQ(At(img, 50, 12), kBlue);                                        // a tip
    const Region region = Region::FromPolygon(star, mode);
    int mismatches = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) mismatches += (At(img, x, y) == kBlue) != region.Contains(x, y);
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(Canvas, FigureBoxesLeaveOutTheRightAndBottomEdge) {
  QImage img = Blank(40, 40);
  Canvas c(img);
  c.SetPen(kBlack, 1);
  c.SetBrushSolid(kBlue);
  c.Rectangle(5, 5, 15, 12);
  EXPECT_EQ(At(img, 5, 5), kBlack);
  EXPECT_EQ(At(img, 14, 11), kBlack);
  EXPECT_EQ(At(img, 10, 8), kBlue);
  EXPECT_EQ(At(img, 15, 8), kWhite);
  EXPECT_EQ(At(img, 10, 12), kWhite);
  EXPECT_EQ(CountNot(img, kWhite), 10 * 7);
  // Without a pen the fill is one pixel smaller each way.
  c.SetPenStyle(PenStyle::Clear);
  c.Rectangle(20, 5, 30, 12);
  EXPECT_EQ(CountNot(img, kWhite), 10 * 7 + 9 * 6);
  // The ellipse touches its box from left/top to right-1/bottom-1.
  c.SetPen(kRed, 1);
  c.SetBrushClear();
  c.Ellipse(5, 20, 26, 35);
  int l = 99, r = -1, t = 99, b = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (At(img, x, y) == kRed) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
  EXPECT_EQ(l, 5);
  EXPECT_EQ(r, 25);
  EXPECT_EQ(t, 20);
  EXPECT_EQ(b, 34);
}

TEST(Canvas, ArcRunsCounterClockwiseFromStartToEndRadial) {
  // From the right (3 o'clock) to the top (12 o'clock): the upper right
  // quarter only. The reverse gives the other three quarters.
  for (bool reverse : {false, true}) {
    QImage img = Blank(101, 101);
    Canvas c(img);
    c.SetPen(kBlack, 1);
    if (!reverse) c.Arc(0, 0, 101, 101, 100, 50, 50, 0);
    else c.Arc(0, 0, 101, 101, 50, 0, 100, 50);
    int quarter[4] = {0, 0, 0, 0};  // upper right, upper left, lower left, lower right
    for (int y = 0; y < 101; ++y)
      for (int x = 0; x < 101; ++x)
        if (At(img, x, y) == kBlack && std::abs(x - 50) > 3 && std::abs(y - 50) > 3)
          ++quarter[y < 50 ? (x > 50 ? 0 : 1) : (x < 50 ? 2 : 3)];
    EXPECT_EQ(quarter[0] > 0, !reverse);
    EXPECT_EQ(quarter[1] > 0, reverse);
    EXPECT_EQ(quarter[2] > 0, reverse);
    EXPECT_EQ(quarter[3] > 0, reverse);
  }
  // A pie fills its sector; equal radials give the whole ellipse.
  QImage img = Blank(101, 101);
  Canvas c(img);
  c.SetPen(kBlack, 1);
  c.SetBrushSolid(kBlue);
  c.Pie(0, 0, 101, 101, 100, 50, 50, 0);
  EXPECT_EQ(At(img, 70, 30), kBlue);
  EXPECT_EQ(At(img, 30, 70), kWhite);
  c.Chord(0, 0, 101, 101, 0, 50, 0, 50);
  EXPECT_EQ(At(img, 30, 70), kBlue);
}

TEST(Canvas, TextOutWithFontEscapementAndBackground) {
  QImage img = Blank(200, 200);
  Canvas c(img);
  FontSpec f;
  f.face = "Arial";
  f.height = -20;
  c.SetFont(f);
  c.SetTextColour(kBlack);
  c.SetBkMode(BkMode::Opaque);
  c.SetBkColour(kRed);
  const TextSize size = c.TextExtent("Größe €");
  EXPECT_GT(size.cx, 40);
  EXPECT_GE(size.cy, 20);
  c.TextOut(10, 10, "Größe €");
  // The cell is filled with the background colour, the text lies inside it.
  EXPECT_EQ(At(img, 10, 10), kRed);
  EXPECT_EQ(At(img, 10 + size.cx - 1, 10 + size.cy - 1), kRed);
  EXPECT_EQ(At(img, 10 + size.cx + 1, 10), kWhite);
  // Turned by 90 degrees the text runs upwards from its reference point.
  QImage up = Blank(200, 200);
  Canvas u(up);
  f.escapement = 900;
  f.weight = 700;
  u.SetFont(f);
  u.SetBkMode(BkMode::Transparent);
  u.TextOut(100, 150, "Wand");
  int above = 0, below = 0, right = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (At(up, x, y) != kWhite) (y < 150 ? above : below) += 1, right += x > 100 + size.cy;
  EXPECT_GT(above, 50);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(right, 0);
}

TEST(Canvas, TextsTakeTheirColourBetweenFiguresAndOtherTexts) {
  // Texts in one colour, then after a figure in another pen, then in
  // another colour: each in its own, on a canvas and on a band of one.
  for (const bool band : {false, true}) {
    QImage img = Blank(200, 40);
    Canvas c(img);
    if (band) c.LimitToRows(0, 40);
    FontSpec f;
    f.height = -30;
    f.weight = 700;
    c.SetFont(f);
    const struct {
      ColourRef colour;
      bool figureBefore;
    } texts[] = {{kRed, false}, {kRed, false}, {kRed, true}, {kBlue, false}, {kRed, false}};
    for (int k = 0; k < 5; ++k) {
      if (texts[k].figureBefore) {
        c.SetPen(kBlue, 1);
        c.SetBrushClear();
        c.Ellipse(0, 0, 5, 5);
      }
      c.SetTextColour(texts[k].colour);
      c.TextOut(5 + 40 * k, 2, "H");
      int own = 0, other = 0;
      for (int y = 0; y < 40; ++y) {
        for (int x = 5 + 40 * k; x < 40 + 40 * k; ++x) {
          const ColourRef at = At(img, x, y);
          own += at == texts[k].colour;
          other += at == (texts[k].colour == kRed ? kBlue : kRed);
        }
      }
      EXPECT_GT(own, 20) << k << (band ? " on a band" : "");
      EXPECT_EQ(other, 0) << k << (band ? " on a band" : "");
    }
  }
}

TEST(Canvas, TextsOfMoreSizesThanItKeepsFontsForMeasureAndDrawAsOnAFreshCanvas) {
  // One canvas meets 600 font sizes, faces and styles, more than it keeps,
  // in a mixed order with sizes met again; every text measures and draws as
  // it does on a canvas that has met only its own font.
  QImage img = Blank(48, 48), fresh = Blank(48, 48);
  Canvas c(img);
  std::mt19937 rng(11);
  for (int k = 0; k < 600; ++k) {
    FontSpec f;
    f.face = k % 3 ? "Arial" : "Times New Roman";
    f.height = -static_cast<int>(3 + rng() % (k < 300 ? 300 : 40));
    f.weight = k % 5 == 0 ? 700 : 400;
    f.escapement = k % 4 == 0 ? 450 : 0;
    c.SetFont(f);
    const bool drawn = k % 25 == 0;
    if (drawn) {
      c.FillRect(0, 0, 48, 48, kWhite);
      c.TextOut(4, 4, "Wg");
    }
    fresh.fill(Qt::white);
    Canvas own(fresh);
    own.SetFont(f);
    if (drawn) own.TextOut(4, 4, "Wg");
    EXPECT_EQ(c.TextExtent("Wand 12").cx, own.TextExtent("Wand 12").cx) << k << " " << f.height;
    if (drawn) {
      EXPECT_EQ(CountDiff(img, fresh), 0) << k << " " << f.height;
    }
  }
}

TEST(Canvas, ClipSaveRestoreAndPixels) {
  QImage img = Blank(40, 40);
  Canvas c(img);
  c.SetBrushSolid(kBlue);
  c.SetPen(kBlue, 1);
  c.Save();
  c.SetClipRect(10, 10, 20, 20);
  c.SetPen(kRed, 3);
  c.Rectangle(0, 0, 40, 40);
  EXPECT_EQ(CountNot(img, kWhite), 100);  // only the clip rectangle changed
  EXPECT_EQ(c.GetPixel(5, 5), kInvalidColour);  // outside the clip
  // Single pixels keep to the clip: its corners inside, its edges beyond.
  const ColourRef green = MakeColour(0, 200, 0);
  c.SetPixel(10, 10, green);
  c.SetPixel(19, 19, green);
  const int beyond[][2] = {{9, 12}, {12, 9}, {20, 12}, {12, 20}};
  for (const auto& p : beyond) c.SetPixel(p[0], p[1], green);
  EXPECT_EQ(At(img, 10, 10), green);
  EXPECT_EQ(At(img, 19, 19), green);
  EXPECT_EQ(CountNot(img, kWhite), 100);
  c.Restore();
  EXPECT_FALSE(c.HasClip());
  c.SetPenMode(PenMode::Copy);
  c.MoveTo(0, 30);
  c.LineTo(40, 30);
  EXPECT_EQ(At(img, 0, 30), kBlue);  // the saved pen is back
  // A clip region from a polygon.
  c.SetClipRegion(Region::FromPolygon({{0, 0}, {40, 0}, {0, 40}}, FillMode::Alternate));
  c.FillRect(0, 0, 40, 40, kBlack);
  EXPECT_EQ(At(img, 5, 5), kBlack);
  EXPECT_EQ(At(img, 35, 35), kWhite);
  c.ClearClip();
  c.SetPixel(39, 39, MakeColour(1, 2, 3));
  EXPECT_EQ(c.GetPixel(39, 39), MakeColour(1, 2, 3));
  EXPECT_EQ(qRed(img.pixel(39, 39)), 1);
  EXPECT_EQ(c.GetPixel(40, 0), kInvalidColour);
}

// A canvas limited to rows paints exactly the pixels of those rows that an
// unlimited canvas paints, whatever clip is set, cleared or restored, with
// wide and thin lines, styled pens, fills, ellipses, texts and blits.
TEST(Canvas, RowsLimitKeepsEveryFigureInItsRows) {
  auto paint = [](Canvas& c) {
    c.SetPen(kRed, 7);
    c.MoveTo(2, 1);
    c.LineTo(57, 38);
    c.SetPen(kBlue, 1, PenStyle::DashDot);
    c.Polyline(std::vector<Point>{{0, 39}, {30, 0}, {59, 25}});
    c.Save();
    c.SetClipRect(5, 0, 50, 40);
    c.SetBrushSolid(MakeColour(0, 200, 0));
    c.Polygon(std::vector<Point>{{10, 5}, {45, 12}, {20, 35}});
    c.ClearClip();
    c.Ellipse(30, 8, 58, 33);
    c.Restore();
    c.FillRect(0, 18, 60, 21, kBlack);
    c.SetPixel(3, 30, kRed);
    c.TextOut(4, 12, "Bänder");
    // Turned texts across the rows' borders, and one wholly below some.
    FontSpec turned;
    turned.height = -9;
    turned.escapement = 350;
    c.SetFont(turned);
    c.TextOut(2, 36, "Wand 12 fi");
    turned.escapement = 2700;
    turned.italic = true;
    c.SetFont(turned);
    c.TextOut(50, 2, "Tür");
    turned.escapement = 0;
    c.SetFont(turned);
    c.TextOut(30, 28, "Bad");
    c.StretchDraw(40, 0, 60, 40, Noise(5, 9));
  };
  QImage whole = Blank(60, 40);
  {
    Canvas c(whole);
    paint(c);
  }
  for (const auto& [top, bottom] : {std::pair{0, 13}, std::pair{13, 19}, std::pair{19, 40}}) {
    QImage band = Blank(60, 40);
    {
      Canvas c(band);
      c.LimitToRows(top, bottom);
      paint(c);
    }
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        const ColourRef want = y >= top && y < bottom ? At(whole, x, y) : kWhite;
        ASSERT_EQ(At(band, x, y), want) << "rows " << top << ".." << bottom << " at " << x << ", " << y;
      }
  }
}

// Fonts that differ in one trait each, for the texts a thread keeps.
const FontSpec kFontsOfOneTraitEach[] = {
    {.face = "Arial", .height = -11},
    {.face = "Arial", .height = -12},
    {.face = "Arial", .height = 12},
    {.face = "Arial", .height = -11, .weight = 700},
    {.face = "Arial", .height = -11, .italic = true},
    {.face = "Arial", .height = -11, .underline = true},
    {.face = "Arial", .height = -11, .escapement = 900},
    {.face = "Times New Roman", .height = -11},
    {.face = "Courier New", .height = -3},
};

TEST(Canvas, TextsMeasureAsInTheirFontWhateverWasMeasuredBefore) {
  // The widths of texts measured are kept for the canvases that come after
  // on the thread. Fonts that differ in one trait each, met in turn by
  // fresh canvases and again: every width is its own font's.
  const char* const texts[] = {"12.50", "Ø 8", "±0.00", "Wand 2,40 m", " mm "};
  QImage img = Blank(60, 60);
  for (int round = 0; round < 2; ++round) {
    for (const FontSpec& f : kFontsOfOneTraitEach) {
      Canvas c(img);
      c.SetFont(f);
      FontSpec upright = f;
      upright.escapement = 0;
      const QFontMetrics metrics(QFont(MakeFont(upright), &img), &img);
      for (const char* text : texts) {
        EXPECT_EQ(c.TextExtent(text).cx, metrics.horizontalAdvance(QString::fromUtf8(text)))
            << f.face << " " << f.height << " " << f.weight << " " << f.italic << f.underline << " "
            << f.escapement << " '" << text << "'";
      }
    }
  }
}

TEST(Canvas, TextsOnBandsDrawInTheirFontWhateverWasDrawnBefore) {
  // The letters of texts drawn on a band are laid out once and kept for the
  // canvases that come after on the thread. Fonts that differ in one trait
  // each, met in turn by fresh canvases and again: every text shows the
  // pixels of its own font, as on a canvas without bands.
  const char* const texts[] = {"12.50", "Ø 8", "Wand 2,40 m"};
  for (int round = 0; round < 2; ++round) {
    for (const FontSpec& f : kFontsOfOneTraitEach) {
      for (const char* text : texts) {
        QImage whole = Blank(90, 90), band = Blank(90, 90);
        for (QImage* image : {&whole, &band}) {
          Canvas c(*image);
          if (image == &band) c.LimitToRows(0, 90);
          c.SetFont(f);
          c.TextOut(5, 45, text);
        }
        ASSERT_EQ(band, whole) << f.face << " " << f.height << " " << f.weight << " " << f.italic << " "
                               << f.escapement << " '" << text << "' round " << round;
      }
    }
  }
}

TEST(Canvas, LargeTextsDrawAndMeasureAsInAFontOfTheirOwnSize) {
  // Texts from the size on where Qt draws letters as outlines: the canvas
  // draws them in one font per face and style, scaled. Measured and drawn,
  // they match a font of their own size, and on a canvas limited to rows
  // they give the pixels of an unlimited one.
  struct Case {
    const char* face;
    int height;  // as in a LOGFONT: below 0 the em size, above 0 the cell
    int weight;
    bool italic;
    int escapement;
  };
  const Case cases[] = {
      {"Arial", -64, 400, false, 0},
      {"Arial", -97, 700, false, 0},
      {"Times New Roman", -150, 400, true, 0},
      {"Arial", 230, 400, false, 0},  // a cell height
      {"Times New Roman", -333, 700, false, 300},
      {"Arial", -700, 400, false, 2700},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.face) + " " + std::to_string(t.height) + " " + std::to_string(t.escapement));
    FontSpec f;
    f.face = t.face;
    f.height = t.height;
    f.weight = t.weight;
    f.italic = t.italic;
    f.escapement = t.escapement;
    const QFont own = MakeFont(f);
    const QFontMetrics m(own);
    const int size = 5 * own.pixelSize() + 40;
    const int x = size / 2 - (t.escapement == 2700 ? own.pixelSize() : 2 * own.pixelSize()), y = size / 3;
    const char* const text = "Wand 12,5";

    QImage drawn = Blank(size, size), limited = Blank(size, size), expected = Blank(size, size);
    for (QImage* image : {&drawn, &limited}) {
      Canvas c(*image);
      if (image == &limited) c.LimitToRows(size / 3, size / 2);
      c.SetFont(f);
      c.SetTextColour(kBlack);
      EXPECT_NEAR(c.TextExtent(text).cx, m.horizontalAdvance(text), 1);
      EXPECT_NEAR(c.TextExtent(text).cy, m.ascent() + m.descent(), 1);
      c.TextOut(x, y, text);
    }
    {
      QPainter p(&expected);
      p.setRenderHint(QPainter::Antialiasing);
      p.translate(x, y);
      p.rotate(-t.escapement / 10.0);
      p.setFont(own);
      p.setPen(Qt::black);
      p.drawText(QPoint(0, m.ascent()), text);
    }
    // Ink in one with no ink within a pixel in the other: the letters'
    // edges may move by a pixel, the letters themselves not.
    auto inkAt = [](const QImage& image, int px, int py) { return qGray(image.pixel(px, py)) < 128; };
    auto inkNear = [&](const QImage& image, int px, int py) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (image.rect().contains(px + dx, py + dy) && inkAt(image, px + dx, py + dy)) return true;
      return false;
    };
    int ink = 0, apart = 0;
    for (int py = 0; py < size; ++py) {
      for (int px = 0; px < size; ++px) {
        ink += inkAt(expected, px, py);
        apart += (inkAt(drawn, px, py) && !inkNear(expected, px, py)) ||
                 (inkAt(expected, px, py) && !inkNear(drawn, px, py));
        if (py >= size / 3 && py < size / 2) {
          ASSERT_EQ(limited.pixel(px, py), drawn.pixel(px, py)) << px << "," << py;
        }
      }
    }
    EXPECT_GT(ink, own.pixelSize() * own.pixelSize() / 4);
    EXPECT_LT(apart, ink / 1000 + 1) << apart << " of " << ink;
  }
}

// The line under or through turned letters is smoothed alike on a canvas
// limited to rows and on an unlimited one where the rows hold the text
// whole, at every angle.
TEST(Canvas, TurnedLinedTextsWithinTheRowsGiveThePixelsOfAnUnlimitedCanvas) {
  for (const bool strikeOut : {false, true}) {
    for (int escapement = 37; escapement < 3600; escapement += 37) {
      FontSpec font;
      font.face = "Times New Roman";
      font.height = -14;
      font.underline = !strikeOut;
      font.strikeOut = strikeOut;
      font.escapement = escapement;
      auto paint = [&](QImage& image, bool limited) {
        Canvas c(image);
        if (limited) c.LimitToRows(0, image.height());
        c.SetFont(font);
        c.SetTextColour(0x800000);
        c.TextOut(100, 100, "Erdgeschoss");
      };
      QImage whole = Blank(200, 200), rows = Blank(200, 200);
      paint(whole, false);
      paint(rows, true);
      ASSERT_TRUE(rows == whole) << (strikeOut ? "struck out" : "underlined") << " at " << escapement / 10.0;
    }
  }
}

// A canvas takes another's pen, brush and modes, and keeps or takes its clip.
TEST(Canvas, TakesTheStateOfAnother) {
  QImage a = Blank(20, 20), b = Blank(20, 20);
  Canvas from(a), to(b);
  from.SetPen(kRed, 3);
  from.SetBkMode(BkMode::Transparent);
  from.SetClipRect(0, 0, 10, 10);
  to.TakeStateOf(from, false);
  EXPECT_FALSE(to.HasClip());
  to.MoveTo(0, 15);
  to.LineTo(20, 15);
  EXPECT_EQ(At(b, 10, 15), kRed);
  EXPECT_EQ(At(b, 10, 16), kRed) << "three pixels wide";
  to.TakeStateOf(from, true);
  to.FillRect(0, 0, 20, 20, kBlack);
  EXPECT_EQ(At(b, 5, 5), kBlack);
  EXPECT_EQ(At(b, 15, 5), kWhite) << "the clip came along";
}

TEST(Canvas, HatchBrushAndBlits) {
  QImage img = Blank(60, 40);
  Canvas c(img);
  c.SetBkMode(BkMode::Transparent);
  c.SetBrushHatch(HatchStyle::Horizontal, kBlack);
  c.FillRect(0, 0, 16, 16);
  int rows = 0;
  for (int y = 0; y < 16; ++y) rows += At(img, 3, y) == kBlack;
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 16);

  QImage src(2, 2, QImage::Format_ARGB32);
  src.setPixel(0, 0, qRgba(255, 0, 0, 255));
  src.setPixel(1, 0, qRgba(0, 0, 255, 255));
  src.setPixel(0, 1, qRgba(0, 0, 255, 0));  // alpha ignored by plain blits
  src.setPixel(1, 1, qRgba(255, 0, 0, 255));
  c.DrawImage(20, 0, src);
  EXPECT_EQ(At(img, 20, 1), kBlue);
  c.StretchDraw(30, 0, 34, 4, src);  // 2 x 2 into 4 x 4, nearest pixel
  EXPECT_EQ(At(img, 31, 1), kRed);
  EXPECT_EQ(At(img, 32, 1), kBlue);
  EXPECT_EQ(At(img, 33, 3), kRed);
  c.StretchDraw(44, 0, 40, 4, src);  // given right to left: mirrored
  EXPECT_EQ(At(img, 40, 0), kBlue);
  c.DrawImageAlpha(50, 0, 52, 2, src, 128, true);
  EXPECT_EQ(At(img, 50, 0) & 0xFF, 0xFFu);           // half red over white keeps red at 255
  EXPECT_NEAR(double((At(img, 50, 0) >> 8) & 0xFF), 127, 2);
  EXPECT_EQ(At(img, 50, 1), kWhite);                  // fully transparent pixel
}

TEST(Canvas, DrawsOnOtherPaintDevices) {
  // Recorded into a picture (as for metafiles and printing) and played back.
  QPicture picture;
  {
    Canvas c(picture);
    ASSERT_TRUE(c.IsActive());
    c.SetPen(kBlack, 1);
    c.SetBrushSolid(kBlue);
    c.Rectangle(10, 10, 30, 30);
    c.SetPen(kRed, 1, PenStyle::Dash);
    c.MoveTo(0, 40);
    c.LineTo(50, 40);
    c.SetPenMode(PenMode::White);
    c.Polygon({{40, 5}, {48, 5}, {48, 13}});
    EXPECT_EQ(c.GetPixel(20, 20), kInvalidColour);
  }
  QImage img = Blank(60, 60, 0x808080);
  {
    QPainter p(&img);
    p.drawPicture(0, 0, picture);
  }
  EXPECT_EQ(At(img, 20, 20), kBlue);
  EXPECT_EQ(At(img, 10, 10), kBlack);
  EXPECT_EQ(At(img, 2, 40), kRed);
  EXPECT_EQ(At(img, 47, 7), kWhite);
}

namespace {

// One-pixel figures that exercise the line rasteriser: every octant and the
// slopes whose pixels round at halves, lines leaving the image and far-off
// end points, every pen style in opaque and transparent mode, polylines that
// run back over themselves, LineTo runs, closed figures and the White mode.
void DrawLineTable(Canvas& c) {
  const int dirs[][2] = {{37, 0}, {37, 11}, {37, 37}, {11, 37}, {0, 37}, {10, 5}, {7, 2}, {3, 1}, {2, 7}, {1, 1}};
  const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot};
  auto add = [&](std::initializer_list<Point> line) { c.Polyline(std::vector<Point>(line)); };
  int k = 0;
  for (const PenStyle style : styles) {
    for (const BkMode bk : {BkMode::Opaque, BkMode::Transparent}) {
      c.SetBkMode(bk);
      c.SetBkColour(0x3060A0 + k);
      c.SetPen(0x102030 * (k % 7 + 1), k % 3 == 0 ? 0 : 1, style);
      ++k;
      const int cx = 20 + (k * 29) % 120, cy = 15 + (k * 17) % 90;
      for (const auto& d : dirs)
        for (const int sx : {1, -1})
          for (const int sy : {1, -1}) add({{cx, cy}, {cx + sx * d[0], cy + sy * d[1]}});
      add({{-20, 10 + k}, {40, -5 + k}, {200, 130 - k}, {150, 90}});        // in and out of the image
      add({{-100000, 30 + k}, {100000, 60 + k}});                             // far off, mostly x
      add({{70 + k, -2000000000}, {90 - k, 2000000000}});                     // far off, mostly y
      add({{-2147483647, -2147483647}, {2147483647, 2147483647 - k * 1000}});  // the whole int range
      add({{10, 100 - k}, {120, 100 - k}, {10, 100 - k}, {60, 40}, {10, 100 - k}});  // back over itself
      add({{5, 5}, {5, 5}});                                                  // draws nothing
      c.MoveTo(3, 110 - k);
      c.LineTo(50, 112 - k);
      c.LineTo(50, 112 - k);
      c.LineTo(157, 60 + k);
      c.SetBrushSolid(0x00FF00);
      c.Polygon({{100, 10}, {150, 40 + k}, {110, 70}, {150, 10}});
      c.SetBrushClear();
      c.Rectangle(30 + k, 40, 90, 75 + k);
    }
  }
  c.SetPenMode(PenMode::White);
  c.SetPen(kBlack, 1, PenStyle::DashDot);
  c.SetBkMode(BkMode::Opaque);
  add({{0, 119}, {159, 0}});
  c.SetPenMode(PenMode::Copy);
}

// The figures drawn over noise into each 32-bit format without a clip (0),
// with a clip rectangle (1) and with a clip region of many rectangles (2)
// and with an empty clip (3) give the pixels whose digests are expected.
// The digests were taken when every one of these pictures matched QPainter's
// pixel for pixel.
void ExpectPixelsInEveryFormatAndClip(void (*draw)(Canvas&), const uint64_t (&expected)[4]) {
  auto clipped = [](Canvas& c, int clip) {
    if (clip == 1) c.SetClipRect(12, 9, 141, 97);
    if (clip == 2) c.SetClipRegion(Region::FromPolygon({{0, 60}, {80, 0}, {159, 60}, {80, 119}}, FillMode::Alternate));
    if (clip == 3) c.SetClipRect(200, 200, 300, 300);
  };
  const QImage noise = Noise(160, 120);
  for (int clip = 0; clip < 4; ++clip) {
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
      SCOPED_TRACE(testing::Message() << "clip " << clip << " format " << format);
      QImage img = noise.convertToFormat(format);
      {
        Canvas c(img);
        clipped(c, clip);
        draw(c);
      }
      img = img.convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(CountDiff(img, noise) > 4000, clip < 3);
      EXPECT_EQ(Digest(img), expected[clip]) << std::hex << Digest(img);
    }
  }
}

}  // namespace

TEST(Canvas, DirectLinesGiveTheExpectedPixels) {
  ExpectPixelsInEveryFormatAndClip(DrawLineTable, {0x019182fba6ceae36, 0x88761902979b0de2,
                                                   0xd1173088c9cb052f, 0x642e77488527c03b});
}

TEST(Canvas, ShortSolidLinesInEveryDirectionGiveTheExpectedPixels) {
  // Every line of up to ten pixels in every direction, each in a cell and a
  // colour of its own, as a lone line, as a zigzag of three points and as the
  // frame of a small polygon: the short lines written straight into the image
  // give the pixels pinned by the digest (the painter's, none more and none
  // fewer).
  auto draw = [](Canvas& c) {
    int k = 0;
    for (int dy = -10; dy <= 10; ++dy)
      for (int dx = -10; dx <= 10; ++dx) {
        const int cx = 12 + (dx + 10) * 24, cy = 12 + (dy + 10) * 36;
        c.SetPen(0x010203 * (++k % 80 + 1), 1);
        c.Polyline(std::vector<Point>{{cx, cy}, {cx + dx, cy + dy}});
        c.Polyline(std::vector<Point>{{cx, cy + 12}, {cx + dx, cy + 12 + dy}, {cx + 2 * dx, cy + 12}});
        c.SetBrushSolid(0xFFFFFF - 0x010101 * (k % 90));
        c.Polygon({{cx, cy + 24}, {cx + dx, cy + 24 + dy}, {cx + dx + dy, cy + 24 + dy - dx}});
      }
  };
  QImage direct = Noise(520, 760);
  {
    Canvas c(direct);
    draw(c);
  }
  EXPECT_GT(CountDiff(direct, Noise(520, 760)), 5000);
  EXPECT_EQ(Digest(direct), 0x1d0d8c28c154f95cu) << std::hex << Digest(direct);
}

namespace {

// Solid polygon fills that exercise the span writer: convex, concave and
// self-crossing outlines in both fill modes, slivers one pixel high or wide,
// outlines leaving the image and far-off points, with and without a frame,
// in Copy and White mode.
void DrawFillTable(Canvas& c) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-30, 190);
  int k = 0;
  for (const FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
    c.SetPolyFillMode(mode);
    for (const bool framed : {false, true}) {
      if (framed) c.SetPen(0x204060 + k, 1);
      else c.SetPen(kBlack, 1, PenStyle::Clear);
      auto fill = [&](std::vector<Point> pts) {
        c.SetBrushSolid(0x1020F0 + 0x0B0503 * ++k);
        c.Polygon(pts);
      };
      fill({{10, 10}, {70, 14}, {60, 80}, {5, 50}});                                    // convex
      fill({{80, 5}, {150, 5}, {150, 90}, {120, 30}, {80, 90}});                        // concave
      fill({{20, 100}, {60, 20}, {100, 100}, {10, 45}, {110, 45}});                     // star: crosses itself
      fill({{30, 60}, {130, 61}, {30, 62}});                                            // a sliver
      fill({{140, 20}, {141, 110}, {142, 20}});                                         // upright sliver
      fill({{-50, -40}, {200, 30}, {170, 160}, {-20, 140}});                            // over the edges
      fill({{-100000, 50}, {100000, 55}, {0, 200000}});                                 // far off
      fill({{40, 40}, {40, 40}, {90, 40}});                                             // encloses nothing
      std::vector<Point> random;
      for (int i = 0; i < 14; ++i) random.push_back({coord(rng), coord(rng)});
      fill(random);
    }
  }
  c.SetPenMode(PenMode::White);
  c.SetPen(kBlack, 1, PenStyle::Clear);
  c.SetBrushSolid(kBlack);
  c.Polygon({{100, 60}, {155, 70}, {120, 115}});
  c.SetPenMode(PenMode::Copy);
  c.SetPolyFillMode(FillMode::Alternate);
}

}  // namespace

TEST(Canvas, DirectFillsGiveTheExpectedPixels) {
  // A clip region of many rectangles leaves the fills to QPainter.
  ExpectPixelsInEveryFormatAndClip(DrawFillTable, {0xdf98a94d88555fb6, 0xddbed3632ff2e060,
                                                   0x594de8b5a751a16f, 0x642e77488527c03b});
}

TEST(Canvas, DirectLinesLandInTheImageThePainterDrawsOn) {
  // Lines written straight into the image and figures drawn by the painter
  // keep their order; an image shared before the canvas stays untouched, and
  // a copy taken while the canvas draws holds what was drawn so far.
  QImage img = Blank(40, 40);
  const QImage shared = img;
  QImage during;
  {
    Canvas c(img);
    c.SetPen(kBlack, 1);
    c.SetBrushSolid(kBlue);
    c.Rectangle(0, 0, 20, 20);  // painter fill, direct frame
    c.MoveTo(0, 30);
    c.LineTo(40, 30);  // direct
    c.FillRect(19, 25, 22, 35, kRed);  // painter, over the direct line
    during = img;
    c.SetPen(kBlack, 1);
    c.MoveTo(0, 31);
    c.LineTo(40, 31);  // direct, over the wide line
  }
  EXPECT_EQ(CountNot(shared, kWhite), 0);
  EXPECT_EQ(At(img, 0, 0), kBlack);
  EXPECT_EQ(At(img, 19, 19), kBlack);
  EXPECT_EQ(At(img, 10, 10), kBlue);
  EXPECT_EQ(At(img, 5, 30), kBlack);
  EXPECT_EQ(At(img, 20, 30), kRed);
  EXPECT_EQ(At(img, 20, 31), kBlack);
  EXPECT_EQ(At(during, 5, 30), kBlack);
  EXPECT_EQ(At(during, 5, 31), kWhite);
}

namespace {

// The box of the pixels that differ from the background.
QRect InkBox(const QImage& img, const QImage& background) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != background.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

TEST(Canvas, WideLinesStraightIntoTheImageGiveTheExpectedPixels) {
  // Round ends and joins as QPainter draws them: lines at several angles,
  // a polyline with a sharp turn, closed figures over a fill, White mode.
  // Each line covers the box of its ends widened by half the pen on every
  // side (to a pixel), a line along the rows is as thick as the pen, and
  // every width's pictures give the digest expected of them (taken when
  // they agreed with QPainter's to within 2 % of their pixels).
  const QImage blank = Blank(100, 100), black = Blank(100, 100, kBlack);
  const struct {
    int width;
    uint64_t digest;
  } widths[] = {{2, 0xed831b0dc82c9781},
                {3, 0x97fe575989a88394},
                {4, 0xe9d0c07f5768db62},
                {5, 0x09668a7e87036c55},
                {8, 0xcfe8b62859d28b93}};
  for (const auto& w : widths) {
    SCOPED_TRACE(testing::Message() << "width " << w.width);
    uint64_t digest = pixeldigest::kStart;
    for (const double degrees : {0.0, 30.0, 45.0, 90.0, 163.7, 251.0}) {
      const int dx = static_cast<int>(std::lround(37 * std::cos(degrees * M_PI / 180)));
      const int dy = static_cast<int>(std::lround(37 * std::sin(degrees * M_PI / 180)));
      QImage img = blank;
      {
        Canvas c(img);
        c.SetPen(kBlue, w.width);
        c.MoveTo(50, 50);
        c.LineTo(50 + dx, 50 + dy);
      }
      const double half = w.width / 2.0;
      const QRect box = InkBox(img, blank);
      EXPECT_NEAR(box.left(), std::min(50, 50 + dx) - half, 1) << degrees;
      EXPECT_NEAR(box.right() + 1, std::max(50, 50 + dx) + half, 1) << degrees;
      EXPECT_NEAR(box.top(), std::min(50, 50 + dy) - half, 1) << degrees;
      EXPECT_NEAR(box.bottom() + 1, std::max(50, 50 + dy) + half, 1) << degrees;
      if (dy == 0) {
        EXPECT_EQ(CountNot(img.copy(70, 0, 1, 100), kWhite), w.width);
      }
      digest = Digest(img, digest);
    }
    QImage turn = blank, closed = black;
    {
      Canvas c(turn);
      c.SetPen(kRed, w.width);
      c.Polyline({{10, 20}, {90, 30}, {12, 38}, {60, 90}});
    }
    {
      Canvas c(closed);
      c.SetPen(kRed, w.width);
      c.SetBrushSolid(kBlue);
      c.Polygon({{20, 10}, {85, 40}, {30, 50}, {70, 90}});
      c.SetPenMode(PenMode::White);
      c.SetBrushHatch(HatchStyle::Cross, kRed);
      c.Rectangle(8, 60, 40, 95);
      c.Rectangle(50, 5, 51, 30);  // one pixel wide: a line
    }
    EXPECT_EQ(At(turn, 50, 25), kRed);
    EXPECT_EQ(At(closed, 45, 34), kBlue);
    digest = Digest(closed, Digest(turn, digest));
    EXPECT_EQ(digest, w.digest) << std::hex << digest;
  }
  // A single repeated point draws nothing, as in QPainter.
  QImage img = Blank(20, 20);
  {
    Canvas c(img);
    c.SetPen(kBlack, 5);
    c.Polyline({{10, 10}, {10, 10}, {10, 10}});
  }
  EXPECT_EQ(CountNot(img, kWhite), 0);
}

TEST(Canvas, WideLinesStraightIntoTheImageKeepToTheClip) {
  // Wide lines running far outside the image and the clip: the pixels outside
  // the clip stay as they were, those inside give the digest expected of
  // them (taken when they agreed with the painter's).
  const QImage noise = Noise(120, 90);
  auto lines = [](Canvas& c) {
    for (const int width : {2, 5, 16, 64}) {
      c.SetPen(0x2040F0, width);
      c.Polyline({{-300, 10}, {400, 80}, {60, -500}, {70, 700}});
      c.Polyline({{-100000, 45 + width}, {100000, 40}});
      c.Polyline({{5 - width, 3}, {-40, 60}, {5 - width, 88}});  // just outside the left edge
    }
  };
  auto clipped = [](Canvas& c, int clip) {
    if (clip == 1) c.SetClipRect(12, 9, 101, 77);
    if (clip == 2) c.SetClipRegion(Region::FromPolygon({{0, 45}, {60, 0}, {119, 45}, {60, 89}}, FillMode::Alternate));
  };
  const uint64_t digests[3] = {0xc80bd7e9e3c9c38f, 0x25530d19acdbe41a, 0x0ad93d7c334be2ec};
  for (int clip = 0; clip < 3; ++clip) {
    QImage img = noise;
    Canvas c(img);
    clipped(c, clip);
    lines(c);
    EXPECT_EQ(Digest(*c.Image()), digests[clip]) << clip << std::hex << " " << Digest(*c.Image());
    c.SetPen(kBlack, 64);  // end points at the ends of the int range
    c.Polyline({{-2147483647, -2147483647}, {2147483647, 2147483647}, {-2147483647, 2147483647}});
    c.Polyline({{2147483647, 0}, {-2147483647, 1}});
    int outside = 0, inked = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const bool changed = img.pixel(x, y) != noise.pixel(x, y);
        inked += changed;
        if (c.GetPixel(x, y) == kInvalidColour) outside += changed;  // outside the clip
      }
    EXPECT_EQ(outside, 0) << clip;
    EXPECT_GT(inked, 1500) << clip;
  }
}

namespace {

// Runs of overlaid polygons: outlines of many short edges shrinking towards
// a centre (the steps of a gradient), inside the image, partly outside it and
// far off; steps that grow, cross each other or have rows of several spans;
// frames in the fill's colour, in another colour and none; steps a run cannot
// hold (dashed, wide and inverting pens, White mode) and other figures, pixel
// reads and the image handed out in the middle of the run.
// Without `run` the run is never begun: every polygon is painted in turn.
void DrawOverlaidRunTable(Canvas& c, bool run) {
  if (run) c.BeginOverlaidRun();
  int k = 0;
  auto step = [&](double cx, double cy, double r, int sides, double turn) {
    std::vector<Point> pts;
    for (int i = 0; i < sides; ++i) {
      const double a = turn + 2 * M_PI * i / sides, w = i % 2 ? 1.0 : 0.8;
      pts.push_back({static_cast<int>(std::lround(cx + w * r * std::cos(a))),
                     static_cast<int>(std::lround(cy + 0.7 * r * std::sin(a)))});
    }
    c.SetBrushSolid(0x0B1020 * ++k);
    c.Polygon(pts);
  };
  const struct {
    double cx, cy;
  } centres[] = {{60, 50}, {150, 100}, {-15, 30}};
  for (const auto& centre : centres) {
    for (int j = 0; j < 60; ++j) {
      if (j % 20 < 8) c.SetPen(0x0B1020 * (k + 1), 1);  // the fill's own colour
      else if (j % 20 < 14) c.SetPen(0x00FF00, 0);
      else c.SetPen(kBlack, 1, PenStyle::Clear);
      step(centre.cx, centre.cy, 70 - j * 1.15, 28 + j % 5, 0.01 * j);
    }
  }
  c.SetPen(kRed, 1);
  for (int j = 0; j < 12; ++j) step(100, 60, 5 + 4 * j, 9, 0.0);  // growing
  for (int j = 0; j < 12; ++j) step(40 + 7 * j, 70, 30, 6, 0.3 * j);  // moving across
  c.SetPolyFillMode(FillMode::Winding);
  for (int j = 0; j < 10; ++j) step(80, 60, 60 - 5 * j, 5, 0.0);  // rows of several spans
  for (int j = 0; j < 10; ++j) {
    std::vector<Point> star;
    for (int i = 0; i < 5; ++i) {
      const double a = 4 * M_PI * i / 5;
      star.push_back({static_cast<int>(80 + (55 - 5 * j) * std::cos(a)), static_cast<int>(60 + (55 - 5 * j) * std::sin(a))});
    }
    c.SetBrushSolid(0x405060 + j);
    c.Polygon(star);  // crosses itself: the winding rule fills the middle
  }
  c.SetPolyFillMode(FillMode::Alternate);
  step(100000, 50, 100000, 12, 0.0);  // far off
  step(80, 60, 40, 12, 0.0);
  c.SetPen(0x00FFFF, 1, PenStyle::Dash);
  step(80, 60, 35, 12, 0.0);
  c.SetPen(0xFF00FF, 5);
  step(80, 60, 30, 12, 0.0);
  c.SetPen(kBlack, 1);
  step(80, 60, 28, 12, 0.0);
  c.SetPenMode(PenMode::Xor);
  step(80, 60, 25, 12, 0.0);
  c.SetPenMode(PenMode::White);
  step(80, 60, 22, 12, 0.0);
  c.SetPenMode(PenMode::Copy);
  step(80, 60, 20, 12, 0.0);
  c.MoveTo(0, 60);
  c.LineTo(159, 61);
  step(80, 60, 18, 12, 0.0);
  c.FillRect(70, 50, 75, 90, 0x777777);
  step(80, 60, 16, 12, 0.0);
  const ColourRef read = c.GetPixel(80, 60);
  c.SetBrushSolid(read ^ 0x00FFFF);
  c.Polygon({{75, 55}, {85, 55}, {80, 65}});
  step(80, 60, 8, 12, 0.0);
  if (QImage* img = c.Image()) img->setPixel(80, 60, 0xFF102030);  // written after the steps before it
  step(80, 60, 4, 12, 0.0);
  c.EndOverlaidRun();
  step(80, 60, 2, 12, 0.0);
}

}  // namespace

TEST(Canvas, OverlaidRunsEndAsEveryPolygonPaintedInTurn) {
  // The pixels expected in every 32-bit format and clip ...
  ExpectPixelsInEveryFormatAndClip(
      [](Canvas& c) { DrawOverlaidRunTable(c, true); },
      {0x33ec8a5d4c0eb885, 0x01d12ba722ab9cf5, 0x7444b1c5a96286c9, 0xc47d9fe18168d454});
  // ... are those of the same polygons painted in turn outside a run.
  const QImage noise = Noise(160, 120);
  QImage inTurn = noise, held = noise;
  {
    Canvas c(inTurn);
    DrawOverlaidRunTable(c, false);
  }
  {
    Canvas c(held);
    DrawOverlaidRunTable(c, true);
  }
  EXPECT_GT(CountDiff(inTurn, noise), 10000);
  EXPECT_EQ(CountDiff(held, inTurn), 0);
}

TEST(Canvas, AnOverlaidRunLeftOpenIsPaintedWhenTheCanvasEnds) {
  QImage img = Blank(40, 40);
  {
    Canvas c(img);
    c.BeginOverlaidRun();
    c.SetPen(kRed, 1);
    c.SetBrushSolid(kBlue);
    c.Polygon({{5, 5}, {35, 5}, {35, 35}, {5, 35}});
    c.SetBrushSolid(kBlack);
    c.SetPen(kBlack, 1);
    c.Polygon({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
  }
  EXPECT_EQ(At(img, 5, 5), kRed);
  EXPECT_EQ(At(img, 7, 20), kBlue);
  EXPECT_EQ(At(img, 20, 20), kBlack);
  EXPECT_EQ(At(img, 30, 30), kBlack);
  EXPECT_EQ(At(img, 2, 2), kWhite);
}
