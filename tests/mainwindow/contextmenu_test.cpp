// The right-click menu adapted to the object under the pointer: a single
// flow text offers "Text editieren" and mirrors its position, a metafile
// cannot be turned or mirrored, a wall group is dissolved as a wall. And a
// symbol dragged from the catalogue onto the drawing: brought to the
// layer's scale, held at its insertion point, and nothing at all when its
// file cannot be read.
#include <QAction>
#include <QTemporaryDir>

#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "files/symbolfile.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "mainwindow_fixture.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"

namespace {

class ContextMenuTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    BeginUndoStep();
  }
  QAction* Item(const char* name) { return window->Action(name); }
  // The object just made is the only one selected and under the pointer.
  void PickOnly(int32_t object) {
    StampNewObject(object);
    gCurrentObject = object;
    gSelectedTopLevelCount = 1;
    window->BuildObjectContextMenu();
  }
};

}  // namespace

TEST_F(ContextMenuTest, SingleFlowTextOffersTextEditing) {
  ASSERT_TRUE(AddFlowText("Arial", 1, 300, 300, 100, 5, 0, 0, 0, 0, 0, 0, 0, 100));
  PickOnly(gObjectCount);
  EXPECT_TRUE(Item("Texteditieren1")->isVisible());
  EXPECT_TRUE(Item("N34")->isVisible());
  EXPECT_FALSE(Item("Information1")->isEnabled());
  EXPECT_EQ(Item("SpiegelnmitKopie1")->text().toStdString(), "Position spiegeln mit Kopie");
  EXPECT_EQ(Item("SpiegelnohneKopie1")->text().toStdString(), "Position spiegeln ohne Kopie");

  // A line: no text editing, the plain captions, information offered.
  ASSERT_TRUE(AddLine(0, 10, 10, 100, 100));
  PickOnly(gObjectCount);
  EXPECT_FALSE(Item("Texteditieren1")->isVisible());
  EXPECT_TRUE(Item("Information1")->isEnabled());
  EXPECT_EQ(Item("SpiegelnmitKopie1")->text().toStdString(), "Spiegeln mit Kopie");
}

TEST_F(ContextMenuTest, MetafileCannotBeTurnedOrMirrored) {
  ASSERT_TRUE(AddMetafile(std::string(64, '\0'), 0.1, 0.2, 10.1, 0.2, 0.1, 5.2));
  PickOnly(gObjectCount);
  for (const char* name : {"Drehen3", "SpiegelnohneKopie1", "SpiegelnmitKopie1"})
    EXPECT_FALSE(Item(name)->isEnabled()) << name;
  // Nothing under the pointer: turning and mirroring are offered again.
  gCurrentObject = 0;
  gSelectedTopLevelCount = 0;
  window->BuildObjectContextMenu();
  for (const char* name : {"Drehen3", "SpiegelnmitKopie1"}) EXPECT_TRUE(Item(name)->isEnabled()) << name;
  EXPECT_FALSE(Item("Information1")->isEnabled());
  EXPECT_FALSE(Item("Texteditieren1")->isVisible());
}

// Dissolving with the subgroups is offered exactly where plain dissolving
// is: not for one plain line, for a group under the pointer, and for several
// selected objects.
TEST_F(ContextMenuTest, DissolvingWithSubgroupsFollowsDissolving) {
  ASSERT_TRUE(AddLine(0, 10, 10, 100, 100));
  const int32_t line = gObjectCount;
  ASSERT_TRUE(AddLine(0, 10, 50, 100, 50));
  const int32_t other = gObjectCount;
  StampNewObject(line);
  StampNewObject(other);
  SetSelected(line, 1);
  SetSelected(other, 1);
  gSelectionPresent = 1;
  gNewGroupName = "Tisch";
  ComputeSelectionExtents();
  GroupSelection();
  int32_t group = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && GetObjectKind(i) == kKindGroupBegin) group = i;
  ASSERT_GT(group, 0);
  ASSERT_TRUE(AddLine(0, 200, 200, 300, 300));
  const int32_t plain = gObjectCount;
  StampNewObject(plain);
  const struct {
    int32_t picked;
    int32_t selected;
    bool offered;
  } cases[] = {{plain, 1, false}, {group, 1, true}, {plain, 2, true}, {0, 0, false}};
  for (const auto& c : cases) {
    gCurrentObject = c.picked;
    gSelectedTopLevelCount = c.selected;
    window->BuildObjectContextMenu();
    EXPECT_EQ(Item("Gruppeauflsen1")->isEnabled(), c.offered) << c.picked << " " << c.selected;
    EXPECT_EQ(Item("GruppeauflseninklUntergruppen1")->isEnabled(), c.offered) << c.picked << " " << c.selected;
  }
}

