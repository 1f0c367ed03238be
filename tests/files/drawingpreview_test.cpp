// The 168 x 168 preview a save puts into the file: the objects on the
// sheet, found through the spatial index in a large drawing, texts and
// dimension labels too small to read on it shown as boxes in their colour,
// and objects within a pixel as that pixel.
#include <QColor>
#include <algorithm>
#include <climits>
#include <random>

#include "drawingfile_fixture.h"
#include "kernel/dimensions_store.h"
#include "kernel/spatialindex.h"
#include "platform/canvas.h"
#include "render/viewculling.h"
#include "state/sheets.h"

namespace {

class DrawingPreviewTest : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    savedFrom_ = gSpatialIndexMinObjects;
    // 1680 x 1000 units from the origin: ten units a pixel.
    gSheetLeft = gSheetTop = 0;
    gSheetWidth = 1680;
    gSheetHeight = 1000;
  }
  void TearDown() override {
    gSpatialIndexMinObjects = savedFrom_;
    DrawingFileTest::TearDown();
  }
  static void Stamp() { StampNewObject(gObjectCount); }
  // The colour of pixel (x, y) of the preview, a bottom-up 24-bit bitmap file.
  static QColor Pixel(const std::vector<uint8_t>& bmp, int x, int y) {
    const std::size_t at = 54 + static_cast<std::size_t>(167 - y) * 504 + static_cast<std::size_t>(x) * 3;
    return QColor(bmp[at + 2], bmp[at + 1], bmp[at]);
  }
  int32_t savedFrom_ = 0;
};

TEST_F(DrawingPreviewTest, ThePreviewThroughTheIndexIsThePreviewDrawnWhole) {
  // Objects over three times the sheet's size, many of them across its
  // edges, which the index culls, and objects beside the sheet; objects
  // that all lie on the sheet, and objects on the sheet some of whose texts
  // reach past its edge, whose previews walk the table while the index is in
  // use.
  struct TSpread {
    const char* name;
    double minX, maxX, minY, maxY, size;
    bool walksTable;  // the preview walks the table instead of the query's list
    bool within;   // every box the index holds in world units lies on the sheet
  };
  for (const TSpread& spread : {TSpread{"across the sheet's edges", -1700, 3400, -1000, 2000, 300, false, false},
                                TSpread{"beside the sheet", 2000, 3000, 0, 1000, 100, false, false},
                                TSpread{"on the sheet", 300, 1380, 300, 700, 250, true, true},
                                TSpread{"on the sheet and some texts past its edge", 200, 1480, 200, 880, 60, true, false}}) {
    SCOPED_TRACE(spread.name);
    ClearDrawing();
    std::mt19937 rng(11);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const double size = spread.size;
    for (int k = 0; k < 3000; ++k) {
      const double x = uniform(spread.minX, spread.maxX), y = uniform(spread.minY, spread.maxY);
      gCurrentPen = static_cast<uint8_t>(1 + k % 5);
      gCurrentColour = 0x100000 * (k % 15) + k;
      switch (k % 5) {
        case 0:
        case 1:
          AddLine(gCurrentColour, x, y, x + uniform(-size, size), y + uniform(-size, size));
          break;
        case 2:
          AddArc(gCurrentColour, x, y, uniform(5, std::min(size, 200.0)), uniform(5, std::min(size, 200.0)), 10.0f,
                 300.0f, 0.0f);
          break;
        case 3:
          // Texts from 1 to 40 units high: up to 5.5 pixels.
          AddText("Raum " + std::to_string(k), k % 2 ? "Arial" : "Times New Roman", x, y,
                  static_cast<float>(uniform(1, 40)), 0, static_cast<float>(k % 3 == 0 ? uniform(0, 360) : 0), 0, 0,
                  0, 0, 0, 0, gCurrentColour);
          break;
        default:
          gFlowTextLines[1] = "Wohnen";
          gFlowTextStyles[1] = "000000";
          AddFlowText("Arial", 1, x, y, static_cast<float>(uniform(50, size)), static_cast<float>(uniform(1, 40)),
                      static_cast<float>(k % 3 == 0 ? uniform(0, 360) : 0), 0, gCurrentColour, 0xFFFFFF, 0, 0, 0, 100);
          break;
      }
      Stamp();
    }
    gSpatialIndexMinObjects = INT_MAX;
    const std::vector<uint8_t> whole = DrawingPreviewBitmap();
    gSpatialIndexMinObjects = 0;
    const std::vector<uint8_t> throughIndex = DrawingPreviewBitmap();
    EXPECT_EQ(TargetHoldsMostWorldBoxes(0, 0, 10, 168, 168), spread.walksTable);
    EXPECT_EQ(WorldBoxesInside(0, 0, 1680, 1000), spread.within);
    ASSERT_EQ(whole.size(), 54u + 168u * 504u);
    EXPECT_TRUE(whole == throughIndex);
  }
}

