// The dispatch table: for each tool unit the events, click states and modes
// that reach each of its routines. The rows differ in details the units rely
// on (mode 39 has a first click but no second; mode 207 has no tracking in
// state 2; the second press in modes 100 and 120-125 reaches nothing), so each
// is written out as it stands rather than derived from the units' ranges.
#include "mainwindow/tooldispatch.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "annotation/measuretool.h"
#include "annotation/texttool.h"
#include "architecture/architecturetool.h"
#include "editing/selectiontool.h"
#include "state/drawingmodes.h"
#include "tools/areatool.h"
#include "tools/constructiontool.h"
#include "tools/gradienttool.h"
#include "tools/imagetool.h"
#include "tools/linetool.h"
#include "tools/modifytool.h"
#include "tools/snap.h"

namespace {

// Finds the tool routine for an event, a click state and a mode, and calls it. The Dispatch
// functions hand over to RunClick or RunEnd, which take the first row of a static table that
// matches all three values. A row holds a pointer to a member of TToolRoutines, not a function, so
// the routine is read from gToolRoutines at the moment of the call and can be exchanged there. A
// result of true means that a row matched, even if its entry in gToolRoutines is empty and nothing
// ran.
struct TModeRange {
  int lo;
  int hi;
};

// A set of modes: either a list of ranges or one of the tool units' range tests.
class TModeSet {
 public:
  // Not explicit, so that table rows can write the ranges in bare braces. Both ends belong to a
  // range and a single mode is written twice: {{1, 3}, {7, 7}} holds 1, 2, 3 and 7. Ranges go by
  // number, so a new mode constant numbered between two ends joins the set without being named.
  TModeSet(std::initializer_list<TModeRange> ranges) : ranges_(ranges) {}
  // Also implicit, so that a row can name a test such as IsAreaToolMode directly.
  TModeSet(bool (*test)(int)) : test_(test) {}
  // A set made from a test ignores ranges_, which is then empty; a set without ranges and test
  // contains nothing.
  bool Contains(int mode) const {
    if (test_) return test_(mode);
    for (const TModeRange& r : ranges_)
      if (mode >= r.lo && mode <= r.hi) return true;
    return false;
  }

 private:
  std::vector<TModeRange> ranges_;
  bool (*test_)(int) = nullptr;
};

using E = TToolEvent;
using R = TToolRoutines;

// One row: the event, the click state (0 for the end events), the modes and
// the routine that answers them.
struct TDispatchRow {
  TToolEvent event;
  // Compared for equality, with no value meaning "any state": a routine that answers in two states
  // needs two rows.
  int state;
  TModeSet modes;
  // The constructor used decides which of click and end is set; the other stays null. RunClick and
  // RunEnd apply their pointer without a check, so a Press or Move row must be written with a
  // state and a click routine, and a RightEnd, Clear or Abort row without a state and with an end
  // routine.
  TClickRoutine R::*click = nullptr;
  TEndRoutine R::*end = nullptr;

