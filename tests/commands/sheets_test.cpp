// Sheets: captions, activation that keeps the active sheet centred, and the
// new, edit and delete commands.
#include "kernel/spatialindex.h"
#include "layers_fixture.h"
#include "state/sheets.h"
#include "state/walls.h"

namespace {

// Exercises the sheet commands through menu items and click handlers on a workspace of 10000 x
// 10000. The active sheet's place and size are in gSheetLeft, gSheetTop, gSheetWidth and
// gSheetHeight; gSheets and gSheetNames hold the sheets, counted from 1. SetUp leaves one centred
// sheet, and tests add more with AddSheet or through a scripted dialog. Activating a sheet off the
// centre moves the drawing rather than the view, so the tests follow objects, origins, views, undo
// copies and the spatial index through that shift.
class SheetsTest : public LayerCommandsTest {
 protected:
  void SetUp() override {
    LayerCommandsTest::SetUp();
    gWorkspaceWidth = gWorkspaceHeight = 10000;
    for (int k = 1; k <= kSheetTableSize; ++k) {
      gSheets[k] = {};
      gSheetNames[k].clear();
    }
    gSheetCount = 1;
    gCurrentSheet = 1;
    gSheetWidth = 420;
    gSheetHeight = 297;
    gSheetLeft = 4790;
    gSheetTop = 4852;  // 4851.5 rounds to the even neighbour
    gSheetNames[1] = "Blatt 1";
    setblatt();
    RefreshSheetMenuItems();
  }
  // The sheets these tests make would move what the next test exports.
  void TearDown() override {
    ResetSheetState();
    LayerCommandsTest::TearDown();
  }
  // A further sheet of w x h at (left, top).
  static void AddSheet(const std::string& name, int32_t left, int32_t top, int32_t w, int32_t h) {
    // The raised count is the new sheet's index, as the tables start at 1. The sheet is listed but
    // not activated: gCurrentSheet stays as it is.
    ++gSheetCount;
    gSheetNames[gSheetCount] = name;
    gSheets[gSheetCount] = {left, top, w, h};
    RefreshSheetMenuItems();
  }
  // The sheet dialog: takes the size and centres the sheet as OK does.
  static void AnswerSheetDialog(int32_t w, int32_t h, const std::string& typed) {
    // The callback outlives this call and answers later commands too, so it holds copies of the
    // arguments. For 297 x 210 it sets left to 5000 - 148.5 = 4851.5, rounded to 4852, and top to
    // 5000 - 105 = 4895. An empty typed leaves the proposed name.
    gSheetOptionsDialog = [w, h, typed](std::string& name) {
      gSheetWidth = w;
      gSheetHeight = h;
      gSheetLeft = static_cast<int32_t>(platform::Round(gWorkspaceWidth / 2.0 - w / 2.0));
      gSheetTop = static_cast<int32_t>(platform::Round(gWorkspaceHeight / 2.0 - h / 2.0));
      if (!typed.empty()) name = typed;
      return true;
    };
  }
};

TEST_F(SheetsTest, CaptionListsNameAndSize) {
  EXPECT_EQ(SheetCaption(1), "Blatt 1     420 * 297");
  EXPECT_EQ(SheetMenuItem(1)->text().toStdString(), "Blatt 1     420 * 297");
  EXPECT_FALSE(SheetMenuItem(1)->isVisible()) << "one sheet: no list";
  EXPECT_FALSE(Item("AktuellesBlatt1")->isEnabled());
  EXPECT_FALSE(Item("AktuellesBlattlschen1")->isEnabled());
  EXPECT_FALSE(Item("AktuellesBlattbearbeiten1")->isEnabled());
}

TEST_F(SheetsTest, NewSheetIsCentredAndCurrentAndStopsAtTheLimit) {
  AnswerSheetDialog(297, 210, "");
  NeuesBlatt1Click();
  EXPECT_EQ(gSheetCount, 2);
  EXPECT_EQ(gCurrentSheet, 2);
  EXPECT_EQ(gSheetNames[2], "Blatt 2");
  EXPECT_EQ(gSheets[2].Left, 4852);
  EXPECT_EQ(gSheets[2].Top, 4895);
  EXPECT_TRUE(SheetMenuItem(1)->isVisible());
  EXPECT_TRUE(SheetMenuItem(2)->isChecked());
  EXPECT_FALSE(SheetMenuItem(1)->isChecked());
  EXPECT_TRUE(Item("AktuellesBlattlschen1")->isEnabled());

  for (int k = 3; k <= kUserSheetLimit; ++k) NeuesBlatt1Click();
  EXPECT_EQ(gSheetCount, kUserSheetLimit);
  EXPECT_FALSE(Item("NeuesBlatt1")->isEnabled());
  const TSheetRecord before = gSheets[gCurrentSheet];
  AnswerSheetDialog(1189, 841, "Zu viel");
  // The menu item is already disabled, so the handler is called directly: the limit must hold in
  // the command itself.
  NeuesBlatt1Click();
  EXPECT_EQ(gSheetCount, kUserSheetLimit);
  EXPECT_EQ(gSheets[gCurrentSheet].Width, before.Width) << "the current sheet is not overwritten";
  EXPECT_NE(gSheetNames[gCurrentSheet], "Zu viel");
}

TEST_F(SheetsTest, ActivatingAnOffCentreSheetShiftsTheWholeWorld) {
  AddSheet("Blatt 2", 100, 200, 420, 297);
  const int32_t guide = NewLine(0, 300, 500, 300, 55);
  const int32_t line = NewLine(150, 250, 200, 250);
  Select({line});
  CopySelectionForUndo();  // hidden copy of the old line
  // The live line now ends at 210 while the copy keeps 200, so the check after the undo can tell
  // them apart.
  LineRec(line).X2 = 210;
  DeselectAll();
  Select({guide});
  gUserOriginX = 120;
  gUserOriginY = 480;
  gGridOriginX = 5;
  gGridOriginY = 6;
  gViewNames[2] = "Detail";
  gViews[2].OriginX = 100;
  gViews[2].OriginY = 200;
  gViews[3].OriginX = 7;  // an unused slot stays as it is

  SheetMenuItem(2)->trigger();

  // dx is -4690 and dy is -4652, so subtracting them adds to the coordinates: the line's X1 goes
  // from 150 to 4840 and sheet 1 ends up at left 9480.
  const int32_t dx = 100 - 4790, dy = 200 - 4852;
  EXPECT_EQ(gCurrentSheet, 2);
  EXPECT_EQ(gSheetLeft, 4790);
  EXPECT_EQ(gSheetTop, 4852);
  EXPECT_EQ(gSheets[1].Left, 4790 - dx);
  EXPECT_EQ(gSheets[1].Top, 4852 - dy);
  EXPECT_DOUBLE_EQ(LineRec(line).X1, 150 - dx);
  EXPECT_DOUBLE_EQ(LineRec(line).Y1, 250 - dy);
  EXPECT_DOUBLE_EQ(LineRec(guide).X2, 500 - dx) << "construction lines move too";
  EXPECT_DOUBLE_EQ(gUserOriginX, 120 - dx);
  EXPECT_DOUBLE_EQ(gUserOriginY, 480 - dy);
  EXPECT_DOUBLE_EQ(gGridOriginX, 5 - dx);
  EXPECT_EQ(gViews[2].OriginX, 100 - dx);
  EXPECT_EQ(gViews[2].OriginY, 200 - dy);
  EXPECT_EQ(gViews[3].OriginX, 7);
  EXPECT_EQ(gSelected[guide], 1) << "the selection is kept";
  EXPECT_EQ(gSelected[line], 0);
  EXPECT_GE(host.fullRedraws, 1);

  // The hidden copy has to move with the sheet: its X2 of 200 comes back as 4890, not as the 4900
  // of the edited line.
  UndoStep();
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || gObjectKind[i] != kKindLine || LineRec(i).Y1 != 250 - dy) continue;
    EXPECT_DOUBLE_EQ(LineRec(i).X1, 150 - dx) << "undo brings the line back in its shifted place";
    EXPECT_DOUBLE_EQ(LineRec(i).X2, 200 - dx);
  }

  // The sheet that is centred now: nothing moves.
  const double x = LineRec(guide).X1;
  SheetMenuItem(2)->trigger();
  EXPECT_DOUBLE_EQ(LineRec(guide).X1, x);
}

