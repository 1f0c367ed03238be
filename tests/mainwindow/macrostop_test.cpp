// A macro that runs on and on is stopped by its "Abbrechen" button and by
// closing the window, both on the first try; the window closes once the
// macro has ended.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <functional>

#include "macro/interpreter.h"
#include "macro/macrostate.h"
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
