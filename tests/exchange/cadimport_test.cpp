// The CAD import: DXF files written by ezdxf, small HPGL, SVG and CGM files,
// damaged input, and the dialog "Import anpassen".
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <random>
#include <utility>

#include "annotation/modal.h"
#include "exchange/cadimport.h"
#include "exchange/dwg2007.h"
#include "exchange/importadjust.h"
#include "exchange_fixture.h"
#include "kernel/geometry.h"
#include "platform/filedialog.h"
#include "platform/numbers.h"
#include "settings/spinfield.h"

namespace {

class CadImportTest : public ExchangeTest {
 protected:
  // The dialogs show numbers with a point here, whatever the desktop's
  // separator; the German one has its own test.
  void SetUp() override {
    ExchangeTest::SetUp();
    platform::SetDecimalSeparator('.');
  }
  void TearDown() override {
    platform::SetDecimalSeparator(0);
    SetModalRunner(nullptr);
    SetCadLayoutChooser(nullptr);
    ExchangeTest::TearDown();
  }

  // Runs a python script with ezdxf that writes the named file.
  bool WriteWithEzdxf(const std::string& body, const std::string& file) {
    const std::string py = EzdxfPython();
    if (py.empty()) return false;
    Spit(Path("make.py"), "import sys, ezdxf, math\n" + body);
    return std::system((py + " " + Path("make.py") + " " + Path(file)).c_str()) == 0;
  }

  // The objects added since `from`: "kind sub-layer-name colour" and the
  // figures that matter, rounded to 0.01.
  static std::string F(double v) { return TwoDecimals(v); }
  std::vector<std::string> Objects(int32_t from) {
    std::vector<std::string> out;
    for (int32_t i = from + 1; i <= gObjectCount; ++i) {
      std::ostringstream s;
      const TObjectKind k = GetObjectKind(i);
      int32_t colour = 0;
      GetObjectColour(i, colour);
      s << gSubLayerNames[GetLayer(i)][GetSubLayer(i)] << " " << std::hex << colour << std::dec << " ";
      if (k == kKindLine) {
        double x1, y1, x2, y2;
        GetLinePoints(i, x1, y1, x2, y2);
        s << "L " << F(x1) << "," << F(y1) << " " << F(x2) << "," << F(y2);
      } else if (k == kKindArc) {
        double cx, cy, r1, r2;
        float a1, a2, rot;
        GetArcData(i, cx, cy, r1, r2, a1, a2, rot);
        s << "B " << F(cx) << "," << F(cy) << " r" << F(r1) << "/" << F(r2) << " sweep " << F(std::fmod(a2 - a1 + 720.0, 360.0) == 0 ? 360 : std::fmod(a2 - a1 + 720.0, 360.0))
          << " from " << F(std::fmod(a1 + 360.0, 360.0));
      } else if (k == kKindPolygon || k == kKindSpline) {
        uint16_t n = 0;
        PolygonToPointBuffer(i, n);
        s << (k == kKindPolygon ? "F" : "A") << n;
        for (int p = 1; p <= n; ++p) s << " " << F(gPointX[p]) << "," << F(gPointY[p]);
        if (k == kKindSpline) {
          uint8_t mode = 0;
          GetSplineMode(i, mode);
          s << " mode" << int(mode);
        }
      } else if (k == kKindFlowText) {
        double x, y;
        uint8_t count = 0;
        GetFlowTextLines(i, x, y, count);
        std::string font;
        float h, w, a;
        uint8_t al, g, d, dp, sp;
        GetFlowTextAttributes(i, font, h, w, a, al, g, d, dp, sp);
        s << "D " << gFlowTextLines[1] << " h" << F(h) << " a" << F(a);
      } else {
        s << "kind " << int(k);
      }
      out.push_back(s.str());
    }
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& item) {
    return std::find(v.begin(), v.end(), item) != v.end();
  }
  platform::ScriptedResponder answers;
};

// One entity of every kind the conversion knows, blocks inserted scaled,
// rotated and mirrored, colours by layer and by block.
TEST_F(CadImportTest, EveryEntityKindArrivesOnTheSubLayerOfItsLayer) {
  const bool written = WriteWithEzdxf(
      "doc = ezdxf.new('R2010')\n"
      "doc.header['$PDMODE'] = 3\n"
      "doc.layers.add('Mauern', color=1)\n"
      "doc.layers.add('Achsen', color=5)\n"
      "b = doc.blocks.new('B')\n"
      "b.add_line((0, 0), (10, 0), dxfattribs={'layer': '0', 'color': 0})\n"
      "b.add_lwpolyline([(0, 5, 0, 0, 1), (10, 5)], dxfattribs={'layer': '0', 'color': 0})\n"
      "m = doc.modelspace()\n"
      "m.add_line((0, 0), (100, 0), dxfattribs={'layer': 'Mauern'})\n"
      "m.add_circle((50, 50), 10, dxfattribs={'layer': 'Achsen'})\n"
      "m.add_arc((0, 100), 10, 0, 90, dxfattribs={'layer': 'Achsen'})\n"
      "m.add_ellipse((0, 200), major_axis=(20, 0), ratio=0.5, start_param=math.radians(300),"
      " end_param=math.radians(60), dxfattribs={'layer': 'Achsen'})\n"
      "m.add_lwpolyline([(0, 300, 0, 0, 1), (20, 300, 0, 0, 2), (40, 300)], dxfattribs={'layer': 'Mauern'})\n"
      "m.add_lwpolyline([(0, 320), (10, 320), (10, 330)], close=True, dxfattribs={'layer': 'Mauern'})\n"
      "m.add_spline(fit_points=[(0, 400), (10, 410), (20, 400)], dxfattribs={'layer': 'Achsen'})\n"
      "m.add_text('Hallo', dxfattribs={'layer': 'Mauern', 'height': 5, 'insert': (0, 500)})\n"
      "m.add_solid([(0, 600), (10, 600), (0, 610), (10, 610)], dxfattribs={'layer': 'Mauern', 'color': 3})\n"
      "m.add_point((0, 700), dxfattribs={'layer': 'Mauern'})\n"
      "m.add_blockref('B', (200, 0), dxfattribs={'layer': 'Achsen', 'color': 3, 'xscale': 2, 'yscale': 2})\n"
      "m.add_blockref('B', (300, 0), dxfattribs={'layer': 'Achsen', 'color': 3, 'rotation': 90})\n"
      "m.add_blockref('B', (400, 0), dxfattribs={'layer': 'Achsen', 'color': 3, 'xscale': -1})\n"
      "doc.saveas(sys.argv[1])\n",
      "plan.dxf");
  if (!written) GTEST_SKIP() << "python3-ezdxf is not installed";
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("plan.dxf")));
  EXPECT_TRUE(answers.Messages().empty()) << answers.Texts().front();
  EXPECT_EQ(gImportLayer, 2);
  EXPECT_EQ(gLayerNames[2], "plan.dxf");
  EXPECT_EQ(gImportRunning, 1);
  const auto got = Objects(before);
  const std::string red = "Mauern ff ", blue = "Achsen ff0000 ", green = "Achsen ff00 ";
  const std::vector<std::string> expected = {
      red + "L 0.00,0.00 100.00,0.00",
      blue + "B 50.00,-50.00 r10.00/10.00 sweep 360.00 from 0.00",
      blue + "B 0.00,-100.00 r10.00/10.00 sweep 90.00 from 0.00",
      // The ellipse arc from 300 to 60 degrees runs 120 degrees.
      blue + "B 0.00,-200.00 r20.00/10.00 sweep 120.00 from 300.00",
      // Bulges of half a circle and more are arcs.
      red + "B 10.00,-300.00 r10.00/10.00 sweep 180.00 from 180.00",
      red + "L 10.00,-320.00 0.00,-320.00",
      red + "L 10.00,-330.00 10.00,-320.00",
      red + "L 10.00,-330.00 0.00,-320.00",
      // The spline keeps its last point.
      blue + "A3 0.00,-400.00 10.00,-410.00 20.00,-400.00 mode1",
      "Mauern ff00 F5 0.00,-600.00 10.00,-600.00 10.00,-610.00 0.00,-610.00 0.00,-600.00",
      // Inserts: scaled by 2, turned by 90 degrees, mirrored; layer 0 and
      // colour by block take the insert's layer and colour.
      green + "L 200.00,0.00 220.00,0.00",
      green + "L 300.00,0.00 300.00,-10.00",
      green + "L 400.00,0.00 390.00,0.00",
      // The block's bulge arc lies below its chord, mirrored too.
      green + "B 210.00,-10.00 r10.00/10.00 sweep 180.00 from 180.00",
      green + "B 395.00,-5.00 r5.00/5.00 sweep 180.00 from 180.00",
  };
  for (const std::string& e : expected) EXPECT_TRUE(Has(got, e)) << e;
  // The 253 degree bulge from (20, 300) to (40, 300).
  bool bigBulge = false;
  for (const std::string& s : got) bigBulge = bigBulge || (s.find("r12.50/12.50 sweep 253.74") != std::string::npos);
  EXPECT_TRUE(bigBulge);
  // The text, and the point as an X of two lines.
  bool text = false;
  for (const std::string& s : got) text = text || s.rfind(red + "D Hallo h5.00 a0.00", 0) == 0;
  EXPECT_TRUE(text);
  int pointLines = 0;
  for (const std::string& s : got)
    if (s.rfind(red + "L -", 0) == 0) ++pointLines;
  EXPECT_EQ(pointLines, 2);
  // One sub-layer per CAD layer.
  EXPECT_EQ(gSubLayerNames[2][1], "Mauern");
  EXPECT_EQ(gSubLayerNames[2][2], "Achsen");
}

