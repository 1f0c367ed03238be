// Dimension, text, group, raster-image and metafile records: what the writer
// chooses and how older records read.
#include <QBuffer>

#include "drawingfile_fixture.h"
#include "kernel/images_store.h"

namespace {

// Saves and loads small drawings to check which record the writer picks and how hand-built files
// of several format numbers read. Outgoing tests add objects through the kernel, call Save and
// count byte sequences made with a FileBuilder in the result. Incoming tests build the bytes
// themselves, pass them to OpenBuilt and then look into the global pools through gRecordIndex. The
// objects live in globals, so StampNewObject(gObjectCount) has to follow an Add call before the
// next object is added.
class RecordsTest : public DrawingFileTest {
 protected:
  size_t Count(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& needle) {
    size_t n = 0;
    // The search resumes one byte behind the start of a match, so overlapping matches count too:
    // {1, 1} is found twice in {1, 1, 1}.
    for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), needle.begin(), needle.end())) != bytes.end(); ++it) ++n;
    return n;
  }
  void LevelMark(double symbolSize, const std::string& before) {
    // The size has to be set before AddDimension, because the new object takes its style from the
    // current settings.
    CurrentDimensionSettings.LevelSymbolSize = symbolSize;
    AddDimension(12, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0);
    StampNewObject(gObjectCount);
    SetDimensionTexts(gObjectCount, before, "", true, true);
  }
  std::vector<uint8_t> OpenBuilt(const std::vector<uint8_t>& bytes) {
    WriteAll(Path("r.krz"), bytes);
    Load(Path("r.krz"));
    return bytes;
  }
};

TEST_F(RecordsTest, LevelValuesAndDimensionTextsAreWrittenOnlyWhenNeeded) {
  LevelMark(4.0, "ca.");
  LevelMark(4.0, "");
  LevelMark(5.0, "");
  const auto bytes = Save();
  FileBuilder six;
  six.U8('6');
  six.F64(0.0);
  six.U8(0);
  // Sizes 4, 4 and 5 give two records, as the second mark repeats the values before it. The needle
  // stops ahead of the symbol size and so matches both.
  EXPECT_EQ(Count(bytes, six.Bytes()), 2u);
  EXPECT_EQ(Count(bytes, {0xFC, 3, 'c', 'a', '.'}), 1u);

  Load(Path("z.krz"));
  ASSERT_EQ(CountKind(kKindDimension), 3);
  EXPECT_EQ(gDimensionPool[gRecordIndex[1]].Style.TextBefore, "ca.");
  // The empty text must not be inherited from the "ca." of the object before it.
  EXPECT_EQ(gDimensionPool[gRecordIndex[2]].Style.TextBefore, "");
  EXPECT_EQ(gDimensionPool[gRecordIndex[2]].Style.LevelSymbolSize, 4.0);
  EXPECT_EQ(gDimensionPool[gRecordIndex[3]].Style.LevelSymbolSize, 5.0);
}

// An "e" record of the given format with an empty font name.
void DimensionRecord(FileBuilder& b, bool withLastFields) {
  b.U8('e');
  for (double v : {0.0, 0.0, 100.0, 0.0, 0.0, -10.0, 100.0, -10.0}) b.F64(v);
  b.U8(2);
  b.F64(0), b.F64(0);
  b.Str("");
  b.U8(1), b.U8(2);
  b.Str("");  // no font: "Arial"
  // The byte 4 in this row is what the test expects back as TerminatorPen.
  b.F32(3.5f), b.U8(2), b.F32(1.5f), b.U8(4), b.F32(1.0f), b.F32(2.0f), b.F32(3.0f);
  b.Str("+1"), b.Str("-1"), b.F32(2.5f);
  for (int k = 0; k < 10; ++k) b.U8(1);
  // Three more flag bytes exist from format 8 on. NoTrailingZeros is among them, so it reads as 0
  // from the older formats.
  if (withLastFields) b.U8(1), b.U8(1), b.U8(1);
  b.Sep();
}

