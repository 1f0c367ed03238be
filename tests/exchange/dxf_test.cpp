// DXF through the converter: export read back with dxflib's reader, import of
// a DXF written with dxflib, and damaged input.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cmath>
#include <map>
#include <random>

#include "exchange/cadimport.h"
#include "exchange_fixture.h"
#include "platform/codepage.h"

namespace {

// Counts and records what a DXF file holds.
class DxfCount : public DL_CreationAdapter {
 public:
  std::map<std::string, int> n;
  std::vector<std::string> items;
  std::string F(double v) {
    return CFixed(v, 3);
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
  gDrawingScale = 1;  // real millimetres are the sheet's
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
  // A target that cannot be written is named with the reason, once.
  EXPECT_FALSE(ExportDxf(Path("no/such/folder/out.dxf")));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die Datei \"" + Path("no/such/folder/out.dxf") +
                                                       "\" konnte nicht gespeichert werden: Der Ordner "
                                                       "existiert nicht."});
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
  // The layer "Wand" is red.
  EXPECT_NE(all.find("1 L2/1 c255 p1 s1 " + P(0, 0) + " " + P(100, 0)), std::string::npos) << all;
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
// them compactly must not change a byte of the conversion. (The file has
// since gained the colour records of the layers red and yellow; the arcs of
// the mirrored insert and the insert inside it have since turned the
// mirrored way, the texts stand one ascent higher, on their baseline, and
// the sheet is as high as the arcs reach, not their whole circles, one
// millimetre lower; the turned text of the mirrored insert has since stood
// on its mirrored baseline, its top no longer mirrored with it, which makes
// the sheet a millimetre higher again, and the block that inserts itself on
// layer "0" has since been drawn on the layer of its outer insert.)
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
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die DXF-Datei " + Path("chain.dxf") +
                                                       " fügt ihre Blöcke so oft ineinander ein, dass "
                                                       "mehr als 5000000 Elemente entstünden. Sie kann "
                                                       "nicht gelesen werden."});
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

namespace {

// The objects of the drawing as "kind colour" and, for arcs, splines and
// lines, the figures that tell them apart.
std::vector<std::string> KindsAndColours(int32_t from = 0) {
  std::vector<std::string> out;
  for (int32_t i = from + 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    int32_t colour = 0;
    GetObjectColour(i, colour);
    char b[96];
    std::snprintf(b, sizeof b, "%d %06x", int(GetObjectKind(i)), static_cast<unsigned>(colour));
    std::string s = b;
    if (GetObjectKind(i) == kKindArc) {
      const tbogendaten& a = gArcPool[gRecordIndex[static_cast<std::size_t>(i)]];
      const double sweep = std::fmod(a.EndAngle - a.StartAngle + 720.0, 360.0);
      s += " r" + CFixed(a.Radius1, 1) + "/" + CFixed(a.Radius2, 1) + " sweep " +
           CFixed(sweep == 0 ? 360.0 : sweep, 0) + " rot " + CFixed(a.Rotation, 0);
    } else if (GetObjectKind(i) == kKindSpline) {
      s +=
          " n" + std::to_string(gPolygonPool[gRecordIndex[static_cast<std::size_t>(i)]].PointCount);
    } else if (GetObjectKind(i) == kKindLine) {
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      s += std::hypot(x2 - x1, y2 - y1) == 0 ? " point" : " line";
    }
    out.push_back(s);
  }
  return out;
}

// Ellipses, points and splines arrive in the colours the file gives them:
// an own colour number, a true colour, the layer's colour, and "by block"
// inside an insert of its own colour. A file without a layer table draws
// its entities black on the white sheet.
TEST_F(DxfTest, EllipsesPointsSplinesAndColoursArrive) {
  const std::string table =
      "0~SECTION~2~TABLES~0~TABLE~2~LAYER~70~2~0~LAYER~2~0~70~0~62~7~6~CONTINUOUS~"
      "0~LAYER~2~Rot~70~0~62~1~6~CONTINUOUS~0~ENDTAB~0~ENDSEC~";
  const std::string blocks =
      "0~SECTION~2~BLOCKS~0~BLOCK~8~0~2~B~70~0~10~0~20~0~30~0~3~B~"
      "0~LINE~8~0~62~0~10~0~20~0~11~5~21~0~0~ENDBLK~8~0~0~ENDSEC~";
  const std::string entities =
      "0~SECTION~2~ENTITIES~"
      "0~ELLIPSE~8~0~10~50~20~50~30~0~11~20~21~0~31~0~40~0.5~41~0~42~6.283185307179586~"
      "0~POINT~8~0~10~10~20~10~30~0~"
      "0~SPLINE~8~0~70~8~71~3~72~8~73~4~74~0~40~0~40~0~40~0~40~0~40~1~40~1~40~1~40~1~"
      "10~0~20~0~30~0~10~10~20~20~30~0~10~20~20~0~30~0~10~30~20~20~30~0~"
      "0~LINE~8~Rot~10~0~20~0~11~9~21~9~"
      "0~LINE~8~0~62~3~10~0~20~0~11~9~21~0~"
      "0~LINE~8~0~62~1~420~8421504~10~0~20~0~11~0~21~9~";
  struct Case {
    const char* name;
    std::string dxf;
    std::vector<std::string> objects;
  } cases[] = {
      {"without a layer table",
       DxfOf(entities + "0~ENDSEC~0~EOF"),
       {"2 000000 r20.0/10.0 sweep 360 rot 0", "1 000000 point", "5 000000 n42", "1 000000 line",
        "1 00ff00 line", "1 808080 line"}},
      {"with layers and a block",
       DxfOf(table + blocks + entities + "0~INSERT~8~0~62~5~2~B~10~0~20~0~30~0~0~ENDSEC~0~EOF"),
       {"2 000000 r20.0/10.0 sweep 360 rot 0", "1 000000 point", "5 000000 n42", "1 0000ff line",
        "1 00ff00 line", "1 808080 line", "1 ff0000 line"}},
  };
  for (const Case& c : cases) {
    Spit(Path("farbe.dxf"), c.dxf);
    ClearForOpen();
    messages.Clear();
    ImportDxf(Path("farbe.dxf"), false);
    EXPECT_TRUE(messages.Texts().empty())
        << c.name << ": " << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(KindsAndColours(), c.objects) << c.name;
  }
}

// A closed polyline of two vertices with bulge 1 is a circle of two
// semicircles, through both paths.
TEST_F(DxfTest, SemicirclesOfAClosedTwoVertexPolylineKeepTheirArcs) {
  Spit(Path("kreis.dxf"),
       DxfOf("0~SECTION~2~ENTITIES~0~LWPOLYLINE~8~0~90~2~70~1~10~0~20~0~42~1~10~20~20~0~42~1~"
             "0~ENDSEC~0~EOF"));
  ClearForOpen();
  ImportDxf(Path("kreis.dxf"), false);
  std::vector<std::string> got;
  std::vector<double> starts;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || GetObjectKind(i) != kKindArc) continue;
    const tbogendaten& a = gArcPool[gRecordIndex[static_cast<std::size_t>(i)]];
    got.push_back("r" + CFixed(a.Radius1, 3) + " sweep " +
                  CFixed(std::fmod(a.EndAngle - a.StartAngle + 720.0, 360.0), 3));
    starts.push_back(std::fmod(a.StartAngle + 360.0, 360.0));
  }
  EXPECT_EQ(got, std::vector<std::string>({"r10.000 sweep 180.000", "r10.000 sweep 180.000"}));
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(std::fabs(starts[0] - starts[1]), 180.0, 1e-6);  // the two halves, not one twice
}