// A small drawing of every kind, with nested, scaled, turned, mirrored and
// arrayed inserts, own, by-layer and by-block colours, line types and
// line weights: what the walk hands out (its text dump with the resolved layer,
// colour, line type class and weight) and the objects made of it stay as
// they were recorded.
TEST_F(CadImportTest, AMixedDrawingArrivesAsRecorded) {
  const bool written = WriteWithEzdxf(
      "doc = ezdxf.new('R2010')\n"
      "doc.header['$PDMODE'] = 35\n"
      "doc.layers.add('Mauern', color=1, lineweight=50)\n"
      "doc.layers.add('Achsen', color=5)\n"
      "inner = doc.blocks.new('INNER', base_point=(1, 1))\n"
      "inner.add_line((0, 0), (4, 2), dxfattribs={'layer': '0', 'color': 0, 'linetype': 'BYBLOCK', 'lineweight': -2})\n"
      "inner.add_circle((2, 2), 1, dxfattribs={'layer': 'Achsen'})\n"
      "outer = doc.blocks.new('OUTER')\n"
      "outer.add_arc((0, 0), 3, 30, 250, dxfattribs={'layer': '0'})\n"
      "outer.add_lwpolyline([(0, 0, 0, 0, 0.5), (5, 0, 0, 0, -1.5), (5, 5)], close=True,"
      " dxfattribs={'layer': 'Mauern', 'color': 0})\n"
      "outer.add_blockref('INNER', (10, 0), dxfattribs={'xscale': 2, 'yscale': -1, 'rotation': 30, 'color': 4})\n"
      "outer.add_text('Innen', dxfattribs={'height': 2, 'rotation': 15, 'insert': (0, 8), 'layer': '0'})\n"
      "m = doc.modelspace()\n"
      "m.add_line((0, 0), (100, 20), dxfattribs={'layer': 'Mauern'})\n"
      "m.add_line((0, 5), (50, 5), dxfattribs={'layer': 'Achsen', 'color': 6, 'lineweight': 35,"
      " 'linetype': 'CONTINUOUS'})\n"
      "m.add_line((0, 9), (50, 9), dxfattribs={'layer': 'Achsen', 'color': 2, 'true_color': 0x123456})\n"
      "m.add_circle((50, 50), 10, dxfattribs={'layer': 'Achsen'})\n"
      "m.add_arc((0, 100), 10, 300, 45)\n"
      "m.add_arc((0, 120), 10, 0, 90, dxfattribs={'extrusion': (0, 0, -1)})\n"
      "m.add_ellipse((0, 200), major_axis=(20, 10), ratio=0.4, start_param=1, end_param=4)\n"
      "p = m.add_polyline2d([(0, 300), (10, 300), (10, 310)], dxfattribs={'layer': 'Mauern'})\n"
      "p.vertices[0].dxf.bulge = 0.3\n"
      "m.add_spline(dxfattribs={'layer': 'Achsen'}).control_points = [(0, 400), (10, 410), (20, 400), (30, 420)]\n"
      "m.add_spline(fit_points=[(0, 450), (10, 460), (20, 450)])\n"
      "m.add_leader([(0, 470), (10, 480), (20, 480)])\n"
      "m.add_text('Gr\\u00fc\\u00dfe', dxfattribs={'height': 3, 'rotation': 45, 'insert': (0, 500), 'layer': 'Achsen'})\n"
      "m.add_mtext('Mehr', dxfattribs={'char_height': 2, 'insert': (0, 520)})\n"
      "m.add_solid([(0, 600), (10, 600), (0, 610), (10, 610)], dxfattribs={'color': 3})\n"
      "m.add_3dface([(0, 650, 0), (10, 650, 0), (10, 660, 0), (0, 660, 0)])\n"
      "m.add_point((0, 700))\n"
      "h = m.add_hatch(color=2)\n"
      "h.paths.add_polyline_path([(0, 800), (10, 800), (10, 810)])\n"
      "m.add_blockref('OUTER', (200, 0), dxfattribs={'layer': 'Achsen', 'color': 3, 'rotation': 90,"
      " 'xscale': 1.5, 'yscale': 1.5})\n"
      "m.add_blockref('OUTER', (300, 0), dxfattribs={'xscale': -1, 'lineweight': 70})\n"
      "a = m.add_blockref('INNER', (400, 0), dxfattribs={'layer': 'Mauern'})\n"
      "a.dxf.column_count = 2\n"
      "a.dxf.row_count = 2\n"
      "a.dxf.column_spacing = 10\n"
      "a.dxf.row_spacing = 5\n"
      "doc.saveas(sys.argv[1])\n",
      "mixed.dxf");
  if (!written) GTEST_SKIP() << "python3-ezdxf is not installed";
  TCadImage image(TCadImage::Format::Dxf);
  image.LoadFromFile(Path("mixed.dxf"));
  std::vector<std::string> walked;
  TCadIteration it;
  image.Walk(
      [&](const TCadEntityView& v) {
        std::ostringstream s;
        s << v.layer << " " << std::hex << v.colour << std::dec << " t" << v.lineTypeClass << " w" << F(v.lineWeight)
          << CadDumpEntry(v);
        walked.push_back(s.str());
        return 0;
      },
      it);
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("mixed.dxf")));
  std::vector<std::string> made = Objects(before);
  for (std::size_t k = 0; k < made.size(); ++k)
    made[k] += " s" + std::to_string(GetLineStyle(before + 1 + static_cast<int32_t>(k))) + " p" +
               std::to_string(GetPen(before + 1 + static_cast<int32_t>(k)));
  const std::vector<std::string> expectedWalk = {
      "Mauern ff t0 w0.50 Line: \r\n   P: \r\n    X=0    Y=0\r\n   P: \r\n    X=100    Y=20\r\n",
      "Achsen ff00ff t0 w0.35 Line: \r\n   P: \r\n    X=0    Y=5\r\n   P: \r\n    X=50    Y=5\r\n",
      "Achsen 563412 t0 w0.25 Line: \r\n   P: \r\n    X=0    Y=9\r\n   P: \r\n    X=50    Y=9\r\n",
      "Achsen ff0000 t0 w0.25 Circle: \r\n   P: \r\n    X=50    Y=50\r\n    R=10\r\n",
      "0 0 t0 w0.25 Arc: \r\n   P: \r\n    X=0    Y=100\r\n    R=10    A1=300    A2=45\r\n",
      "0 0 t0 w0.25 Arc: \r\n   P: \r\n    X=0    Y=120\r\n    R=10    A1=90    A2=180\r\n",
      "0 0 t0 w0.25 Ellipse: \r\n   P: \r\n    X=0    Y=200\r\n    R=22.3606797749979    A1=57.2957795130823    A2=229.183118052329\r\n",
      "Mauern ff t0 w0.50 Polyline: \r\n   P: \r\n    X=0    Y=300\r\n    Bulge=0.3\r\n   P: \r\n    X=10    Y=300\r\n   P: \r\n    X=10    Y=310\r\n",
      "Achsen ff0000 t0 w0.25 Spline: \r\n"
      "   P: \r\n    X=0    Y=400\r\n   P: \r\n    X=1.05099974024462    Y=400.979509589219\r\n"
      "   P: \r\n    X=1.76968666169794    Y=401.571164100304\r\n   P: \r\n    X=2.50254669572683    Y=402.114054400337\r\n"
      "   P: \r\n    X=3.24939722924369    Y=402.609026976505\r\n   P: \r\n    X=4.01311355160676    Y=403.059129519577\r\n"
      "   P: \r\n    X=4.7977345663917    Y=403.46769426309\r\n   P: \r\n    X=5.60977238653852    Y=403.838722992493\r\n"
      "   P: \r\n    X=6.46098878348609    Y=404.1774932415\r\n   P: \r\n    X=7.35666242017    Y=404.485937911119\r\n"
      "   P: \r\n    X=8.30947592435325    Y=404.768812185538\r\n   P: \r\n    X=9.33623601447833    Y=405.032245153861\r\n"
      "   P: \r\n    X=10.4735731368314    Y=405.288128437573\r\n   P: \r\n    X=11.7586285051209    Y=405.551699659633\r\n"
      "   P: \r\n    X=13.1847425346664    Y=405.840027992568\r\n   P: \r\n    X=14.4531933250507    Y=406.117978857202\r\n"
      "   P: \r\n    X=15.5830209551554    Y=406.401787456497\r\n   P: \r\n    X=16.6085726187011    Y=406.702976013785\r\n"
      "   P: \r\n    X=17.5548605585545    Y=407.028385853445\r\n   P: \r\n    X=18.4404567117243    Y=407.38280766173\r\n"
      "   P: \r\n    X=19.279256201771    Y=407.770129210232\r\n   P: \r\n    X=20.0816038808305    Y=408.193780607974\r\n"
      "   P: \r\n    X=20.8551156531864    Y=408.656869116165\r\n   P: \r\n    X=21.605379644355    Y=409.162231850566\r\n"
      "   P: \r\n    X=22.3316863219025    Y=409.7086388603\r\n   P: \r\n    X=23.0417266290612    Y=410.301316243742\r\n"
      "   P: \r\n    X=23.7387527151298    Y=410.943269705896\r\n   P: \r\n    X=24.42413826859    Y=411.636272448909\r\n"
      "   P: \r\n    X=25.093515754014    Y=412.375655683678\r\n   P: \r\n    X=25.751233054411    Y=413.16563329749\r\n"
      "   P: \r\n    X=26.3989786113506    Y=414.008219166003\r\n   P: \r\n    X=27.0327241635845    Y=414.897539341333\r\n"
      "   P: \r\n    X=27.6514982931533    Y=415.830555450325\r\n   P: \r\n    X=28.2605210705668    Y=416.81387399751\r\n"
      "   P: \r\n    X=28.8529772561178    Y=417.834726012529\r\n   P: \r\n    X=29.4305581498368    Y=418.89320075822\r\n"
      "   P: \r\n    X=30    Y=420\r\n",
      "0 0 t0 w0.25 Spline: \r\n   P: \r\n    X=0    Y=450\r\n   P: \r\n    X=10    Y=460\r\n   P: \r\n    X=20    Y=450\r\n",
      "0 0 t0 w0.25 Leader: \r\n   P: \r\n    X=0    Y=470\r\n   P: \r\n    X=10    Y=480\r\n   P: \r\n    X=20    Y=480\r\n",
      "Achsen ff0000 t0 w0.25 Text: \r\n   P: \r\n    X=0    Y=500\r\n    H=3    Text=Grüße\r\n",
      "0 0 t0 w0.25 MText: \r\n   P: \r\n    X=0    Y=520\r\n    H=2    Text=Mehr\r\n",
      "0 ff00 t0 w0.25 Solid: \r\n   P: \r\n    X=0    Y=600\r\n   P: \r\n    X=10    Y=600\r\n   P: \r\n    X=0    Y=610\r\n   P: \r\n    X=10    Y=610\r\n",
      "0 0 t0 w0.25 3DFace: \r\n   P: \r\n    X=0    Y=650\r\n   P: \r\n    X=10    Y=650\r\n   P: \r\n    X=10    Y=660\r\n   P: \r\n    X=0    Y=660\r\n",
      "0 0 t0 w0.25 Point: \r\n   P: \r\n    X=0    Y=700\r\n",
      "0 ffff t0 w0.25 Hatch: \r\n",
      "Achsen ff0000 t0 w0.25 Arc: \r\n   P: \r\n    X=200    Y=0\r\n    R=4.5    A1=30    A2=250\r\n",
      "Mauern ff00 t0 w0.50 Polyline: \r\n   P: \r\n    X=200    Y=0\r\n    Bulge=0.5\r\n   P: \r\n    X=200    Y=7.5\r\n    Bulge=-1.5\r\n   P: \r\n    X=192.5    Y=7.5\r\n",
      "Achsen ffff00 t0 w0.25 Line: \r\n   P: \r\n    X=200.200961894323    Y=11.6519237886467\r\n   P: \r\n    X=196.799038105677    Y=23.5442286340599\r\n",
      "Achsen ff0000 t0 w0.25 Circle: \r\n   P: \r\n    X=199.799038105677    Y=18.3480762113533\r\n    R=3\r\n",
      "Achsen ff0000 t0 w0.25 Text: \r\n   P: \r\n    X=188    Y=7.34788079488412E-16\r\n    H=3    Text=Innen\r\n",
      "0 0 t0 w0.25 Arc: \r\n   P: \r\n    X=300    Y=0\r\n    R=3    A1=30    A2=250\r\n",
      "Mauern 0 t0 w0.50 Polyline: \r\n   P: \r\n    X=300    Y=0\r\n    Bulge=0.5\r\n   P: \r\n    X=295    Y=0\r\n    Bulge=-1.5\r\n   P: \r\n    X=295    Y=5\r\n",
      "0 ffff00 t0 w0.25 Line: \r\n   P: \r\n    X=292.232050807569    Y=-0.133974596215561\r\n   P: \r\n    X=284.303847577293    Y=2.13397459621556\r\n",
      "Achsen ff0000 t0 w0.25 Circle: \r\n   P: \r\n    X=287.767949192431    Y=0.133974596215561\r\n    R=2\r\n",
      "0 0 t0 w0.25 Text: \r\n   P: \r\n    X=300    Y=8\r\n    H=2    Text=Innen\r\n",
      "Mauern ff t0 w0.50 Line: \r\n   P: \r\n    X=399    Y=-1\r\n   P: \r\n    X=403    Y=1\r\n",
      "Achsen ff0000 t0 w0.25 Circle: \r\n   P: \r\n    X=401    Y=1\r\n    R=1\r\n",
      "Mauern ff t0 w0.50 Line: \r\n   P: \r\n    X=409    Y=-1\r\n   P: \r\n    X=413    Y=1\r\n",
      "Achsen ff0000 t0 w0.25 Circle: \r\n   P: \r\n    X=411    Y=1\r\n    R=1\r\n",
      "Mauern ff t0 w0.50 Line: \r\n   P: \r\n    X=399    Y=4\r\n   P: \r\n    X=403    Y=6\r\n",
      "Achsen ff0000 t0 w0.25 Circle: \r\n   P: \r\n    X=401    Y=6\r\n    R=1\r\n",
      "Mauern ff t0 w0.50 Line: \r\n   P: \r\n    X=409    Y=4\r\n   P: \r\n    X=413    Y=6\r\n",
      "Achsen ff0000 t0 w0.25 Circle: \r\n   P: \r\n    X=411    Y=6\r\n    R=1\r\n",
  };
  const std::vector<std::string> expectedObjects = {
      "Mauern ff L 0.00,0.00 100.00,-20.00 s1 p5",
      "Achsen ff00ff L 0.00,-5.00 50.00,-5.00 s1 p3",
      "Achsen 563412 L 0.00,-9.00 50.00,-9.00 s1 p2",
      "Achsen ff0000 B 50.00,-50.00 r10.00/10.00 sweep 360.00 from 0.00 s1 p2",
      "0 0 B 0.00,-100.00 r10.00/10.00 sweep 105.00 from 300.00 s1 p2",
      "0 0 B 0.00,-120.00 r10.00/10.00 sweep 90.00 from 90.00 s1 p2",
      "0 0 B 0.00,-200.00 r22.36/8.94 sweep 171.89 from 57.30 s1 p2",
      "Mauern ff B 5.00,-307.58 r9.08/9.08 sweep 66.80 from 236.60 s1 p5",
      "Mauern ff L 10.00,-310.00 10.00,-300.00 s1 p5",
      "Achsen ff0000 A37 0.00,-400.00 1.05,-400.98 1.77,-401.57 2.50,-402.11 3.25,-402.61 "
      "4.01,-403.06 4.80,-403.47 5.61,-403.84 6.46,-404.18 7.36,-404.49 8.31,-404.77 "
      "9.34,-405.03 10.47,-405.29 11.76,-405.55 13.18,-405.84 14.45,-406.12 15.58,-406.40 "
      "16.61,-406.70 17.55,-407.03 18.44,-407.38 19.28,-407.77 20.08,-408.19 20.86,-408.66 "
      "21.61,-409.16 22.33,-409.71 23.04,-410.30 23.74,-410.94 24.42,-411.64 25.09,-412.38 "
      "25.75,-413.17 26.40,-414.01 27.03,-414.90 27.65,-415.83 28.26,-416.81 28.85,-417.83 "
      "29.43,-418.89 30.00,-420.00 mode1 s1 p2",
      "0 0 A3 0.00,-450.00 10.00,-460.00 20.00,-450.00 mode1 s1 p2",
      "0 0 A3 0.00,-470.00 10.00,-480.00 20.00,-480.00 mode0 s1 p2",
      "Achsen ff0000 D Grüße h3.00 a45.00 s1 p1",
      "0 0 D Mehr h2.00 a0.00 s1 p1",
      "0 ff00 F5 0.00,-600.00 10.00,-600.00 10.00,-610.00 0.00,-610.00 0.00,-600.00 s-1 p2",
      "0 0 F5 0.00,-650.00 10.00,-650.00 10.00,-660.00 0.00,-660.00 0.00,-650.00 s-1 p2",
      // The hatch reaches up to 810: the marks of the point grow with the drawing.
      "0 0 L -2.04,-702.04 2.04,-697.96 s1 p2",
      "0 0 L -2.04,-697.96 2.04,-702.04 s1 p2",
      "0 0 B 0.00,-700.00 r1.36/1.36 sweep 360.00 from 0.00 s1 p2",
      "0 ffff F4 0.00,-800.00 10.00,-800.00 10.00,-810.00 0.00,-800.00 s-1 p2",
      "Achsen ff0000 B 200.00,0.00 r4.50/4.50 sweep 220.00 from 120.00 s1 p2",
      "Mauern ff00 B 197.19,-3.75 r4.69/4.69 sweep 106.26 from 306.87 s1 p5",
      "Mauern ff00 B 196.25,-5.94 r4.06/4.06 sweep 225.24 from 157.38 s1 p5",
      "Mauern ff00 L 192.50,-7.50 200.00,0.00 s1 p5",
      "Achsen ffff00 L 200.20,-11.65 196.80,-23.54 s1 p2",
      // INNER is inserted twice as wide as high: its circle is an ellipse.
      "Achsen ff0000 B 199.80,-18.35 r3.00/1.50 sweep 360.00 from 0.00 s1 p2",
      "Achsen ff0000 D Innen h3.00 a105.00 s1 p1",
      "0 0 B 300.00,0.00 r3.00/3.00 sweep 220.00 from 290.00 s1 p2",
      "Mauern 0 B 297.50,-1.87 r3.12/3.12 sweep 106.26 from 216.87 s1 p5",
      "Mauern 0 B 296.04,-2.50 r2.71/2.71 sweep 225.24 from 247.38 s1 p5",
      "Mauern 0 L 295.00,-5.00 300.00,0.00 s1 p5",
      "0 ffff00 L 292.23,0.13 284.30,-2.13 s1 p2",
      "Achsen ff0000 B 287.77,-0.13 r2.00/1.00 sweep 360.00 from 0.00 s1 p2",
      // Mirrored, the text stands readable at its mirrored place.
      "0 0 D Innen h2.00 a15.00 s1 p1",
      "Mauern ff L 399.00,1.00 403.00,-1.00 s1 p5",
      "Achsen ff0000 B 401.00,-1.00 r1.00/1.00 sweep 360.00 from 0.00 s1 p2",
      "Mauern ff L 409.00,1.00 413.00,-1.00 s1 p5",
      "Achsen ff0000 B 411.00,-1.00 r1.00/1.00 sweep 360.00 from 0.00 s1 p2",
      "Mauern ff L 399.00,-4.00 403.00,-6.00 s1 p5",
      "Achsen ff0000 B 401.00,-6.00 r1.00/1.00 sweep 360.00 from 0.00 s1 p2",
      "Mauern ff L 409.00,-4.00 413.00,-6.00 s1 p5",
      "Achsen ff0000 B 411.00,-6.00 r1.00/1.00 sweep 360.00 from 0.00 s1 p2",
  };
  EXPECT_EQ(walked, expectedWalk);
  EXPECT_EQ(made, expectedObjects);
}

