// Stored views: the record's layout, storing and calling back a view from
// the menu, its shortcut and the tabs, the dialog "Ansicht definieren", a
// view kept through saving and opening the drawing, and a view of another
// sheet that centres that sheet with the drawing.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <cmath>
#include <cstddef>

#include "commands/opendrawing.h"
#include "commands/sheets.h"
#include "commands/savedrawing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "mainwindow/projektmanager_unit.h"
#include "mainwindow/storedviews.h"
#include "mainwindow_fixture.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/drawing.h"
#include "state/files.h"
#include "state/layers.h"
#include "state/sheets.h"
#include "state/view.h"
#include "state/window.h"

TEST(ViewRecord, FieldsLieAtTheirOffsets) {
  struct Case {
    size_t offset, expected;
  } cases[] = {
      {offsetof(TViewRecord, OriginX), 0},           {offsetof(TViewRecord, OriginY), 4},
      {offsetof(TViewRecord, Zoom), 8},              {offsetof(TViewRecord, ShowAreas), 16},
      {offsetof(TViewRecord, ShowRasterImages), 20}, {offsetof(TViewRecord, SheetBorderShown), 22},
      {offsetof(TViewRecord, SubstitutePlaceholders), 26}, {offsetof(TViewRecord, LayerShown), 27},
      {offsetof(TViewRecord, SubLayerShown), 91},    {offsetof(TViewRecord, LayerDisplayMode), 4187},
      {offsetof(TViewRecord, SubLayerDisplayMode), 4188}, {offsetof(TViewRecord, ActiveSubLayer), 4252},
      {offsetof(TViewRecord, CurrentSubLayer), 4316}, {offsetof(TViewRecord, CurrentLayer), 4317},
      {offsetof(TViewRecord, Sheet), 4318},          {offsetof(TViewRecord, FilingMarginLeft), 4319}};
  for (const Case& c : cases) EXPECT_EQ(c.offset, c.expected);
  EXPECT_EQ(sizeof(TViewRecord), 4320u);
}

namespace {

class ViewsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    ClearStoredViews();
  }
  void TearDown() override {
    ClearStoredViews();
    gDrawingChanged = 0;
    // A drawing a test saved and opened must not name the next test's drawing.
    gSaveDialogFileName.clear();
    MainWindowTest::TearDown();
  }
  QWidget* Panel() { return window->Control("Ansichtenpanel"); }
  // Defines view n with the dialog: its row, a description, OK.
  void DefineWithDialog(int n, const std::string& name) {
    Projektmanager->show();
    Projektmanager->RadioButton[n]->click();
    Projektmanager->Edit[n]->setText(QString::fromStdString(name));
    Projektmanager->Button25->click();
  }
};

}  // namespace

TEST_F(ViewsTest, StoredViewIsCalledBackFromMenuShortcutAndTab) {
  EXPECT_TRUE(Panel()->isHidden());
  EXPECT_FALSE(window->Action("Ansicht1aufrufen1")->isVisible());

  gZoom = 0.5;
  gViewOriginX = 1200;
  gViewOriginY = 3400;
  gShowHatches = 0;
  gSubstitutePlaceholders = 0;
  DefineWithDialog(1, "Grundriss");
  EXPECT_EQ(gViewNames[1], "Grundriss");
  EXPECT_FALSE(Panel()->isHidden());
  ASSERT_EQ(window->ansichtencontrol->count(), 2);
  EXPECT_EQ(window->ansichtencontrol->tabText(0).toStdString(), "Freie Ansicht");
  EXPECT_EQ(window->ansichtencontrol->tabText(1).toStdString(), "Grundriss");
  QAction* item = window->Action("Ansicht1aufrufen1");
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->text().toStdString(), "Grundriss");
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  EXPECT_EQ(window->Action("Ansicht12aufrufen1")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
  EXPECT_TRUE(window->Action("Ansicht13aufrufen1")->shortcut().isEmpty());

  // Elsewhere, then back by each of the three ways.
  auto elsewhere = [] {
    gZoom = 2;
    gViewOriginX = 100;
    gViewOriginY = 100;
    gShowHatches = 1;
    gSubstitutePlaceholders = 1;
  };
  auto isBack = [this](const char* how) {
    EXPECT_DOUBLE_EQ(gZoom, 0.5) << how;
    EXPECT_DOUBLE_EQ(gViewOriginX, 1200) << how;
    EXPECT_DOUBLE_EQ(gViewOriginY, 3400) << how;
    EXPECT_EQ(gShowHatches, 0) << how;
    EXPECT_TRUE(window->Action("Projektdaten1")->isChecked()) << how;
    EXPECT_FALSE(window->Button("ToolButton15")->isChecked()) << how;
  };
  elsewhere();
  item->trigger();
  isBack("menu");
  elsewhere();
  window->ansichtencontrol->setCurrentIndex(0);  // "Freie Ansicht" changes nothing
  EXPECT_DOUBLE_EQ(gZoom, 2);
  window->ansichtencontrol->setCurrentIndex(1);
  isBack("tab");
  elsewhere();
  ActivateView(1);
  isBack("ActivateView");

  // Emptying the description with "Löschen" and OK undefines the view.
  Projektmanager->show();
  Projektmanager->RadioButton[1]->click();
  Projektmanager->Button1->click();
  Projektmanager->Button25->click();
  EXPECT_TRUE(gViewNames[1].empty());
  EXPECT_TRUE(Panel()->isHidden());
  EXPECT_FALSE(item->isVisible());
}

