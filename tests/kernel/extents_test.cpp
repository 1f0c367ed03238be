// Selection extents: the arc samples, the dimensions passed over inside the
// extents, a whole drawing of every kind, the range guard of the
// accumulator, the counts and kinds of the selection, the command enabling,
// the preview decision, marked objects, infinite construction lines and
// group extents.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernel/dimensions_store.h"
#include "kernel/images_store.h"
#include "kernel/spatialindex.h"
#include "kernel/texts_store.h"
#include "platform/fonts.h"
#include "query_fixture.h"

namespace {

class ExtentsTest : public QueryTest {
 protected:
  static void ExpectExtents(double minX, double minY, double maxX, double maxY, double tolerance = 1e-9) {
    EXPECT_NEAR(gSelectionMinX, minX, tolerance);
    EXPECT_NEAR(gSelectionMinY, minY, tolerance);
    EXPECT_NEAR(gSelectionMaxX, maxX, tolerance);
    EXPECT_NEAR(gSelectionMaxY, maxY, tolerance);
  }

  struct TBox {
    double minX, minY, maxX, maxY;
  };
  // The extents of object i selected alone (nothing else selected).
  static TBox ExtentsOf(int32_t i) {
    gSelected[i] = 1;
    ComputeSelectionExtents();
    gSelected[i] = 0;
    return {gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY};
  }

  static constexpr uint8_t kDimensionKinds[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14};

