// Value texts of dimensions: imperial fractions and feet-inch, decimals with
// the system's separator, prefixes, angles and the value behind a dimension.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/measurestate.h"
#include "annotation/valueformat.h"
#include "kernel/dimensions_store.h"
#include "kernel/dimformat.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "state/settings.h"
#include "state/view.h"

namespace {

// The formatters read unit, scale and dimension style from globals, so each test starts from a
// known set and puts the shared ones back afterwards.
class ValueFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDimensionState();
    ClearDrawing();
    ResetUndoState();
    gUnitIndex = 3;
    gUnitName = "m";
    gUnitFactor = 0.001;
    gDrawingScale = 1.0;
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0.0;
    // The expected texts are written with a comma; fixing it here keeps the machine's locale out
    // of the results.
    platform::SetDecimalSeparator(',');
  }
  void TearDown() override {
    ResetDimensionState();
    gUnitIndex = 3;
    gUnitName = "m";
    gUnitFactor = 1.0;
    platform::SetDecimalSeparator(0);
  }
};

// Values are ten-thousandths of the unit: inches for unit 7, feet for unit 6. 55200 is 5.52 ft, so
// 5 ft and 6.24 in, written 5'-6 1/4". 59917 leaves 11.9004 in, which rounds to 12 and carries
// into 6'-. Zero inches are dropped after the dash, and a bare fraction has a leading blank unless
// a minus sign takes its place.
TEST_F(ValueFormatTest, FractionsReduceCarryAndKeepTheirSign) {
  const struct {
    uint8_t unit, decimals;
    int64_t value;
    const char* text;
  } cases[] = {
      {7, 0, 25000, "2 1/2"},     {7, 0, 7500, " 3/4"},        {7, 0, 29991, "3"},
      {7, 0, 29990, "3"},         {7, 1, 21000, "2 1/8"},      {7, 2, 10156, "1 1/64"},
      {7, 0, 0, "0"},             {7, 0, -25000, "-2 1/2"},    {7, 0, -7500, "-3/4"},
      {6, 0, 55000, "5'-6\""},    {6, 0, 55200, "5'-6 1/4\""}, {6, 0, 20000, "2'-"},
      {6, 0, 2500, "3\""},        {6, 0, -55000, "-5'-6\""},   {6, 0, 59917, "6'-"},
      {6, 0, 59000, "5'-10 3/4\""}, {6, 0, 50050, "5'-"},      {6, 0, 9958, "1'-"},
  };
  for (const auto& c : cases) {
    gUnitIndex = c.unit;
    // Decimals sets how fine the fraction may get: with 2, 10156 still shows its 1/64.
    DimensionWorkingSet.Decimals = c.decimals;
    EXPECT_EQ(FormatLengthFraction(c.value), c.text) << c.value << " unit " << int(c.unit);
  }
}

TEST_F(ValueFormatTest, LengthTextsRoundToEvenAndTakeThePrefixesInOrder) {
  // The style is a reference to the global set, so every setting made here stays in force for the
  // expectations below it until it is changed.
  TDimensionStyle& w = DimensionWorkingSet;
  w.Decimals = 2;
  gUnitFactor = 1.0;
  // A half goes to the even digit: 2.345 drops to 2,34 while 2.355 rises to 2,36.
  EXPECT_EQ(FormatDimensionValue(kSubLinear, 0, 0, 2.345, 0), "2,34");
  EXPECT_EQ(FormatDimensionValue(kSubLinear, 0, 0, 2.355, 0), "2,36");
  w.Decimals = 4;
  EXPECT_EQ(FormatDimensionValue(kSubLinear, 0, 0, 2.3456, 0), "2,3456");
  w.Decimals = 1;
  // All prefixes are on together, so the two texts show both their order and that R stays out of
  // diameters, and D and Ø out of radii.
  w.DiameterPrefixD = w.DiameterSymbol = w.PrefixM = w.ApproxSign = w.RadiusPrefixR = 1;
  EXPECT_EQ(FormatDimensionValue(kSubDiameter, 0, 0, 12.5, 0), "~MØD12,5");
  EXPECT_EQ(FormatDimensionValue(kSubRadius, 0, 0, 12.5, 0), "~MR12,5");
  w.ShowUnit = 1;
  w.DiameterPrefixD = w.DiameterSymbol = w.PrefixM = w.ApproxSign = 0;
  gUnitName = "m";
  // The value is the distance between the two points, here a 3-4-5 triangle.
  EXPECT_EQ(FormatDimensionValue(kSubLinear, 0, 0, 3, 4), "5 m");
  // Imperial units without decimal display write fractions.
  w.ShowUnit = 0;
  w.Decimals = 0;
  gUnitIndex = 7;
  EXPECT_EQ(FormatDimensionValue(kSubLinear, 0, 0, 2.5, 0), "2 1/2");
  w.ImperialDecimal = 1;
  // With decimals forced, 2.5 at no decimals is again a half and goes to the even 2.
  EXPECT_EQ(FormatDimensionValue(kSubLinear, 0, 0, 2.5, 0), "2");
}

