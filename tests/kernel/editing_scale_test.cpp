// Scaling the selection and rescaling it to another layer's scale.
#include <algorithm>

#include "editing_transform_fixture.h"
#include "kernel/curves.h"
#include "kernel/trig.h"

using ScaleTest = TransformTest;

TEST_F(ScaleTest, LinesAndPointsScaleAboutTheOrigin) {
  const int32_t line = Select(AddLineW(10, 20, 30, 40));
  LineRec(line).Z1 = 5;
  const int32_t poly = Select(AddPolygonW({{1, 2}, {3, 4}}));
  ScaleSelection(2, 3);
  // x is doubled and y tripled: (10, 20) gives (20, 60) and (30, 40) gives (60, 120).
  ExpectLine(line, 20, 60, 60, 120);
  EXPECT_EQ(LineRec(line).Z1, 5);  // z only under uniform factors
  EXPECT_EQ(PolyRec(poly).Y[1], 12);
  ScaleSelection(2, 2);
  // The first scaling left z at 5, and the uniform one doubles it.
  EXPECT_EQ(LineRec(line).Z1, 10);
}

TEST_F(ScaleTest, TextsKeepTheLookOfTheirScaledBox) {
  const int32_t doubled = Select(AddTextW(10, 10, 5, 30));
  ScaleSelection(2, 2);
  // Equal factors scale the height directly, 5 * 2 = 10, and leave the angle alone.
  EXPECT_EQ(TextRec(doubled).Height, 10);
  EXPECT_EQ(TextRec(doubled).Angle, 30);
  EXPECT_EQ(TextRec(doubled).X, 20);
  gSelected[doubled] = 0;

  const int32_t wide = Select(AddTextW(10, 10, 5, 0));
  ScaleSelection(2, 1);
  EXPECT_EQ(TextRec(wide).Angle, 0);
  EXPECT_NEAR(TextRec(wide).Height, 5, 1e-5);
  // Stretched only in width, the text keeps its height and takes the factor into its second size:
  // 100 * 2 = 200.
  EXPECT_NEAR(TextRec(wide).SecondSize, 200, 1e-3);  // 0 counts as 100
}

TEST_F(ScaleTest, ArcsUnderUnequalFactors) {
  // Four cases: no rotation, a turned circle, a quarter turn, and a full ellipse turned by three
  // quarters.
  const int32_t circle = Select(AddEllipseW(10, 10, 5, 5, 0, 360, 0));
  const int32_t turnedCircle = Select(AddEllipseW(10, 10, 5, 5, 10, 100, 30));
  const int32_t quarter = Select(AddEllipseW(10, 10, 8, 4, 0, 90, 90));
  const int32_t fullQuarter = Select(AddEllipseW(10, 10, 8, 4, 0, 360, 270));
  ScaleSelection(2, 1);
  EXPECT_EQ(ArcRec(circle).Radius1, 10);
  EXPECT_EQ(ArcRec(circle).Radius2, 5);
  EXPECT_EQ(ArcRec(circle).CentreX, 20);
  EXPECT_EQ(ArcRec(turnedCircle).Rotation, 0);
  // A turned circle looks the same as an unturned one, so its rotation of 30 moves into the
  // angles: 10 + 30 = 40 and 100 + 30 = 130. The unequal factors do not change the angles
  // themselves.
  EXPECT_EQ(ArcRec(turnedCircle).StartAngle, 40);
  EXPECT_EQ(ArcRec(turnedCircle).EndAngle, 130);
  // 90 degrees: unrotated, radii swapped, angles turned by a quarter.
  EXPECT_EQ(ArcRec(quarter).Rotation, 0);
  EXPECT_EQ(ArcRec(quarter).Radius1, 8);  // 4 * 2
  EXPECT_EQ(ArcRec(quarter).Radius2, 8);  // 8 * 1
  EXPECT_EQ(ArcRec(quarter).StartAngle, 90);
  EXPECT_EQ(ArcRec(quarter).EndAngle, 180);
  // A full ellipse keeps 0 to 360; adding the rotation would give 270 to 630.
  EXPECT_EQ(ArcRec(fullQuarter).StartAngle, 0);
  EXPECT_EQ(ArcRec(fullQuarter).EndAngle, 360);
  EXPECT_EQ(ArcRec(fullQuarter).Radius1, 8);
}

