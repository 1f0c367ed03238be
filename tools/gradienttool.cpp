// The gradient tools. The entry points stay empty until the tools are built.
#include "tools/gradienttool.h"

void GradientToolMouseDown(QObject*, int, int) {}
void GradientToolSecondClick(QObject*, int, int) {}
void GradientToolThirdClick(QObject*, int, int) {}
void GradientToolFourthClick(QObject*, int, int) {}
void GradientToolMouseMove(QObject*, int, int) {}
void GradientToolTrackSecondPoint(QObject*, int, int) {}
void GradientToolTrackThirdPoint(QObject*, int, int) {}
void GradientToolTrackFourthPoint(QObject*, int, int) {}
void EndGradientTool() {}
void ResetGradientTool() {}
