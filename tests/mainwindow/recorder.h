// Recording stand-ins for the tool units: every routine of gToolRoutines
// writes its name (and the drawing mode at the call) into a log.
#pragma once
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <string>
#include <vector>

#include "mainwindow/tooldispatch.h"
#include "state/tools.h"
#include "state/view.h"

struct ToolCall {
  std::string routine;
  int mode;
  int x, y;
  bool aborting;
};

inline std::vector<ToolCall>& ToolLog() {
  static std::vector<ToolCall> log;
  return log;
}

// The names of the logged routines, in order.
inline std::vector<std::string> LoggedRoutines() {
  std::vector<std::string> names;
  for (const ToolCall& c : ToolLog()) names.push_back(c.routine);
  return names;
}

#define KELVORA_RECORD_CLICK(name)                                                \
  gToolRoutines.name = [](QObject*, int x, int y) {                               \
    ToolLog().push_back({#name, gDrawingMode, x, y, gToolAborting != 0});         \
  };
#define KELVORA_RECORD_END(name) \
  gToolRoutines.name = [] { ToolLog().push_back({#name, gDrawingMode, 0, 0, gToolAborting != 0}); };

// Puts recording stand-ins in place of every tool routine; snapping keeps the point.
inline void RecordToolRoutines() {
  ToolLog().clear();
  KELVORA_TOOL_CLICK_ROUTINES(KELVORA_RECORD_CLICK)
  KELVORA_TOOL_END_ROUTINES(KELVORA_RECORD_END)
  gToolRoutines.SnapPoint = [](int x, int y, double& ox, double& oy) {
    ox = x;
    oy = y;
  };
}

#undef KELVORA_RECORD_CLICK
#undef KELVORA_RECORD_END

// Lets the event loop run for the given time (timers fire meanwhile).
inline void RunEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Lets the event loop run until done() holds, however long the timers it
// waits for take on a busy machine.
template <typename Done>
void RunEventsUntil(const Done& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Sets the click state k (1..5).
inline void SetClickState(int k) {
  gExpectPoint1 = k == 1;
  gExpectPoint2 = k == 2;
  gExpectPoint3 = k == 3;
  gExpectPoint4 = k == 4;
  gExpectPoint5 = k == 5;
}
