// RUD drawings and symbols of the older drawing program.
#include <utility>

#include "exchange/rud.h"
#include "exchange_fixture.h"
#include "commands/opendrawing.h"
#include "files/symbolfile.h"
#include "kernel/dimensions_store.h"

namespace {

// The helpers append to one buffer in call order, so the sequence of calls in a test is the byte
// layout of its file: text fields first, then binary records that each begin with a code byte.
// Nothing reaches the disk until File writes the buffer.
class RudTest : public ExchangeTest {
 protected:
  // It keeps growing until a test clears or reassigns it, which has to happen before a second file
  // is built.
  std::string data;
  void Field(const std::string& s) { data += s + "\r\n"; }
  void Byte(int b) { data += static_cast<char>(b); }
  // A 3-byte coordinate in micrometres (two's complement below 0).
  void Coord(int32_t um) {
    // The cast to unsigned and the mask leave the low 24 bits, sent low byte first: 2000 is
    // 0x0007D0 and goes out as D0 07 00. Values must lie between -8388608 and 8388607 to fit.
    const uint32_t v = static_cast<uint32_t>(um) & 0xFFFFFF;
    for (int k = 0; k < 3; ++k) Byte((v >> (8 * k)) & 0xFF);
  }
  void Point(int32_t x, int32_t y) {
    Coord(x);
    Coord(y);
  }
  // High byte first, the reverse of Coord and Long: 900 is 0x0384 and goes out as 03 84.
  void Be16(int v) {
    Byte((v >> 8) & 0xFF);
    Byte(v & 0xFF);
  }
  void Long(int32_t v) {
    for (int k = 0; k < 4; ++k) Byte((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
  }
  // The text part of an A4 landscape drawing; marker < 0 ends after the sheet.
  void Header(int marker = 1) {
    Field("Korvelmantis RUD");
    Field("egal");
    Field("2");
    Field("TIMES.FNT");
    Field("HELVETIC.FNT");
    Field("104");  // A4
    Field("0");    // landscape
    for (int k = 0; k < 4; ++k) Field("10");
    Field(std::to_string(marker));
    if (marker < 0) return;
    Field("0");
    Field("0.0001");  // 1:100
    Field("x");
    Field("0");
    Field("0");  // mm
    Field("0");
    Field("0");
    Field("8");
    // Eight widths, matching the count in the field before. The third, 300, is expected back as
    // gPenWidths[3] = 3000.
    for (int p = 1; p <= 8; ++p) Field(std::to_string(100 * p));
    Field("123456789");
    Field("350");
    Field("5000");
    Field("2500");
    Field("0");
    Field("0");
    Field("0");
    // Each name ends with the byte 255 instead of a line break, and the first record follows
    // directly after the last one.
    for (int k = 0; k < 250; ++k) {
      data += "L" + std::to_string(k);
      Byte(255);
    }
  }
  std::string File(const std::string& name = "d.rud") {
    Spit(Path(name), data);
    return Path(name);
  }
};

TEST_F(RudTest, HeaderTakesOverSheetPensAndLayers) {
  Header();
  ASSERT_TRUE(ImportRudDrawing(File()));
  EXPECT_EQ(gSheetWidth, 297 - 20);
  EXPECT_EQ(gSheetHeight, 210 - 20);
  EXPECT_EQ(gPenWidths[3], 3000);
  EXPECT_DOUBLE_EQ(gDrawingScale, 100.0);
  EXPECT_EQ(gUnitIndex, 1);
  EXPECT_EQ(gLayerNames[64], "Ebene 64");
  EXPECT_EQ(gSubLayerNames[7][1], "Unterebene 1");
  EXPECT_FLOAT_EQ(CurrentDimensionSettings.TextHeight, 5.0f);

  // A negative marker takes over the sheet only.
  data.clear();
  ClearForOpen();
  // Set after the clearing, so that only the import could still change it.
  gLayerNames[2] = "Bleibt";
  Header(-1);
  data.replace(data.find("104\r\n0\r\n"), 8, "105\r\n1\r\n");  // A5, portrait
  ASSERT_TRUE(ImportRudDrawing(File()));
  EXPECT_EQ(gSheetWidth, 148 - 20);
  EXPECT_EQ(gSheetHeight, 210 - 20);
  EXPECT_EQ(gLayerNames[2], "Bleibt");
  // Header(-1) returns before it writes the scale field, so this 100 cannot come from the second
  // file.
  EXPECT_DOUBLE_EQ(gDrawingScale, 100.0);
}

TEST_F(RudTest, RecordsBecomeObjectsOnTheSheet) {
  Header();
  // A layer record holds for the objects after it. As 200 is refused and 3 accepted, the first
  // line must be on layer 3.
  Byte(0x45);
  Byte(200);  // no such layer: refused
  Byte(0x45);
  Byte(3);
  Byte(0x4C);
  Point(-1, 2000);  // FF FF FF is -1 micrometre
  Point(10000, 2000);
  // Two rotation records: 10 then 5 give 5 + 10 / 10 = 6 degrees.
  Byte(0x57);
  Be16(10);
  Byte(0x57);
  Be16(5);
  Byte(0x4B);
  Point(50000, 50000);
  Point(5000, 5000);
  // The angles are tenths of a degree: 0 and 900 describe a quarter arc, which is stored as 270 to
  // 360.
  Be16(0);
  Be16(900);
  // A text of style 23: bold, italic, underlined.
  Byte(0x01);
  Byte(23);
  Byte(0xC8);
  for (int k = 0; k < 4; ++k) Coord(0);
  Coord(100);
  for (int k = 0; k < 9; ++k) Byte(0);
  // Each letter is a record of its own with its own position; the reader joins them into the
  // single line "Hi", with one style digit per letter.
  for (char c : std::string("Hi")) {
    Byte(0x54);
    Point(20000, 30000);
    Byte(c);
  }
  Byte(0xC9);
  // A gradient of 10 points keeps 8 (the 5th and 10th are dropped).
  Byte(0x6A);
  for (int k = 0; k < 4; ++k) Coord(0);
  // The count takes three bytes, low byte first, and is one less than the number of points: 9
  // announces 10.
  Byte(9);
  Byte(0);
  Byte(0);
  Coord(0);
  Byte(1), Byte(2), Byte(3);
  for (int k = 0; k < 10; ++k) {
    Long(1000 * k);
    Long(1000 * (k % 3));
  }
  // A point list too long for the point buffer is read and dropped.
  Byte(0x67);
  for (int k = 0; k < 4; ++k) Coord(0);
  // 00 80 00 is 32768, which announces the 32769 points written below.
  Byte(0);
  Byte(0x80);
  Byte(0);
  for (int k = 0; k < 32769; ++k) {
    Long(k);
    Long(0);
  }
  // This line is found only if the dropped list was consumed to its last byte; otherwise leftover
  // coordinates would be taken for record codes.
  Byte(0x4C);
  Point(0, 0);
  Point(1000, 1000);
  ASSERT_TRUE(ImportRudDrawing(File()));
  ASSERT_EQ(CountKind(kKindLine), 2);
  EXPECT_EQ(GetLayer(1), 3);
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, gSheetLeft - 0.001);
  EXPECT_DOUBLE_EQ(y1, gSheetTop + 2.0);
  EXPECT_DOUBLE_EQ(x2, gSheetLeft + 10.0);
  ASSERT_EQ(CountKind(kKindArc), 1);
  // gRecordIndex leads from the object number to the slot in the pool of its kind. The arc is
  // object 2, the text 3 and the gradient 4, in file order.
  EXPECT_FLOAT_EQ(gArcPool[gRecordIndex[2]].Rotation, 6.0f);
  EXPECT_FLOAT_EQ(gArcPool[gRecordIndex[2]].StartAngle, 270.0f);
  EXPECT_FLOAT_EQ(gArcPool[gRecordIndex[2]].EndAngle, 360.0f);
  ASSERT_EQ(CountKind(kKindFlowText), 1);
  const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[3]];
  EXPECT_EQ(t.Lines.Line(1), "Hi");
  EXPECT_EQ(t.Lines.Style(1), "77");
  EXPECT_EQ(t.FontName, "Arial");
  EXPECT_EQ(CountKind(kKindPolygon), 0);
  ASSERT_EQ(CountKind(kKindGradient), 1);
  EXPECT_EQ(gPolygonPool[gRecordIndex[4]].PointCount, 8);
}

TEST_F(RudTest, AddingMovesOnlyTheNewObjects) {
  Line(4900, 4900, 4950, 4950);
  Header();
  Byte(0x4C);
  Point(0, 0);
  Point(1000, 1000);
  // The flag is global, so it is raised only around the import and lowered before the checks.
  gAddingDrawing = 1;
  ASSERT_TRUE(ImportRudDrawing(File()));
  gAddingDrawing = 0;
  ASSERT_EQ(CountKind(kKindLine), 2);
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 4900.0);
  GetLinePoints(2, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, gSheetLeft);
  EXPECT_DOUBLE_EQ(y2, gSheetTop + 1.0);
}

