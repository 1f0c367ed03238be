// Drawings as other programs write them (the files under data/, made by
// those programs): what each element becomes, in millimetres where the file
// gives its size, with its colour, layer, text height and anchor.
#include <cmath>
#include <algorithm>
#include <cstdio>

#include "commands/pictureimport.h"
#include "exchange/cadimage.h"
#include "exchange_fixture.h"
#include "platform/canvas.h"
#include "platform/metafile.h"

namespace {

class ToolFileTest : public ExchangeTest {
 protected:
  static std::string F(double v) { return TwoDecimals(v); }
  // One line per entity: kind, layer, colour as #rrggbb, the points; a
  // polyline's first and last vertex and count; a text's height, anchor
  // (0 start, 1 middle, 2 end) and characters.
  static std::vector<std::string> Entities(const TCadImage& image) {
    std::vector<std::string> out;
    for (const TCadEntity& e : image.layouts_[0].entities) {
      const TCadEntityDetail& d = e.Detail();
      char colour[16];
      std::snprintf(colour, sizeof colour, "#%02x%02x%02x", e.colour & 0xFF, (e.colour >> 8) & 0xFF,
                    (e.colour >> 16) & 0xFF);
      std::string s = std::string(e.kind == kCadText         ? "text"
                                  : e.kind == kCadLwPolyline ? "poly"
                                                             : "kind " + std::to_string(e.kind)) +
                      " " + e.layer.str() + " " + colour;
      for (const TCadPoint& p : e.points) s += " " + F(p.x) + "," + F(p.y);
      if (e.kind == kCadLwPolyline && !d.vertices.empty())
        s += " n" + std::to_string(d.vertices.size()) + " " + F(d.vertices.front().x) + "," +
             F(d.vertices.front().y) + " " + F(d.vertices.back().x) + "," + F(d.vertices.back().y) +
             ((e.flags & 1) ? " closed" : "");
      if (e.kind == kCadText)
        s += " h" + F(d.height) + " a" + std::to_string(e.flags) + " r" + F(d.rotation) + " '" +
             d.text + "'";
      out.push_back(s);
    }
    return out;
  }
  static std::vector<std::string> Read(const std::string& file, std::string* report = nullptr) {
    const std::string path =
        file.find('/') == std::string::npos ? KELVORA_SOURCE_DIR "/tests/exchange/data/" + file : file;
    TCadImage::Format format;
    EXPECT_TRUE(CadFormatOfFile(path, format)) << file;
    TCadImage image(format);
    image.LoadFromFile(path);
    if (report) *report = image.report_.Text();
    return Entities(image);
  }
  static std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + "\n";
    return s;
  }
  // A file and the entities it must give in their order: all of them, or
  // (some) among others.
  struct FileCase {
    std::string file;
    std::vector<std::string> expected;
  };
  static void ExpectFiles(const std::vector<FileCase>& cases, bool some) {
    for (const FileCase& c : cases) {
      std::vector<std::string> got;
      try {
        got = Read(c.file);
      } catch (const TCadError& e) {
        ADD_FAILURE() << c.file << ": " << e.what();
        continue;
      }
      std::vector<std::string> found;
      for (const std::string& line : got)
        if (!some || std::find(c.expected.begin(), c.expected.end(), line) != c.expected.end())
          found.push_back(line);
      EXPECT_EQ(found, c.expected) << c.file << "\n" << Joined(got);
    }
  }
};