// The entity model's own containers: points kept in the entity or on the
// heap, through growth, copies, moves and assignments of every size; names
// kept once; an entity's copy owns its own detail record.
// Each line type keeps its own dashes, wherever its entry stands in the
// table: a solid line stays solid, a long dash with short gaps is class 1,
// a dotted one class 2.
TEST_F(CadImportTest, LineTypesKeepTheirOwnDashes) {
  const bool written = WriteWithEzdxf(
      "doc = ezdxf.new('R2010')\n"
      "doc.linetypes.add('LANG', [1.1, 1.0, -0.1])\n"
      "doc.linetypes.add('PUNKT', [0.2, 0.0, -0.2])\n"
      "m = doc.modelspace()\n"
      "m.add_line((0, 0), (10, 0), dxfattribs={'linetype': 'CONTINUOUS'})\n"
      "m.add_line((0, 1), (10, 1), dxfattribs={'linetype': 'LANG'})\n"
      "m.add_line((0, 2), (10, 2), dxfattribs={'linetype': 'PUNKT'})\n"
      "doc.saveas(sys.argv[1])\n",
      "linetypes.dxf");
  if (!written) GTEST_SKIP() << "python3-ezdxf is not installed";
  TCadImage image(TCadImage::Format::Dxf);
  image.LoadFromFile(Path("linetypes.dxf"));
  std::vector<int> classes;
  TCadIteration it;
  image.Walk(
      [&](const TCadEntityView& v) {
        classes.push_back(v.lineTypeClass);
        return 0;
      },
      it);
  EXPECT_EQ(classes, (std::vector<int>{0, 1, 2}));
}

