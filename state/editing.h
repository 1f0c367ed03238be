// State of the selection tool and the property dialogs that the kernel reads or clears.
#pragma once
#include <cstdint>

// A symbol placement of the selection tool is pending.
inline uint8_t gSymbolPlacementPending = 0;
// 1 while the undo copy of the selection has been made for the edit under way
// (an object information dialog holds it at 1 while it is open).
inline uint8_t gUndoCopyMade = 0;
// 1 while the selection tool drags a dimension's label.
inline uint8_t gDimensionLabelPicked = 0;
