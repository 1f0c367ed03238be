// The layer, sub-layer and sheet menus of the main window: their items, the
// hidden items with their keys, the run-time items that follow the tables,
// and context help in place of a command.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/layercommands.h"
#include "commands/opendrawing.h"
#include "commands/savedrawing.h"
#include "commands/sheets.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "mainwindow_fixture.h"
#include "render/textfonts.h"
#include "render/titleblock.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/layers.h"
#include "state/snap.h"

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
      {"NchsterPlanteil1", "Nächste Ebene", "PgUp"},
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

// "$LayerNr" and "$SubLayerNr" of a title block show the numbers of the
// current layer and sub-layer, and follow each change of them.
TEST_F(LayerMenusTest, TitleBlockNumbersFollowTheCurrentLayerAndSubLayer) {
  TFenster& w = Start();
  gLayerNames[2] = "Zwei";
  for (int k = 1; k <= 3; ++k) gSubLayerNames[2][k] = "Unterebene " + std::to_string(k);
  ebenenanzeige();
  auto shown = [](const char* name) {
    PainterLines()[1] = name;
    PainterStyles()[1] = "0";
    uint8_t count = 1;
    ReplacePlaceholders(true, count);
    return PainterLines()[1];
  };
  EXPECT_EQ(shown("$LayerNr"), "1");
  w.Action("NchsterPlanteil1")->trigger();
  SubLayerMenuItem(3)->trigger();
  EXPECT_EQ(shown("$LayerNr"), "2");
  EXPECT_EQ(shown("$SubLayerNr"), "3");
  // The table itself holds the layer's name and scale too: a text's box is
  // measured from it, and macros read it.
  EXPECT_EQ(gTitleBlockTable[kRowLayerName][1], "Zwei");
  EXPECT_EQ(gTitleBlockTable[kRowScale][1], shown("$MaszStab"));
  w.Action("VorherigerPlanteil1")->trigger();
  EXPECT_EQ(shown("$LayerNr"), "1");
  EXPECT_EQ(shown("$SubLayerNr"), std::to_string(gCurrentSubLayer));
  EXPECT_EQ(gTitleBlockTable[kRowLayerName][1], gLayerNames[1]);
}

// The three menus stand between "A&nsicht" and "&Symbole", each with its
// items in order and its run-time list; the hidden items carry their keys
// on the window; "Blätter" is enabled only in the sheet view.
TEST_F(LayerMenusTest, MenusStandInTheBarWithTheirItemsInOrder) {
  TFenster& w = Start();
  std::vector<std::string> bar;
  for (QAction* top : w.menuBar()->actions()) bar.push_back(top->objectName().toStdString());
  const auto view = std::find(bar.begin(), bar.end(), "Anzeige1");
  ASSERT_NE(view, bar.end());
  EXPECT_EQ(std::vector<std::string>(view, view + 5),
            (std::vector<std::string>{"Anzeige1", "Planteile1", "Folien1", "Bltter1", "Symbole1"}));
  struct Menu {
    const char* name;
    const char* caption;
    std::vector<std::string> items;  // every item, shown or not; "-" a separator
    const char* list;
    QAction* (*item)(int);
  };
  const Menu menus[] = {
      {"Planteile1", "&Ebenen",
       {"menPlanteilverwaltung", "-", "NeuerPlanteil1", "AktuellerPlanteil1", "SichtbarePlanteile1", "AktuellenPlanteilbearbeiten1",
        "AktuelleEbeneschtzen1", "AktuellenPlanteillschen1", "AktuellenPlanteilverschieben1", "AktuellenPlanteilspeichern1", "-",
        "Ebenensortieren1"},
       "AktuellerPlanteil1", LayerMenuItem},
      {"Folien1", "&Unterebenen",
       {"NeueFolie1", "Aktivieren1", "SichtbareFolien1", "AktuelleFoliebearbeiten1", "AktuelleFolielschen1", "N52",
        "AktuelleFoliespeichern1", "-", "Unterebenensortieren1"},
       "Aktivieren1", SubLayerMenuItem},
      {"Bltter1", "Blätter",
       {"NeuesBlatt1", "AktuellesBlatt1", "AktuellesBlattlschen1", "AktuellesBlattbearbeiten1"},
       "AktuellesBlatt1", SheetMenuItem},
  };
  for (const Menu& m : menus) {
    QAction& top = w.CheckedAction(m.name);
    ASSERT_NE(top.menu(), nullptr) << m.name;
    EXPECT_EQ(top.text().toStdString(), m.caption);
    std::vector<std::string> shown;
    for (QAction* a : top.menu()->actions()) shown.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
    EXPECT_EQ(shown, m.items) << m.name;
    QMenu* list = w.CheckedAction(m.list).menu();
    ASSERT_NE(list, nullptr) << m.list;
    ASSERT_EQ(list->actions().size(), 64) << m.list;
    for (int k = 1; k <= 64; ++k) EXPECT_EQ(list->actions()[k - 1], m.item(k)) << m.list << " " << k;
  }
  for (const char* name : {"NchsterPlanteil1", "VorherigerPlanteil1", "Sichtbarkeitwechseln2",
                           "AktuelleEbeneschtzen1", "Sichtbarkeitwechseln1", "AktuelleUnterebeneschtzen1"})
    EXPECT_TRUE(w.actions().contains(&w.CheckedAction(name))) << name;
  EXPECT_FALSE(w.CheckedAction("menPlanteilverwaltung").isVisible());
  // The sheet view switches the sheet menu.
  for (int k = 0; k < 2; ++k) {
    w.CheckedAction("Layoutansicht1").trigger();
    EXPECT_EQ(w.CheckedAction("Bltter1").isEnabled(), w.CheckedAction("Layoutansicht1").isChecked());
  }
}

