// Windows metafiles through the converter into the drawing.
#include <random>

#include "exchange_fixture.h"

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
    bytes.clear();
    U32(0x9AC6CDD7u);
    U16(0);
    for (int v : {0, 0, 1000, 1000}) U16(v);
    U16(254);
    U32(0);
    U16(0);
    U16(1);
    U16(9);
    U16(0x0300);
    U32(0);
    U16(0);
    U32(0);
    U16(0);
    Record(0x0325, {3, 0, 0, 100, 0, 100, 50});  // (0,0) (10,0) (10,5) mm
    Record(0x041B, {200, 300, 100, 200});         // rectangle (20,10)..(30,20)
    Record(0x0418, {600, 500, 400, 300});         // ellipse in (30,40)..(50,60)
    Record(0x0521, {2, 'H' | 'i' << 8, 700, 100}); // "Hi" at (10, 70)
    Record(0, {});
    return bytes;
  }
};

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

TEST_F(WmfTest, DamagedMetafilesLeaveTheDrawingAsItWas) {
  Line(4900, 4950, 5000, 5000);
  const auto before = Describe();
  const std::string good = Sample();
  std::mt19937 rng(5);
  std::string random(2000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  std::string badCount = good;
  badCount[22 + 18 + 6] = 0x7F;  // a polyline count beyond its record
  for (const std::string& data : {good.substr(0, good.size() - 8), random, badCount, std::string()}) {
    Spit(Path("bad.wmf"), data);
    messages.Clear();
    ImportWmf(Path("bad.wmf"), false);
    EXPECT_EQ(gLoadFailed, 1);
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(Describe(), before);
  }
}

}  // namespace
