// The right-click menu adapted to the object under the pointer: a single
// flow text offers "Text editieren" and mirrors its position, a metafile
// cannot be turned or mirrored, a wall group is dissolved as a wall.
#include <QAction>

#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "mainwindow_fixture.h"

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