// Sizes in inches, points and millimetres with their view boxes, CSS
// classes under style attributes, colours as rgb() and currentColor,
// the font shorthand, text anchors and the lines of a multi-line text.
TEST_F(ToolFileTest, SvgFilesOfPlottingAndDrawingProgramsKeepSizesColoursAndTexts) {
  const std::vector<FileCase> cases = {
      // 8 inches onto a view box of 1 x 1, the content turned upright by its transform.
      {"plotutils.svg",
       {"poly 0 #ffffff n4 0.00,0.00 0.00,-203.20 closed",
        "kind 2 content #000000 40.64,-162.56 162.56,-40.64"}},
      // 72 x 36 points; 9 px in a view box of points is 9 points high. The
      // groups of each line and text stay on the figure's layer.
      {"matplotlib.svg",
       {"poly figure_1 #0000ff n2 0.00,-12.70 25.40,-6.35",
        "text figure_1 #000000 12.70,-6.35 h3.17 a1 r0.00 'Mitte'",
        "text figure_1 #000000 24.13,-11.43 h3.17 a2 r0.00 'Ende'"}},
      // Pixels (no unit); the plus signs of the points take the colour of their <use>.
      {"gnuplot.svg",
       {"poly gnuplot_canvas #000000 n4 0.00,0.00 0.00,-60.00 closed",
        "text gnuplot_canvas #000000 107.99,-33.25 h10.00 a2 r0.00 'Rechts'",
        "poly gnuplot_canvas #009e73 n2 -3.75,-60.00 3.75,-60.00",
        "poly gnuplot_canvas #009e73 n2 0.00,-56.25 0.00,-63.75",
        "poly gnuplot_canvas #009e73 n2 116.24,-0.01 123.74,-0.01",
        "poly gnuplot_canvas #009e73 n2 119.99,3.74 119.99,-3.76"}},
      // The class's stroke over the attribute, the style attribute's over
      // the class; the second line of the text below the first, smaller; a
      // group in the layer stays on it, a layer in it is a layer.
      {"inkscape.svg",
       {"poly Ebene 1 #ff0000 n4 10.00,-10.00 10.00,-20.00 closed",
        "poly Ebene 1 #0000ff n3 50.00,-10.00 60.00,-20.00 closed",
        "text Ebene 1 #000000 50.00,-35.00 h4.23 a1 r0.00 'Mitte'",
        "text Ebene 1 #000000 50.00,-40.30 h2.82 a1 r0.00 'zweite Zeile'",
        "kind 2 Ebene 1 #000000 10.00,-25.00 20.00,-25.00",
        "kind 2 Unterebene #000000 10.00,-30.00 20.00,-30.00"}},
  };
  ExpectFiles(cases, false);
}

// Lengths with units: physical units in CSS pixels (96 to the inch), em by
// the font size, per cents of the view port; a drawing sized in millimetres
// without a view box draws in CSS pixels.
TEST_F(ToolFileTest, SvgLengthsWithUnitsAreMeasuredInTheirUnits) {
  const struct {
    const char* svg;
    const char* expected;
  } cases[] = {
      {"<svg width='200px' height='100px'><line x1='0' y1='0' x2='25.4mm' y2='1in'/></svg>",
       "kind 2 0 #000000 0.00,0.00 96.00,-96.00"},
      {"<svg width='200' height='100'><rect width='50%' height='10%' fill='none'/></svg>",
       "poly 0 #000000 n4 0.00,0.00 0.00,-10.00 closed"},
      {"<svg><g font-size='20'><text x='1em' y='10' font-size='0.5em'>A</text></g></svg>",
       "text 0 #000000 10.00,-10.00 h10.00 a0 r0.00 'A'"},
      {"<svg width='254mm' height='254mm'><line x1='0' y1='0' x2='960' y2='96'/></svg>",
       "kind 2 0 #000000 0.00,0.00 254.00,-25.40"},
      {"<svg><text x='0' y='0' style='font: bold 700 12pt serif'>B</text></svg>",
       "text 0 #000000 0.00,0.00 h16.00 a0 r0.00 'B'"},
  };
  for (const auto& c : cases) {
    std::string svg = c.svg;
    svg.insert(4, " xmlns='http://www.w3.org/2000/svg'");
    Spit(Path("laengen.svg"), svg);
    TCadImage image(TCadImage::Format::Svg);
    image.LoadFromFile(Path("laengen.svg"));
    EXPECT_EQ(Entities(image), std::vector<std::string>{c.expected}) << c.svg;
  }
}