  // A dimension of sub-kind k from (x, y), about `size` long at `angle`
  // degrees (pixels at zoom 1), in one of four styles whose labels reach
  // beyond its points: 0 the start style (an angle without a text place);
  // 1 a large label with tolerances, prefixes, the unit and texts before and
  // after, on the line and pushed aside where cramped; 2 a long typed text
  // at a place of its own, below the line; 3 architectural with a typed
  // number, level marks as a cross without a symbol size.
  static int32_t AddStyledDimension(uint8_t k, int style, double x, double y, double size,
                                    double angle) {
    TDimensionStyle& s = CurrentDimensionSettings;
    s = TDimensionStyle{};
    gDimValueText.clear();
    double textX = 0, textY = 0;
    if (style == 1) {
      s.TextHeight = 20;
      s.ToleranceTextHeight = 12;
      s.UpperTolerance = "+0,2";
      s.LowerTolerance = "-0,1";
      s.ShowUnit = s.ApproxSign = s.PrefixM = s.RadiusPrefixR = s.DiameterSymbol = s.DegreeSign = 1;
      s.TextPosition = 1;
      s.TextRightWhenCramped = 1;
    } else if (style == 2) {
      s.TextHeight = 8;
      s.TextPosition = 2;
      s.TextRightWhenCramped = 1;
      s.Terminator = 1;
      gDimValueText = "ungefähr zwölf Meter und ein Stück";
      textX = x + 2 * size;
      textY = y + size;
    } else if (style == 3) {
      s.Decimals = 4;
      s.TextHeight = 5;
      s.TextPosition = 3;
      s.LevelMarkStyle = 1;
      s.LevelSymbolSize = 0;
      gDimValueText = "1234,5";
    }
    const double a = angle * M_PI / 180, b = (angle + 40 + size / 5) * M_PI / 180;
    const double ux = std::cos(a), uy = -std::sin(a), vx = std::cos(b), vy = -std::sin(b);
    bool made = false;
    if (k == 10) {
      // The legs from the vertex; the arc's radius and its centre, the text place.
      const double c = style == 0 ? 0 : x;
      made = AddDimension(10, 0, x, y, x + size * ux, y + size * uy, x + size * vx, y + size * vy,
                          size / 2, 0, c, style == 0 ? 0 : y);
    } else if (k == 11) {
      // Two lines meeting at (x, y); the arc through P4.
      made = AddDimension(11, 0, x + size * ux, y + size * uy, x + size / 2 * ux, y + size / 2 * uy,
                          x + size * vx, y + size * vy, x + 1.2 * size * vx, y + 1.2 * size * vy,
                          textX, textY);
    } else if (k == 14) {
      made = AddDimension(14, 0, x, y, x + size * ux, y + size * uy, x + size * vx, y + size * vy,
                          x + 0.8 * size * ux, y + 0.8 * size * uy, textX, textY);
    } else if (k >= 12) {
      made = AddDimension(k, 0, x, y, x, y - size, x + 20, y - size, x + 70, y - size - 10, textX,
                          textY);
    } else {
      // P3 and P4 30 beside P1 and P2.
      const double nx = -uy * 30, ny = ux * 30;
      made = AddDimension(k, 0, x, y, x + size * ux, y + size * uy, x + nx, y + ny,
                          x + size * ux + nx, y + size * uy + ny, textX, textY);
    }
    EXPECT_TRUE(made);
    if (style == 1) SetDimensionTexts(gObjectCount, "ca. Länge", "Rohbau", true, true);
    StampNewObject(gObjectCount);
    s = TDimensionStyle{};
    gDimValueText.clear();
    return gObjectCount;
  }
};

TEST_F(ExtentsTest, AFullCircleIsSampledEveryTenDegrees) {
  const int32_t circle = AddArcW(500, 500, 100, 0, 360);
  SetSelected(circle, 1);
  ComputeSelectionExtents();
  ExpectExtents(400, 400, 600, 600);
  // Turned by 5 degrees the samples lie at 5, 15, ... 365 degrees: none
  // reaches the axes, and the box is r cos 5 wide on each side.
  ASSERT_TRUE(AddArc(0, 500, 500, 100, 100, 0, 360, 5));
  const int32_t turned = gObjectCount;
  StampNewObject(turned);
  SetSelected(circle, 0);
  SetSelected(turned, 1);
  ComputeSelectionExtents();
  const double h = 100 * std::cos(5 * M_PI / 180);
  ExpectExtents(500 - h, 500 - h, 500 + h, 500 + h, 1e-6);
  EXPECT_EQ(gFilledShapeSelected, 0);
}

// The extents of many arcs together are those of each arc's samples: arcs
// whose circles lie inside the extents found before them add nothing.
TEST_F(ExtentsTest, ManyArcsTogetherHaveTheExtentsOfTheirSamples) {
  // A large circle, then small ones just beyond it on each side, then arcs
  // of every kind within and across it.
  std::vector<int32_t> arcs = {AddArcW(500, 500, 300, 0, 360), AddArcW(753, 500, 50, 0, 360),
                               AddArcW(247, 500, 50, 0, 360), AddArcW(500, 753, 50, 0, 360),
                               AddArcW(500, 247, 50, 0, 360)};
  for (int k = 0; k < 60; ++k) {
    const double r = 5 + (k * 37) % 90;
    ASSERT_TRUE(AddArc(0, 500 + (k * 53) % 400 - 200, 500 + (k * 71) % 300 - 150, r, r * (0.5 + (k % 3) * 0.25),
                       static_cast<float>((k * 29) % 360), static_cast<float>(40 + (k * 13) % 320),
                       static_cast<float>((k * 7) % 90)));
    arcs.push_back(gObjectCount);
    StampNewObject(gObjectCount);
  }
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const int32_t a : arcs) {
    SetSelected(a, 1);
    ComputeSelectionExtents();
    minX = std::min(minX, gSelectionMinX), minY = std::min(minY, gSelectionMinY);
    maxX = std::max(maxX, gSelectionMaxX), maxY = std::max(maxY, gSelectionMaxY);
    SetSelected(a, 0);
  }
  for (const int32_t a : arcs) SetSelected(a, 1);
  ComputeSelectionExtents();
  ExpectExtents(minX, minY, maxX, maxY, 0.0);
}

