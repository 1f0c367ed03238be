// The intermediate QZV file of the DXF export: hatch lines, computed curves,
// construction lines cut at the sheet, the export filter, the fill colour;
// the DXF file itself as other programs read it: code page, line types,
// colours, fills and placeholders, checked in its groups and with ezdxf;
// and the progress, status texts and abort of the exchange reader and writer.
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstring>
#include <numbers>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <QPushButton>

#include "annotation/modal.h"
#include "architecture/wallmodel.h"
#include "commands/layermaintenance.h"
#include "platform/numbers.h"
#include "exchange/cadimport.h"
#include "exchange/hrx.h"
#include "exchange/plaexport.h"
#include "exchange/importadjust.h"
#include "exchange_fixture.h"
#include "kernel/dimensions_store.h"
#include "files/imageexport.h"
#include "kernel/images_store.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/wmfreader.h"
#include "render/paintannotations.h"
#include "render/renderer.h"
#include "kernel/curves.h"
#include "kernel/texts_store.h"
#include "platform/codepage.h"
#include "render/hatchpattern.h"
#include "settings/linestyles.h"
#include "state/display.h"

namespace {

// The group pairs of a DXF file and its records: each record the groups
// from its "0" group to the next one.
class DxfGroups {
 public:
  using Record = std::vector<std::pair<int, std::string>>;
  explicit DxfGroups(const std::string& data) {
    std::istringstream in(data);
    for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
      if (!value.empty() && value.back() == '\r') value.pop_back();
      groups_.emplace_back(std::stoi(code), value);
    }
  }
  std::vector<Record> Records(const std::string& type) const {
    std::vector<Record> out;
    for (std::size_t k = 0; k < groups_.size(); ++k) {
      if (groups_[k] != std::make_pair(0, type)) continue;
      Record r;
      for (std::size_t j = k + 1; j < groups_.size() && groups_[j].first != 0; ++j)
        r.push_back(groups_[j]);
      out.push_back(r);
    }
    return out;
  }
  // The value of a header variable.
  std::string Header(const std::string& name) const {
    for (std::size_t k = 0; k + 1 < groups_.size(); ++k)
      if (groups_[k] == std::make_pair(9, name)) return groups_[k + 1].second;
    return std::string();
  }
  static std::string Get(const Record& r, int code) {
    for (const auto& g : r)
      if (g.first == code) return g.second;
    return std::string();
  }
  static std::vector<double> Reals(const Record& r, int code) {
    std::vector<double> out;
    for (const auto& g : r)
      if (g.first == code) out.push_back(CNumber(g.second));
    return out;
  }

 private:
  Record groups_;
};

class StatusHost : public FileTestHost {
 public:
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  std::vector<std::string> statusTexts;
};

class DxfExportTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    SetKernelHost(&status);
    // At 1:1 the DXF's real millimetres are the sheet's, which most of these
    // tests compare; the tests of the scale set theirs.
    gDrawingScale = 1;
    gDxfExportHatches = 1;
    gDxfExportConstruction = 0;
    gDxfExportHidden = 1;
    gDxfSplineMode = 1;
    std::memcpy(savedDashes, gDashTable, sizeof savedDashes);
    // Dimension values show the system's separator; here a point.
    platform::SetDecimalSeparator('.');
  }
  void TearDown() override {
    platform::SetDecimalSeparator(0);
    gDxfExportMode = 0;
    gDxfExportHidden = 1;
    gDxfSplineMode = 1;
    std::memcpy(gDashTable, savedDashes, sizeof savedDashes);
    ExchangeTest::TearDown();
  }
  // The drawing exported as DXF, in its groups.
  DxfGroups Exported() {
    EXPECT_TRUE(ExportDxf(Path("t.dxf")));
    return DxfGroups(Slurp(Path("t.dxf")));
  }
  // A hatch pattern of one family of lines 5 mm apart.
  static std::string OneLineHatch() {
    TQZSchraffur p;
    p.ResetPattern("Quer()12345678");
    for (auto& g : p.SubPatterns)
      for (auto& l : g.Lines) l.Active = 0;
    p.SubPatterns[0].Lines[0] = {1, 5.0, 0, 2};
    EXPECT_TRUE(p.SaveToTsc());
    return "Quer()12345678";
  }
  int32_t FlowText(const std::string& text, double x, double y, int32_t colour = 0) {
    gFlowTextLines[1] = text;
    gFlowTextStyles[1] = "0";
    EXPECT_TRUE(AddFlowText("Arial", 1, X(x), Y(y), 0, 5, 0, 4, colour, 0, 0, 0, 0, 100));
    return Stamp();
  }
  int32_t Arc(double cx, double cy, double r, float a1, float a2, int16_t style) {
    gCurrentLineStyle = style;
    EXPECT_TRUE(AddArc(gCurrentColour, X(cx), Y(cy), r, r, a1, a2, 0));
    gCurrentLineStyle = 1;
    return Stamp();
  }
  int32_t Gradient(uint8_t type, int32_t c1, int32_t c2, std::initializer_list<double> xy) {
    gPointCount = 0;
    for (auto it = xy.begin(); it != xy.end(); it += 2) {
      ++gPointCount;
      gPointX[gPointCount] = X(*it);
      gPointY[gPointCount] = Y(*(it + 1));
    }
    EXPECT_TRUE(AddGradient(type, c1, c2, 0, 0));
    return Stamp();
  }
  TDashEntry savedDashes[32];
  // The records after "***Daten***" of the DXF-mode intermediate file.
  std::vector<std::string> DxfRecords() {
    gDxfExportMode = 1;
    EXPECT_TRUE(WriteQzvTextFile(Path("x.qzv")));
    gDxfExportMode = 0;
    auto lines = QzvLines(Path("x.qzv"));
    const auto data = std::find(lines.begin(), lines.end(), "***Daten***");
    return std::vector<std::string>(data + 1, lines.end());
  }
  // The sheet corner, so that test points read as sheet coordinates.
  double X(double x) const { return gSheetLeft + x; }
  double Y(double y) const { return gSheetTop + y; }
  int32_t Square(double size, int16_t style) {
    gCurrentLineStyle = style;
    const int32_t i = Polygon({X(0), Y(0), X(size), Y(0), X(size), Y(size), X(0), Y(size)});
    gCurrentLineStyle = 1;
    return i;
  }
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  StatusHost status;
  // The file read by ezdxf (tests/exchange/ezdxf_read.py), one fact a line.
  std::vector<std::string> ReadWithEzdxf(const std::string& dxf) {
    const std::string python = EzdxfPython();
    EXPECT_FALSE(python.empty()) << "python3-ezdxf is missing: scripts/deps installs it";
    const std::string command = python + " " + KELVORA_SOURCE_DIR "/tests/exchange/ezdxf_read.py " + dxf +
                                " > " + Path("read.txt");
    EXPECT_EQ(std::system(command.c_str()), 0);
    return QzvLines(Path("read.txt"));
  }
  // The TEXT entities of a DXF file as ezdxf reads them, in file order.
  struct DxfText {
    std::string text;
    double x, y, height;
  };
  std::vector<DxfText> TextsReadByEzdxf(const std::string& dxf) {
    const auto read = ReadWithEzdxf(dxf);
    std::vector<DxfText> texts;
    for (std::size_t k = 0; k + 1 < read.size(); ++k)
      if (read[k].rfind("text ", 0) == 0) {
        DxfText t{read[k].substr(5), 0, 0, 0};
        // "at x y rotation alignment width oblique height"
        const std::vector<double> n = CNumbers(read[k + 1]);
        if (n.size() >= 7) t.x = n[0], t.y = n[1], t.height = n[6];
        texts.push_back(t);
      }
    return texts;
  }
  // A picture of 4 x 2 pixels, red with a blue top-left pixel, at the
  // corners P1 (top left), P2 (top right), P3 (bottom left).
  int32_t Picture(double x1, double y1, double x2, double y2, double x3, double y3) {
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setPixel(0, 0, qRgb(0, 0, 255));
    EXPECT_TRUE(AddRasterImage(picture, 0, X(x1), Y(y1), X(x2), Y(y2), X(x3), Y(y3)));
    return Stamp();
  }
};

