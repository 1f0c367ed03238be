// Font stand-ins for the Windows faces and text metrics without painting.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/fonts.h"

using namespace platform;

TEST(Fonts, WindowsFacesMapToMetricCompatibleStandIns) {
  EXPECT_EQ(MapFontFace("Arial"), "Liberation Sans");
  EXPECT_EQ(MapFontFace("times new roman"), "Liberation Serif");
  EXPECT_EQ(MapFontFace("Courier New"), "Liberation Mono");
  EXPECT_EQ(MapFontFace("ISOCPEUR"), "ISOCPEUR");
  FontSpec f;
  f.face = "Arial";
  f.height = -100;
  EXPECT_EQ(QFontInfo(MakeFont(f)).family(), "Liberation Sans");
  // Arial's advance widths in 1/1000 em: H 722, e 556, l 222, o 556, so
  // "Hello" at an em of 100 pixels is 227.8 pixels wide.
  EXPECT_NEAR(TextExtent(f, "Hello").cx, 228, 2);
  f.face = "Courier New";  // monospaced at 600/1000 em
  EXPECT_NEAR(TextExtent(f, "Größe €").cx, 7 * 60, 2);
}

TEST(Fonts, HeightFollowsTheLogfontRule) {
  FontSpec cell;
  cell.height = 40;  // positive: the cell height
  const TextMetrics mc = GetTextMetrics(cell);
  EXPECT_NEAR(mc.height, 40, 1);
  EXPECT_EQ(mc.height, mc.ascent + mc.descent);
  FontSpec em = cell;
  em.height = -40;  // negative: the character height, the cell is taller
  const TextMetrics me = GetTextMetrics(em);
  EXPECT_GT(me.height, 42);
  EXPECT_EQ(TextExtent(em, "x").cy, me.height);
  // Weight, italic and escapement: bold is wider, escapement changes nothing.
  FontSpec bold = em;
  bold.weight = 700;
  EXPECT_GT(TextExtent(bold, "Wandstärke").cx, TextExtent(em, "Wandstärke").cx);
  FontSpec turned = em;
  turned.escapement = 450;
  EXPECT_EQ(TextExtent(turned, "Wand").cx, TextExtent(em, "Wand").cx);
  EXPECT_EQ(TextExtent(em, "").cx, 0);
}

TEST(Fonts, ScaledExtentsMatchTheFontOfTheTextsOwnSize) {
  // Measured at one reference size per face and style, a text's extent is
  // that of the font of its own size, within the rounding of that font.
  const struct {
    const char* face;
    int height;
    int weight;
    bool italic;
  } cases[] = {{"Arial", -7, 400, false},          {"Arial", -13, 700, false},
               {"Arial", 40, 400, true},           {"Times New Roman", -23, 400, false},
               {"Times New Roman", -100, 700, true}, {"Courier New", -57, 400, false},
               {"Arial", -350, 400, false}};
  for (const auto& c : cases) {
    FontSpec f;
    f.face = c.face;
    f.height = c.height;
    f.weight = c.weight;
    f.italic = c.italic;
    for (const char* text : {"Wandstärke 24,5 cm", "Größe €", "fi ffl m²", ""}) {
      const TextSizeF scaled = ScaledTextExtent(f, text);
      const TextSize own = TextExtent(f, text);
      EXPECT_NEAR(scaled.cx, own.cx, 1.0) << c.face << " " << c.height << " " << text;
      EXPECT_NEAR(scaled.cy, own.cy, 1.0) << c.face << " " << c.height << " " << text;
    }
  }
  // A text measured again in the same face and style, or in another, takes
  // its own advance: each face keeps the advances of the texts it measured.
  FontSpec arial, bold, courier;
  arial.height = bold.height = courier.height = -20;
  bold.weight = 700;
  courier.face = "Courier New";
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* text : {"Wand", "Wandstärke", "Wand "}) {
      EXPECT_NEAR(ScaledTextExtent(arial, text).cx, TextExtent(arial, text).cx, 1.0) << text;
      EXPECT_NEAR(ScaledTextExtent(bold, text).cx, TextExtent(bold, text).cx, 1.0) << text;
      EXPECT_NEAR(ScaledTextExtent(courier, text).cx, TextExtent(courier, text).cx, 1.0) << text;
    }
  }
  // Lines under or through the letters and the escapement change nothing,
  // and each face and style is loaded once whatever the heights.
  ForgetReferenceFaces();
  FontSpec f;
  f.face = "Arial";
  f.height = -20;
  const double plain = ScaledTextExtent(f, "Wand").cx;
  for (int height : {-5, -20, -33, -140}) {
    f.height = height;
    f.underline = height == -33;
    f.strikeOut = height == -140;
    f.escapement = 450;
    EXPECT_NEAR(ScaledTextExtent(f, "Wand").cx, plain * -height / 20.0, 1e-9) << height;
  }
  EXPECT_EQ(ReferenceFacesKept(), 1);
  f.weight = 700;
  ScaledTextExtent(f, "Wand");
  EXPECT_EQ(ReferenceFacesKept(), 2);
}
