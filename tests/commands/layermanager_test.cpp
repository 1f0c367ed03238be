// The layer manager window on the three layers of the layer fixture (layer
// 1 with the sub-layers "Unterebene 1" and "Wände", layer 2 with
// "Unterebene 1" and "Tische", layer 3 with one sub-layer), its settings in
// the fixture's settings folder.
#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "commands/layermanager.h"
#include "layers_fixture.h"
#include "state/window.h"

namespace {

// Records the menu clicks without carrying them out, so gCurrentLayer stays as it was after a
// layer click. The activation test depends on that.
class LayerManagerHost : public EditingHost {
 public:
  std::vector<int> layerClicks, subLayerClicks;
  void ClickLayerMenuItem(int layer) override { layerClicks.push_back(layer); }
  void ClickSubLayerMenuItem(int subLayer) override { subLayerClicks.push_back(subLayer); }
};

class LayerManagerTest : public LayerCommandsTest {
 protected:
  void SetUp() override {
    LayerCommandsTest::SetUp();
    // Set after the base SetUp, so that this host takes the place of the fixture's own and
    // receives the clicks and redraws of the manager.
    SetKernelHost(&managerHost);
    gCurrentLayer = 1;
    gActiveSubLayer[2] = 1;
  }
  void TearDown() override {
    // The fixture's host goes back in before the base cleanup runs and before managerHost is
    // destroyed, so the kernel is not left pointing to a dead object.
    SetKernelHost(&host);
    LayerCommandsTest::TearDown();
  }
  void WriteSettings(const std::string& text) {
    // Binary mode keeps the \r\n line ends as given; text mode on Windows would write an extra \r.
    // Opening the stream also discards the former content.
    std::ofstream out(SettingsFileName(), std::ios::binary);
    out << text;
  }
  LayerManagerHost managerHost;
};

// The image number combines two facts: 1 is shown, 2 is not shown, 3 is shown and current or
// active, 4 is active but not shown. Layer 3 has a single sub-layer and therefore no child nodes.
TEST_F(LayerManagerTest, TreeShowsSubLayersOnlyWhereASecondExistsWithTheFourStateImages) {
  gLayerShown[1] = 1;
  gLayerShown[2] = 0;
  gLayerShown[3] = 1;
  gSubLayerShown[1][1] = 1;
  gSubLayerShown[1][2] = 0;
  gSubLayerShown[2][1] = 0;
  gSubLayerShown[2][2] = 1;
  TformRodidozovureze manager;
  manager.FillLayerTree();
  QTreeWidget& tree = *manager.tvPlanteile;
  ASSERT_EQ(tree.topLevelItemCount(), 3);
  EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), "Grundriss");
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(tree.topLevelItem(1)->child(1)->text(0).toStdString(), "Tische");
  EXPECT_EQ(tree.topLevelItem(2)->childCount(), 0);
  struct Case {
    QTreeWidgetItem* node;
    int image;
  } cases[] = {
      {tree.topLevelItem(0), 3},            // current layer, shown
      {tree.topLevelItem(1), 2},            // not shown
      {tree.topLevelItem(2), 1},            // shown
      {tree.topLevelItem(0)->child(0), 3},  // active sub-layer, shown
      {tree.topLevelItem(0)->child(1), 2},
      {tree.topLevelItem(1)->child(0), 4},  // active sub-layer of layer 2, not shown
      {tree.topLevelItem(1)->child(1), 1},
  };
  // The node text is printed on failure, but "Unterebene 1" occurs under two layers, so the
  // expected image helps to tell these rows apart.
  for (const Case& c : cases) EXPECT_EQ(TformRodidozovureze::StateImage(c.node), c.image) << c.node->text(0).toStdString();
}

