// Dimension label geometry: the label texts, their turning and placement,
// the boxes added to the selection extents, the pick outline, and the
// imperial length notation the labels use.
#include <cmath>

#include "kernel/dimformat.h"
#include "kernel/selectionstate.h"
#include "kernel/trig.h"
#include "kernel/queries.h"
#include "kernel/undo.h"
#include "store_items_fixture.h"

namespace {

struct Extents {
  double minX, minY, maxX, maxY;
};

void ResetExtents() {
  gSelectionMinX = gSelectionMinY = 1e7;
  gSelectionMaxX = gSelectionMaxY = -1e7;
}
Extents Current() { return {gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY}; }

using LabelRoutine = void (*)(uint8_t, double, double, double, double, double, double, double,
                              double);
// A dimension from screen pixels with no typed value, stamped as a caller does.
int32_t AddDim(uint8_t kind, double x1, double y1, double x2, double y2, double x3, double y3,
               double x4, double y4, double x5 = 0, double y5 = 0) {
  gDimValueText.clear();
  EXPECT_TRUE(AddDimension(kind, 0, x1, y1, x2, y2, x3, y3, x4, y4, x5, y5));
  SetCreatedStep(gObjectCount, 1);
  SetDeletedStep(gObjectCount, 0);
  return gObjectCount;
}
// Loads the dimension as the callers do (with the view origin), empties the
// selection extents and runs the label routine on its points.
void Label(LabelRoutine routine, int32_t d) {
  double x1, y1, x2, y2, x3, y3, x4, y4;
  uint8_t kind = 0;
  GetDimensionData(d, gViewOriginX, gViewOriginY, x1, y1, x2, y2, x3, y3, x4, y4, kind);
  ResetExtents();
  routine(kind, x1, y1, x2, y2, x3, y3, x4, y4);
}

}  // namespace

class LabelTest : public StoreItemsTest {
 protected:
  void SetUp() override {
    StoreItemsTest::SetUp();
    UseFixedMetrics(10, 20);
    TDimensionStyle& s = CurrentDimensionSettings;
    s.Decimals = 0;
    s.TextHeight = 10;
    s.TextPosition = 0;
    s.Terminator = 0;
    s.TerminatorSize = 1.414f;
    s.DimLineOverhang = 1.5f;
    s.ExtLineOverhang = 2.5f;
    s.ExtLineLength = 2.5f;
    s.LevelSymbolSize = 6;
  }
};

TEST_F(LabelTest, LinearLabelsShowPrefixesUnitAndTolerance) {
  TDimensionStyle& s = CurrentDimensionSettings;
  s.RadiusPrefixR = s.DiameterPrefixD = s.DiameterSymbol = s.PrefixM = s.ApproxSign = 1;
  s.ShowUnit = 1;
  s.UpperTolerance = "+1";
  Label(LinearLabelBox, AddDim(5, 0, 0, 100, 0, 0, 0, 100, 0));
  EXPECT_EQ(LastMeasured().text, "~MØD100 m+1");
  EXPECT_EQ(LastMeasured().font.height, -14) << "Round(1.38 * 10), character height";
  EXPECT_EQ(LastMeasured().font.face, "Arial");
  Label(LinearLabelBox, AddDim(6, 0, 0, 100, 0, 0, 0, 100, 0));
  EXPECT_EQ(LastMeasured().text, "~MR100 m+1");

  // The pick outline puts the texts around the value, "~" next to the number.
  const int32_t d = AddDim(5, 0, 0, 100, 0, 0, 0, 100, 0);
  SetDimensionTexts(d, "ca.", "lang", true, true);
  Label(ComputeDimensionLabelBox, d);
  EXPECT_EQ(LastMeasured().text, "ca. MØD~100 m lang+1");

  // A typed value is shown as it is, with the tolerance only.
  gHighlightEditedDimensions = 1;
  gDimValueText = "1234";
  ASSERT_TRUE(AddDimension(5, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0));
  Label(LinearLabelBox, gObjectCount);
  EXPECT_EQ(LastMeasured().text, "1234+1");
}

