// The colour steps of "Farben bearbeiten": one colour by hue, lightness,
// saturation and the RGB shares, and the whole selection as one undo step.
#include <cstdlib>

#include "raster_fixture.h"
#include "commands/rastercommands.h"
#include "render/hls.h"
#include "tools/coloradjust.h"

namespace {

// Packs the result as 0x00BBGGRR, red in the lowest byte, which is the order the colour literals
// below are written in: 0x0000FA is red 250.
int32_t FromHls(uint16_t h, uint8_t l, uint8_t s) {
  uint8_t r = 0, g = 0, b = 0;
  HlsToRgb(h, l, s, r, g, b);
  return r + 256 * g + 65536 * b;
}
uint16_t HueOf(int32_t c) {
  uint16_t h = 0;
  uint8_t l = 0, s = 0;
  RgbToHls(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, h, l, s);
  return h;
}
uint8_t LightnessOf(int32_t c) {
  uint16_t h = 0;
  uint8_t l = 0, s = 0;
  RgbToHls(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, h, l, s);
  return l;
}
// Every channel within one unit.
bool Near(int32_t a, int32_t b, int tolerance) {
  // Shifts 0, 8 and 16 visit red, green and blue; the top byte is not compared. A difference equal
  // to the tolerance still passes.
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

}  // namespace

TEST(ColourSteps, OneColourByHueLightnessSaturationAndShares) {
  // Hue: 340 + 36 wraps to 16, 20 - 36 to 344.
  int32_t c = FromHls(340, 128, 255);
  // Full saturation at middle lightness keeps the hue recoverable from the 8-bit channels;
  // rounding there is why the checks allow one degree.
  AdjustColourHls(c, 36.0f, 0, 0);
  EXPECT_NEAR(HueOf(c), 16, 1);
  c = FromHls(20, 128, 255);
  AdjustColourHls(c, -36.0f, 0, 0);
  EXPECT_NEAR(HueOf(c), 344, 1);
  // A full turn is no turn.
  int32_t turned = 0xFF0000, kept = 0xFF0000;
  AdjustColourHls(turned, 360.0f, 0, 0);
  // The reference takes a zero step through the same function, so any rounding of the conversion
  // falls on both sides and exact equality can be asked for.
  AdjustColourHls(kept, 0, 0, 0);
  EXPECT_EQ(turned, kept);
  // Lightness: clamped at both ends; white stays white.
  c = 0xFFFFFF;
  AdjustColourHls(c, 0, 25.5f, 0);
  EXPECT_EQ(c, 0xFFFFFF);
  c = FromHls(0, 240, 0);
  // 240 + 25.5 = 265.5 lies above the range and must stop at 255 instead of wrapping; further down
  // 1 - 2.55 stops at 0.
  AdjustColourHls(c, 0, 25.5f, 0);
  EXPECT_EQ(LightnessOf(c), 255);
  c = FromHls(0, 1, 0);
  AdjustColourHls(c, 0, -2.55f, 0);
  EXPECT_EQ(c, 0x000000);
  // Shares: clamped, rounded, the other shares untouched.
  c = 0x0000FA;
  AdjustColourRgb(c, 25.5f, 0, 0);
  EXPECT_EQ(c, 0x0000FF);
  c = 0x1E140A;  // (10, 20, 30)
  AdjustColourRgb(c, 2.55f, 0, 0);
  EXPECT_EQ(c, 0x1E140D);  // 12.55 -> 13
  c = 0x000000;
  AdjustColourRgb(c, -25.5f, 0, 0);
  EXPECT_EQ(c, 0x000000);
}

// Ten steps of 36 degrees make 360. Each step stores rounded 8-bit channels that the next one
// starts from, so errors can add up and two units per channel are allowed.
TEST(ColourSteps, TenHueStepsOfTenPercentComeBackToTheStart) {
  for (int32_t start : {0x3366CC, 0x20A040, 0x0000FF, 0x808000}) {
    int32_t c = start;
    for (int k = 0; k < 10; ++k) AdjustColourHls(c, 36.0f, 0, 0);
    EXPECT_TRUE(Near(c, start, 2)) << std::hex << start << " became " << c;
  }
}

using ColourSelectionTest = RasterTest;

TEST_F(ColourSelectionTest, ImageAndLineChangeTogetherAndUndoTogether) {
  const int32_t image = AddImage(Picture(4, 4, 0x00000A));
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0x000014, 0, 0, 10, 0));
  // AddLine only reports success; the new object's number is the table count, so it has to be read
  // before anything else is added.
  const int32_t line = gObjectCount;
  StampNewObject(line);
  SetSelected(image, 1);
  SetSelected(line, 1);
  const int32_t steps = gCurrentUndoStep;
  ColourRgbCommand(25.5f, 0, 0);
  EXPECT_EQ(gCurrentUndoStep, steps + 1);
  // Looked up again by kind, because the command may put copies into the table and shift the
  // numbers held in image and line. The size checks also show that replaced versions are not
  // listed.
  const auto images = Existing(kKindRaster);
  const auto lines = Existing(kKindLine);
  ASSERT_EQ(images.size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(PixelColour(PictureOf(images[0]), 3, 3), 0x000024);  // 10 + 25.5 = 35.5 -> 36
  int32_t colour = 0;
  GetObjectColour(lines[0], colour);
  EXPECT_EQ(colour, 0x00002E);  // 20 + 25.5 = 45.5 -> 46
  UndoStep();
  EXPECT_EQ(PixelColour(PictureOf(Existing(kKindRaster)[0]), 0, 0), 0x00000A);
  GetObjectColour(Existing(kKindLine)[0], colour);
  EXPECT_EQ(colour, 0x000014);
}

