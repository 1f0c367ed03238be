// Files of all six header generations, built byte by byte, open with the
// objects they hold; format numbers change how line styles, fill blocks and
// sections are read.
#include "drawingfile_fixture.h"

namespace {

class GenerationsTest : public DrawingFileTest {
 protected:
  // The objects of the opened drawing as "kind x1,y1 style".
  std::vector<std::string> Lines() {
    std::vector<std::string> rows;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!IsLineKind(GetObjectKind(i))) continue;
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetLinePoints(i, x1, y1, x2, y2);
      rows.push_back(std::to_string(GetObjectKind(i)) + " " + std::to_string(int(x1)) + "," +
                     std::to_string(int(y1)) + " s" + std::to_string(gLinePool[gRecordIndex[i]].LineStyle));
    }
    return rows;
  }
  std::vector<std::string> Open(const std::vector<uint8_t>& bytes) {
    WriteAll(Path("g.zei"), bytes);
    Load(Path("g.zei"));
    EXPECT_EQ(gLoadFailed, 0);
    EXPECT_TRUE(messages.Messages().empty());
    return Lines();
  }
};

// The sheet of 297 x 210 that the builder writes is centred on opening.
constexpr int kLeft = 4852, kTop = 4895;

TEST_F(GenerationsTest, Zei01WithPreviewAndSeparators) {
  FileBuilder b;
  b.Tag("ZEI.01");
  b.U16(8);
  b.Section1(true, 420, 297);
  // A preview of any size is skipped by its stored length.
  b.U32(10);
  for (int k = 0; k < 10; ++k) b.U8('{');
  b.Sep();
  b.Section3();
  b.Sep();
  b.Section4();
  b.Sep();
  b.Section5(true, true);
  b.Sep();
  b.U8('S'), b.w.WriteI8(99);  // format 8: style 99 stands for 127
  b.Line(10, 20, 30, 40);
  b.Sep();
  b.U8('Z');
  EXPECT_EQ(Open(b.Bytes()), std::vector<std::string>{"1 10,20 s127"});
  EXPECT_EQ(gSheetWidth, 420);
  EXPECT_EQ(gPenWidths[3], 3000);
  EXPECT_DOUBLE_EQ(gDrawingScale, 50.0);
  EXPECT_EQ(gLayerNames[1], "Ebene 1");
}

TEST_F(GenerationsTest, Vx100OfFormatTwoIsAnOldFile) {
  FileBuilder b;
  b.Tag("VX1.00");
  b.U16(2);  // read as format 1 with the old-file flag
  b.Section1(true);
  b.Sep();
  for (int k = 0; k < 12; ++k) b.I32(0);
  b.U8(0);
  b.Section3();
  for (int k = 0; k < 31; ++k)
    for (int d = 0; d < 8; ++d) b.F64(d == 2 ? 1.5 : 0.0);
  b.Sep();
  for (int k = 0; k < 20; ++k) b.Str(k == 0 ? "Alt" : "");  // section 3b
  b.Sep();
  b.Section4();
  b.Sep();
  for (int k = 0; k < 18; ++k) b.I32(0);
  b.Section5(true, false);
  b.Sep();
  b.U8('p');
  for (int k = 0; k < 35; ++k) b.w.WriteLongString(k == 0 ? "Titel" : "");
  b.Sep();
  b.U8('S'), b.w.WriteI8(95);  // old file: no renumbering above 90
  b.Line(1, 2, 3, 4);
  b.Sep();
  b.U8('S'), b.w.WriteI8(20);  // format below 6: 20 is style 79
  b.Line(5, 6, 7, 8);
  b.Sep();
  b.U8('Z');
  EXPECT_EQ(Open(b.Bytes()), (std::vector<std::string>{"1 1,2 s95", "1 5,6 s79"}));
  EXPECT_EQ(UserStyleNames[1], "Alt");
  EXPECT_DOUBLE_EQ(gDashTable[5].Dashes[0], 1.5);
  EXPECT_EQ(gTitleBlockTable[0][1], "Titel");
}

