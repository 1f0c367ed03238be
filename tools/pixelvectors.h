// The pixel runs the vectoriser records, the passes that join runs which
// continue each other into longer slanted vectors, and the transfer that
// makes one line object per vector left, placed on the raster image.
#pragma once
#include <cstdint>
#include <vector>

// One straight run of pixels of one colour. Pixel coordinates count from the
// picture's top-left pixel, x to the right and y downwards; y1 <= y2.
struct TPixelVector {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  uint8_t direction = 1;  // 1 right, 2 down, 3 down-right, 4 down-left
  int32_t length = 0;     // in pixels, truncated; 0 from the area tracer
  int32_t colour = 0;     // Windows colour value
  bool merged = false;    // joined into another vector: makes no line
};

// The vectors of the running vectorisation, in the order recorded.
inline std::vector<TPixelVector> gPixelVectors;
// The number of joins the passes made.
inline int32_t gMergedVectorCount = 0;

// Empties the list.
void ClearPixelVectors();
// Appends a vector (not merged).
void AddPixelVector(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t direction,
                    int32_t length, int32_t colour);

// The eight merge passes over the list, in order; each stops early when
// gRasterAbort is set. pass is 1..8. Candidates are found through an index
// by colour and start (or, in pass 2, end) cell.
void MergePixelVectors();
void RunMergePass(int pass);
// The same pass comparing every pair, as a reference for the indexed one.
void RunMergePassPairwise(int pass);

// The merge passes, then one line per vector not merged, all in one undo
// step, mapped onto the current raster image through its three corners.
// Nothing is made after an abort. Returns the number of lines made. The list
// is emptied at the end.
int32_t OptimiseAndTransferVectors();