// Paths as minifiers write them: arc flags without separators, numbers
// run together, repeated and implicit commands.
TEST_F(ToolFileTest, SvgPathsWrittenTightlyAreReadAsWritten) {
  const struct {
    const char* d;
    const char* expected;
  } cases[] = {
      {"M0,50a10,10 0 1010,0", "poly 0 #000000 n2 0.00,-50.00 10.00,-50.00 bulge 3.73"},
      {"M0,50a10 10 0 0 1 10 0", "poly 0 #000000 n2 0.00,-50.00 10.00,-50.00 bulge 0.27"},
      {"m10,10 20,0 0,20z", "poly 0 #000000 n3 10.00,-10.00 30.00,-30.00 closed"},
      {"M1e1,1.5.5-2", "poly 0 #000000 n2 10.00,-1.50 0.50,2.00"},
      {"M0 0h10v10H0z", "poly 0 #000000 n4 0.00,0.00 0.00,-10.00 closed"},
  };
  for (const auto& c : cases) {
    Spit(Path("pfad.svg"), std::string("<svg xmlns='http://www.w3.org/2000/svg'><path fill='none' d='") +
                               c.d + "'/></svg>");
    const std::string path = Path("pfad.svg");
    TCadImage image(TCadImage::Format::Svg);
    image.LoadFromFile(path);
    std::vector<std::string> got = Entities(image);
    for (std::size_t k = 0; k < got.size(); ++k) {
      const auto& vs = image.layouts_[0].entities[k].Detail().vertices;
      if (!vs.empty() && vs.front().bulge != 0) got[k] += " bulge " + F(std::fabs(vs.front().bulge));
    }
    EXPECT_EQ(got, std::vector<std::string>{c.expected}) << c.d;
  }
}

// Label sizes relative to the scaling points (SR), labels turned relative
// to them (DR), placed by their origin (LO) and ended by a character of the
// plot's choice (DT).
TEST_F(ToolFileTest, HpglLabelsTakeTheirRelativeSizeDirectionOriginAndTerminator) {
  Spit(Path("dt.plt"), "IN;SP1;DT@,1;PA400,400;LBerste@PA800,800;LBzweite@DT;PA0,0;LBdritte\x03"
                       "PA0,0;PD400,0;PU;");
  Spit(Path("lo.plt"), "IN;SP1;LO5;PA400,400;LBMitte\x03LO19;PA800,800;LBoben\x03"
                       "DI0,1;LO9;PA400,400;"
                       "LBhoch\x03");
  const std::vector<FileCase> cases = {
      // 0.4 per cent of the 7200 units between the default scaling points.
      {"gnuplot.plt",
       {"text Stift 1 #000000 220.48,89.64 h0.72 a0 r0.00 'Rechts'",
        "text Stift 1 #000000 25.38,90.00 h0.72 a0 r90.00 'Hoch'",
        "poly Stift 3 #000000 n3 0.00,0.00 249.98,179.98"}},
      // HP-GL/2 of plotutils: the y label turned by DR, in per cent of the
      // distances of the scaling points.
      {"plotutils.plt",
       {"text Stift 1 #000000 93.31,171.46 h5.97 a0 r0.00 'Titel'",
        "text Stift 1 #000000 30.99,94.49 h4.48 a0 r90.00 'Hoch'"}},
      // Label origins: centred at the middle (5), right at the top (9),
      // turned a quarter.
      {Path("lo.plt"),
       {"text Stift 1 #000000 10.00,8.12 h3.75 a1 r0.00 'Mitte'",
        "text Stift 1 #000000 20.00,16.25 h3.75 a2 r0.00 'oben'",
        "text Stift 1 #000000 13.75,10.00 h3.75 a2 r90.00 'hoch'"}},
      {Path("dt.plt"),
       {"text Stift 1 #000000 10.00,10.00 h3.75 a0 r0.00 'erste'",
        "text Stift 1 #000000 20.00,20.00 h3.75 a0 r0.00 'zweite'",
        "text Stift 1 #000000 0.00,0.00 h3.75 a0 r0.00 'dritte'",
        "poly Stift 1 #000000 n2 0.00,0.00 10.00,0.00"}},
  };
  ExpectFiles(cases, true);
}

