// The status refresh (undo and redo counters, its pause during file work,
// the kinds present with their cached scan) and the autosave of the tool
// arming.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QHelpEvent>
#include <QSlider>
#include <QToolTip>
#include <QTest>

#include "commands/savedrawing.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/statusrefresh.h"
#include "mainwindow_fixture.h"
#include "platform/system.h"
#include "recorder.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/window.h"

namespace {

class TimersTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }
  std::string Label(const char* name) {
    return qobject_cast<QLabel*>(window->Control(name))->text().toStdString();
  }
  int32_t AddStyledLine(int16_t style) {
    gCurrentLineStyle = style;
    BeginUndoStep();
    AddLine(0, 10, 10, 50, 50);
    StampNewObject(gObjectCount);
    gCurrentLineStyle = 1;
    return gObjectCount;
  }
};

}  // namespace

TEST_F(TimersTest, UndoCounterShowsTheStepOrOneLess) {
  struct Case {
    int8_t s, r;
    const char* undo;
    const char* redo;
  } cases[] = {{0, 0, "0", "0"}, {3, 1, "3", "-2"}, {1, 1, "1", "0"}, {3, 2, "2", "-1"},
               {2, 5, "1", "3"}};
  for (const Case& c : cases) {
    gCurrentUndoStep = c.s;
    gRedoTop = c.r;
    window->Timer6Timer();
    EXPECT_EQ(Label("Panel_undoanzeige"), c.undo) << int(c.s) << "/" << int(c.r);
    EXPECT_EQ(Label("Panel_redoanzeige"), c.redo) << int(c.s) << "/" << int(c.r);
    EXPECT_EQ(gStatusRefreshed, 1);
  }
  gCurrentUndoStep = gRedoTop = 0;
}

TEST_F(TimersTest, NothingIsRefreshedWhileAFileIsReadOrWritten) {
  gCurrentUndoStep = gRedoTop = 4;
  gFileTransferActive = 1;
  window->Timer6Timer();
  gFileTransferActive = 0;
  EXPECT_EQ(gStatusRefreshed, 0);
  EXPECT_NE(Label("Panel_undoanzeige"), "3");
  gCurrentUndoStep = gRedoTop = 0;
}

// The scan over the objects runs again only after a change; an idle tick
// reuses its answer.
TEST_F(TimersTest, KindsPresentAreScannedOnlyAfterAChange) {
  AddStyledLine(50);
  ForgetKindsPresent();
  TKindsPresent kinds = KindsPresent();
  EXPECT_TRUE(kinds.guideLines);
  EXPECT_FALSE(kinds.lines);
  const int64_t scans = KindScanCount();
  for (int tick = 0; tick < 5; ++tick) window->Timer6Timer();
  EXPECT_EQ(KindScanCount(), scans);

  AddStyledLine(1);
  kinds = KindsPresent();
  EXPECT_EQ(KindScanCount(), scans + 1);
  EXPECT_TRUE(kinds.lines);
  // A display switch that hides the guide lines changes the answer too.
  gShowConstructionLines = 0;
  EXPECT_FALSE(KindsPresent().guideLines);
  gShowConstructionLines = 1;
}

namespace {

class AutosaveTest : public TimersTest {
 protected:
  void SetUp() override {
    TimersTest::SetUp();
    folder = QDir(QString::fromStdString(TestProgramFolder())).filePath("autosave");
    QDir().mkpath(folder);
    drawing = (folder + "/plan.KRZ").toStdString();
    gSaveDialogFileName = drawing;
    gSaveCommandEnabled = 1;
    gAutosaveOn = 1;
    gAutosaveInterval = 600000;
    gAutosaveToFolder = 0;
    AddStyledLine(1);
    copy = AutosaveName(drawing, "");
    QFile::remove(QString::fromStdString(copy));
  }
  void TearDown() override {
    gSaveCommandEnabled = 0;
    gSaveDialogFileName.clear();
    gDrawingChanged = 0;
    TimersTest::TearDown();
  }
  bool CopyWritten() const { return QFile::exists(QString::fromStdString(copy)); }

  QString folder;
  std::string drawing, copy;
};

}  // namespace

