// What the writer puts into the file: the header, the preview, the format
// number, and attribute records only where an object's attributes change.
#include "drawingfile_fixture.h"

namespace {

class WriterLayoutTest : public DrawingFileTest {
 protected:
  void Line(double x) {
    AddLine(gCurrentColour, x, 0, x + 1, 1);
    StampNewObject(gObjectCount);
  }
  // A closed shape of the current style: (0,0), (5,0), (5,5), closed when filled.
  void Points3() {
    gPointCount = 3;
    gPointX[1] = 0, gPointY[1] = 0;
    gPointX[2] = 5, gPointY[2] = 0;
    gPointX[3] = 5, gPointY[3] = 5;
    AddPolygon(gCurrentColour);
    StampNewObject(gObjectCount);
  }
  // The records of a line at x with its separator.
  static void LineRecord(FileBuilder& b, double x) {
    b.Line(x, 0, x + 1, 1);
    b.Sep();
  }
  // "Z" and an empty printer name (there is no printer in the tests).
  static void End(FileBuilder& b) {
    b.U8('Z');
    b.U8(0);
  }
};

TEST_F(WriterLayoutTest, HeaderPreviewAndEndOfAnEmptyDrawing) {
  const auto bytes = Save();
  ASSERT_GT(bytes.size(), 100u);
  const std::vector<uint8_t> header = {6, 'Z', 'E', 'I', '.', '0', '1', 0, 0, 8, 0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  // Section 1 (sheet shown, 297 x 210, 24 pens), then the preview: a 168 x 168
  // 24-bit bitmap file of 84726 bytes, then the separator.
  const size_t previewAt = 11 + 1 + 4 + 1 + 24 * 8;
  platform::BinaryReader in(bytes.data(), bytes.size());
  in.Seek(previewAt);
  EXPECT_EQ(in.ReadU32(), 84726u);
  EXPECT_EQ(in.ReadU8(), 'B');
  EXPECT_EQ(in.ReadU8(), 'M');
  in.Seek(previewAt + 4 + 84726);
  EXPECT_EQ(in.ReadU8(), '{');
  // No object records: the drawing records end with "h" and its separator.
  FileBuilder tail;
  tail.Sep();
  End(tail);
  EXPECT_TRUE(EndsWith(bytes, tail.Bytes()));
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(WriterLayoutTest, EmergencySaveWritesNoPreview) {
  gEmergencySave = 1;
  const auto bytes = Save();
  const size_t afterPens = 11 + 1 + 4 + 1 + 24 * 8;
  EXPECT_EQ(bytes[afterPens], '{');
  EXPECT_EQ(bytes[afterPens + 1], '|');
  EXPECT_EQ(bytes[afterPens + 2], '}');
}

TEST_F(WriterLayoutTest, FormatNineOnlyForHighLineStyles) {
  gCurrentLineStyle = 127;
  Line(0);
  auto bytes = Save();
  EXPECT_EQ(bytes[9], 8);
  FileBuilder eight;
  eight.U8('S');
  eight.w.WriteI8(99);  // style 127 travels as 99 in format 8
  LineRecord(eight, 0);
  End(eight);
  EXPECT_TRUE(EndsWith(bytes, eight.Bytes()));

  gCurrentLineStyle = -95;
  Points3();
  bytes = Save();
  EXPECT_EQ(bytes[9], 9);
  FileBuilder nine;
  nine.U8('S');
  nine.w.WriteI8(127);
  LineRecord(nine, 0);
  const auto expected = nine.Bytes();
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()), bytes.end());
}

TEST_F(WriterLayoutTest, AttributesAreWrittenOnlyWhenTheyChange) {
  gCurrentColour = 0x102030;
  gCurrentPen = 4;
  gCurrentLineStyle = 2;
  Line(0);
  SetFixed(gObjectCount, 1);
  Line(10);
  Line(20);
  gCurrentLineStyle = -200;
  Points3();
  gCurrentLineStyle = -100;
  Points3();
  const auto bytes = Save();

  FileBuilder b;
  b.U8('N'), b.U8(1);
  b.U8('C'), b.I32(0x102030);
  b.U8('H'), b.U8(1);
  b.U8('E'), b.U8(1);
  b.U8('P'), b.U8(4);
  b.U8('S'), b.w.WriteI8(2);
  LineRecord(b, 0);
  b.U8('N'), b.U8(0);
  LineRecord(b, 10);
  LineRecord(b, 20);
  // Styles beyond +-127 take 16 bits.
  b.U8('s'), b.I16(-200);
  b.U8('F'), b.U16(4);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 5.0}, {0.0, 0.0}}) b.F64(x), b.F64(y);
  b.U8(0);
  b.Sep();
  b.U8('S'), b.w.WriteI8(-100);
  b.U8('F'), b.U16(4);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 5.0}, {0.0, 0.0}}) b.F64(x), b.F64(y);
  b.U8(0);
  b.Sep();
  End(b);
  EXPECT_TRUE(EndsWith(bytes, b.Bytes()));
}

TEST_F(WriterLayoutTest, FormatEightMarksTheHatchOfAFilledShape) {
  gCurrentLineStyle = -3;
  Points3();
  SetHatchName(gObjectCount, "Beton()12345678");
  const auto bytes = Save();
  FileBuilder b;
  b.U8('S'), b.w.WriteI8(-3);
  b.U8('S'), b.w.WriteI8(-103);
  b.U8('f');
  const auto expected = b.Bytes();
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()), bytes.end());

  // Read back: style -3 with its hatch, and the next plain shape keeps -3.
  Load(Path("z.krz"));
  ASSERT_EQ(CountKind(kKindPolygon), 1);
  std::string hatch;
  GetHatchName(1, hatch);
  EXPECT_EQ(hatch, "Beton()12345678");
  EXPECT_EQ(gPolygonPool[gRecordIndex[1]].LineStyle, -3);
}

TEST_F(WriterLayoutTest, OnlyObjectsOfTheCurrentStepAreWritten) {
  Line(0);
  gCurrentLineStyle = 95;
  Line(10);
  SetCreatedStep(gObjectCount, 2);  // undone: step 2 lies above the current step
  auto bytes = Save();
  EXPECT_EQ(bytes[9], 8);
  FileBuilder one;
  LineRecord(one, 0);
  End(one);
  EXPECT_TRUE(EndsWith(bytes, one.Bytes()));

  // The emergency save at step 0 writes every entry, and chooses the format
  // by them.
  gEmergencySave = 1;
  gCurrentUndoStep = 0;
  bytes = Save();
  EXPECT_EQ(bytes[9], 9);
  FileBuilder two;
  LineRecord(two, 0);
  two.U8('S'), two.w.WriteI8(95);
  LineRecord(two, 10);
  End(two);
  EXPECT_TRUE(EndsWith(bytes, two.Bytes()));
}

}  // namespace
