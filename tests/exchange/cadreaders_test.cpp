// The SVG, HPGL and CGM readers of the CAD import: what each element becomes,
// what is not drawn, damaged binary metafiles, and the message that names
// what an import left out.
#include <cmath>

#include "commands/pictureimport.h"
#include "exchange/cadimage.h"
#include "exchange/cadimport.h"
#include "exchange_fixture.h"

namespace {

// Checks readers by writing a drawing from a string to a file, loading it through TCadImage and
// turning the resulting entities into one line of text apiece, so that a whole drawing is compared
// as a list in which order counts. Read does this for the tests on geometry, and ExpectPlots runs
// it over tables of HPGL plots. Pe and Cgm build the encoded numbers and binary metafiles that
// would be unreadable as literals. The last two tests go through the import functions instead and
// compare the messages shown to the user.
class CadReaderTest : public ExchangeTest {
 protected:
  // The entities of the file, one line each: kind, then the points (two
  // decimals), a polyline's vertices with their bulges, its closed flag, a
  // text's string.
  static std::string F(double v) { return TwoDecimals(v); }
  // The file has to be on disk before its format is asked for and loaded. A TCadError from the
  // reader is not caught here, so it ends the calling test unless the caller handles it, as
  // ExpectPlots does. A caller that passes no warning pointer learns nothing of a warning.
  std::vector<std::string> Read(const std::string& name, const std::string& data,
                                std::string* warning = nullptr) {
    Spit(Path(name), data);
    TCadImage::Format format;
    EXPECT_TRUE(CadFormatOfFile(Path(name), format));
    TCadImage image(format);
    image.LoadFromFile(Path(name));
    if (warning) *warning = image.warning_;
    std::vector<std::string> out;
    // Only the entities of the first layout are listed, in the order in which the image holds
    // them.
    for (const TCadEntity& e : image.layouts_[0].entities) {
      std::string s;
      const TCadEntityDetail& d = e.Detail();
      switch (e.kind) {
        case kCadLine:
          s = "line";
          break;
        case kCadPoint:
          s = "point";
          break;
        case kCadCircle:
          s = "circle r" + F(d.radius);
          break;
        case kCadArc:
          s = "arc r" + F(d.radius) + " " + F(d.startAngle) + ".." + F(d.endAngle);
          break;
        case kCadEllipse:
          s = "ellipse r" + F(d.radius) + "/" + F(d.ratio) + " " + F(d.startAngle) + ".." +
              F(d.endAngle);
          break;
        case kCadText:
          s = "text '" + d.text + "'";
          break;
        case kCadLwPolyline:
          s = (e.flags & 1) ? "closed" : "open";
          break;
        // A kind without a case of its own still yields a line, so an unexpected entity makes the
        // comparison fail instead of disappearing from the list.
        default:
          s = "kind " + std::to_string(e.kind);
      }
      for (const TCadPoint& p : e.points) s += " " + F(p.x) + "," + F(p.y);
      if (e.kind == kCadLwPolyline) {
        // The vertex count comes before the samples, because three vertices alone would not show
        // that others were lost or doubled. With two vertices the middle index 2 / 2 is also the
        // last one, which is why expected "n2" lines name their end point twice; with four, the
        // vertices 0, 2 and 3 are shown.
        s += " n" + std::to_string(d.vertices.size());
        // The first, the middle and the last vertex tell a curve.
        for (std::size_t k : {std::size_t{0}, d.vertices.size() / 2, d.vertices.size() - 1}) {
          s += " " + F(d.vertices[k].x) + "," + F(d.vertices[k].y);
          // A bulge is the tangent of a quarter of the arc's angle and belongs to the segment that
          // starts at this vertex: a quarter circle gives tan(22.5°), shown as ~0.41, and a half
          // circle gives ~1.00. Straight segments show no bulge.
          if (d.vertices[k].bulge != 0) s += "~" + F(d.vertices[k].bulge);
        }
      }
      out.push_back(s);
    }
    return out;
  }
  static std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + "\n";
    return s;
  }
  // Plots and the entities each should give.
  struct PlotCase {
    const char* what;
    std::string plot;
    std::vector<std::string> expected;
  };
  // Taking the array by reference lets the compiler deduce N, so a table can grow without a count
  // to maintain.
  template <std::size_t N>
  void ExpectPlots(const PlotCase (&cases)[N]) {
    for (const PlotCase& c : cases) {
      std::vector<std::string> got;
      // A plot the reader rejects is recorded as a failure under its own name, and the loop goes
      // on, so that one bad case does not hide the results of those after it.
      try {
        got = Read("plot.plt", c.plot);
      } catch (const TCadError& e) {
        ADD_FAILURE() << c.what << ": " << e.what();
        continue;
      }
      EXPECT_EQ(got, c.expected) << c.what << "\n" << Joined(got);
    }
  }
};

