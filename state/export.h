// Flags of the exports that the kernel and the renderer read.
#pragma once
#include <cstdint>

// 1 while a DXF, PLA or exchange-format export runs.
inline uint8_t gExportRunning = 0;
// 1 while an exchange file is exported through the drawing routines.
inline uint8_t gDxfExportMode = 0;