// Dimensions come in measured: the value the last dimension loaded left
// as the working text (a drawing shown in the architectural notation) is
// no typed value of theirs.
TEST_F(RudTest, DimensionsMeasureTheirOwnLength) {
  // Keeps the old number of decimals for the restore after the import, as the setting is shared.
  const uint8_t decimals = std::exchange(CurrentDimensionSettings.Decimals, uint8_t{4});
  gDimValueText.clear();
  ASSERT_TRUE(AddDimension(1, 0, 0, 0, 100, 0, 0, 10, 100, 10, 0, 0));
  double x[4], y[4];
  uint8_t kind = 0;
  // Called for its side effect: it has to leave a working text behind, or the import would have
  // nothing to pick up by mistake.
  GetDimensionData(1, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
  ASSERT_FALSE(gDimValueText.empty());
  Header();
  for (const int32_t length : {3000, 7000}) {
    Byte(0x4D);
    Point(0, 0);
    Point(length, 0);
    Byte(0), Byte(0), Byte(0);  // aligned, offset to one side
    Point(0, 0);
    Coord(5000);
  }
  gAddingDrawing = 1;
  ASSERT_TRUE(ImportRudDrawing(File()));
  gAddingDrawing = 0;
  CurrentDimensionSettings.Decimals = decimals;
  ASSERT_EQ(gObjectCount, 3);
  // Starts at 2 because object 1 is the dimension added by hand.
  for (int32_t i = 2; i <= 3; ++i) {
    ASSERT_EQ(GetObjectKind(i), kKindDimension) << i;
    EXPECT_EQ(gDimensionPool[gRecordIndex[i]].ValueText, "") << i;
  }
}

// "Zuladen" of a RUD drawing names only the layers the drawing has not
// named and leaves the sheet in its place.
TEST_F(RudTest, AddingThroughTheDispatchKeepsNamedLayersAndTheSheet) {
  gLayerNames[1] = "Wände";
  gSubLayerNames[1][2] = "Türen";
  const int32_t left = gSheetLeft, top = gSheetTop;
  Header();
  Byte(0x4C);
  Point(0, 0);
  Point(1000, 1000);
  gAddingDrawing = 1;
  EXPECT_TRUE(AddDrawingByExtension(File()));
  gAddingDrawing = 0;
  EXPECT_EQ(gLayerNames[1], "Wände");
  EXPECT_EQ(gSubLayerNames[1][2], "Türen");
  EXPECT_EQ(gLayerNames[2], "Ebene 2");
  EXPECT_EQ(gSheetLeft, left);
  EXPECT_EQ(gSheetTop, top);
  EXPECT_EQ(CountKind(kKindLine), 1);
}

TEST_F(RudTest, BadHeadersLeaveTheDrawingAsItWas) {
  Line(4900, 4900, 4950, 4950);
  const auto before = Describe();
  Header();
  const std::string good = data;
  // Each case damages one place of a valid header. Half the header ends inside the layer names,
  // after sheet and pens, so that case shows that nothing is taken over before the whole header is
  // read. The margin 999 is larger than either side of an A4 sheet.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"magic", "Korvelmantis XYZ" + good.substr(16)},
      {"number", std::string(good).replace(good.find("0.0001"), 6, "0,0x01")},
      {"cut header", good.substr(0, good.size() / 2)},
      {"empty sheet", std::string(good).replace(good.find("104\r\n0\r\n10\r\n10\r\n10"), 18,
                                                "104\r\n0\r\n10\r\n10\r\n999")},
  };
  for (const auto& c : cases) {
    messages.Clear();
    data = c.text;
    EXPECT_FALSE(ImportRudDrawing(File())) << c.name;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datei enthält keine gültige Zeichnung oder ist defekt!"})
        << c.name;
    EXPECT_EQ(Describe(), before) << c.name;
    // The full 297, not the 277 that the margins of the header would give.
    EXPECT_EQ(gSheetWidth, 297) << c.name;
    EXPECT_EQ(gLayerNames[2], "") << c.name;
  }
}