TEST(CadModelTest, PointsNamesAndDetailsSurviveCopiesMovesAndGrowth) {
  auto filled = [](std::size_t n, double base) {
    TCadPoints p;
    for (std::size_t k = 0; k < n; ++k) p.push_back({base + k, -1.0 * k, 0.5 * k});
    return p;
  };
  auto holds = [](const TCadPoints& p, std::size_t n, double base) {
    if (p.size() != n) return false;
    for (std::size_t k = 0; k < n; ++k)
      if (p[k].x != base + k || p[k].y != -1.0 * k || p[k].z != 0.5 * k) return false;
    return true;
  };
  for (const std::size_t n : {0u, 1u, 2u, 3u, 5u, 40u}) {
    TCadPoints a = filled(n, 10);
    EXPECT_TRUE(holds(a, n, 10)) << n;
    TCadPoints copy(a);
    TCadPoints moved(std::move(a));
    EXPECT_TRUE(holds(copy, n, 10)) << n;
    EXPECT_TRUE(holds(moved, n, 10)) << n;
    EXPECT_TRUE(a.empty()) << n;  // NOLINT(bugprone-use-after-move): a moved-from list is empty and usable
    a.push_back({1, 2, 3});
    EXPECT_EQ(a.back().z, 3) << n;
    for (const std::size_t m : {0u, 2u, 7u}) {
      TCadPoints target = filled(m, 50);
      target = copy;
      EXPECT_TRUE(holds(target, n, 10)) << n << " onto " << m;
      TCadPoints other = filled(m, 50);
      other = std::move(target);
      EXPECT_TRUE(holds(other, n, 10)) << n << " moved onto " << m;
    }
    copy = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[2].x, 3);
    copy.clear();
    copy.push_back({4, 4, 4});
    EXPECT_EQ(copy.front().y, 4);
  }

  const TCadName a("Mauern"), b(std::string("Mau") + "ern"), none("");
  EXPECT_TRUE(a == b);
  EXPECT_EQ(&a.str(), &b.str());
  EXPECT_TRUE(none == TCadName());
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(a == TCadName("Achsen"));

  TCadEntity e;
  EXPECT_EQ(std::as_const(e).Detail().ratio, 1);  // the defaults, without a record
  e.kind = kCadText;
  e.Detail().text = "Plan";
  e.Detail().vertices = {{1, 2, 0, 0.5}};
  TCadEntity copy = e;
  copy.Detail().text = "Schnitt";
  copy.Detail().vertices[0].bulge = -1;
  EXPECT_EQ(e.Detail().text, "Plan");
  EXPECT_EQ(e.Detail().vertices[0].bulge, 0.5);
  TCadEntity assigned;
  assigned = copy;
  EXPECT_EQ(assigned.Detail().text, "Schnitt");
}

TEST_F(CadImportTest, ABlockThatInsertsItselfIsRefusedAndTheRestArrives) {
  const bool written = WriteWithEzdxf(
      "doc = ezdxf.new('R2010')\n"
      "a = doc.blocks.new('A')\n"
      "a.add_line((0, 0), (1, 0))\n"
      "a.add_blockref('A', (1, 1))\n"
      "c = doc.blocks.new('C')\n"
      "c.add_blockref('D', (0, 0))\n"
      "d = doc.blocks.new('D')\n"
      "d.add_line((0, 0), (0, 1))\n"
      "d.add_blockref('C', (2, 0))\n"
      "m = doc.modelspace()\n"
      "m.add_line((0, 0), (5, 5))\n"
      "m.add_blockref('A', (10, 0))\n"
      "m.add_blockref('C', (20, 0))\n"
      "doc.saveas(sys.argv[1])\n",
      "self.dxf");
  if (!written) GTEST_SKIP() << "python3-ezdxf is not installed";
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("self.dxf")));
  // The model's line and one level of each block; the self-insertions stop.
  EXPECT_EQ(gObjectCount - before, 3);
  ASSERT_EQ(answers.Messages().size(), 1u);
  EXPECT_NE(answers.Texts()[0].find("sich selbst"), std::string::npos);
}

TEST_F(CadImportTest, SeveralLayoutsAskOnceAndOnlyTheChosenOneArrives) {
  const bool written = WriteWithEzdxf(
      "doc = ezdxf.new('R2010')\n"
      "doc.modelspace().add_line((0, 0), (1, 0))\n"
      "doc.layout('Layout1').add_line((0, 0), (0, 7))\n"
      "doc.saveas(sys.argv[1])\n",
      "two.dxf");
  if (!written) GTEST_SKIP() << "python3-ezdxf is not installed";
  int asked = 0;
  SetCadLayoutChooser([&](const std::vector<std::string>& names) {
    ++asked;
    EXPECT_EQ(names.size(), 2u);
    return 1;
  });
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("two.dxf")));
  EXPECT_EQ(asked, 1);
  const auto got = Objects(before);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "0 0 L 0.00,0.00 0.00,-7.00");
}

