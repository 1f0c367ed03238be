// Damaged copies of the program's own files, a few hundred per format, the
// way files get damaged on the way to a user: whatever a reader makes of
// them, it never crashes or hangs, and it never brings in fewer objects than
// the good file holds without saying so.
#include <QFile>
#include <algorithm>
#include <functional>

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

  // Reads the good file, then `copies` damaged copies of it: a copy that
  // brings in less than the good file must have said so.
  void CheckDamagedCopies(const std::string& name, const std::string& extension,
                          const std::string& good, const TReadFile& read, uint32_t copies,
                          bool lines) {
    SCOPED_TRACE(name);
    const std::string path = Path("kopie" + extension);
    Spit(path, good);
    messages.Clear();
    canvasHost.canvasText.clear();
    const int whole = read(path);
    ASSERT_GT(whole, 0);
    ASSERT_TRUE(messages.Texts().empty()) << messages.Texts()[0];
    int silent = 0;
    for (uint32_t seed = 0; seed < copies; ++seed) {
      const DamagedCopy copy = MakeDamagedCopy(good, seed);
      Spit(path, copy.bytes);
      messages.Clear();
      canvasHost.canvasText.clear();
      const int got = read(path);
      const bool said = !messages.Texts().empty() || !canvasHost.canvasText.empty();
      if (got >= whole || said || (lines && OnlyValuesLostOrRunTogether(good, copy.bytes)))
        continue;
      if (++silent <= 5)
        ADD_FAILURE() << "copy " << seed << " (" << DamageName(copy.damage) << " at " << copy.at
                      << " of " << good.size() << " bytes) brought in " << got << " of " << whole
                      << " without a word";
    }
    EXPECT_EQ(silent, 0);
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

  const struct {
    const char* name;
    std::string extension, good;
    TReadFile read;
    uint32_t copies;
    bool lines;  // one value a line
  } formats[] = {
      {"drawing with preview, opened", ".krz", sampleDrawing, open, 200, false},
      {"drawing of dimensions, opened", ".krz",
       Slurp(data + "/tests/files/data/dimension-records.krz"), open, 200, false},
      {"drawing of dimensions, added", ".krz",
       Slurp(data + "/tests/files/data/dimension-records.krz"), add, 50, false},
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
    CheckDamagedCopies(f.name, f.extension, f.good, f.read, f.copies, f.lines);
}

}  // namespace
