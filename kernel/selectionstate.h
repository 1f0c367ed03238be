// Selection state shared by the kernel modules: whether a selection exists,
// its extents, and the flag of a grouping under way.
#pragma once
#include <cstdint>

// 1 while at least one object is selected.
inline uint8_t gSelectionPresent = 0;
// Extents of the selection in world units (also borrowed as a scratch box).
inline double gSelectionMinX = 1000000.0;
inline double gSelectionMinY = 1000000.0;
inline double gSelectionMaxX = -1000000.0;
inline double gSelectionMaxY = -1000000.0;
// 1 while the selection is being grouped and reordered.
inline uint8_t gGroupingInProgress = 0;