// "Open CAD..." and "Save as text..." of the dialog "DWG/DXF-Importieren":
// hidden below its client area, first in the tab order; the import hands
// its drawing to the dialog, "Save as text..." converts it once more onto a
// new layer and writes the dump of every entity.
TEST_F(CadImportTest, SaveAsTextConvertsTheDrawingAgainAndWritesItsDump) {
  const bool written = WriteWithEzdxf(
      "doc = ezdxf.new('R2010')\n"
      "b = doc.blocks.new('B')\n"
      "b.add_line((0, 0), (10, 0))\n"
      "m = doc.modelspace()\n"
      "m.add_line((0, 0), (100, 0))\n"
      "m.add_circle((50, 50), 10)\n"
      "m.add_lwpolyline([(0, 300, 0, 0, 1), (20, 300)])\n"
      "m.add_text('Hallo', dxfattribs={'height': 5, 'insert': (0, 500)})\n"
      "m.add_blockref('B', (200, 0), dxfattribs={'xscale': 2, 'yscale': 2})\n"
      "doc.saveas(sys.argv[1])\n",
      "plan.dxf");
  if (!written) GTEST_SKIP() << "python3-ezdxf is not installed";
  TDWG2007Dialog dialog;
  DWG2007Dialog = &dialog;
  // Hidden below the visible client area, reached first with the Tab key.
  EXPECT_GE(dialog.Button1->y(), dialog.height());
  EXPECT_GE(dialog.btnSaveAsTxt->y(), dialog.height());
  EXPECT_EQ(dialog.Button1->nextInFocusChain(), dialog.btnSaveAsTxt);
  EXPECT_FALSE(dialog.btnSaveAsTxt->isEnabled());

  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("plan.dxf")));
  gImportRunning = 0;
  ASSERT_NE(dialog.Image(), nullptr);
  EXPECT_TRUE(dialog.btnSaveAsTxt->isEnabled());
  EXPECT_EQ(dialog.cbLayouts->count(), 1);
  const int importLayer = gImportLayer;
  const int32_t imported = gObjectCount;

  std::vector<platform::FileDialogRequest> asked;
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    asked.push_back(r);
    chosen = Path("dump");
    return true;
  });
  // A clip frame left by some other import does not cut this drawing.
  gCadClip = {5000, 5000, 5001, 5001};
  const int8_t step = gCurrentUndoStep;
  dialog.btnSaveAsTxt->click();
  platform::SetFileDialogResponder(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(asked[0].filter, "Text file|*.txt");
  EXPECT_EQ(gImportRunning, 0);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  // The same objects once more, on a second layer named after the file.
  EXPECT_NE(gImportLayer, importLayer);
  EXPECT_EQ(gLayerNames[gImportLayer], "plan.dxf");
  EXPECT_EQ(gObjectCount - imported, imported - before);

  const std::string expected =
      " Line: \r\n   P: \r\n    X=0    Y=0\r\n   P: \r\n    X=100    Y=0\r\n\r\n"
      " Circle: \r\n   P: \r\n    X=50    Y=50\r\n    R=10\r\n\r\n"
      " Polyline: \r\n   P: \r\n    X=0    Y=300\r\n    Bulge=1\r\n   P: \r\n    X=20    Y=300\r\n\r\n"
      " Text: \r\n   P: \r\n    X=0    Y=500\r\n    H=5    Text=Hallo\r\n\r\n"
      " Line: \r\n   P: \r\n    X=200    Y=0\r\n   P: \r\n    X=220    Y=0\r\n\r\n";
  EXPECT_EQ(Slurp(Path("dump.txt")), expected);

  // "Open CAD..." reads another drawing into the dialog; its file names the next layer.
  Spit(Path("plot.plt"), "IN;SP1;PU0,0;PD400,0;");
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    chosen = r.save ? Path("plot.txt") : Path("plot.plt");
    return true;
  });
  dialog.Button1->click();
  dialog.btnSaveAsTxt->click();
  platform::SetFileDialogResponder(nullptr);
  EXPECT_EQ(dialog.OpenFileName, Path("plot.plt"));
  EXPECT_EQ(gLayerNames[gImportLayer], "plot.plt");
  EXPECT_NE(Slurp(Path("plot.txt")).find(" LWPolyline: \r\n"), std::string::npos);
  DWG2007Dialog = nullptr;
}