TEST_F(RecordsTest, OlderDimensionAndFlowTextRecords) {
  // The formats sit on both sides of the two changes tested: alignment 0 between 4 and 5, the last
  // dimension fields between 7 and 8.
  for (uint16_t format : {4, 5, 7, 8}) {
    SCOPED_TRACE(format);
    OpenBuilt(ZeiFile(
        [&](FileBuilder& b) {
          // A "6" record of the older kind: no symbol size (it reads 4.0).
          b.U8('6'), b.F64(1.25), b.U8(3);
          b.Sep();
          DimensionRecord(b, format >= 8);
          // Second colour, three format bytes (the last is Depth3D) and line spacing. They stand
          // ahead of the "D" record and apply to it.
          b.U8('d'), b.I32(0x10203), b.U8(1), b.U8(2), b.U8(3), b.U8(0);
          b.Sep();
          b.U8('D');
          b.F64(5), b.F64(6), b.F32(4.0f), b.F32(50.0f), b.F32(0.0f);
          b.U8(0);  // alignment 0: read as 4 before format 5
          b.U8(0);  // no lines
          b.Str("Arial");
          b.Sep();
        },
        format));
    ASSERT_EQ(CountKind(kKindDimension), 1);
    const tmessdaten& d = gDimensionPool[gRecordIndex[1]];
    EXPECT_EQ(d.Style.FontName, "Arial");
    EXPECT_EQ(d.Style.TerminatorPen, 4);
    EXPECT_EQ(d.Style.LowerTolerance, "-1");
    EXPECT_EQ(d.Style.NoTrailingZeros, format >= 8 ? 1 : 0);
    // The 3 comes from the "6" record ahead of the dimension.
    EXPECT_EQ(d.Style.TextFlags, 3);
    ASSERT_EQ(CountKind(kKindFlowText), 1);
    const Tfliestextdaten& f = gFlowTextPool[gRecordIndex[2]];
    EXPECT_EQ(f.LineCount, 0);
    EXPECT_EQ(f.Alignment, format < 5 ? 4 : 0);
    EXPECT_EQ(f.SecondColour, 0x10203);
    EXPECT_EQ(f.Depth3D, 3);
  }
}

TEST_F(RecordsTest, TheLineVariantOfKind15TravelsAsALine) {
  AddKind15Line(0, 1, 2, 3, 4), StampNewObject(gObjectCount);
  Save();
  Load(Path("z.krz"));
  ASSERT_EQ(gObjectCount, 1);
  EXPECT_EQ(GetObjectKind(1), kKindLine);
  EXPECT_EQ(gLinePool[gRecordIndex[1]].X2, 3.0);
}

// Lines that follow one another are read together; what comes between them
// (line ends, the fixed flag, a line beyond the bounds, a damaged record)
// still applies to the lines behind it and to no other.
TEST_F(RecordsTest, LinesInARunKeepWhatTheRecordsBetweenThemSay) {
  OpenBuilt(ZeiFile([](FileBuilder& b) {
    b.Line(0, 0, 1, 1), b.Sep();
    b.U8('q'), b.U8(1), b.U8(2), b.Sep();
    b.Line(1, 1, 2, 2), b.Sep();
    b.Line(1e9, 0, 1, 1), b.Sep();  // beyond the bounds: left out and counted
    b.Line(2, 2, 3, 3), b.Sep();
    b.U8('N'), b.U8(1);
    b.Line(3, 3, 4, 4), b.Sep();
    b.Line(4, 4, 5, 5), b.U8('x'), b.U8('y'), b.U8('z'), b.Sep();  // its separator is missing
    b.Line(5, 5, 6, 6), b.Sep();
  }));
  struct Expected {
    double x1;
    uint8_t start, end, fixed;
  };
  // Seven lines go in and five come out: the one at 1e9 is beyond the bounds, and the one starting
  // at 4 is lost with its separator. The "q" record applies from the second line on, the fixed
  // flag from the one starting at 3.
  const std::vector<Expected> expected = {
      {0, 0, 0, 0}, {1, 1, 2, 0}, {2, 1, 2, 0}, {3, 1, 2, 1}, {5, 1, 2, 1}};
  ASSERT_EQ(gObjectCount, static_cast<int32_t>(expected.size()));
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[static_cast<size_t>(i - 1)];
    const TLineRecord& r = gLinePool[gRecordIndex[i]];
    EXPECT_EQ(GetObjectKind(i), kKindLine);
    EXPECT_EQ(r.X1, e.x1);
    EXPECT_EQ(r.Y2, e.x1 + 1);
    EXPECT_EQ(r.LineStart, e.start);
    EXPECT_EQ(r.LineEnd, e.end);
    EXPECT_EQ(GetFixed(i), e.fixed);
    EXPECT_EQ(GetCreatedStep(i), gCurrentUndoStep);
    EXPECT_EQ(GetDeletedStep(i), 0);
  }
  // The count 2 is one line out of bounds plus one damaged record.
  EXPECT_EQ(Said(), std::vector<std::string>{DamagedDrawingMessage("r.krz", 2)});
}

TEST_F(RecordsTest, FlowTextSpacingZeroIsWrittenAsHundred) {
  gFlowTextLines[1] = "a";
  gFlowTextStyles[1] = "0";
  AddFlowText("Arial", 1, 0, 0, 10, 3, 0, 1, 0, 0, 0, 0, 0, 0), StampNewObject(gObjectCount);
  const auto bytes = Save();
  // Four bytes of second colour and three format bytes come before the spacing, so the last
  // argument 0 appears as 100 right before the separator.
  EXPECT_EQ(Count(bytes, {'d', 0, 0, 0, 0, 0, 0, 0, 100, '{', '|', '}'}), 1u);
}