TEST_F(ViewsTest, DialogSelectsTheFirstUndefinedRow) {
  for (int n = 1; n <= 23; ++n) gViewNames[n] = "Ansicht " + std::to_string(n);
  Projektmanager->show();
  EXPECT_TRUE(Projektmanager->RadioButton[24]->isChecked());
  EXPECT_EQ(Projektmanager->Edit[7]->text().toStdString(), "Ansicht 7");
  EXPECT_FALSE(Projektmanager->Button25->isEnabled());
  Projektmanager->Edit[24]->setText("Schnitt");
  EXPECT_TRUE(Projektmanager->Button25->isEnabled());
  Projektmanager->Button26->click();  // cancelled: nothing taken over
  EXPECT_TRUE(gViewNames[24].empty());
  // With all 24 defined the dialog takes row 1.
  gViewNames[24] = "Schnitt";
  Projektmanager->show();
  EXPECT_TRUE(Projektmanager->RadioButton[1]->isChecked());
  Projektmanager->close();
}

TEST_F(ViewsTest, LayerWithoutNameIsNotMadeActive) {
  gLayerNames[1] = "Ebene 1";
  gSubLayerNames[1][1] = "Unterebene 1";
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gViewNames[2] = "Dach";
  StoreCurrentView(2);
  gViews[2].CurrentLayer = 5;
  gLayerNames[5].clear();
  RefreshViewTabs();
  ActivateView(2);
  EXPECT_EQ(gCurrentLayer, 1);
  ActivateView(9);  // undefined: nothing
}

TEST_F(ViewsTest, ViewSurvivesSavingAndOpening) {
  BeginUndoStep();
  AddLine(0, 10, 10, 200, 120);
  StampNewObject(gObjectCount);
  gZoom = 0.25;
  gViewOriginX = 2500;
  gViewOriginY = 4100;
  gViewNames[1] = "Ansicht Süd";
  StoreCurrentView(1);
  const TViewRecord stored = gViews[1];
  const QString path = QDir(QString::fromStdString(TestProgramFolder())).filePath("views.KRZ");
  gSaveDialogFileName = path.toStdString();
  ASSERT_TRUE(SaveDrawing());

  ClearStoredViews();
  ASSERT_TRUE(OpenDrawingByExtension(path.toStdString()));
  EXPECT_EQ(gViewNames[1], "Ansicht Süd");
  EXPECT_EQ(std::memcmp(&gViews[1], &stored, sizeof stored), 0);
  ASSERT_EQ(window->ansichtencontrol->count(), 2);
  EXPECT_EQ(window->ansichtencontrol->tabText(1).toStdString(), "Ansicht Süd");
  EXPECT_TRUE(window->Action("Ansicht1aufrufen1")->isVisible());
}

