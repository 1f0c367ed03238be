// HRX drawing files and the plan export (".PLA").
#include <cstring>

#include "exchange/hrx.h"
#include "exchange/plaexport.h"
#include "settings/linestyles.h"
#include "commands/opendrawing.h"
#include "exchange_fixture.h"

namespace {

class HrxTest : public ExchangeTest {
 protected:
  // The header of an HRX file: paper, orientation, 8 pens, the layer names.
  void Header(platform::BinaryWriter& w, uint16_t paperW, uint16_t paperH, uint8_t orientation,
              const std::vector<std::string>& layers) {
    const uint8_t magic[9] = {3, 'H', 'R', 'X', 0, 0, 0, 0, 0};
    w.WriteBytes(magic, 9);
    w.WriteShortString("Test");
    w.WriteU16(paperW);
    w.WriteU16(paperH);
    w.WriteU8(orientation);
    for (int k = 0; k < 4; ++k) w.WriteU16(0);
    w.WriteU8(8);
    for (int p = 1; p <= 8; ++p) w.WriteDouble(0.1 * p);
    w.WriteU16(static_cast<uint16_t>(layers.size()));
    for (const std::string& l : layers) {
      w.WriteShortString(l);
      w.WriteU8(1);
      w.WriteU8(0);
    }
    w.WriteU8(1);
    w.WriteU16(0);
    for (int c = 0; c < 18; ++c) w.WriteI32(0);
    w.WriteU8(1);
    w.WriteDouble(1.0);
    for (int k = 0; k < 6; ++k) w.WriteU8(0);
    w.WriteDouble(50.0);
    w.WriteU16(0);
    for (int k = 0; k < 6; ++k) w.WriteU8(0);
    for (int k = 0; k < 7; ++k) w.WriteDouble(1.0);
    w.WriteU8(0);
    w.WriteU8(0);
  }
  void LineRecord(platform::BinaryWriter& w, double x1, double y1, double x2, double y2) {
    w.WriteU8('L');
    for (double v : {x1, y1, x2, y2}) w.WriteDouble(v);
  }
  std::string Write(const platform::BinaryWriter& w, const std::string& name = "t.hrx") {
    const auto d = w.Data();
    Spit(Path(name), std::string(reinterpret_cast<const char*>(d.data()), d.size()));
    return Path(name);
  }
};

TEST_F(HrxTest, HeaderLayersAndRecordsAreRead) {
  platform::BinaryWriter w;
  Header(w, 210, 297, 1, {"A", "B", "C", "D", "", "F"});
  w.WriteU8('E');
  w.WriteU8(70);
  w.WriteU8('S');
  w.WriteU8(255);
  w.WriteU8('F');
  w.WriteU16(3);
  for (double v : {0.0, 0.0, 5.0, 0.0, 5.0, 5.0}) w.WriteDouble(v);
  LineRecord(w, 1, 2, 3, 4);
  w.WriteU8('S');
  w.WriteU8(5);
  // A picture with an empty name: exactly its 1000 bytes are read.
  w.WriteU8('I');
  for (double v : {0.0, 0.0, 10.0, 10.0}) w.WriteDouble(v);
  w.WriteShortString("");
  w.WriteI32(1000);
  const std::vector<uint8_t> noise(1000, 'L');
  w.WriteBytes(noise.data(), noise.size());
  LineRecord(w, 5, 6, 7, 8);
  // Two group begins, one end.
  for (int g = 0; g < 2; ++g) {
    w.WriteU8('G');
    for (double v : {0.0, 0.0, 1.0, 1.0}) w.WriteDouble(v);
    w.WriteShortString("G");
  }
  w.WriteU8('Y');
  w.WriteU8('Z');
  ClearForOpen();
  ASSERT_TRUE(ReadHrxFile(Write(w)));
  EXPECT_EQ(gSheetWidth, 297);
  EXPECT_EQ(gSheetHeight, 210);
  EXPECT_EQ(gLayerNames[5], "Ebene 5");
  EXPECT_EQ(gLayerNames[6], "F");
  EXPECT_EQ(gSubLayerNames[2][1], "Unterebene 1");
  EXPECT_EQ(gPenWidths[3], 3000);
  EXPECT_EQ(gDrawingScale, 50.0);
  ASSERT_EQ(CountKind(kKindLine), 2);
  EXPECT_EQ(GetLayer(1), 64);
  ASSERT_EQ(GetObjectKind(1), kKindPolygon);
  EXPECT_EQ(GetLineStyle(1), -1);
  EXPECT_EQ(GetLineStyle(3), 5);
  double x1, y1, x2, y2;
  GetLinePoints(3, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, gSheetLeft + 5.0);
  EXPECT_DOUBLE_EQ(y2, gSheetTop + 8.0);
  // The picture's bytes are no PNG: that is said, after the groups.
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Es sind defekte Gruppen enthalten!\nAnzahl: 1",
                                                        "Es wird versucht, die Zeichnung zu reparieren!",
                                                        "Ein in der Datei gespeichertes Bild kann nicht gelesen werden."}));
  EXPECT_EQ(CountKind(kKindGroupBegin), 2);
  EXPECT_EQ(CountKind(kKindGroupEnd), 2);
  EXPECT_EQ(gLoadFailed, 0);
}

