// The modify tools (modes 101-106, 121-129, 137, 138): the routines the main
// window's input dispatch calls by click state, and the variant settings the
// tool buttons write for them.
#pragma once
#include <cstdint>

class QObject;

inline uint8_t gTrimBoth = 0;           // 101: trim both lines
inline uint8_t gModifyMultiple = 0;     // 101: trim several lines
inline uint16_t gModifyObjectCount = 0; // 101: lines picked so far
// 101: the lines picked so far, entries 1..gModifyObjectCount.
inline int32_t gModifyObjectList[65536] = {};
inline uint8_t gFilletTrim = 0;         // 102: 0 none, 1 first, 2 both lines trimmed
inline uint8_t gChamferTrim = 0;        // 103: 0 none, 1 first, 2 both lines trimmed
inline uint8_t gArcTrimBoth = 0;        // 105: trim both circles
// Fillet radius and chamfer length (world units).
inline double gFilletRadius = 5.0;
inline double gChamferLength = 5.0;

void ModifyToolMouseDown(QObject* Sender, int X, int Y);
// Press in click state 2; also the right press in click state 1 of mode 101
// while lines are picked (trims them now).
void ModifyToolSecondClick(QObject* Sender, int X, int Y);
void ModifyToolMouseMove(QObject* Sender, int X, int Y);
void ModifyToolTrackSecondPoint(QObject* Sender, int X, int Y);
// End routine: erases the previews, releases the cursor, click state 1.
void EndModifyTool();
// Clear routine: erases the previews.
void ResetModifyTool();
