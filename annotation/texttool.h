// The text tool (modes 500-504): the routines the main window's input dispatch
// calls by click state, and the state of text typed on the drawing.
#pragma once
#include <cstdint>

class QObject;

#include "state/tools.h"

void TextToolMouseDown(QObject* Sender, int X, int Y);
void TextToolSecondClick(QObject* Sender, int X, int Y);
void TextToolThirdClick(QObject* Sender, int X, int Y);
void TextToolMouseMove(QObject* Sender, int X, int Y);
void TextToolTrackSecondPoint(QObject* Sender, int X, int Y);
void TextToolTrackThirdPoint(QObject* Sender, int X, int Y);
// End routine: erases the frame preview, click state 1, ends typing.
void EndTextTool();
// Clear routine: erases the previews.
void ResetTextTool();
// Stores the text typed on the drawing as a flow-text object when it is not empty.
void FinishTypedText();
// True when part of the typed text is selected.
bool HasTextSelection();
// The previews' erasers: the crosshair, and the figures of phases 2 and 3.
void EraseTextToolCrosshair();
void EraseSecondPointPreview();
void EraseThirdPointPreview();
// The widest measured line of the flow-text buffers (tenths of a millimetre).
int32_t WidestLine();
