// Both DXF imports, the converter ("Datei > Öffnen", "Import alt") and the
// CAD import ("Importieren > DXF/DWG"), with the files of data/ that ezdxf
// wrote (data/README): valid files arrive whole, texts in their code page
// with their codes turned into characters, leaders, arrays and unevenly
// scaled circles as drawn, and what cannot arrive is named.
#include <algorithm>
#include <cmath>

#include "exchange/cadimport.h"
#include "exchange/dxfshared.h"
#include "exchange/importsnapshot.h"
#include "exchange_fixture.h"
#include "kernel/geometry.h"
#include "render/textfonts.h"

namespace {

std::string Data(const std::string& name) {
  return KELVORA_SOURCE_DIR "/tests/exchange/data/" + name;
}

class DxfPathsTest : public DxfImportTest {
 protected:
  // The note on the file f.dxf of the test's folder that ends without EOF.
  std::string NoEndNote() {
    return "Die DXF-Datei " + Path("f.dxf") +
           " endet ohne die Endmarke EOF, vielleicht ist sie abgeschnitten. Sie wurde bis zu "
           "ihrem Ende gelesen.";
  }
  // The layer of an object as the import named it: the converter's layer,
  // the CAD import's sub-layer.
  static std::string LayerOf(int32_t i, bool cad) {
    return cad ? gSubLayerNames[GetLayer(i)][GetSubLayer(i)] : gLayerNames[GetLayer(i)];
  }
  static std::string F(double v) { return TwoDecimals(v); }
  // Lines and arcs with their points relative to the first point of the
  // first line, y up as in the file, so that both paths compare.
  static std::vector<std::string> Shapes() {
    std::vector<std::string> out;
    bool first = true;
    double x0 = 0, y0 = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      if (GetObjectKind(i) == kKindLine) {
        double x1, y1, x2, y2;
        GetLinePoints(i, x1, y1, x2, y2);
        // Ends in order of x, then y (up), whichever way the path drew them.
        if (x2 < x1 || (x2 == x1 && y2 > y1)) std::swap(x1, x2), std::swap(y1, y2);
        if (first) x0 = x1, y0 = y1, first = false;
        out.push_back("L " + F(x1 - x0) + "," + F(y0 - y1) + " " + F(x2 - x0) + "," + F(y0 - y2));
      } else if (GetObjectKind(i) == kKindArc) {
        double cx, cy, r1, r2;
        float a1, a2, rot;
        GetArcData(i, cx, cy, r1, r2, a1, a2, rot);
        const double sweep = std::fmod(a2 - a1 + 720.0, 360.0);
        out.push_back("B " + F(cx - x0) + "," + F(y0 - cy) + " r" + F(r1) + "/" + F(r2) + " from " +
                      F(std::fmod(a1 + 360.0, 360.0)) + " sweep " + F(sweep == 0 ? 360 : sweep) +
                      " rot " + F(std::fmod(rot + 360.0, 360.0)));
      }
    }
    return out;
  }
  static std::vector<std::string> Texts(bool cad) {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindFlowText) continue;
      const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
      std::string s = LayerOf(i, cad) + ":";
      for (int q = 1; q <= t.LineCount; ++q)
        s += " '" + t.Lines.Line(q) + "'/" + t.Lines.Style(q);
      out.push_back(s);
    }
    return out;
  }
};