TEST_F(DrawingPreviewTest, TextsTooSmallToReadAreBoxesInTheirColour) {
  // 20 units high: 2.8 pixels with the cell; 40 units: 5.5 pixels, drawn as letters.
  const QColor red(255, 0, 0), blue(0, 0, 255);
  AddText("Raum 12", "Arial", 500, 500, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0x0000FF);
  Stamp();
  gFlowTextLines[1] = "Wohnen";
  gFlowTextStyles[1] = "000000";
  AddFlowText("Arial", 1, 1000, 500, 200, 20, 0, 0, 0xFF0000, 0xFFFFFF, 0, 0, 0, 100);
  Stamp();
  const std::vector<uint8_t> bmp = DrawingPreviewBitmap();
  ASSERT_EQ(bmp.size(), 54u + 168u * 504u);
  auto count = [&](int x0, int x1, const QColor& colour) {
    int n = 0;
    for (int y = 46; y <= 56; ++y)
      for (int x = x0; x <= x1; ++x) n += Pixel(bmp, x, y) == colour;
    return n;
  };
  EXPECT_GE(count(48, 62, red), 6) << "the text's box";
  EXPECT_GE(count(98, 122, blue), 10) << "the flow text's box";
}

TEST_F(DrawingPreviewTest, ATextsBoxFollowsEveryEditOfItsRecord) {
  // The box of a small text is measured once and kept: after its record
  // changed, the next preview shows the box of the text as it now is, the
  // same as a drawing made with that text from the start.
  struct TEdit {
    const char* name;
    void (*edit)(Ttextdaten&);
  };
  for (const TEdit& e : {TEdit{"longer", [](Ttextdaten& r) { r.Text = "Raum 12345678"; }},
                         TEdit{"moved", [](Ttextdaten& r) { r.X += 300; }},
                         TEdit{"turned", [](Ttextdaten& r) { r.Angle = 90; }},
                         TEdit{"higher", [](Ttextdaten& r) { r.Height = 15; }},
                         TEdit{"another font", [](Ttextdaten& r) { r.FontName = "Courier New"; }}}) {
    SCOPED_TRACE(e.name);
    ClearDrawing();
    AddText("Raum", "Arial", 500, 500, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0x0000FF);
    Stamp();
    const std::vector<uint8_t> before = DrawingPreviewBitmap();
    Ttextdaten& r = *gTextPool.Find(gRecordIndex[gObjectCount]);
    e.edit(r);
    const std::vector<uint8_t> edited = DrawingPreviewBitmap();
    const Ttextdaten t = r;
    ClearDrawing();
    AddText(t.Text, t.FontName, t.X, t.Y, t.Height, 0, t.Angle, t.Bold, 0, 0, 0, 0, 0, 0x0000FF);
    Stamp();
    EXPECT_FALSE(edited == before);
    EXPECT_TRUE(edited == DrawingPreviewBitmap());
  }
}