TEST_F(LabelTest, LabelsNeverReadUpsideDown) {
  const struct {
    float angle;
    int escapement;
  } cases[] = {{270.5f, 4505}, {271.0f, 2710}, {90.0f, 900}, {90.5f, 2705}, {180.0f, 3600}};
  for (const auto& c : cases) {
    const double x2 = 1000 * CosDeg(c.angle), y2 = -1000 * SinDeg(c.angle);
    float measuredAngle = 0;
    SegmentAngleUnrotated(measuredAngle, 0, 0, x2, y2);
    ASSERT_EQ(measuredAngle, c.angle);
    Label(LinearLabelBox, AddDim(2, 0, 0, x2, y2, 0, 0, x2, y2));
    EXPECT_EQ(LastMeasured().font.escapement, c.escapement) << c.angle;
  }
}

TEST_F(LabelTest, ALinearLabelBoxCentresTheTextAboveTheLine) {
  // Text "200": W = 30, H = 20. Centred on (100, 0), 1.1 H above the line.
  Label(LinearLabelBox, AddDim(2, 0, 0, 200, 0, 0, 30, 200, 30));
  EXPECT_EQ(gDimLabelX, 85);
  EXPECT_EQ(gDimLabelY, -22);
  const Extents e = Current();
  // The box (85..118, -22..0), the line ends 1.5 beyond the extension lines
  // (rounded halves to even) and the extension lines 2.5 either side.
  EXPECT_EQ(e.minX, -2);
  EXPECT_EQ(e.maxX, 202);
  EXPECT_EQ(e.minY, -22);
  EXPECT_EQ(e.maxY, 2);

  // The same at zoom 2 and another origin: label units are world / zoom.
  gZoom = 2;
  gViewOriginX = 100;
  const int32_t d = AddDim(2, -50, 0, 50, 0, -50, 15, 50, 15);  // world 0..200
  Label(LinearLabelBox, d);
  EXPECT_EQ(gDimLabelX, 70) << "corner (35, -22) in label units, about the middle 50";
  EXPECT_EQ(gDimLabelY, -44);

  // A manual text position wins whatever the text position says.
  CurrentDimensionSettings.TextPosition = 2;
  const int32_t manual = AddDim(2, -50, 0, 50, 0, -50, 15, 50, 15, 150, 200);
  Label(LinearLabelBox, manual);
  EXPECT_EQ(gDimLabelX, 400);
  EXPECT_EQ(gDimLabelY, 400);
}

TEST_F(LabelTest, CrampedLabelsMoveRightAndRadiusLinesReachThem) {
  TDimensionStyle& s = CurrentDimensionSettings;
  s.DimLineOverhang = 50;
  // Not cramped: a radius adds no dimension-line ends, however long.
  Label(LinearLabelBox, AddDim(6, 0, 0, 20, 0, 0, 0, 20, 0));
  EXPECT_EQ(Current().minX, 0);
  EXPECT_EQ(gDimLabelX, 0);

  // Cramped: the text goes right of the line and the line reaches it.
  s.TextRightWhenCramped = 1;
  Label(LinearLabelBox, AddDim(6, 0, 0, 20, 0, 0, 0, 20, 0));
  EXPECT_EQ(gDimLabelX, 22) << "m + (D + 3) / 2 = 21.5, halves to even";
  EXPECT_EQ(Current().minX, 0);
  EXPECT_EQ(Current().maxX, 22 + 22) << "the box; 2T beyond P2 lies inside";

  // A long enough dimension is not cramped.
  Label(LinearLabelBox, AddDim(6, 0, 0, 200, 0, 0, 0, 200, 0));
  EXPECT_EQ(gDimLabelX, 85);
}

TEST_F(LabelTest, ExtensionLinesAreSkippedWherePointsMeet) {
  CurrentDimensionSettings.DimLineOverhang = 0;
  CurrentDimensionSettings.ExtLineLength = 40;
  Label(LinearLabelBox, AddDim(2, 0, 0, 200, 0, 0.4, 0.3, 200, 60));
  // P3 falls on P1 in label units: only P2 has an extension line.
  EXPECT_EQ(Current().maxY, 40);
  EXPECT_EQ(Current().minX, 85) << "no line end and no extension at P1";
}

