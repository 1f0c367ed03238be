// Step-based undo and redo, the structure check of the drawing and the
// emergency save.
//
// The history lives in the object table itself: every entry carries two
// signed step bytes (gCreatedStep, gDeletedStep) and gCurrentUndoStep decides
// which entries exist. Deleted objects and the old versions of edited objects
// stay in the table as hidden entries among the visible ones until the
// history drops them. Undo and redo only move the counter and swap the two
// bytes of the entries of one step.
//
// The pattern every operation follows:
// - creating objects: BeginUndoStep, then create, then StampNewObject on each;
// - changing selected objects in place: CopySelectionForUndo, then change;
// - deleting objects: BeginUndoStep, then MarkDeletedInStep on each (or
//   DeleteSelectedWithUndo for the selection).
#pragma once
#include <cstdint>
#include <string>

#include "state/files.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/undostate.h"

// ---------------------------------------------------------------------------
// State

// gEmergencySave (state/files.h) is set by the first EmergencySave and
// never cleared: an emergency save runs at most once.
// 1 once a run of CheckDrawingStructure found a fault; further messages of
// the check and of the emergency save are then not shown.
inline uint8_t gStructureFaultReported = 0;
// Abort flag of the raster-image operations, polled after every row; the
// emergency save sets it.
inline uint8_t gRasterAbort = 0;

// The name of the emergency file.
inline constexpr const char* kEmergencyFileName = "Notsicherung.krz";

// ---------------------------------------------------------------------------
// The existence rule and the stamps

// True while entry i exists: 1 <= created step <= gCurrentUndoStep. Every
// loop over the drawing tests this before anything else.
inline bool ObjectExists(int32_t i) {
  const int8_t created = gCreatedStep[static_cast<std::size_t>(i)];
  return created >= 1 && created <= gCurrentUndoStep;
}
// Stamps an object just created in the current step.
inline void StampNewObject(int32_t i) {
  gCreatedStep[static_cast<std::size_t>(i)] = gCurrentUndoStep;
  gDeletedStep[static_cast<std::size_t>(i)] = 0;
}
// Deletes entry i in the current step (opened by the caller), so that undo
// brings it back.
inline void MarkDeletedInStep(int32_t i) {
  gDeletedStep[static_cast<std::size_t>(i)] = gCreatedStep[static_cast<std::size_t>(i)];
  gCreatedStep[static_cast<std::size_t>(i)] = static_cast<int8_t>(-gCurrentUndoStep);
  // A deleted picture keeps only its stored data.
  const TObjectKind kind = gObjectKind[static_cast<std::size_t>(i)];
  if (kind == kKindRaster || kind == kKindFill) SettlePictureMemory(i);
}

// ---------------------------------------------------------------------------
// Undo and redo

// Opens step gCurrentUndoStep + 1: abandons the undone steps above it, merges
// the oldest ten steps into step 1 when the limit is passed, drops the
// entries that fell off the history, enables undo and disables redo.
void BeginUndoStep();
// The copy-on-write before an edit of the selection: opens a step and puts a
// hidden copy of the old state of each selected object right behind its run
// of selected objects. The selected entries keep their places and flags and
// are the ones the caller then changes. A drag that goes on in mode 119
// (without Ctrl) makes no new copy. Renumbers gCurrentObject, gSecondObject,
// gCurrentRasterImage and gEditedFlowText. Sets gDrawingChanged.
void CopySelectionForUndo();
// Deletes the selected objects in a new step, then the groups left empty.
// Clears the selection flags; gSelectionPresent and the screen are left to the caller.
void DeleteSelectedWithUndo();
// One step back and one step forward (no redraw: the commands do that).
void UndoStep();
void RedoStep();
// Forgets the history: every step byte 0, both counters 0, undo and redo disabled.
void ClearUndoHistory();
// Keeps only the last 10 steps (merging the older ones into step 1); nothing
// happens while gCurrentUndoStep <= 10.
void CompactUndoHistory();
// Removes the entries that belong to abandoned steps above gCurrentUndoStep.
void PurgeRedoSteps();
// Abandons the undone steps now, as the next BeginUndoStep would: their
// entries go, which moves the entries behind them. A reader that counts the
// objects it adds from gObjectCount calls it before taking the count.
void DropUndoneSteps();
// Removes the entries that fell off the history or belong to abandoned steps.
void PurgeDroppedEntries();

// The counts the main window's status shows.
int32_t UndoStepsAvailable();
int32_t RedoStepsAvailable();

// ---------------------------------------------------------------------------
// Structure check and emergency save

// The folder of the drawing's file name (gSaveDialogFileName) followed by
// "Notsicherung.krz"; the bare name when the file name has no folder. When
// that file exists, "Notsicherung2.krz", "Notsicherung3.krz" and so on: the
// first name that is free.
std::string EmergencyFilePath();
// Walks the table for a broken group nesting, an unreadable record or an
// object on a layer that does not exist; a fault is reported once and ends in
// EmergencySave. Skipped while gBusy or gFileTransferActive is set or the
// drawing is empty.
void CheckDrawingStructure();
// The group nesting of the whole table (hidden entries included): the
// number of begins minus ends, or -1 as soon as an end closes nothing. A
// sound drawing gives 0.
int32_t GroupNestingBalance();
// Saves the visible drawing as "Notsicherung.krz" in the drawing's folder
// and asks the main window to close. Runs at most once.
void EmergencySave();

// Puts the undo counters and the flags of the structure check and emergency
// save back to their start values (gUndoLimit and gEmergencySave included),
// for a fresh start in tests.
void ResetUndoState();
