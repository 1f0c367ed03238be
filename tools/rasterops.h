// The pixel and mask operations on the current raster image (menu "B&itmaps"):
// grey scale, colour levels, inversion, alpha transparency, soft edge, areas
// into outlines, single pixels, lower resolution. Each reads the picture as a
// 24-bit bitmap, works on a copy, and stores the result as one undo step;
// the long ones show the progress window and can be aborted there, which
// leaves the image as it was and opens no undo step.
//
// The pixel routines below the commands work on a bitmap handed to them and
// take the progress of their row loop; they are what the commands, the
// colour steps and the benchmarks share. Every real becomes an integer by
// rounding halves to the even neighbour.
#pragma once
#include <QImage>
#include <cstdint>

class TRasterProgress;

// ---- Commands on gCurrentRasterImage (a raster image or fill; for anything
// else they do nothing).
void ConvertImageToGreyscale();
void ReduceImageColourLevels();
void InvertImage();
// step is added to every mask value: positive more opaque, negative more
// transparent; 255 makes the whole image opaque. A missing mask starts white.
void AdjustImageAlpha(float step);
// A soft transparent edge of width pixels (at most a third of each side).
void ApplySoftEdge(int width);
void ConvertImageAreasToOutlines();
void RemoveSinglePixels();
// The picture keeps its place on the sheet with percentage % of its pixels
// on each side (never fewer than one).
void ReduceImageResolution(int percentage);

// ---- The pixel work. The bitmaps are 24 bits a pixel (QImage::Format_RGB888);
// progress may be nullptr. Each returns false when it was aborted.
bool GreyscalePixels(QImage& bitmap, TRasterProgress* progress);
bool InvertPixels(QImage& bitmap, TRasterProgress* progress);
bool ReduceColourLevelPixels(QImage& bitmap, TRasterProgress* progress);
// Adds step to every channel of the mask, clamped to 0..255.
bool AdjustMaskPixels(QImage& mask, float step, TRasterProgress* progress);
// Adds first to the low byte of every pixel (0x00BBGGRR: red), second and
// third to the next two, each clamped to 0..255 and then rounded.
bool AddToChannels(QImage& bitmap, float first, float second, float third, TRasterProgress* progress);
// Reads source, writes the changes into target (a copy of source).
bool RemoveSinglePixelsInto(const QImage& source, QImage& target, TRasterProgress* progress);
bool AreasToOutlinesInto(const QImage& source, QImage& target, TRasterProgress* progress);
// The rings of the soft edge drawn into mask; false when the width comes to
// 0 (a picture less than 2 pixels wide or high), and then nothing is drawn.
bool SoftEdgeRings(QImage& mask, int width);
// The width in pixels the soft edge takes on a W x H mask.
int SoftEdgeWidth(int width, int w, int h);
// The size a picture of w x h pixels takes at percentage, each at least 1.
void ReducedSize(int w, int h, int percentage, int& newW, int& newH);
// A stretch that drops rows and columns without averaging.
QImage StretchWithoutAveraging(const QImage& bitmap, int newW, int newH);

// A picture as a 24-bit bitmap.
QImage To24Bit(const QImage& bitmap);
// A bitmap of the size, pixel format, density and colour table of `like`,
// its pixels not yet set; a null image when there is no memory for it.
QImage BlankLike(const QImage& like);
// Windows colour value (0x00BBGGRR) of pixel (x, y) of a 24-bit bitmap.
int32_t PixelColour(const QImage& bitmap, int x, int y);
void SetPixelColour(QImage& bitmap, int x, int y, int32_t colour);
// A white 24-bit mask of w x h pixels (opaque everywhere).
QImage NewWhiteMask(int w, int h);

// True when object i exists and is a raster image or a fill: the objects whose
// picture the operations can read.
bool IsPixelImage(int32_t i);
// Opens the undo step that keeps the old state of image i: the image is
// copied as the selection; when it was not selected it is selected just for
// the copy. Returns the image's number afterwards.
int32_t CopyImageForUndo(int32_t i);