// Group 90 is a count only where DXF makes it one: a viewport's status
// 819232 and a multileader's colours in a file of 17 kB refused it whole.
// The multileader arrives as its leader line and dogleg (two lines) and its
// text.
// A file without its end marker, or with a DOS end of file or NUL bytes
// after it, is read as far as it goes; one whose lines end in carriage
// returns alone (old Mac programs) is read whole.
TEST_F(DxfPathsTest, ValidFilesAreReadAsFarAsTheyGo) {
  const std::string file = Slurp(Data("viewport-flags.dxf"));
  const std::string end = "  0\nEOF\n";
  ASSERT_EQ(file.substr(file.size() - end.size()), end);
  const std::string noEnd = file.substr(0, file.size() - end.size());
  // Cut inside the second line of the drawing.
  const std::size_t second = file.find("\nLINE\n", file.find("\nLINE\n", file.find("ENTITIES")) + 1);
  const std::string cut = file.substr(0, second + 30);
  std::string macLines = file;
  std::replace(macLines.begin(), macLines.end(), '\n', '\r');
  const std::string noEndNote = NoEndNote();
  struct Case {
    const char* name;
    std::string dxf;
    int lines;
    std::string message;
  } cases[] = {
      {"as written", file, 4, ""},
      {"a DOS end of file after the end", file + "\x1A", 4, ""},
      {"NUL bytes after the end", file + std::string(40, '\0'), 4, ""},
      {"carriage returns alone", macLines, 4, ""},
      {"no end marker", noEnd, 4, noEndNote},
      {"cut in its second line", cut, 1, noEndNote + "\nNicht übernommen: 1 Linie."},
  };
  for (const Case& c : cases) {
    Spit(Path("f.dxf"), c.dxf);
    for (const bool cad : {false, true}) {
      EXPECT_EQ(Import(Path("f.dxf"), cad),
                c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
          << c.name << (cad ? " (CAD import)" : "");
      EXPECT_EQ(CountKind(kKindFlowText), c.lines == 4 ? 1 : 0) << c.name << (cad ? " (CAD import)" : "");
      EXPECT_EQ(CountKind(kKindLine), c.lines) << c.name << (cad ? " (CAD import)" : "");
    }
  }
}

// The converter names the reason when it cannot read a file; a drawing far
// from the origin (survey coordinates) is read, and one without a unit
// larger than any sheet at 1:1 opens at a round scale.
TEST_F(DxfPathsTest, TheConverterSaysWhyItRefuses) {
  const auto lines = [](const std::string& coordinates) {
    return DxfOf("0~SECTION~2~ENTITIES~0~LINE~8~0~" + coordinates + "~0~ENDSEC~0~EOF");
  };
  struct Case {
    const char* name;
    std::string dxf;
    std::string message;
  } cases[] = {
      {"binary", std::string("  0\nSECTION\n  2\nENTITIES\n\0\0\0\n  0\nEOF\n", 37),
       "Die DXF-Datei " + Path("f.dxf") + " ist fehlerhaft (keine Textdatei)."},
      {"larger than a sheet", lines("10~0~20~0~11~200000~21~0"), ""},
      {"survey coordinates", lines("10~3500000~20~5600000~11~3500100~21~5600050"), ""},
  };
  for (const Case& c : cases) {
    Spit(Path("f.dxf"), c.dxf);
    const std::vector<std::string> said = Import(Path("f.dxf"), false);
    EXPECT_EQ(said, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.name;
    EXPECT_EQ(CountKind(kKindLine), c.message.empty() ? 1 : 0) << c.name;
  }
}

// "Öffnen" of a drawing that names its unit gives it its true size: its
// millimetres on the sheet times the drawing's scale. A drawing of
// kilometres takes the first round scale at which the largest sheet holds
// it. Added to a drawing of 1:100 (the converter's "Import alt") it is
// drawn at that scale. Made with ezdxf (data/make_insunits.py) but for the
// kilometres.
TEST_F(DxfPathsTest, DrawingsThatNameTheirUnitOpenAtTheirSize) {
  Spit(Path("km.dxf"), DxfOf("0~SECTION~2~HEADER~9~$INSUNITS~70~6~0~ENDSEC~0~SECTION~2~ENTITIES~"
                             "0~LINE~8~0~10~0~20~0~11~2000~21~1000~0~ENDSEC~0~EOF"));
  const struct {
    std::string file;
    bool add;
    double width, height;  // of the lines on the sheet, mm
    double scale;
  } cases[] = {
      {Data("insunits_m.dxf"), false, 10000, 8000, 1},
      {Data("insunits_cm.dxf"), false, 5000, 4000, 1},
      {Data("insunits_in.dxf"), false, 2540, 1270, 1},
      {Data("insunits_mm.dxf"), false, 40000, 30000, 1},
      {Path("km.dxf"), false, 40000, 20000, 50},
      {Data("insunits_m.dxf"), true, 100, 80, 100},
  };
  for (const auto& c : cases) {
    ClearForOpen();
    messages.Clear();
    gDrawingScale = c.add ? 100 : 1;
    ImportDxf(c.file, c.add);
    gImportRunning = 0;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{}) << c.file;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindLine) continue;
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      minX = std::min({minX, x1, x2}), maxX = std::max({maxX, x1, x2});
      minY = std::min({minY, y1, y2}), maxY = std::max({maxY, y1, y2});
    }
    EXPECT_NEAR(maxX - minX, c.width, 1e-6) << c.file;
    EXPECT_NEAR(maxY - minY, c.height, 1e-6) << c.file;
    EXPECT_EQ(gDrawingScale, c.scale) << c.file;
  }
}

// Coordinates beyond what a drawing holds, and values that are no numbers
// of a size (nan, inf), cannot place their object: it is left out and named
// on both paths, the rest arrives, and the file is not called damaged.
TEST_F(DxfPathsTest, CoordinatesBeyondTheDrawingLeaveOutTheirObjectAndSaySo) {
  const auto lines = [](const std::string& x) {
    return DxfOf("0~SECTION~2~ENTITIES~0~LINE~8~0~10~0~20~0~11~100~21~50~0~LINE~8~0~10~" + x +
                 "~20~0~11~10~21~10~0~CIRCLE~8~0~10~5~20~5~40~" + x + "~0~ENDSEC~0~EOF");
  };
  const std::string said = "In der DXF-Datei " + Path("f.dxf") +
                           " liegen 2 Elemente außerhalb dessen, was eine Zeichnung fassen kann "
                           "(eine Koordinate über 10^15 oder keine Zahl); sie wurden ausgelassen.\n"
                           "Nicht übernommen: 1 Linie, 1 Kreis.";
  for (const std::string x : {"1e18", "-1e18", "nan", "inf", "-inf", "1e400"}) {
    Spit(Path("f.dxf"), lines(x));
    for (const bool cad : {false, true}) {
      const char* path = cad ? " (CAD import)" : " (converter)";
      EXPECT_EQ(Import(Path("f.dxf"), cad), std::vector<std::string>{said}) << x << path;
      EXPECT_EQ(Shapes(), std::vector<std::string>{"L 0.00,0.00 100.00,50.00"}) << x << path;
    }
  }
  // Far from the origin within what a drawing holds is no loss (survey
  // coordinates of a whole country, in millimetres).
  Spit(Path("f.dxf"), lines("1e12"));
  EXPECT_EQ(Import(Path("f.dxf"), true), std::vector<std::string>{});
}

