// Damaged files as a table: what is read before the damage stays, damaged
// records are skipped to the next separator, sizes, counts and indexes out
// of range are damage, and nothing reads out of bounds (the tests run under
// AddressSanitizer).
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "commands/sheets.h"
#include "drawingfile_fixture.h"
#include "kernel/images_store.h"
#include "kernel/texts.h"
#include "platform/maskbitmap.h"

namespace {

// The message after a load of the file that lost records.
std::vector<std::string> Lost(int n, const std::string& file = "d.krz") {
  const std::string count = n == 1 ? "1 Objekt konnte" : std::to_string(n) + " Objekte konnten";
  return {"Die Zeichnung \"" + file + "\" ist beschädigt: " + count + " nicht gelesen werden."};
}
// The message after a load whose file ended early, having read `read`
// objects (and lost `lost` damaged records before the end).
std::vector<std::string> Cut(int read, int lost = 0, const std::string& file = "d.krz") {
  return {lost > 0 ? Lost(lost, file)[0] + "\n" + TruncatedDrawingMessage("", read)
                   : TruncatedDrawingMessage(file, read)};
}

class DamageTest : public DrawingFileTest {
 protected:
  // Opens the file the way the file dispatch does: a failure the reader has
  // not reported itself is reported as a defective file.
  void Dispatch(const std::string& path) {
    Load(path);
    if (gLoadFailed == 1 && gLoadDiscardAll == 0)
      platform::ShowMessage(platform::MsgType::Error, gMsgFileDefective);
  }
};

void Lines(FileBuilder& b, int from, int count) {
  for (int k = from; k < from + count; ++k) {
    b.Line(k, k, k + 1, k + 1);
    b.Sep();
  }
}

std::vector<uint8_t> CutOff(std::vector<uint8_t> bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

// A "ZEI.01" file with a preview: its stored length, then its bytes (each
// from a function of the byte's number), the other sections and `lines`
// lines.
template <typename F>
std::vector<uint8_t> PreviewFile(uint32_t length, size_t count, F&& byte, int lines) {
  FileBuilder b;
  b.Tag("ZEI.01");
  b.U16(8);
  b.Section1(true);
  b.U32(length);
  for (size_t k = 0; k < count; ++k) b.U8(byte(k));
  b.Sep();
  b.Section3();
  b.Sep();
  b.Section4();
  b.Sep();
  b.Section5(true, true);
  b.Sep();
  Lines(b, 1, lines);
  b.U8('Z');
  return b.Bytes();
}

TEST_F(DamageTest, DamagedFilesAsTable) {
  const auto threeLines = ZeiFile([](FileBuilder& b) { Lines(b, 1, 3); });
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int lines;            // lines read
    int groupEnds;        // group ends in the drawing
    std::vector<std::string> texts;  // messages, in order
    uint8_t failed;
  } cases[] = {
      {"cut before Z inside the third line", CutOff(threeLines, 20), 2, 0, Cut(2, 1), 0},
      {"cut inside a colour behind lines and their layers and pens", CutOff(ZeiFile([](FileBuilder& b) {
         b.U8('H'), b.U8(1), b.U8('P'), b.U8(2);
         Lines(b, 1, 1);
         b.U8('P'), b.U8(3);
         Lines(b, 2, 1);
         b.U8('C'), b.I32(0x102030);
       }), 3),  // "Z" and two bytes of the colour
       2, 0, Cut(2, 1), 0},
      {"cut right after the header", std::vector<uint8_t>(threeLines.begin(), threeLines.begin() + 11), 0, 0, Cut(0), 0},
      {"G without Y",
       ZeiFile([](FileBuilder& b) {
         b.U8('G');
         for (double v : {0.0, 0.0, 5.0, 5.0}) b.F64(v);
         b.Str("Tisch");
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 1, {"Es sind defekte Gruppen enthalten!\rAnzahl: 1", "Es wird versucht, die Zeichnung zu reparieren!"}, 0},
      {"Y without G", ZeiFile([](FileBuilder& b) {
         b.U8('Y');
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, {}, 0},
      {"no drawing", {'H', 'a', 'l', 'l', 'o', ' ', 'W', 'e', 'l', 't', '!'}, 0, 0,
       {"Datei enthält keine gültige Zeichnung oder ist defekt!"}, 1},
      {"empty file", {}, 0, 0, {"Datei enthält keine gültige Zeichnung oder ist defekt!"}, 1},
      {"unknown tags between records", ZeiFile([](FileBuilder& b) {
         Lines(b, 1, 1);
         for (int t : {0x01, 0x02, 0xFF, int('L'), 0x00}) b.U8(static_cast<uint8_t>(t));
         b.Sep();
         Lines(b, 2, 1);
       }),
       2, 0, Lost(1), 0},
      // A damaged byte that reads as the end record: records still follow.
      {"end record amid the records", ZeiFile([](FileBuilder& b) {
         Lines(b, 1, 1);
         b.U8('Z'), b.U8('x');
         b.Sep();
         Lines(b, 2, 2);
       }),
       3, 0, Lost(1), 0},
      // Behind the true end only the printer name may follow; a damaged
      // name loses nothing.
      {"end record and a damaged printer name", [] {
         auto bytes = ZeiFile([](FileBuilder& b) { Lines(b, 1, 2); });
         for (int c : {200, int('H'), int('P')}) bytes.push_back(static_cast<uint8_t>(c));
         return bytes;
       }(),
       2, 0, {}, 0},
      {"record without its separator", ZeiFile([](FileBuilder& b) {
         b.Line(1, 1, 2, 2);
         b.U8('x'), b.U8('x'), b.U8('x');
         Lines(b, 2, 2);  // the search for the separator passes line 2
       }),
       1, 0, Lost(1), 0},
      {"view of another size than 4320", ZeiFile([](FileBuilder& b) {
         b.U8('Q'), b.Str("Kaputt"), b.U32(4321);
         for (int k = 0; k < 4321; ++k) b.U8(0);
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, Lost(1), 0},
      {"view size beyond the end", ZeiFile([](FileBuilder& b) {
         b.U8('Q'), b.Str("Kaputt"), b.U32(0xFFFFFFFF);
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, Lost(1), 0},
      {"sheets beyond 128", ZeiFile([](FileBuilder& b) {
         b.U8('u'), b.U32(200);
         for (int k = 0; k < 200; ++k) b.Str("B"), b.I32(0), b.I32(0), b.I32(10), b.I32(10);
         b.U32(1);
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, Lost(1), 0},
      // Out-of-range layers and pens no longer lose anything (they become
      // layer 1 and pen 24).
      {"layer 0 and 65, pen 30", ZeiFile([](FileBuilder& b) {
         b.U8('H'), b.U8(0);
         b.Sep();
         b.U8('H'), b.U8(65);
         b.Sep();
         b.U8('P'), b.U8(30);
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, {}, 0},
      {"polygon without points and one longer than the file", ZeiFile([](FileBuilder& b) {
         b.U8('F'), b.U16(0), b.U8(0);
         b.Sep();
         b.U8('f'), b.U16(60000), b.F64(1), b.F64(2);
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, Lost(2), 0},
      {"gradient whose second count exceeds its points", ZeiFile([](FileBuilder& b) {
         b.U8('V'), b.U16(2), b.U8(7), b.U16(3), b.I32(0), b.I32(0);
         for (int k = 0; k < 4; ++k) b.F64(0);
         b.U8(0);
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, Lost(1), 0},
      {"numbers that are none or far out of range", ZeiFile([](FileBuilder& b) {
         b.U8('B'), b.F64(std::nan("")), b.F64(0), b.F64(1), b.F64(1);
         b.F32(0), b.F32(90), b.F32(0), b.U8(0);
         b.Sep();
         b.U8('T'), b.F64(0), b.F64(0), b.F32(1e30f), b.F32(0), b.F32(0);
         for (int k = 0; k < 6; ++k) b.U8(0);
         b.Str("Text"), b.Str("Arial");
         b.Sep();
         b.U8('K');
         for (int k = 0; k < 8; ++k) b.F64(k == 3 ? 1e200 : 1.0);
         b.U8(0);
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, Lost(3), 0},
      {"texture that is no picture, mask with a bad header", ZeiFile([](FileBuilder& b) {
         b.U8('X'), b.Str("a.png"), b.U32(4), b.U32(0x12345678);
         b.Sep();
         b.U8(0xDC), b.U32(100), b.U8('B'), b.U8('M'), b.U32(0xFFFFFF00);
         b.Sep();
         Lines(b, 1, 1);
       }),
       1, 0, Lost(2), 0},
      {"more than 64 layers", [] {
         FileBuilder b;
         b.Tag("ZEI.01");
         b.U16(8);
         b.Section1(true);
         b.Sep();
         b.Section3();
         b.Sep();
         b.U8(1);
         for (int l = 1; l <= 70; ++l) {
           b.Str("L" + std::to_string(l)), b.U8(1), b.F64(0), b.U8(1), b.U8(1);
           b.Str("U"), b.U8(1), b.U8(0);
         }
         b.U8(0), b.U8(1), b.U8(1);
         b.Sep();
         b.Section5(true, true);
         b.Sep();
         Lines(b, 1, 1);
         b.U8('Z');
         return b.Bytes();
       }(),
       1, 0, {"Die Zeichnung \"d.krz\" ist beschädigt. Nicht vollständig gelesen: Ebenen."}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    WriteAll(Path("d.krz"), c.bytes);
    Dispatch(Path("d.krz"));
    EXPECT_EQ(CountKind(kKindLine), c.lines);
    EXPECT_EQ(CountKind(kKindArc) + CountKind(kKindText) + CountKind(kKindBezier), 0);
    EXPECT_EQ(CountKind(kKindGroupEnd), c.groupEnds);
    EXPECT_EQ(Said(), c.texts);
    EXPECT_EQ(gLoadFailed, c.failed);
    // Out-of-range values took no effect.
    EXPECT_EQ(gSheetCount, 1);
    EXPECT_GE(gCurrentLayer, 1);
    EXPECT_LE(gCurrentLayer, 64);
    EXPECT_TRUE(gViewNames[1].empty());
  }
}

// A sheet of the sheet table whose size a damaged file gives beyond what a
// sheet can be (the active sheet is saved in 16 bits a side) is limited on
// opening and named in the damage message; made the active sheet, it
// survives the next save.
TEST_F(DamageTest, SheetSizesBeyondWhatASheetCanBeAreLimited) {
  gSheetCount = 3;
  gSheetNames[2] = "Lageplan";
  gSheets[2] = {100, 200, 420, 297};
  gSheetNames[3] = "Detail";
  gSheets[3] = {100, 200, 594, 841};
  auto bytes = Save();
  // The damage: the first sheet 70000 mm wide, the second -3 mm high.
  const auto damage = [&bytes](std::array<int32_t, 2> from, std::array<int32_t, 2> to) {
    const auto* f = reinterpret_cast<const uint8_t*>(from.data());
    const auto at = std::search(bytes.begin(), bytes.end(), f, f + sizeof from);
    ASSERT_NE(at, bytes.end());
    std::memcpy(&*at, to.data(), sizeof to);
  };
  damage({420, 297}, {70000, 297});
  damage({594, 841}, {594, -3});
  WriteAll(Path("d.krz"), bytes);
  Load(Path("d.krz"));
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{
                "Das Blatt \"Lageplan\" war 70000 × 297 mm groß, ein Blatt misst 1 bis 65535 mm je Seite: Es ist "
                "jetzt 65535 × 297 mm groß.\nDas Blatt \"Detail\" war 594 × -3 mm groß, ein Blatt misst 1 bis 65535 "
                "mm je Seite: Es ist jetzt 594 × 1 mm groß."});
  EXPECT_EQ(gLoadDamaged, 1);
  ASSERT_EQ(gSheetCount, 3);
  EXPECT_EQ(gSheets[2].Width, 65535);
  EXPECT_EQ(gSheets[2].Height, 297);
  EXPECT_EQ(gSheets[3].Width, 594);
  EXPECT_EQ(gSheets[3].Height, 1);

  gCurrentSheet = 2;
  getblatt();
  Save("b.krz");
  Load(Path("b.krz"));
  EXPECT_EQ(gSheetWidth, 65535);
  EXPECT_EQ(gSheetHeight, 297);
}

// Pictures whose data cannot be decoded (records that read whole) are named
// when the drawing opens, are not decoded again at each redraw, and keep
// their data: saved again, they are what they were.
TEST_F(DamageTest, PicturesThatCannotBeDecodedAreNamedOnceAndKept) {
  QImage picture(40, 30, QImage::Format_RGB888);
  picture.fill(qRgb(10, 120, 200));
  ASSERT_TRUE(AddRasterImage(picture, 0, 10, 10, 50, 10, 10, 40));
  StampNewObject(gObjectCount);
  std::string good = gRasterPool[gRecordIndex[1]].Image, flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
  const std::vector<std::string> damaged = {flipped, good.substr(0, good.size() - 20)};
  for (const std::string& data : damaged) {
    ASSERT_TRUE(AddRasterImageFromStream(data, 0, 60, 10, 100, 10, 60, 40));
    StampNewObject(gObjectCount);
  }
  Save("d.krz");
  Load(Path("d.krz"));
  EXPECT_EQ(Said(), std::vector<std::string>{
                        "Die Zeichnung \"d.krz\" ist beschädigt: 2 Bilder konnten nicht gelesen werden."});
  // Nothing is lost: the drawing may be saved under its name.
  EXPECT_EQ(gLoadDamaged, 0);
  ASSERT_EQ(CountKind(kKindRaster), 3);
  std::vector<std::string> kept;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (GetObjectKind(i) != kKindRaster) continue;
    const TRasterRecord& r = gRasterPool[gRecordIndex[i]];
    const bool whole = r.Image == good;
    EXPECT_EQ(r.DecodedValid, whole ? kPictureDecoded : kPictureUndecodable);
    if (!whole) kept.push_back(r.Image);
  }
  EXPECT_EQ(kept, damaged);
}

TEST_F(DamageTest, AMissingOrUnreadableFileIsReportedByTheDispatch) {
  Dispatch(Path("fehlt.krz"));
  EXPECT_EQ(gLoadFailed, 1);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die gewählte Datei ist defekt und kann nicht verwendet werden."});
  messages.Clear();
  Dispatch(dir.path().toStdString());  // a folder
  EXPECT_EQ(gLoadFailed, 1);
  EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(DamageTest, APreviewIsSkippedByItsLengthEvenWhenItHoldsSeparators) {
  // A preview of the usual size whose last bytes look like a separator: the
  // search for the separator alone would stop inside the picture.
  WriteAll(Path("p.krz"), PreviewFile(84726, 84726, [](size_t k) -> uint8_t {
             return k % 7 == 0 ? '{' : k % 7 == 1 ? '|' : k % 7 == 2 ? '}' : 0;
           }, 2));
  Dispatch(Path("p.krz"));
  EXPECT_EQ(CountKind(kKindLine), 2);
  EXPECT_DOUBLE_EQ(gFreehandOptions.relativeOverhang, 10.0);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(DamageTest, ADamagedPreviewLengthFallsBackToTheSearch) {
  // The stored length runs past the end: the reader searches the first
  // separator behind the usual preview, not the one inside the picture.
  WriteAll(Path("p.krz"), PreviewFile(0xFFFFFF, 3 + 84719, [](size_t k) -> uint8_t {
             return k < 3 ? kSeparator[k] : 0;
           }, 2));
  Dispatch(Path("p.krz"));
  EXPECT_EQ(CountKind(kKindLine), 2);
}

TEST_F(DamageTest, RandomBytesAfterAValidHeaderNeverCrash) {
  const auto good = ZeiFile([](FileBuilder& b) { Lines(b, 1, 5); });
  uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    auto bytes = good;
    for (int k = 0; k < 8; ++k) {
      seed = seed * 1103515245 + 12345;
      const size_t at = 11 + (seed >> 8) % (bytes.size() - 11);
      bytes[at] = static_cast<uint8_t>(seed >> 24);
    }
    WriteAll(Path("r.krz"), bytes);
    Load(Path("r.krz"));
    EXPECT_LE(CountKind(kKindLine), 5);
  }
}

// The reader holds a large file a piece of about a megabyte at a time: what
// crosses from one piece into the next (records, a preview, the search for a
// separator, a picture whose bytes are used after its separator was read)
// reads as in a small file, and a file cut at its end loses only the record
// that was cut.
TEST_F(DamageTest, FilesOfSeveralPiecesAsTable) {
  constexpr int kLines = 100000;  // 3.6 MB
  const size_t kBeyondPiece = size_t{3} << 19;  // 1.5 MiB
  QImage noise(700, 600, QImage::Format_RGB32);
  uint32_t seed = 99;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, seed = seed * 1103515245 + 12345);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  noise.save(&buffer, "PNG");
  ASSERT_GT(static_cast<size_t>(png.size()), size_t{1} << 20);

  const auto lines = ZeiFile([](FileBuilder& b) { Lines(b, 1, kLines); });
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int lines;
    std::vector<std::string> texts;
    int textures;
  } cases[] = {
      {"lines only", lines, kLines, {}, 0},
      {"cut inside the last line", CutOff(lines, 20), kLines - 1, Cut(kLines - 1, 1, "g.krz"), 0},
      {"a record without its separator, the next one far behind", ZeiFile([&](FileBuilder& b) {
         Lines(b, 1, 1000);
         b.Line(0, 0, 1, 1);
         for (size_t k = 0; k < kBeyondPiece; ++k) b.U8(0);
         b.Sep();
         Lines(b, 2000, 1000);
       }),
       2000, Lost(1, "g.krz"), 0},
      {"a picture larger than a piece", ZeiFile([&](FileBuilder& b) {
         Lines(b, 1, 1000);
         b.U8('X'), b.Str("rauschen.png"), b.U32(static_cast<uint32_t>(png.size()));
         for (char c : png) b.U8(static_cast<uint8_t>(c));
         b.Sep();
         Lines(b, 2000, 1000);
       }),
       2000, {}, 1},
      {"a preview larger than a piece",
       PreviewFile(static_cast<uint32_t>(kBeyondPiece), kBeyondPiece,
                   [](size_t k) { return static_cast<uint8_t>(k); }, 1000),
       1000, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    gTexturePictures.clear();
    gTextureCount = 0;
    WriteAll(Path("g.krz"), c.bytes);
    Dispatch(Path("g.krz"));
    EXPECT_EQ(CountKind(kKindLine), c.lines);
    EXPECT_EQ(Said(), c.texts);
    EXPECT_EQ(gLoadFailed, 0);
    ASSERT_EQ(gTextureCount, c.textures);
    if (c.textures == 1) {
      EXPECT_EQ(gTexturePictures[0].convertToFormat(QImage::Format_RGB32), noise);
    }
    // The last line read is the file's last whole one.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(gObjectCount, x1, y1, x2, y2);
    EXPECT_EQ(x1, c.lines == 2000 ? 2999 : c.lines);
  }
}

// A file cut short by someone else while it is read (or a read that fails)
// ends the load: it is reported as a file that cannot be read, as when it
// cannot be read at all, and the reader does not search on for data that
// is no longer there.
TEST_F(DamageTest, AFileThatShrinksWhileItIsReadCannotBeRead) {
  WriteAll(Path("s.krz"), ZeiFile([](FileBuilder& b) { Lines(b, 1, 100000); }));
  host.onProgress = [this](int percent) {
    if (percent == 10) std::filesystem::resize_file(Path("s.krz"), size_t{2} << 20);
  };
  Dispatch(Path("s.krz"));
  EXPECT_EQ(gLoadFailed, 1);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{gMsgFileDefective});
}

}  // namespace

namespace {

// A mask whose rows climb from 0 to 255 and on: its codes hold the bytes of
// a separator, where a search for one would stop inside the mask.
QImage ClimbingMask(int width, int height) {
  QImage m(width, height, QImage::Format_Grayscale8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) m.scanLine(y)[x] = static_cast<uchar>((x + y) % 256);
  return m;
}

// A mask costs only itself: a mask that does not fill its bitmap is named,
// its picture stays without it, opaque, and every object and every other
// mask arrives; a damaged length of the mask's own leaves the length field
// of the record, by which the mask reads whole; a picture record that is
// refused leaves its mask to no other picture.
TEST_F(DamageTest, ADamagedMaskLosesOnlyItself) {
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(AddLine(0, k, 0, k + 5, 5));
    StampNewObject(gObjectCount);
  }
  const QImage masks[2] = {ClimbingMask(300, 4), ClimbingMask(5, 40)};
  int32_t pictures[2] = {};
  for (int k = 0; k < 2; ++k) {
    QImage picture(8, 6, QImage::Format_RGB888);
    picture.fill(qRgb(10, 120, 200 - k));
    ASSERT_TRUE(AddRasterImage(picture, 0, 10 + 20 * k, 10, 18 + 20 * k, 10, 10 + 20 * k, 16));
    StampNewObject(gObjectCount);
    SetRasterMask(gObjectCount, &masks[k]);
    pictures[k] = gObjectCount;
  }
  const std::string secondPng = gRasterPool[gRecordIndex[pictures[1]]].Image;
  const auto whole = Save("d.krz");
  const auto find = [&whole](const std::string& part) {
    const auto at = std::search(whole.begin(), whole.end(), part.begin(), part.end(),
                                [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
    EXPECT_NE(at, whole.end());
    return static_cast<size_t>(at - whole.begin());
  };
  const std::string firstMask = platform::EncodeMaskBitmap(masks[0]);
  ASSERT_NE(firstMask.find("{|}"), std::string::npos);
  const size_t mask = find(firstMask);
  auto taller = whole, ownLength = whole, refused = whole;
  ++taller[mask + 22];          // one row more than the codes fill
  ownLength[mask + 3] ^= 0x10;  // the bitmap's own length
  const size_t record = find(secondPng) - 4 - 4 * 8 - 1;  // "I", four numbers, the length
  ASSERT_EQ(whole[record], 'I');
  const double none = std::nan("");
  std::memcpy(&refused[record + 1], &none, 8);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int rasters;
    bool firstMasked;
    std::vector<std::string> said;
  } cases[] = {
      {"a mask of fewer rows than its header names", taller, 2, false,
       {"Die Zeichnung \"d.krz\" ist beschädigt: 1 Transparenzmaske konnte nicht gelesen werden."}},
      {"the mask's own length damaged", ownLength, 2, true, {}},
      {"the second picture refused before its mask", refused, 1, true, Lost(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.Clear();
    WriteAll(Path("d.krz"), c.bytes);
    Load(Path("d.krz"));
    EXPECT_EQ(Said(), c.said);
    EXPECT_EQ(gLoadDamaged, c.said.empty() ? 0 : 1);
    EXPECT_EQ(CountKind(kKindLine), 3);
    ASSERT_EQ(CountKind(kKindRaster), c.rasters);
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (GetObjectKind(i) != kKindRaster) continue;
      const bool first = i == pictures[0];
      const bool masked = !first || c.firstMasked;
      EXPECT_EQ(HasRasterMask(i), masked) << i;
      EXPECT_EQ(gRasterPool[gRecordIndex[i]].Transparency, masked ? 1 : 0) << i;
      EXPECT_EQ(GetRasterMask(i), masked ? masks[first ? 0 : 1] : QImage()) << i;
    }
  }
}

}  // namespace