TEST_F(DrawingPreviewTest, LevelMarkAndLeaderLabelsTooSmallToReadAreBoxesInTheirColour) {
  // Labels 20 units high: a font of 3 pixels; 50 units: 7 pixels, drawn as
  // letters. Each stands above the level line or the shoulder on row 50: a
  // level mark's from its symbol at column 60 to the right, a leader's up to
  // the shoulder's end at column 130.
  struct TCase {
    const char* name;
    uint8_t kind;
    float height;
    bool box;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int from, to;  // the columns the label may take
  };
  const QColor red(255, 0, 0), white(255, 255, 255);
  for (const TCase& c :
       {TCase{"level mark", 12, 20, true, 400, 500, 400, 300, 400, 500, 600, 400, 58, 90},
        TCase{"filled level mark", 13, 20, true, 400, 500, 400, 300, 400, 500, 600, 400, 58, 90},
        TCase{"leader", 7, 20, true, 800, 800, 900, 800, 1100, 500, 1300, 500, 95, 132},
        TCase{"leader to a radius", 8, 20, true, 800, 800, 900, 800, 1100, 500, 1300, 500, 95, 132},
        TCase{"leader to a diameter", 9, 20, true, 800, 800, 900, 800, 1100, 500, 1300, 500, 95, 132},
        TCase{"readable level mark", 12, 50, false, 400, 500, 400, 300, 400, 500, 600, 400, 58, 90},
        TCase{"readable leader", 7, 50, false, 800, 800, 900, 800, 1100, 500, 1300, 500, 95, 132}}) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    const TDimensionStyle style = CurrentDimensionSettings;
    CurrentDimensionSettings.TextHeight = c.height;
    gDimValueText.clear();
    AddDimension(c.kind, 0x0000FF, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, 0, 0);
    Stamp();
    CurrentDimensionSettings = style;
    const std::vector<uint8_t> bmp = DrawingPreviewBitmap();
    ASSERT_EQ(bmp.size(), 54u + 168u * 504u);
    // A box is rows of the label's colour without a gap between letters.
    int longestRun = 0, inColour = 0, inked = 0;
    for (int y = 44; y <= 49; ++y) {
      for (int x = c.from, run = 0; x <= c.to; ++x) {
        run = Pixel(bmp, x, y) == red ? run + 1 : 0;
        inColour += run > 0;
        inked += Pixel(bmp, x, y) != white;
        longestRun = std::max(longestRun, run);
      }
    }
    if (c.box) {
      EXPECT_GE(longestRun, 8);
      EXPECT_GE(inColour, 16);
    } else {
      EXPECT_LT(longestRun, 8);
      EXPECT_GE(inked, 16) << "the letters";
    }
  }
}

TEST_F(DrawingPreviewTest, ObjectsWithinAPixelAreThatPixelInTheirColour) {
  const QColor green(0, 255, 0), blue(0, 0, 255), red(255, 0, 0);
  auto count = [](const std::vector<uint8_t>& bmp, int x0, int y0, int x1, int y1, const QColor& colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += Pixel(bmp, x, y) == colour;
    return n;
  };
  // Ten units a pixel: a line of 0.45 pixels, a dimension of 0.6 pixels
  // (its label too small to be drawn, its terminators and extension lines
  // around it), and a line of 3 pixels, which its painter draws.
  AddLine(0x00FF00, 305, 305, 309, 307);
  Stamp();
  AddDimension(0, 0xFF0000, 600, 600, 606, 600, 600, 603, 606, 603, 0, 0);
  Stamp();
  AddLine(0x0000FF, 1000, 1000, 1030, 1000);
  Stamp();
  // A dimension of the same size whose label, 50 high, shows in a font of 7 pixels.
  const TDimensionStyle style = CurrentDimensionSettings;
  CurrentDimensionSettings.TextHeight = 50;
  AddDimension(0, 0x00FF00, 1300, 600, 1306, 600, 1300, 603, 1306, 603, 0, 0);
  Stamp();
  CurrentDimensionSettings = style;
  const std::vector<uint8_t> bmp = DrawingPreviewBitmap();
  ASSERT_EQ(bmp.size(), 54u + 168u * 504u);
  EXPECT_EQ(Pixel(bmp, 31, 31), green);
  EXPECT_EQ(count(bmp, 26, 26, 36, 36, green), 1);
  EXPECT_EQ(Pixel(bmp, 60, 60), blue);
  EXPECT_EQ(count(bmp, 55, 55, 65, 65, blue), 1);
  EXPECT_GE(count(bmp, 99, 99, 104, 101, red), 3) << "the longer line, drawn by its painter";
  EXPECT_LT(count(bmp, 110, 45, 150, 75, QColor(255, 255, 255)), 41 * 31 - 5)
      << "the dimension with its label, drawn by its painter";
}

}  // namespace