// Texts and layer names in the file's code page or escaped, the special
// codes of single-line texts and the formatting of paragraph texts.
TEST_F(DxfPathsTest, TextsArriveInTheirCodePageWithTheirCodesTurnedIntoCharacters) {
  const std::vector<std::string> cp1252 = {
      "Wände: 'Grundriß Erdgeschoß'/0000000000000000000", "0: 'Ω'/0",
      "0: '30° Ø12 ±0,5 unten'/000000000000044444", "0: 'A B'/000 'C'/0",
      "0: 'Zeile eins'/0000000000 'fett und unter'/11110000044444 'drei'/0000"};
  struct Case {
    const char* file;
    std::vector<std::string> texts;
  } cases[] = {
      {"texts-1252.dxf", cp1252},
      {"texts-1252-binary.dxf", cp1252},
      {"texts-1251.dxf", {"Стены: 'План'/0000"}},
  };
  for (const Case& c : cases)
    for (const bool cad : {false, true}) {
      EXPECT_EQ(Import(Data(c.file), cad), std::vector<std::string>{}) << c.file;
      EXPECT_EQ(Texts(cad), c.texts) << c.file << (cad ? " (CAD import)" : "");
    }
}

// A drawing the program exported as DXF opens with its umlauts.
TEST_F(DxfPathsTest, AnExportedDrawingOpensWithItsUmlauts) {
  gLayerNames[1] = "Wände";
  gCurrentLayer = 1;
  gFlowTextLines[1] = "Grundriß Erdgeschoß";
  gFlowTextStyles[1] = std::string(19, '0');
  ASSERT_TRUE(AddFlowText("Arial", 1, 4900, 4960, 0, 5, 0, 4, 0, 0, 0, 0, 0, 100));
  Stamp();
  ASSERT_TRUE(ExportDxf(Path("plan.dxf")));
  EXPECT_EQ(Import(Path("plan.dxf"), false), std::vector<std::string>{});
  EXPECT_EQ(Texts(false), std::vector<std::string>{"Wände: 'Grundriß Erdgeschoß'/0000000000000000000"});
}

// A leader of two points is a line; an insert of 2 rows and 3 columns puts
// the block in every cell; a circle and an arc in a block inserted twice as
// wide as high are an ellipse and an elliptic arc.
TEST_F(DxfPathsTest, LeadersArraysAndUnevenlyScaledCirclesArriveAsDrawn) {
  const std::vector<std::string> shapes = {
      "L 0.00,0.00 30.00,20.00",
      "L 100.00,0.00 105.00,0.00", "L 120.00,0.00 125.00,0.00", "L 140.00,0.00 145.00,0.00",
      "L 100.00,10.00 105.00,10.00", "L 120.00,10.00 125.00,10.00", "L 140.00,10.00 145.00,10.00",
      "B 200.00,100.00 r20.00/10.00 from 0.00 sweep 360.00 rot 0.00",
      "B 200.00,100.00 r10.00/5.00 from 0.00 sweep 90.00 rot 0.00"};
  for (const char* file : {"leader-minsert-scaled.dxf", "leader-minsert-scaled-binary.dxf"})
    for (const bool cad : {false, true}) {
      EXPECT_EQ(Import(Data(file), cad), std::vector<std::string>{}) << file;
      EXPECT_EQ(Shapes(), shapes) << file << (cad ? " (CAD import)" : " (converter)");
    }
}

