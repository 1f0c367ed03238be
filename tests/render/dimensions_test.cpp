// Dimension value texts and the painters of every dimension family, with
// pixel checks on small images.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "state/layers.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing.h"
#include "kernel/undo.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "mainwindow/settingspass.h"
#include "platform/numbers.h"
#include "render/dimensions.h"
#include "kernel/trig.h"
#include "render_fixture.h"

namespace {

class DimensionsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ResetDimensionState();
    DimensionWorkingSet = TDimensionStyle{};
    gDimValueText.clear();
    gUnitIndex = 1;
    gUnitFactor = 1.0;
    gUnitName = "mm";
    gDimensionTextOffsetX = gDimensionTextOffsetY = 0;
    gDimensionPenWidth = 0.1;
    platform::SetDecimalSeparator('.');
    SetScale(1.0);
    NewImage(240, 160);
  }
  void TearDown() override {
    platform::SetDecimalSeparator(0);
    ResetDimensionState();
    gUnitIndex = 3;
    gUnitFactor = 1.0;
    gUnitName = "m";
    RenderFixture::TearDown();
  }
  TDimensionStyle& W() { return DimensionWorkingSet; }
  // A call at one millimetre per pixel, scale 1.
  TDimensionCall Call(uint8_t kind, std::initializer_list<double> points, double u = 1.0) {
    TDimensionCall c;
    c.canvas = &canvas();
    c.subKind = kind;
    c.u = u;
    c.scale = 1.0;
    c.colour = 0;
    c.pen = 1;
    int k = 0;
    auto it = points.begin();
    for (; k < 4 && it != points.end(); ++k) {
      c.x[k] = *it++;
      c.y[k] = *it++;
    }
    return c;
  }
  // Ink inside a rectangle.
  int InkIn(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image_.height()); ++y)
      for (int x = std::max(0, left); x < std::min(right, image_.width()); ++x) n += Ink(x, y);
    return n;
  }
};

TEST_F(DimensionsTest, DecimalsInCentimetresRestoreTheUnit) {
  gUnitIndex = 3;
  gUnitFactor = 0.001;
  W().Decimals = 6;
  EXPECT_EQ(LinearDimensionText(Call(0, {0, 0, 1234, 0, 0, 0, 1234, 0})), "123.4");
  EXPECT_EQ(gUnitIndex, 3);
  EXPECT_EQ(gUnitFactor, 0.001);
}

TEST_F(DimensionsTest, TrailingZerosAndSeparator) {
  const struct {
    int64_t value;
    uint8_t noZeros;
    const char* text;
  } cases[] = {{25000, 1, "2.5"}, {24990, 1, "2.5"}, {25000, 0, "2.50"}, {20000, 1, "2"}, {24990, 0, "2.50"}};
  for (const auto& c : cases) {
    W().NoTrailingZeros = c.noZeros;
    EXPECT_EQ(FormatDimensionValue(c.value, 2), c.text) << c.value;
  }
  platform::SetDecimalSeparator(',');
  EXPECT_EQ(ApplyDecimalSeparator("12.50"), "12,50");
  W().NoTrailingZeros = 0;
  EXPECT_EQ(LinearDimensionText(Call(0, {0, 0, 25, 0, 0, 0, 25, 0}, 0.5)), "12,50");
  platform::SetDecimalSeparator('.');
  EXPECT_EQ(ApplyDecimalSeparator("12,50"), "12.50");
}

// An own value text is written again with 0 to 3 decimals; from 4 on (the
// centimetre settings 5 to 8 included) it stays as typed.
TEST_F(DimensionsTest, AnOwnValueTextStaysAsTypedFromDecimalsFourOn) {
  platform::SetDecimalSeparator(',');
  gDimValueText = "12,55";
  const struct {
    uint8_t decimals;
    const char* text;
  } cases[] = {{0, "13"},    {2, "12,55"}, {3, "12,550"}, {4, "12,55"},
               {5, "12,55"}, {6, "12,55"}, {8, "12,55"}};
  for (const auto& c : cases) {
    W().Decimals = c.decimals;
    EXPECT_EQ(LinearDimensionText(Call(0, {0, 0, 40, 0, 0, 0, 40, 0})), c.text) << int(c.decimals);
  }
}

