// Plots, clear-text metafiles and old drawings read the same under the C
// library's own locale and under a German desktop's, whose strtod takes the
// comma between two coordinates for a decimal comma; and a DXF import leaves
// the C library's locale as it found it.
#include <algorithm>
#include <clocale>
#include <functional>

#include "exchange/converter.h"
#include "exchange/rud.h"
#include "exchange_fixture.h"
#include "state/view.h"
#include "support/clocale.h"

namespace {

class CLocaleReadTest : public ExchangeTest {
 protected:
  // A CAD file as the import reads it: its entities by kind, the extents
  // of their points (two decimals) and the reader's warning.
  std::string ReadCad(const std::string& path) {
    TCadImage::Format format;
    if (!CadFormatOfFile(path, format)) return "no CAD file";
    TCadImage image(format);
    try {
      image.LoadFromFile(path);
    } catch (const TCadError& e) {
      return std::string("refused: ") + e.what();
    }
    std::map<int, int> kinds;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const auto add = [&](double x, double y, double r) {
      minX = std::min(minX, x - r), maxX = std::max(maxX, x + r);
      minY = std::min(minY, y - r), maxY = std::max(maxY, y + r);
    };
    for (const TCadEntity& e : image.layouts_[0].entities) {
      ++kinds[e.kind];
      const double r = e.kind == kCadCircle ? e.Detail().radius : 0;
      for (const TCadPoint& p : e.points) add(p.x, p.y, r);
      for (const auto& v : e.Detail().vertices) add(v.x, v.y, 0);
    }
    std::string s;
    for (const auto& [kind, n] : kinds) s += std::to_string(n) + " of kind " + std::to_string(kind) + ", ";
    s += CFixed(minX, 2) + "," + CFixed(minY, 2) + " .. " + CFixed(maxX, 2) + "," + CFixed(maxY, 2);
    if (!image.warning_.empty()) s += "; " + image.warning_;
    return s;
  }
};

TEST_F(CLocaleReadTest, FilesReadTheSameUnderTheCAndTheGermanLocale) {
  const std::string data = KELVORA_SOURCE_DIR "/tests/exchange/data/";
  // A 100 x 50 mm rectangle, as a plot and as a clear-text metafile with a
  // circle in it (numbers with a point, points separated by commas).
  Spit(Path("rectangle.plt"), "IN;SP1;PU0,0;PD4000,0,4000,2000,0,2000,0,0;");
  Spit(Path("half.plt"), "IN;SP1;PU400.5,0;PD4000.5,0,4000.5,2000.25;");
  Spit(Path("rectangle.cgm"),
       "BEGMF 'x'; BEGPIC 'p'; BEGPICBODY; RECT (0,0) (100.5,50); CIRCLE (50,25) 12.5; ENDPIC; ENDMF;");
  const struct {
    const char* what;
    std::function<std::string()> read;
    std::string expected;
  } cases[] = {
      {"HPGL rectangle", [&] { return ReadCad(Path("rectangle.plt")); },
       "1 of kind 9, 0.00,0.00 .. 100.00,50.00"},
      {"HPGL with decimals", [&] { return ReadCad(Path("half.plt")); },
       "1 of kind 9, 10.01,0.00 .. 100.01,50.01"},
      // A polyline and two labels on a sheet of 250 x 180 mm.
      {"gnuplot plot", [&] { return ReadCad(data + "gnuplot.plt"); },
       "1 of kind 9, 2 of kind 18, 0.00,0.00 .. 249.98,179.98"},
      {"clear-text CGM", [&] { return ReadCad(Path("rectangle.cgm")); },
       "1 of kind 5, 1 of kind 9, 0.00,0.00 .. 100.50,50.00"},
      {"RUD drawing at 1:100",
       [&] {
         gDrawingScale = 1;
         return ImportRudDrawing(data + "scale-0.0001.rud") ? "scale " + CGeneral(gDrawingScale) : "refused";
       },
       "scale 100"},
  };
  for (const char* name : kTestCLocales) {
    ScopedCLocale locale(name);
    if (name != std::string("C") && !GermanCLocaleReady(locale)) continue;
    for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what << " under " << name;
  }
}

// dxflib sets the whole C locale to "C" when it reads a file by name and
// leaves it so: the program would read and show differently after the
// first DXF import than before it.
TEST_F(CLocaleReadTest, ADxfImportLeavesTheCLocaleAsItWas) {
  for (const char* name : kTestCLocales) {
    ScopedCLocale locale(name);
    if (name != std::string("C") && !GermanCLocaleReady(locale)) continue;
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(ConvertDxfToQzv(KELVORA_SOURCE_DIR "/tests/exchange/data/slot.dxf", Path("slot.qzv")));
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before) << name;
  }
}

}  // namespace