// A new drawing (Ctrl+N) starts without the old drawing's views: no tabs, no
// menu items, no Shift+F1, and its next save writes none.
TEST_F(ViewsTest, NewDrawingStartsWithoutStoredViews) {
  gZoom = 0.5;
  gViewOriginX = 1200;
  DefineWithDialog(1, "Grundriss");
  ASSERT_FALSE(Panel()->isHidden());
  gDrawingChanged = 0;  // nothing to ask before the new drawing
  window->CheckedAction("Neu1").trigger();
  EXPECT_TRUE(gViewNames[1].empty());
  EXPECT_TRUE(Panel()->isHidden());
  EXPECT_EQ(window->ansichtencontrol->count(), 1);
  QAction* item = window->Action("Ansicht1aufrufen1");
  EXPECT_FALSE(item->isVisible());
  gZoom = 2;
  item->trigger();  // what Shift+F1 runs
  EXPECT_DOUBLE_EQ(gZoom, 2);

  const QString path = QDir(QString::fromStdString(TestProgramFolder())).filePath("noviews.KRZ");
  gSaveDialogFileName = path.toStdString();
  ASSERT_TRUE(SaveDrawing());
  ASSERT_TRUE(OpenDrawingByExtension(path.toStdString()));
  EXPECT_TRUE(gViewNames[1].empty());
  EXPECT_TRUE(Panel()->isHidden());
}

// A view stored on a second sheet that does not lie in the middle of the
// drawing space: calling it back (with Shift+F2) puts that sheet in the
// middle and moves the drawing, the user and grid origins, the other views
// and the other sheets along, so that the sheet shows its own objects. The
// first view, called back, brings everything back where it was.
TEST_F(ViewsTest, ViewOfAnotherSheetCentresItWithTheDrawing) {
  const int32_t w0 = gSheetWidth, h0 = gSheetHeight;
  const auto centred = [](int32_t space, int32_t size) {
    return static_cast<int32_t>(std::lround(space / 2.0 - size / 2.0));
  };
  gCurrentSheet = 1;
  gSheetLeft = centred(gWorkspaceWidth, w0);
  gSheetTop = centred(gWorkspaceHeight, h0);
  setblatt();
  gSheets[2] = {centred(gWorkspaceWidth, 420) + 100, centred(gWorkspaceHeight, 297) + 50, 420, 297};
  gSheetCount = 2;
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, 100, 100, 300, 100));
  StampNewObject(gObjectCount);
  const int32_t line = gObjectCount;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(line, x1, y1, x2, y2);
  const double originX = gUserOriginX, originY = gUserOriginY;

  StoreCurrentView(1);
  gViewNames[1] = "Blatt 1";
  const int32_t view1X = gViews[1].OriginX;
  gCurrentSheet = 2;
  StoreCurrentView(2);
  gViewNames[2] = "Blatt 2";
  gCurrentSheet = 1;
  RefreshViewTabs();

  window->Action("Ansicht1aufrufen2")->trigger();  // Shift+F2
  EXPECT_EQ(gCurrentSheet, 2);
  EXPECT_EQ(gSheetLeft, centred(gWorkspaceWidth, 420));
  EXPECT_EQ(gSheetTop, centred(gWorkspaceHeight, 297));
  double mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
  GetLinePoints(line, mx1, my1, mx2, my2);
  EXPECT_DOUBLE_EQ(mx1, x1 - 100);
  EXPECT_DOUBLE_EQ(my1, y1 - 50);
  EXPECT_DOUBLE_EQ(gUserOriginX, originX - 100);
  EXPECT_DOUBLE_EQ(gUserOriginY, originY - 50);
  EXPECT_EQ(gViews[1].OriginX, view1X - 100);
  EXPECT_EQ(gSheets[1].Left, centred(gWorkspaceWidth, w0) - 100);

  window->Action("Ansicht1aufrufen1")->trigger();  // Shift+F1
  EXPECT_EQ(gCurrentSheet, 1);
  EXPECT_EQ(gSheetWidth, w0);
  EXPECT_EQ(gSheetLeft, centred(gWorkspaceWidth, w0));
  GetLinePoints(line, mx1, my1, mx2, my2);
  EXPECT_DOUBLE_EQ(mx1, x1);
  EXPECT_DOUBLE_EQ(my2, y2);
  EXPECT_DOUBLE_EQ(gUserOriginX, originX);
  EXPECT_EQ(gViews[1].OriginX, view1X);
  gSheetCount = 1;
  gSheets[2] = {};
}