TEST_F(DimensionsTest, PrefixOrder) {
  W().TextBefore = "ca.";
  W().PrefixM = W().DiameterSymbol = W().DiameterPrefixD = W().ApproxSign = W().RadiusPrefixR = 1;
  W().Decimals = 0;
  EXPECT_EQ(LinearDimensionText(Call(kDimDiameter, {0, 0, 12, 0, 0, 0, 12, 0})), "ca. MØD~12");
  EXPECT_EQ(LinearDimensionText(Call(kDimRadius, {0, 0, 12, 0, 0, 0, 12, 0})), "ca. MR~12");
}

TEST_F(DimensionsTest, TypedValueThatIsNoNumberStandsAsItIs) {
  W().TextHeight = 8;
  // Its points and commas stay too, whatever the system's separator.
  for (const char separator : {',', '.'}) {
    platform::SetDecimalSeparator(separator);
    for (const char* typed : {"ca. 100", "1,5 x 2,5 m"}) {
      gDimValueText = typed;
      EXPECT_EQ(LinearDimensionText(Call(0, {0, 0, 12, 0, 0, 0, 12, 0})), typed) << separator;
    }
  }
  gDimValueText = "siehe Plan";
  EXPECT_EQ(LinearDimensionText(Call(0, {0, 0, 12, 0, 0, 0, 12, 0})), "siehe Plan");
  DrawLinearDimension(Call(0, {40, 80, 200, 80, 40, 120, 200, 120}));
  EXPECT_GT(InkIn(60, 40, 180, 80), 30);  // the text above the line
}

// Where the text of a dimension from P1 at angle a lies: only the text is drawn.
class DimensionTextSide : public DimensionsTest {
 protected:
  void DrawAt(double a) {
    W().NoDimLine = 1;
    W().TextHeight = 8;
    const double x1 = 120, y1 = 120, len = 100;
    DrawLinearDimension(Call(0, {x1, y1, x1 + len * CosDeg(static_cast<float>(a)),
                                 y1 - len * SinDeg(static_cast<float>(a)), x1, y1, x1, y1}));
  }
};

TEST_F(DimensionTextSide, TextIsNeverUpsideDown) {
  NewImage(240, 240);
  DrawAt(180);  // drawn right to left, read left to right above the line
  EXPECT_GT(InkIn(0, 0, 240, 120), 30);
  EXPECT_EQ(InkIn(0, 121, 240, 240), 0);

  NewImage(240, 240);
  DrawAt(90.6);  // 90.57 degrees after rounding to pixels: not turned, left of the line
  EXPECT_GT(InkIn(0, 0, 119, 240), 30);
  EXPECT_EQ(InkIn(122, 0, 240, 240), 0);

  NewImage(240, 240);
  DrawAt(91.5);  // 91.72 degrees after rounding: turned, right of the line
  EXPECT_EQ(InkIn(0, 0, 117, 240), 0);
  EXPECT_GT(InkIn(117, 0, 240, 240), 30);
}

TEST_F(DimensionsTest, CrampedTextGoesOutAndArrowsTurnInwards) {
  W().Terminator = kTerminatorArrow;
  W().TerminatorSize = 6;
  W().FilledTerminators = 1;
  W().TextPosition = 0;
  W().TextRightWhenCramped = 1;
  W().TextHeight = 8;
  DrawLinearDimension(Call(0, {100, 80, 120, 80, 100, 100, 120, 100}));
  // The text stands beyond P2, above the line.
  EXPECT_GT(InkIn(126, 50, 240, 79), 20);
  EXPECT_EQ(InkIn(0, 50, 95, 77), 0);
  // Arrow bodies lie outside the line: base 6 pixels beyond each end.
  EXPECT_TRUE(Ink(95, 79) && Ink(95, 81));
  EXPECT_TRUE(Ink(125, 79) && Ink(125, 81));
  EXPECT_FALSE(Ink(105, 79) || Ink(115, 81));

  // Without the option the text stays centred over the short line.
  NewImage(240, 160);
  W().TextRightWhenCramped = 0;
  DrawLinearDimension(Call(0, {100, 80, 120, 80, 100, 100, 120, 100}));
  EXPECT_GT(InkIn(80, 50, 110, 79), 10);
  EXPECT_TRUE(Ink(105, 79) && Ink(115, 81));  // arrows point outwards
}