// Single-line texts stand where their alignment puts them: at the
// alignment point, started, centred or ended there, their baseline half the
// height below the letters' middle or the height below their top; aligned
// texts start at their first point. Paragraph texts stand at their
// attachment point, turned by their angle, which files give in degrees.
TEST_F(DxfPathsTest, TextsStandWhereTheirAlignmentPutsThem) {
  const double depth = DxfBaselineDepth("") * 5, s30 = 0.5, c30 = std::sqrt(3.0) / 2;
  // The point of the first line's baseline the file places the text by,
  // its start, middle or end (column 0, 1, 2), y up; and its angle.
  struct Case {
    std::string layer;
    int column;
    double x, y, angle;
  };
  const std::vector<Case> cases = {
      {"Links", 0, 50, 0, 0},           {"Mitte", 1, 50, 20, 0},
      {"Rechts", 2, 50, 40, 0},         {"Zentrum", 1, 50, 57.5, 0},
      {"ObenMitte", 1, 50, 75, 0},      {"MitteRechts", 2, 50, 97.5, 0},
      {"Ausgerichtet", 0, 0, 120, 0},   {"Gedreht", 1, 102.5, 0, 90},
      {"AbsatzUntenRechts", 2, 150, 25.0 / 3 - depth, 0},
      {"AbsatzGedreht", 0, 150 + s30 * depth, 50 - c30 * depth, 30},
  };
  for (const bool cad : {false, true}) {
    const char* path = cad ? " (CAD import)" : " (converter)";
    EXPECT_EQ(Import(Data("text-alignment.dxf"), cad), std::vector<std::string>{});
    double x0 = 0, y0 = 0, x1, y1;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindLine) {
        GetLinePoints(i, x0, y0, x1, y1);
        break;
      }
    std::size_t k = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindFlowText) continue;
      ASSERT_LT(k, cases.size()) << path;
      const Case& c = cases[k++];
      const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
      EXPECT_EQ(LayerOf(i, cad), c.layer) << path;
      // The drawn line: its width as the painter measures it, where it
      // starts by the text's alignment in its box of no width, and its
      // baseline one ascent below its top.
      gFlowTextLines[1] = t.Lines.Line(1);
      gFlowTextStyles[1] = t.Lines.Style(1);
      const double w =
          MeasureFlowTextLine(1, t.FontName, static_cast<int>(std::lround(1.38 * 100 * t.FontHeight))) / 100.0;
      const double a = t.Angle * std::numbers::pi / 180, along = w * (c.column - (t.Alignment == 1   ? 1
                                                                                  : t.Alignment == 2 ? 2
                                                                                                     : 0)) / 2;
      const double down = DxfBaselineDepth(t.FontName) * t.FontHeight;
      const double x = t.X + std::cos(a) * along + std::sin(a) * down;
      const double y = t.Y - std::sin(a) * along + std::cos(a) * down;
      EXPECT_NEAR(x - x0, c.x, 0.01) << c.layer << path;
      EXPECT_NEAR(y0 - y, c.y, 0.01) << c.layer << path;
      EXPECT_NEAR(t.Angle, c.angle, 0.01) << c.layer << path;
    }
    EXPECT_EQ(k, cases.size()) << path;
  }
}

// A text in a block inserted three times as wide and one and a half times
// as high stands as high as the y scale makes it.
TEST_F(DxfPathsTest, TextsInUnevenlyScaledBlocksTakeTheYScaleAsHeight) {
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("text-scaled-block.dxf"), cad), std::vector<std::string>{});
    std::vector<float> heights;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindFlowText)
        heights.push_back(gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]].FontHeight);
    EXPECT_EQ(heights, std::vector<float>{3.0f}) << (cad ? "CAD import" : "converter");
  }
}

// A text in a block inserted mirrored across y, and mirrored and turned,
// stands readable at its mirrored place (measured from the text of the
// insert as drawn), the same by both imports.
TEST_F(DxfPathsTest, TextsInMirroredBlocksStayReadable) {
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("text-mirrored-block.dxf"), cad), std::vector<std::string>{});
    std::vector<std::string> placed;
    double x0 = 0, y0 = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindFlowText) continue;
      const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
      if (placed.empty()) x0 = t.X, y0 = t.Y;
      placed.push_back(CFixed(t.X - x0, 2) + "," + CFixed(y0 - t.Y, 2) + " a" +
                       CFixed(std::fmod(t.Angle + 360.0, 360.0), 1));
    }
    EXPECT_EQ(placed,
              (std::vector<std::string>{"0.00,0.00 a0.0", "96.00,0.00 a0.0", "294.52,-1.47 a30.0"}))
        << (cad ? "CAD import" : "converter");
  }
}

// Lines drawn in their layer's colour take its true colour over its colour
// index, also on a layer that is off.
TEST_F(DxfPathsTest, LinesTakeTheTrueColourOfTheirLayer) {
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("layer-true-colours.dxf"), cad), std::vector<std::string>{});
    std::vector<int32_t> colours;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindLine) continue;
      int32_t colour = 0;
      GetObjectColour(i, colour);
      colours.push_back(colour);
    }
    EXPECT_EQ(colours, (std::vector<int32_t>{10 | 20 << 8 | 30 << 16, 200 | 100 << 8}))
        << (cad ? "CAD import" : "converter");
  }
}

