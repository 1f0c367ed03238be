// What opening an undo step needs to know of the changes to the created step
// bytes since the last purge of dropped entries.
#pragma once
#include <cstdint>

// Counts the changes that may put any created step byte anywhere in the table:
// entries moved or reordered, step bytes shifted or swapped by undo and redo,
// a step byte set to another value than the current step. Opening a step
// compares it with the value at the last purge to know whether the entries
// that purge looked at still hold nothing to drop (see PurgeDroppedEntries).
inline uint64_t gStepBytesRearranged = 0;
// Whether opening a step looks only at the entries made since the last purge
// where that purge's result still holds (tests and benchmarks compare with
// the walk over the whole table by turning it off).
inline bool gPurgeSkipsLookedAtEntries = true;