TEST_F(DxfExportTest, HatchedAreasWriteTheirHatchLines) {
  TQZSchraffur p;
  p.ResetPattern("Quer()12345678");
  for (auto& g : p.SubPatterns)
    for (auto& l : g.Lines) l.Active = 0;
  p.SubPatterns[0].Angle = 0;
  p.SubPatterns[0].Lines[0] = {1, 5.0, 0, 2};
  ASSERT_TRUE(p.SaveToTsc());
  const int32_t square = Square(20, -1);
  SetHatchName(square, "Quer()12345678");
  SetFillColour(square, 0x00FF00);

  // Without outline: only the hatch lines, each across the square, with
  // their own pen and style records.
  auto r = DxfRecords();
  EXPECT_EQ(Count(r, "F"), 0);
  int hatchLines = 0;
  for (std::size_t k = 0; k + 4 < r.size(); ++k)
    if (r[k] == "L" && std::fabs(CNumber(r[k + 3]) - CNumber(r[k + 1])) > 19.9 && r[k + 2] == r[k + 4]) ++hatchLines;
  EXPECT_GE(hatchLines, 3);
  EXPECT_LE(hatchLines, 4);
  EXPECT_NE(std::find(r.begin(), r.end(), "P"), r.end());

  // With the switch off a hatch-only area is left out; with an outline it
  // is the filled record with the hatch name, the outline flag and the
  // border colour, without hatch lines.
  gDxfExportHatches = 0;
  r = DxfRecords();
  EXPECT_EQ(Count(r, "F") + Count(r, "f") + Count(r, "L"), 0);
  SetOutlineFlag(square, 1);
  r = DxfRecords();
  const auto f = std::find(r.begin(), r.end(), "f");
  ASSERT_NE(f, r.end());
  const long n = std::stol(*(f + 1));
  ASSERT_LT(f + 4 + 2 * n, r.end());
  EXPECT_NE(*(f + 2 + 2 * n), "");
  EXPECT_EQ(*(f + 3 + 2 * n), "-1");
  EXPECT_EQ(*(f + 4 + 2 * n), std::to_string(0x00FF00));
  EXPECT_EQ(Count(r, "L"), 0);
}

// The DXF text is made in the temporary folder before it takes the chosen
// name. When that folder runs full (here: the largest file the process may
// write is half the DXF file) the cut text replaces no older file: the
// export says why and fails, and the older file stays as it was.
TEST_F(DxfExportTest, AConversionCutShortReplacesNoOlderFile) {
  Square(20, 0);
  ASSERT_TRUE(ExportDxf(Path("alt.dxf")));
  const auto old = ReadAll(Path("alt.dxf"));
  ASSERT_GT(old.size(), 4000u);
  Square(40, 0);
  messages.Clear();
  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  const auto keptSignal = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  rlimit small = kept;
  small.rlim_cur = old.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = ExportDxf(Path("alt.dxf"));
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, keptSignal);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(Path("alt.dxf")), old);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts().front().rfind("Die Datei \"" + Path("alt.dxf") + "\" konnte nicht gespeichert werden: ", 0),
            0u)
      << messages.Texts().front();
}

// What other programs read of it: ezdxf's audit finds no error, the hatch
// arrives as lines and the spline as one polyline through its computed points.
TEST_F(DxfExportTest, EzdxfReadsTheHatchLinesAndTheCurve) {
  const std::string python = EzdxfPython();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  SetHatchName(Square(20, -1), OneLineHatch());
  Polygon({X(50), Y(50), X(60), Y(60), X(70), Y(50)}, true);
  ASSERT_TRUE(ExportDxf(Path("h.dxf")));
  Spit(Path("h.py"),
       "import sys, ezdxf\n"
       "doc = ezdxf.readfile(sys.argv[1])\n"
       "auditor = doc.audit()\n"
       "msp = doc.modelspace()\n"
       "lines = msp.query('LINE')\n"
       "across = sum(1 for e in lines if abs(abs(e.dxf.end.x - e.dxf.start.x) - 20) < 1e-6)\n"
       "polys = msp.query('POLYLINE LWPOLYLINE')\n"
       "def count(e):\n"
       "    return len(e) if e.dxftype() == 'LWPOLYLINE' else len(list(e.vertices))\n"
       "print(len(auditor.errors), across == len(lines) and len(lines) >= 3, len(polys),\n"
       "      len(polys) == 1 and count(polys[0]) > 3)\n");
  ASSERT_EQ(std::system((python + " " + Path("h.py") + " " + Path("h.dxf") + " > " + Path("h.txt")).c_str()), 0);
  EXPECT_EQ(Slurp(Path("h.txt")), "0 True 1 True\n");
}

// The file is Windows-1252, as its header says: umlauts, "ß", "°" and "–"
// are one byte each, layer names keep them, a character beyond the code
// page goes as "\U+XXXX".
TEST_F(DxfExportTest, TextsAndLayerNamesKeepTheirCharacters) {
  gLayerNames[1] = "Wände/Süd";
  FlowText("Grundriß 20 °C – Maße", 10, 10);
  FlowText("a ≤ b", 10, 30);
  const DxfGroups dxf = Exported();
  EXPECT_EQ(dxf.Header("$DWGCODEPAGE"), "ANSI_1252");
  EXPECT_EQ(dxf.Header("$ACADVER"), "AC1015");
  std::vector<std::string> layers, texts;
  for (const auto& r : dxf.Records("LAYER")) layers.push_back(DxfGroups::Get(r, 2));
  // In the file's code page, Windows-1252: one byte a letter.
  const std::string walls = platform::Utf8ToCp1252("Wände-Süd");
  EXPECT_EQ(layers, (std::vector<std::string>{"0", walls}));
  for (const auto& r : dxf.Records("TEXT")) {
    texts.push_back(DxfGroups::Get(r, 1));
    EXPECT_EQ(DxfGroups::Get(r, 8), walls);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{platform::Utf8ToCp1252("Grundriß 20 °C – Maße"),
                                             "a \\U+2264 b"}));
}

// Each dashed or dotted style used is a line type with its dashes in the
// drawing's millimetres: a style of the dash table as it stands, a built-in
// one as multiples of its pen's width; lines refer to it, solid lines stay
// continuous.
TEST_F(DxfExportTest, DashedStylesBecomeLineTypes) {
  gDashTable[12] = {7.5, 2, {5, 2.5}};  // style 71
  gDashTable[3] = {8, 2, {0, 8}};       // style 3: dots
  gPenWidths[5] = 5000;                 // 0.5 mm
  struct Case {
    int16_t style;
    uint8_t pen;
    std::string type;
    std::vector<double> dashes;
  } cases[] = {{71, 1, "LINIENSTIL_71", {5, -2.5}},
               {3, 5, "LINIENSTIL_3", {0, -4}},
               {1, 1, "CONTINUOUS", {}}};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    gCurrentLineStyle = cases[k].style;
    gCurrentPen = cases[k].pen;
    Line(X(0), Y(10.0 * k), X(100), Y(10.0 * k));
  }
  gCurrentLineStyle = 1;
  gCurrentPen = 1;
  const DxfGroups dxf = Exported();
  std::map<std::string, std::vector<double>> types;
  for (const auto& r : dxf.Records("LTYPE")) types[DxfGroups::Get(r, 2)] = DxfGroups::Reals(r, 49);
  const auto lines = dxf.Records("LINE");
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(DxfGroups::Get(lines[k], 6), cases[k].type);
    ASSERT_EQ(types.count(cases[k].type), 1u) << cases[k].type;
    EXPECT_EQ(types[cases[k].type], cases[k].dashes) << cases[k].type;
  }
}

