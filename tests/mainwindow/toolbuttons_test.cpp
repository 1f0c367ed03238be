// Tool buttons, group buttons, and arming, clearing and aborting tools.
#include <QApplication>
#include <QTimer>

#include "annotation/measuretool.h"
#include "annotation/texttool.h"
#include "state/attributes.h"
#include "state/display.h"
#include "mainwindow_fixture.h"
#include "recorder.h"
#include "tools/areatool.h"
#include "tools/linetool.h"
#include "tools/modifytool.h"
#include "tools/snap.h"

namespace {

class ToolButtonTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    RecordToolRoutines();
  }
  void Click(const char* name) {
    TToolButton* b = window->Button(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  bool Down(const char* name) { return window->Button(name)->isChecked(); }
};

}  // namespace

// Each mode button sets its mode and variant settings and the tool its group remembers.
TEST_F(ToolButtonTest, ModeButtonsSetModeVariantsAndRememberedTool) {
  struct Case {
    const char* button;
    int mode;
    const int32_t* remembered;
  } cases[] = {
      {"ToolButton123", 8, &gLastDrawingTool},  {"ToolButton184", 25, &gLastDrawingTool},
      {"ToolButton191", 35, &gLastAreaTool},    {"ToolButton60", 125, &gLastConstructionTool},
      {"ToolButton97", 102, &gLastModifyTool},  {"ToolButton100", 311, &gLastMeasureTool},
      {"ToolButton111", 135, &gLastOriginTool}, {"ToolButton13", 406, &gLastGradientTool},
      {"ToolButton177", 455, &gLastImageTool},  {"ToolButton199", 504, &gLastTextTool},
      {"ToolButton157", 704, &gLastArchitectureTool}, {"ToolButton182", 812, &gLastGuideLineTool},
  };
  for (const Case& c : cases) {
    Click(c.button);
    EXPECT_EQ(gDrawingMode, c.mode) << c.button;
    EXPECT_EQ(*c.remembered, c.mode) << c.button;
    EXPECT_EQ(gExpectPoint1, 1) << c.button;
    EXPECT_TRUE(Down(c.button)) << c.button;
  }
  EXPECT_EQ(gSplineThroughPoints, 1);
  EXPECT_EQ(gAreaSplineThroughPoints, 1);
  EXPECT_EQ(gFilletTrim, 2);
  EXPECT_EQ(gChainHorizontal, 0);
  EXPECT_EQ(gRotateGridToo, 1);
}

// The group button re-arms the last tool with the variants it had.
TEST_F(ToolButtonTest, GroupButtonRearmsTheRememberedToolWithItsVariants) {
  Click("Toolbutton161");
  EXPECT_EQ(gDrawingMode, 1);
  EXPECT_FALSE(window->Control("Linienpanel")->isHidden());
  EXPECT_TRUE(window->Control("pfeilpanel")->isHidden());
  Click("ToolButton123");
  Click("Toolbutton158");
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_TRUE(window->Control("Linienpanel")->isHidden());
  gMultiplePolygonClosed = 0;  // the group button writes no variant
  gMultiLine = 1;
  gMultiplePolygonClosed = 1;
  Click("Toolbutton161");
  EXPECT_EQ(gDrawingMode, 8);
  EXPECT_EQ(gMultiplePolygonClosed, 1);
  // The zoom and freehand groups arm their fixed modes.
  Click("Toolbutton23");
  EXPECT_EQ(gDrawingMode, 107);
  Click("SpeedButton59");
  EXPECT_EQ(gDrawingMode, 40);
  EXPECT_FALSE(window->Control("Freihandpanel")->isHidden());
}

TEST_F(ToolButtonTest, TrimmingSeveralLinesResetsTheirCountOnlyThere) {
  gModifyObjectCount = 3;
  Click("ToolButton172");
  EXPECT_EQ(gModifyMultiple, 1);
  EXPECT_EQ(gModifyObjectCount, 0);
  gModifyObjectCount = 2;
  Click("ToolButton88");
  EXPECT_EQ(gModifyMultiple, 0);
  EXPECT_EQ(gModifyObjectCount, 2);
}

