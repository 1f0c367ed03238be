// The primitive records of the DXF export and the line-end markers.
#include <sstream>

#include "platform/codepage.h"

#include "exchange_fixture.h"

namespace {

struct V2 {
  double x, y;
};

// Catches the export's records as text: while a test runs, the global gQzvStream points at the
// member below, so the writer functions can be called one by one without a file. Tests that go
// through a whole file export set the pointer back to null first.
class PrimitivesTest : public ExchangeTest {
 protected:
  std::ostringstream text;
  void SetUp() override {
    ExchangeTest::SetUp();
    gQzvStream = &text;
    // The export writes colour, pen and line style only when they differ from the last ones
    // written. The pens used in these tests are 2, 3 and 4, so with 127 remembered the first
    // record has to name its pen.
    gQzvLastColour = -1;
    gQzvLastPen = 127;
    gQzvLastStyle = 127;
    gQzvObjLineStyle = 1;
  }
  void TearDown() override {
    // The stream dies with the fixture, so the global pointer must not outlive the test. The DXF
    // mode is global too and would change the records of the next test.
    gQzvStream = nullptr;
    gDxfExportMode = 0;
    ExchangeTest::TearDown();
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    std::istringstream in(text.str());
    // Empty lines are kept, because an empty field, such as the one in the "f" record, takes a
    // line of its own and the tests count offsets from the tag.
    for (std::string s; std::getline(in, s);) {
      if (!s.empty() && s.back() == '\r') s.pop_back();
      out.push_back(s);
    }
    return out;
  }
  int Count(const std::string& tag) {
    const auto l = Lines();
    // Compares whole lines, so a field whose text equals the tag would be counted as well.
    return static_cast<int>(std::count(l.begin(), l.end(), tag));
  }
  // The point count of the first "F" record.
  int PolygonPoints() {
    const auto l = Lines();
    const auto f = std::find(l.begin(), l.end(), "F");
    // The count stands on the line after the tag; -1 means that no polygon was written, which the
    // arc test uses as an expected value.
    return f == l.end() ? -1 : std::stoi(*(f + 1));
  }
};

// The turned full circle goes in steps of 10 degrees: 36 steps have 35 points between start and
// end, and with start, end and the closing copy that makes 38. The 45 degree arc goes in 9 steps
// of 5 degrees, hence 10 points.
TEST_F(PrimitivesTest, ArcWriterChoosesArcOrPolygon) {
  struct Case {
    double start, end;
    float rotation;
    std::string hatch;
    uint8_t outline;
    int arcs, points;
  } cases[] = {
      {0, 360, 0.0f, "", 1, 1, -1},     // a circle stays one arc
      {0, 360, 10.0f, "", 1, 0, 38},    // turned: start, 35 points, end, closing copy
      {0, 90, 5.0f, "", 0, 0, 19},      // a quarter in 18 steps of 5 degrees
      {0, 45, 5.0f, "", 0, 0, 10},      // below 90: sweep / 9
      {0, 360, 0.0f, "ANSI31", 0, 0, -1},  // hatched without outline: neither
  };
  for (const Case& c : cases) {
    text.str("");
    WriteQzvArc(3, 0, 10, 10, 5, 5, c.start, c.end, c.rotation, c.hatch, c.outline);
    EXPECT_EQ(Count("B"), c.arcs) << c.start << "-" << c.end << " rot " << c.rotation;
    EXPECT_EQ(PolygonPoints(), c.points) << c.start << "-" << c.end << " rot " << c.rotation;
    // The pen passed in is 3, yet 127 is remembered after each case, so a following record has to
    // name its pen again.
    EXPECT_EQ(gQzvLastPen, 127);
  }
}

TEST_F(PrimitivesTest, DimensionLinesAndText) {
  WriteQzvDimensionLine(2, 1.23456, 0, 5, 0);
  WriteQzvDimensionLine(2, 0, 0, 5, 5);
  // Both lines use pen 2, so the second one does not repeat it.
  EXPECT_EQ(Count("P"), 1);
  const auto l = Lines();
  EXPECT_EQ(l[4], "L");
  // Coordinates are rounded to four decimals and carry no trailing zeros.
  EXPECT_EQ(l[5], "1.2346");
  text.str("");
  WriteQzvDimensionText("G", "Arial", 10, 20, 2, 0);
  // Fixes the field offsets the other tests rely on: after "D" come x at 1, y at 2, the angle at 5
  // and the text at 9. The "G" gets a blank behind it and two style digits.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"D", "10", "20", "2", "1000", "0", "Arial", "0", "1", "G ", "00"}));
  text.str("");
  // A turned text turns about its corner, as the painter draws it.
  WriteQzvDimensionText("12", "Arial", 10, 20, 2, 90);
  EXPECT_EQ(Lines()[1], "10");
  EXPECT_EQ(Lines()[2], "20");
  EXPECT_EQ(Lines()[5], "90");
}

TEST_F(PrimitivesTest, LineEndMarkersInBothModes) {
  gPenWidths[4] = 5000;  // 0.5 mm: r = 1
  // With r = 1 each marker is two strokes meeting at the line's end: (11,9) and (11,11) both run
  // to (10,10), and the other end mirrors this at x = 49.
  ExportLineEndMarkers(1, 1, 10, 10, 50, 10, 4);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"S", "1", "L", "11", "9", "10", "10", "L", "10", "10", "11", "11",
                                               "L", "49", "11", "50", "10", "L", "50", "10", "49", "9"}));
  text.str("");
  // The filled triangle takes the remembered colour: this 255 comes back as the last field of the
  // "f" record.
  gQzvLastColour = 255;
  ExportLineEndMarkers(2, 0, 10, 10, 50, 10, 4);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"S", "-1", "f", "3", "11", "9", "10", "10", "11", "11", "", "-1",
                                               "255"}));
  text.str("");
  // In DXF mode no filled record is written, only lines. The mode stays on for the circles below.
  gDxfExportMode = 1;
  ExportLineEndMarkers(2, 17, 10, 10, 50, 10, 4);
  EXPECT_EQ(Count("L"), 3);
  EXPECT_EQ(Count("f"), 0);
  text.str("");
  ExportLineEndMarkers(16, 16, 10, 10, 50, 10, 4);
  EXPECT_EQ(Count("B"), 2);
  EXPECT_EQ(Count("P"), 2) << "the first circle resets the change-only state";
}

