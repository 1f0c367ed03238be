// The view switches: the menu item's check mark and the mirrored tool
// button always follow the byte, whichever of the two was used.
#include <QAction>
#include <QMenu>

#include <functional>

#include "mainwindow_fixture.h"
#include "state/commands.h"
#include "state/display.h"
#include "state/sheets.h"
#include "state/snap.h"

namespace {

// Drives the main window's view menu items, tool buttons and click handlers, and compares the
// global state bytes with what the widgets then show. SetUp starts the program window after the
// base fixture is ready, so the test bodies can use window at once. The state is global and not
// part of the window, so the tests write their starting values first, act through a trigger, click
// or handler, and in places put values back at the end.
class ViewSwitchesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
};

}  // namespace

TEST_F(ViewSwitchesTest, MenuItemAndButtonFollowTheSwitch) {
  struct Case {
    const char* item;
    const char* button;
    uint8_t* value;
  } cases[] = {{"Flchen1", "ToolButton14", &gShowFills},
               {"Schraffuren1", "ToolButton15", &gShowHatches},
               {"Beschriftungen1", "ToolButton16", &gShowTexts},
               {"Vermaung1", "ToolButton17", &gShowDimensions},
               {"Bitmaps1", "ToolButton18", &gShowBitmaps},
               {"StiftbreitenFarben1", "ToolButton19", &gShowPenWidthsAndColours},
               {"Details1", "ToolButton84", &gShowSymbols},
               {"Farbverlufe1", "ToolButton152", &gShowGradients},
               {"Texturen5", "ToolButton178", &gShowTextures},
               {"Hilfslinien2", "ToolButton12", &gShowConstructionLines}};
  // Each row takes its byte from 1 to 0 through the menu item and back to 1 through the button, so
  // both routes are tested and the switch ends on.
  for (const Case& c : cases) {
    *c.value = 1;
    QAction* item = window->Action(c.item);
    TToolButton* button = window->Button(c.button);
    // Both pointers are used below, so a missing widget has to end the test here.
    ASSERT_TRUE(item && button) << c.item;
    item->trigger();
    EXPECT_EQ(*c.value, 0) << c.item;
    EXPECT_FALSE(item->isChecked()) << c.item;
    EXPECT_FALSE(button->isChecked()) << c.item;
    button->click();
    EXPECT_EQ(*c.value, 1) << c.button;
    EXPECT_TRUE(item->isChecked()) << c.button;
    EXPECT_TRUE(button->isChecked()) << c.button;
  }
}

TEST_F(ViewSwitchesTest, GuideLinesStayWhileTheGuideToolsAreChosen) {
  gShowConstructionLines = 1;
  // With this button checked, Hilfslinien2Click must leave the byte at 1, while Hilfslinie1Click
  // still turns it over.
  window->Button("Toolbutton160")->setChecked(true);
  window->Hilfslinien2Click(nullptr);
  EXPECT_EQ(gShowConstructionLines, 1);
  window->Hilfslinie1Click(nullptr);  // F7 can
  EXPECT_EQ(gShowConstructionLines, 0);
  // Turns the byte over once more, so that the 0 does not carry over into later tests.
  window->Hilfslinie1Click(nullptr);
}

TEST_F(ViewSwitchesTest, FilingMarginOnlyForSmallLandscapeSheetsWithBorder) {
  struct Case {
    int w, h;
    uint8_t border;
    bool visible;
  } cases[] = {{297, 210, 1, true}, {210, 297, 1, false}, {420, 297, 1, false}, {297, 210, 0, false}};
  // Each later row breaks one condition of the first: 210 x 297 is upright, 420 x 297 is too
  // large, and the last has no border.
  for (const Case& c : cases) {
    gSheetWidth = c.w;
    gSheetHeight = c.h;
    gSheetBorderShown = c.border ? 0 : 1;  // the item inverts it
    window->Blattrand1Click(nullptr);
    EXPECT_EQ(window->Action("Heftrand")->isVisible(), c.visible) << c.w << "x" << c.h;
    // The sheet is centred on x = 5000: a width of 420 gives 4790. Dividing by 2.0 keeps the half
    // unit of odd widths until Round, 4851.5 for 297.
    EXPECT_EQ(gSheetLeft, static_cast<int>(platform::Round(5000 - c.w / 2.0)));
  }
  gSheetWidth = 297;
  gSheetHeight = 210;
}