// A flat polyline's entry lists its parts of two and more points, numbered
// from 0, with "¹" written as byte B9; it makes no object.
TEST_F(CadImportTest, AFlatPolylineDumpsItsPartsAndMakesNoObject) {
  TCadEntity flat;
  flat.kind = kCadFlatPolyline;
  flat.Detail().parts = {{{0, 0, 0}, {1, 0, 0}, {1, 1.5, 0}}, {{2, 2, 0}}, {{3, 3, 0}, {4, 4, 0}}};
  TCadIteration it;
  const TCadEntityView view{flat, it, "", 0, 0, 0.25};
  const std::string entry = CadDumpEntry(view);
  EXPECT_EQ(entry,
            " 2D Points: \r\n"
            "   SubEntity \u00b9 0 - polyline\r\n"
            "   P: \r\n    X=0    Y=0\r\n   P: \r\n    X=1    Y=0\r\n   P: \r\n    X=1    Y=1.5\r\n"
            "   SubEntity \u00b9 2 - single line\r\n"
            "   P: \r\n    X=3    Y=3\r\n   P: \r\n    X=4    Y=4\r\n");
  ASSERT_TRUE(WriteCadTextDump({entry}, Path("flat.txt")));
  const std::string bytes = Slurp(Path("flat.txt"));
  EXPECT_NE(bytes.find("SubEntity \xB9 0"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const int32_t before = gObjectCount;
  EXPECT_EQ(ConvertCadEntity(view, 0), 0);
  EXPECT_EQ(gObjectCount, before);
}

// Conversion rules on hand-made entities: point display modes, the z
// switch, solids, splines, the clip rectangle.
TEST_F(CadImportTest, ConversionRules) {
  gImportLayer = 1;
  gCadClip = {-1000, -1000, 1000, 1000};
  gCadPointSizeBase = 30;  // marks of 3
  TCadIteration it;
  auto convert = [&](const TCadEntity& e, int pdmode = 0) {
    const int32_t from = gObjectCount;
    ConvertCadEntity({e, it, "L", 0, 0, 0.25}, pdmode);
    return Objects(from);
  };
  TCadEntity point;
  point.kind = kCadPoint;
  point.points = {{10, 10, 0}};
  struct Case {
    int mode;
    std::size_t objects;
  } modes[] = {{0, 1}, {1, 0}, {3, 2}, {33, 1}, {34, 3}, {64 + 1, 4}};
  for (const Case& c : modes) EXPECT_EQ(convert(point, c.mode).size(), c.objects) << c.mode;

  TCadEntity line;
  line.kind = kCadLine;
  line.points = {{0, 0, 0}, {10, 0, 5}};
  // A line in space arrives as it projects onto the drawing; with the z
  // switch on it keeps its z values.
  EXPECT_EQ(convert(line), std::vector<std::string>{"L 0 L 0.00,0.00 10.00,0.00"});
  gCadKeepZ = 1;
  EXPECT_EQ(convert(line).size(), 1u);
  gCadKeepZ = 0;

  TCadEntity solid;
  solid.kind = kCadSolid;
  // Corners in outline order make a bow tie in the solid's own order.
  solid.points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  EXPECT_EQ(convert(solid), std::vector<std::string>{"L 0 F5 0.00,0.00 10.00,0.00 10.00,-10.00 0.00,-10.00 0.00,0.00"});
  // Lifted off the drawing plane a solid is still filled in its plane; a 3D
  // face becomes its four edges.
  solid.points[2].z = 1;
  EXPECT_EQ(convert(solid), std::vector<std::string>{"L 0 F5 0.00,0.00 10.00,0.00 10.00,-10.00 0.00,-10.00 0.00,0.00"});
  TCadEntity face = solid;
  face.kind = kCad3dFace;
  EXPECT_EQ(convert(face).size(), 4u);

  TCadEntity spline;
  spline.kind = kCadSpline;
  spline.points = {{0, 0, 0}, {5, 5, 0}};
  // A spline of two points is the straight line between them.
  EXPECT_EQ(convert(spline), std::vector<std::string>{"L 0 L 0.00,0.00 5.00,-5.00"});

  // Outside the clip rectangle nothing is made, unless the clip is ignored.
  TCadEntity far = line;
  far.points = {{5000, 0, 0}, {5001, 0, 0}};
  EXPECT_TRUE(convert(far).empty());
  gCadIgnoreClip = 1;
  EXPECT_EQ(convert(far).size(), 1u);
  gCadIgnoreClip = 0;

  // The closing segment of a closed polyline is made without the clip test.
  TCadEntity poly;
  poly.kind = kCadLwPolyline;
  poly.flags = 1;
  poly.Detail().vertices = {{0, 0, 0, 0}, {900, 0, 0, 0}, {5000, 0, 0, 0}};
  EXPECT_EQ(convert(poly).size(), 2u);

  // A text of absurd height is damage and makes nothing.
  TCadEntity text;
  text.kind = kCadText;
  text.points = {{0, 0, 0}};
  text.Detail().text = "x";
  text.Detail().height = 1e12;
  EXPECT_TRUE(convert(text).empty());
  text.Detail().height = 5;
  EXPECT_EQ(convert(text).size(), 1u);

  // After the conversion the attributes are those of the last entity.
  EXPECT_EQ(gCurrentLineStyle, 1);
}

TEST_F(CadImportTest, HpglSvgAndCgmArriveWithLinesArcsAndTexts) {
  Spit(Path("plot.plt"), "IN;SP1;PU0,0;PD400,0,400,400;PU;PA800,0;CI200;PU0,800;PD;AA0,0,90;PU40,40;SI0.5,0.5;LBPlan\x03;");
  Spit(Path("bild.svg"),
       "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm' viewBox='0 0 100 100'>"
       "<g id='Rahmen' stroke='#ff0000' fill='none'><line x1='0' y1='0' x2='10' y2='0'/>"
       "<path d='M 0 20 A 10 10 0 0 1 20 20'/></g>"
       "<circle cx='50' cy='50' r='5' fill='none'/><text x='5' y='90' font-size='4'>Titel</text></svg>");
  Spit(Path("clear.cgm"),
       "BEGMF 'x'; BEGPIC 'p'; BEGPICBODY; LINE (0,0) (10,0) (10,10); CIRCLE (50,50) 5;"
       " ARC3PT (0,0) (10,10) (20,0); CHARHEIGHT 3; TEXT (1,2) final 'Notiz'; ENDPIC; ENDMF;");
  // The same as a binary metafile: BEGIN METAFILE, a polyline, a circle, a text, END.
  std::string cgm;
  auto word = [&](unsigned w) { cgm += static_cast<char>(w >> 8), cgm += static_cast<char>(w & 0xFF); };
  auto head = [&](int cls, int id, int len) { word((cls << 12) | (id << 5) | len); };
  head(0, 1, 0);
  head(4, 1, 8), word(0), word(0), word(10), word(0);
  head(4, 12, 6), word(50), word(50), word(5);
  head(4, 4, 12), word(1), word(2), word(1), cgm += '\5', cgm += "Notiz";
  head(0, 2, 0);
  Spit(Path("bin.cgm"), cgm);

  struct Case {
    const char* file;
    std::vector<std::string> expected;
  } cases[] = {
      {"plot.plt",
       {"Stift 1 0 L 10.00,0.00 0.00,0.00", "Stift 1 0 L 10.00,-10.00 10.00,0.00",
        "Stift 1 0 B 20.00,0.00 r5.00/5.00 sweep 360.00 from 0.00",
        "Stift 1 0 B 0.00,0.00 r20.00/20.00 sweep 90.00 from 90.00"}},
      {"bild.svg",
       {"Rahmen ff L 0.00,0.00 10.00,0.00", "Rahmen ff B 10.00,20.00 r10.00/10.00 sweep 180.00 from 0.00",
        "0 0 B 50.00,50.00 r5.00/5.00 sweep 360.00 from 0.00"}},
      {"clear.cgm",
       {"0 0 L 10.00,0.00 0.00,0.00", "0 0 L 10.00,-10.00 10.00,0.00", "0 0 B 50.00,-50.00 r5.00/5.00 sweep 360.00 from 0.00",
        "0 0 B 10.00,0.00 r10.00/10.00 sweep 180.00 from 0.00"}},
      {"bin.cgm", {"0 0 L 10.00,0.00 0.00,0.00", "0 0 B 50.00,-50.00 r5.00/5.00 sweep 360.00 from 0.00"}},
  };
  const char* texts[] = {"Plan", "Titel", "Notiz", "Notiz"};
  int k = 0;
  for (const Case& c : cases) {
    answers.Clear();
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportCadFile(Path(c.file))) << c.file;
    EXPECT_TRUE(answers.Messages().empty()) << c.file << ": " << answers.Texts().front();
    const auto got = Objects(before);
    for (const std::string& e : c.expected) EXPECT_TRUE(Has(got, e)) << c.file << ": " << e;
    bool text = false;
    for (const std::string& s : got) text = text || s.find(std::string("D ") + texts[k]) != std::string::npos;
    EXPECT_TRUE(text) << c.file;
    ++k;
  }
}

// Damaged files of every format: a message (or a partial import with one),
// never a crash or a hang, and nothing left behind when nothing was read.
TEST_F(CadImportTest, DamagedFilesGiveAMessage) {
  std::mt19937 rng(5);
  std::string random(4000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  std::string deep = "<svg xmlns='http://www.w3.org/2000/svg'>";
  for (int k = 0; k < 2000; ++k) deep += "<g>";
  const std::string hugeCount =
      "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2000000000\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string hugeSpline =
      "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n73\n999999999\n74\n999999999\n0\nENDSEC\n0\nEOF\n";
  std::string cgmHuge;
  cgmHuge += '\0', cgmHuge += '\x20';
  cgmHuge += '\x40', cgmHuge += '\x3F', cgmHuge += '\x7F', cgmHuge += '\xFF';  // long polyline, cut off
  struct Case {
    const char* file;
    std::string data;
  } cases[] = {
      {"a.dxf", random}, {"b.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1"}, {"c.dxf", hugeCount},
      {"d.dxf", hugeSpline}, {"e.dxf", ""}, {"a.plt", random}, {"b.plt", ""}, {"a.svg", random},
      {"b.svg", "<svg xmlns='http://www.w3.org/2000/svg'><line x1='0' y1='0' x2='5' y2='5'/><g"},
      {"c.svg", deep}, {"a.cgm", random}, {"b.cgm", cgmHuge}, {"c.cgm", "BEGMF; LINE (0,0) (1,1"},
      {"a.dwg", "AC1027 whatever"},
  };
  for (const Case& c : cases) {
    answers.Clear();
    Spit(Path(c.file), c.data);
    const int32_t before = gObjectCount;
    const bool read = ImportCadFile(Path(c.file));
    EXPECT_EQ(answers.Messages().size(), 1u) << c.file;
    if (!read) {
      EXPECT_EQ(gObjectCount, before) << c.file;
    }
    gImportRunning = 0;
  }
}

TEST_F(CadImportTest, PreviewOfTheAdjustment) {
  TImportPreview p;
  // An A4 sheet in a box 265 high: 255 pixels for 297 mm.
  ASSERT_TRUE(ComputeImportPreview(100, 50, 1, 297, 210, 265, p));
  const double k = 255.0 / 297.0;
  EXPECT_EQ(p.sheet, QRect(QPoint(5, 5), QPoint(static_cast<int>(std::lround(297 * k + 5)), static_cast<int>(std::lround(210 * k)) + 5)));
  EXPECT_EQ(p.import.bottomLeft(), QPoint(5, p.sheet.bottom()));
  EXPECT_EQ(p.import.right(), static_cast<int>(std::lround(100 * k + 5)));
  // A tiny import is still drawn five pixels wide.
  ASSERT_TRUE(ComputeImportPreview(0.1, 0.1, 1, 297, 210, 265, p));
  EXPECT_EQ(p.import.right() - p.import.left(), 5);
  // A huge factor makes the import the measure.
  ASSERT_TRUE(ComputeImportPreview(100, 50, 10, 297, 210, 265, p));
  EXPECT_EQ(p.import.right(), 260);
}

TEST_F(CadImportTest, AdjustmentShowsTheSizesAndScalesAndPlacesTheImport) {
  Spit(Path("plot.plt"), "IN;SP1;PU0,0;PD4000,0,4000,2000;");  // 100 x 50 mm
  struct Case {
    int button;      // 0..6 the fixed factors, -1 Cancel
    double factor;   // expected size factor
  } cases[] = {{5, 100.0}, {3, 1.0}, {-1, 1.0}};
  for (const Case& c : cases) {
    std::string sheetWidth, realWidth;
    SetModalRunner([&](QDialog& d) {
      auto& form = static_cast<Timportformat&>(d);
      if (c.button < 0) {
        form.Cancel_Btn->click();
        return static_cast<int>(QDialog::Rejected);
      }
      form.RadioButtons[c.button]->click();
      sheetWidth = form.Edit3->text().toStdString();
      realWidth = form.RealWidth->text().toStdString();
      form.BitBtn1->click();
      return static_cast<int>(QDialog::Accepted);
    });
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportCad(Path("plot.plt")));
    if (c.button >= 0) {
      // 100 mm in metres (unit factor 0.001), times the factor, times the scale 1:100.
      EXPECT_EQ(sheetWidth, CFixed(0.1 * c.factor, 3));
      EXPECT_EQ(realWidth, CFixed(0.1 * c.factor * 100, 3));
    }
    // The import's lower-left corner lies on the sheet's, scaled by the factor.
    double minX = 1e300, maxX = -1e300, maxY = -1e300;
    for (int32_t i = before + 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindLine) continue;
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      minX = std::min({minX, x1, x2}), maxX = std::max({maxX, x1, x2}), maxY = std::max({maxY, y1, y2});
    }
    EXPECT_NEAR(minX, gSheetLeft, 1e-6);
    EXPECT_NEAR(maxY, gSheetTop + gSheetHeight, 1e-6);
    EXPECT_NEAR(maxX - minX, 100 * c.factor, 1e-6);
  }
}