// The walk passes over a dimension whose box lies inside the extents found
// so far: every point it would add, its label's at the zoom among them,
// lies in that box, for every sub-kind and style, short dimensions whose
// labels are pushed aside, zoomed in, at zoom 1 and so far out that the
// labels are too small to be drawn (the extents still measure them).
TEST_F(ExtentsTest, ADimensionsPointsLieInTheBoxByWhichTheWalkPassesItOver) {
  std::mt19937 rng(79);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<int32_t> dimensions;
  for (const uint8_t k : kDimensionKinds)
    for (int style = 0; style < 4; ++style)
      for (const double size : {4.0, 30.0, 300.0})
        dimensions.push_back(
            AddStyledDimension(k, style, 1000, 1000, size * (0.5 + unit(rng)), 360 * unit(rng)));
  for (const double zoom : {0.25, 1.0, 40.0}) {
    gZoom = zoom;
    int withoutBox = 0;
    for (const int32_t d : dimensions) {
      const TBox e = ExtentsOf(d);
      TBox b{};
      if (!DimensionExtentsBox(d, b.minX, b.minY, b.maxX, b.maxY)) {
        ++withoutBox;
        continue;
      }
      const std::string what = "kind " + std::to_string(GetDimensionKind(d)) + ", entry " +
                               std::to_string(d) + ", zoom " + std::to_string(zoom);
      ASSERT_LT(e.minX, 1e9) << what;
      EXPECT_LT(b.minX, e.minX) << what;
      EXPECT_LT(b.minY, e.minY) << what;
      EXPECT_GT(b.maxX, e.maxX) << what;
      EXPECT_GT(b.maxY, e.maxY) << what;
    }
    EXPECT_EQ(withoutBox, 3)
        << "only an angle without a text place, whose arc stands about the view's origin";
  }
}

// A drawing of every kind selected whole has the extents of its objects
// measured one by one, to the last bit, though the walk measures few of its
// dimensions' labels; the dimension loaded last stays loaded as when each
// is measured.
TEST_F(ExtentsTest, AWholeDrawingHasTheExtentsOfItsObjectsMeasuredOneByOne) {
  std::mt19937 rng(4242);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto at = [&](double from, double to) { return from + (to - from) * unit(rng); };
  // The frame first: the extents of most objects after it lie within it.
  AddPolygonW({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int round = 0; round < 4; ++round) {
    // Near the border and beyond it every few objects, inside otherwise.
    auto x = [&] { return round == 0 ? at(-150, 2150) : at(150, 1850); };
    for (const uint8_t k : kDimensionKinds)
      for (int style = 0; style < 4; ++style)
        AddStyledDimension(k, style, x(), x(), at(4, 300), at(0, 360));
    AddLineW(x(), x(), x(), x());
    AddLineW(x(), x(), x(), x(), 55);
    AddArcW(x(), x(), at(5, 200), static_cast<float>(at(0, 360)), static_cast<float>(at(0, 360)));
    ASSERT_TRUE(
        AddArc(0, x(), x(), at(5, 200), at(5, 100), 10, 300, static_cast<float>(at(0, 90))));
    StampNewObject(gObjectCount);
    const double px = x(), py = x();
    AddPolygonW({{px, py}, {px + 80, py + 10}, {px + 40, py + 90}}, -1);
    SetHatchName(gObjectCount, "Kreuz");
    ASSERT_TRUE(AddBezier(0, x(), x(), x(), x(), x(), x(), x(), x()));
    StampNewObject(gObjectCount);
    for (const uint8_t mode : {0, 1}) {
      Points({{px, py}, {px + 150, py - 60}, {px + 90, py + 120}, {px + 200, py + 40}});
      ASSERT_TRUE(AddSpline(0));
      SetSplineMode(gObjectCount, mode);
      StampNewObject(gObjectCount);
    }
    ASSERT_TRUE(AddText("Fenster 1,26", "Arial", x(), x(), 30, 0, static_cast<float>(at(0, 360)), 0,
                        0, 0, 0, 0, 0, 0));
    StampNewObject(gObjectCount);
    gFlowTextLines[1] = "Wohnen";
    gFlowTextStyles[1] = "0GGW0w";
    gFlowTextLines[2] = "24,5 m²";
    gFlowTextStyles[2] = "1100000";
    ASSERT_TRUE(AddFlowText("Arial", 2, x(), x(), 250, 60, static_cast<float>(at(0, 360)), 0, 0, 0,
                            0, 0, 0, 100));
    StampNewObject(gObjectCount);
    ASSERT_TRUE(AddRasterImage(image, 0, px, py, px + 120, py + 30, px + 20, py + 90));
    StampNewObject(gObjectCount);
  }
  // The last selected object: a dimension inside the frame with a typed value.
  const int32_t last = AddStyledDimension(1, 3, 1000, 1000, 100, 30);

  // Counts the labels measured, as the platform measures them.
  int measured = 0;
  SetTextMeasurer([&](const platform::FontSpec& font, std::string_view utf8) {
    ++measured;
    const platform::TextSizeF size = platform::ScaledTextExtent(font, utf8);
    return platform::TextSize{static_cast<int>(std::lround(size.cx)),
                              static_cast<int>(std::lround(size.cy))};
  });
  for (const double zoom : {1.0, 0.25, 40.0}) {
    gZoom = zoom;
    TBox each{1e9, 1e9, -1e9, -1e9};
    measured = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      const TBox e = ExtentsOf(i);
      each = {std::min(each.minX, e.minX), std::min(each.minY, e.minY), std::max(each.maxX, e.maxX),
              std::max(each.maxY, e.maxY)};
    }
    const int measuredOneByOne = measured;
    const TBox alone = ExtentsOf(last);
    const double labelX = gDimLabelX, labelY = gDimLabelY;
    const std::string valueText = gDimValueText;

    for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 1;
    measured = 0;
    ComputeSelectionExtents();
    EXPECT_EQ(gSelectionMinX, each.minX) << "zoom " << zoom;
    EXPECT_EQ(gSelectionMinY, each.minY) << "zoom " << zoom;
    EXPECT_EQ(gSelectionMaxX, each.maxX) << "zoom " << zoom;
    EXPECT_EQ(gSelectionMaxY, each.maxY) << "zoom " << zoom;
    EXPECT_LT(each.minX, -100) << "labels and points beyond the frame";
    EXPECT_LT(alone.maxX, each.maxX);
    if (zoom <= 1.0) {
      EXPECT_LT(measured, measuredOneByOne) << "zoom " << zoom;
    }
    EXPECT_EQ(gDimLabelX, labelX);
    EXPECT_EQ(gDimLabelY, labelY);
    EXPECT_EQ(gDimValueText, valueText);
    for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = 0;
  }
}

