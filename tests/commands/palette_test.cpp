// The palette file and the palette cells: the file layout, the count rule,
// refused files, the function groups and the assignment to the selection.
#include <QFile>
#include <QTemporaryDir>

#include "commands/palette.h"
#include "layers_fixture.h"

namespace {

// Checks the table of 45 palette colours against palette files and cell clicks. SetUp gives entry
// n the value n, while the built files hold 1000 + n, so a value shows whether it came from a
// file. Files go to a temporary folder, are loaded, and are judged by the result code, the table
// and the messages the responder recorded. The later tests map tool buttons to the line and fill
// columns and send cell clicks, looking at the current colours, the selected line and the undo
// step.
class PaletteTest : public LayerCommandsTest {
 protected:
  void SetUp() override {
    LayerCommandsTest::SetUp();
    for (int n = 1; n <= 45; ++n) gPaletteColours[n] = n;
  }
  std::string File(const std::string& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path.toStdString();
  }
  // Nine bytes come before the colours: the length 5, five header characters, two filler bytes and
  // the count. count is what the file states and stored is how many colours really follow, so the
  // two can disagree: Palette(45, 20) states 45 but is 9 + 4 * 20 = 89 bytes long.
  static QByteArray Palette(int count, int stored, const char* header = "VXPAL") {
    QByteArray b;
    b.append(char(5));
    b.append(header, 5);
    b.append("\x7f\x7f", 2);
    b.append(char(count));
    for (int n = 1; n <= stored; ++n) {
      const int32_t v = 1000 + n;
      b.append(reinterpret_cast<const char*>(&v), 4);
    }
    return b;
  }
  QTemporaryDir dir_;
};

TEST_F(PaletteTest, SavedFileIsTheHeaderAndFortyFiveColours) {
  gPaletteColours[1] = -1;
  // The four bytes differ from one another, so the check on the end of the file also fixes the
  // byte order on disk: lowest byte first.
  gPaletteColours[45] = 0x00C0FFEE;
  const std::string path = dir_.filePath("p.krp").toStdString();
  ASSERT_TRUE(SavePaletteFile(path));
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  ASSERT_EQ(b.size(), 189);
  EXPECT_EQ(b.left(6), QByteArray("\x05VXPAL"));
  EXPECT_EQ(static_cast<uint8_t>(b[8]), 45);
  EXPECT_EQ(b.mid(9, 4), QByteArray("\xff\xff\xff\xff"));
  // The length is passed because the last byte is zero; without it the array would end after three
  // bytes.
  EXPECT_EQ(b.right(4), QByteArray("\xee\xff\xc0\x00", 4));

  // Zeroed so that the values checked below must come from the file.
  for (int n = 1; n <= 45; ++n) gPaletteColours[n] = 0;
  EXPECT_EQ(LoadPaletteFile(path), TPaletteLoad::Loaded);
  EXPECT_EQ(gPaletteColours[1], -1);
  EXPECT_EQ(gPaletteColours[45], 0x00C0FFEE);
}

TEST_F(PaletteTest, CountAboveFortyFiveLoadsFortyFiveAndASmallCountOnlyItsEntries) {
  // 50 stated and 50 stored fit together (9 + 200 = 209 bytes), so the five surplus colours are
  // dropped without a message.
  EXPECT_EQ(LoadPaletteFile(File("50.krp", Palette(50, 50))), TPaletteLoad::Loaded);
  EXPECT_EQ(gPaletteColours[45], 1045);
  // The first load left 1011 in entry 11; without this reset the check that a count of 10 stops
  // there would fail.
  for (int n = 1; n <= 45; ++n) gPaletteColours[n] = n;
  EXPECT_EQ(LoadPaletteFile(File("10.krp", Palette(10, 10))), TPaletteLoad::Loaded);
  EXPECT_EQ(gPaletteColours[10], 1010);
  EXPECT_EQ(gPaletteColours[11], 11);
  EXPECT_TRUE(responder.Messages().empty());
}

TEST_F(PaletteTest, AWrongHeaderOrAShortFileIsRefusedAndChangesNothing) {
  // short.krp states 45 colours but holds 20, fewer than the table would take, and is refused; the
  // damaged files of the next test hold enough colours to load.
  const std::string files[] = {File("bad.krp", Palette(45, 45, "VXPAX")), File("short.krp", Palette(45, 20)),
                               File("tiny.krp", QByteArray("\x05VX"))};
  for (const std::string& path : files) {
    responder.Clear();
    EXPECT_EQ(LoadPaletteFile(path), TPaletteLoad::NotAPalette) << path;
    ASSERT_EQ(responder.Messages().size(), 1u);
    EXPECT_EQ(responder.Messages()[0].text, "Die gewählte Datei ist keine gültige Farbpalette.");
    for (int n = 1; n <= 45; ++n) ASSERT_EQ(gPaletteColours[n], n);
  }
  responder.Clear();
  EXPECT_EQ(LoadPaletteFile(dir_.filePath("none.krp").toStdString()), TPaletteLoad::Missing);
  EXPECT_TRUE(responder.Messages().empty());
}

// A file whose size does not fit its count (a damaged count, colours
// missing or bytes behind them) keeps what was read and says so.
TEST_F(PaletteTest, AFileNotOfItsCountsSizeSaysItIsDamaged) {
  const struct {
    const char* name;
    QByteArray bytes;
    int read;  // colours taken over
  } cases[] = {
      {"count10.krp", Palette(10, 45), 10},
      {"count1.krp", Palette(1, 45), 1},
      {"count50.krp", Palette(50, 45), 45},
      {"more.krp", Palette(45, 45) + QByteArray("xy"), 45},
  };
  for (const auto& c : cases) {
    for (int n = 1; n <= 45; ++n) gPaletteColours[n] = n;
    responder.Clear();
    const std::string path = File(c.name, c.bytes);
    EXPECT_EQ(LoadPaletteFile(path), TPaletteLoad::Loaded) << c.name;
    EXPECT_EQ(gPaletteColours[c.read], 1000 + c.read) << c.name;
    if (c.read < 45) {
      EXPECT_EQ(gPaletteColours[c.read + 1], c.read + 1) << c.name;
    }
    const int stated = static_cast<uint8_t>(c.bytes[8]);
    // The stated count picks singular or plural. count50.krp is reported with 50 colours stated
    // and 45 read, and with 189 bytes instead of 9 + 4 * 50 = 209.
    const std::string counts = stated == 1 ? "1 Farbe haben müsste. Gelesen wurde 1 Farbe."
                                           : std::to_string(stated) + " Farben haben müsste. Gelesen wurden " +
                                                 std::to_string(c.read) + " Farben.";
    EXPECT_EQ(responder.Texts(),
              std::vector<std::string>{"Die Farbpalette \"" + path + "\" ist beschädigt: Die Datei hat " +
                                       std::to_string(c.bytes.size()) + " Bytes statt der " +
                                       std::to_string(9 + 4 * stated) + ", die sie für " + counts})
        << c.name;
  }
}

TEST_F(PaletteTest, FunctionGroupsDecideWhichColumnReacts) {
  struct Case {
    const char* button;
    bool border, texture, line, fill;
    TPaletteGroup group;
  };
  // Toolbutton163 is listed twice because the flags decide its result: with border set both
  // columns react, with texture set neither does.
  const Case cases[] = {
      {"Toolbutton158", false, false, true, true, TPaletteGroup::Drawing},
      {"Toolbutton23", false, false, false, false, TPaletteGroup::Drawing},
      {"Toolbutton161", false, false, true, false, TPaletteGroup::Drawing},
      {"Toolbutton163", true, false, true, true, TPaletteGroup::Drawing},
      {"Toolbutton163", false, true, false, false, TPaletteGroup::Drawing},
      {"Toolbutton162", false, false, true, true, TPaletteGroup::Text},
      {"Toolbutton167", false, false, true, false, TPaletteGroup::Dimension},
  };
  for (const Case& c : cases) {
    TPaletteState s;
    ASSERT_TRUE(PaletteStateForGroup(c.button, c.border, c.texture, s)) << c.button;
    EXPECT_EQ(s.line, c.line) << c.button;
    EXPECT_EQ(s.fill, c.fill) << c.button;
    EXPECT_EQ(s.group, c.group) << c.button;
  }
  TPaletteState s;
  EXPECT_FALSE(PaletteStateForGroup("ToolButton1", false, false, s));
}

TEST_F(PaletteTest, ACellSetsTheColourAndRecoloursTheSelectionAsOneStep) {
  // Nothing selected: only the current colour changes, no step.
  const int8_t step = gCurrentUndoStep;
  PaletteCellClick(9, false, TPaletteGroup::Drawing);
  EXPECT_EQ(gCurrentColour, 9);
  EXPECT_EQ(gCurrentUndoStep, step);

  const int32_t line = NewLine(0, 0, 10, 0);
  Select({line});
  PaletteCellClick(12, false, TPaletteGroup::Drawing);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_EQ(LineRec(line).Colour, 12);
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_EQ(gUndoCopyMade, 0);
}

TEST_F(PaletteTest, InTheTextGroupACellSetsTheTextColourAndKeepsTheDrawingColours) {
  gCurrentColour = 1;
  gFillColour = 2;
  const int32_t line = NewLine(0, 0, 10, 0);
  Select({line});
  // The second argument picks the column: false sets the primary text colour, true the secondary
  // one.
  PaletteCellClick(20, false, TPaletteGroup::Text);
  PaletteCellClick(21, true, TPaletteGroup::Text);
  EXPECT_EQ(gTextPrimaryColour, 20);
  EXPECT_EQ(gTextSecondaryColour, 21);
  EXPECT_EQ(gCurrentColour, 1);
  EXPECT_EQ(gFillColour, 2);
  // The second click, 21 for the secondary colour, leaves the line at the 20 of the first.
  EXPECT_EQ(LineRec(line).Colour, 20);
}

}  // namespace
