// DXF through the converter: export read back with dxflib's reader, import of
// a DXF written with dxflib, and damaged input.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <map>
#include <random>

#include "exchange_fixture.h"
#include "platform/codepage.h"

namespace {

// Counts and records what a DXF file holds.
class DxfCount : public DL_CreationAdapter {
 public:
  std::map<std::string, int> n;
  std::vector<std::string> items;
  std::string F(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
  }
  void addLine(const DL_LineData& d) override {
    ++n["LINE"];
    items.push_back("LINE " + F(d.x1) + "," + F(d.y1) + " " + F(d.x2) + "," + F(d.y2) + " " + attributes.getLayer());
  }
  void addArc(const DL_ArcData& d) override {
    ++n["ARC"];
    items.push_back("ARC " + F(d.cx) + "," + F(d.cy) + " r" + F(d.radius) + " " + F(d.angle1) + "-" + F(d.angle2));
  }
  void addCircle(const DL_CircleData& d) override {
    ++n["CIRCLE"];
    items.push_back("CIRCLE " + F(d.cx) + "," + F(d.cy) + " r" + F(d.radius));
  }
  void addPolyline(const DL_PolylineData&) override { ++n["POLYLINE"]; }
  void addVertex(const DL_VertexData& d) override {
    ++n["VERTEX"];
    items.push_back("VERTEX " + F(d.x) + "," + F(d.y));
  }
  void addText(const DL_TextData& d) override {
    ++n["TEXT"];
    items.push_back("TEXT " + d.text + " " + F(d.ipx) + "," + F(d.ipy) + " h" + F(d.height));
  }
  void addLayer(const DL_LayerData& d) override { items.push_back("LAYER " + d.name); }
  bool Has(const std::string& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
};

class DxfTest : public ExchangeTest {};

TEST_F(DxfTest, ExportWritesPrimitivesThatDxflibReadsBack) {
  gLayerNames[1] = "Grundriß/Süd";
  Line(4852 + 10, 4895 + 20, 4852 + 110, 4895 + 20);  // sheet (10, 20) .. (110, 20)
  gCurrentLineStyle = 70;                              // construction line: left out
  Line(4852, 4895, 4900, 4900);
  gCurrentLineStyle = 2;
  AddArc(0, 4852 + 50, 4895 + 100, 25, 25, 0, 90, 0);
  Stamp();
  AddArc(0, 4852 + 150, 4895 + 100, 5, 5, 0, 360, 0);
  Stamp();
  gCurrentLineStyle = 1;
  Polygon({4852 + 0, 4895 + 0, 4852 + 10, 4895 + 0, 4852 + 10, 4895 + 10});
  gCurrentLineStyle = -1;
  const int32_t hatched = Polygon({4900, 4900, 4940, 4900, 4940, 4930, 4900, 4900});
  SetHatchName(hatched, "ANSI31");
  SetOutlineFlag(hatched, 1);
  gFlowTextLines[1] = "Plan";
  gFlowTextStyles[1] = "0000";
  ASSERT_TRUE(AddFlowText("Arial", 1, 4852 + 30, 4895 + 40, 0, 5, 0, 4, 0, 0, 0, 0, 0, 100));
  Stamp();
  const double sheetLeft = gSheetLeft;
  // A temporary folder of the test's own: others share the system's.
  const QByteArray savedTmp = qgetenv("TMPDIR");
  QDir().mkpath(QString::fromStdString(Path("tmp")));
  qputenv("TMPDIR", QByteArray::fromStdString(Path("tmp")));
  ASSERT_TRUE(ExportDxf(Path("out.dxf")));
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(gSheetLeft, sheetLeft);
  EXPECT_EQ(gUnitIndex, 3) << "an export never changes the unit";

  DxfCount c;
  DL_Dxf dxf;
  ASSERT_TRUE(dxf.in(Path("out.dxf"), &c));
  EXPECT_EQ(c.n["LINE"], 1);
  EXPECT_EQ(c.n["ARC"], 1);
  EXPECT_EQ(c.n["CIRCLE"], 1);
  EXPECT_EQ(c.n["POLYLINE"], 2);
  EXPECT_EQ(c.n["TEXT"], 1);
  // y grows upward in DXF: sheet height 210 minus the sheet's y.
  // Names keep their letters, in the file's code page Windows-1252.
  EXPECT_TRUE(
      c.Has("LINE 10.000,190.000 110.000,190.000 " + platform::Utf8ToCp1252("Grundriß-Süd")));
  EXPECT_TRUE(c.Has("ARC 50.000,110.000 r25.000 0.000-90.000"));
  EXPECT_TRUE(c.Has("CIRCLE 150.000,110.000 r5.000"));
  EXPECT_TRUE(c.Has("VERTEX 10.000,200.000"));
  EXPECT_TRUE(c.Has("LAYER " + platform::Utf8ToCp1252("Grundriß-Süd")));
  // No temporary file is left behind.
  const auto left = QDir(QDir::tempPath()).entryList({"kelvora_*.QZV"});
  EXPECT_EQ(QDir::tempPath().toStdString(), Path("tmp"));
  EXPECT_TRUE(left.isEmpty());
  if (savedTmp.isEmpty())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", savedTmp);
}

TEST_F(DxfTest, ExportErrorIsReportedOnceWithItsCode) {
  Line(4900, 4950, 5000, 5000);
  EXPECT_FALSE(ExportDxf(Path("no/such/folder/out.dxf")));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"DXF-Export-Error 3"});
  messages.Clear();
  Spit(Path("bad.qzv"), "QZ\r\nV 2.00\r\nBlattformat\r\nx\r\n");
  EXPECT_EQ(ConvertQzvToDxf(Path("bad.qzv"), Path("o.dxf")), 2);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"DXF-Export-Error 2"});
}

