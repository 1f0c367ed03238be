// Flags that the drawing, symbol and exchange file readers and writers set
// while they run, and that the object store reads.
#pragma once
#include <cstdint>

// 1 while a drawing, symbol or exchange file is read or written.
inline uint8_t gFileTransferActive = 0;
// Set by a reader before it creates a picture fill: the next raster object is a fill.
inline uint8_t gNextRasterIsFill = 0;
// 1 while a symbol file (with its preview) is written.
inline uint8_t gSavingSymbol = 0;
