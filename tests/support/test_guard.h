// What the test entry point does around every test (test_main.cpp):
//
// - Before each test it gives back the input state an earlier test may have
//   left: mouse buttons QTest still holds, the buttons and keyboard modifiers
//   the application takes as held, the pointer's position and the tools'
//   click state. A test that
//   pressed a button without releasing it would otherwise make the next one
//   see the button held (a key in a pen box then opens the pen table).
// - While a test runs, a watchdog ends a modal dialog or popup menu that
//   stays open with nobody to answer it, and fails the test naming the
//   dialog's class and object name, so that the test program ends instead
//   of waiting until CTest kills it. A modal dialog or popup still shown
//   when the test ends is closed and fails the test the same way.
#pragma once
#include <string>

class QWidget;

namespace testsupport {

// Releases what the tests' mouse and keyboard left held, puts the pointer
// back where it stood at the program's start and resets the program's click
// state.
void ResetTestInput();

// Closes a modal dialog or popup menu still shown and fails the current
// test naming it (the watchdog calls it when a test ends).
void CloseDialogsLeftOpen();

// How long (event-loop time, in milliseconds) a modal dialog or popup menu
// may wait for an answer before the watchdog ends it. Returns the old limit.
int SetDialogWaitLimit(int milliseconds);

// "ClassName "objectName" (window title)": how the watchdog names a widget.
std::string DescribeWidget(const QWidget& widget);

}  // namespace testsupport