// Every colour but black goes with its exact value beside the nearest
// colour index; greys stay grey, and white stays white (the sheet's colour,
// not the contrast colour 7).
TEST_F(DxfExportTest, ColoursKeepTheirValues) {
  struct Case {
    int32_t colour;  // 0x00BBGGRR
    int aci;
    std::string trueColour;
  } cases[] = {{0x808080, 8, "8421504"},   {0xC0C0C0, 9, "12632256"}, {0x0000FF, 1, "16711680"},
               {0x0080FF, 30, "16744448"}, {0x000000, 7, ""},         {0xFFFFFF, 255, "16777215"}};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    gCurrentColour = cases[k].colour;
    Line(X(0), Y(10.0 * k), X(100), Y(10.0 * k));
  }
  const auto lines = Exported().Records("LINE");
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(DxfGroups::Get(lines[k], 62), std::to_string(cases[k].aci)) << k;
    EXPECT_EQ(DxfGroups::Get(lines[k], 420), cases[k].trueColour) << k;
  }
}

// Filled areas are solid hatches in the object's colour with their border in
// the border colour; a hatched pie keeps its hatch lines; a linear gradient
// is a gradient hatch, the other gradients solid in their first colour.
TEST_F(DxfExportTest, FillsAndGradientsBecomeHatches) {
  const std::string hatch = OneLineHatch();
  // Entities of the file in short: type, colour index and true colour,
  // "gradient" for a gradient hatch; hatch lines are counted apart.
  auto summary = [&](int& lines) {
    std::vector<std::string> out;
    lines = 0;
    const DxfGroups dxf = Exported();
    for (const char* type : {"HATCH", "LWPOLYLINE", "ARC", "CIRCLE"})
      for (const auto& r : dxf.Records(type))
        out.push_back(std::string(type) + " " + DxfGroups::Get(r, 62) + " " +
                      DxfGroups::Get(r, 420) + (DxfGroups::Get(r, 450) == "1" ? " gradient" : ""));
    lines = static_cast<int>(dxf.Records("LINE").size());
    return out;
  };
  struct Case {
    const char* name;
    std::function<void()> build;
    std::vector<std::string> entities;
    bool hatchLines;
  } cases[] = {
      {"filled polygon",
       [&] {
         gCurrentColour = 0x0000FF;
         Square(20, -1);
       },
       {"HATCH 1 16711680"},
       false},
      {"filled polygon with border",
       [&] {
         gCurrentColour = 0x0000FF;
         const int32_t i = Square(20, -1);
         SetOutlineFlag(i, 1);
         SetFillColour(i, 0x00FF00);
       },
       {"HATCH 1 16711680", "LWPOLYLINE 3 65280"},
       false},
      {"filled pie",
       [&] { gCurrentColour = 0x0000FF, Arc(50, 50, 20, 0, 90, -1); },
       {"HATCH 1 16711680"},
       false},
      {"hatched pie",
       [&] {
         gCurrentColour = 0x0000FF;
         SetHatchName(Arc(50, 50, 20, 0, 90, -1), hatch);
       },
       {},
       true},
      {"hatched ellipse with border",
       [&] {
         gCurrentColour = 0x0000FF;
         gCurrentLineStyle = -1;
         EXPECT_TRUE(AddArc(gCurrentColour, X(50), Y(50), 30, 15, 0, 360, 30));
         gCurrentLineStyle = 1;
         const int32_t i = Stamp();
         SetHatchName(i, hatch);
         SetOutlineFlag(i, 1);
         SetFillColour(i, 0x00FF00);
       },
       {"LWPOLYLINE 3 65280"},
       true},
      {"plain arc",
       [&] { gCurrentColour = 0x0000FF, Arc(50, 50, 20, 0, 90, 1); },
       {"ARC 1 16711680"},
       false},
      {"linear gradient",
       [&] {
         Gradient(1, 0x0000FF, 0xFF0000, {0, 0, 40, 0, 40, 20});
       },
       {"HATCH 1 16711680 gradient"},
       false},
      {"centre gradient",
       [&] {
         Gradient(3, 0x0000FF, 0xFF0000, {0, 0, 40, 0, 40, 20, 0, 20, 20, 10});
       },
       {"HATCH 1 16711680"},
       false},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    gCurrentColour = 0;
    c.build();
    int lines = 0;
    EXPECT_EQ(summary(lines), c.entities) << c.name;
    EXPECT_EQ(lines > 0, c.hatchLines) << c.name;
  }
}

// A title-block placeholder is written as the text the drawing shows.
TEST_F(DxfExportTest, PlaceholdersAreWrittenAsShown) {
  gDrawingScale = 100;
  FlowText("$MaszStab", 10, 10);
  FlowText("Maßstab nach Plan", 10, 20);
  std::vector<std::string> texts;
  for (const auto& r : Exported().Records("TEXT")) texts.push_back(DxfGroups::Get(r, 1));
  EXPECT_EQ(texts,
            (std::vector<std::string>{"M 1:100", platform::Utf8ToCp1252("Maßstab nach Plan")}));
}