TEST_F(LabelTest, AngleLabelsMeasureTheSmallerSideAndFollowTheHorizontalLeg) {
  const auto leg = [](float angle) {
    return std::pair<double, double>{100 * CosDeg(angle), -100 * SinDeg(angle)};
  };
  const auto angleDim = [&](float a1, float a2) {
    auto [x2, y2] = leg(a1);
    auto [x3, y3] = leg(a2);
    return AddDim(10, 0, 0, x2, y2, x3, y3, 20, 0, 1, 1);
  };
  CurrentDimensionSettings.DegreeSign = 1;
  Label(AngleLabelBox, angleDim(10, 300));
  EXPECT_EQ(LastMeasured().text, " 290 º");
  Label(AngleLabelBox, angleDim(300, 10));
  EXPECT_EQ(LastMeasured().text, " 70 º");
  CurrentDimensionSettings.ApproxSign = 1;
  Label(AngleLabelBox, angleDim(45, 180));
  EXPECT_EQ(LastMeasured().text, "~ 135 º");
  EXPECT_EQ(LastMeasured().font.escapement, 450);

  gHorizontalAngleText = 1;
  Label(AngleLabelBox, angleDim(45, 180));
  EXPECT_EQ(LastMeasured().font.escapement, 3600) << "along the leg at 180, turned over";
  Label(AngleLabelBox, angleDim(0, 180));
  EXPECT_EQ(LastMeasured().font.escapement, 0) << "0 and 180 are not exchanged";

  // A typed value is measured without "º" and "~".
  gHighlightEditedDimensions = 1;
  gDimValueText = "42";
  auto [x2, y2] = leg(10);
  auto [x3, y3] = leg(100);
  ASSERT_TRUE(AddDimension(10, 0, 0, 0, x2, y2, x3, y3, 20, 0, 1, 1));
  Label(AngleLabelBox, gObjectCount);
  EXPECT_EQ(LastMeasured().text, "42");
}

TEST_F(LabelTest, AngleLabelBoxesHoldCentreArcAndText) {
  // Legs at 0 and 90 about the symbol centre (50, 50), radius 20.
  ASSERT_TRUE(AddDimension(10, 0, 0, 0, 100, 0, 0, -100, 20, 0, 50, 50));
  Label(AngleLabelBox, gObjectCount);
  const Extents e = Current();
  // The arc from (70, 50) up to (50, 30); the text " 90 " (W 40, H 20) from
  // 0.6 R out along the first leg, lifted by H: corner (62, 30).
  EXPECT_EQ(e.minX, 50);
  EXPECT_EQ(e.maxX, 62 + 44);
  EXPECT_EQ(e.minY, 30);
  EXPECT_EQ(e.maxY, 52);
}

TEST_F(LabelTest, LevelMarksShowTheirSignedValue) {
  CurrentDimensionSettings.Decimals = 2;
  // Point 2 above point 1 on the sheet: "+"; below: "-"; level: "±0.00".
  const struct {
    double y2;
    const char* text;
  } cases[] = {{-500, "+500.00"}, {500, "-500.00"}, {0, "±0.00"}};
  for (const auto& c : cases) {
    Label(LevelMarkLabelBox, AddDim(12, 0, 0, 0, c.y2, 0, 0, 10, -20));
    EXPECT_EQ(LastMeasured().text, c.text);
    EXPECT_EQ(LastMeasured().font.height, -14) << "millimetres, Round(1.38 * 10)";
  }
  platform::SetDecimalSeparator(',');
  Label(LevelMarkLabelBox, AddDim(12, 0, 0, 0, 0, 0, 0, 10, -20));
  EXPECT_EQ(LastMeasured().text, "±0,00");
  Label(LevelMarkLabelBox, AddDim(12, 0, 0, 0, -500, 0, 0, 10, -20));
  EXPECT_EQ(LastMeasured().text, "+500,00");
  platform::SetDecimalSeparator('.');

  // Typed values lose their sign, take the places and the sign of the points.
  gHighlightEditedDimensions = 1;
  CurrentDimensionSettings.Decimals = 3;
  gDimValueText = "-1.5";
  ASSERT_TRUE(AddDimension(12, 0, 0, 0, 0, 300, 0, 0, 10, -20, 0, 0));
  SetDimensionTexts(gObjectCount, "OK", "", true, false);
  Label(LevelMarkLabelBox, gObjectCount);
  EXPECT_EQ(LastMeasured().text, "OK -1.500");
  CurrentDimensionSettings.NoTrailingZeros = 1;
  ASSERT_TRUE(AddDimension(12, 0, 0, 0, 0, -300, 0, 0, 10, -20, 0, 0));
  Label(LevelMarkLabelBox, gObjectCount);
  EXPECT_EQ(LastMeasured().text, "+1.5");

  // A value text that is no number raises the reader's error.
  gDimValueText = "eins";
  EXPECT_THROW(LevelMarkLabelBox(12, 0, 0, 0, -300, 0, 0, 10, -20), platform::NumberFormatError);
  EXPECT_THROW(ComputeDimensionLabelBox(12, 0, 0, 0, -300, 0, 0, 10, -20),
               platform::NumberFormatError);
}