TEST_F(ScaleTest, AQuarterTurnedEllipseIsUnrotatedEvenByOne) {
  // -270 counts as a quarter turn as well. Factors of 1 would change nothing else, so the swapped
  // radii show the rewriting by itself.
  const int32_t e = Select(AddEllipseW(0, 0, 8, 4, 0, 90, -270));
  ScaleSelection(1, 1);
  EXPECT_EQ(ArcRec(e).Rotation, 0);
  EXPECT_EQ(ArcRec(e).Radius1, 4);
  EXPECT_EQ(ArcRec(e).Radius2, 8);
}

// A rotated ellipse under unequal factors becomes a spline through its
// sampled outline: the drawn curve must lie on the scaled ellipse, not
// inside it.
TEST_F(ScaleTest, ARotatedEllipseBecomesASplineOnTheScaledOutline) {
  const double cx = 100, cy = 50, r1 = 40, r2 = 20;
  const float rot = 30;
  gCurrentLayer = 4;
  gCurrentColour = 0x123456;
  const int32_t e = Select(AddEllipseW(cx, cy, r1, r2, 0, 360, rot, -2));
  ArcRec(e).Fill.HatchName = "ANSI31";
  // Not selected, so the first scaling passes it by and it is still an arc for the second part.
  const int32_t unchanged = AddEllipseW(cx, cy, r1, r2, 0, 360, rot);
  ScaleSelection(1, 2);
  // The object keeps its number and only its kind changes, so its data must now be read through
  // PolyRec.
  ASSERT_EQ(gObjectKind[e], kKindSpline);
  const Tpolygondaten& s = PolyRec(e);
  // A full turn in steps of 5 degrees is 72 intervals, hence 73 points with both ends.
  EXPECT_GE(s.PointCount, 73);  // at most 5 degrees apart
  EXPECT_EQ(s.Layer, 4);
  EXPECT_EQ(s.Colour, 0x123456);
  EXPECT_EQ(s.LineStyle, -2);
  EXPECT_EQ(s.Fill.HatchName, "ANSI31");
  EXPECT_EQ(gSelected[e], 1);

  // The exact scaled ellipse at parameter t.
  const auto exact = [&](double t, double& x, double& y) {
    // v is negated because y grows downwards in the drawing.
    const double u = r1 * CosDeg(static_cast<float>(t)), v = -r2 * SinDeg(static_cast<float>(t));
    x = (cx + u * CosDeg(rot) + v * SinDeg(rot)) * 1;
    // The factors 1 and 2 at the ends of these two lines must match the ScaleSelection call above.
    y = (cy + v * CosDeg(rot) - u * SinDeg(rot)) * 2;
  };
  uint16_t n = 0;
  PolygonToPointBuffer(e, n);
  gCurvePointsOnly = 1;
  ComputeCurvePoints(n, s.SplineMode);
  gCurvePointsOnly = 0;
  // Without curve points the loop below would not run, and the comparison would pass with worst at
  // 0.
  ASSERT_GT(gCurvePointCount, 10);
  double worst = 0;
  for (int32_t k = 1; k <= gCurvePointCount; ++k) {
    // For each curve point the nearest of 3600 outline samples is sought, and worst keeps the
    // largest of these distances. Neighbouring samples are at most about 0.14 apart, so their
    // spacing stays well below the limit of 0.2.
    double best = 1e9;
    for (int t = 0; t < 3600; ++t) {
      double x, y;
      exact(t / 10.0, x, y);
      best = std::min(best, std::hypot(x - gCurvePointX[k], y - gCurvePointY[k]));
    }
    worst = std::max(worst, best);
  }
  EXPECT_LT(worst, 0.2);

  // Equal factors keep the ellipse an arc.
  gSelected[e] = 0;
  Select(unchanged);
  ScaleSelection(2, 2);
  ASSERT_EQ(gObjectKind[unchanged], kKindArc);
  EXPECT_EQ(ArcRec(unchanged).Radius1, 80);
  EXPECT_EQ(ArcRec(unchanged).Rotation, rot);
}