// The whole drawing read back by another program (ezdxf, which CI installs
// through scripts/deps) and by the program's own CAD import.
TEST_F(DxfExportTest, RoundTripThroughEzdxfAndTheCadImport) {
  const std::string python = EzdxfPython();
  ASSERT_FALSE(python.empty()) << "python3-ezdxf is missing: scripts/deps installs it";
  const std::string hatch = OneLineHatch();
  gDashTable[12] = {7.5, 2, {5, 2.5}};
  gLayerNames[1] = "Wände";
  gLayerNames[2] = "Schraffur";
  gDrawingScale = 100;
  gSubLayerNames[2][1] = "Unterebene 1";
  FlowText("Grundriß 20 °C – Maße", 10, 10);
  FlowText("$MaszStab", 10, 20);
  gCurrentLineStyle = 71;
  Line(X(0), Y(40), X(100), Y(40));
  gCurrentLineStyle = 1;
  gCurrentColour = 0x808080;
  Line(X(0), Y(50), X(100), Y(50));
  gCurrentColour = 0xCC6633;
  Line(X(0), Y(60), X(100), Y(60));
  gCurrentColour = 0x0000FF;
  Square(20, -1);
  Gradient(1, 0x0000FF, 0xFF0000, {150, 0, 190, 0, 190, 20});
  gCurrentLayer = 2;
  gCurrentColour = 0x008000;
  SetHatchName(Arc(150, 100, 30, 0, 90, -1), hatch);
  gCurrentLayer = 1;
  ASSERT_TRUE(ExportDxf(Path("round.dxf")));

  const std::string command = python + " " + KELVORA_SOURCE_DIR "/tests/exchange/ezdxf_read.py " +
                              Path("round.dxf") + " > " + Path("round.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::string> read = QzvLines(Path("round.txt"));
  auto has = [&](const std::string& line) {
    return std::find(read.begin(), read.end(), line) != read.end();
  };
  for (const char* line :
       {"audit 0 0", "codepage ANSI_1252", "layer Wände", "layer Schraffur",
        "text Grundriß 20 °C – Maße", "text M 1:100", "ltype LINIENSTIL_71 5 -2.5",
        "LINE Wände LINIENSTIL_71 7 -", "LINE Wände CONTINUOUS 8 808080",
        "HATCH Wände CONTINUOUS 1 FF0000", "hatch solid", "hatch gradient FF0000 0000FF 0"})
    EXPECT_TRUE(has(line)) << line;
  auto linesOf = [&](const std::string& start, const std::string& end) {
    return std::count_if(read.begin(), read.end(), [&](const std::string& l) {
      return l.rfind(start, 0) == 0 && l.size() >= end.size() &&
             l.compare(l.size() - end.size(), end.size(), end) == 0;
    });
  };
  EXPECT_EQ(linesOf("LINE Wände CONTINUOUS ", " 3366CC"), 1);
  EXPECT_GE(linesOf("LINE Schraffur ", ""), 3);

  // The program's own CAD import reads the texts, layers and colours back.
  ClearDrawing();
  ASSERT_TRUE(ImportCadFile(Path("round.dxf")));
  std::vector<std::string> subLayers, texts;
  for (int s = 1; s <= 64; ++s)
    if (!gSubLayerNames[gImportLayer][s].empty())
      subLayers.push_back(gSubLayerNames[gImportLayer][s]);
  std::map<int32_t, int> colours;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    int32_t colour = 0;
    GetObjectColour(i, colour);
    ++colours[colour];
    if (GetObjectKind(i) != kKindFlowText) continue;
    double x, y;
    uint8_t count = 0;
    GetFlowTextLines(i, x, y, count);
    texts.push_back(gFlowTextLines[1]);
  }
  EXPECT_NE(std::find(subLayers.begin(), subLayers.end(), "Wände"), subLayers.end());
  EXPECT_NE(std::find(subLayers.begin(), subLayers.end(), "Schraffur"), subLayers.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Grundriß 20 °C – Maße"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "M 1:100"), texts.end());
  EXPECT_GT(colours[0x808080], 0);
  EXPECT_GT(colours[0xCC6633], 0);
}

// Flow texts of every shape go out through the DXF writer and come back
// through the CAD import with their lines; an empty one is left out.
TEST_F(DxfExportTest, FlowTextsOfEveryShapeComeBackThroughTheCadImport) {
  std::vector<std::string> given;
  for (const TFlowTextShape& shape : FlowTextShapes()) {
    const uint8_t n = BufferFlowTextShape(shape);
    for (const auto& line : shape)
      if (!line.first.empty()) given.push_back(line.first);
    ASSERT_TRUE(AddFlowText("Arial", n, X(10), Y(10 + 30 * gObjectCount), 0, 5, 0, 4, 0, 0, 0, 0, 0, 100));
    Stamp();
  }
  ASSERT_TRUE(ExportDxf(Path("shapes.dxf")));

  ClearDrawing();
  ASSERT_TRUE(ImportCadFile(Path("shapes.dxf")));
  std::vector<std::string> read;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || GetObjectKind(i) != kKindFlowText) continue;
    double x, y;
    uint8_t count = 0;
    GetFlowTextLines(i, x, y, count);
    read.insert(read.end(), gFlowTextLines + 1, gFlowTextLines + 1 + count);
  }
  std::sort(given.begin(), given.end());
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, given);
}

// Pictures go beside the DXF file and into it as IMAGE with IMAGEDEF (a
// turned one as the upright box around it), a half-transparent fill keeps
// its opacity, the sub-layers of a layer stay apart as layers
// "<Ebene>-<Unterebene>", and every entity carries its pen's line weight.
TEST_F(DxfExportTest, PicturesTransparencySubLayersAndLineWeightsReachEzdxf) {
  gLayerNames[1] = "Wände";
  gSubLayerNames[1][1] = "Tragend";
  gSubLayerNames[1][2] = "Nichttragend";
  gLayerNames[2] = "Text";
  gPenWidths[3] = 5000;  // 0.5 mm
  gPenWidths[4] = 1300;  // 0.13 mm
  gCurrentPen = 3;
  gCurrentSubLayer = 1;
  Line(X(0), Y(10), X(100), Y(10));
  gCurrentPen = 4;
  gCurrentSubLayer = 2;
  Line(X(0), Y(20), X(100), Y(20));
  gCurrentLayer = 2;
  gCurrentSubLayer = 1;
  SetTransparency(Square(20, -1), 128);
  Picture(50, 60, 90, 60, 50, 80);      // 40 x 20 mm, upright
  Picture(150, 100, 150, 60, 170, 100);  // turned a quarter: 20 x 40 mm
  gCurrentLayer = 1;
  gCurrentPen = 1;
  ASSERT_TRUE(ExportDxf(Path("t.dxf")));

  const std::vector<std::string> read = ReadWithEzdxf(Path("t.dxf"));
  auto has = [&](const std::string& line) { return std::find(read.begin(), read.end(), line) != read.end(); };
  const std::string upright = "image t_Bild1.png 4 2 50.000 " + CFixed(gSheetHeight - 80.0, 3) +
                              " 10.00000 0.00000 0.00000 10.00000";
  const std::string turned = "image t_Bild2.png 2 4 150.000 " + CFixed(gSheetHeight - 100.0, 3) +
                             " 10.00000 0.00000 0.00000 10.00000";
  for (const std::string& line :
       {std::string("audit 0 0"), std::string("layer Wände-Tragend"), std::string("layer Wände-Nichttragend"),
        std::string("layer Text"), std::string("LINE Wände-Tragend CONTINUOUS 7 -"),
        std::string("LINE Wände-Nichttragend CONTINUOUS 7 -"), std::string("weight LINE 50"),
        std::string("weight LINE 13"), std::string("HATCH Text CONTINUOUS 7 -"), std::string("transparency 128"),
        std::string(upright), std::string(turned)})
    EXPECT_TRUE(has(line)) << line;
  EXPECT_FALSE(has("layer Wände"));
  // The pictures lie beside the file, the upright one as it is.
  const QImage first(QString::fromStdString(Path("t_Bild1.png")));
  ASSERT_EQ(first.size(), QSize(4, 2));
  EXPECT_EQ(first.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(first.pixel(3, 1), qRgb(255, 0, 0));
  EXPECT_EQ(QImage(QString::fromStdString(Path("t_Bild2.png"))).size(), QSize(2, 4));
  // The program's own CAD import reads the opacity back.
  ClearDrawing();
  ASSERT_TRUE(ImportCadFile(Path("t.dxf")));
  std::vector<int> opacities;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && GetObjectKind(i) == kKindPolygon) opacities.push_back(GetTransparency(i));
  EXPECT_EQ(opacities, std::vector<int>{128});
}