// Metric scaling (plotutils: millimetres per unit), direct colours of 16
// bits with their extent, a colour table (gnuplot), texts turned by their
// orientation and aligned; the same in the clear-text encoding.
TEST_F(ToolFileTest, CgmFilesKeepMetricSizesTableColoursAndTurnedAlignedTexts) {
  Spit(Path("klartext.cgm"),
       "BEGMF 'x'; BEGPIC 'p'; SCALEMODE METRIC 0.5; BEGPICBODY; COLRTABLE 8 255 128 0;"
       " LINECOLR 8; LINE (0,0) (10,0); CHARHEIGHT 2; CHARORI -1 0 0 1; TEXTALIGN RIGHT HALF 0 0;"
       " TEXT (10,10) final 'Hoch'; ENDPIC; ENDMF;");
  const std::vector<FileCase> cases = {
      // 16382 units of 0.0124 mm: 8 inches; the title centred, the y label
      // turned and centred on its half height, the tick labels right-aligned.
      {"plotutils.cgm",
       {"text 0 #000000 0.00,69.26 h6.13 a1 r0.00 'Titel'",
        "text 0 #000000 -62.79,58.66 h4.60 a2 r0.00 '1'",
        "text 0 #000000 -70.08,0.00 h4.60 a1 r90.00 'Hoch'",
        "poly 0 #ff0000 n2 -60.96,-60.96 60.96,60.96"}},
      // Colour index 47 of the file's table; the label right-aligned at half height.
      {"gnuplot.cgm",
       {"poly 0 #000000 n5 0.00,182.00 0.00,182.00 closed",
        "text 0 #000000 29326.00,11621.00 h600.00 a2 r0.00 'Rechts'",
        "poly 0 #2e8b57 n2 0.00,182.00 32584.00,23659.00"}},
      {Path("klartext.cgm"),
       {"poly 0 #ff8000 n2 0.00,0.00 5.00,0.00", "text 0 #000000 5.50,5.00 h1.00 a2 r90.00 'Hoch'"}},
  };
  ExpectFiles(cases, true);
}

// A text anchored at its middle or end is placed that far back in the
// drawing: three equal texts at one point begin half and all of their
// width apart.
TEST_F(ToolFileTest, AnchoredTextsBeginHalfOrAllOfTheirWidthBeforeTheirPoint) {
  Spit(Path("anker.svg"),
       "<svg xmlns='http://www.w3.org/2000/svg'><g font-size='10'>"
       "<text x='50' y='50'>Anker</text><text x='50' y='50' text-anchor='middle'>Anker</text>"
       "<text x='50' y='50' style='text-anchor:end'>Anker</text></g></svg>");
  const int32_t before = gObjectCount;
  ASSERT_TRUE(ImportCadFile(Path("anker.svg")));
  gImportRunning = 0;
  std::vector<double> left;
  for (int32_t i = before + 1; i <= gObjectCount; ++i) {
    if (GetObjectKind(i) != kKindFlowText) continue;
    double x = 0, y = 0;
    uint8_t count = 0;
    GetFlowTextLines(i, x, y, count);
    left.push_back(x);
  }
  ASSERT_EQ(left.size(), 3u);
  EXPECT_GT(left[0] - left[1], 0.5);
  EXPECT_NEAR(left[0] - left[2], 2 * (left[0] - left[1]), 1e-6);

  // As a picture: a text ending at the middle of a line lies left of it, one
  // beginning there right of it.
  for (const char* anchor : {"start", "end"}) {
    Spit(Path("anker.svg"), std::string("<svg xmlns='http://www.w3.org/2000/svg'>"
                                        "<line x1='0' y1='0' x2='100' y2='0' stroke='black'/>"
                                        "<line x1='0' y1='40' x2='100' y2='40' stroke='black'/>"
                                        "<text x='50' y='25' font-size='10' text-anchor='") +
                                anchor + "'>MMM</text></svg>");
    ASSERT_TRUE(ImportCadPictureFile(Path("anker.svg"))) << anchor;
    double c[6];
    std::string stored;
    GetMetafile(gObjectCount, c[0], c[1], c[2], c[3], c[4], c[5], stored);
    QImage shown(200, 80, QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
      platform::Canvas canvas(shown);
      ASSERT_TRUE(platform::PlayMetafile(canvas, stored, 0, 0, 200, 80)) << anchor;
    }
    int leftOfMiddle = 0, rightOfMiddle = 0;
    for (int y = 10; y < 70; ++y)
      for (int x = 0; x < 200; ++x)
        if (qGray(shown.pixel(x, y)) < 128) ++(x < 100 ? leftOfMiddle : rightOfMiddle);
    EXPECT_GT(std::string(anchor) == "end" ? leftOfMiddle : rightOfMiddle, 20) << anchor;
    EXPECT_EQ(std::string(anchor) == "end" ? rightOfMiddle : leftOfMiddle, 0) << anchor;
  }
}

}  // namespace
