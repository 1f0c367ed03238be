// A macro that runs on and on is stopped by its "Abbrechen" button and by
// closing the window, both on the first try; the window closes once the
// macro has ended. Run from the macro editor, the editor is out of the way
// of both while the macro runs.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "macro/interpreter.h"
#include "macro/macrostate.h"
#include "macro/makroeditor.h"
#include "macro/translator.h"
#include "tests/mainwindow/mainwindow_fixture.h"

namespace {

class MacroStopTest : public MainWindowTest {};

// Runs a loop of 300000 turns; the action comes as soon as the window
// handles its input while the loop runs.
long LoopTurns(const std::function<void()>& during) {
  QTimer whileRunning;
  whileRunning.setInterval(0);
  QObject::connect(&whileRunning, &QTimer::timeout, [&] {
    if (!gMacroRunning) return;
    whileRunning.stop();
    during();
  });
  whileRunning.start();
  RunMacroSource(SplitMacroTextLines("/n 0 DEF 300000 { /n n 1 ADD DEF }"));
  const long row = MacroVariableRow("n");
  return row < 0 ? -1 : std::stol(gMacroVariables[row].Value);
}

}  // namespace

TEST_F(MacroStopTest, AbortButtonAndClosingStopAnEndlessMacro) {
  TFenster& w = Start();
  struct Way {
    const char* what;
    std::function<void()> stop;
  } ways[] = {
      {"Abbrechen",
       [&] { qobject_cast<QAbstractButton*>(w.Control("MakroAbbruchbutton"))->click(); }},
      {"closing", [&] { w.close(); }},
  };
  for (const Way& way : ways) {
    gDrawingChanged = 0;
    const long turns = LoopTurns(way.stop);
    EXPECT_GT(turns, 0) << way.what;
    EXPECT_LT(turns, 300000) << way.what;
    EXPECT_FALSE(gMacroRunning) << way.what;
  }
  // Back in the event loop the window closes, as the user asked.
  EXPECT_TRUE(w.isVisible());
  QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
}

namespace {

// A left click at the middle of the widget, delivered through the window
// system's input path, where a modal window would swallow it.
void RealClick(QWidget* widget) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    widget->mapTo(top, widget->rect().center()));
}

}  // namespace

// Run from the editor by its run button, the endless macro leaves no modal
// window over the main window: a real click on "Abbrechen" stops it and the
// editor comes back; closing the main window stops it and ends the editor.
TEST_F(MacroStopTest, AMacroRunFromTheEditorLeavesTheWindowReachable) {
  TFenster& w = Start();
  TMakroeditor& editor = MacroEditor();
  struct Way {
    const char* what;
    std::function<void()> stop;
    bool editorBack;
  } ways[] = {
      {"Abbrechen", [&] { RealClick(w.Control("MakroAbbruchbutton")); }, true},
      {"closing", [&] { w.close(); }, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    gDrawingChanged = 0;
    bool abortShown = false;
    QWindow* modal = nullptr;
    QTimer whileRunning;
    whileRunning.setInterval(0);
    QObject::connect(&whileRunning, &QTimer::timeout, [&] {
      if (!gMacroRunning) return;
      whileRunning.stop();
      abortShown = w.Control("MakroAbbruchbutton")->isVisible();
      modal = QGuiApplication::modalWindow();
      way.stop();
    });
    bool editorBack = false;
    QTimer::singleShot(0, [&] {
      editor.spbNewClick();
      editor.SetSourceText("/n 0 DEF 300000 { /n n 1 ADD DEF }");
      whileRunning.start();
      RealClick(editor.RunButton);
      editorBack = editor.isVisible();
      if (editorBack) editor.reject();
    });
    w.CheckedAction("Editor1").trigger();
    const long row = MacroVariableRow("n");
    const long turns = row < 0 ? -1 : std::stol(gMacroVariables[row].Value);
    EXPECT_TRUE(abortShown);
    EXPECT_EQ(modal, nullptr);
    EXPECT_GT(turns, 0);
    EXPECT_LT(turns, 300000);
    EXPECT_FALSE(gMacroRunning);
    EXPECT_EQ(editorBack, way.editorBack);
    EXPECT_FALSE(editor.isVisible());
  }
  QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
}
