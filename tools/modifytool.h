// The modify tools (modes 101-106, 121-129, 137, 138): the routines the main
// window's input dispatch calls by click state, and the variant settings the
// tool buttons write for them.
#pragma once
#include <cstdint>

class QObject;

#include "state/tools.h"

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
