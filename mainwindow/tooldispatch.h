// The dispatch of drawing-area input to the tool units: which routine of
// which tool unit a press, a move, the right button, the clear and the abort
// reach, by drawing mode and click state. The routines are held in one table
// of callables (gToolRoutines), bound to the tool units' entry points; tests
// put recording stand-ins in their place.
#pragma once
#include <cstdint>
#include <functional>

class QObject;

using TClickRoutine = std::function<void(QObject* Sender, int X, int Y)>;
using TEndRoutine = std::function<void()>;

// Every routine the main window calls in the tool units, named as the units name them.
struct TToolRoutines {
  // Line and curve tools.
  TClickRoutine LineToolMouseDown, LineToolSecondClick, LineToolThirdClick, LineToolFourthClick;
  TClickRoutine LineToolMouseMove, LineToolTrackSecondPoint, LineToolTrackThirdPoint,
      LineToolTrackFourthPoint;
  TEndRoutine EndLineTool, ResetLineTool;
  // Area tools.
  TClickRoutine AreaToolMouseDown, CreateAreaObject, AreaToolThirdClick, AreaToolFourthClick;
  TClickRoutine AreaToolMouseMove, AreaToolTrackSecondPoint, AreaToolTrackThirdPoint,
      AreaToolTrackFourthPoint;
  TEndRoutine AbortAreaTool, ResetAreaTool;
  // Selection tool.
  TClickRoutine SelectionToolMouseDown, SelectionToolSecondClick, SelectionToolMouseMove,
      SelectionToolTrackSecondPoint;
  TEndRoutine EndSelectionTool, ResetSelectionTool, ShowSingleObjectGrips;
  // Modify tools.
  TClickRoutine ModifyToolMouseDown, ModifyToolSecondClick, ModifyToolMouseMove,
      ModifyToolTrackSecondPoint;
  TEndRoutine EndModifyTool, ResetModifyTool;
  // Construction tools.
  TClickRoutine ConstructionToolMouseDown, ConstructionToolSecondClick,
      ConstructionToolThirdClick, ConstructionToolFourthClick;
  TClickRoutine ConstructionToolMouseMove, ConstructionToolTrackSecondPoint,
      ConstructionToolTrackThirdPoint, ConstructionToolTrackFourthPoint;
  TEndRoutine EndConstructionTool, ResetConstructionTool;
  // Measuring and dimensioning tool.
  TClickRoutine MeasureToolMouseDown, MeasureToolSecondClick, MeasureToolThirdClick,
      MeasureToolFourthClick, PlaceMeasureResult;
  TClickRoutine MeasureToolMouseMove, MeasureToolTrackSecondPoint, MeasureToolTrackThirdPoint,
      MeasureToolTrackFourthPoint, MeasureToolTrackPlacement;
  TEndRoutine EndMeasureTool, ResetMeasureTool;
  // Gradient tools.
  TClickRoutine GradientToolMouseDown, GradientToolSecondClick, GradientToolThirdClick,
      GradientToolFourthClick;
  TClickRoutine GradientToolMouseMove, GradientToolTrackSecondPoint,
      GradientToolTrackThirdPoint, GradientToolTrackFourthPoint;
  TEndRoutine EndGradientTool, ResetGradientTool;
  // Raster-image tools (no clear routine).
  TClickRoutine ImageToolMouseDown, ImageToolSecondClick, ImageToolThirdClick,
      ImageToolFourthClick;
  TClickRoutine ImageToolMouseMove, ImageToolTrackSecondPoint, ImageToolTrackThirdPoint,
      ImageToolTrackFourthPoint;
  TEndRoutine EndImageTool;
  // Text tool.
  TClickRoutine TextToolMouseDown, TextToolSecondClick, TextToolThirdClick;
  TClickRoutine TextToolMouseMove, TextToolTrackSecondPoint, TextToolTrackThirdPoint;
  TEndRoutine EndTextTool, ResetTextTool;
  // Architecture tool.
  TClickRoutine ArchitectureToolMouseDown, ArchitectureToolNextClick, ArchitectureToolMouseMove,
      ArchitectureToolTrackNextPoint;
  TEndRoutine EndArchitectureTool, ResetArchitectureTool;
  // Snap engine.
  std::function<void(int x, int y, double& outX, double& outY)> SnapPoint;
};

// The routines bound to the tool units' entry points.
TToolRoutines DefaultToolRoutines();

// The table the dispatch calls through.
inline TToolRoutines gToolRoutines = DefaultToolRoutines();

// Binds every routine to its tool unit again.
void ResetToolRoutines();

// Mode ranges of the tool units.
bool IsMeasureMode(int mode);  // 300..399, the modes with their own point slots

// Calls the routine of a left press in click state 1..5 for the mode; false
// when the mode has none in that state.
bool DispatchPress(int state, int mode, QObject* Sender, int X, int Y);
// Calls the move routine of click state 1..5 for the mode; false when none.
bool DispatchMove(int state, int mode, QObject* Sender, int X, int Y);
// Calls the end routine a right press in a later click state reaches; false when none.
bool DispatchRightEnd(int mode);
// Calls the clear routine of the tool unit that owns the mode; false when none.
bool DispatchClear(int mode);
// Calls the end routine the abort of a running input reaches; false when none.
bool DispatchAbort(int mode);