// Kinds the converter has no object for are named with their count once the
// drawing is read; solid hatches come in as filled areas.
TEST_F(DxfTest, WhatTheConverterLeavesOutIsNamedOnce) {
  Spit(Path("rest.dxf"), DxfOf("0~SECTION~2~ENTITIES~0~LINE~8~0~10~0~20~0~11~9~21~9~"
                               "0~HATCH~8~0~10~0~20~0~30~0~2~SOLID~70~1~71~0~91~1~92~2~72~0~73~1~"
                               "93~3~10~0~20~0~10~5~20~0~10~5~20~5~"
                               "97~0~75~0~76~1~98~0~"
                               "0~HATCH~8~0~10~0~20~0~30~0~2~SOLID~70~1~71~0~91~1~92~2~72~0~73~1~"
                               "93~3~10~0~20~0~10~5~20~0~10~5~20~5~"
                               "97~0~75~0~76~1~98~0~"
                               "0~IMAGE~8~0~10~0~20~0~30~0~11~1~21~0~31~0~12~0~22~1~32~0~13~4~23~2~"
                               "340~1A~0~ENDSEC~0~EOF"));
  ClearForOpen();
  ImportDxf(Path("rest.dxf"), false);
  EXPECT_EQ(CountKind(kKindLine), 1);
  EXPECT_EQ(CountKind(kKindPolygon), 2);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Nicht übernommen: 1 Bild."});
}

// A DXF whose pairs of group code and value are shifted by lost bytes is read
// up to the damage, through both paths, and the user is told the line.
TEST_F(DxfTest, ADamagedFileIsReadUpToTheDamageWithAMessage) {
  const std::string good = DxfOf(
      "0~SECTION~2~HEADER~9~$ACADVER~1~AC1015~9~$INSBASE~10~0~20~0~30~0~0~ENDSEC~"
      "0~SECTION~2~ENTITIES~0~LINE~8~0~10~0~20~0~11~10~21~0~0~LINE~8~0~10~0~20~5~11~10~21~5~"
      "0~LINE~8~0~10~0~20~9~11~10~21~9~0~ENDSEC~0~EOF");
  // Four bytes lost in the header (nothing can be read, the drawing stays as
  // it was), or at the second line's start point (the first line arrives).
  std::string header = good, entities = good;
  header.erase(header.find("$INSBASE") + 6, 4);
  entities.erase(entities.find(" 20\n5\n"), 4);
  struct Case {
    const char* name;
    std::string dxf;
    long line;
    int lines;
    const char* lost;  // the entity the damage falls in
  } cases[] = {{"header", header, 17, 0, ""}, {"entities", entities, 47, 1, "\nNicht übernommen: 1 Linie."}};
  for (const Case& c : cases) {
    Spit(Path("kaputt.dxf"), c.dxf);
    const std::string said = "Die DXF-Datei " + Path("kaputt.dxf") +
                             " ist beschädigt und ab Zeile " + std::to_string(c.line) +
                             " nicht lesbar. Nur der Teil davor wurde übernommen." + c.lost;
    ClearForOpen();
    messages.Clear();
    ImportDxf(Path("kaputt.dxf"), false);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{said}) << c.name;
    EXPECT_EQ(CountKind(kKindLine), c.lines) << c.name;

    ClearForOpen();
    messages.Clear();
    const bool read = ImportCadFile(Path("kaputt.dxf"));
    gImportRunning = 0;
    EXPECT_EQ(read, c.lines > 0) << c.name;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{said}) << c.name;
    EXPECT_EQ(CountKind(kKindLine), c.lines) << c.name;
  }
}

}  // namespace
