// The vectoriser ("In &Vektoren umwandeln"): turns the current raster image
// into line objects laid over it. It measures how much of the picture is not
// white and traces either thin lines on white (at most 25 %) or larger
// coloured areas; the runs it finds are joined and transferred as lines by
// the pixel vector list. The picture itself does not change.
#pragma once
#include <QImage>
#include <cstdint>

// The whole command on gCurrentRasterImage; an abort anywhere makes no lines
// and no undo step. Returns the number of lines made.
int32_t VectoriseImage();

// The tracers fill the vector list from a 24-bit picture; false when aborted.
bool TraceImageRuns(const QImage& picture);
bool TraceImageAreas(const QImage& picture);

// True when red, green and blue each differ by at most 23.
bool ColoursSimilar(int32_t a, int32_t b);
// The sum of the absolute differences of red, green and blue.
int32_t ColourDistance(int32_t a, int32_t b);
