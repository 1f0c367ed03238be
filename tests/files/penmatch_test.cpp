// Pen-width matching and the symbol reader's texture and line-pattern helpers.
#include "drawingfile_fixture.h"

#include <QBuffer>

namespace {

// Checks how a width in millimetres becomes a pen number, and how textures and line patterns from
// a symbol file become numbers of the drawing's own. The latter two leave their results in
// gSymbolImportMap, patterns from entry 1 and textures from entry 21. The tests work on global
// tables, so each fills its inputs before the call.
class PenMatchTest : public DrawingFileTest {};

TEST_F(PenMatchTest, NearestPenIndexTakesTheLowerOfEqualPens) {
  // The table counts ten-thousandths of a millimetre, the argument millimetres: 1.04 is 10400,
  // which lies 400 from pen 10 but 600 from pen 11.
  for (int p = 1; p <= 24; ++p) gPenWidths[p] = 1000 * p;  // 0.1 .. 2.4 mm
  gPenWidths[3] = 2500;
  gPenWidths[7] = 2500;
  // Width zero gives 0, no pen, although pen 1 would be the nearest.
  EXPECT_EQ(NearestPenIndex(0.0), 0);
  EXPECT_EQ(NearestPenIndex(0.25), 3);
  EXPECT_EQ(NearestPenIndex(0.26), 3);
  EXPECT_EQ(NearestPenIndex(1.04), 10);
  EXPECT_EQ(NearestPenIndex(12000.0), 1);  // farther than 10000 mm from every pen
}

std::vector<uint8_t> PngBytes(int width, int height, QRgb colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The record starts behind its tag, which ReadEmbeddedTexture takes as a separate argument.
std::vector<uint8_t> TextureRecord(const std::string& name, const std::vector<uint8_t>& png) {
  platform::BinaryWriter w;
  w.WriteShortString(name);
  w.WriteU32(static_cast<uint32_t>(png.size()));
  w.WriteBytes(png.data(), png.size());
  auto d = w.Data();
  return std::vector<uint8_t>(d.begin(), d.end());
}

TEST_F(PenMatchTest, SymbolTexturesReuseTheDrawingsAndSkipOddWidths) {
  bildtexturnamen = {"Holz.PNG"};
  gTexturePictures = {QImage(16, 16, QImage::Format_RGB32)};
  gTextureCount = 1;
  ResetSymbolImportState();

  struct Case {
    std::string name;
    int width;
  } cases[] = {{"Holz.png", 16}, {"schmal.png", 7}, {"breit.png", 1025}, {"Stein.png", 32}};
  for (const Case& c : cases) {
    const auto record = TextureRecord(c.name, PngBytes(c.width, 8, qRgb(1, 2, 3)));
    platform::BinaryReader in(record.data(), record.size());
    ReadEmbeddedTexture(in, 'X');
  }
  // The two odd widths took no map entry; "Holz" reuses entry 0, "Stein" is new.
  EXPECT_EQ(gSymbolTextureRecords, 2);
  // Texture entries hold positions counted from 0, so 0 is a real hit here, unlike in the pattern
  // entries below.
  EXPECT_EQ(gSymbolImportMap[21], 0);
  EXPECT_EQ(gSymbolImportMap[22], 1);
  ASSERT_EQ(gTextureCount, 2);
  EXPECT_EQ(bildtexturnamen[1], "Stein.PNG");
  EXPECT_EQ(gTexturePictures[0].width(), 16);  // the drawing's own picture stays

  // The length byte promises three characters and only two follow.
  const std::vector<uint8_t> cut = {3, 'a', 'b'};
  platform::BinaryReader in(cut.data(), cut.size());
  EXPECT_THROW(ReadEmbeddedTexture(in, 'X'), std::runtime_error);
}

TEST_F(PenMatchTest, SymbolLinePatternsMapExactlyByRotationOrByScore) {
  for (int k = 0; k < 20; ++k)
    for (int m = 0; m < 12; ++m) {
      // The values 0 to 239 are all different, so one shared byte points to exactly one pattern,
      // and 255 occurs in none.
      SectionCodes[k][m] = static_cast<uint8_t>(k * 12 + m);
      gSymbolPatternRows[k][m] = 255;  // nothing alike
    }
  std::memcpy(gSymbolPatternRows[0], SectionCodes[4], 12);  // equal to pattern 5
  for (int m = 0; m < 12; ++m) gSymbolPatternRows[1][m] = SectionCodes[6][(m + 2) % 12];  // 7 turned by 2
  // 100 is 8 * 12 + 4, so it sits at place 4 of row 8; the match by score finds it from place 0.
  gSymbolPatternRows[2][0] = 100;  // one byte of pattern 9 (96..107)
  MapSymbolLinePatterns();
  EXPECT_EQ(gSymbolImportMap[1], 5);
  EXPECT_EQ(gSymbolImportMap[2], 7);
  EXPECT_EQ(gSymbolImportMap[3], 9);
  EXPECT_EQ(gSymbolImportMap[4], 0);
}

}  // namespace
