// Notes, dimensions and leaders of DXF files (data/make_notes_dimensions_
// leaders.py) through both DXF imports, "Öffnen" (the converter) and
// "Importieren" (the CAD import), compared with what ezdxf reads of them
// (ezdxf_codes.py): the heights and colours a note's codes set, the number
// format a dimension's file gives it, and a leader's arrowhead.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "exchange/cadimage.h"
#include "exchange/dxfshared.h"
#include "exchange_fixture.h"
#include "render/dimensions.h"
#include "render/dimshared.h"

namespace {

class DxfAnnotationsTest : public DxfImportTest {
 protected:
  static std::string Data(const std::string& name) { return KELVORA_SOURCE_DIR "/tests/exchange/data/" + name; }
  static const char* PathName(bool cad) { return cad ? " (Importieren)" : " (Öffnen)"; }
  // What ezdxf reads of a file (ezdxf_codes.py): the facts of one kind,
  // each without its kind.
  std::vector<std::string> ReadByEzdxf(const std::string& dxf, const std::string& kind) {
    const std::string python = EzdxfPython();
    EXPECT_FALSE(python.empty()) << "python3-ezdxf is missing: scripts/deps installs it";
    const std::string command =
        python + " " KELVORA_SOURCE_DIR "/tests/exchange/ezdxf_codes.py " + dxf + " > " + Path("codes.txt");
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> out;
    for (const std::string& f : QzvLines(Path("codes.txt")))
      if (f.rfind(kind + " ", 0) == 0) out.push_back(f.substr(kind.size() + 1));
    return out;
  }
  // The DXF layer an object came from: the CAD import makes a sub-layer of
  // it, the converter a layer.
  static std::string DxfLayer(bool cad, int32_t i) {
    return cad ? gSubLayerNames[GetLayer(i)][GetSubLayer(i)] : gLayerNames[GetLayer(i)];
  }
  static const Tfliestextdaten& FlowText(int32_t i) {
    return gFlowTextPool[gRecordIndex[static_cast<std::size_t>(i)]];
  }
};

// A note's height codes set the height of what they cover: for the whole
// note, from a line on, within braces; a line of another height than the
// one before becomes a flow text of its own. A colour code that covers a
// whole flow text gives it its colour (by index and true colour); a note of
// two colours keeps its own. Each flow text is compared with ezdxf's lines.
TEST_F(DxfAnnotationsTest, NoteHeightAndColourCodesSetWhatTheyCover) {
  // ezdxf's lines by layer (text, height, colour): consecutive lines of one
  // height make one flow text, of the colour its lines share (else the
  // note's own, black).
  struct Piece {
    std::string layer, text, height, colour;
  };
  std::vector<Piece> pieces;
  for (const std::string& note : ReadByEzdxf(Data("note-codes.dxf"), "note")) {
    std::istringstream in(note);
    Piece line;
    in >> line.layer >> line.height >> line.colour;
    if (line.colour != "mixed") {
      std::string value;
      in >> value;
      line.colour += " " + value;
    }
    std::getline(in >> std::ws, line.text);
    if (!pieces.empty() && pieces.back().layer == line.layer && pieces.back().height == line.height) {
      pieces.back().text += "|" + line.text;
      if (pieces.back().colour != line.colour) pieces.back().colour = "mixed";
    } else {
      pieces.push_back(line);
    }
  }
  std::map<std::string, std::vector<std::string>> expected;
  for (const Piece& p : pieces) {
    const int32_t colour = p.colour == "mixed"               ? 0
                           : p.colour.rfind("rgb ", 0) == 0 ? CadColourOfDxf(256, std::stoi(p.colour.substr(4), nullptr, 16))
                                                            : CadColourOfDxf(std::stoi(p.colour.substr(4)), -1);
    expected[p.layer].push_back(p.text + " h" + TwoDecimals(CNumbers(p.height).at(0)) + " c" + std::to_string(colour));
  }
  ASSERT_EQ(expected["AbZeile"], (std::vector<std::string>{"Titel h5.00 c0", "Kleiner Text|zweite Zeile h2.50 c0"}));
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("note-codes.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    std::map<std::string, std::vector<std::string>> arrived;
    std::map<std::string, std::vector<int32_t>> at;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindFlowText) continue;
      const Tfliestextdaten& t = FlowText(i);
      std::string s;
      for (int q = 1; q <= t.LineCount; ++q) s += (q > 1 ? "|" : "") + t.Lines.Line(q);
      arrived[DxfLayer(cad, i)].push_back(s + " h" + TwoDecimals(t.FontHeight) + " c" + std::to_string(t.TextColour));
      at[DxfLayer(cad, i)].push_back(i);
    }
    EXPECT_EQ(arrived, expected) << PathName(cad);
    // The second flow text stands where the note's second line stood in
    // one: one line of the first (1.1 times 1.38 times its height) down
    // along the note's direction.
    for (const auto& [layer, angle] : {std::pair{"AbZeile", 0.0}, std::pair{"Gedreht", 30.0}}) {
      ASSERT_EQ(at[layer].size(), 2u) << layer << PathName(cad);
      const Tfliestextdaten &first = FlowText(at[layer][0]), &second = FlowText(at[layer][1]);
      const double down = 1.1 * 1.38 * 5, a = angle * std::numbers::pi / 180.0;
      EXPECT_NEAR(second.X - first.X, std::sin(a) * down, 0.01) << layer << PathName(cad);
      EXPECT_NEAR(second.Y - first.Y, std::cos(a) * down, 0.01) << layer << PathName(cad);
      EXPECT_NEAR(second.Angle, angle, 1e-4) << layer << PathName(cad);
    }
  }
}

