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