// A drawing that names its unit comes in true to size at the drawing's
// scale (1:100): a 10 m wide plan drawn in metres is 100 mm wide on the
// sheet, not 10; one drawn in millimetres 400 mm, not 40 m. Made with ezdxf
// (tests/exchange/data/make_insunits.py); a plot without unit keeps 1.
TEST_F(CadImportTest, AdjustmentProposesTheFactorOfTheFilesUnit) {
  Spit(Path("plot.plt"), "IN;SP1;PU0,0;PD4000,0,4000,2000;");  // 100 x 50 mm, no unit
  gDrawingScale = 100;
  struct Case {
    std::string file;
    int button;          // the button checked, 7 "Eigener"
    std::string factor;  // the proposed factor as the field shows it
    std::string realWidth;
    double sheetWidth;   // mm
  } cases[] = {{KELVORA_SOURCE_DIR "/tests/exchange/data/insunits_m.dxf", 4, "10", "10.000", 100},
               {KELVORA_SOURCE_DIR "/tests/exchange/data/insunits_mm.dxf", 1, "0.01", "40.000", 400},
               {KELVORA_SOURCE_DIR "/tests/exchange/data/insunits_in.dxf", 7, "0.254", "2.540", 25.4},
               {Path("plot.plt"), 3, "1", "10.000", 100}};
  for (const Case& c : cases) {
    int checked = -1;
    std::string factor, realWidth;
    SetModalRunner([&](QDialog& d) {
      auto& form = static_cast<Timportformat&>(d);
      for (int k = 0; k < 8; ++k)
        if (form.RadioButtons[k]->isChecked()) checked = k;
      factor = QString::number(form.edit2->Value(), 'g', 6).toStdString();
      realWidth = form.RealWidth->text().toStdString();
      form.BitBtn1->click();
      return static_cast<int>(QDialog::Accepted);
    });
    if (c.button == 3) {
      // Without a unit the buttons stay as they were: start from "1".
      Timportformat form;
      form.RadioButtons[3]->click();
    }
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportCad(c.file)) << c.file;
    EXPECT_EQ(checked, c.button) << c.file;
    EXPECT_EQ(factor, c.factor) << c.file;
    EXPECT_EQ(realWidth, c.realWidth) << c.file;
    double minX = 1e300, maxX = -1e300;
    for (int32_t i = before + 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindLine) continue;
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      minX = std::min({minX, x1, x2}), maxX = std::max({maxX, x1, x2});
    }
    EXPECT_NEAR(maxX - minX, c.sheetWidth, 1e-3) << c.file;
    gLayerScale[gCurrentLayer] = 0;
  }
}

// On a German desktop the factor and the sizes of "Import anpassen" show
// one separator, the system's, whatever the C library's locale.
TEST_F(CadImportTest, AdjustmentShowsEveryNumberWithTheSystemsSeparator) {
  platform::SetDecimalSeparator(',');
  gSelectionMinX = gSelectionMinY = 0;
  gSelectionMaxX = 11807;
  gSelectionMaxY = 11391;
  gUnitFactor = 0.001;
  gUnitName = "m";
  gDrawingScale = 100;
  for (const char* name : kTestCLocales) {
    ScopedCLocale locale(name);
    if (name != std::string("C") && !GermanCLocaleReady(locale)) continue;
    Timportformat form;
    form.FormShow(1);  // a drawing unit of 1 mm at 1:100: the factor 0.01
    EXPECT_EQ(form.edit2->text().toStdString(), "0,0100") << name;
    EXPECT_EQ(form.Edit3->text().toStdString(), "0,118") << name;
    EXPECT_EQ(form.RealWidth->text().toStdString(), "11,807") << name;
    EXPECT_EQ(form.RealHeight->text().toStdString(), "11,391") << name;
  }
  gUnitFactor = 1;
  gDrawingScale = 1;
}

// Every caption of "Import anpassen" is whole in the window's fixed size:
// each label and button gets the room its text asks for, inside the window.
TEST_F(CadImportTest, AdjustmentCaptionsAreWhole) {
  gUnitName = "mm";
  Timportformat form;
  form.FormShow();
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.size(), QSize(495, 416));
  int captions = 0;
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    const QRect inForm(w->mapTo(&form, QPoint(0, 0)), w->size());
    const QString text = qobject_cast<QLabel*>(w)            ? qobject_cast<QLabel*>(w)->text()
                         : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                         : qobject_cast<QGroupBox*>(w)       ? qobject_cast<QGroupBox*>(w)->title()
                                                             : w->objectName();
    EXPECT_TRUE(form.rect().contains(inForm)) << text.toStdString();
    if (text.isEmpty() || (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
                           !qobject_cast<QGroupBox*>(w)))
      continue;
    ++captions;
    const QSize wanted = qobject_cast<QGroupBox*>(w) ? w->minimumSizeHint() : w->sizeHint();
    EXPECT_GE(w->width(), wanted.width()) << text.toStdString();
    EXPECT_GE(w->height(), wanted.height()) << text.toStdString();
  }
  EXPECT_GE(captions, 8 + 3 + 9);  // the factors, the buttons, the labels
}

TEST_F(CadImportTest, ReopenedAdjustmentKeepsTheButtonButStartsAtFactorOne) {
  {
    Timportformat form;
    form.FormShow();
    form.RadioButtons[5]->click();
    EXPECT_EQ(form.edit2->Value(), 100.0f);
    EXPECT_TRUE(form.edit2->isReadOnly());
  }
  Timportformat again;
  again.FormShow();
  EXPECT_TRUE(again.RadioButtons[5]->isChecked());
  EXPECT_EQ(again.edit2->Value(), 1.0f);
  again.RadioButtons[7]->click();
  EXPECT_FALSE(again.edit2->isReadOnly());
  again.RadioButtons[3]->click();
}

}  // namespace

