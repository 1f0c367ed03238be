// Windows metafiles through the converter into the drawing.
#include <random>

#include "commands/pictureimport.h"
#include "exchange_fixture.h"
#include "platform/canvas.h"
#include "platform/metafile.h"
#include "platform/wmfreader.h"

namespace {

class WmfTest : public ExchangeTest {
 protected:
  std::string bytes;
  void U16(int v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16(static_cast<int>(v & 0xFFFF));
    U16(static_cast<int>(v >> 16));
  }
  void Record(int fn, std::initializer_list<int> params) {
    U32(static_cast<uint32_t>(3 + params.size()));
    U16(fn);
    for (int p : params) U16(p);
  }
  // A placeable metafile at 254 units per inch (0.1 mm per unit): a polyline,
  // a rectangle, an ellipse and a text.
  std::string Sample() {
    return Metafile(true, [&] {
      Record(0x0325, {3, 0, 0, 100, 0, 100, 50});  // (0,0) (10,0) (10,5) mm
      Record(0x041B, {200, 300, 100, 200});         // rectangle (20,10)..(30,20)
      Record(0x0418, {600, 500, 400, 300});         // ellipse in (30,40)..(50,60)
      Record(0x0521, {2, 'H' | 'i' << 8, 700, 100}); // "Hi" at (10, 70)
    });
  }
  // The same header, placeable or plain, around the records that add() writes.
  template <typename Records>
  std::string Metafile(bool placeable, Records add) {
    bytes.clear();
    if (placeable) {
      U32(0x9AC6CDD7u);
      U16(0);
      for (int v : {0, 0, 1000, 1000}) U16(v);
      U16(254);
      U32(0);
      U16(0);
    }
    U16(1);
    U16(9);
    U16(0x0300);
    U32(0);
    U16(0);
    U32(0);
    U16(0);
    add();
    Record(0, {});
    return bytes;
  }
  // A 2 x 2 bitmap of one colour (24 bits, rows of 8 bytes) as 16-bit words.
  static std::vector<int> Dib(int r, int g, int b) {
    std::vector<int> w = {40, 0, 2, 0, 2, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int row = 0; row < 2; ++row) w.insert(w.end(), {b | g << 8, r | b << 8, g | r << 8, 0});
    return w;
  }
  void Record(int fn, std::initializer_list<int> params, const std::vector<int>& more) {
    U32(static_cast<uint32_t>(3 + params.size() + more.size()));
    U16(fn);
    for (int p : params) U16(p);
    for (int p : more) U16(p);
  }
  // Texts with and without a clip box, a polygon with a hole, an arc, a pie,
  // a chord, a rounded rectangle and two bitmaps, in units of 0.1 mm.
  void Figures() {
    Record(0x0A32, {100, 50, 5, 0, 'H' | 'a' << 8, 'l' | 'l' << 8, 'o'});
    Record(0x0A32, {200, 50, 2, 4, 0, 0, 10, 10, 'O' | 'k' << 8});
    Record(0x0538, {2, 4, 3, 0, 0, 100, 0, 100, 100, 0, 100, 20, 20, 60, 20, 20, 60});
    Record(0x0817, {300, 400, 300, 600, 400, 600, 200, 400});  // a half circle over (500, 300)
    Record(0x081A, {300, 400, 300, 600, 400, 600, 200, 400});
    Record(0x0830, {300, 400, 300, 600, 400, 600, 200, 400});
    Record(0x061C, {20, 20, 500, 900, 400, 700});
    Record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 200, 200, 100, 100}, Dib(255, 0, 0));
    Record(0x0B41, {0x0020, 0x00CC, 2, 2, 0, 0, 100, 100, 500, 500}, Dib(0, 0, 255));
  }
};