std::string Png(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes.toStdString();
}

TEST_F(RecordsTest, UprightPicturesTakeTheCompactPlacement) {
  // The second corner is 0.4 off in height and the third 0.2 off sideways, which still counts as
  // upright. The compact record drops both, keeping 10, 20, 30 and 40. Offsets of 5 and 15 in the
  // next picture need all six coordinates.
  AddRasterImageFromStream(Png(2, 2), 0, 10, 20, 30, 20.4, 10.2, 40), StampNewObject(gObjectCount);
  AddRasterImageFromStream(Png(2, 2), 0, 10, 20, 30, 25, 5, 40), StampNewObject(gObjectCount);
  AddMetafile("eins", 1, 2, 3, 2, 1, 4), StampNewObject(gObjectCount);
  AddMetafile("zwei", 1, 2, 3, 3, 1, 4), StampNewObject(gObjectCount);
  const auto bytes = Save();
  FileBuilder compact, full, j, jFull;
  compact.U8('I'), compact.F64(10), compact.F64(20), compact.F64(30), compact.F64(40);
  full.U8(0xD6), full.F64(10), full.F64(20), full.F64(30), full.F64(25), full.F64(5), full.F64(40);
  // The compact metafile record goes on with the data length, 4 for "eins".
  j.U8('J'), j.F64(1), j.F64(2), j.F64(3), j.F64(4), j.U32(4);
  jFull.U8('j'), jFull.F64(1), jFull.F64(2), jFull.F64(3), jFull.F64(3), jFull.F64(1), jFull.F64(4);
  EXPECT_EQ(Count(bytes, compact.Bytes()), 1u);
  EXPECT_EQ(Count(bytes, full.Bytes()), 1u);
  EXPECT_EQ(Count(bytes, j.Bytes()), 1u);
  EXPECT_EQ(Count(bytes, jFull.Bytes()), 1u);

  // Each metafile opens an undo step of its own.
  Load(Path("z.krz"));
  EXPECT_EQ(gObjectCount, 4);
  EXPECT_EQ(gCurrentUndoStep, 3);
  EXPECT_EQ(GetCreatedStep(2), 1);
  EXPECT_EQ(GetCreatedStep(3), 2);
  EXPECT_EQ(GetCreatedStep(4), 3);
}

TEST_F(RecordsTest, OldImageRecords) {
  const std::string png = Png(3, 2);
  QImage(3, 2, QImage::Format_RGB32).save(QString::fromStdString(Path("bild.png")), "PNG");
  OpenBuilt(ZeiFile(
      [&](FileBuilder& b) {
        // Format 5: the fill flag is absent, so a fill reads as an image.
        b.U8('I'), b.F64(0), b.F64(0), b.F64(10), b.F64(10);
        b.U32(static_cast<uint32_t>(png.size()));
        b.w.WriteBytes(png.data(), png.size());
        b.U8(1);
        b.Sep();
        // Raw pixels, bottom row first.
        b.U8('i'), b.F64(0), b.F64(0), b.F64(10), b.F64(10), b.U16(2), b.U16(1);
        // Two pixels in the order blue, green, red: 255, 0, 0 is blue at x 0 and 0, 0, 255 is red
        // at x 1.
        for (int v : {255, 0, 0, 0, 0, 255}) b.U8(static_cast<uint8_t>(v));
        b.Sep();
      },
      5));
  ASSERT_EQ(CountKind(kKindRaster), 2);
  EXPECT_EQ(CountKind(kKindFill), 0);
  uint8_t transparency = 9;
  QImage pixels;
  GetRasterImageBitmap(2, transparency, pixels);
  EXPECT_EQ(pixels.pixelColor(0, 0).blue(), 255);
  EXPECT_EQ(pixels.pixelColor(1, 0).red(), 255);

  // The oldest files name a PNG file beside the drawing (never a path).
  FileBuilder b;
  b.Tag("dO1.01");
  b.Section1(true);
  b.Section4();
  b.Section5(true, false);
  // The folder part is dropped, so the picture saved beside the drawing is found. The next record
  // names a file that does not exist and yields no object.
  b.U8('I'), b.F64(0), b.F64(0), b.F64(10), b.F64(10), b.Str("../" + std::string("bild.png"));
  b.U8('I'), b.F64(0), b.F64(0), b.F64(10), b.F64(10), b.Str("fehlt.png");
  b.U8('Z');
  OpenBuilt(b.Bytes());
  EXPECT_EQ(CountKind(kKindRaster), 1);
}

}  // namespace
