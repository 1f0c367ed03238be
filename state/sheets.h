// The sheets of the drawing: the sheet table and the active sheet, read by
// the kernel, the renderer, the drawing file and the sheet commands.
#pragma once
#include <cstdint>
#include <string>

// One sheet: position and size in world units (mm).
struct TSheetRecord {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

inline constexpr int kSheetTableSize = 128;
// The largest side of a sheet (mm): the drawing file keeps the active
// sheet's width and height in 16 bits each.
inline constexpr int32_t kLargestSheetMm = 65535;
// The sheet table, index 1..128.
inline TSheetRecord gSheets[kSheetTableSize + 1];
// The sheet names, index 1..128.
inline std::string gSheetNames[kSheetTableSize + 1];
inline int32_t gSheetCount = 1;
inline int32_t gCurrentSheet = 1;
// The active sheet (world units).
inline int32_t gSheetLeft = 0;
inline int32_t gSheetTop = 0;
inline int32_t gSheetWidth = 297;
inline int32_t gSheetHeight = 210;

// Puts the sheet table and the active sheet back to their start values.
inline void ResetSheetState() {
  for (int k = 0; k <= kSheetTableSize; ++k) {
    gSheets[k] = {};
    gSheetNames[k].clear();
  }
  gSheetCount = gCurrentSheet = 1;
  gSheetLeft = gSheetTop = 0;
  gSheetWidth = 297;
  gSheetHeight = 210;
}