  TDispatchRow(TToolEvent e, int s, TModeSet m, TClickRoutine R::*routine)
      : event(e), state(s), modes(std::move(m)), click(routine) {}
  // State 0 is what RunEnd searches for, which makes end events independent of how many clicks
  // were made.
  TDispatchRow(TToolEvent e, TModeSet m, TEndRoutine R::*routine)
      : event(e), state(0), modes(std::move(m)), end(routine) {}
};

// kModeMacroPoint is placed with one click: among the line tool's rows it keeps the state 1 press
// and move and the RightEnd, but gets no second click, no Clear and no Abort.
bool IsLineToolModeNotMacro(int m) { return IsLineToolMode(m) && m != kModeMacroPoint; }

// The first clicks of the selection tool: the idle tool and the modes that
// start with a pick (the drags 110..119 and 606 begin in their second state).
const TModeSet kSelectionFirst = {{kModeSelect, kModeSelect},
                                  {kModeZoom, kModeSpare108},
                                  {kModeDoubleClick, kModeDoubleClick},
                                  {kModePickColour, kModeSetReferencePoint},
                                  {kModeFenceSelect, kModeRotateParallel},
                                  {kModeRotatePanel, kModeMirrorCopy},
                                  {kModeCopyRadial, kModeCopyRotation}};
// The modify tools that pick a second object.
const TModeSet kModifySecond = {{kModeTrimLines, kModeTrimArcAtLine},
                                {kModeEditLinePiece, kModeSpare129},
                                {kModeTrimLineAtCurve, kModeSpare138}};
// Used by both the Press and the Move row of state 3, so the third point is tracked in just the
// modes that accept a third click. Keep to one set for both when adding a mode.
const TModeSet kLineThird = {{kModeArcCcw, kModeEllipseArcCcw},
                             {kModeBezier, kModeEllipseArcCw},
                             {kModeArcThreePoints, kModeCircleThreePoints},
                             {kModeSpare29, kModeSpare29}};
// Repeats the first two ranges of kLineThird; the three-point modes listed there are left out
// because their third click is the last one with a row.
const TModeSet kLineFourth = {{kModeArcCcw, kModeEllipseArcCcw}, {kModeBezier, kModeEllipseArcCw}};
// Shared by the state 3 Press and Move rows of the area tools, as kLineThird is for the lines.
const TModeSet kAreaThird = {{kModeAreaArc, kModeAreaRingSegment},
                             {kModeAreaCircleThreePoints, kModeAreaArcThreePoints},
                             {kModeSpare33, kModeAreaBezier},
                             {kModeAreaCircleSegment, kModeAreaCircleSegment}};
// The ring segment stands by itself here, whereas kAreaThird runs through to it from kModeAreaArc.
// A mode numbered between kModeSpare22 and kModeAreaRingSegment therefore has a third click but no
// fourth.
const TModeSet kAreaFourth = {{kModeAreaArc, kModeSpare22},
                              {kModeAreaRingSegment, kModeAreaRingSegment},
                              {kModeAreaBezier, kModeAreaBezier}};
// Written as single modes so that constants numbered between them stay out and end with the second
// click.
const TModeSet kConstructionThird = {{kModeBisector, kModeBisector},
                                     {kModeGuideParallel, kModeGuideParallel},
                                     {kModeGuideParallelAtDistance, kModeGuideParallelAtDistance},
                                     {kModeGuideBisector, kModeGuideBisector}};
// Only the two bisectors go on to a fourth click; the guide parallels of kConstructionThird stop
// at the third.
const TModeSet kConstructionFourth = {{kModeBisector, kModeBisector},
                                      {kModeGuideBisector, kModeGuideBisector}};

// Built on the first call, when the sets above are copied into it; a call from a static
// initialiser of another file could come before those sets exist. Press and Move rows of one state
// need not cover the same modes: gradient modes are all tracked in states 3 and 4, but just some
// are clicked there. State 5 belongs to the measuring tool alone and takes all its modes, while
// states 3 and 4 take a part of them.
const std::vector<TDispatchRow>& DispatchTable() {
  static const std::vector<TDispatchRow> table = {
      // Line and curve tools.
      {E::Press, 1, IsLineToolMode, &R::LineToolMouseDown},
      {E::Press, 2, IsLineToolModeNotMacro, &R::LineToolSecondClick},
      {E::Press, 3, kLineThird, &R::LineToolThirdClick},
      {E::Press, 4, kLineFourth, &R::LineToolFourthClick},
      {E::Move, 1, IsLineToolMode, &R::LineToolMouseMove},
      {E::Move, 2, IsLineToolModeNotMacro, &R::LineToolTrackSecondPoint},
      {E::Move, 3, kLineThird, &R::LineToolTrackThirdPoint},
      {E::Move, 4, kLineFourth, &R::LineToolTrackFourthPoint},
      {E::RightEnd, IsLineToolMode, &R::EndLineTool},
      {E::Clear, IsLineToolModeNotMacro, &R::ResetLineTool},
      {E::Abort, IsLineToolModeNotMacro, &R::EndLineTool},

      // Area tools.
      {E::Press, 1, IsAreaToolMode, &R::AreaToolMouseDown},
      {E::Press, 2, IsAreaToolMode, &R::CreateAreaObject},
      {E::Press, 3, kAreaThird, &R::AreaToolThirdClick},
      {E::Press, 4, kAreaFourth, &R::AreaToolFourthClick},
      {E::Move, 1, IsAreaToolMode, &R::AreaToolMouseMove},
      {E::Move, 2, IsAreaToolMode, &R::AreaToolTrackSecondPoint},
      {E::Move, 3, kAreaThird, &R::AreaToolTrackThirdPoint},
      {E::Move, 4, kAreaFourth, &R::AreaToolTrackFourthPoint},
      {E::RightEnd, IsAreaToolMode, &R::AbortAreaTool},
      {E::Clear, IsAreaToolMode, &R::ResetAreaTool},
      {E::Abort, IsAreaToolMode, &R::AbortAreaTool},

      // Selection tool.
      {E::Press, 1, kSelectionFirst, &R::SelectionToolMouseDown},
      {E::Press, 2,
       {{kModeZoom, kModeZoom},
        {kModeGripLeftBottom, kModeGripRightBottom},
        {kModeGripRightTop, kModeMoveSelection},
        {kModeFenceSelect, kModeTransferAttributes},
        {kModeRotateParallel, kModeRotateParallel},
        {kModeRotatePanel, kModeMirrorCopy},
        {kModeVertexDrag, kModeVertexDrag}},
       &R::SelectionToolSecondClick},
      {E::Move, 1, kSelectionFirst, &R::SelectionToolMouseMove},
      {E::Move, 2,
       {{kModeSelect, kModeSelect},
        {kModeZoom, kModeZoom},
        {kModeGripLeftBottom, kModeGripRightBottom},
        {kModeGripRightTop, kModeMoveSelection},
        {kModeFenceSelect, kModeTransferAttributes},
        {kModeRotateParallel, kModeRotateParallel},
        {kModeMirror, kModeMirrorCopy},
        {kModeVertexDrag, kModeVertexDrag}},
       &R::SelectionToolTrackSecondPoint},
      {E::RightEnd,
       {{kModeSelect, kModeSelect},
        {kModeZoom, kModeSpare108},
        {kModeGripLeftBottom, kModeGripRightBottom},
        {kModeGripRightTop, kModeMoveSelection},
        {kModePickColour, kModeSetReferencePoint},
        {kModeFenceSelect, kModeRotateParallel},
        {kModeMirror, kModeMirrorCopy},
        {kModeCopyRadial, kModeVertexDrag}},
       &R::EndSelectionTool},
      {E::Clear,
       {{kModeSelect, kModeSelect},
        {kModeZoom, kModeZoom},
        {kModeGripLeftBottom, kModeGripRightBottom},
        {kModeGripRightTop, kModeMoveSelection},
        {kModeSetOrigin, kModeSetOrigin},
        {kModeFenceSelect, kModeRotateParallel},
        {kModeRotatePanel, kModeMirrorCopy},
        {kModeCopyRadial, kModeVertexDrag}},
       &R::ResetSelectionTool},
      {E::Abort,
       {{kModeSelect, kModeSelect},
        {kModeZoom, kModeSpare108},
        {kModeGripLeftBottom, kModeGripRightBottom},
        {kModeGripRightTop, kModeDoubleClick},
        {kModePickColour, kModePickProperties},
        {kModeFenceSelect, kModeRotateParallel},
        {kModeRotatePanel, kModeMirrorCopy},
        {kModeCopyRadial, kModeVertexDrag}},
       &R::EndSelectionTool},

      // Modify tools.
      {E::Press, 1, IsModifyToolMode, &R::ModifyToolMouseDown},
      {E::Press, 2, kModifySecond, &R::ModifyToolSecondClick},
      {E::Move, 1, IsModifyToolMode, &R::ModifyToolMouseMove},
      {E::Move, 2, kModifySecond, &R::ModifyToolTrackSecondPoint},
      {E::RightEnd, IsModifyToolMode, &R::EndModifyTool},
      {E::Clear, IsModifyToolMode, &R::ResetModifyTool},
      {E::Abort, IsModifyToolMode, &R::EndModifyTool},

      // Construction tools.
      {E::Press, 1, IsConstructionToolMode, &R::ConstructionToolMouseDown},
      {E::Press, 2, IsConstructionToolMode, &R::ConstructionToolSecondClick},
      {E::Press, 3, kConstructionThird, &R::ConstructionToolThirdClick},
      {E::Press, 4, kConstructionFourth, &R::ConstructionToolFourthClick},
      {E::Move, 1, IsConstructionToolMode, &R::ConstructionToolMouseMove},
      {E::Move, 2,
       {{kModePerpendicular, kModeConcentric},
        {kModeParallelAtDistance, kModeConcentricAtDistance},
        {kModeGuidePerpendicular, kModeGuideBisector},
        {kModeGuideConcentric, kModeGuideConcentricAtDistance}},
       &R::ConstructionToolTrackSecondPoint},
      {E::Move, 3, kConstructionThird, &R::ConstructionToolTrackThirdPoint},
      {E::Move, 4, kConstructionFourth, &R::ConstructionToolTrackFourthPoint},
      {E::RightEnd, IsConstructionToolMode, &R::EndConstructionTool},
      {E::Clear, IsConstructionToolMode, &R::ResetConstructionTool},
      {E::Abort,
       {{kModePerpendicular, kModeParallelogram},
        {kModeConcentric, kModeConcentricAtDistance},
        {kModeGuidePerpendicular, kModeGuideBisector},
        {kModeGuideConcentric, kModeGuideConcentricAtDistance}},
       &R::EndConstructionTool},

      // Measuring and dimensioning tool.
      {E::Press, 1, IsMeasureToolMode, &R::MeasureToolMouseDown},
      {E::Press, 2, IsMeasureToolMode, &R::MeasureToolSecondClick},
      {E::Press, 3,
       {{kModeSpare300, kModeSpare303}, {kModeMeasureArcLength, kModeDimAngleArc}},
       &R::MeasureToolThirdClick},
      {E::Press, 4, {{kModeDimChain, kModeMultipleDimension}}, &R::MeasureToolFourthClick},
      {E::Press, 5, IsMeasureToolMode, &R::PlaceMeasureResult},
      {E::Move, 1, IsMeasureToolMode, &R::MeasureToolMouseMove},
      {E::Move, 2, IsMeasureToolMode, &R::MeasureToolTrackSecondPoint},
      {E::Move, 3,
       {{kModeMeasureLength, kModeSpare303},
        {kModeMeasureArcLength, kModeMultipleDimension},
        {kModeLevelFinished, kModeLevelShell},
        {kModeAutoChain, kModeDimAngleArc}},
       &R::MeasureToolTrackThirdPoint},
      {E::Move, 4, {{kModeDimChain, kModeMultipleDimension}}, &R::MeasureToolTrackFourthPoint},
      {E::Move, 5, IsMeasureToolMode, &R::MeasureToolTrackPlacement},
      {E::RightEnd, IsMeasureToolMode, &R::EndMeasureTool},
      {E::Clear, IsMeasureToolMode, &R::ResetMeasureTool},
      {E::Abort, {{kModeAddDimensions, kModeAddDimensions}}, &R::EndMeasureTool},

      // Gradient tools.
      {E::Press, 1, IsGradientToolMode, &R::GradientToolMouseDown},
      {E::Press, 2, IsGradientToolMode, &R::GradientToolSecondClick},
      {E::Press, 3,
       {{kModeGradientLinear, kModeGradientSpline},
        {kModeGradientRadial, kModeGradientRadial},
        {kModeGradientTwoPolygons, kModeGradientTwoPolygons}},
       &R::GradientToolThirdClick},
      {E::Press, 4,
       {{kModeGradientRectangle, kModeGradientRectangle},
        {kModeGradientRadial, kModeGradientRadial}},
       &R::GradientToolFourthClick},
      {E::Move, 1, IsGradientToolMode, &R::GradientToolMouseMove},
      {E::Move, 2, IsGradientToolMode, &R::GradientToolTrackSecondPoint},
      {E::Move, 3, IsGradientToolMode, &R::GradientToolTrackThirdPoint},
      {E::Move, 4, IsGradientToolMode, &R::GradientToolTrackFourthPoint},
      {E::RightEnd, IsGradientToolMode, &R::EndGradientTool},
      {E::Clear, IsGradientToolMode, &R::ResetGradientTool},
      {E::Abort, IsGradientToolMode, &R::EndGradientTool},

      // Raster-image tools (no clear routine).
      {E::Press, 1, IsImageToolMode, &R::ImageToolMouseDown},
      {E::Press, 2, IsImageToolMode, &R::ImageToolSecondClick},
      {E::Press, 3, {{kModeImageFit, kModeImageFit}}, &R::ImageToolThirdClick},
      {E::Press, 4, {{kModeImageFit, kModeImageFit}}, &R::ImageToolFourthClick},
      {E::Move, 1, IsImageToolMode, &R::ImageToolMouseMove},
      {E::Move, 2, IsImageToolMode, &R::ImageToolTrackSecondPoint},
      {E::Move, 3, {{kModeImageFit, kModeImageFit}}, &R::ImageToolTrackThirdPoint},
      {E::Move, 4, {{kModeImageFit, kModeImageFit}}, &R::ImageToolTrackFourthPoint},
      {E::RightEnd, IsImageToolMode, &R::EndImageTool},
      {E::Abort, IsImageToolMode, &R::EndImageTool},

      // Text tool.
      {E::Press, 1, IsTextToolMode, &R::TextToolMouseDown},
      {E::Press, 2, {{kModeTextTyping, kModeNoteText}}, &R::TextToolSecondClick},
      {E::Press, 3, {{kModeNoteText, kModeNoteText}}, &R::TextToolThirdClick},
      {E::Move, 1, IsTextToolMode, &R::TextToolMouseMove},
      {E::Move, 2, {{kModeTextTyping, kModeNoteText}}, &R::TextToolTrackSecondPoint},
      {E::Move, 3, {{kModeNoteText, kModeNoteText}}, &R::TextToolTrackThirdPoint},
      {E::RightEnd, IsTextToolMode, &R::EndTextTool},
      {E::Clear, IsTextToolMode, &R::ResetTextTool},
      {E::Abort, IsTextToolMode, &R::EndTextTool},

      // Architecture tool (nothing on abort).
      {E::Press, 1, IsArchitectureToolMode, &R::ArchitectureToolMouseDown},
      {E::Press, 2, IsArchitectureToolMode, &R::ArchitectureToolNextClick},
      {E::Move, 1, IsArchitectureToolMode, &R::ArchitectureToolMouseMove},
      {E::Move, 2, IsArchitectureToolMode, &R::ArchitectureToolTrackNextPoint},
      {E::RightEnd, IsArchitectureToolMode, &R::EndArchitectureTool},
      {E::Clear, IsArchitectureToolMode, &R::ResetArchitectureTool},
  };
  return table;
}

// Table order decides when several rows fit, so a new row whose modes overlap an earlier one of
// the same event and state is never reached for the shared modes. The pointer leads into the
// static table and stays valid; it is null when nothing fits.
const TDispatchRow* FindRow(TToolEvent event, int state, int mode) {
  for (const TDispatchRow& row : DispatchTable())
    if (row.event == event && row.state == state && row.modes.Contains(mode)) return &row;
  return nullptr;
}

// Serves Press and Move, whose routines share one signature. X and Y are passed on unchanged; any
// snapping or conversion is left to the routine.
bool RunClick(TToolEvent event, int state, int mode, QObject* Sender, int X, int Y) {
  const TDispatchRow* row = FindRow(event, state, mode);
  // False tells the caller that no tool answers this event in this state and mode.
  if (!row) return false;
  // Resolved on each call, so a routine exchanged in gToolRoutines takes effect with the next
  // event.
  const TClickRoutine& routine = gToolRoutines.*(row->click);
  // An empty entry is skipped, yet the event still counts as answered.
  if (routine) routine(Sender, X, Y);
  return true;
}

// The counterpart of RunClick for events without a position. It follows the same rule: true for a
// matching row, whether or not its routine is set.
bool RunEnd(TToolEvent event, int mode) {
  const TDispatchRow* row = FindRow(event, 0, mode);
  if (!row) return false;
  const TEndRoutine& routine = gToolRoutines.*(row->end);
  if (routine) routine();
  return true;
}

}  // namespace