TEST_F(WmfTest, TextsPolygonsWithHolesArcsAndBitmapsAreRead) {
  std::vector<platform::WmfPrimitive> figures;
  ASSERT_TRUE(platform::ReadWmfBytes(Metafile(true, [&] { Figures(); }), figures));
  std::string kinds;
  for (const auto& f : figures) kinds += "LPETB"[f.kind];
  EXPECT_EQ(kinds, "TTPLPPPBB");
  EXPECT_EQ(figures[0].text, "Hallo");
  EXPECT_EQ(figures[1].text, "Ok");
  EXPECT_EQ(figures[2].rings, (std::vector<int>{4, 3}));
  // The arc runs counter-clockwise on the sheet from (60, 30) over (50, 20) to (40, 30) mm.
  const auto& arc = figures[3].xy;
  ASSERT_GE(arc.size(), 6u);
  EXPECT_NEAR(arc.front(), 60, 1e-9);
  EXPECT_NEAR(arc[arc.size() / 2], 20, 1e-6);  // the y of the middle point
  EXPECT_NEAR(arc[arc.size() - 2], 40, 1e-9);
  EXPECT_NEAR(figures[4].xy[figures[4].xy.size() - 2], 50, 1e-9);  // the pie ends at the centre
  EXPECT_EQ(figures[7].image.size(), QSize(2, 2));
  EXPECT_EQ(figures[7].image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(figures[7].xy, (std::vector<double>{10, 10, 30, 30}));
  EXPECT_EQ(figures[8].image.pixel(1, 1), qRgb(0, 0, 255));

  // Through the converter: the bitmaps cannot come along, and the user is told.
  Spit(Path("figures.wmf"), bytes);
  ClearForOpen();
  ImportWmf(Path("figures.wmf"), false);
  ASSERT_EQ(gLoadFailed, 0);
  EXPECT_EQ(CountKind(kKindFlowText), 2);
  EXPECT_EQ(CountKind(kKindPolygon),
            5);  // two outlines of the polygon with a hole, pie, chord, rounded rectangle
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Nicht übernommen: 2 Bilder."});
}

TEST_F(WmfTest, APlainMetafileIsPlacedAsAPictureAtItsDefaultSizeAndShowsItsBitmaps) {
  // Window 2000 x 1000 at 1440 units per inch.
  const std::string plain = Metafile(false, [&] {
    Record(0x020C, {1000, 2000});
    Figures();
  });
  Spit(Path("plain.wmf"), plain);
  ASSERT_TRUE(ImportPictureFile(Path("plain.wmf")));
  ASSERT_EQ(GetObjectKind(gObjectCount), kKindMetafile);
  double c[6];
  std::string stored;
  GetMetafile(gObjectCount, c[0], c[1], c[2], c[3], c[4], c[5], stored);
  EXPECT_NEAR((c[2] - c[0]) * gZoom, 35.28, 0.01);
  EXPECT_NEAR((c[5] - c[1]) * gZoom, 17.64, 0.01);
  QImage shown(200, 100, QImage::Format_RGB32);
  shown.fill(Qt::white);
  {
    platform::Canvas canvas(shown);
    ASSERT_TRUE(platform::PlayMetafile(canvas, stored, 0, 0, 200, 100));
  }
  EXPECT_EQ(shown.pixel(20, 20), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(55, 55), qRgb(0, 0, 255));
}

TEST_F(WmfTest, ImportGivesLinesPolygonEllipseAndText) {
  Spit(Path("in.wmf"), Sample());
  ClearForOpen();
  ImportWmf(Path("in.wmf"), false);
  ASSERT_EQ(gLoadFailed, 0) << (messages.Texts().empty() ? "" : messages.Texts()[0]);
  EXPECT_EQ(CountKind(kKindLine), 2);
  EXPECT_EQ(CountKind(kKindPolygon), 1);
  EXPECT_EQ(CountKind(kKindArc), 1);
  EXPECT_EQ(CountKind(kKindFlowText), 1);
  // The sheet spans the drawing: its top left is the metafile's (0, 0).
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_NEAR(x1 - gSheetLeft, 0.0, 1e-9);
  EXPECT_NEAR(y1 - gSheetTop, 0.0, 1e-9);
  EXPECT_NEAR(x2 - gSheetLeft, 10.0, 1e-9);
  const auto d = Describe();
  const std::string all = [&] {
    std::string s;
    for (const auto& x : d) s += x + "\n";
    return s;
  }();
  EXPECT_NE(all.find(" r10.000000/10.000000 "), std::string::npos) << all;
  EXPECT_NE(all.find("'Hi'"), std::string::npos) << all;
}

// A record whose parameters do not fit it is skipped and the rest read, as
// is one whose size cannot be when its kind tells its size, and an end
// record amid the records the header counts; a record of no size and no
// kind, or a file cut short, gives what came before; each says so. A file
// that is no metafile, or whose damage leaves nothing, leaves the drawing
// as it was, with a message.
TEST_F(WmfTest, DamagedMetafilesBringWhatTheirRecordsHoldAndSaySo) {
  Line(4900, 4950, 5000, 5000);
  const std::string good = Sample();
  // The records: the polyline at byte 40 (two lines), the rectangle at 60,
  // the ellipse at 74, the text at 88, the end at 102.
  const auto changed = [&](std::size_t at, char to) {
    std::string s = good;
    s[at] = to;
    return s;
  };
  // Six bytes from `at` zeroed: a record of size 0 and no function.
  const auto zeroed = [&](std::size_t at) { return good.substr(0, at) + std::string(6, '\0') + good.substr(at + 6); };
  // An end record put in before the ellipse, the header counting the file's words.
  std::string endAmid = good.substr(0, 74) + std::string("\x03\0\0\0\0\0", 6) + good.substr(74);
  const auto words = static_cast<uint32_t>((endAmid.size() - 22) / 2);
  for (int k = 0; k < 4; ++k) endAmid[22 + 6 + k] = static_cast<char>(words >> (8 * k));
  std::mt19937 rng(5);
  std::string random(2000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  const std::string file = Path("bad.wmf");
  const std::string unreadable = "Die WMF-Datei " + file + " kann nicht gelesen werden.";
  const std::string skippedOne =
      "Die WMF-Datei " + file + " enthält einen beschädigten Datensatz; er wurde übersprungen.";
  struct Case {
    const char* what;
    std::string data;
    int added;
    std::string message;
  } cases[] = {
      {"a polyline count beyond its record", changed(40 + 6, 0x7F), 3, skippedOne},
      {"a record of one word", changed(74, 1), 4, skippedOne},
      {"a polyline of one word", changed(40, 1), 3, skippedOne},
      {"an end record amid the records", endAmid, 5, skippedOne},
      {"a record of size 0", zeroed(74), 3,
       "Die WMF-Datei " + file +
           " ist ab Byte 74 beschädigt oder abgeschnitten; gelesen wurde sie bis dahin."},
      {"cut in the text", good.substr(0, good.size() - 8), 4,
       "Die WMF-Datei " + file +
           " ist ab Byte 88 beschädigt oder abgeschnitten; gelesen wurde sie bis dahin."},
      {"cut before the end record", good.substr(0, 102), 5,
       "Die WMF-Datei " + file +
           " endet ohne ihren Schlussdatensatz, vielleicht ist sie abgeschnitten. Sie wurde bis "
           "zu ihrem Ende gelesen."},
      {"damaged in the first record", zeroed(40), 0,
       "Die WMF-Datei " + file +
           " ist ab Byte 40 beschädigt oder abgeschnitten; gelesen wurde sie bis dahin."},
      {"no metafile", random, 0, unreadable},
      {"empty", std::string(), 0, unreadable},
  };
  for (const Case& c : cases) {
    const int32_t start = gObjectCount;
    const auto was = Describe();
    Spit(file, c.data);
    messages.Clear();
    ImportWmf(file, false);
    EXPECT_EQ(gObjectCount - start, c.added) << c.what;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(gLoadFailed, c.added == 0 ? 1 : 0) << c.what;
    if (c.added == 0) {
      EXPECT_EQ(Describe(), was) << c.what;
    }
  }
}

// A chart's bars filled by raster operations of the brush, pixels, and
// texts in Japanese and Russian fonts, one turned (bars.wmf, made by
// make-fixtures.py).
TEST_F(WmfTest, FilledBarsPixelsAndTextsInTheirFontsCharacterSetArrive) {
  const std::string file = KELVORA_SOURCE_DIR "/tests/exchange/data/bars.wmf";
  std::vector<platform::WmfPrimitive> figures;
  std::vector<platform::WmfLeftOut> left;
  ASSERT_TRUE(platform::ReadWmfFile(file, figures, &left));
  std::string kinds;
  for (const auto& f : figures) kinds += "LPETBD"[f.kind];
  ASSERT_EQ(kinds, "PPDDTT");
  const double mm = 25.4 / 1440;
  for (int k : {0, 1}) {
    EXPECT_TRUE(figures[k].filled && !figures[k].stroked) << k;
    EXPECT_EQ(figures[k].brushColour, 0x0000FFu) << k;
  }
  EXPECT_NEAR(figures[0].xy[0], 200 * mm, 1e-9);
  EXPECT_NEAR(figures[0].xy[5], (100 + 567) * mm, 1e-9);
  EXPECT_NEAR(figures[1].xy[0], 600 * mm, 1e-9);
  EXPECT_NEAR(figures[1].xy[1], 384 * mm, 1e-9);
  EXPECT_EQ(figures[2].xy, (std::vector<double>{2000 * mm, 1000 * mm}));
  EXPECT_EQ(figures[2].penColour, 0x00FF00u);
  EXPECT_EQ(figures[4].text, "日本");
  EXPECT_EQ(figures[5].text, "Мир");
  std::string leftOut;
  for (const auto& e : left) leftOut += e.singular + " " + std::to_string(e.count) + ";";
  EXPECT_EQ(leftOut, "Rasteroperation 1;Textdrehung 1;");

  // As a picture the bars and pixels are drawn; the inverted box and the
  // turned text are named.
  messages.Clear();
  ASSERT_TRUE(ImportPictureFile(file));
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{"Nicht übernommen: 1 Rasteroperation, 1 Textdrehung."});
  double c[6];
  std::string stored;
  GetMetafile(gObjectCount, c[0], c[1], c[2], c[3], c[4], c[5], stored);
  QImage shown(288, 144, QImage::Format_RGB32);  // 0.1 pixel per unit
  shown.fill(Qt::white);
  {
    platform::Canvas canvas(shown);
    ASSERT_TRUE(platform::PlayMetafile(canvas, stored, 0, 0, 288, 144));
  }
  EXPECT_EQ(shown.pixel(30, 40), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(70, 50), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(200, 100), qRgb(0, 255, 0));
  EXPECT_EQ(shown.pixel(10, 5), qRgb(255, 255, 255));

  // Through the converter the bars keep their outlines and the pixels come
  // as points; what the intermediate file cannot hold is named.
  ClearForOpen();
  messages.Clear();
  ImportWmf(file, false);
  ASSERT_EQ(gLoadFailed, 0);
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{"Nicht übernommen: 1 Rasteroperation, 1 Textdrehung, 2 "
                                     "Füllungen, 5 Schriftzeichen außerhalb von Windows-1252."});
  EXPECT_EQ(CountKind(kKindPolygon), 2);
  EXPECT_EQ(CountKind(kKindFlowText), 2);
  int points = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    if (GetObjectKind(i) == kKindLine) GetLinePoints(i, x1, y1, x2, y2);
    if (x1 == x2 && y1 == y2) ++points;
  }
  EXPECT_EQ(points, 2);
}

}  // namespace