// A door block inserted as drawn, mirrored and turned, mirrored the other
// way, and turned inside a wall block inserted mirrored: the leaf, its
// swing and an elliptic arc land where the file puts them, the arcs running
// round the mirrored way; so does an elliptic arc seen from below. A slot's
// half circles, which reach beyond its corners, are kept.
TEST_F(DxfPathsTest, MirroredBlocksAndBulgesArriveAsDrawn) {
  struct Case {
    const char* file;
    std::vector<std::string> shapes;
  } cases[] = {
      {"mirrored-doors.dxf",
       {"L 0.00,0.00 1.00,0.00",
        "L 100.00,0.00 110.00,0.00", "B 100.00,0.00 r10.00/10.00 from 0.00 sweep 90.00 rot 0.00",
        "B 100.00,0.00 r4.00/2.00 from 0.00 sweep 90.00 rot 0.00",
        "L 191.34,-5.00 200.00,0.00", "B 200.00,0.00 r10.00/10.00 from 120.00 sweep 90.00 rot 0.00",
        "B 200.00,0.00 r4.00/2.00 from 270.00 sweep 90.00 rot 210.00",
        "L 300.00,0.00 310.00,0.00", "B 300.00,0.00 r10.00/10.00 from 270.00 sweep 90.00 rot 0.00",
        "B 300.00,0.00 r4.00/2.00 from 270.00 sweep 90.00 rot 0.00",
        "L 380.00,0.00 380.00,10.00", "B 380.00,0.00 r10.00/10.00 from 0.00 sweep 90.00 rot 0.00",
        "B 380.00,0.00 r4.00/2.00 from 270.00 sweep 90.00 rot 90.00"}},
      {"ellipse-below.dxf",
       {"L 0.00,0.00 1.00,0.00", "B 0.00,0.00 r10.00/5.00 from 270.00 sweep 90.00 rot 0.00"}},
      {"slot.dxf",
       {"L 0.00,0.00 20.00,0.00", "B 20.00,5.00 r5.00/5.00 from 270.00 sweep 180.00 rot 0.00",
        "L 0.00,10.00 20.00,10.00", "B 0.00,5.00 r5.00/5.00 from 90.00 sweep 180.00 rot 0.00"}},
  };
  for (const Case& c : cases)
    for (const bool cad : {false, true}) {
      EXPECT_EQ(Import(Data(c.file), cad), std::vector<std::string>{}) << c.file;
      EXPECT_EQ(Shapes(), c.shapes) << c.file << (cad ? " (CAD import)" : " (converter)");
    }
}

// A polygon mesh arrives as its rows and columns; a polyface mesh, whose
// faces do not reach the readers, is named as left out.
TEST_F(DxfPathsTest, PolygonMeshesArriveAsTheirRowsAndColumns) {
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("meshes.dxf"), cad), std::vector<std::string>{"Nicht übernommen: 1 Netz."});
    EXPECT_EQ(Shapes(), (std::vector<std::string>{
                            "L 0.00,0.00 10.00,0.00", "L 10.00,0.00 20.00,0.00",
                            "L 0.00,10.00 10.00,10.00", "L 10.00,10.00 20.00,10.00",
                            "L 0.00,0.00 0.00,10.00", "L 10.00,0.00 10.00,10.00",
                            "L 20.00,0.00 20.00,10.00"}))
        << (cad ? "CAD import" : "converter");
  }
}

