// The selection tool. The entry points stay empty until the tool is built.
#include "editing/selectiontool.h"

void SelectionToolMouseDown(QObject*, int, int) {}
void SelectionToolSecondClick(QObject*, int, int) {}
void SelectionToolMouseMove(QObject*, int, int) {}
void SelectionToolTrackSecondPoint(QObject*, int, int) {}
void EndSelectionTool() {}
void ResetSelectionTool() {}
void ShowSingleObjectGrips() {}