// With edited values shown, a dimension whose typed value is no number loads
// as typed for every caller: a window over it is no structure fault.
TEST_F(LabelTest, ATypedValueThatIsNoNumberLoadsAsTyped) {
  gDimValueText = "etwa 3 m";
  ASSERT_TRUE(AddDimension(5, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0));
  const int32_t d = gObjectCount;
  SetCreatedStep(d, 1);
  SetDeletedStep(d, 0);
  gDimValueText.clear();
  double x[4] = {}, y[4] = {};
  uint8_t kind = 0;
  EXPECT_NO_THROW(GetDimensionData(d, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind));
  EXPECT_EQ(gDimValueText, "etwa 3 m");
  EXPECT_EQ(kind, 5);
  gStructureFaultReported = 0;
  WindowSelect(-100000, -100000, 100000, 100000);
  EXPECT_EQ(gStructureFaultReported, 0);
}

TEST_F(LabelTest, CentimetreLevelMarksLeaveTheLengthUnitAlone) {
  gUnitFactor = 0.001;
  gUnitIndex = 3;
  CurrentDimensionSettings.Decimals = 7;  // centimetres with 2 decimals
  const int32_t d = AddDim(12, 0, 0, 0, -1234, 0, 0, 10, -20);
  Label(LevelMarkLabelBox, d);
  EXPECT_EQ(LastMeasured().text, "+123.40");
  Label(ComputeDimensionLabelBox, d);
  EXPECT_EQ(LastMeasured().text, " +123.40 ");
  EXPECT_EQ(gUnitFactor, 0.001);
  EXPECT_EQ(gUnitIndex, 3);
  Label(LevelMarkLabelBox, d);
  EXPECT_EQ(LastMeasured().text, "+123.40") << "a second call measures the same";
}

TEST_F(LabelTest, LevelMarkBoxesHoldSymbolAndText) {
  // P3 (0, 0), P4 (10, -20): the triangle's tip at (10, 0), its base 5.196
  // above with the corners (7, -5) and (13, -5), the text above it.
  Label(LevelMarkLabelBox, AddDim(12, 0, 0, 0, -500, 0, 0, 10, -20));
  const Extents e = Current();
  EXPECT_EQ(e.minX, 0);
  EXPECT_EQ(e.maxX, 7 + 40) << "text +500 (W 40) from x 7";
  EXPECT_EQ(e.minY, -27);
  EXPECT_EQ(e.maxY, 0);
}

TEST_F(LabelTest, PickOutlinesAreClosedBoxes) {
  Label(ComputeDimensionLabelBox, AddDim(2, 0, 0, 200, 0, 0, 30, 200, 30));
  // Text " 200 ": W 50, centred on 100, 1.1 H above the line.
  ASSERT_EQ(gPointCount, 5);
  const double want[5][2] = {{75, -22}, {130, -22}, {130, 0}, {75, 0}, {75, -22}};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(gPointX[k], want[k - 1][0]) << k;
    EXPECT_EQ(gPointY[k], want[k - 1][1]) << k;
  }
  EXPECT_EQ(gDimLabelX, 75);

  gZoom = 2;
  Label(ComputeDimensionLabelBox, AddDim(12, 0, 0, 0, -250, 0, 0, 5, -10));
  ASSERT_EQ(gPointCount, 5);
  EXPECT_EQ(gPointX[5], gPointX[1]);
  EXPECT_EQ(gPointY[5], gPointY[1]);
  // Label units: tip (5, 0), base corners (4, -3) and (6, -3); the text a
  // box height above the left corner, times the zoom.
  EXPECT_EQ(gPointX[1], 4 * 2);
  EXPECT_EQ(gPointY[1], -25 * 2);
  EXPECT_EQ(gPointX[2], (4 + 66) * 2) << "1.1 W of \" +500 \"";
  EXPECT_EQ(LastMeasured().text, " +500 ") << "text before and after, with their blanks";
}