namespace {

// A title block as other programs write it: a paragraph text in pieces with
// font, underline and line-break codes, a solid hatch on a polyline
// boundary, a pattern hatch of lines and an arc around an island, a
// dimension drawn by its block and an image whose picture lies beside the
// drawing while the file names it by the path of another machine.
std::string TitleBlockDxf(const std::string& extra = "") {
  return DxfOf(
      "0~SECTION~2~HEADER~9~$ACADVER~1~AC1015~0~ENDSEC~"
      "0~SECTION~2~TABLES~0~TABLE~2~LAYER~70~1~0~LAYER~2~0~70~0~62~7~6~CONTINUOUS~0~ENDTAB~0~"
      "ENDSEC~"
      "0~SECTION~2~BLOCKS~"
      "0~BLOCK~8~0~2~*D1~70~1~10~0~20~0~30~0~3~*D1~1~~"
      "0~LINE~8~0~10~0~20~-10~11~100~21~-10~0~TEXT~8~0~10~45~20~-8~40~3.5~1~100~"
      "0~ENDBLK~8~0~0~ENDSEC~"
      "0~SECTION~2~ENTITIES~"
      "0~MTEXT~8~0~10~10~20~200~30~0~40~5~41~80~71~1~72~1~3~{\\fArial|b1|i0;Titel}\\P~1~Zeile "
      "\\Lzwei\\l~"
      "0~HATCH~8~0~10~0~20~0~30~0~210~0~220~0~230~1~2~SOLID~70~1~71~0~91~1~"
      "92~2~72~0~73~1~93~4~10~0~20~0~10~50~20~0~10~50~20~30~10~0~20~30~97~0~75~0~76~1~98~0~"
      "0~HATCH~8~0~10~0~20~0~30~0~210~0~220~0~230~1~2~ANSI31~70~0~71~0~91~2~"
      "92~1~93~4~72~1~10~100~20~0~11~160~21~0~72~1~10~160~20~0~11~160~21~60~"
      "72~2~10~130~20~60~40~30~50~0~51~180~73~1~72~1~10~100~20~60~11~100~21~0~97~0~"
      "92~2~72~0~73~1~93~4~10~120~20~10~10~140~20~10~10~140~20~30~10~120~20~30~97~0~"
      "75~0~76~1~52~0~41~1~77~0~78~1~53~45~43~0~44~0~45~-2.2~46~2.2~79~0~98~0~"
      "0~DIMENSION~8~0~2~*D1~10~100~20~-10~30~0~11~50~21~-8~31~0~70~32~1~~13~0~23~0~33~0~14~100~24~"
      "0~34~0~" +
      extra +
      "0~IMAGE~8~0~10~200~20~0~30~0~11~0.5~21~0~31~0~12~0~22~0.5~32~0~13~4~23~2~340~1A~"
      "0~ENDSEC~0~SECTION~2~OBJECTS~0~IMAGEDEF~5~1A~1~C:\\Pläne\\bild.png~10~4~20~2~0~ENDSEC~0~"
      "EOF");
}

TEST_F(CadImportTest, TitleBlocksHatchesDimensionsAndImagesArrive) {
  Spit(Path("titel.dxf"), TitleBlockDxf());
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(Path("bild.png"))));
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("titel.dxf"))) << ::testing::PrintToString(answers.Texts());
  EXPECT_TRUE(answers.Messages().empty()) << ::testing::PrintToString(answers.Texts());
  const auto got = Objects(before);
  // The dimension's block: its line and its value.
  EXPECT_TRUE(Has(got, "0 0 L 0.00,10.00 100.00,10.00")) << ::testing::PrintToString(got);
  EXPECT_TRUE(Has(got, "0 0 D 100 h3.50 a0.00")) << ::testing::PrintToString(got);
  int texts = 0, solid = 0, hatched = 0, images = 0;
  for (int32_t i = before + 1; i <= gObjectCount; ++i) {
    const TObjectKind k = GetObjectKind(i);
    const auto slot = gRecordIndex[static_cast<std::size_t>(i)];
    if (k == kKindFlowText && gFlowTextPool[slot].LineCount == 2) {
      // The codes are gone; bold and underline are the text's own styles.
      const Tfliestextdaten& t = gFlowTextPool[slot];
      EXPECT_EQ(t.Lines.Line(1), "Titel");
      EXPECT_EQ(t.Lines.Style(1), "11111");
      EXPECT_EQ(t.Lines.Line(2), "Zeile zwei");
      EXPECT_EQ(t.Lines.Style(2), "0000004444");
      EXPECT_NEAR(t.X, 10, 1e-9);  // attached at its top left corner
      EXPECT_NEAR(t.Y, -200, 1e-9);
      ++texts;
    } else if (k == kKindPolygon) {
      const Tpolygondaten& p = gPolygonPool[slot];
      EXPECT_LT(p.LineStyle, 0);
      std::string hatch;
      GetHatchName(i, hatch);
      double top = 0;
      for (int q = 0; q < p.PointCount; ++q) top = std::min(top, p.Y[q]);
      if (hatch.empty()) {
        EXPECT_NEAR(top, -30, 1e-9);
        ++solid;
      } else {
        // ANSI31's lines at 45 degrees, over a boundary that takes in the
        // arc's top and goes round the island.
        EXPECT_EQ(hatch, "Windows-Standard 4");
        EXPECT_NEAR(top, -90, 1e-6);
        bool island = false;
        for (int q = 0; q < p.PointCount; ++q) island = island || (p.X[q] == 140 && p.Y[q] == -30);
        EXPECT_TRUE(island);
        ++hatched;
      }
    } else if (k == kKindRaster) {
      // Four by two pixels of half a unit from (200, 0) upwards.
      const TRasterRecord& r = gRasterPool[slot];
      EXPECT_EQ(std::vector<double>({r.P1X, r.P1Y, r.P2X, r.P2Y, r.P3X, r.P3Y}),
                std::vector<double>({200, -1, 202, -1, 200, 0}));
      ++images;
    }
  }
  EXPECT_EQ(std::vector<int>({texts, solid, hatched, images}), std::vector<int>({1, 1, 1, 1}));
}

// What cannot be brought in is named with its count in one message after the
// import: an entity kind the drawing has no object for, an image whose
// picture is missing and a dimension whose block is missing.
TEST_F(CadImportTest, WhatIsLeftOutIsNamedOnce) {
  Spit(Path("rest.dxf"), TitleBlockDxf("0~3DSOLID~8~0~70~1~0~3DSOLID~8~0~70~1~0~DIMENSION~8~0~2~*"
                                       "D9~10~0~20~0~70~32~1~~13~0~23~0~14~1~24~0~"));
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("rest.dxf")));
  EXPECT_GT(gObjectCount, before);
  EXPECT_EQ(answers.Texts(),
            std::vector<std::string>{"Nicht übernommen: 2 3D-Körper, 1 Bild, 1 Bemaßung."});
}

// An image whose picture file is of another kind than its name says (an SVG
// named .png, whose <image> names another file) is not drawn: the import's
// one message names the file, and the line and the circle arrive.
TEST_F(CadImportTest, APictureOfAnotherKindThanItsNameIsNamedAndNotDrawn) {
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(KELVORA_SOURCE_DIR "/tests/exchange/data/image-svg-named.dxf"));
  const auto got = Objects(before);
  ASSERT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
  EXPECT_NE(got[0].find(" L 0.00,0.00 100.00,0.00"), std::string::npos) << got[0];
  EXPECT_NE(got[1].find(" B 50.00,-50.00 r20.00/20.00 sweep 360.00"), std::string::npos) << got[1];
  EXPECT_EQ(answers.Texts(),
            std::vector<std::string>{"Die Datei svg-named.png ist keine PNG-Grafik.\n"
                                     "Nicht übernommen: 1 Bild."});
}

// Pattern hatches whose names the program's table lacks are named with their
// count in the import's message (they are drawn in "Windows-Standard 1"), a
// known one takes its nearest pattern, and a half-transparent solid hatch
// (group 440, as ezdxf and the program's own export write it) keeps its
// opacity: through the CAD import and through the converter.
TEST_F(CadImportTest, UnknownHatchPatternsAreNamedAndTransparencyIsKept) {
  const std::string file = KELVORA_SOURCE_DIR "/tests/exchange/data/hatch-patterns.dxf";
  for (const bool converter : {false, true}) {
    SCOPED_TRACE(converter ? "converter" : "CAD import");
    answers.Clear();
    const int32_t before = gObjectCount;
    if (converter)
      ImportDxf(file, true);
    else
      ASSERT_TRUE(ImportCadFile(file));
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{
                                   "Schraffurmuster, die das Programm nicht kennt, sind als „Windows-Standard 1“ "
                                   "übernommen: ESCHER (2 Schraffuren), HONEY (1 Schraffur)."});
    std::vector<std::string> hatches;
    std::vector<int> opacities;
    for (int32_t i = before + 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i) || GetObjectKind(i) != kKindPolygon) continue;
      std::string name;
      GetHatchName(i, name);
      hatches.push_back(name);
      opacities.push_back(GetTransparency(i));
    }
    EXPECT_EQ(hatches, (std::vector<std::string>{"Windows-Standard 1", "Windows-Standard 1", "Windows-Standard 1",
                                                 "Windows-Standard 4", ""}));
    EXPECT_EQ(opacities, (std::vector<int>{0, 0, 0, 0, 127}));
  }
}

}  // namespace

namespace {

// Entities in the default colour of a file without a layer table, or "by
// block" outside any block, are black on the white sheet.
TEST_F(CadImportTest, EntitiesWithoutAColourToResolveAreBlack) {
  Spit(Path("ohne.dxf"), DxfOf("0~SECTION~2~ENTITIES~0~LINE~8~0~10~0~20~0~11~5~21~0~"
                               "0~LINE~8~Plan~62~0~10~0~20~1~11~5~21~1~0~ENDSEC~0~EOF"));
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("ohne.dxf")));
  EXPECT_EQ(Objects(before), std::vector<std::string>(
                                 {"0 0 L 0.00,0.00 5.00,0.00", "Plan 0 L 0.00,-1.00 5.00,-1.00"}));
}

// Plots of measuring instruments draw in user units onto the scaling
// points; drill plots hold only dots. Both arrive at their size, without a
// message.
TEST_F(CadImportTest, HpglPlotsInUserUnitsAndPlotsOfDotsArriveAtTheirSize) {
  struct Case {
    const char* file;
    double width, height;  // of the lines' extents, mm
    int dots;              // lines of no length
  } cases[] = {{"analyser.plt", 200, 150, 0}, {"drill-marks.plt", 20, 10, 4}};
  for (const Case& c : cases) {
    answers.Clear();
    const int32_t before = gObjectCount;
    ASSERT_TRUE(ImportCadFile(std::string(KELVORA_SOURCE_DIR "/tests/exchange/data/") + c.file));
    gImportRunning = 0;
    EXPECT_TRUE(answers.Messages().empty()) << c.file << ": " << answers.Texts().front();
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    int dots = 0;
    for (int32_t i = before + 1; i <= gObjectCount; ++i) {
      if (GetObjectKind(i) != kKindLine) continue;
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      if (x1 == x2 && y1 == y2) ++dots;
      left = std::min({left, x1, x2}), right = std::max({right, x1, x2});
      top = std::min({top, y1, y2}), bottom = std::max({bottom, y1, y2});
    }
    EXPECT_NEAR((right - left) * gZoom, c.width, 0.01) << c.file;
    EXPECT_NEAR((bottom - top) * gZoom, c.height, 0.01) << c.file;
    EXPECT_EQ(dots, c.dots) << c.file;
  }
}

}  // namespace