// Clearing before the mode change lets the previous tool erase its previews;
// the arming clears again for the new mode.
TEST_F(ToolButtonTest, ClearRunsForTheModeCurrentAtItsTime) {
  gDrawingMode = 804;
  ToolLog().clear();
  Click("ToolButton106");  // "Rasterursprung setzen": armed with the old mode first
  EXPECT_EQ(LoggedRoutines(), std::vector<std::string>{"ResetConstructionTool"});
  EXPECT_EQ(gDrawingMode, 132);
  EXPECT_EQ(gSetGridOrigin, 1);
  EXPECT_EQ(gSetCoordinateOrigin, 0);

  gDrawingMode = 804;
  ToolLog().clear();
  Click("ToolButton105");  // "Ursprung setzen": mode set, then armed
  EXPECT_EQ(LoggedRoutines(), std::vector<std::string>{"ResetSelectionTool"});

  gDrawingMode = 25;
  ToolLog().clear();
  Click("ToolButton28");  // drawing buttons clear before the change, the arming again
  EXPECT_EQ(LoggedRoutines(), (std::vector<std::string>{"ResetLineTool", "ResetLineTool"}));

  // "Paralleldrehen zu Referenzlinie" neither clears nor arms. Like the other
  // edit buttons it is enabled only while something is selected.
  window->bereichsfunktionen_aktiv();
  gDrawingMode = 1;
  SetClickState(3);
  ToolLog().clear();
  Click("SpeedButton61");
  EXPECT_EQ(gDrawingMode, 142);
  EXPECT_TRUE(ToolLog().empty());
  EXPECT_EQ(gExpectPoint3, 1);
}

// In context-help mode a button shows its topic and changes nothing.
TEST_F(ToolButtonTest, ContextHelpModeShowsTopicsInsteadOfActing) {
  Click("ToolButton50");
  ASSERT_TRUE(IsContextHelpMode());
  gDrawingMode = 100;
  Click("ToolButton28");
  EXPECT_EQ(gLastHelpTopic, 1305);
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_FALSE(Down("ToolButton28"));
  EXPECT_TRUE(IsContextHelpMode());
  Click("ToolButton24");
  EXPECT_EQ(gLastHelpTopic, 507);
  EXPECT_EQ(gSnapEndPoints, 0);
  Click("Toolbutton163");
  EXPECT_EQ(gLastHelpTopic, 1350);
  EXPECT_TRUE(window->Control("Flaechen1panel")->isHidden());
  // "Mehrfachpolygonzug geschlossen" also ends the mode.
  Click("ToolButton123");
  EXPECT_EQ(gLastHelpTopic, 1319);
  EXPECT_FALSE(IsContextHelpMode());
  EXPECT_EQ(gDrawingMode, 100);
  // A menu item ends the mode after its topic.
  Click("ToolButton50");
  window->Zeichnungsstatistik1Click();
  EXPECT_EQ(gLastHelpTopic, 546);
  EXPECT_FALSE(IsContextHelpMode());
}

// Every button with a help number, wherever it sits, shows that topic in
// context-help mode and neither arms a tool, nor changes its own state, nor
// opens a window other than the help.
TEST_F(ToolButtonTest, EveryButtonWithAHelpNumberShowsItInContextHelpMode) {
  std::vector<std::string> opened;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened.push_back(modal->objectName().toStdString());
      modal->close();
    }
  });
  closer.start(20);
  TToolButton& help = *window->Button("ToolButton50");
  int walked = 0;
  for (TToolButton* b : window->findChildren<TToolButton*>()) {
    if (b == &help || b->Tag == 0 || !b->isEnabled()) continue;
    SCOPED_TRACE(b->objectName().toStdString());
    help.setChecked(true);
    gLastHelpTopic = 0;
    const uint16_t mode = gDrawingMode;
    const bool down = b->isChecked();
    auto shownWindows = [] {
      QList<QWidget*> shown;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() != "Hilfefenster") shown.push_back(w);
      return shown;
    };
    const QList<QWidget*> windows = shownWindows();
    b->click();
    QApplication::processEvents();
    EXPECT_EQ(gLastHelpTopic, b->Tag);
    EXPECT_EQ(gDrawingMode, mode);
    EXPECT_EQ(b->isChecked(), down);
    for (QWidget* w : shownWindows()) EXPECT_TRUE(windows.contains(w)) << w->objectName().toStdString();
    ++walked;
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_GT(walked, 100);
  help.setChecked(false);
}