// Deleting a layer says that it cannot be undone; the Ctrl+Z after it takes
// back the step before and the picture shows what it took back.
TEST_F(LayerMenusTest, DeletingALayerWarnsAndTheNextUndoShowsWhatItUndid) {
  TFenster& w = Start();
  gLayerNames[2] = "Zwei";
  gSubLayerNames[2][1] = "Unterebene 1";
  ebenenanzeige();
  w.Button("SpeedButton76")->click();  // "Alle Ebenen sichtbar"
  gSnapEnabled = 0;
  QWidget* area = w.Zeichenflaeche();
  const auto line = [&](int y) {
    w.Button("ToolButton119")->click();  // "Linie "
    for (const int x : {100, 400}) {
      w.ZeichenflaecheMouseMove(area, 0, x, y);
      w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, x, y);
      w.ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
    }
  };
  // Pixels drawn along the row between the ends of a line.
  const auto ink = [&](int y) {
    const QImage& screen = w.ScreenImage();
    int n = 0;
    for (int x = 150; x <= 350; ++x)
      for (int dy = -1; dy <= 1; ++dy) n += (screen.pixel(x, y + dy) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  };
  line(100);                                // layer 1
  w.Action("NchsterPlanteil1")->trigger();
  line(200);                                // layer 2, to be deleted
  w.Action("VorherigerPlanteil1")->trigger();
  line(300);                                // layer 1, the last step
  w.Action("NchsterPlanteil1")->trigger();
  ASSERT_EQ(gCurrentLayer, 2);
  w.Figurzeichnen();
  ASSERT_EQ(gObjectCount, 3);
  ASSERT_GT(ink(300), 150) << ink(100) << " " << ink(200) << " " << w.Zeichenflaeche()->height();

  messages.Answer(platform::MsgResult::Yes);
  w.CheckedAction("AktuellenPlanteillschen1").setEnabled(true);  // as the status timer does
  w.CheckedAction("AktuellenPlanteillschen1").trigger();
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("nicht rückgängig"), std::string::npos) << messages.Texts()[0];
  EXPECT_TRUE(gLayerNames[2].empty());
  EXPECT_EQ(ink(200), 0);

  w.dummy->setFocus();
  QTest::keyClick(w.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(ink(300), 0);
  EXPECT_GT(ink(100), 150);
}