TEST_F(PrimitivesTest, ExportWritesMarkersOfLines) {
  gQzvStream = nullptr;
  gPenWidths[1] = 5000;
  const int32_t l = Line(4852 + 10, 4895 + 10, 4852 + 50, 4895 + 10);
  SetLineEnds(l, 1, 0);
  ASSERT_TRUE(WriteQzvTextFile(Path("m.qzv")));
  const auto lines = QzvLines(Path("m.qzv"));
  // The line itself and the two strokes of the marker at its first end. Read back, the strokes are
  // line objects of their own.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "L"), 3);
  ClearForOpen();
  ImportQzv(Path("m.qzv"), false);
  EXPECT_EQ(CountKind(kKindLine), 3);
}

}  // namespace

namespace {

class DimensionExplodeTest : public PrimitivesTest {
 protected:
  void SetUp() override {
    PrimitivesTest::SetUp();
    // 2 mm per character and 3 mm high, whatever the font.
    SetTextMeasurer([](const platform::FontSpec&, std::string_view s) {
      // Sizes are in hundredths of a millimetre. The length counts bytes, so "10.00" is 10 mm
      // wide.
      return platform::TextSize{static_cast<int>(200 * s.size()), 300};
    });
    style.Terminator = 0;
    style.TerminatorSize = 2;
    style.DimLineOverhang = 0;
    style.ExtLineOverhang = 2.5f;
    style.ExtLineLength = 3;
    style.TextPosition = 0;
    style.Decimals = 2;
    style.TextRightWhenCramped = 0;
  }
  void TearDown() override {
    // The measurer is global; left in place, it would give later tests these made-up widths.
    ResetTextMeasurer();
    PrimitivesTest::TearDown();
  }
  // Every "L" record as "x1,y1 x2,y2".
  std::vector<std::string> LineRecords() {
    const auto l = Lines();
    std::vector<std::string> out;
    // Keeps the order of writing, which the expected lists depend on. The bound makes sure that
    // four coordinates follow the tag.
    for (std::size_t k = 0; k + 4 < l.size(); ++k)
      if (l[k] == "L") out.push_back(l[k + 1] + "," + l[k + 2] + " " + l[k + 3] + "," + l[k + 4]);
    return out;
  }
  // Passed to each export call, so a test changes only the settings it is about; changes last
  // until the end of that test.
  TDimensionStyle style;
};

// y grows downwards, so the text at -3.3 (1.1 times its height of 3) stands above the line. The
// arrows are 2 long and 0.5 to each side; the extension lines reach 2.5 beyond the dimension line
// and 3 towards the measured points at y = 20.
TEST_F(DimensionExplodeTest, HorizontalDimensionWithArrowsAboveTheLine) {
  ExportDimensionAsPrimitives(0, 0, 0, 100, 0, 0, 20, 100, 20, "10.00", style, 0, 0);
  const auto l = Lines();
  const auto d = std::find(l.begin(), l.end(), "D");
  ASSERT_NE(d, l.end());
  EXPECT_EQ(*(d + 1), "45");    // 50 - O/2 with O = 10 ("10.00")
  EXPECT_EQ(*(d + 2), "-3.3");  // -1.1 P
  EXPECT_EQ(*(d + 9), "10.00");
  const auto lines = LineRecords();
  const std::vector<std::string> expected = {
      "0,0 100,0",                                   // dimension line
      "-2,0.5 0,0", "0,0 -2,-0.5", "-2,0.5 -2,-0.5",  // arrow at P1, base beyond the end
      "102,-0.5 100,0", "100,0 102,0.5", "102,-0.5 102,0.5",
      "0,-2.5 0,3", "100,-2.5 100,3",                 // extension lines
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(DimensionExplodeTest, OvershootTurnsArrowsInsideAndManualTextHasNoTerminators) {
  style.DimLineOverhang = 2;
  ExportDimensionAsPrimitives(0, 0, 0, 100, 0, 0, 20, 100, 20, "10.00", style, 0, 0);
  auto lines = LineRecords();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "-2,0 0,0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "102,0 100,0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2,-0.5 2,0.5"), lines.end());  // arrow base at x = J
  text.str("");
  // The last two arguments place the text by hand, and it lands exactly there; with 0, 0 it is
  // centred on the line as above.
  ExportDimensionAsPrimitives(0, 0, 0, 100, 0, 0, 20, 100, 20, "7", style, 40, 30);
  lines = LineRecords();
  EXPECT_EQ(lines.size(), 5u);  // dimension line, two overshoots, two extension lines
  const auto l = Lines();
  const auto d = std::find(l.begin(), l.end(), "D");
  EXPECT_EQ(*(d + 1), "40");
  EXPECT_EQ(*(d + 2), "30");
  EXPECT_EQ(*(d + 9), "7");
}

TEST_F(DimensionExplodeTest, DxfExportWritesDimensionsAsLinesAndTexts) {
  gQzvStream = nullptr;
  // AddDimension is given no style, so the settings go in through the global.
  CurrentDimensionSettings = style;
  ASSERT_TRUE(AddDimension(0, 0, 4852, 4895 + 50, 4852 + 100, 4895 + 50, 4852, 4895 + 70, 4852 + 100, 4895 + 70, 0, 0));
  Stamp();
  ASSERT_TRUE(ExportDxf(Path("dim.dxf")));
  const std::string dxf = Slurp(Path("dim.dxf"));
  int lines = 0, texts = 0, dims = 0;
  std::istringstream in(dxf);
  for (std::string s; std::getline(in, s);) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    lines += s == "LINE";
    texts += s == "TEXT";
    dims += s == "DIMENSION";
  }
  // One dimension line, two arrows of three strokes and two extension lines, as in the horizontal
  // test.
  EXPECT_EQ(lines, 9);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(dims, 0);
}

}  // namespace

namespace {

class LevelMarkExplodeTest : public DimensionExplodeTest {
 protected:
  std::string LevelText() {
    const auto l = Lines();
    const auto d = std::find(l.begin(), l.end(), "D");
    // The records hold the text in code page 1252, the expected strings are UTF-8.
    return d == l.end() ? "" : platform::Cp1252ToUtf8(*(d + 9));
  }
};

TEST_F(LevelMarkExplodeTest, TriangleAboveTheLeader) {
  style.LevelSymbolSize = 0;
  ExportLevelMarkAsPrimitives(10, 20, 30, 10, "+6.00", style);
  EXPECT_EQ(LevelText(), "+6.00");
  const auto lines = LineRecords();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "10,20 30,20");  // the leader to the foot of P4
  // Apex on the leader, base 2 * sqrt(3) above it, side 4.
  EXPECT_EQ(lines[1], "30,20 28,17");
  // 2 * sqrt(3) is about 3.46, so the base would lie at 16.54; the records carry it as 17.
  EXPECT_EQ(lines[2], "28,17 32,17");
  EXPECT_EQ(lines[3], "32,17 30,20");
}

}  // namespace

