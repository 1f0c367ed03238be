// Recording stand-ins for the tool units: every routine of gToolRoutines
// writes its name (and the drawing mode at the call) into a log.
#pragma once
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
  KELVORA_RECORD_CLICK(LineToolMouseDown) KELVORA_RECORD_CLICK(LineToolSecondClick)
  KELVORA_RECORD_CLICK(LineToolThirdClick) KELVORA_RECORD_CLICK(LineToolFourthClick)
  KELVORA_RECORD_CLICK(LineToolMouseMove) KELVORA_RECORD_CLICK(LineToolTrackSecondPoint)
  KELVORA_RECORD_CLICK(LineToolTrackThirdPoint) KELVORA_RECORD_CLICK(LineToolTrackFourthPoint)
  KELVORA_RECORD_END(EndLineTool) KELVORA_RECORD_END(ResetLineTool)
  KELVORA_RECORD_CLICK(AreaToolMouseDown) KELVORA_RECORD_CLICK(CreateAreaObject)
  KELVORA_RECORD_CLICK(AreaToolThirdClick) KELVORA_RECORD_CLICK(AreaToolFourthClick)
  KELVORA_RECORD_CLICK(AreaToolMouseMove) KELVORA_RECORD_CLICK(AreaToolTrackSecondPoint)
  KELVORA_RECORD_CLICK(AreaToolTrackThirdPoint) KELVORA_RECORD_CLICK(AreaToolTrackFourthPoint)
  KELVORA_RECORD_END(AbortAreaTool) KELVORA_RECORD_END(ResetAreaTool)
  KELVORA_RECORD_CLICK(SelectionToolMouseDown) KELVORA_RECORD_CLICK(SelectionToolSecondClick)
  KELVORA_RECORD_CLICK(SelectionToolMouseMove) KELVORA_RECORD_CLICK(SelectionToolTrackSecondPoint)
  KELVORA_RECORD_END(EndSelectionTool) KELVORA_RECORD_END(ResetSelectionTool)
  KELVORA_RECORD_END(ShowSingleObjectGrips)
  KELVORA_RECORD_CLICK(ModifyToolMouseDown) KELVORA_RECORD_CLICK(ModifyToolSecondClick)
  KELVORA_RECORD_CLICK(ModifyToolMouseMove) KELVORA_RECORD_CLICK(ModifyToolTrackSecondPoint)
  KELVORA_RECORD_END(EndModifyTool) KELVORA_RECORD_END(ResetModifyTool)
  KELVORA_RECORD_CLICK(ConstructionToolMouseDown) KELVORA_RECORD_CLICK(ConstructionToolSecondClick)
  KELVORA_RECORD_CLICK(ConstructionToolThirdClick) KELVORA_RECORD_CLICK(ConstructionToolFourthClick)
  KELVORA_RECORD_CLICK(ConstructionToolMouseMove)
  KELVORA_RECORD_CLICK(ConstructionToolTrackSecondPoint)
  KELVORA_RECORD_CLICK(ConstructionToolTrackThirdPoint)
  KELVORA_RECORD_CLICK(ConstructionToolTrackFourthPoint)
  KELVORA_RECORD_END(EndConstructionTool) KELVORA_RECORD_END(ResetConstructionTool)
  KELVORA_RECORD_CLICK(MeasureToolMouseDown) KELVORA_RECORD_CLICK(MeasureToolSecondClick)
  KELVORA_RECORD_CLICK(MeasureToolThirdClick) KELVORA_RECORD_CLICK(MeasureToolFourthClick)
  KELVORA_RECORD_CLICK(PlaceMeasureResult) KELVORA_RECORD_CLICK(MeasureToolMouseMove)
  KELVORA_RECORD_CLICK(MeasureToolTrackSecondPoint) KELVORA_RECORD_CLICK(MeasureToolTrackThirdPoint)
  KELVORA_RECORD_CLICK(MeasureToolTrackFourthPoint) KELVORA_RECORD_CLICK(MeasureToolTrackPlacement)
  KELVORA_RECORD_END(EndMeasureTool) KELVORA_RECORD_END(ResetMeasureTool)
  KELVORA_RECORD_CLICK(GradientToolMouseDown) KELVORA_RECORD_CLICK(GradientToolSecondClick)
  KELVORA_RECORD_CLICK(GradientToolThirdClick) KELVORA_RECORD_CLICK(GradientToolFourthClick)
  KELVORA_RECORD_CLICK(GradientToolMouseMove) KELVORA_RECORD_CLICK(GradientToolTrackSecondPoint)
  KELVORA_RECORD_CLICK(GradientToolTrackThirdPoint)
  KELVORA_RECORD_CLICK(GradientToolTrackFourthPoint)
  KELVORA_RECORD_END(EndGradientTool) KELVORA_RECORD_END(ResetGradientTool)
  KELVORA_RECORD_CLICK(ImageToolMouseDown) KELVORA_RECORD_CLICK(ImageToolSecondClick)
  KELVORA_RECORD_CLICK(ImageToolThirdClick) KELVORA_RECORD_CLICK(ImageToolFourthClick)
  KELVORA_RECORD_CLICK(ImageToolMouseMove) KELVORA_RECORD_CLICK(ImageToolTrackSecondPoint)
  KELVORA_RECORD_CLICK(ImageToolTrackThirdPoint) KELVORA_RECORD_CLICK(ImageToolTrackFourthPoint)
  KELVORA_RECORD_END(EndImageTool)
  KELVORA_RECORD_CLICK(TextToolMouseDown) KELVORA_RECORD_CLICK(TextToolSecondClick)
  KELVORA_RECORD_CLICK(TextToolThirdClick) KELVORA_RECORD_CLICK(TextToolMouseMove)
  KELVORA_RECORD_CLICK(TextToolTrackSecondPoint) KELVORA_RECORD_CLICK(TextToolTrackThirdPoint)
  KELVORA_RECORD_END(EndTextTool) KELVORA_RECORD_END(ResetTextTool)
  KELVORA_RECORD_CLICK(ArchitectureToolMouseDown) KELVORA_RECORD_CLICK(ArchitectureToolNextClick)
  KELVORA_RECORD_CLICK(ArchitectureToolMouseMove)
  KELVORA_RECORD_CLICK(ArchitectureToolTrackNextPoint)
  KELVORA_RECORD_END(EndArchitectureTool) KELVORA_RECORD_END(ResetArchitectureTool)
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

// Sets the click state k (1..5).
inline void SetClickState(int k) {
  gExpectPoint1 = k == 1;
  gExpectPoint2 = k == 2;
  gExpectPoint3 = k == 3;
  gExpectPoint4 = k == 4;
  gExpectPoint5 = k == 5;
}