TEST_F(ToolButtonTest, ZoomSnapAndGridButtons) {
  Click("ToolButton91");
  EXPECT_EQ(gDrawingMode, 107);
  EXPECT_EQ(gZoomToolKind, 2);
  EXPECT_EQ(gArmingZoomTool, 0);

  gSnapMidPoints = 0;
  Click("ToolButton25");
  EXPECT_EQ(gSnapMidPoints, 1);
  EXPECT_TRUE(Down("ToolButton25"));
  Click("ToolButton25");
  EXPECT_EQ(gSnapMidPoints, 0);
  EXPECT_FALSE(Down("ToolButton25"));

  // Angle grid on while the grid is off: no grid change.
  gSnapToGrid = 0;
  gAngleGridOn = 0;
  window->Button("ToolButton185")->setChecked(false);
  Click("ToolButton185");
  EXPECT_EQ(gAngleGridOn, 1);
  EXPECT_EQ(gSnapToGrid, 0);
  // Grid on switches the angle grid off; angle grid on again switches the grid off.
  Click("ToolButton11");
  EXPECT_EQ(gSnapToGrid, 1);
  EXPECT_TRUE(window->Action("Raster3")->isChecked());  // the view menu's switch
  EXPECT_EQ(gAngleGridOn, 0);
  EXPECT_FALSE(Down("ToolButton185"));
  Click("ToolButton185");
  EXPECT_EQ(gAngleGridOn, 1);
  EXPECT_EQ(gSnapToGrid, 0);
  EXPECT_FALSE(Down("ToolButton11"));

  // A visibility button and its switch always agree.
  ASSERT_EQ(gShowHatches, 1);
  Click("ToolButton15");
  EXPECT_EQ(gShowHatches, 0);
  EXPECT_FALSE(Down("ToolButton15"));
  // Guide lines cannot be hidden while the guide-line tools are chosen.
  Click("Toolbutton160");
  Click("ToolButton12");
  EXPECT_EQ(gShowConstructionLines, 1);
  EXPECT_TRUE(Down("ToolButton12"));
}

// The abort ends the running input through the unit's end routine with the
// aborting flag set, and only while the cursor is confined.
TEST_F(ToolButtonTest, ReleasingTheCursorAbortsTheRunningInput) {
  struct Case {
    int mode;
    const char* routine;
  } cases[] = {{8, "EndLineTool"},         {35, "AbortAreaTool"},
               {119, "EndSelectionTool"},  {120, "EndSelectionTool"},
               {204, "EndConstructionTool"}, {205, ""},
               {316, "EndMeasureTool"},     {311, ""},
               {39, ""},                    {703, ""},
               {456, "EndImageTool"},       {503, "EndTextTool"}};
  for (const Case& c : cases) {
    gDrawingMode = static_cast<uint16_t>(c.mode);
    ToolLog().clear();
    gCursorClipped = 1;
    window->toolboxcursor();
    EXPECT_EQ(gCursorClipped, 0);
    if (*c.routine == 0) {
      EXPECT_TRUE(ToolLog().empty()) << c.mode;
    } else {
      ASSERT_EQ(ToolLog().size(), 1u) << c.mode;
      EXPECT_EQ(ToolLog()[0].routine, c.routine) << c.mode;
      EXPECT_TRUE(ToolLog()[0].aborting) << c.mode;
    }
    EXPECT_EQ(gToolAborting, 0);
  }
  gDrawingMode = 8;
  ToolLog().clear();
  window->toolboxcursor();  // the cursor is free: nothing to abort
  EXPECT_TRUE(ToolLog().empty());
}

TEST_F(ToolButtonTest, ArmingAndClearing) {
  // Arming 601, 602 and 142 does not clear the previous tool.
  for (int mode : {601, 602, 142}) {
    gDrawingMode = static_cast<uint16_t>(mode);
    SetClickState(2);
    ToolLog().clear();
    window->startparameter();
    EXPECT_TRUE(ToolLog().empty()) << mode;
    EXPECT_EQ(gExpectPoint1, 1) << mode;
  }
  // While a flow text is edited the clear changes nothing at all.
  gEditedFlowText = 5;
  gCrosshairX = 12;
  gDrawingMode = 1;
  ToolLog().clear();
  window->clr();
  EXPECT_TRUE(ToolLog().empty());
  EXPECT_DOUBLE_EQ(gCrosshairX, 12);
  gEditedFlowText = 0;
  window->clr();
  EXPECT_EQ(LoggedRoutines().back(), "ResetLineTool");
  EXPECT_DOUBLE_EQ(gCrosshairX, -1);

  // The return to the selection tool.
  gDrawingMode = 301;
  SetClickState(3);
  window->pfeilaktiv();
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(gExpectPoint3, 0);
  EXPECT_EQ(gReturnToSelection, 1);
  EXPECT_TRUE(Down("Toolbutton9"));
  window->funktionaus();
  EXPECT_EQ(gDrawingMode, 0);
}
