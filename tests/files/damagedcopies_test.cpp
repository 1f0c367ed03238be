// Damaged copies of the program's own files, a few hundred per format, the
// way files get damaged on the way to a user: whatever a reader makes of
// them, it never crashes or hangs, and it never brings in fewer objects than
// the good file holds without saying so.
#include <QFile>
#include <algorithm>
#include <functional>
#include <set>

#include "commands/opendrawing.h"
#include "commands/palette.h"
#include "files/symbolfile.h"
#include "tests/files/drawingfile_fixture.h"
#include "tests/support/mutator.h"
#include "tests/support/sample_drawing.h"

namespace {

// The symbol reader writes a wrong header on the drawing area.
class CanvasTextHost : public FileTestHost {
 public:
  void DrawCanvasText(int, int, const std::string& text) override { canvasText = text; }
  std::string canvasText;
};

// The lines of a text, without their line ends (a line that lost its LF
// to damage keeps the CR, which readers take for a line end too).
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end = 0; end != std::string::npos; from = end + 1) {
    end = text.find('\n', from);
    std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

bool IsNumberLine(const std::string& line) {
  return line.find_first_not_of("-.0123456789") == std::string::npos;
}

// A file of one value a line cannot tell lines that were lost whole, or run
// together into one number: the copy differs from the good file in one run
// of lines, and its side of the run is nothing or a single number.
bool OnlyValuesLostOrRunTogether(const std::string& good, const std::string& copy) {
  const auto a = SplitLines(good), b = SplitLines(copy);
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const size_t run = b.size() - head - tail;
  return run == 0 || (run == 1 && IsNumberLine(b[head]));
}

class DamagedCopiesTest : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    SetKernelHost(&canvasHost);
    gClipboardCopyActive = 0;
  }

  int ExistingObjects() const {
    int n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) ++n;
    return n;
  }

  // One way of reading a file as the user does: the objects (or colours) it
  // brought in.
  using TReadFile = std::function<int(const std::string& path)>;

  // A damaged copy, and what was done to it.
  struct TCopy {
    std::string bytes, what;
  };
  using TMakeCopy = std::function<TCopy(uint32_t k)>;
  // The copies of the tests' mutator.
  static TMakeCopy Mutated(const std::string& good) {
    return [&good](uint32_t seed) {
      const DamagedCopy c = MakeDamagedCopy(good, seed);
      return TCopy{c.bytes, "copy " + std::to_string(seed) + " (" + DamageName(c.damage) + " at " +
                                std::to_string(c.at) + " of " + std::to_string(good.size()) +
                                " bytes)"};
    };
  }

  // Reads the good file, then `copies` damaged copies of it: a copy that
  // brings in less than the good file must have said so, and where
  // `fileNamed`, said so with the name of the user's file. Copies listed in
  // `unknowable` are left out.
  void CheckDamagedCopies(const std::string& name, const std::string& extension,
                          const std::string& good, const TReadFile& read, uint32_t copies,
                          bool lines, const TMakeCopy& copyOf, bool fileNamed = false,
                          const std::set<uint32_t>& unknowable = {}) {
    SCOPED_TRACE(name);
    const std::string path = Path("kopie" + extension);
    Spit(path, good);
    messages.Clear();
    canvasHost.canvasText.clear();
    const int whole = read(path);
    ASSERT_GT(whole, 0);
    ASSERT_TRUE(messages.Texts().empty()) << messages.Texts()[0];
    int silent = 0;
    int unnamed = 0;
    for (uint32_t k = 0; k < copies; ++k) {
      if (unknowable.count(k)) continue;
      const TCopy copy = copyOf(k);
      Spit(path, copy.bytes);
      messages.Clear();
      canvasHost.canvasText.clear();
      const int got = read(path);
      const bool said = !messages.Texts().empty() || !canvasHost.canvasText.empty();
      const auto& texts = messages.Texts();
      const bool named = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.find("\"" + path + "\"") != std::string::npos;
      });
      if (got < whole && said && fileNamed && !named && ++unnamed <= 5)
        ADD_FAILURE() << copy.what << ": no message names the file: "
                      << (texts.empty() ? canvasHost.canvasText : texts[0]);
      if (got >= whole || said || (lines && OnlyValuesLostOrRunTogether(good, copy.bytes)))
        continue;
      if (++silent <= 5)
        ADD_FAILURE() << copy.what << " brought in " << got << " of " << whole << " without a word";
    }
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(unnamed, 0);
  }

  static std::string Slurp(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
  }
  static void Spit(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  // "Öffnen" and "Zuladen" of a drawing or exchange file.
  int Open(const std::string& path) {
    OpenDrawingByExtension(path);
    return ExistingObjects();
  }
  int Add(const std::string& path) {
    ClearForOpen();
    AddDrawingByExtension(path);
    return ExistingObjects();
  }

  CanvasTextHost canvasHost;
};

