// The text tool (modes 500-504): the routines the main window's input dispatch
// calls by click state, and the state of text typed on the drawing.
#pragma once
#include <cstdint>

class QObject;

// 1 while text is typed into a frame on the drawing.
inline uint8_t gTypingText = 0;
// The flow text being edited on the drawing (0: none); clearing the tool
// leaves everything alone meanwhile.
inline int32_t gEditedFlowText = 0;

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
