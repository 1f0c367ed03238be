// The windows beside the drawing area as the main window reaches them: the
// overview through "&Zeichnungsübersicht..." (F11) and its button, the layer
// manager through its hidden item, and the bill of materials through the
// symbol menu.
#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include "commands/layermanager.h"
#include "commands/overview.h"
#include "files/stueckliste.h"
#include "files/symbolinfodialog.h"
#include "mainwindow_fixture.h"
#include "state/window.h"

namespace {

class PanelWindowsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
  // True when the menu holds the item (directly).
  static bool MenuHolds(QAction* menu, QAction* item) { return menu->menu()->actions().contains(item); }
};

}  // namespace

TEST_F(PanelWindowsTest, OverviewItemAndButtonOpenAndCloseTheWindowTogether) {
  TFenster& w = *window;
  QAction& item = w.CheckedAction("GesamterPlan1");
  EXPECT_EQ(item.text().toStdString(), "&Zeichnungsübersicht...");
  EXPECT_EQ(item.shortcut(), QKeySequence(Qt::Key_F11));
  EXPECT_TRUE(MenuHolds(&w.CheckedAction("Anzeige1"), &item));
  TToolButton& button = w.CheckedButton("ToolButton143");
  EXPECT_EQ(button.toolTip().toStdString(), "Zeichnungsübersicht");

  item.trigger();
  ASSERT_TRUE(Uebersicht);
  EXPECT_TRUE(Uebersicht->isVisible());
  EXPECT_TRUE(item.isChecked());
  EXPECT_TRUE(button.isChecked());
  EXPECT_EQ(gOverviewShown, 1);

  button.click();
  EXPECT_FALSE(Uebersicht->isVisible());
  EXPECT_FALSE(item.isChecked());
  EXPECT_FALSE(button.isChecked());
  EXPECT_EQ(gOverviewShown, 0);

  // Closed by its own close box: item and button follow.
  item.trigger();
  Uebersicht->close();
  EXPECT_FALSE(item.isChecked());
  EXPECT_FALSE(button.isChecked());
}

TEST_F(PanelWindowsTest, LayerManagerItemIsHiddenInTheLayerMenuAndShowsTheWindow) {
  TFenster& w = *window;
  QAction& item = w.CheckedAction("menPlanteilverwaltung");
  EXPECT_EQ(item.text().toStdString(), "&Ebenenmanager...");
  EXPECT_FALSE(item.isVisible());
  item.trigger();
  ASSERT_TRUE(formRodidozovureze);
  EXPECT_TRUE(formRodidozovureze->isVisible());
  EXPECT_GT(formRodidozovureze->findChild<QTreeWidget*>("tvPlanteile")->topLevelItemCount(), 0);
  formRodidozovureze->hide();
}

TEST_F(PanelWindowsTest, BillOfMaterialsItemShowsTheWindow) {
  TFenster& w = *window;
  QAction& item = w.CheckedAction("Stckliste1");
  EXPECT_EQ(item.text().toStdString(), "Stückliste...");
  EXPECT_TRUE(MenuHolds(&w.CheckedAction("Symbole1"), &item));
  item.trigger();
  ASSERT_TRUE(Stueckliste);
  EXPECT_TRUE(Stueckliste->isVisible());
  EXPECT_EQ(Stueckliste->windowTitle().toStdString(), "Stückliste");
  Stueckliste->close();
  EXPECT_TRUE(Symbolinfo);
}