// Autosave needs the interval passed, a changed drawing, the first point
// expected and no drag; afterwards the drawing still counts as changed.
TEST_F(AutosaveTest, SavesACopyOnlyWhenDue) {
  struct Case {
    const char* what;
    int64_t elapsed;
    uint8_t changed, expectFirst, dragging, on;
    bool saves;
  } cases[] = {{"interval not passed", 1000, 1, 1, 0, 1, false},
               {"unchanged", 700000, 0, 1, 0, 1, false},
               {"second point expected", 700000, 1, 0, 0, 1, false},
               {"drag running", 700000, 1, 1, 1, 1, false},
               {"switched off", 700000, 1, 1, 0, 0, false},
               {"due", 700000, 1, 1, 0, 1, true}};
  for (const Case& c : cases) {
    QFile::remove(QString::fromStdString(copy));
    const int64_t last = platform::TickCount() - c.elapsed;
    gLastAutosaveTime = last;
    gDrawingChanged = c.changed;
    gExpectPoint1 = c.expectFirst;
    gDragging = c.dragging;
    gAutosaveOn = c.on;
    window->autosave();
    EXPECT_EQ(CopyWritten(), c.saves) << c.what;
    EXPECT_EQ(gDrawingChanged, c.changed) << c.what;
    EXPECT_EQ(gAutosaveRunning, 0) << c.what;
    if (c.saves) {
      EXPECT_GT(gLastAutosaveTime, last) << c.what;
      EXPECT_EQ(gLastAutosaveFile, copy);
      EXPECT_EQ(gSaveDialogFileName, drawing);
      EXPECT_FALSE(QFile::exists(QString::fromStdString(drawing)));
    } else {
      EXPECT_EQ(gLastAutosaveTime, last) << c.what;
    }
  }
  gDragging = 0;
}

// A click on either counter offers to drop all but the last 10 undo steps;
// the objects of the dropped steps stay in the drawing.
TEST_F(TimersTest, ClickOnAnUndoCounterCompactsTheHistoryOnYes) {
  auto* undo = window->Control("Panel_undoanzeige");
  auto* redo = window->Control("Panel_redoanzeige");
  for (int i = 0; i < 10; ++i) AddStyledLine(1);
  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_TRUE(messages.Messages().empty());  // 10 steps: nothing to drop

  for (int i = 0; i < 5; ++i) AddStyledLine(1);
  messages.Answer(platform::MsgResult::No);
  QTest::mouseClick(redo, Qt::LeftButton);
  EXPECT_TRUE(messages.Saw("Sollen Undoschritte gelöscht und der Speicher freigegeben werden?"));
  EXPECT_EQ(gCurrentUndoStep, 15);

  // In context-help mode a counter shows its page and asks nothing.
  messages.Clear();
  window->CheckedButton("ToolButton50").click();
  ASSERT_TRUE(IsContextHelpMode());
  QTest::mouseClick(redo, Qt::LeftButton);
  EXPECT_EQ(gLastHelpTopic, 10202);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(gCurrentUndoStep, 15);
  window->CheckedButton("ToolButton50").click();

  messages.Answer(platform::MsgResult::Yes);
  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_EQ(gCurrentUndoStep, 10);
  for (int32_t i = 1; i <= 15; ++i) EXPECT_TRUE(ObjectExists(i)) << i;
  EXPECT_EQ(qobject_cast<QLabel*>(undo)->toolTip().toStdString(), "Verfügbare Undoschritte");
  gCurrentUndoStep = gRedoTop = 0;
}

// The slider sets how many undo steps are kept; the choice is stored at the
// end and comes back at the next start.
TEST_F(TimersTest, UndoDepthSliderSetsTheLimitAndIsKept) {
  auto* depth = qobject_cast<QSlider*>(window->Control("TrackBar2"));
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->value(), 1);
  EXPECT_EQ(gUndoLimit, 100);
  const int8_t limits[] = {100, 50, 10};
  for (int position : {3, 2, 1, 3}) {
    depth->setValue(position);
    EXPECT_EQ(gUndoLimit, limits[position - 1]) << position;
  }
  // The pointer over the top, middle and bottom of the slider names the depth there.
  const char* const hints[] = {"Viele mögliche Undoschritte", "mehr mögliche Undoschritte",
                               "wenige mögliche Undoschritte"};
  for (int third = 0; third < 3; ++third) {
    const QPoint at(depth->width() / 2, depth->height() * (2 * third + 1) / 6);
    QHelpEvent hover(QEvent::ToolTip, at, depth->mapToGlobal(at));
    QApplication::sendEvent(depth, &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), hints[third]) << third;
  }
  QToolTip::hideText();
  // In context-help mode the slider shows its help and keeps the depth.
  window->CheckedButton("ToolButton50").click();
  ASSERT_TRUE(IsContextHelpMode());
  depth->setValue(1);
  EXPECT_EQ(gUndoLimit, 10);
  EXPECT_EQ(depth->value(), 3);
  EXPECT_EQ(gLastHelpTopic, 10201);
  window->CheckedButton("ToolButton50").click();
  bool canClose = false;
  window->FormCloseQuery(window.get(), canClose);
  ASSERT_TRUE(canClose);
  window.reset();
  gUndoLimit = 100;
  Start();
  EXPECT_EQ(gUndoLimit, 10);
  EXPECT_EQ(qobject_cast<QSlider*>(window->Control("TrackBar2"))->value(), 3);
  gUndoLimit = 100;
}
