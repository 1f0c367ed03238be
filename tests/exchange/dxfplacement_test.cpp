// Where DXF geometry lands through both DXF imports (the CAD import and the
// converter behind "Datei › Öffnen"): entities in a plane seen from below or
// tilted, z values that differ only by rounding, true 3D entities, and
// hatches with seed points. The fixtures are written by ezdxf
// (tests/exchange/data/dxf-geometry.py tells how).
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "exchange/cadimport.h"
#include "exchange/dxfshared.h"
#include "exchange_fixture.h"

namespace {

enum class Route { Cad, Converter };

class DxfPlacementTest : public ExchangeTest {
 protected:
  static std::string Fixture(const char* name) {
    return std::string(KELVORA_SOURCE_DIR "/tests/exchange/data/") + name;
  }

  // Reads the fixture through the path as the menu commands do.
  void Read(Route path, const char* name) {
    ClearForOpen();
    messages.Clear();
    if (path == Route::Cad) {
      ASSERT_TRUE(ImportCadFile(Fixture(name)));
      gImportRunning = 0;
    } else {
      ImportDxf(Fixture(name), false);
      ASSERT_EQ(gLoadFailed, 0);
    }
  }

  // The DXF layer an object came from: the CAD import makes a sub-layer of
  // it, the converter a layer.
  static std::string DxfLayer(Route path, int32_t i) {
    return path == Route::Cad ? gSubLayerNames[GetLayer(i)][GetSubLayer(i)] : gLayerNames[GetLayer(i)];
  }

  static std::string N(double v) { return TwoDecimals(v); }

  // What arrived, by DXF layer, in the file's own coordinates: the line
  // "Rahmen" from (0, 0) to (60, 40) of every fixture gives the way back.
  // Lines "L x1,y1 x2,y2" (the end with the smaller x, then y, first),
  // arcs "B cx,cy rR from A sweep S", polygons "F n x,y ...", texts
  // "T x,y text" by the start of their baseline.
  std::map<std::string, std::vector<std::string>> Arrived(Route path) {
    double ax = 0, ay = 0, bx = 1, by = 1;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && DxfLayer(path, i) == "Rahmen") GetLinePoints(i, ax, ay, bx, by);
    const double sx = 60 / (bx - ax), sy = 40 / (by - ay);
    const auto P = [&](double x, double y) { return N((x - ax) * sx) + "," + N((y - ay) * sy); };
    std::map<std::string, std::vector<std::string>> out;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      const std::string layer = DxfLayer(path, i);
      if (layer == "Rahmen") continue;
      std::string s;
      switch (GetObjectKind(i)) {
        case kKindLine: {
          double x1, y1, x2, y2;
          GetLinePoints(i, x1, y1, x2, y2);
          if (std::make_pair(x2 * sx, y2 * sy) < std::make_pair(x1 * sx, y1 * sy)) std::swap(x1, x2), std::swap(y1, y2);
          s = "L " + P(x1, y1) + " " + P(x2, y2);
          break;
        }
        case kKindArc: {
          double cx, cy, r1, r2;
          float a1, a2, rot;
          GetArcData(i, cx, cy, r1, r2, a1, a2, rot);
          double sweep = std::fmod(a2 - a1 + 720.0, 360.0);
          if (sweep < 0.005) sweep = 360;
          s = "B " + P(cx, cy) + " r" + N(r1 * std::fabs(sx)) + " from " + N(std::fmod(a1 + 360.0, 360.0)) +
              " sweep " + N(sweep);
          break;
        }
        case kKindPolygon: {
          uint16_t n = 0;
          PolygonToPointBuffer(i, n);
          s = "F " + std::to_string(n);
          for (int k = 1; k <= n; ++k) s += " " + P(gPointX[k], gPointY[k]);
          break;
        }
        case kKindFlowText: {
          // The flow text stands by the top of its line, one ascent of its
          // face above the baseline.
          const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
          const double a = t.Angle * std::numbers::pi / 180, down = DxfBaselineDepth(t.FontName) * t.FontHeight;
          s = "T " + P(t.X + std::sin(a) * down, t.Y + std::cos(a) * down) + " " + t.Lines.Line(1);
          break;
        }
        default:
          s = "kind " + std::to_string(int(GetObjectKind(i)));
      }
      out[layer].push_back(s);
    }
    for (auto& [layer, items] : out) std::sort(items.begin(), items.end());
    return out;
  }
  using Items = std::vector<std::string>;
};