TEST_F(ValueFormatTest, AnglesRunCounterClockwiseFromTheFirstLeg) {
  TDimensionStyle& w = DimensionWorkingSet;
  w.Decimals = 0;
  w.DegreeSign = 1;
  // Legs at 350 and 10 degrees (y grows downwards).
  const double r = 100.0, a1 = 350.0 * M_PI / 180.0, a2 = 10.0 * M_PI / 180.0;
  EXPECT_EQ(FormatAngleValue(0, 0, r * std::cos(a1), -r * std::sin(a1), r * std::cos(a2),
                             -r * std::sin(a2)),
            "20º");
  // The second leg lies at 10 degrees, below the first, so a full turn is added: 370 - 350 gives
  // the 20, and the third angle is the middle, 360.
  EXPECT_NEAR(gMeasureAngle1, 350.0f, 1e-3);
  EXPECT_NEAR(gMeasureAngle2, 370.0f, 1e-3);
  EXPECT_NEAR(gMeasureAngle3, 360.0f, 1e-3);
  w.DegreeSign = 0;
  w.ApproxSign = 1;
  w.PrefixM = 1;  // no other prefix for angles
  EXPECT_EQ(FormatAngleValue(0, 0, 10, 0, 0, -10), "~90");
}

TEST_F(ValueFormatTest, ArcLengthAppendsTheUnitWithoutABlank) {
  TDimensionStyle& w = DimensionWorkingSet;
  w.Decimals = 2;
  w.ShowUnit = 1;
  gUnitFactor = 1.0;
  // A quarter circle of radius 2 about (10, 10): pi.
  EXPECT_EQ(FormatArcLengthValue(12, 10, 20, 10, 10, 8, 10, 0), "3,14m");
  // The centre is not passed in: the lines y = 10 and x = 10 through the point pairs meet at (10,
  // 10), 2 away from (12, 10).
  EXPECT_DOUBLE_EQ(gMeasureArcLengthRadius, 2.0);
}

TEST_F(ValueFormatTest, TheValueOfADimensionIsMeasuredOrRefused) {
  CurrentDimensionSettings.Decimals = 1;
  gUnitFactor = 1.0;
  BeginUndoStep();
  // P3 to P4 is 100.04 long, which one decimal turns into 100.0.
  ASSERT_TRUE(AddDimension(2, 0, 0, 0, 100, 0, 0, 10, 100.04, 10, 0, 0));
  StampNewObject(gObjectCount);
  double v = -1.0;
  EXPECT_TRUE(GetDimensionValue(gObjectCount, v));
  EXPECT_DOUBLE_EQ(v, 100.0) << "the dimension line P3-P4, to one decimal";

  ASSERT_TRUE(AddDimension(10, 0, 0, 0, 100, 0, 0, 100, 20, 0, 0, 0));
  StampNewObject(gObjectCount);
  // Set again because the first call stored 100 here; only a fresh marker shows that a refusal
  // writes nothing.
  v = -1.0;
  EXPECT_FALSE(GetDimensionValue(gObjectCount, v));
  EXPECT_EQ(v, -1.0) << "angles are refused and leave the value alone";

  // A stored value that is no number is refused, never thrown out.
  gDimValueText = "abc";
  ASSERT_TRUE(AddDimension(2, 0, 0, 0, 50, 0, 0, 0, 50, 0, 0, 0));
  // Cleared at once so that the text stays with this one dimension.
  gDimValueText.clear();
  StampNewObject(gObjectCount);
  const uint8_t edited = gHighlightEditedDimensions;
  gHighlightEditedDimensions = 1;
  EXPECT_NO_THROW(EXPECT_FALSE(GetDimensionValue(gObjectCount, v)));
  gHighlightEditedDimensions = edited;
}

}  // namespace