TEST_F(ScaleTest, DimensionsByKind) {
  const int32_t linear = Select(AddDimensionW(1, 0, 0, 10, 0, 10, 10, 20, 10));
  // The text is read with a decimal comma: 1.5 * 2 gives "3".
  DimRec(linear).ValueText = "1,5";
  const int32_t worded = Select(AddDimensionW(1, 0, 0, 10, 0, 10, 10, 20, 10));
  DimRec(worded).ValueText = "ca. 3 m";  // no number: kept, and the walk goes on
  const int32_t angle = Select(AddDimensionW(10, 1, 1, 10, 0, 10, 10, 4, 4));
  DimRec(angle).TextX = 5;
  DimRec(angle).TextY = 6;
  const float height = DimRec(linear).Style.TextHeight;
  ScaleSelection(2, 2);
  EXPECT_EQ(DimRec(linear).X2, 20);
  EXPECT_EQ(DimRec(linear).TextX, 0);  // automatic placement stays
  EXPECT_EQ(DimRec(linear).ValueText, "3");
  EXPECT_EQ(DimRec(worded).ValueText, "ca. 3 m");
  EXPECT_EQ(DimRec(linear).Style.TextHeight, height);  // not a change of scale
  EXPECT_EQ(DimRec(angle).X1, 1);
  EXPECT_EQ(DimRec(angle).X4, 4);
  // Its definition points stay as they were, but the label position does scale: 5 * 2 = 10.
  EXPECT_EQ(DimRec(angle).TextX, 10);

  gRescalingForScaleChange = 1;
  gDimTextScaleDependent = 1;
  ScaleSelection(1, 3);
  // With both switches on the text height follows the factors, here the vertical one of 3.
  EXPECT_EQ(DimRec(linear).Style.TextHeight, height * 3);
  EXPECT_EQ(DimRec(linear).ValueText, "3");  // typed values only under uniform factors
}

TEST_F(ScaleTest, AFlowTextUnderUnequalFactorsIsWrappedAnew) {
  const int32_t f = Select(AddFlowTextW(10, 10, 100, 0));
  ScaleSelection(0.5, 1);
  ASSERT_EQ(host_.reflowHeights.size(), 1u);
  // 6.9 is rounded to a whole number, as the host takes the height as an integer.
  EXPECT_EQ(host_.reflowHeights[0], 7);  // 1.38 * 5
  // The test host puts each of the three words on its own line. Finding them in the record shows
  // that the wrapped text is written back to it.
  EXPECT_EQ(FlowRec(f).LineCount, 3);
  EXPECT_EQ(FlowRec(f).Lines.Line(2), "zwei");
  EXPECT_EQ(FlowRec(f).Lines.Style(3), "0000");
  EXPECT_NEAR(FlowRec(f).BoxWidth, 50, 1e-4);
  EXPECT_EQ(FlowRec(f).X, 5);
}

TEST_F(ScaleTest, LayerRescaleMapsAboutTheSheetCorner) {
  gSheetLeft = 100;
  gSheetTop = 200;
  gLayerScale[1] = 50;
  gCurrentLayer = 1;
  const int32_t line = Select(AddLineW(110, 210, 120, 200));
  gCurrentLayer = 2;
  gLayerScale[2] = 100;
  const int32_t same = Select(AddLineW(110, 210, 120, 200));
  // Layer 1 has scale 50, so k = 50 / 100 = 0.5, measured from the corner (100, 200): 110 becomes
  // 100 + 10 * 0.5 = 105, and 210 becomes 205.
  RescaleSelectionToLayerScale(100);
  ExpectLine(line, 105, 205, 110, 200);
  ExpectLine(same, 110, 210, 120, 200);  // k = 1
}

// Every dimension kind keeps its real size under a layer rescale, the arrow,
// arc-length and angle-arc dimensions (7, 8, 9, 11, 14) included.
TEST_F(ScaleTest, LayerRescaleScalesEveryDimensionKind) {
  // Again k = 0.5, but the fixture leaves the sheet corner at 0, so each coordinate is simply
  // halved, the label's included.
  gLayerScale[1] = 50;
  gCurrentLayer = 1;
  for (uint8_t kind : {0, 6, 7, 8, 9, 11, 12, 13, 14}) {
    ClearDrawing();
    const int32_t d = Select(AddDimensionW(kind, 10, 10, 20, 10, 20, 30, 40, 30));
    DimRec(d).TextX = 8;
    DimRec(d).TextY = 4;
    RescaleSelectionToLayerScale(100);
    EXPECT_EQ(DimRec(d).X1, 5) << int(kind);
    EXPECT_EQ(DimRec(d).Y3, 15) << int(kind);
    EXPECT_EQ(DimRec(d).X4, 20) << int(kind);
    EXPECT_EQ(DimRec(d).TextX, 4) << int(kind);
  }
  ClearDrawing();
  const int32_t angle = Select(AddDimensionW(10, 10, 10, 20, 10, 20, 30, 4, 4));
  RescaleSelectionToLayerScale(100);
  // Kind 10 is the exception: its points do not follow the layer rescale.
  EXPECT_EQ(DimRec(angle).X1, 10);
  EXPECT_EQ(DimRec(angle).X4, 4);
}