// A small DXF: two lines on layer "Wand", an arc, a circle, a closed polyline,
// an open polyline with a bulge, a text, and a block with an insert.
void WriteSampleDxf(const std::string& path) {
  DL_Dxf dxf;
  std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1009));
  ASSERT_TRUE(dw);
  dxf.writeHeader(*dw);
  dw->sectionEnd();
  dw->sectionTables();
  dw->tableLayers(2);
  dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, 100, "CONTINUOUS"));
  dxf.writeLayer(*dw, DL_LayerData("Wand", 0), DL_Attributes("", 1, -1, 100, "CONTINUOUS"));
  dw->tableEnd();
  dw->sectionEnd();
  dw->sectionBlocks();
  dxf.writeBlock(*dw, DL_BlockData("Kreuz", 0, 0.0, 0.0, 0.0));
  dxf.writeLine(*dw, DL_LineData(-1, 0, 0, 1, 0, 0), DL_Attributes("0", 7, -1, 100, "BYLAYER"));
  dxf.writeEndBlock(*dw, "Kreuz");
  dw->sectionEnd();
  dw->sectionEntities();
  const DL_Attributes wand("Wand", 256, -1, -1, "BYLAYER");
  const DL_Attributes zero("0", 256, -1, -1, "BYLAYER");
  dxf.writeLine(*dw, DL_LineData(0, 0, 0, 100, 0, 0), wand);
  dxf.writeLine(*dw, DL_LineData(0, 0, 0, 0, 50, 0), wand);
  dxf.writeArc(*dw, DL_ArcData(50, 50, 0, 10, 0, 90), zero);
  dxf.writeCircle(*dw, DL_CircleData(20, 20, 0, 5), zero);
  dxf.writePolyline(*dw, DL_PolylineData(3, 0, 0, 1), zero);
  dxf.writeVertex(*dw, DL_VertexData(60, 0, 0, 0));
  dxf.writeVertex(*dw, DL_VertexData(70, 0, 0, 0));
  dxf.writeVertex(*dw, DL_VertexData(70, 10, 0, 0));
  dxf.writePolylineEnd(*dw);
  dxf.writePolyline(*dw, DL_PolylineData(2, 0, 0, 0), zero);
  dxf.writeVertex(*dw, DL_VertexData(80, 0, 0, 1));  // a half circle to (90, 0)
  dxf.writeVertex(*dw, DL_VertexData(90, 0, 0, 0));
  dxf.writePolylineEnd(*dw);
  dxf.writeText(*dw, DL_TextData(5, 40, 0, 5, 40, 0, 2.5, 1, 0, 0, 0, "Hallo", "STANDARD", 0), zero);
  dxf.writeInsert(*dw, DL_InsertData("Kreuz", 30, 30, 0, 2, 2, 1, 90, 1, 1, 0, 0), zero);
  dw->sectionEnd();
  dw->dxfEOF();
  dw->close();
}

