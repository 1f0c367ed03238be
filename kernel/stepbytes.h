// What opening an undo step and undo and redo need to know of the changes to
// the step bytes since the last purge of dropped entries and since the lists
// of each step's entries were last kept.
#pragma once
#include <cstdint>

// Counts the changes that may put any created step byte anywhere in the table:
// entries moved or reordered, step bytes shifted or swapped by undo and redo,
// a created byte set to another value than the current step, a deleted byte
// set to minus a step. Opening a step compares it with the value at the last
// purge to know whether the entries that purge looked at still hold nothing
// to drop (see PurgeDroppedEntries); undo and redo compare it with the value
// their lists of each step's entries were kept at (see SwapStepBytes).
inline uint64_t gStepBytesRearranged = 0;

// Puts entry i on the list of the entries of the current step, which undo
// and redo of the step look at: every routine that makes a step byte minus
// the current step without counting in gStepBytesRearranged (a deletion with
// MarkDeletedInStep) calls it for the entry.
void NoteEntryOfCurrentStep(int32_t i);