TEST_F(ExtentsTest, CoordinatesFromTenBillionOnAreDroppedWhole) {
  ComputeSelectionExtents();  // nothing selected: the start values
  ExpectExtents(1e9, 1e9, -1e9, -1e9);
  AddPointToSelectionExtents(1e10, 5);
  AddPointToSelectionExtents(5, -1e10);
  ExpectExtents(1e9, 1e9, -1e9, -1e9);
  AddPointToSelectionExtents(9.999e9, 5);
  ExpectExtents(1e9, 5, 9.999e9, 5);  // the minimum of x stays above it
  // A line with one end that far widens the extents by its other end only.
  const int32_t line = AddLineW(10, 20, 1e10, 30);
  SetSelected(line, 1);
  ComputeSelectionExtents();
  ExpectExtents(10, 20, 10, 20);
  // The marked extents take every point.
  AddPointToMarkedExtents(1e10, 5);
  EXPECT_EQ(gMarkedMaxX, 1e10);
}

TEST_F(ExtentsTest, ThePreviewTrialRunsBelowFiveThousandObjects) {
  for (int k = 0; k < 5000; ++k) AddLineW(k, 0, k, 10);
  for (int32_t i = 1; i < 5000; ++i) gSelected[i] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(host.previewPasses, 1);
  EXPECT_EQ(host.previewTrialFlagSeen, 1);
  EXPECT_EQ(gPreviewTrial, 0);
  EXPECT_EQ(gSimplePreviewMove + gSimplePreviewRotate + gSimplePreviewMirror, 0);

  gSelected[5000] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(host.previewPasses, 1);  // no trial
  EXPECT_EQ(gSimplePreviewMove + gSimplePreviewRotate + gSimplePreviewMirror, 3);

  // A small selection whose dry pass takes longer than 25 ms gets the frame.
  DeselectAll();
  for (int32_t i = 1; i <= 10; ++i) gSelected[i] = 1;
  host.previewMs = 30;
  ComputeSelectionExtents();
  EXPECT_EQ(host.previewPasses, 2);
  EXPECT_EQ(gSimplePreviewMove + gSimplePreviewRotate + gSimplePreviewMirror, 3);

  // While a group's extents are updated: no trial, no enabling, no frame.
  host.previewMs = 0;
  const int areaOn = host.areaOn;
  for (int32_t i = 1; i <= 5000; ++i) gSelected[i] = 1;
  gUpdatingGroupExtents = 1;
  ComputeSelectionExtents();
  gUpdatingGroupExtents = 0;
  EXPECT_EQ(host.previewPasses, 2);
  EXPECT_EQ(host.areaOn, areaOn);
  EXPECT_EQ(gSimplePreviewMove + gSimplePreviewRotate + gSimplePreviewMirror, 0);
}