TEST_F(DxfTest, ImportGivesTheExpectedObjects) {
  WriteSampleDxf(Path("in.dxf"));
  ClearForOpen();
  ImportDxf(Path("in.dxf"), false);
  ASSERT_EQ(gLoadFailed, 0) << (messages.Texts().empty() ? "" : messages.Texts()[0]);
  EXPECT_EQ(CountKind(kKindLine), 3);  // two lines and the block's line
  EXPECT_EQ(CountKind(kKindArc), 3);   // arc, circle, bulge
  EXPECT_EQ(CountKind(kKindPolygon), 1);
  EXPECT_EQ(CountKind(kKindFlowText), 1);
  EXPECT_EQ(gLayerNames[1], "0");
  EXPECT_EQ(gLayerNames[2], "Wand");
  const auto d = Describe();
  const std::string all = [&] {
    std::string s;
    for (const auto& x : d) s += x + "\n";
    return s;
  }();
  // Sheet height ceil(max y) = 60 (the arc reaches 60); world y = top + 60 - dxf y.
  const double top = gSheetTop, left = gSheetLeft;
  auto P = [&](double x, double y) { return ExchangeTest::R(left + x) + "," + ExchangeTest::R(top + 60 - y); };
  EXPECT_NE(all.find("1 L2/1 c0 p1 s1 " + P(0, 0) + " " + P(100, 0)), std::string::npos) << all;
  EXPECT_NE(all.find(P(30, 28) + " " + P(30, 32)), std::string::npos) << "the insert, turned and scaled\n" << all;
  EXPECT_NE(all.find("'Hallo'"), std::string::npos);
  EXPECT_NE(all.find(P(85, 0) + " r" + ExchangeTest::R(5) + "/" + ExchangeTest::R(5)), std::string::npos) << all;
}