// The pieces of a note: lines without letters go with the lines before
// them (or, at the start, after them) and part no run of one height or one
// colour; a height code that ends the text changes nothing drawn; a note
// without codes is one piece of its own height and colour.
TEST(DxfNotePiecesTest, LinesWithoutLettersPartNoRun) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;  // lines joined by "|", height, down, colour
  };
  const double line = 1.1 * 1.38 * 5;
  const Case cases[] = {
      {"Titel\\P\\PText", {"Titel||Text h5.00 d0.00 c-1"}},
      {"Titel\\P\\H2x;\\PText", {"Titel| h5.00 d0.00 c-1", "Text h10.00 d" + TwoDecimals(2 * line) + " c-1"}},
      {"\\P\\H2x;Text", {"|Text h10.00 d0.00 c-1"}},
      {"Text\\H2x;", {"Text h5.00 d0.00 c-1"}},
      {"{\\C1;Rot\\P\\PRot}", {"Rot||Rot h5.00 d0.00 c255"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const DxfNotePiece& p : DxfNotePieces(c.text, 5, 0, "Arial")) {
      std::string lines;
      for (const DxfTextLine& l : p.lines) lines += (lines.empty() && &l == &p.lines.front() ? "" : "|") + l.text;
      got.push_back(lines + " h" + TwoDecimals(p.height) + " d" + TwoDecimals(p.down) + " c" + std::to_string(p.colour));
    }
    EXPECT_EQ(got, c.pieces) << c.text;
  }
}