// A symbol drawn at 1:50 (a line) dragged onto a layer
// at 1:100 arrives at half its size, with its own origin (insertion point 2)
// under the pointer, and the press puts it there. A file that cannot be read
// inserts nothing: the tool and the selection the user had stay as they
// were, and the press after it moves nothing.
TEST_F(ContextMenuTest, SymbolDraggedOntoTheDrawing) {
  QTemporaryDir dir;
  const std::string symbol = dir.filePath("Strich.KRS").toStdString();
  gLayerScale[gCurrentLayer] = 50;
  ASSERT_TRUE(AddLine(gCurrentColour, 0, 0, 20, 0));
  StampNewObject(gObjectCount);
  double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  GetLinePoints(gObjectCount, sx1, sy1, sx2, sy2);
  SetSelected(gObjectCount, 1);
  gSelectionPresent = 1;
  gSymbolSaveFileName = symbol;
  ASSERT_TRUE(SaveSymbolFile());
  gSymbolSaveFileName.clear();
  SetSelected(gObjectCount, 0);
  gSelectionPresent = 0;
  SelectionChanged();
  gLayerScale[gCurrentLayer] = 100;

  QWidget* area = window->Zeichenflaeche();
  struct Case {
    const char* name;
    std::string file;
    bool inserted;
  } cases[] = {{"readable", symbol, true}, {"missing", dir.filePath("Fehlt.KRS").toStdString(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The user's own line, selected, with the line tool chosen.
    BeginUndoStep();
    ASSERT_TRUE(AddLine(gCurrentColour, 500, 500, 540, 500));
    const int32_t own = gObjectCount;
    StampNewObject(own);
    double ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;
    GetLinePoints(own, ox1, oy1, ox2, oy2);
    SetSelected(own, 1);
    gSelectionPresent = 1;
    window->ToolButtonClick("ToolButton119");
    const int modeBefore = gDrawingMode;
    const int32_t before = gObjectCount;
    gSymbolInsertPoint = 2;
    gSymbolInsertAngle = 0;
    gDragSymbolFile = c.file;
    window->ZeichenflaecheMouseMove(area, ssLeft, 300, 200);
    window->ZeichenflaecheMouseMove(area, 0, 320, 210);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 320, 210);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, 320, 210);
    window->FlushPendingPress();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(own, x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, ox1);
    EXPECT_DOUBLE_EQ(y1, oy1);
    if (!c.inserted) {
      EXPECT_EQ(gObjectCount, before);
      EXPECT_EQ(gDrawingMode, modeBefore);
      continue;
    }
    ASSERT_GT(gObjectCount, before);
    int32_t line = 0;
    for (int32_t i = before + 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindLine) line = i;
    ASSERT_NE(line, 0);
    GetLinePoints(line, x1, y1, x2, y2);
    EXPECT_NEAR(std::fabs(x2 - x1), (sx2 - sx1) / 2, 1e-6);  // half its size at 1:100
    // The symbol's origin lies where the press put it (as the snap left it).
    EXPECT_NEAR(std::min(x1, x2), gPoint2X * gZoom + gViewOriginX, 1e-6);
    EXPECT_NEAR(y1, gPoint2Y * gZoom + gViewOriginY, 1e-6);
    EXPECT_NEAR(gPoint2X, 320, 30);
    window->EscapeKey();
  }
}