// The paper space (the sheet's frame and title block) does not fall onto
// the model: the converter, which has no choice of layout, brings the model
// space in and names what the paper space held, unless the drawing lies in
// the paper space alone. The CAD import shows the layout chosen.
TEST_F(DxfPathsTest, ThePaperSpaceStaysOffTheModel) {
  struct Case {
    const char* file;
    bool cad;
    std::vector<std::string> messages;
    std::vector<std::string> shapes;
  } cases[] = {
      {"paper-space.dxf", false, {"Nicht übernommen: 2 Elemente des Papierbereichs."}, {"L 0.00,0.00 10.00,0.00"}},
      {"paper-space.dxf", true, {}, {"L 0.00,0.00 10.00,0.00"}},
      {"paper-space-only.dxf", false, {}, {"L 0.00,0.00 20.00,0.00"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Import(Data(c.file), c.cad), c.messages) << c.file << (c.cad ? " (CAD import)" : "");
    EXPECT_EQ(Shapes(), c.shapes) << c.file << (c.cad ? " (CAD import)" : "");
    EXPECT_EQ(Texts(c.cad), std::vector<std::string>{}) << c.file << (c.cad ? " (CAD import)" : "");
  }
}

// Binary DXF files (of DXF 12, with group codes of one byte, and of later
// versions) are read like text files, one cut short as far as it goes.
TEST_F(DxfPathsTest, BinaryFilesAreReadLikeTextFiles) {
  const std::string file = Slurp(Data("r12-binary.dxf"));
  // Cut inside the text, the last entity.
  const std::string cut = file.substr(0, file.rfind("Ma\xDF"));
  ASSERT_LT(cut.size(), file.size());
  const std::string noEndNote = NoEndNote();
  struct Case {
    const char* name;
    std::string dxf;
    std::vector<std::string> messages;
    std::vector<std::string> texts;
  } cases[] = {
      {"whole", file, {}, {"Wände: 'Maß'/000"}},
      {"cut in its text", cut, {noEndNote + "\nNicht übernommen: 1 Text."}, {}},
  };
  for (const Case& c : cases) {
    Spit(Path("f.dxf"), c.dxf);
    for (const bool cad : {false, true}) {
      const char* path = cad ? " (CAD import)" : " (converter)";
      EXPECT_EQ(Import(Path("f.dxf"), cad), c.messages) << c.name << path;
      EXPECT_EQ(Shapes(), (std::vector<std::string>{
                              "L 0.00,0.00 30.00,20.00",
                              "B 0.00,0.00 r10.00/10.00 from 0.00 sweep 90.00 rot 0.00"}))
          << c.name << path;
      EXPECT_EQ(Texts(cad), c.texts) << c.name << path;
    }
  }
}

// Comments (group 999) before the first section of a binary file, in
// either form of its group codes, are passed over: the file opens as the
// same file without them.
TEST_F(DxfPathsTest, BinaryFilesBeginningWithCommentsOpenAsWithoutThem) {
  const std::string sentinel("AutoCAD Binary DXF\r\n\x1A\0", 22);
  const auto comment = [](bool shortCodes, const std::string& text) {
    return (shortCodes ? std::string("\xFF\xE7\x03", 3) : std::string("\xE7\x03", 2)) + text +
           std::string(1, '\0');
  };
  // What arrived, without the layer each import makes anew.
  const auto arrived = [this] {
    std::vector<std::string> out = Describe();
    for (std::string& s : out) s.erase(s.find(" L"), s.find(' ', s.find(" L") + 1) - s.find(" L"));
    return out;
  };
  for (const char* name : {"r12-binary.dxf", "notes-binary.dxf"}) {
    const std::string file = Slurp(Data(name));
    ASSERT_EQ(file.substr(0, 22), sentinel) << name;
    const bool shortCodes = file[23] != '\0';
    for (const bool cad : {false, true}) {
      const char* path = cad ? " (CAD import)" : " (converter)";
      const std::vector<std::string> told = Import(Data(name), cad);
      const std::vector<std::string> whole = arrived();
      ASSERT_FALSE(whole.empty()) << name << path;
      for (const std::string& comments :
           {comment(shortCodes, "Kelvora"), comment(shortCodes, "eins") + comment(shortCodes, "")}) {
        Spit(Path("f.dxf"), sentinel + comments + file.substr(22));
        EXPECT_EQ(Import(Path("f.dxf"), cad), told) << name << path;
        EXPECT_EQ(arrived(), whole) << name << path;
      }
    }
  }
}

// A line break in a text of a binary file, which stands there as it is
// (not as "^J" or "\\P"), breaks the text's line and lets the rest of the
// file arrive: the lines and the circle after the texts.
TEST_F(DxfPathsTest, LineBreaksInTextsOfBinaryFilesBreakTheirLines) {
  for (const bool cad : {false, true}) {
    const char* path = cad ? " (CAD import)" : " (converter)";
    EXPECT_EQ(Import(Data("notes-binary.dxf"), cad), std::vector<std::string>{}) << path;
    EXPECT_EQ(Texts(cad), (std::vector<std::string>{
                              "0: 'Erste Zeile'/00000000000 'zweite Zeile'/000000000000",
                              "0: 'Absatz eins'/00000000000 'Absatz zwei'/00000000000"}))
        << path;
    EXPECT_EQ(CountKind(kKindLine), 3) << path;
    EXPECT_EQ(CountKind(kKindArc), 1) << path;
  }
}

// Solid fills (arrowheads, dots, boxes) arrive on both paths as filled
// areas without border, their corners around their outline whichever order
// the file gives them in: a square and a triangular solid, a trace, a flat
// 3D face; a 3D face standing in space arrives as its four edges.
TEST_F(DxfPathsTest, SolidsTracesAndFacesArriveFilled) {
  for (const bool cad : {false, true}) {
    const char* path = cad ? " (CAD import)" : " (converter)";
    EXPECT_EQ(Import(Data("fills.dxf"), cad), std::vector<std::string>{}) << path;
    EXPECT_EQ(Shapes(), (std::vector<std::string>{
                            "L 0.00,0.00 10.00,0.00", "L 10.00,0.00 10.00,10.00",
                            "L 0.00,10.00 10.00,10.00", "L 0.00,0.00 0.00,10.00"}))
        << path;
    // The areas, their corners relative to the first edge's start (80, 0).
    double x0 = 0, y0 = 0, unused = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindLine) {
        GetLinePoints(i, x0, y0, unused, unused);
        break;
      }
    std::vector<std::string> areas;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindPolygon) continue;
      const Tpolygondaten& p = gPolygonPool[gRecordIndex[static_cast<std::size_t>(i)]];
      int32_t colour = 0;
      GetObjectColour(i, colour);
      std::string s = "c" + std::to_string(colour) + " o" + std::to_string(p.Fill.Outline) + " h'" +
                      p.Fill.HatchName + "'";
      for (int q = 0; q < p.PointCount; ++q) s += " " + F(p.X[q] - x0 + 80) + "," + F(y0 - p.Y[q]);
      areas.push_back(s);
    }
    EXPECT_EQ(areas, (std::vector<std::string>{
                         "c255 o0 h'' 0.00,0.00 10.00,0.00 10.00,10.00 0.00,10.00 0.00,0.00",
                         "c65535 o0 h'' 20.00,0.00 30.00,0.00 25.00,10.00 25.00,10.00 20.00,0.00",
                         "c65280 o0 h'' 40.00,0.00 50.00,0.00 50.00,2.00 40.00,2.00 40.00,0.00",
                         "c16776960 o0 h'' 60.00,0.00 70.00,0.00 70.00,10.00 60.00,10.00 60.00,0.00"}))
        << path;
  }
}