TEST_F(HrxTest, RoundTripKeepsSheetObjectsAndLiveDimensionValues) {
  gSheetWidth = 210;
  gSheetHeight = 297;
  // Where the reader centres the sheet, so that positions compare.
  gSheetLeft = static_cast<int32_t>(std::nearbyint(gWorkspaceWidth / 2.0 - 105));
  gSheetTop = static_cast<int32_t>(std::nearbyint(gWorkspaceHeight / 2.0 - 148.5));
  gCurrentColour = 255;
  Line(4900, 4950, 5000, 5000);
  gCurrentPen = 4;
  AddArc(gCurrentColour, 4950, 5000, 20, 10, 30, 200, 15);
  Stamp();
  Polygon({4860, 4900, 4880, 4900, 4880, 4920});
  AddBezier(gCurrentColour, 4950, 5050, 4960, 5040, 4970, 5060, 4980, 5050);
  Stamp();
  EXPECT_TRUE(AddDimension(1, gCurrentColour, 4900, 5080, 4960, 5080, 4900, 5090, 4960, 5090, 0, 0));
  Stamp();
  gFlowTextLines[1] = "Hallo";
  gFlowTextStyles[1] = "00000";
  EXPECT_TRUE(AddFlowText("Arial", 1, 4900, 5100, 30, 3.5f, 0, 0, 0, 0, 0, 0, 0, 100));
  Stamp();
  EXPECT_TRUE(AddText("Einzeilig", "Arial", 4900, 5120, 3.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  Stamp();
  gCurrentColour = 77;
  const auto before = Describe();
  ASSERT_TRUE(WriteHrxFile(Path("r.hrx")));
  EXPECT_EQ(gCurrentColour, 77);
  const std::string bytes = Slurp(Path("r.hrx"));
  ClearForOpen();
  ASSERT_TRUE(ReadHrxFile(Path("r.hrx")));
  // The portrait sheet comes back portrait.
  EXPECT_EQ(gSheetWidth, 210);
  EXPECT_EQ(gSheetHeight, 297);
  EXPECT_EQ(CountKind(kKindText), 0);
  EXPECT_EQ(CountKind(kKindLine), 1);
  EXPECT_EQ(CountKind(kKindArc), 1);
  EXPECT_EQ(CountKind(kKindPolygon), 1);
  EXPECT_EQ(CountKind(kKindFlowText), 1);
  ASSERT_EQ(CountKind(kKindDimension), 1);
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (GetObjectKind(i) == kKindDimension) {
      EXPECT_EQ(gDimensionPool[gRecordIndex[static_cast<size_t>(i)]].ValueText, "");  // measured, not frozen
    }
  }
  std::vector<std::string> after = Describe();
  // The line, arc, polygon and Bézier curve come back where they were.
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(after[k], before[k]);
}

TEST_F(HrxTest, DamagedFilesLeaveTheDrawingAsItWas) {
  Line(4900, 4900, 4950, 4950);
  const auto before = Describe();
  platform::BinaryWriter good;
  Header(good, 297, 210, 0, {"A"});
  LineRecord(good, 1, 1, 2, 2);
  good.WriteU8('Z');
  const auto g = good.Data();
  const std::string goodBytes(reinterpret_cast<const char*>(g.data()), g.size());
  platform::BinaryWriter big;
  Header(big, 297, 210, 0, {"A"});
  big.WriteU8('I');
  for (double v : {0.0, 0.0, 10.0, 10.0}) big.WriteDouble(v);
  big.WriteShortString("");
  big.WriteI32(1 << 30);
  big.WriteU8('Z');
  const auto b = big.Data();
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"magic", "XHRX" + goodBytes.substr(4)},
      {"cut", goodBytes.substr(0, goodBytes.size() - 20)},
      {"no end", goodBytes.substr(0, goodBytes.size() - 1)},
      {"picture larger than the file", std::string(reinterpret_cast<const char*>(b.data()), b.size())},
  };
  for (const auto& c : cases) {
    messages.Clear();
    Spit(Path("bad.hrx"), c.data);
    EXPECT_FALSE(ReadHrxFile(Path("bad.hrx"))) << c.name;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datei enthält keine gültige Zeichnung oder ist defekt!"})
        << c.name;
    EXPECT_EQ(gLoadFailed, 1) << c.name;
    EXPECT_EQ(Describe(), before) << c.name;
    EXPECT_EQ(gSheetWidth, 297) << c.name;
    EXPECT_EQ(gLayerNames[1], "Ebene 1") << c.name;
  }
}

