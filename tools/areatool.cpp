// The area tools. The entry points stay empty until the tools are built.
#include "tools/areatool.h"

void AreaToolMouseDown(QObject*, int, int) {}
void CreateAreaObject(QObject*, int, int) {}
void AreaToolThirdClick(QObject*, int, int) {}
void AreaToolFourthClick(QObject*, int, int) {}
void AreaToolMouseMove(QObject*, int, int) {}
void AreaToolTrackSecondPoint(QObject*, int, int) {}
void AreaToolTrackThirdPoint(QObject*, int, int) {}
void AreaToolTrackFourthPoint(QObject*, int, int) {}
void AbortAreaTool() {}
void ResetAreaTool() {}
