// Orlek title blocks.
#include "exchange/schriftfeld_io.h"
#include "exchange_fixture.h"

namespace {

class TitleBlockTest : public ExchangeTest {
 protected:
  std::string Ini(const std::string& body) {
    Spit(Path("block.ini"), body);
    return Path("block.ini");
  }
  static constexpr const char* kBlock =
      "[Common]\r\nName=Plankopf\r\nSize=18,5\r\n"
      "[Format1]\r\nStyle=255,0,0,0,1\r\nlfFaceName=Arial\r\nlfHeight=14\r\nlfWeight=400\r\nlfItalic=0\r\n"
      "lfUnderline=0\r\n"
      "[Format2]\r\nStyle=0,0,0,0,2\r\nlfFaceName=Arial\r\nlfHeight=20\r\nlfWeight=700\r\nlfItalic=1\r\n"
      "lfUnderline=0\r\n"
      "[Line1]\r\npos=0,0,18,0\r\nStyle=0,35,255,0,0\r\n"
      "[Line2]\r\npos=0,1,18,1\r\nStyle=1,50,0,0,6,600,200,600,200,600,200\r\n"
      "[Line3]\r\npos=0,2,18,2\r\nStyle=3,25,0,0,0\r\n"
      "[Rect1]\r\npos=1,1,2,2\r\nStyle=1,25,65280,255\r\n"
      "[Text1]\r\npos=1,4,10,3\r\ntext=Projekt\r\nstyle=0,2\r\n";
};

TEST_F(TitleBlockTest, BlockLiesAtTheLowerRightCornerByLevels) {
  const int8_t step = gCurrentUndoStep;
  ASSERT_TRUE(ImportOrlekTitleBlock(Ini(kBlock)));
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  // Levels 0 and 1 are drawn; level 3 has no level 2 before it.
  ASSERT_EQ(CountKind(kKindLine), 2);
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  const double right = gSheetLeft + gSheetWidth, bottom = gSheetTop + gSheetHeight;
  EXPECT_DOUBLE_EQ(x1, right - 180);
  EXPECT_DOUBLE_EQ(y1, bottom);
  EXPECT_DOUBLE_EQ(x2, right);
  EXPECT_EQ(GetPen(1), NearestPenIndex(0.35));
  int32_t colour = 0;
  GetObjectColour(1, colour);
  EXPECT_EQ(colour, 255);
  EXPECT_EQ(GetLineStyle(1), 1);
  // The line of level 1 with the dashes 600,200,...
  int32_t line2 = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (GetObjectKind(i) == kKindLine && i != 1) line2 = i;
  EXPECT_EQ(GetLineStyle(line2), 5);
  // The rectangle: filled with colour A, drawn in colour B, with its outline.
  ASSERT_EQ(CountKind(kKindPolygon), 1);
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (GetObjectKind(i) != kKindPolygon) continue;
    const Tpolygondaten& p = gPolygonPool[gRecordIndex[static_cast<size_t>(i)]];
    EXPECT_EQ(p.PointCount, 5);
    EXPECT_EQ(p.Fill.Outline, 1);
    EXPECT_EQ(p.Fill.FillColour, 65280);
    EXPECT_EQ(p.Colour, 255);
    EXPECT_DOUBLE_EQ(p.X[0], right - 170);
    EXPECT_DOUBLE_EQ(p.Y[2], bottom - 20);
  }
  // The text of format 2: weight 700 and italic give style code 3.
  ASSERT_EQ(CountKind(kKindFlowText), 1);
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (GetObjectKind(i) != kKindFlowText) continue;
    const Tfliestextdaten& t = gFlowTextPool[gRecordIndex[static_cast<size_t>(i)]];
    EXPECT_EQ(t.Lines.Line(1), "Projekt");
    EXPECT_EQ(t.Lines.Style(1), "3333333");
    EXPECT_FLOAT_EQ(t.FontHeight, 5.0f);
    EXPECT_EQ(t.Alignment, 2);
    EXPECT_DOUBLE_EQ(t.X, right - 170);
    EXPECT_DOUBLE_EQ(t.Y, bottom - 30);
    EXPECT_GT(t.BoxWidth, 0.0f);
  }
  EXPECT_EQ(gFormatliste[2][4], "700");
  // Twice: drawn twice, each time as one undo step.
  const int32_t count = gObjectCount;
  ASSERT_TRUE(ImportOrlekTitleBlock(Path("block.ini")));
  EXPECT_EQ(gObjectCount, 2 * count);
  EXPECT_EQ(gCurrentUndoStep, step + 2);
}

// A picture of the block is read only as the BMP its name says: an SVG
// under that name is not drawn (nor the files it names), and the message
// names it; the rest of the block comes.
TEST_F(TitleBlockTest, APictureOfAnotherKindIsNamedAndNotDrawn) {
  Spit(Path("logo.bmp"),
       "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" "
       "height=\"10\"><image xlink:href=\"other.png\" width=\"10\" height=\"10\"/></svg>");
  ASSERT_TRUE(ImportOrlekTitleBlock(Ini("[Common]\r\nName=X\r\nSize=18,5\r\n"
                                        "[Line1]\r\npos=0,0,18,0\r\nStyle=0,35,0,0,0\r\n"
                                        "[Grafic1]\r\npos=1,1,3,3\r\nStyle=0,0\r\nfile=logo.bmp\r\n")));
  EXPECT_EQ(CountKind(kKindLine), 1);
  EXPECT_EQ(CountKind(kKindRaster), 0);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die Datei logo.bmp ist keine BMP-Grafik."});
}

TEST_F(TitleBlockTest, InvalidFilesDrawNothing) {
  Line(4900, 4900, 4950, 4950);
  const auto before = Describe();
  const int8_t step = gCurrentUndoStep;
  EXPECT_FALSE(ImportOrlekTitleBlock(Ini("[Common]\r\nName=\r\n[Line1]\r\npos=0,0,1,1\r\nStyle=0,35,0,0,0\r\n")));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die gewählte Datei ist kein gültiges Schriftfeld."});
  messages.Clear();
  EXPECT_FALSE(ImportOrlekTitleBlock(Path("missing.ini")));
  EXPECT_TRUE(messages.Texts().empty());
  // A Style without a comma has an empty level: its kind ends for the pass;
  // a bad colour ends its kind too, the others still come.
  ASSERT_TRUE(ImportOrlekTitleBlock(Ini("[Common]\r\nName=X\r\n"
                                        "[Format1]\r\nStyle=0,0,0,0,0\r\nlfFaceName=Arial\r\nlfHeight=12\r\n"
                                        "[Line1]\r\npos=0,0,1,1\r\nStyle=0\r\n"
                                        "[Rect1]\r\npos=0,0,1,1\r\nStyle=0,25,rot,255\r\n"
                                        "[Text1]\r\npos=0,0,1,1\r\ntext=A\r\nstyle=0,1\r\n")));
  EXPECT_EQ(CountKind(kKindLine), 1);
  EXPECT_EQ(CountKind(kKindPolygon), 0);
  EXPECT_EQ(CountKind(kKindFlowText), 1);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  (void)before;
}

}  // namespace