// Entities of a plane seen from below land where the file puts them, not
// mirrored; arcs of it arrive through the CAD import as well; a circle of a
// tilted plane arrives as its projection.
TEST_F(DxfPlacementTest, EntitiesOfTheirOwnPlaneLandAtTheirPlace) {
  for (const Route path : {Route::Cad, Route::Converter}) {
    SCOPED_TRACE(path == Route::Cad ? "CAD import" : "converter");
    Read(path, "ocs-mirrored.dxf");
    auto got = Arrived(path);
    EXPECT_EQ(got["Bogen"], Items{"B 10.00,10.00 r3.00 from 90.00 sweep 90.00"});
    EXPECT_EQ(got["Kreis"], Items{"B 20.00,10.00 r2.00 from 0.00 sweep 360.00"});
    EXPECT_EQ(got["LW"], (Items{"B 32.00,3.50 r2.50 from 36.87 sweep 106.26", "L 34.00,5.00 34.00,9.00"}));
    EXPECT_EQ(got["PL"], (Items{"L 40.00,5.00 45.00,5.00", "L 45.00,5.00 45.00,9.00"}));
    EXPECT_EQ(got["Oben"], Items{"B 10.00,30.00 r3.00 from 0.00 sweep 90.00"});
    // The tilted circle: an ellipse of the full radius along y and the
    // radius times cos 45 degrees along x, drawn as a closed run of lines.
    const Items& tilted = got["Schraeg"];
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    std::map<std::string, int> ends;
    for (const std::string& l : tilted) {
      const std::vector<double> n = CNumbers(l);
      if (l.rfind("L ", 0) != 0 || n.size() != 4) {
        ADD_FAILURE() << "no line: " << l;
        continue;
      }
      const double x1 = n[0], y1 = n[1], x2 = n[2], y2 = n[3];
      minX = std::min({minX, x1, x2}), maxX = std::max({maxX, x1, x2});
      minY = std::min({minY, y1, y2}), maxY = std::max({maxY, y1, y2});
      ++ends[l.substr(2, l.find(' ', 2) - 2)];
      ++ends[l.substr(l.find(' ', 2) + 1)];
    }
    EXPECT_GE(tilted.size(), 36u);
    EXPECT_EQ(N(minX) + " " + N(maxX) + " " + N(minY) + " " + N(maxY), "27.17 32.83 26.00 34.00");
    for (const auto& [point, count] : ends) EXPECT_EQ(count, 2) << point;
    EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
  }
}