TEST_F(DimensionsTest, TextOnTheLineLeavesAGap) {
  W().TextPosition = 1;
  W().Terminator = 3;  // none
  W().TextHeight = 2;  // a font of 3 pixels: the text is left out, its room stays
  DrawLinearDimension(Call(0, {20, 80, 220, 80, 20, 120, 220, 120}));
  const std::string row = Row(80, 20, 220);
  const size_t gapStart = row.find('.'), gapEnd = row.rfind('.');
  ASSERT_NE(gapStart, std::string::npos);
  // Centred on the middle, about the text's width plus 1 mm.
  EXPECT_NEAR((gapStart + gapEnd) / 2.0, 100, 2);
  EXPECT_EQ(row.find('#', gapStart), gapEnd + 1);
}

TEST_F(DimensionsTest, RadiusHasOneTerminatorAndNoExtensionLines) {
  W().Terminator = kTerminatorArrow;
  W().TerminatorSize = 8;
  W().FilledTerminators = 1;
  W().TextPosition = 0;
  DrawLinearDimension(Call(kDimRadius, {40, 100, 200, 100, 40, 100, 200, 100}));
  EXPECT_TRUE(Ink(195, 99) && Ink(195, 101));  // arrow at P2
  EXPECT_FALSE(Ink(45, 99) || Ink(45, 101));
  EXPECT_EQ(InkIn(0, 104, 240, 160), 0);  // no extension lines below
}

TEST_F(DimensionsTest, LevelMarks) {
  gUnitIndex = 3;
  gUnitFactor = 0.001;
  W().Decimals = 2;
  // 1250 mm above at 1:100 (12.5 pixels at 1 mm per pixel).
  TDimensionCall c = Call(kDimLevelMark, {0, 100, 0, 75, 10, 100, 40, 90}, 0.5);
  c.scale = 100;
  EXPECT_EQ(LevelMarkValueText(c), "+1.25");
  c.y[1] = 100;
  EXPECT_EQ(LevelMarkValueText(c), "±0.00");
  W().Decimals = 0;
  EXPECT_EQ(LevelMarkValueText(c), "±0");
  W().Decimals = 2;
  c.y[1] = 125;
  EXPECT_EQ(LevelMarkValueText(c), "-1.25");
  gDimValueText = "+1,25";
  c.y[1] = 75;
  EXPECT_EQ(LevelMarkValueText(c), "+1.25");
  gDimValueText.clear();

  // Triangle above the level line with the text beside it.
  c = Call(kDimLevelMarkFilled, {0, 100, 0, 80, 20, 100, 150, 60});
  W().LevelSymbolSize = 10;
  W().TextHeight = 8;
  DrawLevelMark(c);
  EXPECT_TRUE(Ink(60, 100));  // the level line
  EXPECT_TRUE(Ink(150, 96));  // inside the filled triangle above its apex
  EXPECT_GT(InkIn(140, 70, 240, 92), 20);
}

TEST_F(DimensionsTest, AngleSweepsCounterClockwise) {
  W().Decimals = 0;
  W().DegreeSign = 1;
  W().ApproxSign = 1;
  const double c = 100;
  TDimensionCall call = Call(kDimAngleSymbol, {c, c, c + 50 * CosDeg(45), c - 50 * SinDeg(45), c + 50 * CosDeg(315),
                                               c - 50 * SinDeg(315), 20, 0});
  EXPECT_EQ(AngleDimensionText(call), "~270º ");
}

TEST_F(DimensionsTest, TerminatorShapes) {
  canvas().SetPen(0, 1);
  DrawDimensionTerminator(canvas(), kTerminatorArrow, 50, 50, 0, 10, true, 0);
  EXPECT_TRUE(Ink(50, 50));
  EXPECT_TRUE(Ink(59, 49) && Ink(59, 51) && Ink(60, 48) && Ink(60, 52));  // base 10 to the right, 5 wide
  EXPECT_FALSE(Ink(49, 50) || Ink(62, 50));
  DrawDimensionTerminator(canvas(), kTerminatorStroke, 100, 50, 0, 10, false, 0);
  EXPECT_TRUE(Ink(97, 53) && Ink(103, 47));  // rising to the right
  DrawDimensionTerminator(canvas(), kTerminatorCircle, 150, 50, 0, 10, false, 0);
  EXPECT_TRUE(Ink(145, 50) && !Ink(150, 50));
  const int before = InkCount();
  DrawDimensionTerminator(canvas(), 3, 200, 50, 0, 10, true, 0);
  EXPECT_EQ(InkCount(), before);
}

