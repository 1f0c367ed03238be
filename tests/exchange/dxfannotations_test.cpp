// Notes, dimensions, leaders and external references of DXF files
// (data/make_notes_dimensions_leaders.py, data/make_note_parts_dimension_
// heights.py) through both DXF imports, "Öffnen" (the converter) and
// "Importieren" (the CAD import), compared with what ezdxf reads of them
// (ezdxf_codes.py): the heights and colours a note's codes set, also
// within a line, its stacks, the number format and text height a
// dimension's file gives it, a leader's arrowhead, and the file an
// external reference names.
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "annotation/flowtextstyles.h"
#include "exchange/cadimage.h"
#include "exchange/dxfshared.h"
#include "exchange_fixture.h"
#include "render/dimensions.h"
#include "render/dimshared.h"
#include "render/textfonts.h"

namespace {

// A flow text's line with its superscripts written "^{...}" and its
// subscripts "_{...}", blanks at its ends taken off.
std::string MarkedLine(const std::string& line, const std::string& styles) {
  const QString text = QString::fromStdString(line), codes = QString::fromStdString(styles);
  std::string out;
  int open = 0;  // the style of the run being written: 0, 32 or 64
  for (qsizetype k = 0; k < text.size(); ++k) {
    const int code = k < codes.size() ? DecodeStyleCodeChar(QString(codes[k]).toStdString()) & 96 : 0;
    if (code != open && open) out += "}";
    if (code != open && code) out += code == 32 ? "^{" : "_{";
    open = code;
    out += QString(text[k]).toStdString();
  }
  if (open) out += "}";
  const std::size_t from = out.find_first_not_of(' '), to = out.find_last_not_of(' ');
  return from == std::string::npos ? std::string() : out.substr(from, to - from + 1);
}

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
  // The flow texts of each DXF layer, in the order they were made.
  static std::map<std::string, std::vector<int32_t>> FlowTextsByLayer(bool cad) {
    std::map<std::string, std::vector<int32_t>> out;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindFlowText) out[DxfLayer(cad, i)].push_back(i);
    return out;
  }
  // The way from the drawing back into the file's coordinates (y up): the
  // line "Rahmen" from (0, 0) to (100, 0) of the file gives it.
  struct FileFrame {
    double ax = 0, ay = 0, s = 1;
    double X(double x) const { return (x - ax) * s; }
    double Y(double y) const { return -(y - ay) * s; }
  };
  void LeadersArriveWithTheirArrowheads(const std::string& file);
  static FileFrame FrameOf(bool cad) {
    FileFrame f;
    double bx = 100, by = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindLine && DxfLayer(cad, i) == "Rahmen")
        GetLinePoints(i, f.ax, f.ay, bx, by);
    f.s = 100 / std::hypot(bx - f.ax, by - f.ay);
    return f;
  }
  // The width of a flow text's first line as the painter measures it, in
  // the drawing's unit.
  static double PaintedWidth(const Tfliestextdaten& t) {
    const std::string line = PainterLines()[1], styles = PainterStyles()[1];
    PainterLines()[1] = t.Lines.Line(1);
    PainterStyles()[1] = t.Lines.Style(1);
    const double w = MeasureFlowTextLine(1, t.FontName.empty() ? "Arial" : t.FontName, 13800) / 10000.0 * t.FontHeight;
    PainterLines()[1] = line;
    PainterStyles()[1] = styles;
    return w;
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

// A part of a line whose height code differs ("Maßstab {\H2.5;1:100}" in a
// note 10 high) arrives as a flow text of its own height, so that every
// letter has the height ezdxf reads for it: it starts where the painter
// ends the part before it, on the same baseline, and the line as a whole
// stands by the note's attachment point (left, centre, right; turned with
// the note; a line of several heights also when wrapped into a column).
TEST_F(DxfAnnotationsTest, APartOfALineOfAnotherHeightArrivesAsATextOfItsOwnAfterThePartBeforeIt) {
  std::map<std::string, std::vector<std::string>> expected, words;
  std::map<std::string, std::pair<double, double>> at;
  for (const std::string& f : ReadByEzdxf(Data("note-parts.dxf"), "part")) {
    std::istringstream in(f);
    std::string layer, line, height, text;
    in >> layer >> line >> height;
    std::getline(in >> std::ws, text);
    const std::string h = " h" + TwoDecimals(CNumbers(height).at(0));
    expected[layer].push_back(text + h);
    std::istringstream split(text);
    for (std::string w; split >> w;) words[layer].push_back(w + h);
  }
  for (const std::string& f : ReadByEzdxf(Data("note-parts.dxf"), "at")) {
    const std::vector<double> n = CNumbers(f.substr(f.find(' ') + 1));
    at[f.substr(0, f.find(' '))] = {n.at(0), n.at(1)};
  }
  ASSERT_EQ(expected["Links"], (std::vector<std::string>{"Maßstab h10.00", "1:100 h2.50"}));
  ASSERT_EQ(words["Spalte"].size(), 8u);
  const double depth = DxfBaselineDepth("Arial");
  // Layer, attachment column, top row, angle.
  const struct {
    const char* layer;
    int column;
    bool top;
    double angle;
  } lines[] = {{"Links", 0, true, 0}, {"Mitte", 1, true, 0}, {"Rechts", 2, false, 0}, {"Gedreht", 0, true, 30}};
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("note-parts.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    const FileFrame frame = FrameOf(cad);
    std::map<std::string, std::vector<std::string>> arrived, arrivedWords;
    const auto texts = FlowTextsByLayer(cad);
    for (const auto& [layer, ids] : texts)
      for (const int32_t i : ids) {
        const Tfliestextdaten& t = FlowText(i);
        const std::string h = " h" + TwoDecimals(t.FontHeight);
        for (int q = 1; q <= t.LineCount; ++q) {
          arrived[layer].push_back(MarkedLine(t.Lines.Line(q), t.Lines.Style(q)) + h);
          std::istringstream split(t.Lines.Line(q));
          for (std::string w; split >> w;) arrivedWords[layer].push_back(w + h);
        }
      }
    for (const auto& c : lines) EXPECT_EQ(arrived[c.layer], expected[c.layer]) << c.layer << PathName(cad);
    EXPECT_EQ(arrivedWords["Spalte"], words["Spalte"]) << PathName(cad);
    // Wrapped into its column 60 wide: rows of parts on one baseline each,
    // none wider than the column.
    std::map<std::string, std::pair<double, double>> rows;
    for (const int32_t i : texts.at("Spalte")) {
      const Tfliestextdaten& t = FlowText(i);
      const double x = frame.X(t.X), w = PaintedWidth(t);
      const auto [row, added] =
          rows.try_emplace(TwoDecimals(frame.Y(t.Y) - depth * t.FontHeight), std::pair{x, x + w});
      row->second = {std::min(row->second.first, x), std::max(row->second.second, x + w)};
    }
    EXPECT_GT(rows.size(), 1u) << PathName(cad);
    for (const auto& [baseline, extent] : rows)
      EXPECT_LE(extent.second - extent.first, 60.01) << baseline << PathName(cad);
    for (const auto& c : lines) {
      const std::vector<int32_t>& ids = texts.at(c.layer);
      ASSERT_GE(ids.size(), 2u) << c.layer << PathName(cad);
      const Tfliestextdaten &a = FlowText(ids[ids.size() - 2]), &b = FlowText(ids.back());
      const double r = c.angle * std::numbers::pi / 180.0, ux = std::cos(r), uy = std::sin(r);
      EXPECT_NEAR(a.Angle, c.angle, 1e-4) << c.layer << PathName(cad);
      EXPECT_NEAR(b.Angle, c.angle, 1e-4) << c.layer << PathName(cad);
      // Along the line (u) and up (n, u turned left) in the file.
      const auto along = [&](double x, double y) { return x * ux + y * uy; };
      const auto up = [&](double x, double y) { return -x * uy + y * ux; };
      // The start of each part's baseline, one ascent below its top.
      const auto baseline = [&](const Tfliestextdaten& t, bool u) {
        const double x = frame.X(t.X), y = frame.Y(t.Y);
        return u ? along(x, y) : up(x, y) - depth * t.FontHeight;
      };
      EXPECT_NEAR(baseline(a, false), baseline(b, false), 0.01) << c.layer << " one baseline" << PathName(cad);
      EXPECT_NEAR(baseline(b, true) - baseline(a, true), PaintedWidth(a), 0.01)
          << c.layer << " after the part before" << PathName(cad);
      const double start = baseline(a, true), end = baseline(b, true) + PaintedWidth(b);
      const auto [px, py] = at[c.layer];
      EXPECT_NEAR(start + (end - start) * c.column / 2.0, along(px, py), 0.01) << c.layer << PathName(cad);
      if (c.top) {
        EXPECT_NEAR(baseline(a, false), up(px, py) - depth * 10, 0.01) << c.layer << PathName(cad);
      }
    }
  }
}

// Stacks arrive as their letters: a superscript ("m\S2^ ;", the "2" raised
// as in "m²") and a subscript where the flow text holds them, a fraction
// ("/", "#") as "1/2"; "\X" breaks the line. Compared with ezdxf's stacks.
TEST_F(DxfAnnotationsTest, StacksArriveAsSuperscriptsAndFractions) {
  std::map<std::string, std::vector<std::string>> expected;
  for (const std::string& f : ReadByEzdxf(Data("note-parts.dxf"), "part")) {
    std::istringstream in(f);
    std::string layer, line, height, text;
    in >> layer >> line >> height;
    std::getline(in >> std::ws, text);
    expected[layer].push_back(text);
  }
  const char* const layers[] = {"Hoch", "Tief", "Bruch", "Schraeg", "Teilt"};
  ASSERT_EQ(expected["Hoch"], std::vector<std::string>{"Fläche 24 m^{2}"});
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("note-parts.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    std::map<std::string, std::vector<std::string>> arrived;
    for (const auto& [layer, ids] : FlowTextsByLayer(cad))
      for (const int32_t i : ids)
        for (int q = 1; q <= FlowText(i).LineCount; ++q)
          arrived[layer].push_back(MarkedLine(FlowText(i).Lines.Line(q), FlowText(i).Lines.Style(q)));
    for (const char* layer : layers) EXPECT_EQ(arrived[layer], expected[layer]) << layer << PathName(cad);
  }
}

// The stacks as files write them, also where ezdxf reads otherwise ("^;"
// without the blank AutoCAD puts after the caret, which ezdxf takes for a
// caret code), in a flow text (lines joined by "|") and in a dimension's
// value, which holds no superscript.
TEST(DxfStackTest, StacksAsFlowTextsAndAsPlainLetters) {
  const struct {
    const char* text;
    std::string flow, plain;
  } cases[] = {
      {"m\\S2^;", "m^{2}", "m2"},
      {"m\\S2^ ;", "m^{2}", "m2"},
      {"H\\S^ 2;O", "H_{2}O", "H2O"},
      {"\\S+0.1^ -0.2;", "^{+0.1}_{-0.2}", "+0.1-0.2"},
      {"\\S1/2;", "1/2", "1/2"},
      {"\\S1#2;", "1/2", "1/2"},
      {"\\S1\\/2/3;", "1/2/3", "1/2/3"},
      {"{\\H2x;\\S3/4;} Zoll", "3/4 Zoll", "3/4 Zoll"},
      {"oben\\Xunten", "oben|unten", "oben unten"},
  };
  for (const auto& c : cases) {
    const std::vector<DxfTextLine> lines = DxfTextLines(c.text, true);
    std::string flow;
    for (std::size_t k = 0; k < lines.size(); ++k) flow += (k ? "|" : "") + MarkedLine(lines[k].text, lines[k].styles);
    EXPECT_EQ(flow, c.flow) << c.text;
    EXPECT_EQ(DxfDimensionValueText(c.text, 0, DxfDimensionStyle{}), c.plain) << c.text;
  }
}

// A dimension's text that a CAD program left without height takes the
// height of the dimension's style (DIMTXT times DIMSCALE), else the
// header's ($DIMTXT times $DIMSCALE), as ezdxf reads them: a text of its
// block and the value of one without its block alike.
TEST_F(DxfAnnotationsTest, DimensionTextsOfNoHeightTakeTheirStylesHeight) {
  std::map<std::string, std::string> expected;
  for (const std::string& f : ReadByEzdxf(Data("dimension-text-0.dxf"), "dimtext")) {
    const std::string layer = f.substr(0, f.find(' '));
    expected[layer] = TwoDecimals(CNumbers(f.substr(layer.size() + 1)).at(0));
  }
  ASSERT_EQ(expected, (std::map<std::string, std::string>{{"Gross", "2.00"},
                                                          {"GrossFrei", "2.00"},
                                                          {"Ohne", "0.50"},
                                                          {"OhneFrei", "0.50"},
                                                          {"Standard", "0.25"},
                                                          {"StandardFrei", "0.25"}}));
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("dimension-text-0.dxf"), cad), std::vector<std::string>{}) << PathName(cad);
    const FileFrame frame = FrameOf(cad);
    std::map<std::string, std::string> arrived;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      if (GetObjectKind(i) == kKindFlowText)
        arrived[DxfLayer(cad, i)] = TwoDecimals(FlowText(i).FontHeight * frame.s);
      else if (GetObjectKind(i) == kKindDimension)
        arrived[DxfLayer(cad, i)] =
            TwoDecimals(gDimensionPool[gRecordIndex[static_cast<std::size_t>(i)]].Style.TextHeight * frame.s);
    }
    EXPECT_EQ(arrived, expected) << PathName(cad);
  }
}

