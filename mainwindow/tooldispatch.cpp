// The dispatch tables: for each click state the mode ranges and the routine of
// the tool unit that handles them. The tables differ in details the units rely
// on (mode 39 has a first click but no second; mode 207 has no tracking in
// state 2; the second press in modes 100 and 120-125 reaches nothing), so each
// is written out as it stands rather than derived from the units' ranges.
#include "mainwindow/tooldispatch.h"

#include <initializer_list>
#include <vector>

#include "annotation/measuretool.h"
#include "annotation/texttool.h"
#include "architecture/architecturetool.h"
#include "editing/selectiontool.h"
#include "tools/areatool.h"
#include "tools/constructiontool.h"
#include "tools/gradienttool.h"
#include "tools/imagetool.h"
#include "tools/linetool.h"
#include "tools/modifytool.h"
#include "tools/snap.h"

namespace {

struct TModeRange {
  int lo;
  int hi;
};

class TModeSet {
 public:
  TModeSet(std::initializer_list<TModeRange> ranges) : ranges_(ranges) {}
  bool Contains(int mode) const {
    for (const TModeRange& r : ranges_)
      if (mode >= r.lo && mode <= r.hi) return true;
    return false;
  }

 private:
  std::vector<TModeRange> ranges_;
};

struct TClickEntry {
  int state;
  TModeSet modes;
  TClickRoutine TToolRoutines::*routine;
};

struct TEndEntry {
  TModeSet modes;
  TEndRoutine TToolRoutines::*routine;
};

using R = TToolRoutines;

// The line and curve tools' modes, without and with the macro point input 39.
#define LINE_MODES {1, 8}, {10, 12}, {14, 15}, {25, 26}, {28, 29}, {36, 36}, {135, 135}, \
                   {800, 802}, {810, 810}
#define LINE_MODES_39 LINE_MODES, {39, 39}
#define AREA_MODES {9, 9}, {16, 24}, {30, 35}, {37, 38}
#define MODIFY_MODES {101, 106}, {121, 129}, {137, 138}
#define CONSTRUCTION_MODES {200, 213}, {803, 809}, {811, 812}
#define SELECTION_FIRST_MODES {100, 100}, {107, 108}, {120, 120}, {130, 134}, {139, 142}, \
                              {600, 602}, {604, 605}

const std::vector<TClickEntry>& PressTable() {
  static const std::vector<TClickEntry> table = {
      {1, {LINE_MODES_39}, &R::LineToolMouseDown},
      {1, {AREA_MODES}, &R::AreaToolMouseDown},
      {1, {SELECTION_FIRST_MODES}, &R::SelectionToolMouseDown},
      {1, {MODIFY_MODES}, &R::ModifyToolMouseDown},
      {1, {CONSTRUCTION_MODES}, &R::ConstructionToolMouseDown},
      {1, {{300, 319}}, &R::MeasureToolMouseDown},
      {1, {{400, 407}}, &R::GradientToolMouseDown},
      {1, {{450, 456}}, &R::ImageToolMouseDown},
      {1, {{500, 504}}, &R::TextToolMouseDown},
      {1, {{700, 705}}, &R::ArchitectureToolMouseDown},
      {2, {LINE_MODES}, &R::LineToolSecondClick},
      {2, {AREA_MODES}, &R::CreateAreaObject},
      {2, {{107, 107}, {110, 112}, {114, 119}, {139, 140}, {142, 142}, {600, 602}, {606, 606}},
       &R::SelectionToolSecondClick},
      {2, {{101, 106}, {126, 129}, {137, 138}}, &R::ModifyToolSecondClick},
      {2, {CONSTRUCTION_MODES}, &R::ConstructionToolSecondClick},
      {2, {{300, 319}}, &R::MeasureToolSecondClick},
      {2, {{400, 407}}, &R::GradientToolSecondClick},
      {2, {{450, 456}}, &R::ImageToolSecondClick},
      {2, {{501, 504}}, &R::TextToolSecondClick},
      {2, {{700, 705}}, &R::ArchitectureToolNextClick},
      {3, {{5, 6}, {10, 12}, {14, 15}, {29, 29}}, &R::LineToolThirdClick},
      {3, {{19, 24}, {30, 31}, {33, 34}, {38, 38}}, &R::AreaToolThirdClick},
      {3, {{212, 212}, {805, 805}, {807, 807}, {809, 809}}, &R::ConstructionToolThirdClick},
      {3, {{300, 303}, {306, 319}}, &R::MeasureToolThirdClick},
      {3, {{400, 403}, {405, 405}, {407, 407}}, &R::GradientToolThirdClick},
      {3, {{450, 450}}, &R::ImageToolThirdClick},
      {3, {{504, 504}}, &R::TextToolThirdClick},
      {4, {{5, 6}, {10, 12}}, &R::LineToolFourthClick},
      {4, {{19, 22}, {24, 24}, {34, 34}}, &R::AreaToolFourthClick},
      {4, {{212, 212}, {809, 809}}, &R::ConstructionToolFourthClick},
      {4, {{311, 312}}, &R::MeasureToolFourthClick},
      {4, {{401, 401}, {405, 405}}, &R::GradientToolFourthClick},
      {4, {{450, 450}}, &R::ImageToolFourthClick},
      {5, {{300, 319}}, &R::PlaceMeasureResult},
  };
  return table;
}

const std::vector<TClickEntry>& MoveTable() {
  static const std::vector<TClickEntry> table = {
      {1, {LINE_MODES_39}, &R::LineToolMouseMove},
      {1, {AREA_MODES}, &R::AreaToolMouseMove},
      {1, {SELECTION_FIRST_MODES}, &R::SelectionToolMouseMove},
      {1, {MODIFY_MODES}, &R::ModifyToolMouseMove},
      {1, {CONSTRUCTION_MODES}, &R::ConstructionToolMouseMove},
      {1, {{300, 319}}, &R::MeasureToolMouseMove},
      {1, {{400, 407}}, &R::GradientToolMouseMove},
      {1, {{450, 456}}, &R::ImageToolMouseMove},
      {1, {{500, 504}}, &R::TextToolMouseMove},
      {1, {{700, 705}}, &R::ArchitectureToolMouseMove},
      {2, {LINE_MODES}, &R::LineToolTrackSecondPoint},
      {2, {AREA_MODES}, &R::AreaToolTrackSecondPoint},
      {2, {{100, 100}, {107, 107}, {110, 112}, {114, 119}, {139, 140}, {142, 142}, {601, 602},
           {606, 606}},
       &R::SelectionToolTrackSecondPoint},
      {2, {{101, 106}, {126, 129}, {137, 138}}, &R::ModifyToolTrackSecondPoint},
      {2, {{200, 206}, {208, 213}, {803, 809}, {811, 812}}, &R::ConstructionToolTrackSecondPoint},
      {2, {{300, 319}}, &R::MeasureToolTrackSecondPoint},
      {2, {{400, 407}}, &R::GradientToolTrackSecondPoint},
      {2, {{450, 456}}, &R::ImageToolTrackSecondPoint},
      {2, {{501, 504}}, &R::TextToolTrackSecondPoint},
      {2, {{700, 705}}, &R::ArchitectureToolTrackNextPoint},
      {3, {{5, 6}, {10, 12}, {14, 15}, {29, 29}}, &R::LineToolTrackThirdPoint},
      {3, {{19, 24}, {30, 31}, {33, 34}, {38, 38}}, &R::AreaToolTrackThirdPoint},
      {3, {{212, 212}, {805, 805}, {807, 807}, {809, 809}}, &R::ConstructionToolTrackThirdPoint},
      {3, {{301, 303}, {306, 312}, {314, 315}, {317, 319}}, &R::MeasureToolTrackThirdPoint},
      {3, {{400, 407}}, &R::GradientToolTrackThirdPoint},
      {3, {{450, 450}}, &R::ImageToolTrackThirdPoint},
      {3, {{504, 504}}, &R::TextToolTrackThirdPoint},
      {4, {{5, 6}, {10, 12}}, &R::LineToolTrackFourthPoint},
      {4, {{19, 22}, {24, 24}, {34, 34}}, &R::AreaToolTrackFourthPoint},
      {4, {{212, 212}, {809, 809}}, &R::ConstructionToolTrackFourthPoint},
      {4, {{311, 312}}, &R::MeasureToolTrackFourthPoint},
      {4, {{400, 407}}, &R::GradientToolTrackFourthPoint},
      {4, {{450, 450}}, &R::ImageToolTrackFourthPoint},
      {5, {{300, 319}}, &R::MeasureToolTrackPlacement},
  };
  return table;
}

const std::vector<TEndEntry>& RightEndTable() {
  static const std::vector<TEndEntry> table = {
      {{LINE_MODES_39}, &R::EndLineTool},
      {{AREA_MODES}, &R::AbortAreaTool},
      {{{100, 100}, {107, 108}, {110, 112}, {114, 119}, {130, 134}, {139, 142}, {601, 602},
        {604, 606}},
       &R::EndSelectionTool},
      {{MODIFY_MODES}, &R::EndModifyTool},
      {{CONSTRUCTION_MODES}, &R::EndConstructionTool},
      {{{300, 319}}, &R::EndMeasureTool},
      {{{400, 407}}, &R::EndGradientTool},
      {{{450, 456}}, &R::EndImageTool},
      {{{500, 504}}, &R::EndTextTool},
      {{{700, 705}}, &R::EndArchitectureTool},
  };
  return table;
}

const std::vector<TEndEntry>& ClearTable() {
  static const std::vector<TEndEntry> table = {
      {{LINE_MODES}, &R::ResetLineTool},
      {{AREA_MODES}, &R::ResetAreaTool},
      {{{100, 100}, {107, 107}, {110, 112}, {114, 119}, {132, 132}, {139, 142}, {600, 602},
        {604, 606}},
       &R::ResetSelectionTool},
      {{MODIFY_MODES}, &R::ResetModifyTool},
      {{CONSTRUCTION_MODES}, &R::ResetConstructionTool},
      {{{300, 319}}, &R::ResetMeasureTool},
      {{{400, 407}}, &R::ResetGradientTool},
      {{{500, 504}}, &R::ResetTextTool},
      {{{700, 705}}, &R::ResetArchitectureTool},
  };
  return table;
}

const std::vector<TEndEntry>& AbortTable() {
  static const std::vector<TEndEntry> table = {
      {{LINE_MODES}, &R::EndLineTool},
      {{AREA_MODES}, &R::AbortAreaTool},
      {{{100, 100}, {107, 108}, {110, 112}, {114, 120}, {130, 131}, {139, 142}, {600, 602},
        {604, 606}},
       &R::EndSelectionTool},
      {{MODIFY_MODES}, &R::EndModifyTool},
      {{{200, 204}, {206, 213}, {803, 809}, {811, 812}}, &R::EndConstructionTool},
      {{{316, 316}}, &R::EndMeasureTool},
      {{{400, 407}}, &R::EndGradientTool},
      {{{450, 456}}, &R::EndImageTool},
      {{{500, 504}}, &R::EndTextTool},
  };
  return table;
}

bool RunClick(const std::vector<TClickEntry>& table, int state, int mode, QObject* Sender, int X,
              int Y) {
  for (const TClickEntry& e : table) {
    if (e.state != state || !e.modes.Contains(mode)) continue;
    const TClickRoutine& routine = gToolRoutines.*(e.routine);
    if (routine) routine(Sender, X, Y);
    return true;
  }
  return false;
}

bool RunEnd(const std::vector<TEndEntry>& table, int mode) {
  for (const TEndEntry& e : table) {
    if (!e.modes.Contains(mode)) continue;
    const TEndRoutine& routine = gToolRoutines.*(e.routine);
    if (routine) routine();
    return true;
  }
  return false;
}

}  // namespace

