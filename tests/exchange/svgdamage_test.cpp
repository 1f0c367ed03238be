// The SVG reader on damaged and odd files: whatever it skips, refuses or
// reads only in part is said in the one message of the import, through
// "Öffnen" and "SVG als Bild" alike, and a file that gives nothing says why.
#include <QDir>
#include <QXmlStreamReader>

#include "commands/pictureimport.h"
#include "exchange/cadimage.h"
#include "exchange/cadimport.h"
#include "exchange_fixture.h"
#include "support/mutator.h"

namespace {

class SvgDamageTest : public ExchangeTest {
 protected:
  static std::string Svg(const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>" +
           body + "</svg>";
  }
  // The file of `body` cut `before` characters before the end of the body.
  static std::string CutSvg(const std::string& body, std::size_t before) {
    return Svg(body).substr(0, Svg(body).size() - 6 - before);
  }
};

TEST_F(SvgDamageTest, WhatTheReaderSkipsOrReadsInPartIsSaidOnBothPaths) {
  gCadIgnoreClip = 1;
  const std::string line = "<line x1='0' y1='0' x2='9' y2='9'/>";
  const std::string partly = "Die SVG-Datei ist fehlerhaft und wurde nur teilweise gelesen.";
  struct Case {
    const char* what;
    std::string data;
    std::string message;
  } cases[] = {
      {"an element of a damaged name", Svg(line + "<pxth d='M0 0L9 9'/><lime x1='1'/>"),
       "Nicht übernommen: 2 unbekannte Elemente."},
      {"content of another kind",
       Svg(line +
           "<foreignObject width='9' height='9'><p xmlns='http://www.w3.org/1999/xhtml'>Text</p>"
           "</foreignObject>"),
       "Nicht übernommen: 1 eingebettetes Objekt."},
      {"references to nothing and into another file",
       Svg(line + "<use xlink:href='#fehlt'/><use xlink:href='andere.svg#linie'/>"),
       "Nicht übernommen: 2 Verweise ohne Ziel."},
      {"shapes without their sizes or data",
       Svg(line + "<path/><path d=''/><circle cx='1' cy='1'/><rect width='0' height='5'/><polyline "
                  "points='1 1'/>"),
       "Nicht übernommen: 5 leere Formen."},
      {"path data with a stray character", Svg("<path d='M0 0 L9 x9 L5 5' fill='none'/>"), partly},
      {"path data without its first command", Svg("<path d='0 0 L9 9 L5 5' fill='none'/>"), partly},
      {"path data short of a command's numbers", Svg("<path d='M0 0 L9 9 L5' fill='none'/>"),
       partly},
      {"points without their pair", Svg("<polyline points='0 0 9 9 5' fill='none'/>"), partly},
      {"points with a stray character", Svg("<polyline points='0 0 9 9 5 #5' fill='none'/>"),
       partly},
      {"a file cut short", CutSvg(line + line, 10), partly},
      // Not placed at 0 nor left out without a word.
      {"coordinates beyond what a drawing holds",
       Svg(line + "<line x1='1e18' y1='0' x2='9' y2='9'/><path d='M0 0 L1e400 5' fill='none'/>"),
       "Nicht übernommen: 2 Elemente außerhalb der Zeichnung."},
      // Another program's elements are its own business.
      {"elements of another program",
       "<svg xmlns='http://www.w3.org/2000/svg' "
       "xmlns:sodipodi='http://sodipodi.sourceforge.net/DTD/"
       "sodipodi-0.dtd'><sodipodi:namedview pagecolor='#ffffff'/>" +
           line + "</svg>",
       ""},
  };
  for (const Case& c : cases) {
    Spit(Path("bild.svg"), c.data);
    const std::vector<std::string> expected =
        c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
    messages.Clear();
    ASSERT_TRUE(ImportCadFile(Path("bild.svg"))) << c.what;
    gImportRunning = 0;
    EXPECT_GT(gObjectCount, 0) << c.what;
    EXPECT_EQ(messages.Texts(), expected) << c.what;
    messages.Clear();
    EXPECT_TRUE(ImportCadPictureFile(Path("bild.svg"))) << c.what;
    EXPECT_EQ(messages.Texts(), expected) << c.what;
  }
}

// A file that gives nothing says why: damaged, what it left out, or that
// there is nothing to draw.
TEST_F(SvgDamageTest, AFileThatGivesNothingSaysWhy) {
  struct Case {
    const char* what;
    std::string data;
    std::string opened, asPicture;
  } cases[] = {
      {"only definitions", Svg("<defs><line id='a' x1='0' y1='0' x2='9' y2='9'/></defs>"),
       "Die SVG-Datei enthält nichts, was gezeichnet wird.",
       "Die SVG-Datei enthält nichts, was gezeichnet wird."},
      {"only pictures", Svg("<image xlink:href='a.png' width='5' height='5'/>"),
       "Nicht übernommen: 1 Bild.",
       "Die Datei enthält nichts, was gezeichnet werden kann.\nNicht übernommen: 1 Bild."},
      {"cut before its first shape", CutSvg("<line x1='0' y1='0' x2='9' y2='9'/>", 20),
       "Die SVG-Datei ist fehlerhaft; sie enthält nichts, was gezeichnet werden kann.",
       "Die SVG-Datei ist fehlerhaft; sie enthält nichts, was gezeichnet werden kann."},
  };
  for (const Case& c : cases) {
    Spit(Path("leer.svg"), c.data);
    messages.Clear();
    ImportCadFile(Path("leer.svg"));
    gImportRunning = 0;
    EXPECT_EQ(gObjectCount, 0) << c.what;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.opened}) << c.what;
    messages.Clear();
    EXPECT_FALSE(ImportCadPictureFile(Path("leer.svg"))) << c.what;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.asPicture}) << c.what;
  }
}