TEST_F(LabelTest, LabelsKeepOneFontForEveryAngle) {
  SetTextMeasurer(nullptr);
  for (float angle : {0.0f, 30.0f, 120.0f, 270.5f}) {
    const double x2 = 500 * CosDeg(angle), y2 = -500 * SinDeg(angle);
    Label(LinearLabelBox, AddDim(2, 0, 0, x2, y2, 0, 0, x2, y2));
    Label(ComputeDimensionLabelBox, gObjectCount);
  }
  EXPECT_EQ(MeasuredFontsCreated(), 1);
  EXPECT_GT(std::hypot(gPointX[2] - gPointX[1], gPointY[2] - gPointY[1]), 0)
      << "the platform's metrics measure a width";
}

// Rounding to the decimals, halves to even; values at the ends of the 64-bit
// range saturate instead of overflowing.
TEST(RoundToDecimals, RoundsHalvesToEvenAndSaturatesAtTheEnds) {
  const struct {
    int64_t value;
    int decimals;
    int64_t rounded;
  } cases[] = {
      {12345, 2, 12300},         {12350, 2, 12400},         {12250, 2, 12200},
      {-12350, 2, -12400},       {12345, 4, 12345},         {INT64_MAX, 0, INT64_MAX},
      {INT64_MAX, 3, INT64_MAX}, {INT64_MIN, 0, INT64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToDecimals(c.value, c.decimals), c.rounded) << c.value;
}

// A dimension whose points lie absurdly far apart (a damaged file can carry
// them) measures a label of the largest value, never a wrapped one.
TEST_F(LabelTest, AbsurdLengthsGiveALabelWithoutOverflow) {
  for (uint8_t decimals : {0, 1, 2, 3}) {
    CurrentDimensionSettings.Decimals = decimals;
    const int32_t d = AddDim(0, 0, 0, 1e15, 0, 0, 0, 1e15, 0);
    for (LabelRoutine routine :
         {LabelRoutine{LinearLabelBox}, LabelRoutine{ComputeDimensionLabelBox}}) {
      Label(routine, d);
      const std::string text = LastMeasured().text;
      EXPECT_NE(text.find("922337203685"), std::string::npos) << text;
      EXPECT_EQ(text.find('-'), std::string::npos) << text;
    }
  }
}

TEST(LengthFraction, WholeUnitsWithReducedFractionsOrFeetAndInches) {
  const uint8_t unitIndex = gUnitIndex;
  const uint8_t decimals = DimensionWorkingSet.Decimals;
  const struct {
    uint8_t unit, decimals;
    int64_t value;
    const char* text;
  } cases[] = {
      {7, 0, 25000, "2 1/2"},   {7, 0, 7500, " 3/4"},   {7, 0, 30000, "3"},
      {7, 0, 30004, "3"},       {7, 0, 29000, "3"},     {7, 0, 29990, "3"},
      {7, 0, 29991, "3"},       {7, 0, 20300, "2"},     {7, 0, -25000, "-2 1/2"},
      {7, 0, 0, "0"},           {7, 1, 21000, "2 1/8"}, {7, 3, 10039, "1 1/256"},
      {6, 0, 55000, "5'-6\""},  {6, 0, 55200, "5'-6 1/4\""}, {6, 0, 20000, "2'-"},
      {6, 0, 2500, "3\""},      {6, 0, 59917, "6'-"},
  };
  for (const auto& c : cases) {
    gUnitIndex = c.unit;
    DimensionWorkingSet.Decimals = c.decimals;
    EXPECT_EQ(FormatLengthFraction(c.value), c.text) << c.value;
  }
  gUnitIndex = unitIndex;
  DimensionWorkingSet.Decimals = decimals;
}