TEST_F(LayerManagerTest, ToggleOnASubLayerOfAnotherLayerWritesItsFlagAndRedrawsOnlyWithAutoRefresh) {
  TformRodidozovureze manager;
  manager.FillLayerTree();
  QTreeWidgetItem* tables = manager.tvPlanteile->topLevelItem(1)->child(1);
  manager.tvPlanteile->setCurrentItem(tables);
  // The second argument true means a click on the state image, which flips the shown flag; false
  // means a click on the label. Layer 1 stays current while the flag of layer 2 is written.
  manager.TreeClick(tables, true);
  EXPECT_EQ(gSubLayerShown[2][2], 1);
  EXPECT_EQ(TformRodidozovureze::StateImage(tables), 1);
  EXPECT_EQ(managerHost.fullRedraws, 1);

  // Switching auto-refresh off brings up the refresh button. The next toggle still changes the
  // flag at once, but the redraw count stays at 1 until the button is clicked.
  manager.menAutoRefreshClick();
  EXPECT_FALSE(manager.AutoRefresh);
  EXPECT_FALSE(manager.bRefresh->isHidden());
  manager.TreeClick(tables, true);
  EXPECT_EQ(gSubLayerShown[2][2], 0);
  EXPECT_EQ(managerHost.fullRedraws, 1);
  manager.bRefreshClick();
  EXPECT_EQ(managerHost.fullRedraws, 2);

  // "Alle Folien des Planteils einblenden" on layer 2 shows both, without a redraw.
  manager.tvPlanteile->setCurrentItem(manager.tvPlanteile->topLevelItem(1));
  // Works on the layer of the selected node, here layer 2, and not on the current layer 1.
  manager.menFolienClick(true);
  EXPECT_EQ(gSubLayerShown[2][1], 1);
  EXPECT_EQ(gSubLayerShown[2][2], 1);
  EXPECT_EQ(managerHost.fullRedraws, 2);
}

TEST_F(LayerManagerTest, ClicksOnLabelsActivateTheNodeAndItsOwnLayerFirst) {
  TformRodidozovureze manager;
  manager.FillLayerTree();
  QTreeWidget& tree = *manager.tvPlanteile;
  tree.setCurrentItem(tree.topLevelItem(2));
  manager.TreeClick(tree.topLevelItem(2), false);
  EXPECT_EQ(managerHost.layerClicks, std::vector<int>{3});
  tree.setCurrentItem(tree.topLevelItem(0)->child(1));
  // This sub-layer belongs to the current layer 1, so its click goes out directly and no layer
  // click is added.
  manager.ActivateSelectedNode();
  EXPECT_EQ(managerHost.subLayerClicks, std::vector<int>{2});
  // "Tische" of layer 2 while layer 1 is current: layer 2 is activated first,
  // and no sub-layer of layer 1 is touched when that activation did not happen.
  tree.setCurrentItem(tree.topLevelItem(1)->child(1));
  // The host only records the click on layer 2, so layer 1 is still current afterwards. The
  // manager has to notice this and hold back the sub-layer click; otherwise sub-layer 2 of layer 1
  // would be activated instead of "Tische".
  manager.ActivateSelectedNode();
  EXPECT_EQ(managerHost.layerClicks, (std::vector<int>{3, 2}));
  EXPECT_EQ(managerHost.subLayerClicks, std::vector<int>{2});
}