// What a file names to draw, as a reader of the file's structure sees it: one
// piece per shape, text, reference and picture, one per further subpath of a
// path; -1 when the file is no well-formed XML.
int PiecesNamed(const std::string& data) {
  QXmlStreamReader xml(QByteArray::fromStdString(data));
  static const QStringList kPieces = {"line",    "rect", "circle", "ellipse", "polyline",
                                      "polygon", "text", "use",    "image"};
  int pieces = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (kPieces.contains(xml.name())) ++pieces;
    if (xml.name() == QLatin1String("path")) {
      const QString d = xml.attributes().value("d").toString();
      pieces += static_cast<int>(std::max<qsizetype>(1, d.count('M') + d.count('m')));
    }
  }
  return xml.hasError() ? -1 : pieces;
}

// Damaged copies of files of other programs: none loses a piece without a
// word. A copy that lost a whole element or subpath and is whole XML
// otherwise cannot tell, nor can one with a changed digit.
TEST_F(SvgDamageTest, DamagedCopiesOfRealFilesLoseNothingWithoutAWord) {
  const char* const files[] = {"gnuplot.svg", "inkscape.svg", "inkscape-dxf.svg", "matplotlib.svg",
                               "plotutils.svg"};
  int checked = 0;
  for (const char* file : files) {
    QFile f(QString(KELVORA_SOURCE_DIR "/tests/exchange/data/") + file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string good = f.readAll().toStdString();
    Spit(Path("gut.svg"), good);
    TCadImage original(TCadImage::Format::Svg);
    original.LoadFromFile(Path("gut.svg"));
    const std::size_t goodEntities = original.layouts_[0].entities.size();
    const int goodPieces = PiecesNamed(good);
    ASSERT_GT(goodPieces, 0) << file;
    for (uint32_t seed = 0; seed < 80; ++seed) {
      const DamagedCopy copy = MakeDamagedCopy(good, seed);
      const int pieces = PiecesNamed(copy.bytes);
      if (pieces >= 0 && pieces < goodPieces) continue;
      Spit(Path("kaputt.svg"), copy.bytes);
      TCadImage image(TCadImage::Format::Svg);
      try {
        image.LoadFromFile(Path("kaputt.svg"));
      } catch (const TCadError&) {
        continue;  // refused with its message
      }
      ++checked;
      const bool said = !image.warning_.empty() || !image.report_.Empty();
      EXPECT_TRUE(said || image.layouts_[0].entities.size() >= goodEntities)
          << file << " copy " << seed << " (" << DamageName(copy.damage) << " at " << copy.at
          << "): " << image.layouts_[0].entities.size() << " of " << goodEntities << " pieces";
    }
  }
  EXPECT_GT(checked, 200);
}

}  // namespace