// A turned text lands where the program draws it: ezdxf reads its
// insertion point at the start of the baseline of the letters the program
// paints (found in the painted pixels), for every angle.
TEST_F(DxfExportTest, TurnedTextsLandWhereTheProgramDrawsThem) {
  const double h = 10;
  const float angles[] = {0, 30, 90, 210};
  std::vector<int32_t> texts;
  for (std::size_t k = 0; k < std::size(angles); ++k) {
    gFlowTextLines[1] = "HHHH";
    gFlowTextStyles[1] = "0000";
    ASSERT_TRUE(AddFlowText("Arial", 1, X(100 + 60.0 * k), Y(100), 0, static_cast<float>(h), angles[k], 4, 0, 0, 0,
                            0, 0, 100));
    texts.push_back(Stamp());
  }
  ASSERT_TRUE(ExportDxf(Path("turned.dxf")));
  std::vector<std::array<double, 3>> read;  // x, y, rotation
  for (const std::string& line : ReadWithEzdxf(Path("turned.dxf"))) {
    const std::vector<double> n = CNumbers(line);
    if (line.rfind("at ", 0) == 0 && n.size() >= 3) read.push_back({n[0], n[1], n[2]});
  }
  ASSERT_EQ(read.size(), texts.size());
  const double upp = 0.1;  // millimetres per pixel
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const double a = angles[k] * std::numbers::pi / 180.0;
    const double ux = std::cos(a), uy = -std::sin(a), nx = std::sin(a), ny = std::cos(a);  // along, down
    const double tx = X(100 + 60.0 * k), ty = Y(100);
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      platform::Canvas canvas(image);
      PaintFlowTextObject(canvas, texts[k], tx - 50, ty - 50, upp, false);
    }
    double minAlong = 1e9, maxDown = -1e9;
    for (int py = 0; py < image.height(); ++py)
      for (int px = 0; px < image.width(); ++px) {
        if (qGray(image.pixel(px, py)) > 128) continue;
        const double wx = tx - 50 + (px + 0.5) * upp - tx, wy = ty - 50 + (py + 0.5) * upp - ty;
        minAlong = std::min(minAlong, wx * ux + wy * uy);
        maxDown = std::max(maxDown, wx * nx + wy * ny);
      }
    ASSERT_LT(minAlong, 1e9) << angles[k];
    const double ex = gSheetLeft + read[k][0] - tx, ey = gSheetTop + gSheetHeight - read[k][1] - ty;
    // The baseline within a pixel or two; along it the letters start a side
    // bearing after the insertion point.
    EXPECT_NEAR(ex * nx + ey * ny, maxDown, 0.03 * h) << angles[k];
    EXPECT_NEAR(ex * ux + ey * uy, minAlong, 0.15 * h) << angles[k];
    EXPECT_NEAR(std::fmod(read[k][2] + 360.0, 360.0), angles[k], 1e-3) << angles[k];
  }
}

// The WMF export writes an upright picture as a bitmap record over its
// place, and names a turned one, which a metafile cannot hold.
TEST_F(DxfExportTest, WmfExportWritesUprightPicturesAndNamesTurnedOnes) {
  Picture(50, 60, 90, 60, 50, 80);
  Picture(150, 100, 150, 60, 170, 100);
  messages.Clear();
  ASSERT_TRUE(ExportDrawingAsWmf(Path("t.wmf")));
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Nicht übernommen: 1 gedrehtes Bild."}));
  std::vector<platform::WmfPrimitive> figures;
  ASSERT_TRUE(platform::ReadWmfFile(Path("t.wmf"), figures));
  std::vector<const platform::WmfPrimitive*> bitmaps;
  for (const auto& f : figures)
    if (f.kind == platform::WmfPrimitive::Bitmap) bitmaps.push_back(&f);
  ASSERT_EQ(bitmaps.size(), 1u);
  const platform::WmfPrimitive& b = *bitmaps[0];
  ASSERT_EQ(b.image.size(), QSize(4, 2));
  EXPECT_EQ(b.image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(b.image.pixel(3, 1) & 0xFFFFFF, 0xFF0000u);
  const double expected[4] = {50, 60, 90, 80};
  ASSERT_EQ(b.xy.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(b.xy[k], expected[k], 0.05) << k;
}

TEST_F(DxfExportTest, SplineModesWriteTheComputedCurve) {
  Polygon({X(0), Y(0), X(10), Y(10), X(20), Y(0)}, true);
  struct Case {
    uint8_t mode;
    const char* tag;
  } cases[] = {{0, "A"}, {1, "F"}, {2, "F"}};
  std::size_t counts[3] = {};
  for (const Case& c : cases) {
    gDxfSplineMode = c.mode;
    const auto r = DxfRecords();
    const auto at = std::find(r.begin(), r.end(), c.tag);
    ASSERT_NE(at, r.end()) << int(c.mode);
    const std::size_t n = std::stoul(*(at + 1));
    counts[c.mode] = n;
    // The curve ends on the last definition point.
    EXPECT_EQ(CNumber(*(at + 2 * n)), 20.0) << int(c.mode);
  }
  EXPECT_EQ(counts[0], 3u);
  EXPECT_GT(counts[1], 3u);
  EXPECT_GT(counts[2], counts[1]);
}

TEST_F(DxfExportTest, ConstructionLinesOfStyles60To69EndAtTheSheet) {
  gDxfExportConstruction = 1;
  gCurrentLineStyle = 60;
  Line(X(-1000), Y(100), X(1000), Y(100));
  gCurrentLineStyle = 50;
  Line(X(-1000), Y(50), X(1000), Y(50));
  gCurrentLineStyle = 1;
  const auto r = DxfRecords();
  std::vector<std::string> lines;
  for (std::size_t k = 0; k + 4 < r.size(); ++k)
    if (r[k] == "L") lines.push_back(r[k + 1] + " " + r[k + 2] + " " + r[k + 3] + " " + r[k + 4]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "0 100 297 100");
  EXPECT_EQ(lines[1], "-1000 50 1000 50");
}

// Every kind of dimension the program draws reaches the DXF with its value
// as the painter writes it (unit, text after and centimetre decimals
// included), and the text stands at its dimension, where the program draws
// it: read by ezdxf as another program reads it, at real size (1:100, metres).
TEST_F(DxfExportTest, EveryKindOfDimensionArrivesWithItsValueAtItsPlace) {
  struct Kind {
    uint8_t kind;
    std::initializer_list<double> points;  // P1..P4 and the manual text position (sheet mm)
    std::string text;
    double left, top, right, bottom;  // where the text stands (sheet mm)
  };
  // A sheet height of 210: DXF y = (210 - y) * 100 mm.
  const Kind kinds[] = {
      {0, {10, 30, 70, 30, 10, 40, 70, 40, 0, 0}, "6.00", 30, 20, 50, 30},           // linear
      {3, {10, 60, 10, 100, 20, 60, 20, 100, 0, 0}, "4.00", 0, 70, 10, 90},           // vertical
      {5, {100, 30, 140, 30, 100, 30, 140, 30, 0, 0}, "4.00", 110, 20, 130, 30},      // diameter
      {6, {200, 30, 230, 30, 200, 30, 230, 30, 0, 0}, "3.00", 205, 20, 240, 30},      // radius
      {7, {30, 130, 60, 130, 70, 120, 90, 120, 0, 0}, "3.00", 75, 110, 90, 120},      // leader, length
      {8, {120, 130, 150, 130, 160, 120, 180, 120, 0, 0}, "3.00", 165, 110, 180, 120},  // leader, radius
      {9, {200, 130, 230, 130, 240, 120, 260, 120, 0, 0}, "3.00", 245, 110, 260, 120},  // leader, diameter
      {10, {40, 180, 60, 180, 40, 160, 10, 0, 40, 180}, "90.00", 40, 165, 50, 180},  // angle with symbol
      {11, {120, 180, 140, 180, 100, 160, 100, 180, 0, 0}, "3.14", 100, 140, 135, 175},  // arc length
      {12, {150, 100, 150, 80, 150, 80, 170, 75, 0, 0}, "+2.00", 165, 60, 185, 80},  // level mark
      {14, {200, 180, 240, 180, 200, 140, 230, 180, 0, 0}, "60.00", 215, 140, 245, 170},  // angle with arc
  };
  gDrawingScale = 100;
  CurrentDimensionSettings.TextHeight = 2.5f;
  for (const Kind& k : kinds) {
    std::vector<double> p(k.points);
    if (k.kind == 14) p[4] = 200 + 40 * std::cos(60 * std::numbers::pi / 180), p[5] = 180 - 40 * std::sin(60 * std::numbers::pi / 180);
    for (std::size_t j = 0; j < p.size(); j += 2)
      if (!(k.kind == 10 && j == 6) && !(j == 8 && p[8] == 0 && p[9] == 0)) p[j] = X(p[j]), p[j + 1] = Y(p[j + 1]);
    ASSERT_TRUE(AddDimension(k.kind, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]))
        << int(k.kind);
    Stamp();
  }
  // A value in centimetres with the unit after it, and a typed value.
  CurrentDimensionSettings.Decimals = 7;
  CurrentDimensionSettings.ShowUnit = 1;
  ASSERT_TRUE(AddDimension(0, 0, X(10), Y(200), X(70), Y(200), X(10), Y(205), X(70), Y(205), 0, 0));
  Stamp();
  ASSERT_TRUE(ExportDxf(Path("dims.dxf")));
  const auto texts = TextsReadByEzdxf(Path("dims.dxf"));
  ASSERT_EQ(texts.size(), std::size(kinds) + 1);
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    const Kind& d = kinds[k];
    EXPECT_EQ(texts[k].text, d.text) << "kind " << int(d.kind);
    // The start of the baseline lies in the box the painter puts the text in.
    EXPECT_GE(texts[k].x, d.left * 100 - 100) << "kind " << int(d.kind);
    EXPECT_LE(texts[k].x, d.right * 100 + 100) << "kind " << int(d.kind);
    EXPECT_GE(texts[k].y, (210 - d.bottom) * 100 - 100) << "kind " << int(d.kind);
    EXPECT_LE(texts[k].y, (210 - d.top) * 100 + 100) << "kind " << int(d.kind);
  }
  EXPECT_EQ(texts.back().text, "600.00 m");
  const auto read = ReadWithEzdxf(Path("dims.dxf"));
  EXPECT_EQ(std::count(read.begin(), read.end(), "audit 0 0"), 1);
}

