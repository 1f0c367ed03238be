// DXF files as other programs write them (data/README): plotting, drawing,
// tracing and PostScript converters with their own ways (a comment first,
// no tables, codes and numbers padded with blanks, old polylines with
// bulges, splines of control points, layer names in the code page or in
// UTF-8). Both imports bring every part in with its layer, colour and size.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "exchange/cadimport.h"
#include "kernel/curves.h"
#include "kernel/queries_shapes.h"
#include "exchange_fixture.h"

namespace {

class DxfToolsTest : public DxfImportTest {
 protected:
  // What arrived: "count kind layer colour" per kind, layer and colour
  // (the converter's layer, the CAD import's sub-layer; colours as the
  // program keeps them, 0xBBGGRR), the texts with their height, and the
  // width and height of what the lines, curves and arcs' ends cover.
  static std::vector<std::string> Arrived(bool cad) {
    std::map<std::string, int> counts;
    std::vector<std::string> texts;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    const auto cover = [&](double x, double y, double r = 0) {
      x0 = std::min(x0, x - r), x1 = std::max(x1, x + r);
      y0 = std::min(y0, y - r), y1 = std::max(y1, y + r);
    };
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      const std::string layer =
          cad ? gSubLayerNames[GetLayer(i)][GetSubLayer(i)] : gLayerNames[GetLayer(i)];
      int32_t colour = 0;
      GetObjectColour(i, colour);
      const TObjectKind k = GetObjectKind(i);
      const auto slot = gRecordIndex[static_cast<std::size_t>(i)];
      const char* kind = "other";
      if (k == kKindLine) {
        kind = "line";
        double ax, ay, bx, by;
        GetLinePoints(i, ax, ay, bx, by);
        cover(ax, ay), cover(bx, by);
      } else if (k == kKindArc) {
        kind = "arc";
        const tbogendaten& a = gArcPool[slot];
        // Its ends (the bulges of traced outlines are arcs of large radius).
        for (const double d : {a.StartAngle, a.EndAngle})
          cover(a.CentreX + a.Radius1 * std::cos(d * std::numbers::pi / 180),
                a.CentreY - a.Radius2 * std::sin(d * std::numbers::pi / 180));
      } else if (k == kKindPolygon || k == kKindSpline) {
        kind = k == kKindPolygon ? "polygon" : "spline";
        const Tpolygondaten& p = gPolygonPool[slot];
        for (int q = 0; q < p.PointCount; ++q) cover(p.X[q], p.Y[q]);
      } else if (k == kKindFlowText) {
        kind = "text";
        const Tfliestextdaten& t = gFlowTextPool[slot];
        texts.push_back("'" + t.Lines.Line(1) + "' h" + TwoDecimals(t.FontHeight));
      }
      ++counts[std::string(kind) + " " + layer + " " + std::to_string(colour)];
    }
    std::vector<std::string> out;
    for (const auto& [what, n] : counts) out.push_back(std::to_string(n) + " " + what);
    out.insert(out.end(), texts.begin(), texts.end());
    out.push_back(TwoDecimals(x1 - x0) + " x " + TwoDecimals(y1 - y0));
    return out;
  }
};