// The layer bar keeps its places through every layer switch and open: the
// sub-layer box never lies on a button, so a click on it only opens it.
TEST_F(LayerMenusTest, TheSubLayerBoxKeepsItsPlaceThroughSwitchesAndOpening) {
  TFenster& w = Start();
  gLayerNames[2] = "Zwei";
  gSubLayerNames[1][2] = "Wände";
  gSubLayerNames[1][3] = "Möbel";
  gSubLayerNames[2][1] = "Unterebene 1";
  ebenenanzeige();
  const char* const bar[] = {"ComboBox5",     "SpeedButton74", "SpeedButton75", "SpeedButton76",
                             "SpeedButton46", "SpeedButton47", "SpeedButton48", "ComboBox8",
                             "SpeedButton77", "SpeedButton78", "SpeedButton79", "SpeedButton49",
                             "SpeedButton50", "SpeedButton51"};
  const auto places = [&] {
    std::vector<QRect> out;
    for (const char* name : bar) out.push_back(w.CheckedControl(name).geometry());
    return out;
  };
  const auto check = [&](const char* when, const std::vector<QRect>& expected) {
    QWidget& box = w.CheckedControl("ComboBox8");
    ASSERT_TRUE(box.isVisible()) << when;
    EXPECT_EQ(places(), expected) << when;
    for (const char* name : bar) {
      QWidget& other = w.CheckedControl(name);
      if (&other != &box && other.isVisible()) {
        EXPECT_FALSE(other.geometry().intersects(box.geometry())) << when << ": " << name;
      }
    }
    // A click in the middle of the box reaches the box, and asks nothing.
    EXPECT_EQ(box.parentWidget()->childAt(box.geometry().center()), &box) << when;
    QTest::mouseClick(&box, Qt::LeftButton);
    QApplication::processEvents();
    if (auto* combo = qobject_cast<QComboBox*>(&box)) combo->hidePopup();
    EXPECT_TRUE(messages.Texts().empty()) << when;
  };
  const std::vector<QRect> start = places();
  check("start", start);
  for (int k = 0; k < 2; ++k) {
    w.Action("NchsterPlanteil1")->trigger();
    EXPECT_FALSE(w.CheckedControl("ComboBox8").isVisible());
    w.Action("VorherigerPlanteil1")->trigger();
    check("layer switch", start);
  }
  // A drawing of two sub-layers opened while the current layer has one.
  const std::string file = TestProgramFolder() + "unterebenen.krz";
  ASSERT_TRUE(SaveDrawingUnder(file));
  w.Action("NchsterPlanteil1")->trigger();
  ASSERT_TRUE(OpenDrawingByExtension(file));
  QApplication::processEvents();
  check("open", start);
  w.resize(w.width() + 1, w.height());
  QApplication::processEvents();
  check("resize", start);
}

// A protected current layer shows red in the closed layer box, and its
// sub-layers orange in theirs; a protected sub-layer shows red.
TEST_F(LayerMenusTest, AProtectedCurrentLayerShowsRedInTheClosedBoxes) {
  TFenster& w = Start();
  gSubLayerNames[1][2] = "Wände";
  ebenenanzeige();
  // Pixels of the box's picture near the colour (red, green, blue).
  const auto inked = [&](const char* name, int r, int g, int b) {
    const QImage image = w.CheckedControl(name).grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40;
      }
    return n;
  };
  EXPECT_EQ(inked("ComboBox5", 255, 0, 0), 0);
  EXPECT_EQ(inked("ComboBox8", 255, 128, 0), 0);
  w.CheckedAction("AktuelleEbeneschtzen1").trigger();
  ASSERT_EQ(gLayerProtected[1], 1);
  EXPECT_GT(inked("ComboBox5", 255, 0, 0), 5);
  EXPECT_GT(inked("ComboBox8", 255, 128, 0), 5);
  // The status timer leaves the sub-layer's delete commands off.
  w.Timer6Timer();
  EXPECT_FALSE(w.CheckedControl("SpeedButton51").isEnabled());
  EXPECT_FALSE(w.CheckedAction("AktuelleFolielschen1").isEnabled());
  w.CheckedAction("AktuelleUnterebeneschtzen1").trigger();
  EXPECT_GT(inked("ComboBox8", 255, 0, 0), 5);
  w.CheckedAction("AktuelleEbeneschtzen1").trigger();
  w.CheckedAction("AktuelleUnterebeneschtzen1").trigger();
  EXPECT_EQ(inked("ComboBox5", 255, 0, 0), 0);
  EXPECT_EQ(inked("ComboBox8", 255, 0, 0), 0);
}

}  // namespace