TEST_F(SheetsTest, EntriesSharingARecordMoveItOnce) {
  AddSheet("Blatt 2", 4690, 4852, 420, 297);  // 100 left of the centre
  const int32_t line = NewLine(0, 0, 10, 0);
  // A second object entry for the same line record. Moved once, the record's X2 goes from 10 to
  // 110; one shift per entry would give 210.
  const int32_t twin = InsertObjectEntry(kKindLine, gRecordIndex[line]);
  StampNewObject(twin);
  SheetMenuItem(2)->trigger();
  EXPECT_DOUBLE_EQ(LineRec(line).X1, 100);
  EXPECT_DOUBLE_EQ(LineRec(twin).X2, 110);
  gRecordIndex[twin] = 0;  // the table keeps one owner of the record
}

// The spatial index built before the shift finds the objects at their new
// place only, and a shifted wall outline has its layer's walls merged again.
TEST_F(SheetsTest, ShiftedObjectsAreFoundAtTheirNewPlaceAndWallsMergeAgain) {
  AddSheet("Blatt 2", 4690, 4852, 420, 297);  // 100 left of the centre
  const int32_t line = NewLine(0, 0, 10, 0);
  const int32_t wall = NewLine(0, 50, 10, 50);
  gObjectKind[wall] = kKindWallOutline;
  SetLayer(wall, 2);
  // saved is initialised before the constructor body sets the minimum to 0, and the destructor
  // restores it even when an ASSERT leaves the test early. With 0, two objects are enough for
  // queries to use the index.
  struct TQueriesThroughTheIndex {
    int32_t saved = gSpatialIndexMinObjects;
    TQueriesThroughTheIndex() { gSpatialIndexMinObjects = 0; }
    ~TQueriesThroughTheIndex() { gSpatialIndexMinObjects = saved; }
  } throughIndex;
  BuildSpatialIndex();
  // Cleared after the wall is set up, so that flags found later come from the shift.
  gWallRecalcPending = 0;
  for (uint8_t& changed : gWallsChanged) changed = 0;

  SheetMenuItem(2)->trigger();

  std::vector<int32_t> found;
  ASSERT_TRUE(ObjectsInWorldBox(-1, -1, 11, 1, found));
  EXPECT_TRUE(found.empty()) << "nothing is left at the old place";
  ASSERT_TRUE(ObjectsInWorldBox(99, -1, 111, 51, found));
  EXPECT_EQ(found, (std::vector<int32_t>{line, wall}));
  EXPECT_EQ(gWallRecalcPending, 1);
  EXPECT_EQ(gWallsChanged[2], 1);
  EXPECT_EQ(gWallsChanged[1], 0);
}

