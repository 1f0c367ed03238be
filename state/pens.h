// The pen table: widths in 1/10000 mm and colours (Windows colour values).
// Index 0 is the hairline, 1..24 the numbered pens.
#pragma once
#include <cstdint>

inline int32_t gPenWidths[25] = {};
inline int32_t gPenColours[25] = {};