TEST_F(CadReaderTest, SvgDrawsWhatUseNamesAndNothingThatIsOnlyDefinedOrHidden) {
  // The hidden lines end at different points (50, 60, 61, 62, 63), and the hidden dots stand at 30
  // and 31, so a line too many in the output tells which way of hiding was missed.
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
      "<defs><circle id='dot' cx='0' cy='0' r='2'/>"
      "<linearGradient id='grad'><stop offset='0'/></linearGradient></defs>"
      "<symbol id='box' viewBox='0 0 10 10'><rect x='0' y='0' width='10' height='10'/></symbol>"
      "<clipPath id='clip'><rect x='0' y='0' width='99' height='99'/></clipPath>"
      "<mask id='m'><line x1='0' y1='0' x2='99' y2='0'/></mask>"
      "<marker id='arrow'><path d='M 0 0 L 9 9'/></marker>"
      "<pattern id='hatch'><line x1='0' y1='0' x2='5' y2='5'/></pattern>"
      "<line x1='0' y1='0' x2='50' y2='50' display='none'/>"
      "<g style='fill:red; display:none'><line x1='0' y1='0' x2='60' y2='60'/></g>"
      // Hidden through a style sheet, an attribute or a style; an element
      // below a hidden one may show itself again.
      "<style>.off { display: none } .ghost { visibility: hidden }</style>"
      "<line class='off' x1='0' y1='0' x2='61' y2='61'/>"
      "<g class='off'><line x1='0' y1='0' x2='62' y2='62'/></g>"
      "<use href='#dot' class='off' x='30'/><use href='#dot' visibility='hidden' x='31'/>"
      "<rect class='ghost' width='9' height='9'/><text visibility='hidden'>Aus</text>"
      "<g style='visibility:hidden'><line x1='0' y1='0' x2='63' y2='63'/>"
      "<line style='visibility:visible' x1='0' y1='0' x2='3' y2='0'/></g>"
      "<use href='#dot' x='10' y='0'/><use xlink:href='#dot' x='20' y='5'/>"
      "<use href='#box' x='50' y='0' width='20' height='20'/>"
      "<g id='loop'><line x1='0' y1='0' x2='1' y2='0'/><use href='#loop' x='5'/></g>"
      "<use href='#missing'/></svg>";
  const auto got = Read("use.svg", svg);
  // SVG counts y downwards and the drawing upwards, so the dot used at y 5 lands at -5. The
  // symbol's view box of 10 is fitted into a width of 20, which doubles the square: it runs from
  // 50 to 70 and down to -20.
  const std::vector<std::string> expected = {
      "line 0.00,0.00 3.00,0.00", "circle r2.00 10.00,0.00", "circle r2.00 20.00,-5.00",
      "closed n4 50.00,0.00 70.00,-20.00 50.00,-20.00",
      // The group that uses itself is drawn, and once more by its own use.
      "line 0.00,0.00 1.00,0.00", "line 5.00,0.00 6.00,0.00"};
  EXPECT_EQ(got, expected) << Joined(got);
}

