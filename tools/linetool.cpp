// The line and curve tools. The entry points stay empty until the tools are built.
#include "tools/linetool.h"

void LineToolMouseDown(QObject*, int, int) {}
void LineToolSecondClick(QObject*, int, int) {}
void LineToolThirdClick(QObject*, int, int) {}
void LineToolFourthClick(QObject*, int, int) {}
void LineToolMouseMove(QObject*, int, int) {}
void LineToolTrackSecondPoint(QObject*, int, int) {}
void LineToolTrackThirdPoint(QObject*, int, int) {}
void LineToolTrackFourthPoint(QObject*, int, int) {}
void EndLineTool() {}
void ResetLineTool() {}