// The architectural style shows a half centimetre as a small raised "5"
// behind the value ("2.91" and "5" for 2.915 m). It reaches the DXF as a
// second text where the painter draws it: three quarters of the value's
// height, starting where the value ends, reaching above the value's top and
// standing beside the value, not above it. A text after the value follows
// the "5" as in the window, on the value's line and in its height; a level
// mark shows its height as the other dimensions do.
TEST_F(DxfExportTest, TheArchitecturalHalfCentimetreFollowsItsValue) {
  const double r = 29.15 * 2 / std::numbers::pi;  // a quarter arc of 29.15 mm
  const double d = r * std::numbers::sqrt2 / 2;
  struct Case {
    uint8_t kind;
    std::array<double, 8> points;  // P1..P4 (sheet mm)
    std::string value;
    std::string after;  // the style's text after the value
  } cases[] = {
      {0, {10, 30, 39.15, 30, 10, 40, 39.15, 40}, "2.91", ""},                      // linear
      {7, {30, 130, 59.15, 130, 70, 120, 110, 120}, "2.91", ""},                    // leader, length
      {11, {100 + d, 180 - d, 100 + 2 * d, 180 - 2 * d, 100 - d, 180 - d, 100 - 2 * d, 180 - 2 * d},
       "2.91", ""},                                                                 // arc length
      {0, {10, 60, 39.15, 60, 10, 70, 39.15, 70}, "2.91", "Rohbau"},                // linear
      {7, {30, 160, 59.15, 160, 70, 150, 110, 150}, "2.91", "Rohbau"},              // leader, length
      {12, {150, 100, 150, 70.85, 150, 70.85, 170, 65}, "+2.91", ""},               // level mark
      {12, {200, 100, 200, 70.85, 200, 70.85, 220, 65}, "+2.91", "Rohbau"},
  };
  gDrawingScale = 100;
  CurrentDimensionSettings.TextHeight = 5;
  CurrentDimensionSettings.Decimals = 4;
  for (const Case& c : cases) {
    auto p = c.points;
    for (std::size_t j = 0; j < p.size(); j += 2) p[j] = X(p[j]), p[j + 1] = Y(p[j + 1]);
    ASSERT_TRUE(AddDimension(c.kind, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], 0, 0)) << int(c.kind);
    SetDimensionTexts(gObjectCount, "", c.after, false, !c.after.empty());
    Stamp();
  }
  ASSERT_TRUE(ExportDxf(Path("arch.dxf")));
  const auto texts = TextsReadByEzdxf(Path("arch.dxf"));
  platform::FontSpec font;
  font.face = CurrentDimensionSettings.FontName;
  font.height = static_cast<int>(std::lround(5 * 1.38 * 100));  // the painter's font, in hundredths
  platform::FontSpec small = font;
  small.height = static_cast<int>(std::lround(3.75 * 1.38 * 100));
  std::size_t k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    ASSERT_LE(k + (c.after.empty() ? 2 : 3), texts.size());
    const DxfText& value = texts[k++];
    const DxfText& digit = texts[k++];
    EXPECT_EQ(value.text, c.value);
    EXPECT_EQ(digit.text, "5");
    EXPECT_NEAR(digit.height, 0.75 * value.height, 0.01);
    // Hundredths of a sheet millimetre, at 1:100 the DXF's millimetres.
    const double width = MeasureText(font, value.text).cx;
    EXPECT_NEAR(digit.x - value.x, width, 100);
    EXPECT_GT(digit.y + digit.height, value.y + value.height);
    EXPECT_LT(digit.y, value.y + value.height);
    if (c.after.empty()) continue;
    // Behind the "5", on the value's line, as the window writes it.
    const DxfText& after = texts[k++];
    EXPECT_EQ(after.text, " " + c.after);
    EXPECT_NEAR(after.x - value.x, width + MeasureText(small, "5").cx, 100);
    EXPECT_NEAR(after.y, value.y, 1);
    EXPECT_EQ(after.height, value.height);
  }
  EXPECT_EQ(k, texts.size());
}

// The DXF says its size: real millimetres ($INSUNITS 4) and the scale the
// sheet shows them at ($DIMSCALE). A wall of 17 m drawn at 1:50 and at 1:100
// measures 17,000 mm in ezdxf, opens at its own scale and sheet size, and
// comes into a drawing of 1:100 at 170 mm of sheet through both imports.
TEST_F(DxfExportTest, TheDxfHoldsRealSizesAndTheImportsBringThemBackAtTheirScale) {
  auto wallLength = [&](int32_t from) {
    double length = 0;
    for (int32_t i = from + 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindLine) {
        double x1, y1, x2, y2;
        GetLinePoints(i, x1, y1, x2, y2);
        length = std::max(length, std::hypot(x2 - x1, y2 - y1));
      }
    return length;
  };
  for (const double scale : {50.0, 100.0}) {
    SCOPED_TRACE(scale);
    ClearDrawing();
    gDrawingScale = scale;
    gLayerScale[1] = 0;
    Line(X(10), Y(100), X(10 + 17000 / scale), Y(100));
    const std::string file = Path("wall" + std::to_string(static_cast<int>(scale)) + ".dxf");
    ASSERT_TRUE(ExportDxf(file));
    const auto read = ReadWithEzdxf(file);
    const std::string units = "units 4 " + CGeneral(scale);
    const double y = (gSheetHeight - 100) * scale;  // up from the sheet's lower edge
    const std::string line = "line " + CFixed(10 * scale, 3) + " " + CFixed(y, 3) + " " +
                             CFixed(10 * scale + 17000, 3) + " " + CFixed(y, 3);
    EXPECT_NE(std::find(read.begin(), read.end(), units), read.end());
    EXPECT_NE(std::find(read.begin(), read.end(), line), read.end());

    // Opened, the drawing takes the scale it was made at.
    ClearForOpen();
    gDrawingScale = 1;
    ImportDxf(file, false);
    EXPECT_DOUBLE_EQ(gDrawingScale, scale);
    EXPECT_NEAR(wallLength(0), 17000 / scale, 1e-6);

    // Added to a drawing of 1:100, through the converter and the CAD import.
    ClearForOpen();
    gDrawingScale = 100;
    ImportDxf(file, true);
    EXPECT_NEAR(wallLength(0), 170, 1e-6);
    SetModalRunner([](QDialog& d) {
      static_cast<Timportformat&>(d).BitBtn1->click();
      return static_cast<int>(QDialog::Accepted);
    });
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportCad(file));
    SetModalRunner(nullptr);
    EXPECT_NEAR(wallLength(before), 170, 1e-3);
  }
}