namespace {

class AngleExplodeTest : public DimensionExplodeTest {
 protected:
  std::vector<std::string> Texts() {
    const auto l = Lines();
    std::vector<std::string> out;
    for (std::size_t k = 0; k + 9 < l.size(); ++k)
      if (l[k] == "D") out.push_back(platform::Cp1252ToUtf8(l[k + 9]) + "@" + l[k + 5]);
    return out;
  }
  // A point 50 from the centre (100, 100), with angles counted anticlockwise; the sine is
  // subtracted because y grows downwards, so 90 degrees gives (100, 50).
  static V2 Leg(double angle) { return {100 + 50 * std::cos(angle * M_PI / 180), 100 - 50 * std::sin(angle * M_PI / 180)}; }
};

// The value text comes from the caller and has to arrive unchanged, with two lines and one arc,
// also where the angle passes through zero (350 to 10) or is larger than 180.
TEST_F(AngleExplodeTest, SymbolAngleTakesTheSmallerSide) {
  struct Case {
    double leg1, leg2;
    std::string text;
  } cases[] = {{350, 10, "20.00"}, {10, 350, "340.00"}, {30, 120, "90.00"}};
  for (const Case& c : cases) {
    text.str("");
    const V2 a = Leg(c.leg1), b = Leg(c.leg2);
    ExportAngleDimensionAsPrimitives(100, 100, a.x, a.y, b.x, b.y, 10, 100, 100, c.text, style);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].substr(0, Texts()[0].find('@')), c.text) << c.leg1 << " " << c.leg2;
    EXPECT_EQ(Count("L"), 2);
    EXPECT_EQ(Count("B"), 1);
  }
}

TEST_F(AngleExplodeTest, ArcAngleTextAngleAndSplitArc) {
  style.DegreeSign = 1;
  // Bisector 30 degrees: text angle 300, not turned.
  const V2 a = Leg(0), b = Leg(60);
  // The text runs across the bisector: 30 - 90 = -60, written as 300.
  ExportArcAngleDimensionAsPrimitives(100, 100, a.x, a.y, b.x, b.y, 130, 100, "60.00º", style);
  ASSERT_GE(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "60.00º@300");
  EXPECT_EQ(Count("B"), 1);
  text.str("");
  style.TextPosition = 1;
  ExportArcAngleDimensionAsPrimitives(100, 100, a.x, a.y, b.x, b.y, 130, 100, "60.00º", style);
  EXPECT_EQ(Count("B"), 2) << "the arc leaves a gap for the text";
  text.str("");
  style.Terminator = 3;
  // Back to the unsplit arc, so that the count of lines shows terminator 3 alone, which adds none.
  style.TextPosition = 0;
  ExportArcAngleDimensionAsPrimitives(100, 100, a.x, a.y, b.x, b.y, 130, 100, "60.00º", style);
  EXPECT_EQ(Count("L"), 2) << "only the extension lines";
}

}  // namespace