// A paragraph text wrapped into a column 40 wide keeps it on both paths: a
// flow text 40 wide whose lines are broken as the program breaks a flow
// text of that width, each narrower than the column, the words in their
// order and the text's own line break kept; not one line of 190.
TEST_F(DxfPathsTest, ParagraphTextsKeepTheirColumn) {
  const std::string words =
      "Die Stütze wird bauseits gestellt und vor dem Betonieren lotrecht ausgerichtet und "
      "gesichert.";
  std::vector<std::string> first;
  for (const bool cad : {false, true}) {
    const char* path = cad ? " (CAD import)" : " (converter)";
    EXPECT_EQ(Import(Data("note-40.dxf"), cad), std::vector<std::string>{}) << path;
    ASSERT_EQ(CountKind(kKindFlowText), 1) << path;
    int32_t i = 1;
    while (!ObjectExists(i) || GetObjectKind(i) != kKindFlowText) ++i;
    const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
    EXPECT_EQ(t.BoxWidth, 40) << path;
    std::vector<std::string> lines;
    std::string joined;
    for (int q = 1; q <= t.LineCount; ++q) {
      lines.push_back(t.Lines.Line(q));
      if (q < t.LineCount) joined += t.Lines.Line(q);
      EXPECT_LT(MeasureImportTextWidth(t.Lines.Line(q), t.FontName.empty() ? "Arial" : t.FontName, 2.5), 40)
          << path << " '" << t.Lines.Line(q) << "'";
    }
    EXPECT_GE(lines.size(), 6u) << path;
    EXPECT_EQ(joined, words) << path;
    EXPECT_EQ(lines.back(), "Ende") << path;
    if (cad) {
      EXPECT_EQ(lines, first);
    }
    first = lines;
  }
}

// A paragraph text of DXF 2018 and later gives its columns in an embedded
// object after group 101, whose codes repeat the text's own in other
// meanings (10/20 its direction, 11/21 its insertion point, 40 the column
// width, 41 0). On both paths, from a text and a binary file, the note
// arrives as the same note written without it: 2.5 high, upright, in its
// column 40 wide, at (5, 55) from the line's start, on several lines.
TEST_F(DxfPathsTest, AnEmbeddedObjectLeavesTheNoteItsPlaceSizeAndDirection) {
  for (const bool cad : {false, true}) {
    std::vector<std::string> plain;
    for (const char* file : {"note-plain.dxf", "note-embedded.dxf", "note-embedded-binary.dxf"}) {
      const std::string at = std::string(file) + (cad ? " (CAD import)" : " (converter)");
      EXPECT_EQ(Import(Data(file), cad), std::vector<std::string>{}) << at;
      ASSERT_EQ(CountKind(kKindFlowText), 1) << at;
      ASSERT_EQ(CountKind(kKindLine), 1) << at;
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      const Tfliestextdaten* t = nullptr;
      for (int32_t i = 1; i <= gObjectCount; ++i) {
        if (!ObjectExists(i)) continue;
        if (GetObjectKind(i) == kKindLine) GetLinePoints(i, x0, y0, x1, y1);
        if (GetObjectKind(i) == kKindFlowText) t = &gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
      }
      ASSERT_NE(t, nullptr) << at;
      std::vector<std::string> note = {"at " + F(t->X - std::min(x0, x1)) + "," + F(y0 - t->Y),
                                       "height " + F(t->FontHeight), "width " + F(t->BoxWidth),
                                       "angle " + F(t->Angle)};
      for (int q = 1; q <= t->LineCount; ++q) note.push_back(t->Lines.Line(q));
      EXPECT_GE(t->LineCount, 2) << at;
      EXPECT_EQ(note[1], "height 2.50") << at;
      EXPECT_EQ(note[2], "width 40.00") << at;
      EXPECT_EQ(note[3], "angle 0.00") << at;
      if (plain.empty())
        plain = note;
      else
        EXPECT_EQ(note, plain) << at;
    }
  }
}