// A window in a hatched wall looks in other programs and in the program's
// own import as in the program: its mask covers the wall's hatch lines and
// lies under the window's lines, in white (the sheet's colour), not in the
// contrast colour 7, which shows black on a white sheet.
TEST_F(DxfExportTest, AWindowsMaskIsWhiteAndLiesUnderTheWindow) {
  const std::string hatch = OneLineHatch();
  BeginUndoStep();
  gCurrentColour = 0x0000FF;
  CreateWallSegment(ComputeWallGeometry({X(20), Y(50)}, {X(120), Y(50)}, 5, 0));
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && GetObjectKind(i) == kKindPolygon) SetHatchName(i, hatch);
  gCurrentColour = 0;
  TOpeningFrame f;
  f.u = {0, -1};  // face A at y = 45, face B below it
  f.e = {1, 0};
  f.thickness = 10;
  CreateWindowGroup(f, {X(50), Y(45)}, 30);
  ASSERT_TRUE(ExportDxf(Path("window.dxf")));

  // The entities in file order: the white fill after the wall's hatch lines
  // and before the window's black lines.
  std::vector<std::string> order;
  for (const std::string& line : ReadWithEzdxf(Path("window.dxf")))
    if (line.rfind("LINE ", 0) == 0 || line.rfind("HATCH ", 0) == 0 || line.rfind("POLYLINE ", 0) == 0)
      order.push_back(line.substr(0, line.find(' ')) + " " + line.substr(line.rfind(' ') + 1));
  const auto mask = std::find(order.begin(), order.end(), "HATCH FFFFFF");
  ASSERT_NE(mask, order.end());
  EXPECT_EQ(std::find(order.begin(), order.end(), "HATCH -"), order.end()) << "no fill in colour 7";
  EXPECT_GE(std::count(order.begin(), mask, "LINE FF0000"), 3) << "the wall's hatch lines lie below";
  EXPECT_GE(std::count(mask, order.end(), "LINE -"), 6) << "the window's lines lie above";
  EXPECT_EQ(std::count(mask, order.end(), "LINE FF0000"), 0);

  // The program's own imports bring the mask back white, before the window's lines.
  for (const bool converter : {false, true}) {
    SCOPED_TRACE(converter ? "converter" : "CAD import");
    ClearForOpen();
    if (converter)
      ImportDxf(Path("window.dxf"), false);
    else
      ASSERT_TRUE(ImportCadFile(Path("window.dxf")));
    int32_t white = 0, lastBlackLine = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      int32_t colour = -1;
      GetObjectColour(i, colour);
      if (GetObjectKind(i) == kKindPolygon && colour == 0xFFFFFF) white = i;
      if (GetObjectKind(i) == kKindLine && colour == 0) lastBlackLine = i;
    }
    ASSERT_GT(white, 0);
    EXPECT_GT(lastBlackLine, white);
  }
}

// "Mit ausgeblendeten  Objekten exportieren" on (as it starts) writes the
// whole drawing whatever the view shows: a hidden layer, a hidden sub-layer, a
// hidden object kind; off, only what the window draws, where a selection
// shows nothing more. The command that names the active layer limits it
// either way.
TEST_F(DxfExportTest, HiddenObjectsFollowTheirSwitchAndTheScopeLimits) {
  Line(X(0), Y(0), X(10), Y(0));
  gCurrentSubLayer = 2;
  Line(X(0), Y(2), X(10), Y(2));
  gCurrentSubLayer = 1;
  gCurrentLayer = 2;
  gLayerNames[2] = "Aus";
  Line(X(0), Y(5), X(10), Y(5));
  FlowText("Notiz", 0, 10);
  gCurrentLayer = 1;
  gLayerDisplayMode = 0;
  gSubLayerDisplayMode[1] = 0;
  gActiveSubLayer[1] = 1;
  gShowTexts = 0;
  uint8_t layer = 0;
  ASSERT_FALSE(ShouldDrawObject(3, nullptr, layer)) << "the layer is hidden";
  SetSelected(3, 1);
  gSelectionPresent = 1;
  const auto all = DxfRecords();
  EXPECT_EQ(Count(all, "L"), 3);
  EXPECT_EQ(Count(all, "D"), 1);
  struct Case {
    uint8_t hidden;
    std::size_t lines, texts, layerLines;
  } cases[] = {{1, 3, 1, 2}, {0, 1, 0, 2}};
  for (const Case& c : cases) {
    gDxfExportHidden = c.hidden;
    const auto groups = Exported();
    EXPECT_EQ(groups.Records("LINE").size(), c.lines) << int(c.hidden);
    EXPECT_EQ(groups.Records("TEXT").size(), c.texts) << int(c.hidden);
    ASSERT_TRUE(ExportCurrentLayerCommand(false, Path("l.dxf")));
    EXPECT_EQ(DxfGroups(Slurp(Path("l.dxf"))).Records("LINE").size(), c.layerLines) << int(c.hidden);
  }
  EXPECT_EQ(gSelectionPresent, 1);
}

// A layer the drawing hides, and a hidden sub-layer written as a layer of
// its own, are written switched off (their colour negative); the current
// layer shows whatever its mark. Opened and imported, they come back hidden.
TEST_F(DxfExportTest, HiddenLayersAreWrittenOffAndComeBackHidden) {
  const struct {
    int layer, sub;
    const char* name;  // of the layer, or of the sub-layer
  } parts[] = {{1, 1, "Waende"}, {2, 1, "Moebel"}, {3, 1, "Sichtbar"}, {3, 2, "Verborgen"}};
  for (const auto& p : parts) {
    gCurrentLayer = static_cast<uint8_t>(p.layer);
    gCurrentSubLayer = static_cast<uint8_t>(p.sub);
    (p.layer == 3 ? gSubLayerNames[3][p.sub] : gLayerNames[p.layer]) = p.name;
    Line(X(0), Y(10 * p.layer + p.sub), X(50), Y(10 * p.layer + p.sub));
  }
  gLayerNames[3] = "Text";
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gLayerDisplayMode = 2;
  gLayerShown[1] = 0;  // current: shown all the same
  gLayerShown[2] = 0;
  gLayerShown[3] = 1;
  gSubLayerDisplayMode[3] = 2;
  gActiveSubLayer[3] = 1;
  gSubLayerShown[3][1] = 1;
  gSubLayerShown[3][2] = 0;
  std::map<std::string, std::string> colours;
  for (const auto& r : Exported().Records("LAYER")) colours[DxfGroups::Get(r, 2)] = DxfGroups::Get(r, 62);
  EXPECT_EQ(colours, (std::map<std::string, std::string>{{"0", "7"},
                                                         {"Waende", "7"},
                                                         {"Moebel", "-7"},
                                                         {"Text-Sichtbar", "7"},
                                                         {"Text-Verborgen", "-7"}}));
  SetCadLayoutChooser([](const std::vector<std::string>&) { return 0; });
  for (const bool cad : {false, true}) {
    Import(Path("t.dxf"), cad);
    // Each line by its layer's name (the CAD import's sub-layer), and
    // whether the view draws it.
    std::map<std::string, bool> drawn;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindLine) continue;
      uint8_t layer = 0;
      drawn[cad ? gSubLayerNames[GetLayer(i)][GetSubLayer(i)] : gLayerNames[GetLayer(i)]] =
          ShouldDrawObject(i, nullptr, layer);
    }
    EXPECT_EQ(drawn, (std::map<std::string, bool>{{"Waende", true},
                                                  {"Moebel", false},
                                                  {"Text-Sichtbar", true},
                                                  {"Text-Verborgen", false}}))
        << (cad ? "CAD import" : "converter");
  }
  SetCadLayoutChooser(nullptr);
}

