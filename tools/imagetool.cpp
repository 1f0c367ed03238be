// The raster-image tools. The entry points stay empty until the tools are built.
#include "tools/imagetool.h"

void ImageToolMouseDown(QObject*, int, int) {}
void ImageToolSecondClick(QObject*, int, int) {}
void ImageToolThirdClick(QObject*, int, int) {}
void ImageToolFourthClick(QObject*, int, int) {}
void ImageToolMouseMove(QObject*, int, int) {}
void ImageToolTrackSecondPoint(QObject*, int, int) {}
void ImageToolTrackThirdPoint(QObject*, int, int) {}
void ImageToolTrackFourthPoint(QObject*, int, int) {}
void EndImageTool() {}