// One HP-GL/2 encoded number: the sign in the lowest bit, base-64 digits
// from the lowest, the last one marked.
std::string Pe(long n) {
  // For example, 400 becomes 800, which is 12 * 64 + 32: the low digit is written as 63 + 32 = 95
  // and the last as 191 + 12 = 203. For -400 the value is 801, so only the first byte changes, to
  // 96. Zero is the single byte 191.
  unsigned long v = static_cast<unsigned long>(std::labs(n)) * 2 + (n < 0 ? 1 : 0);
  std::string s;
  while (v >= 64) {
    s += static_cast<char>(63 + v % 64);
    v /= 64;
  }
  return s + static_cast<char>(191 + v);
}

TEST_F(CadReaderTest, HpglReadsCommentsEncodedPolylinesCurvesWedgesAndPolygons) {
  // Forty plotter units make a millimetre, so 400 is expected as 10.00. In the encoded polyline
  // "<" lifts the pen for the next pair and "=" makes that pair absolute; the others are relative,
  // so the second stroke starts at 800,400 and ends at 400,400. The BR curve is missing from the
  // result because the pen is up. In the printer job the literal is split after \x1b, since a
  // following E would be taken as another hex digit.
  const PlotCase cases[] = {
      {"comment",
       "IN;CO \"Erzeugt von Zeichenprogramm, Version 2; Blatt A4\";SP1;PA0,0;PD400,0;PU;",
       {"open n2 0.00,0.00 10.00,0.00 10.00,0.00"}},
      {"encoded polyline, pen 2",
       "IN;SP1;PE:" + Pe(2) + "<=" + Pe(0) + Pe(0) + Pe(400) + Pe(0) + Pe(0) + Pe(400) + "<" +
           Pe(400) + Pe(0) + Pe(-400) + Pe(0) + ";",
       {"open n3 0.00,0.00 10.00,0.00 10.00,10.00", "open n2 20.00,10.00 10.00,10.00 10.00,10.00"}},
      {"Bezier",
       "IN;PU0,0;PD;BZ0,400,400,400,400,0;PU;BR0,400,400,400,400,0;",
       {"open n17 0.00,0.00 5.00,7.50 10.00,0.00"}},
      {"edge wedge and full wedge",
       "IN;PU400,400;EW200,0,90;WG100,0,360;",
       {"closed n3 10.00,10.00 15.00,10.00~0.41 10.00,15.00", "circle r2.50 10.00,10.00"}},
      {"arc through three points",
       "IN;PU0,0;PD;RT200,200,400,0;PU;",
       {"arc r5.00 0.00..180.00 5.00,0.00"}},
      {"polygon filled and edged",
       "IN;PU0,0;PM0;PD400,0,400,400,0,400,0,0;PM2;FP;EP;",
       {"closed n4 0.00,0.00 10.00,10.00 0.00,10.00"}},
      {"wrapped in the printer job of a plotter driver",
       "\x1b%-12345X@PJL JOB NAME=\"Plan A1\"\r\n@PJL ENTER LANGUAGE=HPGL2\r\n\x1b"
       "E\x1b%0BBPIN;SP1;PU0,0;PD400,0;PU;\x1b%0A\x1b"
       "E\x1b%-12345X@PJL EOJ NAME=\"Plan A1\"\r\n\x1b%-12345X",
       {"open n2 0.00,0.00 10.00,0.00 10.00,0.00"}},
      {"polygon with a circle",
       "IN;PU400,400;PM0;CI200;PM2;EP;",
       {"closed n2 15.00,10.00~1.00 5.00,10.00~1.00 5.00,10.00~1.00"}},
  };
  ExpectPlots(cases);
}