TEST_F(DxfExportTest, StatusTextsOfExportAndImport) {
  Line(X(0), Y(0), X(10), Y(0));
  ASSERT_TRUE(ExportDxf(Path("s.dxf")));
  EXPECT_EQ(status.statusTexts,
            (std::vector<std::string>{"  Exportieren...", "", "Konverter aktiv, bitte warten.", ""}));
  ASSERT_TRUE(ExportQzv(Path("s.qzv")));
  status.statusTexts.clear();
  ImportQzv(Path("s.qzv"), true);
  EXPECT_EQ(status.statusTexts, (std::vector<std::string>{"  Importieren...", ""}));
}

// Escape during a read: "Alles verwerfen" drops the import, "Alles Folgende
// verwerfen" keeps what was read.
TEST_F(DxfExportTest, AbortDuringAQzvImport) {
  for (int k = 0; k < 400; ++k) Line(X(k % 20), Y(k / 20), X(k % 20 + 1), Y(k / 20));
  ASSERT_TRUE(ExportQzv(Path("big.qzv")));
  ClearDrawing();
  ClearUndoHistory();
  BeginUndoStep();
  const auto empty = Describe();
  struct Case {
    int choice;
    bool kept;
  } cases[] = {{2, false}, {1, true}};
  for (const Case& c : cases) {
    status.progressCalls = 0;
    status.escapeAtCall = 20;
    status.abortChoice = c.choice;
    const int32_t before = gObjectCount;
    ImportQzv(Path("big.qzv"), true);
    if (c.kept) {
      EXPECT_GT(gObjectCount, before);
      EXPECT_LT(gObjectCount - before, 400);
      EXPECT_EQ(gLoadFailed, 0);
    } else {
      EXPECT_EQ(Describe(), empty);
      EXPECT_EQ(gLoadFailed, 1);
    }
  }
}

// A drawing without objects, new or opened from a DXF file of which
// nothing could be drawn, exports in every format "Exportieren als" offers
// (and as its active layer's DXF and QZV) without a word, and each file is
// read back by its readers: a DXF by both imports, which find nothing to
// draw in it, and by ezdxf, whose audit finds no error.
TEST_F(DxfExportTest, ADrawingWithoutObjectsExportsInEveryFormat) {
  Spit(Path("nothing.dxf"), DxfOf("0~SECTION~2~ENTITIES~0~ENDSEC~0~EOF"));
  const auto dxfRead = [&](const std::string& file) {
    EXPECT_EQ(ReadWithEzdxf(file).at(0), "audit 0 0") << file;
    for (const bool cad : {false, true}) {
      const std::vector<std::string> said = Import(file, cad);
      EXPECT_EQ(said, std::vector<std::string>{"Die DXF-Datei " + file +
                                               " enthält nichts, was gezeichnet wird."})
          << file << (cad ? " (CAD import)" : "");
      EXPECT_EQ(gObjectCount, 0) << file;
    }
  };
  const auto readBack = [&](const std::function<bool(const std::string&)>& read) {
    return [this, read](const std::string& file) {
      ClearForOpen();
      messages.Clear();
      EXPECT_TRUE(read(file)) << file;
      EXPECT_EQ(messages.Texts(), std::vector<std::string>{}) << file;
      EXPECT_EQ(gObjectCount, 0) << file;
    };
  };
  const struct {
    const char* file;
    std::function<bool(const std::string&)> write;
    std::function<void(const std::string&)> read;
  } cases[] = {
      {"e.dxf", [](const std::string& f) { return ExportDxf(f); }, dxfRead},
      {"layer.dxf", [](const std::string& f) { return ExportDxf(f, TQzvScope::ActiveLayer); }, dxfRead},
      {"sub.dxf", [](const std::string& f) { return ExportDxf(f, TQzvScope::ActiveSubLayer); }, dxfRead},
      {"e.wmf", ExportDrawingAsWmf, readBack([](const std::string& f) {
         std::vector<platform::WmfPrimitive> figures;
         return platform::ReadWmfFile(f, figures) && figures.empty();
       })},
      {"e.qzv", [](const std::string& f) { return ExportQzv(f); }, readBack([](const std::string& f) {
         ImportQzv(f, false);
         return gLoadFailed == 0;
       })},
      {"layer.qzv", [](const std::string& f) { return ExportQzv(f, TQzvScope::ActiveLayer); },
       readBack([](const std::string& f) {
         ImportQzv(f, false);
         return gLoadFailed == 0;
       })},
      {"e.pla", ExportPlaFile, readBack([this](const std::string& f) {
         Load(f);
         return gLoadFailed == 0;
       })},
      {"e.hrx", WriteHrxFile, readBack(ReadHrxFile)},
  };
  for (const bool opened : {false, true}) {
    for (const auto& c : cases) {
      const std::string file = Path(c.file);
      ClearForOpen();
      if (opened) {
        EXPECT_EQ(Import(Path("nothing.dxf"), false),
                  std::vector<std::string>{"Die DXF-Datei " + Path("nothing.dxf") +
                                           " enthält nichts, was gezeichnet wird."});
      }
      ASSERT_EQ(gObjectCount, 0);
      messages.Clear();
      EXPECT_TRUE(c.write(file)) << c.file << (opened ? " (opened)" : "");
      EXPECT_EQ(messages.Texts(), std::vector<std::string>{}) << c.file << (opened ? " (opened)" : "");
      c.read(file);
    }
  }
}

// Every handle the DXF export refers to is one of an entry it writes (the
// dimension style's text style among them, and a picture's definition), so
// two exports of the same drawing are the same bytes.
TEST_F(DxfExportTest, TheDxfRefersOnlyToItsOwnEntriesAndTwoExportsAreEqual) {
  Line(X(10), Y(10), X(50), Y(10));
  FlowText("Maß", 20, 20);
  Picture(50, 60, 90, 60, 50, 80);
  ASSERT_TRUE(ExportDxf(Path("a.dxf")));
  const std::string a = Slurp(Path("a.dxf"));
  ASSERT_TRUE(ExportDxf(Path("a.dxf")));
  EXPECT_TRUE(a == Slurp(Path("a.dxf")));
  std::istringstream in(a);
  std::set<std::string> handles;
  std::vector<std::pair<int, std::string>> references;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    const int c = std::stoi(code);
    if (c == 5 || c == 105) handles.insert(value);
    if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || (c >= 480 && c <= 481))
      references.emplace_back(c, value);
  }
  EXPECT_FALSE(references.empty());
  for (const auto& [c, value] : references)
    EXPECT_TRUE(value == "0" || handles.count(value)) << "group " << c << " names " << value;
}

}  // namespace