// Objects a file marks invisible (group 60 = 1) are not drawn on either
// path, in a block or outside it, and are not named as left out: of a door
// block whose shut state CAD programs keep invisible beside its open one,
// the leaf at right angles and its swing arrive; an invisible circle and an
// invisible polyline of vertices do not.
TEST_F(DxfPathsTest, ObjectsMarkedInvisibleAreNotDrawn) {
  for (const bool cad : {false, true}) {
    const char* path = cad ? " (CAD import)" : " (converter)";
    EXPECT_EQ(Import(Data("hidden-states.dxf"), cad), std::vector<std::string>{}) << path;
    std::vector<std::string> shapes = Shapes();
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(shapes, (std::vector<std::string>{"B 50.00,0.00 r10.00/10.00 from 0.00 sweep 90.00 rot 0.00",
                                                "L 0.00,0.00 100.00,0.00", "L 50.00,0.00 50.00,10.00"}))
        << path;
    EXPECT_EQ(CountKind(kKindPolygon) + CountKind(kKindSpline), 0) << path;
  }
}

// A site plan in metres that the largest sheet (65,535 mm) holds at 1:1
// opens at 1:1 on a sheet of its size; a larger one opens at the first
// round scale at which that sheet holds it; neither says a word.
TEST_F(DxfPathsTest, ASitePlanTooLargeForTheLargestSheetOpensAtARoundScale) {
  const struct {
    const char* file;
    double scale;
    int32_t width, height;
  } cases[] = {
      {"site-plan-65.5m.dxf", 1, 65500, 30000},
      {"site-plan-99m.dxf", 2, 49500, 15000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Import(Data(c.file), false), std::vector<std::string>{}) << c.file;
    EXPECT_EQ(gDrawingScale, c.scale) << c.file;
    EXPECT_EQ(gSheetWidth, c.width) << c.file;
    EXPECT_EQ(gSheetHeight, c.height) << c.file;
    EXPECT_EQ(CountKind(kKindLine) + CountKind(kKindPolygon), 3) << c.file;
  }
}

// What neither import can show is named with its count in the one message:
// a multiline, a ray, an insert of a block the file does not hold, an
// external reference (whose block holds nothing of the drawing it names)
// by the file it names.
TEST_F(DxfPathsTest, WhatCannotArriveIsNamedWithItsCount) {
  struct Case {
    const char* file;
    bool cad;
    std::string message;
  } cases[] = {
      {"left-out.dxf", false,
       "Nicht übernommen: 1 Mehrfachlinie, 1 Konstruktionslinie, 1 Blockeinfügung."},
      {"left-out.dxf", true,
       "Nicht übernommen: 1 Mehrfachlinie, 1 Konstruktionslinie, 1 Blockeinfügung."},
      // The attribute definition outside every block; the one in the block is
      // no loss, its insert's attribute arrives as a text.
      {"attdef-loose.dxf", false, "Nicht übernommen: 1 Attribut."},
      {"attdef-loose.dxf", true, "Nicht übernommen: 1 Attribut."},
      {"xref.dxf", false, "Nicht übernommen: externe Referenz Nachbar.dwg."},
      {"xref.dxf", true, "Nicht übernommen: externe Referenz Nachbar.dwg."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Import(Data(c.file), c.cad), std::vector<std::string>{c.message})
        << c.file << (c.cad ? " (CAD import)" : " (converter)");
    EXPECT_EQ(CountKind(kKindLine), 1) << c.file << (c.cad ? " (CAD import)" : " (converter)");
  }
}

// A file of nothing or blanks, after a byte order mark or not, is called
// empty; a spline through two points arrives (as a straight line where a
// spline needs more).
TEST_F(DxfPathsTest, EmptyFilesAreCalledEmptyAndShortSplinesArrive) {
  for (const std::string& blank :
       {std::string(), std::string("\r\n  \n"), std::string("\xEF\xBB\xBF"),
        std::string("\xEF\xBB\xBF\r\n  \n")}) {
    Spit(Path("f.dxf"), blank);
    for (const bool cad : {false, true})
      EXPECT_EQ(Import(Path("f.dxf"), cad),
                std::vector<std::string>{"Die DXF-Datei " + Path("f.dxf") + " ist leer."})
          << blank.size() << (cad ? " (CAD import)" : " (converter)");
  }
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("spline-two-points.dxf"), cad), std::vector<std::string>{});
    EXPECT_EQ(CountKind(kKindLine) + CountKind(kKindSpline), 1) << (cad ? "CAD import" : "converter");
  }
}

// A byte order mark before the text, as editors of UTF-8 write it, is
// passed over by both imports.
TEST_F(DxfPathsTest, AByteOrderMarkBeforeTheTextIsPassedOver) {
  Spit(Path("bom.dxf"),
       "\xEF\xBB\xBF  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n"
       " 20\r\n0\r\n 11\r\n5\r\n 21\r\n5\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Path("bom.dxf"), cad), std::vector<std::string>{})
        << (cad ? "CAD import" : "converter");
    EXPECT_EQ(CountKind(kKindLine), 1) << (cad ? "CAD import" : "converter");
  }
}

}  // namespace
