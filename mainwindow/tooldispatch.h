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

// Every routine the main window calls in the tool units, named as the units
// name them. The lists are the one place the names are written: the table of
// callables, its default binding and the tests' recording stand-ins are made
// from them.
#define KELVORA_TOOL_CLICK_ROUTINES(X)                                                         \
  /* Line and curve tools. */                                                                  \
  X(LineToolMouseDown) X(LineToolSecondClick) X(LineToolThirdClick) X(LineToolFourthClick)     \
  X(LineToolMouseMove) X(LineToolTrackSecondPoint) X(LineToolTrackThirdPoint)                  \
  X(LineToolTrackFourthPoint)                                                                  \
  /* Area tools. */                                                                            \
  X(AreaToolMouseDown) X(CreateAreaObject) X(AreaToolThirdClick) X(AreaToolFourthClick)        \
  X(AreaToolMouseMove) X(AreaToolTrackSecondPoint) X(AreaToolTrackThirdPoint)                  \
  X(AreaToolTrackFourthPoint)                                                                  \
  /* Selection tool. */                                                                        \
  X(SelectionToolMouseDown) X(SelectionToolSecondClick) X(SelectionToolMouseMove)              \
  X(SelectionToolTrackSecondPoint)                                                             \
  /* Modify tools. */                                                                          \
  X(ModifyToolMouseDown) X(ModifyToolSecondClick) X(ModifyToolMouseMove)                       \
  X(ModifyToolTrackSecondPoint)                                                                \
  /* Construction tools. */                                                                    \
  X(ConstructionToolMouseDown) X(ConstructionToolSecondClick) X(ConstructionToolThirdClick)    \
  X(ConstructionToolFourthClick) X(ConstructionToolMouseMove)                                  \
  X(ConstructionToolTrackSecondPoint) X(ConstructionToolTrackThirdPoint)                       \
  X(ConstructionToolTrackFourthPoint)                                                          \
  /* Measuring and dimensioning tool. */                                                       \
  X(MeasureToolMouseDown) X(MeasureToolSecondClick) X(MeasureToolThirdClick)                   \
  X(MeasureToolFourthClick) X(PlaceMeasureResult) X(MeasureToolMouseMove)                      \
  X(MeasureToolTrackSecondPoint) X(MeasureToolTrackThirdPoint) X(MeasureToolTrackFourthPoint)  \
  X(MeasureToolTrackPlacement)                                                                 \
  /* Gradient tools. */                                                                        \
  X(GradientToolMouseDown) X(GradientToolSecondClick) X(GradientToolThirdClick)                \
  X(GradientToolFourthClick) X(GradientToolMouseMove) X(GradientToolTrackSecondPoint)          \
  X(GradientToolTrackThirdPoint) X(GradientToolTrackFourthPoint)                               \
  /* Raster-image tools. */                                                                    \
  X(ImageToolMouseDown) X(ImageToolSecondClick) X(ImageToolThirdClick) X(ImageToolFourthClick) \
  X(ImageToolMouseMove) X(ImageToolTrackSecondPoint) X(ImageToolTrackThirdPoint)               \
  X(ImageToolTrackFourthPoint)                                                                 \
  /* Text tool. */                                                                             \
  X(TextToolMouseDown) X(TextToolSecondClick) X(TextToolThirdClick) X(TextToolMouseMove)       \
  X(TextToolTrackSecondPoint) X(TextToolTrackThirdPoint)                                       \
  /* Architecture tool. */                                                                     \
  X(ArchitectureToolMouseDown) X(ArchitectureToolNextClick) X(ArchitectureToolMouseMove)       \
  X(ArchitectureToolTrackNextPoint)

// The end, abort and clear routines (the raster-image tools have no clear routine).
#define KELVORA_TOOL_END_ROUTINES(X)                                                        \
  X(EndLineTool) X(ResetLineTool) X(AbortAreaTool) X(ResetAreaTool) X(EndSelectionTool)     \
  X(ResetSelectionTool) X(ShowSingleObjectGrips) X(EndModifyTool) X(ResetModifyTool)        \
  X(EndConstructionTool) X(ResetConstructionTool) X(EndMeasureTool) X(ResetMeasureTool)     \
  X(EndGradientTool) X(ResetGradientTool) X(EndImageTool) X(EndTextTool) X(ResetTextTool)   \
  X(EndArchitectureTool) X(ResetArchitectureTool)

struct TToolRoutines {
#define KELVORA_CLICK_FIELD(name) TClickRoutine name;
#define KELVORA_END_FIELD(name) TEndRoutine name;
  KELVORA_TOOL_CLICK_ROUTINES(KELVORA_CLICK_FIELD)
  KELVORA_TOOL_END_ROUTINES(KELVORA_END_FIELD)
#undef KELVORA_CLICK_FIELD
#undef KELVORA_END_FIELD
  // Snap engine.
  std::function<void(int x, int y, double& outX, double& outY)> SnapPoint;
};

// The routines bound to the tool units' entry points.
TToolRoutines DefaultToolRoutines();

// The table the dispatch calls through.
inline TToolRoutines gToolRoutines = DefaultToolRoutines();

// Binds every routine to its tool unit again.
void ResetToolRoutines();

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

// What reaches the tool units: a left press or a move in a click state, the
// right press that ends the input, the clear before another tool is armed and
// the abort of a running input.
enum class TToolEvent : uint8_t { Press, Move, RightEnd, Clear, Abort };

// How many routines of the dispatch table answer the event in the click state
// (0 for the end events) and mode: 0 or 1, as every row is meant to be unique.
int DispatchRowsFor(TToolEvent event, int state, int mode);