// "Zuladen" of an HRX file: the drawing's named layers, its sheet's place,
// name and save state stay; the file's objects and its unnamed layers come
// in, and the sheet grows to the file's. Files no reader takes, and damaged
// ones, change nothing.
TEST_F(HrxTest, AddingKeepsTheDrawingsLayersSheetAndName) {
  gLayerNames[1] = "Wände";
  Line(4900, 4900, 4950, 4950);
  const int32_t left = gSheetLeft, top = gSheetTop, height = gSheetHeight;
  gSaveDialogFileName = "plan.KRZ";
  gSaveCommandEnabled = 1;
  platform::BinaryWriter w;
  Header(w, 420, 150, 0, {"A", "B"});
  LineRecord(w, 1, 2, 3, 4);
  w.WriteU8('Z');
  const std::string file = Write(w, "dazu.hrx");
  gAddingDrawing = 1;
  ASSERT_TRUE(AddDrawingByExtension(file));
  EXPECT_EQ(gLayerNames[1], "Wände");
  EXPECT_EQ(gLayerNames[2], "B");
  EXPECT_EQ(gSheetLeft, left);
  EXPECT_EQ(gSheetTop, top);
  EXPECT_EQ(gSheetWidth, 420);
  EXPECT_EQ(gSheetHeight, height);
  ASSERT_EQ(CountKind(kKindLine), 2);
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 4900.0);
  GetLinePoints(2, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, left + 1.0);
  EXPECT_EQ(gSaveDialogFileName, "plan.KRZ");
  EXPECT_EQ(gSaveCommandEnabled, 1);

  const auto before = Describe();
  Spit(Path("bild.viz"), "VIZ");
  Spit(Path("kaputt.hrx"), "XHRX");
  Spit(Path("text.txt"), "Hallo");
  const struct {
    const char* file;
    const char* message;
  } refused[] = {{"bild.viz", "Dateien im Format VIZ können noch nicht gelesen werden."},
                 {"kaputt.hrx", "Datei enthält keine gültige Zeichnung oder ist defekt!"},
                 {"text.txt", "Datei enthält keine gültige Zeichnung oder ist defekt!"}};
  for (const auto& c : refused) {
    messages.Clear();
    EXPECT_FALSE(AddDrawingByExtension(Path(c.file))) << c.file;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.file;
    EXPECT_EQ(Describe(), before) << c.file;
    EXPECT_EQ(gLayerNames[1], "Wände") << c.file;
  }
  gAddingDrawing = 0;
}

// ---------------------------------------------------------------------------
// The plan export