TEST_F(DxfToolsTest, FilesOfOtherProgramsArriveWhole) {
  // Colours: 0 black (7 and by layer 7), 0x0000FF red (1), 0xFF0000 blue
  // (5), 0x008000 green (94).
  struct Case {
    const char* file;
    bool cad;
    std::vector<std::string> arrived;
  } cases[] = {
      // The curve y = x of 1 to 111 by 1 to 75 mm (its first point
      // doubled) and a label of its own height, with a comment first,
      // numbers padded with blanks and style and layer of no table.
      {"gnuplot.dxf", false, {"2 line 0 0", "1 text 0 0", "'Titel' h1.46", "110.82 x 74.58"}},
      {"gnuplot.dxf", true, {"2 line 0 0", "1 text 0 0", "'Titel' h1.46", "110.82 x 74.58"}},
      // A triangle and a curve, by lines, on a layer named in UTF-8 in a
      // DXF 12 file without a code page.
      {"inkscape-r12.dxf", false, {"17 line Wände 0", "30.00 x 32.86"}},
      {"inkscape-r12.dxf", true, {"17 line Wände 0", "30.00 x 32.86"}},
      // The triangle red, the circle blue by four Bézier splines (and the
      // dot Inkscape adds at its start), the curve black; the layer in the
      // code page. The curve reaches down to 7.11, not to its control
      // points' 0.
      {"inkscape-r14.dxf", false,
       {"1 line Wände 16711680", "3 line Wände 255", "1 spline Wände 0", "6 spline Wände 16711680",
        "70.00 x 32.88"}},
      {"inkscape-r14.dxf", true,
       {"1 line Wände 16711680", "3 line Wände 255", "1 spline Wände 0", "6 spline Wände 16711680",
        "70.00 x 32.88"}},
      // The triangle as a closed light-weight polyline.
      {"inkscape-r14-poly.dxf", false,
       {"1 polygon Wände 255", "1 spline Wände 0", "6 spline Wände 16711680", "70.00 x 32.88"}},
      {"inkscape-r14-poly.dxf", true,
       {"3 line Wände 255", "1 spline Wände 0", "6 spline Wände 16711680", "70.00 x 32.88"}},
      // Old polylines in inches: the triangle and the circle closed, the
      // curve open; the text by block colour.
      {"pstoedit.dxf", false,
       {"10 line 0 32768", "1 polygon 0 16711680", "1 polygon 0 255", "1 text 0 0", "'Hallo' h0.17",
        "2.36 x 1.19"}},
      {"pstoedit.dxf", true,
       {"41 line 0 16711680", "4 line 0 255", "10 line 0 32768", "1 text 0 0", "'Hallo' h0.17",
        "2.36 x 1.19"}},
      // Two outlines of 16 bulged vertices each, the polylines without
      // their own point.
      {"potrace.dxf", false, {"32 arc 0 0", "19.00 x 9.96"}},
      {"potrace.dxf", true, {"32 arc 0 0", "19.00 x 9.96"}},
  };
  for (const Case& c : cases) {
    const char* path = c.cad ? " (CAD import)" : " (converter)";
    EXPECT_EQ(Import(KELVORA_SOURCE_DIR "/tests/exchange/data/" + std::string(c.file), c.cad),
              std::vector<std::string>{})
        << c.file << path;
    EXPECT_EQ(Arrived(c.cad), c.arrived) << c.file << path;
  }
}

// A spline given by its fit points alone, as simple writers give it, runs
// through them, one of control points through points of the curve they
// define, by both imports (the converter's intermediate file has no word
// for it).
TEST_F(DxfToolsTest, SplinesRunThroughTheirFitPointsOrByTheirControlPoints) {
  Spit(Path("f.dxf"),
       DxfOf("0~SECTION~2~ENTITIES~"
             "0~SPLINE~8~0~70~8~71~3~72~8~73~4~40~0~40~0~40~0~40~0~40~1~40~1~40~1~40~1~"
             "10~0~20~0~30~0~10~10~20~10~30~0~10~20~20~0~30~0~10~30~20~10~30~0~"
             "0~SPLINE~8~0~70~8~71~3~72~0~73~0~74~4~"
             "11~0~21~20~31~0~11~10~21~30~31~0~11~20~21~20~31~0~11~30~21~30~31~0~"
             "0~ENDSEC~0~EOF"));
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Path("f.dxf"), cad), std::vector<std::string>{});
    std::vector<int> modes;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindSpline) {
        uint8_t mode = 9;
        GetSplineMode(i, mode);
        modes.push_back(mode);
      }
    EXPECT_EQ(modes, (std::vector<int>{1, 1})) << (cad ? "CAD import" : "converter");
  }
}