// A dimension without its block writes its value as its file does, whatever
// the program's own settings: the decimals and trailing zeros of the style
// it names (the header's where that gives none), an angle with its own
// decimals and the degree sign; a given text ("ca. <>") holds the
// measurement in the same format. Compared with the format ezdxf reads.
TEST_F(DxfAnnotationsTest, DimensionsWithoutTheirBlockTakeTheFilesNumberFormat) {
  const std::vector<std::string> read = ReadByEzdxf(Data("dimension-format.dxf"), "dimension");
  ASSERT_EQ(read.size(), 6u);
  std::vector<std::string> expected;
  for (const std::string& d : read) {
    const std::vector<double> n = CNumbers(d.substr(d.find(' ') + 1));
    const bool angle = n[0] == 2;
    std::string value = CFixed(n[1], std::min(static_cast<int>(angle ? n[4] : n[2]), 3));
    if (angle ? static_cast<int>(n[5]) & 2 : static_cast<int>(n[3]) & 8) {
      while (value.find('.') != std::string::npos && (value.back() == '0' || value.back() == '.')) value.pop_back();
    }
    expected.push_back(ApplyDecimalSeparator(value) + (angle ? "º" : ""));
  }
  // The last one is given as "ca. <>": its text holds the value with a point.
  expected.back() = "ca. 12.500";
  ASSERT_EQ(expected, (std::vector<std::string>{ApplyDecimalSeparator("250"), ApplyDecimalSeparator("35"),
                                                ApplyDecimalSeparator("50.03") + "º",
                                                ApplyDecimalSeparator("12.500"), ApplyDecimalSeparator("12.5"),
                                                "ca. 12.500"}));
  for (const bool cad : {false, true}) {
    CurrentDimensionSettings.Decimals = 1;
    CurrentDimensionSettings.NoTrailingZeros = 0;
    CurrentDimensionSettings.DegreeSign = 0;
    EXPECT_EQ(Import(Data("dimension-format.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    std::vector<std::string> shown;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindDimension) continue;
      double x[4] = {}, y[4] = {};
      uint8_t kind = 0;
      GetDimensionData(i, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
      TDimensionCall c;
      c.subKind = kind;
      c.u = 1.0;
      for (int q = 0; q < 4; ++q) c.x[q] = x[q], c.y[q] = y[q];
      std::string s = kind == kDimAngleArc ? AngleDimensionText(c) : LinearDimensionText(c);
      while (!s.empty() && s.back() == ' ') s.pop_back();
      shown.push_back(s);
    }
    EXPECT_EQ(shown, expected) << PathName(cad);
  }
  CurrentDimensionSettings = TDimensionStyle{};
}

// On "Öffnen" a leader arrives with its arrowhead where ezdxf draws it: the
// filled arrow of its style's size at its first point, pointing away from
// the second; the arrow block its style names, placed there, turned and
// scaled so; and none where the leader has none.
TEST_F(DxfAnnotationsTest, LeadersArriveWithTheirArrowheadsOnOpen) {
  std::map<std::string, std::set<std::string>> expected;
  for (const std::string& leader : ReadByEzdxf(Data("leader-arrows.dxf"), "leader")) {
    const std::string layer = leader.substr(0, leader.find(' '));
    const std::vector<double> n = CNumbers(leader.substr(layer.size() + 1));
    for (std::size_t k = 0; k + 1 < n.size(); k += 2)
      expected[layer].insert(TwoDecimals(n[k]) + "," + TwoDecimals(n[k + 1]));
  }
  ASSERT_EQ(expected.size(), 3u);
  ASSERT_EQ(expected["Gefuellt"].size(), 5u);  // the line's three, the arrow's two more
  EXPECT_EQ(Import(Data("leader-arrows.dxf"), false), std::vector<std::string>{});
  // The line "Rahmen" from (0, 0) to (100, 0) gives the way back into the
  // file's coordinates.
  double ax = 0, ay = 0, bx = 100, by = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && DxfLayer(false, i) == "Rahmen") GetLinePoints(i, ax, ay, bx, by);
  const double s = 100 / std::hypot(bx - ax, by - ay);
  const auto P = [&](double x, double y) { return TwoDecimals((x - ax) * s) + "," + TwoDecimals(-(y - ay) * s); };
  std::map<std::string, std::set<std::string>> arrived;
  std::map<std::string, int> filled;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || DxfLayer(false, i) == "Rahmen") continue;
    std::set<std::string>& points = arrived[DxfLayer(false, i)];
    if (GetObjectKind(i) == kKindLine) {
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      points.insert(P(x1, y1)), points.insert(P(x2, y2));
    } else if (GetObjectKind(i) == kKindPolygon) {
      uint16_t n = 0;
      PolygonToPointBuffer(i, n);
      for (int k = 1; k <= n; ++k) points.insert(P(gPointX[k], gPointY[k]));
      if (GetLineStyle(i) < 0) ++filled[DxfLayer(false, i)];
    } else {
      points.insert("kind " + std::to_string(int(GetObjectKind(i))));
    }
  }
  EXPECT_EQ(arrived, expected);
  EXPECT_EQ(filled, (std::map<std::string, int>{{"Gefuellt", 1}}));
}

}  // namespace