// The message after the import names the file of each external reference
// (the last part of the path its block names), once, with how often it
// was inserted where more than once; as ezdxf reads the references.
TEST_F(DxfAnnotationsTest, ExternalReferencesAreNamedByTheirFiles) {
  std::string named;
  for (const std::string& f : ReadByEzdxf(Data("xrefs-named.dxf"), "xref")) {
    const std::size_t blank = f.rfind(' ');
    const std::string count = f.substr(blank + 1);
    named += (named.empty() ? "" : ", ") + ("externe Referenz " + f.substr(0, blank)) +
             (count == "1" ? "" : " (" + count + "-mal)");
  }
  ASSERT_EQ(named, "externe Referenz Grundriss_EG.dwg (2-mal), externe Referenz Schnitt A.dwg");
  for (const bool cad : {false, true}) {
    EXPECT_EQ(Import(Data("xrefs-named.dxf"), cad), std::vector<std::string>{"Nicht übernommen: " + named + "."})
        << PathName(cad);
    EXPECT_EQ(CountKind(kKindLine), 1) << PathName(cad);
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
// A binary file (leader-arrows-binary.dxf, the same leaders) arrives so too.
TEST_F(DxfAnnotationsTest, LeadersArriveWithTheirArrowheadsOnOpen) {
  for (const char* file : {"leader-arrows.dxf", "leader-arrows-binary.dxf"}) {
    SCOPED_TRACE(file);
    LeadersArriveWithTheirArrowheads(file);
  }
}

void DxfAnnotationsTest::LeadersArriveWithTheirArrowheads(const std::string& file) {
  std::map<std::string, std::set<std::string>> expected;
  for (const std::string& leader : ReadByEzdxf(Data(file), "leader")) {
    const std::string layer = leader.substr(0, leader.find(' '));
    const std::vector<double> n = CNumbers(leader.substr(layer.size() + 1));
    for (std::size_t k = 0; k + 1 < n.size(); k += 2)
      expected[layer].insert(TwoDecimals(n[k]) + "," + TwoDecimals(n[k + 1]));
  }
  ASSERT_EQ(expected.size(), 3u);
  ASSERT_EQ(expected["Gefuellt"].size(), 5u);  // the line's three, the arrow's two more
  EXPECT_EQ(Import(Data(file), false), std::vector<std::string>{});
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
