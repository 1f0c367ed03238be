// Swapping layers and sub-layers, the sorting dialogs' buttons and the
// answers of "Ebene aktivieren".
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "layers_fixture.h"

namespace {

using LayerSortTest = LayerCommandsTest;

// The objects lie on layers 2, 3 and 1, so one swap shows the renumbering in both directions and
// that layer 3 is left alone.
TEST_F(LayerSortTest, SwappingTheActiveLayerKeepsItsContentActiveAlsoAfterUndo) {
  gLayerScale[1] = 50;
  gLayerProtected[2] = 1;
  gSubLayerDisplayMode[1] = 1;
  gCurrentLayer = 1;
  gCurrentSubLayer = 2;
  gActiveSubLayer[1] = 2;
  const int32_t table = OnLayer(NewSquare(0, 0, 5), 2, 1);
  const int32_t third = OnLayer(NewLine(0, 5, 10, 5), 3);
  const int32_t wall = OnLayer(NewLine(0, 0, 10, 0), 1, 2);
  // An edit of the wall leaves its old state as a hidden undo copy on layer 1.
  Select({wall});
  CopySelectionForUndo();
  LineRec(wall).X2 = 20;
  DeselectAll();
  gSelectionPresent = 0;
  gViewNames[1] = "Nur Grundriss";
  // The view record counts layers from 0 in LayerShown but from 1 in CurrentLayer, so both lines
  // mean layer 1. After the swap the flag has moved from index 0 to 1 and the number from 1 to 2.
  gViews[1].LayerShown[0] = 1;
  gViews[1].CurrentLayer = 1;
  gDrawingChanged = 0;

  SwapLayers(1, 2);

  EXPECT_EQ(gCurrentLayer, 2);
  EXPECT_EQ(gCurrentSubLayer, 2);
  EXPECT_EQ(gLayerNames[1], "Möbel");
  EXPECT_EQ(gLayerNames[2], "Grundriss");
  EXPECT_EQ(gSubLayerNames[2][2], "Wände");
  EXPECT_EQ(gLayerScale[2], 50);
  EXPECT_EQ(gLayerProtected[1], 1);
  EXPECT_EQ(gSubLayerDisplayMode[2], 1);
  EXPECT_EQ(GetLayer(wall), 2);
  EXPECT_EQ(GetSubLayer(wall), 2);
  EXPECT_EQ(GetLayer(table), 1);
  EXPECT_EQ(GetLayer(third), 3);
  EXPECT_EQ(gViews[1].LayerShown[1], 1);
  EXPECT_EQ(gViews[1].LayerShown[0], 0);
  EXPECT_EQ(gViews[1].CurrentLayer, 2);
  EXPECT_EQ(LayerMenuItem(1)->text(), "Möbel");
  EXPECT_TRUE(LayerMenuItem(2)->isChecked());
  EXPECT_FALSE(LayerMenuItem(1)->isChecked());
  EXPECT_TRUE(SubLayerMenuItem(2)->isChecked());
  EXPECT_EQ(gDrawingChanged, 1);

  // Undo brings back the hidden copy made before the swap. SwapLayers has to renumber such copies
  // too, or the wall would return on number 1, which now belongs to "Möbel".
  UndoStep();
  int walls = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    // The wall is found by its geometry, so the check does not depend on the index it has after
    // the undo. The line on layer 3 starts at Y 5 and is passed over.
    if (!ObjectExists(i) || gObjectKind[i] != kKindLine || LineRec(i).Y1 != 0) continue;
    ++walls;
    EXPECT_EQ(GetLayer(i), 2) << "the restored wall is on its new number";
    EXPECT_EQ(LineRec(i).X2, 10);
  }
  // Without this count the checks in the loop would pass unnoticed if no wall were found.
  EXPECT_EQ(walls, 1);
}

TEST_F(LayerSortTest, SwappingSubLayersTouchesOnlyTheCurrentLayer) {
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gSubLayerProtected[1][2] = 1;
  const int32_t a = OnLayer(NewLine(0, 0, 1, 0), 1, 1);
  const int32_t b = OnLayer(NewLine(0, 1, 1, 1), 1, 2);
  // Same sub-layer number as the first line but on layer 2; it would become 2 if the swap ignored
  // the layer.
  const int32_t other = OnLayer(NewLine(0, 2, 1, 2), 2, 1);
  // ActiveSubLayer is indexed by layer from 0 but holds a sub-layer number from 1, while
  // SubLayerShown counts both from 0. Both lines therefore mean sub-layer 2 of layer 1.
  gViews[3].ActiveSubLayer[0] = 2;
  gViews[3].SubLayerShown[0][1] = 1;

  SwapSubLayers(1, 2);

  EXPECT_EQ(gSubLayerNames[1][1], "Wände");
  EXPECT_EQ(gSubLayerProtected[1][1], 1);
  EXPECT_EQ(gCurrentSubLayer, 2);
  EXPECT_EQ(gActiveSubLayer[1], 2);
  EXPECT_EQ(GetSubLayer(a), 2);
  EXPECT_EQ(GetSubLayer(b), 1);
  EXPECT_EQ(GetSubLayer(other), 1);
  EXPECT_EQ(gViews[3].ActiveSubLayer[0], 1);
  EXPECT_EQ(gViews[3].SubLayerShown[0][0], 1);
  EXPECT_EQ(SubLayerMenuItem(1)->text(), "Wände");
  EXPECT_TRUE(SubLayerMenuItem(2)->isChecked());
}

