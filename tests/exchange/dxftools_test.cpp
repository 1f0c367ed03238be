// DXF files as other programs write them (data/README): plotting, drawing,
// tracing and PostScript converters with their own ways (a comment first,
// no tables, codes and numbers padded with blanks, old polylines with
// bulges, splines of control points, layer names in the code page or in
// UTF-8). Both imports bring every part in with its layer, colour and size.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "exchange/cadimport.h"
#include "exchange_fixture.h"

namespace {

class DxfToolsTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    SetCadLayoutChooser([](const std::vector<std::string>&) { return 0; });
  }
  void TearDown() override {
    SetCadLayoutChooser(nullptr);
    ExchangeTest::TearDown();
  }
  std::vector<std::string> Import(const std::string& file, bool cad) {
    ClearForOpen();
    messages.Clear();
    if (cad) {
      ImportCadFile(file);
      gImportRunning = 0;
    } else {
      ImportDxf(file, false);
    }
    return messages.Texts();
  }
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
      // code page.
      {"inkscape-r14.dxf", false,
       {"1 line Wände 16711680", "3 line Wände 255", "1 spline Wände 0", "6 spline Wände 16711680",
        "70.00 x 40.00"}},
      {"inkscape-r14.dxf", true,
       {"1 line Wände 16711680", "3 line Wände 255", "1 spline Wände 0", "6 spline Wände 16711680",
        "70.00 x 40.00"}},
      // The triangle as a closed light-weight polyline.
      {"inkscape-r14-poly.dxf", false,
       {"1 polygon Wände 255", "1 spline Wände 0", "6 spline Wände 16711680", "70.00 x 40.00"}},
      {"inkscape-r14-poly.dxf", true,
       {"3 line Wände 255", "1 spline Wände 0", "6 spline Wände 16711680", "70.00 x 40.00"}},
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
// through them, one of control points by them, by both imports (the
// converter's intermediate file has no word for it).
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
    EXPECT_EQ(modes, (std::vector<int>{0, 1})) << (cad ? "CAD import" : "converter");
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

}  // namespace