// Blocks nested two deep with base points, entities on layer "0" inside
// blocks (they take the insert's layer), a mirrored and a turned insert, a
// block that inserts itself, bulged and plain polylines, TEXT and MTEXT,
// and an entity on a layer the table does not list.
void WriteNestedBlocksDxf(const std::string& path) {
  DL_Dxf dxf;
  std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
  ASSERT_TRUE(dw);
  dxf.writeHeader(*dw);
  dw->sectionEnd();
  dw->sectionTables();
  dw->tableLayers(3);
  dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, 100, "CONTINUOUS"));
  dxf.writeLayer(*dw, DL_LayerData("Wand", 0), DL_Attributes("", 1, -1, 100, "CONTINUOUS"));
  dxf.writeLayer(*dw, DL_LayerData("Türen", 0), DL_Attributes("", 2, -1, 100, "CONTINUOUS"));
  dw->tableEnd();
  dw->sectionEnd();
  const DL_Attributes zero("0", 256, -1, -1, "BYLAYER");
  const DL_Attributes wand("Wand", 256, -1, -1, "BYLAYER");
  const DL_Attributes doors("Türen", 256, -1, -1, "BYLAYER");
  const DL_Attributes extra("Extra", 256, -1, -1, "BYLAYER");
  dw->sectionBlocks();
  dxf.writeBlock(*dw, DL_BlockData("INNER", 0, 1.0, 1.0, 0.0));
  dxf.writeLine(*dw, DL_LineData(1, 1, 0, 3, 2, 0), zero);
  dxf.writeCircle(*dw, DL_CircleData(2, 2, 0, 0.5), wand);
  dxf.writeText(*dw, DL_TextData(1, 3, 0, 1, 3, 0, 0.7, 1, 0, 0, 0, "Innen", "STANDARD", 0.25), zero);
  dxf.writeEndBlock(*dw, "INNER");
  dxf.writeBlock(*dw, DL_BlockData("OUTER", 0, 0.0, 0.0, 0.0));
  dxf.writeArc(*dw, DL_ArcData(0, 0, 0, 4, 10, 170), zero);
  dxf.writePolyline(*dw, DL_PolylineData(3, 0, 0, 1), zero);
  dxf.writeVertex(*dw, DL_VertexData(0, 0, 0, 0));
  dxf.writeVertex(*dw, DL_VertexData(5, 0, 0, -0.4));
  dxf.writeVertex(*dw, DL_VertexData(5, 5, 0, 0));
  dxf.writePolylineEnd(*dw);
  dxf.writeInsert(*dw, DL_InsertData("INNER", 6, 1, 0, 2, 2, 1, 30, 1, 1, 0, 0), doors);
  dxf.writeEndBlock(*dw, "OUTER");
  dxf.writeBlock(*dw, DL_BlockData("LOOP", 0, 0.0, 0.0, 0.0));
  dxf.writeLine(*dw, DL_LineData(0, 0, 0, 1, 0, 0), zero);
  dxf.writeInsert(*dw, DL_InsertData("LOOP", 0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0), zero);
  dxf.writeEndBlock(*dw, "LOOP");
  dw->sectionEnd();
  dw->sectionEntities();
  dxf.writeLine(*dw, DL_LineData(-5, -3, 0, 40, 20, 0), wand);
  dxf.writeArc(*dw, DL_ArcData(20, 10, 0, 3, 300, 45), zero);
  dxf.writeCircle(*dw, DL_CircleData(30, 5, 0, 2.25), extra);
  dxf.writePolyline(*dw, DL_PolylineData(3, 0, 0, 0), wand);
  dxf.writeVertex(*dw, DL_VertexData(1, 1, 0, 0));
  dxf.writeVertex(*dw, DL_VertexData(2, 3, 0, 0));
  dxf.writeVertex(*dw, DL_VertexData(4, 2, 0, 0));
  dxf.writePolylineEnd(*dw);
  dxf.writePolyline(*dw, DL_PolylineData(4, 0, 0, 1), doors);
  dxf.writeVertex(*dw, DL_VertexData(10, 10, 0, 0));
  dxf.writeVertex(*dw, DL_VertexData(14, 10, 0, 0));
  dxf.writeVertex(*dw, DL_VertexData(14, 13, 0, 0));
  dxf.writeVertex(*dw, DL_VertexData(10, 13, 0, 0));
  dxf.writePolylineEnd(*dw);
  dxf.writeText(*dw, DL_TextData(3, 15, 0, 3, 15, 0, 1.5, 1, 0, 0, 0, "Grüße", "ISO", 0.5), doors);
  dxf.writeMText(*dw, DL_MTextData(8, 18, 0, 1, 0, 0, 2, 30, 1, 1, 1, 1.0, "Zwei\\PZeilen", "STANDARD", 0), wand);
  dxf.writeInsert(*dw, DL_InsertData("OUTER", 25, 12, 0, 0.5, 0.5, 1, 90, 1, 1, 0, 0), wand);
  dxf.writeInsert(*dw, DL_InsertData("OUTER", 12, 25, 0, -1, 1, 1, 0, 1, 1, 0, 0), extra);
  dxf.writeInsert(*dw, DL_InsertData("LOOP", 35, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0), doors);
  dw->sectionEnd();
  dw->dxfEOF();
  dw->close();
}

// The converted text is compared byte for byte with the file the converter
// wrote for this drawing when it still kept each primitive on its own: keeping
// them compactly must not change a byte of the conversion.
TEST_F(DxfTest, NestedBlocksConvertToTheSameQzvText) {
  WriteNestedBlocksDxf(Path("nested.dxf"));
  ASSERT_TRUE(ConvertDxfToQzv(Path("nested.dxf"), Path("nested.qzv")));
  EXPECT_EQ(Slurp(Path("nested.qzv")), Slurp(KELVORA_SOURCE_DIR "/tests/exchange/data/nested-blocks.qzv"));
}