// The four older generations: no separators, no preview, objects measured
// from the sheet's top-left corner.
std::vector<uint8_t> OlderFile(const char* tag, bool formatNumber, bool section3, bool shownByte,
                               bool dimensionTail) {
  FileBuilder b;
  b.Tag(tag);
  if (formatNumber) b.U16(5);
  b.Section1(shownByte);
  if (section3) b.Section3();
  b.Section4();
  b.Section5(dimensionTail, false);
  b.U8('C'), b.I32(0xFF);
  b.U8('S'), b.w.WriteI8(-20);  // formats below 6: -20 is -79
  b.U8('F');
  b.U16(3);
  for (double v : {0.0, 0.0, 10.0, 0.0, 10.0, 10.0}) b.F64(v);
  if (formatNumber) b.U8(0);  // alpha from format 4 on
  b.U8('S'), b.w.WriteI8(12);  // formats below 6: 12 is style 71
  b.Line(1, 2, 3, 4);
  b.U8('Z');
  return b.Bytes();
}

TEST_F(GenerationsTest, OlderGenerationsAsTable) {
  struct Case {
    const char* tag;
    bool formatNumber, section3, shownByte, dimensionTail;
  } cases[] = {
      {"dO1.02", true, true, true, true},
      {"dO1.01", false, false, true, true},
      {"dOrvik", false, false, true, false},
      {"Dorvik", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    messages.Clear();
    // Without a format number the line styles are taken as of format 0.
    const auto lines = Open(OlderFile(c.tag, c.formatNumber, c.section3, c.shownByte, c.dimensionTail));
    EXPECT_EQ(lines, std::vector<std::string>{"1 " + std::to_string(kLeft + 1) + "," +
                                              std::to_string(kTop + 2) + " s71"});
    ASSERT_EQ(CountKind(kKindPolygon), 1);
    const Tpolygondaten& p = gPolygonPool[gRecordIndex[1]];
    EXPECT_EQ(p.LineStyle, -79);
    EXPECT_EQ(p.Colour, 0xFF);
    EXPECT_DOUBLE_EQ(p.X[1], kLeft + 10.0);
    EXPECT_DOUBLE_EQ(p.Y[2], kTop + 10.0);
  }
}

TEST_F(GenerationsTest, NotAFlagByteAfterNIsTheNextTag) {
  const auto bytes = ZeiFile([](FileBuilder& b) {
    b.U8('N');
    b.Line(1, 1, 2, 2);  // "N" followed by "L": the fixed flag stays
    b.Sep();
    b.U8('N'), b.U8(1);
    b.Line(3, 3, 4, 4);
    b.Sep();
  });
  const auto lines = Open(bytes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(GetFixed(1), 0);
  EXPECT_EQ(GetFixed(2), 1);
}

TEST_F(GenerationsTest, FormatRulesOfFillBlocksSplinesAndGradients) {
  // Format 5: alpha present (above 3), no spline mode (until 6); "VX1.00"
  // carries no texture fields.
  FileBuilder b;
  b.Tag("VX1.00");
  b.U16(5);
  b.Section1(true);
  b.Sep();
  b.Section3();
  b.Sep();
  b.Section4();
  b.Sep();
  b.Section5(true, false);
  b.Sep();
  b.U8('S'), b.w.WriteI8(-103);
  b.U8('a');
  b.U16(2);
  for (double v : {0.0, 0.0, 5.0, 5.0}) b.F64(v);
  b.Str("Kies"), b.U8(1), b.I32(0x42);  // fill block without texture fields
  b.U8(7);                              // alpha
  b.Sep();
  b.U8('V');
  b.U16(4);
  b.U8(157);  // no second count for 157
  b.I32(1), b.I32(2);
  for (double v : {0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 1.0}) b.F64(v);
  b.U8(9);
  b.Sep();
  b.U8('Z');
  WriteAll(Path("f5.zei"), b.Bytes());
  Load(Path("f5.zei"));
  ASSERT_EQ(gObjectCount, 2);
  const Tpolygondaten& spline = gPolygonPool[gRecordIndex[1]];
  EXPECT_EQ(spline.LineStyle, -3);
  EXPECT_EQ(spline.Fill.HatchName, "Kies()12345678");
  EXPECT_EQ(spline.Fill.Alpha, 7);
  EXPECT_EQ(spline.Fill.TextureNumber, 0);
  EXPECT_EQ(spline.SplineMode, 0);
  const Tpolygondaten& gradient = gPolygonPool[gRecordIndex[2]];
  EXPECT_EQ(gradient.PointCount, 4);
  EXPECT_EQ(gradient.OutlineCount, 0);
  EXPECT_EQ(gradient.GradientType, 157);
  EXPECT_EQ(gradient.Fill.Alpha, 9);
}

}  // namespace