class PlaExportTest : public ExchangeTest {};

TEST_F(PlaExportTest, DrawingWrittenAndReadBack) {
  // A user dash pattern: the format keeps six of its lengths.
  gDashTable[12] = {10, 4, {4, 1, 2, 1, 0, 0, 7, 7, 7, 7, 7, 7}};
  gLayerNames[3] = "Dritte";
  gSubLayerNames[3][1] = "U";
  gSubLayerNames[3][2] = "V";
  gCurrentColour = 255;
  gCurrentPen = 3;
  Line(4900, 4950, 5000, 5000);
  gCurrentLayer = 3;
  gCurrentSubLayer = 2;
  AddArc(gCurrentColour, 4950, 5000, 20, 10, 30, 200, 15);
  Stamp();
  gCurrentLineStyle = -1;
  const int32_t filled = Polygon({4900, 4900, 4940, 4900, 4940, 4930, 4900, 4900});
  SetOutlineFlag(filled, 1);
  SetFillColour(filled, 0x123456);
  gCurrentLineStyle = 2;
  AddBezier(gCurrentColour, 4950, 5050, 4960, 5040, 4970, 5060, 4980, 5050);
  Stamp();
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gNewGroupName = "Gruppe";
  ASSERT_TRUE(AddGroupBegin());
  Stamp();
  Line(4910, 4910, 4920, 4920);
  ASSERT_TRUE(AddGroupEnd());
  Stamp();
  UpdateGroupExtents(gObjectCount);
  CurrentDimensionSettings.Decimals = 2;
  EXPECT_TRUE(AddDimension(1, gCurrentColour, 4900, 5080, 4960, 5080, 4900, 5090, 4960, 5090, 0, 0));
  Stamp();
  gFlowTextLines[1] = "Größe";
  gFlowTextStyles[1] = "01234";
  EXPECT_TRUE(AddFlowText("Arial", 1, 4900, 5100, 30, 3.5f, 10, 1, 0xFF, 0, 0, 0, 0, 100));
  Stamp();
  // An undone object is not written.
  Line(4000, 4000, 4001, 4001);
  SetCreatedStep(gObjectCount, static_cast<int8_t>(gCurrentUndoStep + 1));
  auto before = Describe();
  ASSERT_TRUE(ExportPlaFile(Path("plan.pla")));
  const std::string bytes = Slurp(Path("plan.pla"));
  ASSERT_GT(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 11), std::string("\x06VX1.00\0\0\x02\0", 11));
  EXPECT_EQ(bytes.back(), 'Z');
  Load(Path("plan.pla"));
  EXPECT_EQ(gLoadFailed, 0);
  EXPECT_TRUE(messages.Texts().empty());
  // Unnamed layers leave no gap in the file: layer 3 comes back as layer 2,
  // with its objects.
  for (std::string& d : before) {
    const std::size_t at = d.find(" L3/");
    if (at != std::string::npos) d[at + 2] = '2';
  }
  EXPECT_EQ(Describe(), before);
  EXPECT_EQ(gLayerNames[2], "Dritte");
  EXPECT_EQ(gSubLayerNames[2][2], "V");
  EXPECT_EQ(gDashTable[12].TotalLength, 10);
  EXPECT_EQ(gDashTable[12].Dashes[2], 2);
  // Every object number has its separator, the undone one too: the file
  // ends with two of them before "Z".
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "{|}{|}Z");
}

// A plan names the user's own hatches without the user's code, as the QZV
// export does; a name of another user's pattern, "()" at its start or
// without a bracket, is written as it is.
TEST_F(PlaExportTest, HatchNamesAreWrittenWithoutTheUsersCode) {
  gCurrentLineStyle = -101;
  const struct {
    const char* stored;
    const char* written;
  } cases[] = {{"Beton()12345678", "Beton"}, {"Kies", "Kies"}, {"()87654321", "()87654321"}};
  for (const auto& c : cases) {
    const int32_t area = Polygon({4900, 4900, 4940, 4900, 4940, 4930, 4900, 4900});
    SetHatchName(area, c.stored);
  }
  ASSERT_TRUE(ExportPlaFile(Path("schraffur.pla")));
  const std::string bytes = Slurp(Path("schraffur.pla"));
  for (const auto& c : cases) {
    // A short string: its length byte, the name, then the outline flag.
    const std::string written = std::string(1, static_cast<char>(std::strlen(c.written))) + c.written;
    EXPECT_NE(bytes.find(written), std::string::npos) << c.stored;
  }
  EXPECT_EQ(bytes.find("12345678"), std::string::npos);
}