TEST_F(LayerManagerTest, TreeMenuFollowsTheNodeLevelAndTheModes) {
  TformRodidozovureze manager;
  manager.FillLayerTree();
  manager.tvPlanteile->setCurrentItem(manager.tvPlanteile->topLevelItem(2));
  // The popup handler sets up the entries from the selected node, so it must run after each change
  // of selection. A layer node gets the layer entries and hides those for sub-layers.
  manager.tvPlanteileContextPopup();
  for (const char* name : {"menAktPlan", "menFolienEin", "menFolienAus", "menModeP0", "menModeP1", "menModeP2"})
    EXPECT_TRUE(manager.Item(name)->isVisible()) << name;
  for (const char* name : {"menAktFol", "menModeF0", "menModeF1", "menModeF2"})
    EXPECT_FALSE(manager.Item(name)->isVisible()) << name;
  EXPECT_TRUE(manager.Item("menModeP0")->isChecked());
  EXPECT_TRUE(manager.Item("menAutoRefresh")->isChecked());

  manager.menModePClick(1);
  EXPECT_EQ(gLayerDisplayMode, 1);
  // The layer mode is one value for the drawing, the sub-layer mode one per layer. It goes to the
  // current layer 1 although the node of layer 3 is selected.
  manager.menModeFClick(2);
  EXPECT_EQ(gSubLayerDisplayMode[1], 2);
  manager.tvPlanteile->setCurrentItem(manager.tvPlanteile->topLevelItem(0)->child(0));
  manager.tvPlanteileContextPopup();
  EXPECT_TRUE(manager.Item("menAktFol")->isVisible());
  EXPECT_FALSE(manager.Item("menAktPlan")->isVisible());
  EXPECT_TRUE(manager.Item("menModeP1")->isChecked());
  EXPECT_TRUE(manager.Item("menModeF2")->isChecked());

  // The entry toggles: the first call sets the grey flag and presses the matching tool button, the
  // second clears the flag.
  manager.menPlanteilgrauClick();
  EXPECT_EQ(gGreyInactiveLayers, 1);
  EXPECT_TRUE(manager.tbGrauPlan->isChecked());
  manager.menPlanteilgrauClick();
  EXPECT_EQ(gGreyInactiveLayers, 0);
}

TEST_F(LayerManagerTest, TwentyPercentSwitchesTranslucencyOnAndOffKeepsTheValue) {
  TformRodidozovureze manager;
  // Choosing a percentage sets Alfa and also presses the button, so translucency takes effect
  // without a further click.
  manager.Item("men_trans20")->trigger();
  EXPECT_EQ(manager.Alfa, 20);
  EXPECT_TRUE(manager.tbTransparent->isChecked());
  EXPECT_EQ(manager.Transparency(), 20);
  manager.tbTransparent->setChecked(false);
  // setChecked does not emit a click, so the handler is called by hand. With the button up
  // Transparency() gives 100, fully opaque, while Alfa keeps 20 for the next time it is pressed.
  manager.tbTransparentClick();
  EXPECT_EQ(manager.Transparency(), 100);
  EXPECT_EQ(manager.Alfa, 20);
  manager.tbTransparent->setChecked(true);
  manager.tbTransparentClick();
  EXPECT_EQ(manager.Transparency(), 20);
}

TEST_F(LayerManagerTest, RenamingToAnEmptyTextGivesTheNumberedName) {
  TformRodidozovureze manager;
  manager.FillLayerTree();
  QTreeWidgetItem* layer2 = manager.tvPlanteile->topLevelItem(1);
  // Setting the text makes the tree report a changed item, and the manager answers by writing the
  // numbered name back to the node, to gLayerNames and to the menu entry.
  layer2->setText(0, "");  // as the in-place editor ends
  EXPECT_EQ(layer2->text(0).toStdString(), "Ebene 2");
  EXPECT_EQ(gLayerNames[2], "Ebene 2");
  EXPECT_EQ(LayerMenuItem(2)->text().toStdString(), "Ebene 2");
  QTreeWidgetItem* walls = manager.tvPlanteile->topLevelItem(0)->child(1);
  manager.tvPlanteileEdited(walls, "");
  EXPECT_EQ(gSubLayerNames[1][2], "Unterebene 2");
  EXPECT_EQ(SubLayerMenuItem(2)->text().toStdString(), "Unterebene 2");
  // Layer 2 is not current, so the name must be stored under the node's own layer, not under
  // gCurrentLayer.
  manager.tvPlanteileEdited(manager.tvPlanteile->topLevelItem(1)->child(1), "Stühle");
  EXPECT_EQ(gSubLayerNames[2][2], "Stühle");
}

