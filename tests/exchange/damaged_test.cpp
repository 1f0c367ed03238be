// Damaged copies of the files of other programs (tests/exchange/data), as
// downloads and disks damage them: cut, a byte changed, a block lost or
// repeated, stray bytes. Each is read through every import the user has
// for its format. None may crash or hang, and none may bring in fewer
// objects than the sound file without a message saying so.
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "exchange_fixture.h"
#include "platform/safefile.h"
#include "support/mutator.h"

namespace {

enum class DamagedRoute { kOpen, kImportOld, kCad };

class DamagedFileTest : public DxfImportTest {
 protected:
  // The converter's reader fills a buffer of this size for every file:
  // small files, read hundreds of times, need no more than a small one.
  // The converter's temporary files need not reach the disk: they go to a
  // folder in memory where there is one, and are not synced.
  void SetUp() override {
    DxfImportTest::SetUp();
    gQzvReadPiece = 4096;
    platform::FileSystemCalls calls = platform::SystemFileCalls();
    calls.fsync = [](int) { return 0; };
    platform::SetFileSystemCalls(calls);
    const char* tmp = std::getenv("TMPDIR");
    if (tmp) tmpdir_ = tmp;
    if (QFileInfo("/dev/shm").isWritable()) setenv("TMPDIR", "/dev/shm", 1);
    std::copy(std::begin(gLayerNames), std::end(gLayerNames), layers_);
  }
  void TearDown() override {
    if (tmpdir_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", tmpdir_.c_str(), 1);
    platform::SetFileSystemCalls(platform::SystemFileCalls());
    gQzvReadPiece = std::size_t{1} << 20;
    DxfImportTest::TearDown();
  }
  int Existing() const {
    int n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }
  // Reads the file into an empty drawing: the objects it brought and the
  // messages shown.
  int ReadBy(DamagedRoute route, const std::string& file, std::vector<std::string>& shown) {
    ClearForOpen();
    // Each CAD import takes a free layer of its own.
    std::copy(std::begin(layers_), std::end(layers_), gLayerNames);
    messages.Clear();
    const bool wmf = file.ends_with(".wmf");
    switch (route) {
      case DamagedRoute::kOpen:
      case DamagedRoute::kImportOld:
        if (wmf)
          ImportWmf(file, route == DamagedRoute::kImportOld);
        else
          ImportDxf(file, route == DamagedRoute::kImportOld);
        gImportRunning = 0;
        break;
      case DamagedRoute::kCad:
        ImportCadFile(file);
        gImportRunning = 0;
        break;
    }
    shown = messages.Texts();
    return Existing();
  }

 private:
  std::string layers_[std::size(gLayerNames)];
  std::string tmpdir_;
};

// Where the elements of a binary CGM file begin, and its end.
std::vector<std::size_t> CgmElementStarts(const std::string& d) {
  std::vector<std::size_t> starts;
  const auto word = [&](std::size_t p) {
    return static_cast<std::size_t>(static_cast<unsigned char>(d[p]) << 8 |
                                    static_cast<unsigned char>(d[p + 1]));
  };
  for (std::size_t p = 0; p + 2 <= d.size();) {
    starts.push_back(p);
    std::size_t n = word(p) & 31;
    p += 2;
    if (n == 31 && p + 2 <= d.size()) {
      n = word(p) & 0x7FFF;  // one partition: the fixtures have no more
      p += 2;
    }
    p += n + (n & 1);
  }
  starts.push_back(d.size());
  return starts;
}

// Damage a format cannot tell from a sound file: a plot cut short or
// missing a run of its commands (HPGL has neither an end mark nor counts),
// DXF lines lost in whole pairs of code and value, which leave the pairs in
// step (two points of a polyline can become one), and bytes lost from a
// binary CGM file as long as whole elements, which leave the elements after
// them in step.
bool CannotTell(const std::string& file, const std::string& good, const DamagedCopy& copy) {
  if (file.ends_with(".plt"))
    return copy.damage == Damage::kCut || copy.damage == Damage::kLostBlock;
  if (copy.damage != Damage::kLostBlock) return false;
  const std::size_t lost = good.size() - copy.bytes.size();
  if (file.ends_with(".dxf")) {
    const std::string gone = good.substr(copy.at, lost);
    return std::count(gone.begin(), gone.end(), '\n') % 2 == 0;
  }
  if (file.ends_with(".cgm")) {
    // The elements after the lost bytes still begin where their lengths say.
    const std::vector<std::size_t> good_starts = CgmElementStarts(good);
    const std::vector<std::size_t> starts = CgmElementStarts(copy.bytes);
    const std::size_t end_metafile = good_starts[good_starts.size() - 2] - lost;
    return std::binary_search(starts.begin(), starts.end(), end_metafile);
  }
  return false;
}

TEST_F(DamagedFileTest, NoCopyLosesAnObjectWithoutAMessage) {
  gCadIgnoreClip = 1;
  struct Source {
    const char* fixture;
    DamagedRoute route;
    uint32_t copies;
  } sources[] = {
      {"bars.wmf", DamagedRoute::kOpen, 100},        {"bars.wmf", DamagedRoute::kImportOld, 30},
      {"inkscape-r12.dxf", DamagedRoute::kOpen, 30}, {"gnuplot.dxf", DamagedRoute::kOpen, 30},
      {"pstoedit.dxf", DamagedRoute::kOpen, 30},     {"inkscape-r12.dxf", DamagedRoute::kCad, 40},
      {"gnuplot.dxf", DamagedRoute::kCad, 40},       {"potrace.dxf", DamagedRoute::kCad, 40},
      {"gnuplot.plt", DamagedRoute::kCad, 100},      {"analyser.plt", DamagedRoute::kCad, 100},
      {"drill-marks.plt", DamagedRoute::kCad, 100},  {"plotutils.cgm", DamagedRoute::kCad, 120},
      {"gnuplot.cgm", DamagedRoute::kCad, 120},      {"notes-binary.dxf", DamagedRoute::kOpen, 40},
      {"notes-binary.dxf", DamagedRoute::kCad, 40},  {"fills.dxf", DamagedRoute::kOpen, 30},
      {"fills.dxf", DamagedRoute::kCad, 30},
  };
  int failures = 0;
  for (const Source& s : sources) {
    const std::string good =
        Slurp(KELVORA_SOURCE_DIR "/tests/exchange/data/" + std::string(s.fixture));
    ASSERT_FALSE(good.empty()) << s.fixture;
    const std::string name = Path(std::string("copy") + (std::strrchr(s.fixture, '.')));
    Spit(name, good);
    std::vector<std::string> shown;
    const int whole = ReadBy(s.route, name, shown);
    ASSERT_GT(whole, 0) << s.fixture << " " << (shown.empty() ? "" : shown[0]);
    for (uint32_t seed = 0; seed < s.copies; ++seed) {
      const DamagedCopy copy = MakeDamagedCopy(good, seed);
      if (CannotTell(name, good, copy)) continue;
      Spit(name, copy.bytes);
      const int read = ReadBy(s.route, name, shown);
      if (read < whole && shown.empty() && ++failures <= 20)
        ADD_FAILURE() << s.fixture << " route " << int(s.route) << " copy " << seed << " ("
                      << DamageName(copy.damage) << " at " << copy.at << "): " << read << " of "
                      << whole << " objects, no message";
    }
  }
  EXPECT_EQ(failures, 0);
}

// A spline whose count of control points cannot be (below 0, or more than
// the file could hold) is left out and named, and the rest arrives; a text
// on one line longer than dxflib reads arrives cut short, with a message,
// and the objects after it arrive too; blocks nothing inserts (the
// arrowheads of a dimension style) are not named as left out.
TEST_F(DamagedFileTest, ImpossibleCountsLongLinesAndUnusedBlocksOfADxfFile) {
  const std::string data = KELVORA_SOURCE_DIR "/tests/exchange/data/";
  const std::string longLine = Slurp(data + "long-line.dxf");
  const auto withCount = [&](const std::string& count) {
    std::string s = longLine;
    const std::size_t at = s.find("SPLINE");
    const std::size_t control = s.find(" 73\n4\n", at);
    EXPECT_NE(control, std::string::npos);
    return s.replace(control, 6, " 73\n" + count + "\n");
  };
  const std::string file = Path("drawing.dxf");
  const std::string cut = "In der DXF-Datei " + file +
                          " ist Zeile 2752 länger als 1022 Zeichen; sie wurde nach 1022 Zeichen "
                          "abgeschnitten.";
  const std::string badSpline = "In der DXF-Datei " + file +
                                " ist 1 Element beschädigt (eine Anzahl darin kann nicht stimmen); "
                                "es wurde ausgelassen.\n" +
                                cut + "\nNicht übernommen: 1 Spline.";
  struct Case {
    const char* what;
    std::string dxf;
    int objects;
    std::vector<std::string> shown;
  } cases[] = {
      {"unused arrowhead blocks", Slurp(data + "arrowheads.dxf"), 2, {}},
      {"a line of 1,500 characters", longLine, 80, {cut}},
      {"control points -1", withCount("-1"), 79, {badSpline}},
      {"a billion control points", withCount("1000000000"), 79, {badSpline}},
  };
  for (const Case& c : cases) {
    Spit(file, c.dxf);
    for (const DamagedRoute route : {DamagedRoute::kOpen, DamagedRoute::kCad}) {
      std::vector<std::string> shown;
      EXPECT_EQ(ReadBy(route, file, shown), c.objects) << c.what << " route " << int(route);
      EXPECT_EQ(shown, c.shown) << c.what << " route " << int(route);
    }
  }
}

}  // namespace