TEST_F(LayerSortTest, SortButtonsFollowTheChosenEntries) {
  // The fixture names three layers and clears the other names, so this one brings the list to four
  // entries.
  gLayerNames[4] = "Vier";
  TEbenensortieren dialog;
  dialog.FormShow();
  ASSERT_EQ(dialog.EntryCount(), 4);
  struct Case {
    std::vector<int> rows;
    bool swap, up, down;
  };
  // Swapping needs exactly two entries, adjacent or not. Moving needs exactly one, with row 0
  // unable to go up and row 3 unable to go down.
  const Case cases[] = {{{}, false, false, false},      {{0}, false, false, true},
                        {{1}, false, true, true},       {{3}, false, true, false},
                        {{0, 2}, true, false, false},   {{0, 1, 2}, false, false, false}};
  for (const Case& c : cases) {
    dialog.ListBox1->clearSelection();
    for (int r : c.rows) dialog.ListBox1->item(r)->setSelected(true);
    EXPECT_EQ(dialog.Button4->isEnabled(), c.swap) << c.rows.size();
    EXPECT_EQ(dialog.Button5->isEnabled(), c.up) << c.rows.size();
    EXPECT_EQ(dialog.Button6->isEnabled(), c.down) << c.rows.size();
  }

  // The three moves build on each other. This one gives Möbel, Grundriss, Elektro, Vier, and the
  // selection travels with the moved entry to row 0, where it can go no higher.
  dialog.ListBox1->clearSelection();
  dialog.ListBox1->item(1)->setSelected(true);
  dialog.Button5->click();
  EXPECT_EQ(gLayerNames[1], "Möbel");
  EXPECT_TRUE(dialog.ListBox1->item(0)->isSelected());
  EXPECT_FALSE(dialog.Button5->isEnabled());

  // Row 2 is still Elektro; moving it down gives Möbel, Grundriss, Vier, Elektro.
  dialog.ListBox1->clearSelection();
  dialog.ListBox1->item(2)->setSelected(true);
  dialog.Button6->click();
  EXPECT_EQ(gLayerNames[4], "Elektro");
  EXPECT_EQ(dialog.ListBox1->item(3)->text(), "Elektro");
  EXPECT_FALSE(dialog.Button6->isEnabled());

  dialog.ListBox1->clearSelection();
  dialog.ListBox1->item(0)->setSelected(true);
  dialog.ListBox1->item(3)->setSelected(true);
  dialog.Button4->click();
  EXPECT_EQ(gLayerNames[1], "Elektro");
  EXPECT_EQ(gLayerNames[4], "Möbel");
  EXPECT_TRUE(dialog.ListBox1->item(0)->isSelected() && dialog.ListBox1->item(3)->isSelected());
}

TEST_F(LayerSortTest, ActivationDialogAnswers) {
  gLayerActivationTransfer = 1;
  gLayerActivationCopy = true;
  ASSERT_TRUE(SaveLayerActivationOptions());  // the dialog shows what the settings hold
  // Differs from the saved 1 on purpose: the second radio button being checked proves that the
  // dialog reads the settings and not this variable.
  gLayerActivationTransfer = 2;
  // The answer must be queued before the call, because AskLayerTransfer returns only once the
  // modal dialog has closed.
  WhenShown<TPlanteilaktivieren>([](TPlanteilaktivieren& d) {
    EXPECT_TRUE(d.RadioButtons[1]->isChecked());
    EXPECT_TRUE(d.CheckBox2->isChecked());
    d.RadioButtons[0]->setChecked(true);
    d.CheckBox1->setChecked(true);
    d.Button2->click();
  });
  EXPECT_EQ(AskLayerTransfer(), 0);
  EXPECT_TRUE(gLayerActivationRescale);
  EXPECT_EQ(gLayerActivationTransfer, 0);

  // Button1 gives the same 3 as rejecting the dialog, a value apart from the transfer choice 0
  // confirmed above.
  WhenShown<TPlanteilaktivieren>([](TPlanteilaktivieren& d) { d.Button1->click(); });
  EXPECT_EQ(AskLayerTransfer(), 3);
  WhenShown<TPlanteilaktivieren>([](TPlanteilaktivieren& d) { d.reject(); });
  EXPECT_EQ(AskLayerTransfer(), 3) << "closed without OK transfers nothing";
}

}  // namespace