TEST_F(DamagedCopiesTest, NoObjectIsLostWithoutAWord) {
  const std::string data = KELVORA_SOURCE_DIR;
  // A drawing of our own writer with its preview picture.
  BuildSampleDrawing();
  const auto sample = Save("muster.krz");
  const std::string sampleDrawing(sample.begin(), sample.end());

  const TReadFile open = [&](const std::string& p) { return Open(p); };
  const TReadFile add = [&](const std::string& p) { return Add(p); };
  const TReadFile symbol = [&](const std::string& p) {
    ClearForOpen();
    gSymbolOpenFileName = p;
    LoadSymbolFile();
    return ExistingObjects();
  };
  // A palette's colours: each colour the file set counts.
  constexpr int32_t kUnset = -0x5A5A5A;
  const TReadFile palette = [&](const std::string& p) {
    for (int n = 1; n <= 45; ++n) gPaletteColours[n] = kUnset;
    LoadPaletteFile(p);
    return static_cast<int>(std::count_if(gPaletteColours + 1, gPaletteColours + 46,
                                          [&](int32_t c) { return c != kUnset; }));
  };
  for (int n = 1; n <= 45; ++n) gPaletteColours[n] = 0x010203 * n;
  ASSERT_TRUE(SavePaletteFile(Path("farben.krp")));

  // Two copies of the drawing of every kind are drawings in their own
  // right: the block each lost takes the end of a filled shape's record and
  // the whole next record but for its last bytes, which take the place of
  // the lost end. Nothing in the file tells them from a drawing of one
  // object fewer.
  const std::set<uint32_t> oneRecordCleanlyLost = {78, 1471};
  const struct {
    const char* name;
    std::string extension, good;
    TReadFile read;
    uint32_t copies;
    bool lines;  // one value a line
    bool fileNamed = false;
    std::set<uint32_t> unknowable = {};
  } formats[] = {
      {"drawing with preview, opened", ".krz", sampleDrawing, open, 200, false, true},
      {"drawing of every kind, opened", ".krz", Slurp(data + "/tests/files/data/every-kind.krz"),
       open, 1600, false, true, oneRecordCleanlyLost},
      {"drawing of dimensions, opened", ".krz",
       Slurp(data + "/tests/files/data/dimension-records.krz"), open, 200, false, true},
      {"drawing of dimensions, added", ".krz",
       Slurp(data + "/tests/files/data/dimension-records.krz"), add, 50, false, true},
      {"exchange file, opened", ".qzv", Slurp(data + "/tests/exchange/data/nested-blocks.qzv"),
       open, 200, true},
      {"exchange file, added", ".qzv", Slurp(data + "/tests/exchange/data/nested-blocks.qzv"), add,
       50, true},
      {"symbol Badewanne", ".KRS",
       Slurp(data + "/resources/data/Symbole/Architektur/Bad/Badewanne.KRS"), symbol, 100, false},
      {"symbol WC", ".KRS", Slurp(data + "/resources/data/Symbole/Architektur/Bad/WC.KRS"), symbol,
       100, false},
      {"palette", ".krp", Slurp(Path("farben.krp")), palette, 200, false},
  };
  for (const auto& f : formats)
    CheckDamagedCopies(f.name, f.extension, f.good, f.read, f.copies, f.lines, Mutated(f.good),
                       f.fileNamed, f.unknowable);
}

// A piece of another drawing in a drawing, as a file system or a cut and
// joined download leaves it: the start of the other drawing (its header,
// sheet and preview) written over or into the records of a drawing of three
// objects, every few bytes, from the header sections to the end. Its "Z"
// (in "ZEI.01") must not end the records without a word; each copy that
// brings in less says so, with the user's file name.
TEST_F(DamagedCopiesTest, ThePieceOfAnotherDrawingIsNoSilentEnd) {
  BuildSampleDrawing();
  const auto other = Save("andere.krz");
  const std::string piece(other.begin(), other.begin() + 1450);
  ClearForOpen();
  BeginUndoStep();
  for (double y : {100.0, 200.0}) AddLine(0, 100, y, 300, 300 - y), StampNewObject(gObjectCount);
  gPointCount = 4;
  const double points[][2] = {{50, 50}, {150, 50}, {100, 120}, {50, 50}};
  for (int k = 0; k < 4; ++k) gPointX[k + 1] = points[k][0], gPointY[k + 1] = points[k][1];
  AddPolygon(0), StampNewObject(gObjectCount);
  gEmergencySave = 1;  // without a preview: the records lie near the start
  const auto own = Save("drei.krz");
  const std::string good(own.begin(), own.end());

  const size_t step = 7, positions = good.size() / step + 1;
  const TMakeCopy spliced = [&](uint32_t k) {
    const size_t at = k / 2 * step;
    std::string bytes = good;
    if (k % 2 == 0) bytes.insert(at, piece);
    else bytes.replace(at, piece.size(), piece);
    return TCopy{bytes, std::string(k % 2 == 0 ? "inserted" : "written over") + " at " +
                            std::to_string(at) + " of " + std::to_string(good.size())};
  };
  CheckDamagedCopies("three objects", ".krz", good, [&](const std::string& p) { return Open(p); },
                     static_cast<uint32_t>(2 * positions), false, spliced, true);
}

// A drawing whose layer section was lost names no layer: the message says
// so, and its objects stand on a layer 1 the window can show and draw on.
TEST_F(DamagedCopiesTest, ADrawingWithoutItsLayersKeepsALayer) {
  gLayerNames[1] = "Grundriss";
  BuildSampleDrawing();
  const auto saved = Save("ebenen.krz");
  std::string bytes(saved.begin(), saved.end());
  const size_t name = bytes.find("\x09Grundriss");
  ASSERT_NE(name, std::string::npos);
  bytes[name] = 0;  // the first name empty: the layer list ends before it
  Spit(Path("ebenen.krz"), bytes);
  gLayerNames[1].clear();
  gCurrentLayer = 5;  // as the drawing open before left it
  EXPECT_TRUE(OpenDrawingByExtension(Path("ebenen.krz")));
  EXPECT_EQ(Said(), std::vector<std::string>{DamagedDrawingMessage("ebenen.krz", 0, {"Ebenen"})});
  EXPECT_EQ(ExistingObjects(), 8);
  EXPECT_EQ(gLayerNames[1], "Ebene 1");
  EXPECT_EQ(gCurrentLayer, 1);
  EXPECT_FALSE(gSubLayerNames[1][gCurrentSubLayer].empty());
}

}  // namespace
