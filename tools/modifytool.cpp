// The modify tools. The entry points stay empty until the tools are built.
#include "tools/modifytool.h"

void ModifyToolMouseDown(QObject*, int, int) {}
void ModifyToolSecondClick(QObject*, int, int) {}
void ModifyToolMouseMove(QObject*, int, int) {}
void ModifyToolTrackSecondPoint(QObject*, int, int) {}
void EndModifyTool() {}
void ResetModifyTool() {}