TEST_F(ColourSelectionTest, OutlineAndFillChangeMetafilesAndConstructionLinesKeepTheirs) {
  BeginUndoStep();
  gCurrentLineStyle = -1;
  gPointCount = 4;
  const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
  for (int k = 0; k < 4; ++k) {
    // The point arrays are filled from index 1, so slots 1 to 4 go with a gPointCount of 4.
    gPointX[k + 1] = xs[k];
    gPointY[k + 1] = ys[k];
  }
  ASSERT_TRUE(AddPolygon(0x000010));
  gCurrentLineStyle = 1;
  const int32_t polygon = gObjectCount;
  StampNewObject(polygon);
  SetFillColour(polygon, 0x000020);
  ASSERT_TRUE(AddMetafile(std::string(64, '\0'), 0, 0, 10, 0, 0, 10));
  const int32_t metafile = gObjectCount;
  StampNewObject(metafile);
  gCurrentLineStyle = 51;  // a construction line
  ASSERT_TRUE(AddLine(0x000030, 0, 0, 10, 0));
  gCurrentLineStyle = 1;
  const int32_t guide = gObjectCount;
  StampNewObject(guide);
  // Without this the unchanged colour checked below would prove nothing about construction lines.
  ASSERT_TRUE(IsConstructionLineStyle(guide));
  for (int32_t i : {polygon, metafile, guide}) SetSelected(i, 1);
  std::string before;
  {
    double a, b, c, d, e, f;
    GetMetafile(metafile, a, b, c, d, e, f, before);
  }
  ColourRgbCommand(2.55f, 0, 0);
  // The objects keep their numbers except for the copies put in between.
  int32_t colour = 0;
  const int32_t p = Existing(kKindPolygon)[0];
  GetObjectColour(p, colour);
  EXPECT_EQ(colour, 0x000013);  // 16 + 2.55 = 18.55 -> 19
  // The fill gets the same shift as the outline: 32 + 2.55 = 34.55 -> 35, which is 0x23.
  EXPECT_EQ(GetFillColour(p), 0x000023);
  int32_t guideColour = 0;
  GetObjectColour(Existing(kKindLine)[0], guideColour);
  EXPECT_EQ(guideColour, 0x000030);
  std::string after;
  double a, b, c, d, e, f;
  GetMetafile(Existing(kKindMetafile)[0], a, b, c, d, e, f, after);
  EXPECT_EQ(after, before);
}

TEST_F(ColourSelectionTest, AbortingOneImageStillChangesTheNextOne) {
  const int32_t first = AddImage(Picture(10, 100, 0x000000));
  const int32_t second = AddImage(Picture(10, 100, 0x000000), 20, 0);
  SetSelected(first, 1);
  SetSelected(second, 1);
  // The answer is scripted once, at 40, and must end only the image being worked on; the loop over
  // the selection goes on.
  AnswerAt(40, true);
  ColourRgbCommand(0, 0, 25.5f);
  const auto images = Existing(kKindRaster);
  ASSERT_EQ(images.size(), 2u);
  // Row 99 is the last of 100: still black in the aborted image, changed in the second one, which
  // was worked through to its end.
  EXPECT_EQ(PixelColour(PictureOf(images[0]), 0, 99), 0x000000);
  EXPECT_EQ(PixelColour(PictureOf(images[1]), 0, 99), 0x1A0000);  // 25.5 -> 26
  // The busy state has to be released after an abort too.
  EXPECT_EQ(gBusy, 0);
}

// The image exists but is not selected, so the command must leave before it opens a step;
// otherwise the user would have an undo that changes nothing.
TEST_F(ColourSelectionTest, NothingSelectedMakesNoUndoStep) {
  AddImage(Picture(2, 2, 0x000000));
  const int32_t steps = gCurrentUndoStep;
  ColourHlsCommand(36.0f, 0, 0);
  EXPECT_EQ(gCurrentUndoStep, steps);
}