// Sixteen blocks, each holding a line and ten inserts of the next: a file of
// a few kilobytes that stands for 10^15 lines.
void WriteBlockChainDxf(const std::string& path) {
  DL_Dxf dxf;
  std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1009));
  ASSERT_TRUE(dw);
  dxf.writeHeader(*dw);
  dw->sectionEnd();
  dw->sectionBlocks();
  const DL_Attributes zero("0", 256, -1, -1, "BYLAYER");
  for (int b = 0; b < 16; ++b) {
    const std::string name = "B" + std::to_string(b);
    dxf.writeBlock(*dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    dxf.writeLine(*dw, DL_LineData(0, 0, 0, 1, 1, 0), zero);
    if (b < 15)
      for (int k = 0; k < 10; ++k)
        dxf.writeInsert(*dw, DL_InsertData("B" + std::to_string(b + 1), k, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0), zero);
    dxf.writeEndBlock(*dw, name);
  }
  dw->sectionEnd();
  dw->sectionEntities();
  dxf.writeInsert(*dw, DL_InsertData("B0", 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0), zero);
  dw->sectionEnd();
  dw->dxfEOF();
  dw->close();
}

TEST_F(DxfTest, BlocksStandingForMoreThanMemoryHoldsAreRefused) {
  Line(4900, 4950, 5000, 5000);
  const auto before = Describe();
  WriteBlockChainDxf(Path("chain.dxf"));
  ImportDxf(Path("chain.dxf"), false);
  EXPECT_EQ(Describe(), before);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die DXF-Datei " + Path("chain.dxf") + " kann nicht gelesen werden."});
}

TEST_F(DxfTest, DamagedDxfLeavesTheDrawingAsItWas) {
  Line(4900, 4950, 5000, 5000);
  const auto before = Describe();
  WriteSampleDxf(Path("in.dxf"));
  const std::string good = Slurp(Path("in.dxf"));
  std::mt19937 rng(11);
  std::string random(3000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  std::string binary = good;
  for (std::size_t k = 0; k < binary.size(); k += 7) binary[k] = '\0';
  const std::string cases[] = {good.substr(0, good.size() / 3), binary, random, ""};
  for (const std::string& data : cases) {
    for (bool insert : {false, true}) {
      Spit(Path("bad.dxf"), data);
      messages.Clear();
      ImportDxf(Path("bad.dxf"), insert);
      EXPECT_EQ(Describe(), before);
      EXPECT_TRUE(gLayerNames[2].empty());
    }
  }
}

}  // namespace

namespace {

// ezdxf's audit of the exported file, where ezdxf is installed.
TEST_F(DxfTest, EzdxfAuditFindsNoError) {
  const std::string python = EzdxfPython();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  Line(4900, 4950, 5000, 5000);
  AddArc(0, 4950, 5000, 20, 20, 0, 90, 0);
  Stamp();
  gFlowTextLines[1] = "Plan";
  gFlowTextStyles[1] = "0000";
  ASSERT_TRUE(AddFlowText("Arial", 1, 4900, 4960, 0, 5, 0, 4, 0, 0, 0, 0, 0, 100));
  Stamp();
  ASSERT_TRUE(ExportDxf(Path("audit.dxf")));
  const std::string script = Path("audit.py");
  Spit(script,
       "import sys, ezdxf\n"
       "doc = ezdxf.readfile(sys.argv[1])\n"
       "auditor = doc.audit()\n"
       "msp = doc.modelspace()\n"
       "print(len(auditor.errors), len(msp.query('LINE')), len(msp.query('ARC')), len(msp.query('TEXT')))\n"
       "sys.exit(1 if auditor.has_errors else 0)\n");
  EXPECT_EQ(std::system((python + " " + script + " " + Path("audit.dxf") + " > " + Path("audit.txt")).c_str()), 0);
  EXPECT_EQ(Slurp(Path("audit.txt")), "0 1 1 1\n");
}

}  // namespace