// One dimension of each family onto a picture: each leaves ink where it belongs.
TEST_F(DimensionsTest, EveryFamilyPaints) {
  W().TerminatorSize = 4;
  W().TextPosition = 0;
  W().TextHeight = 8;
  DrawLeaderDimension(Call(kDimLeader, {20, 140, 60, 140, 60, 100, 120, 100}));
  EXPECT_TRUE(Ink(90, 100) || Ink(90, 99));  // the shoulder under the text
  EXPECT_GT(InkIn(60, 70, 122, 99), 20);     // the text above the shoulder ends at P4

  NewImage(240, 160);
  DrawAngleDimension(Call(kDimAngleArc, {40, 140, 200, 140, 40, 20, 140, 140}));
  EXPECT_GT(InkIn(100, 60, 200, 140), 40);  // arc and text between the legs

  NewImage(240, 160);
  DrawArcLengthDimension(Call(kDimArcLength, {140, 100, 160, 100, 100, 60, 100, 40}));
  EXPECT_GT(InkCount(), 60);

  NewImage(240, 160);
  gDimensionTextOffsetX = 60;
  gDimensionTextOffsetY = 100;
  DrawAngleSymbolDimension(Call(kDimAngleSymbol, {20, 140, 200, 140, 20, 20, 30, 0}));
  EXPECT_TRUE(Ink(80, 100) || Ink(89, 100));  // the horizontal leg of the symbol
  EXPECT_GT(InkIn(55, 60, 120, 100), 20);
}

class DimensionObjectTest : public DimensionsTest {
 protected:
  void SetUp() override {
    DimensionsTest::SetUp();
    InitObjectStore();
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0;
    gCurrentUndoStep = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
    for (auto& sub : gActiveSubLayer) sub = 1;
    gLayerDisplayMode = 0;
  }
  void TearDown() override {
    ClearDrawing();
    gCurrentUndoStep = 0;
    DimensionsTest::TearDown();
  }
};

TEST_F(DimensionObjectTest, TypedTextThatIsNoNumberDoesNotHideTheDimension) {
  NewImage(480, 320);
  ASSERT_TRUE(AddDimension(0, 0, 20, 80, 200, 80, 20, 120, 200, 120, 0, 0));
  SetCreatedStep(gObjectCount, 1);
  gDimensionPool[gRecordIndex[gObjectCount]].ValueText = "zwölf";
  gHighlightEditedDimensions = 1;
  DrawObjects(canvas(), 0, gObjectCount, 0, 0, 480, 320, 0, 0, 480, 320, 0.5, 1.0);
  EXPECT_GT(InkIn(40, 159, 400, 162), 300);  // the dimension line
  EXPECT_GT(InkIn(80, 100, 360, 159), 30);   // and its text
}