TToolRoutines DefaultToolRoutines() {
  TToolRoutines r;
  r.LineToolMouseDown = ::LineToolMouseDown;
  r.LineToolSecondClick = ::LineToolSecondClick;
  r.LineToolThirdClick = ::LineToolThirdClick;
  r.LineToolFourthClick = ::LineToolFourthClick;
  r.LineToolMouseMove = ::LineToolMouseMove;
  r.LineToolTrackSecondPoint = ::LineToolTrackSecondPoint;
  r.LineToolTrackThirdPoint = ::LineToolTrackThirdPoint;
  r.LineToolTrackFourthPoint = ::LineToolTrackFourthPoint;
  r.EndLineTool = ::EndLineTool;
  r.ResetLineTool = ::ResetLineTool;
  r.AreaToolMouseDown = ::AreaToolMouseDown;
  r.CreateAreaObject = ::CreateAreaObject;
  r.AreaToolThirdClick = ::AreaToolThirdClick;
  r.AreaToolFourthClick = ::AreaToolFourthClick;
  r.AreaToolMouseMove = ::AreaToolMouseMove;
  r.AreaToolTrackSecondPoint = ::AreaToolTrackSecondPoint;
  r.AreaToolTrackThirdPoint = ::AreaToolTrackThirdPoint;
  r.AreaToolTrackFourthPoint = ::AreaToolTrackFourthPoint;
  r.AbortAreaTool = ::AbortAreaTool;
  r.ResetAreaTool = ::ResetAreaTool;
  r.SelectionToolMouseDown = ::SelectionToolMouseDown;
  r.SelectionToolSecondClick = ::SelectionToolSecondClick;
  r.SelectionToolMouseMove = ::SelectionToolMouseMove;
  r.SelectionToolTrackSecondPoint = ::SelectionToolTrackSecondPoint;
  r.EndSelectionTool = ::EndSelectionTool;
  r.ResetSelectionTool = ::ResetSelectionTool;
  r.ShowSingleObjectGrips = ::ShowSingleObjectGrips;
  r.ModifyToolMouseDown = ::ModifyToolMouseDown;
  r.ModifyToolSecondClick = ::ModifyToolSecondClick;
  r.ModifyToolMouseMove = ::ModifyToolMouseMove;
  r.ModifyToolTrackSecondPoint = ::ModifyToolTrackSecondPoint;
  r.EndModifyTool = ::EndModifyTool;
  r.ResetModifyTool = ::ResetModifyTool;
  r.ConstructionToolMouseDown = ::ConstructionToolMouseDown;
  r.ConstructionToolSecondClick = ::ConstructionToolSecondClick;
  r.ConstructionToolThirdClick = ::ConstructionToolThirdClick;
  r.ConstructionToolFourthClick = ::ConstructionToolFourthClick;
  r.ConstructionToolMouseMove = ::ConstructionToolMouseMove;
  r.ConstructionToolTrackSecondPoint = ::ConstructionToolTrackSecondPoint;
  r.ConstructionToolTrackThirdPoint = ::ConstructionToolTrackThirdPoint;
  r.ConstructionToolTrackFourthPoint = ::ConstructionToolTrackFourthPoint;
  r.EndConstructionTool = ::EndConstructionTool;
  r.ResetConstructionTool = ::ResetConstructionTool;
  r.MeasureToolMouseDown = ::MeasureToolMouseDown;
  r.MeasureToolSecondClick = ::MeasureToolSecondClick;
  r.MeasureToolThirdClick = ::MeasureToolThirdClick;
  r.MeasureToolFourthClick = ::MeasureToolFourthClick;
  r.PlaceMeasureResult = ::PlaceMeasureResult;
  r.MeasureToolMouseMove = ::MeasureToolMouseMove;
  r.MeasureToolTrackSecondPoint = ::MeasureToolTrackSecondPoint;
  r.MeasureToolTrackThirdPoint = ::MeasureToolTrackThirdPoint;
  r.MeasureToolTrackFourthPoint = ::MeasureToolTrackFourthPoint;
  r.MeasureToolTrackPlacement = ::MeasureToolTrackPlacement;
  r.EndMeasureTool = ::EndMeasureTool;
  r.ResetMeasureTool = ::ResetMeasureTool;
  r.GradientToolMouseDown = ::GradientToolMouseDown;
  r.GradientToolSecondClick = ::GradientToolSecondClick;
  r.GradientToolThirdClick = ::GradientToolThirdClick;
  r.GradientToolFourthClick = ::GradientToolFourthClick;
  r.GradientToolMouseMove = ::GradientToolMouseMove;
  r.GradientToolTrackSecondPoint = ::GradientToolTrackSecondPoint;
  r.GradientToolTrackThirdPoint = ::GradientToolTrackThirdPoint;
  r.GradientToolTrackFourthPoint = ::GradientToolTrackFourthPoint;
  r.EndGradientTool = ::EndGradientTool;
  r.ResetGradientTool = ::ResetGradientTool;
  r.ImageToolMouseDown = ::ImageToolMouseDown;
  r.ImageToolSecondClick = ::ImageToolSecondClick;
  r.ImageToolThirdClick = ::ImageToolThirdClick;
  r.ImageToolFourthClick = ::ImageToolFourthClick;
  r.ImageToolMouseMove = ::ImageToolMouseMove;
  r.ImageToolTrackSecondPoint = ::ImageToolTrackSecondPoint;
  r.ImageToolTrackThirdPoint = ::ImageToolTrackThirdPoint;
  r.ImageToolTrackFourthPoint = ::ImageToolTrackFourthPoint;
  r.EndImageTool = ::EndImageTool;
  r.TextToolMouseDown = ::TextToolMouseDown;
  r.TextToolSecondClick = ::TextToolSecondClick;
  r.TextToolThirdClick = ::TextToolThirdClick;
  r.TextToolMouseMove = ::TextToolMouseMove;
  r.TextToolTrackSecondPoint = ::TextToolTrackSecondPoint;
  r.TextToolTrackThirdPoint = ::TextToolTrackThirdPoint;
  r.EndTextTool = ::EndTextTool;
  r.ResetTextTool = ::ResetTextTool;
  r.ArchitectureToolMouseDown = ::ArchitectureToolMouseDown;
  r.ArchitectureToolNextClick = ::ArchitectureToolNextClick;
  r.ArchitectureToolMouseMove = ::ArchitectureToolMouseMove;
  r.ArchitectureToolTrackNextPoint = ::ArchitectureToolTrackNextPoint;
  r.EndArchitectureTool = ::EndArchitectureTool;
  r.ResetArchitectureTool = ::ResetArchitectureTool;
  r.SnapPoint = ::SnapPoint;
  return r;
}

void ResetToolRoutines() { gToolRoutines = DefaultToolRoutines(); }

bool IsMeasureMode(int mode) { return mode >= 300 && mode <= 399; }

bool DispatchPress(int state, int mode, QObject* Sender, int X, int Y) {
  return RunClick(PressTable(), state, mode, Sender, X, Y);
}

bool DispatchMove(int state, int mode, QObject* Sender, int X, int Y) {
  return RunClick(MoveTable(), state, mode, Sender, X, Y);
}

bool DispatchRightEnd(int mode) { return RunEnd(RightEndTable(), mode); }
bool DispatchClear(int mode) { return RunEnd(ClearTable(), mode); }
bool DispatchAbort(int mode) { return RunEnd(AbortTable(), mode); }
