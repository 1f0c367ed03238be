// The intermediate QZV file of the DXF export: hatch lines, computed curves,
// construction lines cut at the sheet, the export filter, the fill colour;
// and the progress, status texts and abort of the exchange reader and writer.
#include <filesystem>

#include "exchange_fixture.h"
#include "kernel/curves.h"
#include "render/hatchpattern.h"
#include "state/display.h"

namespace {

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
    gDxfExportHatches = 1;
    gDxfExportConstruction = 0;
    gDxfExportHidden = 0;
    gDxfSplineMode = 1;
  }
  void TearDown() override {
    gDxfExportMode = 0;
    gDxfSplineMode = 1;
    ExchangeTest::TearDown();
  }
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
    if (r[k] == "L" && std::fabs(std::stod(r[k + 3]) - std::stod(r[k + 1])) > 19.9 && r[k + 2] == r[k + 4]) ++hatchLines;
  EXPECT_GE(hatchLines, 3);
  EXPECT_LE(hatchLines, 4);
  EXPECT_NE(std::find(r.begin(), r.end(), "P"), r.end());

  // With the switch off a hatch-only area is left out; with an outline the
  // fill colour comes first, then the outline.
  gDxfExportHatches = 0;
  r = DxfRecords();
  EXPECT_EQ(Count(r, "F") + Count(r, "L"), 0);
  SetOutlineFlag(square, 1);
  r = DxfRecords();
  const auto f = std::find(r.begin(), r.end(), "F");
  ASSERT_NE(f, r.end());
  EXPECT_EQ(*(f - 2), "C");
  EXPECT_EQ(*(f - 1), std::to_string(0x00FF00));
  EXPECT_EQ(Count(r, "L"), 0);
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
    EXPECT_EQ(std::stod(*(at + 2 * n)), 20.0) << int(c.mode);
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

TEST_F(DxfExportTest, HiddenObjectsStayOutUnlessAsked) {
  Line(X(0), Y(0), X(10), Y(0));
  gCurrentLayer = 2;
  gLayerNames[2] = "Aus";
  Line(X(0), Y(5), X(10), Y(5));
  gCurrentLayer = 1;
  gLayerDisplayMode = 0;
  EXPECT_EQ(Count(DxfRecords(), "L"), 1);
  gDxfExportHidden = 1;
  EXPECT_EQ(Count(DxfRecords(), "L"), 2);
  // A selected object does not count as shown.
  gDxfExportHidden = 0;
  SelectAllObjects();
  gSelectionPresent = 1;
  EXPECT_EQ(Count(DxfRecords(), "L"), 1);
  EXPECT_EQ(gSelectionPresent, 1);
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

}  // namespace
