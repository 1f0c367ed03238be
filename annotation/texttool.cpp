// The text tool. The entry points stay empty until the tool is built.
#include "annotation/texttool.h"

void TextToolMouseDown(QObject*, int, int) {}
void TextToolSecondClick(QObject*, int, int) {}
void TextToolThirdClick(QObject*, int, int) {}
void TextToolMouseMove(QObject*, int, int) {}
void TextToolTrackSecondPoint(QObject*, int, int) {}
void TextToolTrackThirdPoint(QObject*, int, int) {}
void EndTextTool() {}
void ResetTextTool() {}
void FinishTypedText() {}
bool HasTextSelection() { return false; }
