// The windows beside the drawing area as the main window reaches them: the
// overview through "&Zeichnungsübersicht..." (F11) and its button, the layer
// manager through its hidden item, and the bill of materials through the
// symbol menu.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include "commands/layermanager.h"
#include "commands/overview.h"
#include "files/stueckliste.h"
#include "files/symbolinfo.h"
#include "files/symbolinfodialog.h"
#include "macro/interpreter.h"
#include "macro/macrostate.h"
#include "state/folders.h"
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
  // First placed in the middle of the screen (its size may still follow the
  // sheet by a few pixels once it is painted).
  const QPoint middle = w.screen()->availableGeometry().center();
  EXPECT_LE((Uebersicht->geometry().center() - middle).manhattanLength(), 10);

  button.click();
  EXPECT_FALSE(Uebersicht->isVisible());
  EXPECT_FALSE(item.isChecked());
  EXPECT_FALSE(button.isChecked());
  EXPECT_EQ(gOverviewShown, 0);

  // Closed by its own close box: item and button follow.
  item.trigger();
  Uebersicht->move(40, 30);
  Uebersicht->close();
  EXPECT_FALSE(item.isChecked());
  EXPECT_FALSE(button.isChecked());
  // It opens again where it was.
  item.trigger();
  EXPECT_EQ(Uebersicht->pos(), QPoint(40, 30));
  Uebersicht->close();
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

// "Informationen" follows the catalogue's choice and shows the information of
// the chosen symbol; the window's symbol label then shows its key.
TEST_F(PanelWindowsTest, InformationenShowsTheChosenSymbolAndTheLabelItsKey) {
  TFenster& w = *window;
  // A folder of its own: other tests fill the catalogue's usual one.
  gSymbolCatalogueFolder = TestProgramFolder() + "Symbolinformation/";
  QDir().mkpath(QString::fromStdString(gSymbolCatalogueFolder));
  const std::string path = gSymbolCatalogueFolder + "Waschtisch.KRS";
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\x0dKelvora650Sym\x00\x00\x00\x00", 18));
  f.close();
  w.Action("Symbolmanager1")->trigger();
  auto* list = qobject_cast<QListWidget*>(w.Control("Symbollistbox"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  auto& info = *qobject_cast<QPushButton*>(w.Control("Button1"));
  EXPECT_EQ(info.text().toStdString(), "Informationen");
  w.Timer3Timer();
  EXPECT_FALSE(info.isEnabled());  // nothing chosen yet

  list->setCurrentRow(0);
  w.Timer3Timer();
  ASSERT_TRUE(info.isEnabled());
  std::string shownFor;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TSymbolinfo*>(QApplication::activeModalWidget());
    if (!d) return;
    shown = true;
    shownFor = d->Panel1->text().toStdString();
    d->Button2->click();
  });
  info.click();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shownFor, path);
  EXPECT_EQ(qobject_cast<QLabel*>(w.Control("SymbolKeyLabel"))->text().toStdString(), "Waschtisch.KRS");
  w.Action("Symbolmanager1")->trigger();
}

// SETMASK chooses the kind of the bill-of-materials window, which shows it
// when it opens next; a name it does not offer changes nothing.
TEST_F(PanelWindowsTest, SetMaskChoosesTheKindTheBillOfMaterialsShowsNext) {
  ASSERT_TRUE(Stueckliste);
  Stueckliste->RememberedSource = 0;
  const struct {
    const char* macro;
    const char* result;
    int source;
  } cases[] = {
      {"(alle benannten gruppen) SETMASK", "1", 1},
      {"(keine solche Liste) SETMASK", "0", 1},
      {"(Alle Symbole) SETMASK", "1", 0},
  };
  for (const auto& c : cases) {
    RunMacroSource({c.macro});
    ASSERT_EQ(gMacroStack.size(), 1u) << c.macro;
    EXPECT_EQ(gMacroStack[0], c.result) << c.macro;
    EXPECT_EQ(Stueckliste->RememberedSource, c.source) << c.macro;
    EXPECT_FALSE(Stueckliste->isVisible()) << c.macro;
  }
  RunMacroSource({"(Alle benannten Gruppen) SETMASK"});
  window->CheckedAction("Stckliste1").trigger();
  EXPECT_EQ(Stueckliste->ComboBox1->currentText().toStdString(), "Alle benannten Gruppen");
  Stueckliste->close();
}