// Blocks and texts of a plane of their own (seen from below and turned,
// standing upright, tilted; inside blocks too) land where ezdxf places them;
// a text stands readable there, turned as a text in a block inserted
// mirrored is.
TEST_F(DxfPlacementTest, BlocksAndTextsOfTheirOwnPlaneLandWhereEzdxfPlacesThem) {
  const std::string python = EzdxfPython();
  ASSERT_FALSE(python.empty()) << "python3-ezdxf is missing: scripts/deps installs it";
  const std::string command = python + " " KELVORA_SOURCE_DIR "/tests/exchange/ezdxf_placed.py " +
                              Fixture("extrusions.dxf") + " > " + Path("placed.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::map<std::string, Items> placed;
  for (const std::string& fact : QzvLines(Path("placed.txt")))
    if (const std::size_t bar = fact.find('|'); bar != std::string::npos && fact.substr(0, bar) != "Rahmen")
      placed[fact.substr(0, bar)].push_back(fact.substr(bar + 1));
  for (auto& [layer, items] : placed) std::sort(items.begin(), items.end());
  ASSERT_EQ(placed.size(), 8u);
  // Each text's angle: as drawn (turned by the block it stands in), or the
  // other way under a block or plane seen from below; a block seen from
  // below and upside down mirrors nothing and turns its text a half turn.
  const std::map<std::string, std::string> angles = {
      {"Text Unten", "20.0"},   {"Unten T", "330.0"},  {"Stehend T", "0.0"},     {"Schraeg T", "0.0"},
      {"Wand T", "0.0"},        {"Wand W", "0.0"},     {"WandUnten T", "270.0"}, {"WandUnten W", "270.0"},
      {"UntenKopf T", "180.0"}};
  for (const Route path : {Route::Cad, Route::Converter}) {
    SCOPED_TRACE(path == Route::Cad ? "CAD import" : "converter");
    Read(path, "extrusions.dxf");
    EXPECT_EQ(Arrived(path), placed);
    std::map<std::string, std::string> turned;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindFlowText) {
        const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
        turned[DxfLayer(path, i) + " " + t.Lines.Line(1)] = CFixed(std::fmod(t.Angle + 720.0, 360.0), 1);
      }
    EXPECT_EQ(turned, angles);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
  }
}

// Lines and polyline segments whose z values differ by rounding arrive, and
// so do true 3D lines and polylines, projected onto the drawing. A 3D face
// out of the drawing plane arrives as its projected edges through both
// imports.
TEST_F(DxfPlacementTest, ZValuesNeverMakeGeometryVanish) {
  for (const Route path : {Route::Cad, Route::Converter}) {
    SCOPED_TRACE(path == Route::Cad ? "CAD import" : "converter");
    Read(path, "z-3d.dxf");
    auto got = Arrived(path);
    EXPECT_EQ(got["Rund"],
              (Items{"L 0.00,10.00 10.00,10.00", "L 0.00,5.00 10.00,5.00", "L 10.00,10.00 10.00,15.00"}));
    EXPECT_EQ(got["Raum"],
              (Items{"L 20.00,5.00 30.00,5.00", "L 30.00,5.00 30.00,15.00", "L 40.00,5.00 50.00,15.00"}));
    EXPECT_EQ(got["Flaeche"],
              (Items{"L 0.00,20.00 0.00,30.00", "L 0.00,20.00 10.00,20.00", "L 0.00,30.00 10.00,30.00",
                     "L 10.00,20.00 10.00,30.00"}));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
  }
}

// The seed points of a solid and of a pattern hatch are no corners of its
// outline; the island stays a hole, reached from the outline's start and left
// on the same line. (The converter names hatches as left out.)
TEST_F(DxfPlacementTest, HatchSeedPointsAreNoCorners) {
  Read(Route::Cad, "hatch-seeds.dxf");
  auto got = Arrived(Route::Cad);
  EXPECT_EQ(got["Voll"], Items{"F 11 0.00,0.00 10.00,0.00 10.00,10.00 0.00,10.00 0.00,0.00 3.00,3.00 7.00,3.00 "
                               "7.00,7.00 3.00,7.00 3.00,3.00 0.00,0.00"});
  EXPECT_EQ(got["Muster"], Items{"F 5 20.00,0.00 30.00,0.00 30.00,10.00 20.00,10.00 20.00,0.00"});
  // A hatch and a solid of a plane seen from below are not mirrored.
  EXPECT_EQ(got["Spiegel"], (Items{"F 5 40.00,0.00 50.00,0.00 50.00,10.00 40.00,10.00 40.00,0.00",
                                   "F 5 40.00,20.00 50.00,20.00 50.00,30.00 40.00,30.00 40.00,20.00"}));
}

}  // namespace
