// The construction tools. The entry points stay empty until the tools are built.
#include "tools/constructiontool.h"

void ConstructionToolMouseDown(QObject*, int, int) {}
void ConstructionToolSecondClick(QObject*, int, int) {}
void ConstructionToolThirdClick(QObject*, int, int) {}
void ConstructionToolFourthClick(QObject*, int, int) {}
void ConstructionToolMouseMove(QObject*, int, int) {}
void ConstructionToolTrackSecondPoint(QObject*, int, int) {}
void ConstructionToolTrackThirdPoint(QObject*, int, int) {}
void ConstructionToolTrackFourthPoint(QObject*, int, int) {}
void EndConstructionTool() {}
void ResetConstructionTool() {}
