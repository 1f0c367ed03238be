// The layer, sub-layer and sheet menus of the main window: their items, the
// hidden items with their keys, the run-time items that follow the tables,
// and context help in place of a command.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "commands/layercommands.h"
#include "commands/sheets.h"
#include "mainwindow_fixture.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/layers.h"

namespace {

using LayerMenusTest = MainWindowTest;

TEST_F(LayerMenusTest, ItemsCarryTheirCaptionsAndKeys) {
  TFenster& w = Start();
  struct Row {
    const char* name;
    const char* caption;
    const char* key;
  };
  const Row rows[] = {
      {"Ebenensortieren1", "Ebenen s&ortieren...", ""},
      {"NchsterPlanteil1", "Nächster Ebene", "PgUp"},
      {"VorherigerPlanteil1", "Vorherige Ebene", "PgDown"},
      {"Sichtbarkeitwechseln2", "Sichtbarkeit wechseln", "Ctrl+H"},
      {"AktuelleEbeneschtzen1", "Aktuelle Ebene schützen", "Ctrl+Alt+E"},
      {"Unterebenensortieren1", "Unterebenen sortieren...", ""},
      {"Sichtbarkeitwechseln1", "Sichtbarkeit wechseln ", "Ctrl+J"},
      {"AktuelleUnterebeneschtzen1", "Aktuelle Unterebene schützen", "Ctrl+Alt+U"},
      {"AktuellesBlattlschen1", "Aktuelles Blatt &löschen", ""},
      {"Allesichtbar", "Alle Ebenen und Unterebenen sichtbar", ""},
  };
  for (const Row& r : rows) {
    QAction* a = w.Action(r.name);
    ASSERT_NE(a, nullptr) << r.name;
    EXPECT_EQ(a->text().toStdString(), r.caption) << r.name;
    EXPECT_EQ(a->shortcut().toString().toStdString(), r.key) << r.name;
  }
  // The new drawing's one layer is listed and checked; one sheet: no list.
  EXPECT_EQ(LayerMenuItem(1)->text().toStdString(), gLayerNames[1]);
  EXPECT_TRUE(LayerMenuItem(1)->isChecked());
  EXPECT_FALSE(LayerMenuItem(2)->isVisible());
  EXPECT_FALSE(w.Action("AktuellesBlattlschen1")->isEnabled());
}

TEST_F(LayerMenusTest, HelpModeShowsTheTopicInsteadOfTheCommand) {
  TFenster& w = Start();
  gLayerDisplayMode = 0;
  w.Button("ToolButton50")->click();  // "Kontextsensitive Hilfe"
  ASSERT_TRUE(IsContextHelpMode());
  w.Action("Sichtbarkeitwechseln2")->trigger();
  EXPECT_EQ(gLastHelpTopic, 1);
  EXPECT_EQ(gLayerDisplayMode, 0);
  EXPECT_FALSE(IsContextHelpMode());
  w.Action("Sichtbarkeitwechseln2")->trigger();
  EXPECT_EQ(gLayerDisplayMode, 1);
  EXPECT_TRUE(w.Button("SpeedButton76")->isChecked());
}

TEST_F(LayerMenusTest, PageKeysWalkTheLayers) {
  TFenster& w = Start();
  gLayerNames[2] = "Zwei";
  gSubLayerNames[2][1] = "Unterebene 1";
  ebenenanzeige();
  w.Action("NchsterPlanteil1")->trigger();
  EXPECT_EQ(gCurrentLayer, 2);
  EXPECT_TRUE(LayerMenuItem(2)->isChecked());
  w.Action("VorherigerPlanteil1")->trigger();
  EXPECT_EQ(gCurrentLayer, 1);
}

}  // namespace
