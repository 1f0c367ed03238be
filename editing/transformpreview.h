// The live preview of a transformation of the selection: the outlines of the
// selected objects (and, in a stretch drag, of the marked ones) drawn in XOR
// on the drawing area as they would be after the rotation, mirroring, scaling
// or move that the user is setting up. Drawing the same preview again from
// unchanged inputs erases it; nothing here changes the drawing.
#pragma once
#include <cstdint>
#include <vector>

#include "state/editing.h"

// The full preview with the drag offset (dx, dy) in screen pixels. While the
// kernel's trial flag (gPreviewTrial) is set it draws nothing and stops once
// 25 ms have passed.
void DrawTransformPreview(double dx, double dy);
// The simplified preview: only the transformed rectangle of the selection extents.
void DrawTransformPreviewFrame();

// The objects that take part in the preview, collected once when a drag
// begins, so that each mouse move walks them instead of the whole table.
// Without an index (or after EndPreviewIndex) the preview walks the table.
void BeginPreviewIndex();
void EndPreviewIndex();
// Whether an index is in use, and how many objects it holds.
bool PreviewIndexActive();
std::size_t PreviewIndexSize();

// Puts the transform values and the index back to their start values.
void ResetTransformPreviewState();