// A pen move of more points than one batch of numbers holds (a million) is
// read whole, as one polyline, and not reported as damaged; so is the
// move after it.
TEST_F(CadReaderTest, HpglPenMovesOfAMillionPointsAreReadWhole) {
  struct Case {
    // Each point is two numbers, so 500,001 points are 1,000,002 numbers, just past a million,
    // while the first case has two million. The expected vertex count is one higher than the
    // points because the stroke starts at 0,0.
    int points;
    const char* expected;
  } cases[] = {{1'000'000, "open n1000001 0.00,0.00 12500.00,0.00 25000.00,0.00"},
               {500'001, "open n500002 0.00,0.00 6250.03,0.10 12500.03,0.10"}};
  for (const Case& c : cases) {
    std::string plot = "IN;SP1;PU0,0;PD";
    // Point k lies at x = k, with y 4 for odd and 0 for even k. That makes the middle vertex
    // checkable: of 500,002 vertices it is number 250,001, so x is 250001 / 40 = 6250.025, shown
    // as 6250.03, and y is 4 / 40 = 0.10.
    for (int k = 1; k <= c.points; ++k)
      plot += std::to_string(k) + (k % 2 ? ",4," : ",0,");
    // The trailing comma becomes the semicolon that ends the PD command, so the next command is
    // read as a move of its own.
    plot.back() = ';';
    plot += "PU0,400;PD400,400;PU;";
    std::string warning;
    const std::vector<std::string> got = Read("lang.plt", plot, &warning);
    EXPECT_EQ(warning, "") << c.points;
    // Stops the test here when the count is wrong, as the two lines below index into the list.
    ASSERT_EQ(got.size(), 2u) << c.points << "\n" << Joined(got);
    EXPECT_EQ(got[0], c.expected);
    EXPECT_EQ(got[1], "open n2 0.00,10.00 10.00,10.00 10.00,10.00");
  }
}

// User units (SC onto the scaling points of IP, in its three types), the
// turned plot (RO) and dots where the pen only touched the paper.
TEST_F(CadReaderTest, HpglScalesUserUnitsTurnsThePlotAndKeepsDots) {
  // IP0,0,4000,2000 spans 100 by 50 mm. Stretched, the user window fills both; undistorted, it
  // takes the smaller scale and becomes a 50 mm square, from 25 to 75 when centred and from 0 when
  // set to the left. Point factors count plotter units: 100 * 2 = 200 adds 5 mm to the moved P1.
  // In the turned plot the arc leaves the pen at 0,400, which a quarter turn puts at -10,0, where
  // the label appears. The third dot is expected once, although PD is given twice.
  const PlotCase cases[] = {
      {"stretched onto P1 and P2", "IN;IP0,0,4000,2000;SC0,100,0,100;PU0,0;PD100,100;PU;",
       {"open n2 0.00,0.00 100.00,50.00 100.00,50.00"}},
      {"undistorted, centred", "IN;IP0,0,4000,2000;SC0,100,0,100,1;PU0,0;PD100,100;PU;",
       {"open n2 25.00,0.00 75.00,50.00 75.00,50.00"}},
      {"undistorted, to the left", "IN;IP0,0,4000,2000;SC0,100,0,100,1,0,0;PU0,0;PD100,100;PU;",
       {"open n2 0.00,0.00 50.00,50.00 50.00,50.00"}},
      {"point factor from a moved P1", "IN;IP400,400;SC0,2,0,4,2;PU0,0;PD100,100;PU;",
       {"open n2 10.00,10.00 15.00,20.00 15.00,20.00"}},
      {"relative moves and radii in user units",
       "IN;IP0,0,4000,4000;SC0,100,0,100;PU50,50;CI10;PR10,0;PD0,10;PU;",
       {"circle r10.00 50.00,50.00", "open n2 60.00,50.00 60.00,60.00 60.00,60.00"}},
      {"mirrored user window", "IN;IP0,0,4000,4000;SC0,100,100,0;PU0,0;PD10,0;PU;",
       {"open n2 0.00,100.00 10.00,100.00 10.00,100.00"}},
      {"scaling off again", "IN;IP0,0,4000,4000;SC0,100,0,100;SC;PU0,0;PD400,0;PU;",
       {"open n2 0.00,0.00 10.00,0.00 10.00,0.00"}},
      {"turned a quarter", "IN;RO90;PU0,0;PD400,0;AA0,0,90;PU;SI0.5,0.5;LBA\x03",
       {"open n2 0.00,0.00 0.00,10.00 0.00,10.00", "arc r10.00 90.00..180.00 0.00,0.00",
        "text 'A' -10.00,0.00"}},
      {"dots", "IN;SP1;PU400,400;PD;PU;PU800,400;PD800,400;PU;PA1200,400;PD;PD;SP2;",
       {"point 10.00,10.00", "point 20.00,10.00", "point 30.00,10.00"}},
      {"a touch before a stroke is no dot", "IN;PU0,0;PD;PD400,0;PU;",
       {"open n2 0.00,0.00 10.00,0.00 10.00,0.00"}},
  };
  ExpectPlots(cases);
}

// A binary metafile: BEGIN METAFILE, the elements, END METAFILE.
class Cgm {
 public:
  Cgm() { Head(0, 1, 0); }
  // An element of 16-bit words (integer coordinates) and, after them, a string.
  Cgm& E(int cls, int id, std::initializer_list<int> words, const std::string& text = "") {
    // The parameters are collected first, because the header in front of them must state their
    // length. Words go high byte first, and a string follows as a length byte and its characters;
    // without a text nothing is added, not even a zero length.
    std::string p;
    for (int w : words) p += static_cast<char>((w >> 8) & 0xFF), p += static_cast<char>(w & 0xFF);
    if (!text.empty()) p += static_cast<char>(text.size()), p += text;
    // The five length bits hold at most 31, and 31 itself announces the long form, so 30 bytes is
    // the longest short element. The polygon set below, with 18 words or 36 bytes, needs the long
    // form.
    if (p.size() < 31) {
      Head(cls, id, static_cast<int>(p.size()));
    } else {  // the long form: the length in a word of its own
      Head(cls, id, 31);
      data += static_cast<char>(p.size() >> 8), data += static_cast<char>(p.size() & 0xFF);
    }
    data += p;
    // Elements start on even bytes, so an odd parameter list gets a filler byte that the stated
    // length does not count. "Ventil" with its five words is 10 + 1 + 6 = 17 bytes and is padded
    // to 18.
    if (p.size() & 1) data += '\0';
    return *this;
  }
  // Appends to the same data, so it belongs once at the end of a chain of E calls.
  std::string End() {
    Head(0, 2, 0);
    return data;
  }
  std::string data;

 private:
  void Head(int cls, int id, int len) {
    // Four bits of class, seven of element number and five of length: a polyline (class 4, number
    // 1) with 8 bytes gives 0x4028.
    const unsigned w = static_cast<unsigned>((cls << 12) | (id << 5) | len);
    data += static_cast<char>(w >> 8), data += static_cast<char>(w & 0xFF);
  }
};

TEST_F(CadReaderTest, CgmDrawsTextsCurvesSetsRectanglesAndClosedArcsInBothEncodings) {
  const std::string clear =
      "BEGMF 'x'; BEGPIC 'p'; BEGPICBODY; CHARHEIGHT 3;"
      " RESTRTEXT 40 2 (1,2) final 'Ventil';"
      " TEXT (0,10) notfinal 'Druck'; APNDTEXT final 'regler';"
      " POLYBEZIER 1 (0,0) (0,40) (40,40) (40,0);"
      " POLYGONSET (0,0) vis (10,0) vis (10,10) closevis (20,20) vis (30,20) vis (30,30) closevis;"
      " RECT (0,0) (10,5);"
      " ARCCTRCLOSE (0,0) (10,0) (0,10) 10 pie;"
      " ARC3PTCLOSE (0,0) (10,10) (20,0) chord;"
      " ELLIPARCCLOSE (0,0) (20,0) (0,10) (1,0) (0,1) chord; ENDPIC; ENDMF;";
  const std::string binary =
      Cgm()
          .E(5, 15, {3})
          .E(4, 5, {40, 2, 1, 2, 1}, "Ventil")
          .E(4, 4, {0, 10, 0}, "Druck")
          .E(4, 6, {1}, "regler")
          .E(4, 26, {1, 0, 0, 0, 40, 40, 40, 40, 0})
          .E(4, 8, {0, 0, 1, 10, 0, 1, 10, 10, 3, 20, 20, 1, 30, 20, 1, 30, 30, 3})
          .E(4, 11, {0, 0, 10, 5})
          .E(4, 16, {0, 0, 10, 0, 0, 10, 10, 0})
          .E(4, 14, {0, 0, 10, 10, 20, 0, 1})
          .E(4, 19, {0, 0, 20, 0, 0, 10, 1, 0, 0, 1, 1})
          .End();
  // One list serves both encodings. The unfinished text and its appended part arrive as one, and
  // the polygon set splits where an edge closes. A closed arc arrives as two entities, the arc and
  // an open polyline for its closing edges: through the centre for a pie, straight from end to end
  // for a chord.
  const std::vector<std::string> expected = {
      "text 'Ventil' 1.00,2.00",
      "text 'Druckregler' 0.00,10.00",
      "open n17 0.00,0.00 20.00,30.00 40.00,0.00",
      "closed n3 0.00,0.00 10.00,0.00 10.00,10.00",
      "closed n3 20.00,20.00 30.00,20.00 30.00,30.00",
      "closed n4 0.00,0.00 10.00,5.00 0.00,5.00",
      "arc r10.00 0.00..90.00 0.00,0.00",
      "open n3 10.00,0.00 0.00,0.00 0.00,10.00",
      "arc r10.00 0.00..180.00 10.00,0.00",
      "open n2 20.00,0.00 0.00,0.00 0.00,0.00",
      "ellipse r20.00/0.50 0.00..90.00 0.00,0.00",
      "open n2 20.00,0.00 0.00,10.00 0.00,10.00",
  };
  for (const auto& [name, data] :
       {std::pair{"clear.cgm", clear}, std::pair{"binary.cgm", binary}}) {
    std::string warning;
    const auto got = Read(name, data, &warning);
    EXPECT_EQ(got, expected) << name << "\n" << Joined(got);
    EXPECT_EQ(warning, "") << name;
  }
}

TEST_F(CadReaderTest, ABinaryCgmOutOfStepStopsWhereItWentWrongAndSaysSo) {
  Cgm eight;
  for (int k = 0; k < 8; ++k) eight.E(4, 1, {0, k, 10, k});
  const std::string sound = eight.End();
  // Each polyline is a two-byte header and four words, so the third starts at offset 22. The
  // damage is put exactly there, which leaves two lines readable and makes 22 the byte the message
  // must name.
  const std::size_t afterTwo = 2 + 2 * 10;  // BEGIN METAFILE, two polylines of 2 + 8 bytes
  struct Case {
    const char* what;
    // Held as std::string with its own length, because the data contains zero bytes that would end
    // a C string.
    std::string data;
    std::size_t lines;
    std::string warning;
  } cases[] = {
      {"sound, padded with zeros", sound + std::string(6, '\0'), 8, ""},
      {"one byte more", sound.substr(0, afterTwo) + "\xFF" + sound.substr(afterTwo), 2,
       "Die CGM-Datei ist ab Byte 22 beschädigt; gelesen wurde sie bis dahin."},
      // The zero byte and the next one read as END METAFILE with the rest behind it.
      {"one zero byte more",
       sound.substr(0, afterTwo) + std::string(1, '\0') + sound.substr(afterTwo), 2,
       "Die CGM-Datei ist ab Byte 22 beschädigt; gelesen wurde sie bis dahin."},
      {"one byte less", sound.substr(0, afterTwo) + sound.substr(afterTwo + 1), 2,
       "Die CGM-Datei ist ab Byte 22 beschädigt; gelesen wurde sie bis dahin."},
  };
  for (const Case& c : cases) {
    std::string warning;
    const auto got = Read("shifted.cgm", c.data, &warning);
    EXPECT_EQ(got.size(), c.lines) << c.what << "\n" << Joined(got);
    EXPECT_EQ(warning, c.warning) << c.what;
  }
}

// What a reader leaves out reaches the user in one message, through the CAD
// import and through the picture import alike.
TEST_F(CadReaderTest, WhatAnImportLeavesOutIsNamedAndCountedOnce) {
  gCadIgnoreClip = 1;
  struct Case {
    const char* file;
    std::string data;
    std::string message;
  } cases[] = {
      {"bilder.svg",
       "<svg xmlns='http://www.w3.org/2000/svg'><line x1='0' y1='0' x2='9' y2='9'/>"
       "<image href='a.png' width='5' height='5'/><image href='b.png' width='5' height='5'/></svg>",
       "Nicht übernommen: 2 Bilder."},
      {"plot.plt", "IN;SP1;PU0,0;PD400,0;PU;QQ1;", "Nicht übernommen: 1 unbekannter HPGL-Befehl."},
      {"zelle.cgm",
       Cgm().E(4, 1, {0, 0, 10, 0}).E(4, 9, {0, 0, 1, 1, 1, 0, 1, 1, 8, 0}).E(4, 21, {0, 0}).End(),
       "Nicht übernommen: 1 Bild, 1 Kurve."},
      // Fills arrive as their outlines.
      {"flaechen.svg",
       "<svg xmlns='http://www.w3.org/2000/svg'><rect x='0' y='0' width='9' height='9'/>"
       "<circle cx='5' cy='5' r='2' style='fill:#ff0000'/><rect x='0' y='0' width='5' height='5' "
       "fill='none'/><line x1='0' y1='0' x2='9' y2='9'/></svg>",
       "Nicht übernommen: 2 Füllungen."},
      {"flaechen.plt", "IN;PU0,0;RA400,400;PU;PM0;PD400,0,400,400;PM2;FP;EP;ER100,100;WG50,0,90;",
       "Nicht übernommen: 3 Füllungen."},
      {"flaechen.cgm",
       "BEGMF 'x'; BEGPIC 'p'; BEGPICBODY; INTSTYLE solid; RECT (0,0) (10,5); CIRCLE (5,5) 2;"
       " LINE (0,0) (9,9); INTSTYLE hollow; RECT (0,0) (2,2); ENDPIC; ENDMF;",
       "Nicht übernommen: 2 Füllungen."},
  };
  for (const Case& c : cases) {
    Spit(Path(c.file), c.data);
    messages.Clear();
    ASSERT_TRUE(ImportCadFile(Path(c.file))) << c.file;
    gImportRunning = 0;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.file;
    // Empties the list so that the picture import is judged by its own message; otherwise the one
    // from the first import would still stand in front of it.
    messages.Clear();
    EXPECT_TRUE(ImportCadPictureFile(Path(c.file))) << c.file;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.file;
  }
}

// A plot that draws nothing, a metafile in the character encoding of CGM
// and a file of a type the import does not know are not taken in silence.
TEST_F(CadReaderTest, AnEmptyPlotAndACharacterEncodedCgmAreNamed) {
  struct Case {
    std::string file, data, message;
    // An empty plot counts as imported although a message appears; the other two files are
    // refused.
    bool imported;
  } cases[] = {
      {Path("leer.plt"), "IN;SP1;PU400,400;PU800,800;SP0;",
       "Die HPGL-Datei enthält nichts, was gezeichnet wird.", true},
      {KELVORA_SOURCE_DIR "/tests/exchange/data/character.cgm", "",
       "Die CGM-Datei ist in der Zeichen-Codierung geschrieben; diese Codierung wird nicht gelesen "
       "(nur binäre CGM-Dateien und CGM-Dateien im Klartext).",
       false},
      // A compressed SVG, or any name the import does not know.
      {Path("plan.svgz"), "\x1F\x8B", "Dieser Dateityp kann nicht importiert werden.", false},
  };
  for (const Case& c : cases) {
    // Empty data marks a file that already lies in the test data and must not be overwritten.
    if (!c.data.empty()) Spit(c.file, c.data);
    messages.Clear();
    EXPECT_EQ(ImportCadFile(c.file), c.imported) << c.file;
    gImportRunning = 0;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.file;
  }
}

}  // namespace