TEST_F(RudTest, SymbolIsSelectedWithItsCornerAtTheOrigin) {
  Line(4900, 4900, 4950, 4950);
  Field("DESIGN SYMBOL");
  Field("0");
  for (int k = 0; k < 8; ++k) Field("0");
  Field("50");
  Byte(0x4C);
  Point(5000, 7000);
  Point(15000, 9000);
  ASSERT_TRUE(ImportRudSymbol(File("s.sy2")));
  EXPECT_EQ(gSymbolScale, 50.0);
  ASSERT_EQ(CountKind(kKindLine), 2);
  EXPECT_EQ(GetSelected(1), 0);
  EXPECT_EQ(GetSelected(2), 1);
  double x1, y1, x2, y2;
  GetLinePoints(2, x1, y1, x2, y2);
  EXPECT_NEAR(x1, 0.0, 1e-9);
  EXPECT_NEAR(y1, 0.0, 1e-9);
  // The line runs from 5 to 15 mm, so moving its corner to 0 puts the far end at 10.
  EXPECT_NEAR(x2, 10.0, 1e-9);
  // A wrong first line makes the import fail without a message, unlike a bad drawing, and adds no
  // object.
  data = "KEIN SYMBOL\r\n";
  messages.Clear();
  EXPECT_FALSE(ImportRudSymbol(File("n.sy2")));
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(CountKind(kKindLine), 2);
}

}  // namespace