TToolRoutines DefaultToolRoutines() {
  TToolRoutines r;
// Assigns the global function to the field of the same name. The two names must agree, so a
// routine added to a list without a matching function fails to compile instead of leaving an empty
// entry.
#define KELVORA_BIND(name) r.name = ::name;
  // Each list expands to one assignment per routine. SnapPoint is bound separately because it has
  // its own line below and no row in the dispatch table.
  KELVORA_TOOL_CLICK_ROUTINES(KELVORA_BIND)
  KELVORA_TOOL_END_ROUTINES(KELVORA_BIND)
#undef KELVORA_BIND
  r.SnapPoint = ::SnapPoint;
  return r;
}

// Replaces the whole structure, so every routine exchanged in gToolRoutines before is dropped,
// SnapPoint included.
void ResetToolRoutines() { gToolRoutines = DefaultToolRoutines(); }

// state counts from 1, the click being waited for; no Press row has state 0, so 0 returns false.
bool DispatchPress(int state, int mode, QObject* Sender, int X, int Y) {
  return RunClick(TToolEvent::Press, state, mode, Sender, X, Y);
}

// False is an ordinary result here: it means that the mode has no tracking in this state.
bool DispatchMove(int state, int mode, QObject* Sender, int X, int Y) {
  return RunClick(TToolEvent::Move, state, mode, Sender, X, Y);
}

// Takes no click state, since one row per tool covers the end of a drawing step at any stage.
bool DispatchRightEnd(int mode) { return RunEnd(TToolEvent::RightEnd, mode); }
// Reaches the Reset routines, where RightEnd and Abort reach the End or Abort routines of the
// tools.
bool DispatchClear(int mode) { return RunEnd(TToolEvent::Clear, mode); }
// Where a tool has both, this runs the same routine as DispatchRightEnd, but the modes can differ:
// of the measuring modes only kModeAddDimensions has an Abort row.
bool DispatchAbort(int mode) { return RunEnd(TToolEvent::Abort, mode); }

// Applies the test of FindRow but counts all matches and runs nothing. 0 means no tool answers, 1
// a unique answer; 2 means that two rows claim the same mode and the later one is hidden. End
// events have to be asked with state 0: Clear with state 1 gives 0 for every mode.
int DispatchRowsFor(TToolEvent event, int state, int mode) {
  int rows = 0;
  for (const TDispatchRow& row : DispatchTable())
    if (row.event == event && row.state == state && row.modes.Contains(mode)) ++rows;
  return rows;
}