// The sheet of a converted drawing holds what its arcs cover, not their
// whole circles: the bulges of traced outlines are arcs of large radius,
// and a nearly straight one made the drawing larger than any sheet.
TEST_F(DxfToolsTest, ArcsOfLargeRadiusDoNotStretchTheSheet) {
  struct Case {
    const char* name;
    std::string file;
    std::string sheet;
    int arcs;
  } cases[] = {
      {"traced", KELVORA_SOURCE_DIR "/tests/exchange/data/potrace.dxf", "23 x 14", 32},
      {"nearly straight", Path("f.dxf"), "10 x 1", 1},
  };
  Spit(Path("f.dxf"), DxfOf("0~SECTION~2~ENTITIES~0~LWPOLYLINE~8~0~90~2~70~0~10~0~20~0~42~0.00001~"
                            "10~10~20~0~0~ENDSEC~0~EOF"));
  for (const Case& c : cases) {
    EXPECT_EQ(Import(c.file, false), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(std::to_string(gSheetWidth) + " x " + std::to_string(gSheetHeight), c.sheet) << c.name;
    EXPECT_EQ(CountKind(kKindArc), c.arcs) << c.name;
  }
}

// Splines of control points arrive in the shape their degree, knots and
// weights give them, by both imports: the program's own spline of control
// points is another curve (a circle of Bézier pieces came in lumpy, an
// S-curve twice as high). Each curve as ezdxf 0.18 evaluates it
// (construction_tool().approximate(16)), in the order of the file; where
// the drawing lands shows by its first lines. The polyline of degree 1 in
// spline-curves.dxf arrives as its two lines.
TEST_F(DxfToolsTest, SplinesOfControlPointsKeepTheirShape) {
  using Points = std::vector<std::array<double, 2>>;
  struct Case {
    const char* file;
    double lines[2][4];  // the first two LINEs of the file: from x y to x y
    std::size_t lineCount;
    Points corners;  // where lines meet
    std::vector<Points> curves;
  } cases[] = {
      {"spline-curves.dxf",
       {{0, 0, 100, 50}, {0, 0, 100, 50}},
       3,
       {{80, 30}, {90, 50}, {100, 30}},
       {
           { {0, 0}, {3.5254, 5.9521}, {6.6406, 9.1797}, {9.4043, 10.2393}, {11.875, 9.6875}, {14.1113, 8.0811}, {16.1719, 5.9766}, {18.1152, 3.9307}, {20, 2.5}, {21.8848, 2.085}, {23.8281, 2.4609}, {25.8887, 3.2471}, {28.125, 4.0625}, {30.5957, 4.5264}, {33.3594, 4.2578}, {36.4746, 2.876}, {40, 0} },
           { {70, 0}, {69.9595, 0.8985}, {69.8331, 1.8196}, {69.614, 2.7516}, {69.2979, 3.6809}, {68.8828, 4.5929}, {68.37, 5.4721}, {67.7635, 6.303}, {67.0711, 7.0711}, {66.303, 7.7635}, {65.4721, 8.37}, {64.5929, 8.8828}, {63.6809, 9.2979}, {62.7516, 9.614}, {61.8196, 9.8331}, {60.8985, 9.9595}, {60, 10} },
           { {100, 10}, {99.2979, 13.6809}, {97.0711, 17.0711}, {93.6809, 19.2979}, {90, 20}, {86.3191, 19.2979}, {82.9289, 17.0711}, {80.7021, 13.6809}, {80, 10}, {80.7021, 6.3191}, {82.9289, 2.9289}, {86.3191, 0.7021}, {90, 0}, {93.6809, 0.7021}, {97.0711, 2.9289}, {99.2979, 6.3191}, {100, 10} },
           { {0, 30}, {2.4219, 34.5312}, {4.6875, 38.125}, {6.7969, 40.7812}, {8.75, 42.5}, {10.5469, 43.2812}, {12.1875, 43.125}, {13.6719, 42.0312}, {15, 40}, {16.3281, 37.9688}, {17.8125, 36.875}, {19.4531, 36.7188}, {21.25, 37.5}, {23.2031, 39.2188}, {25.3125, 41.875}, {27.5781, 45.4688}, {30, 50} },
           { {66.6667, 33.3333}, {68.5417, 36.3542}, {69.1667, 40}, {68.5417, 43.6458}, {66.6667, 46.6667}, {63.6458, 48.5417}, {60, 49.1667}, {56.3542, 48.5417}, {53.3333, 46.6667}, {51.4583, 43.6458}, {50.8333, 40}, {51.4583, 36.3542}, {53.3333, 33.3333}, {56.3542, 31.4583}, {60, 30.8333}, {63.6458, 31.4583}, {66.6667, 33.3333} },
       }},
      {"inkscape-r14.dxf",
       {{10, 40, 40, 40}, {40, 40, 40, 20}},
       3,
       {{10, 40}, {40, 40}, {40, 20}},
       {
           { {70, 35}, {69.2467, 34.9717}, {68.5053, 34.888}, {67.7781, 34.7505}, {67.0678, 34.5609}, {66.3767, 34.3209}, {65.7075, 34.032}, {65.0625, 33.6961}, {64.4443, 33.3147}, {63.8554, 32.8895}, {63.2982, 32.4222}, {62.7752, 31.9144}, {62.289, 31.3678}, {61.842, 30.7841}, {61.4367, 30.1649}, {61.0756, 29.512}, {60.7612, 28.8268} },
           { {60.7612, 28.8268}, {60.4991, 28.1201}, {60.2927, 27.403}, {60.1414, 26.6786}, {60.0447, 25.9498}, {60.0021, 25.2195}, {60.0128, 24.4906}, {60.0764, 23.7662}, {60.1921, 23.0491}, {60.3596, 22.3423}, {60.5781, 21.6486}, {60.8471, 20.9712}, {61.166, 20.3128}, {61.5342, 19.6765}, {61.9512, 19.0651}, {62.4163, 18.4816}, {62.9289, 17.9289} },
           { {62.9289, 17.9289}, {63.4816, 17.4163}, {64.0651, 16.9512}, {64.6765, 16.5342}, {65.3128, 16.166}, {65.9712, 15.8471}, {66.6486, 15.5781}, {67.3423, 15.3596}, {68.0491, 15.1921}, {68.7662, 15.0764}, {69.4906, 15.0128}, {70.2195, 15.0021}, {70.9498, 15.0447}, {71.6786, 15.1414}, {72.403, 15.2927}, {73.1201, 15.4991}, {73.8268, 15.7612} },
           { {73.8268, 15.7612}, {74.512, 16.0756}, {75.1649, 16.4367}, {75.7841, 16.842}, {76.3678, 17.289}, {76.9144, 17.7752}, {77.4222, 18.2982}, {77.8895, 18.8554}, {78.3147, 19.4443}, {78.6961, 20.0625}, {79.032, 20.7075}, {79.3209, 21.3767}, {79.5609, 22.0678}, {79.7505, 22.7781}, {79.888, 23.5053}, {79.9717, 24.2467}, {80, 25} },
           { {80, 25}, {79.9877, 25.4959}, {79.9511, 25.9884}, {79.8904, 26.4767}, {79.8061, 26.96}, {79.6984, 27.4375}, {79.5677, 27.9084}, {79.4144, 28.3717}, {79.2388, 28.8268}, {79.0412, 29.2728}, {78.8219, 29.7089}, {78.5814, 30.1342}, {78.3199, 30.548}, {78.0378, 30.9494}, {77.7354, 31.3376}, {77.413, 31.7117}, {77.0711, 32.0711} },
           { {77.0711, 32.0711}, {76.7117, 32.413}, {76.3376, 32.7354}, {75.9494, 33.0378}, {75.548, 33.3199}, {75.1342, 33.5814}, {74.7089, 33.8219}, {74.2728, 34.0412}, {73.8268, 34.2388}, {73.3717, 34.4144}, {72.9084, 34.5677}, {72.4375, 34.6984}, {71.96, 34.8061}, {71.4767, 34.8904}, {70.9884, 34.9511}, {70.4959, 34.9877}, {70, 35} },
           { {10, 10}, {11.875, 11.5381}, {13.75, 12.4609}, {15.625, 12.8564}, {17.5, 12.8125}, {19.375, 12.417}, {21.25, 11.7578}, {23.125, 10.9229}, {25, 10}, {26.875, 9.0771}, {28.75, 8.2422}, {30.625, 7.583}, {32.5, 7.1875}, {34.375, 7.1436}, {36.25, 7.5391}, {38.125, 8.4619}, {40, 10} },
       }},
  };
  // The distance of p from the polyline q.
  const auto off = [](const std::array<double, 2>& p, const Points& q) {
    double best = 1e300;
    for (std::size_t k = 1; k < q.size(); ++k) {
      const double ux = q[k][0] - q[k - 1][0], uy = q[k][1] - q[k - 1][1];
      const double len2 = ux * ux + uy * uy;
      const double f =
          len2 > 0 ? std::clamp(((p[0] - q[k - 1][0]) * ux + (p[1] - q[k - 1][1]) * uy) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(p[0] - q[k - 1][0] - f * ux, p[1] - q[k - 1][1] - f * uy));
    }
    return best;
  };
  for (const Case& c : cases)
    for (const bool cad : {false, true}) {
      const std::string what = std::string(c.file) + (cad ? " (CAD import)" : " (converter)");
      EXPECT_EQ(Import(KELVORA_SOURCE_DIR "/tests/exchange/data/" + std::string(c.file), cad),
                std::vector<std::string>{})
          << what;
      std::vector<std::array<double, 4>> lines;
      std::vector<int32_t> splines;
      for (int32_t i = 1; i <= gObjectCount; ++i) {
        if (!ObjectExists(i)) continue;
        if (GetObjectKind(i) == kKindSpline) splines.push_back(i);
        if (GetObjectKind(i) != kKindLine) continue;
        double ax, ay, bx, by;
        GetLinePoints(i, ax, ay, bx, by);
        if (ax != bx || ay != by) lines.push_back({ax, ay, bx, by});
      }
      EXPECT_EQ(lines.size(), c.lineCount) << what;
      EXPECT_EQ(splines.size(), c.curves.size()) << what;
      if (lines.empty() || splines.size() != c.curves.size()) continue;
      // The drawing's point of a file's point: x and y scaled and moved.
      double sx = 0, sy = 0;
      for (int l = 0; l < 2; ++l) {
        const double* f = c.lines[l];
        if (sx == 0 && f[2] != f[0]) sx = (lines[l][2] - lines[l][0]) / (f[2] - f[0]);
        if (sy == 0 && f[3] != f[1]) sy = (lines[l][3] - lines[l][1]) / (f[3] - f[1]);
      }
      ASSERT_TRUE(sx != 0 && sy != 0) << what;
      const double ox = lines[0][0] - sx * c.lines[0][0], oy = lines[0][1] - sy * c.lines[0][1];
      for (const auto& corner : c.corners) {
        Points ends;
        for (const auto& l : lines)
          ends.insert(ends.end(), {{(l[0] - ox) / sx, (l[1] - oy) / sy}, {(l[2] - ox) / sx, (l[3] - oy) / sy}});
        EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [&](const std::array<double, 2>& e) {
          return std::hypot(e[0] - corner[0], e[1] - corner[1]) < 1e-6;
        })) << what << ", corner " << corner[0] << " " << corner[1];
      }
      for (std::size_t k = 0; k < splines.size(); ++k) {
        // The imported spline's curve as the program draws it, in the file's units.
        uint16_t n = 0;
        PolygonToPointBuffer(splines[k], n);
        uint8_t mode = 0;
        GetSplineMode(splines[k], mode);
        {
          queries::CurvePointsOnlyScope only;
          ComputeCurvePoints(n, mode);
        }
        Points drawn;
        for (int32_t q = 1; q <= gCurvePointCount; ++q)
          drawn.push_back({(gCurvePointX[q] - ox) / sx, (gCurvePointY[q] - oy) / sy});
        const Points& expected = c.curves[k];
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto& p : expected)
          x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
        const double size = std::hypot(x1 - x0, y1 - y0);
        // Every point of the true curve lies on the drawn one within 0.1 %
        // of its size; the drawn one strays from the true one's polygon of
        // 16 chords by no more than the chords' own bulge.
        double worst = 0, stray = 0;
        for (const auto& p : expected) worst = std::max(worst, off(p, drawn));
        for (const auto& p : drawn) stray = std::max(stray, off(p, expected));
        EXPECT_LT(worst, 0.001 * size) << what << ", curve " << k + 1;
        EXPECT_LT(stray, 0.015 * size) << what << ", curve " << k + 1;
      }
    }
}

}  // namespace