TEST_F(SheetsTest, DeletingASheetUsedByAViewAsksFirst) {
  AddSheet("Blatt 2", 4790, 4852, 420, 297);
  AddSheet("Blatt 3", 4790, 4852, 594, 420);
  gCurrentSheet = 2;
  // One view uses the sheet to be deleted, the other the sheet behind it: the first falls back to
  // sheet 1, the second follows its sheet from 3 to 2.
  gViewNames[1] = "Auf 2";
  gViews[1].Sheet = 2;
  gViewNames[2] = "Auf 3";
  gViews[2].Sheet = 3;

  responder.Answer(platform::MsgResult::No);
  AktuellesBlattlschen1Click();
  EXPECT_EQ(responder.Texts(),
            std::vector<std::string>{"Das Blatt wird in einer Ansicht verwendet, trotzdem löschen?"});
  EXPECT_EQ(gSheetCount, 3);

  responder.Answer(platform::MsgResult::Yes);
  AktuellesBlattlschen1Click();
  EXPECT_EQ(gSheetCount, 2);
  // The following sheet moves into slot 2, so the current index stays while the live size becomes
  // that of Blatt 3.
  EXPECT_EQ(gCurrentSheet, 2);
  EXPECT_EQ(gSheetNames[2], "Blatt 3");
  EXPECT_EQ(gSheetWidth, 594);
  EXPECT_EQ(gViews[1].Sheet, 1);
  EXPECT_EQ(gViews[2].Sheet, 2);
  EXPECT_EQ(SheetMenuItem(2)->text().toStdString(), "Blatt 3     594 * 420");
  EXPECT_FALSE(SheetMenuItem(3)->isVisible());

  responder.Clear();
  // gViews[2] still names sheet 2, but a view with an empty name does not count as using it.
  gViewNames[2].clear();
  AktuellesBlattlschen1Click();  // sheet 2 of 2, in no view: no question
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_EQ(gSheetCount, 1);
  EXPECT_EQ(gCurrentSheet, 1);
  EXPECT_FALSE(Item("AktuellesBlattlschen1")->isEnabled());
  AktuellesBlattlschen1Click();
  EXPECT_EQ(gSheetCount, 1) << "the last sheet stays";
}

}  // namespace