// Everything a dimension paints, and the outlines its label is grabbed and
// selected by, lie within the box the spatial index keeps for it at the zoom
// of the view: for every kind, with plain labels, with long ones (texts
// before and after, tolerances in a larger font, prefixes, the unit, text
// on the line, cramped), and with typed values at a large scale or in feet
// and inches, at zooms where the font is large, four pixels and one pixel
// high.
TEST_F(DimensionObjectTest, EverythingADimensionShowsLiesInItsIndexBox) {
  struct TShape {
    uint8_t kind;
    double p[8];  // P1..P4 in pixels at the zoom (P4.x of kind 10: the legs' length)
    double textX, textY;
  };
  const TShape shapes[] = {
      {1, {400, 350, 520, 350, 400, 400, 520, 400}, 0, 0},
      {1, {400, 350, 410, 350, 400, 400, 410, 400}, 0, 0},  // cramped
      {5, {400, 350, 520, 380, 400, 400, 520, 430}, 0, 0},
      {6, {400, 350, 412, 340, 400, 350, 412, 340}, 0, 0},
      {7, {400, 400, 440, 400, 470, 330, 540, 330}, 0, 0},
      {8, {400, 400, 440, 400, 470, 330, 400, 330}, 0, 0},
      {9, {400, 400, 440, 400, 470, 330, 540, 330}, 0, 0},
      {10, {400, 400, 500, 400, 400, 300, 30, 0}, 450, 350},
      {11, {510, 350, 530, 350, 450, 290, 450, 270}, 0, 0},
      {12, {400, 400, 400, 330, 420, 330, 470, 320}, 0, 0},
      {13, {400, 300, 400, 330, 420, 330, 470, 340}, 0, 0},
      {14, {400, 420, 560, 420, 400, 300, 500, 420}, 0, 0},
      {12, {400, 400, 400, 330, 420, 330, 470, 320}, 300, 200},  // a moved label
  };
  struct TLabel {
    const char* name;
    void (*style)(TDimensionStyle&);
    const char* typed;
    double scale;
    uint8_t unit;  // gUnitIndex: 1 mm, 6 feet
  };
  const TLabel labels[] = {
      {"plain", [](TDimensionStyle&) {}, "", 1.0, 1},
      {"long",
       [](TDimensionStyle& w) {
         w.TextBefore = "ca. Länge";
         w.TextAfter = "Rohbau WW";
         w.UpperTolerance = "+0,25";
         w.LowerTolerance = "-0,1";
         w.ToleranceTextHeight = 5.0f;
         w.ShowUnit = w.ApproxSign = w.PrefixM = w.DiameterSymbol = w.RadiusPrefixR = w.DegreeSign = 1;
         w.TextRightWhenCramped = 1;
         w.TextPosition = 1;
         w.TextFlags = 1;
         w.Decimals = 3;
       },
       "", 1.0, 1},
      {"typed", [](TDimensionStyle& w) { w.TextPosition = 2; }, "123456.789", 250.0, 1},
      {"feet", [](TDimensionStyle& w) { w.Decimals = 4; w.FontName = "Times New Roman"; }, "", 50.0, 6},
  };
  const double zooms[] = {0.25, 1.2, 20.0};  // the 3.5 high font 19, 4 and 1 pixels high
  NewImage(900, 700);
  gHighlightEditedDimensions = 1;
  for (const TLabel& label : labels) {
    for (const TShape& shape : shapes) {
      for (const double u : zooms) {
        const std::string what = std::string(label.name) + " kind " + std::to_string(shape.kind) + " at " +
                                 std::to_string(u) + " with P2 " + std::to_string(shape.p[2]);
        CurrentDimensionSettings = TDimensionStyle{};
        label.style(CurrentDimensionSettings);
        gDrawingScale = label.scale;
        gUnitIndex = label.unit;
        gUnitFactor = label.unit == 6 ? 1.0 / 304.8 : 1.0;
        gUnitName = label.unit == 6 ? "ft" : "mm";
        gZoom = u;
        SetScale(u);
        const double* p = shape.p;
        ASSERT_TRUE(AddDimension(shape.kind, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], shape.textX,
                                 shape.textY))
            << what;
        const int32_t dim = gObjectCount;
        SetCreatedStep(dim, 1);
        gDimensionPool[gRecordIndex[dim]].ValueText = label.typed;
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        ASSERT_TRUE(ObjectReachBox(dim, minX, minY, maxX, maxY)) << what;
        auto inBox = [&](double x, double y) { return x >= minX && x <= maxX && y >= minY && y <= maxY; };

        NewImage(900, 700);
        DrawObjects(canvas(), dim, dim, 0, 0, 900, 700, 0, 0, 900, 700, u, gDrawingScale);
        int ink = 0, outside = 0;
        for (int y = 0; y < 700; ++y) {
          for (int x = 0; x < 900; ++x) {
            if (!Ink(x, y)) continue;
            ++ink;
            // The pixel's square against the box.
            if (!(x + 1 >= minX / u && x <= maxX / u && y + 1 >= minY / u && y <= maxY / u)) ++outside;
          }
        }
        EXPECT_GT(ink, 0) << what;
        EXPECT_EQ(outside, 0) << what;

        // The outline a grab of the label tests, and the angle symbol's
        // label box the area selections test.
        double d[8] = {};
        uint8_t kind = 0;
        GetDimensionData(dim, gViewOriginX, gViewOriginY, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], kind);
        if (kind == 10) {
          gSelectionMinX = gSelectionMinY = 1e6;
          gSelectionMaxX = gSelectionMaxY = -1e6;
          AngleLabelBox(kind, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
          EXPECT_TRUE(inBox(gSelectionMinX, gSelectionMinY) && inBox(gSelectionMaxX, gSelectionMaxY)) << what;
        } else if (kind >= 1 && kind <= 13 && !(kind <= 6 && LinearLabelHidden(kind, DimensionWorkingSet, u))) {
          ComputeDimensionLabelBox(kind, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
          for (int k = 1; k <= 4; ++k) EXPECT_TRUE(inBox(gPointX[k], gPointY[k])) << what << " corner " << k;
        }
        ClearDrawing();
      }
    }
  }
  CurrentDimensionSettings = TDimensionStyle{};
  gHighlightEditedDimensions = 0;
  gDrawingScale = 1.0;
}

}  // namespace