TEST_F(ExtentsTest, CountsKindsAndTheCurrentObject) {
  BeginGroup();
  const int32_t a = AddLineW(0, 0, 10, 10);
  AddLineW(20, 0, 30, 10);
  AddSquareW(40, 0, 10);
  EndGroup();
  const int32_t loose1 = AddLineW(100, 0, 110, 10);
  const int32_t loose2 = AddLineW(200, 0, 210, 10);
  for (int32_t i = 1; i <= 5; ++i) gSelected[i] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gSelectedTopLevelCount, 1);
  EXPECT_EQ(gSelectedGroupCount, 1);
  EXPECT_EQ(gCurrentObject, 1);
  EXPECT_EQ(gFilledShapeSelected, 1);
  EXPECT_EQ(gSelectionPresent, 1);
  ExpectExtents(0, 0, 50, 10);
  EXPECT_EQ(host.deleteShortcut, "Entf");
  EXPECT_GT(a, 1);

  DeselectAll();
  gSelected[loose1] = gSelected[loose2] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gSelectedTopLevelCount, 2);
  EXPECT_EQ(gSelectedGroupCount, 0);
  EXPECT_EQ(gCurrentObject, loose1);
  EXPECT_EQ(gFilledShapeSelected, 0);
}

TEST_F(ExtentsTest, FlagsAtBlockBordersAndTableEndsCountLikeEveryOther) {
  // Line k runs from (10 k, k) to (10 k + 1, k + 0.5).
  const int32_t n = 200;
  for (int32_t k = 1; k <= n; ++k) AddLineW(10.0 * k, k, 10.0 * k + 1, k + 0.5);
  const std::vector<int32_t> selected{1, 15, 16, 17, 63, 64, 65, 130, n};
  for (int32_t i : selected) gSelected[i] = 1;
  // A selection byte other than 1 does not select; its mark still counts.
  gSelected[48] = 2;
  for (int32_t i : {31, 32, 48, 129}) gMarked[i] = 1;
  // Flags above the object count are not the drawing's.
  AddLineW(5000, 5000, 5001, 5001);
  gSelected[n + 1] = 1;
  gMarked[n + 1] = 1;
  gObjectCount = n;
  ComputeSelectionExtents();
  gObjectCount = n + 1;
  EXPECT_EQ(gSelectedTopLevelCount, static_cast<int32_t>(selected.size()));
  EXPECT_EQ(gCurrentObject, 1);
  ExpectExtents(10, 1, 10.0 * n + 1, n + 0.5);
  EXPECT_EQ(gMarkedObjectsPresent, 1);
  EXPECT_DOUBLE_EQ(gMarkedMinX, 310);
  EXPECT_DOUBLE_EQ(gMarkedMinY, 31);
  EXPECT_DOUBLE_EQ(gMarkedMaxX, 1291);
  EXPECT_DOUBLE_EQ(gMarkedMaxY, 129.5);

  // The quiet walk of the same flags gives the same extents.
  gSelectionMinX = gSelectionMinY = gSelectionMaxX = gSelectionMaxY = gMarkedMaxX = 0;
  gObjectCount = n;
  ComputeSelectionExtentsQuiet();
  gObjectCount = n + 1;
  ExpectExtents(10, 1, 10.0 * n + 1, n + 0.5);
  EXPECT_DOUBLE_EQ(gMarkedMaxX, 1291);
}