// The names are kept in the drawing file: a name edited to another text
// changes the drawing, an edit that keeps the name does not.
TEST_F(LayerManagerTest, ARenameChangesTheDrawing) {
  TformRodidozovureze manager;
  manager.FillLayerTree();
  QTreeWidgetItem* layer1 = manager.tvPlanteile->topLevelItem(0);
  QTreeWidgetItem* sub1 = layer1->child(0);
  // Copies, because the second row overwrites gLayerNames[1] and the rows must compare with the
  // names from the start.
  const std::string layerName = gLayerNames[1], subName = gSubLayerNames[1][1];
  const struct {
    QTreeWidgetItem* node;
    std::string text;
    int changed;
  } cases[] = {
      {layer1, layerName, 0}, {layer1, "Wände", 1}, {sub1, subName, 0}, {sub1, "Türen", 1},
  };
  for (const auto& c : cases) {
    // Cleared before each row, so that a change made by an earlier row does not count for this
    // one.
    gDrawingChanged = 0;
    manager.tvPlanteileEdited(c.node, c.text);
    EXPECT_EQ(gDrawingChanged, c.changed) << c.text;
  }
  gDrawingChanged = 0;
}

TEST_F(LayerManagerTest, SettingsArePerUserAndEachMissingValueTakesItsDefault) {
  // No section: 220 x 480, Alfa 75, buttons up, AutoRefresh on, placed by the window.
  {
    TformRodidozovureze manager;
    // The callback gets the size already settled and derives the place from it: 1000 - 220 = 780
    // and 800 - 480 = 320.
    manager.DefaultPlace = [](int& left, int& top, int width, int height) {
      left = 1000 - width;
      top = 800 - height;
    };
    manager.FormShow();
    EXPECT_EQ(manager.width(), 220);
    EXPECT_EQ(manager.height(), 480);
    EXPECT_EQ(manager.x(), 780);
    EXPECT_EQ(manager.y(), 320);
    EXPECT_EQ(manager.Alfa, 75);
    EXPECT_FALSE(manager.tbTransparent->isChecked());
    EXPECT_TRUE(manager.AutoRefresh);
    EXPECT_TRUE(manager.bRefresh->isHidden());
    // Alfa is 75, but with the button up the window stays opaque at 100.
    EXPECT_EQ(manager.Transparency(), 100);
  }
  // A damaged and a missing value take their defaults, the others count;
  // a stored Alfa below 20 is raised.
  WriteSettings("[Ebenenmanager]\r\nLeft=40\r\nWidth=abc\r\nHeight=300\r\nAlfa=10\r\nTransparent=1\r\n"
                "AutoRefresh=0\r\n");
  TformRodidozovureze manager;
  // Left and Height come from the file, "abc" falls back to the width 220, and the missing Top
  // becomes 200 as no DefaultPlace is set here. Alfa 10 is raised to 20, which Transparency()
  // returns because Transparent=1 presses the button.
  manager.FormShow();
  EXPECT_EQ(manager.x(), 40);
  EXPECT_EQ(manager.y(), 200);
  EXPECT_EQ(manager.width(), 220);
  EXPECT_EQ(manager.height(), 300);
  EXPECT_EQ(manager.Alfa, 20);
  EXPECT_EQ(manager.Transparency(), 20);
  EXPECT_FALSE(manager.AutoRefresh);
  EXPECT_FALSE(manager.bRefresh->isHidden());

  manager.tbPin->setChecked(true);
  manager.move(55, 66);
  // Hiding the window is what saves the settings, so the pin and the new position must be set
  // before it.
  manager.FormHide();
  TLayerManagerSettings stored;
  // The 0, 0 passed in differ from the 55 and 66 expected below, which shows that the position was
  // read from the file. Width and Alfa come back as the corrected 220 and 20, not as the damaged
  // text and the 10.
  ASSERT_TRUE(LoadLayerManagerSettings(stored, 0, 0));
  EXPECT_EQ(stored.Left, 55);
  EXPECT_EQ(stored.Top, 66);
  EXPECT_EQ(stored.Width, 220);
  EXPECT_EQ(stored.Alfa, 20);
  EXPECT_TRUE(stored.Transparent);
  EXPECT_TRUE(stored.Pined);
  EXPECT_FALSE(stored.AutoRefresh);
}

}  // namespace