namespace {

// Every dimension kind keeps the value it shows when it is turned, copied and
// moved with its legs, through undo and redo, and at any zoom: the value is
// measured from the stored points, not from the pixels they were rounded to.
class DimensionValueKeptTest : public DimensionObjectTest {
 protected:
  // The value texts of the dimensions that exist now, in table order, as
  // shown at a view of upp millimetres a pixel.
  static std::vector<std::string> ShownValues(double upp) {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (gObjectKind[i] != kKindDimension || !ObjectExists(i)) continue;
      double x[4] = {}, y[4] = {};
      uint8_t kind = 0;
      GetDimensionData(i, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
      TDimensionCall c;
      c.subKind = kind;
      c.u = upp;
      for (int k = 0; k < 4; ++k) c.x[k] = x[k] / upp, c.y[k] = y[k] / upp;
      switch (kind) {
        case kDimLeader: case kDimLeaderRadius: case kDimLeaderDiameter:
          out.push_back(LeaderDimensionText(c)); break;
        case kDimAngleSymbol: case kDimAngleArc: out.push_back(AngleDimensionText(c)); break;
        case kDimArcLength: out.push_back(ArcLengthDimensionText(c)); break;
        case kDimLevelMark: case kDimLevelMarkFilled: out.push_back(LevelMarkValueText(c)); break;
        default: out.push_back(LinearDimensionText(c)); break;
      }
    }
    return out;
  }
};

TEST_F(DimensionValueKeptTest, TurnCopyUndoAndRedoKeepEveryKindsValue) {
  W().Decimals = 2;
  W().NoTrailingZeros = 0;
  struct Case {
    uint8_t kind;
    double p[8];
    const char* value;  // at one millimetre a pixel, before any edit
  };
  const Case cases[] = {
      {2, {100, 100, 1100, 100, 100, 50, 1100, 50}, "1000.00"},
      {3, {100, 100, 1100, 400, 100, 50, 1100, 50}, "1000.00"},
      {5, {500, 500, 900, 500, 300, 500, 700, 500}, "400.00"},
      {6, {500, 500, 900, 500, 500, 500, 900, 500}, "400.00"},
      {7, {100, 100, 500, 400, 600, 400, 800, 400}, "500.00"},
      {10, {500, 500, 900, 500, 500, 100, 30, 0}, "90.00"},
      {11, {900, 500, 1000, 500, 500, 100, 500, 0}, "628.32"},
      {12, {100, 100, 100, 600, 150, 600, 250, 600}, "-500.00"},
      {14, {500, 500, 900, 500, 500, 100, 700, 300}, "90.00"},
  };
  for (const Case& c : cases) {
    const auto& p = c.p;
    ASSERT_TRUE(AddDimension(c.kind, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], 0, 0));
    SetCreatedStep(gObjectCount, 1);
  }
  const std::vector<std::string> start = ShownValues(1.0);
  ASSERT_EQ(start.size(), std::size(cases));
  for (size_t k = 0; k < start.size(); ++k)
    EXPECT_EQ(start[k].substr(0, start[k].find_first_of(" º")), cases[k].value) << int(cases[k].kind);

  // The same values at every zoom, after every step.
  const auto expectStartValues = [&](const char* step, size_t copies) {
    for (const double upp : {1.0, 7.3, 0.37, 23.0}) {
      std::vector<std::string> want;
      for (size_t n = 0; n < copies; ++n) want.insert(want.end(), start.begin(), start.end());
      std::vector<std::string> got = ShownValues(upp);
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, want) << step << " at " << upp << " mm a pixel";
    }
  };
  expectStartValues("drawn", 1);
  for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 1;
  gSelectionPresent = 1;

  CopySelectionForUndo();
  RotateSelection(false, 333.3, 777.7, 45.0);
  expectStartValues("turned by 45 degrees", 1);
  CopySelectionForUndo();
  RotateSelection(false, -12.5, 40.25, -17.3);
  expectStartValues("turned by -17.3 degrees", 1);
  CopySelectionForUndo();
  DuplicateSelection();
  MoveSelection(1234.5, -321.7);
  expectStartValues("copied and moved", 2);
  UndoStep();
  expectStartValues("undone", 1);
  UndoStep();
  UndoStep();
  expectStartValues("undone to the start", 1);
  RedoStep();
  RedoStep();
  RedoStep();
  expectStartValues("redone", 2);
}

}  // namespace