TEST_F(ExtentsTest, TextsAloneMakeASelectionWithoutExtents) {
  ASSERT_TRUE(AddText("Kelvora", "Arial", 100, 100, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  StampNewObject(gObjectCount);
  gSelected[gObjectCount] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gSelectionPresent, 1);
  ExpectExtents(1e9, 1e9, -1e9, -1e9);
}

TEST_F(ExtentsTest, OneRasterImageAloneEnablesTheImageCommands) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(AddRasterImage(image, 0, 10, 10, 50, 10, 10, 40));
  const int32_t raster = gObjectCount;
  StampNewObject(raster);
  const int32_t line = AddLineW(0, 0, 5, 5);
  gSelected[raster] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(host.bitmapOn, 1);
  EXPECT_EQ(gCurrentRasterImage, raster);
  ExpectExtents(10, 10, 50, 40);
  gSelected[line] = 1;
  const int off = host.bitmapOff;
  ComputeSelectionExtents();
  EXPECT_EQ(host.bitmapOn, 1);
  EXPECT_EQ(host.bitmapOff, off + 1);
}

TEST_F(ExtentsTest, AnInfiniteConstructionLineReachesTheBordersOfTheDrawingArea) {
  gViewOriginX = 1000;
  gViewOriginY = 2000;
  gZoom = 2;
  const int32_t line = AddLineW(100, 50, 110, 50, 62);  // horizontal, world y 2100
  gSelected[line] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gInfiniteLineInSelection, 1);
  ExpectExtents(1000, 2100, 1000 + 800 * 2, 2100);
  // The quiet extents leave construction lines out.
  ComputeSelectionExtentsQuiet();
  ExpectExtents(1e9, 1e9, -1e9, -1e9);
  // So does nothing while the main window zooms to all objects.
  gZoomingToAllObjects = 1;
  ComputeSelectionExtents();
  ExpectExtents(1200, 2100, 1220, 2100);
}

TEST_F(ExtentsTest, PartlyMarkedObjectsMakeASelectionWhileTheyAreMovedWithIt) {
  const int32_t line = AddLineW(10, 20, 30, 40);
  gMarked[line] = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gMarkedObjectsPresent, 1);
  EXPECT_EQ(gSelectionPresent, 0);
  EXPECT_DOUBLE_EQ(gMarkedMinX, 10);
  EXPECT_DOUBLE_EQ(gMarkedMaxY, 40);
  const int areaOn = host.areaOn;
  gMovePartlyMarked = 1;
  ComputeSelectionExtents();
  EXPECT_EQ(gSelectionPresent, 1);
  EXPECT_EQ(host.areaOn, areaOn + 1);
  DeselectAll();
  EXPECT_EQ(gMarkedObjectsPresent, 0);
}

TEST_F(ExtentsTest, GroupExtentsFromTheBeginKeepTheSelectionExtents) {
  const int32_t begin = BeginGroup("Gruppe");
  AddLineW(10, 20, 30, 40);
  AddArcW(100, 100, 10, 0, 360);
  EndGroup();
  gSelectionMinX = 1;
  gSelectionMinY = 2;
  gSelectionMaxX = 3;
  gSelectionMaxY = 4;
  UpdateGroupExtentsFromBegin(begin);
  ExpectExtents(1, 2, 3, 4);
  double x1, y1, x2, y2;
  GetGroupExtents(begin, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 10);
  EXPECT_DOUBLE_EQ(y1, 20);
  EXPECT_NEAR(x2, 110, 1e-9);
  EXPECT_NEAR(y2, 110, 1e-9);
  EXPECT_EQ(gCurrentGroupName, "Gruppe");
  // With its members deleted the group stores the empty box.
  gCurrentUndoStep = 2;
  gRedoTop = 2;
  MarkDeletedInStep(begin + 1);
  MarkDeletedInStep(begin + 2);
  UpdateGroupExtentsFromBegin(begin);
  GetGroupExtents(begin, x1, y1, x2, y2);
  EXPECT_EQ(x1, 1e9);
  EXPECT_EQ(y2, -1e9);
  EXPECT_EQ(gCurvePointsOnly, 0);
}

}  // namespace