TEST_F(PlaExportTest, DimensionDecimalsAboveFiveGoIntoTheMarkRecord) {
  CurrentDimensionSettings.Decimals = 6;
  EXPECT_TRUE(AddDimension(1, gCurrentColour, 4900, 5080, 4960, 5080, 4900, 5090, 4960, 5090, 0, 0));
  Stamp();
  ASSERT_TRUE(ExportPlaFile(Path("m.pla")));
  const std::string bytes = Slurp(Path("m.pla"));
  const std::size_t m = bytes.find(std::string("m\x05{|}", 5));
  ASSERT_NE(m, std::string::npos);
  // The decimals byte follows the font name and the text height.
  const std::size_t font = bytes.find("\x05" "Arial", m);
  ASSERT_NE(font, std::string::npos);
  const std::size_t decimals = font + 6 + 4;
  ASSERT_LT(decimals, bytes.size());
  EXPECT_EQ(bytes[decimals], 1);
}

TEST_F(PlaExportTest, FailedWriteIsReportedAndLeavesNoFile) {
  Line(4900, 4950, 5000, 5000);
  Spit(Path("old.pla"), "alt");
  EXPECT_FALSE(ExportPlaFile(Path("missing/folder/plan.pla")));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die Datei \"" + Path("missing/folder/plan.pla") +
                                                       "\" konnte nicht gespeichert werden: Der Ordner "
                                                       "existiert nicht."});
  EXPECT_FALSE(std::filesystem::exists(Path("missing/folder/plan.pla")));
  // A directory in the way: the old content is never half overwritten.
  std::filesystem::create_directories(Path("dir.pla"));
  messages.Clear();
  EXPECT_FALSE(ExportPlaFile(Path("dir.pla")));
  EXPECT_EQ(messages.Texts().size(), 1u);
}

// Stored views name layers by number too: they are written in the layers'
// positions, so a view read back shows the same layers.
TEST_F(PlaExportTest, StoredViewsFollowTheLayersPositions) {
  gLayerNames[3] = "Dritte";
  gSubLayerNames[3][1] = "U";
  Line(4900, 4950, 5000, 5000);
  gViewNames[1] = "Ansicht";
  TViewRecord& v = gViews[1];
  v = TViewRecord();
  v.Zoom = 2.0;
  v.LayerShown[0] = 1;
  v.LayerShown[1] = 1;  // layer 2 has no name and is not in the file
  v.LayerShown[2] = 0;
  v.SubLayerShown[2][0] = 1;
  v.SubLayerShown[2][5] = 1;
  v.ActiveSubLayer[2] = 6;
  v.SubLayerDisplayMode[2] = 2;
  v.CurrentLayer = 3;
  ASSERT_TRUE(ExportPlaFile(Path("views.pla")));
  gViews[1] = TViewRecord();
  gViewNames[1].clear();
  Load(Path("views.pla"));
  ASSERT_EQ(gLoadFailed, 0);
  ASSERT_EQ(gViewNames[1], "Ansicht");
  const TViewRecord& back = gViews[1];
  EXPECT_EQ(back.Zoom, 2.0);
  EXPECT_EQ(back.LayerShown[0], 1);
  EXPECT_EQ(back.LayerShown[1], 0);  // layer 3, now in position 2
  EXPECT_EQ(back.SubLayerShown[1][0], 1);
  EXPECT_EQ(back.SubLayerShown[1][5], 1);
  EXPECT_EQ(back.ActiveSubLayer[1], 6);
  EXPECT_EQ(back.SubLayerDisplayMode[1], 2);
  EXPECT_EQ(back.LayerShown[2], 0);
  EXPECT_EQ(back.CurrentLayer, 2);
}

}  // namespace
