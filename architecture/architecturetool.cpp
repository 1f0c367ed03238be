// The architecture tool. The entry points stay empty until the tool is built.
#include "architecture/architecturetool.h"

void ArchitectureToolMouseDown(QObject*, int, int) {}
void ArchitectureToolNextClick(QObject*, int, int) {}
void ArchitectureToolMouseMove(QObject*, int, int) {}
void ArchitectureToolTrackNextPoint(QObject*, int, int) {}
void EndArchitectureTool() {}
void ResetArchitectureTool() {}
void RecalculateWalls() {}