TEST_F(ViewSwitchesTest, GridAndAngleGridExcludeEachOther) {
  // Starting with the angle grid on, one click has to set one byte and clear the other.
  gSnapToGrid = 0;
  gAngleGridOn = 1;
  window->Raster3Click(nullptr);
  EXPECT_EQ(gSnapToGrid, 1);
  EXPECT_EQ(gAngleGridOn, 0);
  EXPECT_TRUE(window->Action("Raster3")->isChecked());
  EXPECT_TRUE(window->Button("ToolButton11")->isChecked());
  window->Raster3Click(nullptr);
  EXPECT_EQ(gSnapToGrid, 0);
}

// Every view switch, zoom command and stored-view item is reached through
// the "A&nsicht" menu and its submenus, not only through keys and buttons.
TEST_F(ViewSwitchesTest, TheViewMenuCarriesEverySwitch) {
  QAction* top = window->Action("Anzeige1");
  ASSERT_TRUE(top && top->menu());
  EXPECT_TRUE(top->isVisible());
  // A std::function, since the lambda calls itself by name to search submenus at any depth.
  std::function<bool(QMenu*, QAction*)> contains = [&](QMenu* menu, QAction* a) {
    for (QAction* item : menu->actions())
      if (item == a || (item->menu() && contains(item->menu(), a))) return true;
    return false;
  };
  // EXPECT lets the loop go on, so one run reports every name that is not in the menu.
  for (const char* name :
       {"Vergrern1", "Verkleinern1", "GesamtesBlatt1", "Alleszeigen2", "AllesZeigen1", "Ansichtmerken1",
        "Ansichtaufrufen1", "Vermaung1", "Flchen1", "Hilfslinien2", "Farbverlufe1", "StiftbreitenFarben1",
        "Transparenz1", "Projektdaten1", "Allesichtbar", "Layoutansicht1", "Blattrand1", "Raster3",
        "Lineal1", "Fadenkreuz1", "Nullpunkt1", "Referenzpunkt1", "Keine1", "kar1", "polar1",
        "Grenangaben1", "Symbolleiste1"})
    EXPECT_TRUE(contains(top->menu(), window->Action(name))) << name;
  // The ampersand marks the access key, so these comparisons fix the key as well as the wording.
  EXPECT_EQ(window->Action("Elemente1")->text(), QString::fromUtf8("Sichtbare &Elemente"));
  EXPECT_EQ(window->Action("Zeichenhilfen1")->text(), QString::fromUtf8("Zeichen&hilfen"));
  EXPECT_EQ(window->Action("Raster3")->shortcut(), QKeySequence("Ctrl+R"));
  EXPECT_EQ(window->Action("Lineal1")->shortcut(), QKeySequence("Ctrl+L"));
}

// Switches of the menu alone: one trigger turns them over, and the picture
// follows (the origin marker vanishes from the drawing area and comes back).
TEST_F(ViewSwitchesTest, MenuOnlySwitchesTurnOverOnce) {
  struct Case {
    const char* item;
    uint8_t* value;
  } cases[] = {{"Nullpunkt1", &gOriginMarkerShown}, {"Transparenz1", &gShowTransparency}};
  for (const Case& c : cases) {
    QAction& item = window->CheckedAction(c.item);
    // The starting value is read and not forced, so the test holds from either state.
    const uint8_t before = *c.value;
    // The copy keeps the old picture apart from later drawing on the window's image.
    const QImage shown = window->ScreenImage().copy();
    item.trigger();
    EXPECT_NE(*c.value, before) << c.item;
    EXPECT_EQ(item.isChecked(), *c.value == 1) << c.item;
    // Comparing addresses picks out the origin marker's row; the transparency row makes no claim
    // about the picture.
    if (c.value == &gOriginMarkerShown) {
      EXPECT_FALSE(window->ScreenImage() == shown);
    }
    item.trigger();
    EXPECT_EQ(*c.value, before) << c.item;
  }
}
